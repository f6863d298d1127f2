#pragma once

// The interface language of one run. A language chosen in the settings takes effect when the
// application starts again: the translators are installed once, at start, from the language the
// settings held then (`ZorSettings::launchLanguage`), or from the desktop's languages for `system`.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Manager/ZorSettings.h"

namespace zor {

// The translations the application carries: "pt_BR", "es", or "en" (English is the language of the
// source texts; its translation gives the plural forms of texts that count). For `system`, the first of the
// desktop's languages (most preferred first, as in QLocale::uiLanguages: "pt-BR", "es-MX", "en-GB", …) that
// the application speaks: any Spanish reads as "es"; Portuguese only from Brazil or without a region ("pt"),
// so a user of another Portuguese goes on to the next language of the list. English, or none of them, is
// "en".
QString translationFor(ZorSettings::Language language, const QStringList& desktopLanguages);

// The translators of one language on the running application (its own texts and, when the system
// has them, Qt's own), and the language's locale as the default for numbers and dates when the user
// chose it. Both are undone when the object goes.
class InterfaceLanguage final {
 public:
  // `translation` as returned by translationFor (empty installs no translator); `locale`, when
  // given, becomes the default locale.
  explicit InterfaceLanguage(const QString& translation, std::optional<QLocale> locale = std::nullopt);
  ~InterfaceLanguage();
  InterfaceLanguage(const InterfaceLanguage&) = delete;
  InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

  const QString& translation() const { return translation_; }
  // Whether the application's own translations were found (they are built in for every language
  // translationFor names).
  bool isLoaded() const { return loaded_; }

 private:
  QString translation_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<QTranslator>> translators_;
  std::optional<QLocale> previousDefault_;
};

// Installs the interface language of this run: `settings.launchLanguage()`, and for `system` the
// desktop's languages. Call once the settings exist and before the first window is built.
std::unique_ptr<InterfaceLanguage> installInterfaceLanguage(const ZorSettings& settings);

}  // namespace zor
