/*
 * Fetches a JSON report through a caller-supplied runner, parses it into sorted device records and
 * sends each list to a stream. start() spawns a loop of poll and sleep, while rescan() runs the
 * same poll once beside it. Loop, polls and owner meet in State, whose mutex guards the loop's
 * handle and the current stream. Ending a run means taking both out under the lock, then
 * cancelling and finishing them outside it. Parsing keeps no state: parse() walks controllers and
 * entries, and makeDevice() builds each record from small readers that answer none for a text they
 * cannot read.
 */
#include "ZorConnectivity/Bluetooth/SystemBluetoothInventory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <algorithm>
#include <climits>
#include <exception>
#include <mutex>
#include <numeric>

#include "ZorCore/Support/DecodingError.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

// Held by shared_ptr, so a poll under way can finish after the inventory itself is gone. Interval
// and runner are const and the clock is a reference, so they are read without the lock; the clock
// must outlive the loop that sleeps on it.
struct SystemBluetoothInventory::State {
  State(Duration i, Runner r, Clock& c) : interval(i), runner(std::move(r)), clock(c) {}

  const Duration interval;
  const Runner runner;
  Clock& clock;
  std::mutex mutex;  // guards task and continuation
  TaskHandle task;
  // Null while no run is on; poll() then drops its list.
  std::shared_ptr<AsyncChannel<DeviceList>> continuation;
};

