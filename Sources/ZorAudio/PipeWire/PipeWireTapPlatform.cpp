/*
 * Taps the audio of other programs through PipeWire, hands it to a render callback and plays the
 * result on an output device. Registry and metadata events fill a cache on the connection's
 * thread, and each change makes the registered pipelines reconcile their links with it. A pipeline
 * owns a filter node and, for the equalizer, a null sink. Unmuted, the filter listens beside the
 * streams' normal playback; muted, the streams are moved to the sink and the filter reads its
 * monitor ports. State is shared under the thread loop's lock, except what the process callback
 * reads.
 */
#include "ZorAudio/PipeWire/PipeWireTapPlatform.h"

#include <pipewire/extensions/metadata.h>
#include <pipewire/filter.h>
#include <pipewire/pipewire.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <cerrno>
#include <map>
#include <set>

#include "ZorAudio/AudioEngineError.h"
#include "ZorAudio/CA.h"
#include "ZorCore/Support/Log.h"

namespace zor::pipewire {

namespace {

constexpr std::int64_t waitNanoseconds = 2'000'000'000;  // for the server to answer or an object to appear

const QString streamClass = QStringLiteral("Stream/Output/Audio");
const QString portName = QStringLiteral("port.name");

// Types without a case of their own become `other` and are still cached under their id by
// onGlobal().
AudioObjectType typeOf(const char* type) {
  const QLatin1String t(type);
  if (t == QLatin1String(PW_TYPE_INTERFACE_Node)) return AudioObjectType::node;
  if (t == QLatin1String(PW_TYPE_INTERFACE_Port)) return AudioObjectType::port;
  if (t == QLatin1String(PW_TYPE_INTERFACE_Link)) return AudioObjectType::link;
  if (t == QLatin1String(PW_TYPE_INTERFACE_Client)) return AudioObjectType::client;
  return AudioObjectType::other;
}

QMap<QString, QString> propertiesOf(const spa_dict* dict) {
  QMap<QString, QString> properties;
  if (!dict) return properties;
  for (std::uint32_t i = 0; i < dict->n_items; ++i) {
    if (dict->items[i].key && dict->items[i].value)
      properties.insert(QString::fromUtf8(dict->items[i].key), QString::fromUtf8(dict->items[i].value));
  }
  return properties;
}

// pw_properties from pairs of texts; ownership goes to whoever takes it.
pw_properties* makeProperties(std::initializer_list<std::pair<const char*, QByteArray>> items) {
  auto* properties = pw_properties_new(nullptr, nullptr);
  for (const auto& [key, value] : items) pw_properties_set(properties, key, value.constData());
  return properties;
}

// The default sink arrives as JSON: {"name":"speakers"} gives speakers. Malformed text parses to
// an empty object, so it ends up as nothing, the same as a missing or empty name.
std::optional<QString> nameFromJson(const char* value) {
  if (!value) return std::nullopt;
  const auto name =
      QJsonDocument::fromJson(QByteArray(value)).object().value(QStringLiteral("name")).toString();
  return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// A missing or non-numeric property gives SPA_ID_INVALID, which callers pass on as an id that
// matches no object.
std::uint32_t numberOf(const AudioObject& object, const QString& key) {
  bool ok = false;
  const auto value = object.properties.value(key).toUInt(&ok);
  return ok ? value : SPA_ID_INVALID;
}

// Holds the thread loop's lock for a scope. The lock is recursive, so code that already holds it,
// such as a loop callback, may take it again on the same thread.
class Locked {
 public:
  explicit Locked(pw_thread_loop* loop) : loop_(loop) { pw_thread_loop_lock(loop_); }
  ~Locked() { pw_thread_loop_unlock(loop_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pw_thread_loop* loop_;
};

}  // namespace

class Pipeline;

// One connection to the server and what is known of it. Pipelines share ownership, so a connection
// that has been replaced lives on until the last pipeline built on it is gone.
struct PipeWireTapPlatform::Impl {
  struct Metadata {
    Impl* impl = nullptr;
    QString name;
    pw_proxy* proxy = nullptr;
    spa_hook listener{};
  };
  // The type is kept beside the value because restore() has to write both back.
  struct Entry {
    QByteArray type, value;
  };
  // A bound node, for its full properties (the registry announces only a few).
  struct Node {
    Impl* impl = nullptr;
    std::uint32_t id = 0;
    pw_proxy* proxy = nullptr;
    spa_hook listener{};
  };

  pw_thread_loop* loop = nullptr;
  pw_context* context = nullptr;
  pw_core* core = nullptr;
  pw_registry* registry = nullptr;
  spa_hook coreListener{};
  spa_hook registryListener{};
  std::vector<std::unique_ptr<Metadata>> metadata;
  // Borrowed from the binding in `metadata` that owns the proxy. Null until the server announces
  // the "default" metadata, and without it no stream can be moved.
  pw_metadata* defaultMetadata = nullptr;
  std::map<std::uint32_t, std::unique_ptr<Node>> nodes;

  // All below on the connection's thread, or with its lock held.
  AudioRegistry cache;
  std::map<std::uint32_t, std::map<QString, Entry>> targets;  // stream targets in the "default" metadata
  std::map<ListenerID, std::function<void()>> listeners;
  ListenerID nextListener = 1;
  std::set<Pipeline*> pipelines;
  // The sequence number of the latest sync; only its answer sets `synced`.
  int pendingSync = -1;
  bool synced = false;
  bool disconnected = false;

  ~Impl();
  bool roundtrip();
  // Call with the loop's lock held and from a thread other than the loop's own: waiting lets go of
  // the lock so that the loop can deliver the events the predicate looks for. The predicate runs
  // again after each signal.
  template <typename Pred>
  bool waitFor(Pred pred) {
    timespec deadline{};
    // The deadline is absolute and set once, so a run of unrelated signals can't stretch the wait
    // beyond two seconds.
    pw_thread_loop_get_time(loop, &deadline, waitNanoseconds);
    while (!pred()) {
      // On a timeout or a lost connection the predicate gets a last look, since the state may have
      // come true just before the wait ended.
      if (disconnected || pw_thread_loop_timed_wait_full(loop, &deadline) != 0) return pred();
    }
    return true;
  }
  void changed();
  void removed(std::uint32_t id);
  void bindMetadata(std::uint32_t id, const QString& name);
  void bindNode(std::uint32_t id);
};

// ---- One pipeline

class Pipeline final : public AudioTapPipeline {
 public:
  Pipeline(std::shared_ptr<PipeWireTapPlatform::Impl> impl, const TapDescription& description,
           std::uint32_t outputDevice, const QString& aggregateName, RenderFunction render,
           std::function<void(std::int32_t)> failed);
  ~Pipeline() override { destroy(); }

  QString outputName() const override { return outputName_; }
  double sampleRate() const override { return sampleRate_; }
  std::int64_t tapBuffers() const override { return 2; }
  QString formatDescription() const override {
    return QStringLiteral("%1 Hz, 2 ch, 32-bit, planar, 2 buffer(s); device input streams %2")
        .arg(static_cast<std::int64_t>(sampleRate_))
        .arg(deviceInputStreams_);
  }
  std::int32_t start() override;
  void setMuteBehavior(TapMuteBehavior behavior) override;
  void destroy() override;

  // On the connection's thread.
  void reconcile();
  void removed(std::uint32_t id);
  void connectionLost() {
    if (!destroyed_) fail(-EPIPE);
  }

 private:
  // The order matters: the first four are inputs and the rest outputs, which the constructor tests
  // with `i < outLeft`. The process callback adds the channel, 0 or 1, to each left port to reach
  // the right one, and both tables of port names are indexed by these values.
  enum Port { inLeft, inRight, tapLeft, tapRight, outLeft, outRight, portCount };
  using Impl = PipeWireTapPlatform::Impl;

  static void onProcess(void* data, spa_io_position* position);
  static void onState(void* data, pw_filter_state old, pw_filter_state state, const char* error);
  static void onNullBound(void* data, std::uint32_t id);
  static void onNullError(void* data, int seq, int res, const char* message);

  pw_proxy* link(std::uint32_t outputPort, std::uint32_t inputPort);
  bool eligible(const AudioObject& stream) const;
  bool linked(std::uint32_t from, std::uint32_t to) const;
  std::vector<std::pair<std::uint32_t, Port>> tapPairs(std::uint32_t stream) const;
  void restore();
  void fail(std::int32_t status);
  void release();

  const std::shared_ptr<Impl> impl_;
  const TapDescription description_;
  const std::uint32_t device_;
  const RenderFunction render_;
  std::function<void(std::int32_t)> failed_;
  QString outputName_;
  QString uniqueName_;
  std::int64_t deviceInputStreams_ = 0;
  double sampleRate_ = 48000;
  std::set<QString> selectedPIDs_;  // left out (global tap) or taken (mixdown)

  pw_proxy* null_ = nullptr;
  spa_hook nullListener_{};
  std::uint32_t nullID_ = SPA_ID_INVALID;
  int nullError_ = 0;
  // Written as the target of the streams that are moved, so that the session manager links them to
  // our sink.
  QByteArray nullSerial_;

  pw_filter* filter_ = nullptr;
  spa_hook filterListener_{};
  void* ports_[portCount] = {};
  // The registry ids of the ports, in enum order, filled in by start(); `ports_` holds the
  // filter's local handles instead.
  std::uint32_t portIDs_[portCount] = {};
  std::uint32_t filterNode_ = SPA_ID_INVALID;

  // May hold a null for a link that could not be made; release() skips those.
  std::vector<pw_proxy*> ownLinks_;
  // For each stream, its links by pair of output port and filter port. The key lets reconcile()
  // run as often as it likes without linking the same two ports twice.
  std::map<std::uint32_t, std::map<std::pair<std::uint32_t, std::uint32_t>, pw_proxy*>> tapLinks_;
  std::map<std::uint32_t, std::optional<Impl::Entry>> moved_;  // stream -> its target before
  bool started_ = false;
  // Set first in destroy(), so events that arrive while it waits for the server start no new work
  // and report no failure.
  bool destroyed_ = false;
  bool reported_ = false;
  std::atomic<bool> muted_{false};  // read by the process callback
};

namespace {

const pw_filter_events filterEvents = [] {
  pw_filter_events events{};
  events.version = PW_VERSION_FILTER_EVENTS;
  return events;
}();

}  // namespace

// Builds the sink, if there is one, and the filter with its ports, but connects nothing to the
// device; start() does that. For the equalizer it blocks until the sink has its ports, at most two
// seconds. A throw skips the destructor, so each failure after the first object exists calls
// release() itself.
Pipeline::Pipeline(std::shared_ptr<Impl> impl, const TapDescription& description, std::uint32_t outputDevice,
                   const QString& aggregateName, RenderFunction render,
                   std::function<void(std::int32_t)> failed)
    : impl_(std::move(impl)),
      description_(description),
      device_(outputDevice),
      render_(render),
      failed_(std::move(failed)) {
  Locked lock(impl_->loop);
  const auto& registry = impl_->cache;
  outputName_ = CA::name(registry, device_).value_or(QStringLiteral("Output"));
  // The scope follows the port's direction: data leaves the node through these. On a playback
  // device those are its monitors, so whatever is not a monitor counts as an input stream of the
  // device.
  for (const auto port : CA::objectList(registry, device_, AudioObjectType::port, CA::Scope::output)) {
    if (registry.find(port)->properties.value(AudioKeys::portMonitor) != QLatin1String("true"))
      ++deviceInputStreams_;
  }
  if (!CA::string(registry, device_, AudioKeys::nodeName)) throw AudioEngineError::noOutput();
  for (const auto process : description_.processes) {
    // Processes are matched by PID text, because one program can hold several connections and
    // streams. Those without a recorded PID add nothing to the set.
    if (auto pid = CA::string(registry, process, AudioKeys::securityPID)) selectedPIDs_.insert(*pid);
  }
  const auto uuid = description_.uuid.toString(QUuid::WithoutBraces);
  const bool equalizer = description_.kind == TapDescription::Kind::globalExcluding;

  // The tap: for the equalizer, the sink the apps' streams are moved to once it takes over.
  if (equalizer) {
    // Only the equalizer gets a sink of its own. The meter keeps `null_` empty, which start() and
    // setMuteBehavior() take as the sign that there is nothing to move streams to.
    uniqueName_ = QStringLiteral("zorvane-equalizer.") + uuid;
    auto* properties = makeProperties({{"factory.name", "support.null-audio-sink"},
                                       {"node.name", uniqueName_.toUtf8()},
                                       {"node.description", description_.name.toUtf8()},
                                       {"media.class", "Audio/Sink"},
                                       {"audio.position", "[ FL FR ]"},
                                       {"object.linger", "false"},
                                       {"node.virtual", "true"},
                                       {"priority.session", "0"},
                                       {"priority.driver", "0"},
                                       {"zorvane.private", "true"}});
    null_ = static_cast<pw_proxy*>(pw_core_create_object(impl_->core, "adapter", PW_TYPE_INTERFACE_Node,
                                                         PW_VERSION_NODE, &properties->dict, 0));
    // Creating the object only reads the dictionary, so it is still ours to free, unlike the
    // properties given to the filter further down.
    pw_properties_free(properties);
    if (!null_) throw AudioEngineError::coreAudio(QStringLiteral("AudioHardwareCreateProcessTap"), -errno);
    // Static, since the hook keeps a pointer to the table for as long as it listens.
    static const pw_proxy_events nullEvents = [] {
      pw_proxy_events events{};
      events.version = PW_VERSION_PROXY_EVENTS;
      events.bound = &Pipeline::onNullBound;
      events.error = &Pipeline::onNullError;
      return events;
    }();
    pw_proxy_add_listener(null_, &nullListener_, &nullEvents, this);
    // Ready once the session manager has given it its ports.
    const bool ready = impl_->waitFor([this] {
      // An error ends the wait at once by returning true, so `ready` alone does not mean success
      // and `nullError_` is tested again below. Without an error, the sink needs its id first and
      // then two output ports, its left and right monitors.
      if (nullError_ != 0 || nullID_ == SPA_ID_INVALID) return nullError_ != 0;
      return CA::objectList(impl_->cache, nullID_, AudioObjectType::port, CA::Scope::output).size() >= 2;
    });
    if (!ready || nullError_ != 0) {
      // Either the server's own error or, when nothing came in time, a timeout.
      const int status = nullError_ != 0 ? nullError_ : -ETIMEDOUT;
      release();
      throw AudioEngineError::coreAudio(QStringLiteral("AudioHardwareCreateProcessTap"), status);
    }
    // An id can be given to another object after this one goes, a serial is not, so the sink is
    // named by its serial.
    nullSerial_ = impl_->cache.find(nullID_)->properties.value(AudioKeys::objectSerial).toUtf8();
  } else {
    uniqueName_ = QStringLiteral("zorvane-meter.") + uuid;
  }
  // The server's rate from the "settings" metadata, or 48000 if it announced none.
  sampleRate_ = impl_->cache.clockRate.value_or(48000);

  // The device that joins the tap to the output: our filter node.
  auto* properties = makeProperties({{"media.type", "Audio"},
                                     {"media.category", "Filter"},
                                     {"media.role", "DSP"},
                                     {"node.name", (uniqueName_ + QStringLiteral(".filter")).toUtf8()},
                                     {"node.description", aggregateName.toUtf8()},
                                     {"node.virtual", "true"},
                                     {"node.always-process", "true"},
                                     {"zorvane.private", "true"}});
  // The filter takes over the properties, also when it fails, so there is no free here.
  filter_ = pw_filter_new(impl_->core, aggregateName.toUtf8().constData(), properties);
  if (!filter_) {
    const int status = -errno;
    release();
    throw AudioEngineError::coreAudio(QStringLiteral("AudioHardwareCreateAggregateDevice"), status);
  }

  // The IO procedure: the process callback over the filter's ports.
  static const pw_filter_events events = [] {
    pw_filter_events e = filterEvents;
    e.process = &Pipeline::onProcess;
    e.state_changed = &Pipeline::onState;
    return e;
  }();
  pw_filter_add_listener(filter_, &filterListener_, &events, this);
  static const char* const names[portCount] = {"in_FL", "in_FR", "tap_FL", "tap_FR", "out_FL", "out_FR"};
  for (int i = 0; i < portCount; ++i) {
    auto* portProperties =
        pw_properties_new(PW_KEY_FORMAT_DSP, "32 bit float mono audio", PW_KEY_PORT_NAME, names[i], nullptr);
    // What comes back is the start of the port's user memory. Nothing is stored in it; the address
    // serves as the port's handle when the process callback asks for buffers.
    ports_[i] = pw_filter_add_port(filter_, i < outLeft ? PW_DIRECTION_INPUT : PW_DIRECTION_OUTPUT,
                                   PW_FILTER_PORT_FLAG_MAP_BUFFERS, sizeof(int), portProperties, nullptr, 0);
    if (!ports_[i]) {
      const int status = -errno;
      release();
      throw AudioEngineError::coreAudio(QStringLiteral("AudioDeviceCreateIOProcIDWithBlock"), status);
    }
  }
  // Last, so that events handled during the wait above don't reach a pipeline that is only half
  // built. From here on registry changes call reconcile() and removed() on it.
  impl_->pipelines.insert(this);
}

// Connects the filter, waits for its ports to show up in the registry, then links it to the device
// and, with a sink, the sink's monitors to the filter. Links need global ids, which exist only
// once the server has announced the ports. Returns 0 or a negative errno value.
std::int32_t Pipeline::start() {
  Locked lock(impl_->loop);
  if (destroyed_) return -EBADF;
  // With this flag the process callback runs on PipeWire's data thread and not on the loop's, so
  // the loop's lock does not protect anything it reads.
  if (const int result = pw_filter_connect(filter_, PW_FILTER_FLAG_RT_PROCESS, nullptr, 0); result < 0)
    return result;
  static const char* const names[portCount] = {"in_FL", "in_FR", "tap_FL", "tap_FR", "out_FL", "out_FR"};
  const bool ready = impl_->waitFor([this] {
    // The node id is unknown until the server has bound the filter, so it is asked for anew on
    // each wake. The port ids are written again each time too, and count only once the six names
    // have been found together.
    filterNode_ = pw_filter_get_node_id(filter_);
    if (filterNode_ == SPA_ID_INVALID) return false;
    int found = 0;
    for (const auto port :
         CA::objectList(impl_->cache, filterNode_, AudioObjectType::port, CA::Scope::global)) {
      const auto name = impl_->cache.find(port)->properties.value(portName);
      for (int i = 0; i < portCount; ++i) {
        if (name == QLatin1String(names[i])) {
          portIDs_[i] = port;
          ++found;
        }
      }
    }
    return found == portCount;
  });
  if (!ready) return impl_->disconnected ? -EPIPE : -ETIMEDOUT;

  // The output's playback ports, by channel; a mono output hears the left channel.
  std::uint32_t left = SPA_ID_INVALID, right = SPA_ID_INVALID;
  // Ports without a usable channel name stand in by order. A device with AUX0 and AUX1 gets left
  // on AUX0 and right on AUX1; one with FL, FR and LFE has both sides already, so LFE stays
  // unlinked.
  std::vector<std::uint32_t> unpositioned;
  for (const auto port : CA::objectList(impl_->cache, device_, AudioObjectType::port, CA::Scope::input)) {
    const auto channel = impl_->cache.find(port)->properties.value(AudioKeys::audioChannel);
    if (channel == QLatin1String("FL") || channel == QLatin1String("MONO")) {
      if (left == SPA_ID_INVALID) left = port;
    } else if (channel == QLatin1String("FR")) {
      if (right == SPA_ID_INVALID) right = port;
    } else {
      unpositioned.push_back(port);
    }
  }
  if (left == SPA_ID_INVALID && !unpositioned.empty()) left = unpositioned[0];
  if (right == SPA_ID_INVALID && unpositioned.size() > 1) right = unpositioned[1];
  // A missing right port is fine, a missing left one is not: there would be nothing to play on.
  if (left == SPA_ID_INVALID) return -ENOENT;
  ownLinks_.push_back(link(portIDs_[outLeft], left));
  if (right != SPA_ID_INVALID) ownLinks_.push_back(link(portIDs_[outRight], right));
  if (null_) {
    std::uint32_t monitors[2] = {SPA_ID_INVALID, SPA_ID_INVALID};
    for (const auto port : CA::objectList(impl_->cache, nullID_, AudioObjectType::port, CA::Scope::output)) {
      const auto channel = impl_->cache.find(port)->properties.value(AudioKeys::audioChannel);
      if (channel == QLatin1String("FL")) monitors[0] = port;
      if (channel == QLatin1String("FR")) monitors[1] = port;
    }
    if (monitors[0] == SPA_ID_INVALID || monitors[1] == SPA_ID_INVALID) return -ENOENT;
    // The sink's monitors carry what the moved streams play. They stay linked while unmuted too,
    // so switching over needs no new link here, only the flag that selects which inputs are read.
    ownLinks_.push_back(link(monitors[0], portIDs_[inLeft]));
    ownLinks_.push_back(link(monitors[1], portIDs_[inRight]));
  }
  if (std::ranges::find(ownLinks_, nullptr) != ownLinks_.end()) return -errno;
  // Must come before reconcile(), which does nothing until it is set.
  started_ = true;
  reconcile();
  // The answer comes after the server has handled the requests sent so far, so the links have been
  // asked for and processed when this returns.
  return impl_->roundtrip() ? 0 : -ETIMEDOUT;
}

// Switches between listening beside the normal playback and taking it over. Both ways go through
// reconcile(), which drops the links of one mode and makes those of the other.
void Pipeline::setMuteBehavior(TapMuteBehavior behavior) {
  Locked lock(impl_->loop);
  if (behavior == TapMuteBehavior::unmuted) {
    // The streams go back to their earlier targets. One whose link to the device isn't there yet
    // gets no tap links in the reconcile() below; they follow when the registry announces that
    // link and changed() runs it again.
    restore();
    muted_.store(false, std::memory_order_release);
    reconcile();
    return;
  }
  // Taking over needs both a sink to move the streams to and the metadata to move them with.
  if (!null_ || !impl_->defaultMetadata)
    throw AudioEngineError::coreAudio(QStringLiteral("Set tap mute behaviour"), -ENOENT);
  // From now on the filter reads what reaches our sink; streams not moved yet play as they did.
  muted_.store(true, std::memory_order_release);
  reconcile();
  impl_->roundtrip();
}

// May be called more than once; the destructor calls it as well. Streams are sent back before the
// sink goes, so they have somewhere to play. The final roundtrip lets the server handle that
// before the caller goes on, and returns at once if the connection is lost.
void Pipeline::destroy() {
  Locked lock(impl_->loop);
  if (destroyed_) return;
  destroyed_ = true;
  impl_->pipelines.erase(this);
  restore();
  release();
  impl_->roundtrip();
}

// Call with the loop's lock held. Listeners are removed before their objects are destroyed, so
// that no callback comes back with a pointer to this pipeline. Cleared containers and null
// pointers make a second call do nothing.
void Pipeline::release() {
  for (auto& [stream, links] : tapLinks_)
    for (auto& [pair, proxy] : links) pw_proxy_destroy(proxy);
  tapLinks_.clear();
  for (auto* proxy : ownLinks_)
    if (proxy) pw_proxy_destroy(proxy);
  ownLinks_.clear();
  if (filter_) {
    spa_hook_remove(&filterListener_);
    pw_filter_destroy(filter_);  // waits for the data thread: no process call after this
    filter_ = nullptr;
  }
  if (null_) {
    spa_hook_remove(&nullListener_);
    pw_proxy_destroy(null_);
    null_ = nullptr;
  }
}

// Writes back the target each moved stream had. One that had none gets a null value, which deletes
// the property and leaves the choice to the session manager again. Streams that are gone from the
// registry are skipped.
void Pipeline::restore() {
  if (!impl_->defaultMetadata) return;
  for (const auto& [stream, before] : moved_) {
    if (!impl_->cache.find(stream)) continue;
    pw_metadata_set_property(impl_->defaultMetadata, stream, "target.object",
                             before ? before->type.constData() : nullptr,
                             before ? before->value.constData() : nullptr);
  }
  moved_.clear();
}

// Returns null when either port has left the registry. A proxy means only that the request was
// sent; the link itself appears later as a registry object. The caller owns the proxy, and
// destroying it takes the link down.
pw_proxy* Pipeline::link(std::uint32_t outputPort, std::uint32_t inputPort) {
  const auto* out = impl_->cache.find(outputPort);
  const auto* in = impl_->cache.find(inputPort);
  if (!out || !in) return nullptr;
  auto* properties = makeProperties({{"link.output.node", out->properties.value(AudioKeys::nodeID).toUtf8()},
                                     {"link.output.port", QByteArray::number(outputPort)},
                                     {"link.input.node", in->properties.value(AudioKeys::nodeID).toUtf8()},
                                     {"link.input.port", QByteArray::number(inputPort)},
                                     {"object.linger", "false"}});
  auto* proxy = static_cast<pw_proxy*>(pw_core_create_object(
      impl_->core, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &properties->dict, 0));
  pw_properties_free(properties);
  return proxy;
}

// Decides whether a playback stream belongs to this tap. With PID 1234 in the set, the global tap
// takes the streams of everyone but 1234, the mixdown only those of 1234.
bool Pipeline::eligible(const AudioObject& stream) const {
  if (stream.properties.value(AudioKeys::mediaClass) != streamClass) return false;
  if (stream.properties.contains(AudioKeys::linkGroup)) return false;  // a filter's own stream: no loops
  QString pid;
  // Two sources for the PID: the one the server recorded for the client's connection, and the one
  // the stream states itself. A match on either is enough.
  if (const auto* client = impl_->cache.find(numberOf(stream, AudioKeys::clientID)))
    pid = client->properties.value(AudioKeys::securityPID);
  const bool selected = (!pid.isEmpty() && selectedPIDs_.contains(pid)) ||
                        selectedPIDs_.contains(stream.properties.value(AudioKeys::applicationPID));
  return description_.kind == TapDescription::Kind::globalExcluding ? !selected : selected;
}

// Looks for a link between two nodes, whichever ports it uses. SPA_ID_INVALID as `to` stands for
// any destination.
bool Pipeline::linked(std::uint32_t from, std::uint32_t to) const {
  for (const auto& [id, object] : impl_->cache.objects) {
    if (object.type != AudioObjectType::link || numberOf(object, AudioKeys::linkOutputNode) != from) continue;
    if (to == SPA_ID_INVALID || numberOf(object, AudioKeys::linkInputNode) == to) return true;
  }
  return false;
}

// Pairs a stream's output ports with the filter's tap ports. FL and FR go to their own side and
// MONO to both; a 5.1 stream gives just its FL and FR, because ports with other names are used
// only when none of these exist. Then the first two go left and right in order.
std::vector<std::pair<std::uint32_t, Pipeline::Port>> Pipeline::tapPairs(std::uint32_t stream) const {
  std::vector<std::pair<std::uint32_t, Port>> pairs;
  std::vector<std::uint32_t> others;
  for (const auto port : CA::objectList(impl_->cache, stream, AudioObjectType::port, CA::Scope::output)) {
    const auto& properties = impl_->cache.find(port)->properties;
    if (properties.value(AudioKeys::portMonitor) == QLatin1String("true")) continue;
    const auto channel = properties.value(AudioKeys::audioChannel);
    if (channel == QLatin1String("FL")) {
      pairs.emplace_back(port, tapLeft);
    } else if (channel == QLatin1String("FR")) {
      pairs.emplace_back(port, tapRight);
    } else if (channel == QLatin1String("MONO")) {
      pairs.emplace_back(port, tapLeft);
      pairs.emplace_back(port, tapRight);
    } else {
      others.push_back(port);
    }
  }
  if (pairs.empty() && !others.empty()) {
    pairs.emplace_back(others[0], tapLeft);
    if (others.size() > 1) pairs.emplace_back(others[1], tapRight);
  }
  return pairs;
}

// Brings links and stream targets in line with the cache. It runs after every registry change and
// does only what is still missing, so repeated calls are harmless. Call with the loop's lock held.
void Pipeline::reconcile() {
  if (!started_ || destroyed_) return;
  const bool muted = muted_.load(std::memory_order_relaxed);
  std::set<std::uint32_t> present;
  for (const auto& [id, object] : impl_->cache.objects) {
    if (object.type != AudioObjectType::node || !eligible(object)) continue;
    present.insert(id);
    // The global tap takes only streams that play on its device; the mixdown takes its processes'
    // streams wherever they are linked.
    const bool toOutput = linked(id, device_);
    const bool tapped =
        description_.kind == TapDescription::Kind::mixdownOf ? linked(id, SPA_ID_INVALID) : toOutput;
    if (!muted && tapped) {
      auto& links = tapLinks_[id];
      for (const auto& [port, tapPort] : tapPairs(id)) {
        const std::pair key{port, portIDs_[tapPort]};
        if (links.contains(key)) continue;
        // A link that could not be requested is not recorded, so the next change tries it again.
        if (auto* proxy = link(port, portIDs_[tapPort])) links[key] = proxy;
      }
    } else if (auto it = tapLinks_.find(id); it != tapLinks_.end()) {
      // Muted, or no longer playing where it counts: the direct links go, as the stream is either
      // heard through the sink or not part of this tap.
      for (auto& [pair, proxy] : it->second) pw_proxy_destroy(proxy);
      tapLinks_.erase(it);
    }
    // Streams the session manager may move go to our sink, remembering where they were meant to go.
    if (muted && toOutput && !moved_.contains(id) && impl_->defaultMetadata &&
        object.properties.value(AudioKeys::dontReconnect) != QLatin1String("true")) {
      // The earlier target has to be read before the new one is written, because the metadata
      // event that follows overwrites it in `targets`. The `moved_` check above keeps the entry
      // from being replaced by our own sink on a later pass, and means that a stream is moved
      // once, until restore() or its removal.
      std::optional<Impl::Entry> before;
      if (auto t = impl_->targets.find(id); t != impl_->targets.end()) {
        if (auto e = t->second.find(QStringLiteral("target.object")); e != t->second.end())
          before = e->second;
      }
      moved_[id] = before;
      pw_metadata_set_property(impl_->defaultMetadata, id, "target.object", nullptr, nullSerial_.constData());
    }
  }
  // Streams that vanished, or stopped being eligible once their full properties came in, were not
  // seen in the loop above and lose their links here.
  for (auto it = tapLinks_.begin(); it != tapLinks_.end();) {
    if (present.contains(it->first)) {
      ++it;
      continue;
    }
    for (auto& [pair, proxy] : it->second) pw_proxy_destroy(proxy);
    it = tapLinks_.erase(it);
  }
}

void Pipeline::removed(std::uint32_t id) {
  if (destroyed_) return;
  // Without its sink or its filter node the pipeline can't carry sound any more.
  if (id == nullID_ || id == filterNode_) fail(-EPIPE);
  // The id may be given to a new object later, and restore() would then write an old target onto a
  // stranger.
  moved_.erase(id);
}

// Reports the first failure only; one cause often brings several events, such as a lost connection
// and a filter error. The callers are loop callbacks, so the handler runs on the connection's
// thread with its lock held.
void Pipeline::fail(std::int32_t status) {
  if (reported_) return;
  reported_ = true;
  if (failed_) failed_(status);
}

// Runs on the real-time data thread without the loop's lock. It reads only the port handles, the
// render function and the atomic flag, and must not block or allocate.
void Pipeline::onProcess(void* data, spa_io_position* position) {
  auto* self = static_cast<Pipeline*>(data);
  const std::uint32_t frames = position ? static_cast<std::uint32_t>(position->clock.duration) : 0;
  // Loaded once per cycle, so both channels come from the same source even if the mode changes
  // halfway.
  const bool muted = self->muted_.load(std::memory_order_acquire);
  AudioBuffer input[2], output[2];
  for (int c = 0; c < 2; ++c) {
    // Every input port's buffer is taken each cycle, also the one not listened to, so that its
    // buffers keep being recycled and the node feeding it never stalls.
    void* in = pw_filter_get_dsp_buffer(self->ports_[inLeft + c], frames);
    void* tap = pw_filter_get_dsp_buffer(self->ports_[tapLeft + c], frames);
    // Unmuted, the direct links from the streams are heard; muted, the sink's monitors.
    if (!muted) in = tap;
    // One channel of 32-bit floats: 256 frames make 1024 bytes. A port without a buffer this cycle
    // is passed on as null with size 0, which the render function has to accept.
    input[c] = {1, in ? frames * 4 : 0, in};
    void* out = pw_filter_get_dsp_buffer(self->ports_[outLeft + c], frames);
    output[c] = {1, out ? frames * 4 : 0, out};
  }
  self->render_.call(self->render_.context, AudioBufferList(input), AudioBufferList(output), 2);
}

void Pipeline::onState(void* data, pw_filter_state, pw_filter_state state, const char* error) {
  auto* self = static_cast<Pipeline*>(data);
  if (state == PW_FILTER_STATE_ERROR && !self->destroyed_) {
    qCWarning(Log::app(), "System EQ filter failed: %s", error ? error : "");
    self->fail(-EPIPE);
  }
}

void Pipeline::onNullBound(void* data, std::uint32_t id) {
  auto* self = static_cast<Pipeline*>(data);
  // The id lets the waiting constructor look for the sink's ports, and lets removed() recognise
  // the sink when it goes.
  self->nullID_ = id;
  pw_thread_loop_signal(self->impl_->loop, false);
}

void Pipeline::onNullError(void* data, int, int res, const char* message) {
  auto* self = static_cast<Pipeline*>(data);
  qCWarning(Log::app(), "System EQ sink refused: %s", message ? message : "");
  // Forced to be negative, since 0 stands for no error in the constructor's tests.
  self->nullError_ = res < 0 ? res : -EIO;
  // While the constructor waits, it reads the stored error after the signal and throws; once
  // started, nobody is waiting and the failure handler is told instead.
  if (self->started_) self->fail(self->nullError_);
  pw_thread_loop_signal(self->impl_->loop, false);
}

// ---- The connection

namespace {

void onCoreDone(void* data, std::uint32_t id, int seq) {
  auto* impl = static_cast<PipeWireTapPlatform::Impl*>(data);
  // The number has to match, so a late answer to an earlier roundtrip that timed out doesn't end
  // the current one.
  if (id == PW_ID_CORE && seq == impl->pendingSync) impl->synced = true;
  pw_thread_loop_signal(impl->loop, false);
}

void onCoreError(void* data, std::uint32_t id, int, int res, const char* message) {
  auto* impl = static_cast<PipeWireTapPlatform::Impl*>(data);
  // Only a broken pipe on the core itself means that the connection is lost. Other errors just
  // wake the waiting thread to look again.
  if (id == PW_ID_CORE && res == -EPIPE) {
    qCWarning(Log::app(), "PipeWire connection lost: %s", message ? message : "");
    // Set before the pipelines are told, so that a roundtrip made from there on returns at once
    // instead of waiting for a server that is gone.
    impl->disconnected = true;
    for (auto* pipeline : std::set(impl->pipelines)) pipeline->connectionLost();
  }
  pw_thread_loop_signal(impl->loop, false);
}

void onGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
              const spa_dict* props) {
  auto* impl = static_cast<PipeWireTapPlatform::Impl*>(data);
  auto properties = propertiesOf(props);
  if (QLatin1String(type) == QLatin1String(PW_TYPE_INTERFACE_Metadata)) {
    const auto name = properties.value(QStringLiteral("metadata.name"));
    // Just these two are bound: "default" for the default sink and the stream targets, "settings"
    // for the clock rate.
    if (name == QLatin1String("default") || name == QLatin1String("settings")) impl->bindMetadata(id, name);
  }
  const auto objectType = typeOf(type);
  // Cached before changed() is called, so the pipelines see the new object when they reconcile.
  impl->cache.put(id, objectType, std::move(properties));
  if (objectType == AudioObjectType::node) impl->bindNode(id);
  impl->changed();
}

void onGlobalRemove(void* data, std::uint32_t id) {
  auto* impl = static_cast<PipeWireTapPlatform::Impl*>(data);
  impl->removed(id);
}

// Keeps the clock rate, the default sink and the stream targets up to date. A null key means that
// the subject lost its properties, a null value that this one key was removed.
int onMetadataProperty(void* data, std::uint32_t subject, const char* key, const char* type,
                       const char* value) {
  auto* binding = static_cast<PipeWireTapPlatform::Impl::Metadata*>(data);
  auto* impl = binding->impl;
  if (binding->name == QLatin1String("settings")) {
    if (subject == PW_ID_CORE && key && QLatin1String(key) == QLatin1String("clock.rate") && value) {
      // Text that is no number converts to 0 and leaves the rate as it was.
      if (const double rate = QByteArray(value).toDouble(); rate > 0) impl->cache.clockRate = rate;
    }
    return 0;
  }
  if (!key) {  // every property of the subject removed
    impl->targets.erase(subject);
    if (subject == PW_ID_CORE && impl->cache.defaultOutputName) {
      impl->cache.defaultOutputName.reset();
      for (const auto& [id, listener] : impl->listeners) listener();
    }
    return 0;
  }
  const QLatin1String k(key);
  if (subject == PW_ID_CORE && k == QLatin1String("default.audio.sink")) {
    const auto name = nameFromJson(value);
    // Listeners hear of real changes only, not of the same name being written again.
    if (name != impl->cache.defaultOutputName) {
      impl->cache.defaultOutputName = name;
      for (const auto& [id, listener] : impl->listeners) listener();
    }
  } else if (k == QLatin1String("target.object") || k == QLatin1String("target.node")) {
    if (value) {
      impl->targets[subject][QString(k)] = {QByteArray(type ? type : ""), QByteArray(value)};
    } else if (auto it = impl->targets.find(subject); it != impl->targets.end()) {
      it->second.erase(QString(k));
    }
  }
  pw_thread_loop_signal(impl->loop, false);
  return 0;
}

}  // namespace

void PipeWireTapPlatform::Impl::bindMetadata(std::uint32_t id, const QString& name) {
  auto binding = std::make_unique<Metadata>();
  binding->impl = this;
  binding->name = name;
  binding->proxy = static_cast<pw_proxy*>(
      pw_registry_bind(registry, id, PW_TYPE_INTERFACE_Metadata, PW_VERSION_METADATA, 0));
  if (!binding->proxy) return;
  static const pw_metadata_events events = [] {
    pw_metadata_events e{};
    e.version = PW_VERSION_METADATA_EVENTS;
    e.property = &onMetadataProperty;
    return e;
  }();
  // The listener gets the binding's own address. It stays the same when the unique_ptr moves into
  // the vector, and so does that of the hook inside, which PipeWire has linked into its list.
  pw_metadata_add_listener(reinterpret_cast<pw_metadata*>(binding->proxy), &binding->listener, &events,
                           binding.get());
  if (name == QLatin1String("default")) defaultMetadata = reinterpret_cast<pw_metadata*>(binding->proxy);
  metadata.push_back(std::move(binding));
}

void PipeWireTapPlatform::Impl::bindNode(std::uint32_t id) {
  auto node = std::make_unique<Node>();
  node->impl = this;
  node->id = id;
  node->proxy =
      static_cast<pw_proxy*>(pw_registry_bind(registry, id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
  if (!node->proxy) return;
  static const pw_node_events events = [] {
    pw_node_events e{};
    e.version = PW_VERSION_NODE_EVENTS;
    e.info = [](void* data, const pw_node_info* info) {
      auto* bound = static_cast<Node*>(data);
      // Node info also comes for changes of state or ports; only new properties matter here.
      if (!info || !info->props || !(info->change_mask & PW_NODE_CHANGE_MASK_PROPS)) return;
      auto it = bound->impl->cache.objects.find(bound->id);
      if (it == bound->impl->cache.objects.end()) return;
      // Merged over the announced ones: a key in the info wins, others stay. Only now may a
      // stream's class, link group or PID be known, hence the reconcile that follows.
      for (const auto& [key, value] : propertiesOf(info->props).asKeyValueRange())
        it->second.properties[key] = value;
      bound->impl->changed();
    };
    return e;
  }();
  pw_node_add_listener(reinterpret_cast<pw_node*>(node->proxy), &node->listener, &events, node.get());
  nodes[id] = std::move(node);
}

void PipeWireTapPlatform::Impl::changed() {
  // The walk goes over a copy, so a pipeline that leaves the set meanwhile doesn't invalidate the
  // iteration.
  for (auto* pipeline : std::set(pipelines)) pipeline->reconcile();
  pw_thread_loop_signal(loop, false);
}

void PipeWireTapPlatform::Impl::removed(std::uint32_t id) {
  if (auto node = nodes.find(id); node != nodes.end()) {
    spa_hook_remove(&node->second->listener);
    pw_proxy_destroy(node->second->proxy);
    nodes.erase(node);
  }
  // The cache forgets the object first, then each pipeline drops what it held for the id, and only
  // then do they reconcile, so no step links to something that is gone.
  cache.objects.erase(id);
  targets.erase(id);
  for (auto* pipeline : std::set(pipelines)) pipeline->removed(id);
  for (auto* pipeline : std::set(pipelines)) pipeline->reconcile();
  pw_thread_loop_signal(loop, false);
}

// Waits until the server has handled what was sent before; events it caused on the way have been
// delivered by then too. Call with the loop's lock held. False means lost or timed out.
bool PipeWireTapPlatform::Impl::roundtrip() {
  if (disconnected) return false;
  // Cleared before sending. The lock is held until the wait begins, so the answer can't be handled
  // before its number is stored.
  synced = false;
  pendingSync = pw_core_sync(core, PW_ID_CORE, pendingSync);
  return waitFor([this] { return synced; });
}

// Also cleans up after an open() that failed halfway, so each part is tested before it is taken
// down. Proxies go before the core they belong to, and the context before the loop it runs on.
PipeWireTapPlatform::Impl::~Impl() {
  if (loop) {
    {
      Locked lock(loop);
      for (auto& binding : metadata) {
        spa_hook_remove(&binding->listener);
        pw_proxy_destroy(binding->proxy);
      }
      metadata.clear();
      for (auto& [id, node] : nodes) {
        spa_hook_remove(&node->listener);
        pw_proxy_destroy(node->proxy);
      }
      nodes.clear();
      if (registry) {
        spa_hook_remove(&registryListener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
      }
      if (core) {
        spa_hook_remove(&coreListener);
        pw_core_disconnect(core);
      }
    }
    // Outside the lock: stopping joins the loop's thread, which may need the lock to finish.
    pw_thread_loop_stop(loop);
  }
  if (context) pw_context_destroy(context);
  if (loop) pw_thread_loop_destroy(loop);
}

std::shared_ptr<PipeWireTapPlatform> PipeWireTapPlatform::connect() {
  return std::shared_ptr<PipeWireTapPlatform>(new PipeWireTapPlatform(open()));
}

namespace {
constexpr auto reconnectInterval = std::chrono::milliseconds(500);
}

// Gives the live connection, making a new one if the old was lost. When that fails or was tried
// too recently the lost one comes back, so callers still have to check `disconnected`.
std::shared_ptr<PipeWireTapPlatform::Impl> PipeWireTapPlatform::current() {
  std::lock_guard guard(mutex_);
  {
    Locked lock(impl_->loop);
    if (!impl_->disconnected) return impl_;
  }
  const auto now = std::chrono::steady_clock::now();
  // After a failed attempt, a call 200 ms later gets the lost connection at once, one 600 ms later
  // tries again. Otherwise every query would pay for an attempt while the server is down.
  if (now - lastAttempt_ < reconnectInterval) return impl_;
  lastAttempt_ = now;
  try {
    // Throws before the listeners are touched, so on failure they stay where they are for the next
    // attempt.
    auto fresh = open();
    // The listeners go on listening on the new connection.
    std::map<ListenerID, std::function<void()>> listeners;
    ListenerID next = 1;
    {
      Locked lock(impl_->loop);
      listeners = std::move(impl_->listeners);
      impl_->listeners.clear();
      // The counter moves along with the listeners, so ids handed out earlier remain valid and are
      // not given out twice.
      next = impl_->nextListener;
    }
    {
      Locked lock(fresh->loop);
      fresh->listeners = std::move(listeners);
      fresh->nextListener = next;
    }
    qCInfo(Log::app(), "PipeWire connection made again");
    // Only the platform changes over. Pipelines made earlier keep the old connection, on which
    // they were told of the loss, and have to be created anew.
    impl_ = std::move(fresh);
  } catch (const AudioEngineError&) {
    // Still away; the old connection answers as a lost one.
  }
  return impl_;
}

// Starts the loop's thread, connects and fills the cache before returning, so the caller gets a
// registry it can use right away. Any failure throws, and the destructor of Impl clears up what
// exists so far.
std::shared_ptr<PipeWireTapPlatform::Impl> PipeWireTapPlatform::open() {
  pw_init(nullptr, nullptr);
  auto impl = std::make_shared<Impl>();
  impl->loop = pw_thread_loop_new("app.zorvane.pipewire", nullptr);
  if (!impl->loop) throw AudioEngineError::coreAudio(QStringLiteral("pw_context_connect"), -errno);
  impl->context = pw_context_new(pw_thread_loop_get_loop(impl->loop), nullptr, 0);
  if (!impl->context) throw AudioEngineError::coreAudio(QStringLiteral("pw_context_connect"), -errno);
  if (const int result = pw_thread_loop_start(impl->loop); result < 0)
    throw AudioEngineError::coreAudio(QStringLiteral("pw_context_connect"), result);
  {
    // The thread is already running, so from here on each call on the connection needs the lock.
    // It also keeps events back until the listeners are in place.
    Locked lock(impl->loop);
    impl->core =
        pw_context_connect(impl->context, pw_properties_new("application.name", "Zorvane", nullptr), 0);
    if (!impl->core) throw AudioEngineError::coreAudio(QStringLiteral("pw_context_connect"), -errno);
    static const pw_core_events coreEvents = [] {
      pw_core_events e{};
      e.version = PW_VERSION_CORE_EVENTS;
      e.done = &onCoreDone;
      e.error = &onCoreError;
      return e;
    }();
    pw_core_add_listener(impl->core, &impl->coreListener, &coreEvents, impl.get());
    impl->registry = pw_core_get_registry(impl->core, PW_VERSION_REGISTRY, 0);
    static const pw_registry_events registryEvents = [] {
      pw_registry_events e{};
      e.version = PW_VERSION_REGISTRY_EVENTS;
      e.global = &onGlobal;
      e.global_remove = &onGlobalRemove;
      return e;
    }();
    pw_registry_add_listener(impl->registry, &impl->registryListener, &registryEvents, impl.get());
    // The first answer brings the globals, the second the metadata of those just bound.
    if (!impl->roundtrip() || !impl->roundtrip())
      throw AudioEngineError::coreAudio(QStringLiteral("pw_context_connect"), -ETIMEDOUT);
  }
  return impl;
}

PipeWireTapPlatform::~PipeWireTapPlatform() = default;

// Returns a copy made under the lock, which the caller can read at leisure while the connection's
// thread goes on changing its own.
AudioRegistry PipeWireTapPlatform::registry() {
  const auto impl = current();
  Locked lock(impl->loop);
  // Nothing of a server that went away is still there.
  if (impl->disconnected) return {};
  return impl->cache;
}

std::int32_t PipeWireTapPlatform::processIdentifier() {
  const auto impl = current();
  Locked lock(impl->loop);
  // The server's record of our own connection's process, which is what it compares.
  if (auto* client = impl->disconnected ? nullptr : pw_core_get_client(impl->core)) {
    const auto id = pw_proxy_get_bound_id(reinterpret_cast<pw_proxy*>(client));
    // Inside a PID namespace getpid() can differ from what the server recorded, so the server's
    // number comes first and our own serves only when there is none.
    if (auto pid = CA::string(impl->cache, id, AudioKeys::securityPID)) return pid->toInt();
  }
  return static_cast<std::int32_t>(::getpid());
}

std::unique_ptr<AudioTapPipeline> PipeWireTapPlatform::createPipeline(
    const TapDescription& description, std::uint32_t outputDevice, const QString& aggregateName,
    RenderFunction render, std::function<void(std::int32_t)> failed) {
  return std::make_unique<Pipeline>(current(), description, outputDevice, aggregateName, render,
                                    std::move(failed));
}

std::int32_t PipeWireTapPlatform::addDefaultOutputListener(std::function<void()> changed, ListenerID& id) {
  const auto impl = current();
  Locked lock(impl->loop);
  // On failure `id` is left as it was and nothing is registered.
  if (impl->disconnected) return -EPIPE;
  id = impl->nextListener++;
  impl->listeners[id] = std::move(changed);
  return 0;
}

// Uses the connection at hand and not current(), as removing needs no reconnect. The mutex keeps
// the listeners from moving to a new connection meanwhile; it is taken before the loop's lock, in
// the same order as in current(). An unknown id does nothing.
void PipeWireTapPlatform::removeDefaultOutputListener(ListenerID id) {
  std::lock_guard guard(mutex_);
  Locked lock(impl_->loop);
  impl_->listeners.erase(id);
}

}  // namespace zor::pipewire
