#pragma once

// The composition root: the one place that creates the long-lived objects of every subsystem and
// wires them together, once, before any window exists; `start()` is the launch sequence.
//
//   Composition composition(SystemAdapters::system(), Composition::Options::fromEnvironment());
//   co_await composition.start();
//   RootView view(composition.model(), ...);
//
// The platform objects come in as `SystemAdapters`: the machine's own (`system()`), or fakes in
// tests. Everything else is made here and lives as long as the composition, which lives for the
// whole process (Composition::shared()). Main thread only.

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "ZorAudio/AudioTapPlatform.h"
#include "ZorConnectivity/Audio/AudioPlatform.h"
#include "ZorConnectivity/Audio/CoreAudioOutputSource.h"
#include "ZorConnectivity/Bluetooth/BluetoothPlatform.h"
#include "ZorConnectivity/Bluetooth/SystemBluetoothInventory.h"
#include "ZorConnectivity/HID/HidPlatform.h"
#include "ZorConnectivity/Input/EventPoster.h"
#include "ZorConnectivity/Input/HotKeyPlatform.h"
#include "ZorConnectivity/Input/SystemActionPerformer.h"
#include "ZorConnectivity/Input/WheelPlatform.h"
#include "ZorConnectivity/System/InputMonitoringAccess.h"
#include "ZorCore/Audio/SystemEqualizerEngine.h"
#include "ZorCore/Audio/SystemEqualizerStore.h"
#include "ZorCore/Events/ActivityLog.h"
#include "ZorCore/Events/EventBus.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ProfileStore.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Model/AudioOutputStore.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Defaults.h"
#include "ZorCore/Support/Locations.h"
#include "ZorCore/Support/Task.h"
#include "ZorFeatures/Shell/AppModel.h"
#include "ZorFeatures/Shell/InterfaceLanguage.h"
#include "Zorvane/ConnectionAnnouncer.h"
#include "Zorvane/LowBatteryNotifier.h"
#include "Zorvane/NotificationCenter.h"
#include "Zorvane/SystemAppServices.h"
#include "Zorvane/TaskbarPresence.h"

namespace zor {

// The operating system as the graph sees it.
struct SystemAdapters {
  std::shared_ptr<HidPlatform> hid;
  std::shared_ptr<InputMonitoringAccess> inputMonitoring;
  std::shared_ptr<BluetoothPlatform> bluetooth;
  // Produces the Bluetooth report the inventory polls.
  SystemBluetoothInventory::Runner bluetoothReport;
  // The sound server: the audio outputs and the microphone.
  std::shared_ptr<AudioPlatform> audio;
  // The equalizer's sound server; none when it cannot be reached (the equalizer then stays off).
  std::function<std::shared_ptr<AudioTapPlatform>()> audioTap;
  std::shared_ptr<EventPoster> eventPoster;
  std::shared_ptr<KeyboardLayout> keyboardLayout;
  std::shared_ptr<ApplicationDesktop> applications;
  std::shared_ptr<HotKeyPlatform> hotKeys;
  std::shared_ptr<WheelPlatform> wheel;
  std::shared_ptr<NotificationCenter> notifications;
  // Made once the application object exists; may give none.
  std::function<std::unique_ptr<TaskbarPresence>()> taskbar;
  QDBusConnection sessionBus{QString()};

  // The machine's own: udev and hidraw, BlueZ on the system bus, the sound server, X11 (or uinput
  // without an X server), evdev, the desktop's notification server.
  static SystemAdapters system(
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
};

class Composition final {
 public:
  struct Options {
    Locations locations;
    QProcessEnvironment environment;
    // The snapshot folder; set: snapshot mode.
    std::optional<QString> snapshotDirectory;
    // Where "usb.ids" is looked for, in order; the first that exists is loaded.
    QStringList usbIDsCandidates;
    // The executable, for the services (installed copy or build tree).
    QString executablePath;
    // What the services' relaunch and the desktop's quit call; QCoreApplication::quit by default.
    std::function<void()> quit;

    static Options fromEnvironment(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
  };

  // "Opening the store failed, using memory: %1"
  static constexpr const char* storeFailureMessage = "Opening the store failed, using memory: %1";

  Composition(SystemAdapters adapters, Options options, Clock& clock = SystemClock::shared());
  ~Composition();
  Composition(const Composition&) = delete;
  Composition& operator=(const Composition&) = delete;

  // The instance the process runs on; none before it is made.
  static Composition* shared();
  static void setShared(Composition* composition);

  // The launch sequence. Only the first call does anything; a later one returns at once.
  Task<void> start(std::stop_token token = {});
  bool isStarted() const { return started_; }

  bool isSnapshotMode() const { return options_.snapshotDirectory.has_value(); }
  const Options& options() const { return options_; }

  AppModel& model() const { return *model_; }
  SystemAppServices& services() const { return *services_; }
  DeviceManager& manager() const { return *manager_; }
  ZorSettings& settings() const { return *settings_; }
  Defaults& defaults() const { return *defaults_; }
  SystemActionPerformer& performer() const { return *performer_; }
  LowBatteryNotifier& notifier() const { return *notifier_; }
  ConnectionAnnouncer& announcer() const { return *announcer_; }
  SystemEqualizerStore& equalizer() const { return *equalizer_; }
  AudioOutputStore& audio() const { return *audio_; }
  ProfileStore& profiles() const { return *profiles_; }
  const std::shared_ptr<DeviceRepository>& repository() const { return deviceRepository_; }
  // Where the settings of a snapshot run live (removed with the composition); none otherwise.
  std::optional<QString> isolatedSettingsFolder() const;

  // The launch line of the protocol trace.
  static QString launchLine(const DeviceManager::Permissions& permissions, bool accessibility);

 private:
  std::unique_ptr<Defaults> makeDefaults();
  void loadVendorTable();

  Options options_;
  Clock& clock_;
  SystemAdapters adapters_;
  bool started_ = false;

  std::shared_ptr<SystemActionPerformer> performer_;
  std::unique_ptr<QTemporaryDir> isolatedFolder_;
  std::unique_ptr<Defaults> defaults_;
  std::unique_ptr<ZorSettings> settings_;
  // The translators of this run, installed before anything builds a text.
  std::unique_ptr<InterfaceLanguage> language_;
  std::shared_ptr<EventBus> bus_;
  std::shared_ptr<DeviceRepository> deviceRepository_;
  std::shared_ptr<ProfileRepository> profileRepository_;
  bool isPersistenceVolatile_ = false;
  std::unique_ptr<DeviceManager> manager_;
  std::unique_ptr<ProfileStore> profiles_;
  std::unique_ptr<SystemAppServices> services_;
  std::unique_ptr<LowBatteryNotifier> notifier_;
  std::unique_ptr<ActivityLog> activity_;
  std::unique_ptr<AudioOutputStore> audio_;
  std::unique_ptr<CoreAudioOutputSource> audioSource_;
  std::shared_ptr<SystemEqualizerEngine> engine_;
  std::unique_ptr<SystemEqualizerStore> equalizer_;
  std::unique_ptr<AppModel> model_;
  std::unique_ptr<ConnectionAnnouncer> announcer_;
};

}  // namespace zor
