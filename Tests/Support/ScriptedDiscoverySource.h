#pragma once

// A discovery source the test speaks for.
//
//   auto source = std::make_shared<test::ScriptedDiscoverySource>(DiscoverySourceKind::hid);
//   ... manager started with it ...
//   source->deliver({mouse, keyboard});   // the source's whole current list
//   source->deliver({});                  // everything it reported has gone
//
// Each start() opens a new stream; stop() finishes it. Lists delivered while no stream is open are
// dropped, as a real source reports nothing while stopped.

#include <memory>
#include <optional>

#include "ZorCore/Discovery/DiscoverySource.h"

namespace zor::test {

class ScriptedDiscoverySource final : public DiscoverySource {
 public:
  explicit ScriptedDiscoverySource(DiscoverySourceKind kind) : kind_(kind) {}

  DiscoverySourceKind kind() const override { return kind_; }
  std::shared_ptr<AsyncChannel<DeviceList>> start() override;
  // Delivers the last list again.
  Task<void> rescan(std::stop_token token) override;
  Task<void> stop(std::stop_token token) override;

  void deliver(DeviceList list);
  // The source ends its stream by itself, as one whose backend went away.
  void finish();

  bool isStarted() const { return stream_ != nullptr; }
  int startCount() const { return starts_; }
  int rescanCount() const { return rescans_; }
  int stopCount() const { return stops_; }

 private:
  DiscoverySourceKind kind_;
  std::shared_ptr<AsyncChannel<DeviceList>> stream_;
  std::optional<DeviceList> last_;
  int starts_ = 0;
  int rescans_ = 0;
  int stops_ = 0;
};

}  // namespace zor::test
