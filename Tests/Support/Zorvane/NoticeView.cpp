/*
 * Draws a notice as a translucent rounded plate with a title and a detail line, and asks for a
 * width that fits the longer of the two.
 */
#include "Support/Zorvane/NoticeView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace zor::test {

NoticeView::NoticeView(HUDContent content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {}

QSize NoticeView::sizeHint() const {
  const QFontMetrics metrics(font());
  const int text = std::max(metrics.horizontalAdvance(content_.title),
                            metrics.horizontalAdvance(content_.detail.value_or(QString())));
  // The 48 covers the margin of 24 on both sides in paintEvent: a text 100 wide gives 148, raised
  // to 200, and one 300 wide gives 348.
  return {std::max(200, text + 48), 72};
}

void NoticeView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath plate;
  plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
  p.fillPath(plate, QColor(30, 30, 32, 230));
  p.setPen(Qt::white);
  const QRect title(24, 14, width() - 48, 22);
  p.drawText(title, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, content_.title);
  p.setPen(QColor(255, 255, 255, 160));
  p.drawText(title.translated(0, 24), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
             content_.detail.value_or(QString()));
}

}  // namespace zor::test
