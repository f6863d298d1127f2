/*
 * Pins the JSON text and the decoding errors of the coding layer with three local types: an enum
 * described by a table, a plain record and an enum with payloads. The JsonCoding specialisations
 * for the last two come before the tests because a specialisation has to be declared before the
 * first use that would instantiate it. Inputs that must fail mostly pass through decodeFailure,
 * which turns the thrown DecodingError into a value whose kind, message and path can be compared.
 * Encoded text is compared in full, so key order and spacing are part of what is fixed here.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <limits>
#include <source_location>

#include "Support/ExpectError.h"
#include "ZorCore/Model/DeviceID.h"
#include "ZorCore/Support/Coding.h"
#include "ZorCore/Support/EnumTable.h"

namespace zor {

enum class Shade { light, dark };

// The raw texts are the stored form, so changing one changes what encodeJson writes and what
// decodeJson accepts.
template <>
struct EnumTable<Shade> {
  // Appears word for word in the error for an unknown raw text: "Cannot initialize Shade from
  // invalid value ...".
  static constexpr const char* typeName = "Shade";
  // Row order is the order allCases returns. The dark row leaves out its symbol, which symbolName
  // must give back as empty text.
  static constexpr EnumCase<Shade> cases[] = {
      {Shade::light, "light", QT_TRANSLATE_NOOP("Zorvane", "Light"), "sun.max"},
      {Shade::dark, "dark", QT_TRANSLATE_NOOP("Zorvane", "Dark")},
  };
};

namespace {

// The three members cover a required key, an optional one and a list whose elements have a narrow
// range.
struct Sample {
  QString name;
  std::optional<int> count;
  std::vector<std::uint8_t> bytes;
  bool operator==(const Sample&) const = default;
};

// An enumeration with payloads, coded the way stored actions are.
struct Action {
  // The kind decides which of the other members is coded. A click that also held a bundleID would
  // lose it in a round trip, because encode writes only the shade and decode fills the rest with
  // defaults.
  enum class Kind { click, open, nothing } kind = Kind::nothing;
  Shade shade = Shade::light;
  QString bundleID;
  bool operator==(const Action&) const = default;
};

}  // namespace

template <>
struct JsonCoding<Sample> {
  // An empty count leaves its key out altogether instead of writing null.
  static QJsonValue encode(const Sample& v) {
    return JsonObjectWriter()
        .encode("name", v.name)
        .encodeIfPresent("count", v.count)
        .encode("bytes", v.bytes)
        .object();
  }
  static Sample decode(const QJsonValue& json) {
    JsonObjectReader r(json);
    // Braced initialisers run from left to right, so an object with several bad members reports
    // name first, then count, then bytes.
    return Sample{r.decode<QString>("name"), r.decodeIfPresent<int>("count"),
                  r.decode<std::vector<std::uint8_t>>("bytes")};
  }
};

template <>
struct JsonCoding<Action> {
  // A single unnamed payload goes under "_0", as in {"click":{"_0":"dark"}}, while named payloads
  // are passed as an object writer and keep their own keys.
  static QJsonValue encode(const Action& a) {
    switch (a.kind) {
      case Action::Kind::click:
        return jsonCase("click", a.shade);
      case Action::Kind::open:
        return jsonCase("open", JsonObjectWriter().encode("bundleID", a.bundleID));
      case Action::Kind::nothing:
        // Leaves the switch for the shared return below, which writes the case with an empty
        // object as its payload.
        break;
    }
    return jsonCase("nothing");
  }
  static Action decode(const QJsonValue& json) {
    // The list holds the names that count as cases. Exactly one of them must be present, and
    // members with other names are not counted, so a new kind has to be added here as well as in
    // encode.
    const JsonCase c = readJsonCase(json, {"click", "open", "nothing"});
    if (c.name == u"click") return Action{Action::Kind::click, c.value<Shade>(), {}};
    if (c.name == u"open")
      return Action{Action::Kind::open, Shade::light, c.payload.decode<QString>("bundleID")};
    // Only "nothing" can get this far, since readJsonCase has thrown for anything outside the
    // list.
    return Action{};
  }
};

namespace {

// Gives fromJson a parsed value, so that value decoding is tested apart from decodeJson's text
// handling.
QJsonValue parse(const char* text) {
  return parseJsonText(QByteArray(text));
}

// The default argument is evaluated at the call, so a failure is reported at the test's own line
// rather than in this helper. If expectError has no error to give, invalidJson takes its place and
// the caller can still compare fields.
template <typename T>
DecodingError decodeFailure(const char* text, std::source_location where = std::source_location::current()) {
  SCOPED_TRACE(text);
  return test::expectError<DecodingError>([&] { (void)decodeJson<T>(QByteArray(text)); }, where)
      .value_or(DecodingError::invalidJson());
}

TEST(EnumTable, ReadsEveryColumnFromOneTable) {
  EXPECT_EQ(rawValue(Shade::dark), "dark");
  EXPECT_EQ(fromRaw<Shade>(u"light"), Shade::light);
  EXPECT_EQ(fromRaw<Shade>(u"Light"), std::nullopt);  // case-sensitive
  EXPECT_EQ(fromRaw<Shade>(u""), std::nullopt);
  // Table order, not alphabetical order.
  EXPECT_EQ(allCases<Shade>(), (std::vector<Shade>{Shade::light, Shade::dark}));
  EXPECT_EQ(displayName(Shade::light), "Light");
  EXPECT_EQ(symbolName(Shade::light), "sun.max");
  EXPECT_EQ(symbolName(Shade::dark), "");
}

TEST(Coding, RecordOmitsAbsentOptionalAndReadsNullAsAbsent) {
  const Sample absent{"a", std::nullopt, {1, 2}};
  // The keys come out sorted, bytes before name, although encode adds name first, because
  // QJsonObject keeps its keys in order.
  EXPECT_EQ(encodeJson(absent), R"({"bytes":[1,2],"name":"a"})");
  // Null equals a missing key only for the optional member. For the required name, null is a
  // valueNotFound error.
  EXPECT_EQ(fromJson<Sample>(parse(R"({"name":"a","count":null,"bytes":[1,2]})")), absent);
  // Unknown keys are ignored.
  EXPECT_EQ(fromJson<Sample>(parse(R"({"name":"a","bytes":[1,2],"extra":{"x":1}})")), absent);
  const Sample present{"b", 7, {}};
  EXPECT_EQ(decodeJson<Sample>(encodeJson(present)), present);
}

TEST(Coding, RejectedInputsNameWhatIsWrong) {
  struct Case {
    const char* json;
    DecodingError::Kind kind;
    const char* message;
    // A missing key reports the path of the object that lacks it, here the empty root path. A
    // value that is present but wrong adds its own key, and an array element adds "Index n": 256
    // in second place gives bytes, Index 1.
    QStringList path;
  };
  const std::vector<Case> cases = {
      {R"({"bytes":[]})", DecodingError::Kind::keyNotFound, "No value associated with key \"name\".", {}},
      {R"({"name":null,"bytes":[]})",
       DecodingError::Kind::valueNotFound,
       "Expected a value but found null instead.",
       {"name"}},
      {R"({"name":1,"bytes":[]})",
       DecodingError::Kind::typeMismatch,
       "Expected to decode a string but found a number instead.",
       {"name"}},
      {R"({"name":"a","count":"3","bytes":[]})",
       DecodingError::Kind::typeMismatch,
       "Expected to decode a number but found a string instead.",
       {"count"}},
      {R"({"name":"a","bytes":[1,256]})",
       DecodingError::Kind::dataCorrupted,
       "The number 256 does not fit in an unsigned 8-bit integer.",
       {"bytes", "Index 1"}},
      {R"(["name"])",
       DecodingError::Kind::typeMismatch,
       "Expected to decode an object but found an array instead.",
       {}},
      {R"({"name")", DecodingError::Kind::dataCorrupted, "The given data was not valid JSON.", {}},
  };
  for (const auto& c : cases) {
    const DecodingError e = decodeFailure<Sample>(c.json);
    EXPECT_EQ(e.kind(), c.kind) << c.json;
    EXPECT_EQ(e.message(), c.message) << c.json;
    EXPECT_EQ(e.codingPath(), c.path) << c.json;
  }
}

TEST(Coding, IntegersMustBeWholeAndFitTheirWidth) {
  EXPECT_EQ(fromJson<std::uint8_t>(parse("255")), 255);
  EXPECT_EQ(fromJson<std::int8_t>(parse("-128")), -128);
  EXPECT_EQ(fromJson<std::uint16_t>(parse("65535")), 65535);
  // This is 2^53 + 1. Passing through a double would round it to 9007199254740992.
  EXPECT_EQ(fromJson<std::int64_t>(parse("9007199254740993")), 9007199254740993LL);  // beyond a double
  // This is 2^32 + 2, so a cut to 32 bits would show up as 2.
  EXPECT_EQ(fromJson<std::uint64_t>(parse("4294967298")), 4294967298ULL);
  // What counts is that the value is whole, not that the text has no decimal point.
  EXPECT_EQ(fromJson<int>(parse("3.0")), 3);
  // One past the top, one below the bottom, a fraction, three other JSON types and a number far
  // beyond any integer width.
  for (const char* text : {"256", "-1", "1.5", "true", "\"1\"", "null", "1e300"}) {
    EXPECT_THROW((void)fromJson<std::uint8_t>(parse(text)), DecodingError) << text;
  }
  // One more than the largest 32-bit value, 2147483647.
  EXPECT_THROW((void)fromJson<std::int32_t>(parse("2147483648")), DecodingError);
  EXPECT_THROW((void)fromJson<std::uint64_t>(parse("-1")), DecodingError);
  EXPECT_EQ(encodeJson(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// JSON has no notation for infinity or NaN, and a default QDateTime is invalid, so toJson throws
// instead of writing a substitute.
TEST(Coding, NonFiniteNumbersAndInvalidDatesCannotBeWritten) {
  EXPECT_THROW((void)toJson(std::numeric_limits<double>::infinity()), EncodingError);
  EXPECT_THROW((void)toJson(std::numeric_limits<double>::quiet_NaN()), EncodingError);
  EXPECT_THROW((void)toJson(QDateTime()), EncodingError);
  EXPECT_EQ(encodeJson(1.5), "1.5");
  EXPECT_EQ(fromJson<double>(parse("5")), 5.0);
}

TEST(Coding, TabledEnumIsItsRawText) {
  EXPECT_EQ(encodeJson(Shade::dark), "\"dark\"");
  EXPECT_EQ(decodeJson<Shade>("\"light\""), Shade::light);
  // Raw text is case-sensitive, so "Dark" matches no row although "dark" does.
  EXPECT_EQ(decodeFailure<Shade>("\"Dark\"").message(),
            "Cannot initialize Shade from invalid value \"Dark\".");
  EXPECT_EQ(decodeFailure<Shade>("0").kind(), DecodingError::Kind::typeMismatch);
}

TEST(Coding, PayloadEnumHasExactlyOneCaseMember) {
  const Action click{Action::Kind::click, Shade::dark, {}};
  const Action open{Action::Kind::open, Shade::light, "app.x"};
  EXPECT_EQ(encodeJson(click), R"({"click":{"_0":"dark"}})");
  EXPECT_EQ(encodeJson(open), R"({"open":{"bundleID":"app.x"}})");
  EXPECT_EQ(encodeJson(Action{}), R"({"nothing":{}})");
  for (const Action& a : {click, open, Action{}}) EXPECT_EQ(decodeJson<Action>(encodeJson(a)), a);
  // A member of another name is ignored.
  EXPECT_EQ(decodeJson<Action>(R"({"click":{"_0":"dark"},"other":1})"), click);

  // No member at all, no known member, and two known members: each leaves a count of known names
  // other than one.
  for (const char* text : {"{}", R"({"other":{}})", R"({"click":{"_0":"dark"},"nothing":{}})"}) {
    const DecodingError e = decodeFailure<Action>(text);
    EXPECT_EQ(e.message(), "Invalid number of keys found, expected one.") << text;
    EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch) << text;
  }
  // The case is recognised, but its payload lacks "_0".
  EXPECT_EQ(decodeFailure<Action>(R"({"click":{}})").kind(), DecodingError::Kind::keyNotFound);
  // Even a case without payload values must hold an object.
  EXPECT_EQ(decodeFailure<Action>(R"({"nothing":1})").kind(), DecodingError::Kind::typeMismatch);
}

TEST(Coding, MapsKeyedByTextAreObjectsOthersAlternatingArrays) {
  using TextMap = std::map<QString, int>;
  const TextMap byText{{"a", 1}, {"b", 2}};
  EXPECT_EQ(encodeJson(byText), R"({"a":1,"b":2})");
  EXPECT_EQ(decodeJson<TextMap>(encodeJson(byText)), byText);

  using NumberMap = std::map<std::uint16_t, std::uint16_t>;
  const NumberMap byNumber{{83, 82}};
  // Keys that are not text cannot be JSON member names, so keys and values alternate in one flat
  // array.
  EXPECT_EQ(encodeJson(byNumber), "[83,82]");
  EXPECT_EQ((decodeJson<std::map<std::uint16_t, std::uint16_t>>("[1,2,3,4]")),
            (std::map<std::uint16_t, std::uint16_t>{{1, 2}, {3, 4}}));
  // The 3 is a key with no value after it.
  EXPECT_EQ(decodeFailure<NumberMap>("[1,2,3]").kind(), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(decodeFailure<NumberMap>("{\"1\":2}").kind(), DecodingError::Kind::typeMismatch);

  // A DeviceID key is coded as an object, so this map uses the array form too. One entry keeps the
  // expected text stable, since QHash has no fixed iteration order.
  const QHash<DeviceID, Shade> byID{{DeviceID("bt:A"), Shade::dark}};
  EXPECT_EQ(encodeJson(byID), R"([{"rawValue":"bt:A"},"dark"])");
  EXPECT_EQ((decodeJson<QHash<DeviceID, Shade>>(encodeJson(byID))), byID);
  // Pairs may come in any order, because std::map sorts them by enum value.
  EXPECT_EQ((decodeJson<std::map<Shade, int>>(R"(["dark",1,"light",2])")),
            (std::map<Shade, int>{{Shade::light, 2}, {Shade::dark, 1}}));
}

TEST(Coding, DeviceIDIsAnObjectWithRawValue) {
  EXPECT_EQ(encodeJson(DeviceID("bt:A4")), R"({"rawValue":"bt:A4"})");
  EXPECT_EQ(decodeJson<DeviceID>(R"({"rawValue":"x","more":1})"), DeviceID("x"));
  EXPECT_EQ(decodeFailure<DeviceID>(R"("bt:A4")").kind(), DecodingError::Kind::typeMismatch);
  EXPECT_EQ(decodeFailure<DeviceID>("{}").kind(), DecodingError::Kind::keyNotFound);
}

TEST(Coding, DatesAreSecondsSinceTwoThousandOne) {
  const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
  EXPECT_EQ(encodeJson(reference), "0");
  // One day is 86400 seconds, and the 250 ms become the fraction .25.
  EXPECT_EQ(encodeJson(reference.addSecs(86400).addMSecs(250)), "86400.25");
  EXPECT_EQ(decodeJson<QDateTime>("-86400"), reference.addDays(-1));
  const QDateTime local = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::UTC).toLocalTime();
  // Compares the instant in milliseconds, which holds whatever time zone the decoded value
  // carries.
  EXPECT_EQ(decodeJson<QDateTime>(encodeJson(local)).toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
  EXPECT_THROW((void)decodeJson<QDateTime>("\"2024-05-06\""), DecodingError);
  // That many seconds cannot be held in QDateTime's 64-bit millisecond count.
  EXPECT_THROW((void)decodeJson<QDateTime>("1e300"), DecodingError);
}

TEST(Coding, ClosedRangeIsLowerUpperPair) {
  EXPECT_EQ(encodeJson(ClosedRange<int>{-10, 10}), "[-10,10]");
  EXPECT_EQ(decodeJson<ClosedRange<int>>("[3,3]"), (ClosedRange<int>{3, 3}));
  // Bounds in the wrong order, one bound, three bounds, an object, and a bound of the wrong type.
  // Equal bounds, as above, are a valid range of one value.
  for (const char* text : {"[4,3]", "[1]", "[1,2,3]", "{}", "[1,\"2\"]"}) {
    EXPECT_THROW((void)decodeJson<ClosedRange<int>>(text), DecodingError) << text;
  }
}

TEST(Coding, TextFormIsCompactAndTakesBareValues) {
  EXPECT_EQ(encodeJson(QString("a\"b")), R"("a\"b")");
  EXPECT_EQ(decodeJson<int>(" 42 "), 42);
  EXPECT_EQ(decodeJson<std::optional<int>>("null"), std::nullopt);
  // Bare values are accepted, so "1],[2" matters: set inside a pair of brackets it would read as
  // [1],[2], yet it must be refused as it stands.
  for (const char* text : {"", "1],[2", "[1", "nul"}) {
    EXPECT_EQ(decodeFailure<std::vector<int>>(text).message(), "The given data was not valid JSON.") << text;
  }
  // std::set iterates in sorted order, so 3 and 1 are written as [1,3].
  EXPECT_EQ(encodeJson(std::set<int>{3, 1}), "[1,3]");
  EXPECT_EQ((decodeJson<std::vector<std::optional<int>>>("[1,null]")),
            (std::vector<std::optional<int>>{1, std::nullopt}));
}

}  // namespace
}  // namespace zor
