/*
 * Resolves vendor and product IDs to names from two tables: a constant one compiled in, and one
 * parsed from a USB ID list and shared behind a mutex. Loading reads and parses the whole file
 * before it takes the lock, then swaps the finished table in, so lookups see either the old list
 * or the new one. Vendor lookups try the constant table first; the functions at the end apply the
 * lookups to a discovered device.
 */
#include "ZorCore/Discovery/VendorDirectory.h"

#include <QFile>
#include <mutex>
#include <utility>

#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/Graphemes.h"
#include "ZorCore/Support/Utf8.h"

namespace zor::VendorDirectory {
namespace {

const std::map<std::uint16_t, QString>& curated() {
  // Initialised once, even with concurrent first calls, and constant afterwards, so it is read
  // without databaseMutex.
  static const std::map<std::uint16_t, QString> table{
      {0x004C, QStringLiteral("Apple")},
      {0x05AC, QStringLiteral("Apple")},
      {0x046D, QStringLiteral("Logitech")},
      {0x054C, QStringLiteral("Sony")},
      {0x045E, QStringLiteral("Microsoft")},
      {0x1532, QStringLiteral("Razer")},
      {0x1038, QStringLiteral("SteelSeries")},
      {0x1B1C, QStringLiteral("Corsair")},
      {0x03F0, QStringLiteral("HP / HyperX")},
      {0x0951, QStringLiteral("Kingston / HyperX")},
      {0x0B05, QStringLiteral("ASUS")},
      {0x1E7D, QStringLiteral("ROCCAT")},
      {0x3434, QStringLiteral("Keychron")},
      {0x3297, QStringLiteral("ZSA Technology Labs")},
      {0x046A, QStringLiteral("Cherry")},
      {0x04D9, QStringLiteral("Holtek Semiconductor")},
      {0x258A, QStringLiteral("Sinowealth")},
      {0x0C45, QStringLiteral("Microdia / Sonix")},
      {0x1A2C, QStringLiteral("China Resource Semico")},
      {0x057E, QStringLiteral("Nintendo")},
      {0x28DE, QStringLiteral("Valve")},
      {0x2DC8, QStringLiteral("8BitDo")},
      {0x0FD9, QStringLiteral("Elgato")},
      {0x0B0E, QStringLiteral("GN Netcom (Jabra)")},
      {0x047F, QStringLiteral("Plantronics (Poly)")},
      {0x1395, QStringLiteral("Sennheiser Communications")},
      {0x0D8C, QStringLiteral("C-Media Electronics")},
      {0x08BB, QStringLiteral("Texas Instruments")},
      {0x0A12, QStringLiteral("Cambridge Silicon Radio")},
      {0x04E8, QStringLiteral("Samsung")},
      {0x2717, QStringLiteral("Xiaomi")},
      {0x17EF, QStringLiteral("Lenovo")},
      {0x413C, QStringLiteral("Dell")},
      {0x1050, QStringLiteral("Yubico")},
      {0x0781, QStringLiteral("SanDisk")},
      {0x0BDA, QStringLiteral("Realtek")},
      {0x2109, QStringLiteral("VIA Labs")},
      {0x05E3, QStringLiteral("Genesys Logic")},
      {0x1209, QStringLiteral("pid.codes (open source)")},
  };
  return table;
}

std::mutex databaseMutex;
Database database;  // behind databaseMutex

bool isHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The first four characters as a hexadecimal ID, when they all are hexadecimal digits.
std::optional<std::uint16_t> leadingID(QStringView text) {
  if (text.size() < 4) return std::nullopt;
  std::uint16_t id = 0;
  for (qsizetype i = 0; i < 4; ++i) {
    const QChar c = text[i];
    if (!isHexDigit(c)) return std::nullopt;
    const char16_t u = c.unicode();
    // Setting bit 0x20 turns A to F into lower case, so both cases share one formula: "1b1C" gives
    // the digits 1, 11, 1, 12 and the ID 0x1B1C.
    const int digit = u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10;
    id = std::uint16_t(id << 4 | digit);
  }
  return id;
}

// A product or vendor line's text: at least 7 characters, the first 4 of them hexadecimal digits
// giving the ID, the rest the name. Lengths count characters, not UTF-16 units.
std::optional<std::pair<std::uint16_t, QStringView>> idAndName(QStringView text) {
  // The shortest accepted text is like "046d  X": four digits, two spaces and a one-character
  // name. ends[3] differs from 4 when a combining mark joins one of the digits.
  const auto ends = characterEnds(text, 7);
  if (ends.size() < 7 || ends[3] != 4) return std::nullopt;  // a digit is one unit alone
  const auto id = leadingID(text);
  if (!id) return std::nullopt;
  return std::pair{*id, text.sliced(4)};
}

bool isBlank(QChar c) {
  return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedName(QStringView text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.sliced(begin, end - begin).toString();
}

}  // namespace

// Walks the lines with one vendor open at a time. Product lines are added to the open vendor,
// which reaches the result only when close() runs.
Database parseUSBIDs(QStringView text) {
  Database result;
  struct Current {
    std::uint16_t id;
    Entry entry;
  };
  std::optional<Current> current;
  // Does nothing when no vendor is open. A vendor ID that occurs twice keeps the later entry
  // whole; the products of the two are not joined.
  const auto close = [&] {
    if (current) result.insert_or_assign(current->id, std::move(current->entry));
    current.reset();
  };

  for (const QStringView line : text.tokenize(u'\n', Qt::SkipEmptyParts)) {
    // Lines with two tabs must be dropped here, because they would also pass the single-tab test
    // below and be read as products.
    if (line.startsWith(u'#') || line.startsWith(u"\t\t")) continue;
    if (line.startsWith(u'\t')) {
      // A product line before the first vendor, or after a line that closed the vendor without
      // opening another, has no owner and is dropped.
      if (!current) continue;
      const auto product = idAndName(line.sliced(1));
      if (!product) continue;
      current->entry.products.insert_or_assign(product->first, trimmedName(product->second));
      continue;
    }
    if (const auto vendor = idAndName(line)) {
      close();
      current = Current{vendor->first, Entry{trimmedName(vendor->second), {}}};
      continue;
    }
    // An unrecognised line ends the open vendor, so the indented lines after it are not taken for
    // that vendor's products.
    close();
    // A line such as "C 03" gets this far because its space fails the hexadecimal test.
    if (line.startsWith(u"C ")) break;  // the device-class section
  }
  // The last vendor has no following line to close it when the text simply ends.
  close();
  return result;
}

// A readable file without vendors also returns 0, but unlike a failed read it replaces the table
// with an empty one.
int loadUSBIDs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return 0;
  Database parsed = parseUSBIDs(
      decodeUTF8Lossy(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
  // Counted before the swap, after which parsed holds the previous table.
  const int count = int(parsed.size());
  {
    std::lock_guard lock(databaseMutex);
    std::swap(database, parsed);
  }
  return count;  // the previous table is freed here, outside the lock
}

std::optional<QString> vendorName(std::uint16_t vendorID) {
  const auto& table = curated();
  if (const auto it = table.find(vendorID); it != table.end()) return it->second;
  std::lock_guard lock(databaseMutex);
  // The name is copied into the result while the lock is held, so a later reload cannot invalidate
  // it.
  if (const auto it = database.find(vendorID); it != database.end()) return it->second.name;
  return std::nullopt;
}

// Uses the loaded list alone, as the built-in table has no products; before a successful load the
// result is empty.
std::optional<QString> productName(std::uint16_t vendorID, std::uint16_t productID) {
  std::lock_guard lock(databaseMutex);
  const auto vendor = database.find(vendorID);
  if (vendor == database.end()) return std::nullopt;
  const auto product = vendor->second.products.find(productID);
  if (product == vendor->second.products.end()) return std::nullopt;
  return product->second;
}

}  // namespace zor::VendorDirectory

namespace zor {

std::optional<QString> vendorDisplayName(const DiscoveredDevice& device) {
  // An empty manufacturer string counts as missing and falls through to the vendor ID.
  if (device.manufacturer && !device.manufacturer->isEmpty()) return device.manufacturer;
  if (device.vendorID) return VendorDirectory::vendorName(*device.vendorID);
  return std::nullopt;
}

std::optional<QString> databaseProductName(const DiscoveredDevice& device) {
  // Both IDs are needed, since product IDs are looked up within their vendor.
  if (!device.vendorID || !device.productID) return std::nullopt;
  return VendorDirectory::productName(*device.vendorID, *device.productID);
}

}  // namespace zor
