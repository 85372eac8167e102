#include "commands/edit/delete_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "platform/atomic_file.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

constexpr int kDelete = 32813, kSelected = 33282, kInside = 33283, kOutside = 33284;

class DeleteTest : public ::testing::Test {
 protected:
  CDelete* Command() { return dynamic_cast<CDelete*>(h.app().current_command()); }
  CDeleteModeDlg* Dialog() { return dynamic_cast<CDeleteModeDlg*>(h.app().CurrentOptionDialog()); }
  // Through the dialog: a kind, a clip shape and a layer text.
  void DialogChoose(int kind, int shape, const std::string& layer = "1") {
    CDeleteModeDlg* d = Dialog();
    ASSERT_NE(d, nullptr);
    static constexpr int kRadios[4] = {CDeleteModeDlg::kRadioSelection, CDeleteModeDlg::kRadioLayer,
                                       CDeleteModeDlg::kRadioInside, CDeleteModeDlg::kRadioOutside};
    d->UserSetChecked(kRadios[kind], true);
    d->UserSelect(CDeleteModeDlg::kShape, shape);
    d->UserSetText(CDeleteModeDlg::kLayer, layer);
    d->PressButton(1);
    h.RunUntilIdle();
  }
  EditHarness h;
};

TEST_F(DeleteTest, RectangleInsideDeletesAndCutsAndUndoBringsBack) {
  const int inside = h.doc().AddLine(2, 2, 5, 5, 0, 0);
  const int crossing = h.doc().AddLine(-5, 5, 5, 5, 0, 0);
  const int outside = h.doc().AddLine(20, 20, 30, 20, 0, 0);
  ASSERT_TRUE(h.StartMenu(kInside));
  EXPECT_EQ(h.last_prompt(), "矩形範囲の基点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "矩形範囲の終点を指示");
  h.ClickAt(10, 10);
  EXPECT_FALSE(h.IsLive(inside));
  EXPECT_FALSE(h.IsLive(crossing));
  EXPECT_TRUE(h.IsLive(outside));
  // The crossing line leaves its outside piece, unlinked and new.
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 2u);
  const PrimitiveRecord* piece = live.back();
  EXPECT_EQ(Get(piece, line::x1), -5.0);
  EXPECT_NEAR(Get(piece, line::x2), 0.0, 1e-12);
  EXPECT_EQ(piece->flag(), 0);
  EXPECT_EQ(piece->linkno(), 0);
  // The command asks for the next region.
  EXPECT_EQ(h.last_prompt(), "矩形範囲の基点を指示");
  EXPECT_EQ(h.undo_steps(), 1);
  h.ClickAt(0, 0, 2);  // right button at a first point: ends (menu start)
  EXPECT_FALSE(h.Running());
  h.doc().OnEditUndo();
  EXPECT_EQ(h.LinesAt(2), 1);   // inside
  EXPECT_EQ(h.LinesAt(5), 1);   // crossing, whole again
  EXPECT_EQ(h.LinesAt(20), 1);  // outside
  EXPECT_EQ(h.LiveCount(), 3);
}

TEST_F(DeleteTest, RectangleOutsideKeepsTheInsideAndCutsCircles) {
  h.doc().AddLine(2, 2, 5, 5, 0, 0);
  const int far = h.doc().AddLine(40, 40, 50, 50, 0, 0);
  h.doc().AddCircle(10, 5, 3, 0, 0);  // crosses x = 10 twice
  ASSERT_TRUE(h.StartMenu(kOutside));
  h.ClickAt(0, 0);
  h.ClickAt(10, 10);
  EXPECT_FALSE(h.IsLive(far));
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0]->type(), geometry::OBJ_LINE);
  // One arc inside the rectangle: from 90 to 270 degrees.
  EXPECT_EQ(live[1]->type(), geometry::OBJ_ARC);
  EXPECT_NEAR(Get(live[1], circle::sdeg), 90.0, 1e-9);
  EXPECT_NEAR(Get(live[1], circle::edeg), 270.0, 1e-9);
}

TEST(DeleteSelectionTest, AnyIdWithASelectionDeletesItAtOnce) {
  for (int id : {kDelete, kSelected, kInside, kOutside}) {
    EditHarness h;
    const int a = h.doc().AddLine(0, 0, 1, 1, 0, 0);
    const int b = h.doc().AddLine(0, 0, 2, 1, 0, 0);
    h.Select(a);
    ASSERT_TRUE(h.StartMenu(id)) << id;
    EXPECT_FALSE(h.IsLive(a)) << id;
    EXPECT_TRUE(h.IsLive(b)) << id;
    EXPECT_FALSE(h.Running()) << id;
    EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr) << id;
    EXPECT_EQ(h.doc().selected_count(), 0) << id;
    EXPECT_EQ(h.undo_steps(), 1) << id;
  }
}

