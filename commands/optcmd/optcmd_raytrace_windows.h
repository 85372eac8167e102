// What option commands reach of the ray-trace windows: the ray-trace views
// of a drawing, opening a new ray-trace frame, stopping, resuming, closing
// and activating one, and saving its rendered picture. The windowed program
// installs it; without it the ray-trace events find no ray-trace view.
#pragma once

#include <string>
#include <vector>

namespace document {
class COrvaneDoc;
}

namespace command::optcmd {

// A ray-trace view as the program names it (opaque here).
using RayTraceViewHandle = const void*;

class OptionCommandRayTraceWindows {
 public:
  virtual ~OptionCommandRayTraceWindows() = default;
  // The ray-trace views of a drawing, in window order.
  virtual std::vector<RayTraceViewHandle> RayTraceViews(document::COrvaneDoc& doc) = 0;
  // Opens a new ray-trace frame on the drawing and gives it its initial
  // update (visible); its view, or null when none could be opened.
  virtual RayTraceViewHandle OpenRayTraceFrame(document::COrvaneDoc& doc) = 0;
  virtual void StopRendering(RayTraceViewHandle view) = 0;
  virtual void ResumeRendering(RayTraceViewHandle view) = 0;
  virtual void CloseFrame(RayTraceViewHandle view) = 0;
  virtual void ActivateFrame(RayTraceViewHandle view) = 0;
  // Writes the view's rendered picture to `path` (UTF-8), as JPEG when
  // `jpeg`, else as BMP; false when nothing was written.
  virtual bool SavePicture(RayTraceViewHandle view, const std::string& path, bool jpeg) = 0;
};

// The installed windows (null when there are none).
OptionCommandRayTraceWindows* TheOptionCommandRayTraceWindows();
void SetOptionCommandRayTraceWindows(OptionCommandRayTraceWindows* windows);

}  // namespace command::optcmd
