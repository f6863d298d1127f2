#pragma once

// The permission banners of the devices home page: one per requirement some device waits for, in the
// order of bannerOrder, each naming the waiting devices, explaining the permission, offering the way
// to grant it and, while it is on screen, retrying the waiting devices every 2 seconds so that they
// connect by themselves once the permission is granted.
//
//   column->addWidget(new PermissionBanners(model, clock));   // hidden while nobody waits
//
// Banners are kept per requirement: a refresh gives a banner its new devices and leaves its feedback
// note and its retry loop alone.

#include <QPointer>
#include <map>
#include <optional>

#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"
#include "ZorFeatures/Overview/PermissionPresentation.h"

namespace zor {

class AppModel;

class PermissionBanner final : public ZorCard {
  Q_OBJECT

 public:
  using Button = PermissionPresentation::Button;

  // `model` and `clock` outlive the banner.
  PermissionBanner(ConnectionRequirement requirement, DeviceList devices, AppModel& model, Clock& clock,
                   QWidget* parent = nullptr);
  ~PermissionBanner() override;

  ConnectionRequirement requirement() const { return requirement_; }
  const DeviceList& devices() const { return devices_; }
  void setDevices(DeviceList devices);
  const PermissionPresentation& presentation() const { return presentation_; }
  // The note after a request the system did not grant; it stays as long as the banner.
  const std::optional<QString>& feedback() const { return feedback_; }

  // Asks the system again through the device manager; when it does not grant the permission, opens
  // the settings page and shows the note. What "Ask macOS again" starts.
  Task<void> request();
  // One numbered instruction line.
  static QWidget* step(int number, const QString& text);

  // Whether the retry loop runs (from the banner's showing to its hiding).
  bool isRetrying() const { return retries_.isValid() && !retries_.isCancelled() && !retries_.isFinished(); }

  ZorLabel* titleView() const { return title_; }
  ZorLabel* explanationView() const { return explanation_; }
  QWidget* stepsView() const { return steps_; }
  // The button for `button`, or null when the banner has none.
  ZorButton* button(Button button) const;
  InlineMessage* feedbackView() const { return feedbackView_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  static Task<void> runRequest(QPointer<PermissionBanner> self);
  static Task<void> retryOnce(QPointer<AppModel> model);
  void refresh();
  void rebuildSteps();
  void rebuildButtons();
  void pressed(Button button);
  void stopRetrying();

  ConnectionRequirement requirement_;
  DeviceList devices_;
  QPointer<AppModel> model_;
  Clock& clock_;
  PermissionPresentation presentation_;
  std::optional<QString> feedback_;
  TaskHandle retries_;

  ZorLabel* title_;
  ZorLabel* explanation_;
  QWidget* steps_;
  QWidget* buttonRow_;
  std::vector<std::pair<Button, ZorButton*>> buttons_;
  InlineMessage* feedbackView_;
};

class PermissionBanners final : public QWidget {
  Q_OBJECT

 public:
  // `model` and `clock` outlive the list.
  PermissionBanners(AppModel& model, Clock& clock, QWidget* parent = nullptr);

  // The banners shown, in order.
  std::vector<PermissionBanner*> banners() const;
  // Shows the current state at once (the list otherwise catches up on the next turn of the event loop).
  void refresh();

 private:
  QPointer<AppModel> model_;
  Clock& clock_;
  std::map<ConnectionRequirement, PermissionBanner*> banners_;
  DeferredRefresh* deferred_;
};

}  // namespace zor
