#pragma once

#include "ZorCore/Support/EnumTable.h"

namespace zor {

// How far a driver is proven. identificationOnly drivers recognise a device and send it nothing.
enum class DriverMaturity { validated, experimental, identificationOnly };

template <>
struct EnumTable<DriverMaturity> {
  static constexpr const char* typeName = "DriverMaturity";
  static constexpr EnumCase<DriverMaturity> cases[] = {
      {DriverMaturity::validated, "validated", QT_TRANSLATE_NOOP("Zorvane", "Validated")},
      {DriverMaturity::experimental, "experimental", QT_TRANSLATE_NOOP("Zorvane", "Experimental")},
      {DriverMaturity::identificationOnly, "identificationOnly",
       QT_TRANSLATE_NOOP("Zorvane", "Identification only")},
  };
};

}  // namespace zor
