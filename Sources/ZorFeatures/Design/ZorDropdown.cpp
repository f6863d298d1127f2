/*
 * Builds and paints a trigger button and the popover it opens. Opening creates a fresh Popup,
 * which flattens the menu's sections into entries and makes one widget per entry inside a scroll
 * area; a clicked row closes the popover and then reports its section and row index. Every way of
 * closing ends in the Popup's hide event, which calls back into the menu, so popup_ is the single
 * record of whether the menu is open. Setters that change sections or width rebuild an open
 * popover in place. The placing and surface painting are free functions that work for any popover
 * and anchor.
 */
#include "ZorFeatures/Design/ZorDropdown.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Symbols.h"
#include "ZorFeatures/Design/ZorLabel.h"
#include "ZorFeatures/Design/ZorScrollBars.h"

namespace zor {

using namespace zor::literals;

namespace {

constexpr int triggerPadX = 10;
constexpr int triggerPadY = 6;
constexpr int triggerGap = 8;
// The symbol is centred in a frame of this width, so the label starts at the same x whatever size
// the symbol's box has.
constexpr int symbolFrame = 16;
constexpr int chevronGap = 6;
using ArrowPopover::arrowHeight;

// The trigger's accessible value is the label it shows.
class TriggerAccessible final : public QAccessibleWidget {
 public:
  explicit TriggerAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ButtonMenu) {}
  // The name falls back to the label when no accessible name was set, so a screen reader is never
  // given an empty name for a labelled trigger.
  QString text(QAccessible::Text t) const override {
    auto* menu = static_cast<DropdownMenu*>(widget());
    if (t == QAccessible::Value) return menu->label();
    if (t == QAccessible::Name) {
      const QString name = widget()->accessibleName();
      return name.isEmpty() ? menu->label() : name;
    }
    return QAccessibleWidget::text(t);
  }
};

// Qt calls this with the class names along an object's meta-object chain. ZorDropdown<T> has no
// Q_OBJECT of its own and so reports DropdownMenu's name, which makes this match it too. Returning
// null leaves the object to other factories.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("zor::DropdownMenu") && object && object->isWidgetType()) {
    return new TriggerAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

// One choice of the open menu.
class RowButton final : public QAbstractButton {
 public:
  RowButton(const DropdownMenu::Row& row, QWidget* parent) : QAbstractButton(parent), row_(row) {
    setText(row.title);
    setAccessibleName(row.title);
    setCheckable(true);
    setChecked(row.selected);
    setAttribute(Qt::WA_Hover);
    setFont(Zor::font(Zor::TextStyle::callout, row.selected ? QFont::DemiBold : QFont::Normal));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

  bool isHovering() const { return hovering_; }

  QSize sizeHint() const override {
    const QFontMetricsF fm(font());
    // From left to right: margin 8, symbol frame 18, gap 8, title, gap 8, checkmark 14, margin 8.
    // A title 100 wide gives 164. Symbol and checkmark space is counted even for rows that show
    // neither, so the numbers must stay in step with paintEvent.
    const int w = 8 + 18 + 8 + int(std::ceil(fm.horizontalAdvance(text()))) + 8 + 14 + 8;
    return {w, int(std::ceil(fm.height())) + 10};
  }

 protected:
  // The full rectangle reacts, including the empty space right of a short title.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void nextCheckState() override {}  // the checkmark follows the selection, not clicks
  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    hovering_ = true;
    update();
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    hovering_ = false;
    update();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Hovering inverts the row: ink becomes the background, and everything drawn on it switches to
    // onInk. The two must change together or the text would vanish into the fill.
    if (hovering_) Paint::fillRounded(p, rect(), 6, Zor::ink.resolve(this));
    const QColor ink = (hovering_ ? Zor::onInk : Zor::ink).resolve(this);
    const QRectF content = QRectF(rect()).adjusted(8, 5, -8, -5);
    qreal x = content.left();
    // The symbol's frame keeps every title aligned, also for items without a symbol.
    if (row_.symbol) {
      const QColor symbolColor = (hovering_ ? Zor::onInk : Zor::secondary).resolve(this);
      const qreal box = Symbols::boxFor(font().pixelSize());
      Symbols::paint(p, QRectF(x + (18 - box) / 2, content.center().y() - box / 2, box, box), *row_.symbol,
                     symbolColor);
    }
    x += 18 + 8;
    qreal right = content.right();
    if (row_.selected) {
      const qreal box = Symbols::boxFor(Zor::font(Zor::TextStyle::caption).pixelSize());
      Symbols::paint(p, QRectF(right - box, content.center().y() - box / 2, box, box), "checkmark"_sym, ink);
      // The title area ends before the checkmark, so a long title is elided instead of running
      // under it.
      right -= box + 8;
    }
    p.setPen(ink);
    p.setFont(font());
    const QRectF titleArea(x, content.top(), std::max(0.0, right - x), content.height());
    p.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, titleArea.width() + 0.5));
  }

 private:
  DropdownMenu::Row row_;
  bool hovering_ = false;
};

