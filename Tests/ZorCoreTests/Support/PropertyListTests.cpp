/*
 * Holds PropertyListValue to its XML form from both sides. Some tests write values with toXml()
 * and read them back; others feed hand-written documents to fromXml(). The two fail differently:
 * fromXml() returns an empty result, toXml() throws PropertyListError. Where a lost sign of zero
 * matters, identical() takes the place of operator==.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <cmath>

#include "ZorCore/Support/PropertyList.h"

namespace zor {
namespace {

using Dict = PropertyListValue::Dictionary;
using List = PropertyListValue::List;

// Puts the body in as it stands, without escaping or checking, so that cases can hold broken
// markup, two roots or none.
QByteArray plist(const char* body) {
  return QByteArray(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">") +
         body + "</plist>";
}

// The trailing Z makes Qt read the time as UTC. Fractions such as .900 are kept, which the tests
// on whole seconds depend on.
QDateTime utc(const char* iso) {
  return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// Equality that also tells -0.0 from 0.0 (and takes NaN for NaN), which operator== does not.
bool identical(const PropertyListValue& a, const PropertyListValue& b) {
  // With equal kinds, whatever accessor succeeds on `a` also succeeds on `b`, so the lines below
  // may dereference b's result.
  if (a.kind() != b.kind()) return false;
  if (const auto x = a.real()) {
    const double y = *b.real();
    return std::isnan(*x) ? std::isnan(y) : *x == y && std::signbit(*x) == std::signbit(y);
  }
  if (const auto* list = a.list()) {
    // The sizes come first because std::equal reads as many items from b as a has. The recursion
    // carries the strict comparison of reals into nested lists.
    return list->size() == b.list()->size() &&
           std::equal(list->begin(), list->end(), b.list()->begin(), identical);
  }
  if (const auto* dict = a.dictionary()) {
    // Entries are compared in step, so the two dictionaries must iterate in the same order.
    return dict->size() == b.dictionary()->size() &&
           std::equal(dict->begin(), dict->end(), b.dictionary()->begin(), [](const auto& x, const auto& y) {
             return x.first == y.first && identical(x.second, y.second);
           });
  }
  return a == b;
}

const QString bom = QStringLiteral("\uFEFF");
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

TEST(PropertyList, EveryKindSurvivesXml) {
  // The smallest integer is spelled as a subtraction because 9223372036854775808 does not fit a
  // long long literal. The length 4 given for the bytes keeps the leading NUL, at which a plain C
  // string would end.
  const PropertyListValue value(Dict{
      {"text", "h&<é \"q\""},
      {"empty", QString()},
      {"integer", std::int64_t{-9223372036854775807LL - 1}},
      {"big", std::int64_t{9223372036854775807LL}},
      {"real", 0.1},
      {"tiny", 1e-300},
      {"yes", true},
      {"no", false},
      {"bytes", QByteArray("\x00\xff{}", 4)},
      {"noBytes", QByteArray()},
      {"date", utc("2024-02-29T23:59:58Z")},
      {"list", List{1, "two", List{}, Dict{}}},
      {"nested", Dict{{"a", Dict{{"b", List{false}}}}}},
  });
  const auto back = PropertyListValue::fromXml(value.toXml());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, value);
}

TEST(PropertyList, ControlCharactersCannotMakeTheFileUnreadable) {
  // U+0001 and U+FFFF have no XML form and must come back as U+FFFD, while the carriage return
  // does have one and must stay. The same text serves as key and as value, so both are covered.
  const QString bad = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b\r\nc") + QChar(0xFFFF);
  const auto back = PropertyListValue::fromXml(PropertyListValue(Dict{{bad, bad}}).toXml());
  ASSERT_TRUE(back);
  const QString clean = QStringLiteral("a\uFFFDb\r\nc\uFFFD");
  EXPECT_EQ(*back, PropertyListValue(Dict{{clean, clean}}));
}

TEST(PropertyList, DatesKeepWholeSecondsOnly) {
  const QDateTime fractional = utc("2025-06-01T12:00:07.900Z");
  const auto back = PropertyListValue::fromXml(PropertyListValue(List{fractional}).toXml());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->list()->at(0).date(), utc("2025-06-01T12:00:07Z"));
  EXPECT_TRUE(PropertyListValue(List{fractional}).toXml().contains("<date>2025-06-01T12:00:07Z</date>"));
  // Before the 2001 epoch a fraction still rounds down.
  const auto early = PropertyListValue::fromXml(PropertyListValue(utc("1999-12-31T23:59:59.500Z")).toXml());
  ASSERT_TRUE(early);
  // Counted from 2001 this moment is negative, so cutting the fraction towards zero would give
  // 2000-01-01T00:00:00Z instead.
  EXPECT_EQ(early->date(), utc("1999-12-31T23:59:59Z"));
}

// A date that cannot be written throws; it is neither clamped nor left out. The same goes for an
// invalid QDateTime.
TEST(PropertyList, DateOutsideTheFormatsRangeIsAnError) {
  EXPECT_THROW(PropertyListValue(utc("2200-01-01T00:00:00Z")).toXml(), PropertyListError);
  EXPECT_THROW(PropertyListValue(QDateTime()).toXml(), PropertyListError);
}

TEST(PropertyList, SpecialRealsRoundTrip) {
  const auto back = PropertyListValue::fromXml(
      PropertyListValue(List{std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::nan("")})
          .toXml());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->list()->at(0).real(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(back->list()->at(1).real(), -std::numeric_limits<double>::infinity());
  // NaN is unequal even to itself, so it needs isnan() where the infinities can be compared
  // directly.
  EXPECT_TRUE(std::isnan(*back->list()->at(2).real()));
}

// Values that a conforming reader would change if they were written as they stand.
TEST(PropertyList, DelicateValuesSurviveOurOwnFiles) {
  struct Case {
    const char* name;
    PropertyListValue value;
    // A fragment the output must contain. It catches a writer and a reader that make matching
    // mistakes, which the round trip alone would not show.
    QByteArray written;
  };
  // A raw carriage return would be read back as a line feed, hence the &#13; references. The byte
  // strings are split before "a" because it is a hex digit and would otherwise be taken into the
  // \xBF escape.
  const Case cases[] = {
      {"carriage return in a text", List{"a\rb\r\nc"}, "<string>a&#13;b&#13;\nc</string>"},
      {"carriage return in a key", Dict{{"k\r", 1}}, "<key>k&#13;</key>"},
      {"text that starts with U+FEFF", List{bom + "a", bom},
       "<string>\xEF\xBB\xBF"
       "a</string>"},
      {"keys that differ by a leading U+FEFF", Dict{{bom + "a", 1}, {"a", 2}},
       "<key>\xEF\xBB\xBF"
       "a</key>"},
      {"negative zero", List{-0.0, 0.0}, "<real>-0.0</real>"},
      {"integer limits", List{int64Min, int64Max}, "<integer>-9223372036854775808</integer>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray xml = c.value.toXml();
    EXPECT_TRUE(xml.contains(c.written)) << xml.toStdString();
    // Holds for the whole document, not just the fragment: a carriage return may appear only as a
    // reference.
    EXPECT_FALSE(xml.contains('\r'));
    const auto back = PropertyListValue::fromXml(xml);
    ASSERT_TRUE(back);
    // operator== would accept 0.0 for -0.0 and miss the very change that row is about.
    EXPECT_TRUE(identical(*back, c.value)) << back->toXml().toStdString();
  }
}

// The same values as another writer may put them down.
TEST(PropertyList, ReadsDelicateValuesAsXmlDefinesThem) {
  struct Case {
    const char* name;
    QByteArray xml;
    PropertyListValue expected;
  };
  // XML turns raw CR LF and lone CR into LF before parsing but leaves character references alone,
  // so "a\r\nb\rc" reads as "a\nb\nc" while "a&#13;b" keeps its carriage return. Likewise only the
  // first EF BB BF of a file is its byte order mark; one inside a text element belongs to the
  // text.
  const Case cases[] = {
      {"raw line ends in a text", plist("<string>a\r\nb\rc</string>"), "a\nb\nc"},
      {"carriage return references", plist("<string>a&#13;b&#xD;&#xd;\n</string>"), "a\rb\r\r\n"},
      {"carriage returns in keys", plist("<dict><key>k\r\n</key><true/><key>r&#13;</key><false/></dict>"),
       Dict{{"k\n", true}, {"r\r", false}}},
      {"text that starts with U+FEFF",
       plist("<array><string>\xEF\xBB\xBF"
             "a</string><string>&#xFEFF;</string></array>"),
       List{bom + "a", bom}},
      {"keys that differ by a leading U+FEFF",
       plist("<dict><key>\xEF\xBB\xBF"
             "a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"),
       Dict{{bom + "a", 1}, {"a", 2}}},
      {"byte order mark of the file and U+FEFF of the text",
       QByteArray("\xEF\xBB\xBF") + plist("<string>\xEF\xBB\xBF</string>"), bom},
      {"negative zero", plist("<array><real>-0.0</real><real>-0</real><real>0</real></array>"),
       List{-0.0, -0.0, 0.0}},
      {"integer limits",
       plist("<array><integer>-9223372036854775808</integer><integer>+9223372036854775807</integer></array>"),
       List{int64Min, int64Max}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto value = PropertyListValue::fromXml(c.xml);
    ASSERT_TRUE(value);
    EXPECT_TRUE(identical(*value, c.expected)) << value->toXml().toStdString();
  }
}

// The element decides the kind, not the content: "30" in a string is no integer. Blanks around an
// integer and line breaks inside data do not count, and AAEC decodes to the bytes 0, 1, 2.
TEST(PropertyList, ReadsTheKindsAsWritten) {
  const auto value = PropertyListValue::fromXml(
      plist("<dict><key>s</key><string>30</string><key>i</key><integer> 30 </integer>"
            "<key>r</key><real>2.5</real><key>t</key><true/><key>d</key><data>\n  AAEC\n  </data>"
            "<!-- a comment --><key>when</key><date>2001-01-01T00:00:00Z</date></dict>"));
  ASSERT_TRUE(value);
  const Dict& dict = *value->dictionary();
  EXPECT_EQ(*dict.at("s").text(), "30");
  EXPECT_FALSE(dict.at("s").integer());
  EXPECT_EQ(dict.at("i").integer(), 30);
  EXPECT_EQ(dict.at("r").real(), 2.5);
  EXPECT_EQ(dict.at("t").boolean(), true);
  EXPECT_EQ(*dict.at("d").bytes(), QByteArray("\x00\x01\x02", 3));
  EXPECT_EQ(dict.at("when").date(), utc("2001-01-01T00:00:00Z"));
}

TEST(PropertyList, RejectsWhatIsNoWellFormedPropertyList) {
  // One bad element refuses the whole document; nothing is skipped or repaired. The integers just
  // out of range matter because wrapping would give plausible numbers: 18446744073709551615 is
  // 2^64 - 1 and would turn into -1. Entities are refused even when the document declares them.
  const QByteArray cases[] = {
      "",
      "garbage",
      "{\"format\": \"json\"}",
      "bplist00",
      plist("<dict><key>a</key></dict>"),               // key without value
      plist("<dict><string>a</string><true/></dict>"),  // value without key
      plist("<dict><key>a</key><string>x</string>"),    // unclosed
      plist("<array><integer>x</integer></array>"),     // integer that does not parse
      plist("<array><integer>1.5</integer></array>"),
      plist("<array><integer>99999999999999999999</integer></array>"),
      plist("<array><integer>9223372036854775808</integer></array>"),  // would wrap to a negative number
      plist("<array><integer>+18446744073709551615</integer></array>"),
      plist("<array><real>fast</real></array>"),
      plist("<array><date>nonsense</date></array>"),
      plist("<array><date>1900-01-01T00:00:00Z</date></array>"),  // beyond what the reader holds
      plist("<array><data>!!!</data></array>"),
      plist("<array><data>AAECAw</data></array>"),  // unpadded: its last byte would be lost
      // Read as UTF-8 whatever the declaration says, so any other encoding would change the text.
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>\xe9</string></plist>",
      plist("<array><uid>1</uid></array>"),  // unknown element
      plist("<array>stray text</array>"),
      plist("<string>a</string><string>b</string>"),  // two roots
      plist(""),                                      // no root
      plist("<true>yes</true>"),
      plist("<string>a<b/></string>"),
      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x \"boom\">]><plist><string>&x;</string></plist>",
      "<?xml version=\"1.0\"?><plist><string>&undeclared;</string></plist>",
  };
  for (const QByteArray& xml : cases) {
    EXPECT_FALSE(PropertyListValue::fromXml(xml)) << xml.toStdString();
  }
}

TEST(PropertyList, ReadsAFileThatStartsWithAByteOrderMark) {
  const auto value = PropertyListValue::fromXml(QByteArray("\xEF\xBB\xBF") + plist("<data>AAECAw==</data>"));
  ASSERT_TRUE(value);
  // AAECAw== stands for four bytes starting with NUL, so the expected array needs its length
  // spelled out.
  EXPECT_EQ(*value->bytes(), QByteArray("\x00\x01\x02\x03", 4));
}

// The limit lies somewhere between the two depths: 100 nested arrays must be read, and 5000 must
// be refused with an empty result rather than exhaust the stack.
TEST(PropertyList, RejectsNestingBeyondTheLimit) {
  QByteArray deep;
  for (int i = 0; i < 5000; ++i) deep += "<array>";
  for (int i = 0; i < 5000; ++i) deep += "</array>";
  EXPECT_FALSE(PropertyListValue::fromXml(plist(deep.constData())));

  QByteArray fine;
  for (int i = 0; i < 100; ++i) fine += "<array>";
  for (int i = 0; i < 100; ++i) fine += "</array>";
  EXPECT_TRUE(PropertyListValue::fromXml(plist(fine.constData())));
}

TEST(PropertyList, LongListReadsInLinearTime) {
  // Indexing libplist arrays is linear; a quadratic reader would take minutes here.
  QByteArray body = "<array>";
  for (int i = 0; i < 60000; ++i) body += "<true/>";
  body += "</array>";
  const auto value = PropertyListValue::fromXml(plist(body.constData()));
  ASSERT_TRUE(value);
  // No time is measured, only the size is checked. A slow reader shows up as a test that takes far
  // too long.
  EXPECT_EQ(value->list()->size(), 60000u);
}

}  // namespace
}  // namespace zor
