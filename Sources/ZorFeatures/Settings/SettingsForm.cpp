/*
 * Provides the building blocks of a settings page: a scrolling form stacks sections, a section
 * stacks rows in a card, and a row puts labels on the left and a control on the right. Sections
 * watch their rows being shown and hidden, so that a hairline appears only between visible rows.
 * Toggle and stepper rows create their control while constructing the base row and then fetch it
 * back with its real type. Values set by code go down through setOn() and setValue(), while user
 * input comes back through the controls' signals.
 */
#include "ZorFeatures/Settings/SettingsForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "ZorFeatures/Design/Painting.h"

namespace zor {

using namespace zor::literals;

namespace {

// Shared by the rows and the separators, which keeps the hairline aligned with the row text.
constexpr int rowPadX = 14;
constexpr int rowPadY = 9;
// Each button is 24 wide and 22 high. With the layout's margin of 1 and the divider of 1, the
// stepper becomes 1 + 24 + 1 + 24 + 1 = 51 wide and 24 high.
constexpr int stepperButton = 24;

// Paints the canvas behind the sections, also below short content.
class FormCanvas final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Zor::canvas.resolve(this));
  }
};

// A hairline across the card, inset like the rows' text.
class RowSeparator final : public QWidget {
 public:
  RowSeparator() {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The lower bound of 0 matters while the card is very narrow: a width of 20 would otherwise
    // give 20 - 28 = -8.
    p.fillRect(QRect(rowPadX, 0, std::max(0, width() - 2 * rowPadX), 1), Zor::hairline.resolve(this));
  }
};

// One half of the stepper: a symbol on the raised fill, dimmed while disabled.
class StepButton final : public QAbstractButton {
 public:
  StepButton(QString symbol, const QString& name) : symbol_(std::move(symbol)) {
    setAccessibleName(name);
    // The focus stays with the whole stepper, which handles the arrow keys and draws the focus
    // ring.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(stepperButton, stepperButton - 2);
    // Holding the button down repeats clicked, and so the step, until the limit disables the
    // button.
    setAutoRepeat(true);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.fillRect(rect(), Zor::hairline.resolve(this));
    const qreal box = 12;
    const QRectF icon((width() - box) / 2, (height() - box) / 2, box, box);
    Symbols::paint(p, icon, symbol_, (isEnabled() ? Zor::primary : Zor::tertiary).resolve(this));
  }

 private:
  QString symbol_;
};

}  // namespace

// ---- SettingsForm -------------------------------------------------------------------------------

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  useZorScrollBars(this);
  auto* canvas = new FormCanvas;
  column_ = new QVBoxLayout(canvas);
  column_->setContentsMargins(Zor::Spacing::l, Zor::Spacing::l, Zor::Spacing::l, Zor::Spacing::l);
  column_->setSpacing(Zor::Spacing::l);
  // This stretch stays the last item and pushes the content to the top when the form is taller
  // than its sections.
  column_->addStretch(1);
  setWidget(canvas);
}

FormSection* SettingsForm::addSection(std::optional<QString> header, std::optional<QString> footer) {
  auto* section = new FormSection(std::move(header), std::move(footer));
  addWidget(section);
  return section;
}

void SettingsForm::addWidget(QWidget* widget) {
  // Inserts in front of the final stretch: with two widgets present the count is 3, so the new one
  // goes to index 2.
  column_->insertWidget(column_->count() - 1, widget);
}

std::vector<FormSection*> SettingsForm::sections() const {
  std::vector<FormSection*> found;
  for (int i = 0; i < column_->count(); ++i) {
    // The stretch has no widget and other widgets fail the cast, so both are left out.
    if (auto* section = qobject_cast<FormSection*>(column_->itemAt(i)->widget())) found.push_back(section);
  }
  return found;
}

// ---- FormSection --------------------------------------------------------------------------------

