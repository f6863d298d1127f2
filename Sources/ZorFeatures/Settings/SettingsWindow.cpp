/*
 * Builds the bar of tab buttons and the stack of pages, and keeps both in step with the model. A
 * click writes the tab into the model and then runs followSelection, the one place that checks a
 * button and brings its page forward; changes made elsewhere reach it through settingsTabChanged.
 * When community links appear or disappear, rebuildTabs adds or drops just the affected page and
 * button, so the other pages keep their state. Buttons and pages live in two maps with the same
 * keys, which have to be changed together. Showing the window starts a permission refresh, and
 * hiding or destroying it cancels that task.
 */
#include "ZorFeatures/Settings/SettingsWindow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Settings/DeviceSettings.h"
#include "ZorFeatures/Settings/DiagnosticsSettings.h"
#include "ZorFeatures/Settings/DriverSettings.h"
#include "ZorFeatures/Settings/FeedbackTab.h"
#include "ZorFeatures/Settings/GeneralSettings.h"
#include "ZorFeatures/Settings/PermissionSettings.h"
#include "ZorFeatures/Settings/ShortcutSettings.h"

namespace zor {

using namespace zor::literals;

namespace {

constexpr int barPadY = 8;

// One tab of the bar: its symbol over its title; the selected one in Zor::ink on a raised plate.
class TabButton final : public QAbstractButton {
 public:
  // Being checkable, the button flips its own checked state on a click, so followSelection has to
  // set the state again afterwards. The font is set here because sizeHint measures the title with
  // it.
  TabButton(const QString& title, QString symbol) : symbol_(std::move(symbol)) {
    setText(title);
    setAccessibleName(title);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(Zor::font(Zor::TextStyle::callout, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
  }

  QSize sizeHint() const override {
    // The title's width is rounded up and given 20 pixels of room, but never less than 64: a title
    // 50.2 wide gives 51 + 20 = 71, one 30 wide gives 50 and so 64. The height adds the same 6,
    // symbolBox and 3 that paintEvent uses as offsets, so the two have to change together.
    const QFontMetricsF metrics(font());
    const int width = std::max(64, int(std::ceil(metrics.horizontalAdvance(text()))) + 20);
    return {width, int(std::ceil(6 + symbolBox + 3 + metrics.height() + 5))};
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void enterEvent(QEnterEvent* event) override {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel comes off each side so that the antialiased edge of the plate stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The checked plate wins over the hover one, so pointing at the selected tab changes nothing.
    if (isChecked()) {
      Paint::fillRounded(p, box, Zor::Radius::small, Zor::raised.resolve(this));
    } else if (hovered_ || isDown()) {
      Paint::fillRounded(p, box, Zor::Radius::small, Zor::hairline.resolve(this));
    }
    if (hasFocus()) Paint::strokeRoundedInside(p, box, Zor::Radius::small, Zor::ink.resolve(this), 2);
    const QColor color = (isChecked() ? Zor::ink : Zor::secondary).resolve(this);
    Symbols::paint(p, QRectF((width() - symbolBox) / 2.0, 6, symbolBox, symbolBox), symbol_, color);
    p.setFont(font());
    p.setPen(color);
    // The title starts at 6 + 20 + 3 = 29, just below the symbol, and takes the rest of the
    // height.
    p.drawText(QRectF(0, 6 + symbolBox + 3, width(), height() - (6 + symbolBox + 3)),
               Qt::AlignHCenter | Qt::AlignTop, text());
  }

 private:
  static constexpr qreal symbolBox = 20;
  QString symbol_;
  bool hovered_ = false;
};

// The bar behind the tabs: Zor::surface with a hairline under it.
class TabBar final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Zor::surface.resolve(this));
    // Painted after the surface, since it covers the bottom row of pixels of the same rectangle.
    p.fillRect(QRect(0, height() - 1, width(), 1), Zor::hairline.resolve(this));
  }
};

// What a tab shows until its page exists.
QWidget* placeholderPage(const QString& title) {
  // The page is made without a parent, so the caller has to place it in a layout or stack that
  // takes it over.
  auto* page = new QWidget;
  auto* stack = new QVBoxLayout(page);
  stack->addStretch(1);
  auto* label = new ZorLabel(title, Zor::font(Zor::TextStyle::headline), Zor::secondary);
  label->setAlignment(Qt::AlignCenter);
  stack->addWidget(label);
  stack->addStretch(1);
  return page;
}

}  // namespace

std::vector<SettingsTab> SettingsWindow::tabs(bool hasCommunity) {
  std::vector<SettingsTab> all{SettingsTab::general,     SettingsTab::devices, SettingsTab::shortcuts,
                               SettingsTab::permissions, SettingsTab::drivers, SettingsTab::diagnostics};
  if (hasCommunity) all.push_back(SettingsTab::feedback);
  return all;
}

SettingsTab SettingsWindow::shownTab(SettingsTab selected, bool hasCommunity) {
  // Just the shown tab falls back; the model's selection stays on Feedback, so that page shows
  // again if the links return before another tab is chosen.
  if (selected == SettingsTab::feedback && !hasCommunity) return SettingsTab::general;
  return selected;
}

QString SettingsWindow::title(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::general:
      return tr("General");
    case SettingsTab::devices:
      return tr("Devices");
    case SettingsTab::shortcuts:
      return tr("Shortcuts");
    case SettingsTab::permissions:
      return tr("Permissions");
    case SettingsTab::drivers:
      return tr("Drivers");
    case SettingsTab::diagnostics:
      return tr("Diagnostics");
    case SettingsTab::feedback:
      return tr("Feedback");
  }
  return {};
}

