/*
 * Carries one device through a HID++ 2.0 session: open the channel, identify, probe, serve
 * requests, hand diverted controls back, close. Probing fills the feature map, and later
 * operations look a feature's index up there and send numbered function calls to that index
 * through the client. The client is stored before probing begins, because the DPI probe uses the
 * same lookup as later reads. Unasked messages take a separate path: a background loop turns them
 * into events using its own copies of the indexes. Operations can interleave at each wait, so
 * shared state is checked again after waits, and a session once disconnected stays closed.
 */
#include "ZorDrivers/Logitech/LogitechHIDPPSession.h"

#include <QCoreApplication>
#include <algorithm>

#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/Utf8.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {

namespace {

using HIDPP::Feature;
namespace Flag = HIDPP::ReportingFlag;

// Looks the text up in the "Zorvane" context; Qt returns the source text when it finds no
// translation.
QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Pads to four digits, so 0x50 prints as "0x0050". The value is widened to unsigned because
// asprintf reads %X as an unsigned int.
QString hex4(std::uint16_t value) {
  return QString::asprintf("0x%04X", unsigned{value});
}

// High byte first, the order the control requests use: 0x1B04 becomes {0x1B, 0x04}.
Bytes idBytes(std::uint16_t id) {
  return {static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id & 0xFF)};
}

// What the notification loop works on: copies taken when it starts, nothing of the session.
struct NotificationContext {
  // Messages name a feature by its index in this device's table, not by its id, so the indexes are
  // kept here. An empty one means the device lacks the feature, and eventFor then skips that
  // comparison.
  std::optional<std::uint8_t> batteryStatus;
  std::optional<std::uint8_t> unifiedBattery;
  std::optional<std::uint8_t> controls;
  bool unifiedBatteryReportsPercent = false;
  QString driverID;
};

// Picks the event by feature index first and function number second. Messages that match nothing,
// or whose payload does not decode as movement or battery, give no event and the loop goes on.
std::optional<DriverEvent> eventFor(const HIDPP::Message& message, const NotificationContext& context) {
  // Error reports are no notifications; the software id is not looked at.
  const auto* r = message.as<HIDPP::Message::Response>();
  if (!r) return std::nullopt;
  // Each path in this block returns, so a message from the controls feature never reaches the
  // battery checks below, which would reject its function 1.
  if (context.controls && r->featureIndex == *context.controls) {
    if (r->function == 1) {
      if (const auto movement = HIDPP::decodeRawMovement(r->payload))
        return DriverEvent::divertedMovement(movement->dx, movement->dy);
      return std::nullopt;
    }
    // Unlike movement, this sends an event for each function 0 message, whatever list of controls
    // was decoded.
    if (r->function == 0) return DriverEvent::divertedControlsDown(HIDPP::decodeDivertedControls(r->payload));
    return std::nullopt;
  }
  // Only function 0 counts as a battery report here. A message with function 1, the number
  // readBattery uses for unified battery, is dropped at this point.
  if (r->function != 0) return std::nullopt;
  if (context.batteryStatus && r->featureIndex == *context.batteryStatus) {
    if (auto reading = HIDPP::decodeBatteryStatus(r->payload, context.driverID))
      return DriverEvent::battery(*reading);
  }
  if (context.unifiedBattery && r->featureIndex == *context.unifiedBattery) {
    if (auto reading =
            HIDPP::decodeUnifiedBattery(r->payload, context.unifiedBatteryReportsPercent, context.driverID))
      return DriverEvent::battery(*reading);
  }
  return std::nullopt;
}

// Parameters are taken by value so that they live in the coroutine's own frame: the loop runs on
// after the lambda call that started it has returned. It holds no reference to the session, so it
// cannot keep the session alive.
Task<void> runNotifications(std::shared_ptr<AsyncChannel<HIDPP::Message>> notifications,
                            std::shared_ptr<AsyncChannel<DriverEvent>> events, NotificationContext context,
                            std::stop_token stop) {
  while (auto message = co_await notifications->next(stop)) {
    if (auto event = eventFor(*message, context)) events->send(std::move(*event));
  }
  // The channel closed, the client closed, or disconnect stopped the loop.
  events->send(DriverEvent::transportClosed());
  // Comes after the closing event, so that event is sent before the stream is ended.
  events->finish();
}

