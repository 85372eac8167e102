#include "commands/optcmd/optcmd_generation_events.h"

#include <cmath>

#include "app/orvane_app.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_access.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"

namespace command::optcmd {

namespace event_access {

RecordSource RecordSourceOf(OptionCommandSession& session, std::int32_t source) {
  if (!session.owner) return {};
  COptCommand& command = CommandOf(session);
  if (source == 0) {
    document::COrvaneDoc* doc = DrawingOf(session);
    return doc ? RecordSource{doc->records(), doc->used_count()} : RecordSource{};
  }
  RecordStore* store = source == 1 ? &command.CommandRecordBuffer : source == 2 ? &command.RubberBandBuffer : nullptr;
  return store ? RecordSource{store->data(), store->count()} : RecordSource{};
}

}  // namespace event_access

using namespace event_access;

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;
namespace g = geometry;

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6; }

// Whether (x, y, z) matches the point on the axes whose use flag is set.
struct PointQuery {
  bool use[3];
  double at[3];
  bool Matches(double x, double y, double z) const {
    return (!use[0] || Near(x, at[0])) && (!use[1] || Near(y, at[1])) && (!use[2] || Near(z, at[2]));
  }
};

double D(const PrimitiveRecord& r, int offset) { return r.Get<double>(offset); }

// The tested points of a primitive: -1 when none matches, else "which".
int MatchPoint(const PrimitiveRecord* p, const PointQuery& q) {
  switch (p->type()) {
    case g::OBJ_POINT: return q.Matches(D(*p, 16), D(*p, 24), 0) ? 0 : -1;
    case g::OBJ_LINE:
      if (q.Matches(D(*p, 16), D(*p, 24), 0)) return 1;
      return q.Matches(D(*p, 32), D(*p, 40), 0) ? 2 : -1;
    case g::OBJ_CIRCLE:
    case g::OBJ_ARC:
    case g::OBJ_TEXT:
    case g::OBJ_NUMTEXT: return q.Matches(D(*p, 16), D(*p, 24), 0) ? 0 : -1;
    case g::OBJ_3DLINE:
      if (q.Matches(D(*p, 16), D(*p, 24), D(*p, 32))) return 1;
      return q.Matches(D(*p, 40), D(*p, 48), D(*p, 56)) ? 2 : -1;
    default: return -1;
  }
}

// Arguments: source, use x, use y, use z, x, y, z, which (out), start, end,
// result (out).
std::int32_t PointSearch(OptionCommandSession& session, OrvOptCmdArg* args, bool into_compounds) {
  I4(args, 10) = -1;
  I4(args, 7) = 0;
  const RecordSource s = RecordSourceOf(session, I4(args, 0));
  const std::int32_t start = I4(args, 8), end = I4(args, 9);
  if (!s.records || start < 0) return ORV_OPTCMD_DONE;
  const PointQuery q{{I4(args, 1) != 0, I4(args, 2) != 0, I4(args, 3) != 0}, {R8(args, 4), R8(args, 5), R8(args, 6)}};
  const int bound = end > 0 && end < s.used ? end + 1 : s.used;  // up to End itself
  for (int i = start; i < bound && s.records[i].type() != g::EMARK;) {
    const PrimitiveRecord& r = s.records[i];
    const int step = g::RecordStep(r);
    if (g::IsLive(r)) {
      const int which = MatchPoint(&r, q);
      if (which >= 0) {
        I4(args, 10) = i;
        I4(args, 7) = which;
        return ORV_OPTCMD_DONE;
      }
    }
    // Generation 2 enters compounds: only the primitives it tests, block
    // references and item placements are stepped over whole.
    const int t = r.type();
    const bool whole = !into_compounds || !g::IsLive(r) || t == g::OBJ_CIRCLE || t == g::OBJ_ARC ||
                       t == g::OBJ_TEXT || t == g::OBJ_NUMTEXT || t == g::OBJ_BLOCK || t == g::OBJ_RECTITEM;
    i += whole ? step : 1;
  }
  return ORV_OPTCMD_DONE;
}

}  // namespace

