/*
 * Feeds report descriptors written as bytes to the parser and compares what it read. One table
 * holds descriptors that read through to the end, the other holds ones that break, with the
 * problem and the offset expected for each. Usages and the input size are compared in both, since
 * a parse that stops early still hands back what it had found.
 */
#include <gtest/gtest.h>

#include <string>

#include "Support/HIDDescriptors.h"
#include "Support/Hex.h"
#include "ZorConnectivity/HID/HIDReportDescriptor.h"

namespace zor {
namespace {

using test::hx;
using Problem = HIDReportDescriptor::Problem;

// Makes the usages readable in a failure message.
std::string describe(const std::vector<HIDUsage>& usages) {
  std::string out;
  for (const auto& u : usages) out += u.description().toStdString() + " ";
  return out;
}

TEST(HIDReportDescriptor, ReadsApplicationCollectionsAndReportSizes) {
  struct Case {
    const char* name;
    Bytes descriptor;
    std::vector<HIDUsage> usages;
    int input, output, feature;
    bool numbered;
  };
  // Sizes are in bytes and include the report ID where IDs are used. In the feature case 7 fields
  // of 8 bits make 7 bytes, and the ID makes 8. In the pop case A4 saves page 01, 06 00 FF
  // replaces it and B4 brings it back, so usage 02 is read on page 01.
  const std::vector<Case> cases = {
      {"boot mouse", test::descriptors::mouse(), {{0x01, 0x02}}, 3, 0, 0, false},
      {"receiver's vendor collections",
       test::descriptors::hidppReceiver(),
       {{0xFF00, 0x01}, {0xFF00, 0x02}},
       20,
       20,
       0,
       true},
      {"keyboard and consumer keys with report IDs",
       test::descriptors::keyboardWithReportIDs(),
       {{0x01, 0x06}, {0x0C, 0x01}},
       9,
       2,
       0,
       true},
      // A four-byte usage carries its own page, whatever the current Usage Page says.
      {"extended usage", hx("06 00 FF 0B 02 00 01 00 A1 01 C0"), {{0x01, 0x02}}, 0, 0, 0, false},
      {"usage minimum stands in for a missing usage",
       hx("05 01 19 02 29 03 A1 01 C0"),
       {{0x01, 0x02}},
       0,
       0,
       0,
       false},
      {"collection without usage", hx("05 0C A1 01 C0"), {{0x0C, 0x00}}, 0, 0, 0, false},
      // Only top-level application collections count.
      {"physical and nested collections", hx("05 01 09 02 A1 00 09 06 A1 01 C0 C0"), {}, 0, 0, 0, false},
      {"pop restores the usage page",
       hx("05 01 A4 06 00 FF B4 09 02 A1 01 C0"),
       {{0x01, 0x02}},
       0,
       0,
       0,
       false},
      {"long items are skipped", hx("FE 02 77 AA BB 05 01 09 02 A1 01 C0"), {{0x01, 0x02}}, 0, 0, 0, false},
      // Usages are per main item: the collection's usage must not leak into the next collection.
      {"locals end at each main item",
       hx("05 01 09 02 A1 01 C0 A1 01 C0"),
       {{0x01, 0x02}, {0x01, 0x00}},
       0,
       0,
       0,
       false},
      {"feature report",
       hx("06 00 FF 09 01 A1 01 85 05 75 08 95 07 B1 02 C0"),
       {{0xFF00, 0x01}},
       0,
       0,
       8,
       true},
      {"empty", {}, {}, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = HIDReportDescriptor::parse(c.descriptor);
    EXPECT_TRUE(d.isComplete()) << int(d.problem) << " at " << d.problemOffset;
    EXPECT_EQ(d.applicationUsages, c.usages) << describe(d.applicationUsages);
    EXPECT_EQ(d.maxInputReportSize, c.input);
    EXPECT_EQ(d.maxOutputReportSize, c.output);
    EXPECT_EQ(d.maxFeatureReportSize, c.feature);
    EXPECT_EQ(d.usesReportIDs, c.numbered);
  }
}

// A broken descriptor stops at the item that breaks it and keeps what came before.
TEST(HIDReportDescriptor, BrokenDescriptorsSayWhereAndKeepWhatWasRead) {
  // The count 00 30 is little-endian, 0x3000 or 12288 fields of 8 bits. The first input item makes
  // 12288 bytes, which is allowed; the second would make 24576 and is refused at offset 13, so
  // 12288 stays as the size.
  Bytes tooLarge = hx("05 01 09 02 A1 01 75 08 96 00 30 81 02 81 02 C0");
  Bytes tooDeep;
  // Opens one collection more than allowed. Each opening takes two bytes, so the one refused
  // begins at twice the limit; the pushes below take one byte each, so there the offset is the
  // limit itself.
  for (int i = 0; i <= HIDReportDescriptor::maxNesting; ++i) tooDeep.insert(tooDeep.end(), {0xA1, 0x00});
  Bytes pushedTooDeep(HIDReportDescriptor::maxNesting + 1, 0xA4);
  struct Case {
    const char* name;
    Bytes descriptor;
    Problem problem;
    // Where the item at fault begins, not where reading ran out. A collection left open has no
    // such item, so there it is the length of the descriptor, 12 in that case.
    std::size_t offset;
    std::vector<HIDUsage> usages;
    int input = 0;
  };
  // The limits are tested one step beyond: 86 00 01 is report ID 256, 76 01 01 is a size of 257
  // bits and 96 01 30 is a count of 12289. In the first case 26 announces two data bytes and only
  // FF follows, so the fault lies at 6, where 26 stands.
  const std::vector<Case> cases = {
      {"item cut off", hx("05 01 09 02 A1 01 26 FF"), Problem::truncatedItem, 6, {{0x01, 0x02}}},
      {"four-byte item cut off", hx("05 01 0B 02 00"), Problem::truncatedItem, 2, {}},
      {"long item cut off", hx("FE 05 00 01"), Problem::truncatedItem, 0, {}},
      {"long item header cut off", hx("FE 05"), Problem::truncatedItem, 0, {}},
      {"collection left open",
       hx("05 01 09 02 A1 01 95 01 75 08 81 02"),
       Problem::unclosedCollection,
       12,
       {{0x01, 0x02}},
       1},
      {"end without collection", hx("05 01 09 02 A1 01 C0 C0"), Problem::unbalancedEnd, 7, {{0x01, 0x02}}},
      {"pop without push", hx("05 01 B4"), Problem::popWithoutPush, 2, {}},
      {"report ID 0", hx("85 00"), Problem::invalidReportID, 0, {}},
      {"report ID above 255", hx("86 00 01"), Problem::invalidReportID, 0, {}},
      {"report size above 256 bits", hx("76 01 01"), Problem::invalidReportSize, 0, {}},
      {"report count above 12288", hx("96 01 30"), Problem::invalidReportSize, 0, {}},
      {"report longer than 16384 bytes", tooLarge, Problem::reportTooLarge, 13, {{0x01, 0x02}}, 12288},
      {"collections nested too deep",
       tooDeep,
       Problem::nestedTooDeep,
       2 * std::size_t(HIDReportDescriptor::maxNesting),
       {}},
      {"states pushed too deep",
       pushedTooDeep,
       Problem::nestedTooDeep,
       std::size_t(HIDReportDescriptor::maxNesting),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = HIDReportDescriptor::parse(c.descriptor);
    EXPECT_FALSE(d.isComplete());
    EXPECT_EQ(d.problem, c.problem);
    EXPECT_EQ(d.problemOffset, c.offset);
    EXPECT_EQ(d.applicationUsages, c.usages) << describe(d.applicationUsages);
    EXPECT_EQ(d.maxInputReportSize, c.input);
  }
}

}  // namespace
}  // namespace zor
