/*
 * Runs a row of exclusive segments whose selection is marked by a sliding pill. The control holds
 * the selected index, the hover and the pill's progress, and the segment buttons read them back
 * whenever they measure or paint themselves. A click only goes out as segmentPressed; the
 * selection changes when setSelectedIndex is called in answer. That setter lays the row out again,
 * refreshes the segments and starts the pill's motion. Titles have to be set first, because an
 * index without a segment counts as no selection.
 */
#include "ZorFeatures/Design/ZorSegmented.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"

namespace zor {
namespace {
// Both distances enter sizeHint() and layoutSegments(); the two must agree, or the last segment
// would miss the track's right edge.
constexpr int inset = 3;
constexpr int gap = 2;

QRectF lerp(const QRectF& a, const QRectF& b, qreal t) {
  return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
          a.height() + (b.height() - a.height()) * t};
}
}  // namespace

// One segment: a plain button drawing its hover fill and title; the control draws the pill below.
class SegmentedControl::Segment final : public QAbstractButton {
 public:
  Segment(SegmentedControl* control, int index, const QString& title)
      : QAbstractButton(control), control_(control), index_(index), hoverFill_(this) {
    setText(title);
    setAccessibleName(title);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, control,
            [control, index] { emit control->segmentPressed(index); });
  }

  QFont titleFont() const {
    const bool selected = control_->selected_ == index_;
    if (control_->size_ == Size::regular) {
      return Zor::font(Zor::TextStyle::callout, selected ? QFont::DemiBold : QFont::Normal);
    }
    return Zor::font(Zor::TextStyle::body, selected ? QFont::DemiBold : QFont::Medium);
  }

  QSize sizeHint() const override {
    const Metrics m = metrics(control_->size_);
    const QFontMetricsF fm(titleFont());
    // Rounded up so the title is not cut: at regular size a text 40.2 wide gives 41 + 2 * 14 = 69.
    return {int(std::ceil(fm.horizontalAdvance(text()))) + 2 * m.padX,
            int(std::ceil(fm.height())) + 2 * m.padY};
  }

  void refresh() {
    const bool hovered = control_->hover_.hovered() == index_;
    const bool selected = control_->selected_ == index_;
    hoverFill_.animateTo(hovered && !selected ? 1 : 0, hoverMotion());
    // Qt toggles a checkable button before it sends clicked, so pressing the selected segment
    // unchecks it; this brings the checked state back in line with selected_.
    setChecked(selected);
    update();
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    control_->segmentEntered(index_);
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    control_->segmentLeft(index_);
  }

  void paintEvent(QPaintEvent*) override {
    const bool selected = control_->selected_ == index_;
    const bool hovered = control_->hover_.hovered() == index_;
    const SegmentLook look = segmentLook(selected, hovered);
    QPainter p(this);
    // The fill may still be fading out when the segment becomes selected; without the second test
    // it would tint the pill underneath.
    if (hoverFill_.value() > 0 && !selected) {
      p.setOpacity(hoverFill_.value());
      Paint::fillRounded(p, rect(), metrics(control_->size_).pillRadius, Zor::hairline.resolve(this));
      // Back to full opacity, or the title would fade along with the fill.
      p.setOpacity(1);
    }
    p.setFont(titleFont());
    p.setPen(look.text.resolve(this));
    p.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  SegmentedControl* control_;
  int index_;
  Motion::Value hoverFill_;
};

SegmentedControl::SegmentLook SegmentedControl::segmentLook(bool selected, bool hovered) {
  if (selected) return {true, false, Zor::onInk};
  if (hovered) return {false, true, Zor::ink};
  return {false, false, Zor::secondary};
}

Motion::Curve SegmentedControl::selectionMotion(bool reduceMotion) {
  return reduceMotion ? Motion::Curve::easeOut(0.12) : Motion::Curve::spring(0.28, 0.79);
}

Motion::Curve SegmentedControl::hoverMotion() {
  return Motion::Curve::easeOut(0.12);
}

SegmentedControl::Metrics SegmentedControl::metrics(Size size) {
  // In order: track radius, pill radius, horizontal and vertical padding. Each pill radius is the
  // track radius less `inset` (9 - 3 = 6, 11 - 3 = 8), which keeps the two corners parallel.
  return size == Size::regular ? Metrics{9, 6, 14, 5} : Metrics{11, 8, 18, 7};
}

