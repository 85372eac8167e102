// A figure's pixels do not depend on how much of the picture is painted at
// once: painted in part (one band of rows after another, the bands cut at
// odd rows) it gets the pixels it gets painted whole. And erased in the
// background colour it leaves none of them, however it was drawn: by the
// whole-drawing pass (on one thread or in bands), alone, or as selected.
#include <QtGui/QImage>

#include <functional>
#include <string>
#include <vector>

#include "view/paint_pass.h"
#include "view/qt/qpainter_canvas.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace f = geometry::fields;

constexpr int kFigureWidth = 640, kFigureHeight = 400;

struct Figure {
  const char* name;
  std::function<int(document::COrvaneDoc&)> add;  // the figure's index
};

// Figures off whole pixels, some leaving the view.
const Figure kFigures[] = {
    {"line", [](document::COrvaneDoc& d) { return d.AddLine(10.3, 20.7, 600.6, 311.2, 0, 0); }},
    {"steep line out of the view",
     [](document::COrvaneDoc& d) { return d.AddLine(300.5, -30.2, 321.7, 450.4, 0, 0); }},
    {"shallow line", [](document::COrvaneDoc& d) { return d.AddLine(-20.4, 150.6, 660.2, 171.3, 0, 0); }},
    {"circle", [](document::COrvaneDoc& d) { return d.AddCircle(200.4, 180.6, 93.3, 0, 0); }},
    {"arc", [](document::COrvaneDoc& d) { return d.AddArc(420.2, 210.9, 120.55, 17.3, 250.8, 0, 0); }},
    {"ellipse", [](document::COrvaneDoc& d) { return d.AddEllipse(320.3, 200.7, 150.2, 60.9, 23.5, 0, 0); }},
    {"elliptic arc",
     [](document::COrvaneDoc& d) { return d.AddEllipticArc(300.6, 190.2, 210.4, 90.1, -12.5, 30.5, 290.2, 0, 0); }},
};

struct StrokeMode {
  const char* name;
  int thin_patterns, true_widths;
};
const StrokeMode kModes[] = {{"table pens", 0, 0}, {"dash patterns", 1, 0}, {"true widths", 1, 1}};

class FigurePixels : public ViewFixture {
 protected:
  // A drawing of the one figure in this line type and width.
  int MakeDrawing(const Figure& figure, const StrokeMode& mode, int ltype, int width) {
    app.settings.bDrawPrintLineType = mode.thin_patterns;
    app.settings.bDrawPrintLineWidth = mode.true_widths;
    doc.InitDrawingData(1000);
    auto& attr = doc.current_attributes();
    attr.color = 3;
    attr.ltype = static_cast<std::uint8_t>(ltype);
    attr.width = static_cast<std::uint8_t>(width);
    const int index = figure.add(doc);
    DeleteColorPens();
    app.CreateColorPens();
    MakePainter();
    return index;
  }
  QImage Ground() const {
    QImage image(kFigureWidth, kFigureHeight, QImage::Format_RGB32);
    image.fill(QColor(RedOf(back()), GreenOf(back()), BlueOf(back())));
    return image;
  }
  ColorValue back() const { return app.settings.BackColor; }
  int Available(int index) const { return doc.used_count() - index; }
  // The whole pass on `threads` threads.
  void PaintPassOn(QImage* image, int threads) {
    QPainterCanvas canvas(image);
    PaintPass pass(*painter, doc, canvas);
    pass.threads = threads;
    while (pass.Run(nullptr) == PaintPass::State::kRunning) {
    }
  }
  // Where the picture differs from the ground: how many pixels, and the
  // first of them.
  std::string LeftOver(const QImage& image) const {
    const QRgb ground = Ground().pixel(0, 0);
    int count = 0;
    std::string first;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != ground && count++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    return count == 0 ? std::string() : std::to_string(count) + " pixels, the first at " + first;
  }
  static std::string Differences(const QImage& a, const QImage& b) {
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    return count == 0 ? std::string() : std::to_string(count) + " pixels, the first at " + first;
  }
  template <class Body>
  void ForEveryFigure(Body body) {
    for (const StrokeMode& mode : kModes)
      for (const Figure& figure : kFigures)
        for (int ltype = 1; ltype <= 6; ++ltype)
          for (int width : {1, 2, 3, 5}) {
            const std::string row = std::string(mode.name) + ", " + figure.name + ", line type " +
                                    std::to_string(ltype) + ", width " + std::to_string(width);
            SCOPED_TRACE(row);
            const int index = MakeDrawing(figure, mode, ltype, width);
            body(index);
          }
  }
};

TEST_F(FigurePixels, PaintedInBandsCutAtOddRowsAsPaintedWhole) {
  // Bands as a partial paint cuts them: at odd rows, one row high, and the
  // last up to the bottom.
  const std::vector<int> cuts = {0, 37, 38, 101, 203, 250, 251, 333, 399, kFigureHeight};
  ForEveryFigure([&](int index) {
    QImage whole = Ground();
    {
      QPainterCanvas canvas(&whole);
      painter->DrawPrimitive(canvas, Record(index), Available(index), PlainArgs(kModeNormal));
    }
    ASSERT_FALSE(LeftOver(whole).empty()) << "the figure drew nothing";
    QImage parts = Ground();
    {
      QPainterCanvas canvas(&parts);
      for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        std::unique_ptr<Canvas> band = canvas.MakeBand(cuts[k], cuts[k + 1]);
        ASSERT_NE(band, nullptr);
        painter->DrawPrimitive(*band, Record(index), Available(index), PlainArgs(kModeNormal));
        band->Flush();
      }
    }
    EXPECT_EQ(Differences(whole, parts), "");
  });
}

TEST_F(FigurePixels, AnEraseLeavesNoPixelOfTheFigure) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads == 1 ? "drawn by the pass" : "drawn by the pass in bands");
    ForEveryFigure([&](int index) {
      QImage image = Ground();
      PaintPassOn(&image, threads);
      ASSERT_FALSE(LeftOver(image).empty()) << "the pass drew nothing";
      {
        QPainterCanvas canvas(&image);
        painter->DrawOrErase(canvas, Record(index), Available(index), false);
      }
      EXPECT_EQ(LeftOver(image), "");
    });
  }
  // Drawn alone and erased by a copy, the figure itself or as selected,
  // drawn by a copy or under a raster operation that is none of XOR and
  // merge (which copies too; a command may hand the view any).
  ForEveryFigure([&](int index) {
    for (int rop : {13, 0, 4, 9}) {
      SCOPED_TRACE("drawn under raster operation " + std::to_string(rop));
      QImage image = Ground();
      QPainterCanvas canvas(&image);
      canvas.SetRop(rop);
      painter->DrawOrErase(canvas, Record(index), Available(index), true);
      canvas.SetRop(13);
      painter->DrawOrErase(canvas, Record(index), Available(index), false);
      canvas.Flush();
      EXPECT_EQ(LeftOver(image), "") << "drawn alone";
      canvas.SetRop(rop);
      painter->DrawSelected(canvas, Record(index), Available(index), true);
      canvas.SetRop(13);
      painter->DrawSelected(canvas, Record(index), Available(index), false);
      canvas.Flush();
      EXPECT_EQ(LeftOver(image), "") << "drawn as selected";
    }
  });
}

}  // namespace
}  // namespace view
