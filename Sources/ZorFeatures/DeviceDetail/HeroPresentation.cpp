/*
 * Works out the hero's texts, pills and set of buttons from the device's state at the moment of
 * the call. Nothing is kept between calls, so the caller has to ask again after the device
 * changes.
 */
#include "ZorFeatures/DeviceDetail/HeroPresentation.h"

#include <QCoreApplication>

#include "ZorCore/Discovery/VendorDirectory.h"
#include "ZorCore/Manager/ManagedDevice.h"

namespace zor {

QString heroEyebrow(const ManagedDevice& device) {
  std::vector<QString> parts;
  if (auto vendor = vendorDisplayName(device.snapshot())) parts.push_back(*vendor);
  parts.push_back(displayName(device.deviceClass()));
  QStringList joined;
  // A vendor named like the class is shown once: "Mouse" and "Mouse" give "Mouse".
  for (const QString& p : uniqued(parts)) joined << p;
  return joined.join(QStringLiteral(" \u00B7 "));
}

QString transportSymbol(TransportKind transport) {
  switch (transport) {
    case TransportKind::usb:
      return QStringLiteral("cable.connector");
    case TransportKind::bluetoothClassic:
    case TransportKind::bluetoothLE:
      return QStringLiteral("dot.radiowaves.left.and.right");
    case TransportKind::wirelessReceiver:
      return QStringLiteral("antenna.radiowaves.left.and.right");
    // Shares the return below with values outside the enumeration.
    case TransportKind::unknown:
      break;
  }
  return QStringLiteral("questionmark.circle");
}

std::vector<HeroPill> heroPills(const ManagedDevice& device) {
  const auto zt = [](const char* text) { return QCoreApplication::translate("Zorvane", text); };
  std::vector<HeroPill> pills;
  if (device.isConnected()) {
    const TransportKind transport = device.displayTransport();
    pills.push_back({displayName(transport), Zor::success, transportSymbol(transport), {}});
  } else {
    pills.push_back({zt("Not connected"), Zor::secondary, std::nullopt, {}});
  }
  // "No driver" shows whether or not the device is connected. The driver's status shows only while
  // connected, as "Not connected" already tells the rest.
  if (!device.hasDriver()) {
    pills.push_back({zt("No driver"), Zor::secondary, QStringLiteral("puzzlepiece"), {}});
  } else if (device.isConnected()) {
    // Only a controllable device gets the colour of its status; the others stay in the secondary
    // colour.
    pills.push_back({device.statusText(),
                     device.isControllable() ? Zor::color(device.status()) : Zor::secondary,
                     std::nullopt,
                     {}});
  }
  if (device.driver() && device.driver()->isGeneric) {
    pills.push_back(
        {zt("Generic driver"), Zor::secondary, QStringLiteral("square.stack.3d.up"),
         zt("A family driver: features come from what this device reports, not from a model table.")});
  }
  if (device.driver() && device.driver()->maturity == DriverMaturity::experimental) {
    pills.push_back({displayName(DriverMaturity::experimental), Zor::warning, QStringLiteral("flask"),
                     zt("This driver has not been validated on real hardware for every feature.")});
  }
  return pills;
}

namespace {
// Visitor over the status alternatives. A plain overload wins over the template on an equal match,
// so the three named ones keep their own answer and any other alternative, even one added later,
// falls to connect.
struct ActionsFor {
  HeroActions operator()(const DriverStatus::WaitingForPermission&) const {
    return HeroActions::openSystemSettings;
  }
  HeroActions operator()(const DriverStatus::Connecting&) const { return HeroActions::spinner; }
  HeroActions operator()(const DriverStatus::Ready&) const { return HeroActions::refreshAndDisconnect; }
  // failed, noDriver, idle
  template <typename Other>
  HeroActions operator()(const Other&) const {
    return HeroActions::connect;
  }
};
}  // namespace

HeroActions heroActions(const ManagedDevice& device) {
  if (!device.isControllable() || !device.isConnected()) return HeroActions::none;
  return std::visit(ActionsFor{}, device.status().value());
}

QString renameText(const QString& draft) {
  // Only these two characters are trimmed; a line break stays. For a tab, a space, "A" and a
  // space, start stops at 2 and end at 3, which leaves "A". A draft of blanks only ends with start
  // equal to end and gives an empty string.
  const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  qsizetype start = 0;
  qsizetype end = draft.size();
  while (start < end && blank(draft[start])) ++start;
  while (end > start && blank(draft[end - 1])) --end;
  return draft.mid(start, end - start);
}

}  // namespace zor
