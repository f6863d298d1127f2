#pragma once

// The choice between all applications and one: a row of chips ("All apps", one per application with
// choices of its own) and an "Add app" button whose popover lists the running applications. The bar
// shows the scope it is given and reports the user's choice; adding an application reports it and
// leaves the scope to the caller.
//
//   auto* bar = new AppScopeBar(directory, model.services(), apps, scope,
//                               [this](std::optional<QString> s) { panel->setScope(s); },
//                               [this](const AppInfo& app) { panel->addApp(app); });
//
// Main thread only.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ZorFeatures/Capabilities/AppInfo.h"
#include "ZorFeatures/Capabilities/AppPicker.h"
#include "ZorFeatures/Design/Motion.h"

class QHBoxLayout;

namespace zor {

class AppServices;

class AppScopeBar final : public QWidget {
  Q_OBJECT

 public:
  AppScopeBar(const AppDirectory& directory, const AppServices& services, std::vector<AppInfo> apps,
              std::optional<QString> scope, std::function<void(std::optional<QString>)> onScope,
              std::function<void(const AppInfo&)> onAdd, QWidget* parent = nullptr);

  // How a scope the user picks from a chip arrives: a short spring, or none with reduce motion on. The
  // rows below the bar cross-fade with it.
  static std::optional<Motion::Curve> scopeMotion(bool reduceMotion);

  void setApps(std::vector<AppInfo> apps);
  // `chosen`: the user picked this scope from a chip, so the selection moves with scopeMotion;
  // otherwise it jumps.
  void setScope(std::optional<QString> scope, bool chosen = false);
  const std::optional<QString>& scope() const { return scope_; }

  // The chips in order: all applications first (for tests).
  std::vector<QAbstractButton*> chips() const;
  // How selected chip `index` looks: 0 not at all, 1 fully (for tests).
  double chipSelection(std::size_t index) const;
  QAbstractButton* addButton() const { return add_; }
  // The open picker, or null.
  AppPicker* picker() const { return picker_.data(); }

 private:
  void rebuild();
  void togglePicker();

  const AppDirectory& directory_;
  const AppServices& services_;
  std::vector<AppInfo> apps_;
  std::optional<QString> scope_;
  std::function<void(std::optional<QString>)> onScope_;
  std::function<void(const AppInfo&)> onAdd_;
  QHBoxLayout* row_;
  std::vector<QAbstractButton*> chips_;
  QAbstractButton* add_;
  QPointer<AppPicker> picker_;
};

}  // namespace zor
