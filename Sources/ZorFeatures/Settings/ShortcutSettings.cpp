/*
 * Shows a row for each action and drives them all from one refresh, which derives notes, buttons
 * and the open recorder from the stored shortcuts, the model's failures, recording_ and rejected_.
 * Methods change that state first and call refresh last; the store's and the model's change
 * signals lead there too. A recorded shortcut passes through set, which either refuses it or
 * stores the new map, registers it and hands the failures to the model.
 */
#include "ZorFeatures/Settings/ShortcutSettings.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/Capabilities/ShortcutRecorder.h"
#include "ZorFeatures/Settings/SettingsForm.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

namespace {

// A bare symbol that acts as a button, in the secondary colour (primary while pressed).
class SymbolButton final : public QAbstractButton {
 public:
  SymbolButton(QString symbol, const QString& tip) : symbol_(std::move(symbol)) {
    setToolTip(tip);
    setAccessibleName(tip);
    setFixedSize(20, 20);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 14 pixel symbol with 3 pixels on each side fills the fixed size of 20.
    Symbols::paint(p, QRectF(3, 3, 14, 14), symbol_,
                   (isDown() ? Zor::primary : Zor::secondary).resolve(this));
  }

 private:
  QString symbol_;
};

}  // namespace

bool ShortcutSettings::isAllowed(const KeyShortcut& shortcut) {
  return ZorSettings::isAllowedHotKey(shortcut);
}

// The map is taken by value, so the caller's copy stays as it was. If one action holds a
// combination and another is given the same, the first loses its entry and the second gets it. The
// action's own entry is spared by the erase because insert_or_assign overwrites it anyway.
// Removing a shortcut that is not there changes nothing.
ZorSettings::HotKeys ShortcutSettings::withShortcut(ZorSettings::HotKeys map, ZorAction action,
                                                    const std::optional<KeyShortcut>& shortcut) {
  if (!shortcut) {
    map.erase(action);
    return map;
  }
  std::erase_if(map, [&](const auto& entry) {
    return entry.first != action && entry.second.keyCode == shortcut->keyCode &&
           entry.second.modifiers == shortcut->modifiers;
  });
  map.insert_or_assign(action, *shortcut);
  return map;
}

ShortcutSettings::Note ShortcutSettings::note(ZorAction action, const std::set<ZorAction>& failures,
                                              std::optional<ZorAction> rejected) {
  // An empty rejected compares unequal to every action, so no separate check is needed.
  if (failures.contains(action)) return Note::taken;
  if (rejected == action) return Note::refused;
  return Note::none;
}

QString ShortcutSettings::noteText(Note note) {
  switch (note) {
    case Note::taken:
      return tr("Another app already uses this shortcut. Choose another one.");
    case Note::refused:
      return tr("Use ⌘, ⌃ or ⌥ (or a function key), so typing is never taken over.");
    case Note::none:
      break;
  }
  return {};
}

ShortcutSettings::ShortcutSettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* form = new SettingsForm;
  column->addWidget(form);
  FormSection* section = form->addSection(
      std::nullopt,
      tr("These shortcuts work in any app while Zorvane is open, and also as mouse button actions "
         "(Buttons › Zorvane). A notice on screen confirms what happened."));
  footer_ = section->footerView();

  for (ZorAction action : allCases<ZorAction>()) {
    auto* rowWidget = new QWidget;
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(Zor::Spacing::m);
    auto* icon = new SymbolView(symbolName(action), 13, Zor::secondary);
    icon->setFrameWidth(20);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* labels = new QVBoxLayout;
    labels->setSpacing(2);
    auto* title = new ZorLabel(displayName(action), Zor::font(Zor::TextStyle::body));
    title->setWordWrap(true);
    labels->addWidget(title);
    // Starts empty; refresh supplies the text and hides the label while there is nothing to say.
    auto* note = new ZorLabel({}, Zor::font(Zor::TextStyle::caption), Zor::warning);
    note->setWordWrap(true);
    labels->addWidget(note);
    row->addLayout(labels, 1);
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(Zor::Spacing::s);
    auto* recordButton = new ZorButton(tr("Record shortcut"));
    recordButton->setMinimumWidth(110);
    connect(recordButton, &QAbstractButton::clicked, this, [this, action] { record(action); });
    trailing->addWidget(recordButton);
    auto* remove = new SymbolButton("xmark.circle.fill"_sym, tr("Remove shortcut"));
    connect(remove, &QAbstractButton::clicked, this, [this, action] { set(std::nullopt, action); });
    trailing->addWidget(remove);
    row->addLayout(trailing, 0);
    section->addRow(rowWidget);
    // The trailing layout is kept so that refresh can put a recorder into it later; the row starts
    // without one.
    rows_[action] = Row{note, recordButton, remove, trailing, nullptr};
  }

  // Storing a shortcut can bring refresh in through these signals before set has finished, so
  // refresh has to give a correct result at any point and when run several times.
  connect(&model.settings(), &ZorSettings::changed, this, &ShortcutSettings::refresh);
  connect(&model, &AppModel::changed, this, &ShortcutSettings::refresh);
  refresh();
}

