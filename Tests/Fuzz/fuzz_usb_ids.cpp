#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ZorCore/Discovery/VendorDirectory.h"
#include "ZorCore/Support/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The loader's own decoding: never more UTF-16 units than bytes, and valid text as Qt reads it
  // (Qt alone drops a leading byte-order mark).
  const QString text = zor::decodeUTF8Lossy(data, size);
  if (std::size_t(text.size()) > size) std::abort();
  const QByteArrayView bytes(data, qsizetype(size));
  if (bytes.isValidUtf8() && !bytes.startsWith("\xEF\xBB\xBF") && text != QString::fromUtf8(bytes))
    std::abort();
  (void)zor::VendorDirectory::parseUSBIDs(text);
  return 0;
}
