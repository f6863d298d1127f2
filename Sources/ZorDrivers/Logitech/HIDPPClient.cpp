/*
 * Turns one channel's stream of incoming reports into awaited replies. A request is encoded, waits
 * at the gate, is stored in pending_ together with its caller's continuation and only then sent.
 * The reader loop hands incoming reports to receive(), which asks match() for a verdict and
 * settles the pending request through resolve(). Timeout, cancellation, a failed send and the end
 * of the channel end in resolve() too, and the request id keeps a late outcome from touching a
 * newer request. Until start() has run nothing reads the channel, so a request would wait out its
 * time limit.
 */
#include "ZorDrivers/Logitech/HIDPPClient.h"

#include <QCoreApplication>
#include <QThread>
#include <utility>

#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorCore/Support/Timeout.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

QString traceTag() {
  return QStringLiteral("HID++");
}

QString featureOperation(std::uint8_t featureIndex, std::uint8_t function) {
  // The braces widen the bytes to the types %X and %d expect: index 5 and function 1 give "HID++
  // feature index 0x05 function 1".
  return QString::asprintf("HID++ feature index 0x%02X function %d", unsigned{featureIndex}, int{function});
}

QString registerOperation(std::uint8_t reg) {
  return QString::asprintf("HID++ 1.0 register 0x%02X", unsigned{reg});
}

}  // namespace

// Touches no client state, so the verdict depends on the arguments alone. Complete and Fail come
// back only when `pending` is set; with null, a report can only be a notification or be dropped.
HIDPPClient::Disposition HIDPPClient::match(const Bytes& report, const RequestKind* pending,
                                            std::uint8_t deviceIndex, std::uint8_t softwareID) {
  using HIDPP::Message;
  // Register replies come first: they are no HID++ 2.0 reply and would not parse as the one awaited.
  if (const auto* reg = pending ? std::get_if<RegisterRequest>(pending) : nullptr;
      reg && report.size() > 3 && report[1] == HIDPP::directDeviceIndex) {
    // Bytes 0 to 3 are report id, device index, sub-id and register, so the value starts at byte 4
    // and is empty when the report ends there.
    if (report[2] == reg->subID && report[3] == reg->reg)
      return Complete{Bytes(report.begin() + 4, report.end())};
    // In an error report the marker takes the sub-id's place and pushes the refused sub-id and
    // register to bytes 3 and 4. The code follows in byte 5, hence the minimum of 6 bytes.
    if (report.size() >= 6 && report[2] == HIDPP::error10Marker && report[3] == reg->subID &&
        report[4] == reg->reg)
      return Fail{DriverError::deviceError(report[5], registerOperation(reg->reg))};
  }
  auto message = HIDPP::parse(report);
  if (!message) return Drop{};
  // Stays null while a register read is pending, which makes awaits() false: from here on such a
  // read can be neither completed nor failed, though notifications still get through.
  const auto* feature = pending ? std::get_if<FeatureRequest>(pending) : nullptr;
  // A request to 0xFF takes a reply from any index; one to a slot only the slot's.
  const auto awaits = [feature](std::uint8_t index, std::uint8_t featureIndex) {
    return feature && (feature->deviceIndex == HIDPP::directDeviceIndex || feature->deviceIndex == index) &&
           feature->featureIndex == featureIndex;
  };
  // The id shares a byte with the function and has four bits, so 0x16 would count as 6.
  const std::uint8_t ownID = softwareID & 0x0F;
  if (const auto* r = message->as<Message::Response>()) {
    if (r->softwareID == 0) {
      // A client of 0xFF hears the notifications of every index, a client of a slot only its own.
      // This holds whether or not a request is in flight.
      if (deviceIndex == HIDPP::directDeviceIndex || deviceIndex == r->deviceIndex)
        return Notify{std::move(*message)};
      return Drop{};
    }
    if (r->softwareID != ownID) return Drop{};  // another program's traffic
    if (awaits(r->deviceIndex, r->featureIndex) && feature->function == r->function)
      return Complete{r->payload};
    return Drop{};
  }
  if (const auto* e = message->as<Message::Error20>()) {
    if (e->softwareID != ownID) return Drop{};
    if (awaits(e->deviceIndex, e->featureIndex) && feature->function == e->function) {
      return Fail{
          DriverError::deviceError(e->code, tr("the HID++ request (%1)").arg(HIDPP::errorName(e->code)))};
    }
    return Drop{};
  }
  // A HID++ 1.0 device refusing a HID++ 2.0 request: the sub-id holds the feature index, the address
  // the function and software id.
  const auto& e = std::get<Message::Error10>(message->value());
  // The address byte is rebuilt as it was sent: function 1 with software id 6 gives 1 << 4 | 6 =
  // 0x16.
  if (awaits(e.deviceIndex, e.subID) && (feature->function << 4 | ownID) == e.address)
    return Fail{DriverError::deviceError(e.code, tr("the HID++ 1.0 request"))};
  return Drop{};
}

