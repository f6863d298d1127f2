// The menu-bar window: which devices it lists, what each row shows, the quick noise control and the
// equalizer row, over a real root model; and its renders.

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

#include "Support/Async.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/MenuBar/MenuBarTray.h"
#include "ZorFeatures/MenuBar/MenuBarView.h"
#include "ZorFeatures/Shell/AppModel.h"
#include "ZorFeaturesTests/Overview/OverviewFixtures.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Mode = NoiseControlMode;
using Level = BatteryReading::CoarseLevel;
using Charging = BatteryReading::ChargingState;
using test::homeDevice;

// The second argument is the device now playing through the jack, or null. It is matched by
// identity, so a device that is not connected still gets listed when it is that one, and the order
// of the given list is kept.
TEST(MenuBarPresentation, ListsConnectedDevicesAndTheHeadphonesOnTheJack) {
  const auto mouse = homeDevice({.name = "Mouse"});
  const auto away = homeDevice({.name = "Away", .connected = false});
  const auto jack = homeDevice({.name = "Jack", .deviceClass = DeviceClass::headphones, .connected = false});
  const DeviceList home{mouse, away, jack};
  EXPECT_EQ(menuBarDevices(home, nullptr), (DeviceList{mouse}));
  EXPECT_EQ(menuBarDevices(home, jack.get()), (DeviceList{mouse, jack}));
  EXPECT_TRUE(menuBarDevices({}, nullptr).empty());
}

