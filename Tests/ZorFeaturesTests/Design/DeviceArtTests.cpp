/*
 * Checks how a device gets its picture, how the picture is drawn and how the user picks another. A
 * stored choice of the form "art:" plus a catalog id comes first; if its form, id or picture is no
 * good, the automatic match by identifiers, name, vendor or class is used, and there may be none.
 * Most store tests inject a loader whose images carry their id, so idOf tells which picture came
 * back. The fixtures tie settings, store, devices and picker together, while the plate and picker
 * pictures are compared by pixel.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Support/Defaults.h"
#include "ZorFeatures/Design/DeviceArtwork.h"
#include "ZorFeatures/Design/HoverCard.h"
#include "ZorFeatures/Design/ZorControls.h"
#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Category = DeviceArtCatalog::Category;

// A picture for every catalog id, and the ids the loader was asked for.
struct CountingLoader {
  // Holds one entry per loader call, repeats and misses included, so a picture served from the
  // cache shows up as an absent entry.
  std::vector<QString> asked;
  std::set<QString> missing;
  // The returned function captures this, so the CountingLoader must stay in place and outlive the
  // store that uses it.
  DeviceArtStore::Loader loader() {
    return [this](const QString& id) {
      asked.push_back(id);
      if (missing.contains(id)) return QImage();
      QImage image(8, 8, QImage::Format_ARGB32);
      image.fill(QColor(qHash(id) % 256, 90, 160));
      // The id travels with the image as a text key, which lets idOf recognise a picture without
      // comparing pixels.
      image.setText("id", id);
      return image;
    };
  }
};

// An empty result means there was no picture, so a failed comparison shows the id that did arrive.
QString idOf(const QImage& image) {
  return image.isNull() ? QString() : image.text("id");
}

DiscoveredDevice record(QString name, std::optional<std::uint16_t> vendor = std::nullopt,
                        std::optional<std::uint16_t> product = std::nullopt,
                        DeviceClass cls = DeviceClass::other) {
  // Braced initialisers run in order, so the id copies the name before the next line moves it
  // away; swapping the two would build the id from a moved-from string. Records with equal names
  // get equal ids and so share one stored choice.
  return DiscoveredDevice{.id = DeviceID(u"dev:"_s + name),
                          .name = std::move(name),
                          .vendorID = vendor,
                          .productID = product,
                          .transport = TransportKind::usb,
                          .deviceClass = cls,
                          .isConnected = true,
                          .lastSeen = QDateTime::currentDateTimeUtc()};
}

TEST(DeviceArtCatalog, TableShape) {
  const auto& entries = DeviceArtCatalog::entries();
  // Asserted first, because front and back below need a list that is not empty.
  ASSERT_EQ(entries.size(), 41u);
  EXPECT_EQ(entries.front().id, u"airpods-pro"_s);
  EXPECT_EQ(entries.back().id, u"webcam"_s);
  std::set<QString> ids;
  // insert reports false in second when the id is already there, so a duplicate fails and is
  // named.
  for (const auto& e : entries) EXPECT_TRUE(ids.insert(e.id).second) << e.id.toStdString();
  // The keyboard that sits among the mouse rows belongs to the keyboards section.
  EXPECT_EQ(DeviceArtCatalog::entry(u"magic-keyboard"_s)->category, Category::keyboards);
  // Each number is the vendor in the upper 16 bits and the product in the lower ones: vendor
  // 0x258A with product 0x010C gives 0x258A010C, the pair used in the matching test below.
  EXPECT_EQ(DeviceArtCatalog::entry(u"aula-f75"_s)->ids,
            (std::set<std::uint32_t>{0x3554FA09, 0x3554FA08, 0x258A010C}));
  EXPECT_EQ(DeviceArtCatalog::entry(u"wacom-intuos"_s)->vendor, 0x056A);
  EXPECT_EQ(DeviceArtCatalog::entry(u"nope"_s), nullptr);
}

TEST(DeviceArtCatalog, AutomaticMatch) {
  struct Case {
    const char* what;
    DiscoveredDevice record;
    QString model;
    // Passed to automatic separately from the record's own class. Most records here keep the
    // default class other, so the class rows show that this argument decides.
    DeviceClass cls;
    const char* expected;  // nullptr: nothing
  };
  // The rows run from strong to weak evidence. Both identifiers together beat the name, as for the
  // speaker that gets the headphones picture. A Sony vendor without a product falls through to the
  // class, while vendor 0x056A with a product that names no entry is still enough for the tablet.
  // Class other yields nothing.
  const Case cases[] = {
      {"identifiers beat the name", record(u"Living room speaker"_s, 0x054C, 0x0DF0), u""_s,
       DeviceClass::speaker, "sony-wh-1000xm"},
      {"no product: the identifier step is skipped", record(u"Some Sony thing"_s, 0x054C), u""_s,
       DeviceClass::headphones, "headphones"},
      {"AirPods Pro", record(u"Ana's AirPods Pro"_s), u""_s, DeviceClass::headphones, "airpods-pro"},
      {"AirPods Max", record(u"AirPods Max"_s), u""_s, DeviceClass::headphones, "airpods-max"},
      {"other AirPods", record(u"AirPods (3rd generation)"_s), u""_s, DeviceClass::headphones, "airpods"},
      {"model name", record(u"Bluetooth Mouse"_s), u"MX Master 3S"_s, DeviceClass::mouse, "mx-master"},
      {"name before model, table order", record(u"G502 HERO"_s), u"MX Master"_s, DeviceClass::mouse,
       "mx-master"},
      {"upper case name", record(u"KEYCHRON K2"_s), u""_s, DeviceClass::keyboard, "keychron"},
      {"vendor only", record(u"CTL-4100"_s, 0x056A, 0x0374, DeviceClass::tablet), u""_s, DeviceClass::tablet,
       "wacom-intuos"},
      {"identifiers of the keyboard", record(u"USB Keyboard"_s, 0x258A, 0x010C), u""_s, DeviceClass::keyboard,
       "aula-f75"},
      {"class keyboard", record(u"Office board"_s), u""_s, DeviceClass::keyboard, "keyboard"},
      {"class receiver", record(u"Unifying Receiver"_s), u""_s, DeviceClass::receiver, "usb-receiver"},
      {"class other: nothing", record(u"Mystery"_s), u""_s, DeviceClass::other, nullptr},
      {"webcam is only chosen by hand", record(u"HD Webcam"_s), u""_s, DeviceClass::other, nullptr},
      {"microphone by name", record(u"Yeti Microphone"_s), u""_s, DeviceClass::other, "microphone"},
  };
  for (const Case& c : cases) {
    const DeviceArtCatalog::Entry* e = DeviceArtCatalog::automatic(c.record, c.model, c.cls);
    if (!c.expected) {
      EXPECT_EQ(e, nullptr) << c.what;
    } else {
      // ASSERT ends the whole test here, since the next line reads through the pointer.
      ASSERT_NE(e, nullptr) << c.what;
      EXPECT_EQ(e->id, QString::fromLatin1(c.expected)) << c.what;
    }
  }
}

// The order of the members matters: settings is built on defaults, and store on the loader that
// points into counting, so each must come after what it uses and is destroyed before it.
struct StoreFixture : ::testing::Test {
  InMemoryDefaults defaults;
  ZorSettings settings{defaults};
  CountingLoader counting;
  DeviceArtStore store{counting.loader()};
  // One device whose name matches a catalog entry and one that matches nothing, so a fallback can
  // be told from an empty result.
  std::unique_ptr<ManagedDevice> airpods = ManagedDevice::preview(record(u"AirPods Pro"_s), std::nullopt);
  std::unique_ptr<ManagedDevice> mystery = ManagedDevice::preview(record(u"Mystery"_s), std::nullopt);

  // Writes the text unchecked under the device's raw id, so tests can also store values that the
  // picker would not write.
  void choose(const ManagedDevice& d, const QString& text) {
    settings.editDeviceArtwork([&](ZorSettings::DeviceArtwork& m) { m[d.id().rawValue()] = text; });
  }
};

TEST_F(StoreFixture, StoredChoiceThenAutomatic) {
  EXPECT_EQ(idOf(store.image(*airpods, settings)), u"airpods-pro"_s);
  EXPECT_TRUE(store.image(*mystery, settings).isNull());
  choose(*airpods, u"art:mx-vertical"_s);
  EXPECT_EQ(idOf(store.image(*airpods, settings)), u"mx-vertical"_s);
  choose(*mystery, u"art:webcam"_s);
  EXPECT_EQ(idOf(store.image(*mystery, settings)), u"webcam"_s);
  // Another form of choice is ignored.
  choose(*airpods, u"mx-vertical"_s);
  // Without the "art:" prefix the text is no choice, even though mx-vertical is a catalog id, and
  // the automatic match returns.
  EXPECT_EQ(idOf(store.image(*airpods, settings)), u"airpods-pro"_s);
}

TEST_F(StoreFixture, ChoiceWithoutPictureFallsBackAndStays) {
  counting.missing.insert(u"mx-ergo"_s);
  choose(*airpods, u"art:mx-ergo"_s);
  EXPECT_EQ(idOf(store.image(*airpods, settings)), u"airpods-pro"_s);
  // The fallback only affects what is shown; the stored choice is not rewritten or removed.
  EXPECT_EQ(settings.deviceArtwork().at(airpods->id().rawValue()), u"art:mx-ergo"_s);
}

// An id counts only if it equals a catalog id exactly. Paths and the empty id are not in the
// catalog, upper case is not folded, and a trailing newline is not trimmed.
TEST_F(StoreFixture, StoredIdsFromOutsideNeverReachTheLoader) {
  // A settings file or backup can hold anything after "art:".
  for (const QString& text : {u"art:../../../etc/passwd"_s, u"art:/tmp/x"_s, u"art:"_s,
                              u"art:airpods-pro/../x"_s, u"art:AIRPODS-PRO"_s, u"art:airpods-pro\n"_s}) {
    SCOPED_TRACE(text.toStdString());
    // Cleared in each round, and the device without an automatic match goes first: the AirPods may
    // ask for their own picture, which would spoil the check that nothing was asked.
    counting.asked.clear();
    choose(*mystery, text);
    EXPECT_TRUE(store.image(*mystery, settings).isNull());
    EXPECT_TRUE(counting.asked.empty());
    choose(*airpods, text);
    EXPECT_EQ(idOf(store.image(*airpods, settings)), u"airpods-pro"_s);  // the automatic match
    // After the first round the automatic picture comes from the cache, so this list can be empty
    // and the loop then has nothing to check.
    for (const QString& id : counting.asked) EXPECT_NE(DeviceArtCatalog::entry(id), nullptr);
  }
  // The catalog check also holds when bundled is called directly, not only for ids that come from
  // the settings.
  EXPECT_TRUE(store.bundled(u"../x"_s).isNull());
  EXPECT_EQ(DeviceArtStore::chosenID(u"art:../x"_s), std::nullopt);
  EXPECT_EQ(DeviceArtStore::chosenID(u"art:keychron"_s), u"keychron"_s);
}

TEST_F(StoreFixture, MissesAreCachedToo) {
  counting.missing.insert(u"webcam"_s);
  EXPECT_TRUE(store.bundled(u"webcam"_s).isNull());
  EXPECT_TRUE(store.bundled(u"webcam"_s).isNull());
  EXPECT_EQ(idOf(store.bundled(u"keychron"_s)), u"keychron"_s);
  EXPECT_EQ(idOf(store.bundled(u"keychron"_s)), u"keychron"_s);
  // Four requests led to two loader calls. A null image is remembered like a real one, so a
  // missing picture is not looked up again each time.
  EXPECT_EQ(counting.asked, (std::vector{u"webcam"_s, u"keychron"_s}));
}

TEST(DeviceArtStore, EveryCatalogEntryHasABundledPicture) {
  for (const auto& e : DeviceArtCatalog::entries()) {
    // The shared store is used here instead of an injected loader, so this looks at the pictures
    // that are really built in.
    const QImage image = DeviceArtStore::shared().bundled(e.id);
    ASSERT_FALSE(image.isNull()) << e.id.toStdString();
    EXPECT_EQ(image.size(), QSize(512, 512));
    EXPECT_TRUE(image.hasAlphaChannel());
  }
  EXPECT_FALSE(QImage(u":/MenuBarIcon.png"_s).isNull());

  // The whole catalog on one sheet, for review of the drawings.
  QWidget sheet;
  auto* grid = new QGridLayout(&sheet);
  grid->setSpacing(10);
  grid->setContentsMargins(12, 12, 12, 12);
  int i = 0;
  for (const auto& e : DeviceArtCatalog::entries()) {
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    auto* plate = new ArtworkPlate(110, false);
    plate->setPhoto(DeviceArtStore::shared().bundled(e.id));
    column->addWidget(plate, 0, Qt::AlignHCenter);
    column->addWidget(new ZorLabel(e.id, Zor::font(Zor::TextStyle::caption), Zor::secondary), 0,
                      Qt::AlignHCenter);
    // Seven cells to a row: entry 8 lands in row 1, column 1, and the 41 entries fill six rows,
    // the last with six cells.
    grid->addWidget(cell, i / 7, i % 7);
    ++i;
  }
  test::snapshot(sheet, "DeviceArt/catalog", {ZorSettings::Theme::graphite, Appearance::light});
  test::snapshot(sheet, "DeviceArt/catalog", {ZorSettings::Theme::ocean, Appearance::dark});
}

TEST(DeviceArtwork, ZoomOnlyForAHoveredCardWithoutReduceMotion) {
  // The first argument is the hover state and the second reduce motion; only hovering without
  // reduce motion gives more than 1.
  EXPECT_EQ(DeviceArtwork::zoomFor(true, false), 1.06);
  EXPECT_EQ(DeviceArtwork::zoomFor(true, true), 1.0);
  EXPECT_EQ(DeviceArtwork::zoomFor(false, false), 1.0);
}

TEST_F(StoreFixture, ArtworkFollowsSettingsConnectionAndHover) {
  HoverCard card;
  // The nullopt leaves the connection state to the device; a value in its place overrides it, as
  // the last lines of this test show.
  auto* art = new DeviceArtwork(*airpods, settings, 80, false, std::nullopt, nullptr, store);
  // The artwork has to sit inside the card, since it takes the hover state from the card around
  // it.
  card.contentLayout()->addWidget(art);
  EXPECT_EQ(idOf(art->photo()), u"airpods-pro"_s);
  EXPECT_TRUE(art->isConnected());
  choose(*airpods, u"art:galaxy-buds"_s);
  EXPECT_EQ(idOf(art->photo()), u"galaxy-buds"_s);  // redrawn from the settings change

  card.setHovering(true);
  EXPECT_EQ(art->zoom(), 1.06);
  {
    test::ReduceMotionScope reduce;
    // The card is already hovered, so it is switched off and on again to have the zoom worked out
    // under reduce motion.
    card.setHovering(false);
    card.setHovering(true);
    EXPECT_EQ(art->zoom(), 1.0);
  }
  card.setHovering(false);
  EXPECT_EQ(art->zoom(), 1.0);

  // This is a copy: changing it does nothing until setSnapshot hands it back, and that is what the
  // artwork reacts to.
  auto snapshot = airpods->snapshot();
  snapshot.isConnected = false;
  airpods->setSnapshot(snapshot);
  EXPECT_FALSE(art->isConnected());
  // The device is disconnected by now, yet the explicit true wins.
  DeviceArtwork active(*airpods, settings, 80, false, true, nullptr, store);
  EXPECT_TRUE(active.isConnected());
}

TEST(DeviceArtwork, PlatesInEveryLook) {
  // Real pictures; connected, disconnected, and the class symbol.
  InMemoryDefaults defaults;
  ZorSettings settings(defaults);
  // Declared outside the builder, like settings, because the widgets refer to these devices and
  // must not outlive them.
  auto connected =
      ManagedDevice::preview(record(u"MX Vertical"_s, 0x046D, 0xB020, DeviceClass::mouse), std::nullopt);
  auto gone = ManagedDevice::preview(record(u"WH-1000XM5"_s), std::nullopt);
  auto glyph = ManagedDevice::preview(record(u"Mystery"_s), std::nullopt);
  {
    auto s = gone->snapshot();
    s.isConnected = false;
    gone->setSnapshot(s);
  }
  test::forEveryLook(
      "DeviceArtwork/plates",
      [&] {
        auto row = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(row.get());
        layout->setContentsMargins(10, 10, 10, 10);
        layout->setSpacing(10);
        layout->addWidget(new DeviceArtwork(*connected, settings, 96));
        layout->addWidget(new DeviceArtwork(*gone, settings, 96));
        layout->addWidget(new DeviceArtwork(*glyph, settings, 96));
        layout->addWidget(new DeviceGlyph(DeviceClass::keyboard, 40, true));
        return row;
      },
      [](const test::Look& look, QWidget& row, const QImage& image) {
        const auto plates = row.findChildren<ArtworkPlate*>();
        // The three artworks and the glyph each count as one plate, in the order they were added.
        ASSERT_EQ(plates.size(), 4);
        // The plate colour inside the corner band, full and at 55 %.
        const QColor plate = look.color(Zor::plate);
        // 48 is half of the 96 point plate, clear of the round corners, and 3 points down is still
        // above the inset photo, so only the plate colour is there.
        EXPECT_TRUE(
            test::near(test::pixel(image, plates[0]->geometry().topLeft() + QPointF(48, 3)), plate, 4));
        EXPECT_TRUE(
            test::near(test::pixel(image, plates[1]->geometry().topLeft() + QPointF(48, 3)),
                       test::over(QColor::fromRgbF(plate.redF(), plate.greenF(), plate.blueF(), 0.55f),
                                  look.color(Zor::canvas)),
                       4));
      });
}

TEST(DeviceArtwork, DisconnectedPhotoIsGreyAndDimmed) {
  InMemoryDefaults defaults;
  ZorSettings settings(defaults);
  // Gives the same pure red for any id, so the expected grey can be worked out exactly.
  DeviceArtStore red([](const QString&) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    return image;
  });
  auto device = ManagedDevice::preview(record(u"MX Vertical"_s), std::nullopt);
  auto s = device->snapshot();
  s.isConnected = false;
  device->setSnapshot(s);
  DeviceArtwork art(*device, settings, 100, false, std::nullopt, nullptr, red);
  const test::Look look{ZorSettings::Theme::ocean, Appearance::light};
  const QImage image = test::snapshot(art, "DeviceArtwork/disconnected", look);
  // qGray weighs red with 11 of 32, so 255 becomes 2805 / 32, cut to 87.
  const int grey = qGray(255, 0, 0);
  // Alpha 140 is 55 % of 255. The grey is blended with the canvas and not with the plate colour:
  // plate and photo are dimmed as one picture. Dimming them one by one would let the plate show
  // through the photo.
  EXPECT_TRUE(test::near(test::pixel(image, {50, 50}),
                         test::over(QColor(grey, grey, grey, 140), look.color(Zor::canvas)), 3));
  DeviceArtwork active(*device, settings, 100, false, true, nullptr, red);
  // With the connection overridden to true the same disconnected device keeps its full colour, so
  // the grey depends on the shown state alone.
  EXPECT_TRUE(test::near(test::pixel(test::render(active, look), {50, 50}), QColor(255, 0, 0), 3));
}

TEST(DeviceArtwork, PlateCorners) {
  struct Case {
    qreal size, radius;
  };
  // The radius is 24 % of the size and stops at 16: 40 gives 9.6 and 60 gives 14.4, while 200
  // would give 48 and is held at 16. The limit is reached at about 66.67.
  for (const Case c : {Case{40, 9.6}, Case{60, 14.4}, Case{66.67, 16}, Case{200, 16}}) {
    // 66.67 times 0.24 is 16.0008 before the limit, and the products are floating point, hence the
    // small tolerance.
    EXPECT_NEAR(ArtworkPlate::cornerRadius(c.size), c.radius, 0.01) << c.size;
  }
  EXPECT_DOUBLE_EQ(ArtworkPlate::photoInset(100, true), 10);
  EXPECT_DOUBLE_EQ(ArtworkPlate::photoInset(100, false), 8);
  EXPECT_EQ(deviceClassSymbol(DeviceClass::headset), u"headphones"_s);
  EXPECT_EQ(deviceClassSymbol(DeviceClass::tablet), u"pencil.and.scribble"_s);
  EXPECT_EQ(deviceClassSymbol(DeviceClass::other), u"cpu"_s);
}

// The base part is built first, so device, settings and store exist when the picker takes them.
// done counts how often the picker asks to be closed.
struct PickerFixture : StoreFixture {
  int done = 0;
  std::unique_ptr<DeviceArtPicker> picker = std::make_unique<DeviceArtPicker>(
      *airpods, settings, [this] { ++done; }, nullptr, store);

  // Tiles are found by their accessible name, which is the title of the entry. The id must be in
  // the catalog, since entry gives null for others; the result is null if no tile bears the title.
  QAbstractButton* tile(const QString& id) {
    for (QAbstractButton* t : picker->tiles()) {
      if (t->accessibleName() == DeviceArtCatalog::entry(id)->title) return t;
    }
    return nullptr;
  }
};

TEST_F(PickerFixture, SectionsInOrder) {
  const auto sections = DeviceArtPicker::sections();
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].title, u"Headphones and earbuds"_s);
  EXPECT_EQ(sections[1].title, u"Mice and trackpads"_s);
  EXPECT_EQ(sections[2].title, u"Keyboards"_s);
  EXPECT_EQ(sections[3].title, u"Other devices"_s);
  // Sections keep the order of the table, and this entry stands among the mouse rows, ahead of the
  // other keyboards.
  EXPECT_EQ(sections[2].entries.front()->id, u"magic-keyboard"_s);
  // One tile for each of the 41 catalog entries, so no category is left out of the sections.
  EXPECT_EQ(picker->tiles().size(), 41);
}

TEST_F(PickerFixture, ChoosingStoresAndClosesAndAutomaticRemoves) {
  // With nothing stored there is nothing to remove. The automatic match is not marked either: no
  // tile is checked although airpods-pro is the picture in use.
  EXPECT_FALSE(picker->automaticButton()->isEnabled());
  for (QAbstractButton* t : picker->tiles()) EXPECT_FALSE(t->isChecked());

  QTest::mouseClick(tile(u"dualsense"_s), Qt::LeftButton);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(settings.deviceArtwork().at(airpods->id().rawValue()), u"art:dualsense"_s);
  EXPECT_TRUE(tile(u"dualsense"_s)->isChecked());
  EXPECT_TRUE(picker->automaticButton()->isEnabled());

  QTest::mouseClick(tile(u"dualsense"_s), Qt::LeftButton);  // the same again: stored again, closes
  EXPECT_EQ(done, 2);
  // A second click must not switch the tile off, as a plain checkable button would do.
  EXPECT_TRUE(tile(u"dualsense"_s)->isChecked());

  QTest::mouseClick(picker->automaticButton(), Qt::LeftButton);
  EXPECT_EQ(done, 3);
  // Going back to automatic removes the key instead of storing an empty text, so the settings hold
  // only devices with a choice.
  EXPECT_FALSE(settings.deviceArtwork().contains(airpods->id().rawValue()));
  EXPECT_FALSE(picker->automaticButton()->isEnabled());
  EXPECT_EQ(idOf(store.image(*airpods, settings)), u"airpods-pro"_s);
}

TEST_F(PickerFixture, TileWithoutPictureCanStillBeChosen) {
  CountingLoader loader;
  loader.missing.insert(u"phone"_s);
  // Hides the fixture's store of the same name, so both the new picker and the last check below
  // use the loader that lacks the phone picture.
  DeviceArtStore store(loader.loader());
  DeviceArtPicker fresh(
      *airpods, settings, [this] { ++done; }, nullptr, store);
  for (QAbstractButton* t : fresh.tiles()) {
    if (t->accessibleName() == u"Phone"_s) QTest::mouseClick(t, Qt::LeftButton);
  }
  EXPECT_EQ(settings.deviceArtwork().at(airpods->id().rawValue()), u"art:phone"_s);
  // The choice is stored although it cannot be shown, and the device keeps its automatic picture
  // meanwhile.
  EXPECT_EQ(idOf(store.image(*airpods, settings)), u"airpods-pro"_s);
}

TEST(DeviceArtPicker, DrawnInEveryLook) {
  InMemoryDefaults defaults;
  ZorSettings settings(defaults);
  auto device =
      ManagedDevice::preview(record(u"MX Vertical"_s, 0x046D, 0xB020, DeviceClass::mouse), std::nullopt);
  // Stored before the builder runs, so each picker starts with this tile already selected.
  settings.editDeviceArtwork(
      [&](ZorSettings::DeviceArtwork& m) { m[device->id().rawValue()] = u"art:airpods-max"_s; });
  test::forEveryLook(
      "DeviceArtPicker/picker", [&] { return std::make_unique<DeviceArtPicker>(*device, settings, [] {}); },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        auto& picker = static_cast<DeviceArtPicker&>(widget);
        EXPECT_EQ(picker.width(), 500);
        QAbstractButton* selected = picker.tiles()[1];  // airpods-max
        ASSERT_TRUE(selected->isChecked());
        // A point on the tile's top edge, 34 points from its left, moved into picker coordinates.
        // Sampled half a point down, it hits the ink outline of a selected tile.
        const QPoint at = selected->mapTo(&picker, QPoint(34, 0));
        EXPECT_TRUE(test::near(test::pixel(image, QPointF(at) + QPointF(0, 0.5)), look.color(Zor::ink), 4));
        // The same spot on the unselected first tile must show the plate colour, which proves that
        // the ink above comes from the selection.
        const QPoint plain = picker.tiles()[0]->mapTo(&picker, QPoint(34, 0));
        EXPECT_TRUE(
            test::near(test::pixel(image, QPointF(plain) + QPointF(0, 0.5)), look.color(Zor::plate), 4));
      });
}

}  // namespace
}  // namespace zor
