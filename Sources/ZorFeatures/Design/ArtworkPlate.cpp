/*
 * Paints a rounded plate with a photo or, when there is none, a symbol. The setters store their
 * value and ask for a repaint, and paintEvent works out the geometry anew from the size and the
 * widget's current extent. The colourless copy of the photo is made during painting, the first
 * time a disconnected plate needs it, and is kept until another photo is set.
 */
#include "ZorFeatures/Design/ArtworkPlate.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Symbols.h"

namespace zor {
namespace {

constexpr Motion::Curve zoomMotion = Motion::Curve::spring(0.3, 0.85);

// Converting first gives 32-bit pixels whatever the source's format, so a scan line can be read as
// QRgb. Alpha is carried over, so transparent parts of the picture stay transparent.
QImage desaturated(const QImage& source) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int g = qGray(line[x]);
      line[x] = qRgba(g, g, g, qAlpha(line[x]));
    }
  }
  return image;
}

}  // namespace

QString deviceClassSymbol(DeviceClass deviceClass) {
  return symbolName(deviceClass);
}

qreal ArtworkPlate::cornerRadius(qreal size) {
  // Grows with the plate up to a size of about 67: 50 gives 12, while 100 would give 24 and is
  // held at 16.
  return std::min(0.24 * size, 16.0);
}

qreal ArtworkPlate::photoInset(qreal size, bool fillsWidth) {
  return (fillsWidth ? 0.10 : 0.08) * size;
}

QColor ArtworkPlate::symbolInk() {
  return QColor::fromRgbF(0.086f, 0.086f, 0.11f, 0.78f);
}

ArtworkPlate::ArtworkPlate(qreal size, bool fillsWidth, QWidget* parent)
    : QWidget(parent), size_(size), fillsWidth_(fillsWidth), zoom_(this, 1) {
  setSizePolicy(fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Clicks and hovering go to the widget beneath, so a card or button holding the plate reacts
  // over its whole area.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ArtworkPlate::setPhoto(QImage photo) {
  // Equal cache keys mean the same image data, so the grey copy is still good. For another photo
  // it must be dropped, or a disconnected plate would go on showing the old picture.
  if (photo.cacheKey() == photo_.cacheKey()) return;
  photo_ = std::move(photo);
  grey_ = QImage();
  update();
}

void ArtworkPlate::setSymbol(const QString& symbol) {
  symbol_ = symbol;
  update();
}

void ArtworkPlate::setConnected(bool connected) {
  connected_ = connected;
  update();
}

void ArtworkPlate::setZoom(qreal zoom) {
  zoom_.animateTo(zoom, zoomMotion);
}

QSize ArtworkPlate::sizeHint() const {
  const int side = int(std::ceil(size_));
  return {side, side};
}

QSize ArtworkPlate::minimumSizeHint() const {
  // A plate that fills the width may shrink to nothing sideways but keeps its height.
  return fillsWidth_ ? QSize(0, int(std::ceil(size_))) : sizeHint();
}

void ArtworkPlate::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setOpacity(connected_ ? 1 : disconnectedOpacity);
  const QRectF plate(0, (height() - size_) / 2, fillsWidth_ ? width() : size_, size_);
  const qreal radius = cornerRadius(size_);
  Paint::fillRounded(p, plate, radius, Zor::plate.resolve(this));

  if (!photo_.isNull()) {
    if (!connected_ && grey_.isNull()) grey_ = desaturated(photo_);
    const QImage& shown = connected_ ? photo_ : grey_;
    const qreal inset = photoInset(size_, fillsWidth_);
    const QRectF area = plate.adjusted(inset, inset, -inset, -inset);
    QSizeF fitted = QSizeF(shown.size()) / shown.devicePixelRatio();
    // Fits the whole picture without distortion: a 200 by 100 photo on a plate of 100 by 100 has
    // an area of 84 by 84 and becomes 84 by 42. The zoom is applied afterwards, about the same
    // centre.
    fitted.scale(area.size(), Qt::KeepAspectRatio);
    const qreal zoom = zoom_.value();
    fitted *= zoom;
    const QRectF target(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    p.save();
    // A zoomed photo can grow past the inset and the plate, so it is cut to the rounded shape.
    p.setClipPath(Paint::roundedRect(plate, radius));
    p.drawImage(target, shown);
    p.restore();
  } else if (!symbol_.isEmpty()) {
    const qreal box = Symbols::boxFor(0.4 * size_);
    Symbols::paint(p, QRectF(plate.center() - QPointF(box / 2, box / 2), QSizeF(box, box)), symbol_,
                   symbolInk());
  }
  // Drawn last, so the border also lies over a zoomed photo.
  Paint::strokeRoundedInside(p, plate, radius, QColor::fromRgbF(0, 0, 0, 0.06f));
}

DeviceGlyph::DeviceGlyph(DeviceClass deviceClass, qreal size, bool isConnected, QWidget* parent)
    : ArtworkPlate(size, false, parent) {
  setSymbol(deviceClassSymbol(deviceClass));
  setConnected(isConnected);
}

}  // namespace zor
