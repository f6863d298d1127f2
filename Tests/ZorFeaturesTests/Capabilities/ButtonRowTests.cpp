// The button row and the gesture editor as widgets: what goes out through their callbacks, recording,
// the chooser, and what is disabled while the control is written.

#include <gtest/gtest.h>

#include <QTest>

#include "Support/Async.h"
#include "ZorFeatures/Capabilities/ButtonRow.h"
#include "ZorFeatures/Capabilities/GestureEditor.h"
#include "ZorFeatures/Capabilities/ShortcutRecorder.h"
#include "ZorFeatures/Design/ZorControls.h"
#include "ZorFeaturesTests/Capabilities/ButtonsFixture.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::mouseControl;

// Collects what the row sends out. The row is not fed its own output, so it keeps showing the
// inputs it was last given until a test calls setInputs.
struct Sent {
  std::vector<ButtonChoice> choices;
  std::vector<GestureMap> gestures;
  int giveBacks = 0;
};

// row is declared last and so destroyed first, before the model and the applications it was built
// with and before the record its callbacks write to.
struct RowScene {
  test::ModelHarness h;
  QTemporaryDir folder;
  std::optional<QString> chosenFile;
  AppDirectory apps{{folder.path()}, [this](QWidget*, const QString&) { return chosenFile; }};
  Sent sent;
  std::unique_ptr<ButtonRow> row;

  explicit RowScene(ButtonRowInputs in) {
    test::writeEntry(folder.path(), u"org.example.Browser"_s, test::appEntry("Browser"));
    row = std::make_unique<ButtonRow>(
        h.model, apps, std::move(in),
        ButtonRow::Callbacks{
            .choose = [this](const ButtonChoice& c) { sent.choices.push_back(c); },
            .gestures = [this](const GestureMap& g) { sent.gestures.push_back(g); },
            .giveBack = [this] { ++sent.giveBacks; },
        });
    row->show();
  }
  // Picks the item with this title from the row's menu.
  void pick(const QString& title) {
    row->menu()->open();
    const auto& sections = row->menu()->sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
      for (std::size_t r = 0; r < sections[s].rows.size(); ++r) {
        // sections() and rowButtons() run in parallel, so the indexes of a title also find its
        // button. The first match wins if a title occurs twice.
        if (sections[s].rows[r].title == title) {
          row->menu()->rowButtons()[s][r]->click();
          test::drainEvents();
          return;
        }
      }
    }
    // A missing title fails the test but does not end it, so the checks after pick() still run and
    // may fail as well.
    ADD_FAILURE() << "no item " << title.toStdString();
  }
};

ButtonRowInputs backButton() {
  ButtonRowInputs in;
  in.control = mouseControl(0x53, "Back");
  // in.control is copied into the list, so it has to be filled in before this line. A later change
  // to in.control does not reach the copy.
  in.all = {mouseControl(0x52, "Middle Button"), in.control, mouseControl(0x56, "Forward")};
  return in;
}

// The conflict buttons write the control too: a second write must not start while one runs.
TEST(ButtonRow, WhileWritingEverythingThatWritesIsDisabled) {
  ButtonRowInputs in = backButton();
  // The taken back click brings up the navigation button, and the diverted control without an
  // assignment brings up the give-back button, so one scene holds both.
  in.takenByMacOS = {MouseClick::back};
  in.control.isDiverted = true;
  RowScene scene(in);
  ASSERT_TRUE(scene.row->navigationButton());
  EXPECT_TRUE(scene.row->navigationButton()->isEnabled());
  scene.row->navigationButton()->click();
  EXPECT_EQ(scene.sent.choices, std::vector<ButtonChoice>{
                                    ButtonChoice::action(ButtonAction::system(SystemAction::navigateBack))});

  // The row does not enter the working state by itself after sending a choice. The owner sets it
  // through the inputs.
  in.isWorking = true;
  scene.row->setInputs(in);
  EXPECT_FALSE(scene.row->navigationButton()->isEnabled());
  EXPECT_FALSE(scene.row->menu()->isEnabled());
  EXPECT_FALSE(scene.row->giveBackButton()->isEnabled());
  EXPECT_TRUE(scene.row->desktopSettingsButton()->isEnabled());  // writes nothing

  // These gestures still click back, so the conflict remains and the navigation button can be
  // checked next to the editor.
  in.assignment = ButtonAssignment::defaultGestures(ButtonAction::click(MouseClick::back));
  scene.row->setInputs(in);
  ASSERT_TRUE(scene.row->gestureEditor());
  EXPECT_FALSE(scene.row->gestureEditor()->isEnabled());
  EXPECT_FALSE(scene.row->navigationButton()->isEnabled());

  in.isWorking = false;
  scene.row->setInputs(in);
  EXPECT_TRUE(scene.row->navigationButton()->isEnabled());
  scene.row->desktopSettingsButton()->click();
  // This is the one call in the whole test that reaches the services; the navigation button's
  // click went out through the callback alone.
  EXPECT_EQ(scene.h.services.calls, QStringList{u"openDesktopAndDockSettings"_s});
}

