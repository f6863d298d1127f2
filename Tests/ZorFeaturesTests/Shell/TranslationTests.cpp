#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "ZorFeaturesTests/Shell/TranslationFiles.h"

// Every text the sources mark for translation has a finished translation in each interface language:
// lupdate reads the sources now, so a text added without its translations fails here.

namespace zor {
namespace {

using namespace Qt::StringLiterals;

// The arguments a text takes: %1…%99, %n and their localised forms %L1, %Ln.
QStringList placeholders(const QString& text) {
  static const QRegularExpression pattern(u"%L?(\\d{1,2}|n)"_s);
  QSet<QString> found;
  for (auto it = pattern.globalMatch(text); it.hasNext();) found.insert(it.next().captured(0));
  QStringList sorted(found.begin(), found.end());
  sorted.sort();
  return sorted;
}

// What is wrong with the translation of `wanted` in `file` (empty when nothing). `wanted` comes from
// a fresh lupdate run for the same language, so it carries the number of plural forms the language has.
QString problem(const test::TranslationMessage& wanted, const test::TranslationFile& file) {
  const test::TranslationMessage* t = file.find(wanted.context, wanted.source, wanted.comment);
  if (!t) return u"missing"_s;
  if (!t->type.isEmpty()) return t->type;
  if (t->numerus != wanted.numerus) return u"plural forms where the text has none, or none where it has"_s;
  const QStringList texts = wanted.numerus ? t->forms : QStringList{t->translation};
  if (wanted.numerus && t->forms.size() != wanted.forms.size())
    return u"%1 plural forms, the language has %2"_s.arg(t->forms.size()).arg(wanted.forms.size());
  for (const QString& text : texts) {
    if (text.trimmed().isEmpty()) return u"empty"_s;
    if (placeholders(text) != placeholders(wanted.source))
      return u"takes %1 where the text takes %2"_s.arg(placeholders(text).join(u' '),
                                                       placeholders(wanted.source).join(u' '));
  }
  return {};
}

// Checks `language`'s committed file against what lupdate finds in the sources now.
void expectComplete(const QString& language, const QStringList& lupdateOptions = {}) {
  SCOPED_TRACE(language.toStdString());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"zorvane_%1.ts"_s.arg(language));
  const QString output = test::runLupdate(path, lupdateOptions);
  // A text filed under a class without Q_OBJECT is looked up under another context when it runs.
  for (const QString& line : output.split(u'\n')) {
    if (line.contains(u"lacks Q_OBJECT"_s) || line.contains(u"Cannot invoke tr()"_s) ||
        line.contains(u"lupdate failed"_s)) {
      ADD_FAILURE() << line.toStdString();
    }
  }
  const auto wanted = test::readTranslationFile(path);
  ASSERT_TRUE(wanted.has_value()) << output.toStdString();
  const auto committed = test::readTranslationFile(test::committedTranslationFile(language));
  ASSERT_TRUE(committed.has_value());
  EXPECT_EQ(committed->language, language);

  QStringList problems;
  for (const test::TranslationMessage& m : wanted->messages) {
    const QString p = problem(m, *committed);
    if (!p.isEmpty()) problems << u"  [%1] “%2”: %3"_s.arg(m.context, m.source, p);
  }
  EXPECT_TRUE(problems.isEmpty()) << problems.size() << " of " << wanted->messages.size()
                                  << " texts lack a finished translation in "
                                  << test::committedTranslationFile(language).toStdString()
                                  << " (refresh it with `make translations`):\n"
                                  << problems.mid(0, 60).join(u'\n').toStdString();
}

TEST(Translations, EveryMarkedTextIsTranslatedInEachLanguage) {
  expectComplete(u"pt_BR"_s);
  expectComplete(u"es"_s);
  // English is the language of the sources; its file holds the plural forms of the texts that count.
  expectComplete(u"en"_s, {u"-pluralonly"_s});
}

}  // namespace
}  // namespace zor
