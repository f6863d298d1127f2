#pragma once

// withTimeout races one operation against a deadline and against the caller's cancellation:
//
//   int level = co_await withTimeout(clock, 10s, "battery reading", token,
//                                    [session](std::stop_token t) { return session->readBattery(t); });
//
// The first outcome answers the caller at once: the body's value or error, DriverError::timeout(operation)
// at the deadline, or CancellationError when token is stopped (also when stopped on entry, in which case
// nothing is started). The losing work is asked to stop through the body's own token and never waited
// for, so the body must own what it uses (values, shared_ptr, QPointer checks). The clock must outlive
// the call's timer, which holds it by reference.

#include <QString>
#include <stop_token>

#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/detail/TimeoutRace.h"

namespace zor {

template <typename Body>
auto withTimeout(Clock& clock, Duration duration, QString operation, std::stop_token token, Body body)
    -> Task<TaskResultOf<Body, std::stop_token>> {
  return detail::runWithTimeout<TaskResultOf<Body, std::stop_token>>(clock, duration, std::move(operation),
                                                                     std::move(token), std::move(body));
}

}  // namespace zor
