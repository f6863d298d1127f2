#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace zor {

// One programmable control (button) of a device with reprogrammable controls.
struct ProgrammableControl {
  std::uint16_t controlID = 0;
  std::uint16_t taskID = 0;
  QString name;
  bool isReprogrammable = false;
  bool isDivertable = false;
  bool isPersistentlyDivertable = false;
  bool isVirtual = false;
  std::optional<bool> isDiverted = std::nullopt;
  std::optional<std::uint16_t> remappedTo = std::nullopt;
  std::uint8_t group = 0;      // 1 to 8; 0 for none
  std::uint8_t groupMask = 0;  // bit k-1 set: can take the function of group k
  bool supportsRawXY = false;

  std::uint16_t id() const { return controlID; }
  std::uint16_t currentFunction() const { return remappedTo.value_or(controlID); }
  bool canTakeFunction(const ProgrammableControl& other) const;

  bool operator==(const ProgrammableControl&) const = default;
};

}  // namespace zor
