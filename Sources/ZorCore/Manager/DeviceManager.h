#pragma once

// The one owner of every device the system knows. It runs the discovery sources and merges their
// lists, keeps one ManagedDevice per DeviceID, binds a driver to each, opens and closes driver
// sessions and retries devices that failed.
//
//   DeviceManager manager(registry, transports, {hid, bluetooth}, repository, bus, settings,
//                         DeviceManager::Timing(), SystemClock::shared());
//   co_await manager.start();
//   ... manager.devices() is what the pages show; devicesChanged() on every new list ...
//   co_await manager.stop();   // no session open and no task of the manager running afterwards
//
// A main-thread object: every call comes from the main thread and every task it starts runs there.
// Each await lets merges, session events, user operations and other attempts run in between, so
// every continuation re-checks the manager (held weakly) and the attempt's session token.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <vector>

#include "ZorCore/Discovery/DeviceMerger.h"
#include "ZorCore/Discovery/DiscoverySource.h"
#include "ZorCore/Drivers/DriverRegistry.h"
#include "ZorCore/Events/EventBus.h"
#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Manager/ProfileStore.h"
#include "ZorCore/Model/ActionPerforming.h"
#include "ZorCore/Model/ButtonActivity.h"
#include "ZorCore/Persistence/ButtonConfiguration.h"
#include "ZorCore/Persistence/DeviceRepository.h"
#include "ZorCore/Persistence/KnownDevice.h"
#include "ZorCore/Support/AsyncSerialGate.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Support/TaskScope.h"
#include "ZorCore/Transport/TransportProvider.h"

namespace zor {

class ZorSettings;

class DeviceManager final : public QObject {
  Q_OBJECT

 public:
  // The manager's time constants.
  struct Timing {
    // A session's connect().
    Duration connectTimeout = std::chrono::seconds(20);
    // Each read after a connection, every battery read and capability operation.
    Duration operationTimeout = std::chrono::seconds(10);
    // The pause of the maintenance loop, counted from the end of the previous pass.
    Duration maintenanceInterval = std::chrono::seconds(30);
    // After the k-th consecutive failure a device is tried again after the k-th delay; the last
    // delay stands for every later failure. Empty: failed devices are not retried.
    std::vector<Duration> retryDelays{std::chrono::seconds(5), std::chrono::seconds(15),
                                      std::chrono::seconds(60), std::chrono::seconds(300)};
  };

  using Devices = std::vector<std::shared_ptr<ManagedDevice>>;
  using Permissions = std::map<ConnectionRequirement, PermissionStatus>;
  using ZorActionHandler = std::function<void(ZorAction)>;

  // Stores its collaborators and starts nothing. `settings` and `clock` must outlive the manager.
  DeviceManager(DriverRegistry registry, std::shared_ptr<TransportProvider> transports,
                std::vector<std::shared_ptr<DiscoverySource>> sources,
                std::shared_ptr<DeviceRepository> repository, std::shared_ptr<EventBus> bus,
                ZorSettings& settings, Timing timing, Clock& clock, QObject* parent = nullptr);
  // Asks every task the manager started to stop, without waiting for them.
  ~DeviceManager() override;

  // --- life cycle ---------------------------------------------------------------------------------

  // Refreshes the permissions, loads the known devices, starts one task per discovery source and the
  // maintenance loop. Does nothing while running.
  Task<void> start(std::stop_token token = {});
  // Cancels the source tasks, the maintenance loop and every connection attempt, stops every source,
  // closes every device's session (idle with a driver, noDriver without; a failed device stays
  // failed) and waits for the manager's tasks to end. Also when not running. `token` cuts its waits
  // short.
  Task<void> stop(std::stop_token token = {});
  // Asks every source, in order, for its list again; the lists arrive like any other.
  Task<void> rescan(std::stop_token token = {});
  // Registers no observation.
  std::shared_ptr<ManagedDevice> device(const DeviceID& id) const;

  // --- observed state: changed() after every change, devicesChanged() after every new list -------

