#include "ZorFeatures/Shell/AppModel.h"

#include <algorithm>

namespace zor {

namespace {

bool showsOnHome(const ManagedDevice& device) {
  const DeviceClass c = device.deviceClass();
  if (c == DeviceClass::receiver) return false;
  if (device.isControllable()) return true;
  return device.isConnected() && isPeripheral(c);
}

}  // namespace

AppModel::AppModel(DeviceManager& manager, ProfileStore& profiles, ActivityLog& activity,
                   ZorSettings& settings, AudioOutputStore& audio, SystemEqualizerStore& equalizer,
                   AppServices& services, bool isPersistenceVolatile, QObject* parent)
    : QObject(parent),
      manager_(manager),
      profiles_(profiles),
      activity_(activity),
      settings_(settings),
      audio_(audio),
      equalizer_(equalizer),
      services_(services),
      isPersistenceVolatile_(isPersistenceVolatile),
      community_(CommunityLinks::fromBundle()) {
  connect(&manager_, &DeviceManager::devicesChanged, this, [this] {
    followDevices();
    emit devicesChanged();
  });
  followDevices();
}

void AppModel::followDevices() {
  for (const auto& connection : deviceConnections_) disconnect(connection);
  deviceConnections_.clear();
  for (const auto& device : manager_.devices()) {
    deviceConnections_.push_back(
        connect(device.get(), &ManagedDevice::changed, this, &AppModel::devicesChanged));
  }
}

template <typename T>
bool AppModel::assign(T& field, T value) {
  if (field == value) return false;
  field = std::move(value);
  return true;
}

void AppModel::setTab(AppTab tab) {
  if (assign(tab_, tab)) {
    emit tabChanged();
    emit changed();
  }
  if (tab_ != AppTab::devices) setDevicePath({});
}

void AppModel::setDevicePath(std::vector<DeviceID> path) {
  if (!assign(devicePath_, std::move(path))) return;
  emit devicePathChanged();
  emit changed();
}

void AppModel::setIsPersistenceVolatile(bool value) {
  if (assign(isPersistenceVolatile_, value)) emit changed();
}

void AppModel::setHotKeyFailures(std::set<ZorAction> failures) {
  if (assign(hotKeyFailures_, std::move(failures))) emit changed();
}

void AppModel::setMouseScrollStatus(MouseScrollStatus status) {
  if (assign(mouseScrollStatus_, status)) emit changed();
}

void AppModel::setMouseScrollingAllowed(bool allowed) {
  if (assign(mouseScrollingAllowed_, allowed)) emit changed();
}

void AppModel::setSettingsTab(SettingsTab tab) {
  if (!assign(settingsTab_, tab)) return;
  emit settingsTabChanged();
  emit changed();
}

void AppModel::setCommunity(CommunityLinks links) {
  if (assign(community_, std::move(links))) emit changed();
}

void AppModel::setOnboardingAllowed(bool allowed) {
  if (assign(onboardingAllowed_, allowed)) emit changed();
}

AppModel::Devices AppModel::homeDevices() const {
  Devices home;
  for (const auto& device : manager_.devices()) {
    if (showsOnHome(*device)) home.push_back(device);
  }
  return home;
}

AppModel::Devices AppModel::otherDevices() const {
  const Devices home = homeDevices();
  Devices others;
  for (const auto& device : manager_.devices()) {
    const bool onHome =
        std::any_of(home.begin(), home.end(), [&](const auto& h) { return h->id() == device->id(); });
    if (!onHome) others.push_back(device);
  }
  return others;
}

AppModel::Devices AppModel::audioDevices() const {
  Devices audio;
  for (const auto& device : manager_.devices()) {
    if (isAudio(device->deviceClass())) audio.push_back(device);
  }
  return audio;
}

std::map<ConnectionRequirement, AppModel::Devices> AppModel::blockedRequirements() const {
  std::map<ConnectionRequirement, Devices> blocked;
  for (const auto& device : manager_.devices()) {
    if (const auto* waiting = device->status().as<DriverStatus::WaitingForPermission>()) {
      blocked[waiting->requirement].push_back(device);
    }
  }
  return blocked;
}

std::shared_ptr<ManagedDevice> AppModel::analogHeadphonesDevice() const {
  if (!audio_.analogHeadphones()) return nullptr;
  const std::optional<QString>& id = settings_.analogHeadphonesID();
  if (!id) return nullptr;
  return manager_.device(DeviceID(*id));
}

bool AppModel::showsOnboarding() const {
  return onboardingAllowed_ && !settings_.onboardingCompleted();
}

void AppModel::setShowsOnboarding(bool shows) {
  settings_.setOnboardingCompleted(!shows);
}

void AppModel::show(const ManagedDevice& device) {
  setTab(AppTab::devices);
  setDevicePath({device.id()});
}

void AppModel::showHome() {
  setDevicePath({});
}

void AppModel::applyMouseScrolling() {
  if (!mouseScrollingAllowed_) return;
  setMouseScrollStatus(services_.applyMouseScrolling(settings_.mouseScrolling()));
}

}  // namespace zor
