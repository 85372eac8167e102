// One drawing of every kind of figure the writers write, saved in every
// format and version the program writes, opened again by the program and
// compared figure by figure with what was saved, through the independent
// reader of the native plain file (mpx_reader.py diff on plain copies of
// both), and read by every peer that reads the format. Each row names the
// differences its format and version give, with the reason; any other
// difference fails the row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "document/dimensions.h"
#include "document/tests/dimension_fixture.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "text/text_services.h"
#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/binary/tests/dwg_peer_dump.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "exchange/dwg/toolkit/dwg_drawing.h"
#include "exchange/dwg/toolkit/dxf_reader.h"
#include "exchange/jwc/jwc_converter.h"
#include "exchange/sxf/sxf_converter.h"
#include "exchange/tests/peer_output.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace exchange {
namespace {

namespace fs = std::filesystem;
using geometry::PrimitiveRecord;

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// The radius and the diameter dimension of the drawing's circle (centre
// 150.25, 60.5, radius 12.75): P1 and P2 of their dimension line, which a
// file holds as the definition points 10 and 15, and the value shown.
struct RadialDimension {
  int dimid;         // 4 radius, 5 diameter
  const char* peer;  // as peer_radial_dimensions.py names the kind
  int dwg_type;      // the DIMENSION's type, its block its own (0x20)
  double x1, y1, x2, y2, value;
};
const RadialDimension kRadialDimensions[] = {
    // The centre and a point on the circle, 12.75 away (3:4:5).
    {4, "RADIUS", 0x24, 150.25, 60.5, 157.9, 70.7, 12.75},
    // The two ends of a chord through the centre.
    {5, "DIAMETER", 0x23, 137.5, 60.5, 163, 60.5, 25.5},
};

// The drawing: on layers of their own names, colours and line types, a
// line, an arc, a circle, an ellipse and its arc, a text and a text of two
// lines, a polyline with an arc segment, a filled area, dimensions of each
// kind, a leader with its note, two blocks placed three times, a 3D face.
void DrawEveryKind(document::COrvaneDoc* doc) {
  ASSERT_EQ(doc->InitDrawingData(), 1);
  // A3 at 1:1, the paper's lower left corner at the origin.
  document::PageSettings& page = doc->page_settings();
  page.drawing_scale = 1;
  page.paper_size_index = 4;
  page.paper_width = 420;
  page.paper_height = 297;
  page.paper_origin_x = 0;
  page.paper_origin_y = 297;
  doc->layer_table()[2].set_name(Sjis("壁"));
  doc->layer_table()[3].set_name("GRID");
  document::CurrentAttributes& a = doc->current_attributes();
  const auto on = [&](int layer, int colour, int ltype) {
    a.layer = static_cast<std::uint16_t>(layer);
    a.color = static_cast<std::uint8_t>(colour);
    a.ltype = static_cast<std::uint8_t>(ltype);
  };
  on(2, 3, 2);
  doc->AddLine(10.5, 20.25, 110.75, 70.5, 0, 0);
  doc->AddArc(50.5, 50.25, 30.125, 10.5, 80.25, 0, 0);
  on(3, 5, 1);
  doc->AddCircle(150.25, 60.5, 12.75, 0, 0);
  doc->AddEllipse(200.5, 100.25, 40.5, 20.25, 30.5, 0, 0);
  doc->AddEllipticArc(260.5, 100.25, 30.5, 15.25, 15.5, 20.5, 160.25, 0, 0);
  on(2, 6, 1);
  doc->AddText(Sjis("通り芯 A"), 30.5, 140.25, 0);
  doc->AddText(Sjis("一行目\r\n二行目"), 80.5, 140.25, 0);
  {
    // Two lines and a half circle back up.
    PrimitiveRecord p[5] = {};
    const double xs[] = {0.5, 20.5, 40.5}, ys[] = {200.25, 200.25, 200.25};
    ASSERT_EQ(doc->MakePolyline(p, 3, xs, ys, 0, 0, 0, 0, 0), 3);
    ASSERT_EQ(doc->MakeArc(&p[3], 40.5, 210.25, 10, 270, 90, 0, 0), 2);
    p[0].set_nrec(5);
    doc->AddPrimitive(5, p);
  }
  {
    // A closed square filled with colour 4.
    PrimitiveRecord p[5] = {};
    const double xs[] = {100.5, 130.5, 130.5, 100.5, 100.5}, ys[] = {200.25, 200.25, 230.25, 230.25, 200.25};
    ASSERT_EQ(doc->MakePolyline(p, 5, xs, ys, 0, geometry::fields::polyline::kClosed, 4, 0, 0), 5);
    doc->AddPrimitive(5, p);
  }
  on(3, 2, 1);
  {
    const auto dimension = [&](document::DimensionValues v) {
      geometry::RecordBuffer made;
      const int count = document::MakeDimension(*doc, v, &made);
      ASSERT_GT(count, 0);
      doc->AddPrimitive(count, &made[0]);
    };
    // Offsets, arrows and text gap of the straight dimension several tests
    // use, each kind at a place of its own.
    const document::DimensionValues v = document::StraightDimensionValues();
    document::DimensionValues linear = v;
    linear.dimid = 1;
    linear.x1 = 300.5, linear.y1 = 20.25, linear.x2 = 400.5, linear.y2 = 20.25;
    linear.ex1 = 300.5, linear.ey1 = 0.25, linear.ex2 = 400.5, linear.ey2 = 0.25;
    linear.value = 100;
    dimension(linear);
    document::DimensionValues aligned = v;
    aligned.dimid = 2;
    aligned.x1 = 300.5, aligned.y1 = 60.25, aligned.x2 = 360.5, aligned.y2 = 140.25;
    // Measured points 20 off the line, square to it.
    aligned.ex1 = 316.5, aligned.ey1 = 48.25, aligned.ex2 = 376.5, aligned.ey2 = 128.25;
    aligned.value = 100;
    dimension(aligned);
    document::DimensionValues angular = v;
    angular.dimid = 3;
    angular.cx = 450.5, angular.cy = 20.25;
    angular.x1 = 480.5, angular.y1 = 20.25, angular.x2 = 450.5, angular.y2 = 50.25;
    angular.ex1 = 470.5, angular.ey1 = 20.25, angular.ex2 = 450.5, angular.ey2 = 40.25;
    angular.value = 90;
    dimension(angular);
    for (const RadialDimension& radial : kRadialDimensions) {
      document::DimensionValues d = v;
      d.dimid = radial.dimid;
      d.x1 = radial.x1, d.y1 = radial.y1, d.x2 = radial.x2, d.y2 = radial.y2;
      d.value = radial.value;
      dimension(d);
    }
  }
  {
    document::LeaderValues v;
    v.arrowstyle1 = 1;
    v.sa1 = 1.5, v.sa2 = 3;
    v.xs = {500.5, 520.5, 540.5};
    v.ys = {100.25, 120.25, 120.25};
    v.text_x = 545.5, v.text_y = 120.25;
    v.text = Sjis("玄関");
    geometry::RecordBuffer made;
    const int count = document::MakeLeader(*doc, v, &made);
    ASSERT_GT(count, 0);
    doc->AddPrimitive(count, &made[0]);
  }
  on(2, 1, 1);
  {
    // DOOR: two lines; WING: an arc and a line. (A block holds no block
    // reference: a definition steps over them, and the readers resolve the
    // nested blocks of a file into flat ones.)
    const int start = doc->used_count();
    doc->AddLine(0, 0, 9.5, 0, 0, 0);
    doc->AddLine(0, 0, 0, 9.5, 0, 0);
    ASSERT_EQ(doc->DefineBlock(start, "DOOR", 0, 0, 0, 0), 1);
    doc->set_used_count(start);
    doc->AddArc(0, 0, 9.5, 0, 90, 0, 0);
    doc->AddLine(0, 0, 9.5, 0, 0, 0);
    ASSERT_EQ(doc->DefineBlock(start, "WING", 0, 0, 0, 0), 1);
    doc->set_used_count(start);
    doc->AddBlockReference("DOOR", 600.5, 200.25, 0, 1, 1, 0);
    doc->AddBlockReference("DOOR", 620.5, 200.25, 0, 2, 2, 30);
    doc->AddBlockReference("WING", 650.5, 200.25, 0, 1.5, 1.5, 90);
  }
  on(3, 7, 1);
  {
    // A face of four corners, its closing edge given.
    const double xs[] = {700.5, 740.5, 740.5, 700.5, 700.5}, ys[] = {0.25, 0.25, 40.25, 40.25, 0.25},
                 zs[] = {0, 0, 10.5, 10.5, 0};
    doc->Add3DPolyline(5, xs, ys, zs, 1);
  }
  // What a drawing shows of its references, dimensions and leaders, as a
  // drawing opened or drawn holds it.
  ASSERT_GT(doc->RebuildDerivedRecordsAfterOpen(false), 0);
}

// A difference the independent reader finds between the drawing saved and
// the drawing opened again, reduced to what it is about: "-" a figure of the
// saved drawing that did not come back, "+" one that came back in its place,
// "~" a value that changed; the kind ("OBJ_ARC", "block", "layer") and the
// field ("x", "label.face", with element numbers taken out).
struct Difference {
  char sign = 0;
  std::string kind, field, line;
};

std::vector<Difference> Differences(const std::string& diff) {
  std::vector<Difference> found;
  static const std::regex figure(R"(^([-+]) [AB]#\d+ (\w+))");
  static const std::regex block(R"(^([-+]) [AB] block )");
  static const std::regex changed(R"(^~ (?:block '[^']*' )?A#\d+ B#\d+ (\w+) ([^:]+):)");
  static const std::regex layer(R"(^~ layer \d+ (\w+):)");
  static const std::regex element(R"(\[\d+\])");
  std::istringstream in(diff);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    Difference d;
    d.line = line;
    if (std::regex_search(line, m, figure)) {
      d.sign = m[1].str()[0], d.kind = m[2];
    } else if (std::regex_search(line, m, block)) {
      d.sign = m[1].str()[0], d.kind = "block";
    } else if (std::regex_search(line, m, changed)) {
      d.sign = '~', d.kind = m[1], d.field = std::regex_replace(m[2].str(), element, "[]");
    } else if (std::regex_search(line, m, layer)) {
      d.sign = '~', d.kind = "layer", d.field = m[1];
    } else {
      continue;
    }
    found.push_back(d);
  }
  return found;
}

