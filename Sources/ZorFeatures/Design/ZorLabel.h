#pragma once

// Text in a design-system colour. A QLabel whose text colour is a DynamicColor, resolved at every
// paint for the label's appearance and the current theme (a plain QLabel keeps the colour its
// palette had when it was set).
//
//   auto* title = new ZorLabel(tr("Devices"), Zor::font(Zor::TextStyle::headline), Zor::primary);
//   auto* note = new ZorLabel(text, Zor::font(Zor::TextStyle::caption), Zor::tertiary);
//   note->setWordWrap(true);   // wraps and grows in height; never cut
//
// Texts from the model are shown as given: the label is plain text, never rich text.

#include <QLabel>

#include "ZorFeatures/Design/Zor.h"

namespace zor {

class ZorLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ZorLabel(const QString& text = {}, const QFont& font = Zor::font(Zor::TextStyle::body),
                    DynamicColor color = Zor::primary, QWidget* parent = nullptr);

  DynamicColor color() const { return color_; }
  void setColor(DynamicColor color);
  // One line, cut at its end with "…" when too narrow (the full text stays the accessible name).
  void setElided(bool elided);
  // Lets the user select the text with the mouse.
  void setSelectable(bool selectable);

  QSize minimumSizeHint() const override;
  // Wrapping text reports its height for a width, whatever size policy it was given.
  bool hasHeightForWidth() const override { return wordWrap() || QLabel::hasHeightForWidth(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyColor();

  DynamicColor color_;
  bool elided_ = false;
};

}  // namespace zor
