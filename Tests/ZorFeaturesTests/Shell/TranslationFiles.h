#pragma once

// The translation files of the interface languages, read for the translation tests: the committed
// Resources/Translations/*.ts, and fresh ones that lupdate writes from the sources at test time.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace zor::test {

struct TranslationMessage {
  QString context;
  QString source;
  QString comment;
  bool numerus = false;
  // "" for a finished translation, else "unfinished", "vanished" or "obsolete".
  QString type;
  QString translation;  // when not numerus
  QStringList forms;    // when numerus
};

struct TranslationFile {
  QString language;
  std::vector<TranslationMessage> messages;

  using Key = std::tuple<QString, QString, QString>;  // context, source, comment
  const TranslationMessage* find(const QString& context, const QString& source, const QString& comment) const;

  std::map<Key, std::size_t> index;
};

// Reads a .ts file; std::nullopt when it cannot be read or parsed.
std::optional<TranslationFile> readTranslationFile(const QString& path);

// The committed file of `language` ("pt_BR", "es", "en").
QString committedTranslationFile(const QString& language);

// Runs the project's lupdate over Sources/ into a new file `path` (its name gives the language) and
// returns what lupdate and the script printed.
QString runLupdate(const QString& path, const QStringList& extraOptions = {});

}  // namespace zor::test
