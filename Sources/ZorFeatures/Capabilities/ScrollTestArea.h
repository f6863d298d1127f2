#pragma once

// "Try it here": a box of 80 numbered lines to try the mouse wheel on, 150 points high, on
// Zor::surface with a Zor::hairline border. Every tenth line is in the primary colour, the others
// secondary; even lines are striped with Zor::raised. The lines are painted as they come into view.
//
//   column->addWidget(new ScrollTestArea);

#include <QWidget>

class QScrollArea;

namespace zor {

class ScrollTestArea final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int lineCount = 80;
  static constexpr int rowHeight = 24;
  static constexpr int boxHeight = 150;
  static constexpr int padding = 12;

  explicit ScrollTestArea(QWidget* parent = nullptr);

  // "Line %1" for the current locale.
  static QString lineText(int line);
  static bool isPrimary(int line) { return line % 10 == 0; }
  static bool isStriped(int line) { return line % 2 == 0; }

  QScrollArea* scrollArea() const { return scroll_; }
  // The line (1-based) at the top edge of the visible box.
  int firstVisibleLine() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QScrollArea* scroll_;
  QWidget* border_ = nullptr;
};

}  // namespace zor
