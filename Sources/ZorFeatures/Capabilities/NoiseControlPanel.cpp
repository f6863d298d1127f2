/*
 * Shows the headphones' noise control and speak-to-chat and sends changes back, with refresh() as
 * the one place that brings the widgets in line with the stored values. A user action starts a
 * task that runs runApply or runSpeakToChat, which counts itself in writes_, waits for its turn at
 * the shared gate, calls the device through the manager, stores the answer and refreshes. Reads go
 * through runLoad and do not use the gate. These coroutines can outlive the panel, so they hold it
 * through a QPointer and test it again after each wait before touching a member.
 */
#include "ZorFeatures/Capabilities/NoiseControlPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {
namespace {

// Plain functions and lambdas here have no tr() of their own, so the texts share one fixed
// translation context.
QString ztr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// A change of the shown mode moves the card's layout; the 12-point gaps stand in for the card's
// spacing, so what is gone leaves no space behind.
MotionSlot::Style cardMotion(bool moves) {
  return {MotionSlot::Axis::vertical, Zor::Spacing::m, 0, moves, 200, QEasingCurve::InOutQuad};
}

// A state without an ambient level counts as 0, which gives the slider a number to hold.
double levelOf(const NoiseControlState& state) {
  return state.ambientLevel ? double(*state.ambientLevel) : 0;
}

// The device operations; each owns what it uses, as the manager runs it in a task of its own.
Task<NoiseControlState> readNoise(CapabilityHandles handles, std::stop_token token) {
  // A missing capability ends in an exception, which the awaiting coroutine catches and turns into
  // the error line.
  if (!handles.noiseControl) throw DriverError::noNoiseControl();
  co_return co_await handles.noiseControl->readNoiseControl(std::move(token));
}

Task<NoiseControlState> writeNoise(CapabilityHandles handles, NoiseControlState state,
                                   std::stop_token token) {
  if (!handles.noiseControl) throw DriverError::noNoiseControl();
  co_return co_await handles.noiseControl->setNoiseControl(std::move(state), std::move(token));
}

Task<bool> readSpeak(CapabilityHandles handles, std::stop_token token) {
  if (!handles.speakToChat) throw DriverError::noSpeakToChat();
  co_return co_await handles.speakToChat->readSpeakToChat(std::move(token));
}

Task<bool> writeSpeak(CapabilityHandles handles, bool on, std::stop_token token) {
  if (!handles.speakToChat) throw DriverError::noSpeakToChat();
  co_return co_await handles.speakToChat->setSpeakToChat(on, std::move(token));
}

Task<bool> speakInTurn(QPointer<DeviceManager> manager, std::shared_ptr<ManagedDevice> device, bool on) {
  // The manager may have gone while this write waited for its turn, so it is tested here and not
  // when the user acted.
  if (!manager) throw CancellationError();
  const QString description = on ? ztr("Speak-to-Chat on") : ztr("Speak-to-Chat off");
  co_return co_await manager->perform(
      description, device, true,
      [on](CapabilityHandles h, std::stop_token t) { return writeSpeak(std::move(h), on, std::move(t)); });
}

Task<bool> speakWrite(std::shared_ptr<AsyncSerialGate> turns, QPointer<DeviceManager> manager,
                      std::shared_ptr<ManagedDevice> device, bool on) {
  // The gate arrives as a shared pointer held in this coroutine's frame, so it lives until the
  // write ends even if the panel is destroyed first. The empty stop token can never ask for a
  // stop, so hiding the panel does not cancel a queued write.
  co_return co_await turns->run({}, [manager, device, on] { return speakInTurn(manager, device, on); });
}

}  // namespace

// The order comes from allCases, not from the set, whose own order would follow the enum's
// comparison. Without a noise control handle the result is empty, and rebuildModes then builds no
// picker.
std::vector<NoiseControlMode> NoiseControlPanel::modes(const CapabilityHandles& handles) {
  std::vector<NoiseControlMode> out;
  if (!handles.noiseControl) return out;
  const std::set<NoiseControlMode> supported = handles.noiseControl->supportedModes();
  for (NoiseControlMode mode : allCases<NoiseControlMode>()) {
    if (supported.contains(mode)) out.push_back(mode);
  }
  return out;
}

