/*
 * Turns colour roles into concrete QColors at the moment they are asked for. Resolving for a
 * widget takes the appearance from the nearest widget up the parent chain that has one set, or
 * else from the process default, then picks the role's colour, for some roles by the current
 * theme, and scales its alpha last. Theme, default appearance and the reduce-motion flag are
 * process-wide and their setters only store, so widgets keep their old look until repainted;
 * setting a widget's own appearance repaints its subtree. Fonts start from the desktop's system
 * fonts.
 */
#include "ZorFeatures/Design/Zor.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <atomic>
#include <mutex>

namespace zor {
namespace {

// The theme is read by every paint, possibly on other threads; the lock guards only this value.
std::mutex themeLock;
Zor::Theme currentTheme = Zor::Theme::graphite;

std::atomic<Appearance> defaultAppearanceValue{Appearance::dark};
std::atomic<bool> reduceMotionValue{false};

// Kept as a dynamic property, the choice goes away with its widget and works on a plain QWidget
// too.
constexpr const char* appearanceProperty = "zorAppearance";

QColor srgb(double r, double g, double b) {
  return QColor::fromRgbF(float(r), float(g), float(b), 1.0f);
}

Zor::Palette::Pair pair(QColor light, QColor dark) {
  return {std::move(light), std::move(dark)};
}

QColor pick(const Zor::Palette::Pair& p, Appearance appearance) {
  return appearance == Appearance::dark ? p.dark : p.light;
}

// Scales the alpha the colour already has instead of replacing it: primary at 0.85 with a factor
// of 0.5 comes out at 0.425.
QColor withOpacity(QColor c, float factor) {
  if (factor != 1) c.setAlphaF(c.alphaF() * factor);
  return c;
}

QColor grey(float white, float alpha) {
  return QColor::fromRgbF(white, white, white, alpha);
}

}  // namespace

// ---- Theme --------------------------------------------------------------------------------------

Zor::Theme Zor::theme() {
  std::lock_guard lock(themeLock);
  return currentTheme;
}

// The lock covers just this store. A paint running at the same time can resolve some colours with
// the old theme and the rest with the new one, so repaint after the call, not before.
void Zor::setTheme(Theme theme) {
  std::lock_guard lock(themeLock);
  currentTheme = theme;
}

// The pairs fill Palette by position, so each case must keep the order canvas, surface, raised,
// ink, onInk, plate. Swapped rows would still compile and only show up as wrong colours.
Zor::Palette Zor::makePalette(Theme theme) {
  switch (theme) {
    case Theme::graphite:
      return {pair(srgb(0.953, 0.945, 0.929), srgb(0.063, 0.063, 0.078)),
              pair(srgb(1, 1, 1), srgb(0.106, 0.106, 0.129)),
              pair(srgb(0.965, 0.961, 0.949), srgb(0.145, 0.145, 0.173)),
              pair(srgb(0.086, 0.086, 0.11), srgb(0.944, 0.931, 0.918)),
              pair(srgb(0.953, 0.945, 0.929), srgb(0.086, 0.086, 0.11)),
              pair(srgb(0.925, 0.918, 0.902), srgb(0.925, 0.914, 0.898))};
    case Theme::ocean:
      return {pair(srgb(0.937, 0.953, 0.973), srgb(0.051, 0.067, 0.102)),
              pair(srgb(1, 1, 1), srgb(0.082, 0.106, 0.153)),
              pair(srgb(0.945, 0.957, 0.976), srgb(0.114, 0.141, 0.196)),
              pair(srgb(0.09, 0.341, 0.792), srgb(0.494, 0.698, 1)),
              pair(srgb(1, 1, 1), srgb(0.039, 0.067, 0.133)),
              pair(srgb(0.918, 0.929, 0.945), srgb(0.91, 0.922, 0.941))};
    case Theme::plum:
      return {pair(srgb(0.961, 0.945, 0.961), srgb(0.078, 0.055, 0.09)),
              pair(srgb(1, 1, 1), srgb(0.122, 0.09, 0.137)),
              pair(srgb(0.965, 0.949, 0.965), srgb(0.161, 0.122, 0.18)),
              pair(srgb(0.455, 0.188, 0.596), srgb(0.804, 0.643, 0.961)),
              pair(srgb(1, 1, 1), srgb(0.11, 0.055, 0.149)),
              pair(srgb(0.933, 0.918, 0.937), srgb(0.925, 0.91, 0.933))};
    case Theme::sand:
      return {pair(srgb(0.961, 0.937, 0.894), srgb(0.09, 0.075, 0.059)),
              pair(srgb(1, 0.992, 0.973), srgb(0.133, 0.114, 0.09)),
              pair(srgb(0.965, 0.945, 0.91), srgb(0.173, 0.149, 0.118)),
              pair(srgb(0.584, 0.314, 0.098), srgb(0.949, 0.749, 0.494)),
              pair(srgb(1, 0.973, 0.933), srgb(0.149, 0.09, 0.035)),
              pair(srgb(0.937, 0.914, 0.875), srgb(0.929, 0.906, 0.867))};
    case Theme::highContrast:
      return {pair(srgb(1, 1, 1), srgb(0, 0, 0)),
              pair(srgb(1, 1, 1), srgb(0.055, 0.055, 0.055)),
              pair(srgb(0.929, 0.929, 0.929), srgb(0.125, 0.125, 0.125)),
              pair(srgb(0, 0, 0), srgb(1, 1, 1)),
              pair(srgb(1, 1, 1), srgb(0, 0, 0)),
              pair(srgb(0.941, 0.941, 0.941), srgb(0.941, 0.941, 0.941))};
  }
  // Reached only for a value outside the enumerators. The graphite case returns directly, so this
  // call goes one level deep.
  return makePalette(Theme::graphite);
}

const Zor::Palette& Zor::palette(Theme theme) {
  // Built once (thread-safe static initialisation) and never changed.
  static const std::array<Palette, 5> table = [] {
    std::array<Palette, 5> t;
    // The enumerator's number is the index, so the values must run from 0 to 4. Adding a theme
    // means raising the array size as well, or this write lands past the end.
    for (Theme th : allCases<Theme>()) t[std::size_t(th)] = makePalette(th);
    return t;
  }();
  return table[std::size_t(theme)];
}

// ---- Colours ------------------------------------------------------------------------------------

QColor DynamicColor::resolve(Appearance appearance) const {
  using T = Token;
  const bool dark = appearance == Appearance::dark;
  QColor c;
  switch (token_) {
    case T::canvas:
    case T::surface:
    case T::raised:
    case T::ink:
    case T::onInk:
    case T::plate: {
      const Zor::Palette& p = Zor::palette(Zor::theme());
      // Must list the fields in the order of the tokens canvas to plate, which have to stay
      // adjacent: raised is two places after canvas, so index 2 picks &p.raised.
      const Zor::Palette::Pair* pairs[] = {&p.canvas, &p.surface, &p.raised, &p.ink, &p.onInk, &p.plate};
      c = pick(*pairs[std::size_t(token_) - std::size_t(T::canvas)], appearance);
      break;
    }
    case T::hairline: {
      // These greys are translucent, so the line takes on the colour beneath it. High contrast
      // raises only the alpha: in dark from 0.08 to 0.22.
      const bool high = Zor::theme() == Zor::Theme::highContrast;
      c = dark ? grey(1, high ? 0.22f : 0.08f) : grey(0, high ? 0.25f : 0.09f);
      break;
    }
    case T::strongHairline: {
      const bool high = Zor::theme() == Zor::Theme::highContrast;
      c = dark ? grey(1, high ? 0.45f : 0.2f) : grey(0, high ? 0.5f : 0.18f);
      break;
    }
    case T::success:
      c = dark ? srgb(0.36, 0.8, 0.54) : srgb(0.16, 0.6, 0.36);
      break;
    case T::warning:
      c = dark ? srgb(0.96, 0.72, 0.3) : srgb(0.75, 0.47, 0.04);
      break;
    case T::danger:
      c = dark ? srgb(0.96, 0.4, 0.42) : srgb(0.8, 0.2, 0.22);
      break;
    case T::primary:
      c = dark ? grey(1, 0.85f) : grey(0, 0.85f);
      break;
    case T::secondary:
      c = dark ? grey(1, 0.55f) : grey(0, 0.5f);
      break;
    case T::tertiary:
      c = dark ? grey(1, 0.25f) : grey(0, 0.26f);
      break;
    case T::clear:
      c = QColor(0, 0, 0, 0);
      break;
    case T::fixed:
      c = QColor::fromRgba64(dark ? dark_ : light_);
      break;
  }
  return withOpacity(c, opacity_);
}

QColor DynamicColor::resolve(const QWidget* widget) const {
  return resolve(Zor::appearance(widget));
}

// ---- Appearance ---------------------------------------------------------------------------------

Appearance Zor::appearance(const QWidget* widget) {
  // The closest widget with a value wins over those further out. parentWidget() also leads from a
  // dialog to its parent widget, so a dialog inherits from there unless it has its own value.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(appearanceProperty);
    if (v.isValid()) return v.toInt() == int(Appearance::dark) ? Appearance::dark : Appearance::light;
  }
  return defaultAppearance();
}

