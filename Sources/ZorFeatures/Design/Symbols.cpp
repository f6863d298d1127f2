/*
 * Draws named one-colour icons from two sources, SVG files and an icon font, and caches the
 * results. paint looks the name up in symbolTable, builds a key from name, pixel size and colour,
 * and calls render only if the cache has no such image. render picks the source by the entry's
 * kind. SymbolView is a widget over paint that resolves its colour at each paint event. The cache
 * and the font family are shared by the whole process; cacheLock must be held for each access to
 * the cache.
 */
#include "ZorFeatures/Design/Symbols.h"

#include <QCache>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPaintEvent>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace zor {
namespace Symbols {
namespace {

// The icon is a path below the adwaita folder without its ending: adwaitaResource turns
// devices/phone into :/Symbols/adwaita/devices/phone-symbolic.svg.
constexpr Source adwaita(const char* icon) {
  return {Source::Kind::adwaita, icon};
}
// The icon is a name to be found in codepoints by materialDesignCodepoint, not a file.
constexpr Source mdi(const char* icon) {
  return {Source::Kind::materialDesign, icon};
}

struct Entry {
  const char* name;
  Source source;
};

// The one table of symbols. The build copies every icon named here into the resources (see
// cmake/ZorDesignResources.cmake); keep one entry per name.
constexpr Entry symbolTable[] = {
    // Device classes
    {"computermouse", adwaita("devices/input-mouse")},
    {"keyboard", adwaita("devices/input-keyboard")},
    {"headphones", adwaita("devices/audio-headphones")},
    {"hifispeaker", adwaita("devices/audio-speakers")},
    {"antenna.radiowaves.left.and.right", mdi("access-point")},
    {"gamecontroller", adwaita("devices/input-gaming")},
    {"pencil.and.scribble", adwaita("devices/input-tablet")},
    {"iphone", adwaita("devices/phone")},
    {"cpu", mdi("chip")},
    // Transports and audio outputs
    {"cable.connector", mdi("usb")},
    {"dot.radiowaves.left.and.right", adwaita("devices/bluetooth")},
    {"tv", adwaita("devices/video-display")},
    {"airplayaudio", mdi("airplay")},
    {"square.stack.3d.down.right", mdi("layers")},
    // Battery
    {"battery.25percent", adwaita("status/battery-level-20")},
    {"battery.75percent", adwaita("status/battery-level-70")},
    {"bolt.fill", mdi("flash")},
    {"earbud.left", mdi("arrow-left-drop-circle-outline")},
    {"earbud.right", mdi("arrow-right-drop-circle-outline")},
    {"earbuds.case", mdi("headphones-box")},
    // Capabilities
    {"link", mdi("link-variant")},
    {"info.circle", mdi("information-outline")},
    {"memorychip", mdi("memory")},
    {"slider.vertical.3", mdi("tune-vertical")},
    {"waveform.badge.minus", mdi("pulse")},
    {"ear", mdi("surround-sound")},
    {"bubble.left.and.text.bubble.right", mdi("comment-multiple-outline")},
    {"airpods.gen3", mdi("headphones-settings")},
    {"scope", mdi("crosshairs")},
    {"button.programmable", mdi("mouse")},
    {"arrow.up.and.down.circle", mdi("swap-vertical")},
    {"lightbulb", mdi("lightbulb-outline")},
    {"paintpalette", mdi("palette")},
    {"keyboard.badge.ellipsis", mdi("keyboard-variant")},
    {"command", mdi("apple-keyboard-command")},
    // Actions on the computer
    {"chevron.backward", adwaita("actions/go-previous")},
    {"chevron.forward", adwaita("actions/go-next")},
    {"rectangle.righthalf.inset.filled.arrow.right", mdi("arrow-right-drop-circle")},
    {"rectangle.lefthalf.inset.filled.arrow.left", mdi("arrow-left-drop-circle")},
    {"plus.square.on.square", adwaita("actions/tab-new")},
    {"xmark.square", adwaita("ui/window-close")},
    {"arrow.uturn.backward.square", mdi("undo-variant")},
    {"arrow.left.square", mdi("arrow-left-bold-circle-outline")},
    {"arrow.right.square", mdi("arrow-right-bold-circle-outline")},
    {"rectangle.3.group", adwaita("actions/view-grid")},
    {"macwindow.on.rectangle", mdi("window-restore")},
    {"menubar.dock.rectangle", mdi("desktop-mac")},
    {"magnifyingglass", adwaita("actions/system-search")},
    {"lock", adwaita("status/changes-prevent")},
    {"plus.magnifyingglass", adwaita("actions/zoom-in")},
    {"minus.magnifyingglass", adwaita("actions/zoom-out")},
    {"1.magnifyingglass", adwaita("actions/zoom-original")},
    {"camera.viewfinder", mdi("crop-free")},
    {"camera", adwaita("devices/camera-photo")},
    {"square.and.arrow.down", adwaita("actions/document-save")},
    {"camera.badge.ellipsis", adwaita("legacy/applets-screenshooter")},
    {"doc.on.doc", adwaita("actions/edit-copy")},
    {"doc.on.clipboard", adwaita("actions/edit-paste")},
    {"arrow.uturn.backward", adwaita("actions/edit-undo")},
    {"arrow.uturn.forward", adwaita("actions/edit-redo")},
    {"playpause", mdi("play-pause")},
    {"forward.end", adwaita("actions/media-skip-forward")},
    {"backward.end", adwaita("actions/media-skip-backward")},
    {"speaker.plus", adwaita("status/audio-volume-high")},
    {"speaker.minus", adwaita("status/audio-volume-low")},
    {"speaker.slash", adwaita("status/audio-volume-muted")},
    {"speaker.wave.2", adwaita("status/audio-volume-medium")},
    {"speaker.wave.2.fill", mdi("volume-high")},
    {"forward", adwaita("actions/media-seek-forward")},
    {"mic.slash", adwaita("status/microphone-disabled")},
    {"macwindow", mdi("application")},
    {"cursorarrow.click", mdi("cursor-default")},
    {"app", mdi("apps")},
    // Gestures
    {"circle.circle", mdi("radiobox-marked")},
    {"arrow.up", mdi("arrow-up")},
    {"arrow.down", mdi("arrow-down")},
    {"arrow.left", mdi("arrow-left")},
    {"arrow.right", mdi("arrow-right")},
    // Activity log
    {"sparkle.magnifyingglass", adwaita("actions/edit-find")},
    {"link.badge.plus", mdi("link")},
    {"puzzlepiece.extension", adwaita("mimetypes/application-x-addon")},
    {"checkmark.circle", mdi("check-circle-outline")},
    {"exclamationmark.triangle", mdi("alert-outline")},
    // Controls and messages
    {"chevron.up.chevron.down", mdi("unfold-more")},
    {"checkmark", mdi("check")},
    {"circle", mdi("checkbox-blank-circle-outline")},
    {"exclamationmark.triangle.fill", mdi("alert")},
    {"exclamationmark.circle", mdi("alert-circle-outline")},
    {"questionmark.circle", mdi("help-circle-outline")},
    {"arrow.clockwise", adwaita("actions/view-refresh")},
    // Main window toolbar
    {"heart", mdi("heart-outline")},
    // Devices home page
    {"chevron.right", mdi("chevron-right")},
    {"lock.fill", mdi("lock")},
    {"lock.shield", adwaita("status/security-high")},
    // Device page
    {"puzzlepiece", mdi("puzzle")},
    {"square.stack.3d.up", mdi("layers")},
    {"flask", mdi("flask-outline")},
    {"photo.badge.plus", mdi("image")},
    {"pencil", mdi("pencil")},
    // Notices, the menu-bar window and the onboarding
    {"waveform.slash", mdi("volume-off")},
    {"waveform", mdi("pulse")},
    {"circle.dashed", mdi("checkbox-blank-circle-outline")},
    {"mic.slash.fill", adwaita("status/microphone-disabled")},
    {"mic.fill", adwaita("devices/audio-input-microphone")},
    {"mic.badge.xmark", adwaita("status/microphone-hardware-disabled")},
    {"accessibility", adwaita("legacy/preferences-desktop-accessibility")},
    {"exclamationmark.arrow.triangle.2.circlepath", mdi("sync-alert")},
    {"checkmark.circle.fill", mdi("check-circle")},
    {"cursorarrow.click.2", mdi("cursor-pointer")},
    {"menubar.rectangle", mdi("monitor")},
    {"hand.tap", mdi("hand-pointing-right")},
    {"gearshape", mdi("settings")},
    // Buttons page
    {"square.grid.2x2", mdi("view-grid")},
    {"plus", mdi("plus")},
    {"folder", mdi("folder-outline")},
    {"app.badge", mdi("application")},
    {"record.circle", mdi("record")},
    {"hand.draw", mdi("cursor-move")},
    {"nosign", mdi("block-helper")},
    {"arrow.turn.up.left", mdi("undo-variant")},
    // Profiles page and new profile sheet
    {"rectangle.stack", mdi("layers")},
    {"ellipsis.circle", adwaita("actions/view-more-horizontal")},
    {"briefcase", mdi("briefcase")},
    {"music.note", mdi("music-note")},
    {"moon", mdi("weather-night")},
    {"house", mdi("home")},
    {"paintbrush", mdi("brush")},
    // Feedback tab
    {"star", mdi("star-outline")},
    {"star.fill", mdi("star")},
    {"heart.fill", mdi("heart")},
    // Settings window
    {"cursorarrow.motionlines", mdi("cursor-default-outline")},
    {"stethoscope", mdi("stethoscope")},
    {"bubble.left.and.bubble.right", mdi("forum")},
    {"xmark.circle.fill", mdi("close-circle")},
    {"clock.arrow.circlepath", mdi("history")},
    {"minus", mdi("minus")},
    // What an unknown name draws.
    {"questionmark", mdi("help")},
};

// Searches from the top, so the first of two equal names would win. The result points into the
// static table and must not be deleted; null means the name is unknown. The questionmark entry has
// to stay in the table, since paint uses it without a check.
const Entry* find(QStringView name) {
  for (const Entry& e : symbolTable) {
    if (name == QLatin1StringView(e.name)) return &e;
  }
  return nullptr;
}

struct Codepoint {
  const char* icon;
  char32_t codepoint;
};
constexpr Codepoint codepoints[] = {
#include "ZorFeatures/Design/MdiCodepoints.inc"
};

// Rendered icons, keyed by name, pixel size and colour. Painting happens on the main thread, but
// nothing here assumes it.
std::mutex cacheLock;
// The limit is a number of bytes, as paint passes sizeInBytes for the cost: 4 MiB hold about 655
// icons of 40 by 40 pixels at 4 bytes a pixel. Beyond that QCache drops the least recently used
// images.
QCache<QString, QImage>& imageCache() {
  static QCache<QString, QImage> cache(4 * 1024 * 1024);
  return cache;
}

QImage render(const Source& source, int side, const QColor& color) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  if (source.kind == Source::Kind::adwaita) {
    QSvgRenderer svg(adwaitaResource(source.icon));
    svg.render(&p, QRectF(0, 0, side, side));
    // Symbolic icons are drawn in one colour: keep their shape (alpha), paint it in `color`.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the fill by the alpha already there, so the SVG must be drawn first; on
    // an empty image nothing would show.
    p.fillRect(image.rect(), color);
  } else {
    QFont font(materialDesignFamily());
    font.setPixelSize(side);
    // Stops Qt from taking a missing glyph from another font, which could draw an unrelated
    // character.
    font.setStyleStrategy(QFont::NoFontMerging);
    p.setFont(font);
    p.setPen(color);
    const char32_t cp = materialDesignCodepoint(QString::fromLatin1(source.icon));
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QString::fromUcs4(&cp, 1));
  }
  p.end();
  return image;
}

}  // namespace