namespace {

using State = SystemBluetoothInventory::State;

// Rethrows the exception to find its type. The pointer must not be null, since rethrowing a null
// one is undefined.
QString describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ZorError& e) {
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

void logFailure(std::exception_ptr error) {
  qCCritical(Log::discovery(), "Bluetooth inventory failed: %s", qUtf8Printable(Log::pub(describe(error))));
}

// Takes the state by value, which keeps it alive across the wait for the runner. Failures of the
// runner and of parsing end here in the log, so neither the loop nor a caller of rescan() sees
// them as exceptions.
Task<void> poll(std::shared_ptr<State> state, std::stop_token token) {
  QByteArray bytes;
  try {
    bytes = co_await state->runner(token);
  } catch (const CancellationError&) {
    // This handler has to stand before the catch-all, or an ordinary stop would be logged as a
    // failure.
    co_return;  // stopped while the report was being made
  } catch (...) {
    logFailure(std::current_exception());
    co_return;
  }
  DiscoverySource::DeviceList list;
  try {
    // The time is read after the runner has finished, so the records carry the moment the report
    // was there, not the moment it was asked for.
    list = SystemBluetoothInventory::parse(bytes, state->clock.now());
  } catch (...) {
    logFailure(std::current_exception());
    co_return;
  }
  std::shared_ptr<AsyncChannel<DiscoverySource::DeviceList>> continuation;
  {
    std::lock_guard lock(state->mutex);
    // Looked up only now, because a stop during the runner's wait has cleared it and the list must
    // then go nowhere. The copy lets send() run without holding the mutex.
    continuation = state->continuation;
  }
  if (continuation) continuation->send(std::move(list));
}

// Holds only a weak reference, so a sleeping loop does not keep State alive; interval and clock
// are passed separately for use when State is gone. The pause counts from the end of a poll: with
// an interval of 20 s and a report that takes 3 s, polls begin 23 s apart.
Task<void> pollLoop(std::weak_ptr<State> weak, Duration interval, Clock& clock, std::stop_token token) {
  while (!token.stop_requested()) {
    if (auto state = weak.lock()) co_await poll(state, token);
    // poll() swallows CancellationError, so a stop during it shows only in the token.
    if (token.stop_requested()) break;
    co_await clock.sleep(interval, token);  // a stop ends the task here, which is no error
  }
}

// A JSON number is not converted: 80 without quotes counts as absent, just like a missing key.
std::optional<QString> text(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

// Objects only; none when the value is not an array whose every element is an object.
std::optional<QJsonArray> arrayOfObjects(const QJsonValue& value) {
  if (!value.isArray()) return std::nullopt;
  const QJsonArray array = value.toArray();
  for (const auto& element : array)
    if (!element.isObject()) return std::nullopt;
  return array;
}

// Narrows without wrapping: 3000000000 becomes 2147483647.
int saturatedInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

SystemBluetoothInventory::SystemBluetoothInventory(Duration interval, Runner runner, Clock& clock)
    : state_(std::make_shared<State>(interval, std::move(runner), clock)) {}

// Repeats the steps of stop(), which is a coroutine and cannot be awaited in a destructor. A poll
// still running owns a reference to State and finds no stream there.
SystemBluetoothInventory::~SystemBluetoothInventory() {
  TaskHandle task;
  std::shared_ptr<AsyncChannel<DeviceList>> continuation;
  {
    std::lock_guard lock(state_->mutex);
    task = std::exchange(state_->task, {});
    continuation = std::exchange(state_->continuation, nullptr);
  }
  task.cancel();
  if (continuation) continuation->finish();
}

std::shared_ptr<AsyncChannel<DiscoverySource::DeviceList>> SystemBluetoothInventory::start() {
  auto channel = AsyncChannel<DeviceList>::create(Buffering::newest(1));
  TaskHandle previousTask;
  std::shared_ptr<AsyncChannel<DeviceList>> previous;
  {
    std::lock_guard lock(state_->mutex);
    previousTask = std::exchange(state_->task, {});
    // The new stream must be in place before the loop is spawned, since the first poll looks it up
    // in State and would drop its list if it found none.
    previous = std::exchange(state_->continuation, channel);
  }
  // A start without stop ends the earlier run, so that two loops never poll side by side.
  previousTask.cancel();
  if (previous) previous->finish();
  // The lambda is not a coroutine itself. It hands its captures to pollLoop as arguments, which
  // the coroutine frame keeps, so the loop does not depend on the lambda's lifetime.
  auto task =
      spawn([weak = std::weak_ptr<State>(state_), interval = state_->interval,
             clock = &state_->clock](std::stop_token t) { return pollLoop(weak, interval, *clock, t); });
  {
    std::lock_guard lock(state_->mutex);
    state_->task = task;
  }
  return channel;
}

// Leaves the loop and its pause alone and may overlap with one of its polls. Without a run the
// report is still fetched and parsed, but its list is dropped.
Task<void> SystemBluetoothInventory::rescan(std::stop_token token) {
  return poll(state_, std::move(token));
}

// Ignores its token, as there is nothing to wait for. A second call finds an empty handle and no
// stream.
Task<void> SystemBluetoothInventory::stop(std::stop_token) {
  TaskHandle task;
  std::shared_ptr<AsyncChannel<DeviceList>> continuation;
  {
    std::lock_guard lock(state_->mutex);
    task = std::exchange(state_->task, {});
    continuation = std::exchange(state_->continuation, nullptr);
  }
  task.cancel();
  if (continuation) continuation->finish();
  co_return;
}

// Records are not merged: a device listed under both keys of a controller gives two records, the
// connected one first, because that array is read first and the sort keeps ties in order.
DiscoverySource::DeviceList SystemBluetoothInventory::parse(const QByteArray& bytes, const QDateTime& now) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) throw DecodingError::invalidJson();
  DeviceList devices;
  if (!document.isObject()) return devices;
  const auto controllers = arrayOfObjects(document.object().value(QLatin1String("SPBluetoothDataType")));
  if (!controllers) return devices;
  for (const auto& controllerValue : *controllers) {
    const QJsonObject controller = controllerValue.toObject();
    for (const auto& [key, connected] :
         {std::pair{"device_connected", true}, std::pair{"device_not_connected", false}}) {
      const auto entries = arrayOfObjects(controller.value(QLatin1String(key)));
      // A missing or malformed array skips only itself; the controller's other array is still
      // read.
      if (!entries) continue;
      for (const auto& entry : *entries) {
        const QJsonObject named = entry.toObject();
        // One entry may name several devices, and each value that is an object is tried as one.
        for (auto it = named.begin(); it != named.end(); ++it) {
          if (!it.value().isObject()) continue;
          if (auto device = makeDevice(it.key(), it.value().toObject(), connected, now))
            devices.push_back(std::move(*device));
        }
      }
    }
  }
  // Stable: records of one identity keep their report order (std::stable_sort trips a deprecation
  // warning inside this libstdc++, so ties are broken by position).
  std::vector<std::size_t> order(devices.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts positions, not records: identities B, A, B give the order 1, 0, 2. The comparison reads
  // the records, so none may be moved until the sort is done.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = QString::compare(devices[a].id.rawValue(), devices[b].id.rawValue(), Qt::CaseSensitive);
    return c != 0 ? c < 0 : a < b;
  });
  DeviceList sorted;
  sorted.reserve(devices.size());
  // Each position occurs once in the order, so no record is moved from twice.
  for (std::size_t i : order) sorted.push_back(std::move(devices[i]));
  return sorted;
}