void Zor::setAppearance(QWidget* widget, std::optional<Appearance> appearance) {
  if (!widget) return;
  // Writing an invalid QVariant removes a dynamic property, so after std::nullopt the isValid()
  // test in appearance() fails for this widget and the search moves on to its parent.
  widget->setProperty(appearanceProperty, appearance ? QVariant(int(*appearance)) : QVariant());
  repaint(widget);
}

void Zor::repaint(QWidget* root) {
  if (!root) return;
  root->update();
  for (QWidget* child : root->findChildren<QWidget*>()) child->update();
}

Appearance Zor::defaultAppearance() {
  return defaultAppearanceValue.load();
}

void Zor::setDefaultAppearance(Appearance appearance) {
  defaultAppearanceValue.store(appearance);
}

Appearance Zor::appearanceFor(ZorSettings::Appearance setting, Appearance systemAppearance) {
  switch (setting) {
    case ZorSettings::Appearance::dark:
      return Appearance::dark;
    case ZorSettings::Appearance::light:
      return Appearance::light;
    case ZorSettings::Appearance::system:
      return systemAppearance;
  }
  return systemAppearance;
}

Appearance Zor::systemAppearance() {
  const QColor window = QGuiApplication::palette().color(QPalette::Window);
  return window.lightnessF() < 0.5 ? Appearance::dark : Appearance::light;
}

