#include "commands/edit/copy_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_run.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "geometry/record_transform.h"
#include "platform/settings_store.h"
#include "ui/spin.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

constexpr int kCopy = 32815, kCopyDrag = 32917, kCopySeries = 32918;

class CopyTest : public ::testing::Test {
 protected:
  CCopy* Command() { return dynamic_cast<CCopy*>(h.app().current_command()); }
  CCopyDlg* Dialog() { return dynamic_cast<CCopyDlg*>(h.app().CurrentOptionDialog()); }
  void Store(const std::map<std::string, double>& values) {
    for (const auto& [key, value] : values) {
      if (key.rfind("Offset", 0) == 0 || key == "Angle" || key.rfind("Magnify", 0) == 0)
        h.app().WriteProfileDouble("Copy", key, value);
      else
        h.profile().WriteInt("Copy", key, static_cast<int>(value));
    }
  }
  int Stored(const char* key, int fallback = -1) { return h.profile().GetInt("Copy", key, fallback); }
  // A selected line from (0, y) to (10, y) in a group.
  int SelectedLine(double y, int group = 1) {
    const int i = h.doc().AddLine(0, y, 10, y, 0, 0);
    h.doc().RecordAt(i)->set_group(static_cast<std::uint16_t>(group));
    h.Select(i);
    return i;
  }
  // Live lines starting at (x, y).
  int LinesFrom(double x, double y) {
    int n = 0;
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == geometry::OBJ_LINE && Get(p, line::x1) == x && Get(p, line::y1) == y) ++n;
    return n;
  }
  const PrimitiveRecord* LineFrom(double x, double y) {
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == geometry::OBJ_LINE && Get(p, line::x1) == x && Get(p, line::y1) == y) return p;
    return nullptr;
  }
  EditHarness h;
};

TEST_F(CopyTest, MenuItemsChooseTheModeForTheRunOnly) {
  const struct {
    int id, stored, tab;
  } cases[] = {{kCopyDrag, 2, 0}, {kCopySeries, 3, 1}, {kCopy, 2, 2}};
  for (const auto& c : cases) {
    Store({{"nMode", c.stored}});
    ASSERT_TRUE(h.StartMenu(c.id));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->page_switcher().current(), c.tab) << c.id;
    h.DialogCancel();
    EXPECT_FALSE(h.Running());
    // Only a confirmed dialog stores the mode.
    EXPECT_EQ(Stored("nMode"), c.stored);
  }
}

TEST_F(CopyTest, DragCopiesCopyTheLastCopyOneUndoStepEach) {
  SelectedLine(0);
  ASSERT_TRUE(h.StartMenu(kCopyDrag));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "複写の基点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "複写の目的点を指示");
  // The preview holds the selection with 500 records to spare.
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->preview().count(), 1);
  EXPECT_EQ(Command()->preview_capacity(), 1 + DraggedFigures::kSpareRecords);
  EXPECT_EQ(h.undo_steps(), 0);  // the dialog's OK stores, nothing is copied
  h.ClickAt(10, 0);
  EXPECT_EQ(LinesFrom(10, 0), 1);
  EXPECT_EQ(h.undo_steps(), 1);
  h.ClickAt(20, 5);
  EXPECT_EQ(LinesFrom(20, 5), 1);
  EXPECT_EQ(LinesFrom(0, 0), 1);
  EXPECT_EQ(h.undo_steps(), 2);
  // Undo is refused while the destination is asked for.
  EXPECT_EQ(Command()->OnUndo(0), 1);
  // The right button goes back to the base point.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(Command()->step(), 0);
  h.doc().OnEditUndo();
  EXPECT_EQ(LinesFrom(20, 5), 0);
  EXPECT_EQ(LinesFrom(10, 0), 1);
}

// Started without its dialog, COPY takes the stored options as they are:
// with "LayerChange" and "GroupChange" off a copy keeps its source's layer
// and group, whatever layer and group the options name; with the turn
// option on, the copy is turned about the base point before it is moved,
// so that it lies turned at the destination.
TEST_F(CopyTest, WithoutItsDialogACopyKeepsItsLayerAndGroupAndTurnsAboutTheBasePoint) {
  h.app().settings.bNoDialogExec = 1;
  h.app().settings.nNoDialogExecButton = 2;
  Store({{"LayerChange", 0}, {"LayerNo", 7}, {"GroupChange", 0}, {"GroupNo", 4}, {"bRotate", 1}, {"Angle", 90}});
  const int source = SelectedLine(0, 3);
  h.doc().RecordAt(source)->set_attr(5);
  ASSERT_TRUE(h.StartFromToolBar(kCopyDrag, 2));
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), "複写の基点を指示");
  h.ClickAt(0, 0);
  h.ClickAt(100, 0);
  const PrimitiveRecord* copy = LineFrom(100, 0);
  ASSERT_NE(copy, nullptr) << "no copy from the destination";
  EXPECT_NEAR(Get(copy, line::x2), 100, 1e-9);
  EXPECT_NEAR(Get(copy, line::y2), 10, 1e-9);
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->group(), 3);
}

