#include <gtest/gtest.h>

#include <vector>

#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "document/tests/doc_fakes.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace document {
namespace {

using namespace geometry;

class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(), 1);
    doc.AddView(&view);
  }

  // A live line made as a command makes it, in the open step.
  int CreateLine(double x) {
    const int index = doc.AddLine(x, 0, x + 1, 0, 0, 0);
    doc.MarkPrimitiveCreated(index, 1);
    return index;
  }

  // Live primitives of the array, by their x1.
  std::vector<double> LiveLines() const {
    std::vector<double> xs;
    for (PrimitiveSpan p : WalkLivePrimitives(doc.records(), doc.used_count()))
      xs.push_back(Get(doc.records() + p.index, fields::line::x1));
    return xs;
  }

  // Primitives (not freed) in the undo buffer.
  std::vector<const PrimitiveRecord*> Buffered() const {
    std::vector<const PrimitiveRecord*> out;
    for (PrimitiveSpan p : WalkPrimitives(doc.undo_records(), doc.undo_used()))
      if (doc.undo_records()[p.index].type() != OBJ_FREE) out.push_back(doc.undo_records() + p.index);
    return out;
  }

  FakeApplication app;
  ScopedDocumentApplication scoped_app{&app};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped_services{&services};
  COrvaneDoc doc;
  RecordingDocumentView view;
};

TEST_F(UndoTest, CreateThenDeleteUndoAndRedo) {
  doc.BeginUndoStep();  // step A
  const int line = CreateLine(5);
  doc.BeginUndoStep();  // step B
  ASSERT_EQ(doc.DeletePrimitive(line, 1), 0);
  EXPECT_EQ(doc.RecordAt(line)->type(), OBJ_FREE);
  ASSERT_EQ(Buffered().size(), 1u);
  EXPECT_EQ(Buffered()[0]->delundo(), 1);
  EXPECT_EQ(Buffered()[0]->creundo(), 2);
  EXPECT_EQ(doc.undo_count(), 2);

  // First undo: the line comes back at the end of the array, deleted-at -1,
  // created-at 1; it is drawn, nothing is erased.
  doc.OnEditUndo();
  EXPECT_EQ(LiveLines(), std::vector<double>{5});
  ASSERT_EQ(doc.used_count(), 1);  // compaction closed the freed slot first
  const PrimitiveRecord& back = *doc.RecordAt(0);
  EXPECT_EQ(back.delundo(), -1);
  EXPECT_EQ(back.creundo(), 1);
  EXPECT_TRUE(Buffered().empty());
  EXPECT_EQ(view.Count("DrawOrErase"), 1);
  EXPECT_EQ(view.Count("DrawOrEraseAt"), 0);
  EXPECT_EQ(doc.undo_count(), 1);
  EXPECT_EQ(doc.redo_count(), 1);
  ASSERT_FALSE(services.prompt_texts.empty());
  EXPECT_EQ(services.prompt_texts.back(), "直前の操作を取り消しました");
  EXPECT_EQ(app.repaints, 1);

  // Second undo: erased and moved to the buffer with created-at -1.
  view.calls.clear();
  doc.OnEditUndo();
  EXPECT_TRUE(LiveLines().empty());
  ASSERT_EQ(Buffered().size(), 1u);
  EXPECT_EQ(Buffered()[0]->creundo(), -1);
  EXPECT_EQ(view.Count("DrawOrEraseAt"), 1);
  EXPECT_EQ(doc.undo_count(), 0);
  EXPECT_EQ(doc.redo_count(), 2);
  EXPECT_FALSE(doc.OnUpdateEditUndo());
  EXPECT_TRUE(doc.OnUpdateEditRedo());

  // Redo twice: the state after B, the line in the buffer at deleted-at 1.
  doc.OnEditRedo();
  EXPECT_EQ(LiveLines(), std::vector<double>{5});
  EXPECT_EQ(services.prompt_texts.back(), "直前のUNDOを取り消しました");
  doc.OnEditRedo();
  EXPECT_TRUE(LiveLines().empty());
  ASSERT_EQ(Buffered().size(), 1u);
  EXPECT_EQ(Buffered()[0]->delundo(), 1);
  EXPECT_EQ(Buffered()[0]->creundo(), 2);
  EXPECT_EQ(doc.undo_count(), 2);
  EXPECT_EQ(doc.redo_count(), 0);
}

TEST_F(UndoTest, LevelScaleSkipsZero) {
  doc.BeginUndoStep();
  const int line = CreateLine(1);
  doc.LowerUndoLevels();  // 1 -> -1: the creation is undone
  EXPECT_EQ(Buffered().size(), 1u);
  EXPECT_EQ(Buffered()[0]->creundo(), -1);
  EXPECT_EQ(doc.RecordAt(line)->type(), OBJ_FREE);
  doc.AgeUndoLevels();  // -1 -> 1: it comes back
  EXPECT_EQ(LiveLines(), std::vector<double>{1});
  EXPECT_EQ(doc.RecordAt(doc.used_count() - 1)->creundo(), 1);
}

TEST_F(UndoTest, CreatedAndDeletedInOneStepIsNeitherDrawnNorErased) {
  doc.BeginUndoStep();
  const int line = CreateLine(1);
  doc.DeletePrimitive(line, 1);
  view.calls.clear();
  doc.OnEditUndo();
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(LiveLines().empty());
  doc.OnEditRedo();
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(LiveLines().empty());
}

TEST_F(UndoTest, LevelsAgeOutAfterUndoMaxSteps) {
  app.undo_max = 3;
  doc.BeginUndoStep();
  const int made = CreateLine(1);
  const int gone = CreateLine(2);
  doc.BeginUndoStep();
  doc.DeletePrimitive(gone, 1);
  doc.BeginUndoStep();
  doc.BeginUndoStep();
  ASSERT_EQ(Buffered().size(), 1u);  // deleted-at 3 still restorable
  EXPECT_EQ(doc.RecordAt(made)->creundo(), 0);  // creation level 4: permanent
  doc.BeginUndoStep();  // the third step after the deletion frees it
  EXPECT_TRUE(Buffered().empty());
  for (int i = 0; i < 5; ++i) doc.BeginUndoStep();
  EXPECT_EQ(doc.undo_count(), 3);
}

