/*
 * Exports the settings and profiles to a file and restores them from one. An import passes through
 * stages: chooseFile() reads the file into pending_, ask() puts the question, and restore() takes
 * the contents out, writes the settings and applies them, then leaves the profiles to a spawned
 * task. The buttons' outcomes are kept in message_, failed_, restored_ and imported_, and
 * refresh() alone turns these into visible lines, so it has to follow a change to them. The file
 * dialogs come in as functions, which lets a caller supply paths without any dialog.
 */
#include "ZorFeatures/Settings/BackupSection.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <algorithm>

#include "ZorCore/Support/ZorError.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

QString propertyListFilter() {
  return QCoreApplication::translate("Zorvane", "Property lists (*.plist)");
}

QString errorText(const std::exception& error) {
  // ZorError carries its text as a QString; other exceptions offer just the bytes of what(), read
  // here as UTF-8.
  if (const auto* ours = dynamic_cast<const ZorError*>(&error)) return ours->message();
  return QString::fromUtf8(error.what());
}

}  // namespace

BackupFiles BackupFiles::dialogs() {
  return {
      [](QWidget* parent, const QString& proposedName) -> std::optional<QString> {
        // A dialog object is used because the static getSaveFileName() takes no default suffix.
        // With it, a typed "backup" comes back as "backup.plist".
        QFileDialog dialog(parent, QString(), QString(), propertyListFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("plist"));
        dialog.selectFile(proposedName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().constFirst();
      },
      [](QWidget* parent) -> std::optional<QString> {
        const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), propertyListFilter());
        if (path.isEmpty()) return std::nullopt;
        return path;
      },
  };
}

QString BackupSection::proposedFileName() {
  return tr("Zorvane settings") + QStringLiteral(".plist");
}

QString BackupSection::confirmationText(const SettingsBackup::Contents& contents) {
  const QString overwritten =
      tr("Button choices, shortcuts and equalizer settings on this Mac are overwritten by the ones in the "
         "file.");
  // Without profiles the text ends here, so it does not speak of devices being changed.
  if (contents.profiles.empty()) return overwritten;
  QString text =
      tr("Button choices, shortcuts and equalizer settings on this Mac are overwritten by the ones in "
         "the file. Profiles in the file (%1) are added: a profile that is already here is replaced "
         "by the file's copy, and the others stay.")
          .arg(contents.profiles.size());
  // The count picks the last sentence. For three profiles of which two apply on connect, the text
  // says (3) and then "2 of them"; for none, it says that applying one changes a device.
  const auto onConnect = std::count_if(contents.profiles.begin(), contents.profiles.end(),
                                       [](const DeviceProfile& p) { return p.applyOnConnect; });
  if (onConnect > 0) {
    text +=
        u' ' + tr("%n of them apply on connect: they change a device's settings and button assignments as "
                  "soon as it connects.",
                  nullptr, int(onConnect));
  } else {
    text += u' ' + tr("Applying one of them changes a device's settings and button assignments.");
  }
  return text;
}

QString BackupSection::profilesText(const ProfileStore::ImportCounts& counts) {
  return tr("Profiles added: %1. Replaced: %2. They are ready now.").arg(counts.added).arg(counts.replaced);
}

QString BackupSection::restoredText() {
  return tr(
      "Settings restored and in use now. A new language, and button changes on devices connected now, "
      "take effect when Zorvane reopens.");
}

