#pragma once

// The time of a past moment as people say it: "just now", "5 minutes ago", "yesterday",
// "last week", "3 months ago". Used for the time of the last battery reading.

#include <QDateTime>
#include <QString>

#include "ZorCore/Support/Clock.h"

namespace zor {

// Less than 10 s before `now` (a date in the future included): "just now". Otherwise the largest
// calendar unit in which the two moments differ, counted in the local time zone: seconds, minutes,
// hours, days, weeks, months or years, with "yesterday", "last week", "last month" and "last year"
// for one day, week, month or year.
QString relativeDescription(const QDateTime& date, const QDateTime& now);
// Relative to the clock's wall time.
QString relativeDescription(const QDateTime& date, const Clock& clock);

}  // namespace zor
