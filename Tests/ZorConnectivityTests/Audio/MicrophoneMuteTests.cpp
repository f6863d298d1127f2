/*
 * Runs MicrophoneMute::toggle against a fake audio platform and checks three things per table row:
 * the result, the mute state left on the input if there is one, and the exact sequence of platform
 * calls. The call list pins down how a toggle works: ask for the default input, read its mute,
 * write the opposite, read again. A result of muted or unmuted rests on that second read, so a
 * write that was accepted but shows no effect counts as not supported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stop_token>

#include "Support/Async.h"
#include "Support/ZorConnectivity/FakeAudioPlatform.h"
#include "ZorConnectivity/Audio/MicrophoneMute.h"

namespace zor {
namespace {

using Input = test::FakeAudioPlatform::Input;
using Result = MicrophoneMute::Result;

Input mic(std::optional<bool> muted) {
  return Input{.record = {.name = "mic", .description = QString("Desk Mic")}, .muted = muted};
}

TEST(MicrophoneMute, ToggleOverTheInputTable) {
  struct Case {
    const char* what;
    std::optional<Input> input;  // the default input; none: there is none
    Result expected;
    std::optional<bool> mutedAfter;
    QStringList calls;
  };
  // Takes the input by value, so a row's changes stay in its own copy of mic().
  auto with = [](Input input, auto change) {
    change(input);
    return input;
  };
  // Shared by rows that write 1 and read back. A failed first read counts as not muted: that row
  // starts muted, so a successful read would have led to writing 0 instead.
  const QStringList readWriteRead{"defaultSource", "sourceMute mic", "setSourceMute mic 1", "sourceMute mic"};
  const Case cases[] = {
      {"no default input: nothing else is asked",
       std::nullopt,
       Result::noInput(),
       std::nullopt,
       {"defaultSource"}},
      {"the default input is a monitor of an output",
       with(mic(false), [](Input& i) { i.record.isMonitor = true; }),
       Result::noInput(),
       false,
       {"defaultSource"}},
      {"unmuted: muted and read back", mic(false), Result::muted("Desk Mic"), true, readWriteRead},
      {"muted: unmuted and read back",
       mic(true),
       Result::unmuted("Desk Mic"),
       false,
       {"defaultSource", "sourceMute mic", "setSourceMute mic 0", "sourceMute mic"}},
      {"unreadable before the write: muted", with(mic(true), [](Input& i) { i.failingReads = 1; }),
       Result::muted("Desk Mic"), true, readWriteRead},
      {"no settable switch: nothing written",
       with(mic(false), [](Input& i) { i.record.canMute = false; }),
       Result::notSupported("Desk Mic"),
       false,
       {"defaultSource"}},
      {"the write fails",
       with(mic(false), [](Input& i) { i.writeFails = true; }),
       Result::notSupported("Desk Mic"),
       false,
       {"defaultSource", "sourceMute mic", "setSourceMute mic 1"}},
      {"the write is taken and the read-back still differs",
       with(mic(false), [](Input& i) { i.ignoresWrites = true; }), Result::notSupported("Desk Mic"), false,
       readWriteRead},
      {"the read-back fails", with(mic(false), [](Input& i) { i.failingReads = 2; }),
       Result::notSupported("Desk Mic"), true, readWriteRead},
      {"no name: \"Microphone\"", with(mic(false), [](Input& i) { i.record.description.reset(); }),
       Result::muted("Microphone"), true, readWriteRead},
      {"an empty name stays empty", with(mic(false), [](Input& i) { i.record.description = QString(""); }),
       Result::muted(""), true, readWriteRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto platform = std::make_shared<test::FakeAudioPlatform>();
    if (c.input) {
      // The key has to match defaultInput, and it is also the name that shows up in the recorded
      // calls.
      platform->inputs.emplace("mic", *c.input);
      platform->defaultInput = "mic";
    }
    EXPECT_EQ(test::await(MicrophoneMute::toggle(platform, std::stop_token{})), c.expected);
    // Without an input there is no entry to look up, and at() would throw.
    if (c.input) {
      EXPECT_EQ(platform->inputs.at("mic").muted, c.mutedAfter);
    }
    EXPECT_EQ(platform->calls, c.calls);
  }
}

}  // namespace
}  // namespace zor
