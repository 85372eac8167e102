/*
 * Checks how a drawing file becomes a small picture: the fit of its view to a client rectangle,
 * the order its records are drawn in, and the painting itself. The first three tests call
 * FitViewToFile and FilePreviewOrder directly; the last two drive a FilePreview through SetPath
 * and then Paint. Painting goes to the fixture's recording canvas, so results are read back as
 * named calls with arguments and pens. The recorded calls pile up during a test, so they are
 * cleared before a Paint whose calls are counted or indexed.
 */
#include "view/file_preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "platform/user_services.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace fs = std::filesystem;

class FilePreviewTest : public ViewFixture {
 protected:
  FilePreviewTest() {
    std::random_device rd;
    folder = fs::path(::testing::TempDir()) / ("file_preview_" + std::to_string(rd()));
    fs::create_directories(folder);
  }
  ~FilePreviewTest() override {
    // The error_code overload reports a failed removal through e; an exception leaving this
    // destructor would end the whole run.
    std::error_code e;
    fs::remove_all(folder, e);
  }
  // Replaces the bits under kLayerMask and keeps the other attribute bits. The layer is or-ed in
  // unmasked, so it has to fit the mask.
  void OnLayer(int index, int layer) {
    geometry::PrimitiveRecord* r = doc.RecordAt(index);
    r->set_attr(static_cast<std::uint16_t>((r->attr() & ~geometry::kLayerMask) | layer));
  }
  // A drawing of two lines written as a file of the folder.
  fs::path WriteDrawing(const char* name) {
    fileio::OpenedDrawing d;
    fileio::NewDrawing(d.doc.get(), d.state.get());
    fileio::DeleteContents(d.doc.get(), d.state.get());
    d.doc->AddLine(0, 0, 100, 0, 0, 0);
    d.doc->AddLine(0, 0, 0, 50, 0, 0);
    const fs::path path = folder / name;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed save is recorded
    // and the path still goes back to the caller.
    EXPECT_TRUE(fileio::SaveCopyAs(path, d.doc.get(), d.state.get()));
    return path;
  }
  int Count(const char* name) const {
    int n = 0;
    for (const auto& c : canvas.calls) n += c.name == name;
    return n;
  }

  fs::path folder;
};

TEST_F(FilePreviewTest, FitShowsThePlanOrTheStoredPerspective) {
  StoredFileView plan;
  const ViewTransform t = FitViewToFile(plan, {0, 0, 0, 100, 50, 0}, {2, 2, 202, 102});
  EXPECT_EQ(t.m_nProjection, kPlan2D);
  // The extent, enlarged by 1.1, fits inside the client.
  int x1, y1, x2, y2;
  t.WorldToScreen(0, 0, &x1, &y1, 0);
  t.WorldToScreen(100, 50, &x2, &y2, 0);
  // Extent and client are both 2:1, so one scale serves both axes: 200 / (100 x 1.1) is about 1.82
  // pixels a unit, which makes the 100 units about 182 pixels wide, between the 150 and 200
  // checked here.
  EXPECT_GE(x1, 2);
  EXPECT_LE(x2, 202);
  EXPECT_GT(x2 - x1, 150);
  EXPECT_GE(y2, 2);
  EXPECT_LE(y1, 102);

  StoredFileView perspective;
  perspective.projection = kPerspective;
  perspective.camera = {35, 0, 0, 50, 0, 0, 0};
  const ViewTransform p = FitViewToFile(perspective, {-1, -1, 0, 1, 1, 40}, {0, 0, 200, 100});
  EXPECT_EQ(p.m_nProjection, kPerspective);
  EXPECT_NEAR(p.m_DepthMax, 50, 1e-6);
  EXPECT_NEAR(p.m_Proj3DScaleB, 0.2, 1e-9);
  EXPECT_NEAR(p.m_CameraExtra[2], 0, 1e-12);
  // The window is (-1, -1)-(1, 1) fitted to the client's proportions.
  EXPECT_LE(p.m_WinXMin, -1);
  EXPECT_GE(p.m_WinXMax, 1);
  // The client is twice as wide as high and the window is square, so only x has to widen. The
  // shorter side stays exactly 2, without the 1.1 used for the plan.
  EXPECT_NEAR(std::min(p.m_WinYMax - p.m_WinYMin, p.m_WinXMax - p.m_WinXMin), 2, 1e-9);

  // A single point: the window stays finite.
  const ViewTransform point = FitViewToFile(plan, {5, 5, 0, 5, 5, 0}, {0, 0, 50, 50});
  EXPECT_TRUE(std::isfinite(point.m_ScaleX));
}

TEST_F(FilePreviewTest, FillsShownDrawLayerByLayerFromTheTopLayerDown) {
  const int a = doc.AddLine(0, 10, 100, 10, 0, 0);
  const int b = doc.AddLine(0, 20, 100, 20, 0, 0);
  const int c = AddCircle(50, 50, 10, 5);
  OnLayer(a, 1);
  OnLayer(b, 2);
  OnLayer(c, 1);
  // Layer 2 goes first and layer 1 last, so layer 1 ends up on top; a and c share a layer and keep
  // their record order. With false as the flag the circle's fill changes nothing.
  EXPECT_EQ(FilePreviewOrder(doc, true), (std::vector<int>{b, a, c}));
  EXPECT_EQ(FilePreviewOrder(doc, false), (std::vector<int>{a, b, c}));
  // Without any fill the order is the records'.
  geometry::Set(doc.RecordAt(c), geometry::fields::circle::fillcolor, std::uint8_t{0});
  EXPECT_EQ(FilePreviewOrder(doc, true), (std::vector<int>{a, b, c}));
}

