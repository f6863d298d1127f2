#pragma once

// The headphone jack on the devices home page: the card shown while headphones are plugged in and
// nobody has said which they are, the menu that names them (the sound page's output row reuses it),
// and the wide picture plate at the top of the card.
//
//   grid->addWidget(new AnalogJackCard(*model.audio().analogHeadphones(), model));
//   row->addWidget(new AnalogHeadphonesMenu(model));

#include <QPointer>

#include "ZorCore/Model/AudioOutputDevice.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"
#include "ZorFeatures/Overview/HomePresentation.h"

namespace zor {

class AppModel;

// A Zor::plate rounded rectangle (radius 16), 150 points high and as wide as its container, with the
// device class's symbol at 54 points in a fixed dark ink (the plate stays light in every look).
// Hidden from accessibility.
class DeviceGlyphWide final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int plateHeight = 150;
  static constexpr qreal symbolSize = 54;
  // The symbol's colour, whatever the theme or appearance.
  static QColor symbolInk();

  explicit DeviceGlyphWide(DeviceClass deviceClass, QWidget* parent = nullptr);

  const QString& symbol() const { return symbol_; }
  QSize sizeHint() const override { return {plateHeight, plateHeight}; }
  QSize minimumSizeHint() const override { return {0, plateHeight}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString symbol_;
};

// Names the headphones on the jack: one entry per headphones or headset the manager knows, and "Not
// these headphones" while a name is stored. Sized to its label; disabled without audio devices.
class AnalogHeadphonesMenu final : public QWidget {
  Q_OBJECT

 public:
  using Choice = std::optional<DeviceID>;  // none: "Not these headphones"

  // `model` outlives the menu.
  explicit AnalogHeadphonesMenu(AppModel& model, QWidget* parent = nullptr);

  const JackMenuPresentation& presentation() const { return presentation_; }
  ZorDropdown<Choice>* dropdown() const { return dropdown_; }
  // What choosing an entry does: stores the device's identity, or removes the stored one.
  void choose(const Choice& choice);
  void refresh();

 private:
  QPointer<AppModel> model_;
  JackMenuPresentation presentation_;
  ZorDropdown<Choice>* dropdown_;
  DeferredRefresh* deferred_;
};

// The card of headphones on the jack that have no name yet: the wide plate, "Headphones on the jack"
// with the output's name, why the model cannot be detected, the menu and "Equalizer" (the sound page).
class AnalogJackCard final : public HoverCard {
  Q_OBJECT

 public:
  AnalogJackCard(AudioOutputDevice output, AppModel& model, QWidget* parent = nullptr);

  const AudioOutputDevice& output() const { return output_; }
  void setOutput(AudioOutputDevice output);

  ZorLabel* outputNameView() const { return outputName_; }
  AnalogHeadphonesMenu* menu() const { return menu_; }
  ZorButton* equalizerButton() const { return equalizer_; }

 private:
  AudioOutputDevice output_;
  ZorLabel* outputName_;
  AnalogHeadphonesMenu* menu_;
  ZorButton* equalizer_;
};

}  // namespace zor
