/*
 * Reads the private server's display name from a file and talks to that server over a raw xcb
 * connection. Construction either leaves a working connection and its root window or a null
 * connection, which callers check with isConnected() before using the other methods. Key symbols
 * are translated to keycodes through the server's own mapping on each use.
 */
#include "Support/ZorConnectivity/XvfbClient.h"

#include <gtest/gtest.h>
#include <xcb/xtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <cstdlib>

namespace zor::test {

QString xvfbDisplay() {
  const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ZOR_XVFB"));
  QFile file(dir + QStringLiteral("/display"));
  if (dir.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no private X server: run the test through ctest, whose fixture Xvfb.start starts it";
    return {};
  }
  return QString::fromLatin1(file.readAll().trimmed());
}

XvfbClient::XvfbClient(const QString& display) {
  if (display.isEmpty()) return;
  const QByteArray name = display.toLatin1();
  connection_ = xcb_connect(name.constData(), nullptr);
  if (xcb_connection_has_error(connection_)) {
    // xcb_connect returns an object even when it fails, and that object still has to be released.
    // The null afterwards keeps the destructor from releasing it twice.
    xcb_disconnect(connection_);
    connection_ = nullptr;
    ADD_FAILURE() << "cannot connect to " << name.constData();
    return;
  }
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

XvfbClient::~XvfbClient() {
  if (connection_) xcb_disconnect(connection_);
}

std::uint8_t XvfbClient::keycode(std::uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto* reply = xcb_get_keyboard_mapping_reply(
      connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
  if (!reply) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
  std::uint8_t code = 0;
  // The table holds keysyms_per_keycode entries for each keycode in turn. With a lowest keycode of
  // 8 and 4 entries each, index 9 gives 8 + 9 / 4 = 10.
  for (int i = 0; i < length && !code; ++i)
    if (syms[i] == keysym) code = std::uint8_t(setup->min_keycode + i / reply->keysyms_per_keycode);
  std::free(reply);
  return code;
}

void XvfbClient::pressChord(const std::vector<std::uint32_t>& keysyms) {
  std::vector<std::uint8_t> codes;
  for (const auto keysym : keysyms) codes.push_back(keycode(keysym));
  for (const auto code : codes)
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  // Reverse order keeps modifiers held until the keys after them are up: Control, A is released as
  // A, Control.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  sync();
}

bool XvfbClient::grabKey(std::uint32_t keysym, std::uint16_t modifiers) {
  const auto cookie = xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode(keysym),
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
  std::free(error);
  return error == nullptr;
}

void XvfbClient::sync() {
  // Waiting for any reply flushes the queue and proves that the server has handled the requests
  // sent before it.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace zor::test
