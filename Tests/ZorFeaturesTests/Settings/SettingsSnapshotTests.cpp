/*
 * Fills one model with drivers, permissions, shortcuts, failures and activity, then renders the
 * settings window on each tab in every look. The model is prepared once and shared; each render
 * gets a new window over it, with the tab chosen beforehand through the model. Two pixel probes
 * per image compare the selected tab and the page background with the look's colours.
 */
#include <gtest/gtest.h>

#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Settings/SettingsWindow.h"
#include "ZorFeaturesTests/Settings/SettingsFixtures.h"

// Renders of the settings window on each of its tabs in every look, written to
// <build>/Snapshots/Settings/<tab>/…, over a model with something to show on every page, with probes
// that catch a theme that breaks.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using R = ConnectionRequirement;

// Builds a driver that exists only as a descriptor for the list. An empty model list makes it
// generic, so its coverage names the manufacturer and not models. The plain strings are read as
// Latin-1, so other characters would come out wrong.
std::shared_ptr<test::FakeDriver> driver(const char* id, const char* name, const char* protocol,
                                         DriverMaturity maturity, std::vector<QString> models) {
  DriverDescriptor d = test::FakeDriver::descriptorFor(QString::fromLatin1(id));
  d.displayName = QString::fromLatin1(name);
  d.protocolName = QString::fromLatin1(protocol);
  d.maturity = maturity;
  d.manufacturer = u"Logitech"_s;
  d.isGeneric = models.empty();
  for (QString& m : models) {
    DeviceModel model;
    model.name = std::move(m);
    d.supportedModels.push_back(std::move(model));
  }
  return std::make_shared<test::FakeDriver>(d);
}

// The date is fixed and only the minute varies, so the times in the renders do not change from run
// to run. The minute must be from 0 to 59, or the time is invalid.
ActivityEntry entry(int minute, ActivityEntry::Kind kind, std::optional<QString> device, QString message,
                    QString symbol) {
  return {QUuid::createUuid(),
          QDateTime(QDate(2026, 3, 4), QTime(9, minute, 12)),
          kind,
          std::move(device),
          std::move(message),
          std::move(symbol)};
}

TEST(SettingsSnapshot, EveryTab) {
  test::ModelHarness h(
      {driver("logitech.hidpp", "Logitech HID++ mice", "HID++ 2.0", DriverMaturity::validated, {}),
       driver("sony.mdr", "Sony headphones", "MDR v2", DriverMaturity::experimental,
              {u"WH-1000XM5"_s, u"WF-1000XM4"_s}),
       driver("logitech.receiver", "Receiver", "HID++ 1.0", DriverMaturity::identificationOnly,
              {u"Unifying receiver"_s})});
  h.model.setCommunity(test::sampleCommunity());
  // A denied permission makes the row offer the system settings, so the render has more than
  // request buttons.
  h.devices.transports->statuses[R::bluetooth] = PermissionStatus::denied;
  // A language other than the system's brings up the row that offers to reopen the app.
  h.devices.settings.setLanguage(ZorSettings::Language::spanish);
  h.devices.settings.setHotKeys(
      {{ZorAction::toggleEqualizer, KeyShortcut{14, KeyModifier::command | KeyModifier::option, u"⌥⌘E"_s}},
       {ZorAction::toggleMicrophone, KeyShortcut{46, KeyModifier::control, u"⌃M"_s}}});
  // Only one of the two shortcuts has failed, so a render can show a working one beside a failed
  // one.
  h.model.setHotKeyFailures({ZorAction::toggleMicrophone});
  h.model.setIsPersistenceVolatile(true);
  // One entry of each kind, newest first, two with a device and two without; the long error text
  // tests how the row copes with it.
  h.activity.setEntries(
      {entry(41, ActivityEntry::Kind::success, u"MX Master 3S"_s, u"Connected over Bluetooth LE"_s,
             u"checkmark.circle"_s),
       entry(40, ActivityEntry::Kind::warning, std::nullopt, u"Input Monitoring is not allowed"_s,
             u"exclamationmark.triangle"_s),
       entry(38, ActivityEntry::Kind::error, u"WH-1000XM5"_s,
             u"Set noise control: The device did not answer in time (set noise control)."_s,
             u"exclamationmark.triangle.fill"_s),
       entry(37, ActivityEntry::Kind::info, std::nullopt, u"Scan finished"_s, u"info.circle"_s)});

  for (SettingsTab tab : SettingsWindow::tabs(true)) {
    h.model.setSettingsTab(tab);
    test::forEveryLook(
        u"Settings/"_s + SettingsWindow::title(tab),
        [&] {
          auto window = std::make_unique<SettingsWindow>(h.model);
          // The probe points below are fixed, so they are meaningful only at this size.
          window->resize(SettingsWindow::preferredSize);
          return window;
        },
        [&](const test::Look& look, QWidget& widget, const QImage& image) {
          auto& window = static_cast<SettingsWindow&>(widget);
          EXPECT_EQ(window.currentTab(), tab);
          // The selected tab sits on the raised plate, the page on the canvas.
          QAbstractButton* button = window.tabButton(tab);
          // A point 4 in from the button's left edge at half its height, where the plate should
          // show without the label. It is mapped to the window because the image covers the whole
          // window.
          const QPoint corner = button->mapTo(&window, QPoint(4, button->height() / 2));
          EXPECT_TRUE(test::near(test::pixel(image, corner), look.color(Zor::raised), 4));
          // Far down at the left edge, where the page should show bare canvas on every tab.
          EXPECT_TRUE(test::near(test::pixel(image, {4, 630}), look.color(Zor::canvas), 4));
        });
  }
}

}  // namespace
}  // namespace zor