// ---- Fonts --------------------------------------------------------------------------------------

QFont Zor::system(qreal pixelSize, QFont::Weight weight) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  f.setPixelSize(qRound(pixelSize));
  f.setWeight(weight);
  return f;
}

QFont Zor::font(TextStyle style) {
  switch (style) {
    case TextStyle::largeTitle:
      return system(26);
    case TextStyle::title:
      return system(22);
    case TextStyle::title2:
      return system(17);
    case TextStyle::title3:
      return system(15);
    case TextStyle::headline:
      return system(13, QFont::DemiBold);
    case TextStyle::body:
      return system(13);
    case TextStyle::callout:
      return system(12);
    case TextStyle::subheadline:
      return system(11);
    case TextStyle::footnote:
    case TextStyle::caption:
    case TextStyle::caption2:
      return system(10);
  }
  return system(13);
}

QFont Zor::font(TextStyle style, QFont::Weight weight) {
  QFont f = font(style);
  // Replaces the weight that the style brings along: headline with QFont::Normal is no longer
  // semibold.
  f.setWeight(weight);
  return f;
}

QFont Zor::number(qreal pixelSize, QFont::Weight weight) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPixelSize(qRound(pixelSize));
  f.setWeight(weight);
  return f;
}

QFont Zor::eyebrow() {
  // Built at the first call and kept, so a later change of the desktop's fixed font does not reach
  // it. The application object must exist by then, as QFontDatabase needs it.
  static const QFont f = number(11, QFont::Medium);
  return f;
}

// ---- Rules --------------------------------------------------------------------------------------

DynamicColor Zor::batteryColor(const std::optional<BatteryReading>& reading, int threshold) {
  if (!reading) return secondary;
  // Charging is tested before low, so a device charging at 5 % shows success rather than danger.
  if (reading->charging == BatteryReading::ChargingState::charging) return success;
  if (reading->isLow(threshold)) return danger;
  const std::optional<int> level = reading->comparablePercent();
  if (!level) return ink;
  // The margin of 15 makes a band of warning above the threshold: once isLow has said no, a
  // threshold of 20 gives warning for a level of 35 and ink for 36.
  return *level > threshold + 15 ? ink : warning;
}

DynamicColor Zor::color(const DriverStatus& status) {
  if (status.as<DriverStatus::WaitingForPermission>()) return warning;
  if (status.as<DriverStatus::Failed>()) return danger;
  if (status.isReady()) return success;
  return secondary;
}

// ---- Motion -------------------------------------------------------------------------------------

bool Zor::reduceMotion() {
  return reduceMotionValue.load();
}

void Zor::setReduceMotion(bool on) {
  reduceMotionValue.store(on);
}

}  // namespace zor
