// A DXF plan opened through the real window: the import sheet proposes the
// page of a new drawing, and the plan opens on that paper, centred on it,
// to scale; saved with Ctrl+S through the export sheet, the file read by an
// independent reader (ezdxf) holds the plan's lines where they were.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/file_menu_steps.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/numbers.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;

// A 24 m by 16 m plan drawn in millimetres ($INSUNITS 4), far from the
// origin, as a building's survey plan is: its outline and five grid lines.
constexpr double kLeft = 100000, kBottom = 50000, kWidth = 24000, kHeight = 16000;

void WritePlan(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  auto pair = [&](int code, const std::string& value) { out << code << "\r\n" << value << "\r\n"; };
  auto line = [&](double x1, double y1, double x2, double y2) {
    pair(0, "LINE");
    pair(8, "0");
    pair(10, platform::FormatC("%.6f", x1));
    pair(20, platform::FormatC("%.6f", y1));
    pair(30, "0.0");
    pair(11, platform::FormatC("%.6f", x2));
    pair(21, platform::FormatC("%.6f", y2));
    pair(31, "0.0");
  };
  pair(0, "SECTION");
  pair(2, "HEADER");
  pair(9, "$ACADVER");
  pair(1, "AC1009");
  pair(9, "$INSUNITS");
  pair(70, "4");
  pair(0, "ENDSEC");
  pair(0, "SECTION");
  pair(2, "ENTITIES");
  const double right = kLeft + kWidth, top = kBottom + kHeight;
  line(kLeft, kBottom, right, kBottom);
  line(right, kBottom, right, top);
  line(right, top, kLeft, top);
  line(kLeft, top, kLeft, kBottom);
  for (int i = 1; i < 6; ++i) line(kLeft + i * 4000, kBottom, kLeft + i * 4000, top);
  pair(0, "ENDSEC");
  pair(0, "EOF");
}

using Segment = std::array<double, 4>;

// The plan's lines as drawn, x1, y1, x2, y2.
std::vector<Segment> PlanLines() {
  const double right = kLeft + kWidth, top = kBottom + kHeight;
  std::vector<Segment> lines = {{kLeft, kBottom, right, kBottom}, {right, kBottom, right, top},
                                {right, top, kLeft, top}, {kLeft, top, kLeft, kBottom}};
  for (int i = 1; i < 6; ++i) lines.push_back({kLeft + i * 4000, kBottom, kLeft + i * 4000, top});
  return lines;
}

// The model space's lines of a DXF file as ezdxf reads it (the peer that
// shares no code with the program); a failure when it cannot read it.
std::vector<Segment> LinesReadByEzdxf(const std::filesystem::path& dxf) {
  static const char* const kScript =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for e in doc.modelspace().query('LINE'):\n"
      "    print(repr(e.dxf.start.x), repr(e.dxf.start.y), repr(e.dxf.end.x), repr(e.dxf.end.y))\n";
  QProcess peer;
  peer.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kScript),
                                                  QString::fromStdString(dxf.string())});
  std::vector<Segment> lines;
  if (!peer.waitForFinished(60000) || peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
    peer.kill();
    ADD_FAILURE() << "ezdxf (Debian python3-ezdxf) did not read " << dxf << ": "
                  << QString::fromUtf8(peer.readAllStandardError()).toStdString() << peer.errorString().toStdString();
    return lines;
  }
  std::istringstream out(peer.readAllStandardOutput().toStdString());
  Segment s{};
  while (out >> s[0] >> s[1] >> s[2] >> s[3]) lines.push_back(s);
  return lines;
}

// Whether the segment runs between the ends of `want`, either way round.
bool SameSegment(const Segment& got, const Segment& want, double tolerance) {
  const auto near = [tolerance](double a, double b) { return std::abs(a - b) <= tolerance; };
  return (near(got[0], want[0]) && near(got[1], want[1]) && near(got[2], want[2]) && near(got[3], want[3])) ||
         (near(got[0], want[2]) && near(got[1], want[3]) && near(got[2], want[0]) && near(got[3], want[1]));
}

// A plan in millimetres that ezdxf writes, with the layers 7_PLAIN and
// 12_WALLS; `figures` adds its figures (Python, with `doc`, `msp`, `math`
// and `Matrix44` at hand).
void WritePlanByEzdxf(const std::filesystem::path& dxf, const char* figures) {
  const std::string script = std::string("import sys, math, ezdxf\n"
                                         "from ezdxf.math import Matrix44\n"
                                         "doc = ezdxf.new('R2000')\n"
                                         "doc.header['$INSUNITS'] = 4\n"
                                         "msp = doc.modelspace()\n"
                                         "doc.layers.add('7_PLAIN')\n"
                                         "doc.layers.add('12_WALLS')\n") +
                             figures + "doc.saveas(sys.argv[1])\n";
  journeys::NumbersPrintedBy(script.c_str(), {QString::fromStdString(dxf.string())});
  ASSERT_TRUE(std::filesystem::exists(dxf)) << "ezdxf wrote no " << dxf;
}

// Opens the file through the real window, the import sheet taken with OK
// as it stands.
void OpenThroughTheImportSheet(journeys::Journey& journey, const std::filesystem::path& file) {
  journeys::AnswerNextDialogWithOk(journey, [](QWidget*) {});
  journey.Start(file);
  ASSERT_TRUE(journey.answers_used()) << "the import sheet did not show";
}

// Ctrl+S, the export sheet taken with OK as it stands.
void SaveThroughTheExportSheet(journeys::Journey& journey) {
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.Save();
  EXPECT_TRUE(journey.answers_used()) << "the export sheet did not show";
}

// The numbers a peer's script prints about a file, `width` to a row.
std::vector<std::vector<double>> RowsPrintedBy(const char* script, const std::filesystem::path& file,
                                               std::size_t width) {
  const std::vector<double> numbers = journeys::NumbersPrintedBy(script, {QString::fromStdString(file.string())});
  if (numbers.size() % width != 0) ADD_FAILURE() << numbers.size() << " numbers are no rows of " << width;
  std::vector<std::vector<double>> rows;
  for (std::size_t i = 0; i + width <= numbers.size(); i += width)
    rows.emplace_back(numbers.begin() + i, numbers.begin() + i + width);
  return rows;
}

