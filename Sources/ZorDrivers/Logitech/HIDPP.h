#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "ZorCore/Capabilities/DPISupport.h"
#include "ZorCore/Capabilities/DeviceInformation.h"
#include "ZorCore/Model/BatteryReading.h"
#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/EnumTable.h"

// The HID++ 1.0 / 2.0 codec: report shapes, request encoding, report parsing, name tables and
// the payload decoders for the control features. Pure functions; nothing keeps state.
namespace zor::HIDPP {

inline constexpr std::uint8_t shortReportID = 0x10;
inline constexpr std::uint8_t longReportID = 0x11;
inline constexpr int shortReportLength = 7;
inline constexpr int longReportLength = 20;
inline constexpr std::uint8_t directDeviceIndex = 0xFF;

// Bytes at offset 2 that mark an error report instead of a reply.
inline constexpr std::uint8_t error10Marker = 0x8F;
inline constexpr std::uint8_t error20Marker = 0xFF;

// HID++ 1.0 register-read sub-ids.
inline constexpr std::uint8_t readShortRegister = 0x81;
inline constexpr std::uint8_t readLongRegister = 0x83;

enum class Feature : std::uint16_t {
  root = 0x0000,
  featureSet = 0x0001,
  deviceFirmwareVersion = 0x0003,
  deviceNameType = 0x0005,
  batteryStatus = 0x1000,
  batteryVoltage = 0x1001,
  unifiedBattery = 0x1004,
  changeHost = 0x1814,
  reprogControlsV4 = 0x1B04,
  wirelessDeviceStatus = 0x1D4B,
  verticalScrolling = 0x2100,
  hiResWheel = 0x2121,
  adjustableDPI = 0x2201,
};

// The feature's identifier on the wire.
constexpr std::uint16_t featureID(Feature f) {
  return static_cast<std::uint16_t>(f);
}
std::optional<Feature> featureFromRaw(std::uint16_t id);
// The feature's English name, also its translation key: messages that name a feature translate it
// when they are read. displayName(f) gives it translated, rawValue(f) the case name.
QString name(Feature f);

// Features no part of the system ever sends a request to.
inline const std::set<std::uint16_t> forbiddenFeatureIDs = {0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00D0,
                                                            0x1802, 0x1805, 0x1E00, 0x1C00};

struct Request {
  std::uint8_t deviceIndex = directDeviceIndex;
  std::uint8_t featureIndex = 0;
  std::uint8_t function = 0;    // low 4 bits only
  std::uint8_t softwareID = 0;  // low 4 bits only
  Bytes parameters;

  Request() = default;
  Request(std::uint8_t deviceIndex, std::uint8_t featureIndex, std::uint8_t function, std::uint8_t softwareID,
          Bytes parameters = {})
      : deviceIndex(deviceIndex),
        featureIndex(featureIndex),
        function(function & 0x0F),
        softwareID(softwareID & 0x0F),
        parameters(std::move(parameters)) {}

  // The 20-byte long report; parameters beyond 16 bytes are not sent.
  Bytes encodeLong() const;

  bool operator==(const Request&) const = default;
};

// The 7-byte short report of a HID++ 1.0 register read addressed to the receiver itself
// (sub-id 0x81 for a short register, 0x83 for a long one); parameters beyond three are not sent.
Bytes encodeRegisterRead(bool longRegister, std::uint8_t reg, const Bytes& parameters = {});

// What an incoming report can be. A response with software id 0 is a notification.
class Message {
 public:
  struct Response {
    std::uint8_t deviceIndex;
    std::uint8_t featureIndex;
    std::uint8_t function;
    std::uint8_t softwareID;
    Bytes payload;
    bool operator==(const Response&) const = default;
  };
  struct Error20 {
    std::uint8_t deviceIndex;
    std::uint8_t featureIndex;
    std::uint8_t function;
    std::uint8_t softwareID;
    std::uint8_t code;
    bool operator==(const Error20&) const = default;
  };
  struct Error10 {
    std::uint8_t deviceIndex;
    std::uint8_t subID;
    std::uint8_t address;
    std::uint8_t code;
    bool operator==(const Error10&) const = default;
  };
  using Case = std::variant<Response, Error20, Error10>;

  explicit Message(Case c) : case_(std::move(c)) {}
  static Message response(std::uint8_t deviceIndex, std::uint8_t featureIndex, std::uint8_t function,
                          std::uint8_t softwareID, Bytes payload) {
    return Message(Response{deviceIndex, featureIndex, function, softwareID, std::move(payload)});
  }
  static Message error20(std::uint8_t deviceIndex, std::uint8_t featureIndex, std::uint8_t function,
                         std::uint8_t softwareID, std::uint8_t code) {
    return Message(Error20{deviceIndex, featureIndex, function, softwareID, code});
  }
  static Message error10(std::uint8_t deviceIndex, std::uint8_t subID, std::uint8_t address,
                         std::uint8_t code) {
    return Message(Error10{deviceIndex, subID, address, code});
  }

  const Case& value() const { return case_; }
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  bool operator==(const Message&) const = default;

