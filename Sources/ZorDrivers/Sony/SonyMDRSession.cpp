/*
 * Runs one connection to a pair of headphones, from opening the channel to reading and changing
 * settings. connect() identifies the device, tries each optional feature once and hands out
 * handles only for those that answered. Later operations send a request through the shared
 * MDRClient, decode the reply and throw when it does not decode; the setters read the state back
 * after writing. Each public method passes shared_from_this() to a static coroutine, which keeps
 * the session alive while it is suspended, so the session must be owned by a shared_ptr.
 * Unsolicited messages take a separate path through notificationLoop() to the event stream.
 */
#include "ZorDrivers/Sony/SonyMDRSession.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <exception>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/ZorError.h"
#include "ZorDrivers/Sony/MDR.h"

namespace zor {

namespace {

constexpr auto dataMDR = MDR::DataType::dataMDR;

// Two digits at least: 8 gives 0x08.
QString hexByte(std::uint8_t b) {
  return QString::asprintf("0x%02X", b);
}

// Used in error texts: the values 1 and -2 give [1, -2], an empty list gives [].
QString listText(const std::vector<std::int64_t>& values) {
  QStringList parts;
  for (std::int64_t v : values) parts << QString::number(v);
  return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Turns the headphones' unsolicited messages into events, on values copied when it started; it
// touches no session field.
Task<void> notificationLoop(std::shared_ptr<AsyncChannel<Bytes>> notifications,
                            std::shared_ptr<AsyncChannel<DriverEvent>> events, QString driverID,
                            std::optional<SonyV2::NoiseControlLayout> layout, std::stop_token token) {
  // An empty result means that the client has finished its notifications, because it was closed or
  // its channel ended. A payload that fails to decode is skipped and does not end the loop.
  while (auto payload = co_await notifications->next(token)) {
    const Bytes& p = *payload;
    if (p.empty()) continue;
    switch (p[0]) {
      case SonyV2::batteryNotification:
        if (auto reading = SonyV2::decodeBattery(p, driverID))
          events->send(DriverEvent::battery(std::move(*reading)));
        break;
      case SonyV2::equalizerNotification:
        if (auto state = SonyV2::decodeEqualizer(p)) events->send(DriverEvent::equalizer(std::move(*state)));
        break;
      case SonyV2::noiseControlNotification:
        // The size is tested before p[1] is read. A message for another inquired type than the
        // layout chosen at connect is ignored, since its bytes would be decoded by the wrong
        // layout.
        if (!layout || p.size() < static_cast<std::size_t>(layout->length) || p[1] != layout->inquiredType)
          break;
        // Only the state is passed on. The second half of the pair, the trailing byte, is left to
        // noiseControlRead(), which runs before each write anyway.
        if (auto decoded = SonyV2::decodeNoiseControl(p, *layout))
          events->send(DriverEvent::noiseControl(std::move(decoded->first)));
        break;
      default: {
        // At most four bytes are shown: a 6-byte payload is cut to its first four, a 2-byte one
        // appears whole.
        const Bytes head(p.begin(),
                         p.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(p.size(), 4)));
        events->send(DriverEvent::message(QStringLiteral("MDR notify ") + hexString(head)));
      }
    }
  }
  // Without effect when disconnect() has finished the stream already.
  events->send(DriverEvent::transportClosed());
  events->finish();
}

}  // namespace

SonyMDRSession::SonyMDRSession(DiscoveredDevice device, std::shared_ptr<TransportProvider> transports,
                               QString driverID, std::optional<QString> expectedModel, Clock& clock)
    : device_(std::move(device)),
      transports_(std::move(transports)),
      driverID_(std::move(driverID)),
      expectedModel_(std::move(expectedModel)),
      clock_(clock) {}

std::set<NoiseControlMode> SonyMDRSession::supportedModes() const {
  return {NoiseControlMode::noiseCancelling, NoiseControlMode::ambientSound, NoiseControlMode::off};
}

// Returns a shared owner, not a reference: disconnect() may clear client_ while the caller is
// suspended in send(), and the caller's copy keeps the client alive until then.
std::shared_ptr<MDRClient> SonyMDRSession::requireClient() const {
  if (!client_) throw DriverError::notConnected();
  return client_;
}

// The deadline is a point on the clock's uptime scale, not a length of time. With 1 s left and a
// longer replyTimeout the read gets 1 s; with more left than replyTimeout it gets replyTimeout; at
// or past the deadline it gets nothing.
std::optional<Duration> SonyMDRSession::probeTimeLeft(Duration deadline) const {
  const Duration left = deadline - clock_.uptime();
  if (left <= Duration::zero()) return std::nullopt;
  return std::min(left, replyTimeout);
}

// --- Connection and probing ---

Task<CapabilityHandles> SonyMDRSession::connect(std::stop_token stop) {
  return connectSession(shared_from_this(), std::move(stop));
}

Task<CapabilityHandles> SonyMDRSession::connectSession(Self self, std::stop_token stop) {
  // Taken before the channel opens, so opening and identification use up the same budget. The
  // deadline itself limits only the optional reads; the mandatory requests keep their own
  // timeouts.
  const Duration deadline = self->clock_.uptime() + connectionBudget;
  if (!self->device_.bluetoothAddress) {
    throw DriverError::identificationFailed(QStringLiteral("no Bluetooth address"));
  }
  // disconnected_ is not cleared on connecting, so a session that was disconnected cannot be
  // connected again.
  if (self->disconnected_) throw DriverError::notConnected();
  if (self->client_) {
    throw DriverError::unsupported(
        QCoreApplication::translate("Zorvane", "The session is already connected."));
  }
  auto channel = co_await self->transports_->openRFCOMMChannel(*self->device_.bluetoothAddress,
                                                               MDR::serviceUUIDv2, stop);
  // While the channel was opening client_ was still empty, so disconnect() had nothing to close.
  // The channel has to be closed here.
  if (self->disconnected_) {
    // disconnect() ran while the channel was opening.
    co_await channel->close({});
    throw DriverError::notConnected();
  }
  auto client = MDRClient::create(std::move(channel), self->clock_);
  // Reading must run before the first request, or neither acknowledgement nor reply would be seen.
  client->start();
  // Published before probing: the read helpers fetch the client through requireClient(), and a
  // disconnect() during the probe needs it to close the channel.
  self->client_ = client;

  std::exception_ptr failure;
  try {
    co_return co_await identifyAndProbe(self, client, deadline, stop);
  } catch (...) {
    // C++ does not allow co_await inside a catch handler, so the exception is kept and the client
    // closed after the block.
    failure = std::current_exception();
  }
  // An empty stop token is passed because the failure may be a stop of this very connect, and the
  // channel must be closed even then. client_ is cleared only if it still holds this client;
  // disconnect() may have taken it already.
  co_await client->close({});
  if (self->client_ == client) self->client_.reset();
  std::rethrow_exception(failure);
}

Task<CapabilityHandles> SonyMDRSession::identifyAndProbe(Self self, std::shared_ptr<MDRClient> client,
                                                         Duration deadline, std::stop_token stop) {
  // 1. Protocol information, with its retries.
  Bytes info;
  // Only a timeout is tried again; a closed channel, a failed write or a cancellation leaves the
  // loop at once. Attempts count from 1, so the timeout of attempt number probeTries is passed on
  // to the caller.
  for (int attempt = 1;; ++attempt) {
    try {
      info = co_await client->send(SonyV2::initRequest, SonyV2::initReply, dataMDR, probeTimeout, stop);
      break;
    } catch (const DriverError& error) {
      if (attempt >= probeTries || !error.as<DriverError::Timeout>()) throw;
    }
  }
  // The length decides the version: 7 bytes or fewer are taken as v1, 8 or more as v2.
  if (info.size() < 8) {
    throw DriverError::identificationFailed(
        QStringLiteral("device answered with MDR protocol v1 (%1-byte info); only v2 is implemented")
            .arg(info.size()));
  }
  // Kept for readDeviceInformation(), which shows it without asking the headphones again.
  self->protocolInfo_ = info;

  // 2. Support functions.
  Bytes reply = co_await client->send(SonyV2::supportFunctionRequest, SonyV2::supportFunctionReply, dataMDR,
                                      replyTimeout, stop);
  auto functions = SonyV2::decodeSupportFunctions(reply);
  if (!functions)
    throw DriverError::invalidResponse(QStringLiteral("support function list ") + hexString(reply));
  self->functions_ = std::move(*functions);

  // 3. Model name and its check.
  reply =
      co_await client->send(SonyV2::modelNameRequest, SonyV2::modelNameReply, dataMDR, replyTimeout, stop);
  // The name is mandatory even when no model is expected. With an expected model it is enough that
  // the name contains it, in upper or lower case.
  self->modelName_ = SonyV2::decodeString(reply);
  if (!self->modelName_)
    throw DriverError::identificationFailed(QStringLiteral("device did not report a model name"));
  if (self->expectedModel_ && !self->modelName_->contains(*self->expectedModel_, Qt::CaseInsensitive)) {
    throw DriverError::identificationFailed(
        QStringLiteral("device reports model \u201C%1\u201D, expected \u201C%2\u201D")
            .arg(*self->modelName_, *self->expectedModel_));
  }

  // 4. Firmware; a reply that does not decode is no failure.
  reply = co_await client->send(SonyV2::firmwareRequest, SonyV2::firmwareReply, dataMDR, replyTimeout, stop);
  self->firmwareVersion_ = SonyV2::decodeString(reply);

  // 5. The handles: one read per advertised optional capability, each within what is left of the
  // budget; a failed or skipped read only leaves its handle out.
  CapabilityHandles handles;
  handles.deviceInformation = self;
  if (self->firmwareVersion_) handles.firmware = self;
  const auto& f = self->functions_;
  // The type chosen here goes into both the battery request and the expected reply. A device that
  // advertises both functions is asked with the first; one that advertises neither keeps no type,
  // and its battery is not read.
  if (f.contains(SonyV2::Function::batteryLevel)) {
    self->batteryType_ = 0x00;
  } else if (f.contains(SonyV2::Function::batteryLevelWithThreshold)) {
    self->batteryType_ = 0x08;
  }
  // The table order is the preference: the first advertised layout wins, and all later reads,
  // writes and notifications use it.
  for (const auto& layout : SonyV2::Function::noiseControlLayouts) {
    if (f.contains(layout.function)) {
      self->noiseLayout_ = layout;
      break;
    }
  }

  enum class Read { battery, noiseControl, equalizer, speakToChat };
  // Order matters here: when the budget runs out, the reads at the end of the list are the ones
  // given up.
  std::vector<Read> reads;
  if (self->batteryType_) reads.push_back(Read::battery);
  if (self->noiseLayout_) reads.push_back(Read::noiseControl);
  if (f.contains(SonyV2::Function::presetEqualizer)) reads.push_back(Read::equalizer);
  if (f.contains(SonyV2::Function::smartTalkingType2)) reads.push_back(Read::speakToChat);
  for (Read read : reads) {
    const auto timeout = self->probeTimeLeft(deadline);
    if (!timeout) {
      // Each kind occurs once in the list, so its position gives the number skipped: with four
      // reads and the budget spent before the third, 4 - 2 = 2.
      qCInfo(Log::drivers(), "Sony probe: connection budget spent, %d optional reads skipped",
             static_cast<int>(reads.end() - std::find(reads.begin(), reads.end(), read)));
      break;
    }
    try {
      switch (read) {
        case Read::battery:
          // The value read is thrown away; the read only proves that the feature answers. The
          // handle is set on the line after it, so a throw leaves it empty.
          co_await batteryRead(self, *timeout, stop);
          handles.battery = self;
          break;
        case Read::noiseControl:
          co_await noiseControlRead(self, *timeout, stop);
          handles.noiseControl = self;
          break;
        case Read::equalizer:
          co_await equalizerRead(self, *timeout, stop);
          handles.equalizer = self;
          break;
        case Read::speakToChat:
          co_await speakToChatRead(self, *timeout, stop);
          handles.speakToChat = self;
          break;
      }
    } catch (...) {
      // The capability is simply absent.
    }
    // The handler above swallows a CancellationError too. Without this test a stopped connect
    // would go on with the next read and could end as a success.
    if (stop.stop_requested()) throw CancellationError();
  }
  // disconnect() may have closed the client while the optional reads failed quietly.
  if (self->client_ != client) throw DriverError::notConnected();

  // 6. to 8.
  self->startNotifications(client);
  qCInfo(Log::drivers(), "Sony %s fw %s: %ld functions", qUtf8Printable(*self->modelName_),
         qUtf8Printable(self->firmwareVersion_.value_or(QStringLiteral("?"))),
         static_cast<long>(self->functions_.size()));
  co_return handles;
}

void SonyMDRSession::startNotifications(const std::shared_ptr<MDRClient>& client) {
  auto notifications = client->notifications();
  auto events = events_;
  QString driverID = driverID_;
  auto layout = noiseLayout_;
  // The lambda captures no session pointer, so a running loop does not keep the session alive.
  notificationTask_ = spawn([notifications, events, driverID, layout](std::stop_token token) {
    return notificationLoop(notifications, events, driverID, layout, token);
  });
}

Task<void> SonyMDRSession::disconnect(std::stop_token stop) {
  return disconnectSession(shared_from_this(), std::move(stop));
}

Task<void> SonyMDRSession::disconnectSession(Self self, std::stop_token stop) {
  // Set before anything is awaited, so that a connect still opening its channel finds it when it
  // resumes and gives up.
  self->disconnected_ = true;
  self->notificationTask_.cancel();
  self->notificationTask_ = TaskHandle();
  // Taken first, so operations that start meanwhile see no client.
  if (auto client = std::exchange(self->client_, nullptr)) {
    try {
      co_await client->close(stop);
    } catch (...) {
      // disconnect never fails.
    }
  }
  self->events_->finish();
}

Task<void> SonyMDRSession::refresh(std::stop_token stop) {
  return refreshSession(shared_from_this(), std::move(stop));
}

// Repeats the first request of the probe as a sign of life. The reply is discarded and no stored
// field changes; a silent or closed device shows as an exception.
Task<void> SonyMDRSession::refreshSession(Self self, std::stop_token stop) {
  auto client = self->requireClient();
  co_await client->send(SonyV2::initRequest, SonyV2::initReply, dataMDR, replyTimeout, stop);
}

// --- Battery, information, firmware ---

Task<BatteryReading> SonyMDRSession::readBattery(std::stop_token stop) {
  return batteryRead(shared_from_this(), replyTimeout, std::move(stop));
}

// Shared by readBattery() and the probe, which differ only in the timeout: replyTimeout for the
// first, what is left of the budget for the second.
Task<BatteryReading> SonyMDRSession::batteryRead(Self self, Duration timeout, std::stop_token stop) {
  if (!self->batteryType_) {
    throw DriverError::unsupported(
        QCoreApplication::translate("Zorvane", "This device does not report its battery level."));
  }
  const std::uint8_t type = *self->batteryType_;
  auto client = self->requireClient();
  const Bytes reply =
      co_await client->send(SonyV2::batteryRequest(type), SonyV2::batteryReply(type), dataMDR, timeout, stop);
  auto reading = SonyV2::decodeBattery(reply, self->driverID_);
  if (!reading) throw DriverError::invalidResponse(QStringLiteral("battery ") + hexString(reply));
  co_return std::move(*reading);
}

// Answered from what connect() stored, without a request, so it also works after a disconnect.
Task<DeviceInformation> SonyMDRSession::readDeviceInformation(std::stop_token) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("Zorvane", text); };
  DeviceInformation info;
  info.modelName = modelName_;
  info.deviceKind = tr("Headphones");
  info.protocolVersion = QStringLiteral("Sony MDR v2");
  info.items.push_back({tr("Protocol"), QStringLiteral("MDR v2")});
  // The first two bytes are left out: an 8-byte reply shows its last six. Before a connect the
  // field is empty and the item is missing.
  if (protocolInfo_.size() >= 6) {
    info.items.push_back(
        {tr("Protocol info"), hexString(Bytes(protocolInfo_.begin() + 2, protocolInfo_.end()))});
  }
  // A std::set is ascending already.
  info.items.push_back({tr("Advertised functions"), hexString(Bytes(functions_.begin(), functions_.end()))});
  if (batteryType_) info.items.push_back({tr("Battery query type"), hexByte(*batteryType_)});
  if (noiseLayout_) {
    info.items.push_back(
        {tr("Noise control type"),
         QString::asprintf("0x%02X (%d bytes)", noiseLayout_->inquiredType, noiseLayout_->length)});
  }
  co_return info;
}