// Clears a flag for the life of a scope, whatever way it is left.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  ~Busy() { flag_ = false; }
  // A copy would clear the flag when it died, while the original scope was still running.
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  // Only a reference, so the flag must outlive the guard.
  bool& flag_;
};

}  // namespace

// The session has to be owned by a shared_ptr, because its operations call shared_from_this(). The
// Private tag keeps outside code from constructing one any other way.
std::shared_ptr<LogitechHIDPPSession> LogitechHIDPPSession::create(
    DiscoveredDevice device, std::shared_ptr<TransportProvider> transports, QString driverID,
    HIDInterfaceSelector interface, std::optional<QString> expectedName, Clock& clock) {
  return std::make_shared<LogitechHIDPPSession>(Private{}, std::move(device), std::move(transports),
                                                std::move(driverID), interface, std::move(expectedName),
                                                clock);
}

// deviceIndex_ is read from the member device_, not from the parameter, which has been moved from
// by then. This relies on device_ being declared before deviceIndex_, as members are initialised
// in declaration order. A device in receiver slot 2 gets index 2; one without a slot gets the
// direct index.
LogitechHIDPPSession::LogitechHIDPPSession(Private, DiscoveredDevice device,
                                           std::shared_ptr<TransportProvider> transports, QString driverID,
                                           HIDInterfaceSelector interface,
                                           std::optional<QString> expectedName, Clock& clock)
    : events_(AsyncChannel<DriverEvent>::create(Buffering::newest(eventBuffer))),
      device_(std::move(device)),
      transports_(std::move(transports)),
      driverID_(std::move(driverID)),
      interface_(interface),
      expectedName_(std::move(expectedName)),
      clock_(clock),
      deviceIndex_(device_.receiverSlot.value_or(HIDPP::directDeviceIndex)) {}

// The loop does not hold the session, so it may still be running when the last owner lets go;
// cancelling asks it to stop.
LogitechHIDPPSession::~LogitechHIDPPSession() {
  notificationTask_.cancel();
}

// ---- Connection and probing

Task<CapabilityHandles> LogitechHIDPPSession::connect(std::stop_token stop) {
  // Keeps the session alive across the waits below even if the caller drops its own pointer.
  const auto self = shared_from_this();
  if (closed_) throw DriverError::notConnected();
  // The manager makes a new session for every attempt; a second connect leaves the first alone.
  if (client_ || connecting_)
    throw DriverError::identificationFailed(QStringLiteral("the session is connected already"));
  // Covers the time while the channel is opening, when client_ is still null: without it a second
  // connect would pass the check above and open another channel. The guard is declared after self,
  // so it is destroyed first and the flag it clears still exists.
  const Busy busy(connecting_);

  auto channel = co_await transports_->openHIDChannel(device_, interface_, stop);
  if (closed_) {
    // Disconnected while the channel was opening: nothing of it may outlive the session.
    co_await channel->close({});
    throw DriverError::notConnected();
  }
  auto client = HIDPPClient::create(std::move(channel), deviceIndex_, HIDPPClient::defaultSoftwareID, clock_);
  client->start();
  // Stored before probing because readDPI reaches the client through require(). It also lets a
  // disconnect that runs during probing find the client and close it.
  client_ = client;

  // The exception is carried out of the handler because C++ does not allow co_await inside a catch
  // block, and closing the client has to be awaited.
  std::exception_ptr failure;
  std::optional<CapabilityHandles> handles;
  try {
    handles = co_await identifyAndProbe(client, stop);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // An empty stop token is passed so that a cancelled connect still closes its client.
    co_await client->close({});
    // disconnect() may have taken client_ already while this waited; only a pointer that is still
    // ours is cleared.
    if (client_ == client) client_.reset();
    std::rethrow_exception(failure);
  }
  co_return std::move(*handles);
}

