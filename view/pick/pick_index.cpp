// The grid of plan bounds behind the search under the cursor.
#include "view/pick/pick_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "geometry/text_frame.h"

namespace view::pick {

using namespace geometry;

namespace {

// Narrows a search around a plan point or box to the primitives that could matter, handing their
// record indexes to a callback that makes the exact test. Refresh must run before the visits: it
// compares the records with a kept copy, then either patches the index through Update or walks
// everything again in Build. Build asks PlanBounds for a box per primitive and files it in a
// uniform grid; primitives without a usable box, or changed since, sit in always_ and are offered
// to every search. Slots number the walked primitives, and seen_ with stamp_ keeps one search from
// reporting a slot twice.
struct Bounds {
  double b[4] = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  bool any = false;
  bool finite = true;
  void Add(double x, double y) {
    // std::min and std::max below keep the old bound when given a NaN, so the box alone would not
    // show it. This flag makes Write answer -1 instead.
    if (!std::isfinite(x) || !std::isfinite(y)) finite = false;
    b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
    b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
    any = true;
  }
  void AddBox(const double o[4]) {
    Add(o[0], o[1]);
    Add(o[2], o[3]);
  }
  void AddCircle(double x, double y, double r) {
    r = std::fabs(r);
    Add(x - r, y - r);
    Add(x + r, y + r);
  }
  // 1 with the box written, 0 empty, -1 when a coordinate is not finite.
  int Write(double box[4]) const {
    if (!finite) return -1;
    if (!any) return 0;
    std::copy(b, b + 4, box);
    return 1;
  }
};

// The plan outline of a text: its frame and the box a click inside counts
// as on it.
int TextBounds(const PrimitiveRecord* r, int count, double scale, double box[4]) {
  if (count < 3) return 0;
  double xs[5], ys[5];
  CalcTextRecordFrame(r, count, scale, xs, ys);
  Bounds b;
  for (int k = 0; k < 5; ++k) b.Add(xs[k], ys[k]);
  const double W = std::hypot(xs[3] - xs[0], ys[3] - ys[0]);
  const double H = std::hypot(xs[1] - xs[0], ys[1] - ys[0]);
  const int g = Get(r, fields::text::genten);
  // Folds the origin code into 0 to 8, with 3 sharing the value of 2 and 7 that of 6, then splits
  // it into column and row. Code 5 gives w = 4, so c = 1 and row = 1, the middle of the text.
  const int w = g - (g > 6 ? 1 : 0) - (g > 2 ? 1 : 0);
  const int c = w % 3, row = w / 3;
  const double theta = Get(r, fields::text::kaiten) * kDegToRad;
  const double x = Get(r, fields::text::x), y = Get(r, fields::text::y);
  // Extents relative to the insertion point before rotation. For column 0 u runs from 0 to W, for
  // column 1 from -W/2 to W/2, for column 2 from -W to 0; v does the same with H.
  const double us[2] = {-c * W / 2, -c * W / 2 + W}, vs[2] = {-row * H / 2, -row * H / 2 + H};
  for (double u : us)
    for (double v : vs)
      b.Add(x + u * std::cos(theta) - v * std::sin(theta),
            y + u * std::sin(theta) + v * std::cos(theta));
  return b.Write(box);
}

// The cell of coordinate v on an axis of n cells; out of range and
// non-finite quotients (huge or overflowing coordinates) clamp to an end.
int CellOf(double v, double origin, double size, int n) {
  const double f = std::floor((v - origin) / size);
  // Written as a negation so that a NaN quotient also lands in cell 0. Both range tests come
  // before the cast, since converting an out-of-range double to int is undefined.
  if (!(f >= 0)) return 0;
  if (f > n - 1) return n - 1;
  return static_cast<int>(f);
}

// Cells along an axis of length `length` for cells of about `cell`.
int CellsAlong(double length, double cell) {
  const double k = std::ceil(length / cell);
  // The negation catches a NaN as well, so an axis has at least one cell. The cap of 4096 bounds
  // the memory of the grid.
  if (!(k >= 1)) return 1;
  return k > 4096 ? 4096 : static_cast<int>(k);
}

}  // namespace

// Returns what Bounds::Write returns: 1 with the box filled, 0 for nothing to bound, -1 for
// unknown. The box is written only with 1. It may be larger than the shape, which merely costs
// extra candidates, whereas a smaller one would make searches miss the primitive.
int PlanBounds(const PrimitiveRecord* r, int count, double scale, double box[4], int depth) {
  if (depth > 64) return -1;
  // The caller's count may be less than the primitive's own step when the records end early; the
  // smaller one limits what is read below.
  count = std::min(count, RecordStep(*r));
  Bounds b;
  switch (r->type()) {
    case OBJ_POINT:
      b.Add(Get(r, fields::point::x), Get(r, fields::point::y));
      return b.Write(box);
    case OBJ_LINE: {
      namespace f = fields::line;
      b.Add(Get(r, f::x1), Get(r, f::y1));
      b.Add(Get(r, f::x2), Get(r, f::y2));
      return b.Write(box);
    }
    case OBJ_CIRCLE:
    case OBJ_ARC:
      if (count < 2) return 0;
      // An arc gets the box of its whole circle, so its angles need not be read.
      b.AddCircle(Get(r, fields::circle::x), Get(r, fields::circle::y), Get(r, fields::circle::r));
      return b.Write(box);
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      if (count < 2) return 0;
      namespace f = fields::ellipse;
      // A circle of the larger radius covers the ellipse at any rotation.
      b.AddCircle(Get(r, f::x), Get(r, f::y),
                  std::max(std::fabs(Get(r, f::xr)), std::fabs(Get(r, f::yr))));
      return b.Write(box);
    }
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
      return TextBounds(r, count, scale, box);
    case OBJ_RECTITEM: {
      namespace f = fields::rectitem;
      // x2 and y2 serve as width and height here, with the height going down. With x1 = 10, y1 =
      // 20, x2 = 5 and y2 = 3 the box is 10, 17 to 15, 20.
      const double x = Get(r, f::x1), y = Get(r, f::y1), w = Get(r, f::x2), h = Get(r, f::y2);
      b.Add(x, y);
      b.Add(x + w, y - h);
      return b.Write(box);
    }
    case OBJ_3DLINE: {
      namespace f = fields::line3d;
      b.Add(Get(r, f::x1), Get(r, f::y1));
      b.Add(Get(r, f::x2), Get(r, f::y2));
      return b.Write(box);
    }
    case OBJ_3DPOLY:
    case OBJ_3DHOLE: {
      namespace f = fields::line3d;
      // End points walk every member: a member of another kind (a damaged
      // face) leaves the bounds unknown.
      for (PrimitiveSpan m : WalkMembers(r, 0, count)) {
        const int type = r[m.index].type();
        if (type != OBJ_3DLINE && type != OBJ_FREE && type < kFirstSystemType) return -1;
      }
      const int end = std::min(count, static_cast<int>(r->nrec()));
      for (int k = 1; k < end; ++k) {
        if (r[k].type() != OBJ_3DLINE) continue;
        b.Add(Get(r + k, f::x1), Get(r + k, f::y1));
        b.Add(Get(r + k, f::x2), Get(r + k, f::y2));
      }
      return b.Write(box);
    }
    case OBJ_POLYLINE: {
      for (PrimitiveSpan m : WalkMembers(r, 0, count)) {
        const PrimitiveRecord* s = r + m.index;
        // Members other than lines and arcs (a damaged polyline) still
        // offer end points: bounds unknown.
        if (s->type() != OBJ_LINE && s->type() != OBJ_ARC && s->type() != OBJ_FREE &&
            s->type() < kFirstSystemType)
          return -1;
        if (s->type() == OBJ_LINE) {
          namespace f = fields::line;
          b.Add(Get(s, f::x1), Get(s, f::y1));
          b.Add(Get(s, f::x2), Get(s, f::y2));
        } else if (s->type() == OBJ_ARC && m.count >= 2) {
          b.AddCircle(Get(s, fields::circle::x), Get(s, fields::circle::y),
                      Get(s, fields::circle::r));
        }
      }
      return b.Write(box);
    }
    case OBJ_PACKAGE: {
      for (PrimitiveSpan m : WalkMembers(r, 0, count)) {
        const PrimitiveRecord& s = r[m.index];
        if (s.type() == OBJ_FREE || s.type() >= kFirstSystemType) continue;
        double inner[4];
        const int k = PlanBounds(&s, m.count, scale, inner, depth + 1);
        // One member with unknown bounds makes the whole package unknown, as a partial box would
        // hide that member. Empty members add nothing.
        if (k < 0) return -1;
        if (k > 0) b.AddBox(inner);
      }
      return b.Write(box);
    }
    case OBJ_CAMERA: {
      if (count < 2) return 0;
      namespace f = fields::camera;
      b.Add(Get(r, f::ex), Get(r, f::ey));
      b.Add(Get(r, f::tx), Get(r, f::ty));
      return b.Write(box);
    }
    case OBJ_LIGHT: {
      if (count < 2) return 0;
      namespace f = fields::light;
      b.Add(Get(r, f::x0), Get(r, f::y0));
      b.Add(Get(r, f::x1), Get(r, f::y1));
      return b.Write(box);
    }
    default:
      // Blocks, symbols, overlays, images, properties and anything else:
      // their rules read more than their own records.
      return -1;
  }
}