// Whether one of the rows matches `want` in every number, within the
// tolerance.
bool HoldsRow(const std::vector<std::vector<double>>& rows, const std::vector<double>& want, double tolerance) {
  return std::any_of(rows.begin(), rows.end(), [&](const std::vector<double>& got) {
    if (got.size() != want.size()) return false;
    for (std::size_t k = 0; k < want.size(); ++k)
      if (std::abs(got[k] - want[k]) > tolerance) return false;
    return true;
  });
}

TEST(DxfImportJourney, PlanInMillimetresOpensToScaleOnTheProposedPaper) {
  journeys::Journey journey;
  WritePlan(journey.folder() / "PLAN24.DXF");
  // The import sheet is answered with OK as it stands: its combos hold what
  // it proposes. The reading's progress window that may come first is left
  // to go by itself.
  QStringList proposed;
  QString title;
  journeys::AnswerNextDialogWithOk(journey, [&](QWidget* dialog) {
    title = dialog->windowTitle();
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
      if (combo->isVisibleTo(dialog)) proposed << combo->currentText();
  });
  journey.Start(journey.folder() / "PLAN24.DXF");
  ASSERT_TRUE(journey.answers_used()) << "the import sheet did not show";
  EXPECT_TRUE(title.contains(QStringLiteral("PLAN24.DXF"))) << title.toStdString();
  // A new drawing's page: A2 at 1/100.
  EXPECT_TRUE(proposed.contains(QStringLiteral("A2"))) << proposed.join(" | ").toStdString();
  EXPECT_TRUE(proposed.contains(QStringLiteral("100"))) << proposed.join(" | ").toStdString();

  // The view shows the whole plan: its corners and its middle grid line lie
  // inside the view, and the lines are drawn there.
  const QRect area = journey.view()->rect();
  const double right = kLeft + kWidth, top = kBottom + kHeight;
  const DrawingPoint points[] = {{kLeft, kBottom}, {right, kBottom}, {right, top}, {kLeft, top},
                                 {kLeft + 12000, kBottom + 8000}};
  for (const DrawingPoint& at : points) {
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
    int px = 0, py = 0;
    journey.ViewPixel(at, &px, &py);
    EXPECT_TRUE(area.contains(px, py)) << "at pixel " << px << ", " << py;
    EXPECT_TRUE(journey.ShowsFigureAt(at, 3));
  }
  // To scale: the plan's width is a 240 mm part of the 594 mm paper, not
  // the whole view.
  int left_px = 0, right_px = 0, y = 0;
  journey.ViewPixel({kLeft, kBottom}, &left_px, &y);
  journey.ViewPixel({right, kBottom}, &right_px, &y);
  EXPECT_LT(right_px - left_px, area.width() * 0.6);
  EXPECT_GT(right_px - left_px, area.width() * 0.2);

  // Ctrl+S writes the DXF again through the export sheet, taken as it
  // stands: the plan's lines come back where they were drawn, in
  // millimetres, and nothing else.
  SaveThroughTheExportSheet(journey);
  EXPECT_EQ(journey.DrawingPath(), journey.folder() / "PLAN24.DXF");
  const std::vector<Segment> saved = LinesReadByEzdxf(journey.DrawingPath());
  EXPECT_EQ(saved.size(), PlanLines().size());
  for (const Segment& want : PlanLines())
    EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&want](const Segment& got) { return SameSegment(got, want, 1e-6); }))
        << "no line " << want[0] << ", " << want[1] << " - " << want[2] << ", " << want[3] << " in the saved file";
}

// The points of every line, arc and polyline of the file's model space
// where they lie in the world, as ezdxf places them, a point every few
// millimetres along the curves.
std::vector<DrawingPoint> CurvePointsReadByEzdxf(const std::filesystem::path& dxf) {
  static const char* const kScript =
      "import sys, ezdxf\n"
      "from ezdxf import path\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for e in doc.modelspace().query('LINE ARC LWPOLYLINE POLYLINE'):\n"
      "    for v in path.make_path(e).flattening(1):\n"
      "        print(repr(v.x), repr(v.y))\n";
  const std::vector<double> numbers = journeys::NumbersPrintedBy(kScript, {QString::fromStdString(dxf.string())});
  std::vector<DrawingPoint> points;
  for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) points.push_back({numbers[k], numbers[k + 1]});
  return points;
}

