#include "commands/model3d/plane_cut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "command/point3d_math.h"
#include "commands/model3d/line3d_ends.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

using line3d::End;
using line3d::SetEnds;
using line3d::Start;

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

// Length(a - b) < kCutEpsilon. The root is taken only for a square close
// to the bound's: elsewhere the square decides alone, as the root only
// grows with it. The points come by reference, as AppendEdge's do: a
// face's cut asks this some eight times.
bool Near(const Point3d& a, const Point3d& b) {
  constexpr double kBound = kCutEpsilon * kCutEpsilon;
  const Point3d d = Sub(a, b);
  const double square = Dot(d, d);
  if (square < kBound * (1 - 1e-6)) return true;
  if (square > kBound * (1 + 1e-6)) return false;
  return std::sqrt(square) < kCutEpsilon;
}

// Length(v) == 0, without the root: a root is zero exactly when its
// square is.
bool IsZero(Point3d v) { return Dot(v, v) == 0; }

// Turns a copy of an edge record into one running from a to b, marked as a
// sub-record.
void MakeEdge(PrimitiveRecord* r, const Point3d& a, const Point3d& b) {
  r->set_type(geometry::OBJ_3DLINE);
  r->set_nrec(1);
  r->set_flag(static_cast<std::uint8_t>((r->flag() | geometry::kFlagMember) & ~geometry::kFlagSelected));
  SetEnds(r, a, b);
}

PrimitiveRecord EdgeFrom(const PrimitiveRecord& model, Point3d a, Point3d b) {
  PrimitiveRecord r = model;
  MakeEdge(&r, a, b);
  return r;
}

// EdgeFrom appended to `v`. The record is made where it stays: one made
// aside and copied in is read back in wide loads right behind the narrow
// stores of its fields, and that stalls every edge. The points come by
// reference for the same reason: copies of them passed on the stack are
// read back wider than they were written.
void AppendEdge(std::vector<PrimitiveRecord>* v, const PrimitiveRecord& model, const Point3d& a,
                const Point3d& b) {
  MakeEdge(&v->emplace_back(model), a, b);
}

bool IsClosed(const PrimitiveRecord& r) {
  return (Get(&r, f::poly3d::polyflag) & f::polyline::kClosed) != 0;
}

// The Newell normal of a loop, as CalcPolylineNormal gives it. A loop of
// single 3D-line records (every face this engine makes or meets in a solid)
// is summed here, point for point in the same order and with the same
// terms, without the buffers that call fills for each face; a loop holding
// anything else is left to it.
// The Newell sums of a loop, one term for each pair of consecutive points.
struct NewellSum {
  double sx = 0, sy = 0, sz = 0;
  void Add(const Point3d& a, const Point3d& b) {
    sx += (a.y - b.y) * (a.z + b.z);
    sy += (a.z - b.z) * (a.x + b.x);
    sz += (a.y + b.y) * (a.x - b.x);
  }
  Point3d Sum() const { return {sx, sy, sz}; }
};

Point3d NormalOf(const PrimitiveRecord* head, int count) {
  if (head->type() == geometry::OBJ_3DPOLY) {
    const int end = std::min(count, static_cast<int>(head->nrec()));
    NewellSum sum;
    auto term = [&](Point3d a, Point3d b) { sum.Add(a, b); };
    bool plain = true, any = false;
    Point3d first{}, previous{}, last{};
    for (int i = 1; i < end && plain; ++i) {
      const PrimitiveRecord& r = head[i];
      if (r.type() != geometry::OBJ_3DLINE || geometry::RecordStep(r) != 1) {
        plain = false;
        break;
      }
      const Point3d a = Start(r);
      if (any) term(previous, a);
      else first = a;
      any = true;
      previous = a;
      last = End(r);
    }
    if (plain) {
      if (any) term(previous, IsClosed(*head) ? first : last);
      return sum.Sum();
    }
  }
  Point3d n;
  geometry::CalcPolylineNormal(head, count, &n.x, &n.y, &n.z);
  return n;
}

// The loops of a polygon (itself) or a face with holes: head index, first
// and last edge record.
struct LoopSpan {
  int head, first, last;
};

void LoopsOf(const PrimitiveRecord* run, int count, std::vector<LoopSpan>* into) {
  std::vector<LoopSpan>& loops = *into;
  loops.clear();
  auto add = [&](int h, int n) {
    const int end = std::min(count, h + n);
    if (end - h >= 2) loops.push_back({h, h + 1, end - 1});
  };
  if (run[0].type() == geometry::OBJ_3DHOLE) {
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(run, 0, count))
      if (run[m.index].type() == geometry::OBJ_3DPOLY) add(m.index, m.count);
  } else {
    add(0, std::min(count, geometry::RecordStep(run[0])));
  }
}

// Where a → b, one end on each side, meets the plane; false when it runs
// within 0.001 of parallel to it.
bool CrossingOf(const CutPlane& plane, Point3d a, Point3d b, Point3d* x) {
  const double along = Dot(Sub(b, a), plane.n);
  if (std::fabs(along) <= 0.001) return false;
  const double t = Dot(Sub(plane.p0, a), plane.n) / along;
  *x = Add(a, Scale(t, Sub(b, a)));
  return true;
}

// The last crossing of a list if it belongs to `edge`, removed.
void DropOwnCrossing(std::vector<Crossing>& list, int edge) {
  if (!list.empty() && list.back().edge == edge) list.pop_back();
}

int FindCrossing(const std::vector<Crossing>& list, int edge) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].edge == edge) return static_cast<int>(i);
  return -1;
}

}  // namespace

int ClassifySegment(const CutPlane& plane, Point3d a, Point3d b, Point3d* x) {
  const double da = Dot(Sub(a, plane.p0), plane.n);
  const double db = Dot(Sub(b, plane.p0), plane.n);
  int code = (da > 0 ? 1 : 0) | (db > 0 ? 2 : 0);
  if (code == 1 || code == 2) {
    Point3d crossing;
    if (!CrossingOf(plane, a, b, &crossing)) return kStraddles;
    if (x) *x = crossing;
  }
  return code;
}