// Tells whether the box from PlanBounds may also be relied on for a selection search. It is
// stricter than PlanBounds: a polyline or face holding a free record still gets a box there, but
// answers false here. Build then lists the primitive in selection_extra_.
bool SelectionBoundsHold(const PrimitiveRecord* r, int count, int depth) {
  if (depth > 64) return false;
  count = std::min(count, RecordStep(*r));
  switch (r->type()) {
    case OBJ_POINT:
    case OBJ_LINE:
    case OBJ_CIRCLE:
    case OBJ_ARC:
    case OBJ_ELLIPSE:
    case OBJ_EARC:
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
    case OBJ_RECTITEM:
    case OBJ_3DLINE:
    case OBJ_CAMERA:
    case OBJ_LIGHT:
      return true;
    case OBJ_POLYLINE:
      for (PrimitiveSpan m : WalkMembers(r, 0, count))
        if (r[m.index].type() != OBJ_LINE && r[m.index].type() != OBJ_ARC) return false;
      return true;
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
      for (PrimitiveSpan m : WalkMembers(r, 0, count))
        if (r[m.index].type() != OBJ_3DLINE) return false;
      return true;
    case OBJ_PACKAGE:
      // A block's package is judged by "BlockRect", which may change.
      if (r->bytes[16] == 1) return false;
      for (PrimitiveSpan m : WalkMembers(r, 0, count)) {
        const PrimitiveRecord& s = r[m.index];
        if (s.type() == OBJ_FREE || s.type() >= kFirstSystemType) continue;
        // Curve polylines are skipped inside packages.
        if (s.type() == OBJ_POLYLINE && s.bytes[16] >= 2 && s.bytes[16] <= 4) return false;
        if (!SelectionBoundsHold(&s, m.count, depth + 1)) return false;
      }
      return true;
    default:
      return false;
  }
}

