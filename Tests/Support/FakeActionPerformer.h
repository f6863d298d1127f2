#pragma once

#include <QString>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Model/ActionPerforming.h"

namespace zor::test {

// Records every call; tests set what the system would report.
class FakeActionPerformer final : public ActionPerforming {
 public:
  struct Call {
    ButtonAction action;
    bool pressed;
    bool operator==(const Call&) const = default;
  };

  bool allowed = true;
  int accessRequests = 0;
  // Set to true by requestAccess(), as if the user granted the prompt.
  bool grantOnRequest = false;
  std::set<MouseClick> takenClicks;
  std::optional<QString> frontmostApp;
  std::vector<Call> calls;

  bool isAllowed() const override { return allowed; }
  void requestAccess() override {
    ++accessRequests;
    if (grantOnRequest) allowed = true;
  }
  void perform(const ButtonAction& action, bool pressed) override { calls.push_back({action, pressed}); }
  std::set<MouseClick> clicksTakenByMacOS() const override { return takenClicks; }
  std::optional<QString> frontmostApplicationID() const override { return frontmostApp; }
};

}  // namespace zor::test
