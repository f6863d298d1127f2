/*
 * Turns an engine error into text for the user, text for the log and a quoted four-character
 * reading of its status, which the user text includes.
 */
#include "ZorAudio/AudioEngineError.h"

#include <QCoreApplication>

namespace zor {

QString AudioEngineError::fourCharacterCode(std::int32_t status) {
  const auto bits = static_cast<std::uint32_t>(status);
  QString code;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<char>((bits >> shift) & 0xFF);
    // Bytes from 0x80 up fail this test whether char is signed or not, so a small negative status
    // such as -2 (0xFFFFFFFE) gives "-" at its first byte, while 0x77686174 gives 'what'.
    if (byte < 0x20 || byte > 0x7E) return QStringLiteral("-");
    code += QLatin1Char(byte);
  }
  return QLatin1Char('\'') + code + QLatin1Char('\'');
}

QString AudioEngineError::errorDescription() const {
  if (const auto* c = as<CoreAudio>()) {
    return QCoreApplication::translate("Zorvane", "%1 failed (OSStatus %2 / %3)")
        .arg(c->operation, QString::number(c->status), fourCharacterCode(c->status));
  }
  if (as<NoOutput>()) return QCoreApplication::translate("Zorvane", "No audio output device.");
  return QCoreApplication::translate(
      "Zorvane",
      "Could not identify this app's audio process; not starting, to avoid an audio feedback loop.");
}

QString AudioEngineError::textualForm() const {
  if (const auto* c = as<CoreAudio>()) {
    return QStringLiteral("coreAudio(operation: \"%1\", status: %2)").arg(c->operation).arg(c->status);
  }
  if (as<NoOutput>()) return QStringLiteral("noOutput");
  return QStringLiteral("ownProcessUnknown");
}

}  // namespace zor
