/*
 * Passes sink snapshots to watches and answers microphone calls from the inputs the test sets.
 * watchSinks() puts a handler into a shared map under a new number and returns a Watch whose
 * destructor takes it out again; publish() calls the handlers in the map. The input calls log
 * themselves before looking anything up, so failed ones show in the log too.
 */
#include "Support/ZorConnectivity/FakeAudioPlatform.h"

#include <vector>

namespace zor::test {

class FakeAudioPlatform::Watch final : public AudioWatch {
 public:
  Watch(std::weak_ptr<std::map<int, SinkHandler>> watchers, int id)
      : watchers_(std::move(watchers)), id_(id) {}
  ~Watch() override {
    // The map is held weakly, so a watch may outlive the platform; there is then nothing to erase.
    if (auto watchers = watchers_.lock()) watchers->erase(id_);
  }

 private:
  std::weak_ptr<std::map<int, SinkHandler>> watchers_;
  int id_;
};

void FakeAudioPlatform::publish(AudioSinkSnapshot snapshot) {
  current_ = snapshot;
  std::vector<SinkHandler> handlers;
  // Copied out first, because a handler that starts or drops a watch changes the map under the
  // loop.
  for (const auto& [id, handler] : *watchers_) handlers.push_back(handler);
  for (const auto& handler : handlers) handler(snapshot);
}

int FakeAudioPlatform::watchCount() const {
  return static_cast<int>(watchers_->size());
}

std::unique_ptr<AudioWatch> FakeAudioPlatform::watchSinks(SinkHandler changed) {
  const int id = nextWatcher_++;
  watchers_->emplace(id, changed);
  if (current_) changed(*current_);
  return std::make_unique<Watch>(watchers_, id);
}

Task<std::optional<AudioSourceRecord>> FakeAudioPlatform::defaultSource(std::stop_token) {
  calls << QStringLiteral("defaultSource");
  if (!defaultInput) co_return std::nullopt;
  const auto it = inputs.find(*defaultInput);
  if (it == inputs.end()) co_return std::nullopt;
  // A copy: co_return of the member itself would move it out, and the next read would find it empty.
  co_return AudioSourceRecord(it->second.record);
}

Task<std::optional<bool>> FakeAudioPlatform::sourceMute(QString source, std::stop_token) {
  calls << QStringLiteral("sourceMute ") + source;
  const auto it = inputs.find(source);
  if (it == inputs.end()) co_return std::nullopt;
  // With failingReads at 2, two reads give none and the third gives the switch.
  if (it->second.failingReads > 0) {
    --it->second.failingReads;
    co_return std::nullopt;
  }
  co_return it->second.muted;
}

Task<bool> FakeAudioPlatform::setSourceMute(QString source, bool muted, std::stop_token) {
  calls << QStringLiteral("setSourceMute %1 %2").arg(source).arg(muted ? 1 : 0);
  const auto it = inputs.find(source);
  if (it == inputs.end() || it->second.writeFails) co_return false;
  if (!it->second.ignoresWrites) it->second.muted = muted;
  co_return true;
}

}  // namespace zor::test