std::shared_ptr<HIDPPClient> HIDPPClient::create(std::shared_ptr<HIDReportChannel> channel,
                                                 std::uint8_t deviceIndex, std::uint8_t softwareID,
                                                 Clock& clock) {
  // make_shared needs a public constructor; the Private tag keeps outside code from calling it, so
  // clients are shared from birth, as shared_from_this() requires.
  return std::make_shared<HIDPPClient>(Private{}, std::move(channel), deviceIndex, softwareID, clock);
}

HIDPPClient::HIDPPClient(Private, std::shared_ptr<HIDReportChannel> channel, std::uint8_t deviceIndex,
                         std::uint8_t softwareID, Clock& clock)
    : notifications_(AsyncChannel<HIDPP::Message>::create(Buffering::newest(notificationBuffer))),
      channel_(std::move(channel)),
      deviceIndex_(deviceIndex),
      softwareID_(softwareID & 0x0F),
      clock_(clock),
      context_(detail::threadContext()) {}

HIDPPClient::~HIDPPClient() {
  // Nothing more can arrive: the reader stops and whoever reads the notifications sees their end.
  readerTask_.cancel();
  notifications_->finish();
}

void HIDPPClient::start() {
  if (started_) return;
  started_ = true;
  // The reader gets a weak pointer. A strong one would keep the client alive for as long as the
  // channel stays open, and the destructor could not run to stop the reader.
  std::weak_ptr<HIDPPClient> weak = weak_from_this();
  auto reports = channel_->inputReports();
  readerTask_ = spawn([weak, reports](std::stop_token stop) { return readReports(weak, reports, stop); });
}

Task<void> HIDPPClient::readReports(std::weak_ptr<HIDPPClient> client,
                                    std::shared_ptr<AsyncChannel<HIDInputReport>> reports,
                                    std::stop_token stop) {
  while (auto report = co_await reports->next(stop)) {
    // The strong reference ends with this statement, so none is held while the loop waits for the
    // next report.
    if (auto c = client.lock()) c->receive(report->bytes);
  }
  if (auto c = client.lock()) c->channelEnded();
}

Task<void> HIDPPClient::close(std::stop_token stop) {
  // Keeps the client alive across the wait below, even if the caller lets go of its own pointer.
  const auto self = shared_from_this();
  readerTask_.cancel();
  readerTask_ = TaskHandle();
  try {
    co_await channel_->close(stop);
  } catch (...) {
    // Closing never fails; the client ends either way.
  }
  // Fails a request that is still waiting and ends the notifications. If the reader got here
  // first, the closed_ check makes this a no-op.
  channelEnded();
}

Task<Bytes> HIDPPClient::call(std::uint8_t featureIndex, std::uint8_t function, Bytes parameters,
                              Duration timeout, std::stop_token stop) {
  return call(deviceIndex_, featureIndex, function, std::move(parameters), timeout, std::move(stop));
}

Task<Bytes> HIDPPClient::call(std::uint8_t deviceIndex, std::uint8_t featureIndex, std::uint8_t function,
                              Bytes parameters, Duration timeout, std::stop_token stop) {
  const HIDPP::Request r(deviceIndex, featureIndex, function, softwareID_, std::move(parameters));
  // The match key and the operation text take r.function rather than the argument, so both agree
  // with the request that was encoded.
  return request(shared_from_this(), r.encodeLong(), FeatureRequest{deviceIndex, featureIndex, r.function},
                 featureOperation(featureIndex, r.function), timeout, std::move(stop));
}

Task<Bytes> HIDPPClient::readRegister(std::uint8_t reg, bool longRegister, Bytes parameters, Duration timeout,
                                      std::stop_token stop) {
  const std::uint8_t subID = longRegister ? HIDPP::readLongRegister : HIDPP::readShortRegister;
  // Sub-id and register are all that match() has to recognise the reply by, since register reads
  // carry no software id.
  return request(shared_from_this(), HIDPP::encodeRegisterRead(longRegister, reg, parameters),
                 RegisterRequest{subID, reg}, registerOperation(reg), timeout, std::move(stop));
}

