#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>

#include "ZorCore/Support/EnumTable.h"

namespace zor {

// How an audio output is attached.
enum class AudioTransportKind {
  builtIn,
  usb,
  bluetooth,
  bluetoothLE,
  hdmi,
  displayPort,
  airPlay,
  thunderbolt,
  virtual_,
  aggregate,
  unknown
};

template <>
struct EnumTable<AudioTransportKind> {
  static constexpr const char* typeName = "AudioTransportKind";
  static constexpr EnumCase<AudioTransportKind> cases[] = {
      {AudioTransportKind::builtIn, "builtIn", QT_TRANSLATE_NOOP("Zorvane", "Built-in"), "speaker.wave.2"},
      {AudioTransportKind::usb, "usb", QT_TRANSLATE_NOOP("Zorvane", "USB"), "cable.connector"},
      {AudioTransportKind::bluetooth, "bluetooth", QT_TRANSLATE_NOOP("Zorvane", "Bluetooth"),
       "dot.radiowaves.left.and.right"},
      {AudioTransportKind::bluetoothLE, "bluetoothLE", QT_TRANSLATE_NOOP("Zorvane", "Bluetooth LE"),
       "dot.radiowaves.left.and.right"},
      {AudioTransportKind::hdmi, "hdmi", QT_TRANSLATE_NOOP("Zorvane", "HDMI"), "tv"},
      {AudioTransportKind::displayPort, "displayPort", QT_TRANSLATE_NOOP("Zorvane", "DisplayPort"), "tv"},
      {AudioTransportKind::airPlay, "airPlay", QT_TRANSLATE_NOOP("Zorvane", "AirPlay"), "airplayaudio"},
      {AudioTransportKind::thunderbolt, "thunderbolt", QT_TRANSLATE_NOOP("Zorvane", "Thunderbolt"), "tv"},
      {AudioTransportKind::virtual_, "virtual", QT_TRANSLATE_NOOP("Zorvane", "Virtual"),
       "square.stack.3d.down.right"},
      {AudioTransportKind::aggregate, "aggregate", QT_TRANSLATE_NOOP("Zorvane", "Aggregate"),
       "square.stack.3d.down.right"},
      {AudioTransportKind::unknown, "unknown", QT_TRANSLATE_NOOP("Zorvane", "Other"), "hifispeaker"},
  };
};

// One audio output of the system, identified by the system's unique identifier.
struct AudioOutputDevice {
  QString id;
  QString name;
  std::optional<QString> manufacturer;
  AudioTransportKind transport = AudioTransportKind::unknown;
  bool isDefault = false;
  bool isHeadphoneJack = false;
  std::optional<QString> bluetoothAddress;  // "AC:80:0A:12:34:56"
  std::optional<QString> driverBundleID;

  bool operator==(const AudioOutputDevice&) const = default;

  // The output comes from a driver that is not the system's own (neither the system's audio
  // service nor the sound server's ALSA or BlueZ back-end).
  bool isThirdPartyDriver() const;

  // The address at the start of an identifier such as "ac-80-0a-12-34-56:output", upper-cased and
  // joined by ":"; none unless the first 17 characters hold six two-digit hexadecimal groups.
  static std::optional<QString> bluetoothAddressFromUID(QStringView uid);
};

size_t qHash(const AudioOutputDevice& device, size_t seed = 0);

}  // namespace zor
