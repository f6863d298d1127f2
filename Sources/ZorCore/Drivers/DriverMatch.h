#pragma once

#include <QString>
#include <cstdint>

namespace zor {

// A driver's claim on one device. Ordered by score alone, equal only when score and reason
// both are: two claims of equal score and different reasons are neither equal nor ordered.
struct DriverMatch {
  std::int64_t score = 0;
  QString reason;

  bool operator==(const DriverMatch&) const = default;
  friend bool operator<(const DriverMatch& a, const DriverMatch& b) { return a.score < b.score; }
  friend bool operator>(const DriverMatch& a, const DriverMatch& b) { return b < a; }
  friend bool operator<=(const DriverMatch& a, const DriverMatch& b) { return !(b < a); }
  friend bool operator>=(const DriverMatch& a, const DriverMatch& b) { return !(a < b); }
};

}  // namespace zor
