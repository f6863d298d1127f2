#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QWindow>

#include "Support/Async.h"
#include "Support/TestClock.h"
#include "Support/Zorvane/NoticeView.h"
#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/Design/Zor.h"
#include "ZorFeatures/HUD/ZorHUDView.h"
#include "Zorvane/HUDPresenter.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

// A presenter on virtual time over a screen area the test chooses.
struct Presenter {
  explicit Presenter(std::optional<QRect> area = QRect(0, 25, 1440, 1000),
                     HUDPresenter::ViewMaker makeView = test::makeNoticeView)
      : area(area), hud(std::move(makeView), clock, [this] { return this->area; }) {}

  void advance(Duration d) { clock.advance(d); }
  bool shown() const { return hud.panel() && hud.panel()->isVisible(); }
  QString title() const {
    auto* view = hud.panel() ? hud.panel()->findChild<test::NoticeView*>() : nullptr;
    return view ? view->content().title : QString();
  }

  // Destroyed last: runs out what the presenter's end cancelled.
  struct Settle {
    ~Settle() { TestClock::settle(); }
  } settle;
  TestClock clock;
  std::optional<QRect> area;
  HUDPresenter hud;
};

TEST(HUDPresenter, CentredFourteenPercentAboveTheBottomOfTheVisibleArea) {
  Presenter p;
  p.hud.show({"computermouse", "Mouse", "Connected"});
  const QSize size = test::NoticeView({"computermouse", "Mouse", "Connected"}).sizeHint();
  // The area's bottom is at 25 + 1000; the panel's lower edge 140 above it.
  EXPECT_EQ(p.hud.panel()->geometry(),
            QRect(720 - size.width() / 2, 1025 - 140 - size.height(), size.width(), size.height()));

  // A long title makes a wider panel around the same centre.
  p.hud.show({"headphones", "A headset with a very long name indeed, longer than most", std::nullopt});
  const QRect wide = p.hud.panel()->geometry();
  EXPECT_GT(wide.width(), size.width());
  EXPECT_NEAR(wide.x() + wide.width() / 2.0, 720, 1);
  EXPECT_EQ(wide.bottom() + 1, 885);

  // Without a screen the panel stays where it was, and still hides on time.
  p.area.reset();
  p.hud.show({"keyboard", "Keyboard", std::nullopt});
  EXPECT_EQ(p.hud.panel()->pos(), wide.topLeft());
  p.advance(HUDPresenter::holdDuration + HUDPresenter::fadeOutDuration + 20ms);
  EXPECT_FALSE(p.shown());
}

TEST(HUDPresenter, FadesInHoldsAndFadesOut) {
  Presenter p;
  EXPECT_EQ(p.hud.panel(), nullptr);
  p.hud.show({"keyboard", "Keyboard", std::nullopt});
  EXPECT_TRUE(p.shown());
  EXPECT_EQ(p.hud.alpha(), 0);
  p.advance(60ms);
  EXPECT_GT(p.hud.alpha(), 0.2);
  EXPECT_LT(p.hud.alpha(), 0.8);
  p.advance(80ms);
  EXPECT_EQ(p.hud.alpha(), 1);
  p.advance(1400ms - 140ms);  // 1.4 s after the show: the fade-out begins
  EXPECT_TRUE(p.shown());
  p.advance(200ms);
  EXPECT_GT(p.hud.alpha(), 0.2);
  EXPECT_LT(p.hud.alpha(), 0.8);
  EXPECT_TRUE(p.shown());
  p.advance(160ms);
  EXPECT_EQ(p.hud.alpha(), 0);
  EXPECT_FALSE(p.shown());
  EXPECT_EQ(p.clock.pendingSleepers(), 0);

  // The panel is kept for the next notice.
  QWidget* panel = p.hud.panel();
  p.hud.show({"keyboard", "Again", std::nullopt});
  EXPECT_EQ(p.hud.panel(), panel);
  EXPECT_TRUE(p.shown());
}

TEST(HUDPresenter, ALaterNoticeReplacesTheFirstAndRestartsTheCount) {
  Presenter p;
  p.hud.show({"keyboard", "First", std::nullopt});
  p.advance(500ms);
  p.hud.show({"computermouse", "Second", std::nullopt});
  EXPECT_EQ(p.title(), "Second");
  EXPECT_EQ(p.hud.panel()->findChildren<test::NoticeView*>().size(), 1);
  // 1.75 s after the first the panel is still fully there…
  p.advance(1250ms);
  EXPECT_EQ(p.hud.alpha(), 1);
  // …and gone 1.75 s after the second.
  p.advance(450ms);
  EXPECT_TRUE(p.shown());
  p.advance(100ms);
  EXPECT_FALSE(p.shown());
}

