#include "ZorDrivers/Logitech/HIDPP.h"

#include <QCoreApplication>
#include <algorithm>

namespace zor::HIDPP {

namespace {

struct FeatureEntry {
  Feature feature;
  const char* name;
};

constexpr FeatureEntry featureTable[] = {
    {Feature::root, "Root"},
    {Feature::featureSet, "Feature set"},
    {Feature::deviceFirmwareVersion, "Firmware version"},
    {Feature::deviceNameType, "Device name & type"},
    {Feature::batteryStatus, "Battery status"},
    {Feature::batteryVoltage, "Battery voltage"},
    {Feature::unifiedBattery, "Unified battery"},
    {Feature::changeHost, "Change host"},
    {Feature::reprogControlsV4, "Reprogrammable controls v4"},
    {Feature::wirelessDeviceStatus, "Wireless device status"},
    {Feature::verticalScrolling, "Vertical scrolling"},
    {Feature::hiResWheel, "Hi-res wheel"},
    {Feature::adjustableDPI, "Adjustable DPI"},
};
static_assert(std::size(featureTable) == allFeatures.size());

struct ControlEntry {
  std::uint16_t id;
  const char* name;
};

constexpr ControlEntry controlTable[] = {
    {0x0050, QT_TRANSLATE_NOOP("Zorvane", "Left button")},
    {0x0051, QT_TRANSLATE_NOOP("Zorvane", "Right button")},
    {0x0052, QT_TRANSLATE_NOOP("Zorvane", "Middle button")},
    {0x0053, QT_TRANSLATE_NOOP("Zorvane", "Back")},
    {0x0056, QT_TRANSLATE_NOOP("Zorvane", "Forward")},
    {0x00C3, QT_TRANSLATE_NOOP("Zorvane", "Gesture button")},
    {0x00C4, QT_TRANSLATE_NOOP("Zorvane", "Smart shift")},
    {0x00D7, QT_TRANSLATE_NOOP("Zorvane", "Virtual gesture button")},
    {0x00FD, QT_TRANSLATE_NOOP("Zorvane", "DPI switch")},
};

constexpr const char* errorNames[] = {
    "unknown", "invalid argument", "out of range", "hardware error", "not allowed",
    "invalid feature index", "invalid function", "busy", "unsupported",
};

constexpr const char* deviceTypeNames[] = {
    "Keyboard", "Remote control", "Numpad", "Mouse", "Trackpad", "Trackball", "Presenter", "Receiver",
};

QString hex(unsigned value, int width) {
  return QString::asprintf("0x%0*X", width, value);
}

}  // namespace

std::optional<Feature> featureFromRaw(std::uint16_t id) {
  for (const auto& e : featureTable)
    if (rawValue(e.feature) == id) return e.feature;
  return std::nullopt;
}

QString name(Feature f) {
  for (const auto& e : featureTable)
    if (e.feature == f) return QString::fromLatin1(e.name);
  return hex(rawValue(f), 4);
}

Bytes Request::encodeLong() const {
  Bytes report(longReportLength, 0x00);
  report[0] = longReportID;
  report[1] = deviceIndex;
  report[2] = featureIndex;
  report[3] = static_cast<std::uint8_t>((function & 0x0F) << 4 | (softwareID & 0x0F));
  const std::size_t count = std::min<std::size_t>(parameters.size(), longReportLength - 4);
  std::copy_n(parameters.begin(), count, report.begin() + 4);
  return report;
}

Bytes encodeRegisterRead(bool longRegister, std::uint8_t reg, const Bytes& parameters) {
  Bytes report(shortReportLength, 0x00);
  report[0] = shortReportID;
  report[1] = directDeviceIndex;
  report[2] = longRegister ? readLongRegister : readShortRegister;
  report[3] = reg;
  const std::size_t count = std::min<std::size_t>(parameters.size(), shortReportLength - 4);
  std::copy_n(parameters.begin(), count, report.begin() + 4);
  return report;
}

std::optional<Message> parse(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || (data[0] != shortReportID && data[0] != longReportID)) return std::nullopt;
  if (size >= 6) {
    if (data[0] == shortReportID && data[2] == error10Marker) return Message::error10(data[1], data[3], data[4], data[5]);
    if (data[2] == error20Marker)
      return Message::error20(data[1], data[3], data[4] >> 4, data[4] & 0x0F, data[5]);
  }
  return Message::response(data[1], data[2], data[3] >> 4, data[3] & 0x0F, Bytes(data + 4, data + size));
}

QString errorName(std::uint8_t code) {
  if (code >= 1 && code <= std::size(errorNames)) return QString::fromLatin1(errorNames[code - 1]);
  return hex(code, 2);
}

QString featureName(std::uint16_t featureID) {
  if (auto f = featureFromRaw(featureID)) return name(*f);
  return hex(featureID, 4);
}

QString deviceTypeName(std::uint8_t type) {
  if (type < std::size(deviceTypeNames)) return QString::fromLatin1(deviceTypeNames[type]);
  return QStringLiteral("Type %1").arg(type);
}

QString controlName(std::uint16_t controlID) {
  for (const auto& e : controlTable)
    if (e.id == controlID) return QCoreApplication::translate("Zorvane", e.name);
  return QStringLiteral("Control ") + hex(controlID, 4);
}

std::optional<ControlInfo> decodeControlInfo(const Bytes& p) {
  if (p.size() < 9) return std::nullopt;
  return ControlInfo{*readUInt16BE(p, 0), *readUInt16BE(p, 2), p[4], p[5], p[6], p[7], p[8]};
}

std::optional<ControlReporting> decodeControlReporting(const Bytes& p) {
  if (p.size() < 5) return std::nullopt;
  const std::uint16_t cid = *readUInt16BE(p, 0);
  const std::uint16_t remap = *readUInt16BE(p, 3);
  ControlReporting r;
  r.diverted = (p[2] & 0x01) || (p[2] & 0x04);
  if (remap != 0 && remap != cid) r.remap = remap;
  return r;
}

Bytes setCidReportingParameters(std::uint16_t cid, std::uint8_t flags, std::uint16_t remap) {
  return {static_cast<std::uint8_t>(cid >> 8), static_cast<std::uint8_t>(cid & 0xFF), flags,
          static_cast<std::uint8_t>(remap >> 8), static_cast<std::uint8_t>(remap & 0xFF)};
}

std::vector<std::uint16_t> decodeDivertedControls(const Bytes& p) {
  std::vector<std::uint16_t> ids;
  for (std::size_t offset = 0; offset < 8; offset += 2) {
    const auto id = readUInt16BE(p, offset);
    if (!id) break;
    if (*id != 0) ids.push_back(*id);
  }
  return ids;
}

std::optional<RawMovement> decodeRawMovement(const Bytes& p) {
  if (p.size() < 4) return std::nullopt;
  return RawMovement{static_cast<std::int16_t>(*readUInt16BE(p, 0)), static_cast<std::int16_t>(*readUInt16BE(p, 2))};
}

}  // namespace zor::HIDPP
