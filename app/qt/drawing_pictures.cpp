#include "app/qt/drawing_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "exchange/raster/dib_image.h"
#include "exchange/raster/raster_image_loader.h"
#include "fileio/drawing_documents.h"
#include "geometry/linked_file_paths.h"
#include "platform/cp932.h"
#include "view/canvas.h"
#include "view/render/image_outline.h"
#include "view/render/image_resample.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

namespace {

constexpr int kRopXor = 7;
constexpr int kImageFixedRecords = 3;

// The reference's picture as the drawing's image list holds it (loaded on
// first use); null when its file cannot be found or read.
const document::RasterImage* PictureOf(const document::COrvaneDoc* doc,
                                       const geometry::PrimitiveRecord* r, int available) {
  if (doc == nullptr) return nullptr;
  document::DocumentReferences* refs = document::DocumentReferences::For(*doc);
  if (refs == nullptr) return nullptr;
  std::string absolute, relative, found;
  if (!geometry::MakeLinkedFilePaths(r, available, &absolute, &relative) ||
      !refs->FindImageFile(nullptr, absolute, relative, &found))
    return nullptr;
  document::ImageListEntry* entry = refs->GetImageEntry(found);
  if (entry == nullptr) return nullptr;
  return entry->image.get();
}

}  // namespace

document::ImageLoader& ProgramPictureLoader() {
  static exchange::raster::RasterImageLoader loader;
  return loader;
}

document::DocumentReferences* AttachDrawingReferences(fileio::OpenedDrawing& drawing,
                                                      document::LinkedFileCaches* caches) {
  if (drawing.doc == nullptr) return nullptr;
  if (!drawing.references) {
    drawing.references = std::make_unique<document::DocumentReferences>(*drawing.doc, caches,
                                                                         &ProgramPictureLoader());
    // Relative picture paths are found from the drawing's own file.
    if (drawing.state && !drawing.state->path.empty())
      drawing.references->set_path_name(platform::Utf8ToCp932(drawing.state->path.string()));
    // From now on a check of the drawing's records (as a paste runs) sizes
    // its pictures from their files at its own scale, and 3D copies and
    // filled counts reach the drawings it references. The drawing was read
    // before it could reach its pictures: the sizes the file holds were
    // made at the scale, and with the picture, of whoever saved it.
    drawing.references->InstallDocumentHooks();
    drawing.doc->ValidateRecords(document::kValidateImages);
  }
  return drawing.references.get();
}