// The order matters: the version decides whether the feature table can be read at all, the table
// gives the index for each later call, and the name is checked before any capability is probed.
// Any failure here except that of the DPI read makes connect() fail and close the client.
Task<CapabilityHandles> LogitechHIDPPSession::identifyAndProbe(std::shared_ptr<HIDPPClient> client,
                                                               std::stop_token stop) {
  const auto self = shared_from_this();
  const auto version = co_await client->protocolVersion(stop);
  // Only the major number decides: 1.0 is refused, 2.0 and 4.5 pass.
  if (version.major < 2) {
    throw DriverError::identificationFailed(
        QStringLiteral("HID++ %1.%2 is not supported (2.0+ required)").arg(version.major).arg(version.minor));
  }
  protocolVersion_ = version;

  const auto table = co_await client->enumerateFeatures(stop);
  // Starts from an empty map, as try_emplace leaves an existing entry alone and would keep stale
  // ones.
  features_.clear();
  // The same id twice: the lower index (first in table order) wins.
  for (const auto& entry : table) features_.try_emplace(entry.id, entry);
  const auto indexOf = [this](Feature f) -> std::optional<std::uint8_t> {
    const auto it = features_.find(id(f));
    return it == features_.end() ? std::nullopt : std::optional(it->second.index);
  };

  // The name and type are optional. Without this feature both stay empty, which matters only when
  // a name is expected.
  if (const auto nameType = indexOf(Feature::deviceNameType)) {
    deviceName_ = co_await readName(client, *nameType, stop);
    const Bytes type = co_await client->call(*nameType, 2, {}, replyTimeout, stop);
    deviceType_ = type.empty() ? std::nullopt : std::optional(type[0]);
  }

  // An expected name makes a reported name compulsory: a device that reports none is refused too.
  // With no expected name the check is skipped.
  if (expectedName_ && !(deviceName_ && deviceName_->contains(*expectedName_, Qt::CaseInsensitive))) {
    throw DriverError::identificationFailed(
        QStringLiteral("device reports name \u201C%1\u201D, expected \u201C%2\u201D")
            .arg(deviceName_.value_or(QStringLiteral("none")), *expectedName_));
  }

  // Handles only for what the device both lists and answers.
  CapabilityHandles handles;
  // Offered without a condition, because it is built from what is already stored and needs no
  // feature.
  handles.deviceInformation = self;
  if (indexOf(Feature::deviceFirmwareVersion)) handles.firmware = self;
  // Unified battery is preferred when both battery features are listed, and readBattery makes the
  // same choice. The two must agree, since the percent setting read here applies only to the
  // unified one.
  if (const auto unified = indexOf(Feature::unifiedBattery)) {
    const Bytes capabilities = co_await client->call(*unified, 0, {}, replyTimeout, stop);
    // Bit 1 of the second byte decides: {0x0F, 0x03} gives true, {0x0F, 0x01} gives false. A reply
    // shorter than two bytes also gives false.
    unifiedBatteryReportsPercent_ = capabilities.size() >= 2 && (capabilities[1] & 0x02);
    handles.battery = self;
  } else if (indexOf(Feature::batteryStatus)) {
    handles.battery = self;
  }
  if (const auto dpi = indexOf(Feature::adjustableDPI)) {
    const Bytes sensors = co_await client->call(*dpi, 0, {}, replyTimeout, stop);
    // An empty reply or a sensor count of zero means there is nothing to read, so no handle is
    // offered and no DPI request is sent.
    if (!sensors.empty() && sensors[0] != 0) {
      bool answers = false;
      // A full trial read: the list has to decode and the current value has to be there, just as a
      // later readDPI requires. Cancellation is caught first and passed on; the general handler
      // would otherwise swallow it and connecting would continue after a stop.
      try {
        co_await readDPI(stop);
        answers = true;
      } catch (const CancellationError&) {
        throw;
      } catch (...) {
        // A sensor that does not answer gets no handle; the connection stands.
      }
      if (answers) handles.dpi = self;
    }
  }
  // Offered on the listing alone. The control table is read at the first operation that needs it.
  if (indexOf(Feature::reprogControlsV4)) handles.buttons = self;

  // disconnect() may have run while probing waited; then nothing is started.
  if (closed_ || client->isClosed()) throw TransportError::channelClosed();
  // Has to follow the probing above, because the loop copies the feature indexes and the percent
  // setting when it starts. There is no wait between the closed check and this call, so a
  // disconnect on the same thread cannot slip in between.
  startNotifications(client);
  qCInfo(Log::drivers, "HID++ %u.%u device \u201C%s\u201D with %ld features", unsigned{version.major},
         unsigned{version.minor}, qUtf8Printable(Log::pub(deviceName_.value_or(QStringLiteral("?")))),
         static_cast<long>(table.size()));
  co_return handles;
}

