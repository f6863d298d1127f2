/*
 * Shows the toolbar and a stack of pages and keeps both in step with the model. Tab clicks and
 * Back only write to the model; its signals then come back to showTab, syncDevicePages and
 * updateToolbar, which change the widgets. The stack holds the tab's page at index 0 and the
 * device pages above it in path order, while shownTab_ and shownPath_ record what is on screen so
 * the handlers can compare it with the model. Everything build() creates hangs from content_, so a
 * theme change can delete that one widget and build again; the onboarding sheet and the rescan
 * tasks live outside it.
 */
#include "ZorFeatures/Shell/RootView.h"

#include <QDesktopServices>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/DeviceDetail/DeviceDetailView.h"
#include "ZorFeatures/Audio/SoundView.h"
#include "ZorFeatures/Onboarding/OnboardingView.h"
#include "ZorFeatures/Overview/DevicesHomeView.h"
#include "ZorFeatures/Profiles/NewProfileSheet.h"
#include "ZorFeatures/Profiles/ProfileDetail.h"
#include "ZorFeatures/Profiles/ProfilesView.h"

namespace zor {

using namespace zor::literals;

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Paints two pictures of pages while the real ones are hidden below it.
class TransitionOverlay final : public QWidget {
 public:
  TransitionOverlay(QPixmap from, QPixmap to, PageTransition transition, QWidget* parent)
      : QWidget(parent), from_(std::move(from)), to_(std::move(to)), transition_(transition) {
    // Clicks during the animation go to the real page underneath, so a transition never swallows
    // input.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setProgress(double progress) {
    progress_ = progress;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Both pictures are translucent midway, so without this opaque ground the real page would show
    // through them.
    p.fillRect(rect(), Zor::canvas.resolve(this));
    const double t = progress_;
    // The opacity is held in 0 to 1, while the offsets below use the curve's value as it is, so a
    // curve that runs past 1 still moves the pictures past their place. With an offset of 8 and t
    // = 0.25, the old picture is drawn at 2 with opacity 0.75 and the new one at 6 with opacity
    // 0.25.
    const double fade = std::clamp(t, 0.0, 1.0);
    p.setOpacity(1 - fade);
    p.drawPixmap(QPointF(0, transition_.offset * t), from_);
    p.setOpacity(fade);
    p.drawPixmap(QPointF(0, transition_.offset * (1 - t)), to_);
  }

 private:
  QPixmap from_;
  QPixmap to_;
  PageTransition transition_;
  // The curve's value, not clamped; 0 shows just the old picture.
  double progress_ = 0;
};

}  // namespace

// ---- ToolbarButton ------------------------------------------------------------------------------

ToolbarButton::ToolbarButton(const QString& label, QString symbol, const QString& help, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)) {
  setText(label);
  setAccessibleName(label);
  setToolTip(help);
  setCursor(Qt::PointingHandCursor);
  // Reached with the Tab key; a click does not take the focus away from the page.
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Takes angles beyond 360, because the rescan arrow counts its turns upwards: 720 draws like 0.
void ToolbarButton::setRotation(qreal degrees) {
  rotation_ = degrees;
  update();
}

void ToolbarButton::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void ToolbarButton::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void ToolbarButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (hovered_ || isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(Zor::raised.resolve(this));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
  }
  const QRectF box(QPointF(0, 0), QSizeF(16, 16));
  // The transforms apply to the symbol from last to first: its centre goes to the origin, it turns
  // there, then it moves to the button's centre. In a 30 by 28 button the point (8, 8) lands on
  // (15, 14). Without the last translate the symbol would swing around its corner.
  p.translate(QRectF(rect()).center());
  p.rotate(rotation_);
  p.translate(-box.center());
  Symbols::paint(p, box, symbol_, Zor::primary.resolve(this));
}

// ---- PageTransition -----------------------------------------------------------------------------

PageTransition PageTransition::forTabChange(bool reduceMotion) {
  // An offset of 0 leaves only the cross-fade.
  if (reduceMotion) return {0, Motion::Curve::easeOut(0.15)};
  return {8, Motion::Curve::spring(0.3, 0.85)};
}

// ---- RootView -----------------------------------------------------------------------------------

QWidget* makeDeviceUnavailablePage(QWidget* parent) {
  auto* page = new QWidget(parent);
  // syncDevicePages recognises this page by its object name, so the two strings must stay equal;
  // otherwise the page would not give way once the device is known.
  page->setObjectName(QStringLiteral("deviceUnavailable"));
  auto* layout = new QVBoxLayout(page);
  layout->setSpacing(Zor::Spacing::s);
  layout->addStretch();
  auto* symbol = new SymbolView("questionmark.circle"_sym, 44, Zor::tertiary);
  layout->addWidget(symbol, 0, Qt::AlignHCenter);
  auto* title = new ZorLabel(tr("Device not available"), Zor::font(Zor::TextStyle::title2), Zor::primary);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  auto* description = new ZorLabel(tr("It was forgotten or is no longer reported by macOS."),
                                   Zor::font(Zor::TextStyle::body), Zor::secondary);
  description->setAlignment(Qt::AlignCenter);
  layout->addWidget(description);
  layout->addStretch();
  return page;
}

