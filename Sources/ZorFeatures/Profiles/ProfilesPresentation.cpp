/*
 * Turns profiles, devices and reports into the values the widgets show, as functions that keep no
 * state and change none of their arguments. Rows and report lines are built afresh on every call,
 * so a caller sees a later change only by asking again.
 */
#include "ZorFeatures/Profiles/ProfilesPresentation.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

#include "ZorCore/Manager/DeviceManager.h"

namespace zor::ProfilesPresentation {

namespace {
// Free functions have no QObject::tr, so texts are looked up under one fixed context.
QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}
}  // namespace

const DeviceProfile* selected(const std::vector<DeviceProfile>& profiles,
                              const std::optional<QUuid>& pickedID) {
  if (profiles.empty()) return nullptr;
  if (pickedID) {
    const auto it = std::find_if(profiles.begin(), profiles.end(),
                                 [&](const DeviceProfile& p) { return p.id == *pickedID; });
    // Points into the caller's vector and is valid only while that vector lives unchanged. An id
    // no longer in the list falls through to the first profile.
    if (it != profiles.end()) return &*it;
  }
  return &profiles.front();
}

std::vector<StoredRow> storedRows(const DeviceProfile& profile, const DeviceManager& manager) {
  std::vector<StoredRow> rows;
  // The map is ordered by DeviceID, whose order compares the identifiers' texts.
  for (const auto& [id, snapshot] : profile.settings) {
    StoredRow row{
        .id = id, .name = {}, .summary = snapshot.summary().join(QStringLiteral(" · ")), .found = false};
    if (const auto device = manager.device(id)) {
      row.name = device->displayName();
      row.found = true;
    } else {
      // A snapshot without a device name still gets a readable row: the identifier's own text.
      row.name = snapshot.deviceName.value_or(id.rawValue());
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::shared_ptr<ManagedDevice>> capturable(const DeviceManager& manager) {
  static const DeviceCapability settings[] = {
      DeviceCapability::dpiConfiguration, DeviceCapability::noiseCancellation, DeviceCapability::ambientSound,
      DeviceCapability::equalizer, DeviceCapability::speakToChat};
  std::vector<std::shared_ptr<ManagedDevice>> result;
  for (const auto& device : manager.devices()) {
    if (!device->status().isReady()) continue;
    const auto offered = device->capabilities();
    // One matching capability is enough; a device with only an equalizer is listed.
    if (std::any_of(std::begin(settings), std::end(settings),
                    [&](DeviceCapability c) { return offered.contains(c); })) {
      result.push_back(device);
    }
  }
  return result;
}

QString captureTitle(const DeviceProfile& profile, const DeviceID& id) {
  return profile.settings.contains(id) ? tr("Update") : tr("Capture");
}

// Order is fixed: two applied, one skipped and one failed give three lines, as the applied names
// share the first.
std::vector<ReportLine> reportLines(const ProfileStore::ApplyReport& report) {
  std::vector<ReportLine> lines;
  if (!report.applied.isEmpty()) {
    lines.push_back(
        {InlineMessage::Kind::info, tr("Applied to %1").arg(report.applied.join(QStringLiteral(", ")))});
  }
  for (const auto& skipped : report.skipped) {
    lines.push_back({InlineMessage::Kind::warning, tr("Skipped: %1").arg(skipped)});
  }
  for (const auto& failure : report.failures) lines.push_back({InlineMessage::Kind::error, failure});
  return lines;
}

QString deleteTitle(const QString& profileName) {
  return tr("Delete “%1”?").arg(profileName);
}

// Example: two spaces, "Work desk" and a tab are 12 characters; start stops at 2, end at 11, and
// mid(2, 9) keeps the inner space. A blank name ends with start equal to end and gives an empty
// string.
QString trimmedName(const QString& name) {
  qsizetype start = 0, end = name.size();
  const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (start < end && blank(name[start])) ++start;
  while (end > start && blank(name[end - 1])) --end;
  return name.mid(start, end - start);
}

}  // namespace zor::ProfilesPresentation
