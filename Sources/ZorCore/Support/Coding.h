#pragma once

// The JSON forms of every stored record go through this kit; nothing else writes JSON by hand.
//
// Conventions it carries out:
// - a record is an object keyed by field names; an absent optional field is left out; a missing key
//   or a null reads as absent; every other key is required; unknown keys are ignored;
// - a tabled enumeration (EnumTable.h) is its raw text; an unknown text fails;
// - an enumeration with payloads is {"caseName": {payload}}, the payload under its label or "_0",
//   {} for a case without payload; exactly one member must name a case (others are ignored);
// - a map keyed by QString is an object; a map keyed by anything else is an array alternating key
//   and value;
// - a date (QDateTime) is a number of seconds since 2001-01-01 00:00:00 UTC;
// - ClosedRange<T> is [lower, upper]; reading refuses lower > upper;
// - integers must be whole and fit their C++ type (a uint8_t refuses 256);
// - output is compact; member order carries no meaning.
// Every reading failure throws DecodingError; encoding a NaN/infinite number or an invalid date
// throws EncodingError.
//
// Coding a record: specialise JsonCoding<T> with encode and decode.
//
//   struct InfoItem { QString label; QString value; std::optional<int> order; };
//
//   template <>
//   struct JsonCoding<InfoItem> {
//     static QJsonValue encode(const InfoItem& v) {
//       return JsonObjectWriter().encode("label", v.label).encode("value", v.value)
//           .encodeIfPresent("order", v.order).object();
//     }
//     static InfoItem decode(const QJsonValue& json) {
//       JsonObjectReader r(json);  // throws unless json is an object
//       return InfoItem{r.decode<QString>("label"), r.decode<QString>("value"),
//       r.decodeIfPresent<int>("order")};
//     }
//   };
//
// Coding an enumeration with payloads:
//
//   encode:  jsonCase("nothing")                              -> {"nothing": {}}
//            jsonCase("click", MouseClick::left)              -> {"click": {"_0": "left"}}
//            jsonCase("vendorProtocol", JsonObjectWriter().encode("driverID", id))
//                                                             -> {"vendorProtocol": {"driverID": "…"}}
//   decode:  JsonCase c = readJsonCase(json, {"click", "nothing"});
//            if (c.name == u"click") return ButtonAction::click(c.value<MouseClick>());   // "_0"
//            if (c.name == u"vendorProtocol") … c.payload.decode<QString>("driverID") …
//
// Then, for any coded T (records, std::vector, std::set, std::optional, std::map, QHash, …):
//
//   QJsonValue j = toJson(value);           T v = fromJson<T>(j);
//   QByteArray text = encodeJson(value);    T v = decodeJson<T>(text);   // compact UTF-8 JSON text
//
// DeviceID ({"rawValue": text}) is coded by ZorCore/Model/DeviceID.h.

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "ZorCore/Support/ClosedRange.h"
#include "ZorCore/Support/CodingFwd.h"
#include "ZorCore/Support/DecodingError.h"
#include "ZorCore/Support/EncodingError.h"
#include "ZorCore/Support/EnumTable.h"

namespace zor {

template <typename T>
concept JsonCodable = requires(const T& v, const QJsonValue& j) {
  { JsonCoding<T>::encode(v) } -> std::convertible_to<QJsonValue>;
  { JsonCoding<T>::decode(j) } -> std::convertible_to<T>;
};

template <typename T>
QJsonValue toJson(const T& value) {
  return JsonCoding<T>::encode(value);
}

template <typename T>
T fromJson(const QJsonValue& json) {
  return JsonCoding<T>::decode(json);
}

// Compact UTF-8 text of any JSON value (also a bare number or string).
QByteArray jsonText(const QJsonValue& value);
// Parses JSON text of any kind; DecodingError::invalidJson when it is not JSON.
QJsonValue parseJsonText(const QByteArray& text);

template <typename T>
QByteArray encodeJson(const T& value) {
  return jsonText(toJson(value));
}

template <typename T>
T decodeJson(const QByteArray& text) {
  return fromJson<T>(parseJsonText(text));
}

// Builds a record's object field by field.
class JsonObjectWriter {
 public:
  template <typename T>
  JsonObjectWriter& encode(const QString& key, const T& value) {
    object_.insert(key, toJson(value));
    return *this;
  }
  // Leaves the key out when the value is absent.
  template <typename T>
  JsonObjectWriter& encodeIfPresent(const QString& key, const std::optional<T>& value) {
    if (value) object_.insert(key, toJson(*value));
    return *this;
  }
  const QJsonObject& object() const { return object_; }

