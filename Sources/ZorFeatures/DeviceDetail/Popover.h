#pragma once

// A small window beside a control that closes when the user clicks outside it: a Zor::surface
// rounded panel with a hairline border and an arrow pointing at the control, holding one content
// widget.
//
//   auto* popover = new Popover(content, button);      // owned by the button's window
//   popover->showBeside(button, Popover::Edge::bottom);

#include <QWidget>

namespace zor {

class Popover final : public QWidget {
  Q_OBJECT

 public:
  // Where the popover opens, seen from its anchor: the arrow sits on that edge of the anchor.
  enum class Edge { bottom, trailing };
  static constexpr int arrowDepth = 8;
  static constexpr int arrowWidth = 18;

  // Takes `content`; `padding` around it.
  Popover(QWidget* content, QWidget* anchor, int padding = 0);

  QWidget* content() const { return content_; }
  void showBeside(QWidget* anchor, Edge edge);
  // The arrow's tip, in the popover's coordinates: at the anchor's middle, also when the popover
  // had to move to stay on the screen.
  QPointF arrowTip() const;

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* content_;
  int padding_;
  Edge edge_ = Edge::bottom;
  // Where the tip sits along the edge that faces the anchor.
  qreal arrowAt_ = 0;
};

}  // namespace zor
