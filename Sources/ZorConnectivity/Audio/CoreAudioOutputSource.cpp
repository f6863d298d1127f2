/*
 * Turns each snapshot of the sound server's outputs into a sorted device list and sends it down
 * the current stream. The watch callback runs on the platform's thread and reaches the shared
 * State through a weak pointer; State drops a list that equals the last one sent, or one that
 * arrives while no stream is open. Starting, stopping and destruction swap the stream under
 * State's mutex, and each ends the watch before that. The mapping functions are static and read
 * only their arguments, so they need no lock.
 */
#include "ZorConnectivity/Audio/CoreAudioOutputSource.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace zor {
namespace {

// The sound server's property names (the PulseAudio ones, which PipeWire fills in too).
const QString kBus = QStringLiteral("device.bus");
const QString kFormFactor = QStringLiteral("device.form_factor");
const QString kVendor = QStringLiteral("device.vendor.name");
const QString kApi = QStringLiteral("device.api");
const QString kBluezAddress = QStringLiteral("api.bluez5.address");
const QString kBluezProfile = QStringLiteral("api.bluez5.profile");
// PulseAudio's own Bluetooth module puts the address here.
const QString kDeviceString = QStringLiteral("device.string");
// The equalizer marks every node it makes with this property, its null sink included.
const QString kZorvanePrivate = QStringLiteral("zorvane.private");

// A missing property and an empty one give the same empty text, so callers test for both at once.
QString property(const AudioSinkRecord& sink, const QString& key) {
  const auto it = sink.properties.find(key);
  return it == sink.properties.end() ? QString() : it->second;
}

std::optional<QString> nonEmpty(QString text) {
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// "0a:1b:2c:3d:4e:5f" as "0A:1B:2C:3D:4E:5F"; none unless it is such an address.
std::optional<QString> bluetoothAddress(QString text) {
  // Six pairs of digits and five colons make 17 characters. The length check turns away other
  // texts, such as "hw:0", before the colons become the dashes the UID parser is given.
  if (text.size() != 17) return std::nullopt;
  return AudioOutputDevice::bluetoothAddressFromUID(text.replace(QLatin1Char(':'), QLatin1Char('-')));
}

}  // namespace

// Shared by the owner's thread and the platform's thread; the mutex guards both other members. The
// channel is null before start() and after stop().
struct CoreAudioOutputSource::State {
  std::mutex mutex;
  std::shared_ptr<AsyncChannel<AudioOutputList>> channel;
  // The last list sent on the current stream. None compares unequal to every list, so the first
  // one goes out even when it is empty.
  std::optional<AudioOutputList> delivered;

  // On the platform's thread, one call at a time.
  void take(const AudioSinkSnapshot& snapshot) {
    // Made before the lock is taken, so mapping and sorting never hold up start() or stop().
    AudioOutputList list = outputs(snapshot);
    std::shared_ptr<AsyncChannel<AudioOutputList>> target;
    {
      std::lock_guard lock(mutex);
      if (!channel || delivered == list) return;
      delivered = list;
      target = channel;
    }
    // Sent outside the lock. The local pointer keeps the stream alive if the owner's thread swaps
    // it out in between.
    target->send(std::move(list));
  }
};

CoreAudioOutputSource::CoreAudioOutputSource(std::shared_ptr<AudioPlatform> platform)
    : platform_(std::move(platform)), state_(std::make_shared<State>()) {}

CoreAudioOutputSource::~CoreAudioOutputSource() {
  // Once this returns no handler runs, so no list can follow the end of the stream.
  watch_.reset();
  std::shared_ptr<AsyncChannel<AudioOutputList>> channel;
  {
    std::lock_guard lock(state_->mutex);
    channel = std::exchange(state_->channel, nullptr);
  }
  if (channel) channel->finish();
}

std::shared_ptr<AsyncChannel<AudioOutputList>> CoreAudioOutputSource::start() {
  // The old watch goes first, so that no list of it reaches the new stream.
  watch_.reset();
  auto channel = AsyncChannel<AudioOutputList>::create(Buffering::newest(1));
  std::shared_ptr<AsyncChannel<AudioOutputList>> previous;
  {
    std::lock_guard lock(state_->mutex);
    previous = std::exchange(state_->channel, channel);
    // Forgotten so that the new stream gets its first list even when it equals the last one of the
    // old stream.
    state_->delivered.reset();
  }
  if (previous) previous->finish();
  std::weak_ptr<State> weak = state_;
  // Comes last: the first report may arrive on the other thread at once, and take() would drop it
  // if the new channel were not yet in place.
  watch_ = platform_->watchSinks([weak](const AudioSinkSnapshot& snapshot) {
    if (auto state = weak.lock()) state->take(snapshot);
  });
  return channel;
}

Task<void> CoreAudioOutputSource::stop(std::stop_token) {
  // Destroying the watch waits for a list being made on the platform's thread; that takes no longer
  // than reading one snapshot.
  watch_.reset();
  std::shared_ptr<AsyncChannel<AudioOutputList>> channel;
  {
    std::lock_guard lock(state_->mutex);
    channel = std::exchange(state_->channel, nullptr);
    state_->delivered.reset();
  }
  if (channel) channel->finish();
  co_return;
}

AudioOutputList CoreAudioOutputSource::outputs(const AudioSinkSnapshot& snapshot) {
  // Stable: ties keep the server's order (std::stable_sort trips a deprecation inside this libstdc++).
  std::vector<std::pair<AudioOutputDevice, std::size_t>> ranked;
  ranked.reserve(snapshot.sinks.size());
  for (const auto& sink : snapshot.sinks) {
    // The second member numbers the kept devices 0, 1, 2 and so on; a skipped sink leaves no gap.
    // With no default sink the comparison is false for every name.
    if (auto device = output(sink, snapshot.defaultSink == sink.name))
      ranked.emplace_back(std::move(*device), ranked.size());
  }
  // With "USB" as the default, the outputs "HDMI", "USB" and "Analog" come out as "USB", "Analog",
  // "HDMI". The position settles equal names, which std::sort alone would leave in any order.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first.isDefault != b.first.isDefault) return a.first.isDefault;
    if (a.first.name != b.first.name) return a.first.name < b.first.name;  // case-sensitive, no locale
    return a.second < b.second;
  });
  AudioOutputList list;
  list.reserve(ranked.size());
  for (auto& [device, position] : ranked) list.push_back(std::move(device));
  return list;
}