 private:
  QJsonObject object_;
};

// Reads a record's object field by field; unknown keys are never looked at.
class JsonObjectReader {
 public:
  explicit JsonObjectReader(const QJsonValue& json);

  const QJsonObject& object() const { return object_; }
  // Present and not null.
  bool contains(const QString& key) const;

  // Missing key: keyNotFound; null: valueNotFound; otherwise T's own checks.
  template <typename T>
  T decode(const QString& key) const {
    const QJsonValue v = object_.value(key);
    if (v.isUndefined()) throw DecodingError::keyNotFound(key);
    if (v.isNull()) {
      auto e = DecodingError::valueNotFound(QT_TRANSLATE_NOOP("Zorvane", "a value"));
      e.prependPath(key);
      throw e;
    }
    return decodeAt<T>(key, v);
  }

  // Missing key or null: absent.
  template <typename T>
  std::optional<T> decodeIfPresent(const QString& key) const {
    const QJsonValue v = object_.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return decodeAt<T>(key, v);
  }

 private:
  template <typename T>
  static T decodeAt(const QString& key, const QJsonValue& v) {
    try {
      return fromJson<T>(v);
    } catch (DecodingError& e) {
      e.prependPath(key);
      throw;
    }
  }
  QJsonObject object_;
};

// --- enumerations with payloads ---

// {"name": {}}
QJsonObject jsonCase(const QString& name);
// {"name": {labelled payload}}
QJsonObject jsonCase(const QString& name, const JsonObjectWriter& payload);
// {"name": {"_0": payload}}
template <typename T>
QJsonObject jsonCase(const QString& name, const T& payload) {
  return jsonCase(name, JsonObjectWriter().encode("_0", payload));
}

struct JsonCase {
  QString name;              // the one case member found
  JsonObjectReader payload;  // its value, which must be an object
  // The unlabelled payload, under "_0".
  template <typename T>
  T value() const {
    return payload.decode<T>("_0");
  }
};

// Finds the one member of `json` that names a case; members with other names are ignored.
// None or several: DecodingError::invalidNumberOfKeys().
JsonCase readJsonCase(const QJsonValue& json, const QStringList& caseNames);

// --- the coded standard types ---

namespace detail {
[[noreturn]] void throwNumberDoesNotFit(const QJsonValue& json, const char* typeName);
QJsonValue finiteNumber(double value);
// A JSON number that is a whole number within [min, max]; for uint64 values above int64's range
// the double is taken.
template <typename T>
T wholeNumber(const QJsonValue& json, const char* typeName) {
  if (!json.isDouble()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "a number"), json);
  const double d = json.toDouble();
  if (!std::isfinite(d) || std::trunc(d) != d) throwNumberDoesNotFit(json, typeName);
  constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
  const qint64 i = json.toInteger(sentinel);
  if (i == sentinel && d != static_cast<double>(sentinel)) {
    // Outside qint64: only a uint64 above 2^63 can still fit.
    if constexpr (std::is_same_v<T, std::uint64_t>) {
      if (d >= 0 && d < 18446744073709551616.0) return static_cast<std::uint64_t>(d);
    }
    throwNumberDoesNotFit(json, typeName);
  }
  if (!std::in_range<T>(i)) throwNumberDoesNotFit(json, typeName);
  return static_cast<T>(i);
}
template <typename T>
constexpr const char* integerTypeName() {
  if constexpr (std::is_signed_v<T>) {
    switch (sizeof(T)) {
      case 1:
        return QT_TRANSLATE_NOOP("Zorvane", "a signed 8-bit integer");
      case 2:
        return QT_TRANSLATE_NOOP("Zorvane", "a signed 16-bit integer");
      case 4:
        return QT_TRANSLATE_NOOP("Zorvane", "a signed 32-bit integer");
      default:
        return QT_TRANSLATE_NOOP("Zorvane", "a signed 64-bit integer");
    }
  } else {
    switch (sizeof(T)) {
      case 1:
        return QT_TRANSLATE_NOOP("Zorvane", "an unsigned 8-bit integer");
      case 2:
        return QT_TRANSLATE_NOOP("Zorvane", "an unsigned 16-bit integer");
      case 4:
        return QT_TRANSLATE_NOOP("Zorvane", "an unsigned 32-bit integer");
      default:
        return QT_TRANSLATE_NOOP("Zorvane", "an unsigned 64-bit integer");
    }
  }
}
QJsonArray arrayOf(const QJsonValue& json);
template <typename T>
T elementAt(const QJsonArray& array, qsizetype index) {
  try {
    return fromJson<T>(array.at(index));
  } catch (DecodingError& e) {
    e.prependPath(QStringLiteral("Index %1").arg(index));
    throw;
  }
}
template <typename Sequence>
QJsonValue encodeSequence(const Sequence& sequence) {
  QJsonArray array;
  for (const auto& e : sequence) array.append(toJson(e));
  return array;
}
template <typename T, typename Put>
void decodeSequence(const QJsonValue& json, Put put) {
  const QJsonArray array = arrayOf(json);
  for (qsizetype i = 0; i < array.size(); ++i) put(elementAt<T>(array, i));
}
template <typename Map>
QJsonValue encodeMap(const Map& map) {
  using K = std::remove_cvref_t<decltype(map.begin()->first)>;
  if constexpr (std::is_same_v<K, QString>) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) object.insert(it->first, toJson(it->second));
    return object;
  } else {
    QJsonArray array;
    for (auto it = map.begin(); it != map.end(); ++it) {
      array.append(toJson(it->first));
      array.append(toJson(it->second));
    }
    return array;
  }
}
[[noreturn]] void throwOddKeyValueArray();
// Calls put(key, value) for every entry; a repeated key: the later entry wins.
template <typename K, typename V, typename Put>
void decodeMap(const QJsonValue& json, Put put) {
  if constexpr (std::is_same_v<K, QString>) {
    if (!json.isObject()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "an object"), json);
    const QJsonObject object = json.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      try {
        put(it.key(), fromJson<V>(it.value()));
      } catch (DecodingError& e) {
        e.prependPath(it.key());
        throw;
      }
    }
  } else {
    const QJsonArray array = arrayOf(json);
    if (array.size() % 2 != 0) throwOddKeyValueArray();
    for (qsizetype i = 0; i < array.size(); i += 2) {
      K key = elementAt<K>(array, i);
      put(std::move(key), elementAt<V>(array, i + 1));
    }
  }
}
}  // namespace detail

