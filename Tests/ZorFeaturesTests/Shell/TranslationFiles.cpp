/*
 * Reads .ts files into messages that can be looked up, and runs the project's script to write a
 * fresh one from the sources. readTranslationFile goes once through the XML and fills the message
 * list and the index side by side; find relies on the two staying in step. The source folder,
 * Python and lupdate come from macros set by the build, which must be string literals.
 */
#include "ZorFeaturesTests/Shell/TranslationFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

namespace zor::test {

const TranslationMessage* TranslationFile::find(const QString& context, const QString& source,
                                                const QString& comment) const {
  const auto it = index.find({context, source, comment});
  // The pointer goes into the vector, so it holds only while the file lives and its messages are
  // not changed.
  return it == index.end() ? nullptr : &messages[it->second];
}

std::optional<TranslationFile> readTranslationFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QXmlStreamReader xml(&file);
  TranslationFile ts;
  QString context;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"TS") {
      ts.language = xml.attributes().value(QLatin1String("language")).toString();
    } else if (xml.name() == u"name") {
      // A context's name comes before its messages, so it is remembered and given to each message
      // that follows.
      context = xml.readElementText();
    } else if (xml.name() == u"message") {
      TranslationMessage m;
      m.context = context;
      m.numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
      // The loop stops at the end of the message, which works only if every child is read or
      // skipped whole.
      while (xml.readNextStartElement()) {
        if (xml.name() == u"source") {
          m.source = xml.readElementText();
        } else if (xml.name() == u"comment") {
          m.comment = xml.readElementText();
        } else if (xml.name() == u"translation") {
          m.type = xml.attributes().value(QLatin1String("type")).toString();
          // Plural forms are child elements, on which readElementText() would raise an error.
          if (m.numerus) {
            while (xml.readNextStartElement()) {
              if (xml.name() == u"numerusform") {
                m.forms << xml.readElementText();
              } else {
                xml.skipCurrentElement();
              }
            }
          } else {
            m.translation = xml.readElementText();
          }
        } else {
          xml.skipCurrentElement();
        }
      }
      // Done before the push, while size() is still this message's position and its strings have
      // not been moved away. A repeated key points to the last such message.
      ts.index[{m.context, m.source, m.comment}] = ts.messages.size();
      ts.messages.push_back(std::move(m));
    }
  }
  if (xml.hasError()) return std::nullopt;
  return ts;
}

QString committedTranslationFile(const QString& language) {
  return QStringLiteral(ZOR_SOURCES_DIR "/../Resources/Translations/zorvane_%1.ts").arg(language);
}

QString runLupdate(const QString& path, const QStringList& extraOptions) {
  QProcess process;
  // Warnings on the error stream must end up in the returned text, where the tests search for
  // them.
  process.setProcessChannelMode(QProcess::MergedChannels);
  QStringList arguments{QStringLiteral(ZOR_SOURCES_DIR "/../scripts/update-translations"),
                        QStringLiteral(ZOR_LUPDATE), QStringLiteral(ZOR_SOURCES_DIR), path};
  if (!extraOptions.isEmpty()) arguments << QStringLiteral("--") << extraOptions;
  process.start(QStringLiteral(ZOR_PYTHON), arguments);
  process.waitForFinished(120000);
  QString output = QString::fromUtf8(process.readAll());
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    // expectComplete looks for the words "lupdate failed", so the two must change together.
    output += QStringLiteral("\n(lupdate failed with %1)").arg(process.exitCode());
  }
  return output;
}

}  // namespace zor::test
