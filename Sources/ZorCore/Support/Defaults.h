#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <mutex>
#include <optional>

#include "ZorCore/Support/PropertyList.h"

namespace zor {

// The user's defaults: property-list values by key. Implementations are safe to use from any thread.
class Defaults {
 public:
  virtual ~Defaults() = default;

  // The stored value of whatever type, or nothing.
  virtual std::optional<PropertyListValue> object(const QString& key) const = 0;
  virtual void setObject(const QString& key, const PropertyListValue& value) = 0;
  virtual void removeObject(const QString& key) = 0;
  // Every stored entry.
  virtual PropertyListValue::Dictionary dictionaryRepresentation() const = 0;

  // Nothing removes the key.
  void setOptionalObject(const QString& key, const std::optional<PropertyListValue>& value);
  void setInteger(const QString& key, std::int64_t value) { setObject(key, PropertyListValue(value)); }
  void setBool(const QString& key, bool value) { setObject(key, PropertyListValue(value)); }

  // Typed reads give nothing for an absent key and for a value of another type.
  std::optional<QString> string(const QString& key) const;
  std::optional<QByteArray> data(const QString& key) const;
  std::optional<PropertyListValue::Dictionary> dictionary(const QString& key) const;
  // A Boolean, a non-zero number, or the text "YES"/"true" (any case) or a non-zero number reads as
  // true; everything else, an absent key included, as false.
  bool boolValue(const QString& key) const;
};

// Defaults held in memory only; for tests and isolated runs.
class InMemoryDefaults : public Defaults {
 public:
  InMemoryDefaults() = default;
  explicit InMemoryDefaults(PropertyListValue::Dictionary values) : values_(std::move(values)) {}

  std::optional<PropertyListValue> object(const QString& key) const override;
  void setObject(const QString& key, const PropertyListValue& value) override;
  void removeObject(const QString& key) override;
  PropertyListValue::Dictionary dictionaryRepresentation() const override;

 private:
  mutable std::mutex mutex_;
  PropertyListValue::Dictionary values_;
};

// One suite of defaults kept as an XML property list, `<directory>/<suite>.plist`. The file is read
// once at creation and rewritten whole and atomically on every change, so a process keeps one
// instance per suite and shares it: a second one would overwrite the first one's changes.
class FileDefaults : public InMemoryDefaults {
 public:
  // The suite of the application's own standard defaults.
  static constexpr const char* standardSuite = "app.zorvane";
  // The isolated suite of snapshot mode.
  static constexpr const char* snapshotSuite = "app.zorvane.snapshot";

  // `directory` is the configuration folder (Locations::config). A suite name is a plain file name;
  // one holding a path separator or naming "." or ".." is refused with std::invalid_argument.
  FileDefaults(const QString& suite, const QString& directory);

  QString filePath() const { return path_; }

  void setObject(const QString& key, const PropertyListValue& value) override;
  void removeObject(const QString& key) override;

 private:
  void save();  // with writeMutex_ held

  QString path_;
  // Held across change and save, so the file is written in the order of the changes.
  std::mutex writeMutex_;
};

// A store that keeps values read from the defaults and can read them again, so that values written
// into the defaults behind its back (a restored backup) are not overwritten by stale ones.
class DefaultsReloadable {
 public:
  virtual ~DefaultsReloadable() = default;
  virtual void reloadFromDefaults() = 0;
};

}  // namespace zor