// A plan of another program with a figure it mirrored: a polyline of a
// half circle and a line whose plane is seen from below (its extrusion
// (0, 0, -1)), 250.5 up that plane's normal, a Japanese text in that plane
// 120.5 up and a line there standing 300.5 along its normal, beside a line
// drawn plainly. Opened through the import sheet and saved again with
// Ctrl+S, the polyline lies where the other program shows it, left of the
// origin, its half circle below, 250.5 below the ground: ezdxf finds its
// start, the lowest point of its arc and its end in the saved file, the text
// at its point 120.5 below the ground, the thick line standing down, and the
// plain line where it was, each on its layer and in its colour.
TEST(DxfImportJourney, AFigureMirroredByAnotherProgramOpensWhereItLies) {
  journeys::Journey journey;
  const std::filesystem::path dxf = journey.folder() / "MIRRORED.DXF";
  ASSERT_NO_FATAL_FAILURE(WritePlanByEzdxf(
      dxf,
      "msp.add_line((0, 0), (5000, 0), dxfattribs={'layer': '7_PLAIN', 'color': 5})\n"
      "msp.add_lwpolyline([(30000, 0, 0, 0, 1), (40000, 0, 0, 0, 0), (40000, 10000.5)], format='xyseb',\n"
      "                   dxfattribs={'extrusion': (0, 0, -1), 'elevation': 250.5, 'layer': '12_WALLS',\n"
      "                               'color': 3})\n"
      "msp.add_text('\\u5317', dxfattribs={'insert': (20000, 3000, 120.5), 'height': 300, 'extrusion': (0, 0, -1),\n"
      "             'layer': '12_WALLS', 'color': 3})\n"
      "msp.add_line((-21000, 1000, -250.5), (-23000, 1000, -250.5), dxfattribs={'thickness': 300.5,\n"
      "             'extrusion': (0, 0, -1), 'layer': '12_WALLS', 'color': 3})\n"));
  // How far up each line with a thickness stands.
  static const char* const kThicknesses =
      "import sys, ezdxf\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE[thickness!=0]'):\n"
      "    print(repr(e.dxf.thickness * e.dxf.extrusion.z))\n";
  const std::vector<double> standing = {-300.5};
  ASSERT_EQ(journeys::NumbersPrintedBy(kThicknesses, {QString::fromStdString(dxf.string())}), standing);
  // The text's insertion point in the world, its layer's being 12 (by
  // number or name), its colour and whether it still reads 北.
  static const char* const kTexts =
      "import sys, ezdxf\n"
      "from ezdxf.lldxf.encoding import decode_dxf_unicode\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT'):\n"
      "    at = e.ocs().to_wcs(e.dxf.insert)\n"
      "    print(repr(at.x), repr(at.y), repr(at.z), int(e.dxf.layer in ('12', '12_WALLS')), e.dxf.color,\n"
      "          int(decode_dxf_unicode(e.dxf.text) == '\\u5317'))\n";
  const std::vector<double> text_shown = {-20000, 3000, -120.5, 1, 3, 1};
  ASSERT_EQ(journeys::NumbersPrintedBy(kTexts, {QString::fromStdString(dxf.string())}), text_shown)
      << "the written plan's text is not where it was meant";
  // Where the other program shows the figures.
  const DrawingPoint shown[] = {{-30000, 0}, {-35000, -5000}, {-40000, 10000.5}, {0, 0}, {5000, 0}};
  const std::vector<DrawingPoint> source = CurvePointsReadByEzdxf(dxf);
  for (const DrawingPoint& at : shown) {
    ASSERT_TRUE(std::any_of(source.begin(), source.end(), [&at](const DrawingPoint& p) {
      return std::hypot(p.x - at.x, p.y - at.y) < 1e-6;
    })) << "the written plan has no point at " << at.x << ", " << at.y;
  }
  // The mirrored plane's elevation lies below the ground, as ezdxf places it.
  static const char* const kHeights =
      "import sys, ezdxf\n"
      "from ezdxf import path\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LWPOLYLINE'):\n"
      "    for v in path.make_path(e).flattening(1):\n"
      "        print(repr(v.z))\n";
  const std::vector<double> source_z = journeys::NumbersPrintedBy(kHeights, {QString::fromStdString(dxf.string())});
  ASSERT_FALSE(source_z.empty());
  for (double z : source_z) ASSERT_EQ(z, -250.5) << "the written plan's polyline is not where it was meant";

  ASSERT_NO_FATAL_FAILURE(OpenThroughTheImportSheet(journey, dxf));
  SaveThroughTheExportSheet(journey);

  const std::vector<DrawingPoint> saved = CurvePointsReadByEzdxf(journey.DrawingPath());
  ASSERT_FALSE(saved.empty());
  for (const DrawingPoint& at : shown) {
    // The lowest point of the arc within the flattening's step.
    const double tolerance = at.y == -5000 ? 2 : 1e-6;
    EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&](const DrawingPoint& p) {
      return std::hypot(p.x - at.x, p.y - at.y) < tolerance;
    })) << "nothing at " << at.x << ", " << at.y << " in the saved file";
  }
  // Nothing of the figure came in mirrored, right of the plain line.
  EXPECT_FALSE(std::any_of(saved.begin(), saved.end(), [](const DrawingPoint& p) { return p.x > 5000 + 1e-6; }));
  // Each figure keeps its layer and colour: the layers, named by number
  // in the file read, are the drawing's layers 12 and 7, which the file
  // saved names by their numbers. For every entity its box's left and
  // right, whether it lies on layer 12 or 7, and its colour.
  static const char* const kAttributes =
      "import sys, ezdxf\n"
      "from ezdxf import bbox\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE ARC LWPOLYLINE POLYLINE'):\n"
      "    box = bbox.extents([e])\n"
      "    print(repr(box.extmin.x), repr(box.extmax.x), int(e.dxf.layer == '12'),\n"
      "          int(e.dxf.layer == '7'), e.dxf.color, repr(box.extmin.z), repr(box.extmax.z))\n";
  const std::vector<double> figures =
      journeys::NumbersPrintedBy(kAttributes, {QString::fromStdString(journey.DrawingPath().string())});
  ASSERT_EQ(figures.size() % 7, 0u);
  bool polyline_seen = false, line_seen = false;
  for (std::size_t i = 0; i + 7 <= figures.size(); i += 7) {
    const double left = figures[i], right = figures[i + 1];
    const bool on_12 = figures[i + 2] != 0, on_7 = figures[i + 3] != 0;
    const int colour = static_cast<int>(figures[i + 4]);
    const double low = figures[i + 5], high = figures[i + 6];
    if (right <= 1e-6) {
      polyline_seen = true;
      EXPECT_TRUE(on_12 && colour == 3) << "a piece of the polyline from " << left << " to " << right
                                        << " lost its layer or colour (" << colour << ")";
      EXPECT_TRUE(low == -250.5 && high == -250.5)
          << "a piece of the polyline from " << left << " to " << right << " lies at z " << low << " to " << high;
    } else {
      line_seen = true;
      EXPECT_TRUE(on_7 && colour == 5 && left >= -1e-6)
          << "the plain line from " << left << " to " << right << " lost its layer or colour (" << colour << ")";
      EXPECT_TRUE(low == 0 && high == 0) << "the plain line left the ground: z " << low << " to " << high;
    }
  }
  EXPECT_TRUE(polyline_seen && line_seen);
  // The text stands where the other program shows it, below the ground.
  EXPECT_EQ(journeys::NumbersPrintedBy(kTexts, {QString::fromStdString(journey.DrawingPath().string())}),
            text_shown);
  // The thick line stands down from its ends, as in the file opened.
  EXPECT_EQ(journeys::NumbersPrintedBy(kThicknesses, {QString::fromStdString(journey.DrawingPath().string())}),
            standing);
}

