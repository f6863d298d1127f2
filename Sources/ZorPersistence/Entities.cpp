/*
 * Converts records to bound query values and rows back to records, purely by position. Each read
 * function takes value(n) in the order of its `columns` string, and the bind functions add values
 * in the order of the placeholders in PersistentStore's statements. A column added or moved
 * therefore has to change in the schema, the column string, the bind and the read together.
 * Optional fields travel as NULL and enums as their raw text.
 */
#include "ZorPersistence/Entities.h"

#include <algorithm>

#include "ZorCore/Support/Coding.h"

namespace zor::entity {

namespace {

std::optional<QString> optionalText(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toString();
}

// NULL and text that is not a number both give no value.
std::optional<qlonglong> optionalInteger(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  bool ok = false;
  const qlonglong value = v.toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

std::optional<std::uint16_t> optionalUInt16(const QVariant& v) {
  const auto value = optionalInteger(v);
  // Out-of-range numbers are dropped, not wrapped: 70000 gives no value instead of 4464.
  if (!value || !std::in_range<std::uint16_t>(*value)) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

// NULL reads as 0, which is the start of 1970; columns that may be empty go through
// readOptionalDate.
QDateTime readDate(const QVariant& v) {
  return QDateTime::fromMSecsSinceEpoch(v.toLongLong(), Qt::UTC);
}

std::optional<QDateTime> readOptionalDate(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return readDate(v);
}

template <typename T>
QVariant orNull(const std::optional<T>& value) {
  return value ? QVariant::fromValue(*value) : QVariant();
}

// Chosen over the template for 16-bit IDs, so they are bound as the 64-bit integers that
// optionalInteger reads back.
QVariant orNull(const std::optional<std::uint16_t>& value) {
  return value ? QVariant(static_cast<qlonglong>(*value)) : QVariant();
}

template <TabledEnum E>
E readEnum(const QVariant& v, E fallback) {
  return fromRaw<E>(v.toString()).value_or(fallback);
}

}  // namespace

// One statement per entry, because the store prepares and runs them singly. There is no foreign
// key from samples to devices: a sample may be stored for an unknown device, and forgetting a
// device has to delete its samples explicitly. The index serves the history query, which selects
// by device and time. A change here needs a new schemaVersion, since existing files are not
// altered.
QStringList schemaStatements() {
  // `pk` is the row's own identity; samples have no other.
  return {
      QStringLiteral(
          "CREATE TABLE known_devices ("
          "pk INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, name TEXT NOT NULL, alias TEXT, "
          "vendor_id INTEGER, product_id INTEGER, transport TEXT NOT NULL, device_class TEXT NOT NULL, "
          "driver_identifier TEXT, bluetooth_address TEXT, first_seen INTEGER NOT NULL, "
          "last_seen INTEGER NOT NULL, last_connected INTEGER, auto_connect INTEGER NOT NULL)"),
      QStringLiteral(
          "CREATE TABLE battery_samples ("
          "pk INTEGER PRIMARY KEY, device_id TEXT NOT NULL, timestamp INTEGER NOT NULL, percent INTEGER, "
          "level TEXT, charging TEXT NOT NULL, from_vendor_protocol INTEGER NOT NULL)"),
      QStringLiteral("CREATE INDEX battery_samples_device_time ON battery_samples (device_id, timestamp)"),
      QStringLiteral(
          "CREATE TABLE profiles ("
          "pk INTEGER PRIMARY KEY, id BLOB NOT NULL UNIQUE, name TEXT NOT NULL, symbol_name TEXT NOT NULL, "
          "settings_data BLOB NOT NULL, apply_on_connect INTEGER NOT NULL, created_at INTEGER NOT NULL, "
          "updated_at INTEGER NOT NULL)"),
  };
}

// In a NOT NULL column the NULL of an invalid date makes the whole statement fail.
QVariant date(const QDateTime& value) {
  return value.isValid() ? QVariant(value.toMSecsSinceEpoch()) : QVariant();
}

QVariant date(const std::optional<QDateTime>& value) {
  return value ? date(*value) : QVariant();
}

// The 16 bytes of the ID as a blob. Lookups compare these bytes, so an ID bound in another form
// would match no row.
QVariant uuid(const QUuid& value) {
  return value.toRfc4122();
}

namespace knownDevice {

// Binds eleven values. An update adds the id after them for its WHERE clause; an insert binds id
// and first_seen before them, which makes thirteen.
void bindUpdatable(QSqlQuery& query, const KnownDevice& d) {
  query.addBindValue(d.name);
  query.addBindValue(orNull(d.alias));
  query.addBindValue(orNull(d.vendorID));
  query.addBindValue(orNull(d.productID));
  query.addBindValue(rawValue(d.transport));
  query.addBindValue(rawValue(d.deviceClass));
  query.addBindValue(orNull(d.driverIdentifier));
  query.addBindValue(orNull(d.bluetoothAddress));
  query.addBindValue(date(d.lastSeen));
  query.addBindValue(date(d.lastConnected));
  query.addBindValue(d.autoConnect);
}

// The fields follow the struct's order and the indices follow `columns`, which is why first_seen,
// at index 1, is read after index 9.
KnownDevice read(const QSqlQuery& q) {
  return KnownDevice{
      .id = DeviceID(q.value(0).toString()),
      .name = q.value(2).toString(),
      .alias = optionalText(q.value(3)),
      .vendorID = optionalUInt16(q.value(4)),
      .productID = optionalUInt16(q.value(5)),
      .transport = readEnum(q.value(6), TransportKind::unknown),
      .deviceClass = readEnum(q.value(7), DeviceClass::other),
      .driverIdentifier = optionalText(q.value(8)),
      .bluetoothAddress = optionalText(q.value(9)),
      .firstSeen = readDate(q.value(1)),
      .lastSeen = readDate(q.value(10)),
      .lastConnected = readOptionalDate(q.value(11)),
      .autoConnect = q.value(12).toBool(),
  };
}

}  // namespace knownDevice

namespace batterySample {

void bind(QSqlQuery& query, const BatterySample& s) {
  query.addBindValue(s.deviceID.rawValue());
  query.addBindValue(date(s.timestamp));
  query.addBindValue(s.percent ? QVariant(static_cast<qlonglong>(*s.percent)) : QVariant());
  query.addBindValue(s.level ? QVariant(rawValue(*s.level)) : QVariant());
  query.addBindValue(rawValue(s.charging));
  query.addBindValue(s.fromVendorProtocol);
}

BatterySample read(const QSqlQuery& q) {
  std::optional<std::int64_t> percent = optionalInteger(q.value(2));
  // A stored 130 reads as 100 and -5 as 0; a missing percentage stays missing.
  if (percent) percent = std::clamp<std::int64_t>(*percent, 0, 100);
  // An unknown level name reads as no level, whereas an unknown charging state falls back to
  // `unknown`.
  const QVariant level = q.value(3);
  return BatterySample{
      .deviceID = DeviceID(q.value(0).toString()),
      .timestamp = readDate(q.value(1)),
      .percent = percent,
      .level = level.isNull() ? std::nullopt : fromRaw<BatteryReading::CoarseLevel>(level.toString()),
      .charging = readEnum(q.value(4), BatteryReading::ChargingState::unknown),
      .fromVendorProtocol = q.value(5).toBool(),
  };
}

}  // namespace batterySample

namespace profile {

QByteArray settingsData(const DeviceProfile& profile) {
  return encodeJson(profile.settings);
}

// Five values; an update appends the id, and an insert puts id and created_at in front for seven.
void bindUpdatable(QSqlQuery& query, const DeviceProfile& p) {
  const QByteArray settings = settingsData(p);
  query.addBindValue(p.name);
  query.addBindValue(p.symbolName);
  query.addBindValue(settings);
  query.addBindValue(p.applyOnConnect);
  query.addBindValue(date(p.updatedAt));
}

// A blob that is not 16 bytes long gives a null id rather than an error.
DeviceProfile read(const QSqlQuery& q) {
  return DeviceProfile{
      .id = QUuid::fromRfc4122(q.value(0).toByteArray()),
      .name = q.value(2).toString(),
      .symbolName = q.value(3).toString(),
      .settings = decodeJson<std::map<DeviceID, DeviceSettingsSnapshot>>(q.value(4).toByteArray()),
      .applyOnConnect = q.value(5).toBool(),
      .createdAt = readDate(q.value(1)),
      .updatedAt = readDate(q.value(6)),
  };
}

}  // namespace profile

}  // namespace zor::entity
