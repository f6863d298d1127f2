/*
 * Runs a receiver connection as a chain of coroutines: the channel is opened, paired_ is filled
 * from registers or pings, online_ is filled by a first round of pings, and a background loop
 * repeats those pings. Each co_await is a point where disconnect() may run, so the code looks at
 * closed_ or client_ again after waiting. The static decoders turn raw register values into
 * entries, and children() joins paired_ with online_ into the records that are published.
 */
#include "ZorDrivers/Logitech/LogitechReceiverSession.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>

#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/ZorError.h"
#include "ZorDrivers/Logitech/HIDPP.h"
#include "ZorDrivers/Logitech/LogitechReceiverDriver.h"

namespace zor {

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Slots count from 1 but parameters from 0x20: slot 1 gives 0x20, slot 6 gives 0x25. The name
// parameters below run the same way, from 0x40 to 0x45.
constexpr std::uint8_t pairingInformation(std::uint8_t slot) {
  return static_cast<std::uint8_t>(0x20 + slot - 1);
}
constexpr std::uint8_t deviceName(std::uint8_t slot) {
  return static_cast<std::uint8_t>(0x40 + slot - 1);
}

}  // namespace

// The constructor is public for std::make_shared, but its Private tag can only be named inside the
// class. So sessions start out shared, which shared_from_this() relies on.
std::shared_ptr<LogitechReceiverSession> LogitechReceiverSession::create(
    DiscoveredDevice receiver, std::shared_ptr<TransportProvider> transports, HIDInterfaceSelector interface,
    Duration pollInterval, Clock& clock) {
  return std::make_shared<LogitechReceiverSession>(Private{}, std::move(receiver), std::move(transports),
                                                   interface, pollInterval, clock);
}

LogitechReceiverSession::LogitechReceiverSession(Private, DiscoveredDevice receiver,
                                                 std::shared_ptr<TransportProvider> transports,
                                                 HIDInterfaceSelector interface, Duration pollInterval,
                                                 Clock& clock)
    : events_(AsyncChannel<DriverEvent>::create(Buffering::newest(eventBuffer))),
      receiver_(std::move(receiver)),
      transports_(std::move(transports)),
      interface_(interface),
      pollInterval_(pollInterval),
      clock_(clock) {}

// Cancels without waiting. The loop may end a little later, which is fine for the session because
// it holds only a weak pointer, but the clock must still exist then.
LogitechReceiverSession::~LogitechReceiverSession() {
  pollTask_.cancel();
}

// With 0.8 s left, a wanted 1.5 s becomes 0.8 s. At the deadline itself the result is already
// none, so no request starts with a zero timeout.
std::optional<Duration> LogitechReceiverSession::Budget::timeout(Duration wanted) const {
  if (!clock) return wanted;
  const Duration left = deadline - clock->uptime();
  if (left <= Duration::zero()) return std::nullopt;
  return std::min(left, wanted);
}

