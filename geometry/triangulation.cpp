#include "geometry/triangulation.h"

#include <algorithm>
#include <cmath>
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
    long_edges_.clear();
    for (auto& cell : edges_) cell.clear();
    for (auto& cell : vertices_) cell.clear();
    edges_.resize(static_cast<std::size_t>(nx_) * ny_);
    vertices_.resize(static_cast<std::size_t>(nx_) * ny_);
  }

  void AddVertex(int v, double x, double y) { vertices_[CellOf(x, y)].push_back(v); }

  // An edge in a cell, with its end vertices, so that edges sharing an end
  // with the query are passed over without looking the edge up.
  struct CellEdge {
    int edge, a, b;
  };

  // An edge that would fill many cells (the long diagonals of a fan) goes
  // to one list that every query scans by its box instead.
  struct LongEdge {
    int edge, a, b;
    double xmin, ymin, xmax, ymax;
  };

  void AddEdge(int e, int a, int b, double ax, double ay, double bx, double by) {
    if (std::fabs(bx - ax) / cw_ + std::fabs(by - ay) / ch_ > kLongEdgeCells) {
      long_edges_.push_back({e, a, b, std::min(ax, bx), std::min(ay, by), std::max(ax, bx),
                             std::max(ay, by)});
      return;
    }
    ForEachCell(ax, ay, bx, by, [&](int cell) {
      edges_[cell].push_back({e, a, b});
      return false;
    });
  }

  const std::vector<LongEdge>& LongEdges() const { return long_edges_; }

  // Calls visit(cell) for the cells near the segment, roughly from a to b,
  // until it returns true; true when stopped.
  template <typename Visit>
  bool ForEachCell(double ax, double ay, double bx, double by, Visit visit) const {
    const double ylo = std::min(ay, by) - margin_, yhi = std::max(ay, by) + margin_;
    int r0 = Row(ay < by ? ylo : yhi), r1 = Row(ay < by ? yhi : ylo);
    const int rstep = r0 <= r1 ? 1 : -1;
    for (int r = r0;; r += rstep) {
      // The part of the segment within the row, widened by the margin.
      const double rlo = std::max(ylo, y0_ + r * ch_ - margin_);
      const double rhi = std::min(yhi, y0_ + (r + 1) * ch_ + margin_);
      double xa, xb;
      if (ay == by) {
        xa = ax;
        xb = bx;
      } else {
        const double tlo = std::clamp((rlo - ay) / (by - ay), 0.0, 1.0);
        const double thi = std::clamp((rhi - ay) / (by - ay), 0.0, 1.0);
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

  const std::vector<CellEdge>& EdgesIn(int cell) const { return edges_[cell]; }
  const std::vector<int>& VerticesIn(int cell) const { return vertices_[cell]; }
  // The larger side of the box the grid covers.
  double extent() const { return extent_; }

 private:
  int Column(double x) const {
    const double c = std::floor((x - x0_) / cw_);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(nx_ - 1)));
  }
  int Row(double y) const {
    const double r = std::floor((y - y0_) / ch_);
    return static_cast<int>(std::clamp(r, 0.0, static_cast<double>(ny_ - 1)));
  }
  int CellOf(double x, double y) const { return Row(y) * nx_ + Column(x); }

  static constexpr double kLongEdgeCells = 8;
  double extent_ = 1;
  int nx_ = 1, ny_ = 1;
  std::vector<LongEdge> long_edges_;
  double x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1, margin_ = 0;
  std::vector<std::vector<CellEdge>> edges_;
  std::vector<std::vector<int>> vertices_;
};

