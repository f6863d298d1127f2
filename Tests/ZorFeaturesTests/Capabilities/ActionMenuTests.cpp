/*
 * Checks the menu of button actions and the values its items carry. ActionMenu::sections takes a
 * function that turns a ButtonAction into the caller's item type, so one test gets ButtonChoice
 * items and another gets the plain actions back. The tests walk the sections for titles, sizes and
 * order, look up symbols for single actions, and compare ButtonChoice values by equality and hash,
 * which they need to serve as keys in sets.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <map>
#include <unordered_set>

#include "ZorFeatures/Capabilities/ActionMenu.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;

ButtonChoice wrapChoice(const ButtonAction& a) {
  return ButtonChoice::action(a);
}

TEST(ActionMenu, EightSectionsInOrderWithTheirTitles) {
  const auto sections = ActionMenu::sections(wrapChoice);
  struct Expected {
    const char* id;
    const char* title;
    std::size_t count;
  };
  // The first seven counts add up to 32, the number of system actions the next test expects, and
  // the last five are the application's own. A new system action changes its section's count here
  // and the 32 there.
  const Expected expected[] = {
      {"navigation", "Back and forward", 2},
      {"tabs", "Tabs", 5},
      {"desktop", "Desktops and windows", 7},
      {"zoom", "Zoom", 3},
      {"screenshots", "Screenshots", 5},
      {"editing", "Editing", 4},
      {"media", "Media", 6},
      {"zor", "Zorvane", 5},
  };
  // Stops the test on a wrong number of sections, since the loop reads expected[i] with the same
  // index.
  ASSERT_EQ(sections.size(), std::size(expected));
  for (std::size_t i = 0; i < sections.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(sections[i].id, QLatin1StringView(expected[i].id));
    EXPECT_EQ(sections[i].title, QString::fromUtf8(expected[i].title));
    EXPECT_EQ(sections[i].items.size(), expected[i].count);
    // The last section is left out because it does have a footnote, checked after the loop.
    if (i + 1 < sections.size()) EXPECT_EQ(sections[i].footnote, std::nullopt);
  }
  EXPECT_EQ(sections.back().footnote,
            u"Work with any device: a mouse button can switch the headphones' noise control."_s);
  // Spot checks of order inside a group: the stored group order, not declaration order.
  EXPECT_EQ(sections[0].items[0].value,
            ButtonChoice::action(ButtonAction::system(SystemAction::navigateBack)));
  EXPECT_EQ(sections[0].items[0].title, u"Back (⌘[)"_s);
  EXPECT_EQ(sections[2].items[4].value,
            ButtonChoice::action(ButtonAction::system(SystemAction::showDesktop)));
}

// Every system action once, the application's own actions only at the end, and nothing the callers
// add themselves (clicks, shortcuts, applications, "Nothing").
TEST(ActionMenu, EverySystemActionOnceThenTheOwnActions) {
  // The identity function keeps the ButtonAction itself, so as<>() can tell which kind an item
  // holds.
  const auto sections = ActionMenu::sections([](const ButtonAction& a) { return a; });
  std::map<SystemAction, int> seen;
  std::vector<ZorAction> own;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    for (const auto& item : sections[i].items) {
      if (const auto* s = item.value.as<SystemAction>()) {
        // sections.size() - 1 is the index of the last section: a system action must come before
        // it, an own action must be in it.
        EXPECT_LT(i, sections.size() - 1);
        ++seen[*s];
        EXPECT_EQ(item.title, displayName(*s));
        EXPECT_EQ(item.symbol, symbolName(*s));
      } else if (const auto* z = item.value.as<ZorAction>()) {
        EXPECT_EQ(i, sections.size() - 1);
        own.push_back(*z);
        EXPECT_EQ(item.title, displayName(*z));
      } else {
        ADD_FAILURE() << "unexpected item " << item.title.toStdString();
      }
    }
  }
  // The map has entries just for actions that turned up, so a missing one shows as a size below 32
  // and a repeated one as a count above 1.
  EXPECT_EQ(seen.size(), 32u);
  for (const auto& [action, count] : seen) EXPECT_EQ(count, 1) << rawValue(action).toStdString();
  // Compared as whole vectors, so the order must match allCases as well as the members.
  EXPECT_EQ(own, allCases<ZorAction>());
  const auto& last = sections.back().items;
  EXPECT_EQ(last[0].symbol, u"slider.vertical.3"_s);
  EXPECT_EQ(last[1].symbol, u"forward"_s);
  EXPECT_EQ(last[2].symbol, u"waveform.badge.minus"_s);
  EXPECT_EQ(last[3].symbol, u"mic.slash"_s);
  EXPECT_EQ(last[4].symbol, u"macwindow"_s);
}

TEST(ActionMenu, SymbolOfEachKindOfAction) {
  struct Case {
    const char* what;
    std::optional<ButtonAction> action;
    std::optional<QString> symbol;
  };
  // Both clicks share one symbol. nothing() is an action in its own right, yet it gives no symbol,
  // just like an absent action.
  const Case cases[] = {
      {"left click", ButtonAction::click(MouseClick::left), u"cursorarrow.click"_s},
      {"forward click", ButtonAction::click(MouseClick::forward), u"cursorarrow.click"_s},
      {"system", ButtonAction::system(SystemAction::missionControl), u"rectangle.3.group"_s},
      {"shortcut", ButtonAction::shortcut({12, KeyModifier::command, u"⌘Q"_s}), u"keyboard"_s},
      {"application", ButtonAction::openApp({u"org.gnome.Calculator"_s, u"Calculator"_s}), u"app"_s},
      {"own action", ButtonAction::zor(ZorAction::cycleNoiseControl), u"waveform.badge.minus"_s},
      {"nothing", ButtonAction::nothing(), std::nullopt},
      {"no action", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ActionMenu::symbol(c.action), c.symbol);
  }
}

TEST(ButtonChoice, EqualAndHashedByCaseAndPayload) {
  // Includes values that are easy to confuse: two native codes, two system actions, two shortcuts
  // with the same first value but different modifiers and labels, and four choices without a
  // payload.
  const ButtonChoice all[] = {
      ButtonChoice::native(0x50),
      ButtonChoice::native(0x51),
      ButtonChoice::action(ButtonAction::system(SystemAction::copy)),
      ButtonChoice::action(ButtonAction::system(SystemAction::paste)),
      ButtonChoice::action(ButtonAction::nothing()),
      ButtonChoice::action(ButtonAction::shortcut({12, KeyModifier::command, u"⌘Q"_s})),
      ButtonChoice::action(ButtonAction::shortcut({12, KeyModifier::control, u"⌃Q"_s})),
      ButtonChoice::gestures(),
      ButtonChoice::recordShortcut(),
      ButtonChoice::chooseApp(),
      ButtonChoice::inherit(),
  };
  for (std::size_t i = 0; i < std::size(all); ++i) {
    // All 11 × 11 pairs are compared, in both orders, so a value must equal itself and differ from
    // the other ten.
    for (std::size_t j = 0; j < std::size(all); ++j) EXPECT_EQ(all[i] == all[j], i == j) << i << " vs " << j;
  }
  // Equal values built apart hash alike; the containers keep each distinct value once.
  EXPECT_EQ(qHash(ButtonChoice::native(0x52), 7), qHash(ButtonChoice::native(0x52), 7));
  EXPECT_EQ(qHash(ButtonChoice::action(ButtonAction::openApp({u"a"_s, u"A"_s}))),
            qHash(ButtonChoice::action(ButtonAction::openApp({u"a"_s, u"A"_s}))));
  QSet<ButtonChoice> set(std::begin(all), std::end(all));
  std::unordered_set<ButtonChoice> stdSet(std::begin(all), std::end(all));
  for (const ButtonChoice& c : all) {
    // Both sets already hold the 11 values from their constructors, so inserting them again must
    // leave the sizes at 11.
    set.insert(c);
    stdSet.insert(c);
  }
  EXPECT_EQ(std::size_t(set.size()), std::size(all));
  EXPECT_EQ(stdSet.size(), std::size(all));
}

}  // namespace
}  // namespace zor
