#pragma once

// What the profiles page and a profile's detail show, as plain functions of the profile store's and the
// device manager's values, so the rules are tested without widgets.
//
//   const DeviceProfile* shown = ProfilesPresentation::selected(store.profiles(), pickedID);
//   for (const auto& row : ProfilesPresentation::storedRows(*shown, manager)) ...
//   for (const auto& line : ProfilesPresentation::reportLines(report)) ...

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Manager/ProfileStore.h"
#include "ZorCore/Persistence/DeviceProfile.h"
#include "ZorFeatures/Design/Components.h"

namespace zor {

class DeviceManager;
class ManagedDevice;

namespace ProfilesPresentation {

// The profile whose id was picked, else the first of the list; null for an empty list.
const DeviceProfile* selected(const std::vector<DeviceProfile>& profiles,
                              const std::optional<QUuid>& pickedID);

// One stored device of a profile, in ascending DeviceID order.
struct StoredRow {
  DeviceID id;
  // The device's display name when the manager knows it, else the name stored with the snapshot, else
  // the identifier's text.
  QString name;
  // The snapshot's summary lines joined with " · ".
  QString summary;
  // The manager knows the device.
  bool found = false;
  bool operator==(const StoredRow&) const = default;
};
std::vector<StoredRow> storedRows(const DeviceProfile& profile, const DeviceManager& manager);

// The manager's devices, in its order, that are ready and offer sensitivity, noise control, ambient
// sound, an equalizer or speak-to-chat (buttons alone do not count).
std::vector<std::shared_ptr<ManagedDevice>> capturable(const DeviceManager& manager);

// "Update" when the profile holds settings of the device, "Capture" otherwise.
QString captureTitle(const DeviceProfile& profile, const DeviceID& id);

// The messages of an application's report: "Applied to …" (info) when anything was written, then one
// "Skipped: …" (warning) per skipped device and each failure verbatim (error).
struct ReportLine {
  InlineMessage::Kind kind;
  QString text;
  bool operator==(const ReportLine&) const = default;
};
std::vector<ReportLine> reportLines(const ProfileStore::ApplyReport& report);

// The deletion confirmation's title: Delete “name”?
QString deleteTitle(const QString& profileName);

// A typed profile name without the spaces and tabs around it (line breaks cannot be typed).
QString trimmedName(const QString& name);

}  // namespace ProfilesPresentation
}  // namespace zor
