// A headless program with the editing commands in its command table and an
// in-memory drawing that records what is drawn in its views.
#pragma once

#include <vector>

#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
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

}  // namespace commands::edit::testing
