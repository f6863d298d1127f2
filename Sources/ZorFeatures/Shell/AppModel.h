#pragma once

// The user interface's root model: the one object every page is given, and the only way the pages
// reach the rest of the system. It holds the long-lived stores and the services, the interface's own
// state (selected tab, device path, settings tab, shortcut refusals, scrolling status, onboarding and
// persistence flags, community links) and the device lists the pages show.
//
//   class DevicesHomeView : public QWidget {
//    public:
//     explicit DevicesHomeView(AppModel& model, QWidget* parent = nullptr);   // every page
//   };
//   connect(&model, &AppModel::devicesChanged, this, &DevicesHomeView::reload);   // homeDevices() …
//   connect(&model, &AppModel::changed, this, …);                                  // the fields below
//
// Every observed field notifies only when it is written with a different value (an equal write
// stores silently); `changed()` follows every such write, and the fields the shell's views follow
// have a signal of their own. The derived lists are computed afresh from `manager().devices()` on
// every read; `devicesChanged()` tells when they may read differently. Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Audio/SystemEqualizerStore.h"
#include "ZorCore/Events/ActivityLog.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ProfileStore.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Model/AudioOutputStore.h"
#include "ZorCore/Support/AsyncSerialGate.h"
#include "ZorCore/Support/EnumTable.h"
#include "ZorCore/Support/Feedback.h"
#include "ZorFeatures/Shell/AppServices.h"

namespace zor {

// The main window's tabs, in the order of the tab picker.
enum class AppTab { devices, sound, profiles };

template <>
struct EnumTable<AppTab> {
  static constexpr const char* typeName = "AppTab";
  static constexpr EnumCase<AppTab> cases[] = {
      {AppTab::devices, "devices", QT_TRANSLATE_NOOP("Zorvane", "Devices")},
      {AppTab::sound, "sound", QT_TRANSLATE_NOOP("Zorvane", "Sound")},
      {AppTab::profiles, "profiles", QT_TRANSLATE_NOOP("Zorvane", "Profiles")},
  };
};

// The settings window's tabs, in their order.
enum class SettingsTab { general, devices, shortcuts, permissions, drivers, diagnostics, feedback };

class AppModel final : public QObject {
  Q_OBJECT

 public:
  using Devices = std::vector<std::shared_ptr<ManagedDevice>>;

  // The stores and services must outlive the model. `community` starts as the links compiled into
  // the application.
  AppModel(DeviceManager& manager, ProfileStore& profiles, ActivityLog& activity, ZorSettings& settings,
           AudioOutputStore& audio, SystemEqualizerStore& equalizer, AppServices& services,
           bool isPersistenceVolatile, QObject* parent = nullptr);

  // --- fixed for the life of the model -------------------------------------------------------------
  DeviceManager& manager() const { return manager_; }
  ProfileStore& profiles() const { return profiles_; }
  ActivityLog& activity() const { return activity_; }
  ZorSettings& settings() const { return settings_; }
  AudioOutputStore& audio() const { return audio_; }
  SystemEqualizerStore& equalizer() const { return equalizer_; }
  AppServices& services() const { return services_; }

  // --- observed --------------------------------------------------------------------------------------
  AppTab tab() const { return tab_; }
  // Any tab but `devices` also empties the device path (after every write, also an equal one).
  void setTab(AppTab tab);
  // The device pages open above the devices tab's page, bottom first.
  const std::vector<DeviceID>& devicePath() const { return devicePath_; }
  void setDevicePath(std::vector<DeviceID> path);
  // True when the persistent store could not be opened: nothing is kept after the application quits.
  bool isPersistenceVolatile() const { return isPersistenceVolatile_; }
  void setIsPersistenceVolatile(bool value);
  // The actions whose global shortcut was refused at the last registration.
  const std::set<ZorAction>& hotKeyFailures() const { return hotKeyFailures_; }
  void setHotKeyFailures(std::set<ZorAction> failures);
  // What the last application of the scrolling settings reported.
  MouseScrollStatus mouseScrollStatus() const { return mouseScrollStatus_; }
  void setMouseScrollStatus(MouseScrollStatus status);
  // False in snapshot mode: scrolling settings are never applied.
  bool mouseScrollingAllowed() const { return mouseScrollingAllowed_; }
  void setMouseScrollingAllowed(bool allowed);
  SettingsTab settingsTab() const { return settingsTab_; }
  void setSettingsTab(SettingsTab tab);
  const CommunityLinks& community() const { return community_; }
  void setCommunity(CommunityLinks links);
  // False in snapshot mode: the onboarding never shows.
  bool onboardingAllowed() const { return onboardingAllowed_; }
  void setOnboardingAllowed(bool allowed);

  // --- derived from the manager's devices, in the manager's order -------------------------------
  // Not receivers; either controllable, or connected and of a peripheral class (mouse, keyboard,
  // headphones, headset, speaker, game controller, tablet).
  Devices homeDevices() const;
  // Every device that is not in homeDevices().
  Devices otherDevices() const;
  // Headphones and headsets, connected or not.
  Devices audioDevices() const;
  // The devices waiting for each permission; a permission nobody waits for has no entry.
  std::map<ConnectionRequirement, Devices> blockedRequirements() const;
  // While something is plugged into the headphone jack: the device the user said it is.
  std::shared_ptr<ManagedDevice> analogHeadphonesDevice() const;

  // Onboarding is due: allowed and not completed. Writing false records it as completed, true as not.
  bool showsOnboarding() const;
  void setShowsOnboarding(bool shows);

  // Opens the device's page on the devices tab, whatever was open before.
  void show(const ManagedDevice& device);
  // Back to the tab's page.
  void showHome();
  // Applies the scrolling settings through the services and keeps the status; nothing when not
  // allowed.
  void applyMouseScrolling();

  // Carries out one of the application's own actions (from a global shortcut or a mouse button) and
  // reports its outcome as an on-screen notice through the services; opening the window and a step
  // that finds nothing to do are silent. Returns at once: switching the equalizer and stepping the
  // noise control go on in tasks of their own. Never throws.
  //
  // A noise-control step waits for the one before it, so quick presses step one mode each. "Equalizer
  // on" is shown once the engine took the start; when it could not start, the notice says why.
  void perform(ZorAction action);

 signals:
  void changed();
  void tabChanged();
  void devicePathChanged();
  void settingsTabChanged();
  // The manager's list changed, or a device in it did.
  void devicesChanged();

 private:
  template <typename T>
  bool assign(T& field, T value);
  void followDevices();
  static Task<void> switchEqualizerOn(QPointer<AppModel> self);
  static Task<void> cycleNoiseControl(QPointer<AppModel> self);
  static Task<void> stepNoiseControl(QPointer<AppModel> self);

  DeviceManager& manager_;
  ProfileStore& profiles_;
  ActivityLog& activity_;
  ZorSettings& settings_;
  AudioOutputStore& audio_;
  SystemEqualizerStore& equalizer_;
  AppServices& services_;

  AppTab tab_ = AppTab::devices;
  std::vector<DeviceID> devicePath_;
  bool isPersistenceVolatile_ = false;
  std::set<ZorAction> hotKeyFailures_;
  MouseScrollStatus mouseScrollStatus_ = MouseScrollStatus::off;
  bool mouseScrollingAllowed_ = true;
  SettingsTab settingsTab_ = SettingsTab::general;
  CommunityLinks community_;
  bool onboardingAllowed_ = true;

  std::vector<QMetaObject::Connection> deviceConnections_;
  // One noise-control step at a time.
  AsyncSerialGate noiseControlSteps_;
};

}  // namespace zor
