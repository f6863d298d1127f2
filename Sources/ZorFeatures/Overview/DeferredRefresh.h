#pragma once

// Coalesces change signals into one refresh at the next turn of the event loop, so that a burst of
// changes (a new device list, each device's own changes, a setting) redraws a page once.
//
//   refresh_ = new DeferredRefresh(this, [this] { refresh(); });
//   connect(&model, &AppModel::devicesChanged, refresh_, &DeferredRefresh::schedule);
//   connect(&settings, &ZorSettings::changed, refresh_, &DeferredRefresh::schedule);
//
// The refresh never runs after its owner (the parent) is gone.

#include <QObject>
#include <functional>

namespace zor {

class DeferredRefresh final : public QObject {
  Q_OBJECT

 public:
  DeferredRefresh(QObject* owner, std::function<void()> refresh);

  // Asks for one refresh; further calls before it runs add nothing.
  void schedule();
  bool isPending() const { return pending_; }
  // Runs a pending refresh now.
  void flush();

 private:
  std::function<void()> refresh_;
  bool pending_ = false;
};

}  // namespace zor