QString SettingsWindow::symbol(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::general:
      return "gearshape"_sym;
    case SettingsTab::devices:
      return "cursorarrow.motionlines"_sym;
    case SettingsTab::shortcuts:
      return "command"_sym;
    case SettingsTab::permissions:
      return "lock.shield"_sym;
    case SettingsTab::drivers:
      return "puzzlepiece.extension"_sym;
    case SettingsTab::diagnostics:
      return "stethoscope"_sym;
    case SettingsTab::feedback:
      return "bubble.left.and.bubble.right"_sym;
  }
  return {};
}

SettingsWindow::SettingsWindow(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model) {
  setWindowTitle(tr("Zorvane Settings"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  bar_ = new TabBar;
  auto* barRow = new QHBoxLayout(bar_);
  barRow->setContentsMargins(Zor::Spacing::m, barPadY, Zor::Spacing::m, barPadY);
  barRow->setSpacing(2);
  column->addWidget(bar_);
  stack_ = new QStackedWidget;
  column->addWidget(stack_, 1);

  // This has to be set before rebuildTabs, which reads it to decide on the Feedback tab and also
  // needs bar_ with its layout and stack_ in place.
  hasCommunity_ = !model.community().isEmpty();
  rebuildTabs();
  connect(&model, &AppModel::settingsTabChanged, this, &SettingsWindow::followSelection);
  connect(&model, &AppModel::changed, this, [this] {
    // Equality here means the state has changed, because one side asks for empty and the other for
    // present: links that arrive give isEmpty() false while hasCommunity_ is still false, so the
    // flag flips and the tabs are rebuilt. Other changes of the model pass without work.
    if (model_ && model_->community().isEmpty() == hasCommunity_) {
      hasCommunity_ = !hasCommunity_;
      rebuildTabs();
    }
  });
}

SettingsWindow::~SettingsWindow() {
  refresh_.cancel();
}

QWidget* SettingsWindow::makePage(SettingsTab tab) {
  // Dereferenced without a check, so callers need a live model: the constructor has one, and the
  // handler of changed tests model_ before it rebuilds.
  AppModel& model = *model_;
  switch (tab) {
    case SettingsTab::general:
      return new GeneralSettings(model);
    case SettingsTab::devices:
      return new DeviceSettings(model);
    case SettingsTab::shortcuts:
      return new ShortcutSettings(model);
    case SettingsTab::permissions:
      return new PermissionSettings(model);
    case SettingsTab::drivers:
      return new DriverSettings(model);
    case SettingsTab::diagnostics:
      return new DiagnosticsSettings(model);
    case SettingsTab::feedback:
      return new FeedbackTab(model);
  }
  return placeholderPage({});
}

void SettingsWindow::rebuildTabs() {
  const std::vector<SettingsTab> wanted = tabs(hasCommunity_);
  // The cast holds because the constructor installs a QHBoxLayout on the bar. Emptying it deletes
  // the layout items alone; the buttons remain children of the bar and are added again below in
  // the wanted order.
  auto* row = static_cast<QHBoxLayout*>(bar_->layout());
  while (QLayoutItem* item = row->takeAt(0)) delete item;
  // Pages of tabs that stay keep their state; a tab that goes takes its page with it.
  for (auto it = pages_.begin(); it != pages_.end();) {
    // The button goes first because its key is read from the page's iterator, which erase makes
    // invalid; the loop goes on from the iterator erase returns. Deleting a page also takes it out
    // of the stack.
    if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
      delete it->second;
      delete buttons_[it->first];
      buttons_.erase(it->first);
      it = pages_.erase(it);
    } else {
      ++it;
    }
  }
  row->addStretch(1);
  for (SettingsTab tab : wanted) {
    // Just tabs without a page get one, so a rebuild does not reset the others. New pages go to
    // the end of the stack whatever their place on the bar, which is harmless because pages are
    // selected by pointer and not by index.
    if (!pages_.contains(tab)) {
      QWidget* page = makePage(tab);
      pages_[tab] = page;
      stack_->addWidget(page);
      auto* button = new TabButton(title(tab), symbol(tab));
      // followSelection is called directly as well as through the model's signal: pressing the tab
      // that is already selected unchecks its button, and this call checks it again even if the
      // model reports no change.
      connect(button, &QAbstractButton::clicked, this, [this, tab] {
        if (model_) model_->setSettingsTab(tab);
        followSelection();
      });
      buttons_[tab] = button;
    }
    row->addWidget(buttons_[tab]);
  }
  // Together with the stretch before the first button, this keeps the group centred in the bar.
  row->addStretch(1);
  followSelection();
}

void SettingsWindow::followSelection() {
  if (!model_) return;
  const SettingsTab shown = shownTab(model_->settingsTab(), hasCommunity_);
  // setChecked does not emit clicked, so following the model never writes back to it.
  for (auto& [tab, button] : buttons_) button->setChecked(tab == shown);
  // The call needs this-> because the new local variable page already hides the method of that
  // name.
  if (QWidget* page = this->page(shown)) stack_->setCurrentWidget(page);
}

std::vector<SettingsTab> SettingsWindow::shownTabs() const {
  return tabs(hasCommunity_);
}

SettingsTab SettingsWindow::currentTab() const {
  // Looks the tab up from the page the stack really shows, not from the model's selection; General
  // is the answer when no page matches.
  for (const auto& [tab, page] : pages_) {
    if (page == stack_->currentWidget()) return tab;
  }
  return SettingsTab::general;
}

QWidget* SettingsWindow::page(SettingsTab tab) const {
  auto it = pages_.find(tab);
  return it == pages_.end() ? nullptr : it->second;
}

QAbstractButton* SettingsWindow::tabButton(SettingsTab tab) const {
  auto it = buttons_.find(tab);
  return it == buttons_.end() ? nullptr : it->second;
}

void SettingsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window coming back from being minimised is no new opening.
  if (event->spontaneous()) return;
  // An earlier refresh is cancelled before its handle is replaced, so repeated openings do not
  // leave two wanted at once. The task holds a QPointer to the model and nothing of the window.
  refresh_.cancel();
  QPointer<AppModel> model = model_;
  refresh_ = spawn([model](std::stop_token token) { return refreshPermissions(model, token); });
}

void SettingsWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A spontaneous hide comes from the window system, such as minimising, and lets the refresh run
  // on; this matches showEvent, which does not start a new one on the way back.
  if (!event->spontaneous()) refresh_.cancel();
}

void SettingsWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Zor::canvas.resolve(this));
}

Task<void> SettingsWindow::refreshPermissions(QPointer<AppModel> model, std::stop_token token) {
  // The model may be gone by the time the task starts, in which case the QPointer is null and
  // there is nothing to refresh.
  if (!model) co_return;
  co_await model->manager().refreshPermissions(token);
}

}  // namespace zor
