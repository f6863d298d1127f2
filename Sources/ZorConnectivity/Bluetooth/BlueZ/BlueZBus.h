#pragma once

// What the BlueZ backend reads and calls on the bus: BlueZ's names, the decoding of its object
// tree, asynchronous calls, and its errors as status codes.

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <stop_token>

#include "ZorCore/Support/Task.h"

namespace zor::bluez {

inline const QString service = QStringLiteral("org.bluez");
inline const QString objectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
inline const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString adapterInterface = QStringLiteral("org.bluez.Adapter1");
inline const QString deviceInterface = QStringLiteral("org.bluez.Device1");
inline const QString batteryInterface = QStringLiteral("org.bluez.Battery1");
inline const QString profileManagerInterface = QStringLiteral("org.bluez.ProfileManager1");
inline const QString profileInterface = QStringLiteral("org.bluez.Profile1");

// Interface name to its properties.
using Interfaces = QMap<QString, QVariantMap>;
// Object path to its interfaces: what GetManagedObjects answers.
using ManagedObjects = QMap<QString, Interfaces>;

// The objects of a GetManagedObjects reply; empty for an error or a reply of another form.
ManagedObjects decodeManagedObjects(const QDBusMessage& reply);
// The interfaces of an InterfacesAdded signal's second argument.
Interfaces decodeInterfaces(const QVariant& argument);

QDBusMessage getManagedObjectsCall();

// Sends the call and hands the reply (or error) to done on the calling thread's event loop, unless
// context is gone by then.
void callAsync(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
               std::function<void(const QDBusMessage&)> done, int timeoutMs = -1);
// The reply (or error) of the call; an unanswered call ends as NoReply after timeoutMs (-1: the bus's
// default). A stop of token ends the wait with CancellationError.
Task<QDBusMessage> call(QDBusConnection bus, QDBusMessage call, std::stop_token token, int timeoutMs = -1);

// A negative errno for a BlueZ or bus error.
std::int32_t statusOf(const QDBusMessage& error);

}  // namespace zor::bluez
