#pragma once

// The page of the main window's "Profiles" tab: the stored profiles in the store's order, one of them
// selected with its detail beside the list, and the new-profile sheet.
//
//   auto* page = new ProfilesView(model);      // follows model.profiles() and the manager's devices
//
// The selection is the profile last picked or created; when that one is gone (or nothing was picked),
// the first profile is shown. The detail is built afresh whenever another profile becomes the selected
// one, so its report and working state belong to that profile only.

#include <QAbstractButton>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <optional>
#include <vector>

#include "ZorCore/Persistence/DeviceProfile.h"
#include "ZorCore/Support/Task.h"

namespace zor {

class AppModel;
class InlineMessage;
class NewProfileSheet;
class PageScaffold;
class ProfileDetail;
class ProfileStore;
class ZorButton;

class ProfilesView final : public QWidget {
  Q_OBJECT

 public:
  // `model` outlives the page.
  explicit ProfilesView(AppModel& model, QWidget* parent = nullptr);

  // The profile shown selected, or none for an empty list.
  std::optional<DeviceProfile> selected() const;
  // Picks a profile, as a click on its row does.
  void select(const QUuid& id);
  // Opens the new-profile sheet (window-modal); its "Create" creates and selects the profile.
  void showNewProfileSheet();
  // Creates a profile and selects it at once, although the store adds it at the end.
  void create(const QString& name, const QString& symbol);
  // Deletes a profile, as its detail's confirmation does.
  void remove(const DeviceProfile& profile);

  PageScaffold* scaffold() const { return scaffold_; }
  ZorButton* newButton() const { return newButton_; }
  // The empty state and its own "New profile" button.
  QWidget* emptyState() const { return empty_; }
  ZorButton* emptyStateButton() const { return emptyButton_; }
  // The rows in the store's order.
  std::vector<QAbstractButton*> rows() const;
  ProfileDetail* detail() const { return detail_; }
  NewProfileSheet* sheet() const { return sheet_; }
  // A failed creation or deletion, until the next one succeeds.
  InlineMessage* errorMessage() const { return error_; }

 private:
  using Self = QPointer<ProfilesView>;
  static Task<void> runCreate(Self self, QPointer<ProfileStore> store, QString name, QString symbol);
  static Task<void> runRemove(Self self, QPointer<ProfileStore> store, DeviceProfile profile);

  void refresh();
  void setError(std::optional<QString> error);

  AppModel& model_;
  std::optional<QUuid> selectedID_;

  PageScaffold* scaffold_;
  ZorButton* newButton_;
  InlineMessage* error_;
  QWidget* empty_;
  ZorButton* emptyButton_;
  QWidget* columns_;
  QWidget* list_;
  std::vector<QAbstractButton*> rows_;
  QWidget* detailColumn_;
  ProfileDetail* detail_ = nullptr;
  QPointer<NewProfileSheet> sheet_;
};

}  // namespace zor
