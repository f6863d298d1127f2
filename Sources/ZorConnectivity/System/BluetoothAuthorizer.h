#pragma once

// The process's one waiting room for the user's Bluetooth decision. A request returns at once when
// the decision is known; otherwise it waits, and the first waiting request starts watching the
// platform (which is what asks the user, where the system asks). Every state change is read again,
// and once it shows a decision all waiting requests are released together, in arrival order.
//
//   co_await BluetoothAuthorizerShared::state(platform)->request(token);
//
// A main-thread object; the watch is kept for the life of the object.

#include <cstdint>
#include <map>
#include <memory>
#include <stop_token>

#include "ZorConnectivity/Bluetooth/BluetoothPlatform.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Task.h"

namespace zor {

class BluetoothAuthorizerState final : public std::enable_shared_from_this<BluetoothAuthorizerState> {
 public:
  explicit BluetoothAuthorizerState(std::shared_ptr<BluetoothPlatform> platform)
      : platform_(std::move(platform)) {}

  // Returns once the decision is known. A stop of token ends the wait with CancellationError.
  Task<void> request(std::stop_token token);
  // The platform's state changed: releases the waiters when it now shows a decision.
  void centralManagerDidUpdateState();

  std::size_t waiterCount() const { return waiters_.size(); }
  bool isWatching() const { return manager_ != nullptr; }

 private:
  using Self = std::shared_ptr<BluetoothAuthorizerState>;
  static Task<void> requestDecision(Self self, std::stop_token token);
  static Task<void> readState(Self self, std::stop_token token);

  std::shared_ptr<BluetoothPlatform> platform_;
  std::unique_ptr<BluetoothAuthorizationWatch> manager_;
  std::map<std::uint64_t, Continuation<void>> waiters_;  // in arrival order
  std::uint64_t nextWaiter_ = 1;
};

struct BluetoothAuthorizerShared {
  // The process's one authorizer, made on first use (on the main thread) over that platform and never
  // released; every later call returns it, whatever platform it names.
  static std::shared_ptr<BluetoothAuthorizerState> state(const std::shared_ptr<BluetoothPlatform>& platform);
};

}  // namespace zor
