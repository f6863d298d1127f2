/*
 * Builds the devices page once in the constructor and from then on adjusts it: change signals from
 * the model, manager, settings and audio store meet in one deferred refresh(), which makes a
 * HomePresentation and applies it. Cards and rows are matched by device, so a widget stays while
 * its device object stays listed, and is then moved to its place in the list. Clicking one appends
 * the device to the model's path. Whether the other devices are unfolded is kept in showsOthers_,
 * apart from the presentation, so a refresh does not fold them.
 */
#include "ZorFeatures/Overview/DevicesHomeView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

namespace {

// "Other devices macOS reports" with its chevron (turned down while open) and the count capsule.
class DisclosureButton final : public QAbstractButton {
 public:
  DisclosureButton() {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(HomePresentation::otherDevicesTitle());
    setFont(Zor::font(Zor::TextStyle::headline));
  }

  void setCount(const QString& count) {
    count_ = count;
    setAccessibleDescription(count);
    updateGeometry();
    update();
  }

  QSize sizeHint() const override {
    const QFontMetricsF text(font());
    const QFontMetricsF digits(countFont());
    // Adds up the same pieces paintEvent draws, in the same order: chevron, gap, title, gap,
    // capsule. Change both together, or the capsule is cut off or leaves a hole.
    const qreal width = chevronBox() + gap + text.horizontalAdvance(this->text()) + gap +
                        digits.horizontalAdvance(count_) + 2 * capsulePadX;
    return {int(std::ceil(width)) + 1,
            int(std::ceil(std::max(text.height(), digits.height() + 2 * capsulePadY)))};
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal mid = height() / 2.0;
    const qreal box = chevronBox();
    p.save();
    // The origin moves to the chevron's centre so that it turns on the spot; restoring the painter
    // puts the text back into widget coordinates.
    p.translate(box / 2, mid);
    p.rotate(isChecked() ? 90 : 0);
    Symbols::paint(p, QRectF(-box / 2, -box / 2, box, box), u"chevron.right", Zor::primary.resolve(this));
    p.restore();

    qreal x = box + gap;
    const QFontMetricsF text(font());
    p.setFont(font());
    p.setPen(Zor::primary.resolve(this));
    p.drawText(QRectF(x, 0, text.horizontalAdvance(this->text()) + 1, height()),
               Qt::AlignLeft | Qt::AlignVCenter, this->text());
    x += text.horizontalAdvance(this->text()) + gap;

    const QFontMetricsF digits(countFont());
    const QRectF capsule(x, mid - digits.height() / 2 - capsulePadY,
                         digits.horizontalAdvance(count_) + 2 * capsulePadX,
                         digits.height() + 2 * capsulePadY);
    p.fillPath(Paint::capsule(capsule), Zor::raised.resolve(this));
    p.setFont(countFont());
    p.drawText(capsule, Qt::AlignCenter, count_);
  }

 private:
  static constexpr qreal gap = 6;
  static constexpr qreal capsulePadX = 6;
  static constexpr qreal capsulePadY = 1;
  static QFont countFont() { return Zor::number(11, QFont::Medium); }
  static qreal chevronBox() { return Symbols::boxFor(Zor::font(Zor::TextStyle::caption).pixelSize()); }

  QString count_;
};

// A 1-point line across the list, starting 56 points in, past the row's picture.
class RowDivider final : public QWidget {
 public:
  static constexpr int inset = 56;
  RowDivider() {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRect(inset, 0, std::max(0, width() - inset), 1), Zor::hairline.resolve(this));
  }
};

// The link speaks for what it holds, one element with the name and hint of its content.
template <typename Content>
void nameLink(QAbstractButton* link, Content* content) {
  // Run once now, since a DeviceCard has already refreshed in its constructor before anyone could
  // listen, and again after each refreshed(). The link is the connection's context, so the
  // connection ends with it.
  const auto apply = [link, content] {
    link->setAccessibleName(content->accessibleName());
    link->setAccessibleDescription(content->accessibleDescription());
  };
  apply();
  QObject::connect(content, &Content::refreshed, link, apply);
}

}  // namespace

// ---- CardGridLayout -----------------------------------------------------------------------------

CardGridLayout::CardGridLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
}

CardGridLayout::~CardGridLayout() {
  for (QLayoutItem* item : items_) delete item;
}

void CardGridLayout::addItem(QLayoutItem* item) {
  items_.push_back(item);
}

QLayoutItem* CardGridLayout::itemAt(int index) const {
  // Null past the end is part of QLayout's contract: Qt walks a layout by index until it gets
  // null.
  return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* CardGridLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  // Ownership of the item passes to the caller. Qt also comes this way when a widget in the layout
  // is deleted, which is why deleting a link is enough to free its place.
  QLayoutItem* item = items_[std::size_t(index)];
  items_.erase(items_.begin() + index);
  return item;
}

