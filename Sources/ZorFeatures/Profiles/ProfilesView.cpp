/*
 * Builds the profiles page and keeps it in step with the profile store. The store's changed
 * signal, a click on a row and a finished creation all lead to refresh(), which works out the
 * profile to show from selectedID_, rebuilds the rows and either updates the current detail or
 * replaces it. Creating and deleting run as spawned tasks that hold the page and the store through
 * QPointer, because either can be gone by the time the store answers. Both tasks report through
 * setError(), so the page shows one message at a time.
 */
#include "ZorFeatures/Profiles/ProfilesView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Profiles/NewProfileSheet.h"
#include "ZorFeatures/Profiles/ProfileDetail.h"
#include "ZorFeatures/Profiles/ProfilesPresentation.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

namespace {

constexpr int listWidth = 230;

// One profile in the list: its symbol, its name on one line and the number of stored devices; ink when
// selected, the surface with a hairline otherwise. The whole rectangle takes clicks.
class ProfileRow final : public QAbstractButton {
 public:
  ProfileRow(const DeviceProfile& profile, bool selected)
      : symbol_(profile.symbolName), count_(QString::number(profile.settings.size())) {
    setText(profile.name);
    // setChecked() has no effect on a button that is not checkable, so this comes first. Clicks
    // leave the state as it is; refresh() makes new rows when the selection changes.
    setCheckable(true);
    setChecked(selected);
    // The Tab key reaches the row, but a click does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    setFont(Zor::font(Zor::TextStyle::body));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(profile.name);
    setAccessibleDescription(count_);
  }

  QSize sizeHint() const override {
    // The taller of the text line and the symbol box sets the height: 17.2 is rounded up to 18 and
    // becomes 36 with the padding. pixelSize() is -1 for a font sized in points, so the row's font
    // has to be sized in pixels.
    const qreal line = std::max(QFontMetricsF(font()).height(), Symbols::boxFor(font().pixelSize()));
    return {listWidth, int(std::ceil(line)) + 2 * padY};
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void nextCheckState() override {}  // the page decides the selection

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QRectF r = rect();
    Paint::fillRounded(p, r, 10, (on ? Zor::ink : Zor::surface).resolve(this));
    if (!on) Paint::strokeRoundedInside(p, r, 10, Zor::hairline.resolve(this));
    const QColor ink = (on ? Zor::onInk : Zor::ink).resolve(this);

    qreal x = padX;
    const qreal box = Symbols::boxFor(font().pixelSize());
    // The symbol is centred in a slot 20 wide, so names line up whatever the box size. A box of 16
    // starts at 12 + 2 = 14, and the name starts at 12 + 20 + 10 = 42.
    Symbols::paint(p, QRectF(x + (20 - box) / 2, (height() - box) / 2, box, box), symbol_, ink);
    x += 20 + gap;

    const QFont countFont = Zor::number(11, QFont::Medium);
    const qreal countWidth = QFontMetricsF(countFont).horizontalAdvance(count_);
    const qreal countX = width() - padX - countWidth;
    p.setFont(countFont);
    p.setPen((on ? Zor::onInk : Zor::secondary).resolve(this));
    p.drawText(QRectF(countX, 0, countWidth + 1, height()), Qt::AlignRight | Qt::AlignVCenter, count_);

    // The count is placed first and the name gets what is left. In a row 230 wide with a count 7
    // wide, the count starts at 211 and the name has 211 - 10 - 42 = 159. The lower limit of 0
    // keeps the width from going negative in a very narrow row.
    const qreal nameWidth = std::max<qreal>(0, countX - gap - x);
    p.setFont(font());
    p.setPen(ink);
    p.drawText(QRectF(x, 0, nameWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, nameWidth));
  }

