#pragma once

// The one way to state an invariant of the program: a condition that only a programming error can
// make false. Outside input, a device's answer or a missing service is never an invariant; those are
// errors the caller is told about.
//
//   ZOR_ASSERT(driver, return);
//   ZOR_ASSERT(index < items.size(), return {});
//   ZOR_ASSERT(found == 1, );  // nothing to skip
//   ZOR_ASSERT(!waiting && "next() called while another consumer waits", return);
//
// The condition is what the log shows; when it does not say enough by itself, add the reason as
// `&& "text"`. Details known only at run time (an identifier) are logged just before the assertion.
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
