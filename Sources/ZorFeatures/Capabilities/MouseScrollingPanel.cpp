/*
 * Shows the mouse scrolling settings on a card and writes the user's changes back to them. The
 * controls call edit, which changes the stored settings and applies them; refresh copies settings
 * and system state into the controls. It runs on the changed signals of the settings and the
 * model, and from a loop that polls while the card is shown. When refresh sees the feature turned
 * on or off on a visible card, it also starts an animation: a picture of the old content fades
 * over the new while paintEvent draws the background at a moving height.
 */
#include "ZorFeatures/Capabilities/MouseScrollingPanel.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QLocale>
#include <QShowEvent>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ZorCore/Support/ZorError.h"
#include "ZorFeatures/Design/Painting.h"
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

}  // namespace

// ---- MouseScrollingPresentation -----------------------------------------------------------------

double MouseScrollingPresentation::speedAt(int position) {
  // Positions outside the grid count as its nearest end; position 0 is the lower bound of the
  // range and each further one adds speedStep.
  return MouseScrollSettings::speedRange.lowerBound + speedStep * std::clamp(position, 0, speedPositions);
}

// The inverse of speedAt, rounded to the nearest position: a speed 2.4 steps above the lower bound
// gives 2, one 2.5 steps above gives 3.
int MouseScrollingPresentation::positionOf(double speed) {
  // NaN would pass through the clamp unchanged, and converting it to int is undefined.
  if (std::isnan(speed)) return 0;
  const double steps = (speed - MouseScrollSettings::speedRange.lowerBound) / speedStep;
  // Clamped while still a double, so that an infinite or huge speed cannot overflow the int.
  return int(std::clamp(std::round(steps), 0.0, double(speedPositions)));
}

// The names are joined the way the user's language writes a list, so two apps read "A and B" in
// English.
std::optional<QString> MouseScrollingPresentation::otherAppsWarning(const QStringList& apps) {
  if (apps.isEmpty()) return std::nullopt;
  return translated(
             "%1 also changes scrolling. With two apps doing it the wheel behaves oddly: keep only one.")
      .arg(QLocale().createSeparatedList(apps));
}

// With a point as separator, 1 goes from "1.00" through "1." to "1×", and 1.5 becomes "1.5×".
QString MouseScrollingPresentation::speedText(double speed) {
  const QLocale locale;
  QString text = locale.toString(speed, 'f', 2);
  // 0 to 2 fraction digits: drop trailing zeros, then a bare separator.
  const QString point = locale.decimalPoint();
  // Zeros are dropped only behind a separator; without this check a text such as "10" would lose
  // its own zero.
  if (text.contains(point)) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text + QChar(0x00D7);
}

// Only the entry that follows the system gets an addition: the direction it stands for at present,
// in brackets.
QString MouseScrollingPresentation::directionTitle(MouseScrollDirection direction, bool systemNatural) {
  if (direction != MouseScrollDirection::followSystem) return displayName(direction);
  const auto system = systemNatural ? MouseScrollDirection::natural : MouseScrollDirection::traditional;
  return displayName(direction) + QStringLiteral(" (") + displayName(system) + u')';
}

// ---- MouseScrollingPanel --------------------------------------------------------------------------

MouseScrollingPanel::MouseScrollingPanel(AppModel& model, QWidget* parent)
    : MouseScrollingPanel(model, SystemClock::shared(), parent) {}

// Builds the widgets with placeholder values and leaves the real ones to the refresh at the end.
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

  // One parent for all the settings below, so that they are hidden, shown and faded as a unit.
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
  // The two labels are aligned at their bottom edges, so the name gets the difference of the
  // descents as a bottom margin: 4 and 3 pixels give 1. A name font with the deeper descent gives
  // 0 instead of a negative margin.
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
  // The slider counts whole positions, not speeds; speedAt and positionOf translate at its edge.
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
  // Read once for the first titles; refresh asks again and replaces them when the system's
  // direction has changed.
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
  // shownEnabled_ is still empty here, so the first refresh sets the state without animating.
  refresh();
}

// The settings are written first because applyMouseScrolling is given no values of its own.
void MouseScrollingPanel::edit(const std::function<void(MouseScrollSettings&)>& change) {
  if (!model_) return;
  model_->settings().editMouseScrolling(change);
  model_->applyMouseScrolling();
}

