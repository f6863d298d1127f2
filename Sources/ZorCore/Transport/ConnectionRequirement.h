#pragma once

#include "ZorCore/Support/EnumTable.h"

namespace zor {

// Something that must hold before a driver can open its channel.
enum class ConnectionRequirement { inputMonitoring, bluetooth, deviceConnected };

template <>
struct EnumTable<ConnectionRequirement> {
  static constexpr const char* typeName = "ConnectionRequirement";
  static constexpr EnumCase<ConnectionRequirement> cases[] = {
      {ConnectionRequirement::inputMonitoring, "inputMonitoring",
       QT_TRANSLATE_NOOP("Zorvane", "Input Monitoring")},
      {ConnectionRequirement::bluetooth, "bluetooth", QT_TRANSLATE_NOOP("Zorvane", "Bluetooth")},
      {ConnectionRequirement::deviceConnected, "deviceConnected",
       QT_TRANSLATE_NOOP("Zorvane", "Device connected to this Mac")},
  };
};

// The state of one requirement.
enum class PermissionStatus {
  granted,
  denied,
  notDetermined,
  notApplicable,  // not a permission of the system, as for deviceConnected
};

template <>
struct EnumTable<PermissionStatus> {
  static constexpr const char* typeName = "PermissionStatus";
  static constexpr EnumCase<PermissionStatus> cases[] = {
      {PermissionStatus::granted, "granted"},
      {PermissionStatus::denied, "denied"},
      {PermissionStatus::notDetermined, "notDetermined"},
      {PermissionStatus::notApplicable, "notApplicable"},
  };
};

}  // namespace zor
