// The binary space partitioning tree of the list-priority display: the
// drawing's faces (and, on request, its 3D lines) as polygons, split by
// each other's planes so that a walk of the tree from the viewer's side
// paints them back to front.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace display3d {

// One vertex. `edge` 2: the edge arriving at this vertex is drawn; 1: it is
// not (the first vertex of a run, or an edge made by a cut).
struct BspVertex {
  std::uint16_t edge = 2;
  std::uint16_t reserved = 0;
  std::uint32_t word = 0;  // carried along unchanged
  double x = 0, y = 0, z = 0;
};
static_assert(sizeof(BspVertex) == 32, "a vertex is 32 bytes");

// Exchanges every field of two vertices.
void SwapBspVertex(BspVertex* a, BspVertex* b);

// Below this a length, area or distance counts as nothing.
inline constexpr double kBspTolerance = 0.0001;

class CBspPolygon {
 public:
  CBspPolygon() = default;
  virtual ~CBspPolygon() = default;

  // A closed polygon; a copy of the first vertex (edge 2) closes it when
  // the last differs. 0 (and empty) with fewer than 3 vertices in all, a
  // coordinate that is not a number, or a size below the tolerance.
  int SetPolygon(int count, const BspVertex* vertices, int layer, std::uint32_t fill_colour,
                 std::uint32_t line_colour, std::uint32_t word1, std::uint32_t word2);
  // An open polyline of at least 2 vertices and some length; 0 otherwise.
  int SetPolyline(int count, const BspVertex* vertices, int layer, std::uint32_t line_colour);

  // The unit normal (Newell's; a single segment's from a helper point) and
  // the plane constant D with n . p + D = 0.
  void ComputePlane(double normal[3]);
  // Closed: the areas of the three coordinate-plane projections added;
  // open: the length. Below the tolerance: 0.
  double ComputeSize() const;

  // Every vertex in front of (t > -tolerance) / behind the splitter's plane.
  int IsInFrontOf(const CBspPolygon& splitter) const;
  int IsBehind(const CBspPolygon& splitter) const;
  // Cuts this polygon by the splitter's plane into the two empty polygons
  // given; a piece that comes out too small is left empty.
  void Split(const CBspPolygon& splitter, CBspPolygon* front, CBspPolygon* back) const;
  // Where the edge a-b meets this polygon's plane: 0 with the crossing, 1
  // (the midpoint) when the edge runs parallel to the plane.
  int IntersectEdge(const BspVertex& a, const BspVertex& b, BspVertex* crossing) const;
  // 1 when the viewer is on the front side: in perspective P is the eye,
  // otherwise the view direction is P - Q.
  int FacesPoint(int perspective, const double p[3], const double q[3]) const;

  int count() const { return static_cast<int>(vertices_.size()); }
  const BspVertex* vertices() const { return vertices_.empty() ? nullptr : vertices_.data(); }
  const BspVertex& vertex(int i) const { return vertices_[static_cast<std::size_t>(i)]; }
  bool closed() const { return closed_ != 0; }
  int layer() const { return layer_; }
  const double* normal() const { return normal_; }
  double plane_constant() const { return plane_d_; }
  double size() const { return size_; }
  std::uint32_t line_colour() const { return line_colour_; }
  std::uint32_t fill_colour() const { return fill_colour_; }
  std::uint32_t word1() const { return word1_; }
  std::uint32_t word2() const { return word2_; }

 private:
  friend class CBspPolygonList;
  // The pieces of a split take the source's plane and attributes.
  void SetPiece(std::vector<BspVertex> vertices, const CBspPolygon& from);
  void SetOpenPiece(std::vector<BspVertex> vertices, const CBspPolygon& from);
  void Clear() { vertices_.clear(); }
  double SideOf(const BspVertex& v) const;

  std::uint8_t closed_ = 1;
  std::uint16_t layer_ = 0;
  std::vector<BspVertex> vertices_;
  double normal_[3] = {0, 0, 0};
  double plane_d_ = 0;
  double size_ = 0;
  std::uint32_t line_colour_ = 0, fill_colour_ = 0xFFFFFF, word1_ = 0, word2_ = 0;
};

// Polygons in order. The list owns what it holds; taking the head hands
// it over. Taking the head moves an index, so emptying a list is linear.
class CBspPolygonList {
 public:
  // Appends; a null or empty polygon is dropped.
  void Add(std::unique_ptr<CBspPolygon> polygon);
  CBspPolygon* GetHead() const { return head_ < items_.size() ? items_[head_].get() : nullptr; }
  std::unique_ptr<CBspPolygon> RemoveHead();
  int size() const { return static_cast<int>(items_.size() - head_); }
  bool empty() const { return size() == 0; }
  const CBspPolygon* at(int i) const { return items_[head_ + static_cast<std::size_t>(i)].get(); }
  // Comb sort by |size|, largest first (gap / 1.3 per pass, 9 or 10
  // become 11, 0 becomes 1) until a pass of gap 1 swaps nothing.
  void SortBySize();

 private:
  std::vector<std::unique_ptr<CBspPolygon>> items_;
  std::size_t head_ = 0;
};

// What a build reports to and hears from the window showing its progress.
class BspBuildProgress {
 public:
  virtual ~BspBuildProgress() = default;
  virtual void SetRange(int maximum) = 0;
  virtual void StepIt() = 0;
  // Lets one waiting event through; true when the user asked to cancel.
  virtual bool PumpOne() = 0;
};

// One build's shared state: its progress window (or none), the number of
// polygons made so far (the progress range) and the cancel flag.
struct BspBuildContext {
  BspBuildProgress* progress = nullptr;
  int polygon_count = 0;
  bool cancel = false;
};

// A node owns its splitter and both subtrees: `front` on the side the
// splitter's normal points to (with the polygons in its plane), `back` the
// others. Trees are built and freed without recursion, so a tree as deep
// as its polygon count is fine.
struct BspTreeNode {
  BspTreeNode* front = nullptr;
  CBspPolygon* polygon = nullptr;
  BspTreeNode* back = nullptr;

  // Null when memory fails. Steps the progress and lets one event through.
  static BspTreeNode* Create(BspTreeNode* front, CBspPolygon* polygon, BspTreeNode* back,
                             BspBuildContext* context = nullptr);
  static void FreeTree(BspTreeNode* node);
};

struct BspTreeDeleter {
  void operator()(BspTreeNode* node) const { BspTreeNode::FreeTree(node); }
};
using BspTree = std::unique_ptr<BspTreeNode, BspTreeDeleter>;

// Builds the tree of the list, taking over its polygons (the head of each
// list is the splitter). Null for an empty list, and when the context's
// cancel flag comes on (nothing is kept then).
BspTree BuildBspTree(CBspPolygonList& list, BspBuildContext* context = nullptr);

// The tree's polygons in painter's order for a viewer at P (perspective) or
// looking along P - Q: at each node the side away from the viewer first.
// Polygons seen from behind are left out when `hide_back` is set.
std::vector<const CBspPolygon*> BackToFront(const BspTreeNode* root, int perspective,
                                            const double p[3], const double q[3],
                                            bool hide_back = false);

}  // namespace display3d
