/*
 * Defines the ways a device can connect and ties each one to a text name, a display label and an
 * icon name.
 */
#pragma once

#include "ZorCore/Support/EnumTable.h"

namespace zor {

// How a device reaches the computer.
enum class TransportKind { usb, bluetoothClassic, bluetoothLE, wirelessReceiver, unknown };

template <>
struct EnumTable<TransportKind> {
  static constexpr const char* typeName = "TransportKind";
  // QT_TRANSLATE_NOOP only marks a label for extraction and leaves the source text here, so
  // showing it in the user's language takes a lookup in the "Zorvane" context.
  static constexpr EnumCase<TransportKind> cases[] = {
      {TransportKind::usb, "usb", QT_TRANSLATE_NOOP("Zorvane", "USB"), "cable.connector"},
      {TransportKind::bluetoothClassic, "bluetoothClassic", QT_TRANSLATE_NOOP("Zorvane", "Bluetooth"),
       "dot.radiowaves.left.and.right"},
      {TransportKind::bluetoothLE, "bluetoothLE", QT_TRANSLATE_NOOP("Zorvane", "Bluetooth LE"),
       "dot.radiowaves.left.and.right"},
      {TransportKind::wirelessReceiver, "wirelessReceiver", QT_TRANSLATE_NOOP("Zorvane", "2.4 GHz receiver"),
       "antenna.radiowaves.left.and.right"},
      {TransportKind::unknown, "unknown", QT_TRANSLATE_NOOP("Zorvane", "Unknown"), "questionmark.circle"},
  };
};

}  // namespace zor
