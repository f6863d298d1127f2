#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <stop_token>
#include <type_traits>

namespace zor {

// Every asynchronous operation is a QCoro task: eager, exceptions propagate to the awaiter.
template <typename T = void>
using Task = QCoro::Task<T>;

using Duration = std::chrono::nanoseconds;

namespace detail {
template <typename>
struct TaskValue;
template <typename T>
struct TaskValue<QCoro::Task<T>> {
  using type = T;
};
}  // namespace detail

// The value type of the task a callable returns: TaskResultOf<F, Args...>.
template <typename F, typename... Args>
using TaskResultOf = typename detail::TaskValue<std::invoke_result_t<F, Args...>>::type;

}  // namespace zor
