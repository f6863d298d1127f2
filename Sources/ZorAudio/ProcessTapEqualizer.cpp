/*
 * Builds and supervises the pipeline that filters system playback, with pipeline_ and the other
 * control state touched on one control thread. start() stores the gains and then hops to that
 * thread, where rebuild() tears down the old pipeline, checks the default output, creates an
 * unmuted tap and starts a monitor. The monitor polls flags and counters shared with the IO thread
 * and takes over the apps' playback once a signal was seen. A changed default output leads back to
 * rebuild(), while a pipeline failure leads to teardown(). Both arrive through post(), which drops
 * them once the engine is gone.
 */
#include "ZorAudio/ProcessTapEqualizer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <cmath>

#include "ZorAudio/AudioEngineError.h"
#include "ZorAudio/CA.h"
#include "ZorCore/Audio/EqualizerResponse.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/RunOn.h"
#include "ZorCore/Support/WorkerThread.h"

namespace zor {

using namespace std::chrono_literals;

namespace {

constexpr auto firstTick = 100ms;
constexpr auto tickInterval = 250ms;
// Compared with a strict "greater than" on the monitor's ticks, which fall at about 100, 350, 600
// ms and so on. The tick near 2850 ms is too early, so the notice comes at about 3100 ms.
constexpr auto permissionWait = 3000ms;

const QString equalizerName = QStringLiteral("Zorvane Equalizer");

// Both values go into one arg() call, so a device name that itself contains "%2" is not replaced
// by the owner.
QString otherAppText(const QString& name, const QString& owner) {
  return QCoreApplication::translate(
             "Zorvane",
             "\u201C%1\u201D belongs to another audio app (%2) that already processes system "
             "audio. Choose your headphones or speakers as the output to use this equalizer.")
      .arg(name, owner);
}

QString aggregateText(const QString& name) {
  return QCoreApplication::translate(
             "Zorvane",
             "\u201C%1\u201D is an aggregate or multi-output device, which cannot be combined with the "
             "equalizer yet.")
      .arg(name);
}

// Runs fn on obj's thread and waits for it; at once when that is the calling thread.
void runBlocking(QObject* obj, const std::function<void()>& fn) {
  // A blocking queued call to the calling thread would wait for itself forever, hence the direct
  // call.
  if (obj->thread() == QThread::currentThread()) {
    fn();
  } else {
    QMetaObject::invokeMethod(obj, fn, Qt::BlockingQueuedConnection);
  }
}

}  // namespace

const std::vector<QString>& ProcessTapEqualizer::otherEqualizerApplications() {
  static const std::vector<QString> applications = {QStringLiteral("com.github.wwmm.easyeffects"),
                                                    QStringLiteral("easyeffects")};
  return applications;
}

// The engine has to live in a shared_ptr because start(), stop() and the callbacks use
// shared_from_this() or weak_from_this(). The Private tag keeps the constructor usable by
// make_shared but not by outside callers.
std::shared_ptr<ProcessTapEqualizer> ProcessTapEqualizer::create(std::shared_ptr<AudioTapPlatform> platform,
                                                                 Clock& clock, QObject* controlContext) {
  return std::make_shared<ProcessTapEqualizer>(Private{}, std::move(platform), clock, controlContext);
}

// control_ is initialised from worker_, so worker_ must stay declared before it in the class. With
// a controlContext no worker thread is made, and worker_ stays null.
ProcessTapEqualizer::ProcessTapEqualizer(Private, std::shared_ptr<AudioTapPlatform> platform, Clock& clock,
                                         QObject* controlContext)
    : platform_(std::move(platform)),
      clock_(clock),
      statuses_(AsyncChannel<SystemEqualizerStatus>::create(Buffering::newest(8))),
      dsp_(EqualizerResponse::filterFrequencies(), EqualizerResponse::filterBandwidthOctaves),
      worker_(controlContext ? nullptr
                             : std::make_shared<WorkerThread>(QStringLiteral("app.zorvane.system-eq"))),
      control_(controlContext ? controlContext : worker_->context()),
      scratchLeft_(new float[scratchFrames]()),
      scratchRight_(new float[scratchFrames]()) {}

ProcessTapEqualizer::~ProcessTapEqualizer() {
  // The IO procedure must stop before the scratch buffers and the bank go.
  if (pipeline_ || outputListener_) {
    // Capturing plain this is enough because the destructor waits here. Calls still queued through
    // post() can no longer lock their weak pointer and do nothing.
    runBlocking(control_, [this] {
      removeOutputListener();
      teardown();
    });
  }
  statuses_->finish();
  if (worker_ && QThread::currentThread() == control_->thread()) {
    // The last reference went on the control thread itself, which cannot wait for its own end.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [worker = std::move(worker_)] { worker->stop(); },
        Qt::QueuedConnection);
  }
}

