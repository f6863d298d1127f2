#pragma once

// Shows the on-screen notice when a device of the home page connects after having been away long
// enough (ConnectionAnnouncementPolicy: not in the first 10 s after start, not after an absence
// under 900 s), while announcements are on. A connecting device is given up to 6 s (12 checks half
// a second apart) to become ready with a battery reading, so the notice can show its battery.
//
//   ConnectionAnnouncer announcer(bus, model, SystemClock::shared(),
//   ConnectionAnnouncementPolicy(clock.now())); announcer.start();
//
// Main thread only. Events are taken one at a time; while the announcer waits for a device, later
// events wait in a stream of the newest 256.

#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>

#include "ZorCore/Events/EventBus.h"
#include "ZorCore/Manager/ConnectionAnnouncementPolicy.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/HUD/HUDContent.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

class ConnectionAnnouncer final : public QObject {
  Q_OBJECT

 public:
  static constexpr int readinessChecks = 12;
  static constexpr Duration readinessInterval = std::chrono::milliseconds(500);

  // `model` and `clock` must outlive the announcer.
  ConnectionAnnouncer(std::shared_ptr<EventBus> bus, AppModel& model, Clock& clock,
                      ConnectionAnnouncementPolicy policy, QObject* parent = nullptr);
  ~ConnectionAnnouncer() override;

  // Starts the policy afresh from now and starts listening (once; later calls do nothing).
  void start();
  bool isListening() const { return task_.has_value(); }
  const ConnectionAnnouncementPolicy& policy() const { return policy_; }

  // The notice of a connected device: its class's symbol, its name, its battery or "Connected".
  static HUDContent notice(const ManagedDevice& device);

 private:
  static Task<void> listen(QPointer<ConnectionAnnouncer> self, std::shared_ptr<AsyncChannel<ZorEvent>> events,
                           std::stop_token token);
  static Task<void> connected(QPointer<ConnectionAnnouncer> self, DeviceID id, std::stop_token token);

  std::shared_ptr<EventBus> bus_;
  AppModel& model_;
  Clock& clock_;
  ConnectionAnnouncementPolicy policy_;
  std::optional<TaskHandle> task_;
};

}  // namespace zor
