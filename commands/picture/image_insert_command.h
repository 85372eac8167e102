// IINSERT: places picture files (BMP, JPEG, TIFF) into the drawing as image
// references. The user picks a file, then every left click inserts one copy
// at the point while the picture's outline follows the cursor; the right
// button or Escape goes back to the file dialog, whose Cancel ends.
#pragma once

#include <string>

#include "command/command.h"
#include "geometry/primitive_record.h"

namespace commands::picture {

class CImgInsert : public command::CCommand {
 public:
  static constexpr int kCommandId = 33310;
  static constexpr int kPromptPosition = 45370;
  static constexpr int kMessageUnreadable = 45371;
  static constexpr int kFileFilter = 45372;

  const char* GetRuntimeClass() const override { return "CImgInsert"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  // The release of the right button that stepped back reopens the file
  // dialog, so that the release does not land in the dialog.
  int OnRButtonUp(unsigned flags, int x, int y) override;

  // The picture's size in drawing units by the rule of the settings' scales
  // and its resolution (72 dots per inch when it has none); false when the
  // file cannot be read as a picture.
  bool MeasurePicture();
  const std::string& picture_path() const { return path_; }  // UTF-8
  double outline_width() const { return width_; }
  double outline_height() const { return height_; }
  const command::InputRequest& request() const { return request_; }
  const geometry::PrimitiveRecord* outline() const { return outline_; }

 private:
  void BeginStep();
  void ReleaseMouse();
  void BuildOutline();
  bool InsertPicture(command::Point3d at);

  double xscale_ = 1.0, yscale_ = 1.0;
  std::string path_;
  double width_ = 0, height_ = 0;
  command::Point3d cursor_;
  geometry::PrimitiveRecord outline_[5] = {};
  command::InputRequest request_;
  // The view that holds the mouse until the right button's release.
  command::CommandView* holding_view_ = nullptr;
};

}  // namespace commands::picture
