#pragma once

// The discovery source of kind systemBluetooth: the Bluetooth devices the system knows, and which of
// them are connected, from the system's Bluetooth report, delivered as one whole list per report.
//
//   SystemBluetoothInventory inventory(std::chrono::seconds(20), bluez::BlueZInventoryReport(bus).runner());
//   auto lists = inventory.start();
//   while (auto list = co_await lists->next(token)) { ... }
//
// It polls at once when started and then `interval` after each poll has ended. A poll runs the
// runner for the report's bytes and parses them; a runner that fails or bytes that are no JSON are
// logged and yield nothing, while JSON of another form yields an empty list. The stream keeps only
// the newest list.
//
// The report is a JSON object whose "SPBluetoothDataType" array holds one object per controller,
// each with the arrays "device_connected" and "device_not_connected" of objects that map device
// names to their properties ("device_address", "device_services", "device_vendorID",
// "device_productID", "device_minorType", "device_firmwareVersion", "device_batteryLevelMain",
// "device_batteryLevelLeft", "device_batteryLevelRight", "device_batteryLevelCase", all texts).
//
// The source lives on the thread that starts it (the main thread); the polls run there too.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "ZorCore/Discovery/DiscoverySource.h"
#include "ZorCore/Model/BatteryParts.h"
#include "ZorCore/Support/Clock.h"

namespace zor {

class SystemBluetoothInventory final : public DiscoverySource {
 public:
  // Produces the report's bytes; may throw, and a stop of its token may end it with CancellationError.
  using Runner = std::function<Task<QByteArray>(std::stop_token)>;

  SystemBluetoothInventory(Duration interval, Runner runner, Clock& clock = SystemClock::shared());
  // Stops polling and finishes the stream.
  ~SystemBluetoothInventory() override;
  SystemBluetoothInventory(const SystemBluetoothInventory&) = delete;
  SystemBluetoothInventory& operator=(const SystemBluetoothInventory&) = delete;

  DiscoverySourceKind kind() const override { return DiscoverySourceKind::systemBluetooth; }
  // Starts a run; a start during a run ends that run's polling and stream first.
  std::shared_ptr<AsyncChannel<DeviceList>> start() override;
  // One poll; returns when its list has been delivered or its failure logged.
  Task<void> rescan(std::stop_token token) override;
  // Ends polling and the stream at once; a poll under way delivers nothing.
  Task<void> stop(std::stop_token token) override;

  // The records of a report, sorted by identity (stable), every one stamped `now`. Throws
  // DecodingError::invalidJson when the bytes are not JSON; JSON of another form gives no records.
  static DeviceList parse(const QByteArray& bytes, const QDateTime& now);
  // None without a non-empty "device_address" text.
  static std::optional<DiscoveredDevice> makeDevice(const QString& name, const QJsonObject& properties,
                                                    bool connected, const QDateTime& now);
  // A text such as "80 %": every "%" removed, blanks and tabs trimmed, then a decimal integer.
  static std::optional<std::int64_t> percent(const QJsonValue& value);
  // A text such as "0x054C" (the prefix in any case, or none): at most 0xFFFF.
  static std::optional<std::uint16_t> hex16(const QJsonValue& value);
  // None when none of the three levels reads.
  static std::optional<BatteryParts> batteryParts(const QJsonObject& properties);
  // "BLE" among the names: bluetoothLE; fewer than two pieces: unknown; otherwise bluetoothClassic.
  static TransportKind transport(const std::optional<QString>& services);
  static DeviceClass deviceClass(const std::optional<QString>& minorType);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace zor
