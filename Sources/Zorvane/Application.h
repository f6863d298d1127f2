#pragma once

// The application's outer frame: the windows (the main window "main", the settings window, the
// tray icon with its window and the Help items), the launch task, whether closing the last window
// quits, and the shutdown that gives the device manager at most two seconds to stop while the event
// loop keeps running. SIGTERM and SIGINT take the same way out as a quit from the tray.
//
//   return zor::runApplication(argc, argv, [] { return zor::SystemAdapters::system(); });

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "Zorvane/Composition.h"

class QSocketNotifier;

namespace zor {

class MenuBarTray;
class RootView;

class Application final : public QObject {
  Q_OBJECT

 public:
  // The longest the device manager's stop may hold the quit.
  static constexpr Duration stopLimit = std::chrono::seconds(2);
  static constexpr QSize mainWindowSize{1120, 780};
  static constexpr QSize settingsWindowSize{620, 640};

  explicit Application(Composition& composition, QObject* parent = nullptr);
  ~Application() override;

  // Opens the windows due at launch and starts the launch task.
  void launch();
  // Stops the device manager (at most stopLimit), then leaves the event loop. Once only.
  void requestQuit();
  bool isQuitting() const { return quitting_; }

  QWidget* mainWindow() const { return mainWindow_; }
  void openMainWindow();
  void openSettings();
  QWidget* settingsWindow() const { return settingsWindow_; }

  // How long a snapshot run lets discovery run and each picture settle (the default: 6 s, 1.5 s).
  void setSnapshotWaits(std::optional<std::pair<Duration, Duration>> waits) { snapshotWaits_ = waits; }

  // Answers SIGTERM and SIGINT with requestQuit(); the handlers stay for the life of the process.
  void handleTerminationSignals();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void makeMainWindow();
  void makeTray();
  void windowClosed();
  void finishQuit();
  void applyAppearance(QWidget* window);
  static Task<void> runLaunch(QPointer<Application> self, std::stop_token token);
  static Task<void> runStop(QPointer<Application> self, std::stop_token token);

  Composition& composition_;
  QPointer<QWidget> mainWindow_;
  QPointer<RootView> rootView_;
  QPointer<QWidget> settingsWindow_;
  std::unique_ptr<MenuBarTray> tray_;
  std::optional<TaskHandle> launchTask_;
  std::optional<TaskHandle> stopTask_;
  std::optional<std::pair<Duration, Duration>> snapshotWaits_;
  bool quitting_ = false;
  bool finished_ = false;
  QSocketNotifier* signalNotifier_ = nullptr;
};

// What a caller adds to the ordinary start: `launched` sees the application once its windows are
// open; `snapshotWaits` replaces the snapshot run's waits.
struct LaunchOptions {
  std::function<void(Application&)> launched;
  std::optional<std::pair<Duration, Duration>> snapshotWaits;
};

// The process: the application object, the composition over `adapters`, the windows and the event
// loop. Returns the exit code.
int runApplication(int& argc, char** argv, const std::function<SystemAdapters()>& adapters,
                   const LaunchOptions& launch = {});

}  // namespace zor