// Function 0 gives the length and function 1 the bytes from a given offset, so the name is
// collected piece by piece. With a length of 20 and 16-byte answers, the offsets are 0 and 16 and
// the pieces taken are 16 and 4 bytes. The length is one byte, so the offset always fits the
// one-byte parameter.
Task<QString> LogitechHIDPPSession::readName(std::shared_ptr<HIDPPClient> client, std::uint8_t featureIndex,
                                             std::stop_token stop) {
  const Bytes head = co_await client->call(featureIndex, 0, {}, replyTimeout, stop);
  const std::size_t length = head.empty() ? 0 : head[0];
  Bytes name;
  while (name.size() < length) {
    const Bytes chunk =
        co_await client->call(featureIndex, 1, {static_cast<std::uint8_t>(name.size())}, replyTimeout, stop);
    // An empty answer would never advance the offset and the loop would not end; the name is left
    // as far as it got.
    if (chunk.empty()) break;
    // Cuts off whatever the last answer carries beyond the stated length.
    const std::size_t take = std::min(length - name.size(), chunk.size());
    name.insert(name.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(take));
  }
  // Done after the loop because name.size() serves as the offset there; dropping bytes earlier
  // would ask for the wrong position.
  std::erase(name, std::uint8_t{0});
  co_return decodeUTF8Lossy(name.data(), name.size());
}

// The feature is checked before the client, which decides the error. Before a connect the map is
// empty, so the feature counts as unavailable; after a disconnect the map remains and a listed
// feature gives notConnected. The returned shared pointer keeps the client alive through the
// caller's request even if disconnect() drops client_ meanwhile.
std::pair<std::shared_ptr<HIDPPClient>, std::uint8_t> LogitechHIDPPSession::require(Feature feature) const {
  const auto it = features_.find(id(feature));
  if (it == features_.end()) throw DriverError::featureUnavailable(HIDPP::name(feature));
  if (!client_) throw DriverError::notConnected();
  return {client_, it->second.index};
}

void LogitechHIDPPSession::startNotifications(const std::shared_ptr<HIDPPClient>& client) {
  const auto indexOf = [this](Feature f) -> std::optional<std::uint8_t> {
    const auto it = features_.find(id(f));
    return it == features_.end() ? std::nullopt : std::optional(it->second.index);
  };
  // Filled by position, so the order must match the struct. The first three have the same type,
  // and swapping them would compile but send messages to the wrong decoder.
  const NotificationContext context{indexOf(Feature::batteryStatus), indexOf(Feature::unifiedBattery),
                                    indexOf(Feature::reprogControlsV4), unifiedBatteryReportsPercent_,
                                    driverID_};
  // The lambda captures the two channels and the context but not this, so the stored task and the
  // session do not keep each other alive.
  notificationTask_ =
      spawn([notifications = client->notifications(), events = events_, context](std::stop_token stop) {
        return runNotifications(notifications, events, context, stop);
      });
}

Task<void> LogitechHIDPPSession::refresh(std::stop_token stop) {
  const auto self = shared_from_this();
  // A local copy keeps the client alive while the request waits, even if disconnect() clears the
  // member.
  const auto client = client_;
  if (!client) throw DriverError::notConnected();
  co_await client->protocolVersion(stop);  // a keep-alive; the answer is not needed
}

Task<void> LogitechHIDPPSession::disconnect(std::stop_token stop) {
  const auto self = shared_from_this();
  // Set before the first wait, so a connect() that is still opening or probing sees it when it
  // resumes and gives up.
  closed_ = true;
  const auto client = client_;
  const auto controls = features_.find(id(Feature::reprogControlsV4));
  if (client && controls != features_.end()) {
    const std::uint8_t index = controls->second.index;
    // Hand back what this session diverted, each with the flags its control can take: a device
    // refuses flags for what a control cannot do, and the button would stay diverted.
    for (const std::uint16_t controlID : std::exchange(divertedBySession_, {})) {
      const auto info = cachedInfo(controlID);
      // Without a table entry only the divert setting is addressed, the one every hand-back has to
      // clear.
      const std::uint8_t flags = info ? clearDiversionFlags(*info) : Flag::divertValid;
      QString failure;
      try {
        // Must run while the client is still open, hence before the close below. Each control has
        // its own shorter limit, so three silent ones cost about 2.1 seconds rather than 6. A
        // failure caught here is logged and the next control still gets its turn.
        co_await client->call(index, 3, HIDPP::setCidReportingParameters(controlID, flags, 0x0000),
                              clearDiversionTimeout, stop);
      } catch (const ZorError& error) {
        failure = error.message();
      } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
      }
      if (!failure.isNull()) {
        qCWarning(Log::drivers, "Could not hand %s back to the device at disconnect: %s",
                  qUtf8Printable(hex4(controlID)), qUtf8Printable(failure));
      }
    }
  }
  notificationTask_.cancel();
  notificationTask_ = TaskHandle();
  // client_ becomes null before the wait, so operations started during the close get notConnected
  // and a second disconnect does not close again. The empty token keeps the caller's stop from
  // cutting the close short.
  if (auto open = std::exchange(client_, nullptr)) co_await open->close({});
  events_->finish();
}

