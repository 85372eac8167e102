// The preview windows painted offscreen and compared with reference
// pictures made by tests/data/previews/make_previews.py from the shading
// rules alone; the dialogs' windows driven by the mouse.
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <unistd.h>

#include "render/library/qt/record_drag_data.h"
#include "render/library/record_text.h"
#include "render/lights/qt/light_editor_widgets.h"
#include "render/lights/spot_light_dialog.h"
#include "render/preview/qt/image_preview_widget.h"
#include "render/preview/tests/editor_test_support.h"
#include "platform/cp932.h"

namespace render {
namespace {

// Mouse events as the window system sends them.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  // The buttons still down once the event has happened: none after a release or during a plain
  // move, otherwise the given one.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                : type == QEvent::MouseMove && button == Qt::NoButton
                                    ? Qt::NoButton
                                    : Qt::MouseButtons(button);
  // Qt reports NoButton as the cause of a move even while a button is held; a drag shows only in
  // the held buttons.
  QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  // sendEvent delivers before it returns and takes no ownership, so the event can live on the
  // stack and results can be checked on the next line.
  QApplication::sendEvent(w, &event);
}
void Move(QWidget* w, QPoint at, bool held = false) {
  Send(w, QEvent::MouseMove, at, held ? Qt::LeftButton : Qt::NoButton);
}
void Press(QWidget* w, QPoint at) { Send(w, QEvent::MouseButtonPress, at); }
void Release(QWidget* w, QPoint at) { Send(w, QEvent::MouseButtonRelease, at); }
void DoubleClick(QWidget* w, QPoint at) { Send(w, QEvent::MouseButtonDblClick, at); }

// A file that cannot be read fails here by name. The null image then has no size, so ExpectMatches
// fails too instead of comparing nothing.
QImage Reference(const char* name) {
  QImage image(QString(ORV_TEST_DATA_DIR "/previews/") + name);
  EXPECT_FALSE(image.isNull()) << name;
  return image.convertToFormat(QImage::Format_RGB32);
}

// Every pixel within 1 per channel, except pixels on an edge of the
// reference (a neighbour more than 60 away), where the last bit of a double
// may fall either way. Returns the number of pixels compared.
int ExpectMatches(const QImage& painted, const QImage& reference) {
  EXPECT_EQ(painted.size(), reference.size());
  // Reading pixels outside either picture would be invalid, so a wrong size ends here. The 0 also
  // fails the callers' minimum counts.
  if (painted.size() != reference.size()) return 0;
  auto far = [](QRgb a, QRgb b, int limit) {
    return std::abs(qRed(a) - qRed(b)) > limit || std::abs(qGreen(a) - qGreen(b)) > limit ||
           std::abs(qBlue(a) - qBlue(b)) > limit;
  };
  int compared = 0, wrong = 0;
  const int w = reference.width(), h = reference.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb r = reference.pixel(x, y);
      bool edge = false;
      // Only the four direct neighbours count, and those outside the picture are passed over, so a
      // border pixel is not an edge by itself.
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && far(r, reference.pixel(nx, ny), 60)) edge = true;
      }
      // Skipped pixels stay out of the count, so the callers' minimum shows that the comparison
      // did not pass by skipping most of the picture.
      if (edge) continue;
      ++compared;
      // The order of the two tests matters: wrong goes up for each bad pixel, while only the first
      // five are printed.
      if (far(painted.pixel(x, y), r, 1) && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << painted.pixel(x, y)
                      << " instead of " << r;
    }
  EXPECT_EQ(wrong, 0);
  return compared;
}

// A hidden widget gets its resize event when it is shown, so show() comes before render().
// render() paints at once into the image, so no event loop has to run.
QImage Grab(QWidget& widget, int w, int h) {
  widget.resize(w, h);
  widget.show();
  QImage image(w, h, QImage::Format_RGB32);
  widget.render(&image);
  return image;
}

