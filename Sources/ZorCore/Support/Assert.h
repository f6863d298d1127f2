#pragma once

// The one way to state an invariant of the program: a condition that only a programming error can
// make false. Outside input, a device's answer or a missing service is never an invariant; those are
// errors the caller is told about.
//
//   ZOR_ASSERT(driver, return);
//   ZOR_ASSERT(index < items.size(), return {});
//   ZOR_ASSERT(found == 1, );  // nothing to skip
//
// When the condition is false, "Broken invariant: <condition> (<file>:<line>)" is logged in the
// "app.zorvane.app" category. A Debug build (every test run) then stops the process there, so the
// fault cannot pass unseen; a release build carries out `action` (return, continue, break, or
// nothing) and goes on.

#include <QtGlobal>

namespace zor::detail {
void brokenInvariant(const char* condition, const char* file, int line);
}  // namespace zor::detail

#define ZOR_ASSERT(condition, action)                               \
  if (Q_LIKELY(condition)) {                                        \
  } else {                                                          \
    ::zor::detail::brokenInvariant(#condition, __FILE__, __LINE__); \
    action;                                                         \
  }                                                                 \
  do {                                                              \
  } while (false)