NoiseControlPanel::NoiseControlPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : QWidget(parent), model_(&model), device_(std::move(device)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Zor::Spacing::l);

  // Noise control.
  noiseCard_ = new ZorCard(20);
  QVBoxLayout* noise = noiseCard_->contentLayout();
  noise->setSpacing(0);
  noise->addWidget(new SectionHeader(ztr("Noise control"), ztr("Applied inside the headphones.")));
  reading_ = new QWidget;
  auto* reading = new QHBoxLayout(reading_);
  reading->setContentsMargins(0, 0, 0, 0);
  reading->setSpacing(Zor::Spacing::s);
  reading->addWidget(new ActivitySpinner(16));
  reading->addWidget(
      new ZorLabel(ztr("Reading noise control…"), Zor::font(Zor::TextStyle::callout), Zor::secondary));
  reading->addStretch(1);
  modeHolder_ = new QWidget;
  auto* holder = new QHBoxLayout(modeHolder_);
  holder->setContentsMargins(0, 0, 0, 0);
  holder->addStretch(1);
  // The picker fades in where the reading row fades out.
  controlsSlot_ = new MotionSlot(cardMotion(false));
  controlsSlot_->add(reading_, true);
  controlsSlot_->add(modeHolder_);
  noise->addWidget(controlsSlot_);

  ambient_ = new QWidget;
  auto* ambient = new QVBoxLayout(ambient_);
  ambient->setContentsMargins(0, 0, 0, 0);
  ambient->setSpacing(6);
  auto* levelRow = new QHBoxLayout;
  levelRow->addWidget(new ZorLabel(ztr("Ambient level"), Zor::font(Zor::TextStyle::body)));
  levelRow->addStretch(1);
  levelValue_ = new ZorLabel(QStringLiteral("0"), Zor::number(13, QFont::Medium), Zor::secondary);
  levelRow->addWidget(levelValue_);
  ambient->addLayout(levelRow);
  levelSlider_ = new LevelSlider;
  levelSlider_->setAccessibleName(ztr("Ambient level"));
  levelSlider_->onChange([this](double v) { setLevel(v); });
  levelSlider_->onRelease([this] { releaseLevel(); });
  ambient->addWidget(levelSlider_);
  focus_ = new ZorSwitch(ztr("Focus on voice"));
  focus_->setCheckable(true);
  // clicked fires for a user's click but not for setChecked, so refresh() can set the switch
  // without starting another write.
  connect(focus_, &QAbstractButton::clicked, this, [this](bool on) { toggleFocusOnVoice(on); });
  ambient->addWidget(focus_, 0, Qt::AlignLeft);
  ambientSlot_ = new MotionSlot(cardMotion(true));
  ambientSlot_->add(ambient_);
  noise->addWidget(ambientSlot_);
  column->addWidget(noiseCard_);

  // Speak-to-chat.
  speakCard_ = new ZorCard(20);
  auto* speak = new QHBoxLayout;
  speak->setSpacing(Zor::Spacing::m);
  auto* speakText = new QVBoxLayout;
  speakText->setSpacing(2);
  speakText->addWidget(new ZorLabel(ztr("Speak-to-Chat"), Zor::font(Zor::TextStyle::headline)));
  auto* speakDetail = new ZorLabel(ztr("Pauses playback and lets ambient sound in when you start talking."),
                                   Zor::font(Zor::TextStyle::subheadline), Zor::secondary);
  speakDetail->setWordWrap(true);
  speakText->addWidget(speakDetail);
  speak->addLayout(speakText, 1);
  speakSpinner_ = new ActivitySpinner(12);
  speak->addWidget(speakSpinner_, 0, Qt::AlignVCenter);
  speakSwitch_ = new ZorSwitch(ztr("Speak-to-Chat"), false);
  speakSwitch_->setCheckable(true);
  connect(speakSwitch_, &QAbstractButton::clicked, this, [this](bool on) { toggleSpeakToChat(on); });
  speak->addWidget(speakSwitch_, 0, Qt::AlignVCenter);
  speakCard_->contentLayout()->addLayout(speak);
  column->addWidget(speakCard_);

  errorView_ = new InlineMessage(InlineMessage::Kind::error, QString());
  column->addWidget(errorView_);
  column->addStretch(1);

  // Both cards are built whatever the device offers; refresh() decides which are visible, and runs
  // again on each change of the device. The panel is the receiver, so the connection ends with it.
  if (device_) connect(device_.get(), &ManagedDevice::changed, this, &NoiseControlPanel::refresh);
  refresh();
}

