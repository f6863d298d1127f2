/*
 * Sorts the equalizer's status into active or not and words it for display. Both functions look
 * only at the alternative held in case_. displayText has one handler for each alternative and no
 * catch-all, so a new alternative does not compile until it gets a text.
 */
#include "ZorCore/Audio/SystemEqualizerStatus.h"

#include <QCoreApplication>
#include <cmath>

namespace zor {

namespace {
// Merges several lambdas into one callable, so that std::visit picks the handler by the
// alternative's type.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
}  // namespace

bool SystemEqualizerStatus::isActive() const {
  // Off, Blocked and Failed are inactive. A new alternative counts as inactive until it is added
  // here.
  return std::holds_alternative<Starting>(case_) || std::holds_alternative<WaitingForAudio>(case_) ||
         std::holds_alternative<NeedsPermission>(case_) || std::holds_alternative<Running>(case_);
}

QString SystemEqualizerStatus::displayText() const {
  return std::visit(
      Overloaded{
          [](const Off&) { return QCoreApplication::translate("Zorvane", "Off"); },
          [](const Starting&) { return QCoreApplication::translate("Zorvane", "Starting\u2026"); },
          [](const WaitingForAudio& c) {
            // The lookup uses the text with its marker still in place; the output name goes in
            // afterwards.
            return QCoreApplication::translate(
                       "Zorvane",
                       "On %1 \u00B7 waiting for audio. If the desktop is asking to allow audio "
                       "capture, allow it; nothing changes until then.")
                .arg(c.output);
          },
          [](const NeedsPermission&) {
            return QCoreApplication::translate(
                "Zorvane",
                "The sound server is not letting Zorvane capture system audio. Allow it in the desktop's "
                "privacy settings or the sound server's access rules (audio capture only). Your audio "
                "plays normally meanwhile.");
          },
          [](const Running& c) {
            // Whole kilohertz, truncated: 44100 Hz reads 44. Formatted from the double, so a rate
            // outside the contract cannot overflow an integer.
            const QString kHz = QString::number(std::trunc(c.sampleRate / 1000), 'f', 0);
            // Both values are filled in by one call, so an output name that itself contains %2 is
            // not replaced.
            return QCoreApplication::translate("Zorvane", "Processing audio on %1 \u00B7 %2 kHz")
                .arg(c.output, kHz);
          },
          [](const Blocked& c) { return c.message; },
          [](const Failed& c) { return c.message; },
      },
      case_);
}

}  // namespace zor
