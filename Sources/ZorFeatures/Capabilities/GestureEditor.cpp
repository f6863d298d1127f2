/*
 * Builds one line per gesture direction from the current map, each holding a dropdown of actions
 * or, while a shortcut is being recorded, a recorder. A pick goes through chose, which handles the
 * two command entries itself and passes the rest to change; that hands a modified copy of the map
 * to the callback. The map held here is replaced only by setGestures, so the owner has to pass an
 * accepted map back for the lines to show it. Starting or ending a recording rebuilds the lines
 * from the event loop, because the widget that reported it is still running.
 */
#include "ZorFeatures/Capabilities/GestureEditor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "ZorCore/Support/EnumTable.h"
#include "ZorFeatures/Capabilities/ActionMenu.h"
#include "ZorFeatures/Capabilities/ShortcutRecorder.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"

namespace zor {

using namespace literals;
using namespace Qt::StringLiterals;

namespace {

QString t(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

}  // namespace

// chose recognises this value by equality, so two calls have to build equal actions.
ButtonAction GestureEditor::recordMarker() {
  return ButtonAction::shortcut(KeyShortcut{0xFFFF, 0, QString()});
}

ButtonAction GestureEditor::openAppMarker() {
  return ButtonAction::openApp(AppLaunch{QString(), QString()});
}

// The map only contributes the applications, so one result serves the menus of all directions.
std::vector<DropdownSection<GestureEditor::Choice>> GestureEditor::sections(const GestureMap& gestures) {
  std::vector<DropdownSection<Choice>> result;
  DropdownSection<Choice> clicks{u"clicks"_s, t("Clicks"), std::nullopt, {}};
  for (MouseClick c : allCases<MouseClick>()) {
    clicks.items.push_back({Choice(ButtonAction::click(c)), displayName(c), "cursorarrow.click"_sym});
  }
  result.push_back(std::move(clicks));
  // The function passed in wraps each action in this menu's optional value type, so the finished
  // sections can be appended as they are.
  for (auto& s : ActionMenu::sections([](const ButtonAction& a) { return Choice(a); }))
    result.push_back(std::move(s));
  DropdownSection<Choice> more{u"more"_s, t("More"), std::nullopt, {}};
  // Applications already chosen, in the order of the directions that use them.
  std::vector<ButtonAction> apps;
  for (GestureDirection d : allCases<GestureDirection>()) {
    const auto it = gestures.find(d);
    if (it == gestures.end() || !it->second.as<AppLaunch>()) continue;
    // Keeps the first use only: if up and left open one application and down another, the menu
    // lists up's, then down's.
    if (std::find(apps.begin(), apps.end(), it->second) == apps.end()) apps.push_back(it->second);
  }
  for (const ButtonAction& app : apps) more.items.push_back({Choice(app), app.displayName(), "app"_sym});
  more.items.push_back({Choice(recordMarker()), t("Record a keyboard shortcut…"), "record.circle"_sym});
  more.items.push_back({Choice(openAppMarker()), t("Open an app…"), "app.badge"_sym});
  // The empty choice is what change takes as "remove this direction from the map".
  more.items.push_back({Choice(), t("Nothing"), "nosign"_sym});
  result.push_back(std::move(more));
  return result;
}

// The directory is kept by reference and has to outlive the editor.
GestureEditor::GestureEditor(GestureMap gestures, std::function<void(const GestureMap&)> onChange,
                             const AppDirectory& directory, QWidget* parent)
    : QWidget(parent), gestures_(std::move(gestures)), onChange_(std::move(onChange)), directory_(directory) {
  lines_ = new QVBoxLayout(this);
  lines_->setContentsMargins(12, 12, 12, 12);
  lines_->setSpacing(6);
  rebuild();
}

// An equal map leaves the widgets alone. A different one rebuilds them but keeps recordingFor_, so
// a recording under way goes on in a new recorder.
void GestureEditor::setGestures(GestureMap gestures) {
  if (gestures == gestures_) return;
  gestures_ = std::move(gestures);
  rebuild();
}

ZorDropdown<GestureEditor::Choice>* GestureEditor::dropdown(GestureDirection direction) const {
  return dropdowns_[std::size_t(direction)];
}

void GestureEditor::rebuild() {
  // takeAt hands over the layout item but not its widget, so the two are released separately. The
  // widget is hidden at once and deleted later, since one of its own callbacks may have led here.
  while (QLayoutItem* item = lines_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // Cleared before the lines are made, so no pointer to an old widget remains and the recording
  // direction keeps null.
  dropdowns_.fill(nullptr);
  recorder_ = nullptr;
  const auto menu = sections(gestures_);
  const QFont callout = Zor::font(Zor::TextStyle::callout);
  for (GestureDirection d : allCases<GestureDirection>()) {
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* symbol = new SymbolView(symbolName(d), callout.pixelSize(), Zor::secondary);
    symbol->setFrameWidth(18);
    row->addWidget(symbol);
    auto* name = new ZorLabel(displayName(d), callout);
    name->setFixedWidth(190);
    row->addWidget(name);
    if (recordingFor_ == d) {
      QPointer<GestureEditor> self(this);
      recorder_ = new ShortcutRecorder(
          [self, d](const KeyShortcut& s) {
            if (!self) return;
            // Reset before change, because the callback may call setGestures at once and that
            // rebuild should already show the menu.
            self->recordingFor_.reset();
            self->change(d, ButtonAction::shortcut(s));
            // The map comes back through setGestures; until then the line shows its menu again.
            QTimer::singleShot(0, self, [self] {
              if (self) self->rebuild();
            });
          },
          [self] {
            if (!self) return;
            self->recordingFor_.reset();
            QTimer::singleShot(0, self, [self] {
              if (self) self->rebuild();
            });
          });
      row->addWidget(recorder_);
    } else {
      const auto it = gestures_.find(d);
      const Choice current = it == gestures_.end() ? Choice() : Choice(it->second);
      // The label is passed separately because sections adds no entry for a recorded shortcut.
      auto* menuView = new ZorDropdown<Choice>(menu, current, current ? current->displayName() : t("Nothing"),
                                               ActionMenu::symbol(current), 260,
                                               [this, d](const Choice& choice) { chose(d, choice); });
      dropdowns_[std::size_t(d)] = menuView;
      row->addWidget(menuView);
    }
    row->addStretch(1);
    lines_->addWidget(line);
  }
}

void GestureEditor::chose(GestureDirection direction, const Choice& choice) {
  if (choice == Choice(recordMarker())) {
    recordingFor_ = direction;
    // The dropdown that reported the choice is still on the stack.
    QPointer<GestureEditor> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) self->rebuild();
    });
    return;
  }
  if (choice == Choice(openAppMarker())) {
    // Leaving the chooser without an application changes nothing.
    if (const std::optional<AppInfo> app = directory_.choose(window())) {
      change(direction, ButtonAction::openApp(AppLaunch{app->id, app->name}));
    }
    return;
  }
  change(direction, choice);
}

// Works on a copy and leaves gestures_ as it is: with only up assigned, choosing "Nothing" for up
// hands over an empty map.
void GestureEditor::change(GestureDirection direction, const Choice& action) {
  GestureMap map = gestures_;
  if (action)
    map[direction] = *action;
  else
    map.erase(direction);
  // The local copy keeps the function alive while it runs, even if the call deletes this editor.
  if (auto onChange = onChange_) onChange(map);
}

void GestureEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Paint::fillRounded(p, rect(), 12, Zor::raised.opacity(0.6f).resolve(this));
}

}  // namespace zor
