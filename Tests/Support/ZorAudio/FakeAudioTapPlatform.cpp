/*
 * Stands in for the audio system in tests of the tap, with a hand-built registry, scripted results
 * and errors, and render cycles run on demand. createPipeline() hands out a FakePipeline and keeps
 * a shared record of it, so a test can still read how it was set up, muted or destroyed once the
 * object is gone. Platform and pipelines note their calls in one list, which shows the order
 * across both. changeDefaultOutput() and runCycle() act as the system, calling the listeners and
 * the render function that were handed in.
 */
#include "Support/ZorAudio/FakeAudioTapPlatform.h"

namespace zor::test {

namespace {

// Refers to the platform without owning it, so the platform must outlive its pipelines: even the
// destructor may write to its calls.
class FakePipeline final : public AudioTapPipeline {
 public:
  FakePipeline(std::shared_ptr<FakeAudioTapPlatform::PipelineRecord> record, FakeAudioTapPlatform& platform,
               QString outputName)
      : record_(std::move(record)), platform_(platform), outputName_(std::move(outputName)) {}
  ~FakePipeline() override { destroy(); }

  QString outputName() const override { return outputName_; }
  double sampleRate() const override { return platform_.sampleRate; }
  std::int64_t tapBuffers() const override { return 2; }
  QString formatDescription() const override {
    // Fixed text, which does not follow the platform's sampleRate.
    return QStringLiteral("48000 Hz, 2 ch, 32-bit, planar, 2 buffer(s); device input streams 0");
  }
  std::int32_t start() override {
    platform_.calls << QStringLiteral("start");
    // A nonzero startResult is a failed start: it is returned as it is, and the record shows the
    // pipeline as not started.
    record_->started = platform_.startResult == 0;
    return platform_.startResult;
  }
  void setMuteBehavior(TapMuteBehavior behavior) override {
    platform_.calls << QStringLiteral("mute");
    // Thrown after the call is noted but before the record changes, so muteBehavior keeps its
    // previous value.
    if (platform_.muteError) throw *platform_.muteError;
    record_->muteBehavior = behavior;
  }
  void destroy() override {
    // An explicit destroy() followed by the destructor leaves a single "destroy" in calls.
    if (record_->destroyed) return;
    platform_.calls << QStringLiteral("destroy");
    record_->destroyed = true;
  }

 private:
  std::shared_ptr<FakeAudioTapPlatform::PipelineRecord> record_;
  FakeAudioTapPlatform& platform_;
  QString outputName_;
};

}  // namespace

// Object ids 30, 40 and 50 are in use from the start. The default output is given by node name,
// "speakers", not by its description.
FakeAudioTapPlatform::FakeAudioTapPlatform() {
  addClient(30, 3030, QStringLiteral("wireplumber"));
  addClient(40, processID, QStringLiteral("zorvane"));
  addOutput(50, QStringLiteral("speakers"), QStringLiteral("Speakers"));
  state.defaultOutputName = QStringLiteral("speakers");
}

AudioRegistry FakeAudioTapPlatform::registry() {
  return state;
}

std::unique_ptr<AudioTapPipeline> FakeAudioTapPlatform::createPipeline(
    const TapDescription& description, std::uint32_t outputDevice, const QString& aggregateName,
    RenderFunction render, std::function<void(std::int32_t)> failed) {
  calls << QStringLiteral("create");
  // A failed creation is noted in calls but adds no record, so runCycle() goes on using the
  // pipeline before it.
  if (createError) throw *createError;
  auto record = std::make_shared<PipelineRecord>();
  record->description = description;
  record->outputDevice = outputDevice;
  record->aggregateName = aggregateName;
  record->render = render;
  record->failed = std::move(failed);
  pipelines.push_back(record);
  const auto* node = state.find(outputDevice);
  // Device 50 gives "Speakers"; an unknown device, or a node without a description, gives
  // "Output".
  const auto name = node ? node->properties.value(QStringLiteral("node.description")) : QString();
  return std::make_unique<FakePipeline>(record, *this, name.isEmpty() ? QStringLiteral("Output") : name);
}

std::int32_t FakeAudioTapPlatform::addDefaultOutputListener(std::function<void()> changed, ListenerID& id) {
  calls << QStringLiteral("listen");
  // On failure id is left untouched and no listener is kept.
  if (listenerResult != 0) return listenerResult;
  id = nextListener_++;
  listeners_[id] = std::move(changed);
  return 0;
}

void FakeAudioTapPlatform::removeDefaultOutputListener(ListenerID id) {
  calls << QStringLiteral("unlisten");
  listeners_.erase(id);
}

void FakeAudioTapPlatform::addOutput(std::uint32_t node, const QString& nodeName, const QString& description,
                                     std::uint32_t owner, bool linkGroup) {
  QMap<QString, QString> properties{{QStringLiteral("node.name"), nodeName},
                                    {QStringLiteral("media.class"), QStringLiteral("Audio/Sink")}};
  // Optional properties are left out rather than stored empty; an owner of 0 means that the node
  // has no client.
  if (!description.isEmpty()) properties[QStringLiteral("node.description")] = description;
  if (owner != 0) properties[QStringLiteral("client.id")] = QString::number(owner);
  if (linkGroup) properties[QStringLiteral("node.link-group")] = QStringLiteral("group-") + nodeName;
  state.put(node, AudioObjectType::node, properties);
}

void FakeAudioTapPlatform::addClient(std::uint32_t client, std::int32_t pid, const QString& binary,
                                     const QString& applicationID) {
  QMap<QString, QString> properties{{QStringLiteral("pipewire.sec.pid"), QString::number(pid)},
                                    {QStringLiteral("application.process.binary"), binary}};
  if (!applicationID.isEmpty()) properties[QStringLiteral("application.id")] = applicationID;
  state.put(client, AudioObjectType::client, properties);
}

void FakeAudioTapPlatform::changeDefaultOutput(std::optional<QString> nodeName) {
  state.defaultOutputName = std::move(nodeName);
  // Iterates over a copy, because a callback may add or remove listeners. One removed during the
  // round is still called in it.
  const auto current = listeners_;
  for (const auto& [id, changed] : current) changed();
}

FakeAudioTapPlatform::Cycle FakeAudioTapPlatform::runCycle(float left, float right, std::int64_t frames) {
  Cycle cycle;
  // Only the newest pipeline is run. Without one, or once it is destroyed, the cycle comes back
  // with empty channels, which a test can tell from silence.
  if (pipelines.empty() || pipelines.back()->destroyed) return cycle;
  std::vector<float> inLeft(frames, left), inRight(frames, right);
  // Filled beforehand, so samples that the render function leaves alone read back as -7 and not as
  // silence.
  cycle.left.assign(frames, -7.0f);
  cycle.right.assign(frames, -7.0f);
  // Four bytes for each float sample: 512 frames make 2048 bytes per channel.
  const auto bytes = static_cast<std::uint32_t>(frames * 4);
  const AudioBuffer input[2] = {{1, bytes, inLeft.data()}, {1, bytes, inRight.data()}};
  const AudioBuffer output[2] = {{1, bytes, cycle.left.data()}, {1, bytes, cycle.right.data()}};
  const auto& render = pipelines.back()->render;
  // Runs on the caller's thread; the input samples are locals, so the render function must not
  // keep pointers to them.
  render.call(render.context, AudioBufferList(input), AudioBufferList(output), 2);
  return cycle;
}

}  // namespace zor::test
