#pragma once

#include <QString>
#include <optional>

namespace zor {

// What one on-screen notice shows: a symbol, a title and an optional detail. The title and detail
// may come from a device (its name), so whatever shows them shows them as plain text.
struct HUDContent {
  QString symbol;  // SF Symbols name
  QString title;
  std::optional<QString> detail;

  bool operator==(const HUDContent&) const = default;
};

}  // namespace zor
