/*
 * Builds the header of a device's page once, with empty labels and rows, then keeps it current
 * through refresh(). Changes of the device, the settings, the model's device list and the audio
 * outputs all lead there. refresh() writes the simple values straight into the widgets and leaves
 * the pills, the earbud levels and the action buttons to three rebuild methods, which keep the
 * widgets that still fit. Clicks on the buttons start coroutines that hold the device themselves,
 * while the two popovers report back to the hero through guarded callbacks.
 */
#include "ZorFeatures/DeviceDetail/DeviceHero.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/ZorTextField.h"
#include "ZorFeatures/Overview/ActivitySpinner.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

namespace {

// Names the translation context itself, as a free function has no tr() of its own.
QString zt(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// The symbol on an ink circle, over the picture's bottom-trailing corner.
class ArtBadge final : public QWidget {
 public:
  static constexpr int side = 30;
  ArtBadge() {
    setFixedSize(side, side);
    // Pointer events pass through to the button below, so a click on the badge counts as a click
    // on the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Zor::ink.resolve(this));
    p.drawEllipse(QRectF(rect()));
    // An inset of 7 on each side leaves the symbol 30 - 2 * 7 = 16 points.
    const qreal inset = 7;
    Symbols::paint(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset), u"photo.badge.plus",
                   Zor::onInk.resolve(this));
  }
};

// The picture as a plain button; the badge shows while the pointer is over it.
class ArtButton final : public QAbstractButton {
 public:
  // Takes both widgets over as children, so they are deleted with the button. The badge is hidden
  // explicitly, so showing the button does not show it too.
  ArtButton(QWidget* art, QWidget* badge) : art_(art), badge_(badge) {
    art_->setParent(this);
    art_->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge_->setParent(this);
    badge_->hide();
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(DeviceHero::artSize, DeviceHero::artSize);
  }
  QSize sizeHint() const override { return {DeviceHero::artSize, DeviceHero::artSize}; }

 protected:
  // QAbstractButton leaves painting pure virtual, so an override is needed. It stays empty because
  // the picture and the badge are children that paint themselves.
  void paintEvent(QPaintEvent*) override {}
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void resizeEvent(QResizeEvent*) override {
    art_->setGeometry(rect());
    // Keeps the badge 10 points off the bottom right corner: with a side of 190 it lands at 190 -
    // 30 - 10 = 150 both ways. Raising it keeps it above the picture, its sibling.
    badge_->move(width() - badge_->width() - 10, height() - badge_->height() - 10);
    badge_->raise();
  }
  void enterEvent(QEnterEvent* event) override {
    QAbstractButton::enterEvent(event);
    badge_->show();
  }
  void leaveEvent(QEvent* event) override {
    QAbstractButton::leaveEvent(event);
    badge_->hide();
  }

 private:
  QWidget* art_;
  QWidget* badge_;
};

// A borderless symbol button in the secondary colour.
class SymbolButton final : public QAbstractButton {
 public:
  explicit SymbolButton(QString symbol) : symbol_(std::move(symbol)) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  // With the fixed size policy the layout keeps to this size. fitName() also reads it to work out
  // the room left for the name.
  QSize sizeHint() const override { return {22, 22}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.6);
    Symbols::paint(p, QRectF(rect()).adjusted(3, 3, -3, -3), symbol_, Zor::secondary.resolve(this));
  }
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  QString symbol_;
};

// The parameters are taken by value, so the coroutine's frame keeps the device alive until the
// call ends. The model is only watched: when it is gone before the start, the task ends without
// doing anything. The two tasks below work the same way.
Task<void> connectDevice(QPointer<AppModel> model, std::shared_ptr<ManagedDevice> device) {
  if (model) co_await model->manager().connect(device);
}
Task<void> refreshDevice(QPointer<AppModel> model, std::shared_ptr<ManagedDevice> device) {
  if (model) co_await model->manager().refreshBattery(device);
}
Task<void> disconnectDevice(QPointer<AppModel> model, std::shared_ptr<ManagedDevice> device) {
  if (model) co_await model->manager().disconnect(device);
}

}  // namespace

// ---- RenamePopover ------------------------------------------------------------------------------