template <>
struct JsonCoding<bool> {
  static QJsonValue encode(bool v) { return QJsonValue(v); }
  static bool decode(const QJsonValue& json) {
    if (!json.isBool()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "a Boolean"), json);
    return json.toBool();
  }
};

template <>
struct JsonCoding<QString> {
  static QJsonValue encode(const QString& v) { return QJsonValue(v); }
  static QString decode(const QJsonValue& json) {
    if (!json.isString()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "a string"), json);
    return json.toString();
  }
};

template <std::integral T>
requires(!std::is_same_v<T, bool>) struct JsonCoding<T> {
  static QJsonValue encode(T v) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
      if (v > static_cast<T>(std::numeric_limits<qint64>::max())) return QJsonValue(static_cast<double>(v));
    }
    return QJsonValue(static_cast<qint64>(v));
  }
  static T decode(const QJsonValue& json) {
    return detail::wholeNumber<T>(json, detail::integerTypeName<T>());
  }
};

template <std::floating_point T>
struct JsonCoding<T> {
  static QJsonValue encode(T v) { return detail::finiteNumber(static_cast<double>(v)); }
  static T decode(const QJsonValue& json) {
    if (!json.isDouble()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "a number"), json);
    return static_cast<T>(json.toDouble());
  }
};

// Seconds since 2001-01-01 00:00:00 UTC, to the millisecond.
template <>
struct JsonCoding<QDateTime> {
  static QJsonValue encode(const QDateTime& v);
  static QDateTime decode(const QJsonValue& json);
};

