/*
 * Runs one opened HID device on a worker thread of its own. open() prepares State, starts the
 * worker and activates the device there; input reports then pass through received() into a stream
 * that can be read elsewhere. Writes and closing are carried to the worker and awaited by the
 * caller, so isClosed and the device need no lock. Removal, close() and the destructor all end in
 * closeNow(), which acts once.
 */
#include "ZorConnectivity/HID/HIDDeviceChannel.h"

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <utility>

#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/RunOn.h"
#include "ZorCore/Support/ZorError.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {

// The opened interface and what goes with it. Once the worker runs, touched only on the worker
// thread, except for the stream, which is fed there and read elsewhere.
struct HIDDeviceChannel::State {
  std::uint64_t registryID = 0;
  std::size_t bufferSize = minimumBufferSize;
  std::unique_ptr<HidDeviceConnection> device;
  std::shared_ptr<AsyncChannel<HIDInputReport>> reports;
  // Goes from false to true once and never back; a closed channel is not reopened.
  bool isClosed = false;

  // The callbacks capture a bare pointer, so State has to outlive the device's activity. The
  // stream and buffer size must be set before this runs.
  void activate() {
    device->activate(bufferSize,
                     HidDeviceEvents{
                         .report = [this](std::uint8_t reportID, const std::uint8_t* data,
                                          std::size_t length) { received(reportID, data, length); },
                         .removed = [this] { removed(); },
                     });
  }

  void received(std::uint8_t reportID, const std::uint8_t* data, std::size_t length) {
    // An empty report would leave no first byte to compare with the ID below.
    if (length == 0 || isClosed) return;
    Bytes bytes(data, data + length);
    // Numbered reports always begin with their ID, whether the system left it in or not.
    if (reportID != 0 && bytes.front() != reportID) bytes.insert(bytes.begin(), reportID);
    reports->send(HIDInputReport{std::move(bytes), QDateTime::currentDateTimeUtc()});
  }

  void removed() {
    qCInfo(Log::transport) << "HID device removed";
    closeNow();
  }

  // The flag is set before cancel(), so a nested call returns at once and cannot cancel or finish
  // twice.
  void closeNow() {
    if (isClosed) return;
    isClosed = true;
    device->cancel();
    reports->finish();
  }

  // The token is checked here as well, on the worker, because a stop may come between the request
  // and its turn. A nonzero code is returned for writeReport() to turn into an error.
  std::int32_t write(const Bytes& report, const std::stop_token& token) {
    if (token.stop_requested()) throw CancellationError();
    if (isClosed) throw TransportError::channelClosed();
    // isClosed may change during this call if the removal is reported from within it, which is why
    // it is read again afterwards.
    const std::int32_t code = device->setOutputReport(report);
    // The write failed because the device went away: the channel is what ended.
    if (code != 0 && isClosed) throw TransportError::channelClosed();
    return code;
  }
};

namespace {

using State = HIDDeviceChannel::State;

// Owns a reference to State, so the state outlives the wait. An empty report is refused before the
// worker is involved.
Task<void> writeReport(std::shared_ptr<State> state, QObject* worker, Bytes report, std::stop_token token) {
  if (report.empty()) throw TransportError::unsupported(QStringLiteral("Empty HID report"));
  const std::int32_t code = co_await runOn(
      worker, std::move(token),
      [state, report = std::move(report)](std::stop_token t) { return state->write(report, t); });
  if (code != 0) throw TransportError::writeFailed(code);
}

Task<void> closeOnWorker(std::shared_ptr<State> state, QObject* worker, std::stop_token token) {
  co_await runOn(worker, std::move(token), [state](std::stop_token) { state->closeNow(); });
}

}  // namespace

std::shared_ptr<HIDDeviceChannel> HIDDeviceChannel::open(HidPlatform& platform, std::uint64_t registryID) {
  auto state = std::make_shared<State>();
  // Comes before the worker is created, so a failure thrown here leaves no thread behind.
  state->device = platform.open(registryID);
  state->registryID = registryID;
  // A missing or negative size is made 0 before the cast, since -1 cast to size_t would be
  // enormous; the minimum then applies.
  state->bufferSize = std::max<std::size_t>(
      std::size_t(std::max(state->device->maxInputReportSize().value_or(0), 0)), minimumBufferSize);
  state->reports = AsyncChannel<HIDInputReport>::create(Buffering::newest(keptInputReports));

  // The call below blocks until activation has run, so its lambda can do with a bare State
  // pointer.
  auto worker = std::make_unique<WorkerThread>(QStringLiteral("app.zorvane.hid-channel.%1").arg(registryID));
  // Reports flow from the moment open() returns.
  QMetaObject::invokeMethod(
      worker->context(), [s = state.get()] { s->activate(); }, Qt::BlockingQueuedConnection);
  return std::shared_ptr<HIDDeviceChannel>(new HIDDeviceChannel(std::move(state), std::move(worker)));
}

HIDDeviceChannel::HIDDeviceChannel(std::shared_ptr<State> state, std::unique_ptr<WorkerThread> worker)
    : state_(std::move(state)), worker_(std::move(worker)) {}

HIDDeviceChannel::~HIDDeviceChannel() {
  // Closed and released on the worker, after whatever was queued before; then the thread ends.
  QMetaObject::invokeMethod(
      worker_->context(),
      [state = state_] {
        // Closing comes first so that a write running later finds isClosed set and never touches
        // the released device. The reset is explicit because a pending task may hold State longer
        // and drop it on another thread.
        state->closeNow();
        state->device.reset();
      },
      Qt::QueuedConnection);
  worker_->stop();
}

std::shared_ptr<AsyncChannel<HIDInputReport>> HIDDeviceChannel::inputReports() const {
  // The pointer is not replaced after open(), so it can be read off the worker, and the stream
  // stays reachable after closing.
  return state_->reports;
}

Task<void> HIDDeviceChannel::sendOutputReport(Bytes report, std::stop_token token) {
  return writeReport(state_, worker_->context(), std::move(report), std::move(token));
}

Task<void> HIDDeviceChannel::close(std::stop_token token) {
  return closeOnWorker(state_, worker_->context(), std::move(token));
}

std::uint64_t HIDDeviceChannel::registryID() const {
  // Set before the worker starts and not changed afterwards, so no hop to the worker is needed.
  return state_->registryID;
}

}  // namespace zor
