#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QUuid>
#include <optional>
#include <vector>

#include "ZorCore/Events/EventBus.h"
#include "ZorCore/Support/EnumTable.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor {

// One line of the activity log.
struct ActivityEntry {
  enum class Kind { info, success, warning, error };

  QUuid id;
  QDateTime date;
  Kind kind = Kind::info;
  std::optional<QString> deviceName;
  QString message;
  QString symbolName;  // SF Symbols name

  bool operator==(const ActivityEntry&) const = default;
};

template <>
struct EnumTable<ActivityEntry::Kind> {
  using E = ActivityEntry::Kind;
  static constexpr const char* typeName = "Kind";
  static constexpr EnumCase<E> cases[] = {
      {E::info, "info"}, {E::success, "success"}, {E::warning, "warning"}, {E::error, "error"}};
};

size_t qHash(const ActivityEntry& entry, size_t seed = 0);

// The user's short, in-memory history of what happened to the devices, newest first. Consumes
// the event bus from the main thread; main thread only.
class ActivityLog final : public QObject {
  Q_OBJECT

 public:
  ActivityLog(EventBus& bus, int capacity, QObject* parent = nullptr);
  ~ActivityLog() override;

  const std::vector<ActivityEntry>& entries() const { return entries_; }
  // Notifies only when the list differs.
  void setEntries(std::vector<ActivityEntry> entries);
  // Empties the log and notifies, also when it was empty.
  void clear();

  int capacity() const { return capacity_; }

  // The entry an event makes, stamped now; none for plain battery readings.
  static std::optional<ActivityEntry> entry(const ZorEvent& event);

 signals:
  void changed();

 private:
  static Task<void> consume(QPointer<ActivityLog> log, std::shared_ptr<AsyncChannel<ZorEvent>> events,
                            std::stop_token token);
  void append(const ZorEvent& event);

  std::vector<ActivityEntry> entries_;
  int capacity_;
  TaskHandle task_;
};

}  // namespace zor
