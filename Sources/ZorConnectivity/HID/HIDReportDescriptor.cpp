/*
 * Walks the items of a HID report descriptor and collects application usages and report sizes. The
 * parser cuts the bytes into items and hands each to the handler for its type: global items change
 * state that lasts, local items gather usages for the next main item, and main items use both. A
 * failure is recorded in the result instead of thrown, and the loop stops on it, so what was
 * collected stays. Report lengths are summed in bits per kind and report ID and become bytes only
 * at the end.
 */
#include "ZorConnectivity/HID/HIDReportDescriptor.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

namespace zor {

namespace {

// The values match the two type bits of an item's prefix, so the cast in run() yields one of these
// four.
enum class ItemType : std::uint8_t { main = 0, global = 1, local = 2, reserved = 3 };

namespace MainTag {
constexpr std::uint8_t input = 0x8;
constexpr std::uint8_t output = 0x9;
constexpr std::uint8_t collection = 0xA;
constexpr std::uint8_t feature = 0xB;
constexpr std::uint8_t endCollection = 0xC;
}  // namespace MainTag

namespace GlobalTag {
constexpr std::uint8_t usagePage = 0x0;
constexpr std::uint8_t reportSize = 0x7;
constexpr std::uint8_t reportID = 0x8;
constexpr std::uint8_t reportCount = 0x9;
constexpr std::uint8_t push = 0xA;
constexpr std::uint8_t pop = 0xB;
}  // namespace GlobalTag

namespace LocalTag {
constexpr std::uint8_t usage = 0x0;
constexpr std::uint8_t usageMinimum = 0x1;
}  // namespace LocalTag

constexpr std::uint8_t longItemPrefix = 0xFE;
constexpr std::uint32_t applicationCollection = 0x01;

// The global items that matter here; Push and Pop save and restore them together.
struct GlobalState {
  std::uint16_t usagePage = 0;
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint8_t reportID = 0;
};

// A usage as written: a four-byte usage carries its own page in the upper half.
struct LocalUsage {
  std::uint32_t value = 0;
  bool extended = false;

  // The four-byte value 0x00010006 gives page 1, usage 6, whatever the current page; a short 0x06
  // gives the same only while page 1 is current.
  HIDUsage resolve(std::uint16_t currentPage) const {
    if (extended) return {std::uint16_t(value >> 16), std::uint16_t(value & 0xFFFF)};
    return {currentPage, std::uint16_t(value & 0xFFFF)};
  }
};

// Usages waiting for the next main item. One of each kind is enough, because a collection takes a
// single usage.
struct LocalState {
  std::optional<LocalUsage> firstUsage;
  std::optional<LocalUsage> usageMinimum;
};

class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  HIDReportDescriptor run() {
    std::size_t offset = 0;
    while (offset < bytes_.size() && result_.isComplete()) {
      // Kept so that a problem is reported at the item's prefix, not somewhere in its data.
      const std::size_t start = offset;
      const std::uint8_t prefix = bytes_[offset++];
      if (prefix == longItemPrefix) {
        // Long items carry vendor data that nothing here reads: skip them whole.
        if (bytes_.size() - offset < 2) {
          fail(HIDReportDescriptor::Problem::truncatedItem, start);
          break;
        }
        const std::size_t dataSize = bytes_[offset];
        offset += 2;
        if (bytes_.size() - offset < dataSize) {
          fail(HIDReportDescriptor::Problem::truncatedItem, start);
          break;
        }
        offset += dataSize;
        continue;
      }
      // The size code 3 stands for four bytes, not three.
      static constexpr std::array<std::size_t, 4> sizes{0, 1, 2, 4};
      const std::size_t size = sizes[prefix & 0x03];
      // offset never passes the end, so the subtraction cannot wrap.
      if (bytes_.size() - offset < size) {
        fail(HIDReportDescriptor::Problem::truncatedItem, start);
        break;
      }
      std::uint32_t data = 0;
      // Data is little-endian. The bytes 96 00 01 split into size 2, type global, tag 9 (report
      // count) and data 0x0100, which is 256.
      for (std::size_t i = 0; i < size; ++i) data |= std::uint32_t(bytes_[offset + i]) << (8 * i);
      offset += size;
      item(ItemType((prefix >> 2) & 0x03), std::uint8_t(prefix >> 4), data, size, start);
    }
    // Checked only if nothing failed before, so that the first problem is not overwritten.
    if (result_.isComplete() && depth_ > 0)
      fail(HIDReportDescriptor::Problem::unclosedCollection, bytes_.size());
    finishSizes();
    return std::move(result_);
  }

 private:
  // Only records the problem; the caller must return by itself, and run() ends its loop when it
  // next tests isComplete().
  void fail(HIDReportDescriptor::Problem problem, std::size_t offset) {
    result_.problem = problem;
    result_.problemOffset = offset;
  }

  void item(ItemType type, std::uint8_t tag, std::uint32_t data, std::size_t size, std::size_t offset) {
    switch (type) {
      case ItemType::main:
        mainItem(tag, data, offset);
        // Local items apply to one main item. Without the reset, a field's usage would be taken
        // for that of a later collection.
        local_ = {};
        break;
      case ItemType::global:
        globalItem(tag, data, offset);
        break;
      case ItemType::local:
        localItem(tag, data, size);
        break;
      case ItemType::reserved:
        break;
    }
  }

