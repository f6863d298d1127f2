#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "ZorConnectivity/Input/WheelPlatform.h"

namespace zor::test {

// A wheel tap on the test's thread: wheel() delivers an event as a mouse would and answers what the
// handler decided; posted() is what the tap posted.
class FakeWheelPlatform final : public WheelPlatform {
 public:
  struct Posted {
    std::int32_t dx;
    std::int32_t dy;
    bool operator==(const Posted&) const = default;
  };

  bool refuse = false;  // start() answers none, as without access
  bool natural = true;
  int naturalReads = 0;
  int starts = 0;
  std::vector<Posted> posted;

  std::unique_ptr<WheelTap> start(Handler handler) override;
  bool systemNatural() override {
    ++naturalReads;
    return natural;
  }

  bool running() const { return tap_ != nullptr; }
  // The decision; pass while no tap runs.
  WheelDecision wheel(const WheelEvent& event);

 private:
  class Tap;
  Tap* tap_ = nullptr;
};

}  // namespace zor::test
