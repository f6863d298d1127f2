#pragma once

// What the devices home page and its cards and rows show, decided without a display: the page's
// subtitle and content, a card's subtitle, battery row and status row, an other device's detail
// line, and the columns of the card grid. The widgets only draw these.
//
//   const auto page = HomePresentation::make({model.homeDevices(), model.otherDevices(), jack,
//                                             model.analogHeadphonesDevice(), ...});
//   const auto card = CardPresentation::make(*device, model.analogHeadphonesDevice().get(), threshold);
//   const auto grid = GridColumns::fit(width);
//
// Every fixed text is looked up for the current locale when the presentation is made; texts from
// the model (names, status texts, battery values) are carried as given.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Model/AudioOutputDevice.h"
#include "ZorCore/Model/BatteryParts.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

using DeviceList = std::vector<std::shared_ptr<ManagedDevice>>;

// The page as a whole.
struct HomePresentation {
  // What the page reads of the root model and its stores.
  struct Inputs {
    DeviceList homeDevices{};
    DeviceList otherDevices{};
    // The output on the headphone jack, when the system reports one.
    std::optional<AudioOutputDevice> jackOutput{};
    // The managed device assigned to the jack while there is a jack output.
    std::shared_ptr<ManagedDevice> analogHeadphonesDevice{};
    // A discovery result has been applied (DeviceManager::lastDiscoveryUpdate is set).
    bool hasDiscoveryResult = false;
    bool isPersistenceVolatile = false;
  };

  enum class Content { placeholder, grid };

  int connectedCount = 0;  // home devices that are connected (a device on the jack is not)
  int deviceCount = 0;     // home devices
  QString subtitle;        // "%1 of %2 connected"
  bool showsPersistenceWarning = false;
  Content content = Content::placeholder;
  QString
      placeholderTitle;  // "Looking for devices…" before the first discovery result, then "No devices yet"
  std::vector<DeviceID> cards;                // one card per home device, in order
  std::optional<AudioOutputDevice> jackCard;  // the jack output, when its card follows the device cards
  std::vector<DeviceID> otherRows;            // one row per other device, in order; empty: no section
  QString otherCount;                         // the number of other devices, plain digits

  bool operator==(const HomePresentation&) const = default;

  static HomePresentation make(const Inputs& inputs);

  static QString title();                   // "Your devices"
  static QString persistenceWarning();      // the volatile-store warning
  static QString placeholderDescription();  // the empty state's description
  static QString otherDevicesTitle();       // "Other devices macOS reports"
  static QString otherDevicesNote();        // the explanation under the open disclosure
};

// Whether `device` is the pair assigned to the headphone jack and is not connected otherwise: such a
// card shows the jack's presentation. `analogHeadphonesDevice` may be null.
bool isOnJack(const ManagedDevice& device, const ManagedDevice* analogHeadphonesDevice);

// The battery row of a card.
struct CardBattery {
  enum class Kind {
    parts,  // the earbud levels the system reports (connected devices only)
    level,  // the reading's value and a bar
    note,   // no usable reading: a short note instead
  };
  Kind kind = Kind::note;
  std::optional<BatteryParts> parts;   // parts
  int level = 0;                       // level: the percent, else the coarse level as 5/15/50/100
  QString text;                        // level: the reading's displayValue; note: the note
  DynamicColor color = Zor::tertiary;  // level: Zor::batteryColor; note: tertiary
  bool charging = false;               // level: the bolt (charging, not full)
  QString accessibleName;              // level: "Battery %1"

  // The bar's fill: level × width / 100, never less than 4 points.
  static qreal fillWidth(int level, qreal barWidth);

  bool operator==(const CardBattery&) const = default;
};

// The status row of a card (before its chevron).
struct CardStatus {
  enum class Indicator { none, symbol, spinner };
  Indicator indicator = Indicator::none;
  QString symbol;  // symbol
  QString text;
  DynamicColor color = Zor::secondary;  // text and symbol

  bool operator==(const CardStatus&) const = default;
};

// One device card.
struct CardPresentation {
  bool isOnJack = false;
  QString subtitle;       // "Logitech · USB", "Not connected", "Headphone jack · audio only"
  bool isActive = false;  // artwork in colour and the dot green: connected, or on the jack
  CardBattery battery;
  CardStatus status;

  bool operator==(const CardPresentation&) const = default;

  static CardPresentation make(const ManagedDevice& device, const ManagedDevice* analogHeadphonesDevice,
                               int lowBatteryThreshold);
  static QString accessibilityHint();  // "Opens the device page"
};

// The parts present, joined by " · ": the vendor's name, then the transport when connected or
// "Not connected" otherwise; on the jack "Headphone jack · audio only".
QString cardSubtitle(const ManagedDevice& device, bool onJack);

// The second line of an other device's row: vendor, "VVVV:PPPP" and the transport (or "Not
// connected"), those present, joined by " · ".
QString otherDeviceDetail(const ManagedDevice& device);

// The menu that names the headphones on the jack.
struct JackMenuPresentation {
  struct Item {
    DeviceID id;
    QString title;  // the device's display name
    bool operator==(const Item&) const = default;
  };
  QString label;             // "Change headphones" while a known device is assigned, else "Which headphones?"
  bool enabled = false;      // there are headphones or headsets to offer
  std::vector<Item> items;   // every audio device, connected or not, in order
  bool offersClear = false;  // "Not these headphones": while an assignment is stored, known or not

  bool operator==(const JackMenuPresentation&) const = default;

  static JackMenuPresentation make(const DeviceList& audioDevices,
                                   const ManagedDevice* analogHeadphonesDevice,
                                   const std::optional<QString>& analogHeadphonesID);
  static QString clearTitle();  // "Not these headphones"
};

// The card grid's adaptive columns: as many as fit at their minimum width with the spacing between
// them (at least one); each as wide as the room divided among them allows, but no wider than the
// maximum, so a wide page keeps its cards at the maximum width and aligned to the leading edge.
struct GridColumns {
  static constexpr int minimumWidth = 250;
  static constexpr int maximumWidth = 360;
  static constexpr int gap = 20;

  int count = 1;
  int width = minimumWidth;

  // `available` is the width the grid may take. Narrower than one column at its minimum, the one
  // column takes what there is rather than being cut.
  static GridColumns fit(int available, int minimum = minimumWidth, int maximum = maximumWidth,
                         int spacing = gap);
  // The width the columns take with the spacing between them.
  int totalWidth(int spacing = gap) const { return count * width + (count - 1) * spacing; }

  bool operator==(const GridColumns&) const = default;
};

}  // namespace zor