TEST_F(CopyTest, CtrlClicksTurnThePreviewAndEightComeBackRound) {
  SelectedLine(0);
  ASSERT_TRUE(h.StartMenu(kCopyDrag));
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAt(30, 30, 1, command::kFlagCtrl);
  ASSERT_NE(Command(), nullptr);
  EXPECT_DOUBLE_EQ(Command()->ctrl_angle(), 45.0);
  EXPECT_EQ(h.undo_steps(), 0);
  // The preview hangs turned at the clicked point.
  EXPECT_NEAR(Get(Command()->preview().data(), line::x1), 30.0, 1e-9);
  EXPECT_NEAR(Get(Command()->preview().data(), line::y2), 30.0 + 10 * std::sqrt(0.5), 1e-9);
  for (int k = 1; k < 8; ++k) h.ClickAt(30, 30, 1, command::kFlagCtrl);
  EXPECT_DOUBLE_EQ(Command()->ctrl_angle(), 0.0);
  h.ClickAt(30, 30, 1, command::kFlagCtrl);
  h.ClickAt(30, 30, 2, command::kFlagCtrl);  // back by one step
  EXPECT_DOUBLE_EQ(Command()->ctrl_angle(), 0.0);
  h.ClickAt(30, 30, 1, command::kFlagCtrl);
  h.ClickAt(5, 5);  // the turned copy is placed
  const PrimitiveRecord* copy = LineFrom(5, 5);
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(Get(copy, line::x2), 5 + 10 * std::sqrt(0.5), 1e-9);
}

TEST_F(CopyTest, SeriesWithContinuedGroupsTakesTheNextFreeEach) {
  h.doc().AddLine(0, 50, 1, 50, 0, 0);
  h.doc().RecordAt(0)->set_group(2);
  SelectedLine(0, 1);
  Store({{"OffsetX", 10}, {"OffsetY", 0}, {"Number", 3}, {"GroupChange", 1},
         {"GroupContinue", 1}, {"GroupNo", 1}});
  ASSERT_TRUE(h.StartMenu(kCopySeries));
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), 1);
  const int expected[3] = {3, 4, 5};
  for (int k = 0; k < 3; ++k) {
    const PrimitiveRecord* copy = LineFrom(10.0 * (k + 1), 0);
    ASSERT_NE(copy, nullptr) << k;
    EXPECT_EQ(copy->group(), expected[k]);
  }
  EXPECT_EQ(LineFrom(0, 0)->group(), 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(LinesFrom(10, 0) + LinesFrom(20, 0) + LinesFrom(30, 0), 0);
}

// A run larger than the room left in the array: the copies are made in
// place behind the drawing's records, which grow as adding the whole run as
// one primitive grows them, and the end marker stands behind the last copy.
TEST(CopyRunTest, ARunBeyondTheRoomLeftGrowsTheArrayAsAddingItDoes) {
  constexpr int kCopies = 20000;
  EditHarness h, twin;
  for (document::COrvaneDoc* doc : {&h.doc(), &twin.doc()}) {
    doc->AddLine(0, 0, 1, 0, 0, 0);
    doc->AddLine(0, 1, 1, 1, 0, 0);
  }
  std::vector<PrimitiveRecord> expected;
  const PrimitiveRecord* previous = twin.doc().records();
  for (int k = 0; k < kCopies; ++k) {
    expected.insert(expected.end(), previous, previous + 2);
    geometry::MovePrimitives(expected.data() + 2 * k, 2, 10, 0, 0);
    previous = expected.data() + 2 * k;
  }
  ASSERT_GE(twin.doc().AddPrimitive(2 * kCopies, expected.data()), 0);
  const int capacity_before = h.doc().capacity();
  int first = -1;
  ASSERT_EQ(AppendCopyRun(
                h.doc(), 0, kCopies,
                [](PrimitiveRecord* run, int n, int) { geometry::MovePrimitives(run, n, 10, 0, 0); },
                &first),
            kCopies);
  EXPECT_EQ(first, 2);
  EXPECT_GT(h.doc().capacity(), capacity_before);
  EXPECT_EQ(h.doc().capacity(), twin.doc().capacity());
  EXPECT_EQ(h.doc().used_count(), 2 + 2 * kCopies);
  EXPECT_EQ(h.doc().live_count(), 2 + 2 * kCopies);
  EXPECT_EQ(h.doc().records()[2 + 2 * kCopies].type(), geometry::EMARK);
  for (int k : {0, 1, kCopies - 1}) {
    const PrimitiveRecord* copy = h.doc().records() + 2 + 2 * k;
    EXPECT_EQ(Get(copy, line::x1), 10.0 * (k + 1)) << k;
    EXPECT_EQ(Get(copy + 1, line::y2), 1.0) << k;
  }
}

