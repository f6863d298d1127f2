#pragma once

// The main window's page of one managed device: the hero, the note for headphones on the jack, the
// section tabs and the selected section's content, in a column at most 1040 points wide.
//
//   auto* page = new DeviceDetailView(model, device);   // a new page for every device opened
//   page->windowTitle();                                // the device's name, for the navigation title
//
// The tabs follow the device: they are worked out again on every change, and when the selected one
// goes away (the device disconnected) the page shows the overview. The page starts no work of its own.

#include <QPointer>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/DeviceDetail/DeviceSection.h"

class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace zor {

class AppModel;
class DeferredRefresh;
class ManagedDevice;

class DeviceDetailView final : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int maxColumnWidth = 1040;

  // `model` outlives the page.
  DeviceDetailView(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);

  const std::shared_ptr<ManagedDevice>& device() const { return device_; }
  DeviceSection section() const { return section_; }
  // Selects a section as the tab would (nothing when the device does not offer it).
  void setSection(DeviceSection section);
  const std::vector<DeviceSection>& offeredSections() const { return offered_; }
  // Shows the current state at once (the page otherwise catches up on the next turn of the event loop).
  void refresh();

  QWidget* hero() const { return hero_; }
  // The jack note's card (hidden unless it applies) and its "Open Sound" button.
  QWidget* jackNote() const { return jackNote_; }
  QAbstractButton* openSoundButton() const { return openSound_; }
  SegmentedControl* picker() const { return picker_; }
  QWidget* content() const { return content_; }
  // The column (at most maxColumnWidth wide, centred).
  QWidget* column() const { return column_; }

 private:
  void rebuildPicker();
  void showContent();
  void fadeOut(const QPixmap& picture, const QRect& geometry);

  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  DeviceSection section_ = DeviceSection::overview;
  std::vector<DeviceSection> offered_;

  QWidget* column_;
  QVBoxLayout* stack_;
  QWidget* hero_;
  QWidget* jackNote_;
  QAbstractButton* openSound_;
  ZorSegmented<DeviceSection>* picker_ = nullptr;
  QWidget* pickerSlot_;
  QWidget* contentSlot_;
  QWidget* content_ = nullptr;
  QGraphicsOpacityEffect* fade_;
  QVariantAnimation* fadeIn_;
  DeferredRefresh* deferred_;
};

}  // namespace zor
