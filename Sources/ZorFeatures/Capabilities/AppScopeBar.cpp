/*
 * Shows a scrolling strip of capsule chips, the first for all applications and then one per entry
 * of apps_, followed by a button that toggles the picker. A click on a chip does not select it: it
 * reports the chip's value through onScope_, and the selection moves when setScope is called.
 * rebuild() recreates the chips when the list changes and keeps chips_ one longer than apps_, an
 * offset that setScope depends on. Chips and button share a press animation from a common base,
 * and chips add a second animated value for the selection.
 */
#include "ZorFeatures/Capabilities/AppScopeBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QTimer>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"

namespace zor {

using namespace literals;

namespace {

// These measures are used by both sizeHint and paintEvent, which must agree or the label is cut
// off. In a chip the text starts at 10 + 16 + 6 = 32.
constexpr int padX = 10;
constexpr int padY = 5;
constexpr int iconSide = 16;
constexpr int gap = 6;

// Blends each channel linearly, alpha included: 0.2 to 0.8 at t = 0.25 gives 0.35. A t outside 0
// to 1 yields the nearer end colour, so an overshooting spring cannot push a channel out of range.
QColor mix(const QColor& from, const QColor& to, double t) {
  if (t <= 0) return from;
  if (t >= 1) return to;
  const auto channel = [t](float a, float b) { return a + float(t) * (b - a); };
  return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                          channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

// A button that paints itself and is pressed as a PressableButton: dimmed and, unless reduce motion
// is on, a little smaller while held.
class PressableCapsule : public QAbstractButton {
 public:
  // press_ runs from 0 (at rest) to 1 (held). Qt also emits released when the pointer is dragged
  // off a held button, so the look recovers there without a click.
  explicit PressableCapsule(QWidget* parent) : QAbstractButton(parent), press_(this) {
    connect(this, &QAbstractButton::pressed, this,
            [this] { press_.animateTo(1, PressableButton::pressMotion); });
    connect(this, &QAbstractButton::released, this,
            [this] { press_.animateTo(0, PressableButton::pressMotion); });
  }

 protected:
  // Sets `p` up for the press before anything is painted.
  void applyPress(QPainter& p) const {
    const PressableButton::Look held = PressableButton::look(true, Zor::reduceMotion());
    const double t = press_.value();
    // Interpolates from the resting 1 towards the held value: a held opacity of 0.8 at t = 0.5
    // gives 0.9. The scale below works the same way.
    p.setOpacity(1 + (held.opacity - 1) * t);
    const qreal scale = 1 + (held.scale - 1) * t;
    const QPointF centre = QRectF(rect()).center();
    // Scaling acts about the origin, so the centre is moved there and back; without this the
    // capsule would shrink towards its top left corner.
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);
  }

 private:
  Motion::Value press_;
};

// A capsule with an icon and one line: ink when selected, raised otherwise.
class ScopeChip final : public PressableCapsule {
 public:
  ScopeChip(QIcon icon, QString symbol, const QString& label, QWidget* parent)
      : PressableCapsule(parent), icon_(std::move(icon)), symbol_(std::move(symbol)), selection_(this) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setFont(Zor::font(Zor::TextStyle::callout));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The Tab key reaches the chip, while a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    return {padX + iconSide + gap + fm.horizontalAdvance(text()) + padX,
            std::max(iconSide, fm.height()) + 2 * padY};
  }

  // The checked state changes at once, even when the painted selection is still moving towards it.
  void setSelected(bool selected, const std::optional<Motion::Curve>& motion) {
    setChecked(selected);
    if (motion) {
      selection_.animateTo(selected ? 1 : 0, *motion);
    } else {
      selection_.setImmediately(selected ? 1 : 0);
    }
  }
  double selection() const { return selection_.value(); }

