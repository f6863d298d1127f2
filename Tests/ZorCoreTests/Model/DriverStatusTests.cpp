/*
 * Checks DriverStatus as a value: its display text, readiness, equality and hash. A status is a
 * case that may carry a requirement or an error message. The payload always counts for equality,
 * but only the requirement shows up in the display text.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "ZorCore/Model/DriverStatus.h"

namespace zor {
namespace {

constexpr auto inputMonitoring = ConnectionRequirement::inputMonitoring;
constexpr auto bluetooth = ConnectionRequirement::bluetooth;
constexpr auto deviceConnected = ConnectionRequirement::deviceConnected;

TEST(DriverStatusTest, DisplayNames) {
  // The text for a missing permission is "Needs " plus the name of the requirement. A failure
  // reads "Error" whatever its message, even an empty one, so the message has to be shown
  // separately. The ellipsis is a single character; three dots would not match.
  const std::pair<DriverStatus, QString> cases[] = {
      {DriverStatus::noDriver(), "No driver"},
      {DriverStatus::idle(), "Inactive"},
      {DriverStatus::waitingForPermission(inputMonitoring), "Needs Input Monitoring"},
      {DriverStatus::waitingForPermission(bluetooth), "Needs Bluetooth"},
      {DriverStatus::waitingForPermission(deviceConnected), "Needs Device connected to this Mac"},
      {DriverStatus::connecting(), QString::fromUtf8("Connecting\u2026")},
      {DriverStatus::ready(), "Ready"},
      {DriverStatus::failed("Timed out"), "Error"},
      {DriverStatus::failed(""), "Error"},
  };
  for (const auto& [status, name] : cases) EXPECT_EQ(status.displayName(), name);
  // A default-constructed status equals noDriver in its text, not idle.
  EXPECT_EQ(DriverStatus().displayName(), "No driver");
}

TEST(DriverStatusTest, IsReadyOnlyForReady) {
  EXPECT_TRUE(DriverStatus::ready().isReady());
  for (const auto& s : {DriverStatus::noDriver(), DriverStatus::idle(), DriverStatus::connecting(),
                        DriverStatus::waitingForPermission(bluetooth), DriverStatus::failed("x")}) {
    EXPECT_FALSE(s.isReady()) << s.displayName().toStdString();
  }
}

TEST(DriverStatusTest, EqualityAndHashingFollowCaseAndPayload) {
  EXPECT_EQ(DriverStatus::failed("a"), DriverStatus::failed("a"));
  EXPECT_NE(DriverStatus::failed("a"), DriverStatus::failed("b"));
  EXPECT_EQ(DriverStatus::waitingForPermission(bluetooth), DriverStatus::waitingForPermission(bluetooth));
  EXPECT_NE(DriverStatus::waitingForPermission(bluetooth),
            DriverStatus::waitingForPermission(inputMonitoring));
  EXPECT_NE(DriverStatus::idle(), DriverStatus::noDriver());

  // Six entries hold two duplicates. The four left are two failures with different messages, one
  // waiting status and ready.
  QSet<DriverStatus> set{DriverStatus::failed("a"),
                         DriverStatus::failed("a"),
                         DriverStatus::failed("b"),
                         DriverStatus::waitingForPermission(bluetooth),
                         DriverStatus::waitingForPermission(bluetooth),
                         DriverStatus::ready()};
  EXPECT_EQ(set.size(), 4);
  EXPECT_EQ(qHash(DriverStatus::failed("a")), qHash(DriverStatus::failed("a")));
}

}  // namespace
}  // namespace zor
