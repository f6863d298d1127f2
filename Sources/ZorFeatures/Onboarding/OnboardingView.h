#pragma once

// The first-run walk-through: one 640 × 560 panel showing five steps one at a time (what the
// application does, the devices found, the permissions, what can get in the way, tips and the
// login item) above a footer with Back, the step dots, and Skip and Continue (or "Start using
// Zorvane" on the last step). Skipping or finishing marks the onboarding completed; it never closes
// itself: whoever shows it closes it when `AppModel::showsOnboarding` turns false.
//
//   auto* sheet = new OnboardingSheet(model, mainWindow);   // a sheet over the main window
//   sheet->open();                                          // any way it closes completes it
//
// Each step change builds the step's page anew, sliding it in from the side it comes from while the
// old page slides out the other way (fades only with reduce motion).

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "ZorCore/Support/Clock.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Onboarding/OnboardingPresentation.h"

class QGraphicsOpacityEffect;

namespace zor {

class AppModel;

class OnboardingView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize panelSize{640, 560};
  static constexpr int slide = 24;

  explicit OnboardingView(AppModel& model, OnboardingStep step = OnboardingStep::welcome,
                          Clock& clock = SystemClock::shared(), QWidget* parent = nullptr);

  OnboardingStep step() const { return step_; }
  // Whether the latest move went to a later step.
  bool forward() const { return forward_; }
  QWidget* page() const { return page_; }
  ZorButton* backButton() const { return back_; }
  QAbstractButton* skipButton() const { return skip_; }
  ZorButton* continueButton() const { return continue_; }
  ZorButton* startButton() const { return start_; }
  QWidget* dots() const { return dots_; }
  // How far each step dot is from a plain dot (0) towards the current one (1).
  std::vector<double> dotWeights() const;
  // The picture of the previous page while it slides out; none otherwise.
  QWidget* leavingPage() const { return leaving_; }

  // Moves by `offset` steps; nothing beyond either end.
  void go(int offset);
  // Marks the onboarding completed.
  void finish();

 signals:
  void stepChanged();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void leave();
  void showStep();
  void placePage(double progress);

  AppModel& model_;
  Clock& clock_;
  OnboardingStep step_;
  bool forward_ = true;
  QWidget* pageArea_;
  QPointer<QWidget> page_;
  QPointer<QWidget> leaving_;
  QGraphicsOpacityEffect* fade_ = nullptr;
  std::unique_ptr<Motion::Value> transition_;  // the page's way in, 0 → 1; none before the first move
  ZorButton* back_;
  QAbstractButton* skip_;
  ZorButton* continue_;
  ZorButton* start_;
  QWidget* dots_;
};

// The onboarding as a window-modal sheet. Closing it by any means (Escape, the window manager)
// completes the onboarding as Skip does; it closes itself once the onboarding is completed.
class OnboardingSheet final : public QDialog {
  Q_OBJECT

 public:
  explicit OnboardingSheet(AppModel& model, QWidget* parent = nullptr);

  OnboardingView* view() const { return view_; }

 private:
  AppModel& model_;
  OnboardingView* view_;
};

}  // namespace zor
