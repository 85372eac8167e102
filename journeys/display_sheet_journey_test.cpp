// The 3D display sheet ("３次元表示 : NAME", opened by 3D on a cuboid placed
// with CUBE) steering the perspective through its own buttons and fields:
// each button of its navigation page is clicked and the camera the saved
// header keeps (read back independently) has moved as that button moves it
// (the lens by the focus step, eye and target together by the move step,
// the eye about the target by the turn steps), while the pan buttons leave
// the camera and shift the picture by a quarter of the view. On the
// position page, typed fields reach the view with 表示更新 and are dropped
// when the sheet is closed with 閉じる; "=" copies the target into the eye,
// which the sheet moves off the target; Escape goes back to the 2D plan.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Journey;
using V3 = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kCubeX = 30000, kCubeY = 20000;

QWidget* Sheet() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("３次元表示 : "))) return w;
  return nullptr;
}

// The shown control `id` of the sheet or of its shown page.
QWidget* SheetControl(int id) {
  QWidget* sheet = Sheet();
  if (!sheet) return nullptr;
  QList<ui::DialogWidget*> pages = sheet->findChildren<ui::DialogWidget*>();
  if (auto* self = qobject_cast<ui::DialogWidget*>(sheet)) pages.prepend(self);
  for (ui::DialogWidget* page : pages) {
    QWidget* control = page->isVisible() ? page->ControlWidget(id) : nullptr;
    if (control && control->isVisible()) return control;
  }
  return nullptr;
}

void ClickSheetControl(Journey& journey, int id) {
  QWidget* control = SheetControl(id);
  ASSERT_NE(control, nullptr) << "the sheet shows no control " << id;
  QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
  journey.Settle();
}

void ChooseSheetPage(Journey& journey, const QString& label) {
  QWidget* sheet = Sheet();
  ASSERT_NE(sheet, nullptr) << "no sheet";
  auto* tabs = sheet->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr) << "the sheet has no tabs";
  for (int tab = 0; tab < tabs->count(); ++tab)
    if (tabs->tabText(tab).remove(QLatin1Char('&')).trimmed() == label) {
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
      journey.Settle();
      return;
    }
  ADD_FAILURE() << "no page " << label.toStdString();
}

QString SheetText(int id) {
  QWidget* control = SheetControl(id);
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit && control) edit = control->findChild<QLineEdit*>();
  return edit ? edit->text() : QString();
}

// The user's click on the main window after the sheet took the activation.
void BackToTheMainWindow(Journey& journey) {
  journey.frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&journey.frame(), 2000)) << "the main window does not become active";
  journey.WaitUntil([&] {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == &journey.frame();
  }, 2000);
}

struct Camera {
  int projection = -1;
  double lens = 0;
  V3 eye{}, target{};
};

// Ctrl+S from the main window, and the camera the independent reader finds.
Camera SavedCamera(Journey& journey) {
  BackToTheMainWindow(journey);
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  Camera c;
  c.projection = saved.projection;
  if (saved.camera.size() == 7) {
    c.lens = saved.camera[0];
    c.eye = {saved.camera[1], saved.camera[2], saved.camera[3]};
    c.target = {saved.camera[4], saved.camera[5], saved.camera[6]};
  } else {
    ADD_FAILURE() << "the saved header holds no camera";
  }
  return c;
}

std::string Describe(const Camera& c) {
  char text[240];
  std::snprintf(text, sizeof text, "kind %d lens %.6g eye (%.6g, %.6g, %.6g) target (%.6g, %.6g, %.6g)",
                c.projection, c.lens, c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2]);
  return text;
}

V3 Minus(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Length(V3 a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
// The eye's azimuth and elevation about the target, in degrees.
double Azimuth(const Camera& c) {
  const V3 d = Minus(c.eye, c.target);
  return std::atan2(d[1], d[0]) * 180 / kPi;
}
double Elevation(const Camera& c) {
  const V3 d = Minus(c.eye, c.target);
  return std::atan2(d[2], std::hypot(d[0], d[1])) * 180 / kPi;
}

void ExpectNear(V3 got, V3 want, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-3) << what << " [" << k << "]";
}

// Where the cuboid's ink (blue, the current colour of a new drawing)
// begins on the view's picture: its leftmost column and topmost row.
struct InkCorner {
  int left = -1, top = -1;
};
InkCorner InkOf(Journey& journey) {
  journey.Settle();
  const QImage picture = journey.ViewPicture().convertToFormat(QImage::Format_RGB32);
  InkCorner ink{picture.width(), picture.height()};
  bool any = false;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      if (qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c) + 40) {
        ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y);
        any = true;
      }
    }
  EXPECT_TRUE(any) << "the view shows no cuboid";
  return ink;
}

