/*
 * Shows a headphone equalizer and sends presets or custom curves to it. state_ is the last report
 * from the device, while bands_ and clearBass_ hold the user's edits; sync() makes the edits equal
 * to a new report. Moving a slider or pressing Flat changes just the edits, choosing a preset
 * writes at once, and Apply writes the curve. Writes go through runWrite(), which queues them in
 * writeTurns_ so that they reach the device one after another. refresh() redraws from these fields
 * and lets rebuildBands() replace the sliders when the layout of the bands has changed.
 */
#include "ZorFeatures/Capabilities/EqualizerPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Overview/ActivitySpinner.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {
namespace {

QString ztr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// The selection while the device reports no preset; matches nothing unless the device lists it.
constexpr std::uint8_t noPreset = 255;
constexpr int sliderHeight = 150;

// Asked anew at each use rather than stored, so the list follows the device. Without a device or
// an equalizer it is empty, which leaves the dropdown with at most the reported preset.
std::vector<EqualizerPreset> offeredPresets(const std::shared_ptr<ManagedDevice>& device) {
  if (!device || !device->handles().equalizer) return {};
  return device->handles().equalizer->presets();
}

// This and the two functions below take their arguments by value, since a coroutine's parameters
// have to outlive the wait. The equalizer is tested inside the operation, on the handles it is
// given, and its absence arrives at the caller as an ordinary failure.
Task<EqualizerState> readEq(CapabilityHandles handles, std::stop_token token) {
  if (!handles.equalizer) throw DriverError::noEqualizer();
  co_return co_await handles.equalizer->readEqualizer(std::move(token));
}

Task<EqualizerState> selectEq(CapabilityHandles handles, EqualizerPreset preset, std::stop_token token) {
  if (!handles.equalizer) throw DriverError::noEqualizer();
  co_return co_await handles.equalizer->selectPreset(std::move(preset), std::move(token));
}

Task<EqualizerState> customEq(CapabilityHandles handles, std::vector<std::int64_t> bands,
                              std::optional<std::int64_t> clearBass, std::stop_token token) {
  if (!handles.equalizer) throw DriverError::noEqualizer();
  co_return co_await handles.equalizer->setCustomBands(std::move(bands), clearBass, std::move(token));
}

}  // namespace

// The device may report a preset it does not offer. Adding it at the end lets the dropdown name
// it: offered A and B with reported C give A, B, C, while reported B leaves the list as it is.
std::vector<EqualizerPreset> EqualizerPanel::entries(const std::vector<EqualizerPreset>& offered,
                                                     const std::optional<EqualizerPreset>& reported) {
  std::vector<EqualizerPreset> out = offered;
  if (reported && std::find(out.begin(), out.end(), *reported) == out.end()) out.push_back(*reported);
  return out;
}

EqualizerPanel::EqualizerPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : QWidget(parent), model_(&model), device_(std::move(device)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new ZorCard(20);
  QVBoxLayout* column = card->contentLayout();
  column->setSpacing(Zor::Spacing::l);
  column->addWidget(new SectionHeader(
      ztr("Equalizer"),
      ztr("Device equalizer: processed inside the headphones, independent of macOS audio.")));

  presetRow_ = new QWidget;
  auto* presetRow = new QHBoxLayout(presetRow_);
  presetRow->setContentsMargins(0, 0, 0, 0);
  presetRow->setSpacing(Zor::Spacing::m);
  presetRow->addWidget(new ZorLabel(ztr("Preset"), Zor::font(Zor::TextStyle::body)));
  // Starts empty; refresh() fills in the items, the selection and the label once a state is known.
  presets_ = new ZorDropdown<std::uint8_t>({}, std::nullopt, QString(), std::nullopt, 220,
                                           [this](const std::uint8_t& id) { choosePreset(id); });
  presets_->setAccessibleName(ztr("Preset"));
  presetRow->addWidget(presets_);
  presetRow->addStretch(1);
  presetSpinner_ = new ActivitySpinner(12);
  presetRow->addWidget(presetSpinner_);
  column->addWidget(presetRow_);

  bandRow_ = new QWidget;
  auto* bands = new QHBoxLayout(bandRow_);
  bands->setContentsMargins(0, 8, 0, 8);
  bands->setSpacing(Zor::Spacing::l);
  column->addWidget(bandRow_);

  buttonRow_ = new QWidget;
  auto* buttons = new QHBoxLayout(buttonRow_);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(Zor::Spacing::s);
  apply_ = new ZorButton(ztr("Apply custom curve"), true);
  connect(apply_, &ZorButton::clicked, this, [this] { pressApply(); });
  flat_ = new ZorButton(ztr("Flat"));
  connect(flat_, &ZorButton::clicked, this, [this] { flat(); });
  buttons->addWidget(apply_);
  buttons->addWidget(flat_);
  buttons->addStretch(1);
  auto* note = new ZorLabel(ztr("Applying a curve switches the headphones to the Custom preset."),
                            Zor::font(Zor::TextStyle::caption), Zor::tertiary);
  buttons->addWidget(note);
  column->addWidget(buttonRow_);

  reading_ = new QWidget;
  auto* reading = new QHBoxLayout(reading_);
  reading->setContentsMargins(0, 0, 0, 0);
  reading->setSpacing(Zor::Spacing::s);
  reading->addWidget(new ActivitySpinner(16));
  reading->addWidget(
      new ZorLabel(ztr("Reading equalizer…"), Zor::font(Zor::TextStyle::callout), Zor::secondary));
  reading->addStretch(1);
  column->addWidget(reading_);

  errorView_ = new InlineMessage(InlineMessage::Kind::error, QString());
  column->addWidget(errorView_);
  outer->addWidget(card);
  outer->addStretch(1);

  // The offered presets and the equalizer itself come from the device, so a change there needs a
  // redraw. Passing this as the receiver ends the connection when the panel is destroyed.
  if (device_) connect(device_.get(), &ManagedDevice::changed, this, &EqualizerPanel::refresh);
  refresh();
}