FormSection::FormSection(std::optional<QString> header, std::optional<QString> footer, QWidget* parent)
    : QWidget(parent) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
  if (header) {
    header_ = new ZorLabel(*header, Zor::font(Zor::TextStyle::subheadline, QFont::DemiBold), Zor::secondary);
    header_->setWordWrap(true);
    header_->setContentsMargins(4, 0, 4, 0);
    stack->addWidget(header_);
  }
  card_ = new ZorCard(0);
  card_->contentLayout()->setSpacing(0);
  card_->contentLayout()->setContentsMargins(0, 3, 0, 3);
  stack->addWidget(card_);
  if (footer) {
    footer_ = new ZorLabel(*footer, Zor::font(Zor::TextStyle::caption), Zor::secondary);
    footer_->setWordWrap(true);
    footer_->setContentsMargins(4, 0, 4, 0);
    stack->addWidget(footer_);
  }
}

// Each row brings its own separator above it, the first row too, since any row may later be
// hidden. Both lists grow together, and index i in one belongs to index i in the other. The layout
// makes the card the parent of both widgets.
void FormSection::addRow(QWidget* row) {
  auto* separator = new RowSeparator;
  card_->contentLayout()->addWidget(separator);
  card_->contentLayout()->addWidget(row);
  separators_.push_back(separator);
  rows_.push_back(row);
  row->installEventFilter(this);
  updateSeparators();
}

bool FormSection::separatorShown(const QWidget* row) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Asks isHidden() rather than isVisible(), which would be false for every separator while the
    // page is not on screen.
    if (rows_[i] == row) return !separators_[i]->isHidden();
  }
  return false;
}

// These two events tell that a row itself was shown or hidden, even while its window is closed.
// The event is only observed and still reaches the row.
bool FormSection::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
      std::find(rows_.begin(), rows_.end(), watched) != rows_.end()) {
    updateSeparators();
  }
  return QWidget::eventFilter(watched, event);
}

// A separator shows when its row is shown and some row above it is too. For rows hidden, shown,
// hidden, shown, only the fourth gets its line: the second has nothing visible above it.
void FormSection::updateSeparators() {
  bool anyAbove = false;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const bool shown = !rows_[i]->isHidden();
    separators_[i]->setHidden(!(shown && anyAbove));
    anyAbove = anyAbove || shown;
  }
}

// ---- FormRow ------------------------------------------------------------------------------------

FormRow::FormRow(const QString& title, std::optional<QString> description, QWidget* control, QWidget* parent)
    : QWidget(parent), control_(control) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(rowPadX, rowPadY, rowPadX, rowPadY);
  row->setSpacing(Zor::Spacing::m);
  labels_ = new QVBoxLayout;
  labels_->setSpacing(2);
  title_ = new ZorLabel(title, Zor::font(Zor::TextStyle::body));
  title_->setWordWrap(true);
  labels_->addWidget(title_);
  if (description) setDescription(*description);
  row->addLayout(labels_, 1);
  trailing_ = new QHBoxLayout;
  trailing_->setSpacing(Zor::Spacing::s);
  // The trailing layout exists even without a control, so widgets can still be added to it.
  if (control) trailing_->addWidget(control, 0, Qt::AlignVCenter);
  row->addLayout(trailing_, 0);
}

// The label is made on first use and appended to the column. For it to stand right under the
// title, the first description must come before any addBelow().
void FormRow::setDescription(const QString& text) {
  if (!description_) {
    description_ = new ZorLabel({}, Zor::font(Zor::TextStyle::caption), Zor::secondary);
    description_->setWordWrap(true);
    labels_->addWidget(description_);
  }
  description_->setText(text);
}

void FormRow::addBelow(QWidget* widget) {
  labels_->addWidget(widget);
}

// ---- ToggleRow ----------------------------------------------------------------------------------

ToggleRow::ToggleRow(const QString& title, std::optional<QString> description, QWidget* parent)
    : FormRow(title, std::move(description), new ZorSwitch(title, false), parent) {
  // The switch has to be created in the base constructor's argument, before this class's members
  // exist. The cast holds because that same switch was passed in.
  toggle_ = static_cast<ZorSwitch*>(control());
}

void ToggleRow::setOn(bool on) {
  toggle_->setChecked(on);
}

// ---- Stepper ------------------------------------------------------------------------------------

