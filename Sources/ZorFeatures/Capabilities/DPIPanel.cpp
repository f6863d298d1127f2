/*
 * Lets the user choose a mouse's DPI and writes the choice to the device. User actions and the
 * coroutines load() and apply() change the panel's fields, and refresh() then redraws the widgets
 * from those fields with the help of DPIPresentation. state_ holds what the mouse last reported
 * and draft_ the raw slider position; the number shown and written is derived from the two by
 * chosenValue(). The coroutines do not own the panel, so they hold it through a QPointer and test
 * it again after waiting. Code that changes a field has to call refresh() afterwards, or the
 * widgets keep showing the old values.
 */
#include "ZorFeatures/Capabilities/DPIPanel.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLocale>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorFeatures/Capabilities/StepSlider.h"
#include "ZorFeatures/Overview/ActivitySpinner.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

// The context string has to match the one in the translation files; a lookup that finds nothing
// returns the source text unchanged.
QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Numbers that stand alone in a control are plain digits; numbers inside sentences follow the locale.
QString digits(std::int64_t value) {
  return QString::number(value);
}
QString localized(std::int64_t value) {
  return QLocale().toString(qlonglong(value));
}

// The slider works in int; a device's values beyond that are clamped for display only.
int toSlider(std::int64_t value) {
  // Half of the int range keeps the distance between two clamped ends within int as well:
  // 1073741823 - (-1073741823) = 2147483646. A value of 2000000000 is therefore drawn at
  // 1073741823.
  constexpr std::int64_t limit = std::numeric_limits<int>::max() / 2;
  return int(std::clamp(value, -limit, limit));
}

// Support without bounds passes through as nullopt. Equal bounds are accepted, so a mouse that
// takes 800 to 800 still gets its controls.
std::optional<ClosedRange<std::int64_t>> validBounds(const DPISupport& support) {
  auto bounds = support.bounds();
  // A range whose maximum lies below its minimum gives no slider.
  if (bounds && bounds->upperBound < bounds->lowerBound) return std::nullopt;
  return bounds;
}

// The big number and the smaller labels beside it share a baseline: each label sits at the bottom
// of the row, raised by the difference of the descents.
void alignBaseline(ZorLabel* label, const QFont& reference) {
  // With descents of 10 for the reference and 4 for the label the lift is 6. A label with the
  // deeper descent gets 0, since a negative margin would push it below the row.
  const int lift = std::max(0, QFontMetrics(reference).descent() - QFontMetrics(label->font()).descent());
  label->setContentsMargins(0, 0, 0, lift);
}

// Shows or hides a widget; animated, it fades in or out at the roll's timing. The opacity effect
// (which renders the widget off screen) is on only while it fades.
class Fade final : public QObject {
 public:
  // The Fade of a widget is stored as a child of that widget: it is found again on the next call
  // and is deleted together with it. A widget that never had an animated change carries no Fade
  // and no effect.
  static void set(QWidget* widget, bool shown, bool animated) {
    Fade* fade = nullptr;
    for (QObject* child : widget->children()) {
      // Fade has no Q_OBJECT macro, so qobject_cast is not available for it.
      if ((fade = dynamic_cast<Fade*>(child))) break;
    }
    // A redraw that agrees with a running fade lets it finish.
    if (fade && fade->fading_ && fade->opacity_->target() == (shown ? 1 : 0)) return;
    const QWidget* parent = widget->parentWidget();
    // Nobody could see a fade inside a hidden parent, so the change is made at once. A running
    // fade has to be stopped first, or its later finish() could hide the widget again.
    if (!animated || Motion::instant() || !parent || !parent->isVisible()) {
      if (fade) fade->stop();
      widget->setVisible(shown);
      return;
    }
    if (!fade) fade = new Fade(widget);
    fade->to(shown);
  }

 private:
  explicit Fade(QWidget* widget)
      : QObject(widget), widget_(widget), effect_(new QGraphicsOpacityEffect(widget)), opacity_(new Motion::Value(widget, 1)) {
    effect_->setEnabled(false);
    widget->setGraphicsEffect(effect_);
    connect(opacity_, &Motion::Value::changed, this, [this](double value) {
      effect_->setOpacity(value);
      // The fading_ test keeps value changes caused by setImmediately() outside a fade from being
      // taken for the end of one.
      if (fading_ && value == opacity_->target()) finish();
    });
  }