// Hands over the panel as a QPointer and an empty stop token, so the read is not stopped from here
// and copes with the panel going away.
Task<void> EqualizerPanel::load() {
  return runLoad(this, {});
}

// Unlike choosePreset() this does not turn the call away while another write runs; the write waits
// for its turn instead.
Task<void> EqualizerPanel::select(EqualizerPreset preset) {
  Write write{ztr("Equalizer preset %1").arg(preset.name), preset, {}, std::nullopt};
  return runWrite(this, std::move(write));
}

Task<void> EqualizerPanel::applyCustom() {
  return runWrite(this, customWrite());
}

// Takes a snapshot of the edits, so sliders moved later do not change a write that is waiting.
// Each band is rounded to a whole step, halves away from zero: 2.5 is sent as 3 and -2.5 as -3.
// Clear bass is left empty for a device that reports no range for it.
EqualizerPanel::Write EqualizerPanel::customWrite() const {
  Write write{ztr("Custom equalizer curve"), std::nullopt, {}, std::nullopt};
  for (double v : bands_) write.bands.push_back(static_cast<std::int64_t>(std::round(v)));
  if (state_ && state_->clearBassRange) write.clearBass = static_cast<std::int64_t>(std::round(clearBass_));
  return write;
}

Task<void> EqualizerPanel::runLoad(QPointer<EqualizerPanel> self, std::stop_token token) {
  if (!self || !self->model_ || !self->device_) co_return;
  // A copy of its own keeps the device alive during the wait, even if the panel that held it is
  // destroyed.
  const std::shared_ptr<ManagedDevice> device = self->device_;
  // A ready device without an equalizer has nothing to read: say so without a failed operation in
  // the activity log every time the panel is shown.
  if (device->status().isReady() && !device->handles().equalizer) {
    self->error_ = DriverError::noEqualizer().message();
    self->refresh();
    co_return;
  }
  try {
    EqualizerState state = co_await self->model_->manager().perform(
        ztr("Read equalizer"), device, false,
        [](CapabilityHandles h, std::stop_token t) { return readEq(std::move(h), std::move(t)); }, token);
    // The wait may have outlasted the panel, so self is tested before it is used, here and in the
    // handler below.
    if (!self) co_return;
    // Replaces unsent edits with what was read. A failed read skips this, so an earlier state and
    // its sliders stay on screen together with the error.
    self->sync(state);
    self->error_.reset();
  } catch (const CancellationError&) {
    co_return;
  } catch (...) {
    if (!self) co_return;
    self->error_ = DeviceManager::messageOf(std::current_exception());
  }
  self->refresh();
}

