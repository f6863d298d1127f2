#include <cstddef>
#include <cstdint>

#include "ZorCore/Manager/SettingsBackup.h"

// A backup is a file from outside: reading it throws BackupError or nothing, whatever it holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    const auto contents = zor::SettingsBackup::read(file);
    zor::InMemoryDefaults defaults;
    contents.writeSettings(defaults);
  } catch (const zor::SettingsBackup::BackupError&) {
  }
  return 0;
}