  // Every device, present or not: connected first, then those with a driver, then by display name.
  const Devices& devices() const { return devices_; }
  // The last known state of each permission a driver may need.
  const Permissions& permissions() const { return permissions_; }
  bool isRunning() const { return isRunning_; }
  // When a merged discovery list was last applied.
  const std::optional<QDateTime>& lastDiscoveryUpdate() const { return lastDiscoveryUpdate_; }
  // The last diverted button press and what it did.
  const std::optional<ButtonActivity>& lastButtonActivity() const { return lastButtonActivity_; }

  // --- collaborators --------------------------------------------------------------------------------

  const DriverRegistry& registry() const { return registry_; }
  const std::shared_ptr<EventBus>& bus() const { return bus_; }
  ZorSettings& settings() const { return settings_; }
  const Timing& timing() const { return timing_; }

  // False opens no driver session at all (snapshot mode). True by default.
  bool allowsDriverSessions() const { return allowsDriverSessions_; }
  void setAllowsDriverSessions(bool value) { allowsDriverSessions_ = value; }
  // Carries button actions out on the desktop.
  const std::shared_ptr<ActionPerforming>& actionPerformer() const { return actionPerformer_; }
  void setActionPerformer(std::shared_ptr<ActionPerforming> performer) {
    actionPerformer_ = std::move(performer);
  }
  // Applies the automatic profile after every successful connection while it exists; held weakly.
  ProfileStore* profileStore() const { return profileStore_.data(); }
  void setProfileStore(ProfileStore* store) { profileStore_ = store; }
  // Called for a button assigned to one of the application's own actions.
  const ZorActionHandler& zorActionHandler() const { return zorActionHandler_; }
  void setZorActionHandler(ZorActionHandler handler) { zorActionHandler_ = std::move(handler); }

  // --- sessions -------------------------------------------------------------------------------------

  // One connection attempt. Never throws: the outcome shows on the device (waitingForPermission,
  // ready, or failed with its message and a retry time). Stopping `token` abandons the attempt: its
  // session is disconnected and nothing is recorded.
  Task<void> connect(std::shared_ptr<ManagedDevice> device, std::stop_token token = {});
  // The user's disconnection: no automatic connection until the user connects again or the device
  // turns from not connected to connected.
  Task<void> disconnect(std::shared_ptr<ManagedDevice> device, std::stop_token token = {});

  // --- capability operations -----------------------------------------------------------------------

  // Runs one read or change of a ready device's own settings under the operation timeout:
  //
  //   DPIState read = co_await manager.perform(
  //       "Set DPI", device, true,
  //       [](CapabilityHandles h, std::stop_token t) { return h.dpi->setDPI(1600, std::move(t)); });
  //
  // operation(CapabilityHandles, std::stop_token) -> Task<T> gets a copy of the device's handles taken
  // at the start; it runs in a task of its own and must own what it uses (it is not a coroutine lambda
  // with captures). Throws DriverError::notConnected at once, without running it, unless the device is
  // ready. Otherwise success clears the device's last error and, when logsSuccess, stamps its last
  // update and publishes settingApplied with the description; any failure (the operation's error,
  // DriverError::timeout naming the description, CancellationError when `token` stops) becomes the
  // last error, is published as a failure event and is thrown on.
  template <typename Operation>
  auto perform(QString description, std::shared_ptr<ManagedDevice> device, bool logsSuccess,
               Operation operation, std::stop_token token = {})
      -> Task<TaskResultOf<Operation, CapabilityHandles, std::stop_token>>;
  // perform() with logsSuccess false.
  template <typename Operation>
  auto read(QString description, std::shared_ptr<ManagedDevice> device, Operation operation,
            std::stop_token token = {}) -> Task<TaskResultOf<Operation, CapabilityHandles, std::stop_token>> {
    return perform(std::move(description), std::move(device), false, std::move(operation), std::move(token));
  }

  // "Heading: message", the heading being the description with its first character upper-cased;
  // the message alone when it already contains the description.
  static QString failureText(const QString& description, const QString& message);
  // The error's own message when it has one, else its textual form.
  static QString messageOf(const std::exception_ptr& error);

  // --- battery -------------------------------------------------------------------------------------

