// HEIGHT through the command harness, and the walk that sets h and t on
// the selection.
#include <gtest/gtest.h>

#include <functional>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/height_command.h"
#include "commands/model3d/model3d_commands.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"

namespace commands::model3d {
namespace {

namespace line = geometry::fields::line;
namespace ellipse = geometry::fields::ellipse;
namespace poly = geometry::fields::polyline;
using H = HeightThicknessRowIds;

// Menu id given to StartMenu. The dialog's height field has an id of its own, H::kHeight.
constexpr int kHeight = 32953;

class HeightCommandTest : public ::testing::Test {
 protected:
  HeightCommandTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  void Select(int i) {
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  // Gives the first live record of the type, or null. Callers ask again after a command or an undo
  // instead of keeping the pointer, since the record may have been replaced.
  const geometry::PrimitiveRecord* LiveOf(std::uint8_t type) {
    for (const geometry::PrimitiveRecord* r : h.Live())
      if (r->type() == type) return r;
    return nullptr;
  }
  draw::testing::DrawHarness h;
};

// The dialog's values are multiplied by unit_ratio on their way into the record: 2.5 * 10 = 25 and
// 4 * 10 = 40.
TEST_F(HeightCommandTest, SetsBothValuesTimesTheFactorInOneUndoStep) {
  h.doc().page_settings().unit_ratio = 10;
  Select(h.doc().AddLine(0, 0, 100, 0, 1, 2));
  h.profile().WriteInt("Height", "HeightFlag", 1);
  h.profile().WriteInt("Height", "ThicknessFlag", 1);
  h.app().WriteProfileDouble("Height", "Height", 2.5);
  h.app().WriteProfileDouble("Height", "Thickness", 4);
  ASSERT_TRUE(h.StartMenu(kHeight));
  // Counted after the command has started, so the one step expected below comes from OK alone.
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const geometry::PrimitiveRecord* l = LiveOf(geometry::OBJ_LINE);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Get(l, line::h), 25.0);
  EXPECT_EQ(Get(l, line::t), 40.0);
  EXPECT_EQ(h.doc().selected_count(), 0);
  // Escape leaves the command first. The single undo then has to bring back both values together,
  // 1 and 2.
  h.Key(27);
  h.doc().OnEditUndo();
  l = LiveOf(geometry::OBJ_LINE);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Get(l, line::h), 1.0);
  EXPECT_EQ(Get(l, line::t), 2.0);
}

// Twelve runs, six texts in each of the two fields. A refusal leaves the dialog open and adds no
// undo step. 1e999 is well formed but beyond the range of a double, so a check of the syntax alone
// would let it through.
TEST_F(HeightCommandTest, TypedValuesThatAreNotFiniteNumbersAreRefused) {
  // Both rows are switched on, so that the typed field is one the command would apply.
  h.profile().WriteInt("Height", "HeightFlag", 1);
  h.profile().WriteInt("Height", "ThicknessFlag", 1);
  Select(h.doc().AddLine(0, 0, 100, 0, 1, 2));
  for (const char* typed : {"nan", "inf", "-inf", "1e999", "abc", ""}) {
    for (const int field : {H::kHeight, H::kThickness}) {
      SCOPED_TRACE(std::string(typed) + (field == H::kHeight ? " as height" : " as thickness"));
      ASSERT_TRUE(h.StartMenu(kHeight));
      const int steps = h.undo_steps();
      h.DialogOk({{field, typed}});
      EXPECT_NE(h.app().CurrentOptionDialog(), nullptr);
      EXPECT_EQ(h.undo_steps(), steps);
      // Closes the dialog the refusal left open, so that the next round starts the command afresh.
      h.DialogCancel();
    }
  }
  // Checked once after all the rounds: one accepted text would show here as a value other than 1
  // or 2.
  const geometry::PrimitiveRecord* l = LiveOf(geometry::OBJ_LINE);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Get(l, line::h), 1.0);
  EXPECT_EQ(Get(l, line::t), 2.0);
}

// OK opens the undo step even when neither row is ticked, so the step count rises by one while the
// line keeps 1 and 2.
TEST_F(HeightCommandTest, BothFlagsOffChangesNothingButOpensAnUndoStep) {
  h.profile().WriteInt("Height", "HeightFlag", 0);
  h.profile().WriteInt("Height", "ThicknessFlag", 0);
  Select(h.doc().AddLine(0, 0, 100, 0, 1, 2));
  ASSERT_TRUE(h.StartMenu(kHeight));
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const geometry::PrimitiveRecord* l = LiveOf(geometry::OBJ_LINE);
  EXPECT_EQ(Get(l, line::h), 1.0);
  EXPECT_EQ(Get(l, line::t), 2.0);
}

using Records = std::vector<geometry::PrimitiveRecord>;