// The empty token means a load started here cannot be stopped from outside, unlike the one
// loading_ starts with its own token.
Task<void> NoiseControlPanel::load() {
  return runLoad(this, {});
}

// The change ignores the state it is handed and puts the given one in its place, so nothing set by
// earlier writes is merged in. It still needs a state to have been read, as writeInTurn cancels
// without one.
Task<void> NoiseControlPanel::apply(NoiseControlState state, QString summary) {
  return runApply(
      this, [state](NoiseControlState& s) { s = state; }, std::move(summary));
}

Task<void> NoiseControlPanel::setSpeakToChat(bool on) {
  return runSpeakToChat(this, on);
}

Task<void> NoiseControlPanel::runLoad(QPointer<NoiseControlPanel> self, std::stop_token token) {
  if (!self || !self->model_ || !self->device_) co_return;
  QPointer<DeviceManager> manager(&self->model_->manager());
  const std::shared_ptr<ManagedDevice> device = self->device_;
  try {
    if (device->handles().noiseControl) {
      NoiseControlState state = co_await manager->perform(
          ztr("Read noise control"), device, false,
          [](CapabilityHandles h, std::stop_token t) { return readNoise(std::move(h), std::move(t)); },
          token);
      if (!self) co_return;
      self->state_ = state;
      self->level_ = levelOf(state);
      // Shows noise control at once, without waiting for the second read. If that one fails, this
      // state stays on screen beside the error.
      self->refresh();
    }
    // The manager is tested again because it may have been destroyed during the first read.
    if (device->handles().speakToChat && manager) {
      const bool on = co_await manager->perform(
          ztr("Read Speak-to-Chat"), device, false,
          [](CapabilityHandles h, std::stop_token t) { return readSpeak(std::move(h), std::move(t)); },
          token);
      if (!self) co_return;
      self->speakToChat_ = on;
    }
    if (!self) co_return;
    // Cleared only after both reads have gone through, so an earlier message stays visible until
    // then.
    self->error_.reset();
  } catch (const CancellationError&) {
    co_return;  // the panel left the screen
  } catch (...) {
    if (!self) co_return;
    self->error_ = DeviceManager::messageOf(std::current_exception());
  }
  if (!self) co_return;
  // Set after success and failure alike, but not after a cancellation, so a load cut short leaves
  // the speak-to-chat spinner for the next one. Nothing sets it back to false, so later loads run
  // without that spinner.
  self->loadEnded_ = true;
  self->refresh();
}

