/*
 * Shows the activity log as a scrolling card of rows, or a placeholder while the log is empty. The
 * constructor builds both views once and subscribes to the log; from then on refresh() matches the
 * row widgets to the entries and switches views and buttons. Rows are cached by entry id, so the
 * widgets of entries that stay are reused rather than rebuilt. Copying and clearing work on the
 * log itself, not on the widgets.
 */
#include "ZorFeatures/Settings/DiagnosticsSettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

// The date is turned into local time first, so an entry stored in UTC still shows the user's
// clock.
QString DiagnosticsSettings::timeText(const QDateTime& date, const QLocale& locale) {
  // The locale's short time (its own clock and separators) with the seconds added after the minutes.
  QString format = locale.timeFormat(QLocale::ShortFormat);
  // "HH:mm" becomes "HH:mm:ss" and "h:mm AP" becomes "h:mm:ss AP"; a format that already has
  // seconds is left alone, so they can't appear twice.
  if (!format.contains(u's')) format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
  return locale.toString(date.toLocalTime().time(), format);
}

// An entry at 14:05:09 from "Mouse" with the message "Connected" gives "14:05:09  Mouse:
// Connected" in a 24-hour locale; without a device name the message follows the two spaces
// directly. An empty log gives an empty string.
QString DiagnosticsSettings::copyText(const std::vector<ActivityEntry>& entries, const QLocale& locale) {
  QStringList lines;
  for (const ActivityEntry& entry : entries) {
    QString line = timeText(entry.date, locale) + QStringLiteral("  ");
    if (entry.deviceName) line += *entry.deviceName + QStringLiteral(": ");
    lines << line + entry.message;
  }
  return lines.join(u'\n');
}

DynamicColor DiagnosticsSettings::symbolColor(ActivityEntry::Kind kind) {
  switch (kind) {
    case ActivityEntry::Kind::success:
      return Zor::success;
    case ActivityEntry::Kind::warning:
      return Zor::warning;
    case ActivityEntry::Kind::error:
      return Zor::danger;
    case ActivityEntry::Kind::info:
      break;
  }
  return Zor::secondary;
}

// Only errors colour the text; a warning or success shows its colour on the icon alone.
DynamicColor DiagnosticsSettings::messageColor(ActivityEntry::Kind kind) {
  return kind == ActivityEntry::Kind::error ? Zor::danger : Zor::secondary;
}

namespace {

class Canvas final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Zor::canvas.resolve(this));
  }
};

}  // namespace

DiagnosticsSettings::DiagnosticsSettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* canvas = new Canvas;
  outer->addWidget(canvas);
  auto* stack = new QVBoxLayout(canvas);
  stack->setContentsMargins(Zor::Spacing::l, Zor::Spacing::l, Zor::Spacing::l, Zor::Spacing::l);
  stack->setSpacing(Zor::Spacing::m);

  auto* header = new QHBoxLayout;
  header->addWidget(new ZorLabel(tr("Activity in this session"), Zor::font(Zor::TextStyle::headline)), 1);
  copy_ = new ZorButton(tr("Copy"));
  clear_ = new ZorButton(tr("Clear"));
  connect(copy_, &QAbstractButton::clicked, this, &DiagnosticsSettings::copy);
  connect(clear_, &QAbstractButton::clicked, this, &DiagnosticsSettings::clear);
  header->addWidget(copy_);
  header->addWidget(clear_);
  stack->addLayout(header);

  // The placeholder and the list take the same stretch in the column, and refresh() shows exactly
  // one of them, so whichever is visible fills the page.
  empty_ = new QWidget;
  auto* emptyStack = new QVBoxLayout(empty_);
  emptyStack->addStretch(1);
  auto* icon = new SymbolView("clock.arrow.circlepath"_sym, 34, Zor::secondary);
  emptyStack->addWidget(icon, 0, Qt::AlignHCenter);
  auto* title = new ZorLabel(tr("Nothing yet"), Zor::font(Zor::TextStyle::title3, QFont::DemiBold));
  title->setAlignment(Qt::AlignCenter);
  emptyStack->addWidget(title);
  auto* description = new ZorLabel(tr("Connections, settings changes and errors appear here."),
                                   Zor::font(Zor::TextStyle::body), Zor::secondary);
  description->setAlignment(Qt::AlignCenter);
  description->setWordWrap(true);
  emptyStack->addWidget(description);
  emptyStack->addStretch(1);
  stack->addWidget(empty_, 1);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  useZorScrollBars(scroll);
  auto* card = new ZorCard(0);
  card->contentLayout()->setContentsMargins(0, 4, 0, 4);
  card->contentLayout()->setSpacing(0);
  rowsLayout_ = new QVBoxLayout;
  rowsLayout_->setSpacing(0);
  card->contentLayout()->addLayout(rowsLayout_);
  auto* cardHolder = new Canvas;
  auto* holder = new QVBoxLayout(cardHolder);
  holder->setContentsMargins(0, 0, 0, 0);
  holder->addWidget(card);
  // The stretch takes the spare height, so a card with few rows stays at the top instead of being
  // pulled tall.
  holder->addStretch(1);
  scroll->setWidget(cardHolder);
  list_ = scroll;
  stack->addWidget(list_, 1);

  connect(&model.activity(), &ActivityLog::changed, this, &DiagnosticsSettings::refresh);
  // The signal only reports later changes; this call shows what the log already holds.
  refresh();
}

