/*
 * Checks the list models behind the light and material lists without a window. The fixtures give a
 * model a plain record table, a clipboard held in memory and a callback that notes the current
 * item. A drag runs in a fixed order: BuildText makes the text of the source item, Drop pastes it
 * into the target, and DragEnded then resets the source after a move or leaves it after a copy.
 * Light item n stands for record n + 1, while material items and records share their numbers
 * because the base material is item 0.
 */
#include "render/library/record_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/cp932.h"
#include "render/library/record_text.h"

namespace render::library {
namespace {

// An empty optional means that the clipboard holds no text. The two bound functions, reading first
// and writing second, keep a pointer to this object, so it must stay in place as long as the list
// uses them.
struct FakeClipboard {
  std::optional<std::string> text;
  RecordClipboard Bind() {
    return {[this] { return text; }, [this](const std::string& t) { text = t; }};
  }
};

// The list works directly on the fixture's array, so tests can write records behind its back and
// must then ask for new labels themselves.
class LightListTest : public ::testing::Test {
 protected:
  LightListTest() {
    for (int i = 1; i < kLightTableSlots; ++i) InitLight(&lights[i]);
    list.table = lights;
    list.clipboard = clipboard.Bind();
    list.make_current = [this](int item) { current = item; };
    // Comes last, because the labels are built from the table set above.
    list.Relabel();
  }
  LightRecord lights[kLightTableSlots]{};
  FakeClipboard clipboard;
  LightListModel list;
  // Stays -1 until the list makes an item current, which no real item number can imitate.
  int current = -1;
};

TEST_F(LightListTest, DraggingMovesOrCopiesAndTheSourceShowsItsNumber) {
  SetFieldText(lights[3].Name, "desk");
  lights[3].Kind = 4;
  lights[3].Intensity = 2.5;
  // The record was changed directly, so its label is refreshed by hand; item 2 is light 3.
  list.Relabel(2);
  EXPECT_EQ(list.Label(2), "3 : desk");
  EXPECT_EQ(list.Icon(2), 2);
  EXPECT_EQ(list.Icon(0), -1) << "kind 0: no icon";

  // Without Ctrl: a move.
  const DropEffect move = RecordDropEffect(true, false, false, true);
  ASSERT_EQ(move, DropEffect::kMove);
  // The target item comes first, then the text. The drop fills light 7; light 3 is reset by
  // DragEnded, once the effect is known.
  ASSERT_TRUE(list.Drop(6, list.BuildText(2)));
  list.DragEnded(2, move, 6);
  EXPECT_EQ(FieldText(lights[7].Name), "desk");
  EXPECT_EQ(lights[7].Kind, 4);
  EXPECT_EQ(lights[7].Intensity, 2.5);
  EXPECT_EQ(lights[3].Kind, 0) << "the default light";
  EXPECT_EQ(list.Label(2), "3 :");
  EXPECT_EQ(current, 6);

  // With Ctrl, or out of a library: a copy; the source stays.
  const DropEffect copy = RecordDropEffect(true, false, true, true);
  ASSERT_EQ(copy, DropEffect::kCopy);
  // The second argument marks a drag out of a library, which copies even without Ctrl, the third.
  // In the two calls below, false in the first or in the last place gives no drop at all.
  EXPECT_EQ(RecordDropEffect(true, true, false, true), DropEffect::kCopy);
  EXPECT_EQ(RecordDropEffect(false, true, true, true), DropEffect::kNone);
  EXPECT_EQ(RecordDropEffect(true, false, false, false), DropEffect::kNone);
  ASSERT_TRUE(list.Drop(9, list.BuildText(6)));
  list.DragEnded(6, copy, 9);
  EXPECT_EQ(lights[7].Kind, 4);
  EXPECT_EQ(lights[10].Kind, 4);
  // A move that landed back on its own item resets nothing.
  list.DragEnded(6, move, 6);
  EXPECT_EQ(lights[7].Kind, 4);
}

// Pasting goes through text, so these rules cover what is refused, where a long paste stops, what
// rounding costs and how the target's old cones take part.
TEST_F(LightListTest, PasteRulesCellCountsLinesAndConeOrder) {
  lights[1].Intensity = 1.0 / 3.0;
  const std::string one = list.BuildText(0);
  // 18 cells, or no line feed: refused whole.
  const LightRecord before = lights[5];
  // The line feed is cut off, an 18th cell added and the line feed put back, so the cell count is
  // the one thing wrong.
  EXPECT_FALSE(PasteLightText(lights, 5, one.substr(0, one.size() - 1) + "\tx\n"));
  EXPECT_FALSE(PasteLightText(lights, 5, one.substr(0, one.size() - 1)));
  EXPECT_EQ(std::memcmp(&before, &lights[5], sizeof before), 0);

  // Two lines at light 200 change 200 only.
  SetFieldText(lights[1].Name, "a");
  const std::string two = LightRecordText(lights[1]) + LightRecordText(lights[1]);
  const LightRecord l199 = lights[199];
  // A marker in the slot just past the last light: a second line written there would change it.
  lights[201].Kind = 9;
  ASSERT_TRUE(PasteLightText(lights, 200, two));
  EXPECT_EQ(FieldText(lights[200].Name), "a");
  EXPECT_EQ(lights[201].Kind, 9);
  EXPECT_EQ(std::memcmp(&l199, &lights[199], sizeof l199), 0);

  // CR LF and LF give the same light, every digit of %lf kept.
  std::string crlf = one;
  // The position is that of the final line feed, so the carriage return goes in front of it.
  crlf.insert(crlf.size() - 1, "\r");
  ASSERT_TRUE(PasteLightText(lights, 20, one));
  ASSERT_TRUE(PasteLightText(lights, 21, crlf));
  EXPECT_EQ(std::memcmp(&lights[20], &lights[21], sizeof(LightRecord)), 0);
  // The text holds six decimals, so a third comes back as 0.333333: a copy through text is not
  // exact to the last bit.
  EXPECT_EQ(lights[21].Intensity, 0.333333);

  // Cone angles 50 and 70 into a light whose (b) is 40: 40 and 70.
  LightRecord spot = lights[1];
  spot.ConeA = 50;
  spot.ConeB = 70;
  lights[30].ConeB = 40;
  ASSERT_TRUE(PasteLightText(lights, 30, LightRecordText(spot)));
  // The first angle is read while the light still has its old second one, so 50 is lowered to 40
  // before 70 arrives. The result depends on what the target held before.
  EXPECT_EQ(lights[30].ConeA, 40);
  EXPECT_EQ(lights[30].ConeB, 70);
}

TEST_F(LightListTest, CutClearAndPasteThroughTheClipboard) {
  SetFieldText(lights[5].Name, "lamp");
  lights[5].Kind = 2;
  // A cut copies the text, resets the record and makes the item current, which the checks below
  // follow in turn.
  list.Cut(4);
  ASSERT_TRUE(clipboard.text.has_value());
  EXPECT_EQ(lights[5].Kind, 0);
  // A label after a cut keeps the blank behind the colon, while a source emptied by a drag shows
  // "3 :" without it.
  EXPECT_EQ(list.Label(4), "5 : ");
  EXPECT_EQ(current, 4);
  list.Paste(11);
  EXPECT_EQ(lights[12].Kind, 2);
  EXPECT_EQ(list.Label(11), "12 : lamp");
  list.Clear(11);
  EXPECT_EQ(lights[12].Kind, 0);
  // Emptied so that the next paste finds no text; light 12 was cleared before and must stay at
  // kind 0.
  clipboard.text.reset();
  list.Paste(11);  // nothing on the clipboard: nothing happens
  EXPECT_EQ(lights[12].Kind, 0);
}

// The position comes first, then the list's height. A negative step scrolls up, a positive one
// down, and 0 means the pointer is clear of both edges.
TEST(DragScroll, ZonesAndSteps) {
  EXPECT_EQ(DragScrollStep(5, 300, 70, 60), -8);
  EXPECT_EQ(DragScrollStep(150, 300, 70, 60), 0);
  EXPECT_EQ(DragScrollStep(290, 300, 70, 60), 8);
  // A low list: a third of its height.
  EXPECT_EQ(DragScrollStep(15, 50, 70, 60), -8);
  // Height 50 is below the limit of 60, so the zone is 50 / 3, about 16.7 pixels: 15 lies inside
  // it and 17 outside.
  EXPECT_EQ(DragScrollStep(17, 50, 70, 60), 0);
  // With the limit at 40 the same list counts as high enough for the full 20 pixels, and 17 falls
  // inside.
  EXPECT_EQ(DragScrollStep(17, 50, 70, 40), -8) << "materials: 20 pixels from 40 up";
}

class MaterialListTest : public ::testing::Test {
 protected:
  MaterialListTest() {
    // Slot 0 is set up by its own function and left out of the loop, since the base material has
    // other defaults and rules.
    InitBaseMaterial(&materials[0]);
    for (int i = 1; i < kMaterialTableSlots; ++i) InitMaterial(&materials[i]);
    list.table = materials;
    list.clipboard = clipboard.Bind();
    list.make_current = [this](int item) { current = item; };
    list.Relabel();
  }
  MaterialRecord materials[kMaterialTableSlots]{};
  FakeClipboard clipboard;
  MaterialListModel list;
  int current = -1;
};

TEST_F(MaterialListTest, PasteKeepsWhatTheTextDoesNotCarry) {
  SetFieldText(materials[3].Name, "oak");
  materials[3].Diffuse = {2, 120, 80, 40};
  materials[3].RefractiveIndex = 1.1;
  materials[8].RefractiveIndex = 1.5;
  SetFieldText(materials[8].Reflection.Path, "/sky.bmp");
  list.Copy(3);
  list.Paste(8);
  EXPECT_EQ(FieldText(materials[8].Name), "oak");
  EXPECT_EQ(materials[8].Diffuse.R, 120);
  EXPECT_EQ(materials[8].RefractiveIndex, 1.5);
  EXPECT_EQ(FieldText(materials[8].Reflection.Path), "/sky.bmp");
  EXPECT_EQ(list.Label(8), "8 : oak");

  // 31 fields fail whole; an empty line empties only its name.
  std::string text = list.BuildText(3);
  EXPECT_FALSE(PasteMaterialText(materials, 9, text.substr(0, text.size() - 1) + "\t1\n"));
  // The text already ends in a line feed, so the extra one makes an empty line. The first line
  // goes to material 199, the empty one to 200, and the third would lie past the last material.
  ASSERT_TRUE(PasteMaterialText(materials, 199, text + "\n" + text));
  EXPECT_EQ(FieldText(materials[199].Name), "oak");
  EXPECT_EQ(FieldText(materials[200].Name), "");
  EXPECT_EQ(materials[200].Diffuse.R, 255) << "only the name of the empty line's material";
}

TEST_F(MaterialListTest, TheBaseMaterialIsNeverResetAndTakesNoDrop) {
  materials[0].Ambient = 0.4;
  EXPECT_EQ(list.Label(0), "0");
  list.Cut(0);
  // Cutting the base material still puts its text on the clipboard; just the reset is left out.
  EXPECT_TRUE(clipboard.text.has_value());
  EXPECT_EQ(materials[0].Ambient, 0.4);
  list.Clear(0);
  EXPECT_EQ(materials[0].Ambient, 0.4);
  EXPECT_FALSE(list.Drop(0, list.BuildText(5)));
  // Even a finished move must not reset the base material, so dragging it away amounts to a copy.
  list.DragEnded(0, DropEffect::kMove, 9);
  EXPECT_EQ(materials[0].Ambient, 0.4);
  // Dragged onto 9 it copies.
  ASSERT_TRUE(list.Drop(9, list.BuildText(0)));
  EXPECT_EQ(materials[9].Ambient, 0.4);

  SetFieldText(materials[5].Name, "five");
  ASSERT_TRUE(list.Drop(12, list.BuildText(5)));
  list.DragEnded(5, DropEffect::kMove, 12);
  EXPECT_EQ(list.Label(5), "5 :");
  EXPECT_EQ(FieldText(materials[5].Name), "");
}

// An icon is made on first request and then kept; a change to the record does not reach it until
// the item is marked stale.
TEST_F(MaterialListTest, IconsAreMadeLazilyFromTheDiffuseColour) {
  materials[4].Diffuse = {2, 10, 20, 30};
  materials[4].Texture.On = 1;  // on, but without a path: the colour
  // Asking whether an icon exists must not make one, or the check after Icon would prove nothing.
  EXPECT_FALSE(list.IconMade(4));
  const ui::Picture& icon = list.Icon(4);
  EXPECT_EQ(icon.width(), 64);
  EXPECT_EQ(icon.At(32, 32), ui::MakeRgb(10, 20, 30));
  EXPECT_TRUE(list.IconMade(4));
  materials[4].Diffuse.R = 99;
  EXPECT_EQ(list.Icon(4).At(0, 0), ui::MakeRgb(10, 20, 30)) << "kept until stale";
  // Needed after a direct write to the table, as the list has no other sign that red went from 10
  // to 99.
  list.MarkStale(4);
  EXPECT_EQ(list.Icon(4).At(0, 0), ui::MakeRgb(99, 20, 30));
  EXPECT_EQ(list.Icon(0).At(5, 5), ui::kWhite);
}

}  // namespace
}  // namespace render::library
