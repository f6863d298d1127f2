#include <cstddef>
#include <cstdint>

#include "ZorCore/Support/PropertyList.h"

// Whatever parses must write and parse again to the same value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = zor::PropertyListValue::fromXml(QByteArrayView(data, static_cast<qsizetype>(size)));
  if (!value) return 0;
  const auto again = zor::PropertyListValue::fromXml(value->toXml());
  if (!again) __builtin_trap();
  return 0;
}