// ---- Battery, information, firmware and DPI

Task<BatteryReading> LogitechHIDPPSession::readBattery(std::stop_token stop) {
  const auto self = shared_from_this();
  // Tested directly because require() would throw, and a device without unified battery must fall
  // through to battery status. If it lacks both, the require() below raises the error.
  if (features_.contains(id(Feature::unifiedBattery))) {
    const auto [client, index] = require(Feature::unifiedBattery);
    // Function 1 here, because function 0 of this feature returns the capabilities; battery status
    // below answers on function 0.
    const Bytes payload = co_await client->call(index, 1, {}, replyTimeout, stop);
    auto reading = HIDPP::decodeUnifiedBattery(payload, unifiedBatteryReportsPercent_, driverID_);
    if (!reading) throw DriverError::invalidResponse(QStringLiteral("unified battery status"));
    co_return *reading;
  }
  const auto [client, index] = require(Feature::batteryStatus);
  const Bytes payload = co_await client->call(index, 0, {}, replyTimeout, stop);
  auto reading = HIDPP::decodeBatteryStatus(payload, driverID_);
  if (!reading) throw DriverError::invalidResponse(QStringLiteral("battery status"));
  co_return *reading;
}

// Works from stored values alone, so it also answers after a disconnect. Before a connect it gives
// the addressing entries and a feature count of zero.
Task<DeviceInformation> LogitechHIDPPSession::readDeviceInformation(std::stop_token) {
  DeviceInformation info;
  info.modelName = deviceName_;
  if (deviceType_) info.deviceKind = HIDPP::deviceTypeName(*deviceType_);
  if (protocolVersion_) {
    const QString version = QStringLiteral("%1.%2").arg(protocolVersion_->major).arg(protocolVersion_->minor);
    info.protocolVersion = QStringLiteral("HID++ ") + version;
    info.items.push_back({tr("HID++ version"), version});
  }
  // The index the device is really addressed by: a device behind a receiver has its slot.
  const QString index = QString::asprintf("0x%02X", unsigned{deviceIndex_});
  // Slot 2 shows as "0x02", a direct device as "0xFF (direct)".
  info.items.push_back(
      {tr("Device index"), deviceIndex_ == HIDPP::directDeviceIndex ? tr("%1 (direct)").arg(index) : index});
  info.items.push_back(
      {tr("Software ID"), QString::asprintf("0x%X", unsigned{HIDPPClient::defaultSoftwareID})});

  // Hidden and internal features are left out of the list but still counted in the total: 30
  // features with 8 of those give "30 (22 public)".
  std::vector<HIDPPClient::FeatureEntry> listed;
  for (const auto& [featureID, entry] : features_)
    if (!entry.isHidden() && !entry.isInternal()) listed.push_back(entry);
  // The map is ordered by feature id; sorting by index restores the device's own table order.
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  info.items.push_back({tr("Features"), tr("%1 (%2 public)").arg(features_.size()).arg(listed.size())});
  for (const auto& entry : listed) {
    info.items.push_back(
        {QString::asprintf("  [%02d] 0x%04X", int{entry.index}, unsigned{entry.id}),
         HIDPP::featureName(entry.id) + QStringLiteral(" v") + QString::number(entry.version)});
  }
  co_return info;
}

