/*
 * Turns JSON values into text and back, and supplies the non-template half of the record,
 * enumeration, number and date coding that the header's templates call. Text is parsed to one
 * QJsonValue first; readers then check the kind of each value before converting it. Failures leave
 * as exceptions, and a DecodingError gains a path entry at each level it passes through on its way
 * out.
 */
#include "ZorCore/Support/Coding.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>

namespace zor {

namespace {

constexpr qint64 referenceDateMSecs = 978307200000;  // 2001-01-01T00:00:00Z
// Beyond this QDateTime cannot hold the date (well past year 200000).
constexpr double largestDateSeconds = 6.0e12;

// The context must stay the one used in the QT_TRANSLATE_NOOP marks, or the lookup returns the key
// untranslated.
QString tr(const char* key) {
  return QCoreApplication::translate("Zorvane", key);
}

}  // namespace

QByteArray jsonText(const QJsonValue& value) {
  // QJsonDocument holds only arrays and objects: wrap and strip the brackets.
  QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return text.mid(1, text.size() - 2);
}

QJsonValue parseJsonText(const QByteArray& text) {
  QJsonParseError error{};
  // Empty text becomes "[]", which parses but holds no element, so the size check refuses it too.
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

QJsonObject jsonCase(const QString& name) {
  return QJsonObject{{name, QJsonObject()}};
}

QJsonObject jsonCase(const QString& name, const JsonObjectWriter& payload) {
  return QJsonObject{{name, payload.object()}};
}

// A name listed twice in caseNames would count as two matches and throw. `found` points into
// caseNames, so the name is copied into the result before returning.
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
  // The reader throws when the payload is not an object, as in {"click": 5}; the case name is then
  // put on the error's path.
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

// Without this check toArray() would turn a value of another kind into an empty array, hiding the
// error.
QJsonArray arrayOf(const QJsonValue& json) {
  if (!json.isArray()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "an array"), json);
  return json.toArray();
}

void throwOddKeyValueArray() {
  throw DecodingError::dataCorrupted(QT_TRANSLATE_NOOP(
      "Zorvane", "The key/value array has an odd number of elements: the last key has no value."));
}

}  // namespace detail

QJsonValue JsonCoding<QDateTime>::encode(const QDateTime& v) {
  if (!v.isValid()) throw EncodingError::invalidValue(QStringLiteral("an invalid date"));
  // Half a second past the reference date gives 500 / 1000.0 = 0.5; earlier dates come out
  // negative.
  return QJsonValue(static_cast<double>(v.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0);
}

QDateTime JsonCoding<QDateTime>::decode(const QJsonValue& json) {
  if (!json.isDouble()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "a number"), json);
  const double seconds = json.toDouble();
  // Checked before llround, whose result is unspecified for values too large for its type.
  if (!std::isfinite(seconds) || std::fabs(seconds) > largestDateSeconds) {
    throw DecodingError::dataCorrupted(QT_TRANSLATE_NOOP("Zorvane", "The date %1 is out of range."),
                                       {jsonText(json)});
  }
  // Rounds because the product can land just under a whole millisecond, which truncation would
  // lose.
  const auto msecs = static_cast<qint64>(std::llround(seconds * 1000.0));
  return QDateTime::fromMSecsSinceEpoch(referenceDateMSecs + msecs, Qt::UTC);
}

}  // namespace zor