Task<CapabilityHandles> LogitechReceiverSession::connect(std::stop_token stop) {
  // Keeps the session alive while this coroutine is suspended, even if the caller drops its
  // pointer.
  const auto self = shared_from_this();
  // The deadline is set before the channel opens, so a slow opening leaves less time for the
  // reads.
  const Budget budget{&clock_, clock_.uptime() + connectionBudget};
  if (closed_) throw DriverError::notConnected();
  // The manager makes a new session for every attempt; a second connect leaves the first alone.
  if (client_ || connecting_)
    throw DriverError::identificationFailed(QStringLiteral("the session is connected already"));
  // Covers the wait for the channel, when client_ is still null and a second connect() would
  // otherwise pass the check above. The guard clears it on every exit, exceptions included.
  connecting_ = true;
  const auto done = qScopeGuard([this] { connecting_ = false; });

  auto channel = co_await transports_->openHIDChannel(receiver_, interface_, stop);
  if (closed_) {
    // Disconnected while the channel was opening: nothing of it may outlive the session.
    co_await channel->close({});
    throw DriverError::notConnected();
  }
  auto client = HIDPPClient::create(std::move(channel), HIDPP::directDeviceIndex, softwareID, clock_);
  client->start();
  // Stored before the first read, so that disconnect() can close the client while a request is
  // waiting. The local copy keeps the object valid meanwhile.
  client_ = client;

  // C++ does not allow co_await inside a catch handler, so the exception is kept and the client is
  // closed after the block.
  std::exception_ptr failure;
  try {
    auto paired = co_await readPairing(client, budget, stop);
    // Also true when every read failed. If all six reads time out that costs 6 s, and six silent
    // pings another 9 s, which still fits in the 17 s if the channel opened quickly.
    if (paired.empty()) {
      // The registers gave nothing: whoever answers a ping is there.
      for (std::uint8_t slot = firstSlot; slot <= lastSlot; ++slot) {
        const auto timeout = budget.timeout(pingTimeout);
        if (!timeout) break;
        if (co_await ping(client, slot, *timeout, stop))
          paired.push_back(Paired{slot, std::nullopt, 0, std::nullopt});
      }
    }
    // Must be set before refreshOnline(), which takes its slots from here. The list is not read
    // again later, so a device paired afterwards appears only in a new session.
    paired_ = std::move(paired);
    co_await refreshOnline(budget, stop);
    // disconnect() may have run while the reads waited; then nothing is started.
    if (closed_) throw DriverError::notConnected();
    if (!budget.timeout(pingTimeout))
      qCInfo(Log::drivers(), "Logitech receiver: connection budget spent; connected with what was read");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await client->close({});
    // disconnect() may have emptied client_ already; only this attempt's client is dropped. Unless
    // the session is closed, connect() can then be called again.
    if (client_ == client) client_.reset();
    std::rethrow_exception(failure);
  }

  // The loop gets a weak pointer and the clock, never `this`, so it does not keep the session
  // alive. No co_await lies between the closed_ check and this line, so disconnect() cannot slip
  // in between and leave a loop running.
  pollTask_ = spawn([weak = weak_from_this(), clock = &clock_, interval = pollInterval_](
                        std::stop_token token) { return poll(weak, *clock, interval, std::move(token)); });
  qCInfo(Log::drivers(), "Logitech receiver: %ld paired device(s)", static_cast<long>(paired_.size()));
  CapabilityHandles handles;
  handles.deviceInformation = self;
  co_return handles;
}

// closed_ is set first, so a connect() that is still waiting sees it on resuming and gives up.
Task<void> LogitechReceiverSession::disconnect(std::stop_token) {
  const auto self = shared_from_this();
  closed_ = true;
  pollTask_.cancel();
  pollTask_ = TaskHandle();
  // client_ is emptied before the wait, so a running refreshOnline() stops at its next slot and a
  // second disconnect() finds nothing to close.
  if (auto open = std::exchange(client_, nullptr)) co_await open->close({});
  events_->finish();
}

Task<void> LogitechReceiverSession::refresh(std::stop_token) {
  co_return;
}

// Asks for up to two values per slot, first the pairing information and then the name, and checks
// the budget before each one. Entries come out in slot order.
Task<std::vector<LogitechReceiverSession::Paired>> LogitechReceiverSession::readPairing(
    std::shared_ptr<HIDPPClient> client, Budget budget, std::stop_token stop) {
  std::vector<Paired> paired;
  for (std::uint8_t slot = firstSlot; slot <= lastSlot; ++slot) {
    const auto infoTimeout = budget.timeout(registerTimeout);
    if (!infoTimeout) break;  // the budget is spent: the remaining slots stay unread
    const std::uint8_t infoParameter = pairingInformation(slot);
    Bytes info;
    try {
      info = co_await client->readRegister(pairingRegister, true, {infoParameter}, *infoTimeout, stop);
    } catch (const CancellationError&) {
      // Cancellation must get past the catch-all below, or a cancelled connect() would go on
      // through the remaining slots as if they had failed.
      throw;
    } catch (...) {
      continue;  // an error report, a timeout or a closed channel: the slot is skipped
    }
    auto entry = decodePairing(slot, info);
    if (!entry) continue;
    // With no time left the entry is still kept, without a name, and the check at the top of the
    // loop then ends the reading.
    if (const auto nameTimeout = budget.timeout(registerTimeout)) {
      try {
        const Bytes value =
            co_await client->readRegister(pairingRegister, true, {deviceName(slot)}, *nameTimeout, stop);
        entry->name = decodeName(slot, value);
      } catch (const CancellationError&) {
        throw;
      } catch (...) {
        // The entry stands without a name.
      }
    }
    paired.push_back(std::move(*entry));
  }
  co_return paired;
}

