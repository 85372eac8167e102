// The commands of the Layer menu as a user reaches them (the menu, typed
// names, Ctrl+Q), each row followed by Ctrl+S and the saved layer table
// read back by the independent reader: which layers it marks hidden and
// locked, and the named layer states it stores.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commands/layer/qt/layer_list_window.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/when_window_shows.h"
#include "platform/cp932.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

// A line on each of the layers 1, 2 and 3, one above the other, in the
// part of the paper a new window shows (A2 at 1:100: metres apart).
constexpr DrawingPoint kOn1{15000, 30000}, kOn2{15000, 20000}, kOn3{15000, 10000};

// Each line runs from x 3000 to x 30000 at the height of the kOn point of its layer, whose x is
// 15000. A click on kOn2 therefore meets the line at y 20000, which is on layer 2.
std::filesystem::path ThreeLayerDrawing(Journey& journey) {
  return journey.WriteDrawing("LAYERS.MPX", [](document::COrvaneDoc& doc) {
    // The first pair is spelled out to give the list its element type; the other two are converted
    // to it.
    for (const auto& [layer, y] : {std::pair{1, 30000.0}, {2, 20000.0}, {3, 10000.0}}) {
      geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000, y, 30000, y);
      // Clears the layer bits and puts the number in their place, so the other attribute bits from
      // LineRecord stay as they were.
      line.set_attr(static_cast<std::uint16_t>((line.attr() & ~geometry::kLayerMask) | layer));
      doc.AddPrimitive(1, &line);
    }
  });
}

std::vector<int> Layers(std::initializer_list<int> layers) { return layers; }

// Every layer 1-255 but those.
std::vector<int> AllBut(std::initializer_list<int> but) {
  // The numbers come out ascending. AllBut({}) gives all 255 layers and AllBut({1, 2}) gives 253,
  // including those without a figure.
  std::vector<int> all;
  for (int n = 1; n <= 255; ++n)
    if (std::find(but.begin(), but.end(), n) == but.end()) all.push_back(n);
  return all;
}

// Turns a list into text so that a failed comparison stays readable. Up to 20 layers are listed in
// the order given, {2, 3} as " 2 3" and an empty list as " none". A longer list is told by the
// layers it lacks: AllBut({2}) becomes "all but 2" and all 255 become "all but none".
std::string Describe(const std::vector<int>& layers) {
  if (layers.size() > 20) {
    std::string but;
    for (int n = 1; n <= 255; ++n)
      if (std::find(layers.begin(), layers.end(), n) == layers.end()) but += " " + std::to_string(n);
    return "all but" + (but.empty() ? std::string(" none") : but);
  }
  std::string out;
  for (int n : layers) out += " " + std::to_string(n);
  return out.empty() ? " none" : out;
}

// One row: what the user does, then the layers the saved file hides and
// locks.
struct LayerRow {
  // Shown with each failure of the row through SCOPED_TRACE, so it tells the steps and the
  // expected outcome.
  std::string name;
  std::function<void(Journey&)> steps;
  // These are the complete lists expected after the row, not what it changes. A row that only
  // touches locks still has to repeat the layers that earlier rows left hidden.
  std::vector<int> hidden, locked;
};

// Reports nothing when the wait runs out, because the result of WaitUntil is dropped. RunLayerRows
// checks the command and the dialog again afterwards, with messages that name what stayed.
void WaitIdle(Journey& journey) {
  journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
}

