// Octree colour reduction: every pixel's colour goes down a tree of colour
// cubes, one level a bit of each channel; whenever there are more leaves
// than colours wanted, the deepest, most recently made inner node folds its
// children into itself. The leaves' mean colours make the palette.
#include <array>
#include <memory>
#include <vector>

#include "exchange/raster/dib_image.h"

namespace exchange::raster {

namespace {

// A node is either a leaf, with sums and no children, or an inner node, whose own sums stay zero
// until Reduce folds its children into it. Inner nodes of one level are chained through
// next_reducible; the tree owns the nodes and this pointer merely refers to them.
struct OctreeNode {
  bool leaf = false;
  std::uint32_t pixel_count = 0;
  std::uint64_t red_sum = 0, green_sum = 0, blue_sum = 0;
  std::array<std::unique_ptr<OctreeNode>, 8> children;
  OctreeNode* next_reducible = nullptr;
};

class Octree {
 public:
  // reducible_ is indexed by level and holds the head of that level's chain of inner nodes.
  Octree(int max_colors, int color_bits) : max_colors_(max_colors), color_bits_(color_bits),
                                           reducible_(color_bits + 1, nullptr) {}

  void Add(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::unique_ptr<OctreeNode>* slot = &root_;
    // The walk stops at the first leaf, which may lie above color_bits_ when an earlier Reduce
    // folded that branch; the colour then joins the merged sums instead of growing new children.
    for (int level = 0;; ++level) {
      if (!*slot) {
        *slot = std::make_unique<OctreeNode>();
        if (level == color_bits_) {
          (*slot)->leaf = true;
          ++leaves_;
        } else {
          (*slot)->next_reducible = reducible_[level];
          reducible_[level] = slot->get();
        }
      }
      OctreeNode* node = slot->get();
      if (node->leaf) {
        ++node->pixel_count;
        node->red_sum += red;
        node->green_sum += green;
        node->blue_sum += blue;
        break;
      }
      // Each level takes one bit per channel, the highest first. Red 200, green 100, blue 50 gives
      // child 4 at level 0 (bits 1, 0, 0) and child 6 at level 1 (bits 1, 1, 0).
      const int mask = 128 >> level, shift = 7 - level;
      slot = &node->children[((red & mask) >> shift) * 4 + ((green & mask) >> shift) * 2 +
                             ((blue & mask) >> shift)];
    }
    while (leaves_ > max_colors_) Reduce();
  }

  void Collect(Palette* out) const { Collect(root_.get(), out); }

 private:
  void Reduce() {
    // Starting from the deepest level that has inner nodes means the chosen node's children are
    // all leaves, so their sums are complete and no pointer in reducible_ refers to a child being
    // freed.
    int level = color_bits_ - 1;
    while (level > 0 && reducible_[level] == nullptr) --level;
    OctreeNode* node = reducible_[level];
    if (node == nullptr) return;
    reducible_[level] = node->next_reducible;
    int children = 0;
    for (auto& child : node->children) {
      if (!child) continue;
      node->pixel_count += child->pixel_count;
      node->red_sum += child->red_sum;
      node->green_sum += child->green_sum;
      node->blue_sum += child->blue_sum;
      child.reset();
      ++children;
    }
    node->leaf = true;
    // The children go and the node itself becomes a leaf: five children lower the count by four. A
    // single child leaves the count unchanged, which is why Add calls this in a loop.
    leaves_ -= children - 1;
  }

  static void Collect(const OctreeNode* node, Palette* out) {
    if (node == nullptr) return;
    if (node->leaf) {
      // The guard keeps the integer means below from dividing by zero; the means are truncated.
      if (node->pixel_count > 0)
        out->push_back({static_cast<std::uint8_t>(node->red_sum / node->pixel_count),
                        static_cast<std::uint8_t>(node->green_sum / node->pixel_count),
                        static_cast<std::uint8_t>(node->blue_sum / node->pixel_count)});
      return;
    }
    for (const auto& child : node->children) Collect(child.get(), out);
  }

  int max_colors_;
  int color_bits_;
  int leaves_ = 0;
  std::unique_ptr<OctreeNode> root_;
  std::vector<OctreeNode*> reducible_;
};

}  // namespace

bool QuantizeOctree(const CDibImage& image, int max_colors, int color_bits, Palette* out) {
  if (image.empty() || color_bits < 1 || color_bits > 8 || max_colors < 1) return false;
  const int bits = image.bit_count();
  if (bits != 16 && bits != 24 && bits != 32) return false;
  Octree tree(max_colors, color_bits);
  // Stored order: the bottom row first, each row from the left.
  for (int r = 0; r < image.height(); ++r) {
    for (int x = 0; x < image.width(); ++x) {
      PixelColor c;
      image.GetRowPixel(x, r, &c);
      tree.Add(c.red, c.green, c.blue);
    }
  }
  // Refused input returns before this point, so the caller's palette is then left as it was.
  out->clear();
  tree.Collect(out);
  return true;
}

bool CDibImage::MakeOctreePalette(int bit_count, int color_bits) {
  int max_colors = GetColorTableEntries(bit_count);
  if (max_colors <= 0) return false;
  if (max_colors == 256) max_colors = 236;  // the 20 system colours stay free
  // The new palette is built aside, and palette_ is replaced only once quantizing has succeeded.
  Palette palette;
  if (!QuantizeOctree(*this, max_colors, color_bits, &palette)) return false;
  palette_ = std::move(palette);
  return true;
}

}  // namespace exchange::raster