  // Starts a fade, or turns a running one round. When fading_ is already set the opacity is not
  // reset: a widget at 0.4 on its way in goes back from 0.4 to 0 without a jump.
  void to(bool shown) {
    const double target = shown ? 1 : 0;
    if (!fading_) {
      // Already where it should be.
      if (shown != widget_->isHidden()) return;
      // The start is the opposite end: 0 for a fade in, 1 for a fade out. It is set while fading_
      // is still false, so the handler of changed ignores it.
      opacity_->setImmediately(1 - target);
      fading_ = true;
    }
    effect_->setEnabled(true);
    // Needed for a fade in, and harmless for a fade out, where the widget has to stay visible
    // until finish() hides it.
    widget_->show();
    opacity_->animateTo(target, RollingText::motion);
    // Covers an animation that has already arrived when animateTo() returns. A second finish()
    // after the one from the handler changes nothing.
    if (opacity_->value() == target) finish();
  }

  // Ends a fade in either direction. The opacity tells which one it was: at 0 the widget is
  // hidden, at 1 it stays and is painted directly again.
  void finish() {
    fading_ = false;
    effect_->setEnabled(false);
    if (opacity_->value() == 0) widget_->hide();
  }

  // Drops a fade without deciding visibility, which set() does right after. Clearing fading_ first
  // keeps the opacity change below from calling finish().
  void stop() {
    fading_ = false;
    effect_->setEnabled(false);
    opacity_->setImmediately(1);
  }

  QWidget* widget_;
  QGraphicsOpacityEffect* effect_;
  Motion::Value* opacity_;
  bool fading_ = false;
};

}  // namespace

// ---- DPIPresentation --------------------------------------------------------------------------------

std::vector<std::int64_t> DPIPresentation::presets(const DPIState& state) {
  std::vector<std::int64_t> result;
  if (const auto* list = state.support.as<DPISupport::List>()) {
    const auto& values = list->values;
    if (values.size() <= 8) return values;
    // With more than 8 values the stride is at least 1, so the loop ends. 20 values give a stride
    // of 3 and the indices 0, 3, 6, 9, 12, 15 and 18; 9 values give a stride of 1 and therefore
    // all 9. The last value of the list is left out unless the stride lands on it.
    const std::size_t stride = values.size() / 6;
    for (std::size_t i = 0; i < values.size(); i += stride) result.push_back(values[i]);
    return result;
  }
  // Values the range does not accept are skipped, so the result can be empty and then no preset
  // buttons appear.
  for (std::int64_t value : presetTable) {
    if (state.support.contains(value)) result.push_back(value);
  }
  return result;
}

// The three-argument arg() fills all places in one pass, so inserted text is not searched for
// further markers. %Ln takes the count both for choosing the plural form and for the number in the
// user's locale.
QString DPIPresentation::supportDescription(const DPISupport& support) {
  if (const auto* range = support.as<DPISupport::Range>()) {
    return translated("%1–%2 in steps of %3")
        .arg(localized(range->min), localized(range->max), localized(range->step));
  }
  const auto& list = std::get<DPISupport::List>(support.value());
  return QCoreApplication::translate("Zorvane", "%Ln supported values", nullptr, int(list.values.size()));
}

// Turns the free slider position into a value that can be shown and written. A draft of 799.5 is
// looked up as 800.
std::int64_t DPIPresentation::chosenValue(const DPIState& state, double draft) {
  // llround rounds halves away from zero.
  const auto rounded = std::int64_t(std::llround(draft));
  return state.support.nearest(rounded).value_or(state.current);
}

std::int64_t DPIPresentation::sliderStep(const DPISupport& support) {
  // A reported step of 0 or less would leave the slider without a usable grid.
  if (const auto* range = support.as<DPISupport::Range>()) return std::max<std::int64_t>(1, range->step);
  return 1;
}

// Support that accepts nothing gives false here, while chosenValue() falls back to the current
// value; both lead to the same result, that there is nothing to write.
bool DPIPresentation::canApply(const DPIState& state, double draft) {
  const auto nearest = state.support.nearest(std::int64_t(std::llround(draft)));
  return nearest && *nearest != state.current;
}

// Empty both when the mouse reports no default and when the default is already set. With a default
// of 1000 and a current value of 1600 it returns 1000.
std::optional<std::int64_t> DPIPresentation::restorableDefault(const DPIState& state) {
  if (state.defaultValue && *state.defaultValue != state.current) return state.defaultValue;
  return std::nullopt;
}

// ---- DPIPanel ---------------------------------------------------------------------------------------

