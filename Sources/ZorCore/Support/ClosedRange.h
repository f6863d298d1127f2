#pragma once

namespace zor {

// lowerBound...upperBound, both included. Callers keep lowerBound <= upperBound; the JSON
// reader refuses a range that breaks it.
template <typename T>
struct ClosedRange {
  T lowerBound{};
  T upperBound{};

  constexpr bool contains(const T& value) const { return lowerBound <= value && value <= upperBound; }
  constexpr T clamp(const T& value) const {
    return value < lowerBound ? lowerBound : (upperBound < value ? upperBound : value);
  }
  bool operator==(const ClosedRange&) const = default;
};

}  // namespace zor
