#pragma once

// A layout that places its widgets left to right at their ideal sizes and wraps to a new row when
// the next one would pass the right edge; rows are top- and leading-aligned. The arithmetic is
// flow() (OverviewPresentation.h).
//
//   auto* pills = new FlowLayout(6);
//   for (const auto& c : capabilities) pills->addWidget(new StatusPill(...));

#include <QLayout>
#include <vector>

namespace zor {

class FlowLayout final : public QLayout {
 public:
  explicit FlowLayout(int spacing, QWidget* parent = nullptr);
  ~FlowLayout() override;

  int flowSpacing() const { return spacing_; }

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  // All on one row.
  QSize sizeHint() const override;
  // The widest item.
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

 private:
  std::vector<QSize> sizes() const;

  int spacing_;
  std::vector<QLayoutItem*> items_;
};

}  // namespace zor
