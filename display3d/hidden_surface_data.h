// The list-priority display's data of a drawing: its BSP tree, built with a
// progress window that can cancel it, and the stamp that says for which
// state of the drawing the tree was made.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "display3d/bsp_tree.h"

namespace document {
class COrvaneDoc;
}
namespace geometry {
struct PrimitiveRecord;
}

namespace display3d {

// Captions and text of the progress window (template 30724).
inline constexpr int kHiddenSurfaceProgressTemplate = 30724;
inline constexpr std::string_view kCollectingCaption = "３次元データの生成中";
inline constexpr std::string_view kBuildingCaption = "隠面除去表示の準備中";
inline constexpr std::string_view kProgressText = "隠面除去表示の準備中．．．しばらくお待ち下さい";

// The window a build shows; its Cancel reaches the build through PumpOne.
class HiddenSurfaceProgress : public BspBuildProgress {
 public:
  // Sets the caption and shows the window (over a disabled main window).
  virtual void Show(std::string_view caption) = 0;
  virtual void SetPos(int position) = 0;
  // Escape pressed since the last look (the collection's own stop).
  virtual bool EscapePressed() = 0;
  // Enables the main window again and closes the progress window.
  virtual void Close() = 0;
};

// The state of a drawing a tree was built for: its undo level and redo
// count, and its change counter (the undo level stops rising once the
// undo history is full, the counter does not).
struct BspStamp {
  int undo_level = -1;
  int redo_count = -1;
  std::uint64_t records = 0;
  bool operator==(const BspStamp&) const = default;
};
BspStamp StampOf(const document::COrvaneDoc& doc);

class HiddenSurfaceData {
 public:
  const BspTreeNode* tree() const { return tree_.get(); }
  // Built for the drawing as it is now (a drawing without polygons has a
  // current, empty tree).
  bool IsCurrent(const document::COrvaneDoc& doc) const { return IsBuiltFor(StampOf(doc)); }
  // Built for the drawing in the state `stamp` stands for.
  bool IsBuiltFor(const BspStamp& stamp) const { return built_ && stamp_ == stamp; }
  // The last build of the drawing as it is now was cancelled: the view
  // paints nothing and does not start the build again until the drawing
  // changes or the display is switched on again (ForgetCancel).
  bool CancelKept(const document::COrvaneDoc& doc) const {
    return cancelled_ && cancelled_stamp_ == StampOf(doc);
  }
  void ForgetCancel() { cancelled_ = false; }
  // The tree (or the cancel) of the last build stands for the drawing in
  // the state `stamp` stands for: after a build that read a copy of the
  // drawing made in that state. Nothing changes after a build that Escape
  // stopped.
  void Restamp(const BspStamp& stamp) {
    if (!fresh_) return;
    if (built_) stamp_ = stamp;
    if (cancelled_) cancelled_stamp_ = stamp;
  }
  // Frees the tree; always 1.
  int FreeBspTree() {
    tree_.reset();
    built_ = false;
    return 1;
  }
  // A build of this data is running (it lets events through, so a repaint
  // of another view of the drawing may ask for the tree meanwhile).
  bool building = false;

 private:
  friend int Build3DData(document::COrvaneDoc&, HiddenSurfaceData&, int, HiddenSurfaceProgress*,
                         int);
  BspTree tree_;
  bool built_ = false;
  BspStamp stamp_;
  bool cancelled_ = false;
  BspStamp cancelled_stamp_;
  bool fresh_ = false;  // the last build stamped (built or was cancelled)
};

// The drawing's list-priority data, shared by all its views: made on first
// use, freed with the drawing or by its FreeBspTree.
std::shared_ptr<HiddenSurfaceData> HiddenSurfaceDataOf(document::COrvaneDoc& doc);
// The same, null while the drawing has none.
const HiddenSurfaceData* FindHiddenSurfaceData(const document::COrvaneDoc& doc);

// The polygons of one primitive for the list-priority display: pass 0 the
// closed faces, pass 1 the open 3D polylines and 3D lines; package
// members with the package's layer. Each polygon added counts in the
// context.
void AddBspPolygons(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* record,
                    int available, CBspPolygonList& list, int pass, BspBuildContext& context);

// Collects the polygons of the live primitives on visible layers (faces
// sorted largest first, then, with `include_lines`, the lines in record
// order), builds the tree and keeps it with its stamp. Escape during the
// collection (looked at every `esc_check` records) stops it and keeps the
// previous tree (result 0); Cancel in the progress window leaves no tree
// (result 1). 0 when the tree was built.
int Build3DData(document::COrvaneDoc& doc, HiddenSurfaceData& data, int include_lines,
                HiddenSurfaceProgress* progress, int esc_check);

}  // namespace display3d