Task<Bytes> HIDPPClient::request(std::shared_ptr<HIDPPClient> self, Bytes report, RequestKind kind,
                                 QString operation, Duration timeout, std::stop_token stop) {
  // The gate is held across the whole race, so time spent waiting for it does not count against
  // the reply's limit and only one request is ever on the wire.
  AsyncSerialGate& gate = self->gate_;
  // The gate lives inside the client, so this coroutine and the closures hold `self` by value; a
  // reference could dangle once the caller has given up.
  co_return co_await gate.run(stop, [self, report = std::move(report), kind, operation = std::move(operation),
                                     timeout, stop]() {
    // The token passed to exchange() is the one from withTimeout, not `stop`, so running out of
    // time also reaches the cancellation handler there.
    return withTimeout(self->clock_, timeout, operation, stop, [self, report, kind](std::stop_token token) {
      return exchange(self, report, kind, std::move(token));
    });
  });
}

Task<Bytes> HIDPPClient::exchange(std::shared_ptr<HIDPPClient> self, Bytes report, RequestKind kind,
                                  std::stop_token stop) {
  // Checked after the gate is won: a request that was queued when the client ended fails here
  // instead of being sent.
  if (self->closed_) throw TransportError::channelClosed();
  const std::uint64_t id = ++self->nextRequestID_;
  ProtocolTrace::log(QStringLiteral(">>"), traceTag(), report);
  std::weak_ptr<HIDPPClient> weak = self;
  co_return co_await suspend<Bytes>(
      [&](Continuation<Bytes> c) { self->begin(id, kind, std::move(c), std::move(report)); }, stop,
      [weak, id](Continuation<Bytes>& c) {
        // An abandoned exchange (its caller stopped, or its time ran out) clears the pending slot at
        // once, so no later reply can complete it.
        auto client = weak.lock();
        if (!client) {
          c.resumeThrowing(CancellationError());
        } else if (client->context_ && client->context_->thread() == QThread::currentThread()) {
          // On the client's own thread pending_ may be changed directly, so one call empties the
          // slot and resumes the caller.
          client->resolve(id, std::make_exception_ptr(CancellationError()));
        } else {
          // On any other thread pending_ must be left alone. The caller is resumed now and the
          // clearing is posted to the client's thread; until it runs, begin() can still find the
          // old entry. The posted resolve() then resumes an already answered continuation, so a
          // second resume has to be harmless.
          c.resumeThrowing(CancellationError());
          detail::postTo(client->context_.data(), [weak, id] {
            if (auto cl = weak.lock()) cl->resolve(id, std::make_exception_ptr(CancellationError()));
          });
        }
      });
}

void HIDPPClient::begin(std::uint64_t id, RequestKind kind, Continuation<Bytes> continuation, Bytes report) {
  if (pending_) {
    // Left by an exchange whose clearing has not run yet; its caller has had its answer already.
    auto replaced = std::move(*pending_);
    // Emptied before the resume, so code running inside it never sees the old request as pending.
    pending_.reset();
    replaced.continuation.resumeThrowing(CancellationError());
  }
  // Recorded before the report leaves, so no reply can arrive before the client knows what it awaits.
  pending_ = Pending{id, kind, std::move(continuation)};
  auto self = shared_from_this();
  // begin() is a plain function and cannot await the send, so a separate task does it and reports
  // failure under the request's id.
  spawn([self, report = std::move(report), id](std::stop_token) { return sendReport(self, report, id); });
}

Task<void> HIDPPClient::sendReport(std::shared_ptr<HIDPPClient> self, Bytes report, std::uint64_t id) {
  std::exception_ptr error;
  try {
    // The empty stop token means a send, once begun, is not cut short when its caller stops.
    co_await self->channel_->sendOutputReport(std::move(report), {});
  } catch (...) {
    error = std::current_exception();
  }
  // A successful send settles nothing, as the reply is still to come.
  if (error) self->resolve(id, error);
}

