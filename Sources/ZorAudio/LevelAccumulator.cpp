/*
 * Takes and zeroes both totals under the lock, then works out the level from the copies after
 * releasing it.
 */
#include "ZorAudio/LevelAccumulator.h"

#include <cmath>
#include <utility>

namespace zor {

std::optional<double> LevelAccumulator::takeLevelDB() {
  double sumSquares = 0;
  std::int64_t count = 0;
  {
    std::lock_guard lock(lock_);
    sumSquares = std::exchange(sumSquares_, 0.0);
    count = std::exchange(count_, 0);
  }
  // A sum of 4.8 over 480 samples is 0.01, thus -20 dB.
  if (count > 0 && sumSquares > 0) return 10 * std::log10(sumSquares / double(count));
  return std::nullopt;
}

}  // namespace zor
