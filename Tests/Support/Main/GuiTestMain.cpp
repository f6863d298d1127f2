#include <gmock/gmock.h>

#include <QApplication>
#include <QFile>

// Tests leave coroutines suspended on purpose (a sleeper that never fires, a body that outlives its
// deadline), so leak reports would be noise; every other sanitizer finding fails the test.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

// Widget tests run on the offscreen platform; see the test environment set by CMake. Tests of an Xvfb*
// suite run alone with the test run's private X server (ZOR_XVFB names its folder): their windows
// go to that server, so the server's own pointer and keyboard reach them.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("ZOR_XVFB")) {
    QFile display(qEnvironmentVariable("ZOR_XVFB") + QStringLiteral("/display"));
    if (display.open(QIODevice::ReadOnly)) {
      qputenv("DISPLAY", display.readAll().trimmed());
      qputenv("QT_QPA_PLATFORM", "xcb");
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
