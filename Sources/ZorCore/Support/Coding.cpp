#include "ZorCore/Support/Coding.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>

namespace zor {

namespace {

constexpr qint64 kReferenceDateMSecs = 978307200000;  // 2001-01-01T00:00:00Z
// Beyond this QDateTime cannot hold the date (well past year 200000).
constexpr double kLargestDateSeconds = 6.0e12;

const char* describe(const QJsonValue& json) {
  switch (json.type()) {
    case QJsonValue::Null: return QT_TRANSLATE_NOOP("Zorvane", "null");
    case QJsonValue::Bool: return QT_TRANSLATE_NOOP("Zorvane", "a Boolean");
    case QJsonValue::Double: return QT_TRANSLATE_NOOP("Zorvane", "a number");
    case QJsonValue::String: return QT_TRANSLATE_NOOP("Zorvane", "a string");
    case QJsonValue::Array: return QT_TRANSLATE_NOOP("Zorvane", "an array");
    case QJsonValue::Object: return QT_TRANSLATE_NOOP("Zorvane", "an object");
    case QJsonValue::Undefined: break;
  }
  return QT_TRANSLATE_NOOP("Zorvane", "nothing");
}

QString tr(const char* key) { return QCoreApplication::translate("Zorvane", key); }

}  // namespace

DecodingError DecodingError::typeMismatch(const char* expected, const QJsonValue& found) {
  // The type words are translation keys too; they are stored as keys and looked up when read.
  return DecodingError(Kind::typeMismatch, QT_TRANSLATE_NOOP("Zorvane", "Expected to decode %1 but found %2 instead."),
                       {QString::fromUtf8(expected), QString::fromUtf8(describe(found))});
}

DecodingError DecodingError::keyNotFound(const QString& key) {
  return DecodingError(Kind::keyNotFound, QT_TRANSLATE_NOOP("Zorvane", "No value associated with key \"%1\"."),
                       {key});
}

DecodingError DecodingError::valueNotFound(const char* expected) {
  return DecodingError(Kind::valueNotFound, QT_TRANSLATE_NOOP("Zorvane", "Expected %1 but found null instead."),
                       {QString::fromUtf8(expected)});
}

DecodingError DecodingError::dataCorrupted(const char* key, QStringList args) {
  return DecodingError(Kind::dataCorrupted, key, std::move(args));
}

DecodingError DecodingError::invalidNumberOfKeys() {
  return DecodingError(Kind::typeMismatch, QT_TRANSLATE_NOOP("Zorvane", "Invalid number of keys found, expected one."),
                       {});
}

DecodingError DecodingError::invalidJson() {
  return DecodingError(Kind::dataCorrupted, QT_TRANSLATE_NOOP("Zorvane", "The given data was not valid JSON."), {});
}

QString DecodingError::message() const {
  QString text = tr(key_);
  // Type words of typeMismatch and valueNotFound are keys of their own.
  const bool argsAreKeys = kind_ == Kind::typeMismatch || kind_ == Kind::valueNotFound;
  for (const QString& arg : args_) text = text.arg(argsAreKeys ? tr(arg.toUtf8().constData()) : arg);
  return text;
}

EncodingError EncodingError::invalidValue(QString what) { return EncodingError(std::move(what)); }

QString EncodingError::message() const { return tr("Unable to encode %1 directly in JSON.").arg(what_); }

QByteArray jsonText(const QJsonValue& value) {
  // QJsonDocument holds only arrays and objects: wrap and strip the brackets.
  QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return text.mid(1, text.size() - 2);
}

QJsonValue parseJsonText(const QByteArray& text) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &error);
  // "1],[2" would parse as two elements once wrapped: only one value is JSON text.
  if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1) {
    throw DecodingError::invalidJson();
  }
  return document.array().at(0);
}

JsonObjectReader::JsonObjectReader(const QJsonValue& json) {
  if (!json.isObject()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "an object"), json);
  object_ = json.toObject();
}

bool JsonObjectReader::contains(const QString& key) const {
  const QJsonValue v = object_.value(key);
  return !v.isUndefined() && !v.isNull();
}

QJsonObject jsonCase(const QString& name) { return QJsonObject{{name, QJsonObject()}}; }

QJsonObject jsonCase(const QString& name, const JsonObjectWriter& payload) {
  return QJsonObject{{name, payload.object()}};
}

JsonCase readJsonCase(const QJsonValue& json, const QStringList& caseNames) {
  if (!json.isObject()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "an object"), json);
  const QJsonObject object = json.toObject();
  const QString* found = nullptr;
  for (const QString& name : caseNames) {
    if (!object.contains(name)) continue;
    if (found) throw DecodingError::invalidNumberOfKeys();
    found = &name;
  }
  if (!found) throw DecodingError::invalidNumberOfKeys();
  try {
    return JsonCase{*found, JsonObjectReader(object.value(*found))};
  } catch (DecodingError& e) {
    e.prependPath(*found);
    throw;
  }
}

namespace detail {

void throwNumberDoesNotFit(const QJsonValue& json, const char* typeName) {
  throw DecodingError::dataCorrupted(QT_TRANSLATE_NOOP("Zorvane", "The number %1 does not fit in %2."),
                                     {jsonText(json), tr(typeName)});
}

QJsonValue finiteNumber(double value) {
  if (!std::isfinite(value)) throw EncodingError::invalidValue(QString::number(value));
  return QJsonValue(value);
}

QJsonArray arrayOf(const QJsonValue& json) {
  if (!json.isArray()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "an array"), json);
  return json.toArray();
}

void throwOddKeyValueArray() {
  throw DecodingError::dataCorrupted(
      QT_TRANSLATE_NOOP("Zorvane", "The key/value array has an odd number of elements: the last key has no value."));
}

}  // namespace detail

QJsonValue JsonCoding<QDateTime>::encode(const QDateTime& v) {
  if (!v.isValid()) throw EncodingError::invalidValue(QStringLiteral("an invalid date"));
  return QJsonValue(static_cast<double>(v.toMSecsSinceEpoch() - kReferenceDateMSecs) / 1000.0);
}

QDateTime JsonCoding<QDateTime>::decode(const QJsonValue& json) {
  if (!json.isDouble()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "a number"), json);
  const double seconds = json.toDouble();
  if (!std::isfinite(seconds) || std::fabs(seconds) > kLargestDateSeconds) {
    throw DecodingError::dataCorrupted(QT_TRANSLATE_NOOP("Zorvane", "The date %1 is out of range."),
                                       {jsonText(json)});
  }
  const auto msecs = static_cast<qint64>(std::llround(seconds * 1000.0));
  return QDateTime::fromMSecsSinceEpoch(kReferenceDateMSecs + msecs, Qt::UTC);
}

}  // namespace zor
