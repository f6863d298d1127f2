#pragma once

#include "ZorCore/Model/AudioOutputSource.h"

namespace zor::test {

// An audio output source that tests drive: deliver() hands a whole list to the current stream.
class FakeAudioOutputSource final : public AudioOutputSource {
 public:
  std::shared_ptr<AsyncChannel<AudioOutputList>> start() override;
  Task<void> stop(std::stop_token token) override;

  void deliver(AudioOutputList list);

  int startCount() const { return startCount_; }
  int stopCount() const { return stopCount_; }
  // The consumer stopped reading, or stop() ended the stream.
  bool streamEnded() const { return stream_ && stream_->isTerminated(); }

 private:
  std::shared_ptr<AsyncChannel<AudioOutputList>> stream_;
  int startCount_ = 0;
  int stopCount_ = 0;
};

}  // namespace zor::test
