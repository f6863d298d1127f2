#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <mutex>

#include "ZorCore/Support/ProtocolTrace.h"

namespace zor::test {

// Collects the lines logged to one category at one level while it lives (one at a time).
class LogCapture {
 public:
  LogCapture(const char* category, QtMsgType type) {
    std::lock_guard lock(mutex());
    state() = {category, type, {}};
    previous_ =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
          std::lock_guard lock(mutex());
          if (type == state().type && QByteArray(context.category) == state().category) state().lines << text;
        });
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  QStringList lines() const {
    std::lock_guard lock(mutex());
    return state().lines;
  }

 private:
  struct State {
    QByteArray category;
    QtMsgType type = QtDebugMsg;
    QStringList lines;
  };
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static State& state() {
    static State s;
    return s;
  }
  QtMessageHandler previous_ = nullptr;
};

// Turns the protocol trace on into a file of its own while it lives.
class TraceCapture {
 public:
  TraceCapture() { ProtocolTrace::configure({.enabled = true, .toFile = true, .folder = dir_.path()}); }
  ~TraceCapture() { ProtocolTrace::configure({}); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  // The lines written so far, without their time of day.
  QStringList lines() const {
    QFile file(dir_.path() + QStringLiteral("/trace.log"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList result;
    for (const auto& line : file.readAll().split('\n')) {
      const auto space = line.indexOf(' ');
      if (space > 0) result << QString::fromUtf8(line.sliced(space + 1));
    }
    return result;
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace zor::test
