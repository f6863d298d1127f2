#include "ZorFeatures/Capabilities/MouseScrollingPanel.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLocale>
#include <QShowEvent>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ZorCore/Support/ZorError.h"
#include "ZorFeatures/Capabilities/ScrollTestArea.h"
#include "ZorFeatures/Capabilities/StepSlider.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

ZorLabel* caption(const QString& text, DynamicColor color) {
  auto* label = new ZorLabel(text, Zor::font(Zor::TextStyle::caption), color);
  label->setWordWrap(true);
  return label;
}

// Turning scrolling on or off: the card's height goes from the old to the new one while a picture
// of the old content (below the header, which stays live) fades out over the new content.
class OnOffTransition final : public QObject {
 public:
  // `before` shows the card below `top` as it was, `oldHeight` high.
  static void start(ZorCard* card, const QPixmap& before, int top, int oldHeight) {
    // A transition still running ends where it is.
    for (QObject* child : card->children()) {
      if (auto* running = dynamic_cast<OnOffTransition*>(child)) {
        delete running;
        break;
      }
    }
    new OnOffTransition(card, before, top, oldHeight);
  }

  ~OnOffTransition() override {
    if (card_) card_->clearMask();
    delete ghost_;
  }

 private:
  OnOffTransition(ZorCard* card, const QPixmap& before, int top, int oldHeight)
      : QObject(card), card_(card), oldHeight_(oldHeight), top_(top), ghost_(new QLabel(card->parentWidget())) {
    ghost_->setPixmap(before);
    ghost_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
    opacity_ = new QGraphicsOpacityEffect(ghost_);
    ghost_->setGraphicsEffect(opacity_);
    ghost_->resize(before.deviceIndependentSize().toSize());
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(MouseScrollingPresentation::onOffMilliseconds);
    animation_->setEasingCurve(QEasingCurve::InOutQuad);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) { step(t.toDouble()); });
    connect(animation_, &QVariantAnimation::finished, this, &QObject::deleteLater);
    step(0);
    ghost_->show();
    ghost_->raise();
    animation_->start();
  }

  void step(double t) {
    if (!card_ || !ghost_) return;
    // The new height is the card's own once its layout has run.
    const int newHeight = card_->height();
    const int shown = int(std::lround(oldHeight_ + (newHeight - oldHeight_) * t));
    card_->setMask(QRegion(0, 0, card_->width(), std::min(shown, newHeight)));
    ghost_->move(card_->x(), card_->y() + top_);
    ghost_->resize(ghost_->width(), std::max(0, std::min(oldHeight_, shown) - top_));
    opacity_->setOpacity(1 - t);
  }

  QPointer<ZorCard> card_;
  int oldHeight_;
  int top_;
  QPointer<QLabel> ghost_;
  QGraphicsOpacityEffect* opacity_;
  QVariantAnimation* animation_;
};

}  // namespace

// ---- MouseScrollingPresentation -----------------------------------------------------------------

double MouseScrollingPresentation::speedAt(int position) {
  return MouseScrollSettings::speedRange.lowerBound + speedStep * std::clamp(position, 0, speedPositions);
}

int MouseScrollingPresentation::positionOf(double speed) {
  if (std::isnan(speed)) return 0;
  const double steps = (speed - MouseScrollSettings::speedRange.lowerBound) / speedStep;
  return int(std::clamp(std::round(steps), 0.0, double(speedPositions)));
}

std::optional<QString> MouseScrollingPresentation::otherAppsWarning(const QStringList& apps) {
  if (apps.isEmpty()) return std::nullopt;
  return translated(
             "%1 also changes scrolling. With two apps doing it the wheel behaves oddly: keep only one.")
      .arg(QLocale().createSeparatedList(apps));
}

QString MouseScrollingPresentation::speedText(double speed) {
  const QLocale locale;
  QString text = locale.toString(speed, 'f', 2);
  // 0 to 2 fraction digits: drop trailing zeros, then a bare separator.
  const QString point = locale.decimalPoint();
  if (text.contains(point)) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text + QChar(0x00D7);
}

QString MouseScrollingPresentation::directionTitle(MouseScrollDirection direction, bool systemNatural) {
  if (direction != MouseScrollDirection::followSystem) return displayName(direction);
  const auto system = systemNatural ? MouseScrollDirection::natural : MouseScrollDirection::traditional;
  return displayName(direction) + QStringLiteral(" (") + displayName(system) + u')';
}

// ---- MouseScrollingPanel --------------------------------------------------------------------------

MouseScrollingPanel::MouseScrollingPanel(AppModel& model, QWidget* parent)
    : MouseScrollingPanel(model, SystemClock::shared(), parent) {}