// A plan of another program with a block placed in a plane seen from
// below (extrusion (0, 0, -1)), turned, scaled unevenly and raised: the
// block's 3D line rises from its base, so in the world it falls from the
// insertion point. Opened through the import sheet and saved again with
// Ctrl+S, ezdxf finds the placed line's ends where it finds them in the
// file opened, the reference on its layer and in its colour, and the plain
// line beside it as it was.
TEST(DxfImportJourney, ABlockPlacedFromBelowFallsWhereItLies) {
  journeys::Journey journey;
  const std::filesystem::path dxf = journey.folder() / "FROMBELOW.DXF";
  ASSERT_NO_FATAL_FAILURE(WritePlanByEzdxf(
      dxf,
      "rise = doc.blocks.new('RISE')\n"
      "rise.add_line((0, 0, 0), (1000, 0, 2000.5))\n"
      "msp.add_line((0, 0), (5000, 0), dxfattribs={'layer': '7_PLAIN', 'color': 5})\n"
      "msp.add_blockref('RISE', (10000, 4000, 1500.5), dxfattribs={'extrusion': (0, 0, -1), 'rotation': 30,\n"
      "                 'xscale': 2, 'yscale': 3, 'zscale': 1.5, 'layer': '12_WALLS', 'color': 3})\n"));
  // For every reference its layer's being 12 (by number or name) and its
  // colour, then the ends of each line it places; for every line, its ends.
  static const char* const kPlaced =
      "import sys, ezdxf\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
      "    if e.dxftype() == 'INSERT':\n"
      "        print(1, int(e.dxf.layer in ('12', '12_WALLS')), e.dxf.color)\n"
      "        for v in e.virtual_entities():\n"
      "            print(2, *(repr(c) for c in (*v.dxf.start, *v.dxf.end)))\n"
      "    elif e.dxftype() == 'LINE':\n"
      "        print(2, *(repr(c) for c in (*e.dxf.start, *e.dxf.end)))\n";
  struct Placed {
    std::vector<std::array<double, 2>> references;  // layer 12, colour
    std::vector<std::array<double, 6>> lines;
  };
  const auto placed = [](const std::filesystem::path& file) {
    const std::vector<double> n = journeys::NumbersPrintedBy(kPlaced, {QString::fromStdString(file.string())});
    Placed p;
    for (std::size_t i = 0; i < n.size();) {
      if (n[i] == 1 && i + 3 <= n.size()) {
        p.references.push_back({n[i + 1], n[i + 2]});
        i += 3;
      } else if (n[i] == 2 && i + 7 <= n.size()) {
        p.lines.push_back({n[i + 1], n[i + 2], n[i + 3], n[i + 4], n[i + 5], n[i + 6]});
        i += 7;
      } else {
        ADD_FAILURE() << "unreadable output of the peer at " << i;
        break;
      }
    }
    return p;
  };
  const Placed source = placed(dxf);
  ASSERT_EQ(source.lines.size(), 2u);
  // The placed line falls from the insertion point, (-10000, 4000, -1500.5)
  // in the world, 3001.5 down to z -4501.25.
  const std::array<double, 6>& falling = source.lines[1];
  ASSERT_NEAR(falling[0], -10000, 1e-6);
  ASSERT_NEAR(falling[2], -1500.5, 1e-6);
  ASSERT_NEAR(falling[5], -4501.25, 1e-6);

  ASSERT_NO_FATAL_FAILURE(OpenThroughTheImportSheet(journey, dxf));
  SaveThroughTheExportSheet(journey);

  const Placed saved = placed(journey.DrawingPath());
  ASSERT_EQ(saved.references.size(), 1u);
  EXPECT_EQ(saved.references[0][0], 1) << "the reference left layer 12";
  EXPECT_EQ(saved.references[0][1], 3) << "the reference lost its colour";
  ASSERT_EQ(saved.lines.size(), source.lines.size());
  for (const std::array<double, 6>& want : source.lines) {
    EXPECT_TRUE(std::any_of(saved.lines.begin(), saved.lines.end(), [&want](const std::array<double, 6>& got) {
      for (int k = 0; k < 6; ++k)
        if (std::abs(got[k] - want[k]) > 1e-6) return false;
      return true;
    })) << "no line from " << want[0] << ", " << want[1] << ", " << want[2] << " to " << want[3] << ", "
        << want[4] << ", " << want[5] << " in the saved file";
  }
}