// Function 0 gives the number of entries and function 1 reads each one. An entry that does not
// decode is skipped, so the result can be shorter than the count, while a failed request ends the
// whole read.
Task<std::vector<FirmwareComponent>> LogitechHIDPPSession::readFirmware(std::stop_token stop) {
  const auto self = shared_from_this();
  const auto [client, index] = require(Feature::deviceFirmwareVersion);
  const Bytes head = co_await client->call(index, 0, {}, replyTimeout, stop);
  const int count = head.empty() ? 0 : head[0];
  std::vector<FirmwareComponent> components;
  for (int entity = 0; entity < count; ++entity) {
    const Bytes payload =
        co_await client->call(index, 1, {static_cast<std::uint8_t>(entity)}, replyTimeout, stop);
    if (auto component = HIDPP::decodeFirmwareInfo(payload)) components.push_back(std::move(*component));
  }
  co_return components;
}

// Reads sensor 0 only: function 1 for the supported values, function 2 for the current one. It
// serves as the probe in connect() and as the check before and after a write in setDPI.
Task<DPIState> LogitechHIDPPSession::readDPI(std::stop_token stop) {
  const auto self = shared_from_this();
  const auto [client, index] = require(Feature::adjustableDPI);
  const Bytes list = co_await client->call(index, 1, {0x00}, replyTimeout, stop);
  auto support = HIDPP::decodeDPIList(list);
  if (!support) throw DriverError::invalidResponse(QStringLiteral("DPI list ") + hexString(list));
  const Bytes current = co_await client->call(index, 2, {0x00}, replyTimeout, stop);
  if (current.size() < 3) throw DriverError::invalidResponse(QStringLiteral("current DPI"));
  // Values are two bytes, high byte first, after a byte that is skipped. {0x00, 0x06, 0x40, 0x03,
  // 0xE8} gives 6 * 256 + 64 = 1600 as current and 3 * 256 + 232 = 1000 as default.
  DPIState state{current[1] * 256 + current[2], std::nullopt, std::move(*support)};
  // A reply without the last two bytes, or with zero in them, leaves the default unset.
  if (current.size() >= 5) {
    const int defaultValue = current[3] * 256 + current[4];
    if (defaultValue != 0) state.defaultValue = defaultValue;
  }
  co_return state;
}

Task<DPIState> LogitechHIDPPSession::setDPI(std::int64_t dpi, std::stop_token stop) {
  const auto self = shared_from_this();
  const DPIState before = co_await readDPI(stop);
  // The range test has to come before the cast to 16 bits below, which would turn 65936 into 400.
  // The support list comes from the read just made, not from an earlier one.
  if (dpi < 0 || dpi > 0xFFFF || !before.support.contains(dpi))
    throw DriverError::valueOutOfRange(QString::number(dpi) + QStringLiteral(" DPI"));
  const auto [client, index] = require(Feature::adjustableDPI);
  const auto value = static_cast<std::uint16_t>(dpi);
  // Sensor 0, then the value high byte first: 1600 is sent as 0x06, 0x40.
  co_await client->call(
      index, 3, {0x00, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)},
      replyTimeout, stop);
  DPIState after = co_await readDPI(stop);
  if (after.current != dpi) {
    throw DriverError::invalidResponse(
        QStringLiteral("device kept %1 DPI after writing %2").arg(after.current).arg(dpi));
  }
  co_return after;
}

// ---- Programmable controls

Task<std::vector<HIDPP::ControlInfo>> LogitechHIDPPSession::controlInfos(std::stop_token stop) {
  // A copy: co_return of an lvalue moves from it.
  if (cachedControlInfos_) co_return std::vector<HIDPP::ControlInfo>(*cachedControlInfos_);
  const auto [client, index] = require(Feature::reprogControlsV4);
  const Bytes head = co_await client->call(index, 0, {}, replyTimeout, stop);
  std::vector<HIDPP::ControlInfo> infos;
  const int count = head.empty() ? 0 : head[0];
  for (int i = 0; i < count; ++i) {
    const Bytes payload = co_await client->call(index, 1, {static_cast<std::uint8_t>(i)}, replyTimeout, stop);
    const auto info = HIDPP::decodeControlInfo(payload);
    // An entry that does not decode is left out, so later calls treat that control as unknown and
    // refuse it.
    if (!info) continue;
    infos.push_back(*info);
    qCInfo(Log::drivers, "0x1B04 control %s flags 0x%s group %u mask 0x%s",
           qUtf8Printable(hex4(info->controlID)), qUtf8Printable(QString::number(info->flags, 16).toUpper()),
           unsigned{info->group}, qUtf8Printable(QString::number(info->groupMask, 16).toUpper()));
  }
  // Stored only once the whole table has been read. A read that fails or is cancelled midway
  // leaves the cache empty, and the next call starts again.
  cachedControlInfos_ = infos;
  co_return infos;
}