// As many steps as are kept can all be undone and then all redone: the
// oldest undone step sits at the last level kept and still comes back.
TEST_F(UndoTest, EveryKeptStepUndoesAndRedoesInFull) {
  app.undo_max = 3;
  doc.BeginUndoStep();  // A: line 1
  int line = CreateLine(1);
  for (double x : {2.0, 3.0}) {  // B, C: the next line replaces the last
    doc.BeginUndoStep();
    const int previous = line;
    line = CreateLine(x);
    ASSERT_EQ(doc.DeletePrimitive(previous, 1), 0);
  }
  const std::vector<std::vector<double>> undone = {{2}, {1}, {}};
  for (const std::vector<double>& expected : undone) {
    doc.OnEditUndo();
    EXPECT_EQ(LiveLines(), expected) << doc.undo_count();
  }
  EXPECT_EQ(doc.redo_count(), 3);
  const std::vector<std::vector<double>> redone = {{1}, {2}, {3}};
  for (const std::vector<double>& expected : redone) {
    doc.OnEditRedo();
    EXPECT_EQ(LiveLines(), expected) << doc.redo_count();
  }
  EXPECT_EQ(doc.undo_count(), 3);
}

TEST_F(UndoTest, NewStepDiscardsUndoneSteps) {
  doc.BeginUndoStep();
  const int kept = CreateLine(1);
  doc.BeginUndoStep();
  CreateLine(2);
  doc.DeletePrimitive(kept, 1);
  doc.OnEditUndo();  // line 2's creation and line 1's deletion undone
  EXPECT_EQ(LiveLines(), std::vector<double>{1});
  doc.BeginUndoStep();
  EXPECT_EQ(doc.redo_count(), 0);
  EXPECT_TRUE(Buffered().empty());  // the undone creation is freed
  doc.Compact();
  ASSERT_EQ(doc.used_count(), 1);
  EXPECT_EQ(doc.RecordAt(0)->delundo(), 0);  // the undone deletion is final
  EXPECT_EQ(doc.RecordAt(0)->creundo(), 2);
}

TEST_F(UndoTest, CommandsAndTheInputLoopComeFirst) {
  doc.BeginUndoStep();
  CreateLine(1);

  app.synchronous_input = true;
  doc.OnEditUndo();
  EXPECT_EQ(services.beeps.size(), 1u);
  EXPECT_EQ(doc.undo_count(), 1);
  app.synchronous_input = false;

  FakeCommand command;
  command.undo_answer = 1;
  app.command = &command;
  doc.OnEditUndo();
  EXPECT_EQ(command.undo_calls, 1);
  EXPECT_EQ(doc.undo_count(), 1);
  EXPECT_EQ(LiveLines(), std::vector<double>{1});

  // A command that lets the document undo keeps its indexes: no compaction.
  command.undo_answer = 0;
  const int free_slot = doc.AddLine(9, 9, 9, 9, 0, 0);
  doc.RecordAt(free_slot)->set_type(OBJ_FREE);
  const int used = doc.used_count();
  doc.OnEditUndo();
  EXPECT_EQ(command.undo_calls, 2);
  EXPECT_EQ(doc.undo_count(), 0);
  EXPECT_EQ(doc.used_count(), used);

  // Nothing happens at a count of 0, not even the command is asked.
  doc.OnEditUndo();
  EXPECT_EQ(command.undo_calls, 2);
}

