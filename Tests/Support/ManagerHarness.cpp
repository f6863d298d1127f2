/*
 * Runs a DeviceManager against fake discovery sources, drivers and a test clock, so tests can
 * drive it step by step. A test builds the harness, starts it, feeds device lists through the two
 * sources and then looks at events, devices or driver sessions. Most steps end by settling, so the
 * work they set off can run before the test checks its outcome.
 */
#include "Support/ManagerHarness.h"

#include "Support/Async.h"
#include "Support/TestClock.h"

namespace zor::test {

// The fixed lastSeen keeps records built from the same arguments identical from run to run. The
// vendor number is the one fakeDriver() puts in its model, so a product id given to both describes
// the same device.
DiscoveredDevice usbDevice(const QString& id, const QString& name, std::uint16_t productID, bool connected) {
  return DiscoveredDevice{.id = DeviceID(id),
                          .name = name,
                          .vendorID = 0x046D,
                          .productID = productID,
                          .transport = TransportKind::usb,
                          .deviceClass = DeviceClass::mouse,
                          .isConnected = connected,
                          .sources = {DiscoverySourceKind::hid},
                          .lastSeen = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC)};
}

// The model lists several transports, unknown included, so tests tell these drivers apart by
// product id.
std::shared_ptr<FakeDriver> fakeDriver(const QString& identifier, std::set<std::uint16_t> productIDs) {
  DeviceModel model{
      .name = identifier + QStringLiteral(" model"),
      .vendorID = 0x046D,
      .productIDs = std::move(productIDs),
      .transports = {TransportKind::usb, TransportKind::bluetoothLE, TransportKind::bluetoothClassic,
                     TransportKind::wirelessReceiver, TransportKind::unknown},
      .deviceClass = DeviceClass::mouse};
  return std::make_shared<FakeDriver>(FakeDriver::descriptorFor(identifier, {model}));
}

namespace {
DriverRegistry registryOf(const std::vector<std::shared_ptr<FakeDriver>>& drivers) {
  DriverRegistry registry;
  for (const auto& d : drivers) registry.registerDriver(d);
  return registry;
}
}  // namespace

ManagerHarness::ManagerHarness(std::vector<std::shared_ptr<FakeDriver>> drivers_,
                               DeviceManager::Timing timing)
    : drivers(std::move(drivers_)) {
  // Reads the member, because the parameter drivers_ has been moved from by now. The registry is
  // filled from the same shared drivers the harness keeps, which lets lastSession() look at them
  // later.
  manager = std::make_unique<DeviceManager>(registryOf(drivers), transports,
                                            std::vector<std::shared_ptr<DiscoverySource>>{hid, bluetooth},
                                            repository, bus, settings, std::move(timing), clock);
}

ManagerHarness::ManagerHarness(const std::function<DriverRegistry(Clock&)>& registry,
                               DeviceManager::Timing timing) {
  // The factory receives the harness's own clock, so drivers it builds can share time with the
  // manager. The members already exist when this body runs, and this constructor puts nothing in
  // drivers.
  manager = std::make_unique<DeviceManager>(registry(clock), transports,
                                            std::vector<std::shared_ptr<DiscoverySource>>{hid, bluetooth},
                                            repository, bus, settings, std::move(timing), clock);
}

ManagerHarness::~ManagerHarness() {
  // Let what the manager's end sets off run while the fakes still exist.
  manager.reset();
  settle();
}

void ManagerHarness::start() {
  // Waits for the start itself; the settle after it is for work that start leaves queued.
  await(manager->start());
  settle();
}

void ManagerHarness::stop() {
  await(manager->stop());
  settle();
}

void ManagerHarness::listHID(std::vector<DiscoveredDevice> devices) {
  hid->deliver(std::move(devices));
  settle();
}

void ManagerHarness::listBluetooth(std::vector<DiscoveredDevice> devices) {
  bluetooth->deliver(std::move(devices));
  settle();
}

void ManagerHarness::settle() const {
  TestClock::settle();
}

void ManagerHarness::advance(Duration d) {
  clock.advance(d);
}

// Settles first so that events from pending work are included, then empties the buffer, so a
// second call returns only what came since. The count is checked before each next(), which would
// otherwise have nothing to return and could leave the test waiting.
std::vector<ZorEvent> ManagerHarness::takeEvents() {
  settle();
  std::vector<ZorEvent> taken;
  while (events->bufferedCount() > 0) taken.push_back(*await(events->next({})));
  return taken;
}

std::shared_ptr<ManagedDevice> ManagerHarness::device(const QString& id) const {
  return manager->device(DeviceID(id));
}

// Gives null when the driver has no session yet, since back() on an empty list is undefined.
std::shared_ptr<FakeSession> ManagerHarness::lastSession(const std::shared_ptr<FakeDriver>& driver) const {
  return driver->sessions().empty() ? nullptr : driver->sessions().back();
}

}  // namespace zor::test