TEST(ButtonRow, RecordingAndChoosingAnAppSendAnActionAndCancellingSendsNothing) {
  RowScene scene(backButton());
  scene.pick(u"Record a keyboard shortcut…"_s);
  ASSERT_TRUE(scene.row->isRecording());
  EXPECT_TRUE(scene.sent.choices.empty());
  // The key is sent to the row as a whole, and recording has to pick it up there. Escape ends the
  // recording and is not taken as a shortcut.
  QTest::keyClick(scene.row.get(), Qt::Key_Escape);
  test::drainEvents();
  EXPECT_FALSE(scene.row->isRecording());
  EXPECT_TRUE(scene.sent.choices.empty());

  scene.pick(u"Record a keyboard shortcut…"_s);
  QTest::keyClick(scene.row.get(), Qt::Key_K, Qt::MetaModifier);
  test::drainEvents();
  EXPECT_FALSE(scene.row->isRecording());
  // One choice in total: starting the first recording and cancelling it left nothing behind.
  EXPECT_EQ(scene.sent.choices,
            std::vector<ButtonChoice>{ButtonChoice::action(ButtonAction::shortcut({40, 0x100000, u"⌘K"_s}))});

  // chosenFile is still empty, so the chooser returns nothing and the count stays at 1.
  scene.pick(u"Open an app…"_s);  // cancelled
  EXPECT_EQ(scene.sent.choices.size(), 1u);
  scene.chosenFile = scene.folder.filePath(u"org.example.Browser.desktop"_s);
  scene.pick(u"Open an app…"_s);
  EXPECT_EQ(scene.sent.choices.back(),
            ButtonChoice::action(ButtonAction::openApp({u"org.example.Browser"_s, u"Browser"_s})));

  // Other items go out as they are; the selected one again sends nothing.
  scene.pick(u"Middle Button"_s);
  EXPECT_EQ(scene.sent.choices.back(), ButtonChoice::native(0x52));
  const std::size_t count = scene.sent.choices.size();
  // The choices sent so far were not fed back through setInputs, so the row still stands at its
  // default function. Picking that again is no change and sends nothing.
  scene.pick(u"Back (default)"_s);
  EXPECT_EQ(scene.sent.choices.size(), count);
}

// editor comes last because its constructor takes apps and a callback that writes to sent. Both
// have to exist before it and outlive it.
struct EditorScene {
  QTemporaryDir folder;
  std::optional<QString> chosenFile;
  AppDirectory apps{{folder.path()}, [this](QWidget*, const QString&) { return chosenFile; }};
  std::vector<GestureMap> sent;
  GestureEditor editor;

  explicit EditorScene(GestureMap map)
      : editor(
            std::move(map), [this](const GestureMap& g) { sent.push_back(g); }, apps) {
    test::writeEntry(folder.path(), u"org.example.Browser"_s, test::appEntry("Browser"));
    editor.show();
  }
  // A direction being recorded has no dropdown, and the assertion then leaves this helper but not
  // the test that called it.
  void pick(GestureDirection d, const QString& title) {
    auto* menu = editor.dropdown(d);
    ASSERT_TRUE(menu);
    menu->open();
    const auto& sections = menu->sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
      for (std::size_t r = 0; r < sections[s].rows.size(); ++r) {
        if (sections[s].rows[r].title == title) {
          // Nothing may touch the menu after the click: picking the recording item takes this
          // dropdown away, so the helper returns from inside the loops.
          menu->rowButtons()[s][r]->click();
          test::drainEvents();
          return;
        }
      }
    }
    ADD_FAILURE() << "no item " << title.toStdString();
  }
};