  // Reads a ready device's battery through its own protocol under the operation timeout and records
  // it. A failure marks the device failed and closes its session; an outcome that arrives after the
  // session it was read on has gone changes nothing. Never throws.
  Task<void> refreshBattery(std::shared_ptr<ManagedDevice> device, std::stop_token token = {});
  // The device's samples of the last `days` days, oldest first; empty when the repository fails.
  Task<std::vector<BatterySample>> batteryHistory(std::shared_ptr<ManagedDevice> device, std::int64_t days,
                                                  std::stop_token token = {});

  // --- permissions ---------------------------------------------------------------------------------

  // Asks the transport provider for Input Monitoring, then Bluetooth, and stores what changed.
  Task<void> refreshPermissions(std::stop_token token = {});
  // Asks the system for the permission (it may prompt), stores the answer (observers always hear of
  // it) and connects the devices that waited for it. Returns the answer.
  Task<PermissionStatus> requestPermission(ConnectionRequirement requirement, std::stop_token token = {});
  // Refreshes both permissions, then connects the devices waiting for Input Monitoring and then
  // those waiting for Bluetooth, when granted.
  Task<void> retryWaitingDevices(std::stop_token token = {});

  // --- known devices -------------------------------------------------------------------------------

  // The user's own name: trimmed; blank or none clears it. Stored at once.
  void rename(const std::shared_ptr<ManagedDevice>& device, std::optional<QString> name);
  // Whether the device connects by itself from the next automatic connection or retry on. Stored at
  // once; connects or disconnects nothing.
  void setAutoConnect(bool value, const std::shared_ptr<ManagedDevice>& device);
  // Removes the device's record and battery history. An absent device leaves the list; a present one
  // stays as a newly seen device would be: no alias, connecting automatically, its driver bound again.
  Task<void> forget(std::shared_ptr<ManagedDevice> device, std::stop_token token = {});

  // --- buttons -------------------------------------------------------------------------------------
  //
  // What each programmable control does, in three layers stored per device key: remaps inside the
  // mouse, global assignments and per-application assignments (actions on the desktop). A control is
  // diverted exactly while it has an assignment anywhere, and a diverted control carries no remap.
  // Every operation of one device runs in that device's turn, one after the other, so none of them
  // works from maps another one is about to replace. `control` and `controls` are the records as the
  // caller last read them; each operation returns the control as the device reports it afterwards.

  // The global assignment of the control (none clears it); drops the control's remap.
  Task<ProgrammableControl> setButtonAssignment(std::optional<ButtonAssignment> assignment,
                                                ProgrammableControl control,
                                                std::shared_ptr<ManagedDevice> device,
                                                std::stop_token token = {});
  // The control's assignment while `app` is frontmost (none clears it). A control that performs another
  // control's function keeps that function elsewhere as a click of the Mac, or is refused when that
  // function has no click.
  Task<ProgrammableControl> setButtonAssignment(std::optional<ButtonAssignment> assignment,
                                                ProgrammableControl control, QString app,
                                                std::shared_ptr<ManagedDevice> device,
                                                std::stop_token token = {});
  // Lists the application with no assignment yet. No device work.
  void addButtonApp(const QString& app, const std::shared_ptr<ManagedDevice>& device);
  // Removes the application once each of its controls has been diverted again or handed back.
  Task<void> removeButtonApp(QString app, std::vector<ProgrammableControl> controls,
                             std::shared_ptr<ManagedDevice> device, std::stop_token token = {});
  // Makes the control perform the target's function inside the mouse (the control itself: its own
  // function); drops every assignment of the control.
  Task<ProgrammableControl> remapButton(ProgrammableControl control, ProgrammableControl target,
                                        std::shared_ptr<ManagedDevice> device, std::stop_token token = {});
  // Hands the control back to the mouse without touching the stored settings.
  Task<ProgrammableControl> clearButtonDiversion(ProgrammableControl control,
                                                 std::shared_ptr<ManagedDevice> device,
                                                 std::stop_token token = {});
  // The device's three stored maps.
  ButtonConfiguration buttonConfiguration(const ManagedDevice& device) const;
  // Stores the configuration (a remapped control keeps no assignment) and brings the device in line.
  // A failure leaves the configuration stored and the device partly updated.
  Task<void> applyButtonConfiguration(ButtonConfiguration configuration,
                                      std::shared_ptr<ManagedDevice> device, std::stop_token token = {});
  // Brings a newly connected device in line with the stored maps: remaps, then diversions, each in
  // ascending control order, up to the first failure, which is logged. Never throws.
  Task<void> reapplyButtonRemaps(std::shared_ptr<ManagedDevice> device, std::stop_token token = {});
  // The assignments in force while `app` is frontmost.
  ButtonAssignments effectiveButtonAssignments(const ManagedDevice& device,
                                               const std::optional<QString>& app) const;

