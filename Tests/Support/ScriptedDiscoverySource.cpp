/*
 * Passes the device lists a test supplies into the stream opened by the latest start().
 */
#include "Support/ScriptedDiscoverySource.h"

namespace zor::test {

std::shared_ptr<AsyncChannel<DiscoverySource::DeviceList>> ScriptedDiscoverySource::start() {
  ++starts_;
  stream_ = AsyncChannel<DeviceList>::create(Buffering::unbounded());
  return stream_;
}

Task<void> ScriptedDiscoverySource::rescan(std::stop_token) {
  ++rescans_;
  if (last_) deliver(*last_);
  co_return;
}

Task<void> ScriptedDiscoverySource::stop(std::stop_token) {
  ++stops_;
  finish();
  co_return;
}

void ScriptedDiscoverySource::deliver(DeviceList list) {
  // Remembered even when no stream is open, so a rescan() after a later start() can still deliver
  // it.
  last_ = list;
  if (stream_) stream_->send(std::move(list));
}

void ScriptedDiscoverySource::finish() {
  if (stream_) stream_->finish();
  stream_.reset();
}

}  // namespace zor::test
