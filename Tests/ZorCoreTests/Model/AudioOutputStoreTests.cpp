/*
 * Follows output lists from a fake source into AudioOutputStore and checks when the store reports
 * a new default output. A delivered list reaches the store only when the event loop runs; the
 * store then replaces its list and, if the default's identifier differs, calls
 * onDefaultOutputChange. The fixture records these calls in order, so a test checks both how many
 * there were and what they carried.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Support/Async.h"
#include "Support/FakeAudioOutputSource.h"
#include "ZorCore/Model/AudioOutputStore.h"

namespace zor {
namespace {

AudioOutputDevice output(const char* id, bool isDefault, const char* name = "Output") {
  AudioOutputDevice device;
  device.id = id;
  device.name = name;
  device.transport = AudioTransportKind::usb;
  device.isDefault = isDefault;
  return device;
}

// Starts a store on a fake source for each test and records the callback's arguments.
class AudioOutputStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before start, so that the report for the first list can't be missed.
    store.onDefaultOutputChange = [this](const std::optional<AudioOutputDevice>& d) {
      calls.push_back(d);
      EXPECT_EQ(store.defaultOutput(), d);  // called after the list was replaced
    };
    store.start(source);
  }
  // Delivers a list and runs the pending events, so the store is up to date when this returns.
  void deliver(AudioOutputList list) {
    source.deliver(std::move(list));
    test::drainEvents();
  }

  // Declared before the store and therefore destroyed after it, so the source outlives its
  // consumer.
  test::FakeAudioOutputSource source;
  AudioOutputStore store;
  std::vector<std::optional<AudioOutputDevice>> calls;
};

TEST_F(AudioOutputStoreTest, FirstListTellsTheDefaultOutputThenEveryChange) {
  deliver({output("speakers", false), output("dac", true)});
  EXPECT_EQ(store.outputs().size(), 2u);
  ASSERT_EQ(calls.size(), 1u);  // the first list tells where things start
  EXPECT_EQ(calls[0]->id, QStringLiteral("dac"));

  deliver({output("speakers", false), output("dac", true, "Renamed DAC")});
  EXPECT_EQ(calls.size(), 1u);  // same identifier
  EXPECT_EQ(store.defaultOutput()->name, QStringLiteral("Renamed DAC"));

  deliver({output("speakers", true), output("dac", false)});
  // Asserting the size first stops the test before an index past the end.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1]->id, QStringLiteral("speakers"));

  // No output is the default any more, which is reported as an empty optional.
  deliver({output("speakers", false)});
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2], std::nullopt);

  deliver({output("dac", true)});
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[3]->id, QStringLiteral("dac"));
}

TEST_F(AudioOutputStoreTest, FirstListWithoutADefaultOutputTellsNone) {
  deliver({output("speakers", false)});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::nullopt);

  deliver({output("speakers", false), output("hdmi", false)});
  EXPECT_EQ(calls.size(), 1u);  // still none: no change
}

// The first list differs from the empty start and notifies; the equal second one doesn't.
TEST_F(AudioOutputStoreTest, SameListNotifiesOnce) {
  QSignalSpy spy(&store, &AudioOutputStore::changed);
  deliver({output("dac", true)});
  deliver({output("dac", true)});
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(AudioOutputStoreTest, SecondStartDoesNothing) {
  store.start(source);
  EXPECT_EQ(source.startCount(), 1);
  deliver({output("dac", true)});
  EXPECT_EQ(store.outputs().size(), 1u);
}

TEST_F(AudioOutputStoreTest, DestroyedStoreStopsConsuming) {
  auto other = std::make_unique<AudioOutputStore>();
  test::FakeAudioOutputSource otherSource;
  other->start(otherSource);
  EXPECT_FALSE(otherSource.streamEnded());
  other.reset();
  // The stream's end is checked only after the pending events have run.
  test::drainEvents();
  EXPECT_TRUE(otherSource.streamEnded());
  otherSource.deliver({output("dac", true)});  // dropped, nobody left to touch
  test::drainEvents();
}

TEST(AudioOutputStore, Lookups) {
  AudioOutputStore store;
  AudioOutputDevice jack = output("jack", false);
  jack.isHeadphoneJack = true;
  AudioOutputDevice headset = output("ac-80-0a-12-34-56:output", false);
  headset.bluetoothAddress = "AC:80:0A:12:34:56";
  // Sets the list directly, without a source. With two outputs marked as default, the first in the
  // list wins.
  store.setOutputs({output("first", true), jack, output("second", true), headset});

  EXPECT_EQ(store.defaultOutput()->id, QStringLiteral("first"));
  EXPECT_EQ(store.analogHeadphones(), jack);
  // Addresses match regardless of case.
  EXPECT_EQ(store.outputForBluetoothAddress(QStringLiteral("ac:80:0a:12:34:56")), headset);
  EXPECT_EQ(store.outputForBluetoothAddress(QStringLiteral("AC:80:0A:12:34:57")), std::nullopt);
  EXPECT_EQ(store.outputForBluetoothAddress(QString()),
            std::nullopt);  // outputs without an address never match

  store.setOutputs({});
  EXPECT_EQ(store.defaultOutput(), std::nullopt);
  EXPECT_EQ(store.analogHeadphones(), std::nullopt);
}

}  // namespace
}  // namespace zor
