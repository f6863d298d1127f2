/*
 * Shows one control as a line with its name, note, spinner, give-back button and menu, with
 * optional blocks below. Inputs flow in through setInputs, and refresh() derives the widgets from
 * them with ButtonRowLogic. User choices go out through callbacks_, and the row waits for new
 * inputs to show the result. Below the line come the conflict warning, the shortcut recorder and
 * the gesture editor, whose pointers are null while they are absent. The recorder does not depend
 * on the inputs: it stays open across refreshes until it reports a shortcut or is cancelled.
 */
#include "ZorFeatures/Capabilities/ButtonRow.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "ZorFeatures/Capabilities/ButtonRowLogic.h"
#include "ZorFeatures/Capabilities/GestureEditor.h"
#include "ZorFeatures/Capabilities/ShortcutRecorder.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Overview/ActivitySpinner.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace literals;
using namespace Qt::StringLiterals;

namespace {

// The symbol's frame width of 20 plus the line's spacing of 12, so blocks below start under the
// name; change the three together.
constexpr int indent = 32;

// Wraps `content` indented by the row's symbol column.
QWidget* indented(QWidget* content) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(indent, 0, 0, 0);
  row->setSpacing(0);
  // This makes the box the parent of `content`. refresh() and setRecording() rely on it: they
  // reach the box through parentWidget() and delete both together.
  row->addWidget(content);
  return box;
}

}  // namespace

