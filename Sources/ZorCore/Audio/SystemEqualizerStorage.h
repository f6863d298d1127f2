#pragma once

#include <QStringList>

namespace zor {

// The defaults keys of the system equalizer's settings. The equalizer store writes both values as
// bytes of JSON text and reads them when it starts; the settings backup copies them unchanged.
struct SystemEqualizerStorage {
  SystemEqualizerStorage() = delete;

  // The current curve.
  static constexpr const char* currentKey = "systemEqualizer.v1";
  // The switch for separate curves per output, and the curves by output.
  static constexpr const char* perOutputKey = "systemEqualizer.perOutput.v1";

  // Both keys, in this order: current curve, then per output.
  static QStringList storageKeys() { return {QString::fromLatin1(currentKey), QString::fromLatin1(perOutputKey)}; }
};

}  // namespace zor
