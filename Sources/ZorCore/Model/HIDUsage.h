/*
 * Describes a HID usage as a page and a number within it, with helpers to recognise, print,
 * compare, hash and store the pair.
 */
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

#include "ZorCore/Support/CodingFwd.h"

namespace zor {

// One HID usage of an interface.
struct HIDUsage {
  std::uint16_t page = 0;
  std::uint16_t usage = 0;

  static constexpr HIDUsage genericDesktopMouse() { return {0x0001, 0x0002}; }
  static constexpr HIDUsage genericDesktopKeyboard() { return {0x0001, 0x0006}; }

  // Vendor pages run from 0xFF00 to 0xFFFF, the top of the 16-bit type, so no upper check is
  // needed.
  constexpr bool isVendorDefined() const { return page >= 0xFF00; }
  // "0xFF43/0x0202"
  QString description() const { return QString::asprintf("0x%04X/0x%04X", page, usage); }

  bool operator==(const HIDUsage&) const = default;
};

inline size_t qHash(const HIDUsage& u, size_t seed = 0) {
  return qHashMulti(seed, u.page, u.usage);
}

template <>
struct JsonCoding<HIDUsage> {
  static QJsonValue encode(const HIDUsage& u);
  static HIDUsage decode(const QJsonValue& json);
};

}  // namespace zor
