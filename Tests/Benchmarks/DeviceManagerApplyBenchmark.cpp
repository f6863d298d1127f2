#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <memory>
#include <set>
#include <vector>

#include "Support/Async.h"
#include "Support/FakeDriver.h"
#include "Support/FakeTransport.h"
#include "Support/ScriptedDiscoverySource.h"
#include "Support/TestClock.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Persistence/InMemoryRepository.h"
#include "ZorCore/Support/Defaults.h"

namespace {

using zor::test::FakeDriver;
using zor::test::ScriptedDiscoverySource;

constexpr int driverCount = 10;
constexpr std::uint16_t firstProduct = 0xB000;
// Ten products per driver; the last tenth of the products no driver claims.
constexpr int productsPerDriver = 10;
constexpr int productCount = driverCount * productsPerDriver + productsPerDriver;

void ensureApplication() {
  static int argc = 1;
  static char name[] = "ZorBenchmarks";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  // A line per bound driver would measure the terminal.
  QLoggingCategory::setFilterRules(QStringLiteral("app.zorvane.device-manager.info=false"));
}

zor::DriverRegistry tenDrivers() {
  zor::DriverRegistry registry;
  for (int d = 0; d < driverCount; ++d) {
    std::set<std::uint16_t> products;
    for (int p = 0; p < productsPerDriver; ++p)
      products.insert(std::uint16_t(firstProduct + d * productsPerDriver + p));
    zor::DeviceModel model{.name = QStringLiteral("Model %1").arg(d),
                           .vendorID = 0x046D,
                           .productIDs = products,
                           .transports = {zor::TransportKind::usb},
                           .deviceClass = zor::DeviceClass::mouse};
    registry.registerDriver(std::make_shared<FakeDriver>(
        FakeDriver::descriptorFor(QStringLiteral("bench.driver%1").arg(d), {model})));
  }
  return registry;
}

std::vector<zor::DiscoveredDevice> records(int n, const QDateTime& seen) {
  std::vector<zor::DiscoveredDevice> list;
  list.reserve(n);
  for (int i = 0; i < n; ++i) {
    list.push_back(zor::DiscoveredDevice{
        .id = zor::DeviceID(
            QStringLiteral("usb:046D:%1:sn-%2").arg(firstProduct + i % productCount, 4, 16).arg(i)),
        .name = QStringLiteral("Device %1").arg(n - i),
        .vendorID = 0x046D,
        .productID = std::uint16_t(firstProduct + i % productCount),
        .transport = zor::TransportKind::usb,
        .deviceClass = zor::DeviceClass::mouse,
        .isConnected = i % 3 != 0,
        .sources = {zor::DiscoverySourceKind::hid},
        .lastSeen = seen});
  }
  return list;
}

// A started manager on one scripted HID source, opening no sessions: the merge and the reconciling
// of the records is what is measured.
struct Bench {
  Bench() {
    manager = std::make_unique<zor::DeviceManager>(
        tenDrivers(), std::make_shared<zor::test::FakeTransportProvider>(),
        std::vector<std::shared_ptr<zor::DiscoverySource>>{source},
        std::make_shared<zor::InMemoryRepository>(), zor::EventBus::create(), settings,
        zor::DeviceManager::Timing(), clock);
    manager->setAllowsDriverSessions(false);
    QObject::connect(manager.get(), &zor::DeviceManager::devicesChanged, [this] { ++lists; });
    zor::test::await(manager->start());
  }
  // Delivers the list and runs the event loop until the manager has applied it.
  void deliver(std::vector<zor::DiscoveredDevice> list) {
    const int before = lists;
    source->deliver(std::move(list));
    while (lists == before) QCoreApplication::processEvents();
  }

  zor::TestClock clock;
  zor::InMemoryDefaults defaults;
  zor::ZorSettings settings{defaults};
  std::shared_ptr<ScriptedDiscoverySource> source =
      std::make_shared<ScriptedDiscoverySource>(zor::DiscoverySourceKind::hid);
  std::unique_ptr<zor::DeviceManager> manager;
  int lists = 0;
};

// n devices none of which the manager has seen: every record is created, matched against the ten
// drivers, announced and stored.
void DeviceManagerApplyNewDevices(benchmark::State& state) {
  ensureApplication();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<Bench>();
    auto list = records(n, bench->clock.now());
    state.ResumeTiming();
    bench->deliver(std::move(list));
    state.PauseTiming();
    bench.reset();
    zor::TestClock::settle();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

// The same n devices listed again, each seen anew: every record is compared and replaced, the
// drivers stay bound, the list is sorted again.
void DeviceManagerApplyKnownDevices(benchmark::State& state) {
  ensureApplication();
  const int n = static_cast<int>(state.range(0));
  Bench bench;
  bench.deliver(records(n, bench.clock.now()));
  std::vector<std::vector<zor::DiscoveredDevice>> lists{records(n, bench.clock.now().addSecs(1)),
                                                        records(n, bench.clock.now().addSecs(2))};
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = lists[next++ % 2];
    state.ResumeTiming();
    bench.deliver(std::move(list));
  }
  state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(DeviceManagerApplyNewDevices)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(DeviceManagerApplyKnownDevices)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);