ButtonRow::ButtonRow(AppModel& model, const AppDirectory& directory, ButtonRowInputs inputs,
                     Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      model_(model),
      directory_(directory),
      inputs_(std::move(inputs)),
      callbacks_(std::move(callbacks)) {
  stack_ = new QVBoxLayout(this);
  stack_->setContentsMargins(0, 10, 0, 10);
  stack_->setSpacing(8);

  auto* line = new QHBoxLayout;
  line->setSpacing(12);
  const QFont body = Zor::font(Zor::TextStyle::body);
  auto* symbol = new SymbolView("button.programmable"_sym, body.pixelSize(), Zor::secondary);
  symbol->setFrameWidth(20);
  line->addWidget(symbol);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  name_ = new ZorLabel(inputs_.control.name, body);
  note_ = new ZorLabel(QString(), Zor::font(Zor::TextStyle::caption), Zor::secondary);
  note_->setWordWrap(true);
  names->addWidget(name_);
  names->addWidget(note_);
  line->addLayout(names, 1);
  spinner_ = new ActivitySpinner(12);
  line->addWidget(spinner_);
  giveBack_ = new ZorButton(tr("Give back to the mouse"));
  connect(giveBack_, &QAbstractButton::clicked, this, [this] {
    // The callback is copied before the call, so it stays alive even if it destroys this row while
    // running. The other callbacks are called the same way.
    if (auto giveBack = callbacks_.giveBack) giveBack();
  });
  line->addWidget(giveBack_);
  // Starts empty; the refresh() at the end of the constructor fills in sections, selection and
  // label.
  menu_ = new ZorDropdown<ButtonChoice>({}, std::nullopt, QString(), std::nullopt, 250,
                                        [this](const ButtonChoice& c) { chose(c); });
  line->addWidget(menu_);
  stack_->addLayout(line);
  refresh();
}

void ButtonRow::setInputs(ButtonRowInputs inputs) {
  // Equal inputs change nothing, which spares the conflict block from being rebuilt.
  if (inputs == inputs_) return;
  inputs_ = std::move(inputs);
  refresh();
}

void ButtonRow::refresh() {
  const ButtonRowInputs& in = inputs_;
  name_->setText(in.control.name);
  if (const auto note = ButtonRowLogic::note(in)) {
    note_->setText(note->text);
    note_->setColor(note->isWarning ? Zor::warning : Zor::secondary);
    note_->show();
  } else {
    note_->hide();
  }
  spinner_->setVisible(in.isWorking);
  giveBack_->setVisible(ButtonRowLogic::offersGiveBack(in));
  giveBack_->setEnabled(!in.isWorking);
  menu_->setDropdownSections(ButtonRowLogic::sections(in));
  menu_->setSelection(ButtonRowLogic::selection(in));
  menu_->setLabel(ButtonRowLogic::label(in));
  menu_->setEnabled(!in.isWorking);
  refreshConflict();

  const GestureMap* gestures = in.assignment ? in.assignment->asGestures() : nullptr;
  // An existing editor is updated in place, so an edit that comes back as new inputs does not
  // replace the widget the user is working in.
  if (gestures && !editor_) {
    editor_ = new GestureEditor(
        *gestures,
        [this](const GestureMap& g) {
          if (auto onGestures = callbacks_.gestures) onGestures(g);
        },
        directory_);
    editor_->setObjectName(u"gestures"_s);
    stack_->addWidget(indented(editor_));
  } else if (gestures) {
    editor_->setGestures(*gestures);
  } else if (editor_) {
    QWidget* box = editor_->parentWidget();
    // Cleared first, so the check below skips the outgoing editor and a later refresh can create a
    // new one. The box is hidden at once because deleteLater takes effect only back in the event
    // loop.
    editor_ = nullptr;
    box->hide();
    box->deleteLater();
  }
  if (editor_) editor_->setEnabled(!in.isWorking);
}

void ButtonRow::refreshConflict() {
  const std::vector<MouseClick> conflicts = ButtonRowLogic::conflicts(inputs_);
  // The block is rebuilt on each refresh. Its deletion is deferred because a click on one of its
  // own buttons can lead here through a callback and setInputs. The two button pointers are
  // cleared because the buttons go with it.
  if (conflict_) {
    conflict_->hide();
    conflict_->deleteLater();
    conflict_ = nullptr;
    navigation_ = nullptr;
    desktopSettings_ = nullptr;
  }
  if (conflicts.empty()) return;
  auto* note = new QWidget;
  auto* row = new QHBoxLayout(note);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(new InlineMessage(InlineMessage::Kind::warning, ButtonRowLogic::conflictText(conflicts)), 1,
                 Qt::AlignTop);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(6);
  if (ButtonRowLogic::offersNavigationShortcuts(conflicts)) {
    navigation_ = new ZorButton(tr("Use ⌘[ and ⌘] instead"), true);
    connect(navigation_, &QAbstractButton::clicked, this, &ButtonRow::useShortcutsForNavigation);
    buttons->addWidget(navigation_, 0, Qt::AlignRight);
  }
  desktopSettings_ = new ZorButton(tr("Open Keyboard Settings"));
  connect(desktopSettings_, &QAbstractButton::clicked, this,
          [this] { model_.services().openDesktopAndDockSettings(); });
  buttons->addWidget(desktopSettings_, 0, Qt::AlignRight);
  buttons->addStretch(1);
  row->addLayout(buttons);
  // A second write of the control must not start while one runs.
  if (navigation_) navigation_->setEnabled(!inputs_.isWorking);
  conflict_ = indented(note);
  // Index 1 is directly below the main line; an open recorder or editor moves down.
  stack_->insertWidget(1, conflict_);
}

// Two menu entries are requests rather than assignments: one opens the recorder, the other the
// application dialog, and a choice is reported once the user has completed it. Other entries are
// reported as they are.
void ButtonRow::chose(const ButtonChoice& choice) {
  if (choice.as<ButtonChoice::RecordShortcut>()) {
    setRecording(true);
    return;
  }
  if (choice.as<ButtonChoice::ChooseApp>()) {
    if (const std::optional<AppInfo> app = directory_.choose(window())) {
      if (auto choose = callbacks_.choose)
        choose(ButtonChoice::action(ButtonAction::openApp(AppLaunch{app->id, app->name})));
    }
    return;
  }
  if (auto choose = callbacks_.choose) choose(choice);
}

void ButtonRow::setRecording(bool on) {
  // recorder_ itself is the state, so asking for the current state again does nothing.
  if (on == (recorder_ != nullptr)) return;
  if (!on) {
    QWidget* box = recorder_->parentWidget();
    recorder_ = nullptr;
    box->hide();
    // Deferred, because the recorder's own callbacks lead here and it must survive until they
    // return.
    box->deleteLater();
    return;
  }
  QPointer<ButtonRow> self(this);
  recorder_ = new ShortcutRecorder(
      [self](const KeyShortcut& s) {
        if (!self) return;
        // The recorder is closed before the shortcut is reported, since the callback may change or
        // destroy the row; nothing of the row is used after it.
        self->setRecording(false);
        if (auto choose = self->callbacks_.choose) choose(ButtonChoice::action(ButtonAction::shortcut(s)));
      },
      [self] {
        if (self) self->setRecording(false);
      });
  auto* box = indented(recorder_);
  box->layout()->setAlignment(recorder_, Qt::AlignLeft);
  // The main line is at 0 and a conflict warning, if shown, at 1, so the recorder goes below both
  // and above the gesture editor.
  stack_->insertWidget(conflict_ ? 2 : 1, box);
}

void ButtonRow::useShortcutsForNavigation() {
  // A replacement gesture map takes precedence over a single choice; with neither, nothing is
  // reported.
  const ButtonRowLogic::Replacement r = ButtonRowLogic::navigationReplacement(inputs_);
  if (r.gestures) {
    if (auto onGestures = callbacks_.gestures) onGestures(*r.gestures);
  } else if (r.choice) {
    if (auto choose = callbacks_.choose) choose(*r.choice);
  }
}

}  // namespace zor
