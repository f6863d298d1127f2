/*
 * Keeps the newest list of audio outputs and reports changes to it. start() spawns one coroutine
 * that reads complete lists from the source's stream and hands each to take(), which stores it and
 * compares the default output before and after. The lookups scan the stored list and return a copy
 * of the first match, or none.
 */
#include "ZorCore/Model/AudioOutputStore.h"

#include <algorithm>

namespace zor {
namespace {

std::optional<AudioOutputDevice> firstWhere(const AudioOutputList& list, auto predicate) {
  const auto it = std::find_if(list.begin(), list.end(), predicate);
  if (it == list.end()) return std::nullopt;
  return *it;
}

}  // namespace

AudioOutputStore::AudioOutputStore(QObject* parent) : QObject(parent) {}

AudioOutputStore::~AudioOutputStore() {
  if (task_) task_->cancel();
}

void AudioOutputStore::setOutputs(AudioOutputList outputs) {
  if (outputs == outputs_) return;
  outputs_ = std::move(outputs);
  emit changed();
}

void AudioOutputStore::start(AudioOutputSource& source) {
  if (task_) return;
  auto stream = source.start();
  task_ = spawn(
      [store = QPointer(this), stream](std::stop_token token) { return consume(store, stream, token); });
}

Task<void> AudioOutputStore::consume(QPointer<AudioOutputStore> store,
                                     std::shared_ptr<AsyncChannel<AudioOutputList>> stream,
                                     std::stop_token token) {
  bool first = true;
  while (auto list = co_await stream->next(token)) {
    // The guarded pointer is null once the store is destroyed, which can happen while next() is
    // suspended, so it is tested after every resumption.
    if (!store) co_return;
    store->take(std::move(*list), first);
    first = false;
  }
}

void AudioOutputStore::take(AudioOutputList list, bool first) {
  // Read before setOutputs() replaces the list it is taken from.
  const auto previous = defaultOutput();
  setOutputs(std::move(list));
  const auto current = defaultOutput();
  const auto idOf = [](const std::optional<AudioOutputDevice>& d) {
    return d ? std::optional(d->id) : std::nullopt;
  };
  // Identifiers decide, so a renamed default output emits changed() without calling the handler;
  // the first list calls it even when there is no default.
  if ((first || idOf(previous) != idOf(current)) && onDefaultOutputChange) onDefaultOutputChange(current);
}

std::optional<AudioOutputDevice> AudioOutputStore::defaultOutput() const {
  return firstWhere(outputs_, [](const AudioOutputDevice& d) { return d.isDefault; });
}

std::optional<AudioOutputDevice> AudioOutputStore::analogHeadphones() const {
  return firstWhere(outputs_, [](const AudioOutputDevice& d) { return d.isHeadphoneJack; });
}

std::optional<AudioOutputDevice> AudioOutputStore::outputForBluetoothAddress(const QString& address) const {
  // Only the argument is upper-cased; a stored address has to be upper-case already to match.
  const QString wanted = address.toUpper();
  return firstWhere(outputs_, [&](const AudioOutputDevice& d) { return d.bluetoothAddress == wanted; });
}

}  // namespace zor
