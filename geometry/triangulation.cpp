#include "geometry/triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "geometry/intersections.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "geometry/utilities.h"

namespace geometry {
namespace {

constexpr double kOnSegmentTolerance = 1e-6;
constexpr double kMinTriangleArea = 1e-5;
constexpr double kAreaTolerance = 1e-5;

struct Loop {
  const PrimitiveRecord* head;
  int bound;              // records readable from head
  std::vector<int> lines;  // record offsets (from head) of its 3D line members
};

struct Edge {
  int a, b;
  bool diagonal;
  std::uint8_t sides;  // bit 0: triangle right of a->b emitted; bit 1: left
};

// A uniform grid over the plane coordinates that finds the edges and the
// vertices near a segment, so that each diagonal candidate is tested only
// against what lies along it.
class SegmentGrid {
 public:
  void Init(double xmin, double ymin, double xmax, double ymax, int items) {
    // Rows run across the longer side: a walk along a long, narrow polygon
    // pays for each row it crosses, and walks along a row cheaply.
    swapped_ = ymax - ymin > xmax - xmin;
    if (swapped_) std::swap(xmin, ymin), std::swap(xmax, ymax);
    const double w = std::max(xmax - xmin, 1e-300), h = std::max(ymax - ymin, 1e-300);
    const double cells = std::max(1.0, static_cast<double>(items));
    nx_ = std::clamp(static_cast<int>(std::ceil(std::sqrt(cells * w / h))), 1, 4096);
    ny_ = std::clamp(static_cast<int>(std::ceil(cells / nx_)), 1, 4096);
    x0_ = xmin;
    y0_ = ymin;
    cw_ = w / nx_;
    ch_ = h / ny_;
    margin_ = kOnSegmentTolerance + 1e-9 * std::max(w, h);
    extent_ = std::max(w, h);
    inv_cw_ = 1 / cw_;
    inv_ch_ = 1 / ch_;
    // One flat list of entries, each cell's chained from its head: no
    // allocation per cell.
    head_.assign(static_cast<std::size_t>(nx_) * ny_, -1);
    entries_.clear();
    // A few cells for each of the diagonals to come, a cell for every four
    // vertices: room for most polygons' entries at once.
    entries_.reserve(16 * static_cast<std::size_t>(cells));
  }

  // An edge in a cell, with its end vertices, so that edges sharing an end
  // with the query are passed over without looking the edge up.
  struct CellEdge {
    int edge, a, b;
    int next;  // the cell's next entry, or -1
  };

  // Adds the edge to the cells along it, unless it would fill many of them
  // (the long diagonals of a fan): false then, and the caller keeps it.
  bool AddEdge(int e, int a, int b, double ax, double ay, double bx, double by) {
    if (swapped_) std::swap(ax, ay), std::swap(bx, by);
    if (std::fabs(bx - ax) / cw_ + std::fabs(by - ay) / ch_ > kLongEdgeCells) return false;
    ForEachCellOf(ax, ay, bx, by, [&](int cell) {
      entries_.push_back({e, a, b, head_[cell]});
      head_[cell] = static_cast<int>(entries_.size()) - 1;
      return false;
    });
    return true;
  }

  // Calls visit(cell) for the cells near the segment, roughly from a to b,
  // until it returns true; true when stopped.
  template <typename Visit>
  bool ForEachCell(double ax, double ay, double bx, double by, Visit visit) const {
    if (swapped_) std::swap(ax, ay), std::swap(bx, by);
    return ForEachCellOf(ax, ay, bx, by, visit);
  }

  // The same in the grid's own coordinates.
  template <typename Visit>
  bool ForEachCellOf(double ax, double ay, double bx, double by, Visit visit) const {
    const double ylo = std::min(ay, by) - margin_, yhi = std::max(ay, by) + margin_;
    int r0 = Row(ay < by ? ylo : yhi), r1 = Row(ay < by ? yhi : ylo);
    const int rstep = r0 <= r1 ? 1 : -1;
    // The cells are found with a margin far above rounding: a reciprocal
    // in place of each division finds them as well.
    const double inv_dy = ay == by ? 0 : 1 / (by - ay);
    for (int r = r0;; r += rstep) {
      // The part of the segment within the row, widened by the margin.
      const double rlo = std::max(ylo, y0_ + r * ch_ - margin_);
      const double rhi = std::min(yhi, y0_ + (r + 1) * ch_ + margin_);
      double xa, xb;
      if (ay == by) {
        xa = ax;
        xb = bx;
      } else {
        const double tlo = std::clamp((rlo - ay) * inv_dy, 0.0, 1.0);
        const double thi = std::clamp((rhi - ay) * inv_dy, 0.0, 1.0);
        xa = ax + (bx - ax) * tlo;
        xb = ax + (bx - ax) * thi;
      }
      const double xl = std::min(xa, xb) - margin_, xh = std::max(xa, xb) + margin_;
      int c0 = Column(ax <= bx ? xl : xh), c1 = Column(ax <= bx ? xh : xl);
      const int cstep = c0 <= c1 ? 1 : -1;
      for (int c = c0;; c += cstep) {
        if (visit(r * nx_ + c)) return true;
        if (c == c1) break;
      }
      if (r == r1) break;
    }
    return false;
  }

  // The first entry of a cell, or -1; each entry names the next.
  int FirstIn(int cell) const { return head_[cell]; }
  const CellEdge& Entry(int k) const { return entries_[k]; }
  // The larger side of the box the grid covers.
  double extent() const { return extent_; }
  // How far from a segment an item still counts as near it.
  double margin() const { return margin_; }

 private:
  // Clamped first, then truncated: the same cell as the floor of the
  // quotient clamped, without a call to floor.
  int Column(double x) const {
    return static_cast<int>(std::clamp((x - x0_) * inv_cw_, 0.0, static_cast<double>(nx_ - 1)));
  }
  int Row(double y) const {
    return static_cast<int>(std::clamp((y - y0_) * inv_ch_, 0.0, static_cast<double>(ny_ - 1)));
  }

  static constexpr double kLongEdgeCells = 8;
  bool swapped_ = false;  // x and y exchanged, the grid's own coordinates
  double extent_ = 1;
  int nx_ = 1, ny_ = 1;
  double x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1, inv_cw_ = 1, inv_ch_ = 1, margin_ = 0;
  std::vector<int> head_;
  std::vector<CellEdge> entries_;
};

inline double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// A bounding-box tree over the loops' own edges, which stay fixed during an
// attempt: a candidate diagonal meets only the few boxes along it, however
// long it is, where a grid walk would visit every cell it passes.
class BoundaryEdgeTree {
 public:
  struct Item {
    int edge, a, b;  // the edge from vertex a to vertex b
    double xmin, ymin, xmax, ymax;
  };

  // The items' boxes must already be widened by the search margin.
  void Build(std::vector<Item> items) {
    items_ = std::move(items);
    nodes_.clear();
    // Leaves hold at least half of kLeafItems: room for every node at once.
    nodes_.reserve(4 * items_.size() / kLeafItems + 2);
    if (!items_.empty()) BuildRange(0, static_cast<int>(items_.size()));
  }

  // Calls visit(item) for every item whose box the segment a-b may touch,
  // until it returns true; true when stopped.
  template <typename Visit>
  bool Query(double ax, double ay, double bx, double by, Visit visit) const {
    if (nodes_.empty()) return false;
    const double qxmin = std::min(ax, bx), qxmax = std::max(ax, bx);
    const double qymin = std::min(ay, by), qymax = std::max(ay, by);
    const double dx = bx - ax, dy = by - ay;
    const double adx = std::fabs(dx), ady = std::fabs(dy);
    auto touches = [&](double xmin, double ymin, double xmax, double ymax) {
      if (xmin > qxmax || xmax < qxmin || ymin > qymax || ymax < qymin) return false;
      // The whole box on one side of the segment's line: no contact. The
      // side of its centre against how far its corners reach across the
      // line; the boxes' margins lie far beyond the rounding of either.
      const double hx = (xmax - xmin) / 2, hy = (ymax - ymin) / 2;
      const double side = Cross(dx, dy, xmin + hx - ax, ymin + hy - ay);
      const double reach = adx * hy + ady * hx;
      return std::fabs(side) <= reach * (1 + 1e-12);
    };
    auto near = [&](int index) {
      const Node& n = nodes_[index];
      return touches(n.xmin, n.ymin, n.xmax, n.ymax);
    };
    // Nodes are tested before they are stacked: a child the segment misses
    // costs no trip through the stack.
    int stack[64];
    int top = 0;
    if (near(0)) stack[top++] = 0;
    while (top > 0) {
      const Node& node = nodes_[stack[--top]];
      if (node.count > 0) {
        for (int k = node.first; k < node.first + node.count; ++k) {
          const Item& item = items_[k];
          if (touches(item.xmin, item.ymin, item.xmax, item.ymax) && visit(item)) return true;
        }
        continue;
      }
      // The child on the side the segment starts from first: what blocks a
      // candidate mostly stands near its first end, and the search stops there.
      const int left = static_cast<int>(&node - nodes_.data()) + 1;  // follows its parent
      const bool left_first = (node.by_x ? dx >= 0 : dy >= 0) == node.left_low;
      const int later = left_first ? node.first : left, sooner = left_first ? left : node.first;
      if (near(later)) stack[top++] = later;
      if (near(sooner)) stack[top++] = sooner;
    }
    return false;
  }