inline double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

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
  int ConeSide(int at, int toward, int* along) const;
  // The two edges at a vertex, turned so that the polygon lies in the
  // counter-clockwise sweep from e1 to e0, and the sign of that corner.
  struct Cone {
    double e1x, e1y, e0x, e0y, corner;
  };
  std::vector<Cone> cones_;
  bool MidpointInside(double x, double y) const;
  bool Blocked(int i, int j);
  void AddEdge(int a, int b, bool diagonal);
  int FindEdge(int s, int t) const;
  void MarkSide(int edge, int third);
  bool ReadTriangles(RecordBuffer* out, double* covered);
  bool EmitTriangle(int p, int q, int r, int e_pq, int e_qr, int e_rp, RecordBuffer* out,
                    double* covered);

  const PrimitiveRecord* head_;
  std::uint8_t edge_mask_;
  std::vector<Loop> loops_;
  std::vector<int> loop_start_, loop_size_;
  std::vector<bool> loop_interior_left_;
  int attempts_ = 0;
  double area_ = 0;
  // Unrotated world and plane coordinates, loop by loop.
  std::vector<double> wx0_, wy0_, wz0_, px0_, py0_;
  // The current attempt's vertices.
  std::vector<int> loop_of_;
  std::vector<double> wx_, wy_, wz_, px_, py_;
  std::vector<Edge> edges_;
  std::vector<std::vector<int>> at_vertex_;
  std::vector<int> diagonals_;
  SegmentGrid grid_;
  std::vector<unsigned> edge_stamp_, vertex_stamp_;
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
  for (Loop& loop : loops_) {
    for (PrimitiveSpan m : WalkMembers(loop.head, 0, loop.bound))
      if (loop.head[m.index].type() == OBJ_3DLINE) loop.lines.push_back(m.index);
    if (loop.lines.size() < 3) return false;
    attempts_ = std::max(attempts_, static_cast<int>(loop.lines.size()));
  }

  double nx, ny, nz;
  if (!CalcPolylineNormal(head_, available, &nx, &ny, &nz)) return false;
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
      wx0_.push_back(x);
      wy0_.push_back(y);
      wz0_.push_back(z);
      const double dx = x - origin_[0], dy = y - origin_[1], dz = z - origin_[2];
      px0_.push_back(dx * ux + dy * uy + dz * uz);
      py0_.push_back(dx * vx + dy * vy + dz * vz);
    }
    for (std::size_t i = begin; i < wx0_.size(); ++i) {
      const std::size_t j = i + 1 < wx0_.size() ? i + 1 : begin;
      signed_area += Cross(px0_[i], py0_[i], px0_[j], py0_[j]);
    }
    // The outer loop runs counter-clockwise in the frame, the polygon lies
    // on its left; a hole's inside is the polygon's outside.
    loop_interior_left_.push_back(k == 0 ? true : signed_area < 0);
    double lx, ly, lz;
    CalcPolylineNormal(loop.head, loop.bound, &lx, &ly, &lz);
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
  at_vertex_.resize(v);
  vertex_stamp_.assign(v, 0);
  edges_.reserve(3 * static_cast<std::size_t>(v) + 6 * loops_.size());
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
  }
}

