/*
 * Checks what is derived from an audio output's identifier and driver name, namely a Bluetooth
 * address and a third-party flag, along with the texts of the transport kinds. The first two tests
 * are tables of input and expected result. The last one guards the agreement of equality and
 * hashing.
 */
#include <gtest/gtest.h>

#include "ZorCore/Model/AudioOutputDevice.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

TEST(AudioOutputDevice, BluetoothAddressFromUID) {
  // The address is read from the first 17 characters, six groups of two digits and five dashes (6
  // × 2 + 5), so a suffix such as ":output" falls away. The groups are upper-cased and joined with
  // colons.
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"00-1A-7D-DA-71-13:output", "00:1A:7D:DA:71:13"},
      {"ac-80-0a-12-34-56:input", "AC:80:0A:12:34:56"},
      {"ac-80-0a-12-34-56", "AC:80:0A:12:34:56"},
      {"00-1A-7D-DA-71", std::nullopt},               // five groups
      {"00-1A-7D-DA-7-113", std::nullopt},            // groups of one and three characters
      {"00:1A:7D:DA:71:13", std::nullopt},            // colons are not separators here
      {"0G-1A-7D-DA-71-13", std::nullopt},            // not hexadecimal
      {"00-1A-7D-DA-71-13-22", "00:1A:7D:DA:71:13"},  // only the first 17 characters count
      {"00--1A-7D-DA-71-13", std::nullopt},           // the empty piece is dropped, "1" is cut short
      {"BuiltInSpeakerDevice", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [uid, address] : cases)
    EXPECT_EQ(AudioOutputDevice::bluetoothAddressFromUID(QString::fromLatin1(uid)), address) << uid;
  // The 17 characters are characters, not UTF-16 units: a mark on the last digit belongs to it.
  EXPECT_EQ(AudioOutputDevice::bluetoothAddressFromUID(QStringLiteral("00-1A-7D-DA-71-13\u0301:output")),
            std::nullopt);
}

TEST(AudioOutputDevice, ThirdPartyDriver) {
  // The prefix counts with its final dot, so "com.applesauce.driver" is third-party. An absent
  // driver isn't, but an empty text is. "alsa" matches in either case.
  const std::pair<std::optional<QString>, bool> cases[] = {
      {std::nullopt, false},
      {"com.apple.audio.CoreAudio", false},
      {"com.apple.", false},
      {"com.example.VirtualCable", true},
      {"com.applesauce.driver", true},
      {"", true},
      {"alsa", false},
      {"ALSA", false},
      {"bluez5", false},
      {"PipeWire", true},
      {"module-null-sink.c", true},
  };
  for (const auto& [bundle, thirdParty] : cases) {
    AudioOutputDevice device;
    device.driverBundleID = bundle;
    EXPECT_EQ(device.isThirdPartyDriver(), thirdParty) << bundle.value_or("(none)").toStdString();
  }
}

TEST(AudioTransportKind, RawTextsNamesAndJson) {
  EXPECT_EQ(allCases<AudioTransportKind>().size(), 11u);
  // The enumerator has an underscore because virtual is a C++ keyword; the stored text doesn't.
  EXPECT_EQ(rawValue(AudioTransportKind::virtual_), QStringLiteral("virtual"));
  EXPECT_EQ(fromRaw<AudioTransportKind>(u"bluetoothLE"), AudioTransportKind::bluetoothLE);
  EXPECT_EQ(fromRaw<AudioTransportKind>(u"BluetoothLE"), std::nullopt);
  EXPECT_EQ(displayName(AudioTransportKind::unknown), QStringLiteral("Other"));
  EXPECT_EQ(symbolName(AudioTransportKind::airPlay), QStringLiteral("airplayaudio"));
  EXPECT_EQ(toJson(AudioTransportKind::builtIn), QJsonValue(QStringLiteral("builtIn")));
  // Unknown text throws when decoding JSON, whereas fromRaw returns no value.
  EXPECT_THROW(fromJson<AudioTransportKind>(QJsonValue(QStringLiteral("optical"))), DecodingError);
}

TEST(AudioOutputDevice, HashTellsAbsentFromEmpty) {
  AudioOutputDevice absent;
  absent.id = "a";
  AudioOutputDevice empty = absent;
  // A null QString inside the optional still counts as a value, so this differs from no
  // manufacturer.
  empty.manufacturer = QString();
  EXPECT_NE(absent, empty);
  EXPECT_NE(qHash(absent), qHash(empty));
  // Equal devices must hash equally, or hashed containers would lose them.
  EXPECT_EQ(qHash(absent), qHash(AudioOutputDevice(absent)));
}

}  // namespace
}  // namespace zor
