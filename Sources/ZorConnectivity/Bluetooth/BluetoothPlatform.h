#pragma once

// The system's Bluetooth facility as the RFCOMM byte stream and the Bluetooth permission use it:
// remote devices found by address, their service records, the RFCOMM channels opened to them, and
// the state of the permission to use Bluetooth at all. One platform object serves the whole
// process; the Linux one is bluez::BlueZPlatform (BlueZ over D-Bus), tests use
// test::FakeBluetoothPlatform.
//
// Everything is used on the main thread, and every callback arrives there, from the event loop,
// never inside the call that started it. Status codes are 0 for success and a
// negative errno otherwise.

#include <QString>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

#include "ZorCore/Support/Task.h"

namespace zor {

// What an open or opening RFCOMM channel reports to whoever it is attached to.
class BluetoothRFCOMMChannelDelegate {
 public:
  virtual ~BluetoothRFCOMMChannelDelegate() = default;

  // The open request finished: 0 when the channel is open.
  virtual void rfcommChannelOpenComplete(std::int32_t status) = 0;
  // Bytes arrived, as one piece. A platform may report an empty piece (no data, length 0).
  virtual void rfcommChannelData(const std::uint8_t* data, std::int64_t length) = 0;
  // The channel closed from the far side (or the link was lost). Nothing is reported afterwards.
  virtual void rfcommChannelClosed() = 0;
};

class BluetoothRFCOMMChannel {
 public:
  virtual ~BluetoothRFCOMMChannel() = default;

  virtual bool isOpen() const = 0;
  // The largest payload of one write.
  virtual std::uint16_t mtu() const = 0;
  // Sends every byte, in order after what was written before; 0 once the platform has taken them.
  virtual std::int32_t writeSync(const std::uint8_t* data, std::uint16_t length) = 0;
  // None detaches: no callback arrives any more.
  virtual void setDelegate(std::weak_ptr<BluetoothRFCOMMChannelDelegate> delegate) = 0;
  virtual void closeChannel() = 0;
};

// What the system knows of one service of a device.
class BluetoothServiceRecord {
 public:
  virtual ~BluetoothServiceRecord() = default;

  // The record's RFCOMM channel number into `channelID`; 0, or the status why it has none.
  virtual std::int32_t rfcommChannelID(std::uint8_t& channelID) const = 0;
};

class BluetoothDevice {
 public:
  virtual ~BluetoothDevice() = default;

  // Whether a link to the device exists now.
  virtual bool isConnected() const = 0;
  // The record the system already knows for the service, or none.
  virtual std::shared_ptr<BluetoothServiceRecord> serviceRecord(const QUuid& service) const = 0;
  // Starts a service query; 0 when started, and `complete` later receives the query's status, after
  // which serviceRecord() knows what the device offers.
  virtual std::int32_t performSDPQuery(const QUuid& service,
                                       std::function<void(std::int32_t status)> complete) = 0;
  // Asks for the channel of `service` numbered `channelID`. 0 when the request is accepted: `channel`
  // is then set, and `delegate` later receives rfcommChannelOpenComplete and, once open, the data
  // and closed callbacks.
  virtual std::int32_t openRFCOMMChannelAsync(std::uint8_t channelID, const QUuid& service,
                                              std::weak_ptr<BluetoothRFCOMMChannelDelegate> delegate,
                                              std::shared_ptr<BluetoothRFCOMMChannel>& channel) = 0;
};

// Whether the process may use Bluetooth, with the meaning CoreBluetooth gives these values.
enum class BluetoothAuthorization : int { notDetermined = 0, restricted = 1, denied = 2, allowedAlways = 3 };

// Keeps reporting changes of the authorization while it lives.
class BluetoothAuthorizationWatch {
 public:
  virtual ~BluetoothAuthorizationWatch() = default;
};

class BluetoothPlatform {
 public:
  // The status of an open request the system refused for want of permission.
  static constexpr std::int32_t notPermittedStatus = -1;  // -EPERM

  virtual ~BluetoothPlatform() = default;

  // Brings what the platform knows of devices up to date before a lookup; never fails (a system that
  // cannot be asked leaves it as it was). Main thread.
  virtual Task<void> refresh(std::stop_token token) = 0;
  // The device the system knows by this address (any letter case), or none.
  virtual std::shared_ptr<BluetoothDevice> deviceWithAddress(const QString& address) = 0;
  // The current authorization, read from the system each time. Never fails: a system that does not
  // answer in time reads as notDetermined.
  virtual Task<BluetoothAuthorization> authorization(std::stop_token token) = 0;
  // Starts watching: `changed` runs on the main thread whenever the authorization may have changed.
  // Creating the watch is what asks the user, where the system asks at all.
  virtual std::unique_ptr<BluetoothAuthorizationWatch> watchAuthorization(std::function<void()> changed) = 0;
};

}  // namespace zor
