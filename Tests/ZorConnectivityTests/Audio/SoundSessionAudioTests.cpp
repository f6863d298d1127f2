/*
 * Drives the output source and the microphone mute against running PulseAudio servers and checks
 * what they report after pactl changed something. A consumer task appends the lists from the
 * source's stream to a shared vector, and the tests poll its last entry until it equals the
 * expected device ids or a time limit runs out. Null sinks made through pactl stand for devices
 * that come and go, and are unloaded when their scope ends. Each test selects the private sound
 * session before it creates a platform or runs pactl.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/SoundSession.h"
#include "ZorConnectivity/Audio/CoreAudioOutputSource.h"
#include "ZorConnectivity/Audio/MicrophoneMute.h"
#include "ZorConnectivity/Audio/Pulse/PulseAudioPlatform.h"
#include "ZorCore/Support/TaskHandle.h"

// The output source and the microphone mute over libpulse, on the private sound session's
// pipewire-pulse; changes are made, and looked at, with the server's own tool.

namespace zor {
namespace {

using Lists = std::vector<AudioOutputList>;

// pactl's output; the test fails when it does not succeed.
QString pactl(const QStringList& arguments) {
  QProcess process;
  process.start("pactl", arguments);
  // waitForFinished is also false when pactl could not be started, so a missing tool ends up here
  // too. The failure is recorded without ending the test, and the caller gets an empty string.
  if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    ADD_FAILURE() << "pactl " << arguments.join(' ').toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A null sink (or source) of the test's own, unloaded when it goes.
class NullDevice {
 public:
  // load-module prints the index of the new module, which is kept as the handle for unloading. If
  // loading failed, the string is empty and the destructor has nothing to unload.
  explicit NullDevice(const QStringList& arguments)
      : module_(pactl(QStringList{"load-module", "module-null-sink"} + arguments)) {}
  ~NullDevice() {
    if (!module_.isEmpty()) pactl({"unload-module", module_});
  }
  NullDevice(const NullDevice&) = delete;
  NullDevice& operator=(const NullDevice&) = delete;

 private:
  QString module_;
};

// Runs until next yields no list, which is how the end of the stream shows. The shared pointers
// are taken by value and so live in the coroutine's frame, independent of the lambda that started
// it.
Task<void> collect(std::shared_ptr<AsyncChannel<AudioOutputList>> stream, std::shared_ptr<Lists> into,
                   std::stop_token token) {
  while (auto list = co_await stream->next(token)) into->push_back(std::move(*list));
}

std::vector<QString> ids(const AudioOutputList& list) {
  std::vector<QString> out;
  for (const auto& d : list) out.push_back(d.id);
  return out;
}

class SoundSessionOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::usePrivateSoundSession());
    platform = pulse::PulseAudioPlatform::create();
    source = std::make_unique<CoreAudioOutputSource>(platform);
    consumer = spawn([stream = source->start(), lists = lists](std::stop_token token) {
      return collect(stream, lists, token);
    });
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when there may be no source yet. After
    // StopEndsTheStream this is a second stop.
    if (source) test::await(source->stop(std::stop_token{}));
    consumer.cancel();
  }

  // Waits at most a second for the newest list to be `expected`.
  ::testing::AssertionResult newestIs(const std::vector<QString>& expected) {
    // Compares the whole id list in order and looks just at the last entry, so intermediate lists
    // on the way to the expected one do no harm.
    const bool seen = test::runUntil([&] { return !lists->empty() && ids(lists->back()) == expected; }, 1000);
    if (seen) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "newest list:";
    if (lists->empty()) return failure << " none";
    for (const auto& id : ids(lists->back())) failure << " " << id.toStdString();
    return failure;
  }

  std::shared_ptr<pulse::PulseAudioPlatform> platform;
  std::unique_ptr<CoreAudioOutputSource> source;
  std::shared_ptr<Lists> lists = std::make_shared<Lists>();
  TaskHandle consumer;
};

TEST_F(SoundSessionOutputs, ListsTheTestOutputAndFollowsANullSinkComingAndGoing) {
  const QString output = test::soundSessionOutput();
  ASSERT_TRUE(newestIs({output}));
  // A reference into the vector: it holds until another list is appended, so it is not used once
  // the null sinks below change the outputs.
  const AudioOutputDevice& first = lists->back().front();
  EXPECT_EQ(first.name, "Test Output");
  EXPECT_TRUE(first.isDefault);
  EXPECT_EQ(first.transport, AudioTransportKind::virtual_);
  EXPECT_FALSE(first.isHeadphoneJack);
  EXPECT_EQ(first.bluetoothAddress, std::nullopt);

  {
    // The equalizer's own output appears at the same time and is never listed.
    NullDevice hidden({"sink_name=zorvane-test-equalizer",
                       "sink_properties=\"device.description='Hidden Equalizer' zorvane.private=true\""});
    // Loaded after the hidden sink: a list that has this one but not the other shows the filter at
    // work rather than a late event.
    NullDevice extra({"sink_name=zorvane-test-extra", "sink_properties=device.description=Extra"});
    EXPECT_TRUE(newestIs({output, "zorvane-test-extra"}));
    EXPECT_EQ(lists->back().back().name, "Extra");
  }
  EXPECT_TRUE(newestIs({output}));
}

TEST_F(SoundSessionOutputs, TheDefaultComesFirstAndFollowsAChangeOfDefault) {
  const QString output = test::soundSessionOutput();
  NullDevice zebra({"sink_name=zorvane-test-zebra", "sink_properties=device.description=Zebra"});
  ASSERT_TRUE(newestIs({output, "zorvane-test-zebra"}));

  pactl({"set-default-sink", "zorvane-test-zebra"});
  EXPECT_TRUE(newestIs({"zorvane-test-zebra", output}));
  EXPECT_TRUE(lists->back().front().isDefault);
  EXPECT_FALSE(lists->back().back().isDefault);

  pactl({"set-default-sink", output});
  EXPECT_TRUE(newestIs({output, "zorvane-test-zebra"}));
}

TEST_F(SoundSessionOutputs, StopEndsTheStream) {
  ASSERT_TRUE(newestIs({test::soundSessionOutput()}));
  test::await(source->stop(std::stop_token{}));
  // Counted after the stop has completed; the sink loaded next would add a list if the source were
  // still listening.
  const auto delivered = lists->size();
  NullDevice extra({"sink_name=zorvane-test-late"});
  EXPECT_TRUE(test::runUntil([&] { return consumer.isFinished(); }, 1000));
  EXPECT_EQ(lists->size(), delivered);
}

// A second PulseAudio server of the session's PipeWire, on a socket of the test's own, that the
// test can stop and start again.
class SecondServer {
 public:
  SecondServer() {
    QFile base(QStringLiteral(ZOR_SOURCES_DIR "/../Tests/Services/sound-session/pipewire-pulse.conf"));
    if (!base.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << "no pipewire-pulse.conf";
      return;
    }
    QByteArray conf = base.readAll();
    // The quoted address in the shared config is replaced by this server's own socket, so it does
    // not compete with the session's server for the same one.
    conf.replace("\"unix:native\"", "\"" + address().toUtf8() + "\"");
    QFile file(folder_.filePath("pulse.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(conf) != conf.size())
      ADD_FAILURE() << "cannot write the config";
  }
  ~SecondServer() { stop(); }

  QString address() const { return "unix:" + folder_.filePath("native"); }

  bool start() {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start("pipewire-pulse", {"-c", folder_.filePath("pulse.conf")});
    if (!process_.waitForStarted(5000)) return false;
    // A started process may not be listening yet, so wait until its socket file shows up in the
    // folder.
    return test::runUntil([&] { return QFileInfo::exists(folder_.filePath("native")); }, 5000);
  }
  void stop() {
    // Makes a repeated stop harmless, as when the destructor runs after a test stopped the server
    // itself.
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(1000);
  }

 private:
  // Declared before process_, so it is destroyed after it and the folder outlives the server that
  // has its socket there.
  QTemporaryDir folder_{"/tmp/zorvane-pulse-XXXXXX"};
  QProcess process_;
};

TEST(SoundSessionServerRestart, TheOutputsGoWithTheServerAndComeBackWithIt) {
  ASSERT_TRUE(test::usePrivateSoundSession());
  SecondServer server;
  ASSERT_TRUE(server.start());
  // With 50 ms between attempts, the reconnect fits well into the 2 s that newest waits.
  auto platform = pulse::PulseAudioPlatform::create(
      {.server = server.address(), .retryDelay = std::chrono::milliseconds(50)});
  CoreAudioOutputSource source(platform);
  auto lists = std::make_shared<Lists>();
  TaskHandle consumer = spawn(
      [stream = source.start(), lists](std::stop_token token) { return collect(stream, lists, token); });
  auto newest = [&](std::vector<QString> expected) {
    return test::runUntil([&] { return !lists->empty() && ids(lists->back()) == expected; }, 2000);
  };
  const QString output = test::soundSessionOutput();
  EXPECT_TRUE(newest({output}));

  server.stop();
  EXPECT_TRUE(newest({}));
  // The same platform object, now without a server, answers as if there were no input instead of
  // throwing.
  EXPECT_EQ(test::await(MicrophoneMute::toggle(platform, std::stop_token{})),
            MicrophoneMute::Result::noInput());

  ASSERT_TRUE(server.start());
  EXPECT_TRUE(newest({output}));
  test::await(source.stop(std::stop_token{}));
  consumer.cancel();
}

TEST(SoundSessionMicrophone, ToggleIsConfirmedByTheServer) {
  ASSERT_TRUE(test::usePrivateSoundSession());
  auto platform = pulse::PulseAudioPlatform::create();
  auto toggle = [&] { return test::await(MicrophoneMute::toggle(platform, std::stop_token{})); };

  // Without a microphone the default input is the test output's monitor: no input.
  ASSERT_TRUE(pactl({"get-default-source"}).endsWith(".monitor"));
  EXPECT_EQ(toggle(), MicrophoneMute::Result::noInput());

  // The session remembers a device's mute by its name: a name of this run's own starts unmuted.
  const QString name = QStringLiteral("zorvane-test-mic-%1").arg(QCoreApplication::applicationPid());
  NullDevice mic({"sink_name=" + name, "media.class=Audio/Source/Virtual",
                  "sink_properties=\"device.description='Test Microphone'\""});
  pactl({"set-default-source", name});
  ASSERT_EQ(pactl({"get-source-mute", name}), "Mute: no");

  EXPECT_EQ(toggle(), MicrophoneMute::Result::muted("Test Microphone"));
  EXPECT_EQ(pactl({"get-source-mute", name}), "Mute: yes");
  EXPECT_EQ(toggle(), MicrophoneMute::Result::unmuted("Test Microphone"));
  EXPECT_EQ(pactl({"get-source-mute", name}), "Mute: no");

  // A caller that stops is answered at once; the server's late answer goes nowhere.
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_TRUE(test::expectError<CancellationError>(
      [&] { test::await(MicrophoneMute::toggle(platform, stopped.get_token())); }));
  // The cancelled toggle left the mute as it was, and the platform still serves the next toggle
  // correctly.
  EXPECT_EQ(pactl({"get-source-mute", name}), "Mute: no");
  EXPECT_EQ(toggle(), MicrophoneMute::Result::muted("Test Microphone"));
}

}  // namespace
}  // namespace zor
