/*
 * Checks how audio outputs become rows on the sound page, first through the SoundPresentation
 * functions and then through a real SoundView. The table tests build an output with out() and
 * compare the text, symbol, driver mark or matched device that comes back. The view tests put
 * outputs and Bluetooth devices into a ModelHarness, build the page or call refresh(), and read
 * its rows. A page that already exists is refreshed by hand after a change of outputs or settings,
 * before its rows are read.
 */
#include <gtest/gtest.h>

#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Audio/SoundPresentation.h"
#include "ZorFeatures/Audio/SoundView.h"

// The sound page's output rows: which device an output belongs to, its detail, symbol and pills.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using T = AudioTransportKind;

// Holds what a case wants to differ from a plain USB output. C++ requires designated initializers
// to follow the declaration order, so moving a member here breaks cases such as {.transport,
// .manufacturer, .driver}.
struct OutputSetup {
  const char* name = "Output";
  T transport = T::usb;
  bool isDefault = false;
  bool jack = false;
  std::optional<QString> manufacturer{};
  std::optional<QString> address{};
  std::optional<QString> driver{};
};

AudioOutputDevice out(const OutputSetup& s) {
  AudioOutputDevice o;
  // The id comes from the name alone, so two outputs in one list need different names to have
  // different ids.
  o.id = QStringLiteral("out:") + QString::fromUtf8(s.name);
  o.name = QString::fromUtf8(s.name);
  o.manufacturer = s.manufacturer;
  o.transport = s.transport;
  o.isDefault = s.isDefault;
  o.isHeadphoneJack = s.jack;
  o.bluetoothAddress = s.address;
  o.driverBundleID = s.driver;
  return o;
}

// Builds a connected classic Bluetooth headphone. The fixed UTC lastSeen keeps the value the same
// from run to run, and nullopt as address gives a device that cannot be matched by address.
DiscoveredDevice headphones(const char* id, const char* name, std::optional<QString> address) {
  return {.id = DeviceID(QString::fromUtf8(id)),
          .name = QString::fromUtf8(name),
          .transport = TransportKind::bluetoothClassic,
          .deviceClass = DeviceClass::headphones,
          .isConnected = true,
          .bluetoothAddress = std::move(address),
          .sources = {DiscoverySourceKind::systemBluetooth},
          .lastSeen = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC)};
}

TEST(SoundPresentation, DetailAndSymbol) {
  struct Case {
    OutputSetup output;
    const char16_t* detail;
    const char* symbol;
  };
  // The detail is the manufacturer, if there is one, joined by a middle dot to the kind, with the
  // jack note as a suffix. Text and symbol can part ways: the Rogue case has transport usb, so its
  // symbol stays cable.connector, while its driver makes the text "Rogue · virtual". Drivers such
  // as alsa and com.apple.audio.aggregate leave the kind as the transport gives it.
  const Case cases[] = {
      {{.transport = T::usb}, u"USB", "cable.connector"},
      {{.transport = T::builtIn, .manufacturer = u"Realtek"_s}, u"Realtek · Built-in", "speaker.wave.2"},
      {{.transport = T::builtIn, .jack = true}, u"Built-in · headphone jack", "headphones"},
      {{.transport = T::bluetoothLE}, u"Bluetooth LE", "dot.radiowaves.left.and.right"},
      {{.transport = T::hdmi, .driver = u"alsa"_s}, u"HDMI", "tv"},
      {{.transport = T::airPlay}, u"AirPlay", "airplayaudio"},
      {{.transport = T::aggregate, .driver = u"com.apple.audio.aggregate"_s},
       u"Aggregate",
       "square.stack.3d.down.right"},
      // Another driver's output is of the kind virtual, whatever its transport.
      {{.transport = T::usb, .manufacturer = u"Rogue"_s, .driver = u"com.rogue.loopback"_s},
       u"Rogue · virtual",
       "cable.connector"},
      {{.transport = T::virtual_, .driver = u"PipeWire"_s}, u"virtual", "square.stack.3d.down.right"},
      {{.transport = T::unknown}, u"Other", "hifispeaker"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundPresentation::detail(out(c.output)), QString::fromUtf16(c.detail));
    EXPECT_EQ(SoundPresentation::symbol(out(c.output)), QString::fromUtf8(c.symbol));
  }
}

