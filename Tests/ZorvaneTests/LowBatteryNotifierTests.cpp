/*
 * Follows low-battery events from the event bus to a desktop notification, first with a fake
 * notification center and then over D-Bus. The notifier subscribes when started, turns an event
 * into a title, body and sound, and posts them to its center. The D-Bus center sends them to the
 * notification server and remembers the server's ids so that a device's next notification replaces
 * its last. The later tests need a desktop session, and the last one starts a private session
 * whose server and bus it kills in turn.
 */
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusMetaType>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/LogCapture.h"
#include "Support/PrivateService.h"
#include "Support/ZorPersistence/KeptFiles.h"
#include "Support/Zorvane/DesktopSession.h"
#include "Support/Zorvane/FakeDesktop.h"
#include "ZorCore/Support/Defaults.h"
#include "Zorvane/FreedesktopNotifications.h"
#include "Zorvane/LowBatteryNotifier.h"

namespace zor {
namespace {

// The source decides the second sentence of the body: a vendor protocol reads as "Read from the
// device by Zorvane.", the operating system as "Reported by macOS."
BatteryReading percent(int value,
                       BatteryReading::Source source = BatteryReading::Source::vendorProtocol("fake")) {
  return BatteryReading(value, std::nullopt, BatteryReading::ChargingState::discharging, std::move(source),
                        BatteryReading::Precision::percentage, QDateTime::currentDateTimeUtc());
}

// The notifier is declared last because it is built from the bus, the settings and the center, and
// so it is also destroyed before them.
struct Notifier {
  explicit Notifier(bool installed = true) : notifier(bus, settings, center, installed) {}
  // Drains the event loop after publishing, so the outcome can be checked as soon as this returns.
  void publish(const ZorEvent& event) {
    bus->publish(event);
    test::drainEvents();
  }

  std::shared_ptr<EventBus> bus = EventBus::create();
  InMemoryDefaults defaults;
  ZorSettings settings{defaults};
  std::shared_ptr<test::FakeNotificationCenter> center = std::make_shared<test::FakeNotificationCenter>();
  LowBatteryNotifier notifier;
};

TEST(LowBatteryNotifier, PostsOneNotificationPerDeviceWithItsTexts) {
  Notifier n;
  n.notifier.start();
  n.notifier.start();  // once
  EXPECT_EQ(n.bus->subscriberCount(), 1u);
  n.publish(ZorEvent::lowBattery(DeviceID("bt:AC:80:0A:12:34:56"), "WH-1000XM5", percent(9)));
  // An ordinary battery event posts nothing even at 9%, and neither does a connection. The
  // notifier reacts to the low-battery event and does not judge the percentage itself.
  n.publish(ZorEvent::battery(DeviceID("usb:1"), "Mouse", percent(9)));
  n.publish(ZorEvent::deviceConnected(DeviceID("usb:1"), "Mouse"));
  n.publish(ZorEvent::lowBattery(DeviceID("usb:1"), "MX <b>Vertical</b>",
                                 percent(5, BatteryReading::Source::operatingSystem())));

  // The identifier is "low-battery-" followed by the device id, which gives a device one
  // notification of its own. The name is passed on unescaped, as escaping is left to the D-Bus
  // center.
  const std::vector<NotificationCenter::Notification> expected{
      {"low-battery-bt:AC:80:0A:12:34:56", "WH-1000XM5: low battery",
       "Battery at 9%. Read from the device by Zorvane.", "battery-low"},
      {"low-battery-usb:1", "MX <b>Vertical</b>: low battery", "Battery at 5%. Reported by macOS.",
       "battery-low"},
  };
  EXPECT_EQ(n.center->posted, expected);
}

TEST(LowBatteryNotifier, SilentWhenSwitchedOffOrNotInstalled) {
  Notifier n;
  n.notifier.start();
  n.settings.setNotificationsEnabled(false);
  n.publish(ZorEvent::lowBattery(DeviceID("usb:1"), "Mouse", percent(5)));
  EXPECT_TRUE(n.center->posted.empty());
  // Switching back on needs no new start, so the setting is read per event. The event at 5% is not
  // made up for: just the one at 4% is posted.
  n.settings.setNotificationsEnabled(true);
  n.publish(ZorEvent::lowBattery(DeviceID("usb:1"), "Mouse", percent(4)));
  EXPECT_EQ(n.center->posted.size(), 1u);

  // Without an installation the start does not subscribe at all, so the setting plays no part
  // here.
  Notifier bare(false);
  bare.notifier.start();
  EXPECT_FALSE(bare.notifier.isListening());
  EXPECT_EQ(bare.bus->subscriberCount(), 0u);
  bare.publish(ZorEvent::lowBattery(DeviceID("usb:1"), "Mouse", percent(5)));
  EXPECT_TRUE(bare.center->posted.empty());
}

TEST(LowBatteryNotifier, ARefusedNotificationDoesNotStopTheListener) {
  Notifier n;
  n.notifier.start();
  n.center->failure = NotificationError("not authorised");
  n.publish(ZorEvent::lowBattery(DeviceID("usb:1"), "Mouse", percent(5)));
  n.center->failure.reset();
  n.publish(ZorEvent::lowBattery(DeviceID("usb:2"), "Keyboard", percent(5)));
  // The fake center records a post before it refuses it, so both attempts are counted. The second
  // one shows that the listener survived the error.
  ASSERT_EQ(n.center->posted.size(), 2u);
  EXPECT_EQ(n.center->posted[1].identifier, "low-battery-usb:2");
}

TEST(FreedesktopNotifications, BodiesAreEscapedForServersThatReadMarkup) {
  // The angle brackets and the ampersand are escaped while quotation marks stay as they are. With
  // false, for a server that does not read markup, the text is unchanged.
  EXPECT_EQ(FreedesktopNotifications::bodyText("Battery at 5%. <b>R&D</b> \"x\"", true),
            "Battery at 5%. &lt;b&gt;R&amp;D&lt;/b&gt; \"x\"");
  EXPECT_EQ(FreedesktopNotifications::bodyText("<b>R&D</b>", false), "<b>R&D</b>");
}

// What the notification server receives: the texts, the sound hint, and for a device's second
// notification the id of its first, which it replaces.
TEST(DesktopSessionNotifications, TheServerGetsEachDevicesNotificationInPlaceOfTheLast) {
  const auto session = test::DesktopSession::join();
  ASSERT_TRUE(session);
  // The server numbers its notifications one after the other: this one tells where it stands.
  QDBusMessage probe =
      QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                     "org.freedesktop.Notifications", "Notify");
  // Notify's eight arguments in order. The id must be unsigned to fit the method's D-Bus
  // signature; 0 asks for a new notification, and -1 leaves the display time to the server.
  probe << QString("test") << 0u << QString() << QString("probe") << QString() << QStringList()
        << QVariantMap() << -1;
  const QDBusMessage probed = session->bus().call(probe);
  ASSERT_EQ(probed.type(), QDBusMessage::ReplyMessage) << probed.errorMessage().toStdString();
  const quint32 lastID = probed.arguments().value(0).toUInt();
  // Removes the probe from the recorded calls, so the counts below include just the notifier's
  // own.
  session->clearCalls(test::DesktopSession::notifications);