// A package of `kind` (0 a user's, 1 a block's) around the records of the
// given primitives.
int AddPackage(document::COrvaneDoc& doc, std::uint8_t kind, const std::vector<Records>& members) {
  Records package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  Set(&package[0], geometry::fields::package::packageid, kind);
  // The members follow the head directly, and the head's nrec counts itself as well: two lines of
  // one record each give a package of 3. The first member is therefore at the package's index + 1.
  for (const Records& m : members) package.insert(package.end(), m.begin(), m.end());
  package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
  return doc.AddPrimitive(static_cast<int>(package.size()), package.data());
}

// `count` is the room handed to `make`, which must not write beyond it. The number `make` returns
// is what it used, and the buffer is cut to that.
Records Made(int count, const std::function<int(geometry::PrimitiveRecord*)>& make) {
  Records b(count);
  b.resize(make(b.data()));
  return b;
}

// Calls the walk directly, without the dialog, so 30 and 40 arrive as given with no length factor.
TEST(SelectionHeight, EllipsesKeepTheirValuesUnlessInAUserPackage) {
  draw::testing::DrawHarness h;
  document::COrvaneDoc& doc = h.doc();
  // The thickness is h0 + 1, so ellipse_of(7) carries the same 7 and 8 as the loose ellipse and
  // arc.
  auto ellipse_of = [&](double h0) {
    return Made(2, [&](geometry::PrimitiveRecord* b) {
      return doc.MakeEllipse(b, 0, 0, 10, 5, 0, h0, h0 + 1);
    });
  };
  const int e = doc.AddEllipse(0, 0, 10, 5, 0, 7, 8);
  const int arc = doc.AddEllipticArc(0, 0, 10, 5, 0, 0, 90, 7, 8);
  const int user = AddPackage(doc, 0, {ellipse_of(7)});
  const int block = AddPackage(doc, 1, {ellipse_of(7)});
  // A polyline built by hand: a head with nrec 3 and two segments marked as its members, ending at
  // x 10 and x 20.
  std::vector<geometry::PrimitiveRecord> pl(3);
  pl[0].set_type(geometry::OBJ_POLYLINE);
  pl[0].set_nrec(3);
  for (int i = 1; i < 3; ++i) {
    pl[i].set_type(geometry::OBJ_LINE);
    pl[i].set_flag(geometry::kFlagMember);
    pl[i].set_nrec(1);
    Set(&pl[i], line::x2, 10.0 * i);
  }
  const int p = doc.AddPrimitive(3, pl.data());
  // The cases below add offsets to these indices, so a figure that could not be added must stop
  // the test here.
  for (int at : {e, arc, user, block, p}) ASSERT_GE(at, 0);
  doc.SelectAll(1, 0, 1);
  SetSelectionHeightAndThickness(&doc, 1, 1, 30, 40);
  const struct {
    const char* what;
    int at;
    double h, t;
  } cases[] = {
      {"ellipse", e, 7, 8},
      {"elliptic arc", arc, 7, 8},
      {"ellipse in a user package", user + 1, 30, 40},
      {"ellipse in a block's package", block + 1, 7, 8},
      {"polyline head", p, 30, 40},
      {"first segment", p + 1, 30, 40},
      {"second segment", p + 2, 30, 40},
  };
  for (const auto& c : cases) {
    // The ellipse fields are used to read lines and polyline heads too, which relies on h and t
    // having the same place in all these records.
    const geometry::PrimitiveRecord* r = doc.RecordAt(c.at);
    EXPECT_EQ(Get(r, ellipse::h), c.h) << c.what;
    EXPECT_EQ(Get(r, ellipse::t), c.t) << c.what;
  }
}

// "図面" of the height or thickness row, then a click on a figure: the
// dialog comes back showing the figure's value over the length factor.
class HeightPickTest : public HeightCommandTest {
 protected:
  void PickAt(int button, double x, double y) {
    ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
    // The button's work is run to the end before the click, so that the command is already waiting
    // for a figure when the point arrives.
    h.app().CurrentOptionDialog()->PressButton(button);
    h.RunUntilIdle();
    h.ClickAt(x, y);
  }
  // The view finds `index` at (x, y); for a package, the pick's fuller
  // answer names the member that was hit.
  void Shows(double x, double y, int index, int member = -1) {
    // The two scripts have different keys, the screen pixel for `picks` and the world point for
    // `entities`. Both are filled so that either way of asking finds the same figure.
    const command::Point2i px = command::testing::FakeView::WorldToScreen(x, y);
    h.view().picks[{px.x, px.y}] = index;
    h.view().picks_script.entities[command::testing::FakePicks::At({x, y})] = {index, member};
  }
  // Needs an open dialog; the tests assert that there is one before they call this.
  std::string Field(int id) { return h.app().CurrentOptionDialog()->Text(id); }
};

