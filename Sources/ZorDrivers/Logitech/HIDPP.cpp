/*
 * Translates between HID++ report bytes and typed values. Outgoing calls are laid out in
 * fixed-size, zero-filled reports; incoming ones go through parse(), which separates errors from
 * replies and strips the four header bytes. The payload decoders work on what remains, so their
 * offsets count from the first byte after the header. They check the length before reading and
 * return an empty optional for a layout they do not take, except decodeDivertedControls(), which
 * returns the ids it could read.
 */
#include "ZorDrivers/Logitech/HIDPP.h"

#include <QCoreApplication>
#include <algorithm>

namespace zor::HIDPP {

namespace {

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

// Indexed by code minus one, as errorName() treats code 0 as having no name. Inserting an entry
// shifts the meaning of all that follow.
constexpr const char* errorNames[] = {
    "unknown",     "invalid argument",      "out of range",     "hardware error",
    "not allowed", "invalid feature index", "invalid function", "busy",
    "unsupported",
};

constexpr const char* deviceTypeNames[] = {
    "Keyboard", "Remote control", "Numpad", "Mouse", "Trackpad", "Trackball", "Presenter", "Receiver",
};

QString hex(unsigned value, int width) {
  return QString::asprintf("0x%0*X", width, value);
}

using Charging = BatteryReading::ChargingState;

// Charging state by status byte; bytes past the table are unknown.
constexpr Charging batteryStatusCharging[] = {Charging::discharging, Charging::charging, Charging::charging,
                                              Charging::full,        Charging::charging, Charging::error,
                                              Charging::error};
// Kept apart from the table above because the same byte differs in meaning: 4 is charging there
// and an error here.
constexpr Charging unifiedBatteryCharging[] = {Charging::discharging, Charging::charging, Charging::charging,
                                               Charging::full, Charging::error};

// N comes from the array itself, so the bound follows the table. State 5 is an error in the first
// table and unknown in the second.
template <std::size_t N>
Charging chargingState(const Charging (&table)[N], std::uint8_t state) {
  return state < N ? table[state] : Charging::unknown;
}

}  // namespace

// Finds only ids listed in the EnumTable; a feature added to the enum without a table row stays
// unknown here.
std::optional<Feature> featureFromRaw(std::uint16_t id) {
  for (const auto& c : EnumTable<Feature>::cases)
    if (featureID(c.value) == id) return c.value;
  return std::nullopt;
}

QString name(Feature f) {
  for (const auto& c : EnumTable<Feature>::cases)
    if (c.value == f) return QString::fromLatin1(c.display);
  return hex(featureID(f), 4);
}

// Device 0xFF, feature index 5, function 2 and software id 1 without parameters give 11 FF 05 21,
// then sixteen zeros.
Bytes Request::encodeLong() const {
  Bytes report(longReportLength, 0x00);
  report[0] = longReportID;
  report[1] = deviceIndex;
  report[2] = featureIndex;
  // Masked again although the constructor does so, because the fields are public and can be set
  // afterwards.
  report[3] = static_cast<std::uint8_t>((function & 0x0F) << 4 | (softwareID & 0x0F));
  // The limit keeps the copy inside the report: 20 bytes less the 4 of the header leave 16.
  const std::size_t count = std::min<std::size_t>(parameters.size(), longReportLength - 4);
  std::copy_n(parameters.begin(), count, report.begin() + 4);
  return report;
}

// Reading short register 0x02 without parameters gives 10 FF 81 02 00 00 00.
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

// Errors must be recognised first, since a marker sits where a reply has its feature index. A
// report of exactly four bytes becomes a response with an empty payload.
std::optional<Message> parse(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || (data[0] != shortReportID && data[0] != longReportID)) return std::nullopt;
  // The error code is byte 5, so the markers are looked for only when that byte exists.
  if (size >= 6) {
    // This marker counts only in a short report; in a long one, 0x8F at offset 2 is read as a
    // feature index.
    if (data[0] == shortReportID && data[2] == error10Marker)
      return Message::error10(data[1], data[3], data[4], data[5]);
    // The marker pushes the other fields one byte along: 11 FF FF 05 21 02 is feature index 5,
    // function 2, software id 1, code 2.
    if (data[2] == error20Marker)
      return Message::error20(data[1], data[3], data[4] >> 4, data[4] & 0x0F, data[5]);
  }
  return Message::response(data[1], data[2], data[3] >> 4, data[3] & 0x0F, Bytes(data + 4, data + size));
}

