/*
 * Turns a drawing's view into a raster file when a save asks for an image format.
 * InstallDrawingImageFiles registers two converters with the file layer; their Export picks a view
 * with FindMainDrawingView and hands it to WriteViewBitmap or WritePaperTiff. Both paint through
 * the view's own painter into a QImage, carry the result over into a CDibImage and let that write
 * the file. The painter is shared with the window, so the paper path has to put its colour mode
 * back after drawing. When a writer returns false, Export tells the user and fails the save.
 */
#include "app/qt/drawing_image_files.h"

#include <QtGui/QImage>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <cstring>
#include <string>
#include <vector>

#include "view/color_pens.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "exchange/raster/dib_image.h"
#include "exchange/raster/qt/dib_image_qt.h"
#include "fileio/document_file.h"
#include "fileio/file_formats.h"
#include "fileio/native_files.h"
#include "fileio/page_fields.h"
#include "platform/user_services.h"
#include "view/drawing_image.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/qpainter_canvas.h"
#include "view/region_picture.h"
#include "view/render/view_furniture.h"

namespace {

using exchange::raster::CDibImage;

void ReportWriteError(const std::filesystem::path& path) {
  platform::UserServices().MessageBox(fileio::FileErrorText(fileio::kWriteErrorMessage, path), "",
                                      platform::kMbOk | platform::kMbIconExclamation);
}

// The drawing's own settings as its view shows them, else as its file keeps
// them; null without either.
const fileio::DrawingSettings* SettingsOf(view::DrawingView& shown,
                                          const fileio::DrawingFileState* state) {
  // The callback may be unset or may return null; both cases fall through to the file's state.
  if (shown.drawing_settings)
    if (const fileio::DrawingSettings* s = shown.drawing_settings()) return s;
  return state ? &state->settings : nullptr;
}

exchange::raster::Palette HalftonePalette() {
  exchange::raster::Palette palette;
  for (const PaletteEntry& e : MakeHalftonePalette()) palette.push_back({e.red, e.green, e.blue});
  return palette;
}

// A grey picture as a two-colour one (0 black, 1 white): light pixels are
// the paper, dark ones what is drawn, as the program's 1-bit captures take
// them. Done here on the grey rows because a capture first copies the whole
// sheet into 32 bits a pixel.
bool MonochromeOf(const QImage& grey, int pixels_per_metre, CDibImage* out) {
  if (!out->Create(grey.width(), grey.height(), 1, pixels_per_metre, pixels_per_metre)) return false;
  out->set_table_color(0, {0, 0, 0});
  out->set_table_color(1, {255, 255, 255});
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* from = grey.constScanLine(y);
    // Rows are stored bottom up, so the picture's top line goes to the last stored row: with a
    // height of 100, y 0 fills row 99 and y 99 fills row 0.
    std::uint8_t* row = out->stored_row(grey.height() - 1 - y);
    // Eight pixels share a byte, the leftmost in the highest bit: x 10 sets 0x20 in byte 1. The
    // loop only sets bits, so the dark pixels rely on Create having cleared the rows. A level of
    // 127 stays black, 128 turns white.
    for (int x = 0; x < grey.width(); ++x)
      if (from[x] >= 128) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  out->MakeColorTablePalette();
  return true;
}

// A drawing view as the main-view search sees it.
class MainViewCandidate final : public fileio::DocumentView {
 public:
  // A null view is allowed: the candidate then has no document and is not a drawing view, so the
  // active ones can go into the search unchecked.
  explicit MainViewCandidate(view::DrawingView* shown) : shown_(shown) {}
  const void* Document() const override { return shown_ ? &shown_->document() : nullptr; }
  bool IsDrawingView() const override { return shown_ && shown_->IsDrawingView(); }
  view::DrawingView* shown() const { return shown_; }

 private:
  view::DrawingView* shown_;
};

// The search covers all levels below the subwindow, so a view nested inside another widget is
// found too.
view::DrawingView* ViewInWindow(QMdiSubWindow* window) {
  return window ? window->findChild<view::DrawingView*>() : nullptr;
}

}  // namespace

view::DrawingView* FindMainDrawingView(COrvaneApp& app, const document::COrvaneDoc& doc) {
  const MainViewCandidate active(view::DrawingViewOfInput(app.ActiveCommandView()));
  auto* frame = dynamic_cast<CMainFrame*>(app.Frame());
  const MainViewCandidate frame_active(
      frame && frame->mdi_area() ? ViewInWindow(frame->mdi_area()->activeSubWindow()) : nullptr);
  std::vector<MainViewCandidate> own;
  for (document::DocumentView* shown : doc.views())
    if (auto* window = dynamic_cast<view::DrawingView*>(shown)) own.emplace_back(window);
  // The pointers are taken only once `own` is complete, because a growing vector may move its
  // elements and leave earlier pointers dangling.
  std::vector<const fileio::DocumentView*> candidates;
  for (const MainViewCandidate& c : own) candidates.push_back(&c);
  // The search is given nothing but MainViewCandidate objects, which makes this downcast valid.
  // They are locals, so only the view pointer held inside one leaves the function.
  const auto* main = static_cast<const MainViewCandidate*>(
      fileio::FindMainView(&doc, &active, &frame_active, candidates));
  return main ? main->shown() : nullptr;
}

