/*
 * Derives the texts, colours, symbols and device matches for the sound page from the values passed
 * in. The functions keep no state of their own, so they can be called in any order; texts are
 * translated on each call. runsOnOtherDriver() decides both the warning and the "virtual" kind,
 * and normalizedAddress() brings both sides of the device match into one spelling.
 */
#include "ZorFeatures/Audio/SoundPresentation.h"

#include <QCoreApplication>
#include <QStringList>

namespace zor::SoundPresentation {
namespace {

QString ztr(const char* text) {
  // Text without a translation comes back unchanged.
  return QCoreApplication::translate("Zorvane", text);
}

}  // namespace

bool runsOnOtherDriver(const AudioOutputDevice& output) {
  return output.isThirdPartyDriver();
}

QString normalizedAddress(const QString& address) {
  // Only the spelling is evened out, nothing is validated: " ac-80 " becomes "AC:80", and blank
  // text becomes empty, which deviceFor() checks for.
  QString out = address.trimmed().toUpper();
  out.replace(u'-', u':');
  return out;
}

StatusLine statusLine(const SystemEqualizerStatus& status, bool isAvailable) {
  struct Colours {
    DynamicColor dot;
    DynamicColor text;
  };
  // The dot and the text are chosen separately: while running or starting only the dot is
  // coloured, while a missing permission or a failure colours the text too.
  const Colours colours = std::visit(
      [](const auto& c) -> Colours {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, SystemEqualizerStatus::Running>)
          return {Zor::success, Zor::secondary};
        if constexpr (std::is_same_v<C, SystemEqualizerStatus::Starting> ||
                      std::is_same_v<C, SystemEqualizerStatus::WaitingForAudio>)
          return {Zor::warning, Zor::secondary};
        if constexpr (std::is_same_v<C, SystemEqualizerStatus::NeedsPermission>)
          return {Zor::warning, Zor::warning};
        if constexpr (std::is_same_v<C, SystemEqualizerStatus::Blocked> ||
                      std::is_same_v<C, SystemEqualizerStatus::Failed>)
          return {Zor::danger, Zor::danger};
        // Every other status ends up here, so a newly added one compiles without a colour of its
        // own and shows as secondary.
        return {Zor::secondary, Zor::secondary};
      },
      status.value());
  // Availability replaces only the message; the colours still follow the status.
  return {colours.dot, colours.text,
          isAvailable ? status.displayText() : ztr("Not available in this build.")};
}

bool showsRecovery(const SystemEqualizerStatus& status) {
  return status.as<SystemEqualizerStatus::NeedsPermission>() != nullptr;
}

std::optional<QString> outputWarning(const SystemEqualizerStatus& status,
                                     const std::vector<AudioOutputDevice>& outputs) {
  if (status.as<SystemEqualizerStatus::Blocked>()) return std::nullopt;
  for (const AudioOutputDevice& output : outputs) {
    // The first default output settles the answer. Without a default output there is no warning.
    if (!output.isDefault) continue;
    if (!runsOnOtherDriver(output)) return std::nullopt;
    return ztr("“%1” is the current output and already processes system audio. Choose your headphones or "
               "speakers as the output to use this equalizer.")
        .arg(output.name);
  }
  return std::nullopt;
}

QString clippingDetail(const SystemEqualizerSettings& settings) {
  const double preamp = settings.preampDB();
  // A lowering that rounds to 0.0 dB (a curve of cuts whose filters overlap by a hair) is no lowering
  // to speak of.
  if (preamp <= -0.05) {
    // The gain is negative, so its sign is flipped for the text: -6.04 reads as 6.0 dB, while
    // -0.04 gets the general text below.
    return ztr("Overall level lowered by %1 dB to make room for the highest boost.")
        .arg(QString::asprintf("%.1f", -preamp));
  }
  return ztr("Lowers the overall level by the highest boost so loud passages never distort.");
}

QString separateCurvesDetail(bool separateCurves, const std::optional<AudioOutputDevice>& currentOutput) {
  // With the setting on but no current output there is no name to put in, so the general text is
  // used.
  if (separateCurves && currentOutput) {
    return ztr("Editing the curve for %1. Switch the output and its own curve comes back.")
        .arg(currentOutput->name);
  }
  return ztr("Headphones and speakers each keep their own curve, applied when they become the output.");
}

QString presetLabel(const std::optional<SystemEqualizerPreset>& selected) {
  return selected ? selected->name : ztr("Custom");
}

std::shared_ptr<ManagedDevice> deviceFor(const AudioOutputDevice& output,
                                         const std::vector<std::shared_ptr<ManagedDevice>>& devices,
                                         const std::shared_ptr<ManagedDevice>& analogHeadphones) {
  // The jack is settled before any address is looked at. The result is null when no headphones are
  // assigned to it.
  if (output.isHeadphoneJack) return analogHeadphones;
  if (!output.bluetoothAddress) return nullptr;
  const QString wanted = normalizedAddress(*output.bluetoothAddress);
  // Otherwise a blank address would match a device whose address is blank too.
  if (wanted.isEmpty()) return nullptr;
  for (const auto& device : devices) {
    const auto& address = device->snapshot().bluetoothAddress;
    if (address && normalizedAddress(*address) == wanted) return device;
  }
  return nullptr;
}

QString detail(const AudioOutputDevice& output) {
  QStringList parts;
  // Missing parts are left out of the list, so join() puts no stray separator at the start or the
  // end.
  if (output.manufacturer) parts << *output.manufacturer;
  parts << (runsOnOtherDriver(output) ? ztr("virtual") : displayName(output.transport));
  if (output.isHeadphoneJack) parts << ztr("headphone jack");
  return parts.join(QStringLiteral(" · "));
}

QString symbol(const AudioOutputDevice& output) {
  // The jack flag takes precedence over the symbol of the transport.
  if (output.isHeadphoneJack) return QStringLiteral("headphones");
  return symbolName(output.transport);
}

}  // namespace zor::SoundPresentation
