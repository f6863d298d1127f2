/*
 * Checks which capabilities a set of handles reports and how the capability enum maps to texts. A
 * single fake session can stand behind each handle, and available() derives its set from the
 * handles that are filled, with connectionStatus present even when none is. Noise control differs
 * from the rest: its handle counts only through the modes the session offers, so those tests
 * script the session first.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Support/FakeDriver.h"
#include "ZorCore/Capabilities/CapabilityHandles.h"

namespace zor {
namespace {

using C = DeviceCapability;
using Modes = std::set<NoiseControlMode>;

// Builds a fake session that differs from the default script only in its noise modes; an empty set
// means the session offers none.
std::shared_ptr<test::FakeSession> sessionWithModes(Modes modes) {
  test::FakeScript script;
  script.noiseModes = std::move(modes);
  return test::makeFakeSession(std::move(script));
}

TEST(CapabilityHandles, AvailableFromEachHandle) {
  const auto s = test::makeFakeSession();
  // A setter per case lets one table fill a different member each time. The lambdas refer to s, so
  // it has to outlive the loop.
  struct Case {
    std::function<void(CapabilityHandles&)> set;
    C expected;
  };
  const Case cases[] = {
      {[&](CapabilityHandles& h) { h.battery = s; }, C::batteryMonitoring},
      {[&](CapabilityHandles& h) { h.deviceInformation = s; }, C::deviceInformation},
      {[&](CapabilityHandles& h) { h.firmware = s; }, C::firmwareInformation},
      {[&](CapabilityHandles& h) { h.dpi = s; }, C::dpiConfiguration},
      {[&](CapabilityHandles& h) { h.buttons = s; }, C::buttonMapping},
      {[&](CapabilityHandles& h) { h.equalizer = s; }, C::equalizer},
      {[&](CapabilityHandles& h) { h.speakToChat = s; }, C::speakToChat},
      {[&](CapabilityHandles& h) { h.lighting = s; }, C::lightingControl},
  };
  for (const auto& c : cases) {
    // Fresh handles for each case keep an earlier case's handle from adding its capability to the
    // set.
    CapabilityHandles h;
    c.set(h);
    EXPECT_EQ(h.available(), (std::set<C>{C::connectionStatus, c.expected}))
        << rawValue(c.expected).toStdString();
  }
  EXPECT_EQ(CapabilityHandles().available(), std::set<C>{C::connectionStatus});
  EXPECT_EQ(CapabilityHandles::none().available(), std::set<C>{C::connectionStatus});

  // Several handles add up: five filled members give five capabilities plus connectionStatus, six
  // in all.
  CapabilityHandles mouse;
  mouse.battery = s;
  mouse.deviceInformation = s;
  mouse.firmware = s;
  mouse.dpi = s;
  mouse.buttons = s;
  EXPECT_EQ(mouse.available(), (std::set<C>{C::connectionStatus, C::batteryMonitoring, C::deviceInformation,
                                            C::firmwareInformation, C::dpiConfiguration, C::buttonMapping}));
}

TEST(CapabilityHandles, NoiseControlAddsWhatItsModesOffer) {
  // The mode off maps to no capability. With {noiseCancelling, off} the result gains only
  // noiseCancellation, and with {off} or an empty set the filled handle adds nothing.
  const struct {
    Modes modes;
    std::set<C> expected;
  } cases[] = {
      {{NoiseControlMode::noiseCancelling, NoiseControlMode::ambientSound, NoiseControlMode::off},
       {C::connectionStatus, C::noiseCancellation, C::ambientSound}},
      {{NoiseControlMode::noiseCancelling, NoiseControlMode::off},
       {C::connectionStatus, C::noiseCancellation}},
      {{NoiseControlMode::ambientSound}, {C::connectionStatus, C::ambientSound}},
      {{NoiseControlMode::off}, {C::connectionStatus}},
      {{}, {C::connectionStatus}},
  };
  for (const auto& c : cases) {
    CapabilityHandles h;
    h.noiseControl = sessionWithModes(c.modes);
    EXPECT_EQ(h.available(), c.expected);
  }
}

TEST(DeviceCapability, RawTextsNamesAndSymbols) {
  const auto all = allCases<C>();
  // The assertion stops the test on a wrong count, so front() and back() are never called on an
  // empty list. A new enum case has to raise this number.
  ASSERT_EQ(all.size(), 16u);
  EXPECT_EQ(all.front(), C::batteryMonitoring);
  EXPECT_EQ(all.back(), C::macroConfiguration);
  for (C c : all) {
    // The raw text must lead back to the same case, which also means that no two cases can share a
    // text.
    EXPECT_EQ(fromRaw<C>(rawValue(c)), c);
    EXPECT_FALSE(displayName(c).isEmpty()) << rawValue(c).toStdString();
    EXPECT_FALSE(symbolName(c).isEmpty()) << rawValue(c).toStdString();
  }
  EXPECT_EQ(fromRaw<C>(u"dpiConfiguration"), C::dpiConfiguration);
  // Raw texts match by exact case, so a different spelling gives no value instead of the nearest
  // case.
  EXPECT_EQ(fromRaw<C>(u"DPIConfiguration"), std::nullopt);
  EXPECT_EQ(displayName(C::dpiConfiguration), "Pointer sensitivity (DPI)");
  EXPECT_EQ(symbolName(C::speakToChat), "bubble.left.and.text.bubble.right");
}

}  // namespace
}  // namespace zor
