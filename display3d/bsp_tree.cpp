/*
 * Sorts polygons and polylines in space by cutting them with each other's planes, then reads them
 * back in painting order for a given viewer. BuildBspTree takes the head of a list as splitter and
 * sends the rest to its front or back list, calling Split for what straddles the plane; the order
 * of the input therefore shapes the tree. The plane tests share one tolerance, so that touching
 * counts as in front throughout. BackToFront returns pointers into the tree, which must outlive
 * the result.
 */
#include "display3d/bsp_tree.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace display3d {

namespace {

bool Finite(const BspVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool SamePoint(const BspVertex& a, const BspVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool AllFinite(int count, const BspVertex* v) {
  for (int i = 0; i < count; ++i)
    if (!Finite(v[i])) return false;
  return true;
}

}  // namespace

void SwapBspVertex(BspVertex* a, BspVertex* b) { std::swap(*a, *b); }

int CBspPolygon::SetPolygon(int count, const BspVertex* vertices, int layer,
                            std::uint32_t fill_colour, std::uint32_t line_colour,
                            std::uint32_t word1, std::uint32_t word2) {
  vertices_.clear();
  if (vertices == nullptr || count <= 0 || !AllFinite(count, vertices)) return 0;
  const bool open_end = !SamePoint(vertices[0], vertices[count - 1]);
  // The count includes the closing copy. Two distinct points pass here as A, B, A, but enclose no
  // area and are rejected by the size test below.
  if (count + (open_end ? 1 : 0) < 3) return 0;
  try {
    vertices_.assign(vertices, vertices + count);
    if (open_end) {
      vertices_.push_back(vertices[0]);
      vertices_.back().edge = 2;
    }
  } catch (const std::bad_alloc&) {
    vertices_.clear();
    return 0;
  }
  // Set before the plane and the size are computed, because both calculations branch on it.
  closed_ = 1;
  layer_ = static_cast<std::uint16_t>(layer);
  double n[3];
  ComputePlane(n);
  size_ = ComputeSize();
  if (std::fabs(size_) < kBspTolerance) {
    vertices_.clear();
    return 0;
  }
  fill_colour_ = fill_colour;
  line_colour_ = line_colour;
  word1_ = word1;
  word2_ = word2;
  return 1;
}

int CBspPolygon::SetPolyline(int count, const BspVertex* vertices, int layer,
                             std::uint32_t line_colour) {
  vertices_.clear();
  if (vertices == nullptr || count < 2 || !AllFinite(count, vertices)) return 0;
  try {
    vertices_.assign(vertices, vertices + count);
  } catch (const std::bad_alloc&) {
    vertices_.clear();
    return 0;
  }
  // Selects the open formulas: the size becomes the length, and two vertices get their plane from
  // a helper point.
  closed_ = 0;
  double n[3];
  ComputePlane(n);
  size_ = ComputeSize();
  if (size_ < kBspTolerance) {
    vertices_.clear();
    return 0;
  }
  layer_ = static_cast<std::uint16_t>(layer);
  line_colour_ = line_colour;
  fill_colour_ = 0xFFFFFF;
  word1_ = word2_ = 0;
  return 1;
}

void CBspPolygon::ComputePlane(double out[3]) {
  double n[3] = {0, 0, 0};
  const int c = count();
  if (c == 0) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  if (closed_ || c != 2) {
    // Sums over neighbouring vertices, relying on the closing copy for a closed polygon's last
    // edge. The square (0,0), (1,0), (1,1), (0,1) in the XY plane gives n = (0, 0, 2), so a
    // counter-clockwise outline seen from above has its normal along +Z.
    for (int i = 0; i + 1 < c; ++i) {
      const BspVertex& a = vertices_[i];
      const BspVertex& b = vertices_[i + 1];
      n[0] += (a.y - b.y) * (a.z + b.z);
      n[1] += (a.z - b.z) * (a.x + b.x);
      n[2] += (a.x - b.x) * (a.y + b.y);
    }
  } else {
    // A single segment: its plane through a helper point beside it, level
    // for a segment that does not climb, upright otherwise.
    const BspVertex& a = vertices_[0];
    const BspVertex& b = vertices_[1];
    const double u[3] = {std::fabs(a.z - b.z) < kBspTolerance ? 1.0 : 0.0, 0.0,
                         std::fabs(a.z - b.z) < kBspTolerance ? 0.0 : 1.0};  // c - b
    const double v[3] = {a.x - b.x, a.y - b.y, a.z - b.z};                    // a - b
    // The normal is u x v. For the level segment (0,0,0) to (0,2,0), u is (1,0,0) and v is
    // (0,-2,0), which gives (0,0,-2) and, scaled, a normal pointing straight down.
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
  }
  double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Keeps the division finite. A sum of zero leaves a zero normal, for which SideOf returns 0 at
  // each point, so such a splitter has everything in front of it.
  if (length < kBspTolerance) length = kBspTolerance;
  for (int k = 0; k < 3; ++k) normal_[k] = out[k] = n[k] / length;
  const BspVertex& f = vertices_[0];
  plane_d_ = -(normal_[0] * f.x + normal_[1] * f.y + normal_[2] * f.z);
}

// The closed measure equals the area only for a polygon parallel to a coordinate plane: a 3 by 2
// rectangle in XY gives 6. A tilted one gives more than its area, since the projections are added.
// Signs are dropped per projection, so the winding does not matter.
double CBspPolygon::ComputeSize() const {
  const int c = count();
  double size = 0;
  if (!closed_) {
    for (int i = 0; i + 1 < c; ++i) {
      const BspVertex& a = vertices_[i];
      const BspVertex& b = vertices_[i + 1];
      size += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                        (b.z - a.z) * (b.z - a.z));
    }
  } else {
    double xy = 0, yz = 0, zx = 0;
    for (int i = 0; i + 1 < c; ++i) {
      const BspVertex& a = vertices_[i];
      const BspVertex& b = vertices_[i + 1];
      xy += (b.x - a.x) * (a.y + b.y) / 2;
      yz += (b.y - a.y) * (a.z + b.z) / 2;
      zx += (b.z - a.z) * (a.x + b.x) / 2;
    }
    size = std::fabs(xy) + std::fabs(yz) + std::fabs(zx);
  }
  return size < kBspTolerance ? 0 : size;
}

// Signed distance from the plane, positive on the side the normal points to. It reads the first
// vertex, so callers check for an empty polygon beforehand.
double CBspPolygon::SideOf(const BspVertex& v) const {
  const BspVertex& f = vertices_[0];
  return (v.x - f.x) * normal_[0] + (v.y - f.y) * normal_[1] + (v.z - f.z) * normal_[2];
}

// Complements IsBehind: when both return 0 for a polygon with vertices, it straddles the plane and
// has to be split. A vertex at -0.00005 still counts as in front, so polygons lying in the
// splitter's plane go to the front list instead of being cut. An empty splitter has everything in
// front.
int CBspPolygon::IsInFrontOf(const CBspPolygon& s) const {
  if (s.count() == 0) return 1;
  for (const BspVertex& v : vertices_)
    if (!(s.SideOf(v) > -kBspTolerance)) return 0;
  return 1;
}

int CBspPolygon::IsBehind(const CBspPolygon& s) const {
  if (s.count() == 0) return 0;
  for (const BspVertex& v : vertices_)
    if (s.SideOf(v) > -kBspTolerance) return 0;
  return 1;
}

// The result starts as a copy of a, so the cut keeps that vertex's edge and word values; only the
// coordinates are replaced.
int CBspPolygon::IntersectEdge(const BspVertex& a, const BspVertex& b, BspVertex* out) const {
  *out = a;
  const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double e = normal_[0] * d[0] + normal_[1] * d[1] + normal_[2] * d[2];
  if (std::fabs(e) >= kBspTolerance && count() > 0) {
    const BspVertex& f = vertices_[0];
    // The parameter is minus the distance of a divided by the change in distance along the edge.
    // With a at 1 and b at -3, e is -4 and t is -1 / -4 = 0.25.
    const double t =
        (normal_[0] * (f.x - a.x) + normal_[1] * (f.y - a.y) + normal_[2] * (f.z - a.z)) / e;
    out->x = a.x + t * d[0];
    out->y = a.y + t * d[1];
    out->z = a.z + t * d[2];
    return 0;
  }
  out->x = (a.x + b.x) / 2;
  out->y = (a.y + b.y) / 2;
  out->z = (a.z + b.z) / 2;
  return 1;
}

// The plane is inherited rather than recomputed, so a narrow piece keeps an accurate normal. The
// vertex list must not be empty, as its ends are compared to set closed_. A piece below the
// tolerance is emptied, which Split and its caller recognise by its count.
void CBspPolygon::SetPiece(std::vector<BspVertex> vertices, const CBspPolygon& from) {
  vertices_ = std::move(vertices);
  closed_ = SamePoint(vertices_.front(), vertices_.back()) ? 1 : 0;
  layer_ = from.layer_;
  std::copy(from.normal_, from.normal_ + 3, normal_);
  plane_d_ = from.plane_d_;
  line_colour_ = from.line_colour_;
  fill_colour_ = from.fill_colour_;
  word1_ = from.word1_;
  word2_ = from.word2_;
  size_ = ComputeSize();
  if (size_ < kBspTolerance) vertices_.clear();
}

// Stays open even if its ends happen to meet, unlike SetPiece, so its size remains a length.
void CBspPolygon::SetOpenPiece(std::vector<BspVertex> vertices, const CBspPolygon& from) {
  vertices_ = std::move(vertices);
  closed_ = 0;
  layer_ = from.layer_;
  std::copy(from.normal_, from.normal_ + 3, normal_);
  plane_d_ = from.plane_d_;
  line_colour_ = from.line_colour_;
  fill_colour_ = 0xFFFFFF;
  word1_ = word2_ = 0;
  size_ = ComputeSize();
  if (size_ < kBspTolerance) vertices_.clear();
}

// Walks the outline once and deals its vertices into a front and a back list, adding each crossing
// to both. Take the square (0,0), (2,0), (2,2), (0,2) cut at x = 1 with the normal along +X: the
// back piece becomes (0,0), (1,0), (1,2), (0,2), (0,0) and the front piece (1,0), (2,0), (2,2),
// (1,2), (1,0).
void CBspPolygon::Split(const CBspPolygon& s, CBspPolygon* front, CBspPolygon* back) const {
  front->Clear();
  back->Clear();
  const int c = count();
  if (c == 0 || s.count() == 0) return;
  std::vector<BspVertex> lists[2];  // 0 front, 1 back
  try {
    // Each vertex adds at most itself and one cut to a list, and the last adds no cut, which
    // leaves room for the closing vertex. The later push_backs thus do not allocate and need no
    // handler.
    lists[0].reserve(2 * static_cast<std::size_t>(c));
    lists[1].reserve(2 * static_cast<std::size_t>(c));
  } catch (const std::bad_alloc&) {
    return;
  }
  auto side = [&](int i) { return s.SideOf(vertices_[i]) > -kBspTolerance ? 0 : 1; };
  for (int i = 0; i < c; ++i) {
    const int here = side(i);
    lists[here].push_back(vertices_[i]);
    if (i + 1 >= c) break;
    const int next = side(i + 1);
    if (next == here) continue;
    BspVertex cut;
    // An edge parallel to the plane within the tolerance gets no cut; its next vertex simply
    // starts in the other list.
    if (s.IntersectEdge(vertices_[i], vertices_[i + 1], &cut) != 0) continue;
    // The edge up to the cut is drawn; the new one along the cut is not.
    cut.edge = 2;
    lists[here].push_back(cut);
    cut.edge = 1;
    lists[next].push_back(cut);
  }
  // With all vertices on one side both pieces stay empty, so the caller must rule out that case
  // before splitting or the polygon is lost.
  if (lists[0].empty() || lists[1].empty()) return;
  if (closed_) {
    // The outline starts and ends at the same vertex, so the list holding vertex 0 is already
    // closed. The other one runs from cut to cut and needs its first vertex again; that edge lies
    // along the cut and is marked as not drawn.
    const int other = 1 - side(0);
    BspVertex close = lists[other].front();
    close.edge = 1;
    lists[other].push_back(close);
    CBspPolygon* pieces[2] = {front, back};
    for (int k = 0; k < 2; ++k)
      if (lists[k].size() >= 3) pieces[k]->SetPiece(std::move(lists[k]), *this);
    // A sliver that came to nothing gives its edges back to the other piece.
    for (int k = 0; k < 2; ++k) {
      CBspPolygon* kept = pieces[1 - k];
      if (pieces[k]->count() == 0 && kept->count() > 0) {
        for (int i = 0; i < kept->count(); ++i) kept->vertices_[i].edge = i == 0 ? 1 : 2;
      }
    }
  } else {
    // A polyline that crosses the plane repeatedly keeps its runs on one side in a single piece.
    // The edge value 1 on the first vertex of a later run marks the gap to the run before it.
    if (lists[0].size() >= 2) front->SetOpenPiece(std::move(lists[0]), *this);
    if (lists[1].size() >= 2) back->SetOpenPiece(std::move(lists[1]), *this);
  }
}

// An edge-on polygon counts as facing. In perspective the direction runs from the first vertex to
// the eye, so it differs per polygon; otherwise P - Q serves for the whole drawing.
int CBspPolygon::FacesPoint(int perspective, const double p[3], const double q[3]) const {
  if (count() == 0) return 0;
  const BspVertex& f = vertices_[0];
  const double* to = perspective ? nullptr : q;
  const double d[3] = {p[0] - (to ? to[0] : f.x), p[1] - (to ? to[1] : f.y),
                       p[2] - (to ? to[2] : f.z)};
  return d[0] * normal_[0] + d[1] * normal_[1] + d[2] * normal_[2] > -kBspTolerance ? 1 : 0;
}

void CBspPolygonList::Add(std::unique_ptr<CBspPolygon> polygon) {
  if (!polygon || polygon->count() == 0) return;
  items_.push_back(std::move(polygon));
}

std::unique_ptr<CBspPolygon> CBspPolygonList::RemoveHead() {
  if (head_ >= items_.size()) return nullptr;
  std::unique_ptr<CBspPolygon> p = std::move(items_[head_++]);
  // Slots before head_ hold null pointers until the last item is taken; then the storage is
  // cleared and the index starts again at 0.
  if (head_ == items_.size()) {
    items_.clear();
    head_ = 0;
  }
  return p;
}

void CBspPolygonList::SortBySize() {
  const std::size_t count = items_.size() - head_;
  if (count < 2) return;
  auto* a = items_.data() + head_;
  std::size_t gap = count;
  for (;;) {
    // For 14 items the gaps run 11 (from 10), 8, 6, 4, 3, 2, 1.
    gap = static_cast<std::size_t>(static_cast<double>(gap) * 0.7692307692307692);
    if (gap == 0) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    bool swapped = false;
    for (std::size_t j = 0; j + gap < count; ++j) {
      // The strict comparison leaves equal sizes alone; swapping them would keep the final pass
      // from ending.
      if (std::fabs(a[j]->size()) < std::fabs(a[j + gap]->size())) {
        std::swap(a[j], a[j + gap]);
        swapped = true;
      }
    }
    if (gap == 1 && !swapped) break;
  }
}

BspTreeNode* BspTreeNode::Create(BspTreeNode* front, CBspPolygon* polygon, BspTreeNode* back,
                                 BspBuildContext* context) {
  auto* node = new (std::nothrow) BspTreeNode;
  // The polygon has not been taken over at this point, so the caller still owns it.
  if (node == nullptr) return nullptr;
  node->front = front;
  node->polygon = polygon;
  node->back = back;
  if (context != nullptr && context->progress != nullptr) {
    context->progress->StepIt();
    // Cancelling only sets the flag; the node is still returned, and the builder must check the
    // flag afterwards.
    if (context->progress->PumpOne()) context->cancel = true;
  }
  return node;
}

void BspTreeNode::FreeTree(BspTreeNode* node) {
  std::vector<BspTreeNode*> stack;
  if (node != nullptr) stack.push_back(node);
  while (!stack.empty()) {
    BspTreeNode* n = stack.back();
    stack.pop_back();
    // The children are read and stacked before the node is deleted.
    if (n->front != nullptr) stack.push_back(n->front);
    if (n->back != nullptr) stack.push_back(n->back);
    delete n->polygon;
    delete n;
  }
}

BspTree BuildBspTree(CBspPolygonList& input, BspBuildContext* context) {
  // One pending subtree: its polygons and the pointer in the parent node, or the root, that
  // receives the finished node.
  struct Work {
    CBspPolygonList list;
    BspTreeNode** slot;
  };
  BspTreeNode* root = nullptr;
  std::vector<Work> stack;
  stack.push_back({std::move(input), &root});
  // Moving copies the head index but empties the items, so the input is reset to keep its size at
  // 0.
  input = CBspPolygonList();
  auto cancelled = [&] { return context != nullptr && context->cancel; };
  while (!stack.empty()) {
    Work work = std::move(stack.back());
    stack.pop_back();
    std::unique_ptr<CBspPolygon> splitter = work.list.RemoveHead();
    // An empty list leaves its slot null, which ends that branch.
    if (!splitter) continue;
    CBspPolygonList front, back;
    while (std::unique_ptr<CBspPolygon> q = work.list.RemoveHead()) {
      if (q->IsInFrontOf(*splitter)) {
        front.Add(std::move(q));
      } else if (q->IsBehind(*splitter)) {
        back.Add(std::move(q));
      } else {
        auto f = std::make_unique<CBspPolygon>();
        auto b = std::make_unique<CBspPolygon>();
        q->Split(*splitter, f.get(), b.get());
        // A closed piece needs three vertices and an open one two; smaller pieces are dropped.
        const int least = q->closed() ? 3 : 2;
        const bool keep_f = f->count() >= least, keep_b = b->count() >= least;
        if (keep_f) front.Add(std::move(f));
        if (keep_b) back.Add(std::move(b));
        if (keep_f && keep_b && context != nullptr) {
          // One polygon has become two, so one more node will be made and one more step taken.
          // Only these increments are added here; the starting count comes from the caller.
          ++context->polygon_count;
          if (context->progress != nullptr) context->progress->SetRange(context->polygon_count);
        }
      }
      if (cancelled()) break;
    }
    BspTreeNode* node = cancelled() ? nullptr : BspTreeNode::Create(nullptr, splitter.get(), nullptr, context);
    if (node == nullptr) {
      // Cancelled or out of memory: nothing of the tree is kept.
      BspTreeNode::FreeTree(root);
      return nullptr;
    }
    // The node owns the polygon from here on. Releasing it earlier would leak it when no node is
    // made; keeping it would delete it twice.
    splitter.release();
    *work.slot = node;
    // Create may have let a cancel event through. The node is linked by now, so freeing from the
    // root includes it.
    if (cancelled()) {
      BspTreeNode::FreeTree(root);
      return nullptr;
    }
    // The back subtree is built first.
    stack.push_back({std::move(front), &node->front});
    stack.push_back({std::move(back), &node->back});
  }
  return BspTree(root);
}

// With the viewer in front of a splitter, its back subtree comes first, then the splitter, then
// its front subtree; from behind, the order is reversed. An explicit stack replaces recursion, so
// deep trees do not exhaust the call stack.
std::vector<const CBspPolygon*> BackToFront(const BspTreeNode* root, int perspective,
                                            const double p[3], const double q[3],
                                            bool hide_back) {
  std::vector<const CBspPolygon*> out;
  // Each entry is a subtree to walk, or a polygon to emit.
  struct Step {
    const BspTreeNode* node;
    bool emit;
  };
  std::vector<Step> stack;
  if (root != nullptr) stack.push_back({root, false});
  while (!stack.empty()) {
    const Step s = stack.back();
    stack.pop_back();
    if (s.emit) {
      const bool faces = s.node->polygon->FacesPoint(perspective, p, q) != 0;
      // Hiding drops only the polygon itself; both subtrees are still walked, since they may hold
      // visible ones.
      if (faces || !hide_back) out.push_back(s.node->polygon);
      continue;
    }
    const BspTreeNode* n = s.node;
    const bool faces = n->polygon->FacesPoint(perspective, p, q) != 0;
    const BspTreeNode* first = faces ? n->back : n->front;
    const BspTreeNode* last = faces ? n->front : n->back;
    // Pushed in reverse: first subtree, then the splitter, then the last.
    if (last != nullptr) stack.push_back({last, false});
    stack.push_back({n, true});
    if (first != nullptr) stack.push_back({first, false});
  }
  return out;
}

}  // namespace display3d
