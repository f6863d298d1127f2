/*
 * Plays generated tones with pw-cat, records the output with pw-record and compares the loudness
 * of short windows before, during and after the equalizer or the meter runs. Routing is judged
 * separately, from the link objects in the platform's registry. The recording tests note moments
 * with now() and later cut the recording into phases at those marks, so record(), which starts
 * that clock, has to come before the first mark. A reader task appends the engine's statuses to a
 * shared list, which the equalizer tests wait on and compare.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/PrivateService.h"
#include "Support/SoundSession.h"
#include "Support/ZorPersistence/KeptFiles.h"
#include "ZorAudio/AudioEngineError.h"
#include "ZorAudio/PipeWire/PipeWireTapPlatform.h"
#include "ZorAudio/ProcessLevelMeter.h"
#include "ZorAudio/ProcessTapEqualizer.h"
#include "ZorCore/Audio/EqualizerPresetLibrary.h"
#include "ZorCore/Audio/EqualizerResponse.h"

// The engine and the level meter on the private PipeWire with WirePlumber: a tone played by another
// program through the default output, recorded from the null sink's monitor.

namespace zor {
namespace {

using Status = SystemEqualizerStatus;
constexpr double rate = 48000;
// This is the peak. A boost of 12 dB multiplies it by about 3.98, to roughly 0.2, still far below
// full scale at 1.0.
constexpr float amplitude = 0.05f;  // -29 dB: room for +12 dB

// Both pointers are taken by value, so the coroutine's frame keeps the channel and the list alive
// while it is suspended. The loop ends once next() yields nothing.
Task<void> collect(std::shared_ptr<AsyncChannel<Status>> channel, std::shared_ptr<std::vector<Status>> into,
                   std::stop_token token) {
  while (auto status = co_await channel->next(token)) into->push_back(*status);
}

// Writes a stereo WAV file of 32-bit floats with the same sine in both channels. When the file
// cannot be opened, ASSERT_TRUE fails the test but returns from this function alone; the caller
// carries on.
void writeTone(const QString& path, double seconds, float level = amplitude, double frequency = 1000) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  QByteArray data;
  // Eight bytes a frame: two channels of four-byte floats. Twenty seconds make 960,000 frames and
  // 7,680,000 bytes.
  data.resize(frames * 8);
  auto* samples = reinterpret_cast<float*>(data.data());
  for (std::uint32_t i = 0; i < frames; ++i)
    samples[2 * i] = samples[2 * i + 1] =
        level * float(std::sin(2 * std::numbers::pi * frequency * i / rate));
  // These copy the number's bytes as they lie in memory. WAV fields are little-endian, so the
  // header relies on a little-endian host.
  auto u32 = [](std::uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The RIFF size leaves out its own first eight bytes: 4 for "WAVE", 24 for the format chunk and
  // 8 for the data chunk's header make the 36. In the format chunk, 3 means floating point,
  // followed by the channels, the rate, bytes per second, bytes per frame and bits per sample.
  file.write("RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(3) + u16(2) + u32(48000) +
             u32(48000 * 8) + u16(8) + u16(32) + "data" + u32(data.size()) + data);
}

// The left channel of a float WAV file.
std::vector<float> readLeft(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // The tag is searched for, as a recorder may put other chunks before the samples, which then do
  // not start at byte 44.
  const auto data = bytes.indexOf("data");
  if (data < 0) return {};
  std::vector<float> left;
  // Skips the four-byte tag and the four-byte size after it. The count below comes from the file's
  // length, so the size stated in the header is not used.
  const auto* samples = reinterpret_cast<const float*>(bytes.constData() + data + 8);
  const auto count = (bytes.size() - data - 8) / 8;
  for (qsizetype i = 0; i < count; ++i) left.push_back(samples[2 * i]);
  return left;
}

// Levels in dB of consecutive 10 ms windows (ten periods of the tone).
std::vector<double> windowLevels(const std::vector<float>& samples) {
  std::vector<double> levels;
  // Whole periods have the same sum of squares wherever the window starts in the wave, so a steady
  // tone gives steady levels. A remainder shorter than 480 samples is dropped.
  for (std::size_t start = 0; start + 480 <= samples.size(); start += 480) {
    double sum = 0;
    for (std::size_t i = start; i < start + 480; ++i) sum += double(samples[i]) * samples[i];
    // The floor keeps the logarithm finite: complete silence comes out as -200 dB.
    levels.push_back(10 * std::log10(std::max(sum / 480, 1e-20)));
  }
  return levels;
}

// The median level between two moments (seconds from the recording's start).
double median(const std::vector<double>& levels, double from, double to) {
  // There are 100 windows a second, so 0.5 s is index 50. A negative start is moved to 0, and an
  // end beyond the recording to its last window.
  const auto first = static_cast<std::size_t>(std::max(from, 0.0) * 100);
  const auto last = std::min(levels.size(), static_cast<std::size_t>(to * 100));
  // An empty stretch gives the level of silence, far from what the tests expect, so a recording
  // that is too short fails their comparisons.
  if (first >= last) return -200;
  std::vector<double> part(levels.begin() + first, levels.begin() + last);
  // Only the middle element has to be in its sorted place. With an even number of windows that is
  // the upper of the two middle ones. A few windows with a click or a gap barely move the result.
  std::nth_element(part.begin(), part.begin() + part.size() / 2, part.end());
  return part[part.size() / 2];
}

class SoundSessionEqualizer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::usePrivateSoundSession());
    connectEngine();
  }
  // Kept apart from SetUp so that a derived fixture can choose another sound session first. The
  // engine has to exist before the reader is spawned, because the reader takes its status channel
  // from it.
  void connectEngine() {
    ASSERT_TRUE(dir.isValid());
    platform = pipewire::PipeWireTapPlatform::connect();
    engine = ProcessTapEqualizer::create(platform, SystemClock::shared());
    reader = spawn([this](std::stop_token t) { return collect(engine->statusUpdates(), statuses, t); });
  }
  // Also runs after a SetUp that failed, when there may be no engine yet. The engine stops while
  // the reader is still listening, and the programs are killed after that.
  void TearDown() override {
    if (engine) test::await(engine->stop({}));
    reader.cancel();
    for (auto* process : {&player, &recorder}) {
      if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(2000);
      }
    }
  }

  // Returns once the registry shows a link from the tone to the output, while the program plays on
  // in the background. The duration therefore has to cover everything the test does afterwards.
  void play(double seconds) {
    const auto tone = dir.filePath("tone.wav");
    writeTone(tone, seconds);
    player.start("pw-cat", {"--playback", tone});
    ASSERT_TRUE(player.waitForStarted());
    ASSERT_TRUE(test::runUntil([&] { return playerNode() && linkedTo(*playerNode(), outputNode()); }))
        << "the tone does not reach the output";
  }
  // The stream.capture.sink property makes pw-record capture what the sink plays instead of a
  // source. The clock starts when the program has started, which is close to the first recorded
  // sample but not exact; the tests leave margins around their marks for this.
  void record() {
    recorder.start("pw-record",
                   {"--target", test::soundSessionOutput(), "-P", "{ stream.capture.sink = true }",
                    "--format", "f32", "--channels", "2", "--rate", "48000", dir.filePath("rec.wav")});
    ASSERT_TRUE(recorder.waitForStarted());
    clock.start();
  }
  // An interrupt lets pw-record end in its own way and finish the file, where a hard kill could
  // leave samples unwritten. The file is read after the program has had up to three seconds to
  // exit.
  std::vector<float> stopRecording() {
    ::kill(static_cast<pid_t>(recorder.processId()), SIGINT);
    recorder.waitForFinished(3000);
    return readLeft(dir.filePath("rec.wav"));
  }
  double now() const { return double(clock.elapsed()) / 1000; }
  // The limit is a second longer than the wait, so the condition ends it and not the timeout.
  void wait(int ms) {
    QElapsedTimer t;
    t.start();
    test::runUntil([&] { return t.elapsed() >= ms; }, ms + 1000);
  }
  // Compares just the newest status: one that is replaced before a check sees it does not count.
  bool waitForStatus(const Status& status, int ms = 5000) {
    return test::runUntil([&] { return !statuses->empty() && statuses->back() == status; }, ms);
  }

  // Finds the first playing pw-cat stream. It cannot tell two of them apart, which is why the
  // meter test looks its streams up by process id.
  std::optional<std::uint32_t> playerNode() {
    for (const auto& [id, o] : platform->registry().objects) {
      if (o.type == AudioObjectType::node && o.properties.value("node.name") == "pw-cat" &&
          o.properties.value("media.class") == "Stream/Output/Audio")
        return id;
    }
    return std::nullopt;
  }
  std::uint32_t outputNode() {
    for (const auto& [id, o] : platform->registry().objects) {
      if (o.type == AudioObjectType::node && o.properties.value("node.name") == test::soundSessionOutput())
        return id;
    }
    return 0;
  }
  std::optional<std::uint32_t> ourSink() {
    for (const auto& [id, o] : platform->registry().objects) {
      if (o.type == AudioObjectType::node && o.properties.value("zorvane.private") == "true" &&
          o.properties.value("media.class") == "Audio/Sink")
        return id;
    }
    return std::nullopt;
  }
  // One link is enough: a stereo stream with a single channel connected already counts as linked.
  bool linkedTo(std::uint32_t from, std::uint32_t to) {
    for (const auto& [id, o] : platform->registry().objects) {
      if (o.type == AudioObjectType::link && o.properties.value("link.output.node").toUInt() == from &&
          o.properties.value("link.input.node").toUInt() == to)
        return true;
    }
    return false;
  }
  // The user's routing: the tone goes to the output and nowhere else, and nothing of ours is left.
  bool routingIsTheUsers() {
    const auto registry = platform->registry();
    for (const auto& [id, o] : registry.objects)
      if (o.properties.value("zorvane.private") == "true") return false;
    const auto node = playerNode();
    if (!node) return false;
    int links = 0;
    for (const auto& [id, o] : registry.objects)
      if (o.type == AudioObjectType::link && o.properties.value("link.output.node").toUInt() == *node)
        ++links;
    // A stereo tone has one link for each channel. With two links in all, a further connection to
    // some other node would raise the count and fail the check.
    return linkedTo(*node, outputNode()) && links == 2;
  }

  QTemporaryDir dir;
  std::shared_ptr<pipewire::PipeWireTapPlatform> platform;
  std::shared_ptr<ProcessTapEqualizer> engine;
  std::shared_ptr<std::vector<Status>> statuses = std::make_shared<std::vector<Status>>();
  TaskHandle reader;
  QProcess player, recorder;
  QElapsedTimer clock;
};

TEST_F(SoundSessionEqualizer, BoostsTheToneByTheCurveWithoutPlayingItTwiceAndGivesTheRoutingBack) {
  std::vector<double> sliders(10, 0.0);
  sliders[5] = 12;  // 1 kHz
  const auto gains = EqualizerResponse::filterGains(sliders, EqualizerPresetLibrary::frequencies);
  // The expected boost is computed from the same gains the engine gets, since the curve's level at
  // 1 kHz need not be exactly the slider's 12 dB.
  const double response = EqualizerResponse::responseDB(1000, EqualizerResponse::filterFrequencies(), gains,
                                                        EqualizerResponse::filterBandwidthOctaves, 0, rate);

  record();
  play(20);
  // Leaves a stretch of untouched tone to measure the later phases against.
  wait(1000);
  const double started = now();
  test::await(engine->start(gains, 0, {}));
  ASSERT_TRUE(waitForStatus(Status::running("Test Output", 48000)))
      << statuses->back().displayText().toStdString();
  const double running = now();
  ASSERT_TRUE(ourSink());
  // The session manager moves the tone to our sink: it reaches the output only through the filter.
  EXPECT_TRUE(test::runUntil(
      [&] { return linkedTo(*playerNode(), *ourSink()) && !linkedTo(*playerNode(), outputNode()); }, 2000));
  wait(1200);

  const double flat = now();
  engine->update(std::vector<double>(31, 0.0), 0);  // on, flat: the tone as it was
  wait(1200);

  const double stopped = now();
  test::await(engine->stop({}));
  // There is no waiting here: by the time stop() has completed, the reader must already have
  // received the final status.
  EXPECT_EQ(statuses->back(), Status::off());
  EXPECT_TRUE(test::runUntil([&] { return routingIsTheUsers(); }, 3000)) << "the routing was not given back";
  wait(1000);
  const double end = now();

  const auto levels = windowLevels(stopRecording());
  // A full recording has 100 windows a second; asking for 90 allows for a late start of the
  // recorder. A test of 8 seconds needs more than 720 windows.
  ASSERT_GT(levels.size(), static_cast<std::size_t>(end * 90));
  // Each phase is trimmed at both ends, so that neither the switch nor the offset between clock
  // and recording falls into it.
  const double before = median(levels, 0.5, started - 0.1);
  const double processed = median(levels, running + 0.3, flat - 0.2);
  // A sine's effective level is its peak divided by the square root of two: 0.05 gives about
  // -29.03 dB. This shows that the output itself neither boosts nor weakens the tone.
  EXPECT_NEAR(before, 20 * std::log10(amplitude / std::numbers::sqrt2), 0.5);
  EXPECT_NEAR(processed - before, response, 0.5);
  EXPECT_NEAR(median(levels, flat + 0.3, stopped - 0.2), before, 0.5);
  EXPECT_NEAR(median(levels, stopped + 0.5, end - 0.2), before, 0.5);
  // Never the original and the processed tone at once, at the switch or at any other time.
  EXPECT_LE(*std::max_element(levels.begin(), levels.end()), processed + 0.5);
}

TEST_F(SoundSessionEqualizer, WhenOurNodeIsDestroyedTheAppsPlayWhereTheyDidBefore) {
  play(10);
  std::vector<double> gains(31, 0.0);
  gains[17] = 6;
  test::await(engine->start(gains, -6, {}));
  ASSERT_TRUE(waitForStatus(Status::running("Test Output", 48000)));
  ASSERT_TRUE(ourSink());

  // Another client asks the server to remove our sink, so the engine learns of it from outside.
  // execute() blocks until pw-cli has finished.
  QProcess::execute("pw-cli", {"destroy", QString::number(*ourSink())});
  EXPECT_TRUE(waitForStatus(Status::failed("Zorvane Equalizer node failed (OSStatus -32 / -)")));
  // stop() has not been called at this point: the failure by itself has to clear away our objects
  // and restore the links.
  EXPECT_TRUE(test::runUntil([&] { return routingIsTheUsers(); }, 3000)) << "the routing was not given back";
}

// The sound server killed under the running equalizer, on a session of this test's own.
class PeerLossEqualizer : public SoundSessionEqualizer {
 protected:
  // Does not call the base SetUp, which would connect to the shared session. The private one has
  // to be selected before connectEngine() connects the platform.
  void SetUp() override {
    session = test::PrivateService::start("start-sound-session", "stop-sound-session");
    ASSERT_TRUE(session);
    ASSERT_TRUE(test::useSoundSessionIn(session->dir().toLocal8Bit()));
    connectEngine();
  }
  // The order matters. The base stops the engine first, then the engine goes before the platform
  // it works on, and the session goes last. Left to the destructors, the session would go first,
  // as members of the derived class are destroyed before those of the base.
  void TearDown() override {
    SoundSessionEqualizer::TearDown();
    engine.reset();
    platform.reset();
    session.reset();
  }
  std::unique_ptr<test::PrivateService> session;
  test::KeptFiles kept;
};

TEST_F(PeerLossEqualizer, FailsAtOnceWhenTheServerDiesAndStartsAgainOnceItIsBack) {
  play(20);
  std::vector<double> gains(31, 0.0);
  gains[17] = 6;
  test::await(engine->start(gains, -6, {}));
  ASSERT_TRUE(waitForStatus(Status::running("Test Output", 48000)));

  QElapsedTimer sinceKill;
  ASSERT_TRUE(session->kill("pipewire"));
  sinceKill.start();
  ASSERT_TRUE(
      test::runUntil([&] { return std::holds_alternative<Status::Failed>(statuses->back().value()); }, 1000))
      << statuses->back().displayText().toStdString();
  EXPECT_LT(sinceKill.elapsed(), 1000);
  // Nothing waits on the dead server: stopping answers at once, and no output is left to list.
  QElapsedTimer stopping;
  stopping.start();
  // The limit of 1000 ms keeps a hanging stop from blocking the test; the stricter 500 ms is what
  // is actually asked of it.
  test::await(engine->stop({}), 1000);
  EXPECT_LT(stopping.elapsed(), 500);
  EXPECT_EQ(statuses->back(), Status::off());
  EXPECT_TRUE(platform->registry().objects.empty());
  // With an empty registry there is no default output to find. The start still completes, and the
  // error arrives as a status.
  test::await(engine->start(gains, -6, {}), 2000);
  EXPECT_TRUE(waitForStatus(Status::failed(AudioEngineError::noOutput().errorDescription()), 1000))
      << statuses->back().displayText().toStdString();
  test::await(engine->stop({}), 1000);

  // The server is back: the same engine starts again, and stopping gives the user's routing back.
  player.kill();
  // play() uses the same QProcess again, and that refuses to start while its earlier program is
  // running.
  player.waitForFinished(2000);
  ASSERT_TRUE(session->restart());
  play(20);
  // play() returns at the first link. This waits until both channels are connected, so the engine
  // starts from settled routing.
  ASSERT_TRUE(test::runUntil([&] { return routingIsTheUsers(); }, 3000));
  test::await(engine->start(gains, -6, {}));
  ASSERT_TRUE(waitForStatus(Status::running("Test Output", 48000)))
      << statuses->back().displayText().toStdString();
  ASSERT_TRUE(ourSink());
  test::await(engine->stop({}));
  EXPECT_TRUE(test::runUntil([&] { return routingIsTheUsers(); }, 3000)) << "the routing was not given back";
  kept.expectIntact();
}

// The meter on the same session and helpers; the engine stays off.
using SoundSessionLevelMeter = SoundSessionEqualizer;

TEST_F(SoundSessionLevelMeter, MeasuresOneProgramWhichKeepsPlayingAsBefore) {
  // Two programs: the measured 1 kHz tone, and a louder 500 Hz one beside it.
  record();
  play(10);
  QProcess other;
  const auto otherTone = dir.filePath("other.wav");
  // Twice the amplitude is 6 dB louder, so a tap that took this program too would be plainly off.
  // At 500 Hz a 10 ms window holds five whole periods.
  writeTone(otherTone, 10, 2 * amplitude, 500);
  other.start("pw-cat", {"--playback", otherTone});
  ASSERT_TRUE(other.waitForStarted());
  // Ends the second program on early returns from failed assertions too; TearDown looks after the
  // player and the recorder alone.
  const auto stopOther = qScopeGuard([&] {
    other.kill();
    other.waitForFinished(2000);
  });
  // Goes from the stream to its client and compares the process id recorded there, since both
  // streams carry the name pw-cat.
  const auto nodeOf = [&](qint64 pid) -> std::optional<std::uint32_t> {
    const auto registry = platform->registry();
    for (const auto& [id, o] : registry.objects) {
      if (o.type != AudioObjectType::node || o.properties.value("media.class") != "Stream/Output/Audio")
        continue;
      const auto* client = registry.find(o.properties.value("client.id").toUInt());
      if (client && client->properties.value("pipewire.sec.pid").toLongLong() == pid) return id;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(test::runUntil(
      [&] { return nodeOf(other.processId()) && linkedTo(*nodeOf(other.processId()), outputNode()); }));
  const double bothPlaying = now();
  wait(1000);
  const double before = now();

  ProcessLevelMeter meter(platform);
  // The refused start comes first on purpose: the same meter must still be usable for the real one
  // below.
  EXPECT_EQ(test::expectError<AudioEngineError>([&] { meter.start(1); }),
            AudioEngineError::ownProcessUnknown());
  meter.start(static_cast<std::int32_t>(player.processId()));
  const double started = now();
  const auto meterNode = [&]() -> std::optional<std::uint32_t> {
    for (const auto& [id, o] : platform->registry().objects) {
      if (o.type == AudioObjectType::node && o.properties.value("node.description") == "Zorvane Meter")
        return id;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(test::runUntil([&] {
    return meterNode() && linkedTo(*nodeOf(player.processId()), *meterNode());
  })) << "the tap does not take the tone";
  ASSERT_TRUE(meterNode() && !linkedTo(*nodeOf(other.processId()), *meterNode()))
      << "the tap takes the other program";
  wait(300);
  meter.takeLevelDB();  // from before the tap was linked
  // takeLevelDB() hands out what has gathered since the previous call, so the next reading covers
  // this second alone.
  wait(1000);
  const auto level = meter.takeLevelDB();
  ASSERT_TRUE(level);
  // The tone alone measures about -29 dB. With the other program mixed in it would be near -22 dB.
  EXPECT_NEAR(*level, 20 * std::log10(amplitude / std::numbers::sqrt2), 0.5);
  const double measured = now();

  meter.stop();
  // The node leaves the registry some time after stop() returns, so its absence is waited for.
  EXPECT_TRUE(test::runUntil([&] { return !meterNode(); }, 3000)) << "the meter's node is left behind";
  wait(500);
  const double end = now();

  // Both programs sound as before while the meter runs, and after.
  const auto levels = windowLevels(stopRecording());
  const double unmetered = median(levels, bothPlaying + 0.3, before);
  EXPECT_NEAR(median(levels, started + 0.3, measured), unmetered, 0.5);
  EXPECT_NEAR(median(levels, measured + 0.3, end), unmetered, 0.5);
  // Tones of different frequency add by power: 0.00125 and 0.005 make 0.00625, about -22.04 dB.
  // This confirms that both programs were in the recording.
  EXPECT_NEAR(unmetered, 10 * std::log10(std::pow(amplitude, 2) / 2 + std::pow(2 * amplitude, 2) / 2), 0.5);
}

}  // namespace
}  // namespace zor
