/*
 * Connects the headset model to a fake byte stream. Bytes the host writes pass through the
 * stream's responder into the model, and route() splits the output: chunks without delay go back
 * to the caller, the others become tasks that sleep on the clock. Notifications take the same
 * path.
 */
#include "Support/ZorDrivers/MDRHeadsetSimulator.h"

#include "ZorCore/Support/TaskHandle.h"
#include "ZorDrivers/Sony/MDR.h"

namespace zor::test {

namespace {

Task<void> deliverLater(Clock& clock, Duration delay, std::weak_ptr<FakeByteStream> weak, Bytes chunk) {
  co_await clock.sleep(delay, {});
  // The stream may have been destroyed or closed during the sleep; the chunk is then dropped.
  if (auto stream = weak.lock(); stream && !stream->isClosed()) stream->deliver(std::move(chunk));
}

}  // namespace

MDRHeadsetSimulator::MDRHeadsetSimulator(Clock& clock) : shared_(std::make_shared<Shared>()) {
  shared_->clock = &clock;
  shared_->stream = stream_;
  stream_->setResponder(
      [shared = shared_](const Bytes& sent) { return route(shared, shared->model.receive(sent)); });
}

std::vector<Bytes> MDRHeadsetSimulator::route(const std::shared_ptr<Shared>& shared,
                                              std::vector<MDRHeadsetModel::Output> outputs) {
  std::vector<Bytes> now;
  for (auto& out : outputs) {
    if (out.delay <= Duration::zero()) {
      now.push_back(std::move(out.bytes));
    } else {
      Clock& clock = *shared->clock;
      const Duration delay = out.delay;
      std::weak_ptr<FakeByteStream> stream = shared->stream;
      spawn([&clock, delay, stream, bytes = std::move(out.bytes)](std::stop_token) {
        return deliverLater(clock, delay, stream, bytes);
      });
    }
  }
  return now;
}

void MDRHeadsetSimulator::attach(FakeTransportProvider& provider, const QString& bluetoothAddress) const {
  provider.addByteStream(bluetoothAddress, MDR::serviceUUIDv2, stream_);
}

void MDRHeadsetSimulator::notify(Bytes payload) {
  for (auto& chunk : route(shared_, shared_->model.notify(std::move(payload))))
    stream_->deliver(std::move(chunk));
}

void MDRHeadsetSimulator::hangUp() {
  stream_->disconnect();
}

}  // namespace zor::test
