#include "ZorFeatures/Shell/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>

namespace zor {

namespace {

const QString portuguese = QStringLiteral("pt_BR");
const QString spanish = QStringLiteral("es");
// The source texts are English; its translation holds only the plural forms of texts that count.
const QString english = QStringLiteral("en");

}  // namespace

QString translationFor(ZorSettings::Language language, const QStringList& desktopLanguages) {
  switch (language) {
    case ZorSettings::Language::portuguese:
      return portuguese;
    case ZorSettings::Language::spanish:
      return spanish;
    case ZorSettings::Language::english:
      return english;
    case ZorSettings::Language::system:
      break;
  }
  // The desktop lists a language's fallbacks after it ("pt-PT", "pt"): a Portuguese declined for its
  // region is not taken back through its fallback.
  bool portugueseDeclined = false;
  for (const QString& tag : desktopLanguages) {
    const QStringList parts = tag.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    if (parts.isEmpty()) continue;
    const QString code = parts.front().toLower();
    if (code == QLatin1String("es")) return spanish;
    if (code == QLatin1String("en")) return english;
    if (code == QLatin1String("pt")) {
      // The region is the part of two letters ("pt-Latn-BR"); none means plain Portuguese.
      QString region;
      for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 2) region = parts[i].toUpper();
      }
      if (region == QLatin1String("BR") || (region.isEmpty() && !portugueseDeclined)) return portuguese;
      portugueseDeclined = true;
    }
  }
  return english;
}

InterfaceLanguage::InterfaceLanguage(const QString& translation, std::optional<QLocale> locale)
    : translation_(translation) {
  if (locale) {
    previousDefault_ = QLocale();
    QLocale::setDefault(*locale);
  }
  if (translation_.isEmpty()) return;
  auto own = std::make_unique<QTranslator>();
  loaded_ = own->load(QStringLiteral(":/i18n/zorvane_%1.qm").arg(translation_));
  if (loaded_) {
    QCoreApplication::installTranslator(own.get());
    translators_.push_back(std::move(own));
  }
  // Qt's own texts (standard buttons, file dialogs), from the system's Qt translations when installed.
  auto qt = std::make_unique<QTranslator>();
  if (qt->load(QStringLiteral("qtbase_%1").arg(translation_),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
    translators_.push_back(std::move(qt));
  }
}

InterfaceLanguage::~InterfaceLanguage() {
  // A QTranslator leaves the application when it is destroyed.
  while (!translators_.empty()) translators_.pop_back();
  if (previousDefault_) QLocale::setDefault(*previousDefault_);
}

std::unique_ptr<InterfaceLanguage> installInterfaceLanguage(const ZorSettings& settings) {
  const ZorSettings::Language language = settings.launchLanguage();
  const QLocale system = QLocale::system();
  const QString translation = translationFor(language, system.uiLanguages());
  // A language the user chose also formats lists, numbers and dates; the desktop's own stays as it is.
  std::optional<QLocale> locale;
  switch (language) {
    case ZorSettings::Language::system:
      break;
    case ZorSettings::Language::portuguese:
      locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
      break;
    case ZorSettings::Language::english:
      locale = QLocale(QLocale::English, system.territory());
      break;
    case ZorSettings::Language::spanish:
      locale = QLocale(QLocale::Spanish, system.territory());
      break;
  }
  return std::make_unique<InterfaceLanguage>(translation, locale);
}

}  // namespace zor
