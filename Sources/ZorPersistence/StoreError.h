#pragma once

#include <QString>

#include "ZorCore/Support/ZorError.h"

namespace zor {

// A failure of the store's file or database; the text is the component's own.
class StoreError final : public ZorError {
 public:
  explicit StoreError(QString text) : text_(std::move(text)) {}
  QString message() const override { return text_; }

 private:
  QString text_;
};

}  // namespace zor
