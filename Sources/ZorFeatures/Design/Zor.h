#pragma once

// The design system's tokens: the current theme, the five palettes, the colours every page draws
// with, the spacing and corner-radius scales, the fonts, and two colour rules (battery level, driver
// status). Pages take every colour of these roles from here and never build their own.
//
// Colours are dynamic. A `DynamicColor` is a small constant naming a role; it becomes a QColor only
// when a widget paints, from the theme current at that moment and from the appearance (light or dark)
// of the widget being painted:
//
//   void MyCard::paintEvent(QPaintEvent*) {
//     QPainter p(this);
//     p.fillRect(rect(), Zor::surface.resolve(this));         // theme + this widget's appearance
//     p.setPen(Zor::secondary.resolve(this));
//   }
//
// So `Zor::setTheme` changes what every colour resolves to from the next paint on; it repaints
// nothing by itself (the settings page repaints after it stores the new theme). Never keep a resolved
// QColor across paints, and never put a colour into a style sheet or a stored palette: both freeze it.
//
// The appearance of a widget is the one set on it or its nearest ancestor with `Zor::setAppearance`,
// else the process default (`Zor::setDefaultAppearance`, which the shell sets from the appearance
// setting or the system). A widget never guesses it from its QPalette.

#include <QColor>
#include <QFont>
#include <QRgba64>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Model/BatteryReading.h"
#include "ZorCore/Model/DriverStatus.h"

namespace zor {

enum class Appearance { light, dark };

// A colour role, resolved per theme and appearance each time it is drawn. A plain constant: copy it,
// compare it, keep it in a member; only `resolve` yields a QColor.
class DynamicColor {
 public:
  // canvas … plate: the theme's roles; hairline, strongHairline: grey lines, stronger in the
  // high-contrast theme; success, warning, danger: the same in every theme; primary, secondary,
  // tertiary: the platform's label colours; fixed: one colour per appearance, given by the caller.
  enum class Token : std::uint8_t {
    canvas,
    surface,
    raised,
    ink,
    onInk,
    plate,
    hairline,
    strongHairline,
    success,
    warning,
    danger,
    primary,
    secondary,
    tertiary,
    clear,
    fixed,
  };

  constexpr DynamicColor() = default;  // clear
  constexpr explicit DynamicColor(Token token) : token_(token) {}
  // A colour of the caller's own, used for both appearances or one per appearance.
  static constexpr DynamicColor fixed(QRgba64 both) { return fixed(both, both); }
  static constexpr DynamicColor fixed(QRgba64 light, QRgba64 dark) {
    DynamicColor c(Token::fixed);
    c.light_ = light;
    c.dark_ = dark;
    return c;
  }

  // The same role with its alpha multiplied by `factor` (0…1): `Zor::ink.opacity(0.6)`.
  constexpr DynamicColor opacity(float factor) const {
    DynamicColor c = *this;
    c.opacity_ *= factor;
    return c;
  }

  constexpr Token token() const { return token_; }
  constexpr float opacityFactor() const { return opacity_; }

  QColor resolve(Appearance appearance) const;
  // Resolves for the appearance of `widget` (see Zor::appearance).
  QColor resolve(const QWidget* widget) const;

  constexpr bool operator==(const DynamicColor&) const = default;

 private:
  Token token_ = Token::clear;
  float opacity_ = 1;
  QRgba64 light_{};
  QRgba64 dark_{};
};

// The design-system namespace. Everything is static; it has no instances.
struct Zor final {
  Zor() = delete;

  using Theme = ZorSettings::Theme;

  // ---- Theme ------------------------------------------------------------------------------------
  // The current theme (graphite until someone sets another), read under a lock: painting may
  // happen on any thread.
  static Theme theme();
  // Stores the current theme; nothing is repainted (call repaint on the windows afterwards).
  static void setTheme(Theme theme);
  // Repaints `root` and every widget inside it, so that all of them resolve their colours again
  // (also those drawn through a hover or press effect, which keep a picture of their content).
  static void repaint(QWidget* root);

  // The colours of one theme. `light` and `dark` are sRGB, alpha 1.
  struct Palette {
    struct Pair {
      QColor light;
      QColor dark;
      bool operator==(const Pair&) const = default;
    };
    Pair canvas, surface, raised, ink, onInk, plate;
    bool operator==(const Palette&) const = default;
  };
  // The palette of `theme`, whatever theme is current (the theme picker draws swatches from it).
  static const Palette& palette(Theme theme);

