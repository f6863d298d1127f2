/*
 * Shows a device's picture on a plate and lets the user pick another. A click in the picker writes
 * to or erases from the settings' artwork map, keyed by the raw device id; the settings' changed
 * signal then runs refresh in the picker and in the plates, so neither widget needs to know the
 * other. The plate gets its picture from DeviceArtStore, which reads that same map, and takes its
 * zoom from the HoverCard around it.
 */
#include "ZorFeatures/Design/DeviceArtwork.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ZorFeatures/Design/HoverCard.h"
#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/ZorControls.h"
#include "ZorFeatures/Design/ZorLabel.h"
#include "ZorFeatures/Design/ZorScrollBars.h"

namespace zor {

// ---- DeviceArtwork ------------------------------------------------------------------------------

qreal DeviceArtwork::zoomFor(bool cardHovered, bool reduceMotion) {
  return cardHovered && !reduceMotion ? hoverZoom : 1;
}

// The store is held by reference and must outlive the widget. Device and settings may go first:
// their QPointers then read null and refresh does nothing. The closing refresh fills the plate, as
// the signals report only later changes.
DeviceArtwork::DeviceArtwork(const ManagedDevice& device, const ZorSettings& settings, qreal size,
                             bool fillsWidth, std::optional<bool> isActive, QWidget* parent,
                             DeviceArtStore& store)
    : ArtworkPlate(size, fillsWidth, parent),
      device_(&device),
      settings_(&settings),
      isActive_(isActive),
      store_(store) {
  connect(&device, &ManagedDevice::changed, this, &DeviceArtwork::refresh);
  connect(&settings, &ZorSettings::changed, this, &DeviceArtwork::refresh);
  refresh();
}

bool DeviceArtwork::event(QEvent* event) {
  // A card sends its event only when its hover state flips, so a picture moved into or out of a
  // card has to ask again when its parent changes.
  if (event->type() == cardHoverEventType() || event->type() == QEvent::ParentChange) {
    setZoom(zoomFor(cardHovered(this), Zor::reduceMotion()));
  }
  return ArtworkPlate::event(event);
}

void DeviceArtwork::setIsActive(std::optional<bool> isActive) {
  // An empty optional differs from false, so going from "inactive" to "follow the connection"
  // still refreshes.
  if (isActive == isActive_) return;
  isActive_ = isActive;
  refresh();
}

void DeviceArtwork::refresh() {
  if (!device_ || !settings_) return;
  setPhoto(store_.image(*device_, *settings_));
  setSymbol(deviceClassSymbol(device_->deviceClass()));
  // A given isActive wins over the connection: false dims even a connected device.
  setConnected(isActive_.value_or(device_->isConnected()));
  setZoom(zoomFor(cardHovered(this), Zor::reduceMotion()));
}

// ---- DeviceArtPicker ----------------------------------------------------------------------------

namespace {

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// One catalog picture: the picture on the plate, an ink border while it is the stored choice.
class ArtTile final : public QAbstractButton {
 public:
  ArtTile(const DeviceArtCatalog::Entry& entry, QImage picture, QWidget* parent)
      : QAbstractButton(parent), picture_(std::move(picture)) {
    setFixedSize(DeviceArtPicker::tileSize);
    setToolTip(entry.title);
    setAccessibleName(entry.title);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  // A checkable button normally toggles here on a click. With this empty, the check mark moves
  // only through setChecked in DeviceArtPicker::refresh, and clicking the chosen tile again does
  // not clear its border.
  void nextCheckState() override {}  // the border follows the stored choice

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Paint::fillRounded(p, rect(), 10, Zor::plate.resolve(this));
    if (!picture_.isNull()) {
      // A 68 by 60 tile leaves an area of 54 by 46. A 200 by 100 picture scales to 54 by 27 and,
      // centred on (34, 30), starts at (7, 16.5).
      const QRectF area = QRectF(rect()).adjusted(7, 7, -7, -7);
      QSizeF fitted = QSizeF(picture_.size());
      fitted.scale(area.size(), Qt::KeepAspectRatio);
      p.drawImage(QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), picture_);
    }
    if (isChecked()) Paint::strokeRoundedInside(p, rect(), 10, Zor::ink.resolve(this), 2);
  }

 private:
  QImage picture_;
};

}  // namespace

// Returns the stored text unchecked. If it names no catalog entry, no tile is marked, yet
// Automatic stays enabled so that the user can remove it.
std::optional<QString> DeviceArtPicker::current(const ZorSettings& settings, const DeviceID& device) {
  const auto& choices = settings.deviceArtwork();
  if (auto it = choices.find(device.rawValue()); it != choices.end()) return it->second;
  return std::nullopt;
}

// Stores entryID as given; whether the catalog knows it is checked on reading, in
// DeviceArtStore::chosenID.
void DeviceArtPicker::choose(ZorSettings& settings, const DeviceID& device, const QString& entryID) {
  settings.editDeviceArtwork(
      [&](ZorSettings::DeviceArtwork& map) { map[device.rawValue()] = QStringLiteral("art:") + entryID; });
}

