/*
 * Finds Bluetooth devices and opens RFCOMM channels through BlueZ, over D-Bus. A shared state
 * object caches BlueZ's object tree, loaded by refresh() and then kept current by signals; devices
 * are mere paths looked up in it. Opening a channel registers a profile for the service, asks
 * BlueZ to connect it, and waits for BlueZ to call back with a socket, which is matched to the
 * waiting channel. From then on the channel reads and writes that socket through notifiers. When
 * BlueZ's bus owner changes, the cache, registrations, channels and waiting queries are all reset.
 */
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZPlatform.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <map>
#include <vector>

#include "ZorConnectivity/Bluetooth/BlueZ/BlueZBus.h"
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZProfile.h"
#include "ZorCore/Support/Log.h"

namespace zor::bluez {

namespace {

// Applies to each of the two calls in authorization(), which run one after the other, so the
// answer can take about 6000 ms.
constexpr int authorizationTimeoutMs = 3000;

// BlueZ is sent this form, and serviceRecord() compares with it after lowering BlueZ's own text.
QString uuidText(const QUuid& uuid) {
  return uuid.toString(QUuid::WithoutBraces).toLower();
}

// Qt hands over a nested map either still packed as a QDBusArgument or already as a plain map;
// both forms are accepted.
QVariantMap toMap(const QVariant& value) {
  if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
  return value.toMap();
}

// Runs fn from the event loop of context's thread, after the present call has returned, and drops
// it if context is destroyed first.
void later(QObject* context, std::function<void()> fn) {
  QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

class Channel;

}  // namespace

// Receives the bus's signals; the platform's state lives here, shared with devices and channels.
class BlueZPlatform::Impl final : public QObject, public std::enable_shared_from_this<BlueZPlatform::Impl> {
  Q_OBJECT

 public:
  explicit Impl(QDBusConnection b) : bus(std::move(b)) {}
  void start();

  // One per service UUID. The exported object stays once made, while the registration belongs to
  // the current BlueZ and falls back to none when that one goes.
  struct Profile {
    std::unique_ptr<BlueZProfile> object;
    QString path;
    enum class Registration { none, registering, registered } registration = Registration::none;
    // Callers that came while the registration was under way; finishRegistration() answers them
    // all with one status.
    std::vector<std::function<void(std::int32_t)>> waiting;
  };

  // The pointer leads into the cache, so it is to be used at once and not kept past a signal or a
  // refresh.
  const QVariantMap* properties(const QString& path, const QString& interface) const {
    auto object = objects.constFind(path);
    if (object == objects.cend()) return nullptr;
    auto found = object->constFind(interface);
    return found == object->cend() ? nullptr : &*found;
  }
  // Registers the profile of the service (once) and then calls done with 0 or the failure's status.
  void ensureProfile(const QUuid& service, std::function<void(std::int32_t)> done);
  void finishRegistration(const QUuid& service, std::int32_t status);
  bool takeConnection(const QUuid& service, const QString& sender, const QString& device, int fd);
  void disconnectRequested(const QUuid& service, const QString& sender, const QString& device);
  void completeQueries(const QString& path, std::int32_t status);
  void ownerLost();
  void authorizationMayHaveChanged();
  // The pointer is only compared, so it may belong to a channel that is about to end. Expired
  // entries are removed on the way.
  void forget(const Channel* channel);

  QDBusConnection bus;
  // Cached tree. An object that neither refresh() nor a signal has brought in counts as unknown.
  ManagedObjects objects;
  QString owner;  // unique name of org.bluez's owner, once known
  std::unique_ptr<QDBusServiceWatcher> watcher;
  std::map<QUuid, Profile> profiles;
  std::vector<std::weak_ptr<Channel>> channels;                       // requested or open
  std::multimap<QString, std::function<void(std::int32_t)>> queries;  // waiting for ServicesResolved
  std::map<int, std::function<void()>> authorizationWatchers;
  // Counts up and is not reset, so a watch's id is not handed to a later one.
  int nextWatcher = 0;

 public Q_SLOTS:
  void interfacesAdded(const QDBusMessage& message);
  void interfacesRemoved(const QDBusMessage& message);
  void propertiesChanged(const QDBusMessage& message);
  void ownerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
};

namespace {

// A channel starts as requested and becomes open when BlueZ delivers the socket, or closed if that
// fails; closed is final. The caller holds the only lasting reference, since the shared state
// keeps weak ones, so dropping the channel also abandons the request.
class Channel final : public BluetoothRFCOMMChannel, public std::enable_shared_from_this<Channel> {
 public:
  enum class State { requested, open, closed };

