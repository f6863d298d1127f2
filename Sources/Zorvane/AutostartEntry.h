#pragma once

// The login item as the desktops know it: an autostart entry (a desktop entry file in the user's
// autostart folder) whose Exec line starts the application.
//
//   AutostartEntry entry(locations.autostart, installation.executablePath);
//   entry.enable();                      // throws LoginItemError when the file cannot be written
//   entry.status() == AutostartEntry::Status::enabled
//
// The executable's path goes into the Exec line as one quoted argument with every character the
// desktop would read as syntax escaped, so no install location can change what runs at login.

#include <QString>

#include "ZorCore/Support/ZorError.h"

namespace zor {

// The login item could not be changed; the message names the file and the reason.
class LoginItemError final : public ZorError {
 public:
  explicit LoginItemError(QString message) : message_(std::move(message)) {}
  QString message() const override { return message_; }

 private:
  QString message_;
};

class AutostartEntry {
 public:
  enum class Status {
    notRegistered,  // no entry, or one the user switched off in the desktop's startup settings
    enabled,        // an entry that starts this executable
    notFound,       // an entry of ours that starts another copy (moved or removed)
    unknown,        // an entry that cannot be read
  };

  AutostartEntry(QString folder, QString executablePath);

  // <folder>/app.zorvane.Zorvane.desktop
  QString filePath() const;
  Status status() const;
  // Writes the entry (creating the folder), replacing one that was there.
  void enable() const;
  // Removes the entry; nothing to do when there is none.
  void disable() const;

  // The Exec value that runs `path` with no arguments: the path in double quotes with `"`, `` ` ``,
  // `$` and `\` escaped by a backslash and `%` doubled, then the escapes every string value takes
  // (`\\`, `\n`, `\t`, `\r`). None for a path holding another control character, which no entry
  // can carry.
  static std::optional<QString> execValue(const QString& path);

 private:
  QString folder_;
  QString executablePath_;
};

}  // namespace zor
