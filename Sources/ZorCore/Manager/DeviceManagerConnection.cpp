// Connection attempts, the session of a connected device and its events, closing, failures and the
// retry schedule.
//
// Every attempt carries a fresh session token. Whatever resumes after an await compares it with the
// device's token first: a close clears it and a newer attempt replaces it, and either makes the
// attempt stale. A session the manager does not keep is always disconnected, since its connect()
// may have opened a channel (an RFCOMM channel left open makes every later attempt fail as busy).

#include <QCoreApplication>
#include <algorithm>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/Timeout.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {

namespace {

bool isBusy(const DriverStatus& status) {
  return status.as<DriverStatus::Connecting>() || status.as<DriverStatus::Ready>();
}

bool isCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const CancellationError&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::optional<ConnectionRequirement> notPermitted(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const TransportError& e) {
    if (const auto* c = e.as<TransportError::NotPermitted>()) return c->requirement;
  } catch (...) {
  }
  return std::nullopt;
}

Task<void> awaitAttempt(TaskHandle attempt, std::stop_token token) {
  // The caller's stop abandons the attempt; the attempt itself belongs to the manager, which can
  // cancel it and wait for it in stop().
  std::stop_callback forward(token, [attempt] { attempt.cancel(); });
  co_await attempt.finished();
}

}  // namespace

QString DeviceManager::messageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ZorError& e) {
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QCoreApplication::translate("Zorvane", "Unknown error");
  }
}

DriverStatus DeviceManager::closedStatus(const ManagedDevice& device) const {
  return device.hasDriver() ? DriverStatus::idle() : DriverStatus::noDriver();
}

Task<void> DeviceManager::connect(std::shared_ptr<ManagedDevice> device, std::stop_token token) {
  auto attemptTask = sessions_.spawn(
      [self = Self(this), device](std::stop_token t) { return attempt(self, device, std::move(t)); });
  return awaitAttempt(std::move(attemptTask), std::move(token));
}

Task<void> DeviceManager::attempt(Self self, Device device, std::stop_token token) {
  if (!device) co_return;
  // The checks that may end the attempt before it opens anything; run again after the permission
  // reads, which let anything happen meanwhile. False ends the attempt.
  const auto mayOpen = [&self, &device] {
    if (!self->allowsDriverSessions_ || self->stopping_) return false;
    if (!device->driver() || !self->registry_.driver(device->driver()->identifier)) return false;
    if (!device->isPresent() || !device->snapshot().isConnected || !self->hasRequiredInterfaces(*device)) {
      device->setStatus(DriverStatus::idle());
      return false;
    }
    return true;
  };
  if (!mayOpen()) co_return;
  device->userDisconnected = false;
  if (isBusy(device->status())) co_return;

  const auto requirements = device->driver()->requirements;
  bool asked = false;
  for (const auto requirement : requirements) {
    if (requirement == ConnectionRequirement::deviceConnected) continue;
    PermissionStatus status;
    try {
      status = co_await self->transports_->status(requirement, token);
    } catch (const CancellationError&) {
      co_return;
    }
    if (!self) co_return;
    asked = true;
    self->setPermission(requirement, status);
    if (status != PermissionStatus::granted) {
      device->setStatus(DriverStatus::waitingForPermission(requirement));
      co_return;
    }
  }
  // While the permissions were read the device may have gone, or another attempt may have begun.
  if (asked && (token.stop_requested() || !mayOpen() || isBusy(device->status()))) co_return;

  device->setStatus(DriverStatus::connecting());
  device->setLastError(std::nullopt);
  const auto driver = self->registry_.driver(device->driver()->identifier);
  const auto session = driver->makeSession(device->snapshot(), self->transports_);
  const auto attemptToken = QUuid::createUuid();
  device->session = session;
  device->sessionToken = attemptToken;

  std::optional<CapabilityHandles> handles;
  std::exception_ptr error;
  try {
    handles = co_await withTimeout(self->clock_, self->timing_.connectTimeout,
                                   QCoreApplication::translate("Zorvane", "connection"), token,
                                   [session](std::stop_token t) { return session->connect(std::move(t)); });
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) {
    // Nobody keeps the session any more.
    co_await session->disconnect({});
    co_return;
  }
  const bool current = device->sessionToken == attemptToken;
  if (handles) {
    if (current) {
      co_await adopt(self, device, session, attemptToken, std::move(*handles), token);
    } else {
      co_await session->disconnect({});
    }
    co_return;
  }
  if (token.stop_requested() && isCancellation(error)) {
    // Abandoned by the caller (stop(), for one): not the device's failure.
    if (current) {
      co_await closeSession(self, device, self->closedStatus(*device), {});
    } else {
      co_await session->disconnect({});
    }
    co_return;
  }
  co_await dropFailedAttempt(self, device, session, attemptToken, error);
}