RootView::RootView(AppModel& model, Clock& clock, QWidget* parent)
    : QWidget(parent), model_(model), clock_(clock), builtTheme_(model.settings().theme()) {
  openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  spin_.setEasingCurve(QEasingCurve::InOutQuad);
  spin_.setDuration(rescanSpinMilliseconds);
  // The animated value counts turns, so 0.25 is 90 degrees. The button is looked up at each step
  // because a rebuild replaces it.
  connect(&spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    if (rescan_) rescan_->setRotation(value.toDouble() * 360);
  });
  // Must exist before build(), which adds content_ to this layout.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  build();

  connect(&model_, &AppModel::tabChanged, this, [this] { showTab(true); });
  connect(&model_, &AppModel::devicePathChanged, this, &RootView::syncDevicePages);
  // The path can stay the same while a device on it appears or goes, and its page must then change
  // between the detail view and the unavailable page.
  connect(&model_, &AppModel::devicesChanged, this, &RootView::syncDevicePages);
  connect(&model_, &AppModel::changed, this, [this] {
    updateToolbar();
    updateOnboarding();
  });
  connect(&model_.settings(), &ZorSettings::changed, this, [this] {
    // build() stores the theme it used, so a later change of another setting takes the cheap
    // branch and keeps the pages.
    if (model_.settings().theme() != builtTheme_) {
      rebuild();
    } else {
      applyAppearance();
    }
    updateOnboarding();
  });
  applyAppearance();
}

RootView::~RootView() {
  for (const TaskHandle& task : rescans_) task.cancel();
  // The sheet's parent is window(), which may outlive this view, so it is deleted here. The
  // QPointer is null when the sheet has gone already, and deleting null does nothing.
  delete sheet_.data();
}

void RootView::build() {
  builtTheme_ = model_.settings().theme();
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* toolbar = new QWidget(content_);
  toolbar->setObjectName(QStringLiteral("toolbar"));
  toolbarLayout_ = new QGridLayout(toolbar);
  toolbarLayout_->setContentsMargins(Zor::Spacing::m, Zor::Spacing::s, Zor::Spacing::m, Zor::Spacing::s);
  // Both outer columns stretch alike, so spare width is shared between the two sides of the
  // picker, also while Back is hidden.
  toolbarLayout_->setColumnStretch(0, 1);
  toolbarLayout_->setColumnStretch(2, 1);

  back_ = new ToolbarButton(tr("Back"), "chevron.backward"_sym, tr("Back"), toolbar);
  connect(back_, &QAbstractButton::clicked, this, &RootView::goBack);
  toolbarLayout_->addWidget(back_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);

  std::vector<AppTab> tabs = allCases<AppTab>();
  picker_ = new ZorSegmented<AppTab>(
      tabs, model_.tab(), SegmentedControl::Size::large, [](const AppTab& tab) { return displayName(tab); },
      toolbar);
  // The page does not change here but in showTab, when the model reports the new tab.
  picker_->onChange([this](const AppTab& tab) { model_.setTab(tab); });
  toolbarLayout_->addWidget(picker_, 0, 1, Qt::AlignCenter);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(Zor::Spacing::xs);
  actions->addStretch();
  donate_ = new ToolbarButton(tr("Donate on Ko-fi"), "heart"_sym, tr("Support Zorvane on Ko-fi"), toolbar);
  connect(donate_, &QAbstractButton::clicked, this, [this] {
    if (model_.community().donationURL && openURL) openURL(*model_.community().donationURL);
  });
  actions->addWidget(donate_);
  rescan_ = new ToolbarButton(tr("Rescan"), "arrow.clockwise"_sym, tr("Look for devices again"), toolbar);
  // After a rebuild the new button takes over the turns made so far, so the next spin continues
  // from the same count.
  rescan_->setRotation(rescanTurns_ * 360);
  connect(rescan_, &QAbstractButton::clicked, this, &RootView::rescan);
  actions->addWidget(rescan_);
  settings_ = new ToolbarButton(tr("Settings"), "gearshape"_sym, tr("Settings"), toolbar);
  connect(settings_, &QAbstractButton::clicked, this, [this] {
    if (openSettings) openSettings();
  });
  actions->addWidget(settings_);
  toolbarLayout_->addLayout(actions, 0, 2);
  column->addWidget(toolbar);

  auto* area = new QWidget(content_);
  pages_ = new QStackedLayout(area);
  pages_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(area, 1);

  shownTab_ = model_.tab();
  tabPage_ = makeTabPage(shownTab_);
  pages_->addWidget(tabPage_);
  // After a rebuild these pointers name pages that were deleted with content_. They must be
  // cleared before syncDevicePages, which would otherwise read them; with both lists empty it
  // makes a page for each identifier of the path.
  devicePages_.clear();
  shownPath_.clear();
  syncDevicePages();
  updateToolbar();
}

