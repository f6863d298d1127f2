#pragma once

// The session of a device the system recognises without speaking its configuration protocol. It
// opens no channel and sends nothing: its device information is what discovery already knows (ids,
// revision, connection, the vendor-defined HID interfaces) plus a note on what cannot be done.
//
// Usable from construction: connect() may be called any number of times, never fails and always
// offers the same single handle; after disconnect() the event stream has ended and the device
// information still answers.

#include <QString>
#include <memory>
#include <stop_token>

#include "ZorCore/Capabilities/CapabilityContracts.h"
#include "ZorCore/Drivers/DriverSession.h"
#include "ZorCore/Model/DiscoveredDevice.h"

namespace zor {

class IdentificationOnlySession final : public DriverSession,
                                        public DeviceInformationCapability,
                                        public std::enable_shared_from_this<IdentificationOnlySession> {
 public:
  // The note is shown as the "Status" item.
  IdentificationOnlySession(DiscoveredDevice device, QString note);

  // DriverSession
  Task<CapabilityHandles> connect(std::stop_token stop) override;
  Task<void> disconnect(std::stop_token stop) override;
  Task<void> refresh(std::stop_token stop) override;
  // Yields nothing; ends at disconnect().
  std::shared_ptr<AsyncChannel<DriverEvent>> events() const override { return events_; }

  Task<DeviceInformation> readDeviceInformation(std::stop_token stop) override;

  const DiscoveredDevice& device() const { return device_; }
  const QString& note() const { return note_; }

 private:
  std::shared_ptr<AsyncChannel<DriverEvent>> events_;
  DiscoveredDevice device_;
  QString note_;
};

}  // namespace zor
