#pragma once

// A small window beside a control that closes when the user clicks outside it: a Zor::surface
// rounded panel with a hairline border, holding one content widget.
//
//   auto* popover = new Popover(content, button);      // owned by the button's window
//   popover->showBeside(button, Popover::Edge::bottom);

#include <QWidget>

namespace zor {

class Popover final : public QWidget {
  Q_OBJECT

 public:
  // Where the popover opens, seen from its anchor.
  enum class Edge { bottom, trailing };

  // Takes `content`; `padding` around it.
  Popover(QWidget* content, QWidget* anchor, int padding = 0);

  QWidget* content() const { return content_; }
  void showBeside(QWidget* anchor, Edge edge);

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* content_;
};

}  // namespace zor
