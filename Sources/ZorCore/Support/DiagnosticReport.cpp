/*
 * Builds the plain-text report of one device: a title followed by "key: value" lines that the
 * constructor collects in a list and joins once at the end. Values the device may lack get a line
 * only when present, while the transport, class, connection, sources, driver and status lines are
 * always there. The last line is the kernel version, which systemVersion() reduces to three
 * numbers.
 */
#include "ZorCore/Support/DiagnosticReport.h"

#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <algorithm>

#include "ZorCore/Discovery/VendorDirectory.h"

namespace zor {

namespace {

// One line per HID interface: its usages separated by spaces, then the largest input, output and
// feature report sizes. An interface without usages leaves that place empty.
QString hidLine(const HIDInterfaceDescriptor& interface) {
  QStringList usages;
  for (const HIDUsage& usage : interface.usages) usages << usage.description();
  return QStringLiteral("hid: %1 in=%2 out=%3 feature=%4")
      .arg(usages.join(' '))
      .arg(interface.maxInputReportSize)
      .arg(interface.maxOutputReportSize)
      .arg(interface.maxFeatureReportSize);
}

}  // namespace

DiagnosticReport::DiagnosticReport(const DiscoveredDevice& device,
                                   const std::optional<DriverDescriptor>& driver, const QString& status,
                                   bool includeIdentifiers) {
  QStringList lines{QStringLiteral("Zorvane device report"), QStringLiteral("name: ") + device.name};
  if (const auto vendor = vendorDisplayName(device)) lines << QStringLiteral("vendor: ") + *vendor;
  if (const auto ids = device.hardwareIDString()) lines << QStringLiteral("vid:pid: ") + *ids;
  // The cast gives the variadic call the unsigned int that %X reads; 272 prints as 0x0110.
  if (device.versionNumber) lines << QString::asprintf("release: 0x%04X", unsigned(*device.versionNumber));
  lines << QStringLiteral("transport: ") + rawValue(device.transport);
  lines << QStringLiteral("class: ") + rawValue(device.deviceClass);
  lines << QStringLiteral("connected: ") +
               (device.isConnected ? QStringLiteral("true") : QStringLiteral("false"));
  if (device.osFirmwareVersion) lines << QStringLiteral("firmware (macOS): ") + *device.osFirmwareVersion;
  if (device.osBatteryPercent) lines << QStringLiteral("battery (macOS): %1%").arg(*device.osBatteryPercent);
  if (device.osBatteryParts) {
    QStringList parts;
    for (const auto& [part, percent] : device.osBatteryParts->reported()) {
      parts << QStringLiteral("%1 %2%").arg(rawValue(part)).arg(percent);
    }
    lines << QStringLiteral("battery parts (macOS): ") + parts.join(QStringLiteral(", "));
  }
  QStringList sources;
  for (DiscoverySourceKind source : device.sources) sources << rawValue(source);
  // Sorting by raw text makes the line independent of the order in which the sources are iterated.
  sources.sort();
  lines << QStringLiteral("sources: ") + sources.join(QStringLiteral(", "));
  for (const auto& interface : device.hidInterfaces) lines << hidLine(interface);
  // The two-argument arg() fills both places in one pass, so a "%2" inside the identifier is left
  // as it is.
  lines << QStringLiteral("driver: ") +
               (driver ? QStringLiteral("%1 (%2)").arg(driver->identifier, rawValue(driver->maturity))
                       : QStringLiteral("none"));
  lines << QStringLiteral("status: ") + status;
  if (includeIdentifiers) {
    if (device.serialNumber) lines << QStringLiteral("serial: ") + *device.serialNumber;
    if (device.bluetoothAddress) lines << QStringLiteral("bluetooth address: ") + *device.bluetoothAddress;
  }
  lines << QStringLiteral("kernel: ") + systemVersion();
  text = lines.join('\n');
}

QString DiagnosticReport::systemVersion() {
  // The kernel release, e.g. "6.1.0-18-amd64"; missing numbers count as 0.
  static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
  const QRegularExpressionMatch match = numbers.match(QSysInfo::kernelVersion());
  QStringList parts;
  for (int i = 1; i <= 3; ++i) {
    const QString part = match.captured(i);
    // Going through a number drops leading zeros, so "6.06" gives "6.6.0"; digits too large for 64
    // bits give 0.
    parts << (part.isEmpty() ? QStringLiteral("0") : QString::number(part.toULongLong()));
  }
  return parts.join('.');
}

}  // namespace zor
