/*
 * Checks what a mouse control does once defaults, per-app assignments and its built-in click are
 * combined, and the names and raw texts of the actions involved. The combination is computed by
 * effective, which relies on ownClick for controls that only other apps assign. The remaining
 * tests pin properties of the enumerations, such as each system action belonging to exactly one
 * group.
 */
#include <gtest/gtest.h>

#include <map>
#include <span>

#include "ZorCore/Model/ButtonAssignment.h"

namespace zor {
namespace {

using A = ButtonAction;
using BA = ButtonAssignment;

// Distinct assignments, so that a result shows which source it came from.
const BA kCopy = BA::action(A::system(SystemAction::copy));
const BA kPaste = BA::action(A::system(SystemAction::paste));
const BA kZoom = BA::action(A::system(SystemAction::zoomIn));
const BA kBackClick = BA::action(A::click(MouseClick::back));
const BA kNothing = BA::action(A::nothing());

// The app's own entry wins over the default. A control that only some other app assigns still
// appears in the result, with the click it makes by itself, so it keeps working normally in this
// app.
TEST(ButtonAssignment, Effective) {
  const ButtonAssignments defaults = {{0xC3, kCopy}, {0x52, kZoom}};
  // Control 0x52 also has a default, to test precedence. Of the others, 0x53 and 0x56 have a click
  // of their own and 0x54 has none.
  const PerAppButtonAssignments perApp = {
      {"com.example.editor", {{0x53, kPaste}, {0x54, kPaste}, {0x52, kPaste}}},
      {"com.example.browser", {{0x56, kZoom}}},
      {"com.example.empty", {}},
  };
  struct Case {
    const char* name;
    std::optional<QString> app;
    ButtonAssignments expected;
  };
  // Taking the editor as an example: 0xC3 keeps its default copy, 0x52 changes from zoom to paste,
  // 0x53 and 0x54 come from the app, and 0x56, assigned only for the browser, becomes a forward
  // click. In an app without an entry 0x53 becomes a back click and 0x54 becomes nothing.
  const Case cases[] = {
      {"no frontmost app: defaults plus own clicks for controls any app assigns",
       std::nullopt,
       {{0xC3, kCopy},
        {0x52, kZoom},
        {0x53, kBackClick},
        {0x54, kNothing},
        {0x56, BA::action(A::click(MouseClick::forward))}}},
      {"app without an entry",
       "com.example.other",
       {{0xC3, kCopy},
        {0x52, kZoom},
        {0x53, kBackClick},
        {0x54, kNothing},
        {0x56, BA::action(A::click(MouseClick::forward))}}},
      {"the app's own assignment wins over the default",
       "com.example.editor",
       {{0xC3, kCopy},
        {0x52, kPaste},
        {0x53, kPaste},
        {0x54, kPaste},
        {0x56, BA::action(A::click(MouseClick::forward))}}},
      {"an empty app map adds no control",
       "com.example.empty",
       {{0xC3, kCopy},
        {0x52, kZoom},
        {0x53, kBackClick},
        {0x54, kNothing},
        {0x56, BA::action(A::click(MouseClick::forward))}}},
  };
  for (const auto& c : cases) EXPECT_EQ(BA::effective(defaults, perApp, c.app), c.expected) << c.name;

  // Without per-app maps the defaults come back unchanged, whatever the app.
  EXPECT_EQ(BA::effective(defaults, {}, QString("com.example.editor")), defaults);
}

TEST(ButtonAssignment, OwnClickOfControl) {
  // Only five codes have a click. The neighbours on both sides and the gaps at 0x54 and 0x55 are
  // listed to catch a range check that is too wide, and 0xFFFF is the largest possible code.
  const std::map<std::uint16_t, std::optional<MouseClick>> cases = {
      {0x00, std::nullopt},      {0x4F, std::nullopt},       {0x50, MouseClick::left},
      {0x51, MouseClick::right}, {0x52, MouseClick::middle}, {0x53, MouseClick::back},
      {0x54, std::nullopt},      {0x55, std::nullopt},       {0x56, MouseClick::forward},
      {0x57, std::nullopt},      {0xC3, std::nullopt},       {0xFFFF, std::nullopt},
  };
  for (const auto& [control, click] : cases) EXPECT_EQ(ownClick(control), click) << control;
}

// The given action is used for a plain tap; the four directions get fixed actions.
TEST(ButtonAssignment, DefaultGestures) {
  const auto assignment = BA::defaultGestures(A::click(MouseClick::middle));
  // Asserted first, because the gestures are dereferenced below.
  ASSERT_TRUE(assignment.usesGestures());
  const GestureMap expected = {
      {GestureDirection::tap, A::click(MouseClick::middle)},
      {GestureDirection::up, A::system(SystemAction::missionControl)},
      {GestureDirection::down, A::system(SystemAction::screenshotSelection)},
      {GestureDirection::left, A::system(SystemAction::spaceLeft)},
      {GestureDirection::right, A::system(SystemAction::spaceRight)},
  };
  EXPECT_EQ(*assignment.asGestures(), expected);
  EXPECT_FALSE(kCopy.usesGestures());
}

TEST(ButtonAction, DisplayNamesAndAccessibility) {
  struct Case {
    A action;
    const char* displayName;
    bool needsAccessibility;
  };
  // Actions that send input (clicks, system actions, shortcuts) need the accessibility permission;
  // opening an app or doing nothing doesn't. The shortcut shown as "%1" makes sure that user text
  // resembling a Qt placeholder comes out unchanged.
  const Case cases[] = {
      {A::click(MouseClick::back), "Back (mouse button 4)", true},
      {A::system(SystemAction::navigateBack), "Back (⌘[)", true},
      {A::shortcut({0x23, 0x100000, "⌘P"}), "Shortcut ⌘P", true},
      {A::shortcut({0x23, 0, "%1"}), "Shortcut %1", true},
      {A::openApp({"com.example.mail", "Mail"}), "Open Mail", false},
      {A::zor(ZorAction::openZorvane), "Open Zorvane", false},
      {A::nothing(), "Nothing", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.action.displayName(), QString::fromUtf8(c.displayName));
    EXPECT_EQ(c.action.needsAccessibility(), c.needsAccessibility) << c.displayName;
  }
}

TEST(ButtonAction, EqualityComparesCaseAndPayload) {
  EXPECT_EQ(A::shortcut({1, 2, "x"}), A::shortcut({1, 2, "x"}));
  EXPECT_NE(A::shortcut({1, 2, "x"}), A::shortcut({1, 3, "x"}));
  EXPECT_NE(A::click(MouseClick::left), A::system(SystemAction::spaceLeft));  // both enums' first case
  // A default-constructed action does nothing.
  EXPECT_EQ(A(), A::nothing());
}

// Counts how often each action occurs across the groups, so that both a forgotten and a doubly
// listed action fail.
TEST(SystemAction, GroupsPartitionAllCases) {
  std::map<SystemAction, int> seen;
  // The explicit spans give the groups one common type, which the braced list needs.
  for (auto group : {std::span<const SystemAction>(SystemActionGroups::navigation),
                     std::span<const SystemAction>(SystemActionGroups::tabs),
                     std::span<const SystemAction>(SystemActionGroups::desktop),
                     std::span<const SystemAction>(SystemActionGroups::zoom),
                     std::span<const SystemAction>(SystemActionGroups::screenshots),
                     std::span<const SystemAction>(SystemActionGroups::editing),
                     std::span<const SystemAction>(SystemActionGroups::media)}) {
    for (auto a : group) ++seen[a];
  }
  const auto all = allCases<SystemAction>();
  ASSERT_EQ(all.size(), 32u);
  // Looking up an action that is in no group inserts a count of 0, so it fails here by name.
  for (auto a : all) EXPECT_EQ(seen[a], 1) << rawValue(a).toStdString();
  // Fails if a group holds a value that isn't among the listed cases.
  EXPECT_EQ(seen.size(), all.size());
}

// Each action must survive the way to text and back, since stored assignments use these texts.
TEST(ButtonEnums, RawValuesAreExactCaseNames) {
  for (auto a : allCases<SystemAction>()) {
    EXPECT_EQ(fromRaw<SystemAction>(rawValue(a)), a);
    EXPECT_FALSE(displayName(a).isEmpty()) << rawValue(a).toStdString();
    EXPECT_FALSE(symbolName(a).isEmpty()) << rawValue(a).toStdString();
  }
  for (auto d : allCases<GestureDirection>()) EXPECT_FALSE(symbolName(d).isEmpty());
  EXPECT_EQ(fromRaw<MouseClick>(u"forward"), MouseClick::forward);
  EXPECT_EQ(fromRaw<MouseClick>(u"Forward"), std::nullopt);
  EXPECT_EQ(fromRaw<ZorAction>(u"openZorvane"), ZorAction::openZorvane);
  // Text isn't trimmed before matching, so a trailing space is enough to miss.
  EXPECT_EQ(fromRaw<GestureDirection>(u"tap "), std::nullopt);
  EXPECT_EQ(rawValue(SystemAction::screenshotSelectionToFile), "screenshotSelectionToFile");
}

}  // namespace
}  // namespace zor