 private:
  static constexpr int padX = 12;
  static constexpr int padY = 9;
  static constexpr int gap = 10;
  QString symbol_;
  QString count_;
};

// The page without profiles: the symbol, "No profiles yet", what a profile is, and "New profile".
QWidget* makeEmptyState(ZorButton* button) {
  // The view has no parent yet; the caller's layout takes it over. Adding the button to the column
  // makes it a child of the view, while the caller keeps its pointer for the click connection.
  auto* view = new QWidget;
  view->setMinimumHeight(300);
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(96, Zor::Spacing::xl, 96, Zor::Spacing::xl);
  column->setSpacing(Zor::Spacing::s);
  column->addStretch(1);
  column->addWidget(new SymbolView("rectangle.stack"_sym, 34, Zor::secondary), 0, Qt::AlignHCenter);
  column->addSpacing(Zor::Spacing::xs);
  auto* title = new ZorLabel(QCoreApplication::translate("Zorvane", "No profiles yet"),
                             Zor::font(Zor::TextStyle::title2, QFont::DemiBold));
  title->setAlignment(Qt::AlignHCenter);
  column->addWidget(title);
  auto* text = new ZorLabel(
      QCoreApplication::translate("Zorvane",
                                  "A profile stores settings of several devices (sensitivity, noise control, "
                                  "equalizer) and applies them together, by hand or when a device connects."),
      Zor::font(Zor::TextStyle::body), Zor::secondary);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignHCenter);
  // The layout gives the text the full width: a narrower, centred label would be measured at the
  // column's width and cut.
  column->addWidget(text);
  column->addSpacing(Zor::Spacing::s);
  column->addWidget(button, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return view;
}

}  // namespace

ProfilesView::ProfilesView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  newButton_ = new ZorButton(tr("New profile"), true);
  newButton_->setSymbol("plus"_sym);
  connect(newButton_, &QAbstractButton::clicked, this, &ProfilesView::showNewProfileSheet);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Zor::Spacing::l);
  // The message sits above both the empty state and the columns, so it can be seen in either.
  error_ = new InlineMessage(InlineMessage::Kind::error, {});
  error_->hide();
  column->addWidget(error_);

  // A widget has one place in the widget tree, so the empty state needs a button of its own beside
  // the one given to the scaffold.
  emptyButton_ = new ZorButton(tr("New profile"), true);
  connect(emptyButton_, &QAbstractButton::clicked, this, &ProfilesView::showNewProfileSheet);
  empty_ = makeEmptyState(emptyButton_);
  column->addWidget(empty_);

  columns_ = new QWidget;
  auto* row = new QHBoxLayout(columns_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(20);
  list_ = new QWidget;
  list_->setFixedWidth(listWidth);
  auto* listColumn = new QVBoxLayout(list_);
  listColumn->setContentsMargins(0, 0, 0, 0);
  listColumn->setSpacing(6);
  // This stretch stays the last item of the list; refresh() inserts the rows in front of it and
  // counts on it being there.
  listColumn->addStretch(1);
  row->addWidget(list_, 0, Qt::AlignTop);
  detailColumn_ = new QWidget;
  auto* detailLayout = new QVBoxLayout(detailColumn_);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  row->addWidget(detailColumn_, 1, Qt::AlignTop);
  column->addWidget(columns_);
  column->addStretch(1);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  scaffold_ =
      new PageScaffold(tr("Profiles"), tr("Save the settings of several devices and apply them together."),
                       newButton_, content);
  page->addWidget(scaffold_);

  connect(&model_.profiles(), &ProfileStore::changed, this, &ProfilesView::refresh);
  // The first fill comes last, as refresh() uses the widgets and layouts made above.
  refresh();
}

std::optional<DeviceProfile> ProfilesView::selected() const {
  const auto* profile = ProfilesPresentation::selected(model_.profiles().profiles(), selectedID_);
  // Returns a copy, so the caller's profile does not depend on later changes to the list.
  return profile ? std::optional(*profile) : std::nullopt;
}

void ProfilesView::select(const QUuid& id) {
  selectedID_ = id;
  refresh();
}

