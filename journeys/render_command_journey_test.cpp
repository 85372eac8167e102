// The rendering menu's commands through the real window, on the cuboid of
// the ray-trace journeys: each dialog's OK and キャンセル, then a picture
// rendered, saved as BMP and read with Pillow, where the command's effect
// shows. The settings' picture size and rehearsal divisor, the background
// colour in the corners, the fog colour over the cuboid, a rendering
// stopped half way and resumed, the render file written, changed over and
// read back, a part of the view rendered alone, a camera that centres the
// cuboid and the series rendered from it; the library entries written as
// files and read back, and lights placed, read from the saved drawing.
#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/raytrace_steps.h"
#include "platform/numbers.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::PillowPicture;
using RGB = std::array<int, 3>;

// The picture of the stop journey: of many rows, so that rows stay to be
// rendered after the first one shows.
constexpr int kStopWidth = 1280, kStopHeight = 960;
// The supersampling window of the stop journey, in rays across and down.
constexpr std::uint32_t kStopRays = 9;

// One edit of a dialog: the control and the text typed over it, or the
// control clicked when the text is null.
struct ControlEdit {
  int id;
  const char* text;
};

// The rendering menu's item opens the dialog titled `title`; the edits
// are made and the dialog closed with `button`.
void EditDialog(journeys::Journey& journey, const QStringList& item, const QString& title,
                const std::vector<ControlEdit>& edits, const char* button) {
  SCOPED_TRACE(title.toStdString() + " " + button);
  QStringList path{QStringLiteral("レンダリング")};
  path += item;
  journey.Menu(path);
  ASSERT_TRUE(journeys::DialogTitled(journey, title))
      << "no dialog \"" << title.toStdString() << "\": " << journey.ActiveDialogTitle().toStdString();
  for (const ControlEdit& edit : edits) {
    if (edit.text)
      journeys::TypeOverControl(journey, edit.id, edit.text);
    else
      journeys::ClickControl(journey, edit.id);
  }
  journey.ClickDialogButton(QString::fromUtf8(button));
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "the dialog stays after " << button;
}

// The rendering menu's item run to its end from the drawing's window and
// its picture saved under `name` and read back; the drawing's window is
// active again afterwards.
PillowPicture RenderAndRead(journeys::Journey& journey, const QString& item, const char* name) {
  SCOPED_TRACE(item.toStdString());
  PillowPicture read;
  QMdiSubWindow* window = journeys::OpenRayTraceFromMenu(journey, item);
  if (!window) return read;
  EXPECT_TRUE(journeys::WaitForRenderingEnd(journey, window, 40000))
      << "the rendering does not end: " << window->windowTitle().toStdString();
  const std::filesystem::path picture = journey.folder() / name;
  if (!journeys::SaveRayTracePicture(journey, picture)) return read;
  read = journeys::ReadWithPillow(picture);
  EXPECT_TRUE(read.error.empty()) << read.error;
  EXPECT_EQ(read.format, "BMP");
  EXPECT_TRUE(journeys::BackToTheDrawing(journey)) << "Ctrl+Tab left the ray-trace window active";
  return read;
}

std::string Text(const RGB& c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// The settings' dialog: the fixed picture size and the rehearsal's own
// divisor taken with OK, another size dropped with キャンセル. The rendering
// has the size given with OK, and the rehearsal a quarter of it (1/√16 of
// each side), both showing the cuboid where the plan view's camera puts it.
TEST(RenderSettingsJourney, SizeAndRehearsalDivisorTakenWithOkOnly) {
  journeys::Journey journey(std::chrono::seconds(120));
  ASSERT_NO_FATAL_FAILURE(journeys::StartOnCuboid(journey, 80, 60));
  const QString title = QStringLiteral("レンダリングの設定");
  const QStringList item{QStringLiteral("レンダリングの設定")};
  ASSERT_NO_FATAL_FAILURE(
      EditDialog(journey, item, title, {{1008, "128"}, {1009, "96"}, {1749, nullptr}, {1933, "16"}}, "OK"));
  ASSERT_NO_FATAL_FAILURE(EditDialog(journey, item, title, {{1008, "72"}, {1009, "54"}, {1747, nullptr}},
                                     "キャンセル"));
  view::DrawingView* drawing = journeys::DrawingViewOf(journey);
  ASSERT_NE(drawing, nullptr);

  struct Row {
    const char* item;
    int width, height;
  };
  for (const Row& row : {Row{"開始", 128, 96}, Row{"リハーサル", 32, 24}}) {
    SCOPED_TRACE(row.item);
    const journeys::PlanCamera camera(*drawing, row.width, row.height);
    const PillowPicture read =
        RenderAndRead(journey, QString::fromUtf8(row.item), row.width == 128 ? "FULL.bmp" : "REHEARSAL.bmp");
    ASSERT_TRUE(read.error.empty());
    EXPECT_EQ(read.width, row.width);
    EXPECT_EQ(read.height, row.height);
    if (read.width == row.width && read.height == row.height)
      EXPECT_EQ(journeys::SilhouetteMismatches(read, camera, 1.5), std::string());
  }
}

// The background's colour page: the colour typed and OK is what every ray
// that hits nothing gets, so the picture's corners; a colour typed and
// キャンセル changes nothing. The render file written then keeps the colour:
// another colour set with OK shows in the next picture, and the file read
// back brings the first colour back. Either file dialog's キャンセル, a name
// typed, writes nothing and reads nothing.
TEST(BackgroundJourney, ColourTakenWithOkFillsTheCornersAndTheRenderFileBringsItBack) {
  journeys::Journey journey(std::chrono::seconds(150));
  ASSERT_NO_FATAL_FAILURE(journeys::StartOnCuboid(journey, 80, 60));
  view::DrawingView* drawing = journeys::DrawingViewOf(journey);
  ASSERT_NE(drawing, nullptr);
  const journeys::PlanCamera camera(*drawing, 80, 60);
  const QString title = QStringLiteral("背景の設定");
  const QStringList item{QStringLiteral("背景")};
  const auto colour = [&](const char* r, const char* g, const char* b, const char* button) {
    EditDialog(journey, item, title, {{1657, nullptr}, {1745, r}, {1746, g}, {1747, b}}, button);
  };
  const auto corners_of = [&](const char* name) {
    const PillowPicture read = RenderAndRead(journey, QStringLiteral("開始"), name);
    EXPECT_EQ(journeys::SilhouetteMismatches(read, camera, 1.5), std::string()) << name;
    return read.width > 0 ? read.At(0, 0) : RGB{-1, -1, -1};
  };
  ASSERT_NO_FATAL_FAILURE(colour("200", "30", "60", "OK"));
  ASSERT_NO_FATAL_FAILURE(colour("10", "220", "40", "キャンセル"));
  EXPECT_EQ(Text(corners_of("RED.bmp")), "200,30,60") << "the background given with OK";

  // 書き込み: the four tables into a render file of the user's naming.
  const std::filesystem::path file = journey.folder() / "LOOK.mml";
  const auto type_name = [&](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(file.string()));
  };
  journey.AnswerNextDialog(type_name);
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("書き込み")});
  EXPECT_TRUE(journey.answers_used()) << "書き込み showed no file dialog";
  ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(file) && journey.ActiveDialog() == nullptr; }))
      << "no render file written at " << file;
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  const auto bytes_of = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string written = bytes_of(file);

  // Either file dialog's キャンセル with a name typed: nothing written, nothing
  // read, no dialog left and no command running.
  const auto cancel_with_name = [&](const std::filesystem::path& name) {
    return [&journey, name](QWidget* dialog) {
      ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr) << "not a file dialog: " << dialog->windowTitle().toStdString();
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr) << "the file dialog has no name field";
      QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromStdString(name.string()));
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      QAbstractButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
      ASSERT_NE(cancel, nullptr) << "the file dialog has no cancel button";
      QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
      EXPECT_TRUE(journey.WaitUntil([&] { return !dialog->isVisible(); }, 3000)) << "キャンセル left the file dialog open";
    };
  };
  const std::filesystem::path dropped = journey.folder() / "DROPPED.mml";
  journey.AnswerNextDialog(cancel_with_name(dropped));
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("書き込み")});
  EXPECT_TRUE(journey.answers_used()) << "書き込み showed no file dialog";
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs on";
  EXPECT_FALSE(std::filesystem::exists(dropped)) << "書き込み's キャンセル wrote " << dropped;
  EXPECT_EQ(bytes_of(file), written) << "書き込み's キャンセル changed the file written before";

  ASSERT_NO_FATAL_FAILURE(colour("10", "220", "40", "OK"));
  EXPECT_EQ(Text(corners_of("GREEN.bmp")), "10,220,40") << "the background given with OK after the file";

  journey.AnswerNextDialog(cancel_with_name(file));
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("読み込み")});
  EXPECT_TRUE(journey.answers_used()) << "読み込み showed no file dialog";
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs on";
  EXPECT_EQ(Text(corners_of("KEPT.bmp")), "10,220,40") << "読み込み's キャンセル read the render file";

  // 読み込み: the written file brings the first background back.
  journey.AnswerNextDialog(type_name);
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("読み込み")});
  EXPECT_TRUE(journey.answers_used()) << "読み込み showed no file dialog";
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(Text(corners_of("READ.bmp")), "200,30,60") << "the background of the render file read back";
}