  Channel(std::weak_ptr<BlueZPlatform::Impl> impl, QString devicePath, QUuid service)
      : impl_(std::move(impl)), devicePath_(std::move(devicePath)), service_(service) {}
  // Closes the socket without telling the delegate.
  ~Channel() override { shutdown(); }

  bool isOpen() const override { return state_ == State::open; }
  std::uint16_t mtu() const override { return BlueZPlatform::channelMTU; }
  std::int32_t writeSync(const std::uint8_t* data, std::uint16_t length) override;
  void setDelegate(std::weak_ptr<BluetoothRFCOMMChannelDelegate> delegate) override {
    delegate_ = std::move(delegate);
  }
  void closeChannel() override;

  State state() const { return state_; }
  const QString& devicePath() const { return devicePath_; }
  const QUuid& service() const { return service_; }
  void attach(int fd);
  void failOpen(std::int32_t status);
  void peerClosed();

 private:
  void readable();
  void writable();
  void shutdown();

  std::weak_ptr<BlueZPlatform::Impl> impl_;
  QString devicePath_;
  QUuid service_;
  State state_ = State::requested;
  // Owned by the channel from attach() on; -1 when there is none.
  int fd_ = -1;
  QSocketNotifier* reader_ = nullptr;
  QSocketNotifier* writer_ = nullptr;
  // Bytes accepted by writeSync() but not yet taken by the socket. While there are some, the write
  // notifier is enabled.
  QByteArray pending_;
  std::weak_ptr<BluetoothRFCOMMChannelDelegate> delegate_;
};

// Takes over the descriptor, which must be non-blocking: readable() and writeSync() run on the
// event loop and would otherwise stall it.
void Channel::attach(int fd) {
  fd_ = fd;
  state_ = State::open;
  // The handlers lock this for their whole run, so the channel survives even if the delegate drops
  // the last reference in a callback.
  std::weak_ptr<Channel> weak = weak_from_this();
  reader_ = new QSocketNotifier(fd, QSocketNotifier::Read);
  QObject::connect(reader_, &QSocketNotifier::activated, reader_, [weak] {
    if (auto self = weak.lock()) self->readable();
  });
  writer_ = new QSocketNotifier(fd, QSocketNotifier::Write);
  // A socket with room counts as writable all the time, so the notifier would fire without pause
  // if it were not off until data is waiting.
  writer_->setEnabled(false);
  QObject::connect(writer_, &QSocketNotifier::activated, writer_, [weak] {
    if (auto self = weak.lock()) self->writable();
  });
  // Comes last because the delegate may write or close from inside this call, which needs the
  // state, descriptor and notifiers in place.
  if (auto d = delegate_.lock()) d->rfcommChannelOpenComplete(0);
}

// Acts only on a requested channel. An error reply that arrives after the socket was handed over,
// or after a close, therefore changes nothing.
void Channel::failOpen(std::int32_t status) {
  if (state_ != State::requested) return;
  state_ = State::closed;
  if (auto impl = impl_.lock()) impl->forget(this);
  if (auto d = delegate_.lock()) d->rfcommChannelOpenComplete(status);
}

// The counterpart of failOpen() for an open channel. The state changes and the channel is
// forgotten before the delegate hears of it, so a close from inside the callback returns at once.
void Channel::peerClosed() {
  if (state_ != State::open) return;
  state_ = State::closed;
  shutdown();
  if (auto impl = impl_.lock()) impl->forget(this);
  if (auto d = delegate_.lock()) d->rfcommChannelClosed();
}

// Closing from this side tells the delegate nothing and discards unsent bytes. If the channel was
// only requested, a socket that BlueZ delivers later finds no match in takeConnection() and is
// refused.
void Channel::closeChannel() {
  if (state_ == State::closed) return;
  state_ = State::closed;
  shutdown();
  if (auto impl = impl_.lock()) impl->forget(this);
}

// Can run twice, as it does when a closed channel is destroyed: the pointers are null and the
// descriptor is -1 after the first time.
void Channel::shutdown() {
  for (QSocketNotifier** n : {&reader_, &writer_}) {
    if (!*n) continue;
    (*n)->setEnabled(false);
    (*n)->deleteLater();  // it may be the one whose signal is running
    *n = nullptr;
  }
  // Comes after the notifiers are disabled, so the event loop does not go on watching a number
  // that the system may give to another file.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pending_.clear();
}

// 0 means accepted, not sent: part of the data may still wait in pending_. Errors come back as
// negative errno values.
std::int32_t Channel::writeSync(const std::uint8_t* data, std::uint16_t length) {
  if (state_ != State::open) return -ENOTCONN;
  // With older bytes still waiting, a direct send would overtake them, so new data queues behind.
  // If it would pass the limit, none of it is taken.
  if (!pending_.isEmpty()) {
    if (std::size_t(pending_.size()) + length > BlueZPlatform::maxPendingWrite) return -ENOBUFS;
    pending_.append(reinterpret_cast<const char*>(data), length);
    return 0;
  }
  std::size_t done = 0;
  while (done < length) {
    // Without MSG_NOSIGNAL a write to a closed connection would raise SIGPIPE, which by default
    // ends the process. A send may take only part: of 1000 bytes, 600 may go now, and if the
    // socket is then full the other 400 are kept.
    const ssize_t n = ::send(fd_, data + done, length - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += std::size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The socket is full: the rest goes out, in order, as soon as it takes more.
      pending_.append(reinterpret_cast<const char*>(data + done), qsizetype(length - done));
      writer_->setEnabled(true);
      return 0;
    } else {
      // The error is only returned; the channel's state and the delegate are left alone here.
      return n < 0 ? -errno : -EIO;
    }
  }
  return 0;
}

// Sends from the front of the queue until it is empty or the socket is full. In the second case
// the notifier stays on and calls this again.
void Channel::writable() {
  while (!pending_.isEmpty()) {
    const ssize_t n = ::send(fd_, pending_.constData(), std::size_t(pending_.size()), MSG_NOSIGNAL);
    if (n > 0) {
      pending_.remove(0, n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      qCWarning(Log::transport(), "RFCOMM write failed: %s", qUtf8Printable(qt_error_string(errno)));
      // This clears the queue and drops the notifiers, so nothing here may be touched afterwards
      // except to return.
      peerClosed();
      return;
    }
  }
  if (writer_) writer_->setEnabled(false);
}

// Reads once per signal, at most 4096 bytes; if more is waiting the notifier fires again. The
// delegate gets a pointer into this stack buffer and has to copy what it wants to keep.
void Channel::readable() {
  std::uint8_t buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    if (auto d = delegate_.lock()) d->rfcommChannelData(buffer, n);
  } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    // Reached at end of stream (0) or on a real error. The three excluded errors only mean that
    // there is nothing to read right now.
    peerClosed();
  }
}

class Record final : public BluetoothServiceRecord {
 public:
  // BlueZ finds the service's channel itself when it connects the profile.
  std::int32_t rfcommChannelID(std::uint8_t& channelID) const override {
    // The number is a placeholder: openRFCOMMChannelAsync() ignores the channel argument and goes
    // by the service UUID.
    channelID = 0;
    return 0;
  }
};

// Holds only the object path and looks the properties up on each call, so it follows changes in
// the cache. Once the platform or the object is gone it reports not connected, no record and
// -ENODEV.
class Device final : public BluetoothDevice {
 public:
  Device(std::weak_ptr<BlueZPlatform::Impl> impl, QString path)
      : impl_(std::move(impl)), path_(std::move(path)) {}

