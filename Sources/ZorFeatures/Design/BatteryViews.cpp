/*
 * Shows battery levels in two ways: a gauge with a bar and a number for one reading, and a row of
 * small levels for a device's parts. Both first turn their data into a Look, a plain description
 * of texts and colours made by a static function, and then display it. The gauge paints its Look
 * itself, and the row hands it to child widgets. Setters store the new data and compute the Look
 * again, which is compared with what was shown before so that changed levels can roll.
 */
#include "ZorFeatures/Design/BatteryViews.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/RollingText.h"
#include "ZorFeatures/Design/Symbols.h"
#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {

using namespace zor::literals;

namespace {

constexpr int gaugeGap = 6;
const QString dash = QStringLiteral("\u2013");

QFont levelFont() {
  return Zor::number(12, QFont::Medium);
}
qreal boltBox() {
  return Symbols::boxFor(Zor::font(Zor::TextStyle::caption2).pixelSize());
}

}  // namespace

// ---- BatteryGauge -------------------------------------------------------------------------------

BatteryGauge::Look BatteryGauge::gaugeLook(const std::optional<BatteryReading>& reading, int threshold,
                                           qreal width) {
  // A missing reading and a reading without a comparable percentage look the same: a dash, no bar
  // and no bolt. Past this point reading holds a value, so it can be used without another test.
  const std::optional<int> level = reading ? reading->comparablePercent() : std::nullopt;
  if (!level) {
    return {false,
            0,
            Zor::clear,
            dash,
            Zor::tertiary,
            false,
            QCoreApplication::translate("Zorvane", "Battery unavailable")};
  }
  Look l;
  l.hasReading = true;
  // At least 3 wide, so that a nearly empty battery still shows a mark: with a width of 24, 5 %
  // would be 1.2 and becomes 3, while 50 % is 12.
  l.fillWidth = std::max(3.0, *level * width / 100);
  l.fill = Zor::batteryColor(reading, threshold);
  l.text = reading->displayValue();
  l.textColor = reading->isLow(threshold) ? Zor::danger : Zor::primary;
  l.bolt = reading->charging == BatteryReading::ChargingState::charging;
  l.accessibleName = QCoreApplication::translate("Zorvane", "Battery %1").arg(l.text);
  return l;
}

BatteryGauge::BatteryGauge(std::optional<BatteryReading> reading, int threshold, qreal width, QWidget* parent)
    : QWidget(parent), reading_(std::move(reading)), threshold_(threshold), width_(width) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Set before refresh, which then finds the same text as before and starts no roll for the first
  // value.
  look_ = gaugeLook(reading_, threshold_, width_);
  refresh();
  connect(&roll_, &Motion::Value::changed, this, [this](double value) {
    // The room the old value needed goes when it has gone.
    if (value >= 1) updateGeometry();
  });
}

void BatteryGauge::setReading(std::optional<BatteryReading> reading) {
  reading_ = std::move(reading);
  refresh();
}

void BatteryGauge::setThreshold(int threshold) {
  threshold_ = threshold;
  refresh();
}

// Compares the new Look with the old one and rolls the number only when its text differs. A new
// threshold that leaves the text alone changes just the colours and doesn't disturb a roll already
// under way.
void BatteryGauge::refresh() {
  const Look old = look_;
  look_ = gaugeLook(reading_, threshold_, width_);
  if (look_.text != old.text) {
    // Only a value replacing a value rolls; the dash comes and goes at once.
    const bool rolls = old.hasReading && look_.hasReading && !Motion::instant() && isVisible();
    // An empty rolledFrom_ marks that nothing rolls, which isRolling relies on. If a value changes
    // in the middle of a roll, the next roll starts from the text last aimed at.
    rolledFrom_ = rolls ? old.text : QString();
    // The progress goes back to 0 before the animation starts; otherwise it would still be at the
    // 1 where the last roll ended.
    roll_.setImmediately(rolls ? 0 : 1);
    if (rolls) roll_.animateTo(1, RollingText::motion);
  }
  setAccessibleName(look_.accessibleName);
  updateGeometry();
  update();
}

QSize BatteryGauge::sizeHint() const {
  const QFontMetricsF fm(levelFont());
  if (!look_.hasReading) return {int(std::ceil(fm.horizontalAdvance(dash))), int(std::ceil(fm.height()))};
  qreal text = fm.horizontalAdvance(look_.text);
  // Room for the wider of the two texts while both are on show. The handler connected in the
  // constructor asks for a new layout once the roll ends.
  if (isRolling()) text = std::max(text, fm.horizontalAdvance(rolledFrom_));
  qreal w = width_ + gaugeGap + text;
  if (look_.bolt) w += gaugeGap + boltBox();
  return {int(std::ceil(w)), int(std::ceil(std::max(fm.height(), boltBox())))};
}

bool BatteryGauge::isRolling() const {
  return roll_.value() < 1 && !rolledFrom_.isEmpty();
}

QRectF BatteryGauge::barRect() const {
  return {0, (height() - barHeight) / 2, width_, barHeight};
}

void BatteryGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(levelFont());
  // The dash stands alone at the left edge, where the bar would begin, matching the narrower
  // sizeHint for this case.
  if (!look_.hasReading) {
    p.setPen(look_.textColor.resolve(this));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, look_.text);
    return;
  }
  const QRectF bar = barRect();
  p.setPen(Qt::NoPen);
  p.setBrush(Zor::hairline.resolve(this));
  p.drawPath(Paint::capsule(bar));
  p.setBrush(look_.fill.resolve(this));
  p.drawPath(Paint::capsule(QRectF(bar.topLeft(), QSizeF(look_.fillWidth, bar.height()))));

  const QFontMetricsF fm(levelFont());
  // For a QRectF, right() is the left edge plus the width, so no correction by one is needed as
  // with a QRect.
  qreal x = bar.right() + gaugeGap;
  p.setPen(look_.textColor.resolve(this));
  if (isRolling()) {
    RollingText::paintFrame(p, QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                            rolledFrom_, look_.text, roll_.value());
  } else {
    p.drawText(QRectF(x, 0, fm.horizontalAdvance(look_.text) + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
               look_.text);
  }
  x += fm.horizontalAdvance(look_.text) + gaugeGap;
  if (look_.bolt) {
    const qreal box = boltBox();
    Symbols::paint(p, QRectF(x, (height() - box) / 2, box, box), "bolt.fill"_sym, Zor::success.resolve(this));
  }
}

// ---- BatteryPartsRow ----------------------------------------------------------------------------

BatteryPartsRow::Look BatteryPartsRow::partsRowLook(const BatteryParts& parts, int threshold, bool compact) {
  // Makes one item per reported part, in the order given, and gathers the spoken text alongside,
  // so the accessible name lists the same parts as the row.
  Look look;
  QStringList spoken;
  for (const auto& [part, level] : parts.reported()) {
    // A stand-alone level is wrapped in a reading so that the gauge's rules for low levels and
    // colours apply to parts too. The charging state is unknown, as parts bring only a number.
    const BatteryReading reading(level, std::nullopt, BatteryReading::ChargingState::unknown,
                                 BatteryReading::Source::operatingSystem(),
                                 BatteryReading::Precision::percentage, QDateTime::currentDateTimeUtc());
    Item item;
    item.part = part;
    item.symbol = symbolName(part);
    item.shortName = shortName(part);
    item.levelText = QString::number(level) + u'%';
    // A compact row keeps to the primary colour until a level is low, so only levels that need
    // attention stand out.
    item.color = compact && !reading.isLow(threshold) ? Zor::primary : Zor::batteryColor(reading, threshold);
    item.toolTip = displayName(part);
    // Read from the item before it is moved into the list on the next line, which may leave its
    // strings empty.
    spoken << item.toolTip + u' ' + item.levelText;
    look.items.push_back(std::move(item));
  }
  look.accessibleName = spoken.join(u", ");
  return look;
}

BatteryPartsRow::BatteryPartsRow(const BatteryParts& parts, int threshold, bool compact, QWidget* parent)
    : QWidget(parent), parts_(parts), threshold_(threshold), compact_(compact) {
  // The layout has to exist before rebuild runs, as rebuild fetches it and casts it to this type.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(compact ? 8 : 14);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  rebuild();
}

void BatteryPartsRow::setParts(const BatteryParts& parts) {
  parts_ = parts;
  rebuild();
}

void BatteryPartsRow::setThreshold(int threshold) {
  threshold_ = threshold;
  rebuild();
}

// The pointers belong to the row and are valid until a rebuild in which their part is no longer
// reported.
std::vector<RollingText*> BatteryPartsRow::levelViews() const {
  std::vector<RollingText*> levels;
  for (const Cell& cell : cells_) levels.push_back(cell.level);
  return levels;
}

// Reuses the widgets of parts that are still reported, so that their numbers roll, and creates or
// deletes the rest. The layout is emptied first and filled again in the new order; deleting a
// layout item leaves its widget alive.
void BatteryPartsRow::rebuild() {
  look_ = partsRowLook(parts_, threshold_, compact_);
  setAccessibleName(look_.accessibleName);
  auto* row = static_cast<QHBoxLayout*>(layout());
  while (QLayoutItem* old = row->takeAt(0)) delete old;
  const QFont small = Zor::font(compact_ ? Zor::TextStyle::caption : Zor::TextStyle::callout);
  std::vector<Cell> cells;
  for (const Item& item : look_.items) {
    const auto kept = std::ranges::find(cells_, item.part, &Cell::part);
    Cell cell;
    if (kept != cells_.end()) {
      cell = *kept;
      // Taking the kept cell out leaves cells_ with only the parts not matched so far. If three
      // parts were shown and two of them are reported now, one cell remains for the deletion
      // below.
      cells_.erase(kept);
      // Only the level, its colour and the tool tip are brought up to date. The symbol and the
      // short name depend on the part alone, so they still fit.
      cell.level->roll(item.levelText);
      cell.level->setColor(item.color);
    } else {
      cell.part = item.part;
      cell.view = new QWidget(this);
      auto* line = new QHBoxLayout(cell.view);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(3);
      line->addWidget(new SymbolView(item.symbol, small.pixelSize(), Zor::secondary));
      if (!compact_) line->addWidget(new ZorLabel(item.shortName, small, Zor::secondary));
      // Has no parent yet; adding it to the line makes it a child of cell.view, so deleting that
      // view later removes the symbol, the name and the level together.
      cell.level =
          new RollingText(item.levelText, Zor::number(compact_ ? 12 : 15, QFont::DemiBold), item.color);
      cell.level->setObjectName(QStringLiteral("level"));
      line->addWidget(cell.level);
    }
    cell.view->setToolTip(item.toolTip);
    row->addWidget(cell.view);
    cells.push_back(cell);
  }
  // Must come before the new list replaces cells_, since these entries hold the row's last
  // pointers to the views of parts that have gone.
  for (const Cell& gone : cells_) delete gone.view;
  cells_ = std::move(cells);
  updateGeometry();
}

}  // namespace zor