 protected:
  void nextCheckState() override {}  // the selection follows the scope handed in
  // The corners outside the rounded ends do not take clicks.
  bool hitButton(const QPoint& pos) const override { return Paint::capsule(rect()).contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    applyPress(p);
    // The spring may overshoot; the colours stop at their ends.
    const double t = selection_.value();
    p.fillPath(Paint::capsule(rect()), mix(Zor::raised.resolve(this), Zor::ink.resolve(this), t));
    const QColor fg = mix(Zor::primary.resolve(this), Zor::onInk.resolve(this), t);
    const QRect box(padX, (height() - iconSide) / 2, iconSide, iconSide);
    if (!icon_.isNull())
      icon_.paint(&p, box);  // application icons keep their own colours
    else
      Symbols::paint(p, box, symbol_, fg);
    p.setPen(fg);
    p.setFont(font());
    p.drawText(rect().adjusted(padX + iconSide + gap, 0, -padX, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
  }

 private:
  QIcon icon_;
  QString symbol_;
  Motion::Value selection_;
};

// "Add app": a plus and the label in a dashed capsule.
class AddButton final : public PressableCapsule {
 public:
  explicit AddButton(QWidget* parent) : PressableCapsule(parent) {
    setText(AppScopeBar::tr("Add app"));
    setAccessibleName(text());
    setFont(Zor::font(Zor::TextStyle::callout));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    // Needs a font sized in pixels, as Qt's pixelSize() returns -1 for one sized in points. The
    // box is cut to a whole number here and again for the text offset in paintEvent, so both
    // agree.
    const int symbol = int(Symbols::boxFor(font().pixelSize()));
    return {padX + symbol + gap + fm.horizontalAdvance(text()) + padX,
            std::max(iconSide, fm.height()) + 2 * padY};
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return Paint::capsule(rect()).contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    applyPress(p);
    QPen dashed(Zor::strongHairline.resolve(this), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths are in units of the pen width, here 1: three pixels drawn, two left out. The
    // flat cap keeps the dashes from growing into the gaps.
    dashed.setDashPattern({3, 2});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the capsule is inset by half the pen width; otherwise
    // its outer half would be clipped at the widget's edge.
    p.drawPath(Paint::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    const QColor fg = Zor::primary.resolve(this);
    const qreal symbol = Symbols::boxFor(font().pixelSize());
    Symbols::paint(p, QRectF(padX, (height() - symbol) / 2, symbol, symbol), u"plus", fg);
    p.setPen(fg);
    p.setFont(font());
    p.drawText(rect().adjusted(padX + int(symbol) + gap, 0, -padX, 0), Qt::AlignVCenter | Qt::AlignLeft,
               text());
  }
};

}  // namespace

// The directory and services are held by reference and passed to each picker, so both must outlive
// the bar.
AppScopeBar::AppScopeBar(const AppDirectory& directory, const AppServices& services,
                         std::vector<AppInfo> apps, std::optional<QString> scope,
                         std::function<void(std::optional<QString>)> onScope,
                         std::function<void(const AppInfo&)> onAdd, QWidget* parent)
    : QWidget(parent),
      directory_(directory),
      services_(services),
      apps_(std::move(apps)),
      scope_(std::move(scope)),
      onScope_(std::move(onScope)),
      onAdd_(std::move(onAdd)) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  auto* strip = new QWidget;
  strip->setAutoFillBackground(false);
  row_ = new QHBoxLayout(strip);
  row_->setContentsMargins(0, 2, 0, 2);
  row_->setSpacing(gap);
  add_ = new AddButton(strip);
  connect(add_, &QAbstractButton::clicked, this, &AppScopeBar::togglePicker);
  scroll->setWidget(strip);
  // Repeated because QScrollArea::setWidget has just switched the fill on again.
  strip->setAutoFillBackground(false);
  outer->addWidget(scroll);
  // Needs row_ and add_, so it comes last.
  rebuild();
}

// The comparison covers id, name, url and order, so a renamed application rebuilds the strip,
// while an equal list leaves the chips and their running animations alone.
void AppScopeBar::setApps(std::vector<AppInfo> apps) {
  if (apps == apps_) return;
  apps_ = std::move(apps);
  rebuild();
}

std::optional<Motion::Curve> AppScopeBar::scopeMotion(bool reduceMotion) {
  if (reduceMotion) return std::nullopt;
  return Motion::Curve::spring(0.25, 0.85);
}

// Does not call onScope_, so a caller may answer a reported choice with it without causing a loop.
// A scope that matches no entry of apps_ leaves every chip unselected.
void AppScopeBar::setScope(std::optional<QString> scope, bool chosen) {
  scope_ = std::move(scope);
  const std::optional<Motion::Curve> motion = chosen ? scopeMotion(Zor::reduceMotion()) : std::nullopt;
  for (std::size_t i = 0; i < chips_.size(); ++i) {
    // Chip 0 stands for no value and chip i for apps_[i - 1]. With applications a and b and scope
    // b, chip 2 matches; with no scope, chip 0 does, as two empty optionals are equal.
    const std::optional<QString> value = i == 0 ? std::nullopt : std::optional(apps_[i - 1].id);
    static_cast<ScopeChip*>(chips_[i])->setSelected(value == scope_, motion);
  }
}

std::vector<QAbstractButton*> AppScopeBar::chips() const {
  return chips_;
}

// The raw animation value, which a spring may carry briefly past 0 or 1. An index out of range
// throws, through at().
double AppScopeBar::chipSelection(std::size_t index) const {
  return static_cast<const ScopeChip*>(chips_.at(index))->selection();
}

void AppScopeBar::rebuild() {
  for (QAbstractButton* chip : chips_) delete chip;
  chips_.clear();
  // Deleting the chips has already removed their layout items, so the loop below clears the
  // stretch left by the previous build; without it, stretches would pile up. The button itself is
  // kept and is added again after the new chips.
  row_->removeWidget(add_);
  while (row_->count() > 0) delete row_->takeAt(0);
  auto addChip = [this](std::optional<QString> value, QIcon icon, QString symbol, const QString& label) {
    auto* chip = new ScopeChip(std::move(icon), std::move(symbol), label, row_->parentWidget());
    // The value is copied into the slot, so a chip reports its own id without looking it up in
    // apps_.
    connect(chip, &QAbstractButton::clicked, this, [this, value] {
      if (onScope_) onScope_(value);
    });
    chips_.push_back(chip);
    row_->addWidget(chip);
  };
  addChip(std::nullopt, QIcon(), "square.grid.2x2"_sym, tr("All apps"));
  for (const AppInfo& app : apps_) addChip(app.id, app.icon(), "app"_sym, app.name);
  row_->addWidget(add_);
  row_->addStretch(1);
  // New chips start unselected, so the current scope is applied again, without motion.
  setScope(scope_);
  // The strip is as high as its chips; the bar takes that height.
  setFixedHeight(row_->parentWidget()->sizeHint().height());
}

void AppScopeBar::togglePicker() {
  if (picker_) {
    // Closing hides the picker, which then deletes itself, and picker_ reads null from then on.
    picker_->close();
    return;
  }
  QSet<QString> exclude;
  // Applications that already have a chip are not offered again.
  for (const AppInfo& app : apps_) exclude.insert(app.id);
  // The picker's callback can run after a modal file dialog, by which time the bar may be gone;
  // the guarded pointer then makes it do nothing.
  QPointer<AppScopeBar> self(this);
  auto* picker = new AppPicker(
      directory_, services_, exclude,
      [self](const AppInfo& app) {
        if (self && self->onAdd_) self->onAdd_(app);
      },
      add_);
  picker_ = picker;
  picker->popUp();
}

}  // namespace zor