LightRecord Light(int kind, ColorBlock color, double a, double b, double kc, double kl, double kq,
                  double intensity) {
  // Fields without a parameter here start at zero, so each picture depends only on the values
  // passed in.
  LightRecord l{};
  l.Kind = kind;
  l.Diffuse = color;
  l.ConeA = a, l.ConeB = b;
  l.Kc = kc, l.Kl = kl, l.Kq = kq;
  l.Intensity = intensity;
  return l;
}

TEST(PreviewPictures, TheFloorMatchesItsReferences) {
  lights::LightPreview spot;
  spot.light = Light(4, {2, 255, 255, 255}, 45, 60, 1, 0, 0, 1);
  lights::LightPreviewWidget spot_widget(spot);
  // 120 x 80 is 9600 pixels, so fewer than a sixth may be skipped as edges; the limit for the 120
  // x 120 floor below has the same share.
  EXPECT_GT(ExpectMatches(Grab(spot_widget, 120, 80), Reference("floor_spot.ppm")), 8000);

  lights::LightPreview point;
  // Three different channel values make a mix-up of red, green and blue visible, which the white
  // spot light could not show.
  point.light = Light(2, {2, 255, 128, 64}, 0, 0, 1, 0.002, 0.00001, 1.5);
  lights::LightPreviewWidget point_widget(point);
  EXPECT_GT(ExpectMatches(Grab(point_widget, 120, 120), Reference("floor_point.ppm")), 12000);
}

TEST(PreviewPictures, TheBallMatchesItsReferences) {
  preview::ImagePreview fresh;
  preview::ImagePreviewWidget fresh_widget(fresh);
  // 100 x 160 is 16000 pixels. The limits are looser than for the floor because the checker's cell
  // borders are edges and drop out.
  EXPECT_GT(ExpectMatches(Grab(fresh_widget, 100, 160), Reference("ball_fresh.ppm")), 11000);

  preview::ImagePreview glass;
  MaterialRecord& m = glass.material;
  m.Diffuse = {2, 200, 120, 60};
  m.Specular = {2, 255, 255, 255};
  m.Emission = {2, 10, 0, 0};
  m.SpecularExponent = 20;
  m.Ambient = 0.2;
  m.Reflectivity = 0.3;
  m.Transparency = 0.5;
  m.RefractiveIndex = 1.5;
  preview::ImagePreviewWidget glass_widget(glass);
  EXPECT_GT(ExpectMatches(Grab(glass_widget, 100, 160), Reference("ball_glass.ppm")), 10000);

  preview::ImagePreview unlit;
  unlit.material.Diffuse = {2, 40, 160, 90};
  unlit.material.Transparency = 0.8;
  unlit.material.RefractiveIndex = 1.3;
  unlit.material.Flags = 1;
  preview::ImagePreviewWidget unlit_widget(unlit);
  EXPECT_GT(ExpectMatches(Grab(unlit_widget, 100, 160), Reference("ball_unlit.ppm")), 10000);

  // Disables the widget rather than the model, so this also checks that the change reaches the
  // painting. (50, 80) is the middle, where the ball was.
  unlit_widget.setEnabled(false);
  const QImage off = Grab(unlit_widget, 100, 160);
  EXPECT_EQ(off.pixel(50, 80), qRgb(255, 255, 255)) << "a disabled window is white";
}

