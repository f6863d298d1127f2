/*
 * Runs the process from start to exit: runApplication builds the composition and the Application,
 * launch shows the main window and starts the composition in a task, and the event loop runs until
 * finishQuit ends it. Quits from the tray, a signal, the system, the last closed window or a
 * finished snapshot run meet in requestQuit, which starts the manager's stop and a time limit side
 * by side; whichever ends first calls finishQuit. The tasks hold the Application through a
 * QPointer and test it again after each wait, since it may be gone by then.
 */
#include "Zorvane/Application.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <csignal>

#include "ZorCore/Support/Log.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/MenuBar/MenuBarTray.h"
#include "ZorFeatures/MenuBar/MenuBarView.h"
#include "ZorFeatures/Shell/RootView.h"
#include "Zorvane/ShellViews.h"
#include "Zorvane/SnapshotRenderer.h"

namespace zor {

namespace {

// Carries a signal from its handler into the event loop: the handler writes to [1] and the
// notifier reads from [0]. It is global because a handler receives no context, and -1 means the
// pair has not been made.
int signalPipe[2] = {-1, -1};

// May interrupt the program anywhere, even inside an allocation, so it does nothing but write(),
// which is async-signal-safe. Calling Qt or requestQuit() from here could deadlock.
void onTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// A top-level window that hides when closed, so it can be opened again as it was.
class ShellWindow final : public QWidget {
 public:
  explicit ShellWindow(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Zor::canvas.resolve(this));
  }
};

ZorSettings::Appearance appearanceSetting(AppModel& model) {
  return model.settings().appearance();
}

}  // namespace

Application::Application(Composition& composition, QObject* parent)
    : QObject(parent), composition_(composition) {
  // Sees every event of the application: the system's quit and the closing of our windows.
  qApp->installEventFilter(this);
  // Qt would otherwise leave the loop by itself when the last window closes; windowClosed() makes
  // that choice here, as the tray may still keep the application reachable.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  AppModel& model = composition_.model();
  connect(&model.settings(), &ZorSettings::changed, this, [this] {
    if (mainWindow_) applyAppearance(mainWindow_);
    if (settingsWindow_) applyAppearance(settingsWindow_);
  });
  // The callback is stored in the composition, which outlives this object, so it holds a guarded
  // pointer.
  QPointer<Application> self(this);
  composition_.services().openMainWindow = [self] {
    if (self) self->openMainWindow();
  };
}

Application::~Application() {
  if (qApp) qApp->removeEventFilter(this);
  composition_.services().openMainWindow = nullptr;
  // The two windows have no parent, so nothing else deletes them. A QPointer whose window is
  // already gone is null, and deleting null does nothing.
  delete settingsWindow_.data();
  delete mainWindow_.data();
}

void Application::applyAppearance(QWidget* window) {
  Zor::setAppearance(window,
                     Zor::appearanceFor(appearanceSetting(composition_.model()), Zor::systemAppearance()));
}

void Application::makeMainWindow() {
  auto* window = new ShellWindow;
  window->setObjectName(QStringLiteral("main"));
  window->setWindowTitle(QCoreApplication::translate("Zorvane", "Zorvane"));
  window->resize(mainWindowSize);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  AppModel& model = composition_.model();
  // Help items, when the application carries their links.
  const CommunityLinks& links = model.community();
  if (!links.isEmpty()) {
    auto* bar = new QMenuBar(window);
    QMenu* help = bar->addMenu(QCoreApplication::translate("Zorvane", "Help"));
    if (links.feedbackForm) {
      help->addAction(QCoreApplication::translate("Zorvane", "Send Feedback…"), this, [this] {
        composition_.model().setSettingsTab(SettingsTab::feedback);
        openSettings();
      });
    }
    if (links.donationURL) {
      const QUrl url = *links.donationURL;
      help->addAction(QCoreApplication::translate("Zorvane", "Support Zorvane on Ko-fi"), this,
                      [url] { QDesktopServices::openUrl(url); });
    }
    layout->setMenuBar(bar);
  }

  auto* root = new RootView(model, SystemClock::shared(), window);
  root->openSettings = [this] { openSettings(); };
  layout->addWidget(root);
  rootView_ = root;
  mainWindow_ = window;
  applyAppearance(window);
}