 private:
  struct Node {
    double xmin, ymin, xmax, ymax;
    int first;  // a leaf's first item, else the right child's node
    int count;  // a leaf's item count, 0 for an inner node
    bool by_x;      // an inner node's halves lie apart across x, else across y
    bool left_low;  // its first half lies on the lower side of that axis
  };
  static constexpr int kLeafItems = 8;

  // The items stay in the order they came, the loops' edges one after the
  // other: a run of consecutive edges lies close together, so halving the
  // run gives boxes as tight as a sort would, for a walk over each item per
  // level instead of a partition.
  int BuildRange(int begin, int end) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    if (end - begin <= kLeafItems) {
      double xmin = items_[begin].xmin, ymin = items_[begin].ymin;
      double xmax = items_[begin].xmax, ymax = items_[begin].ymax;
      for (int k = begin + 1; k < end; ++k) {
        xmin = std::min(xmin, items_[k].xmin);
        ymin = std::min(ymin, items_[k].ymin);
        xmax = std::max(xmax, items_[k].xmax);
        ymax = std::max(ymax, items_[k].ymax);
      }
      nodes_[index] = {xmin, ymin, xmax, ymax, begin, end - begin, false, true};
      return index;
    }
    const int middle = begin + (end - begin) / 2;
    const int left = BuildRange(begin, middle);
    const int right = BuildRange(middle, end);
    const Node& l = nodes_[left];
    const Node& r = nodes_[right];
    const double xmin = std::min(l.xmin, r.xmin), ymin = std::min(l.ymin, r.ymin);
    const double xmax = std::max(l.xmax, r.xmax), ymax = std::max(l.ymax, r.ymax);
    // The halves in order along the longer side, for the query to take the
    // one nearer the segment's start first.
    const bool by_x = xmax - xmin >= ymax - ymin;
    const bool left_low = by_x ? l.xmin + l.xmax <= r.xmin + r.xmax : l.ymin + l.ymax <= r.ymin + r.ymax;
    nodes_[index] = {xmin, ymin, xmax, ymax, right, 0, by_x, left_low};
    return index;
  }

  std::vector<Item> items_;
  std::vector<Node> nodes_;
};

class Triangulator {
 public:
  Triangulator(const PrimitiveRecord* head, std::uint8_t edge_mask)
      : head_(head), edge_mask_(edge_mask) {}

  // Reads loops and vertices; false for a degenerate or unsupported input.
  bool Prepare(int available);
  int attempts() const { return attempts_; }
  // One attempt with every loop rotated by `rotation`; the triangles go to
  // `out`. Returns true when they pass the area check (or it is off).
  bool Attempt(int rotation, int area_check, RecordBuffer* out);

 private:
  int LoopOf(int v) const { return loop_of_[v]; }
  int Next(int v) const {
    const int l = loop_of_[v];
    return v + 1 < loop_start_[l] + loop_size_[l] ? v + 1 : loop_start_[l];
  }
  int Prev(int v) const {
    const int l = loop_of_[v];
    return v > loop_start_[l] ? v - 1 : loop_start_[l] + loop_size_[l] - 1;
  }
  bool IsLastOfLoop(int v) const {
    const int l = loop_of_[v];
    return v == loop_start_[l] + loop_size_[l] - 1;
  }
  void PrepareCones();
  // Runs of consecutive vertices, each split in two halves across its
  // thinner side (a run of a comb: the vertices on the teeth's bases and
  // those on their tips), so that a vertex passes over a half whose box
  // lies plainly outside its corner or plainly hidden behind a wall or a
  // vertex that already blocked a candidate.
  static constexpr int kSmallRun = 16, kMiddleRun = 64, kLargeRun = 256, kHugeRun = 4096;
  struct Box {
    double xmin, ymin, xmax, ymax;
  };
  struct SplitRun {
    Box half[2];
    std::uint32_t members[2];  // runs of 16: which of its vertices each half holds
    bool usable;               // false when a coordinate is not a plain number
  };
  std::vector<SplitRun> small_runs_, middle_runs_, large_runs_, huge_runs_;
  void PrepareRuns();
  // What the hiding tests of one box from one vertex all work out.
  struct Sight {
    double x, y;    // the vertex
    double cx, cy;  // the box's centre
    double mx, my;  // the box's centre, from the vertex
    double fx, fy;  // how far the box reaches from the vertex along x and y
    double dd_lo;   // the squared distance from the vertex to the box
  };
  Sight SightOf(int at, const Box& box) const;
  bool OutsideCorner(int at, const Box& box, const Sight& s) const;
  bool BehindEdge(int e, const Box& box, const Sight& s) const;
  bool BehindVertex(int k, const Box& box, const Sight& s) const;
  bool Hidden(int at, const Box& box) const;
  bool RunHidden(int at, const SplitRun& run) const {
    return run.usable && Hidden(at, run.half[0]) && Hidden(at, run.half[1]);
  }
  // The vertices of a run of 16 that still need the pair tests, as bits.
  std::uint32_t RunToTest(int at, const SplitRun& run) const {
    if (!run.usable) return 0xFFFFu;
    return (Hidden(at, run.half[0]) ? 0 : run.members[0]) |
           (Hidden(at, run.half[1]) ? 0 : run.members[1]);
  }
  int ConeSide(int at, int toward, int* along) const;
  // The two edges at a vertex, turned so that the polygon lies in the
  // counter-clockwise sweep from e1 to e0, and the sign of that corner.
  struct Cone {
    double e1x, e1y, e0x, e0y, corner;
    int turn;  // +1 convex, -1 reflex, 0 straight (or not a number)
  };
  std::vector<Cone> cones_;
  bool MidpointInside(double x, double y) const;
  bool Blocked(int i, int j, int side_i, int side_j);
  int ClearCrossing(int e, double ax, double ay, double bx, double by) const;
  bool VertexOnSegment(int k, double ax, double ay, double bx, double by) const;
  void AddEdge(int a, int b, bool diagonal);
  int FindEdge(int s, int t) const;
  void MarkSide(int edge, int third);
  bool ReadTriangles(RecordBuffer* out, double* covered);
  struct Spoke {
    double ux, uy;  // unit direction from the vertex along the edge
    int edge, other;
  };
  std::vector<Spoke> spokes_;     // the edges at each vertex, vertex by vertex
  std::vector<int> spoke_start_;  // where each vertex's spokes begin
  bool EmitTriangle(int p, int q, int r, int e_pq, int e_qr, int e_rp, RecordBuffer* out,
                    double* covered);
  PrimitiveRecord triangle_[4];  // a triangle's records before its points
  void PrepareTriangleRecords();

