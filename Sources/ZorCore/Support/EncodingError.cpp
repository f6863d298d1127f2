/*
 * Keeps the description of a value that cannot be encoded and translates the message around it
 * when asked.
 */
#include "ZorCore/Support/EncodingError.h"

#include <QCoreApplication>

namespace zor {

EncodingError EncodingError::invalidValue(QString what) {
  return EncodingError(std::move(what));
}

QString EncodingError::message() const {
  return QCoreApplication::translate("Zorvane", "Unable to encode %1 directly in JSON.").arg(what_);
}

}  // namespace zor