// A plan of another program with an ellipse drawn on a plane turned 30
// degrees about x (a sloping roof's opening, say): the file gives its
// centre and major axis in world coordinates. Opened through the import
// sheet, the view shows the ends of its major axis where they lie; saved
// again with Ctrl+S, ezdxf finds every point of it on that ellipse in that
// plane, the ends of both axes among them, on its layer and in its colour,
// and the arc beside it as it was.
TEST(DxfImportJourney, AnEllipseOnATiltedPlaneOpensWhereItLies) {
  journeys::Journey journey;
  const std::filesystem::path dxf = journey.folder() / "TILTED.DXF";
  ASSERT_NO_FATAL_FAILURE(WritePlanByEzdxf(
      dxf,
      "e = msp.add_ellipse((0, 0, 0), major_axis=(4000, 0, 0), ratio=0.5,\n"
      "                    dxfattribs={'layer': '12_WALLS', 'color': 3})\n"
      "e.transform(Matrix44.x_rotate(math.radians(30)) @ Matrix44.translate(10500.5, 20250.25, 0))\n"
      "msp.add_arc((3000.25, 1500.5), 1250.75, 20, 160, dxfattribs={'layer': '7_PLAIN', 'color': 5})\n"));
  const double cx = 10500.5, cy = 20250.25, major = 4000, minor = 2000;
  const double normal[3] = {0, -0.5, std::sqrt(3.0) / 2}, across[3] = {0, std::sqrt(3.0) / 2, 0.5};

  ASSERT_NO_FATAL_FAILURE(OpenThroughTheImportSheet(journey, dxf));
  for (double side : {1.0, -1.0}) {
    const DrawingPoint tip{cx + side * major, cy};
    EXPECT_TRUE(journey.ShowsFigureAt(tip, 3)) << "nothing drawn at the major axis's end " << tip.x << ", " << tip.y;
  }
  SaveThroughTheExportSheet(journey);

  // Each point of a line or polyline: 0, on layer 12, colour, x, y, z; an
  // arc as 1, on layer 7, colour, centre x, y, radius and 2, 0, 0, its
  // start and end angle, 0.
  static const char* const kRead =
      "import sys, ezdxf\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
      "    head = (int(e.dxf.layer == '12'), e.dxf.color)\n"
      "    if e.dxftype() == 'LINE':\n"
      "        points = [e.dxf.start, e.dxf.end]\n"
      "    elif e.dxftype() == 'POLYLINE':\n"
      "        points = [v.dxf.location for v in e.vertices]\n"
      "    elif e.dxftype() == 'ARC':\n"
      "        c = e.dxf.center\n"
      "        print(1, int(e.dxf.layer == '7'), e.dxf.color, repr(c.x), repr(c.y), repr(e.dxf.radius))\n"
      "        print(2, 0, 0, repr(e.dxf.start_angle), repr(e.dxf.end_angle), 0)\n"
      "        continue\n"
      "    else:\n"
      "        points = []\n"
      "    for p in points:\n"
      "        print(0, head[0], head[1], repr(p.x), repr(p.y), repr(p.z))\n";
  const std::vector<std::vector<double>> rows = RowsPrintedBy(kRead, journey.DrawingPath(), 6);
  std::vector<std::array<double, 3>> points;
  int arcs = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<double>& row = rows[i];
    const int kind = static_cast<int>(row[0]);
    if (kind == 1) {
      ++arcs;
      EXPECT_TRUE(row[1] != 0 && row[2] == 5) << "the arc lost its layer or colour (" << row[2] << ")";
      EXPECT_NEAR(row[3], 3000.25, 1e-6);
      EXPECT_NEAR(row[4], 1500.5, 1e-6);
      EXPECT_NEAR(row[5], 1250.75, 1e-6);
      ASSERT_LT(i + 1, rows.size());
      EXPECT_NEAR(rows[i + 1][3], 20, 1e-6);
      EXPECT_NEAR(rows[i + 1][4], 160, 1e-6);
      continue;
    }
    if (kind != 0) continue;
    const double d[3] = {row[3] - cx, row[4] - cy, row[5]};
    const double along = d[0] / major;
    const double off = (d[1] * across[1] + d[2] * across[2]) / minor;
    EXPECT_NEAR(d[1] * normal[1] + d[2] * normal[2], 0, 1e-6)
        << "off the ellipse's plane at " << row[3] << ", " << row[4] << ", " << row[5];
    EXPECT_NEAR(along * along + off * off, 1, 1e-6) << "off the ellipse at " << row[3] << ", " << row[4] << ", " << row[5];
    EXPECT_TRUE(row[1] != 0 && row[2] == 3) << "a piece of the ellipse lost its layer or colour (" << row[2] << ")";
    points.push_back({row[3], row[4], row[5]});
  }
  EXPECT_EQ(arcs, 1);
  ASSERT_FALSE(points.empty()) << "no piece of the ellipse in the saved file";
  const std::array<double, 3> ends[] = {{cx + major, cy, 0}, {cx - major, cy, 0},
                                        {cx, cy + minor * across[1], minor * across[2]},
                                        {cx, cy - minor * across[1], -minor * across[2]}};
  for (const auto& end : ends)
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const std::array<double, 3>& p) {
      return std::hypot(p[0] - end[0], p[1] - end[1], p[2] - end[2]) < 1e-6;
    })) << "no point at the axis's end " << end[0] << ", " << end[1] << ", " << end[2];
}

