// The test box under the test run's private X server: wheel clicks that a client of its own sends
// through XTEST reach the box the way a mouse's would, and scroll its lines.

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "ZorFeatures/Capabilities/ScrollTestArea.h"

namespace zor {
namespace {

QString xvfbDisplay() {
  const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ZOR_XVFB"));
  QFile file(dir + QStringLiteral("/display"));
  if (dir.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll().trimmed());
}

// Another client of the server standing in for the user's mouse.
class Pointer {
 public:
  explicit Pointer(const QString& display) {
    connection_ = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection_)) {
      xcb_disconnect(connection_);
      connection_ = nullptr;
      return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  ~Pointer() {
    if (connection_) xcb_disconnect(connection_);
  }
  bool isConnected() const { return connection_ != nullptr; }

  void moveTo(QPoint global) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(global.x()),
                        std::int16_t(global.y()), 0);
    sync();
  }
  // Button 4 turns the wheel up, button 5 down: one press and release per notch.
  void turnWheel(std::uint8_t button, int notches) {
    for (int i = 0; i < notches; ++i) {
      xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    sync();
  }

 private:
  void sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
};

TEST(XvfbScrollTestArea, WheelClicksThroughTheServerScrollTheLines) {
  const QString display = xvfbDisplay();
  ASSERT_FALSE(display.isEmpty()) << "no private X server: run the test through ctest (fixture Xvfb.start)";

  // The test main puts Xvfb* tests on the private server.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

  ScrollTestArea area;
  area.resize(400, 200);
  area.move(40, 40);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  QScrollBar* bar = area.scrollArea()->verticalScrollBar();
  ASSERT_EQ(bar->value(), 0);
  EXPECT_EQ(area.firstVisibleLine(), 1);

  Pointer pointer(display);
  ASSERT_TRUE(pointer.isConnected());
  QWidget* viewport = area.scrollArea()->viewport();
  pointer.moveTo(viewport->mapToGlobal(viewport->rect().center()));
  QTest::qWait(50);

  pointer.turnWheel(5, 3);
  EXPECT_TRUE(QTest::qWaitFor([&] { return area.firstVisibleLine() > 3; }, 3000)) << bar->value();
  const int down = bar->value();

  pointer.turnWheel(4, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() < down; }, 3000)) << bar->value();
  pointer.turnWheel(4, 10);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 0; }, 3000)) << bar->value();
  EXPECT_EQ(area.firstVisibleLine(), 1);
}

}  // namespace
}  // namespace zor
