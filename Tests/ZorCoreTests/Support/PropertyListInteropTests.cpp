/*
 * One direction builds values here, writes them as XML together with a JSON description, and has
 * the Python script compare the two. The other has the script write both files and compares them
 * here. describe() is the common ground: it and the script must put every kind into the same
 * words, so change them together. Both tests need the interpreter and the script at the paths
 * below.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "ZorCore/Support/PropertyList.h"

// Our property lists against an independent reader and writer of the format, Python's plistlib:
// random values written by each side are read by the other and compared.
namespace zor {
namespace {

const QString python = QStringLiteral("/usr/bin/python3");
const QString script = QStringLiteral(ZOR_FIXTURES_DIR "/PropertyList/plistlib_interop.py");
// Fixed, so a failing value turns up again at the same index in the next run.
constexpr std::uint64_t seed = 20240601;
constexpr int valueCount = 300;

// The script's description of a value: nothing in it is left to a reader's interpretation.
QJsonValue describe(const PropertyListValue& value) {
  // The tag keeps kinds apart that would look alike as plain JSON, such as the integer 1, the real
  // 1.0 and the boolean true.
  const auto pair = [](const char* kind, const QJsonValue& content) {
    return QJsonArray{QString::fromLatin1(kind), content};
  };
  switch (value.kind()) {
    case PropertyListValue::Kind::text:
      return pair("text", *value.text());
    case PropertyListValue::Kind::integer:
      // Written as text because a JSON reader may hold numbers as doubles, which are exact only up
      // to 2^53.
      return pair("integer", QString::number(*value.integer()));
    case PropertyListValue::Kind::real: {
      const double real = *value.real();
      // All NaNs share one description, since their bit patterns differ while the XML text does
      // not tell them apart.
      if (std::isnan(real)) return pair("real", QStringLiteral("nan"));
      // The bit pattern as 16 hex digits compares exactly and shows the sign of zero: 0.0 gives
      // 0000000000000000, -0.0 gives 8000000000000000.
      return pair("real", QStringLiteral("%1").arg(std::bit_cast<quint64>(real), 16, 16, QChar(u'0')));
    }
    case PropertyListValue::Kind::boolean:
      return pair("boolean", *value.boolean());
    case PropertyListValue::Kind::bytes:
      return pair("bytes", QString::fromLatin1(value.bytes()->toBase64()));
    case PropertyListValue::Kind::date:
      return pair("date", QString::number(value.date()->toSecsSinceEpoch()));
    case PropertyListValue::Kind::list: {
      QJsonArray items;
      for (const auto& item : *value.list()) items.append(describe(item));
      return pair("list", items);
    }
    case PropertyListValue::Kind::dictionary: {
      QJsonObject items;
      for (const auto& [key, item] : *value.dictionary()) items.insert(key, describe(item));
      return pair("dictionary", items);
    }
  }
  return {};
}

// Wrapped in an array because QJsonDocument takes only an array or an object at the top.
QString json(const QJsonValue& value) {
  return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

// Values our writer must carry; control characters other than tab, line feed and carriage return have
// no XML form and are tested on their own.
class RandomValues {
 public:
  explicit RandomValues(std::uint64_t seed) : rng_(seed) {}

  PropertyListValue value(int depth = 0) {
    // Cases 6 and 7, the containers, are open only at depths 0 to 2. Values at depth 3 are always
    // scalars, so the recursion ends.
    switch (below(depth < 3 ? 8 : 6)) {
      case 0:
        return text();
      case 1: {
        // The limits would hardly ever come up by chance, so one integer in five is taken from
        // them.
        if (below(5) == 0) return pick<std::int64_t>({min64, max64, 0, -1, 1});
        // Shifting by 0 to 63 bits spreads the sizes. Without it nearly all numbers would be close
        // to 19 digits long. The shift keeps the sign.
        return static_cast<std::int64_t>(rng_()) >> below(64);
      }
      case 2:
        if (below(3) == 0) {
          return pick<double>({0.0, -0.0, inf, -inf, std::nan(""), 5e-324, -2.2250738585072014e-308,
                               1.7976931348623157e308, 0.1, -1.0});
        }
        // Any bit pattern will do, so subnormals, infinities and NaNs can come up here too.
        return std::bit_cast<double>(rng_());
      case 3:
        return below(2) == 0;
      case 4: {
        QByteArray bytes(below(80), Qt::Uninitialized);
        for (char& byte : bytes) byte = static_cast<char>(below(256));
        return bytes;
      }
      case 5: {
        // Seconds since 2001 as a signed 32-bit number: what the format's dates hold here.
        const auto seconds = static_cast<std::int32_t>(rng_());
        // 978307200 is 2001-01-01T00:00:00Z in Unix time, so the dates run from late 1932 to early
        // 2069.
        return QDateTime::fromSecsSinceEpoch(978307200 + std::int64_t{seconds}, QTimeZone::utc());
      }
      case 6: {
        PropertyListValue::List list;
        for (int n = below(5); n > 0; --n) list.push_back(value(depth + 1));
        return list;
      }
      default: {
        PropertyListValue::Dictionary dictionary;
        for (int n = below(5); n > 0; --n) {
          // Drawn in a statement of its own: as two arguments of one call, key and value could be
          // drawn in either order, and the sequence would depend on the compiler. A repeated key
          // replaces the earlier entry.
          QString key = text();
          dictionary.insert_or_assign(std::move(key), value(depth + 1));
        }
        return dictionary;
      }
    }
  }

 private:
  static constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
  static constexpr std::int64_t max64 = std::numeric_limits<std::int64_t>::max();
  static constexpr double inf = std::numeric_limits<double>::infinity();

  // Uniform over 0 to n - 1, so n must be at least 1.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  template <typename T>
  T pick(std::initializer_list<T> choices) {
    return choices.begin()[below(static_cast<int>(choices.size()))];
  }

  // Joins up to seven pieces that XML handling tends to change: markup characters, line ends,
  // "]]>", a combining mark and characters outside the 16-bit range. Neighbouring pieces can form
  // new cases, such as "\r" followed by "\n".
  QString text() {
    static const QStringList pieces{
        QStringLiteral("a"),          QStringLiteral("Z"),      QStringLiteral("0"),
        QStringLiteral(" "),          QStringLiteral("\t"),     QStringLiteral("\n"),
        QStringLiteral("\r"),         QStringLiteral("\r\n"),   QStringLiteral("&"),
        QStringLiteral("<"),          QStringLiteral(">"),      QStringLiteral("]]>"),
        QStringLiteral("\""),         QStringLiteral("'"),      QStringLiteral("é"),
        QStringLiteral("ß"),          QStringLiteral("€"),      QStringLiteral("\u2028"),
        QStringLiteral("\uFEFF"),     QStringLiteral("\uFFFD"), QStringLiteral("😀"),
        QStringLiteral("\U0010FFFD"), QStringLiteral("ｶ"),      QStringLiteral("\u0301"),
    };
    // U+FEFF matters most at the start, where a reader may take it for a byte order mark, so one
    // text in five begins with it.
    QString text = below(5) == 0 ? QStringLiteral("\uFEFF") : QString();
    for (int n = below(8); n > 0; --n) text += pieces.at(below(static_cast<int>(pieces.size())));
    return text;
  }

  std::mt19937_64 rng_;
};

// Runs the script with `arguments`; its complaints come back as the failure message.
::testing::AssertionResult runScript(const QStringList& arguments) {
  if (!QFileInfo(python).isExecutable())
    return ::testing::AssertionFailure() << "no " << python.toStdString();
  QProcess process;
  process.start(python, QStringList{script} + arguments);
  // Also returns false when the process could not be started; errorString() tells the two apart.
  if (!process.waitForFinished(60'000)) {
    return ::testing::AssertionFailure() << "python3 did not finish: " << process.errorString().toStdString();
  }
  // The exit code means something only after a normal exit, so a crash is checked first.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return ::testing::AssertionFailure() << process.readAllStandardError().toStdString();
  }
  return ::testing::AssertionSuccess();
}

// Returns void because the ASSERT macros leave the function with a plain return.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// An unreadable file comes back empty, which fromXml() refuses, so the caller's assertion reports
// it.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PropertyListInterop, PlistlibReadsOurValuesAsWritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The values that once came back changed lead; random ones follow.
  PropertyListValue::List values{
      "a\rb\r\nc",
      QStringLiteral("\uFEFFa"),
      PropertyListValue::Dictionary{{QStringLiteral("\uFEFFa"), 1}, {"a", 2}, {"k\r", 3}},
      -0.0,
      std::numeric_limits<std::int64_t>::max(),
  };
  RandomValues random(seed);
  while (values.size() < valueCount) values.push_back(random.value());
  QJsonArray description;
  for (const auto& value : values) description.append(describe(value));

  writeFile(dir.filePath("ours.plist"), PropertyListValue(values).toXml());
  writeFile(dir.filePath("ours.json"), QJsonDocument(description).toJson(QJsonDocument::Compact));
  EXPECT_TRUE(runScript({"read", dir.filePath("ours.plist"), dir.filePath("ours.json")}));
}

TEST(PropertyListInterop, ReadsPlistlibsValuesAsWritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The seed makes the script's values repeatable. It does not make them the same values as
  // RandomValues draws.
  ASSERT_TRUE(runScript({"write", QString::number(seed), QString::number(valueCount),
                         dir.filePath("theirs.plist"), dir.filePath("theirs.json")}));

  const auto root = PropertyListValue::fromXml(readFile(dir.filePath("theirs.plist")));
  ASSERT_TRUE(root && root->list());
  const QJsonArray description = QJsonDocument::fromJson(readFile(dir.filePath("theirs.json"))).array();
  // Both sizes are settled first because the loop indexes the two lists in step.
  ASSERT_EQ(root->list()->size(), static_cast<std::size_t>(valueCount));
  ASSERT_EQ(description.size(), valueCount);
  int mismatches = 0;
  // Five mismatches are enough to see a pattern; the rest would only flood the output.
  for (int i = 0; i < valueCount && mismatches < 5; ++i) {
    const QJsonValue read = describe(root->list()->at(i));
    if (read == description.at(i)) continue;
    ++mismatches;
    ADD_FAILURE() << "value " << i << ": read " << json(read).toStdString() << ", written "
                  << json(description.at(i)).toStdString();
  }
}

}  // namespace
}  // namespace zor
