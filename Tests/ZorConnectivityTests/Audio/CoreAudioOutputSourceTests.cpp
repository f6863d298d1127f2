/*
 * Checks how the sound server's sink records become a list of output devices, and how that list
 * reaches a consumer as a stream. The mapping tests call static functions on records made by hand:
 * output turns one sink into a device or drops it, while outputs filters a snapshot, marks the
 * default and sorts. The stream tests publish snapshots on a fake platform and read the channel
 * that start returns. An unchanged list is not sent again, an unread one is replaced by a newer
 * one, and stop or another start ends the channel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stop_token>

#include "Support/Async.h"
#include "Support/ZorConnectivity/FakeAudioPlatform.h"
#include "ZorConnectivity/Audio/CoreAudioOutputSource.h"

namespace zor {
namespace {

using Properties = std::map<QString, QString>;

// The defaults describe a sink on a card without a port. The driver matters because it becomes the
// device's driver when the properties name no "device.api".
AudioSinkRecord sink(QString name, QString description, Properties properties, bool hasCard = true,
                     std::optional<AudioPort> port = std::nullopt, QString driver = "PipeWire") {
  return AudioSinkRecord{.name = std::move(name),
                         .description = std::move(description),
                         .driver = std::move(driver),
                         .hasCard = hasCard,
                         .properties = std::move(properties),
                         .activePort = std::move(port)};
}

// The port type, not its name, separates a headphone jack from speakers on the same built-in card.
const AudioPort headphonePort{"analog-output-headphones", AudioPortType::headphones};
const AudioPort speakerPort{"analog-output-speaker", AudioPortType::other};
const Properties builtInCard{{"device.api", "alsa"},
                             {"device.bus", "pci"},
                             {"device.form_factor", "internal"},
                             {"device.vendor.name", "Intel Corporation"}};

// Builds the expected device. It is not the default because the mapping test passes false for that
// argument.
AudioOutputDevice device(QString id, QString name, AudioTransportKind transport,
                         std::optional<QString> manufacturer, std::optional<QString> driver,
                         bool isHeadphoneJack = false, std::optional<QString> address = std::nullopt) {
  return AudioOutputDevice{.id = std::move(id),
                           .name = std::move(name),
                           .manufacturer = std::move(manufacturer),
                           .transport = transport,
                           .isDefault = false,
                           .isHeadphoneJack = isHeadphoneJack,
                           .bluetoothAddress = std::move(address),
                           .driverBundleID = std::move(driver)};
}

// The port goes before the bus: an HDMI port on the PCI card gives HDMI, not built-in. Bluetooth
// is recognized by its API or its bus, and the "bap-sink" profile makes it LE. A sink without a
// card is virtual, and a card on an unlisted bus is unknown.
TEST(CoreAudioOutputMapping, OneRecordPerSink) {
  struct Case {
    const char* what;
    AudioSinkRecord sink;
    // No value means that the sink must not be listed, as for the equalizer's own sink and one
    // without a name, which would have no usable id.
    std::optional<AudioOutputDevice> expected;
  };
  // A headphone port counts as a jack just on the built-in card, and an address is taken just from
  // Bluetooth sinks. It must have six pairs: "AA:BB:CC:DD:EE" has five, so the device is kept
  // without an address. An empty driver also becomes no value.
  const Case cases[] = {
      {"built-in speakers", sink("alsa_output.pci.analog", "Built-in Audio", builtInCard, true, speakerPort),
       device("alsa_output.pci.analog", "Built-in Audio", AudioTransportKind::builtIn, "Intel Corporation",
              "alsa")},
      {"built-in headphone jack",
       sink("alsa_output.pci.analog", "Built-in Audio", builtInCard, true, headphonePort),
       device("alsa_output.pci.analog", "Built-in Audio", AudioTransportKind::builtIn, "Intel Corporation",
              "alsa", true)},
      {"HDMI output of the built-in card",
       sink("alsa_output.pci.hdmi", "HDMI", builtInCard, true,
            AudioPort{"hdmi-output-0", AudioPortType::hdmi}),
       device("alsa_output.pci.hdmi", "HDMI", AudioTransportKind::hdmi, "Intel Corporation", "alsa")},
      {"USB headset on a headphone port, with an address-like property: no jack, no address",
       sink("alsa_output.usb-headset", "USB Headset",
            {{"device.api", "alsa"},
             {"device.bus", "usb"},
             {"device.form_factor", "headset"},
             {"api.bluez5.address", "0A:1B:2C:3D:4E:5F"}},
            true, headphonePort),
       device("alsa_output.usb-headset", "USB Headset", AudioTransportKind::usb, std::nullopt, "alsa")},
      {"Bluetooth headphones: address upper-cased",
       sink("bluez_output.0A_1B.1", "WH-1000XM5",
            {{"device.api", "bluez5"},
             {"device.bus", "bluetooth"},
             {"api.bluez5.address", "0a:1b:2c:3d:4e:5f"},
             {"api.bluez5.profile", "a2dp-sink"}},
            true, AudioPort{"headphone-output", AudioPortType::headphones}),
       device("bluez_output.0A_1B.1", "WH-1000XM5", AudioTransportKind::bluetooth, std::nullopt, "bluez5",
              false, "0A:1B:2C:3D:4E:5F")},
      {"Bluetooth LE Audio",
       sink("bluez_output.le", "Earbuds",
            {{"device.api", "bluez5"},
             {"api.bluez5.address", "AA:BB:CC:DD:EE:01"},
             {"api.bluez5.profile", "bap-sink"}}),
       device("bluez_output.le", "Earbuds", AudioTransportKind::bluetoothLE, std::nullopt, "bluez5", false,
              "AA:BB:CC:DD:EE:01")},
      {"Bluetooth with a broken address",
       sink("bluez_output.x", "Speaker",
            {{"device.bus", "bluetooth"}, {"api.bluez5.address", "AA:BB:CC:DD:EE"}}),
       device("bluez_output.x", "Speaker", AudioTransportKind::bluetooth, std::nullopt, "PipeWire")},
      {"PulseAudio's Bluetooth module keeps the address in device.string",
       sink("bluez_sink.x", "Speaker", {{"device.bus", "bluetooth"}, {"device.string", "aa:bb:cc:dd:ee:02"}},
            true, std::nullopt, "module-bluez5-device.c"),
       device("bluez_sink.x", "Speaker", AudioTransportKind::bluetooth, std::nullopt,
              "module-bluez5-device.c", false, "AA:BB:CC:DD:EE:02")},
      {"null sink without a card: virtual, the driver stands in for the API",
       sink("null", "Null Output", {{"factory.name", "support.null-audio-sink"}}, false),
       device("null", "Null Output", AudioTransportKind::virtual_, std::nullopt, "PipeWire")},
      {"a card on another bus", sink("fw", "FireWire", {{"device.bus", "firewire"}}, true, std::nullopt, ""),
       device("fw", "FireWire", AudioTransportKind::unknown, std::nullopt, std::nullopt)},
      {"no description: the name", AudioSinkRecord{.name = "plain", .hasCard = false},
       device("plain", "plain", AudioTransportKind::virtual_, std::nullopt, std::nullopt)},
      {"empty description: the name", sink("blank", "", {}, false, std::nullopt, ""),
       device("blank", "blank", AudioTransportKind::virtual_, std::nullopt, std::nullopt)},
      {"the equalizer's own sink",
       sink("zorvane-equalizer.1", "Zorvane", {{"zorvane.private", "true"}}, false), std::nullopt},
      {"a sink without a name", sink("", "Nameless", {}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CoreAudioOutputSource::output(c.sink, false), c.expected);
  }
}

TEST(CoreAudioOutputMapping, DefaultFirstThenCaseSensitiveNameOrder) {
  // The order here is scrambled on purpose, with two sinks described as "a" and the default in
  // second place, so that neither the server's order nor a plain sort would pass.
  const AudioSinkSnapshot snapshot{
      .sinks = {sink("s-a", "a", {}, false), sink("s-m", "m", {}, false),
                sink("s-eq", "Equalizer", {{"zorvane.private", "true"}}, false), sink("s-Z", "Z", {}, false),
                sink("s-B", "B", {}, false), sink("s-a2", "a", {}, false)},
      .defaultSink = "s-m"};
  const auto list = CoreAudioOutputSource::outputs(snapshot);
  std::vector<QString> ids;
  // Compares ids, because the two devices named "a" could not be told apart by name.
  for (const auto& d : list) ids.push_back(d.id);
  // Upper case sorts before lower case; equal names keep the server's order.
  EXPECT_EQ(ids, (std::vector<QString>{"s-m", "s-B", "s-Z", "s-a", "s-a2"}));
  // Guards the access to the first element below.
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(list[0].isDefault);
  // Exactly one device carries the mark; being first in the list does not by itself make a device
  // the default.
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& d) { return d.isDefault; }), 1);

  // The equalizer's sink as the default: listed is none, and no output is marked default.
  const auto withoutDefault =
      CoreAudioOutputSource::outputs({.sinks = snapshot.sinks, .defaultSink = "s-eq"});
  // The default is looked for among the sinks that remain after filtering. When it names the
  // hidden sink, nothing takes its place, and a consumer has to cope with a list without a
  // default.
  EXPECT_TRUE(
      std::none_of(withoutDefault.begin(), withoutDefault.end(), [](const auto& d) { return d.isDefault; }));
}

class CoreAudioOutputStream : public ::testing::Test {
 protected:
  // Each name serves as both id and description, so the expected lists can be written as ids while
  // the sorting works on the same text.
  AudioSinkSnapshot snapshot(std::vector<QString> names, QString defaultSink) {
    AudioSinkSnapshot s{.sinks = {}, .defaultSink = defaultSink};
    for (const auto& n : names) s.sinks.push_back(sink(n, n, {}, false));
    return s;
  }
  std::vector<QString> next(AsyncChannel<AudioOutputList>& stream) {
    auto list = test::await(stream.next(std::stop_token{}), 1000);
    std::vector<QString> ids;
    // A marker that no published sink uses, so a closed channel cannot be confused with an empty
    // list.
    if (!list) return {"(ended)"};
    for (const auto& d : *list) ids.push_back(d.id);
    return ids;
  }

  // Declared before the source, which is constructed from it.
  std::shared_ptr<test::FakeAudioPlatform> platform = std::make_shared<test::FakeAudioPlatform>();
  CoreAudioOutputSource source{platform};
};

TEST_F(CoreAudioOutputStream, FirstListAtOnceThenEveryChangeWithTheNewestOnly) {
  // Published before start, so the first list has to come from the current state and not from a
  // later change.
  platform->publish(snapshot({"b", "a"}, "b"));
  auto stream = source.start();
  EXPECT_EQ(next(*stream), (std::vector<QString>{"b", "a"}));

  // The default changes: the new default comes first.
  platform->publish(snapshot({"b", "a"}, "a"));
  EXPECT_EQ(next(*stream), (std::vector<QString>{"a", "b"}));

  // The same list again is not delivered again.
  platform->publish(snapshot({"b", "a"}, "a"));
  // Looks at the buffer and does not read, since a read would wait for a list that must not come.
  EXPECT_EQ(stream->bufferedCount(), 0u);

  // A consumer that reads slowly gets only the latest list.
  platform->publish(snapshot({"b", "a", "c"}, "a"));
  // Replaces the unread list with "c" in it. The channel holds one list at most, so the consumer
  // skips the middle state and the buffer is empty after one read.
  platform->publish(snapshot({"b"}, "b"));
  EXPECT_EQ(next(*stream), (std::vector<QString>{"b"}));
  EXPECT_EQ(stream->bufferedCount(), 0u);
}

TEST_F(CoreAudioOutputStream, StopEndsTheWatchAndTheStream) {
  platform->publish(snapshot({"a"}, "a"));
  auto stream = source.start();
  // The count is the number of watches open on the platform: start opens one and stop must close
  // it, or the source would go on receiving snapshots.
  EXPECT_EQ(platform->watchCount(), 1);
  test::await(source.stop(std::stop_token{}));
  EXPECT_EQ(platform->watchCount(), 0);
  // Arrives after the stop and must reach nobody; if it did, the read below would return both
  // names.
  platform->publish(snapshot({"a", "b"}, "a"));
  // What was delivered before the stop is still read, then the stream ends.
  EXPECT_EQ(next(*stream), (std::vector<QString>{"a"}));
  // The end comes after the buffered list, not in place of it, so a consumer can read until the
  // channel ends without losing the last state.
  EXPECT_EQ(next(*stream), (std::vector<QString>{"(ended)"}));
}

TEST_F(CoreAudioOutputStream, StartingAgainEndsTheFirstStreamAndDeliversTheCurrentList) {
  platform->publish(snapshot({"a"}, "a"));
  auto first = source.start();
  EXPECT_EQ(next(*first), (std::vector<QString>{"a"}));
  // Started without a stop in between. The source gives up its first watch and ends the first
  // channel, so a reader still waiting there is released and one watch remains.
  auto second = source.start();
  EXPECT_EQ(platform->watchCount(), 1);
  EXPECT_EQ(next(*first), (std::vector<QString>{"(ended)"}));
  // The same list as before the restart: the new stream still gets it.
  EXPECT_EQ(next(*second), (std::vector<QString>{"a"}));
}

}  // namespace
}  // namespace zor