void RootView::rebuild() {
  // The new arrow starts at its final angle, so a spin still running has nothing left to show.
  spin_.stop();
  // The overlay lies inside content_ and would be deleted with it, leaving transition_ dangling
  // and isTransitioning() true.
  delete transition_;
  transition_ = nullptr;
  delete content_;
  content_ = nullptr;
  build();
  applyAppearance();
}

QWidget* RootView::makeTabPage(AppTab tab) {
  QWidget* page = nullptr;
  switch (tab) {
    case AppTab::devices:
      page = new DevicesHomeView(model_, clock_);
      break;
    case AppTab::sound:
      page = new SoundView(model_, clock_);
      break;
    case AppTab::profiles:
      page = new ProfilesView(model_);
      break;
  }
  page->setObjectName(QStringLiteral("tab-") + rawValue(tab));
  return page;
}

QWidget* RootView::makeDevicePage(const DeviceID& id) {
  // The lookup gives null for an unknown identifier, which is shown as a page of its own rather
  // than skipped, so that devicePages_ keeps one page per path entry.
  const std::shared_ptr<ManagedDevice> device = model_.manager().device(id);
  if (!device) return makeDeviceUnavailablePage();
  auto* page = new DeviceDetailView(model_, device);
  page->setObjectName(QStringLiteral("device"));
  return page;
}

void RootView::showTab(bool animated) {
  // Done before the early return, since the tab may have been changed by something other than the
  // picker.
  picker_->setSelection(model_.tab());
  if (model_.tab() == shownTab_) return;
  shownTab_ = model_.tab();
  QWidget* old = tabPage_;
  tabPage_ = makeTabPage(shownTab_);
  // Index 0 keeps the tab's page beneath open device pages. While there are any, the exchange
  // happens unseen and without animation.
  pages_->insertWidget(0, tabPage_);
  const bool onTop = devicePages_.empty();
  if (onTop) pages_->setCurrentWidget(tabPage_);
  if (animated && onTop && isVisible() && !Motion::instant()) {
    // Takes pictures of both pages, so the old one must still be in the stack here.
    animateTransition(old, tabPage_);
  }
  pages_->removeWidget(old);
  // Deferred, so that a handler of the old page that may still be running can return before the
  // widget goes.
  old->deleteLater();
}

void RootView::animateTransition(QWidget* from, QWidget* to) {
  // A tab change in the middle of a transition drops the earlier overlay, and its animation with
  // it as its child.
  delete transition_;
  // The new page may not have been laid out yet; with the old page's size both pictures match.
  to->resize(from->size());
  QWidget* area = pages_->parentWidget();
  const QPixmap fromPicture = from->grab();
  const QPixmap toPicture = to->grab();
  const PageTransition transition = PageTransition::forTabChange(Zor::reduceMotion());
  auto* overlay = new TransitionOverlay(fromPicture, toPicture, transition, area);
  overlay->setGeometry(area->rect());
  overlay->show();
  overlay->raise();
  transition_ = overlay;
  auto* animation = new QVariantAnimation(overlay);
  // The animated value is time in seconds, which the curve turns into progress. A duration of 0.25
  // runs for 250 ms from 0 to 0.25.
  const double duration = transition.curve.duration();
  animation->setDuration(int(duration * 1000));
  animation->setStartValue(0.0);
  animation->setEndValue(duration);
  connect(animation, &QVariantAnimation::valueChanged, overlay, [overlay, transition](const QVariant& value) {
    overlay->setProgress(transition.curve.at(value.toDouble()));
  });
  connect(animation, &QVariantAnimation::finished, this, [this, overlay] {
    // Clears the pointer only while it still names this overlay, never a newer one. The overlay is
    // deleted later because the animation sending this signal is its child.
    if (transition_ == overlay) transition_ = nullptr;
    overlay->deleteLater();
  });
  animation->start();
}