// How far a colour lies from another, channel by channel.
int Apart(const RGB& a, const RGB& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The fog switched on, exponential, in a colour of its own: every ray that
// hits nothing takes the fog's colour instead of the background's, and
// the cuboid's face goes toward the fog's colour as the density grows,
// until it is lost in it. Another colour typed and キャンセル changes
// nothing.
TEST(FogJourney, DenserFogTakesTheFaceTowardItsColourAndMissedRaysTakeIt) {
  journeys::Journey journey(std::chrono::seconds(150));
  ASSERT_NO_FATAL_FAILURE(journeys::StartOnCuboid(journey, 80, 60));
  view::DrawingView* drawing = journeys::DrawingViewOf(journey);
  ASSERT_NE(drawing, nullptr);
  const journeys::PlanCamera camera(*drawing, 80, 60);
  const QString title = QStringLiteral("フォグ設定");
  const QStringList item{QStringLiteral("フォグ")};
  double c0, r0, c1, r1;
  camera.Project(journeys::kCuboidX - journeys::kCuboidHalf, journeys::kCuboidY + journeys::kCuboidHalf, &c0, &r0);
  camera.Project(journeys::kCuboidX + journeys::kCuboidHalf, journeys::kCuboidY - journeys::kCuboidHalf, &c1, &r1);
  const int mid_x = static_cast<int>((c0 + c1) / 2), mid_y = static_cast<int>((r0 + r1) / 2);

  // Without the fog the cuboid has a colour of its own on the background.
  const PillowPicture clear = RenderAndRead(journey, QStringLiteral("開始"), "CLEAR.bmp");
  ASSERT_EQ(journeys::SilhouetteMismatches(clear, camera, 1.5), std::string());
  const RGB fog{40, 90, 250};
  ASSERT_NE(clear.At(mid_x, mid_y), fog);
  ASSERT_NE(clear.At(0, 0), fog);

  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("フォグ")});
  ASSERT_TRUE(journeys::DialogTitled(journey, title)) << journey.ActiveDialogTitle().toStdString();
  auto* on = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, 1670));
  ASSERT_NE(on, nullptr) << "no switch 有効";
  EXPECT_FALSE(on->isChecked()) << "a new drawing's fog is on";
  journeys::ClickControl(journey, 1670);
  EXPECT_TRUE(on->isChecked());
  for (const ControlEdit& edit : std::vector<ControlEdit>{{1657, nullptr}, {1471, "40"}, {1653, "90"}, {1652, "250"}})
    edit.text ? journeys::TypeOverControl(journey, edit.id, edit.text) : journeys::ClickControl(journey, edit.id);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  ASSERT_NO_FATAL_FAILURE(
      EditDialog(journey, item, title, {{1471, "250"}, {1653, "250"}, {1652, "0"}}, "キャンセル"));

  // Densities from thin to thick, each set with OK and rendered.
  RGB before = clear.At(mid_x, mid_y);
  int row = 0;
  for (const char* density : {"0.000002", "0.00002", "0.01"}) {
    SCOPED_TRACE(std::string("density ") + density);
    ASSERT_NO_FATAL_FAILURE(EditDialog(journey, item, title, {{1470, density}}, "OK"));
    const std::string name = "FOG" + std::to_string(++row) + ".bmp";
    const PillowPicture fogged = RenderAndRead(journey, QStringLiteral("開始"), name.c_str());
    ASSERT_EQ(fogged.width, 80);
    ASSERT_EQ(fogged.height, 60);
    EXPECT_EQ(Text(fogged.At(0, 0)), Text(fog)) << "a ray that hits nothing is not the fog's colour";
    const RGB face = fogged.At(mid_x, mid_y);
    EXPECT_LT(Apart(face, fog), Apart(before, fog))
        << "the face at " << Text(face) << " is no nearer the fog than " << Text(before);
    before = face;
  }
  EXPECT_EQ(Text(before), Text(fog)) << "the face is not lost in the thickest fog";
}

