/*
 * Builds a scrolling page whose column stays centred and limited in width on a painted canvas.
 * PageScaffold fills the column with a header and the content, then hands it to setUpCanvasPage,
 * which nests it as scroll area, Canvas, CentredColumn, column. The canvas fills the viewport,
 * while the layout narrows only the column inside it.
 */
#include "ZorFeatures/Design/PageScaffold.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/Design/ZorScrollBars.h"

namespace zor {
namespace {

// The scroll area's page: paints the canvas behind everything, also below short content.
class Canvas final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Zor::canvas.resolve(this));
  }
};

// Gives its one widget the full width up to a maximum, centred; beyond it the canvas shows.
class CentredColumn final : public QLayout {
 public:
  CentredColumn(QWidget* parent, int maxWidth) : QLayout(parent), maxWidth_(maxWidth) {
    setContentsMargins(0, 0, 0, 0);
  }
  ~CentredColumn() override { delete item_; }

  void addItem(QLayoutItem* item) override {
    // Holds one item, so a second replaces the first. Deleting the layout item leaves its widget
    // alive.
    delete item_;
    item_ = item;
  }
  int count() const override { return item_ ? 1 : 0; }
  QLayoutItem* itemAt(int index) const override { return index == 0 ? item_ : nullptr; }
  QLayoutItem* takeAt(int index) override {
    if (index != 0) return nullptr;
    QLayoutItem* item = item_;
    // The caller now owns the item; clearing the pointer keeps the destructor from deleting it a
    // second time.
    item_ = nullptr;
    return item;
  }
  QSize sizeHint() const override { return item_ ? item_->sizeHint() : QSize(); }
  QSize minimumSize() const override { return item_ ? item_->minimumSize() : QSize(); }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
  bool hasHeightForWidth() const override { return item_ && item_->hasHeightForWidth(); }
  int heightForWidth(int width) const override {
    // Wrapped text has to be measured at the width setGeometry will really give it. With a maximum
    // of 800 and 1000 available, the height is asked for 800; asking for 1000 could come out too
    // low and cut off the last lines.
    return item_ ? item_->heightForWidth(std::min(width, maxWidth_)) : -1;
  }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    if (!item_) return;
    // With the same numbers the item is 800 wide and starts 100 from the left edge.
    const int w = std::min(rect.width(), maxWidth_);
    item_->setGeometry(QRect(rect.x() + (rect.width() - w) / 2, rect.y(), w, rect.height()));
  }

 private:
  int maxWidth_;
  QLayoutItem* item_ = nullptr;
};

}  // namespace

void setUpCanvasPage(QScrollArea& area, QWidget* column, int maxColumnWidth) {
  area.setFrameShape(QFrame::NoFrame);
  area.setWidgetResizable(true);
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  useZorScrollBars(&area);

  auto* canvas = new Canvas;
  auto* centring = new CentredColumn(canvas, maxColumnWidth);
  centring->addWidget(column);
  area.setWidget(canvas);
  // Has to follow setWidget, which turns background filling on; Canvas paints the whole area
  // itself.
  canvas->setAutoFillBackground(false);
  area.viewport()->setAutoFillBackground(false);
}

// Accessory and content may be null and are then left out. Otherwise the layouts place them under
// the column, which makes the page their owner.
PageScaffold::PageScaffold(const QString& title, std::optional<QString> subtitle, QWidget* accessory,
                           QWidget* content, QWidget* parent)
    : QScrollArea(parent), accessory_(accessory), content_(content) {
  column_ = new QWidget;
  auto* stack = new QVBoxLayout(column_);
  stack->setContentsMargins(Zor::Spacing::page, Zor::Spacing::page, Zor::Spacing::page, Zor::Spacing::page);
  stack->setSpacing(Zor::Spacing::xl);

  auto* header = new QHBoxLayout;
  header->setSpacing(Zor::Spacing::m);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(Zor::Spacing::xs);
  title_ = new ZorLabel(title, Zor::system(30, QFont::DemiBold), Zor::primary);
  title_->setWordWrap(true);
  titles->addWidget(title_);
  if (subtitle) {
    subtitle_ = new ZorLabel(*subtitle, Zor::font(Zor::TextStyle::body), Zor::secondary);
    subtitle_->setWordWrap(true);
    titles->addWidget(subtitle_);
  }
  header->addLayout(titles, 1);
  if (accessory_) header->addWidget(accessory_, 0, Qt::AlignBottom);
  stack->addLayout(header);
  if (content_) stack->addWidget(content_);
  // Takes up the spare height, so short content stays at the top of a tall window.
  stack->addStretch(1);

  setUpCanvasPage(*this, column_, maxColumnWidth);
}

}  // namespace zor