std::int32_t Dot2dEvent(OptionCommandSession&, OrvOptCmdArg* a) {
  R8(a, 4) = R8(a, 0) * R8(a, 2) + R8(a, 1) * R8(a, 3);
  return ORV_OPTCMD_DONE;
}
std::int32_t Cross2dEvent(OptionCommandSession&, OrvOptCmdArg* a) {
  R8(a, 4) = R8(a, 0) * R8(a, 3) - R8(a, 1) * R8(a, 2);
  return ORV_OPTCMD_DONE;
}
std::int32_t Length2dEvent(OptionCommandSession&, OrvOptCmdArg* a) {
  R8(a, 2) = std::sqrt(R8(a, 0) * R8(a, 0) + R8(a, 1) * R8(a, 1));
  return ORV_OPTCMD_DONE;
}

// Arguments: source, start, end, result (out).
std::int32_t FirstSelectedEvent(OptionCommandSession& session, OrvOptCmdArg* a) {
  I4(a, 3) = -1;
  const RecordSource s = RecordSourceOf(session, I4(a, 0));
  const std::int32_t start = I4(a, 1), end = I4(a, 2);
  if (!s.records || start < 0) return ORV_OPTCMD_DONE;
  const int bound = end > 0 && end < s.used ? end + 1 : s.used;  // up to End itself
  for (g::PrimitiveSpan p : g::WalkLivePrimitives(s.records, bound, start))
    if (s.records[p.index].flag() & g::kFlagSelected) {
      I4(a, 3) = p.index;
      break;
    }
  return ORV_OPTCMD_DONE;
}

std::int32_t PointSearchEvent(OptionCommandSession& session, OrvOptCmdArg* a) { return PointSearch(session, a, false); }
std::int32_t PointSearchInRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* a) {
  return PointSearch(session, a, true);
}

namespace {

// Stores `version` in the registration whose ProgID is the running
// command's (compared as written) and writes the registrations back when it
// changed; nothing without such a registration.
void StoreInterfaceVersion(OptionCommandSession& session, COrvaneApp& app, std::int32_t version) {
  const std::string& prog_id = CommandOf(session).ProgId;
  for (OptionCommandRecord& record : app.option_commands) {
    if (record.ProgID.empty() || record.ProgID != prog_id) continue;
    if (record.nVelOptCmdVer != version) {
      record.nVelOptCmdVer = version;
      app.SaveOptionCommands();
    }
    return;
  }
}

}  // namespace

std::int32_t SetInterfaceVersionEvent(OptionCommandSession& session, OrvOptCmdArg* a) {
  COrvaneApp* app = TheApp();
  if (!app || !session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  StoreInterfaceVersion(session, *app, I4(a, 0));
  I4(a, 1) = 1;
  return ORV_OPTCMD_DONE;
}

// Kinds 0 and 2 (2D commands) do not fit a display held in 3D ("nUse3d" 3,
// or 1 with "3D Mode" on); kind 3 (3D) not one held in 2D ("nUse3d" 0, or 1
// with "3D Mode" off). Other kinds always fit.
std::int32_t RecordAvailabilityEvent(OptionCommandSession& session, OrvOptCmdArg* a) {
  COrvaneApp* app = TheApp();
  if (!app || !session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t kind = I4(a, 0);
  StoreInterfaceVersion(session, *app, kind);
  const AppSettings& settings = app->settings;
  int fits = 1;
  if (kind == 0 || kind == 2) fits = !(settings.nUse3d == 3 || (settings.nUse3d == 1 && settings.Mode3D != 0));
  if (kind == 3) fits = !(settings.nUse3d == 0 || (settings.nUse3d == 1 && settings.Mode3D == 0));
  I4(a, 1) = fits;
  return ORV_OPTCMD_DONE;
}

}  // namespace command::optcmd