// The rendering tool bar's buttons of stopping and resuming.
constexpr int kStopButton = 33194, kResumeButton = 33195;

// Whether the rendering tool bar's button is enabled; the button states
// follow the window's on the frame's next idle pass, which a user waits for.
bool ButtonOffered(journeys::Journey& journey, int id, bool offered) {
  return journey.WaitUntil(
      [&] {
        QToolButton* button = journeys::ShownToolButton(journey, id);
        return button && button->isEnabled() == offered;
      },
      3000);
}

// The rows of `part` that are the same as the row of `whole`.
std::vector<bool> RowsAlike(const PillowPicture& part, const PillowPicture& whole) {
  std::vector<bool> alike;
  if (part.width != whole.width || part.height != whole.height) return alike;
  const std::size_t row = static_cast<std::size_t>(part.width) * 3;
  for (int y = 0; y < part.height; ++y)
    alike.push_back(std::equal(part.rgb.begin() + y * row, part.rgb.begin() + (y + 1) * row, whole.rgb.begin() + y * row));
  return alike;
}

// Stopping while the picture is being rendered leaves it partly done and
// the program idle, with 再開 offered; 再開 renders the rest from where it
// stopped, so the picture ends as a whole one, the rows done before the
// stop unchanged. The user clicks 停止 the moment the window shows its
// first row done and the bar offers it, which leaves the rows to come
// undone on any machine (many rays a pixel), and 再開 on the same bar. The background is given a colour of its
// own first, so that rows not yet rendered cannot pass for the background.
TEST(RenderStopJourney, StopLeavesThePicturePartlyDoneAndResumeFinishesIt) {
  journeys::Journey journey(std::chrono::seconds(240));
  // The rendering tool bar shown, as a user who works with it keeps it.
  journey.SetSetting("ToolBar11", "bVisible", 1u);
  // Smoothed by many rays a pixel: the rows after the first take long
  // beside the moment the key takes.
  journey.SetSetting("Raytrace", "Anti", 1u);
  journey.SetSetting("Raytrace", "AntiWidth", kStopRays);
  journey.SetSetting("Raytrace", "AntiHeight", kStopRays);
  ASSERT_NO_FATAL_FAILURE(journeys::StartOnCuboid(journey, kStopWidth, kStopHeight));
  view::DrawingView* drawing = journeys::DrawingViewOf(journey);
  ASSERT_NE(drawing, nullptr);
  const journeys::PlanCamera camera(*drawing, kStopWidth, kStopHeight);
  ASSERT_NO_FATAL_FAILURE(EditDialog(journey, {QStringLiteral("背景")}, QStringLiteral("背景の設定"),
                                     {{1657, nullptr}, {1745, "200"}, {1746, "30"}, {1747, "60"}}, "OK"));
  ASSERT_NE(journeys::ShownToolButton(journey, kStopButton), nullptr) << "the rendering tool bar shows no 停止";
  EXPECT_TRUE(ButtonOffered(journey, kStopButton, false)) << "停止 offered with nothing rendering";

  journeys::RenderingWatch watch(journey);
  bool stopped_at_row = false;
  // At the first row done the user reaches for 停止 on the rendering tool
  // bar as soon as the bar offers it.
  watch.on_row = [&](int) {
    if (stopped_at_row || !watch.window()) return;
    stopped_at_row = true;
    ASSERT_TRUE(ButtonOffered(journey, kStopButton, true)) << "停止 not offered while rendering";
    journeys::ClickToolButton(journey, kStopButton);
  };
  QMdiSubWindow* window = journeys::OpenRayTraceFromMenu(journey, QStringLiteral("開始"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(journey.WaitUntil([&] { return watch.ended(); }, 120000)) << "the rendering does not end";
  ASSERT_TRUE(stopped_at_row) << "the window showed no row done";
  watch.on_row = nullptr;
  const std::vector<int> rows_before_stop = watch.rows();
  ASSERT_TRUE(journeys::WaitForRenderingEnd(journey, window, 40000)) << "停止 did not stop the rendering";
  EXPECT_TRUE(ButtonOffered(journey, kResumeButton, true)) << "再開 not offered after the stop";
  EXPECT_TRUE(ButtonOffered(journey, kStopButton, false)) << "停止 still offered after it stopped";
  ASSERT_TRUE(journeys::SaveRayTracePicture(journey, journey.folder() / "STOPPED.bmp"));
  const PillowPicture stopped = journeys::ReadWithPillow(journey.folder() / "STOPPED.bmp");
  ASSERT_TRUE(stopped.error.empty()) << stopped.error;
  EXPECT_NE(journeys::SilhouetteMismatches(stopped, camera, 1.5), std::string()) << "the picture was done whole";

  watch.Reset();
  journeys::ClickToolButton(journey, kResumeButton);
  ASSERT_TRUE(journey.WaitUntil([&] { return watch.ended(); }, 120000)) << "the resumed rendering does not end";
  ASSERT_TRUE(journeys::WaitForRenderingEnd(journey, window, 40000)) << "the resumed rendering does not end";
  EXPECT_FALSE(watch.rows().empty()) << "再開 rendered no row";
  EXPECT_TRUE(ButtonOffered(journey, kResumeButton, false)) << "再開 still offered after the whole picture";
  ASSERT_TRUE(journeys::SaveRayTracePicture(journey, journey.folder() / "RESUMED.bmp"));
  const PillowPicture resumed = journeys::ReadWithPillow(journey.folder() / "RESUMED.bmp");
  ASSERT_TRUE(resumed.error.empty()) << resumed.error;
  // The background given, as the smoothing's weights sum it (within 1).
  const RGB corner = resumed.At(0, 0);
  EXPECT_TRUE(std::abs(corner[0] - 200) <= 1 && std::abs(corner[1] - 30) <= 1 && std::abs(corner[2] - 60) <= 1)
      << Text(corner);
  EXPECT_EQ(journeys::SilhouetteMismatches(resumed, camera, 1.5), std::string());
  const std::vector<bool> alike = RowsAlike(stopped, resumed);
  ASSERT_EQ(alike.size(), static_cast<std::size_t>(kStopHeight));
  for (int row : rows_before_stop)
    if (row >= 0 && row < kStopHeight) EXPECT_TRUE(alike[static_cast<std::size_t>(row)]) << "row " << row << ", shown done before the stop, changed on resuming";
  EXPECT_FALSE(alike.back()) << "the last row was rendered before the stop";

  // The program answers: a command starts and ends in the drawing.
  ASSERT_TRUE(journeys::BackToTheDrawing(journey));
  journey.TypeLine(QStringLiteral("DEL"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("DEL"));
  journey.RightClick(journey.ViewPoint(0.1, 0.1));
  EXPECT_TRUE(journey.running_command().isEmpty());
}

// What differs in a section picture from the section between the corners
// `from` and `to`: inside it the background and the cuboid's face, outside it
// nothing rendered. Empty when the picture is right.
std::string SectionFaults(const PillowPicture& read, const journeys::PlanCamera& camera,
                          journeys::DrawingPoint from, journeys::DrawingPoint to, RGB background) {
  double s0, t0, s1, t1, c0, r0, c1, r1;
  camera.Project(from.x, from.y, &s0, &t0);
  camera.Project(to.x, to.y, &s1, &t1);
  camera.Project(journeys::kCuboidX - journeys::kCuboidHalf, journeys::kCuboidY + journeys::kCuboidHalf, &c0, &r0);
  camera.Project(journeys::kCuboidX + journeys::kCuboidHalf, journeys::kCuboidY - journeys::kCuboidHalf, &c1, &r1);
  const double margin = 2;
  std::string wrong;
  int rendered_face = 0, rendered_background = 0;
  for (int y = 0; y < read.height; ++y)
    for (int x = 0; x < read.width; ++x) {
      const RGB at = read.At(x, y);
      const bool in_section = x > s0 + margin && x < s1 - margin && y > t0 + margin && y < t1 - margin;
      const bool out_of_section = x < s0 - margin || x > s1 + margin || y < t0 - margin || y > t1 + margin;
      const bool on_face = x > c0 + margin && x < c1 - margin && y > r0 + margin && y < r1 - margin;
      const bool off_face = x < c0 - margin || x > c1 + margin || y < r0 - margin || y > r1 + margin;
      std::string fault;
      if (out_of_section && (at == background || (on_face && at != RGB{0, 0, 0})))
        fault = "rendered outside the section";
      if (in_section && off_face && at != background) fault = "not the background inside the section";
      if (in_section && on_face && (at == background || at == RGB{0, 0, 0})) fault = "no face inside the section";
      rendered_face += in_section && on_face;
      rendered_background += in_section && off_face;
      if (!fault.empty() && wrong.empty())
        wrong = fault + " at " + std::to_string(x) + "," + std::to_string(y) + ": " + Text(at);
    }
  if (!wrong.empty())
    return wrong + " (section " + std::to_string(s0) + "," + std::to_string(t0) + " - " + std::to_string(s1) + "," +
           std::to_string(t1) + ")";
  if (rendered_face == 0) return "the section holds none of the cuboid";
  if (rendered_background == 0) return "the section holds none of the background";
  return {};
}

// 部分レンダリング: the right button at the first corner brings the dialog,
// whose キャンセル ends the command with no window; two corners clicked
// around the cuboid's left half render only that
// part of the picture (the fixed size of the settings): inside it the
// background colour given first and the cuboid's face, outside it nothing
// rendered.
TEST(SectionRenderJourney, RightButtonBringsTheDialogAndTwoCornersRenderOnlyThatPart) {
  journeys::Journey journey(std::chrono::seconds(120));
  ASSERT_NO_FATAL_FAILURE(journeys::StartOnCuboid(journey, 80, 60));
  view::DrawingView* drawing = journeys::DrawingViewOf(journey);
  ASSERT_NE(drawing, nullptr);
  const journeys::PlanCamera camera(*drawing, 80, 60);
  ASSERT_NO_FATAL_FAILURE(EditDialog(journey, {QStringLiteral("背景")}, QStringLiteral("背景の設定"),
                                     {{1657, nullptr}, {1745, "200"}, {1746, "30"}, {1747, "60"}}, "OK"));
  const RGB background{200, 30, 60};

  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("部分レンダリング")});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("矩形範囲の基点を指示"))) << journey.prompt().toStdString();
  journey.RightClick(journey.ViewPoint(0.5, 0.5));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("部分レンダリング")))
      << "the right button brought no dialog: " << journey.ActiveDialogTitle().toStdString();
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";
  EXPECT_EQ(journeys::RayTraceSubWindow(journey), nullptr) << "キャンセル opened a ray-trace window";

  // The section: from left of the cuboid to its middle, above and below it.
  const journeys::DrawingPoint from{journeys::kCuboidX - journeys::kCuboidHalf - 6000,
                                    journeys::kCuboidY + journeys::kCuboidHalf + 6000};
  const journeys::DrawingPoint to{journeys::kCuboidX, journeys::kCuboidY - journeys::kCuboidHalf - 6000};
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("部分レンダリング")});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("矩形範囲の基点を指示")));
  journey.Click(from);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("矩形範囲の終点を指示"))) << journey.prompt().toStdString();
  // The press at the end corner opens the window at once; the button is
  // let go over whatever is under the pointer then.
  int end_x = 0, end_y = 0;
  journey.ViewPixel(to, &end_x, &end_y);
  const QPoint end_on_screen = journey.view()->mapToGlobal(QPoint(end_x, end_y));
  journey.Press(to);
  if (QWidget* under = QApplication::widgetAt(end_on_screen))
    QTest::mouseRelease(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(end_on_screen));
  QMdiSubWindow* window = nullptr;
  ASSERT_TRUE(journey.WaitUntil([&] { return (window = journeys::RayTraceSubWindow(journey)) != nullptr; }))
      << "the two corners opened no ray-trace window";
  ASSERT_TRUE(journeys::WaitForRenderingEnd(journey, window, 40000)) << window->windowTitle().toStdString();
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs on";
  const std::filesystem::path path = journey.folder() / "SECTION.bmp";
  ASSERT_TRUE(journeys::SaveRayTracePicture(journey, path));
  const PillowPicture read = journeys::ReadWithPillow(path);
  ASSERT_TRUE(read.error.empty()) << read.error;
  ASSERT_EQ(read.width, 80);
  ASSERT_EQ(read.height, 60);

  EXPECT_EQ(SectionFaults(read, camera, from, to, background), std::string());
}

