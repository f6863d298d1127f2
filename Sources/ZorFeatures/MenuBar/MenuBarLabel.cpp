/*
 * Works out from the connected devices and the settings which battery the menu bar item shows,
 * whether it warns and what it speaks, and renders that as an image. present() turns plain inputs
 * into these answers, presentation() feeds it the model's current values, and currentImage() and
 * accessibleText() each ask for it anew. No result is stored here apart from the logo, so
 * changed() only tells listeners to ask again. squared() and tinted() rework a finished image.
 */
#include "ZorFeatures/MenuBar/MenuBarLabel.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ZorFeatures/Design/Symbols.h"
#include "ZorFeatures/Design/Zor.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

using namespace zor::literals;

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

QFont textFont() {
  QFont font = Zor::number(12, QFont::Medium);
  return font;
}

QString percentText(int percent, bool approximate) {
  return (approximate ? QStringLiteral("≈") : QString()) + QString::number(percent) + QStringLiteral("%");
}

}  // namespace

MenuBarLabel::MenuBarLabel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
  connect(&model_, &AppModel::devicesChanged, this, &MenuBarLabel::changed);
  connect(&model_.settings(), &ZorSettings::changed, this, &MenuBarLabel::changed);
}

// Skips disconnected devices and those without a percentage. On a tie the earlier device stays:
// for 40, 25 and 25 the second is returned.
std::optional<MenuBarLabel::Lowest> MenuBarLabel::lowestBattery(const Devices& devices) {
  std::optional<Lowest> lowest;
  for (const auto& device : devices) {
    if (!device->isConnected() || !device->battery() || !device->battery()->percent) continue;
    const int percent = int(*device->battery()->percent);
    if (lowest && lowest->percent <= percent) continue;
    lowest = Lowest{device, percent, device->battery()->precision == BatteryReading::Precision::coarseLevel};
  }
  return lowest;
}

// Returns the first low device in list order, which need not be the lowest, and does not ask for a
// percentage.
std::shared_ptr<ManagedDevice> MenuBarLabel::lowDevice(const Devices& devices, int threshold) {
  for (const auto& device : devices) {
    if (device->isConnected() && device->battery() && device->battery()->isLow(threshold)) return device;
  }
  return nullptr;
}

// Loaded at the first call and kept for the life of the program; a failed load is kept too, and
// image() then leaves the logo's square empty.
const std::optional<QImage>& MenuBarLabel::logo() {
  static const std::optional<QImage> image = []() -> std::optional<QImage> {
    QImage source(QStringLiteral(":/MenuBarIcon.png"));
    if (source.isNull()) return std::nullopt;
    // Drawn larger than it is shown, for sharp pixels at every scale: 18 points wide.
    source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    source.setDevicePixelRatio(qreal(source.width()) / MenuBarLabel::height);
    return source;
  }();
  return image;
}

// Must measure the same font and text that image() draws. Rounding up leaves the text its full
// advance.
qreal MenuBarLabel::imageWidth(std::optional<int> percent, bool approximate) {
  if (!percent) return height;
  return height + gap +
         std::ceil(QFontMetricsF(textFont()).horizontalAdvance(percentText(*percent, approximate)));
}

QImage MenuBarLabel::image(std::optional<int> percent, bool approximate, bool warning, qreal scale) {
  const qreal width = imageWidth(percent, approximate);
  QImage image(QSize(qRound(width * scale), qRound(height * scale)), QImage::Format_ARGB32_Premultiplied);
  // With the ratio set, painting below is in points: a width of 50 at scale 2 fills 100 pixels.
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF square(0, 0, height, height);
  if (warning) {
    // The triangle at 14 points, centred in the square.
    const qreal side = Symbols::boxFor(14);
    Symbols::paint(p, QRectF(square.center() - QPointF(side, side) / 2, QSizeF(side, side)),
                   u"exclamationmark.triangle", Qt::black);
  } else if (const auto& icon = logo()) {
    // Fitted to the square, keeping its proportions, never enlarged beyond its own size.
    const QSizeF own = QSizeF(icon->size()) / icon->devicePixelRatio();
    // With height 18, a logo of 18 by 24 points gets fit 0.75 and is drawn 13.5 by 18.
    const qreal fit = own.width() > 0 ? std::min({1.0, height / own.width(), height / own.height()}) : 1.0;
    const QSizeF size = own * fit;
    p.drawImage(QRectF(square.center() - QPointF(size.width(), size.height()) / 2, size), *icon);
  }
  if (percent) {
    p.setFont(textFont());
    p.setPen(Qt::black);
    p.drawText(QRectF(height + gap, 0, width - height - gap, height), Qt::AlignLeft | Qt::AlignVCenter,
               percentText(*percent, approximate));
  }
  return image;
}