// A difference a format gives: its sign, kind and field ("*" any; a field
// also stands for itself inside a part, "face" for "label.face").
struct Given {
  char sign;
  const char* kind;
  const char* field;
  const char* why;
};

bool Matches(const Given& g, const Difference& d) {
  if (g.sign != '*' && g.sign != d.sign) return false;
  if (std::string_view(g.kind) != "*" && g.kind != d.kind) return false;
  const std::string field = g.field;
  return field == "*" || d.field == field ||
         (d.field.size() > field.size() && d.field.compare(d.field.size() - field.size() - 1, std::string::npos,
                                                           "." + field) == 0);
}

// What every format gives alike.
const Given kEveryFormat[] = {
    {'*', "OBJ_PACKAGE", "*", "what a reference, dimension or leader shows is built again from its owner on open"},
    {'~', "*", "group", "group numbers are handed out again as a file is read"},
    {'~', "*", "refno", "reference numbers of generated packages are handed out again"},
    {'~', "*", "linkno", "link numbers are handed out again"},
    {'~', "*", "face", "the built-in vector font is no font of the file: texts take the reader's default face"},
    {'~', "*", "haba", "a text of the style's natural width (0) comes back with its width given"},
    {'~', "OBJ_TEXT", "y", "a text of two lines comes back as one text a line, the first moved up by a line"},
    {'~', "OBJ_TEXT", "text", "a text of two lines comes back as one text a line"},
    {'~', "OBJ_TEXT", "nmoji", "a text of two lines comes back as one text a line"},
    {'~', "OBJ_TEXT", "lines#", "a text of two lines comes back as one text a line"},
    {'~', "OBJ_TEXT", "lines[]", "a text of two lines comes back as one text a line"},
    {'+', "OBJ_TEXT", "", "a text of two lines comes back as one text a line"},
};

