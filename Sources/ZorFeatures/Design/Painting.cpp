/*
 * Builds rounded outlines and draws them as fills, inner borders and soft shadows. roundedRect
 * works out the corner curves; fillRounded and strokeRoundedInside paint its path between save and
 * restore, so the caller's painter comes back unchanged. shadow draws a path into an alpha mask in
 * device pixels, blurs it through blurAlpha and blurLine, and tints it before drawing.
 */
#include "ZorFeatures/Design/Painting.h"

#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zor::Paint {
namespace {

// One corner's curve runs this many radii along each edge; it starts with a low curvature, so the
// edge flows into the corner.
constexpr qreal cornerExtent = 1.28;

// Keeps a running sum over 2 * radius + 1 samples. Samples beyond the ends count as 0 but the
// divisor stays, which fades the ends: 0, 90, 0 with radius 1 becomes 30, 30, 30. The values are
// read from scratch because data is overwritten while old samples must still leave the sum.
void blurLine(uchar* data, int count, int stride, int radius, std::vector<int>& scratch) {
  scratch.assign(std::size_t(count), 0);
  for (int i = 0; i < count; ++i) scratch[std::size_t(i)] = data[i * stride];
  const int window = 2 * radius + 1;
  int sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? scratch[std::size_t(i)] : 0;
  for (int i = 0; i < count; ++i) {
    data[i * stride] = uchar(sum / window);
    const int out = i - radius;
    const int in = i + radius + 1;
    if (out >= 0) sum -= scratch[std::size_t(out)];
    if (in < count) sum += scratch[std::size_t(in)];
  }
}

// Three box blurs approximate a Gaussian of the given standard deviation.
void blurAlpha(QImage& mask, qreal sigma) {
  // Three boxes of radius r have a variance of r * r + r; this solves that for sigma squared and
  // rounds to the nearest integer: sigma 4 gives 3.53, so 4.
  const int radius = std::max(0, int(std::floor(std::sqrt(4 * sigma * sigma + 1) / 2)));
  if (radius == 0) return;
  std::vector<int> scratch;
  const int w = mask.width();
  const int h = mask.height();
  const int bpl = int(mask.bytesPerLine());
  uchar* bits = mask.bits();
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) blurLine(bits + y * bpl, w, 1, radius, scratch);
    for (int x = 0; x < w; ++x) blurLine(bits + x, h, bpl, radius, scratch);
  }
}

}  // namespace

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
  QPainterPath path;
  const qreal half = std::min(rect.width(), rect.height()) / 2;
  const qreal r = std::clamp(radius, qreal(0), half);
  if (r <= 0) {
    path.addRect(rect);
    return path;
  }
  // Along each edge the curve takes `a`; its handles sit `c` from the corner, chosen so that the
  // curve passes where a circular arc of radius r would at its middle.
  const qreal a = std::min(r * cornerExtent, half);
  // The curve's middle lies (a + 3c) / 8 from both edges, the arc's 0.2929 r. For r = 10 with room
  // to spare, a = 12.8 and c = 3.54.
  const qreal c = std::clamp((2.3431 * r - a) / 3, qreal(0), a);
  const qreal l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
  path.moveTo(l + a, t);
  path.lineTo(rt - a, t);
  path.cubicTo(rt - c, t, rt, t + c, rt, t + a);
  path.lineTo(rt, b - a);
  path.cubicTo(rt, b - c, rt - c, b, rt - a, b);
  path.lineTo(l + a, b);
  path.cubicTo(l + c, b, l, b - c, l, b - a);
  path.lineTo(l, t + a);
  path.cubicTo(l, t + c, l + c, t, l + a, t);
  path.closeSubpath();
  return path;
}

QPainterPath capsule(const QRectF& rect) {
  QPainterPath path;
  const qreal r = std::min(rect.width(), rect.height()) / 2;
  path.addRoundedRect(rect, r, r);
  return path;
}

void fillRounded(QPainter& p, const QRectF& rect, qreal radius, const QColor& color) {
  if (color.alpha() == 0) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(roundedRect(rect, radius));
  p.restore();
}

void strokeRoundedInside(QPainter& p, const QRectF& rect, qreal radius, const QColor& color, qreal width) {
  if (color.alpha() == 0 || width <= 0) return;
  // A pen covers half its width on either side of the path, so path and radius both shrink by that
  // half.
  const qreal inset = width / 2;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color, width));
  p.setBrush(Qt::NoBrush);
  p.drawPath(roundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max(qreal(0), radius - inset)));
  p.restore();
}

void shadow(QPainter& p, const QPainterPath& shape, const QColor& color, qreal radius, QPointF offset) {
  if (color.alpha() == 0) return;
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1;
  // The blur has a sigma of radius / 2 and three boxes reach about three sigma: radius 8 at ratio
  // 1 spreads 12 pixels, within a margin of 13.
  const qreal margin = std::ceil(radius * 1.5 + 1);
  const QRectF area = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
  const QSize pixels = (area.size() * dpr).toSize();
  if (pixels.isEmpty()) return;

  QImage mask(pixels, QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter mp(&mask);
    mp.setRenderHint(QPainter::Antialiasing);
    mp.scale(dpr, dpr);
    mp.translate(-area.topLeft());
    mp.setPen(Qt::NoPen);
    mp.setBrush(Qt::black);
    mp.drawPath(shape);
  }
  blurAlpha(mask, radius / 2 * dpr);

  QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
  tinted.fill(color);
  {
    QPainter tp(&tinted);
    // Multiplies the flat colour by the mask's alpha, so the colour's own alpha still counts.
    tp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    tp.drawImage(0, 0, mask);
  }
  tinted.setDevicePixelRatio(dpr);
  p.drawImage(area.topLeft() + offset, tinted);
}

}  // namespace zor::Paint
