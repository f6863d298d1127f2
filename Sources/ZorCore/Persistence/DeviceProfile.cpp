/*
 * Converts device profiles to and from JSON, and supplies the UUID coding that a profile's id goes
 * through. A malformed id throws a DecodingError.
 */
#include "ZorCore/Persistence/DeviceProfile.h"

#include "ZorCore/Support/Coding.h"

namespace zor {

QJsonValue JsonCoding<QUuid>::encode(const QUuid& v) {
  // Qt writes the hex digits in lower case, hence the conversion to upper case.
  return QJsonValue(v.toString(QUuid::WithoutBraces).toUpper());
}

QUuid JsonCoding<QUuid>::decode(const QJsonValue& json) {
  const QString text = fromJson<QString>(json);
  // QUuid also takes braced forms and yields null for garbage; only the plain form is a UUID here.
  const QUuid uuid = text.size() == 36 ? QUuid::fromString(text) : QUuid();
  // QUuid reports the all-zero UUID as null, just as it does a failed parse. Comparing the text
  // lets that one value through while a 38-character braced form, already turned into null above,
  // is rejected.
  if (uuid.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000")) {
    throw DecodingError::dataCorrupted(
        QT_TRANSLATE_NOOP("Zorvane", "Attempted to decode UUID from invalid UUID string."));
  }
  return uuid;
}

QJsonValue JsonCoding<DeviceProfile>::encode(const DeviceProfile& v) {
  return JsonObjectWriter()
      .encode("id", v.id)
      .encode("name", v.name)
      .encode("symbolName", v.symbolName)
      .encode("settings", v.settings)
      .encode("applyOnConnect", v.applyOnConnect)
      .encode("createdAt", v.createdAt)
      .encode("updatedAt", v.updatedAt)
      .object();
}

DeviceProfile JsonCoding<DeviceProfile>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  // Every field is required here, including settings and applyOnConnect, which have defaults in
  // the struct.
  return DeviceProfile{
      .id = r.decode<QUuid>("id"),
      .name = r.decode<QString>("name"),
      .symbolName = r.decode<QString>("symbolName"),
      .settings = r.decode<std::map<DeviceID, DeviceSettingsSnapshot>>("settings"),
      .applyOnConnect = r.decode<bool>("applyOnConnect"),
      .createdAt = r.decode<QDateTime>("createdAt"),
      .updatedAt = r.decode<QDateTime>("updatedAt"),
  };
}

}  // namespace zor
