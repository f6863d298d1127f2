/*
 * Turns a section value into the widget shown under its tab: one switch builds a new panel on each
 * call, gives it the parent, and hands it the model and, where the panel takes one, the shared
 * device. A section without a panel and a value outside the enumeration both end in a plain empty
 * widget, so the caller can use the result without a null test.
 */
#include "ZorFeatures/DeviceDetail/DeviceSectionContent.h"

#include "ZorFeatures/Capabilities/ButtonsPanel.h"
#include "ZorFeatures/Capabilities/DPIPanel.h"
#include "ZorFeatures/Capabilities/EqualizerPanel.h"
#include "ZorFeatures/Capabilities/MouseScrollingPanel.h"
#include "ZorFeatures/Capabilities/NoiseControlPanel.h"
#include "ZorFeatures/DeviceDetail/DeviceOverviewTab.h"
#include "ZorFeatures/DeviceDetail/DeviceSettingsTab.h"

namespace zor {

namespace {

// The content of a section whose panel is not there.
QWidget* emptyContent(QWidget* parent) {
  return new QWidget(parent);
}

}  // namespace

QWidget* makeSectionContent(DeviceSection section, AppModel& model,
                            const std::shared_ptr<ManagedDevice>& device, QWidget* parent) {
  switch (section) {
    case DeviceSection::overview:
      return new DeviceOverviewTab(model, device, parent);
    case DeviceSection::sensitivity:
      return new DPIPanel(model, device, parent);
    case DeviceSection::buttons:
      return new ButtonsPanel(model, device, parent);
    case DeviceSection::scrolling:
      return new MouseScrollingPanel(model, parent);
    case DeviceSection::noiseControl:
      return new NoiseControlPanel(model, device, parent);
    case DeviceSection::equalizer:
      return new EqualizerPanel(model, device, parent);
    case DeviceSection::lighting:
      return emptyContent(parent);
    case DeviceSection::settings:
      return new DeviceSettingsTab(model, device, parent);
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new section lacks a case.
  return emptyContent(parent);
}

}  // namespace zor
