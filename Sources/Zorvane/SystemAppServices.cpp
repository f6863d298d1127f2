/*
 * Carries out the application's requests to the desktop: login item, settings pages, window
 * activation, restart, notices, shortcuts, microphone and scrolling. The desktop's locations and
 * the control objects are handed in once and owned here; a control or launcher may be null, and
 * each method that uses one checks it first. Little is remembered between calls: the autostart
 * entry is rebuilt and the running programs are listed again on each request, and only the taskbar
 * choice is kept as a flag. Calls to the file manager, the notification server and the sound
 * server run as tasks, while the rest finishes before returning.
 */
#include "Zorvane/SystemAppServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "ZorConnectivity/Input/Linux/DesktopScrollSetting.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorCore/Support/TaskHandle.h"
#include "Zorvane/DBusCall.h"
#include "Zorvane/RunningApplications.h"

namespace zor {

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// The reverse-domain prefix of the mouse vendor's own applications.
constexpr QLatin1StringView vendorApplicationPrefix("com.logi.");

// These names go only into the log, so they are not translated. The switch has no default, which
// lets the compiler warn when a new pane lacks a name.
const char* paneName(SettingsPane pane) {
  switch (pane) {
    case SettingsPane::inputMonitoring:
      return "Input Monitoring";
    case SettingsPane::bluetooth:
      return "Bluetooth";
    case SettingsPane::privacy:
      return "Privacy";
    case SettingsPane::systemAudioRecording:
      return "System Audio Recording";
    case SettingsPane::accessibility:
      return "Accessibility";
    case SettingsPane::desktopAndDock:
      return "Desktop & Dock";
  }
  return "?";
}

// The main window: a plain top-level window whose name begins with "main".
QWidget* mainWindow() {
  // topLevelWidgets also lists hidden windows, so a closed but still existing main window is
  // found. Comparing the window type for equality leaves out dialogs, popups and tool windows,
  // whatever their names.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowType() == Qt::Window && widget->objectName().startsWith(QLatin1String("main")))
      return widget;
  }
  return nullptr;
}

void bringForward(QWidget* window) {
  // Only the minimized bit is cleared, so a maximized window stays maximized. It goes before
  // show(), which would otherwise bring the window back still minimized.
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

// The parameters are taken by value because the coroutine is suspended while it waits for the
// reply and may outlive the caller's variables.
Task<void> showItem(QDBusConnection bus, QString location, std::stop_token token) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QUrl::fromLocalFile(location).toString(QUrl::FullyEncoded)} << QString();
  const QDBusMessage reply = co_await callDBus(bus, call, token);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    qCInfo(Log::app()).noquote() << "The file manager did not show the application:" << reply.errorMessage();
  }
}

}  // namespace

SystemAppServices::SystemAppServices(Desktop desktop, Controls controls)
    : desktop_(std::move(desktop)), controls_(std::move(controls)) {
  // A default is filled in here so that relaunch() can call quit without a check.
  if (!desktop_.quit) desktop_.quit = [] { QCoreApplication::quit(); };
}

AutostartEntry SystemAppServices::autostart() const {
  return AutostartEntry(desktop_.autostartFolder, desktop_.installation.executablePath);
}

// The first three outcomes name the device as the notice's detail. Whatever is left counts as no
// microphone and has no detail, so a new kind of result would get that text until it has a branch
// of its own.
HUDContent SystemAppServices::microphoneNotice(const MicrophoneMute::Result& result) {
  if (const auto* muted = std::get_if<MicrophoneMute::Muted>(&result.value)) {
    return {QStringLiteral("mic.slash.fill"), tr("Microphone muted"), muted->device};
  }
  if (const auto* unmuted = std::get_if<MicrophoneMute::Unmuted>(&result.value)) {
    return {QStringLiteral("mic.fill"), tr("Microphone on"), unmuted->device};
  }
  if (const auto* unsupported = std::get_if<MicrophoneMute::NotSupported>(&result.value)) {
    return {QStringLiteral("mic.badge.xmark"), tr("This microphone has no mute control"),
            unsupported->device};
  }
  return {QStringLiteral("mic.slash"), tr("No microphone connected"), std::nullopt};
}

