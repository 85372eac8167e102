#include "commands/optcmd/optcmd_pick_events.h"

#include <cstring>

#include "app/point_input_result.h"
#include "command/command_picks.h"
#include "commands/optcmd/optcmd_event_access.h"
#include "document/orvane_doc.h"

namespace command::optcmd {

using namespace event_access;

namespace {

// A filter value the search takes as 16 bits: the low half, sign-extended.
int Low16(OrvOptCmdArg* args, int i) { return static_cast<std::int16_t>(I4(args, i)); }
int Flag(OrvOptCmdArg* args, int i) { return I4(args, i) == 1 ? 1 : 0; }

}  // namespace

// Arguments: one not read, Start, X, Y, then A-F and the answer. A is the
// selection filter, B the layer-lock filter, C the tolerance flag, D the
// start index of the plain pick, E its member rule (a package hit answers
// the member record that was hit), F the edit filter. A Start of -1 is the
// plain pick of every type from D; any other Start searches from there,
// without the member rule.
std::int32_t PickPrimitiveEvent(OptionCommandSession& session, OrvOptCmdArg* args) {
  CommandView* view = ViewOf(session);
  CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!picks) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t start = I4(args, 1);
  const bool plain = start == -1;
  CommandPicks::Filter filter;
  filter.typeMask = ::view::pick::kPickAll;
  filter.x = R8(args, 2);
  filter.y = R8(args, 3);
  filter.stateFilter = Low16(args, 4);
  filter.lockFilter = Low16(args, 5);
  filter.checkTolerance = Flag(args, 6);
  filter.startIndex = plain ? I4(args, 7) : start;
  filter.expandMask = 0;
  filter.editFilter = Low16(args, 9);
  int found = picks->PickEntityEx(filter);
  document::COrvaneDoc* doc = view->Document();
  if (plain && Flag(args, 8) && doc && found >= 0 && found < doc->used_count() &&
      doc->records()[found].type() == geometry::OBJ_PACKAGE) {
    int member = -1;
    if (picks->PickEntity({filter.x, filter.y}, &member) == found && member >= 0) found = member;
  }
  I4(args, 10) = found;
  return ORV_OPTCMD_DONE;
}

// x and y of the three picks, then for each pick the two 32-bit values of
// its client pixel (x, y) in the eight bytes of one double, as the
// application keeps them.
std::int32_t LastPointInputEvent(OptionCommandSession&, OrvOptCmdArg* args) {
  const PointInputResult& result = LastPointInputResult();
  for (int i = 0; i < 3; ++i) {
    R8(args, 2 * i) = result.world[i].x;
    R8(args, 2 * i + 1) = result.world[i].y;
    const std::int32_t pixel[2] = {result.cursor[i].x, result.cursor[i].y};
    double packed = 0;
    std::memcpy(&packed, pixel, sizeof packed);
    R8(args, 6 + i) = packed;
  }
  return ORV_OPTCMD_DONE;
}

}  // namespace command::optcmd