std::optional<AudioOutputDevice> CoreAudioOutputSource::output(const AudioSinkRecord& sink, bool isDefault) {
  // The name becomes the device's id, so a sink without one cannot be listed.
  if (sink.name.isEmpty() || property(sink, kZorvanePrivate) == QLatin1String("true")) return std::nullopt;
  AudioOutputDevice device;
  device.id = sink.name;
  device.name = sink.description.value_or(QString());
  if (device.name.isEmpty()) device.name = sink.name;
  device.manufacturer = nonEmpty(property(sink, kVendor));
  device.transport = transport(sink);
  device.isDefault = isDefault;
  // Needs the transport set above: a USB headset whose port says headphones is not a jack of the
  // machine.
  device.isHeadphoneJack = device.transport == AudioTransportKind::builtIn && sink.activePort &&
                           sink.activePort->type == AudioPortType::headphones;
  if (device.transport == AudioTransportKind::bluetooth ||
      device.transport == AudioTransportKind::bluetoothLE) {
    device.bluetoothAddress = bluetoothAddress(property(sink, kBluezAddress));
    // Tried only when the first property gave no address; for other modules this text can be
    // something else, which the address check rejects.
    if (!device.bluetoothAddress) device.bluetoothAddress = bluetoothAddress(property(sink, kDeviceString));
  }
  device.driverBundleID = nonEmpty(property(sink, kApi));
  if (!device.driverBundleID) device.driverBundleID = nonEmpty(sink.driver);
  return device;
}

// The order of the tests decides. An HDMI port on a PCI card is hdmi, not builtIn, because the
// port is looked at before that bus, while a USB device with an HDMI port stays usb.
AudioTransportKind CoreAudioOutputSource::transport(const AudioSinkRecord& sink) {
  const QString bus = property(sink, kBus);
  const QString api = property(sink, kApi);
  if (bus == QLatin1String("bluetooth") || api.startsWith(QLatin1String("bluez"))) {
    // LE Audio streams through the Basic Audio Profile.
    return property(sink, kBluezProfile).startsWith(QLatin1String("bap")) ? AudioTransportKind::bluetoothLE
                                                                          : AudioTransportKind::bluetooth;
  }
  if (bus == QLatin1String("usb")) return AudioTransportKind::usb;
  if (bus == QLatin1String("thunderbolt")) return AudioTransportKind::thunderbolt;
  if (sink.hasCard && sink.activePort && sink.activePort->type == AudioPortType::hdmi)
    return AudioTransportKind::hdmi;
  if (property(sink, kFormFactor) == QLatin1String("internal") || bus == QLatin1String("pci") ||
      bus == QLatin1String("platform") || bus == QLatin1String("isa"))
    return AudioTransportKind::builtIn;
  // No card and no bus means the server made the output up; a card on a bus not named above stays
  // unknown.
  if (!sink.hasCard && bus.isEmpty()) return AudioTransportKind::virtual_;
  return AudioTransportKind::unknown;
}

}  // namespace zor