// The real notice is kept and takes each new content, its symbol changing over on screen.
TEST(HUDPresenter, AReplacingNoticeKeepsItsViewAndSwapsInTheNewContent) {
  Presenter p(QRect(0, 25, 1440, 1000), [](const HUDContent& c) { return std::make_unique<ZorHUDView>(c); });
  HUDPresenter& hud = p.hud;
  const bool wasInstant = Motion::instant();
  Motion::setInstant(false);
  hud.show({"waveform.slash", "Noise cancelling", "WH-1000XM5"});
  auto* view = hud.panel()->findChild<ZorHUDView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->leavingSymbol(), std::nullopt);
  p.advance(500ms);

  hud.show({"exclamationmark.triangle", "WH-1000XM5", "The device did not answer in time."});
  EXPECT_EQ(hud.panel()->findChildren<ZorHUDView*>(), QList<ZorHUDView*>{view});
  EXPECT_EQ(view->leavingSymbol(), "waveform.slash");
  EXPECT_EQ(hud.panel()->size(), view->sizeHint()) << "the panel follows the new content";

  // Without motion the swap is over at once.
  Motion::setInstant(true);
  hud.show({"slider.vertical.3", "Equalizer off", std::nullopt});
  EXPECT_EQ(hud.panel()->findChild<ZorHUDView*>(), view);
  EXPECT_EQ(view->leavingSymbol(), std::nullopt);
  EXPECT_EQ(view->content(), (HUDContent{"slider.vertical.3", "Equalizer off", std::nullopt}));
  EXPECT_EQ(hud.panel()->size(), view->sizeHint());

  // Once hidden, the next notice starts without a swap.
  Motion::setInstant(false);
  p.advance(HUDPresenter::holdDuration + HUDPresenter::fadeOutDuration + 20ms);
  EXPECT_FALSE(p.shown());
  hud.show({"headphones", "WH-1000XM5", "Connected"});
  EXPECT_EQ(view->leavingSymbol(), std::nullopt);
  Motion::setInstant(wasInstant);
}

TEST(HUDPresenter, ANoticeDuringTheFadeOutStaysUp) {
  Presenter p;
  p.hud.show({"keyboard", "First", std::nullopt});
  p.advance(1600ms);  // 0.2 s into the fade-out
  ASSERT_LT(p.hud.alpha(), 1);
  p.hud.show({"computermouse", "Second", std::nullopt});
  p.advance(300ms);  // past the end of the first fade-out
  EXPECT_TRUE(p.shown());
  EXPECT_EQ(p.hud.alpha(), 1);
  p.advance(1400ms + 350ms - 300ms + 50ms);
  EXPECT_FALSE(p.shown());
}

TEST(HUDPresenter, ReduceMotionShowsAtOnceButStillFadesOut) {
  const bool previous = Zor::reduceMotion();
  Zor::setReduceMotion(true);
  Presenter p;
  p.hud.show({"keyboard", "Keyboard", std::nullopt});
  EXPECT_EQ(p.hud.alpha(), 1);
  p.advance(1400ms + 175ms);
  EXPECT_GT(p.hud.alpha(), 0.2);
  EXPECT_LT(p.hud.alpha(), 0.8);
  p.advance(200ms);
  EXPECT_FALSE(p.shown());
  Zor::setReduceMotion(previous);
}

// The notice takes neither the focus nor a click from the window the user works in.
TEST(HUDPresenter, NeverTakesTheFocus) {
  QWidget work;
  work.setObjectName("main");
  work.resize(400, 300);
  work.show();
  work.activateWindow();
  ASSERT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == work.windowHandle(); }, 2000));

  Presenter p;
  p.hud.show({"keyboard", "Keyboard", std::nullopt});
  test::drainEvents();
  EXPECT_TRUE(p.shown());
  EXPECT_EQ(QGuiApplication::focusWindow(), work.windowHandle());
  EXPECT_EQ(QApplication::activeWindow(), &work);
  const QWindow* window = p.hud.panel()->windowHandle();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(window->flags().testFlag(Qt::WindowTransparentForInput));
}

// The panel draws nothing of its own: the notice's rounded corners show what lies beneath.
TEST(HUDPresenter, ThePanelIsTransparentAroundItsNotice) {
  Presenter p;
  p.hud.show({"headphones", "WH-1000XM5", "Battery 76%"});
  QWidget* panel = p.hud.panel();
  QImage image(panel->size() * 2, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(QColor(240, 200, 120));  // a backdrop
  {
    QPainter painter(&image);
    panel->render(&painter, {}, {}, QWidget::DrawChildren);
  }
  QDir().mkpath(ZOR_SNAPSHOT_DIR "/HUDPresenter");
  image.save(ZOR_SNAPSHOT_DIR "/HUDPresenter/panel.png");
  EXPECT_EQ(image.pixelColor(1, 1), QColor(240, 200, 120));  // a corner: the backdrop
  EXPECT_NE(image.pixelColor(image.width() / 2, 4), QColor(240, 200, 120));
}

}  // namespace
}  // namespace zor