struct Row {
  const char* name;  // of the file written
  int dwg_version;   // "DWGWrite"/"DwgVersion" of a DWG or DXF save, else -1
  std::vector<Given> given;
};

// What the versions before AC1012 give, for DXF and DWG alike.
const std::vector<Given> kBefore1012 = {
    {'-', "OBJ_ELLIPSE", "", "before AC1012 an ellipse is written as the polyline it is drawn with"},
    {'-', "OBJ_EARC", "", "before AC1012 an elliptic arc is written as the polyline it is drawn with"},
    {'+', "OBJ_POLYLINE", "", "before AC1012 ellipses and elliptic arcs are written as polylines"},
    {'-', "OBJ_LEADER", "", "before AC1012 a leader is written as the lines, arrow and text it is drawn with"},
    {'+', "OBJ_LINE", "", "before AC1012 a leader is written as the lines it is drawn with"},
    {'+', "OBJ_CIRCLE", "", "before AC1012 a leader's dot arrow is written as the circle it is drawn with"},
};

// What DXF and DWG give in every version.
const std::vector<Given> kDxfDwg = {
    {'~', "*", "layer", "layers are numbered again as they are read (their names are compared apart)"},
    {'~', "layer", "name", "layers are numbered again as they are read (their names are compared apart)"},
    {'~', "OBJ_DIM", "arrp.s1arr1", "the file holds an arrow's length; its width comes back from the arrow block's ratio"},
    {'~', "OBJ_DIM", "arrp.s1arr2", "the file holds an arrow's length; its width comes back from the arrow block's ratio"},
    {'~', "OBJ_POLYLINE", "fillcolor", "the writer writes a filled area's outline: no fill goes out"},
};