// The subtitle is chosen by priority: the jack comes first, a missing permission replaces the
// transport, and otherwise the transport is named. Earbud parts take the place of the battery
// column, so a row with parts has no fill.
TEST(MenuBarPresentation, RowSubtitlesAndBatteryColumns) {
  // One object is used both as the device of the first case and as the jack in all of them; the
  // other cases therefore also show that a different device does not get the jack's subtitle.
  const auto jack = homeDevice({.name = "Jack", .deviceClass = DeviceClass::headphones, .connected = false});
  struct Case {
    const char* what;
    std::shared_ptr<ManagedDevice> device;
    const char* subtitle;
    bool warning;
    bool parts;
    std::optional<qreal> fill;  // none: no battery column
    const char* text;
    bool charging;
  };
  // A full battery is 52 points wide, so 80% fills 41.6 and 40% fills 20.8. A coarse low level has
  // no number and is drawn at 7.8, which is 15% of the width. For 2% the share would be 1.04
  // points, so the minimum of 3 applies.
  const Case cases[] = {
      {"on the jack", jack, "Headphone jack · audio only", false, false, std::nullopt, "", false},
      {"waiting for a permission",
       homeDevice({.name = "Mouse",
                   .status = DriverStatus::waitingForPermission(ConnectionRequirement::inputMonitoring),
                   .percent = 80}),
       "Needs permission", true, false, 80 * 52.0 / 100, "80%", false},
      {"transport", homeDevice({.name = "Keys", .transport = TransportKind::bluetoothLE}), "Bluetooth LE",
       false, false, std::nullopt, "", false},
      {"earbud parts", homeDevice({.name = "Buds", .parts = BatteryParts(60, 55, 15)}), "USB", false, true,
       std::nullopt, "", false},
      {"coarse low", homeDevice({.name = "Pad", .level = Level::low}), "USB", false, false, 7.8, "Low",
       false},
      {"2 % is drawn 3 points", homeDevice({.name = "Mouse", .percent = 2}), "USB", false, false, 3.0, "2%",
       false},
      {"charging", homeDevice({.name = "Mouse", .percent = 40, .charging = Charging::charging}), "USB", false,
       false, 40 * 52.0 / 100, "40%", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument is the low-battery threshold. It does not touch subtitleIsWarning: the
    // mouse at 2% has no warning there, only the one waiting for a permission does.
    const auto row = MenuRowPresentation::make(*c.device, jack.get(), 20);
    EXPECT_EQ(row.subtitle, QString::fromUtf8(c.subtitle));
    EXPECT_EQ(row.subtitleIsWarning, c.warning);
    EXPECT_EQ(row.parts.has_value(), c.parts);
    // Fatal, because the battery is dereferenced below when a fill is expected.
    ASSERT_EQ(row.battery.has_value(), c.fill.has_value());
    if (c.fill) {
      EXPECT_NEAR(row.battery->fillWidth(), *c.fill, 1e-9);
      EXPECT_EQ(row.battery->text, QString::fromUtf8(c.text));
      EXPECT_EQ(row.battery->charging, c.charging);
      EXPECT_EQ(row.battery->accessibleName, u"Battery "_s + QString::fromUtf8(c.text));
    }
  }
}

TEST(MenuBarPresentation, QuickModesAndEqualizerSubtitle) {
  // The order is fixed as cancelling, ambient sound, off, whatever the order of the input, and
  // modes the device does not have are left out.
  EXPECT_EQ(quickNoiseModes({Mode::off, Mode::ambientSound}), (std::vector{Mode::ambientSound, Mode::off}));
  EXPECT_EQ(quickNoiseModes({Mode::off, Mode::noiseCancelling, Mode::ambientSound}),
            (std::vector{Mode::noiseCancelling, Mode::ambientSound, Mode::off}));
  EXPECT_EQ(shortModeName(Mode::noiseCancelling), u"Cancelling"_s);

  // Declared before the store that is given it, so it is destroyed after the store.
  InMemoryDefaults defaults;
  SystemEqualizerStore equalizer(nullptr, defaults);
  EXPECT_EQ(equalizerSubtitle(equalizer), u"Off"_s);
  equalizer.update([](SystemEqualizerSettings& s) { s.isEnabled = true; });
  // Changing a band by hand leaves the preset, which the subtitle calls Custom. Selecting a preset
  // afterwards brings its name back.
  equalizer.setBand(0, 4);
  EXPECT_EQ(equalizerSubtitle(equalizer), u"Custom"_s);
  equalizer.select(equalizer.presets().at(1));
  EXPECT_EQ(equalizerSubtitle(equalizer), equalizer.presets().at(1).name);
}

// A root model with a mouse and headphones with noise control, both connected and ready.
struct MenuFixture {
  // The members are built before this body runs, so the scripts can be filled in here. That
  // happens before the device manager starts and before anything is listed, so the first
  // connection already meets the prepared answers.
  MenuFixture() {
    headphones->script().offered = {DeviceCapability::noiseCancellation, DeviceCapability::ambientSound,
                                    DeviceCapability::batteryMonitoring};
    headphones->script().noiseModes = {Mode::ambientSound, Mode::off};
    headphones->script().noiseControl.mode = Mode::off;
    headphones->script().battery = BatteryReading(
        72, std::nullopt, Charging::discharging, BatteryReading::Source::vendorProtocol(u"fake"_s),
        BatteryReading::Precision::percentage, QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    mouse->script().offered = {DeviceCapability::batteryMonitoring};
    // The mouse takes a copy of the headphones' reading, and the next line changes only the copy's
    // percentage.
    mouse->script().battery = headphones->script().battery;
    mouse->script().battery->percent = 15;
    h.devices.start();
    // The equalizer starts asynchronously, so the fixture waits for it before a test uses the
    // store.
    test::await(h.equalizer.start());
  }
  // Stops the devices while the harness and both drivers still exist; members are destroyed only
  // after this body.
  ~MenuFixture() { h.devices.stop(); }

  // The product IDs match those the two fake drivers were created with, which is how each device
  // finds its driver. Calling it again with another argument replaces the list, as when the mouse
  // connects later.
  void list(bool mouseConnected = true) {
    h.devices.listHID({test::usbDevice(u"usb:1"_s, u"MX Vertical"_s, 0xB020, mouseConnected),
                       test::usbDevice(u"usb:2"_s, u"WH-1000XM5"_s, 0x0A01)});
  }
  // The view is shown before settling, so work that it starts when it appears is finished as well
  // when a test receives it.
  std::unique_ptr<MenuBarView> view() {
    auto v = std::make_unique<MenuBarView>(h.model);
    v->show();
    h.devices.settle();
    return v;
  }
  std::shared_ptr<test::FakeSession> session() const { return h.devices.lastSession(headphones); }

  std::shared_ptr<test::FakeDriver> mouse = test::fakeDriver(u"fake.mouse"_s, {0xB020});
  std::shared_ptr<test::FakeDriver> headphones = test::fakeDriver(u"fake.headphones"_s, {0x0A01});
  // Declared last because it is initialised from the two drivers above; members are built in the
  // order of their declaration.
  test::ModelHarness h{{mouse, headphones}};
};

TEST(MenuBarViewWidget, RowsQuickControlAndNavigation) {
  MenuFixture f;
  f.list(false);
  auto view = f.view();
  ASSERT_EQ(view->rows().size(), 1u) << "a mouse that is not connected is not listed";
  EXPECT_FALSE(view->emptyView()->isVisible());
  f.list(true);
  // Refreshing by hand makes the new row available at once, without waiting for the view to notice
  // the change.
  view->refresh();
  ASSERT_EQ(view->rows().size(), 2u);
  EXPECT_EQ(view->rows()[0]->nameView()->text(), u"MX Vertical"_s);
  // The mouse's driver offers no noise control, so its row has no quick control.
  EXPECT_EQ(view->quickControl(DeviceID(u"usb:1"_s)), nullptr);

  QuickNoiseControl* quick = view->quickControl(DeviceID(u"usb:2"_s));
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(quick->modes(), (std::vector{Mode::ambientSound, Mode::off}));
  // The mode is read from the device asynchronously. Until it has arrived the control has no
  // state, and the checks below would fail.
  ASSERT_TRUE(test::runUntil([&] { return quick->state().has_value(); }));
  EXPECT_TRUE(quick->button(Mode::off)->isChecked());
  EXPECT_TRUE(quick->isEnabled());

  // Clicking a row opens that device's page in the main window.
  f.h.model.setTab(AppTab::sound);
  // The model was just put on the sound tab, so the switch to devices can only come from the
  // click. The spy is set up before the click for the same reason.
  QSignalSpy activated(view.get(), &MenuBarView::mainWindowActivated);
  QTest::mouseClick(view->rows()[1], Qt::LeftButton);
  EXPECT_EQ(f.h.model.tab(), AppTab::devices);
  EXPECT_EQ(f.h.model.devicePath(), std::vector{DeviceID(u"usb:2"_s)});
  EXPECT_EQ(f.h.services.calls.count(u"activateMainWindow"_s), 1);
  EXPECT_EQ(activated.size(), 1);
}

// A roll animates a changed value within an existing widget. It can only happen if refresh()
// updates the row and does not build a new one, hence the pointer comparisons alongside the texts.
TEST(MenuBarViewWidget, ARowsNewBatteryValueAndEarbudLevelsRollIn) {
  MenuFixture f;
  f.list();
  auto view = f.view();
  MenuDeviceRow* row = view->rows().at(0);
  ASSERT_EQ(row->nameView()->text(), u"MX Vertical"_s);
  MenuBatteryColumn* column = row->batteryView();
  ASSERT_EQ(column->battery()->text, u"15%"_s);

  // Motion is switched on only around the steps that need it and off again afterwards, as the
  // setting is shared by the process.
  Motion::setInstant(false);
  // A copy of the present reading, so only the percentage differs and nothing else can cause the
  // roll.
  BatteryReading reading = *row->device()->battery();
  reading.percent = 16;
  row->device()->setBattery(reading);
  view->refresh();
  EXPECT_EQ(view->rows().at(0), row) << "the row is kept";
  // The new text is in place immediately; the old one lives on only as the value being rolled
  // from.
  EXPECT_EQ(column->battery()->text, u"16%"_s);
  EXPECT_TRUE(column->isRolling());
  EXPECT_EQ(column->rolledFrom(), u"15%"_s);
  QTRY_VERIFY_WITH_TIMEOUT(!column->isRolling(), 3000);
  Motion::setInstant(true);

  reading.percent = 40;
  row->device()->setBattery(reading);
  view->refresh();
  EXPECT_FALSE(column->isRolling()) << "without motion the value jumps";
  EXPECT_EQ(column->battery()->text, u"40%"_s);

  // Earbud levels: the compact row under the name is kept and its level rolls.
  auto buds = homeDevice({.name = "Buds", .parts = BatteryParts(60, 55, 90)});
  // Built directly, without a view, because the fixture has no earbuds. The attribute on the next
  // line lets Qt treat the row as shown without putting a window on the screen.
  MenuDeviceRow budsRow(f.h.model, buds);
  budsRow.setAttribute(Qt::WA_DontShowOnScreen);
  budsRow.show();
  BatteryPartsRow* parts = budsRow.partsView();
  ASSERT_NE(parts, nullptr);
  Motion::setInstant(false);
  DiscoveredDevice record = buds->snapshot();
  // Only the second of the three levels changes, from 55 to 54, so the view at index 1 is the one
  // expected to roll.
  record.osBatteryParts = BatteryParts(60, 54, 90);
  buds->setSnapshot(record);
  budsRow.refresh();
  EXPECT_EQ(budsRow.partsView(), parts);
  EXPECT_EQ(parts->levelViews().at(1)->rolledFrom(), u"55%"_s);
  EXPECT_TRUE(parts->levelViews().at(1)->isRolling());
  QTRY_VERIFY_WITH_TIMEOUT(!parts->levelViews().at(1)->isRolling(), 3000);
  Motion::setInstant(true);
}

TEST(MenuBarViewWidget, AModePressShowsAtOnceAndTheDevicesAnswerStays) {
  MenuFixture f;
  f.list();
  auto view = f.view();
  QuickNoiseControl* quick = view->quickControl(DeviceID(u"usb:2"_s));
  ASSERT_TRUE(test::runUntil([&] { return quick->state().has_value(); }));
  // Holds the write inside the fake session until it is released, which gives the test a moment
  // between the press and the answer.
  f.headphones->script().held = {u"setNoiseControl"_s};
  quick->select(Mode::ambientSound);
  EXPECT_TRUE(quick->button(Mode::ambientSound)->isChecked()) << "shown before the device answers";
  // Lets everything run up to the held write, so that release() finds it waiting.
  f.h.devices.settle();
  f.session()->release(u"setNoiseControl"_s);
  f.h.devices.settle();
  EXPECT_EQ(quick->state()->mode, Mode::ambientSound);
  EXPECT_EQ(f.headphones->script().noiseControl.mode, Mode::ambientSound);
  quick->select(Mode::ambientSound);  // already current: nothing is written
  f.h.devices.settle();
  // No write waiting after settling shows that pressing the current mode sent nothing.
  EXPECT_EQ(f.session()->waiting(u"setNoiseControl"_s), 0);
}

// A failed write used to leave the requested mode marked although the device kept its own.
TEST(MenuBarViewWidget, AFailedWriteShowsThePreviousModeAgain) {
  MenuFixture f;
  f.list();
  auto view = f.view();
  QuickNoiseControl* quick = view->quickControl(DeviceID(u"usb:2"_s));
  ASSERT_TRUE(test::runUntil([&] { return quick->state().has_value(); }));
  // Failures are keyed by the name of the operation. This one is set after the first read, so the
  // control has a previous mode to return to.
  f.headphones->script().failures[u"setNoiseControl"_s] =
      std::make_exception_ptr(DriverError::unsupported(u"Refused."_s));
  quick->select(Mode::ambientSound);
  f.h.devices.settle();
  // Both buttons are checked, since the requested mode had been marked at once and must be
  // unmarked again. The error's text ends up on the device as its last error.
  EXPECT_TRUE(quick->button(Mode::off)->isChecked());
  EXPECT_FALSE(quick->button(Mode::ambientSound)->isChecked());
  EXPECT_EQ(f.h.devices.device(u"usb:2"_s)->lastError(), u"Refused."_s);
}

TEST(MenuBarViewWidget, AFailedReadLeavesTheControlDisabled) {
  MenuFixture f;
  // Set before the device is listed, because connecting and showing the view already lead to the
  // read.
  f.headphones->script().failures[u"readNoiseControl"_s] =
      std::make_exception_ptr(DriverError::unsupported(u"No."_s));
  f.list();
  auto view = f.view();
  QuickNoiseControl* quick = view->quickControl(DeviceID(u"usb:2"_s));
  // Settling replaces the usual wait for a state, which would not arrive here.
  f.h.devices.settle();
  EXPECT_FALSE(quick->state().has_value());
  EXPECT_FALSE(quick->isEnabled());
  quick->select(Mode::ambientSound);  // before a state: nothing
  f.h.devices.settle();
  EXPECT_EQ(f.headphones->script().noiseControl.mode, Mode::off);
}

// No device is listed, so the empty view shows, and the equalizer row is there all the same
// because it does not depend on devices.
TEST(MenuBarViewWidget, EqualizerSwitchAndFooter) {
  MenuFixture f;
  auto view = f.view();
  EXPECT_TRUE(view->emptyView()->isVisible());
  EXPECT_TRUE(view->equalizerRow()->isVisible());
  f.h.equalizer.setBand(0, 2);
  view->equalizerRow()->switchView()->click();
  // The switch takes effect asynchronously, so the test waits for the store and only then reads
  // the subtitle. The band set earlier is why it says Custom.
  ASSERT_TRUE(test::runUntil([&] { return f.h.equalizer.settings().isEnabled; }));
  EXPECT_EQ(view->equalizerRow()->subtitleView()->text(), u"Custom"_s);
  // Changes the store behind the row's back, to show that the switch follows it in both
  // directions.
  f.h.equalizer.update([](SystemEqualizerSettings& s) { s.isEnabled = false; });
  EXPECT_FALSE(view->equalizerRow()->switchView()->isChecked()) << "follows the store";

  QSignalSpy quit(view.get(), &MenuBarView::quitRequested);
  view->quitButton()->click();
  EXPECT_EQ(quit.size(), 1);
  view->openButton()->click();
  EXPECT_EQ(f.h.services.calls.count(u"activateMainWindow"_s), 1);

  // A store without an engine cannot process sound, so the menu leaves out the equalizer row.
  // Store, model and view are declared in the order they depend on one another and are destroyed
  // in reverse.
  SystemEqualizerStore noEngine(nullptr, f.h.devices.defaults);
  AppModel model(*f.h.devices.manager, f.h.profiles, f.h.activity, f.h.devices.settings, f.h.audio, noEngine,
                 f.h.services, false);
  MenuBarView without(model);
  // isHidden() is used because this view is never shown: isVisible() would be false for any child
  // and prove nothing.
  EXPECT_TRUE(without.equalizerRow()->isHidden());
}

TEST(MenuBarViewSnapshot, Popup) {
  MenuFixture f;
  // Rendered before anything is listed; the order of the two renders matters because they share
  // the fixture.
  test::forEveryLook(u"MenuBar/empty"_s, [&] { return std::make_unique<MenuBarView>(f.h.model); });
  f.list();
  f.h.equalizer.select(f.h.equalizer.presets().at(1));
  f.h.equalizer.update([](SystemEqualizerSettings& s) { s.isEnabled = true; });
  test::forEveryLook(
      u"MenuBar/devices"_s,
      [&] {
        auto v = std::make_unique<MenuBarView>(f.h.model);
        v->show();
        QuickNoiseControl* quick = v->quickControl(DeviceID(u"usb:2"_s));
        // Waits for the mode to be read, so that the picture shows the control with its state and
        // not still disabled. The pointer is tested first, as a row without noise control has no
        // quick control.
        test::runUntil([&] { return quick && quick->state().has_value(); });
        return v;
      },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        EXPECT_EQ(widget.width(), 340);
        // A point 10 from the right edge of the 340-wide window, where only the background is
        // expected.
        EXPECT_TRUE(test::near(test::pixel(image, {330, 30}), look.color(Zor::canvas)));
      });
}

// The user's pointer on the private X server: moves and clicks through XTEST, as a real mouse would.
class XPointer {
 public:
  // Null arguments make XCB take the display from the DISPLAY variable and use its default screen
  // number.
  XPointer() : connection_(xcb_connect(nullptr, nullptr)) {
    // xcb_connect() does not return null on failure but a connection in an error state, so it has
    // to be asked. On failure root_ keeps its 0, which isConnected() reads as not connected.
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  // Also runs after a failed connection, whose object must be released in the same way.
  ~XPointer() { xcb_disconnect(connection_); }
  // The object owns its connection; a copy would disconnect it a second time.
  XPointer(const XPointer&) = delete;
  XPointer& operator=(const XPointer&) = delete;

  bool isConnected() const { return root_ != 0; }
  void click(const QWidget& widget) {
    // Qt works in logical coordinates and the X server in physical pixels, hence the device pixel
    // ratio. At a ratio of 2, a centre at 100, 50 becomes 200, 100.
    const QPoint centre = widget.mapToGlobal(widget.rect().center()) * widget.devicePixelRatio();
    // A detail of 0 makes the motion absolute, so the coordinates count from the corner of the
    // root window. The pointer has to move first, as the button events below act wherever it is.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(centre.x()),
                        std::int16_t(centre.y()), 0);
    // Button 1 is the left button. The press needs its release to make a click.
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Asking for the focus is a round trip: it flushes the requests above and waits for the
    // server's reply, which comes only after they were handled. The reply itself is not needed but
    // belongs to the caller, who must free it.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
};

// The popup on a real X server: the user's clicks on a mode button and on a row reach them.
TEST(XvfbMenuBarPopup, ClicksOnTheModeButtonsAndRowsReachThem) {
  // Fatal, because on another platform plugin the windows would not be on the X server and the
  // clicks could not reach them.
  ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s) << "not on the private X server";
  XPointer pointer;
  ASSERT_TRUE(pointer.isConnected());
  MenuFixture f;
  f.list();
  MenuBarTray tray(f.h.model);
  // Near the bottom right corner: the popup opens above the point and stays on the screen.
  tray.showPopup(QRect(QPoint(1000, 740), QSize(1, 1)));
  ASSERT_NE(tray.popup(), nullptr);
  // A click sent before the window is on the screen would land on whatever lies beneath.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tray.popup()));
  const QRect frame = tray.popup()->geometry();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(frame)) << "the popup is cut by the screen's edge";
  // The anchor is at y 740, so the popup has to end there or higher.
  EXPECT_LE(frame.bottom(), 740);

  MenuBarView* view = tray.popupView();
  QuickNoiseControl* quick = view->quickControl(DeviceID(u"usb:2"_s));
  ASSERT_TRUE(test::runUntil([&] { return quick->state().has_value(); }));
  pointer.click(*quick->button(Mode::ambientSound));
  // The wait looks at the fake driver's own mode, so it ends only when the click has gone the
  // whole way from the X server to the device.
  ASSERT_TRUE(test::runUntil([&] { return f.headphones->script().noiseControl.mode == Mode::ambientSound; }));
  EXPECT_TRUE(quick->button(Mode::ambientSound)->isChecked());

  // Another tab is chosen first, so that the return to devices shows the effect of the click. The
  // popup is still needed here: pressing a mode does not close it, while clicking a row does.
  f.h.model.setTab(AppTab::profiles);
  pointer.click(*view->rows().at(0));
  ASSERT_TRUE(test::runUntil([&] { return f.h.model.devicePath() == std::vector{DeviceID(u"usb:1"_s)}; }));
  EXPECT_EQ(f.h.model.tab(), AppTab::devices);
  EXPECT_EQ(f.h.services.calls.count(u"activateMainWindow"_s), 1);
  // Closing may come after the navigation, so it is waited for.
  EXPECT_TRUE(test::runUntil([&] { return tray.popup() == nullptr; })) << "the popup stays open";
}

