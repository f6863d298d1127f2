#pragma once

#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

#include "ZorCore/Capabilities/Equalizer.h"
#include "ZorCore/Capabilities/NoiseControl.h"
#include "ZorCore/Model/BatteryReading.h"
#include "ZorCore/Model/DiscoveredDevice.h"

namespace zor {

// What a session reports without being asked.
class DriverEvent {
 public:
  struct Battery {
    BatteryReading reading;
    bool operator==(const Battery&) const = default;
  };
  struct NoiseControl {
    NoiseControlState state;
    bool operator==(const NoiseControl&) const = default;
  };
  struct Equalizer {
    EqualizerState state;
    bool operator==(const Equalizer&) const = default;
  };
  struct Message {
    QString text;
    bool operator==(const Message&) const = default;
  };
  // Every diverted control now held down; empty when all were released.
  struct DivertedControlsDown {
    std::vector<std::uint16_t> controls;
    bool operator==(const DivertedControlsDown&) const = default;
  };
  // Raw pointer movement while a control diverted with raw movement is held.
  struct DivertedMovement {
    std::int64_t dx;
    std::int64_t dy;
    bool operator==(const DivertedMovement&) const = default;
  };
  // The complete current list of devices paired to a receiver.
  struct PairedDevices {
    std::vector<DiscoveredDevice> devices;
    bool operator==(const PairedDevices&) const = default;
  };
  // The control channel ended; the session is no longer usable.
  struct TransportClosed {
    bool operator==(const TransportClosed&) const = default;
  };
  using Case = std::variant<Battery, NoiseControl, Equalizer, Message, DivertedControlsDown, DivertedMovement,
                            PairedDevices, TransportClosed>;

  explicit DriverEvent(Case c) : case_(std::move(c)) {}
  static DriverEvent battery(BatteryReading r) { return DriverEvent(Battery{std::move(r)}); }
  static DriverEvent noiseControl(NoiseControlState s) { return DriverEvent(NoiseControl{std::move(s)}); }
  static DriverEvent equalizer(EqualizerState s) { return DriverEvent(Equalizer{std::move(s)}); }
  static DriverEvent message(QString text) { return DriverEvent(Message{std::move(text)}); }
  static DriverEvent divertedControlsDown(std::vector<std::uint16_t> controls) {
    return DriverEvent(DivertedControlsDown{std::move(controls)});
  }
  static DriverEvent divertedMovement(std::int64_t dx, std::int64_t dy) {
    return DriverEvent(DivertedMovement{dx, dy});
  }
  static DriverEvent pairedDevices(std::vector<DiscoveredDevice> devices) {
    return DriverEvent(PairedDevices{std::move(devices)});
  }
  static DriverEvent transportClosed() { return DriverEvent(TransportClosed{}); }

  const Case& value() const { return case_; }
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  bool operator==(const DriverEvent&) const = default;

 private:
  Case case_;
};

}  // namespace zor