// A plan of another program whose door block holds a frame block placed
// in yellow and dashed, mirrored, scaled and turned, and once more by block;
// the frame's lines and circles are drawn by block. Opened through the
// import sheet and saved with Ctrl+S, ezdxf sees every line and circle
// where it saw them in the file read, in the colour it showed there: the
// frame placed in yellow yellow, the one placed by block in the door's blue,
// the door on its layer.
TEST(DxfImportJourney, ABlockInsideABlockKeepsTheColourItWasPlacedIn) {
  journeys::Journey journey;
  const std::filesystem::path dxf = journey.folder() / "NESTED.DXF";
  ASSERT_NO_FATAL_FAILURE(WritePlanByEzdxf(
      dxf,
      "doc.linetypes.add('DASHED', pattern=[750, 500, -250])\n"
      "frame = doc.blocks.new('FRAME')\n"
      "frame.add_line((0, 0), (1000.5, 0), dxfattribs={'color': 0, 'linetype': 'BYBLOCK'})\n"
      "frame.add_circle((500.25, 500.75), 250.5, dxfattribs={'color': 0})\n"
      "door = doc.blocks.new('DOOR')\n"
      "door.add_blockref('FRAME', (2000.5, 0), dxfattribs={'xscale': 2, 'yscale': -2, 'rotation': 30,\n"
      "                                                    'color': 2, 'linetype': 'DASHED'})\n"
      "door.add_blockref('FRAME', (0, 2000.25), dxfattribs={'color': 0})\n"
      "msp.add_blockref('DOOR', (10050.5, 5025.25), dxfattribs={'rotation': 45, 'layer': '12_WALLS', 'color': 5})\n"));
  // Every line (0, colour, ends) and circle (1, colour, centre, radius) as
  // ezdxf shows it, the colour of a figure drawn by block taken from the
  // reference it came by; then each reference of the model space (2, its
  // colour, whether it lies on layer 12, its position).
  static const char* const kRead =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "def walk(e, colour):\n"
      "    c = e.dxf.get('color', 256)\n"
      "    c = colour if c == 0 else c\n"
      "    if e.dxftype() == 'INSERT':\n"
      "        for s in e.virtual_entities():\n"
      "            walk(s, c)\n"
      "    elif e.dxftype() == 'LINE':\n"
      "        a, b = sorted([tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]])\n"
      "        print(0, c, repr(a[0]), repr(a[1]), repr(b[0]), repr(b[1]))\n"
      "    elif e.dxftype() == 'CIRCLE':\n"
      "        p = e.ocs().to_wcs(e.dxf.center)\n"
      "        print(1, c, repr(p.x), repr(p.y), repr(e.dxf.radius), 0)\n"
      "for e in doc.modelspace():\n"
      "    walk(e, 0)\n"
      "    if e.dxftype() == 'INSERT':\n"
      "        print(2, e.dxf.color, int(e.dxf.layer in ('12', '12_WALLS')), repr(e.dxf.insert.x), repr(e.dxf.insert.y), 0)\n";
  using Row = std::vector<double>;
  const std::vector<Row> written = RowsPrintedBy(kRead, dxf, 6);
  ASSERT_EQ(written.size(), 5u);
  // The frame placed in yellow is yellow in the file read, the other blue.
  ASSERT_EQ(std::count_if(written.begin(), written.end(), [](const Row& r) { return r[0] < 2 && r[1] == 2; }), 2);

  ASSERT_NO_FATAL_FAILURE(OpenThroughTheImportSheet(journey, dxf));
  SaveThroughTheExportSheet(journey);

  const std::vector<Row> saved = RowsPrintedBy(kRead, journey.DrawingPath(), 6);
  EXPECT_EQ(saved.size(), written.size());
  for (const Row& want : written) {
    EXPECT_TRUE(HoldsRow(saved, want, 1e-6))
        << "no " << (want[0] == 0 ? "line" : want[0] == 1 ? "circle" : "reference") << " in colour " << want[1]
        << " at " << want[2] << ", " << want[3] << " (" << want[4] << ", " << want[5] << ") in the saved file";
  }
}

// A plan of another program with a block whose base point is off the
// origin, holding a circle and an arc it mirrored (their plane seen from
// below, extrusion (0, 0, -1)) and a plain line from the base to the
// circle's centre; one reference to it, and a mirrored circle of the model
// space beside it. Opened through the import sheet and saved again with
// Ctrl+S, ezdxf finds every figure where the other program shows it, in its
// colour: the circle's centre at the line's end, 1000.5 right of and 300.25
// above the reference's point, not twice the base's distance off.
TEST(DxfImportJourney, AMirroredCircleInABlockOpensWhereItLies) {
  journeys::Journey journey;
  const std::filesystem::path dxf = journey.folder() / "POSTS.DXF";
  ASSERT_NO_FATAL_FAILURE(WritePlanByEzdxf(
      dxf,
      "below = {'extrusion': (0, 0, -1)}\n"
      "post = doc.blocks.new('POST', base_point=(500, 700))\n"
      "post.add_circle((-1500.5, 1000.25), 250.5, dxfattribs=dict(below, color=3))\n"
      "post.add_arc((-1500.5, 1000.25), 400.25, 30, 120, dxfattribs=dict(below, color=1))\n"
      "post.add_line((500, 700), (1500.5, 1000.25), dxfattribs={'color': 5})\n"
      "msp.add_blockref('POST', (20000.25, 10000.5), dxfattribs={'layer': '12_WALLS', 'color': 2})\n"
      "msp.add_circle((-3000.5, 2000.25), 125.75, dxfattribs=dict(below, layer='7_PLAIN', color=6))\n"));
  // Every line (0, colour, ends), circle (1, colour, centre, radius) and
  // arc (2, colour, ends) where ezdxf places it in the world.
  static const char* const kRead =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "def walk(e):\n"
      "    c = e.dxf.get('color', 256)\n"
      "    if e.dxftype() == 'INSERT':\n"
      "        for s in e.virtual_entities():\n"
      "            walk(s)\n"
      "    elif e.dxftype() in ('LINE', 'ARC'):\n"
      "        ends = (e.dxf.start, e.dxf.end) if e.dxftype() == 'LINE' else (e.start_point, e.end_point)\n"
      "        a, b = sorted([tuple(p)[:2] for p in ends])\n"
      "        print(0 if e.dxftype() == 'LINE' else 2, c, repr(a[0]), repr(a[1]), repr(b[0]), repr(b[1]))\n"
      "    elif e.dxftype() == 'CIRCLE':\n"
      "        p = e.ocs().to_wcs(e.dxf.center)\n"
      "        print(1, c, repr(p.x), repr(p.y), repr(e.dxf.radius), 0)\n"
      "for e in doc.modelspace():\n"
      "    walk(e)\n";
  using Row = std::vector<double>;
  const std::vector<Row> written = RowsPrintedBy(kRead, dxf, 6);
  ASSERT_EQ(written.size(), 4u);
  const double cx = 20000.25 + 1000.5, cy = 10000.5 + 300.25;
  ASSERT_TRUE(HoldsRow(written, {1, 3, cx, cy, 250.5, 0}, 1e-6)) << "the written plan's circle is not where it should be";
  ASSERT_TRUE(HoldsRow(written, {0, 5, 20000.25, 10000.5, cx, cy}, 1e-6));

  ASSERT_NO_FATAL_FAILURE(OpenThroughTheImportSheet(journey, dxf));
  // The view shows the circle's rightmost point where the other program
  // shows it.
  EXPECT_TRUE(journey.ShowsFigureAt({cx + 250.5, cy}, 3));
  SaveThroughTheExportSheet(journey);

  const std::vector<Row> saved = RowsPrintedBy(kRead, journey.DrawingPath(), 6);
  EXPECT_EQ(saved.size(), written.size());
  for (const Row& want : written)
    EXPECT_TRUE(HoldsRow(saved, want, 1e-6))
        << "no " << (want[0] == 0 ? "line" : want[0] == 1 ? "circle" : "arc") << " in colour " << want[1] << " at "
        << want[2] << ", " << want[3] << " (" << want[4] << ", " << want[5] << ") in the saved file";
}