RenamePopover::RenamePopover(AppModel& model, std::shared_ptr<ManagedDevice> device, const QString& name,
                             std::function<void(const QString&)> changed, std::function<void()> done,
                             QWidget* parent)
    : QWidget(parent), model_(&model), device_(std::move(device)), done_(std::move(done)) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(Zor::Spacing::m);
  stack->addWidget(new ZorLabel(zt("Name"), Zor::font(Zor::TextStyle::headline)));
  field_ = new ZorTextField();
  field_->setText(name);
  // The reported name, not the alias, so an emptied field shows the name that saving would bring
  // back.
  field_->setPlaceholderText(device_->snapshot().name);
  field_->setFixedWidth(240);
  field_->setAccessibleName(zt("Name"));
  stack->addWidget(field_);
  auto* hint = new ZorLabel(zt("Leave empty to use the name macOS reports."),
                            Zor::font(Zor::TextStyle::caption), Zor::secondary);
  hint->setWordWrap(true);
  stack->addWidget(hint);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(Zor::Spacing::s);
  buttons->addStretch(1);
  auto* cancel = new ZorButton(zt("Cancel"));
  auto* saveButton = new ZorButton(zt("Save"), true);
  cancel_ = cancel;
  save_ = saveButton;
  buttons->addWidget(cancel);
  buttons->addWidget(saveButton);
  stack->addLayout(buttons);

  // Connected after setText(), so filling in the first text is not passed on as an edit.
  if (changed) connect(field_, &QLineEdit::textChanged, this, [changed](const QString& t) { changed(t); });
  connect(field_, &QLineEdit::returnPressed, this, &RenamePopover::save);
  connect(saveButton, &QAbstractButton::clicked, this, &RenamePopover::save);
  // Closes without touching the device; only save() renames.
  connect(cancel, &QAbstractButton::clicked, this, [this] {
    if (done_) done_();
  });
}

// Return and the Save button both end here. The popover is closed even when the model is gone and
// nothing could be renamed.
void RenamePopover::save() {
  if (model_) model_->manager().rename(device_, renameText(field_->text()));
  if (done_) done_();
}

// ---- DeviceHero ---------------------------------------------------------------------------------

DeviceHero::DeviceHero(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : QWidget(parent), model_(&model), device_(std::move(device)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Zor::Spacing::xl);

  artwork_ = new DeviceArtwork(*device_, model.settings(), artSize, false, false);
  badge_ = new ArtBadge;
  artButton_ = new ArtButton(artwork_, badge_);
  artButton_->setToolTip(zt("Change picture"));
  artButton_->setAccessibleName(zt("Change picture"));
  connect(artButton_, &QAbstractButton::clicked, this, &DeviceHero::openPicker);
  row->addWidget(artButton_, 0, Qt::AlignVCenter);

  auto* info = new QVBoxLayout;
  info->setSpacing(10);
  // The column is centred beside the picture; it never spreads its lines apart.
  info->addStretch(1);
  eyebrow_ = new ZorLabel({}, Zor::eyebrow(), Zor::secondary);
  info->addWidget(eyebrow_);

  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(Zor::Spacing::s);
  name_ = new ZorLabel({}, Zor::system(34, QFont::DemiBold));
  name_->setElided(true);
  name_->setMinimumWidth(120);
  nameRow->addWidget(name_, 0, Qt::AlignVCenter);
  auto* rename = new SymbolButton(QStringLiteral("pencil"));
  rename_ = rename;
  rename_->setToolTip(zt("Rename"));
  rename_->setAccessibleName(zt("Rename"));
  connect(rename_, &QAbstractButton::clicked, this, &DeviceHero::openRename);
  nameRow->addWidget(rename_, 0, Qt::AlignVCenter);
  nameRow->addStretch(1);
  info->addLayout(nameRow);

  pillsRow_ = new QHBoxLayout;
  pillsRow_->setSpacing(6);
  // This stretch stays the last item of the row. It pushes the pills to the left, and
  // rebuildPills() counts on it being there.
  pillsRow_->addStretch(1);
  info->addLayout(pillsRow_);

  batteryRow_ = new QWidget;
  auto* battery = new QHBoxLayout(batteryRow_);
  battery->setContentsMargins(0, 0, 0, 0);
  battery->setSpacing(Zor::Spacing::s);
  batteryValue_ = new RollingText({}, Zor::number(30, QFont::DemiBold));
  battery->addWidget(batteryValue_, 0, Qt::AlignBaseline);
  charging_ = new ZorLabel({}, Zor::font(Zor::TextStyle::body), Zor::secondary);
  battery->addWidget(charging_, 0, Qt::AlignBaseline);
  battery->addStretch(1);
  info->addWidget(batteryRow_);

  partsSlot_ = new QWidget;
  auto* parts = new QHBoxLayout(partsSlot_);
  parts->setContentsMargins(0, 0, 0, 0);
  parts->addStretch(1);
  info->addWidget(partsSlot_);

  actionsRow_ = new QWidget;
  auto* actions = new QHBoxLayout(actionsRow_);
  actions->setContentsMargins(0, 2, 0, 0);
  actions->setSpacing(Zor::Spacing::s);
  info->addWidget(actionsRow_);
  info->addStretch(1);

  row->addLayout(info, 1);

  // The hero is the receiver of these connections, so Qt drops them when it is destroyed.
  connect(device_.get(), &ManagedDevice::changed, this, &DeviceHero::refresh);
  connect(&model.settings(), &ZorSettings::changed, this, &DeviceHero::refresh);
  connect(&model, &AppModel::devicesChanged, this, &DeviceHero::refresh);
  connect(&model.audio(), &AudioOutputStore::changed, this, &DeviceHero::refresh);
  // Fills the labels created empty above. It has to come last, since it uses nearly all the
  // widgets made here.
  refresh();
}

