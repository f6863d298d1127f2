/*
 * Draws the application's screens, sheets, settings, themes and tray content into PNG files, one
 * picture at a time. For each picture run() first puts the shared model into the wanted state,
 * then builds a fresh widget and hands it to render(), which hosts it in an off-screen window,
 * waits for it to settle, saves the image and deletes it. The order matters because tab, device
 * path, appearance, links and theme are shared state that the next picture inherits; links, theme
 * and appearance are put back afterwards. Stopping the token cuts waits short but does not end the
 * run.
 */
#include "Zorvane/SnapshotRenderer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ZorCore/Support/Log.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Shell/AppModel.h"
#include "ZorFeatures/Shell/RootView.h"
#include "Zorvane/SnapshotSheets.h"

namespace zor {

namespace {

// The window a picture is drawn in: off every screen, the theme's canvas under its content.
class SnapshotWindow final : public QWidget {
 public:
  // Takes `content` as its child, so deleting the window deletes the content too. The fixed size
  // makes the layout fill exactly the area that render() copies.
  SnapshotWindow(QWidget* content, QSize size, Appearance appearance) : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A sheet (a dialog) is drawn as the window's content, not as a window of its own.
    if (content->isWindow()) content->setWindowFlags(Qt::Widget);
    content->setParent(this);
    layout->addWidget(content);
    setFixedSize(size);
    Zor::setAppearance(this, appearance);
    move(-10000, -10000);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Zor::canvas.resolve(this));
  }
};

// Every setting other than light is drawn dark.
Appearance appearanceOf(ZorSettings::Appearance appearance) {
  return appearance == ZorSettings::Appearance::light ? Appearance::light : Appearance::dark;
}

// What every picture of one run shares. The model and clock are references and must outlive the
// run.
struct Run {
  AppModel& model;
  QString folder;
  SnapshotRenderer::Options options;
  Clock& clock;
};

// One window picture. `content` is taken over (and deleted) whatever happens.
Task<void> render(const Run& run, QWidget* content, QSize size, ZorSettings::Appearance appearance,
                  QString file, std::stop_token token) {
  // A QPointer, because the window could be destroyed during the wait below; the check after it
  // then ends this picture without touching it.
  QPointer<QWidget> window = new SnapshotWindow(content, size, appearanceOf(appearance));
  window->show();
  try {
    co_await run.clock.sleep(run.options.settleWait, token);
  } catch (...) {
    // A cancelled wait counts as over.
  }
  if (!window) co_return;
  // Events still queued, such as layout requests, are delivered before the layout is applied, so
  // the picture shows the final geometry.
  QCoreApplication::sendPostedEvents();
  window->layout()->activate();
  const qreal scale = run.options.scale ? *run.options.scale : window->devicePixelRatioF();
  // The image is measured in device pixels, rounded down: 500 × 360 at a scale of 1.25 gives 625 ×
  // 450.
  QImage image(int(std::floor(size.width() * scale)), int(std::floor(size.height() * scale)),
               QImage::Format_ARGB32_Premultiplied);
  if (!image.isNull()) {
    image.setDevicePixelRatio(scale);
    // Filled with the canvas first, so whatever the widgets leave unpainted has the theme's
    // background instead of undefined pixels.
    image.fill(Zor::canvas.resolve(appearanceOf(appearance)));
    QPainter painter(&image);
    window->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    const QString path = run.folder + u'/' + file;
    // The callback hears only of files that were really saved, and gets the bare file name without
    // the folder.
    if (image.save(path, "PNG") && run.options.written) run.options.written(file);
  }
  delete window.data();
}

QString appearanceName(ZorSettings::Appearance appearance) {
  return rawValue(appearance);
}

// The main window's content as the window shows it.
QWidget* rootView(const Run& run) {
  auto* view = new RootView(run.model, run.clock);
  return view;
}

// A menu-bar icon picture: the icon four times enlarged on a light grey plate.
void writeIcon(const Run& run, const QString& name, const QImage& icon) {
  if (icon.isNull()) return;
  const QSizeF points = QSizeF(icon.size()) / icon.devicePixelRatio();
  // The 12 extra points, enlarged four times, leave 24 pixels on either side: an icon 40 points
  // wide is drawn 160 wide on a plate of 208. An 18-point height becomes 72, with 12 above and
  // below in the 96.
  const QSize size(int((points.width() + 12) * 4), 96);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor::fromRgbF(0.93f, 0.93f, 0.93f));
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(24, 12, 4 * points.width(), 4 * points.height()), icon);
  p.end();
  const QString file = QStringLiteral("menubar-icon-") + name + QStringLiteral(".png");
  if (image.save(run.folder + u'/' + file, "PNG") && run.options.written) run.options.written(file);
}

}  // namespace