// The process id keeps parallel runs out of each other's folder.
class PictureWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("orv_preview_widget_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(PictureWidget, PicturesAreFittedLabelledAndOpenedOnlyWhenDecoded) {
  exchange::raster::CDibImage image;
  ASSERT_TRUE(image.Create(40, 30, 24));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) image.SetPixel(x, y, {0, 0, 200, 0});
  const std::filesystem::path file = folder_ / "tile.bmp";
  ASSERT_TRUE(image.Save(file));

  preview::ImagePreview shown;
  shown.mode = preview::kPreviewTexture;
  SetFieldText(shown.material.Texture.Path, file.string());
  preview::ImagePreviewWidget widget(shown);
  std::vector<std::filesystem::path> opened;
  // Records the path instead of opening the file in a desktop program.
  widget.open_file = [&](const std::filesystem::path& f) { opened.push_back(f); };
  const QImage painted = Grab(widget, 200, 200);
  // The 40 x 30 picture fills the square's width but only three quarters of its height, so (100,
  // 90) hits it while row 15 lies in the white strip above.
  EXPECT_EQ(painted.pixel(100, 90), qRgb(0, 0, 200)) << "the picture in the middle of its square";
  EXPECT_EQ(painted.pixel(100, 15), qRgb(255, 255, 255)) << "above the 4:3 shape";
  // Read after Grab because the widget has laid out the model by then; the label starts 5 pixels
  // below the square.
  const int label_row = shown.picture_rect().bottom + 5;
  bool label_drawn = false;
  // The exact glyph pixels depend on the font, so one dark pixel in the 80 columns around the
  // middle is enough. The bound of 200 keeps the scan inside the image.
  for (int y = label_row; y < std::min(200, label_row + 16); ++y)
    for (int x = 60; x < 140; ++x)
      if (qGray(painted.pixel(x, y)) < 128) label_drawn = true;
  EXPECT_TRUE(label_drawn) << "\"40 * 30\" below the square";

  DoubleClick(&widget, QPoint(100, 100));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], file);

  // The widget refers to the caller's ImagePreview, so a changed path takes effect at the next
  // paint without building a new widget.
  SetFieldText(shown.material.Texture.Path, (folder_ / "missing.bmp").string());
  widget.update();
  EXPECT_EQ(Grab(widget, 200, 200).pixel(100, 90), qRgb(255, 255, 255));
  DoubleClick(&widget, QPoint(100, 100));
  shown.mode = preview::kPreviewBall;
  DoubleClick(&widget, QPoint(100, 100));
  EXPECT_EQ(opened.size(), 1u) << "nothing undecoded, and nothing from the ball";
}

using DialogWindows = testing::EditorTest;

TEST_F(DialogWindows, DraggingAConeEdgeWritesItsEdit) {
  lights::CSpotLightDlg dialog;
  // The angles are set before Open() so that the dialog starts with 45 and 60 in its edits.
  dialog.coneA = 45;
  dialog.coneB = 60;
  dialog.Open();
  int preview_paints = 0;
  // Hooked up after Open(), so painting during the opening is not counted.
  dialog.repaint_preview = [&] { ++preview_paints; };
  // The widget knows its edges only as 1 and 2; these two functions map them to the dialog's edits
  // for reading and writing. Writing through UserSetText makes a drag behave like typing.
  lights::SpotConeWidget cone(
      dialog.cone, [&](int edge) { return dialog.Text(edge == 1 ? lights::kSpotAngleA : lights::kSpotAngleB); },
      [&](int edge, const std::string& text) {
        dialog.UserSetText(edge == 1 ? lights::kSpotAngleA : lights::kSpotAngleB, text);
      });
  // The widget reports the end of a drag here, which is the one point in this test where a drag
  // asks for a preview repaint.
  cone.drag_ended = [&] { dialog.repaint_preview(); };
  const QImage painted = Grab(cone, 100, 60);
  EXPECT_EQ(painted.pixel(50, 30), qRgb(255, 0, 0)) << "the lamp";
  EXPECT_EQ(painted.pixel(50, 50), qRgb(128, 128, 128)) << "cone (a)";
  // Angles are measured from straight down at the lamp (50, 30). This pixel is 20 left and 15
  // below, atan(20 / 15) = 53 degrees, so it lies between 45 and 60.
  EXPECT_EQ(painted.pixel(30, 45), qRgb(192, 192, 192)) << "cone (b) outside (a)";
  EXPECT_EQ(painted.pixel(50, 10), qRgb(255, 255, 255)) << "above the lamp";

  // The (b) edge ends at (74, 43): grab it and drag it level with the lamp.
  Move(&cone, QPoint(74, 43));
  // Hovering alone picks the edge: (74, 43) is 24 right and 13 below the lamp, about 61.6 degrees,
  // close to the 60 degree edge.
  EXPECT_EQ(dialog.cone.hot_edge, 2);
  Press(&cone, QPoint(74, 43));
  // (90, 30) is level with the lamp, a quarter turn from straight down, hence 90. The move to (50,
  // 5) points straight up, hence 180.
  Move(&cone, QPoint(90, 30), true);
  EXPECT_EQ(dialog.Text(lights::kSpotAngleB), "90");
  EXPECT_EQ(preview_paints, 0) << "no preview repaint while dragging";
  Move(&cone, QPoint(50, 5), true);
  EXPECT_EQ(dialog.Text(lights::kSpotAngleB), "180");
  Release(&cone, QPoint(50, 5));
  EXPECT_EQ(preview_paints, 1);
  // The drag also went through the edit into the light that the preview draws, not just into the
  // text.
  EXPECT_DOUBLE_EQ(dialog.preview.light.ConeB, 180);

  dialog.UserSetText(lights::kSpotAngleA, "200");
  dialog.UserSetText(lights::kSpotAngleB, "200");
  EXPECT_EQ(Grab(cone, 100, 60).pixel(50, 50), qRgb(255, 255, 255)) << "200 draws no sector";
}

