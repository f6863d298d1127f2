/*
 * Feeds arbitrary bytes to the Bluetooth report parser as if they were a report and aborts when a
 * parsed record breaks a rule; a DecodingError is an accepted outcome, while another exception
 * would end the run.
 */
#include <QByteArray>
#include <QDateTime>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ZorConnectivity/Bluetooth/SystemBluetoothInventory.h"
#include "ZorCore/Support/DecodingError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fixed time makes runs repeatable and lets lastSeen be compared exactly.
  const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
  try {
    const auto devices = zor::SystemBluetoothInventory::parse(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), now);
    // Every record has an identity, its address upper-cased, and the report's one source.
    for (std::size_t i = 0; i < devices.size(); ++i) {
      const auto& d = devices[i];
      if (!d.id.rawValue().startsWith(QLatin1String("bt:")) || !d.bluetoothAddress ||
          *d.bluetoothAddress != d.bluetoothAddress->toUpper() || d.lastSeen != now || d.sources.size() != 1)
        std::abort();
      // Records come sorted by identity; equal neighbours are let through.
      if (i > 0 && devices[i - 1].id.rawValue() > d.id.rawValue()) std::abort();
    }
  } catch (const zor::DecodingError&) {
  }
  return 0;
}
