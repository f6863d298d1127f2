#pragma once

// A row of round swatches, one per colour theme, each drawn from its own theme's palette (the dark
// colours in a dark appearance, the light ones otherwise) whatever theme is current. The selected one
// carries a 2-point ring in Zor::ink. The picker does not own the selection: it shows what it is given
// and reports a press.
//
//   auto* picker = new ThemePicker(settings.theme());
//   picker->onChange([&](ZorSettings::Theme theme) { … store it …; picker->setSelection(theme); });

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "ZorCore/Manager/ZorSettings.h"

namespace zor {

class ThemePicker final : public QWidget {
  Q_OBJECT

 public:
  using Theme = ZorSettings::Theme;
  // The swatch's side with its padding; the circle is 26 across.
  static constexpr int swatchSize = 32;

  explicit ThemePicker(Theme selection, QWidget* parent = nullptr);

  Theme selection() const { return selection_; }
  void setSelection(Theme theme);
  // Called with the pressed swatch's theme, also when it is the selected one.
  void onChange(std::function<void(Theme)> callback) { onChange_ = std::move(callback); }
  // The swatches in theme order.
  const std::vector<QAbstractButton*>& swatches() const { return swatches_; }

 private:
  Theme selection_;
  std::vector<QAbstractButton*> swatches_;
  std::function<void(Theme)> onChange_;
};

}  // namespace zor
