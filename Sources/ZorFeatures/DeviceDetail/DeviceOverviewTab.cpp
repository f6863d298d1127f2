/*
 * Keeps a column of cards in step with one device. Its changes go through a deferred refresh,
 * while the constructor calls refresh() directly to fill the column at once. For most cards
 * refresh() works out the content anew, compares it with what the card was built from and replaces
 * the card only when they differ. The battery card is instead created or removed as the device
 * calls for it.
 */
#include "ZorFeatures/DeviceDetail/DeviceOverviewTab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ZorFeatures/DeviceDetail/BatteryCard.h"
#include "ZorFeatures/DeviceDetail/InfoCards.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

DeviceOverviewTab::DeviceOverviewTab(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent,
                                     Clock& clock)
    : QWidget(parent), model_(&model), device_(std::move(device)), clock_(clock) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(Zor::Spacing::l);
  error_ = new InlineMessage(InlineMessage::Kind::error, {});
  column_->addWidget(error_);
  infoRow_ = new QHBoxLayout;
  infoRow_->setSpacing(Zor::Spacing::l);
  column_->addLayout(infoRow_);

  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(device_.get(), &ManagedDevice::changed, deferred_, &DeferredRefresh::schedule);
  refresh();
}

void DeviceOverviewTab::refresh() {
  if (!model_) return;
  const ManagedDevice& device = *device_;

  const auto* failed = device.status().as<DriverStatus::Failed>();
  error_->setVisible(failed != nullptr);
  if (failed) error_->setMessage(InlineMessage::Kind::error, failed->message);

  // An existing card is left alone, so its state survives. Index 1 is right below the error
  // message, which keeps its place in the layout even when hidden.
  if (showsBatteryCard(device) && !battery_) {
    battery_ = new BatteryCard(*model_, device_, clock_);
    column_->insertWidget(1, battery_);
    connect(battery_, &BatteryCard::historyShown, this, &DeviceOverviewTab::placeBattery);
  } else if (!showsBatteryCard(device) && battery_) {
    delete battery_;
    battery_ = nullptr;
  }
  placeBattery();

  auto rows = systemInfoRows(device);
  // The null check builds the first card even when there are no rows to compare.
  if (!system_ || rows != systemRows_) {
    delete system_;
    systemRows_ = std::move(rows);
    system_ = new SystemInfoCard(systemRows_);
    infoRow_->insertWidget(0, system_, 1, Qt::AlignTop);
  }
  std::optional<DriverInfoContent> driverContent;
  if (showsDriverInfo(device)) driverContent = driverInfo(device);
  if (driverContent != driverSpec_ || (driverContent && !driver_)) {
    delete driver_;
    driver_ = nullptr;
    driverSpec_ = driverContent;
    if (driverContent) {
      driver_ = new DriverInfoCard(*driverContent);
      infoRow_->addWidget(driver_, 1, Qt::AlignTop);
    }
  }

  auto capabilities = zor::capabilitiesCard(device);
  if (!capabilities_ || capabilities_->content() != capabilities) {
    // The position is read before the old card is deleted, since its index is lost afterwards. The
    // first card goes right below the info row.
    const int at = capabilities_ ? column_->indexOf(capabilities_) : column_->indexOf(infoRow_) + 1;
    delete capabilities_;
    capabilities_ = new CapabilitiesCard(capabilities, device_, clock_);
    column_->insertWidget(at, capabilities_);
  }

  auto hid = hidRows(device.snapshot());
  if (hid != hidRows_ || (!hid.empty() && !hid_)) {
    delete hid_;
    hid_ = nullptr;
    hidRows_ = hid;
    if (!hid.empty()) {
      hid_ = new HIDInterfacesCard(hidInterfacesTitle(device.snapshot()), hid);
      // Appending is enough to keep this card last, as the others are inserted at earlier
      // positions.
      column_->addWidget(hid_);
    }
  }
}

// An empty alignment lets the card fill the column's width; aligned left it keeps its own width.
void DeviceOverviewTab::placeBattery() {
  if (battery_) column_->setAlignment(battery_, battery_->spansColumn() ? Qt::Alignment() : Qt::AlignLeft);
}

}  // namespace zor