// Runs when the write's turn has come and works without the panel. A preset takes precedence;
// bands and clear bass are used just when there is none.
Task<EqualizerState> EqualizerPanel::writeInTurn(QPointer<DeviceManager> manager,
                                                 std::shared_ptr<ManagedDevice> device, Write write) {
  // The manager may have gone while the write was waiting in the queue, so the test belongs here
  // and not where the write was queued.
  if (!manager) throw CancellationError();
  if (write.preset) {
    co_return co_await manager->perform(write.description, device, true,
                                        [preset = *write.preset](CapabilityHandles h, std::stop_token t) {
                                          return selectEq(std::move(h), preset, std::move(t));
                                        });
  }
  co_return co_await manager->perform(
      write.description, device, true,
      [bands = write.bands, clearBass = write.clearBass](CapabilityHandles h, std::stop_token t) {
        return customEq(std::move(h), bands, clearBass, std::move(t));
      });
}

Task<void> EqualizerPanel::runWrite(QPointer<EqualizerPanel> self, Write write) {
  if (!self || !self->model_ || !self->device_) co_return;
  // A count instead of a flag, because select() and applyCustom() can queue a second write while
  // the first still runs. The redraw that follows needs the new count.
  ++self->writes_;
  self->refresh();
  // Holding the gate by shared pointer keeps the queue alive when the panel is destroyed with
  // writes still in it.
  const std::shared_ptr<AsyncSerialGate> turns = self->writeTurns_;
  QPointer<DeviceManager> manager(&self->model_->manager());
  const std::shared_ptr<ManagedDevice> device = self->device_;
  std::optional<EqualizerState> reported;
  std::exception_ptr failure;
  try {
    // The lambda holds copies of the manager pointer, the device and the write, and nothing of the
    // panel, so a queued write can still run when the panel has gone.
    reported =
        co_await turns->run({}, [manager, device, write] { return writeInTurn(manager, device, write); });
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  // Has to be undone after success and failure alike and before the redraw, which otherwise would
  // still treat this write as running.
  --self->writes_;
  if (reported) {
    self->sync(*reported);
    self->error_.reset();
  } else {
    // State and edits are left alone, so the user can try the same curve again.
    self->error_ = DeviceManager::messageOf(failure);
  }
  self->refresh();
}

bool EqualizerPanel::hasChanges(const EqualizerState& state) const {
  // A different number of bands counts as a change; returning here also keeps the loop below
  // inside both vectors.
  if (bands_.size() != state.bands.size()) return true;
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    if (static_cast<std::int64_t>(std::trunc(bands_[i])) != state.bands[i].value) return true;
  }
  return static_cast<std::int64_t>(std::trunc(clearBass_)) != state.clearBass.value_or(0);
}

// bands_ gets one entry for each band of the state, in the same order, which setBand() and the
// sliders rely on.
void EqualizerPanel::sync(const EqualizerState& state) {
  state_ = state;
  bands_.clear();
  for (const EqualizerBand& band : state.bands) bands_.push_back(double(band.value));
  clearBass_ = state.clearBass ? double(*state.clearBass) : 0;
  refresh();
}

// The dropdown gives just an id, so the full preset is looked up among those offered now. An id
// not among them, such as a reported preset added by entries(), writes nothing.
void EqualizerPanel::choosePreset(std::uint8_t id) {
  if (isWorking()) return;
  for (const EqualizerPreset& preset : offeredPresets(device_)) {
    if (preset.id != id) continue;
    QPointer<EqualizerPanel> self(this);
    Write write{ztr("Equalizer preset %1").arg(preset.name), preset, {}, std::nullopt};
    spawn([self, write](std::stop_token) { return runWrite(self, write); });
    return;
  }
}

void EqualizerPanel::pressApply() {
  // The order matters: state_ must be known to exist before it is passed to hasChanges().
  if (isWorking() || !state_ || !hasChanges(*state_)) return;
  QPointer<EqualizerPanel> self(this);
  // customWrite() is evaluated at the press, not when the task runs, so the curve sent is the one
  // the user saw.
  spawn([self, write = customWrite()](std::stop_token) { return runWrite(self, write); });
}

// Sets the edits to 0 without writing; the user still has to press Apply. It is refused during a
// write, whose answer would overwrite the edits in sync().
void EqualizerPanel::flat() {
  if (isWorking()) return;
  for (double& v : bands_) v = 0;
  clearBass_ = 0;
  refresh();
}

void EqualizerPanel::setBand(std::size_t index, double value) {
  if (index >= bands_.size()) return;  // reads as 0 and ignores changes
  bands_[index] = value;
  refresh();
}

void EqualizerPanel::setClearBass(double value) {
  clearBass_ = value;
  refresh();
}