  bool isConnected() const override {
    auto impl = impl_.lock();
    const QVariantMap* p = impl ? impl->properties(path_, deviceInterface) : nullptr;
    return p && p->value(QStringLiteral("Connected")).toBool();
  }

  std::shared_ptr<BluetoothServiceRecord> serviceRecord(const QUuid& service) const override {
    auto impl = impl_.lock();
    const QVariantMap* p = impl ? impl->properties(path_, deviceInterface) : nullptr;
    if (!p) return nullptr;
    const QStringList uuids = p->value(QStringLiteral("UUIDs")).toStringList();
    const QString wanted = uuidText(service);
    for (const auto& u : uuids)
      if (u.toLower() == wanted) return std::make_shared<Record>();
    return nullptr;
  }

  // Returns -ENODEV without using complete; with 0 the result is left to complete. Which way is
  // taken depends on how far BlueZ already is with the device.
  std::int32_t performSDPQuery(const QUuid&, std::function<void(std::int32_t)> complete) override {
    auto impl = impl_.lock();
    const QVariantMap* p = impl ? impl->properties(path_, deviceInterface) : nullptr;
    if (!p) return -ENODEV;
    if (p->value(QStringLiteral("ServicesResolved")).toBool()) {
      // Queued even though the answer is known, so that complete does not run before this function
      // has returned.
      later(impl.get(), [complete] { complete(0); });
    } else if (p->value(QStringLiteral("Connected")).toBool()) {
      // Finished by propertiesChanged() once the services are resolved, with -ENODEV if the device
      // is removed, or with -EHOSTDOWN if BlueZ's owner changes.
      impl->queries.emplace(path_, std::move(complete));
    } else {
      // BlueZ learns a device's services when it connects to it.
      callAsync(impl->bus,
                QDBusMessage::createMethodCall(service, path_, deviceInterface, QStringLiteral("Connect")),
                impl.get(), [complete](const QDBusMessage& reply) {
                  // AlreadyConnected counts as success, because the connection that was wanted
                  // exists.
                  const bool failed =
                      reply.type() == QDBusMessage::ErrorMessage && statusOf(reply) != -EISCONN;
                  complete(failed ? statusOf(reply) : 0);
                });
    }
    return 0;
  }

