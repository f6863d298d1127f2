/*
 * Builds a row for one device and fills its labels, connection dot and battery view from the
 * device's present state. The constructor lays out the children once and ends with a refresh;
 * later changes to the device or the settings reach the same method through the deferred refresh.
 * The battery appears either as one gauge or as a row of parts, never both. Pointer events only
 * flip the hover flag that the painting reads.
 */
#include "ZorFeatures/Overview/OtherDeviceRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Overview/HomePresentation.h"

namespace zor {

using namespace zor::literals;

OtherDeviceRow::OtherDeviceRow(std::shared_ptr<ManagedDevice> device, ZorSettings& settings, QWidget* parent)
    : QWidget(parent), device_(std::move(device)), settings_(&settings) {
  setAttribute(Qt::WA_Hover);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 7, 8, 7);
  row->setSpacing(12);

  row->addWidget(new DeviceArtwork(*device_, settings, artworkSize));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  name_ = new ZorLabel({}, Zor::font(Zor::TextStyle::body));
  name_->setElided(true);
  detail_ = new ZorLabel({}, Zor::font(Zor::TextStyle::caption), Zor::secondary);
  detail_->setElided(true);
  texts->addWidget(name_);
  texts->addWidget(detail_);
  row->addLayout(texts, 1);

  const int threshold = int(settings.lowBatteryThreshold());
  gauge_ = new BatteryGauge(std::nullopt, threshold, gaugeWidth);
  row->addWidget(gauge_);
  dot_ = new ConnectionDot(false);
  row->addWidget(dot_);
  row->addWidget(
      new SymbolView("chevron.right"_sym, Zor::font(Zor::TextStyle::caption).pixelSize(), Zor::tertiary));

  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(device_.get(), &ManagedDevice::changed, deferred_, &DeferredRefresh::schedule);
  connect(&settings, &ZorSettings::changed, deferred_, &DeferredRefresh::schedule);
  refresh();
}

void OtherDeviceRow::refresh() {
  // The pointer turns null when the settings object is destroyed; the row then keeps what it last
  // showed.
  if (!settings_) return;
  const int threshold = int(settings_->lowBatteryThreshold());
  name_->setText(device_->displayName());
  detail_->setText(otherDeviceDetail(*device_));
  dot_->setConnected(device_->isConnected());

  const auto& parts = device_->snapshot().osBatteryParts;
  const bool showsParts = parts && device_->isConnected();
  // The parts view is made on first need and put at the gauge's index, so it takes the gauge's
  // place in the row. After a disconnect it is only hidden, and a reconnect reuses it.
  if (showsParts && !parts_) {
    parts_ = new BatteryPartsRow(*parts, threshold, true);
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->insertWidget(row->indexOf(gauge_), parts_);
  } else if (showsParts) {
    // The row is kept, so a new level rolls in.
    parts_->setThreshold(threshold);
    parts_->setParts(*parts);
  }
  if (parts_) parts_->setVisible(showsParts);
  gauge_->setVisible(!showsParts);
  // The gauge is updated even while hidden, so it is current when the parts go away.
  gauge_->setReading(device_->battery());
  gauge_->setThreshold(threshold);

  // Reads the labels back, so it must come after both setText calls.
  setAccessibleName(name_->text() + QStringLiteral(", ") + detail_->text());
  emit refreshed();
}

void OtherDeviceRow::paintEvent(QPaintEvent*) {
  if (!hovering_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Paint::fillRounded(p, rect(), Zor::Radius::small, Zor::raised.resolve(this));
}

void OtherDeviceRow::enterEvent(QEnterEvent*) {
  hovering_ = true;
  update();
}

void OtherDeviceRow::leaveEvent(QEvent*) {
  hovering_ = false;
  update();
}

}  // namespace zor
