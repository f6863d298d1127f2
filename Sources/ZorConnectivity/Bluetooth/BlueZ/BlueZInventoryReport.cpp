/*
 * Renders BlueZ's object tree as a compact JSON report of adapters and their devices. The runner
 * asks for the tree over the bus, decodes it and passes it to the static render step, which needs
 * no bus and works on the maps alone. Per device, small helpers derive the service list and the
 * kind from the UUIDs, the icon and the class number. One flag, shared by all runs of a runner,
 * decides whether a missing BlueZ means an empty report or a failure.
 */
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZInventoryReport.h"

#include <QDBusObjectPath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>

namespace zor::bluez {

namespace {

// The 16-bit number of a UUID on the Bluetooth base, or -1.
int shortUUID(const QString& uuid) {
  // Both ends are anchored, so a UUID off the base gives -1. 0000110b-0000-1000-8000-00805f9b34fb
  // gives 0x110B.
  static const QRegularExpression base(QStringLiteral("^0000([0-9a-f]{4})-0000-1000-8000-00805f9b34fb$"),
                                       QRegularExpression::CaseInsensitiveOption);
  const auto match = base.match(uuid);
  return match.hasMatch() ? match.captured(1).toInt(nullptr, 16) : -1;
}

// Several numbers share a name, so the caller has to drop repeats. Unlisted numbers, -1 among
// them, give null.
const char* serviceName(int uuid) {
  switch (uuid) {
    case 0x1101:
      return "SPP";
    case 0x1108:
    case 0x1112:
      return "HSP";
    case 0x111E:
    case 0x111F:
      return "HFP";
    case 0x110A:
    case 0x110B:
    case 0x110D:
      return "A2DP";
    case 0x110C:
    case 0x110E:
    case 0x110F:
      return "AVRCP";
    case 0x1124:
    case 0x1812:
      return "HID";
    default:
      return nullptr;
  }
}

// "0x240404 < HFP A2DP >", with "BLE" for a Low Energy device.
QString services(const QVariantMap& device) {
  // A missing Class reads as 0, which is also what the test for Low Energy below looks for.
  const quint32 deviceClass = device.value(QStringLiteral("Class")).toUInt();
  QStringList names;
  const QStringList uuids = device.value(QStringLiteral("UUIDs")).toStringList();
  // Starts true only for a device with UUIDs but no class; one UUID outside 0x1800-0x18FF then
  // clears it. With class 0 and 0x1812 alone the result is "0x000000 < BLE HID >".
  bool lowEnergyOnly = deviceClass == 0 && !uuids.isEmpty();
  for (const auto& uuid : uuids) {
    const int number = shortUUID(uuid);
    if (number < 0x1800 || number > 0x18FF) lowEnergyOnly = false;  // a GATT service number, or none
    if (const char* name = serviceName(number); name && !names.contains(QLatin1String(name)))
      names << QLatin1String(name);
  }
  // A random address is enough by itself, whatever the class and UUIDs say.
  if (device.value(QStringLiteral("AddressType")).toString() == QLatin1String("random") || lowEnergyOnly)
    names.prepend(QStringLiteral("BLE"));
  // The first part ends in a space, so an empty list needs only the bracket: "0x000000 < >".
  return QString::asprintf("0x%06X < ", deviceClass) + names.join(QLatin1Char(' ')) +
         (names.isEmpty() ? QStringLiteral(">") : QStringLiteral(" >"));
}

// The icon decides first; the class number is used only when the icon is missing or not in the
// table. An empty result makes render leave the property out.
QString minorType(const QVariantMap& device) {
  static const std::pair<const char*, const char*> icons[] = {
      {"audio-headphones", "Headphones"}, {"audio-headset", "Headset"},
      {"audio-card", "Speaker"},          {"input-mouse", "Mouse"},
      {"input-keyboard", "Keyboard"},     {"input-gaming", "Gamepad"},
      {"input-tablet", "Tablet"},         {"phone", "Phone"},
  };
  const QString icon = device.value(QStringLiteral("Icon")).toString();
  for (const auto& [name, type] : icons)
    if (icon == QLatin1String(name)) return QLatin1String(type);
  // The class of device: major class in bits 8-12, minor class in bits 2-7.
  const quint32 deviceClass = device.value(QStringLiteral("Class")).toUInt();
  // 0x240404 gives major 0x2404 & 0x1F = 4 and minor 0x90101 & 0x3F = 1, a headset.
  const quint32 major = (deviceClass >> 8) & 0x1F, minor = (deviceClass >> 2) & 0x3F;
  if (major == 2) return QStringLiteral("Phone");
  if (major == 4) {
    switch (minor) {
      case 1:
      case 2:
        return QStringLiteral("Headset");
      case 5:
        return QStringLiteral("Loudspeaker");
      case 6:
        return QStringLiteral("Headphones");
      case 7:
        return QStringLiteral("Portable Audio");
      case 10:
        return QStringLiteral("HiFi Audio Device");
      default:
        return {};
    }
  }
  // Here the minor class has two parts: the low four bits are tested first, then the upper two.
  // 0x2540 gives minor 0x10, so the low part is 0 and the upper part 1: a keyboard.
  if (major == 5) {
    if ((minor & 0x0F) == 1) return QStringLiteral("Joystick");
    if ((minor & 0x0F) == 2) return QStringLiteral("Gamepad");
    if ((minor >> 4) == 1) return QStringLiteral("Keyboard");
    if ((minor >> 4) == 2) return QStringLiteral("Mouse");
  }
  return {};
}

}  // namespace

// Walks all objects once per adapter. QMap iterates in key order, so adapters and devices come out
// sorted by object path and an unchanged tree renders the same way each time.
QByteArray BlueZInventoryReport::render(const ManagedObjects& objects) {
  // Only the start is anchored; what follows the product number is ignored. "usb:v00abp12cd" gives
  // "0x00AB" and "0x12CD".
  static const QRegularExpression modalias(
      QStringLiteral("^(?:bluetooth|usb):v([0-9A-Fa-f]{4})p([0-9A-Fa-f]{4})"));
  QJsonArray controllers;
  for (auto adapter = objects.cbegin(); adapter != objects.cend(); ++adapter) {
    if (!adapter->contains(adapterInterface)) continue;
    QJsonArray connected, notConnected;
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
      const auto found = object->constFind(deviceInterface);
      if (found == object->cend()) continue;
      const QVariantMap& device = *found;
      // A device belongs to the adapter it names, so one known to two adapters is listed under
      // both, each time from its own object.
      if (device.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path() != adapter.key()) continue;
      const bool isConnected = device.value(QStringLiteral("Connected")).toBool();
      if (!isConnected && !device.value(QStringLiteral("Paired")).toBool()) continue;  // only seen nearby

      const QString address = device.value(QStringLiteral("Address")).toString();
      QJsonObject properties{{QStringLiteral("device_address"), address},
                             {QStringLiteral("device_services"), services(device)}};
      if (const QString type = minorType(device); !type.isEmpty())
        properties.insert(QStringLiteral("device_minorType"), type);
      if (const auto ids = modalias.match(device.value(QStringLiteral("Modalias")).toString());
          ids.hasMatch()) {
        properties.insert(QStringLiteral("device_vendorID"),
                          QStringLiteral("0x") + ids.captured(1).toUpper());
        properties.insert(QStringLiteral("device_productID"),
                          QStringLiteral("0x") + ids.captured(2).toUpper());
      }
      if (const auto battery = object->constFind(batteryInterface); battery != object->cend()) {
        const QVariant percentage = battery->value(QStringLiteral("Percentage"));
        // A battery interface without a percentage adds nothing, so an unknown level is not
        // reported as 0%.
        if (percentage.isValid())
          properties.insert(QStringLiteral("device_batteryLevelMain"),
                            QStringLiteral("%1%").arg(percentage.toUInt()));
      }
      // The name becomes the JSON key, hence the fallbacks down to the address. Each device is an
      // object of its own in an array, so two devices with the same name both stay.
      QString name = device.value(QStringLiteral("Alias")).toString();
      if (name.isEmpty()) name = device.value(QStringLiteral("Name")).toString();
      if (name.isEmpty()) name = address;
      (isConnected ? connected : notConnected).append(QJsonObject{{name, properties}});
    }
    QJsonObject controller{
        {QStringLiteral("controller_properties"),
         QJsonObject{{QStringLiteral("controller_address"),
                      adapter->value(adapterInterface).value(QStringLiteral("Address")).toString()}}}};
    // An empty group is left out rather than written as an empty array.
    if (!connected.isEmpty()) controller.insert(QStringLiteral("device_connected"), connected);
    if (!notConnected.isEmpty()) controller.insert(QStringLiteral("device_not_connected"), notConnected);
    controllers.append(controller);
  }
  return QJsonDocument(QJsonObject{{QStringLiteral("SPBluetoothDataType"), controllers}})
      .toJson(QJsonDocument::Compact);
}