struct PlaneCutter::Scratch {
  // The loops of the run being cut, found once for the classification
  // and the walk.
  std::vector<LoopSpan> loops;
  std::vector<int> edges;
  // The sides of a simple face's edges.
  std::vector<std::uint8_t> codes;
  // The pieces of a face with holes, one after the other, where each
  // starts, and the piece each hole loop went into (-1 none).
  std::vector<PrimitiveRecord> piece_records;
  std::vector<std::size_t> piece_at;
  std::vector<int> hole_in;
};

PlaneCutter::PlaneCutter(CutPlane plane) : scratch_(std::make_unique<Scratch>()), plane_(plane) {}
PlaneCutter::~PlaneCutter() = default;

void EdgeTable::Reset(int records) {
  cls.assign(records, kKept);
  s.assign(records, {});
  e.assign(records, {});
  x.assign(records, {});
  exits.clear();
  entries.clear();
  recorded = 0;
}

void AdjustEdgeClass(EdgeTable& t, int edge, int previous, bool record) {
  int& c = t.cls[edge];
  const int pc = previous >= 0 ? t.cls[previous] : -1;
  auto note = [&](std::vector<Crossing>& list, Point3d p) {
    if (!record) return;
    Crossing k;
    k.edge = edge;
    k.p = p;
    k.order = t.recorded++;
    list.push_back(k);
  };
  const Point3d S = t.s[edge], E = t.e[edge], X = t.x[edge];
  switch (c) {
    case kEnters:
      if (pc == kKept) {
        c = kKept;
      } else if (pc == kEnters) {
        // unchanged, no crossing
      } else if ((pc == kLeaves || pc == kStraddles || pc == -1) && Near(X, S)) {
        c = kKept;
        if (pc == kLeaves) {
          t.cls[previous] = kKept;
          DropOwnCrossing(t.exits, previous);
        }
      } else if (Near(X, E)) {
        c = kRemoved;
      } else {
        note(t.entries, X);
      }
      break;
    case kLeaves:
      if (pc == kRemoved) {
        c = kRemoved;
      } else if (pc == kLeaves) {
        // unchanged, no crossing
      } else if ((pc == kEnters || pc == kStraddles || pc == -1) && Near(X, S)) {
        c = kRemoved;
        if (pc == kEnters) {
          t.cls[previous] = kRemoved;
          DropOwnCrossing(t.entries, previous);
        }
      } else if (Near(X, E)) {
        c = kKept;
      } else {
        note(t.exits, X);
      }
      break;
    case kKept:
      if (pc == kRemoved) {
        c = kEnters;
        note(t.entries, S);
      } else if (pc == kLeaves) {
        t.cls[previous] = kKept;
        DropOwnCrossing(t.exits, previous);
      }
      break;
    case kRemoved:
      if (pc == kKept) {
        c = kLeaves;
        note(t.exits, S);
      } else if (pc == kEnters) {
        t.cls[previous] = kRemoved;
        DropOwnCrossing(t.entries, previous);
      }
      break;
    default:
      break;
  }
}

void PlaneCutter::ClassifyEdges(const PrimitiveRecord* run, int count, bool closed, Point3d f) {
  LoopsOf(run, count, &scratch_->loops);
  ClassifyLoops(run, count, closed, f);
}

void PlaneCutter::ClassifyLoops(const PrimitiveRecord* run, int count, bool closed, Point3d f) {
  table_.Reset(count);
  f_ = f;
  EdgeTable& t = table_;
  for (const LoopSpan& loop : scratch_->loops) {
    std::vector<int>& edges = scratch_->edges;
    edges.clear();
    for (int i = loop.first; i <= loop.last; ++i)
      if (run[i].type() == geometry::OBJ_3DLINE) edges.push_back(i);
    int previous = -1;
    for (std::size_t k = 0; k < edges.size(); ++k) {
      const int i = edges[k];
      t.s[i] = Start(run[i]);
      t.e[i] = End(run[i]);
      t.cls[i] = ClassifySegment(plane_, t.s[i], t.e[i], &t.x[i]);
      AdjustEdgeClass(t, i, previous, !(closed && k == 0));
      previous = i;
    }
    if (!closed || edges.empty()) continue;
    // The first edge again, after the last, now noting its crossing.
    AdjustEdgeClass(t, edges[0], edges.back(), true);
    // A straddling edge takes its neighbours' class when they agree. Between
    // a kept and a removed neighbour it keeps itself whole and carries the
    // crossing at its own far end (kept → removed) or near end (removed →
    // kept), so that the vertex between it and the kept neighbour stays.
    const int m = static_cast<int>(edges.size());
    for (int k = 0; k < m; ++k) {
      const int i = edges[k];
      if (t.cls[i] != kStraddles) continue;
      const int pc = t.cls[edges[(k + m - 1) % m]];
      const int nc = t.cls[edges[(k + 1) % m]];
      if (pc == nc && pc != kStraddles) {
        t.cls[i] = pc;
        continue;
      }
      const bool before_kept = pc == kKept || pc == kEnters;
      const bool before_removed = pc == kRemoved || pc == kLeaves;
      const bool after_kept = nc == kKept || nc == kLeaves;
      const bool after_removed = nc == kRemoved || nc == kEnters;
      Crossing k2;
      k2.edge = i;
      k2.order = t.recorded++;
      if (before_kept && after_removed) {
        t.cls[i] = kLeaves;
        k2.p = t.e[i];
        t.exits.push_back(k2);
      } else if (before_removed && after_kept) {
        t.cls[i] = kEnters;
        k2.p = t.s[i];
        t.entries.push_back(k2);
      } else {
        t.cls[i] = before_removed && after_removed ? kRemoved : kKept;
      }
    }
  }
  // Keys along f × n from the first crossing noted.
  const Crossing* reference = nullptr;
  for (const auto* list : {&t.exits, &t.entries})
    for (const Crossing& k : *list)
      if (!reference || k.order < reference->order) reference = &k;
  if (reference) {
    const Point3d r = reference->p;
    for (auto* list : {&t.exits, &t.entries}) {
      for (Crossing& k : *list) {
        const Point3d d = Sub(k.p, r);
        const double l = Length(d);
        k.key = Dot(Cross(d, f_), plane_.n) > 0 ? l : -l;
      }
    }
  }
  // In key order, equal keys as they were noted. A face crossed once or
  // twice has a crossing or two per list: sorted in place, without the
  // buffer std::stable_sort takes for each call.
  auto sort_by_key = [](std::vector<Crossing>& list) {
    auto by_key = [](const Crossing& a, const Crossing& b) { return a.key < b.key; };
    if (list.size() > 16) {
      std::stable_sort(list.begin(), list.end(), by_key);
      return;
    }
    for (std::size_t i = 1; i < list.size(); ++i)
      for (std::size_t j = i; j > 0 && by_key(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
  };
  sort_by_key(t.exits);
  sort_by_key(t.entries);
}

int FindPartnerEntry(const std::vector<Crossing>& entries, double key) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].key > key) return static_cast<int>(i);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].key == key) return static_cast<int>(i);
  return -1;
}