// Creates one slider for each reported band, plus one for clear bass if the device has a range for
// it. Values are not set here; refresh() does that right after.
void EqualizerPanel::rebuildBands() {
  std::vector<std::pair<QString, ClosedRange<std::int64_t>>> wanted;
  std::optional<ClosedRange<std::int64_t>> clearBassRange;
  if (state_) {
    for (const EqualizerBand& band : state_->bands) wanted.emplace_back(band.label, band.range);
    clearBassRange = state_->clearBassRange;
  }
  // Sliders are kept while labels and ranges stay the same. Dragging one calls setBand(),
  // refresh() and this method, so rebuilding each time would delete the slider in the middle of
  // its own callback.
  if (wanted == builtBands_ && clearBassRange == builtClearBass_ &&
      (bandRow_->layout()->count() > 0 || wanted.empty()))
    return;
  builtBands_ = wanted;
  builtClearBass_ = clearBassRange;
  QLayout* row = bandRow_->layout();
  // takeAt() hands over the item, and deleting an item does not delete its widget, so both are
  // deleted. For a stretch widget() is null, and deleting null does nothing.
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // These pointers refer to widgets just deleted and must be cleared before anything, including
  // the early return below, leaves the method.
  bandSliders_.clear();
  clearBassSlider_ = nullptr;
  if (wanted.empty()) return;
  // The constructor gave bandRow_ a QHBoxLayout, so the cast holds; addStretch() is not part of
  // QLayout.
  auto* layout = static_cast<QHBoxLayout*>(row);
  layout->addStretch(1);
  if (clearBassRange) {
    clearBassSlider_ = new BandSlider(ztr("Clear Bass"), double(clearBassRange->lowerBound),
                                      double(clearBassRange->upperBound), sliderHeight);
    clearBassSlider_->onChange([this](double v) { setClearBass(v); });
    layout->addWidget(clearBassSlider_, 0, Qt::AlignBottom);
    layout->addWidget(new Divider(Qt::Vertical, 160), 0, Qt::AlignBottom);
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    auto* slider = new BandSlider(wanted[i].first, double(wanted[i].second.lowerBound),
                                  double(wanted[i].second.upperBound), sliderHeight);
    // The index is captured by value and ties slider i to bands_[i]; it stays right because a
    // changed list of bands builds new sliders.
    slider->onChange([this, i](double v) { setBand(i, v); });
    layout->addWidget(slider, 0, Qt::AlignBottom);
    bandSliders_.push_back(slider);
  }
  layout->addStretch(1);
}

void EqualizerPanel::refresh() {
  const bool hasState = state_.has_value();
  presetRow_->setVisible(hasState);
  reading_->setVisible(!hasState && !error_);
  presetSpinner_->setVisible(isWorking());
  if (hasState) {
    // The reported preset is included, so the search for the label below can find its name.
    const std::vector<EqualizerPreset> shown = entries(offeredPresets(device_), state_->preset);
    std::vector<DropdownItem<std::uint8_t>> items;
    for (const EqualizerPreset& p : shown) items.push_back({p.id, p.name, std::nullopt});
    presets_->setDropdownSections({{QStringLiteral("presets"), std::nullopt, std::nullopt, items}});
    // Without a reported preset no entry matches and the label stays empty, unless an entry has
    // the id 255.
    const std::uint8_t selected = state_->preset ? state_->preset->id : noPreset;
    presets_->setSelection(selected);
    QString label;
    for (const EqualizerPreset& p : shown) {
      if (p.id == selected) {
        label = p.name;
        break;
      }
    }
    presets_->setLabel(label);
    // One write at a time: a preset chosen meanwhile would otherwise race the running one.
    presets_->setEnabled(!isWorking());
  }
  // Must run before the values are set below, because it may replace the sliders. It also runs
  // without a state, when it has nothing to build.
  rebuildBands();
  const bool hasBands = hasState && !state_->bands.empty();
  bandRow_->setVisible(hasBands);
  buttonRow_->setVisible(hasBands);
  for (std::size_t i = 0; i < bandSliders_.size(); ++i)
    bandSliders_[i]->setValue(i < bands_.size() ? bands_[i] : 0);
  // The pointer is null when the device reports no clear bass range.
  if (clearBassSlider_) clearBassSlider_->setValue(clearBass_);
  // hasState is tested first, which keeps state_ from being read while it is empty.
  apply_->setEnabled(hasState && !isWorking() && hasChanges(*state_));
  flat_->setEnabled(!isWorking());

  errorView_->setVisible(error_.has_value());
  if (error_) errorView_->setMessage(InlineMessage::Kind::error, *error_);
}

}  // namespace zor
