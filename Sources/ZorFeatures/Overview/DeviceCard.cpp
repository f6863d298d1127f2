/*
 * Shows one device as a card whose widgets are built once and filled by refresh(). Signals from
 * the device, model, settings and audio store meet in a DeferredRefresh; refresh() then makes a
 * CardPresentation and hands its parts down, the battery to CardBatteryRow and from there to the
 * bar. It emits refreshed() last, after the card's accessible name is set, so that a listener can
 * copy the new name.
 */
#include "ZorFeatures/Overview/DeviceCard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

namespace {

constexpr Motion::Curve levelMotion = Motion::Curve::spring(0.6, 0.85);

}  // namespace

// ---- CardBatteryBar -----------------------------------------------------------------------------

CardBatteryBar::CardBatteryBar(QWidget* parent) : QWidget(parent), shown_(this) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CardBatteryBar::setLevel(int level, DynamicColor color) {
  // A bar standing at 0 jumps to its level instead of growing from nothing, both for the first
  // reading and after a true 0. A bar still springing down to 0 has a shown value above it, so it
  // animates.
  const bool first = level_ == 0 && shown_.value() == 0;
  level_ = level;
  color_ = color;
  if (first) {
    shown_.setImmediately(level);
  } else {
    shown_.animateTo(level, levelMotion);
  }
  update();
}

qreal CardBatteryBar::fillWidth() const {
  // Follows the level being drawn, not level_, so it changes during the spring. The value is
  // rounded first: 49.6 is measured as 50.
  return CardBattery::fillWidth(int(std::lround(shown_.value())), width());
}

void CardBatteryBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track(0, (height() - barHeight) / 2.0, width(), barHeight);
  p.fillPath(Paint::capsule(track), Zor::hairline.resolve(this));
  // The limit keeps the fill inside the track even if the width worked out for the level is larger
  // than the bar.
  p.fillPath(Paint::capsule(QRectF(track.topLeft(), QSizeF(std::min(fillWidth(), track.width()), barHeight))),
             color_.resolve(this));
}

// ---- CardBatteryRow -----------------------------------------------------------------------------

CardBatteryRow::CardBatteryRow(QWidget* parent) : QWidget(parent) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);

  // Both forms exist from the start so that a resize can swap them without the battery data.
  parts_ = new BatteryPartsRow(BatteryParts(), 20, false);
  compactParts_ = new BatteryPartsRow(BatteryParts(), 20, true);
  stack->addWidget(parts_);
  stack->addWidget(compactParts_);

  level_ = new QWidget;
  auto* row = new QHBoxLayout(level_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  value_ = new RollingText({}, Zor::number(20, QFont::DemiBold));
  bar_ = new CardBatteryBar;
  bolt_ = new SymbolView("bolt.fill"_sym, 13, Zor::success);
  row->addWidget(value_);
  row->addWidget(bar_, 1);
  row->addWidget(bolt_);
  stack->addWidget(level_);

  note_ = new ZorLabel({}, Zor::font(Zor::TextStyle::callout), Zor::tertiary);
  note_->setElided(true);
  stack->addWidget(note_);
}

void CardBatteryRow::setBattery(const CardBattery& battery, int threshold) {
  using Kind = CardBattery::Kind;
  // Remembered because showParts() also runs on resize, when the battery is no longer at hand.
  showsParts_ = battery.kind == Kind::parts;
  level_->setVisible(battery.kind == Kind::level);
  note_->setVisible(battery.kind == Kind::note);
  switch (battery.kind) {
    case Kind::parts:
      // Both forms are filled, also the hidden one, since the next resize may show it. A battery
      // of this kind must have its parts set.
      for (BatteryPartsRow* row : {parts_, compactParts_}) {
        row->setThreshold(threshold);
        row->setParts(*battery.parts);
      }
      // The name comes from the full form even while the compact one is shown.
      setAccessibleName(parts_->look().accessibleName);
      break;
    case Kind::level:
      value_->roll(battery.text);
      value_->setColor(battery.color);
      bar_->setLevel(battery.level, battery.color);
      bolt_->setVisible(battery.charging);
      setAccessibleName(battery.accessibleName);
      break;
    case Kind::note:
      note_->setText(battery.text);
      setAccessibleName(battery.text);
      break;
  }
  // Last, because the fit is measured from the parts just set.
  showParts();
}

void CardBatteryRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  showParts();
}

void CardBatteryRow::showParts() {
  // The full form's hint decides even while that form is hidden: a hint of 220 in a row 200 wide
  // shows the compact form, and from 220 on the full one returns.
  const bool fits = parts_->sizeHint().width() <= width();
  parts_->setVisible(showsParts_ && fits);
  compactParts_->setVisible(showsParts_ && !fits);
}

// ---- DeviceCard ---------------------------------------------------------------------------------

DeviceCard::DeviceCard(std::shared_ptr<ManagedDevice> device, AppModel& model, QWidget* parent)
    : HoverCard(parent), device_(std::move(device)), model_(&model) {
  auto* stack = new QVBoxLayout;
  stack->setContentsMargins(16, 16, 16, 16);
  stack->setSpacing(14);
  contentLayout()->addLayout(stack);

  artwork_ = new DeviceArtwork(*device_, model.settings(), artworkSize, true);
  stack->addWidget(artwork_);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  name_ = new ZorLabel({}, Zor::font(Zor::TextStyle::title3, QFont::DemiBold));
  name_->setElided(true);
  subtitle_ = new ZorLabel({}, Zor::font(Zor::TextStyle::subheadline), Zor::secondary);
  subtitle_->setElided(true);
  titles->addWidget(name_);
  titles->addWidget(subtitle_);
  header->addLayout(titles, 1);
  dot_ = new ConnectionDot(false);
  // On the name's line, centred on its text.
  auto* dotColumn = new QVBoxLayout;
  dotColumn->setContentsMargins(0, (QFontMetrics(name_->font()).height() - dot_->sizeHint().height()) / 2, 0,
                                0);
  dotColumn->addWidget(dot_);
  dotColumn->addStretch(1);
  header->addLayout(dotColumn);
  stack->addLayout(header);

  battery_ = new CardBatteryRow;
  stack->addWidget(battery_);

  auto* status = new QHBoxLayout;
  status->setSpacing(6);
  const QFont callout = Zor::font(Zor::TextStyle::callout);
  statusSymbol_ = new SymbolView({}, callout.pixelSize(), Zor::secondary);
  spinner_ = new ActivitySpinner(12);
  statusText_ = new ZorLabel({}, callout, Zor::secondary);
  statusText_->setElided(true);
  status->addWidget(statusSymbol_);
  status->addWidget(spinner_);
  status->addWidget(statusText_, 1);
  status->addWidget(
      new SymbolView("chevron.right"_sym, Zor::font(Zor::TextStyle::caption).pixelSize(), Zor::tertiary));
  stack->addLayout(status);

  setAccessibleDescription(CardPresentation::accessibilityHint());

  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(device_.get(), &ManagedDevice::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  connect(&model.settings(), &ZorSettings::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model.audio(), &AudioOutputStore::changed, deferred_, &DeferredRefresh::schedule);
  // Not deferred: whoever builds the card can read its accessible name at once, as the page does
  // when it names the link.
  refresh();
}

void DeviceCard::refresh() {
  if (!model_) return;
  const auto assigned = model_->analogHeadphonesDevice();
  const int threshold = int(model_->settings().lowBatteryThreshold());
  presentation_ = CardPresentation::make(*device_, assigned.get(), threshold);
  const CardPresentation& card = presentation_;

  artwork_->setIsActive(card.isActive);
  name_->setText(device_->displayName());
  subtitle_->setText(card.subtitle);
  dot_->setConnected(card.isActive);
  battery_->setBattery(card.battery, threshold);

  statusSymbol_->setVisible(card.status.indicator == CardStatus::Indicator::symbol);
  statusSymbol_->setName(card.status.symbol);
  statusSymbol_->setColor(card.status.color);
  // Hiding the spinner also stops its timer. An indicator that is neither symbol nor spinner
  // leaves both hidden.
  spinner_->setVisible(card.status.indicator == CardStatus::Indicator::spinner);
  statusText_->setText(card.status.text);
  statusText_->setColor(card.status.color);

  // Comes after setBattery(), because the battery row's name is part of this one.
  setAccessibleName(
      QStringList{device_->displayName(), card.subtitle, battery_->accessibleName(), card.status.text}.join(
          u", "));
  emit refreshed();
}

}  // namespace zor
