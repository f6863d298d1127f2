/*
 * Compares each report of held controls with the one before to find presses and releases, and adds
 * up movement while a gesture control is held. The assignment found at press time is kept until
 * release, so a change of assignments in between cannot leave a click without its release. At most
 * one gesture control is active; it ends either in one direction action or, if no move fired, in
 * its tap.
 */
#include "ZorCore/Model/ButtonGestureTracker.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zor {

namespace {

using Output = ButtonGestureTracker::Output;

// A click performed as one output is pressed and released at once.
void appendPressAndRelease(std::vector<Output>& out, const ButtonAction& action) {
  out.push_back(Output::perform(action, true));
  if (action.isClick()) out.push_back(Output::perform(action, false));
}

// Sums stop at the int64 limits. Overflow needs two operands of the same sign, so the sign of `b`
// tells which limit was passed.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Magnitude as unsigned, so that the least int64 has one.
std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

std::vector<Output> ButtonGestureTracker::update(const std::vector<std::uint16_t>& down,
                                                 const ButtonAssignments& assignments) {
  std::set<std::uint16_t> now(down.begin(), down.end());
  now.erase(0);

  std::vector<Output> pressOutputs;
  for (auto control : now) {
    // A control that stays down keeps its stored assignment, even if `assignments` now says
    // otherwise.
    if (pressed_.contains(control)) continue;
    const auto entry = assignments.find(control);
    if (entry == assignments.end()) {
      heldAssignments_.erase(control);
      continue;
    }
    heldAssignments_.insert_or_assign(control, entry->second);
    if (entry->second.usesGestures()) {
      // The latest gesture control takes over and starts from zero movement. If several go down in
      // one report, the highest identifier wins, as the set iterates in ascending order.
      active_ = Active{control};
    } else {
      pressOutputs.push_back(Output::perform(*entry->second.asAction(), true));
    }
  }

  std::vector<Output> releaseOutputs;
  for (auto control : pressed_) {
    if (now.contains(control)) continue;
    auto held = heldAssignments_.extract(control);
    if (held.empty()) continue;
    const ButtonAssignment& assignment = held.mapped();
    if (const auto* gestures = assignment.asGestures()) {
      // A gesture control that another one displaced ends silently, and the active one carries on.
      if (!active_ || active_->control != control) continue;
      if (!active_->fired) {
        if (auto tap = gestures->find(GestureDirection::tap); tap != gestures->end()) {
          appendPressAndRelease(releaseOutputs, tap->second);
        }
      }
      active_.reset();
    } else if (const auto* action = assignment.asAction(); action && action->isClick()) {
      releaseOutputs.push_back(Output::perform(*action, false));
    }
  }

  pressed_ = std::move(now);
  // Presses come before releases when one report holds both.
  pressOutputs.insert(pressOutputs.end(), std::make_move_iterator(releaseOutputs.begin()),
                      std::make_move_iterator(releaseOutputs.end()));
  return pressOutputs;
}

std::vector<Output> ButtonGestureTracker::move(std::int64_t dx, std::int64_t dy) {
  if (!active_ || active_->fired) return {};
  const auto held = heldAssignments_.find(active_->control);
  if (held == heldAssignments_.end()) return {};
  const auto* gestures = held->second.asGestures();
  if (!gestures) return {};

  active_->dx = saturatingAdd(active_->dx, dx);
  active_->dy = saturatingAdd(active_->dy, dy);
  const auto mx = magnitude(active_->dx);
  const auto my = magnitude(active_->dy);
  if (std::max(mx, my) < static_cast<std::uint64_t>(threshold)) return {};

  // Set before the lookup, so a move in a direction without an action still uses up the gesture:
  // no later move fires and release gives no tap.
  active_->fired = true;
  // The larger axis wins and a tie goes to the vertical one; negative y is up. A total of (90,
  // -130) gives up, and (-120, 120) gives down.
  const GestureDirection direction =
      my < mx ? (active_->dx <= 0 ? GestureDirection::left : GestureDirection::right)
              : (active_->dy <= 0 ? GestureDirection::up : GestureDirection::down);
  const auto action = gestures->find(direction);
  if (action == gestures->end()) return {};
  std::vector<Output> out;
  appendPressAndRelease(out, action->second);
  return out;
}

std::vector<Output> ButtonGestureTracker::releaseAll() {
  std::vector<Output> out;
  // Held gesture controls need no output here, because their clicks are pressed and released
  // together.
  for (const auto& [control, assignment] : heldAssignments_) {
    if (const auto* action = assignment.asAction(); action && action->isClick()) {
      out.push_back(Output::perform(*action, false));
    }
  }
  pressed_.clear();
  heldAssignments_.clear();
  active_.reset();
  return out;
}

}  // namespace zor
