// Other programs on a session bus of the journey's own: the bus daemon
// started for the journey and ended with it, and clients, each with a
// connection of its own, that call the program's automation objects.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCall>

#include <filesystem>

#include "journeys/journey_harness.h"

namespace journeys {

inline const QString kService = QStringLiteral("ORVANE.Application");
inline const QString kApplication = QStringLiteral("/ORVANE/Application");

// A session bus of the journey's own: a bus daemon started for it and ended
// with it. The program takes it for its session bus.
class PrivateBus {
 public:
  PrivateBus() {
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    daemon_.start();
    if (!daemon_.waitForStarted(10000)) return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (!address_.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  const QString& address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
};

// One client: a connection of its own to the bus. Every call is sent
// without blocking (the program answers on the journey's own event loop)
// and waited for as the journey waits.
class Client {
 public:
  Client(const PrivateBus& bus, const QString& name)
      : name_(name), bus_(QDBusConnection::connectToBus(bus.address(), name)) {}
  ~Client() { QDBusConnection::disconnectFromBus(name_); }
  bool connected() const { return bus_.isConnected(); }

  QDBusPendingCall Send(const QString& path, const QString& method, const QVariantList& args = {}) {
    const bool app = path == kApplication;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, path, app ? QStringLiteral("ORVANE.Application") : QStringLiteral("ORVANE.Drawing"), method);
    call.setArguments(args);
    return bus_.asyncCall(call, 120000);
  }
  // The answer of the call, once it has come (an invalid message when it
  // does not come within the limit).
  static QDBusMessage Answer(Journey& journey, QDBusPendingCall call, int limit_ms = 10000) {
    journey.WaitUntil([&call] { return call.isFinished(); }, limit_ms);
    return call.isFinished() ? call.reply() : QDBusMessage();
  }
  QDBusMessage Call(Journey& journey, const QString& path, const QString& method, const QVariantList& args = {}) {
    return Answer(journey, Send(path, method, args));
  }
  // The drawing's object path that Open gives for the file.
  QString Open(Journey& journey, const std::filesystem::path& file) {
    const QDBusMessage reply =
        Call(journey, kApplication, QStringLiteral("Open"), {QString::fromStdString(file.string())});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
      ADD_FAILURE() << "Open " << file << ": " << reply.errorMessage().toStdString();
      return {};
    }
    return reply.arguments().front().value<QDBusObjectPath>().path();
  }
  bool NameOwned() { return bus_.interface()->isServiceRegistered(kService); }

 private:
  QString name_;
  QDBusConnection bus_;
};

// What an answer says: the error it gives (empty for a reply), its values.
inline QString ErrorOf(const QDBusMessage& m) {
  if (m.type() == QDBusMessage::ReplyMessage) return {};
  if (m.type() == QDBusMessage::ErrorMessage) return m.errorName() + QStringLiteral(": ") + m.errorMessage();
  return QStringLiteral("no answer");
}

}  // namespace journeys