std::int64_t Stepper::next(std::int64_t value, int direction, const Bounds& bounds) {
  // The sum is clamped afterwards, so a last partial step lands on the limit: from 90 with step 30
  // and maximum 100, 120 becomes 100, and the next step down gives 70. The sum itself must fit in
  // 64 bits, and minimum must not exceed maximum. A direction of 0 counts as down.
  const std::int64_t next = value + (direction > 0 ? bounds.step : -bounds.step);
  return std::clamp(next, bounds.minimum, bounds.maximum);
}

bool Stepper::canStep(std::int64_t value, int direction, const Bounds& bounds) {
  // Asks whether the limit is reached, not whether a whole step fits, so 90 can still go up to
  // 100. A value above the maximum can only go down.
  return direction > 0 ? value < bounds.maximum : value > bounds.minimum;
}

Stepper::Stepper(Bounds bounds, QWidget* parent) : QWidget(parent), bounds_(bounds) {
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);
  minus_ = new StepButton("minus"_sym, tr("Decrease"));
  plus_ = new StepButton("plus"_sym, tr("Increase"));
  auto* divider = new QWidget;
  divider->setFixedWidth(1);
  row->addWidget(minus_);
  row->addWidget(divider);
  row->addWidget(plus_);
  connect(minus_, &QAbstractButton::clicked, this, [this] { step(-1); });
  connect(plus_, &QAbstractButton::clicked, this, [this] { step(+1); });
  // Gives the buttons a matching state before the owner sets a value: minus starts disabled.
  setValue(bounds.minimum);
}

// Takes the value as given, without clamping, and emits nothing; stepped is kept for steps by the
// user.
void Stepper::setValue(std::int64_t value) {
  value_ = value;
  updateButtons();
}

void Stepper::step(int direction) {
  // The arrow keys do not pass through the buttons, so the limit is tested here as well. At the
  // limit no signal is sent.
  if (!canStep(value_, direction, bounds_)) return;
  value_ = next(value_, direction, bounds_);
  updateButtons();
  // Emitted last, so a listener that calls setValue() finds the value and buttons already up to
  // date.
  emit stepped(value_);
}

void Stepper::updateButtons() {
  minus_->setEnabled(canStep(value_, -1, bounds_));
  plus_->setEnabled(canStep(value_, +1, bounds_));
  update();
}

void Stepper::keyPressEvent(QKeyEvent* event) {
  // Handled even at a limit, so the key does not travel on and scroll the form. Other keys go to
  // the base class, which lets the parent have them.
  if (event->key() == Qt::Key_Up) return step(+1);
  if (event->key() == Qt::Key_Down) return step(-1);
  QWidget::keyPressEvent(event);
}

void Stepper::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

void Stepper::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  Paint::fillRounded(p, box, 6, Zor::raised.resolve(this));
  Paint::strokeRoundedInside(p, box, 6, Zor::strongHairline.resolve(this));
  // For a width of 51 the centre is 25.5, so the line covers 25 to 26, exactly the divider's
  // column between the buttons.
  p.fillRect(QRectF(box.center().x() - 0.5, 4, 1, box.height() - 8), Zor::strongHairline.resolve(this));
  if (hasFocus()) Paint::strokeRoundedInside(p, box, 6, Zor::ink.resolve(this), 2);
}

// ---- StepperRow ---------------------------------------------------------------------------------

StepperRow::StepperRow(const QString& title, Stepper::Bounds bounds, QWidget* parent)
    : FormRow(title, std::nullopt, new Stepper(bounds), parent) {
  stepper_ = static_cast<Stepper*>(control());
  value_ = new ZorLabel({}, Zor::number(13), Zor::primary);
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Position 0 puts the figure to the left of the stepper, which the base constructor has already
  // added.
  trailingLayout()->insertWidget(0, value_, 0, Qt::AlignVCenter);
}

// The caller supplies number and text together, because the row does not format values. The text
// does not follow a step by itself, so whoever listens to stepped must call this again.
void StepperRow::setValue(std::int64_t value, const QString& text) {
  stepper_->setValue(value);
  value_->setText(text);
}

}  // namespace zor
