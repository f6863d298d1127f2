#pragma once

// What the overview tab's cards show, as plain values worked out from the device; the widgets only
// lay them out.
//
//   systemInfoRows(device)        "Reported by macOS": name, manufacturer, IDs, connection, …
//   driverInfo(device)            "Reported by the device" or "Identification", with its rows
//   capabilitiesCard(device)      one of the three forms, with sorted pills
//   batteryNote(device)           the note when the system reports another level than the device
//   historySamples(samples, r)    the samples the chart draws for the current reading

#include <QDateTime>
#include <QPointF>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "ZorCore/Capabilities/DeviceCapability.h"
#include "ZorCore/Model/BatteryReading.h"
#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Persistence/BatterySample.h"

namespace zor {

class ManagedDevice;

struct InfoRowContent {
  QString label;
  QString value;
  bool monospaced = false;
  bool operator==(const InfoRowContent&) const = default;
};

// ---- Battery card -------------------------------------------------------------------------------

// A reading, earbud parts or battery monitoring gives the device a battery card.
bool showsBatteryCard(const ManagedDevice& device);
// "Read from the device by Zorvane · exact percentage", or the approximate wording.
QString batterySourceLine(const BatteryReading& reading);
// "macOS reports 75% for this device. …" when the system's percentage differs from a reading taken
// from the device; none otherwise.
std::optional<QString> batteryNote(const ManagedDevice& device);
// The samples of the kind of the current reading (the device's own protocol, or the system's when
// the reading came from it or there is none), in their order.
std::vector<BatterySample> historySamples(const std::vector<BatterySample>& samples,
                                          const std::optional<BatteryReading>& reading);
// The chart shows from two samples on.
bool showsHistoryChart(const std::vector<BatterySample>& history);
// One point per sample with a percentage: x the time in milliseconds since the epoch, y the percent.
std::vector<QPointF> historyPoints(const std::vector<BatterySample>& history);

// ---- Information cards --------------------------------------------------------------------------

std::vector<InfoRowContent> systemInfoRows(const ManagedDevice& device);

// Device information or a firmware component gives the device a driver card.
bool showsDriverInfo(const ManagedDevice& device);
struct DriverInfoContent {
  QString title;
  QString subtitle;
  std::vector<InfoRowContent> rows;
  std::vector<InfoRowContent> technicalDetails;  // empty: no disclosure
  bool operator==(const DriverInfoContent&) const = default;
};
DriverInfoContent driverInfo(const ManagedDevice& device);

struct CapabilityPill {
  QString text;
  bool offered;  // the session offers it now (else only declared)
  QString symbol;
  bool operator==(const CapabilityPill&) const = default;
};
struct CapabilitiesContent {
  enum class Form { identified, noDriver, capabilities };
  Form form;
  QString title;
  QString subtitle;
  // identified: the driver's name and notes; noDriver: what is known without a driver.
  QString text;
  std::vector<CapabilityPill> pills;
  bool operator==(const CapabilitiesContent&) const = default;
};
CapabilitiesContent capabilitiesCard(const ManagedDevice& device);
// What the system reports of a device without a driver, as one sentence.
QString accessibleData(const DiscoveredDevice& device);

struct HIDRowContent {
  QString usages;
  QString sizes;
  bool vendor;
  bool operator==(const HIDRowContent&) const = default;
};
QString hidInterfacesTitle(const DiscoveredDevice& device);
std::vector<HIDRowContent> hidRows(const DiscoveredDevice& device);

// ---- Flow --------------------------------------------------------------------------------------

// Where a wrapping row layout puts items of these ideal sizes: left to right, a new row when the
// next item would pass `width` (an item at the start of a row never wraps), rows `spacing` apart.
// No width: one row. The size is the widest extent by the height of the rows; it may pass `width`.
struct Flow {
  std::vector<QPoint> origins;
  QSize size;
  bool operator==(const Flow&) const = default;
};
Flow flow(const std::vector<QSize>& sizes, std::optional<int> width, int spacing);

}  // namespace zor
