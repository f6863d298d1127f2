#pragma once

// The sound page: the system equalizer card and the audio outputs as the system reports them, each
// with its kind, maker, whether it is in use, whether another driver publishes it and, where it
// belongs to a known device (Bluetooth headphones, or the headphones assigned to the jack), that
// device's picture and name. The page never changes where sound goes.
//
//   auto* sound = new SoundView(model);   // the root view shows it for the sound tab

#include <QPointer>
#include <memory>
#include <vector>

#include "ZorCore/Support/Clock.h"
#include "ZorFeatures/Audio/SystemEqualizerPanel.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Overview/AnalogJack.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"

namespace zor {

class AppModel;

// One output: its picture or symbol tile, "device · output" or the output's name over the detail
// line, the headphones menu for the jack, and the "Third-party driver" and "In use" pills.
class OutputRow final : public QWidget {
  Q_OBJECT

 public:
  OutputRow(AppModel& model, AudioOutputDevice output, std::shared_ptr<ManagedDevice> device,
            QWidget* parent = nullptr);

  const AudioOutputDevice& output() const { return output_; }
  const std::shared_ptr<ManagedDevice>& device() const { return device_; }
  ZorLabel* nameView() const { return name_; }
  ZorLabel* detailView() const { return detail_; }
  // The symbol tile (null when the device's picture is shown) and its symbol.
  QWidget* symbolTile() const { return tile_; }
  QString tileSymbol() const;
  DeviceArtwork* artwork() const { return artwork_; }
  AnalogHeadphonesMenu* headphonesMenu() const { return menu_; }
  // The pills, in order.
  std::vector<StatusPill*> pills() const { return pills_; }
  // The device's name may change.
  void refresh();

 private:
  AudioOutputDevice output_;
  std::shared_ptr<ManagedDevice> device_;
  QWidget* tile_ = nullptr;
  DeviceArtwork* artwork_ = nullptr;
  ZorLabel* name_;
  ZorLabel* detail_;
  AnalogHeadphonesMenu* menu_ = nullptr;
  std::vector<StatusPill*> pills_;
};

class SoundView final : public QWidget {
  Q_OBJECT

 public:
  // `model` outlives the page; `clock` is taken for symmetry with the other pages and not used yet.
  explicit SoundView(AppModel& model, QWidget* parent = nullptr);
  SoundView(AppModel& model, Clock& clock, QWidget* parent = nullptr);

  PageScaffold* scaffold() const { return scaffold_; }
  SystemEqualizerPanel* equalizerPanel() const { return panel_; }
  ZorCard* outputsCard() const { return card_; }
  const std::vector<OutputRow*>& rows() const { return rows_; }
  // The dividers between the rows, in order (one fewer than rows).
  const std::vector<QWidget*>& dividers() const { return dividers_; }
  // Shows the current state at once (the page otherwise catches up on the next turn of the loop).
  void refresh();

 private:
  QPointer<AppModel> model_;
  PageScaffold* scaffold_;
  SystemEqualizerPanel* panel_;
  ZorCard* card_;
  std::vector<OutputRow*> rows_;
  std::vector<QWidget*> dividers_;
  // What the rows were built for: each output with the device it belongs to.
  std::vector<std::pair<AudioOutputDevice, std::shared_ptr<ManagedDevice>>> built_;
  DeferredRefresh* deferred_;
};

}  // namespace zor
