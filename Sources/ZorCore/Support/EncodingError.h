#pragma once

#include <QString>

#include "ZorCore/Support/ZorError.h"

namespace zor {

// A value that has no JSON form (a NaN or infinite number, an invalid date).
class EncodingError final : public ZorError {
 public:
  static EncodingError invalidValue(QString what);
  QString message() const override;

 private:
  explicit EncodingError(QString what) : what_(std::move(what)) {}
  QString what_;
};

}  // namespace zor