void HIDPPClient::resolve(std::uint64_t id, Result result) {
  // Outcomes may arrive late or twice. If request 4 timed out and 5 is now pending, a send error
  // for 4 ends here without harming 5.
  if (!pending_ || pending_->id != id) return;
  auto continuation = std::move(pending_->continuation);
  // The slot is cleared before the caller resumes, because the resumed code may start the next
  // request at once.
  pending_.reset();
  if (auto* bytes = std::get_if<Bytes>(&result)) {
    continuation.resume(std::move(*bytes));
  } else {
    continuation.resumeThrowing(std::get<std::exception_ptr>(result));
  }
}

void HIDPPClient::receive(const Bytes& report) {
  ProtocolTrace::log(QStringLiteral("<<"), traceTag(), report);
  auto disposition = match(report, pending_ ? &pending_->kind : nullptr, deviceIndex_, softwareID_);
  if (auto* complete = std::get_if<Complete>(&disposition)) {
    // pending_ can be dereferenced here and below because match() returns Complete or Fail only
    // for a pending request.
    resolve(pending_->id, std::move(complete->payload));
  } else if (auto* fail = std::get_if<Fail>(&disposition)) {
    resolve(pending_->id, std::make_exception_ptr(std::move(fail->error)));
  } else if (auto* notify = std::get_if<Notify>(&disposition)) {
    notifications_->send(std::move(notify->message));
  }
}

void HIDPPClient::channelEnded() {
  if (closed_) return;
  // Set before the pending caller is resumed, so a retry made from there is refused with
  // channelClosed.
  closed_ = true;
  if (pending_) resolve(pending_->id, std::make_exception_ptr(TransportError::channelClosed()));
  notifications_->finish();
}

Task<HIDPPClient::ProtocolVersion> HIDPPClient::protocolVersion(std::stop_token stop) {
  const auto self = shared_from_this();
  // Index 0 is the root feature and function 1 its ping. The device echoes the third byte and puts
  // its version before it: 04 05 5A reads as version 4.5.
  const Bytes p = co_await call(0x00, 1, {0x00, 0x00, 0x5A}, ownRequestTimeout, stop);
  if (p.size() < 3 || p[2] != 0x5A) throw DriverError::invalidResponse(QStringLiteral("ping mismatch"));
  co_return ProtocolVersion{p[0], p[1]};
}

Task<std::optional<std::uint8_t>> HIDPPClient::featureIndex(std::uint16_t featureID, std::stop_token stop) {
  const auto self = shared_from_this();
  // The id travels high byte first: 0x1B04 is sent as 1B 04.
  const Bytes p = co_await call(
      0x00, 0, {static_cast<std::uint8_t>(featureID >> 8), static_cast<std::uint8_t>(featureID & 0xFF)},
      ownRequestTimeout, stop);
  if (p.empty()) throw DriverError::invalidResponse(QStringLiteral("empty getFeature reply"));
  if (p[0] != 0) co_return p[0];
  // Index 0 is the root's own place; for any other feature it means the device lacks it.
  if (featureID == HIDPP::featureID(HIDPP::Feature::root)) co_return std::uint8_t{0};
  co_return std::nullopt;
}

Task<std::vector<HIDPPClient::FeatureEntry>> HIDPPClient::enumerateFeatures(std::stop_token stop) {
  const auto self = shared_from_this();
  const auto featureSet = co_await featureIndex(HIDPP::featureID(HIDPP::Feature::featureSet), stop);
  if (!featureSet)
    throw DriverError::identificationFailed(QStringLiteral("device has no FeatureSet (0x0001)"));
  const Bytes countReply = co_await call(*featureSet, 0, {}, ownRequestTimeout, stop);
  if (countReply.empty()) throw DriverError::invalidResponse(QStringLiteral("empty feature count"));
  const int count = countReply[0];
  std::vector<FeatureEntry> entries;
  // The count leaves out the root, so the table runs from index 0 to count inclusive.
  for (int index = 0; index <= count; ++index) {
    // The loop counter is an int because an 8-bit one would wrap from 255 to 0 and never exceed a
    // count of 255.
    const auto i = static_cast<std::uint8_t>(index);
    // Each row is a request of its own with its own time limit and turn at the gate, so other
    // requests may run in between. One that throws ends the whole enumeration.
    const Bytes p = co_await call(*featureSet, 1, {i}, ownRequestTimeout, stop);
    // A short reply leaves a gap, so a row's position in the result can differ from its feature
    // index; use the entry's `index`.
    if (p.size() < 4) continue;
    entries.push_back(FeatureEntry{static_cast<std::uint16_t>(p[0] << 8 | p[1]), i, p[2], p[3]});
  }
  co_return entries;
}

}  // namespace zor
