#pragma once

// The on-screen notice's content: a large symbol, a title and, when there is one, a smaller detail,
// centred in a 220-point-wide rounded panel whose height follows the text. Each text takes at most
// two lines; what does not fit is cut with "…" at the end of the second line. The notice is one
// accessible element naming its title and detail.
//
// New content can replace the old in place: on screen, a changed symbol shrinks away while the new
// one grows in with a little bounce (a cross-fade with reduce motion); the texts change at once.
//
//   HUDPresenter hud([](const HUDContent& c) { return std::make_unique<ZorHUDView>(c); }, clock);

#include <QWidget>
#include <memory>
#include <optional>

#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/HUD/HUDContent.h"

namespace zor {

class ZorHUDView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int width = 220;
  static constexpr int horizontalPadding = 22;
  static constexpr int verticalPadding = 20;
  static constexpr int spacing = 10;
  static constexpr int symbolHeight = 48;
  static constexpr qreal symbolSize = 40;
  static constexpr qreal radius = 20;

  explicit ZorHUDView(const HUDContent& content, QWidget* parent = nullptr);

  const HUDContent& content() const { return content_; }
  void setContent(const HUDContent& content);
  // The symbol on its way out while a new one takes its place; none once the swap is over.
  std::optional<QString> leavingSymbol() const;

  // The lines each text is drawn in, after wrapping and cutting.
  QStringList titleLines() const { return titleLines_; }
  QStringList detailLines() const { return detailLines_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void layOutTexts();

  HUDContent content_;
  QFont titleFont_;
  QFont detailFont_;
  QStringList titleLines_;
  QStringList detailLines_;
  // Each swap runs on fresh values: a Motion::Value that has run before opens its next run with one
  // frame drawn at the end of the previous run. None outside a swap.
  std::optional<QString> leaving_;
  std::unique_ptr<Motion::Value> leave_;  // the leaving symbol: 1 → 0
  std::unique_ptr<Motion::Value> enter_;  // the current symbol: 0 → 1, overshooting a little
};

// `text` wrapped at word boundaries into lines of at most `width` in `font`, at most `maxLines` of
// them; the last line ends in "…" when text was left over.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines);

}  // namespace zor
