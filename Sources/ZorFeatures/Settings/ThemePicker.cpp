/*
 * Builds a row of checkable round buttons, one per theme, and keeps their marks in step with one
 * stored selection. A click first puts the marks back to that selection and then hands the clicked
 * theme to the callback; the mark moves once setSelection is called with the new theme.
 */
#include "ZorFeatures/Settings/ThemePicker.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ZorFeatures/Design/Design.h"

namespace zor {

namespace {

class Swatch final : public QAbstractButton {
 public:
  explicit Swatch(ZorSettings::Theme theme) : theme_(theme) {
    const QString name = displayName(theme);
    setToolTip(name);
    setAccessibleName(name);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(ThemePicker::swatchSize, ThemePicker::swatchSize);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // Only the circle takes presses.
  bool hitButton(const QPoint& pos) const override {
    // Distances are compared squared, from the centre (16, 16). A press at (16, 4) gives 144,
    // within 169, and counts; one at (4, 4) gives 288 and does not.
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= 13.0 * 13.0;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto look = PressableButton::look(isDown(), Zor::reduceMotion());
    const QPointF centre = QRectF(rect()).center();
    // Scaling works about the origin, so the centre is moved there and back; otherwise a scaled
    // swatch would slide off its place.
    p.translate(centre);
    p.scale(look.scale, look.scale);
    p.translate(-centre);

    const Zor::Palette& palette = Zor::palette(theme_);
    const bool dark = Zor::appearance(this) == Appearance::dark;
    const QRectF circle(3, 3, 26, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(dark ? palette.canvas.dark : palette.canvas.light);
    p.drawEllipse(circle);
    p.setBrush(dark ? palette.ink.dark : palette.ink.light);
    p.drawEllipse(circle.adjusted(7, 7, -7, -7));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Zor::strongHairline.resolve(this), 1));
    // A pen straddles its path: half its width inward keeps the outline inside the circle, and
    // likewise the rings below inside the widget, where they would be clipped.
    p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    if (isChecked()) {
      p.setPen(QPen(Zor::ink.resolve(this), 2));
      p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    } else if (hasFocus()) {
      p.setPen(QPen(Zor::secondary.resolve(this), 1));
      p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
  }

 private:
  ZorSettings::Theme theme_;
};

}  // namespace

ThemePicker::ThemePicker(Theme selection, QWidget* parent) : QWidget(parent), selection_(selection) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  for (const Theme theme : allCases<Theme>()) {
    auto* swatch = new Swatch(theme);
    connect(swatch, &QAbstractButton::clicked, this, [this, theme] {
      // Qt has already toggled the clicked button by the time clicked arrives, so the marks must
      // be restored here.
      setSelection(selection_);  // the owner decides; until then the old one stays marked
      if (onChange_) onChange_(theme);
    });
    row->addWidget(swatch, 0, Qt::AlignVCenter);
    swatches_.push_back(swatch);
  }
  setSelection(selection);
}

void ThemePicker::setSelection(Theme theme) {
  selection_ = theme;
  const std::vector<Theme> themes = allCases<Theme>();
  // Index i means the same theme in both lists because the constructor filled swatches_ in
  // allCases order. setChecked does not emit clicked, so this cannot re-enter the click handler.
  for (std::size_t i = 0; i < swatches_.size(); ++i) swatches_[i]->setChecked(themes[i] == theme);
}

}  // namespace zor