TEST_F(DeleteTest, NoDialogFlagMapsTheLastKind) {
  // Through the dialog once, so that the last kind is 3.
  ASSERT_TRUE(h.StartMenu(kDelete));
  DialogChoose(3, 2);
  CDelete* cmd = Command();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->kind(), 3);
  EXPECT_EQ(cmd->shape(), 2);
  EXPECT_EQ(h.last_prompt(), "円の中心を指示");
  h.ClickAt(0, 0, 2);  // circle, right at the centre: back to the dialog
  ASSERT_NE(Dialog(), nullptr);
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
  // The menu's outside clip still uses a rectangle.
  ASSERT_TRUE(h.StartMenu(kOutside));
  EXPECT_EQ(Command()->shape(), 0);
  EXPECT_EQ(h.last_prompt(), "矩形範囲の基点を指示");
}

TEST_F(DeleteTest, LayerTextOfTheDialog) {
  struct Case {
    const char* text;
    int layer;
  } cases[] = {{"12:壁", 12}, {"0:x", -1}, {"999", 255}, {"abc", -1}, {"7", 7}};
  for (const Case& c : cases) EXPECT_EQ(CDeleteModeDlg::LayerOfText(c.text), c.layer) << c.text;
}

// A click on a kind shows its row (the layer for kind 1, the clip shape for
// 2 and 3) and the kind taken is the one clicked last, whatever the dialog
// opened with.
TEST_F(DeleteTest, KindClicksShowTheirRowsAndDecide) {
  using Dlg = CDeleteModeDlg;
  static constexpr int kRadios[4] = {Dlg::kRadioSelection, Dlg::kRadioLayer, Dlg::kRadioInside,
                                     Dlg::kRadioOutside};
  ASSERT_TRUE(h.StartMenu(kDelete));
  Dlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  for (const int kind : {2, 1, 3, 0, 2}) {
    d->UserSetChecked(kRadios[kind], true);
    EXPECT_EQ(d->Visible(Dlg::kLayer), kind == 1) << kind;
    EXPECT_EQ(d->Visible(Dlg::kShape), kind >= 2) << kind;
    EXPECT_EQ(d->Enabled(Dlg::kShape), kind >= 2) << kind;
  }
  const int focus_before = h.view().focus_taken;
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_prompt(), "矩形範囲の基点を指示");
  // The closed dialog gives the focus back to the drawing, whose next click
  // then answers the prompt.
  EXPECT_GT(h.view().focus_taken, focus_before);
  // The right button brings the dialog back, open with the clip inside; a
  // click on the selection takes that.
  h.ClickAt(0, 0, 2);
  d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->Visible(Dlg::kShape));
  d->UserSetChecked(Dlg::kRadioSelection, true);
  EXPECT_FALSE(d->Checked(Dlg::kRadioInside));
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(Command()->kind(), 0);
}

TEST_F(DeleteTest, DeleteByLayerAndRefusedLayerText) {
  const int on12 = h.doc().AddLine(0, 0, 1, 1, 0, 0);
  h.doc().RecordAt(on12)->set_attr(12);
  h.doc().AddLine(0, 2, 2, 2, 0, 0);  // on layer 1
  ASSERT_TRUE(h.StartMenu(kDelete));
  // A text beginning with 0 beeps and keeps the dialog.
  const int beeps = h.beeps();
  DialogChoose(1, 0, "0:");
  EXPECT_EQ(h.beeps(), beeps + 1);
  ASSERT_NE(Dialog(), nullptr);
  DialogChoose(1, 0, "12:");
  EXPECT_EQ(h.LiveCount(), 1);
  EXPECT_EQ(h.LinesAt(2), 1);
  EXPECT_EQ(h.undo_steps(), 1);
  ASSERT_NE(Dialog(), nullptr);  // the dialog again
  h.DialogCancel();
}

