#pragma once

#include <QLoggingCategory>
#include <QString>

// The system's loggers: one subsystem, six categories, each a QLoggingCategory named
// "<subsystem>.<category>". Log through the Qt macros:
//   qCInfo(zor::Log::manager) << "Connected" << zor::Log::pub(name) << zor::Log::priv(serial);
// Values that may identify the user or their devices go through priv(), which redacts them
// unless the process runs with ZV_LOG_PRIVATE set.
namespace zor::Log {

inline constexpr const char* subsystem = "app.zorvane";

const QLoggingCategory& discovery();
const QLoggingCategory& manager();
const QLoggingCategory& drivers();
const QLoggingCategory& transport();
const QLoggingCategory& persistence();
const QLoggingCategory& app();

// True when private values are written out in full (read once per process).
bool showsPrivateValues();

// A value marked public: written as is.
inline QString pub(const QString& value) {
  return value;
}

// A value marked private: "<private>" unless private values are shown.
QString priv(const QString& value);

}  // namespace zor::Log
