#pragma once

// Drawing helpers every design-system widget shares: rounded rectangles with continuous corners,
// borders drawn inside a shape's edge, capsules and soft shadows.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace zor::Paint {

// A rounded rectangle whose corners blend into the straight edges (no visible kink where the curve
// starts). A radius larger than half the shorter side gives a capsule.
QPainterPath roundedRect(const QRectF& rect, qreal radius);
// A capsule (radius = half the shorter side).
QPainterPath capsule(const QRectF& rect);

// Fills `rect` as a rounded rectangle.
void fillRounded(QPainter& p, const QRectF& rect, qreal radius, const QColor& color);
// Strokes the rounded rectangle `rect` with `width`, the whole line inside the shape's edge.
void strokeRoundedInside(QPainter& p, const QRectF& rect, qreal radius, const QColor& color, qreal width = 1);

// A blurred copy of `shape`, filled with `color` (its alpha included), moved by `offset`.
// `radius` is the blur radius: the shadow fades out over about that many points.
void shadow(QPainter& p, const QPainterPath& shape, const QColor& color, qreal radius, QPointF offset);

}  // namespace zor::Paint