Task<bool> LogitechReceiverSession::ping(std::shared_ptr<HIDPPClient> client, std::uint8_t slot,
                                         Duration timeout, std::stop_token stop) {
  bool answers = false;
  try {
    // The last byte is a marker that an answering device sends back in the same place, so the
    // third payload byte tells a real echo from other data.
    const Bytes payload = co_await client->call(slot, 0x00, 1, {0x00, 0x00, 0x5A}, timeout, stop);
    answers = payload.size() >= 3 && payload[2] == 0x5A;
  } catch (const CancellationError&) {
    throw;
  } catch (const DriverError& error) {
    // A device is there that does not take the ping (a HID++ 1.0 device, for one).
    const auto* refusal = error.as<DriverError::DeviceError>();
    // A refusal still proves that something answered at this slot. Other error codes count as no
    // device.
    answers = refusal && refusal->code == 1;
  } catch (...) {
  }
  co_return answers;
}

std::optional<LogitechReceiverSession::Paired> LogitechReceiverSession::decodePairing(std::uint8_t slot,
                                                                                      const Bytes& value) {
  // Byte 7 is read below, so eight bytes are the minimum. The echoed parameter must belong to this
  // slot, or another slot's value would be taken for it.
  if (value.size() < 8 || value[0] != pairingInformation(slot)) return std::nullopt;
  // High byte first: 0x12 then 0x34 gives 0x1234.
  const auto wirelessPID = static_cast<std::uint16_t>(value[3] << 8 | value[4]);
  if (wirelessPID == 0) return std::nullopt;  // an empty slot
  // Only the low four bits of byte 7 are the kind: 0x32 gives 2, which deviceClass() maps to a
  // mouse.
  return Paired{slot, wirelessPID, static_cast<std::uint8_t>(value[7] & 0x0F), std::nullopt};
}

std::optional<QString> LogitechReceiverSession::decodeName(std::uint8_t slot, const Bytes& value) {
  // [0] echoes the parameter, [1] is the length, the text follows. Zero bytes are padding.
  if (value.size() <= 1 || value[0] != deviceName(slot)) return std::nullopt;
  // The stated length is cut to the bytes present: 20 in a 16-byte value reads 14. The size check
  // above keeps the subtraction from wrapping.
  const std::size_t length = std::min<std::size_t>(value[1], value.size() - 2);
  QString name;
  for (std::size_t i = 2; i < 2 + length; ++i) {
    // One byte outside ASCII rejects the whole name, and the entry then stays unnamed.
    if (value[i] > 0x7F) return std::nullopt;
    if (value[i] != 0) name.append(QLatin1Char(static_cast<char>(value[i])));
  }
  // Spaces and tabs only: a line break is kept.
  const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
  qsizetype first = 0, last = name.size();
  while (first < last && blank(name[first])) ++first;
  while (last > first && blank(name[last - 1])) --last;
  // An empty or all-blank name becomes none, so that callers show their fallback text instead of a
  // blank.
  if (first == last) return std::nullopt;
  return name.mid(first, last - first);
}

// Kinds come from four bits, so 0 to 15 can arrive. Those not listed, including the 0 of entries
// found by ping, become `other`.
DeviceClass LogitechReceiverSession::deviceClass(std::uint8_t kind) {
  switch (kind) {
    case 1:
    case 3:  // numeric pad
      return DeviceClass::keyboard;
    case 2:
    case 8:  // trackball
    case 9:  // touchpad
      return DeviceClass::mouse;
    case 10:
      return DeviceClass::tablet;
    case 11:
    case 12:  // joystick
      return DeviceClass::gamepad;
    case 13:
      return DeviceClass::headset;
    default:
      return DeviceClass::other;
  }
}

