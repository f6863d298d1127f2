/*
 * Classifies an audio output by its driver, draws a Bluetooth address out of its identifier, and
 * hashes it for Qt's containers.
 */
#include "ZorCore/Model/AudioOutputDevice.h"

#include <QStringList>

#include "ZorCore/Support/Graphemes.h"

namespace zor {
namespace {

// The flag keeps an absent text distinct from an empty one.
size_t hashOptional(const std::optional<QString>& value, size_t seed) {
  return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

bool isHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

bool AudioOutputDevice::isThirdPartyDriver() const {
  if (!driverBundleID) return false;
  // The sound server's hardware back-ends are the system's own drivers; virtual sinks of other
  // programs ("PipeWire", "module-…") are not.
  const QString driver = driverBundleID->toLower();
  // The "com.apple." prefix is matched with case, the other two without.
  return !(driverBundleID->startsWith(QStringLiteral("com.apple.")) ||
           driver.startsWith(QLatin1String("alsa")) || driver.startsWith(QLatin1String("bluez")));
}

std::optional<QString> AudioOutputDevice::bluetoothAddressFromUID(QStringView uid) {
  // Six pairs and five hyphens make 17 characters; whatever follows them is ignored.
  const auto ends = characterEnds(uid, 17);
  const QStringView head = uid.first(ends.empty() ? 0 : ends.back());
  QStringList groups;
  for (const QStringView piece : head.tokenize(u'-', Qt::SkipEmptyParts)) {
    if (piece.size() != 2 || !isHexDigit(piece[0]) || !isHexDigit(piece[1])) return std::nullopt;
    groups.append(piece.toString());
  }
  // Five pairs, for example, give no address.
  if (groups.size() != 6) return std::nullopt;
  return groups.join(u':').toUpper();
}

// Each result seeds the next step, so the same text as manufacturer or as driver counts
// differently.
size_t qHash(const AudioOutputDevice& d, size_t seed) {
  seed = qHashMulti(seed, d.id, d.name, rawValue(d.transport), d.isDefault, d.isHeadphoneJack);
  seed = hashOptional(d.manufacturer, seed);
  seed = hashOptional(d.bluetoothAddress, seed);
  return hashOptional(d.driverBundleID, seed);
}

}  // namespace zor