// What AC1006 gives besides: no extended data, so a dimension's values
// that differ from its style are lost.
const std::vector<Given> kAC1006 = {
    {'~', "OBJ_DIM", "arrowstyle1", "AC1006 holds no extended data: a dimension takes its style's arrows"},
    {'~', "OBJ_DIM", "arrowstyle2", "AC1006 holds no extended data: a dimension takes its style's arrows"},
    {'~', "OBJ_DIM", "textpos", "AC1006 holds no extended data: a dimension takes its style's text place"},
    {'~', "OBJ_DIM", "textgap", "AC1006 holds no extended data: a dimension takes its style's text gap"},
    {'~', "OBJ_DIM", "extl[].offset", "AC1006 holds no extended data: a dimension takes its style's offsets"},
    {'~', "OBJ_DIM", "extl[].ext", "AC1006 holds no extended data: a dimension takes its style's extensions"},
    {'~', "OBJ_DIM", "arrp.s2arr1", "AC1006 holds no extended data: a dimension takes its style's arrow size"},
    {'~', "OBJ_DIM", "arrp.s2arr2", "AC1006 holds no extended data: a dimension takes its style's arrow size"},
    {'~', "OBJ_DIM", "label.takasa", "AC1006 holds no extended data: a dimension takes its style's text height"},
    {'~', "OBJ_DIM", "label.genten", "AC1006 holds no extended data: a dimension takes its style's text place"},
    {'~', "OBJ_DIM", "label.x", "AC1006 holds no extended data: a dimension's text moves by its style's text gap"},
    {'~', "OBJ_DIM", "label.y", "AC1006 holds no extended data: a dimension's text moves by its style's text gap"},
};

// What AC1012 and AC1014 give: a leader's text is an MTEXT of its own.
const std::vector<Given> kFrom1012 = {
    {'~', "OBJ_LEADER", "leadid", "a LEADER is read as a leader of type 1"},
    {'~', "OBJ_LEADER", "sa2", "a LEADER holds one arrow size, which gives both its width and length"},
    {'~', "OBJ_LEADER", "text", "a leader's note is an MTEXT of its own, read as a text beside the leader"},
    {'~', "OBJ_LEADER", "label.text", "a leader's note is an MTEXT of its own, read as a text beside the leader"},
    {'~', "OBJ_LEADER", "label.lines[]", "a leader's note is an MTEXT of its own, read as a text beside the leader"},
    {'~', "OBJ_LEADER", "label.nmoji", "a leader's note is an MTEXT of its own, read as a text beside the leader"},
    {'~', "OBJ_LEADER", "label.genten", "a leader's note is an MTEXT of its own, read as a text beside the leader"},
};

// AC1012 gives a leader no place for the offset of its note from its end.
const std::vector<Given> kAC1012 = {
    {'~', "OBJ_LEADER", "label.x", "AC1012 holds no offset of a leader's note: its place is the leader's end"},
    {'~', "OBJ_LEADER", "label.y", "AC1012 holds no offset of a leader's note: its place is the leader's end"},
};

// JWC holds lines, arcs, points and texts: every other kind goes out as
// what it is drawn with, and unnamed layers get their JWC names.
const std::vector<Given> kJwc = {
    {'-', "OBJ_POLYLINE", "", "JWC holds no polylines: a polyline goes out as its lines and arcs"},
    {'-', "OBJ_3DPOLY", "", "JWC holds no faces: a face goes out as its edges"},
    {'-', "OBJ_DIM", "", "JWC holds no dimensions: a dimension goes out as what it is drawn with"},
    {'-', "OBJ_LEADER", "", "JWC holds no leaders: a leader goes out as what it is drawn with"},
    {'-', "OBJ_BLOCK", "", "JWC holds no blocks: a placement goes out as what it places"},
    {'-', "block", "", "JWC holds no blocks: a placement goes out as what it places"},
    {'+', "OBJ_LINE", "", "JWC holds lines, arcs, points and texts: other kinds go out as what they are drawn with"},
    {'+', "OBJ_ARC", "", "JWC holds lines, arcs, points and texts: other kinds go out as what they are drawn with"},
    {'+', "OBJ_CIRCLE", "", "JWC holds lines, arcs, points and texts: other kinds go out as what they are drawn with"},
    {'+', "OBJ_POINT", "", "JWC holds lines, arcs, points and texts: other kinds go out as what they are drawn with"},
    {'~', "layer", "name", "JWC names every layer by its group and number"},
    {'~', "OBJ_TEXT", "text", "JWC texts are written in full-width characters"},
    {'~', "OBJ_TEXT", "nmoji", "JWC texts are written in full-width characters"},
    {'~', "OBJ_TEXT", "lines[]", "JWC texts are written in full-width characters"},
};

