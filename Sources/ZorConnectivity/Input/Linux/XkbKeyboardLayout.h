#pragma once

// The keyboard layout in use, through xkbcommon: on an X server the keymap and the active group of
// its core keyboard, read anew for every question (the user may switch layouts at any time); without
// one, the keymap of `fallbackLayout` (an XKB layout name such as "us" or "fr"). Main thread only.

#include <QString>
#include <memory>

#include "ZorConnectivity/Input/EventPoster.h"

struct xkb_context;

namespace zor::linuxinput {

class XcbDisplay;

class XkbKeyboardLayout final : public KeyboardLayout {
 public:
  XkbKeyboardLayout(const QString& displayName, const QString& fallbackLayout = QStringLiteral("us"));
  ~XkbKeyboardLayout() override;

  // The first key, in ascending key code, whose first level in the active group types exactly this
  // character.
  std::optional<std::uint16_t> keyTyping(char32_t character) const override;

 private:
  std::unique_ptr<XcbDisplay> display_;
  bool hasXkb_ = false;
  QString fallbackLayout_;
  xkb_context* context_;
};

}  // namespace zor::linuxinput
