/*
 * Describes one battery reading: how full, in what charging state, from which source, how precise
 * and when. The constructor clamps percent and takes the other values as given. Source is a closed
 * choice between two kinds, made through its factories and inspected with as<C>().
 */
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>
#include <variant>

#include "ZorCore/Support/EnumTable.h"

namespace zor {

// A device's battery level as the whole system carries it.
struct BatteryReading {
  // Ordered: critical < low < good < full.
  enum class CoarseLevel { critical, low, good, full };
  // Only charging changes the result of isLow(); the other states, error and unknown included,
  // leave it to the level.
  enum class ChargingState { discharging, charging, full, error, unknown };
  // Whether `percent` is exact or stands for a coarse level.
  enum class Precision { percentage, coarseLevel };

  // Where the reading came from.
  class Source {
   public:
    struct VendorProtocol {
      QString driverID;  // DriverDescriptor.identifier of the driver that read it
      bool operator==(const VendorProtocol&) const = default;
    };
    struct OperatingSystem {
      bool operator==(const OperatingSystem&) const = default;
    };

    static Source vendorProtocol(QString driverID) { return Source(VendorProtocol{std::move(driverID)}); }
    static Source operatingSystem() { return Source(OperatingSystem{}); }

    // Null when the source is of the other kind. The pointer refers into this object, so it must
    // not be used after the object is gone or reassigned.
    template <typename C>
    const C* as() const {
      return std::get_if<C>(&case_);
    }
    QString displayName() const;
    QString detailText() const;

    bool operator==(const Source&) const = default;

   private:
    // Private, so a Source comes from one of the two factories or from another Source.
    explicit Source(std::variant<VendorProtocol, OperatingSystem> c) : case_(std::move(c)) {}
    std::variant<VendorProtocol, OperatingSystem> case_;
  };

  // A present percent is clamped to 0…100.
  BatteryReading(std::optional<int> percent, std::optional<CoarseLevel> level, ChargingState charging,
                 Source source, Precision precision, QDateTime timestamp);

  // May be set together with level; displayValue() and comparablePercent() then prefer percent.
  // The clamp runs only in the constructor, so code that assigns this field has to keep to 0…100
  // itself.
  std::optional<int> percent;
  std::optional<CoarseLevel> level;
  ChargingState charging;
  Source source;
  // With coarseLevel, displayValue() puts ≈ before percent, and isLow() judges by level, if there
  // is one, instead of by threshold.
  Precision precision;
  QDateTime timestamp;

  // "42%", "≈50%" for a coarse reading, the level's name without a percent, else "?".
  QString displayValue() const;
  // The threshold is inclusive: an exact 20% is low at a threshold of 20.
  bool isLow(int threshold) const;
  // percent, else the level's representative percent.
  std::optional<int> comparablePercent() const;

  // timestamp counts too, so two otherwise identical readings taken at different times are
  // unequal.
  bool operator==(const BatteryReading&) const = default;
};

// 5, 15, 50, 100.
int representativePercent(BatteryReading::CoarseLevel level);

// These names are what displayValue() shows when a reading has a level but no percent.
template <>
struct EnumTable<BatteryReading::CoarseLevel> {
  using E = BatteryReading::CoarseLevel;
  static constexpr const char* typeName = "CoarseLevel";
  static constexpr EnumCase<E> cases[] = {
      {E::critical, "critical", QT_TRANSLATE_NOOP("Zorvane", "Critical")},
      {E::low, "low", QT_TRANSLATE_NOOP("Zorvane", "Low")},
      {E::good, "good", QT_TRANSLATE_NOOP("Zorvane", "Good")},
      {E::full, "full", QT_TRANSLATE_NOOP("Zorvane", "Full")},
  };
};

template <>
struct EnumTable<BatteryReading::ChargingState> {
  using E = BatteryReading::ChargingState;
  static constexpr const char* typeName = "ChargingState";
  static constexpr EnumCase<E> cases[] = {
      {E::discharging, "discharging", QT_TRANSLATE_NOOP("Zorvane", "On battery")},
      {E::charging, "charging", QT_TRANSLATE_NOOP("Zorvane", "Charging")},
      {E::full, "full", QT_TRANSLATE_NOOP("Zorvane", "Fully charged")},
      {E::error, "error", QT_TRANSLATE_NOOP("Zorvane", "Charging error")},
      {E::unknown, "unknown", QT_TRANSLATE_NOOP("Zorvane", "Unknown")},
  };
};

template <>
struct EnumTable<BatteryReading::Precision> {
  using E = BatteryReading::Precision;
  static constexpr const char* typeName = "Precision";
  static constexpr EnumCase<E> cases[] = {
      {E::percentage, "percentage"},
      {E::coarseLevel, "coarseLevel"},
  };
};

size_t qHash(const BatteryReading::Source& source, size_t seed = 0);
size_t qHash(const BatteryReading& reading, size_t seed = 0);

}  // namespace zor
