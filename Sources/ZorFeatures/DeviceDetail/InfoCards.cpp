/*
 * Builds the overview's descriptive cards from ready-made presentation values: each constructor
 * lays out its rows, notes or pills once, and no card here follows the device afterwards. The
 * parts that fold away share one disclosure widget, whose setOpen() keeps the flag, the chevron
 * and the visibility in step. The capabilities card picks one of three layouts by the content's
 * form, so its report button and its pill box exist only in some of them and their accessors may
 * give null or an empty list.
 */
#include "ZorFeatures/DeviceDetail/InfoCards.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/DeviceDetail/CopyReportButton.h"
#include "ZorFeatures/DeviceDetail/FlowLayout.h"

namespace zor {

namespace {

// The disclosure's header: a chevron (turned down while open) and the label.
class DisclosureToggle final : public QAbstractButton {
 public:
  DisclosureToggle(const QString& label, const QFont& font, DynamicColor color) : color_(color) {
    setText(label);
    setFont(font);
    setCheckable(true);
    // Reached with the Tab key, while a mouse click does not take the focus away from another
    // widget.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
  }
  // Uses the same chevron box and gap as paintEvent(), so the label has room for its full text.
  // The height is the larger of the text and the chevron, so neither is cut.
  QSize sizeHint() const override {
    const QFontMetrics m(font());
    return {chevron() + gap + m.horizontalAdvance(text()) + 2, std::max(m.height(), chevron())};
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal box = chevron();
    p.save();
    // Moves the origin to the chevron's centre so that the rotation turns it in place. With a box
    // of 12 and a height of 20 the centre is (6, 10) and the symbol is drawn from -6 to 6 around
    // it. restore() must come before the text, or the label would be turned and shifted as well.
    p.translate(box / 2.0, height() / 2.0);
    p.rotate(isChecked() ? 90 : 0);
    Symbols::paint(p, QRectF(-box / 2.0, -box / 2.0, box, box), u"chevron.right",
                   Zor::secondary.resolve(this));
    p.restore();
    p.setFont(font());
    p.setPen(color_.resolve(this));
    p.drawText(QRectF(box + gap, 0, width() - box - gap, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
  }

 private:
  static constexpr int gap = 6;
  // pixelSize() is -1 for a font whose size was set in points; 12 is used then.
  int chevron() const { return int(Symbols::boxFor(font().pixelSize() > 0 ? font().pixelSize() : 12)); }
  DynamicColor color_;
};

QString zt(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

void addRows(QVBoxLayout* layout, const std::vector<InfoRowContent>& rows) {
  for (const InfoRowContent& r : rows) layout->addWidget(new InfoRow(r.label, r.value, r.monospaced));
}

}  // namespace

// ---- DisclosureGroup ----------------------------------------------------------------------------

DisclosureGroup::DisclosureGroup(const QString& label, const QFont& font, DynamicColor color,
                                 QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  toggle_ = new DisclosureToggle(label, font, color);
  stack->addWidget(toggle_, 0, Qt::AlignLeft);
  // Adding the content to the layout makes it a child of this group, which then owns it.
  stack->addWidget(content_);
  // Matches the initial open_ = false and the unchecked toggle.
  content_->hide();
  // A click has already flipped the button's checked state, and setOpen() sets that same state
  // again. Listening to clicked rather than toggled matters: setChecked() does not emit clicked,
  // so setOpen() cannot call itself.
  connect(toggle_, &QAbstractButton::clicked, this, [this] { setOpen(!open_); });
}

void DisclosureGroup::setOpen(bool open) {
  open_ = open;
  toggle_->setChecked(open);
  content_->setVisible(open);
}

// ---- SystemInfoCard -----------------------------------------------------------------------------

SystemInfoCard::SystemInfoCard(const std::vector<InfoRowContent>& rows, QWidget* parent)
    : ZorCard(20, parent) {
  auto* stack = contentLayout();
  stack->setSpacing(Zor::Spacing::s);
  stack->addWidget(new SectionHeader(zt("Reported by macOS")));
  addRows(stack, rows);
  // Takes up spare height, so the rows stay together at the top when the card is made taller than
  // it needs.
  stack->addStretch(1);
}

// ---- DriverInfoCard -----------------------------------------------------------------------------

DriverInfoCard::DriverInfoCard(const DriverInfoContent& content, QWidget* parent) : ZorCard(20, parent) {
  auto* stack = contentLayout();
  stack->setSpacing(Zor::Spacing::s);
  stack->addWidget(new SectionHeader(content.title, content.subtitle));
  addRows(stack, content.rows);
  // Without technical details there is no disclosure at all and technicalDetails() stays null.
  if (!content.technicalDetails.empty()) {
    auto* items = new QWidget;
    auto* list = new QVBoxLayout(items);
    list->setContentsMargins(0, 4, 0, 0);
    list->setSpacing(0);
    addRows(list, content.technicalDetails);
    details_ =
        new DisclosureGroup(zt("Technical details"), Zor::font(Zor::TextStyle::callout), Zor::primary, items);
    stack->addWidget(details_);
  }
  stack->addStretch(1);
}

// ---- CapabilitiesCard ---------------------------------------------------------------------------

CapabilitiesCard::CapabilitiesCard(const CapabilitiesContent& content, std::shared_ptr<ManagedDevice> device,
                                   Clock& clock, QWidget* parent)
    : ZorCard(20, parent), content_(content) {
  auto* stack = contentLayout();
  stack->setSpacing(Zor::Spacing::m);
  stack->addWidget(new SectionHeader(content.title, content.subtitle));
  switch (content.form) {
    case CapabilitiesContent::Form::identified: {
      // Here the report button comes first and the content's text is folded away; without a driver
      // the text is shown openly above the button.
      report_ = new CopyReportButton(device, clock);
      stack->addWidget(report_);
      auto* notes = new ZorLabel(content.text, Zor::font(Zor::TextStyle::caption), Zor::secondary);
      notes->setWordWrap(true);
      // Lets the user select and copy the notes.
      notes->setSelectable(true);
      // The holder carries the 4 pixel margin above the notes, so the margin folds away with them.
      auto* holder = new QWidget;
      auto* padded = new QVBoxLayout(holder);
      padded->setContentsMargins(0, 4, 0, 0);
      padded->addWidget(notes);
      stack->addWidget(new DisclosureGroup(zt("Technical details"), Zor::font(Zor::TextStyle::caption),
                                           Zor::secondary, holder));
      break;
    }
    case CapabilitiesContent::Form::noDriver: {
      auto* known = new ZorLabel(content.text, Zor::font(Zor::TextStyle::callout), Zor::secondary);
      known->setWordWrap(true);
      stack->addWidget(known);
      report_ = new CopyReportButton(device, clock);
      stack->addWidget(report_);
      break;
    }
    case CapabilitiesContent::Form::capabilities: {
      pillsBox_ = new QWidget;
      // Passing the box as parent installs the flow as its layout, which is where pills() finds
      // the widgets again.
      auto* flow = new FlowLayout(6, pillsBox_);
      for (const CapabilityPill& p : content.pills) {
        flow->addWidget(new StatusPill(p.text, p.offered ? Zor::success : Zor::secondary, p.symbol));
      }
      stack->addWidget(pillsBox_);
      break;
    }
  }
}

// Reads the pills back from the box's layout, in the order of the content's pills; the other two
// forms have no box and give an empty list. The cast relies on the constructor putting nothing but
// StatusPill widgets into that layout, so a widget of another type must not be added there. The
// pointers stay owned by the box.
std::vector<StatusPill*> CapabilitiesCard::pills() const {
  std::vector<StatusPill*> result;
  if (!pillsBox_) return result;
  for (int i = 0; i < pillsBox_->layout()->count(); ++i) {
    result.push_back(static_cast<StatusPill*>(pillsBox_->layout()->itemAt(i)->widget()));
  }
  return result;
}

// ---- HIDInterfacesCard --------------------------------------------------------------------------

HIDInterfacesCard::HIDInterfacesCard(const QString& title, const std::vector<HIDRowContent>& rows,
                                     QWidget* parent)
    : ZorCard(20, parent) {
  auto* list = new QWidget;
  auto* stack = new QVBoxLayout(list);
  stack->setContentsMargins(0, 6, 0, 0);
  stack->setSpacing(6);
  // Both fonts keep the size of their text style and take only the family from the number font.
  QFont mono = Zor::font(Zor::TextStyle::callout);
  mono.setFamily(Zor::number(12).family());
  QFont monoCaption = Zor::font(Zor::TextStyle::caption);
  monoCaption.setFamily(Zor::number(10).family());
  for (const HIDRowContent& r : rows) {
    auto* row = new QHBoxLayout;
    auto* usages = new ZorLabel(r.usages, mono);
    usages->setWordWrap(true);
    // The usages take the spare width and wrap, while the sizes and the pill keep their own width.
    // Baseline alignment puts the two font sizes on one text line.
    row->addWidget(usages, 1, Qt::AlignBaseline);
    row->addWidget(new ZorLabel(r.sizes, monoCaption, Zor::secondary), 0, Qt::AlignBaseline);
    if (r.vendor) row->addWidget(new StatusPill(zt("Vendor"), Zor::secondary), 0, Qt::AlignVCenter);
    stack->addLayout(row);
  }
  // The disclosure's title serves as the card's heading, and the rows stay hidden until it is
  // opened.
  group_ = new DisclosureGroup(title, Zor::font(Zor::TextStyle::headline), Zor::primary, list);
  contentLayout()->addWidget(group_);
}

}  // namespace zor