// The reverse of setting: the record's value is divided by unit_ratio, so 250 shows as 2.5 and 330
// as 3.3.
TEST_F(HeightPickTest, TakesTheValueOfThePickedFigure) {
  h.doc().page_settings().unit_ratio = 100;
  const int text = h.doc().AddText("A", 0, 0, 250);
  // Its ends lie at z 50 and 70, yet the height row is expected to show 0: z is not taken for a
  // height.
  const int line3d = h.doc().Add3DLine(100, 0, 50, 200, 0, 70);
  const int line = h.doc().AddLine(0, 300, 100, 300, 120, 330);
  const int user = AddPackage(h.doc(), 0,
                              {Made(1, [&](geometry::PrimitiveRecord* b) {
                                 return h.doc().MakeLine(b, 0, 0, 10, 0, 1000, 2000);
                               }),
                               Made(1, [&](geometry::PrimitiveRecord* b) {
                                 return h.doc().MakeLine(b, 0, 5, 10, 5, 700, 900);
                               })});
  Shows(0, 0, text);
  Shows(150, 0, line3d);
  Shows(50, 300, line);
  // user + 2 is the second member, after the head and the first line. Its 700 and 900 show as 7
  // and 9; reading the first member by mistake would show 10 and 20.
  Shows(5, 500, user, user + 2);
  Shows(5, 600, user);  // no member reported: the head's values (none)
  const struct {
    const char* what;
    double x, y;
    int button, field;
    const char* shown;
  } cases[] = {
      {"text: its z height", 0, 0, H::kHeightPick, H::kHeight, "2.5"},
      {"3D line", 150, 0, H::kHeightPick, H::kHeight, "0"},
      {"line height", 50, 300, H::kHeightPick, H::kHeight, "1.2"},
      {"line thickness", 50, 300, H::kThicknessPick, H::kThickness, "3.3"},
      {"member of a user package", 5, 500, H::kHeightPick, H::kHeight, "7"},
      {"member's thickness", 5, 500, H::kThicknessPick, H::kThickness, "9"},
      {"package without a member", 5, 600, H::kHeightPick, H::kHeight, "0"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(h.StartMenu(kHeight)) << c.what;
    PickAt(c.button, c.x, c.y);
    ASSERT_NE(h.app().CurrentOptionDialog(), nullptr) << c.what;
    EXPECT_EQ(Field(c.field), c.shown) << c.what;
    h.DialogCancel();
    EXPECT_FALSE(h.Running()) << c.what;
  }
}

TEST_F(HeightPickTest, AMissBeepsAndAsksAgainThenEditCheckTicksTheRow) {
  h.app().settings.bEditCheck = 1;
  // The row starts unticked, so the tick found at the end can only come from the pick.
  h.profile().WriteInt("Height", "HeightFlag", 0);
  const int line = h.doc().AddLine(0, 0, 100, 0, 40, 0);
  Shows(50, 0, line);
  ASSERT_TRUE(h.StartMenu(kHeight));
  const int beeps = h.beeps();
  // Nothing is scripted at (500, 500). The miss beeps and the dialog stays away, as the command
  // still waits for a figure; the next click needs no new press of the button.
  PickAt(H::kHeightPick, 500, 500);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  h.ClickAt(50, 0);
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(Field(H::kHeight), "40");
  EXPECT_TRUE(h.app().CurrentOptionDialog()->Checked(H::kHeightCheck));
}

TEST_F(HeightCommandTest, NoRoomForTheUndoCopySetsTheValuesWithoutUndo) {
  h.profile().WriteInt("Height", "HeightFlag", 1);
  h.app().WriteProfileDouble("Height", "Height", 9);
  int lines = 0;
  // Fills the drawing until a second copy of its records cannot fit. With a capacity of 100 the
  // loop runs while up to 55 records are used, and 56 doubled is 112. The capacity is read anew
  // each time, as it may grow with the lines.
  while (h.doc().used_count() * 2 <= h.doc().capacity() + 10) {
    // The count moves on in a statement of its own: read and moved in one
    // call's arguments, each compiler would draw other lines.
    const double y = 5.0 * lines++;
    Select(h.doc().AddLine(0, y, 10, y + 5.0, 1, 0));
  }
  // Holds the store at its present capacity, so that it cannot grow to make room for the undo
  // copy.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  ASSERT_TRUE(h.StartMenu(kHeight));
  h.DialogOk();
  EXPECT_EQ(h.last_message(), platform::MessageText(51300));
  int changed = 0;
  for (const geometry::PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_LINE && Get(r, line::h) == 9.0) ++changed;
  // Every line has the new height, and the live count below equals the number of lines, so no
  // partial copy was left behind.
  EXPECT_EQ(changed, lines);
  EXPECT_EQ(static_cast<int>(h.Live().size()), lines);
}

}  // namespace
}  // namespace commands::model3d