Task<void> LogitechReceiverSession::refreshOnline(Budget budget, std::stop_token stop) {
  const auto self = shared_from_this();
  if (!client_) co_return;
  bool changed = false;
  // The slots are copied first, so the loop does not hold an iterator into paired_ while it waits.
  std::vector<std::uint8_t> toPing;
  for (const auto& entry : paired_) toPing.push_back(entry.slot);
  for (const std::uint8_t slot : toPing) {
    // Read anew for each slot, because disconnect() may have emptied it during the previous ping.
    const auto client = client_;
    if (!client) co_return;  // disconnected meanwhile: nothing more to tell
    // Out of time at connection: the slot counts as off until a poll pings it.
    bool up = false;
    if (const auto timeout = budget.timeout(pingTimeout)) up = co_await ping(client, slot, *timeout, stop);
    const auto it = online_.find(slot);
    // A slot with no state yet counts as changed even when it is off, so children() and the first
    // event agree on it.
    if (it == online_.end() || it->second != up) {
      online_[slot] = up;
      changed = true;
    }
  }
  // published_ matters when no device is paired: nothing can change then, yet one empty list must
  // still go out.
  if (changed || !published_) {
    published_ = true;
    // The event carries the full list, not the difference, so a reader that missed an older event
    // loses nothing by taking the newest.
    events_->send(DriverEvent::pairedDevices(children()));
  }
}

Task<void> LogitechReceiverSession::poll(std::weak_ptr<LogitechReceiverSession> session, Clock& clock,
                                         Duration interval, std::stop_token stop) {
  while (!stop.stop_requested()) {
    try {
      // Sleeps before the first round, because connect() has just pinged and published.
      co_await clock.sleep(interval, stop);
    } catch (const CancellationError&) {
      co_return;
    }
    // The session holds its loop only weakly: once it is gone there is nothing to refresh.
    const auto strong = session.lock();
    if (!strong) co_return;
    // The empty budget has no deadline, so each ping gets its full 1.5 s. Six silent slots take 9
    // s, and the interval is the pause after a round, not the time from start to start.
    co_await strong->refreshOnline({}, stop);
  }
}

std::vector<DiscoveredDevice> LogitechReceiverSession::children() const {
  std::vector<DiscoveredDevice> devices;
  const QDateTime now = clock_.now();
  for (const auto& entry : paired_) {
    const auto online = online_.find(entry.slot);
    // The id joins the receiver's id and the slot, ending in "#3" for slot 3, so equal slots on
    // two receivers stay apart. The interfaces are the receiver's own, as the paired device is
    // reached through them.
    devices.push_back(DiscoveredDevice{
        .id = DeviceID(receiver_.id.rawValue() + QLatin1Char('#') + QString::number(entry.slot)),
        .name = entry.name.value_or(tr("Logitech device (slot %1)").arg(entry.slot)),
        .manufacturer = QStringLiteral("Logitech"),
        .vendorID = LogitechReceiverDriver::vendorID,
        .productID = entry.wirelessPID,
        .versionNumber = std::nullopt,
        .transport = TransportKind::wirelessReceiver,
        .deviceClass = deviceClass(entry.kind),
        .isConnected = online != online_.end() && online->second,
        .hidInterfaces = receiver_.hidInterfaces,
        .sources = {DiscoverySourceKind::logitechReceiver},
        .lastSeen = now,
        .parentID = receiver_.id,
        .receiverSlot = entry.slot,
    });
  }
  return devices;
}

Task<DeviceInformation> LogitechReceiverSession::readDeviceInformation(std::stop_token) {
  DeviceInformation info;
  info.modelName = receiver_.name;
  info.deviceKind = displayName(DeviceClass::receiver);
  info.protocolVersion = QStringLiteral("HID++ 1.0 (receiver)");
  if (const auto ids = receiver_.hardwareIDString()) info.items.push_back({QStringLiteral("VID:PID"), *ids});
  QStringList entries;
  for (const auto& entry : paired_) {
    // An unnamed device in slot 2 that does not answer reads "2: unnamed (off)" in the
    // untranslated text.
    QString text = QString::number(entry.slot) + QStringLiteral(": ") + entry.name.value_or(tr("unnamed"));
    const auto online = online_.find(entry.slot);
    // A slot that was never pinged is shown as off, the same rule children() uses for isConnected.
    if (online == online_.end() || !online->second)
      text += QStringLiteral(" (") + tr("off") + QLatin1Char(')');
    entries << text;
  }
  info.items.push_back(
      {tr("Paired devices"), entries.isEmpty() ? tr("None found") : entries.join(QStringLiteral(", "))});
  co_return info;
}

}  // namespace zor