// A drawing saved and then undone or redone holds what its file does not,
// so closing must ask: every step taken back or brought again marks it
// changed. Nothing to take back, a refused undo or one the running command
// took for itself leaves the mark as it was.
TEST_F(UndoTest, UndoAndRedoAfterASaveMarkTheDrawingChanged) {
  doc.BeginUndoStep();
  CreateLine(1);
  doc.BeginUndoStep();
  CreateLine(2);
  const struct {
    const char* what;
    bool undo;
  } steps[] = {{"undo after the save", true}, {"undo back to nothing", true}, {"redo after the save", false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    doc.SetModifiedFlag(false);  // saved
    if (step.undo) doc.OnEditUndo();
    else doc.OnEditRedo();
    EXPECT_TRUE(doc.IsModified());
  }

  doc.SetModifiedFlag(false);
  doc.OnEditRedo();
  doc.OnEditRedo();
  doc.SetModifiedFlag(false);
  doc.OnEditRedo();  // nothing left to bring again
  EXPECT_FALSE(doc.IsModified()) << "a redo with nothing to redo";
  app.synchronous_input = true;
  doc.OnEditUndo();
  EXPECT_FALSE(doc.IsModified()) << "an undo refused during the input loop";
  app.synchronous_input = false;
  FakeCommand command;
  command.undo_answer = 1;
  app.command = &command;
  doc.OnEditUndo();
  EXPECT_FALSE(doc.IsModified()) << "an undo the command took for itself";
  EXPECT_EQ(LiveLines(), (std::vector<double>{1, 2}));
  app.command = nullptr;
}

// A command whose input step is held to one drawing takes undo and redo
// only from that drawing; another drawing undoes and redoes its own step.
TEST_F(UndoTest, CommandHeldToAnotherDrawingIsNotAskedByThisOne) {
  COrvaneDoc other;
  ASSERT_EQ(other.InitDrawingData(), 1);
  const struct {
    const char* name;
    const COrvaneDoc* held_to;
    bool asked;
  } cases[] = {{"input from any drawing", nullptr, true},
               {"input held to this drawing", &doc, true},
               {"input held to another drawing", &other, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc.BeginUndoStep();
    CreateLine(3);
    const std::size_t lines = LiveLines().size();
    FakeCommand command;
    command.undo_answer = command.redo_answer = 1;
    app.command = &command;
    app.command_input_drawing = c.held_to;
    doc.OnEditUndo();
    EXPECT_EQ(command.undo_calls, c.asked ? 1 : 0);
    EXPECT_EQ(LiveLines().size(), c.asked ? lines : lines - 1) << "the drawing's own undo";
    if (c.asked) {
      // The step undone without the command, for the redo to ask it.
      app.command = nullptr;
      doc.OnEditUndo();
      app.command = &command;
    }
    doc.OnEditRedo();
    EXPECT_EQ(command.redo_calls, c.asked ? 1 : 0);
    EXPECT_EQ(LiveLines().size(), c.asked ? lines - 1 : lines) << "the drawing's own redo";
    app.command = nullptr;
    app.command_input_drawing = nullptr;
    if (c.asked) doc.OnEditRedo();
    ASSERT_EQ(LiveLines().size(), lines);
  }
}

TEST_F(UndoTest, IdleSelectionIsResetAndClearedFirst) {
  app.idle_select = true;
  app.idle_state = 1;
  doc.BeginUndoStep();
  const int line = CreateLine(1);
  CreateLine(2);
  doc.SetPrimitiveFlags(line, kFlagSelected, 1);
  doc.CountSelected();
  doc.OnEditUndo();
  EXPECT_EQ(app.idle_state, 0);
  EXPECT_EQ(app.restarts, 1);
  EXPECT_EQ(doc.selected_count(), 0);
  EXPECT_EQ(view.Count("DrawOrEraseAt"), 3);  // the deselected redraw, then two erasures
}

TEST_F(UndoTest, RestoredPrimitiveOnALockedLayerIsDrawnAsLocked) {
  doc.BeginUndoStep();
  doc.current_attributes().layer = 7;
  const int line = CreateLine(1);
  doc.BeginUndoStep();
  doc.DeletePrimitive(line, 1);
  doc.layer_table()[7].bytes[layer_entry::kFlags] |= layer_entry::kLocked;
  view.calls.clear();
  doc.OnEditUndo();
  EXPECT_EQ(view.Names(), std::vector<std::string>{"DrawUndoRecord"});
}

TEST_F(UndoTest, UndoBufferGrowthRule) {
  ASSERT_EQ(doc.AllocUndoBuffer(5000), 1);
  std::vector<PrimitiveRecord> run(3000);
  for (auto& r : run) r.set_type(CMARK);
  run[0].set_type(OBJ_LINE);
  // 0 + 3000 + 1000 < 5000: no growth.
  EXPECT_EQ(doc.AppendToUndoBuffer(3000, run.data()), 0);
  EXPECT_EQ(doc.undo_capacity(), 5000);
  EXPECT_EQ(doc.undo_records()[3000].type(), EMARK);
  // 3000 + 1000 + 1000 = 5000 is not below 5000: grows to 5000 + max(2500, 6000).
  EXPECT_EQ(doc.AppendToUndoBuffer(1000, run.data()), 3000);
  EXPECT_EQ(doc.undo_capacity(), 11000);
  EXPECT_EQ(doc.undo_used(), 4000);
  EXPECT_EQ(doc.undo_records()[4000].type(), EMARK);
}

TEST_F(UndoTest, FullUndoBufferKeepsTheDeletedPrimitiveRestorable) {
  doc.BeginUndoStep();
  const int line = CreateLine(3);
  doc.BeginUndoStep();
  doc.SetRecordLimitForTesting(5000);  // the buffer cannot grow
  std::vector<PrimitiveRecord> filler(3999);
  filler[0].set_type(OBJ_FREE);
  filler[0].set_nrec(3999);
  ASSERT_GE(doc.AppendToUndoBuffer(3999, filler.data()), 0);

  EXPECT_EQ(doc.DeletePrimitive(line, 1), -1);
  EXPECT_EQ(doc.RecordAt(line)->type(), OBJ_LINE);  // kept, not live
  EXPECT_EQ(doc.RecordAt(line)->delundo(), 1);
  EXPECT_TRUE(LiveLines().empty());

  doc.OnEditUndo();
  EXPECT_EQ(LiveLines(), std::vector<double>{3});
  EXPECT_EQ(view.Count("DrawOrEraseAt"), 1);  // drawn again where it stayed
  doc.OnEditRedo();
  // Compaction emptied the buffer meanwhile: the redone deletion lands there.
  EXPECT_TRUE(LiveLines().empty());
  ASSERT_EQ(Buffered().size(), 1u);
  EXPECT_EQ(Buffered()[0]->delundo(), 1);
}

TEST_F(UndoTest, FullArrayKeepsTheCopyInTheUndoBuffer) {
  doc.BeginUndoStep();
  const int line = CreateLine(4);
  doc.BeginUndoStep();
  ASSERT_EQ(doc.DeletePrimitive(line, 1), 0);
  // Fill the array up to its growth point and forbid growing.
  doc.SetRecordLimitForTesting(doc.capacity());
  std::vector<PrimitiveRecord> big(doc.capacity() - 1000 - doc.used_count());
  big[0].set_type(OBJ_FREE);
  big[0].set_nrec(static_cast<std::uint16_t>(1));
  for (auto& r : big) r.set_nrec(1);
  ASSERT_GE(doc.AddPrimitive(static_cast<int>(big.size()) - 1, big.data()), 0);

  app.command = nullptr;
  FakeCommand command;  // keeps the array uncompacted, so it stays full
  app.command = &command;
  doc.OnEditUndo();
  EXPECT_TRUE(LiveLines().empty());
  ASSERT_EQ(Buffered().size(), 1u);  // the copy is kept
  EXPECT_EQ(Buffered()[0]->delundo(), -1);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "ﾒﾓﾘが足りません。ﾃﾞｰﾀを保存してｱﾌﾟﾘｹｰｼｮﾝを終了してください。");

  // Redo puts the levels back; once there is room, undo brings it back.
  doc.OnEditRedo();
  ASSERT_EQ(Buffered().size(), 1u);
  EXPECT_EQ(Buffered()[0]->delundo(), 1);
  doc.SetRecordLimitForTesting(0);
  doc.OnEditUndo();
  EXPECT_EQ(LiveLines(), std::vector<double>{4});
}

TEST_F(UndoTest, ClearUndoFreesWhatIsNotLiveAndStartsAfresh) {
  doc.BeginUndoStep();
  const int a = CreateLine(1);
  CreateLine(2);
  doc.BeginUndoStep();
  doc.DeletePrimitive(a, 1);
  doc.OnEditUndo();
  doc.OnEditUndo();  // both lines' creation undone: they wait in the buffer
  CreateLine(3);
  doc.RecordAt(doc.used_count() - 1)->set_creundo(-2);  // an undone creation still in the array
  doc.ClearUndo();
  EXPECT_EQ(doc.undo_capacity(), 5000);
  EXPECT_EQ(doc.undo_used(), 0);
  EXPECT_EQ(doc.used_count(), 0);
  EXPECT_EQ(doc.redo_count(), 2);  // counts untouched
  doc.ResetUndoCounts();
  EXPECT_EQ(doc.redo_count(), 0);
}

TEST_F(UndoTest, SelectionAndRunsAreMarkedAndDeletedTogether) {
  doc.BeginUndoStep();
  const int a = doc.AddLine(1, 0, 0, 0, 0, 0);
  const int b = doc.AddLine(2, 0, 0, 0, 0, 0);
  const int c = doc.AddLine(3, 0, 0, 0, 0, 0);
  doc.SetPrimitiveFlags(a, kFlagSelected, 1);
  doc.SetPrimitiveFlags(c, kFlagSelected, 1);
  doc.MarkSelectionCreated(1);
  EXPECT_EQ(doc.RecordAt(a)->creundo(), 1);
  EXPECT_EQ(doc.RecordAt(b)->creundo(), 0);
  doc.MarkCreatedFrom(-5, 2);  // a negative start counts as 0
  EXPECT_EQ(doc.RecordAt(b)->creundo(), 2);

  doc.BeginUndoStep();
  EXPECT_EQ(doc.DeleteSelection(1), 0);
  EXPECT_EQ(LiveLines(), std::vector<double>{2});
  ASSERT_EQ(Buffered().size(), 2u);
  EXPECT_EQ(Buffered()[0]->flag() & kFlagSelected, 0);  // deleting clears the selection bit
  EXPECT_EQ(doc.DeleteFrom(b, 1), 0);
  EXPECT_TRUE(LiveLines().empty());
  EXPECT_EQ(Buffered().size(), 3u);

  doc.OnEditUndo();
  EXPECT_EQ(LiveLines(), (std::vector<double>{1, 3, 2}));  // back at the end, in buffer order
}

TEST_F(UndoTest, CompactClosesGapsInOrderAndRecounts) {
  // live A (selected), freed 2-record arc, live B, undone-creation C, freed D at the end
  const int a = doc.AddLine(1, 0, 0, 0, 0, 0);
  const int arc = doc.AddArc(0, 0, 1, 0, 90, 0, 0);
  const int b = doc.AddLine(2, 0, 0, 0, 0, 0);
  const int c = doc.AddLine(3, 0, 0, 0, 0, 0);
  const int d = doc.AddCircle(0, 0, 1, 0, 0);
  doc.SetPrimitiveFlags(a, kFlagSelected, 1);
  doc.RecordAt(arc)->set_type(OBJ_FREE);
  doc.RecordAt(c)->set_creundo(-1);
  doc.RecordAt(d)->set_type(OBJ_FREE);
  (void)b;
  EXPECT_EQ(doc.Compact(), 1);
  EXPECT_EQ(doc.used_count(), 3);
  EXPECT_EQ(doc.live_count(), 2);
  EXPECT_EQ(doc.selected_count(), 1);
  EXPECT_EQ(doc.RecordAt(3)->type(), EMARK);
  EXPECT_EQ(Get(doc.RecordAt(1), fields::line::x1), 2.0);
  EXPECT_EQ(Get(doc.RecordAt(2), fields::line::x1), 3.0);
}


// --- Deleting a selection and opening a step, each in one walk of a store.

// A drawing for the deletion cases: lines 0-5 (line 3 on a locked layer),
// a 4-record polyline, an arc, an undone creation still in the array, and a
// deleted primitive already waiting in the undo buffer.
void BuildDeletionDrawing(COrvaneDoc* doc) {
  ASSERT_EQ(doc->InitDrawingData(), 1);
  doc->BeginUndoStep();
  for (int i = 0; i < 6; ++i) doc->MarkPrimitiveCreated(doc->AddLine(i, 0, i, 1, 0, 0), 1);
  doc->RecordAt(3)->set_attr(9);  // layer 9
  doc->layer_table()[9].bytes[layer_entry::kFlags] |= layer_entry::kLocked;
  PrimitiveRecord polyline[4];
  const double xs[4] = {0, 1, 2, 3}, ys[4] = {0, 1, 0, 1};
  ASSERT_EQ(doc->MakePolyline(polyline, 4, xs, ys, 0, 0, 0, 0, 0), 4);
  ASSERT_EQ(doc->AddPrimitive(4, polyline), 6);
  ASSERT_EQ(doc->AddArc(0, 0, 1, 0, 90, 0, 0), 10);
  doc->RecordAt(doc->AddLine(7, 0, 7, 1, 0, 0))->set_creundo(-1);  // index 11, not live
  doc->BeginUndoStep();
  ASSERT_EQ(doc->DeletePrimitive(doc->AddLine(8, 0, 8, 1, 0, 0), 1), 0);
  doc->BeginUndoStep();
}

std::vector<std::uint8_t> Bytes(const PrimitiveRecord* records, int count) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records);
  return {bytes, bytes + static_cast<std::size_t>(count) * kRecordSize};
}