int PlaneCutter::NextOpenExit() const {
  for (const Crossing& k : table_.exits)
    if (k.flags == kCrossingStarted) return k.edge;
  return -1;
}

int PlaneCutter::Cut(const PrimitiveRecord* head, int count, std::vector<PrimitiveRecord>* out) {
  if (!head || count < 1) return kCutNothing;
  count = std::max(1, std::min(count, geometry::RecordStep(*head)));
  switch (head->type()) {
    case geometry::OBJ_3DLINE:
      return CutLine(head, out);
    case geometry::OBJ_3DPOLY:
      return IsClosed(*head) ? CutFace(head, count, out) : CutOpenPolyline(head, count, out);
    case geometry::OBJ_3DHOLE:
      return CutHoleFace(head, count, out);
    case geometry::OBJ_PACKAGE:
      if (Get(head, f::package::packageid) == 0) return CutPackage(head, count, out);
      break;
    default:
      break;
  }
  out->insert(out->end(), head, head + count);
  return kCutDone;
}

int PlaneCutter::CutLine(const PrimitiveRecord* r, std::vector<PrimitiveRecord>* out) {
  const Point3d a = Start(*r), b = End(*r);
  Point3d x;
  const int c = ClassifySegment(plane_, a, b, &x);
  PrimitiveRecord line = *r;
  switch (c) {
    case kKept:
    // A line straddling the plane within 0.001 lies on it as much as a
    // line exactly in it does: it is kept whole.
    case kStraddles:
      break;
    case kEnters:
      line = EdgeFrom(*r, x, b);
      line.set_flag(r->flag());
      break;
    case kLeaves:
      line = EdgeFrom(*r, a, x);
      line.set_flag(r->flag());
      break;
    default:
      return kCutNothing;
  }
  out->push_back(line);
  return kCutDone;
}

int PlaneCutter::CutOpenPolyline(const PrimitiveRecord* head, int count,
                                 std::vector<PrimitiveRecord>* out) {
  ClassifyEdges(head, count, false, {0, 0, 1});
  std::vector<PrimitiveRecord> pieces;
  std::size_t piece = 0;
  pieces.push_back(*head);
  auto close_piece = [&] {
    pieces[piece].set_nrec(static_cast<std::uint16_t>(pieces.size() - piece));
  };
  for (int i = 1; i < count; ++i) {
    if (head[i].type() != geometry::OBJ_3DLINE) continue;
    const EdgeTable& t = table_;
    switch (t.cls[i]) {
      case kKept:
        pieces.push_back(head[i]);
        break;
      case kEnters: {
        const int k = FindCrossing(t.entries, i);
        AppendEdge(&pieces, head[i], k >= 0 ? t.entries[k].p : t.s[i], t.e[i]);
        break;
      }
      case kLeaves: {
        const int k = FindCrossing(t.exits, i);
        AppendEdge(&pieces, head[i], t.s[i], k >= 0 ? t.exits[k].p : t.e[i]);
        close_piece();
        piece = pieces.size();
        pieces.push_back(*head);
        break;
      }
      default:
        break;
    }
  }
  close_piece();
  // A piece without an edge is no piece.
  std::vector<PrimitiveRecord> kept;
  for (std::size_t i = 0; i < pieces.size();) {
    const std::size_t n = pieces[i].nrec();
    if (n >= 2) kept.insert(kept.end(), pieces.begin() + i, pieces.begin() + i + n);
    i += std::max<std::size_t>(1, n);
  }
  RemoveDegenerateLoops(&kept);
  if (kept.size() <= 1) return kCutNothing;
  out->insert(out->end(), kept.begin(), kept.end());
  return kCutDone;
}

int PlaneCutter::CutFace(const PrimitiveRecord* head, int count, std::vector<PrimitiveRecord>* out) {
  return CutLoops(head, count, false, out);
}

int PlaneCutter::CutHoleFace(const PrimitiveRecord* head, int count,
                             std::vector<PrimitiveRecord>* out) {
  return CutLoops(head, count, true, out);
}