TEST_F(CopyTest, ArrayCopiesCoverTheGrid) {
  const struct {
    const char* name;
    int nx, ny, y_check;
    std::vector<std::pair<double, double>> copies;
  } cases[] = {
      {"2 x 1", 2, 1, 1, {{10, 0}, {20, 0}, {0, 5}, {10, 5}, {20, 5}}},
      {"Y off", 2, 1, 0, {{10, 0}, {20, 0}}},
      {"negative X counts as 0", -1, 1, 1, {{0, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditHarness g;  // a drawing of its own per case
    const int i = g.doc().AddLine(0, 0, 10, 0, 0, 0);
    g.Select(i);
    g.profile().WriteInt("Copy", "nMode", 2);
    g.app().WriteProfileDouble("Copy", "OffsetX", 10);
    g.app().WriteProfileDouble("Copy", "OffsetY", 5);
    g.profile().WriteInt("Copy", "NumberX", c.nx);
    g.profile().WriteInt("Copy", "NumberY", c.ny);
    g.profile().WriteInt("Copy", "bNumYCheck", c.y_check);
    ASSERT_TRUE(g.StartMenu(kCopy));
    g.DialogOk();
    EXPECT_EQ(g.LiveCount(), 1 + static_cast<int>(c.copies.size()));
    for (const auto& [x, y] : c.copies) {
      int n = 0;
      for (const PrimitiveRecord* p : g.Live())
        if (Get(p, line::x1) == x && Get(p, line::y1) == y) ++n;
      EXPECT_EQ(n, 1) << x << ", " << y;
    }
    EXPECT_EQ(g.undo_steps(), 1);
  }
}

TEST_F(CopyTest, ZeroDisplacementsAreRefusedWithTheirMessages) {
  SelectedLine(0);
  Store({{"OffsetX", 0}, {"OffsetY", 0}, {"bOffset", 1}});
  ASSERT_TRUE(h.StartMenu(kCopySeries));
  h.DialogOk();
  EXPECT_EQ(h.last_message(), "複写間隔、または回転角度が０です。");
  ASSERT_NE(Dialog(), nullptr);  // the dialog comes back
  h.DialogPageSetChecked(CCopyDlg::kOffset, false);
  h.DialogOk();
  h.ClickAt(3, 3);
  h.ClickAt(3, 3);
  EXPECT_EQ(h.last_message(), "複写間隔が０です。");
  EXPECT_EQ(h.last_prompt(), "複写の目的点を指示");
  EXPECT_EQ(h.LiveCount(), 1);
  h.ClickAt(3, 13);  // the picked displacement (0, 10), once
  EXPECT_EQ(LinesFrom(0, 10), 1);
}

// A series or an array whose farthest copy would lose its figure (a short
// line's ends round into one point 1e25 along it, a coordinate passes the
// largest number) is refused with the beep and the dialog again, and nothing
// is copied; one the numbers take is copied with the line's ends.
TEST(CopyFar, ARunWhoseFarthestCopyWouldLoseItsFigureIsRefused) {
  struct Case {
    const char* what;
    std::map<std::string, double> values;
    double last_y;  // where the last copy lies, when copied
    bool refused;
  } cases[] = {
      {"a series along the line", {{"nMode", 1}, {"OffsetX", 1e25}, {"OffsetY", 0}, {"Number", 1}}, 0, true},
      {"a series across it", {{"nMode", 1}, {"OffsetX", 0}, {"OffsetY", 8e306}, {"Number", 2}}, 8e306 + 8e306, false},
      {"a series past the numbers", {{"nMode", 1}, {"OffsetX", 0}, {"OffsetY", 8e307}, {"Number", 3}}, 0, true},
      {"an array along the line",
       {{"nMode", 2}, {"OffsetX", 1e25}, {"OffsetY", 1000.5}, {"NumberX", 2}, {"NumberY", 1},
        {"bNumXCheck", 1}, {"bNumYCheck", 1}},
       0, true},
      {"an array across it",
       {{"nMode", 2}, {"OffsetX", 0}, {"OffsetY", 4e306}, {"NumberX", 2}, {"NumberY", 2},
        {"bNumXCheck", 1}, {"bNumYCheck", 1}},
       4e306 + 4e306, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    h.Select(h.doc().AddLine(0.5, 0.25, 10.75, 0.25, 0, 0));
    for (const auto& [key, value] : c.values) {
      if (key.rfind("Offset", 0) == 0)
        h.app().WriteProfileDouble("Copy", key, value);
      else
        h.profile().WriteInt("Copy", key, static_cast<int>(value));
    }
    h.profile().WriteInt("Copy", "bOffset", 1);
    ASSERT_TRUE(h.StartMenu(kCopy));
    h.DialogOk();
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    const auto live = h.Live();
    if (c.refused) {
      ASSERT_EQ(live.size(), 1u);
      EXPECT_EQ(h.undo_steps(), 0);
      EXPECT_NE(h.app().CurrentOptionDialog(), nullptr) << "the dialog is not back";
      EXPECT_TRUE(h.Running());
      continue;
    }
    ASSERT_GE(live.size(), 2u);
    for (const PrimitiveRecord* p : live) {
      EXPECT_EQ(Get(p, line::x2) - Get(p, line::x1), 10.25) << "a copy lost its length";
    }
    EXPECT_EQ(Get(live.back(), line::y1), c.last_y);
  }
}

// An array of more copies than a drawing can number ends the command with
// the full drawing's message before anything is copied: the moves of the
// copies were gathered first, one per copy, and 100000 by 100000 of them
// took the memory of the machine.
TEST(CopyFar, AnArrayOfMoreCopiesThanADrawingNumbersEndsWithTheFullMessage) {
  const struct {
    int nx, ny, y_check;
  } cases[] = {
      {100000, 100000, 1},
      {2147483647, 2147483647, 1},
      {2147483647, 0, 0},  // as many as a number holds: no room for them either
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " by " + std::to_string(c.ny));
    EditHarness h;
    h.Select(h.doc().AddLine(0.5, 0.25, 10.75, 0.25, 0, 0));
    h.profile().WriteInt("Copy", "nMode", 2);
    h.app().WriteProfileDouble("Copy", "OffsetX", 20.5);
    h.app().WriteProfileDouble("Copy", "OffsetY", 5.25);
    h.profile().WriteInt("Copy", "NumberX", c.nx);
    h.profile().WriteInt("Copy", "NumberY", c.ny);
    h.profile().WriteInt("Copy", "bNumXCheck", 1);
    h.profile().WriteInt("Copy", "bNumYCheck", c.y_check);
    ASSERT_TRUE(h.StartMenu(kCopy));
    h.DialogOk();
    EXPECT_EQ(h.last_message(), "データがいっぱいです。複写コマンドを終了します。");
    EXPECT_FALSE(h.Running());
    const auto live = h.Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(Get(live[0], line::x1), 0.5);
    EXPECT_EQ(Get(live[0], line::x2), 10.75);
  }
}

// One copy placed by two points, turned or not, is held to the same: a copy
// whose ends would round into one point is refused with the beep and the
// destination is asked again.
TEST(CopyFar, ACopyToAPointThatWouldLoseItsFigureAsksAgain) {
  struct Case {
    const char* what;
    int rotate;
    double angle;
    const char* destination;  // typed: a click lands on whole pixels
    bool refused;
  } cases[] = {
      {"along the line", 0, 0, "*1e25,0.25", true},
      {"turned, far both ways", 1, 30.5, "*1e25,1e25", true},
      {"far up", 0, 0, "*0.5,1e300", false},
      {"turned, far up", 1, 30.5, "*0.5,1e300", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    h.Select(h.doc().AddLine(0.5, 0.25, 10000.75, 0.25, 0, 0));
    h.profile().WriteInt("Copy", "nMode", 0);
    h.profile().WriteInt("Copy", "bOffset", 0);
    h.profile().WriteInt("Copy", "bRotate", c.rotate);
    h.app().WriteProfileDouble("Copy", "Angle", c.angle);
    ASSERT_TRUE(h.StartMenu(kCopy));
    h.DialogOk();
    h.Type("*0.5,0.25");
    h.Type(c.destination);
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(h.undo_steps(), c.refused ? 0 : 1);
    const auto live = h.Live();
    ASSERT_EQ(live.size(), c.refused ? 1u : 2u);
    for (const PrimitiveRecord* p : live)
      EXPECT_TRUE(Get(p, line::x1) != Get(p, line::x2) || Get(p, line::y1) != Get(p, line::y2));
    auto* copy = dynamic_cast<CCopy*>(h.app().current_command());
    ASSERT_NE(copy, nullptr);
    if (c.refused) EXPECT_EQ(copy->step(), 1) << "the destination is not asked again";
  }
}

// A destination typed in another drawing's window is held to the same,
// with the entry scale of that drawing applied first: a copy that would
// lose its figure there (that drawing's save would drop it) is refused
// with the beep, neither drawing changes and the destination is asked
// again; a far copy the numbers take goes across.
TEST(CopyFar, ACopyIntoAnotherDrawingThatWouldLoseItsFigureAsksAgain) {
  struct Case {
    const char* what;
    double ratio, x2;
    const char* destination;
    bool refused;
  } cases[] = {
      {"along the line", 1, 10000.75, "*1e25,0.25", true},
      {"doubled past the largest number", 2, 1e308, "*0.5,0.25", true},
      {"far up", 1, 10000.75, "*0.5,1e300", false},
      {"doubled, far up", 2, 10000.75, "*0.5,1e300", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    document::COrvaneDoc& other = h.other_doc();
    other.InitDrawingData(2000);
    other.page_settings().annotation_ratio = c.ratio;
    h.Select(h.doc().AddLine(0.5, 0.25, c.x2, 0.25, 0, 0));
    h.profile().WriteInt("Copy", "nMode", 0);
    h.profile().WriteInt("Copy", "bOffset", 0);
    ASSERT_TRUE(h.StartMenu(kCopy));
    h.DialogOk();
    h.Type("*0.5,0.25");
    h.app().SetActiveCommandView(&h.other_view());
    h.Type(c.destination);
    h.app().SetActiveCommandView(&h.view());
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(other.undo_count(), c.refused ? 0 : 1);
    EXPECT_EQ(other.live_count(), c.refused ? 0 : 1);
    EXPECT_EQ(h.LiveCount(), 1);
    auto* copy = dynamic_cast<CCopy*>(h.app().current_command());
    ASSERT_NE(copy, nullptr);
    if (c.refused) {
      EXPECT_EQ(copy->step(), 1) << "the destination is not asked again";
      EXPECT_EQ(copy->doc(), &h.doc());
    } else {
      for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(other.records(), other.used_count())) {
        const PrimitiveRecord* r = other.records() + p.index;
        EXPECT_EQ(Get(r, line::x2) - Get(r, line::x1), c.ratio * (c.x2 - 0.5));
        EXPECT_EQ(Get(r, line::y1), 1e300);
      }
    }
  }
}

// A copy of the clipped parts is held to the same: the clipped line taken
// so far off (in its own drawing, or into another drawing's window at that
// drawing's entry scale) that its ends round into one point is refused
// with the beep, nothing arrives and the destination is asked again; a far
// copy the numbers take goes across.
TEST(CopyFar, AClippedCopyThatWouldLoseItsFigureAsksAgain) {
  struct Case {
    const char* what;
    bool other;
    double ratio;
    const char* destination;
    bool refused;
  } cases[] = {
      {"along the line, its own drawing", false, 1, "*1e25,0.25", true},
      {"along the line, another drawing", true, 1, "*1e25,0.25", true},
      {"far up, another drawing", true, 1, "*0.5,1e300", false},
      {"far up, its own drawing", false, 1, "*0.5,1e300", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    document::COrvaneDoc& other = h.other_doc();
    other.InitDrawingData(2000);
    other.page_settings().annotation_ratio = c.ratio;
    const int line = h.doc().AddLine(0.5, 0.25, 10000.75, 0.25, 0, 0);
    h.doc().RecordAt(line)->set_attr(static_cast<std::uint16_t>(
        (h.doc().RecordAt(line)->attr() & ~geometry::kLayerMask) | 7));
    h.profile().WriteInt("Copy", "nMode", 0);
    h.profile().WriteInt("Copy", "bOffset", 0);
    h.profile().WriteInt("Copy", "bClipRect", 1);
    ASSERT_TRUE(h.StartMenu(kCopy));
    h.DialogOk();
    h.Type("*-10.5,-10.5");
    h.Type("*5000.5,10.5");
    ASSERT_EQ(h.last_prompt(), "複写の基点を指示");
    h.Type("*0.5,0.25");
    if (c.other) h.app().SetActiveCommandView(&h.other_view());
    h.Type(c.destination);
    h.app().SetActiveCommandView(&h.view());
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    auto* copy = dynamic_cast<CCopy*>(h.app().current_command());
    ASSERT_NE(copy, nullptr);
    if (c.other) EXPECT_EQ(other.live_count(), c.refused ? 0 : 1);
    document::COrvaneDoc& arrived = c.other ? other : h.doc();
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(arrived.records(), arrived.used_count())) {
      const PrimitiveRecord* r = arrived.records() + p.index;
      if (r->type() != geometry::OBJ_LINE) continue;
      EXPECT_TRUE(Get(r, line::x1) != Get(r, line::x2) || Get(r, line::y1) != Get(r, line::y2))
          << "a copy lost its figure";
    }
    if (c.refused) {
      EXPECT_EQ(copy->step(), 1) << "the destination is not asked again";
      EXPECT_EQ(copy->doc(), &h.doc());
    }
  }
}

TEST_F(CopyTest, DataFullEndsTheCommandKeepingEarlierCopies) {
  // 400 selected lines: the first copy fits the drawing's 2,000 records,
  // the second would need more than the drawing may grow to.
  for (int k = 0; k < 400; ++k) SelectedLine(100 + k);
  h.doc().SetRecordLimitForTesting(2000);
  Store({{"OffsetX", 0}, {"OffsetY", 1000}, {"Number", 3}});
  ASSERT_TRUE(h.StartMenu(kCopySeries));
  h.DialogOk();
  EXPECT_EQ(h.last_message(), "データがいっぱいです。複写コマンドを終了します。");
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.LiveCount(), 800);
  EXPECT_EQ(h.undo_steps(), 1);
}

TEST_F(CopyTest, ThreePointAnglePickOf270StoresMinus90) {
  SelectedLine(0);
  Store({{"nMode", 3}, {"Angle", 90}});
  ASSERT_TRUE(h.StartMenu(kCopy));
  ASSERT_TRUE(h.DialogPagePress(CCopyDlg::kRotAnglePick));
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(0, -10);
  ASSERT_NE(Command(), nullptr);
  EXPECT_DOUBLE_EQ(Command()->settings().Angle, -90.0);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->page(3).Text(CCopyDlg::kRotAngle), "-90");
}

TEST_F(CopyTest, DialogKeepsValuesAcrossTabsAndStoresTheTabShownAtOk) {
  for (int g = 1; g <= 4; ++g) h.doc().AddLine(0, g, 1, g, 0, 0), h.doc().RecordAt(g - 1)->set_group(g);
  Store({{"nMode", 2}});
  ASSERT_TRUE(h.StartMenu(kCopy));
  CCopyDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->page_switcher().current(), 2);
  // The hidden polygon clip box: 111 on the first three pages, 112 on the last.
  for (int p = 0; p < 3; ++p) EXPECT_FALSE(d->page(p).Visible(CCopyDlg::kClipPoly)) << p;
  EXPECT_FALSE(d->page(3).Visible(CCopyDlg::kClipPolyRotate));
  h.DialogPageSetText(CCopyDlg::kOffsetX, "7");
  // "*" beside the group number: groups 1-4 in use and 1 entered give 5.
  h.DialogPageSetText(CCopyDlg::kGroupNo, "1");
  h.DialogPagePress(CCopyDlg::kGroupFree);
  EXPECT_EQ(d->page(2).Text(CCopyDlg::kGroupNo), "5");
  ASSERT_TRUE(h.DialogSelectTab(3));
  ASSERT_TRUE(h.DialogSelectTab(2));
  EXPECT_EQ(d->page(2).Text(CCopyDlg::kOffsetX), "7");
  ASSERT_TRUE(h.DialogSelectTab(3));
  EXPECT_EQ(d->page(3).Text(CCopyDlg::kGroupNo), "5");
  h.DialogOk();
  EXPECT_EQ(Stored("nMode"), 3);
  EXPECT_EQ(h.profile().GetInt("COPY", "DialogPage", -1), 3);
  EXPECT_EQ(Stored("GroupNo"), 5);
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("Copy", "OffsetX", 0), 7.0);
}

