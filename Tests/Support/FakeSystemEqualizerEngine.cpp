/*
 * Records starts, updates and stops in call order and lets a test decide when held ones finish. A
 * call is logged first; start and stop may then suspend in wait on a gate of their own kept in
 * held_. Sending to that gate or stopping the caller ends the wait. Statuses travel separately,
 * through one channel that all readers share.
 */
#include "Support/FakeSystemEqualizerEngine.h"

#include <algorithm>

namespace zor::test {

FakeSystemEqualizerEngine::FakeSystemEqualizerEngine()
    : statuses_(AsyncChannel<SystemEqualizerStatus>::create(Buffering::newest(16))) {}

FakeSystemEqualizerEngine::~FakeSystemEqualizerEngine() {
  statuses_->finish();
}

std::shared_ptr<AsyncChannel<SystemEqualizerStatus>> FakeSystemEqualizerEngine::statusUpdates() const {
  ++statusReads_;
  return statuses_;
}

Task<void> FakeSystemEqualizerEngine::start(std::vector<double> gains, double preampDB,
                                            std::stop_token token) {
  // Logged before any suspension, so a test can see a call that is still held. The flag is read
  // once here, so clearing it later does not free a waiting call.
  calls_.push_back({Call::Kind::start, std::move(gains), preampDB});
  if (holdStarts_) co_await wait(shared_from_this(), token);
}

void FakeSystemEqualizerEngine::update(const std::vector<double>& gains, double preampDB) {
  calls_.push_back({Call::Kind::update, gains, preampDB});
}

Task<void> FakeSystemEqualizerEngine::stop(std::stop_token token) {
  calls_.push_back({Call::Kind::stop, {}, 0});
  if (holdStops_) co_await wait(shared_from_this(), token);
}

Task<void> FakeSystemEqualizerEngine::wait(std::shared_ptr<FakeSystemEqualizerEngine> self,
                                           std::stop_token token) {
  auto gate = AsyncChannel<bool>::create(Buffering::newest(1));
  self->held_.push_back(gate);
  co_await gate->next(token);  // released, or its caller stopped
  std::erase(self->held_, gate);
}

void FakeSystemEqualizerEngine::release() {
  // A copy, because a waiter that resumes during send erases its gate from held_, which would
  // invalidate the loop.
  const auto gates = held_;
  for (const auto& gate : gates) gate->send(true);
}

void FakeSystemEqualizerEngine::publish(SystemEqualizerStatus status) {
  statuses_->send(std::move(status));
}

void FakeSystemEqualizerEngine::finishStatusUpdates() {
  statuses_->finish();
}

std::vector<FakeSystemEqualizerEngine::Call::Kind> FakeSystemEqualizerEngine::callKinds() const {
  std::vector<Call::Kind> kinds;
  for (const auto& call : calls_) kinds.push_back(call.kind);
  return kinds;
}

int FakeSystemEqualizerEngine::count(Call::Kind kind) const {
  return static_cast<int>(std::ranges::count(calls_, kind, &Call::kind));
}

}  // namespace zor::test
