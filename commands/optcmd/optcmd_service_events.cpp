#include "commands/optcmd/optcmd_service_events.h"

#include <new>
#include <vector>

#include "app/orvane_app.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_session.h"
#include "commands/optcmd/optcmd_view_window.h"
#include "document/block_table.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/bounds.h"
#include "geometry/packages.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "platform/paths.h"
#include "platform/user_services.h"

namespace command::optcmd {

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

constexpr std::int32_t kI4 = ORV_OPTCMD_I4;
constexpr int kOutOfMemory = 52005;

std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }

COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }

bool IsBank(std::int32_t bank) { return bank >= 0 && bank < kRecordBankCount; }

// Appends `count` records of `from` starting at `start` to `to`, through a
// copy so that a store may append to itself; false (with the message) and
// `to` unchanged when it cannot grow.
bool AppendRange(const RecordStore& from, int start, int count, RecordStore& to) {
  std::vector<PrimitiveRecord> copy;
  try {
    copy.assign(from.data() + start, from.data() + start + count);
  } catch (const std::bad_alloc&) {
    platform::ShowMessage(kOutOfMemory);
    return false;
  }
  if (static_cast<long long>(to.count()) + count > 0x7FFFFFFF - 2 * kStoreGrowthStep ||
      !to.Append(copy.data(), count)) {
    platform::ShowMessage(kOutOfMemory);
    return false;
  }
  return true;
}
bool AppendAll(const RecordStore& from, RecordStore& to) { return AppendRange(from, 0, from.count(), to); }

// Whether `index` is the first record of a primitive of the drawing's used
// records.
bool IsDrawingHead(const COrvaneDoc& doc, std::int32_t index) {
  if (index < 0 || index >= doc.used_count()) return false;
  const PrimitiveRecord* records = doc.records();
  int i = 0;
  while (i < index && records[i].type() != geometry::EMARK) i += geometry::RecordStep(records[i]);
  return i == index && records[i].type() != geometry::EMARK;
}

// The reference number's offset in a primitive of `type`, or -1.
int ReferenceOffset(int type) {
  switch (type) {
    case 6: case 10: case 11: case 18: case 23: case 24: case 25: case 48: case 49: case 50: case 51:
      return 20;
    case 26: case 27:
      return 24;
    default:
      return -1;
  }
}

// Sets the reference number of the primitive at `index` of `records`; the
// index, or -1 for a type without one.
std::int32_t SetReferenceNumber(PrimitiveRecord* records, std::int32_t index, std::int32_t number) {
  const int offset = ReferenceOffset(records[index].type());
  if (offset < 0) return -1;
  records[index].Set<std::uint16_t>(offset, static_cast<std::uint16_t>(number & 0xFFFF));
  return index;
}

// The drawing's extents from the buffer's live primitives from record
// `start` on (A = 1: visible layers only), given to the point list as
// maximum x, minimum x, maximum y, minimum y, maximum z, minimum z.
void ExtentsFromBuffer(COptCommand& command, COrvaneDoc& doc, bool visible_only, int start) {
  double* e = doc.extents();
  geometry::InitBounds(e[0], e[1], e[2], e[3], e[4], e[5]);
  const RecordStore& buffer = command.CommandRecordBuffer;
  const PrimitiveRecord* records = buffer.data();
  for (int i = start; i < buffer.count() && records[i].type() != geometry::EMARK; i += geometry::RecordStep(records[i])) {
    const PrimitiveRecord& r = records[i];
    if (!geometry::IsLive(r)) continue;
    if (r.type() == geometry::OBJ_OVERLAY && (r.bytes[17] & 1)) continue;
    if (visible_only && doc.IsLayerHidden(r.layer())) continue;
    if (geometry::RecordStep(r) > buffer.count() - i) break;
    doc.ExtendExtentsByRecord(&r);
  }
  if (e[3] < e[0] || e[4] < e[1] || e[5] < e[2]) doc.SetExtentsToPaper();
  CommandPoint point;
  const double values[6] = {e[3], e[0], e[4], e[1], e[5], e[2]};
  for (int k = 0; k < 6; ++k) point.v[k] = values[k];
  command.PointList.Clear();
  command.PointList.Append(point);
}

