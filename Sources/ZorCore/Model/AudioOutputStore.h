#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "ZorCore/Model/AudioOutputSource.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor {

// The system's audio outputs as the pages see them. Main thread only.
class AudioOutputStore final : public QObject {
  Q_OBJECT

 public:
  using DefaultOutputHandler = std::function<void(const std::optional<AudioOutputDevice>&)>;

  explicit AudioOutputStore(QObject* parent = nullptr);
  ~AudioOutputStore() override;

  const AudioOutputList& outputs() const { return outputs_; }
  // Notifies only when the list differs from the stored one.
  void setOutputs(AudioOutputList outputs);

  // Called once after the first list, so a listener learns the starting default output, then after
  // every list that changed the default output's identifier (to or from none included).
  DefaultOutputHandler onDefaultOutputChange;

  // Starts following the source; a second call does nothing.
  void start(AudioOutputSource& source);

  std::optional<AudioOutputDevice> defaultOutput() const;
  std::optional<AudioOutputDevice> analogHeadphones() const;
  // Compares with the address upper-cased; outputs without an address never match.
  std::optional<AudioOutputDevice> outputForBluetoothAddress(const QString& address) const;

 signals:
  void changed();

 private:
  static Task<void> consume(QPointer<AudioOutputStore> store,
                            std::shared_ptr<AsyncChannel<AudioOutputList>> stream, std::stop_token token);
  void take(AudioOutputList list, bool first);

  AudioOutputList outputs_;
  std::optional<TaskHandle> task_;
};

}  // namespace zor
