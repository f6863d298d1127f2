#pragma once

// The device page's first section: a column of cards that says what is known about the device:
// the error of a failed connection, the battery card, what the system and the device report, the
// capabilities and the HID interfaces. Each card is built anew only when what it shows changed, so
// open disclosures, the report button's "Copied" and the battery history stay.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "ZorCore/Support/Clock.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/DeviceDetail/OverviewPresentation.h"

class QHBoxLayout;
class QVBoxLayout;

namespace zor {

class AppModel;
class BatteryCard;
class CapabilitiesCard;
class DeferredRefresh;
class DriverInfoCard;
class HIDInterfacesCard;
class ManagedDevice;
class SystemInfoCard;

class DeviceOverviewTab final : public QWidget {
  Q_OBJECT

 public:
  DeviceOverviewTab(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr,
                    Clock& clock = SystemClock::shared());

  // Shows the current state at once (the tab otherwise catches up on the next turn of the event loop).
  void refresh();

  InlineMessage* errorMessage() const { return error_; }
  BatteryCard* batteryCard() const { return battery_; }
  SystemInfoCard* systemCard() const { return system_; }
  DriverInfoCard* driverCard() const { return driver_; }
  CapabilitiesCard* capabilitiesCard() const { return capabilities_; }
  HIDInterfacesCard* hidCard() const { return hid_; }

 private:
  void placeBattery();

  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  Clock& clock_;
  QVBoxLayout* column_;
  QHBoxLayout* infoRow_;
  InlineMessage* error_;
  BatteryCard* battery_ = nullptr;
  SystemInfoCard* system_ = nullptr;
  std::vector<InfoRowContent> systemRows_;
  DriverInfoCard* driver_ = nullptr;
  std::optional<DriverInfoContent> driverSpec_;
  CapabilitiesCard* capabilities_ = nullptr;
  HIDInterfacesCard* hid_ = nullptr;
  std::vector<HIDRowContent> hidRows_;
  DeferredRefresh* deferred_;
};

}  // namespace zor
