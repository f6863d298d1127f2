#include "ZorCore/Discovery/VendorDirectory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)zor::VendorDirectory::parseUSBIDs(text);
  return 0;
}
