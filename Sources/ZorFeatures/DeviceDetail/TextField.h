#pragma once

// A one-line text field drawn with the design tokens: Zor::surface with a Zor::strongHairline border
// (Zor::ink while focused), primary text, tertiary placeholder. Colours are taken at every paint.

#include <QLineEdit>

namespace zor {

class TextField final : public QLineEdit {
  Q_OBJECT

 public:
  explicit TextField(const QString& text = {}, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zor