int PlaneCutter::CutLoops(const PrimitiveRecord* head, int count, bool hole_face,
                          std::vector<PrimitiveRecord>* out) {
  if (!hole_face && simple_faces_) {
    const int simple = CutSimpleFace(head, count, out);
    if (simple != kCutNotSimple) return simple;
  }
  std::vector<LoopSpan>& loops = scratch_->loops;
  LoopsOf(head, count, &loops);
  if (loops.empty()) return kCutNothing;
  const PrimitiveRecord* outline = head + loops[0].head;
  const Point3d face_normal = NormalOf(outline, loops[0].last - loops[0].head + 1);
  if (IsZero(face_normal)) return kCutNothing;
  // A face wholly on one side (every point kept, or every point beyond)
  // classifies into no crossing: it stays as it is, or goes, without the
  // table (a cap of thousands of edges would fill one).
  bool all_kept = true, all_beyond = true;
  for (const LoopSpan& loop : loops)
    for (int e = loop.first; e <= loop.last && (all_kept || all_beyond); ++e) {
      if (head[e].type() != geometry::OBJ_3DLINE) continue;
      for (const Point3d p : {Start(head[e]), End(head[e])}) {
        const bool beyond = Dot(Sub(p, plane_.p0), plane_.n) > 0;
        all_kept = all_kept && !beyond;
        all_beyond = all_beyond && beyond;
      }
    }
  if (all_kept) {
    out->insert(out->end(), head, head + count);
    return kCutDone;
  }
  if (all_beyond) return kCutNothing;
  ClassifyLoops(head, count, true, face_normal);
  EdgeTable& t = table_;
  // A face the plane does not touch stays as it is, or goes whole.
  if (t.exits.empty() && t.entries.empty()) {
    bool kept = true, removed = true;
    for (const LoopSpan& loop : loops)
      for (int e = loop.first; e <= loop.last; ++e) {
        if (head[e].type() != geometry::OBJ_3DLINE) continue;
        kept = kept && t.cls[e] == kKept;
        removed = removed && t.cls[e] == kRemoved;
      }
    if (kept) {
      out->insert(out->end(), head, head + count);
      return kCutDone;
    }
    if (removed) return kCutNothing;
  }

  auto loop_of = [&](int edge) {
    for (std::size_t k = 0; k < loops.size(); ++k)
      if (edge >= loops[k].first && edge <= loops[k].last) return static_cast<int>(k);
    return 0;
  };
  // Each piece: (face with holes head,) outline head, edges. A piece is
  // finished before the next begins, so the pieces of a plain face go
  // straight behind what `out` holds; those of a face with holes wait in a
  // buffer of their own until their holes are known.
  const std::size_t at = out->size();
  std::vector<PrimitiveRecord>& records = hole_face ? scratch_->piece_records : *out;
  const std::size_t records_at = hole_face ? 0 : at;
  if (hole_face) records.clear();
  const std::size_t outline_at = hole_face ? 1 : 0;
  std::vector<std::size_t>& pieces = scratch_->piece_at;
  pieces.clear();
  // The last piece given its count, or taken back when it has no edge.
  auto finish_piece = [&] {
    if (pieces.empty()) return;
    const std::size_t first = pieces.back();
    const std::size_t size = records.size() - first;
    if (size <= outline_at + 1) {
      records.resize(first);
      pieces.pop_back();
      return;
    }
    records[first + outline_at].set_nrec(static_cast<std::uint16_t>(size - outline_at));
  };
  auto begin_piece = [&] {
    finish_piece();
    pieces.push_back(records.size());
    if (hole_face) {
      PrimitiveRecord& h = records.emplace_back(*head);
      Set(&h, f::hole3d::nHole, std::uint16_t{0});
      h.set_nrec(1);
      PrimitiveRecord& o = records.emplace_back(*outline);
      o.set_flag(static_cast<std::uint8_t>(o.flag() & ~geometry::kFlagSelected));
    } else {
      records.push_back(*outline);
    }
  };
  auto add = [&](const PrimitiveRecord& e) { records.push_back(e); };
  auto add_edge = [&](const PrimitiveRecord& model, Point3d a, Point3d b) {
    AppendEdge(&records, model, a, b);
  };
  auto fail = [&] {
    records.resize(records_at);
    return kCutFailed;
  };
  auto restart = [&](int* i, int* loop) {
    const int e = NextOpenExit();
    if (e < 0) return false;
    begin_piece();
    *i = e;
    *loop = loop_of(e);
    return true;
  };

  begin_piece();
  int i = loops[0].first, loop = 0;
  long guard = 4L * (count + static_cast<long>(t.exits.size() + t.entries.size())) + 16;
  for (;;) {
    if (--guard < 0) return fail();
    if (i > loops[loop].last) {
      if (loop == 0) {
        if (!restart(&i, &loop)) break;
        continue;
      }
      i = loops[loop].first;  // a hole loop goes round
    }
    if (head[i].type() != geometry::OBJ_3DLINE) {
      ++i;
      continue;
    }
    const int c = t.cls[i];
    if (c == kEnters) {
      const int k = FindCrossing(t.entries, i);
      if (k < 0) {
        add(head[i]);
        ++i;
        continue;
      }
      Crossing& entry = t.entries[k];
      if (entry.flags == 0) {
        entry.flags = kCrossingStarted | kCrossingFinished;
        add_edge(head[i], entry.p, t.e[i]);
        ++i;
        continue;
      }
      if (!(entry.flags & kCrossingFinished)) return fail();
      if (!restart(&i, &loop)) break;
      continue;
    }
    if (c == kLeaves) {
      const int k = FindCrossing(t.exits, i);
      if (k < 0) {
        add(head[i]);
        ++i;
        continue;
      }
      Crossing& exit = t.exits[k];
      if (exit.flags & kCrossingFinished) {
        ++i;
        continue;
      }
      if (exit.flags & kCrossingStarted) {
        exit.flags |= kCrossingFinished;
        ++i;
        continue;
      }
      exit.flags |= kCrossingStarted;
      add_edge(head[i], t.s[i], exit.p);
      const int partner = FindPartnerEntry(t.entries, exit.key);
      if (partner < 0) return fail();
      Crossing& entry = t.entries[partner];
      add_edge(head[i], exit.p, entry.p);
      if (collecting_) segments_.push_back({exit.p, entry.p});
      if (entry.flags & kCrossingFinished) {
        if (!restart(&i, &loop)) break;
        continue;
      }
      entry.flags |= kCrossingFinished;
      add_edge(head[entry.edge], entry.p, t.e[entry.edge]);
      i = entry.edge + 1;
      loop = loop_of(entry.edge);
      continue;
    }
    if (c == kKept) add(head[i]);
    ++i;
  }
  finish_piece();

  if (hole_face) {
    // The kept holes go into the first piece holding them, the pieces
    // behind what `out` holds.
    std::vector<int>& hole_in = scratch_->hole_in;
    hole_in.assign(loops.size(), -1);
    for (std::size_t k = 1; k < loops.size(); ++k) {
      bool whole = true;
      for (int e = loops[k].first; e <= loops[k].last; ++e)
        if (head[e].type() == geometry::OBJ_3DLINE && t.cls[e] != kKept) whole = false;
      if (!whole) continue;
      for (std::size_t p = 0; p < pieces.size(); ++p) {
        const PrimitiveRecord* piece_outline = records.data() + pieces[p] + 1;
        bool inside = true;
        for (int e = loops[k].first; e <= loops[k].last && inside; ++e) {
          for (Point3d q : {t.s[e], t.e[e]})
            if (!geometry::IsPointInPolygon3D(q.x, q.y, q.z, piece_outline,
                                              static_cast<int>(piece_outline->nrec()), 0))
              inside = false;
        }
        if (!inside) continue;
        hole_in[k] = static_cast<int>(p);
        break;
      }
    }
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      const std::size_t first = pieces[p];
      const std::size_t end = p + 1 < pieces.size() ? pieces[p + 1] : records.size();
      int holes = 0;
      for (std::size_t k = 1; k < loops.size(); ++k) holes += hole_in[k] == static_cast<int>(p);
      if (holes == 0) {
        // No hole left: a plain face, selected as the face with holes was.
        const std::size_t o = out->size();
        out->insert(out->end(), records.begin() + static_cast<std::ptrdiff_t>(first + 1),
                    records.begin() + static_cast<std::ptrdiff_t>(end));
        (*out)[o].set_flag(static_cast<std::uint8_t>(records[first].flag() & ~geometry::kFlagMember));
        continue;
      }
      const std::size_t h = out->size();
      out->insert(out->end(), records.begin() + static_cast<std::ptrdiff_t>(first),
                  records.begin() + static_cast<std::ptrdiff_t>(end));
      for (std::size_t k = 1; k < loops.size(); ++k)
        if (hole_in[k] == static_cast<int>(p))
          out->insert(out->end(), head + loops[k].head, head + loops[k].last + 1);
      PrimitiveRecord& hole_head = (*out)[h];
      Set(&hole_head, f::hole3d::nHole, static_cast<std::uint16_t>(holes));
      hole_head.set_nrec(static_cast<std::uint16_t>(out->size() - h));
    }
  }
  return FinishFaces(out, at);
}

