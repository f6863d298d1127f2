/*
 * Flips the default input's mute switch in a chain of awaited platform calls, each of which can
 * end the toggle early with the result that fits its answer.
 */
#include "ZorConnectivity/Audio/MicrophoneMute.h"

#include <QCoreApplication>

namespace zor {

Task<MicrophoneMute::Result> MicrophoneMute::toggle(std::shared_ptr<AudioPlatform> platform,
                                                    std::stop_token token) {
  const auto source = co_await platform->defaultSource(token);
  if (!source || source->isMonitor) co_return Result::noInput();
  // The translated word stands in only for a missing name.
  const QString device = deviceName(*source).value_or(QCoreApplication::translate("Zorvane", "Microphone"));
  if (!source->canMute) co_return Result::notSupported(device);

  const auto before = co_await platform->sourceMute(source->name, token);
  const bool mute = !before.value_or(false);
  if (!co_await platform->setSourceMute(source->name, mute, token)) co_return Result::notSupported(device);

  const auto after = co_await platform->sourceMute(source->name, token);
  // A switch that cannot be read back is none, which equals neither true nor false, so it ends
  // here as well.
  if (after != mute) co_return Result::notSupported(device);
  co_return mute ? Result::muted(device) : Result::unmuted(device);
}

std::optional<QString> MicrophoneMute::deviceName(const AudioSourceRecord& source) {
  return source.description;
}

}  // namespace zor
