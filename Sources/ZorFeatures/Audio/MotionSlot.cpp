/*
 * Stacks widgets in one slot and animates how much of its room each one takes. The public methods
 * look up a widget's entry in the private layout; a widget that was not added is ignored by
 * setShown() and reads as gone. A change sets the entry's target, its animation then moves
 * progress, and apply() turns progress into visibility and opacity. apply() also invalidates the
 * layout, so the size hints and setGeometry() follow the same progress.
 */
#include "ZorFeatures/Audio/MotionSlot.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "ZorFeatures/Design/Motion.h"

namespace zor {

// Lays the widgets on top of one another and takes the share of their room that matches their
// progress. The kit's Motion::Value knows no ease-in-out, so each widget runs on an animation with an
// easing curve of its own.
class MotionSlot::Layout final : public QLayout {
 public:
  // progress is what is drawn now and target is where it is heading; at rest they are equal. The
  // layout owns item until takeAt() hands it over, fade belongs to the content widget, and motion
  // is a child of the layout.
  struct Entry {
    QLayoutItem* item = nullptr;
    QWidget* content = nullptr;
    QGraphicsOpacityEffect* fade = nullptr;
    QVariantAnimation* motion = nullptr;
    double progress = 0;
    double target = 0;
  };

  Layout(MotionSlot* slot, Style style) : QLayout(slot), slot_(slot), style_(std::move(style)) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
  }
  // QLayout leaves its items to the subclass. takeAt() returns null once the entries are used up,
  // which ends the loop.
  ~Layout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }

  void add(QWidget* content) {
    auto entry = std::make_unique<Entry>();
    // The callbacks below capture this pointer. It stays valid when entries_ grows, because the
    // vector moves the unique_ptr and not the Entry.
    Entry* e = entry.get();
    addChildWidget(content);
    content->hide();  // until shown, also when the slot comes on screen
    e->content = content;
    e->item = new QWidgetItem(content);
    e->fade = new QGraphicsOpacityEffect(content);
    e->fade->setEnabled(false);
    content->setGraphicsEffect(e->fade);
    e->motion = new QVariantAnimation(this);
    e->motion->setDuration(style_.durationMs);
    e->motion->setEasingCurve(style_.easing);
    connect(e->motion, &QVariantAnimation::valueChanged, this, [this, e](const QVariant& value) {
      // Setting the start or end value can emit valueChanged while the animation is stopped; such
      // a value must not overwrite progress.
      if (e->motion->state() != QAbstractAnimation::Running) return;
      e->progress = value.toDouble();
      apply(*e);
    });
    // Lands exactly on the target. stop() does not emit finished, so a run broken off in
    // setShown() does not jump to its end.
    connect(e->motion, &QVariantAnimation::finished, this, [this, e] {
      e->progress = e->target;
      apply(*e);
    });
    entries_.push_back(std::move(entry));
    apply(*e);
  }

  // Only add() puts widgets here.
  void addItem(QLayoutItem* item) override { delete item; }
  int count() const override { return int(entries_.size()); }
  QLayoutItem* itemAt(int index) const override {
    return index >= 0 && index < count() ? entries_[std::size_t(index)]->item : nullptr;
  }
  QLayoutItem* takeAt(int index) override {
    if (index < 0 || index >= count()) return nullptr;
    auto it = entries_.begin() + index;
    QLayoutItem* item = (*it)->item;
    // The animation goes before its entry, since its callbacks point into the entry. The item is
    // not deleted here: the caller takes it over.
    delete (*it)->motion;
    entries_.erase(it);
    invalidate();
    return item;
  }

  QSize sizeHint() const override { return measure([](const QLayoutItem& i) { return i.sizeHint(); }); }
  QSize minimumSize() const override {
    return measure([](const QLayoutItem& i) { return i.minimumSize(); });
  }
  QSize maximumSize() const override {
    // The same extent along the axis as measure() gives for the hint and the minimum; the other
    // axis is left unbounded.
    const int main = mainRoom(-1);
    return vertical() ? QSize(QLAYOUTSIZE_MAX, main) : QSize(main, QLAYOUTSIZE_MAX);
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override {
    return vertical() && std::ranges::any_of(entries_, [](const auto& e) {
             return e->progress > 0 && e->item->hasHeightForWidth();
           });
  }
  int heightForWidth(int width) const override { return mainRoom(width); }

  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    const int gaps = style_.gapBefore + style_.gapAfter;
    for (const auto& e : entries_) {
      // isHidden() is true only for a widget hidden itself, so shown widgets get their geometry
      // even while the slot is off screen.
      if (e->content->isHidden()) continue;
      // A widget sliding in lies partly outside the slot, which cuts it off.
      if (vertical()) {
        const int h = extent(*e, rect.width());
        // With gapBefore 12, gapAfter 0 and h 88, progress 0.25 gives an offset of -0.75 * 100 =
        // -75. The top lies at 12 - 75 = -63 and the bottom at 25, exactly the room that
        // mainRoom() reserves at that progress.
        const int offset = style_.moves ? int(std::lround(-(1 - e->progress) * (gaps + h))) : 0;
        e->content->setGeometry(rect.x(), rect.y() + style_.gapBefore + offset, rect.width(), h);
      } else {
        const QSize hint = e->item->sizeHint();
        // Across a horizontal slot the widget is cut to the slot's height if need be and centred;
        // its width stays at the hint even while the slot is narrower.
        const int h = std::min(rect.height(), hint.height());
        const int offset = style_.moves ? int(std::lround(-(1 - e->progress) * (gaps + hint.width()))) : 0;
        e->content->setGeometry(rect.x() + style_.gapBefore + offset, rect.y() + (rect.height() - h) / 2,
                                hint.width(), h);
      }
    }
  }

  Entry* find(const QWidget* content) const {
    for (const auto& e : entries_) {
      if (e->content == content) return e.get();
    }
    return nullptr;
  }

  // Sends an entry towards shown or gone, starting from its current progress. An animated run
  // takes the full durationMs even over part of the way: turned round at 0.4, it spends the whole
  // duration going from 0.4 to 0.
  void setShown(Entry& e, bool shown, bool animated) {
    const double target = shown ? 1 : 0;
    const bool running = e.motion->state() == QAbstractAnimation::Running;
    if (running && e.target == target) return;  // already on its way
    e.target = target;
    if (!running && e.progress == target) return;
    // start() does nothing on a running animation, so the old run has to stop first. progress
    // keeps the value it had reached.
    e.motion->stop();
    if (!animated || Motion::instant() || !slot_->isVisible()) {
      e.progress = target;
      apply(e);
      return;
    }
    // From wherever it is now, so a change on the way turns it round.
    e.motion->setStartValue(e.progress);
    e.motion->setEndValue(target);
    e.motion->start();
    // progress may still be 0 here. The new target of 1 is what lets apply() show the widget at
    // once instead of treating it as gone.
    apply(e);
  }

  bool isMoving() const {
    return std::ranges::any_of(entries_,
                               [](const auto& e) { return e->motion->state() == QAbstractAnimation::Running; });
  }

 private:
  bool vertical() const { return style_.axis == Axis::vertical; }

  int extent(const Entry& e, int width) const {
    if (!vertical()) return e.item->sizeHint().width();
    // A width of -1 means the width is not known yet, so the hint's height stands in for the
    // height for width.
    if (width > 0 && e.item->hasHeightForWidth()) return e.item->heightForWidth(width);
    return e.item->sizeHint().height();
  }

  // The room along the axis: every widget's own with its gaps, scaled by its progress.
  int mainRoom(int width) const {
    // Two widgets needing 100 and 60 with their gaps, at progress 0.25 and 0.75, take 25 + 45 =
    // 70. The sum stays a double and is rounded once, so rounding errors don't add up.
    double room = 0;
    for (const auto& e : entries_) {
      // Also keeps a progress below 0, which some easing curves produce, from taking room away
      // from the others.
      if (e->progress <= 0) continue;
      room += e->progress * (style_.gapBefore + style_.gapAfter + extent(*e, width));
    }
    return int(std::lround(room));
  }

  QSize measure(const std::function<QSize(const QLayoutItem&)>& size) const {
    // The cross size is the largest among the widgets with progress above 0 and is not scaled, so
    // it can change in one step when a widget arrives or leaves.
    int cross = 0;
    for (const auto& e : entries_) {
      if (e->progress <= 0) continue;
      const QSize s = size(*e->item);
      cross = std::max(cross, vertical() ? s.width() : s.height());
    }
    const int main = mainRoom(-1);
    return vertical() ? QSize(cross, main) : QSize(main, cross);
  }

  // Shows the entry at its progress: hidden when gone (and not coming), faded while under way, plain
  // in place.
  void apply(Entry& e) {
    // Both values count: a widget that is just setting out has progress 0 but target 1 and must
    // already be visible.
    const bool gone = e.progress <= 0 && e.target <= 0;
    if (e.content->isHidden() != gone) e.content->setVisible(!gone);
    const bool fading = !gone && e.progress < 1;
    e.fade->setEnabled(fading);
    // Easing curves such as InBack dip below 0, hence the clamp.
    if (fading) e.fade->setOpacity(std::clamp(e.progress, 0.0, 1.0));
    changed();
  }

  void changed() {
    // invalidate() drops this layout's cached sizes; updateGeometry() tells the layout around the
    // slot to ask for them again.
    invalidate();
    slot_->updateGeometry();
  }

  MotionSlot* slot_;
  Style style_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

