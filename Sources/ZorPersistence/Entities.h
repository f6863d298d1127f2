#pragma once

// The three stored entity types as table rows: what each record writes, and how a row reads back.
// Reading back tolerates values no record would write (unknown case names, IDs out of range), so
// a row edited or written by another version never fails a read; only a profile's settings can.

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "ZorCore/Persistence/BatterySample.h"
#include "ZorCore/Persistence/DeviceProfile.h"
#include "ZorCore/Persistence/KnownDevice.h"

namespace zor::entity {

inline constexpr int schemaVersion = 1;
// Statements that create the schema of version 1 on an empty file.
QStringList schemaStatements();

// Dates are whole milliseconds since 1970-01-01 UTC; an invalid date is stored as no value.
QVariant date(const QDateTime& value);
QVariant date(const std::optional<QDateTime>& value);
QVariant uuid(const QUuid& value);

namespace knownDevice {
// Columns in read order; the id and first_seen come first so that updates can skip them.
inline constexpr const char* columns =
    "id, first_seen, name, alias, vendor_id, product_id, transport, device_class, driver_identifier, "
    "bluetooth_address, last_seen, last_connected, auto_connect";
// Binds every attribute after id and first_seen, in column order.
void bindUpdatable(QSqlQuery& query, const KnownDevice& device);
KnownDevice read(const QSqlQuery& query);
}  // namespace knownDevice

namespace batterySample {
inline constexpr const char* columns = "device_id, timestamp, percent, level, charging, from_vendor_protocol";
void bind(QSqlQuery& query, const BatterySample& sample);
BatterySample read(const QSqlQuery& query);
}  // namespace batterySample

namespace profile {
inline constexpr const char* columns =
    "id, created_at, name, symbol_name, settings_data, apply_on_connect, updated_at";
QByteArray settingsData(const DeviceProfile& profile);
// Binds name, symbol_name, settings_data, apply_on_connect, updated_at; throws when the settings
// do not encode, before anything is bound.
void bindUpdatable(QSqlQuery& query, const DeviceProfile& profile);
// Throws DecodingError when the stored settings do not decode.
DeviceProfile read(const QSqlQuery& query);
}  // namespace profile

}  // namespace zor::entity
