#pragma once

// Report descriptors of the kinds of interface the tests put behind fake and emulated devices.

#include "Support/Hex.h"

namespace zor::test::descriptors {

// A three-button boot mouse: one unnumbered 3-byte input report.
inline Bytes mouse() {
  return hx(
      "05 01 09 02 A1 01 09 01 A1 00"
      " 05 09 19 01 29 03 15 00 25 01 95 03 75 01 81 02 95 01 75 05 81 01"
      " 05 01 09 30 09 31 15 81 25 7F 75 08 95 02 81 06"
      " C0 C0");
}

// A receiver's HID++ interface: short (0x10, 7 bytes) and long (0x11, 20 bytes) reports in two
// vendor-defined collections.
inline Bytes hidppReceiver() {
  return hx(
      "06 00 FF 09 01 A1 01 85 10 75 08 95 06 15 00 26 FF 00 09 01 81 00 09 01 91 00 C0"
      " 06 00 FF 09 02 A1 01 85 11 75 08 95 13 15 00 26 FF 00 09 02 81 00 09 02 91 00 C0");
}

// A Bluetooth LE mouse with its HID++ collection: the mouse as report 2, HID++ long reports on page
// 0xFF43 usage 0x0202 as report 0x11.
inline Bytes bleMouseWithHIDPP() {
  return hx(
      "05 01 09 02 A1 01 85 02 09 01 A1 00 05 09 19 01 29 05 15 00 25 01 95 05 75 01 81 02"
      " 95 01 75 03 81 01 05 01 09 30 09 31 16 01 F8 26 FF 07 75 0C 95 02 81 06 C0 C0"
      " 06 43 FF 0A 02 02 A1 01 85 11 75 08 95 13 15 00 26 FF 00 09 02 81 00 09 02 91 00 C0");
}

// A keyboard (report 1: modifiers, reserved byte, six keys; LED output) and consumer keys (report 2).
inline Bytes keyboardWithReportIDs() {
  return hx(
      "05 01 09 06 A1 01 85 01"
      " 05 07 19 E0 29 E7 15 00 25 01 75 01 95 08 81 02"
      " 95 01 75 08 81 01"
      " 95 05 75 01 05 08 19 01 29 05 91 02"
      " 95 01 75 03 91 01"
      " 95 06 75 08 15 00 25 65 05 07 19 00 29 65 81 00"
      " C0"
      " 05 0C 09 01 A1 01 85 02 15 00 26 FF 03 19 00 2A FF 03 75 10 95 01 81 00 C0");
}

}  // namespace zor::test::descriptors