// A filled figure inside a package (a block's reference or a group of
// figures) counts as the drawing's own: the preview lays the layers as for
// a filled figure at the top level, so the lower layer stays on top.
TEST_F(FilePreviewTest, AFillInsideAPackageDrawsLayerByLayer) {
  const int a = doc.AddLine(0, 10, 100, 10.5, 0, 0);
  OnLayer(a, 1);
  const int circle = AddCircle(50.25, 50.75, 10.5, 5);
  const geometry::PrimitiveRecord* filled = doc.RecordAt(circle);
  const int n = filled->nrec();
  std::vector<geometry::PrimitiveRecord> run(static_cast<std::size_t>(n) + 1);
  run[0].set_type(geometry::OBJ_PACKAGE);
  run[0].set_nrec(static_cast<std::uint16_t>(n + 1));
  run[0].set_attr(static_cast<std::uint16_t>((run[0].attr() & ~geometry::kLayerMask) | 2));
  std::copy(filled, filled + n, run.begin() + 1);
  // The copy above has to come first, because filled points at this same record. Freeing the
  // original leaves the fill inside the package as the only one, so a top-level fill cannot bring
  // about the layer order by itself.
  doc.RecordAt(circle)->set_type(geometry::OBJ_FREE);
  const int package = doc.AddPrimitive(n + 1, run.data());
  ASSERT_GE(package, 0);
  EXPECT_EQ(FilePreviewOrder(doc, true), (std::vector<int>{package, a}));
  EXPECT_EQ(FilePreviewOrder(doc, false), (std::vector<int>{a, package}));
}

TEST_F(FilePreviewTest, NothingOrADamagedFileShowsTheBackgroundOnly) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // a preview opens it.
  std::ofstream(folder / "bad.MPX", std::ios::binary) << std::string(400, '\x5a');
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  for (const fs::path& path : {fs::path(), folder / "missing.MPX", folder / "bad.MPX"}) {
    FilePreview preview;
    preview.SetPath(path);
    EXPECT_FALSE(preview.loaded()) << path;
    canvas.calls.clear();
    preview.Paint(app, canvas, 120, 80);
    ASSERT_EQ(canvas.calls.size(), 1u) << path;
    EXPECT_EQ(canvas.calls[0].name, "FillRect");
    EXPECT_EQ(canvas.calls[0].args[4], static_cast<int>(app.settings.BackColor));
  }
  // The preview never asks or reports anything.
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(FilePreviewTest, AFileIsReadOncePerPathAndDrawnInsideTheDoubleFrame) {
  const fs::path path = WriteDrawing("TWO.MPX");
  FilePreview preview;
  preview.SetPath(path);
  ASSERT_TRUE(preview.loaded());
  preview.SetPath(path);
  EXPECT_EQ(preview.reads(), 1);
  for (int i = 0; i < 3; ++i) preview.Paint(app, canvas, 160, 100);
  EXPECT_EQ(preview.reads(), 1);
  canvas.calls.clear();
  preview.Paint(app, canvas, 160, 100);
  EXPECT_EQ(canvas.calls[0].name, "FillRect");
  // Both lines, then the eight edges of the frame.
  EXPECT_GE(Count("LineTo"), 2 + 8);
  std::vector<ColorValue> edges;
  for (const auto& c : canvas.calls)
    if (c.name == "LineTo") edges.push_back(c.pen.color);
  // Stepping back eight from end() is undefined for a shorter list, so the test stops here in that
  // case.
  ASSERT_GE(edges.size(), 8u);
  const std::vector<ColorValue> frame(edges.end() - 8, edges.end());
  // The frame comes last, over the figures, with two edges to a colour: black and white outside,
  // the two greys inside.
  EXPECT_EQ(frame, (std::vector<ColorValue>{Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(255, 255, 255),
                                            Rgb(255, 255, 255), Rgb(128, 128, 128),
                                            Rgb(128, 128, 128), Rgb(192, 192, 192),
                                            Rgb(192, 192, 192)}));
  // Every drawn point lies inside the frame.
  for (const auto& c : canvas.calls)
    if (c.name == "MoveTo" || c.name == "LineTo") {
      EXPECT_GE(c.args[0], 0);
      EXPECT_LT(c.args[0], 160);
      EXPECT_GE(c.args[1], 0);
      EXPECT_LT(c.args[1], 100);
    }
  // Another path reads again; an empty one forgets the drawing.
  preview.SetPath(WriteDrawing("OTHER.MPX"));
  EXPECT_EQ(preview.reads(), 2);
  preview.SetPath({});
  EXPECT_FALSE(preview.loaded());
}

}  // namespace
}  // namespace view
