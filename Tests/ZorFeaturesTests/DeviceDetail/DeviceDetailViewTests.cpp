/*
 * Drives the page the way the app does: a fake driver and device listings change the device,
 * refresh() brings the page up to date, and the tests then read its sections, picker, content
 * widget and window title. The harness supplies the manager, the settings, the audio outputs and
 * the app model that the page works on. Clicks on the page are checked by what they change there.
 */
#include <gtest/gtest.h>

#include <QGraphicsEffect>
#include <QLabel>

#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/DeviceDetail/DeviceDetailView.h"
#include "ZorFeatures/DeviceDetail/DeviceHero.h"

// The device page over a real manager: the tabs follow the device's session, the selection falls
// back when its tab goes, the jack note.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using S = DeviceSection;

struct MousePage : ::testing::Test {
  // Declared before the harness because members are built in declaration order and the harness
  // takes the driver. The two offered capabilities bring the Sensitivity and Buttons tabs, which
  // go when the session ends.
  std::shared_ptr<test::FakeDriver> driver = [] {
    auto d = test::fakeDriver(u"fake.mouse"_s, {0xB020});
    d->script().offered = {DeviceCapability::dpiConfiguration, DeviceCapability::buttonMapping};
    return d;
  }();
  test::ModelHarness h{{driver}};

  void SetUp() override {
    h.devices.start();
    h.devices.listHID({test::usbDevice(u"usb:1"_s, u"MX Master"_s)});
    // A failed assertion in SetUp keeps the test body from running, so the tests can rely on a
    // ready device.
    ASSERT_TRUE(h.devices.device(u"usb:1"_s)->status().isReady());
  }
  std::shared_ptr<ManagedDevice> mouse() const { return h.devices.device(u"usb:1"_s); }
  // Lists the same ID as not connected instead of leaving it out, so the manager still knows the
  // device and mouse() still finds it.
  void unplug() { h.devices.listHID({test::usbDevice(u"usb:1"_s, u"MX Master"_s, 0xB020, false)}); }
};

TEST_F(MousePage, TabsFollowTheSessionAndTheSelectionFallsBackWhenItsTabGoes) {
  DeviceDetailView page(h.model, mouse());
  EXPECT_EQ(page.section(), S::overview);
  EXPECT_EQ(page.offeredSections(),
            (std::vector{S::overview, S::sensitivity, S::buttons, S::scrolling, S::settings}));
  ASSERT_EQ(page.picker()->titles(),
            (QStringList{u"Overview"_s, u"Sensitivity"_s, u"Buttons"_s, u"Scrolling"_s, u"Settings"_s}));

  // Goes through the picker's button rather than setSection(), so the link from the picker to the
  // page is covered as well.
  page.picker()->segments()[1]->click();
  EXPECT_EQ(page.section(), S::sensitivity);
  QWidget* sensitivityContent = page.content();

  // Unplugging removes the selected Sensitivity tab. The page has to fall back to the overview,
  // swap its content and move the picker along with it.
  unplug();
  page.refresh();
  EXPECT_EQ(page.offeredSections(), (std::vector{S::overview, S::scrolling, S::settings}));
  EXPECT_EQ(page.section(), S::overview);
  EXPECT_NE(page.content(), sensitivityContent);
  EXPECT_EQ(page.picker()->selectedIndex(), 0);
}

// Scrolling stays on offer but moves from index 3 to index 1, because Sensitivity and Buttons
// before it are gone. The selection therefore has to follow the section and not its position, and
// the content widget must be the same object as before.
TEST_F(MousePage, ASectionThatStaysKeepsItsSelectionAndContent) {
  DeviceDetailView page(h.model, mouse());
  page.setSection(S::scrolling);
  QWidget* content = page.content();
  unplug();
  page.refresh();
  EXPECT_EQ(page.section(), S::scrolling);
  EXPECT_EQ(page.content(), content);
  EXPECT_EQ(page.picker()->selectedIndex(), 1);
}

// A request for a section that is not on offer is ignored, and the page stays where it was.
TEST_F(MousePage, ASectionTheDeviceDoesNotOfferCannotBeSelected) {
  DeviceDetailView page(h.model, mouse());
  page.setSection(S::equalizer);
  EXPECT_EQ(page.section(), S::overview);
}

