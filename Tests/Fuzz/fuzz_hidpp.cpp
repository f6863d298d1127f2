// Feeds arbitrary reports through the HID++ parser and every payload decoder.
#include <cstdint>
#include <cstdlib>

#include "ZorDrivers/Logitech/HIDPP.h"
#include "ZorDrivers/Logitech/LogitechReceiverSession.h"

using namespace zor;

// Input that does not parse, or parses to something other than a response, ends the run early; the
// decoders see only response payloads, as they would in use.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto message = HIDPP::parse(data, size);
  if (!message) return 0;
  const auto* response = message->as<HIDPP::Message::Response>();
  if (!response) return 0;
  const Bytes& p = response->payload;
  // The payload is all that follows a four-byte header: a 20-byte report gives 16 bytes.
  if (p.size() != size - 4) std::abort();

  const QString driver = QStringLiteral("fuzz");
  // The unified battery payload is decoded with the flag both ways. A reading may lack a
  // percentage, but one that is given must lie within 0 to 100.
  for (const auto& reading :
       {HIDPP::decodeBatteryStatus(p, driver), HIDPP::decodeUnifiedBattery(p, true, driver),
        HIDPP::decodeUnifiedBattery(p, false, driver)})
    if (reading && reading->percent && (*reading->percent < 0 || *reading->percent > 100)) std::abort();
  if (const auto dpi = HIDPP::decodeDPIList(p)) {
    // A range needs a positive step and a minimum below its maximum; 400 to 400 would abort.
    if (const auto* range = dpi->as<DPISupport::Range>();
        range && (range->step <= 0 || range->min >= range->max))
      std::abort();
  }
  (void)HIDPP::decodeFirmwareInfo(p);
  (void)HIDPP::decodeControlInfo(p);
  (void)HIDPP::decodeControlReporting(p);
  // One report names at most four diverted controls.
  if (HIDPP::decodeDivertedControls(p).size() > 4) std::abort();
  (void)HIDPP::decodeRawMovement(p);
  // The receiver's pairing-register values.
  for (std::uint8_t slot = 1; slot <= 6; ++slot) {
    // A slot may decode to nothing, but a decoded pairing must carry its wireless ID.
    if (const auto entry = LogitechReceiverSession::decodePairing(slot, p); entry && !entry->wirelessPID)
      std::abort();
    if (const auto name = LogitechReceiverSession::decodeName(slot, p);
        name && (name->isEmpty() || name->size() > 253))
      std::abort();
  }

  // A reply echoed back as a request always encodes to one long report.
  const HIDPP::Request request(response->deviceIndex, response->featureIndex, response->function,
                               response->softwareID, p);
  if (request.encodeLong().size() != HIDPP::longReportLength) std::abort();
  return 0;
}