bool WriteViewBitmap(COrvaneApp& app, view::DrawingView& shown, const fileio::DrawingFileState* state,
                     const std::filesystem::path& path) {
  const view::ViewTransform& transform = shown.transform();
  const int width = static_cast<int>(transform.m_ScrRight - transform.m_ScrLeft);
  const int height = static_cast<int>(transform.m_ScrBottom - transform.m_ScrTop);
  if (width < 1 || height < 1) return false;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return false;
  const document::COrvaneDoc& doc = shown.document();
  const fileio::DrawingSettings* settings = SettingsOf(shown, state);
  // Declared outside the branch because the options keep its address, which must stay valid until
  // painting is done.
  view::PaperFrame frame;
  view::PictureOptions options;
  options.background = app.settings.BackColor;
  if (settings != nullptr && settings->frame_shown) {
    frame = view::MakePaperFrame(doc, *settings);
    options.frame = &frame;
  }
  options.origin_mark = doc.page_settings().origin_mark != 0;
  options.origin_x = doc.page_settings().origin_x;
  options.origin_y = doc.page_settings().origin_y;
  options.origin_color = app.settings.CursorColor;
  {
    // The block ends the canvas before the image is read below.
    view::QPainterCanvas canvas(&image);
    view::PaintPictureInColors(canvas, shown.painter(), transform, doc, false, false, options);
  }
  CDibImage picture;
  const exchange::raster::Palette palette = HalftonePalette();
  // The chain stops at the first failure, so SaveBmp runs only on a picture that was captured at
  // 24 bits and then reduced to 8.
  return exchange::raster::CaptureImage(&picture, image, image.rect(), 24,
                                        view::kScreenImagePixelsPerMetre,
                                        view::kScreenImagePixelsPerMetre) &&
         picture.ConvertBitCount(8, &palette) && picture.SaveBmp(path);
}

bool WritePaperTiff(COrvaneApp& app, view::DrawingView& shown, const fileio::DrawingFileState* state,
                    const std::filesystem::path& path) {
  if (shown.transform().m_nProjection != view::kPlan2D) return false;
  const document::COrvaneDoc& doc = shown.document();
  view::ImageSize size;
  if (!view::PaperImageSize(doc.page_settings(), &size)) return false;
  // One byte a pixel while drawing: the paper of a large sheet at 300 dots
  // per inch is large.
  QImage image(size.width, size.height, QImage::Format_Grayscale8);
  if (image.isNull()) return false;
  const view::ViewTransform picture = view::PaperImageTransform(shown.transform(), doc.page_settings(), size);
  const fileio::DrawingSettings* settings = SettingsOf(shown, state);
  view::PictureOptions options;
  options.background = Rgb(255, 255, 255);
  // The print colours by the drawing's print colour mode.
  view::DrawingTables& tables = shown.painter().tables();
  // The tables belong to the view's live painter, so the mode is changed only for this drawing. A
  // return added between here and the restore would leave the window painting in print colours.
  const int saved_mode = tables.color_mode;
  tables.color_mode = settings != nullptr ? settings->print.color_mode : 0;
  // Modes 0 to 2 are accepted; a stored 3 or -1 is drawn as 0.
  if (tables.color_mode < 0 || tables.color_mode > 2) tables.color_mode = 0;
  // Set before the canvas is made, since Qt derives an image's logical resolution from these
  // values and sizes point-based fonts by it.
  image.setDotsPerMeterX(view::kPaperImagePixelsPerMetre);
  image.setDotsPerMeterY(view::kPaperImagePixelsPerMetre);
  {
    // Drawn by the printer rules: the paper as a print of it shows.
    view::QPainterCanvas canvas(&image, true);
    view::PaintPictureInColors(canvas, shown.painter(), picture, doc, true, false, options);
  }
  // Restored before the conversion and the save, so the view gets its mode back whether or not
  // they succeed.
  tables.color_mode = saved_mode;
  CDibImage bits;
  return MonochromeOf(image, view::kPaperImagePixelsPerMetre, &bits) && bits.SaveTiff(path);
}

namespace {

// One class serves both formats: `paper_` selects the TIFF writer, otherwise the bitmap writer. It
// keeps a reference to the application, which must outlive it.
class DrawingImageConverter final : public fileio::FormatConverter {
 public:
  DrawingImageConverter(COrvaneApp& app, bool paper) : app_(app), paper_(paper) {}
  bool Import(const std::filesystem::path&, document::COrvaneDoc*, fileio::DrawingFileState*) override {
    return false;  // images are never opened as drawings
  }
  bool Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
              fileio::DrawingFileState* state) override {
    view::DrawingView* shown = FindMainDrawingView(app_, *doc);
    // Nothing is written without a picture: the save fails and says so
    // rather than pass for done.
    const bool written = shown != nullptr && (paper_ ? WritePaperTiff(app_, *shown, state, path)
                                                     : WriteViewBitmap(app_, *shown, state, path));
    if (!written) ReportWriteError(path);
    return written;
  }

 private:
  COrvaneApp& app_;
  bool paper_;
};

}  // namespace

// The statics own the registered converters. A repeated call deletes the earlier pair, which is
// null the first time, and registers a new one bound to the given application.
void InstallDrawingImageFiles(COrvaneApp& app) {
  static DrawingImageConverter* bitmap = nullptr;
  static DrawingImageConverter* paper = nullptr;
  delete bitmap;
  delete paper;
  bitmap = new DrawingImageConverter(app, false);
  paper = new DrawingImageConverter(app, true);
  fileio::SetFormatConverter(fileio::FileFormat::Bmp, bitmap);
  fileio::SetFormatConverter(fileio::FileFormat::Tif, paper);
}
