/*
 * Runs the delete command on a small drawing and checks which figures stay live, how often it
 * beeps and how many undo steps result. A test adds figures, scripts what a pick at a point finds,
 * starts the command through its menu number and then clicks. A selection standing at the start is
 * deleted at once without clicks, so the moment at which figures are selected decides which path
 * runs.
 */
#include "commands/edit/delete_primitive.h"

#include <gtest/gtest.h>

#include "commands/edit/tests/edit_test_support.h"
#include "document/attribute_tables.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
constexpr int kSingleDelete = 32915;

class DelTest : public ::testing::Test {
 protected:
  // Null when no command is running or another one is current, so a test asserts it before using
  // the request.
  CDeletePrimitive* Command() {
    return dynamic_cast<CDeletePrimitive*>(h.app().current_command());
  }
  EditHarness h;
};

TEST_F(DelTest, PicksDeleteOneAtATimeAndRightButtonTakesBackTheLast) {
  const int a = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  const int b = h.doc().AddLine(0, 5, 10, 5, 0, 0);
  h.PickAt(5, 0, a);
  h.PickAt(5, 5, b);
  ASSERT_TRUE(h.StartMenu(kSingleDelete));
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(h.last_prompt(), "図形を選択してください");
  EXPECT_EQ(Command()->request().input_kind, 9);
  h.ClickAt(5, 0);
  h.ClickAt(5, 5);
  EXPECT_FALSE(h.IsLive(a));
  EXPECT_FALSE(h.IsLive(b));
  EXPECT_EQ(h.undo_steps(), 2);
  h.ClickAt(50, 50, 2);  // only the second comes back
  EXPECT_EQ(h.LinesAt(0), 0);
  // Line a at y = 0 stays deleted, since the right button undoes just the newest of the two steps.
  EXPECT_EQ(h.LinesAt(5), 1);
  ASSERT_TRUE(h.Running());
  h.ClickAt(50, 50, 2);  // the next right button ends DEL
  EXPECT_FALSE(h.Running());
}

TEST_F(DelTest, EmptySpaceBeepsAndEnds) {
  ASSERT_TRUE(h.StartMenu(kSingleDelete));
  const int beeps = h.beeps();
  h.ClickAt(70, 70);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_FALSE(h.Running());
}

// A figure on a locked layer is not picked: the click beeps and ends DEL,
// and the figure stays.
TEST_F(DelTest, FigureOnALockedLayerStays) {
  const int a = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  // Or-ing sets the lock bit and leaves the layer's other flags as they were.
  h.doc().layer_table()[h.doc().RecordAt(a)->layer()].bytes[document::layer_entry::kFlags] |=
      document::layer_entry::kLocked;
  h.PickAt(5, 0, a);
  ASSERT_TRUE(h.StartMenu(kSingleDelete));
  const int beeps = h.beeps();
  h.ClickAt(5, 0);
  EXPECT_TRUE(h.IsLive(a));
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_FALSE(h.Running());
}

TEST_F(DelTest, DimensionPackageGoesWithItsDimension) {
  PrimitiveRecord dim[1] = {};
  dim[0].set_type(geometry::OBJ_DIM);
  dim[0].set_nrec(1);
  // The shared number 7 ties the two together: the package below carries it as its reference
  // number.
  dim[0].Set<std::uint16_t>(document::kDimRefNoOffset, 7);
  const int d = h.doc().AddPrimitive(1, dim);
  PrimitiveRecord package[2] = {};
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(2);
  package[0].bytes[document::kKindOffset] = document::kDimensionPackage;
  package[0].Set<std::uint16_t>(document::kRefNoOffset, 7);
  package[1].set_type(geometry::OBJ_LINE);
  package[1].set_nrec(1);
  const int p = h.doc().AddPrimitive(2, package);
  ASSERT_EQ(FindDeletePartner(h.doc(), p), d);
  h.PickAt(1, 1, p);
  ASSERT_TRUE(h.StartMenu(kSingleDelete));
  h.ClickAt(1, 1);
  EXPECT_FALSE(h.IsLive(p));
  EXPECT_FALSE(h.IsLive(d));
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  // One undo is enough to bring both figures back because they went in a single step.
  EXPECT_EQ(h.LiveCount(), 2);
}

TEST_F(DelTest, SelectedFigureOnlyBeepsUnderACommand) {
  const int a = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  const int b = h.doc().AddLine(0, 5, 10, 5, 0, 0);
  h.PickAt(5, 0, a);
  ASSERT_TRUE(h.StartMenu(kSingleDelete));
  // Selecting must follow the start of the command; a selection made earlier would be deleted by
  // the start itself.
  h.Select(a);
  const int beeps = h.beeps();
  h.ClickAt(5, 0);
  EXPECT_TRUE(h.IsLive(a));
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_TRUE(h.Running());
  EXPECT_TRUE(h.IsLive(b));
}

TEST_F(DelTest, SelectionWithoutCommandIsDeletedWithoutStartingDel) {
  const int a = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.Select(a);
  ASSERT_TRUE(h.StartMenu(kSingleDelete));
  EXPECT_FALSE(h.IsLive(a));
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.undo_steps(), 1);
  EXPECT_TRUE(h.doc().IsModified());
}

}  // namespace
}  // namespace commands::edit::testing
