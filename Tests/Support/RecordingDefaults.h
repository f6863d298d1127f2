#pragma once

#include <QStringList>

#include "ZorCore/Support/Defaults.h"

namespace zor::test {

// In-memory defaults that note every write ("set key" / "remove key") in order.
class RecordingDefaults : public InMemoryDefaults {
 public:
  using InMemoryDefaults::InMemoryDefaults;

  void setObject(const QString& key, const PropertyListValue& value) override {
    writes.append(QStringLiteral("set ") + key);
    InMemoryDefaults::setObject(key, value);
  }
  void removeObject(const QString& key) override {
    writes.append(QStringLiteral("remove ") + key);
    InMemoryDefaults::removeObject(key);
  }

  QStringList writes;
};

}  // namespace zor::test
