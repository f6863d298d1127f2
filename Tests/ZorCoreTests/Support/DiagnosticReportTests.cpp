/*
 * Fixes the device report's text, line by line and in order. A bare device shows which lines are
 * written even when little is known, and a full one shows where the optional lines go. The last
 * constructor argument decides whether the serial number and Bluetooth address are included. The
 * full device is built on the bare one, so a change to the bare one reaches every test that
 * compares text.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ZorCore/Support/DiagnosticReport.h"

namespace zor {
namespace {

// Fields not named here keep their defaults, so the optional lines drop out of the report.
DiscoveredDevice bare() {
  return DiscoveredDevice{.id = DeviceID("hid:1"),
                          .name = "Pad",
                          .transport = TransportKind::usb,
                          .deviceClass = DeviceClass::gamepad};
}

// Everything the report can show; the vendor comes from the directory.
DiscoveredDevice full() {
  DiscoveredDevice d = bare();
  // Identifiers print as four upper-case hexadecimal digits, so 0x054C and 0x0CE6 become
  // 054C:0CE6.
  d.vendorID = 0x054C;
  d.productID = 0x0CE6;
  d.versionNumber = 0x0100;
  d.transport = TransportKind::bluetoothClassic;
  d.deviceClass = DeviceClass::headphones;
  d.isConnected = true;
  d.serialNumber = "SN123";
  d.bluetoothAddress = "AA:BB:CC:DD:EE:FF";
  d.osFirmwareVersion = "2.1";
  d.osBatteryPercent = 70;
  // The part with no value is skipped in the report, which lists only "right 80%, chargingCase
  // 40%".
  d.osBatteryParts = BatteryParts(std::nullopt, 80, 40);
  // The report lists hid first, so its order does not follow the order given here.
  d.sources = {DiscoverySourceKind::logitechReceiver, DiscoverySourceKind::hid};
  // The second interface has no usages and leaves two sizes unset. Its line keeps the empty place,
  // hence two spaces after "hid:", and prints the sizes as 0.
  d.hidInterfaces = {
      HIDInterfaceDescriptor{.registryID = 77,
                             .usages = {{0x0001, 0x0002}, {0xFF43, 0x0202}},
                             .maxInputReportSize = 20,
                             .maxOutputReportSize = 7,
                             .maxFeatureReportSize = 0},
      HIDInterfaceDescriptor{.registryID = 78, .usages = {}, .maxInputReportSize = 8},
  };
  return d;
}

// The version depends on the machine running the tests, so the expected line is computed. This
// happens during static initialisation, before any test runs.
const QString os = "kernel: " + DiagnosticReport::systemVersion();

TEST(DiagnosticReport, BareDeviceWritesOnlyTheFixedLines) {
  // Identifiers are asked for, but the device has none, so no line is added for them.
  EXPECT_EQ(DiagnosticReport(bare(), std::nullopt, "Not supported", true).text,
            QStringList({"Zorvane device report", "name: Pad", "transport: usb", "class: gamepad",
                         "connected: false", "sources: ", "driver: none", "status: Not supported", os})
                .join('\n'));
}

TEST(DiagnosticReport, LineOrderWithAndWithoutIdentifiers) {
  DriverDescriptor driver;
  driver.identifier = "sony.mdr-v2";
  driver.maturity = DriverMaturity::experimental;
  const QStringList head{
      "Zorvane device report",
      "name: Pad",
      "vendor: Sony",
      "vid:pid: 054C:0CE6",
      "release: 0x0100",
      "transport: bluetoothClassic",
      "class: headphones",
      "connected: true",
      "firmware (macOS): 2.1",
      "battery (macOS): 70%",
      "battery parts (macOS): right 80%, chargingCase 40%",
      "sources: hid, logitechReceiver",
      "hid: 0x0001/0x0002 0xFF43/0x0202 in=20 out=7 feature=0",
      "hid:  in=8 out=0 feature=0",
      "driver: sony.mdr-v2 (experimental)",
      "status: Connected",
  };
  EXPECT_EQ(DiagnosticReport(full(), driver, "Connected", false).text, (head + QStringList{os}).join('\n'));
  // The identifying lines go between the status and the closing kernel line.
  EXPECT_EQ(DiagnosticReport(full(), driver, "Connected", true).text,
            (head + QStringList{"serial: SN123", "bluetooth address: AA:BB:CC:DD:EE:FF", os}).join('\n'));
}

TEST(DiagnosticReport, PartialValues) {
  DiscoveredDevice d = bare();
  d.vendorID = 0x054C;  // no product ID: no vid:pid line
  d.manufacturer = "";  // empty: the directory's name stands in
  // A parts value with nothing in it still writes its line, while an unset one, as in the bare
  // device, writes none.
  d.osBatteryParts = BatteryParts();
  const QString text = DiagnosticReport(d, std::nullopt, "", false).text;
  // The line breaks on both sides make this match a whole line, not part of one.
  EXPECT_TRUE(text.contains("\nvendor: Sony\n"));
  EXPECT_FALSE(text.contains("vid:pid"));
  EXPECT_TRUE(text.contains("\nbattery parts (macOS): \n"));
  EXPECT_TRUE(text.contains("\nstatus: \n"));
}

TEST(DiagnosticReport, SystemVersionIsThreeNumbers) {
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(DiagnosticReport::systemVersion()).hasMatch())
      << DiagnosticReport::systemVersion().toStdString();
}

}  // namespace
}  // namespace zor