// A relative path is taken from the current working directory: "shots/" started in /tmp gives
// "/tmp/shots".
std::optional<QString> SnapshotRenderer::directory(const QProcessEnvironment& environment) {
  if (!environment.contains(QStringLiteral("ZV_SNAPSHOT_DIR"))) return std::nullopt;
  return QDir::cleanPath(
      QDir::current().absoluteFilePath(environment.value(QStringLiteral("ZV_SNAPSHOT_DIR"))));
}

// Only finite values above 1 count, and they are capped at 3: "2" gives 2 and "5" gives 3, while
// "1", "abc" or an unset variable gives none. Without a scale in its options, render() uses the
// window's own pixel ratio.
std::optional<double> SnapshotRenderer::scale(const QProcessEnvironment& environment) {
  bool ok = false;
  const double value = environment.value(QStringLiteral("ZV_SNAPSHOT_SCALE")).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value) || value <= 1) return std::nullopt;
  return std::min(value, 3.0);
}

// Names beginning with "onboarding" share one size, and a name not in the table gets 500 × 360.
QSize SnapshotRenderer::sheetSize(const QString& name) {
  if (name.startsWith(QLatin1String("onboarding"))) return {640, 560};
  static const std::pair<const char*, QSize> sizes[] = {
      {"buttons-per-app", {760, 340}},
      {"earbuds-battery", {1020, 760}},
      {"mouse-scrolling", {680, 640}},
      {"profile-restored", {640, 720}},
      {"settings-shortcuts", {620, 360}},
      {"settings-diagnostics", {620, 420}},
      {"hud", {560, 260}},
      {"art-picker", {500, 560}},
  };
  for (const auto& [sheet, size] : sizes) {
    if (name == QLatin1StringView(sheet)) return size;
  }
  return {500, 360};
}

// The height only ever grows: at 500 × 360, content that needs 420 for that width gets 500 × 420,
// and content that needs 300 keeps 360.
QSize SnapshotRenderer::fitted(const QWidget& content, QSize size) {
  if (!content.hasHeightForWidth()) return size;
  return {size.width(), std::max(size.height(), content.heightForWidth(size.width()))};
}

// Keeps only letters and digits, in lower case, so the name fits in a file name: "Mouse 2 (USB)"
// becomes "device-mouse2usb".
QString SnapshotRenderer::deviceStem(const QString& displayName) {
  QString slug;
  for (const QChar c : displayName.toLower()) {
    if (c.isLetterOrNumber()) slug += c;
  }
  return QStringLiteral("device-") + slug;
}