Task<void> DeviceManager::adopt(Self self, Device device, std::shared_ptr<DriverSession> session, QUuid token,
                                CapabilityHandles handles, std::stop_token stop) {
  device->setHandles(std::move(handles));
  device->setStatus(DriverStatus::ready());
  device->consecutiveFailures = 0;
  device->nextRetry.reset();
  device->setLastUpdated(self->clock_.now());
  self->bus_->publish(
      ZorEvent::driverStatusChanged(device->id(), device->displayName(), DriverStatus::ready()));
  self->observeEvents(session, device, token);

  co_await readInitialState(self, device, token, stop);
  if (!self) co_return;
  // A newer attempt owns the device now and does this part itself. A session closed meanwhile (a
  // failed battery read) still counts as this connection: it is persisted.
  if (device->sessionToken && *device->sessionToken != token) {
    self->resort();
    co_return;
  }
  self->persistIfNeeded(*device, true);
  co_await self->reapplyButtonRemaps(device, stop);
  if (!self) co_return;
  if (const QPointer<ProfileStore> store = self->profileStore_) {
    co_await store->applyAutomaticProfiles(device, *self, stop);
    if (!self) co_return;
  }
  self->resort();
}

Task<void> DeviceManager::dropFailedAttempt(Self self, Device device, std::shared_ptr<DriverSession> session,
                                            QUuid token, std::exception_ptr error) {
  if (device->sessionToken != token) {
    // Stale: a close or a newer attempt took over. The error is dropped, the session is not.
    co_await session->disconnect({});
    co_return;
  }
  // The session goes now; the token stays until the disconnect is done, so that a close or a new
  // attempt in the meantime makes this failure stale instead of being overwritten by it.
  device->session.reset();
  device->setHandles(CapabilityHandles::none());
  co_await session->disconnect({});
  if (!self || device->sessionToken != token) co_return;
  device->sessionToken.reset();
  if (const auto requirement = notPermitted(error)) {
    self->setPermission(*requirement, PermissionStatus::denied);
    device->setStatus(DriverStatus::waitingForPermission(*requirement));
  } else {
    self->fail(*device, error, QStringLiteral("connect"));
  }
  self->resort();
}

Task<void> DeviceManager::readInitialState(Self self, Device device, QUuid token, std::stop_token stop) {
  const auto handles = device->handles();
  Clock& clock = self->clock_;
  const auto limit = self->timing_.operationTimeout;
  const auto stale = [&self, &device, token] { return !self || device->sessionToken != token; };

  if (handles.deviceInformation) {
    std::optional<DeviceInformation> information;
    std::exception_ptr error;
    try {
      information =
          co_await withTimeout(clock, limit, QCoreApplication::translate("Zorvane", "device information"),
                               stop, [capability = handles.deviceInformation](std::stop_token t) {
                                 return capability->readDeviceInformation(std::move(t));
                               });
    } catch (...) {
      error = std::current_exception();
    }
    if (stale() || stop.stop_requested()) co_return;
    if (information) {
      device->setDeviceInformation(std::move(information));
    } else {
      qCCritical(Log::drivers(), "device information: %s", qUtf8Printable(Log::pub(messageOf(error))));
    }
  }
  if (handles.firmware) {
    std::optional<std::vector<FirmwareComponent>> firmware;
    std::exception_ptr error;
    try {
      firmware =
          co_await withTimeout(clock, limit, QCoreApplication::translate("Zorvane", "firmware reading"), stop,
                               [capability = handles.firmware](std::stop_token t) {
                                 return capability->readFirmware(std::move(t));
                               });
    } catch (...) {
      error = std::current_exception();
    }
    if (stale() || stop.stop_requested()) co_return;
    if (firmware) {
      device->setFirmware(std::move(*firmware));
    } else {
      qCCritical(Log::drivers(), "firmware: %s", qUtf8Printable(Log::pub(messageOf(error))));
    }
  }
  co_await runRefreshBattery(self, device, stop);
}

