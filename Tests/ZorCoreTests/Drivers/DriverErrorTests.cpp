/*
 * Checks the texts, equality and translation of driver errors. Each factory makes an error whose
 * message() is the text for the user and whose what() holds the same text in UTF-8. Some factories
 * only supply a ready sentence to the same case that unsupported() uses, so they compare equal to
 * it. Translation happens piece by piece, which one test shows with a translator installed for its
 * duration, and the last test catches an error through its base class.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "ZorCore/Drivers/DriverError.h"

namespace zor {
namespace {

struct MessageCase {
  DriverError error;
  const char* message;
};

TEST(DriverError, MessagesInEnglish) {
  // unsupported() takes a complete sentence, so its %1 must stay as written. In the last case,
  // filling the frame with separate arg calls could insert "%2 thing" and then replace its %2 with
  // the next value. INT64_MIN checks that the code is printed in full 64-bit width.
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
      {DriverError::featureUnavailable("Adjustable DPI"), "Adjustable DPI is not available on this device."},
      {DriverError::featureUnavailable("Device name & type"),
       "Device name & type is not available on this device."},
      // A payload that looks like a placeholder is inserted as it is.
      {DriverError::deviceError(3, "%2 thing"), "The device rejected %2 thing (error 3)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.message(), QString::fromUtf8(c.message));
    // Compares characters, not pointers, so what() may return its own buffer.
    EXPECT_STREQ(c.error.what(), c.message);
  }
}

TEST(DriverError, EqualityComparesCaseAndPayload) {
  EXPECT_EQ(DriverError::notConnected(), DriverError::notConnected());
  EXPECT_NE(DriverError::timeout("a"), DriverError::timeout("b"));
  EXPECT_EQ(DriverError::timeout("a"), DriverError::timeout("a"));
  // The payloads are equal, so only the case can make these two differ.
  EXPECT_NE(DriverError::invalidResponse("a"), DriverError::valueOutOfRange("a"));
  EXPECT_NE(DriverError::deviceError(1, "a"), DriverError::deviceError(2, "a"));
  // Equality goes by case and text, not by the factory used: noDPI() is an unsupported() error
  // with a fixed sentence.
  EXPECT_EQ(DriverError::noDPI(),
            DriverError::unsupported("This device does not offer sensitivity (DPI) settings."));
  // A composed message equals the same complete text.
  EXPECT_EQ(DriverError::featureUnavailable("Battery status"),
            DriverError::unsupported("Battery status is not available on this device."));
  EXPECT_NE(DriverError::featureUnavailable("Battery status"),
            DriverError::featureUnavailable("Unified battery"));
}

// Each piece of a composed message is looked up on its own, so a translation of the frame and of the
// feature name both show.
TEST(DriverError, FeatureUnavailableTranslatesEachPiece) {
  // Answers from code instead of a loaded file. A plain QTranslator without a file reports itself
  // empty, hence the override of isEmpty().
  class Table : public QTranslator {
   public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override {
      if (qstrcmp(source, "%1 is not available on this device.") == 0)
        return QStringLiteral("%1 no está disponible.");
      if (qstrcmp(source, "Adjustable DPI") == 0) return QStringLiteral("DPI ajustable");
      // A null string tells Qt that there is no translation, so it goes on to other translators
      // and finally to the source text.
      return {};
    }
  } table;
  // Needs a running QCoreApplication, as without one nothing is installed. The error is built and
  // its message read before the translator is removed, so the translation applies whichever of the
  // two steps looks it up.
  QCoreApplication::installTranslator(&table);
  const QString message = DriverError::featureUnavailable("Adjustable DPI").message();
  // Removed before the check, so later tests get English texts again even if this one fails.
  QCoreApplication::removeTranslator(&table);
  EXPECT_EQ(message, QStringLiteral("DPI ajustable no está disponible."));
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
