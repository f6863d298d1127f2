/*
 * Pins the JSON form of button actions and assignments and the inputs the decoder refuses. A value
 * is an object with one known key that names the case and holds the payload under "_0", or an
 * empty object when there is none. Maps become arrays that alternate key and value. Accepted forms
 * are checked in both directions by one helper, refused ones by a table of texts that must raise
 * DecodingError.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Support/ExpectError.h"
#include "ZorCore/Model/ButtonAssignment.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

using A = ButtonAction;
using BA = ButtonAssignment;

QJsonValue parse(const char* text) {
  return parseJsonText(QByteArray(text));
}

// Checks encoding, a round trip through text, and decoding of the handwritten JSON. The round trip
// alone would still pass if encoder and decoder agreed on a wrong key. Parsed values are compared,
// so spacing and member order do not matter.
template <typename T>
void expectForm(const T& value, const char* json) {
  SCOPED_TRACE(json);
  EXPECT_EQ(toJson(value), parse(json));
  EXPECT_EQ(decodeJson<T>(encodeJson(value)), value);
  EXPECT_EQ(fromJson<T>(parse(json)), value);
}

TEST(ButtonJson, ActionForms) {
  expectForm(A::click(MouseClick::left), R"({"click":{"_0":"left"}})");
  expectForm(A::system(SystemAction::screenshotTools), R"({"system":{"_0":"screenshotTools"}})");
  // The modifiers are a bit mask written as a decimal number: 0x100000 | 0x20000 is 0x120000, or
  // 1179648, and key code 0x7B is 123.
  expectForm(A::shortcut({0x7B, 0x100000 | 0x20000, "⇧⌘←"}),
             R"({"shortcut":{"_0":{"keyCode":123,"modifiers":1179648,"display":"⇧⌘←"}}})");
  expectForm(A::openApp({"com.example.mail", "Mail"}),
             R"({"openApp":{"_0":{"bundleID":"com.example.mail","name":"Mail"}}})");
  expectForm(A::zor(ZorAction::toggleMicrophone), R"({"zor":{"_0":"toggleMicrophone"}})");
  expectForm(A::nothing(), R"({"nothing":{}})");
  // Members of other names are ignored.
  EXPECT_EQ(fromJson<A>(parse(R"({"click":{"_0":"right"},"extra":1})")), A::click(MouseClick::right));
}

TEST(ButtonJson, AssignmentForms) {
  expectForm(BA::action(A::click(MouseClick::back)), R"({"action":{"_0":{"click":{"_0":"back"}}}})");
  expectForm(BA::gestures({}), R"({"gestures":{"_0":[]}})");

  const auto twoGestures = BA::gestures(
      {{GestureDirection::tap, A::click(MouseClick::middle)}, {GestureDirection::up, A::nothing()}});
  const QJsonValue encoded = toJson(twoGestures);
  const QJsonArray pairs = encoded["gestures"]["_0"].toArray();
  // Two pairs flatten to four elements, with directions at even and actions at odd positions. Any
  // other size makes the index checks below meaningless, so the test stops here.
  ASSERT_EQ(pairs.size(), 4);
  EXPECT_TRUE(pairs[0].isString() && pairs[2].isString());
  EXPECT_TRUE(pairs[1].isObject() && pairs[3].isObject());
  EXPECT_EQ(fromJson<BA>(encoded), twoGestures);
  // Pairs in any order read as the same map.
  EXPECT_EQ(
      fromJson<BA>(parse(R"({"gestures":{"_0":["up",{"nothing":{}},"tap",{"click":{"_0":"middle"}}]}})")),
      twoGestures);

  // The settings store keeps assignments by control identifier: an alternating array too.
  const ButtonAssignments byControl = {{0x53, twoGestures}, {0xC3, BA::action(A::nothing())}};
  EXPECT_EQ(decodeJson<ButtonAssignments>(encodeJson(byControl)), byControl);
  EXPECT_TRUE(toJson(byControl).isArray());
}

TEST(ButtonJson, RejectedForms) {
  // Rows without an exact message must fail for some reason other than the key count, so their
  // text is compared against this one.
  const QString oneKey = "Invalid number of keys found, expected one.";
  struct Case {
    const char* json;
    bool assignment;      // read as ButtonAssignment, else ButtonAction
    const char* message;  // exact text where it matters
  };
  // Only known keys are counted: "Click" is unknown and leaves none, which gives the same error as
  // an empty object, while two known keys are one too many. Key code 70000 is a well-formed number
  // that lies outside the accepted range.
  const Case cases[] = {
      {R"({})", false, "Invalid number of keys found, expected one."},
      {R"({"click":{"_0":"left"},"system":{"_0":"copy"}})", false,
       "Invalid number of keys found, expected one."},
      {R"({"Click":{"_0":"left"}})", false, "Invalid number of keys found, expected one."},
      {R"({"action":{"_0":{"nothing":{}}},"gestures":{"_0":[]}})", true,
       "Invalid number of keys found, expected one."},
      {R"({"gestures":{"_0":["tap"]}})", true, nullptr},  // odd pair array
      {R"({"gestures":{"_0":{"tap":{"nothing":{}}}}})", true,
       nullptr},  // a map keyed by direction is no object
      {R"({"gestures":{"_0":["press",{"nothing":{}}]}})", true, nullptr},  // unknown direction
      {R"({"action":{}})", true, nullptr},                                 // "_0" missing
      {R"({"click":{"_0":"Left"}})", false, nullptr},                      // raw values are case-sensitive
      {R"({"click":"left"})", false, nullptr},
      {R"({"shortcut":{"_0":{"keyCode":70000,"modifiers":0,"display":"x"}}})", false, nullptr},
      {R"({"shortcut":{"_0":{"keyCode":1,"display":"x"}}})", false, nullptr},
      {R"({"shortcut":{"_0":{"keyCode":1,"modifiers":0,"display":7}}})", false, nullptr},
      {R"({"openApp":{"_0":{"bundleID":"com.example.mail"}}})", false, nullptr},
      {R"("nothing")", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto e = test::expectError<DecodingError>([&] {
      if (c.assignment) {
        fromJson<BA>(parse(c.json));
      } else {
        fromJson<A>(parse(c.json));
      }
    });
    // Without an error there is nothing to inspect; going on lets the remaining rows run.
    if (!e) continue;
    if (c.message) {
      EXPECT_EQ(e->message(), QString::fromUtf8(c.message));
      EXPECT_EQ(e->kind(), DecodingError::Kind::typeMismatch);
    } else {
      EXPECT_NE(e->message(), oneKey);
    }
  }
}

}  // namespace
}  // namespace zor
