#pragma once

// The onboarding's pages and the blocks they share. Each page is built for one visit of its step
// (the panel makes a new one on every step change) and lays itself out from its top leading corner.
//
//   auto* page = makeOnboardingPage(OnboardingStep::devices, model, clock, parent);

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Onboarding/OnboardingPresentation.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"

class QVBoxLayout;

namespace zor {

class AppModel;

// The heading of a page: a symbol tile, a title and a subtitle that wraps.
class PageHeader final : public QWidget {
  Q_OBJECT

 public:
  PageHeader(const QString& symbol, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

  ZorLabel* titleView() const { return title_; }
  ZorLabel* subtitleView() const { return subtitle_; }

 private:
  ZorLabel* title_;
  ZorLabel* subtitle_;
};

// `from` moved `amount` (0 … 1) of the way to `to`, channel by channel.
QColor blendColors(const QColor& from, const QColor& to, double amount);

// Sends `value` towards `target`: along `curve` when `moves`, else at once. A new target gets a fresh
// Motion::Value that starts where the old one stands, because a Value that has run before opens its
// next run with one frame drawn at the end of the previous run. `follow` hears the new value's
// changes.
void moveValue(std::unique_ptr<Motion::Value>& value, QWidget* owner, double target, const Motion::Curve& curve,
               bool moves, const std::function<void(double)>& follow = {});

// A symbol beside a text that wraps (the welcome page's bullets, the done page's tips).
QWidget* bulletRow(const QString& symbol, const QString& text, QWidget* parent);

// What the application does.
class WelcomePage final : public QWidget {
  Q_OBJECT

 public:
  explicit WelcomePage(AppModel& model, QWidget* parent = nullptr);
};

// The devices this computer reports, each configurable or identified only; follows the manager.
class DevicesPage final : public QWidget {
  Q_OBJECT

 public:
  explicit DevicesPage(AppModel& model, QWidget* parent = nullptr);

  // One row per home device, in order; none while there are none.
  const std::vector<QWidget*>& rows() const { return rows_; }
  ZorLabel* emptyView() const { return empty_; }
  ZorLabel* noteView() const { return note_; }
  void refresh();

 private:
  AppModel& model_;
  QWidget* scroller_;
  QVBoxLayout* list_;
  ZorLabel* empty_;
  ZorLabel* note_;
  std::vector<QWidget*> rows_;
  DeferredRefresh* deferred_;
};

// Three tips and the open-at-login switch, which shows the login item as the system reports it.
class DonePage final : public QWidget {
  Q_OBJECT

 public:
  explicit DonePage(AppModel& model, QWidget* parent = nullptr);

  ZorSwitch* loginSwitch() const { return switch_; }
  // The message of the last failed change, shown under the switch.
  InlineMessage* errorView() const { return error_; }

 protected:
  void showEvent(QShowEvent*) override;

 private:
  void change(bool on);
  void showLoginItem();

  AppModel& model_;
  ZorSwitch* switch_;
  bool showing_ = false;  // the switch is being set to the system's state
  InlineMessage* error_ = nullptr;
  QVBoxLayout* column_;
};

// One permission: its symbol, title, reason and state, and an "Allow" button while it can be asked.
// A change of state on screen springs: the border and the symbol's colour change over and "Allowed"
// grows in from nothing.
class PermissionCard final : public QWidget {
  Q_OBJECT

 public:
  PermissionCard(const QString& symbol, const QString& title, QWidget* parent = nullptr);

  void set(const QString& reason, PermissionCardState state, bool hasAction);
  PermissionCardState state() const { return state_; }
  ZorLabel* reasonView() const { return reason_; }
  ZorButton* allowButton() const { return allow_; }
  StatusPill* pill() const { return pill_; }
  // How far the pill has grown in, 0 … 1 (1 when settled).
  double pillScale() const { return pillIn_->value(); }

 signals:
  void allowPressed();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PermissionCardState state_ = PermissionCardState::optional;
  QWidget* tile_;
  ZorLabel* reason_;
  ZorButton* allow_;
  StatusPill* pill_;
  std::unique_ptr<Motion::Value> needed_;       // the border's warning colour, 0 … 1
  std::unique_ptr<Motion::Value> allowedTint_;  // the symbol's success colour, 0 … 1
  std::unique_ptr<Motion::Value> pillIn_;
};

// The permissions, each with what needs it; polls every 1.5 s while on screen so that a permission
// granted in the desktop's settings turns its card and connects the devices that waited for it.
class PermissionsPage final : public QWidget {
  Q_OBJECT

 public:
  static constexpr Duration pollInterval = std::chrono::milliseconds(1500);

  explicit PermissionsPage(AppModel& model, Clock& clock = SystemClock::shared(), QWidget* parent = nullptr);
  ~PermissionsPage() override;

  PermissionCard* inputMonitoringCard() const { return input_; }
  PermissionCard* bluetoothCard() const { return bluetooth_; }
  PermissionCard* accessibilityCard() const { return accessibility_; }
  PermissionCard* audioRecordingCard() const { return audio_; }
  // "After switching on …" with "Quit & Reopen".
  QWidget* relaunchRow() const { return relaunch_; }
  bool isPolling() const { return polling_.has_value(); }
  void refresh();

 protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  static Task<void> poll(QPointer<PermissionsPage> self, std::stop_token token);
  static Task<void> pollOnce(QPointer<PermissionsPage> self);
  static Task<void> request(QPointer<PermissionsPage> self, QPointer<AppModel> model,
                            ConnectionRequirement requirement);
  void requestAccessibility();

  AppModel& model_;
  Clock& clock_;
  bool accessibilityAllowed_ = false;
  bool openedInputMonitoring_ = false;
  PermissionCard* input_;
  QWidget* relaunch_;
  PermissionCard* bluetooth_;
  PermissionCard* accessibility_;
  PermissionCard* audio_;
  std::optional<TaskHandle> polling_;
  DeferredRefresh* deferred_;
};

// One thing outside the application that fights with it.
class ConflictCard final : public QWidget {
  Q_OBJECT

 public:
  ConflictCard(const ConflictPresentation& card, QWidget* parent = nullptr);

  const ConflictPresentation& presentation() const { return card_; }
  ZorButton* actionButton() const { return action_; }

 signals:
  void actionPressed();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  ConflictPresentation card_;
  ZorButton* action_ = nullptr;
};

// What can get in the way: the vendor's software, mouse buttons the desktop takes, another
// equalizer as the output; or the all-clear line.
class ConflictsPage final : public QWidget {
  Q_OBJECT

 public:
  explicit ConflictsPage(AppModel& model, QWidget* parent = nullptr);

  const std::vector<ConflictCard*>& cards() const { return cards_; }
  QWidget* allClearView() const { return allClear_; }
  void refresh();

 protected:
  void showEvent(QShowEvent*) override;

 private:
  AppModel& model_;
  std::set<MouseClick> taken_;
  bool takenRead_ = false;
  QVBoxLayout* list_;
  QWidget* allClear_;
  std::vector<ConflictCard*> cards_;
  DeferredRefresh* deferred_;
};

// The page of a step.
QWidget* makeOnboardingPage(OnboardingStep step, AppModel& model, Clock& clock, QWidget* parent);

}  // namespace zor
