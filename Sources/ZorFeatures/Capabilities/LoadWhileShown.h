#pragma once

// A panel's read of its device: starts each time the panel comes on screen (unless one still runs),
// stops when the panel leaves the screen or goes away.
//
//   LoadWhileShown loading_{this, [this](std::stop_token t) { return runLoad(this, t); }};
//
// Declare it after everything the read uses, so that it stops the read before those go.

#include <QObject>
#include <functional>
#include <optional>
#include <stop_token>

#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/TaskHandle.h"

class QWidget;

namespace zor {

class LoadWhileShown final : public QObject {
 public:
  using Load = std::function<Task<void>(std::stop_token)>;

  LoadWhileShown(QWidget* panel, Load load);
  ~LoadWhileShown() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Load load_;
  std::optional<TaskHandle> task_;
};

}  // namespace zor
