/*
 * Turns device, driver and audio output state into plain values that widgets draw: texts, colours,
 * symbols, ordered ids and column widths. The page builder lists which devices get a card or a
 * row, and the card builder then works out one device at a time, first settling whether it stands
 * for the headphone jack, since its subtitle, activity, battery and status depend on that. Nothing
 * is kept between calls, so a change in a device or in the language shows only once the values are
 * made again.
 */
#include "ZorFeatures/Overview/HomePresentation.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "ZorCore/Discovery/VendorDirectory.h"
#include "ZorFeatures/Design/Symbols.h"

namespace zor {
namespace {

using namespace zor::literals;

// Looks the text up on each call under one shared context. Qt returns the source text itself when
// no translation is found, so the result is never empty for a non-empty text.
QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

QString connectionPart(const ManagedDevice& device) {
  return device.isConnected() ? displayName(device.displayTransport()) : translated("Not connected");
}

// The first match wins: earbud parts of a connected device, then a reading that yields a percent,
// then a note. The level branch does not ask for a connection, so a disconnected device that still
// has a reading keeps its bar.
CardBattery cardBattery(const ManagedDevice& device, bool onJack, int threshold) {
  CardBattery row;
  const auto& parts = device.snapshot().osBatteryParts;
  if (parts && device.isConnected()) {
    row.kind = CardBattery::Kind::parts;
    row.parts = parts;
    return row;
  }
  const auto& reading = device.battery();
  // A missing reading and one without a comparable percent both end in the note below. The level
  // drives only the bar, while the text comes from the reading itself.
  if (const auto level = reading ? reading->comparablePercent() : std::nullopt) {
    row.kind = CardBattery::Kind::level;
    row.level = *level;
    row.text = reading->displayValue();
    row.color = Zor::batteryColor(reading, threshold);
    row.charging = reading->charging == BatteryReading::ChargingState::charging;
    row.accessibleName = translated("Battery %1").arg(row.text);
    return row;
  }
  row.kind = CardBattery::Kind::note;
  row.text = onJack ? translated("Battery is read over Bluetooth") : translated("No battery reading");
  row.color = Zor::tertiary;
  return row;
}

// The order of the tests is the priority. Driver states come before the jack, so a failed driver
// is reported even for headphones on the jack, and the jack comes before controllability, so such
// a pair reads as needing Bluetooth instead of as ready.
CardStatus cardStatus(const ManagedDevice& device, bool onJack) {
  const DriverStatus& status = device.status();
  if (const auto* waiting = status.as<DriverStatus::WaitingForPermission>()) {
    // Being connected to this computer is no permission the user can give: the card says what is
    // missing instead of asking for a permission.
    if (waiting->requirement == ConnectionRequirement::deviceConnected) {
      return {CardStatus::Indicator::none, {}, translated("Not connected"), Zor::secondary};
    }
    return {CardStatus::Indicator::symbol, "lock.fill"_sym, translated("Needs permission"), Zor::warning};
  }
  if (status.as<DriverStatus::Failed>()) {
    return {CardStatus::Indicator::symbol, "exclamationmark.triangle.fill"_sym,
            translated("Could not talk to the device"), Zor::danger};
  }
  if (status.as<DriverStatus::Connecting>()) {
    return {CardStatus::Indicator::spinner, {}, translated("Connecting…"), Zor::secondary};
  }
  if (onJack) return {CardStatus::Indicator::none, {}, translated("Controls need Bluetooth"), Zor::secondary};
  if (device.isControllable()) {
    return {CardStatus::Indicator::none,
            {},
            status.isReady() ? translated("Ready") : device.statusText(),
            Zor::secondary};
  }
  return {CardStatus::Indicator::none, {}, translated("Connected · no controls yet"), Zor::secondary};
}

}  // namespace

// ---- Page ---------------------------------------------------------------------------------------

HomePresentation HomePresentation::make(const Inputs& inputs) {
  HomePresentation page;
  page.deviceCount = int(inputs.homeDevices.size());
  page.connectedCount = int(std::count_if(inputs.homeDevices.begin(), inputs.homeDevices.end(),
                                          [](const auto& d) { return d->isConnected(); }));
  // Each arg call fills the lowest numbered marker left, so the connected count must come first: 2
  // of 5 devices gives "2 of 5 connected". A translation may place the markers in another order.
  page.subtitle = translated("%1 of %2 connected").arg(page.connectedCount).arg(page.deviceCount);
  page.showsPersistenceWarning = inputs.isPersistenceVolatile;

  // A jack output alone is enough for the grid, even with no home devices, because its own card or
  // a named device's card has to appear there.
  if (inputs.homeDevices.empty() && !inputs.jackOutput) {
    page.content = Content::placeholder;
    page.placeholderTitle =
        inputs.hasDiscoveryResult ? translated("No devices yet") : translated("Looking for devices…");
  } else {
    page.content = Content::grid;
    for (const auto& device : inputs.homeDevices) page.cards.push_back(device->id());
    // Headphones on the jack that nobody has named get a card of their own; named ones show on
    // their device's card.
    if (inputs.jackOutput && !inputs.analogHeadphonesDevice) page.jackCard = inputs.jackOutput;
  }

  // Filled for both kinds of content, so other devices are listed under the placeholder too.
  for (const auto& device : inputs.otherDevices) page.otherRows.push_back(device->id());
  page.otherCount = QString::number(page.otherRows.size());
  return page;
}

QString HomePresentation::title() {
  return translated("Your devices");
}

QString HomePresentation::persistenceWarning() {
  return translated(
      "The local database could not be opened. Known devices and battery history will not be saved this "
      "session.");
}

QString HomePresentation::placeholderDescription() {
  return translated(
      "Connect a mouse, keyboard or headphones by cable, receiver or Bluetooth. Paired Bluetooth devices "
      "appear even when they are off.");
}

QString HomePresentation::otherDevicesTitle() {
  return translated("Other devices macOS reports");
}

QString HomePresentation::otherDevicesNote() {
  return translated(
      "Phones, receivers and devices Zorvane cannot configure. Only what macOS reports is shown.");
}

// ---- Cards --------------------------------------------------------------------------------------

bool isOnJack(const ManagedDevice& device, const ManagedDevice* analogHeadphonesDevice) {
  // A pair on the jack that is also connected by Bluetooth is an ordinary connected device.
  return analogHeadphonesDevice && analogHeadphonesDevice->id() == device.id() && !device.isConnected();
}

// The level is clamped before scaling. On a bar 60 wide, 50 gives 30, while 3 would give 1.8 and
// is raised to 4, as is 0.
qreal CardBattery::fillWidth(int level, qreal barWidth) {
  return std::max<qreal>(4, qreal(std::clamp(level, 0, 100)) * barWidth / 100);
}

CardPresentation CardPresentation::make(const ManagedDevice& device,
                                        const ManagedDevice* analogHeadphonesDevice,
                                        int lowBatteryThreshold) {
  CardPresentation card;
  // The namespace is needed here: inside this class the bare name finds the bool member, which
  // hides the free function.
  card.isOnJack = zor::isOnJack(device, analogHeadphonesDevice);
  card.subtitle = cardSubtitle(device, card.isOnJack);
  card.isActive = device.isConnected() || card.isOnJack;
  card.battery = cardBattery(device, card.isOnJack, lowBatteryThreshold);
  card.status = cardStatus(device, card.isOnJack);
  return card;
}

QString CardPresentation::accessibilityHint() {
  return translated("Opens the device page");
}

// An unknown vendor is left out before joining, so no stray separator appears; the connection part
// is always added.
QString cardSubtitle(const ManagedDevice& device, bool onJack) {
  if (onJack) return translated("Headphone jack · audio only");
  QStringList parts;
  if (const auto vendor = vendorDisplayName(device.snapshot())) parts << *vendor;
  parts << connectionPart(device);
  return parts.join(u" · ");
}

QString otherDeviceDetail(const ManagedDevice& device) {
  QStringList parts;
  if (const auto vendor = vendorDisplayName(device.snapshot())) parts << *vendor;
  if (const auto ids = device.snapshot().hardwareIDString()) parts << *ids;
  parts << connectionPart(device);
  return parts.join(u" · ");
}

// ---- Jack menu ----------------------------------------------------------------------------------

JackMenuPresentation JackMenuPresentation::make(const DeviceList& audioDevices,
                                                const ManagedDevice* analogHeadphonesDevice,
                                                const std::optional<QString>& analogHeadphonesID) {
  // The device and the stored id are separate inputs. With an id stored but no matching device,
  // the label still asks which headphones, and clearing is offered as well.
  JackMenuPresentation menu;
  menu.label = analogHeadphonesDevice ? translated("Change headphones") : translated("Which headphones?");
  menu.enabled = !audioDevices.empty();
  for (const auto& device : audioDevices) menu.items.push_back({device->id(), device->displayName()});
  // A stored name of a device nobody knows any more can still be cleared.
  menu.offersClear = analogHeadphonesID.has_value();
  return menu;
}

QString JackMenuPresentation::clearTitle() {
  return translated("Not these headphones");
}

// ---- Grid ---------------------------------------------------------------------------------------

GridColumns GridColumns::fit(int available, int minimum, int maximum, int spacing) {
  // A negative width, as from margins wider than the page, counts as zero and gives one column of
  // width 0.
  available = std::max(0, available);
  // n columns need n × minimum + (n − 1) × spacing, so one extra spacing on both sides makes this
  // a plain division. With the defaults, 800 gives 820 / 270 = 3 columns of (800 − 40) / 3 = 253;
  // 519 gives one column, capped at 360; 200 gives one column of 200. Minimum plus spacing must be
  // positive, and minimum must not exceed maximum, which the clamp requires.
  const int count = std::max(1, (available + spacing) / (minimum + spacing));
  const int share = (available - (count - 1) * spacing) / count;
  // One column narrower than its minimum takes the room there is instead of running off the page.
  const int width = count == 1 && share < minimum ? share : std::clamp(share, minimum, maximum);
  return {count, width};
}

}  // namespace zor