// A primitive of a record source (0 the drawing, 1 the record buffer, 2 the
// drag image): its first record and the records readable from it, or null
// when the index names no primitive there.
struct SourcePrimitive {
  PrimitiveRecord* head = nullptr;
  int available = 0;
};
SourcePrimitive PrimitiveOf(COptCommand& command, COrvaneDoc& doc, std::int32_t source, std::int32_t index) {
  if (source == 0) {
    if (!IsDrawingHead(doc, index)) return {};
    return {doc.records() + index, doc.used_count() - index};
  }
  RecordStore* store = source == 1 ? &command.CommandRecordBuffer : source == 2 ? &command.RubberBandBuffer : nullptr;
  if (!store || !IsPrimitiveHead(*store, index)) return {};
  return {store->data() + index, store->count() - index};
}

// 2D kinds: points to texts, polylines, numeric texts, OLE items, flat
// blocks and packages without the 3D bit.
int Is2DKind(const PrimitiveRecord& r) {
  switch (r.type()) {
    case 1: case 2: case 3: case 4: case 5: case 10: case 20: case 32:
      return 1;
    case geometry::OBJ_BLOCK:
      return r.nrec() != 3 ? 1 : 0;
    case geometry::OBJ_PACKAGE:
      return (r.bytes[17] & 1) == 0 ? 1 : 0;
    default:
      return 0;
  }
}
int Is3DKind(const PrimitiveRecord& r) {
  switch (r.type()) {
    case 18: case 19: case 22: case 49: case 50:
      return 1;
    case geometry::OBJ_BLOCK:
      return r.nrec() == 3 ? 1 : 0;
    case geometry::OBJ_PACKAGE:
      return (r.bytes[17] & 1) != 0 ? 1 : 0;
    default:
      return 0;
  }
}

// Adds a built polyline to the drawing; its index or -1.
std::int32_t AddBuilt(COrvaneDoc& doc, const geometry::RecordBuffer& built) {
  return built.count() > 0 ? doc.AddPrimitive(built.count(), built.data()) : -1;
}

// 2033: a block reference heading the buffer is expanded by the drawing;
// the buffer then holds the reference and its generated package, and the
// drawing is as it was. The buffer's count before, or -1.
std::int32_t ExpandBufferBlock(COptCommand& command, COrvaneDoc& doc) {
  RecordStore& buffer = command.CommandRecordBuffer;
  if (buffer.count() == 0 || buffer.data()[0].type() != geometry::OBJ_BLOCK) return -1;
  const std::int32_t before = buffer.count();
  const int old_end = doc.used_count();
  const int live = doc.live_count();
  const int selected = doc.selected_count();
  const bool modified = doc.IsModified();
  RecordStore reference;
  if (!reference.Append(buffer.data(), geometry::RecordStep(buffer.data()[0]) <= before
                                           ? geometry::RecordStep(buffer.data()[0])
                                           : before))
    return -1;
  const int head = AddValidatedRun(doc, reference);
  if (head < 0) return -1;
  std::int32_t result = -1;
  if (doc.ExpandBlockReference(head) >= 0) {
    RecordStore expanded;
    if (expanded.Append(doc.records() + head, doc.used_count() - head)) {
      buffer.Swap(expanded);
      result = before;
    } else {
      platform::ShowMessage(kOutOfMemory);
    }
  }
  // The reference and its package leave the drawing again.
  PrimitiveRecord end{};
  end.set_type(geometry::EMARK);
  doc.SetRecords(old_end, 1, &end);
  doc.set_used_count(old_end);
  doc.set_live_count(live);
  doc.set_selected_count(selected);
  doc.SetModifiedFlag(modified);
  return result;
}

// Draws or erases every primitive of a store in the drawing's views.
void DrawStore(COrvaneDoc& doc, const RecordStore& store, bool on) {
  store.ForEachPrimitive([&](const PrimitiveRecord* head, int) { doc.DrawRecord(head, on ? 1 : 0); });
}

