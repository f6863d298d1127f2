/*
 * Checks the lookup of USB vendor and product names, which draws on a small curated list and on a
 * table loaded from a usb.ids file. loadUSBIDs() replaces that table for the whole process and
 * returns the number of vendors, so tests that need it load it first, and the first test must run
 * before any load. Curated vendor names win over loaded ones, while product names come only from
 * the table. The parser is also called directly to compare complete results.
 */
#include <gtest/gtest.h>

#include <QTemporaryFile>

#include "ZorCore/Discovery/VendorDirectory.h"
#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/Utf8.h"

namespace zor {
namespace {

using VendorDirectory::Database;
using VendorDirectory::Entry;

// Both macros are string literals supplied by the build, and the compiler joins them with the path
// that follows.
const QString smallList = QStringLiteral(ZOR_FIXTURES_DIR "/Discovery/small-usb.ids");
const QString realList = QStringLiteral(ZOR_RESOURCES_DIR "/usb.ids");

TEST(VendorDirectory, CuratedNamesBeforeAnyLoad) {
  EXPECT_EQ(VendorDirectory::vendorName(0x046D), QStringLiteral("Logitech"));
  EXPECT_EQ(VendorDirectory::vendorName(0x004C), QStringLiteral("Apple"));
  EXPECT_EQ(VendorDirectory::vendorName(0x05AC), QStringLiteral("Apple"));
  EXPECT_EQ(VendorDirectory::vendorName(0x1A2C), QStringLiteral("China Resource Semico"));
  EXPECT_EQ(VendorDirectory::vendorName(0x1234), std::nullopt);
  // The curated list holds vendors only, so even a known vendor has no product names until a file
  // is loaded.
  EXPECT_EQ(VendorDirectory::productName(0x046D, 0xC52B), std::nullopt);
}

TEST(VendorDirectory, ParsesTheSmallList) {
  const QChar bad = QChar::ReplacementCharacter;
  // Later blocks win whole: 0x9999 keeps only the product of its second block. Invalid bytes
  // become replacement characters and the line still counts, and blanks inside a name are kept.
  const Database expected{
      {0x1234, Entry{"Acme", {{0xABCD, "Widget"}, {0xABCF, "Tabbed Name"}}}},
      {0x046D, Entry{"Another Name", {{0xC52B, "Receiver"}}}},
      {0x9999, Entry{"Second Block", {{0x0002, "New Product"}}}},
      {0x5555, Entry{"Closed By Short Line", {}}},
      {0x7777, Entry{"Inner  blanks  kept", {}}},
      {0x6666, Entry{QStringLiteral("Bad ") + bad + QStringLiteral(" byte"),
                     {{0x0004, QStringLiteral("Still ") + bad + QStringLiteral(" parsed")},
                      {0x0005, QStringLiteral("Cut ") + bad + QStringLiteral(" short")}}}},
  };
  ASSERT_EQ(VendorDirectory::loadUSBIDs(smallList), int(expected.size()));
  EXPECT_EQ(VendorDirectory::productName(0x6666, 0x0005), expected.at(0x6666).products.at(0x0005));

  // The load above shows its table only through single lookups. Decoding the same bytes and
  // parsing them here compares every entry, including ones that should not exist.
  QFile file(smallList);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray raw = file.readAll();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(raw.constData());
  EXPECT_EQ(VendorDirectory::parseUSBIDs(decodeUTF8Lossy(bytes, std::size_t(raw.size()))), expected);
}

TEST(VendorDirectory, LookupsAfterLoading) {
  // Loads again instead of relying on the test before it, so this one can also run alone.
  ASSERT_EQ(VendorDirectory::loadUSBIDs(smallList), 6);
  EXPECT_EQ(VendorDirectory::vendorName(0x046D), QStringLiteral("Logitech"));  // curated wins
  EXPECT_EQ(VendorDirectory::vendorName(0x1234), QStringLiteral("Acme"));
  EXPECT_EQ(VendorDirectory::vendorName(0x8888), std::nullopt);  // after the class section
  EXPECT_EQ(VendorDirectory::productName(0x046D, 0xC52B), QStringLiteral("Receiver"));
  EXPECT_EQ(VendorDirectory::productName(0x1234, 0xABCD), QStringLiteral("Widget"));
  EXPECT_EQ(VendorDirectory::productName(0x1234, 0x0001), std::nullopt);  // before any vendor
  EXPECT_EQ(VendorDirectory::productName(0x5555, 0x0003), std::nullopt);  // after the short line
  EXPECT_EQ(VendorDirectory::productName(0x9999, 0x0001), std::nullopt);  // first block replaced whole
  EXPECT_EQ(VendorDirectory::productName(0x1209, 0x0001), std::nullopt);  // curated has no products
}

TEST(VendorDirectory, SpecialLines) {
  // A product line needs more than 6 characters after its tab. "abcd" plus a blank and an emoji is
  // 6 characters but 7 UTF-16 units, so counting QString units would wrongly accept it. "4" with a
  // combining mark is one character and no hex digit, so that line opens no vendor. The literal
  // with \x85 is split because a hex escape would otherwise swallow the following b.
  const std::pair<const char*, Database> cases[] = {
      {"1234  Acme\n\tabcd  Widget", {{0x1234, Entry{"Acme", {{0xABCD, "Widget"}}}}}},
      {"1234  Acme\n\tabcd X\n", {{0x1234, Entry{"Acme", {}}}}},  // product text of 6 characters
      {"12g4  Not a vendor\n\tabcd  Orphan\n", {}},
      {"1234  Acme\r\n", {{0x1234, Entry{"Acme\r", {}}}}},  // only blanks and tabs are trimmed
      {"C 03  Human Interface Device\n1234  Acme\n", {}},
      // Lengths count characters: an emoji is one, and so is a digit with a combining mark.
      {"1234  Acme\n\tabcd \xF0\x9F\x98\x80\n", {{0x1234, Entry{"Acme", {}}}}},
      {"1234\xCC\x81  Not a vendor\n\tabcd  Orphan\n", {}},
      {"1234 \xC3\x85"
       "b\n",
       {{0x1234, Entry{QStringLiteral("\u00C5b"), {}}}}},
      {"", {}},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(VendorDirectory::parseUSBIDs(QString::fromUtf8(text)), expected) << text;
}

TEST(VendorDirectory, FailedLoadKeepsTheTableAnEmptyListClearsIt) {
  ASSERT_EQ(VendorDirectory::loadUSBIDs(smallList), 6);
  // A missing file and a list without vendors both return 0, so only the lookup after each load
  // shows whether the old table is still there.
  EXPECT_EQ(VendorDirectory::loadUSBIDs(QStringLiteral(ZOR_FIXTURES_DIR "/Discovery/missing.ids")), 0);
  EXPECT_EQ(VendorDirectory::vendorName(0x1234), QStringLiteral("Acme"));

  QTemporaryFile empty;
  ASSERT_TRUE(empty.open());
  empty.write("# only a comment\n");
  // Closing writes the buffered text to disk before the loader reads it. The file itself stays
  // until the object is destroyed.
  empty.close();
  EXPECT_EQ(VendorDirectory::loadUSBIDs(empty.fileName()), 0);
  EXPECT_EQ(VendorDirectory::vendorName(0x1234), std::nullopt);
}

TEST(VendorDirectory, LoadsTheBundledList) {
  // A lower bound keeps passing when the list gains or loses a few vendors.
  EXPECT_GT(VendorDirectory::loadUSBIDs(realList), 2000);
  EXPECT_EQ(VendorDirectory::vendorName(0x1D6B), QStringLiteral("Linux Foundation"));
  EXPECT_EQ(VendorDirectory::productName(0x1D6B, 0x0002), QStringLiteral("2.0 root hub"));
}

TEST(VendorDirectory, NamesOfADiscoveredDevice) {
  ASSERT_EQ(VendorDirectory::loadUSBIDs(smallList), 6);
  struct Case {
    std::optional<QString> manufacturer;
    std::optional<std::uint16_t> vendorID, productID;
    std::optional<QString> vendorName, productName;
  };
  // A device's own manufacturer text wins over the database when it is not empty. A product name
  // needs both ids: with only 0xABCD known there is no vendor to look under, so nothing is found.
  const Case cases[] = {
      {std::nullopt, 0x1234, 0xABCD, "Acme", "Widget"},
      {"", 0x046D, 0xC52B, "Logitech", "Receiver"},  // an empty manufacturer falls back
      {"Contoso", 0x046D, std::nullopt, "Contoso", std::nullopt},
      {std::nullopt, 0x4242, 0x0001, std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, 0xABCD, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    DiscoveredDevice device{.manufacturer = c.manufacturer, .vendorID = c.vendorID, .productID = c.productID};
    EXPECT_EQ(vendorDisplayName(device), c.vendorName);
    EXPECT_EQ(databaseProductName(device), c.productName);
  }
}

}  // namespace
}  // namespace zor