  // Tasks the manager started that have not ended yet (discovery, maintenance, attempts, event
  // loops, closes and repository writes).
  std::size_t runningTaskCount() const;

 signals:
  void changed();
  void devicesChanged();

 private:
  using Self = QPointer<DeviceManager>;
  using Device = std::shared_ptr<ManagedDevice>;

  // Observed setters.
  void setDevices(Devices value);
  void setPermission(ConnectionRequirement requirement, PermissionStatus status);
  void setIsRunning(bool value);
  void setLastDiscoveryUpdate(std::optional<QDateTime> value);
  void setLastButtonActivity(std::optional<ButtonActivity> value);

  // Life cycle (DeviceManager.cpp).
  static Task<void> runStart(Self self, std::stop_token token);
  static Task<void> runStop(Self self, std::stop_token token);
  static Task<void> runSource(Self self, DiscoverySourceKind kind,
                              std::shared_ptr<AsyncChannel<DiscoverySource::DeviceList>> stream,
                              std::stop_token token);
  static Task<void> runMaintenance(Self self, Clock& clock, Duration interval, std::stop_token token);
  static Task<void> maintenanceTick(Self self, std::stop_token token);

  // Discovery and binding (DeviceManagerDiscovery.cpp).
  void applyMerged();
  void apply(std::vector<DiscoveredDevice> merged);
  void bindDriver(ManagedDevice& device);
  void handleConnectionTransition(const Device& device, bool wasConnected);
  void autoConnectIfReady(const Device& device);
  bool hasRequiredInterfaces(const ManagedDevice& device) const;
  void resort();
  void takePairedDevices(const ManagedDevice& receiver, std::vector<DiscoveredDevice> children);
  void mergeReceiverChildren();
  // Starts work at once, or, during a merge, as soon as the merge has finished, so that no task runs
  // in the middle of one.
  void startSoon(std::function<void()> start);
  void startConnecting(const Device& device);
  void startClosing(const Device& device, DriverStatus newStatus);

  // Connection and sessions (DeviceManagerConnection.cpp).
  static Task<void> attempt(Self self, Device device, std::stop_token token);
  static Task<void> adopt(Self self, Device device, std::shared_ptr<DriverSession> session, QUuid token,
                          CapabilityHandles handles, std::stop_token stop);
  static Task<void> dropFailedAttempt(Self self, Device device, std::shared_ptr<DriverSession> session,
                                      QUuid token, std::exception_ptr error);
  static Task<void> closeSession(Self self, Device device, DriverStatus newStatus, std::stop_token token);
  static Task<void> readInitialState(Self self, Device device, QUuid token, std::stop_token stop);
  void observeEvents(const std::shared_ptr<DriverSession>& session, const Device& device, QUuid token);
  static Task<void> runEvents(Self self, std::weak_ptr<ManagedDevice> device,
                              std::shared_ptr<AsyncChannel<DriverEvent>> events, QUuid token,
                              std::stop_token stop);
  void handle(const DriverEvent& event, const Device& device);
  void fail(ManagedDevice& device, std::exception_ptr error, const QString& operation);
  // idle with a driver bound, noDriver without.
  DriverStatus closedStatus(const ManagedDevice& device) const;

