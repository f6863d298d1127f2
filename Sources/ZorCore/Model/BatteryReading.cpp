/*
 * Builds a battery reading and turns it into display text, a low-battery verdict and a hash. A
 * reading may carry a percent, a coarse level, both or neither; comparablePercent() folds these
 * into one number, with percent taking priority, and isLow() starts from that.
 */
#include "ZorCore/Model/BatteryReading.h"

#include <algorithm>

namespace zor {

QString BatteryReading::Source::displayName() const {
  return as<VendorProtocol>() ? QCoreApplication::translate("Zorvane", "Vendor protocol")
                              : QCoreApplication::translate("Zorvane", "macOS");
}

QString BatteryReading::Source::detailText() const {
  return as<VendorProtocol>() ? QCoreApplication::translate("Zorvane", "Read from the device by Zorvane")
                              : QCoreApplication::translate("Zorvane", "Reported by macOS");
}

BatteryReading::BatteryReading(std::optional<int> percent, std::optional<CoarseLevel> level,
                               ChargingState charging, Source source, Precision precision,
                               QDateTime timestamp)
    : percent(percent ? std::optional<int>(std::clamp(*percent, 0, 100)) : std::nullopt),
      level(level),
      charging(charging),
      source(std::move(source)),
      precision(precision),
      timestamp(std::move(timestamp)) {}

int representativePercent(BatteryReading::CoarseLevel level) {
  switch (level) {
    case BatteryReading::CoarseLevel::critical:
      return 5;
    case BatteryReading::CoarseLevel::low:
      return 15;
    case BatteryReading::CoarseLevel::good:
      return 50;
    case BatteryReading::CoarseLevel::full:
      break;
  }
  return 100;
}

QString BatteryReading::displayValue() const {
  if (percent) {
    const QString value = QString::number(*percent) + QLatin1Char('%');
    return precision == Precision::coarseLevel ? QString(QChar(0x2248)) + value : value;
  }
  if (level) return zor::displayName(*level);
  return QStringLiteral("?");
}

// A reading that is charging, or has neither percent nor level, is never low.
bool BatteryReading::isLow(int threshold) const {
  if (charging == ChargingState::charging) return false;
  const auto value = comparablePercent();
  if (!value) return false;
  // A coarse reading with a level ignores threshold: good stands for 50, yet at a threshold of 60
  // it still isn't low, while critical and low count as low even at 0.
  if (precision == Precision::coarseLevel && level) {
    return *level == CoarseLevel::critical || *level == CoarseLevel::low;
  }
  return *value <= threshold;
}

std::optional<int> BatteryReading::comparablePercent() const {
  if (percent) return percent;
  if (level) return representativePercent(*level);
  return std::nullopt;
}

size_t qHash(const BatteryReading::Source& source, size_t seed) {
  const auto* vendor = source.as<BatteryReading::Source::VendorProtocol>();
  // The leading 1 or 2 separates the two kinds; the driver's identifier is mixed in only for a
  // vendor source.
  return vendor ? qHashMulti(seed, 1, vendor->driverID) : qHashMulti(seed, 2);
}

size_t qHash(const BatteryReading& r, size_t seed) {
  // -1 marks a missing percent or level; clamped percents start at 0, and so do the enum values.
  return qHashMulti(seed, r.percent.value_or(-1), r.level ? static_cast<int>(*r.level) : -1,
                    static_cast<int>(r.charging), r.source, static_cast<int>(r.precision), r.timestamp);
}

}  // namespace zor
