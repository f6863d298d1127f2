#pragma once

// What the sound page and the system equalizer panel show, as plain functions over the model's
// values, so tables can check them without widgets.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Audio/SystemEqualizerSettings.h"
#include "ZorCore/Audio/SystemEqualizerStatus.h"
#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Model/AudioOutputDevice.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

namespace SoundPresentation {

// The output is published by a driver that processes audio itself (a virtual device, another
// equalizer, a loopback), not by the system's own hardware back-ends. On the Mac that is any driver
// outside "com.apple."; on Linux every output's driver is outside it, so the sound server's hardware
// back-ends (ALSA, BlueZ) count as the system's own too.
bool runsOnOtherDriver(const AudioOutputDevice& output);
// "AC:80:0A:12:34:56" from any letter case, with ":" or "-" between the groups; other text as it
// is, upper-cased.
QString normalizedAddress(const QString& address);

// ---- System equalizer panel -------------------------------------------------------------------------

struct StatusLine {
  DynamicColor dot;
  DynamicColor text;
  QString message;
  bool operator==(const StatusLine&) const = default;
};
StatusLine statusLine(const SystemEqualizerStatus& status, bool isAvailable);
// The recovery buttons show only while permission is missing.
bool showsRecovery(const SystemEqualizerStatus& status);
// The warning about a default output that already processes system audio; none while blocked.
std::optional<QString> outputWarning(const SystemEqualizerStatus& status,
                                     const std::vector<AudioOutputDevice>& outputs);
// The detail line under "Prevent clipping".
QString clippingDetail(const SystemEqualizerSettings& settings);
// The detail line under "Separate curve for each output".
QString separateCurvesDetail(bool separateCurves, const std::optional<AudioOutputDevice>& currentOutput);
// The presets dropdown's label: the selected preset's name, or "Custom".
QString presetLabel(const std::optional<SystemEqualizerPreset>& selected);

// ---- Audio outputs ----------------------------------------------------------------------------------

// The managed device an output belongs to: the headphones assigned to the jack for the jack output;
// otherwise the first device whose Bluetooth address matches the output's, whatever their spelling.
std::shared_ptr<ManagedDevice> deviceFor(const AudioOutputDevice& output,
                                         const std::vector<std::shared_ptr<ManagedDevice>>& devices,
                                         const std::shared_ptr<ManagedDevice>& analogHeadphones);
// "Maker · USB · headphone jack": the parts present, the kind "virtual" for another driver's output.
QString detail(const AudioOutputDevice& output);
// The symbol of an output without a device picture.
QString symbol(const AudioOutputDevice& output);

}  // namespace SoundPresentation

}  // namespace zor
