/*
 * Asks for a name and an icon for a new profile and hands both to a callback. The text field holds
 * the name and symbol_ the icon; typing, an icon click and a suggestion all end in refresh, which
 * brings the header tile, the checked icon and the Create button in line with those two values.
 * Create, Return and Enter lead to the same method, which runs the callback and then accepts the
 * dialog; Cancel rejects it without calling back.
 */
#include "ZorFeatures/Profiles/NewProfileSheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/DeviceDetail/FlowLayout.h"
#include "ZorFeatures/Profiles/ProfilesPresentation.h"

namespace zor {

using namespace zor::literals;

namespace {

// One choice of the icon row: the symbol in a 34 × 30 rounded rectangle, ink when selected.
class SymbolChoice final : public QAbstractButton {
 public:
  explicit SymbolChoice(QString symbol) : symbol_(std::move(symbol)) {
    setCheckable(true);  // announced as selected or not
    // Reachable with Tab, but a click does not take the focus away from the name field, so typing
    // can go on.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(34, 30);
    setAccessibleName(symbol_);
  }
  const QString& symbol() const { return symbol_; }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  // A click therefore reaches the checked state only by way of setSymbol and refresh, and clicking
  // the selected icon does not toggle it off first.
  void nextCheckState() override {}  // the sheet decides what is selected
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QRectF r = rect();
    Paint::fillRounded(p, r, 7, (on ? Zor::ink : Zor::raised).resolve(this));
    if (!on) Paint::strokeRoundedInside(p, r, 7, Zor::hairline.resolve(this));
    const qreal box = Symbols::boxFor(15);
    Symbols::paint(p, QRectF((width() - box) / 2, (height() - box) / 2, box, box), symbol_,
                   (on ? Zor::onInk : Zor::ink).resolve(this));
  }

 private:
  QString symbol_;
};

// The group is created without a parent; the caller must add it to a layout, which gives it an
// owner. The content becomes a child of the group.
QWidget* field(const QString& title, QWidget* content) {
  auto* group = new QWidget;
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(new ZorLabel(title, Zor::font(Zor::TextStyle::callout, QFont::Medium), Zor::secondary));
  column->addWidget(content);
  return group;
}

}  // namespace

// The header's tile: the chosen symbol at 20 points in Zor::onInk on a 44 × 44 ink square of radius 11.
class NewProfileSheet::Tile final : public QWidget {
 public:
  Tile() { setFixedSize(44, 44); }
  void setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
  }
  const QString& symbol() const { return symbol_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint::fillRounded(p, rect(), 11, Zor::ink.resolve(this));
    const qreal box = Symbols::boxFor(20);
    Symbols::paint(p, QRectF((width() - box) / 2, (height() - box) / 2, box, box), symbol_,
                   Zor::onInk.resolve(this));
  }

 private:
  QString symbol_;
};

// The first entry is the icon selected when the sheet opens. The symbols used by the suggestions
// all occur here, so picking a suggestion always has an icon to check; keep that true when
// changing either list.
const std::vector<QString>& NewProfileSheet::symbols() {
  static const std::vector<QString> list{"briefcase"_sym,  "gamecontroller"_sym, "music.note"_sym,
                                         "moon"_sym,       "house"_sym,          "headphones"_sym,
                                         "paintbrush"_sym, "circle.dashed"_sym};
  return list;
}

