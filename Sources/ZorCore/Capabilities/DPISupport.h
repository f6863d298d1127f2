#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "ZorCore/Support/ClosedRange.h"

namespace zor {

// The pointer sensitivities a sensor accepts: an explicit list, or min, min+step, ... up to max.
class DPISupport {
 public:
  struct List {
    std::vector<std::int64_t> values;
    bool operator==(const List&) const = default;
  };
  struct Range {
    std::int64_t min;
    std::int64_t max;
    std::int64_t step;
    bool operator==(const Range&) const = default;
  };
  using Case = std::variant<List, Range>;

  explicit DPISupport(Case c) : case_(std::move(c)) {}
  static DPISupport list(std::vector<std::int64_t> values) { return DPISupport(List{std::move(values)}); }
  static DPISupport range(std::int64_t min, std::int64_t max, std::int64_t step) {
    return DPISupport(Range{min, max, step});
  }

  const Case& value() const { return case_; }
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  bool contains(std::int64_t value) const;
  std::optional<ClosedRange<std::int64_t>> bounds() const;
  // The accepted value closest to `value`; only ever a value that contains() accepts.
  std::optional<std::int64_t> nearest(std::int64_t value) const;

  bool operator==(const DPISupport&) const = default;

 private:
  Case case_;
};

// The sensor's current state.
struct DPIState {
  std::int64_t current = 0;
  std::optional<std::int64_t> defaultValue = std::nullopt;
  DPISupport support = DPISupport::list({});

  bool operator==(const DPIState&) const = default;
};

}  // namespace zor
