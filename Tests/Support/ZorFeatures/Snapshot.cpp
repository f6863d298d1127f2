/*
 * Renders widgets off screen in each theme and appearance, and saves the results as PNG files for
 * viewing. forEveryLook() builds a fresh widget per look, passes it through snapshot() and
 * render(), runs the caller's check, and ends with a contact sheet of all the images. The colour
 * helpers at the end let checks compare pixels with expected colours.
 */
#include "Support/ZorFeatures/Snapshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <cstdlib>

namespace zor::test {

QColor Look::color(DynamicColor color) const {
  ThemeScope scope(theme);
  return color.resolve(appearance);
}

std::vector<Look> allLooks() {
  std::vector<Look> looks;
  for (ZorSettings::Theme theme : allCases<ZorSettings::Theme>()) {
    looks.push_back({theme, Appearance::light});
    looks.push_back({theme, Appearance::dark});
  }
  return looks;
}

QString lookName(const Look& look) {
  return rawValue(look.theme) + QLatin1StringView(look.appearance == Appearance::dark ? "-dark" : "-light");
}

QImage render(QWidget& widget, const Look& look, qreal scale) {
  ThemeScope theme(look.theme);
  Zor::setAppearance(&widget, look.appearance);
  if (!widget.isVisible()) {
    // Set before show(), so the widget is laid out as a visible one without a window appearing.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
  }
  // A size the test set itself is kept; only a widget never resized explicitly takes its preferred
  // size.
  if (!widget.testAttribute(Qt::WA_Resized)) widget.adjustSize();
  // Pending layout and style work has to finish before the size is read and the widget painted.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  // Wrapping text: the height the content needs at the width it got.
  if (widget.hasHeightForWidth() && widget.heightForWidth(widget.width()) > 0) {
    widget.resize(widget.width(), widget.heightForWidth(widget.width()));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // The image is sized in device pixels: a 100 by 50 widget at scale 2 gives 200 by 100. The ratio
  // set next lets painting go on in widget coordinates.
  QImage image((QSizeF(widget.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Zor::canvas.resolve(look.appearance));
  QPainter painter(&image);
  // DrawChildren without DrawWindowBackground leaves the canvas colour filled in above as the
  // backdrop.
  widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  painter.end();
  return image;
}

QImage snapshot(QWidget& widget, const QString& name, const Look& look, qreal scale) {
  QImage image = render(widget, look, scale);
  const QString path =
      QStringLiteral(ZOR_SNAPSHOT_DIR "/") + name + u'/' + lookName(look) + QStringLiteral(".png");
  QDir().mkpath(QFileInfo(path).absolutePath());
  image.save(path, "PNG");
  return image;
}

void forEveryLook(const QString& name, const std::function<std::unique_ptr<QWidget>()>& make,
                  const std::function<void(const Look&, QWidget&, const QImage&)>& check) {
  std::vector<QImage> images;
  for (const Look& look : allLooks()) {
    SCOPED_TRACE(lookName(look).toStdString());
    std::unique_ptr<QWidget> widget = make();
    // Saved before the check runs, so the picture is there to look at even when the check fails.
    images.push_back(snapshot(*widget, name, look));
    if (check) check(look, *widget, images.back());
  }
  // The contact sheet, at the scale of the images.
  const qreal dpr = images.front().devicePixelRatio();
  QSize cell;
  for (const QImage& image : images) cell = cell.expandedTo(image.size());
  const int gap = int(8 * dpr);
  const int label = int(16 * dpr);
  // Two columns by five rows. allLooks() puts light before dark for each theme, so index 3 lands
  // in column 1, row 1: the second theme, dark.
  QImage sheet(2 * cell.width() + 3 * gap, 5 * (cell.height() + label + gap) + gap,
               QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(128, 128, 128));
  QPainter p(&sheet);
  QFont font = p.font();
  font.setPixelSize(int(11 * dpr));
  p.setFont(font);
  const std::vector<Look> looks = allLooks();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int column = int(i % 2);
    const int row = int(i / 2);
    const QPoint at(gap + column * (cell.width() + gap), gap + row * (cell.height() + label + gap));
    p.setPen(Qt::white);
    p.drawText(QRect(at, QSize(cell.width(), label)), Qt::AlignLeft | Qt::AlignVCenter, lookName(looks[i]));
    QImage image = images[i];
    // The sheet is laid out in device pixels, so the ratio is dropped to draw the image at its
    // full pixel size.
    image.setDevicePixelRatio(1);
    p.drawImage(at + QPoint(0, label), image);
  }
  p.end();
  sheet.save(QStringLiteral(ZOR_SNAPSHOT_DIR "/") + name + QStringLiteral("/all.png"), "PNG");
}

QColor pixel(const QImage& image, QPointF point) {
  const qreal dpr = image.devicePixelRatio();
  // The point is in widget coordinates: (10, 5) at ratio 2 reads pixel (20, 10). Outside the image
  // the result is an invalid colour.
  const QPoint p((point * dpr).toPoint());
  if (!image.rect().contains(p)) return {};
  return image.pixelColor(p);
}

bool near(const QColor& a, const QColor& b, int tolerance) {
  const QColor x = a.toRgb(), y = b.toRgb();
  return std::abs(x.red() - y.red()) <= tolerance && std::abs(x.green() - y.green()) <= tolerance &&
         std::abs(x.blue() - y.blue()) <= tolerance && std::abs(x.alpha() - y.alpha()) <= tolerance;
}

// Blends by the top colour's alpha and returns an opaque result, treating the background as
// opaque. White at alpha 0.5 over black gives 0.5 in each channel.
QColor over(const QColor& color, const QColor& background) {
  const qreal a = color.alphaF();
  const auto mix = [a](qreal top, qreal bottom) { return top * a + bottom * (1 - a); };
  return QColor::fromRgbF(float(mix(color.redF(), background.redF())),
                          float(mix(color.greenF(), background.greenF())),
                          float(mix(color.blueF(), background.blueF())), 1.0f);
}

}  // namespace zor::test