// The list is empty when the firmware reply did not decode; connect() then leaves the firmware
// handle out as well.
Task<std::vector<FirmwareComponent>> SonyMDRSession::readFirmware(std::stop_token) {
  std::vector<FirmwareComponent> components;
  if (firmwareVersion_) {
    components.push_back(
        {QCoreApplication::translate("Zorvane", "Headphones"), *firmwareVersion_, std::nullopt});
  }
  co_return components;
}

// --- Noise control ---

Task<NoiseControlState> SonyMDRSession::readNoiseControl(std::stop_token stop) {
  return noiseControlRead(shared_from_this(), replyTimeout, std::move(stop));
}

Task<NoiseControlState> SonyMDRSession::noiseControlRead(Self self, Duration timeout, std::stop_token stop) {
  if (!self->noiseLayout_) throw DriverError::noNoiseControl();
  const auto layout = *self->noiseLayout_;
  auto client = self->requireClient();
  const Bytes reply =
      co_await client->send(SonyV2::noiseControlRequest(layout.inquiredType),
                            SonyV2::noiseControlReply(layout.inquiredType), dataMDR, timeout, stop);
  auto decoded = SonyV2::decodeNoiseControl(reply, layout);
  if (!decoded) throw DriverError::invalidResponse(QStringLiteral("noise control ") + hexString(reply));
  // Remembered for writeNoiseControl(), whose encoder takes it, so a write has to follow a read.
  self->noiseTrailing_ = decoded->second;
  co_return decoded->first;
}