// Runs the rows in order on the started program: after each, no command
// runs and no dialog stays; the drawing is saved and its layer table read
// back independently.
void RunLayerRows(Journey& journey, const std::vector<LayerRow>& rows) {
  // The rows share one program and one drawing, so each starts from the state the one before it
  // left. Moving, adding or removing a row changes the lists expected of those after it.
  for (const LayerRow& row : rows) {
    SCOPED_TRACE(row.name);
    // An ASSERT inside the steps leaves only that lambda. The checks below and the following rows
    // still run.
    row.steps(journey);
    WaitIdle(journey);
    EXPECT_EQ(journey.running_command(), QString()) << "prompt \"" << journey.prompt().toStdString() << "\"";
    EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a dialog stays open";
    // Saved only after the wait, so the file holds the result of a finished command. The
    // comparison is with what reached the file, not with what the program holds in memory.
    journey.Save();
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    // Without a readable file the layer lists mean nothing, so this ends the remaining rows too.
    ASSERT_TRUE(saved.read) << saved.error;
    EXPECT_EQ(Describe(saved.hidden_layers), Describe(row.hidden)) << "the hidden layers";
    EXPECT_EQ(Describe(saved.locked_layers), Describe(row.locked)) << "the locked layers";
  }
}

void MenuLayer(Journey& journey, const char* item) {
  journey.Menu({QStringLiteral("レイヤ"), QString::fromUtf8(item)});
}

// Waits for the prompt instead of reading it once, which also keeps the next click or typed line
// from being sent before the command asks for it. A wrong prompt is reported, but the steps go on.
void ExpectPrompt(Journey& journey, const char* prompt) {
  EXPECT_TRUE(journeys::PromptShows(journey, QString::fromUtf8(prompt), 3000))
      << "the prompt shows \"" << journey.prompt().toStdString() << "\"";
}

// A click on nothing: the pick commands beep and end.
void ClickNothing(Journey& journey) {
  // Earlier steps may have beeped already, so only the rise of the count is judged.
  const int beeps = journey.beeps();
  // The lines end at x 30000 and the highest lies at y 30000, so this point is clear of them in
  // both directions.
  journey.Click({45000, 38000});
  EXPECT_GT(journey.beeps(), beeps) << "a pick on nothing did not beep";
}

