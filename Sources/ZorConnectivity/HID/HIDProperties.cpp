/*
 * Checks and reshapes the raw properties of one interface. The constructor parses the report
 * descriptor once and keeps the result, from which usages and report sizes are taken, while
 * identifiers and texts are checked at each call. The identity key is built from the checked
 * values, so an identifier out of range or an empty serial number counts as absent there too.
 */
#include "ZorConnectivity/HID/HIDProperties.h"

#include <utility>

namespace zor {

namespace {

std::optional<std::uint16_t> sixteenBits(std::optional<std::uint32_t> value) {
  // A larger value is refused, not cut: 0x1046D would otherwise turn into 0x046D and pass for
  // another ID.
  if (!value || *value > 0xFFFF) return std::nullopt;
  return std::uint16_t(*value);
}

std::optional<QString> text(const QString& value) {
  if (value.isEmpty()) return std::nullopt;
  return value;
}

}  // namespace

HIDProperties::HIDProperties(HidDeviceProperties properties) : properties_(std::move(properties)) {
  if (properties_.reportDescriptor) descriptor_ = HIDReportDescriptor::parse(*properties_.reportDescriptor);
}

std::optional<std::uint16_t> HIDProperties::vendorID() const {
  return sixteenBits(properties_.vendorID);
}
std::optional<std::uint16_t> HIDProperties::productID() const {
  return sixteenBits(properties_.productID);
}
std::optional<QString> HIDProperties::product() const {
  return text(properties_.product);
}
std::optional<QString> HIDProperties::manufacturer() const {
  return text(properties_.manufacturer);
}
std::optional<QString> HIDProperties::serialNumber() const {
  return text(properties_.serialNumber);
}

std::vector<HIDUsage> HIDProperties::usages() const {
  if (!descriptor_) return {};
  if (descriptor_->isComplete()) return descriptor_->applicationUsages;
  if (!descriptor_->applicationUsages.empty()) return {descriptor_->applicationUsages.front()};
  return {};
}

HIDInterfaceDescriptor HIDProperties::interfaceDescriptor() const {
  HIDInterfaceDescriptor d{.registryID = properties_.registryID, .usages = usages()};
  // After a broken descriptor the sizes cover only the fields read before the break.
  if (descriptor_) {
    d.maxInputReportSize = descriptor_->maxInputReportSize;
    d.maxOutputReportSize = descriptor_->maxOutputReportSize;
    d.maxFeatureReportSize = descriptor_->maxFeatureReportSize;
  }
  return d;
}

std::optional<QString> HIDProperties::identityKey() const {
  const auto vendor = vendorID();
  const auto productID = this->productID();
  const auto transport = transportKind();
  if (!vendor || !productID || !transport) return std::nullopt;
  QString key = QString::asprintf("%s:%04X:%04X:", *transport == TransportKind::usb ? "usb" : "hid", *vendor,
                                  *productID);
  // Registry IDs are unique to an interface, so the last fallback puts each such interface in a
  // record of its own, and plugging it in again gives a new identity.
  if (const auto serial = serialNumber()) {
    key += QStringLiteral("sn-") + *serial;
  } else if (properties_.locationID) {
    key += QString::asprintf("loc-%08X", *properties_.locationID);
  } else {
    key += QStringLiteral("reg-") + QString::number(properties_.registryID);
  }
  return key;
}

}  // namespace zor