// Both functions in files have to be set, as they are called without a check and an empty
// std::function throws.
BackupSection::BackupSection(AppModel& model, BackupFiles files, QWidget* parent)
    : FormSection(std::nullopt, std::nullopt, parent), model_(&model), files_(std::move(files)) {
  auto* buttons = new QWidget;
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(Zor::Spacing::s);
  export_ = new ZorButton(tr("Export…"));
  import_ = new ZorButton(tr("Import…"));
  buttonRow->addWidget(export_);
  buttonRow->addWidget(import_);
  connect(export_, &QAbstractButton::clicked, this, &BackupSection::exportSettings);
  connect(import_, &QAbstractButton::clicked, this, &BackupSection::chooseFile);
  addRow(
      new FormRow(tr("Settings backup"),
                  tr("Buttons, per-app actions, shortcuts, equalizer, appearance and profiles, in one file. "
                     "Battery history stays on this Mac."),
                  buttons));

  // The lines under the buttons are all made once, here; refresh() shows those that fit the
  // current state and hides the whole block when there is nothing to say.
  result_ = new QWidget;
  auto* lines = new QVBoxLayout(result_);
  lines->setContentsMargins(14, 9, 14, 9);
  lines->setSpacing(4);
  messageView_ = new ZorLabel({}, Zor::font(Zor::TextStyle::caption), Zor::secondary);
  messageView_->setWordWrap(true);
  lines->addWidget(messageView_);
  profilesView_ = new ZorLabel({}, Zor::font(Zor::TextStyle::caption), Zor::secondary);
  profilesView_->setWordWrap(true);
  lines->addWidget(profilesView_);
  restoredRow_ = new QWidget;
  auto* restoredLine = new QHBoxLayout(restoredRow_);
  restoredLine->setContentsMargins(0, 0, 0, 0);
  auto* restoredLabel = new ZorLabel(restoredText(), Zor::font(Zor::TextStyle::caption), Zor::secondary);
  restoredLabel->setWordWrap(true);
  restoredLine->addWidget(restoredLabel, 1);
  reopen_ = new ZorButton(tr("Reopen now"), true);
  connect(reopen_, &QAbstractButton::clicked, this, [this] {
    if (model_) model_->services().relaunch();
  });
  restoredLine->addWidget(reopen_, 0, Qt::AlignVCenter);
  lines->addWidget(restoredRow_);
  addRow(result_);
  refresh();
}

void BackupSection::exportSettings() {
  if (!model_) return;
  const std::optional<QString> path = files_.saveLocation(window(), proposedFileName());
  // No path means the user cancelled, so an earlier message stays as it was.
  if (!path || path->isEmpty()) return;
  // The profiles are collected after the dialog has closed, so the file holds them as they are at
  // that moment.
  const std::vector<DeviceProfile> profiles = model_->profiles().profilesForBackup(model_->manager());
  try {
    const QByteArray data = SettingsBackup::exportSettings(model_->settings().defaults(), profiles,
                                                           QDateTime::currentDateTimeUtc());
    QSaveFile file(*path);
    // The steps run in this order and stop at the first failure. QSaveFile writes to a temporary
    // file and puts it in place on commit(), so a failed or short write leaves an existing backup
    // at that path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
      return fail(file.errorString());
    }
  } catch (const std::exception& error) {
    return fail(errorText(error));
  }
  // Clears the mark of an earlier failure, or refresh() would draw this message in the danger
  // colour.
  failed_ = false;
  message_ = tr("Saved to %1. Profiles included: %2.").arg(QFileInfo(*path).fileName()).arg(profiles.size());
  refresh();
}

void BackupSection::chooseFile() {
  if (!model_) return;
  const std::optional<QString> path = files_.openLocation(window());
  if (!path || path->isEmpty()) return;
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
  // One byte past the limit is enough to refuse a file that is too large, without reading all of it.
  const QByteArray data = file.read(SettingsBackup::maxFileSize + 1);
  try {
    // pending_ is assigned only when the whole file has been read and accepted; a refused file
    // reaches the handler without touching it.
    pending_ = SettingsBackup::read(data);
  } catch (const SettingsBackup::BackupError& error) {
    return fail(error.message());
  }
  // Removes the message of an earlier attempt before the question appears. failed_ can stay set,
  // as it has no visible effect without a message.
  message_.reset();
  refresh();
  ask();
}