NewProfileSheet::NewProfileSheet(OnCreate onCreate, QWidget* parent)
    : QDialog(parent), onCreate_(std::move(onCreate)), symbol_(symbols().front()) {
  setWindowTitle(tr("New profile"));
  setWindowModality(Qt::WindowModal);
  setFixedWidth(500);
  // The names are translated when the sheet is built, and each serves both as the button's label
  // and as the profile name it fills in.
  suggestions_ = {{tr("Work"), "briefcase"_sym},
                  {tr("Gaming"), "gamecontroller"_sym},
                  {tr("Music"), "music.note"_sym},
                  {tr("Focus"), "moon"_sym},
                  {tr("Default"), "circle.dashed"_sym}};

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(28, 28, 28, 28);
  column->setSpacing(20);
  column->setSizeConstraint(QLayout::SetMinAndMaxSize);

  auto* header = new QHBoxLayout;
  header->setSpacing(12);
  tile_ = new Tile;
  header->addWidget(tile_, 0, Qt::AlignVCenter);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(new ZorLabel(tr("New profile"), Zor::font(Zor::TextStyle::title3, QFont::DemiBold)));
  auto* subtitle = new ZorLabel(tr("Stores the settings you capture from your devices."),
                                Zor::font(Zor::TextStyle::callout), Zor::secondary);
  subtitle->setWordWrap(true);
  titles->addWidget(subtitle);
  header->addLayout(titles, 1);
  column->addLayout(header);

  nameField_ = new ZorTextField(tr("Work"));
  nameField_->setAccessibleName(tr("Name"));
  // Keeps the Create button in step with every edit, including the text set by a suggestion.
  connect(nameField_, &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(nameField_, &QLineEdit::returnPressed, this, &NewProfileSheet::create);
  column->addWidget(field(tr("Name"), nameField_));

  auto* icons = new QWidget;
  auto* iconRow = new QHBoxLayout(icons);
  iconRow->setContentsMargins(0, 0, 0, 0);
  iconRow->setSpacing(6);
  for (const auto& symbol : symbols()) {
    auto* button = new SymbolChoice(symbol);
    // The handler holds its own copy of the symbol, since it runs long after the loop has ended.
    connect(button, &QAbstractButton::clicked, this, [this, symbol] { setSymbol(symbol); });
    iconRow->addWidget(button, 0, Qt::AlignVCenter);
    symbolButtons_.push_back(button);
  }
  iconRow->addStretch(1);
  column->addWidget(field(tr("Icon"), icons));

  auto* picks = new QWidget;
  auto* pickRow = new FlowLayout(6, picks);
  pickRow->setContentsMargins(0, 0, 0, 0);
  for (const auto& suggestion : suggestions_) {
    auto* button = new ZorButton(suggestion.name);
    button->setSymbol(suggestion.symbol);
    connect(button, &QAbstractButton::clicked, this, [this, suggestion] { pick(suggestion); });
    pickRow->addWidget(button);
    suggestionButtons_.push_back(button);
  }
  column->addWidget(field(tr("Suggestions"), picks));

  auto* footer = new QHBoxLayout;
  footer->setSpacing(8);
  footer->addStretch(1);
  cancel_ = new ZorButton(tr("Cancel"));
  connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
  footer->addWidget(cancel_);
  create_ = new ZorButton(tr("Create"), true);
  connect(create_, &QAbstractButton::clicked, this, &NewProfileSheet::create);
  footer->addWidget(create_);
  column->addLayout(footer);

  // Comes last because refresh uses the tile, the icon buttons and the Create button, which must
  // all exist by then.
  refresh();
}

QString NewProfileSheet::name() const {
  return nameField_->text();
}

void NewProfileSheet::setSymbol(const QString& symbol) {
  symbol_ = symbol;
  refresh();
}

// Setting the text refreshes once with the new name and the old icon; setSymbol then refreshes
// with both. If the field already held that name, no textChanged comes, and the call to setSymbol
// still updates the sheet.
void NewProfileSheet::pick(const Suggestion& suggestion) {
  nameField_->setText(suggestion.name);
  setSymbol(suggestion.symbol);
}

// Uses the same trimming as create, so the button is enabled exactly when the name would be
// accepted.
bool NewProfileSheet::canCreate() const {
  return !ProfilesPresentation::trimmedName(name()).isEmpty();
}

void NewProfileSheet::create() {
  const QString trimmed = ProfilesPresentation::trimmedName(name());
  // Return in the name field can arrive twice, through returnPressed and through keyPressEvent.
  // The flag lets only the first call through, and it is set before the callback so that a call
  // made from inside the callback returns here too.
  if (trimmed.isEmpty() || created_) return;
  created_ = true;
  // Passes the trimmed name, not the raw text. The callback runs while the sheet is still open,
  // and an empty callback is skipped.
  if (onCreate_) onCreate_(trimmed, symbol_);
  accept();
}

QAbstractButton* NewProfileSheet::symbolButton(const QString& symbol) const {
  for (auto* button : symbolButtons_) {
    // The cast holds because the constructor puts only SymbolChoice objects in this list; any
    // other kind of button added to it would break this and refresh. A symbol without a button
    // gives null.
    if (static_cast<SymbolChoice*>(button)->symbol() == symbol) return button;
  }
  return nullptr;
}

ZorButton* NewProfileSheet::suggestionButton(const QString& name) const {
  for (auto* button : suggestionButtons_) {
    // Compares the label shown, so the name has to be given in translated form.
    if (button->text() == name) return button;
  }
  return nullptr;
}

QString NewProfileSheet::headerSymbol() const {
  return tile_->symbol();
}

// Can be called at any time after construction, and repeating it changes nothing. setChecked does
// not emit clicked, so updating the icons does not lead back into setSymbol.
void NewProfileSheet::refresh() {
  tile_->setSymbol(symbol_);
  for (auto* button : symbolButtons_)
    button->setChecked(static_cast<SymbolChoice*>(button)->symbol() == symbol_);
  create_->setEnabled(canCreate());
}

void NewProfileSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Zor::surface.resolve(this));
}

void NewProfileSheet::keyPressEvent(QKeyEvent* event) {
  // Taken before QDialog sees the key, because its own handling would look for a default push
  // button. With an empty name create does nothing and the sheet stays open.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    create();
    return;
  }
  QDialog::keyPressEvent(event);  // Escape rejects
}

void NewProfileSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every time the sheet is shown, the name can be typed at once without a click.
  nameField_->setFocus(Qt::OtherFocusReason);
}

}  // namespace zor