// Keeps the longest valid run of pages from the bottom and remakes the rest. If A, B, C are shown
// and the path becomes A, D, then keep is 1: C and B are removed from the top down, and D is added
// above A.
void RootView::syncDevicePages() {
  const std::vector<DeviceID>& path = model_.devicePath();
  // Pages are kept while their identifier and everything below it stay, and while what they show
  // (the device, or its absence) is still right.
  std::size_t keep = 0;
  while (keep < devicePages_.size() && keep < path.size() && shownPath_[keep] == path[keep]) {
    const bool known = model_.manager().device(path[keep]) != nullptr;
    const bool showsUnavailable = devicePages_[keep]->objectName() == QLatin1String("deviceUnavailable");
    // Equal means a mismatch: a known device with the unavailable page, or an unknown one with a
    // detail page. The pages above it are remade as well.
    if (known == showsUnavailable) break;
    ++keep;
  }
  while (devicePages_.size() > keep) {
    QWidget* page = devicePages_.back();
    devicePages_.pop_back();
    pages_->removeWidget(page);
    page->deleteLater();
  }
  // Cut to the same length as devicePages_, because the two lists are read by the same index.
  shownPath_.assign(path.begin(), path.begin() + std::ptrdiff_t(keep));
  for (std::size_t i = keep; i < path.size(); ++i) {
    QWidget* page = makeDevicePage(path[i]);
    pages_->addWidget(page);
    devicePages_.push_back(page);
    shownPath_.push_back(path[i]);
  }
  pages_->setCurrentWidget(currentPage());
  if (back_) back_->setVisible(!devicePages_.empty());
}

QWidget* RootView::currentPage() const {
  return devicePages_.empty() ? tabPage_ : devicePages_.back();
}

void RootView::updateToolbar() {
  // The toolbar's pointers are null until build() has run.
  if (!donate_) return;
  donate_->setVisible(model_.community().donationURL.has_value());
  back_->setVisible(!devicePages_.empty());
  picker_->setSelection(model_.tab());
}

void RootView::goBack() {
  // Works on a copy; the page itself goes when the model reports the new path.
  std::vector<DeviceID> path = model_.devicePath();
  if (path.empty()) return;
  path.pop_back();
  model_.setDevicePath(std::move(path));
}

void RootView::rescan() {
  const double from = rescanTurns_;
  rescanTurns_ += 1;
  if (Zor::reduceMotion() || Motion::instant()) {
    spin_.stop();
    rescan_->setRotation(rescanTurns_ * 360);
  } else {
    // A press during a spin continues from where the arrow is. At 0.4 on the way from 0 to 1, the
    // next press runs from 0.4 to 2 in the same 600 ms, so the arrow speeds up instead of jumping
    // back.
    const double start =
        spin_.state() == QAbstractAnimation::Running ? spin_.currentValue().toDouble() : from;
    spin_.stop();
    spin_.setStartValue(start);
    spin_.setEndValue(rescanTurns_);
    spin_.start();
  }
  // Finished tasks are dropped at each press, which keeps the list short; rescans still running
  // are not stopped by a new one.
  std::erase_if(rescans_, [](const TaskHandle& task) { return task.isFinished(); });
  rescans_.push_back(
      spawn([self = QPointer<RootView>(this)](std::stop_token token) { return runRescan(self, token); }));
}

// Static and with parameters by value, so the coroutine's frame holds its own pointer and token.
// The view is checked before the first use and not touched after the await begins.
Task<void> RootView::runRescan(QPointer<RootView> self, std::stop_token token) {
  if (!self) co_return;
  co_await self->model_.manager().rescan(token);
}

void RootView::applyAppearance() {
  Zor::setAppearance(this, Zor::appearanceFor(model_.settings().appearance(), Zor::systemAppearance()));
  // The sheet belongs to window(), not to this view, so it is given the appearance separately.
  if (sheet_) Zor::setAppearance(sheet_, Zor::appearance(this));
  update();
}

// Runs on model changes, settings changes and when the view is shown. It does nothing when the
// sheet's state already matches, so repeated calls are harmless.
void RootView::updateOnboarding() {
  const bool due = model_.showsOnboarding();
  if (due && !sheet_ && isVisible()) {
    auto* sheet = new OnboardingSheet(model_, window());
    // However the sheet goes (its buttons, Escape, the window manager), onboarding is done.
    connect(sheet, &QDialog::finished, this, [this] { model_.setShowsOnboarding(false); });
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Set before applyAppearance so the sheet has its colours when it opens, and so that a nested
    // call finds it and does not open a second one.
    sheet_ = sheet;
    applyAppearance();
    sheet->open();
  } else if (!due && sheet_) {
    QDialog* sheet = sheet_;
    // Cleared before close(), because closing emits finished, which writes to the model and may
    // lead back here; that call must find no sheet to close.
    sheet_ = nullptr;
    sheet->close();
  }
}

void RootView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A sheet that fell due while the view was hidden was not opened then, so it is looked at again
  // now.
  updateOnboarding();
}

void RootView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Zor::canvas.resolve(this));
}

}  // namespace zor