// A hairline divider with 4 points above and below.
class MenuSeparator final : public QWidget {
 public:
  MenuSeparator() { setFixedHeight(9); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRectF(0, 4, width(), 1), Zor::hairline.resolve(this));
  }
};

}  // namespace

// Centres on the anchor, then clamps to the screen. An anchor 200 wide at global x 100 has its
// middle at 200, so a popover 260 wide goes to x 70. The popover must already have its final
// width. The inner max keeps the upper bound from falling below the lower one, which std::clamp
// requires, when the popover is wider than the screen; it then starts at the left edge.
void ArrowPopover::placeBelow(QWidget& popover, const QWidget& anchor) {
  const QPoint below = anchor.mapToGlobal(QPoint(anchor.width() / 2, anchor.height()));
  QPoint at(below.x() - popover.width() / 2, below.y());
  if (const QScreen* s = anchor.screen()) {
    const QRect area = s->availableGeometry();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popover.width())));
  }
  popover.move(at);
}

void ArrowPopover::paintSurface(QPainter& p, const QWidget& popover, const QWidget* anchor) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel insets put the 1-wide outline on pixel centres, which keeps it sharp.
  const QRectF body = QRectF(popover.rect()).adjusted(0.5, arrowHeight + 0.5, -0.5, -0.5);
  QPainterPath shape = Paint::roundedRect(body, radius);
  qreal tip = popover.width() / 2.0;
  if (anchor) {
    // Both points are taken in global coordinates because the two widgets may be in different
    // windows. The clamp keeps the arrow's base off the rounded corners: a popover 260 wide allows
    // tips from 18 to 242, so the arrow still points towards an anchor near the screen's edge. The
    // range is valid from a width of 36 up.
    tip = std::clamp(
        qreal(anchor->mapToGlobal(QPoint(anchor->width() / 2, 0)).x() - popover.mapToGlobal(QPoint()).x()),
        radius + arrowHeight, popover.width() - radius - arrowHeight);
  }
  QPainterPath arrow;
  // The arrow's base reaches 1 into the body so that uniting the two gives one outline with no
  // line between them.
  arrow.moveTo(tip - arrowHeight, body.top() + 1);
  arrow.lineTo(tip, 0.5);
  arrow.lineTo(tip + arrowHeight, body.top() + 1);
  arrow.closeSubpath();
  shape = shape.united(arrow);
  p.setPen(QPen(Zor::strongHairline.resolve(&popover), 1));
  p.setBrush(Zor::surface.resolve(&popover));
  p.drawPath(shape);
  p.restore();
}