MouseScrollingPanel::MouseScrollingPanel(AppModel& model, Clock& clock, QWidget* parent)
    : ZorCard(20, parent), model_(&model), clock_(clock) {
  using TS = Zor::TextStyle;
  QVBoxLayout* column = contentLayout();
  column->setSpacing(20);

  auto* header = new QHBoxLayout;
  header->setSpacing(Zor::Spacing::m);
  header->addWidget(
      new SectionHeader(translated("Mouse scrolling"),
                        translated("Applies to every mouse wheel on this Mac. Trackpads and the "
                                   "Magic Mouse are not changed.")),
      1);
  enabled_ = new ZorSwitch(translated("Mouse scrolling"), false);
  header->addWidget(enabled_, 0, Qt::AlignTop);
  column->addLayout(header);
  connect(enabled_, &ZorSwitch::clicked, this,
          [this](bool on) { edit([on](MouseScrollSettings& s) { s.isEnabled = on; }); });

  otherAppsMessage_ = new InlineMessage(InlineMessage::Kind::warning, {});
  column->addWidget(otherAppsMessage_);

  permissionRow_ = new QWidget;
  auto* permission = new QHBoxLayout(permissionRow_);
  permission->setContentsMargins(0, 0, 0, 0);
  permission->setSpacing(8);
  permission->addWidget(
      new InlineMessage(InlineMessage::Kind::warning,
                        translated("Changing scrolling needs the Accessibility permission. The "
                                   "wheel works as before until it is granted.")),
      1);
  openSettings_ = new ZorButton(translated("Open System Settings"), true);
  permission->addWidget(openSettings_, 0, Qt::AlignVCenter);
  column->addWidget(permissionRow_);
  connect(openSettings_, &ZorButton::clicked, this, [this] {
    if (model_) model_->services().openAccessibilitySettings();
  });

  controls_ = new QWidget;
  auto* rows = new QVBoxLayout(controls_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(20);

  auto* smoothing = new QHBoxLayout;
  smoothing->setSpacing(Zor::Spacing::m);
  auto* smoothingText = new QVBoxLayout;
  smoothingText->setSpacing(2);
  smoothingText->addWidget(new ZorLabel(translated("Smooth scrolling"), Zor::font(TS::body), Zor::primary));
  smoothingText->addWidget(
      caption(translated("Each wheel click glides instead of jumping."), Zor::secondary));
  smoothing->addLayout(smoothingText, 1);
  smooth_ = new ZorSwitch(translated("Smooth scrolling"), false);
  smoothing->addWidget(smooth_, 0, Qt::AlignVCenter);
  rows->addLayout(smoothing);
  connect(smooth_, &ZorSwitch::clicked, this,
          [this](bool on) { edit([on](MouseScrollSettings& s) { s.smooth = on; }); });

  auto* speed = new QVBoxLayout;
  speed->setSpacing(6);
  auto* speedTitle = new QHBoxLayout;
  auto* speedName = new ZorLabel(translated("Speed"), Zor::font(TS::body), Zor::primary);
  const QFont numberFont = Zor::number(15, QFont::DemiBold);
  speedValue_ = new ZorLabel({}, numberFont, Zor::primary);
  // Both texts sit on one baseline.
  speedName->setContentsMargins(
      0, 0, 0, std::max(0, QFontMetrics(numberFont).descent() - QFontMetrics(speedName->font()).descent()));
  speedTitle->addWidget(speedName, 0, Qt::AlignBottom);
  speedTitle->addStretch(1);
  speedTitle->addWidget(speedValue_, 0, Qt::AlignBottom);
  speed->addLayout(speedTitle);
  auto* speedRow = new QHBoxLayout;
  speedRow->setSpacing(Zor::Spacing::s);
  speed_ = new StepSlider(translated("Speed"));
  speed_->setGrid(0, MouseScrollingPresentation::speedPositions, 1);
  speed_->setValueText([](int position) {
    return MouseScrollingPresentation::speedText(MouseScrollingPresentation::speedAt(position));
  });
  speedRow->addWidget(new ZorLabel(translated("Slower"), Zor::font(TS::caption), Zor::primary));
  speedRow->addWidget(speed_, 1);
  speedRow->addWidget(new ZorLabel(translated("Faster"), Zor::font(TS::caption), Zor::primary));
  speed->addLayout(speedRow);
  speed->addWidget(
      caption(translated("Distance of each wheel click. 1× is the usual distance."), Zor::secondary));
  rows->addLayout(speed);
  // Every step the knob passes is written and applied.
  connect(speed_, &StepSlider::moved, this, [this](int position) {
    const double value = MouseScrollingPresentation::speedAt(position);
    edit([value](MouseScrollSettings& s) { s.speed = value; });
  });

  auto* direction = new QVBoxLayout;
  direction->setSpacing(6);
  direction->addWidget(new ZorLabel(translated("Wheel direction"), Zor::font(TS::body), Zor::primary));
  const auto directions = allCases<MouseScrollDirection>();
  const bool natural = model.services().systemScrollsNaturally();
  direction_ = new ZorSegmented<MouseScrollDirection>(
      directions, model.settings().mouseScrolling().direction, SegmentedControl::Size::regular,
      [natural](const MouseScrollDirection& d) {
        return MouseScrollingPresentation::directionTitle(d, natural);
      });
  direction->addWidget(direction_, 0, Qt::AlignLeft);
  direction->addWidget(caption(
      translated("Only the mouse wheel changes. The trackpad keeps the direction set in the desktop's settings."),
      Zor::secondary));
  rows->addLayout(direction);
  direction_->onChange(
      [this](const MouseScrollDirection& d) { edit([d](MouseScrollSettings& s) { s.direction = d; }); });

  testArea_ = new ScrollTestArea;
  rows->addWidget(testArea_);
  rows->addWidget(
      caption(translated("If Zorvane quits or stops responding, scrolling goes back to normal at once."),
              Zor::tertiary));
  column->addWidget(controls_);

  offText_ =
      new ZorLabel(translated("Off: the wheel works exactly as macOS sets it. Turn it on to choose smooth "
                              "scrolling, speed and direction for the mouse only."),
                   Zor::font(TS::body), Zor::secondary);
  offText_->setWordWrap(true);
  column->addWidget(offText_);

  connect(&model.settings(), &ZorSettings::changed, this, &MouseScrollingPanel::refresh);
  connect(&model, &AppModel::changed, this, &MouseScrollingPanel::refresh);
  refresh();
}

void MouseScrollingPanel::edit(const std::function<void(MouseScrollSettings&)>& change) {
  if (!model_) return;
  model_->settings().editMouseScrolling(change);
  model_->applyMouseScrolling();
}

void MouseScrollingPanel::refreshOnce() {
  if (!model_) return;
  const QStringList apps = model_->services().otherScrollAppsRunning();
  if (apps != otherApps_) {
    otherApps_ = apps;
    refresh();
  }
  if (model_->settings().mouseScrolling().isEnabled &&
      model_->mouseScrollStatus() != MouseScrollStatus::active) {
    model_->applyMouseScrolling();
  }
  // The system's direction may have changed meanwhile.
  refresh();
}

Task<void> MouseScrollingPanel::refreshLoop(QPointer<MouseScrollingPanel> self, Clock& clock,
                                            std::stop_token token) {
  while (!token.stop_requested() && self) {
    self->refreshOnce();
    try {
      co_await clock.sleep(MouseScrollingPresentation::refreshInterval, token);
    } catch (const CancellationError&) {
      // The loop ends at its next check.
    }
  }
}

void MouseScrollingPanel::showEvent(QShowEvent* event) {
  ZorCard::showEvent(event);
  if (event->spontaneous() || isRefreshing()) return;
  Clock& clock = clock_;
  loop_ = spawn([self = QPointer<MouseScrollingPanel>(this), &clock](std::stop_token token) {
    return refreshLoop(self, clock, std::move(token));
  });
}

void MouseScrollingPanel::hideEvent(QHideEvent* event) {
  ZorCard::hideEvent(event);
  // Minimising the window is no reason to stop; being taken off the page is.
  if (!event->spontaneous()) loop_.cancel();
}

void MouseScrollingPanel::refresh() {
  if (!model_) return;
  const MouseScrollSettings& settings = model_->settings().mouseScrolling();
  const MouseScrollStatus status = model_->mouseScrollStatus();

  // Taken before anything changes: the old content, for the transition.
  const bool animates = shownEnabled_ && *shownEnabled_ != settings.isEnabled && !Motion::instant() &&
                        isVisible() && parentWidget();
  const int top = contentLayout()->itemAt(0)->geometry().bottom() + 1;
  const int oldHeight = height();
  const QPixmap before = animates ? grab(QRect(0, top, width(), oldHeight - top)) : QPixmap();
  shownEnabled_ = settings.isEnabled;

  enabled_->setChecked(settings.isEnabled);
  const auto warning = MouseScrollingPresentation::otherAppsWarning(otherApps_);
  otherAppsMessage_->setVisible(warning.has_value());
  if (warning) otherAppsMessage_->setMessage(InlineMessage::Kind::warning, *warning);

  permissionRow_->setVisible(MouseScrollingPresentation::showsPermissionRow(settings, status));
  controls_->setVisible(MouseScrollingPresentation::showsControls(settings));
  offText_->setVisible(!settings.isEnabled);
  if (animates) OnOffTransition::start(this, before, top, oldHeight);
  if (!settings.isEnabled) return;

  smooth_->setChecked(settings.smooth);
  speedValue_->setText(MouseScrollingPresentation::speedText(settings.speed));
  speed_->setShownValue(MouseScrollingPresentation::positionOf(settings.speed));
  QStringList titles;
  const bool natural = model_->services().systemScrollsNaturally();
  for (MouseScrollDirection d : direction_->options()) {
    titles << MouseScrollingPresentation::directionTitle(d, natural);
  }
  if (titles != direction_->titles()) {
    direction_->setTitles(titles);
    direction_->setSelection(settings.direction);
  }
  if (direction_->selection() != settings.direction) direction_->setSelection(settings.direction);
}

}  // namespace zor
