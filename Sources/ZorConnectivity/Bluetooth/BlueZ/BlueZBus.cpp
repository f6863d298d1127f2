/*
 * Turns D-Bus traffic with BlueZ into plain Qt maps, coroutine results and errno numbers for the
 * rest of the backend. A GetManagedObjects reply or an InterfacesAdded argument is checked by
 * signature and then read with one shared map reader. Calls are sent asynchronously, either with a
 * callback or as a Task. Both hand back error replies as ordinary messages, so the caller looks at
 * the type first and then asks for the status.
 */
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZBus.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QPointer>
#include <cerrno>

#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/ZorError.h"

namespace zor::bluez {

namespace {

// Reads one a{sa{sv}} map from the argument's current position and leaves the position just behind
// it. It checks no signature itself, so both callers do that first.
Interfaces readInterfaces(const QDBusArgument& argument) {
  Interfaces interfaces;
  argument.beginMap();
  while (!argument.atEnd()) {
    QString name;
    QVariantMap values;
    argument.beginMapEntry();
    argument >> name >> values;
    argument.endMapEntry();
    interfaces.insert(name, values);
  }
  argument.endMap();
  return interfaces;
}

}  // namespace

ManagedObjects decodeManagedObjects(const QDBusMessage& reply) {
  ManagedObjects objects;
  // The typed reads below rely on exactly this layout, so the signature is compared before the
  // first one.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{oa{sa{sv}}}"))
    return objects;
  const auto argument = reply.arguments().value(0).value<QDBusArgument>();
  argument.beginMap();
  while (!argument.atEnd()) {
    QDBusObjectPath path;
    argument.beginMapEntry();
    argument >> path;
    // Reads the value half of the entry at the same position, so it has to stand between the path
    // and endMapEntry.
    const Interfaces interfaces = readInterfaces(argument);
    argument.endMapEntry();
    objects.insert(path.path(), interfaces);
  }
  argument.endMap();
  return objects;
}

Interfaces decodeInterfaces(const QVariant& argument) {
  if (!argument.canConvert<QDBusArgument>()) return {};
  const auto a = argument.value<QDBusArgument>();
  if (a.currentSignature() != QLatin1String("a{sa{sv}}")) return {};
  return readInterfaces(a);
}

QDBusMessage getManagedObjectsCall() {
  return QDBusMessage::createMethodCall(service, QStringLiteral("/"), objectManager,
                                        QStringLiteral("GetManagedObjects"));
}

void callAsync(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
               std::function<void(const QDBusMessage&)> done, int timeoutMs) {
  // The watcher has no parent; it lives until the reply arrives and then deletes itself.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs));
  QPointer<QObject> guard(context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [guard, done = std::move(done)](QDBusPendingCallWatcher* w) {
                     // Deleted later because its own signal is still being delivered.
                     w->deleteLater();
                     if (guard) done(w->reply());
                   });
}

Task<QDBusMessage> call(QDBusConnection bus, QDBusMessage message, std::stop_token token, int timeoutMs) {
  // A stop ends only the wait: the bus call is not withdrawn, and its watcher stays until the
  // reply or the timeout.
  co_return co_await suspend<QDBusMessage>(
      [&](Continuation<QDBusMessage> c) {
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [c](QDBusPendingCallWatcher* w) mutable {
                           w->deleteLater();
                           c.resume(w->reply());
                         });
      },
      token, [](Continuation<QDBusMessage>& c) { c.resumeThrowing(CancellationError()); });
}

// Callers depend on two of these values: -EHOSTDOWN for a BlueZ that is not on the bus and
// -ETIMEDOUT for an unanswered call. NotReady, for example, gives -ENETDOWN.
std::int32_t statusOf(const QDBusMessage& error) {
  const QString name = error.errorName();
  struct Entry {
    const char* name;
    int errnoValue;
  };
  static const Entry table[] = {
      {"org.bluez.Error.NotPermitted", EPERM},
      {"org.bluez.Error.NotAuthorized", EACCES},
      {"org.bluez.Error.Rejected", EACCES},
      {"org.bluez.Error.AuthenticationFailed", EACCES},
      {"org.bluez.Error.InProgress", EBUSY},
      {"org.bluez.Error.AlreadyConnected", EISCONN},
      {"org.bluez.Error.NotReady", ENETDOWN},
      {"org.bluez.Error.NotAvailable", ENODEV},
      {"org.bluez.Error.DoesNotExist", ENOENT},
      {"org.bluez.Error.NotSupported", EOPNOTSUPP},
      {"org.bluez.Error.InvalidArguments", EINVAL},
      {"org.bluez.Error.ConnectionAttemptFailed", EHOSTUNREACH},
      {"org.freedesktop.DBus.Error.NoReply", ETIMEDOUT},
      {"org.freedesktop.DBus.Error.Timeout", ETIMEDOUT},
      {"org.freedesktop.DBus.Error.ServiceUnknown", EHOSTDOWN},
      {"org.freedesktop.DBus.Error.NameHasNoOwner", EHOSTDOWN},
      {"org.freedesktop.DBus.Error.UnknownObject", ENODEV},
      {"org.freedesktop.DBus.Error.Disconnected", ENOTCONN},
  };
  for (const auto& e : table)
    if (name == QLatin1String(e.name)) return -e.errnoValue;
  // Names outside the table end here, as does a message that is no error.
  return -EIO;
}

}  // namespace zor::bluez
