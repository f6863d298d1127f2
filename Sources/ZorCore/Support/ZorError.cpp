/*
 * Supplies the translated error texts and the UTF-8 copy that what() returns.
 */
#include "ZorCore/Support/ZorError.h"

#include <QCoreApplication>

namespace zor {

const char* ZorError::what() const noexcept {
  // An exception leaving a noexcept function would terminate the program, so a failed lookup or
  // allocation yields fixed text.
  try {
    what_ = message().toStdString();
  } catch (...) {
    return "zor error";
  }
  return what_.c_str();
}

QString CancellationError::message() const {
  return QCoreApplication::translate("Zorvane", "The operation was cancelled.");
}

QString ThreadEndedError::message() const {
  return QCoreApplication::translate("Zorvane", "The thread that was to run the operation has ended.");
}

}  // namespace zor
