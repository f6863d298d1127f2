#pragma once

#include <memory>
#include <stop_token>
#include <vector>

#include "ZorCore/Model/AudioOutputDevice.h"
#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/Task.h"

namespace zor {

using AudioOutputList = std::vector<AudioOutputDevice>;

// Watches the system's audio outputs. Each element of the stream is the complete current list,
// at most one output marked isDefault; the stream keeps only the newest undelivered list.
class AudioOutputSource {
 public:
  virtual ~AudioOutputSource() = default;

  virtual std::shared_ptr<AsyncChannel<AudioOutputList>> start() = 0;
  // Stops watching and ends the stream.
  virtual Task<void> stop(std::stop_token token) = 0;
};

}  // namespace zor
