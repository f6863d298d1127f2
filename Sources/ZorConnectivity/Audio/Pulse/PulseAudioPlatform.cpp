/*
 * Talks to the sound server through libpulse's threaded main loop: callbacks run on the loop's
 * thread, and other threads take its lock before they touch the shared Impl. A connection that
 * becomes ready subscribes to changes and reads a snapshot of the sinks for the watchers; a lost
 * one sends them an empty snapshot and arms a timer for the next attempt. The input requests use
 * the same connection, each turning libpulse callbacks into the resumption of a waiting coroutine
 * through a heap-allocated Step. When the loop could not be set up, the platform has no Impl and
 * the input requests answer with their failure values.
 */
#include "ZorConnectivity/Audio/Pulse/PulseAudioPlatform.h"

#include <pulse/pulseaudio.h>
#include <sys/time.h>

#include <QByteArray>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ZorCore/Support/Assert.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/ZorError.h"

namespace zor::pulse {
namespace {

// Holds the main loop's lock, unless the caller runs on the loop's own thread, which holds it.
class Locked {
 public:
  // A null loop_ means that nothing was locked here and nothing is to be unlocked. This lets a
  // snapshot handler, which runs on the loop's thread, add or destroy a watch.
  explicit Locked(pa_threaded_mainloop* loop) : loop_(pa_threaded_mainloop_in_thread(loop) ? nullptr : loop) {
    if (loop_) pa_threaded_mainloop_lock(loop_);
  }
  ~Locked() {
    if (loop_) pa_threaded_mainloop_unlock(loop_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

QString text(const char* value) {
  return value ? QString::fromUtf8(value) : QString();
}

AudioPortType portType(const pa_sink_port_info& port) {
  switch (port.type) {
    case PA_DEVICE_PORT_TYPE_HEADPHONES:
      return AudioPortType::headphones;
    case PA_DEVICE_PORT_TYPE_HDMI:
      return AudioPortType::hdmi;
    case PA_DEVICE_PORT_TYPE_UNKNOWN: {
      // Servers before port types: the card profiles' port names say it.
      const QString name = text(port.name);
      // For example "analog-output-headphones" gives headphones and "hdmi-output-0" gives hdmi.
      if (name.contains(QLatin1String("headphones"))) return AudioPortType::headphones;
      if (name.contains(QLatin1String("hdmi"))) return AudioPortType::hdmi;
      return AudioPortType::unknown;
    }
    default:
      // The server knows the type but the outputs list makes no use of it; unknown is kept for
      // ports whose type nobody states.
      return AudioPortType::other;
  }
}

// Copies every text, because libpulse's record is only valid during the callback that hands it
// over.
AudioSinkRecord sinkRecord(const pa_sink_info& info) {
  AudioSinkRecord record;
  record.name = text(info.name);
  if (info.description) record.description = text(info.description);
  record.driver = text(info.driver);
  record.hasCard = info.card != PA_INVALID_INDEX;
  void* state = nullptr;
  while (const char* key = pa_proplist_iterate(info.proplist, &state)) {
    // Null for a value that is not text; such a property is left out.
    if (const char* value = pa_proplist_gets(info.proplist, key))
      record.properties.emplace(text(key), text(value));
  }
  if (info.active_port)
    record.activePort = AudioPort{text(info.active_port->name), portType(*info.active_port)};
  return record;
}

AudioSourceRecord sourceRecord(const pa_source_info& info) {
  AudioSourceRecord record;
  record.name = text(info.name);
  if (info.description) record.description = text(info.description);
  // An ordinary input carries the invalid index here; a monitor carries the index of the sink it
  // records.
  record.isMonitor = info.monitor_of_sink != PA_INVALID_INDEX;
  // The server mutes every input, in the hardware or in software.
  record.canMute = true;
  return record;
}

}  // namespace

// The static callbacks get a raw pointer to this object, so the destructor has to silence them
// before the members go. Except while the loop's thread is not yet running, the members are used
// under the loop's lock.
struct PulseAudioPlatform::Impl {
  explicit Impl(Options o) : options(std::move(o)) {}
  ~Impl();

  Options options;
  pa_threaded_mainloop* loop = nullptr;
  pa_mainloop_api* api = nullptr;
  // The connection, or the attempt to make one; null while waiting to try again.
  pa_context* context = nullptr;
  // True from the context's ready state until handleLoss(); requests made outside that span fail
  // at once.
  bool ready = false;
  // A failure of the context seen in its state callback, handled outside it.
  bool lost = false;
  bool down = false;  // the last attempt failed: logged once until the server answers again
  // Runs onKick() on the loop's thread, outside any context call. It is enabled to handle a loss
  // or to serve a new watcher.
  pa_defer_event* kick = nullptr;
  // Made at the first failure and rearmed for later ones.
  pa_time_event* retry = nullptr;

  // Snapshot readers. Everything below is used under the loop's lock.
  std::uint64_t nextWatcher = 1;
  // Shared pointers, so that deliver() can hold on to a handler whose watch is removed while it
  // runs.
  std::map<std::uint64_t, std::shared_ptr<const SinkHandler>> watchers;
  bool announce = false;  // a watcher joined and waits for its first snapshot
  // Only one read runs at a time, because its callbacks all fill the same collecting snapshot.
  bool refreshing = false;
  bool dirty = false;  // something changed while a snapshot was being read
  AudioSinkSnapshot collecting;

  void connect();
  void handleLoss();
  void scheduleRetry();
  void refresh();
  void deliver(const AudioSinkSnapshot& snapshot);
  void removeWatcher(std::uint64_t id);

  static void onState(pa_context* c, void* userdata);
  static void onEvent(pa_context* c, pa_subscription_event_type_t type, std::uint32_t index, void* userdata);
  static void onKick(pa_mainloop_api* api, pa_defer_event* e, void* userdata);
  static void onRetry(pa_mainloop_api* api, pa_time_event* e, const struct timeval* tv, void* userdata);
  static void onServerInfo(pa_context* c, const pa_server_info* info, void* userdata);
  static void onSinkInfo(pa_context* c, const pa_sink_info* info, int eol, void* userdata);
};

PulseAudioPlatform::Impl::~Impl() {
  if (!loop) return;
  // Stopping the loop waits for its thread to end, which that thread cannot do for itself.
  ZOR_ASSERT(!pa_threaded_mainloop_in_thread(loop), return );
  {
    Locked lock(loop);
    if (context) {
      // Cleared before the disconnect, which changes the context's state and would otherwise call
      // onState() during destruction.
      pa_context_set_state_callback(context, nullptr, nullptr);
      pa_context_set_subscribe_callback(context, nullptr, nullptr);
      // Operations still under way end here; the requests waiting on them answer "none".
      pa_context_disconnect(context);
      pa_context_unref(context);
      context = nullptr;
    }
    if (retry) api->time_free(retry);
    if (kick) api->defer_free(kick);
  }
  // Outside the block above, because the loop must not be stopped while its lock is held: its
  // thread needs the lock to finish.
  pa_threaded_mainloop_stop(loop);
  pa_threaded_mainloop_free(loop);
}

// Expects no context and the loop's lock held. Failure is never returned: it leads to another
// attempt, either straight from here or through the kick event.
void PulseAudioPlatform::Impl::connect() {
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Zorvane");
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "app.zorvane");
  context = pa_context_new_with_proplist(api, "Zorvane", properties);
  // The context keeps its own copy of the list.
  pa_proplist_free(properties);
  if (!context) {
    scheduleRetry();
    return;
  }
  pa_context_set_state_callback(context, &Impl::onState, this);
  const QByteArray server = options.server.toUtf8();
  // An empty server name becomes null, which lets libpulse choose its default server. The flag
  // keeps it from starting a server when none is running.
  if (pa_context_connect(context, server.isEmpty() ? nullptr : server.constData(), PA_CONTEXT_NOAUTOSPAWN,
                         nullptr) < 0) {
    // The context has failed; handled outside the connect call.
    lost = true;
    api->defer_enable(kick, 1);
  }
}

void PulseAudioPlatform::Impl::onState(pa_context* c, void* userdata) {
  auto* self = static_cast<Impl*>(userdata);
  // A late call from a context that has since been given up must not change the state of the
  // present one.
  if (c != self->context) return;
  switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY: {
      if (self->down) qCInfo(Log::app(), "Sound server connected");
      self->down = false;
      self->ready = true;
      // Events are asked for before the first read, so a change that falls between the two still
      // leads to a new snapshot.
      pa_context_set_subscribe_callback(c, &Impl::onEvent, self);
      const auto mask = static_cast<pa_subscription_mask_t>(
          PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_CARD);
      // This gives up only our reference; the operation carries on without it.
      if (pa_operation* op = pa_context_subscribe(c, mask, nullptr, nullptr)) pa_operation_unref(op);
      self->refresh();
      break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      // Not here: the context is inside a call of its own.
      self->lost = true;
      self->api->defer_enable(self->kick, 1);
      break;
    default:
      break;
  }
}

void PulseAudioPlatform::Impl::handleLoss() {
  // The context is already gone when a loss has been dealt with before.
  if (!context) return;
  if (!down) {
    qCWarning(Log::app(), "No sound server: %s", pa_strerror(pa_context_errno(context)));
    down = true;
  }
  pa_context_set_state_callback(context, nullptr, nullptr);
  pa_context_set_subscribe_callback(context, nullptr, nullptr);
  pa_context_disconnect(context);
  pa_context_unref(context);
  context = nullptr;
  // The three flags belong to the dead connection. If refreshing stayed set, refresh() on the next
  // connection would only mark itself dirty and never read.
  ready = false;
  refreshing = false;
  dirty = false;
  // Handlers run after the context and the flags are cleared, so whatever they call sees a
  // platform without a connection.
  deliver(AudioSinkSnapshot{});
  scheduleRetry();
}

void PulseAudioPlatform::Impl::scheduleRetry() {
  struct timeval when;
  pa_gettimeofday(&when);
  // The timer takes a point in time, not a span: now plus the delay in microseconds, so a delay of
  // 2 s adds 2,000,000.
  pa_timeval_add(&when, static_cast<pa_usec_t>(std::chrono::microseconds(options.retryDelay).count()));
  if (retry)
    api->time_restart(retry, &when);
  else
    retry = api->time_new(api, &when, &Impl::onRetry, this);
}

void PulseAudioPlatform::Impl::onRetry(pa_mainloop_api* api, pa_time_event* e, const struct timeval*,
                                       void* userdata) {
  auto* self = static_cast<Impl*>(userdata);
  api->time_restart(e, nullptr);  // disarmed until the next failure
  if (!self->context) self->connect();
}

void PulseAudioPlatform::Impl::onKick(pa_mainloop_api* api, pa_defer_event* e, void* userdata) {
  auto* self = static_cast<Impl*>(userdata);
  api->defer_enable(e, 0);
  // The loss comes before the announcement: it clears ready, so a new watcher does not trigger a
  // read on a dead connection. Each flag is cleared before it is acted on, so one set again in the
  // meantime is kept for the next run.
  if (std::exchange(self->lost, false)) self->handleLoss();
  if (std::exchange(self->announce, false)) {
    if (self->ready)
      self->refresh();
    else if (!self->context)
      self->deliver(AudioSinkSnapshot{});
    // Still connecting: the connection's first snapshot, or its failure, reaches every watcher.
  }
}

void PulseAudioPlatform::Impl::onEvent(pa_context* c, pa_subscription_event_type_t, std::uint32_t,
                                       void* userdata) {
  auto* self = static_cast<Impl*>(userdata);
  // The kind of event does not matter, since each one leads to a fresh read of everything.
  if (c == self->context) self->refresh();
}

void PulseAudioPlatform::Impl::refresh() {
  // Without watchers nothing is read; the next one to join asks for its own snapshot through the
  // kick event.
  if (!ready || watchers.empty()) return;
  if (refreshing) {
    // Changes during a read are merged: five events while one is under way set this flag five
    // times but cause a single further read.
    dirty = true;
    return;
  }
  dirty = false;
  collecting = AudioSinkSnapshot{};
  // Answers come in the order asked: the default's name is known when the list ends.
  pa_operation* server = pa_context_get_server_info(context, &Impl::onServerInfo, this);
  if (!server) return;
  pa_operation_unref(server);
  pa_operation* sinks = pa_context_get_sink_info_list(context, &Impl::onSinkInfo, this);
  if (!sinks) return;
  pa_operation_unref(sinks);
  // Set only once both requests are on their way, because the end of the sink list is what clears
  // it. The answers cannot arrive earlier, as the loop dispatches them after this code has let go
  // of it.
  refreshing = true;
}

void PulseAudioPlatform::Impl::onServerInfo(pa_context*, const pa_server_info* info, void* userdata) {
  auto* self = static_cast<Impl*>(userdata);
  // A failed answer leaves the default absent, and the sinks are still reported.
  if (info && info->default_sink_name) self->collecting.defaultSink = text(info->default_sink_name);
}

void PulseAudioPlatform::Impl::onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
  auto* self = static_cast<Impl*>(userdata);
  // libpulse calls once per sink with eol 0, then once more with a positive value at the end of
  // the list or a negative one on failure.
  if (eol == 0) {
    if (info) self->collecting.sinks.push_back(sinkRecord(*info));
    return;
  }
  self->refreshing = false;
  // Moved out before the handlers run, so collecting is empty again for the next read.
  AudioSinkSnapshot snapshot = std::exchange(self->collecting, AudioSinkSnapshot{});
  // A list the server could not give is not reported; the next change reads it again.
  if (eol > 0) self->deliver(snapshot);
  // Comes after the delivery, so watchers get the snapshots in the order they were read.
  if (self->dirty) self->refresh();
}

void PulseAudioPlatform::Impl::deliver(const AudioSinkSnapshot& snapshot) {
  // The ids are copied first because a handler may add or remove watches, which would upset a loop
  // over the map itself. A watcher that joins meanwhile is not in the copy and gets its snapshot
  // through announce.
  std::vector<std::uint64_t> ids;
  for (const auto& [id, handler] : watchers) ids.push_back(id);
  for (const auto id : ids) {
    const auto it = watchers.find(id);
    if (it == watchers.end()) continue;  // removed by an earlier handler
    // This copy keeps the function alive when the handler destroys its own watch.
    const auto handler = it->second;
    (*handler)(snapshot);
  }
}

void PulseAudioPlatform::Impl::removeWatcher(std::uint64_t id) {
  // The loop holds its lock while handlers run, so another thread waits here for a running one to
  // finish. That keeps AudioWatch's promise that no call follows its destructor.
  Locked lock(loop);
  watchers.erase(id);
}

// Returns a platform in every case; when the loop or its thread cannot be had, it is one without
// an Impl.
std::shared_ptr<PulseAudioPlatform> PulseAudioPlatform::create(Options options) {
  auto impl = std::make_shared<Impl>(std::move(options));
  impl->loop = pa_threaded_mainloop_new();
  if (!impl->loop) {
    qCWarning(Log::app(), "No main loop for the sound server");
    return std::shared_ptr<PulseAudioPlatform>(new PulseAudioPlatform(nullptr));
  }
  pa_threaded_mainloop_set_name(impl->loop, "app.zorvane.pulse");
  impl->api = pa_threaded_mainloop_get_api(impl->loop);
  // Made before the thread starts, while no other thread can use the loop and no lock is needed.
  impl->kick = impl->api->defer_new(impl->api, &Impl::onKick, impl.get());
  impl->api->defer_enable(impl->kick, 0);
  if (pa_threaded_mainloop_start(impl->loop) < 0) {
    qCWarning(Log::app(), "The sound server's thread did not start");
    pa_threaded_mainloop_free(impl->loop);
    // Tells Impl's destructor that there is no loop left to stop or free.
    impl->loop = nullptr;
    return std::shared_ptr<PulseAudioPlatform>(new PulseAudioPlatform(nullptr));
  }
  {
    // The thread is running by now, so the first attempt needs the lock.
    Locked lock(impl->loop);
    impl->connect();
  }
  return std::shared_ptr<PulseAudioPlatform>(new PulseAudioPlatform(std::move(impl)));
}

PulseAudioPlatform::~PulseAudioPlatform() = default;

namespace {

// Shares ownership of Impl, so the connection outlives the platform object for as long as a watch
// exists.
class PulseWatch final : public AudioWatch {
 public:
  PulseWatch(std::shared_ptr<PulseAudioPlatform::Impl> impl, std::uint64_t id)
      : impl_(std::move(impl)), id_(id) {}
  ~PulseWatch() override {
    if (impl_) impl_->removeWatcher(id_);
  }

