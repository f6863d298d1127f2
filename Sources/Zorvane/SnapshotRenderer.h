#pragma once

// Snapshot mode: with ZV_SNAPSHOT_DIR set the application runs without a user, writes pictures of
// its screens (both appearances, every theme, the sample sheets and the tray icons) as PNG files
// into that folder, and quits. ZV_SNAPSHOT_SCALE (a decimal number above 1, at most 3) sets the
// pixels per point of the pictures.
//
// A snapshot run never touches the user's data: the composition gives it an in-memory repository
// and a throwaway copy of the settings (see Composition), so whatever the run writes goes with it.
// Main thread only.

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stop_token>

#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Task.h"

class QWidget;

class QImage;
class QWidget;

namespace zor {

class AppModel;
class Defaults;

class SnapshotRenderer {
 public:
  // What one run needs besides the model.
  struct Options {
    // The pixel scale: none for the screen's own.
    std::optional<double> scale;
    // How long discovery runs before the first picture, and how long each window settles.
    Duration discoveryWait = std::chrono::seconds(6);
    Duration settleWait = std::chrono::milliseconds(1500);
    // Called with each file's name once it is written, in order.
    std::function<void(const QString&)> written;
    // The settings window's content; the tray window's content.
    std::function<QWidget*(AppModel&, QWidget*)> settingsContent;
    std::function<QWidget*(AppModel&, QWidget*)> menuBarContent;
    // The tray icon for a battery percentage (none: the logo), approximate or not, warning or not.
    std::function<QImage(std::optional<int>, bool, bool)> menuBarIcon;
    // The run's own copy of the settings: the only store the sample sheets write into.
    const Defaults* isolated = nullptr;
  };

  static constexpr QSize windowSize{1180, 820};
  static constexpr QSize settingsSize{620, 760};
  static constexpr QSize menuBarSize{340, 440};

  // The folder from ZV_SNAPSHOT_DIR (any value, the empty one too; relative to the working folder),
  // none when it is not set.
  static std::optional<QString> directory(
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
  // ZV_SNAPSHOT_SCALE when it is a number above 1, at most 3; none otherwise.
  static std::optional<double> scale(
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
  // The size of a sample sheet, by its name.
  static QSize sheetSize(const QString& name);
  // The sample size, grown downwards when the content needs more height at that width (a longer
  // translation that wraps), so nothing is cut.
  static QSize fitted(const QWidget& content, QSize size);
  // "device-" and the display name in lower case, letters and digits only.
  static QString deviceStem(const QString& displayName);

  // Writes every picture into `folder`. Never fails: a picture that cannot be made is left out.
  static Task<void> run(AppModel& model, QString folder, Options options,
                        Clock& clock = SystemClock::shared(), std::stop_token token = {});
};

}  // namespace zor
