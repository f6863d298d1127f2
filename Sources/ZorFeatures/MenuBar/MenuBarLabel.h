#pragma once

// What the menu-bar item shows: the logo, or a warning triangle while a connected device's battery is
// low, followed (when the setting asks for it) by the lowest battery percentage among the connected
// devices; and the text read out for it. Rebuilt whenever the devices or the settings change.
//
//   MenuBarLabel label(model);
//   connect(&label, &MenuBarLabel::changed, this, [&] {
//     tray.setIcon(QIcon(QPixmap::fromImage(label.squareImage())));
//     tray.setToolTip(label.accessibleText());
//   });
//
// The image is a template: its shapes are black on transparent, and whoever shows it tints them
// (`tinted`). Main thread only.

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Manager/ManagedDevice.h"

namespace zor {

class AppModel;

class MenuBarLabel final : public QObject {
  Q_OBJECT

 public:
  using Devices = std::vector<std::shared_ptr<ManagedDevice>>;

  struct Lowest {
    std::shared_ptr<ManagedDevice> device;
    int percent = 0;
    bool approximate = false;  // from a coarse level
  };

  // The label for a list of devices in the manager's order.
  struct Presentation {
    bool warning = false;          // a connected device's battery is low
    std::optional<Lowest> lowest;  // none while the battery display is off
    QString spoken;
  };

  // The image's height and the logo's square, in points; the gap before the text.
  static constexpr qreal height = 18;
  static constexpr qreal gap = 3;

  explicit MenuBarLabel(AppModel& model, QObject* parent = nullptr);

  // The connected device with a percentage whose percentage is smallest (the earliest of equals);
  // coarse readings without a percentage do not count.
  static std::optional<Lowest> lowestBattery(const Devices& devices);
  // The first connected device whose reading is low for `threshold`, or none.
  static std::shared_ptr<ManagedDevice> lowDevice(const Devices& devices, int threshold);
  // The logo from the resources, 18 × 18 points; none when it cannot be loaded.
  static const std::optional<QImage>& logo();
  // The label's image at `scale` device pixels per point: 18 points high, 18 wide without text, else
  // 18 + 3 + the text's width rounded up. Black shapes on transparent.
  static QImage image(std::optional<int> percent, bool approximate, bool warning, qreal scale = 2);
  // The image's width in points.
  static qreal imageWidth(std::optional<int> percent, bool approximate);
  // What is read out. In the low-battery form it names a device that is low: the lowest when it is
  // low itself, else the first low device with a percentage; without one it names none.
  static QString accessibility(const std::optional<Lowest>& lowest, const Devices& devices, int threshold);
  static Presentation present(const Devices& devices, int threshold, bool showsBattery);
  // `image` fitted, centred, into a square (a tray icon is square), then tinted with `color`.
  static QImage squared(const QImage& image);
  static QImage tinted(const QImage& image, const QColor& color);

  // --- the label for the model's current state ---
  Presentation presentation() const;
  QImage currentImage(qreal scale = 2) const;
  QString accessibleText() const;

 signals:
  // The devices or the settings changed: read the label again.
  void changed();

 private:
  AppModel& model_;
};

}  // namespace zor
