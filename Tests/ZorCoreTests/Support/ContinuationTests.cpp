#include <gtest/gtest.h>

#include <QObject>

#include "Support/Async.h"
#include "ZorCore/Support/Continuation.h"

namespace zor {
namespace {

// A resumption whose target is deleted before it runs is dropped; it must not stay counted, or every
// later settle() spins through its whole bound waiting for it.
TEST(Continuation, DroppedResumptionIsNoLongerPending) {
  const int before = detail::pendingResumptions();
  auto* target = new QObject;
  bool ran = false;
  detail::postTo(target, [&ran] { ran = true; });
  EXPECT_EQ(detail::pendingResumptions(), before + 1);
  delete target;
  EXPECT_EQ(detail::pendingResumptions(), before);
  test::drainEvents();
  EXPECT_FALSE(ran);

  detail::postTo(detail::threadContext(), [&ran] { ran = true; });
  test::drainEvents();
  EXPECT_TRUE(ran);
  EXPECT_EQ(detail::pendingResumptions(), before);
}

}  // namespace
}  // namespace zor
