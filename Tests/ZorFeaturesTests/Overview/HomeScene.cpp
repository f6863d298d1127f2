/*
 * Sets up an app model on fake drivers and feeds it devices the way discovery would. add() turns a
 * short description into a discovery record and queues it in one of two lists, by transport;
 * publish() hands both lists over, and only then can device() find anything. The lists are never
 * emptied, so a later publish() repeats the earlier devices along with the new ones. setJack() and
 * reading() supply audio outputs and battery values.
 */
#include "ZorFeaturesTests/Overview/HomeScene.h"

namespace zor::test {

namespace {

// Each model claims all four, so a scene can put any kind of device on any of them.
const std::set<TransportKind> everyTransport{TransportKind::usb, TransportKind::bluetoothClassic,
                                             TransportKind::bluetoothLE, TransportKind::wirelessReceiver};

DeviceModel deviceModel(const char* name, std::uint16_t vendor, Kind kind, DeviceClass deviceClass) {
  return DeviceModel{.name = QString::fromUtf8(name),
                     .vendorID = vendor,
                     .productIDs = {std::uint16_t(kind)},
                     .transports = everyTransport,
                     .deviceClass = deviceClass};
}

std::shared_ptr<FakeDriver> driver(const char* id, std::vector<DeviceModel> models,
                                   std::set<ConnectionRequirement> requirements,
                                   DriverMaturity maturity = DriverMaturity::validated) {
  auto descriptor = FakeDriver::descriptorFor(QString::fromUtf8(id), std::move(models));
  // Overrides what descriptorFor() filled in, so the requirements are exactly those given here.
  descriptor.requirements = std::move(requirements);
  descriptor.maturity = maturity;
  return std::make_shared<FakeDriver>(descriptor);
}

}  // namespace

// drivers() is static because it runs while the members are still being built. The session choice
// is made before start().
HomeScene::HomeScene(bool sessions) : harness_(drivers()) {
  harness_.devices.manager->setAllowsDriverSessions(sessions);
  harness_.devices.start();
}

// The vendor is part of each model, so a scene that adds headphones or earbuds must also give
// 0x054C; the default in SceneDevice fits the mouse, the keyboard and the receiver.
std::vector<std::shared_ptr<FakeDriver>> HomeScene::drivers() {
  return {
      driver("fake.logitech",
             {deviceModel("Mouse", 0x046D, Kind::mouse, DeviceClass::mouse),
              deviceModel("Keyboard", 0x046D, Kind::keyboard, DeviceClass::keyboard)},
             {ConnectionRequirement::inputMonitoring}),
      driver("fake.headphones",
             {deviceModel("Headphones", 0x054C, Kind::headphones, DeviceClass::headphones),
              deviceModel("Earbuds", 0x054C, Kind::earbuds, DeviceClass::headphones)},
             {ConnectionRequirement::bluetooth}),
      driver("fake.receiver", {deviceModel("Receiver", 0x046D, Kind::receiver, DeviceClass::receiver)},
             {ConnectionRequirement::inputMonitoring}),
      driver("fake.identified",
             {deviceModel("F75 keyboard", 0x258A, Kind::identified, DeviceClass::keyboard)}, {},
             DriverMaturity::identificationOnly),
  };
}

// The identifier is the source's prefix plus the name, such as "bt:WH-1000XM5" or "hid:Receiver",
// so names must differ within a source. The time last seen is fixed, which keeps runs alike.
void HomeScene::add(const SceneDevice& d) {
  const QString name = QString::fromUtf8(d.name);
  const bool overBluetooth =
      d.transport == TransportKind::bluetoothClassic || d.transport == TransportKind::bluetoothLE;
  DiscoveredDevice record{
      .id = DeviceID((overBluetooth ? QStringLiteral("bt:") : QStringLiteral("hid:")) + name),
      .name = name,
      .vendorID = d.vendorID,
      .productID = std::uint16_t(d.kind),
      .transport = d.transport,
      .deviceClass = d.discoveredClass,
      .isConnected = d.connected,
      .osBatteryParts = d.parts,
      .sources = {overBluetooth ? DiscoverySourceKind::systemBluetooth : DiscoverySourceKind::hid},
      .lastSeen = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC)};
  (overBluetooth ? bluetooth_ : hid_).push_back(std::move(record));
}

// Both lists go out each time, even when empty, and an empty list still counts as a result.
void HomeScene::publish() {
  harness_.devices.listHID(hid_);
  harness_.devices.listBluetooth(bluetooth_);
}

// Returns the first device whose current name matches, or null, also for a device that was added
// but not yet published.
std::shared_ptr<ManagedDevice> HomeScene::device(const char* name) const {
  for (const auto& device : harness_.devices.manager->devices()) {
    if (device->snapshot().name == QString::fromUtf8(name)) return device;
  }
  return nullptr;
}

void HomeScene::setJack(std::optional<QString> outputName) {
  AudioOutputList outputs;
  AudioOutputDevice speakers;
  speakers.id = QStringLiteral("builtin-speakers");
  speakers.name = QStringLiteral("Built-in speakers");
  speakers.transport = AudioTransportKind::builtIn;
  // Exactly one output is the default: the speakers alone, or the jack once it is plugged in.
  speakers.isDefault = !outputName;
  outputs.push_back(speakers);
  if (outputName) {
    AudioOutputDevice jack;
    jack.id = QStringLiteral("builtin-headphones");
    jack.name = *outputName;
    jack.transport = AudioTransportKind::builtIn;
    jack.isDefault = true;
    jack.isHeadphoneJack = true;
    outputs.push_back(jack);
  }
  harness_.audio.setOutputs(outputs);
}

BatteryReading reading(std::optional<int> percent, BatteryReading::ChargingState charging,
                       std::optional<BatteryReading::CoarseLevel> level) {
  return BatteryReading(
      percent, level, charging, BatteryReading::Source::vendorProtocol(QStringLiteral("fake")),
      percent ? BatteryReading::Precision::percentage : BatteryReading::Precision::coarseLevel,
      QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
}

}  // namespace zor::test
