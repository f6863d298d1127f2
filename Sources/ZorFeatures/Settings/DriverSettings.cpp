/*
 * Lists the registered drivers, one row each, with a maturity pill and a line on what the driver
 * covers. The constructor reads the registry once and does not keep the model, so the page does
 * not follow later changes. Pointers to the parts of each row are recorded in rows_ for callers.
 */
#include "ZorFeatures/Settings/DriverSettings.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ZorFeatures/Settings/SettingsForm.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

// A generic driver names a manufacturer instead of models. Both arguments go into one arg() call,
// so a percent sign in the protocol name is not taken for a placeholder.
QString DriverSettings::coverage(const DriverDescriptor& descriptor) {
  if (descriptor.isGeneric) {
    return tr("%1 · any compatible %2 device").arg(descriptor.protocolName, descriptor.manufacturer);
  }
  QStringList models;
  for (const DeviceModel& model : descriptor.supportedModels) models << model.name;
  return descriptor.protocolName + QStringLiteral(" · ") + models.join(QStringLiteral(", "));
}

// Any level other than validated gets the neutral colour, including one added later.
DynamicColor DriverSettings::maturityColor(DriverMaturity maturity) {
  return maturity == DriverMaturity::validated ? Zor::success : Zor::secondary;
}

DriverSettings::DriverSettings(AppModel& model, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* form = new SettingsForm;
  column->addWidget(form);
  FormSection* section = form->addSection(
      std::nullopt,
      tr("Validated: tested on real hardware. Experimental: built from documentation, not yet tested "
         "on this model. Identification only: recognised, nothing is sent to the device."));
  footer_ = section->footerView();
  for (const auto& driver : model.manager().registry().drivers()) {
    const DriverDescriptor& d = driver->descriptor();
    auto* rowWidget = new QWidget;
    auto* stack = new QVBoxLayout(rowWidget);
    stack->setContentsMargins(14, 9, 14, 9);
    stack->setSpacing(2);
    auto* top = new QHBoxLayout;
    auto* name = new ZorLabel(d.displayName, Zor::font(Zor::TextStyle::body));
    name->setWordWrap(true);
    top->addWidget(name, 1);
    auto* pill = new StatusPill(displayName(d.maturity), maturityColor(d.maturity));
    top->addWidget(pill, 0, Qt::AlignVCenter);
    stack->addLayout(top);
    auto* line = new ZorLabel(coverage(d), Zor::font(Zor::TextStyle::caption), Zor::secondary);
    line->setWordWrap(true);
    stack->addWidget(line);
    section->addRow(rowWidget);
    // Values follow the field order of Row; its pointers refer to widgets and do not own them.
    rows_.push_back({d.identifier, name, pill, line});
  }
}

}  // namespace zor