Task<NoiseControlState> SonyMDRSession::setNoiseControl(NoiseControlState state, std::stop_token stop) {
  return noiseControlSet(shared_from_this(), std::move(state), std::move(stop));
}

Task<NoiseControlState> SonyMDRSession::noiseControlSet(Self self, NoiseControlState state,
                                                        std::stop_token stop) {
  if (!self->noiseLayout_) throw DriverError::noNoiseControl();
  const auto layout = *self->noiseLayout_;
  // This read serves two ends: it refreshes the trailing byte for the writes below and tells
  // whether the requested level is already set.
  const NoiseControlState current = co_await noiseControlRead(self, replyTimeout, stop);
  if (state.mode != NoiseControlMode::ambientSound && state.ambientLevel &&
      current.ambientLevel != state.ambientLevel) {
    // The headphones take a level only in ambient-sound mode.
    NoiseControlState ambient = state;
    ambient.mode = NoiseControlMode::ambientSound;
    // Example: the level is 5 and noise cancelling with level 12 is asked for. The first write
    // sets ambient sound at 12, the second switches to noise cancelling. With level 5 or none in
    // the request, only the second is sent.
    co_await writeNoiseControl(self, ambient, layout, stop);
  }
  co_await writeNoiseControl(self, state, layout, stop);
  // The caller gets what the headphones report after the change, which need not equal the request.
  co_return co_await noiseControlRead(self, replyTimeout, stop);
}