  // Returns with the channel still requested; success or failure reaches the delegate later. The
  // steps are profile registration, ConnectProfile, and then BlueZ's NewConnection call with the
  // socket.
  std::int32_t openRFCOMMChannelAsync(std::uint8_t, const QUuid& service,
                                      std::weak_ptr<BluetoothRFCOMMChannelDelegate> delegate,
                                      std::shared_ptr<BluetoothRFCOMMChannel>& out) override {
    auto impl = impl_.lock();
    if (!impl || !impl->properties(path_, deviceInterface)) return -ENODEV;
    auto channel = std::make_shared<Channel>(impl, path_, service);
    channel->setDelegate(std::move(delegate));
    // Has to be listed before ConnectProfile is sent, since takeConnection() accepts a socket only
    // for a channel it finds here.
    impl->channels.push_back(channel);
    out = channel;
    std::weak_ptr<Channel> weakChannel = channel;
    std::weak_ptr<BlueZPlatform::Impl> weakImpl = impl;
    const QString path = path_;
    // Queued so that the delegate hears nothing before the caller has its channel in out. Weak
    // references let the caller give up meanwhile.
    later(impl.get(), [weakImpl, weakChannel, path, service] {
      auto impl = weakImpl.lock();
      if (!impl) return;
      impl->ensureProfile(service, [weakImpl, weakChannel, path, service](std::int32_t status) {
        auto channel = weakChannel.lock();
        auto impl = weakImpl.lock();
        // The channel may have been closed or dropped during the registration; BlueZ is then not
        // asked to connect.
        if (!channel || !impl || channel->state() != Channel::State::requested) return;
        if (status != 0) {
          channel->failOpen(status);
          return;
        }
        // The qualified name is needed because the parameter service, a UUID, hides the bus name.
        auto call = QDBusMessage::createMethodCall(bluez::service, path, deviceInterface,
                                                   QStringLiteral("ConnectProfile"));
        call << uuidText(service);
        callAsync(impl->bus, call, impl.get(), [weakChannel](const QDBusMessage& reply) {
          // Success means nothing until BlueZ hands the socket over.
          if (reply.type() != QDBusMessage::ErrorMessage) return;
          if (auto channel = weakChannel.lock()) channel->failOpen(statusOf(reply));
        });
      });
    });
    return 0;
  }

 private:
  std::weak_ptr<BlueZPlatform::Impl> impl_;
  QString path_;
};

// Ties a callback to its own lifetime: destroying it removes the entry. The weak reference lets it
// outlive the platform.
class AuthorizationWatch final : public BluetoothAuthorizationWatch {
 public:
  AuthorizationWatch(std::weak_ptr<BlueZPlatform::Impl> impl, int id) : impl_(std::move(impl)), id_(id) {}
  ~AuthorizationWatch() override {
    if (auto impl = impl_.lock()) impl->authorizationWatchers.erase(id_);
  }