void ProfilesView::refresh() {
  const auto& profiles = model_.profiles().profiles();
  const auto* shown = ProfilesPresentation::selected(profiles, selectedID_);
  // With no profile to show, the empty state and its button replace the columns and the header's
  // button, so just one "New profile" button is visible at a time.
  newButton_->setVisible(shown != nullptr);
  empty_->setVisible(shown == nullptr);
  columns_->setVisible(shown != nullptr);

  // Rows are rebuilt; the old ones go later, as one of them may be inside its own click.
  auto* listColumn = static_cast<QVBoxLayout*>(list_->layout());
  for (auto* old : rows_) {
    // Taking the old rows out of the layout at once leaves just the stretch in it, so the insert
    // positions below are right although the widgets still exist.
    listColumn->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  rows_.clear();
  for (const auto& profile : profiles) {
    auto* row = new ProfileRow(profile, shown && profile.id == shown->id);
    // The id is captured by value: the click comes long after the loop's reference has ended.
    connect(row, &QAbstractButton::clicked, this, [this, id = profile.id] { select(id); });
    // count() - 1 is the place just before the stretch: the first row goes to index 0, the second
    // to index 1, which keeps the store's order.
    listColumn->insertWidget(listColumn->count() - 1, row);
    rows_.push_back(row);
  }

  // The same profile with new contents keeps its detail widget, so what the detail holds beyond
  // the profile is not thrown away by a change in the store.
  if (detail_ && shown && detail_->profile().id == shown->id) {
    detail_->setProfile(*shown);
    return;
  }
  // Later, not at once: the deletion that emptied the list may come from inside the detail's own
  // confirmation.
  if (detail_) {
    detail_->hide();
    detail_->deleteLater();
    detail_ = nullptr;
  }
  if (!shown) return;
  detail_ = new ProfileDetail(model_, *shown);
  connect(detail_, &ProfileDetail::deleteConfirmed, this, &ProfilesView::remove);
  detailColumn_->layout()->addWidget(detail_);
}

void ProfilesView::setError(std::optional<QString> error) {
  // Without an error the old text stays in the hidden widget; the next failure replaces it before
  // it is shown.
  if (error) error_->setMessage(InlineMessage::Kind::error, *error);
  error_->setVisible(error.has_value());
}

void ProfilesView::showNewProfileSheet() {
  // One sheet at a time. sheet_ is a QPointer and the sheet deletes itself on close, so this turns
  // null again and the next call can open a new one.
  if (sheet_) return;
  sheet_ =
      new NewProfileSheet([this](const QString& name, const QString& symbol) { create(name, symbol); }, this);
  sheet_->setAttribute(Qt::WA_DeleteOnClose);
  sheet_->open();
}

void ProfilesView::create(const QString& name, const QString& symbol) {
  spawn([self = Self(this), store = QPointer(&model_.profiles()), name, symbol](std::stop_token) {
    return runCreate(self, store, name, symbol);
  });
}

// The parameters are taken by value so that they live in the coroutine's own frame, across the
// wait for the store.
Task<void> ProfilesView::runCreate(Self self, QPointer<ProfileStore> store, QString name, QString symbol) {
  if (!store) co_return;
  std::optional<QString> failure;
  DeviceProfile created;
  try {
    created = co_await store->create(std::move(name), std::move(symbol));
  } catch (...) {
    // The exception is turned into text inside the handler, where it is current; the text then
    // outlives the handler.
    failure = DeviceManager::messageOf(std::current_exception());
  }
  // Both are checked again, as the page or the store may have been destroyed during the wait.
  if (!self || !store) co_return;
  if (failure) {
    // The store keeps the profile in its list (the last one) although it is not stored.
    if (!store->profiles().empty()) self->selectedID_ = store->profiles().back().id;
    self->setError(
        tr("Could not store the new profile: %1 It stays here until Zorvane quits.").arg(*failure));
  } else {
    self->selectedID_ = created.id;
    self->setError(std::nullopt);
  }
  // The selection was set directly, without select(), so the rows and the detail have to be
  // brought up to date here.
  self->refresh();
}

void ProfilesView::remove(const DeviceProfile& profile) {
  spawn([self = Self(this), store = QPointer(&model_.profiles()), profile](std::stop_token) {
    return runRemove(self, store, profile);
  });
}

Task<void> ProfilesView::runRemove(Self self, QPointer<ProfileStore> store, DeviceProfile profile) {
  if (!store) co_return;
  std::optional<QString> failure;
  try {
    co_await store->remove(profile);
  } catch (...) {
    failure = DeviceManager::messageOf(std::current_exception());
  }
  // The store is not used after the wait, so the page alone is checked. There is no refresh()
  // here, as the list follows the store's changed signal.
  if (!self) co_return;
  // Both texts go into one arg() call, which fills the places in a single pass: a profile named
  // "Mix %2" keeps its name as typed.
  self->setError(
      failure ? std::optional(tr("Could not delete “%1” from the stored profiles: %2 It comes back when "
                                 "Zorvane starts again.")
                                  .arg(profile.name, *failure))
              : std::nullopt);
}

std::vector<QAbstractButton*> ProfilesView::rows() const {
  return rows_;
}

}  // namespace zor