void DeviceManager::observeEvents(const std::shared_ptr<DriverSession>& session, const Device& device,
                                  QUuid token) {
  auto loop = sessions_.spawn(
      [self = Self(this), weak = std::weak_ptr<ManagedDevice>(device), events = session->events(),
       token](std::stop_token stop) { return runEvents(self, weak, events, token, std::move(stop)); });
  // A stream that had ended already has closed the session by now.
  if (!loop.isFinished() && device->sessionToken == token) device->eventsTask = loop;
}

Task<void> DeviceManager::runEvents(Self self, std::weak_ptr<ManagedDevice> weak,
                                    std::shared_ptr<AsyncChannel<DriverEvent>> events, QUuid token,
                                    std::stop_token stop) {
  for (;;) {
    auto event = co_await events->next(stop);
    const auto device = weak.lock();
    // An event of an old session ends its loop.
    if (!self || !device || device->sessionToken != token) co_return;
    if (!event) break;
    self->handle(*event, device);
  }
  // A loop that was cancelled closes nothing; a stream the session finished ends the session.
  if (stop.stop_requested()) co_return;
  co_await closeSession(self, weak.lock(), DriverStatus::idle(), {});
}

void DeviceManager::handle(const DriverEvent& event, const Device& device) {
  if (const auto* e = event.as<DriverEvent::Battery>()) {
    device->lastVendorBatteryRead = e->reading.timestamp;
    record(e->reading, *device);
  } else if (event.as<DriverEvent::NoiseControl>() || event.as<DriverEvent::Equalizer>()) {
    device->setLastUpdated(clock_.now());
  } else if (const auto* e = event.as<DriverEvent::Message>()) {
    qCInfo(Log::drivers(), "%s: %s", qUtf8Printable(Log::priv(device->id().rawValue())),
           qUtf8Printable(Log::pub(e->text)));
  } else if (const auto* e = event.as<DriverEvent::DivertedControlsDown>()) {
    handlePress(e->controls, *device);
  } else if (const auto* e = event.as<DriverEvent::DivertedMovement>()) {
    handleMovement(e->dx, e->dy, *device);
  } else if (const auto* e = event.as<DriverEvent::PairedDevices>()) {
    takePairedDevices(*device, e->devices);
  } else if (event.as<DriverEvent::TransportClosed>()) {
    startClosing(device, DriverStatus::idle());
  }
}

Task<void> DeviceManager::disconnect(std::shared_ptr<ManagedDevice> device, std::stop_token token) {
  device->userDisconnected = true;
  return closeSession(Self(this), device, closedStatus(*device), std::move(token));
}

Task<void> DeviceManager::closeSession(Self self, Device device, DriverStatus newStatus,
                                       std::stop_token token) {
  if (!device) co_return;
  if (device->eventsTask) device->eventsTask->cancel();
  device->eventsTask.reset();
  // From here on any attempt or event loop still running for the session is stale.
  const auto session = std::move(device->session);
  device->session.reset();
  device->sessionToken.reset();
  device->setHandles(CapabilityHandles::none());
  // No release report comes any more for what is held now.
  if (self) self->resetGestures(*device);
  // A failed device stays failed, with its message, when its session closes for an ordinary reason.
  if (!(device->status().as<DriverStatus::Failed>() && newStatus == DriverStatus::idle())) {
    device->setStatus(std::move(newStatus));
  }
  if (session) {
    co_await session->disconnect(token);
    if (!self) co_return;
  }
  // A receiver's paired devices leave the list with it.
  if (self->receiverChildren_.erase(device->id()) > 0) self->mergeReceiverChildren();
  if (device->battery() && device->battery()->source.as<BatteryReading::Source::VendorProtocol>()) {
    self->ingestOSBattery(*device);
  }
}

void DeviceManager::fail(ManagedDevice& device, std::exception_ptr error, const QString& operation) {
  const QString message = messageOf(error);
  device.setStatus(DriverStatus::failed(message));
  device.setLastError(message);
  device.consecutiveFailures += 1;
  const auto& delays = timing_.retryDelays;
  if (!delays.empty()) {
    const auto k = std::min<std::size_t>(static_cast<std::size_t>(device.consecutiveFailures), delays.size());
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(delays[k - 1]);
    device.nextRetry = clock_.now().addMSecs(delay.count());
  }
  qCCritical(Log::manager(), "%s failed for %s: %s", qUtf8Printable(Log::pub(operation)),
             qUtf8Printable(Log::priv(device.id().rawValue())), qUtf8Printable(Log::pub(message)));
  bus_->publish(ZorEvent::failure(device.id(), device.displayName(), message));
}

}  // namespace zor