// SXF (both forms).
const std::vector<Given> kSxf = {
    {'~', "*", "layer", "layers are numbered again as they are read (their names are compared apart)"},
    {'~', "layer", "name", "layers are numbered again as they are read (their names are compared apart)"},
    {'-', "OBJ_3DPOLY", "", "SXF holds no 3D figures"},
    {'~', "OBJ_POLYLINE", "*", "a polyline's arc segments are written divided into lines"},
    {'~', "OBJ_BLOCK", "color", "a placement of a drawing part holds no colour"},
    {'~', "OBJ_DIM", "dimid", "SXF has one linear dimension: a rotated one comes back as an aligned one"},
    {'~', "OBJ_DIM", "dimflag", "a dimension comes back with its text at its place and its missing lines marked"},
    {'~', "OBJ_DIM", "textgap", "SXF holds no text gap: the text comes back at its place"},
    {'~', "OBJ_DIM", "arrowstyle1", "a radius dimension holds one arrow, at the arc"},
    {'~', "OBJ_DIM", "arrp.s1arr1", "SXF holds an arrow's size, not its width"},
    {'~', "OBJ_DIM", "arrp.s1arr2", "SXF holds an arrow's size, not its width"},
    {'~', "OBJ_DIM", "arrp.s2arr1", "a radius dimension holds one arrow, at the arc"},
    {'~', "OBJ_LEADER", "leadid", "a leader comes back as a leader of type 1"},
    {'~', "OBJ_LEADER", "sa2", "SXF holds one arrow size, which gives both its width and length"},
};

std::vector<Given> Joined(std::initializer_list<const std::vector<Given>*> parts) {
  std::vector<Given> all;
  for (const auto* p : parts) all.insert(all.end(), p->begin(), p->end());
  return all;
}

const Row kRows[] = {
    {"every_AC1006.dxf", 0, Joined({&kDxfDwg, &kBefore1012, &kAC1006})},
    {"every_AC1009.dxf", 1, Joined({&kDxfDwg, &kBefore1012})},
    {"every_AC1012.dxf", 2, Joined({&kDxfDwg, &kFrom1012, &kAC1012})},
    {"every_AC1014.dxf", 3, Joined({&kDxfDwg, &kFrom1012})},
    {"every_AC1006.dwg", 0, Joined({&kDxfDwg, &kBefore1012, &kAC1006})},
    {"every_AC1009.dwg", 1, Joined({&kDxfDwg, &kBefore1012})},
    {"every_AC1012.dwg", 2, Joined({&kDxfDwg, &kFrom1012, &kAC1012})},
    {"every_AC1014.dwg", 3, Joined({&kDxfDwg, &kFrom1012})},
    {"every.jwc", -1, kJwc},
    {"every.sfc", -1, kSxf},
    {"every.p21", -1, kSxf},
};

class RoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    fileio::SessionFlags() = {};
    dwg::ExchangeEnvironment environment;
    environment.profile = &profile;
    dwg::InstallDwgExchange(environment);
    jwc::InstallJwcConverter(nullptr);
    sxf::InstallSxfConverter(nullptr);
    folder = fs::temp_directory_path() / ("orv_round_trip_" + std::to_string(::getpid()));
    fs::create_directories(folder / "tmp");
    profile.WriteString("General", "TmpPath", (folder / "tmp").string());
    // The reader keeps each kind as the kind it was: dimensions, polylines
    // and block references stay themselves.
    profile.WriteInt("DWGRead", "nDimExplode", 0);
    profile.WriteInt("DWGRead", "bPlinePline", 1);
    profile.WriteInt("DWGRead", "nBlockExplode", 0);
    // Layers and blocks go out under their names.
    profile.WriteInt("DWGWrite", "nLayerName", 1);
    profile.WriteInt("DWGWrite", "nBlockName", 1);
  }
  void TearDown() override {
    fileio::SetDwgExchange(nullptr);
    fileio::SetFormatConverter(fileio::FileFormat::Jwc, nullptr);
    fileio::SetFormatConverter(fileio::FileFormat::Sfc, nullptr);
    fileio::SetFormatConverter(fileio::FileFormat::P21, nullptr);
    platform::SetAppProfile(nullptr);
    if (!std::getenv("ORV_KEEP_TEST_FILES")) fs::remove_all(folder);
  }

  fs::path SaveRow(const Row& row);

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped_styles{&styles};
  fs::path folder;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The drawing saved as the row's file; its path.
