/*
 * Lets a test drive a wheel handler by hand, with no real input device. The platform keeps a bare
 * pointer to the tap it hands out, and the tap clears it on destruction, so the platform must
 * outlive the tap.
 */
#include "Support/ZorConnectivity/FakeWheelPlatform.h"

#include <utility>

namespace zor::test {

class FakeWheelPlatform::Tap final : public WheelTap {
 public:
  Tap(FakeWheelPlatform& platform, Handler handler) : platform_(platform), handler_(std::move(handler)) {}
  ~Tap() override { platform_.tap_ = nullptr; }
  QObject* context() const override { return const_cast<QObject*>(&context_); }
  void post(std::int32_t dx, std::int32_t dy) override { platform_.posted.push_back({dx, dy}); }
  WheelDecision deliver(const WheelEvent& event) { return handler_(event, *this); }

 private:
  FakeWheelPlatform& platform_;
  Handler handler_;
  QObject context_;
};

std::unique_ptr<WheelTap> FakeWheelPlatform::start(Handler handler) {
  // Counted before the refusal check, so refused attempts count as well.
  ++starts;
  if (refuse) return nullptr;
  auto tap = std::make_unique<Tap>(*this, std::move(handler));
  tap_ = tap.get();
  return tap;
}

WheelDecision FakeWheelPlatform::wheel(const WheelEvent& event) {
  return tap_ ? tap_->deliver(event) : WheelDecision::pass;
}

}  // namespace zor::test
