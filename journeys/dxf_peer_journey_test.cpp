// DXF drawings of another program opened through the real window and saved
// as the program's own flat file: the saved texts, read back by the
// independent reader, stand at the angle, height and place ezdxf reads in
// the DXF file (multi-line texts of the latest version turn by their own x
// direction; angular dimensions write their measure at the file's text
// height by their arc); the kinds the drawing cannot take are named with
// their counts. A Jw_cad drawing, which the program does not read, is
// refused by name.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/file_menu_steps.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Journey;

// The project's folder (the data folder, journeys/tests/data, need not
// exist), and the drawings from outside beside it.
const std::filesystem::path kRoot = std::filesystem::path(ORV_TEST_DATA_DIR).parent_path().parent_path().parent_path();
const std::filesystem::path kSamples = kRoot.parent_path() / "shared" / "dxf" / "samples";

// What ezdxf reads of the file (exchange/tests/data/peer_reading.py): the
// multi-line texts and the angular dimensions, as the import converts them.
struct PeerMText {
  double angle, height, x, y;
};
struct PeerAngular {
  double value, height, vx, vy, radius, start;
};
struct Peer {
  bool read = false;
  std::vector<PeerMText> mtexts;
  std::vector<PeerAngular> angulars;
};

Peer ReadWithEzdxf(const std::filesystem::path& dxf) {
  Peer peer;
  QProcess process;
  process.start(QStringLiteral("/usr/bin/python3"),
                {QString::fromStdString((kRoot / "exchange" / "tests" / "data" / "peer_reading.py").string()),
                 QString::fromStdString(dxf.string())});
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    ADD_FAILURE() << "ezdxf (Debian python3-ezdxf) did not read " << dxf << ": "
                  << QString::fromUtf8(process.readAllStandardError()).toStdString();
    return peer;
  }
  std::istringstream out(process.readAllStandardOutput().toStdString());
  std::string line;
  while (std::getline(out, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "MTEXT") {
      PeerMText m{};
      fields >> m.angle >> m.height >> m.x >> m.y;
      peer.mtexts.push_back(m);
    } else if (kind == "ANGULAR") {
      PeerAngular a{};
      fields >> a.value >> a.height >> a.vx >> a.vy >> a.radius >> a.start;
      peer.angulars.push_back(a);
    }
  }
  peer.read = true;
  return peer;
}

// Opens the DXF file at the start through its import sheet, taken as it
// stands; the message a person is given after the reading, if any, is kept
// in `told` and answered.
void OpenThroughTheWindow(Journey& journey, const std::filesystem::path& dxf, QString* told) {
  std::function<void(QWidget*)> sheet = [&journey, &sheet](QWidget* dialog) {
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->text() == QStringLiteral("OK")) ok = button;
    if (!ok) return journey.AnswerNextDialog(sheet);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  };
  journey.AnswerNextDialog(sheet);
  journeys::AnswerMessageBoxWithin(told);
  journey.Start(dxf);
  ASSERT_TRUE(journey.answers_used()) << "the import sheet did not show";
}

// The saved text standing at the point (within 1e-6), or null.
const journeys::SavedText* TextAt(const journeys::IndependentDrawing& saved, double x, double y) {
  for (const journeys::SavedText& t : saved.texts)
    if (std::abs(t.x - x) <= 1e-6 && std::abs(t.y - y) <= 1e-6) return &t;
  return nullptr;
}

// Every multi-line text of the file is saved at its insertion point with
// the file's height, turned as ezdxf turns it.
void ExpectMTextsAsEzdxfReadsThem(const Peer& peer, const journeys::IndependentDrawing& saved) {
  ASSERT_FALSE(peer.mtexts.empty());
  for (const PeerMText& want : peer.mtexts) {
    SCOPED_TRACE(testing::Message() << "MTEXT at " << want.x << ", " << want.y);
    const journeys::SavedText* got = TextAt(saved, want.x, want.y);
    ASSERT_NE(got, nullptr) << saved.Describe();
    EXPECT_TRUE(journeys::SameAngle(got->angle, want.angle)) << got->angle << " for " << want.angle;
    EXPECT_NEAR(got->char_height, want.height, 1e-9);
  }
}