void Application::openMainWindow() {
  if (!mainWindow_) makeMainWindow();
  mainWindow_->show();
  mainWindow_->raise();
  mainWindow_->activateWindow();
}

void Application::openSettings() {
  if (!settingsWindow_) {
    auto* window = new ShellWindow;
    window->setObjectName(QStringLiteral("settings"));
    window->setWindowTitle(QCoreApplication::translate("Zorvane", "Settings"));
    window->setFixedSize(settingsWindowSize);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    AppModel& model = composition_.model();
    QPointer<QWidget> content = makeSettingsContent(model, window);
    layout->addWidget(content);
    // The whole content is made anew with every theme.
    auto theme = std::make_shared<ZorSettings::Theme>(model.settings().theme());
    // The signal also comes for changes that leave the theme alone, so the theme last built is
    // remembered and compared. The lambda is mutable because `content` must follow each rebuild;
    // otherwise the next theme change would delete nothing and add a second widget. With the
    // window as context, the connection ends when the window does.
    connect(&model.settings(), &ZorSettings::changed, window,
            [this, window, layout, theme, content]() mutable {
              AppModel& m = composition_.model();
              if (m.settings().theme() == *theme) return;
              *theme = m.settings().theme();
              delete content.data();
              content = makeSettingsContent(m, window);
              layout->addWidget(content);
              applyAppearance(window);
            });
    settingsWindow_ = window;
    applyAppearance(window);
  }
  settingsWindow_->show();
  settingsWindow_->raise();
  settingsWindow_->activateWindow();
}

void Application::makeTray() {
  // Snapshot runs have no tray, so the other methods must expect tray_ to be null.
  if (tray_ || composition_.isSnapshotMode()) return;
  tray_ = std::make_unique<MenuBarTray>(composition_.model());
  connect(tray_.get(), &MenuBarTray::quitRequested, this, &Application::requestQuit);
}

void Application::windowClosed() {
  // A snapshot run opens and closes its own windows, and ends by itself.
  if (composition_.isSnapshotMode()) return;
  // Both pointers may be null, as the settings window is made on first use. With the main window
  // closed and settings still visible, `open` is true and the application stays; once settings
  // closes too, only an available tray keeps it running.
  const bool open =
      (mainWindow_ && mainWindow_->isVisible()) || (settingsWindow_ && settingsWindow_->isVisible());
  // Without the tray icon nothing would be left to reach the application by.
  if (!open && (!tray_ || !tray_->isTrayAvailable())) requestQuit();
}

void Application::launch() {
  makeTray();
  // The window is shown before the composition has started, because start() is awaited later in
  // the launch task.
  if (!composition_.isSnapshotMode()) openMainWindow();
  launchTask_ =
      spawn([self = QPointer<Application>(this)](std::stop_token token) { return runLaunch(self, token); });
}

Task<void> Application::runLaunch(QPointer<Application> self, std::stop_token token) {
  if (!self) co_return;
  // Taken before the first wait so that it can be used without `self` afterwards; this relies on
  // the composition outliving the Application, as it does in runApplication().
  Composition& composition = self->composition_;
  co_await composition.start(token);
  // An ordinary launch ends here; only a snapshot run goes on to render and then quit.
  if (!self || !composition.isSnapshotMode()) co_return;
  SnapshotRenderer::Options options;
  options.scale = SnapshotRenderer::scale(composition.options().environment);
  options.settingsContent = makeSettingsContent;
  options.menuBarContent = makeMenuBarContent;
  options.menuBarIcon = menuBarIcon;
  options.isolated = &composition.defaults();
  if (self->snapshotWaits_) {
    options.discoveryWait = self->snapshotWaits_->first;
    options.settleWait = self->snapshotWaits_->second;
  }
  co_await SnapshotRenderer::run(composition.model(), *composition.options().snapshotDirectory, options,
                                 SystemClock::shared(), token);
  if (self) self->requestQuit();
}

