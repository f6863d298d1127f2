#pragma once

// The devices home page: "Your devices" with the count of connected devices, the warning when nothing
// can be saved, the permission banners, the grid of device cards (and the headphone-jack card) or a
// placeholder, and the collapsible list of the other devices the system reports. A card or a row
// opens its device's page (its identity is pushed onto AppModel::devicePath).
//
//   auto* home = new DevicesHomeView(model);           // the banners retry on the system clock
//   auto* home = new DevicesHomeView(model, clock);    // tests: on a TestClock
//
// What it shows is HomePresentation's. The page follows the model, the device manager, the settings
// and the audio outputs, and rebuilds once per burst of changes; cards, rows and banners are kept by
// identity and updated in place, so their hover, feedback notes and retry loops survive.

#include <QAbstractButton>
#include <QLayout>
#include <QPointer>
#include <map>
#include <vector>

#include "ZorCore/Support/Clock.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Overview/AnalogJack.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"
#include "ZorFeatures/Overview/DeviceCard.h"
#include "ZorFeatures/Overview/HomePresentation.h"
#include "ZorFeatures/Overview/OtherDeviceRow.h"
#include "ZorFeatures/Overview/PermissionBanners.h"

namespace zor {

class AppModel;

// Lays its widgets out in GridColumns: as many columns as fit, cells at the top of their row, rows
// 20 points apart, the whole aligned to the leading edge.
class CardGridLayout final : public QLayout {
 public:
  static constexpr int rowSpacing = 20;

  explicit CardGridLayout(QWidget* parent = nullptr);
  ~CardGridLayout() override;

  // Puts the layout's widgets in this order; each must be in the layout already.
  void setOrder(const std::vector<QWidget*>& widgets);
  GridColumns columns() const { return GridColumns::fit(contentsRect().width()); }

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

 private:
  int arrange(const QRect& rect, bool apply) const;

  std::vector<QLayoutItem*> items_;
};

class DevicesHomeView final : public QWidget {
  Q_OBJECT

 public:
  // `model` and `clock` outlive the page.
  explicit DevicesHomeView(AppModel& model, Clock& clock = SystemClock::shared(), QWidget* parent = nullptr);

  const HomePresentation& presentation() const { return presentation_; }
  // Shows the current state at once (the page otherwise catches up on the next turn of the event loop).
  void refresh();
  // Opens the device's page.
  void open(const DeviceID& id);

  // The other devices' list is open; it starts closed with every new page.
  bool showsOthers() const { return showsOthers_; }
  void setShowsOthers(bool shows);

  PageScaffold* scaffold() const { return scaffold_; }
  InlineMessage* persistenceWarning() const { return warning_; }
  PermissionBanners* banners() const { return banners_; }
  QWidget* placeholder() const { return placeholder_; }
  ZorLabel* placeholderTitle() const { return placeholderTitle_; }
  QWidget* grid() const { return grid_; }
  // The device cards in order, and the links around them.
  std::vector<DeviceCard*> cards() const;
  QAbstractButton* cardLink(const DeviceID& id) const;
  AnalogJackCard* jackCard() const { return jackCard_; }
  QWidget* otherDevicesSection() const { return others_; }
  QAbstractButton* otherDevicesButton() const { return disclosure_; }
  // The rows in order while the list is open, and the links around them.
  std::vector<OtherDeviceRow*> otherRows() const;
  QAbstractButton* rowLink(const DeviceID& id) const;
  // The line under a row (hidden under the last one).
  QWidget* rowDivider(const DeviceID& id) const;

 private:
  struct Card {
    PressableButton* link;
    DeviceCard* card;
  };
  struct Row {
    QWidget* item;  // the link and the divider under it
    PressableButton* link;
    OtherDeviceRow* row;
    QWidget* divider;
  };
  void refreshCards(const DeviceList& devices);
  void refreshRows(const DeviceList& devices);
  void showOthers();

  QPointer<AppModel> model_;
  HomePresentation presentation_;
  bool showsOthers_ = false;

  PageScaffold* scaffold_;
  InlineMessage* warning_;
  PermissionBanners* banners_;
  QWidget* placeholder_;
  ZorLabel* placeholderTitle_;
  QWidget* grid_;
  CardGridLayout* gridLayout_;
  std::map<DeviceID, Card> cards_;
  AnalogJackCard* jackCard_ = nullptr;
  QWidget* others_;
  QAbstractButton* disclosure_;
  ZorLabel* othersNote_;
  ZorCard* othersCard_;
  std::map<DeviceID, Row> rows_;
  DeferredRefresh* deferred_;
};

}  // namespace zor
