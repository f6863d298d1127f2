#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <optional>

namespace zor {

struct DiscoveredDevice;

// Names for USB vendor and product IDs: a built-in table of vendor names first, then the
// public USB ID list ("usb.ids") that the shell loads once at launch. Process-wide; lookups
// may come from any thread.
namespace VendorDirectory {

struct Entry {
  QString name;
  std::map<std::uint16_t, QString> products;
  bool operator==(const Entry&) const = default;
};

using Database = std::map<std::uint16_t, Entry>;

// Reads and parses the file and replaces the list's table with the result; returns the number
// of vendors. A file that cannot be read returns 0 and keeps the previous table.
int loadUSBIDs(const QString& path);

// Parses the text of a USB ID list. Pure.
Database parseUSBIDs(QStringView text);

std::optional<QString> vendorName(std::uint16_t vendorID);
std::optional<QString> productName(std::uint16_t vendorID, std::uint16_t productID);

}  // namespace VendorDirectory

// The record's manufacturer when it has a non-empty one, else the directory's vendor name.
std::optional<QString> vendorDisplayName(const DiscoveredDevice& device);
// The USB ID list's name for the record's vendor and product.
std::optional<QString> databaseProductName(const DiscoveredDevice& device);

}  // namespace zor