// 部分レンダリング with both corners typed at its prompts (the right half of
// the cuboid this time): the typed points are taken as the corners and the
// window renders only that part.
TEST(SectionRenderJourney, TypedCornersRenderOnlyThatPart) {
  journeys::Journey journey(std::chrono::seconds(120));
  ASSERT_NO_FATAL_FAILURE(journeys::StartOnCuboid(journey, 80, 60));
  view::DrawingView* drawing = journeys::DrawingViewOf(journey);
  ASSERT_NE(drawing, nullptr);
  const journeys::PlanCamera camera(*drawing, 80, 60);
  ASSERT_NO_FATAL_FAILURE(EditDialog(journey, {QStringLiteral("背景")}, QStringLiteral("背景の設定"),
                                     {{1657, nullptr}, {1745, "40"}, {1746, "160"}, {1747, "90"}}, "OK"));
  const RGB background{40, 160, 90};

  const journeys::DrawingPoint from{journeys::kCuboidX, journeys::kCuboidY + journeys::kCuboidHalf + 6000};
  const journeys::DrawingPoint to{journeys::kCuboidX + journeys::kCuboidHalf + 6000,
                                  journeys::kCuboidY - journeys::kCuboidHalf - 6000};
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("部分レンダリング")});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("矩形範囲の基点を指示"))) << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*%1,%2").arg(from.x).arg(from.y));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("矩形範囲の終点を指示")))
      << "the typed base point was not taken: " << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*%1,%2").arg(to.x).arg(to.y));
  QMdiSubWindow* window = nullptr;
  ASSERT_TRUE(journey.WaitUntil([&] { return (window = journeys::RayTraceSubWindow(journey)) != nullptr; }))
      << "the typed corners opened no ray-trace window: " << journey.prompt().toStdString();
  ASSERT_TRUE(journeys::WaitForRenderingEnd(journey, window, 40000)) << window->windowTitle().toStdString();
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs on";
  const std::filesystem::path path = journey.folder() / "TYPED.bmp";
  ASSERT_TRUE(journeys::SaveRayTracePicture(journey, path));
  const PillowPicture read = journeys::ReadWithPillow(path);
  ASSERT_TRUE(read.error.empty()) << read.error;
  ASSERT_EQ(read.width, 80);
  ASSERT_EQ(read.height, 60);
  EXPECT_EQ(SectionFaults(read, camera, from, to, background), std::string());
}