Task<void> NoiseControlPanel::runApply(QPointer<NoiseControlPanel> self, Change change, QString summary) {
  if (!self || !self->model_ || !self->device_) co_return;
  // Counts waiting writes as well as the running one, from before the first wait until the answer
  // is in. The early return above comes before it, so each increment is matched by a decrement
  // unless the panel is gone.
  ++self->writes_;
  self->refresh();
  std::optional<NoiseControlState> reported;
  std::exception_ptr failure;
  // Copied out of the panel before waiting, so the write can finish without it.
  const std::shared_ptr<AsyncSerialGate> turns = self->writeTurns_;
  QPointer<DeviceManager> manager(&self->model_->manager());
  const std::shared_ptr<ManagedDevice> device = self->device_;
  try {
    // The change applies to the state shown when its turn comes, so a write queued behind another
    // keeps what that one set.
    reported = co_await turns->run({}, [self, manager, device, change, summary] {
      // The lambda only starts a coroutine and is not one itself: by-value parameters live in the
      // coroutine's frame, while captures would vanish with the lambda object.
      return writeInTurn(self, manager, device, change, summary);
    });
  } catch (...) {
    // After this block either `reported` has a value or `failure` is set, which is what the
    // branches below rely on.
    failure = std::current_exception();
  }
  if (!self) co_return;
  --self->writes_;
  if (reported) {
    self->state_ = *reported;
    self->level_ = levelOf(*reported);
    self->error_.reset();
  } else {
    // state_ stays as it was, so the refresh puts the controls back to the last value the device
    // reported.
    self->error_ = DeviceManager::messageOf(failure);
  }
  self->refresh();
}

Task<NoiseControlState> NoiseControlPanel::writeInTurn(QPointer<NoiseControlPanel> self,
                                                       QPointer<DeviceManager> manager,
                                                       std::shared_ptr<ManagedDevice> device, Change change,
                                                       QString summary) {
  // The new state starts from state_ as it is now, after the wait, and the change then touches
  // just its own fields. Without a state there is nothing to change, so the write is cancelled.
  if (!self || !manager || !self->state_) throw CancellationError();
  NoiseControlState next = *self->state_;
  change(next);
  co_return co_await manager->perform(summary, device, true, [next](CapabilityHandles h, std::stop_token t) {
    return writeNoise(std::move(h), next, std::move(t));
  });
}

