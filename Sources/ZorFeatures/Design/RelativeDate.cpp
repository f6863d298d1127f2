/*
 * Turns the gap between two moments into a phrase. The first overload peels off whole years,
 * months and days by moving a cursor towards now, leaves the rest as seconds, and words the
 * largest unit that isn't zero; the clock overload only supplies now. Every phrase passes through
 * tr, in the one translation context used here.
 */
#include "ZorFeatures/Design/RelativeDate.h"

#include <QCoreApplication>

namespace zor {
namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

QString counted(qint64 n, const char* one, const char* many) {
  return n == 1 ? tr(one) : tr(many).arg(n);
}

}  // namespace

QString relativeDescription(const QDateTime& date, const QDateTime& now) {
  // secsTo is negative for a future date, so the one comparison covers it; invalid input reads the
  // same.
  if (!date.isValid() || !now.isValid() || date.secsTo(now) < 10) return tr("just now");

  // Calendar components from the date to now, largest first, as a calendar counts them.
  const QDateTime to = now.toLocalTime();
  QDateTime cursor = date.toLocalTime();
  qint64 years = to.date().year() - cursor.date().year();
  if (cursor.addYears(int(years)) > to) --years;
  cursor = cursor.addYears(int(years));
  qint64 months = (to.date().year() - cursor.date().year()) * 12 + to.date().month() - cursor.date().month();
  if (cursor.addMonths(int(months)) > to) --months;
  cursor = cursor.addMonths(int(months));
  qint64 days = cursor.date().daysTo(to.date());
  // A day counts once its full time has passed: 23:00 yesterday to 08:00 today gives 1, is cut to
  // 0, and reads as 9 hours ago.
  if (cursor.addDays(days) > to) --days;
  cursor = cursor.addDays(days);
  const qint64 seconds = cursor.secsTo(to);

  if (years > 0)
    return counted(years, QT_TRANSLATE_NOOP("Zorvane", "last year"),
                   QT_TRANSLATE_NOOP("Zorvane", "%1 years ago"));
  if (months > 0) {
    return counted(months, QT_TRANSLATE_NOOP("Zorvane", "last month"),
                   QT_TRANSLATE_NOOP("Zorvane", "%1 months ago"));
  }
  if (days >= 7) {
    // Whole weeks only: 13 days still give 1, so last week.
    return counted(days / 7, QT_TRANSLATE_NOOP("Zorvane", "last week"),
                   QT_TRANSLATE_NOOP("Zorvane", "%1 weeks ago"));
  }
  if (days > 0)
    return counted(days, QT_TRANSLATE_NOOP("Zorvane", "yesterday"),
                   QT_TRANSLATE_NOOP("Zorvane", "%1 days ago"));
  if (seconds >= 3600) {
    return counted(seconds / 3600, QT_TRANSLATE_NOOP("Zorvane", "1 hour ago"),
                   QT_TRANSLATE_NOOP("Zorvane", "%1 hours ago"));
  }
  if (seconds >= 60) {
    return counted(seconds / 60, QT_TRANSLATE_NOOP("Zorvane", "1 minute ago"),
                   QT_TRANSLATE_NOOP("Zorvane", "%1 minutes ago"));
  }
  return counted(seconds, QT_TRANSLATE_NOOP("Zorvane", "1 second ago"),
                 QT_TRANSLATE_NOOP("Zorvane", "%1 seconds ago"));
}

QString relativeDescription(const QDateTime& date, const Clock& clock) {
  return relativeDescription(date, clock.now());
}

}  // namespace zor
