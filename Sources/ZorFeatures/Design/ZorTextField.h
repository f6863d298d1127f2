#pragma once

// A one-line text field in design-system colours: the text in the body font and the primary colour,
// the prompt in the tertiary colour, on Zor::canvas in a rounded rectangle of radius Zor::Radius::small
// with a Zor::strongHairline border (Zor::ink while it has the focus). Colours are resolved at every
// paint, so the field follows a theme change.
//
//   auto* name = new ZorTextField(tr("Work"));              // the prompt
//   connect(name, &QLineEdit::textEdited, this, ...);

#include <QLineEdit>

namespace zor {

class ZorTextField : public QLineEdit {
  Q_OBJECT

 public:
  explicit ZorTextField(const QString& prompt = {}, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Puts the design system's text colours into `widget`'s palette for its appearance and the current
// theme (text, prompt, selection, no base fill); call it before the widget paints.
void applyTextColors(QWidget* widget);

}  // namespace zor