// Only the address is required; any other field that cannot be read is left empty or falls back to
// unknown or other.
std::optional<DiscoveredDevice> SystemBluetoothInventory::makeDevice(const QString& name,
                                                                     const QJsonObject& properties,
                                                                     bool connected, const QDateTime& now) {
  const auto address = text(properties.value(QLatin1String("device_address")));
  if (!address || address->isEmpty()) return std::nullopt;
  const auto services = text(properties.value(QLatin1String("device_services")));
  const auto minorType = text(properties.value(QLatin1String("device_minorType")));
  const auto firmware = text(properties.value(QLatin1String("device_firmwareVersion")));
  const auto parts = batteryParts(properties);
  const auto main = percent(properties.value(QLatin1String("device_batteryLevelMain")));

  std::optional<int> overall;
  // The main level wins over the parts: main "80%" with left "60%" gives 80. The earbuds count
  // only when there is no main level.
  if (main)
    overall = saturatedInt(*main);
  else if (parts)
    overall = parts->lowestEarbud();

  return DiscoveredDevice{
      .id = DeviceID::bluetooth(*address),
      .name = name,
      .vendorID = hex16(properties.value(QLatin1String("device_vendorID"))),
      .productID = hex16(properties.value(QLatin1String("device_productID"))),
      .transport = transport(services),
      .deviceClass = deviceClass(minorType),
      .isConnected = connected,
      .bluetoothAddress = address->toUpper(),
      .osFirmwareVersion = firmware,
      .osBatteryPercent = overall,
      .osBatteryParts = parts,
      .sources = {DiscoverySourceKind::systemBluetooth},
      .lastSeen = now,
  };
}

// For " 80 %" the sign is removed, the blanks are trimmed and the digits run 0, -8, -80, which is
// negated to 80. The range is not checked, so "250%" gives 250.
std::optional<std::int64_t> SystemBluetoothInventory::percent(const QJsonValue& value) {
  auto raw = text(value);
  if (!raw) return std::nullopt;
  QString s = raw->remove(QLatin1Char('%'));
  qsizetype begin = 0, end = s.size();
  auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
  while (begin < end && blank(s[begin])) ++begin;
  while (end > begin && blank(s[end - 1])) --end;
  s = s.sliced(begin, end - begin);
  qsizetype i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
    negative = s[i] == QLatin1Char('-');
    ++i;
  }
  // Rejects an empty text and a lone sign, which would otherwise read as 0.
  if (i == s.size()) return std::nullopt;
  // Accumulate negatively so that the most negative 64-bit value still fits.
  std::int64_t value64 = 0;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    const int digit = c - u'0';
    // Tests before multiplying, as signed overflow is undefined. Division rounds toward zero, so
    // the bound is exact: after -922337203685477580 a digit 8 still fits and a 9 does not.
    if (value64 < (INT64_MIN + digit) / 10) return std::nullopt;
    value64 = value64 * 10 - digit;
  }
  if (negative) return value64;
  // This value has no positive counterpart in 64 bits, so negating it would overflow.
  if (value64 == INT64_MIN) return std::nullopt;
  return -value64;
}

