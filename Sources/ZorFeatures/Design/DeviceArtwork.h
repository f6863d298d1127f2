#pragma once

// The picture of a device as every page shows it, and the panel in which the user picks it.
//
//   auto* art = new DeviceArtwork(device, settings, 96);          // inside a HoverCard it zooms
//   auto* hero = new DeviceArtwork(device, settings, 180, true);  // stretches across its container
//
//   auto* picker = new DeviceArtPicker(device, settings, [popover] { popover->close(); });
//
// Both redraw when the device or the settings change, so a new choice in the picker shows on every
// picture of that device at once.

#include <QAbstractButton>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorFeatures/Design/ArtworkPlate.h"
#include "ZorFeatures/Design/DeviceArtStore.h"

namespace zor {

class ZorButton;

// The artwork plate of a device: its picture (DeviceArtStore::image), else its class symbol; dimmed
// and grey while not connected, or as `isActive` says when given; a photo zooms to 106 % while the
// card around it is hovered (not under reduce motion).
class DeviceArtwork : public ArtworkPlate {
  Q_OBJECT

 public:
  static constexpr qreal hoverZoom = 1.06;
  static qreal zoomFor(bool cardHovered, bool reduceMotion);

  DeviceArtwork(const ManagedDevice& device, const ZorSettings& settings, qreal size, bool fillsWidth = false,
                std::optional<bool> isActive = std::nullopt, QWidget* parent = nullptr,
                DeviceArtStore& store = DeviceArtStore::shared());

  // In colour or dimmed as `isActive` says; std::nullopt follows the device's connection again.
  void setIsActive(std::optional<bool> isActive);

 protected:
  bool event(QEvent* event) override;

 private:
  void refresh();

  QPointer<const ManagedDevice> device_;
  QPointer<const ZorSettings> settings_;
  std::optional<bool> isActive_;
  DeviceArtStore& store_;
};

// The device-picture picker: "Device picture", the catalog's pictures in sections (headphones, mice,
// keyboards, other), and "Automatic". Choosing a tile stores "art:<id>" for the device; "Automatic"
// (enabled only while a choice is stored) removes it; both then call `done`.
class DeviceArtPicker : public QWidget {
  Q_OBJECT

 public:
  static constexpr int pickerWidth = 500;
  static constexpr int maxScrollHeight = 420;
  static constexpr QSize tileSize{68, 60};

  // The device's stored choice; none when automatic.
  static std::optional<QString> current(const ZorSettings& settings, const DeviceID& device);
  static void choose(ZorSettings& settings, const DeviceID& device, const QString& entryID);
  static void chooseAutomatic(ZorSettings& settings, const DeviceID& device);
  static bool isSelected(const std::optional<QString>& current, const QString& entryID);
  // The sections with entries, in order, each with its entries in table order.
  struct Section {
    DeviceArtCatalog::Category category;
    QString title;
    std::vector<const DeviceArtCatalog::Entry*> entries;
  };
  static std::vector<Section> sections();

  DeviceArtPicker(const ManagedDevice& device, ZorSettings& settings, std::function<void()> done,
                  QWidget* parent = nullptr, DeviceArtStore& store = DeviceArtStore::shared());

  // The tiles in picker order (for tests).
  QList<QAbstractButton*> tiles() const;
  QAbstractButton* automaticButton() const;

 private:
  void refresh();

  DeviceID device_;
  QPointer<ZorSettings> settings_;
  std::function<void()> done_;
  std::vector<std::pair<QString, QAbstractButton*>> tiles_;  // entry id, tile
  ZorButton* automatic_;
};

}  // namespace zor
