/*
 * Builds the card's widgets once, in the constructor, and from then on keeps them in step with the
 * store through refresh(). Control handlers write to the store; its changed signal, like that of
 * the audio outputs, leads back to refresh(), which copies settings and status into the widgets.
 * Two values steer the animation: shownMode_ holds the mode last shown, and pendingMotion_ carries
 * a motion curve from withMotion() to a refresh running inside it. Switching on or off is
 * asynchronous and goes through small coroutines that hold the store weakly.
 */
#include "ZorFeatures/Audio/SystemEqualizerPanel.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Audio/SoundPresentation.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {
namespace {

using namespace zor::literals;
using Mode = SystemEqualizerSettings::Mode;

constexpr qreal dimmedOpacity = 0.55;
constexpr int bandHeight = 130;
constexpr Motion::Curve modeMotion = Motion::Curve::spring(0.4, 0.85);
constexpr Motion::Curve presetMotion = Motion::Curve::spring(0.45, 0.85);
constexpr int layoutMotionMs = 150;  // ease-out, for the card's layout on a mode change

QString ztr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// The 7 × 7 dot before the status text.
class StatusDot final : public QWidget {
 public:
  StatusDot() { setFixedSize(7, 7); }
  // refresh() passes a colour each time it runs, so an unchanged one returns early and costs no
  // repaint.
  void setColor(DynamicColor color) {
    if (color == color_) return;
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_.resolve(this));
    p.drawEllipse(QRectF(rect()));
  }

 private:
  DynamicColor color_ = Zor::secondary;
};

// Takes its arguments by value so that they live in the coroutine's frame and do not depend on the
// captures of the lambda given to spawn(). If the store is gone before the body starts, nothing
// happens.
Task<void> runSetEnabled(QPointer<SystemEqualizerStore> store, bool on) {
  if (!store) co_return;
  co_await store->setEnabled(on);
}

// Switches off and on again, waiting for the first step before the second. The store can be
// destroyed while the first is suspended, so the weak pointer is tested again after the await.
Task<void> runTryAgain(QPointer<SystemEqualizerStore> store) {
  if (!store) co_return;
  co_await store->setEnabled(false);
  if (!store) co_return;
  co_await store->setEnabled(true);
}

}  // namespace

