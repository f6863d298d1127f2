/*
 * Replaces the style of a scroll area's two bars with one shared proxy style. Geometry, hit
 * testing and painting all go through subControlRect, so the thumb that is drawn and the areas
 * that react to the mouse come from the same calculation. Requests about other controls pass
 * through to the base style.
 */
#include "ZorFeatures/Design/ZorScrollBars.h"

#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {
namespace {

constexpr int extent = 8;
// Keeps the thumb large enough to grab when the content is very long.
constexpr int minThumb = 24;

// Lays a scroll bar out as one thumb over the whole groove; draws only the thumb.
class ScrollBarStyle final : public QProxyStyle {
 public:
  // Fusion comes with Qt on every platform, so what is not overridden here does not depend on the
  // native style.
  ScrollBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_ScrollBarExtent) return extent;
    if (metric == PM_ScrollBarSliderMin) return minThumb;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // A click beside the thumb jumps to that spot instead of scrolling by a page.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

  // The thumb's share of the groove is the page's share of the whole content. With length 400,
  // page step 400 and range 600 the thumb is 400 * 400 / 1000 = 160 long and can travel 240;
  // slider position 300 puts it at 120. The page areas are then 0 to 120 and 280 to 400.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect groove = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? groove.width() : groove.height();
    const int range = bar->maximum - bar->minimum;
    // An empty range fills the groove and avoids a division by zero. The product is computed in 64
    // bits because length times page step can exceed an int.
    const int thumb = range <= 0
                          ? length
                          : std::max(minThumb, int(qint64(length) * bar->pageStep / (range + bar->pageStep)));
    const int position = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                 std::max(0, length - thumb), bar->upsideDown);
    const QRect slider = horizontal ? QRect(groove.x() + position, groove.y(), thumb, groove.height())
                                    : QRect(groove.x(), groove.y() + position, groove.width(), thumb);
    switch (sub) {
      case SC_ScrollBarSlider:
        return slider;
      case SC_ScrollBarGroove:
        return groove;
      case SC_ScrollBarSubPage:
        return horizontal ? QRect(groove.x(), groove.y(), position, groove.height())
                          : QRect(groove.x(), groove.y(), groove.width(), position);
      case SC_ScrollBarAddPage:
        return horizontal
                   ? QRect(slider.right() + 1, groove.y(), groove.right() - slider.right(), groove.height())
                   : QRect(groove.x(), slider.bottom() + 1, groove.width(),
                           groove.bottom() - slider.bottom());
      // Arrow buttons get an empty rectangle, so they take no space.
      default:
        return {};
    }
  }

  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   const QPoint& pos, const QWidget* widget) const override {
    if (control != CC_ScrollBar) return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
    // The groove is left out because it covers the other three parts and would not tell them
    // apart.
    for (SubControl sub : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
      if (subControlRect(control, option, sub, widget).contains(pos)) return sub;
    }
    return SC_None;
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (control != CC_ScrollBar) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // With nothing to scroll, nothing is drawn.
    if (!bar || bar->maximum <= bar->minimum) return;
    const bool dragged = bar->state & State_Sunken && bar->activeSubControls & SC_ScrollBarSlider;
    const QRectF thumb =
        QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget)).adjusted(2, 2, -2, -2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush((dragged ? Zor::secondary : Zor::strongHairline).resolve(widget));
    painter->drawPath(Paint::capsule(thumb));
    painter->restore();
  }
};

QStyle* scrollBarStyle() {
  // QWidget::setStyle does not take ownership, so the bars can share one instance that must
  // outlive them.
  static ScrollBarStyle* style = new ScrollBarStyle;  // lives as long as the process
  return style;
}

}  // namespace

void useZorScrollBars(QAbstractScrollArea* area) {
  for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
    bar->setStyle(scrollBarStyle());
    // Only the thumb is painted, so Qt has to redraw what lies behind the bar; otherwise traces of
    // earlier thumb positions could remain.
    bar->setAttribute(Qt::WA_OpaquePaintEvent, false);
  }
}

}  // namespace zor
