#pragma once

// The org.bluez.Profile1 object of one service, through which BlueZ hands over connected sockets.

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QUuid>
#include <QVariantMap>
#include <functional>

namespace zor::bluez {

class BlueZProfile final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.bluez.Profile1")

 public:
  struct Handlers {
    // Whether the socket is taken: the sender's unique name, the device path and the descriptor.
    std::function<bool(const QString& sender, const QString& device, int fd)> newConnection;
    std::function<void(const QString& sender, const QString& device)> requestDisconnection;
    std::function<void(const QString& sender)> release;
  };

  BlueZProfile(QUuid service, Handlers handlers, QObject* parent = nullptr)
      : QObject(parent), service_(service), handlers_(std::move(handlers)) {}

  const QUuid& serviceUUID() const { return service_; }

 public Q_SLOTS:
  void Release();
  void NewConnection(const QDBusObjectPath& device, const QDBusUnixFileDescriptor& fd,
                     const QVariantMap& properties);
  void RequestDisconnection(const QDBusObjectPath& device);

 private:
  QUuid service_;
  Handlers handlers_;
};

}  // namespace zor::bluez