TEST(DxfPeerJourney, MultiLineTextsOfTheLatestVersionTurnByTheirOwnDirection) {
  Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path dxf = journey.folder() / "COLORS.DXF";
  std::filesystem::copy_file(kSamples / "colors.dxf", dxf);
  const Peer peer = ReadWithEzdxf(dxf);
  ASSERT_TRUE(peer.read);
  QString told;
  OpenThroughTheWindow(journey, dxf, &told);
  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "COLORS.MPX");
  ASSERT_TRUE(saved.read) << saved.error;
  ExpectMTextsAsEzdxfReadsThem(peer, saved);
  EXPECT_TRUE(told.isEmpty()) << told.toStdString();
}

TEST(DxfPeerJourney, AngularDimensionsWriteTheirMeasureAtTheFilesHeightByTheArc) {
  Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path dxf = journey.folder() / "UNCOMMON.DXF";
  std::filesystem::copy_file(kSamples / "uncommon.dxf", dxf);
  const Peer peer = ReadWithEzdxf(dxf);
  ASSERT_TRUE(peer.read);
  QString told;
  OpenThroughTheWindow(journey, dxf, &told);
  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "UNCOMMON.MPX");
  ASSERT_TRUE(saved.read) << saved.error;
  ExpectMTextsAsEzdxfReadsThem(peer, saved);

  // The three angular dimensions: their measures, whole degrees, at the
  // height the file gives, by their arcs and within the angle measured.
  ASSERT_EQ(peer.angulars.size(), 3u);
  for (const PeerAngular& want : peer.angulars) {
    const std::string shown = std::to_string(static_cast<int>(std::lround(want.value)));
    SCOPED_TRACE("the dimension showing " + shown);
    const journeys::SavedText* got = nullptr;
    for (const journeys::SavedText& t : saved.texts)
      if (t.string == shown) got = &t;
    ASSERT_NE(got, nullptr) << saved.Describe();
    EXPECT_NEAR(got->char_height, want.height, 1e-9);
    EXPECT_NEAR(std::hypot(got->x - want.vx, got->y - want.vy), want.radius, want.radius * 0.5 + want.height * 3)
        << got->x << ", " << got->y;
    double seen = std::atan2(got->y - want.vy, got->x - want.vx) * 180 / 3.141592653589793 - want.start;
    seen = std::fmod(std::fmod(seen, 360) + 360, 360);
    EXPECT_LE(seen, want.value) << got->x << ", " << got->y;
  }

  // The kinds the drawing has no figure for were named with their counts
  // when the file was read.
  EXPECT_TRUE(journey.WaitUntil([&] { return !told.isEmpty(); })) << "no word of the kinds left out";
  for (const char* kind : {"RAY 3", "XLINE 2", "3DSOLID 1", "MULTILEADER 2", "MESH 1"})
    EXPECT_TRUE(told.contains(QString::fromUtf8(kind))) << kind << " not in: " << told.toStdString();
}

TEST(DxfPeerJourney, AJwCadDrawingIsRefusedByNameAndTheOpenDrawingStays) {
  Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path jww = journey.folder() / "SITE.jww";
  {
    std::ofstream out(jww, std::ios::binary);
    out << "JwwData." << std::string(64, '\0');
  }
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord line = journeys::LineRecord(doc, 0, 0, 100, 0);
    doc.AddPrimitive(1, &line);
  }));
  QString told;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::AnswerMessageBoxWithin(&told);
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(jww.string()));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog did not show";
  ASSERT_TRUE(journey.WaitUntil([&] { return !told.isEmpty(); })) << "the refusal gave no message";
  EXPECT_TRUE(told.contains(QString::fromStdString(jww.string()))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("JWW"))) << told.toStdString();
  // The drawing that was open stays the active one, whole.
  EXPECT_EQ(journey.DrawingPath(), journey.folder() / "PLAN.MPX");
  EXPECT_TRUE(journey.ShowsFigureAt({50, 0}, 3));
}