fs::path RoundTripTest::SaveRow(const Row& row) {
  document::COrvaneDoc doc;
  DrawEveryKind(&doc);
  if (row.dwg_version >= 0) profile.WriteInt("DWGWrite", "DwgVersion", row.dwg_version);
  fileio::DrawingFileState state;
  EXPECT_TRUE(fileio::SaveDrawing(folder / row.name, &doc, &state, false));
  return folder / row.name;
}

TEST_F(RoundTripTest, EveryFigureComesBackFromEveryFormat) {
  document::COrvaneDoc drawn;
  DrawEveryKind(&drawn);
  fileio::DrawingFileState drawn_state;
  ASSERT_TRUE(fileio::SaveDrawing(folder / "every.mpx", &drawn, &drawn_state, false));
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    user.Clear();
    SaveRow(row);
    document::COrvaneDoc back;
    fileio::DrawingFileState back_state;
    ASSERT_TRUE(fileio::OpenDrawing(folder / row.name, &back, &back_state));
    const fs::path copy = folder / (std::string(row.name) + ".mpx");
    ASSERT_TRUE(fileio::SaveDrawing(copy, &back, &back_state, false));
    const std::string diff = peers::PeerOutput("/usr/bin/python3 '" ORV_SHARED_TOOLS_DIR "/mpx_reader.py' diff '" +
                                               (folder / "every.mpx").string() + "' '" + copy.string() + "' 2>&1");
    ASSERT_NE(diff.find("differences between"), std::string::npos) << diff;
    // Nothing our own reader could not read.
    for (const auto& m : user.messages) {
      EXPECT_EQ(m.text.find("could not be read"), std::string::npos) << m.text;
      EXPECT_EQ(m.style & platform::kMbIconMask, platform::kMbIconInformation) << m.text;
    }
    static const std::regex numbers(R"(: (\d+) -> (\d+)$)");
    for (const Difference& d : Differences(diff)) {
      // A figure on a layer of another number is on the same layer when
      // the names are the same.
      std::smatch m;
      if (d.kind != "layer" && (d.field == "layer" || d.field.ends_with(".layer")) &&
          std::regex_search(d.line, m, numbers)) {
        const int was = std::stoi(m[1]), is = std::stoi(m[2]);
        if (was < 256 && is < 256)
          EXPECT_EQ(platform::Cp932ToUtf8(back.layer_table()[is].name()),
                    platform::Cp932ToUtf8(drawn.layer_table()[was].name()))
              << d.line;
      }
      const auto given = [&](const Given& g) { return Matches(g, d); };
      if (std::any_of(std::begin(kEveryFormat), std::end(kEveryFormat), given) ||
          std::any_of(row.given.begin(), row.given.end(), given))
        continue;
      ADD_FAILURE() << "a difference the format does not give: " << d.line;
    }
  }
}

// What a file written holds as our own layer reads it (the entities of
// model space and of every block, by block, kind and layer, with their
// first point for the DXF peer), put in the peer's terms.
std::multiset<std::string> OursOf(const dwg::toolkit::DwgDrawing& d, bool points, bool layers) {
  using namespace dwg::toolkit;
  std::multiset<std::string> seen;
  for (const BlockEntry& block : d.blocks) {
    const std::string folded = FoldedName(block.name);
    if (folded.rfind("*PAPER_SPACE", 0) == 0) continue;
    const auto& list = block.entities.entities;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Entity& e = list[i];
      std::string type = d.TypeName(e.header.type);
      if (type == "BLOCK" || type == "ENDBLK" || type == "VERTEX" || type == "SEQEND" || type == "ATTRIB") continue;
      std::string line = folded + " " + type;
      if (layers) {
        const TableEntry* layer = d.FindEntryByHandle("LAYER", e.header.layer);
        line += " " + platform::Cp932ToUtf8(layer ? layer->name : "0");
      }
      if (points) {
        // A polyline's point is its first vertex's; a leader and a hatch
        // have none of their own.
        const Entity* at = &e;
        if (type == "POLYLINE" && i + 1 < list.size()) at = &list[i + 1];
        const EntityData g(d, *at);
        const Group* x = g.Find(10);
        const Group* y = g.Find(20);
        if (type == "LEADER" || type == "HATCH" || !x || !y) {
          line += " - -";
        } else {
          char xy[64];
          std::snprintf(xy, sizeof xy, " %.6f %.6f", std::round(x->real * 1e6) / 1e6 + 0.0,
                        std::round(y->real * 1e6) / 1e6 + 0.0);
          line += xy;
        }
      }
      seen.insert(line);
    }
  }
  return seen;
}

