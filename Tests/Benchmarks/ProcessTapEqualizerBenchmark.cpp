/*
 * Measures what the equalizer engine costs, first in isolation and then in a live sound session.
 * The first benchmark calls render directly on memory buffers and times it against a bare filter
 * bank with the same settings. The second plays a generated tone through the sound daemon, lets
 * the engine filter it, and relates the CPU time of the process to the frames processed. Both use
 * the same preset gains and a preamp of -6 dB.
 */
#include <benchmark/benchmark.h>
#include <signal.h>
#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "ZorAudio/AudioEngineError.h"
#include "ZorAudio/PipeWire/PipeWireTapPlatform.h"
#include "ZorAudio/ProcessTapEqualizer.h"
#include "ZorCore/Audio/EqualizerPresetLibrary.h"
#include "ZorCore/Audio/EqualizerResponse.h"
#include "ZorCore/Support/Clock.h"

namespace zor {

// Sets the flag by hand for the benchmark that calls render without ever starting the engine. It
// stands outside the unnamed namespace so that its full name is
// zor::ProcessTapEqualizerTestAccess.
struct ProcessTapEqualizerTestAccess {
  static void enableOutput(ProcessTapEqualizer& engine) { engine.outputEnabled_.store(true); }
};

namespace {

constexpr std::int64_t blockFrames = 512;
constexpr double sampleRate = 48000;

// Satisfies the engine's need for a platform without any sound system: the registry is empty,
// creating a pipeline throws, and no listener is registered, so removing one has nothing to undo.
class NoPlatform final : public AudioTapPlatform {
 public:
  AudioRegistry registry() override { return {}; }
  std::int32_t processIdentifier() override { return 0; }
  std::unique_ptr<AudioTapPipeline> createPipeline(const TapDescription&, std::uint32_t, const QString&,
                                                   RenderFunction,
                                                   std::function<void(std::int32_t)>) override {
    throw AudioEngineError::noOutput();
  }
  std::int32_t addDefaultOutputListener(std::function<void()>, ListenerID&) override { return -1; }
  void removeDefaultOutputListener(ListenerID) override {}
};

// Repeatable for a given seed. A block holds about 2.35 periods of the 220 Hz tone, so feeding it
// again and again leaves a step at each seam.
std::vector<float> music(std::uint32_t seed) {
  std::vector<float> out(blockFrames);
  for (std::size_t n = 0; n < out.size(); ++n) {
    seed = seed * 1664525u + 1013904223u;
    const double hiss = ((seed >> 8) / double(1 << 24) * 2 - 1) * 0.1;
    out[n] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 220 * double(n) / sampleRate) + hiss);
  }
  return out;
}

std::vector<double> rockGains() {
  return EqualizerResponse::filterGains(EqualizerPresetLibrary::presets()[16].gains,
                                        EqualizerPresetLibrary::frequencies);
}

// The render path of one IO cycle (tap read, signal test, bank, write, meter) against the bank alone on
// the same blocks; the counter is the render path's cost over the bank's, in percent (goal: below 10).
void BM_RenderPathOverBareBank(benchmark::State& state) {
  // The clock and the control object are declared before the engine that is given them, so they
  // are destroyed after it.
  TestClock clock;
  QObject control;
  auto engine = ProcessTapEqualizer::create(std::make_shared<NoPlatform>(), clock, &control);
  engine->update(rockGains(), -6);
  ProcessTapEqualizerTestAccess::enableOutput(*engine);
  BiquadEqualizer bank(EqualizerResponse::filterFrequencies(), EqualizerResponse::filterBandwidthOctaves);
  // Same gains and preamp as the engine, so that the difference in time comes from the work around
  // the filtering.
  bank.setGains(rockGains(), -6);

  const auto sourceLeft = music(1), sourceRight = music(2);
  std::vector<float> left = sourceLeft, right = sourceRight, outL(blockFrames), outR(blockFrames);
  const auto bytes = static_cast<std::uint32_t>(blockFrames * 4);
  // One mono buffer per channel, of 512 * 4 = 2048 bytes. The input points into left and right,
  // the vectors that the bare bank later filters in place.
  const AudioBuffer input[] = {{1, bytes, left.data()}, {1, bytes, right.data()}};
  const AudioBuffer output[] = {{1, bytes, outL.data()}, {1, bytes, outR.data()}};

  using Steady = std::chrono::steady_clock;
  // Two separate sums, taken in the same loop so that both paths run under like conditions. The
  // copies between them fall outside both spans.
  Steady::duration renderTime{}, bankTime{};
  for (auto _ : state) {
    auto start = Steady::now();
    engine->render(input, output, 0);
    benchmark::DoNotOptimize(outL.data());
    renderTime += Steady::now() - start;

    std::copy(sourceLeft.begin(), sourceLeft.end(), left.begin());
    std::copy(sourceRight.begin(), sourceRight.end(), right.begin());
    start = Steady::now();
    bank.process(left.data(), right.data(), blockFrames);
    benchmark::DoNotOptimize(left.data());
    bankTime += Steady::now() - start;
    // render reads these vectors in the next iteration; without the restore it would get the
    // bank's output instead of the source.
    std::copy(sourceLeft.begin(), sourceLeft.end(), left.begin());
    std::copy(sourceRight.begin(), sourceRight.end(), right.begin());
  }
  // Render time of 108 against bank time of 100 gives 8 percent.
  state.counters["overhead_percent"] = 100.0 * (double(renderTime.count()) / double(bankTime.count()) - 1.0);
  // Seconds of audio per second spent in render alone: 1 s of audio rendered in 5 ms gives 200.
  state.counters["render_x_realtime"] = (double(state.iterations()) * blockFrames / sampleRate) /
                                        std::chrono::duration<double>(renderTime).count();
}
BENCHMARK(BM_RenderPathOverBareBank);

