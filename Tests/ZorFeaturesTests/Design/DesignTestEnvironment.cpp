#include <gtest/gtest.h>

#include "ZorFeatures/Design/Motion.h"

namespace {

// Widget tests look at settled pictures: every animation jumps to its end.
class DesignEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { zor::Motion::setInstant(true); }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new DesignEnvironment);

}  // namespace