// The entities one side read and the other did not, named.
void ExpectSameEntities(const std::multiset<std::string>& theirs, const std::multiset<std::string>& ours) {
  std::vector<std::string> only_theirs, only_ours;
  std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(), std::back_inserter(only_theirs));
  std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(), std::back_inserter(only_ours));
  for (const std::string& e : only_theirs) ADD_FAILURE() << "the peer alone reads " << e;
  for (const std::string& e : only_ours) ADD_FAILURE() << "our reading alone holds " << e;
}

// Every file written reads alike in every peer of its format: ezdxf gives
// each DXF the same entities as our own reading of it, by block, kind,
// layer and point; libredwg (and libdxfrw from AC1012 on) the same of each
// DWG by block and kind; the P21 file passes the syntax checker. (No peer
// here reads JWC or SFC.)
TEST_F(RoundTripTest, EveryFileWrittenReadsAlikeInThePeersOfItsFormat) {
  for (const Row& row : kRows) {
    const std::string name = row.name;
    const bool dxf = name.ends_with(".dxf"), dwg_file = name.ends_with(".dwg");
    if (name.ends_with(".p21")) {
      // The exchange structure's own syntax, checked by a reader of its own.
      SCOPED_TRACE(name);
      const fs::path path = SaveRow(row);
      const std::string checked = peers::PeerOutput("/usr/bin/python3 '" ORV_TEST_DATA_DIR "/check_p21.py' '" +
                                                    path.string() + "' 2>&1");
      EXPECT_EQ(checked.rfind("ok ", 0), 0u) << checked;
      continue;
    }
    if (!dxf && !dwg_file) continue;
    SCOPED_TRACE(name);
    const fs::path path = SaveRow(row);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dwg::toolkit::DwgDrawing ours;
    if (dxf) {
      dwg::toolkit::DxfReadError error;
      ASSERT_TRUE(dwg::toolkit::ReadDxf(bytes, &ours, &error)) << error.text;
      const std::string listed = peers::PeerOutput("/usr/bin/python3 '" ORV_TEST_DATA_DIR "/peer_entity_kinds.py' '" +
                                                   path.string() + "' 2>&1");
      ASSERT_FALSE(listed.empty()) << "ezdxf (Debian python3-ezdxf) did not read " << path;
      std::multiset<std::string> theirs;
      for (const std::string& line : Lines(listed)) {
        std::istringstream fields(line);
        std::string block, type, rest;
        fields >> block >> type;
        std::getline(fields, rest);
        theirs.insert(dwg::toolkit::FoldedName(block) + " " + type + rest);
      }
      ExpectSameEntities(theirs, OursOf(ours, true, true));
      continue;
    }
    dwg::binary::DwgError error;
    ASSERT_TRUE(dwg::binary::ReadDwg(bytes, &ours, &error)) << error.text;
    const std::multiset<std::string> mine = OursOf(ours, false, false);
    std::vector<std::string> readers = {"libredwg"};
    if (row.dwg_version >= 2) readers.push_back("libdxfrw");
    for (const std::string& reader : readers) {
      SCOPED_TRACE(reader);
      const dwg_peer::Dump dump = dwg_peer::RunPeer(reader, path.string());
      ASSERT_TRUE(dump.ran);
      std::multiset<std::string> theirs;
      for (const std::string& line : dump.lines) {
        if (dwg_peer::Field(line, "kind") != "entity") continue;
        std::string type = dwg_peer::Field(line, "type");
        if (type == "POLYLINE2D" || type == "POLYLINE3D") type = "POLYLINE";
        theirs.insert(dwg::toolkit::FoldedName(dwg_peer::Field(line, "block")) + " " + type);
      }
      ExpectSameEntities(theirs, mine);
    }
  }
}

