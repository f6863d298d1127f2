/*
 * Measures and places items through the same flow() call on the same size hints, so the height
 * promised for a width matches the rows that setGeometry() then makes. The layout owns its items
 * until takeAt() gives one away, and empty items, such as hidden widgets, take no space.
 */
#include "ZorFeatures/DeviceDetail/FlowLayout.h"

#include <QWidget>

#include "ZorFeatures/DeviceDetail/OverviewPresentation.h"

namespace zor {

FlowLayout::FlowLayout(int spacing, QWidget* parent) : QLayout(parent), spacing_(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
  items_.push_back(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[std::size_t(index)];
  items_.erase(items_.begin() + index);
  return item;
}

std::vector<QSize> FlowLayout::sizes() const {
  std::vector<QSize> result;
  for (QLayoutItem* item : items_) {
    if (!item->isEmpty()) result.push_back(item->sizeHint());
  }
  return result;
}

QSize FlowLayout::sizeHint() const {
  return flow(sizes(), std::nullopt, spacing_).size;
}

QSize FlowLayout::minimumSize() const {
  QSize widest(0, 0);
  for (const QSize& s : sizes()) widest = widest.expandedTo(s);
  return widest;
}

int FlowLayout::heightForWidth(int width) const {
  return flow(sizes(), width, spacing_).size.height();
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const Flow placed = flow(sizes(), rect.width(), spacing_);
  std::size_t i = 0;
  for (QLayoutItem* item : items_) {
    // sizes() leaves empty items out, so origins has no entry for them and i must not advance.
    // With A, a hidden B and C, C takes origins[1].
    if (item->isEmpty()) continue;
    item->setGeometry(QRect(rect.topLeft() + placed.origins[i], item->sizeHint()));
    ++i;
  }
}

}  // namespace zor
