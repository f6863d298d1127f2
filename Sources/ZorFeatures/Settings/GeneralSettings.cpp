/*
 * Builds the page's controls once in the constructor and from then on only updates them. A click
 * goes to a handler that writes the settings store or calls the application's services, and the
 * store's changed signal leads to refresh(), which copies the stored values back into the
 * controls. Opening at login takes its own path: the services hold the truth, the page keeps a
 * copy, and its handler calls refresh() itself because no stored setting is involved. The model is
 * held by a guarded pointer, so the handlers do nothing once it is gone.
 */
#include "ZorFeatures/Settings/GeneralSettings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ZorCore/Support/ZorError.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

using Language = ZorSettings::Language;
using AppearanceSetting = ZorSettings::Appearance;

// The system choice is not a language with a name of its own, so it gets translated wording. A
// free function has no tr(), hence the explicit translation context.
QString languageLabel(Language language) {
  return language == Language::system ? QCoreApplication::translate("Zorvane", "Match system")
                                      : displayName(language);
}

// E must be named by the caller, because it cannot be deduced from a lambda or function passed as
// std::function. The entries keep the order of allCases().
template <typename E>
std::vector<DropdownSection<E>> choices(const std::function<QString(E)>& label) {
  DropdownSection<E> section{QStringLiteral("all"), std::nullopt, std::nullopt, {}};
  for (E value : allCases<E>()) section.items.push_back({value, label(value), std::nullopt});
  return {section};
}

}  // namespace

// With (true, false) only the tray item is left: its switch is locked, while dock and battery can
// be changed. With (false, true) the menu-bar switch is free and the other two are locked. With
// (false, false) the second half of the menuBar test, !showMenuBarExtra, is what keeps one switch
// usable.
GeneralSettings::Enabled GeneralSettings::enabled(bool showMenuBarExtra, bool showInDock) {
  return {.menuBar = showInDock || !showMenuBarExtra, .dock = showMenuBarExtra, .battery = showMenuBarExtra};
}

// Widgets are made without a parent and get one when they are added to a layout. No switch is set
// here; the refresh() at the end gives every control its first state.
GeneralSettings::GeneralSettings(AppModel& model, BackupFiles files, QWidget* parent)
    : QWidget(parent), model_(&model) {
  ZorSettings& settings = model.settings();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* form = new SettingsForm;
  column->addWidget(form);

  // Language and looks.
  FormSection* looks = form->addSection();
  language_ = new ZorDropdown<Language>(choices<Language>(languageLabel), settings.language(),
                                        languageLabel(settings.language()), std::nullopt, 200,
                                        [this](const Language& language) {
                                          if (model_) model_->settings().setLanguage(language);
                                        });
  looks->addRow(new FormRow(tr("Language"), std::nullopt, language_));

  // Added like any other row and shown or hidden by refresh(); the section adjusts its separator
  // lines when that happens.
  reopenRow_ = new QWidget;
  auto* reopen = new QHBoxLayout(reopenRow_);
  reopen->setContentsMargins(14, 9, 14, 9);
  reopen->addWidget(new ZorLabel(tr("Zorvane changes language when it reopens."),
                                 Zor::font(Zor::TextStyle::caption), Zor::secondary),
                    1);
  reopen_ = new ZorButton(tr("Reopen now"), true);
  connect(reopen_, &QAbstractButton::clicked, this, [this] {
    if (model_) model_->services().relaunch();
  });
  reopen->addWidget(reopen_);
  looks->addRow(reopenRow_);

  const auto appearanceLabel = [](AppearanceSetting a) { return displayName(a); };
  appearance_ = new ZorDropdown<AppearanceSetting>(
      choices<AppearanceSetting>(appearanceLabel), settings.appearance(), displayName(settings.appearance()),
      std::nullopt, 200, [this](const AppearanceSetting& appearance) {
        if (model_) model_->settings().setAppearance(appearance);
      });
  looks->addRow(new FormRow(tr("Appearance"), std::nullopt, appearance_));

  themePicker_ = new ThemePicker(settings.theme());
  themePicker_->onChange([this](ZorSettings::Theme theme) { setTheme(theme); });
  themeRow_ = new FormRow(tr("Theme"), displayName(settings.theme()), themePicker_);
  looks->addRow(themeRow_);

  // Login, taskbar and tray.
  FormSection* presence = form->addSection();
  launchRow_ = new ToggleRow(tr("Open at login"));
  // The status and the error share the place below the switch, and refresh() shows one of them at
  // a time.
  launchStatus_ = new ZorLabel({}, Zor::font(Zor::TextStyle::caption), Zor::secondary);
  launchStatus_->setWordWrap(true);
  launchErrorView_ = new InlineMessage(InlineMessage::Kind::error, {});
  launchRow_->addBelow(launchStatus_);
  launchRow_->addBelow(launchErrorView_);
  // The switches are connected through clicked, which setChecked() does not emit. That lets
  // refresh() set them without starting the handlers again; toggled would report those changes
  // too.
  connect(launchRow_->toggle(), &QAbstractButton::clicked, this, &GeneralSettings::setLaunchAtLogin);
  presence->addRow(launchRow_);

  menuBar_ = new ToggleRow(tr("Show in menu bar"));
  connect(menuBar_->toggle(), &QAbstractButton::clicked, this, [this](bool on) {
    if (model_) model_->settings().setShowMenuBarExtra(on);
  });
  presence->addRow(menuBar_);
  dock_ = new ToggleRow(tr("Show in taskbar"),
                        tr("Off: Zorvane stays in the menu bar only and leaves the taskbar and Alt+Tab."));
  // Needs a method rather than a plain store write, because the services have to be told as well.
  connect(dock_->toggle(), &QAbstractButton::clicked, this, &GeneralSettings::setShowInDock);
  presence->addRow(dock_);
  announce_ = new ToggleRow(tr("Notice when a device connects"),
                            tr("Shows its name and battery on screen for a moment."));
  connect(announce_->toggle(), &QAbstractButton::clicked, this, [this](bool on) {
    if (model_) model_->settings().setAnnounceConnections(on);
  });
  presence->addRow(announce_);
  battery_ = new ToggleRow(
      tr("Battery next to the icon"),
      tr("The lowest battery among connected devices. “≈” marks devices that only report steps."));
  connect(battery_->toggle(), &QAbstractButton::clicked, this, [this](bool on) {
    if (model_) model_->settings().setMenuBarShowsBattery(on);
  });
  presence->addRow(battery_);

  backup_ = new BackupSection(model, std::move(files));
  form->addWidget(backup_);

  FormSection* guide = form->addSection();
  welcome_ = new ZorButton(tr("Show"));
  connect(welcome_, &QAbstractButton::clicked, this, &GeneralSettings::showWelcomeGuide);
  guide->addRow(
      new FormRow(tr("Welcome guide"), tr("Devices, permissions and conflicts, step by step."), welcome_));

  connect(&settings, &ZorSettings::changed, this, &GeneralSettings::refresh);
  // Read before refresh(), which shows the page's copy and does not fetch it.
  readLaunchAtLogin();
  refresh();
}

void GeneralSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous shows come from the window system, such as restoring a minimised window. The other
  // shows read the login state again, since it can change outside the application while the page
  // is hidden.
  if (event->spontaneous()) return;
  readLaunchAtLogin();
  refresh();
}

void GeneralSettings::readLaunchAtLogin() {
  if (model_) launchAtLogin_ = model_->services().launchAtLoginEnabled();
}

// A success clears the message of an earlier failure, and a failure leaves only the new message.
// The click has already flipped the switch, so refresh() is needed even when nothing changed:
// after a failed attempt it moves the switch back to the reported state.
void GeneralSettings::setLaunchAtLogin(bool on) {
  if (!model_) return;
  AppServices& services = model_->services();
  try {
    services.setLaunchAtLogin(on);
    launchError_.reset();
  } catch (const ZorError& error) {
    launchError_ = error.message();
  } catch (const std::exception& error) {
    launchError_ = QString::fromUtf8(error.what());
  }
  // The switch shows what the desktop reports, not what was asked for.
  readLaunchAtLogin();
  refresh();
}

void GeneralSettings::setShowInDock(bool on) {
  if (!model_) return;
  model_->settings().setShowInDock(on);
  model_->services().setShowsInDock(on);
}

// The theme in force changes before the store is written, so whatever repaints on the store's
// signal already finds the new colours. Every top-level window is then repainted, not only the one
// holding this page.
void GeneralSettings::setTheme(ZorSettings::Theme theme) {
  if (!model_) return;
  Zor::setTheme(theme);
  model_->settings().setTheme(theme);
  for (QWidget* window : QApplication::topLevelWidgets()) Zor::repaint(window);
}

// Shows nothing itself: it clears the mark that onboarding was completed and brings up the main
// window.
void GeneralSettings::showWelcomeGuide() {
  if (!model_) return;
  model_->settings().setOnboardingCompleted(false);
  model_->services().activateMainWindow();
}

void GeneralSettings::refresh() {
  if (!model_) return;
  const ZorSettings& settings = model_->settings();
  language_->setSelection(settings.language());
  language_->setLabel(languageLabel(settings.language()));
  // Compared with the language the application started in, not with the previous choice, so going
  // back to that language hides the offer again.
  reopenRow_->setVisible(settings.language() != settings.launchLanguage());
  appearance_->setSelection(settings.appearance());
  appearance_->setLabel(displayName(settings.appearance()));
  themePicker_->setSelection(settings.theme());
  themeRow_->setDescription(displayName(settings.theme()));

  launchRow_->setOn(launchAtLogin_);
  launchErrorView_->setVisible(launchError_.has_value());
  // The message is replaced only when there is one; otherwise the view is hidden and its old text
  // does not matter.
  if (launchError_) launchErrorView_->setMessage(InlineMessage::Kind::error, *launchError_);
  launchStatus_->setVisible(!launchError_);
  launchStatus_->setText(model_->services().launchAtLoginStatus());

  // Computed from the stored pair, so changing one switch also locks or frees the others in the
  // same pass.
  const Enabled can = enabled(settings.showMenuBarExtra(), settings.showInDock());
  menuBar_->setOn(settings.showMenuBarExtra());
  menuBar_->toggle()->setEnabled(can.menuBar);
  dock_->setOn(settings.showInDock());
  dock_->toggle()->setEnabled(can.dock);
  announce_->setOn(settings.announceConnections());
  battery_->setOn(settings.menuBarShowsBattery());
  battery_->toggle()->setEnabled(can.battery);
}

}  // namespace zor
