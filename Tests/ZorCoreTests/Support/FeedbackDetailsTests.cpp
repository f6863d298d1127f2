/*
 * Fixes the details text that describes the app, the system and the connected or known devices. It
 * opens with three header lines, followed by "devices: none" or one line per device in the order
 * given. Each device line is built from whatever is known, with fallbacks for what is missing, and
 * leaves out the values that could identify a person or a unit.
 */
#include <gtest/gtest.h>

#include "ZorCore/Support/Feedback.h"

namespace zor {
namespace {

TEST(FeedbackDetails, NoDevices) {
  EXPECT_EQ(FeedbackDetails::text("1.2 (34)", "15.2.0", "pt-BR", {}),
            QStringLiteral("app: 1.2 (34)\nkernel: 15.2.0\nlanguage: pt-BR\ndevices: none"));
}

TEST(FeedbackDetails, OneLinePerDeviceInOrderWithoutIdentifyingValues) {
  // Name, address and serial number are set so that their absence from the text means something.
  // The product ID 0xB0A must be padded to 0B0A.
  DiscoveredDevice named{.id = DeviceID("hid:1"),
                         .name = "Office Mouse",
                         .manufacturer = "Acme",
                         .vendorID = 0x046D,
                         .productID = 0xB0A,
                         .transport = TransportKind::bluetoothLE,
                         .deviceClass = DeviceClass::mouse,
                         .isConnected = true,
                         .bluetoothAddress = "AA:BB:CC:DD:EE:FF",
                         .serialNumber = "SN-9"};
  // An empty manufacturer falls back to the directory's name for 0x054C, which is Sony. Without a
  // product ID the whole identifier pair is left out.
  DiscoveredDevice fromDirectory{.id = DeviceID("bt:1"),
                                 .name = "Phones",
                                 .manufacturer = "",
                                 .vendorID = 0x054C,
                                 .transport = TransportKind::bluetoothClassic,
                                 .deviceClass = DeviceClass::headphones};
  // With no manufacturer, vendor ID or transport, the line says "unknown vendor" and "unknown".
  DiscoveredDevice anonymous{.id = DeviceID("hid:2"), .name = "Thing", .deviceClass = DeviceClass::other};

  const QString text = FeedbackDetails::text(
      "1.0", "15.0.0", "en",
      {{named, "logitech.hidpp20"}, {fromDirectory, std::nullopt}, {anonymous, std::nullopt}});
  EXPECT_EQ(text, QStringLiteral("app: 1.0\nkernel: 15.0.0\nlanguage: en\ndevices:\n"
                                 "- Acme, mouse, 046D:0B0A, bluetoothLE, driver logitech.hidpp20, connected\n"
                                 "- Sony, headphones, bluetoothClassic, driver none, not connected\n"
                                 "- unknown vendor, other, unknown, driver none, not connected"));
  // Repeats the privacy rule apart from the exact text, so it still holds if the expected text
  // above is edited.
  for (const char* secret : {"Office Mouse", "Phones", "AA:BB", "SN-9"})
    EXPECT_FALSE(text.contains(secret)) << secret;
}

}  // namespace
}  // namespace zor
