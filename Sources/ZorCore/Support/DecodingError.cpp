/*
 * Builds decoding errors and turns them into readable text. Each factory stores a kind, an
 * untranslated template key and the arguments for its placeholders; nothing is translated at that
 * point. message() does the lookup on every call, so the wording follows the translators installed
 * then, and it uses the kind to decide whether the arguments are translation keys as well.
 */
#include "ZorCore/Support/DecodingError.h"

#include <QCoreApplication>

namespace zor {

namespace {

// Returns a translation key, not display text. An undefined value leaves the switch and is
// described as "nothing", which keeps it distinct from an explicit null.
const char* describe(const QJsonValue& json) {
  switch (json.type()) {
    case QJsonValue::Null:
      return QT_TRANSLATE_NOOP("Zorvane", "null");
    case QJsonValue::Bool:
      return QT_TRANSLATE_NOOP("Zorvane", "a Boolean");
    case QJsonValue::Double:
      return QT_TRANSLATE_NOOP("Zorvane", "a number");
    case QJsonValue::String:
      return QT_TRANSLATE_NOOP("Zorvane", "a string");
    case QJsonValue::Array:
      return QT_TRANSLATE_NOOP("Zorvane", "an array");
    case QJsonValue::Object:
      return QT_TRANSLATE_NOOP("Zorvane", "an object");
    case QJsonValue::Undefined:
      break;
  }
  return QT_TRANSLATE_NOOP("Zorvane", "nothing");
}

QString tr(const char* key) {
  return QCoreApplication::translate("Zorvane", key);
}

}  // namespace

DecodingError DecodingError::typeMismatch(const char* expected, const QJsonValue& found) {
  // The type words are translation keys too; they are stored as keys and looked up when read.
  return DecodingError(Kind::typeMismatch,
                       QT_TRANSLATE_NOOP("Zorvane", "Expected to decode %1 but found %2 instead."),
                       {QString::fromUtf8(expected), QString::fromUtf8(describe(found))});
}

DecodingError DecodingError::keyNotFound(const QString& key) {
  return DecodingError(Kind::keyNotFound,
                       QT_TRANSLATE_NOOP("Zorvane", "No value associated with key \"%1\"."), {key});
}

DecodingError DecodingError::valueNotFound(const char* expected) {
  return DecodingError(Kind::valueNotFound,
                       QT_TRANSLATE_NOOP("Zorvane", "Expected %1 but found null instead."),
                       {QString::fromUtf8(expected)});
}

// Only the pointer to key is kept, so it must outlive the error, as a string literal does. The
// arguments go into the text untranslated.
DecodingError DecodingError::dataCorrupted(const char* key, QStringList args) {
  return DecodingError(Kind::dataCorrupted, key, std::move(args));
}

DecodingError DecodingError::invalidNumberOfKeys() {
  return DecodingError(Kind::typeMismatch,
                       QT_TRANSLATE_NOOP("Zorvane", "Invalid number of keys found, expected one."), {});
}

DecodingError DecodingError::invalidJson() {
  return DecodingError(Kind::dataCorrupted,
                       QT_TRANSLATE_NOOP("Zorvane", "The given data was not valid JSON."), {});
}

QString DecodingError::message() const {
  QString text = tr(key_);
  // Type words of typeMismatch and valueNotFound are keys of their own.
  const bool argsAreKeys = kind_ == Kind::typeMismatch || kind_ == Kind::valueNotFound;
  // Each arg() call fills the lowest-numbered placeholder left, so the order of args_ matters: for
  // "a string" and "a number", the first pass fills %1 and the second %2.
  for (const QString& arg : args_) text = text.arg(argsAreKeys ? tr(arg.toUtf8().constData()) : arg);
  return text;
}

}  // namespace zor