 private:
  std::weak_ptr<BlueZPlatform::Impl> impl_;
  int id_;
};

}  // namespace

// --- the profile object

void BlueZProfile::Release() {
  // For an incoming call, service() is the sender's unique bus name; the handler compares it with
  // BlueZ's owner.
  if (handlers_.release) handlers_.release(message().service());
}

void BlueZProfile::NewConnection(const QDBusObjectPath& device, const QDBusUnixFileDescriptor& fd,
                                 const QVariantMap&) {
  // The descriptor still belongs to the message object, so a handler that wants to keep it has to
  // duplicate it, as takeConnection() does.
  const bool taken = fd.isValid() && handlers_.newConnection &&
                     handlers_.newConnection(message().service(), device.path(), fd.fileDescriptor());
  // A refused descriptor is closed with the last copy of the message.
  if (!taken)
    sendErrorReply(QStringLiteral("org.bluez.Error.Rejected"), QStringLiteral("Connection refused"));
}

void BlueZProfile::RequestDisconnection(const QDBusObjectPath& device) {
  if (handlers_.requestDisconnection) handlers_.requestDisconnection(message().service(), device.path());
}

// --- the platform's state

void BlueZPlatform::Impl::start() {
  // The empty path subscribes to signals from all of BlueZ's objects. Nothing is loaded here:
  // objects that already exist enter the cache through refresh().
  bus.connect(service, QString(), objectManager, QStringLiteral("InterfacesAdded"), this,
              SLOT(interfacesAdded(QDBusMessage)));
  bus.connect(service, QString(), objectManager, QStringLiteral("InterfacesRemoved"), this,
              SLOT(interfacesRemoved(QDBusMessage)));
  bus.connect(service, QString(), bluez::properties, QStringLiteral("PropertiesChanged"), this,
              SLOT(propertiesChanged(QDBusMessage)));
  watcher = std::make_unique<QDBusServiceWatcher>(service, bus, QDBusServiceWatcher::WatchForOwnerChange);
  connect(watcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, this, &Impl::ownerChanged);
}

void BlueZPlatform::Impl::interfacesAdded(const QDBusMessage& message) {
  const auto args = message.arguments();
  if (args.size() < 2) return;
  const QString path = args[0].value<QDBusObjectPath>().path();
  const Interfaces added = decodeInterfaces(args[1]);
  // Merges by interface: a named one is replaced whole, while others on the same path stay. A
  // battery interface that appears later thus joins the device's existing entry.
  for (auto it = added.begin(); it != added.end(); ++it) objects[path][it.key()] = it.value();
  if (added.contains(adapterInterface)) authorizationMayHaveChanged();
}

void BlueZPlatform::Impl::interfacesRemoved(const QDBusMessage& message) {
  const auto args = message.arguments();
  if (args.size() < 2) return;
  const QString path = args[0].value<QDBusObjectPath>().path();
  const QStringList removed = args[1].toStringList();
  auto object = objects.find(path);
  if (object != objects.end()) {
    for (const auto& name : removed) object->remove(name);
    // An object without interfaces no longer exists for BlueZ, so its path goes too.
    if (object->isEmpty()) objects.erase(object);
  }
  // Comes after the cache update, so a callback that looks the device up already finds it gone.
  if (removed.contains(deviceInterface)) completeQueries(path, -ENODEV);
  if (removed.contains(adapterInterface)) authorizationMayHaveChanged();
}

void BlueZPlatform::Impl::propertiesChanged(const QDBusMessage& message) {
  const auto args = message.arguments();
  if (args.size() < 2) return;
  const QString interface = args[0].toString();
  const QVariantMap changed = toMap(args[1]);
  auto object = objects.find(message.path());
  // Changes to an interface that is not cached are skipped, as they would create an entry with
  // only some of its properties.
  if (object == objects.end() || !object->contains(interface)) return;
  QVariantMap& values = (*object)[interface];
  for (auto it = changed.begin(); it != changed.end(); ++it) values[it.key()] = it.value();
  // The third argument names properties that changed without a value being sent. The old value is
  // stale, so it is dropped and later reads get the default.
  if (args.size() > 2)
    for (const auto& name : args[2].toStringList()) values.remove(name);
  // Looks at the changed values only, so the queries finish when this signal itself reports the
  // services as resolved.
  if (interface == deviceInterface && changed.value(QStringLiteral("ServicesResolved")).toBool())
    completeQueries(message.path(), 0);
  if (interface == adapterInterface) authorizationMayHaveChanged();
}

// Runs when BlueZ starts, stops or is replaced; newOwner is empty when it stops. The reset comes
// first because it clears owner, and the watches are told last so that they see the new state.
void BlueZPlatform::Impl::ownerChanged(const QString&, const QString&, const QString& newOwner) {
  ownerLost();
  owner = newOwner;
  authorizationMayHaveChanged();
}

void BlueZPlatform::Impl::ownerLost() {
  // Whatever the old owner knew and promised is gone with it.
  owner.clear();
  objects.clear();
  // The next open registers again with the new owner; the exported objects are kept for that.
  for (auto& [uuid, profile] : profiles) profile.registration = Profile::Registration::none;
  // Iterates over a copy because both calls below lead to forget(), which erases from channels.
  auto waiting = channels;
  for (auto& weak : waiting)
    if (auto channel = weak.lock()) {
      // One of the two acts, depending on the state: a requested channel fails to open, an open
      // one is reported closed.
      channel->failOpen(-EHOSTDOWN);
      channel->peerClosed();
    }
  // Taken out first, so a callback may start a new query without disturbing this loop or being
  // ended by it.
  auto pendingQueries = std::exchange(queries, {});
  for (auto& [path, complete] : pendingQueries) complete(-EHOSTDOWN);
}

// Moves the callbacks out and erases their entries before running them, since a callback may add a
// query for the same path.
void BlueZPlatform::Impl::completeQueries(const QString& path, std::int32_t status) {
  std::vector<std::function<void(std::int32_t)>> done;
  auto [first, last] = queries.equal_range(path);
  for (auto it = first; it != last; ++it) done.push_back(std::move(it->second));
  queries.erase(first, last);
  for (auto& complete : done) complete(status);
}

void BlueZPlatform::Impl::authorizationMayHaveChanged() {
  // A copy, because a callback may destroy its watch or add one, which changes the map.
  auto copy = authorizationWatchers;
  for (auto& [id, changed] : copy) changed();
}

void BlueZPlatform::Impl::forget(const Channel* channel) {
  std::erase_if(channels, [channel](const std::weak_ptr<Channel>& weak) {
    auto c = weak.lock();
    return !c || c.get() == channel;
  });
}

// Brings a service to the registered state. The first caller starts two bus calls, GetNameOwner
// and then RegisterProfile; callers that come meanwhile join its result, and later ones are
// answered at once, inside this call.
void BlueZPlatform::Impl::ensureProfile(const QUuid& uuid, std::function<void(std::int32_t)> done) {
  Profile& profile = profiles[uuid];
  if (!profile.object) {
    // The state owns the profile object and the object owns the handlers, so a strong reference
    // here would form a cycle that keeps all of them alive.
    std::weak_ptr<Impl> weak = weak_from_this();
    BlueZProfile::Handlers handlers{
        .newConnection =
            [weak, uuid](const QString& sender, const QString& device, int fd) {
              auto impl = weak.lock();
              return impl && impl->takeConnection(uuid, sender, device, fd);
            },
        .requestDisconnection =
            [weak, uuid](const QString& sender, const QString& device) {
              if (auto impl = weak.lock()) impl->disconnectRequested(uuid, sender, device);
            },
        .release =
            [weak, uuid](const QString& sender) {
              // Only BlueZ's own Release counts. The object stays exported, and the next open
              // registers it again.
              auto impl = weak.lock();
              if (impl && !impl->owner.isEmpty() && sender == impl->owner)
                impl->profiles[uuid].registration = Profile::Registration::none;
            },
    };
    profile.object = std::make_unique<BlueZProfile>(uuid, std::move(handlers));
    // Id128 writes the UUID as 32 hex digits without hyphens, which D-Bus does not allow in object
    // paths.
    profile.path = QLatin1String(profilePathPrefix) + uuid.toString(QUuid::Id128);
    // Exported before registration, so the object is in place by the time BlueZ may call it.
    bus.registerObject(profile.path, profile.object.get(), QDBusConnection::ExportAllSlots);
  }
  switch (profile.registration) {
    case Profile::Registration::registered:
      done(0);
      return;
    case Profile::Registration::registering:
      profile.waiting.push_back(std::move(done));
      return;
    case Profile::Registration::none:
      break;
  }
  // Set before the first call goes out, so that a second request made while waiting joins this
  // one.
  profile.registration = Profile::Registration::registering;
  profile.waiting.push_back(std::move(done));

  // The owner is learnt first: only it may hand sockets to the profile.
  auto ownerCall = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
  ownerCall << service;
  std::weak_ptr<Impl> weak = weak_from_this();
  const QString path = profile.path;
  callAsync(bus, ownerCall, this, [weak, uuid, path](const QDBusMessage& reply) {
    auto impl = weak.lock();
    if (!impl) return;
    if (reply.type() == QDBusMessage::ErrorMessage) {
      // With BlueZ not running the status is -EHOSTDOWN, and each waiting channel fails to open
      // with it.
      impl->finishRegistration(uuid, statusOf(reply));
      return;
    }
    impl->owner = reply.arguments().value(0).toString();
    auto registerCall = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/bluez"), profileManagerInterface, QStringLiteral("RegisterProfile"));
    registerCall << QVariant::fromValue(QDBusObjectPath(path)) << uuidText(uuid)
                 << QVariantMap{{QStringLiteral("Role"), QStringLiteral("client")},
                                {QStringLiteral("Name"), QStringLiteral("Zorvane")}};
    callAsync(impl->bus, registerCall, impl.get(), [weak, uuid](const QDBusMessage& reply) {
      auto impl = weak.lock();
      if (!impl) return;
      // AlreadyExists is taken as success: the profile is there, which is all the waiting callers
      // need.
      const bool ok = reply.type() != QDBusMessage::ErrorMessage ||
                      reply.errorName() == QLatin1String("org.bluez.Error.AlreadyExists");
      impl->finishRegistration(uuid, ok ? 0 : statusOf(reply));
    });
  });
}

// The state is set and the list emptied before the callbacks run, so one of them may call
// ensureProfile() again and start a new round after a failure.
void BlueZPlatform::Impl::finishRegistration(const QUuid& uuid, std::int32_t status) {
  Profile& profile = profiles[uuid];
  profile.registration = status == 0 ? Profile::Registration::registered : Profile::Registration::none;
  auto waiting = std::exchange(profile.waiting, {});
  for (auto& done : waiting) done(status);
}

// Accepts a socket only if the sender is BlueZ's known owner and a channel for this service and
// device is still waiting. A false result makes NewConnection() answer with Rejected.
bool BlueZPlatform::Impl::takeConnection(const QUuid& uuid, const QString& sender, const QString& device,
                                         int fd) {
  if (owner.isEmpty() || sender != owner) {
    qCWarning(Log::transport(), "Refused a Bluetooth connection handed over by %s, which is not BlueZ",
              qUtf8Printable(Log::pub(sender)));
    return false;
  }
  std::shared_ptr<Channel> channel;
  // The list is in order of request, so with two channels waiting for the same service and device
  // the earlier one gets the socket.
  for (auto& weak : channels) {
    auto c = weak.lock();
    if (c && c->state() == Channel::State::requested && c->service() == uuid && c->devicePath() == device) {
      channel = c;
      break;
    }
  }
  if (!channel) {
    qCWarning(Log::transport(), "Refused a Bluetooth connection for %s, which was not asked for",
              qUtf8Printable(Log::priv(device)));
    return false;
  }
  // The caller's descriptor closes with the message, so the channel gets its own copy. It is
  // close-on-exec, so programs started later do not inherit the connection, and it is made
  // non-blocking before attach() uses it.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    channel->failOpen(-errno);
    return false;
  }
  ::fcntl(own, F_SETFL, ::fcntl(own, F_GETFL) | O_NONBLOCK);
  channel->attach(own);
  return true;
}