Task<void> SonyMDRSession::writeNoiseControl(Self self, NoiseControlState state,
                                             SonyV2::NoiseControlLayout layout, std::stop_token stop) {
  auto message = SonyV2::encodeNoiseControl(state, layout, self->noiseTrailing_);
  if (!message) {
    if (!SonyV2::ambientLevelRange.contains(state.ambientLevel.value_or(0))) {
      throw DriverError::valueOutOfRange(QStringLiteral("ambient level ") +
                                         QString::number(*state.ambientLevel));
    }
    // Only an 8-byte layout without the trailing byte of a read is left; every write reads first.
    throw DriverError::invalidResponse(QStringLiteral("noise control without its trailing byte"));
  }
  auto client = self->requireClient();
  // With no expected reply, send() completes at the acknowledgement. That confirms receipt of the
  // frame, not the new setting, hence the read by the caller.
  co_await client->send(std::move(*message), std::nullopt, dataMDR, replyTimeout, stop);
}

// --- Equalizer ---

Task<EqualizerState> SonyMDRSession::readEqualizer(std::stop_token stop) {
  return equalizerRead(shared_from_this(), replyTimeout, std::move(stop));
}

// There is no check against the advertised functions here; the equalizer handle is given out only
// after this read has succeeded once during connect().
Task<EqualizerState> SonyMDRSession::equalizerRead(Self self, Duration timeout, std::stop_token stop) {
  auto client = self->requireClient();
  const Bytes reply =
      co_await client->send(SonyV2::equalizerRequest, SonyV2::equalizerReply, dataMDR, timeout, stop);
  auto state = SonyV2::decodeEqualizer(reply);
  if (!state) throw DriverError::invalidResponse(QStringLiteral("equalizer ") + hexString(reply));
  co_return std::move(*state);
}