TEST_F(MousePage, TheTitleIsTheDisplayName) {
  DeviceDetailView page(h.model, mouse());
  EXPECT_EQ(page.windowTitle(), u"MX Master"_s);
  h.devices.manager->rename(mouse(), u"  Desk mouse "_s);
  // The rename happens in the manager, so the page is told to read the name again. The spaces
  // around it are already trimmed away.
  page.refresh();
  EXPECT_EQ(page.windowTitle(), u"Desk mouse"_s);
}

// The block destroys the first page before the second is built. The chosen section must not
// outlive the page that held it.
TEST_F(MousePage, TheSameDeviceOpenedAgainStartsOnTheOverview) {
  {
    DeviceDetailView page(h.model, mouse());
    page.setSection(S::buttons);
  }
  DeviceDetailView again(h.model, mouse());
  EXPECT_EQ(again.section(), S::overview);
}

// The note needs three things at once: these headphones are the ones set for the jack, the jack is
// among the outputs, and the headphones are not connected themselves. The steps below take away
// one condition at a time and look at the note again.
TEST(DeviceDetailJackNote, ShownForTheJackHeadphonesOnlyWhileTheyAreNotConnected) {
  test::ModelHarness h;
  h.devices.start();
  auto headphones = test::usbDevice(u"bt:1"_s, u"WH-1000XM5"_s, 0x1234, false);
  headphones.deviceClass = DeviceClass::headphones;
  h.devices.listHID({headphones});
  auto device = h.devices.device(u"bt:1"_s);
  ASSERT_TRUE(device);

  AudioOutputDevice jack;
  jack.id = u"jack"_s;
  jack.name = u"Headphones"_s;
  jack.isHeadphoneJack = true;
  h.audio.setOutputs({jack});
  h.devices.settings.setAnalogHeadphonesID(device->id().rawValue());

  DeviceDetailView page(h.model, device);
  EXPECT_FALSE(page.jackNote()->isHidden());
  // On the jack the picture is drawn active, although the pill says the headphones are not connected.
  auto* hero = static_cast<DeviceHero*>(page.hero());
  EXPECT_TRUE(hero->artwork()->isConnected());
  EXPECT_EQ(hero->pills().front().text, u"Not connected"_s);

  headphones.isConnected = true;
  h.devices.listHID({headphones});
  page.refresh();
  EXPECT_TRUE(page.jackNote()->isHidden());

  headphones.isConnected = false;
  h.devices.listHID({headphones});
  page.refresh();
  EXPECT_FALSE(page.jackNote()->isHidden());
  // With the jack gone the headphones are neither plugged in nor connected, so the note disappears
  // and the picture goes inactive as well.
  h.audio.setOutputs({});
  page.refresh();
  EXPECT_TRUE(page.jackNote()->isHidden());
  EXPECT_FALSE(hero->artwork()->isConnected());

  h.audio.setOutputs({jack});
  page.refresh();
  // Fills the path first, so that the empty path after the click shows that the button cleared it.
  h.model.setDevicePath({device->id()});
  page.openSoundButton()->click();
  EXPECT_EQ(h.model.tab(), AppTab::sound);
  EXPECT_TRUE(h.model.devicePath().empty());
}

}  // namespace
}  // namespace zor

namespace zor {
namespace {

// The old content lives on as a picture: one label with a pixmap, a direct child of the slot,
// fades out while an effect on the slot fades the new content in.
TEST_F(MousePage, ChoosingATabFadesTheOldContentOutAndTheNewOneIn) {
  DeviceDetailView page(h.model, mouse());
  page.resize(1000, 800);
  page.show();
  const bool wasInstant = Motion::instant();
  // Has to be set before the section changes, since instant motion would skip the fade. The
  // earlier value is put back at the end.
  Motion::setInstant(false);
  page.setSection(DeviceSection::settings);
  QWidget* slot = page.content()->parentWidget();
  const auto ghosts = slot->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(ghosts.size(), 1);
  EXPECT_FALSE(ghosts.front()->pixmap().isNull());
  ASSERT_TRUE(slot->graphicsEffect());
  EXPECT_TRUE(slot->graphicsEffect()->isEnabled());
  Motion::setInstant(wasInstant);
}

}  // namespace
}  // namespace zor