// The dialog writes its values into its pages as it opens and as a tab is
// chosen; that is no change of the user's and ticks neither the layer nor
// the group box, whatever the values shown, on every page.
TEST(CopyDialogTest, OpeningAndChangingTabsTicksNoBox) {
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    EditHarness h;
    h.profile().WriteInt("Copy", "nMode", mode);
    h.profile().WriteInt("Copy", "LayerNo", 5);
    h.profile().WriteInt("Copy", "GroupNo", 3);
    h.profile().WriteInt("Copy", "LayerContinue", 1);
    h.profile().WriteInt("Copy", "GroupContinue", 1);
    ASSERT_TRUE(h.StartMenu(kCopy));
    auto* d = dynamic_cast<CCopyDlg*>(h.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    for (const int tab : {0, 1, 2, 3, mode}) {
      ASSERT_TRUE(h.DialogSelectTab(tab));
      EXPECT_FALSE(d->page(tab).Checked(CCopyDlg::kGroupCheck)) << "tab " << tab;
      if (tab == 0) EXPECT_FALSE(d->page(0).Checked(CCopyDlg::kLayerChange));
    }
    EXPECT_EQ(d->page(0).Text(CCopyDlg::kGroupNo), "3") << "the pages show the stored values";
    h.DialogOk();
    EXPECT_EQ(h.profile().GetInt("Copy", "LayerChange", -1), 0);
    EXPECT_EQ(h.profile().GetInt("Copy", "GroupChange", -1), 0);
  }
}