void BlueZPlatform::Impl::disconnectRequested(const QUuid& uuid, const QString& sender,
                                              const QString& device) {
  if (owner.isEmpty() || sender != owner) return;
  // A copy again, since peerClosed() erases from channels. Channels that are still only requested
  // are not affected by it.
  auto current = channels;
  for (auto& weak : current)
    if (auto c = weak.lock(); c && c->service() == uuid && c->devicePath() == device) c->peerClosed();
}

// --- the platform

BlueZPlatform::BlueZPlatform(QDBusConnection bus) : impl_(std::make_shared<Impl>(std::move(bus))) {
  // Separate from the constructor of the state, so signals are connected once the object is
  // complete and held by its shared pointer.
  impl_->start();
}

BlueZPlatform::~BlueZPlatform() {
  for (auto& [uuid, profile] : impl_->profiles) {
    // Only a confirmed registration is withdrawn from BlueZ, and no reply is awaited. The exported
    // object is taken off the bus in either case.
    if (profile.registration == Impl::Profile::Registration::registered) {
      auto call =
          QDBusMessage::createMethodCall(service, QStringLiteral("/org/bluez"), profileManagerInterface,
                                         QStringLiteral("UnregisterProfile"));
      call << QVariant::fromValue(QDBusObjectPath(profile.path));
      impl_->bus.send(call);
    }
    impl_->bus.unregisterObject(profile.path);
  }
}