// A control of the library window's pages (their ids repeat the window's
// own buttons', so the window itself is not searched).
QWidget* PageControl(journeys::Journey& journey, int id) {
  QWidget* dialog = journey.ActiveDialog();
  if (!dialog) return nullptr;
  for (ui::DialogWidget* page : dialog->findChildren<ui::DialogWidget*>()) {
    QWidget* control = page->isVisible() ? page->ControlWidget(id) : nullptr;
    if (control && control->isVisible()) return control;
  }
  return nullptr;
}

QString EditText(QWidget* control) {
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit && control) edit = control->findChild<QLineEdit*>();
  return edit ? edit->text() : QStringLiteral("(no edit)");
}

// The library root's item of the window's folder tree clicked, so that
// saving goes into it and its files are listed.
void ChooseLibraryRoot(journeys::Journey& journey) {
  QWidget* dialog = journey.ActiveDialog();
  ASSERT_NE(dialog, nullptr);
  auto* tree = dialog->findChild<QTreeWidget*>();
  ASSERT_NE(tree, nullptr) << "no folder tree in " << dialog->windowTitle().toStdString();
  ASSERT_GT(tree->topLevelItemCount(), 0) << "the folder tree is empty";
  const QRect place = tree->visualItemRect(tree->topLevelItem(0));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
  ASSERT_TRUE(journey.WaitUntil([&] { return tree->currentItem() == tree->topLevelItem(0); }));
}

// The light and the material library: a name and a colour typed on the
// first page and 保存 write a file of one line of that name into the library
// root chosen in the tree, holding the name and the colour; the window
// closed and opened again starts on the default, and the file clicked in
// its list brings the name and the colour back.
TEST(LibraryJourney, EntrySavedIntoTheRootIsAFileThatBringsItBack) {
  journeys::Journey journey(std::chrono::seconds(120));
  struct Row {
    const char* family;  // the submenu of the rendering menu
    const char* title;
    const char* section;
    const char* extension;
    const char *name, *red, *green, *blue;
  };
  const Row rows[] = {{"ライト", "ライトライブラリ", "LightLibrary", ".lig", "deskA", "12", "34", "56"},
                      {"材質", "材質ライブラリ", "MaterialLibrary", ".mat", "oakB", "78", "90", "101"}};
  for (const Row& row : rows) {
    const std::filesystem::path root = journey.folder() / row.section;
    std::filesystem::create_directories(root);
    journey.SetSetting(row.section, "Root", root.string());
  }
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    const QStringList path{QStringLiteral("レンダリング"), QString::fromUtf8(row.family),
                           QStringLiteral("ライブラリの編集")};
    journey.Menu(path);
    ASSERT_TRUE(journeys::DialogTitled(journey, QString::fromUtf8(row.title))) << journey.ActiveDialogTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(ChooseLibraryRoot(journey));
    journeys::TypeOver(PageControl(journey, 1003), QString::fromUtf8(row.name));
    journeys::TypeOver(PageControl(journey, 1711), QString::fromUtf8(row.red));
    journeys::TypeOver(PageControl(journey, 1712), QString::fromUtf8(row.green));
    journeys::TypeOver(PageControl(journey, 1688), QString::fromUtf8(row.blue));
    journey.ClickDialogButton(QStringLiteral("保存"));
    const std::filesystem::path file =
        journey.folder() / row.section / (std::string(row.name) + row.extension);
    ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(file); })) << "no file " << file;

    // One line of tab-separated fields: the name one of them, the colour
    // three in a row.
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == '\t') fields.emplace_back();
      else if (c != '\r') fields.back() += c;
    }
    EXPECT_NE(std::find(fields.begin(), fields.end(), row.name), fields.end()) << "no name in " << line;
    bool colour = false;
    for (std::size_t at = 0; at + 2 < fields.size(); ++at)
      colour |= fields[at] == row.red && fields[at + 1] == row.green && fields[at + 2] == row.blue;
    EXPECT_TRUE(colour) << "no colour " << row.red << " " << row.green << " " << row.blue << " in " << line;

    // Closed and opened again: the default; the file from the list.
    journey.Escape();
    ASSERT_TRUE(journeys::DialogsClosed(journey)) << "Escape left " << journey.ActiveDialogTitle().toStdString();
    journey.Menu(path);
    ASSERT_TRUE(journeys::DialogTitled(journey, QString::fromUtf8(row.title)));
    EXPECT_NE(EditText(PageControl(journey, 1003)), QString::fromUtf8(row.name)) << "the window did not start anew";
    ASSERT_NO_FATAL_FAILURE(ChooseLibraryRoot(journey));
    auto* list = journey.ActiveDialog()->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr) << "no file list";
    QListWidgetItem* item = nullptr;
    ASSERT_TRUE(journey.WaitUntil([&] {
      const auto found = list->findItems(QString::fromUtf8(row.name), Qt::MatchExactly);
      return !found.isEmpty() && (item = found.front()) != nullptr;
    })) << "the list does not show " << row.name;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    EXPECT_TRUE(journey.WaitUntil([&] { return EditText(PageControl(journey, 1003)) == QString::fromUtf8(row.name); }))
        << "the name shown: " << EditText(PageControl(journey, 1003)).toStdString();
    EXPECT_EQ(EditText(PageControl(journey, 1711)).toStdString(), row.red);
    EXPECT_EQ(EditText(PageControl(journey, 1712)).toStdString(), row.green);
    EXPECT_EQ(EditText(PageControl(journey, 1688)).toStdString(), row.blue);
    journey.Escape();
    ASSERT_TRUE(journeys::DialogsClosed(journey)) << "Escape left " << journey.ActiveDialogTitle().toStdString();
  }
}

