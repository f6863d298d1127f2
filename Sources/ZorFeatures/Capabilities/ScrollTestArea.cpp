/*
 * Builds a small box of numbered lines that the user can scroll to feel the current settings.
 * Three layers make up the box: a painted surface, a transparent scroll area with the rows, and a
 * border on top that lets the mouse through. The border is in no layout, so an event filter on the
 * box keeps it at the box's size.
 */
#include "ZorFeatures/Capabilities/ScrollTestArea.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Zor.h"
#include "ZorFeatures/Design/ZorLabel.h"
#include "ZorFeatures/Design/ZorScrollBars.h"

namespace zor {

namespace {

// The box behind the scroll area: surface, hairline border inside its edge.
class Box final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint::fillRounded(p, rect(), Zor::Radius::small, Zor::surface.resolve(this));
  }
};

// The border goes over the rows, so striped rows never cover it.
class Border final : public QWidget {
 public:
  // Without this attribute the border, lying over the whole box, would take the wheel events and
  // clicks meant for the scroll area.
  explicit Border(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint::strokeRoundedInside(p, rect(), Zor::Radius::small, Zor::hairline.resolve(this));
  }
};

// The 80 rows, painted only where they are exposed.
class Lines final : public QWidget {
 public:
  explicit Lines(QWidget* box) : box_(box) {
    // The fixed height of all rows together is what gives the scroll area its range.
    setFixedHeight(ScrollTestArea::lineCount * ScrollTestArea::rowHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Stripes stay inside the box's rounded corners.
    const QRect boxRect(mapFrom(box_, QPoint(0, 0)), box_->size());
    // The box is mapped into this widget's own coordinates, so the clip stays still on screen
    // while the rows move: scrolled down by 100 pixels, its top left corner is at (0, 100) here.
    p.setClipPath(Paint::roundedRect(boxRect, Zor::Radius::small));
    p.setFont(Zor::number(13, QFont::Medium));
    const int first = std::max(1, event->rect().top() / ScrollTestArea::rowHeight + 1);
    const int last =
        std::min(ScrollTestArea::lineCount, event->rect().bottom() / ScrollTestArea::rowHeight + 1);
    for (int line = first; line <= last; ++line) {
      const QRect row(0, (line - 1) * ScrollTestArea::rowHeight, width(), ScrollTestArea::rowHeight);
      if (ScrollTestArea::isStriped(line)) p.fillRect(row, Zor::raised.resolve(this));
      p.setPen((ScrollTestArea::isPrimary(line) ? Zor::primary : Zor::secondary).resolve(this));
      p.drawText(row.adjusted(ScrollTestArea::padding, 0, -ScrollTestArea::padding, 0),
                 Qt::AlignLeft | Qt::AlignVCenter, ScrollTestArea::lineText(line));
    }
  }

 private:
  QWidget* box_;
};

}  // namespace

ScrollTestArea::ScrollTestArea(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(new ZorLabel(QCoreApplication::translate("Zorvane", "Try it here"),
                                 Zor::font(Zor::TextStyle::subheadline, QFont::Medium), Zor::primary));

  auto* box = new Box;
  box->setFixedHeight(boxHeight);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  // Fits the rows to the viewport's width; their fixed height is kept.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setAutoFillBackground(false);
  // The box is passed for its geometry only; setWidget makes the scroll area the owner of the
  // rows.
  auto* lines = new Lines(box);
  scroll_->setWidget(lines);
  // The scroll area gives its widget a filled background; the rows sit on the box's surface.
  lines->setAutoFillBackground(false);
  useZorScrollBars(scroll_);
  boxLayout->addWidget(scroll_);
  auto* border = new Border(box);
  // Keeps the border above the scroll area, which is a child of the same box.
  border->raise();
  box->installEventFilter(this);
  column->addWidget(box);
  border_ = border;
}

bool ScrollTestArea::eventFilter(QObject* watched, QEvent* event) {
  // The border follows each resize of the box. The event is then passed on, so the box still
  // handles it.
  if (event->type() == QEvent::Resize && border_ && watched == border_->parent()) {
    border_->setGeometry(static_cast<QWidget*>(watched)->rect());
  }
  return QWidget::eventFilter(watched, event);
}

QString ScrollTestArea::lineText(int line) {
  // The number is formatted first, so its digits and separators follow the user's locale.
  return QCoreApplication::translate("Zorvane", "Line %1").arg(QLocale().toString(line));
}

int ScrollTestArea::firstVisibleLine() const {
  // A line counts until it has scrolled out completely: one pixel short of a full row still gives
  // 1, a full row gives 2.
  return scroll_->verticalScrollBar()->value() / rowHeight + 1;
}

}  // namespace zor