int PlaneCutter::CutSimpleFace(const PrimitiveRecord* head, int count, std::vector<PrimitiveRecord>* out) {
  // The face's one loop: the head and plain edge records behind it, with
  // room for the one edge a cut adds.
  if (head->type() != geometry::OBJ_3DPOLY) return kCutNotSimple;
  const int end = std::min(count, geometry::RecordStep(*head));
  if (end < 2 || end + 1 > 0xFFFF) return kCutNotSimple;
  const bool closed = IsClosed(*head);
  const int m = end - 1;
  const PrimitiveRecord* edges = head + 1;
  // One pass gives each edge's side at both ends (the classes of
  // ClassifySegment before any correction; the loop is taken as closed, as
  // the table takes it), a second the face's normal as NormalOf sums it.
  // Apart, each pass keeps what it needs in registers; in one they spill,
  // and every edge waits on a store and a load of the sums.
  std::vector<std::uint8_t>& codes = scratch_->codes;
  codes.resize(static_cast<std::size_t>(m));
  // The plane in locals: the stores of the codes could be to anything, and
  // would have every member read again for each edge.
  const Point3d p0 = plane_.p0, n = plane_.n;
  auto beyond = [p0, n](Point3d p) { return Dot(Sub(p, p0), n) > 0; };
  bool all_kept = true, all_beyond = true, chained = true, end_beyond = false;
  int leaving = -1, entering = -1, crossings = 0;
  for (int k = 0; k < m; ++k) {
    const PrimitiveRecord& r = edges[k];
    if (r.type() != geometry::OBJ_3DLINE || geometry::RecordStep(r) != 1) return kCutNotSimple;
    const bool a_beyond = beyond(Start(r)), b_beyond = beyond(End(r));
    all_kept = all_kept && !a_beyond && !b_beyond;
    all_beyond = all_beyond && a_beyond && b_beyond;
    if (k > 0 && a_beyond != end_beyond) chained = false;
    end_beyond = b_beyond;
    const int code = (a_beyond ? 1 : 0) | (b_beyond ? 2 : 0);
    codes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(code);
    if (code == kLeaves) leaving = k, ++crossings;
    if (code == kEnters) entering = k, ++crossings;
  }
  // A face wholly beyond goes, whatever its normal (one of none goes too).
  if (all_beyond) return kCutNothing;
  NewellSum sum;
  Point3d previous = Start(edges[0]);
  for (int k = 1; k < m; ++k) {
    const Point3d a = Start(edges[k]);
    sum.Add(previous, a);
    previous = a;
  }
  sum.Add(previous, closed ? Start(edges[0]) : End(edges[m - 1]));
  f_ = sum.Sum();
  if (IsZero(f_)) return kCutNothing;
  if (all_kept) {
    out->insert(out->end(), head, head + count);
    return kCutDone;
  }
  if (!chained || (codes[0] & 1) != (end_beyond ? 1 : 0) || crossings != 2 || leaving < 0 || entering < 0)
    return kCutNotSimple;
  // The two crossings, neither straddling nor within the tolerance of an
  // end of its edge: the classes then stand as found, without correction.
  const Point3d leave_start = Start(edges[leaving]), leave_end = End(edges[leaving]);
  const Point3d enter_start = Start(edges[entering]), enter_end = End(edges[entering]);
  Point3d exit_p, entry_p;
  if (!CrossingOf(plane_, leave_start, leave_end, &exit_p) ||
      !CrossingOf(plane_, enter_start, enter_end, &entry_p))
    return kCutNotSimple;
  if (Near(exit_p, leave_start) || Near(exit_p, leave_end) || Near(entry_p, enter_start) ||
      Near(entry_p, enter_end))
    return kCutNotSimple;
  // Keys along f × n from the crossing noted first: the walk round the
  // loop notes the first edge's crossing last.
  const bool exit_first = entering == 0 || (leaving != 0 && leaving < entering);
  const Point3d& reference = exit_first ? exit_p : entry_p;
  const Point3d& other = exit_first ? entry_p : exit_p;
  // The piece leaving the kept side comes back through the entry only
  // from before it along the cut line. The reference's own key is -0 (not
  // a number when it is not finite), the other's ±√(d · d) by the side of
  // d = other - reference: the square decides as the root would, for a
  // root is zero, positive or not a number exactly when its square is, and
  // a face's cut is spared two roots.
  const bool finite = std::isfinite(reference.x) && std::isfinite(reference.y) && std::isfinite(reference.z);
  const Point3d d = Sub(other, reference);
  const double square = Dot(d, d);
  const bool ahead = Dot(Cross(d, f_), plane_.n) > 0;
  if (!finite || !(square == 0 || (square > 0 && ahead == exit_first))) return kCutFailed;
  if (collecting_) segments_.push_back({exit_p, entry_p});
  // One piece: the kept edges in their order, the leaving edge up to the
  // plane and the cut line to the entry in place of the part beyond. Edges
  // shorter than the tolerance are left out as RemoveDegenerateLoops
  // leaves them out, and the piece's normal is summed on the way.
  const std::size_t at = out->size();
  out->push_back(*head);
  NewellSum made;
  // The piece's first start and last end are read back from its records
  // at the end, as the loop's are.
  Point3d made_previous{};
  int made_edges = 0;
  auto note = [&](const Point3d& a) {
    if (made_edges > 0) made.Add(made_previous, a);
    made_previous = a;
    ++made_edges;
  };
  auto add_edge = [&](const PrimitiveRecord& model, const Point3d& a, const Point3d& b) {
    if (Near(a, b)) return;
    AppendEdge(out, model, a, b);
    note(a);
  };
  for (int k = 0; k < m; ++k) {
    const PrimitiveRecord& r = edges[k];
    switch (codes[static_cast<std::size_t>(k)]) {
      case kKept: {
        const Point3d a = Start(r), b = End(r);
        if (Near(a, b)) break;
        out->push_back(r);
        note(a);
        break;
      }
      case kEnters:
        add_edge(r, entry_p, End(r));
        break;
      case kLeaves:
        add_edge(r, Start(r), exit_p);
        add_edge(r, exit_p, entry_p);
        break;
      default:
        break;
    }
  }
  const int records = 1 + made_edges;
  if (records < (closed ? 4 : 2) || records <= 3) {
    out->resize(at);
    return kCutNothing;
  }
  (*out)[at].set_nrec(static_cast<std::uint16_t>(records));
  made.Add(made_previous, closed ? Start((*out)[at + 1]) : End(out->back()));
  if (IsZero(made.Sum())) {
    out->resize(at);
    return kCutNothing;
  }
  return kCutDone;
}

