#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace zor {

// Decodes UTF-8 from outside (a device, a data file), replacing each invalid sequence with one
// U+FFFD: a sequence cut short counts once, as Unicode recommends, where QString::fromUtf8 puts
// one replacement per byte. A leading byte-order mark is kept as U+FEFF, not dropped.
QString decodeUTF8Lossy(const std::uint8_t* data, std::size_t size);

}  // namespace zor