// The installation is checked first, so a copy that is not installed reports false even if an
// enabled entry exists.
bool SystemAppServices::launchAtLoginEnabled() const {
  return desktop_.installation.isInstalled && autostart().status() == AutostartEntry::Status::enabled;
}

QString SystemAppServices::launchAtLoginStatus() const {
  if (!desktop_.installation.isInstalled) return tr("Available when running the bundled app.");
  switch (autostart().status()) {
    case AutostartEntry::Status::notRegistered:
      return tr("Not registered as a login item.");
    case AutostartEntry::Status::enabled:
      return tr("Zorvane opens when you log in.");
    case AutostartEntry::Status::notFound:
      return tr("Login item not found. Install the app with make install and try again.");
    case AutostartEntry::Status::unknown:
      break;
  }
  return tr("Unknown login item state.");
}

// Nothing is returned, so a caller learns the outcome by asking launchAtLoginEnabled() or
// launchAtLoginStatus() afterwards.
void SystemAppServices::setLaunchAtLogin(bool on) {
  if (!desktop_.installation.isInstalled) return;
  if (on) {
    autostart().enable();
  } else {
    autostart().disable();
  }
}

Task<bool> SystemAppServices::requestNotificationAuthorization(std::stop_token token) {
  // Both checks come before the wait: without an installed copy or a notification object the
  // answer is false and no server is asked.
  if (!desktop_.installation.isInstalled || !desktop_.notifications) co_return false;
  co_return co_await desktop_.notifications->isAvailable(token);
}

// The page is looked up before the launcher is checked, so a desktop without a page for the pane
// is logged even when nothing could be started. A failed start is only logged; the caller is not
// told.
void SystemAppServices::open(SettingsPane pane) {
  const std::optional<SettingsPage> page = settingsPage(pane, desktop_.desktops);
  if (!page) {
    qCInfo(Log::app()).noquote() << "No settings page for" << paneName(pane) << "on this desktop ("
                                 << desktop_.desktops.join(u':') << ")";
    return;
  }
  if (!desktop_.launcher) return;
  if (const auto error = desktop_.launcher->startDetached(page->program, page->arguments)) {
    qCWarning(Log::app()).noquote() << "Could not open the settings page" << page->program
                                    << page->arguments.join(u' ') << ":" << *error;
  }
}

void SystemAppServices::openSystemSettings(ConnectionRequirement requirement) {
  switch (requirement) {
    case ConnectionRequirement::inputMonitoring:
      return open(SettingsPane::inputMonitoring);
    case ConnectionRequirement::bluetooth:
      return open(SettingsPane::bluetooth);
    // A missing device has no pane of its own, so the privacy pane is opened for it.
    case ConnectionRequirement::deviceConnected:
      return open(SettingsPane::privacy);
  }
}

bool SystemAppServices::isLogitechSoftwareRunning() const {
  const auto apps = runningApplications(desktop_.procRoot);
  // Programs without an application ID are skipped before the ID is read. The prefix ends in a
  // dot, so com.logi.example matches and com.logistics does not.
  return std::any_of(apps.begin(), apps.end(), [](const RunningApplication& app) {
    return app.applicationID && app.applicationID->startsWith(vendorApplicationPrefix);
  });
}

void SystemAppServices::activateMainWindow() {
  if (QWidget* window = mainWindow()) {
    bringForward(window);
    return;
  }
  // Reached only when no main window exists, so an existing one is reused and not doubled. The
  // callback may be unset, and then nothing happens.
  if (openMainWindow) openMainWindow();
}

// Each check leads either to an error or to the next one, and the start comes last. After any
// error this instance keeps running, so the user is not left without the application. The shell's
// one-second sleep gives this instance time to quit before the new one starts.
void SystemAppServices::relaunch() {
  const QString location = appLocation();
  std::optional<QString> error;
  // The shell would start and the new instance fail a second later, after this one has quit.
  if (!QFileInfo(location).isExecutable()) {
    error = QStringLiteral("%1 is not a program that can be started").arg(location);
  } else if (!desktop_.launcher) {
    error = QStringLiteral("no process launcher");
  } else {
    error = desktop_.launcher->startDetached(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QLatin1String(relaunchCommand), location});
  }
  if (error) {
    qCCritical(Log::app()).noquote() << QStringLiteral("Relaunch failed: %1").arg(*error);
    return;
  }
  desktop_.quit();
}

