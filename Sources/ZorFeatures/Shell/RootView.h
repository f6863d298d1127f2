#pragma once

// The main window's content: the toolbar (tab picker in the centre; the donation link, the rescan
// button with its turning arrow and the settings link at the trailing edge; a back button while a
// device page is open), the selected tab's page with the device pages of AppModel::devicePath
// stacked above it, the theme's canvas under everything, the appearance of the settings, and the
// onboarding sheet while it is due.
//
//   auto* root = new RootView(model);
//   root->openSettings = [&] { settingsWindow.show(); };
//
// A tab change replaces the page (it fades, and unless reduce motion is on the new page rises 8
// points into place while the old one sinks); a device identifier the manager does not know shows
// "Device not available". A theme change makes everything anew; the path lives in the model and the
// arrow's turns in this view, so both survive it. Main thread only.

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QVariantAnimation>
#include <functional>
#include <vector>

#include "ZorCore/Model/DeviceID.h"
#include "ZorCore/Support/Clock.h"
#include "ZorFeatures/Design/ZorSegmented.h"
#include "ZorFeatures/Shell/AppModel.h"

class QGridLayout;
class QStackedLayout;

namespace zor {

// A toolbar item: a symbol (turned by `rotation` degrees) with its label as accessible name and
// its help as tooltip.
class ToolbarButton final : public QAbstractButton {
  Q_OBJECT

 public:
  ToolbarButton(const QString& label, QString symbol, const QString& help, QWidget* parent = nullptr);

  const QString& symbol() const { return symbol_; }
  qreal rotation() const { return rotation_; }
  void setRotation(qreal degrees);

  QSize sizeHint() const override { return {30, 28}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  QString symbol_;
  qreal rotation_ = 0;
  bool hovered_ = false;
};

// How a tab change moves the pages.
struct PageTransition {
  // Pixels the entering page starts below its place (and the leaving page ends below it).
  qreal offset;
  Motion::Curve curve;
  bool operator==(const PageTransition&) const = default;

  static PageTransition forTabChange(bool reduceMotion);
};

class RootView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int rescanSpinMilliseconds = 600;

  // `model` and `clock` outlive the view.
  explicit RootView(AppModel& model, Clock& clock = SystemClock::shared(), QWidget* parent = nullptr);
  ~RootView() override;

  // The settings link; the donation link's opener (the desktop's browser unless replaced).
  std::function<void()> openSettings;
  std::function<void(const QUrl&)> openURL;

  // The page on top: the top device page, else the tab's page.
  QWidget* currentPage() const;
  // The tab's page, under the device pages.
  QWidget* tabPage() const { return tabPage_; }
  // One page per identifier of the path, bottom first.
  const std::vector<QWidget*>& devicePages() const { return devicePages_; }

  ZorSegmented<AppTab>* tabPicker() const { return picker_; }
  ToolbarButton* donateButton() const { return donate_; }
  ToolbarButton* rescanButton() const { return rescan_; }
  ToolbarButton* settingsButton() const { return settings_; }
  ToolbarButton* backButton() const { return back_; }
  // The whole turns the rescan arrow has made or is making.
  double rescanTurns() const { return rescanTurns_; }
  // The onboarding sheet while it is up.
  QDialog* onboardingSheet() const { return sheet_; }
  // Whether a tab change is still moving the pages.
  bool isTransitioning() const { return transition_ != nullptr; }

  // The rescan button's press: one more turn of the arrow, and a rescan that nobody waits for.
  void rescan();
  // Back by one device page.
  void goBack();

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void build();
  void rebuild();
  void showTab(bool animated);
  void syncDevicePages();
  void updateToolbar();
  void applyAppearance();
  void updateOnboarding();
  QWidget* makeTabPage(AppTab tab);
  QWidget* makeDevicePage(const DeviceID& id);
  void animateTransition(QWidget* from, QWidget* to);
  static Task<void> runRescan(QPointer<RootView> self, std::stop_token token);

  AppModel& model_;
  Clock& clock_;
  ZorSettings::Theme builtTheme_;
  double rescanTurns_ = 0;
  QVariantAnimation spin_;

  QWidget* content_ = nullptr;
  QGridLayout* toolbarLayout_ = nullptr;
  ZorSegmented<AppTab>* picker_ = nullptr;
  ToolbarButton* back_ = nullptr;
  ToolbarButton* donate_ = nullptr;
  ToolbarButton* rescan_ = nullptr;
  ToolbarButton* settings_ = nullptr;
  QStackedLayout* pages_ = nullptr;
  QWidget* tabPage_ = nullptr;
  AppTab shownTab_ = AppTab::devices;
  std::vector<QWidget*> devicePages_;
  std::vector<DeviceID> shownPath_;
  QWidget* transition_ = nullptr;
  QPointer<QDialog> sheet_;
  std::vector<TaskHandle> rescans_;
};

// The page for a device identifier the manager does not know.
QWidget* makeDeviceUnavailablePage(QWidget* parent = nullptr);

}  // namespace zor