Task<EqualizerState> SonyMDRSession::selectPreset(EqualizerPreset preset, std::stop_token stop) {
  return presetSelect(shared_from_this(), std::move(preset), std::move(stop));
}

Task<EqualizerState> SonyMDRSession::presetSelect(Self self, EqualizerPreset preset, std::stop_token stop) {
  const auto& all = SonyV2::presets();
  // Only the id is compared and sent; the name serves the error text. The test comes before the
  // client is fetched, so an unknown preset is reported as such even on a closed session.
  if (std::none_of(all.begin(), all.end(), [&](const EqualizerPreset& p) { return p.id == preset.id; })) {
    throw DriverError::valueOutOfRange(preset.name);
  }
  auto client = self->requireClient();
  co_await client->send(SonyV2::encodePreset(preset.id), std::nullopt, dataMDR, replyTimeout, stop);
  co_return co_await equalizerRead(self, replyTimeout, stop);
}

Task<EqualizerState> SonyMDRSession::setCustomBands(std::vector<std::int64_t> values,
                                                    std::optional<std::int64_t> clearBass,
                                                    std::stop_token stop) {
  return customBandsSet(shared_from_this(), std::move(values), clearBass, std::move(stop));
}

Task<EqualizerState> SonyMDRSession::customBandsSet(Self self, std::vector<std::int64_t> values,
                                                    std::optional<std::int64_t> clearBass,
                                                    std::stop_token stop) {
  const EqualizerState current = co_await equalizerRead(self, replyTimeout, stop);
  // A given value wins, then the one just read, then 0. If the caller gives none and the
  // headphones report 3, then 3 is sent again and the clear bass stays as it was.
  const std::int64_t bass = clearBass.value_or(current.clearBass.value_or(0));
  auto message = SonyV2::encodeCustomBands(values, bass);
  if (!message) {
    // Name the value at fault: the bands, or else the clear-bass value.
    if (SonyV2::encodeCustomBands(values, 0)) {
      throw DriverError::valueOutOfRange(QStringLiteral("clear bass ") + QString::number(bass));
    }
    throw DriverError::valueOutOfRange(QStringLiteral("equalizer bands ") + listText(values));
  }
  auto client = self->requireClient();
  co_await client->send(std::move(*message), std::nullopt, dataMDR, replyTimeout, stop);
  co_return co_await equalizerRead(self, replyTimeout, stop);
}

