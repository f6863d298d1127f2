/*
 * Builds the application's object graph in one pass, then starts it. The adapters and options come
 * first, then the defaults and settings, the repositories, the device manager and profiles, the
 * services and stores, and last the model with the announcer that reads it; later objects hold
 * references or pointers to earlier ones, so the order of construction matters and the destructor
 * undoes it by hand. Nothing listens until the launch sequence runs. Snapshot mode cuts across
 * both phases: it swaps the settings and the store for throwaway ones and leaves out the steps
 * that would act on the desktop or the devices.
 */
#include "Zorvane/Composition.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <exception>

#include "ZorAudio/PipeWire/PipeWireTapPlatform.h"
#include "ZorAudio/ProcessTapEqualizer.h"
#include "ZorConnectivity/Audio/Pulse/PulseAudioPlatform.h"
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZInventoryReport.h"
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZPlatform.h"
#include "ZorConnectivity/HID/HIDDiscoverySource.h"
#include "ZorConnectivity/HID/Linux/LinuxHidPlatform.h"
#include "ZorConnectivity/Input/GlobalHotKeys.h"
#include "ZorConnectivity/Input/Linux/DesktopEntries.h"
#include "ZorConnectivity/Input/Linux/EvdevWheelPlatform.h"
#include "ZorConnectivity/Input/Linux/UinputEventPoster.h"
#include "ZorConnectivity/Input/Linux/X11ApplicationDesktop.h"
#include "ZorConnectivity/Input/Linux/X11EventPoster.h"
#include "ZorConnectivity/Input/Linux/X11HotKeyPlatform.h"
#include "ZorConnectivity/Input/Linux/XkbKeyboardLayout.h"
#include "ZorConnectivity/Input/MouseScrollController.h"
#include "ZorConnectivity/System/HidrawAccess.h"
#include "ZorConnectivity/System/SystemTransportProvider.h"
#include "ZorCore/Discovery/VendorDirectory.h"
#include "ZorCore/Persistence/InMemoryRepository.h"
#include "ZorCore/Support/EnumTable.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorDrivers/BuiltInDrivers.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorPersistence/PersistentStore.h"
#include "Zorvane/FreedesktopNotifications.h"
#include "Zorvane/HUDPresenter.h"
#include "Zorvane/ProcessLauncher.h"
#include "Zorvane/SettingsPages.h"
#include "Zorvane/ShellViews.h"
#include "Zorvane/SnapshotRenderer.h"
#include "Zorvane/X11TaskbarPresence.h"

