/*
 * Creates the ready-made driver errors and turns an error case into the text for the user.
 * Creation stores plain data, and message() picks the wording by case and translates it at each
 * call, so an error created before a language change reads in the new language.
 */
#include "ZorCore/Drivers/DriverError.h"

#include <QCoreApplication>

namespace zor {

namespace {
QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Joins several lambdas into one callable, so that std::visit picks the one whose parameter
// matches the active case.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

// The ready-made errors keep the English text as payload so that equality is stable
// across locales; the message is translated when read.
DriverError DriverError::noButtons() {
  return unsupported(QStringLiteral("This device does not offer button settings."));
}
DriverError DriverError::noNoiseControl() {
  return unsupported(QStringLiteral("This device does not offer noise control."));
}
DriverError DriverError::noSpeakToChat() {
  return unsupported(QStringLiteral("This device does not offer Speak-to-Chat."));
}
DriverError DriverError::noEqualizer() {
  return unsupported(QStringLiteral("This device does not offer an equalizer."));
}
DriverError DriverError::noDPI() {
  return unsupported(QStringLiteral("This device does not offer sensitivity (DPI) settings."));
}

// Equality compares the message alone, so the result equals unsupported() called with the same
// full sentence; the feature name only affects how message() builds its text.
DriverError DriverError::featureUnavailable(const QString& featureName) {
  return DriverError(
      Unsupported{featureName + QStringLiteral(" is not available on this device."), featureName});
}

QString DriverError::message() const {
  return std::visit(
      Overloaded{
          [](const IdentificationFailed& c) { return tr("Device identification failed: %1").arg(c.what); },
          [](const Timeout& c) { return tr("The device did not answer in time (%1).").arg(c.operation); },
          [](const DeviceError& c) {
            // Both values go into one arg() call, so a "%2" inside the operation text is not taken
            // for a placeholder.
            return tr("The device rejected %1 (error %2).")
                .arg(c.operation, QString::number(static_cast<qlonglong>(c.code)));
          },
          [](const InvalidResponse& c) { return tr("Unexpected response from device: %1").arg(c.what); },
          [](const ValueOutOfRange& c) { return tr("Value not supported by the device: %1").arg(c.what); },
          // Already final; translated only when it is one of the ready-made texts.
          [](const Unsupported& c) {
            // The name and the sentence are translated separately, so one sentence serves all
            // features.
            if (!c.feature.isEmpty()) {
              return tr("%1 is not available on this device.")
                  .arg(QCoreApplication::translate("Zorvane", c.feature.toUtf8().constData()));
            }
            // The stored English text is the lookup key; without a translation it comes back
            // unchanged.
            return QCoreApplication::translate("Zorvane", c.message.toUtf8().constData());
          },
          [](const NotConnected&) { return tr("The driver is not connected to the device."); },
      },
      case_);
}

}  // namespace zor
