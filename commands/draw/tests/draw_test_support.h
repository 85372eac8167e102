// A headless program with the drawing commands in its command table, an
// in-memory drawing that records what is drawn in its views, and helpers
// that read the drawing's live primitives.
#pragma once

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "command/command_picks.h"
#include "command/testing/command_harness.h"
#include "commands/draw/draw_commands.h"
#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "geometry/record_walk.h"

namespace commands::draw::testing {

class DrawHarness : public command::testing::CommandHarness {
 public:
  DrawHarness() {
    RegisterDrawCommands();
    app().CreateCommands();
    doc().AddView(&drawn);
  }
  ~DrawHarness() override { doc().RemoveView(&drawn); }

  // Heads of the live primitives, in the order of the array.
  std::vector<const geometry::PrimitiveRecord*> Live() {
    std::vector<const geometry::PrimitiveRecord*> heads;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(doc().records(), doc().used_count())) {
      heads.push_back(doc().records() + p.index);
    }
    return heads;
  }

  // A drawing whose store takes only `room` more one-record primitives.
  void LimitStore(int room) {
    doc().InitDrawingData(1001 + room);
    doc().SetRecordLimitForTesting(doc().capacity());
  }

  // Starts the command of a menu item with the mode the item gives it.
  bool StartMenu(int id) {
    const bool started = app().OnMenuCommand(id);
    RunUntilIdle();
    return started;
  }

  // Starts the command of a menu item as the tool bar's no-dialog button
  // held down starts it.
  bool StartMenuWithoutDialog(int id) {
    app().settings.bNoDialogExec = 1;
    app().settings.nNoDialogExecButton = 2;
    app().set_tool_bar_button(2);
    const bool started = StartMenu(id);
    app().set_tool_bar_button(0);
    return started;
  }

  // The four sides of a w x ht rectangle from the origin, as lines.
  void AddRectangle(double w, double ht) {
    doc().AddLine(0, 0, w, 0, 0, 0);
    doc().AddLine(w, 0, w, ht, 0, 0);
    doc().AddLine(w, ht, 0, ht, 0, 0);
    doc().AddLine(0, ht, 0, 0, 0, 0);
  }

  // Selects every primitive and counts the selection.
  void SelectAll() {
    doc().SelectAll(1, 0, 1);
    doc().CountSelected();
  }

  // The mouse moves to a drawing point (with mouse-key flags): the running
  // command updates its preview.
  void MoveTo(double x, double y, unsigned flags = 0) {
    command::InputRequest* r = app().current_request();
    if (!r) return;
    r->world = {x, y, 0};
    r->flags = flags;
    if (command::CCommand* c = app().current_command()) c->UpdateRubberBand();
  }

  // Scripts the view's nearest-figure pick at a drawing point: the figure
  // at `index`, answered only for masks that admit its type.
  void ScriptPick(double x, double y, int index) {
    std::uint32_t types = 0;
    switch (doc().RecordAt(index)->type()) {
      case geometry::OBJ_LINE: types = command::kPickLines; break;
      case geometry::OBJ_CIRCLE: types = command::kPickCircles; break;
      case geometry::OBJ_ARC: types = command::kPickArcs; break;
      case geometry::OBJ_POLYLINE: types = command::kPickPolylines; break;
    }
    view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {types, {{index, 0}}};
  }

  bool Running() const {
    return const_cast<DrawHarness*>(this)->app().current_command() != nullptr;
  }

  // A point typed, then a distance typed with an arrow key (a point as
  // well), while another drawing's window is active, and the drawing's own
  // window active again: a step that keeps to this drawing refuses each
  // with the error beep, and the other drawing gets nothing.
  void ExpectTypedInOtherWindowRefused(std::string_view point = "*9000.5,-40.25") {
    const int before = beeps();
    app().SetActiveCommandView(&other_view());
    Type(point);
    EXPECT_EQ(beeps(), before + 1) << "the typed point was taken";
    Key(command::kKeyLeft, "2.5");
    EXPECT_EQ(beeps(), before + 2) << "the arrow-key distance was taken";
    EXPECT_EQ(other_doc().used_count(), 0);
    app().SetActiveCommandView(&view());
  }

  document::RecordingDocumentView drawn;
};

// A closed polyline of line and arc members; an arc member runs from its
// start angle to its end angle counter-clockwise about its centre, and is
// walked clockwise when reversed.
struct Member {
  bool arc;
  double x1, y1, x2, y2;           // line ends
  double cx, cy, r, s, e;          // arc
  bool reversed;
};
inline int AddMixedPolyline(document::COrvaneDoc& doc, const std::vector<Member>& members) {
  std::vector<geometry::PrimitiveRecord> run(1);
  run[0].Clear();
  run[0].set_type(geometry::OBJ_POLYLINE);
  Set(&run[0], geometry::fields::polyline::polyflag, geometry::fields::polyline::kClosed);
  for (const Member& m : members) {
    if (!m.arc) {
      run.push_back(LineRecord({m.x1, m.y1}, {m.x2, m.y2}, geometry::kFlagMember));
      continue;
    }
    geometry::PrimitiveRecord arc[2];
    arc[0].Clear();
    arc[1].Clear();
    arc[0].set_type(geometry::OBJ_ARC);
    arc[0].set_nrec(2);
    arc[0].set_flag(m.reversed ? geometry::kFlagMember | geometry::kFlagReversed
                               : geometry::kFlagMember);
    namespace c = geometry::fields::circle;
    Set(&arc[0], c::x, m.cx);
    Set(&arc[0], c::y, m.cy);
    Set(&arc[0], c::r, m.r);
    Set(&arc[0], c::sdeg, m.s);
    Set(&arc[0], c::edeg, m.e);
    run.push_back(arc[0]);
    run.push_back(arc[1]);
  }
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  return doc.AddPrimitive(static_cast<int>(run.size()), run.data());
}

}  // namespace commands::draw::testing
