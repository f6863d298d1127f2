#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "ZorCore/Support/Bytes.h"

namespace zor::test {

// Byte literals for tables: hx("3E 0C 00").
inline Bytes hx(std::string_view text) {
  auto bytes = bytesFromHex(text);
  if (!bytes) throw std::invalid_argument("bad hex literal");
  return *bytes;
}

}  // namespace zor::test
