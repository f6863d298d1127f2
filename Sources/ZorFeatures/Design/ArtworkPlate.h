#pragma once

// The light plate device pictures sit on, and the device glyph (the plate with the device-class
// symbol). Pages use DeviceGlyph, or DeviceArtwork (DeviceArtwork.h) for a managed device; the plate
// itself is the design system's own building block.

#include <QImage>
#include <QWidget>

#include "ZorCore/Model/DeviceClass.h"
#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

// The symbol shown for a device without a picture: "computermouse", "keyboard", "headphones"
// (headphones and headsets), "hifispeaker", "antenna.radiowaves.left.and.right", "gamecontroller",
// "pencil.and.scribble", "iphone", and "cpu" for other devices.
QString deviceClassSymbol(DeviceClass deviceClass);

// A Zor::plate rounded rectangle (radius min(0.24 × size, 16)) with, centred on it, a photo (fitted,
// inset 8 % of size, 10 % when it fills the width, zoomed about its centre, grey while disconnected)
// or a symbol (0.4 × size, a fixed dark ink at 78 %, as the plate stays light in every theme), a
// black 6 % border inside, and the whole at 55 % opacity while disconnected. `size` points high;
// `size` wide, or as wide as its container when it fills the width. Hidden from accessibility.
class ArtworkPlate : public QWidget {
  Q_OBJECT

 public:
  static qreal cornerRadius(qreal size);
  static qreal photoInset(qreal size, bool fillsWidth);
  static constexpr qreal disconnectedOpacity = 0.55;
  // The symbol's colour, whatever the theme or appearance.
  static QColor symbolInk();

  ArtworkPlate(qreal size, bool fillsWidth, QWidget* parent = nullptr);

  qreal plateSize() const { return size_; }
  bool fillsWidth() const { return fillsWidth_; }
  void setPhoto(QImage photo);
  const QImage& photo() const { return photo_; }
  void setSymbol(const QString& symbol);
  const QString& symbol() const { return symbol_; }
  void setConnected(bool connected);
  bool isConnected() const { return connected_; }
  // Zooms a photo to `zoom` with a spring (a symbol keeps its size).
  void setZoom(qreal zoom);
  qreal zoom() const { return zoom_.target(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  qreal size_;
  bool fillsWidth_;
  QImage photo_;
  QImage grey_;  // the photo without colour, made when first needed
  QString symbol_;
  bool connected_ = true;
  Motion::Value zoom_;
};

// The plate with the class symbol and no photo.
class DeviceGlyph : public ArtworkPlate {
  Q_OBJECT

 public:
  DeviceGlyph(DeviceClass deviceClass, qreal size, bool isConnected, QWidget* parent = nullptr);
};

}  // namespace zor
