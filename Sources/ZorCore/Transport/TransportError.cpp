/*
 * Builds the sentence a user reads for each kind of transport failure. message() asks for the
 * alternatives one after another through as<>(), and the first that is present decides the text.
 * Sentences with a usage page or status code pass through withHex, which translates first and
 * inserts the digits afterwards.
 */
#include "ZorCore/Transport/TransportError.h"

#include <QCoreApplication>

namespace zor {

namespace {

QString tr(const char* key) {
  return QCoreApplication::translate("Zorvane", key);
}

// Fills the one printf-style hexadecimal field of a translated text; the text itself is never
// handed to a printf-style formatter.
QString withHex(const char* key, const char* field, std::uint32_t value, int width) {
  QString text = tr(key);
  // Only the digits are upper-cased, so the "0x" of the sentence keeps its small x. Usage page 0x1
  // at width 4 becomes "0001".
  const QString digits = QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
  // A translation must keep the field exactly as written, or the number is not shown.
  return text.replace(QLatin1StringView(field), digits);
}

}  // namespace

QString TransportError::message() const {
  if (const auto* c = as<NotPermitted>()) return displayName(c->requirement) + tr(" is required.");
  if (const auto* c = as<InterfaceNotFound>()) {
    return withHex(QT_TRANSLATE_NOOP("Zorvane", "HID interface 0x%04X not found on this device."), "%04X",
                   c->selector.usagePage, 4);
  }
  if (const auto* c = as<OpenFailed>()) {
    // The cast keeps the bit pattern of a negative code: -13 appears as FFFFFFF3.
    return withHex(QT_TRANSLATE_NOOP("Zorvane", "Could not open the device (IOReturn 0x%08X)."), "%08X",
                   static_cast<std::uint32_t>(c->code), 8);
  }
  if (const auto* c = as<WriteFailed>()) {
    return withHex(QT_TRANSLATE_NOOP("Zorvane", "Write to device failed (IOReturn 0x%08X)."), "%08X",
                   static_cast<std::uint32_t>(c->code), 8);
  }
  if (const auto* c = as<ServiceNotFound>()) {
    return tr("Bluetooth service ") + c->uuid.toString(QUuid::WithoutBraces).toUpper() +
           tr(" not found on this device.");
  }
  if (const auto* c = as<Unsupported>()) return c->message;
  if (as<DeviceNotFound>()) return tr("The device is no longer available.");
  if (as<ChannelClosed>()) return tr("The connection to the device was closed.");
  // ChannelBusy is the one alternative left here. A new alternative needs its own test above, or
  // it would show this text.
  return tr(
      "The device's control channel did not open. Another app on this Mac (another Zorvane window, "
      "the zrvn tool or a vendor app) is probably using it.");
}

}  // namespace zor