// The service of one code, its result in C. A refused argument gives -1
// in C and the refused status; a code without a service does nothing.
std::int32_t RunService(OptionCommandSession& session, OrvOptCmdArg* args) {
  COptCommand& command = CommandOf(session);
  const std::int32_t code = I4(args, 0), a = I4(args, 1), b = I4(args, 2);
  std::int32_t& c = I4(args, 3);
  COrvaneDoc* doc = session.document_bound ? command.document() : nullptr;
  RecordStore& buffer = command.CommandRecordBuffer;
  RecordBanks& banks = command.CommandRecordBanks;
  auto refuse = [&c] {
    c = -1;
    return ORV_OPTCMD_REFUSED;
  };
  auto needs_bank = [&](std::int32_t bank) { return IsBank(bank); };

  switch (code) {
    case 2002:  // the record buffer and bank A exchange their records
      if (!needs_bank(a)) return refuse();
      buffer.Swap(banks[a]);
      c = 1;
      return ORV_OPTCMD_DONE;
    case 2003:  // the buffer becomes a copy of bank A
    case 2004: {  // bank A appended to the buffer
      if (!needs_bank(a)) return refuse();
      if (code == 2003) {
        RecordStore fresh;
        if (!AppendAll(banks[a], fresh)) return c = -1, ORV_OPTCMD_DONE;
        buffer.Swap(fresh);
      } else if (!AppendAll(banks[a], buffer)) {
        return c = -1, ORV_OPTCMD_DONE;
      }
      c = buffer.count();
      return ORV_OPTCMD_DONE;
    }
    case 2005:
      if (!needs_bank(a)) return refuse();
      banks[a].Clear();
      c = 1;
      return ORV_OPTCMD_DONE;
    case 2006:
      if (!needs_bank(a) || !needs_bank(b)) return refuse();
      if (a != b) banks[a].Swap(banks[b]);
      c = 1;
      return ORV_OPTCMD_DONE;
    case 2007:    // bank A becomes a copy of bank B
    case 2008: {  // bank B appended to bank A
      if (!needs_bank(a) || !needs_bank(b)) return refuse();
      if (code == 2007) {
        RecordStore fresh;
        if (!AppendAll(banks[b], fresh)) return c = -1, ORV_OPTCMD_DONE;
        banks[a].Swap(fresh);
      } else if (!AppendAll(banks[b], banks[a])) {
        return c = -1, ORV_OPTCMD_DONE;
      }
      c = banks[a].count();
      return ORV_OPTCMD_DONE;
    }
    case 2009: {  // C records of bank A from record B appended to the buffer
      if (!needs_bank(a)) return refuse();
      const long long count = c;
      if (b < 0 || count < 0 || b + count > banks[a].count()) return refuse();
      AppendRange(banks[a], b, static_cast<int>(count), buffer);
      return ORV_OPTCMD_DONE;
    }
    case 2011:    // bank A becomes a copy of the buffer
    case 2012: {  // the buffer appended to bank A
      if (!needs_bank(a)) return refuse();
      if (code == 2011) {
        RecordStore fresh;
        if (!AppendAll(buffer, fresh)) return c = -1, ORV_OPTCMD_DONE;
        banks[a].Swap(fresh);
      } else if (!AppendAll(buffer, banks[a])) {
        return c = -1, ORV_OPTCMD_DONE;
      }
      c = banks[a].count();
      return ORV_OPTCMD_DONE;
    }
    case 2040:
    case 2041:  // the banks drawn under and over the drawing (-1 none)
      if (a != -1 && !IsBank(a)) return refuse();
      (code == 2040 ? command.UnderBank : command.OverBank) = a;
      return ORV_OPTCMD_DONE;
    case 2042:
    case 2043:
    case 2044: {
      if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
      const int bank = code == 2042 ? command.UnderBank : code == 2043 ? command.OverBank : a;
      if (code == 2044 && !IsBank(bank)) return refuse();
      if (IsBank(bank)) DrawStore(*doc, banks[bank], (code == 2044 ? b : a) == 1);
      return ORV_OPTCMD_DONE;
    }
    default:
      break;
  }

  // The view's frame window and its ring of previous views.
  if (code == 2000 || (code >= 2065 && code <= 2067)) {
    CommandView* view = session.view_bound ? command.view() : nullptr;
    OptionCommandViewWindow* window = TheOptionCommandViewWindow();
    if (!view || !doc || !window) return ORV_OPTCMD_NOTHING_BOUND;
    switch (code) {
      case 2000:
        if (a == 1) window->ShowFrame(*view);
        if (a == 2) window->SizeClientArea(*view, 389, 213);
        c = 0;
        break;
      case 2065:
        if (a < 1 || b < 1 || a > 16384 || b > 16384) return refuse();
        window->SizeClientArea(*view, a, b);
        break;
      case 2066:
        window->PushViewHistory(*view);
        break;
      default:
        if (!window->StepViewHistoryBack(*view, a)) platform::ErrorBeep();
        break;
    }
    return ORV_OPTCMD_DONE;
  }

  // The text-to-lines command and the command popup window are not in this
  // program yet.
  if (code == 2001 || code == 2064) return ORV_OPTCMD_NOTHING_BOUND;
  if (code == 2063) {  // whether the first string names an open drawing
    COrvaneApp* app = TheApp();
    if (!app) return ORV_OPTCMD_NOTHING_BOUND;
    c = 0;
    if (command.StringList.count() > 0)
      if (const auto local = platform::DefaultPathMapper().ToLocal(command.StringList.at(0)))
        c = app->IsDocumentOpen(*local) ? 1 : 0;
    command.StringList.Clear();
    return ORV_OPTCMD_DONE;
  }

  // The buffer's own services.
  switch (code) {
    case 2052: {  // the first A points reversed, the list refilled with them
      CommandPointList& list = command.PointList;
      if (a < 0 || a > list.count()) return refuse();
      std::vector<double> xs, ys, zs;
      for (int i = 0; i < a; ++i) {
        xs.push_back(list.at(i).v[0]);
        ys.push_back(list.at(i).v[1]);
        zs.push_back(list.at(i).v[2]);
      }
      geometry::ReversePointArrays(a, xs.data(), ys.data(), zs.data());
      list.Clear();
      c = 1;
      for (int i = 0; i < a; ++i) {
        CommandPoint point;
        point.v[0] = xs[static_cast<std::size_t>(i)], point.v[1] = ys[static_cast<std::size_t>(i)];
        point.v[2] = zs[static_cast<std::size_t>(i)];
        if (list.Append(point) < 0) c = 0;
      }
      return ORV_OPTCMD_DONE;
    }
    case 2037:  // a reference number in the buffer
      if (!IsPrimitiveHead(buffer, a)) return refuse();
      c = SetReferenceNumber(buffer.data(), a, b);
      return ORV_OPTCMD_DONE;
    default:
      break;
  }

  // The document's reference numbering and selection.
  switch (code) {
    case 2010:
    case 2031:
    case 2015:
    case 2016:
    case 2017:
    case 2018:
    case 2019:
    case 2020:
    case 2021:
    case 2022:
    case 2027:
    case 2028:
    case 2029:
    case 2030:
    case 2036:
    case 2033:
    case 2045:
    case 2046:
    case 2047:
    case 2048:
    case 2049:
    case 2050:
    case 2051:
    case 2053:
    case 2054:
    case 2055:
    case 2056:
    case 2057:
    case 2023:
    case 2024:
    case 2025:
    case 2026:
    case 2058:
    case 2059:
    case 2060:
    case 2061:
    case 2062:
    case 2069:
      if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
      break;
    default:
      return ORV_OPTCMD_DONE;  // codes without a service do nothing
  }
  // Renumbering and searching start at a record inside the used ones; the
  // primitives named by index must be primitives of the drawing.
  if (code >= 2058 && code <= 2062 && (a < 0 || a > doc->used_count())) return refuse();
  if (((code >= 2015 && code <= 2022) || code == 2031) && (b < 0 || b > doc->used_count())) return refuse();
  if (((code >= 2027 && code <= 2030) || code == 2036) && !IsDrawingHead(*doc, a)) return refuse();
  if (code == 2045 && b != buffer.count() && !IsPrimitiveHead(buffer, b)) return refuse();
  // Services on one primitive of a source (2046, 2053, 2054) or of the
  // drawing (the others).
  SourcePrimitive p;
  if (code == 2046 || code == 2053 || code == 2054) {
    p = PrimitiveOf(command, *doc, a, b);
    if (!p.head) return refuse();
  } else if (code >= 2047 && code <= 2057) {
    p = PrimitiveOf(command, *doc, 0, a);
    if (!p.head) return refuse();
    if (code >= 2055 && (b < 1 || b > document::kMaxEllipseDivisions)) return refuse();
  }
  const std::int32_t start16 = a & 0xFFFF;
  switch (code) {
    case 2046: c = document::PolylineHasArcs(p.head, p.available); break;
    case 2047: c = geometry::GetCompoundDimensions(p.head, p.available); break;
    case 2048: c = geometry::IsCompound2D(p.head, p.available); break;
    case 2049: c = geometry::IsCompound3D(p.head, p.available); break;
    case 2050: c = Is2DKind(*p.head); break;
    case 2051: c = Is3DKind(*p.head); break;
    case 2053:
    case 2054: geometry::ReversePolyline(p.head, p.available); break;
    case 2055:
      c = p.head->type() == geometry::OBJ_POLYLINE
              ? AddBuilt(*doc, document::ExpandPolylineArcs(p.head, p.available, b))
              : -1;
      break;
    case 2056:
      c = p.head->type() == geometry::OBJ_ELLIPSE && p.available >= 2
              ? AddBuilt(*doc, document::MakeEllipsePolyline(p.head, b))
          : p.head->type() == geometry::OBJ_EARC && p.available >= 2
              ? AddBuilt(*doc, document::MakeEllipticArcPolyline(p.head, b))
              : -1;
      break;
    case 2057:
      c = p.head->type() == geometry::OBJ_ARC && p.available >= 2 ? AddBuilt(*doc, document::MakeArcPolyline(p.head, b))
                                                                  : -1;
      break;
    case 2010: {  // the buffer becomes a copy of block definition A
      const document::BlockTable& blocks = doc->block_table();
      if (a < 0 || a >= blocks.count()) return c = -1, ORV_OPTCMD_DONE;
      const geometry::RecordBuffer* block = blocks.records(a);
      RecordStore fresh;
      const int n = block ? block->count() : 0;
      if (n > 0 && !fresh.Append(block->data(), n)) {
        platform::ShowMessage(kOutOfMemory);
        return c = -1, ORV_OPTCMD_DONE;
      }
      buffer.Swap(fresh);
      c = n;
      break;
    }
    case 2031: c = doc->RenumberPackageReferences(a & 0xFF, b); break;
    case 2015: c = doc->FindGeneratedPolyline(start16, b); break;
    case 2016: c = doc->FindBlockPackage(start16, b); break;
    case 2017: c = doc->FindDimensionPackage(start16, b); break;
    case 2018: c = doc->FindLeaderPackage(start16, b); break;
    case 2019: c = doc->FindCurvePolyline(start16, b); break;
    case 2020: c = doc->FindBlockReference(start16, b); break;
    case 2021: c = doc->FindDimension(start16, b); break;
    case 2022: c = doc->FindLeader(start16, b); break;
    case 2027: c = doc->GenerateCurve(a); break;
    case 2028: c = doc->ExpandBlockReference(a); break;
    case 2029: c = doc->ExpandDimension(a); break;
    case 2030: c = doc->ExpandLeader(a); break;
    case 2036: c = SetReferenceNumber(doc->records(), a, b); break;
    case 2033: c = ExpandBufferBlock(command, *doc); break;
    case 2045: ExtentsFromBuffer(command, *doc, a == 1, b); break;
    case 2023: c = doc->GetFreeCurveRefNo(start16); break;
    case 2024: c = doc->GetFreeBlockRefNo(start16); break;
    case 2025: c = doc->GetFreeDimensionRefNo(start16); break;
    case 2026: c = doc->GetFreeLeaderRefNo(start16); break;
    case 2058: c = doc->RenumberDimensionLinks(a); break;
    case 2059: c = doc->RenumberCurves(a); break;
    case 2060: c = doc->RenumberBlockReferences(a); break;
    case 2061: c = doc->RenumberDimensions(a); break;
    case 2062: c = doc->RenumberLeaders(a); break;
    case 2069: doc->SelectAll(a != 0 ? 1 : 0, b != 0 ? 1 : 0, c != 0 ? 1 : 0); break;
  }
  return ORV_OPTCMD_DONE;
}

constexpr unsigned kGeneration3 = 1u << 3, kGeneration4 = 1u << 4;

constexpr EventRow kRows[] = {
    {403, kGeneration3, "ORV_OPTCMD_EVENT_SERVICE", RunService, 4, {kI4, kI4, kI4, kI4}},
    {462, kGeneration4, "ORV_OPTCMD_EVENT_SERVICE_GEN4", RunService, 4, {kI4, kI4, kI4, kI4}},
};

}  // namespace

std::span<const EventRow> ServiceEvents() { return kRows; }

namespace {
OptionCommandViewWindow* g_view_window = nullptr;
}  // namespace

OptionCommandViewWindow* TheOptionCommandViewWindow() { return g_view_window; }
void SetOptionCommandViewWindow(OptionCommandViewWindow* window) { g_view_window = window; }

}  // namespace command::optcmd
