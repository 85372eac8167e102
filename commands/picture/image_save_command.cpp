/*
 * Saves the drawing as a BMP, JPEG or TIFF picture, either rendered at a chosen resolution or
 * captured from the view. ShowOptionDialog turns the dialog's values into s_, path_ and
 * resolution_, then saves at once or, for an area, lets BeginStep and OnPoint collect two corners
 * in area_, with state telling which one is awaited. Both ways meet in SaveImage, which checks
 * memory, picks SaveDisplay or SaveRendered and ends in WritePicture. Its result of -1 brings the
 * dialog back; 0 and 1 end the command.
 */
#include "commands/picture/image_save_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "platform/settings_store.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/picture/picture_services.h"
#include "document/orvane_doc.h"
#include "exchange/raster/dib_image.h"
#include "fileio/file_formats.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::picture {

namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr double kInchesPerMetre = 39.37007874015748;
constexpr int kLowestResolution = 10;

// The settings bound to the members of `s`.
std::array<draw::SettingBinding, 7> Bindings(ImageSaveSettings* s) {
  // The table points into s, so it must not be used after s is gone.
  return {{{"nType", &s->nType, 0},
           {"nBitCount", &s->nBitCount, 0},
           {"nDPI24", &s->nDPI24, 100},
           {"nDPI01", &s->nDPI01, 400},
           {"bDisplay", &s->bDisplay, 0},
           {"bArea", &s->bArea, 0},
           {"bCompress", &s->bCompress, 1}}};
}

void Ordered(double* a, double* b) {
  if (*a > *b) std::swap(*a, *b);
}

// Pixels of a length at the resolution: length x dpi x scale / 25.4.
long long PixelsOf(double length, double scale, int dpi) {
  // The fraction is cut off: a length of 297 at scale 1 and 400 dpi is 4677.17, counted as 4677.
  return static_cast<long long>(length * dpi * scale * kInchesPerMillimetre);
}

}  // namespace

void ImageSaveSettings::Load() {
  // Without application settings the members keep the values they had.
  if (AppSettings* app_settings = TheAppSettings()) {
    const auto table = Bindings(this);
    draw::LoadSettings(*command::TheCommandApp(), "ImageSave", table);
  }
}

void ImageSaveSettings::Save() const {
  if (AppSettings* app_settings = TheAppSettings()) {
    // The table only reads through its pointers when writing.
    const auto table = Bindings(const_cast<ImageSaveSettings*>(this));
    draw::SaveSettings(*command::TheCommandApp(), "ImageSave", table);
  }
}

std::string WithTypeExtension(const std::string& path, int type) {
  std::string wanted = TypeExtension(type);
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string ext = fileio::UpperExtension(path);
  // The wanted extension need only occur within the path's own, so a longer spelling that contains
  // it is kept. JPEG has a test of its own. Otherwise the extension is added, not exchanged, and a
  // path that already ends in a dot gets no second one.
  if (ext.find(wanted) != std::string::npos || (type == kTypeJpeg && ext == "JPEG")) return path;
  wanted = TypeExtension(type);
  if (!path.empty() && path.back() == '.') return path + wanted;
  return path + "." + wanted;
}

std::string DefaultPicturePath(const std::string& drawing_path, int type) {
  std::filesystem::path p(drawing_path);
  // Unlike WithTypeExtension this exchanges the drawing's extension, and adds one where there is
  // none.
  p.replace_extension(TypeExtension(type));
  return p.string();
}

// Returns 0 when dpi already fits, otherwise the lowered resolution. A size equal to the limit
// does not fit. If 370 is the first step below the limit, 400 goes through 390 and 380 and returns
// 370. When even the lowest value is too large it is still returned, and only fits_at_all, which
// may be null, tells the difference.
int LowerResolutionToFit(double x1, double y1, double x2, double y2, double scale, int dpi,
                         int colours, long long limit, bool* fits_at_all) {
  Ordered(&x1, &x2);
  Ordered(&y1, &y2);
  auto bytes = [&](int d) {
    return PictureBytes(PixelsOf(x2 - x1, scale, d), PixelsOf(y2 - y1, scale, d), colours);
  };
  if (fits_at_all) *fits_at_all = true;
  if (bytes(dpi) < limit) return 0;
  // Lowered in steps of 10, but never below 10: a limit nothing meets
  // (a ratio of 0) must end in a refusal, not lower the value for ever.
  int d = dpi;
  while (d > kLowestResolution && bytes(d) >= limit) d -= 10;
  // The steps can jump past the floor: 25 goes to 15, then 5, and is raised to 10.
  if (d < kLowestResolution) d = kLowestResolution;
  if (bytes(d) >= limit && fits_at_all) *fits_at_all = false;
  return d;
}