void BackupSection::ask() {
  if (!pending_) return;
  if (confirmation_) confirmation_->close();
  auto* box = new QMessageBox(QMessageBox::Warning, tr("Replace the current settings?"), QString(),
                              QMessageBox::NoButton, this);
  box->setInformativeText(confirmationText(*pending_));
  // macOS does not show the window title of a message box, so the question is given as its text
  // too.
  box->setText(tr("Replace the current settings?"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  replace_ = box->addButton(tr("Replace"), QMessageBox::DestructiveRole);
  QAbstractButton* cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
  // Return chooses Cancel, so the settings are not replaced by a stray key press. The cast holds
  // because addButton() creates a QPushButton.
  box->setDefaultButton(static_cast<QPushButton*>(cancel));
  // A message box without an escape button ignores attempts to close it; with this one, the Escape
  // key and close() work.
  box->setEscapeButton(cancel);
  // This signal comes before finished, so restore() has already taken the contents out of pending_
  // when the cancel below runs, and that cancel finds nothing left to drop.
  connect(box, &QMessageBox::buttonClicked, this, [this](QAbstractButton* button) {
    if (button == replace_) {
      restore();
    } else {
      cancelRestore();
    }
  });
  // Any other way of closing it is a cancel.
  connect(box, &QDialog::finished, this, &BackupSection::cancelRestore);
  confirmation_ = box;
  // open() returns at once; the answer arrives through the two connections above.
  box->open();
}

void BackupSection::cancelRestore() {
  pending_.reset();
  if (confirmation_) {
    // The members are cleared before close(), because closing emits finished, which calls this
    // method again. The second call then finds no box and ends.
    QMessageBox* box = confirmation_;
    confirmation_ = nullptr;
    replace_ = nullptr;
    box->close();
  }
}

void BackupSection::restore() {
  // Contents can be restored once: a second call finds pending_ empty and does nothing.
  if (!pending_ || !model_) return;
  // The contents are moved out first, since cancelRestore() resets pending_ as it closes the box.
  SettingsBackup::Contents contents = std::move(*pending_);
  cancelRestore();
  // The stores read the restored values at once, so what runs and what is written from now on are
  // the file's values.
  contents.restore(model_->settings().defaults(), {&model_->settings(), &model_->equalizer()});
  applyRestoredSettings();
  // Not tied to the section: the import always finishes.
  QPointer<BackupSection> self(this);
  QPointer<AppModel> model = model_;
  // The lambda is mutable so that it can move the profile list on into the coroutine, which owns
  // it from then on.
  spawn([self, model, profiles = std::move(contents.profiles)](std::stop_token) mutable {
    return importProfiles(self, model, std::move(profiles));
  });
}

// What the stores do not apply by themselves: the design system's theme, the taskbar entry, the
// global shortcuts and wheel scrolling.
void BackupSection::applyRestoredSettings() {
  // Dereferenced without a check: restore() has made sure that the model exists before it calls
  // this.
  AppModel& model = *model_;
  const ZorSettings& settings = model.settings();
  Zor::setTheme(settings.theme());
  model.services().setShowsInDock(settings.showInDock());
  // Registering returns the shortcuts that failed, and the model keeps that result.
  model.setHotKeyFailures(model.services().registerHotKeys(settings.hotKeys()));
  model.applyMouseScrolling();
  // The new theme concerns the other open windows as well, so each top-level window is repainted,
  // after the theme has been set.
  for (QWidget* window : QApplication::topLevelWidgets()) Zor::repaint(window);
}

Task<void> BackupSection::importProfiles(QPointer<BackupSection> self, QPointer<AppModel> model,
                                         std::vector<DeviceProfile> profiles) {
  if (!model) co_return;
  const ProfileStore::ImportCounts counts = co_await model->profiles().importProfiles(std::move(profiles));
  // The section may have been closed during the wait. The profiles are imported by then; only the
  // report is dropped.
  if (!self) co_return;
  // The counts are set before restored_ is shown, as refresh() builds the profile line from them,
  // and the signal comes last so that its receivers see the finished state.
  self->imported_ = counts;
  self->restored_ = true;
  self->refresh();
  emit self->restoreFinished();
}

void BackupSection::fail(const QString& text) {
  failed_ = true;
  message_ = text;
  refresh();
}

void BackupSection::refresh() {
  // Replaced profiles count too: 0 added and 2 replaced shows the line, while 0 and 0 hides it and
  // leaves the restored row alone.
  const bool anyProfiles = imported_.added + imported_.replaced >= 1;
  restoredRow_->setVisible(restored_);
  profilesView_->setVisible(restored_ && anyProfiles);
  profilesView_->setText(profilesText(imported_));
  // After a restore its result stays; later messages are kept but not shown.
  messageView_->setVisible(!restored_ && message_.has_value());
  messageView_->setText(message_.value_or(QString()));
  messageView_->setColor(failed_ ? Zor::danger : Zor::secondary);
  result_->setVisible(restored_ || message_.has_value());
}

}  // namespace zor