// --- 3D figures saved as DXF and read by ezdxf.

using Point3 = std::array<double, 3>;

// A wall with a window: the outline and its hole standing in the plane
// y = 4000.25, at fractional heights.
const std::vector<Point3> kWall = {{1000.5, 4000.25, 100.25}, {5000.75, 4000.25, 100.25},
                                   {5000.75, 4000.25, 3100.5}, {1000.5, 4000.25, 3100.5}};
const std::vector<Point3> kWindow = {{2000.5, 4000.25, 1000.5}, {2000.5, 4000.25, 2000.75},
                                     {3000.25, 4000.25, 2000.75}, {3000.25, 4000.25, 1000.5}};
// A sloping quadrilateral, a triangle, an open 3D polyline, a hexagon (a
// face of more corners than a 3DFACE takes) and a 3D line.
const std::vector<Point3> kSlope = {{10000.5, 1000.25, 0.5}, {14000.25, 1000.25, 0.5},
                                    {14000.25, 5000.5, 2000.75}, {10000.5, 5000.5, 2000.75}};
const std::vector<Point3> kTriangle = {{16000.5, 1000.25, 300.25}, {19000.75, 1500.5, 900.5}, {17000.25, 4000.75, 1500.75}};
const std::vector<Point3> kRun = {{1000.5, 8000.25, 0}, {3000.25, 9000.5, 1200.5}, {5000.75, 8000.25, 2400.25},
                                  {7000.5, 9500.75, 600.125}};
std::vector<Point3> Hexagon() {
  std::vector<Point3> h;
  for (int k = 0; k < 6; ++k) {
    const double a = k * 3.14159265358979323846 / 3;
    h.push_back({12000.5 + 1500.25 * std::cos(a), 9000.25 + 1500.25 * std::sin(a), 2500.5});
  }
  return h;
}
constexpr Point3 kLineFrom = {20000.5, 8000.25, 100.75}, kLineTo = {23000.25, 9500.5, 2900.25};

// ezdxf's reading: per entity in the file's order, its kind (1 3DFACE, 2
// POLYLINE, 3 LINE), 1 when it is on the layer "WALLS", then for a 3DFACE
// its four corners, for a POLYLINE its flags, its vertex count and its
// vertices, for a LINE its two ends.
const char* const kEzdxf3D =
    "import sys, ezdxf\n"
    "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
    "    t = e.dxftype()\n"
    "    if t == '3DFACE':\n"
    "        print(1, int(e.dxf.layer == 'WALLS'), *[c for i in range(4) for c in e[i]])\n"
    "    elif t == 'POLYLINE':\n"
    "        v = [c for p in e.points() for c in p]\n"
    "        print(2, int(e.dxf.layer == 'WALLS'), e.dxf.flags, len(v) // 3, *v)\n"
    "    elif t == 'LINE':\n"
    "        print(3, int(e.dxf.layer == 'WALLS'), *e.dxf.start, *e.dxf.end)\n";

struct PeerFace {
  std::array<Point3, 4> corners;
};
struct PeerPolyline {
  int flags = 0;
  std::vector<Point3> points;
};
struct Peer3D {
  std::vector<PeerFace> faces;
  std::vector<PeerPolyline> polylines;
  std::vector<std::array<Point3, 2>> lines;
  int off_layer = 0;
};

