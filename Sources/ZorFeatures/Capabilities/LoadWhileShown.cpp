/*
 * Watches a panel's show and hide events and ties one cancellable load task to them, letting every
 * event through.
 */
#include "ZorFeatures/Capabilities/LoadWhileShown.h"

#include <QEvent>
#include <QWidget>

namespace zor {

LoadWhileShown::LoadWhileShown(QWidget* panel, Load load) : load_(std::move(load)) {
  panel->installEventFilter(this);
}

LoadWhileShown::~LoadWhileShown() {
  if (task_) task_->cancel();
}

bool LoadWhileShown::eventFilter(QObject* watched, QEvent* event) {
  // task_ stays set after a load ends, so another needs a Hide first.
  if (event->type() == QEvent::Show && !task_) {
    task_ = spawn([load = load_](std::stop_token token) { return load(std::move(token)); });
  } else if (event->type() == QEvent::Hide) {
    if (task_) task_->cancel();
    task_.reset();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zor
