#include "commands/optcmd/optcmd_3d_record_events.h"

#include <algorithm>
#include <cmath>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_access.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"

namespace command::optcmd {

namespace {

using namespace event_access;
using document::COrvaneDoc;
using geometry::PrimitiveRecord;

constexpr std::int32_t kI4 = ORV_OPTCMD_I4;

// A run of `count` records from the primitive at `index` inside the `used`
// records of `records`.
bool RunInside(const PrimitiveRecord* records, int used, int index, int count) {
  if (index < 0 || index >= used || count < 0 || count > used - index) return false;
  int i = 0;
  while (i < index && records[i].type() != geometry::EMARK) i += geometry::RecordStep(records[i]);
  return i == index;
}

// --- Runs of records: 386-388 (generations 3 and 4), 419-430.

enum class Space { kDrawing, kBuffer };
enum class Turn { kMove, kScale, kX, kY, kZ };

template <Space space, Turn turn, bool one_primitive>
std::int32_t TransformRun(OptionCommandSession& session, OrvOptCmdArg* args) {
  constexpr int values = turn == Turn::kMove ? 3 : 6;
  constexpr int first_value = one_primitive ? 1 : 2;
  if (!Finite(args, first_value, values)) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc || !ViewOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  PrimitiveRecord* records = nullptr;
  int used = 0;
  if constexpr (space == Space::kDrawing) {
    records = doc->records(), used = doc->used_count();
  } else {
    RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
    records = buffer.data(), used = buffer.count();
  }
  const std::int32_t index = I4(args, 0);
  const std::int32_t count = one_primitive ? (index >= 0 && index < used ? geometry::RecordStep(records[index]) : 0)
                                           : I4(args, 1);
  if (!records || !RunInside(records, used, index, count)) return ORV_OPTCMD_REFUSED;
  if (one_primitive && !geometry::IsLive(records[index])) return ORV_OPTCMD_DONE;
  const double* v = &R8(args, first_value);
  const double a = v[0], b = v[1], c = v[2];
  PrimitiveRecord* run = records + index;
  switch (turn) {
    case Turn::kMove: geometry::MovePrimitives(run, count, a, b, c); break;
    case Turn::kScale:
      geometry::ScalePrimitives(run, count, a, b, c, R8(args, first_value + 3), R8(args, first_value + 4),
                                R8(args, first_value + 5), 0);
      break;
    case Turn::kX:
      geometry::RotatePrimitivesX(run, count, a, b, c, R8(args, first_value + 3), R8(args, first_value + 4),
                                  R8(args, first_value + 5));
      break;
    case Turn::kY:
      geometry::RotatePrimitivesY(run, count, a, b, c, R8(args, first_value + 3), R8(args, first_value + 4),
                                  R8(args, first_value + 5));
      break;
    case Turn::kZ:
      geometry::RotatePrimitivesZ(run, count, a, b, c, R8(args, first_value + 3), R8(args, first_value + 4),
                                  R8(args, first_value + 5));
      break;
  }
  if constexpr (space == Space::kDrawing) doc->NoteRecordsChanged();
  return ORV_OPTCMD_DONE;
}

// --- One primitive's state.

// 394 (generations 3 and 4): absent from the current undo state.
std::int32_t AbsentFromUndoState(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  if (!IsDrawingPrimitiveHead(*doc, I4(args, 0))) return ORV_OPTCMD_REFUSED;
  const PrimitiveRecord& r = doc->records()[I4(args, 0)];
  I4(args, 1) = r.creundo() < 0 || r.delundo() > 0 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
// 395 (generations 3 and 4): the selected flag.
std::int32_t SelectedFlag(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  if (!IsDrawingPrimitiveHead(*doc, I4(args, 0))) return ORV_OPTCMD_REFUSED;
  I4(args, 1) = doc->records()[I4(args, 0)].flag() & geometry::kFlagSelected ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
// 396 (generations 3 and 4) and 447: the record count of a primitive of the
// record buffer or the drawing (1 for system records and a count of 0).
std::int32_t BufferRecordCount(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  if (!IsPrimitiveHead(buffer, I4(args, 0))) return ORV_OPTCMD_REFUSED;
  I4(args, 1) = geometry::RecordStep(buffer.data()[I4(args, 0)]);
  return ORV_OPTCMD_DONE;
}
std::int32_t DrawingRecordCount(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  if (!IsDrawingPrimitiveHead(*doc, I4(args, 0))) return ORV_OPTCMD_REFUSED;
  I4(args, 1) = geometry::RecordStep(doc->records()[I4(args, 0)]);
  return ORV_OPTCMD_DONE;
}

// 456: every live, selected primitive of the source from Start on is
// scaled (operation 0) or turned about x, y or z (1-3) in place.
std::int32_t TransformSelection(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::int32_t source = I4(args, 0), operation = I4(args, 1), start = I4(args, 8);
  if (source < 0 || source > 2 || !Finite(args, 2, 6)) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  if (operation < 0 || operation > 3) return ORV_OPTCMD_DONE;
  const RecordSource s = RecordSourceOf(session, source);
  if (!s.records || start < 0) return ORV_OPTCMD_DONE;
  const double* v = &R8(args, 2);
  for (int i = start; i < s.used;) {
    PrimitiveRecord& r = s.records[i];
    if (r.type() == geometry::EMARK) break;
    const int step = std::min(geometry::RecordStep(r), s.used - i);
    if (geometry::IsLive(r) && (r.flag() & geometry::kFlagSelected)) {
      switch (operation) {
        case 0: doc->ScaleRecord(&r, v[0], v[1], v[2], v[3], v[4], v[5], 0); break;
        case 1: doc->RotateRecordX(&r, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case 2: doc->RotateRecordY(&r, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        default: doc->RotateRecordZ(&r, v[0], v[1], v[2], v[3], v[4], v[5]); break;
      }
    }
    i += step;
  }
  if (source == 0) doc->NoteRecordsChanged();
  return ORV_OPTCMD_DONE;
}

// 408 and 411 (generation 2: 387, 390): after a 3D build, the heads of 3D
// polylines, faces with holes and packages are freed so that their members
// stand alone, a 3D line that a later one repeats (either way round) is
// freed, and the store is compacted.
void TidyStore(RecordStore& store, int from) {
  PrimitiveRecord* r = store.data();
  const int used = store.count();
  if (!r || from < 0 || from >= used) return;
  for (int i = from; i < used; ++i) {
    if (r[i].type() == geometry::EMARK) break;
    if (!geometry::IsLive(r[i])) continue;
    const std::uint8_t type = r[i].type();
    if (type == geometry::OBJ_3DPOLY || type == geometry::OBJ_3DHOLE || type == geometry::OBJ_PACKAGE) {
      r[i].set_type(0);
      r[i].set_nrec(1);
    }
  }
  const auto end_point = [&](int i, int k) { return r[i].Get<double>(16 + 8 * k); };
  for (int i = from; i + 1 < used; ++i) {
    if (r[i].type() != geometry::OBJ_3DLINE || !geometry::IsLive(r[i])) continue;
    for (int j = i + 1; j < used; ++j) {
      if (r[j].type() != geometry::OBJ_3DLINE || !geometry::IsLive(r[j])) continue;
      bool same = true, reversed = true;
      for (int k = 0; k < 6; ++k) {
        same = same && end_point(i, k) == end_point(j, k);
        reversed = reversed && end_point(i, k) == end_point(j, (k + 3) % 6);
      }
      if (same || reversed) {
        r[i].set_type(0);
        break;
      }
    }
  }
  store.Compact();
}
std::int32_t TidyRecordBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  RecordStore& store = CommandOf(session).CommandRecordBuffer;
  if (I4(args, 0) < 0 || I4(args, 0) > store.count()) return ORV_OPTCMD_REFUSED;
  TidyStore(store, I4(args, 0));
  return ORV_OPTCMD_DONE;
}
std::int32_t TidyDragImage(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  RecordStore& store = CommandOf(session).RubberBandBuffer;
  if (I4(args, 0) < 0 || I4(args, 0) > store.count()) return ORV_OPTCMD_REFUSED;
  TidyStore(store, I4(args, 0));
  return ORV_OPTCMD_DONE;
}

// --- The rows that are a service of the coded service event: its Code, A,
// B and C, C given back as the row's result.

template <std::int32_t code, int a_arg, int b_arg, int result_arg>
std::int32_t ViaService(OptionCommandSession& session, OrvOptCmdArg* args) {
  const EventRow* service = FindEvent(Generation::kV300, ORV_OPTCMD_EVENT_SERVICE_GEN4);
  if (!service) return ORV_OPTCMD_NOTHING_BOUND;
  std::int32_t values[4] = {code, a_arg >= 0 ? I4(args, a_arg) : 0, b_arg >= 0 ? I4(args, b_arg) : 0,
                            result_arg >= 0 ? I4(args, result_arg) : 0};
  OrvOptCmdArg list[4];
  for (int k = 0; k < 4; ++k) list[k] = {kI4, 0, &values[k]};
  const std::int32_t status = service->handler(session, list);
  if (result_arg >= 0) I4(args, result_arg) = values[3];
  return status;
}

// --- Curves of a record source turned into polylines (451-453, 455), added
// by the same source: 0 the drawing, 1 the record buffer; from the drag
// image (2) the polyline is built and added nowhere (-1).

enum class Conversion { kExpandArcs, kEllipse, kArc, kAny };

geometry::RecordBuffer Convert(Conversion how, const PrimitiveRecord* p, int available, int divisions) {
  const std::uint8_t type = p->type();
  const bool two_records = available >= 2;
  const bool polyline = type == geometry::OBJ_POLYLINE, circle = type == geometry::OBJ_CIRCLE && two_records,
             arc = type == geometry::OBJ_ARC && two_records, ellipse = type == geometry::OBJ_ELLIPSE && two_records,
             earc = type == geometry::OBJ_EARC && two_records;
  if (polyline && (how == Conversion::kExpandArcs || how == Conversion::kAny))
    return document::ExpandPolylineArcs(p, available, divisions);
  if (ellipse && (how == Conversion::kEllipse || how == Conversion::kAny))
    return document::MakeEllipsePolyline(p, divisions);
  if (earc && (how == Conversion::kEllipse || how == Conversion::kAny))
    return document::MakeEllipticArcPolyline(p, divisions);
  if (arc && (how == Conversion::kArc || how == Conversion::kAny)) return document::MakeArcPolyline(p, divisions);
  if (circle && how == Conversion::kAny) return document::MakeCirclePolyline(p, divisions);
  return {};
}

template <Conversion how>
std::int32_t ConvertToPolyline(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t target = I4(args, 0), index = I4(args, 1), divisions = I4(args, 2);
  if (target < 0 || target > 2 || divisions < 1 || divisions > document::kMaxEllipseDivisions)
    return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  const RecordSource s = RecordSourceOf(session, target);
  if (!s.records || !RunInside(s.records, s.used, index, 1) || s.records[index].type() == geometry::EMARK)
    return ORV_OPTCMD_REFUSED;
  const geometry::RecordBuffer built = Convert(how, s.records + index, s.used - index, divisions);
  I4(args, 3) = -1;
  if (built.count() == 0) return ORV_OPTCMD_DONE;
  if (target == 0) {
    I4(args, 3) = doc->AddPrimitive(built.count(), built.data());
  } else if (target == 1) {
    RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
    const int at = buffer.count();
    if (buffer.Append(built.data(), built.count())) I4(args, 3) = at;
  }
  return ORV_OPTCMD_DONE;
}

// 448 (generation 2: 444): the normal of a polyline or 3D polyline.
std::int32_t PolylineNormal(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t source = I4(args, 0), index = I4(args, 1);
  if (source < 0 || source > 2) return ORV_OPTCMD_REFUSED;
  const RecordSource s = RecordSourceOf(session, source);
  if (source == 0 && !s.records) return ORV_OPTCMD_NOTHING_BOUND;
  if (!s.records || !RunInside(s.records, s.used, index, 1) || s.records[index].type() == geometry::EMARK)
    return ORV_OPTCMD_REFUSED;
  const int available = std::min(geometry::RecordStep(s.records[index]), s.used - index);
  geometry::CalcPolylineNormal(s.records + index, available, &R8(args, 2), &R8(args, 3), &R8(args, 4));
  return ORV_OPTCMD_DONE;
}

// 454, 457, 458: the extrusion routines belong to the extrusion command,
// which this program does not have yet; 457 and 458 answer 0 as without it.
std::int32_t ExtrudePolygon(OptionCommandSession& session, OrvOptCmdArg*) {
  return DrawingOf(session) ? ORV_OPTCMD_DONE : ORV_OPTCMD_NOTHING_BOUND;
}
std::int32_t ExtrudeEdges(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!DrawingOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 8) = 0;
  return ORV_OPTCMD_DONE;
}
std::int32_t MakeSideFace(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!DrawingOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 7) = 0;
  return ORV_OPTCMD_DONE;
}

}  // namespace

std::int32_t MoveRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kDrawing, Turn::kMove, false>(session, args); }
std::int32_t ScaleRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kDrawing, Turn::kScale, false>(session, args); }
std::int32_t ScaleBufferRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kBuffer, Turn::kScale, false>(session, args); }
std::int32_t PrimitiveAbsentEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return AbsentFromUndoState(session, args); }
std::int32_t PrimitiveSelectedEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return SelectedFlag(session, args); }
std::int32_t BufferRecordCountEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return BufferRecordCount(session, args); }
std::int32_t TidyBufferEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TidyRecordBuffer(session, args); }
std::int32_t TidyDragImageEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TidyDragImage(session, args); }
std::int32_t ReversePointsEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ViaService<2052, 0, -1, 1>(session, args); }
std::int32_t RotatePrimitiveXEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kDrawing, Turn::kX, true>(session, args); }
std::int32_t RotatePrimitiveYEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kDrawing, Turn::kY, true>(session, args); }
std::int32_t RotatePrimitiveZEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kDrawing, Turn::kZ, true>(session, args); }
std::int32_t RotateBufferPrimitiveXEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kBuffer, Turn::kX, true>(session, args); }
std::int32_t RotateBufferPrimitiveYEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kBuffer, Turn::kY, true>(session, args); }
std::int32_t RotateBufferPrimitiveZEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kBuffer, Turn::kZ, true>(session, args); }
std::int32_t RotateRecordsXEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kDrawing, Turn::kX, false>(session, args); }
std::int32_t RotateRecordsYEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kDrawing, Turn::kY, false>(session, args); }
std::int32_t RotateRecordsZEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kDrawing, Turn::kZ, false>(session, args); }
std::int32_t RotateBufferRecordsXEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kBuffer, Turn::kX, false>(session, args); }
std::int32_t RotateBufferRecordsYEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kBuffer, Turn::kY, false>(session, args); }
std::int32_t RotateBufferRecordsZEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformRun<Space::kBuffer, Turn::kZ, false>(session, args); }
std::int32_t CompoundDimensionsEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ViaService<2047, 0, -1, 1>(session, args); }
std::int32_t IsCompound2dEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ViaService<2048, 0, -1, 1>(session, args); }
std::int32_t IsCompound3dEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ViaService<2049, 0, -1, 1>(session, args); }
std::int32_t Is2dKindEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ViaService<2050, 0, -1, 1>(session, args); }
std::int32_t Is3dKindEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ViaService<2051, 0, -1, 1>(session, args); }
std::int32_t DrawingRecordCountEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return DrawingRecordCount(session, args); }
std::int32_t PolylineNormalEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return PolylineNormal(session, args); }
std::int32_t ReversePolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ViaService<2053, 0, 1, -1>(session, args); }
std::int32_t PolylineHasArcsEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ViaService<2046, 0, 1, 2>(session, args); }
std::int32_t ExpandPolylineArcsEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ConvertToPolyline<Conversion::kExpandArcs>(session, args); }
std::int32_t EllipseToPolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ConvertToPolyline<Conversion::kEllipse>(session, args); }
std::int32_t ArcToPolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ConvertToPolyline<Conversion::kArc>(session, args); }
std::int32_t ConvertToPolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ConvertToPolyline<Conversion::kAny>(session, args); }
std::int32_t ExtrudePolygonEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ExtrudePolygon(session, args); }
std::int32_t TransformSelectedEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformSelection(session, args); }
std::int32_t ExtrudeEdgesEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ExtrudeEdges(session, args); }
std::int32_t MakeSideFaceEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return MakeSideFace(session, args); }

}  // namespace command::optcmd