// The array and the undo buffer, each with its end marker.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> Stores(const COrvaneDoc& doc) {
  return {Bytes(doc.records(), doc.used_count() + 1),
          Bytes(doc.undo_records(), doc.undo_used() + 1)};
}

TEST_F(UndoTest, DeletingASelectionEqualsDeletingItsPrimitivesOneByOne) {
  const struct {
    const char* name;
    std::vector<int> selected;  // head indexes
  } cases[] = {
      {"nothing", {}},
      {"first line", {0}},
      {"locked layer too", {1, 3}},
      {"polyline and arc", {6, 10}},
      {"undone creation is not live", {11}},
      {"everything", {0, 1, 2, 3, 4, 5, 6, 10, 11}},
  };
  for (const auto& c : cases) {
    COrvaneDoc batch, single;
    BuildDeletionDrawing(&batch);
    BuildDeletionDrawing(&single);
    for (int index : c.selected) {
      batch.SetPrimitiveFlags(index, kFlagSelected, 1);
      single.SetPrimitiveFlags(index, kFlagSelected, 1);
    }
    const int expected_records = batch.CountSelectedRecords();
    int records = -1;
    EXPECT_EQ(batch.DeleteSelection(1, &records), 0) << c.name;
    EXPECT_EQ(records, expected_records) << c.name;
    for (int index : c.selected)
      if (IsLive(*single.RecordAt(index))) {
        ASSERT_EQ(single.DeletePrimitive(index, 1), 0);
      }
    EXPECT_EQ(Stores(batch), Stores(single)) << c.name;
  }
}

