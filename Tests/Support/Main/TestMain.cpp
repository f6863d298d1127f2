#include <gmock/gmock.h>

#include <QCoreApplication>

// Tests leave coroutines suspended on purpose (a sleeper that never fires, a body that outlives its
// deadline), so leak reports would be noise; every other sanitizer finding fails the test.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

// Coroutines resume through the event loop, so every test runs inside an application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