// Found items are taken out of items_ as they are placed, so a widget named twice is placed once
// and what remains are the unnamed ones. Widgets that are not in the layout are skipped.
void CardGridLayout::setOrder(const std::vector<QWidget*>& widgets) {
  std::vector<QLayoutItem*> ordered;
  for (QWidget* widget : widgets) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [widget](QLayoutItem* i) { return i->widget() == widget; });
    if (it == items_.end()) continue;
    ordered.push_back(*it);
    items_.erase(it);
  }
  // Anything not named keeps its relative order after the named ones.
  ordered.insert(ordered.end(), items_.begin(), items_.end());
  if (ordered == items_) return;
  items_ = std::move(ordered);
  invalidate();
}

QSize CardGridLayout::sizeHint() const {
  const int width = GridColumns::maximumWidth;
  return {width, heightForWidth(width)};
}

QSize CardGridLayout::minimumSize() const {
  return {0, 0};
}

int CardGridLayout::heightForWidth(int width) const {
  // A dry run of the same walk that places the cards, so the measured and the real height agree.
  return arrange(QRect(0, 0, width, 0), false);
}

void CardGridLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

// Fills rows from left to right and returns the total height, moving items only when `apply` is
// set. Three cards 300, 320 and 310 high in two columns give rows of 320 and 310 with one
// rowSpacing between them: 630 plus rowSpacing.
int CardGridLayout::arrange(const QRect& rect, bool apply) const {
  std::vector<QLayoutItem*> shown;
  for (QLayoutItem* item : items_) {
    // Hidden widgets count as empty and leave no hole: the next one moves up.
    if (!item->isEmpty()) shown.push_back(item);
  }
  if (shown.empty()) return 0;
  const GridColumns grid = GridColumns::fit(rect.width());
  int y = rect.y();
  for (std::size_t first = 0; first < shown.size(); first += std::size_t(grid.count)) {
    const std::size_t last = std::min(shown.size(), first + std::size_t(grid.count));
    int rowHeight = 0;
    for (std::size_t i = first; i < last; ++i) {
      QLayoutItem* item = shown[i];
      const int height =
          item->hasHeightForWidth() ? item->heightForWidth(grid.width) : item->sizeHint().height();
      rowHeight = std::max(rowHeight, height);
      if (apply) {
        const int column = int(i - first);
        // A card keeps its own height, aligned to the top of its row; a shorter one is not
        // stretched to rowHeight.
        item->setGeometry(QRect(rect.x() + column * (grid.width + GridColumns::gap), y, grid.width, height));
      }
    }
    y += rowHeight + (last < shown.size() ? rowSpacing : 0);
  }
  return y - rect.y();
}

// ---- DevicesHomeView ----------------------------------------------------------------------------

DevicesHomeView::DevicesHomeView(AppModel& model, Clock& clock, QWidget* parent)
    : QWidget(parent), model_(&model) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Zor::Spacing::l);

  warning_ = new InlineMessage(InlineMessage::Kind::warning, HomePresentation::persistenceWarning());
  column->addWidget(warning_);

  banners_ = new PermissionBanners(model, clock, content);
  column->addWidget(banners_);

  placeholder_ = new QWidget;
  placeholder_->setMinimumHeight(280);
  auto* empty = new QVBoxLayout(placeholder_);
  empty->setContentsMargins(Zor::Spacing::xl, Zor::Spacing::xl, Zor::Spacing::xl, Zor::Spacing::xl);
  empty->setSpacing(Zor::Spacing::s);
  empty->addStretch(1);
  auto* symbol = new SymbolView("dot.radiowaves.left.and.right"_sym, 40, Zor::secondary);
  empty->addWidget(symbol, 0, Qt::AlignHCenter);
  empty->addSpacing(Zor::Spacing::xs);
  placeholderTitle_ = new ZorLabel({}, Zor::font(Zor::TextStyle::title2, QFont::Bold));
  placeholderTitle_->setAlignment(Qt::AlignHCenter);
  empty->addWidget(placeholderTitle_);
  auto* description = new ZorLabel(HomePresentation::placeholderDescription(),
                                   Zor::font(Zor::TextStyle::body), Zor::secondary);
  description->setWordWrap(true);
  description->setAlignment(Qt::AlignHCenter);
  // A short measure, centred: the label wraps to the width it gets and grows in height.
  description->setMaximumWidth(420);
  description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* measure = new QHBoxLayout;
  measure->addStretch(1);
  // The large stretch gives the label nearly all the width until its maximum stops it; then the
  // two side stretches share the rest. In a row 800 wide that is 420 for the label and about 190
  // on each side.
  measure->addWidget(description, 100);
  measure->addStretch(1);
  empty->addLayout(measure);
  empty->addStretch(1);
  column->addWidget(placeholder_);

  grid_ = new QWidget;
  gridLayout_ = new CardGridLayout(grid_);
  column->addWidget(grid_);

  others_ = new QWidget;
  auto* section = new QVBoxLayout(others_);
  section->setContentsMargins(0, 0, 0, 0);
  section->setSpacing(Zor::Spacing::m);
  auto* disclosure = new DisclosureButton;
  disclosure_ = disclosure;
  // The click has already flipped the checkable button; showOthers() sets it again from
  // showsOthers_, which is what counts. Setting it does not emit clicked, so there is no loop.
  connect(disclosure_, &QAbstractButton::clicked, this, [this] { setShowsOthers(!showsOthers_); });
  section->addWidget(disclosure_, 0, Qt::AlignLeft);
  othersNote_ = new ZorLabel(HomePresentation::otherDevicesNote(), Zor::font(Zor::TextStyle::subheadline),
                             Zor::secondary);
  othersNote_->setWordWrap(true);
  section->addWidget(othersNote_);
  othersCard_ = new ZorCard(8);
  othersCard_->contentLayout()->setSpacing(0);
  section->addWidget(othersCard_);
  column->addWidget(others_);

  scaffold_ = new PageScaffold(HomePresentation::title(), QString(), nullptr, content);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(scaffold_);

  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(&model, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  connect(&model, &AppModel::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model.manager(), &DeviceManager::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model.settings(), &ZorSettings::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model.audio(), &AudioOutputStore::changed, deferred_, &DeferredRefresh::schedule);
  refresh();
  // Called directly because setShowsOthers() does nothing for an unchanged value and so could not
  // apply the initial state.
  showOthers();
}

