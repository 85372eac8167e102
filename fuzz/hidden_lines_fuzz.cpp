// Records of a drawing as HIDE and the view's 2D projection drawing read
// them: any bytes taken as 64-byte records are gathered into the face list,
// whose visible edges the hidden-line engine finds in an axonometric and a
// perspective view (back faces and intersection lines on), and are
// flattened into plan records. Faces with coordinates that are no number,
// counts past the array or packages that run off the end must be left out,
// never read beyond the records. The result list must be well formed: its
// header's count is its size and every vertex is a finite point.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display3d/hidden_line_engine.h"
#include "display3d/hide_line_lists.h"
#include "display3d/projection_2d.h"
#include "document/orvane_doc.h"

namespace {

void CheckResult(const display3d::PerspectiveList& result) {
  if (result.empty() || result[0].count() != static_cast<int>(result.size())) std::abort();
  for (std::size_t i = 1; i < result.size();) {
    const display3d::PerspectiveItem& head = result[i];
    const int count = head.count();
    if (count < 3 || i + count > result.size()) std::abort();
    for (int k = 1; k < count; ++k) {
      const display3d::PerspectiveItem& v = result[i + k];
      if (v.kind() != display3d::kItemVertex || !std::isfinite(v.x()) || !std::isfinite(v.y()))
        std::abort();
    }
    i += count;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t n = size / geometry::kRecordSize;
  // Intersection lines compare faces pairwise: keep a run within seconds.
  if (n == 0 || n > 512) return 0;
  std::vector<geometry::PrimitiveRecord> records(n);
  std::memcpy(records.data(), data, n * geometry::kRecordSize);

  document::COrvaneDoc doc;
  if (doc.InitDrawingData(static_cast<int>(n) + 2000) != 1) return 0;
  if (doc.AddPrimitive(static_cast<int>(n), records.data()) < 0) return 0;

  display3d::FaceListBuilder faces;
  if (!faces.Begin(display3d::FaceListBuilder::StartCapacity(doc.live_count())) ||
      !faces.Build(doc))
    return 0;
  if (faces.items()[0].count() != faces.used()) std::abort();

  for (int kind : {view::kAxonometric, view::kPerspective}) {
    view::ViewTransform v;
    v.SetScreenRect(0, 0, 64, 48);
    v.m_nProjection = kind;
    v.m_EyeX = -3000;
    v.m_EyeY = -5000;
    v.m_EyeZ = 4000;
    v.SetupProjection({0, 0, 0, 100, 100, 100});
    v.ZoomExtents3D({0, 0, 0, 100, 100, 100});

    const display3d::PerspectiveList window = display3d::MakeWindowList(v, 0);
    display3d::HiddenLineInput in;
    in.flags = display3d::PerspectiveFlags(kind == view::kPerspective, true, true);
    in.view = v;
    in.faces = faces.items().data();
    in.face_items = faces.used();
    in.window = window.data();
    in.window_items = static_cast<int>(window.size());
    display3d::PerspectiveList result;
    if (display3d::MakeHiddenLines(in, {}, &result) == 0) CheckResult(result);

    display3d::C2DProjection flat;
    flat.block_rect = kind == view::kPerspective ? 1 : 0;
    if (flat.Begin(v, doc) == 0) flat.Convert();
  }
  return 0;
}