void DeviceArtPicker::chooseAutomatic(ZorSettings& settings, const DeviceID& device) {
  settings.editDeviceArtwork([&](ZorSettings::DeviceArtwork& map) { map.erase(device.rawValue()); });
}

bool DeviceArtPicker::isSelected(const std::optional<QString>& current, const QString& entryID) {
  return current && *current == QStringLiteral("art:") + entryID;
}

// Each section points into the catalog's own table, so it is usable only as long as that table is.
// An entry whose category is not listed in `order` appears in no section.
std::vector<DeviceArtPicker::Section> DeviceArtPicker::sections() {
  using C = DeviceArtCatalog::Category;
  const std::pair<C, const char*> order[] = {
      {C::headphones, QT_TRANSLATE_NOOP("Zorvane", "Headphones and earbuds")},
      {C::mice, QT_TRANSLATE_NOOP("Zorvane", "Mice and trackpads")},
      {C::keyboards, QT_TRANSLATE_NOOP("Zorvane", "Keyboards")},
      {C::other, QT_TRANSLATE_NOOP("Zorvane", "Other devices")},
  };
  std::vector<Section> result;
  for (const auto& [category, title] : order) {
    Section section{category, translated(title), {}};
    for (const DeviceArtCatalog::Entry& e : DeviceArtCatalog::entries()) {
      if (e.category == category) section.entries.push_back(&e);
    }
    if (!section.entries.empty()) result.push_back(std::move(section));
  }
  return result;
}

DeviceArtPicker::DeviceArtPicker(const ManagedDevice& device, ZorSettings& settings,
                                 std::function<void()> done, QWidget* parent, DeviceArtStore& store)
    : QWidget(parent), device_(device.id()), settings_(&settings), done_(std::move(done)) {
  setFixedWidth(pickerWidth);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(Zor::Spacing::l, Zor::Spacing::l, Zor::Spacing::l, Zor::Spacing::l);
  stack->setSpacing(Zor::Spacing::m);
  stack->addWidget(new ZorLabel(translated(QT_TRANSLATE_NOOP("Zorvane", "Device picture")),
                                Zor::font(Zor::TextStyle::headline), Zor::primary));

  auto* list = new QWidget;
  auto* sectionsLayout = new QVBoxLayout(list);
  sectionsLayout->setContentsMargins(0, 0, 0, 0);
  sectionsLayout->setSpacing(Zor::Spacing::m);
  for (const Section& section : sections()) {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(new ZorLabel(section.title, Zor::eyebrow(), Zor::secondary));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (std::size_t i = 0; i < section.entries.size(); ++i) {
      const DeviceArtCatalog::Entry& entry = *section.entries[i];
      auto* tile = new ArtTile(entry, store.bundled(entry.id), list);
      const QString id = entry.id;
      connect(tile, &QAbstractButton::clicked, this, [this, id] {
        // The choice is stored before done_ runs, since done_ may close the panel that holds this
        // picker.
        if (settings_) choose(*settings_, device_, id);
        if (done_) done_();
      });
      tiles_.emplace_back(id, tile);
      // Six tiles to a row: index 7 lands in row 1, column 1. Six widths of 68 and five gaps of 8
      // take 448 of the picker's 500 pixels.
      grid->addWidget(tile, int(i / 6), int(i % 6));
    }
    column->addLayout(grid);
    sectionsLayout->addLayout(column);
  }

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setWidgetResizable(true);
  scroll->setWidget(list);
  useZorScrollBars(scroll);
  // QScrollArea::setWidget switches the widget's background filling on, so this has to come after
  // it.
  list->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  // Measured once the tiles are in the layout: a list 300 high gets exactly 300, one of 900 gets
  // 420 and scrolls.
  scroll->setFixedHeight(std::min(list->sizeHint().height(), maxScrollHeight));
  stack->addWidget(scroll);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  automatic_ = new ZorButton(translated(QT_TRANSLATE_NOOP("Zorvane", "Automatic")));
  connect(automatic_, &QAbstractButton::clicked, this, [this] {
    if (settings_) chooseAutomatic(*settings_, device_);
    if (done_) done_();
  });
  row->addWidget(automatic_);
  stack->addLayout(row);

  connect(&settings, &ZorSettings::changed, this, &DeviceArtPicker::refresh);
  // Needs tiles_ and automatic_ to be set, hence last.
  refresh();
}

void DeviceArtPicker::refresh() {
  if (!settings_) return;
  const std::optional<QString> chosen = current(*settings_, device_);
  for (const auto& [id, tile] : tiles_) tile->setChecked(isSelected(chosen, id));
  automatic_->setEnabled(chosen.has_value());
}

QList<QAbstractButton*> DeviceArtPicker::tiles() const {
  QList<QAbstractButton*> result;
  for (const auto& [id, tile] : tiles_) result << tile;
  return result;
}

QAbstractButton* DeviceArtPicker::automaticButton() const {
  return automatic_;
}

}  // namespace zor