void DevicesHomeView::refresh() {
  if (!model_) return;
  const DeviceList homeDevices = model_->homeDevices();
  const DeviceList otherDevices = model_->otherDevices();
  // Stored before the helpers run: refreshCards() reads the jack card from it.
  presentation_ =
      HomePresentation::make({.homeDevices = homeDevices,
                              .otherDevices = otherDevices,
                              .jackOutput = model_->audio().analogHeadphones(),
                              .analogHeadphonesDevice = model_->analogHeadphonesDevice(),
                              .hasDiscoveryResult = model_->manager().lastDiscoveryUpdate().has_value(),
                              .isPersistenceVolatile = model_->isPersistenceVolatile()});
  const HomePresentation& page = presentation_;

  scaffold_->subtitleView()->setText(page.subtitle);
  warning_->setVisible(page.showsPersistenceWarning);
  placeholder_->setVisible(page.content == HomePresentation::Content::placeholder);
  placeholderTitle_->setText(page.placeholderTitle);
  grid_->setVisible(page.content == HomePresentation::Content::grid);
  // Without the grid the list is empty, which removes the device cards instead of keeping them
  // hidden.
  refreshCards(page.content == HomePresentation::Content::grid ? homeDevices : DeviceList{});

  // Hiding the whole section leaves showsOthers_ alone, so it comes back open or closed as it was.
  others_->setVisible(!page.otherRows.empty());
  static_cast<DisclosureButton*>(disclosure_)->setCount(page.otherCount);
  refreshRows(otherDevices);
}

// Reconciles the cards with the list: matches move from cards_ to `kept`, new devices get a card,
// and what is left in cards_ is deleted. With cards for A and B and a list of B and C, B's card
// stays, C's is built and A's goes. An id may occur only once in the list.
void DevicesHomeView::refreshCards(const DeviceList& devices) {
  std::map<DeviceID, Card> kept;
  std::vector<QWidget*> order;
  for (const auto& device : devices) {
    auto found = cards_.find(device->id());
    // The same id is not enough: a card follows one device object, so a new object under a known
    // id gets a new card and the old one is deleted with the leftovers.
    if (found != cards_.end() && found->second.card->device() == device) {
      kept.insert(*found);
      cards_.erase(found);
    } else {
      auto* link = new PressableButton;
      auto* card = new DeviceCard(device, *model_);
      link->contentLayout()->addWidget(card);
      nameLink(link, card);
      const DeviceID id = device->id();
      connect(link, &QAbstractButton::clicked, this, [this, id] { open(id); });
      gridLayout_->addWidget(link);
      kept.emplace(id, Card{link, card});
    }
    order.push_back(kept.at(device->id()).link);
  }
  // Cards of devices that left the grid go, with whatever state they had.
  for (auto& [id, card] : cards_) delete card.link;
  cards_ = std::move(kept);

  // The jack card follows the presentation alone: built when it first asks for one, updated in
  // place while it does, deleted when it stops.
  if (presentation_.jackCard && !jackCard_) {
    jackCard_ = new AnalogJackCard(*presentation_.jackCard, *model_);
    gridLayout_->addWidget(jackCard_);
  } else if (presentation_.jackCard) {
    jackCard_->setOutput(*presentation_.jackCard);
  } else if (jackCard_) {
    delete jackCard_;
    jackCard_ = nullptr;
  }
  if (jackCard_) order.push_back(jackCard_);
  gridLayout_->setOrder(order);
}

