#pragma once

// A sample of the per-application button choices drawn from fixed data, for the snapshot sheets:
// the scope bar with two applications, the note of an application scope and three button rows in
// their typical states. It needs no device; its callbacks do nothing.
//
//   auto* sample = new ButtonsPerAppSample(model);   // "buttons-per-app" in the snapshot mode

#include <QWidget>
#include <optional>
#include <vector>

#include "ZorCore/Capabilities/ProgrammableControl.h"
#include "ZorFeatures/Capabilities/AppInfo.h"

namespace zor {

class AppModel;
class AppScopeBar;
class ButtonRow;

class ButtonsPerAppSample final : public QWidget {
  Q_OBJECT

 public:
  // The first sample application, shown at first, and the second.
  static constexpr const char* firstApp = "org.mozilla.firefox";
  static constexpr const char* secondApp = "org.gnome.Nautilus";

  explicit ButtonsPerAppSample(AppModel& model, QWidget* parent = nullptr);
  ButtonsPerAppSample(AppModel& model, const AppDirectory& directory, QWidget* parent = nullptr);

  // Middle Button, Back and Forward, as a mouse would report them.
  static std::vector<ProgrammableControl> sample();

  const std::optional<QString>& scope() const { return scope_; }
  AppScopeBar* scopeBar() const { return bar_; }
  const std::vector<ButtonRow*>& rows() const { return rows_; }

 private:
  std::optional<QString> scope_ = QString::fromLatin1(firstApp);
  AppScopeBar* bar_;
  std::vector<ButtonRow*> rows_;
};

}  // namespace zor
