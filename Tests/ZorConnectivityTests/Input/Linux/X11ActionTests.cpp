/*
 * Tests the X11 side of button actions against a virtual X server: posting keys and clicks,
 * finding the frontmost application, and mapping characters to keys. The fixture opens its own
 * client connection and a window that covers the screen and holds focus and pointer, so what the
 * code under test sends through the server comes back as events on that window. receive() turns
 * those events into short strings for comparison. The tests without a server use a display number
 * at which none is expected to answer.
 */
#include <X11/keysym.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Support/ZorConnectivity/XvfbClient.h"
#include "ZorConnectivity/Input/Linux/X11ApplicationDesktop.h"
#include "ZorConnectivity/Input/Linux/X11EventPoster.h"
#include "ZorConnectivity/Input/Linux/XkbKeyboardLayout.h"
#include "ZorConnectivity/Input/SystemActionPerformer.h"

namespace zor {
namespace {

using namespace linuxinput;
using ::testing::ElementsAre;

// What the test window received: "press 37 state 0", "button-press 3", …
struct Received {
  std::vector<std::string> events;
};

// A window covering the screen that has the input focus and the pointer, as the frontmost
// application's window would.
struct XvfbActions : ::testing::Test {
  QString display = test::xvfbDisplay();
  test::XvfbClient app{display};
  // Zero means no window was created, which TearDown checks in case SetUp stopped early.
  xcb_window_t window = 0;
  QTemporaryDir applications;

  void SetUp() override {
    ASSERT_TRUE(app.isConnected());
    xcb_connection_t* c = app.connection();
    window = xcb_generate_id(c);
    const std::uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                               XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, app.root(), 0, 0, 1024, 768, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_map_window(c, window);
    // The server refuses focus to a window that is not yet viewable, so the mapping is completed
    // before focus is requested.
    app.sync();
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    // Button events go to the window under the pointer, so it is moved to a point inside this one.
    xcb_warp_pointer(c, XCB_NONE, app.root(), 0, 0, 0, 0, 200, 200);
    app.sync();
  }
  void TearDown() override {
    if (window) xcb_destroy_window(app.connection(), window);
    app.sync();
  }

  // Events until `count` have come or a second has passed.
  std::vector<std::string> receive(std::size_t count) {
    std::vector<std::string> events;
    QElapsedTimer timer;
    timer.start();
    // Fewer strings than requested come back on a timeout, and the caller's comparison then shows
    // what is missing.
    while (events.size() < count && timer.elapsed() < 1000) {
      xcb_generic_event_t* event = xcb_poll_for_event(app.connection());
      if (!event) {
        QThread::msleep(2);
        continue;
      }
      // The top bit only marks events sent by another client with SendEvent; it is masked off to
      // leave the type.
      const auto type = event->response_type & 0x7f;
      if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        // Press and release events share one layout, so a single cast serves both. Only Control
        // and Shift are kept from the state, so that a lock modifier cannot alter the text.
        const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        events.push_back(std::string(type == XCB_KEY_PRESS ? "press " : "release ") +
                         std::to_string(key->detail) + " state " +
                         std::to_string(key->state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT)));
      } else if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
        const auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
        events.push_back(std::string(type == XCB_BUTTON_PRESS ? "button-press " : "button-release ") +
                         std::to_string(button->detail));
      }
      // xcb hands over ownership of each event. Those of other types are freed here too, without
      // counting towards the total.
      std::free(event);
    }
    return events;
  }
  // The state is the modifiers held just before the event, so pressing Control reports 0 while
  // releasing it still reports Control.
  std::string press(std::uint32_t keysym, int state) {
    return "press " + std::to_string(app.keycode(keysym)) + " state " + std::to_string(state);
  }
  std::string release(std::uint32_t keysym, int state) {
    return "release " + std::to_string(app.keycode(keysym)) + " state " + std::to_string(state);
  }
};

