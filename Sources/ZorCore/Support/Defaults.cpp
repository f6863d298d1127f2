/*
 * Reads typed values from a property-list store and keeps that store in memory, optionally
 * mirrored to an XML file. The typed readers go through the virtual object(), so they serve either
 * kind of store. The file-backed store fills the map once in its constructor; afterwards a change
 * updates the map and save() writes all of it out. writeMutex_ is taken before mutex_, which is
 * held only for the map access itself, so readers don't wait for the disk.
 */
#include "ZorCore/Support/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

#include "ZorCore/Support/Log.h"

namespace zor {

namespace {
// Our own file; the cap only keeps a damaged or foreign file from being read whole into memory.
constexpr qint64 maxFileSize = 64 * 1024 * 1024;
}  // namespace

void Defaults::setOptionalObject(const QString& key, const std::optional<PropertyListValue>& value) {
  if (value) {
    setObject(key, *value);
  } else {
    removeObject(key);
  }
}

// object() returns a copy and text() points into it, so the string is copied out before that local
// goes away.
std::optional<QString> Defaults::string(const QString& key) const {
  auto value = object(key);
  if (value && value->text()) return *value->text();
  return std::nullopt;
}

std::optional<QByteArray> Defaults::data(const QString& key) const {
  auto value = object(key);
  if (value && value->bytes()) return *value->bytes();
  return std::nullopt;
}

std::optional<PropertyListValue::Dictionary> Defaults::dictionary(const QString& key) const {
  auto value = object(key);
  if (value && value->dictionary()) return *value->dictionary();
  return std::nullopt;
}

// Tries the stored types in turn. Text is trimmed and must otherwise parse as a whole integer: " 7
// " gives true, while "0", "2.5" and "on" give false.
bool Defaults::boolValue(const QString& key) const {
  const auto value = object(key);
  if (!value) return false;
  if (auto b = value->boolean()) return *b;
  if (auto i = value->integer()) return *i != 0;
  if (auto r = value->real()) return *r != 0;
  if (const QString* text = value->text()) {
    const QString trimmed = text->trimmed();
    if (trimmed.compare(u"yes", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"true", Qt::CaseInsensitive) == 0) {
      return true;
    }
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    return ok && number != 0;
  }
  return false;
}

// --- InMemoryDefaults ---

std::optional<PropertyListValue> InMemoryDefaults::object(const QString& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void InMemoryDefaults::setObject(const QString& key, const PropertyListValue& value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(key, value);
}

void InMemoryDefaults::removeObject(const QString& key) {
  std::lock_guard lock(mutex_);
  values_.erase(key);
}

PropertyListValue::Dictionary InMemoryDefaults::dictionaryRepresentation() const {
  std::lock_guard lock(mutex_);
  return values_;
}

// --- FileDefaults ---

FileDefaults::FileDefaults(const QString& suite, const QString& directory) {
  // Checked before the path is built, because QDir::filePath returns an absolute name unchanged
  // and a separator could lead out of the directory.
  if (suite.isEmpty() || suite == u"." || suite == u".." || suite.contains(u'/') || suite.contains(u'\\') ||
      suite.contains(QChar(0))) {
    throw std::invalid_argument("defaults suite name must be a plain file name");
  }
  path_ = QDir(directory).filePath(suite + QStringLiteral(".plist"));

  QFile file(path_);
  if (!file.exists()) return;
  if (file.size() > maxFileSize || !file.open(QIODevice::ReadOnly)) {
    qCWarning(Log::app, "Could not read the defaults file %s", qUtf8Printable(Log::priv(path_)));
    return;
  }
  const auto root = PropertyListValue::fromXml(file.readAll());
  if (root && root->dictionary()) {
    // The base version is called by name so that loading an entry doesn't write the file back.
    for (const auto& [key, value] : *root->dictionary()) InMemoryDefaults::setObject(key, value);
  } else {
    qCWarning(Log::app, "The defaults file %s is no property list; starting empty",
              qUtf8Printable(Log::priv(path_)));
  }
}

void FileDefaults::setObject(const QString& key, const PropertyListValue& value) {
  // A value without an XML form is refused alone, so that it cannot stop every later write of the file.
  try {
    (void)value.toXml();
  } catch (const PropertyListError& error) {
    qCWarning(Log::app, "Could not store %s: %s", qUtf8Printable(key), qUtf8Printable(error.message()));
    return;
  }
  // Taken only after the trial encoding; a refused value leaves the earlier one for the key in
  // place.
  std::lock_guard lock(writeMutex_);
  InMemoryDefaults::setObject(key, value);
  save();
}

void FileDefaults::removeObject(const QString& key) {
  std::lock_guard lock(writeMutex_);
  // An absent key returns early, which spares a rewrite of an unchanged file.
  if (!object(key)) return;
  InMemoryDefaults::removeObject(key);
  save();
}

// Failures are only logged: the change stays in memory, and the next successful save writes it
// along with the rest.
void FileDefaults::save() {
  QByteArray xml;
  try {
    xml = PropertyListValue(dictionaryRepresentation()).toXml();
  } catch (const PropertyListError& error) {
    qCWarning(Log::app, "Could not encode the defaults: %s", qUtf8Printable(error.message()));
    return;
  }
  // QSaveFile doesn't create missing folders, so the directory has to exist before open().
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSaveFile file(path_);
  // The old file is replaced only by commit(), reached once every byte was accepted; if an earlier
  // step fails, the temporary file is discarded and the old contents remain.
  if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
    qCWarning(Log::app, "Could not write the defaults file %s: %s", qUtf8Printable(Log::priv(path_)),
              qUtf8Printable(file.errorString()));
  }
}

}  // namespace zor
