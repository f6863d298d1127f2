#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <optional>

#include "Support/FakeTransport.h"
#include "Support/HIDPPSimulator.h"
#include "Support/TestClock.h"
#include "ZorDrivers/Logitech/HIDPPClient.h"

namespace {

using namespace std::chrono_literals;
using zor::Bytes;
using zor::HIDPPClient;

// Coroutines resume through the event loop, so the benchmarks need an application object.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "ZorBenchmarks";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
}

// Both live on the caller's stack until the exchange has ended.
zor::Task<void> capture(zor::Task<Bytes> call, std::optional<Bytes>* reply) {
  *reply = co_await call;
}

// One request and its reply through the client and the simulated mouse on an in-process channel: the
// gate, the time-limit race, tracing (off), matching, and every hop through the event loop. With the
// system clock each exchange also arms and drops a real timer, as it does in the application.
void exchanges(benchmark::State& state, zor::Clock& clock) {
  ensureApplication();
  auto device = std::make_shared<zor::test::HIDPPSimulator>();
  device->recordsReceived = false;
  auto interface = zor::test::ScriptedHIDInterface::create();
  zor::test::attach(device, interface);
  auto client = HIDPPClient::create(interface->openChannel(), 0xFF, HIDPPClient::defaultSoftwareID, clock);
  client->start();
  const std::uint8_t dpi = *device->indexOf(0x2201);

  for (auto _ : state) {
    std::optional<Bytes> reply;
    capture(client->call(dpi, 2, {0x00}, 2s, {}), &reply);
    while (!reply) QCoreApplication::processEvents();
    benchmark::DoNotOptimize(reply);
  }
  state.counters["exchanges_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void HIDPPExchangeSystemClock(benchmark::State& state) {
  exchanges(state, zor::SystemClock::shared());
}

void HIDPPExchangeVirtualTime(benchmark::State& state) {
  zor::TestClock clock;
  exchanges(state, clock);
}

// The matching rules alone, for one reply to the request in flight.
void HIDPPMatchReply(benchmark::State& state) {
  const Bytes report{0x11, 0xFF, 0x06, 0x26, 0x00, 0x03, 0xE8, 0x03, 0xE8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const HIDPPClient::RequestKind pending = HIDPPClient::FeatureRequest{0xFF, 0x06, 2};
  for (auto _ : state) {
    auto d = HIDPPClient::match(report, &pending, 0xFF, HIDPPClient::defaultSoftwareID);
    benchmark::DoNotOptimize(d);
  }
}

}  // namespace

BENCHMARK(HIDPPExchangeSystemClock)->Unit(benchmark::kMicrosecond);
BENCHMARK(HIDPPExchangeVirtualTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(HIDPPMatchReply);