// The popup is centred on the icon, set 4 points away from it and then kept within the screen.
// QRect::center() rounds down, so an icon from 500 and 24 wide has its centre at 511, and 511 -
// 170 gives 341. Below the icon y is 24 + 4 = 28; above it, 776 - 4 - 300 = 472.
TEST(MenuBarTray, PopupPositionStaysOnTheScreen) {
  // At the right edge the centred position would be 994 - 170 = 824, which is limited to 1000 -
  // 340 = 660. At the left edge it would be 4 - 170 = -166, which becomes 0.
  const QRect screen(0, 0, 1000, 800);
  const QSize size(340, 300);
  // Under an icon at the top, centred on it.
  EXPECT_EQ(MenuBarTray::popupPosition(QRect(500, 0, 24, 24), size, screen), QPoint(341, 28));
  // Above an icon at the bottom.
  EXPECT_EQ(MenuBarTray::popupPosition(QRect(500, 776, 24, 24), size, screen), QPoint(341, 472));
  // Pushed in from the right edge and the left edge.
  EXPECT_EQ(MenuBarTray::popupPosition(QRect(990, 0, 10, 10), size, screen).x(), 660);
  EXPECT_EQ(MenuBarTray::popupPosition(QRect(0, 0, 10, 10), size, screen).x(), 0);
}

}  // namespace
}  // namespace zor