// Code 1 is "unknown" and code 9 "unsupported"; 0 and 10 fall outside the table and give "0x00"
// and "0x0A".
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

std::optional<BatteryReading> decodeBatteryStatus(const Bytes& p, const QString& driverID) {
  using Level = BatteryReading::CoarseLevel;
  // A first byte above 100 cannot be a percentage, so the whole reading is dropped.
  if (p.size() < 3 || p[0] > 100) return std::nullopt;
  const int percent = p[0];
  // The bounds are inclusive: 5 is critical, 20 low, 89 good and 90 full.
  const Level level = percent <= 5    ? Level::critical
                      : percent <= 20 ? Level::low
                      : percent <= 89 ? Level::good
                                      : Level::full;
  const Charging charging = chargingState(batteryStatusCharging, p[2]);
  // A device that also names its next level only reports in coarse steps.
  const auto precision =
      p[1] != 0 ? BatteryReading::Precision::coarseLevel : BatteryReading::Precision::percentage;
  return BatteryReading(percent, level, charging, BatteryReading::Source::vendorProtocol(driverID), precision,
                        QDateTime::currentDateTimeUtc());
}

std::optional<BatteryReading> decodeUnifiedBattery(const Bytes& p, bool reportsPercentage,
                                                   const QString& driverID) {
  using Level = BatteryReading::CoarseLevel;
  if (p.size() < 3) return std::nullopt;
  std::optional<Level> level;
  // The highest set bit wins, so 0x0C gives full. With none of the four bits set the level stays
  // empty.
  if (p[1] & 0x08)
    level = Level::full;
  else if (p[1] & 0x04)
    level = Level::good;
  else if (p[1] & 0x02)
    level = Level::low;
  else if (p[1] & 0x01)
    level = Level::critical;
  const Charging charging = chargingState(unifiedBatteryCharging, p[2]);
  return BatteryReading(
      reportsPercentage ? std::optional<int>(p[0]) : std::nullopt, level, charging,
      BatteryReading::Source::vendorProtocol(driverID),
      reportsPercentage ? BatteryReading::Precision::percentage : BatteryReading::Precision::coarseLevel,
      QDateTime::currentDateTimeUtc());
}

std::optional<DPISupport> decodeDPIList(const Bytes& p) {
  std::vector<std::int64_t> values;
  // Byte 0 is skipped, and the list ends at a zero or at the end of the payload: 00 03 20 06 40 00
  // 00 gives 800 and 1600.
  for (std::size_t offset = 1;; offset += 2) {
    const auto value = readUInt16BE(p, offset);
    if (!value || *value == 0) break;
    values.push_back(*value);
  }
  if (values.empty()) return std::nullopt;
  constexpr int rangeMarker = 0xE000;
  // A middle value with its top three bits set carries the step in its low 13 bits: 00C8 E032 0FA0
  // means 200 to 4000 in steps of 50. Three plain values fall through and become a list.
  if (values.size() == 3 && values[1] >= rangeMarker) {
    const std::int64_t step = values[1] & 0x1FFF;
    // A zero step, or a minimum not below the maximum, describes no usable range.
    if (step == 0 || values[0] >= values[2]) return std::nullopt;
    return DPISupport::range(values[0], values[2], step);
  }
  // A range marker anywhere else, or several ranges, is a layout this decoder does not take.
  for (std::int64_t v : values)
    if (v >= rangeMarker) return std::nullopt;
  return DPISupport::list(std::move(values));
}