Peer3D Read3DWithEzdxf(const std::filesystem::path& dxf) {
  const std::vector<double> n = journeys::NumbersPrintedBy(kEzdxf3D, {QString::fromStdString(dxf.string())});
  Peer3D peer;
  std::size_t i = 0;
  const auto point = [&] {
    Point3 p{n[i], n[i + 1], n[i + 2]};
    i += 3;
    return p;
  };
  while (i + 2 <= n.size()) {
    const int kind = static_cast<int>(n[i]);
    peer.off_layer += n[i + 1] == 1 ? 0 : 1;
    i += 2;
    if (kind == 1 && i + 12 <= n.size()) {
      PeerFace f;
      for (Point3& c : f.corners) c = point();
      peer.faces.push_back(f);
    } else if (kind == 2 && i + 2 <= n.size()) {
      PeerPolyline p;
      p.flags = static_cast<int>(n[i]);
      const std::size_t count = static_cast<std::size_t>(n[i + 1]);
      i += 2;
      for (std::size_t k = 0; k < count && i + 3 <= n.size(); ++k) p.points.push_back(point());
      peer.polylines.push_back(p);
    } else if (kind == 3 && i + 6 <= n.size()) {
      const Point3 a = point();
      peer.lines.push_back({a, point()});
    } else {
      ADD_FAILURE() << "ezdxf's reading ends early";
      break;
    }
  }
  return peer;
}