int CImageSave::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // Kept so that OnPoint can tell clicks in another drawing's window from clicks in this one.
  drawing_ = document;
  state = 0;
  return ShowOptionDialog();
}

int CImageSave::End() {
  const AppSettings* settings = TheAppSettings();
  // Missing settings count as KeepSel being 0, so the call is made then too.
  if (document() != nullptr && (settings == nullptr || settings->KeepSel == 0))
    document()->SelectAll(0, settings && settings->HighLight ? 1 : 0, 1);
  return CCommand::End();
}

int CImageSave::ShowOptionDialog() {
  const PictureServices& services = InstalledPictureServices();
  s_.Load();
  // A stored type outside the known range would otherwise reach the default path and the dialog.
  if (s_.nType < kTypeBmp || s_.nType > kTypeTiff) s_.nType = kTypeBmp;
  if (s_.nType == kTypeJpeg) s_.nBitCount = kFullColour;
  std::string drawing = services.drawing_path ? services.drawing_path(document()) : std::string();
  if (drawing.empty()) drawing = "untitled";
  CImageSaveDlg dialog;
  dialog.path = DefaultPicturePath(drawing, s_.nType);
  dialog.file_type = s_.nType;
  dialog.colours = s_.nBitCount;
  dialog.colour_resolution = s_.nDPI24;
  dialog.black_white_resolution = s_.nDPI01;
  dialog.display = s_.bDisplay;
  dialog.area = s_.bArea;
  dialog.compress = s_.bCompress;
  if (document() != nullptr) {
    dialog.has_document = true;
    dialog.paper_width = document()->page_settings().paper_width;
    dialog.paper_height = document()->page_settings().paper_height;
  }
  if (services.rasterizer && view() &&
      services.rasterizer->ClientSize(view(), &dialog.client_width, &dialog.client_height))
    dialog.has_view = true;
  for (;;) {
    dialog.OnInitDialog();
    if (!services.run_save_dialog || !services.run_save_dialog(dialog)) {
      End();
      return 0;
    }
    s_.nType = std::clamp(dialog.file_type, 0, 2);
    // JPEG forces full colour whatever the dialog holds, because WritePicture refuses a black and
    // white JPEG. The colour choice then decides which of the two resolutions applies.
    s_.nBitCount = s_.nType == kTypeJpeg ? kFullColour : (dialog.colours == kFullColour ? 1 : 0);
    s_.nDPI24 = dialog.colour_resolution;
    s_.nDPI01 = dialog.black_white_resolution;
    s_.bDisplay = dialog.display;
    s_.bArea = dialog.area;
    s_.bCompress = dialog.compress;
    path_ = WithTypeExtension(dialog.path, s_.nType);
    resolution_ = s_.nBitCount == kFullColour ? s_.nDPI24 : s_.nDPI01;
    // Stored before anything is drawn, so the choices last even if the corners are abandoned or
    // the save fails.
    s_.Save();
    if (s_.bArea) {
      state = 0;
      BeginStep();
      return 1;
    }
    // Only a refusal for memory gives -1 and shows the dialog again with the values just entered.
    // A failed write gives 0 and ends the command like a success.
    if (SaveImage() != -1) {
      End();
      return 0;
    }
    dialog.path = path_;
  }
}

void CImageSave::BeginStep() {
  draw::StepRow row;
  row.prompt = state == 0 ? kPromptFirst : kPromptSecond;
  if (state == 1) {
    row.shape = command::kShapeRectangle;
    row.anchor = {area_[0], area_[1]};
  }
  draw::PostStep(*this, &request_, row, document());
}

void CImageSave::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  // The picture is of the drawing the command was started in, as the print
  // range keeps to its own: a corner clicked in another drawing's window is
  // no corner of it, and the step is asked again.
  if (view && view->Document() && view->Document() != drawing_ && !draw::StepsBack(r)) {
    BeginStep();
    return;
  }
  if (draw::StepsBack(r)) {
    if (state == 0) {
      ShowOptionDialog();
    } else {
      state = 0;
      BeginStep();
    }
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  if (state == 0) {
    // Both corners start at the first click, so area_ is a valid, empty rectangle until the
    // second.
    area_[0] = area_[2] = r.world.x;
    area_[1] = area_[3] = r.world.y;
    state = 1;
    BeginStep();
    return;
  }
  area_[2] = r.world.x;
  area_[3] = r.world.y;
  if (SaveImage() == -1) {
    ShowOptionDialog();
    return;
  }
  End();
}