// Once the model is gone the hero stays as it was last drawn.
void DeviceHero::refresh() {
  if (!model_) return;
  const ManagedDevice& device = *device_;
  const auto jack = model_->analogHeadphonesDevice();
  // The device the model reports for headphones on the jack counts as active even when it is not
  // connected itself.
  artwork_->setIsActive(device.isConnected() || (jack && jack->id() == device.id()));

  eyebrow_->setText(heroEyebrow(device));
  name_->setText(device.displayName());
  // Has to follow setText(), because the font size is measured from the label's text.
  fitName();

  rebuildPills();

  const int threshold = int(model_->settings().lowBatteryThreshold());
  const auto& reading = device.battery();
  batteryRow_->setVisible(reading.has_value());
  if (reading) {
    batteryValue_->roll(reading->displayValue());
    batteryValue_->setColor(Zor::batteryColor(reading, threshold));
    // With an unknown charging state the label is hidden and emptied, leaving the level alone in
    // the row.
    const bool known = reading->charging != BatteryReading::ChargingState::unknown;
    charging_->setVisible(known);
    charging_->setText(known ? displayName(reading->charging) : QString());
  }
  rebuildParts();
  rebuildActions();
}

// Measures the name at full size and scales in proportion. A name 400 wide with 300 to fill gets
// 34 * 300 / 400 = 25.5; one 600 wide would get 17 and is held at 34 * 0.7 = 23.8. The test for a
// width of zero returns the full size for an empty name and keeps the division from meeting a
// zero.
qreal DeviceHero::nameSize(const QString& name, int width) {
  constexpr qreal full = 34;
  const qreal needed = QFontMetricsF(Zor::system(full, QFont::DemiBold)).horizontalAdvance(name);
  if (needed <= width || needed <= 0) return full;
  return std::max(full * 0.7, full * width / needed);
}

void DeviceHero::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitName();
}

// Runs on every refresh and every resize, as both the text and the room can change.
void DeviceHero::fitName() {
  // What the information column leaves for the name beside the rename button.
  const int room = width() - artSize - Zor::Spacing::xl - Zor::Spacing::s - rename_->sizeHint().width() - 4;
  // Before the hero has a useful width there is nothing to fit to, so font and limit stay as they
  // are.
  if (room <= 0) return;
  const qreal size = nameSize(name_->text(), room);
  // The size is cut to whole pixels, 25.5 to 25, and the font is set only when that number
  // differs.
  if (name_->font().pixelSize() != int(size)) name_->setFont(Zor::system(int(size), QFont::DemiBold));
  // At the smallest size a name can still be too long; this limit makes the label elide it and
  // keeps the rename button in view.
  name_->setMaximumWidth(room);
}

void DeviceHero::rebuildPills() {
  auto pills = heroPills(*device_);
  // Equal pills keep their widgets, so a refresh for some other reason does not rebuild the row.
  if (pills == pills_) return;
  pills_ = std::move(pills);
  // Stops at one item, the stretch at the end. takeAt() hands the item over without deleting it or
  // its widget, so both are deleted here.
  while (pillsRow_->count() > 1) {
    QLayoutItem* item = pillsRow_->takeAt(0);
    delete item->widget();
    delete item;
  }
  for (std::size_t i = 0; i < pills_.size(); ++i) {
    const HeroPill& p = pills_[i];
    auto* pill = new StatusPill(p.text, p.color, p.symbol);
    if (!p.toolTip.isEmpty()) pill->setToolTip(p.toolTip);
    // Index i puts each pill after the earlier ones and before the stretch.
    pillsRow_->insertWidget(int(i), pill);
  }
}

void DeviceHero::rebuildParts() {
  const auto& parts = device_->snapshot().osBatteryParts;
  const bool shows = parts && device_->isConnected();
  partsSlot_->setVisible(shows);
  // The row itself is kept while hidden and gets the new levels when the parts show again.
  if (!shows) return;
  const int threshold = int(model_->settings().lowBatteryThreshold());
  if (partsRow_) {
    // The row is kept, so a new level rolls in.
    partsRow_->setThreshold(threshold);
    partsRow_->setParts(*parts);
    return;
  }
  // Made only when there are parts to show for the first time; until then partsRow() returns null.
  partsRow_ = new BatteryPartsRow(*parts, threshold, false);
  static_cast<QHBoxLayout*>(partsSlot_->layout())->insertWidget(0, partsRow_);
}

