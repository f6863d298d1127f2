/*
 * Builds a one-shot popover that lists the running applications, minus an excluded set, above a
 * row that opens the application chooser. The constructor fills listed_ and rows_ in step, and
 * rows_ ends with one extra entry for the chooser. Both ways of picking copy what they still need,
 * hide the popover and then hand the application to the callback. Hiding by any route ends in
 * hideEvent, which emits closed() and schedules deletion, so an instance cannot be shown again.
 */
#include "ZorFeatures/Capabilities/AppPicker.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Shell/AppServices.h"

namespace zor {

using namespace literals;

namespace {

using ArrowPopover::arrowHeight;

// A row of the picker: an icon (or symbol), one line of text, a raised background under the pointer.
class HoverRow final : public QAbstractButton {
 public:
  HoverRow(QIcon icon, QString symbol, const QString& text, QWidget* parent)
      : QAbstractButton(parent), icon_(std::move(icon)), symbol_(std::move(symbol)) {
    setText(text);
    setAccessibleName(text);
    setAttribute(Qt::WA_Hover);
    setFont(Zor::font(Zor::TextStyle::callout));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // The sum mirrors paintEvent: margin, icon, gap, text, margin. A text 100 wide in a font 16 high
  // gives 142 by 28, since the icon's 18 exceeds the font height.
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    return {8 + 18 + 8 + fm.horizontalAdvance(text()) + 8, std::max(18, fm.height()) + 10};
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    hovered_ = true;
    update();
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    hovered_ = false;
    update();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // isDown() also covers a press from the keyboard, when the pointer may be elsewhere.
    if (hovered_ || isDown()) Paint::fillRounded(p, rect(), 6, Zor::raised.resolve(this));
    const QRect box(8, (height() - 18) / 2, 18, 18);
    if (!icon_.isNull()) {
      icon_.paint(&p, box);
    } else {
      Symbols::paint(p, box, symbol_, Zor::secondary.resolve(this));
    }
    p.setPen(Zor::primary.resolve(this));
    p.setFont(font());
    const QRect textBox = rect().adjusted(8 + 18 + 8, 0, -8, 0);
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
  }

 private:
  QIcon icon_;
  QString symbol_;
  bool hovered_ = false;
};

class MenuSeparator final : public QWidget {
 public:
  MenuSeparator() { setFixedHeight(9); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The line sits at 4 of the fixed height of 9, leaving four pixels on either side.
    p.fillRect(QRectF(8, 4, width() - 16, 1), Zor::hairline.resolve(this));
  }
};

}  // namespace

AppPicker::AppPicker(const AppDirectory& directory, const AppServices& services, QSet<QString> exclude,
                     std::function<void(const AppInfo&)> onPick, QWidget* anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint),
      directory_(directory),
      onPick_(std::move(onPick)),
      anchor_(anchor) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* outer = new QVBoxLayout(this);
  // The extra arrowHeight at the top keeps the content clear of the arrow.
  outer->setContentsMargins(8, arrowHeight + 8, 8, 8);
  outer->setSpacing(2);

  auto* title = new ZorLabel(tr("Open apps"), Zor::eyebrow(), Zor::secondary);
  title->setContentsMargins(8, 4, 8, 2);
  outer->addWidget(title);

  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  for (const AppInfo& app : directory.running(services)) {
    if (exclude.contains(app.id)) continue;
    listed_.push_back(app);
    auto* row = new HoverRow(app.icon(), "app"_sym, app.name, list);
    // The slot holds its own copy of the application, so it depends neither on the loop's
    // temporary list nor on listed_.
    connect(row, &QAbstractButton::clicked, this, [this, app] { pick(app); });
    rows_.push_back(row);
    column->addWidget(row);
  }
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(list);
  // QScrollArea::setWidget turns the widget's background fill on, so this must come after it;
  // otherwise the list would cover the popover's surface.
  list->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  useZorScrollBars(scroll);
  // With rows 28 high and 2 apart, ten rows need 298 and fit; eleven need 326, so the area stops
  // at 300 and scrolls.
  scroll->setFixedHeight(std::min(list->sizeHint().height(), maxListHeight));
  outer->addWidget(scroll);

  outer->addWidget(new MenuSeparator);
  auto* another = new HoverRow(QIcon(), "folder"_sym, tr("Choose another app…"), this);
  connect(another, &QAbstractButton::clicked, this, [this] {
    // The chooser is modal; the popover goes first so it does not sit above the dialog, and may be
    // deleted while the dialog runs: nothing of it is used afterwards.
    const AppDirectory& directory = directory_;
    // Copied while the popover still exists. The dialog's parent is the anchor's window, not the
    // popover being hidden; if the anchor is gone, the dialog has no parent.
    const auto onPick = onPick_;
    QWidget* parent = anchor_ ? anchor_->window() : nullptr;
    hide();
    const std::optional<AppInfo> chosen = directory.choose(parent);
    if (chosen && onPick) onPick(*chosen);
  });
  // This entry has no counterpart in listed_: three applications give four rows.
  rows_.push_back(another);
  outer->addWidget(another);
  setFixedWidth(pickerWidth);
  adjustSize();
}

// hide() runs hideEvent at once, so closed() is emitted before onPick receives the application.
void AppPicker::pick(const AppInfo& app) {
  auto onPick = onPick_;
  hide();
  if (onPick) onPick(app);
}

void AppPicker::popUp() {
  if (!anchor_) return;
  ArrowPopover::placeBelow(*this, *anchor_);
  show();
}

void AppPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Drawn while hidden (a picture of it), it has no place under the anchor to point from.
  ArrowPopover::paintSurface(p, *this, isVisible() ? anchor_.data() : nullptr);
}

// deleteLater rather than delete, because the code that called hide(), such as pick(), is still
// running in this object.
void AppPicker::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  emit closed();
  deleteLater();
}

}  // namespace zor