TEST_F(XvfbActions, TheFrontWindowReceivesTheKeystrokeAndTheClickThatPerformSends) {
  // The desktop gets no application folders, since these actions neither launch nor look up
  // anything.
  SystemActionPerformer performer(std::make_shared<X11EventPoster>(display),
                                  std::make_shared<XkbKeyboardLayout>(display),
                                  std::make_shared<X11ApplicationDesktop>(display, DesktopEntries({})));
  ASSERT_TRUE(performer.isAllowed());

  performer.perform(ButtonAction::system(SystemAction::redo), true);
  // Redo arrives as Control+Shift+Z, with the modifiers released in the reverse order of their
  // pressing.
  const int ctrl = XCB_MOD_MASK_CONTROL, shift = XCB_MOD_MASK_SHIFT;
  EXPECT_THAT(receive(6), ElementsAre(press(XK_Control_L, 0), press(XK_Shift_L, ctrl),
                                      press(XK_z, ctrl | shift), release(XK_z, ctrl | shift),
                                      release(XK_Shift_L, ctrl | shift), release(XK_Control_L, ctrl)));

  performer.perform(ButtonAction::click(MouseClick::right), true);
  performer.perform(ButtonAction::click(MouseClick::right), false);
  // Back is X button 8, because X uses buttons 4 to 7 for scrolling.
  performer.perform(ButtonAction::click(MouseClick::back), true);
  performer.perform(ButtonAction::click(MouseClick::back), false);
  EXPECT_THAT(receive(4),
              ElementsAre("button-press 3", "button-release 3", "button-press 8", "button-release 8"));
}

TEST_F(XvfbActions, TheFrontmostApplicationIsTheActiveWindowsDesktopFile) {
  const QString folder = applications.path();
  for (const char* id : {"org.example.Editor", "org.example.Viewer"}) {
    QFile file(folder + QLatin1Char('/') + QString::fromLatin1(id) + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=X\nExec=/bin/true\n");
    // Only the viewer declares a window class, so the editor can be found by its id alone.
    if (QByteArray(id).endsWith("Viewer")) file.write("StartupWMClass=ViewerWindow\n");
  }
  X11ApplicationDesktop desktop(display, DesktopEntries({folder}));
  xcb_connection_t* c = app.connection();
  // The 0 asks the server to create the atom if it does not exist yet, so a valid value comes back
  // even on a fresh server. The reply belongs to the caller and is freed.
  const auto atom = [&](const char* name) {
    auto* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const auto value = reply->atom;
    std::free(reply);
    return value;
  };

  EXPECT_EQ(desktop.frontmostApplicationID(), std::nullopt);  // no window is active yet

  xcb_change_property(c, XCB_PROP_MODE_REPLACE, app.root(), atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32,
                      1, &window);
  // The property holds the instance and class names, each with its terminating zero: 7 plus 13
  // bytes make 20. The second name matches the viewer's StartupWMClass.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, 20,
                      "viewer\0ViewerWindow\0");
  app.sync();
  EXPECT_EQ(desktop.frontmostApplicationID(), QStringLiteral("org.example.Viewer"));

  const char id[] = "org.example.Editor";
  // The length leaves out the terminating zero, which would otherwise become part of the id.
  // WM_CLASS still names the viewer, so the result below shows that the GTK id takes precedence.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_GTK_APPLICATION_ID"), atom("UTF8_STRING"), 8,
                      sizeof(id) - 1, id);
  app.sync();
  EXPECT_EQ(desktop.frontmostApplicationID(), QStringLiteral("org.example.Editor"));
}

TEST_F(XvfbActions, TheLayoutIsTheServersOwn) {
  // Under the French fallback q would be on KEY_A, so KEY_Q can only come from the server's
  // layout.
  XkbKeyboardLayout layout(display, QStringLiteral("fr"));
  EXPECT_EQ(layout.keyTyping(U'q'), KEY_Q);  // the server has a US layout, the fallback is not used
  EXPECT_EQ(layout.keyTyping(U'='), KEY_EQUAL);
}

TEST(XkbKeyboardLayoutWithoutServer, UsesTheFallbackLayout) {
  XkbKeyboardLayout french(QStringLiteral(":4711"), QStringLiteral("fr"));
  // Key codes name positions on a US keyboard; an AZERTY layout has a where US has Q, and the
  // reverse.
  EXPECT_EQ(french.keyTyping(U'a'), KEY_Q);
  EXPECT_EQ(french.keyTyping(U'q'), KEY_A);
  EXPECT_EQ(french.keyTyping(U'0'), std::nullopt);  // shifted on an AZERTY keyboard
  // With no layout named, the fallback is the US one.
  XkbKeyboardLayout us(QStringLiteral(":4711"));
  EXPECT_EQ(us.keyTyping(U'c'), KEY_C);
  EXPECT_EQ(us.keyTyping(U'['), KEY_LEFTBRACE);
  // A character that the layout cannot type with a plain key press gives no key rather than a near
  // match.
  EXPECT_EQ(us.keyTyping(U'é'), std::nullopt);
}

TEST(X11EventPosterWithoutServer, IsNotAllowed) {
  // Construction succeeds without a server, and the failed connection shows only in isAllowed().
  EXPECT_FALSE(X11EventPoster(QStringLiteral(":4711")).isAllowed());
}

}  // namespace
}  // namespace zor
