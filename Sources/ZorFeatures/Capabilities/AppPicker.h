#pragma once

// The popover of the scope bar's "Add app" button: the applications running now (those not
// excluded), then "Choose another app…", which asks for any installed application. Picking one
// closes the popover and hands the application over. The list is read once, when the popover opens.
//
//   auto* picker = new AppPicker(directory, services, excluded, [](const AppInfo& app) { add(app); },
//   button); picker->popUp();
//
// Main thread only.

#include <QAbstractButton>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <vector>

#include "ZorFeatures/Capabilities/AppInfo.h"

namespace zor {

class AppServices;

class AppPicker final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int pickerWidth = 260;
  static constexpr int maxListHeight = 300;

  // A popover attached to `anchor`, which it points at from below; it deletes itself once closed.
  AppPicker(const AppDirectory& directory, const AppServices& services, QSet<QString> exclude,
            std::function<void(const AppInfo&)> onPick, QWidget* anchor);

  // Shows the popover under its anchor.
  void popUp();
  // The applications listed, in order.
  const std::vector<AppInfo>& listed() const { return listed_; }
  // One button per listed application, then "Choose another app…" (for tests).
  const std::vector<QAbstractButton*>& rows() const { return rows_; }

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void pick(const AppInfo& app);

  const AppDirectory& directory_;
  std::function<void(const AppInfo&)> onPick_;
  QPointer<QWidget> anchor_;
  std::vector<AppInfo> listed_;
  std::vector<QAbstractButton*> rows_;
};

}  // namespace zor
