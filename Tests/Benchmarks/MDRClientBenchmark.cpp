#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>

#include "Support/Async.h"
#include "Support/TestClock.h"
#include "Support/ZorDrivers/MDRHeadsetSimulator.h"
#include "ZorDrivers/Sony/MDRClient.h"

// Request/reply exchanges through the MDR client and the headset simulator: framing, escaping,
// the serial gate, the timeout race, both acknowledgements and the resumptions through the event loop.

namespace {

using namespace std::chrono_literals;
using zor::Bytes;

// Coroutines resume through the event loop, so the benchmarks need an application object.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "ZorBenchmarks";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

void exchanges(benchmark::State& state, zor::Clock& clock) {
  ensureApplication();
  zor::test::MDRHeadsetSimulator headphones(clock);
  auto client = zor::MDRClient::create(headphones.stream(), clock);
  client->start();
  const Bytes request{0x22, 0x00};
  const Bytes reply{0x23, 0x00};
  for (auto _ : state) {
    Bytes answer = zor::test::await(client->send(request, reply, zor::MDR::DataType::dataMDR, 3s, {}));
    benchmark::DoNotOptimize(answer);
    if (answer.size() != 4) state.SkipWithError("wrong reply");
  }
  state.SetItemsProcessed(state.iterations());
  zor::test::await(client->close({}));
}

// Each request's deadline on a real boot-clock timer, as in the running system.
void BM_MDRExchangeSystemClock(benchmark::State& state) {
  exchanges(state, zor::SystemClock::shared());
}

// Deadlines on virtual time: the client's own cost without the timer's system calls.
void BM_MDRExchangeVirtualClock(benchmark::State& state) {
  zor::TestClock clock;
  exchanges(state, clock);
}

}  // namespace

BENCHMARK(BM_MDRExchangeSystemClock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MDRExchangeVirtualClock)->Unit(benchmark::kMicrosecond);
