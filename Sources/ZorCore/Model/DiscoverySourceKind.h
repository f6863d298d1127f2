/*
 * Names the ways a device can be discovered and pairs each with a text name and a display text.
 */
#pragma once

#include "ZorCore/Support/EnumTable.h"

namespace zor {

// Which discovery source saw a device.
enum class DiscoverySourceKind { hid, systemBluetooth, logitechReceiver };

template <>
struct EnumTable<DiscoverySourceKind> {
  static constexpr const char* typeName = "DiscoverySourceKind";
  // The display texts are only marked for translation here; the lookup has to happen when they are
  // shown.
  static constexpr EnumCase<DiscoverySourceKind> cases[] = {
      {DiscoverySourceKind::hid, "hid", QT_TRANSLATE_NOOP("Zorvane", "IOKit HID")},
      {DiscoverySourceKind::systemBluetooth, "systemBluetooth",
       QT_TRANSLATE_NOOP("Zorvane", "macOS Bluetooth inventory")},
      {DiscoverySourceKind::logitechReceiver, "logitechReceiver",
       QT_TRANSLATE_NOOP("Zorvane", "Logitech receiver pairing list")},
  };
};

}  // namespace zor