  // Capability operations (DeviceManagerOperations.cpp).
  using ErasedOperation = std::function<Task<void>(CapabilityHandles, std::stop_token)>;
  static Task<void> runPerform(Self self, QString description, Device device, bool logsSuccess,
                               ErasedOperation operation, std::stop_token token);
  template <typename T>
  static Task<void> keepResult(Task<T> operation, std::shared_ptr<std::optional<T>> result) {
    result->emplace(co_await std::move(operation));
  }
  template <typename T>
  static Task<T> takeResult(Task<void> run, std::shared_ptr<std::optional<T>> result) {
    co_await std::move(run);
    co_return std::move(**result);
  }

  // Buttons (DeviceManagerButtons.cpp). The run* bodies expect the device's turn to be held.
  std::shared_ptr<AsyncSerialGate> buttonTurns(const DeviceID& id);
  template <typename Body>
  auto inButtonTurn(const Device& device, std::stop_token token, Body body) -> Task<TaskResultOf<Body>> {
    return buttonTurns(device->id())->run(std::move(token), std::move(body));
  }
  static Task<ProgrammableControl> applyDiversion(Self self, ProgrammableControl control, Device device,
                                                  ButtonAssignments defaults, PerAppButtonAssignments perApp,
                                                  std::stop_token token);
  static Task<ProgrammableControl> runSetAssignment(Self self, std::optional<ButtonAssignment> assignment,
                                                    ProgrammableControl control, Device device,
                                                    std::stop_token token);
  static Task<ProgrammableControl> runSetAppAssignment(Self self, std::optional<ButtonAssignment> assignment,
                                                       ProgrammableControl control, QString app,
                                                       Device device, std::stop_token token);
  static Task<void> runRemoveApp(Self self, QString app, std::vector<ProgrammableControl> controls,
                                 Device device, std::stop_token token);
  static Task<ProgrammableControl> runRemap(Self self, ProgrammableControl control,
                                            ProgrammableControl target, Device device, std::stop_token token);
  static Task<void> runApplyConfiguration(Self self, ButtonConfiguration configuration, Device device,
                                          std::stop_token token);
  static Task<ProgrammableControl> runClearDiversion(Self self, ProgrammableControl control, Device device,
                                                     std::stop_token token);
  static Task<void> runReapply(Self self, Device device, std::stop_token token);
  // A stop before the device's turn came ends the re-application quietly.
  static Task<void> reapplyInTurn(Task<void> turn);
  static Task<std::vector<ProgrammableControl>> readButtons(Self self, Device device, std::stop_token token);
  // Empties the device's gesture tracker, letting go of any click it still holds.
  void resetGestures(ManagedDevice& device);

  // Button events (DeviceManagerButtonEvents.cpp).
  void handlePress(const std::vector<std::uint16_t>& controls, ManagedDevice& device);
  void handleMovement(std::int64_t dx, std::int64_t dy, ManagedDevice& device);
  // Carries out the tracker's outputs for one report and records the press.
  void run(const std::vector<ButtonGestureTracker::Output>& outputs, ManagedDevice& device,
           const std::vector<std::uint16_t>& pressed);

  // Battery readings (DeviceManagerBattery.cpp).
  static Task<void> runRefreshBattery(Self self, Device device, std::stop_token token);
  static Task<std::vector<BatterySample>> runBatteryHistory(Self self, Device device, std::int64_t days,
                                                            std::stop_token token);
  void record(const BatteryReading& reading, ManagedDevice& device);
  void ingestOSBattery(ManagedDevice& device);

  // Permissions (DeviceManagerPermissions.cpp).
  static Task<void> runRefreshPermissions(Self self, std::stop_token token);
  static Task<PermissionStatus> runRequestPermission(Self self, ConnectionRequirement requirement,
                                                     std::stop_token token);
  static Task<void> runRetryWaitingDevices(Self self, std::stop_token token);
  static Task<void> connectDevicesWaiting(Self self, ConnectionRequirement requirement,
                                          std::stop_token token);
  // Stores the status and notifies observers even when it did not change.
  void forcePermission(ConnectionRequirement requirement, PermissionStatus status);

  // Known devices (DeviceManagerKnownDevices.cpp).
  static Task<void> loadKnownDevices(Self self, std::stop_token token);
  bool shouldPersist(const ManagedDevice& device) const;
  void persistIfNeeded(ManagedDevice& device, bool force);
  static Task<void> runForget(Self self, Device device, std::stop_token token);

