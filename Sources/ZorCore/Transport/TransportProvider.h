#pragma once

#include <QString>
#include <QUuid>
#include <memory>
#include <stop_token>

#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Transport/ByteStreamChannel.h"
#include "ZorCore/Transport/ConnectionRequirement.h"
#include "ZorCore/Transport/HIDReportChannel.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {

// Opens channels and reports permissions; drivers never reach the platform any other way.
// Every failure is a TransportError; nothing is retried here.
class TransportProvider {
 public:
  virtual ~TransportProvider() = default;

  // The first interface of the record the selector selects. interfaceNotFound(selector) when there
  // is none, notPermitted(inputMonitoring), deviceNotFound when it is gone, openFailed(code) otherwise.
  virtual Task<std::shared_ptr<HIDReportChannel>> openHIDChannel(DiscoveredDevice device,
                                                                 HIDInterfaceSelector interface,
                                                                 std::stop_token token) = 0;
  // notPermitted(bluetooth), deviceNotFound, serviceNotFound(uuid), openFailed(code) or channelBusy.
  virtual Task<std::shared_ptr<ByteStreamChannel>> openRFCOMMChannel(QString bluetoothAddress,
                                                                     QUuid serviceUUID,
                                                                     std::stop_token token) = 0;
  // The current state without asking the user; notApplicable for deviceConnected.
  virtual Task<PermissionStatus> status(ConnectionRequirement requirement, std::stop_token token) = 0;
  // Asks the user where the system allows it, waits for the decision, returns the state afterwards.
  virtual Task<PermissionStatus> requestAccess(ConnectionRequirement requirement, std::stop_token token) = 0;
};

}  // namespace zor