int PlaneCutter::FinishFaces(std::vector<PrimitiveRecord>* out, std::size_t at) {
  // The faces are cleaned where they stand; a result too small to be a
  // face is taken back.
  RemoveDegenerateLoopsFrom(out, at);
  const PrimitiveRecord* first = out->data() + at;
  int n = static_cast<int>(out->size() - at);
  if (n > 3 && first->type() == geometry::OBJ_3DHOLE) {
    first += 1;
    n -= 1;
  }
  if (out->size() - at <= 3 || IsZero(NormalOf(first, n))) {
    out->resize(at);
    return kCutNothing;
  }
  return kCutDone;
}

int PlaneCutter::CutPackage(const PrimitiveRecord* head, int count,
                            std::vector<PrimitiveRecord>* out) {
  const bool solid = (head->bytes[17] & 0x02) != 0;
  const bool was_collecting = collecting_;
  std::vector<std::pair<Point3d, Point3d>> outer_segments;
  if (solid) {
    outer_segments.swap(segments_);
    // A face of three edges or more gives one cut segment as a rule: room
    // for them at once, not doubled again and again over thousands of faces.
    segments_.reserve(static_cast<std::size_t>(count) / 4);
    collecting_ = true;
  } else {
    collecting_ = false;
  }
  const std::size_t at = out->size();
  PrimitiveRecord copy = *head;
  copy.set_nrec(1);
  copy.set_delundo(0);
  copy.set_creundo(0);
  out->push_back(copy);
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count)) {
    if (!geometry::IsLive(head[m.index])) continue;
    if (Cut(head + m.index, m.count, out) == kCutFailed) {
      collecting_ = was_collecting;
      segments_.swap(outer_segments);
      out->resize(at);
      return kCutFailed;
    }
  }
  if (solid && !segments_.empty()) BuildCaps(out, at);
  collecting_ = was_collecting;
  segments_.swap(outer_segments);
  const std::size_t records = out->size() - at;
  if (records < 2) {
    out->resize(at);
    return kCutNothing;
  }
  if (records > 0xFFFF) {
    (*out)[at].set_type(geometry::OBJ_FREE);
    (*out)[at].set_nrec(1);
  } else {
    (*out)[at].set_nrec(static_cast<std::uint16_t>(records));
  }
  return kCutDone;
}