inline int Triangulator::ConeSide(int at, int toward, int* along) const {
  const Cone& c = cones_[at];
  const double dx = px_[toward] - px_[at], dy = py_[toward] - py_[at];
  const double a = Cross(c.e1x, c.e1y, dx, dy), b = Cross(dx, dy, c.e0x, c.e0y);
  *along = -1;
  if (dx == 0 && dy == 0) return 0;
  if (c.corner != 0 && a != 0 && b != 0) {
    if (c.corner > 0) return a > 0 && b > 0 ? 1 : -1;
    return a > 0 || b > 0 ? 1 : -1;
  }
  // The direction runs along one of the corner's edges: through the vertex
  // at its other end, unless that vertex decides otherwise.
  const bool interior_left = loop_interior_left_[LoopOf(at)];
  if (a == 0 && c.e1x * dx + c.e1y * dy > 0) {
    *along = interior_left ? Next(at) : Prev(at);
    return 0;
  }
  if (b == 0 && c.e0x * dx + c.e0y * dy > 0) {
    *along = interior_left ? Prev(at) : Next(at);
    return 0;
  }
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

// Whether the pair (i, j) cannot be a diagonal: it crosses an edge that
// shares neither end, passes through another vertex, or leaves the polygon.
bool Triangulator::Blocked(int i, int j) {
  int along_i, along_j;
  const int side_i = ConeSide(i, j, &along_i);
  if (side_i < 0) return true;
  const int side_j = ConeSide(j, i, &along_j);
  if (side_j < 0) return true;
  const double ax = px_[i], ay = py_[i], bx = px_[j], by = py_[j];
  const double dx = bx - ax, dy = by - ay, dd = dx * dx + dy * dy;
  const double scale = dd * 1e-12;
  auto edge_blocks = [&](int e) {
    const Edge& edge = edges_[e];
    if (edge.a == i || edge.a == j || edge.b == i || edge.b == j) return false;
    // Both ends clearly on one side of the candidate: no crossing.
    const double sa = Cross(dx, dy, px_[edge.a] - ax, py_[edge.a] - ay);
    const double sb = Cross(dx, dy, px_[edge.b] - ax, py_[edge.b] - ay);
    if ((sa > scale && sb > scale) || (sa < -scale && sb < -scale)) return false;
    // Clearly crossing each other inside both: no need to find the point.
    const double ex = px_[edge.b] - px_[edge.a], ey = py_[edge.b] - py_[edge.a];
    const double escale = (ex * ex + ey * ey) * 1e-12;
    const double sc = Cross(ex, ey, ax - px_[edge.a], ay - py_[edge.a]);
    const double sd = Cross(ex, ey, bx - px_[edge.a], by - py_[edge.a]);
    if (((sa > scale && sb < -scale) || (sa < -scale && sb > scale)) &&
        ((sc > escale && sd < -escale) || (sc < -escale && sd > escale)))
      return true;
    double x, y;
    return IntersectLineLine(ax, ay, bx, by, px_[edge.a], py_[edge.a], px_[edge.b], py_[edge.b],
                             &x, &y) == 1;
  };
  auto vertex_blocks = [&](int k) {
    if (dd == 0) return false;
    const double wx = px_[k] - ax, wy = py_[k] - ay;
    const double dot = wx * dx + wy * dy;
    if (!(dot > 0 && dot < dd)) return false;
    const double t = dot / dd;
    const double ex = t * dx - wx, ey = t * dy - wy;
    if (ex * ex + ey * ey > 4 * kOnSegmentTolerance * kOnSegmentTolerance) return false;
    return std::fabs(t) >= kOnSegmentTolerance && std::fabs(1 - t) >= kOnSegmentTolerance &&
           t > 0 && t < 1 && std::hypot(t * dx - wx, t * dy - wy) < kOnSegmentTolerance;
  };
  if ((along_i >= 0 && vertex_blocks(along_i)) || (along_j >= 0 && vertex_blocks(along_j)))
    return true;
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
  for (const SegmentGrid::LongEdge& l : grid_.LongEdges()) {
    if (l.xmin > qxmax || l.xmax < qxmin || l.ymin > qymax || l.ymax < qymin) continue;
    if (l.a == i || l.a == j || l.b == i || l.b == j) continue;
    if (edge_blocks(l.edge)) {
      Remember(recent_edges_, l.edge);
      return true;
    }
  }
  if (++stamp_ == 0) {
    std::fill(edge_stamp_.begin(), edge_stamp_.end(), 0);
    std::fill(vertex_stamp_.begin(), vertex_stamp_.end(), 0);
    stamp_ = 1;
  }
  const bool blocked = grid_.ForEachCell(ax, ay, bx, by, [&](int cell) {
    for (const SegmentGrid::CellEdge& c : grid_.EdgesIn(cell)) {
      if (c.a == i || c.a == j || c.b == i || c.b == j) continue;
      const int e = c.edge;
      if (edge_stamp_[e] == stamp_) continue;
      edge_stamp_[e] = stamp_;
      if (edge_blocks(e)) {
        Remember(recent_edges_, e);
        return true;
      }
    }
    for (int k : grid_.VerticesIn(cell)) {
      if (vertex_stamp_[k] == stamp_) continue;
      vertex_stamp_[k] = stamp_;
      if (vertex_blocks(k)) {
        Remember(recent_vertices_, k);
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

void Triangulator::AddEdge(int a, int b, bool diagonal) {
  const int e = static_cast<int>(edges_.size());
  edges_.push_back({a, b, diagonal, 0});
  at_vertex_[a].push_back(e);
  at_vertex_[b].push_back(e);
  edge_stamp_.push_back(0);
  grid_.AddEdge(e, a, b, px_[a], py_[a], px_[b], py_[b]);
  if (diagonal) diagonals_.push_back(e);
}

int Triangulator::FindEdge(int s, int t) const {
  for (int e : at_vertex_[s])
    if ((edges_[e].a == s && edges_[e].b == t) || (edges_[e].a == t && edges_[e].b == s)) return e;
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
  if (area < kMinTriangleArea) return true;
  PrimitiveRecord records[4];
  std::memset(records, 0, sizeof records);
  PrimitiveRecord& h = records[0];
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
  const int from[3] = {p, q, r}, to[3] = {q, r, p}, edge[3] = {e_pq, e_qr, e_rp};
  namespace l = fields::line3d;
  for (int k = 0; k < 3; ++k) {
    PrimitiveRecord* m = records + 1 + k;
    m->set_type(OBJ_3DLINE);
    m->set_attr(head_->attr());
    m->set_color(head_->color());
    m->set_ltype(head_->ltype());
    m->set_width(head_->width());
    m->set_material(head_->material());
    m->set_group(head_->group());
    m->set_nrec(1);
    if (edges_[edge[k]].diagonal) m->set_flag(edge_mask_);
    Set(m, l::x1, wx_[from[k]]);
    Set(m, l::y1, wy_[from[k]]);
    Set(m, l::z1, wz_[from[k]]);
    Set(m, l::x2, wx_[to[k]]);
    Set(m, l::y2, wy_[to[k]]);
    Set(m, l::z2, wz_[to[k]]);
  }
  return out->Append(records, 4);
}

bool Triangulator::ReadTriangles(RecordBuffer* out, double* covered) {
  for (int e : diagonals_) {
    for (int side = 0; side < 2; ++side) {
      if (edges_[e].sides & (1 << side)) continue;
      const int a = edges_[e].a, b = edges_[e].b;
      double dx = px_[b] - px_[a], dy = py_[b] - py_[a];
      const double dl = std::hypot(dx, dy);
      if (dl > 0) dx /= dl, dy /= dl;
      int best = -1, c = -1;
      double best_dot = 0;
      for (int f : at_vertex_[a]) {
        if (f == e) continue;
        const int other = edges_[f].a == a ? edges_[f].b : edges_[f].a;
        double vx = px_[other] - px_[a], vy = py_[other] - py_[a];
        const double vl = std::hypot(vx, vy);
        if (vl > 0) vx /= vl, vy /= vl;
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
  for (auto& list : at_vertex_) list.clear();
  grid_.Init(xmin, ymin, xmax, ymax, v);
  PrepareCones();
  for (int i = 0; i < v; ++i) grid_.AddVertex(i, px_[i], py_[i]);
  for (int i = 0; i < v; ++i) AddEdge(i, Next(i), false);

  for (int i = 0; i < v; ++i) {
    const int l = LoopOf(i);
    const bool first_of_loop = i == loop_start_[l];
    const int last_of_loop = loop_start_[l] + loop_size_[l] - 1;
    // Most pairs leave vertex i outside its corner: that test is made here,
    // without a call, for the plain corners.
    const Cone ci = cones_[i];
    const double xi = px_[i], yi = py_[i];
    for (int j = IsLastOfLoop(i) ? i + 1 : i + 2; j < v; ++j) {
      if (first_of_loop && j == last_of_loop) continue;
      const double dx = px_[j] - xi, dy = py_[j] - yi;
      const double a = Cross(ci.e1x, ci.e1y, dx, dy), b = Cross(dx, dy, ci.e0x, ci.e0y);
      if (ci.corner > 0 && a != 0 && b != 0 && !(a > 0 && b > 0)) continue;
      if (ci.corner < 0 && a < 0 && b < 0) continue;
      if (!Blocked(i, j)) AddEdge(i, j, true);
    }
  }

  out->set_count(0);
  double covered = 0;
  if (!ReadTriangles(out, &covered)) throw std::bad_alloc();
  return !area_check || std::fabs(area_ - covered) <= area_ * kAreaTolerance;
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