// One round of the polling loop: looks for other scrolling apps, then brings the card up to date.
void MouseScrollingPanel::refreshOnce() {
  if (!model_) return;
  const QStringList apps = model_->services().otherScrollAppsRunning();
  if (apps != otherApps_) {
    otherApps_ = apps;
    refresh();
  }
  // Scrolling that is turned on but not active gets another try on each round, without the user
  // having to touch a control.
  if (model_->settings().mouseScrolling().isEnabled &&
      model_->mouseScrollStatus() != MouseScrollStatus::active) {
    model_->applyMouseScrolling();
  }
  // The system's direction may have changed meanwhile.
  refresh();
}

// Static, with a weak pointer to the panel, because the panel may be deleted during the sleep; the
// loop condition checks it again after each wait. The clock is held by reference and has to
// outlive the loop.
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
  // Spontaneous events come from the window system, such as restoring a minimised window, where
  // the loop was left running. The second test keeps two loops from running side by side.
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

// Safe to call repeatedly with nothing changed, as the polling loop does. The order matters when
// the feature is switched: old height and picture first, then visibility, then the animation,
// which measures the new content.
void MouseScrollingPanel::refresh() {
  if (!model_) return;
  const MouseScrollSettings& settings = model_->settings().mouseScrolling();
  const MouseScrollStatus status = model_->mouseScrollStatus();

  // Turning on or off moves the card; what goes is drawn before anything changes.
  const bool animates = shownEnabled_ && *shownEnabled_ != settings.isEnabled && !Motion::instant() && isVisible();
  // What belongs to each state; the header and the message about other apps are in neither list
  // and do not fade.
  const std::vector<QWidget*> onContent{permissionRow_, controls_};
  const std::vector<QWidget*> offContent{offText_};
  const int oldHeight = height();
  const QPixmap leaving = animates ? pictureOf(settings.isEnabled ? offContent : onContent) : QPixmap();
  // Set after the comparison above, so only the first refresh that sees a switch animates it.
  shownEnabled_ = settings.isEnabled;

  enabled_->setChecked(settings.isEnabled);
  const auto warning = MouseScrollingPresentation::otherAppsWarning(otherApps_);
  otherAppsMessage_->setVisible(warning.has_value());
  if (warning) otherAppsMessage_->setMessage(InlineMessage::Kind::warning, *warning);

  permissionRow_->setVisible(MouseScrollingPresentation::showsPermissionRow(settings, status));
  controls_->setVisible(MouseScrollingPresentation::showsControls(settings));
  offText_->setVisible(!settings.isEnabled);
  if (animates) startSwitching(leaving, oldHeight, settings.isEnabled ? onContent : offContent);
  // The hidden controls keep their old values; the refresh that sees the feature turned on brings
  // them up to date.
  if (!settings.isEnabled) return;

  smooth_->setChecked(settings.smooth);
  // The text shows the stored speed itself, while the knob goes to the nearest position.
  speedValue_->setText(MouseScrollingPresentation::speedText(settings.speed));
  speed_->setShownValue(MouseScrollingPresentation::positionOf(settings.speed));
  QStringList titles;
  const bool natural = model_->services().systemScrollsNaturally();
  // Built in the order of options(), since titles are matched to the choices by position.
  for (MouseScrollDirection d : direction_->options()) {
    titles << MouseScrollingPresentation::directionTitle(d, natural);
  }
  // Compared first, because this runs on every poll and the titles rarely differ.
  if (titles != direction_->titles()) {
    direction_->setTitles(titles);
    direction_->setSelection(settings.direction);
  }
  if (direction_->selection() != settings.direction) direction_->setSelection(settings.direction);
}

// ---- Turning on or off ----------------------------------------------------------------------------
//
// The background goes from the old height to the new one; the content that goes fades out where it
// was (a picture of it) and the content that comes fades in where it will be, each standing past the
// background's edge while it is the taller. The header stays as it is.

