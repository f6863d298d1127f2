/*
 * Reports a failed ZOR_ASSERT through Qt's logging.
 */
#include "ZorCore/Support/Assert.h"

#include "ZorCore/Support/Log.h"

namespace zor::detail {

void brokenInvariant(const char* condition, const char* file, int line) {
#ifdef NDEBUG
  // Returns to the macro, which then runs its action.
  qCCritical(Log::app, "Broken invariant: %s (%s:%d)", condition, file, line);
#else
  // qFatal ends the process.
  qFatal("Broken invariant: %s (%s:%d)", condition, file, line);
#endif
}

}  // namespace zor::detail
