#pragma once

// The system Bluetooth report, made from BlueZ's objects: one controller per adapter, and under it
// the devices it has paired or is connected to, with what BlueZ knows of each (alias, address,
// services, the vendor and product of its modalias, its kind, and its battery level).
//
//   SystemBluetoothInventory inventory(20s,
//   bluez::BlueZInventoryReport(QDBusConnection::systemBus()).runner());
//
// Without BlueZ on the bus the report lists no controller.

#include <QByteArray>
#include <QDBusConnection>

#include "ZorConnectivity/Bluetooth/BlueZ/BlueZBus.h"
#include "ZorConnectivity/Bluetooth/SystemBluetoothInventory.h"
#include "ZorCore/Support/ZorError.h"

namespace zor::bluez {

class BlueZInventoryReport {
 public:
  explicit BlueZInventoryReport(QDBusConnection bus) : bus_(std::move(bus)) {}

  // Asks BlueZ for its objects and renders them; throws BusError when BlueZ answers with an error,
  // also when BlueZ is gone after the runner's first answer (without BlueZ from the start, the
  // report is empty).
  SystemBluetoothInventory::Runner runner() const;

  static QByteArray render(const ManagedObjects& objects);

 private:
  QDBusConnection bus_;
};

// An error answer of the bus.
class BusError final : public ZorError {
 public:
  BusError(QString name, QString text) : name_(std::move(name)), text_(std::move(text)) {}
  QString message() const override { return name_ + QStringLiteral(": ") + text_; }

 private:
  QString name_;
  QString text_;
};

}  // namespace zor::bluez