// A layer picked from the layer list, not typed, is the one deleted: the
// pick puts the item's text in the edit field the dialog reads (the field
// kept the text of the layer shown first, and that layer was deleted).
TEST_F(DeleteTest, ALayerPickedFromTheListIsTheOneDeleted) {
  const int on12 = h.doc().AddLine(0, 0, 1, 1, 0, 0);
  h.doc().RecordAt(on12)->set_attr(12);
  h.doc().AddLine(0, 2, 2, 2, 0, 0);  // on layer 1, shown first in the list
  ASSERT_TRUE(h.StartMenu(kDelete));
  CDeleteModeDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(CDeleteModeDlg::kRadioLayer, true);
  d->UserSelect(CDeleteModeDlg::kLayer, 11);  // items start at layer 1
  d->PressButton(1);
  h.RunUntilIdle();
  // (The deletion moves the layer's figures behind the others first.)
  EXPECT_EQ(h.LiveCount(), 1);
  EXPECT_EQ(h.LinesAt(2), 1);
  ASSERT_NE(Dialog(), nullptr);
  h.DialogCancel();
}

TEST_F(DeleteTest, PolygonWithListMenuAndItsOwnUndo) {
  const int inside = h.doc().AddLine(4, 1, 5, 2, 0, 0);
  const int outside = h.doc().AddLine(20, 20, 21, 21, 0, 0);
  ASSERT_TRUE(h.StartMenu(kDelete));
  DialogChoose(2, 1);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(99, 99);
  EXPECT_EQ(Command()->edges(), 2);
  // The drawing's Undo takes the last vertex back (an older step is there,
  // so the drawing offers its Undo at all).
  h.doc().BeginUndoStep();
  const int undo_steps = h.undo_steps();
  h.doc().OnEditUndo();
  EXPECT_EQ(h.undo_steps(), undo_steps);
  EXPECT_EQ(Command()->edges(), 1);
  h.ClickAt(5, 10);
  h.ClickAt(0, 0, 2);
  ASSERT_FALSE(h.frame().list_menus.empty());
  EXPECT_EQ(h.frame().list_menus.back().items, "継続\n一つ戻る\n-\n図形を閉じて終了\n");
  h.PickListItem(3);  // the separator counts
  EXPECT_FALSE(h.IsLive(inside));
  EXPECT_TRUE(h.IsLive(outside));
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
}

TEST_F(DeleteTest, PolygonBufferFullEndsWithMessage) {
  ASSERT_TRUE(h.StartMenu(kDelete));
  DialogChoose(2, 1);
  h.ClickAt(0, 0);
  for (int i = 1; i <= 199; ++i) h.ClickAt(i, (i % 2) * 5);
  ASSERT_TRUE(h.Running());
  EXPECT_EQ(Command()->edges(), 199);
  h.ClickAt(300, 0);
  EXPECT_FALSE(h.Running());
  EXPECT_NE(h.last_message().find("データがいっぱいです"), std::string::npos);
}

TEST_F(DeleteTest, CircleClipCountsTheBoundaryAsInside) {
  ASSERT_TRUE(h.StartMenu(kDelete));
  DialogChoose(2, 2);
  // Also in a view whose drafter turns its frame: the circle keeps its
  // centre and radius in the drawing.
  for (double angle : {0.0, 30.0}) {
    h.view().drafter = angle != 0;
    h.view().drafter_angle = angle;
    const int on_boundary = h.doc().AddPoint(10, 0, 0, 0);
    const int beyond = h.doc().AddPoint(10.001, 0, 0, 0);
    h.ClickAt(0, 0);
    h.ClickAt(0, 10);
    EXPECT_FALSE(h.IsLive(on_boundary)) << angle;
    EXPECT_TRUE(h.IsLive(beyond)) << angle;
  }
}

TEST_F(DeleteTest, RightButtonUndoesOnlyTheCommandsOwnStep) {
  // An older step of someone else: a line at y 7 drawn.
  const int older = h.doc().AddLine(0, 7, 1, 7, 0, 0);
  h.doc().BeginUndoStep();
  h.doc().MarkPrimitiveCreated(older, 1);
  const int a = h.doc().AddLine(0, 3, 1, 3, 0, 0);
  ASSERT_TRUE(h.StartMenu(kSelected));
  CDelete* cmd = Command();
  ASSERT_NE(cmd, nullptr);
  h.Select(a);
  cmd->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  EXPECT_EQ(h.LinesAt(3), 0);
  // The application's Undo brings the line back; the right button must then
  // not take the older step away.
  h.doc().OnEditUndo();
  EXPECT_EQ(h.LinesAt(3), 1);
  cmd->OnSelectionDone(2, &h.view());
  h.RunUntilIdle();
  EXPECT_EQ(h.LinesAt(7), 1);
  EXPECT_EQ(h.LinesAt(3), 1);

  // Without an Undo in between the right button restores the deletion.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
    if (h.doc().records()[p.index].Get<double>(24) == 3) h.Select(p.index);
  cmd->OnSelectionDone(1, &h.view());
  EXPECT_EQ(h.LinesAt(3), 0);
  cmd->OnSelectionDone(2, &h.view());
  EXPECT_EQ(h.LinesAt(3), 1);
  EXPECT_EQ(h.LinesAt(7), 1);
}