void ShortcutSettings::record(ZorAction action) {
  // A new recording clears the last refusal. As recording_ holds a single action, moving it here
  // makes refresh close a recorder open in another row.
  rejected_.reset();
  recording_ = action;
  refresh();
}

void ShortcutSettings::set(const std::optional<KeyShortcut>& shortcut, ZorAction action) {
  if (!model_) return;
  // A refusal returns before anything is stored or registered, so the action keeps the shortcut it
  // had.
  if (shortcut && !isAllowed(*shortcut)) {
    rejected_ = action;
    refresh();
    return;
  }
  rejected_.reset();
  // The order matters: the new map is built from the stored one, saved, then registered as a
  // whole, and the failures of that registration replace the earlier ones before the final refresh
  // reads them.
  const ZorSettings::HotKeys map = withShortcut(model_->settings().hotKeys(), action, shortcut);
  model_->settings().setHotKeys(map);
  model_->setHotKeyFailures(model_->services().registerHotKeys(map));
  refresh();
}

ZorButton* ShortcutSettings::recordButton(ZorAction action) const {
  // at() throws for an action without a row; the constructor makes one for each value of allCases.
  return rows_.at(action).record;
}

QAbstractButton* ShortcutSettings::removeButton(ZorAction action) const {
  const Row& row = rows_.at(action);
  // isHidden tells whether the button itself was hidden, so the answer holds even while the page
  // is not on screen. The button is also hidden while its row records, which gives null then too.
  return row.remove->isHidden() ? nullptr : row.remove;
}

ZorLabel* ShortcutSettings::noteView(ZorAction action) const {
  return rows_.at(action).note;
}

ShortcutRecorder* ShortcutSettings::recorder(ZorAction action) const {
  return rows_.at(action).recorder.data();
}

void ShortcutSettings::refresh() {
  if (!model_) return;
  const ZorSettings::HotKeys& keys = model_->settings().hotKeys();
  for (auto& [action, row] : rows_) {
    const Note shown = note(action, model_->hotKeyFailures(), rejected_);
    row.note->setText(noteText(shown));
    row.note->setVisible(shown != Note::none);

    const bool records = recording_ == action;
    // A recorder is made just once per recording, so a refresh in the middle leaves the open one
    // and its input alone. The action is copied for the callbacks, which run after this loop has
    // ended.
    if (records && !row.recorder) {
      const ZorAction recorded = action;
      row.recorder = new ShortcutRecorder(
          [this, recorded](const KeyShortcut& shortcut) {
            // Cleared before set, whose refresh then closes the recorder whether the shortcut is
            // stored or refused.
            recording_.reset();
            set(shortcut, recorded);
          },
          [this] {
            recording_.reset();
            refresh();
          });
      // Index 0 puts it ahead of the record button, which is hidden below. The explicit show is
      // needed because a child added to a parent already on screen stays hidden otherwise.
      row.trailing->insertWidget(0, row.recorder);
      row.recorder->show();
    } else if (!records && row.recorder) {
      // It may be the one calling us: let it return first.
      row.recorder->hide();
      // Deletion waits for the event loop, but the pointer is cleared at once, so recorder() gives
      // null and a new recording can start in this row straight away.
      row.recorder->deleteLater();
      row.recorder = nullptr;
    }

    auto stored = keys.find(action);
    const bool has = stored != keys.end();
    row.record->setVisible(!records);
    row.record->setText(has ? stored->second.display : tr("Record shortcut"));
    row.record->setFont(has ? Zor::number(Zor::font(Zor::TextStyle::callout).pixelSize(), QFont::Medium)
                            : Zor::font(Zor::TextStyle::callout, QFont::Medium));
    // Hidden while recording even if a shortcut is stored, so the recorder has the trailing end to
    // itself.
    row.remove->setVisible(!records && has);
  }
}

}  // namespace zor