QString SystemEqualizerPanel::presetLicence() {
  QFile file(QStringLiteral(":/Licenses/Apache-2.0.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

SystemEqualizerPanel::SystemEqualizerPanel(AppModel& model, QWidget* parent)
    : ZorCard(20, parent), model_(&model) {
  // The widgets below are created without a parent. Adding them to a layout that belongs to a
  // widget gives them one, which later deletes them, so the raw pointers kept as members own
  // nothing.
  QVBoxLayout* column = contentLayout();
  column->setSpacing(Zor::Spacing::l);
  SystemEqualizerStore& store = model.equalizer();

  // Header with the switch.
  auto* header = new QHBoxLayout;
  header->setSpacing(Zor::Spacing::m);
  header->addWidget(new SectionHeader(ztr("System equalizer"),
                                      ztr("Shapes the sound of every app on this Mac. Separate from your "
                                          "headphones' own equalizer.")),
                    1, Qt::AlignTop);
  enabled_ = new ZorSwitch(ztr("System equalizer"), false);
  enabled_->setCheckable(true);
  header->addWidget(enabled_, 0, Qt::AlignTop);
  column->addLayout(header);
  QPointer<SystemEqualizerStore> weakStore(&store);
  // Connected to clicked, which Qt emits for a user's click but not for setChecked(), so refresh()
  // can set the switch without starting another task. The same holds for the two switches further
  // down.
  connect(enabled_, &QAbstractButton::clicked, this, [this, weakStore](bool on) {
    spawn([weakStore, on](std::stop_token) { return runSetEnabled(weakStore, on); });
    refresh();  // the switch shows the store's value, which setEnabled has already written
  });

  // Status line.
  auto* status = new QHBoxLayout;
  status->setSpacing(Zor::Spacing::s);
  statusDot_ = new StatusDot;
  status->addWidget(statusDot_, 0, Qt::AlignVCenter);
  statusText_ = new ZorLabel(QString(), Zor::font(Zor::TextStyle::callout), Zor::secondary);
  statusText_->setWordWrap(true);
  status->addWidget(statusText_, 1);
  column->addLayout(status);

  // Recovery buttons.
  recoveryRow_ = new QWidget;
  auto* recovery = new QHBoxLayout(recoveryRow_);
  recovery->setContentsMargins(0, 0, 0, 0);
  recovery->setSpacing(Zor::Spacing::s);
  auto* openSettings = new ZorButton(ztr("Open System Settings"), true);
  auto* tryAgain = new ZorButton(ztr("Try again"));
  showInFinder_ = new ZorButton(ztr("Show in File Manager"));
  recoveryButtons_ = {openSettings, tryAgain, showInFinder_};
  for (ZorButton* b : recoveryButtons_) recovery->addWidget(b);
  recovery->addStretch(1);
  column->addWidget(recoveryRow_);
  connect(openSettings, &ZorButton::clicked, this, [this] {
    if (model_) model_->services().openSystemAudioRecordingSettings();
  });
  connect(tryAgain, &ZorButton::clicked, this,
          [weakStore] { spawn([weakStore](std::stop_token) { return runTryAgain(weakStore); }); });
  connect(showInFinder_, &ZorButton::clicked, this, [this] {
    if (model_) model_->services().revealAppInFinder();
  });

  warning_ = new InlineMessage(InlineMessage::Kind::warning, QString());
  column->addWidget(warning_);

  // Mode, presets and Reset.
  auto* modeRow = new QHBoxLayout;
  modeRow->setSpacing(Zor::Spacing::m);
  mode_ =
      new ZorSegmented<Mode>({Mode::basic, Mode::advanced}, store.settings().mode,
                             SegmentedControl::Size::regular, [](const Mode& m) { return displayName(m); });
  mode_->onChange([this](const Mode& m) { chooseMode(m); });
  modeRow->addWidget(mode_);
  modeRow->addStretch(1);
  std::vector<DropdownItem<QString>> items;
  for (const SystemEqualizerPreset& preset : store.presets())
    items.push_back({preset.id, preset.name, std::nullopt});
  presets_ = new ZorDropdown<QString>({{QStringLiteral("presets"), std::nullopt, std::nullopt, items}},
                                      store.settings().presetID, QString(), "slider.vertical.3"_sym, 200,
                                      [this](const QString& id) { choosePreset(id); });
  // The menu and its gap to Reset come and go together, so Reset glides aside.
  presetsSlot_ = new MotionSlot(
      {MotionSlot::Axis::horizontal, 0, Zor::Spacing::m, false, layoutMotionMs, QEasingCurve::OutQuad});
  // Shown or hidden from the start by the stored mode, so the refresh() that ends the constructor
  // finds the slot already right and has no change to animate.
  presetsSlot_->add(presets_, store.settings().mode == Mode::advanced);
  auto* tail = new QHBoxLayout;
  tail->setSpacing(0);
  tail->addWidget(presetsSlot_);
  reset_ = new ZorButton(ztr("Reset"));
  connect(reset_, &ZorButton::clicked, this, [this] { reset(); });
  tail->addWidget(reset_);
  modeRow->addLayout(tail);
  column->addLayout(modeRow);

  // The curve, 4 points clear of its neighbours.
  curve_ = new EqualizerCurveView;
  curve_->onChange([this](int band, int gain) { dragCurve(band, gain); });
  column->addSpacing(4);
  column->addWidget(curve_);
  column->addSpacing(4);

  // Sliders: ten bands or the three basic ones, cross-fading in one place.
  sliders_ = new MotionSlot({MotionSlot::Axis::vertical, 0, 0, false, layoutMotionMs, QEasingCurve::OutQuad});
  advancedRow_ = new QWidget;
  auto* advanced = new QHBoxLayout(advancedRow_);
  advanced->setContentsMargins(0, 0, 0, 0);
  advanced->setSpacing(0);
  const QStringList& labels = EqualizerPresetLibrary::bandLabels();
  // bandLabels() must hold at least bandCount entries. The order of bands_ is the band order:
  // refresh() fills the sliders by the same index that setBand() gets here.
  for (std::size_t i = 0; i < EqualizerPresetLibrary::bandCount; ++i) {
    auto* slider = new BandSlider(labels[qsizetype(i)], -24, 24, bandHeight);
    slider->onChange([this, i](double v) {
      if (model_) model_->equalizer().setBand(int(i), roundHalfAway(v));
    });
    advanced->addWidget(slider, 1, Qt::AlignBottom);
    bands_.push_back(slider);
  }
  basicRow_ = new QWidget;
  auto* basic = new QHBoxLayout(basicRow_);
  basic->setContentsMargins(0, 0, 0, 0);
  basic->setSpacing(Zor::Spacing::xl);
  basic->addStretch(1);
  const char* basicLabels[] = {QT_TRANSLATE_NOOP("Zorvane", "Bass"), QT_TRANSLATE_NOOP("Zorvane", "Mid"),
                               QT_TRANSLATE_NOOP("Zorvane", "Treble")};
  for (int k = 0; k < 3; ++k) {
    auto* slider = new BandSlider(ztr(basicLabels[k]), -24, 24, bandHeight);
    slider->onChange([this, k](double v) {
      if (!model_) return;
      const double gain = roundHalfAway(v);
      // A gain set by hand no longer stands for a chosen preset, so the preset ID is cleared in
      // the same update.
      model_->equalizer().update([k, gain](SystemEqualizerSettings& s) {
        (k == 0 ? s.bass : k == 1 ? s.mid : s.treble) = gain;
        s.presetID.reset();
      });
    });
    basic->addWidget(slider, 0, Qt::AlignBottom);
    basic_.push_back(slider);
  }
  basic->addStretch(1);
  sliders_->add(advancedRow_, store.settings().mode == Mode::advanced);
  sliders_->add(basicRow_, store.settings().mode == Mode::basic);
  column->addWidget(sliders_);

  column->addWidget(new Divider(Qt::Horizontal));

  column->addWidget(makeToggleRow(clipping_, clippingDetail_, ztr("Prevent clipping")));
  connect(clipping_, &QAbstractButton::clicked, this, [this](bool on) {
    if (model_) model_->equalizer().update([on](SystemEqualizerSettings& s) { s.preventClipping = on; });
    // The click has already flipped the switch itself; this sets it back to what the store holds,
    // so the two agree whatever the update did.
    refresh();
  });
  column->addWidget(makeToggleRow(separate_, separateDetail_, ztr("Separate curve for each output")));
  connect(separate_, &QAbstractButton::clicked, this, [this](bool on) {
    if (model_) model_->equalizer().setSeparateCurves(on);
    refresh();
  });

  note_ = new ZorLabel(ztr("Adds about 10 ms of latency. Presets and band layout from eqMac (Apache-2.0)."),
                       Zor::font(Zor::TextStyle::caption), Zor::tertiary);
  note_->setWordWrap(true);
  column->addWidget(note_);

  // Connected last because refresh() uses the widget members without null tests, so they must all
  // exist first. The audio store matters too, since the warning depends on its outputs. The direct
  // call gives the card its first contents.
  connect(&store, &SystemEqualizerStore::changed, this, &SystemEqualizerPanel::refresh);
  connect(&model.audio(), &AudioOutputStore::changed, this, &SystemEqualizerPanel::refresh);
  refresh();
}

QWidget* SystemEqualizerPanel::makeToggleRow(ZorSwitch*& toggle, ZorLabel*& detail, const QString& title) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(Zor::Spacing::m);
  auto* text = new QVBoxLayout;
  text->setSpacing(2);
  text->addWidget(new ZorLabel(title, Zor::font(Zor::TextStyle::body)));
  detail = new ZorLabel(QString(), Zor::font(Zor::TextStyle::caption), Zor::secondary);
  detail->setWordWrap(true);
  text->addWidget(detail);
  layout->addLayout(text, 1);
  toggle = new ZorSwitch(title, false);
  toggle->setCheckable(true);
  layout->addWidget(toggle, 0, Qt::AlignVCenter);
  return row;
}

// Asks the first band slider on behalf of all, because refresh() dims the sliders of both rows by
// the same setting. Needs bands_ to be filled, as it is after construction.
qreal SystemEqualizerPanel::slidersOpacity() const {
  return bands_.front()->isDimmed() ? dimmedOpacity : 1;
}

// pendingMotion_ is set just for the length of change(). A refresh() that the store's signal
// causes during that call hands it to the curve view; one that comes later, say for a new status,
// finds it empty. Under reduced motion the change still happens, but without a curve. Work put off
// until after change() returns would lose its animation.
void SystemEqualizerPanel::withMotion(Motion::Curve curve, const std::function<void()>& change) {
  if (!Zor::reduceMotion()) pendingMotion_ = curve;
  change();
  pendingMotion_.reset();
}

// Refreshes once more after withMotion(). If the update already caused a refresh, shownMode_
// equals the new mode by then and this one is no mode change; if not, the picker still ends up on
// the stored mode.
void SystemEqualizerPanel::chooseMode(Mode mode) {
  if (!model_) return;
  withMotion(modeMotion,
             [&] { model_->equalizer().update([mode](SystemEqualizerSettings& s) { s.mode = mode; }); });
  refresh();
}

// An ID that matches no preset is ignored.
void SystemEqualizerPanel::choosePreset(const QString& id) {
  if (!model_) return;
  SystemEqualizerStore& store = model_->equalizer();
  for (const SystemEqualizerPreset& preset : store.presets()) {
    if (preset.id != id) continue;
    withMotion(presetMotion, [&] { store.select(preset); });
    return;
  }
}

void SystemEqualizerPanel::reset() {
  if (!model_) return;
  SystemEqualizerStore& store = model_->equalizer();
  withMotion(presetMotion, [&] {
    if (store.settings().mode == Mode::advanced) {
      store.select(EqualizerPresetLibrary::flat());
    } else {
      store.update([](SystemEqualizerSettings& s) { s.bass = s.mid = s.treble = 0; });
    }
  });
}

// Advanced mode passes the band straight on. Basic mode has three gains, so the index picks one:
// bands 0 to 2 set bass, 3 to 6 mid, and 7 upward treble. Dragging band 6 to 4 sets mid to 4; band
// 7 would set treble.
void SystemEqualizerPanel::dragCurve(int band, int gain) {
  if (!model_) return;
  SystemEqualizerStore& store = model_->equalizer();
  if (store.settings().mode == Mode::advanced) {
    store.setBand(band, gain);
    return;
  }
  store.update([band, gain](SystemEqualizerSettings& s) {
    (band <= 2 ? s.bass : band <= 6 ? s.mid : s.treble) = gain;
    s.presetID.reset();
  });
}

void SystemEqualizerPanel::refresh() {
  if (!model_) return;
  const SystemEqualizerStore& store = model_->equalizer();
  const SystemEqualizerSettings& settings = store.settings();
  const SystemEqualizerStatus& status = store.status();

  enabled_->setChecked(settings.isEnabled);
  enabled_->setEnabled(store.isAvailable());

  const SoundPresentation::StatusLine line = SoundPresentation::statusLine(status, store.isAvailable());
  // The member is a plain QWidget* because StatusDot is local to this source; the cast relies on
  // the constructor having put a StatusDot there.
  static_cast<StatusDot*>(statusDot_)->setColor(line.dot);
  statusText_->setText(line.message);
  statusText_->setColor(line.text);

  recoveryRow_->setVisible(SoundPresentation::showsRecovery(status));
  showInFinder_->setVisible(model_->services().isAdHocSigned());

  const std::optional<QString> warning = SoundPresentation::outputWarning(status, model_->audio().outputs());
  warning_->setVisible(warning.has_value());
  if (warning) warning_->setMessage(InlineMessage::Kind::warning, *warning);

  const bool advanced = settings.mode == Mode::advanced;
  // False on the first refresh, when shownMode_ is still empty, so the card opens without a
  // transition. As the mode is stored right after, a switch from basic to advanced counts as a
  // change in one refresh and not in the next.
  const bool modeChanged = shownMode_ && *shownMode_ != settings.mode;
  shownMode_ = settings.mode;
  mode_->setSelection(settings.mode);
  presetsSlot_->setShown(presets_, advanced, modeChanged);
  presets_->setSelection(settings.presetID);
  presets_->setLabel(SoundPresentation::presetLabel(store.selectedPreset()));
  reset_->setEnabled(!settings.isFlat());

  curve_->setCurve(settings.effectiveGains(), settings.filterGains(), pendingMotion_);
  curve_->setActive(settings.isEnabled);

  sliders_->setShown(advancedRow_, advanced, modeChanged);
  sliders_->setShown(basicRow_, !advanced, modeChanged);
  // Bounded by both lengths: a settings list shorter than the row leaves the remaining sliders as
  // they were instead of being read past its end.
  for (std::size_t i = 0; i < bands_.size() && i < settings.bands.size(); ++i)
    bands_[i]->setValue(settings.bands[i]);
  // These indices rely on the order in which the constructor adds the sliders.
  basic_[0]->setValue(settings.bass);
  basic_[1]->setValue(settings.mid);
  basic_[2]->setValue(settings.treble);
  for (BandSlider* slider : bands_) slider->setDimmed(!settings.isEnabled);
  for (BandSlider* slider : basic_) slider->setDimmed(!settings.isEnabled);

  clipping_->setChecked(settings.preventClipping);
  clippingDetail_->setText(SoundPresentation::clippingDetail(settings));
  separate_->setChecked(store.separateCurves());
  separateDetail_->setText(
      SoundPresentation::separateCurvesDetail(store.separateCurves(), store.currentOutput()));
}

}  // namespace zor
