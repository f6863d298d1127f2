#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "Support/ZorFeatures/LiveMotion.h"
#include "ZorFeatures/Audio/MotionSlot.h"
#include "ZorFeatures/Design/Motion.h"

// The place where widgets come and go with motion, on real time.

namespace zor {
namespace {

using test::LiveMotion;

// A red block.
class Block final : public QWidget {
 public:
  QSize sizeHint() const override { return {100, 40}; }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// A column of a 30-point header, the slot (a 12-point gap above its widget, sliding in from the top)
// and a marker whose position shows the room the slot takes.
struct Column {
  static constexpr int top = 30;
  QWidget window;
  MotionSlot* slot;
  Block* block = new Block;
  QWidget* marker = new QWidget;

  explicit Column(bool onScreen = true, int durationMs = 200)
      : slot(new MotionSlot({MotionSlot::Axis::vertical, 12, 0, true, durationMs, QEasingCurve::InOutQuad})) {
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(top);
    column->addWidget(slot);
    marker->setFixedHeight(10);
    column->addWidget(marker);
    column->addStretch(1);
    slot->add(block);
    window.resize(300, 200);
    if (onScreen) window.show();
    settleLayout();
  }

  void settleLayout() {
    QCoreApplication::sendPostedEvents();
    window.layout()->activate();
  }
  bool faded() const { return slot->isFading(block); }
  // Waits for the motion to end, noting where the marker was on the way.
  std::vector<int> follow() {
    std::vector<int> marks;
    QElapsedTimer clock;
    clock.start();
    while (slot->isMoving() && clock.elapsed() < 3000) {
      QTest::qWait(5);
      marks.push_back(marker->y());
    }
    settleLayout();
    return marks;
  }
};

TEST(MotionSlot, ComesAndGoesWithMotionAndEndsInPlace) {
  LiveMotion live;
  Column c;
  EXPECT_TRUE(c.block->isHidden());
  EXPECT_EQ(c.marker->y(), Column::top);

  c.slot->setShown(c.block, true, true);
  EXPECT_TRUE(c.slot->isMoving());
  EXPECT_FALSE(c.block->isHidden());  // on its way, still transparent
  EXPECT_TRUE(c.faded());
  const std::vector<int> in = c.follow();
  EXPECT_TRUE(std::ranges::is_sorted(in));
  EXPECT_TRUE(std::ranges::all_of(in, [](int y) { return y >= Column::top && y <= Column::top + 52; }));
  EXPECT_EQ(c.slot->progress(c.block), 1);
  EXPECT_FALSE(c.faded());
  EXPECT_EQ(c.block->geometry(), QRect(0, 12, 300, 40));
  EXPECT_EQ(c.marker->y(), Column::top + 52);

  c.slot->setShown(c.block, false, true);
  EXPECT_FALSE(c.block->isHidden());  // leaves before it hides
  EXPECT_TRUE(c.slot->isMoving());
  const std::vector<int> out = c.follow();
  EXPECT_TRUE(std::ranges::is_sorted(out, std::greater<>()));
  EXPECT_TRUE(c.block->isHidden());
  EXPECT_EQ(c.marker->y(), Column::top);
}

// On its way in the block lies partly above the slot; nothing of it shows there.
TEST(MotionSlot, ASlidingWidgetIsCutAtTheSlotsEdge) {
  LiveMotion live;
  Column c(true, 4000);  // slow, so that a busy machine still catches it on the way
  const QColor background = c.window.grab().toImage().pixelColor(150, 5);
  c.slot->setShown(c.block, true, true);
  int seen = 0;
  while (c.slot->isMoving() && seen < 3) {
    QTest::qWait(60);
    const QImage picture = c.window.grab().toImage();
    if (!c.slot->isMoving() || c.block->y() >= 0 || c.slot->progress(c.block) <= 0) continue;
    ++seen;
    for (int y = 0; y < Column::top; y += 2) ASSERT_EQ(picture.pixelColor(150, y), background) << y;
  }
  EXPECT_EQ(seen, 3);
}

TEST(MotionSlot, AChangeOnTheWayTurnsRoundAndEndsOnTheNewest) {
  LiveMotion live;
  Column c;
  c.slot->setShown(c.block, true, true);
  QTest::qWait(60);
  const double reached = c.slot->progress(c.block);
  c.slot->setShown(c.block, false, true);
  EXPECT_EQ(c.slot->progress(c.block), reached);  // from where it was, without a jump
  EXPECT_FALSE(c.slot->isShown(c.block));
  c.follow();
  EXPECT_TRUE(c.block->isHidden());
  EXPECT_EQ(c.marker->y(), Column::top);

  for (bool shown : {true, false, true}) c.slot->setShown(c.block, shown, true);
  c.follow();
  EXPECT_FALSE(c.block->isHidden());
  EXPECT_FALSE(c.faded());
  EXPECT_EQ(c.marker->y(), Column::top + 52);
}

TEST(MotionSlot, JumpsWithoutMotionOffScreenOrWhenNotAnimated) {
  struct Case {
    const char* name;
    bool instant;
    bool onScreen;
    bool animated;
  };
  const Case cases[] = {
      {"instant", true, true, true},
      {"off screen", false, false, true},
      {"not animated", false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Motion::setInstant(k.instant);
    Column c(k.onScreen);
    c.slot->setShown(c.block, true, k.animated);
    EXPECT_FALSE(c.slot->isMoving());
    EXPECT_EQ(c.slot->progress(c.block), 1);
    EXPECT_FALSE(c.faded());
    c.settleLayout();
    EXPECT_EQ(c.marker->y(), Column::top + 52);
    c.slot->setShown(c.block, false, k.animated);
    EXPECT_TRUE(c.block->isHidden());
    Motion::setInstant(true);
  }
}

// Two widgets in one place: the room glides from one's to the other's while they cross-fade.
TEST(MotionSlot, TwoWidgetsCrossFadeInOnePlace) {
  LiveMotion live;
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* slot = new MotionSlot({MotionSlot::Axis::vertical, 0, 0, false, 150, QEasingCurve::OutQuad});
  column->addWidget(slot);
  column->addStretch(1);
  auto* tall = new Block;
  auto* short_ = new QWidget;
  short_->setFixedHeight(20);
  slot->add(tall, true);
  slot->add(short_);
  window.resize(300, 200);
  window.show();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(slot->sizeHint().height(), 40);

  slot->setShown(tall, false, true);
  slot->setShown(short_, true, true);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(slot->isMoving());
  EXPECT_FALSE(tall->isHidden());
  EXPECT_FALSE(short_->isHidden());
  EXPECT_EQ(short_->y(), tall->y());  // on top of each other
  QElapsedTimer clock;
  clock.start();
  while (slot->isMoving() && clock.elapsed() < 3000) QTest::qWait(5);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(tall->isHidden());
  EXPECT_FALSE(short_->isHidden());
  EXPECT_EQ(slot->sizeHint().height(), 20);
  EXPECT_EQ(slot->height(), 20);
}

}  // namespace
}  // namespace zor