// Rebuilds the buttons only when the kind of action changes. builtActions_ starts without a value,
// so the first call gets past the comparison even when the action is none.
void DeviceHero::rebuildActions() {
  actions_ = heroActions(*device_);
  actionsRow_->setVisible(actions_ != HeroActions::none);
  if (builtActions_ == actions_) return;
  builtActions_ = actions_;
  auto* row = static_cast<QHBoxLayout*>(actionsRow_->layout());
  // Empties the row completely, its stretch included, which is why one is added again at the end.
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // The handlers capture these copies instead of the hero, so a task already started does not
  // depend on it.
  const QPointer<AppModel> model = model_;
  const std::shared_ptr<ManagedDevice> device = device_;
  switch (actions_) {
    case HeroActions::none:
      break;
    case HeroActions::openSystemSettings: {
      auto* open = new ZorButton(zt("Open System Settings"), true);
      connect(open, &QAbstractButton::clicked, this, [model, device] {
        // The status may have moved on since the button was drawn.
        if (!model) return;
        if (const auto* waiting = device->status().as<DriverStatus::WaitingForPermission>()) {
          model->services().openSystemSettings(waiting->requirement);
        }
      });
      row->addWidget(open);
      break;
    }
    case HeroActions::connect: {
      auto* connectButton = new ZorButton(zt("Connect"), true);
      connect(connectButton, &QAbstractButton::clicked, this, [model, device] {
        // The lambda only calls a coroutine function, which copies both arguments into its own
        // frame; the running task therefore needs none of the lambda's captures. The stop token is
        // not passed on.
        spawn([model, device](std::stop_token) { return connectDevice(model, device); });
      });
      row->addWidget(connectButton);
      break;
    }
    case HeroActions::spinner:
      row->addWidget(new ActivitySpinner(16));
      break;
    case HeroActions::refreshAndDisconnect: {
      auto* refreshButton = new ZorButton(zt("Refresh"));
      refreshButton->setSymbol(QStringLiteral("arrow.clockwise"));
      connect(refreshButton, &QAbstractButton::clicked, this, [model, device] {
        spawn([model, device](std::stop_token) { return refreshDevice(model, device); });
      });
      auto* disconnectButton = new ZorButton(zt("Disconnect"));
      connect(disconnectButton, &QAbstractButton::clicked, this, [model, device] {
        spawn([model, device](std::stop_token) { return disconnectDevice(model, device); });
      });
      row->addWidget(refreshButton);
      row->addWidget(disconnectButton);
      break;
    }
  }
  row->addStretch(1);
}

std::vector<QAbstractButton*> DeviceHero::actionButtons() const {
  std::vector<QAbstractButton*> buttons;
  auto* row = actionsRow_->layout();
  // The stretch has no widget, and qobject_cast turns that null, like a widget that is no button,
  // into null, so both are skipped.
  for (int i = 0; i < row->count(); ++i) {
    if (auto* b = qobject_cast<QAbstractButton*>(row->itemAt(i)->widget())) buttons.push_back(b);
  }
  return buttons;
}

void DeviceHero::openRename() {
  if (!model_) return;
  // Every opening starts from the stored alias, so a draft left by a cancelled edit is dropped.
  // Without an alias the field is empty and shows its placeholder.
  draftName_ = device_->alias().value_or(QString());
  delete renamePopover_;
  // The callbacks are held by the popover's content, so they check that the hero still exists
  // before using it.
  QPointer<DeviceHero> self(this);
  auto* content = new RenamePopover(
      *model_, device_, draftName_,
      [self](const QString& t) {
        if (self) self->draftName_ = t;
      },
      [self] {
        // Looked up when called, because the popover is created only after this content.
        if (self && self->renamePopover_) self->renamePopover_->close();
      });
  renamePopover_ = new Popover(content, rename_, 20);
  renamePopover_->showBeside(rename_, Popover::Edge::bottom);
  content->field()->setFocus();
}

void DeviceHero::openPicker() {
  if (!model_) return;
  // At most one picker is open at a time. Deleting null is harmless, and the QPointer clears
  // itself when the popover goes.
  delete pickerPopover_;
  QPointer<DeviceHero> self(this);
  auto* picker = new DeviceArtPicker(*device_, model_->settings(), [self] {
    if (self && self->pickerPopover_) self->pickerPopover_->close();
  });
  pickerPopover_ = new Popover(picker, artButton_);
  pickerPopover_->showBeside(artButton_, Popover::Edge::trailing);
}

}  // namespace zor
