#pragma once

// The Bluetooth platform on BlueZ, over D-Bus: devices are BlueZ's org.bluez.Device1 objects, a
// device's known services are its UUIDs, and an RFCOMM channel is one that BlueZ connects for a
// profile of ours (ProfileManager1.RegisterProfile for the service, Device1.ConnectProfile) and
// hands over as a socket through Profile1.NewConnection.
//
//   auto platform = std::make_shared<bluez::BlueZPlatform>(QDBusConnection::systemBus());
//
// Only the current owner of the name org.bluez may hand a socket over, and only for the device of an
// open request under way; any other NewConnection is refused and its descriptor closed. Bluetooth is
// authorised while BlueZ answers and has a powered adapter; without BlueZ it is denied.
//
// A main-thread object.

#include <QDBusConnection>
#include <memory>

#include "ZorConnectivity/Bluetooth/BluetoothPlatform.h"

namespace zor::bluez {

class BlueZPlatform final : public BluetoothPlatform {
 public:
  // Objects of ours on the bus live under this path.
  static constexpr const char* profilePathPrefix = "/app/zorvane/bluez/profile_";
  // The payload of one write: RFCOMM's default frame size, which every peer accepts.
  static constexpr std::uint16_t channelMTU = 127;
  // Writes the socket cannot take at once wait in order, up to this many bytes.
  static constexpr std::size_t maxPendingWrite = 64 * 1024;

  explicit BlueZPlatform(QDBusConnection bus);
  ~BlueZPlatform() override;
  BlueZPlatform(const BlueZPlatform&) = delete;
  BlueZPlatform& operator=(const BlueZPlatform&) = delete;

  Task<void> refresh(std::stop_token token) override;
  std::shared_ptr<BluetoothDevice> deviceWithAddress(const QString& address) override;
  Task<BluetoothAuthorization> authorization(std::stop_token token) override;
  std::unique_ptr<BluetoothAuthorizationWatch> watchAuthorization(std::function<void()> changed) override;

  class Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace zor::bluez