// Every dimension written as DXF measures in ezdxf what it measures in the
// drawing: the linear and the rotated one 100 (the rotated one along its
// rotation), the angular one 90 degrees, the radius and the diameter 12.75
// and 25.5. DXF types: 1 aligned, 0 rotated, 5 three-point angular, 4
// radius, 3 diameter.
TEST_F(RoundTripTest, EveryDimensionMeasuresInEzdxfAsDrawn) {
  const std::vector<std::pair<int, double>> drawn = {{1, 100}, {0, 100}, {5, 90}, {4, 12.75}, {3, 25.5}};
  for (const Row& row : kRows) {
    if (!std::string_view(row.name).ends_with(".dxf")) continue;
    SCOPED_TRACE(row.name);
    const fs::path path = SaveRow(row);
    const std::string listed = peers::PeerOutput("/usr/bin/python3 '" ORV_TEST_DATA_DIR
                                                 "/peer_dimension_measures.py' '" + path.string() + "' 2>&1");
    std::vector<std::pair<int, double>> measured;
    for (const std::string& line : Lines(listed)) {
      std::istringstream fields(line);
      std::pair<int, double> m;
      ASSERT_TRUE(fields >> m.first >> m.second) << listed;
      measured.push_back(m);
    }
    ASSERT_EQ(measured.size(), drawn.size()) << listed;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
      EXPECT_EQ(measured[k].first, drawn[k].first) << "dimension " << k;
      EXPECT_NEAR(measured[k].second, drawn[k].second, 1e-9) << "dimension " << k << " of type " << drawn[k].first;
    }
  }
}

// The numbers of a peer's JSON array ("[150.25,60.5,0]").
std::vector<double> Numbers(const std::string& array) {
  std::vector<double> numbers;
  std::string cleaned = array;
  for (char& c : cleaned)
    if (c == '[' || c == ']' || c == ',') c = ' ';
  std::istringstream in(cleaned);
  double value;
  while (in >> value) numbers.push_back(value);
  return numbers;
}

// Every radius and diameter dimension written reads in the peers with the
// centre, point on the curve and measure it was drawn with: ezdxf measures
// each DXF's itself; libredwg gives each DWG's definition points (the point
// on the curve from AC1012 on: it prints none of the earlier versions').
TEST_F(RoundTripTest, RadiusAndDiameterDimensionsMeasureInThePeersAsDrawn) {
  for (const Row& row : kRows) {
    const std::string name = row.name;
    const bool dxf = name.ends_with(".dxf");
    if (!dxf && !name.ends_with(".dwg")) continue;
    SCOPED_TRACE(name);
    const fs::path path = SaveRow(row);
    std::vector<std::vector<double>> near, far;
    std::vector<std::string> kinds;
    std::vector<double> measures;
    if (dxf) {
      const std::string listed = peers::PeerOutput("/usr/bin/python3 '" ORV_TEST_DATA_DIR
                                                   "/peer_radial_dimensions.py' '" + path.string() + "' 2>&1");
      for (const std::string& line : Lines(listed)) {
        std::istringstream fields(line);
        std::string kind;
        double measure = 0, x10 = 0, y10 = 0, x15 = 0, y15 = 0;
        ASSERT_TRUE(fields >> kind >> measure >> x10 >> y10 >> x15 >> y15) << listed;
        kinds.push_back(kind);
        measures.push_back(measure);
        near.push_back({x10, y10});
        far.push_back({x15, y15});
      }
    } else {
      const dwg_peer::Dump dump = dwg_peer::RunPeer("libredwg", path.string());
      ASSERT_TRUE(dump.ran);
      for (const std::string& line : dump.lines) {
        if (dwg_peer::Field(line, "type") != "DIMENSION") continue;
        const std::string type = dwg_peer::Field(line, "dimensionType");
        const auto radial = std::find_if(std::begin(kRadialDimensions), std::end(kRadialDimensions),
                                         [&](const RadialDimension& r) { return std::to_string(r.dwg_type) == type; });
        if (radial == std::end(kRadialDimensions)) continue;
        kinds.push_back(radial->peer);
        near.push_back(Numbers(dwg_peer::Field(line, "definitionPoint")));
        far.push_back(Numbers(dwg_peer::Field(line, "centerPoint")));
      }
    }
    ASSERT_EQ(kinds.size(), std::size(kRadialDimensions));
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const RadialDimension& drawn = kRadialDimensions[k];
      SCOPED_TRACE(drawn.peer);
      EXPECT_EQ(kinds[k], drawn.peer);
      ASSERT_GE(near[k].size(), 2u);
      EXPECT_NEAR(near[k][0], drawn.x1, 1e-9);
      EXPECT_NEAR(near[k][1], drawn.y1, 1e-9);
      if (dxf || row.dwg_version >= 2) {
        ASSERT_GE(far[k].size(), 2u);
        EXPECT_NEAR(far[k][0], drawn.x2, 1e-9);
        EXPECT_NEAR(far[k][1], drawn.y2, 1e-9);
      }
      if (dxf) EXPECT_NEAR(measures[k], drawn.value, 1e-9);
    }
  }
}

}  // namespace
}  // namespace exchange
