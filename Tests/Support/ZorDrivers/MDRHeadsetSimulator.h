#pragma once

// The MDR headset model on the far end of a fake byte stream, for driver and manager tests.
//
//   TestClock clock;
//   MDRHeadsetSimulator headphones(clock);
//   headphones.attach(provider, "AC:80:0A:00:00:01");   // opened for the MDR v2 service
//   headphones.headset().state.batteryLevel = 42;     // the model: state, rules, records
//   headphones.notify({0x25, 0x00, 0x32, 0x01});       // a notification, now
//   headphones.hangUp();                               // the peer closes the channel
//
// Whatever the host writes goes to the model at once; what it answers arrives as incoming chunks
// right away, or after the answer's delay on the given clock.

#include <QString>
#include <memory>

#include "Support/FakeTransport.h"
#include "Support/TestClock.h"
#include "Support/ZorDrivers/MDRHeadsetModel.h"

namespace zor::test {

class MDRHeadsetSimulator {
 public:
  // The clock runs delayed answers and must outlive them.
  explicit MDRHeadsetSimulator(Clock& clock = SystemClock::shared());

  MDRHeadsetModel& headset() { return shared_->model; }
  const std::shared_ptr<FakeByteStream>& stream() const { return stream_; }

  // The provider hands this simulator's stream out for the address and the MDR v2 service.
  void attach(FakeTransportProvider& provider, const QString& bluetoothAddress) const;
  void notify(Bytes payload);
  void hangUp();

 private:
  struct Shared {
    MDRHeadsetModel model;
    Clock* clock;
    std::weak_ptr<FakeByteStream> stream;
  };
  // Chunks without delay are returned for delivery now; delayed ones are sent later.
  static std::vector<Bytes> route(const std::shared_ptr<Shared>& shared,
                                  std::vector<MDRHeadsetModel::Output> outputs);

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<FakeByteStream> stream_ = FakeByteStream::create();
};

}  // namespace zor::test