TEST(SoundPresentation, OnlyOutputsOutsideTheSystemsOwnDriversAreMarked) {
  struct Case {
    std::optional<QString> driver;
    bool other;
  };
  // The mark goes by the driver string: the transport stays at usb in all seven cases. ALSA and
  // BlueZ names count as the system's own, while PipeWire and the null sink are treated like a
  // foreign driver. A missing driver is not marked.
  const Case cases[] = {
      {std::nullopt, false},    {u"com.apple.audio.CoreAudio"_s, false},
      {u"alsa"_s, false},       {u"bluez5"_s, false},
      {u"PipeWire"_s, true},    {u"module-null-sink.c"_s, true},
      {u"com.rogue.x"_s, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoundPresentation::runsOnOtherDriver(out({.driver = c.driver})), c.other);
}

TEST(SoundPresentation, OutputsFindTheirDeviceByAddressInAnySpelling) {
  auto make = [](const char* id, std::optional<QString> address) {
    return std::make_shared<ManagedDevice>(headphones(id, id, std::move(address)), true, QDateTime());
  };
  // bt:first and bt:second hold one address in two spellings, so list order decides between them.
  // bt:none stands in front without an address: an output with a missing or empty address would
  // hit it first if two absent addresses counted as a match.
  const std::vector<std::shared_ptr<ManagedDevice>> devices = {
      make("bt:none", std::nullopt), make("bt:first", u"ac:80:0a:12:34:56"_s),
      make("bt:second", u"AC-80-0A-12-34-56"_s), make("bt:other", u"11:22:33:44:55:66"_s)};
  struct Case {
    std::optional<QString> address;
    const char* device;  // null: none
  };
  // Case, separator and a leading space do not count: "ac-80-0a-12-34-56" reaches bt:first, which
  // is stored as "ac:80:0a:12:34:56".
  const Case cases[] = {
      {u"AC:80:0A:12:34:56"_s, "bt:first"},  // the first in the manager's order wins
      {u"ac-80-0a-12-34-56"_s, "bt:first"},
      {u" 11:22:33:44:55:66"_s, "bt:other"},
      {u"99:99:99:99:99:99"_s, nullptr},
      {std::nullopt, nullptr},
      {u""_s, nullptr},
  };
  for (const Case& c : cases) {
    const auto found = SoundPresentation::deviceFor(out({.transport = T::bluetooth, .address = c.address}),
                                                    devices, nullptr);
    // A missing device and a found one are both reduced to a string, so a failure prints the id
    // that was picked.
    EXPECT_EQ(found ? found->id().rawValue().toStdString() : std::string("none"),
              c.device ? c.device : "none");
  }
  // The jack output takes the assigned headphones and never an address match.
  EXPECT_EQ(SoundPresentation::deviceFor(out({.jack = true, .address = u"11:22:33:44:55:66"_s}), devices,
                                         devices[0]),
            devices[0]);
  // With no headphones assigned the jack stays without a device, though bt:other has the very
  // address given here.
  EXPECT_EQ(
      SoundPresentation::deviceFor(out({.jack = true, .address = u"11:22:33:44:55:66"_s}), devices, nullptr),
      nullptr);
}

class SoundViewTest : public ::testing::Test {
 protected:
  // The devices are started before a test body runs, so lists and settings go into a manager that
  // is already running.
  SoundViewTest() { h.devices.start(); }
  test::ModelHarness h;
};

TEST_F(SoundViewTest, RowsDividersAndPills) {
  SoundView page(h.model);
  // The page is built before there are outputs, so it starts without rows and is filled by the
  // refresh() calls below.
  EXPECT_TRUE(page.rows().empty());
  EXPECT_EQ(page.scaffold()->titleView()->text(), u"Sound"_s);

  h.audio.setOutputs({out({.name = "Speakers", .transport = T::builtIn, .driver = u"alsa"_s})});
  page.refresh();
  ASSERT_EQ(page.rows().size(), 1u);
  // Dividers go between rows: one row needs none, the three rows below need two.
  EXPECT_TRUE(page.dividers().empty());
  EXPECT_TRUE(page.rows()[0]->pills().empty());

  h.audio.setOutputs({out({.name = "Loopback", .isDefault = true, .driver = u"com.rogue.loopback"_s}),
                      out({.name = "Speakers", .transport = T::builtIn, .driver = u"alsa"_s}),
                      out({.name = "TV", .transport = T::hdmi, .driver = u"alsa"_s})});
  page.refresh();
  ASSERT_EQ(page.rows().size(), 3u);
  EXPECT_EQ(page.dividers().size(), 2u);
  // The driver pill comes before the pill for the default output. Loopback meets both conditions,
  // while the lone Speakers row above met neither.
  const auto pills = page.rows()[0]->pills();
  ASSERT_EQ(pills.size(), 2u);
  EXPECT_EQ(pills[0]->text(), u"Third-party driver"_s);
  EXPECT_EQ(pills[1]->text(), u"In use"_s);
  EXPECT_EQ(page.rows()[0]->detailView()->text(), u"virtual"_s);
  EXPECT_EQ(page.rows()[2]->tileSymbol(), u"tv"_s);
}

TEST_F(SoundViewTest, BluetoothAndJackOutputsShowTheirDevice) {
  // The device's address is spelled differently from the output's, so the row finds its device
  // only if case and separators are ignored.
  h.devices.listBluetooth({headphones("bt:AC:80:0A:12:34:56", "WH-1000XM4", u"ac:80:0a:12:34:56"_s)});
  h.audio.setOutputs({out({.name = "Headphones",
                           .transport = T::bluetooth,
                           .isDefault = true,
                           .address = u"AC-80-0A-12-34-56"_s,
                           .driver = u"bluez5"_s}),
                      out({.name = "Line out", .transport = T::builtIn, .jack = true, .driver = u"alsa"_s})});
  SoundView page(h.model);
  ASSERT_EQ(page.rows().size(), 2u);
  OutputRow* bluetooth = page.rows()[0];
  ASSERT_NE(bluetooth->device(), nullptr);
  EXPECT_NE(bluetooth->artwork(), nullptr);
  // The device name leads and the output's own name follows. An output without a device, like the
  // jack below, shows its own name alone.
  EXPECT_EQ(bluetooth->nameView()->text(), u"WH-1000XM4 · Headphones"_s);
  ASSERT_EQ(bluetooth->pills().size(), 1u);  // the system's own Bluetooth back-end

  OutputRow* jack = page.rows()[1];
  EXPECT_EQ(jack->device(), nullptr);
  EXPECT_EQ(jack->tileSymbol(), u"headphones"_s);
  EXPECT_EQ(jack->nameView()->text(), u"Line out"_s);
  EXPECT_TRUE(jack->detailView()->text().endsWith(u"headphone jack"_s));
  EXPECT_NE(jack->headphonesMenu(), nullptr);

  // The setting holds the device's id, not its address, and must equal the id given to
  // headphones() above.
  h.devices.settings.setAnalogHeadphonesID(u"bt:AC:80:0A:12:34:56"_s);
  page.refresh();
  // The row is fetched again so that the checks do not depend on refresh() keeping the old row
  // object.
  jack = page.rows()[1];
  ASSERT_NE(jack->device(), nullptr);
  EXPECT_NE(jack->artwork(), nullptr);
  EXPECT_EQ(jack->nameView()->text(), u"WH-1000XM4 · Line out"_s);
}

TEST_F(SoundViewTest, Renders) {
  h.devices.listBluetooth({headphones("bt:AC:80:0A:12:34:56", "WH-1000XM4", u"AC:80:0A:12:34:56"_s)});
  h.audio.setOutputs({
      out({.name = "WH-1000XM4",
           .transport = T::bluetooth,
           .isDefault = true,
           .manufacturer = u"Sony"_s,
           .address = u"ac:80:0a:12:34:56"_s,
           .driver = u"bluez5"_s}),
      out({.name = "Built-in Audio Analog Stereo",
           .transport = T::builtIn,
           .jack = true,
           .manufacturer = u"Intel Corporation"_s,
           .driver = u"alsa"_s}),
      out({.name = "Dell U2720Q", .transport = T::hdmi, .driver = u"alsa"_s}),
      out({.name = "EasyEffects Sink", .transport = T::virtual_, .driver = u"PipeWire"_s}),
      out({.name = "USB Audio DAC", .transport = T::usb, .manufacturer = u"FiiO"_s, .driver = u"alsa"_s}),
  });
  test::forEveryLook(
      u"SoundView/outputs"_s,
      [&] {
        auto page = std::make_unique<SoundView>(h.model);
        page->resize(900, 1600);
        return page;
      },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        // The cast is valid because the factory above makes nothing but SoundView.
        auto& page = static_cast<SoundView&>(widget);
        ASSERT_EQ(page.rows().size(), 5u);
        // Each symbol tile sits on the raised colour.
        for (OutputRow* row : page.rows()) {
          if (!row->symbolTile()) continue;
          // The image is of the page, so a point inside the tile is mapped to page coordinates
          // before its pixel is read. The last argument of near() allows a small difference from
          // the look's colour.
          const QPointF corner = QPointF(row->symbolTile()->mapTo(&page, QPoint(3, 18)));
          EXPECT_TRUE(test::near(test::pixel(image, corner), look.color(Zor::raised), 3));
        }
      });
}

}  // namespace
}  // namespace zor
