/*
 * Shows one card per permission requirement and retries the waiting devices while a card is
 * visible. The list takes the blocked requirements from the model, deletes cards nobody needs,
 * creates or updates the rest and puts them in order. Each card turns its requirement and device
 * names into a presentation and rebuilds only the steps or buttons that differ. Work that waits,
 * such as a request or the retry loop, holds guarded pointers instead of relying on the card,
 * because a refresh of the list can delete the card during the wait.
 */
#include "ZorFeatures/Overview/PermissionBanners.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

namespace {

// Shared by the circle's size and by the offset that lines up the step's text with it, so the two
// change together.
constexpr int stepBadge = 18;

// The number of an instruction step on a Zor::raised circle.
class StepNumber final : public QWidget {
 public:
  explicit StepNumber(int number) : text_(QString::number(number)) {
    setFixedSize(stepBadge, stepBadge);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Zor::raised.resolve(this));
    p.drawEllipse(QRectF(rect()));
    p.setFont(Zor::number(11, QFont::DemiBold));
    p.setPen(Zor::primary.resolve(this));
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

}  // namespace

// ---- PermissionBanner ---------------------------------------------------------------------------

PermissionBanner::PermissionBanner(ConnectionRequirement requirement, DeviceList devices, AppModel& model,
                                   Clock& clock, QWidget* parent)
    : ZorCard(20, parent),
      requirement_(requirement),
      devices_(std::move(devices)),
      model_(&model),
      clock_(clock) {
  auto* row = new QHBoxLayout;
  row->setSpacing(20);
  auto* icon = new SymbolView("lock.shield"_sym, 26, Zor::warning);
  icon->setFrameWidth(34);
  row->addWidget(icon, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setSpacing(8);
  title_ = new ZorLabel({}, Zor::font(Zor::TextStyle::headline));
  title_->setWordWrap(true);
  explanation_ = new ZorLabel({}, Zor::font(Zor::TextStyle::body), Zor::secondary);
  explanation_->setWordWrap(true);
  steps_ = new QWidget;
  auto* steps = new QVBoxLayout(steps_);
  steps->setContentsMargins(0, 2, 0, 0);
  steps->setSpacing(4);
  buttonRow_ = new QWidget;
  auto* buttons = new QHBoxLayout(buttonRow_);
  buttons->setContentsMargins(0, 4, 0, 0);
  buttons->setSpacing(8);
  buttons->addStretch(1);
  feedbackView_ = new InlineMessage(InlineMessage::Kind::info, {});
  column->addWidget(title_);
  column->addWidget(explanation_);
  column->addWidget(steps_);
  column->addWidget(buttonRow_);
  column->addWidget(feedbackView_);
  row->addLayout(column, 1);
  contentLayout()->addLayout(row);

  refresh();
}

// Needed besides hideEvent: once this destructor has run, the base class can no longer reach the
// hideEvent override, so a card deleted while visible would not cancel its loop there.
PermissionBanner::~PermissionBanner() {
  stopRetrying();
}

void PermissionBanner::setDevices(DeviceList devices) {
  devices_ = std::move(devices);
  refresh();
}

// Runs after construction, after a change of devices and after a request that left a note. It
// never touches the retry loop.
void PermissionBanner::refresh() {
  if (!model_) return;
  const PermissionPresentation next =
      PermissionPresentation::make(requirement_, bannerNames(devices_), model_->services().isAdHocSigned());
  // Compared with the presentation still on screen, so this must come before presentation_ is
  // replaced. When only the device names change, the title gets new text while the step and button
  // widgets stay, along with any focus or press on a button.
  const bool stepsChanged = next.steps != presentation_.steps || steps_->layout()->count() == 0;
  const bool buttonsChanged = next.buttons != presentation_.buttons || buttons_.empty();
  presentation_ = next;
  title_->setText(presentation_.title);
  explanation_->setText(presentation_.explanation);
  if (stepsChanged) rebuildSteps();
  if (buttonsChanged) rebuildButtons();
  feedbackView_->setVisible(feedback_.has_value());
  if (feedback_) feedbackView_->setMessage(InlineMessage::Kind::info, *feedback_);
}

void PermissionBanner::rebuildSteps() {
  auto* layout = static_cast<QVBoxLayout*>(steps_->layout());
  // takeAt hands over the layout item but not its widget, so both are deleted. Taking index 0
  // until null empties the layout whatever its length.
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (std::size_t i = 0; i < presentation_.steps.size(); ++i) {
    layout->addWidget(step(int(i) + 1, presentation_.steps[i]));
  }
  steps_->setVisible(!presentation_.steps.empty());
}

void PermissionBanner::rebuildButtons() {
  auto* layout = static_cast<QHBoxLayout*>(buttonRow_->layout());
  // Deleting a button also removes it from the layout. The pointers in buttons_ dangle until the
  // clear that follows, so nothing may look up a button in between.
  for (auto& [kind, button] : buttons_) delete button;
  buttons_.clear();
  int index = 0;
  for (Button kind : presentation_.buttons) {
    auto* button =
        new ZorButton(PermissionPresentation::buttonTitle(kind), PermissionPresentation::isProminent(kind));
    connect(button, &ZorButton::clicked, this, [this, kind] { pressed(kind); });
    // The layout ends in a stretch. Inserting at 0, 1, 2 keeps the buttons in presentation order
    // and the stretch last, which holds them to the left.
    layout->insertWidget(index++, button);
    buttons_.emplace_back(kind, button);
  }
  buttonRow_->setVisible(!buttons_.empty());
}

ZorButton* PermissionBanner::button(Button kind) const {
  for (const auto& [k, button] : buttons_) {
    if (k == kind) return button;
  }
  return nullptr;
}

QWidget* PermissionBanner::step(int number, const QString& text) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(new StepNumber(number), 0, Qt::AlignTop);
  const QFont callout = Zor::font(Zor::TextStyle::callout);
  auto* label = new ZorLabel(text, callout);
  label->setWordWrap(true);
  // The first line of text sits on the middle of the number's circle.
  label->setContentsMargins(0, std::max(0, (stepBadge - QFontMetrics(callout).height()) / 2), 0, 0);
  layout->addWidget(label, 1);
  return row;
}

void PermissionBanner::pressed(Button kind) {
  if (!model_) return;
  AppServices& services = model_->services();
  switch (kind) {
    case Button::openSystemSettings:
      services.openSystemSettings(requirement_);
      break;
    case Button::showInFinder:
      services.revealAppInFinder();
      break;
    case Button::quitAndReopen:
      services.relaunch();
      break;
    // Only this case waits for an answer, so only it starts a task; the others are plain calls
    // into the services.
    case Button::askAgain: {
      // Runs to its end also when the banner goes meanwhile; it checks for that after its wait.
      QPointer<PermissionBanner> self(this);
      spawn([self](std::stop_token) { return runRequest(self); });
      break;
    }
  }
}

Task<void> PermissionBanner::request() {
  return runRequest(this);
}

// Static, with the card passed as a guarded pointer by value: the coroutine keeps its own copy,
// and no hidden `this` can dangle across the wait.
Task<void> PermissionBanner::runRequest(QPointer<PermissionBanner> self) {
  if (!self || !self->model_) co_return;
  QPointer<AppModel> model = self->model_;
  // Copied before the wait, together with the model pointer, so what follows uses the requirement
  // that was actually asked for.
  const ConnectionRequirement requirement = self->requirement_;
  const PermissionStatus answer = co_await model->manager().requestPermission(requirement);
  // Granted: the devices connect and the banner goes with its requirement.
  if (!self || !model) co_return;
  // No note means the permission was granted, and the card is left as it is. Otherwise the
  // settings open and the note is stored before refresh, which makes the message visible.
  const std::optional<QString> note = PermissionPresentation::feedback(answer);
  if (!note) co_return;
  model->services().openSystemSettings(requirement);
  self->feedback_ = note;
  self->refresh();
}

Task<void> PermissionBanner::retryOnce(QPointer<AppModel> model) {
  if (!model) co_return;
  co_await model->manager().retryWaitingDevices();
}

void PermissionBanner::showEvent(QShowEvent* event) {
  ZorCard::showEvent(event);
  // A spontaneous hide, such as minimising, leaves the loop running, so the show that follows must
  // not start a second one beside it.
  if (isRetrying()) return;
  QPointer<AppModel> model = model_;
  Clock& clock = clock_;
  QObject* owner = this;
  // Captures the model and the owner instead of using the card's members. runPermissionRetries
  // takes its owner, callback and token by value, so its frame has its own copies; only the clock
  // is held by reference and has to outlive the loop.
  retries_ = spawn([&clock, owner, model](std::stop_token token) {
    return runPermissionRetries(
        clock, owner, [model] { return retryOnce(model); }, token);
  });
}

void PermissionBanner::hideEvent(QHideEvent* event) {
  ZorCard::hideEvent(event);
  // Minimising the window is no reason to stop; being taken off the page is.
  if (!event->spontaneous()) stopRetrying();
}

void PermissionBanner::stopRetrying() {
  retries_.cancel();
}

void PermissionBanner::paintEvent(QPaintEvent* event) {
  // The card paints first, so that the warning outline lies on top of its background.
  ZorCard::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Paint::strokeRoundedInside(p, rect(), Zor::Radius::card, Zor::warning.opacity(0.35f).resolve(this));
}

// ---- PermissionBanners --------------------------------------------------------------------------

PermissionBanners::PermissionBanners(AppModel& model, Clock& clock, QWidget* parent)
    : QWidget(parent), model_(&model), clock_(clock) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(Zor::Spacing::l);
  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(&model, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  // The first fill is direct, so banners() is complete as soon as the constructor returns; later
  // model changes go through the deferred refresh.
  refresh();
}

// Walks the layout and not banners_: the map is sorted by the enum's value, while the layout holds
// the order on screen.
std::vector<PermissionBanner*> PermissionBanners::banners() const {
  std::vector<PermissionBanner*> shown;
  for (int i = 0; i < layout()->count(); ++i) {
    if (auto* banner = qobject_cast<PermissionBanner*>(layout()->itemAt(i)->widget()))
      shown.push_back(banner);
  }
  return shown;
}

void PermissionBanners::refresh() {
  if (!model_) return;
  const BlockedRequirements blocked = model_->blockedRequirements();
  const std::vector<ConnectionRequirement> order = bannerOrder(blocked);

  // A requirement nobody waits for any more takes its banner, and the banner's loop, with it.
  for (auto it = banners_.begin(); it != banners_.end();) {
    if (std::find(order.begin(), order.end(), it->first) == order.end()) {
      // Deleted at once, which also takes the card out of the layout, so the index checks below
      // count only cards that remain.
      delete it->second;
      it = banners_.erase(it);
    } else {
      ++it;
    }
  }
  auto* stack = static_cast<QVBoxLayout*>(layout());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const ConnectionRequirement requirement = order[i];
    // at() finds every key, because order was made from this same copy of the blocked
    // requirements.
    const DeviceList& devices = blocked.at(requirement);
    auto found = banners_.find(requirement);
    PermissionBanner* banner = nullptr;
    if (found == banners_.end()) {
      banner = new PermissionBanner(requirement, devices, *model_, clock_);
      banners_.emplace(requirement, banner);
    } else {
      banner = found->second;
      if (banner->devices() != devices) banner->setDevices(devices);
    }
    // Going from the front, all positions before i are already right. With bluetooth and
    // inputMonitoring on screen and deviceConnected new, the new card has index -1 and is inserted
    // at 1; inputMonitoring thereby moves to 2, matches its index and is not touched. A card that
    // does move keeps its parent, so it is not hidden and its loop goes on.
    if (stack->indexOf(banner) != int(i)) {
      stack->removeWidget(banner);
      stack->insertWidget(int(i), banner);
    }
  }
  // Shown with the page; a list that has no page yet must not become a window of its own.
  const bool shows = !banners_.empty();
  if (parentWidget() || !shows) setVisible(shows);
}

}  // namespace zor
