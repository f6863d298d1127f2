#include "Zorvane/HUDPresenter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ZorCore/Support/ZorError.h"
#include "ZorFeatures/Design/Zor.h"
#include "ZorFeatures/HUD/ZorHUDView.h"

namespace zor {

HUDPresenter::HUDPresenter(ViewMaker makeView, Clock& clock, VisibleArea visibleArea, QObject* parent)
    : QObject(parent), makeView_(std::move(makeView)), clock_(clock), visibleArea_(std::move(visibleArea)) {}

HUDPresenter::~HUDPresenter() {
  if (hideTask_) hideTask_->cancel();
  if (fadeTask_) fadeTask_->cancel();
}

std::optional<QRect> HUDPresenter::primaryScreenArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen && !QGuiApplication::screens().isEmpty()) screen = QGuiApplication::screens().constFirst();
  if (!screen) return std::nullopt;
  return screen->availableGeometry();
}

void HUDPresenter::makePanel() {
  // A frameless window of the tooltip kind above the others: the window manager leaves it alone, it
  // is in no taskbar or window list, it never becomes the active window, never takes the keyboard and
  // lets every click through to what lies below.
  panel_ =
      std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                             Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
  panel_->setObjectName(QStringLiteral("hud"));
  panel_->setAttribute(Qt::WA_TranslucentBackground);
  panel_->setAttribute(Qt::WA_ShowWithoutActivating);
  panel_->setAttribute(Qt::WA_X11DoNotAcceptFocus);
  panel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  panel_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(panel_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setAlpha(0);
}

void HUDPresenter::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  if (panel_) panel_->setWindowOpacity(alpha_);
}

void HUDPresenter::show(const HUDContent& content) {
  if (!panel_) makePanel();
  auto* layout = panel_->layout();
  QWidget* view = layout->count() > 0 ? layout->itemAt(0)->widget() : nullptr;
  if (auto* notice = qobject_cast<ZorHUDView*>(view)) {
    // The notice on screen takes the new content in place, so its symbol can change over.
    notice->setContent(content);
  } else {
    while (QLayoutItem* item = layout->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    std::unique_ptr<QWidget> made = makeView_(content);
    made->setFocusPolicy(Qt::NoFocus);
    view = made.get();
    layout->addWidget(made.release());
  }
  view->ensurePolished();
  // The panel's limits follow the view's new size now, not at the next layout pass.
  layout->activate();
  const QSize size = view->sizeHint();

  if (const std::optional<QRect> area = visibleArea_()) {
    const int x = qRound(area->x() + area->width() / 2.0 - size.width() * 0.5);
    // Its lower edge 14 % of the area's height above the area's bottom.
    const int y = qRound(area->y() + area->height() - area->height() * 0.14 - size.height());
    panel_->setGeometry(x, y, size.width(), size.height());
    panel_->update();
  } else {
    panel_->resize(size);
  }

  if (hideTask_) hideTask_->cancel();
  panel_->show();
  panel_->raise();
  fade(1, Zor::reduceMotion() ? Duration::zero() : fadeInDuration, false);
  hideTask_ = spawn([self = QPointer(this)](std::stop_token token) { return runHide(self, token); });
}

void HUDPresenter::fade(double target, Duration duration, bool hideWhenTransparent) {
  ++fadeGeneration_;
  if (fadeTask_) fadeTask_->cancel();
  fadeTask_.reset();
  if (duration <= Duration::zero()) {
    setAlpha(target);
    if (hideWhenTransparent && alpha_ == 0 && panel_) panel_->hide();
    return;
  }
  fadeTask_ = spawn([self = QPointer(this), generation = fadeGeneration_, from = alpha_, target, duration,
                     hideWhenTransparent](std::stop_token token) {
    return runFade(self, generation, from, target, duration, hideWhenTransparent, token);
  });
}

Task<void> HUDPresenter::runFade(QPointer<HUDPresenter> self, std::uint64_t generation, double from,
                                 double to, Duration duration, bool hideWhenTransparent,
                                 std::stop_token token) {
  Clock& clock = self->clock_;
  const Duration start = clock.uptime();
  for (;;) {
    try {
      co_await clock.sleep(frame, token);
    } catch (const CancellationError&) {
      co_return;
    }
    if (!self || self->fadeGeneration_ != generation) co_return;
    const double progress = std::chrono::duration<double>(clock.uptime() - start) / duration;
    if (progress >= 1) {
      self->setAlpha(to);
      // A notice shown again meanwhile started a fade of its own, which ended this one above.
      if (hideWhenTransparent && self->alpha_ == 0 && self->panel_) self->panel_->hide();
      co_return;
    }
    self->setAlpha(from + (to - from) * progress);
  }
}

Task<void> HUDPresenter::runHide(QPointer<HUDPresenter> self, std::stop_token token) {
  try {
    co_await self->clock_.sleep(holdDuration, token);
  } catch (const CancellationError&) {
  }
  if (token.stop_requested() || !self || !self->panel_) co_return;
  self->fade(0, fadeOutDuration, true);
}

}  // namespace zor