// The pick commands: the left button on a figure, the right button taking
// the last pick back or ending, Escape, a typed list, a miss.
TEST(LayerCommandJourney, PickCommandsHideShowAndLockTheLayersOfFigures) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(ThreeLayerDrawing(journey));
  // The hidden layers go from {1} to {1, 3}, back to {1}, stay so for the next row, and end at
  // none. The locks then go from {2} to {1}, to all but 1, and to none.
  RunLayerRows(journey, {
      {"LOFF from the menu: two picks, the right button shows the second again, Escape",
       [](Journey& j) {
         MenuLayer(j, "非表示レイヤ指定");
         ExpectPrompt(j, "非表示にしたいレイヤを指示");
         j.Click(kOn1);
         j.Click(kOn2);
         // Both picks have to have taken effect before the right button is used, or it might take
         // back something other than layer 2.
         EXPECT_TRUE(j.WaitUntil([&j] { return !j.ShowsFigureAt(kOn2); }, 3000)) << "layer 2 still shown";
         // This point is beyond the lines' end at x 30000. The click takes back the pick of layer
         // 2 and leaves layer 1, so the row expects {1}.
         j.RightClick({57000, 40000});
         ExpectPrompt(j, "非表示にしたいレイヤを指示");
         j.Escape();
       },
       Layers({1}), {}},
      {"LOFF typed: the list 3 typed on its prompt, then the right button with nothing to take back ends",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LOFF"));
         ExpectPrompt(j, "非表示にしたいレイヤを指示");
         j.TypeLine(QStringLiteral("3"));
         ExpectPrompt(j, "非表示にしたいレイヤを指示");
         // The typed list does not count as a pick to take back: the command ends and layer 3
         // stays hidden beside layer 1 of the row before.
         j.RightClick({57000, 40000});
       },
       Layers({1, 3}), {}},
      {"LON typed: the hidden layers are the ones shown; a pick on layer 3 shows it once ended",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LON"));
         ExpectPrompt(j, "表示したいレイヤを指示");
         // The display is inverted: layer 2 is hidden while the command runs.
         EXPECT_TRUE(j.WaitUntil([&j] { return !j.ShowsFigureAt(kOn2) && j.ShowsFigureAt(kOn3); }, 3000))
             << "LON does not invert the shown layers";
         // The pick removes layer 3 from the inverted display. When the command ends and the
         // display is turned back, layer 3 is among the shown ones and only layer 1 stays hidden.
         j.Click(kOn3);
         j.Escape();
       },
       Layers({1}), {}},
      {"LON from the menu: Escape at once changes nothing",
       [](Journey& j) {
         MenuLayer(j, "表示レイヤ指定");
         ExpectPrompt(j, "表示したいレイヤを指示");
         // Even without a pick the inverted display has to be turned back at the end, or the file
         // would hide all layers but 1.
         j.Escape();
       },
       Layers({1}), {}},
      {"LON typed: the list 1 typed hides layer 1 in the inverted display, so it is shown at the end",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LON"));
         ExpectPrompt(j, "表示したいレイヤを指示");
         j.TypeLine(QStringLiteral("1"));
         j.Escape();
       },
       {}, {}},
      {"LLOCK from the menu: layers 2 and 3 picked, the right button unlocks 3 again, a miss ends",
       [](Journey& j) {
         MenuLayer(j, "レイヤロック");
         ExpectPrompt(j, "ロックまたはロック解除するレイヤ");
         j.Click(kOn2);
         j.Click(kOn3);
         // Takes back the last pick only, so layer 2 stays locked and layer 3 does not.
         j.RightClick({57000, 40000});
         ExpectPrompt(j, "ロックまたはロック解除するレイヤ");
         // The miss itself ends the command, so no Escape follows.
         ClickNothing(j);
       },
       {}, Layers({2})},
      {"LLOCK typed: a pick on the locked layer 2 unlocks it; Escape",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LLOCK"));
         ExpectPrompt(j, "ロックまたはロック解除するレイヤ");
         // A pick turns the lock of its layer round. Layer 2 was locked by the row before and
         // comes free, while the next pick locks layer 1, which was not; hence {1}.
         j.Click(kOn2);
         j.Click(kOn1);
         j.Escape();
       },
       {}, Layers({1})},
      {"LLINV typed: every lock inverted",
       [](Journey& j) { j.TypeLine(QStringLiteral("LLINV")); },
       {}, AllBut({1})},
      {"LULALL typed: every lock cleared",
       [](Journey& j) { j.TypeLine(QStringLiteral("LULALL")); },
       {}, {}},
  });
}