// The popover: an arrow pointing at the trigger, a rounded surface, a scrolling column of entries.
class DropdownMenu::Popup final : public QWidget {
 public:
  explicit Popup(DropdownMenu* menu) : QWidget(menu, Qt::Popup | Qt::FramelessWindowHint), menu_(menu) {
    // The corners and the strip beside the arrow are not painted and have to show what lies
    // behind.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    // The top margin leaves room for the arrow; the 1 on each side keeps the content off the
    // outline.
    outer->setContentsMargins(1, arrowHeight + 1, 1, 1);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);
    useZorScrollBars(scroll_);
    build();
  }

  // Runs at construction and again when sections or width change while open. The scroll area
  // deletes its previous column in setWidget, so row pointers obtained before a rebuild must not
  // be used after it.
  void build() {
    rows_.clear();
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    const auto& sections = menu_->sections_;
    rows_.resize(sections.size());
    for (const Entry& e : entries(sections)) {
      const Section& section = sections[std::size_t(e.section)];
      switch (e.kind) {
        case Entry::Kind::divider:
          layout->addWidget(new MenuSeparator);
          break;
        case Entry::Kind::title: {
          auto* title = new ZorLabel(*section.title, Zor::eyebrow(), Zor::secondary);
          title->setContentsMargins(8, 4, 8, 2);
          layout->addWidget(title);
          break;
        }
        case Entry::Kind::row: {
          auto* row = new RowButton(section.rows[std::size_t(e.row)], column);
          const int s = e.section, r = e.row;
          // Closing comes first and clears popup_, so a rowChosen handler that sets new sections
          // does not rebuild the column and delete this button during its own click. The popup
          // itself goes through deleteLater for the same reason. The indices are copied because
          // the entry lives only as long as the loop.
          QObject::connect(row, &QAbstractButton::clicked, menu_, [menu = menu_, s, r] {
            menu->close();
            emit menu->rowChosen(s, r);
          });
          rows_[std::size_t(e.section)].push_back(row);
          layout->addWidget(row);
          break;
        }
        case Entry::Kind::footnote: {
          auto* note = new ZorLabel(*section.footnote, Zor::font(Zor::TextStyle::caption), Zor::tertiary);
          note->setWordWrap(true);
          note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
          note->setContentsMargins(8, 0, 8, 2);
          note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
          layout->addWidget(note);
          break;
        }
      }
    }
    layout->addStretch(1);
    scroll_->setWidget(column);
    column->setAutoFillBackground(false);  // setWidget turns it on; the popover paints the surface
    const int w = popupWidth(menu_->width_);
    // The column is pinned to the popover's width less the two side margins so that wrapped
    // footnotes are measured at their real width. heightForWidth gives -1 when nothing in the
    // layout depends on width; sizeHint serves then.
    column->setFixedWidth(w - 2);
    column->adjustSize();
    const int contentHeight =
        column->heightForWidth(w - 2) > 0 ? column->heightForWidth(w - 2) : column->sizeHint().height();
    // Content 300 high gives 300 + 8 + 2 = 310; content 600 high is capped at 460, giving 470, and
    // scrolls.
    setFixedSize(w, std::min(contentHeight, maxPopupHeight) + arrowHeight + 2);
    // Releasing the width lets the scroll area shrink the column when a vertical bar takes space;
    // a fixed column would be cut off at the right.
    column->setMinimumWidth(0);
    column->setMaximumWidth(QWIDGETSIZE_MAX);
  }

  const std::vector<std::vector<QAbstractButton*>>& rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    ArrowPopover::paintSurface(p, *this, menu_.data());
  }

  // However it closes (a choice, the trigger, a click outside), the popover is gone for good.
  void hideEvent(QHideEvent* e) override {
    QWidget::hideEvent(e);
    if (menu_) menu_->popupClosed();
    deleteLater();
  }

 private:
  QPointer<DropdownMenu> menu_;
  QScrollArea* scroll_;
  std::vector<std::vector<QAbstractButton*>> rows_;
};

// A titled section with two rows followed by an untitled one with a row and a footnote gives
// title, row, row, divider, row, footnote. With no sections the loop body, and with it front(), is
// never reached.
std::vector<DropdownMenu::Entry> DropdownMenu::entries(const std::vector<Section>& sections) {
  std::vector<Entry> result;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Section& s = sections[i];
    const int index = int(i);
    if (s.id != sections.front().id) result.push_back({Entry::Kind::divider, index});
    if (s.title) result.push_back({Entry::Kind::title, index});
    for (std::size_t r = 0; r < s.rows.size(); ++r) result.push_back({Entry::Kind::row, index, int(r)});
    if (s.footnote) result.push_back({Entry::Kind::footnote, index});
  }
  return result;
}

DropdownMenu::DropdownMenu(QWidget* parent) : QAbstractButton(parent) {
  // The static makes the factory install once per process, however many menus are created.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
  setFont(Zor::font(Zor::TextStyle::callout));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QAbstractButton::clicked, this, [this] { isOpen() ? close() : open(); });
}