// What the user changes ticks the box of its row (with "bEditCheck" on;
// with it off, nothing), and only that box.
TEST(CopyDialogTest, TheUsersChangeOfAValueTicksTheBoxOfItsRow) {
  struct Case {
    const char* change;
    int tab;
    std::function<void(ui::DialogModel&)> act;
    int ticked, left;
  };
  const Case cases[] = {
      {"layer chosen from the list", 0, [](ui::DialogModel& p) { p.UserSelect(CCopyDlg::kLayerNo, 6); },
       CCopyDlg::kLayerChange, CCopyDlg::kGroupCheck},
      {"layer typed", 0, [](ui::DialogModel& p) { p.UserSetText(CCopyDlg::kLayerNo, "7"); },
       CCopyDlg::kLayerChange, CCopyDlg::kGroupCheck},
      {"layer stepped", 0, [](ui::DialogModel& p) { p.UserStep(CCopyDlg::kLayerNo, ui::kLineUp); },
       CCopyDlg::kLayerChange, CCopyDlg::kGroupCheck},
      {"連続(&M) ticked", 0, [](ui::DialogModel& p) { p.UserSetChecked(CCopyDlg::kLayerCont, true); },
       CCopyDlg::kLayerChange, CCopyDlg::kGroupCheck},
      {"group typed on the drag page", 0, [](ui::DialogModel& p) { p.UserSetText(CCopyDlg::kGroupNo, "4"); },
       CCopyDlg::kGroupCheck, CCopyDlg::kLayerChange},
      {"group typed on the rotate page", 3, [](ui::DialogModel& p) { p.UserSetText(CCopyDlg::kGroupNo, "4"); },
       CCopyDlg::kGroupCheck, 0},
      {"連続(&H) ticked", 3, [](ui::DialogModel& p) { p.UserSetChecked(CCopyDlg::kGroupCont, true); },
       CCopyDlg::kGroupCheck, 0},
      {"個別(&Q) ticked", 3, [](ui::DialogModel& p) { p.UserSetChecked(CCopyDlg::kGroupEach, true); },
       CCopyDlg::kGroupCheck, 0},
  };
  for (const Case& c : cases) {
    for (const int edit_check : {1, 0}) {
      SCOPED_TRACE(std::string(c.change) + (edit_check ? "" : ", bEditCheck off"));
      EditHarness h;
      h.app().settings.bEditCheck = edit_check;
      h.profile().WriteInt("Copy", "nMode", c.tab);
      ASSERT_TRUE(h.StartMenu(kCopy));
      auto* d = dynamic_cast<CCopyDlg*>(h.app().CurrentOptionDialog());
      ASSERT_NE(d, nullptr);
      ui::DialogModel& page = d->page(c.tab);
      c.act(page);
      EXPECT_EQ(page.Checked(c.ticked), edit_check != 0);
      if (c.left != 0) EXPECT_FALSE(page.Checked(c.left));
    }
  }
}

