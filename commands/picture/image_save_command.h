// SAVEIMAGE: writes the drawing as a BMP, JPEG or TIFF picture: the paper
// or a rectangle picked in the view, rendered at a chosen resolution in
// black and white or full colour, or what the view shows. Files are
// replaced through a temporary file, so a failed write keeps the old one.
#pragma once

#include <string>

#include "command/command.h"
#include "commands/picture/image_save_dialog.h"

namespace exchange::raster {
class CDibImage;
}

namespace commands::picture {

// The command's settings (section "ImageSave").
struct ImageSaveSettings {
  int nType = kTypeBmp;
  int nBitCount = kBlackAndWhite;
  int nDPI24 = 100;
  int nDPI01 = 400;
  int bDisplay = 0;
  int bArea = 0;
  int bCompress = 1;
  void Load();
  void Save() const;
};

// The path with the type's extension appended unless it has it already
// ("jpeg" counts for JPEG).
std::string WithTypeExtension(const std::string& path, int type);
// The drawing's path (or its title) with the type's extension in place of
// its own.
std::string DefaultPicturePath(const std::string& drawing_path, int type);

// The resolution check before rendering: the picture of the rectangle
// (drawing units, any corner order) at `dpi` must take less than `limit`
// bytes. Returns 0 when it does; otherwise the highest resolution below it,
// in steps of 10, that fits, or 10 when none above it does (-1 then tells
// the caller that even 10 does not fit).
int LowerResolutionToFit(double x1, double y1, double x2, double y2, double scale, int dpi,
                         int colours, long long limit, bool* fits_at_all = nullptr);

class CImageSave : public command::CCommand {
 public:
  static constexpr int kCommandId = 33342;
  static constexpr int kPromptFirst = 45373, kPromptSecond = 45374;
  static constexpr int kMessageNoPicture = 45375, kMessageWriteFailed = 45376,
                       kMessageNoMemory = 45377, kTitle = 45378, kFilter = 45379;

  const char* GetRuntimeClass() const override { return "CImageSave"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  void OnPoint(command::CommandView* view) override;

  // -1 when the memory check refused the resolution, 1 written, 0 failed.
  int SaveImage();
  // 1 when the picture may be made; 0 after the refusal message.
  int CheckMemory();
  int SaveRendered();
  int SaveDisplay();

  const ImageSaveSettings& settings() const { return s_; }
  const std::string& file_path() const { return path_; }
  int resolution() const { return resolution_; }
  const command::InputRequest& request() const { return request_; }
  // The rectangle saved: the area picked or the paper, corners in order.
  void SavedRectangle(double* x1, double* y1, double* x2, double* y2) const;

 private:
  void BeginStep();
  bool WritePicture(exchange::raster::CDibImage& image, bool black_and_white);

  ImageSaveSettings s_;
  // The drawing the command was started in: the window in front, and with
  // it the command's drawing, may change while a corner is asked for.
  document::COrvaneDoc* drawing_ = nullptr;
  int resolution_ = 100;
  std::string path_;
  double area_[4] = {0, 0, 0, 0};
  command::InputRequest request_;
};

}  // namespace commands::picture
