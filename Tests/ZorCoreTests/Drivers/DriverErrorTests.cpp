#include <gtest/gtest.h>

#include "ZorCore/Drivers/DriverError.h"

namespace zor {
namespace {

struct MessageCase {
  DriverError error;
  const char* message;
};

TEST(DriverError, MessagesInEnglish) {
  const MessageCase cases[] = {
      {DriverError::identificationFailed("no reply"), "Device identification failed: no reply"},
      {DriverError::timeout("connection"), "The device did not answer in time (connection)."},
      {DriverError::deviceError(5, "battery reading"), "The device rejected battery reading (error 5)."},
      {DriverError::deviceError(-7, "x"), "The device rejected x (error -7)."},
      {DriverError::deviceError(INT64_MIN, "y"), "The device rejected y (error -9223372036854775808)."},
      {DriverError::invalidResponse("short"), "Unexpected response from device: short"},
      {DriverError::valueOutOfRange("DPI 99999"), "Value not supported by the device: DPI 99999"},
      {DriverError::unsupported("Any text %1 at all."), "Any text %1 at all."},
      {DriverError::notConnected(), "The driver is not connected to the device."},
      {DriverError::noButtons(), "This device does not offer button settings."},
      {DriverError::noNoiseControl(), "This device does not offer noise control."},
      {DriverError::noSpeakToChat(), "This device does not offer Speak-to-Chat."},
      {DriverError::noEqualizer(), "This device does not offer an equalizer."},
      {DriverError::noDPI(), "This device does not offer sensitivity (DPI) settings."},
      // A payload that looks like a placeholder is inserted as it is.
      {DriverError::deviceError(3, "%2 thing"), "The device rejected %2 thing (error 3)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.message(), QString::fromUtf8(c.message));
    EXPECT_STREQ(c.error.what(), c.message);
  }
}

TEST(DriverError, EqualityComparesCaseAndPayload) {
  EXPECT_EQ(DriverError::notConnected(), DriverError::notConnected());
  EXPECT_NE(DriverError::timeout("a"), DriverError::timeout("b"));
  EXPECT_EQ(DriverError::timeout("a"), DriverError::timeout("a"));
  EXPECT_NE(DriverError::invalidResponse("a"), DriverError::valueOutOfRange("a"));
  EXPECT_NE(DriverError::deviceError(1, "a"), DriverError::deviceError(2, "a"));
  EXPECT_EQ(DriverError::noDPI(), DriverError::unsupported("This device does not offer sensitivity (DPI) settings."));
}

TEST(DriverError, CaughtAsZorError) {
  try {
    throw DriverError::timeout("battery reading");
  } catch (const ZorError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("The device did not answer in time (battery reading)."));
  }
}

}  // namespace
}  // namespace zor