// With the boxes as the settings hold them, a copy keeps every attribute of
// its figure, which lies off the drawing's current ones.
TEST(CopyDialogTest, ACopyKeepsTheLayerGroupColourLineTypeAndWidthOfItsFigure) {
  EditHarness h;
  const int i = h.doc().AddLine(0.25, 1.5, 10.75, 1.5, 0, 0);
  PrimitiveRecord* source = h.doc().RecordAt(i);
  source->set_attr(5), source->set_group(3), source->set_color(3), source->set_ltype(2), source->set_width(2);
  h.Select(i);
  h.profile().WriteInt("Copy", "nMode", 0);
  ASSERT_TRUE(h.StartMenu(kCopy));
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAt(20, 30);
  const PrimitiveRecord* copy = nullptr;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_LINE && Get(p, line::x1) == 20.25) copy = p;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->group(), 3);
  EXPECT_EQ(copy->color(), 3);
  EXPECT_EQ(copy->ltype(), 2);
  EXPECT_EQ(copy->width(), 2);
}

TEST_F(CopyTest, FreeLayerButtonTakesTheFirstUnusedLayerFromTheChosenOne) {
  for (int layer : {1, 2, 4}) {
    const int i = h.doc().AddLine(0, layer, 1, layer, 0, 0);
    h.doc().RecordAt(i)->set_attr(static_cast<std::uint16_t>(layer));
  }
  Store({{"nMode", 0}});
  ASSERT_TRUE(h.StartMenu(kCopy));
  CCopyDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->page_switcher().current(), 0);
  // From layer 1: 1 and 2 are used, so 3; from 4 (used): 5.
  for (const auto& [typed, expected] : {std::pair{"1:", 3}, std::pair{"4:", 5}}) {
    h.DialogPageSetText(CCopyDlg::kLayerNo, typed);
    h.DialogPagePress(CCopyDlg::kLayerFree);
    EXPECT_EQ(draw::LayerItemNumber(d->page(0).Text(CCopyDlg::kLayerNo)), expected) << typed;
  }
}

