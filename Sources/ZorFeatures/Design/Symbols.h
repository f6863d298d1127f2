#pragma once

// Symbols: the model and the pages name icons by their SF Symbols names ("computermouse",
// "exclamationmark.triangle.fill"); this registry maps each name to a bundled icon — one of Debian's
// Adwaita symbolic icons, or a glyph of the Material Design icon font where Adwaita has none — and
// draws it tinted in one colour. A name the registry does not know draws a question mark.
//
// Writing a symbol name in ZorFeatures code: always as a `_sym` literal,
//
//   using namespace zor::literals;
//   auto* pill = new StatusPill(tr("Ready"), Zor::success, "checkmark.circle"_sym);
//
// and add the name to the table in Symbols.cpp. A test collects every `"…"_sym` of Sources/ and
// every symbol of the model's enum tables and fails for a name the table lacks; a name in the table
// whose icon the system packages lack stops the build configuration.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <optional>
#include <vector>

#include "ZorFeatures/Design/Zor.h"

namespace zor {

namespace literals {
// A symbol name in Features code (see above).
inline QString operator""_sym(const char* text, std::size_t size) {
  return QString::fromLatin1(text, qsizetype(size));
}
}  // namespace literals

namespace Symbols {

// Where a symbol's picture comes from.
struct Source {
  enum class Kind { adwaita, materialDesign };
  Kind kind;
  // Adwaita: "<category>/<icon>" without "-symbolic.svg"; Material Design: the icon's name.
  const char* icon;
};

// The icon a name maps to; nothing for an unknown name.
std::optional<Source> lookup(QStringView name);
// Every name of the table, in table order.
std::vector<QString> names();
// The resource path of an Adwaita icon, ":/Symbols/adwaita/<icon>-symbolic.svg".
QString adwaitaResource(const char* icon);
// The code point of a Material Design icon name; 0 when the bundled font has no such name.
char32_t materialDesignCodepoint(const QString& icon);
// The family of the bundled Material Design icon font, loaded on first use.
QString materialDesignFamily();

// Draws `name` centred in `box` (fitted to its shorter side), filled with `color`. An unknown name
// draws a question mark.
void paint(QPainter& painter, const QRectF& box, QStringView name, const QColor& color);

// The side of the box a symbol takes beside text of `pixelSize` (symbols sit a little larger than
// the text's cap height, as system symbols do).
qreal boxFor(qreal pixelSize);

}  // namespace Symbols

// A symbol as a widget: a fixed square of Symbols::boxFor(pixelSize), tinted with a dynamic colour.
// Hidden from accessibility (it only decorates the text beside it).
class SymbolView : public QWidget {
  Q_OBJECT

 public:
  SymbolView(QString name, qreal pixelSize, DynamicColor color, QWidget* parent = nullptr);

  const QString& name() const { return name_; }
  void setName(QString name);
  void setColor(DynamicColor color);
  DynamicColor color() const { return color_; }
  // A width other than the box (symbols centred in a fixed-width frame keep titles aligned).
  void setFrameWidth(int width);
  // 0 draws the symbol fully transparent while it keeps its place.
  void setSymbolOpacity(qreal opacity);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString name_;
  qreal pixelSize_;
  DynamicColor color_;
  int frameWidth_ = 0;
  qreal opacity_ = 1;
};

}  // namespace zor