// The commands on all layers at once: LINVERT by Ctrl+Q and typed, and the
// dialogs of LONKEY and LUNLOCK with their OK, Cancel and Escape.
TEST(LayerCommandJourney, AllLayerCommandsAndTheirDialogs) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(ThreeLayerDrawing(journey));
  // The hidden layers go from {2, 3} to {2}, to all but 2 and back to {2}, where they stay for the
  // lock rows. The locks go from none to all and end at none.
  RunLayerRows(journey, {
      {"LOFFKEY from the menu: the list 2-3 typed, Enter; the dialog comes back; Escape",
       [](Journey& j) {
         MenuLayer(j, "非表示レイヤキー入力");
         ASSERT_NE(journeys::DialogShown(j, 3000), nullptr) << "no layer list dialog";
         journeys::TypeOverControl(j, 1105, "2-3");
         QTest::keyClick(journeys::DialogControl(j, 1105), Qt::Key_Return);
         // An open dialog alone proves nothing, as it could still be the first one. Only together
         // with the vanished line of layer 3 does it show that the list was applied and the dialog
         // asked again.
         EXPECT_TRUE(j.WaitUntil([&j] { return j.ActiveDialog() && !j.ShowsFigureAt(kOn3); }, 3000))
             << "the dialog did not come back or layer 3 is shown";
         // The dialog returns after each list, so the command has to be ended by hand.
         j.Escape();
       },
       Layers({2, 3}), {}},
      {"LONKEY from the menu: the list 3 typed, Enter; then an empty list ends it",
       [](Journey& j) {
         MenuLayer(j, "表示レイヤキー入力");
         ASSERT_NE(journeys::DialogShown(j, 3000), nullptr) << "no layer list dialog";
         journeys::TypeOverControl(j, 1105, "3");
         QTest::keyClick(journeys::DialogControl(j, 1105), Qt::Key_Return);
         // An ASSERT, since the next lines type into the dialog that came back.
         ASSERT_TRUE(j.WaitUntil([&j] { return j.ActiveDialog() && j.ShowsFigureAt(kOn3); }, 3000))
             << "the dialog did not come back or layer 3 is hidden";
         journeys::TypeOverControl(j, 1105, "");
         // Sent after the empty text and before Enter, so that no list is left in the field when
         // Enter ends the command.
         QTest::keyClick(journeys::DialogControl(j, 1105), Qt::Key_Delete);
         QTest::keyClick(journeys::DialogControl(j, 1105), Qt::Key_Return);
       },
       Layers({2}), {}},
      {"LINVERT by Ctrl+Q: the shown layers hidden and the hidden one shown",
       [](Journey& j) { j.Key(Qt::Key_Q, Qt::ControlModifier); },
       AllBut({2}), {}},
      {"LINVERT typed: back again",
       [](Journey& j) { j.TypeLine(QStringLiteral("LINVERT")); },
       Layers({2}), {}},
      {"LUNLOCK from the menu: invert the locks, OK",
       [](Journey& j) {
         MenuLayer(j, "レイヤロック解除");
         ASSERT_NE(journeys::DialogShown(j, 3000), nullptr) << "no lock dialog";
         // Control 1106 is the choice to invert. No layer is locked yet, so inverting locks all
         // 255.
         journeys::ClickControl(j, 1106);
         j.ClickDialogButton(QStringLiteral("OK"));
       },
       Layers({2}), AllBut({})},
      {"LUNLOCK typed: the choice of the last run is kept; Cancel changes nothing",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LUNLOCK"));
         ASSERT_NE(journeys::DialogShown(j, 3000), nullptr) << "no lock dialog";
         auto* invert = qobject_cast<QAbstractButton*>(journeys::DialogControl(j, 1106));
         ASSERT_NE(invert, nullptr);
         // Nothing is clicked in this run, so a checked button can only come from the row before.
         // Had キャンセル applied the choice, inverting would have cleared all the locks and the
         // expected list would not hold.
         EXPECT_TRUE(invert->isChecked()) << "the choice of the last run is not kept";
         j.ClickDialogButton(QStringLiteral("キャンセル"));
       },
       Layers({2}), AllBut({})},
      {"LUNLOCK from the menu: unlock all, OK",
       [](Journey& j) {
         MenuLayer(j, "レイヤロック解除");
         ASSERT_NE(journeys::DialogShown(j, 3000), nullptr) << "no lock dialog";
         journeys::ClickControl(j, 1107);
         j.ClickDialogButton(QStringLiteral("OK"));
       },
       Layers({2}), {}},
  });
}

