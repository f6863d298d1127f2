#pragma once

// The overview tab's cards that describe a device without changing it: what the system reports,
// what the device reports, its capabilities (or what is known without a driver), its HID
// interfaces. Each shows a presentation value (OverviewPresentation.h) and is built anew when that
// value changes.

#include <QAbstractButton>
#include <QWidget>
#include <memory>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/DeviceDetail/OverviewPresentation.h"

class QVBoxLayout;

namespace zor {

class CopyReportButton;
class ManagedDevice;

// A chevron and a label that fold a content away (closed at first).
class DisclosureGroup final : public QWidget {
  Q_OBJECT

 public:
  DisclosureGroup(const QString& label, const QFont& font, DynamicColor color, QWidget* content,
                  QWidget* parent = nullptr);

  QAbstractButton* toggle() const { return toggle_; }
  QWidget* content() const { return content_; }
  bool isOpen() const { return open_; }
  void setOpen(bool open);

 private:
  QAbstractButton* toggle_;
  QWidget* content_;
  bool open_ = false;
};

class SystemInfoCard final : public ZorCard {
  Q_OBJECT
 public:
  explicit SystemInfoCard(const std::vector<InfoRowContent>& rows, QWidget* parent = nullptr);
};

class DriverInfoCard final : public ZorCard {
  Q_OBJECT
 public:
  explicit DriverInfoCard(const DriverInfoContent& content, QWidget* parent = nullptr);
  DisclosureGroup* technicalDetails() const { return details_; }

 private:
  DisclosureGroup* details_ = nullptr;
};

class CapabilitiesCard final : public ZorCard {
  Q_OBJECT
 public:
  CapabilitiesCard(const CapabilitiesContent& content, std::shared_ptr<ManagedDevice> device, Clock& clock,
                   QWidget* parent = nullptr);
  const CapabilitiesContent& content() const { return content_; }
  CopyReportButton* reportButton() const { return report_; }
  std::vector<StatusPill*> pills() const;

 private:
  CapabilitiesContent content_;
  CopyReportButton* report_ = nullptr;
  QWidget* pillsBox_ = nullptr;
};

class HIDInterfacesCard final : public ZorCard {
  Q_OBJECT
 public:
  HIDInterfacesCard(const QString& title, const std::vector<HIDRowContent>& rows, QWidget* parent = nullptr);
  DisclosureGroup* group() const { return group_; }

 private:
  DisclosureGroup* group_;
};

}  // namespace zor
