// The picture of a drawing file in a small frame of a dialog (the file
// lists of copy-and-paste, the symbol insert): the file is read once when
// its path is given, into a drawing of its own, and every paint draws that
// drawing fitted to the client area, inside a sunken double frame. An empty
// path, a missing file or one that cannot be read shows the background
// only. No window here: the Qt widget (qt/file_preview_widget.h) paints
// through it.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "view/canvas.h"
#include "view/paint_settings.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}
namespace fileio {
struct OpenedDrawing;
}
namespace geometry {
struct PrimitiveRecord;
}

namespace view {

struct DrawingTables;

// The view a drawing file keeps: its projection kind and the seven camera
// values (view angle, eye x, y, z, target x, y, z).
struct StoredFileView {
  int projection = kPlan2D;
  std::array<double, 7> camera{35, 0, 0, 5000, 0, 0, 0};
};

// The preview's view of a drawing whose 3D extent is `extent`, on the
// client rectangle `client`: the stored projection (else the plan), the
// camera turned to look from the eye at the target without roll, and the
// window fitted to the projected extent enlarged by 1.1; a perspective
// shows (-1, -1)-(1, 1) with a perspective scale of 10 / far depth (1 for
// depths up to 10). A pure function of its inputs.
ViewTransform FitViewToFile(const StoredFileView& stored, const Box3& extent,
                            const PixelRect& client);

// The order the preview draws primitives in (their indexes): with a filled
// primitive in the drawing (packages and references entered) and fills
// shown, layer by layer from 255 down to
// 0 (so that the lower layers lie on top), else record order. Walks stop at
// the end marker or the used count; system records are not drawn.
std::vector<int> FilePreviewOrder(const document::COrvaneDoc& doc, bool fills_shown);

// Paints a preview on a client area of width x height pixels: the
// background colour ("General"/"BackColor"), the records at `order`
// (indexes into the `count` records) seen through `stored` and fitted to
// `extent` 2 pixels inside the edge (none without records), drawn with the
// tables of `doc`, then
// the sunken double frame (black top and left, white bottom and right;
// inside it grey 128 and light grey 192).
void PaintRecordPreview(PaintHost& host, Canvas& canvas, int width, int height,
                        const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* records,
                        int count, const std::vector<int>& order, const Box3& extent,
                        const StoredFileView& stored);
// The same with tables kept apart from their drawing (a drawing already
// closed); blocks, symbols and overlays then draw nothing.
void PaintRecordPreview(PaintHost& host, Canvas& canvas, int width, int height,
                        const DrawingTables& tables, const geometry::PrimitiveRecord* records,
                        int count, const std::vector<int>& order, const Box3& extent,
                        const StoredFileView& stored);

class FilePreview {
 public:
  FilePreview();
  ~FilePreview();
  FilePreview(const FilePreview&) = delete;
  FilePreview& operator=(const FilePreview&) = delete;

  // The file to show. A new path is read at once (quietly: a file that
  // cannot be read shows nothing and says nothing); the same path again
  // reads nothing.
  void SetPath(const std::filesystem::path& path);
  const std::filesystem::path& path() const { return path_; }
  bool loaded() const { return drawing_ != nullptr; }
  // How many reads were made (one per new path).
  int reads() const { return reads_; }
  const document::COrvaneDoc* drawing() const;
  const StoredFileView& stored_view() const { return stored_; }

  // Paints the client area of width x height pixels: the background colour
  // ("General"/"BackColor"), and with a drawing its primitives fitted 2
  // pixels inside the edge, then the double frame (black top and left,
  // white bottom and right; inside it grey 128 and light grey 192).
  void Paint(PaintHost& host, Canvas& canvas, int width, int height) const;

 private:
  std::filesystem::path path_;
  std::unique_ptr<fileio::OpenedDrawing> drawing_;
  StoredFileView stored_;
  int reads_ = 0;
};

}  // namespace view
