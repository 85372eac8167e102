// A headless program with the editing commands in its command table and an
// in-memory drawing that records what is drawn in its views.
#pragma once

#include <vector>

#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/recording_view.h"
#include "geometry/record_walk.h"

namespace commands::edit::testing {

class EditHarness : public command::testing::CommandHarness {
 public:
  EditHarness() {
    RegisterEditCommands();
    app().CreateCommands();
    doc().AddView(&drawn);
  }
  ~EditHarness() override { doc().RemoveView(&drawn); }

  std::vector<const geometry::PrimitiveRecord*> Live() {
    std::vector<const geometry::PrimitiveRecord*> heads;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(doc().records(), doc().used_count()))
      heads.push_back(doc().records() + p.index);
    return heads;
  }
  int LiveCount() { return static_cast<int>(Live().size()); }
  bool IsLive(int index) { return geometry::IsLive(doc().records()[index]); }
  // Live primitives of a type whose first y coordinate (byte 24) is y: the
  // tests tell figures apart by it, since Undo and compaction move records.
  int LiveAt(int type, double y) {
    int n = 0;
    for (const geometry::PrimitiveRecord* p : Live())
      if (p->type() == type && p->Get<double>(24) == y) ++n;
    return n;
  }
  int LinesAt(double y) { return LiveAt(geometry::OBJ_LINE, y); }

  bool StartMenu(int id) {
    const bool started = app().OnMenuCommand(id);
    RunUntilIdle();
    return started;
  }
  bool Running() { return app().current_command() != nullptr; }
  void Select(int index) {
    doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    doc().CountSelected();
  }
  // The pick the view answers at a drawing point.
  void PickAt(double x, double y, int index) {
    const command::Point2i p = command::testing::FakeView::WorldToScreen(x, y);
    view().picks[{p.x, p.y}] = index;
  }

  document::RecordingDocumentView drawn;
};

// The live primitives of `source` grouped, in their order, into the
// records of one plain package.
inline std::vector<geometry::PrimitiveRecord> GroupedInPlainPackage(EditHarness& source) {
  std::vector<geometry::PrimitiveRecord> run(1);
  run[0].set_type(geometry::OBJ_PACKAGE);
  for (const geometry::PrimitiveRecord* r : source.Live()) run.insert(run.end(), r, r + r->nrec());
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  return run;
}

// A straight dimension (kind 1) from P1 (0, 100) to P2 (100, 100), measuring
// E1 (0, 0) and E2 (100, 0).
inline int AddDimension(document::COrvaneDoc& doc, int kind = 1, std::uint8_t dimflag = 0) {
  document::DimensionValues v;
  v.dimid = static_cast<std::uint8_t>(kind);
  v.dimflag = dimflag;
  v.textpos = 0x33;
  v.x1 = 0, v.y1 = 100, v.x2 = 100, v.y2 = 100;
  v.ex1 = 0, v.ey1 = 0, v.ex2 = 100, v.ey2 = 0;
  v.textgap = 2;
  v.value = 100;
  geometry::RecordBuffer run;
  const int n = document::MakeDimension(doc, v, &run);
  return n > 0 ? doc.AddPrimitive(n, run.data()) : -1;
}

// A leader from (0, 50) over (50, 50) to (100, 0), its text at (100, 0).
inline int AddLeader(document::COrvaneDoc& doc) {
  document::LeaderValues v;
  v.xs = {0, 50, 100};
  v.ys = {50, 50, 0};
  v.text = "A";
  v.text_x = 100, v.text_y = 0;
  geometry::RecordBuffer run;
  const int n = document::MakeLeader(doc, v, &run);
  return n > 0 ? doc.AddPrimitive(n, run.data()) : -1;
}

}  // namespace commands::edit::testing