template <TabledEnum E>
struct JsonCoding<E> {
  static QJsonValue encode(E v) { return QJsonValue(rawValue(v)); }
  static E decode(const QJsonValue& json) {
    if (!json.isString()) throw DecodingError::typeMismatch(QT_TRANSLATE_NOOP("Zorvane", "a string"), json);
    if (auto v = fromRaw<E>(json.toString())) return *v;
    throw DecodingError::dataCorrupted(
        QT_TRANSLATE_NOOP("Zorvane", "Cannot initialize %1 from invalid value \"%2\"."),
        {QString::fromLatin1(EnumTable<E>::typeName), json.toString()});
  }
};

// Inside arrays and maps an absent value is null.
template <typename T>
struct JsonCoding<std::optional<T>> {
  static QJsonValue encode(const std::optional<T>& v) {
    return v ? toJson(*v) : QJsonValue(QJsonValue::Null);
  }
  static std::optional<T> decode(const QJsonValue& json) {
    if (json.isNull() || json.isUndefined()) return std::nullopt;
    return fromJson<T>(json);
  }
};

template <typename T>
struct JsonCoding<std::vector<T>> {
  static QJsonValue encode(const std::vector<T>& v) { return detail::encodeSequence(v); }
  static std::vector<T> decode(const QJsonValue& json) {
    std::vector<T> result;
    detail::decodeSequence<T>(json, [&result](T e) { result.push_back(std::move(e)); });
    return result;
  }
};

template <typename T>
struct JsonCoding<std::set<T>> {
  static QJsonValue encode(const std::set<T>& v) { return detail::encodeSequence(v); }
  static std::set<T> decode(const QJsonValue& json) {
    std::set<T> result;
    detail::decodeSequence<T>(json, [&result](T e) { result.insert(std::move(e)); });
    return result;
  }
};

template <typename T>
struct JsonCoding<ClosedRange<T>> {
  static QJsonValue encode(const ClosedRange<T>& v) {
    return QJsonArray{toJson(v.lowerBound), toJson(v.upperBound)};
  }
  static ClosedRange<T> decode(const QJsonValue& json) {
    const QJsonArray array = detail::arrayOf(json);
    if (array.size() != 2) {
      throw DecodingError::dataCorrupted(
          QT_TRANSLATE_NOOP("Zorvane", "A range needs exactly two elements, found %1."),
          {QString::number(array.size())});
    }
    ClosedRange<T> range{detail::elementAt<T>(array, 0), detail::elementAt<T>(array, 1)};
    if (range.upperBound < range.lowerBound) {
      throw DecodingError::dataCorrupted(
          QT_TRANSLATE_NOOP("Zorvane", "The range's lower bound %1 is greater than its upper bound %2."),
          {jsonText(array.at(0)), jsonText(array.at(1))});
    }
    return range;
  }
};

template <typename K, typename V, typename C>
struct JsonCoding<std::map<K, V, C>> {
  static QJsonValue encode(const std::map<K, V, C>& v) { return detail::encodeMap(v); }
  static std::map<K, V, C> decode(const QJsonValue& json) {
    std::map<K, V, C> result;
    detail::decodeMap<K, V>(
        json, [&result](K key, V value) { result.insert_or_assign(std::move(key), std::move(value)); });
    return result;
  }
};

template <typename K, typename V>
struct JsonCoding<QHash<K, V>> {
  static QJsonValue encode(const QHash<K, V>& v) {
    if constexpr (std::is_same_v<K, QString>) {
      QJsonObject object;
      for (auto it = v.begin(); it != v.end(); ++it) object.insert(it.key(), toJson(it.value()));
      return object;
    } else {
      QJsonArray array;
      for (auto it = v.begin(); it != v.end(); ++it) {
        array.append(toJson(it.key()));
        array.append(toJson(it.value()));
      }
      return array;
    }
  }
  static QHash<K, V> decode(const QJsonValue& json) {
    QHash<K, V> result;
    detail::decodeMap<K, V>(json,
                            [&result](K key, V value) { result.insert(std::move(key), std::move(value)); });
    return result;
  }
};

// A value kept as it is (for forms read piecewise).
template <>
struct JsonCoding<QJsonValue> {
  static QJsonValue encode(const QJsonValue& v) { return v; }
  static QJsonValue decode(const QJsonValue& json) { return json; }
};

}  // namespace zor
