/*
 * Pins the delivery rules of the event bus: a subscription is a stream with its own bounded
 * buffer, filled from the moment of subscribing, and the bus counts it until it ends. Tests read a
 * stream directly through drain or from a spawned task, which needs the event loop to run. A
 * stream may outlive its bus and keeps what it has buffered.
 */
#include <gtest/gtest.h>

#include "Support/Async.h"
#include "ZorCore/Events/EventBus.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor {
namespace {

ZorEvent applied(int n) {
  return ZorEvent::settingApplied(DeviceID(QStringLiteral("hid:1")), QStringLiteral("Mouse"),
                                  QString::number(n));
}

// Everything buffered in the stream, without waiting.
std::vector<ZorEvent> drain(AsyncChannel<ZorEvent>& events) {
  // The count is checked before next is called, because next on an empty open stream would wait
  // for an event that nobody is going to publish.
  std::vector<ZorEvent> taken;
  while (events.bufferedCount() > 0) taken.push_back(*test::await(events.next({})));
  return taken;
}

TEST(EventBus, SubscribersGetWhatIsPublishedAfterTheySubscribed) {
  auto bus = EventBus::create();
  bus->publish(applied(0));  // nobody listens: lost
  auto first = bus->subscribe(256);
  bus->publish(applied(1));
  auto second = bus->subscribe(256);
  bus->publish(applied(2));

  EXPECT_EQ(drain(*first), (std::vector{applied(1), applied(2)}));
  EXPECT_EQ(drain(*second), (std::vector{applied(2)}));
}

TEST(EventBus, SlowSubscriberKeepsTheNewest) {
  auto bus = EventBus::create();
  auto slow = bus->subscribe(256);
  auto small = bus->subscribe(2);
  for (int n = 0; n < 300; ++n) bus->publish(applied(n));

  std::vector<ZorEvent> expected;
  // 300 events meet 256 places, so the oldest 300 - 256 = 44 are dropped and 44 to 299 remain.
  for (int n = 44; n < 300; ++n) expected.push_back(applied(n));
  EXPECT_EQ(drain(*slow), expected);
  EXPECT_EQ(drain(*small), (std::vector{applied(298), applied(299)}));
}

// The parameters are taken by value, so the coroutine owns the stream and the counter while it is
// suspended.
Task<void> consumeAll(std::shared_ptr<AsyncChannel<ZorEvent>> events, std::shared_ptr<int> count,
                      std::stop_token token) {
  while (co_await events->next(token)) ++*count;
}

TEST(EventBus, EndedSubscriptionsLeaveTheBus) {
  auto bus = EventBus::create();
  auto kept = bus->subscribe(256);
  auto dropped = bus->subscribe(256);
  auto count = std::make_shared<int>(0);
  TaskHandle consumer = spawn([events = bus->subscribe(256), count](std::stop_token token) {
    return consumeAll(events, count, token);
  });
  ASSERT_EQ(bus->subscriberCount(), 3u);

  bus->publish(applied(1));
  test::drainEvents();
  EXPECT_EQ(*count, 1);

  // Two ways to end a subscription: stopping the task that reads it, and dropping the last
  // reference. Three subscribers become one.
  consumer.cancel();
  test::drainEvents();
  EXPECT_TRUE(consumer.isFinished());
  dropped.reset();
  EXPECT_EQ(bus->subscriberCount(), 1u);

  bus->publish(applied(2));
  test::drainEvents();
  EXPECT_EQ(*count, 1);
  EXPECT_EQ(drain(*kept), (std::vector{applied(1), applied(2)}));
}

TEST(EventBus, StreamOutlivingTheBusEndsQuietly) {
  auto bus = EventBus::create();
  auto events = bus->subscribe(4);
  bus->publish(applied(1));
  bus.reset();
  EXPECT_EQ(drain(*events), (std::vector{applied(1)}));
  events.reset();  // its termination finds no bus
}

}  // namespace
}  // namespace zor