// Works like refreshCards(), but an entry is an item holding the link and its divider, so deleting
// the item removes both.
void DevicesHomeView::refreshRows(const DeviceList& devices) {
  auto* list = othersCard_->contentLayout();
  std::map<DeviceID, Row> kept;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const auto& device = devices[i];
    auto found = rows_.find(device->id());
    if (found != rows_.end() && found->second.row->device() == device) {
      kept.insert(*found);
      rows_.erase(found);
    } else {
      auto* item = new QWidget;
      auto* stack = new QVBoxLayout(item);
      stack->setContentsMargins(0, 0, 0, 0);
      stack->setSpacing(0);
      auto* link = new PressableButton;
      auto* row = new OtherDeviceRow(device, model_->settings());
      link->contentLayout()->addWidget(row);
      nameLink(link, row);
      const DeviceID id = device->id();
      connect(link, &QAbstractButton::clicked, this, [this, id] { open(id); });
      auto* divider = new RowDivider;
      stack->addWidget(link);
      stack->addWidget(divider);
      kept.emplace(id, Row{item, link, row, divider});
    }
    const Row& row = kept.at(device->id());
    // Set again on each refresh, since the last row, which has no line below it, may have changed.
    row.divider->setVisible(i + 1 < devices.size());
    // After each pass the first i + 1 places are right, and a row already in place is not touched.
    // A new row has index -1 and is inserted. With X and Y shown and only Y still listed, Y moves
    // from 1 to 0 and X, now behind it, is deleted after the loop.
    if (list->indexOf(row.item) != int(i)) {
      list->removeWidget(row.item);
      list->insertWidget(int(i), row.item);
    }
  }
  for (auto& [id, row] : rows_) delete row.item;
  rows_ = std::move(kept);
}

void DevicesHomeView::setShowsOthers(bool shows) {
  if (shows == showsOthers_) return;
  showsOthers_ = shows;
  showOthers();
}

void DevicesHomeView::showOthers() {
  disclosure_->setChecked(showsOthers_);
  othersNote_->setVisible(showsOthers_);
  othersCard_->setVisible(showsOthers_);
}

void DevicesHomeView::open(const DeviceID& id) {
  if (!model_) return;
  std::vector<DeviceID> path = model_->devicePath();
  path.push_back(id);
  // The path is replaced as a whole, with the id at its end. Signals this sets off reach refresh()
  // through deferred_, so the clicked link is not deleted inside its own click.
  model_->setDevicePath(std::move(path));
}

std::vector<DeviceCard*> DevicesHomeView::cards() const {
  std::vector<DeviceCard*> shown;
  for (int i = 0; i < gridLayout_->count(); ++i) {
    // Walks the layout rather than cards_, which is sorted by id, to give the order on screen. The
    // jack card matches no entry and is left out.
    QWidget* widget = gridLayout_->itemAt(i)->widget();
    for (const auto& [id, card] : cards_) {
      if (card.link == widget) shown.push_back(card.card);
    }
  }
  return shown;
}

QAbstractButton* DevicesHomeView::cardLink(const DeviceID& id) const {
  auto found = cards_.find(id);
  return found == cards_.end() ? nullptr : found->second.link;
}

std::vector<OtherDeviceRow*> DevicesHomeView::otherRows() const {
  std::vector<OtherDeviceRow*> shown;
  // The rows exist even while the list is closed, so the flag decides, not rows_.
  if (!showsOthers_) return shown;
  auto* list = othersCard_->contentLayout();
  for (int i = 0; i < list->count(); ++i) {
    for (const auto& [id, row] : rows_) {
      if (row.item == list->itemAt(i)->widget()) shown.push_back(row.row);
    }
  }
  return shown;
}

QAbstractButton* DevicesHomeView::rowLink(const DeviceID& id) const {
  auto found = rows_.find(id);
  return found == rows_.end() ? nullptr : found->second.link;
}

QWidget* DevicesHomeView::rowDivider(const DeviceID& id) const {
  auto found = rows_.find(id);
  // The divider is returned even when hidden, as it is for the last row; null means the id has no
  // row.
  return found == rows_.end() ? nullptr : found->second.divider;
}

}  // namespace zor