namespace {

// Bytes of a primitive's head that no bound reads: flag, attributes, colour,
// line type, width, material and the undo marks.
bool OnlyHeadStateDiffers(const PrimitiveRecord& a, const PrimitiveRecord& b) {
  // Bytes 1 to 7 and 12 to 13 are left out of the comparison; a difference anywhere else counts as
  // a possible change of the bounds.
  return a.bytes[0] == b.bytes[0] && std::memcmp(a.bytes + 8, b.bytes + 8, 4) == 0 &&
         std::memcmp(a.bytes + 14, b.bytes + 14, kRecordSize - 14) == 0;
}

}  // namespace

void PlanPickIndex::Refresh(const PrimitiveRecord* records, const PickIndexKey& key,
                            std::uint64_t stamp, bool compare_anyway) {
  if (built_ && key == key_ && stamp == stamp_of_records_ && !compare_anyway) return;
  // The copy can be patched only for the same record buffer, the same scale, since text boxes
  // depend on it, and a record count that has not shrunk. When Update returns false it may have
  // changed copy_ and always_ halfway, so Build must follow and start them afresh.
  if (built_ && key.records == key_.records && key.drawing_scale == key_.drawing_scale &&
      key.used >= key_.used && Update(records, key)) {
    key_ = key;
    stamp_of_records_ = stamp;
    return;
  }
  Build(records, key.used, key);
  stamp_of_records_ = stamp;
}

void PlanPickIndex::MakeAlways(int slot) {
  // Keeps a slot from entering always_ twice and from being counted twice in changed_, which adds
  // up over all updates since the last build.
  if (is_always_[slot]) return;
  is_always_[slot] = 1;
  always_.push_back(slot);
  ++changed_;
}