// Unlike paint, reports an unknown name instead of falling back to the question mark.
std::optional<Source> lookup(QStringView name) {
  const Entry* e = find(name);
  if (!e) return std::nullopt;
  return e->source;
}

std::vector<QString> names() {
  std::vector<QString> result;
  for (const Entry& e : symbolTable) result.push_back(QString::fromLatin1(e.name));
  return result;
}

QString adwaitaResource(const char* icon) {
  return QStringLiteral(":/Symbols/adwaita/") + QLatin1StringView(icon) + QStringLiteral("-symbolic.svg");
}

// Returns 0 for an icon that isn't in the list. The search is linear, but paint needs it only when
// an image has to be rendered.
char32_t materialDesignCodepoint(const QString& icon) {
  for (const Codepoint& c : codepoints) {
    if (icon == QLatin1StringView(c.icon)) return c.codepoint;
  }
  return 0;
}

QString materialDesignFamily() {
  // Registers the font on the first call only; the initialiser of a local static runs once, even
  // with several threads. If loading fails, the list is empty and the empty name is kept for the
  // rest of the run.
  static const QString family = [] {
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/Symbols/materialdesignicons-webfont.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }();
  return family;
}

// A quarter larger than the pixel size, in whole points: 16 gives 20 and 13 gives 16. SymbolView
// uses it for both its size and its drawing, which keeps them in step.
qreal boxFor(qreal pixelSize) {
  return std::round(pixelSize * 1.25);
}