Task<void> BlueZPlatform::refresh(std::stop_token token) {
  // This copy keeps the state alive across the wait, even if the platform is destroyed in the
  // meantime.
  auto impl = impl_;
  const QDBusMessage reply = co_await call(impl->bus, getManagedObjectsCall(), std::move(token));
  if (reply.type() == QDBusMessage::ErrorMessage) {
    // After other errors, a timeout for example, the old cache is kept.
    if (statusOf(reply) == -EHOSTDOWN) impl->objects.clear();  // no BlueZ: no devices
    co_return;
  }
  impl->objects = decodeManagedObjects(reply);
}

std::shared_ptr<BluetoothDevice> BlueZPlatform::deviceWithAddress(const QString& address) {
  // The first match is kept until a connected one replaces it. If the first adapter's entry is
  // idle and the second's is connected, the second path is used; if neither is connected, the
  // first stays.
  QString found;
  for (auto it = impl_->objects.cbegin(); it != impl_->objects.cend(); ++it) {
    const auto device = it->constFind(deviceInterface);
    if (device == it->cend()) continue;
    if (device->value(QStringLiteral("Address")).toString().compare(address, Qt::CaseInsensitive) != 0)
      continue;
    // A device several adapters know: the one connected now.
    if (found.isEmpty() || device->value(QStringLiteral("Connected")).toBool()) found = it.key();
  }
  if (found.isEmpty()) return nullptr;
  return std::make_shared<Device>(impl_, found);
}