// A low battery takes precedence over the lowest one. Without lowest, as present() passes it when
// percentages are turned off, the low battery is announced without naming a device.
QString MenuBarLabel::accessibility(const std::optional<Lowest>& lowest, const Devices& devices,
                                    int threshold) {
  const auto low = lowDevice(devices, threshold);
  if (low) {
    // Name a device that is low: the lowest when it is, else the first low one with a percentage.
    std::optional<Lowest> named;
    if (lowest && lowest->device->battery() && lowest->device->battery()->isLow(threshold)) named = lowest;
    for (const auto& device : devices) {
      if (named) break;
      if (device->isConnected() && device->battery() && device->battery()->percent &&
          device->battery()->isLow(threshold)) {
        // Only the name and percentage are used below, so the approximate flag does not matter
        // here.
        named = Lowest{device, int(*device->battery()->percent), false};
      }
    }
    if (lowest && named) {
      return translated("Zorvane: low battery, %1 at %2%")
          .arg(named->device->displayName())
          .arg(named->percent);
    }
    return translated("Zorvane: low battery");
  }
  if (lowest) {
    return translated("Zorvane: lowest battery %1 at %2%")
        .arg(lowest->device->displayName())
        .arg(lowest->percent);
  }
  return QStringLiteral("Zorvane");
}

QImage MenuBarLabel::squared(const QImage& image) {
  const QSize size = image.size();
  const int side = std::max(size.width(), size.height());
  QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
  square.setDevicePixelRatio(image.devicePixelRatio());
  square.fill(Qt::transparent);
  QPainter p(&square);
  // The offset is worked out in pixels and divided into points for the painter: an image of 100 by
  // 36 pixels at ratio 2 moves down 32 pixels, or 16 points.
  p.drawImage(QPointF((side - size.width()) / 2.0, (side - size.height()) / 2.0) / image.devicePixelRatio(),
              image);
  return square;
}

QImage MenuBarLabel::tinted(const QImage& image, const QColor& color) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&result);
  // SourceIn keeps the image's alpha and replaces its colours, so only the shape survives.
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(QRectF(QPointF(0, 0), QSizeF(result.size()) / result.devicePixelRatio()), color);
  return result;
}

// The warning does not depend on showsBattery. The lowest battery has to be settled before the
// spoken text, which is built from it.
MenuBarLabel::Presentation MenuBarLabel::present(const Devices& devices, int threshold, bool showsBattery) {
  Presentation presentation;
  presentation.warning = lowDevice(devices, threshold) != nullptr;
  if (showsBattery) presentation.lowest = lowestBattery(devices);
  presentation.spoken = accessibility(presentation.lowest, devices, threshold);
  return presentation;
}

MenuBarLabel::Presentation MenuBarLabel::presentation() const {
  return present(model_.manager().devices(), int(model_.settings().lowBatteryThreshold()),
                 model_.settings().menuBarShowsBattery());
}

QImage MenuBarLabel::currentImage(qreal scale) const {
  const Presentation now = presentation();
  return image(now.lowest ? std::optional(now.lowest->percent) : std::nullopt,
               now.lowest && now.lowest->approximate, now.warning, scale);
}

QString MenuBarLabel::accessibleText() const {
  return presentation().spoken;
}

}  // namespace zor
