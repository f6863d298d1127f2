/*
 * Drives the equalizer's audio path by direct calls on the test's thread, on an engine that is
 * never started. readTap copies one cycle's input into two scratch buffers, write spreads two
 * channels over an output list, and render runs a whole cycle with its counters, signal flag and
 * output level. The access struct reads the scratch memory and sets the flag that lets processed
 * sound out. That flag starts off, so a test that expects sound must switch it on before it calls
 * render, which otherwise fills the output with zeros.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <numbers>
#include <vector>

#include "Support/TestClock.h"
#include "Support/ZorAudio/FakeAudioTapPlatform.h"
#include "ZorAudio/ProcessTapEqualizer.h"

namespace zor {

// Stands in zor and not in the unnamed namespace below, because a type in there would be local to
// this file and could not be the one that a friend declaration in a header names.
struct ProcessTapEqualizerTestAccess {
  static void enableOutput(ProcessTapEqualizer& engine, bool on) { engine.outputEnabled_.store(on); }
  static bool signalSeen(const ProcessTapEqualizer& engine) { return engine.signalSeen_.load(); }
  static const float* left(const ProcessTapEqualizer& engine) { return engine.scratchLeft_.get(); }
  static const float* right(const ProcessTapEqualizer& engine) { return engine.scratchRight_.get(); }
};

namespace {

using Access = ProcessTapEqualizerTestAccess;
using Samples = std::vector<float>;

// A buffer over samples the test keeps; bytes defaults to the whole vector.
AudioBuffer buffer(Samples& samples, std::uint32_t channels, std::int64_t bytes = -1) {
  // Sizes are in bytes at 4 per float, so 256 samples give 1024. The buffer borrows the vector's
  // memory, so the vector must outlive it and keep its size.
  return {channels, static_cast<std::uint32_t>(bytes < 0 ? samples.size() * 4 : bytes), samples.data()};
}

// A negative step counts down: ramp(5, -1, -1) gives -1, -2, -3, -4, -5, the mirror of ramp(5, 1).
Samples ramp(std::size_t n, float start, float step = 1.0f) {
  Samples s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = start + step * float(i);
  return s;
}

class RenderTest : public ::testing::Test {
 protected:
  std::shared_ptr<ProcessTapEqualizer> engine = ProcessTapEqualizer::create(
      std::make_shared<test::FakeAudioTapPlatform>(), clock, QCoreApplication::instance());
  TestClock clock;

  // Copies the first n samples, because the next readTap overwrites the scratch memory. Use the
  // frame count that readTap returned as n: samples beyond it do not belong to the last cycle.
  Samples left(std::int64_t n) const { return Samples(Access::left(*engine), Access::left(*engine) + n); }
  Samples right(std::int64_t n) const { return Samples(Access::right(*engine), Access::right(*engine) + n); }
};

TEST_F(RenderTest, ReadTapTakesEachLayoutsLeftAndRight) {
  // Interleaved six channels: frame i holds 10i + channel.
  Samples six(6 * 4);
  // Frame 2 holds 20 to 25, so a correct read puts 20 on the left and 21 on the right, and a wrong
  // stride shows at once.
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 6; ++c) six[i * 6 + c] = float(10 * i + c);
  Samples interleaved = {1, -1, 2, -2, 3, -3};
  Samples planeL = ramp(5, 1), planeR = ramp(5, -1, -1), mono = ramp(3, 7);
  Samples other = ramp(3, 100);

  struct Case {
    const char* name;
    std::vector<AudioBuffer> input;
    // Index of the tap's first buffer in the list; buffers before it belong to a device's own
    // input and are skipped.
    std::int64_t tapIndex;
    // What readTap must return. Input it cannot read counts as 0 frames: 7 bytes, for example,
    // hold no whole frame of two floats, which takes 8.
    std::int64_t frames;
    Samples left, right;
  } cases[] = {
      {"planar stereo after a device input",
       {buffer(other, 1), buffer(planeL, 1), buffer(planeR, 1)},
       1,
       5,
       planeL,
       planeR},
      {"interleaved stereo", {buffer(interleaved, 2)}, 0, 3, {1, 2, 3}, {-1, -2, -3}},
      {"six channels feed their first two", {buffer(six, 6)}, 0, 4, {0, 10, 20, 30}, {1, 11, 21, 31}},
      {"mono plays on both channels", {buffer(mono, 1)}, 0, 3, mono, mono},
      {"a second buffer of two channels is no right plane",
       {buffer(mono, 1), buffer(interleaved, 2)},
       0,
       3,
       mono,
       mono},
      {"fewer bytes than one frame", {buffer(interleaved, 2, 7)}, 0, 0, {}, {}},
      {"a tap index past the buffers", {buffer(mono, 1)}, 1, 0, {}, {}},
      {"a buffer without data", {AudioBuffer{2, 64, nullptr}}, 0, 0, {}, {}},
      {"a buffer of no channels", {AudioBuffer{0, 64, mono.data()}}, 0, 0, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test on a wrong count, since the next two lines copy that many samples out of the
    // scratch memory.
    ASSERT_EQ(engine->readTap(c.input, c.tapIndex), c.frames);
    EXPECT_EQ(left(c.frames), c.left);
    EXPECT_EQ(right(c.frames), c.right);
  }
}

// A cycle of 20000 frames is longer than the scratch buffers, so readTap stops at their size and
// reports the shortened count. Copying on would write past their end.
TEST_F(RenderTest, ReadTapCutsLongCyclesToTheScratchBuffers) {
  Samples planeL(20000, 0.5f), planeR(20000, -0.5f);
  const AudioBuffer input[] = {buffer(planeL, 1), buffer(planeR, 1)};
  EXPECT_EQ(engine->readTap(input, 0), ProcessTapEqualizer::scratchFrames);
}

TEST_F(RenderTest, AShortSecondPlaneLeavesSilenceNotAnEarlierCycle) {
  // The first cycle fills the right scratch buffer with 0.9, a value that would stand out if the
  // second cycle left any of it behind.
  Samples longL(512, 0.25f), longR(512, 0.9f);
  const AudioBuffer first[] = {buffer(longL, 1), buffer(longR, 1)};
  ASSERT_EQ(engine->readTap(first, 0), 512);

  // The left plane sets the frame count, so it stays 512. The right plane supplies 100 samples and
  // the remaining 412 must be written as zeros.
  Samples shortR(100, 0.2f);
  const AudioBuffer second[] = {buffer(longL, 1), buffer(shortR, 1)};
  ASSERT_EQ(engine->readTap(second, 0), 512);
  const auto r = right(512);
  EXPECT_EQ(Samples(r.begin(), r.begin() + 100), Samples(100, 0.2f));
  EXPECT_EQ(Samples(r.begin() + 100, r.end()), Samples(412, 0.0f));
}

// The channels are counted over the whole buffer list, not per buffer. With one channel in total
// it gets the mean, (0.5 - 0.5) / 2 = 0 and (1 + 0) / 2 = 0.5. With more, the first two get left
// and right and the others zeros.
TEST_F(RenderTest, WriteFollowsTheOutputsChannels) {
  const Samples l = {0.5f, 1.0f}, r = {-0.5f, 0.0f};
  // Fills the output beforehand, so a sample that write skips stays -9 and cannot pass for
  // silence.
  constexpr float untouched = -9;
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::size_t>> buffers;  // channels, samples (0: no data)
    std::vector<Samples> expected;
  } cases[] = {
      {"planar stereo", {{1, 2}, {1, 2}}, {{0.5f, 1.0f}, {-0.5f, 0.0f}}},
      {"one channel hears the average", {{1, 2}}, {{0.0f, 0.5f}}},
      {"four interleaved channels: left, right, silence", {{4, 8}}, {{0.5f, -0.5f, 0, 0, 1.0f, 0, 0, 0}}},
      {"four planes", {{1, 2}, {1, 2}, {1, 2}, {1, 2}}, {{0.5f, 1.0f}, {-0.5f, 0}, {0, 0}, {0, 0}}},
      {"a longer buffer is filled with zeros after the frames",
       {{2, 8}},
       {{0.5f, -0.5f, 1.0f, 0, 0, 0, 0, 0}}},
      {"a buffer without data does not count as a channel",
       {{1, 0}, {1, 2}, {1, 2}},
       {{}, {0.5f, 1.0f}, {-0.5f, 0.0f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Samples> storage;
    for (const auto& [channels, n] : c.buffers) storage.emplace_back(n, untouched);
    std::vector<AudioBuffer> output;
    for (std::size_t i = 0; i < storage.size(); ++i) {
      // A sample count of 0 becomes a null data pointer. Such a buffer takes no channel, so in the
      // last case left and right go to the second and third buffers.
      output.push_back(c.buffers[i].second == 0 ? AudioBuffer{c.buffers[i].first, 0, nullptr}
                                                : buffer(storage[i], c.buffers[i].first));
    }
    ProcessTapEqualizer::write(l.data(), r.data(), 2, output);
    EXPECT_EQ(storage, c.expected);
  }
}

TEST_F(RenderTest, SilenceUntilOutputIsEnabledWhileTheCountersRun) {
  // The outputs start at 1.0, so the zeros expected below show that render writes silence and does
  // not merely leave the buffers alone.
  Samples inL(256, 0.5f), inR(256, 0.5f), outL(256, 1.0f), outR(256, 1.0f);
  const AudioBuffer input[] = {buffer(inL, 1), buffer(inR, 1)};
  const AudioBuffer output[] = {buffer(outL, 1), buffer(outR, 1)};
  engine->render(input, output, 0);
  engine->render(input, output, 0);
  EXPECT_EQ(outL, Samples(256, 0.0f));
  EXPECT_EQ(outR, Samples(256, 0.0f));
  EXPECT_EQ(engine->ioCycles(), 2u);
  // Two cycles of 256 frames are captured although none is processed. The counters and the signal
  // flag must run while the output is still silent, because the switch to audible output depends
  // on them.
  EXPECT_EQ(engine->framesCaptured(), 512u);
  EXPECT_EQ(engine->framesProcessed(), 0u);
  EXPECT_TRUE(Access::signalSeen(*engine));
  EXPECT_EQ(engine->takeOutputLevelDB(), std::nullopt);

  Access::enableOutput(*engine, true);
  // The third cycle is the first one processed, so the processed count is 256 and not 768.
  engine->render(input, output, 0);
  EXPECT_EQ(outL, inL);  // a flat bank passes the samples unchanged
  EXPECT_EQ(engine->framesProcessed(), 256u);
}

TEST_F(RenderTest, TheSignalTestNeedsMoreThanTheThreshold) {
  Samples quiet(64, 1e-6f), loud(64, 0.0f), out(64);
  // One sample in the middle is enough, and its magnitude counts, not its sign. A value of exactly
  // 1e-6, as in the quiet buffer, is not yet a signal.
  loud[40] = -2e-6f;
  const AudioBuffer output[] = {buffer(out, 1)};
  const AudioBuffer atThreshold[] = {buffer(quiet, 1)};
  engine->render(atThreshold, output, 0);
  EXPECT_FALSE(Access::signalSeen(*engine));
  const AudioBuffer above[] = {buffer(loud, 1)};
  engine->render(above, output, 0);
  EXPECT_TRUE(Access::signalSeen(*engine));
}

TEST_F(RenderTest, TooFewInputBuffersCaptureNothing) {
  Samples inL(64, 0.5f), out(64, 1.0f);
  const AudioBuffer input[] = {buffer(inL, 1)};
  const AudioBuffer output[] = {buffer(out, 1)};
  Access::enableOutput(*engine, true);
  // An index below zero names no buffer, so nothing is captured. The output must still be cleared,
  // even with output enabled, or the device would play what the buffer held before.
  engine->render(input, output, -1);  // one buffer where the tap takes two
  EXPECT_EQ(engine->framesCaptured(), 0u);
  EXPECT_EQ(out, Samples(64, 0.0f));
  EXPECT_FALSE(Access::signalSeen(*engine));
}

TEST_F(RenderTest, OutputLevelIsTheMeanPowerOfTheProcessedLeftChannel) {
  Access::enableOutput(*engine, true);
  const auto level = [&](Samples l) {
    // The right channel is silent. If the level averaged both channels, the square wave would read
    // about -3 dB and not 0.
    Samples r(l.size()), outL(l.size()), outR(l.size());
    const AudioBuffer input[] = {buffer(l, 1), buffer(r, 1)};
    const AudioBuffer output[] = {buffer(outL, 1), buffer(outR, 1)};
    engine->render(input, output, 0);
    return engine->takeOutputLevelDB();
  };
  // 480 samples at 48000 per second are ten whole periods of 1 kHz, so no partial period skews the
  // mean. The square has a mean power of 1, or 0 dB; the sine has 0.5, and 10 * log10(0.5) is
  // -3.0103.
  Samples square(480), sine(480);
  for (int i = 0; i < 480; ++i) {
    square[i] = (i / 24) % 2 ? 1.0f : -1.0f;
    sine[i] = float(std::sin(2 * std::numbers::pi * 1000 * i / 48000.0));
  }
  EXPECT_NEAR(*level(square), 0.0, 1e-9);
  EXPECT_NEAR(*level(sine), -3.0103, 0.01);
  EXPECT_EQ(engine->takeOutputLevelDB(), std::nullopt);  // taken already
  // Zero power has no finite value in decibels, so silence gives no level at all.
  EXPECT_EQ(level(Samples(480, 0.0f)), std::nullopt);
}

TEST_F(RenderTest, SubnormalSamplesAreFlushedOnTheIOThread) {
  std::vector<double> gains(31, 0.0);
  // One raised band keeps the bank from being flat, so the samples go through real filtering and
  // are not just passed on.
  gains[17] = 6;
  engine->update(gains, -1);
  Access::enableOutput(*engine, true);
  Samples tiny(64, 1e-40f), right(64, 1e-40f), outL(64, 1.0f), outR(64, 1.0f);
  // Makes sure that the test's own thread keeps subnormals; otherwise the zeros below would prove
  // nothing about render.
  ASSERT_NE(tiny[0], 0.0f);  // a subnormal float
  const AudioBuffer input[] = {buffer(tiny, 1), buffer(right, 1)};
  const AudioBuffer output[] = {buffer(outL, 1), buffer(outR, 1)};
  engine->render(input, output, 0);
  EXPECT_EQ(outL, Samples(64, 0.0f));
  EXPECT_EQ(outR, Samples(64, 0.0f));
}

TEST_F(RenderTest, DiagnosticsShowTheFirstCyclesBuffers) {
  EXPECT_EQ(engine->diagnostics(), "io cycles 0, frames captured 0, processed 0");
  Samples inL(256, 0.5f), inR(256, 0.5f), out(512);
  const AudioBuffer input[] = {buffer(inL, 1), buffer(inR, 1)};
  const AudioBuffer output[] = {buffer(out, 2)};
  engine->render(input, output, 0);
  Samples later(128);
  const AudioBuffer laterInput[] = {buffer(later, 1)};
  // The second cycle raises the cycle count to 2 but captures nothing at index -1, so the captured
  // count stays at 256. Its 512-byte input must not replace the layout noted in the first
  // callback.
  engine->render(laterInput, output, -1);
  EXPECT_EQ(engine->diagnostics(),
            "io cycles 2, frames captured 256, processed 0; first callback: input 2 buffer(s) [1ch/1024B, "
            "1ch/1024B], output 1 [2ch/2048B]");
}

}  // namespace
}  // namespace zor
