// Capability operations: every read or change of a connected device's own settings, under the
// operation timeout, with its outcome recorded on the device and published.

#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/Graphemes.h"
#include "ZorCore/Support/Timeout.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

QString DeviceManager::failureText(const QString& description, const QString& message) {
  // The caller's own words, not the heading: a message that quotes them needs no heading.
  if (message.contains(description, Qt::CaseSensitive)) return message;
  const auto ends = characterEnds(description, 1);
  const qsizetype first = ends.empty() ? 0 : ends.front();
  // QString::toUpper is the locale-independent default case mapping.
  const QString heading = description.left(first).toUpper() + description.mid(first);
  return heading + QStringLiteral(": ") + message;
}

Task<void> DeviceManager::runPerform(Self self, QString description, Device device, bool logsSuccess,
                                     ErasedOperation operation, std::stop_token token) {
  // Refused without a trace: no last error, no event.
  if (!device || !device->status().isReady()) throw DriverError::notConnected();
  auto handles = device->handles();

  std::exception_ptr error;
  try {
    co_await withTimeout(self->clock_, self->timing_.operationTimeout, description, token,
                         [operation = std::move(operation), handles = std::move(handles)](std::stop_token t) {
                           return operation(handles, std::move(t));
                         });
  } catch (...) {
    error = std::current_exception();
  }
  // A caller that gave up (a page that was left) is not the device failing: nothing is recorded.
  bool callerGaveUp = false;
  if (error && token.stop_requested()) {
    try {
      std::rethrow_exception(error);
    } catch (const CancellationError&) {
      callerGaveUp = true;
    } catch (...) {
    }
  }
  // The status is not looked at again: an operation that ends while the device disconnects is still
  // recorded on it.
  if (self && !callerGaveUp) {
    if (!error) {
      device->setLastError(std::nullopt);
      if (logsSuccess) {
        device->setLastUpdated(self->clock_.now());
        self->bus_->publish(ZorEvent::settingApplied(device->id(), device->displayName(), description));
      }
    } else {
      const QString message = messageOf(error);
      device->setLastError(message);
      self->bus_->publish(
          ZorEvent::failure(device->id(), device->displayName(), failureText(description, message)));
    }
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace zor
