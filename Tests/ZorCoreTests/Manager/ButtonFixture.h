#pragma once

// A connected mouse with four programmable controls, for the tests of the manager's button work.

#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"

namespace zor::test {

inline const QString key = QStringLiteral("usb:1");
inline ProgrammableControl control(std::uint16_t id, const char* name, bool rawXY = false) {
  ProgrammableControl c;
  c.controlID = id;
  c.name = QString::fromUtf8(name);
  c.isReprogrammable = true;
  c.isDivertable = true;
  c.isDiverted = false;
  c.group = 1;
  c.groupMask = 1;
  c.supportsRawXY = rawXY;
  return c;
}

inline ButtonAssignment copyAction() {
  return ButtonAssignment::action(ButtonAction::system(SystemAction::copy));
}
inline ButtonAssignment pasteAction() {
  return ButtonAssignment::action(ButtonAction::system(SystemAction::paste));
}
inline ButtonAssignment gestures() {
  return ButtonAssignment::gestures(
      {{GestureDirection::tap, ButtonAction::click(MouseClick::middle)},
       {GestureDirection::up, ButtonAction::system(SystemAction::missionControl)}});
}

// The summaries of applied settings and the failure messages, in order.
inline QStringList outcomes(const std::vector<ZorEvent>& events) {
  QStringList lines;
  for (const auto& e : events) {
    if (const auto* a = e.as<ZorEvent::SettingApplied>()) lines << a->summary;
    if (const auto* f = e.as<ZorEvent::Failure>()) lines << QStringLiteral("failed: ") + f->message;
  }
  return lines;
}

// A mouse with four programmable controls, connected automatically. `before` runs before the mouse
// is listed, to store settings or script the device its first connection meets.
struct ButtonFixture {
  explicit ButtonFixture(const std::function<void(ManagerHarness&, FakeScript&)>& before = {},
                         bool offersButtons = true)
      : driver(fakeDriver("fake.mouse", {0xB020})) {
    if (offersButtons) driver->script().offered = {DeviceCapability::buttonMapping};
    driver->script().controls = {control(0x52, "Middle"), control(0x53, "Back"), control(0x56, "Forward"),
                                 control(0xC3, "Gesture", true)};
    h = std::make_unique<ManagerHarness>(std::vector{driver});
    if (before) before(*h, driver->script());
    h->start();
    h->listHID({usbDevice(key, QStringLiteral("Mouse"))});
    device = h->device(key);
    h->takeEvents();
  }

  // The control as the device holds it now.
  ProgrammableControl& onDevice(std::uint16_t id) const {
    for (auto& c : driver->script().controls) {
      if (c.controlID == id) return c;
    }
    throw std::logic_error("no such control");
  }
  ButtonConfiguration stored() const { return h->manager->buttonConfiguration(*device); }
  std::shared_ptr<FakeSession> session() const { return h->lastSession(driver); }
  QStringList changes() const { return session()->buttonChanges(); }
  template <typename T>
  T finish(Task<T> task) {
    return runVirtual(h->clock, std::move(task));
  }

  std::shared_ptr<FakeDriver> driver;
  std::unique_ptr<ManagerHarness> h;
  std::shared_ptr<ManagedDevice> device;
};

}  // namespace zor::test