// Sends nothing, so callers await controlInfos() first; an empty result means either that the
// table was not read or that the control is not in it. The entry is returned as a copy, which
// stays valid across later waits.
std::optional<HIDPP::ControlInfo> LogitechHIDPPSession::cachedInfo(std::uint16_t control) const {
  if (!cachedControlInfos_) return std::nullopt;
  const auto it =
      std::find_if(cachedControlInfos_->begin(), cachedControlInfos_->end(),
                   [control](const HIDPP::ControlInfo& info) { return info.controlID == control; });
  return it == cachedControlInfos_->end() ? std::nullopt : std::optional(*it);
}

// Joins the fixed table entry with the control's present state, which function 2 reads afresh each
// time. That is why remap, divert and clearDiversion can use it as their read-back.
Task<ProgrammableControl> LogitechHIDPPSession::control(HIDPP::ControlInfo info, std::stop_token stop) {
  const auto [client, index] = require(Feature::reprogControlsV4);
  const Bytes payload = co_await client->call(index, 2, idBytes(info.controlID), replyTimeout, stop);
  const auto reporting = HIDPP::decodeControlReporting(payload);
  ProgrammableControl c;
  c.controlID = info.controlID;
  c.taskID = info.taskID;
  c.name = HIDPP::controlName(info.controlID);
  c.isReprogrammable = info.isReprogrammable();
  c.isDivertable = info.isDivertable();
  c.isPersistentlyDivertable = info.isPersistentlyDivertable();
  c.isVirtual = info.isVirtual();
  // If the reply does not decode, the diverted and remapped fields keep their initial values.
  if (reporting) {
    c.isDiverted = reporting->diverted;
    c.remappedTo = reporting->remap;
  }
  c.group = info.group;
  c.groupMask = info.groupMask;
  c.supportsRawXY = info.supportsRawXY();
  co_return c;
}

Task<std::vector<ProgrammableControl>> LogitechHIDPPSession::readControls(std::stop_token stop) {
  const auto self = shared_from_this();
  const auto infos = co_await controlInfos(stop);
  std::vector<ProgrammableControl> controls;
  controls.reserve(infos.size());
  // One request at a time, in table order. With 8 controls the first call sends 1 + 8 + 8 = 17
  // requests; later ones send 8, since the table is cached.
  for (const auto& info : infos) controls.push_back(co_await control(info, stop));
  co_return controls;
}

Task<ProgrammableControl> LogitechHIDPPSession::remap(std::uint16_t controlID, std::uint16_t target,
                                                      std::stop_token stop) {
  const auto self = shared_from_this();
  const auto controls = co_await readControls(stop);
  const auto find = [&controls](std::uint16_t wanted) {
    return std::find_if(controls.begin(), controls.end(),
                        [wanted](const ProgrammableControl& c) { return c.controlID == wanted; });
  };
  const auto source = find(controlID);
  // A group mask of zero means there is no group whose function the control could take.
  if (source == controls.end() || !source->isReprogrammable || source->groupMask == 0) {
    throw DriverError::valueOutOfRange(QStringLiteral("control %1 cannot be remapped").arg(hex4(controlID)));
  }
  // A target equal to the control gives it back its own function and needs no check.
  if (target != controlID) {
    const auto other = find(target);
    if (other == controls.end() || !source->canTakeFunction(*other)) {
      throw DriverError::valueOutOfRange(
          QStringLiteral("%1 cannot take the function of %2").arg(hex4(controlID), hex4(target)));
    }
  }
  const auto [client, index] = require(Feature::reprogControlsV4);
  // The zero flags mark no diversion setting as valid; this write is about the target alone. The
  // diversion writes do the reverse, with flags set and 0x0000 as the target.
  co_await client->call(index, 3, HIDPP::setCidReportingParameters(controlID, 0x00, target), replyTimeout,
                        stop);

  // readControls() above has filled the cache, so this sends nothing; cachedInfo() depends on it
  // being filled.
  co_await controlInfos(stop);
  const auto info = cachedInfo(controlID);
  if (!info) throw DriverError::invalidResponse(QStringLiteral("control list changed"));
  ProgrammableControl readBack = co_await control(*info, stop);
  // Compares the function in effect, so resetting a control to itself is verified the same way,
  // with its own id as the expected result.
  const std::uint16_t effective = readBack.currentFunction();
  if (effective != target) {
    throw DriverError::invalidResponse(QStringLiteral("the mouse kept %1 on %2 after remapping to %3")
                                           .arg(hex4(effective), hex4(controlID), hex4(target)));
  }
  qCInfo(Log::drivers, "0x1B04 remap %s verified by read-back",
         qUtf8Printable(hex4(controlID) + QStringLiteral(" \u2192 ") + hex4(target)));
  co_return readBack;
}