// ライト/設定: the light's number and kind chosen in its dialog and OK, then
// its place clicked (and for a parallel light the point it shines toward);
// placing goes on until the right button brings the dialog back, whose
// キャンセル ends the command. The saved drawing, read back independently,
// holds each light placed with its number and points.
TEST(LightSetJourney, LightsPlacedWithTheNumberAndKindChosen) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  struct Row {
    const char *number, *kind;
    std::vector<journeys::DrawingPoint> clicks;
  };
  const Row rows[] = {{"3", "点光源", {{30000, 12000}}}, {"4", "平行光源", {{10000, 8000}, {20000, 30000}}}};
  const QString title = QStringLiteral("ライトの設定");
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("ライト"), QStringLiteral("設定")});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.kind) + " " + row.number);
    ASSERT_TRUE(journeys::DialogTitled(journey, title)) << journey.ActiveDialogTitle().toStdString();
    journeys::TypeOver(journeys::DialogControl(journey, 1709), QString::fromLatin1(row.number));
    journeys::ChooseWithKeys(journeys::DialogControl(journey, 1722), QString::fromUtf8(row.kind));
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journeys::DialogsClosed(journey)) << "the dialog stays after OK";
    ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LIGHTSET"))) << journey.running_command().toStdString();
    for (const journeys::DrawingPoint& at : row.clicks) journey.Click(at);
    EXPECT_FALSE(journey.running_command().isEmpty()) << "placing ended after one light";
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
  }
  ASSERT_TRUE(journeys::DialogTitled(journey, title)) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lights.size(), 2u);
  // Where each click landed (the pixel it went to), on the ground.
  const auto text = [](double x, double y, double z) {
    return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)) + "," +
           std::to_string(std::lround(z));
  };
  const auto saved_text = [&](const std::array<double, 3>& p) { return text(p[0], p[1], p[2]); };
  const auto landed = [&](journeys::DrawingPoint at) {
    const journeys::DrawingPoint l = journey.Landed(at);
    return text(l.x, l.y, 0);
  };
  EXPECT_EQ(saved.lights[0].number, 3);
  EXPECT_EQ(saved_text(saved.lights[0].position), landed(rows[0].clicks[0]));
  EXPECT_EQ(saved_text(saved.lights[0].toward), "0,0,0") << "a point light shines nowhere in particular";
  EXPECT_EQ(saved.lights[1].number, 4);
  EXPECT_EQ(saved_text(saved.lights[1].position), landed(rows[1].clicks[0]));
  EXPECT_EQ(saved_text(saved.lights[1].toward), landed(rows[1].clicks[1]));
  // And the landing itself is near what was asked.
  for (std::size_t at = 0; at < 2; ++at)
    EXPECT_LT(std::hypot(saved.lights[at].position[0] - rows[at].clicks[0].x,
                         saved.lights[at].position[1] - rows[at].clicks[0].y),
              journeys::kClickTolerance);
}

// The middle of what the picture shows on its background (the corner's
// colour), in pixels; (-1, -1) when it shows nothing.
std::pair<double, double> MiddleOfFigure(const PillowPicture& picture) {
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  const RGB background = picture.At(0, 0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y) != background)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  if (right < 0) return {-1, -1};
  return {(left + right) / 2.0, (top + bottom) / 2.0};
}

