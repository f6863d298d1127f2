/*
 * Logs a failed task's exception as one warning, rethrowing it to find its type.
 */
#include "ZorCore/Support/TaskHandle.h"

#include <QDebug>

namespace zor::detail {

// error must hold an exception; types not caught by name log as "unknown error".
void logTaskFailure(const QLoggingCategory& category, const QString& owner, std::exception_ptr error) {
  QString text = QStringLiteral("unknown error");
  try {
    std::rethrow_exception(error);
  } catch (const ZorError& e) {
    text = e.message();
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
  }
  qCWarning(category).noquote() << "Task in" << owner << "failed:" << text;
}

}  // namespace zor::detail