DPIPanel::DPIPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : ZorCard(20, parent), model_(&model), device_(std::move(device)) {
  // Has to come before the refresh() at the end, which shows or hides the warning from the stored
  // answer.
  readVendorSoftware();
  using TS = Zor::TextStyle;
  QVBoxLayout* column = contentLayout();
  column->setSpacing(20);
  column->addWidget(new SectionHeader(
      translated("Pointer sensitivity"),
      translated(
          "Written to the mouse with HID++ Adjustable DPI (0x2201). Values outside the range the mouse "
          "reports are rejected.")));

  vendorWarning_ = new InlineMessage(
      InlineMessage::Kind::warning,
      translated("Logitech software (Logi Options+) is running and may overwrite this setting."));
  column->addWidget(vendorWarning_);

  // The four rows of the control, 20 apart like the rest of the panel.
  controls_ = new QWidget;
  auto* rows = new QVBoxLayout(controls_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(20);

  auto* valueRow = new QHBoxLayout;
  valueRow->setSpacing(Zor::Spacing::s);
  const QFont big = Zor::number(44, QFont::DemiBold);
  value_ = new RollingText({}, big, Zor::primary);
  unit_ = new ZorLabel(QStringLiteral("DPI"), Zor::font(TS::title3), Zor::secondary);
  current_ = new ZorLabel({}, Zor::font(TS::body), Zor::secondary);
  alignBaseline(unit_, big);
  alignBaseline(current_, big);
  valueRow->addWidget(value_, 0, Qt::AlignBottom);
  valueRow->addWidget(unit_, 0, Qt::AlignBottom);
  valueRow->addStretch(1);
  valueRow->addWidget(current_, 0, Qt::AlignBottom);
  rows->addLayout(valueRow);

  auto* sliderRow = new QHBoxLayout;
  sliderRow->setSpacing(Zor::Spacing::s);
  slider_ = new StepSlider(translated("DPI"));
  sliderMin_ = new ZorLabel({}, Zor::font(TS::caption), Zor::primary);
  sliderMax_ = new ZorLabel({}, Zor::font(TS::caption), Zor::primary);
  sliderRow->addWidget(sliderMin_);
  sliderRow->addWidget(slider_, 1);
  sliderRow->addWidget(sliderMax_);
  rows->addLayout(sliderRow);
  connect(slider_, &StepSlider::moved, this, [this](int value) { setDraft(value); });
  // A position reads as the value it chooses.
  slider_->setValueText([this](int position) {
    // Until the first read there is no list of accepted values, so the position is read out as it
    // is.
    const std::int64_t value = state_ ? DPIPresentation::chosenValue(*state_, position) : position;
    return digits(value) + QStringLiteral(" DPI");
  });

  presetRow_ = new QHBoxLayout;
  presetRow_->setSpacing(6);
  // The stretch stays last: rebuildPresets() inserts the buttons in front of it, which keeps them
  // at the left.
  presetRow_->addStretch(1);
  rows->addLayout(presetRow_);

  auto* actionRow = new QHBoxLayout;
  actionRow->setSpacing(Zor::Spacing::s);
  apply_ = new ZorButton(translated("Apply"), true);
  // While a write runs the button shows a spinner in place of its text, at the same size.
  apply_->setMinimumWidth(apply_->sizeHint().width());
  // The spinner is a child of the button but in no layout; refresh() centres it by hand.
  applySpinner_ = new ActivitySpinner(12, apply_);
  applySpinner_->hide();
  restore_ = new ZorButton({}, false);
  support_ = new ZorLabel({}, Zor::font(TS::caption), Zor::tertiary);
  actionRow->addWidget(apply_);
  actionRow->addWidget(restore_);
  actionRow->addStretch(1);
  actionRow->addWidget(support_);
  rows->addLayout(actionRow);
  connect(apply_, &ZorButton::clicked, this, &DPIPanel::pressApply);
  connect(restore_, &ZorButton::clicked, this, &DPIPanel::pressRestoreDefault);
  column->addWidget(controls_);

  reading_ = new QWidget;
  auto* readingRow = new QHBoxLayout(reading_);
  readingRow->setContentsMargins(0, 0, 0, 0);
  readingRow->setSpacing(Zor::Spacing::s);
  readingRow->addWidget(new ActivitySpinner(12));
  readingRow->addWidget(
      new ZorLabel(translated("Reading sensitivity…"), Zor::font(TS::callout), Zor::secondary), 1);
  column->addWidget(reading_);

  confirmationMessage_ = new InlineMessage(InlineMessage::Kind::info, {});
  errorMessage_ = new InlineMessage(InlineMessage::Kind::error, {});
  column->addWidget(confirmationMessage_);
  column->addWidget(errorMessage_);

  // Must stay last, since refresh() touches the widgets created above without testing them. With
  // no state yet it hides the controls and shows the reading row.
  refresh();
}

// Shared by the slider and the preset buttons. It changes the display and never the mouse.
void DPIPanel::setDraft(double draft) {
  draft_ = draft;
  refresh();
}

void DPIPanel::pressApply() {
  if (!state_ || isWorking_ || !DPIPresentation::canApply(*state_, draft_)) return;
  // The value is taken from the slider as it is now.
  startApply(DPIPresentation::chosenValue(*state_, draft_));
}

// Writes the default directly and leaves draft_ alone until the mouse answers, so a failed restore
// does not lose the slider position.
void DPIPanel::pressRestoreDefault() {
  if (!state_ || isWorking_) return;
  if (const auto value = DPIPresentation::restorableDefault(*state_)) startApply(*value);
}

void DPIPanel::startApply(std::int64_t value) {
  // Set before the task starts, so a second press of either button is turned away until apply()
  // clears it.
  isWorking_ = true;
  refresh();
  // Not tied to the panel: the write finishes, and the device keeps its outcome, when the panel has gone.
  spawn([self = QPointer<DPIPanel>(this), model = model_, device = device_, value](std::stop_token) {
    return apply(self, model, device, value);
  });
}

// The handles are taken by value because a coroutine keeps its parameters in its own frame, where
// they survive the wait. The throw reaches load() when the task is awaited and becomes the panel's
// error message.
Task<DPIState> DPIPanel::readOperation(CapabilityHandles handles, std::stop_token token) {
  if (!handles.dpi)
    throw DriverError::unsupported(translated("This device does not offer sensitivity (DPI) settings."));
  co_return co_await handles.dpi->readDPI(std::move(token));
}

Task<DPIState> DPIPanel::writeOperation(std::int64_t value, CapabilityHandles handles,
                                        std::stop_token token) {
  if (!handles.dpi)
    throw DriverError::unsupported(translated("This device does not offer sensitivity (DPI) settings."));
  co_return co_await handles.dpi->setDPI(value, std::move(token));
}

Task<void> DPIPanel::load(QPointer<DPIPanel> self, QPointer<AppModel> model,
                          std::shared_ptr<ManagedDevice> device, std::stop_token token) {
  if (!model) co_return;
  try {
    const DPIState read =
        co_await model->manager().read(translated("Read DPI"), device, &DPIPanel::readOperation, token);
    // The panel may have been deleted or hidden during the wait, so self must be tested before any
    // member is used.
    if (!self || token.stop_requested()) co_return;
    self->state_ = read;
    // The slider moves to the value just read, which replaces a position chosen but not applied.
    // After a failed read state_ and draft_ keep their earlier values and the controls stay usable
    // beside the error.
    self->draft_ = double(read.current);
    self->error_.reset();
  } catch (...) {
    // A read stopped because the panel went off the page shows nothing.
    if (!self || token.stop_requested()) co_return;
    self->error_ = DeviceManager::messageOf(std::current_exception());
  }
  self->readVendorSoftware();
  self->refresh();
}

Task<void> DPIPanel::apply(QPointer<DPIPanel> self, QPointer<AppModel> model,
                           std::shared_ptr<ManagedDevice> device, std::int64_t value) {
  if (!model) co_return;
  const QString description = translated("Set sensitivity to %1 DPI").arg(localized(value));
  // The outcome is collected in locals first, because the panel may be gone by the time it
  // arrives; an empty optional means the write failed.
  std::optional<DPIState> reported;
  QString failure;
  try {
    // The lambda is no coroutine itself: it hands value on as an argument, so the task holds its
    // own copy and does not depend on the lambda's captures.
    reported = co_await model->manager().perform(
        description, device, true, [value](CapabilityHandles handles, std::stop_token token) {
          return writeOperation(value, std::move(handles), std::move(token));
        });
  } catch (...) {
    failure = DeviceManager::messageOf(std::current_exception());
  }
  if (!self) co_return;
  // A success clears the error and a failure clears the confirmation, so one write never leaves
  // both messages standing.
  if (reported) {
    self->state_ = *reported;
    self->draft_ = double(reported->current);
    self->confirmation_ = translated("The mouse reports %1 DPI.").arg(localized(reported->current));
    self->error_.reset();
  } else {
    // The slider stays where the user put it.
    self->error_ = failure;
    self->confirmation_.reset();
  }
  self->isWorking_ = false;
  self->readVendorSoftware();
  // Just the mouse's answer is animated. After a failure the values are unchanged and nothing
  // should move.
  self->refresh(reported.has_value());
}

void DPIPanel::showEvent(QShowEvent* event) {
  ZorCard::showEvent(event);
  readVendorSoftware();
  refresh();
  // Spontaneous events come from the window system, for example when a minimised window is
  // restored. They update the warning but start no new read.
  if (event->spontaneous() || (loading_.isValid() && !loading_.isFinished())) return;
  loading_ = spawn([self = QPointer<DPIPanel>(this), model = model_, device = device_](
                       std::stop_token token) { return load(self, model, device, std::move(token)); });
}

void DPIPanel::hideEvent(QHideEvent* event) {
  ZorCard::hideEvent(event);
  // Minimising the window is no reason to stop; being taken off the page is.
  if (!event->spontaneous()) loading_.cancel();
}

// Requires state_ to be set; refresh() calls it inside the branch where bounds exist.
// shownPresets_ and presetButtons_ are kept parallel, so index i means the same preset in both.
void DPIPanel::rebuildPresets() {
  const std::vector<std::int64_t> presets = DPIPresentation::presets(*state_);
  // More than a saving: a click on a preset runs setDraft(), refresh() and this method, and
  // rebuilding then would delete the button whose signal is still being handled.
  if (presets == shownPresets_) return;
  shownPresets_ = presets;
  for (ZorButton* button : presetButtons_) delete button;
  presetButtons_.clear();
  int index = 0;
  for (std::int64_t value : presets) {
    auto* button = new ZorButton(digits(value), false);
    button->setFont(Zor::number(12, QFont::Medium));
    connect(button, &ZorButton::clicked, this, [this, value] { setDraft(double(value)); });
    presetRow_->insertWidget(index++, button);
    presetButtons_.push_back(button);
  }
}

void DPIPanel::readVendorSoftware() {
  vendorRunning_ = model_ && model_->services().isLogitechSoftwareRunning();
}

void DPIPanel::refresh(bool animated) {
  vendorWarning_->setVisible(vendorRunning_);

  // Everything inside the branch below may use state_ without a test, since bounds exist just when
  // state_ does.
  const auto bounds = state_ ? validBounds(state_->support) : std::nullopt;
  controls_->setVisible(bounds.has_value());
  reading_->setVisible(!bounds && !error_);
  if (bounds) {
    const DPIState& state = *state_;
    const std::int64_t chosen = DPIPresentation::chosenValue(state, draft_);
    if (animated) {
      value_->roll(digits(chosen));
    } else {
      value_->setText(digits(chosen));
    }
    // The current value is worth a label just while the chosen one differs from it.
    Fade::set(current_, chosen != state.current, animated);
    current_->setText(translated("Current: %1").arg(localized(state.current)));

    slider_->setGrid(toSlider(bounds->lowerBound), toSlider(bounds->upperBound),
                     toSlider(DPIPresentation::sliderStep(state.support)));
    // The slider gets the raw draft, not the chosen value, so the handle does not jump under the
    // user's pointer while the number beside it shows the nearest accepted value.
    slider_->setShownValue(toSlider(std::llround(draft_)));
    sliderMin_->setText(digits(bounds->lowerBound));
    sliderMax_->setText(digits(bounds->upperBound));

    rebuildPresets();
    for (std::size_t i = 0; i < presetButtons_.size(); ++i) {
      // Compared with the chosen value, so a preset also lights up when the slider merely rests
      // close enough to resolve to it.
      presetButtons_[i]->setProminent(shownPresets_[i] == chosen);
    }

    apply_->setText(isWorking_ ? QString() : translated("Apply"));
    applySpinner_->setVisible(isWorking_);
    applySpinner_->move((apply_->width() - applySpinner_->width()) / 2,
                        (apply_->height() - applySpinner_->height()) / 2);
    apply_->setEnabled(!isWorking_ && DPIPresentation::canApply(state, draft_));

    const auto restorable = DPIPresentation::restorableDefault(state);
    Fade::set(restore_, restorable.has_value(), animated);
    // Without a default to restore the old text is kept, so the button does not change its wording
    // while it fades out.
    if (restorable) restore_->setText(translated("Restore default (%1)").arg(localized(*restorable)));
    restore_->setEnabled(!isWorking_);

    support_->setText(DPIPresentation::supportDescription(state.support));
  }

  confirmationMessage_->setVisible(confirmation_.has_value());
  if (confirmation_) confirmationMessage_->setMessage(InlineMessage::Kind::info, *confirmation_);
  errorMessage_->setVisible(error_.has_value());
  if (error_) errorMessage_->setMessage(InlineMessage::Kind::error, *error_);
}

}  // namespace zor
