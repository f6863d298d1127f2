#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Model/ButtonAssignment.h"

namespace zor {

// Turns the diverted controls a mouse reports held, and the movement while one is held, into actions
// to perform. It performs nothing itself; its owner carries out the outputs in order.
class ButtonGestureTracker {
 public:
  // Raw movement at which a held gesture control stops being a click and becomes a move.
  static constexpr std::int64_t threshold = 120;

  struct Output {
    ButtonAction action;
    bool pressed = true;
    static Output perform(ButtonAction action, bool pressed) { return Output{std::move(action), pressed}; }
    bool operator==(const Output&) const = default;
  };

  // `down` is the full list of controls held now (0 marks an empty slot); `assignments` those in force now.
  std::vector<Output> update(const std::vector<std::uint16_t>& down, const ButtonAssignments& assignments);
  std::vector<Output> move(std::int64_t dx, std::int64_t dy);

  // Releases every click still held and forgets all held controls. Call it before discarding the tracker,
  // or the synthetic button of a held click stays down.
  std::vector<Output> releaseAll();

 private:
  struct Active {
    std::uint16_t control;
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    bool fired = false;
  };

  std::set<std::uint16_t> pressed_;
  std::map<std::uint16_t, ButtonAssignment> heldAssignments_;
  std::optional<Active> active_;
};

}  // namespace zor
