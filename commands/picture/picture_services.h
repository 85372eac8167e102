// What the picture commands need of the windows: the file dialogs and the
// painting of a drawing into a picture. The program installs Qt versions;
// tests install scripted ones.
#pragma once

#include <functional>
#include <string>

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}
namespace exchange::raster {
class CDibImage;
}

namespace commands::picture {

class CImageSaveDlg;

// Lets the user pick a picture file to open; the path (UTF-8), false when
// cancelled.
using PictureFileChooser = std::function<bool(std::string* path)>;
// Runs the save-as-image dialog on its fields; true on OK.
using ImageSaveDialogRunner = std::function<bool(CImageSaveDlg& dialog)>;

class DrawingRasterizer {
 public:
  virtual ~DrawingRasterizer() = default;
  // The size of the view's client area in pixels.
  virtual bool ClientSize(command::CommandView* view, int* width, int* height) = 0;
  // The client pixel where the view shows a drawing point.
  virtual bool WorldToClient(command::CommandView* view, double x, double y, int* px,
                             int* py) = 0;
  // Paints the drawing as the view draws it (its projection and layers,
  // without antialiasing) into a 24-bit picture of width x height pixels on
  // white: pixel (0, 0) shows the point (left, top) and each pixel is
  // 1 / pixels_per_unit drawing units. Black and white draws every colour
  // black; otherwise the drawing's own colours. The view, its pens and
  // colour tables are as they were afterwards.
  virtual bool RenderArea(command::CommandView* view, document::COrvaneDoc& doc, double left,
                          double top, double pixels_per_unit, int width, int height,
                          bool black_and_white, exchange::raster::CDibImage* out) = 0;
  // What the view shows (its client area, as painted), in 24 bits.
  virtual bool CaptureView(command::CommandView* view, exchange::raster::CDibImage* out) = 0;
};

struct PictureServices {
  PictureFileChooser choose_picture;
  ImageSaveDialogRunner run_save_dialog;
  DrawingRasterizer* rasterizer = nullptr;
  // Bytes a new picture may take from (available memory and swap); the
  // system's own figure when unset.
  std::function<long long()> available_page_file;
  // The drawing's file path (UTF-8), or its title when it has none.
  std::function<std::string(document::COrvaneDoc*)> drawing_path;
};
PictureServices& InstalledPictureServices();

// Available memory plus free swap from /proc/meminfo, in bytes (0 when it
// cannot be read).
long long AvailablePageFileBytes();

}  // namespace commands::picture