bool PlanPickIndex::Update(const PrimitiveRecord* recs, const PickIndexKey& key) {
  // More changed primitives than this cost more on every search than a
  // build once.
  const int limit = std::max<int>(1024, static_cast<int>(heads_.size()) / 64);
  const int old_used = key_.used;
  constexpr int kChunk = 256;
  for (int c = 0; c < old_used; c += kChunk) {
    const int end = std::min(old_used, c + kChunk);
    // Unchanged stretches are passed over 256 records at a time, so the record by record
    // comparison runs only where something differs.
    if (std::memcmp(recs + c, copy_.data() + c, static_cast<std::size_t>(end - c) * kRecordSize) == 0)
      continue;
    for (int i = c; i < end; ++i) {
      const PrimitiveRecord& now = recs[i];
      PrimitiveRecord& was = copy_[i];
      if (std::memcmp(now.bytes, was.bytes, kRecordSize) == 0) continue;
      if (i >= walk_end_ || heads_.empty()) return false;  // beyond the walked records
      // Finds the primitive that owns record i, the last head not after it. With heads 0, 3 and 7,
      // record 5 gives slot 1, whose head is 3.
      const auto it = std::upper_bound(heads_.begin(), heads_.end(), i);
      const int slot = static_cast<int>(it - heads_.begin()) - 1;
      if (i == heads_[slot]) {
        // A different step would shift the heads that follow, and an end mark would cut the walk
        // short; neither can be patched in place.
        if (RecordStep(now) != RecordStep(was) || now.type() == EMARK) return false;
        if (!OnlyHeadStateDiffers(now, was)) MakeAlways(slot);
      } else {
        // The old grid entry stays where it was. That does no harm, because the visits go through
        // always_ first and Fresh then drops the repeat.
        MakeAlways(slot);
      }
      if (changed_ > limit) return false;
      // Brings the copy up to date so that the next Refresh does not find the same change again.
      was = now;
    }
  }
  if (key.used > old_used) {
    // Primitives added at the end: only when the walk of the build ended at
    // the old end.
    if (walk_end_ != old_used) return false;
    copy_.insert(copy_.end(), recs + old_used, recs + key.used);
    int i = old_used;
    while (i < key.used) {
      if (recs[i].type() == EMARK) break;
      const int slot = static_cast<int>(heads_.size());
      // heads_, is_always_ and seen_ run in parallel by slot, so all three must grow before
      // MakeAlways indexes them. New primitives get no box until the next build.
      heads_.push_back(i);
      is_always_.push_back(0);
      seen_.push_back(0);
      MakeAlways(slot);
      if (changed_ > limit) return false;
      i += RecordStep(recs[i]);
    }
    walk_end_ = i;
  }
  return true;
}

