/*
 * Runs the level meter on a fake tap platform, where an audio cycle happens just when a test asks
 * for one. Starting the meter adds a pipeline to the platform's list; the tests then call its
 * render callback with buffers of their choosing, check what was written to the output and read
 * the level with takeLevelDB(). The platform's list of calls and the pipelines' destroyed flags
 * show in which order taps come and go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "Support/ExpectError.h"
#include "Support/ZorAudio/FakeAudioTapPlatform.h"
#include "ZorAudio/AudioEngineError.h"
#include "ZorAudio/ProcessLevelMeter.h"

namespace zor {
namespace {

using Platform = test::FakeAudioTapPlatform;
using Samples = std::vector<float>;

constexpr std::int32_t playerPID = 6262;

class LevelMeterTest : public ::testing::Test {
 protected:
  // The meter is started with a process id, while the tap's description names the client by its
  // object id, here 62.
  LevelMeterTest() { platform->addClient(62, playerPID, QStringLiteral("player")); }

  // One IO cycle of the newest pipeline over the given buffers, as the sound server calls it.
  void cycle(std::vector<AudioBuffer> input, std::vector<AudioBuffer> output, std::int64_t tapBuffers) {
    // Takes the last pipeline in the list, so the meter must have been started before a cycle is
    // run.
    const auto& render = platform->pipelines.back()->render;
    render.call(render.context, input, output, tapBuffers);
  }

  // Declared before the meter, because members are initialised in this order and the meter is
  // built from the platform.
  std::shared_ptr<Platform> platform = std::make_shared<Platform>();
  ProcessLevelMeter meter{platform};
};

TEST_F(LevelMeterTest, TapsOneProcessLeavesItAudibleAndPlaysSilence) {
  meter.start(playerPID);
  ASSERT_EQ(platform->pipelines.size(), 1u);
  const auto& pipeline = *platform->pipelines[0];
  EXPECT_EQ(pipeline.description.kind, TapDescription::Kind::mixdownOf);
  EXPECT_EQ(pipeline.description.processes, std::vector<std::uint32_t>{62});
  EXPECT_EQ(pipeline.description.name, "Zorvane level meter");
  EXPECT_TRUE(pipeline.description.isPrivate);
  // Unmuted means the process keeps sounding on its own path. The meter's own output must
  // therefore be silence, or it would be heard twice.
  EXPECT_EQ(pipeline.description.muteBehavior, TapMuteBehavior::unmuted);
  EXPECT_EQ(pipeline.aggregateName, "Zorvane Meter");
  EXPECT_EQ(pipeline.outputDevice, 50u);
  EXPECT_EQ(platform->calls, QStringList({"create", "start"}));

  EXPECT_EQ(meter.takeLevelDB(), std::nullopt);  // no cycle yet
  const auto played = platform->runCycle(0.5f, 0.5f);
  EXPECT_EQ(played.left, Samples(256, 0.0f));
  EXPECT_EQ(played.right, Samples(256, 0.0f));
  // A constant 0.5 in both channels has a mean square of 0.25, about -6.02 dB.
  EXPECT_NEAR(*meter.takeLevelDB(), 20 * std::log10(0.5), 1e-9);
  EXPECT_EQ(meter.takeLevelDB(), std::nullopt);  // taken already
  platform->runCycle(0.0f, 0.0f);
  EXPECT_EQ(meter.takeLevelDB(), std::nullopt);  // silence has no level

  meter.stop();
  // The platform keeps the pipeline in its list after it is destroyed, so the reference can still
  // be read here.
  EXPECT_TRUE(pipeline.destroyed);
  EXPECT_EQ(platform->calls, QStringList({"create", "start", "destroy"}));
}

TEST_F(LevelMeterTest, MeasuresEveryChannelOfTheTapAndNothingElse) {
  meter.start(playerPID);
  // The left channel stays at zero. The device buffer is loud, so counting it by mistake would
  // raise the level, and the output starts at 1 so that untouched samples show.
  Samples device(64, 0.9f), left(480), right(480), interleaved(960), out(64, 1.0f);
  for (int i = 0; i < 480; ++i) {
    right[i] = float(std::sin(2 * std::numbers::pi * 1000 * i / 48000.0));
    interleaved[2 * i + 1] = right[i];
  }
  const auto bytes = [](const Samples& s) { return static_cast<std::uint32_t>(s.size() * 4); };
  const AudioBuffer deviceInput{1, bytes(device), device.data()};
  const AudioBuffer output{1, bytes(out), out.data()};
  // The tap's buffers are the last tapBuffers entries of the input, after those of the device. A
  // full-scale sine has a mean square of 0.5, or -3.01 dB; averaged with a silent channel it is
  // 0.25, or -6.02 dB. Cases without a level give the meter nothing it can measure, yet the output
  // still has to be silenced.
  struct Case {
    const char* name;
    std::vector<AudioBuffer> input;
    std::int64_t tapBuffers;
    std::optional<double> level;
  } cases[] = {
      // A sine on one of two channels: half the power of a full-scale sine.
      {"planar, after a device input, signal on the right plane only",
       {deviceInput, {1, bytes(left), left.data()}, {1, bytes(right), right.data()}},
       2,
       -3.0103 - 3.0103},
      {"interleaved", {deviceInput, {2, bytes(interleaved), interleaved.data()}}, 1, -3.0103 - 3.0103},
      {"fewer buffers than the tap takes", {{1, bytes(right), right.data()}}, 2, std::nullopt},
      {"no tap buffers", {deviceInput}, 0, std::nullopt},
      {"a tap without data", {deviceInput, {2, 64, nullptr}}, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled anew for each case, so that the zeros come from this cycle and not from the one
    // before.
    std::fill(out.begin(), out.end(), 1.0f);
    cycle(c.input, {output}, c.tapBuffers);
    EXPECT_EQ(out, Samples(64, 0.0f));
    // Taking the level also empties the meter, so the next case starts from nothing.
    const auto level = meter.takeLevelDB();
    ASSERT_EQ(level.has_value(), c.level.has_value());
    if (level) EXPECT_NEAR(*level, *c.level, 0.01);
  }
}

TEST_F(LevelMeterTest, AFailedStartThrowsAndLeavesTheRunningTap) {
  // arrange runs after a first start has succeeded, so the trouble it sets up meets the second
  // start alone.
  struct Case {
    const char* name;
    std::function<void(Platform&)> arrange;
    std::int32_t pid;
    AudioEngineError error;
  } cases[] = {
      {"a process the sound server does not know", [](Platform&) {}, 1,
       AudioEngineError::ownProcessUnknown()},
      {"no default output", [](Platform& p) { p.state.defaultOutputName.reset(); }, playerPID,
       AudioEngineError::noOutput()},
      {"the tap is refused",
       [](Platform& p) {
         p.createError = AudioEngineError::coreAudio(QStringLiteral("AudioHardwareCreateProcessTap"), -2);
       },
       playerPID, AudioEngineError::coreAudio(QStringLiteral("AudioHardwareCreateProcessTap"), -2)},
      {"the IO procedure does not start", [](Platform& p) { p.startResult = -5; }, playerPID,
       AudioEngineError::coreAudio(QStringLiteral("AudioDeviceStart"), -5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The changes made by arrange stay on the platform, so each case gets a new one, with a meter
    // of its own.
    platform = std::make_shared<Platform>();
    platform->addClient(62, playerPID, QStringLiteral("player"));
    ProcessLevelMeter local(platform);
    local.start(playerPID);
    const auto running = platform->pipelines.at(0);
    c.arrange(*platform);
    EXPECT_EQ(test::expectError<AudioEngineError>([&] { local.start(c.pid); }), c.error);
    EXPECT_FALSE(running->destroyed);
    // A start that fails after creating its pipeline has to destroy it again. Where the start
    // fails before that, there is no further entry to check.
    for (std::size_t i = 1; i < platform->pipelines.size(); ++i)
      EXPECT_TRUE(platform->pipelines[i]->destroyed);
    // The first tap still measures.
    const auto& render = running->render;
    Samples in(64, 0.5f), out(64);
    // 256 is the size in bytes: 64 floats of four bytes each.
    const AudioBuffer input[] = {{1, 256, in.data()}, {1, 256, in.data()}};
    const AudioBuffer output[] = {{1, 256, out.data()}};
    render.call(render.context, input, output, 2);
    EXPECT_TRUE(local.takeLevelDB().has_value());
  }
}

TEST_F(LevelMeterTest, ANewStartReplacesTheTapOnceItRunsAndReleasingTheMeterEndsIt) {
  auto owned = std::make_unique<ProcessLevelMeter>(platform);
  owned->start(playerPID);
  owned->start(playerPID);
  ASSERT_EQ(platform->pipelines.size(), 2u);
  // The second tap is created and running before the first is destroyed. This order is what lets a
  // failed start leave the earlier tap in place.
  EXPECT_EQ(platform->calls, QStringList({"create", "start", "create", "start", "destroy"}));
  EXPECT_TRUE(platform->pipelines[0]->destroyed);
  // stop() is not called: the meter's destructor has to end the tap that is still running.
  owned.reset();
  EXPECT_TRUE(platform->pipelines[1]->destroyed);
}

}  // namespace
}  // namespace zor