// Maps the adapter's condition to a permission: one powered adapter means allowed; no bus, no
// BlueZ or no powered adapter means denied. A call that times out leaves the question open as
// notDetermined.
Task<BluetoothAuthorization> BlueZPlatform::authorization(std::stop_token token) {
  const QDBusConnection bus = impl_->bus;
  if (!bus.isConnected()) co_return BluetoothAuthorization::denied;
  auto undecided = [](const QDBusMessage& reply) { return statusOf(reply) == -ETIMEDOUT; };
  auto hasOwner = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  hasOwner << service;
  // Put to the bus itself, so a BlueZ that is absent is recognised by a plain false rather than by
  // an error.
  const QDBusMessage owned = co_await call(bus, hasOwner, token, authorizationTimeoutMs);
  if (owned.type() == QDBusMessage::ErrorMessage)
    co_return undecided(owned) ? BluetoothAuthorization::notDetermined : BluetoothAuthorization::denied;
  if (!owned.arguments().value(0).toBool()) co_return BluetoothAuthorization::denied;
  // Asks for the current tree and leaves the cache as it is, so the answer does not depend on an
  // earlier refresh().
  const QDBusMessage reply = co_await call(bus, getManagedObjectsCall(), token, authorizationTimeoutMs);
  if (reply.type() == QDBusMessage::ErrorMessage)
    co_return undecided(reply) ? BluetoothAuthorization::notDetermined : BluetoothAuthorization::denied;
  const ManagedObjects objects = decodeManagedObjects(reply);
  for (const auto& interfaces : objects) {
    const auto adapter = interfaces.constFind(adapterInterface);
    if (adapter != interfaces.cend() && adapter->value(QStringLiteral("Powered")).toBool())
      co_return BluetoothAuthorization::allowedAlways;
  }
  co_return BluetoothAuthorization::denied;
}

// The callback carries no value and is not run at once; its owner calls authorization() for the
// state. Dropping the returned object ends the watch.
std::unique_ptr<BluetoothAuthorizationWatch> BlueZPlatform::watchAuthorization(
    std::function<void()> changed) {
  const int id = impl_->nextWatcher++;
  impl_->authorizationWatchers[id] = std::move(changed);
  return std::make_unique<AuthorizationWatch>(impl_, id);
}

}  // namespace zor::bluez

#include "BlueZPlatform.moc"