TEST_F(UndoTest, SelectionTheUndoBufferCannotTakeWholeGoesOneByOne) {
  COrvaneDoc batch, single;
  for (COrvaneDoc* d : {&batch, &single}) {
    BuildDeletionDrawing(d);
    for (int index : {0, 1, 2}) d->SetPrimitiveFlags(index, kFlagSelected, 1);
    // Room for one line below the growth point, and no growing.
    std::vector<PrimitiveRecord> filler(d->undo_capacity() - 1002 - d->undo_used());
    filler[0].set_type(OBJ_FREE);
    filler[0].set_nrec(static_cast<std::uint16_t>(filler.size()));
    ASSERT_GE(d->AppendToUndoBuffer(static_cast<int>(filler.size()), filler.data()), 0);
    d->SetRecordLimitForTesting(d->undo_capacity());
  }
  EXPECT_EQ(batch.DeleteSelection(1), -1);
  EXPECT_EQ(single.DeletePrimitive(0, 1), 0);
  EXPECT_EQ(single.DeletePrimitive(1, 1), -1);
  EXPECT_EQ(single.DeletePrimitive(2, 1), -1);
  EXPECT_EQ(Stores(batch), Stores(single));
  EXPECT_EQ(batch.RecordAt(0)->type(), OBJ_FREE);  // the first went to the buffer
  EXPECT_EQ(batch.RecordAt(2)->delundo(), 1);       // the others stay, not live
  EXPECT_EQ(batch.RecordAt(2)->flag() & kFlagSelected, 0);
}

// Deletes the primitives of the runs one by one, as DeletePrimitiveRuns
// must match; the number the undo buffer refused.
int DeleteRunsOneByOne(COrvaneDoc* doc, const std::vector<PrimitiveSpan>& runs) {
  int refused = 0;
  for (const PrimitiveSpan& run : runs)
    for (PrimitiveSpan p : WalkPrimitives(doc->records(), run.index + run.count, run.index))
      if (doc->DeletePrimitive(p.index, 1) < 0) ++refused;
  return refused;
}

