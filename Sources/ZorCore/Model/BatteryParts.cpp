/*
 * Holds the levels of two earbuds and their case, each of which may be missing. The constructor
 * clamps the present levels, so operator[], reported(), lowestEarbud() and the hash work on values
 * from 0 to 100 or none.
 */
#include "ZorCore/Model/BatteryParts.h"

#include <algorithm>

namespace zor {

namespace {
std::optional<int> clampedPercent(std::optional<int> value) {
  if (!value) return std::nullopt;
  return std::clamp(*value, 0, 100);
}
// A missing part hashes as -1, which no clamped level can equal, so a part at 0 and a missing one
// feed different values.
int hashable(std::optional<int> v) {
  return v ? *v : -1;
}
}  // namespace

BatteryParts::BatteryParts(std::optional<int> left, std::optional<int> right, std::optional<int> chargingCase)
    : left_(clampedPercent(left)),
      right_(clampedPercent(right)),
      chargingCase_(clampedPercent(chargingCase)) {}

std::optional<int> BatteryParts::operator[](Part part) const {
  switch (part) {
    case Part::left:
      return left_;
    case Part::right:
      return right_;
    case Part::chargingCase:
      return chargingCase_;
  }
  return std::nullopt;
}

std::vector<std::pair<BatteryParts::Part, int>> BatteryParts::reported() const {
  std::vector<std::pair<Part, int>> result;
  for (Part part : allCases<Part>()) {
    if (auto percent = (*this)[part]) result.emplace_back(part, *percent);
  }
  return result;
}

std::optional<int> BatteryParts::lowestEarbud() const {
  if (left_ && right_) return std::min(*left_, *right_);
  // At most one earbud is present here: a right one alone at 40 gives 40, and with neither the
  // empty right_ is returned.
  return left_ ? left_ : right_;
}

QString shortName(BatteryParts::Part part) {
  switch (part) {
    case BatteryParts::Part::left:
      return QCoreApplication::translate("Zorvane", "Left");
    case BatteryParts::Part::right:
      return QCoreApplication::translate("Zorvane", "Right");
    case BatteryParts::Part::chargingCase:
      return QCoreApplication::translate("Zorvane", "Case");
  }
  return QString();
}

size_t qHash(const BatteryParts& parts, size_t seed) {
  return qHashMulti(seed, hashable(parts.left()), hashable(parts.right()), hashable(parts.chargingCase()));
}

}  // namespace zor
