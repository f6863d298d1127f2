#pragma once

// The on-screen notice: one small panel near the bottom centre of the screen that shows a notice for
// a moment and fades away, without ever taking the focus or a click from the application the user
// works in. One panel for the life of the process, reused by every notice; a ZorHUDView in it is
// kept too and handed each new content, which it swaps in with its own motion.
//
//   HUDPresenter hud([](const HUDContent& c) { return std::make_unique<ZorHUDView>(c); },
//   SystemClock::shared()); hud.show({"headphones", "WH-1000XM5", "Battery 76%"});
//
// Timing, on the presenter's clock: a 0.12 s fade-in (none with reduce motion), then 1.4 s after the
// latest show a 0.35 s fade-out, after which the panel is hidden unless a newer show brought it
// back meanwhile. Main thread only.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/HUD/HUDContent.h"

namespace zor {

class HUDPresenter final : public QObject {
  Q_OBJECT

 public:
  // Makes the view of a notice; its size hint is the panel's size. Called at the first notice, and
  // at every notice for views other than ZorHUDView.
  using ViewMaker = std::function<std::unique_ptr<QWidget>(const HUDContent&)>;
  // The screen area the notice is placed in (without panels and docks), or none without a screen.
  using VisibleArea = std::function<std::optional<QRect>()>;

  static constexpr Duration fadeInDuration = std::chrono::milliseconds(120);
  static constexpr Duration holdDuration = std::chrono::milliseconds(1400);
  static constexpr Duration fadeOutDuration = std::chrono::milliseconds(350);
  // The step of a fade: about one frame.
  static constexpr Duration frame = std::chrono::microseconds(16'667);

  // `clock` must outlive the presenter.
  HUDPresenter(ViewMaker makeView, Clock& clock, VisibleArea visibleArea = primaryScreenArea,
               QObject* parent = nullptr);
  ~HUDPresenter() override;

  // Shows `content` at once, replacing whatever notice is up, and restarts the 1.4 s count.
  void show(const HUDContent& content);

  // None before the first notice.
  QWidget* panel() const { return panel_.get(); }
  // The panel's opacity, 0 … 1.
  double alpha() const { return alpha_; }

  // The available area of the primary screen, else of the first screen.
  static std::optional<QRect> primaryScreenArea();

 private:
  void makePanel();
  void setAlpha(double alpha);
  // Animates the opacity from where it is; a newer fade takes over from an older one.
  void fade(double target, Duration duration, bool hideWhenTransparent);
  static Task<void> runFade(QPointer<HUDPresenter> self, std::uint64_t generation, double from, double to,
                            Duration duration, bool hideWhenTransparent, std::stop_token token);
  static Task<void> runHide(QPointer<HUDPresenter> self, std::stop_token token);

  ViewMaker makeView_;
  Clock& clock_;
  VisibleArea visibleArea_;
  std::unique_ptr<QWidget> panel_;
  double alpha_ = 0;
  std::optional<TaskHandle> hideTask_;
  std::optional<TaskHandle> fadeTask_;
  std::uint64_t fadeGeneration_ = 0;
};

}  // namespace zor