  const PrimitiveRecord* head_;
  std::uint8_t edge_mask_;
  std::vector<Loop> loops_;
  std::vector<int> loop_start_, loop_size_;
  std::vector<char> loop_interior_left_;
  int attempts_ = 0;
  int triangles_ = 0;  // found in this attempt, those left out for size too
  double area_ = 0;
  // Unrotated world and plane coordinates, loop by loop.
  std::vector<double> wx0_, wy0_, wz0_, px0_, py0_;
  // The current attempt's vertices.
  std::vector<int> loop_of_;
  std::vector<double> wx_, wy_, wz_, px_, py_;
  std::vector<Edge> edges_;
  std::vector<int> diagonals_;
  SegmentGrid grid_;  // the diagonals found so far
  // The outer loop's edges and the holes' edges, in trees of their own:
  // small holes strewn along a long outer loop would otherwise widen the
  // boxes of the outer edges around them, and a candidate running past the
  // holes would open them all.
  BoundaryEdgeTree boundary_[2];
  // Long diagonals stay out of the grid. They mostly come in fans, many
  // sharing one vertex (the first vertex's diagonals, or the diagonals of
  // many vertices to one hole corner). A fan keeps its diagonals sorted by
  // their direction from the shared vertex, its apex: a candidate can only
  // cross those whose direction lies between the directions to its ends,
  // found by two binary searches. Diagonals not (yet) part of a fan are
  // tried one by one.
  struct LooseEdge {
    int edge, a, b;
    int apex;  // the end whose fan it is to join
    double xmin, ymin, xmax, ymax;
  };
  struct FanEdge {
    double angle;
    int edge, other;
  };
  struct Fan {
    int apex;
    std::vector<FanEdge> edges;
    // The box of its edges: a candidate that misses it meets none of them.
    double xmin, ymin, xmax, ymax;
    // The direction from the apex to the vertex whose row is under way,
    // the same for all its candidates.
    int toward = -1;
    double toward_angle = 0;
  };
  static constexpr int kMinFanEdges = 8;
  std::vector<LooseEdge> loose_;
  std::vector<int> loose_per_apex_;  // loose diagonals waiting for each vertex's fan
  std::vector<int> fan_of_;          // the fan whose apex each vertex is, or -1
  std::vector<Fan> fans_;
  std::vector<int> pending_;  // the long diagonals of the vertex under way
  void SettleLongDiagonals(int from);
  void AddToFan(int fan, int edge, int other);
  template <typename Test>
  bool FanBlocks(Fan& fan, int i, int j, Test edge_blocks);
  std::vector<unsigned> edge_stamp_;
  unsigned stamp_ = 0;
  static constexpr int kRecent = 4;
  int recent_edges_[kRecent] = {-1, -1, -1, -1};
  int recent_vertices_[kRecent] = {-1, -1, -1, -1};
  // Puts a blocker in front of the most recent ones.
  static void Remember(int* recent, int item) {
    std::copy_backward(recent, recent + kRecent - 1, recent + kRecent);
    recent[0] = item;
  }
  double frame_[9] = {};  // u, v, n
  double origin_[3] = {};
};

bool Triangulator::Prepare(int available) {
  if (head_->type() == OBJ_3DPOLY) {
    loops_.push_back({head_, available, {}});
  } else if (head_->type() == OBJ_3DHOLE) {
    for (PrimitiveSpan m : WalkMembers(head_, 0, available))
      if (head_[m.index].type() == OBJ_3DPOLY) loops_.push_back({head_ + m.index, m.count, {}});
  } else {
    return false;
  }
  if (loops_.empty()) return false;
  // Every list below is sized once up front: a call on a small polygon
  // would otherwise spend much of its time growing them.
  std::size_t vertices = 0;
  for (Loop& loop : loops_) {
    loop.lines.reserve(std::min<int>(loop.bound, loop.head->nrec()));
    for (PrimitiveSpan m : WalkMembers(loop.head, 0, loop.bound))
      if (loop.head[m.index].type() == OBJ_3DLINE) loop.lines.push_back(m.index);
    if (loop.lines.size() < 3) return false;
    attempts_ = std::max(attempts_, static_cast<int>(loop.lines.size()));
    vertices += loop.lines.size();
  }
  loop_start_.reserve(loops_.size());
  loop_size_.reserve(loops_.size());
  loop_interior_left_.reserve(loops_.size());
  for (std::vector<double>* list : {&wx0_, &wy0_, &wz0_, &px0_, &py0_}) list->reserve(vertices);

  double nx, ny, nz;
  if (!CalcPolylineNormal(head_, available, &nx, &ny, &nz)) return false;
  // A lone polygon is its own outer loop: its loop normal is this one.
  const double whole[3] = {nx, ny, nz};
  const bool lone = head_->type() == OBJ_3DPOLY;
  NormalizeVector3(&nx, &ny, &nz);
  if (nx == 0 && ny == 0 && nz == 0) return false;
  // A frame of the polygon's plane: u and v in the plane, n its normal, so
  // that the outer loop runs counter-clockwise in (u, v).
  double ax = 1, ay = 0, az = 0;
  if (std::fabs(nx) > std::fabs(ny) && std::fabs(nx) > std::fabs(nz)) ax = 0, ay = 1;
  double ux = ay * nz - az * ny, uy = az * nx - ax * nz, uz = ax * ny - ay * nx;
  NormalizeVector3(&ux, &uy, &uz);
  const double vx = ny * uz - nz * uy, vy = nz * ux - nx * uz, vz = nx * uy - ny * ux;
  const double frame[9] = {ux, uy, uz, vx, vy, vz, nx, ny, nz};
  std::copy(frame, frame + 9, frame_);
  namespace l = fields::line3d;
  const PrimitiveRecord* first = loops_[0].head + loops_[0].lines[0];
  origin_[0] = Get(first, l::x1);
  origin_[1] = Get(first, l::y1);
  origin_[2] = Get(first, l::z1);

  area_ = 0;
  for (std::size_t k = 0; k < loops_.size(); ++k) {
    const Loop& loop = loops_[k];
    loop_start_.push_back(static_cast<int>(wx0_.size()));
    loop_size_.push_back(static_cast<int>(loop.lines.size()));
    double signed_area = 0;
    const std::size_t begin = wx0_.size();
    for (int offset : loop.lines) {
      const PrimitiveRecord* r = loop.head + offset;
      const double x = Get(r, l::x1), y = Get(r, l::y1), z = Get(r, l::z1);
      const double dx = x - origin_[0], dy = y - origin_[1], dz = z - origin_[2];
      const double u = dx * ux + dy * uy + dz * uz, v = dx * vx + dy * vy + dz * vz;
      // A vertex read from a damaged file may hold a NaN or an infinity, or
      // lie so far out that its place in the plane overflows: no grid or
      // order can be made of it, so the face is not triangulated at all.
      if (!std::isfinite(u) || !std::isfinite(v) || !std::isfinite(z)) return false;
      wx0_.push_back(x);
      wy0_.push_back(y);
      wz0_.push_back(z);
      px0_.push_back(u);
      py0_.push_back(v);
    }
    for (std::size_t i = begin; i < wx0_.size(); ++i) {
      const std::size_t j = i + 1 < wx0_.size() ? i + 1 : begin;
      signed_area += Cross(px0_[i], py0_[i], px0_[j], py0_[j]);
    }
    // The outer loop runs counter-clockwise in the frame, the polygon lies
    // on its left; a hole's inside is the polygon's outside.
    loop_interior_left_.push_back(k == 0 ? true : signed_area < 0);
    double lx = whole[0], ly = whole[1], lz = whole[2];
    if (!lone) CalcPolylineNormal(loop.head, loop.bound, &lx, &ly, &lz);
    const double loop_area = std::sqrt(lx * lx + ly * ly + lz * lz) / 2;
    area_ += k == 0 ? loop_area : -loop_area;
  }
  const int v = static_cast<int>(wx0_.size());
  loop_of_.resize(v);
  for (std::size_t k = 0; k < loops_.size(); ++k)
    for (int i = 0; i < loop_size_[k]; ++i) loop_of_[loop_start_[k] + i] = static_cast<int>(k);
  wx_.resize(v);
  wy_.resize(v);
  wz_.resize(v);
  px_.resize(v);
  py_.resize(v);
  edges_.reserve(3 * static_cast<std::size_t>(v) + 6 * loops_.size());
  edge_stamp_.reserve(edges_.capacity());
  diagonals_.reserve(edges_.capacity());
  PrepareTriangleRecords();
  return true;
}

// +1 when the direction from vertex `at` to `toward` leaves `at` strictly
// into the polygon, -1 strictly out of it, 0 along an edge or at a straight
// or folded corner (then the full tests decide).
void Triangulator::PrepareCones() {
  const int v = static_cast<int>(px_.size());
  cones_.resize(v);
  for (int at = 0; at < v; ++at) {
    Cone& c = cones_[at];
    c.e1x = px_[Next(at)] - px_[at], c.e1y = py_[Next(at)] - py_[at];
    c.e0x = px_[Prev(at)] - px_[at], c.e0y = py_[Prev(at)] - py_[at];
    if (!loop_interior_left_[LoopOf(at)]) std::swap(c.e0x, c.e1x), std::swap(c.e0y, c.e1y);
    c.corner = Cross(c.e1x, c.e1y, c.e0x, c.e0y);
    c.turn = c.corner > 0 ? 1 : c.corner < 0 ? -1 : 0;
  }
}

void Triangulator::PrepareRuns() {
  const int v = static_cast<int>(px_.size());
  // The hiding tests square differences of coordinates: only coordinates
  // well within the range of doubles (numbers, and no overflow) take them.
  bool plain = true;
  for (int k = 0; k < v; ++k)
    if (!(std::fabs(px_[k]) <= 1e100 && std::fabs(py_[k]) <= 1e100)) plain = false;
  std::vector<int> order;
  auto fill = [&](int run, std::vector<SplitRun>* runs) {
    runs->clear();
    // Beyond the runs of 16 (where a row may start inside one), a run that
    // starts at the first vertex and holds them all is never asked about.
    if (run > kSmallRun && run >= v) return;
    runs->reserve(static_cast<std::size_t>((v + run - 1) / run));
    // The last run may be short: its vertices are passed over as readily.
    for (int begin = 0; begin < v; begin += run) {
      const int size = std::min(run, v - begin);
      SplitRun r{};
      r.usable = plain;
      double xmin = px_[begin], xmax = xmin, ymin = py_[begin], ymax = ymin;
      for (int k = begin; k < begin + size; ++k) {
        xmin = std::min(xmin, px_[k]);
        xmax = std::max(xmax, px_[k]);
        ymin = std::min(ymin, py_[k]);
        ymax = std::max(ymax, py_[k]);
      }
      if (r.usable) {
        const std::vector<double>& across = xmax - xmin < ymax - ymin ? px_ : py_;
        order.resize(size);
        for (int k = 0; k < size; ++k) order[k] = begin + k;
        std::sort(order.begin(), order.end(), [&](int p, int q) {
          return across[p] < across[q] || (across[p] == across[q] && p < q);
        });
        for (int h = 0; h < 2; ++h) {
          const int first = order[h * size / 2];
          Box b{px_[first], py_[first], px_[first], py_[first]};
          for (int k = h * size / 2; k < (h + 1) * size / 2; ++k) {
            const int m = order[k];
            b.xmin = std::min(b.xmin, px_[m]);
            b.ymin = std::min(b.ymin, py_[m]);
            b.xmax = std::max(b.xmax, px_[m]);
            b.ymax = std::max(b.ymax, py_[m]);
            if (run <= 32) r.members[h] |= 1u << (m - begin);
          }
          r.half[h] = b;
        }
      }
      runs->push_back(r);
    }
  };
  fill(kSmallRun, &small_runs_);
  fill(kMiddleRun, &middle_runs_);
  fill(kLargeRun, &large_runs_);
  fill(kHugeRun, &huge_runs_);
}

// Whether ConeSide(at, j) is -1 for every vertex j in the box. The corner's
// sign tests are linear in j, so each takes its largest (or smallest) value
// over the box at the corner its coefficients' signs pick; a margin far
// above rounding keeps the answer on the safe side, so a box near the
// corner's edges is never passed over.
bool Triangulator::OutsideCorner(int at, const Box& box, const Sight& s) const {
  const Cone& c = cones_[at];
  if (c.turn == 0) return false;
  const double x = s.x, y = s.y;
  // A box whose centre lies inside the corner is not wholly outside it.
  {
    const double dx = s.mx, dy = s.my;
    const bool a_in = Cross(c.e1x, c.e1y, dx, dy) > 0, b_in = Cross(dx, dy, c.e0x, c.e0y) > 0;
    if (c.turn > 0 ? a_in && b_in : a_in || b_in) return false;
  }
  const double reach = s.fx + s.fy;
  const double m1 = 1e-9 * (std::fabs(c.e1x) + std::fabs(c.e1y)) * reach + 1e-300;
  const double m0 = 1e-9 * (std::fabs(c.e0x) + std::fabs(c.e0y)) * reach + 1e-300;
  // a = Cross(e1, d) and b = Cross(d, e0) for d from the vertex to j.
  auto a_at = [&](bool largest) {
    const bool high_y = (c.e1x > 0) == largest, high_x = (c.e1y > 0) != largest;
    return Cross(c.e1x, c.e1y, (high_x ? box.xmax : box.xmin) - x,
                 (high_y ? box.ymax : box.ymin) - y);
  };
  auto b_at = [&](bool largest) {
    const bool high_x = (c.e0y > 0) == largest, high_y = (c.e0x > 0) != largest;
    return Cross((high_x ? box.xmax : box.xmin) - x, (high_y ? box.ymax : box.ymin) - y, c.e0x,
                 c.e0y);
  };
  // The largest dot product of an edge with the directions into the box.
  auto dot_max = [&](double ex, double ey) {
    return ex * ((ex > 0 ? box.xmax : box.xmin) - x) + ey * ((ey > 0 ? box.ymax : box.ymin) - y);
  };
  const bool a_neg = a_at(true) < -m1, b_neg = b_at(true) < -m0;
  // A reflex corner refuses only directions behind both edges.
  if (c.turn < 0) return a_neg && b_neg;
  // A convex corner refuses a direction behind either edge, unless it runs
  // exactly along the other edge away from the vertex (then the neighbour
  // on the way decides): keep clear of that edge or point back from it.
  if (a_neg && (b_neg || b_at(false) > m0 || dot_max(c.e0x, c.e0y) < -m0)) return true;
  return b_neg && (a_at(false) > m1 || dot_max(c.e1x, c.e1y) < -m1);
}

// Whether edge e clearly crosses the segment from vertex `at` to every
// point of the box, as ClearCrossing tells it (then no such pair can be a
// diagonal). Each of its side tests is linear in the far end, so its
// extremes over the box are at the box's corners; the margins cover the
// pair test's own and the rounding of either.
[[gnu::always_inline]] inline bool Triangulator::BehindEdge(int e, const Box& box,
                                                         const Sight& s) const {
  if (e < 0) return false;
  const Edge& edge = edges_[e];
  const double x = s.x, y = s.y;
  const double ax = px_[edge.a], ay = py_[edge.a];
  const double ux = ax - x, uy = ay - y, wx = px_[edge.b] - x, wy = py_[edge.b] - y;
  const double ex = px_[edge.b] - ax, ey = py_[edge.b] - ay;
  const double escale = (ex * ex + ey * ey) * 1e-12;
  const double sc = Cross(ex, ey, x - ax, y - ay);
  if (!(sc > escale || sc < -escale)) return false;
  // What holds at every corner below holds at the box's centre, their
  // mean: beyond the wall's line and between the rays through its ends.
  // Most boxes fail there, before the margins are worked out.
  if (!((sc > 0 ? -1 : 1) * Cross(ex, ey, s.cx - ax, s.cy - ay) > 0)) return false;
  if (!(Cross(s.mx, s.my, ux, uy) * Cross(s.mx, s.my, wx, wy) < 0)) return false;
  // Bounds over the box's corners, worked out first so that the corners
  // can be tried one by one and the first that fails ends the test.
  const double fx = s.fx, fy = s.fy;
  const double reach = fx + fy;
  const double reach_e = std::max(std::fabs(box.xmin - ax), std::fabs(box.xmax - ax)) +
                         std::max(std::fabs(box.ymin - ay), std::fabs(box.ymax - ay));
  const double scale = 2e-12 * (fx * fx + fy * fy);
  const double ra = scale + 1e-14 * reach * (std::fabs(ux) + std::fabs(uy));
  const double rb = scale + 1e-14 * reach * (std::fabs(wx) + std::fabs(wy));
  const double rd = 2 * escale + 1e-14 * reach_e * (std::fabs(ex) + std::fabs(ey));
  // Margins down among the denormals would no longer cover the rounding.
  if (!(std::min({ra, rb, rd}) > 1e-290)) return false;
  // Beyond the wall's line: on the other side of it from `at`.
  const double beyond = sc > 0 ? -1 : 1;
  // Between the rays from `at` through the wall's ends, on the side the
  // first corner picks.
  const double cx[4] = {box.xmin, box.xmax, box.xmin, box.xmax};
  const double cy[4] = {box.ymin, box.ymin, box.ymax, box.ymax};
  double side = 0;
  for (int k = 0; k < 4; ++k) {
    if (!(beyond * Cross(ex, ey, cx[k] - ax, cy[k] - ay) > rd)) return false;
    const double dx = cx[k] - x, dy = cy[k] - y;
    const double sa = Cross(dx, dy, ux, uy), sb = Cross(dx, dy, wx, wy);
    if (side == 0) side = sa > 0 ? 1 : -1;
    if (!(side * sa > ra && side * sb < -rb)) return false;
  }
  return true;
}

// Whether vertex k lies on the segment from vertex `at` to every point of
// the box, well within the tolerance and away from both ends, as
// VertexOnSegment tells it: the box lies beyond k, in line with it as seen
// from `at`.
[[gnu::always_inline]] inline bool Triangulator::BehindVertex(int k, const Box& box,
                                                           const Sight& s) const {
  if (k < 0) return false;
  const double x = s.x, y = s.y;
  const double wx = px_[k] - x, wy = py_[k] - y, ww = wx * wx + wy * wy;
  // (Far from the denormals, so that the margins below cover the rounding.)
  if (!(ww > 1e-200)) return false;
  // The nearest the box comes to `at`: the segment is at least that long.
  const double dd_lo = s.dd_lo;
  if (!(ww <= dd_lo * (1 - 1e-4))) return false;
  // The box's centre is no farther off k's line than its farthest corner:
  // one plainly off it ends the test before the corners are tried.
  const double mcross = Cross(s.mx, s.my, wx, wy);
  if (mcross * mcross > 4 * 0.09 * kOnSegmentTolerance * kOnSegmentTolerance * dd_lo) return false;
  const double cx[4] = {box.xmin, box.xmax, box.xmin, box.xmax};
  const double cy[4] = {box.ymin, box.ymin, box.ymax, box.ymax};
  double cross_hi = 0, dot_lo = HUGE_VAL, dd_hi = 0, reach = 0;
  for (int c = 0; c < 4; ++c) {
    const double dx = cx[c] - x, dy = cy[c] - y;
    cross_hi = std::max(cross_hi, std::fabs(Cross(dx, dy, wx, wy)));
    dot_lo = std::min(dot_lo, dx * wx + dy * wy);
    dd_hi = std::max(dd_hi, dx * dx + dy * dy);
    reach = std::max(reach, std::fabs(dx) + std::fabs(dy));
  }
  // k's distance from the segment's line is the cross product over the
  // segment's length.
  const double w1 = std::fabs(wx) + std::fabs(wy);
  const double off = (cross_hi + 1e-14 * reach * w1) / std::sqrt(dd_lo) + 1e-13 * w1;
  return dot_lo >= 4 * kOnSegmentTolerance * dd_hi && off <= 0.3 * kOnSegmentTolerance;
}

Triangulator::Sight Triangulator::SightOf(int at, const Box& box) const {
  Sight s;
  s.x = px_[at];
  s.y = py_[at];
  s.cx = (box.xmin + box.xmax) / 2;
  s.cy = (box.ymin + box.ymax) / 2;
  s.mx = s.cx - s.x;
  s.my = s.cy - s.y;
  s.fx = std::max(std::fabs(box.xmin - s.x), std::fabs(box.xmax - s.x));
  s.fy = std::max(std::fabs(box.ymin - s.y), std::fabs(box.ymax - s.y));
  const double gx = std::max(std::max(box.xmin - s.x, s.x - box.xmax), 0.0);
  const double gy = std::max(std::max(box.ymin - s.y, s.y - box.ymax), 0.0);
  s.dd_lo = gx * gx + gy * gy;
  return s;
}

// Whether no vertex in the box can make a diagonal with vertex `at`:
// plainly outside its corner, behind a wall or vertex that blocked the
// latest candidates, or behind one of its own neighbours.
bool Triangulator::Hidden(int at, const Box& box) const {
  // Worked out once for the eight tests below: a box none of them hides
  // pays for all eight.
  const Sight s = SightOf(at, box);
  if (OutsideCorner(at, box, s)) return true;
  const int e = recent_edges_[0];
  if (BehindEdge(e, box, s)) return true;
  // A wall met end on (the candidate touching its end) hides what lies
  // beyond that end.
  if (e >= 0 && (BehindVertex(edges_[e].a, box, s) || BehindVertex(edges_[e].b, box, s)))
    return true;
  return BehindVertex(Next(at), box, s) || BehindVertex(recent_vertices_[0], box, s) ||
         BehindEdge(recent_edges_[1], box, s) || BehindVertex(Prev(at), box, s);
}

[[gnu::always_inline]] inline int Triangulator::ConeSide(int at, int toward, int* along) const {
  const Cone& c = cones_[at];
  const double dx = px_[toward] - px_[at], dy = py_[toward] - py_[at];
  const double a = Cross(c.e1x, c.e1y, dx, dy), b = Cross(dx, dy, c.e0x, c.e0y);
  *along = -1;
  // A direction off both edges at a corner that is not straight: most
  // pairs end here. Plain sign tests first, which need no check for NaN;
  // whatever they leave takes the full rules below.
  if (c.turn != 0) {
    const bool ap = a > 0, bp = b > 0;
    if ((ap || a < 0) && (bp || b < 0)) {
      if (c.turn > 0) return ap && bp ? 1 : -1;
      return ap || bp ? 1 : -1;
    }
  }
  if (c.corner != 0 && a != 0 && b != 0) {
    if (c.corner > 0) return a > 0 && b > 0 ? 1 : -1;
    return a > 0 || b > 0 ? 1 : -1;
  }
  // The direction runs along one of the corner's edges: through the vertex
  // at its other end, unless that vertex decides otherwise. (A zero
  // direction passes both tests: it has no positive length along either.)
  if (a == 0 && c.e1x * dx + c.e1y * dy > 0) {
    *along = loop_interior_left_[LoopOf(at)] ? Next(at) : Prev(at);
    return 0;
  }
  if (b == 0 && c.e0x * dx + c.e0y * dy > 0) {
    *along = loop_interior_left_[LoopOf(at)] ? Prev(at) : Next(at);
    return 0;
  }
  if (dx == 0 && dy == 0) return 0;
  if (c.corner == 0) {
    // A straight corner: the polygon lies on the left of e1.
    if (c.e1x * c.e0x + c.e1y * c.e0y >= 0 || a == 0) return 0;
    return a > 0 ? 1 : -1;
  }
  // Straight back along an edge's line: inside exactly at a reflex corner.
  return c.corner < 0 ? 1 : -1;
}

// The sum-of-angles test of the point against every loop in the plane.
// Away from the boundary it agrees with the parity of the crossings of a ray,
// which is far cheaper; a point within rounding reach of an edge takes the
// angle sum itself.
bool Triangulator::MidpointInside(double x, double y) const {
  const double near = 1e-9 * grid_.extent();
  for (std::size_t k = 0; k < loops_.size(); ++k) {
    const int begin = loop_start_[k], end = begin + loop_size_[k];
    bool odd = false, close = false;
    for (int i = begin; i < end && !close; ++i) {
      const int j = i + 1 < end ? i + 1 : begin;
      const double xi = px_[i], yi = py_[i], xj = px_[j], yj = py_[j];
      if ((yi > y) != (yj > y)) {
        const double xc = xi + (y - yi) * (xj - xi) / (yj - yi);
        if (std::fabs(xc - x) <= near) close = true;
        else if (xc > x) odd = !odd;
      }
      const double dx = xj - xi, dy = yj - yi, dd = dx * dx + dy * dy;
      double t = dd > 0 ? ((x - xi) * dx + (y - yi) * dy) / dd : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = xi + t * dx - x, ey = yi + t * dy - y;
      if (ex * ex + ey * ey <= near * near) close = true;
    }
    bool inside = odd;
    if (close) {
      double sum = 0;
      for (int i = begin; i < end; ++i) {
        const int j = i + 1 < end ? i + 1 : begin;
        const double ux = px_[i] - x, uy = py_[i] - y, vx = px_[j] - x, vy = py_[j] - y;
        const double c = Cross(ux, uy, vx, vy), d = ux * vx + uy * vy;
        if (c == 0 && d == 0) continue;
        sum += std::atan2(c, d);
      }
      inside = std::fabs(sum) > M_PI;
    }
    if (k == 0 ? !inside : inside) return false;
  }
  return true;
}

// +1 when edge e clearly crosses the segment a-b inside both, -1 when both
// its ends lie clearly on one side of it, 0 when only the exact crossing
// test can tell.
inline int Triangulator::ClearCrossing(int e, double ax, double ay, double bx,
                                       double by) const {
  const Edge& edge = edges_[e];
  const double dx = bx - ax, dy = by - ay;
  const double scale = (dx * dx + dy * dy) * 1e-12;
  const double sa = Cross(dx, dy, px_[edge.a] - ax, py_[edge.a] - ay);
  const double sb = Cross(dx, dy, px_[edge.b] - ax, py_[edge.b] - ay);
  if ((sa > scale && sb > scale) || (sa < -scale && sb < -scale)) return -1;
  const double ex = px_[edge.b] - px_[edge.a], ey = py_[edge.b] - py_[edge.a];
  const double escale = (ex * ex + ey * ey) * 1e-12;
  const double sc = Cross(ex, ey, ax - px_[edge.a], ay - py_[edge.a]);
  const double sd = Cross(ex, ey, bx - px_[edge.a], by - py_[edge.a]);
  if (((sa > scale && sb < -scale) || (sa < -scale && sb > scale)) &&
      ((sc > escale && sd < -escale) || (sc < -escale && sd > escale)))
    return 1;
  return 0;
}

// Whether vertex k lies on the segment a-b, away from its ends.
inline bool Triangulator::VertexOnSegment(int k, double ax, double ay, double bx,
                                          double by) const {
  const double dx = bx - ax, dy = by - ay, dd = dx * dx + dy * dy;
  if (dd == 0) return false;
  const double wx = px_[k] - ax, wy = py_[k] - ay;
  const double dot = wx * dx + wy * dy;
  if (!(dot > 0 && dot < dd)) return false;
  const double t = dot / dd;
  const double ex = t * dx - wx, ey = t * dy - wy;
  const double ee = ex * ex + ey * ey;
  if (ee > 4 * kOnSegmentTolerance * kOnSegmentTolerance) return false;
  if (!(std::fabs(t) >= kOnSegmentTolerance && std::fabs(1 - t) >= kOnSegmentTolerance &&
        t > 0 && t < 1))
    return false;
  // Well within the tolerance (a vertex in line with the segment above all)
  // the distance needs no square root; near its edge hypot decides as ever.
  if (ee <= 0.25 * kOnSegmentTolerance * kOnSegmentTolerance) return true;
  return std::hypot(ex, ey) < kOnSegmentTolerance;
}

// Whether the pair (i, j), which the corner tests at both ends let through
// (`side_i` and `side_j` being what they found), cannot be a diagonal: it
// crosses an edge that shares neither end, passes through another vertex,
// or leaves the polygon.
bool Triangulator::Blocked(int i, int j, int side_i, int side_j) {
  const double ax = px_[i], ay = py_[i], bx = px_[j], by = py_[j];
  auto edge_blocks = [&](int e) {
    const Edge& edge = edges_[e];
    if (edge.a == i || edge.a == j || edge.b == i || edge.b == j) return false;
    const int crossing = ClearCrossing(e, ax, ay, bx, by);
    if (crossing != 0) return crossing > 0;
    double x, y;
    return IntersectLineLine(ax, ay, bx, by, px_[edge.a], py_[edge.a], px_[edge.b], py_[edge.b],
                             &x, &y) == 1;
  };
  auto vertex_blocks = [&](int k) { return VertexOnSegment(k, ax, ay, bx, by); };
  // What blocked the last candidates mostly blocks the next ones too (the
  // same wall hides a run of vertices): try it before searching the grid.
  for (int r = 0; r < kRecent && recent_edges_[r] >= 0; ++r)
    if (edge_blocks(recent_edges_[r])) {
      std::rotate(recent_edges_, recent_edges_ + r, recent_edges_ + r + 1);
      return true;
    }
  for (int r = 0; r < kRecent && recent_vertices_[r] >= 0; ++r)
    if (vertex_blocks(recent_vertices_[r])) {
      std::rotate(recent_vertices_, recent_vertices_ + r, recent_vertices_ + r + 1);
      return true;
    }
  const double qxmin = std::min(ax, bx), qxmax = std::max(ax, bx);
  const double qymin = std::min(ay, by), qymax = std::max(ay, by);
  for (const LooseEdge& l : loose_) {
    if (l.xmin > qxmax || l.xmax < qxmin || l.ymin > qymax || l.ymax < qymin) continue;
    if (l.a == i || l.a == j || l.b == i || l.b == j) continue;
    if (edge_blocks(l.edge)) {
      Remember(recent_edges_, l.edge);
      return true;
    }
  }
  for (Fan& fan : fans_) {
    if (fan.apex == i || fan.apex == j) continue;
    // (Widened far beyond rounding: a crossing found at a touch stays found.)
    const double m = grid_.margin();
    if (fan.xmin - m > qxmax || fan.xmax + m < qxmin || fan.ymin - m > qymax ||
        fan.ymax + m < qymin)
      continue;
    if (FanBlocks(fan, i, j, edge_blocks)) return true;
  }
  if (++stamp_ == 0) {
    std::fill(edge_stamp_.begin(), edge_stamp_.end(), 0);
    stamp_ = 1;
  }
  // Each loop edge starts at its own vertex: one search finds both.
  auto boundary_blocks = [&](const BoundaryEdgeTree::Item& item) {
    if (vertex_blocks(item.a)) {
      Remember(recent_vertices_, item.a);
      return true;
    }
    if (item.a == i || item.a == j || item.b == i || item.b == j) return false;
    if (edge_blocks(item.edge)) {
      Remember(recent_edges_, item.edge);
      return true;
    }
    return false;
  };
  if (boundary_[0].Query(ax, ay, bx, by, boundary_blocks) ||
      boundary_[1].Query(ax, ay, bx, by, boundary_blocks))
    return true;
  const bool blocked = grid_.ForEachCell(ax, ay, bx, by, [&](int cell) {
    for (int k = grid_.FirstIn(cell); k >= 0;) {
      const SegmentGrid::CellEdge& c = grid_.Entry(k);
      k = c.next;
      if (c.a == i || c.a == j || c.b == i || c.b == j) continue;
      const int e = c.edge;
      if (edge_stamp_[e] == stamp_) continue;
      edge_stamp_[e] = stamp_;
      if (edge_blocks(e)) {
        Remember(recent_edges_, e);
        return true;
      }
    }
    return false;
  });
  if (blocked) return true;
  // Leaving both ends strictly inward without meeting the boundary keeps
  // the whole segment inside; otherwise its midpoint decides.
  if (side_i > 0 && side_j > 0) return false;
  return !MidpointInside((ax + bx) / 2, (ay + by) / 2);
}

// Files the long diagonals of vertex `from`, complete now that the search
// has moved past it: many of them form its own fan; a few join the fans of
// their other ends.
void Triangulator::SettleLongDiagonals(int from) {
  const bool own_fan = static_cast<int>(pending_.size()) >= kMinFanEdges;
  for (int e : pending_) {
    const int other = edges_[e].a == from ? edges_[e].b : edges_[e].a;
    const int apex = own_fan ? from : other;
    if (fan_of_[apex] < 0 && !own_fan && loose_per_apex_[apex] + 1 < kMinFanEdges) {
      loose_.push_back({e, from, other, apex, std::min(px_[from], px_[other]),
                        std::min(py_[from], py_[other]), std::max(px_[from], px_[other]),
                        std::max(py_[from], py_[other])});
      ++loose_per_apex_[apex];
      continue;
    }
    if (fan_of_[apex] < 0) {
      // A new fan takes the loose diagonals waiting for it.
      fan_of_[apex] = static_cast<int>(fans_.size());
      fans_.push_back({apex, {}, px_[apex], py_[apex], px_[apex], py_[apex]});
      std::size_t kept = 0;
      for (const LooseEdge& l : loose_) {
        if (l.apex == apex) AddToFan(fan_of_[apex], l.edge, l.a == apex ? l.b : l.a);
        else loose_[kept++] = l;
      }
      loose_.resize(kept);
      loose_per_apex_[apex] = 0;
    }
    AddToFan(fan_of_[apex], e, apex == from ? other : from);
  }
  pending_.clear();
}

void Triangulator::AddToFan(int fan_index, int edge, int other) {
  Fan& fan = fans_[fan_index];
  fan.xmin = std::min(fan.xmin, px_[other]);
  fan.ymin = std::min(fan.ymin, py_[other]);
  fan.xmax = std::max(fan.xmax, px_[other]);
  fan.ymax = std::max(fan.ymax, py_[other]);
  const FanEdge f{std::atan2(py_[other] - py_[fan.apex], px_[other] - px_[fan.apex]), edge,
                  other};
  fan.edges.insert(std::upper_bound(fan.edges.begin(), fan.edges.end(), f,
                                    [](const FanEdge& p, const FanEdge& q) {
                                      return p.angle < q.angle;
                                    }),
                   f);
}

// Whether an edge of the fan crosses the candidate (i, j). Only the edges
// whose direction from the apex lies within the angle the candidate spans
// (widened for rounding) can reach it; when the apex lies close to the
// candidate's line that angle nears a half turn and every edge is tried.
template <typename Test>
bool Triangulator::FanBlocks(Fan& fan, int i, int j, Test edge_blocks) {
  const int p = fan.apex;
  const double ix = px_[i] - px_[p], iy = py_[i] - py_[p];
  const double jx = px_[j] - px_[p], jy = py_[j] - py_[p];
  auto try_range = [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      const FanEdge& f = fan.edges[k];
      if (f.other == i || f.other == j) continue;
      if (edge_blocks(f.edge)) {
        Remember(recent_edges_, f.edge);
        return true;
      }
    }
    return false;
  };
  // The apex's distance to the candidate, as a share of its nearer end.
  const double sx = jx - ix, sy = jy - iy, ss = sx * sx + sy * sy;
  const double t = ss > 0 ? std::clamp(-(ix * sx + iy * sy) / ss, 0.0, 1.0) : 0;
  const double dx = ix + t * sx, dy = iy + t * sy;
  const double distance = std::sqrt(dx * dx + dy * dy);
  const double slack = 1e-9 * grid_.extent() + 4 * grid_.margin();
  if (distance <= 64 * slack) return try_range(0, fan.edges.size());
  if (fan.toward != i) fan.toward = i, fan.toward_angle = std::atan2(iy, ix);
  double lo = fan.toward_angle, hi = std::atan2(jy, jx);
  if (lo > hi) std::swap(lo, hi);
  const double widen = 1e-9 + 4 * slack / distance;
  auto lower = [&](double angle) {
    return static_cast<std::size_t>(
        std::lower_bound(fan.edges.begin(), fan.edges.end(), angle,
                         [](const FanEdge& f, double a) { return f.angle < a; }) -
        fan.edges.begin());
  };
  auto upper = [&](double angle) {
    return static_cast<std::size_t>(
        std::upper_bound(fan.edges.begin(), fan.edges.end(), angle,
                         [](double a, const FanEdge& f) { return a < f.angle; }) -
        fan.edges.begin());
  };
  if (hi - lo <= M_PI) {
    if (hi - lo + 2 * widen >= M_PI) return try_range(0, fan.edges.size());
    return try_range(lower(lo - widen), upper(hi + widen)) ||
           (lo - widen < -M_PI && try_range(lower(lo - widen + 2 * M_PI), fan.edges.size())) ||
           (hi + widen > M_PI && try_range(0, upper(hi + widen - 2 * M_PI)));
  }
  // The angle the candidate spans runs through the half turn: from hi up
  // to pi and from -pi up to lo.
  if (2 * M_PI - (hi - lo) + 2 * widen >= M_PI) return try_range(0, fan.edges.size());
  return try_range(lower(hi - widen), fan.edges.size()) || try_range(0, upper(lo + widen));
}