// Draws into the largest square centred in box: a box of 30 by 20 gets a square of 20, 5 in from
// the left. A fully transparent colour or an empty box returns before any lookup.
void paint(QPainter& painter, const QRectF& box, QStringView name, const QColor& color) {
  if (color.alpha() == 0 || box.isEmpty()) return;
  const Entry* entry = find(name);
  if (!entry) entry = find(u"questionmark");
  const qreal side = std::min(box.width(), box.height());
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
  // 20 points at ratio 2 need 40 pixels. A tiny box could round to 0, which would give a null
  // image, hence the minimum of 1.
  const int pixels = std::max(1, int(std::round(side * dpr)));
  // The name comes from the entry found, so all unknown names share one question mark image. The
  // ratio isn't part of the key: 40 pixels serve 20 points at ratio 2 and 40 points at ratio 1.
  const QString key = QString::fromLatin1(entry->name) + u'|' + QString::number(pixels) + u'|' +
                      QString::number(color.rgba64(), 16);
  QImage image;
  {
    std::lock_guard lock(cacheLock);
    // Copied under the lock, because a later insert may delete the cached object; the copy shares
    // its pixels and stays valid.
    if (const QImage* cached = imageCache().object(key)) image = *cached;
  }
  if (image.isNull()) {
    image = render(entry->source, pixels, color);
    // Rendering is done before the lock is taken, so two threads may draw the same icon; the later
    // insert then replaces the earlier one. The cache owns the new QImage and deletes it at once
    // if it alone exceeds the limit, while image stays usable here.
    std::lock_guard lock(cacheLock);
    imageCache().insert(key, new QImage(image), int(image.sizeInBytes()));
  }
  image.setDevicePixelRatio(dpr);
  const QRectF target(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
  painter.save();
  // Matters when the rounded pixel count misses the true size: 15 points at ratio 1.5 are 22.5
  // pixels, drawn from an image of 23.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
  painter.restore();
}

}  // namespace Symbols

