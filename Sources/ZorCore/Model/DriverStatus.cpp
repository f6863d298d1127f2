/*
 * Turns a connection status into a translated label and a hash, both chosen by the alternative the
 * variant holds.
 */
#include "ZorCore/Model/DriverStatus.h"

#include <QCoreApplication>

namespace zor {

namespace {
// Merges several lambdas into one visitor. With no catch-all among them, a status added to the
// variant does not compile until it has a label.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
}  // namespace

QString DriverStatus::displayName() const {
  return std::visit(
      Overloaded{
          [](const NoDriver&) { return QCoreApplication::translate("Zorvane", "No driver"); },
          [](const Idle&) { return QCoreApplication::translate("Zorvane", "Inactive"); },
          [](const WaitingForPermission& c) {
            return QCoreApplication::translate("Zorvane", "Needs %1").arg(zor::displayName(c.requirement));
          },
          [](const Connecting&) { return QCoreApplication::translate("Zorvane", "Connecting\u2026"); },
          [](const Ready&) { return QCoreApplication::translate("Zorvane", "Ready"); },
          [](const Failed&) { return QCoreApplication::translate("Zorvane", "Error"); },
      },
      case_);
}

size_t qHash(const DriverStatus& status, size_t seed) {
  const auto& c = status.value();
  // The index separates statuses without data; the two that carry some mix it in below.
  seed = qHashMulti(seed, c.index());
  if (const auto* w = std::get_if<DriverStatus::WaitingForPermission>(&c)) {
    return qHashMulti(seed, static_cast<int>(w->requirement));
  }
  if (const auto* f = std::get_if<DriverStatus::Failed>(&c)) return qHashMulti(seed, f->message);
  return seed;
}

}  // namespace zor