void Triangulator::AddEdge(int a, int b, bool diagonal) {
  const int e = static_cast<int>(edges_.size());
  edges_.push_back({a, b, diagonal, 0});
  edge_stamp_.push_back(0);
  if (diagonal) {
    if (!grid_.AddEdge(e, a, b, px_[a], py_[a], px_[b], py_[b])) pending_.push_back(e);
    diagonals_.push_back(e);
  }
}

int Triangulator::FindEdge(int s, int t) const {
  for (int k = spoke_start_[s]; k < spoke_start_[s + 1]; ++k)
    if (spokes_[k].other == t) return spokes_[k].edge;
  return -1;
}

void Triangulator::MarkSide(int e, int third) {
  Edge& edge = edges_[e];
  const double c = Cross(px_[edge.b] - px_[edge.a], py_[edge.b] - py_[edge.a],
                         px_[third] - px_[edge.a], py_[third] - py_[edge.a]);
  edge.sides |= c < 0 ? 1 : 2;
}

bool Triangulator::EmitTriangle(int p, int q, int r, int e_pq, int e_qr, int e_rp,
                                RecordBuffer* out, double* covered) {
  const double ax = wx_[q] - wx_[p], ay = wy_[q] - wy_[p], az = wz_[q] - wz_[p];
  const double bx = wx_[r] - wx_[p], by = wy_[r] - wy_[p], bz = wz_[r] - wz_[p];
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  const double area = std::sqrt(cx * cx + cy * cy + cz * cz) / 2;
  *covered += area;
  ++triangles_;
  if (area < kMinTriangleArea) return true;
  // Straight into the room the buffer already has (Append would not grow
  // it then either); a triangle past it takes the buffer's own growth.
  PrimitiveRecord spare[4];
  const bool fits = out->count() + 4 < out->capacity();
  PrimitiveRecord* records = fits ? out->data() + out->count() : spare;
  std::memcpy(records, triangle_, sizeof triangle_);
  const int from[3] = {p, q, r}, to[3] = {q, r, p}, edge[3] = {e_pq, e_qr, e_rp};
  namespace l = fields::line3d;
  for (int k = 0; k < 3; ++k) {
    PrimitiveRecord* m = records + 1 + k;
    if (edges_[edge[k]].diagonal) m->set_flag(edge_mask_);
    Set(m, l::x1, wx_[from[k]]);
    Set(m, l::y1, wy_[from[k]]);
    Set(m, l::z1, wz_[from[k]]);
    Set(m, l::x2, wx_[to[k]]);
    Set(m, l::y2, wy_[to[k]]);
    Set(m, l::z2, wz_[to[k]]);
  }
  if (!fits) return out->Append(spare, 4);
  out->set_count(out->count() + 4);
  return true;
}