  void mainItem(std::uint8_t tag, std::uint32_t data, std::size_t offset) {
    switch (tag) {
      case MainTag::collection:
        // Collections of every type count towards the depth, so that each End Collection finds its
        // match.
        if (depth_ >= HIDReportDescriptor::maxNesting) {
          fail(HIDReportDescriptor::Problem::nestedTooDeep, offset);
          return;
        }
        if (depth_ == 0 && (data & 0xFF) == applicationCollection) {
          // A usage wins over a usage minimum, whichever came first. The page is resolved here, so
          // a Usage Page item standing between the usage and the collection still counts. With
          // neither, usage 0 on the current page is listed.
          const auto usage = local_.firstUsage ? local_.firstUsage : local_.usageMinimum;
          result_.applicationUsages.push_back(usage ? usage->resolve(global_.usagePage)
                                                    : HIDUsage{global_.usagePage, 0});
        }
        ++depth_;
        break;
      case MainTag::endCollection:
        if (depth_ == 0) {
          fail(HIDReportDescriptor::Problem::unbalancedEnd, offset);
          return;
        }
        --depth_;
        break;
      case MainTag::input:
        addField(0, offset);
        break;
      case MainTag::output:
        addField(1, offset);
        break;
      case MainTag::feature:
        addField(2, offset);
        break;
      default:
        break;
    }
  }

  void addField(int kind, std::size_t offset) {
    // Both factors are bounded when they are set, so the product fits easily.
    auto& bits = reportBits_[{kind, global_.reportID}];
    // Fields of one report add up: 8 fields of 1 bit and then 6 of 8 bits make 8 + 48 = 56 bits.
    // The limit is 16384 * 8 = 131072 bits, and a total above it is not stored.
    const std::uint64_t total = bits + std::uint64_t(global_.reportSize) * global_.reportCount;
    if (total > std::uint64_t(HIDReportDescriptor::maxReportBytes) * 8) {
      fail(HIDReportDescriptor::Problem::reportTooLarge, offset);
      return;
    }
    bits = total;
  }

  void globalItem(std::uint8_t tag, std::uint32_t data, std::size_t offset) {
    switch (tag) {
      case GlobalTag::usagePage:
        global_.usagePage = std::uint16_t(data & 0xFFFF);
        break;
      case GlobalTag::reportSize:
        if (data > HIDReportDescriptor::maxReportSizeBits) {
          fail(HIDReportDescriptor::Problem::invalidReportSize, offset);
          return;
        }
        global_.reportSize = data;
        break;
      case GlobalTag::reportCount:
        if (data > HIDReportDescriptor::maxReportCount) {
          fail(HIDReportDescriptor::Problem::invalidReportSize, offset);
          return;
        }
        global_.reportCount = data;
        break;
      case GlobalTag::reportID:
        // ID 0 is refused because the global state uses 0 to mean that no report ID was set.
        if (data == 0 || data > 0xFF) {
          fail(HIDReportDescriptor::Problem::invalidReportID, offset);
          return;
        }
        global_.reportID = std::uint8_t(data);
        result_.usesReportIDs = true;
        break;
      case GlobalTag::push:
        // Bounds the stack, which a descriptor made of Push items could otherwise grow with its
        // length.
        if (stack_.size() >= std::size_t(HIDReportDescriptor::maxNesting)) {
          fail(HIDReportDescriptor::Problem::nestedTooDeep, offset);
          return;
        }
        stack_.push_back(global_);
        break;
      case GlobalTag::pop:
        if (stack_.empty()) {
          fail(HIDReportDescriptor::Problem::popWithoutPush, offset);
          return;
        }
        global_ = stack_.back();
        stack_.pop_back();
        break;
      default:
        break;
    }
  }

  void localItem(std::uint8_t tag, std::uint32_t data, std::size_t size) {
    // The item's length decides, not its value: a four-byte 0x00000006 means usage 6 on page 0,
    // not on the current page.
    const LocalUsage usage{data, size == 4};
    if (tag == LocalTag::usage && !local_.firstUsage) local_.firstUsage = usage;
    if (tag == LocalTag::usageMinimum && !local_.usageMinimum) local_.usageMinimum = usage;
  }

  void finishSizes() {
    for (const auto& [key, bits] : reportBits_) {
      const auto [kind, id] = key;
      // Rounds up to whole bytes and adds the ID byte of a numbered report: 9 bits take 2 bytes,
      // or 3 with an ID.
      const int bytes = int((bits + 7) / 8) + (id != 0 ? 1 : 0);
      int& largest = kind == 0   ? result_.maxInputReportSize
                     : kind == 1 ? result_.maxOutputReportSize
                                 : result_.maxFeatureReportSize;
      largest = std::max(largest, bytes);
    }
    reportBits_.clear();
  }

  std::span<const std::uint8_t> bytes_;
  HIDReportDescriptor result_;
  GlobalState global_;
  LocalState local_;
  std::vector<GlobalState> stack_;
  int depth_ = 0;
  // Bits per (kind, report ID): kind 0 input, 1 output, 2 feature.
  std::map<std::pair<int, std::uint8_t>, std::uint64_t> reportBits_;
};

}  // namespace

// The result holds no reference to `bytes`, which need to live only for the duration of the call.
HIDReportDescriptor HIDReportDescriptor::parse(std::span<const std::uint8_t> bytes) {
  return Parser(bytes).run();
}

}  // namespace zor