// The map is copied out, because the assignment it is read from is a temporary that ends with this
// statement.
const GestureMap defaults =
    *ButtonAssignment::defaultGestures(ButtonAction::click(MouseClick::middle)).asGestures();

TEST(GestureEditor, EachChangeSendsTheWholeMapWithOneDirectionChanged) {
  EditorScene scene(defaults);
  scene.pick(GestureDirection::tap, u"Nothing"_s);
  GestureMap expected = defaults;
  // Nothing is stored as a missing direction, not as an action of its own.
  expected.erase(GestureDirection::tap);
  ASSERT_EQ(scene.sent.size(), 1u);
  EXPECT_EQ(scene.sent.back(), expected);

  scene.pick(GestureDirection::left, u"Record a keyboard shortcut…"_s);
  EXPECT_EQ(scene.editor.recordingFor(), GestureDirection::left);
  EXPECT_EQ(scene.editor.dropdown(GestureDirection::left), nullptr);
  // Recording another direction moves the recorder there.
  scene.pick(GestureDirection::up, u"Record a keyboard shortcut…"_s);
  // One direction records at a time. Left gets its dropdown back, and its abandoned recording
  // sends nothing.
  EXPECT_EQ(scene.editor.recordingFor(), GestureDirection::up);
  ASSERT_NE(scene.editor.dropdown(GestureDirection::left), nullptr);
  QTest::keyClick(&scene.editor, Qt::Key_Left, Qt::ControlModifier);
  test::drainEvents();
  // Starts again from the defaults, with tap still in the map although Nothing was sent for it:
  // the editor builds on the map it was handed, not on the one it sent last.
  expected = defaults;
  expected[GestureDirection::up] = ButtonAction::shortcut({123, 0x40000, u"⌃←"_s});
  EXPECT_EQ(scene.sent.back(), expected);
  EXPECT_EQ(scene.editor.recordingFor(), std::nullopt);

  scene.pick(GestureDirection::down, u"Open an app…"_s);  // cancelled
  // The two maps sent are the one for Nothing and the one for the shortcut, so the cancelled
  // chooser added none.
  EXPECT_EQ(scene.sent.size(), 2u);
  scene.chosenFile = scene.folder.filePath(u"org.example.Browser.desktop"_s);
  scene.pick(GestureDirection::down, u"Open an app…"_s);
  expected = defaults;
  expected[GestureDirection::down] = ButtonAction::openApp({u"org.example.Browser"_s, u"Browser"_s});
  EXPECT_EQ(scene.sent.back(), expected);
}

// Applications already chosen are listed once each, in the order of the directions using them, so
// the menu is the same on every run.
TEST(GestureEditor, ChosenAppsAreListedOnceInDirectionOrder) {
  GestureMap map = defaults;
  const ButtonAction files = ButtonAction::openApp({u"b.Files"_s, u"Files"_s});
  const ButtonAction browser = ButtonAction::openApp({u"a.Browser"_s, u"Browser"_s});
  // Files is used first, by up, and again by right; Browser comes between them on left. Both the
  // ids and the names would sort Browser first, so the expected Files, Browser can come only from
  // the directions.
  map[GestureDirection::up] = files;
  map[GestureDirection::left] = browser;
  map[GestureDirection::right] = files;
  const auto sections = GestureEditor::sections(map);
  ASSERT_EQ(sections.back().id, u"more"_s);
  std::vector<QString> titles;
  for (const auto& item : sections.back().items) titles.push_back(item.title);
  EXPECT_EQ(titles,
            (std::vector<QString>{u"Open Files"_s, u"Open Browser"_s, u"Record a keyboard shortcut…"_s,
                                  u"Open an app…"_s, u"Nothing"_s}));
  EXPECT_EQ(sections.front().id, u"clicks"_s);
  EXPECT_EQ(sections.front().items.size(), 5u);

  // A recorded shortcut shows its name and no item as selected.
  map[GestureDirection::down] = ButtonAction::shortcut({40, 0x100000, u"⌘K"_s});
  EditorScene scene(map);
  auto* down = scene.editor.dropdown(GestureDirection::down);
  // The label is taken from the map and not from a selected row, so it can name a shortcut that
  // the menu does not list.
  EXPECT_EQ(down->label(), u"Shortcut ⌘K"_s);
  for (const auto& s : down->sections()) {
    for (const auto& r : s.rows) EXPECT_FALSE(r.selected) << r.title.toStdString();
  }
}

}  // namespace
}  // namespace zor