// The two commands that narrow the drawing to the layers of chosen
// figures, by a click or a window, and take the choice back with the right
// button.
TEST(LayerCommandJourney, IsolationByPickOrWindow) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(ThreeLayerDrawing(journey));
  RunLayerRows(journey, {
      {"LONMULTI from the menu: a click on layer 2 shows it alone; the right button gives the layers back, "
       "a second one ends",
       [](Journey& j) {
         MenuLayer(j, "表示レイヤの範囲指定");
         ExpectPrompt(j, "表示したいレイヤを指示");
         j.Click(kOn2);
         // Checks both sides: layer 1 gone and layer 2 still there, so a view that lost everything
         // would not pass.
         EXPECT_TRUE(j.WaitUntil([&j] { return !j.ShowsFigureAt(kOn1) && j.ShowsFigureAt(kOn2); }, 3000))
             << "layer 2 is not shown alone";
         j.RightClick({57000, 40000});
         // The layers have to be back before the right button is pressed again, since the first
         // press takes the choice back and the second, with nothing left to take back, ends the
         // command.
         EXPECT_TRUE(j.WaitUntil([&j] { return j.ShowsFigureAt(kOn1) && j.ShowsFigureAt(kOn3); }, 3000))
             << "the right button did not give the layers back";
         ExpectPrompt(j, "表示したいレイヤを指示");
         j.RightClick({57000, 40000});
       },
       {}, {}},
      {"LONMULTI typed: a window round the lines of layers 1 and 2 keeps those two; Escape keeps them",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LONMULTI"));
         ExpectPrompt(j, "表示したいレイヤを指示");
         // From the upper left to the lower right: figures wholly inside.
         j.Drag({1000, 35000}, {35000, 15000});
         j.Escape();
       },
       AllBut({1, 2}), {}},
      {"LALLON typed, then LUNLOCKLAYER from the menu: a click on layer 3 leaves it alone unlocked",
       [](Journey& j) {
         // The row before left all layers but 1 and 2 hidden, and layer 3 must be visible to be
         // picked.
         j.TypeLine(QStringLiteral("LALLON"));
         MenuLayer(j, "ロックレイヤの範囲指定");
         ExpectPrompt(j, "ロック解除するレイヤを指示（それ以外のレイヤはロックされます）");
         j.Click(kOn3);
         j.Escape();
       },
       {}, AllBut({3})},
      {"LUNLOCKLAYER typed: the right button at once gives back the locks of its start",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LUNLOCKLAYER"));
         ExpectPrompt(j, "ロック解除するレイヤを指示（それ以外のレイヤはロックされます）");
         // Ends the command with the locks as they were, so the expected list is that of the row
         // before.
         j.RightClick({57000, 40000});
       },
       {}, AllBut({3})},
      {"LUNLOCKLAYER typed: Escape at once leaves every shown layer unlocked",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LUNLOCKLAYER"));
         ExpectPrompt(j, "ロック解除するレイヤを指示（それ以外のレイヤはロックされます）");
         // Differs from the right button in the row before: with no figure chosen, Escape does not
         // bring the old locks back but leaves none.
         j.Escape();
       },
       {}, {}},
  });
}

