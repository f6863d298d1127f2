/*
 * Records what is asked of the notification and launch services and answers from fields the test
 * sets.
 */
#include "Support/Zorvane/FakeDesktop.h"

namespace zor::test {

Task<bool> FakeNotificationCenter::isAvailable(std::stop_token) {
  ++availabilityQueries;
  co_return available;
}

Task<void> FakeNotificationCenter::post(Notification notification, std::stop_token) {
  // Stored before the throw below, which throws a copy, so later posts fail too.
  posted.push_back(std::move(notification));
  if (failure) throw *failure;
  co_return;
}

std::optional<QString> FakeProcessLauncher::startDetached(const QString& program,
                                                          const QStringList& arguments) {
  started.push_back({program, arguments});
  return failure;
}

}  // namespace zor::test