  // The repository, one call at a time in the order the manager made them, awaited or not: an older
  // write never lands after a newer one, nor after the forget that followed it.
  using RepositoryCall = std::function<Task<void>(DeviceRepository&, std::stop_token)>;
  // A write nothing needs to wait for: queued now, run in writes_, a failure dropped without a log.
  TaskHandle enqueueWrite(RepositoryCall call);
  static Task<void> runWrite(std::shared_ptr<AsyncSerialGate> turns,
                             std::shared_ptr<DeviceRepository> repository, RepositoryCall call,
                             std::stop_token token);
  // A read in its turn behind the writes queued before it.
  template <typename Call>
  auto inTurn(Call call, std::stop_token token)
      -> Task<TaskResultOf<Call, DeviceRepository&, std::stop_token>> {
    return repositoryTurns_->run(token, [repository = repository_, call = std::move(call), token] {
      return call(*repository, token);
    });
  }

  // Collaborators, fixed at construction.
  DriverRegistry registry_;
  std::shared_ptr<TransportProvider> transports_;
  std::vector<std::shared_ptr<DiscoverySource>> sources_;
  std::shared_ptr<DeviceRepository> repository_;
  std::shared_ptr<EventBus> bus_;
  ZorSettings& settings_;
  Timing timing_;
  Clock& clock_;

  // Observed.
  Devices devices_;
  Permissions permissions_;
  bool isRunning_ = false;
  std::optional<QDateTime> lastDiscoveryUpdate_;
  std::optional<ButtonActivity> lastButtonActivity_;

  // Devices and what discovery last said.
  std::map<DeviceID, Device> index_;
  DeviceMerger::SourceLists snapshots_;
  std::map<DeviceID, std::vector<DiscoveredDevice>> receiverChildren_;
  std::map<DeviceID, KnownDevice> knownDevices_;

  bool allowsDriverSessions_ = true;
  std::shared_ptr<ActionPerforming> actionPerformer_;
  ZorActionHandler zorActionHandler_;
  QPointer<ProfileStore> profileStore_;

  // Set while stop() runs: nothing starts a connection meanwhile.
  bool stopping_ = false;
  // Counts start() and stop() calls, so a start() that a stop() overtook starts nothing.
  std::uint64_t runGeneration_ = 0;
  int mergeDepth_ = 0;
  std::deque<std::function<void()>> startAfterMerge_;

  std::vector<TaskHandle> sourceTasks_;
  std::optional<TaskHandle> maintenanceTask_;
  // Discovery tasks and the maintenance loop.
  TaskScope loops_;
  // Connection attempts, closes and event loops: cancelled by stop().
  TaskScope sessions_;
  // Repository writes: never cancelled by stop(), which waits for them.
  TaskScope writes_;
  // One turn at a time for the button operations of each device, by device key.
  std::map<DeviceID, std::shared_ptr<AsyncSerialGate>> buttonTurns_;
  // Every repository call takes its turn here.
  std::shared_ptr<AsyncSerialGate> repositoryTurns_ = std::make_shared<AsyncSerialGate>();
};

template <typename Operation>
auto DeviceManager::perform(QString description, std::shared_ptr<ManagedDevice> device, bool logsSuccess,
                            Operation operation, std::stop_token token)
    -> Task<TaskResultOf<Operation, CapabilityHandles, std::stop_token>> {
  using T = TaskResultOf<Operation, CapabilityHandles, std::stop_token>;
  if constexpr (std::is_void_v<T>) {
    return runPerform(Self(this), std::move(description), std::move(device), logsSuccess,
                      ErasedOperation(std::move(operation)), std::move(token));
  } else {
    auto result = std::make_shared<std::optional<T>>();
    ErasedOperation erased = [operation = std::move(operation), result](CapabilityHandles h,
                                                                        std::stop_token t) {
      return keepResult<T>(operation(std::move(h), std::move(t)), result);
    };
    return takeResult<T>(runPerform(Self(this), std::move(description), std::move(device), logsSuccess,
                                    std::move(erased), std::move(token)),
                         result);
  }
}

}  // namespace zor
