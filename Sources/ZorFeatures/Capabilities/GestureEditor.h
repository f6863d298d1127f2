#pragma once

// The hold-and-move gestures of one control: a line per direction (the click, then up, down, left,
// right) with a menu of what it does. Every change hands over the whole new map, differing from the
// map shown in one direction only; recording a shortcut replaces that direction's menu by the
// recorder until a key is pressed or Escape cancels.
//
//   auto* editor = new GestureEditor(map, [this](const GestureMap& g) { onGestures(g); }, directory);
//
// Main thread only.

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "ZorCore/Model/ButtonAssignment.h"
#include "ZorFeatures/Capabilities/AppInfo.h"
#include "ZorFeatures/Design/ZorDropdown.h"

class QVBoxLayout;

namespace zor {

class ShortcutRecorder;

class GestureEditor final : public QWidget {
  Q_OBJECT

 public:
  using Choice = std::optional<ButtonAction>;

  GestureEditor(GestureMap gestures, std::function<void(const GestureMap&)> onChange,
                const AppDirectory& directory, QWidget* parent = nullptr);

  void setGestures(GestureMap gestures);
  const GestureMap& gestures() const { return gestures_; }

  // The menu of every direction: clicks, the desktop actions, then the applications already chosen
  // (in direction order, each once), recording, choosing an application and "Nothing".
  static std::vector<DropdownSection<Choice>> sections(const GestureMap& gestures);
  // The menu values that stand for the commands; never stored.
  static ButtonAction recordMarker();
  static ButtonAction openAppMarker();

  const std::optional<GestureDirection>& recordingFor() const { return recordingFor_; }
  // The direction's menu, or null while it records (for tests).
  ZorDropdown<Choice>* dropdown(GestureDirection direction) const;
  ShortcutRecorder* recorder() const { return recorder_; }

 private:
  void rebuild();
  void chose(GestureDirection direction, const Choice& choice);
  void change(GestureDirection direction, const Choice& action);

  GestureMap gestures_;
  std::function<void(const GestureMap&)> onChange_;
  const AppDirectory& directory_;
  std::optional<GestureDirection> recordingFor_;
  QVBoxLayout* lines_;
  std::array<ZorDropdown<Choice>*, 5> dropdowns_{};
  ShortcutRecorder* recorder_ = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace zor