TEST_F(CopyTest, RefusedClipConfirmationLeavesNoUndoStep) {
  h.doc().AddLine(-5, 1, 5, 1, 0, 0);
  h.app().settings.SelectKakunin = 1;
  Store({{"bClipRect", 1}, {"nMode", 0}});
  ASSERT_TRUE(h.StartMenu(kCopy));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "クリッピングの一点目を指示");
  h.ClickAt(0, 0);
  h.QueueClickAt(0, 0, 2);  // the confirmation is refused
  h.ClickAt(10, 10);
  EXPECT_EQ(h.undo_steps(), 0);
  EXPECT_EQ(h.LiveCount(), 1);
  EXPECT_EQ(h.last_prompt(), "クリッピングの一点目を指示");
}

TEST_F(CopyTest, ClipCopyPlacesTheClippedPartsOnly) {
  h.doc().AddLine(-5, 1, 5, 1, 0, 0);
  Store({{"bClipRect", 1}, {"nMode", 0}});
  ASSERT_TRUE(h.StartMenu(kCopy));
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAt(10, 10);
  EXPECT_EQ(h.undo_steps(), 1);  // the clip preview
  EXPECT_EQ(h.last_prompt(), "複写の基点を指示");
  h.ClickAt(0, 0);
  h.ClickAt(0, 20);
  // The preview gave way to the copy: one undo step, the clipped part moved.
  EXPECT_EQ(h.undo_steps(), 1);
  const PrimitiveRecord* copy = LineFrom(0, 21);
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(Get(copy, line::x2), 5.0, 1e-9);
  EXPECT_EQ(h.LiveCount(), 2);
}