// Byte 0 holds the kind in its low four bits, bytes 1 to 3 the name, 4 and 5 the version, 6 and 7
// the build.
std::optional<FirmwareComponent> decodeFirmwareInfo(const Bytes& p) {
  if (p.size() < 8) return std::nullopt;
  QString kind;
  switch (p[0] & 0x0F) {
    case 0:
      kind = QStringLiteral("Application");
      break;
    case 1:
      kind = QStringLiteral("Bootloader");
      break;
    case 2:
      kind = QStringLiteral("Hardware");
      break;
    default:
      kind = QStringLiteral("Other (%1)").arg(p[0] & 0x0F);
      break;
  }
  QString prefix;
  // Bytes outside printable ASCII, such as zero padding, are left out of the name.
  for (std::size_t i = 1; i <= 3; ++i)
    if (p[i] >= 0x20 && p[i] <= 0x7E) prefix += QLatin1Char(static_cast<char>(p[i]));
  // Version bytes are printed as hexadecimal digits, so 0x15 reads "15", not "21".
  const QString major = QString::asprintf("%02X", p[4]);
  const QString minor = QString::asprintf("%02X", p[5]);
  const QString build = QString::asprintf("%04X", unsigned{*readUInt16BE(p, 6)});
  // Name "MPM" with bytes 15 01 00 17 gives "MPM 15.01.B0017"; without a name it is "15.01.0017".
  const QString version = prefix.isEmpty()
                              ? major + u'.' + minor + u'.' + build
                              : prefix + u' ' + major + u'.' + minor + QStringLiteral(".B") + build;
  return FirmwareComponent{kind, version, std::nullopt};
}

std::optional<ControlInfo> decodeControlInfo(const Bytes& p) {
  // Nine bytes cover every offset used below, which is what allows the optionals to be
  // dereferenced unchecked.
  if (p.size() < 9) return std::nullopt;
  return ControlInfo{*readUInt16BE(p, 0), *readUInt16BE(p, 2), p[4], p[5], p[6], p[7], p[8]};
}

std::optional<ControlReporting> decodeControlReporting(const Bytes& p) {
  if (p.size() < 5) return std::nullopt;
  const std::uint16_t cid = *readUInt16BE(p, 0);
  const std::uint16_t remap = *readUInt16BE(p, 3);
  ControlReporting r;
  // Either the divert or the persist bit of ReportingFlag counts as diverted.
  r.diverted = (p[2] & 0x01) || (p[2] & 0x04);
  // A target of zero or the control's own id means that it is not remapped.
  if (remap != 0 && remap != cid) r.remap = remap;
  return r;
}

// Same byte layout as decodeControlReporting() reads, ids high byte first: control 0x00C3 with
// flags 0x03 and no remap is 00 C3 03 00 00.
Bytes setCidReportingParameters(std::uint16_t cid, std::uint8_t flags, std::uint16_t remap) {
  return {static_cast<std::uint8_t>(cid >> 8), static_cast<std::uint8_t>(cid & 0xFF), flags,
          static_cast<std::uint8_t>(remap >> 8), static_cast<std::uint8_t>(remap & 0xFF)};
}

std::vector<std::uint16_t> decodeDivertedControls(const Bytes& p) {
  std::vector<std::uint16_t> ids;
  // Reads at most four ids. A zero slot is skipped rather than ending the list, so 00 C3 00 00 00
  // 56 00 00 gives 0x00C3 and 0x0056.
  for (std::size_t offset = 0; offset < 8; offset += 2) {
    const auto id = readUInt16BE(p, offset);
    if (!id) break;
    if (*id != 0) ids.push_back(*id);
  }
  return ids;
}

std::optional<RawMovement> decodeRawMovement(const Bytes& p) {
  if (p.size() < 4) return std::nullopt;
  // The cast to 16 signed bits must come before widening to int: FF FE is -2, and would otherwise
  // be 65534.
  return RawMovement{static_cast<std::int16_t>(*readUInt16BE(p, 0)),
                     static_cast<std::int16_t>(*readUInt16BE(p, 2))};
}

}  // namespace zor::HIDPP
