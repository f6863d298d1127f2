/*
 * Builds a fixed table of device pictures and picks the entry that fits a device best. The helpers
 * at the top fill the rows, entries() builds the table on first use, and lookups return pointers
 * into it. The automatic match makes up to four passes over the same table, from the most specific
 * evidence to the least, and stops at the first hit. Table order therefore decides between entries
 * that match in the same pass.
 */
#include "ZorFeatures/Design/DeviceArtCatalog.h"

#include <QCoreApplication>

namespace zor {
namespace {

using C = DeviceArtCatalog::Category;
using Entry = DeviceArtCatalog::Entry;

// Puts the vendor in the upper 16 bits and the product in the lower 16, so no two pairs share a
// key: (0x004C, 0x200E) gives 0x004C200E. The cast comes before the multiplication because a
// vendor of 0x8000 or more would overflow a 32-bit signed int.
constexpr std::uint32_t pair(std::uint16_t vendor, std::uint16_t product) {
  return std::uint32_t(vendor) * 65536 + product;
}

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Leaves the device class empty, so a branded row can be matched by identifiers, name or vendor
// but never stands in for a whole class.
Entry brand(const char* id, const char* title, C category, std::vector<QString> names,
            std::set<std::uint32_t> ids = {}, std::optional<std::uint16_t> vendor = std::nullopt) {
  return {QString::fromLatin1(id),
          QString::fromUtf8(title),
          category,
          std::move(names),
          std::move(ids),
          vendor,
          std::nullopt};
}

// The title arrives as source text marked with QT_TRANSLATE_NOOP, which only registers it for
// translation; tr() does the lookup here, in the same "Zorvane" context.
Entry generic(const char* id, const char* title, C category, std::optional<DeviceClass> deviceClass,
              std::vector<QString> names = {}) {
  return {QString::fromLatin1(id), tr(title), category, std::move(names), {}, std::nullopt, deviceClass};
}

// Rows with a longer fragment must come before rows whose fragment it contains: "airpods pro" and
// "airpods max" precede "airpods", which would otherwise claim all three. Fragments must be lower
// case, as they are compared with lower-cased names. The "webcam" row has no criterion at all, so
// automatic() never returns it; it is reached by its id or by listing the entries.
std::vector<Entry> makeEntries() {
  return {
      brand("airpods-pro", "AirPods Pro", C::headphones, {"airpods pro"},
            {pair(0x004C, 0x200E), pair(0x004C, 0x2027)}),
      brand("airpods-max", "AirPods Max", C::headphones, {"airpods max"}),
      brand("airpods", "AirPods", C::headphones, {"airpods"}),
      brand("beats-studio-pro", "Beats Studio Pro", C::headphones, {"beats studio", "studio pro"}),
      brand("powerbeats-pro", "Powerbeats Pro", C::headphones, {"powerbeats"}),
      brand("galaxy-buds", "Galaxy Buds", C::headphones, {"galaxy buds"}),
      brand("nothing-ear", "Nothing Ear", C::headphones, {"nothing ear"}),
      brand("sony-wh-1000xm", "Sony WH-1000XM", C::headphones, {"wh-1000xm"}, {pair(0x054C, 0x0DF0)}),
      brand("sony-wf-1000xm", "Sony WF-1000XM", C::headphones, {"wf-1000xm"}),
      brand("sennheiser-momentum", "Sennheiser Momentum", C::headphones,
            {"momentum 4", "momentum 3", "momentum m3", "momentum wireless"}),
      brand("jabra-evolve2", "Jabra Evolve2", C::headphones, {"evolve2", "evolve 2"}),
      brand("hyperx-cloud", "HyperX Cloud", C::headphones,
            {"hyperx cloud", "cloud ii", "cloud iii", "cloud alpha", "hyperx virtual"}),
      brand("arctis-nova", "SteelSeries Arctis", C::headphones, {"arctis"}),
      generic("headset", QT_TRANSLATE_NOOP("Zorvane", "Headset"), C::headphones, DeviceClass::headset),
      generic("headphones", QT_TRANSLATE_NOOP("Zorvane", "Headphones"), C::headphones,
              DeviceClass::headphones),
      brand("magic-mouse", "Magic Mouse", C::mice, {"magic mouse"}),
      brand("magic-keyboard", "Magic Keyboard", C::keyboards, {"magic keyboard"}),
      brand("magic-trackpad", "Magic Trackpad", C::mice, {"magic trackpad"}),
      brand("mx-vertical", "MX Vertical", C::mice, {"mx vertical"}, {pair(0x046D, 0xB020)}),
      brand("mx-master", "MX Master", C::mice, {"mx master"}),
      brand("mx-anywhere", "MX Anywhere", C::mice, {"mx anywhere"}),
      brand("mx-ergo", "MX Ergo", C::mice, {"mx ergo"}),
      brand("razer-deathadder", "Razer DeathAdder", C::mice, {"deathadder"}),
      brand("g-pro-superlight", "Logitech G Pro X Superlight", C::mice, {"superlight"}),
      brand("logitech-g502", "Logitech G502", C::mice, {"g502"}),
      generic("mouse", QT_TRANSLATE_NOOP("Zorvane", "Mouse"), C::mice, DeviceClass::mouse),
      brand("keychron", "Keychron", C::keyboards, {"keychron"}),
      brand("mx-keys", "MX Keys", C::keyboards, {"mx keys"}),
      brand("logitech-k380", "Logitech K380", C::keyboards, {"k380"}),
      brand("aula-f75", "AULA F75", C::keyboards, {"aula f75"},
            {pair(0x3554, 0xFA09), pair(0x3554, 0xFA08), pair(0x258A, 0x010C)}),
      generic("keyboard", QT_TRANSLATE_NOOP("Zorvane", "Keyboard"), C::keyboards, DeviceClass::keyboard),
      brand("wacom-intuos", "Wacom Intuos", C::other, {"intuos"}, {}, 0x056A),
      generic("speaker", QT_TRANSLATE_NOOP("Zorvane", "Speaker"), C::other, DeviceClass::speaker),
      generic("usb-receiver", QT_TRANSLATE_NOOP("Zorvane", "USB receiver"), C::other, DeviceClass::receiver),
      brand("xbox-controller", "Xbox Wireless Controller", C::other, {"xbox"}),
      brand("dualsense", "DualSense", C::other, {"dualsense"}),
      brand("switch-pro-controller", "Switch Pro Controller", C::other, {"pro controller"}),
      generic("gamepad", QT_TRANSLATE_NOOP("Zorvane", "Game controller"), C::other, DeviceClass::gamepad),
      generic("phone", QT_TRANSLATE_NOOP("Zorvane", "Phone"), C::other, DeviceClass::phone),
      generic("microphone", QT_TRANSLATE_NOOP("Zorvane", "Microphone"), C::other, std::nullopt,
              {"microphone", "microfone"}),
      generic("webcam", QT_TRANSLATE_NOOP("Zorvane", "Webcam"), C::other, std::nullopt),
  };
}

}  // namespace

// The table is built at the first call, so a translator has to be installed before that for the
// generic titles to be translated; a later language change does not alter them. As the vector is
// never modified, pointers to its entries stay valid while the program runs.
const std::vector<Entry>& DeviceArtCatalog::entries() {
  static const std::vector<Entry> table = makeEntries();
  return table;
}

const Entry* DeviceArtCatalog::entry(const QString& id) {
  for (const Entry& e : entries()) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

const Entry* DeviceArtCatalog::automatic(const ManagedDevice& device) {
  return automatic(device.snapshot(), device.modelName(), device.deviceClass());
}

const Entry* DeviceArtCatalog::automatic(const DiscoveredDevice& record, const QString& modelName,
                                         DeviceClass deviceClass) {
  const QString name = record.name.toLower();
  const QString model = modelName.toLower();
  // Needs both identifiers, and goes first because a user can rename a device: one reporting
  // 0x054C and 0x0DF0 gets "sony-wh-1000xm" even if it is called "Magic Mouse".
  if (record.vendorID && record.productID) {
    const std::uint32_t key = pair(*record.vendorID, *record.productID);
    for (const Entry& e : entries()) {
      if (e.ids.contains(key)) return &e;
    }
  }
  // The outer loop runs over entries, so an earlier row found in the model name wins over a later
  // row found in the discovered name. An empty name contains no fragment and simply matches
  // nothing.
  for (const Entry& e : entries()) {
    for (const QString& fragment : e.names) {
      if (name.contains(fragment) || model.contains(fragment)) return &e;
    }
  }
  // Vendor alone says little about the kind of device, so this waits until names have failed. One
  // row sets a vendor: a device from 0x056A with no known fragment in its names gets
  // "wacom-intuos".
  if (record.vendorID) {
    for (const Entry& e : entries()) {
      if (e.vendor && *e.vendor == *record.vendorID) return &e;
    }
  }
  // The last resort, which only generic rows can satisfy. A headset with an unknown name ends at
  // "headset"; a class that no row carries falls through to null, which callers must handle.
  for (const Entry& e : entries()) {
    if (e.deviceClass && *e.deviceClass == deviceClass) return &e;
  }
  return nullptr;
}

}  // namespace zor