SegmentedControl::SegmentedControl(Size size, QWidget* parent)
    : QWidget(parent), size_(size), pillProgress_(this, 1) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void SegmentedControl::setTitles(const QStringList& titles) {
  for (Segment* s : segments_) delete s;
  segments_.clear();
  for (int i = 0; i < titles.size(); ++i) {
    auto* s = new Segment(this, i, titles[i]);
    // A child added to a parent that is already visible stays hidden until it is shown.
    s->show();
    segments_.push_back(s);
  }
  // The selection is kept by position, not by title: going from three titles to two drops index 2
  // but keeps index 1.
  if (selected_ && *selected_ >= int(segments_.size())) selected_.reset();
  updateGeometry();
  layoutSegments();
  for (Segment* s : segments_) s->refresh();
}

QStringList SegmentedControl::titles() const {
  QStringList result;
  for (const Segment* s : segments_) result << s->text();
  return result;
}

QList<QAbstractButton*> SegmentedControl::segments() const {
  QList<QAbstractButton*> result;
  for (Segment* s : segments_) result << s;
  return result;
}

void SegmentedControl::setSelectedIndex(std::optional<int> index) {
  if (index && (*index < 0 || *index >= int(segments_.size()))) index.reset();
  // Taken before selected_ and the layout change. In the middle of a motion this is the rectangle
  // between the two segments, so a new motion starts from there without a jump.
  const QRectF from = selected_ ? pillRect() : QRectF();
  // Sliding needs a segment at both ends; a first selection or a cleared one takes effect at once.
  const bool moves = selected_ && index && *selected_ != *index;
  selected_ = index;
  // Titles change weight with the selection, so the segments are laid out again.
  updateGeometry();
  layoutSegments();
  for (Segment* s : segments_) s->refresh();
  if (moves) {
    pillFrom_ = from;
    pillProgress_.setImmediately(0);
    pillProgress_.animateTo(1, selectionMotion(Zor::reduceMotion()));
  } else {
    pillProgress_.setImmediately(1);
  }
  update();
}

void SegmentedControl::segmentEntered(int index) {
  hover_.enter(index);
  // All segments, not just the entered one: the hover may have been taken from a neighbour whose
  // fill now has to fade out.
  for (Segment* s : segments_) s->refresh();
}

void SegmentedControl::segmentLeft(int index) {
  hover_.leave(index);
  for (Segment* s : segments_) s->refresh();
}

QSize SegmentedControl::sizeHint() const {
  int w = 2 * inset;
  int h = 0;
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    const QSize s = segments_[i]->sizeHint();
    // The gap stands before each segment but the first: widths 60, 70 and 80 give 6 + 60 + 72 + 82
    // = 220.
    w += s.width() + (i ? gap : 0);
    h = std::max(h, s.height());
  }
  return {w, h + 2 * inset};
}

QSize SegmentedControl::minimumSizeHint() const {
  return sizeHint();
}

QRectF SegmentedControl::pillRect() const {
  if (!selected_) return {};
  // The index is in range here, since setSelectedIndex() and setTitles() both drop one that has no
  // segment.
  const QRectF target = segments_[std::size_t(*selected_)]->geometry();
  const qreal t = pillProgress_.value();
  // A progress of 1 or more yields the segment's live geometry, so a pill at rest follows a
  // resize.
  return t >= 1 || pillFrom_.isNull() ? target : lerp(pillFrom_, target, t);
}

void SegmentedControl::layoutSegments() {
  int x = inset;
  for (Segment* s : segments_) {
    const int w = s->sizeHint().width();
    // A control lower than both insets together (6) would otherwise hand out a negative height.
    s->setGeometry(x, inset, w, std::max(0, height() - 2 * inset));
    x += w + gap;
  }
}

void SegmentedControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutSegments();
}

void SegmentedControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const Metrics m = metrics(size_);
  Paint::fillRounded(p, rect(), m.trackRadius, Zor::raised.resolve(this));
  Paint::strokeRoundedInside(p, rect(), m.trackRadius, Zor::hairline.resolve(this));
  const QRectF pill = pillRect();
  if (!pill.isNull()) {
    QPainterPath shape = Paint::roundedRect(pill, m.pillRadius);
    Paint::shadow(p, shape, QColor(0, 0, 0, 46), 2, QPointF(0, 1));
    Paint::fillRounded(p, pill, m.pillRadius, Zor::ink.resolve(this));
  }
}

}  // namespace zor
