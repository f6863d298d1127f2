// Thirty devices appear, vanish, connect, fail and time out in random order over simulated hours;
// after every step the manager's records must agree with the sessions, and after stop() nothing may
// be left open or running.

#include <gtest/gtest.h>

#include <random>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

constexpr int deviceCount = 30;
constexpr std::uint16_t mouseProduct = 0xB020;
constexpr std::uint16_t headsetProduct = 0xB021;
// Matches neither driver's product IDs, so these devices must stay at noDriver.
constexpr std::uint16_t unsupportedProduct = 0x0001;

// models_ holds what the simulated world looks like and the manager holds what it made of it. Each
// step act() changes one thing, settle() lets the tasks run, and check() compares the two.
class Soak {
 public:
  // All choices come from random_, so a seed that fails gives the same sequence again with the
  // same standard library. The two script changes and the device mix below are fixed, not drawn.
  explicit Soak(std::uint32_t seed)
      : random_(seed), mouse_(test::fakeDriver("fake.mouse", {mouseProduct})), headset_(headsetDriver()) {
    for (const auto& driver : {mouse_, headset_}) {
      driver->script().offered = {DeviceCapability::batteryMonitoring};
      driver->script().battery = BatteryReading(
          70, std::nullopt, BatteryReading::ChargingState::discharging,
          BatteryReading::Source::vendorProtocol(driver->descriptor().identifier),
          BatteryReading::Precision::percentage, QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
      // Every connect() waits until the soak lets it go, fails it, or it times out.
      driver->script().held = {"connect"};
    }
    h_ = std::make_unique<test::ManagerHarness>(std::vector{mouse_, headset_});
    for (int i = 0; i < deviceCount; ++i) {
      // Of the thirty, 9, 19 and 29 are unsupported, the six with i % 5 == 3 are headsets and the
      // other 21 are mice. The first two tests cannot overlap, as i % 10 == 9 implies i % 5 == 4.
      const auto product = i % 10 == 9 ? unsupportedProduct : i % 5 == 3 ? headsetProduct : mouseProduct;
      // Every fourth is a HID identity over Bluetooth: never stored, so removed when it goes.
      const bool overBluetooth = i % 4 == 0;
      // Device 4 becomes "hid:046D:b020:reg-4", device 1 "usb:soak-1". check() tells stored
      // devices from others by the "hid:" prefix, so the two must change together.
      const auto id = overBluetooth
                          ? QStringLiteral("hid:046D:%1:reg-%2").arg(product, 4, 16, QLatin1Char('0')).arg(i)
                          : QStringLiteral("usb:soak-%1").arg(i);
      auto record = test::usbDevice(id, QStringLiteral("Device %1").arg(i), product);
      if (overBluetooth) record.transport = TransportKind::bluetoothLE;
      // Absent at first, but switched on, so that a first appearance already lists a connected
      // device.
      models_.push_back({record, false, true, false});
    }
  }

  // Stops (and checks what stop() leaves) every `stopEvery` steps, then starts again.
  void run(int steps, int stopEvery) {
    h_->start();
    for (int step = 1; step <= steps; ++step) {
      const auto what = act();
      h_->settle();
      SCOPED_TRACE(testing::Message() << "step " << step << ": " << what);
      check();
      // With 2000 steps and a stop every 250 there are eight stops and seven restarts; after the
      // last step the manager stays stopped.
      if (step % stopEvery == 0) {
        stopAndCheck();
        if (step < steps) h_->start();
      }
      // Later steps would only repeat the first disagreement. This also catches an ASSERT in
      // check(), which returns from check() alone.
      if (testing::Test::HasFailure()) return;
    }
  }

  std::chrono::seconds simulated() const {
    return std::chrono::duration_cast<std::chrono::seconds>(h_->clock.uptime());
  }

 private:
  struct Model {
    DiscoveredDevice record;
    bool present;
    bool connected;
    // Never reset: a stored device that was listed once must stay known while it is absent.
    bool everListed;
    // The device's status when it stopped being connected, while it stays so.
    std::optional<DriverStatus> statusWhenLost = std::nullopt;
  };

  static std::shared_ptr<test::FakeDriver> headsetDriver() {
    auto descriptor = test::fakeDriver("fake.headset", {headsetProduct})->descriptor();
    // Makes the headsets depend on the Bluetooth permission that act() switches, whereas the mice
    // connect without it.
    descriptor.requirements = {ConnectionRequirement::bluetooth};
    return std::make_shared<test::FakeDriver>(descriptor);
  }

  // Yields 0 to n - 1, so n must be at least 1; callers test for an empty list first.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // Includes sessions that have ended, because those are the ones that might have left a channel
  // open.
  std::vector<std::shared_ptr<test::FakeSession>> allSessions() const {
    auto all = mouse_->sessions();
    all.insert(all.end(), headset_->sessions().begin(), headset_->sessions().end());
    return all;
  }

  void list() {
    // Nothing that happens to a device after it went away may fail it: its attempts are stale.
    for (auto& m : models_) {
      const bool connectedNow = m.present && m.connected;
      if (connectedNow) {
        m.statusWhenLost.reset();
      } else if (!m.statusWhenLost) {
        // Read before the new list is delivered, so this is the status from before the manager
        // reacts. It is taken once per absence, and later lists do not overwrite it.
        const auto device = h_->manager->device(m.record.id);
        m.statusWhenLost = device ? device->status() : DriverStatus::noDriver();
      }
    }
    std::vector<DiscoveredDevice> listed;
    for (auto& m : models_) {
      // Vanishing is shown by leaving the device out of the list; a device switched off stays in
      // it with isConnected false.
      if (!m.present) continue;
      m.everListed = true;
      auto record = m.record;
      record.isConnected = m.connected;
      record.lastSeen = h_->clock.now();
      listed.push_back(record);
    }
    h_->hid->deliver(std::move(listed));
  }

  // May return a stored device that is absent at the moment, so user actions reach those as well.
  std::shared_ptr<ManagedDevice> someDevice() {
    return h_->manager->devices().empty() ? nullptr
                                          : h_->manager->devices()[pick(int(h_->manager->devices().size()))];
  }

  std::exception_ptr someError() {
    switch (pick(3)) {
      case 0:
        return std::make_exception_ptr(TransportError::channelBusy());
      case 1:
        return std::make_exception_ptr(TransportError::notPermitted(ConnectionRequirement::bluetooth));
      default:
        return std::make_exception_ptr(DriverError::identificationFailed(QStringLiteral("soak")));
    }
  }

  std::string act() {
    // Calls still running have to stay, as a disconnect may hang for many steps.
    std::erase_if(calls_, [](const auto& call) { return call->done(); });
    // The limits below are cumulative percentages: 22 means 22 % appear or vanish, 34 the next 12
    // % switch on or off, down to the last 2 % that rescan.
    const int roll = pick(100);
    if (roll < 22) {
      auto& m = models_[pick(deviceCount)];
      m.present = !m.present;
      list();
      return m.present ? "appears" : "vanishes";
    }
    if (roll < 34) {
      auto& m = models_[pick(deviceCount)];
      // May pick an absent device: the list is then delivered again with the same devices, and the
      // switch shows when this one returns.
      m.connected = !m.connected;
      list();
      return m.connected ? "switched on" : "switched off";
    }
    if (roll < 50) {
      std::vector<std::shared_ptr<test::FakeSession>> pending;
      for (const auto& s : allSessions()) {
        if (s->waiting("connect") > 0) pending.push_back(s);
      }
      if (pending.empty()) return "no pending connect";
      const auto& session = pending[pick(int(pending.size()))];
      if (chance(0.6)) {
        session->release("connect");
        return "connect succeeds";
      }
      session->fail("connect", someError());
      return "connect fails";
    }
    if (roll < 72) {
      // From 100 ms to 60.099 s, about 30 s on average. Some 440 of 2000 steps land here, which
      // comes to roughly 3.7 hours.
      const auto d = std::chrono::milliseconds(100 + pick(60'000));
      h_->advance(d);
      return "time passes";
    }
    if (roll < 80) {
      const auto device = someDevice();
      if (!device || !device->session) return "no session for an event";
      // The cast holds because the harness is given fake drivers only, whose sessions are
      // FakeSessions.
      const auto session = std::static_pointer_cast<test::FakeSession>(device->session);
      switch (pick(4)) {
        case 0:
          session->emitEvent(DriverEvent::battery(*mouse_->script().battery));
          return "battery event";
        case 1:
          session->emitEvent(DriverEvent::transportClosed());
          return "transport closed";
        case 2:
          // Ends the event stream without a transportClosed before it, a separate way for a
          // session to be lost.
          session->events()->finish();
          return "events end";
        default:
          session->emitEvent(DriverEvent::message(QStringLiteral("hello")));
          return "message";
      }
    }
    if (roll < 85) {
      const auto device = someDevice();
      if (!device) return "nobody to disconnect";
      // Started but not awaited: with disconnects held, waiting here would stall the whole run.
      calls_.push_back(std::make_unique<test::Started<void>>(h_->manager->disconnect(device)));
      return "user disconnects";
    }
    if (roll < 90) {
      const auto device = someDevice();
      if (!device) return "nobody to connect";
      calls_.push_back(std::make_unique<test::Started<void>>(h_->manager->connect(device)));
      return "user connects";
    }
    if (roll < 93) {
      // Changes only what the fake transports report; no manager method is called to announce it.
      auto& status = h_->transports->statuses[ConnectionRequirement::bluetooth];
      status = status == PermissionStatus::granted ? PermissionStatus::denied : PermissionStatus::granted;
      return "Bluetooth permission changes";
    }
    if (roll < 95) {
      auto& failures = mouse_->script().failures;
      // erase() returns 0 if reads were not failing, and then the failure is put in; otherwise it
      // has just been removed.
      if (failures.erase("readBattery") == 0) failures["readBattery"] = someError();
      return "battery reads start or stop failing";
    }
    if (roll < 97) {
      // Disconnects that take a while: whatever happens meanwhile must win over the old session.
      auto& held = mouse_->script().held;
      if (held.erase("disconnect") == 0) {
        held.insert("disconnect");
        return "disconnects hang";
      }
      // Taking "disconnect" out of the script frees later calls only, so those already waiting are
      // released one by one.
      for (const auto& s : allSessions()) s->release("disconnect");
      return "disconnects finish";
    }
    if (roll < 98) {
      h_->settings.setAutoConnect(!h_->settings.autoConnect());
      return "automatic connection toggled";
    }
    calls_.push_back(std::make_unique<test::Started<void>>(h_->manager->rescan()));
    return "rescan";
  }

  // Looks from three sides: each record against its own status, each model against the manager's
  // list, and each session against the device that should own it.
  void check() {
    const auto& devices = h_->manager->devices();
    std::set<DeviceID> listedOnce;
    for (const auto& d : devices) {
      SCOPED_TRACE(d->id().rawValue().toStdString());
      EXPECT_TRUE(listedOnce.insert(d->id()).second) << "listed twice";
      EXPECT_EQ(h_->manager->device(d->id()), d);
      const auto& status = d->status();
      const bool busy = status.isReady() || status == DriverStatus::connecting();
      if (!d->isPresent()) {
        EXPECT_FALSE(d->session) << "session open for an absent device";
        EXPECT_FALSE(d->sessionToken);
      }
      if (status.isReady()) {
        EXPECT_TRUE(d->session && d->sessionToken);
        // Both drivers offer battery monitoring, so a ready device must have that handle.
        EXPECT_TRUE(d->handles().battery);
        EXPECT_TRUE(d->isConnected());
      } else if (status == DriverStatus::connecting()) {
        // While a failed attempt's session disconnects, the attempt still holds the token.
        EXPECT_TRUE(d->sessionToken);
      } else {
        EXPECT_FALSE(d->session) << "a session without ready or connecting";
        EXPECT_FALSE(d->sessionToken);
        EXPECT_FALSE(d->handles().battery);
      }
      if (const auto* failed = status.as<DriverStatus::Failed>()) {
        EXPECT_EQ(d->lastError(), failed->message);
        // A failure is not final: a next attempt must be planned as long as the device shows it.
        EXPECT_TRUE(d->nextRetry);
      }
      EXPECT_EQ(d->hasDriver(), status != DriverStatus::noDriver());
      if (!busy && d->session) ADD_FAILURE() << "idle with a session";
    }
    for (const auto& m : models_) {
      const auto device = h_->manager->device(m.record.id);
      SCOPED_TRACE(m.record.id.rawValue().toStdString());
      const bool stored = !m.record.id.rawValue().startsWith("hid:");
      // A device may keep the failure it had when it was lost, but not gain one. If it vanishes
      // while connecting and that attempt then times out, it must not turn to failed.
      if (device && m.statusWhenLost && device->status().as<DriverStatus::Failed>()) {
        EXPECT_EQ(device->status(), *m.statusWhenLost) << "failed after it went away";
      }
      if (m.present) {
        // Guards the uses of `device` below, which would otherwise go through a null pointer.
        ASSERT_TRUE(device);
        EXPECT_TRUE(device->isPresent());
        EXPECT_EQ(device->snapshot().isConnected, m.connected);
      } else if (m.everListed && stored) {
        // Stored devices outlive their absence and are only marked as not present.
        ASSERT_TRUE(device);
        EXPECT_FALSE(device->isPresent());
      } else {
        EXPECT_FALSE(device) << "an absent device that is not known is kept";
      }
    }
    EXPECT_EQ(listedOnce.size(), devices.size());
    // A channel is open only for a device's current session, or while its disconnect is under way.
    for (const auto& s : allSessions()) {
      // A held disconnect has not closed its channel yet, so an open one is expected there.
      if (!s->isChannelOpen() || s->waiting("disconnect") > 0) continue;
      const auto device = h_->manager->device(s->device().id);
      EXPECT_TRUE(device && device->session == s)
          << "a channel left open: " << s->device().id.rawValue().toStdString();
    }
  }

  void stopAndCheck() {
    // Disconnects complete; connects still waiting are left for stop() to end.
    for (const auto& driver : {mouse_, headset_}) driver->script().held.erase("disconnect");
    for (const auto& s : allSessions()) s->release("disconnect");
    h_->settle();

    h_->stop();

    EXPECT_FALSE(h_->manager->isRunning());
    EXPECT_EQ(h_->manager->runningTaskCount(), 0u);
    for (const auto& d : h_->manager->devices()) {
      SCOPED_TRACE(d->id().rawValue().toStdString());
      EXPECT_FALSE(d->session);
      EXPECT_FALSE(d->sessionToken);
      EXPECT_FALSE(d->status().isReady() || d->status() == DriverStatus::connecting());
    }
    for (const auto& s : allSessions()) {
      EXPECT_FALSE(s->isChannelOpen()) << s->device().id.rawValue().toStdString();
      // stop() must have ended the held connects, since nothing here released them.
      EXPECT_EQ(s->waiting("connect"), 0);
    }
    const auto sessions = allSessions().size();
    // Gives a retry or timer that survived stop() an hour to fire; the count taken before would
    // then no longer match.
    h_->advance(1h);
    EXPECT_EQ(allSessions().size(), sessions) << "a session was opened after stop()";
  }

  std::mt19937 random_;
  std::shared_ptr<test::FakeDriver> mouse_;
  std::shared_ptr<test::FakeDriver> headset_;
  std::unique_ptr<test::ManagerHarness> h_;
  std::vector<Model> models_;
  // Declared last and therefore destroyed first, so calls still pending go before the harness and
  // its manager.
  std::vector<std::unique_ptr<test::Started<void>>> calls_;
};

TEST(DeviceManagerSoak, ThirtyDevicesOverSimulatedHours) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Soak soak(seed);
    soak.run(2000, 250);
    // Leaves out the remaining seeds after a failure, so the report ends with the seed and step
    // that caused it.
    if (HasFailure()) return;
    EXPECT_GE(soak.simulated(), 2h);
  }
}

}  // namespace
}  // namespace zor