// ---- Contract

Task<void> ProcessTapEqualizer::start(std::vector<double> gains, double preampDB, std::stop_token token) {
  // The gains reach the bank before the control thread builds the pipeline, so the first IO cycles
  // do not run with older ones.
  dsp_.setGains(gains, preampDB);
  auto self = shared_from_this();
  try {
    // The captured self keeps the engine alive until the work has run, even if the caller lets go
    // of it meanwhile.
    co_await runOn(control_, token, [self](std::stop_token) { self->startOnControl(); });
  } catch (const std::exception& error) {
    // Only when the control thread has ended: the engine is going away.
    qCWarning(Log::app(), "System EQ could not start: %s", error.what());
  }
}

// Goes straight to the bank without a hop to the control thread, so moving a slider never rebuilds
// the pipeline.
void ProcessTapEqualizer::update(const std::vector<double>& gains, double preampDB) {
  dsp_.setGains(gains, preampDB);
}

Task<void> ProcessTapEqualizer::stop(std::stop_token token) {
  auto self = shared_from_this();
  try {
    co_await runOn(control_, token, [self](std::stop_token) { self->stopOnControl(); });
  } catch (const std::exception& error) {
    qCWarning(Log::app(), "System EQ could not stop: %s", error.what());
  }
}

// ---- Control thread

void ProcessTapEqualizer::startOnControl() {
  // Must be set first, since rebuild() returns early without it. The listener goes in before
  // rebuild() reads the default output, so a change in between still causes another rebuild.
  wanted_ = true;
  installOutputListener();
  rebuild();
}

void ProcessTapEqualizer::stopOnControl() {
  // Cleared first, so an output change already queued behind this call finds it false and does not
  // start the equalizer again.
  wanted_ = false;
  removeOutputListener();
  teardown();
  publish(SystemEqualizerStatus::off());
}

// Drops a status equal to the last one, so repeated monitor ticks do not flood the channel.
// monitorTick() also reads lastStatus_ to see whether the permission notice is showing.
void ProcessTapEqualizer::publish(const SystemEqualizerStatus& status) {
  if (status == lastStatus_) return;
  lastStatus_ = status;
  statuses_->send(status);
}

void ProcessTapEqualizer::post(std::function<void(ProcessTapEqualizer&)> fn) {
  std::weak_ptr<ProcessTapEqualizer> weak = weak_from_this();
  QMetaObject::invokeMethod(
      control_,
      [weak, fn = std::move(fn)] {
        // The lock holds the engine for the length of fn. If it turns out to be the last
        // reference, the destructor runs here on the control thread, a case it handles.
        if (auto self = weak.lock()) fn(*self);
      },
      Qt::QueuedConnection);
}

void ProcessTapEqualizer::installOutputListener() {
  if (outputListener_) return;
  std::weak_ptr<ProcessTapEqualizer> weak = weak_from_this();
  AudioTapPlatform::ListenerID id = 0;
  const auto result = platform_->addDefaultOutputListener(
      [weak] {
        if (auto self = weak.lock()) {
          self->post([](ProcessTapEqualizer& engine) {
            // Checked when the posted call runs, not when the change is reported, because a stop
            // may have come in between.
            if (engine.wanted_) engine.rebuild();
          });
        }
      },
      id);
  // On failure the id stays empty: the equalizer still runs but does not follow output changes,
  // and the next start tries again.
  if (result == 0) outputListener_ = id;
}

void ProcessTapEqualizer::removeOutputListener() {
  if (!outputListener_) return;
  platform_->removeDefaultOutputListener(*outputListener_);
  outputListener_.reset();
}

// Can be called with nothing running. It leaves wanted_ and the output listener alone, so after a
// failure or a blocked output the next change of default output tries again.
void ProcessTapEqualizer::teardown() {
  monitor_.cancel();
  monitor_ = TaskHandle();
  outputEnabled_.store(false, std::memory_order_release);
  if (pipeline_) {
    pipeline_->destroy();
    pipeline_.reset();
  }
  mutingOriginal_ = false;
}