namespace {

// Segment starts on a grid of cells larger than the tolerance, so that the
// next link of a chain is found among a few neighbours. The starts lie in
// buckets by a hash of their cell, so that a cell is found in one step
// rather than by a search; a start is taken for a cell only when its own
// cell is that cell.
//
// The faces of a solid are cut in their order, so the next link of a chain
// is mostly the segment cut just before or after the last one (the first
// and last segments count as neighbours too). A segment that starts alone
// in its cell is the answer for any point in that cell it starts near, so
// such a neighbour is taken without the buckets, and a chain that goes on
// through neighbours only never needs them: they are sorted out at the
// first link that is not found so.
class StartIndex {
 public:
  explicit StartIndex(const std::vector<std::pair<Point3d, Point3d>>& segments) : segments_(segments) {
    const std::size_t n = segments.size();
    keys_.resize(n);
    alone_.assign(n, 1);
    // Which starts share a cell: a table of the first segment starting in
    // each cell met, placed by the cell's hash, looked for in the slots
    // that follow.
    std::size_t slots = 16;
    while (slots < 2 * n) slots <<= 1;
    std::vector<int> first(slots, -1);
    for (std::size_t i = 0; i < n; ++i) {
      keys_[i] = Cell(segments[i].first);
      for (std::size_t s = Hash(keys_[i]) & (slots - 1);; s = (s + 1) & (slots - 1)) {
        if (first[s] < 0) {
          first[s] = static_cast<int>(i);
          break;
        }
        const std::size_t j = static_cast<std::size_t>(first[s]);
        if (keys_[j] == keys_[i]) {
          alone_[i] = alone_[j] = 0;
          break;
        }
      }
    }
  }
  // The first segment not taken that starts near p, or -1; `last` is the
  // link found before.
  int Find(Point3d p, const std::vector<std::uint8_t>& taken, int last) {
    const int n = static_cast<int>(keys_.size());
    const int neighbours[2] = {last + 1 < n ? last + 1 : 0, last > 0 ? last - 1 : n - 1};
    // A shared vertex: the neighbour starts where the chain stands.
    for (const int i : neighbours) {
      const std::size_t k = static_cast<std::size_t>(i);
      const Point3d& start = segments_[k].first;
      if (alone_[k] && !taken[k] && start.x == p.x && start.y == p.y && start.z == p.z) return i;
    }
    const Key own = Cell(p);
    for (const int i : neighbours) {
      const std::size_t k = static_cast<std::size_t>(i);
      if (alone_[k] && !taken[k] && keys_[k] == own && Near(segments_[k].first, p)) return i;
    }
    if (starts_.empty()) SortIntoBuckets();
    int best = -1;
    auto look = [&](const Key& key) {
      const std::size_t b = Hash(key) & mask_;
      for (std::uint32_t k = starts_[b]; k < starts_[b + 1]; ++k) {
        const std::uint32_t i = items_[k];
        if (!taken[i] && keys_[i] == key && Near(segments_[i].first, p) &&
            (best < 0 || static_cast<int>(i) < best))
          best = static_cast<int>(i);
      }
    };
    // The point's own cell nearly always holds the link; the neighbours
    // only when the point lies at a cell's border.
    look(own);
    if (best >= 0) return best;
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        for (long long dz = -1; dz <= 1; ++dz)
          if (dx || dy || dz) look({own.x + dx, own.y + dy, own.z + dz});
    return best;
  }

 private:
  struct Key {
    long long x, y, z;
    bool operator==(const Key&) const = default;
  };
  void SortIntoBuckets() {
    const std::size_t n = keys_.size();
    std::size_t buckets = 1;
    while (buckets < 2 * n) buckets <<= 1;
    mask_ = buckets - 1;
    std::vector<std::uint32_t> bucket_of(n);
    // Bucket b holds items_[starts_[b], starts_[b + 1]), in segment order.
    starts_.assign(buckets + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
      bucket_of[i] = static_cast<std::uint32_t>(Hash(keys_[i]) & mask_);
      ++starts_[bucket_of[i] + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b) starts_[b + 1] += starts_[b];
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    items_.resize(n);
    for (std::size_t i = 0; i < n; ++i) items_[next[bucket_of[i]]++] = static_cast<std::uint32_t>(i);
  }
  // floor(v) as an integer, without the call std::floor makes on plain
  // x86-64: a truncation lowered by one where it rounded up. Exact wherever
  // the integer holds the value (from 2^52 on a double is whole already).
  static long long FloorOf(double v) {
    long long q = static_cast<long long>(v);
    if (static_cast<double>(q) > v) --q;
    return q;
  }
  static Key Cell(Point3d p) {
    constexpr double kSize = 1e-3;
    return {FloorOf(p.x / kSize), FloorOf(p.y / kSize), FloorOf(p.z / kSize)};
  }
  static std::uint64_t Hash(const Key& k) {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
  }
  const std::vector<std::pair<Point3d, Point3d>>& segments_;
  std::vector<Key> keys_;  // the cell of each segment's start
  std::vector<std::uint8_t> alone_;  // no other segment starts in that cell
  // The buckets, sorted out when first needed.
  std::size_t mask_ = 0;  // buckets - 1, a power of two less one
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> items_;  // segments, bucket after bucket
};

}  // namespace

bool PlaneCutter::BuildCaps(std::vector<PrimitiveRecord>* out, std::size_t package) {
  const auto on_plane = [&](Point3d p) {
    return std::fabs(Dot(plane_.n, p) - Dot(plane_.n, plane_.p0)) < kCutEpsilon;
  };
  PrimitiveRecord edge_model = cap_attributes_;
  edge_model.set_type(geometry::OBJ_3DLINE);
  edge_model.set_delundo(0);
  edge_model.set_creundo(0);
  StartIndex index(segments_);
  std::vector<std::uint8_t> taken(segments_.size(), 0);  // bytes: no bit work per link
  std::vector<std::vector<Point3d>> chains;
  for (std::size_t first = 0; first < segments_.size(); ++first) {
    if (taken[first]) continue;
    taken[first] = 1;
    std::vector<Point3d> chain{segments_[first].first, segments_[first].second};
    int last = static_cast<int>(first);
    while (!Near(chain.back(), chain.front())) {
      const int next = index.Find(chain.back(), taken, last);
      if (next >= 0) {
        last = next;
        taken[next] = 1;
        chain.push_back(segments_[next].second);
        continue;
      }
      // An edge of a kept face lying in the plane closes the gap.
      bool found = false;
      for (std::size_t i = package + 1; i < out->size() && !found; ++i) {
        const PrimitiveRecord& r = (*out)[i];
        if (r.type() != geometry::OBJ_3DLINE) continue;
        const Point3d a = Start(r), b = End(r);
        if (Near(a, chain.back()) && !Near(a, b) && on_plane(a) && on_plane(b)) {
          chain.push_back(b);
          found = true;
        }
      }
      if (!found || chain.size() > segments_.size() + out->size()) return false;
    }
    chain.back() = chain.front();
    std::reverse(chain.begin(), chain.end());
    chains.push_back(std::move(chain));
  }
  // The loops as records, straight behind the package's faces: one cap
  // of thousands of edges needs no buffer of its own.
  const std::size_t caps_at = out->size();
  std::vector<std::size_t> loop_at;
  for (const std::vector<Point3d>& chain : chains) {
    loop_at.push_back(out->size());
    PrimitiveRecord h = cap_attributes_;
    h.set_type(geometry::OBJ_3DPOLY);
    h.set_flag(0);
    h.set_delundo(0);
    h.set_creundo(0);
    Set(&h, f::poly3d::polyflag, f::polyline::kClosed);
    h.set_nrec(static_cast<std::uint16_t>(chain.size()));
    out->push_back(h);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
      AppendEdge(out, edge_model, chain[k], chain[k + 1]);
  }
  // A loop lying inside another is a hole of the first that holds it.
  auto inside = [&](std::size_t j, std::size_t k) {
    for (const Point3d& p : chains[j])
      if (!geometry::IsPointInPolygon3D(p.x, p.y, p.z, out->data() + loop_at[k],
                                        static_cast<int>(chains[k].size()), 0))
        return false;
    return true;
  };
  const std::size_t n = chains.size();
  std::vector<bool> hole(n, false);
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t k = 0; k < n && !hole[j]; ++k)
      if (k != j && inside(j, k)) hole[j] = true;
  if (std::find(hole.begin(), hole.end(), true) != hole.end()) {
    // Outlines with holes become faces with holes: the loops are put
    // together again behind the faces.
    std::vector<std::vector<std::size_t>> holes_of(n);
    for (std::size_t k = 0; k < n; ++k)
      if (!hole[k])
        for (std::size_t j = 0; j < n; ++j)
          if (hole[j] && j != k && inside(j, k)) holes_of[k].push_back(j);
    const std::vector<PrimitiveRecord> loops(out->begin() + static_cast<std::ptrdiff_t>(caps_at), out->end());
    out->resize(caps_at);
    auto append_loop = [&](std::size_t k) {
      const PrimitiveRecord* first = loops.data() + (loop_at[k] - caps_at);
      out->insert(out->end(), first, first + chains[k].size());
    };
    for (std::size_t k = 0; k < n; ++k) {
      if (hole[k]) continue;
      if (holes_of[k].empty()) {
        append_loop(k);
        continue;
      }
      PrimitiveRecord h = cap_attributes_;
      h.set_type(geometry::OBJ_3DHOLE);
      h.set_flag(0);
      h.set_delundo(0);
      h.set_creundo(0);
      const std::size_t at = out->size();
      out->push_back(h);
      append_loop(k);
      for (std::size_t j : holes_of[k]) append_loop(j);
      Set(&(*out)[at], f::hole3d::nHole, static_cast<std::uint16_t>(holes_of[k].size()));
      (*out)[at].set_nrec(static_cast<std::uint16_t>(out->size() - at));
    }
  }
  RemoveDegenerateLoopsFrom(out, caps_at);
  if (out->size() - caps_at <= 3) {
    out->resize(caps_at);
    return false;
  }
  return true;
}