// Named layer states: saved under a title, applied with OK, Cancel
// leaving them; and the layer list window, whose header buttons hide and
// lock a layer, closed with OK or Escape.
TEST(LayerCommandJourney, LayerStatesAndTheLayerList) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(ThreeLayerDrawing(journey));
  // Opens the dialog by either way and leaves it open. The ASSERT returns from this lambda only,
  // not from the row that called it.
  auto open_states = [](Journey& j, bool typed) {
    if (typed) j.TypeLine(QStringLiteral("LSTORE"));
    else MenuLayer(j, "レイヤ状態保存");
    ASSERT_NE(journeys::DialogShown(j, 3000), nullptr) << "no layer state dialog";
  };
  RunLayerRows(journey, {
      {"LSTORE from the menu: layer 2 hidden is saved as ONE HIDDEN, OK",
       [&open_states](Journey& j) {
         // Hides layer 2 through the dialog of LOFFKEY first, so that the state about to be saved
         // differs from a drawing with everything shown.
         j.TypeLine(QStringLiteral("LOFFKEY"));
         ASSERT_NE(journeys::DialogShown(j, 3000), nullptr);
         journeys::TypeOverControl(j, 1105, "2");
         QTest::keyClick(journeys::DialogControl(j, 1105), Qt::Key_Return);
         j.WaitUntil([&j] { return !j.ShowsFigureAt(kOn2); }, 3000);
         j.Escape();
         // LOFFKEY has to be over before the menu starts the next command.
         WaitIdle(j);
         open_states(j, false);
         journeys::TypeOverControl(j, 1036, "ONE HIDDEN");
         // Control 1036 takes the title and control 5 saves the present layers under it. OK then
         // only closes the dialog with the state kept.
         journeys::ClickControl(j, 5);
         j.ClickDialogButton(QStringLiteral("OK"));
       },
       Layers({2}), {}},
      {"LSTORE typed after LALLON: the state chosen in the list and OK hide layer 2 again",
       [&open_states](Journey& j) {
         // Shows layer 2 again, so that hiding it can be credited to the applied state.
         j.TypeLine(QStringLiteral("LALLON"));
         j.WaitUntil([&j] { return j.ShowsFigureAt(kOn2); }, 3000);
         open_states(j, true);
         auto* list = qobject_cast<QListWidget*>(journeys::DialogControl(j, 1019));
         ASSERT_NE(list, nullptr);
         // The first row saved the only state there is, and item 0 is read right after this.
         ASSERT_EQ(list->count(), 1);
         EXPECT_EQ(list->item(0)->text(), QStringLiteral("ONE HIDDEN"));
         QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           list->visualItemRect(list->item(0)).center());
         j.ClickDialogButton(QStringLiteral("OK"));
         // The view follows the applied state without REDRAW.
         j.WaitUntil([&j] { return !j.ShowsFigureAt(kOn2); }, 3000);
         EXPECT_FALSE(j.ShowsFigureAt(kOn2)) << "layer 2 still shown after its state hid it";
       },
       Layers({2}), {}},
      {"LSTORE typed: a second state saved, then キャンセル keeps neither it nor a change",
       [&open_states](Journey& j) {
         // Runs before the dialog opens and is no part of what キャンセル takes back, so the row
         // expects no hidden layer. That ALL SHOWN was dropped is checked after the rows, in the
         // saved file.
         j.TypeLine(QStringLiteral("LALLON"));
         open_states(j, true);
         journeys::TypeOverControl(j, 1036, "ALL SHOWN");
         journeys::ClickControl(j, 5);
         j.ClickDialogButton(QStringLiteral("キャンセル"));
       },
       {}, {}},
      {"LPREVIEW from the menu: in the layer list, layer 2's sun hides it and layer 3's padlock locks it; OK",
       [](Journey& j) {
         // The window runs modally inside the menu's click.
         j.AnswerNextDialog([&j](QWidget* window) {
           // Clicks a button of the first visible cell of the layer: the padlock if lock is set,
           // otherwise the sun. Cells of other layers and hidden cells are passed over.
           auto click = [window](int layer, bool lock) {
             for (auto* cell : window->findChildren<commands::layer::LayerCellWidget*>()) {
               if (cell->layer() != layer || !cell->isVisible()) continue;
               QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier,
                                 (lock ? cell->LockButton() : cell->VisibilityButton()).center());
               // Leaves the lambda after the click, so the failure below is reached only when no
               // cell matched.
               return;
             }
             ADD_FAILURE() << "no cell of layer " << layer << " in the layer list";
           };
           click(2, false);
           click(3, true);
           j.ClickDialogButton(QStringLiteral("OK"));
         });
         MenuLayer(j, "レイヤ一覧");
         EXPECT_TRUE(j.answers_used()) << "no layer list window";
         j.WaitUntil([&j] { return !j.ShowsFigureAt(kOn2); }, 3000);
         EXPECT_FALSE(j.ShowsFigureAt(kOn2)) << "layer 2 still shown after the layer list hid it";
       },
       Layers({2}), Layers({3})},
      {"LPREVIEW typed: the same buttons again, the window closed by Escape, which keeps the changes",
       [](Journey& j) {
         // The row before hid layer 2 and locked layer 3. The same two clicks turn both back, so
         // empty lists in the file show that Escape did not undo them.
         j.AnswerNextDialog([](QWidget* window) {
           for (auto* cell : window->findChildren<commands::layer::LayerCellWidget*>()) {
             if (cell->layer() == 2) QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->VisibilityButton().center());
             if (cell->layer() == 3) QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->LockButton().center());
           }
           QTest::keyClick(window, Qt::Key_Escape);
         });
         j.TypeLine(QStringLiteral("LPREVIEW"));
         EXPECT_TRUE(j.answers_used()) << "no layer list window";
         j.WaitUntil([&j] { return j.ShowsFigureAt(kOn2); }, 3000);
         EXPECT_TRUE(j.ShowsFigureAt(kOn2)) << "layer 2 still hidden after the layer list showed it";
       },
       {}, {}},
  });
  // The rows end with a save, so this reads the file as the last row left it.
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  // One state and not two: ALL SHOWN was saved in the dialog but closed with キャンセル. The ASSERT
  // also guards the index 0 used below.
  ASSERT_EQ(saved.layer_states.size(), 1u) << "the states stored with the drawing";
  EXPECT_EQ(saved.layer_states[0].name, "ONE HIDDEN");
  // The state keeps its own list, which still holds layer 2 although the drawing itself ends with
  // no layer hidden.
  EXPECT_EQ(Describe(saved.layer_states[0].hidden), Describe(Layers({2})));
}

