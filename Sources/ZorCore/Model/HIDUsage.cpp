/*
 * Stores a HID usage as a JSON object with two 16-bit numbers.
 */
#include "ZorCore/Model/HIDUsage.h"

#include "ZorCore/Support/Coding.h"

namespace zor {

QJsonValue JsonCoding<HIDUsage>::encode(const HIDUsage& u) {
  return JsonObjectWriter().encode("page", u.page).encode("usage", u.usage).object();
}

HIDUsage JsonCoding<HIDUsage>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  // Positional, so page must stay the first field.
  return HIDUsage{r.decode<std::uint16_t>("page"), r.decode<std::uint16_t>("usage")};
}

}  // namespace zor