Task<void> NoiseControlPanel::runSpeakToChat(QPointer<NoiseControlPanel> self, bool on) {
  if (!self || !self->model_ || !self->device_) co_return;
  ++self->writes_;
  self->refresh();
  std::optional<bool> reported;
  std::exception_ptr failure;
  try {
    // Uses the same gate as the noise control writes, so the two kinds never overlap on the
    // device. The arguments are copied before the wait, so nothing reads the panel while it is
    // pending.
    reported = co_await speakWrite(self->writeTurns_, &self->model_->manager(), self->device_, on);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  --self->writes_;
  if (reported) {
    self->speakToChat_ = *reported;
    self->error_.reset();
  } else {
    self->error_ = DeviceManager::messageOf(failure);
  }
  self->refresh();
}

void NoiseControlPanel::pickMode(NoiseControlMode mode) {
  // A pick made while any write is pending, speak-to-chat included, is dropped. Level and focus
  // changes are queued instead.
  if (!state_ || isWorking()) return;
  start([mode](NoiseControlState& s) { s.mode = mode; }, displayName(mode));
}

void NoiseControlPanel::start(Change change, QString summary) {
  // The task may run after the panel is destroyed; the QPointer is then null and runApply returns
  // at once.
  QPointer<NoiseControlPanel> self(this);
  spawn([self, change = std::move(change), summary = std::move(summary)](std::stop_token) {
    return runApply(self, change, summary);
  });
}

// Moves only the shown level; the device hears of it in releaseLevel, so a drag causes one write
// and not one for each step.
void NoiseControlPanel::setLevel(double level) {
  level_ = level;
  refresh();
}

void NoiseControlPanel::releaseLevel() {
  if (!state_) return;
  // Cuts off the fraction just as the label does: at 12.7 the label reads 12 and 12 is written.
  const auto level = static_cast<std::int64_t>(std::trunc(level_));
  start([level](NoiseControlState& s) { s.ambientLevel = level; },
        QStringLiteral("Ambient level %1").arg(level));
}

void NoiseControlPanel::toggleFocusOnVoice(bool on) {
  if (!state_) return;
  start([on](NoiseControlState& s) { s.focusOnVoice = on; },
        QStringLiteral("Focus on voice ") + (on ? QStringLiteral("on") : QStringLiteral("off")));
  refresh();  // shows the device's value until it answers
}

void NoiseControlPanel::toggleSpeakToChat(bool on) {
  if (isWorking()) return;
  QPointer<NoiseControlPanel> self(this);
  spawn([self, on](std::stop_token) { return runSpeakToChat(self, on); });
  // Puts the switch back to the last reported value, so the click shows only once the device has
  // confirmed it.
  refresh();
}

void NoiseControlPanel::rebuildModes() {
  const std::vector<NoiseControlMode> wanted =
      device_ ? modes(device_->handles()) : std::vector<NoiseControlMode>{};
  // An unchanged list keeps the picker, as refresh() runs often and would otherwise replace it
  // each time.
  if (modePicker_ && wanted == shownModes_) return;
  // Deleting a widget also takes it out of its layout, and deleting null does nothing on the first
  // run.
  delete modePicker_;
  modePicker_ = nullptr;
  shownModes_ = wanted;
  if (wanted.empty()) return;
  // Before a state is read the first mode is only a placeholder: refresh() keeps the holder hidden
  // until there is one, then sets the real selection.
  modePicker_ = new ZorSegmented<NoiseControlMode>(wanted, state_ ? state_->mode : wanted.front(),
                                                   SegmentedControl::Size::regular,
                                                   [](const NoiseControlMode& m) { return displayName(m); });
  modePicker_->onChange([this](const NoiseControlMode& m) { pickMode(m); });
  // Index 0 puts the picker before the stretch added in the constructor, which keeps it at the
  // leading edge.
  static_cast<QHBoxLayout*>(modeHolder_->layout())->insertWidget(0, modePicker_);
}

void NoiseControlPanel::refresh() {
  const CapabilityHandles& handles = device_ ? device_->handles() : CapabilityHandles::none();
  noiseCard_->setVisible(handles.noiseControl != nullptr);
  speakCard_->setVisible(handles.speakToChat != nullptr);

  const std::optional<NoiseControlMode> mode =
      state_ ? std::optional<NoiseControlMode>(state_->mode) : std::nullopt;
  // True when the first state arrives and when the mode differs from the last one shown; a new
  // level or focus value alone leaves it false.
  const bool modeChanged = mode != shownMode_;
  shownMode_ = mode;
  // An error also hides the reading row, so a failed first read does not look as if it were still
  // going on.
  controlsSlot_->setShown(reading_, !state_ && !error_, modeChanged);
  // Must come before the next step, which shows the holder only if a picker exists.
  rebuildModes();
  controlsSlot_->setShown(modeHolder_, state_.has_value() && modePicker_, modeChanged);
  if (modePicker_) {
    // Follows the device's mode, so a picked mode stays selected only after the write has been
    // reported back.
    if (state_) modePicker_->setSelection(state_->mode);
    modePicker_->setEnabled(!isWorking());
  }
  // Ambient sound alone is not enough: without a range from the device the slider would have no
  // limits.
  const bool showsAmbient =
      state_ && state_->mode == NoiseControlMode::ambientSound && state_->ambientLevelRange.has_value();
  ambientSlot_->setShown(ambient_, showsAmbient, modeChanged);
  if (showsAmbient) {
    levelSlider_->setRange(double(state_->ambientLevelRange->lowerBound),
                           double(state_->ambientLevelRange->upperBound));
    levelSlider_->setValue(level_);
    levelValue_->setText(QString::number(static_cast<long long>(std::trunc(level_))));
    // A device that reports no focus value gets no switch, rather than one that is off.
    focus_->setVisible(state_->focusOnVoice.has_value());
    focus_->setChecked(state_->focusOnVoice.value_or(false));
  }

  // The spinner waits for the read; once the read has ended without a value, the error line says why.
  speakSpinner_->setVisible(!speakToChat_ && !loadEnded_);
  speakSwitch_->setVisible(speakToChat_.has_value());
  speakSwitch_->setChecked(speakToChat_.value_or(false));
  speakSwitch_->setEnabled(!isWorking());

  errorView_->setVisible(error_.has_value());
  if (error_) errorView_->setMessage(InlineMessage::Kind::error, *error_);
}

}  // namespace zor