TEST_F(DeleteTest, SystemKindsAreNeverClipped) {
  PrimitiveRecord r[2] = {};
  for (int type : {geometry::OBJ_OVERLAY, geometry::OBJ_DIM, geometry::OBJ_LEADER}) {
    r[0].Clear();
    r[0].set_type(static_cast<std::uint8_t>(type));
    r[0].set_nrec(1);
    h.doc().AddPrimitive(1, r);
  }
  const int before = h.LiveCount();
  ASSERT_TRUE(h.StartMenu(kOutside));
  h.ClickAt(100, 100);
  h.ClickAt(110, 110);
  EXPECT_EQ(h.LiveCount(), before);
}

// The view's drafter turns its frame by the angle whose cosine is 0.6 and
// sine 0.8. Clicks at (0, 0) and (10, 5) of the frame (the drawing's (0, 0)
// and (2, 11)) span a rectangle whose corners in the drawing are (0, 0),
// (6, 8), (2, 11) and (-4, 3).
TEST_F(DeleteTest, RectangleClipFollowsTheDrafterRotatedFrame) {
  h.view().drafter = true;
  h.view().drafter_angle = std::atan2(0.8, 0.6) * 180.0 / M_PI;
  const int inside = h.doc().AddLine(0.5, 5, 1.5, 6, 0, 0);
  // Inside the drawing-aligned box of the two clicks, outside the turned one.
  const int beside = h.doc().AddLine(1.5, 0.5, 1.9, 0.9, 0, 0);
  const int crossing = h.doc().AddLine(-10, 5.5, 10, 5.5, 0, 0);
  ASSERT_TRUE(h.StartMenu(kInside));
  h.ClickAt(0, 0);
  h.ClickAt(10, 5);
  EXPECT_FALSE(h.IsLive(inside));
  EXPECT_TRUE(h.IsLive(beside));
  EXPECT_FALSE(h.IsLive(crossing));
  // The crossing line keeps its two outer pieces, cut at the turned edges
  // (-4, 3)-(2, 11) and (0, 0)-(6, 8).
  std::vector<std::pair<double, double>> pieces;
  for (const PrimitiveRecord* p : h.Live())
    if (Get(p, line::y1) == 5.5)
      pieces.emplace_back(std::min(Get(p, line::x1), Get(p, line::x2)),
                          std::max(Get(p, line::x1), Get(p, line::x2)));
  std::sort(pieces.begin(), pieces.end());
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].first, -10.0);
  EXPECT_NEAR(pieces[0].second, -2.125, 1e-9);
  EXPECT_NEAR(pieces[1].first, 4.125, 1e-9);
  EXPECT_EQ(pieces[1].second, 10.0);
}

// A tool-bar button pressed with the button the settings name starts DELA
// without its dialog, by the last kind.
TEST_F(DeleteTest, NoDialogStartThroughTheToolBar) {
  h.app().settings.bNoDialogExec = 1;
  h.app().settings.nNoDialogExecButton = 2;
  auto* dela = dynamic_cast<CDelete*>(h.app().GetCommand("DELA"));
  ASSERT_NE(dela, nullptr);
  struct Case {
    int last_kind;
    int button;
    bool dialog;      // the option dialog opens
    bool selecting;   // a selection is asked for
    const char* prompt;
  } cases[] = {
      {0, 2, false, true, nullptr},
      {1, 2, true, false, nullptr},
      {2, 2, false, false, "矩形範囲の基点を指示"},
      {3, 2, false, false, "矩形範囲の基点を指示"},
      {2, 1, true, false, nullptr},  // another button: the dialog as usual
  };
  for (const Case& c : cases) {
    dela->set_kind(c.last_kind);
    const std::size_t dialogs = h.frame().option_dialog_requests.size();
    h.frame().prompts.clear();
    ASSERT_TRUE(h.StartFromToolBar(kDelete, c.button)) << c.last_kind;
    EXPECT_EQ(h.frame().option_dialog_requests.size() > dialogs, c.dialog) << c.last_kind;
    EXPECT_EQ(h.app().input_mode() == 1, c.selecting) << c.last_kind;
    if (c.prompt) {
      EXPECT_EQ(h.last_prompt(), c.prompt) << c.last_kind;
      EXPECT_EQ(Command()->kind(), c.last_kind);
      EXPECT_EQ(Command()->shape(), 0);
    }
    if (Dialog()) h.DialogCancel();
    if (h.Running()) h.app().current_command()->End();
    h.RunUntilIdle();
  }
}

