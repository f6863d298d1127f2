#pragma once

// The card, the switch and the push button every page uses. They draw only with Zor tokens, so
// they follow the current theme and the widget's appearance.
//
//   auto* card = new ZorCard(20);                       // 20 for ordinary cards, 12 or 8 compact
//   card->contentLayout()->addWidget(new SectionHeader(tr("Battery")));
//
//   auto* eq = new ZorSwitch(tr("Equalizer"));          // label drawn beside the track
//   auto* bare = new ZorSwitch(tr("Equalizer"), false); // track only; the label still names it
//   connect(eq, &ZorSwitch::toggled, this, [](bool on) { ... });
//
//   auto* save = new ZorButton(tr("Save"), true);       // prominent: the filled main action
//   auto* refresh = new ZorButton(tr("Refresh"));
//   refresh->setSymbol("arrow.clockwise"_sym);
//   connect(save, &ZorButton::clicked, this, &Page::save);

#include <QAbstractButton>
#include <QVBoxLayout>
#include <QWidget>

#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/Design/Symbols.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

// A card: the content padded by `padding` on all four edges, on a Zor::surface rounded rectangle
// (radius Zor::Radius::card) with a 1-point Zor::hairline border inside its edge.
class ZorCard : public QWidget {
  Q_OBJECT

 public:
  explicit ZorCard(int padding = 20, QWidget* parent = nullptr);

  // A vertical layout whose margins are the padding (spacing Zor::Spacing::m); add the content here.
  QVBoxLayout* contentLayout() const { return layout_; }
  int padding() const { return padding_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QVBoxLayout* layout_;
  int padding_;
};

// An on/off switch: a 34 × 20 capsule, Zor::ink when on and Zor::strongHairline when off, with a
// knob that slides to the trailing edge when on. Only the track takes clicks (and Space when
// focused); the label beside it does not. The label is the accessible name either way; the switch
// is announced as a check box.
class ZorSwitch : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr QSize trackSize{34, 20};

  explicit ZorSwitch(const QString& label, bool showsLabel = true, QWidget* parent = nullptr);

  bool showsLabel() const { return showsLabel_; }
  // Where the track sits in the widget.
  QRect trackRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  bool showsLabel_;
  Motion::Value knob_;  // 0 = off (leading), 1 = on (trailing)
};

// A push button: the label in the callout font at medium weight, padded 12 × 6, on a rounded
// rectangle of radius Zor::Radius::small. Prominent: Zor::ink fill, Zor::onInk text, no border.
// Otherwise: Zor::surface (Zor::raised while pressed) with Zor::ink text and a Zor::strongHairline
// border. Drawn at 40 % opacity while disabled, 80 % while pressed. The whole rectangle takes clicks.
class ZorButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ZorButton(const QString& text, bool prominent = false, QWidget* parent = nullptr);

  bool prominent() const { return prominent_; }
  void setProminent(bool prominent);
  // A symbol drawn before the text ("" for none).
  const QString& symbol() const { return symbol_; }
  void setSymbol(const QString& name);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // What the button draws in its current state, for tests and for reasoning about it.
  struct Look {
    DynamicColor fill;
    DynamicColor border;
    DynamicColor text;
    qreal opacity;
  };
  static Look look(bool prominent, bool enabled, bool pressed);

 protected:
  void paintEvent(QPaintEvent*) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  bool prominent_;
  QString symbol_;
};

}  // namespace zor
