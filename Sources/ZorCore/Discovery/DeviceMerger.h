#pragma once

#include <map>
#include <vector>

#include "ZorCore/Model/DiscoveredDevice.h"

namespace zor::DeviceMerger {

// The newest list of each source; a missing kind counts as empty. Under logitechReceiver: the paired
// devices of all receivers in one list.
using SourceLists = std::map<DiscoverySourceKind, std::vector<DiscoveredDevice>>;

// One record per DeviceID, sorted by ID. A Bluetooth HID record is folded into the one connected
// inventory record with its vendor and product ID; later sources otherwise replace earlier ones whole.
std::vector<DiscoveredDevice> merge(const SourceLists& lists);

// The inventory record B with what HID discovery adds to it.
DiscoveredDevice combine(const DiscoveredDevice& bluetooth, const DiscoveredDevice& hid);

}  // namespace zor::DeviceMerger
