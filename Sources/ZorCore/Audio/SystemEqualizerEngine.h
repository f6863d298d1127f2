#pragma once

#include <memory>
#include <stop_token>
#include <vector>

#include "ZorCore/Audio/SystemEqualizerStatus.h"
#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/Task.h"

namespace zor {

// The audio engine that the system equalizer store drives: it filters all system audio through the
// bank of EqualizerResponse::filterFrequencies. The store calls every operation on the main thread
// and always passes the `filterGains` (31 values in dB, in filterFrequencies order) and the
// `preampDB` (dB, 0 or below) of its current settings.
//
// The engine reports every outcome, failures included, only as a status; none of its operations
// throws.
class SystemEqualizerEngine {
 public:
  virtual ~SystemEqualizerEngine() = default;

  // A status whenever the engine's status changes. The same stream on every call; its one consumer
  // is the store, which reads it once, in its start, and consumes it on the main thread until it
  // ends. Bounded to the newest statuses, so the engine never waits for its reader; the engine
  // finishes it when it goes.
  virtual std::shared_ptr<AsyncChannel<SystemEqualizerStatus>> statusUpdates() const = 0;

  // Starts processing with these gains; returns when the start attempt is over, whatever its
  // outcome. Called at launch when the equalizer is on, and every time the user turns it on, also
  // while it already runs: a start while running is accepted. A stop of `token` only ends the wait
  // early.
  virtual Task<void> start(std::vector<double> gains, double preampDB, std::stop_token token) = 0;

  // Replaces the gains and preamp in use. Called after every change of the curve, running or not,
  // so it is harmless while stopped; returns at once and never waits for the audio thread or for a
  // start in progress.
  virtual void update(const std::vector<double>& gains, double preampDB) = 0;

  // Ends the processing; returns when it has ended. A stop of `token` only ends the wait early.
  virtual Task<void> stop(std::stop_token token) = 0;
};

}  // namespace zor