void DiagnosticsSettings::copy() {
  if (!model_) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(copyText(model_->activity().entries()));
}

void DiagnosticsSettings::clear() {
  if (model_) model_->activity().clear();
}

// Read from the layout because rows_ is sorted by id, not by position.
std::vector<QWidget*> DiagnosticsSettings::rows() const {
  std::vector<QWidget*> shown;
  for (int i = 0; i < rowsLayout_->count(); ++i) {
    if (QWidget* w = rowsLayout_->itemAt(i)->widget()) shown.push_back(w);
  }
  return shown;
}

// The row has no parent until refresh() adds it to the layout. Its labels take the entry's texts
// now and are not updated later, so an entry must not change under the same id.
QWidget* DiagnosticsSettings::makeRow(const ActivityEntry& entry) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(14, 7, 14, 7);
  line->setSpacing(Zor::Spacing::m);
  auto* icon = new SymbolView(entry.symbolName, 12, symbolColor(entry.kind));
  icon->setFrameWidth(16);
  line->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  if (entry.deviceName) {
    auto* device = new ZorLabel(*entry.deviceName, Zor::font(Zor::TextStyle::callout, QFont::Medium));
    device->setWordWrap(true);
    texts->addWidget(device);
  }
  auto* message = new ZorLabel(entry.message, Zor::font(Zor::TextStyle::callout), messageColor(entry.kind));
  message->setWordWrap(true);
  message->setSelectable(true);
  texts->addWidget(message);
  line->addLayout(texts, 1);
  auto* time = new ZorLabel(timeText(entry.date), Zor::number(11, QFont::Medium), Zor::tertiary);
  line->addWidget(time, 0, Qt::AlignTop);
  return row;
}

// Reconciles in three steps: move the widgets still needed into a new map, delete what is left,
// then lay the rows out again in log order. Entry ids must be distinct, since each one stands for
// a single widget.
void DiagnosticsSettings::refresh() {
  if (!model_) return;
  const std::vector<ActivityEntry>& entries = model_->activity().entries();
  std::map<QUuid, QWidget*> kept;
  for (const ActivityEntry& entry : entries) {
    auto it = rows_.find(entry.id);
    if (it != rows_.end()) {
      kept[entry.id] = it->second;
      // Taking the row out of the old map leaves only the rows of vanished entries there for the
      // deletion below.
      rows_.erase(it);
    } else {
      kept[entry.id] = makeRow(entry);
    }
  }
  for (auto& [id, row] : rows_) delete row;
  rows_ = std::move(kept);
  while (rowsLayout_->count() > 0) delete rowsLayout_->takeAt(0);
  // The layout was emptied of its items, not of the widgets, so kept rows can be added again; with
  // entries B, A after A alone, only B is built and A moves down.
  for (const ActivityEntry& entry : entries) rowsLayout_->addWidget(rows_[entry.id]);

  const bool empty = entries.empty();
  copy_->setEnabled(!empty);
  clear_->setEnabled(!empty);
  empty_->setVisible(empty);
  list_->setVisible(!empty);
}

}  // namespace zor
