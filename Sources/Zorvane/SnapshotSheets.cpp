/*
 * Builds the views that a snapshot run pictures, each as a parentless widget owned by the list
 * that all() returns. The sample functions supply invented devices, a profile and scroll values;
 * the helpers above them lay these out with fixed widths, so a picture's layout does not depend on
 * the user's own devices. The caller gets name and view pairs in a fixed order and must keep the
 * model alive while the views exist, since most are built on it. The one step that changes state
 * is storing the sample scroll values, which happens before the panel showing them is created.
 */
#include "Zorvane/SnapshotSheets.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ZorFeatures/Capabilities/ButtonsPerAppSample.h"
#include "ZorFeatures/Capabilities/MouseScrollingPanel.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/DeviceDetail/DeviceOverviewTab.h"
#include "ZorFeatures/MenuBar/MenuBarView.h"
#include "ZorFeatures/Onboarding/OnboardingView.h"
#include "ZorFeatures/Overview/DeviceCard.h"
#include "ZorFeatures/Overview/OtherDeviceRow.h"
#include "ZorFeatures/Profiles/NewProfileSheet.h"
#include "ZorFeatures/Profiles/ProfileDetail.h"
#include "ZorFeatures/Settings/DiagnosticsSettings.h"
#include "ZorFeatures/Settings/ShortcutSettings.h"
#include "ZorFeatures/Shell/AppModel.h"
#include "Zorvane/ShellViews.h"

namespace zor::SnapshotSheets {

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Adding `inner` to the layout makes `outer` its parent, so the returned pointer owns both. The
// closing stretch takes the spare height and keeps the content at the top. A width of 640 with a
// padding of 20 needs a picture at least 680 wide.
std::unique_ptr<QWidget> padded(QWidget* inner, int padding, std::optional<int> width = std::nullopt) {
  auto outer = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(outer.get());
  layout->setContentsMargins(padding, padding, padding, padding);
  if (width) inner->setFixedWidth(*width);
  layout->addWidget(inner, 0, Qt::AlignTop | Qt::AlignLeft);
  layout->addStretch();
  return outer;
}

// One device object is shared by all four views, so they show the same battery reading. The fixed
// widths add up: margins 2 x 24, the widest item of the left column 420, spacing 24 and the
// overview 520 make 1012, and a narrower picture would cut or squeeze the row.
std::unique_ptr<QWidget> earbudsBattery(AppModel& model) {
  const std::shared_ptr<ManagedDevice> earbuds = sampleEarbuds();
  auto view = std::make_unique<QWidget>();
  auto* row = new QHBoxLayout(view.get());
  row->setContentsMargins(24, 24, 24, 24);
  row->setSpacing(24);
  auto* column = new QVBoxLayout;
  column->setSpacing(20);
  auto* card = new DeviceCard(earbuds, model);
  card->setFixedWidth(300);
  column->addWidget(card, 0, Qt::AlignHCenter);
  auto* menuRow = new MenuDeviceRow(model, earbuds);
  menuRow->setFixedWidth(320);
  column->addWidget(menuRow, 0, Qt::AlignHCenter);
  auto* other = new OtherDeviceRow(earbuds, model.settings());
  other->setFixedWidth(420);
  column->addWidget(other, 0, Qt::AlignHCenter);
  column->addStretch();
  row->addLayout(column);
  auto* overview = new DeviceOverviewTab(model, earbuds);
  overview->setFixedWidth(520);
  row->addWidget(overview, 0, Qt::AlignTop);
  row->addStretch();
  return view;
}

// A profile as restored from a backup whose devices are not here.
std::unique_ptr<QWidget> restoredProfile(AppModel& model) {
  auto scroll = std::make_unique<QScrollArea>();
  scroll->setFrameShape(QFrame::NoFrame);
  // The vertical bar is drawn even when the profile fits. With the horizontal one off, whatever
  // exceeds the viewport's width is cut, so the picture must be wider than the 640 of the content
  // plus the bar.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  useZorScrollBars(scroll.get());
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* layout = new QVBoxLayout(inner);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addWidget(new ProfileDetail(model, sampleProfile()));
  layout->addStretch();
  inner->setFixedWidth(640);
  scroll->setWidget(inner);
  // QScrollArea::setWidget turns background filling on for the widget it takes, so both fills are
  // switched off after that call; done earlier, the inner one would be undone.
  scroll->viewport()->setAutoFillBackground(false);
  inner->setAutoFillBackground(false);
  return scroll;
}

std::unique_ptr<QWidget> hud() {
  auto view = std::make_unique<QWidget>();
  auto* row = new QHBoxLayout(view.get());
  row->setContentsMargins(30, 30, 30, 30);
  row->setSpacing(20);
  // release() hands the notice to the layout, which is already installed on `view`, so `view`
  // becomes its parent and deletes it.
  row->addWidget(
      makeNoticeView({QStringLiteral("waveform.slash"), displayName(NoiseControlMode::noiseCancelling),
                      QStringLiteral("WH-1000XM5")})
          .release(),
      0, Qt::AlignVCenter);
  row->addWidget(
      makeNoticeView({QStringLiteral("slider.vertical.3"), QStringLiteral("Rock"), tr("Equalizer preset")})
          .release(),
      0, Qt::AlignVCenter);
  return view;
}

}  // namespace

