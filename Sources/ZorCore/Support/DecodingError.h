#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "ZorCore/Support/ZorError.h"

namespace zor {

// A stored value that does not have the expected form.
class DecodingError final : public ZorError {
 public:
  enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

  // "Expected to decode <expected> but found <what json holds> instead."
  static DecodingError typeMismatch(const char* expected, const QJsonValue& found);
  // "No value associated with key "<key>"."
  static DecodingError keyNotFound(const QString& key);
  // "Expected <expected> but found null instead."
  static DecodingError valueNotFound(const char* expected);
  // A free description; `key` is a translation key in context "Zorvane", args fill %1, %2, ….
  static DecodingError dataCorrupted(const char* key, QStringList args = {});
  // "Invalid number of keys found, expected one." (an enumeration object without exactly one case)
  static DecodingError invalidNumberOfKeys();
  // "The given data was not valid JSON."
  static DecodingError invalidJson();

  Kind kind() const { return kind_; }
  // Keys and indexes from the root to the failing value, e.g. {"bands", "Index 2", "range"}.
  const QStringList& codingPath() const { return path_; }
  void prependPath(const QString& component) { path_.prepend(component); }

  QString message() const override;

  bool operator==(const DecodingError& other) const {
    return kind_ == other.kind_ && message() == other.message();
  }

 private:
  DecodingError(Kind kind, const char* key, QStringList args)
      : kind_(kind), key_(key), args_(std::move(args)) {}
  Kind kind_;
  const char* key_;
  QStringList args_;
  QStringList path_;
};

}  // namespace zor