// Every triangle's head and members carry the input's attributes: set once,
// copied for each triangle.
void Triangulator::PrepareTriangleRecords() {
  std::memset(triangle_, 0, sizeof triangle_);
  PrimitiveRecord& h = triangle_[0];
  h.set_type(OBJ_3DPOLY);
  h.set_attr(head_->attr());
  h.set_color(head_->color());
  h.set_ltype(head_->ltype());
  h.set_width(head_->width());
  h.set_material(head_->material());
  h.set_group(head_->group());
  h.set_nrec(4);
  h.bytes[17] = 1;
  h.bytes[18] = head_->bytes[18];
  h.Set<std::uint32_t>(24, head_->Get<std::uint32_t>(24));
  for (int k = 1; k < 4; ++k) {
    PrimitiveRecord* m = triangle_ + k;
    m->set_type(OBJ_3DLINE);
    m->set_attr(head_->attr());
    m->set_color(head_->color());
    m->set_ltype(head_->ltype());
    m->set_width(head_->width());
    m->set_material(head_->material());
    m->set_group(head_->group());
    m->set_nrec(1);
  }
}

bool Triangulator::ReadTriangles(RecordBuffer* out, double* covered) {
  // The unit direction of every edge from each of its ends, worked out once:
  // a vertex with many diagonals (a fan's apex) compares each of them with
  // all the others.
  // Each vertex's spokes in the order its edges were found, filed by one
  // counting pass over the edges rather than a list per vertex.
  const int v = static_cast<int>(px_.size());
  spoke_start_.assign(v + 2, 0);
  for (const Edge& edge : edges_) ++spoke_start_[edge.a + 2], ++spoke_start_[edge.b + 2];
  for (int a = 0; a < v; ++a) spoke_start_[a + 2] += spoke_start_[a + 1];
  spokes_.resize(2 * edges_.size());
  auto file = [&](int a, int f, int other) {
    double vx = px_[other] - px_[a], vy = py_[other] - py_[a];
    const double vl = std::hypot(vx, vy);
    if (vl > 0) vx /= vl, vy /= vl;
    spokes_[spoke_start_[a + 1]++] = {vx, vy, f, other};
  };
  for (int f = 0; f < static_cast<int>(edges_.size()); ++f) {
    file(edges_[f].a, f, edges_[f].b);
    file(edges_[f].b, f, edges_[f].a);
  }
  for (int e : diagonals_) {
    for (int side = 0; side < 2; ++side) {
      if (edges_[e].sides & (1 << side)) continue;
      const int a = edges_[e].a, b = edges_[e].b;
      double dx = px_[b] - px_[a], dy = py_[b] - py_[a];
      const double dl = std::hypot(dx, dy);
      if (dl > 0) dx /= dl, dy /= dl;
      int best = -1, c = -1;
      double best_dot = 0;
      for (int k = spoke_start_[a]; k < spoke_start_[a + 1]; ++k) {
        const Spoke& s = spokes_[k];
        const int f = s.edge;
        if (f == e) continue;
        const int other = s.other;
        const double vx = s.ux, vy = s.uy;
        const double cross = vy * dx - vx * dy;
        if (side == 0 ? !(cross < 0) : !(cross > 0)) continue;
        const double dot = dx * vx + dy * vy;
        if (best < 0 || dot > best_dot) best = f, best_dot = dot, c = other;
      }
      if (best < 0) continue;
      const int e_cb = FindEdge(c, b), e_ca = FindEdge(c, a);
      if (e_cb >= 0) MarkSide(e_cb, a);
      if (e_ca >= 0) MarkSide(e_ca, b);
      if (e_cb >= 0 && e_ca >= 0) {
        edges_[e].sides |= static_cast<std::uint8_t>(1 << side);
        const bool ok = side == 0 ? EmitTriangle(b, a, c, e, e_ca, e_cb, out, covered)
                                  : EmitTriangle(a, b, c, e, e_cb, e_ca, out, covered);
        if (!ok) return false;
      } else if (side == 0 && (e_cb >= 0) != (e_ca >= 0)) {
        break;  // a triangle with a missing edge: this diagonal is given up
      }
    }
  }
  return true;
}

