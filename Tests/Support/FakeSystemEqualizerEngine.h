#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "ZorCore/Audio/SystemEqualizerEngine.h"

namespace zor::test {

// An equalizer engine that tests drive: it records every call in order and publishes the statuses a
// test hands it. Starts and stops can be held until released, to look at what happens meanwhile.
// Made with std::make_shared: a held call keeps the engine alive until it ends.
class FakeSystemEqualizerEngine final : public SystemEqualizerEngine,
                                        public std::enable_shared_from_this<FakeSystemEqualizerEngine> {
 public:
  struct Call {
    enum class Kind { start, update, stop };
    Kind kind;
    std::vector<double> gains;  // empty for stop
    double preampDB = 0;
    bool operator==(const Call&) const = default;
  };

  FakeSystemEqualizerEngine();
  // Ends the status stream, as an engine does when it goes.
  ~FakeSystemEqualizerEngine() override;

  std::shared_ptr<AsyncChannel<SystemEqualizerStatus>> statusUpdates() const override;
  Task<void> start(std::vector<double> gains, double preampDB, std::stop_token token) override;
  void update(const std::vector<double>& gains, double preampDB) override;
  Task<void> stop(std::stop_token token) override;

  void publish(SystemEqualizerStatus status);
  void finishStatusUpdates();

  // While held, start (or stop) waits until release or until its caller stops it.
  void holdStarts(bool hold) { holdStarts_ = hold; }
  void holdStops(bool hold) { holdStops_ = hold; }
  // Lets every held call go on.
  void release();
  int heldCalls() const { return static_cast<int>(held_.size()); }

  const std::vector<Call>& calls() const { return calls_; }
  // Just the kinds, for tests that only look at the order.
  std::vector<Call::Kind> callKinds() const;
  int count(Call::Kind kind) const;
  // How often statusUpdates was read.
  int statusReads() const { return statusReads_; }
  void clearCalls() { calls_.clear(); }

 private:
  static Task<void> wait(std::shared_ptr<FakeSystemEqualizerEngine> self, std::stop_token token);

  std::shared_ptr<AsyncChannel<SystemEqualizerStatus>> statuses_;
  std::vector<Call> calls_;
  std::vector<std::shared_ptr<AsyncChannel<bool>>> held_;
  bool holdStarts_ = false;
  bool holdStops_ = false;
  mutable int statusReads_ = 0;
};

}  // namespace zor::test
