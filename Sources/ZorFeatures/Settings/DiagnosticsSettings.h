#pragma once

// The settings window's Diagnostics page: the activity log of this session, newest first, with Copy
// (plain text on the clipboard) and Clear. It follows the log as entries arrive.

#include <QLocale>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <map>
#include <vector>

#include "ZorCore/Events/ActivityLog.h"
#include "ZorFeatures/Design/Design.h"

namespace zor {

class AppModel;

class DiagnosticsSettings final : public QWidget {
  Q_OBJECT

 public:
  // The time of an entry as the locale writes a time with seconds and no date.
  static QString timeText(const QDateTime& date, const QLocale& locale = QLocale());
  // One line per entry, in the log's order: the time, two spaces, "Device: " when there is a device
  // name, the message; joined by line feeds, none after the last.
  static QString copyText(const std::vector<ActivityEntry>& entries, const QLocale& locale = QLocale());
  static DynamicColor symbolColor(ActivityEntry::Kind kind);
  static DynamicColor messageColor(ActivityEntry::Kind kind);

  explicit DiagnosticsSettings(AppModel& model, QWidget* parent = nullptr);

  void copy();
  void clear();

  ZorButton* copyButton() const { return copy_; }
  ZorButton* clearButton() const { return clear_; }
  QWidget* emptyView() const { return empty_; }
  QWidget* listView() const { return list_; }
  // The rows in the order shown.
  std::vector<QWidget*> rows() const;

 private:
  void refresh();
  QWidget* makeRow(const ActivityEntry& entry);

  QPointer<AppModel> model_;
  ZorButton* copy_;
  ZorButton* clear_;
  QWidget* empty_;
  QWidget* list_;
  QVBoxLayout* rowsLayout_;
  std::map<QUuid, QWidget*> rows_;
};

}  // namespace zor