// Always starts from nothing: the old pipeline is gone before the new one is made, so the two
// never share the scratch buffers or the counters. Each early return leaves no pipeline, only a
// published status.
void ProcessTapEqualizer::rebuild() {
  teardown();
  if (!wanted_) return;
  publish(SystemEqualizerStatus::starting());

  const AudioRegistry registry = platform_->registry();
  const auto device = CA::defaultOutputDevice(registry);
  if (!device) {
    publish(SystemEqualizerStatus::failed(AudioEngineError::noOutput().errorDescription()));
    return;
  }
  const auto owners = CA::pluginOwners(registry);
  const auto transport = CA::transportType(registry, *device);
  const QString name = CA::name(registry, *device).value_or(QStringLiteral("output"));
  if (const auto owner = owners.find(*device); owner != owners.end() && !CA::isSystemService(owner->second)) {
    publish(SystemEqualizerStatus::blocked(otherAppText(name, owner->second)));
    return;
  }
  if (transport == CA::Transport::aggregate) {
    publish(SystemEqualizerStatus::blocked(aggregateText(name)));
    return;
  }

  try {
    // Without leaving our own playback out the equalizer would feed itself.
    const auto own = CA::processObject(registry, platform_->processIdentifier());
    if (!own) throw AudioEngineError::ownProcessUnknown();
    TapDescription description;
    description.kind = TapDescription::Kind::globalExcluding;
    description.processes.push_back(*own);
    for (const auto& application : otherEqualizerApplications()) {
      for (const auto pid : CA::processesOf(registry, application)) {
        const auto object = CA::processObject(registry, pid);
        // Skips processes without an audio object, and those already listed, as when both
        // application names match the same process.
        if (object && *object != 0 &&
            std::ranges::find(description.processes, *object) == description.processes.end())
          description.processes.push_back(*object);
      }
    }
    description.uuid = QUuid::createUuid();
    description.name = equalizerName;
    description.isPrivate = true;
    // The apps stay audible at first; monitorTick() switches to muting once the tap has delivered
    // a signal.
    description.muteBehavior = TapMuteBehavior::unmuted;

    // Reset while no IO procedure runs, after teardown() and before the new start, so the monitor
    // cannot take the previous pipeline's cycles or signal for this one's.
    signalSeen_.store(false);
    outputEnabled_.store(false);
    framesProcessed_.store(0);
    framesCaptured_.store(0);
    ioCycles_.store(0);
    layoutCaptured_.store(false);
    dsp_.resetState();

    // Raised before the pipeline exists so its failure callback can carry the number. If pipeline
    // 4 reports a failure after pipeline 5 was built, pipelineFailed() sees 4 against 5 and
    // ignores it.
    const auto generation = ++generation_;
    std::weak_ptr<ProcessTapEqualizer> weak = weak_from_this();
    auto pipeline =
        platform_->createPipeline(description, *device, equalizerName, RenderFunction{&renderEntry, this},
                                  [weak, generation](std::int32_t status) {
                                    if (auto self = weak.lock()) {
                                      self->post([generation, status](ProcessTapEqualizer& engine) {
                                        engine.pipelineFailed(generation, status);
                                      });
                                    }
                                  });
    // Set before the IO procedure starts, so no cycle is filtered for the wrong rate. A rate of
    // zero or less leaves the bank's earlier rate in place.
    if (pipeline->sampleRate() > 0) dsp_.setSampleRate(pipeline->sampleRate());
    if (const auto result = pipeline->start(); result != 0)
      throw AudioEngineError::coreAudio(QStringLiteral("AudioDeviceStart"), result);

    // Stored only after a successful start. A failure reported during start is posted to this same
    // thread, so it runs after this line and finds the pipeline.
    pipeline_ = std::move(pipeline);
    startedAt_ = clock_.uptime();
    qCInfo(Log::app(), "System EQ started on %s at %f Hz; tap %s", qUtf8Printable(name),
           pipeline_->sampleRate(), qUtf8Printable(pipeline_->formatDescription()));
    publish(SystemEqualizerStatus::waitingForAudio(name));
    startMonitor();
  } catch (const AudioEngineError& error) {
    teardown();
    publish(SystemEqualizerStatus::failed(error.errorDescription()));
    qCCritical(Log::app(), "System EQ failed to start: %s", qUtf8Printable(error.textualForm()));
  } catch (const std::exception& error) {
    teardown();
    publish(SystemEqualizerStatus::failed(QString::fromUtf8(error.what())));
    qCCritical(Log::app(), "System EQ failed to start: %s", error.what());
  }
}

void ProcessTapEqualizer::startMonitor() {
  std::weak_ptr<ProcessTapEqualizer> weak = weak_from_this();
  Clock* clock = &clock_;
  const auto generation = generation_;
  monitor_ = spawn([weak, clock, generation](std::stop_token token) {
    return monitorLoop(weak, clock, generation, std::move(token));
  });
}