void CImageSave::SavedRectangle(double* x1, double* y1, double* x2, double* y2) const {
  if (s_.bArea) {
    *x1 = area_[0], *y1 = area_[1], *x2 = area_[2], *y2 = area_[3];
  } else {
    const document::PageSettings& page = document()->page_settings();
    // A scale that is not positive counts as 1. The paper origin is the upper left corner: origin
    // (0, 0), paper 420 x 297 and scale 0.5 give x from 0 to 840 and y from -594 to 0.
    const double scale = page.drawing_scale > 0 ? page.drawing_scale : 1.0;
    *x1 = page.paper_origin_x;
    *x2 = page.paper_origin_x + page.paper_width / scale;
    *y1 = page.paper_origin_y - page.paper_height / scale;
    *y2 = page.paper_origin_y;
  }
  // The corners may have been clicked in any order; callers rely on (x1, y2) being the upper left.
  Ordered(x1, x2);
  Ordered(y1, y2);
}

int CImageSave::CheckMemory() {
  const PictureServices& services = InstalledPictureServices();
  const long long available =
      services.available_page_file ? services.available_page_file() : AvailablePageFileBytes();
  const int ratio = TheAppSettings() ? TheAppSettings()->nSaveDIBMemRatio : 50;
  // The ratio is a percentage: 50 of 2,000,000,000 available bytes allows 1,000,000,000.
  const long long limit = static_cast<long long>(ratio * 0.01 * static_cast<double>(available));
  double x1, y1, x2, y2;
  SavedRectangle(&x1, &y1, &x2, &y2);
  const int fitting = LowerResolutionToFit(x1, y1, x2, y2, document()->page_settings().drawing_scale,
                                           resolution_, s_.nBitCount, limit);
  if (fitting == 0) return 1;
  char text[256];
  std::snprintf(text, sizeof text, std::string(platform::MessageText(kMessageNoMemory)).c_str(),
                fitting);
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
  return 0;
}

int CImageSave::SaveImage() {
  if (document() == nullptr) return 0;
  AppSettings* app_settings = TheAppSettings();
  // A display capture takes its size from the view, not from the resolution, so it skips the
  // check. Missing settings leave the check on.
  if (s_.bDisplay == 0 && (app_settings == nullptr || app_settings->bSaveDIBAutoDPI != 0) &&
      CheckMemory() == 0)
    return -1;
  if (s_.bDisplay) return SaveDisplay();
  // The background of other colours is not painted into a saved picture.
  int saved_back = 0;
  if (app_settings) saved_back = std::exchange(app_settings->bDrawDiffColorBack, 0);
  const int result = SaveRendered();
  // The flag belongs to the whole application, so no return may come between the exchange and this
  // line.
  if (app_settings) app_settings->bDrawDiffColorBack = saved_back;
  return result;
}

int CImageSave::SaveRendered() {
  DrawingRasterizer* rasterizer = InstalledPictureServices().rasterizer;
  double x1, y1, x2, y2;
  SavedRectangle(&x1, &y1, &x2, &y2);
  // Pixels per drawing unit: 400 dpi at scale 0.5 gives about 7.874, so a width of 840 becomes
  // 6614 + 1 pixels. Because of the added pixel, two clicks on the same point still give a 1 x 1
  // picture.
  const double ppu = resolution_ * document()->page_settings().drawing_scale * kInchesPerMillimetre;
  const long long width = std::llround((x2 - x1) * ppu) + 1;
  const long long height = std::llround((y2 - y1) * ppu) + 1;
  const int ppm = static_cast<int>(resolution_ * kInchesPerMetre);
  const bool bw = s_.nBitCount != kFullColour;
  exchange::raster::CDibImage colour;
  // The sizes are tested as long long before they are narrowed to int for the rasterizer.
  const bool made = rasterizer != nullptr && width > 0 && height > 0 && width <= 65535 &&
                    height <= 65535 &&
                    rasterizer->RenderArea(view(), *document(), x1, y2, ppu,
                                           static_cast<int>(width), static_cast<int>(height),
                                           bw, &colour);
  if (!made) {
    platform::ShowMessage(kMessageNoPicture, platform::kMbOk);
    return 0;
  }
  // The picture at the resolution saved: 1 bit with drawn pixels 0 and the
  // white background 1, or the painted rows as they are.
  exchange::raster::CDibImage out;
  if (!out.Create(colour.width(), colour.height(), bw ? 1 : 24, ppm, ppm)) {
    platform::ShowMessage(kMessageNoPicture, platform::kMbOk);
    return 0;
  }
  for (int row = 0; row < colour.height(); ++row) {
    const std::uint8_t* src = colour.stored_row(row);
    std::uint8_t* dst = out.stored_row(row);
    if (!bw) {
      std::copy_n(src, colour.row_bytes(), dst);
      continue;
    }
    for (int x = 0; x < colour.width(); ++x) {
      const std::uint8_t* p = src + x * 3;
      // Only pure white sets a bit; any other shade counts as drawn. Pixel 10 is bit 0x20 of byte
      // 1. Bits are set but not cleared here, so the rows must start as zero.
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) dst[x / 8] |= 0x80 >> (x % 8);
    }
  }
  return WritePicture(out, bw) ? 1 : 0;
}