Task<ProgrammableControl> LogitechHIDPPSession::divert(std::uint16_t controlID, bool rawXY,
                                                       std::stop_token stop) {
  const auto self = shared_from_this();
  // Fills the cache that cachedInfo() reads; the returned copy is not needed.
  co_await controlInfos(stop);
  const auto info = cachedInfo(controlID);
  if (!info || !info->isDivertable())
    throw DriverError::valueOutOfRange(QStringLiteral("control %1 is not divertable").arg(hex4(controlID)));
  if (rawXY && !info->supportsRawXY())
    throw DriverError::valueOutOfRange(
        QStringLiteral("control %1 cannot report movement").arg(hex4(controlID)));
  // A plain divert of a control that can report movement also switches the movement off.
  const std::uint8_t flags = info->supportsRawXY()
                                 ? static_cast<std::uint8_t>(Flag::divert | Flag::divertValid |
                                                             Flag::rawXYValid | (rawXY ? Flag::rawXY : 0))
                                 : static_cast<std::uint8_t>(Flag::divert | Flag::divertValid);
  const auto [client, index] = require(Feature::reprogControlsV4);
  co_await client->call(index, 3, HIDPP::setCidReportingParameters(controlID, flags, 0x0000), replyTimeout,
                        stop);
  // The device took the write: from here on disconnect hands the control back, whatever the read-back.
  divertedBySession_.insert(controlID);
  ProgrammableControl readBack = co_await control(*info, stop);
  if (readBack.isDiverted != true)
    throw DriverError::invalidResponse(QStringLiteral("control %1 did not divert").arg(hex4(controlID)));
  qCInfo(Log::drivers, "0x1B04 diverted %s rawXY %d, verified by read-back", qUtf8Printable(hex4(controlID)),
         int{rawXY});
  co_return readBack;
}

// Sets only the "valid" bits and none of the matching value bits, which tells the device to write
// those settings as off. A plain divertable control gets divertValid alone; one that also reports
// movement gets rawXYValid as well.
std::uint8_t LogitechHIDPPSession::clearDiversionFlags(const HIDPP::ControlInfo& info) {
  std::uint8_t flags = Flag::divertValid;
  if (info.isPersistentlyDivertable()) flags |= Flag::persistValid;
  if (info.supportsRawXY()) flags |= Flag::rawXYValid;
  return flags;
}

Task<ProgrammableControl> LogitechHIDPPSession::clearDiversion(std::uint16_t controlID,
                                                               std::stop_token stop) {
  const auto self = shared_from_this();
  co_await controlInfos(stop);
  const auto info = cachedInfo(controlID);
  if (!info || !info->isDivertable())
    throw DriverError::valueOutOfRange(QStringLiteral("control %1 is not divertable").arg(hex4(controlID)));
  const auto [client, index] = require(Feature::reprogControlsV4);
  co_await client->call(index, 3,
                        HIDPP::setCidReportingParameters(controlID, clearDiversionFlags(*info), 0x0000),
                        replyTimeout, stop);
  ProgrammableControl readBack = co_await control(*info, stop);
  if (readBack.isDiverted != false)
    throw DriverError::invalidResponse(QStringLiteral("control %1 is still diverted").arg(hex4(controlID)));
  // Removed only after the read-back agrees, so if the check fails disconnect() still tries to
  // hand the control back. Erasing a control this session did not divert has no effect.
  divertedBySession_.erase(controlID);
  qCInfo(Log::drivers, "0x1B04 diversion cleared on %s, verified by read-back",
         qUtf8Printable(hex4(controlID)));
  co_return readBack;
}

}  // namespace zor