// --- Speak-to-chat ---

Task<bool> SonyMDRSession::readSpeakToChat(std::stop_token stop) {
  return speakToChatRead(shared_from_this(), replyTimeout, std::move(stop));
}

// Takes its timeout from the caller, like the other read helpers, so the probe can pass a shorter
// one.
Task<bool> SonyMDRSession::speakToChatRead(Self self, Duration timeout, std::stop_token stop) {
  auto client = self->requireClient();
  const Bytes reply =
      co_await client->send(SonyV2::speakToChatRequest, SonyV2::speakToChatReply, dataMDR, timeout, stop);
  const auto on = SonyV2::decodeSpeakToChat(reply);
  if (!on) throw DriverError::invalidResponse(QStringLiteral("speak-to-chat ") + hexString(reply));
  co_return *on;
}

Task<bool> SonyMDRSession::setSpeakToChat(bool on, std::stop_token stop) {
  return speakToChatSet(shared_from_this(), on, std::move(stop));
}

Task<bool> SonyMDRSession::speakToChatSet(Self self, bool on, std::stop_token stop) {
  auto client = self->requireClient();
  co_await client->send(SonyV2::encodeSpeakToChat(on), std::nullopt, dataMDR, replyTimeout, stop);
  // The result is the state read back, so it can differ from the requested one if the headphones
  // did not apply it.
  co_return co_await speakToChatRead(self, replyTimeout, stop);
}

}  // namespace zor
