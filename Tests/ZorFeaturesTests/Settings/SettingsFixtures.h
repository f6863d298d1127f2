#pragma once

// Small pieces the settings pages' tests share.

#include <QString>

#include "ZorCore/Support/Feedback.h"

namespace zor::test {

// Links of a build that carries a donation page (so the feedback tab is present).
inline CommunityLinks sampleCommunity() {
  return CommunityLinks::make(std::nullopt, QStringLiteral("https://example.org/donate"));
}

}  // namespace zor::test
