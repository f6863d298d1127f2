#pragma once

// expectError<E>(call) runs `call` and hands back the error of type E it threw, so a test checks the
// error's value instead of writing its own rethrow/catch block:
//
//   EXPECT_EQ(test::expectError<TransportError>([&] { test::await(provider->open(...)); }),
//             TransportError::interfaceNotFound(usage));
//
//   if (auto e = test::expectError<DriverError>(call.error())) {  // a test::Started's outcome
//     EXPECT_EQ(e->message(), ...);
//   }
//
// A call that returns normally, an error of another type, and an empty std::exception_ptr each fail
// the test at the line that called expectError, and the result is then empty.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "ZorCore/Support/ZorError.h"

namespace zor::test {

namespace detail {

inline std::string typeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

inline std::string describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ZorError& e) {
    return typeName(typeid(e)) + " (" + e.message().toStdString() + ")";
  } catch (const std::exception& e) {
    return typeName(typeid(e)) + " (" + e.what() + ")";
  } catch (...) {
    return "an exception that is no std::exception";
  }
}

}  // namespace detail

template <typename E>
std::optional<E> expectError(const std::exception_ptr& error,
                             std::source_location where = std::source_location::current()) {
  if (!error) {
    ADD_FAILURE_AT(where.file_name(), where.line())
        << "expected " << detail::typeName(typeid(E)) << ", but there was no error";
    return std::nullopt;
  }
  try {
    std::rethrow_exception(error);
  } catch (const E& e) {
    return e;
  } catch (...) {
    ADD_FAILURE_AT(where.file_name(), where.line()) << "expected " << detail::typeName(typeid(E)) << ", got "
                                                    << detail::describe(std::current_exception());
  }
  return std::nullopt;
}

template <typename E, typename F>
requires std::is_invocable_v<F&> std::optional<E> expectError(
    F&& call, std::source_location where = std::source_location::current()) {
  try {
    std::forward<F>(call)();
  } catch (...) {
    return expectError<E>(std::current_exception(), where);
  }
  ADD_FAILURE_AT(where.file_name(), where.line())
      << "expected " << detail::typeName(typeid(E)) << ", but the call returned";
  return std::nullopt;
}

}  // namespace zor::test