void PlanPickIndex::Build(const PrimitiveRecord* recs, int n, const PickIndexKey& key) {
  // Stays false until the last line, so a build broken off by an exception is not taken for a
  // finished index.
  built_ = false;
  ++builds_;
  changed_ = 0;
  copy_.assign(recs, recs + std::max(0, n));
  heads_.clear();
  always_.clear();
  selection_extra_.clear();
  std::vector<double> boxes;
  std::vector<int> boxed;
  Bounds all;
  int i = 0;
  while (i < n) {
    const PrimitiveRecord& r = recs[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    const int count = std::min(step, n - i);
    const int slot = static_cast<int>(heads_.size());
    heads_.push_back(i);
    double box[4];
    const int k = PlanBounds(&r, count, key.drawing_scale, box, 0);
    if (k < 0) {
      // Unknown bounds need no entry in selection_extra_, since VisitBox goes through always_ in
      // any case.
      always_.push_back(slot);
    } else if (k == 0 || !SelectionBoundsHold(&r, count, 0)) {
      // A primitive with an empty box is reached only through this list, hence only by selection
      // searches. One with a box that does not hold for selection is in the grid as well.
      selection_extra_.push_back(slot);
    }
    if (k > 0) {
      // Room for the rounding of the distance rules.
      const double pad =
          1e-9 * (1 + std::max({std::fabs(box[0]), std::fabs(box[1]), std::fabs(box[2]),
                                std::fabs(box[3])}));
      box[0] -= pad, box[1] -= pad, box[2] += pad, box[3] += pad;
      boxes.insert(boxes.end(), box, box + 4);
      boxed.push_back(slot);
      all.AddBox(box);
    }
    i += step;
  }
  walk_end_ = std::min(i, n);
  seen_.assign(heads_.size(), 0);
  stamp_ = 0;
  const int m = static_cast<int>(boxed.size());
  if (m == 0) {
    nx_ = ny_ = 0;
    cell_start_.assign(1, 0);
    cell_items_.clear();
  } else {
    x0_ = all.b[0], y0_ = all.b[1];
    // The lower limit keeps the cell width above zero for the divisions in CellOf.
    const double w = std::max(all.b[2] - all.b[0], 1e-9 * (1 + std::fabs(x0_)));
    const double h = std::max(all.b[3] - all.b[1], 1e-9 * (1 + std::fabs(y0_)));
    const double target = std::max(1.0, m / 2.0);
    // About two boxes a cell, but cells no smaller than a quarter of the
    // larger boxes, so that big texts do not spill over many cells.
    std::vector<double> extent(m);
    for (int j = 0; j < m; ++j)
      extent[j] = std::max(boxes[4 * j + 2] - boxes[4 * j], boxes[4 * j + 3] - boxes[4 * j + 1]);
    // Only the element nine tenths of the way up is needed, so a full sort is avoided. For 200
    // small boxes on a 100 by 100 area the target is 100 cells, so cells measure 10, unless that
    // extent exceeds 40.
    std::nth_element(extent.begin(), extent.begin() + (m * 9) / 10, extent.end());
    const double cell = std::max(std::sqrt(w * h / target), extent[(m * 9) / 10] / 4);
    nx_ = CellsAlong(w, cell);
    ny_ = CellsAlong(h, cell);
    cw_ = w / nx_, ch_ = h / ny_;
    auto column = [&](double x) { return CellOf(x, x0_, cw_, nx_); };
    auto line = [&](double y) { return CellOf(y, y0_, ch_, ny_); };
    // Boxes over many cells go to the always-tested list.
    constexpr long long kMaxCells = 64;
    // Items of all cells lie in one array, with cell c owning the range from cell_start_[c] up to
    // cell_start_[c + 1]. Counts are first gathered one place ahead, then summed: counts 2, 0, 3
    // become starts 0, 2, 2, 5.
    cell_start_.assign(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
    std::vector<int> span(4 * m);
    for (int j = 0; j < m; ++j) {
      const double* b = &boxes[4 * j];
      int* s = &span[4 * j];
      s[0] = column(b[0]), s[1] = line(b[1]), s[2] = column(b[2]), s[3] = line(b[3]);
      if (static_cast<long long>(s[2] - s[0] + 1) * (s[3] - s[1] + 1) > kMaxCells) {
        always_.push_back(boxed[j]);
        // Marks the box for the filling pass below, which must skip just what was not counted
        // here.
        s[0] = -1;
        continue;
      }
      for (int cy = s[1]; cy <= s[3]; ++cy)
        for (int cx = s[0]; cx <= s[2]; ++cx) ++cell_start_[cy * nx_ + cx + 1];
    }
    for (std::size_t c = 1; c < cell_start_.size(); ++c) cell_start_[c] += cell_start_[c - 1];
    cell_items_.assign(cell_start_.back(), 0);
    // Write positions per cell, kept apart so that cell_start_ survives the filling.
    std::vector<int> fill(cell_start_.begin(), cell_start_.end() - 1);
    for (int j = 0; j < m; ++j) {
      const int* s = &span[4 * j];
      if (s[0] < 0) continue;
      for (int cy = s[1]; cy <= s[3]; ++cy)
        for (int cx = s[0]; cx <= s[2]; ++cx) cell_items_[fill[cy * nx_ + cx]++] = boxed[j];
    }
  }
  std::sort(always_.begin(), always_.end());
  is_always_.assign(heads_.size(), 0);
  for (int slot : always_) is_always_[slot] = 1;
  key_ = key;
  built_ = true;
}

// Expects x1 <= x2 and y1 <= y2, otherwise the cell loops do not run. Whole cells are reported
// without testing the boxes, and a query outside the grid clamps to its border cells, so the
// callback must do the exact test. The callback must not start another search on this index,
// because that would move the shared stamp_.
void PlanPickIndex::VisitBox(double x1, double y1, double x2, double y2, bool selection,
                            const std::function<void(int)>& visit) {
  Stamp();
  for (int slot : always_)
    if (Fresh(slot)) visit(heads_[slot]);
  if (selection)
    for (int slot : selection_extra_)
      if (Fresh(slot)) visit(heads_[slot]);
  if (nx_ == 0) return;
  const int i1 = CellOf(x1, x0_, cw_, nx_), i2 = CellOf(x2, x0_, cw_, nx_);
  const int j1 = CellOf(y1, y0_, ch_, ny_), j2 = CellOf(y2, y0_, ch_, ny_);
  for (int j = j1; j <= j2; ++j)
    for (int i = i1; i <= i2; ++i)
      for (int k = cell_start_[j * nx_ + i]; k < cell_start_[j * nx_ + i + 1]; ++k)
        if (Fresh(cell_items_[k])) visit(heads_[cell_items_[k]]);
}

// Works by binary search because the walk stores heads in ascending order, appended ones included.
bool PlanPickIndex::IsHead(int index) const {
  return std::binary_search(heads_.begin(), heads_.end(), index);
}

void PlanPickIndex::Stamp() {
  // Raising the stamp forgets the previous search without clearing seen_. When the counter wraps
  // to 0, old marks could match again, so they are cleared and counting restarts at 1.
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
}

bool PlanPickIndex::Fresh(int slot) {
  if (seen_[slot] == stamp_) return false;
  seen_[slot] = stamp_;
  return true;
}

void PlanPickIndex::VisitContaining(double x, double y,
                                    const std::function<void(int)>& visit) {
  Stamp();
  for (int slot : always_)
    if (Fresh(slot)) visit(heads_[slot]);
  // The negated test also turns away NaN coordinates. Outside the grid no box can contain the
  // point, so always_ was enough.
  if (nx_ == 0 || !(x >= x0_ && y >= y0_ && x <= x0_ + nx_ * cw_ && y <= y0_ + ny_ * ch_))
    return;
  const int cx = CellOf(x, x0_, cw_, nx_);
  const int cy = CellOf(y, y0_, ch_, ny_);
  // The neighbours too: a point on a cell edge may belong to either side.
  for (int j = std::max(0, cy - 1); j <= std::min(ny_ - 1, cy + 1); ++j)
    for (int i = std::max(0, cx - 1); i <= std::min(nx_ - 1, cx + 1); ++i)
      for (int k = cell_start_[j * nx_ + i]; k < cell_start_[j * nx_ + i + 1]; ++k)
        if (Fresh(cell_items_[k])) visit(heads_[cell_items_[k]]);
}

// Visits cells in square rings around the cursor, nearest first, and stops once more() refuses the
// least distance at which anything new could lie. The always_ primitives come before the first
// question, so more() can already take them into account.
void PlanPickIndex::VisitOutward(double x, double y, const std::function<bool(double)>& more,
                                 const std::function<void(int)>& visit) {
  Stamp();
  for (int slot : always_)
    if (Fresh(slot)) visit(heads_[slot]);
  if (nx_ == 0) return;
  const int cx = CellOf(x, x0_, cw_, nx_);
  const int cy = CellOf(y, y0_, ch_, ny_);
  const double step = std::min(cw_, ch_);
  auto cell = [&](int i, int j) {
    if (i < 0 || j < 0 || i >= nx_ || j >= ny_) return;
    for (int k = cell_start_[j * nx_ + i]; k < cell_start_[j * nx_ + i + 1]; ++k)
      if (Fresh(cell_items_[k])) visit(heads_[cell_items_[k]]);
  };
  // The distance in cells to the farthest grid edge, so the last ring still reaches the remotest
  // cell.
  const int rings = std::max({cx, cy, nx_ - 1 - cx, ny_ - 1 - cy});
  cell(cx, cy);
  for (int r = 1; r <= rings; ++r) {
    // Every cell not yet visited lies r - 1 whole cells beyond the cursor's.
    // A shrunken bound keeps rounding of the rules on the safe side.
    if (!more((r - 1) * step * (1 - 1e-9))) return;
    // The rows take the corners and the columns below leave them out; parts of the ring off the
    // grid are dropped by cell().
    for (int i = cx - r; i <= cx + r; ++i) cell(i, cy - r), cell(i, cy + r);
    for (int j = cy - r + 1; j <= cy + r - 1; ++j) cell(cx - r, j), cell(cx + r, j);
  }
}

}  // namespace view::pick
