/*
 * Feeds lists to a one-slot channel that each start() replaces; stop() finishes the channel but
 * keeps it, so streamEnded() can still ask it.
 */
#include "Support/FakeAudioOutputSource.h"

namespace zor::test {

std::shared_ptr<AsyncChannel<AudioOutputList>> FakeAudioOutputSource::start() {
  ++startCount_;
  stream_ = AsyncChannel<AudioOutputList>::create(Buffering::newest(1));
  return stream_;
}

Task<void> FakeAudioOutputSource::stop(std::stop_token) {
  ++stopCount_;
  if (stream_) stream_->finish();
  co_return;
}

void FakeAudioOutputSource::deliver(AudioOutputList list) {
  if (stream_) stream_->send(std::move(list));
}

}  // namespace zor::test