void Application::requestQuit() {
  // Set before anything is started, so that repeated requests, such as a second SIGTERM or a
  // window closed during shutdown, start no second stop and no second timer.
  if (quitting_) return;
  quitting_ = true;
  // The limit of two seconds becomes a 2000 ms timer. It needs a running event loop, so the stop
  // is awaited in a task rather than blocked on.
  QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(stopLimit), this, [this] {
    qCWarning(Log::app()) << "The device manager did not stop in time";
    finishQuit();
  });
  stopTask_ =
      spawn([self = QPointer<Application>(this)](std::stop_token token) { return runStop(self, token); });
}

Task<void> Application::runStop(QPointer<Application> self, std::stop_token token) {
  if (!self) co_return;
  co_await self->composition_.manager().stop(token);
  if (self) self->finishQuit();
}

void Application::finishQuit() {
  // Both the stop task and the timer can arrive here, and the first one wins. Once finished_ is
  // set, eventFilter() also lets Quit events through.
  if (finished_) return;
  finished_ = true;
  // The launch may still be waiting in start() or rendering; it is asked to cancel only now, not
  // when the quit is requested.
  if (launchTask_) launchTask_->cancel();
  QCoreApplication::exit(0);
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
  // Closing a window of ours may leave none open (checked once the close is done).
  if (event->type() == QEvent::Close && watched && (watched == mainWindow_ || watched == settingsWindow_)) {
    // Filters run before the window handles its close event, so it still counts as visible here.
    // The zero timer delays the check until control is back in the event loop. `watched` is tested
    // for null because a window not yet made is a null pointer as well and would compare equal.
    QTimer::singleShot(0, this, &Application::windowClosed);
  }
  // A quit asked for by the system (the session ending, the window manager) takes the same way out.
  if (watched == qApp && event->type() == QEvent::Quit && !finished_) {
    // Ignoring the event refuses Qt's immediate exit, and returning true keeps it from being
    // delivered further. The loop thus stays alive for the manager's stop.
    event->ignore();
    requestQuit();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void Application::handleTerminationSignals() {
  // The pair is made once and reused by later calls. If it cannot be made, no handler is installed
  // and the signals keep their previous action.
  if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  signalNotifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(signalNotifier_, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    // Takes one byte per activation; if two signals left two bytes, the notifier fires again and
    // requestQuit() ignores the repeat.
    [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
    requestQuit();
  });
  // Installed last, when the write end is valid and the notifier is listening. SA_RESTART lets
  // many interrupted system calls resume instead of failing with EINTR.
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int runApplication(int& argc, char** argv, const std::function<SystemAdapters()>& adapters,
                   const LaunchOptions& launch) {
  // A snapshot run draws off screen, whatever display the session has.
  if (SnapshotRenderer::directory() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    // Has to come before the QApplication is constructed, which is when Qt picks its platform
    // plugin. A value already set by the user is kept.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zorvane"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zorvane"));
  QGuiApplication::setDesktopFileName(QStringLiteral("app.zorvane.Zorvane"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MenuBarIcon.png")));
  Zor::setDefaultAppearance(Zor::systemAppearance());

  int code = 0;
  {
    Composition::Options options = Composition::Options::fromEnvironment();
    // The quit callback must exist before the Application does, so it looks through this pointer,
    // which is null until then; an earlier quit does nothing. Declared before the composition, it
    // also outlives the callback that captures it by reference.
    std::unique_ptr<Application>* appObject = nullptr;
    options.quit = [&appObject] {
      if (appObject && *appObject) (*appObject)->requestQuit();
    };
    Composition composition(adapters(), std::move(options));
    Composition::setShared(&composition);
    auto application = std::make_unique<Application>(composition);
    appObject = &application;
    application->handleTerminationSignals();
    // Set before launch(), because the launch task reads the waits when it fills the snapshot
    // options.
    application->setSnapshotWaits(launch.snapshotWaits);
    application->launch();
    if (launch.launched) launch.launched(*application);
    code = QApplication::exec();
    // Cleared first, so that a quit asked for during teardown cannot reach an Application being
    // destroyed. The Application then goes before the composition it refers to, and the block ends
    // before `app` does.
    appObject = nullptr;
    application.reset();
    Composition::setShared(nullptr);
  }
  return code;
}

}  // namespace zor
