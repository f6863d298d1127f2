#pragma once

// One programmable control on the buttons page: its name, a note on what it does now, and a menu of
// what it can do (another button's function inside the mouse, a desktop action, gestures, a recorded
// shortcut, an application to open, nothing). The row decides nothing: every choice goes out
// through its callbacks, and the panel hands the row its new inputs once the mouse has been read
// again. It warns when the desktop has taken the control's click, records shortcuts and edits
// gestures in place.
//
//   auto* row = new ButtonRow(model, directory, panel->rowInputs(control),
//                             {.choose = [](const ButtonChoice& c) { … }, .gestures = …, .giveBack = …});
//   row->setInputs(panel->rowInputs(control));   // after every change
//
// While the panel writes the control, the menu, "Give back to the mouse", the conflict buttons and
// the gesture editor are disabled. Main thread only.

#include <QWidget>
#include <functional>

#include "ZorFeatures/Capabilities/ActionMenu.h"
#include "ZorFeatures/Capabilities/AppInfo.h"
#include "ZorFeatures/Capabilities/ButtonRowInputs.h"
#include "ZorFeatures/Design/ZorDropdown.h"

class QHBoxLayout;
class QVBoxLayout;

namespace zor {

class AppModel;
class ActivitySpinner;
class GestureEditor;
class ShortcutRecorder;
class ZorButton;
class ZorLabel;

class ButtonRow final : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(const ButtonChoice&)> choose;
    std::function<void(const GestureMap&)> gestures;
    std::function<void()> giveBack;
  };

  ButtonRow(AppModel& model, const AppDirectory& directory, ButtonRowInputs inputs, Callbacks callbacks,
            QWidget* parent = nullptr);

  void setInputs(ButtonRowInputs inputs);
  const ButtonRowInputs& inputs() const { return inputs_; }
  bool isRecording() const { return recorder_ != nullptr; }

  // The parts, for tests.
  ZorDropdown<ButtonChoice>* menu() const { return menu_; }
  ZorLabel* note() const { return note_; }
  ZorButton* giveBackButton() const { return giveBack_; }
  // The conflict note's buttons ("Use ⌘[ and ⌘] instead" may be null); null without a conflict.
  QWidget* conflictNote() const { return conflict_; }
  ZorButton* navigationButton() const { return navigation_; }
  ZorButton* desktopSettingsButton() const { return desktopSettings_; }
  GestureEditor* gestureEditor() const { return editor_; }
  ShortcutRecorder* recorder() const { return recorder_; }

 private:
  void chose(const ButtonChoice& choice);
  void refresh();
  void refreshConflict();
  void setRecording(bool on);
  void useShortcutsForNavigation();

  AppModel& model_;
  const AppDirectory& directory_;
  ButtonRowInputs inputs_;
  Callbacks callbacks_;

  QVBoxLayout* stack_;
  ZorLabel* name_;
  ZorLabel* note_;
  ActivitySpinner* spinner_;
  ZorButton* giveBack_;
  ZorDropdown<ButtonChoice>* menu_;
  QWidget* conflict_ = nullptr;
  ZorButton* navigation_ = nullptr;
  ZorButton* desktopSettings_ = nullptr;
  ShortcutRecorder* recorder_ = nullptr;
  GestureEditor* editor_ = nullptr;
};

}  // namespace zor
