/*
 * Checks the diagnostics page, which shows the activity log and can copy or clear it. The static
 * helpers for times, copied text and colours are tested alone, with explicit locales. The page is
 * then driven through the log: new entries go in with setEntries(), the rows and buttons follow,
 * and Clear empties the log itself. A render of the empty page closes the set.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Settings/DiagnosticsSettings.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Kind = ActivityEntry::Kind;

// All entries share one day and differ only by time. Each call makes a new id, so a test that
// wants the same entry twice has to keep the object and not call this again.
ActivityEntry entry(int hour, int minute, int second, std::optional<QString> device, QString message,
                    Kind kind = Kind::info) {
  return ActivityEntry{QUuid::createUuid(),
                       QDateTime(QDate(2026, 3, 4), QTime(hour, minute, second)),
                       kind,
                       std::move(device),
                       std::move(message),
                       u"info.circle"_s};
}

TEST(DiagnosticsCopy, OneLinePerEntryNewestFirstWithTheLocalesTime) {
  // The locales are passed in, so the expected texts don't depend on the machine: 14:05:09 stays
  // as it is in one and becomes 2:05:09 PM in the other. Both keep the seconds.
  const QLocale twentyFour(QLocale::German, QLocale::Germany);
  const QLocale twelve(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(DiagnosticsSettings::timeText(QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9)), twentyFour),
            u"14:05:09"_s);
  EXPECT_EQ(DiagnosticsSettings::timeText(QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9)), twelve),
            u"2:05:09 PM"_s);

  // The log's order is newest first; the copy keeps it. Kind and symbol take no part.
  const std::vector<ActivityEntry> entries{entry(9, 30, 1, u"MX Master 3S"_s, u"Connected"_s, Kind::success),
                                           entry(9, 29, 59, std::nullopt, u"Scan finished"_s, Kind::error)};
  // The time is followed by two blanks. An entry without a device leaves out the name together
  // with its colon, and no line break follows the last line.
  EXPECT_EQ(DiagnosticsSettings::copyText(entries, twentyFour),
            u"09:30:01  MX Master 3S: Connected\n09:29:59  Scan finished"_s);
  EXPECT_EQ(DiagnosticsSettings::copyText({}, twentyFour), QString());

  EXPECT_EQ(DiagnosticsSettings::symbolColor(Kind::info), Zor::secondary);
  EXPECT_EQ(DiagnosticsSettings::symbolColor(Kind::success), Zor::success);
  EXPECT_EQ(DiagnosticsSettings::symbolColor(Kind::warning), Zor::warning);
  EXPECT_EQ(DiagnosticsSettings::symbolColor(Kind::error), Zor::danger);
  // A warning colours only its symbol, while an error colours the message as well.
  EXPECT_EQ(DiagnosticsSettings::messageColor(Kind::warning), Zor::secondary);
  EXPECT_EQ(DiagnosticsSettings::messageColor(Kind::error), Zor::danger);
}

TEST(DiagnosticsSettings, EmptyUntilTheFirstEntryThenCopyAndClear) {
  test::ModelHarness h;
  DiagnosticsSettings page(h.model);
  EXPECT_FALSE(page.emptyView()->isHidden());
  EXPECT_TRUE(page.listView()->isHidden());
  EXPECT_FALSE(page.copyButton()->isEnabled());
  EXPECT_FALSE(page.clearButton()->isEnabled());

  // Both objects are passed to setEntries() more than once, so their ids stay the same and the
  // page can recognise an entry it already shows.
  const ActivityEntry older = entry(8, 0, 0, std::nullopt, u"Older"_s);
  const ActivityEntry newer = entry(8, 0, 5, u"Mouse"_s, u"Newer"_s);
  h.activity.setEntries({older});
  EXPECT_TRUE(page.emptyView()->isHidden());
  EXPECT_TRUE(page.copyButton()->isEnabled());
  // Remembers the widget itself, to see it move from the first to the second place when a newer
  // entry comes in above it.
  QWidget* olderRow = page.rows().at(0);
  h.activity.setEntries({newer, older});
  ASSERT_EQ(page.rows().size(), 2u);
  EXPECT_EQ(page.rows()[1], olderRow);  // kept, not rebuilt

  page.copyButton()->click();
  // The expected text comes from the same function with its default locale, so the comparison
  // holds on any machine; the wording was checked above.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), DiagnosticsSettings::copyText({newer, older}));

  page.clearButton()->click();
  EXPECT_TRUE(h.activity.entries().empty());
  EXPECT_FALSE(page.emptyView()->isHidden());
  EXPECT_TRUE(page.rows().empty());
  // With the log empty again there is nothing left to clear, so the page is back in its first
  // state.
  EXPECT_FALSE(page.clearButton()->isEnabled());
}

TEST(DiagnosticsSnapshot, Empty) {
  test::ModelHarness h;
  // A new page is built on each call, but all of them share the one harness, whose log stays empty
  // throughout.
  test::forEveryLook(u"Settings/Diagnostics-empty"_s, [&] {
    auto page = std::make_unique<DiagnosticsSettings>(h.model);
    // A fixed size keeps the pictures independent of the page's own size hint.
    page->resize(620, 560);
    return page;
  });
}

}  // namespace
}  // namespace zor