SymbolView::SymbolView(QString name, qreal pixelSize, DynamicColor color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), pixelSize_(pixelSize), color_(color) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Mouse events go to the widget beneath, so a symbol on a button doesn't swallow its clicks.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A new name needs only a repaint: the size depends on pixelSize_ and frameWidth_, not on the
// symbol.
void SymbolView::setName(QString name) {
  if (name == name_) return;
  name_ = std::move(name);
  update();
}

void SymbolView::setColor(DynamicColor color) {
  if (color == color_) return;
  color_ = color;
  update();
}

// Sets a least width, not an exact one: sizeHint takes the larger of this and the symbol's box, so
// a 16-point symbol with a width of 28 asks for 28 by 20. The layout must be told, since the hint
// may change.
void SymbolView::setFrameWidth(int width) {
  frameWidth_ = width;
  updateGeometry();
}

void SymbolView::setSymbolOpacity(qreal opacity) {
  opacity_ = opacity;
  update();
}

QSize SymbolView::sizeHint() const {
  const int side = int(Symbols::boxFor(pixelSize_));
  return {std::max(side, frameWidth_), side};
}

void SymbolView::paintEvent(QPaintEvent*) {
  if (opacity_ <= 0) return;
  QPainter p(this);
  p.setOpacity(opacity_);
  const qreal side = Symbols::boxFor(pixelSize_);
  // Centred in the actual widget, so extra frame width is split evenly between both sides.
  const QRectF box(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
  Symbols::paint(p, box, name_, color_.resolve(this));
}

}  // namespace zor