// A cuboid placed as a user places it, the south-east view fitted to it,
// then 3D: the perspective and its sheet.
void StartOnACuboidWithTheSheet(Journey& journey) {
  journey.SetSetting("Cube", "xSize", std::string("6000"));
  journey.SetSetting("Cube", "ySize", std::string("2000"));
  journey.SetSetting("Cube", "zSize", std::string("3000"));
  journeys::StartWith3D(journey, "SHEET.MPX");
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_TRUE(journeys::DialogShown(journey)) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*%1,%2").arg(kCubeX).arg(kCubeY));
  journey.Escape();
  ASSERT_TRUE(journeys::DialogShown(journey)) << "Escape did not bring CUBE's dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "CUBE runs on";
  journey.TypeLine(QStringLiteral("SE"));
  journey.TypeLine(QStringLiteral("PLAN"));
  journey.TypeLine(QStringLiteral("3D"));
  ASSERT_TRUE(journey.WaitUntil([] { return Sheet() != nullptr; })) << "3D shows no 3D display sheet";
}

}  // namespace

TEST(DisplaySheetJourney, NavigationButtonsMoveTheSavedCamera) {
  Journey journey(std::chrono::seconds(200));
  StartOnACuboidWithTheSheet(journey);
  if (HasFatalFailure()) return;
  ChooseSheetPage(journey, QStringLiteral("ﾅﾋﾞｹﾞｰｼｮﾝ"));
  Camera before = SavedCamera(journey);
  ASSERT_EQ(before.projection, 7) << "3D does not show the perspective";

  // The steps of a fresh installation: move 1000, turn 10 (5 up and down),
  // lens 10.
  using Check = std::function<void(const Camera& before, const Camera& after)>;
  const auto same_camera = [](const Camera& b, const Camera& a) {
    EXPECT_NEAR(a.lens, b.lens, 1e-9);
    ExpectNear(a.eye, b.eye, "eye");
    ExpectNear(a.target, b.target, "target");
  };
  const auto lens_by = [](double step) -> Check {
    return [step](const Camera& b, const Camera& a) {
      EXPECT_NEAR(a.lens, b.lens + step, 1e-9);
      ExpectNear(a.eye, b.eye, "eye");
      ExpectNear(a.target, b.target, "target");
    };
  };
  const auto moved_by = [](double step) -> Check {
    return [step](const Camera& b, const Camera& a) {
      const V3 look = Minus(b.target, b.eye);
      const double l = Length(look);
      const V3 d{step * look[0] / l, step * look[1] / l, step * look[2] / l};
      ExpectNear(a.eye, {b.eye[0] + d[0], b.eye[1] + d[1], b.eye[2] + d[2]}, "eye");
      ExpectNear(a.target, {b.target[0] + d[0], b.target[1] + d[1], b.target[2] + d[2]}, "target");
      EXPECT_NEAR(a.lens, b.lens, 1e-9);
    };
  };
  const auto turned_by = [](double azimuth, double elevation) -> Check {
    return [=](const Camera& b, const Camera& a) {
      ExpectNear(a.target, b.target, "target");
      EXPECT_NEAR(Length(Minus(a.eye, a.target)), Length(Minus(b.eye, b.target)), 1e-3) << "the eye's distance";
      EXPECT_NEAR(Azimuth(a), Azimuth(b) + azimuth, 1e-6) << "azimuth";
      EXPECT_NEAR(Elevation(a), Elevation(b) + elevation, 1e-6) << "elevation";
      EXPECT_NEAR(a.lens, b.lens, 1e-9);
    };
  };
  struct Row {
    int id;
    const char* label;
    Check check;
  };
  const Row rows[] = {
      {1110, "望遠", lens_by(10)},          {1111, "広角", lens_by(-10)},
      {1116, "前進", moved_by(1000)},       {1117, "後退", moved_by(-1000)},
      {1114, "上", turned_by(0, 5)},        {1115, "下", turned_by(0, -5)},
      {1112, "左", turned_by(-10, 0)},      {1113, "右", turned_by(10, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ClickSheetControl(journey, row.id);
    const Camera after = SavedCamera(journey);
    EXPECT_EQ(after.projection, 7);
    row.check(before, after);
    if (HasFailure()) ADD_FAILURE() << "before " << Describe(before) << "\nafter  " << Describe(after);
    before = after;
  }

  // The pans move the picture by a quarter of the view and leave the
  // camera: ↑ shows what lies above, so the cuboid goes down; ↓ brings it
  // back; ← and → likewise across.
  const QSize size = journey.ViewPicture().size();
  struct Pan {
    int id;
    const char* label;
    int dx, dy;  // the ink's expected shift in quarters of the view
  };
  for (const Pan& pan : {Pan{1106, "↑", 0, 1}, Pan{1107, "↓", 0, -1}, Pan{1108, "←", 1, 0}, Pan{1109, "→", -1, 0}}) {
    SCOPED_TRACE(pan.label);
    BackToTheMainWindow(journey);
    const InkCorner was = InkOf(journey);
    ClickSheetControl(journey, pan.id);
    BackToTheMainWindow(journey);
    const InkCorner now = InkOf(journey);
    EXPECT_NEAR(now.left - was.left, pan.dx * size.width() / 4.0, 2) << "across";
    EXPECT_NEAR(now.top - was.top, pan.dy * size.height() / 4.0, 2) << "up and down";
    const Camera after = SavedCamera(journey);
    same_camera(before, after);
    before = after;
  }
}

TEST(DisplaySheetJourney, TypedCameraAppliedOrDroppedAndEscapeGoesBackToThePlan) {
  Journey journey(std::chrono::seconds(200));
  StartOnACuboidWithTheSheet(journey);
  if (HasFatalFailure()) return;
  ChooseSheetPage(journey, QStringLiteral("位置"));
  const Camera opened = SavedCamera(journey);

  // The fields show the view's camera as the sheet opens on it.
  EXPECT_NEAR(SheetText(1019).toDouble(), opened.eye[0], 1e-3) << SheetText(1019).toStdString();
  EXPECT_NEAR(SheetText(1024).toDouble(), opened.target[2], 1e-3) << SheetText(1024).toStdString();

  const auto type_camera = [&](const char* lens, V3 eye, V3 target) {
    journeys::TypeOver(SheetControl(1028), QString::fromLatin1(lens));
    for (int k = 0; k < 3; ++k) {
      journeys::TypeOver(SheetControl(1019 + k), QString::number(eye[k]));
      journeys::TypeOver(SheetControl(1022 + k), QString::number(target[k]));
    }
  };

  // 表示更新 applies what was typed.
  type_camera("35", {42000, 4000, 9000}, {30000, 20000, 1500});
  ClickSheetControl(journey, 4);
  Camera c = SavedCamera(journey);
  EXPECT_EQ(c.projection, 7);
  EXPECT_NEAR(c.lens, 35, 1e-9);
  ExpectNear(c.eye, {42000, 4000, 9000}, "typed eye");
  ExpectNear(c.target, {30000, 20000, 1500}, "typed target");

  // The "=" buttons of one side, three times: that side takes the other's
  // coordinates, which its edits show, and the sheet moves the eye off
  // the target by 1000 along each axis.
  struct Copy {
    const char* name;
    int first_button, to, from;  // the buttons, the edits copied into and from
    V3 eye, target;              // the camera 表示更新 then gives
  };
  const Copy copies[] = {
      {"the eye takes the target", 1451, 1019, 1022, {31000, 21000, 2500}, {30000, 20000, 1500}},
      {"the target takes the eye", 1454, 1022, 1019, {43000, 5000, 10000}, {42000, 4000, 9000}},
  };
  for (const Copy& copy : copies) {
    SCOPED_TRACE(copy.name);
    type_camera("35", {42000, 4000, 9000}, {30000, 20000, 1500});
    for (int k = 0; k < 3; ++k) ClickSheetControl(journey, copy.first_button + k);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(SheetText(copy.to + k), SheetText(copy.from + k)) << "the edit does not show the copy, axis " << k;
    ClickSheetControl(journey, 4);
    c = SavedCamera(journey);
    ExpectNear(c.eye, copy.eye, "eye");
    ExpectNear(c.target, copy.target, "target");
  }
  const Camera applied = c;

  // Typed and closed with 閉じる: the view keeps its camera and its
  // perspective; opened again with 3DD, the fields show that camera.
  type_camera("90", {1, 2, 3}, {4, 5, 6});
  ClickSheetControl(journey, 1);
  ASSERT_TRUE(journey.WaitUntil([] { return Sheet() == nullptr; })) << "閉じる leaves the sheet";
  c = SavedCamera(journey);
  EXPECT_EQ(c.projection, 7) << "閉じる left the perspective";
  EXPECT_NEAR(c.lens, applied.lens, 1e-9) << "the typed lens reached the view";
  ExpectNear(c.eye, applied.eye, "eye after 閉じる");
  ExpectNear(c.target, applied.target, "target after 閉じる");
  journey.TypeLine(QStringLiteral("3DD"));
  ASSERT_TRUE(journey.WaitUntil([] { return Sheet() != nullptr; })) << "3DD does not open the sheet again";
  EXPECT_NEAR(SheetText(1019).toDouble(), applied.eye[0], 1e-3) << SheetText(1019).toStdString();
  EXPECT_NEAR(SheetText(1028).toDouble(), applied.lens, 1e-3) << SheetText(1028).toStdString();

  // Escape on the sheet: the typed values go, and the view goes back to
  // the 2D plan.
  type_camera("120", {7, 8, 9}, {1, 1, 1});
  QWidget* lens = SheetControl(1028);
  ASSERT_NE(lens, nullptr);
  QTest::keyClick(lens->findChild<QLineEdit*>() ? lens->findChild<QLineEdit*>() : lens, Qt::Key_Escape);
  // The sheet hands the return to the plan to the view after the key.
  ASSERT_TRUE(journey.WaitUntil([&] { return Sheet() == nullptr && journey.view()->transform().m_nProjection == 0; }))
      << "Escape leaves the sheet or the perspective";
  c = SavedCamera(journey);
  EXPECT_EQ(c.projection, 0) << "Escape did not go back to the 2D plan";
  EXPECT_NEAR(c.lens, applied.lens, 1e-9) << "the typed lens reached the view";
  ExpectNear(c.eye, applied.eye, "eye after Escape");
}

// The position page's two "図面" buttons: each asks for its point in the
// drawing with its prompt, a typed point is taken whole (the view shows the
// perspective), the page's edits show it, and 表示更新 gives the view that
// camera, read back from the saved drawing.
TEST(DisplaySheetJourney, EyeAndTargetPickedInTheDrawingGoIntoTheSavedCamera) {
  Journey journey(std::chrono::seconds(200));
  StartOnACuboidWithTheSheet(journey);
  if (HasFatalFailure()) return;
  ChooseSheetPage(journey, QStringLiteral("位置"));
  const Camera opened = SavedCamera(journey);
  ASSERT_EQ(opened.projection, 7) << "3D does not show the perspective";

  struct Pick {
    const char* what;
    int button;
    const char* prompt;
    const char* typed;
    int first_edit;  // the edits x, y, z that show the picked point
    V3 eye, target;  // the camera 表示更新 then gives
  };
  const V3 eye{41000, -3000, 8000}, target{29000, 21000, 1200};
  const Pick picks[] = {
      {"eye", 1675, "視点位置を指示", "*41000,-3000,8000", 1019, eye, opened.target},
      {"target", 1321, "注視点を指示", "*29000,21000,1200", 1022, eye, target},
  };
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.what);
    if (!Sheet()) {
      journey.TypeLine(QStringLiteral("3DD"));
      ASSERT_TRUE(journey.WaitUntil([] { return Sheet() != nullptr; })) << "3DD does not open the sheet again";
      ChooseSheetPage(journey, QStringLiteral("位置"));
    }
    ClickSheetControl(journey, pick.button);
    ASSERT_TRUE(journeys::PromptShows(journey, QString::fromUtf8(pick.prompt), 3000)) << journey.prompt().toStdString();
    journey.TypeLine(QString::fromUtf8(pick.typed));
    ASSERT_TRUE(journey.WaitUntil([] { return Sheet() != nullptr && Sheet()->isVisible(); }, 3000))
        << "the sheet did not come back after the pick";
    const V3 picked = pick.first_edit == 1019 ? pick.eye : pick.target;
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(SheetText(pick.first_edit + k).toDouble(), picked[k], 1e-3)
          << "edit " << pick.first_edit + k << " shows " << SheetText(pick.first_edit + k).toStdString();
    ClickSheetControl(journey, 4);
    const Camera c = SavedCamera(journey);
    EXPECT_EQ(c.projection, 7);
    ExpectNear(c.eye, pick.eye, "eye");
    ExpectNear(c.target, pick.target, "target");
  }
}
