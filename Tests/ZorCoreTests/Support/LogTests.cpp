/*
 * Pins the category names and the redaction of private values, both of which shape what ends up in
 * the log.
 */
#include <gtest/gtest.h>

#include "ZorCore/Support/Log.h"

namespace zor {
namespace {

TEST(Log, CategoriesShareTheSubsystem) {
  // Holds the functions, not the categories, so each category is fetched when the loop calls it.
  const std::pair<const QLoggingCategory& (*)(), const char*> cases[] = {
      {Log::discovery, "app.zorvane.discovery"},     {Log::manager, "app.zorvane.device-manager"},
      {Log::drivers, "app.zorvane.drivers"},         {Log::transport, "app.zorvane.transport"},
      {Log::persistence, "app.zorvane.persistence"}, {Log::app, "app.zorvane.app"},
  };
  for (const auto& [category, name] : cases) {
    EXPECT_STREQ(category().categoryName(), name);
    EXPECT_TRUE(
        QString::fromLatin1(category().categoryName()).startsWith(QLatin1String(Log::subsystem) + u'.'));
  }
}

TEST(Log, PrivateValuesAreRedactedByDefault) {
  // The redaction below holds only while private values are hidden, so the test stops here if they
  // are shown.
  ASSERT_FALSE(Log::showsPrivateValues());
  EXPECT_EQ(Log::priv(QStringLiteral("AA:BB:CC:DD:EE:FF")), QStringLiteral("<private>"));
  EXPECT_EQ(Log::pub(QStringLiteral("MX Vertical")), QStringLiteral("MX Vertical"));
}

}  // namespace
}  // namespace zor
