/*
 * Builds the popup's content: a header with a rescan button, one row per listed device with
 * optional noise buttons under it, the equalizer switch and a footer. Model signals lead to
 * MenuBarView::refresh, which matches widgets to devices by id, keeps those still listed and lays
 * them out again. User actions run as spawned coroutines that hold guarded pointers to the model
 * and widgets, because the popup may close before a device answers. QuickNoiseControl shows a
 * pressed mode at once and settles on the device's answer afterwards. Widgets are created, changed
 * and deleted in refresh, so its order of steps matters.
 */
#include "ZorFeatures/MenuBar/MenuBarView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/RollingText.h"
#include "ZorFeatures/MenuBar/MenuBarLabel.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

using namespace zor::literals;

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// A thin line across the window at 60 %.
class SectionDivider final : public QWidget {
 public:
  explicit SectionDivider(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The colour is resolved at each paint rather than stored, so a repaint picks up the widget's
    // current appearance.
    QPainter(this).fillRect(rect(), Zor::hairline.opacity(0.6f).resolve(this));
  }
};

// The logo, tinted in ink, centred in its frame.
class LogoView final : public QWidget {
 public:
  // The width of 36 equals the device artwork's and the equalizer symbol's frame, so the texts
  // beside them start at the same x in the header and the rows.
  explicit LogoView(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(36, 22); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& logo = MenuBarLabel::logo();
    // Without a loadable logo the frame stays blank but keeps its size, so the header does not
    // shift.
    if (!logo) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage tinted = MenuBarLabel::tinted(*logo, Zor::ink.resolve(this));
    const QSizeF size(MenuBarLabel::height, MenuBarLabel::height);
    // The 18-point square in the 36 × 22 frame starts at ((36 - 18) / 2, (22 - 18) / 2) = (9, 2).
    p.drawImage(QRectF(QPointF(width() - size.width(), height() - size.height()) / 2, size), tinted);
  }
};

// A symbol button without a frame, clickable over its whole area.
class PlainSymbolButton final : public QAbstractButton {
 public:
  PlainSymbolButton(QString symbol, QSize size, QWidget* parent = nullptr)
      : QAbstractButton(parent), symbol_(std::move(symbol)) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = Symbols::boxFor(13);
    // The symbol sits against the right edge and not in the middle, in line with the right-aligned
    // battery texts and switch below; the empty part to its left still takes clicks.
    const QRectF box(width() - side, (height() - side) / 2, side, side);
    Symbols::paint(p, box, symbol_, (isDown() ? Zor::primary : Zor::secondary).resolve(this));
  }
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  QString symbol_;
};

// The guarded pointer is a by-value parameter and so lives in the coroutine's frame. It is tested
// when the body starts, and a model that is gone by then makes this a no-op.
Task<void> rescan(QPointer<AppModel> model) {
  if (model) co_await model->manager().rescan();
}

Task<void> switchEqualizer(QPointer<AppModel> model, bool on) {
  if (model) co_await model->equalizer().setEnabled(on);
}

Task<NoiseControlState> readState(CapabilityHandles handles, std::stop_token token) {
  // The handles come from the manager when the operation runs, not from the moment of the press,
  // so the capability may have vanished meanwhile. The exception reaches the catch blocks in
  // QuickNoiseControl::read or write.
  if (!handles.noiseControl) throw DriverError::noNoiseControl();
  co_return co_await handles.noiseControl->readNoiseControl(std::move(token));
}

Task<NoiseControlState> writeState(CapabilityHandles handles, NoiseControlState state,
                                   std::stop_token token) {
  if (!handles.noiseControl) throw DriverError::noNoiseControl();
  // Handles and state are by-value parameters, which keeps the capability alive in this frame
  // until the awaited call ends.
  co_return co_await handles.noiseControl->setNoiseControl(std::move(state), std::move(token));
}

}  // namespace

// --- MenuBatteryColumn ------------------------------------------------------------------------------

