#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "ZorCore/Support/EnumTable.h"

namespace zor {

// The earbud and case levels the operating system reports for true-wireless earbuds.
class BatteryParts {
 public:
  enum class Part { left, right, chargingCase };

  // Present values are clamped to 0…100.
  BatteryParts(std::optional<int> left = std::nullopt, std::optional<int> right = std::nullopt,
               std::optional<int> chargingCase = std::nullopt);

  std::optional<int> left() const { return left_; }
  std::optional<int> right() const { return right_; }
  std::optional<int> chargingCase() const { return chargingCase_; }
  std::optional<int> operator[](Part part) const;

  // The parts that have a value, in the order left, right, case.
  std::vector<std::pair<Part, int>> reported() const;
  bool isEmpty() const { return !left_ && !right_ && !chargingCase_; }
  // The lower of the two earbuds present; the case never counts.
  std::optional<int> lowestEarbud() const;

  bool operator==(const BatteryParts&) const = default;

 private:
  std::optional<int> left_;
  std::optional<int> right_;
  std::optional<int> chargingCase_;
};

template <>
struct EnumTable<BatteryParts::Part> {
  static constexpr const char* typeName = "Part";
  static constexpr EnumCase<BatteryParts::Part> cases[] = {
      {BatteryParts::Part::left, "left", QT_TRANSLATE_NOOP("Zorvane", "Left earbud"), "earbud.left"},
      {BatteryParts::Part::right, "right", QT_TRANSLATE_NOOP("Zorvane", "Right earbud"), "earbud.right"},
      {BatteryParts::Part::chargingCase, "chargingCase", QT_TRANSLATE_NOOP("Zorvane", "Case"),
       "earbuds.case"},
  };
};

// "Left", "Right", "Case".
QString shortName(BatteryParts::Part part);

size_t qHash(const BatteryParts& parts, size_t seed = 0);

}  // namespace zor