int CImageSave::SaveDisplay() {
  DrawingRasterizer* rasterizer = InstalledPictureServices().rasterizer;
  exchange::raster::CDibImage shown;
  if (rasterizer == nullptr || !rasterizer->CaptureView(view(), &shown)) {
    platform::ShowMessage(kMessageNoPicture, platform::kMbOk);
    return 0;
  }
  if (!s_.bArea) return WritePicture(shown, false) ? 1 : 0;
  double x1, y1, x2, y2;
  SavedRectangle(&x1, &y1, &x2, &y2);
  int left, top, right, bottom;
  // World y grows upwards and client y downwards, so the larger world y gives the top.
  rasterizer->WorldToClient(view(), x1, y2, &left, &top);
  rasterizer->WorldToClient(view(), x2, y1, &right, &bottom);
  // Clipped to the captured image; an area wholly outside it leaves no width or height and is
  // refused below.
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, shown.width()), bottom = std::min(bottom, shown.height());
  exchange::raster::CDibImage part;
  if (right <= left || bottom <= top || !part.Create(right - left, bottom - top, 24)) {
    platform::ShowMessage(kMessageNoPicture, platform::kMbOk);
    return 0;
  }
  const int row_length = (right - left) * 3;
  // Rows are stored from the bottom up. For a capture 100 high cut from 20 to 60, y = 20 reads
  // stored row 79 and writes row 39, the top of the 40-row part.
  for (int y = top; y < bottom; ++y)
    std::copy_n(shown.stored_row(shown.height() - 1 - y) + left * 3, row_length,
                part.stored_row(bottom - 1 - y));
  return WritePicture(part, false) ? 1 : 0;
}

// May change the image: a black and white TIFF is inverted in place, so the caller must not use
// the bits afterwards.
bool CImageSave::WritePicture(exchange::raster::CDibImage& image, bool black_and_white) {
  bool written = false;
  const std::filesystem::path file(path_);
  switch (s_.nType) {
    case kTypeJpeg: written = !black_and_white && image.SaveJpeg(file); break;
    case kTypeTiff:
      if (black_and_white) {
        // Min-is-white: drawn pixels 1.
        image.set_table_color(0, {255, 255, 255});
        image.set_table_color(1, {0, 0, 0});
        std::uint8_t* bits = image.bits();
        const std::size_t n = static_cast<std::size_t>(image.row_bytes()) * image.height();
        for (std::size_t i = 0; i < n; ++i) bits[i] = static_cast<std::uint8_t>(~bits[i]);
        // The compression setting matters only here; colour TIFF and the other types ignore it.
        written = image.SaveTiff(file, s_.bCompress ? 4 : 1);
      } else {
        written = image.SaveTiff(file, 1);
      }
      break;
    default:
      // Matches the bits as SaveRendered sets them, 0 for drawn and 1 for background, so nothing
      // is inverted.
      if (black_and_white) {
        image.set_table_color(0, {0, 0, 0});
        image.set_table_color(1, {255, 255, 255});
      }
      written = image.SaveBmp(file);
      break;
  }
  if (!written) platform::ShowMessage(kMessageWriteFailed, platform::kMbOk);
  return written;
}

}  // namespace commands::picture