// カメラ: a camera added from the current view, named, and given an eye
// high above the cuboid's middle looking straight down at it; 現在窓 shows
// the drawing through it, so that a rendering puts the cuboid in the
// middle of the picture (the plan view shows it off the middle). The saved
// drawing, read back independently, holds the camera; 連続レンダリング
// renders it into a picture of the camera's name in the folder given.
TEST(CameraJourney, CameraAboveTheCuboidCentresItAndContinuousRenderingWritesItsPicture) {
  journeys::Journey journey(std::chrono::seconds(150));
  ASSERT_NO_FATAL_FAILURE(journeys::StartOnCuboid(journey, 80, 60));
  const PillowPicture plan = RenderAndRead(journey, QStringLiteral("開始"), "PLAN.bmp");
  const auto [plan_x, plan_y] = MiddleOfFigure(plan);
  ASSERT_GT(std::hypot(plan_x - 39.5, plan_y - 29.5), 5) << "the plan view already centres the cuboid";

  // 連続レンダリング without a camera: the message, nothing rendered.
  QString told;
  journeys::AnswerMessageBoxWithin(&told);
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("連続レンダリング")});
  EXPECT_TRUE(journey.WaitUntil([&] { return !told.isEmpty(); })) << "no message without a camera";
  EXPECT_EQ(journeys::RayTraceSubWindow(journey), nullptr);

  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("カメラ")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("カメラの設定"))) << journey.ActiveDialogTitle().toStdString();
  journeys::ClickControl(journey, 1687);
  const std::string x = std::to_string(static_cast<int>(journeys::kCuboidX));
  const std::string y = std::to_string(static_cast<int>(journeys::kCuboidY));
  for (const ControlEdit& edit : std::vector<ControlEdit>{{1123, "TOPCAM"},
                                                          {1029, x.c_str()},
                                                          {1030, y.c_str()},
                                                          {1031, "400000"},
                                                          {1032, x.c_str()},
                                                          {1033, y.c_str()},
                                                          {1034, "0"}})
    journeys::TypeOverControl(journey, edit.id, edit.text);
  journeys::ClickControl(journey, 1738);
  journeys::ClickControl(journey, 1674);
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "現在窓 left the dialog";

  const PillowPicture above = RenderAndRead(journey, QStringLiteral("開始"), "ABOVE.bmp");
  const auto [above_x, above_y] = MiddleOfFigure(above);
  EXPECT_LT(std::hypot(above_x - 39.5, above_y - 29.5), 2) << "the cuboid lands at " << above_x << "," << above_y;

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.cameras.size(), 1u);
  EXPECT_EQ(saved.cameras[0].name, "TOPCAM");
  EXPECT_NEAR(saved.cameras[0].eye[2], 400000, 1);
  EXPECT_NEAR(saved.cameras[0].target[0], journeys::kCuboidX, 1);
  EXPECT_NEAR(saved.cameras[0].target[1], journeys::kCuboidY, 1);

  const std::filesystem::path out = journey.folder() / "series";
  std::filesystem::create_directories(out);
  // Its dialog is modal: answered while it shows.
  QString series_title;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    series_title = dialog->windowTitle();
    journeys::TypeOverControl(journey, 1719, out.string().c_str());
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("連続レンダリング")});
  EXPECT_TRUE(journey.answers_used()) << "連続レンダリング showed no dialog";
  EXPECT_EQ(series_title, QStringLiteral("連続レンダリング"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  const std::filesystem::path picture = out / "TOPCAM.bmp";
  QMdiSubWindow* window = nullptr;
  ASSERT_TRUE(journey.WaitUntil([&] { return (window = journeys::RayTraceSubWindow(journey)) != nullptr; }))
      << "連続レンダリング opened no window";
  // The series ends with its caption on "初期化中...", the state posted
  // after each saved picture; the picture read whole is the sign.
  PillowPicture series;
  ASSERT_TRUE(journey.WaitUntil(
      [&] { return std::filesystem::exists(picture) && (series = journeys::ReadWithPillow(picture)).error.empty(); },
      40000))
      << "no picture " << picture << ": " << series.error;
  EXPECT_EQ(series.format, "BMP");
  EXPECT_EQ(series.width, 80);
  EXPECT_EQ(series.height, 60);
  const auto [series_x, series_y] = MiddleOfFigure(series);
  EXPECT_LT(std::hypot(series_x - 39.5, series_y - 29.5), 2) << "the cuboid lands at " << series_x << "," << series_y;

  // The program answers: a command starts and ends in the drawing.
  ASSERT_TRUE(journeys::BackToTheDrawing(journey));
  journey.TypeLine(QStringLiteral("DEL"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("DEL"));
  journey.RightClick(journey.ViewPoint(0.1, 0.1));
  EXPECT_TRUE(journey.running_command().isEmpty());
}

// The camera dialog's turn and move buttons, each pressed once on a camera
// straight above the cuboid, 400000 up: the eye and target edits show where
// each press took them (the move step 1000, the turn step 10 degrees, half
// of it up and down; Ctrl turns the target around the eye, the other way),
// and the camera saved with 現在窓 is the last of them.
TEST(CameraJourney, TurnAndMoveButtonsMoveTheSavedCamera) {
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(journeys::StartOnCuboid(journey, 80, 60));
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("カメラ")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("カメラの設定"))) << journey.ActiveDialogTitle().toStdString();
  journeys::ClickControl(journey, 1687);
  for (const ControlEdit& edit : std::vector<ControlEdit>{
           {1123, "NAVCAM"}, {1029, "18000"}, {1030, "26000"}, {1031, "400000"}, {1032, "18000"}, {1033, "26000"}, {1034, "0"}})
    journeys::TypeOverControl(journey, edit.id, edit.text);
  journeys::ClickControl(journey, 1738);

  struct Press {
    const char* button;
    int id;
    bool ctrl;
    std::array<double, 3> eye, target;
  } presses[] = {
      {"後", 1681, false, {18000, 26000, 401000}, {18000, 26000, 1000}},
      {"↓", 1677, false, {18000, -8862.30, 399477.88}, {18000, 26000, 1000}},
      {"→", 1679, false, {24053.77, -8332.66, 399477.88}, {18000, 26000, 1000}},
      {"Ctrl+←", 1678, true, {24053.77, -8332.66, 399477.88}, {12130.17, 24427.18, 1000}},
      {"前", 1680, false, {24023.97, -8250.76, 398481.68}, {12100.36, 24509.08, 3.81}},
  };
  const int shown[6] = {1029, 1030, 1031, 1032, 1033, 1034};
  for (const Press& press : presses) {
    SCOPED_TRACE(press.button);
    QWidget* button = journeys::DialogControl(journey, press.id);
    ASSERT_NE(button, nullptr) << "no button " << press.id;
    QTest::mouseClick(button, Qt::LeftButton, press.ctrl ? Qt::ControlModifier : Qt::NoModifier,
                      button->rect().center());
    for (int k = 0; k < 6; ++k) {
      const double expected = k < 3 ? press.eye[k] : press.target[k - 3];
      const QString text = EditText(journeys::DialogControl(journey, shown[k]));
      bool number = false;
      const double value = text.toDouble(&number);
      EXPECT_TRUE(number && std::abs(value - expected) < 0.05)
          << "edit " << shown[k] << " shows " << text.toStdString() << ", not " << expected;
    }
  }
  journeys::ClickControl(journey, 1674);
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "現在窓 left the dialog";
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs on";

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.cameras.size(), 1u);
  EXPECT_EQ(saved.cameras[0].name, "NAVCAM");
  const Press& last = presses[std::size(presses) - 1];
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(saved.cameras[0].eye[k], last.eye[k], 1) << "eye " << k;
    EXPECT_NEAR(saved.cameras[0].target[k], last.target[k], 1) << "target " << k;
  }
}