  auto bus = EventBus::create();
  InMemoryDefaults defaults;
  ZorSettings settings(defaults);
  LowBatteryNotifier notifier(bus, settings, std::make_shared<FreedesktopNotifications>(session->bus()),
                              true);
  notifier.start();
  bus->publish(ZorEvent::lowBattery(DeviceID("usb:1"), "Mouse & <i>Co</i>", percent(9)));
  bus->publish(ZorEvent::lowBattery(DeviceID("usb:2"), "Keyboard", percent(8)));
  // Published without waiting for the earlier two. To replace the first notification the center
  // needs the id from the server's reply, so the events have to be handled one after the other.
  bus->publish(ZorEvent::lowBattery(DeviceID("usb:1"), "Mouse & <i>Co</i>", percent(5)));

  const auto notifyCalls = [&] {
    std::vector<test::DesktopSession::Call> notify;
    for (auto& call : session->calls(test::DesktopSession::notifications)) {
      // The server also records its other methods, which would upset the count.
      if (call.method == "Notify") notify.push_back(std::move(call));
    }
    return notify;
  };
  ASSERT_TRUE(test::runUntil([&] { return notifyCalls().size() == 3; }));
  const auto calls = notifyCalls();
  // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
  const QVariantList& first = calls[0].arguments;
  ASSERT_EQ(first.size(), 8);
  EXPECT_EQ(first[0].toString(), "Zorvane");
  EXPECT_EQ(first[1].toUInt(), 0u);
  EXPECT_EQ(first[3].toString(), "Mouse & <i>Co</i>: low battery");  // the summary is plain text
  EXPECT_EQ(first[4].toString(), "Battery at 9%. Read from the device by Zorvane.");
  // A nested map arrives as a packed D-Bus argument and has to be unpacked before its keys can be
  // read.
  const QVariantMap hints = qdbus_cast<QVariantMap>(first[6]);
  EXPECT_EQ(hints.value("sound-name").toString(), "battery-low");
  EXPECT_EQ(calls[1].arguments[1].toUInt(), 0u);  // another device: a notification of its own
  // The first notification got the next id; the same device's next one replaces it.
  EXPECT_EQ(calls[2].arguments[1].toUInt(), lastID + 1);
  EXPECT_EQ(calls[2].arguments[4].toString(), "Battery at 5%. Read from the device by Zorvane.");