Task<void> SnapshotRenderer::run(AppModel& model, QString folder, Options options, Clock& clock,
                                 std::stop_token token) {
  // The options are moved into this object, so everything below reads them through run.options. It
  // lives in the coroutine's frame and stays valid for each awaited render().
  const Run run{model, folder, std::move(options), clock};
  QDir().mkpath(folder);
  try {
    co_await clock.sleep(run.options.discoveryWait, token);
  } catch (...) {
  }

  // The screens of the main window, decided once for both appearances.
  struct Screen {
    QString stem;
    AppTab tab;
    std::optional<DeviceID> device;
  };
  std::vector<Screen> screens{{QStringLiteral("devices"), AppTab::devices, std::nullopt},
                              {QStringLiteral("sound"), AppTab::sound, std::nullopt},
                              {QStringLiteral("profiles"), AppTab::profiles, std::nullopt}};
  std::optional<DeviceID> unknown;
  for (const std::shared_ptr<ManagedDevice>& device : model.manager().devices()) {
    // Each controllable or driver-backed device gets a screen of its own; of the others, only the
    // first connected one is pictured, as "device-unknown".
    if (device->isControllable() || device->hasDriver()) {
      screens.push_back({deviceStem(device->displayName()), AppTab::devices, device->id()});
    } else if (!unknown && device->isConnected()) {
      unknown = device->id();
    }
  }
  if (unknown) screens.push_back({QStringLiteral("device-unknown"), AppTab::devices, unknown});

  for (const ZorSettings::Appearance appearance :
       {ZorSettings::Appearance::dark, ZorSettings::Appearance::light}) {
    const ZorSettings::Appearance previousAppearance = model.settings().appearance();
    model.settings().setAppearance(appearance);
    const QString suffix = u'-' + appearanceName(appearance) + QStringLiteral(".png");
    for (const Screen& screen : screens) {
      // The model is set before rootView() builds the view on it. The path is set for screens
      // without a device too, or the previous device would stay selected.
      model.setTab(screen.tab);
      model.setDevicePath(screen.device ? std::vector<DeviceID>{*screen.device} : std::vector<DeviceID>{});
      co_await render(run, rootView(run), windowSize, appearance, screen.stem + suffix, token);
    }
    // The sheets are made anew for each appearance, because render() deletes the ones it is given.
    for (SnapshotSheets::Sheet& sheet : SnapshotSheets::all(model, run.options.isolated)) {
      // Measured before release() empties the pointer in the next call.
      const QSize size = fitted(*sheet.second, sheetSize(sheet.first));
      co_await render(run, sheet.second.release(), size, appearance, sheet.first + suffix, token);
    }
    if (run.options.settingsContent) {
      co_await render(run, run.options.settingsContent(model, nullptr), settingsSize, appearance,
                      QStringLiteral("settings") + suffix, token);
    }
    // Kept so that the model's own links can be put back once the feedback tab has been drawn with
    // the ones set here.
    const CommunityLinks previousLinks = model.community();
    model.setCommunity(CommunityLinks::make(
        QStringLiteral(
            "https://docs.google.com/forms/d/e/example/viewform?entry.1=TIPO&entry.2=NOTA&entry.3=MENSAGEM"),
        QStringLiteral("https://ko-fi.com/example")));
    model.setSettingsTab(SettingsTab::feedback);
    if (run.options.settingsContent) {
      co_await render(run, run.options.settingsContent(model, nullptr), settingsSize, appearance,
                      QStringLiteral("settings-feedback") + suffix, token);
    }
    // Leaves the feedback tab, so the next pass does not draw its general settings picture there.
    model.setSettingsTab(SettingsTab::general);
    model.setCommunity(previousLinks);
    model.settings().setAppearance(previousAppearance);
  }

  model.setDevicePath({});
  // The theme is set on Zor itself, not on one window, so it has to be restored after the loop.
  const ZorSettings::Theme previousTheme = Zor::theme();
  const ZorSettings::Appearance previousAppearance = model.settings().appearance();
  for (const ZorSettings::Theme theme : allCases<ZorSettings::Theme>()) {
    Zor::setTheme(theme);
    for (const ZorSettings::Appearance appearance :
         {ZorSettings::Appearance::dark, ZorSettings::Appearance::light}) {
      model.settings().setAppearance(appearance);
      model.setTab(AppTab::sound);
      co_await render(run, rootView(run), windowSize, appearance,
                      QStringLiteral("theme-") + rawValue(theme) + u'-' + appearanceName(appearance) +
                          QStringLiteral(".png"),
                      token);
    }
  }
  Zor::setTheme(previousTheme);
  model.settings().setAppearance(previousAppearance);
  model.setTab(AppTab::devices);

  if (run.options.menuBarContent) {
    for (const ZorSettings::Appearance appearance :
         {ZorSettings::Appearance::dark, ZorSettings::Appearance::light}) {
      // The model's appearance setting stays as it is here; only the snapshot window gets the
      // appearance, through render().
      co_await render(run, run.options.menuBarContent(model, nullptr), menuBarSize, appearance,
                      QStringLiteral("menubar-") + appearanceName(appearance) + QStringLiteral(".png"),
                      token);
    }
  }
  if (run.options.menuBarIcon) {
    // The four icons cover no percentage, a plain one, an approximate one and a low one with the
    // warning triangle.
    writeIcon(run, QStringLiteral("logo"), run.options.menuBarIcon(std::nullopt, false, false));
    writeIcon(run, QStringLiteral("battery"), run.options.menuBarIcon(76, false, false));
    writeIcon(run, QStringLiteral("approximate"), run.options.menuBarIcon(20, true, false));
    writeIcon(run, QStringLiteral("low"), run.options.menuBarIcon(12, false, true));
  }
  qCInfo(Log::app()).noquote() << QStringLiteral("Snapshots written to %1").arg(folder);
}

}  // namespace zor