 private:
  std::shared_ptr<PulseAudioPlatform::Impl> impl_;
  std::uint64_t id_;
};

class SilentWatch final : public AudioWatch {};

}  // namespace

std::unique_ptr<AudioWatch> PulseAudioPlatform::watchSinks(SinkHandler changed) {
  if (!impl_) return std::make_unique<SilentWatch>();
  Locked lock(impl_->loop);
  const auto id = impl_->nextWatcher++;
  impl_->watchers.emplace(id, std::make_shared<const SinkHandler>(std::move(changed)));
  // The handler is not called from here: the kick event has the snapshot delivered on the loop's
  // thread. It goes to all watchers, so the earlier ones may see a repeat.
  impl_->announce = true;
  impl_->api->defer_enable(impl_->kick, 1);
  return std::make_unique<PulseWatch>(impl_, id);
}

// The requests of the input calls. Each step is one server operation; its record lives until the
// operation has ended (done, failed or cancelled with the connection). A step whose operation ended
// without having answered answers the request with its failure value.
namespace {

template <typename T>
struct Step {
  // The waiting request, resumed by the result callback or, failing that, with the failure value.
  Continuation<T> done;
  T failure;
  // Keeps the bytes of the source's name alive for as long as the operation.
  QByteArray source{};
  // Set by a result callback that has answered or passed the request on; onStepState() then only
  // frees the step.
  bool handled = false;
  // The record and the mute state are held here between the call that brings them and the one that
  // ends the list.
  std::optional<AudioSourceRecord> record{};
  std::optional<bool> muted{};
};

// The one place where a step with an operation is deleted. libpulse runs the result callback
// before the operation turns done, so the step is still there for it; a cancelled operation comes
// here without that callback.
template <typename T>
void onStepState(pa_operation* op, void* userdata) {
  auto* step = static_cast<Step<T>*>(userdata);
  const auto state = pa_operation_get_state(op);
  if (state != PA_OPERATION_DONE && state != PA_OPERATION_CANCELLED) return;
  if (!step->handled) step->done.resume(std::move(step->failure));
  delete step;
}

// Takes over a step's operation; a step without one (the request could not be sent) fails at once.
template <typename T>
void track(pa_operation* op, Step<T>* step) {
  if (!op) {
    step->done.resume(std::move(step->failure));
    delete step;
    return;
  }
  // Has to be installed under the loop's lock, taken before the request was sent, or the operation
  // could end unnoticed and the step would never be freed.
  pa_operation_set_state_callback(op, &onStepState<T>, step);
  pa_operation_unref(op);
}

template <typename T>
Step<T>* makeStep(Continuation<T> done, T failure, QByteArray source = {}) {
  return new Step<T>{std::move(done), std::move(failure), std::move(source)};
}

// A caller that has already stopped sends nothing: the server's answer could otherwise win the race
// with the stop handler, which is only installed once the request is on its way.
void throwIfStopped(const std::stop_token& token) {
  if (token.stop_requested()) throw CancellationError();
}

template <typename T>
auto cancelled() {
  // Answers the caller when its token is stopped. The server operation is not cancelled: it runs
  // on and its step is freed when it ends.
  return [](Continuation<T>& c) { c.resumeThrowing(CancellationError()); };
}

using SourceAnswer = std::optional<AudioSourceRecord>;

void onDefaultSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata) {
  auto* step = static_cast<Step<SourceAnswer>*>(userdata);
  if (eol == 0) {
    if (info) step->record = sourceRecord(*info);
    return;
  }
  step->handled = true;
  // A list that ends well without a record also gives none.
  step->done.resume(eol > 0 ? std::move(step->record) : std::nullopt);
}

void onDefaultSourceName(pa_context* c, const pa_server_info* info, void* userdata) {
  auto* step = static_cast<Step<SourceAnswer>*>(userdata);
  // Set even when a second step follows: otherwise the end of this operation would answer the
  // request with none before the source's record had arrived.
  step->handled = true;
  if (!info || !info->default_source_name || !*info->default_source_name) {
    step->done.resume(SourceAnswer());
    return;
  }
  // The second step takes a copy of the continuation, so the same request now waits for the answer
  // by name.
  auto* next = makeStep<SourceAnswer>(step->done, std::nullopt);
  track(pa_context_get_source_info_by_name(c, info->default_source_name, &onDefaultSourceInfo, next), next);
}

void onMuteInfo(pa_context*, const pa_source_info* info, int eol, void* userdata) {
  auto* step = static_cast<Step<std::optional<bool>>*>(userdata);
  if (eol == 0) {
    if (info) step->muted = info->mute != 0;
    return;
  }
  step->handled = true;
  // None when the list failed, and also when it ended without naming the source.
  step->done.resume(eol > 0 ? step->muted : std::nullopt);
}

void onMuteSet(pa_context*, int success, void* userdata) {
  auto* step = static_cast<Step<bool>*>(userdata);
  step->handled = true;
  // True means that the server accepted the change, not that the switch has been read back.
  step->done.resume(success != 0);
}

}  // namespace

// Takes two trips to the server: one for the default input's name, one for the record of that
// name. If the default changes in between, the answer still describes the input named first.
Task<std::optional<AudioSourceRecord>> PulseAudioPlatform::defaultSource(std::stop_token token) {
  throwIfStopped(token);
  // The request works with this copy from here on, so Impl stays alive even if the platform object
  // goes.
  auto impl = impl_;
  co_return co_await suspend<SourceAnswer>(
      [impl](Continuation<SourceAnswer> done) {
        if (!impl) {
          done.resume(SourceAnswer());
          return;
        }
        // Held across sending and tracking, so the answer cannot come before the step is tied to
        // its operation.
        Locked lock(impl->loop);
        auto* step = makeStep<SourceAnswer>(done, std::nullopt);
        if (!impl->ready) {
          // With no connection there is no operation, and track() answers with none straight away.
          track<SourceAnswer>(nullptr, step);
          return;
        }
        track(pa_context_get_server_info(impl->context, &onDefaultSourceName, step), step);
      },
      token, cancelled<SourceAnswer>());
}

Task<std::optional<bool>> PulseAudioPlatform::sourceMute(QString source, std::stop_token token) {
  throwIfStopped(token);
  auto impl = impl_;
  const QByteArray name = source.toUtf8();
  co_return co_await suspend<std::optional<bool>>(
      [impl, name](Continuation<std::optional<bool>> done) {
        if (!impl) {
          done.resume(std::optional<bool>());
          return;
        }
        Locked lock(impl->loop);
        // The step gets the name along with the request, since the lambda may be gone before the
        // operation ends.
        auto* step = makeStep<std::optional<bool>>(done, std::nullopt, name);
        if (!impl->ready) {
          track<std::optional<bool>>(nullptr, step);
          return;
        }
        track(pa_context_get_source_info_by_name(impl->context, step->source.constData(), &onMuteInfo, step),
              step);
      },
      token, cancelled<std::optional<bool>>());
}

Task<bool> PulseAudioPlatform::setSourceMute(QString source, bool muted, std::stop_token token) {
  throwIfStopped(token);
  auto impl = impl_;
  const QByteArray name = source.toUtf8();
  co_return co_await suspend<bool>(
      [impl, name, muted](Continuation<bool> done) {
        if (!impl) {
          done.resume(false);
          return;
        }
        Locked lock(impl->loop);
        auto* step = makeStep<bool>(done, false, name);
        if (!impl->ready) {
          // Reports false at once: a change is not kept for a later connection.
          track<bool>(nullptr, step);
          return;
        }
        track(pa_context_set_source_mute_by_name(impl->context, step->source.constData(), muted ? 1 : 0,
                                                 &onMuteSet, step),
              step);
      },
      token, cancelled<bool>());
}

}  // namespace zor::pulse
