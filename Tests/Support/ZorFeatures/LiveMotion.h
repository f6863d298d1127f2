#pragma once

// Animations run for the life of the object; the tests otherwise jump to their ends.
//
//   test::LiveMotion live;
//   value.animateTo(1, curve);  // moves on real time until `live` goes

#include "ZorFeatures/Design/Motion.h"

namespace zor::test {

class LiveMotion {
 public:
  LiveMotion() { Motion::setInstant(false); }
  ~LiveMotion() { Motion::setInstant(true); }
  LiveMotion(const LiveMotion&) = delete;
  LiveMotion& operator=(const LiveMotion&) = delete;
};

}  // namespace zor::test