// popup_ is cleared before the delete, so a popupClosed call on the way returns early and no
// openChanged leaves a menu that is being destroyed.
DropdownMenu::~DropdownMenu() {
  QWidget* popup = popup_.data();
  popup_ = nullptr;
  delete popup;
}

void DropdownMenu::setSections(std::vector<Section> sections) {
  sections_ = std::move(sections);
  // The cast holds because open() is the one place that fills popup_, and it stores a Popup.
  if (auto* p = static_cast<Popup*>(popup_.data())) p->build();
}

void DropdownMenu::setLabel(const QString& label) {
  label_ = label;
  setText(label);
  update();
}

void DropdownMenu::setSymbol(std::optional<QString> symbol) {
  symbol_ = std::move(symbol);
  update();
}

void DropdownMenu::setMenuWidth(int width) {
  width_ = width;
  updateGeometry();
  if (auto* p = static_cast<Popup*>(popup_.data())) p->build();
}

// The Popup sizes itself in its constructor, so it can be placed before it is shown. popup_ is set
// before the signal, so listeners already see isOpen() as true.
void DropdownMenu::open() {
  if (popup_) return;
  auto* popup = new Popup(this);
  popup_ = popup;
  ArrowPopover::placeBelow(*popup, *this);
  popup->show();
  update();
  emit openChanged(true);
}

void DropdownMenu::close() {
  if (!popup_) return;
  popup_->close();  // reports back through popupClosed, then goes
}

// Clearing popup_ before emitting lets a listener call open() again at once; the old popover is
// still waiting for its deferred deletion then. The guard keeps the signal to one per closing.
void DropdownMenu::popupClosed() {
  if (!popup_) return;
  popup_ = nullptr;
  update();
  emit openChanged(false);
}

QWidget* DropdownMenu::popup() const {
  return popup_.data();
}

std::vector<std::vector<QAbstractButton*>> DropdownMenu::rowButtons() const {
  if (auto* p = static_cast<Popup*>(popup_.data())) return p->rows();
  return {};
}

// The width is the configured one and ignores the label, which is elided to fit. A font height of
// 15.2 gives 16 + 12 = 28.
QSize DropdownMenu::sizeHint() const {
  return {width_, int(std::ceil(QFontMetricsF(font()).height())) + 2 * triggerPadY};
}

QSize DropdownMenu::minimumSizeHint() const {
  return sizeHint();
}

bool DropdownMenu::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

void DropdownMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!isEnabled()) p.setOpacity(0.4);  // as a disabled ZorButton
  const bool open = isOpen();
  const QRectF r = rect();
  Paint::fillRounded(p, r, 7, (open ? Zor::raised : Zor::surface).resolve(this));
  Paint::strokeRoundedInside(p, r, 7, (open ? Zor::ink.opacity(0.6f) : Zor::strongHairline).resolve(this));

  const QRectF content = r.adjusted(triggerPadX, triggerPadY, -triggerPadX, -triggerPadY);
  const QColor secondary = Zor::secondary.resolve(this);
  qreal x = content.left();
  if (symbol_) {
    const qreal box = Symbols::boxFor(font().pixelSize());
    Symbols::paint(p, QRectF(x + (symbolFrame - box) / 2, content.center().y() - box / 2, box, box), *symbol_,
                   secondary);
    x += symbolFrame + triggerGap;
  }
  const qreal chevron = Symbols::boxFor(Zor::font(Zor::TextStyle::caption2).pixelSize());
  Symbols::paint(p, QRectF(content.right() - chevron, content.center().y() - chevron / 2, chevron, chevron),
                 "chevron.up.chevron.down"_sym, secondary);
  // The label gets what symbol and chevron leave. At width 200 the content spans 10 to 190; with a
  // symbol the label starts at 34, and with a chevron box of 10 it ends at 174. The max keeps the
  // width from going negative in a very narrow trigger.
  const QRectF labelArea(x, content.top(), std::max(0.0, content.right() - chevron - chevronGap - x),
                         content.height());
  p.setFont(font());
  p.setPen(Zor::primary.resolve(this));
  p.drawText(labelArea, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(font()).elidedText(label_, Qt::ElideRight, labelArea.width() + 0.5));
}

}  // namespace zor
