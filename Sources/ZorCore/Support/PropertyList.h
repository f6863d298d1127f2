#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "ZorCore/Support/ZorError.h"

namespace zor {

// One property-list value: text, integer, real, Boolean, bytes, date, list or dictionary.
// Dates are held in UTC; the XML form keeps whole seconds only.
class PropertyListValue {
 public:
  using List = std::vector<PropertyListValue>;
  using Dictionary = std::map<QString, PropertyListValue>;

  enum class Kind { text, integer, real, boolean, bytes, date, list, dictionary };

  PropertyListValue() : value_(QString()) {}
  PropertyListValue(QString text) : value_(std::move(text)) {}
  PropertyListValue(const char* text) : value_(QString::fromUtf8(text)) {}
  template <std::integral I>
  requires(!std::same_as<I, bool>) PropertyListValue(I integer)
      : value_(static_cast<std::int64_t>(integer)) {}
  PropertyListValue(double real) : value_(real) {}
  PropertyListValue(bool boolean) : value_(boolean) {}
  PropertyListValue(QByteArray bytes) : value_(std::move(bytes)) {}
  PropertyListValue(QDateTime date) : value_(date.toUTC()) {}
  PropertyListValue(List list) : value_(std::move(list)) {}
  PropertyListValue(Dictionary dictionary) : value_(std::move(dictionary)) {}

  Kind kind() const { return static_cast<Kind>(value_.index()); }

  // Each accessor gives the value only when it is of that kind; no conversions.
  const QString* text() const { return std::get_if<QString>(&value_); }
  std::optional<std::int64_t> integer() const;
  std::optional<double> real() const;
  std::optional<bool> boolean() const;
  const QByteArray* bytes() const { return std::get_if<QByteArray>(&value_); }
  std::optional<QDateTime> date() const;
  const List* list() const { return std::get_if<List>(&value_); }
  const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }
  List* list() { return std::get_if<List>(&value_); }
  Dictionary* dictionary() { return std::get_if<Dictionary>(&value_); }

  bool operator==(const PropertyListValue&) const = default;

  // The XML form (version 1.0 of the published property-list format). Throws PropertyListError when a
  // value has no XML form (a date outside what the format's reader here can hold).
  QByteArray toXml() const;
  // Parses an XML property list. Anything that is not a well-formed property list gives nothing:
  // malformed XML, unknown elements, an integer, real, date or data that does not parse, a key without
  // a value, nesting deeper than a few hundred levels.
  static std::optional<PropertyListValue> fromXml(QByteArrayView xml);

 private:
  std::variant<QString, std::int64_t, double, bool, QByteArray, QDateTime, List, Dictionary> value_;
};

// Writing a property list failed.
class PropertyListError final : public ZorError {
 public:
  explicit PropertyListError(QString reason) : reason_(std::move(reason)) {}
  QString message() const override { return reason_; }

 private:
  QString reason_;
};

}  // namespace zor