MenuBatteryColumn::MenuBatteryColumn(QWidget* parent) : QWidget(parent) {
  // The width must stay equal to MenuBattery::barWidth, since paintEvent draws the track that wide
  // from x = 0.
  setFixedSize(52, 26);
}

void MenuBatteryColumn::setBattery(std::optional<MenuBattery> battery) {
  // The old text has to be read before battery_ is replaced below, as it becomes the start of the
  // roll. An unchanged text leaves a running roll alone, even when colour or charging changed.
  const QString shown = battery_ ? battery_->text : QString();
  const QString text = battery ? battery->text : QString();
  if (text != shown) {
    // A roll needs a text on both sides, so a battery that appears or vanishes switches at once.
    // The same holds while motion is off or the column is not visible, for instance during the
    // first refresh in the row's constructor.
    const bool rolls = !shown.isEmpty() && !text.isEmpty() && !Motion::instant() && isVisible();
    rolledFrom_ = rolls ? shown : QString();
    // Progress 0 shows the old text and 1 the new one. Setting 1 directly also ends a roll that
    // was still under way.
    roll_.setImmediately(rolls ? 0 : 1);
    if (rolls) roll_.animateTo(1, RollingText::motion);
  }
  battery_ = std::move(battery);
  setAccessibleName(battery_ ? battery_->accessibleName : QString());
  update();
}

bool MenuBatteryColumn::isRolling() const {
  // An empty rolledFrom_ marks a change without animation, so both conditions are needed before
  // paintEvent asks for a frame between two texts.
  return roll_.value() < 1 && !rolledFrom_.isEmpty();
}

void MenuBatteryColumn::paintEvent(QPaintEvent*) {
  if (!battery_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = battery_->color.resolve(this);
  const QFont font = Zor::number(13, QFont::DemiBold);
  const QFontMetricsF metrics(font);
  const qreal textWidth = metrics.horizontalAdvance(battery_->text);
  const QRectF textBox(0, 0, width(), metrics.height());
  p.setFont(font);
  p.setPen(color);
  if (isRolling()) {
    RollingText::paintFrame(p, textBox, Qt::AlignRight | Qt::AlignVCenter, rolledFrom_, battery_->text,
                            roll_.value());
  } else {
    p.drawText(textBox, Qt::AlignRight | Qt::AlignVCenter, battery_->text);
  }
  if (battery_->charging) {
    const qreal side = Symbols::boxFor(9);
    // The bolt ends 3 points left of the number. The number's width is measured from the new text,
    // so the bolt takes its final place as soon as a roll begins.
    Symbols::paint(p, QRectF(width() - textWidth - 3 - side, (metrics.height() - side) / 2, side, side),
                   u"bolt.fill", Zor::success.resolve(this));
  }
  const QRectF track(0, metrics.height() + 3, MenuBattery::barWidth, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(Zor::strongHairline.resolve(this));
  p.drawRoundedRect(track, 2, 2);
  // The fill shares the number's colour, so a low battery colours both alike; the track beneath
  // keeps its neutral tone.
  p.setBrush(color);
  p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(battery_->fillWidth(), 4)), 2, 2);
}

// --- MenuDeviceRow ----------------------------------------------------------------------------------