TEST_F(DialogWindows, DraggingTheCurveFitsTheCoefficients) {
  // With Kc at 1 the curve starts flat at the value 1, so the plot is filled up to its top and
  // (60, 60) is black.
  lights::CAttenuationDlg dialog;
  dialog.kc = 1;
  dialog.Open();
  lights::AttenuationCurveWidget curve(dialog);
  const QImage painted = Grab(curve, 136, 136);
  EXPECT_EQ(painted.pixel(60, 60), qRgb(0, 0, 0)) << "a full band under the value 1";
  EXPECT_EQ(painted.pixel(18, 18), qRgb(255, 0, 0)) << "the handle P0";
  // Set directly, so the fit works from a known third point and the drag changes just one handle.
  dialog.curve.point[2].value = 0.25;
  Press(&curve, QPoint(116, 20));
  Move(&curve, QPoint(68, 68), true);
  // The edit's text is compared, so its eight decimals are checked along with the fitted value.
  EXPECT_EQ(dialog.Text(lights::kAttKl), "0.00020000");
  Release(&curve, QPoint(68, 68));
  // The release must end the drag, or later moves without a button would go on changing the
  // coefficients.
  EXPECT_FALSE(dialog.curve.dragging);
}

TEST(RecordDragData, LibraryDataCarriesTextFileAndMarker) {
  LightRecord light{};
  // The record's text fields hold CP932, so the UTF-8 literal is converted before it is stored.
  SetFieldText(light.Name, platform::Utf8ToCp932("照明"));
  light.Kind = 2;
  const std::string text = library::LightRecordText(light);
  // The call returns a bare pointer that the test owns, so unique_ptr frees it.
  std::unique_ptr<QMimeData> data(library::MakeLibraryDragData(text, "/lib/Light/照明.lig"));
  EXPECT_TRUE(data->hasText());
  ASSERT_EQ(data->urls().size(), 1);
  EXPECT_EQ(data->urls()[0].toLocalFile(), QStringLiteral("/lib/Light/照明.lig"));
  // Data from the library is copied even when the second argument is false; the plain record text
  // below moves in that case and copies only with true.
  EXPECT_EQ(library::LibraryDropAction(data.get(), false), Qt::CopyAction);
  const std::optional<std::string> back = library::RecordTextOf(data.get());
  ASSERT_TRUE(back);
  LightRecord read{};
  // Reads the text back into an empty record, so the matching name must have come through the drag
  // data.
  ASSERT_TRUE(library::ReadLightRecordText(*back, &read));
  EXPECT_EQ(FieldText(read.Name), FieldText(light.Name));

  std::unique_ptr<QMimeData> plain(library::MakeRecordTextData(text));
  EXPECT_FALSE(library::HasLibraryMarker(plain.get()));
  EXPECT_EQ(library::LibraryDropAction(plain.get(), false), Qt::MoveAction);
  EXPECT_EQ(library::LibraryDropAction(plain.get(), true), Qt::CopyAction);
  // Missing data yields no text instead of being dereferenced.
  EXPECT_FALSE(library::RecordTextOf(nullptr));
}

}  // namespace
}  // namespace render
