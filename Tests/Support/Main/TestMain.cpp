#include <QCoreApplication>
#include <gmock/gmock.h>

// Coroutines resume through the event loop, so every test runs inside an application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
