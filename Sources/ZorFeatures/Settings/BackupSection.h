#pragma once

// The General page's backup section: "Export…" writes the settings and the profiles to one file;
// "Import…" reads such a file and, after the user confirms, restores it: the settings are written and
// taken into use at once, the profiles handed to the profile store. A file that is not a backup, or
// that fails the backup's checks, changes nothing and says why under the buttons.
//
//   auto* backup = new BackupSection(model);                       // the desktop's file dialogs
//   auto* backup = new BackupSection(model, {save, open});         // tests: paths of their own

#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <optional>

#include "ZorCore/Manager/ProfileStore.h"
#include "ZorCore/Manager/SettingsBackup.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Settings/SettingsForm.h"

namespace zor {

class AppModel;

// Where the section writes and reads backups. Each returns the chosen path, or none when the user
// cancelled.
struct BackupFiles {
  std::function<std::optional<QString>(QWidget* parent, const QString& proposedName)> saveLocation;
  std::function<std::optional<QString>(QWidget* parent)> openLocation;
  // The desktop's save and open dialogs for property lists.
  static BackupFiles dialogs();
};

class BackupSection final : public FormSection {
  Q_OBJECT

 public:
  // "Zorvane settings.plist", in the interface language.
  static QString proposedFileName();
  // The question asked before a restore. It names what the file overwrites and, with profiles,
  // that they can change devices: those that apply on connect do so as soon as a device connects.
  static QString confirmationText(const SettingsBackup::Contents& contents);
  static QString profilesText(const ProfileStore::ImportCounts& counts);
  static QString restoredText();

  // `model` outlives the section.
  explicit BackupSection(AppModel& model, BackupFiles files = BackupFiles::dialogs(),
                         QWidget* parent = nullptr);

  // "Export…", "Import…", and the confirmation's two buttons.
  void exportSettings();
  void chooseFile();
  void restore();
  void cancelRestore();

  const std::optional<QString>& message() const { return message_; }
  bool failed() const { return failed_; }
  const std::optional<SettingsBackup::Contents>& pending() const { return pending_; }
  bool restored() const { return restored_; }
  const ProfileStore::ImportCounts& importedProfiles() const { return imported_; }

  ZorButton* exportButton() const { return export_; }
  ZorButton* importButton() const { return import_; }
  // While a backup waits for confirmation.
  QMessageBox* confirmation() const { return confirmation_; }
  QAbstractButton* replaceButton() const { return replace_; }
  ZorLabel* messageView() const { return messageView_; }
  ZorLabel* profilesView() const { return profilesView_; }
  QWidget* restoredRow() const { return restoredRow_; }
  QAbstractButton* reopenButton() const { return reopen_; }

 signals:
  // The profiles of a restore are in the store and the section shows the result.
  void restoreFinished();

 private:
  void fail(const QString& text);
  void ask();
  void refresh();
  void applyRestoredSettings();
  static Task<void> importProfiles(QPointer<BackupSection> self, QPointer<AppModel> model,
                                   std::vector<DeviceProfile> profiles);

  QPointer<AppModel> model_;
  BackupFiles files_;
  std::optional<QString> message_;
  bool failed_ = false;
  std::optional<SettingsBackup::Contents> pending_;
  bool restored_ = false;
  ProfileStore::ImportCounts imported_;

  ZorButton* export_;
  ZorButton* import_;
  QPointer<QMessageBox> confirmation_;
  QAbstractButton* replace_ = nullptr;
  QWidget* result_;
  ZorLabel* messageView_;
  ZorLabel* profilesView_;
  QWidget* restoredRow_;
  QAbstractButton* reopen_;
};

}  // namespace zor