// A plan of another program with a solid hatch whose curved side is a
// spline given only by the points it passes through (as ezdxf writes one),
// beside a plain line. Opened through the import sheet, the view shows the
// fill inside the curve; saved with Ctrl+S, ezdxf finds the fill's outline
// passing through those points, on its layer and in its colour, and the
// line as it was.
TEST(DxfImportJourney, AHatchWithACurvedSideOfFitPointsOpensFilled) {
  journeys::Journey journey;
  const std::filesystem::path dxf = journey.folder() / "CURVED.DXF";
  ASSERT_NO_FATAL_FAILURE(WritePlanByEzdxf(
      dxf,
      "h = msp.add_hatch(color=4, dxfattribs={'layer': '12_WALLS'})\n"
      "edges = h.paths.add_edge_path()\n"
      "edges.add_spline(fit_points=[(8000, 0), (9050.5, 1025.25), (10000, 0)])\n"
      "edges.add_line((10000, 0), (8000, 0))\n"
      "msp.add_line((0, 0), (5000.5, 250.25), dxfattribs={'layer': '7_PLAIN', 'color': 5})\n"));
  const DrawingPoint through[] = {{8000, 0}, {9050.5, 1025.25}, {10000, 0}};

  ASSERT_NO_FATAL_FAILURE(OpenThroughTheImportSheet(journey, dxf));
  // Inside the curve, away from its outline: only a fill shows there.
  EXPECT_TRUE(journey.ShowsFigureAt({9000, 500}, 1)) << "no fill inside the curve";
  SaveThroughTheExportSheet(journey);

  // Each point of a polyline: 0, on layer 12, colour, x, y; each line: 1,
  // on layer 7, colour, then its ends as two rows 2, 0, 0, x, y.
  static const char* const kRead =
      "import sys, ezdxf\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
      "    if e.dxftype() == 'LWPOLYLINE':\n"
      "        for x, y in e.get_points('xy'):\n"
      "            print(0, int(e.dxf.layer == '12'), e.dxf.color, repr(x), repr(y))\n"
      "    elif e.dxftype() == 'POLYLINE':\n"
      "        for v in e.vertices:\n"
      "            print(0, int(e.dxf.layer == '12'), e.dxf.color, repr(v.dxf.location.x), repr(v.dxf.location.y))\n"
      "    elif e.dxftype() == 'LINE':\n"
      "        print(1, int(e.dxf.layer == '7'), e.dxf.color, 0, 0)\n"
      "        print(2, 0, 0, repr(e.dxf.start.x), repr(e.dxf.start.y))\n"
      "        print(2, 0, 0, repr(e.dxf.end.x), repr(e.dxf.end.y))\n";
  std::vector<DrawingPoint> outline, line_ends;
  int lines = 0;
  for (const std::vector<double>& row : RowsPrintedBy(kRead, journey.DrawingPath(), 5)) {
    const int kind = static_cast<int>(row[0]);
    if (kind == 0) {
      EXPECT_TRUE(row[1] != 0 && row[2] == 4) << "the fill's outline lost its layer or colour (" << row[2] << ")";
      outline.push_back({row[3], row[4]});
    } else if (kind == 1) {
      ++lines;
      EXPECT_TRUE(row[1] != 0 && row[2] == 5) << "the line lost its layer or colour (" << row[2] << ")";
    } else {
      line_ends.push_back({row[3], row[4]});
    }
  }
  ASSERT_FALSE(outline.empty()) << "no outline of the fill in the saved file";
  for (const DrawingPoint& at : through)
    EXPECT_TRUE(std::any_of(outline.begin(), outline.end(), [&at](const DrawingPoint& p) {
      return std::hypot(p.x - at.x, p.y - at.y) < 1;
    })) << "the fill's outline does not pass through " << at.x << ", " << at.y;
  EXPECT_EQ(lines, 1);
  ASSERT_EQ(line_ends.size(), 2u);
  EXPECT_NEAR(std::hypot(line_ends[0].x, line_ends[0].y), 0, 1e-6);
  EXPECT_NEAR(std::hypot(line_ends[1].x - 5000.5, line_ends[1].y - 250.25), 0, 1e-6);
}

// A drawing whose title block lies in the paper space of a layout other
// than the one read (a field drawing of two layouts) opens with its model
// space, and a message names the file and the layout left out with the
// count of its figures.
TEST(DxfImportJourney, ALayoutNotReadIsNamedInAMessageWithTheFile) {
  journeys::Journey journey;
  const std::filesystem::path dxf = journey.folder() / "FLANGE.DXF";
  std::filesystem::copy_file(std::string(ORV_DXF_SAMPLES_DIR) + "/flange_two_layouts.dxf", dxf);
  // The import sheet's OK, then the message's text and its OK; a progress
  // window on the way is left to go by itself.
  QString told;
  bool sheet_taken = false;
  std::function<void(QWidget*)> answer = [&](QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      told = box->text();
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      ASSERT_NE(ok, nullptr) << told.toStdString();
      QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
      return;
    }
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->text() == QStringLiteral("OK")) ok = button;
    if (ok && !sheet_taken) {
      sheet_taken = true;
      QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    }
    journey.AnswerNextDialog(answer);
  };
  journey.AnswerNextDialog(answer);
  journey.Start(dxf);
  ASSERT_TRUE(sheet_taken) << "the import sheet did not show";
  ASSERT_FALSE(told.isEmpty()) << "no message told what was left out";
  const QStringList lines = told.split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 2) << told.toStdString();
  EXPECT_TRUE(lines[0].endsWith(QLatin1String("FLANGE.DXF"))) << told.toStdString();
  // The title block's placement and a multi-line text lie in "Layout".
  EXPECT_TRUE(told.contains(QStringLiteral("レイアウトは読み込みませんでした: Layout 2"))) << told.toStdString();
  // The model space came in: its lines are there.
  EXPECT_FALSE(journeys::LivePrimitives(journey.view()->document(), geometry::OBJ_LINE).empty());
}

