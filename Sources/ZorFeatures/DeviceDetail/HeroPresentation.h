#pragma once

// What the device hero shows, as plain values worked out from the device.
//
//   heroEyebrow(device)     "Logitech · Mouse"
//   heroPills(device)       connection, driver status or "No driver", generic, experimental
//   heroActions(device)     the buttons for the session's status
//   renameText(draft)       the popover's text as it is saved

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "ZorCore/Model/TransportKind.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

class ManagedDevice;

// The elements in their order with every repeat of an earlier one removed.
template <typename T>
std::vector<T> uniqued(const std::vector<T>& elements) {
  std::vector<T> result;
  for (const T& e : elements) {
    if (std::find(result.begin(), result.end(), e) == result.end()) result.push_back(e);
  }
  return result;
}

// The vendor and the class name, without an absent vendor or a repeat, joined by " · ".
QString heroEyebrow(const ManagedDevice& device);

struct HeroPill {
  QString text;
  DynamicColor color;
  std::optional<QString> symbol;
  QString toolTip;
  bool operator==(const HeroPill&) const = default;
};
std::vector<HeroPill> heroPills(const ManagedDevice& device);

// The symbol of the connection pill for a transport.
QString transportSymbol(TransportKind transport);

enum class HeroActions { none, openSystemSettings, connect, spinner, refreshAndDisconnect };
// Only a controllable, connected device gets actions.
HeroActions heroActions(const ManagedDevice& device);

// The popover's name with spaces and tabs trimmed from both ends; the manager trims the rest.
QString renameText(const QString& draft);

}  // namespace zor