// Room kept ahead takes the deletions it was kept for without another
// growth, with or without a buffer before, also where the room is a block
// freed a moment ago full of stale records, and the drawing, the undo buffer
// and Undo end as without it; beyond the record limit nothing is kept.
TEST_F(UndoTest, ReservedUndoRoomTakesTheDeletionsWithoutGrowing) {
  constexpr int kLines = 60000;  // a large block, past one growth of the buffer
  const struct {
    const char* name;
    bool had_buffer, stale_block_freed;
  } cases[] = {{"without a buffer", false, false},
               {"with a buffer", true, false},
               {"with a buffer, over a freed block", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool had_buffer = c.had_buffer;
    COrvaneDoc reserved, plain;
    for (COrvaneDoc* d : {&reserved, &plain}) {
      ASSERT_EQ(d->InitDrawingData(), 1);
      if (!had_buffer) d->FreeUndoBuffer();
      for (int i = 0; i < kLines; ++i) d->AddLine(i, 0, i, 1, 0, 0);
      d->BeginUndoStep();
    }
    if (c.stale_block_freed) {
      // An undo buffer's block of the reserved room's size, freed with
      // records in it.
      geometry::RecordBuffer freed;
      ASSERT_TRUE(freed.GrowReusing(kLines + 1001));
      for (int i = 0; i < freed.capacity(); ++i) {
        freed[i] = *reserved.RecordAt(i % kLines);
        freed[i].set_delundo(3);
      }
    }
    ASSERT_TRUE(reserved.ReserveUndoRoom(kLines));
    const int capacity = reserved.undo_capacity();
    EXPECT_GE(capacity, kLines + 1001);
    for (COrvaneDoc* d : {&reserved, &plain})
      for (int i = 0; i < kLines; ++i) ASSERT_EQ(d->DeletePrimitive(i, 1), 0);
    EXPECT_EQ(reserved.undo_capacity(), capacity);
    EXPECT_EQ(Stores(reserved), Stores(plain));
    reserved.OnEditUndo();
    plain.OnEditUndo();
    EXPECT_EQ(Stores(reserved), Stores(plain));
  }
  COrvaneDoc limited;
  ASSERT_EQ(limited.InitDrawingData(), 1);
  const int capacity = limited.undo_capacity();
  limited.SetRecordLimitForTesting(capacity + 10);
  EXPECT_FALSE(limited.ReserveUndoRoom(capacity));
  EXPECT_EQ(limited.undo_capacity(), capacity);
  EXPECT_FALSE(limited.ReserveUndoRoom(-1));
}

TEST_F(UndoTest, DeletingRunsEqualsDeletingTheirPrimitivesOneByOne) {
  const struct {
    const char* name;
    std::vector<PrimitiveSpan> runs;
  } cases[] = {
      {"nothing", {}},
      {"three lines in one run", {{0, 3}}},
      {"runs apart, one ending in the polyline", {{1, 1}, {4, 6}}},
      {"polyline and arc", {{6, 6}}},
      {"a run ending inside the arc takes it whole", {{6, 5}}},
      {"not live and freed heads inside", {{12, 2}}},
      {"everything", {{0, 14}}},
  };
  for (const auto& c : cases) {
    COrvaneDoc runs, single;
    BuildDeletionDrawing(&runs);
    BuildDeletionDrawing(&single);
    EXPECT_EQ(runs.DeletePrimitiveRuns(c.runs, 1), 0) << c.name;
    EXPECT_EQ(DeleteRunsOneByOne(&single, c.runs), 0) << c.name;
    EXPECT_EQ(Stores(runs), Stores(single)) << c.name;
  }
}

TEST_F(UndoTest, RunsTheUndoBufferCannotTakeWholeGoOneByOne) {
  COrvaneDoc runs, single;
  for (COrvaneDoc* d : {&runs, &single}) {
    BuildDeletionDrawing(d);
    // Room for one line below the growth point, and no growing.
    std::vector<PrimitiveRecord> filler(d->undo_capacity() - 1002 - d->undo_used());
    filler[0].set_type(OBJ_FREE);
    filler[0].set_nrec(static_cast<std::uint16_t>(filler.size()));
    ASSERT_GE(d->AppendToUndoBuffer(static_cast<int>(filler.size()), filler.data()), 0);
    d->SetRecordLimitForTesting(d->undo_capacity());
  }
  EXPECT_EQ(runs.DeletePrimitiveRuns({{0, 3}}, 1), 2);
  EXPECT_EQ(DeleteRunsOneByOne(&single, {{0, 3}}), 2);
  EXPECT_EQ(Stores(runs), Stores(single));
  EXPECT_EQ(runs.RecordAt(0)->type(), OBJ_FREE);  // the first went to the buffer
  EXPECT_EQ(runs.RecordAt(2)->delundo(), 1);       // the others stay, not live
}

// Two steps on top of the open one, both undone: the open step creates a
// line, the next one creates another and deletes the primitive at index 4.
void AddTwoUndoneSteps(COrvaneDoc* d) {
  d->MarkPrimitiveCreated(d->AddLine(20, 0, 20, 1, 0, 0), 1);
  d->BeginUndoStep();
  d->MarkPrimitiveCreated(d->AddLine(21, 0, 21, 1, 0, 0), 1);
  d->DeletePrimitive(4, 1);
  d->OnEditUndo();
  d->OnEditUndo();
}

TEST_F(UndoTest, OpeningAStepDropsUndoneStepsAndAgesLevelsAsTheTwoPassesDo) {
  // Undone creations and deletions in both stores, levels of several steps.
  auto build = [](COrvaneDoc* d) {
    BuildDeletionDrawing(d);
    d->SetPrimitiveFlags(1, kFlagSelected, 1);
    d->DeleteSelection(1);
    AddTwoUndoneSteps(d);
    ASSERT_EQ(d->redo_count(), 2);
  };
  COrvaneDoc fused, two_passes;
  build(&fused);
  build(&two_passes);
  fused.BeginUndoStep();
  two_passes.set_undo_count(two_passes.undo_count() + 1);
  two_passes.set_redo_count(0);
  two_passes.DiscardRedo();
  two_passes.AgeUndoLevels();
  EXPECT_EQ(Stores(fused), Stores(two_passes));
  EXPECT_EQ(fused.live_count(), two_passes.live_count());
  EXPECT_EQ(fused.undo_count(), two_passes.undo_count());
  EXPECT_EQ(fused.redo_count(), 0);
}

// A walk that opens the step at some figure ages the ones it has passed
// when the step opens (reading them only when one carries a level) and
// each later one as it reaches it; the drawing then ends as opening the
// step at once leaves it, wherever the step opens.
TEST_F(UndoTest, OpeningAStepInPartsEqualsOpeningItAtOnce) {
  // Figures of no level first and last; between them levels of several
  // steps, a polyline, undone creations and deletions in both stores, and a
  // deletion a full buffer left in the array.
  auto build = [](COrvaneDoc* d) {
    ASSERT_EQ(d->InitDrawingData(), 1);
    for (int i = 0; i < 3; ++i) d->AddLine(i, 0, i, 1, 0, 0);
    d->BeginUndoStep();
    for (int i = 3; i < 6; ++i) d->MarkPrimitiveCreated(d->AddLine(i, 0, i, 1, 0, 0), 1);
    PrimitiveRecord polyline[4];
    const double xs[4] = {0, 1, 2, 3}, ys[4] = {0, 1, 0, 1};
    ASSERT_EQ(d->MakePolyline(polyline, 4, xs, ys, 0, 0, 0, 0, 0), 4);
    d->MarkPrimitiveCreated(d->AddPrimitive(4, polyline), 1);
    d->BeginUndoStep();
    d->DeletePrimitive(3, 1);
    AddTwoUndoneSteps(d);
    d->RecordAt(d->AddLine(30, 0, 30, 1, 0, 0))->set_delundo(2);
    for (int i = 0; i < 3; ++i) d->AddLine(40 + i, 0, 40 + i, 1, 0, 0);
  };
  COrvaneDoc at_once;
  build(&at_once);
  std::vector<int> heads;
  for (PrimitiveSpan p : WalkPrimitives(at_once.records(), at_once.used_count()))
    heads.push_back(p.index);
  heads.push_back(at_once.used_count());
  at_once.BeginUndoStep();
  for (std::size_t open = 0; open < heads.size(); ++open) {
    COrvaneDoc in_parts;
    build(&in_parts);
    bool levels = false;
    for (std::size_t k = 0; k < open; ++k) {
      const PrimitiveRecord& r = in_parts.records()[heads[k]];
      levels = levels || r.delundo() != 0 || r.creundo() != 0;
    }
    in_parts.BeginUndoStepBefore(heads[open], levels);
    for (std::size_t k = open; k + 1 < heads.size(); ++k)
      in_parts.AgeForNewStep(heads[k], heads[k + 1]);
    EXPECT_EQ(Stores(in_parts), Stores(at_once)) << "opened at " << heads[open];
    EXPECT_EQ(in_parts.live_count(), at_once.live_count()) << heads[open];
    EXPECT_EQ(in_parts.undo_count(), at_once.undo_count()) << heads[open];
    EXPECT_EQ(in_parts.redo_count(), 0) << heads[open];
  }
}

TEST_F(UndoTest, DeletingTheSelectionInANewStepEqualsOpeningDeletingAndClearing) {
  // Undone steps to drop, levels of older steps to age, a selected
  // primitive that is not live and one on a locked layer that stays.
  // The undo buffer: with room to spare, with room below the growth point
  // for one line only, and that nearly full one also unable to grow.
  enum class Buffer { kRoomy, kGrows, kFull };
  auto build = [](COrvaneDoc* d, const std::vector<int>& selected, Buffer buffer) {
    BuildDeletionDrawing(d);
    d->MarkPrimitiveCreated(d->AddLine(20, 0, 20, 1, 0, 0), 1);
    d->BeginUndoStep();
    d->DeletePrimitive(4, 1);
    d->OnEditUndo();
    d->OnEditUndo();
    d->Compact();
    // Deleted two steps ago yet kept in the array (a full buffer did so),
    // and still flagged: not deleted again, its flag is cleared.
    const int kept = d->AddLine(30, 0, 30, 1, 0, 0);
    d->RecordAt(kept)->set_delundo(2);
    d->RecordAt(kept)->set_flag(d->RecordAt(kept)->flag() | kFlagSelected);
    std::vector<int> heads;
    for (PrimitiveSpan p : WalkLivePrimitives(d->records(), d->used_count())) heads.push_back(p.index);
    for (int k : selected) d->SetPrimitiveFlags(heads.at(k), kFlagSelected, 1);
    if (buffer != Buffer::kRoomy) {
      // The count decides the growth: its capacity is compared below.
      std::vector<PrimitiveRecord> filler(d->undo_capacity() - 1002 - d->undo_used());
      filler[0].set_type(OBJ_FREE);
      filler[0].set_nrec(static_cast<std::uint16_t>(filler.size()));
      ASSERT_GE(d->AppendToUndoBuffer(static_cast<int>(filler.size()), filler.data()), 0);
      if (buffer == Buffer::kFull) d->SetRecordLimitForTesting(d->undo_capacity());
    }
  };
  // Selections by position among the live primitives: lines 0-3 and 5
  // (3 locked), the polyline, the arc, line 4 (its deletion undone).
  const struct {
    const char* name;
    std::vector<int> selected;
    Buffer buffer;
  } cases[] = {
      {"nothing", {}, Buffer::kRoomy},
      {"lines, one locked", {0, 1, 3}, Buffer::kRoomy},
      {"everything", {0, 1, 2, 3, 4, 5, 6, 7}, Buffer::kRoomy},
      {"nothing, the buffer stays", {}, Buffer::kGrows},
      {"one fits, no growth", {0}, Buffer::kGrows},
      {"the buffer grows for the lines", {0, 1, 2}, Buffer::kGrows},
      {"the buffer grows for everything", {0, 1, 2, 3, 4, 5, 6, 7}, Buffer::kGrows},
      {"one fits, the others stay", {0, 1, 2}, Buffer::kFull},
      {"one fits exactly", {0}, Buffer::kFull},
  };
  for (const auto& c : cases) {
    COrvaneDoc fused, three_calls;
    build(&fused, c.selected, c.buffer);
    build(&three_calls, c.selected, c.buffer);
    int fused_records = -1, expected_records = -1;
    const int fused_result = fused.DeleteSelectionInNewStep(&fused_records);
    three_calls.BeginUndoStep();
    const int expected_result = three_calls.DeleteSelection(1, &expected_records);
    three_calls.SelectAll(0, 1, 0);
    EXPECT_EQ(fused_result, expected_result) << c.name;
    EXPECT_EQ(fused_records, expected_records) << c.name;
    EXPECT_EQ(Stores(fused), Stores(three_calls)) << c.name;
    EXPECT_EQ(fused.undo_capacity(), three_calls.undo_capacity()) << c.name;
    EXPECT_EQ(fused.live_count(), three_calls.live_count()) << c.name;
    EXPECT_EQ(fused.selected_count(), 0) << c.name;
    EXPECT_EQ(fused.undo_count(), three_calls.undo_count()) << c.name;
    EXPECT_EQ(fused.redo_count(), 0) << c.name;
    // And undo brings back the same.
    fused.OnEditUndo();
    three_calls.OnEditUndo();
    EXPECT_EQ(Stores(fused), Stores(three_calls)) << c.name;
  }
}

// Deleting most of a large array into an empty undo buffer hands the
// array's block over to the buffer and copies what stays into a fresh one.
// Once compacted (as every command starts), and through Undo and Redo, the
// drawing must be what the copying walk and the three calls leave.
TEST_F(UndoTest, DeletingMostOfALargeArrayEndsAsTheCopyingDeletion) {
  constexpr int kLines = 40000;
  enum class Selection { kAllButAFew, kStaleCountFewSelected, kHalf };
  // Levels of older steps, an undone creation, undone deletions, a deletion
  // a full buffer left in the array (one on a locked layer), polylines
  // selected and not, a freed primitive in the array, and no record in the
  // undo buffer.
  auto build = [](COrvaneDoc* d, Selection selection) {
    ASSERT_EQ(d->InitDrawingData(kLines + 100), 1);
    d->BeginUndoStep();
    for (int i = 0; i < 5; ++i) d->MarkPrimitiveCreated(d->AddLine(i, 0, i, 1, 0, 0), 1);
    d->BeginUndoStep();
    PrimitiveRecord polyline[4];
    const double xs[4] = {0, 1, 2, 3}, ys[4] = {0, 1, 0, 1};
    ASSERT_EQ(d->MakePolyline(polyline, 4, xs, ys, 0, 0, 0, 0, 0), 4);
    const int selected_polyline = d->AddPrimitive(4, polyline);
    const int kept_polyline = d->AddPrimitive(4, polyline);
    const int freed_polyline = d->AddPrimitive(4, polyline);
    d->RecordAt(freed_polyline)->set_type(OBJ_FREE);
    d->RecordAt(d->AddLine(7, 0, 7, 1, 0, 0))->set_creundo(-1);
    const int undone_deletion = d->AddLine(8, 0, 8, 1, 0, 0);
    d->RecordAt(undone_deletion)->set_delundo(-1);
    const int kept_undone_deletion = d->AddLine(9, 0, 9, 1, 0, 0);
    d->RecordAt(kept_undone_deletion)->set_delundo(-1);
    const int left_deleted = d->AddLine(10, 0, 10, 1, 0, 0);
    d->RecordAt(left_deleted)->set_delundo(2);
    const int locked_left_deleted = d->AddLine(11, 0, 11, 1, 0, 0);
    d->RecordAt(locked_left_deleted)->set_delundo(2);
    d->RecordAt(locked_left_deleted)->set_attr(9);
    d->layer_table()[9].bytes[layer_entry::kFlags] |= layer_entry::kLocked;
    const int first_plain = d->used_count();
    for (int i = 0; i < kLines; ++i) d->AddLine(100 + i, 0, 100 + i, 1, 0, 0);
    ASSERT_EQ(d->undo_used(), 0);

    for (int index : {0, 2, selected_polyline, undone_deletion, left_deleted, locked_left_deleted})
      d->SetPrimitiveFlags(index, kFlagSelected, 1);
    for (int i = 0; i < kLines; ++i) {
      const bool selected = selection == Selection::kAllButAFew      ? i % 1000 != 0
                            : selection == Selection::kStaleCountFewSelected ? i % 1000 == 0
                                                                             : i % 2 == 0;
      if (selected) d->SetPrimitiveFlags(first_plain + i, kFlagSelected, 1);
    }
    d->CountSelected();
    if (selection == Selection::kStaleCountFewSelected) d->set_selected_count(d->used_count());
    (void)kept_polyline;
  };
  const struct {
    const char* name;
    Selection selection;
    bool handed_over;
    bool compact_before_undo;
  } cases[] = {
      {"all but a few", Selection::kAllButAFew, true, true},
      {"all but a few, undone before compacting", Selection::kAllButAFew, true, false},
      {"a stale count, few selected", Selection::kStaleCountFewSelected, true, true},
      {"half", Selection::kHalf, false, true},
  };
  for (const auto& c : cases) {
    COrvaneDoc fused, three_calls;
    build(&fused, c.selection);
    build(&three_calls, c.selection);
    const PrimitiveRecord* array_before = fused.records();
    int fused_records = -1, expected_records = -1;
    const int fused_result = fused.DeleteSelectionInNewStep(&fused_records);
    EXPECT_EQ(fused.undo_records() == array_before, c.handed_over) << c.name;
    three_calls.BeginUndoStep();
    const int expected_result = three_calls.DeleteSelection(1, &expected_records);
    three_calls.SelectAll(0, 1, 0);
    EXPECT_EQ(fused_result, expected_result) << c.name;
    EXPECT_EQ(fused_records, expected_records) << c.name;
    EXPECT_EQ(fused.used_count(), three_calls.used_count()) << c.name;
    EXPECT_EQ(fused.capacity(), three_calls.capacity()) << c.name;
    EXPECT_EQ(fused.selected_count(), 0) << c.name;
    EXPECT_EQ(fused.undo_count(), three_calls.undo_count()) << c.name;
    auto same_once_compacted = [&](const char* when) {
      fused.Compact();
      three_calls.Compact();
      EXPECT_EQ(Stores(fused), Stores(three_calls)) << c.name << ", " << when;
      EXPECT_EQ(fused.live_count(), three_calls.live_count()) << c.name << ", " << when;
      EXPECT_EQ(fused.selected_count(), three_calls.selected_count()) << c.name << ", " << when;
    };
    if (c.compact_before_undo) same_once_compacted("deleted");
    fused.OnEditUndo();
    three_calls.OnEditUndo();
    same_once_compacted("undone");
    fused.OnEditRedo();
    three_calls.OnEditRedo();
    same_once_compacted("redone");
    // A new figure after the deletion lands in the fresh array.
    EXPECT_EQ(fused.AddLine(1, 2, 3, 4, 0, 0), three_calls.AddLine(1, 2, 3, 4, 0, 0)) << c.name;
    same_once_compacted("added to");
  }
}

TEST_F(UndoTest, DeleteUndoRedoAndDeleteAgainMixedWithAdds) {
  doc.BeginUndoStep();
  for (int i = 1; i <= 6; ++i) CreateLine(i);
  auto select = [this](std::initializer_list<double> xs) {
    for (PrimitiveSpan p : WalkLivePrimitives(doc.records(), doc.used_count()))
      for (double x : xs)
        if (Get(doc.RecordAt(p.index), fields::line::x1) == x)
          doc.SetPrimitiveFlags(p.index, kFlagSelected, 1);
  };
  auto live_count_holds = [this] {
    doc.Compact();
    return doc.live_count() == static_cast<int>(LiveLines().size());
  };

  select({2, 4});
  doc.BeginUndoStep();
  int records = 0;
  ASSERT_EQ(doc.DeleteSelection(1, &records), 0);
  EXPECT_EQ(records, 2);
  EXPECT_EQ(LiveLines(), (std::vector<double>{1, 3, 5, 6}));
  doc.BeginUndoStep();
  CreateLine(7);
  ASSERT_TRUE(live_count_holds());

  doc.OnEditUndo();  // line 7 goes
  EXPECT_EQ(LiveLines(), (std::vector<double>{1, 3, 5, 6}));
  doc.OnEditUndo();  // lines 2 and 4 come back, at the end
  EXPECT_EQ(LiveLines(), (std::vector<double>{1, 3, 5, 6, 2, 4}));
  EXPECT_EQ(doc.selected_count(), 0);
  ASSERT_TRUE(live_count_holds());
  doc.OnEditRedo();  // deleted again
  EXPECT_EQ(LiveLines(), (std::vector<double>{1, 3, 5, 6}));
  ASSERT_TRUE(live_count_holds());

  // A new deletion drops the undone creation of line 7 for good.
  select({1, 5});
  doc.BeginUndoStep();
  ASSERT_EQ(doc.DeleteSelection(1), 0);
  EXPECT_EQ(LiveLines(), (std::vector<double>{3, 6}));
  EXPECT_FALSE(doc.OnUpdateEditRedo());
  doc.BeginUndoStep();
  CreateLine(8);
  doc.OnEditUndo();
  doc.OnEditUndo();
  EXPECT_EQ(LiveLines(), (std::vector<double>{3, 6, 1, 5}));
  doc.OnEditUndo();  // the first deletion undone as well
  EXPECT_EQ(LiveLines(), (std::vector<double>{3, 6, 1, 5, 2, 4}));
  ASSERT_TRUE(live_count_holds());
  doc.OnEditRedo();
  doc.OnEditRedo();
  doc.OnEditRedo();
  EXPECT_EQ(LiveLines(), (std::vector<double>{3, 6, 8}));
  ASSERT_TRUE(live_count_holds());
  for (const PrimitiveRecord* r : Buffered()) EXPECT_EQ(r->flag() & kFlagSelected, 0);
}

}  // namespace
}  // namespace document
