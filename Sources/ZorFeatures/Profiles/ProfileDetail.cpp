/*
 * Shows one profile as a column of cards and turns its buttons into saves, captures and
 * applications that run as coroutines. An action passes copies and QPointers through spawn to a
 * static run function, which reports back through setWorking, setError or refreshReport if the
 * widget still exists. Edits start from the store's current value and go to ProfileStore::save;
 * setProfile later brings the new value in. refresh() rebuilds the rows from profile_, the device
 * manager and working_, so a change to any of these has to end there. The report is separate and
 * is redrawn only after an application.
 */
#include "ZorFeatures/Profiles/ProfileDetail.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"
#include "ZorFeatures/Profiles/ProfilesPresentation.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

namespace {

// A borderless button showing only a symbol, the header's "more" menu.
class SymbolButton final : public QAbstractButton {
 public:
  // Tab focus only: the button can be reached by keyboard, but a click does not take the focus
  // from elsewhere.
  explicit SymbolButton(QString symbol) : symbol_(std::move(symbol)) {
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(24, 24);
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) Paint::fillRounded(p, rect(), Zor::Radius::small, Zor::raised.resolve(this));
    // The symbol's box is centred in the 24-point square: a box of 18 would start at (24 - 18) / 2
    // = 3 on both axes.
    const qreal box = Symbols::boxFor(15);
    Symbols::paint(p, QRectF((width() - box) / 2, (height() - box) / 2, box, box), symbol_,
                   Zor::secondary.resolve(this));
  }

 private:
  QString symbol_;
};

// The lists built on this are later cast back to QVBoxLayout in refreshStored and
// refreshCapturable, so the layout type matters to them.
QVBoxLayout* plainColumn(QWidget* owner, int spacing) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  return column;
}

// Empties a list that is rebuilt. Later, not at once: the button that asked for the rebuild may be
// among the rows, still inside its click.
void clear(QWidget* container) {
  // Direct children only, since deleting a row takes its labels and buttons with it. Removing the
  // row from the layout and hiding it makes it vanish now, although the object lives until the
  // event loop deletes it; otherwise old and new rows would show together for a moment.
  for (auto* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    container->layout()->removeWidget(child);
    child->hide();
    child->deleteLater();
  }
}

