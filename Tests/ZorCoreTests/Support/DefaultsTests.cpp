/*
 * Tests reading by type on InMemoryDefaults, which is filled from a dictionary or by setters, and
 * storage on FileDefaults, which keeps each suite in its own plist file. To prove that values
 * reached the disk, the file tests read them back through a second instance with the same suite
 * name and folder. Each file test works in its own temporary folder, so none sees another's
 * suites.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <optional>
#include <stdexcept>

#include "ZorCore/Support/Defaults.h"

namespace zor {
namespace {

using Dict = PropertyListValue::Dictionary;

QDateTime utc(const char* iso) {
  return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// Typed reads do not convert: the integer 30 gives nothing as a string, and text gives nothing as
// data or as a dictionary.
TEST(Defaults, TypedReadsGiveNothingForAnotherType) {
  InMemoryDefaults defaults(Dict{{"t", "30"}, {"i", 30}, {"b", QByteArray("x")}, {"d", Dict{{"k", "v"}}}});
  EXPECT_EQ(defaults.string("t"), "30");
  EXPECT_FALSE(defaults.string("i"));
  EXPECT_EQ(defaults.data("b"), QByteArray("x"));
  EXPECT_FALSE(defaults.data("t"));
  EXPECT_TRUE(defaults.dictionary("d"));
  EXPECT_FALSE(defaults.dictionary("t"));
  EXPECT_FALSE(defaults.string("absent"));
}

TEST(Defaults, BoolReadingOfAnyType) {
  struct Case {
    std::optional<PropertyListValue> stored;
    bool expected;
  };
  const Case cases[] = {
      {std::nullopt, false},
      {true, true},
      {false, false},
      {1, true},
      {0, false},
      {0.5, true},
      {"YES", true},
      {"true", true},
      {"no", false},
      {"7", true},
      {"0", false},
      {QByteArray("1"), false},
  };
  for (const Case& c : cases) {
    InMemoryDefaults defaults;
    defaults.setOptionalObject("k", c.stored);
    EXPECT_EQ(defaults.boolValue("k"), c.expected);
  }
}

TEST(FileDefaults, ValuesSurviveANewInstance) {
  QTemporaryDir dir;
  {
    // The inner scope destroys this instance before the next one reads the file.
    FileDefaults defaults("app.zorvane.test", dir.path());
    defaults.setObject("text", "30");
    defaults.setInteger("integer", 30);
    defaults.setBool("flag", false);
    defaults.setObject("data", QByteArray("{}"));
    defaults.setObject("gone", "x");
    defaults.removeObject("gone");
  }
  FileDefaults again("app.zorvane.test", dir.path());
  EXPECT_EQ(again.filePath(), dir.filePath("app.zorvane.test.plist"));
  // Comparing the whole dictionary also shows that the removed key left nothing behind and that a
  // stored false is kept, not dropped.
  EXPECT_EQ(again.dictionaryRepresentation(),
            (Dict{{"text", "30"}, {"integer", 30}, {"flag", false}, {"data", QByteArray("{}")}}));
  // The text stays text: an integer key holding "30" is not an integer.
  EXPECT_FALSE(again.object("text")->integer());
}

TEST(FileDefaults, CreatesItsFolderAndSuitesStaySeparate) {
  QTemporaryDir dir;
  // Neither level of this path exists yet, so the write has to create both.
  const QString folder = dir.filePath("nested/Zorvane");
  FileDefaults a("one", folder);
  FileDefaults b("two", folder);
  a.setObject("k", "a");
  // The first instance is still alive here, so the file must be written by the time setObject
  // returns, not at destruction.
  EXPECT_TRUE(QFile::exists(folder + "/one.plist"));
  EXPECT_FALSE(b.object("k"));
}

TEST(FileDefaults, DamagedFileReadsEmptyAndUnwritableValueIsRefused) {
  QTemporaryDir dir;
  {
    QFile file(dir.filePath("s.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The XML stops inside the dictionary, so it cannot be parsed.
    file.write("<plist><dict><key>a</key>");
  }
  FileDefaults defaults("s", dir.path());
  EXPECT_TRUE(defaults.dictionaryRepresentation().empty());

  defaults.setObject("kept", "yes");
  // The refused value must neither stay in memory nor block later writes: "later" still reaches
  // the file, which by then has replaced the damaged one.
  defaults.setObject("far", utc("2300-01-01T00:00:00Z"));  // no XML form
  EXPECT_FALSE(defaults.object("far"));
  defaults.setObject("later", "also");
  EXPECT_EQ(FileDefaults("s", dir.path()).dictionaryRepresentation(),
            (Dict{{"kept", "yes"}, {"later", "also"}}));
}

TEST(FileDefaults, SuiteNameMustBeAFileName) {
  QTemporaryDir dir;
  // The name becomes the file's base name, so empty text, dot names and anything with a slash are
  // refused on construction.
  for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
    EXPECT_THROW(FileDefaults(QString::fromLatin1(name), dir.path()), std::invalid_argument) << name;
  }
}

}  // namespace
}  // namespace zor