MenuDeviceRow::MenuDeviceRow(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : QAbstractButton(parent), model_(model), device_(std::move(device)) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(14, 6, 14, 6);
  outer->setSpacing(12);
  auto* artwork = new DeviceArtwork(*device_, model_.settings(), 36, false, true, this);
  outer->addWidget(artwork);
  texts_ = new QVBoxLayout();
  texts_->setSpacing(1);
  name_ = new ZorLabel(QString(), Zor::font(Zor::TextStyle::callout, QFont::Medium), Zor::primary, this);
  name_->setElided(true);
  subtitle_ = new ZorLabel(QString(), Zor::font(Zor::TextStyle::caption), Zor::secondary, this);
  subtitle_->setElided(true);
  texts_->addWidget(name_);
  texts_->addWidget(subtitle_);
  outer->addLayout(texts_, 1);
  outer->addSpacing(8);
  battery_ = new MenuBatteryColumn(this);
  outer->addWidget(battery_, 0, Qt::AlignRight | Qt::AlignVCenter);
  // Mouse events pass through the children to the row, so a click on the artwork or a label counts
  // as a click on the button. This must run after the children exist; the parts row, created
  // later, gets the attribute in refresh.
  for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);

  connect(this, &QAbstractButton::clicked, this, [this] {
    // Tab and path are set before the main window is activated, so it comes up with this device
    // selected. MenuBarView connects to the same signal later, and its slot, which leads to
    // closing the popup, therefore runs after these steps.
    model_.setTab(AppTab::devices);
    model_.setDevicePath({device_->id()});
    model_.services().activateMainWindow();
  });
  refresh();
}

void MenuDeviceRow::refresh() {
  // The shared pointer is held in a local so that the raw pointer handed to make stays valid for
  // the call.
  const auto analog = model_.analogHeadphonesDevice();
  presentation_ =
      MenuRowPresentation::make(*device_, analog.get(), int(model_.settings().lowBatteryThreshold()));
  name_->setText(device_->displayName());
  subtitle_->setText(presentation_.subtitle);
  subtitle_->setColor(presentation_.subtitleIsWarning ? Zor::warning : Zor::secondary);
  const int threshold = int(model_.settings().lowBatteryThreshold());
  if (presentation_.parts) {
    if (!parts_) {
      parts_ = new BatteryPartsRow(*presentation_.parts, threshold, true, this);
      parts_->setAttribute(Qt::WA_TransparentForMouseEvents);
      texts_->addWidget(parts_);
    } else {
      // Kept, so that a new level rolls in.
      parts_->setThreshold(threshold);
      parts_->setParts(*presentation_.parts);
    }
  } else if (parts_) {
    // Deleting the widget also takes it out of texts_; the null that follows lets a later refresh
    // create a new one.
    delete parts_;
    parts_ = nullptr;
  }
  // Depends on the branches above having created or deleted parts_. Subtitle and parts row share
  // one place, and showing both would make the row taller.
  subtitle_->setVisible(!parts_);
  battery_->setBattery(presentation_.battery);
  setAccessibleName(device_->displayName());
  update();
}

