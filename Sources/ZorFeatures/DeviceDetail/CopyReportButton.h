#pragma once

// "Copy device report": puts the device's support report, without its serial number and Bluetooth
// address, on the clipboard, and reads "Copied" for 2 s; the caption beside it says what is left out.
//
//   row->addWidget(new CopyReportButton(device));           // the system clock
//   CopyReportButton button(device, clock);                 // tests: a TestClock

#include <QAbstractButton>
#include <QWidget>
#include <memory>
#include <optional>

#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor {

class ManagedDevice;
class ZorButton;

class CopyReportButton final : public QWidget {
  Q_OBJECT

 public:
  explicit CopyReportButton(std::shared_ptr<ManagedDevice> device, Clock& clock = SystemClock::shared(),
                            QWidget* parent = nullptr);
  ~CopyReportButton() override;

  // The text the button copies.
  static QString reportText(const ManagedDevice& device);

  QAbstractButton* button() const;
  bool copied() const { return copied_; }
  void copy();

 private:
  static Task<void> resetLater(QPointer<CopyReportButton> self, Clock& clock, std::stop_token token);
  void setCopied(bool copied);

  std::shared_ptr<ManagedDevice> device_;
  Clock& clock_;
  ZorButton* button_;
  bool copied_ = false;
  std::optional<TaskHandle> reset_;
};

}  // namespace zor
