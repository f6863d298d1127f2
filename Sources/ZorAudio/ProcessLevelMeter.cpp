#include "ZorAudio/ProcessLevelMeter.h"

#include <QUuid>

#include "ZorAudio/AudioEngineError.h"
#include "ZorAudio/CA.h"
#include "ZorAudio/ProcessTapEqualizer.h"

namespace zor {

ProcessLevelMeter::ProcessLevelMeter(std::shared_ptr<AudioTapPlatform> platform)
    : platform_(std::move(platform)) {}

ProcessLevelMeter::~ProcessLevelMeter() {
  stop();
}

void ProcessLevelMeter::start(std::int32_t processID) {
  const AudioRegistry registry = platform_->registry();
  const auto process = CA::processObject(registry, processID);
  if (!process) throw AudioEngineError::ownProcessUnknown();
  const auto device = CA::defaultOutputDevice(registry);
  if (!device) throw AudioEngineError::noOutput();

  TapDescription description;
  description.kind = TapDescription::Kind::mixdownOf;
  description.processes = {*process};
  description.uuid = QUuid::createUuid();
  description.name = QStringLiteral("Zorvane level meter");
  description.isPrivate = true;
  description.muteBehavior = TapMuteBehavior::unmuted;  // the process stays audible

  // Nothing to report when the tap breaks down later: the level then reads nothing.
  auto pipeline = platform_->createPipeline(description, *device, QStringLiteral("Zorvane Meter"),
                                            RenderFunction{&renderEntry, this}, {});
  if (const auto result = pipeline->start(); result != 0)
    throw AudioEngineError::coreAudio(QStringLiteral("AudioDeviceStart"), result);
  // The previous tap, if any, goes now.
  pipeline_ = std::move(pipeline);
}

void ProcessLevelMeter::stop() {
  if (pipeline_) {
    pipeline_->destroy();
    pipeline_.reset();
  }
}

// The real-time thread, once per IO cycle: no allocation, no waiting, no call into the sound server.
void ProcessLevelMeter::renderEntry(void* context, AudioBufferList input, AudioBufferList output,
                                    std::int64_t tapBuffers) noexcept {
  auto* meter = static_cast<ProcessLevelMeter*>(context);
  ProcessTapEqualizer::zero(output);  // the meter's own device plays silence
  const std::int64_t tapIndex = static_cast<std::int64_t>(input.size()) - tapBuffers;
  if (tapIndex < 0 || tapIndex >= static_cast<std::int64_t>(input.size())) return;
  // Every sample of every channel of the tap: one buffer when it is interleaved, one buffer per
  // channel when it is planar.
  double sumSquares = 0;
  std::int64_t count = 0;
  for (std::size_t b = static_cast<std::size_t>(tapIndex); b < input.size(); ++b) {
    if (!input[b].data) continue;
    const auto* samples = static_cast<const float*>(input[b].data);
    const std::int64_t n = input[b].dataByteSize / 4;
    for (std::int64_t i = 0; i < n; ++i) sumSquares += double(samples[i]) * double(samples[i]);
    count += n;
  }
  if (count == 0) return;
  meter->accumulator_.tryAdd(sumSquares, count);
}

}  // namespace zor