QPixmap MouseScrollingPanel::pictureOf(const std::vector<QWidget*>& widgets) const {
  // The picture holds device pixels but is painted in the card's coordinates: at ratio 2 a card of
  // 600 by 300 gives 1200 by 600 pixels.
  const qreal ratio = devicePixelRatioF();
  QPixmap picture(size() * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  for (QWidget* widget : widgets) {
    // Hidden widgets, such as a permission row that is not needed, stay out. DrawChildren without
    // the window background keeps the rest transparent. pos() counts from the parent, so the
    // widgets have to lie directly in the card.
    if (widget->isVisible()) widget->render(&painter, widget->pos(), QRegion(), QWidget::DrawChildren);
  }
  return picture;
}

// Expects the new content to be visible already and the picture to show the old one.
void MouseScrollingPanel::startSwitching(const QPixmap& leaving, int oldHeight,
                                         const std::vector<QWidget*>& coming) {
  // A change still moving ends where it is.
  endSwitching();
  switchFrom_ = oldHeight;
  // The card has not been laid out again yet, so its height() is still the old one; this asks what
  // the new content needs at the present width.
  switchTo_ = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
  leaving_ = new QLabel(this);
  leaving_->setPixmap(leaving);
  // The picture covers the whole card, so without this it would take the clicks meant for the
  // controls below.
  leaving_->setAttribute(Qt::WA_TransparentForMouseEvents);
  leaving_->setGeometry(QRect(QPoint(0, 0), leaving.deviceIndependentSize().toSize()));
  leaving_->setGraphicsEffect(new QGraphicsOpacityEffect(leaving_));
  leaving_->show();
  leaving_->raise();
  for (QWidget* widget : coming) {
    // The widget owns its effect; endSwitching removes it by setting null.
    widget->setGraphicsEffect(new QGraphicsOpacityEffect(widget));
    coming_.emplace_back(widget);
  }
  // Shrinking, the card keeps room below its content for the background.
  if (switchTo_ < switchFrom_) {
    // Starts empty and is sized by stepSwitching. A growing card needs none, as its content
    // already asks for the full height.
    hold_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    contentLayout()->addItem(hold_);
  }
  onOff_ = new QVariantAnimation(this);
  onOff_->setDuration(MouseScrollingPresentation::onOffMilliseconds);
  onOff_->setEasingCurve(QEasingCurve::InOutQuad);
  onOff_->setStartValue(0.0);
  onOff_->setEndValue(1.0);
  connect(onOff_, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) { stepSwitching(t.toDouble()); });
  connect(onOff_, &QVariantAnimation::finished, this, &MouseScrollingPanel::endSwitching);
  // Sets the starting look before the animation runs: background at the old height, picture
  // opaque, new content invisible. onOff_ has to be set by now, or the step would return at once.
  stepSwitching(0);
  onOff_->start();
}

// Shrinking from 400 to 200, a progress of 0.25 gives a background of 350, a spacer of 150, the
// picture at opacity 0.75 and the new content at 0.25. The progress has already been eased.
void MouseScrollingPanel::stepSwitching(double progress) {
  if (!onOff_) return;
  const int shown = int(std::lround(switchFrom_ + (switchTo_ - switchFrom_) * progress));
  backgroundHeight_ = shown;
  if (hold_) {
    hold_->changeSize(0, std::max(0, shown - switchTo_), QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A spacer's new size takes effect only once its layout is invalidated.
    contentLayout()->invalidate();
  }
  static_cast<QGraphicsOpacityEffect*>(leaving_->graphicsEffect())->setOpacity(1 - progress);
  for (const QPointer<QWidget>& widget : coming_) {
    // The widget may have been deleted or may carry no opacity effect any more; it is then passed
    // over.
    if (auto* effect = widget ? qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()) : nullptr)
      effect->setOpacity(progress);
  }
  update();
}

// Runs when the animation finishes and also before a new one starts; with none under way it does
// nothing.
void MouseScrollingPanel::endSwitching() {
  if (!onOff_) return;
  // Disconnected before stopping, so that no signal from the animation reaches the panel while its
  // state is being cleared.
  onOff_->disconnect(this);
  onOff_->stop();
  // Deleted later because the animation's own finished signal may be what called this.
  onOff_->deleteLater();
  onOff_ = nullptr;
  delete leaving_;
  leaving_ = nullptr;
  for (const QPointer<QWidget>& widget : coming_) {
    if (widget) widget->setGraphicsEffect(nullptr);
  }
  coming_.clear();
  if (hold_) {
    // removeItem gives the spacer back to the caller, who has to delete it.
    contentLayout()->removeItem(hold_);
    delete hold_;
    hold_ = nullptr;
  }
  // With no height set, paintEvent leaves the background to ZorCard again.
  backgroundHeight_.reset();
  update();
}

void MouseScrollingPanel::paintEvent(QPaintEvent* event) {
  if (!backgroundHeight_) {
    ZorCard::paintEvent(event);
    return;
  }
  // The card's own background, at the height it has reached.
  QPainter p(this);
  // Limited to the card's real height, so the rounded bottom edge stays in view: at a height of
  // 300, a background that has reached 350 is drawn 300 tall.
  const QRectF r(0, 0, width(), std::min(height(), *backgroundHeight_));
  Paint::fillRounded(p, r, Zor::Radius::card, Zor::surface.resolve(this));
  Paint::strokeRoundedInside(p, r, Zor::Radius::card, Zor::hairline.resolve(this));
}

}  // namespace zor
