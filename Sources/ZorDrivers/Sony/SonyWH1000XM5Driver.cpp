/*
 * Describes one headphone model and creates the sessions that talk to it. The descriptor starts
 * from the shared Sony base and replaces the fields specific to this model, while the protocol
 * work is left to SonyMDRSession, which receives the identifier, expected model name and clock
 * from here.
 */
#include "ZorDrivers/Sony/SonyWH1000XM5Driver.h"

#include "ZorDrivers/Sony/SonyMDRDescriptor.h"
#include "ZorDrivers/Sony/SonyMDRSession.h"

namespace zor {

const DriverDescriptor& SonyWH1000XM5Driver::descriptor() const {
  // Built once, on the first call, so every caller gets a reference to the same object.
  static const DriverDescriptor descriptor = [] {
    DriverDescriptor d = sonyMDRDescriptorBase();
    d.identifier = identifier;
    d.displayName = QStringLiteral("Sony WH-1000XM5");
    d.supportedModels = {DeviceModel{QStringLiteral("WH-1000XM5"),
                                     sonyVendorID,
                                     {0x0DF0},
                                     {TransportKind::bluetoothClassic},
                                     DeviceClass::headphones}};
    d.testedFirmware = {QStringLiteral("2.5.1")};
    d.maturity = DriverMaturity::validated;
    d.sourceNotes = QStringLiteral(
        "Protocol facts from the open-source projects SonyHeadphonesClient (MIT) and Gadgetbridge "
        "(AGPL-3.0, read only). Validated against frames captured from a WH-1000XM5 on firmware 2.5.1.");
    d.isGeneric = false;
    return d;
  }();
  return descriptor;
}

std::shared_ptr<DriverSession> SonyWH1000XM5Driver::makeSession(
    const DiscoveredDevice& device, std::shared_ptr<TransportProvider> transports) const {
  return std::make_shared<SonyMDRSession>(device, std::move(transports), identifier, expectedModel, *clock_);
}

}  // namespace zor
