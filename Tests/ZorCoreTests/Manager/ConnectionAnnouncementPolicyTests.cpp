/*
 * Checks when a connecting device is worth announcing: not in the quiet period after launch, and
 * not after an absence shorter than the minimum. The policy remembers a device's last
 * disconnection, and shouldAnnounce can use that record up, so asking twice may give two answers.
 * Times are passed in, so no clock is involved.
 */
#include <gtest/gtest.h>

#include "ZorCore/Manager/ConnectionAnnouncementPolicy.h"

namespace zor {
namespace {

const QDateTime launch(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
const DeviceID mouse(QStringLiteral("hid:046d:b020"));
const DeviceID headset(QStringLiteral("bt:AC:80:0A:12:34:56"));

QDateTime at(double seconds) {
  return launch.addMSecs(qint64(seconds * 1000));
}

TEST(ConnectionAnnouncementPolicy, QuietPeriodAfterLaunchIncludesItsEnd) {
  const std::pair<double, bool> cases[] = {{0, false}, {5, false}, {9.999, false}, {10, true}, {3600, true}};
  for (const auto& [seconds, announced] : cases) {
    ConnectionAnnouncementPolicy policy(launch);
    EXPECT_EQ(policy.shouldAnnounce(mouse, at(seconds)), announced) << seconds;
  }
}

TEST(ConnectionAnnouncementPolicy, AbsenceOfAtLeastTheMinimumIsAnnounced) {
  const std::pair<double, bool> cases[] = {
      {0, false}, {899, false}, {899.999, false}, {900, true}, {901, true}};
  for (const auto& [away, announced] : cases) {
    ConnectionAnnouncementPolicy policy(launch);
    // The device leaves at 100 s, well past the 10 s quiet period, so the length of the absence
    // alone decides.
    policy.disconnected(headset, at(100));
    EXPECT_EQ(policy.shouldAnnounce(headset, at(100 + away)), announced) << away;
  }
}

TEST(ConnectionAnnouncementPolicy, RecordSurvivesTheQuietPeriodAndIsUsedUpAfter) {
  ConnectionAnnouncementPolicy policy(launch);
  policy.disconnected(headset, at(1));
  EXPECT_FALSE(policy.shouldAnnounce(headset, at(5)));   // quiet: the record stays
  EXPECT_FALSE(policy.shouldAnnounce(headset, at(20)));  // away 19 s: no, and the record is gone
  EXPECT_TRUE(policy.shouldAnnounce(headset, at(21)));   // no new disconnection: announced
  EXPECT_TRUE(policy.shouldAnnounce(mouse, at(21)));     // never seen away

  policy.disconnected(headset, at(30));
  policy.disconnected(headset, at(1000));  // a later disconnection replaces the earlier one
  // Counted from 1000 s the absence is 100 s, below the 900 s minimum; counted from 30 s it would
  // be 1070 s and announced.
  EXPECT_FALSE(policy.shouldAnnounce(headset, at(1100)));
}

TEST(ConnectionAnnouncementPolicy, TunableLimits) {
  ConnectionAnnouncementPolicy policy(launch);
  policy.launchQuietPeriod = ConnectionAnnouncementPolicy::Seconds(0);
  policy.minimumAbsence = ConnectionAnnouncementPolicy::Seconds(60);
  policy.disconnected(mouse, at(0));
  // An absence of 60 s would be too short under the default limit.
  EXPECT_TRUE(policy.shouldAnnounce(mouse, at(60)));
}

}  // namespace
}  // namespace zor
