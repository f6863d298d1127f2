#pragma once

// One constexpr table per enumeration gives its raw text, display-name key and symbol name;
// the free functions below read that table.
//
//   enum class TransportKind { usb, bluetoothClassic };
//
//   template <>
//   struct EnumTable<TransportKind> {
//     static constexpr const char* typeName = "TransportKind";
//     static constexpr EnumCase<TransportKind> cases[] = {
//         {TransportKind::usb, "usb", QT_TRANSLATE_NOOP("Zorvane", "USB"), "cable.connector"},
//         {TransportKind::bluetoothClassic, "bluetoothClassic", QT_TRANSLATE_NOOP("Zorvane", "Bluetooth")},
//     };
//   };
//
//   rawValue(TransportKind::usb)             -> "usb"
//   fromRaw<TransportKind>(u"usb")           -> TransportKind::usb (std::nullopt for an unknown text)
//   allCases<TransportKind>()                -> {usb, bluetoothClassic}, in table order
//   displayName(TransportKind::usb)          -> "USB", translated in context "Zorvane" on every call
//   symbolName(TransportKind::usb)           -> "cable.connector" (empty when the table has none)
//
// The table's order is the enumeration's case order. A tabled enumeration is coded as JSON by its
// raw text without further code (see Coding.h). A value missing from the table is a programming
// error: rawValue gives an empty text for it.

#include <QCoreApplication>
#include <QString>
#include <QStringView>
#include <optional>
#include <type_traits>
#include <vector>

namespace zor {

template <typename E>
struct EnumCase {
  E value;
  const char* raw;
  const char* display = nullptr;  // translation key in context "Zorvane"
  const char* symbol = nullptr;   // SF Symbols name, never translated
};

template <typename E>
struct EnumTable;

template <typename E>
concept TabledEnum = std::is_enum_v<E> && requires {
  { EnumTable<E>::cases[0] } -> std::convertible_to<const EnumCase<E>&>;
  { EnumTable<E>::typeName } -> std::convertible_to<const char*>;
};

namespace detail {
template <TabledEnum E>
constexpr const EnumCase<E>* findCase(E value) {
  for (const auto& c : EnumTable<E>::cases) {
    if (c.value == value) return &c;
  }
  return nullptr;
}
}  // namespace detail

template <TabledEnum E>
QString rawValue(E value) {
  const auto* c = detail::findCase(value);
  return c ? QString::fromLatin1(c->raw) : QString();
}

template <TabledEnum E>
std::optional<E> fromRaw(QStringView text) {
  for (const auto& c : EnumTable<E>::cases) {
    if (text == QLatin1StringView(c.raw)) return c.value;
  }
  return std::nullopt;
}

template <TabledEnum E>
std::vector<E> allCases() {
  std::vector<E> result;
  for (const auto& c : EnumTable<E>::cases) result.push_back(c.value);
  return result;
}

template <TabledEnum E>
QString displayName(E value) {
  const auto* c = detail::findCase(value);
  if (!c || !c->display) return QString();
  return QCoreApplication::translate("Zorvane", c->display);
}

template <TabledEnum E>
QString symbolName(E value) {
  const auto* c = detail::findCase(value);
  return c && c->symbol ? QString::fromLatin1(c->symbol) : QString();
}

}  // namespace zor