ZorLabel* wrapping(const QString& text, Zor::TextStyle style, DynamicColor color) {
  auto* label = new ZorLabel(text, Zor::font(style), color);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Builds the fixed frame once: header, three cards, report list and error line. The lists inside
// start empty and are filled by refresh(), which uses nearly every widget made here and so can
// only run at the end.
ProfileDetail::ProfileDetail(AppModel& model, DeviceProfile profile, QWidget* parent)
    : QWidget(parent), model_(model), profile_(std::move(profile)) {
  auto* column = plainColumn(this, 20);

  // Header: the name, "Apply now" and the menu with "Delete profile…".
  auto* header = new QHBoxLayout;
  header->setSpacing(Zor::Spacing::m);
  title_ = new ZorLabel(profile_.name, Zor::font(Zor::TextStyle::title2, QFont::DemiBold));
  title_->setElided(true);
  header->addWidget(title_, 1);
  apply_ = new ZorButton(tr("Apply now"), true);
  connect(apply_, &QAbstractButton::clicked, this, &ProfileDetail::applyNow);
  header->addWidget(apply_);
  auto* more = new SymbolButton("ellipsis.circle"_sym);
  more->setAccessibleName(tr("More"));
  auto* menu = new QMenu(this);
  deleteAction_ = menu->addAction(tr("Delete profile…"));
  connect(deleteAction_, &QAction::triggered, this, &ProfileDetail::askToDelete);
  // popup() returns at once instead of blocking, and the point (0, height) puts the menu's corner
  // just below the button.
  connect(more, &QAbstractButton::clicked, this,
          [more, menu] { menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
  header->addWidget(more);
  column->addLayout(header);

  // "Stored settings".
  auto* stored = new ZorCard(20);
  stored->contentLayout()->setSpacing(12);
  stored->contentLayout()->addWidget(new SectionHeader(tr("Stored settings")));
  storedList_ = new QWidget;
  plainColumn(storedList_, 12);
  stored->contentLayout()->addWidget(storedList_);
  column->addWidget(stored);

  // "Capture current settings".
  auto* capture = new ZorCard(20);
  capture->contentLayout()->setSpacing(12);
  capture->contentLayout()->addWidget(
      new SectionHeader(tr("Capture current settings"),
                        tr("Reads the settings from the device now and stores them in this profile.")));
  captureList_ = new QWidget;
  plainColumn(captureList_, 12);
  capture->contentLayout()->addWidget(captureList_);
  column->addWidget(capture);

  // Automatic application.
  auto* automatic = new ZorCard(20);
  automatic->contentLayout()->setSpacing(8);
  autoSwitch_ = new ZorSwitch(tr("Apply automatically when one of these devices connects"));
  // Must be checkable, because clicked(bool) then carries the new state that setApplyOnConnect
  // stores.
  autoSwitch_->setCheckable(true);
  connect(autoSwitch_, &QAbstractButton::clicked, this, [this](bool on) { setApplyOnConnect(on); });
  automatic->contentLayout()->addWidget(autoSwitch_);
  automatic->contentLayout()->addWidget(wrapping(
      tr("Off by default. When several profiles target the same device, the most recently edited one wins."),
      Zor::TextStyle::caption, Zor::secondary));
  column->addWidget(automatic);

  // Stays empty until runApply has a report; refresh() does not touch it.
  reportList_ = new QWidget;
  plainColumn(reportList_, 4);
  column->addWidget(reportList_);
  errorMessage_ = new InlineMessage(InlineMessage::Kind::error, {});
  errorMessage_->hide();
  column->addWidget(errorMessage_);
  column->addStretch(1);

  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  // Device changes rebuild the rows through deferred_, since names, artwork and the capturable
  // devices depend on the manager.
  connect(&model_, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  refresh();
}

// An equal value returns early, so rows and buttons are not rebuilt for nothing.
void ProfileDetail::setProfile(DeviceProfile profile) {
  if (profile == profile_) return;
  profile_ = std::move(profile);
  refresh();
}

// Looks the profile up by id and returns a copy the caller may edit freely. Building an edit on
// profile_ instead could write back an older value and undo a change saved in between.
DeviceProfile ProfileDetail::current() const {
  for (const auto& p : model_.profiles().profiles()) {
    if (p.id == profile_.id) return p;
  }
  return profile_;
}

// Goes through refresh() because the flag decides whether "Apply now" and the capture buttons are
// enabled. The capture rows are rebuilt by this, even when the call comes from a click on one of
// them.
void ProfileDetail::setWorking(bool working) {
  if (working_ == working) return;
  working_ = working;
  refresh();
}

// Without an error the old text stays in the widget but is hidden, together with the space it
// took.
void ProfileDetail::setError(std::optional<QString> error) {
  error_ = std::move(error);
  if (error_) errorMessage_->setMessage(InlineMessage::Kind::error, *error_);
  errorMessage_->setVisible(error_.has_value());
}

// ---- actions ------------------------------------------------------------------------------------

void ProfileDetail::applyNow() {
  // The check is repeated here because the method is public and can be called without the button,
  // whose enabled state follows the same rule.
  if (working_ || profile_.settings.empty()) return;
  setWorking(true);
  // The run functions are static and take their arguments by value, so the coroutine frame owns
  // copies. Nothing in it refers to the lambda's captures or to this widget, either of which may
  // be gone when the coroutine resumes.
  spawn([self = Self(this), store = QPointer(&model_.profiles()), manager = QPointer(&model_.manager()),
         profile = current()](std::stop_token) { return runApply(self, store, manager, profile); });
}

Task<void> ProfileDetail::runApply(Self self, QPointer<ProfileStore> store, QPointer<DeviceManager> manager,
                                   DeviceProfile profile) {
  if (!store || !manager) co_return;
  auto report = co_await store->apply(std::move(profile), *manager);
  // The widget may have been deleted during the await, so self is tested again before its members
  // are used.
  if (!self) co_return;
  self->report_ = std::move(report);
  self->refreshReport();
  self->setWorking(false);
}

void ProfileDetail::capture(const std::shared_ptr<ManagedDevice>& device) {
  if (working_ || !device) return;
  setWorking(true);
  // Only the id travels along, not the profile: runCapture looks up the value once the device has
  // been read.
  spawn([self = Self(this), store = QPointer(&model_.profiles()), manager = QPointer(&model_.manager()),
         device, id = profile_.id](std::stop_token) { return runCapture(self, store, manager, device, id); });
}

Task<void> ProfileDetail::runCapture(Self self, QPointer<ProfileStore> store, QPointer<DeviceManager> manager,
                                     std::shared_ptr<ManagedDevice> device, QUuid profileID) {
  if (!store || !manager) co_return;
  const QString name = device->displayName();
  DeviceSettingsSnapshot snapshot;
  std::optional<QString> failure;
  try {
    snapshot = co_await store->capture(device, *manager);
  } catch (...) {
    // current_exception() is only set inside the handler, so the message is taken here and shown
    // further down.
    failure = DeviceManager::messageOf(std::current_exception());
  }
  // Nothing is saved in any of these three cases. A failure is shown with the device's name; an
  // empty snapshot just ends the work and leaves an earlier error in place.
  if (failure || snapshot.isEmpty() || !store) {
    // What the profile held for the device stays as it was.
    if (self) {
      if (failure) {
        self->setError(
            tr("Could not capture the settings of %1: %2 The stored settings are kept.").arg(name, *failure));
      }
      self->setWorking(false);
    }
    co_return;
  }
  // The profile as it is now: a removal or switch saved while the device was read stays.
  std::optional<DeviceProfile> latest;
  for (const auto& p : store->profiles()) {
    if (p.id == profileID) latest = p;
  }
  if (!latest) {  // deleted meanwhile
    if (self) self->setWorking(false);
    co_return;
  }
  // Replaces the device's earlier snapshot or adds a first one; the entries of other devices are
  // untouched.
  latest->settings[device->id()] = std::move(snapshot);
  std::optional<QString> saveFailure;
  try {
    co_await store->save(std::move(*latest));
  } catch (...) {
    saveFailure = DeviceManager::messageOf(std::current_exception());
  }
  // The save is finished by now whether or not the widget exists; only the message and the working
  // state need it.
  if (!self) co_return;
  self->setError(saveFailure ? std::optional(tr("Could not save the profile: %1").arg(*saveFailure))
                             : std::nullopt);
  self->setWorking(false);
}

void ProfileDetail::removeSettings(const DeviceID& id) {
  auto copy = current();
  // erase() returns 0 when the device is not stored, and then there is nothing to save.
  if (copy.settings.erase(id) == 0) return;
  spawn([self = Self(this), store = QPointer(&model_.profiles()), copy](std::stop_token) {
    return runSave(self, store, copy);
  });
}

void ProfileDetail::setApplyOnConnect(bool on) {
  auto copy = current();
  copy.applyOnConnect = on;
  spawn([self = Self(this), store = QPointer(&model_.profiles()), copy](std::stop_token) {
    return runSave(self, store, copy);
  });
}

// Shared by the removal and the switch. It does not set working_, so the other buttons stay
// usable, and a successful save also clears an error left by an earlier action.
Task<void> ProfileDetail::runSave(Self self, QPointer<ProfileStore> store, DeviceProfile profile) {
  if (!store) co_return;
  std::optional<QString> failure;
  try {
    co_await store->save(std::move(profile));
  } catch (...) {
    failure = DeviceManager::messageOf(std::current_exception());
  }
  if (self)
    self->setError(failure ? std::optional(tr("Could not save the profile: %1").arg(*failure))
                           : std::nullopt);
}

void ProfileDetail::askToDelete() {
  // confirmation_ is a QPointer and the box deletes itself on closing, so it becomes null again
  // and the question can be asked anew. While the box is open a second call does nothing.
  if (confirmation_) return;
  auto* box = new QMessageBox(this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(tr("Delete profile…"));
  box->setText(ProfilesPresentation::deleteTitle(profile_.name));
  auto* remove = box->addButton(tr("Delete"), QMessageBox::DestructiveRole);
  box->addButton(QMessageBox::Cancel);
  // Cancel is the default, so Return alone does not delete.
  box->setDefaultButton(QMessageBox::Cancel);
  // Emits the profile as it is at the click, which may be newer than when the box opened. The
  // deletion itself is left to the receiver.
  connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* clicked) {
    if (clicked == remove) emit deleteConfirmed(profile_);
  });
  confirmation_ = box;
  box->open();
}

// ---- drawing ------------------------------------------------------------------------------------

void ProfileDetail::refresh() {
  title_->setText(profile_.name);
  apply_->setEnabled(!profile_.settings.empty() && !working_);
  {
    // setChecked() emits toggled, which the blocker keeps in; saving hangs on clicked, which only
    // a user's action emits.
    const QSignalBlocker quiet(autoSwitch_);
    autoSwitch_->setChecked(profile_.applyOnConnect);
  }
  refreshStored();
  refreshCapturable();
}

void ProfileDetail::refreshStored() {
  clear(storedList_);
  // The old pointers lead to widgets already marked for deletion, so they are dropped before new
  // rows are made.
  removeButtons_.clear();
  storedNames_.clear();
  emptyNote_ = nullptr;
  auto* column = static_cast<QVBoxLayout*>(storedList_->layout());
  if (profile_.settings.empty()) {
    emptyNote_ = wrapping(tr("Empty. Capture the current settings of a connected device below."),
                          Zor::TextStyle::body, Zor::secondary);
    column->addWidget(emptyNote_);
    return;
  }
  for (const auto& row : ProfilesPresentation::storedRows(profile_, model_.manager())) {
    auto* item = new QWidget;
    auto* line = new QHBoxLayout(item);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Zor::Spacing::m);
    // The device can be unknown to the manager, for instance when the profile was captured
    // elsewhere; a generic glyph then takes the artwork's place at the same size of 28.
    if (const auto device = model_.manager().device(row.id)) {
      line->addWidget(new DeviceArtwork(*device, model_.settings(), 28), 0, Qt::AlignTop);
    } else {
      line->addWidget(new DeviceGlyph(DeviceClass::other, 28, false), 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new ZorLabel(row.name);
    name->setElided(true);
    texts->addWidget(name);
    if (!row.summary.isEmpty())
      texts->addWidget(wrapping(row.summary, Zor::TextStyle::caption, Zor::secondary));
    if (!row.found) {
      texts->addWidget(wrapping(tr("Not found on this Mac yet: connect it here to apply these settings."),
                                Zor::TextStyle::caption, Zor::tertiary));
    }
    line->addLayout(texts, 1);
    auto* remove = new ZorButton(tr("Remove"));
    // The id is copied into the handler, because row ends with this loop pass.
    connect(remove, &QAbstractButton::clicked, this, [this, id = row.id] { removeSettings(id); });
    line->addWidget(remove, 0, Qt::AlignVCenter);
    column->addWidget(item);
    removeButtons_[row.id] = remove;
    storedNames_ << row.name;
  }
}

void ProfileDetail::refreshCapturable() {
  clear(captureList_);
  captureButtons_.clear();
  noDevicesNote_ = nullptr;
  auto* column = static_cast<QVBoxLayout*>(captureList_->layout());
  const auto devices = ProfilesPresentation::capturable(model_.manager());
  // No return is needed after the note: the loop below has nothing to run over.
  if (devices.empty()) {
    noDevicesNote_ =
        wrapping(tr("No connected device with configurable settings."), Zor::TextStyle::body, Zor::secondary);
    column->addWidget(noDevicesNote_);
  }
  for (const auto& device : devices) {
    auto* item = new QWidget;
    auto* line = new QHBoxLayout(item);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Zor::Spacing::m);
    line->addWidget(new DeviceArtwork(*device, model_.settings(), 28));
    auto* name = new ZorLabel(device->displayName());
    name->setElided(true);
    line->addWidget(name, 1);
    auto* button = new ZorButton(ProfilesPresentation::captureTitle(profile_, device->id()));
    button->setEnabled(!working_);
    // A weak pointer keeps the row from holding on to a device that is otherwise gone; a click
    // then does nothing.
    connect(button, &QAbstractButton::clicked, this, [this, weak = std::weak_ptr(device)] {
      if (const auto d = weak.lock()) capture(d);
    });
    line->addWidget(button);
    column->addWidget(item);
    // A vector of pairs keeps the manager's order, which a map keyed by DeviceID would lose.
    captureButtons_.emplace_back(device->id(), button);
  }
}

void ProfileDetail::refreshReport() {
  clear(reportList_);
  reportMessages_.clear();
  // Without a report the list just stays empty.
  if (!report_) return;
  for (const auto& line : ProfilesPresentation::reportLines(*report_)) {
    auto* message = new InlineMessage(line.kind, line.text);
    reportList_->layout()->addWidget(message);
    reportMessages_.push_back(message);
  }
}

// ---- for tests ----------------------------------------------------------------------------------

QStringList ProfileDetail::storedNames() const {
  return storedNames_;
}

// Null when the profile shown has no row for the device.
ZorButton* ProfileDetail::removeButton(const DeviceID& id) const {
  const auto it = removeButtons_.find(id);
  return it == removeButtons_.end() ? nullptr : it->second;
}

std::vector<ZorButton*> ProfileDetail::captureButtons() const {
  std::vector<ZorButton*> buttons;
  for (const auto& [id, button] : captureButtons_) buttons.push_back(button);
  return buttons;
}

ZorButton* ProfileDetail::captureButton(const DeviceID& id) const {
  for (const auto& [key, button] : captureButtons_) {
    if (key == id) return button;
  }
  return nullptr;
}

std::vector<InlineMessage*> ProfileDetail::reportMessages() const {
  return reportMessages_;
}

}  // namespace zor
