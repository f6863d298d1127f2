#pragma once

// The on-screen notice's content: a large symbol, a title and, when there is one, a smaller detail,
// centred in a 220-point-wide rounded panel whose height follows the text. Each text takes at most
// two lines; what does not fit is cut with "…" at the end of the second line. The notice is one
// accessible element naming its title and detail.
//
//   HUDPresenter hud([](const HUDContent& c) { return std::make_unique<ZorHUDView>(c); }, clock);

#include <QWidget>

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

  // The lines each text is drawn in, after wrapping and cutting.
  QStringList titleLines() const { return titleLines_; }
  QStringList detailLines() const { return detailLines_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  HUDContent content_;
  QFont titleFont_;
  QFont detailFont_;
  QStringList titleLines_;
  QStringList detailLines_;
};

// `text` wrapped at word boundaries into lines of at most `width` in `font`, at most `maxLines` of
// them; the last line ends in "…" when text was left over.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines);

}  // namespace zor