// Another program's plan whose layer 7_PLAIN is off and 12_WALLS locked,
// a line on each beside one on layer 0: the plan opens with 7_PLAIN's line
// not shown, the others shown, and Ctrl+S writes 7_PLAIN off and 12_WALLS
// locked again, as ezdxf reads the file.
TEST(DxfImportJourney, LayersOffAndLockedKeepTheirStatesThroughOpenAndSave) {
  journeys::Journey journey;
  const std::filesystem::path dxf = journey.folder() / "STATES.DXF";
  WritePlanByEzdxf(dxf,
                   "doc.layers.get('7_PLAIN').off()\n"
                   "doc.layers.get('12_WALLS').lock()\n"
                   "msp.add_line((1000.5, 2000.25), (9000.75, 2000.25), dxfattribs={'layer': '7_PLAIN'})\n"
                   "msp.add_line((1000.5, 4000.25), (9000.75, 4000.25), dxfattribs={'layer': '12_WALLS'})\n"
                   "msp.add_line((1000.5, 6000.25), (9000.75, 6000.25), dxfattribs={'layer': '0'})\n");
  ASSERT_NO_FATAL_FAILURE(OpenThroughTheImportSheet(journey, dxf));
  EXPECT_FALSE(journey.ShowsFigureAt({5000.5, 2000.25}, 3)) << "the line of a layer that is off shows";
  EXPECT_TRUE(journey.ShowsFigureAt({5000.5, 4000.25}, 3)) << "the locked layer's line does not show";
  EXPECT_TRUE(journey.ShowsFigureAt({5000.5, 6000.25}, 3));

  SaveThroughTheExportSheet(journey);
  // For each line by its height: whether its layer is off and locked.
  const std::vector<std::vector<double>> rows = RowsPrintedBy(
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for e in doc.modelspace().query('LINE'):\n"
      "    layer = doc.layers.get(e.dxf.layer)\n"
      "    print(round(e.dxf.start.y, 2), int(layer.is_off()), int(layer.is_locked()))\n",
      journey.DrawingPath(), 3);
  SCOPED_TRACE(testing::Message() << rows.size() << " lines");
  EXPECT_TRUE(HoldsRow(rows, {2000.25, 1, 0}, 1e-6)) << "7_PLAIN is no longer off";
  EXPECT_TRUE(HoldsRow(rows, {4000.25, 0, 1}, 1e-6)) << "12_WALLS is no longer locked";
  EXPECT_TRUE(HoldsRow(rows, {6000.25, 0, 0}, 1e-6));
}

}  // namespace

// A plan whose writer left a zero byte inside a text's string (寸法 12,
// a zero byte, then "5 mm"), on layer 12_WALLS in green, beside a line on
// layer 7_PLAIN in blue. Opened through the import sheet and saved as a
// plain drawing, the text ends where the zero byte stood, as a DWG file's
// string does, and the independent reader's pedantic check finds every
// figure fitting its layout: before, the text's record counted the bytes
// after the zero byte while its string ended at it.
TEST(DxfImportJourney, AZeroByteInATextEndsItsString) {
  journeys::Journey journey;
  const std::filesystem::path dxf = journey.folder() / "ZERO.DXF";
  {
    std::ofstream out(dxf, std::ios::binary);
    auto pair = [&](int code, const std::string& value) { out << code << "\r\n" << value << "\r\n"; };
    pair(0, "SECTION"), pair(2, "HEADER"), pair(9, "$ACADVER"), pair(1, "AC1009"), pair(9, "$INSUNITS"),
        pair(70, "4"), pair(0, "ENDSEC");
    pair(0, "SECTION"), pair(2, "ENTITIES");
    pair(0, "LINE"), pair(8, "7_PLAIN"), pair(62, "5"), pair(10, "1000.5"), pair(20, "2000.25"), pair(11, "6000.75"),
        pair(21, "2000.25");
    pair(0, "TEXT"), pair(8, "12_WALLS"), pair(62, "3"), pair(10, "1500.5"), pair(20, "3000.25"), pair(40, "250");
    pair(1, std::string("\\U+5BF8\\U+6CD5 12") + '\0' + "5 mm");
    pair(0, "ENDSEC"), pair(0, "EOF");
  }
  ASSERT_NO_FATAL_FAILURE(OpenThroughTheImportSheet(journey, dxf));
  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "ZERO.MPX");
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_EQ(journeys::PedanticProblems(journey.folder() / "ZERO.MPX"), std::vector<std::string>{});
  ASSERT_EQ(saved.texts.size(), 1u);
  EXPECT_EQ(saved.texts[0].string, "寸法 12");
  // The file's green and blue as the import sheet's colour table maps them.
  EXPECT_EQ(saved.texts[0].color, 4);
  EXPECT_NEAR(saved.texts[0].x, 1500.5, 1e-6);
  EXPECT_NEAR(saved.texts[0].y, 3000.25, 1e-6);
  ASSERT_EQ(saved.lines.size(), 1u);
  EXPECT_EQ(saved.lines[0].color, 1);
  EXPECT_NEAR(saved.lines[0].x2, 6000.75, 1e-6);
  EXPECT_NE(saved.lines[0].layer, saved.texts[0].layer);
}