MouseScrollSettings sampleScrolling() {
  return MouseScrollSettings(true, true, 1.5, MouseScrollDirection::followSystem);
}

std::shared_ptr<ManagedDevice> sampleEarbuds() {
  DiscoveredDevice record;
  record.id = DeviceID::bluetooth(QStringLiteral("AA:BB:CC:DD:EE:01"));
  record.name = QStringLiteral("AirPods Pro");
  record.vendorID = 0x004C;
  record.productID = 0x2014;
  record.transport = TransportKind::bluetoothClassic;
  record.deviceClass = DeviceClass::headphones;
  record.isConnected = true;
  record.osBatteryPercent = 75;
  record.osBatteryParts = BatteryParts(80, 75, 15);
  record.sources = {DiscoverySourceKind::systemBluetooth};
  // A single clock reading serves both the device and its battery reading, so the two times are
  // equal.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  record.lastSeen = now;
  // The 75 repeats osBatteryPercent above; change both together, or the record and the reading
  // disagree.
  BatteryReading reading(75, std::nullopt, BatteryReading::ChargingState::unknown,
                         BatteryReading::Source::operatingSystem(), BatteryReading::Precision::percentage,
                         now);
  return std::shared_ptr<ManagedDevice>(ManagedDevice::preview(std::move(record), std::move(reading)));
}

DeviceProfile sampleProfile() {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  DeviceProfile profile;
  // A new random ID on each call, so two sample profiles are never the same profile.
  profile.id = QUuid::createUuid();
  profile.name = QStringLiteral("Work");
  profile.symbolName = QStringLiteral("briefcase");
  DeviceSettingsSnapshot mouse;
  mouse.dpi = 1600;
  ButtonConfiguration buttons;
  buttons.remaps = {{0x0053, 0x0052}};
  mouse.buttons = buttons;
  mouse.deviceName = QStringLiteral("MX Vertical");
  // The snapshots are stored by device ID. The two IDs here differ from each other and from the
  // earbuds' one, so neither entry replaces the other. This one carries a device name and the
  // headphones' one has none, which gives the restored profile both cases.
  profile.settings[DeviceID::bluetooth(QStringLiteral("AA:BB:CC:DD:EE:02"))] = mouse;
  DeviceSettingsSnapshot headphones;
  headphones.speakToChat = false;
  profile.settings[DeviceID::bluetooth(QStringLiteral("AA:BB:CC:DD:EE:03"))] = headphones;
  profile.applyOnConnect = false;
  profile.createdAt = now;
  profile.updatedAt = now;
  return profile;
}

// The list has 14 sheets, or 13 when the model has no home device, because the art picker needs a
// real one. `isolated` is compared by address with the store the model uses; null or another store
// leaves the settings unwritten, and the scrolling sheet is then still made, from the values
// already there.
std::vector<Sheet> all(AppModel& model, const Defaults* isolated) {
  std::vector<Sheet> sheets;
  sheets.emplace_back(QStringLiteral("new-profile"),
                      std::make_unique<NewProfileSheet>([](const QString&, const QString&) {}));
  const AppModel::Devices home = model.homeDevices();
  if (!home.empty()) {
    sheets.emplace_back(QStringLiteral("art-picker"),
                        std::make_unique<DeviceArtPicker>(*home.front(), model.settings(), [] {}));
  }
  sheets.emplace_back(QStringLiteral("buttons-per-app"), std::make_unique<ButtonsPerAppSample>(model));
  sheets.emplace_back(QStringLiteral("earbuds-battery"), earbudsBattery(model));
  sheets.emplace_back(QStringLiteral("profile-restored"), restoredProfile(model));
  // Only the snapshot run's own copy of the settings takes the sample values.
  if (isolated && &model.settings().defaults() == isolated)
    model.settings().setMouseScrolling(sampleScrolling());
  sheets.emplace_back(QStringLiteral("mouse-scrolling"), padded(new MouseScrollingPanel(model), 20, 640));
  sheets.emplace_back(QStringLiteral("settings-shortcuts"), std::make_unique<ShortcutSettings>(model));
  sheets.emplace_back(QStringLiteral("settings-diagnostics"), padded(new DiagnosticsSettings(model), 20));
  sheets.emplace_back(QStringLiteral("hud"), hud());
  // Names count from 1 and steps from 0: onboarding-1 shows step 0 and onboarding-5 step 4. The
  // result of onboardingStep is dereferenced unchecked, so the upper bound must stay within the
  // steps it knows.
  for (int step = 1; step <= 5; ++step) {
    sheets.emplace_back(QStringLiteral("onboarding-%1").arg(step),
                        std::make_unique<OnboardingView>(model, *onboardingStep(step - 1)));
  }
  return sheets;
}

}  // namespace zor::SnapshotSheets
