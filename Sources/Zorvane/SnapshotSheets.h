#pragma once

// The sample sheets snapshot mode draws beside the main screens: views seen only in passing (a
// sheet, a picker, the on-screen notice, each onboarding step) or that need sample data to show
// something (earbuds with per-bud batteries, a profile restored from a backup whose devices are
// absent, per-application button settings). Each name is a file-name stem and picks the picture's
// size (SnapshotRenderer::sheetSize).
//
// The mouse-scrolling sheet shows sample values, which it writes into the settings only when those
// settings are the snapshot run's own throwaway copy (`isolated`); any other settings store is left
// as it is.

#include <QString>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Model/MouseScrollSettings.h"
#include "ZorCore/Persistence/DeviceProfile.h"

namespace zor {

class AppModel;
class Defaults;

namespace SnapshotSheets {

using Sheet = std::pair<QString, std::unique_ptr<QWidget>>;

// Fresh views and sample data on every call, in the order of the sheets.
std::vector<Sheet> all(AppModel& model, const Defaults* isolated);

// The values the mouse-scrolling sheet shows.
MouseScrollSettings sampleScrolling();
// The earbuds of the battery sheet: connected, no driver, 75 % from the system, parts 80/75/15.
std::shared_ptr<ManagedDevice> sampleEarbuds();
// "Work": DPI 1600, back button → middle button and the name "MX Vertical" for one sample device;
// speak-to-chat off for another.
DeviceProfile sampleProfile();

}  // namespace SnapshotSheets

}  // namespace zor
