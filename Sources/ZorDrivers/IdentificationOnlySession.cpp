/*
 * Answers questions about a device purely from the record and note given at construction.
 * connect() hands out the session itself as the device information handle, and
 * readDeviceInformation() builds its list from the stored record. No method performs I/O, and the
 * event channel is the one thing whose state changes, when disconnect() finishes it.
 */
#include "ZorDrivers/IdentificationOnlySession.h"

#include <QCoreApplication>
#include <QStringList>

namespace zor {

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// "0xFF00/0x0001 · in 64 B / out 64 B / feature 0 B"
QString describe(const HIDInterfaceDescriptor& interface) {
  QStringList usages;
  for (const auto& usage : interface.usages) usages << usage.description();
  // The arg() calls bind to the literal before the join, so a percent sign in a usage description
  // is never taken for a placeholder.
  return usages.join(QStringLiteral(", ")) + QStringLiteral(" \u00B7 in %1 B / out %2 B / feature %3 B")
                                                 .arg(interface.maxInputReportSize)
                                                 .arg(interface.maxOutputReportSize)
                                                 .arg(interface.maxFeatureReportSize);
}

}  // namespace

IdentificationOnlySession::IdentificationOnlySession(DiscoveredDevice device, QString note)
    : events_(AsyncChannel<DriverEvent>::create(Buffering::unbounded())),
      device_(std::move(device)),
      note_(std::move(note)) {}

Task<CapabilityHandles> IdentificationOnlySession::connect(std::stop_token) {
  CapabilityHandles handles;
  // Needs a shared_ptr that already owns the session; without one, shared_from_this() throws
  // std::bad_weak_ptr.
  handles.deviceInformation = shared_from_this();
  co_return handles;
}

Task<void> IdentificationOnlySession::disconnect(std::stop_token) {
  events_->finish();
  co_return;
}

Task<void> IdentificationOnlySession::refresh(std::stop_token) {
  co_return;
}

// The order of the pushes is the order of the items. Details the record lacks are left out rather
// than shown empty, while connection and status are present every time.
Task<DeviceInformation> IdentificationOnlySession::readDeviceInformation(std::stop_token) {
  DeviceInformation info;
  if (device_.deviceClass != DeviceClass::other) info.deviceKind = displayName(device_.deviceClass);
  if (const auto ids = device_.hardwareIDString()) info.items.push_back({QStringLiteral("VID:PID"), *ids});
  if (device_.versionNumber) {
    info.items.push_back({tr("Hardware revision (bcdDevice)"),
                          QString::asprintf("0x%04X", static_cast<unsigned>(*device_.versionNumber))});
  }
  info.items.push_back({tr("Connection"), displayName(device_.transport)});
  for (const auto& interface : device_.hidInterfaces) {
    // Each vendor-defined interface adds its own item, so several items can carry the same label.
    if (interface.isVendorDefined()) info.items.push_back({tr("Vendor HID interface"), describe(interface)});
  }
  info.items.push_back({tr("Status"), note_});
  co_return info;
}

}  // namespace zor
