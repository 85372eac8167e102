// Records of a drawing as the OpenGL display and the walk-through read
// them: any bytes taken as 64-byte records are gathered into the display's
// faces (plan of the model and perspective, with back faces culled, filled
// and as wire frame) and searched for a stored camera path. Faces with
// coordinates that are no number, no area or counts past the array must be
// skipped, never read beyond the records.
#include <cstring>
#include <vector>

#include "display3d/camera_path.h"
#include "display3d/gl_renderer.h"
#include "document/orvane_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t n = size / geometry::kRecordSize;
  if (n == 0 || n > 4096) return 0;
  std::vector<geometry::PrimitiveRecord> records(n);
  std::memcpy(records.data(), data, n * geometry::kRecordSize);
  for (std::size_t i = 0; i < n; ++i)
    display3d::PathKeys(records.data() + i, static_cast<int>(n - i));

  document::COrvaneDoc doc;
  if (doc.InitDrawingData(static_cast<int>(n) + 2000) != 1) return 0;
  if (doc.AddPrimitive(static_cast<int>(n), records.data()) < 0) return 0;
  for (int kind : {view::kPlanCamera, view::kPerspective}) {
    view::ViewTransform v;
    v.SetScreenRect(0, 0, 64, 48);
    v.m_nProjection = kind;
    v.m_EyeY = -5000;
    v.SetupProjection({0, 0, 0, 100, 100, 100});
    display3d::CGLRenderer gl;  // no context: nothing is sent to OpenGL
    gl.view = &v;
    gl.document = &doc;
    gl.back_faces_drawn = kind == view::kPlanCamera ? 1 : 0;
    gl.wire_frame = kind == view::kPerspective ? 1 : 0;
    gl.BuildScene();
  }
  return 0;
}