  // Markup in a body shows as text; without a sound none is asked for.
  FreedesktopNotifications notifications(session->bus());
  // The empty last text is the sound. `await` returns once the post has completed, so its call is
  // already recorded when the list is read.
  test::await(notifications.post({"x", "A", "<b>", ""}, {}));
  const auto more = notifyCalls();
  ASSERT_EQ(more.size(), 4u);
  EXPECT_EQ(more[3].arguments[4].toString(), "&lt;b&gt;");
  EXPECT_FALSE(qdbus_cast<QVariantMap>(more[3].arguments[6]).contains("sound-name"));
}

// The notification server goes away, then the whole session bus: each notification is refused
// with a reason, the listener goes on, the permission reads as not given, and the user's files are
// untouched.
TEST(PeerLossNotifications, TheServerAndItsBusGoneRefuseNotificationsAndNothingStops) {
  // Set up before anything else so that the check at the end covers the whole test.
  test::KeptFiles kept;
  auto desktop = test::PrivateService::start("start-desktop-session", "stop-desktop-session");
  ASSERT_TRUE(desktop);
  const QString address = "unix:path=" + desktop->file("bus");
  // A named connection of its own, so the bus can be killed without touching the connection that
  // other tests share.
  auto bus = QDBusConnection::connectToBus(address, "peer-loss-notifications");
  ASSERT_TRUE(bus.isConnected());
  auto center = std::make_shared<FreedesktopNotifications>(bus);
  // Shows that the server answers before it is killed. Otherwise the refusals below could have
  // another cause.
  ASSERT_TRUE(test::await(center->isAvailable({})));

  auto events = EventBus::create();
  ZorSettings settings(kept.defaults());
  LowBatteryNotifier notifier(events, settings, center, true);
  notifier.start();
  test::await(center->post({"low-battery-usb:1", "Mouse: low battery", "Battery at 9%.", ""}, {}));

  // The first of the session's two mock objects is the notification server.
  ASSERT_TRUE(desktop->kill("dbusmock"));
  EXPECT_FALSE(test::await(center->isAvailable({}), 3000));
  // The server is gone but the bus still runs, so this refusal has a different origin from the one
  // after the bus is killed. Here it is enough that a reason is given.
  const auto refused = test::expectError<NotificationError>([&] {
    test::await(center->post({"low-battery-usb:1", "Mouse: low battery", "Battery at 5%.", ""}, {}), 3000);
  });
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->message().isEmpty());
  {
    test::LogCapture log("app.zorvane.app", QtInfoMsg);
    events->publish(ZorEvent::lowBattery(DeviceID("usb:1"), "Mouse", percent(4)));
    // The notifier handles the event asynchronously and has no result to await, so its log line is
    // the sign that the refusal has been dealt with.
    ASSERT_TRUE(test::runUntil([&] { return !log.lines().isEmpty(); }, 3000));
    EXPECT_TRUE(log.lines().front().startsWith("The low-battery notification was not shown:"));
  }

  ASSERT_TRUE(desktop->kill("dbus-daemon"));
  // The client notices the loss of the bus with a delay. Waiting for it makes sure the next calls
  // meet a closed connection.
  ASSERT_TRUE(test::runUntil([&] { return !bus.isConnected(); }, 3000));
  EXPECT_FALSE(test::await(center->isAvailable({}), 3000));
  const auto noBus = test::expectError<NotificationError>([&] {
    test::await(center->post({"low-battery-usb:1", "Mouse: low battery", "Battery at 3%.", ""}, {}), 3000);
  });
  ASSERT_TRUE(noBus);
  EXPECT_EQ(noBus->message(), "No notification server is running.");
  {
    test::LogCapture log("app.zorvane.app", QtInfoMsg);
    // The listener has already met one refusal, so a log line for this event shows that it is
    // still subscribed and still trying.
    events->publish(ZorEvent::lowBattery(DeviceID("usb:1"), "Mouse", percent(3)));
    ASSERT_TRUE(test::runUntil([&] { return !log.lines().isEmpty(); }, 3000));
  }
  // Qt keeps a named connection registered until it is removed by name, even after the bus has
  // gone.
  QDBusConnection::disconnectFromBus("peer-loss-notifications");
  kept.expectIntact();
}

}  // namespace
}  // namespace zor
