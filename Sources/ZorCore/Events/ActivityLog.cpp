/*
 * Turns bus events into log entries for display. The constructor subscribes and spawns consume(),
 * which awaits one event at a time and passes it to append(). There entry() picks the text, kind
 * and symbol through the lineFor() overloads, and the result goes to the front of the list while
 * the tail is trimmed to the capacity. Every change to the list is followed by changed().
 */
#include "ZorCore/Events/ActivityLog.h"

#include <QCoreApplication>
#include <algorithm>

namespace zor {
namespace {

struct Line {
  ActivityEntry::Kind kind;
  QString message;
  const char* symbol;
};

template <typename Named>
std::optional<QString> nameOf(const Named& e) {
  return std::optional<QString>(e.name);
}
// A failure may carry no device name, and its entry then has none either.
std::optional<QString> nameOf(const ZorEvent::Failure& e) {
  return e.name;
}

std::optional<Line> lineFor(const ZorEvent::DeviceDiscovered&) {
  return Line{ActivityEntry::Kind::info, QCoreApplication::translate("Zorvane", "Discovered"),
              "sparkle.magnifyingglass"};
}
std::optional<Line> lineFor(const ZorEvent::DeviceConnected&) {
  return Line{ActivityEntry::Kind::success, QCoreApplication::translate("Zorvane", "Connected"), "link"};
}
std::optional<Line> lineFor(const ZorEvent::DeviceDisconnected&) {
  return Line{ActivityEntry::Kind::info, QCoreApplication::translate("Zorvane", "Disconnected"),
              "link.badge.plus"};
}
std::optional<Line> lineFor(const ZorEvent::DriverStatusChanged& e) {
  return Line{e.status.isReady() ? ActivityEntry::Kind::success : ActivityEntry::Kind::info,
              QCoreApplication::translate("Zorvane", "Driver: %1").arg(e.status.displayName()),
              "puzzlepiece.extension"};
}
std::optional<Line> lineFor(const ZorEvent::Battery&) {
  return std::nullopt;
}
std::optional<Line> lineFor(const ZorEvent::LowBattery& e) {
  return Line{ActivityEntry::Kind::warning,
              QCoreApplication::translate("Zorvane", "Low battery (%1)").arg(e.reading.displayValue()),
              "battery.25percent"};
}
std::optional<Line> lineFor(const ZorEvent::SettingApplied& e) {
  return Line{ActivityEntry::Kind::success, e.summary, "checkmark.circle"};
}
std::optional<Line> lineFor(const ZorEvent::Failure& e) {
  return Line{ActivityEntry::Kind::error, e.message, "exclamationmark.triangle"};
}

}  // namespace

size_t qHash(const ActivityEntry& e, size_t seed) {
  seed = qHashMulti(seed, e.id, e.date, rawValue(e.kind), e.message, e.symbolName);
  // The leading flag separates an entry without a device name from one with an empty name.
  return e.deviceName ? qHashMulti(seed, true, *e.deviceName) : qHashMulti(seed, false);
}

// A negative capacity becomes 0, since append() casts it to an unsigned size and would otherwise
// never trim.
ActivityLog::ActivityLog(EventBus& bus, int capacity, QObject* parent)
    : QObject(parent), capacity_(std::max(capacity, 0)) {
  // The capture list subscribes right here, so events published before the task first runs are
  // already buffered.
  task_ = spawn([log = QPointer(this), events = bus.subscribe(256)](std::stop_token token) {
    return consume(log, events, token);
  });
}

ActivityLog::~ActivityLog() {
  task_.cancel();
}

Task<void> ActivityLog::consume(QPointer<ActivityLog> log, std::shared_ptr<AsyncChannel<ZorEvent>> events,
                                std::stop_token token) {
  while (auto event = co_await events->next(token)) {
    // The log can be destroyed during the await, so the pointer is checked after each one.
    if (!log) co_return;
    log->append(*event);
  }
}

std::optional<ActivityEntry> ActivityLog::entry(const ZorEvent& event) {
  // The visitor needs a lineFor() for every case, so a new event case without one fails to
  // compile.
  return std::visit(
      [](const auto& e) -> std::optional<ActivityEntry> {
        auto line = lineFor(e);
        if (!line) return std::nullopt;
        return ActivityEntry{
            QUuid::createUuid(), QDateTime::currentDateTimeUtc(), line->kind,
            nameOf(e),           std::move(line->message),        QString::fromLatin1(line->symbol)};
      },
      event.value());
}

void ActivityLog::append(const ZorEvent& event) {
  auto made = entry(event);
  if (!made) return;
  entries_.insert(entries_.begin(), std::move(*made));
  emit changed();
  // With a capacity of 3 and a full list, the insert makes 4 entries and observers are told; the
  // trim then drops index 3 and tells them again.
  if (entries_.size() > std::size_t(capacity_)) {
    entries_.erase(entries_.begin() + capacity_, entries_.end());
    emit changed();
  }
}

void ActivityLog::setEntries(std::vector<ActivityEntry> entries) {
  if (entries == entries_) return;
  entries_ = std::move(entries);
  emit changed();
}

void ActivityLog::clear() {
  entries_.clear();
  emit changed();
}

}  // namespace zor