// "0x054C" loses its prefix and runs 0, 5, 84, 1356. Blanks are not trimmed here, so one anywhere
// makes the result none.
std::optional<std::uint16_t> SystemBluetoothInventory::hex16(const QJsonValue& value) {
  auto raw = text(value);
  if (!raw) return std::nullopt;
  QString s = *raw;
  if (s.toLower().startsWith(QLatin1String("0x"))) s = s.sliced(2);
  qsizetype i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
    negative = s[i] == QLatin1Char('-');
    ++i;
  }
  if (i == s.size()) return std::nullopt;
  std::uint32_t result = 0;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    int digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return std::nullopt;
    result = result * 16 + std::uint32_t(digit);
    // Checking after every digit keeps the next step at no more than 0xFFFF * 16 + 15, well within
    // 32 bits, however long the text is.
    if (result > 0xFFFF) return std::nullopt;
  }
  // "-0" still reads as 0.
  if (negative && result != 0) return std::nullopt;
  return static_cast<std::uint16_t>(result);
}

std::optional<BatteryParts> SystemBluetoothInventory::batteryParts(const QJsonObject& properties) {
  auto level = [&](const char* key) -> std::optional<int> {
    if (auto p = percent(properties.value(QLatin1String(key)))) return saturatedInt(*p);
    return std::nullopt;
  };
  const auto left = level("device_batteryLevelLeft");
  const auto right = level("device_batteryLevelRight");
  const auto chargingCase = level("device_batteryLevelCase");
  // One readable level is enough; the others stay empty in the result.
  if (!left && !right && !chargingCase) return std::nullopt;
  return BatteryParts(left, right, chargingCase);
}

// Splits at blanks and angle brackets into a set, so repeats count once: "<A B>" is classic, but
// "<A A>" is one piece and unknown. "BLE" is tested before the count because it decides even when
// alone.
TransportKind SystemBluetoothInventory::transport(const std::optional<QString>& services) {
  if (!services) return TransportKind::unknown;
  QSet<QString> pieces;
  QString piece;
  for (const QChar c : *services) {
    if (c == QLatin1Char(' ') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
      if (!piece.isEmpty()) pieces.insert(std::exchange(piece, QString()));
    } else {
      piece += c;
    }
  }
  // The last piece has no separator after it when the text ends in a name.
  if (!piece.isEmpty()) pieces.insert(piece);
  if (pieces.contains(QStringLiteral("BLE"))) return TransportKind::bluetoothLE;
  return pieces.size() < 2 ? TransportKind::unknown : TransportKind::bluetoothClassic;
}

// Compares the whole text in lower case: "Headphones" matches, while "wireless mouse" falls
// through to other.
DeviceClass SystemBluetoothInventory::deviceClass(const std::optional<QString>& minorType) {
  if (!minorType) return DeviceClass::other;
  const QString type = minorType->toLower();
  static const std::pair<const char*, DeviceClass> table[] = {
      {"mouse", DeviceClass::mouse},
      {"keyboard", DeviceClass::keyboard},
      {"headset", DeviceClass::headset},
      {"headphones", DeviceClass::headphones},
      {"loudspeaker", DeviceClass::speaker},
      {"portable audio", DeviceClass::speaker},
      {"hifi audio device", DeviceClass::speaker},
      {"hi-fi audio", DeviceClass::speaker},
      {"speaker", DeviceClass::speaker},
      {"gamepad", DeviceClass::gamepad},
      {"joystick", DeviceClass::gamepad},
      {"phone", DeviceClass::phone},
      {"smartphone", DeviceClass::phone},
      {"cellular", DeviceClass::phone},
  };
  for (const auto& [name, deviceClass] : table)
    if (type == QLatin1String(name)) return deviceClass;
  return DeviceClass::other;
}

}  // namespace zor