// Whether the one line of a library file holds a tab-separated field that
// reads as `value`.
bool LibraryLineHolds(const std::filesystem::path& file, double value, double tolerance) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  std::string field;
  for (char c : line + '\t') {
    if (c == '\t') {
      double read = 0;
      if (platform::ParseDoubleExact(field, &read) && std::abs(read - value) < tolerance) return true;
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  ADD_FAILURE() << "the line: " << line;
  return false;
}

// The light library's "図面" beside the cone angle (a): the window steps
// aside for three points typed in the drawing (the angle's centre and its
// two sides, 37 degrees apart), comes back showing that angle, and 保存
// writes it into the light's file.
TEST(LibraryJourney, ConeAngleMeasuredInTheDrawingIsSavedWithTheLight) {
  journeys::Journey journey(std::chrono::seconds(90));
  const std::filesystem::path root = journey.folder() / "LightLibrary";
  std::filesystem::create_directories(root);
  journey.SetSetting("LightLibrary", "Root", root.string());
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const QString title = QStringLiteral("ライトライブラリ");
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("ライト"), QStringLiteral("ライブラリの編集")});
  ASSERT_TRUE(journeys::DialogTitled(journey, title)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_NO_FATAL_FAILURE(ChooseLibraryRoot(journey));
  journeys::TypeOver(PageControl(journey, 1003), QStringLiteral("coneM"));
  auto* tabs = journey.ActiveDialog()->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr) << "the window has no pages";
  ASSERT_GE(tabs->count(), 2);
  QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
  ASSERT_TRUE(journey.WaitUntil([&] { return PageControl(journey, 1708) != nullptr; })) << "no 図面 by the cone angle";
  QWidget* pick = PageControl(journey, 1708);
  QTest::mouseClick(pick, Qt::LeftButton, Qt::NoModifier, pick->rect().center());
  for (const auto& [prompt, point] : std::vector<std::pair<QString, QString>>{
           {QStringLiteral("角度の中心を指示"), QStringLiteral("*0,0")},
           {QStringLiteral("角度の一点目を指示"), QStringLiteral("*1000,0")},
           {QStringLiteral("角度の二点目を指示"), QStringLiteral("*798.635510047,601.815023152")}}) {
    ASSERT_TRUE(journeys::PromptShows(journey, prompt, 3000)) << journey.prompt().toStdString();
    journey.TypeLine(point);
  }
  ASSERT_TRUE(journeys::DialogTitled(journey, title)) << "the library did not come back: " << journey.prompt().toStdString();
  tabs = journey.ActiveDialog()->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  if (tabs->currentIndex() != 1) QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
  ASSERT_TRUE(journey.WaitUntil([&] { return PageControl(journey, 1708) != nullptr; })) << "no cone angle shown";
  EXPECT_NEAR(EditText(PageControl(journey, 1470)).toDouble(), 37, 1e-3) << EditText(PageControl(journey, 1470)).toStdString();
  QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
  ASSERT_TRUE(journey.WaitUntil([&] { return PageControl(journey, 1003) != nullptr; })) << "no first page";
  EXPECT_EQ(EditText(PageControl(journey, 1003)), QStringLiteral("coneM")) << "the pick lost the typed name";
  journey.ClickDialogButton(QStringLiteral("保存"));
  const std::filesystem::path file = root / "coneM.lig";
  ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(file); })) << "no file " << file;
  EXPECT_TRUE(LibraryLineHolds(file, 37, 1e-3)) << "no cone angle 37 in the light's file";
  journey.Escape();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "Escape left " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs on";
}

// The material library's "図面" beside the texture's tile width: two points
// typed in the drawing (5142.08 apart in space), the window comes back
// showing that length, and 保存 writes it into the material's file.
TEST(LibraryJourney, TileWidthMeasuredInTheDrawingIsSavedWithTheMaterial) {
  journeys::Journey journey(std::chrono::seconds(90));
  const std::filesystem::path root = journey.folder() / "MaterialLibrary";
  std::filesystem::create_directories(root);
  journey.SetSetting("MaterialLibrary", "Root", root.string());
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const QString title = QStringLiteral("材質ライブラリ");
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("材質"), QStringLiteral("ライブラリの編集")});
  ASSERT_TRUE(journeys::DialogTitled(journey, title)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_NO_FATAL_FAILURE(ChooseLibraryRoot(journey));
  journeys::TypeOver(PageControl(journey, 1003), QStringLiteral("tileM"));
  // The texture's page: the first that shows a picture path (the ids of the
  // buttons repeat across the pages).
  const auto texture_page = [&]() -> bool {
    auto* tabs = journey.ActiveDialog() ? journey.ActiveDialog()->findChild<QTabBar*>() : nullptr;
    if (!tabs) return false;
    for (int tab = 0; tab < tabs->count(); ++tab) {
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
      if (journey.WaitUntil([&] { return PageControl(journey, 1719) != nullptr; }, 1000)) return true;
    }
    return false;
  };
  ASSERT_TRUE(texture_page()) << "no page shows a picture path";
  QWidget* pick = PageControl(journey, 1671);
  ASSERT_TRUE(pick->isEnabled()) << "the tile width's 図面 is disabled";
  QTest::mouseClick(pick, Qt::LeftButton, Qt::NoModifier, pick->rect().center());
  for (const auto& [prompt, point] : std::vector<std::pair<QString, QString>>{
           {QStringLiteral("参照する一点目を指示"), QStringLiteral("*0,0,0")},
           {QStringLiteral("参照する二点目を指示"), QStringLiteral("*3000,4000,1200")}}) {
    ASSERT_TRUE(journeys::PromptShows(journey, prompt, 3000)) << journey.prompt().toStdString();
    journey.TypeLine(point);
  }
  ASSERT_TRUE(journeys::DialogTitled(journey, title)) << "the library did not come back: " << journey.prompt().toStdString();
  ASSERT_TRUE(texture_page()) << "no texture page after the pick";
  const double length = std::sqrt(3000.0 * 3000 + 4000.0 * 4000 + 1200.0 * 1200);
  EXPECT_NEAR(EditText(PageControl(journey, 1659)).toDouble(), length, 0.01) << EditText(PageControl(journey, 1659)).toStdString();
  journey.ClickDialogButton(QStringLiteral("保存"));
  const std::filesystem::path file = root / "tileM.mat";
  ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(file); })) << "no file " << file;
  EXPECT_TRUE(LibraryLineHolds(file, length, 0.01)) << "no tile width " << length << " in the material's file";
  journey.Escape();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "Escape left " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs on";
}

}  // namespace