  // ---- Colours ----------------------------------------------------------------------------------
  static constexpr DynamicColor canvas{DynamicColor::Token::canvas};    // page and window background
  static constexpr DynamicColor surface{DynamicColor::Token::surface};  // cards, buttons, closed dropdown
  static constexpr DynamicColor raised{DynamicColor::Token::raised};  // pressed button, open dropdown, tracks
  static constexpr DynamicColor ink{DynamicColor::Token::ink};        // primary text and strong fills
  static constexpr DynamicColor onInk{DynamicColor::Token::onInk};    // text and symbols on an ink fill
  static constexpr DynamicColor plate{DynamicColor::Token::plate};    // backdrop of device pictures
  static constexpr DynamicColor accent = ink;
  static constexpr DynamicColor hairline{DynamicColor::Token::hairline};
  static constexpr DynamicColor strongHairline{DynamicColor::Token::strongHairline};
  static constexpr DynamicColor success{DynamicColor::Token::success};
  static constexpr DynamicColor warning{DynamicColor::Token::warning};
  static constexpr DynamicColor danger{DynamicColor::Token::danger};
  // The platform's label colours ("primary", "secondary", "tertiary" text): black or white at
  // 85 %, 50 % (55 % in dark) and 26 % (25 % in dark).
  static constexpr DynamicColor primary{DynamicColor::Token::primary};
  static constexpr DynamicColor secondary{DynamicColor::Token::secondary};
  static constexpr DynamicColor tertiary{DynamicColor::Token::tertiary};
  static constexpr DynamicColor clear{DynamicColor::Token::clear};

  // ---- Appearance -------------------------------------------------------------------------------
  // The appearance set on `widget` or its nearest ancestor, else the process default. A null widget
  // gets the default.
  static Appearance appearance(const QWidget* widget);
  // Sets the appearance of `widget` and everything inside it (std::nullopt: inherit again), and
  // repaints it.
  static void setAppearance(QWidget* widget, std::optional<Appearance> appearance);
  static Appearance defaultAppearance();
  static void setDefaultAppearance(Appearance appearance);
  // The appearance the user's setting asks for; `system` follows `systemAppearance`.
  static Appearance appearanceFor(ZorSettings::Appearance setting, Appearance systemAppearance);
  // The desktop's appearance as far as Qt reports it: dark when the application palette's window
  // colour is dark.
  static Appearance systemAppearance();

  // ---- Spacing and radii (points = device-independent pixels) -----------------------------------
  struct Spacing {
    Spacing() = delete;
    static constexpr int xs = 4;
    static constexpr int s = 8;
    static constexpr int m = 12;
    static constexpr int l = 20;
    static constexpr int xl = 28;
    static constexpr int page = 32;
  };
  struct Radius {
    Radius() = delete;
    static constexpr qreal small = 7;
    static constexpr qreal card = 16;
    static constexpr qreal tile = 12;
  };

  // ---- Fonts ------------------------------------------------------------------------------------
  // The platform's text styles, in the desktop's font family. Sizes in pixels: largeTitle 26,
  // title 22, title2 17, title3 15, headline 13 semibold, body 13, callout 12, subheadline 11,
  // footnote 10, caption 10, caption2 10.
  enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2
  };
  static QFont font(TextStyle style);
  static QFont font(TextStyle style, QFont::Weight weight);
  // The desktop's font family at `pixelSize`.
  static QFont system(qreal pixelSize, QFont::Weight weight = QFont::Normal);
  // Small captions above groups: 11 px, medium, monospaced.
  static QFont eyebrow();
  // Numbers: the monospaced font at `pixelSize` and `weight`.
  static QFont number(qreal pixelSize, QFont::Weight weight = QFont::Normal);

  // ---- Rules ------------------------------------------------------------------------------------
  // No reading: secondary. Charging: success. Low by BatteryReading::isLow: danger. A level (the
  // percentage, else the coarse level as 5/15/50/100) above threshold + 15: ink; else warning. A
  // reading with neither percentage nor level: ink.
  static DynamicColor batteryColor(const std::optional<BatteryReading>& reading, int threshold);
  // waitingForPermission: warning; failed: danger; ready: success; otherwise secondary.
  static DynamicColor color(const DriverStatus& status);

  // ---- Motion -----------------------------------------------------------------------------------
  // The reduce-motion accessibility setting (off unless the shell turns it on): hover lifts,
  // shadows, zooms and press shrinks are left out; colour, fill, border and opacity changes stay.
  static bool reduceMotion();
  static void setReduceMotion(bool on);

 private:
  static Palette makePalette(Theme theme);
};

}  // namespace zor