TEST_F(CopyTest, DragCopyIntoAnotherDrawingScalesByTheEntryScaleRatio) {
  document::COrvaneDoc other;
  other.InitDrawingData(2000);
  other.page_settings().annotation_ratio = 1000;
  command::testing::FakeView other_view(&other);
  SelectedLine(0);
  ASSERT_TRUE(h.StartMenu(kCopyDrag));
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAtIn(other_view, 1, 1);
  ASSERT_EQ(other.used_count(), 1);
  const PrimitiveRecord* copy = other.RecordAt(0);
  EXPECT_EQ(copy->type(), geometry::OBJ_LINE);
  EXPECT_DOUBLE_EQ(Get(copy, line::x1), 1.0);
  EXPECT_DOUBLE_EQ(Get(copy, line::x2), 10001.0);
  EXPECT_EQ(other.undo_count(), 1);
  EXPECT_EQ(h.undo_steps(), 0);
  EXPECT_EQ(h.LiveCount(), 1);
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->doc(), &other);  // the command goes on there
  h.Key(command::kKeyEscape);  // back to the base point, where Undo is allowed
  other.OnEditUndo();
  EXPECT_FALSE(geometry::IsLive(*other.RecordAt(0)));
}

}  // namespace
}  // namespace commands::edit::testing