bool Same(const Point3& a, const Point3& b, double tolerance = 1e-6) {
  return std::abs(a[0] - b[0]) < tolerance && std::abs(a[1] - b[1]) < tolerance && std::abs(a[2] - b[2]) < tolerance;
}
std::string Text(const Point3& p) {
  std::ostringstream out;
  out.precision(12);
  out << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  return out.str();
}
Point3 Minus(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point3 Cross(const Point3& a, const Point3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const Point3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// Whether ezdxf read a 3DFACE of these corners in their order (a triangle's
// fourth corner repeating its third).
bool HoldsFaceOf(const Peer3D& peer, const std::vector<Point3>& corners) {
  return std::any_of(peer.faces.begin(), peer.faces.end(), [&](const PeerFace& f) {
    for (std::size_t k = 0; k < 4; ++k)
      if (!Same(f.corners[k], corners[std::min(k, corners.size() - 1)])) return false;
    return true;
  });
}

// The wall with its window, the sloping face, the triangle, the open run,
// the hexagon and the 3D line, on the layer "WALLS" (3) in colour 5.
void DrawThreeDFigures(document::COrvaneDoc& doc) {
  doc.layer_table()[3].set_name("WALLS");
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = 3, a.color = 5, a.ltype = 1, a.width = 1;
  journeys::AddFaceWithHoles(doc, {kWall, kWindow});
  for (const auto& [points, closed] : std::vector<std::pair<std::vector<Point3>, bool>>{
           {kSlope, true}, {kTriangle, true}, {kRun, false}, {Hexagon(), true}}) {
    std::vector<geometry::PrimitiveRecord> run = journeys::Make3DPolyline(doc, points, closed);
    ASSERT_FALSE(run.empty());
    ASSERT_GE(doc.AddPrimitive(static_cast<int>(run.size()), run.data()), 0);
  }
  ASSERT_GE(doc.Add3DLine(kLineFrom[0], kLineFrom[1], kLineFrom[2], kLineTo[0], kLineTo[1], kLineTo[2]), 0);
}

// Saved as DXF through 名前をつけて保存 and its write sheet, each 3D figure
// reads in ezdxf with every corner and height as the drawing holds it: the
// wall with its window as triangles that cover the wall but not the window
// (the write sheet's 穴ポリゴン on, as it starts), the sloping face and the
// triangle as 3DFACEs of their corners, the hexagon and the open run as 3D
// polylines of their vertices, the 3D line by its ends, and the cube CUBE
// placed in the window as its six faces.
TEST(DxfPeerJourney, ThreeDFiguresSavedAsDxfKeepEveryCornerAndHeight) {
  Journey journey(std::chrono::seconds(180));
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0u);
  journey.SetSetting("DWGWrite", "nLayerName", 1u);
  journey.SetSetting("Cube", "xSize", std::string("1200.5"));
  journey.SetSetting("Cube", "ySize", std::string("800.25"));
  journey.SetSetting("Cube", "zSize", std::string("2400.75"));
  journeys::StartWith3D(journey, "WALLS.MPX", DrawThreeDFigures);
  ASSERT_NE(journey.view(), nullptr);
  // The cube on the layer too: CUBE at a typed corner.
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_TRUE(journeys::DialogShown(journey)) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*25000.5,2000.25"));
  journey.Escape();
  ASSERT_TRUE(journeys::DialogShown(journey)) << "Escape did not bring CUBE's dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "CUBE runs on";

  // The box CUBE made, as the drawing saved holds it.
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  std::vector<journeys::SavedBox> boxes = saved.Boxes();
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const journeys::SavedBox& b) { return b.min[0] < 24000; }),
              boxes.end());
  ASSERT_EQ(boxes.size(), 1u) << saved.Describe();
  const Point3 lo = {boxes[0].min[0], boxes[0].min[1], boxes[0].min[2]};
  const Point3 hi = {boxes[0].max[0], boxes[0].max[1], boxes[0].max[2]};
  EXPECT_NEAR(hi[0] - lo[0], 1200.5, 1e-6);
  EXPECT_NEAR(hi[1] - lo[1], 800.25, 1e-6);
  EXPECT_NEAR(hi[2] - lo[2], 2400.75, 1e-6);

  const std::filesystem::path dxf = journey.folder() / "WALLS.DXF";
  journeys::SaveAsThroughTheMenu(journey, dxf, QStringLiteral("DXFﾌｧｲﾙ"), /*write_sheet=*/true);
  const Peer3D peer = Read3DWithEzdxf(dxf);

  EXPECT_TRUE(HoldsFaceOf(peer, kSlope)) << "the sloping face is not a 3DFACE of its corners";
  EXPECT_TRUE(HoldsFaceOf(peer, kTriangle)) << "the triangle is not a 3DFACE of its corners";
  // The wall's triangles: their corners among the wall's and the window's,
  // the fourth repeating the third, in the wall's plane, none over the
  // window, their areas the wall's less the window's.
  std::vector<Point3> wall_corners = kWall;
  wall_corners.insert(wall_corners.end(), kWindow.begin(), kWindow.end());
  double area = 0;
  int triangles = 0;
  for (const PeerFace& f : peer.faces) {
    if (std::abs(f.corners[0][1] - 4000.25) > 1e-6 || f.corners[0][0] > 6000) continue;
    ++triangles;
    for (const Point3& c : f.corners) {
      EXPECT_TRUE(std::any_of(wall_corners.begin(), wall_corners.end(), [&](const Point3& w) { return Same(c, w); }))
          << Text(c) << " is no corner of the wall";
    }
    EXPECT_TRUE(Same(f.corners[2], f.corners[3])) << "a triangle's fourth corner is not its third";
    area += Length(Cross(Minus(f.corners[1], f.corners[0]), Minus(f.corners[2], f.corners[0]))) / 2;
    const Point3 middle = {(f.corners[0][0] + f.corners[1][0] + f.corners[2][0]) / 3, 0,
                           (f.corners[0][2] + f.corners[1][2] + f.corners[2][2]) / 3};
    EXPECT_FALSE(middle[0] > 2000.5 && middle[0] < 3000.25 && middle[2] > 1000.5 && middle[2] < 2000.75)
        << "a triangle covers the window";
  }
  EXPECT_GE(triangles, 8);
  EXPECT_NEAR(area, 4000.25 * 3000.25 - 999.75 * 1000.25, 1e-3) << "the triangles do not cover the wall less its window";

  // The hexagon and the open run: 3D polylines of their vertices.
  const auto polyline_of = [&](const std::vector<Point3>& points, int flags) {
    return std::find_if(peer.polylines.begin(), peer.polylines.end(), [&](const PeerPolyline& p) {
      if (p.flags != flags || p.points.size() != points.size()) return false;
      for (std::size_t k = 0; k < points.size(); ++k)
        if (!Same(p.points[k], points[k])) return false;
      return true;
    });
  };
  EXPECT_NE(polyline_of(Hexagon(), 9), peer.polylines.end()) << "the hexagon is not a closed 3D polyline of its corners";
  EXPECT_NE(polyline_of(kRun, 8), peer.polylines.end()) << "the open run is not a 3D polyline of its vertices";
  ASSERT_EQ(peer.lines.size(), 1u);
  EXPECT_TRUE(Same(peer.lines[0][0], kLineFrom) && Same(peer.lines[0][1], kLineTo))
      << Text(peer.lines[0][0]) << " - " << Text(peer.lines[0][1]);

  // The cube: six faces over the box it fills.
  int cube_faces = 0;
  double cube_area = 0;
  for (const PeerFace& f : peer.faces) {
    if (f.corners[0][0] < 24000) continue;
    ++cube_faces;
    for (const Point3& c : f.corners)
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_TRUE(std::abs(c[axis] - lo[axis]) < 1e-6 || std::abs(c[axis] - hi[axis]) < 1e-6)
            << Text(c) << " is no corner of the cube";
    cube_area += Length(Cross(Minus(f.corners[1], f.corners[0]), Minus(f.corners[2], f.corners[0])));
  }
  EXPECT_EQ(cube_faces, 6);
  EXPECT_NEAR(cube_area, 2 * (1200.5 * 800.25 + 1200.5 * 2400.75 + 800.25 * 2400.75), 1e-3);
  EXPECT_EQ(peer.off_layer, 0) << "a figure left the layer WALLS";
}

