/*
 * Lays out a card with the scope bar, a note and three button rows, all filled from constants
 * instead of a device. The constructor does all the work: it looks up the two applications, builds
 * the bar, then fills one ButtonRowInputs per sample control by hand. Picking a scope afterwards
 * updates scope_ and the bar alone; the note and the rows stay as built.
 */
#include "ZorFeatures/Capabilities/ButtonsPerAppSample.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/Capabilities/AppScopeBar.h"
#include "ZorFeatures/Capabilities/ButtonRow.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

ProgrammableControl sampleControl(std::uint16_t id, std::uint16_t task, const char* name, bool diverted) {
  ProgrammableControl c;
  c.controlID = id;
  c.taskID = task;
  c.name = QString::fromLatin1(name);
  c.isReprogrammable = true;
  c.isDivertable = true;
  c.isPersistentlyDivertable = true;
  c.isDiverted = diverted;
  c.group = 2;
  c.groupMask = 3;
  c.supportsRawXY = true;
  return c;
}

}  // namespace

std::vector<ProgrammableControl> ButtonsPerAppSample::sample() {
  // Built once on the first call; each caller gets its own copy.
  static const std::vector<ProgrammableControl> controls{
      sampleControl(0x0052, 0x0038, "Middle Button", true),
      sampleControl(0x0053, 0x003A, "Back", true),
      sampleControl(0x0056, 0x003E, "Forward", false),
  };
  return controls;
}

ButtonsPerAppSample::ButtonsPerAppSample(AppModel& model, QWidget* parent)
    : ButtonsPerAppSample(model, AppDirectory::system(), parent) {}

ButtonsPerAppSample::ButtonsPerAppSample(AppModel& model, const AppDirectory& directory, QWidget* parent)
    : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 20, 20, 20);
  auto* card = new ZorCard(20);
  auto* stack = card->contentLayout();
  stack->setSpacing(12);
  outer->addWidget(card);

  const AppInfo first = directory.info(QString::fromLatin1(firstApp));
  const AppInfo second = directory.info(QString::fromLatin1(secondApp));
  // The callback uses bar_, which is assigned only when this constructor call returns, so it must
  // not run during construction. The bar starts on the first application because scope_ has that
  // as its default.
  bar_ = new AppScopeBar(
      directory, model.services(), {first, second}, scope_,
      [this](std::optional<QString> scope) {
        scope_ = std::move(scope);
        bar_->setScope(scope_, true);
      },
      [](const AppInfo&) {});
  stack->addWidget(bar_);
  auto* note =
      new ZorLabel(tr("Choices here apply only while %1 is in front. Buttons left on “Same as all apps” "
                      "keep the choice for all apps.")
                       .arg(first.name),
                   Zor::font(Zor::TextStyle::caption), Zor::secondary);
  note->setWordWrap(true);
  stack->addWidget(note);

  // The rows name the first application as its usual name, whatever the system calls it.
  const QString appName = QStringLiteral("Firefox");
  const auto controls = sample();
  // One entry per control in sample(); the count here and in the loop must follow that list.
  std::vector<ButtonRowInputs> inputs(3);
  for (std::size_t i = 0; i < 3; ++i) {
    inputs[i].control = controls[i];
    inputs[i].all = controls;
  }
  // The first row has no assignment, so it follows the inherited gestures. The second has its own
  // action beside the inherited name. The third takes the form rowInputs() gives for all
  // applications: no appName, but a list of applications with their own action.
  inputs[0].appName = appName;
  inputs[0].inherited = QCoreApplication::translate("Zorvane", "Gestures");
  inputs[1].assignment = ButtonAssignment::action(ButtonAction::system(SystemAction::navigateBack));
  inputs[1].appName = appName;
  inputs[1].inherited = controls[1].name;
  inputs[2].ownActionIn = {appName};

  auto* rowsBox = new QWidget;
  auto* rows = new QVBoxLayout(rowsBox);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // The row gets empty callbacks, so its choices lead nowhere. The layout hands ownership to
    // rowsBox, and rows_ only points at the rows.
    auto* row = new ButtonRow(model, directory, inputs[i], {});
    rows_.push_back(row);
    rows->addWidget(row);
    // Dividers go between rows only: three rows get two, after the first and the second.
    if (i + 1 < inputs.size()) rows->addWidget(new Divider(Qt::Horizontal));
  }
  stack->addWidget(rowsBox);
}

}  // namespace zor