void MenuDeviceRow::paintEvent(QPaintEvent*) {
  if (!hovering_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The highlight is inset by 6 on the left and right, so its rounded corners stay clear of the
  // window's edge.
  Paint::fillRounded(p, QRectF(rect()).adjusted(6, 0, -6, 0), 9, Zor::raised.resolve(this));
}

void MenuDeviceRow::enterEvent(QEnterEvent*) {
  hovering_ = true;
  update();
}

void MenuDeviceRow::leaveEvent(QEvent*) {
  hovering_ = false;
  update();
}

// --- QuickNoiseControl ------------------------------------------------------------------------------

class QuickNoiseControl::ModeButton final : public QAbstractButton {
 public:
  ModeButton(NoiseControlMode mode, QWidget* parent) : QAbstractButton(parent), mode_(mode) {
    setToolTip(displayName(mode));
    setAccessibleName(displayName(mode));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  NoiseControlMode mode() const { return mode_; }

  QSize sizeHint() const override {
    // From top to bottom: 6 margin, the symbol, 3 gap, the caption line, 6 margin. paintEvent
    // places symbol and text with the same 6 and 3, so both have to change together.
    return {60, qRound(6 + Symbols::boxFor(13) + 3 +
                       QFontMetricsF(Zor::font(Zor::TextStyle::caption2)).height() + 6)};
  }
  // A minimum of 20 lets the layout squeeze the buttons below the preferred 60; the caption then
  // shrinks or is cut.
  QSize minimumSizeHint() const override { return {20, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool current = isChecked();
    Paint::fillRounded(p, QRectF(rect()), 8, (current ? Zor::ink : Zor::raised).resolve(this));
    const QColor fore = (current ? Zor::onInk : Zor::secondary).resolve(this);
    const qreal side = Symbols::boxFor(13);
    Symbols::paint(p, QRectF((width() - side) / 2, 6, side, side), noiseModeSymbol(mode_), fore);
    QFont font = Zor::font(Zor::TextStyle::caption2);
    const QString name = shortModeName(mode_);
    // With room for 40, a name of 50 scales by 0.8 and just fits. One of 60 would need 0.67, is
    // held at 0.8, still takes about 48 and is elided below. The scaling reads pixelSize, which is
    // -1 for a font sized in points, so the caption font has to be sized in pixels.
    const qreal room = width() - 6;
    const qreal natural = QFontMetricsF(font).horizontalAdvance(name);
    // Shrinks to 80 % before it is cut.
    if (natural > room)
      font.setPixelSize(std::max(1, qRound(font.pixelSize() * std::max(0.8, room / natural))));
    p.setFont(font);
    p.setPen(fore);
    const QRectF textBox(3, 6 + side + 3, width() - 6, QFontMetricsF(font).height());
    p.drawText(textBox, Qt::AlignCenter,
               QFontMetricsF(font).elidedText(name, Qt::ElideRight, textBox.width()));
  }
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  // The control decides what is current; a click only asks.
  void nextCheckState() override {}

 private:
  NoiseControlMode mode_;
};

QuickNoiseControl::QuickNoiseControl(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : QWidget(parent), model_(model), device_(std::move(device)) {
  // The modes are read once, here. A device without the capability yields no buttons, and later
  // changes to the supported modes show when MenuBarView builds a new control.
  if (const auto& handle = device_->handles().noiseControl)
    modes_ = quickNoiseModes(handle->supportedModes());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  for (NoiseControlMode mode : modes_) {
    auto* button = new ModeButton(mode, this);
    connect(button, &QAbstractButton::clicked, this, [this, mode] { select(mode); });
    row->addWidget(button, 1);
    buttons_.push_back(button);
  }
  // Starts with no button checked and the control disabled, until the read begun by showEvent
  // delivers a state.
  setState(std::nullopt);
}

QuickNoiseControl::~QuickNoiseControl() {
  // Stops a read nobody will see. A read that finishes regardless finds its guarded pointer null
  // and does nothing.
  if (reading_) reading_->cancel();
}

QAbstractButton* QuickNoiseControl::button(NoiseControlMode mode) const {
  for (ModeButton* b : buttons_) {
    if (b->mode() == mode) return b;
  }
  // The device does not support this mode, so there is no button for it.
  return nullptr;
}

void QuickNoiseControl::setState(std::optional<NoiseControlState> state) {
  state_ = std::move(state);
  // Without a state no button is checked. The checked flags are derived from state_ here and
  // nowhere else, as clicks leave them alone; code that changed one of the two directly would let
  // them drift apart.
  for (ModeButton* b : buttons_) b->setChecked(state_ && state_->mode == b->mode());
  setEnabled(state_.has_value());
  update();
}

void QuickNoiseControl::paintEvent(QPaintEvent*) {}

void QuickNoiseControl::showEvent(QShowEvent*) {
  // A new showing replaces the earlier read, so that two reads do not compete to set the buttons.
  if (reading_) reading_->cancel();
  const QPointer<QuickNoiseControl> self(this);
  const auto device = device_;
  // The lambda passes its captures by value into the coroutine's parameters, so the coroutine does
  // not refer back to the lambda. The shared pointer keeps the device alive even if this control
  // is deleted first.
  reading_ = spawn([self, device](std::stop_token token) { return read(self, device, std::move(token)); });
}

void QuickNoiseControl::hideEvent(QHideEvent*) {
  if (reading_) reading_->cancel();
  reading_.reset();
}

Task<void> QuickNoiseControl::read(QPointer<QuickNoiseControl> self, std::shared_ptr<ManagedDevice> device,
                                   std::stop_token token) {
  // Fetched before the await. Afterwards the control may be gone, and each later use of self is
  // tested first.
  DeviceManager& manager = self->model_.manager();
  try {
    const NoiseControlState state =
        co_await manager.perform(translated("Read noise control"), device, false, readState, token);
    // The stop test matters when a cancelled read still completes: its answer is dropped and
    // cannot overwrite what a newer read or a press has set.
    if (self && !token.stop_requested()) self->setState(state);
  } catch (const CancellationError&) {
  } catch (...) {
    // Reached for failures other than cancellation. An unknown state unchecks and disables the
    // buttons, whereas a cancelled read leaves the last state in place.
    if (self) self->setState(std::nullopt);
  }
}

void QuickNoiseControl::select(NoiseControlMode mode) {
  // Presses are ignored until a state is known, because the state to write is built from it.
  // Pressing the current mode sends nothing to the device.
  if (!state_ || state_->mode == mode) return;
  const NoiseControlState previous = *state_;
  // Starting from a copy carries over whatever else the state holds besides the mode.
  NoiseControlState wanted = previous;
  wanted.mode = mode;
  // Shown before the device has answered. This also makes state_ equal to wanted, which write
  // relies on to recognise that its press is still the latest.
  setState(wanted);
  const QPointer<QuickNoiseControl> self(this);
  const QPointer<AppModel> model(&model_);
  const auto device = device_;
  // The task is not stored in reading_, so hideEvent and the destructor do not cancel it, and a
  // mode chosen just before the popup closes is still sent.
  spawn([self, model, device, previous, wanted](std::stop_token) {
    return write(self, model, device, previous, wanted);
  });
}

Task<void> QuickNoiseControl::write(QPointer<QuickNoiseControl> self, QPointer<AppModel> model,
                                    std::shared_ptr<ManagedDevice> device, NoiseControlState previous,
                                    NoiseControlState wanted) {
  if (!model) co_return;
  try {
    // The lambda holds its own copy of wanted and hands another to writeState, so neither depends
    // on the control.
    const NoiseControlState answered = co_await model->manager().perform(
        displayName(wanted.mode), device, true, [wanted](CapabilityHandles handles, std::stop_token token) {
          return writeState(std::move(handles), wanted, std::move(token));
        });
    // The device's answer replaces the assumed state, as the two may differ. Example: after
    // Ambient and then Off, the answer for Ambient finds state_ at Off and is dropped, so the
    // buttons do not jump back.
    if (self && self->state_ == wanted) self->setState(answered);
  } catch (...) {
    // The manager has recorded the failure on the device; the buttons show what the device still has,
    // unless a later press has been made meanwhile.
    if (self && self->state_ == wanted) self->setState(previous);
  }
}

// --- EqualizerRow -----------------------------------------------------------------------------------

EqualizerRow::EqualizerRow(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 10, 14, 10);
  row->setSpacing(12);
  auto* symbol = new SymbolView("slider.vertical.3"_sym, 15, Zor::secondary, this);
  symbol->setFrameWidth(36);
  row->addWidget(symbol);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(1);
  texts->addWidget(new ZorLabel(translated("System equalizer"),
                                Zor::font(Zor::TextStyle::callout, QFont::Medium), Zor::primary, this));
  subtitle_ = new ZorLabel(QString(), Zor::font(Zor::TextStyle::caption), Zor::secondary, this);
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);
  switch_ = new ZorSwitch(translated("System equalizer"), false, this);
  switch_->setCheckable(true);
  auto* frame = new QWidget(this);
  // As wide as a row's battery column. The stretch pushes the switch to the right, so its edge
  // lines up with the bars above.
  frame->setFixedWidth(52);
  auto* frameLayout = new QHBoxLayout(frame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->addStretch();
  frameLayout->addWidget(switch_);
  row->addWidget(frame);
  connect(switch_, &QAbstractButton::toggled, this, [this](bool on) {
    // toggled fires for setChecked in refresh as well as for a click. In the first case the value
    // already equals the store's and nothing is started; a click differs from it and starts the
    // change.
    if (on == model_.equalizer().settings().isEnabled) return;
    const QPointer<AppModel> model(&model_);
    spawn([model, on](std::stop_token) { return switchEqualizer(model, on); });
  });
  // Connected directly to the store, so the row follows equalizer changes without a refresh of the
  // whole view.
  connect(&model_.equalizer(), &SystemEqualizerStore::changed, this, &EqualizerRow::refresh);
  refresh();
}

void EqualizerRow::refresh() {
  subtitle_->setText(equalizerSubtitle(model_.equalizer()));
  // The switch's own animation follows its toggled signal; our handler ignores an unchanged value.
  switch_->setChecked(model_.equalizer().settings().isEnabled);
}

// --- MenuBarView ------------------------------------------------------------------------------------

MenuBarView::MenuBarView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  // The height stays free and follows the rows; the popup's fixed-size layout constraint then
  // resizes the window with it.
  setFixedWidth(width);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(14, 11, 14, 11);
  header->setSpacing(12);
  header->addWidget(new LogoView(this));
  header->addWidget(
      new ZorLabel(QStringLiteral("Zorvane"), Zor::font(Zor::TextStyle::headline), Zor::primary, this));
  header->addStretch();
  rescan_ = new PlainSymbolButton("arrow.clockwise"_sym, QSize(52, 22), this);
  rescan_->setToolTip(translated("Look for devices again"));
  rescan_->setAccessibleName(translated("Look for devices again"));
  connect(rescan_, &QAbstractButton::clicked, this, [this] {
    const QPointer<AppModel> model(&model_);
    spawn([model](std::stop_token) { return rescan(model); });
  });
  header->addWidget(rescan_);
  column->addLayout(header);
  column->addWidget(new SectionDivider(this));

  auto* listBox = new QWidget(this);
  list_ = new QVBoxLayout(listBox);
  list_->setContentsMargins(0, 6, 0, 6);
  list_->setSpacing(2);
  // The label is created once and reused by refresh, which shows or hides it, so it has to stay
  // outside the per-device entries.
  empty_ = new ZorLabel(translated("No connected devices"), Zor::font(Zor::TextStyle::callout),
                        Zor::secondary, listBox);
  empty_->setContentsMargins(14, 14, 14, 14);
  list_->addWidget(empty_);
  column->addWidget(listBox);

  equalizerDivider_ = new SectionDivider(this);
  column->addWidget(equalizerDivider_);
  equalizer_ = new EqualizerRow(model_, this);
  column->addWidget(equalizer_);
  column->addWidget(new SectionDivider(this));

  auto* footer = new QHBoxLayout();
  footer->setContentsMargins(14, 12, 14, 12);
  open_ = new ZorButton(translated("Open Zorvane"), false, this);
  quit_ = new ZorButton(translated("Quit"), false, this);
  footer->addWidget(open_);
  footer->addStretch();
  footer->addWidget(quit_);
  column->addLayout(footer);
  connect(open_, &QAbstractButton::clicked, this, [this] {
    // The window is activated before the signal is sent, since the signal closes the popup that
    // contains this view.
    model_.services().activateMainWindow();
    emit mainWindowActivated();
  });
  // The view merely forwards the request; closing the popup and ending the application are left to
  // the receiver.
  connect(quit_, &QAbstractButton::clicked, this, &MenuBarView::quitRequested);

  // Devices, settings and audio output share one deferred refresh. The direct call at the end
  // fills the rows before the constructor returns, so the tray can measure the popup right after
  // creating it.
  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(&model_, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  connect(&model_.settings(), &ZorSettings::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model_.audio(), &AudioOutputStore::changed, deferred_, &DeferredRefresh::schedule);
  refresh();
}

std::vector<MenuDeviceRow*> MenuBarView::rows() const {
  std::vector<MenuDeviceRow*> rows;
  // at() cannot miss here, because refresh adds each id to order_ together with its entry.
  for (const DeviceID& id : order_) rows.push_back(entries_.at(id).row);
  return rows;
}

QuickNoiseControl* MenuBarView::quickControl(const DeviceID& id) const {
  const auto it = entries_.find(id);
  // Null both for a device that is not listed and for a listed one without quick buttons.
  return it == entries_.end() ? nullptr : it->second.quick;
}

void MenuBarView::refresh() {
  const auto analog = model_.analogHeadphonesDevice();
  const DeviceList listed = menuBarDevices(model_.homeDevices(), analog.get());
  // Example: with entries for A and B and a new list of B and C, B moves to kept, C gets a new
  // row, and A stays behind in entries_ and is deleted. This needs each id to occur once in the
  // list, as kept holds a single entry per id.
  std::map<DeviceID, Entry> kept;
  order_.clear();
  for (const auto& device : listed) {
    Entry entry;
    if (const auto it = entries_.find(device->id()); it != entries_.end()) {
      entry = it->second;
      // Removed once taken over, so that after the loop entries_ contains exactly the devices that
      // are no longer listed.
      entries_.erase(it);
    } else {
      entry.row = new MenuDeviceRow(model_, device, this);
      connect(entry.row, &QAbstractButton::clicked, this, &MenuBarView::mainWindowActivated);
    }
    // Has to precede the next line, which reads the presentation that this call computes.
    entry.row->refresh();
    const bool wantsQuick = entry.row->presentation().showsNoiseControl;
    if (wantsQuick && !entry.quick) {
      entry.quick = new QuickNoiseControl(model_, device, this);
      // The left margin is the row's 14 margin plus the 36 artwork plus 12 spacing, 62 in all,
      // which puts the buttons under the device name.
      entry.quick->setContentsMargins(62, 2, 14, 8);
    } else if (!wantsQuick && entry.quick) {
      // The control goes when the device is no longer ready or stops offering noise control. When
      // that returns, a fresh one is built that reads modes and state anew.
      delete entry.quick;
      entry.quick = nullptr;
    }
    kept[device->id()] = entry;
    order_.push_back(device->id());
  }
  for (auto& [id, gone] : entries_) {
    // quick may be null, which delete accepts. Both widgets drop out of the layout as they are
    // deleted.
    delete gone.quick;
    delete gone.row;
  }
  // Until this assignment entries_ still holds pointers to the widgets just deleted, so nothing
  // may look at it in between.
  entries_ = std::move(kept);

  // Lay the rows out again in the listed order.
  while (list_->count() > 0) delete list_->takeAt(0);
  // Deleting the layout items above did not delete their widgets, as a layout item does not own
  // its widget; the same label and rows are now added again.
  list_->addWidget(empty_);
  empty_->setVisible(order_.empty());
  for (const DeviceID& id : order_) {
    const Entry& entry = entries_.at(id);
    list_->addWidget(entry.row);
    if (entry.quick) list_->addWidget(entry.quick);
  }
  const bool showsEqualizer = model_.equalizer().isAvailable();
  // The divider goes with the row; otherwise it and the line above the footer would appear one
  // right after the other.
  equalizerDivider_->setVisible(showsEqualizer);
  equalizer_->setVisible(showsEqualizer);
  equalizer_->refresh();
}

void MenuBarView::paintEvent(QPaintEvent*) {
  // Fills the whole area, since the popup window has no frame and the gaps between rows are not
  // painted by the rows themselves.
  QPainter(this).fillRect(rect(), Zor::canvas.resolve(this));
}

}  // namespace zor