// Counts user and system time of all threads in the process; a sleeping thread adds nothing.
double processCPUSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The engine's CPU time per second of stereo 48 kHz audio that it filters through the daemon: a tone
// played by pw-cat on the private sound session (ZOR_SOUND_SESSION, started by `make bench`).
void BM_EngineThroughTheDaemon(benchmark::State& state) {
  const QByteArray dir = qgetenv("ZOR_SOUND_SESSION");
  if (dir.isEmpty()) {
    state.SkipWithError("needs the private sound session: run through make bench");
    return;
  }
  // Set before the platform connects and before the player starts, as the child process inherits
  // the environment: both must reach the same daemon.
  qputenv("PIPEWIRE_RUNTIME_DIR", dir + "/runtime");
  qputenv("XDG_RUNTIME_DIR", dir + "/runtime");
  qputenv("PIPEWIRE_REMOTE", "pipewire-0");
  int argc = 1;
  char name[] = "bench";
  char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;

  QTemporaryDir tmp;
  const auto tone = tmp.filePath("tone.wav");
  {
    // 30 seconds, to outlast the start-up waits and the 3 seconds measured. A frame is two 4-byte
    // floats, hence 8 bytes.
    const std::uint32_t frames = 48000 * 30;
    QByteArray data(frames * 8, Qt::Uninitialized);
    auto* s = reinterpret_cast<float*>(data.data());
    // A step of 0.1309 radians per sample is 1000 Hz at 48 kHz, alike in both channels.
    for (std::uint32_t i = 0; i < frames; ++i) s[2 * i] = s[2 * i + 1] = 0.1f * float(std::sin(i * 0.1309));
    // Copies the bytes in memory order. WAV fields are little-endian, so this relies on a
    // little-endian host.
    auto u32 = [](std::uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // Goes out of scope at the end of this block, which flushes and closes the file before the
    // player opens it.
    QFile f(tone);
    f.open(QIODevice::WriteOnly);
    // Format 3 is IEEE float, and 384000 is the byte rate, 48000 * 8. The 36 counts the header
    // bytes that follow the size field.
    f.write("RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(3) + u16(2) + u32(48000) +
            u32(384000) + u16(8) + u16(32) + "data" + u32(data.size()) + data);
  }
  auto platform = pipewire::PipeWireTapPlatform::connect();
  auto engine = ProcessTapEqualizer::create(platform, SystemClock::shared());
  QProcess player;
  player.start("pw-cat", {"--playback", tone});
  player.waitForStarted();
  // The event loop runs for 500 ms first, giving the player time to begin. The same timer later
  // limits the wait for frames.
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  bool started = false;
  engine->start(rockGains(), -6, {}).then([&] { started = true; });
  while (!started) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Waiting for the first filtered frames keeps start-up work out of the measurement. The wait
  // ends 5 seconds after the timer began, even if none arrived.
  while (engine->framesProcessed() == 0 && wait.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  for (auto _ : state) {
    const double cpu = processCPUSeconds();
    const auto frames = engine->framesProcessed();
    // The main thread sleeps: what is counted is the engine's threads (real-time, connection, control).
    QThread::sleep(3);
    // 144000 new frames are 3 seconds of audio.
    const double seconds = double(engine->framesProcessed() - frames) / sampleRate;
    state.counters["audio_seconds"] = seconds;
    // 0.06 s of CPU time over 3 s of audio gives 20 ms; -1 marks a run in which no frames were
    // filtered.
    state.counters["cpu_ms_per_audio_second"] =
        seconds > 0 ? 1000 * (processCPUSeconds() - cpu) / seconds : -1;
  }
  bool stopped = false;
  // The callback writes to a local variable, so the loop below must see it run before the function
  // returns.
  engine->stop({}).then([&] { stopped = true; });
  while (!stopped) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  player.kill();
  player.waitForFinished();
}
// One iteration, because the body sleeps for 3 seconds and its result is in the counters, not in
// the time per iteration.
BENCHMARK(BM_EngineThroughTheDaemon)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