namespace zor {

namespace {

// Not owned: setShared() stores whatever it is given, and the destructor clears it when it still
// points at the dying instance.
Composition* sharedInstance = nullptr;

// Turns a caught exception into text for a log line; the callers below pass
// std::current_exception() from inside their catch blocks.
QString errorText(const std::exception_ptr& error) {
  return DeviceManager::messageOf(error);
}

}  // namespace

// Both Bluetooth adapters use the one system bus connection, and the notifications use the same
// session bus connection that is later handed to the services.
SystemAdapters SystemAdapters::system(const QProcessEnvironment& environment) {
  SystemAdapters a;
  auto hid = std::make_shared<linuxhid::LinuxHidPlatform>();
  a.hid = hid;
  a.inputMonitoring = std::make_shared<hidraw::HidrawAccess>();
  const QDBusConnection systemBus = QDBusConnection::systemBus();
  a.bluetooth = std::make_shared<bluez::BlueZPlatform>(systemBus);
  a.bluetoothReport = bluez::BlueZInventoryReport(systemBus).runner();
  a.audio = pulse::PulseAudioPlatform::create();
  // Connecting is put off until the composition calls this function. A failure is logged and
  // becomes a null pointer here, so a machine without a reachable sound server still launches,
  // with no equalizer engine.
  a.audioTap = []() -> std::shared_ptr<AudioTapPlatform> {
    try {
      return pipewire::PipeWireTapPlatform::connect();
    } catch (...) {
      qCWarning(Log::app()).noquote()
          << "No sound server for the system equalizer:" << errorText(std::current_exception());
      return nullptr;
    }
  };
  // One DISPLAY value decides the poster: with ":0" events go through X11, with an empty or unset
  // variable through uinput. The keyboard layout, the applications and the shortcuts get the same
  // string either way, so they must be able to take an empty one.
  const QString display = environment.value(QStringLiteral("DISPLAY"));
  if (!display.isEmpty()) {
    a.eventPoster = std::make_shared<linuxinput::X11EventPoster>(display);
  } else {
    a.eventPoster = std::make_shared<linuxinput::UinputEventPoster>();
  }
  a.keyboardLayout = std::make_shared<linuxinput::XkbKeyboardLayout>(display);
  a.applications = std::make_shared<linuxinput::X11ApplicationDesktop>(
      display, linuxinput::DesktopEntries(
                   linuxinput::DesktopEntries::applicationFolders(environment, QDir::homePath())));
  a.hotKeys = std::make_shared<linuxinput::X11HotKeyPlatform>(display);
  a.wheel = std::make_shared<linuxinput::EvdevWheelPlatform>();
  a.sessionBus = QDBusConnection::sessionBus();
  a.notifications = std::make_shared<FreedesktopNotifications>(a.sessionBus);
  a.taskbar = []() -> std::unique_ptr<TaskbarPresence> { return X11TaskbarPresence::forApplication(); };
  return a;
}

// Call it after the application object exists, because the executable's path and folder are asked
// of QCoreApplication. `quit` is left empty here for the caller to set.
Composition::Options Composition::Options::fromEnvironment(const QProcessEnvironment& environment) {
  Options o;
  o.environment = environment;
  o.locations = Locations::fromEnvironment(environment);
  o.snapshotDirectory = SnapshotRenderer::directory(environment);
  o.executablePath = QCoreApplication::applicationFilePath();
  const QString programFolder = QCoreApplication::applicationDirPath();
  // An installed copy keeps its resources in <prefix>/share/zorvane; a build tree in build/Resources.
  o.usbIDsCandidates = {programFolder + QStringLiteral("/../share/zorvane/usb.ids"),
                        QStringLiteral(ZOR_BUILD_RESOURCES_DIR "/usb.ids")};
  return o;
}

Composition* Composition::shared() {
  return sharedInstance;
}

void Composition::setShared(Composition* composition) {
  sharedInstance = composition;
}

// Reads options_ and may set isolatedFolder_, so it runs in the constructor body once the options
// are in place and before the settings are built on its result.
std::unique_ptr<Defaults> Composition::makeDefaults() {
  if (!isSnapshotMode()) {
    return std::make_unique<FileDefaults>(QString::fromLatin1(FileDefaults::standardSuite),
                                          options_.locations.config);
  }
  // A snapshot run works on a throwaway copy of the user's settings: whatever it writes stays in a
  // folder of its own that goes with the run, and the user's own file is only read.
  const FileDefaults user(QString::fromLatin1(FileDefaults::standardSuite), options_.locations.config);
  const PropertyListValue::Dictionary values = user.dictionaryRepresentation();
  isolatedFolder_ =
      std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zorvane-snapshot-XXXXXX"));
  std::unique_ptr<Defaults> isolated;
  // Without a usable temporary folder the copy lives in memory instead. Dropping the invalid
  // folder object makes isolatedSettingsFolder() answer none rather than a path that does not
  // exist.
  if (isolatedFolder_->isValid()) {
    isolated = std::make_unique<FileDefaults>(QString::fromLatin1(FileDefaults::snapshotSuite),
                                              isolatedFolder_->path());
  } else {
    isolatedFolder_.reset();
    isolated = std::make_unique<InMemoryDefaults>();
  }
  // Emptied first, so that a key the new suite already shows but the user's settings lack does not
  // survive; afterwards the copy holds the user's values.
  for (const auto& [key, value] : isolated->dictionaryRepresentation()) isolated->removeObject(key);
  for (const auto& [key, value] : values) isolated->setObject(key, value);
  return isolated;
}

// None in a normal run, and also in a snapshot run that fell back to memory.
std::optional<QString> Composition::isolatedSettingsFolder() const {
  if (!isolatedFolder_) return std::nullopt;
  return isolatedFolder_->path();
}

// The parameters are moved into the members, so the body must read options_ and adapters_, not the
// arguments.
Composition::Composition(SystemAdapters adapters, Options options, Clock& clock)
    : options_(std::move(options)), clock_(clock), adapters_(std::move(adapters)) {
  // 1. The performer of actions on the desktop.
  performer_ = std::make_shared<SystemActionPerformer>(adapters_.eventPoster, adapters_.keyboardLayout,
                                                       adapters_.applications);
  // 2, 3. The defaults and the settings over them; the trace follows the defaults.
  defaults_ = makeDefaults();
  // Needs the defaults for "traceToFile"; a snapshot run sees the value copied from the user's
  // settings.
  ProtocolTrace::configure(ProtocolTrace::Configuration::standard(
      defaults_->boolValue(QStringLiteral("traceToFile")), options_.locations, options_.environment));
  settings_ = std::make_unique<ZorSettings>(*defaults_);
  language_ = installInterfaceLanguage(*settings_);
  // 4. The event bus.
  bus_ = EventBus::create();
  // 5. The repository. A snapshot run never opens the user's store.
  if (isSnapshotMode()) {
    // One object stands behind both pointers, so devices and profiles share a single store, as
    // they do with the persistent one.
    auto memory = std::make_shared<InMemoryRepository>();
    deviceRepository_ = memory;
    profileRepository_ = memory;
  } else {
    // A store that cannot be opened does not stop the launch: the run goes on in memory, and the
    // volatile flag passed to the model tells it that nothing will be kept. The snapshot branch
    // leaves that flag false, since there memory is intended.
    try {
      std::shared_ptr<PersistentStore> store =
          PersistentStore::make(PersistentStore::storeFilePath(options_.locations));
      deviceRepository_ = store;
      profileRepository_ = store;
    } catch (...) {
      qCCritical(Log::persistence()).noquote()
          << QString::fromLatin1(storeFailureMessage).arg(errorText(std::current_exception()));
      auto memory = std::make_shared<InMemoryRepository>();
      deviceRepository_ = memory;
      profileRepository_ = memory;
      isPersistenceVolatile_ = true;
    }
  }
  // 6, 7, 8. Drivers, transports, discovery sources (HID first, then the Bluetooth inventory).
  DriverRegistry registry = BuiltInDrivers::registry(clock_);
  auto transports = std::make_shared<SystemTransportProvider>(adapters_.hid, adapters_.inputMonitoring,
                                                              adapters_.bluetooth, clock_);
  std::vector<std::shared_ptr<DiscoverySource>> sources{
      std::make_shared<HIDDiscoverySource>(adapters_.hid, clock_),
      std::make_shared<SystemBluetoothInventory>(std::chrono::seconds(20), adapters_.bluetoothReport,
                                                 clock_)};
  // 9, 10, 11. The manager and the profiles.
  manager_ =
      std::make_unique<DeviceManager>(std::move(registry), transports, std::move(sources), deviceRepository_,
                                      bus_, *settings_, DeviceManager::Timing(), clock_);
  profiles_ = std::make_unique<ProfileStore>(profileRepository_, clock_);
  // The manager gets a plain pointer to the profiles, which is why the destructor resets the
  // manager first.
  manager_->setProfileStore(profiles_.get());
  manager_->setActionPerformer(performer_);
  // A snapshot run must not open sessions with the user's real devices.
  manager_->setAllowsDriverSessions(!isSnapshotMode());
  // 12. The services with the notice, the shortcuts and wheel scrolling.
  SystemAppServices::Desktop desktop;
  desktop.installation = AppInstallation::detect(options_.executablePath);
  desktop.autostartFolder = options_.locations.autostart;
  desktop.desktops = currentDesktops(options_.environment);
  desktop.bus = adapters_.sessionBus;
  desktop.notifications = adapters_.notifications;
  desktop.launcher = std::make_shared<SystemProcessLauncher>();
  desktop.quit = options_.quit;
  SystemAppServices::Controls controls;
  controls.hud = std::make_unique<HUDPresenter>(makeNoticeView, clock_);
  controls.hotKeys = std::make_unique<GlobalHotKeys>(adapters_.hotKeys);
  controls.scroll = std::make_unique<MouseScrollController>(adapters_.wheel, clock_);
  controls.audio = adapters_.audio;
  // Two ways to end up without a taskbar presence: the adapters carry no function, or the function
  // gives none.
  if (adapters_.taskbar) controls.taskbar = adapters_.taskbar();
  // Read now because `desktop` is moved into the services on the next line, while the notifier
  // further down still needs the answer.
  const bool isInstalled = desktop.installation.isInstalled;
  services_ = std::make_unique<SystemAppServices>(std::move(desktop), std::move(controls));
  // 13, 14, 15. Notifier, activity log, audio outputs.
  notifier_ = std::make_unique<LowBatteryNotifier>(bus_, *settings_, adapters_.notifications, isInstalled);
  activity_ = std::make_unique<ActivityLog>(*bus_, 500);
  audio_ = std::make_unique<AudioOutputStore>();
  // 16. The equalizer's engine and store, over the same defaults as the settings.
  if (adapters_.audioTap) {
    // With no function or a null tap, engine_ stays null; the equalizer store is still created, so
    // the model has one to refer to.
    if (std::shared_ptr<AudioTapPlatform> tap = adapters_.audioTap()) {
      engine_ = ProcessTapEqualizer::create(std::move(tap), clock_);
    }
  }
  equalizer_ = std::make_unique<SystemEqualizerStore>(engine_, *defaults_);
  // 17, 18, 19. The root model and the theme.
  model_ = std::make_unique<AppModel>(*manager_, *profiles_, *activity_, *settings_, *audio_, *equalizer_,
                                      *services_, isPersistenceVolatile_);
  model_->setOnboardingAllowed(!isSnapshotMode());
  model_->setMouseScrollingAllowed(!isSnapshotMode());
  Zor::setTheme(settings_->theme());
  // 20. The announcer, its quiet period counted from now.
  announcer_ = std::make_unique<ConnectionAnnouncer>(
      bus_, *model_, clock_, ConnectionAnnouncementPolicy(QDateTime::currentDateTimeUtc()));
  // 21. A mouse button and a shortcut of one of our own actions both end in the model.
  AppModel* model = model_.get();
  // The same handler is copied to the manager and, when there are shortcuts, to the hot keys. It
  // holds a plain pointer to the model, so it can be built no earlier than the model.
  const auto perform = [model](ZorAction action) { performAppAction(*model, action); };
  manager_->setZorActionHandler(perform);
  if (GlobalHotKeys* hotKeys = services_->hotKeys()) hotKeys->onPress = perform;
}

// The explicit order matters: profiles_ is declared after manager_, so the default reverse order
// would destroy the profiles while the manager still points at them. Members not reset here follow
// in reverse declaration order, so the settings go before the defaults they read, and the defaults
// before the temporary folder that holds their file.
Composition::~Composition() {
  if (sharedInstance == this) sharedInstance = nullptr;
  // The consumers of the stores go before the stores.
  announcer_.reset();
  model_.reset();
  equalizer_.reset();
  engine_.reset();
  audioSource_.reset();
  audio_.reset();
  activity_.reset();
  notifier_.reset();
  services_.reset();
  manager_.reset();
  profiles_.reset();
}

// The first existing file ends the search, even if it yields 0 vendors. When no candidate exists,
// nothing is loaded or logged.
void Composition::loadVendorTable() {
  for (const QString& candidate : options_.usbIDsCandidates) {
    if (!QFileInfo(candidate).isFile()) continue;
    const int count = VendorDirectory::loadUSBIDs(candidate);
    qCInfo(Log::app()).noquote() << QStringLiteral("Loaded %1 vendors from usb.ids").arg(count);
    return;
  }
}

// A permission missing from the map reads as "unknown". With an empty map and accessibility true
// the line is "Launch: Input Monitoring unknown, Accessibility (post events) true".
QString Composition::launchLine(const DeviceManager::Permissions& permissions, bool accessibility) {
  const auto entry = permissions.find(ConnectionRequirement::inputMonitoring);
  const QString inputMonitoring =
      entry == permissions.end() ? QStringLiteral("unknown") : rawValue(entry->second);
  return QStringLiteral("Launch: Input Monitoring ") + inputMonitoring +
         QStringLiteral(", Accessibility (post events) ") +
         (accessibility ? QStringLiteral("true") : QStringLiteral("false"));
}

Task<void> Composition::start(std::stop_token token) {
  if (started_) co_return;
  // Set before the first suspension, so a second call made while this one is waiting returns too.
  started_ = true;
  loadVendorTable();
  notifier_->start();
  if (!isSnapshotMode()) {
    announcer_->start();
    SystemEqualizerStore* equalizer = equalizer_.get();
    // Connected before the audio source starts below, so that a default output reported from its
    // start onwards reaches the equalizer.
    audio_->onDefaultOutputChange = [equalizer](const std::optional<AudioOutputDevice>& output) {
      equalizer->outputChanged(output);
    };
  }
  audioSource_ = std::make_unique<CoreAudioOutputSource>(adapters_.audio);
  audio_->start(*audioSource_);
  if (!isSnapshotMode()) {
    co_await equalizer_->start(token);
    // Shortcuts that could not be registered are handed to the model instead of ending the launch.
    model_->setHotKeyFailures(services_->registerHotKeys(settings_->hotKeys()));
    if (!settings_->showInDock()) {
      services_->setShowsInDock(false);
      services_->activateMainWindow();
    }
    model_->applyMouseScrolling();
  }
  // The profiles are loaded before the manager starts, so that devices it finds meet the stored
  // profiles and not an empty list.
  co_await profiles_->load(token);
  co_await manager_->start(token);
  co_await manager_->refreshPermissions(token);
  // Written last, after the refresh, so the trace shows current permissions and not those from
  // before the launch.
  ProtocolTrace::note(launchLine(manager_->permissions(), performer_->isAllowed()));
}

}  // namespace zor
