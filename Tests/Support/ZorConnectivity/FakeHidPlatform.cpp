/*
 * Simulates HID interfaces in memory, from discovery to reports. add() stores an interface and
 * tells the running watch, open() makes a Connection to it, and activate() arms that connection
 * with its event handlers. After that, deliver() and unplug() queue events to the activating
 * thread, while output reports are recorded on the thread that sends them. Each interface guards
 * its shared state with its own mutex; the platform's map and watch have no lock.
 */
#include "Support/ZorConnectivity/FakeHidPlatform.h"

#include <QMetaObject>
#include <QObject>
#include <utility>

namespace zor::test {

class FakeHidInterface::Connection final : public HidDeviceConnection {
 public:
  explicit Connection(std::shared_ptr<FakeHidInterface> interface) : interface_(std::move(interface)) {}
  // Dropping a connection cancels it; after an explicit cancel() this does nothing, so
  // cancelCount() rises once per connection.
  ~Connection() override { cancel(); }

  std::optional<int> maxInputReportSize() const override { return interface_->maxInputReportSize; }

  void activate(std::size_t bufferSize, HidDeviceEvents events) override {
    std::lock_guard lock(interface_->mutex_);
    interface_->bufferSize_ = bufferSize;
    interface_->events_ = std::move(events);
    // A QObject belongs to the thread that creates it, so calls queued to it run on the activating
    // thread, which needs a running event loop to receive them.
    interface_->context_ = new QObject;
    interface_->active_ = true;
  }

  std::int32_t setOutputReport(const Bytes& report) override {
    std::unique_lock lock(interface_->mutex_);
    // The wait gives up the mutex while it blocks, so releaseWrites() can get in from another
    // thread. A held report is recorded only after the release, and reports that return a failure
    // code are recorded too.
    interface_->released_.wait(lock, [this] { return !interface_->held_; });
    interface_->writes_.push_back(report);
    interface_->writeThreads_.push_back(std::this_thread::get_id());
    return interface_->writeResult_;
  }

  void cancel() override {
    if (cancelled_) return;
    cancelled_ = true;
    std::lock_guard lock(interface_->mutex_);
    ++interface_->cancels_;
    interface_->active_ = false;
    interface_->events_ = {};
    // Posted deliveries still queued for it are dropped with it.
    if (interface_->context_) interface_->context_->deleteLater();
    interface_->context_ = nullptr;
  }

 private:
  std::shared_ptr<FakeHidInterface> interface_;
  bool cancelled_ = false;
};

FakeHidInterface::~FakeHidInterface() = default;

std::unique_ptr<HidDeviceConnection> FakeHidInterface::connect() {
  {
    std::lock_guard lock(mutex_);
    ++opens_;
  }
  // The connection keeps its interface: the test may drop its own reference first.
  return std::make_unique<Connection>(shared_from_this());
}

void FakeHidInterface::deliver(std::uint8_t reportID, Bytes data) {
  std::lock_guard lock(mutex_);
  if (!active_ || !context_) return;
  QMetaObject::invokeMethod(
      context_,
      [weak = weak_from_this(), reportID, data = std::move(data)] {
        // The queued call does not keep the interface alive; if it is gone by now, the report is
        // dropped.
        auto self = weak.lock();
        if (!self) return;
        std::function<void(std::uint8_t, const std::uint8_t*, std::size_t)> report;
        {
          // The lock covers only the check and the copy of the handler. The handler runs without
          // it, because it may write a report or cancel, and both lock this same non-recursive
          // mutex.
          std::lock_guard lock(self->mutex_);
          if (!self->active_) return;
          report = self->events_.report;
        }
        if (report) report(reportID, data.data(), data.size());
      },
      Qt::QueuedConnection);
}

// Only queues the removal event: the interface stays active until its connection is cancelled, and
// the platform still lists it.
void FakeHidInterface::unplug() {
  std::lock_guard lock(mutex_);
  if (!active_ || !context_) return;
  QMetaObject::invokeMethod(
      context_,
      [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        std::function<void()> removed;
        {
          std::lock_guard lock(self->mutex_);
          // Checked again, since the connection may have been cancelled after the event was
          // queued.
          if (!self->active_) return;
          removed = self->events_.removed;
        }
        if (removed) removed();
      },
      Qt::QueuedConnection);
}

void FakeHidInterface::failWrites(std::int32_t code) {
  std::lock_guard lock(mutex_);
  writeResult_ = code;
}

void FakeHidInterface::holdWrites() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void FakeHidInterface::releaseWrites() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  released_.notify_all();
}

std::vector<Bytes> FakeHidInterface::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

std::vector<std::thread::id> FakeHidInterface::writeThreads() const {
  std::lock_guard lock(mutex_);
  return writeThreads_;
}

std::optional<std::size_t> FakeHidInterface::bufferSize() const {
  std::lock_guard lock(mutex_);
  return bufferSize_;
}

bool FakeHidInterface::isActive() const {
  std::lock_guard lock(mutex_);
  return active_;
}

int FakeHidInterface::cancelCount() const {
  std::lock_guard lock(mutex_);
  return cancels_;
}

int FakeHidInterface::openCount() const {
  std::lock_guard lock(mutex_);
  return opens_;
}

class FakeHidPlatform::Watch final : public HidDeviceWatch {
 public:
  Watch(FakeHidPlatform& platform, std::shared_ptr<HidWatchHandlers> handlers)
      : platform_(platform), handlers_(std::move(handlers)) {}
  ~Watch() override {
    // Only the current watch clears the slot. If a second watch has replaced the first, destroying
    // the first leaves the second running. The platform must outlive its watches, as it is held by
    // reference.
    if (platform_.watching_ == handlers_) platform_.watching_.reset();
  }

 private:
  FakeHidPlatform& platform_;
  std::shared_ptr<HidWatchHandlers> handlers_;
};

std::shared_ptr<FakeHidInterface> FakeHidPlatform::add(HidDeviceProperties properties) {
  auto interface = std::make_shared<FakeHidInterface>(properties);
  // Stored before the handler runs, so the handler can open the interface at once. A registryID
  // already present gets the new interface.
  interfaces_[properties.registryID] = interface;
  if (watching_ && watching_->added) watching_->added(properties);
  return interface;
}

void FakeHidPlatform::remove(std::uint64_t registryID) {
  // An unknown ID is not reported.
  if (interfaces_.erase(registryID) == 0) return;
  if (watching_ && watching_->removed) watching_->removed(registryID);
}

std::shared_ptr<FakeHidInterface> FakeHidPlatform::interface(std::uint64_t registryID) const {
  const auto it = interfaces_.find(registryID);
  return it == interfaces_.end() ? nullptr : it->second;
}

std::unique_ptr<HidDeviceWatch> FakeHidPlatform::watch(HidWatchHandlers handlers) {
  auto shared = std::make_shared<HidWatchHandlers>(std::move(handlers));
  // Set before the present interfaces are reported, so one added by a handler during the loop is
  // reported by add(); the copy below does not hold it, so it is not reported twice.
  watching_ = shared;
  // A copy: a handler may add or remove interfaces.
  const auto present = interfaces_;
  for (const auto& [id, interface] : present) {
    if (shared->added) shared->added(interface->properties());
  }
  return std::make_unique<Watch>(*this, shared);
}

std::unique_ptr<HidDeviceConnection> FakeHidPlatform::open(std::uint64_t registryID) {
  if (openError) throw *openError;
  const auto it = interfaces_.find(registryID);
  if (it == interfaces_.end()) throw TransportError::deviceNotFound();
  return it->second->connect();
}

}  // namespace zor::test
