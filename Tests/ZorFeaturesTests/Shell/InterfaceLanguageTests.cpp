/*
 * Checks the choice of a translation as a plain table, then what the installed language does to
 * the running application. translationFor turns a setting and the desktop's language list into a
 * translation name, and installInterfaceLanguage applies that choice for the settings it is given.
 * The installed translator and the default locale belong to the whole process, so each language
 * object must end with its test or it would change the next one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

#include "Support/RecordingDefaults.h"
#include "ZorFeatures/Shell/InterfaceLanguage.h"

namespace zor {
namespace {

using Language = ZorSettings::Language;

TEST(InterfaceLanguage, TranslationForTheSettingAndTheDesktopLanguages) {
  struct Case {
    const char* name;
    Language language;
    QStringList desktop;
    QString expected;
  };
  // With Language::system the list is walked in order and the first language that has a
  // translation wins: "fr-FR" and "de" are passed over, then "pt-BR" gives "pt_BR". A bare "pt"
  // counts as Brazilian only when "pt-PT" has not come before it.
  const Case cases[] = {
      {"chosen Portuguese over a Spanish desktop", Language::portuguese, {"es-ES"}, "pt_BR"},
      {"chosen Spanish over a Brazilian desktop", Language::spanish, {"pt-BR"}, "es"},
      {"chosen English over a Spanish desktop", Language::english, {"es-ES", "es"}, "en"},
      {"Brazil", Language::system, {"pt-BR", "pt-Latn-BR", "pt"}, "pt_BR"},
      {"plain Portuguese", Language::system, {"pt"}, "pt_BR"},
      {"Portugal falls through to its next language",
       Language::system,
       {"pt-PT", "pt-Latn-PT", "pt", "es-ES"},
       "es"},
      {"Portugal alone is English", Language::system, {"pt-PT", "pt"}, "en"},
      {"any Spanish", Language::system, {"es-MX", "es-Latn-MX", "es"}, "es"},
      {"Spanish written with an underscore", Language::system, {"es_AR"}, "es"},
      {"English before Spanish", Language::system, {"en-GB", "es-ES"}, "en"},
      {"an unknown language first", Language::system, {"fr-FR", "de", "pt-BR"}, "pt_BR"},
      {"nothing the application speaks", Language::system, {"ja-JP", "fr"}, "en"},
      {"no desktop languages", Language::system, {}, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(translationFor(c.language, c.desktop), c.expected);
  }
}

// The built-in translations reach every text looked up in the application's context while the
// language lives, and leave with it, together with the chosen locale.
TEST(InterfaceLanguage, InstallsTheBuiltInTranslationsUntilItGoes) {
  const char* text = "Not connected";
  // QLocale() copies the default locale, so this keeps the one to be found again after the inner
  // scope.
  const QLocale before;
  {
    InterfaceLanguage language(QStringLiteral("pt_BR"), QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_TRUE(language.isLoaded());
    EXPECT_EQ(QCoreApplication::translate("Zorvane", text), QStringLiteral("Não conectado"));
    EXPECT_EQ(QLocale().language(), QLocale::Portuguese);
  }
  EXPECT_EQ(QCoreApplication::translate("Zorvane", text), QString::fromLatin1(text));
  EXPECT_EQ(QLocale(), before);
}

TEST(InterfaceLanguage, InstallsTheLanguageTheSettingsHeldAtStart) {
  test::RecordingDefaults defaults;
  ZorSettings settings(defaults);
  settings.setLanguage(Language::portuguese);
  // A choice made while running waits for the next start.
  EXPECT_EQ(installInterfaceLanguage(settings)->translation(),
            translationFor(Language::system, QLocale::system().uiLanguages()));

  // A second ZorSettings over the same defaults plays the next start and reads the stored choice.
  ZorSettings nextStart(defaults);
  // The object is held in a variable because the locale check below needs it alive; the one
  // installed above ends with its own statement.
  const auto language = installInterfaceLanguage(nextStart);
  EXPECT_EQ(language->translation(), QStringLiteral("pt_BR"));
  EXPECT_TRUE(language->isLoaded());
  EXPECT_EQ(QLocale().language(), QLocale::Portuguese);
}

}  // namespace
}  // namespace zor