QString SystemAppServices::appLocation() const {
  return desktop_.installation.executablePath;
}

void SystemAppServices::revealAppInFinder() {
  // The bus and the path are copied into the lambda, so the task does not depend on this object
  // while it runs.
  spawn([bus = desktop_.bus, location = appLocation()](std::stop_token token) {
    return showItem(bus, location, token);
  });
}

void SystemAppServices::openSystemAudioRecordingSettings() {
  open(SettingsPane::systemAudioRecording);
}

void SystemAppServices::openAccessibilitySettings() {
  open(SettingsPane::accessibility);
}

void SystemAppServices::openDesktopAndDockSettings() {
  open(SettingsPane::desktopAndDock);
}

void SystemAppServices::showHUD(const HUDContent& content) {
  // The notice goes into the protocol trace even when there is no presenter to show it. A title
  // "Microphone on" with the detail "Desk" is noted as "[Notice] Microphone on · Desk".
  QString note = QStringLiteral("[Notice] ") + content.title;
  if (content.detail) note += QStringLiteral(" \u00B7 ") + *content.detail;
  ProtocolTrace::note(note);
  if (controls_.hud) controls_.hud->show(content);
}

std::set<ZorAction> SystemAppServices::registerHotKeys(const std::map<ZorAction, KeyShortcut>& shortcuts) {
  if (controls_.hotKeys) return controls_.hotKeys->registerShortcuts(shortcuts);
  // Without a shortcut object each requested action is reported as refused, so the caller does not
  // take it for registered. An empty request gives an empty set and no warning.
  std::set<ZorAction> refused;
  for (const auto& [action, shortcut] : shortcuts) refused.insert(action);
  if (!refused.empty()) qCWarning(Log::app()) << "No global shortcuts on this desktop";
  return refused;
}

// The notice is returned, not shown; the caller passes it to showHUD(). Without a sound server the
// result is the same as with no microphone.
Task<HUDContent> SystemAppServices::toggleMicrophoneMute(std::stop_token token) {
  if (!controls_.audio) co_return microphoneNotice(MicrophoneMute::Result::noInput());
  co_return microphoneNotice(co_await MicrophoneMute::toggle(controls_.audio, token));
}

void SystemAppServices::setShowsInDock(bool shows) {
  // The flag starts as true, so a first call with true does nothing.
  if (shows == showsInTaskbar_) return;
  showsInTaskbar_ = shows;
  if (controls_.taskbar) controls_.taskbar->setShown(shows);
  // bringForward() also shows the window, so the visibility check keeps a hidden one hidden.
  if (QWidget* window = mainWindow(); window && window->isVisible()) bringForward(window);
}

MouseScrollStatus SystemAppServices::applyMouseScrolling(const MouseScrollSettings& settings) {
  return controls_.scroll ? controls_.scroll->apply(settings) : MouseScrollStatus::off;
}

QStringList SystemAppServices::otherScrollAppsRunning() const {
  static const QStringList utilities{QStringLiteral("Mos"),
                                     QStringLiteral("LinearMouse"),
                                     QStringLiteral("SmoothScroll"),
                                     QStringLiteral("Scroll Reverser"),
                                     QStringLiteral("UnnaturalScrollWheels"),
                                     QStringLiteral("Smooze"),
                                     QStringLiteral("Smooze Pro")};
  QStringList names;
  for (const RunningApplication& app : runningApplications(desktop_.procRoot)) {
    // Names must match in full and in case, which is why "Smooze" and "Smooze Pro" both stand in
    // the list. Sorting makes the result independent of the order in which the processes are
    // found.
    if (utilities.contains(app.name)) names.append(app.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool SystemAppServices::systemScrollsNaturally() const {
  return linuxinput::desktopScrollsMiceNaturally();
}

QStringList SystemAppServices::runningApplicationIDs() const {
  QStringList ids;
  for (const RunningApplication& app : runningApplications(desktop_.procRoot)) {
    // Programs without an ID are left out, so this list can be shorter than the list of running
    // applications.
    if (app.applicationID) ids.append(*app.applicationID);
  }
  return ids;
}

}  // namespace zor
