/*
 * Sorts devices into classes and gives each a text name, a display text and a symbol name through
 * a compile-time table. Two predicates then group the classes, so callers need not list them.
 */
#pragma once

#include "ZorCore/Support/EnumTable.h"

namespace zor {

// What kind of device it is.
enum class DeviceClass {
  mouse,
  keyboard,
  headphones,
  headset,
  speaker,
  receiver,
  gamepad,
  tablet,
  phone,
  other
};

template <>
struct EnumTable<DeviceClass> {
  static constexpr const char* typeName = "DeviceClass";
  // QT_TRANSLATE_NOOP only marks the text for extraction; it has to be translated when shown. Each
  // class needs a row here. Symbols need not be unique: headphones and headsets share one.
  static constexpr EnumCase<DeviceClass> cases[] = {
      {DeviceClass::mouse, "mouse", QT_TRANSLATE_NOOP("Zorvane", "Mouse"), "computermouse"},
      {DeviceClass::keyboard, "keyboard", QT_TRANSLATE_NOOP("Zorvane", "Keyboard"), "keyboard"},
      {DeviceClass::headphones, "headphones", QT_TRANSLATE_NOOP("Zorvane", "Headphones"), "headphones"},
      {DeviceClass::headset, "headset", QT_TRANSLATE_NOOP("Zorvane", "Headset"), "headphones"},
      {DeviceClass::speaker, "speaker", QT_TRANSLATE_NOOP("Zorvane", "Speaker"), "hifispeaker"},
      {DeviceClass::receiver, "receiver", QT_TRANSLATE_NOOP("Zorvane", "Receiver"),
       "antenna.radiowaves.left.and.right"},
      {DeviceClass::gamepad, "gamepad", QT_TRANSLATE_NOOP("Zorvane", "Game controller"), "gamecontroller"},
      {DeviceClass::tablet, "tablet", QT_TRANSLATE_NOOP("Zorvane", "Tablet"), "pencil.and.scribble"},
      {DeviceClass::phone, "phone", QT_TRANSLATE_NOOP("Zorvane", "Phone"), "iphone"},
      {DeviceClass::other, "other", QT_TRANSLATE_NOOP("Zorvane", "Device"), "cpu"},
  };
};

// Headphones and headsets; a speaker does not count.
constexpr bool isAudio(DeviceClass c) {
  return c == DeviceClass::headphones || c == DeviceClass::headset;
}

// Written as exclusions, so a class added to the enum counts as a peripheral unless it is named
// here. Speakers and tablets count.
constexpr bool isPeripheral(DeviceClass c) {
  return c != DeviceClass::receiver && c != DeviceClass::phone && c != DeviceClass::other;
}

}  // namespace zor
