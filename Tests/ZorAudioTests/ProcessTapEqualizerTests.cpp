/*
 * Runs the equalizer's control side against a fake sound server: which pipeline it builds, which
 * statuses it publishes, and when it takes the sound over from the apps. Control work runs on the
 * test's thread in virtual time, so a test moves the engine on by awaiting calls, draining events
 * and advancing the clock. A reader coroutine gathers the statuses in a shared vector, which
 * published() drains, copies and clears. Tests typically start the engine, push cycles through the
 * fake, advance to a monitor tick, then compare statuses and pipeline state. The last test gives
 * the engine a control thread of its own.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>

#include "Support/Async.h"
#include "Support/TestClock.h"
#include "Support/ZorAudio/FakeAudioTapPlatform.h"
#include "ZorAudio/ProcessTapEqualizer.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using Status = SystemEqualizerStatus;
using Platform = test::FakeAudioTapPlatform;

// Takes its pointers by value, so the coroutine's frame keeps the channel and the vector alive
// while it is suspended. The loop ends when next yields no status, as it does after the token is
// cancelled.
Task<void> collect(std::shared_ptr<AsyncChannel<Status>> channel, std::shared_ptr<std::vector<Status>> into,
                   std::stop_token token) {
  while (auto status = co_await channel->next(token)) into->push_back(*status);
}

// %1 is the output's description and %2 the application's identifier; where either is missing, its
// plain name is used.
const QString otherAppMessage = QStringLiteral(
    "\u201C%1\u201D belongs to another audio app (%2) that already processes system audio. Choose "
    "your headphones or speakers as the output to use this equalizer.");

// The engine on the fake platform with its control work on the test's thread and virtual time.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Adds a second output. The fake comes with "speakers", device 50, as its default, which is
    // what tests get when they choose nothing.
    platform->addOutput(51, QStringLiteral("headphones"), QStringLiteral("Headphones"));
    reader = spawn([this](std::stop_token t) { return collect(engine->statusUpdates(), statuses, t); });
  }
  // Without the cancel the reader would stay suspended on the channel after the test.
  void TearDown() override { reader.cancel(); }

  // Starts with a flat bank: 31 bands at 0 dB and no overall gain, so processed samples equal the
  // input.
  void start() { test::await(engine->start(std::vector<double>(31, 0.0), 0, {})); }
  void stop() { test::await(engine->stop({})); }
  // What was published since the last call.
  std::vector<Status> published() {
    // The reader is resumed through the event loop, so statuses already published reach the vector
    // only once the events are drained.
    test::drainEvents();
    auto out = *statuses;
    statuses->clear();
    return out;
  }
  void advance(Duration d) { clock.advance(d); }

  // The clock and the platform must stay above the engine: members are initialized in the order
  // they are declared, and creating the engine uses both.
  TestClock clock;
  std::shared_ptr<Platform> platform = std::make_shared<Platform>();
  std::shared_ptr<ProcessTapEqualizer> engine =
      ProcessTapEqualizer::create(platform, clock, QCoreApplication::instance());
  std::shared_ptr<std::vector<Status>> statuses = std::make_shared<std::vector<Status>>();
  TaskHandle reader;
};

// Follows one pipeline through its life. The tap starts unmuted with the engine silent, so the
// apps are heard once, directly. When a signal is seen, the tap is muted and the engine's output
// takes over.
TEST_F(EngineTest, WithAudioPlayingTheTapTakesOverOnceSignalFlows) {
  start();
  EXPECT_EQ(published(), (std::vector{Status::starting(), Status::waitingForAudio("Speakers")}));
  // Stops here if nothing was built, since the next line takes a reference to the first pipeline.
  ASSERT_EQ(platform->pipelines.size(), 1u);
  const auto& pipeline = *platform->pipelines[0];
  EXPECT_EQ(pipeline.outputDevice, 50u);
  EXPECT_EQ(pipeline.aggregateName, "Zorvane Equalizer");
  // The tap takes every process except those listed. The engine's own client must be on the list,
  // or its output would be captured again and feed back.
  EXPECT_EQ(pipeline.description.kind, TapDescription::Kind::globalExcluding);
  EXPECT_EQ(pipeline.description.processes, std::vector<std::uint32_t>{40});  // our own client
  EXPECT_EQ(pipeline.description.name, "Zorvane Equalizer");
  EXPECT_EQ(pipeline.description.muteBehavior, TapMuteBehavior::unmuted);
  EXPECT_EQ(platform->calls, QStringList({"listen", "create", "start"}));

  // The apps keep playing unprocessed; the equalizer's output is silent until the switch.
  EXPECT_EQ(platform->runCycle(0.5f, 0.25f).left, std::vector<float>(256, 0.0f));
  // Reaches the monitor's first tick, at 0.1 s. The cycle above has already set the signal flag,
  // so this tick makes the switch.
  advance(100ms);
  EXPECT_EQ(published(), (std::vector{Status::running("Speakers", 48000)}));
  EXPECT_EQ(pipeline.muteBehavior, TapMuteBehavior::mutedWhenTapped);
  const auto cycle = platform->runCycle(0.5f, 0.25f);
  EXPECT_EQ(cycle.left, std::vector<float>(256, 0.5f));
  EXPECT_EQ(cycle.right, std::vector<float>(256, 0.25f));

  advance(2s);  // running: the monitor has nothing more to say
  EXPECT_EQ(published(), std::vector<Status>{});
  stop();
  EXPECT_EQ(published(), std::vector{Status::off()});
  EXPECT_TRUE(pipeline.destroyed);
  // Muting is the only call that the switch added. Stop first removes the listener and then
  // destroys the pipeline.
  EXPECT_EQ(platform->calls, QStringList({"listen", "create", "start", "mute", "unlisten", "destroy"}));
  EXPECT_EQ(platform->listenerCount(), 0);
  // The monitor's timer must go with the pipeline; a sleeper left here would tick on for an engine
  // that is off.
  EXPECT_EQ(clock.pendingSleepers(), 0);
}

TEST_F(EngineTest, WithoutIOCyclesItAsksForPermissionAfterThreeSeconds) {
  start();
  published();
  // The 3 seconds pass between two ticks. The one at 2.85 s is too early, so the status changes at
  // the next, 0.25 s later, at 3.1 s.
  advance(3000ms);  // ticks at 0.1, 0.35, ..., 2.85 s
  EXPECT_EQ(published(), std::vector<Status>{});
  advance(100ms);  // 3.1 s
  EXPECT_EQ(published(), std::vector{Status::needsPermission("Speakers")});
  // Four more ticks find the same state. A status is published on a change, not repeated at each
  // tick.
  advance(1s);
  EXPECT_EQ(published(), std::vector<Status>{});

  // The IO procedure starts late, with nothing playing yet.
  platform->runCycle(0, 0);
  // One monitor period later the tick sees that cycles are running. Permission is therefore not
  // the problem, and the status goes back to waiting for a signal.
  advance(250ms);
  EXPECT_EQ(published(), std::vector{Status::waitingForAudio("Speakers")});
  platform->runCycle(1e-6f, -1e-6f);  // not above the threshold
  advance(1s);
  EXPECT_EQ(published(), std::vector<Status>{});
  EXPECT_EQ(platform->pipelines[0]->muteBehavior, TapMuteBehavior::unmuted);
}

TEST_F(EngineTest, WithoutAnOutputItFailsAndStartsWhenOneAppears) {
  // With no default output there is nothing to build on, so start fails before any pipeline
  // exists. The listener stays registered all the same, and that lets the change below begin a new
  // attempt.
  platform->state.defaultOutputName.reset();
  start();
  EXPECT_EQ(published(), (std::vector{Status::starting(), Status::failed("No audio output device.")}));
  EXPECT_TRUE(platform->pipelines.empty());

  platform->changeDefaultOutput(QStringLiteral("headphones"));
  EXPECT_EQ(published(), (std::vector{Status::starting(), Status::waitingForAudio("Headphones")}));
  EXPECT_EQ(platform->pipelines.at(0)->outputDevice, 51u);
}

TEST_F(EngineTest, OutputsOfOtherAudioAppsAndAggregatesAreBlocked) {
  // This client has an application identifier and the next has none, which covers both ways of
  // naming an app in the message.
  platform->addClient(60, 6060, QStringLiteral("easyeffects"), QStringLiteral("com.github.wwmm.easyeffects"));
  platform->addClient(61, 6161, QStringLiteral("mixer"));
  // The last arguments are the owning client and the aggregate flag. An output owned by another
  // app is blocked, with the session manager, client 30, as the exception, since it provides
  // ordinary Bluetooth devices.
  platform->addOutput(70, QStringLiteral("effects"), QStringLiteral("Effects Sink"), 60);
  platform->addOutput(71, QStringLiteral("combined"), QStringLiteral("Both Outputs"), 0, true);
  platform->addOutput(72, QStringLiteral("bluetooth"), QStringLiteral("Earbuds"),
                      30);  // the session manager's
  // Has no description, so the message falls back to the output's name.
  platform->addOutput(73, QStringLiteral("mixer"), {}, 61);
  struct Case {
    const char* output;
    Status status;
  } cases[] = {
      {"effects", Status::blocked(otherAppMessage.arg("Effects Sink", "com.github.wwmm.easyeffects"))},
      {"mixer", Status::blocked(otherAppMessage.arg("mixer", "mixer"))},
      {"combined",
       Status::blocked("\u201C"
                       "Both Outputs\u201D is an aggregate or multi-output device, which cannot be "
                       "combined with the equalizer yet.")},
      {"bluetooth", Status::waitingForAudio("Earbuds")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    platform->state.defaultOutputName = QString::fromLatin1(c.output);
    // Starts again on the same engine without a stop in between; each start publishes its own
    // "starting" first.
    start();
    EXPECT_EQ(published(), (std::vector{Status::starting(), c.status}));
  }
  // Choosing a device afterwards starts without another start.
  platform->changeDefaultOutput(QStringLiteral("effects"));
  // Drops the statuses of the change to the blocked output, so the next check sees just those of
  // the return to the speakers.
  published();
  platform->changeDefaultOutput(QStringLiteral("speakers"));
  EXPECT_EQ(published(), (std::vector{Status::starting(), Status::waitingForAudio("Speakers")}));
}

// Moving to another output replaces the whole pipeline: the old one is destroyed, and the new one
// must earn its own switch with a signal of its own.
TEST_F(EngineTest, AnOutputChangeRebuildsOnTheNewOutput) {
  start();
  platform->runCycle(0.5f, 0.5f);
  advance(100ms);
  published();
  platform->changeDefaultOutput(QStringLiteral("headphones"));
  EXPECT_EQ(published(), (std::vector{Status::starting(), Status::waitingForAudio("Headphones")}));
  ASSERT_EQ(platform->pipelines.size(), 2u);
  EXPECT_TRUE(platform->pipelines[0]->destroyed);
  EXPECT_EQ(platform->pipelines[1]->outputDevice, 51u);
  // The first pipeline was already muted and audible. Carrying either state over would silence the
  // apps before the new output has shown that sound arrives.
  EXPECT_EQ(platform->pipelines[1]->muteBehavior, TapMuteBehavior::unmuted);
  // The new pipeline starts from nothing: silence and counters at zero until its own signal.
  EXPECT_EQ(engine->ioCycles(), 0u);
  EXPECT_EQ(platform->runCycle(0.5f, 0.5f).left, std::vector<float>(256, 0.0f));
}

TEST_F(EngineTest, OtherEqualizerAppsAreLeftOutOfTheTap) {
  platform->addClient(60, 6060, QStringLiteral("easyeffects"), QStringLiteral("com.github.wwmm.easyeffects"));
  platform->addClient(62, 6262, QStringLiteral("player"));
  start();
  // The list names what is left out: the engine's own client and the other equalizer, whose
  // processing would otherwise be applied twice. The ordinary player is missing from it and so is
  // tapped.
  EXPECT_EQ(platform->pipelines.at(0)->description.processes, (std::vector<std::uint32_t>{40, 60}));
}

TEST_F(EngineTest, FailuresOfTheSoundServerReachTheStatus) {
  struct Case {
    const char* name;
    std::function<void(Platform&)> arrange;
    QString message;
  } cases[] = {
      {"own process unknown", [](Platform& p) { p.processID = 1; },
       "Could not identify this app's audio process; not starting, to avoid an audio feedback loop."},
      {"tap refused",
       [](Platform& p) {
         p.createError = AudioEngineError::coreAudio(QStringLiteral("AudioHardwareCreateProcessTap"), -2);
       },
       "AudioHardwareCreateProcessTap failed (OSStatus -2 / -)"},
      {"start refused", [](Platform& p) { p.startResult = 0x21646576; },
       "AudioDeviceStart failed (OSStatus 560227702 / '!dev')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh platform and engine, so the errors one case arranges cannot reach the
    // next. The reader must be spawned again as well, because the old one still listens to the
    // previous engine's channel.
    platform = std::make_shared<Platform>();
    engine = ProcessTapEqualizer::create(platform, clock, QCoreApplication::instance());
    reader.cancel();
    statuses->clear();
    reader = spawn([this](std::stop_token t) { return collect(engine->statusUpdates(), statuses, t); });
    c.arrange(*platform);
    start();
    EXPECT_EQ(published(), (std::vector{Status::starting(), Status::failed(c.message)}));
    // A refused start leaves a pipeline that was already built and has to be torn down. Where
    // creation never got that far, the loop has nothing to check.
    for (const auto& pipeline : platform->pipelines) EXPECT_TRUE(pipeline->destroyed);
    EXPECT_EQ(clock.pendingSleepers(), 0);
  }
}

TEST_F(EngineTest, ARefusedSwitchFailsAndGivesTheAudioBack) {
  // The error comes at the switch, not at start, so the engine first reaches the waiting status
  // and fails at the tick that finds the signal.
  platform->muteError = AudioEngineError::coreAudio(QStringLiteral("Set tap mute behaviour"), -22);
  start();
  platform->runCycle(0.5f, 0.5f);
  advance(100ms);
  EXPECT_EQ(published(), (std::vector{Status::starting(), Status::waitingForAudio("Speakers"),
                                      Status::failed("Set tap mute behaviour failed (OSStatus -22 / -)")}));
  // Destroying the pipeline removes the tap, so the apps are not left muted with nothing playing
  // in their place.
  EXPECT_TRUE(platform->pipelines[0]->destroyed);
  EXPECT_EQ(clock.pendingSleepers(), 0);
}

TEST_F(EngineTest, ABrokenNodeOfOurOwnRestoresTheRoutingAndFails) {
  start();
  platform->runCycle(0.5f, 0.5f);
  advance(100ms);
  published();
  // Calls the failure callback that the engine handed over when this pipeline was created.
  platform->pipelines[0]->failed(-32);
  EXPECT_EQ(published(), std::vector{Status::failed("Zorvane Equalizer node failed (OSStatus -32 / -)")});
  EXPECT_TRUE(platform->pipelines[0]->destroyed);
  // A late report of a pipeline already replaced changes nothing.
  platform->changeDefaultOutput(QStringLiteral("headphones"));
  published();
  // The callback has to be tied to its own pipeline. If it acted on whichever is current, this
  // late report would tear down the working one on the headphones.
  platform->pipelines[0]->failed(-32);
  EXPECT_EQ(published(), std::vector<Status>{});
  EXPECT_FALSE(platform->pipelines[1]->destroyed);
}

TEST_F(EngineTest, StopPublishesOffOnce) {
  start();
  published();
  stop();
  // The second stop finds nothing to end and must publish no second "off".
  stop();
  EXPECT_EQ(published(), std::vector{Status::off()});
  // The listener went with the first stop: output changes start nothing.
  platform->changeDefaultOutput(QStringLiteral("headphones"));
  EXPECT_EQ(published(), std::vector<Status>{});
  EXPECT_EQ(platform->pipelines.size(), 1u);
}

TEST_F(EngineTest, UpdateNeverTouchesTheControlThreadOrTheStatus) {
  std::vector<double> gains(31, 0.0);
  gains[17] = 12;
  engine->update(gains, 0);  // stopped: harmless
  start();
  platform->runCycle(0.5f, 0.5f);
  advance(100ms);
  published();
  // Snapshot of the platform calls so far; an update must add none, since new gains go straight to
  // the rendering side.
  const auto calls = platform->calls;
  const auto before = platform->runCycle(0.01f, 0.01f).left.back();
  engine->update(std::vector<double>(31, 0.0), -6);
  const auto after = platform->runCycle(0.01f, 0.01f).left.back();
  EXPECT_NE(before, after);
  // -6 dB is a factor of 10^(-6/20) = 0.501187, so 0.01 comes out near 0.00501. The last sample of
  // the cycle is compared, the one furthest from the change.
  EXPECT_NEAR(after, 0.01f * 0.501187f, 1e-5);
  EXPECT_EQ(platform->calls, calls);
  EXPECT_EQ(published(), std::vector<Status>{});
}

TEST_F(EngineTest, TheStreamKeepsTheNewestEightStatuses) {
  // Leaves the fixture's engine out of it: that engine is never started, so it has no listener on
  // the platform it shares with the fresh one.
  reader.cancel();
  test::drainEvents();
  auto fresh = ProcessTapEqualizer::create(platform, clock, QCoreApplication::instance());
  platform->state.defaultOutputName.reset();
  test::await(fresh->start(std::vector<double>(31, 0.0), 0, {}));  // starting, failed
  for (int i = 0; i < 5; ++i) {
    // Even rounds choose the headphones and odd ones remove the output. Each round publishes two
    // statuses, so with start's pair that makes 2 + 5 * 2 = 12.
    platform->changeDefaultOutput(i % 2 ? std::optional<QString>() : QStringLiteral("headphones"));
    test::drainEvents();
  }
  // 12 statuses were published; the reader that comes late finds the last 8.
  auto late = std::make_shared<std::vector<Status>>();
  auto lateReader = spawn([&](std::stop_token t) { return collect(fresh->statusUpdates(), late, t); });
  test::drainEvents();
  lateReader.cancel();
  ASSERT_EQ(late->size(), 8u);
  // The oldest 4 were dropped, namely start's pair and that of round 0. The first one left is the
  // "starting" of round 1, and the last comes from round 4, which chose the headphones.
  EXPECT_EQ(late->front(), Status::starting());
  EXPECT_EQ(late->back(), Status::waitingForAudio("Headphones"));
}

// The control thread of the engine's own: callers are resumed on their own thread, the platform
// is called on the control thread.
TEST(EngineControlThread, CallersResumeOnTheirThreadAndThePlatformRunsOnTheControlThread) {
  auto platform = std::make_shared<test::FakeAudioTapPlatform>();
  QThread* platformThread = nullptr;
  // Forwards its calls to the fake and notes the thread on which the registry is read.
  struct Probe final : AudioTapPlatform {
    std::shared_ptr<test::FakeAudioTapPlatform> inner;
    // Points at the test's local variable. The control thread writes it during start, and the test
    // reads it after start has been awaited, so the two do not overlap.
    QThread** seen;
    AudioRegistry registry() override {
      *seen = QThread::currentThread();
      return inner->registry();
    }
    std::int32_t processIdentifier() override { return inner->processIdentifier(); }
    std::unique_ptr<AudioTapPipeline> createPipeline(const TapDescription& d, std::uint32_t o,
                                                     const QString& a, RenderFunction r,
                                                     std::function<void(std::int32_t)> f) override {
      return inner->createPipeline(d, o, a, r, std::move(f));
    }
    std::int32_t addDefaultOutputListener(std::function<void()> c, ListenerID& id) override {
      return inner->addDefaultOutputListener(std::move(c), id);
    }
    void removeDefaultOutputListener(ListenerID id) override { inner->removeDefaultOutputListener(id); }
  };
  auto probe = std::make_shared<Probe>();
  probe->inner = platform;
  probe->seen = &platformThread;
  // Without a third argument the engine makes its own control thread. It therefore runs on the
  // system clock, as nobody advances virtual time here.
  auto engine = ProcessTapEqualizer::create(probe, SystemClock::shared());
  test::await(engine->start(std::vector<double>(31, 0.0), 0, {}));
  EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
  ASSERT_NE(platformThread, nullptr);
  EXPECT_NE(platformThread, QThread::currentThread());
  // Awaited so that the pipeline's teardown on the other thread is finished before its flag is
  // read.
  test::await(engine->stop({}));
  EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
  EXPECT_TRUE(platform->pipelines.at(0)->destroyed);
}

}  // namespace
}  // namespace zor
