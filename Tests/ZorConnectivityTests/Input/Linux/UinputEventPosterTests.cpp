/*
 * Checks which input frames UinputEventPoster writes, with an in-memory sink standing in for the
 * kernel device. The poster gets its sink from a factory that also receives the capabilities, and
 * both end up in a shared Written. SystemActionPerformer drives the poster with a keyboard layout
 * and a desktop that know nothing, so only the order and content of the frames matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>
#include <vector>

#include "ZorConnectivity/Input/Linux/UinputEventPoster.h"
#include "ZorConnectivity/Input/SystemActionPerformer.h"

namespace zor {
namespace {

using linuxinput::DeviceCapabilities;
using linuxinput::encodeEvents;
using linuxinput::InputEvent;
using linuxinput::UinputEventPoster;
using ::testing::ElementsAre;

struct Written {
  std::vector<QByteArray> frames;
  std::optional<DeviceCapabilities> capabilities;
};

class Sink final : public linuxinput::UinputSink {
 public:
  explicit Sink(std::shared_ptr<Written> written) : written_(std::move(written)) {}
  void write(const QByteArray& events) override { written_->frames.push_back(events); }

 private:
  std::shared_ptr<Written> written_;
};

const InputEvent syn{EV_SYN, SYN_REPORT, 0};
// A key change and its closing event form one frame; the value is 1 for down and 0 for up.
QByteArray key(std::uint16_t code, bool down) {
  return encodeEvents({{EV_KEY, code, down ? 1 : 0}, syn});
}

TEST(UinputEventPoster, SendsEachKeyAndButtonAsAFrameOfItsOwn) {
  auto written = std::make_shared<Written>();
  auto poster = std::make_shared<UinputEventPoster>([written](const DeviceCapabilities& capabilities) {
    written->capabilities = capabilities;
    return std::make_unique<Sink>(written);
  });
  ASSERT_TRUE(poster->isAllowed());
  // A uinput device can send only the keys declared when it was created, so keys for later actions
  // must be included from the start.
  for (const std::uint16_t code : {KEY_LEFTCTRL, KEY_C, KEY_SYSRQ, KEY_PLAYPAUSE, KEY_LEFTMETA, BTN_SIDE})
    EXPECT_TRUE(written->capabilities->keys.contains(code)) << code;

  class Layout final : public KeyboardLayout {
    // No character is found in this layout, yet copy is expected to press KEY_C: without an answer
    // the key's US position is used.
    std::optional<std::uint16_t> keyTyping(char32_t) const override { return std::nullopt; }
  };
  class Desktop final : public ApplicationDesktop {
    std::optional<QString> frontmostApplicationID() const override { return std::nullopt; }
    bool launch(const QString&) override { return false; }
  };
  SystemActionPerformer performer(poster, std::make_shared<Layout>(), std::make_shared<Desktop>());
  // One call with true sends the whole chord, and Control is released last so that C is never up
  // or down without it.
  performer.perform(ButtonAction::system(SystemAction::copy), true);
  // A click follows the button instead: true only presses and false only releases.
  performer.perform(ButtonAction::click(MouseClick::forward), true);
  performer.perform(ButtonAction::click(MouseClick::forward), false);
  EXPECT_THAT(written->frames,
              ElementsAre(key(KEY_LEFTCTRL, true), key(KEY_C, true), key(KEY_C, false),
                          key(KEY_LEFTCTRL, false), key(BTN_EXTRA, true), key(BTN_EXTRA, false)));
}

TEST(UinputEventPoster, WithoutItsDevicePostingIsNotAllowed) {
  // Without a sink the poster still constructs; it reports that posting is not allowed, and
  // posting a key must not crash.
  UinputEventPoster poster([](const DeviceCapabilities&) { return nullptr; });
  EXPECT_FALSE(poster.isAllowed());
  poster.postKey(KEY_A, true);  // and does nothing
}

}  // namespace
}  // namespace zor