void RemoveDegenerateLoops(std::vector<PrimitiveRecord>* run) {
  RemoveDegenerateLoopsFrom(run, 0);
}

void RemoveDegenerateLoopsFrom(std::vector<PrimitiveRecord>* run, std::size_t from) {
  // In place: the records only move down, so every record is read before
  // its place is written; a record that stays where it is is not copied.
  std::vector<PrimitiveRecord>& v = *run;
  const int total = static_cast<int>(v.size());
  auto step_at = [&](int i, int end) { return std::max(1, std::min(geometry::RecordStep(v[i]), end - i)); };
  // One loop read from [r, r + n) and written from w: the new end, or -1
  // when it is too short to stay.
  auto clean_loop = [&](int r, int n, int w) {
    const int start = w;
    const bool closed = IsClosed(v[r]);
    if (w != r) v[w] = v[r];
    ++w;
    for (int k = 1; k < n; ++k) {
      const PrimitiveRecord& e = v[r + k];
      if (e.type() == geometry::OBJ_3DLINE && Near(Start(e), End(e))) continue;
      if (w != r + k) v[w] = e;
      ++w;
    }
    if (w - start < (closed ? 4 : 2)) return -1;
    v[start].set_nrec(static_cast<std::uint16_t>(w - start));
    return w;
  };
  int w = static_cast<int>(from);
  for (int i = w; i < total;) {
    const int n = step_at(i, total);
    if (v[i].type() == geometry::OBJ_3DPOLY) {
      const int end = clean_loop(i, n, w);
      if (end >= 0) w = end;
    } else if (v[i].type() == geometry::OBJ_3DHOLE) {
      const int head = w;
      if (w != i) v[w] = v[i];
      ++w;
      int loops = 0;
      bool outline = true, gone = false;
      for (int j = i + 1; j < i + n && !gone;) {
        const int m = step_at(j, i + n);
        if (v[j].type() == geometry::OBJ_3DPOLY) {
          const int end = clean_loop(j, m, w);
          if (end >= 0) {
            w = end;
            ++loops;
          } else if (outline) {
            gone = true;  // the outline is gone: so is the face
          }
          outline = false;
        } else {
          for (int k = 0; k < m; ++k, ++w)
            if (w != j + k) v[w] = v[j + k];
        }
        j += m;
      }
      if (gone || loops == 0) {
        w = head;
      } else {
        Set(&v[head], f::hole3d::nHole, static_cast<std::uint16_t>(loops - 1));
        v[head].set_nrec(static_cast<std::uint16_t>(w - head));
      }
    } else {
      for (int k = 0; k < n; ++k, ++w)
        if (w != i + k) v[w] = v[i + k];
    }
    i += n;
  }
  v.resize(w);
}

}  // namespace commands::model3d
