/*
 * Computes from a device's current state the plain values the overview's cards show: rows, pills,
 * texts, chart points and whether a card appears at all. The battery functions turn on one
 * distinction, whether a reading came over the vendor's protocol or from elsewhere. The chart
 * functions take their list as given, so historySamples() has to run first where the two kinds
 * must not mix in one line. flow() at the end is separate: it is the pure arithmetic behind
 * FlowLayout and knows nothing of devices.
 */
#include "ZorFeatures/DeviceDetail/OverviewPresentation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <algorithm>

#include "ZorCore/Discovery/VendorDirectory.h"
#include "ZorCore/Manager/ManagedDevice.h"

namespace zor {

namespace {

QString zt(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// as<>() gives null when the source holds another kind, so every reading not made over the
// vendor's protocol counts as not from the device.
bool fromDevice(const BatteryReading& reading) {
  return reading.source.as<BatteryReading::Source::VendorProtocol>() != nullptr;
}

// Converted to local time first, so the day can differ from the stored one. The pattern fixes the
// order of month, day and year, while the month's name and the form of the time follow the default
// locale.
QString firstSeenText(const QDateTime& date) {
  const QLocale locale;
  const QDateTime local = date.toLocalTime();
  return locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QLatin1Char(' ') +
         locale.toString(local.time(), QLocale::ShortFormat);
}

}  // namespace

// ---- Battery card -------------------------------------------------------------------------------

bool showsBatteryCard(const ManagedDevice& device) {
  // One of the three is enough. The capability alone shows the card even while there is no reading
  // yet.
  return device.battery() || device.snapshot().osBatteryParts ||
         device.capabilities().contains(DeviceCapability::batteryMonitoring);
}

QString batterySourceLine(const BatteryReading& reading) {
  const QString source = reading.source.detailText();
  return reading.precision == BatteryReading::Precision::percentage
             ? zt("%1 · exact percentage").arg(source)
             : zt("%1 · the device reports battery in steps, so this is approximate").arg(source);
}

std::optional<QString> batteryNote(const ManagedDevice& device) {
  const auto& reading = device.battery();
  const auto system = device.snapshot().osBatteryPercent;
  // The note sets two sources against each other, so it needs both values, and the shown one must
  // come from the device itself.
  if (!reading || !system || !fromDevice(*reading)) return std::nullopt;
  // The missing percentage is tested first, so the last comparison never reads an empty value. An
  // exact 80 against a system value of 80 gives no note and 80 against 78 does; a coarse level
  // gets the note even when the numbers agree.
  const bool differs = !reading->percent || reading->precision == BatteryReading::Precision::coarseLevel ||
                       *reading->percent != *system;
  if (!differs) return std::nullopt;
  // The percent sign after the number is literal text, not part of a placeholder.
  return zt("macOS reports %1% for this device. The value above comes from the device itself.").arg(*system);
}

std::vector<BatterySample> historySamples(const std::vector<BatterySample>& samples,
                                          const std::optional<BatteryReading>& reading) {
  // No reading counts like a reading that is not from the vendor's protocol, so the samples kept
  // are then those not marked as vendor ones.
  const bool vendor = reading && fromDevice(*reading);
  std::vector<BatterySample> kept;
  std::ranges::copy_if(samples, std::back_inserter(kept),
                       [vendor](const BatterySample& s) { return s.fromVendorProtocol == vendor; });
  return kept;
}

bool showsHistoryChart(const std::vector<BatterySample>& history) {
  // A line needs two points to join.
  return history.size() >= 2;
}

std::vector<QPointF> historyPoints(const std::vector<BatterySample>& history) {
  std::vector<QPointF> points;
  for (const BatterySample& s : history) {
    // A sample without a percentage has no place on the value axis and is skipped rather than
    // drawn as zero. The horizontal value is milliseconds since the epoch.
    if (s.percent) points.emplace_back(qreal(s.timestamp.toMSecsSinceEpoch()), qreal(*s.percent));
  }
  return points;
}

// ---- Information cards --------------------------------------------------------------------------

std::vector<InfoRowContent> systemInfoRows(const ManagedDevice& device) {
  const DiscoveredDevice& d = device.snapshot();
  std::vector<InfoRowContent> rows;
  // Drops a row whose value is absent, so the callers below can pass optional values as they are.
  const auto add = [&rows](const char* label, const std::optional<QString>& value, bool mono = false) {
    if (value) rows.push_back({zt(label), *value, mono});
  };
  add("Name", d.name);
  add("Manufacturer", vendorDisplayName(d));
  add("Vendor:Product ID", d.hardwareIDString(), true);
  // Four hexadecimal digits padded with zeros: 273 becomes 0x0111.
  if (d.versionNumber)
    add("Release number (HID)", QString::asprintf("0x%04X", unsigned(*d.versionNumber)), true);
  add("Connection", d.transport == TransportKind::unknown ? zt("Not reported while disconnected")
                                                          : displayName(d.transport));
  add("Bluetooth address", d.bluetoothAddress, true);
  add("Serial number", d.serialNumber, true);
  add("Firmware (macOS)", d.osFirmwareVersion);
  QStringList sources;
  for (DiscoverySourceKind s : d.sources) sources << displayName(s);
  // Sorted by the shown text, so the order follows the language in use. An empty list means
  // nothing currently reports the device, and the row says so.
  sources.sort();
  add("Sources", sources.isEmpty() ? zt("Known device (offline)") : sources.join(QStringLiteral(", ")));
  add("First seen", firstSeenText(device.firstSeen()));
  return rows;
}

bool showsDriverInfo(const ManagedDevice& device) {
  return device.deviceInformation() || !device.firmware().empty();
}

DriverInfoContent driverInfo(const ManagedDevice& device) {
  DriverInfoContent content;
  // The driver is read here without a test, so this relies on a controllable device having one.
  if (device.isControllable()) {
    content.title = zt("Reported by the device");
    content.subtitle = device.driver()->protocolName;
  } else {
    content.title = zt("Identification");
    content.subtitle = zt("Nothing is sent to this device");
  }
  // Each field is optional and leaves no row when absent. The information may be missing as a
  // whole while firmware is known, as showsDriverInfo() accepts either.
  if (const auto& info = device.deviceInformation()) {
    if (info->modelName) content.rows.push_back({zt("Model"), *info->modelName, false});
    if (info->deviceKind) content.rows.push_back({zt("Type"), *info->deviceKind, false});
    if (info->protocolVersion) content.rows.push_back({zt("Protocol"), *info->protocolVersion, false});
  }
  for (const FirmwareComponent& f : device.firmware()) {
    content.rows.push_back({zt("Firmware · %1").arg(f.kind), f.version, true});
  }
  // The free-form items go into their own list, which the card folds away below the main rows.
  if (const auto& info = device.deviceInformation()) {
    for (const InfoItem& item : info->items)
      content.technicalDetails.push_back({item.label, item.value, true});
  }
  return content;
}

// Collects one phrase for each known source, and one for the vendor ID, to tell what can be read
// without a driver.
QString accessibleData(const DiscoveredDevice& device) {
  QStringList phrases;
  if (device.sources.contains(DiscoverySourceKind::hid))
    phrases << zt("HID interfaces and report sizes (IOKit)");
  if (device.sources.contains(DiscoverySourceKind::logitechReceiver)) {
    phrases << zt("the receiver's pairing list (name, model ID and slot)");
  }
  if (device.sources.contains(DiscoverySourceKind::systemBluetooth)) {
    phrases << zt(
        "pairing state, Bluetooth address, firmware string and, for some devices, the battery level "
        "that macOS tracks");
  }
  if (device.vendorID) phrases << zt("USB/Bluetooth vendor and product IDs");
  if (phrases.isEmpty()) return zt("macOS reports no further data for this device.");
  // Joined by semicolons because some phrases contain commas themselves.
  return zt("Available without a driver: %1.").arg(phrases.join(QStringLiteral("; ")));
}

// The order of the tests matters: a driver that cannot be controlled comes first, then no driver
// at all, and what remains has a controllable driver.
CapabilitiesContent capabilitiesCard(const ManagedDevice& device) {
  if (device.hasDriver() && !device.isControllable()) {
    return {
        CapabilitiesContent::Form::identified,
        zt("Identified, not configurable yet"),
        zt("Zorvane recognizes this device but does not know its protocol yet, so it sends nothing to it. "
           "The report below helps when asking for support."),
        device.driver()->displayName + QStringLiteral(". ") + device.driver()->sourceNotes,
        {}};
  }
  if (!device.hasDriver()) {
    return {
        CapabilitiesContent::Form::noDriver,
        zt("No driver for this device"),
        zt("Zorvane only shows what macOS reports. It does not send commands to devices it cannot identify."),
        accessibleData(device.snapshot()),
        {}};
  }
  // Both returns above have ruled out a missing driver.
  const DriverDescriptor& driver = *device.driver();
  const std::set<DeviceCapability> offered = device.capabilities();
  // The union of what the driver declares and what the device offers now. With A and B declared
  // and B and C offered, A appears with its own symbol and B and C with a check mark.
  std::set<DeviceCapability> all = driver.declaredCapabilities;
  all.insert(offered.begin(), offered.end());
  // By name; equal names keep their order.
  std::vector<std::pair<CapabilityPill, std::size_t>> ordered;
  for (DeviceCapability c : all) {
    const bool now = offered.contains(c);
    // The second member is the position before the sort: 0, 1, 2 and so on.
    ordered.push_back(
        {{displayName(c), now, now ? QStringLiteral("checkmark") : symbolName(c)}, ordered.size()});
  }
  // std::ranges::sort is not stable, so the position serves as the second key and settles equal
  // names.
  std::ranges::sort(ordered, [](const auto& a, const auto& b) {
    return std::tie(a.first.text, a.second) < std::tie(b.first.text, b.second);
  });
  std::vector<CapabilityPill> pills;
  for (auto& [pill, index] : ordered) pills.push_back(std::move(pill));
  // The subtitle speaks of verification only once the status is ready; until then the list rests
  // on the driver's declaration.
  return {CapabilitiesContent::Form::capabilities,
          zt("Capabilities"),
          device.status().isReady()
              ? zt("Verified on this device by %1").arg(driver.displayName)
              : zt("Declared by %1. Verified when the driver connects.").arg(driver.displayName),
          {},
          std::move(pills)};
}

QString hidInterfacesTitle(const DiscoveredDevice& device) {
  return zt("HID interfaces (%1)").arg(device.hidInterfaces.size());
}

std::vector<HIDRowContent> hidRows(const DiscoveredDevice& device) {
  std::vector<HIDRowContent> rows;
  for (const HIDInterfaceDescriptor& i : device.hidInterfaces) {
    QStringList usages;
    for (const HIDUsage& u : i.usages) usages << u.description();
    rows.push_back({usages.join(QStringLiteral("  ")),
                    zt("in %1 · out %2 · feat %3")
                        .arg(i.maxInputReportSize)
                        .arg(i.maxOutputReportSize)
                        .arg(i.maxFeatureReportSize),
                    i.isVendorDefined()});
  }
  return rows;
}

// ---- Flow --------------------------------------------------------------------------------------

Flow flow(const std::vector<QSize>& sizes, std::optional<int> width, int spacing) {
  // Traced with widths 40, 50 and 30, heights 20, 24 and 20, a width of 100 and a spacing of 6:
  // the first goes to (0, 0), the second to (46, 0) and ends at 96. The third would end at 132, so
  // it wraps to (0, 30). The size is 96 by 50.
  Flow result;
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  int widest = 0;
  for (const QSize& s : sizes) {
    // The first item of a row is never wrapped, so one wider than the whole width is placed and
    // sticks out instead of leaving an empty row above it. Without a width everything stays on one
    // row.
    if (x > 0 && width && x + s.width() > *width) {
      y += rowHeight + spacing;
      x = 0;
      rowHeight = 0;
    }
    result.origins.emplace_back(x, y);
    // Taken before the spacing is added, so the gap after a row's last item does not count.
    widest = std::max(widest, x + s.width());
    x += s.width() + spacing;
    rowHeight = std::max(rowHeight, s.height());
  }
  // y moves only on a wrap, so the last row's height is still to be added.
  result.size = sizes.empty() ? QSize(0, 0) : QSize(widest, y + rowHeight);
  return result;
}

}  // namespace zor