// The write sheet's splitting the other way round (穴ポリゴン off, ポリゴン
// on, as the settings "bDivHoleTri" 0 and "bDivPolyTri" 1 start it): the
// wall and its window go out as a 3DFACE each, of their own corners, and
// the hexagon as triangles of its corners at its height, covering it.
TEST(DxfPeerJourney, ThreeDFacesSplitAsTheWriteSheetSays) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0u);
  journey.SetSetting("DWGWrite", "nLayerName", 1u);
  journey.SetSetting("DWGWrite", "bDivHoleTri", 0u);
  journey.SetSetting("DWGWrite", "bDivPolyTri", 1u);
  journeys::StartWith3D(journey, "WALLS.MPX", DrawThreeDFigures);
  ASSERT_NE(journey.view(), nullptr);
  const std::filesystem::path dxf = journey.folder() / "WALLS.DXF";
  journeys::SaveAsThroughTheMenu(journey, dxf, QStringLiteral("DXFﾌｧｲﾙ"), /*write_sheet=*/true);
  const Peer3D peer = Read3DWithEzdxf(dxf);
  EXPECT_TRUE(HoldsFaceOf(peer, kWall)) << "the wall is not a 3DFACE of its corners";
  EXPECT_TRUE(HoldsFaceOf(peer, kWindow)) << "the window is not a 3DFACE of its corners";
  EXPECT_TRUE(HoldsFaceOf(peer, kSlope)) << "the sloping face is not a 3DFACE of its corners";
  const std::vector<Point3> hexagon = Hexagon();
  int triangles = 0;
  double area = 0;
  for (const PeerFace& f : peer.faces) {
    if (std::abs(f.corners[0][2] - 2500.5) > 1e-6 || f.corners[0][1] < 7000) continue;
    ++triangles;
    for (const Point3& c : f.corners)
      EXPECT_TRUE(std::any_of(hexagon.begin(), hexagon.end(), [&](const Point3& h) { return Same(c, h); }))
          << Text(c) << " is no corner of the hexagon";
    area += Length(Cross(Minus(f.corners[1], f.corners[0]), Minus(f.corners[2], f.corners[0]))) / 2;
  }
  EXPECT_EQ(triangles, 4);
  EXPECT_NEAR(area, 3 * std::sqrt(3.0) / 2 * 1500.25 * 1500.25, 1e-3);
  for (const PeerPolyline& p : peer.polylines) EXPECT_NE(p.flags, 9) << "a closed face went out as a 3D polyline";
  EXPECT_EQ(peer.off_layer, 0) << "a figure left the layer WALLS";
}

}  // namespace
