/*
 * Draws a ring of spokes and turns the brightest one with a timer that runs between a show event
 * and the next hide event. A tick only advances step_ and asks for a repaint; paintEvent works out
 * the opacities from step_.
 */
#include "ZorFeatures/Overview/ActivitySpinner.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

ActivitySpinner::ActivitySpinner(int side, QWidget* parent) : QWidget(parent), side_(side) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(QCoreApplication::translate("Zorvane", "In progress"));
  timer_.setInterval(1000 / spokes);
  connect(&timer_, &QTimer::timeout, this, [this] {
    step_ = (step_ + 1) % spokes;
    update();
  });
}

void ActivitySpinner::showEvent(QShowEvent*) {
  if (!Motion::instant()) timer_.start();
}

void ActivitySpinner::hideEvent(QHideEvent*) {
  timer_.stop();
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor base = Zor::secondary.resolve(this);
  const QPointF centre = QRectF(rect()).center();
  const qreal outer = side_ / 2.0;
  const qreal inner = outer * 0.45;
  const qreal width = std::max(1.2, side_ / 8.0);
  for (int i = 0; i < spokes; ++i) {
    // The spoke at `step_` is the brightest; the ones behind it fade.
    const int age = (step_ - i + spokes) % spokes;
    QColor c = base;
    // With eight spokes, age 0 keeps the full alpha and age 7, the spoke just ahead, gets a
    // quarter of it.
    c.setAlphaF(float(base.alphaF() * (1.0 - 0.75 * age / (spokes - 1))));
    const qreal angle = 2 * M_PI * i / spokes - M_PI / 2;
    const QPointF dir(std::cos(angle), std::sin(angle));
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    // Round caps add half the pen's width at both ends, so the line is shortened by as much: at
    // side 12 it runs from 3.45 to 5.25.
    p.drawLine(centre + dir * (inner + width / 2), centre + dir * (outer - width / 2));
  }
}

}  // namespace zor