MotionSlot::MotionSlot(Style style, QWidget* parent) : QWidget(parent) {
  // Read before style is moved from. The policy is Fixed along the axis, so the slot gets just its
  // hint there and glides as the hint changes.
  const bool vertical = style.axis == Axis::vertical;
  layout_ = new Layout(this, std::move(style));
  setSizePolicy(vertical ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed)
                         : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred));
}

void MotionSlot::add(QWidget* widget, bool shown) {
  layout_->add(widget);
  // A new entry starts at progress 0 and target 0, so shown = false changes nothing, and shown =
  // true puts the widget in place without a run.
  if (Layout::Entry* e = layout_->find(widget)) layout_->setShown(*e, shown, false);
}

void MotionSlot::setShown(QWidget* widget, bool shown, bool animated) {
  if (Layout::Entry* e = layout_->find(widget)) layout_->setShown(*e, shown, animated);
}

double MotionSlot::progress(const QWidget* widget) const {
  const Layout::Entry* e = layout_->find(widget);
  return e ? e->progress : 0;
}

bool MotionSlot::isShown(const QWidget* widget) const {
  const Layout::Entry* e = layout_->find(widget);
  // Goes by the target: true from the moment a widget starts to come, false from the moment it
  // starts to leave.
  return e && e->target == 1;
}

bool MotionSlot::isFading(const QWidget* widget) const {
  const Layout::Entry* e = layout_->find(widget);
  return e && e->fade->isEnabled();
}

bool MotionSlot::isMoving() const {
  return layout_->isMoving();
}

}  // namespace zor