TEST_F(DeleteTest, PolygonStaysPaintedOverRepaintsOfItsDrawing) {
  ASSERT_TRUE(h.StartMenu(kDelete));
  DialogChoose(2, 1);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(10, 10);
  CDelete* cmd = Command();
  ASSERT_NE(cmd, nullptr);
  // Each edge is drawn as it is entered.
  ASSERT_EQ(h.view().records_drawn.size(), 2u);
  EXPECT_EQ(Get(h.view().records_drawn[1].data(), line::x2), 10.0);
  EXPECT_EQ(Get(h.view().records_drawn[1].data(), line::y2), 10.0);
  // A repaint of a view of the drawing gets the whole polygon again.
  cmd->DrawOver(nullptr, &h.view());
  ASSERT_EQ(h.view().records_drawn.size(), 3u);
  EXPECT_EQ(h.view().records_drawn.back().size(), 2u);
  // A view of another drawing gets nothing.
  document::COrvaneDoc other;
  other.InitDrawingData(100);
  command::testing::FakeView other_view(&other);
  cmd->DrawOver(nullptr, &other_view);
  EXPECT_TRUE(other_view.records_drawn.empty());
  // Taking a vertex back repaints the view, and the polygon is one edge.
  const int invalidations = h.view().invalidations;
  h.doc().BeginUndoStep();
  h.doc().OnEditUndo();
  EXPECT_GT(h.view().invalidations, invalidations);
  cmd->DrawOver(nullptr, &h.view());
  EXPECT_EQ(h.view().records_drawn.back().size(), 1u);
}


// The file a drawing saves to, as bytes.
std::string SavedBytes(document::COrvaneDoc* doc, const std::string& name) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("orv_delete_" + std::to_string(::getpid()) + "_" + name + ".mpx");
  fileio::DrawingFileState state;
  std::string bytes;
  EXPECT_TRUE(fileio::SaveDrawing(path, doc, &state, false)) << name;
  EXPECT_TRUE(platform::ReadWholeFile(path, &bytes)) << name;
  std::filesystem::remove(path);
  return bytes;
}

TEST(DeleteSelectionTest, DrawingSavedAfterUndoingTheDeletionIsTheOriginal) {
  EditHarness h;
  for (int i = 0; i < 5; ++i) h.doc().AddLine(i, 0, i, 1, 0, 0);
  h.doc().AddCircle(0, 0, 3, 0, 0);
  const std::string original = SavedBytes(&h.doc(), "original");
  for (int index = 0; index < 6; ++index) h.Select(index);
  ASSERT_TRUE(h.StartMenu(kDelete));
  EXPECT_EQ(h.LiveCount(), 0);
  const std::string deleted = SavedBytes(&h.doc(), "deleted");
  EXPECT_NE(deleted, original);

  h.doc().OnEditUndo();
  EXPECT_EQ(h.LiveCount(), 6);
  const std::string undone = SavedBytes(&h.doc(), "undone");
  ASSERT_EQ(undone.size(), original.size());
  // The same records in the same order; each head carries the level of the
  // undone deletion (deleted-at -1) where the original had none.
  std::vector<std::size_t> differences;
  for (std::size_t i = 0; i < original.size(); ++i) {
    if (undone[i] == original[i]) continue;
    differences.push_back(i);
    EXPECT_EQ(original[i], '\0') << i;
    EXPECT_EQ(undone[i], '\xFF') << i;
  }
  ASSERT_EQ(differences.size(), 6u);
  EXPECT_EQ(differences.back() - differences.front(), 5 * geometry::kRecordSize);

  h.doc().OnEditRedo();
  EXPECT_EQ(h.LiveCount(), 0);
  EXPECT_EQ(SavedBytes(&h.doc(), "redone"), deleted);
}

}  // namespace
}  // namespace commands::edit::testing