bool Triangulator::Attempt(int rotation, int area_check, RecordBuffer* out) {
  const int v = static_cast<int>(wx0_.size());
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  for (std::size_t k = 0; k < loops_.size(); ++k) {
    const int begin = loop_start_[k], n = loop_size_[k];
    for (int i = 0; i < n; ++i) {
      const int src = begin + (i + rotation) % n, dst = begin + i;
      wx_[dst] = wx0_[src];
      wy_[dst] = wy0_[src];
      wz_[dst] = wz0_[src];
      px_[dst] = px0_[src];
      py_[dst] = py0_[src];
    }
  }
  for (int i = 0; i < v; ++i) {
    if (i == 0 || px_[i] < xmin) xmin = px_[i];
    if (i == 0 || px_[i] > xmax) xmax = px_[i];
    if (i == 0 || py_[i] < ymin) ymin = py_[i];
    if (i == 0 || py_[i] > ymax) ymax = py_[i];
  }
  edges_.clear();
  diagonals_.clear();
  std::fill(recent_edges_, recent_edges_ + kRecent, -1);
  std::fill(recent_vertices_, recent_vertices_ + kRecent, -1);
  edge_stamp_.clear();
  // A cell for every four vertices: a long candidate walks fewer rows, and
  // the few diagonals a cell gains are cheap to pass over.
  grid_.Init(xmin, ymin, xmax, ymax, v / 4);
  PrepareCones();
  PrepareRuns();
  std::vector<BoundaryEdgeTree::Item> boundary[2];
  boundary[0].reserve(loop_size_[0]);
  boundary[1].reserve(v - loop_size_[0]);
  const double margin = 2 * grid_.margin();
  for (int i = 0; i < v; ++i) {
    const int next = Next(i);
    boundary[LoopOf(i) == 0 ? 0 : 1].push_back(
        {static_cast<int>(edges_.size()), i, next, std::min(px_[i], px_[next]) - margin,
         std::min(py_[i], py_[next]) - margin, std::max(px_[i], px_[next]) + margin,
         std::max(py_[i], py_[next]) + margin});
    AddEdge(i, next, false);
  }
  boundary_[0].Build(std::move(boundary[0]));
  boundary_[1].Build(std::move(boundary[1]));

  fans_.clear();
  loose_.clear();
  pending_.clear();
  loose_per_apex_.assign(v, 0);
  fan_of_.assign(v, -1);
  for (int i = 0; i < v; ++i) {
    // The diagonals of the previous vertex are complete: from here on every
    // candidate is tested against them.
    if (i > 0) SettleLongDiagonals(i - 1);
    const int l = LoopOf(i);
    const bool first_of_loop = i == loop_start_[l];
    const int last_of_loop = loop_start_[l] + loop_size_[l] - 1;
    const double xi = px_[i], yi = py_[i];
    // The vertices of the current run of 16 still to test, as bits from
    // run_begin on.
    // A row mostly starts inside a run of 16: that run's hidden half is
    // passed over from the start too.
    const int first_j = IsLastOfLoop(i) ? i + 1 : i + 2;
    int run_begin = first_j - first_j % kSmallRun;
    std::uint32_t run_left = first_j < v && first_j % kSmallRun != 0
                                 ? RunToTest(i, small_runs_[first_j / kSmallRun])
                                 : 0xFFFFFFFFu;
    for (int j = first_j; j < v; ++j) {
      // Runs of vertices hidden from i: every pair there is refused by the
      // tests below, which (but for the blockers they remember) change
      // nothing, so passing over them leaves the result as it was.
      if (j % kSmallRun == 0) {
        if (j % kHugeRun == 0 && RunHidden(i, huge_runs_[j / kHugeRun])) {
          j += kHugeRun - 1;
          continue;
        }
        if (j % kLargeRun == 0 && RunHidden(i, large_runs_[j / kLargeRun])) {
          j += kLargeRun - 1;
          continue;
        }
        if (j % kMiddleRun == 0 && RunHidden(i, middle_runs_[j / kMiddleRun])) {
          j += kMiddleRun - 1;
          continue;
        }
        run_begin = j;
        run_left = RunToTest(i, small_runs_[j / kSmallRun]);
        if (run_left == 0) {
          j += kSmallRun - 1;
          continue;
        }
      }
      if (j >= run_begin && j - run_begin < kSmallRun && !((run_left >> (j - run_begin)) & 1))
        continue;
      if (first_of_loop && j == last_of_loop) continue;
      // Most pairs leave one end outside its corner, or run along an edge
      // through the neighbour at its other end: these cheap tests come
      // first, without a call.
      int along_i, along_j;
      const int side_i = ConeSide(i, j, &along_i);
      if (side_i < 0) continue;
      const int side_j = ConeSide(j, i, &along_j);
      if (side_j < 0) continue;
      if (along_i >= 0 && VertexOnSegment(along_i, xi, yi, px_[j], py_[j])) continue;
      if (along_j >= 0 && VertexOnSegment(along_j, xi, yi, px_[j], py_[j])) continue;
      // What blocked the last candidate mostly hides this one too: a clear
      // crossing of that edge, or that vertex on the way, settles the pair
      // before the full test.
      const int last_edge = recent_edges_[0];
      if (last_edge >= 0 && edges_[last_edge].a != j && edges_[last_edge].b != j &&
          edges_[last_edge].a != i && edges_[last_edge].b != i &&
          ClearCrossing(last_edge, xi, yi, px_[j], py_[j]) > 0)
        continue;
      if (recent_vertices_[0] >= 0 && VertexOnSegment(recent_vertices_[0], xi, yi, px_[j], py_[j]))
        continue;
      if (!Blocked(i, j, side_i, side_j)) AddEdge(i, j, true);
    }
  }

  out->set_count(0);
  // A complete triangulation has v - 2 + 2 * holes triangles: room for all
  // of them at once, rather than growing step by step.
  // (Exactly that, and a spare record: a whole step of the buffer's growth
  // would clear far more memory than a small polygon's triangles fill.)
  if (!out->GrowUntouched(4 * (v + 2 * static_cast<int>(loops_.size())) + 1))
    throw std::bad_alloc();
  double covered = 0;
  triangles_ = 0;
  if (!ReadTriangles(out, &covered)) throw std::bad_alloc();
  if (area_check) return std::fabs(area_ - covered) <= area_ * kAreaTolerance;
  // Without the area check the count tells a complete triangulation: a
  // polygon of v vertices and h holes has v - 2 + 2h triangles (a lone
  // triangle has no diagonal and gives none). Fewer means the search was
  // blocked, as on a self-crossing loop: never hand that out as a result.
  const int holes = static_cast<int>(loops_.size()) - 1;
  if (loops_.size() == 1 && v == 3) return true;
  return triangles_ == v - 2 + 2 * holes;
}

}  // namespace

std::optional<RecordBuffer> TriangulatePolygon(const PrimitiveRecord* head, int available,
                                               std::uint8_t edge_mask, int area_check) {
  if (head == nullptr || available < 1) return std::nullopt;
  available = std::min<int>(available, std::max<int>(head->nrec(), 1));
  try {
    Triangulator triangulator(head, edge_mask);
    if (!triangulator.Prepare(available)) return std::nullopt;
    RecordBuffer out;
    for (int attempt = 0; attempt < triangulator.attempts(); ++attempt) {
      if (triangulator.Attempt(attempt, area_check, &out)) return out;
    }
  } catch (const std::bad_alloc&) {
  }
  return std::nullopt;
}

}  // namespace geometry
