#pragma once

// The settings window's Permissions page: Input Monitoring and Bluetooth, each with why it is needed,
// its state as the device manager knows it, and the one action that fits: none when granted, the
// desktop's settings when denied, a request otherwise. The rows follow the manager's permission map.

#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>

#include "ZorCore/Transport/ConnectionRequirement.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Settings/SettingsForm.h"

namespace zor {

class AppModel;

class PermissionRow final : public QWidget {
  Q_OBJECT

 public:
  enum class Action { none, openSystemSettings, request };
  // A requirement the manager has not read yet counts as not determined.
  static PermissionStatus status(const std::map<ConnectionRequirement, PermissionStatus>& permissions,
                                 ConnectionRequirement requirement);
  static Action action(PermissionStatus status);

  PermissionRow(AppModel& model, ConnectionRequirement requirement, const QString& purpose,
                QWidget* parent = nullptr);

  ConnectionRequirement requirement() const { return requirement_; }
  // The pill while granted, else null.
  StatusPill* grantedPill() const;
  // The button shown (Request or Open System Settings), else null.
  ZorButton* button() const;

  void refresh();

 private:
  void pressed();

  QPointer<AppModel> model_;
  ConnectionRequirement requirement_;
  Action action_ = Action::request;
  StatusPill* pill_;
  ZorButton* request_;
  ZorButton* open_;
};

class PermissionSettings final : public QWidget {
  Q_OBJECT

 public:
  explicit PermissionSettings(AppModel& model, QWidget* parent = nullptr);

  PermissionRow* row(ConnectionRequirement requirement) const;
  ZorLabel* footerView() const { return footer_; }

 private:
  std::map<ConnectionRequirement, PermissionRow*> rows_;
  ZorLabel* footer_;
};

}  // namespace zor
