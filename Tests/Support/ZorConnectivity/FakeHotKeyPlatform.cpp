/*
 * Keeps hot key registrations in a map and logs each install, register and unregister in order.
 * press() hands an ID straight to the installed handler without checking that it is registered.
 */
#include "Support/ZorConnectivity/FakeHotKeyPlatform.h"

#include <utility>

namespace zor::test {

void FakeHotKeyPlatform::installPressHandler(PressHandler handler) {
  log.push_back("install");
  handler_ = std::move(handler);
}

HotKeyPlatform::Registration FakeHotKeyPlatform::registerHotKey(std::uint16_t keyCode,
                                                                std::uint32_t modifiers, HotKeyID id) {
  log.push_back("register " + std::to_string(id.number));
  // A refused key code is logged, but takes no ref and adds no live entry.
  if (const auto refusal = refusals.find(keyCode); refusal != refusals.end()) return {refusal->second, {}};
  live[nextRef_] = {keyCode, modifiers, id};
  return {0, nextRef_++};
}

void FakeHotKeyPlatform::unregisterHotKey(std::uint64_t ref) {
  // at() throws for an unknown ref, before anything is logged or erased.
  log.push_back("unregister " + std::to_string(live.at(ref).id.number));
  live.erase(ref);
}

bool FakeHotKeyPlatform::press(HotKeyID id) {
  // Without a handler, a press counts as not handled.
  return handler_ ? handler_(id) : false;
}

std::vector<FakeHotKeyPlatform::Live> FakeHotKeyPlatform::liveInOrder() const {
  std::vector<Live> result;
  for (const auto& [ref, entry] : live) result.push_back(entry);
  return result;
}

}  // namespace zor::test