Task<void> ProcessTapEqualizer::monitorLoop(std::weak_ptr<ProcessTapEqualizer> engine, Clock* clock,
                                            std::uint64_t generation, std::stop_token token) {
  // Deadlines on a fixed grid from the start, as a repeating timer keeps them.
  const Duration origin = clock->uptime();
  Duration next = origin + firstTick;
  for (;;) {
    // No strong reference is held during the sleep, so a waiting monitor does not keep the engine
    // alive.
    co_await clock->sleep(next - clock->uptime(), token);
    if (token.stop_requested()) co_return;
    auto self = engine.lock();
    if (!self || self->generation_ != generation) co_return;
    self->monitorTick();
    // Counted from the previous deadline, not from now, so delays do not add up: a tick due at 350
    // ms that runs at 390 is still followed by one at 600.
    next += tickInterval;
  }
}

// Moves one pipeline through its start-up: no IO cycles yet, cycles without signal, then signal
// and takeover. After the takeover mutingOriginal_ makes further ticks return at once.
void ProcessTapEqualizer::monitorTick() {
  if (!pipeline_ || mutingOriginal_) return;
  if (ioCycles_.load(std::memory_order_relaxed) == 0) {
    if (clock_.uptime() - startedAt_ > permissionWait)
      publish(SystemEqualizerStatus::needsPermission(pipeline_->outputName()));
    return;
  }
  // Cycles have begun after the permission notice, so the status goes back to waiting.
  if (lastStatus_.as<SystemEqualizerStatus::NeedsPermission>())
    publish(SystemEqualizerStatus::waitingForAudio(pipeline_->outputName()));
  if (!signalSeen_.load(std::memory_order_relaxed)) return;
  try {
    // The apps are muted before our output is enabled, since the other order would let both be
    // heard at once. If muting throws, the output stays disabled.
    pipeline_->setMuteBehavior(TapMuteBehavior::mutedWhenTapped);
    outputEnabled_.store(true, std::memory_order_release);
    mutingOriginal_ = true;
    publish(SystemEqualizerStatus::running(pipeline_->outputName(), pipeline_->sampleRate()));
  } catch (const AudioEngineError& error) {
    publish(SystemEqualizerStatus::failed(error.errorDescription()));
    teardown();
  }
}

void ProcessTapEqualizer::pipelineFailed(std::uint64_t generation, std::int32_t status) {
  if (generation != generation_ || !pipeline_) return;
  // Our own node broke down: put the apps' playback back where it was and say so.
  teardown();
  const auto error = AudioEngineError::coreAudio(QStringLiteral("Zorvane Equalizer node"), status);
  publish(SystemEqualizerStatus::failed(error.errorDescription()));
  qCCritical(Log::app(), "System EQ stopped: %s", qUtf8Printable(error.textualForm()));
}

// ---- Read-outs

std::optional<double> ProcessTapEqualizer::takeOutputLevelDB() {
  return outputMeter_.takeLevelDB();
}

QString ProcessTapEqualizer::diagnostics() {
  const auto cycles = ioCycles();
  QString text = QStringLiteral("io cycles %1, frames captured %2, processed %3")
                     .arg(cycles)
                     .arg(framesCaptured())
                     .arg(framesProcessed());
  if (cycles != 0 && layoutCaptured_.load(std::memory_order_acquire)) {
    int slot = 0;
    // Reads one list from the slots: a buffer count, then channels and bytes for each buffer.
    // Slots 1, 2, 4096 read as one buffer, "2ch/4096B". At most seven buffers are listed, though
    // the full count is returned, so two lists take up to 2 * (1 + 7 * 2) = 30 of the 32 slots.
    auto entries = [&] {
      const auto count = layoutScratch_[slot++];
      QStringList list;
      for (std::int64_t i = 0; i < count && i < layoutBuffers; ++i) {
        const auto channels = layoutScratch_[slot++];
        const auto bytes = layoutScratch_[slot++];
        list << QStringLiteral("%1ch/%2B").arg(channels).arg(bytes);
      }
      return std::pair{count, list.join(QStringLiteral(", "))};
    };
    // The order of these two calls matters: they share slot, and the output list begins where the
    // input list ended.
    const auto [inputs, inputList] = entries();
    const auto [outputs, outputList] = entries();
    text += QStringLiteral("; first callback: input %1 buffer(s) [%2], output %3 [%4]")
                .arg(inputs)
                .arg(inputList)
                .arg(outputs)
                .arg(outputList);
  }
  QString tap;
  // pipeline_ belongs to the control thread, so its description is fetched there. The blocking
  // wait keeps the reference to tap valid.
  runBlocking(control_, [this, &tap] {
    if (pipeline_) tap = pipeline_->formatDescription();
  });
  if (!tap.isEmpty()) text += QStringLiteral("; tap ") + tap;
  return text;
}

}  // namespace zor
