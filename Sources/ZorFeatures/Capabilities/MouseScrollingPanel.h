#pragma once

// The scrolling section of a mouse's page: the application's own handling of every mouse wheel
// (one setting for the whole computer, so no device), its smoothing, speed and direction, a box of
// lines to try it on, and what stands in its way (other scrolling utilities, a missing permission).
//
//   auto* panel = new MouseScrollingPanel(model);          // refreshes on the system clock
//   auto* panel = new MouseScrollingPanel(model, clock);   // tests: on a TestClock
//
// Every change of a control writes the whole scrolling setting and applies it at once
// (AppModel::applyMouseScrolling). While the panel is shown, a refresh runs at once and then every
// 2 s: it reads the other scrolling utilities and, while scrolling is on but not active, applies the
// setting again, so a permission granted meanwhile takes effect without the user. Turning scrolling
// on or off moves the card in 0.18 s: its background grows or shrinks to the new height while the
// content that goes fades out and the content that comes fades in. Main thread only.

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <optional>
#include <vector>

#include "ZorCore/Model/MouseScrollSettings.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"

class QLabel;
class QSpacerItem;
class QVariantAnimation;

namespace zor {

class AppModel;
class ScrollTestArea;
class StepSlider;

// What the panel shows, decided without a display.
struct MouseScrollingPresentation {
  MouseScrollingPresentation() = delete;

  static constexpr Duration refreshInterval = std::chrono::seconds(2);
  static constexpr int onOffMilliseconds = 180;
  // The speed slider: 0.5 to 3.0 in quarters, as positions 0 to 10.
  static constexpr double speedStep = 0.25;
  static constexpr int speedPositions = 10;
  static double speedAt(int position);
  static int positionOf(double speed);

  // The controls show while scrolling is on; the permission row above them only while applying
  // needs the permission.
  static bool showsControls(const MouseScrollSettings& settings) { return settings.isEnabled; }
  static bool showsPermissionRow(const MouseScrollSettings& settings, MouseScrollStatus status) {
    return settings.isEnabled && status == MouseScrollStatus::needsAccessibility;
  }
  // The warning naming the other scrolling utilities as a list of the current locale; none without.
  static std::optional<QString> otherAppsWarning(const QStringList& apps);
  // The speed with 0 to 2 fraction digits for the current locale, then "×".
  static QString speedText(double speed);
  // A direction's label; following the system names the system's own direction.
  static QString directionTitle(MouseScrollDirection direction, bool systemNatural);
};

class MouseScrollingPanel final : public ZorCard {
  Q_OBJECT

 public:
  // `model` and `clock` outlive the panel.
  explicit MouseScrollingPanel(AppModel& model, QWidget* parent = nullptr);
  MouseScrollingPanel(AppModel& model, Clock& clock, QWidget* parent = nullptr);

  // The other scrolling utilities as the last refresh found them; empty until the first.
  const QStringList& otherApps() const { return otherApps_; }
  // The refresh loop runs (while shown).
  bool isRefreshing() const { return loop_.isValid() && !loop_.isFinished(); }
  // Turning scrolling on or off is still moving the card.
  bool isSwitching() const { return onOff_ != nullptr; }

  // --- parts, for tests and accessibility tools ---
  ZorSwitch* enabledSwitch() const { return enabled_; }
  InlineMessage* otherAppsMessage() const { return otherAppsMessage_; }
  QWidget* permissionRow() const { return permissionRow_; }
  ZorButton* openSettingsButton() const { return openSettings_; }
  QWidget* controls() const { return controls_; }
  ZorSwitch* smoothSwitch() const { return smooth_; }
  ZorLabel* speedLabel() const { return speedValue_; }
  StepSlider* speedSlider() const { return speed_; }
  ZorSegmented<MouseScrollDirection>* directionPicker() const { return direction_; }
  ScrollTestArea* testArea() const { return testArea_; }
  ZorLabel* offText() const { return offText_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  static Task<void> refreshLoop(QPointer<MouseScrollingPanel> self, Clock& clock, std::stop_token token);
  // One turn of the refresh loop.
  void refreshOnce();
  // Writes one field into the stored setting, then applies the whole setting.
  void edit(const std::function<void(MouseScrollSettings&)>& change);
  void refresh();
  // The content that goes, drawn alone on a clear picture of the card.
  QPixmap pictureOf(const std::vector<QWidget*>& widgets) const;
  void startSwitching(const QPixmap& leaving, int oldHeight, const std::vector<QWidget*>& coming);
  void stepSwitching(double progress);
  void endSwitching();

  QPointer<AppModel> model_;
  Clock& clock_;
  QStringList otherApps_;
  std::optional<bool> shownEnabled_;

  // Turning on or off, while it moves.
  QVariantAnimation* onOff_ = nullptr;
  int switchFrom_ = 0;
  int switchTo_ = 0;
  QLabel* leaving_ = nullptr;
  QSpacerItem* hold_ = nullptr;
  std::vector<QPointer<QWidget>> coming_;
  std::optional<int> backgroundHeight_;
  TaskHandle loop_;

  ZorSwitch* enabled_;
  InlineMessage* otherAppsMessage_;
  QWidget* permissionRow_;
  ZorButton* openSettings_;
  QWidget* controls_;
  ZorSwitch* smooth_;
  ZorLabel* speedValue_;
  StepSlider* speed_;
  ZorSegmented<MouseScrollDirection>* direction_;
  ScrollTestArea* testArea_;
  ZorLabel* offText_;
};

}  // namespace zor
