/*
 * Runs the placing of pictures as a loop between a file chooser and a point prompt.
 * ShowOptionDialog keeps the chosen path, has MeasurePicture size it and posts the prompt through
 * BeginStep; OnPoint then inserts copies or goes back to the chooser. BeginStep builds the outline
 * at the last input position, and UpdateRubberBand shifts it from there, with cursor_ as their
 * shared record of where it stands.
 */
#include "commands/picture/image_insert_command.h"

#include <memory>
#include <optional>

#include "app/orvane_app.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/picture/picture_services.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "exchange/raster/raster_image_loader.h"
#include "fileio/linked_file_cache.h"
#include "geometry/record_transform.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace commands::picture {

namespace {

constexpr double kMillimetresPerPixelAt72Dpi = 0.35277777777777775;  // 25.4 / 72

// The picture of a stored (CP932) path, read by the format of its extension.
std::unique_ptr<document::RasterImage> ReadPicture(const std::string& stored) {
  // An unrecognised extension or a file that is not found gives null, which MeasurePicture reports
  // as false.
  const std::optional<document::ImageFormat> format = document::ImageFormatOf(stored);
  const std::optional<std::filesystem::path> file = document::FindStoredFile(stored);
  if (!format || !file) return nullptr;
  exchange::raster::RasterImageLoader loader;
  return loader.Load(*format, *file);
}

}  // namespace

int CImgInsert::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (view == nullptr || document == nullptr) {
    platform::ErrorBeep();
    return 0;
  }
  CCommand::Start(view, document, mode);
  if (COrvaneApp* app = TheApp()) {
    xscale_ = app->GetProfileDouble("ImageInsert", "XScale", xscale_);
    yscale_ = app->GetProfileDouble("ImageInsert", "YScale", yscale_);
  }
  return ShowOptionDialog();
}

int CImgInsert::ShowOptionDialog() {
  const PictureFileChooser& choose = InstalledPictureServices().choose_picture;
  std::string chosen;
  if (!choose || !choose(&chosen)) {
    End();
    return 0;
  }
  path_ = chosen;
  if (!MeasurePicture()) {
    platform::ShowMessage(kMessageUnreadable, platform::kMbOk);
    End();
    return 0;
  }
  BeginStep();
  return 1;
}

bool CImgInsert::MeasurePicture() {
  const std::unique_ptr<document::RasterImage> image = ReadPicture(platform::Utf8ToCp932(path_));
  if (!image || document() == nullptr) return false;
  const double scale = document()->page_settings().drawing_scale;
  auto size = [&](int pixels, double factor, double ppm) {
    // A resolution below 1 pixel per metre counts as none. With a factor of 1, 720 pixels without
    // a resolution at drawing scale 1 give 254; 2000 pixels at 10000 per metre and drawing scale
    // 0.5 give 4000 * 0.1 = 400.
    return pixels * factor / scale * (ppm >= 1 ? 1000 / ppm : kMillimetresPerPixelAt72Dpi);
  };
  width_ = size(image->pixel_width(), xscale_, image->x_pixels_per_metre());
  height_ = size(image->pixel_height(), yscale_, image->y_pixels_per_metre());
  return true;
}

void CImgInsert::BuildOutline() {
  const command::Point2d c[5] = {{0, 0}, {width_, 0}, {width_, height_}, {0, height_}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    outline_[i] = draw::LineRecord(c[i], c[i + 1], 0);
    outline_[i].set_color(1);
    outline_[i].set_ltype(1);
    outline_[i].set_width(1);
  }
  // The closing record goes out with the preview but is left out of the moves, which cover only
  // the four lines.
  outline_[4].Clear();
  outline_[4].set_type(geometry::EMARK);
  // The outline's lower-left corner is the cursor.
  geometry::MovePrimitives(outline_, 4, cursor_.x, cursor_.y, cursor_.z);
}

void CImgInsert::BeginStep() {
  cursor_ = request_.world;
  BuildOutline();
  draw::StepRow row;
  row.prompt = kPromptPosition;
  row.preview = outline_;
  row.preview_count = 5;
  draw::PostStep(*this, &request_, row, document());
}

void CImgInsert::UpdateRubberBand() {
  const command::Point3d at = request_.world;
  // The move is relative, so cursor_ must hold the outline's present corner: from (10, 10) to (13,
  // 14) the lines shift by (3, 4). If cursor_ were not updated afterwards, the next move would add
  // that distance again.
  geometry::MovePrimitives(outline_, 4, at.x - cursor_.x, at.y - cursor_.y, at.z - cursor_.z);
  cursor_ = at;
}

void CImgInsert::OnPoint(command::CommandView* event_view) {
  const command::InputRequest& r = request_;
  const bool ctrl = draw::CtrlHeld(r);
  if (draw::StepsBack(r)) {
    if (ctrl && r.button == 2) {
      BeginStep();
      return;
    }
    command::CommandView* clicked = event_view != nullptr ? event_view : view();
    if (r.button == 2 && clicked != nullptr) {
      // The file dialog waits for the button's release.
      holding_view_ = clicked;
      holding_view_->CaptureMouse(true);
      forward_mouse = 1;
      return;
    }
    // Stepping back without the right button, or with no view to capture, has no release to wait
    // for, so the chooser opens at once.
    ShowOptionDialog();
    return;
  }
  if (r.button == 1) {
    // A left click with Ctrl held places nothing; the prompt is only posted again.
    if (!ctrl) {
      InsertPicture(r.world);
    }
    BeginStep();
    return;
  }
  BeginStep();
}

void CImgInsert::ReleaseMouse() {
  if (holding_view_ != nullptr) holding_view_->CaptureMouse(false);
  holding_view_ = nullptr;
  forward_mouse = 0;
}

int CImgInsert::OnRButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {
  if (forward_mouse == 0) return 0;
  ReleaseMouse();
  ShowOptionDialog();
  return 1;
}

int CImgInsert::End() {
  // The capture is dropped first, so a command ended while it waits for the button's release does
  // not leave the view holding the mouse.
  ReleaseMouse();
  return CCommand::End();
}

bool CImgInsert::InsertPicture(command::Point3d at) {
  document::COrvaneDoc* doc = document();
  if (doc == nullptr) return false;
  doc->Compact();
  // The drawing's own references keep its pictures; a drawing without them
  // gets references for the moment, which still measure the picture.
  exchange::raster::RasterImageLoader loader;
  std::optional<document::DocumentReferences> own;
  // The temporary references are declared after the loader they point to, so they are destroyed
  // before it.
  document::DocumentReferences* refs = document::DocumentReferences::For(*doc);
  if (refs == nullptr) refs = &own.emplace(*doc, TheApp() ? &TheApp()->linked_file_caches() : nullptr, &loader);
  document::ImagePlacement p;
  p.x = at.x, p.y = at.y, p.z = at.z;
  const int index = refs->AddImageReference(nullptr, platform::Utf8ToCp932(path_), p);
  return draw::CommitOrBeep(*this, doc, index);
}

}  // namespace commands::picture