 private:
  Case case_;
};

// Reads a report (report id first) into a reply or an error; none when it is no HID++ report.
std::optional<Message> parse(const std::uint8_t* data, std::size_t size);
inline std::optional<Message> parse(const Bytes& report) {
  return parse(report.data(), report.size());
}

QString errorName(std::uint8_t code);
QString featureName(std::uint16_t featureID);
QString deviceTypeName(std::uint8_t type);
// Localised for the known controls, "Control 0x%04X" otherwise.
QString controlName(std::uint16_t controlID);

// Battery status of feature 0x1000 (function 0).
std::optional<BatteryReading> decodeBatteryStatus(const Bytes& payload, const QString& driverID);
// Battery status of feature 0x1004 (function 1); the percent byte counts only when the device
// says it reports one.
std::optional<BatteryReading> decodeUnifiedBattery(const Bytes& payload, bool reportsPercentage,
                                                   const QString& driverID);
// The sensor's DPI list of feature 0x2201 (function 1): plain values, or one min/step/max range.
std::optional<DPISupport> decodeDPIList(const Bytes& payload);
// One firmware entity of feature 0x0003 (function 1).
std::optional<FirmwareComponent> decodeFirmwareInfo(const Bytes& payload);

// One entry of the programmable-control table (feature 0x1B04, function 1).
struct ControlInfo {
  std::uint16_t controlID = 0;
  std::uint16_t taskID = 0;
  std::uint8_t flags = 0;
  std::uint8_t position = 0;
  std::uint8_t group = 0;
  std::uint8_t groupMask = 0;
  std::uint8_t additionalFlags = 0;

  bool isMouseButton() const { return flags & 0x01; }
  bool isReprogrammable() const { return flags & 0x10; }
  bool isDivertable() const { return flags & 0x20; }
  bool isPersistentlyDivertable() const { return flags & 0x40; }
  bool isVirtual() const { return flags & 0x80; }
  bool supportsRawXY() const { return additionalFlags & 0x01; }

  bool operator==(const ControlInfo&) const = default;
};

// Bits of the flags byte of the 0x1B04 reporting request.
namespace ReportingFlag {
inline constexpr std::uint8_t divert = 0x01;
inline constexpr std::uint8_t divertValid = 0x02;
inline constexpr std::uint8_t persist = 0x04;
inline constexpr std::uint8_t persistValid = 0x08;
inline constexpr std::uint8_t rawXY = 0x10;
inline constexpr std::uint8_t rawXYValid = 0x20;
}  // namespace ReportingFlag

// The reporting state of one control (feature 0x1B04, function 2).
struct ControlReporting {
  bool diverted = false;
  std::optional<std::uint16_t> remap;
  bool operator==(const ControlReporting&) const = default;
};

// Diverted raw mouse movement (event 1 of feature 0x1B04).
struct RawMovement {
  int dx = 0;
  int dy = 0;
  bool operator==(const RawMovement&) const = default;
};

std::optional<ControlInfo> decodeControlInfo(const Bytes& payload);
std::optional<ControlReporting> decodeControlReporting(const Bytes& payload);
Bytes setCidReportingParameters(std::uint16_t cid, std::uint8_t flags, std::uint16_t remap);
std::vector<std::uint16_t> decodeDivertedControls(const Bytes& payload);
std::optional<RawMovement> decodeRawMovement(const Bytes& payload);

}  // namespace zor::HIDPP

template <>
struct std::hash<zor::HIDPP::Request> {
  std::size_t operator()(const zor::HIDPP::Request& r) const noexcept {
    std::size_t h = (std::size_t{r.deviceIndex} << 24) ^ (std::size_t{r.featureIndex} << 16) ^
                    (std::size_t{r.function} << 8) ^ r.softwareID;
    for (std::uint8_t b : r.parameters) h = h * 31 + b;
    return h;
  }
};

namespace zor {
// The names are also the keys of their translations, used where a message names a feature.
template <>
struct EnumTable<HIDPP::Feature> {
  using F = HIDPP::Feature;
  static constexpr const char* typeName = "HIDPP.Feature";
  static constexpr EnumCase<F> cases[] = {
      {F::root, "root", QT_TRANSLATE_NOOP("Zorvane", "Root")},
      {F::featureSet, "featureSet", QT_TRANSLATE_NOOP("Zorvane", "Feature set")},
      {F::deviceFirmwareVersion, "deviceFirmwareVersion", QT_TRANSLATE_NOOP("Zorvane", "Firmware version")},
      {F::deviceNameType, "deviceNameType", QT_TRANSLATE_NOOP("Zorvane", "Device name & type")},
      {F::batteryStatus, "batteryStatus", QT_TRANSLATE_NOOP("Zorvane", "Battery status")},
      {F::batteryVoltage, "batteryVoltage", QT_TRANSLATE_NOOP("Zorvane", "Battery voltage")},
      {F::unifiedBattery, "unifiedBattery", QT_TRANSLATE_NOOP("Zorvane", "Unified battery")},
      {F::changeHost, "changeHost", QT_TRANSLATE_NOOP("Zorvane", "Change host")},
      {F::reprogControlsV4, "reprogControlsV4", QT_TRANSLATE_NOOP("Zorvane", "Reprogrammable controls v4")},
      {F::wirelessDeviceStatus, "wirelessDeviceStatus",
       QT_TRANSLATE_NOOP("Zorvane", "Wireless device status")},
      {F::verticalScrolling, "verticalScrolling", QT_TRANSLATE_NOOP("Zorvane", "Vertical scrolling")},
      {F::hiResWheel, "hiResWheel", QT_TRANSLATE_NOOP("Zorvane", "Hi-res wheel")},
      {F::adjustableDPI, "adjustableDPI", QT_TRANSLATE_NOOP("Zorvane", "Adjustable DPI")},
  };
};
}  // namespace zor
