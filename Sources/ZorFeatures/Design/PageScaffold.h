#pragma once

// The frame of a top-level page: a vertical scroll area on Zor::canvas holding a centred column at
// most 1120 points wide, padded 32, with a header (a 30-point semibold title, an optional secondary
// subtitle, an optional accessory at the trailing end) and the page content 28 points below.
//
//   auto* content = new QWidget;
//   auto* column = new QVBoxLayout(content);
//   column->setContentsMargins(0, 0, 0, 0);
//   column->setSpacing(Zor::Spacing::l);
//   column->addWidget(devicesCard);
//   auto* page = new PageScaffold(tr("Devices"), tr("Everything macOS reports"), rescanButton, content);

#include <QScrollArea>
#include <optional>

#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {

// Makes `area` a page: no frame, vertical scrolling only, the house scroll bars, and `column` centred
// on the canvas at most `maxColumnWidth` wide (the canvas shows beside and below it). Takes ownership
// of `column`.
void setUpCanvasPage(QScrollArea& area, QWidget* column, int maxColumnWidth);

class PageScaffold : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int maxColumnWidth = 1120;

  // Takes ownership of `accessory` (may be null) and `content`.
  PageScaffold(const QString& title, std::optional<QString> subtitle, QWidget* accessory, QWidget* content,
               QWidget* parent = nullptr);

  ZorLabel* titleView() const { return title_; }
  ZorLabel* subtitleView() const { return subtitle_; }
  QWidget* accessory() const { return accessory_; }
  QWidget* content() const { return content_; }
  // The centred column (header and content).
  QWidget* column() const { return column_; }

 private:
  ZorLabel* title_;
  ZorLabel* subtitle_ = nullptr;
  QWidget* accessory_;
  QWidget* content_;
  QWidget* column_;
};

}  // namespace zor
