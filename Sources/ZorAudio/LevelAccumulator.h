#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

namespace zor {

// The running power of a signal between two reads: the real-time thread adds each cycle's sum of
// squared samples without ever waiting, a reader on another thread takes the total as a level. The
// real-time side only tries the lock; while the reader holds it, that cycle's share is dropped.
class LevelAccumulator {
 public:
  // Real-time thread: adds `count` samples whose squares sum to `sumSquares`, unless the reader
  // holds the lock this moment.
  void tryAdd(double sumSquares, std::int64_t count) noexcept {
    if (!lock_.try_lock()) return;
    sumSquares_ += sumSquares;
    count_ += count;
    lock_.unlock();
  }

  // The mean power since the previous call in dB of full scale, and a fresh start; nothing when no
  // samples, or only silent ones, were added. Waits for the lock.
  std::optional<double> takeLevelDB();

 private:
  std::mutex lock_;
  double sumSquares_ = 0;
  std::int64_t count_ = 0;
};

}  // namespace zor