// A layer's information opened from the layer list by a double click on
// its picture, stepped on to the next layer with ">" and closed with OK,
// names untouched: both names stay whole, a Japanese one of fifteen
// characters (30 bytes) and one of 31 letters, as another program's file
// may bring; only a name the user types is cut to what the dialog takes.
TEST(LayerCommandJourney, LookingAtALayersInformationKeepsItsName) {
  Journey journey(std::chrono::seconds(90));
  // Fifteen characters take 45 bytes in UTF-8 and 30 in code page 932, the form in which the name
  // is put into the layer table.
  const std::string japanese = "\u5efa\u5177\u5e73\u9762\u56f3\u4e00\u968e\u58c1\u82af\u7dda\u5efa\u5177\u5e73\u9762\u56f3";
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
  const auto path = journey.WriteDrawing("NAMES.MPX", [&](document::COrvaneDoc& doc) {
    for (int layer : {2, 3}) {
      // The height follows from the layer: y 20000 for layer 2 and y 30000 for layer 3.
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, 3000, 10000.0 * layer, 30000, 10000.0 * layer);
      r.set_attr(static_cast<std::uint16_t>((r.attr() & ~geometry::kLayerMask) | layer));
      doc.AddPrimitive(1, &r);
    }
    doc.layer_table()[2].set_name(platform::Utf8ToCp932(japanese));
    doc.layer_table()[3].set_name(letters);
  });
  // Checks the test's own data before the program starts: with other lengths the test would no
  // longer look at the names it is about.
  ASSERT_EQ(platform::Utf8ToCp932(japanese).size(), 30u);
  ASSERT_EQ(letters.size(), 31u);
  journey.Start(path);

  journey.AnswerNextDialog([&journey](QWidget* window) {
    // Set up before the double click, because the information window opens on top of the layer
    // list while this handler is still running. It is told apart by its title.
    journeys::WhenWindowShows info(
        [](const QWidget* w) { return w->windowTitle() == QStringLiteral("レイヤ情報"); },
        [](QWidget* shown) {
          // The step to the next layer comes before OK. In the other order the window would close
          // with layer 2 seen and layer 3 never opened.
          for (QAbstractButton* b : shown->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral(">")) QTest::mouseClick(b, Qt::LeftButton);
          for (QAbstractButton* b : shown->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("OK")) QTest::mouseClick(b, Qt::LeftButton);
        });
    bool opened = false;
    for (auto* cell : window->findChildren<commands::layer::LayerCellWidget*>()) {
      if (cell->layer() != 2 || !cell->isVisible()) continue;
      QTest::mouseDClick(cell, Qt::LeftButton, Qt::NoModifier, cell->PictureRect().center());
      opened = true;
      // One opened window is enough, and the cells are not walked any further after it has run.
      break;
    }
    EXPECT_TRUE(opened) << "no cell of layer 2 in the layer list";
    EXPECT_TRUE(info.ran()) << "the double click opened no layer information";
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.TypeLine(QStringLiteral("LPREVIEW"));
  EXPECT_TRUE(journey.answers_used()) << "no layer list window";
  WaitIdle(journey);

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  // at() throws for a missing key, so an absent name is compared as an empty text and shows up as
  // an ordinary failure.
  EXPECT_EQ(saved.layer_names.count(2) ? saved.layer_names.at(2) : "", japanese);
  EXPECT_EQ(saved.layer_names.count(3) ? saved.layer_names.at(3) : "", letters);
}

// The layer list's name edits (tool bar "レイヤ名編集モード"): twenty
// Japanese characters typed into a layer's cell, where the name keeps
// fifteen: the cell's box takes fifteen, and the drawing keeps the name the
// box showed.
TEST(LayerCommandJourney, TheLayerListsNameBoxTakesWhatTheNameKeeps) {
  Journey journey(std::chrono::seconds(90));
  const auto path = journey.WriteDrawing("NAMES.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 3000, 20000, 30000, 20000);
    r.set_attr(static_cast<std::uint16_t>((r.attr() & ~geometry::kLayerMask) | 2));
    doc.AddPrimitive(1, &r);
  });
  journey.Start(path);
  const QString typed = QString::fromUtf8("\u5efa\u5177\u5e73\u9762\u56f3\u4e00\u968e\u58c1\u82af\u7dda"
                                          "\u5efa\u5177\u5e73\u9762\u56f3\u4e8c\u968e\u67f1\u82af\u7dda");
  // Filled inside the handler and read after the window is gone. It stays empty if the handler
  // stops early, and the comparison with the first fifteen characters then fails.
  QString shown;
  journey.AnswerNextDialog([&journey, &typed, &shown](QWidget* window) {
    QAction* mode = nullptr;
    QToolBar* bar = window->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr) << "the layer list has no tool bar";
    // The name of the mode may stand in the tool tip or in the text of the action, and either is
    // accepted by its beginning.
    for (QAction* a : bar->actions())
      if (a->toolTip().startsWith(QString::fromUtf8("レイヤ名編集")) || a->text().startsWith(QString::fromUtf8("レイヤ名編集")))
        mode = a;
    ASSERT_NE(mode, nullptr) << "no name edit mode on the tool bar";
    // Clicks the tool bar's button instead of triggering the action, so the mode is reached as a
    // user reaches it.
    QTest::mouseClick(bar->widgetForAction(mode), Qt::LeftButton);
    QLineEdit* box = nullptr;
    // Looked up after the mode is switched on, since the box is expected in the cell only then.
    for (auto* cell : window->findChildren<commands::layer::LayerCellWidget*>())
      if (cell->layer() == 2 && cell->isVisible()) box = cell->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr) << "layer 2's cell shows no name box";
    QTest::mouseClick(box, Qt::LeftButton);
    journeys::TypeKeys(box, typed);
    // Read before OK, as the box belongs to the window that OK closes.
    shown = box->text();
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.TypeLine(QStringLiteral("LPREVIEW"));
  EXPECT_TRUE(journey.answers_used()) << "no layer list window";
  WaitIdle(journey);
  // Twenty characters were typed and left(15) is the part a name can keep, so the last five must
  // not have entered the box.
  EXPECT_EQ(shown, typed.left(15)) << "the name box took more than a layer's name keeps";

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  // Compared with what the box showed and not with what was typed: the file has to agree with what
  // the user saw on closing the window.
  EXPECT_EQ(QString::fromStdString(saved.layer_names.count(2) ? saved.layer_names.at(2) : ""), shown);
}

}  // namespace
