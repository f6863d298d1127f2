#pragma once

// A label whose text rolls to a new one like a counter: the characters that change slide up and
// fade out while their successors rise into place from below; the characters that stay, stay. A
// text of another length rolls as a whole.
//
//   auto* value = new RollingText({}, Zor::number(40, QFont::DemiBold));
//   value->roll(u"81%"_s);     // rolls from the text shown
//   value->setText(u"80%"_s);  // jumps, as any label does
//
// text() is the new text from the first frame on (layout, accessibility tools and tests read it);
// only the painting moves. Nothing rolls without motion (Motion::instant), from an empty text or
// while the label is not on screen; with reduce motion the characters only cross-fade in place.

#include <vector>

class QPainter;

#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {

class RollingText : public ZorLabel {
  Q_OBJECT

 public:
  // The timing of a roll (and of the changes that go with it).
  static constexpr Motion::Curve motion = Motion::Curve::spring(0.5, 1);

  // A run of characters drawn in one frame of a roll.
  struct Piece {
    bool fromOld = false;  // of the text rolled away from; else of the new one
    int start = 0;         // first character in that text
    int length = 0;
    double rise = 0;  // upwards, in travels (the old text leaves at 0 → 1, the new arrives at -1 → 0)
    double opacity = 1;
    bool operator==(const Piece&) const = default;
  };

  // What is drawn `progress` (0 → 1) into a roll from `from` to `to`.
  static std::vector<Piece> frame(const QString& from, const QString& to, double progress, bool reduceMotion);
  // Draws that frame in `area` with the painter's font and pen, `align` being a visual alignment; for
  // views that draw their numbers themselves.
  static void paintFrame(QPainter& p, const QRectF& area, Qt::Alignment align, const QString& from,
                         const QString& to, double progress);

  explicit RollingText(const QString& text = {}, const QFont& font = Zor::font(Zor::TextStyle::body),
                       DynamicColor color = Zor::primary, QWidget* parent = nullptr);

  // Shows `text`, rolling to it from the text shown now.
  void roll(const QString& text);
  bool isRolling() const;
  // The text rolled away from (while rolling).
  const QString& rolledFrom() const { return from_; }
  double progress() const { return progress_.value(); }

  // While rolling, room for the wider of the two texts.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString from_;
  QString to_;
  Motion::Value progress_{this, 1};
};

}  // namespace zor