namespace {
// The arguments are taken by value because they have to last across the wait, even if the runner
// is gone by then.
Task<QByteArray> runReport(QDBusConnection bus, std::shared_ptr<bool> answered, std::stop_token token) {
  const QDBusMessage reply = co_await call(bus, getManagedObjectsCall(), std::move(token));
  if (reply.type() == QDBusMessage::ErrorMessage) {
    // A machine without BlueZ has no Bluetooth devices. BlueZ gone after it answered (restarting,
    // crashed) is a failure: the devices it listed stand until it answers again.
    if (statusOf(reply) == -EHOSTDOWN && !*answered) co_return BlueZInventoryReport::render({});
    // Also reached by errors other than a missing BlueZ before the first answer.
    throw BusError(reply.errorName(), reply.errorMessage());
  }
  *answered = true;
  // A reply of another form decodes to no objects and so gives a report without controllers.
  co_return BlueZInventoryReport::render(decodeManagedObjects(reply));
}
}  // namespace

SystemBluetoothInventory::Runner BlueZInventoryReport::runner() const {
  // The flag is made once per call of runner(), so copies of one runner share it while a second
  // runner starts afresh. The bus is copied too, so the report object need not outlive its runner.
  return [bus = bus_, answered = std::make_shared<bool>(false)](std::stop_token token) {
    return runReport(bus, answered, std::move(token));
  };
}

}  // namespace zor::bluez
