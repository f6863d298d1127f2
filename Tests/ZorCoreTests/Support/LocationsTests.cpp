/*
 * Checks how Locations::fromEnvironment derives folders from XDG variables and a home folder. Each
 * row builds its own environment with at most one variable, so rows depend neither on each other
 * nor on the environment of the test process.
 */
#include <gtest/gtest.h>

#include "ZorCore/Support/Locations.h"

namespace zor {
namespace {

// An unset, empty or relative value gives the default below the home folder. The autostart folder
// is shared between applications and gets no Zorvane part: "/tmp/config" becomes
// "/tmp/config/autostart".
TEST(Locations, EachFolderFollowsItsVariableUnlessItIsNoAbsolutePath) {
  const QString home = QStringLiteral("/home/someone");
  struct Case {
    const char* variable;
    const char* value;  // nullptr: unset
    QString Locations::*folder;
    QString expected;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", "/data", &Locations::data, "/data/Zorvane"},
      {"XDG_DATA_HOME", "", &Locations::data, home + "/.local/share/Zorvane"},
      {"XDG_DATA_HOME", "relative/data", &Locations::data, home + "/.local/share/Zorvane"},
      {"XDG_STATE_HOME", "/var/tmp/state", &Locations::state, "/var/tmp/state/Zorvane"},
      {"XDG_STATE_HOME", nullptr, &Locations::state, home + "/.local/state/Zorvane"},
      {"XDG_STATE_HOME", "state", &Locations::state, home + "/.local/state/Zorvane"},
      {"XDG_CONFIG_HOME", "/tmp/config", &Locations::config, "/tmp/config/Zorvane"},
      {"XDG_CONFIG_HOME", nullptr, &Locations::config, home + "/.config/Zorvane"},
      {"XDG_CONFIG_HOME", "config", &Locations::config, home + "/.config/Zorvane"},
      {"XDG_CONFIG_HOME", "/tmp/config", &Locations::autostart, "/tmp/config/autostart"},
      {"XDG_CONFIG_HOME", nullptr, &Locations::autostart, home + "/.config/autostart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
    QProcessEnvironment environment;
    // Leaves a nullptr row's variable out altogether, which keeps "unset" distinct from "set to an
    // empty string".
    if (c.value) environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
    EXPECT_EQ(Locations::fromEnvironment(environment, home).*c.folder, c.expected);
  }
}

}  // namespace
}  // namespace zor
