/*
 * Searches the usages of a HID interface, hashes the descriptor and converts it to and from JSON.
 */
#include "ZorCore/Model/HIDInterfaceDescriptor.h"

#include <algorithm>

#include "ZorCore/Support/Coding.h"

namespace zor {

// One vendor-defined usage is enough; an interface without usages gives false.
bool HIDInterfaceDescriptor::isVendorDefined() const {
  return std::any_of(usages.begin(), usages.end(), [](const HIDUsage& u) { return u.isVendorDefined(); });
}

// Page and usage must match in the same entry. With 0x0001/0x0002 and 0xFF43/0x0202 listed, asking
// for page 0x0001 and usage 0x0202 gives false.
bool HIDInterfaceDescriptor::contains(std::uint16_t page, std::optional<std::uint16_t> usage) const {
  return std::any_of(usages.begin(), usages.end(),
                     [&](const HIDUsage& u) { return u.page == page && (!usage || u.usage == *usage); });
}

size_t qHash(const HIDInterfaceDescriptor& d, size_t seed) {
  seed = qHashMulti(seed, d.registryID, d.maxInputReportSize, d.maxOutputReportSize, d.maxFeatureReportSize);
  // Order counts, as it does in the vector's equality.
  return qHashRange(d.usages.begin(), d.usages.end(), seed);
}

QJsonValue JsonCoding<HIDInterfaceDescriptor>::encode(const HIDInterfaceDescriptor& d) {
  return JsonObjectWriter()
      .encode("registryID", d.registryID)
      .encode("usages", d.usages)
      .encode("maxInputReportSize", d.maxInputReportSize)
      .encode("maxOutputReportSize", d.maxOutputReportSize)
      .encode("maxFeatureReportSize", d.maxFeatureReportSize)
      .object();
}

HIDInterfaceDescriptor JsonCoding<HIDInterfaceDescriptor>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  // The values are matched to fields by position. The three sizes are all `int`, so reordering
  // them in the struct would swap them without a compile error.
  return HIDInterfaceDescriptor{r.decode<std::uint64_t>("registryID"),
                                r.decode<std::vector<HIDUsage>>("usages"),
                                r.decode<int>("maxInputReportSize"), r.decode<int>("maxOutputReportSize"),
                                r.decode<int>("maxFeatureReportSize")};
}

}  // namespace zor
