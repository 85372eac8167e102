// The views' picture renderer reads pictures only through the document's
// picture interface: a picture from any loader that gives rows and a colour
// table is painted, one that gives only its sizes stands as its outline.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtGui/QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "view/color_pens.h"
#include "app/orvane_app.h"
#include "app/qt/drawing_pictures.h"
#include "document/linked_files.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "platform/cp932.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

namespace {

namespace fs = std::filesystem;

// An 8-bit picture of one colour-table entry, or (no_pixels) one that knows
// only its sizes.
class TablePicture : public document::RasterImage {
 public:
  TablePicture(int side, std::uint32_t rgb, bool no_pixels)
      : side_(side), rgb_(rgb), no_pixels_(no_pixels),
        rows_(static_cast<std::size_t>((side + 3) / 4 * 4) * side, 1) {}
  int pixel_width() const override { return side_; }
  int pixel_height() const override { return side_; }
  double x_pixels_per_metre() const override { return 0; }
  double y_pixels_per_metre() const override { return 0; }
  int bit_count() const override { return no_pixels_ ? 0 : 8; }
  int row_bytes() const override { return no_pixels_ ? 0 : (side_ + 3) / 4 * 4; }
  const std::uint8_t* rows() const override { return no_pixels_ ? nullptr : rows_.data(); }
  int color_table_entries() const override { return no_pixels_ ? 0 : 256; }
  std::uint32_t color_table_rgb(int index) const override { return index == 1 ? rgb_ : 0; }

 private:
  int side_;
  std::uint32_t rgb_;
  bool no_pixels_;
  std::vector<std::uint8_t> rows_;  // every pixel entry 1
};

class TableLoader : public document::ImageLoader {
 public:
  explicit TableLoader(bool no_pixels) : no_pixels_(no_pixels) {}
  std::unique_ptr<document::RasterImage> Load(document::ImageFormat,
                                              const fs::path&) override {
    return std::make_unique<TablePicture>(40, 30 | (140 << 8) | (200 << 16), no_pixels_);
  }

 private:
  bool no_pixels_;
};

struct Painted {
  int picture = 0;  // pixels of the table's colour
  int other = 0;    // pixels neither white nor that colour (the outline)
};

Painted PaintOneReference(bool no_pixels) {
  const fs::path folder =
      fs::temp_directory_path() / ("orv_picture_painting_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "table.bmp";
  std::ofstream(file) << "any bytes: the test loader does not read them";

  COrvaneApp app;
  app.CreateColorPens();
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  TableLoader loader(no_pixels);
  document::DocumentReferences refs(doc, nullptr, &loader);
  document::ImagePlacement at;
  const int index = refs.AddImageReference(nullptr, platform::Utf8ToCp932(file.string()), at);
  Painted result;
  EXPECT_GE(index, 0);
  if (index < 0) return result;
  const geometry::PrimitiveRecord* r = doc.records() + index;
  const double w = r[2].Get<double>(16), h = r[2].Get<double>(24);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);

  // The picture fills the middle of a 200 x 200 view.
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  view::ViewTransform transform;
  transform.SetScreenRect(0, 0, 200, 200);
  transform.SetWorldWindow(-w / 2, -h / 2, w * 1.5, h * 1.5, 0);
  const view::DrawingTables tables = view::DrawingTables::Defaults();
  view::PrimitivePainter painter(app, transform, tables);
  painter.document = &doc;
  {
    view::QPainterCanvas canvas(&image);
    PaintImageReference(canvas, painter, r, r->nrec(), view::DrawArgs{});
  }
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (p == qRgb(30, 140, 200)) ++result.picture;
      else if (p != qRgb(255, 255, 255)) ++result.other;
    }
  DeleteColorPens();
  fs::remove_all(folder);
  return result;
}

TEST(PicturePainting, PixelsComeThroughThePictureInterface) {
  const Painted painted = PaintOneReference(false);
  // The middle third of the view: about 67 x 67 pixels of the table colour.
  EXPECT_GT(painted.picture, 60 * 60);
}

TEST(PicturePainting, PictureWithoutPixelsStandsAsItsOutline) {
  const Painted painted = PaintOneReference(true);
  EXPECT_EQ(painted.picture, 0);
  EXPECT_GT(painted.other, 4 * 50) << "the four sides of the outline";
}

}  // namespace
