#pragma once

// The settings window's Shortcuts page: one row per application action with its global shortcut —
// record it, see it, remove it. A shortcut is stored in the settings store and the whole map is
// registered with the desktop after every change. The page refuses shortcuts that would take over
// ordinary typing, keeps every key combination on at most one action, and notes per action when the
// desktop would not register its shortcut.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <set>

#include "ZorCore/Manager/ZorSettings.h"
#include "ZorFeatures/Design/Design.h"

namespace zor {

class AppModel;
class ShortcutRecorder;

class ShortcutSettings final : public QWidget {
  Q_OBJECT

 public:
  // A function key F1–F20, or at least one of control, option and command (shift alone does not
  // count).
  static bool isAllowed(const KeyShortcut& shortcut);
  // `map` with `shortcut` under `action` (none removes it) and the same combination (key code and
  // modifiers; the display text does not count) taken off every other action.
  static ZorSettings::HotKeys withShortcut(ZorSettings::HotKeys map, ZorAction action,
                                           const std::optional<KeyShortcut>& shortcut);
  enum class Note { none, taken, refused };
  // The note under an action: the desktop's refusal wins over the page's own.
  static Note note(ZorAction action, const std::set<ZorAction>& failures, std::optional<ZorAction> rejected);
  static QString noteText(Note note);

  // `model` outlives the page.
  explicit ShortcutSettings(AppModel& model, QWidget* parent = nullptr);

  // The record button of `action`: shows the recorder in that row (and closes one open elsewhere).
  void record(ZorAction action);
  // Stores `shortcut` for `action` (none removes it) and registers the whole map, or refuses it.
  void set(const std::optional<KeyShortcut>& shortcut, ZorAction action);

  std::optional<ZorAction> recording() const { return recording_; }
  std::optional<ZorAction> rejected() const { return rejected_; }

  ZorButton* recordButton(ZorAction action) const;
  // Null while the action has no shortcut.
  QAbstractButton* removeButton(ZorAction action) const;
  ZorLabel* noteView(ZorAction action) const;
  // Null unless that row records.
  ShortcutRecorder* recorder(ZorAction action) const;
  ZorLabel* footerView() const { return footer_; }

 private:
  struct Row {
    ZorLabel* note;
    ZorButton* record;
    QAbstractButton* remove;
    QHBoxLayout* trailing;
    QPointer<ShortcutRecorder> recorder;
  };
  void refresh();

  QPointer<AppModel> model_;
  std::optional<ZorAction> recording_;
  std::optional<ZorAction> rejected_;
  std::map<ZorAction, Row> rows_;
  ZorLabel* footer_ = nullptr;
};

}  // namespace zor