void PaintImageReference(view::Canvas& c, view::PrimitivePainter& painter,
                         const geometry::PrimitiveRecord* r, int available,
                         const view::DrawArgs& args) {
  view::ImagePlacement placed;
  if (!view::ReadImagePlacement(r, available, &placed)) return;
  // The renderer works on its own copy of the reference; without room for
  // it the picture is not drawn.
  view::ImageWorkingCopy copy(r, available);
  if (copy.empty()) return;
  const view::ViewTransform& t = painter.transform();
  // The outline takes the reference's attributes and the draw mode: it is
  // drawn as a temporary polyline through the dispatcher, from the
  // unturned reference (the dispatcher turns it with the drafter).
  auto outline = [&] {
    const std::vector<geometry::PrimitiveRecord> run = view::ImageOutlineRecords(*r, placed);
    if (!run.empty()) painter.DrawPrimitive(c, run.data(), static_cast<int>(run.size()), args);
  };
  const COrvaneApp* app = TheApp();
  const int mode = args.mode;
  // A display the drafter turns shows the picture in its own frame: only
  // one placed along the drafter stands straight there.
  view::WriteImagePlacement(copy.records(), copy.count(), view::ImagePlacementInView(placed, t));
  view::ImagePlacement in_view;
  if (!view::ReadImagePlacement(copy.records(), copy.count(), &in_view)) return;
  const double x = in_view.x, y = in_view.y, w = in_view.width, h = in_view.height;
  const bool frame_only =
      (r->bytes[17] & 1) != 0 || (app != nullptr && app->settings.bImageRect != 0);
  const document::RasterImage* image =
      frame_only || in_view.degrees != 0 || c.rop() == kRopXor
          ? nullptr
          : PictureOf(painter.document, r, available);
  // A picture without pixels, of a depth the reduction cannot read or with
  // rows shorter than its width stands as its outline.
  const int bits = image != nullptr ? image->bit_count() : 0;
  if (image == nullptr || image->rows() == nullptr || image->pixel_width() <= 0 ||
      image->pixel_height() <= 0 ||
      image->row_bytes() < (static_cast<std::int64_t>(image->pixel_width()) * bits + 7) / 8 ||
      !(w > 0) || !(h > 0) ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
    outline();
    return;
  }
  // Selected and erased pictures show their outline in that look first.
  const bool erase = mode == view::kModeErase;
  if (erase || mode == view::kModeSelected) outline();
  // The visible part only is resampled, by the program's own reduction.
  int sx1, sy1, sx2, sy2;
  t.WorldToScreen(x, y, &sx1, &sy1, 0);
  t.WorldToScreen(x + w, y + h, &sx2, &sy2, 0);
  const view::PixelRect clip = c.ClipBox();
  const view::ImageMapping m = view::MapImage(sx1, sy1, sx2, sy2, image->pixel_width(),
                                              image->pixel_height(), clip.left, clip.top, clip.right,
                                              clip.bottom);
  if (m.result == view::ImageMapping::kOutline) {
    outline();
    return;
  }
  if (m.result != view::ImageMapping::kDraw) return;
  if (erase) {
    c.FillRect({m.left, m.top, m.right, m.bottom},
               app != nullptr ? app->settings.BackColor : Rgb(255, 255, 255));
    return;
  }
  const int dw = m.right - m.left, dh = m.bottom - m.top;
  std::vector<std::uint32_t> table(
      static_cast<std::size_t>(std::max(image->color_table_entries(), 0)));
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = image->color_table_rgb(static_cast<int>(i));
  if (image->bit_count() == 1 && (m.src_width < dw || m.src_height < dh)) {
    // Enlarged line art: black on white whatever its table holds.
    const std::array<std::uint32_t, 2> black_white =
        view::OneBitEnlargeTable(table.data(), static_cast<int>(table.size()));
    table.assign(black_white.begin(), black_white.end());
  }
  const view::SourcePixels source{image->pixel_width(), image->pixel_height(), bits,
                                  image->rows(),        image->row_bytes(),    table.data(),
                                  static_cast<int>(table.size())};
  const std::uint8_t flags = r->bytes[17];
  const bool fast = (flags & 8) != 0 || (app && app->settings.bImageFast != 0);
  view::RgbImage out;
  if (!out.Allocate(dw, dh)) return;
  if (image->bit_count() == 1 && m.src_width >= dw && m.src_height >= dh) {
    // Line art: greys by the share of black bits, so thin lines stay.
    std::vector<std::uint8_t> grey;
    if (!view::ReduceOneBit(source, m.src_x, m.src_bottom, m.src_width, m.src_height, dw, dh,
                            fast, &grey))
      return;
    for (int i = 0; i < dw * dh; ++i) {
      const std::uint8_t level = static_cast<std::uint8_t>(255 - grey[i]);
      std::uint8_t* p = out.pixels.data() + static_cast<std::size_t>(i) * 3;
      p[0] = p[1] = p[2] = level;
    }
    c.WritePixels(m.left, m.top, out);
    return;
  }
  view::RgbaBuffer picture;
  if (!view::ResampleImage(source, m.src_x, m.src_bottom, m.src_width, m.src_height, dw, dh, fast,
                           &picture))
    return;
  const double transparency = r->bytes[22] / 255.0;
  const bool use_alpha = (flags & 2) != 0, use_key = (flags & 4) != 0;
  view::RgbaBuffer shown;
  if (!shown.Allocate(dw, dh)) return;
  if (transparency != 0 || use_alpha || use_key) {
    // Blended with what the canvas shows there (white where it cannot say).
    view::RgbImage under;
    if (c.ReadPixels({m.left, m.top, m.right, m.bottom}, &under) && under.width == dw &&
        under.height == dh)
      for (int i = 0; i < dw * dh; ++i)
        std::copy(under.pixels.data() + i * 3, under.pixels.data() + i * 3 + 3,
                  shown.pixels.data() + static_cast<std::size_t>(i) * 4);
    view::BlendImageBuffers(&shown, picture, transparency, use_alpha, image->bit_count() == 32,
                            use_key, r->Get<std::uint32_t>(24));
  } else {
    shown = std::move(picture);
  }
  for (int i = 0; i < dw * dh; ++i)
    std::copy(shown.pixels.data() + static_cast<std::size_t>(i) * 4,
              shown.pixels.data() + static_cast<std::size_t>(i) * 4 + 3,
              out.pixels.data() + static_cast<std::size_t>(i) * 3);
  c.WritePixels(m.left, m.top, out);
}

void InstallPictureRenderer(view::PrimitivePainter& painter) {
  view::PrimitivePainter* p = &painter;
  painter.draw_image = [p](view::Canvas& c, const geometry::PrimitiveRecord* r, int n,
                           const view::DrawArgs& args) { PaintImageReference(c, *p, r, n, args); };
}
