/*
 * Builds nets with StreetGrid alone, without command or dialog, and reads geometry, attributes and
 * links out of its Records buffer. The fixture gives the grid a document and a text style; a test
 * then fills the settings, calls BuildGrid and collects the records by type. Working values such
 * as D, LabelR and the overhangs stay in the grid after a build, and many expected positions are
 * computed from them. Settings also stay from one build to the next, so tables that change
 * different fields start each case from a new StreetSettings.
 */
#include "commands/arch/street_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/dimensions.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/testing/comma_locale.h"
#include "text/text_services.h"

namespace commands::arch {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace tf = geometry::fields::text;

class StreetGridTest : public ::testing::Test {
 protected:
  // styles_ is declared before scope_, so it exists when its address is taken here and is
  // destroyed only after the scope has ended.
  StreetGridTest() : scope_(&styles_) {
    doc_.InitDrawingData(1000);
    // The grid keeps a pointer to the document; doc_ is declared before g and so outlives it.
    g.Document = &doc_;
    g.Style = MakeDefaultTextStyle();  // height 1000
  }

  // The records of the net by kind, walking primitives up to EMARK.
  std::vector<const PrimitiveRecord*> Of(int type) const {
    // The pointers lead into Records and must not be used after the next build.
    std::vector<const PrimitiveRecord*> out;
    for (std::size_t i = 0; i < g.Records.size();) {
      const PrimitiveRecord& r = g.Records[i];
      if (r.type() == geometry::EMARK) break;
      if (r.type() == type) out.push_back(&r);
      // A primitive can take several records, so the walk jumps over its followers, whose bytes
      // are not a primitive of their own. At least one step is taken, so a step of 0 cannot hang
      // the loop.
      i += std::max(1, geometry::RecordStep(r));
    }
    return out;
  }
  // Returns the names first and the value texts after them, which is not the order they have in
  // the buffer.
  std::vector<const PrimitiveRecord*> Texts() const {
    std::vector<const PrimitiveRecord*> t = Of(geometry::OBJ_TEXT);
    for (const PrimitiveRecord* r : Of(geometry::OBJ_NUMTEXT)) t.push_back(r);
    return t;
  }
  // Compares exactly, without a tolerance, so a line with the slightest slant does not count as
  // vertical.
  static bool Vertical(const PrimitiveRecord* r) { return Get(r, line::x1) == Get(r, line::x2); }

  document::BasicTextStyles styles_;
  document::ScopedTextStyles scope_;
  document::COrvaneDoc doc_;
  StreetGrid g;
};

TEST_F(StreetGridTest, SpanTextsKeepOnlyPositivePiecesUpTo256) {
  struct Case {
    const char* text;
    // The factor multiplies each span: "6000,4000" at 2.0 gives 12000 and 8000. "1e999" is beyond
    // a double and is dropped, while the 5 behind it stays.
    double u;
    std::vector<double> spans;
  } cases[] = {
      {"1000,,2000,-5", 1.0, {1000, 2000}},
      {"6000,4000", 2.0, {12000, 8000}},
      {"0,abc,,", 1.0, {}},
      {"8000.0", 0.5, {4000}},
      {"1e999,5", 1.0, {5}},
      {"910.5,1820.25", 1.0, {910.5, 1820.25}},
  };
  // Read as stored whatever the process locale: a decimal comma cut 910.5 to 910.
  platform::testing::CommaLocale comma;
  for (const Case& c : cases) {
    std::vector<double> out;
    // The returned count and the list are checked separately, since callers may rely on either.
    EXPECT_EQ(StreetGrid::ParseSpans(c.u, c.text, &out), static_cast<int>(c.spans.size()))
        << c.text;
    EXPECT_EQ(out, c.spans) << c.text;
  }
  std::string many;
  // Offers 300 valid pieces, more than are kept; the surplus is dropped without an error.
  for (int i = 0; i < 300; ++i) many += "1,";
  std::vector<double> out;
  EXPECT_EQ(StreetGrid::ParseSpans(1.0, many, &out), kMaxSpans);
}

TEST_F(StreetGridTest, VerticalLinesFollowRepeatedSpansAroundTheCentre) {
  for (double u : {1.0, 0.5}) {
    doc_.page_settings().unit_ratio = u;
    g.settings.SpanX = "6000,4000";
    // The pair of spans is laid out twice: 6000 + 4000 + 6000 + 4000 = 20000, with lines at 0,
    // 6000, 10000, 16000 and 20000 from x0.
    g.settings.XNum = 2;
    g.Px = 500, g.Py = -300;
    ASSERT_TRUE(g.BuildGrid(false));
    EXPECT_DOUBLE_EQ(g.LX, 20000 * u);
    // The net is centred on P: at factor 1 it starts at 500 - 10000 = -9500, at factor 0.5 at
    // -4500.
    EXPECT_DOUBLE_EQ(g.x0, 500 - 10000 * u);
    std::vector<double> xs;
    for (const PrimitiveRecord* r : Of(geometry::OBJ_LINE))
      if (Vertical(r)) xs.push_back(Get(r, line::x1));
    const std::vector<double> want = {g.x0, g.x0 + 6000 * u, g.x0 + 10000 * u,
                                      g.x0 + 16000 * u, g.x0 + 20000 * u};
    ASSERT_EQ(xs.size(), want.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], want[i], 1e-9);
    // Four lines at line type 4 over the overhang on both ends.
    const PrimitiveRecord* first = Of(geometry::OBJ_LINE).front();
    EXPECT_EQ(first->ltype(), 4);
    // Every vertical line reaches past the net by extY at both ends, so its length is LY plus
    // twice that.
    EXPECT_NEAR(Get(first, line::y1), g.y0 - g.extY, 1e-9);
    EXPECT_NEAR(Get(first, line::y2), g.y0 + g.LY + g.extY, 1e-9);
  }
}

TEST_F(StreetGridTest, WorkingValuesOfSmallNetsAndLargeBalloons) {
  g.settings.SpanX = "1000";
  g.settings.SpanY = "20000";
  g.settings.Top = 1;
  g.ComputeWorkingValues();
  EXPECT_DOUBLE_EQ(g.t, 1000);
  EXPECT_DOUBLE_EQ(g.D, 2000);
  // The other direction shows the unraised case: 0.2 of 20000 is 4000, which is above D and stays.
  EXPECT_DOUBLE_EQ(g.extX, 2000);  // 0.2 LX = 200 is raised to D
  EXPECT_DOUBLE_EQ(g.extY, 0.2 * 20000);
  EXPECT_DOUBLE_EQ(g.LabelR, 1250);
  // The balloon radius of 1250 is below 3.8 t = 3800, so the larger value is added to D.
  EXPECT_DOUBLE_EQ(g.O, 2000 + 3800);
  // A magnified balloon wider than 3.8 t moves out to D + LabelR.
  g.settings.MagnifyFlag = 1;
  g.settings.Magnify = 4;
  g.ComputeWorkingValues();
  // Four times 1250 is 5000, now above 3800, so the radius itself decides the distance.
  EXPECT_DOUBLE_EQ(g.LabelR, 5000);
  EXPECT_DOUBLE_EQ(g.O, 2000 + 5000);
  // The pitch sets D; paper sizes are divided by the drawing scale.
  g.settings.PitchFlag = 1;
  g.settings.Pitch = 10;
  g.settings.Plotsize = 1;
  doc_.page_settings().drawing_scale = 0.01;
  g.ComputeWorkingValues();
  // The pitch of 10 divided by the scale 0.01 is 1000; the dot size R is divided in the same way.
  EXPECT_DOUBLE_EQ(g.D, 1000);
  EXPECT_DOUBLE_EQ(g.R, 50000);
}

TEST_F(StreetGridTest, NamesByTypeRunPastZWithoutWrapping) {
  struct Case {
    int type;
    bool vertical;
    // Type 0 puts the axis letter before the number. Type 1 letters the vertical lines and numbers
    // the horizontal ones, type 2 the other way round. Letters are the character 64 + n, so 27
    // gives "[", and 70, which would leave ASCII, is written as a number.
    int n;
    const char* name;
  } cases[] = {{0, true, 3, "X3"},  {0, false, 12, "Y12"}, {1, true, 1, "A"},
               {1, true, 27, "["},  {1, false, 4, "4"},    {2, true, 5, "5"},
               {2, false, 26, "Z"}, {1, true, 70, "70"}};
  for (const Case& c : cases)
    EXPECT_EQ(StreetGrid::GridName(c.type, c.vertical, c.n), c.name) << c.type << " " << c.n;

  g.settings.SpanX = "1000";
  // 27 spans have 28 boundaries, two more than the alphabet has letters, so the last two names are
  // "[" and a backslash.
  g.settings.XNum = 27;  // 28 vertical lines
  g.settings.Type = 1;
  g.settings.Top = 1;
  ASSERT_TRUE(g.BuildGrid(true));
  std::string names;
  for (const PrimitiveRecord* r : Of(geometry::OBJ_TEXT))
    names += geometry::ReadTextString(r, r->nrec());
  EXPECT_EQ(names, "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\");
}

TEST_F(StreetGridTest, EachSideGetsItsBalloonsAndNamesByType) {
  // The default net: two lines each way, 8000 apart, centred on P.
  struct Case {
    int side;  // 0 Left, 1 Right, 2 Top, 3 Bottom
    int type;
    const char* names;
  } cases[] = {{0, 0, "Y1Y2"}, {1, 1, "12"}, {2, 2, "12"}, {3, 0, "X1X2"},
               {0, 2, "AB"},   {2, 1, "AB"}, {1, 3, ""},   {3, 3, ""}};
  for (const Case& c : cases) {
    // Clears the side switched on by the case before, whose balloons would otherwise be counted
    // too.
    g.settings = StreetSettings{};
    // Lets a case name its side by index; the order must match that of the out table below.
    int* sides[4] = {&g.settings.Left, &g.settings.Right, &g.settings.Top, &g.settings.Bottom};
    *sides[c.side] = 1;
    g.settings.Type = c.type;
    g.settings.Radius = 0;  // no dots: every circle is a balloon
    ASSERT_TRUE(g.BuildGrid(true));
    std::string names;
    std::vector<std::pair<double, double>> at;
    for (const PrimitiveRecord* r : Of(geometry::OBJ_TEXT)) {
      names += geometry::ReadTextString(r, r->nrec());
      at.push_back({Get(r, tf::x), Get(r, tf::y)});
    }
    EXPECT_EQ(names, c.names) << c.side << " " << c.type;
    const auto balloons = Of(geometry::OBJ_CIRCLE);
    // Type 3 writes neither names nor balloons, so there are no positions to compare.
    if (c.type == 3) {
      EXPECT_TRUE(balloons.empty());
      continue;
    }
    ASSERT_EQ(balloons.size(), 2u);
    // A balloon's centre lies beyond the net by the overhang plus O. For the default net with P at
    // 0 the left side is at -4000 - 2000 - 5800 = -11800.
    const double out[4] = {g.x0 - g.extX - g.O, g.x0 + g.LX + g.extX + g.O,
                           g.y0 + g.LY + g.extY + g.O, g.y0 - g.extY - g.O};
    for (int i = 0; i < 2; ++i) {
      // Left and right balloons follow the horizontal lines upwards, top and bottom ones the
      // vertical lines to the right.
      const double along = (c.side < 2 ? g.y0 : g.x0) + 8000 * i;
      const double x = c.side < 2 ? out[c.side] : along, y = c.side < 2 ? along : out[c.side];
      EXPECT_NEAR(Get(balloons[i], circle::x), x, 1e-9) << c.side;
      EXPECT_NEAR(Get(balloons[i], circle::y), y, 1e-9) << c.side;
      EXPECT_DOUBLE_EQ(Get(balloons[i], circle::r), g.LabelR);
      // Each name stands in its balloon.
      EXPECT_NEAR(at[i].first, x, 1e-9);
      EXPECT_NEAR(at[i].second, y, 1e-9);
    }
  }
}

TEST_F(StreetGridTest, TextsTurnToReadUpright) {
  // Angle of every name, horizontal value and vertical value text.
  struct Case {
    double turn;
    int ntype;
    // A text is turned by 180 when it would stand on its head: names at 150 become 330. Vertical
    // values start at turn + 90, so 150 gives 240 and is shown as 60. At 100 only NType 0 turns
    // the horizontal values, to 280.
    double name, horizontal_value, vertical_value;
  } cases[] = {
      {150, 0, 330, 330, 60},
      {150, 1, 330, 330, 60},
      {100, 0, 100, 280, 10},
      {100, 1, 100, 100, 10},
      {0, 0, 0, 0, 90},
  };
  for (const Case& c : cases) {
    // Two sides give two names each, and each side has a span value and an overall value, hence
    // four of both.
    g.settings.Left = g.settings.Top = 1;
    g.UserRotation = c.turn;
    g.DimDraft = false;
    g.NType = c.ntype;
    ASSERT_TRUE(g.BuildGrid(true));
    int names = 0, values = 0;
    for (const PrimitiveRecord* r : Of(geometry::OBJ_TEXT)) {
      EXPECT_NEAR(Get(r, tf::kaiten), c.name, 1e-9) << c.turn;
      ++names;
    }
    for (const PrimitiveRecord* r : Of(geometry::OBJ_NUMTEXT)) {
      const double a = Get(r, tf::kaiten);
      // Rows of both directions are mixed in the buffer, so either angle is accepted here.
      EXPECT_TRUE(std::fabs(a - c.horizontal_value) < 1e-9 || std::fabs(a - c.vertical_value) < 1e-9)
          << c.turn << " " << c.ntype << " " << a;
      ++values;
    }
    EXPECT_EQ(names, 4);
    EXPECT_EQ(values, 4);
  }
  // The table's boundaries.
  g.DimDraft = true;
  g.NType = 0;
  struct Band {
    double a;
    int h_value, h_name, v_value, v_name;
  } bands[] = {{45, 0, 0, 1, 0},    {45.5, 0, 0, 1, 1}, {90, 0, 0, 1, 1},  {135, 1, 0, 1, 1},
               {180, 1, 1, 1, 1},   {200, 1, 1, 0, 0},  {270, 1, 1, 0, 0}, {300, 0, 0, 0, 0},
               {359, 0, 0, 0, 0}};
  for (const Band& b : bands) {
    // Sets the angle directly, without a build. The first argument is 1 for the vertical
    // direction, the second is 1 for a value and 0 for a name. The rows at 45 and 45.5 show that
    // 45 itself still belongs to the lower band for vertical names.
    g.A = b.a;
    EXPECT_EQ(g.IsTextReversed(0, 1), b.h_value) << b.a;
    EXPECT_EQ(g.IsTextReversed(0, 0), b.h_name) << b.a;
    EXPECT_EQ(g.IsTextReversed(1, 1), b.v_value) << b.a;
    EXPECT_EQ(g.IsTextReversed(1, 0), b.v_name) << b.a;
  }
}

TEST_F(StreetGridTest, TurnedNetKeepsAxisParallelLinesExact) {
  g.UserRotation = 90;
  // A centre away from the origin with a fraction, so that rounding in the turn would show in the
  // ends of the lines.
  g.Px = 1234.5, g.Py = 77;
  ASSERT_TRUE(g.BuildGrid(false));
  const auto lines = Of(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 4u);
  for (const PrimitiveRecord* r : lines) {
    // Exact equality is intended: the cosine of 90 degrees computed in radians is not quite 0, and
    // a plain rotation would leave the ends apart by a rounding error.
    const bool horizontal = Get(r, line::y1) == Get(r, line::y2);
    EXPECT_TRUE(horizontal || Vertical(r));
  }
  // The first (formerly vertical, leftmost) line now runs horizontally below P.
  EXPECT_EQ(Get(lines[0], line::y1), Get(lines[0], line::y2));
  // The line that stood at 4000 to the left now lies 4000 below P, at 77 - 4000 = -3923.
  EXPECT_NEAR(Get(lines[0], line::y1), 77 - 4000, 1e-6);
}

TEST_F(StreetGridTest, LineStyleSideGivesBalloonsNamesDimensionsAndDots) {
  struct Case {
    double radius;
    int pitch_flag;
    double pitch;
    int lines, circles;
  } cases[] = {
      {500, 0, 0, 4 + 1 + 1 + 2, 2 + 2 + 2},  // spans, overall, extensions; dots
      {0, 0, 0, 8, 2},                        // no dots at radius 0
      {500, 1, 0, 4 + 1, 2 + 2},              // D 0: no overall dimension
  };
  for (const Case& c : cases) {
    g.settings = StreetSettings{};
    g.settings.Left = 1;
    g.settings.Radius = c.radius;
    g.settings.PitchFlag = c.pitch_flag;
    g.settings.Pitch = c.pitch;
    g.settings.MPaint = 1;
    ASSERT_TRUE(g.BuildGrid(true));
    EXPECT_EQ(Of(geometry::OBJ_LINE).size(), static_cast<std::size_t>(c.lines)) << c.radius;
    EXPECT_EQ(Of(geometry::OBJ_CIRCLE).size(), static_cast<std::size_t>(c.circles)) << c.radius;
    EXPECT_EQ(Of(geometry::OBJ_TEXT).size(), 2u);
    // A pitch of 0 also removes the overall value, which leaves the one for the span.
    EXPECT_EQ(Of(geometry::OBJ_NUMTEXT).size(), static_cast<std::size_t>(c.pitch_flag ? 1 : 2));
    // RequiredRecords is an upper bound for the buffer, so the build may use fewer records but not
    // more.
    EXPECT_LE(g.Records.size(), StreetGrid::RequiredRecords(g.settings));
    // Each value text shares its link number with the line before it.
    for (std::size_t i = 0; i + 1 < g.Records.size(); ++i)
      if (g.Records[i + 1].type() == geometry::OBJ_NUMTEXT) {
        EXPECT_EQ(g.Records[i].type(), geometry::OBJ_LINE);
        // Two unlinked records would both hold 0 and pass the comparison below, so 0 is ruled out
        // first.
        EXPECT_NE(g.Records[i].linkno(), 0);
        EXPECT_EQ(g.Records[i].linkno(), g.Records[i + 1].linkno());
      }
    if (c.radius > 0) {
      // Taking the last circle relies on the dots being written after the balloons.
      const PrimitiveRecord* dot = Of(geometry::OBJ_CIRCLE).back();
      // The dot is drawn with half of the stored 500.
      EXPECT_DOUBLE_EQ(Get(dot, circle::r), 250);
      EXPECT_EQ(Get(dot, circle::fillcolor), dot->color());
    }
  }
}

TEST_F(StreetGridTest, GroupAttributesGoWhereTheirFlagsSay) {
  doc_.current_attributes().color = 7;
  g.settings.Left = 1;
  g.settings.LColor = 3;
  g.settings.PColor = 4;
  g.settings.TColor = 5;
  // With its flag off, the P colour 4 must be ignored and the current 7 used.
  g.settings.AtribP = 0;
  ASSERT_TRUE(g.BuildGrid(true));
  EXPECT_EQ(Of(geometry::OBJ_LINE).front()->color(), 3);
  for (const PrimitiveRecord* r : Texts()) EXPECT_EQ(r->color(), 5);
  const auto circles = Of(geometry::OBJ_CIRCLE);
  EXPECT_EQ(circles.front()->color(), 5);  // balloon: group T
  EXPECT_EQ(circles.back()->color(), 7);   // dot: group P off, the current colour
}

// Every element of a net with each attribute group standing off the
// current attributes and off the others: grid and dimension lines take L,
// balloons and names T in the line style and P_O in the figure style, value
// texts T and dots P; a group colour of 0 goes to the texts only, circles
// keep the current one; balloons, dots and texts are drawn in line type 1.
TEST_F(StreetGridTest, EachElementTakesItsGroupsAttributesInBothStyles) {
  struct Look {
    int layer, color, ltype, width;
  };
  struct Case {
    int mode;
    Look grid, balloon, name, value, dot;
  } cases[] = {
      {0, {11, 3, 4, 2}, {13, 7, 1, 4}, {13, 0, 1, 4}, {13, 0, 1, 4}, {12, 4, 1, 3}},
      {kStreetFigureStyle, {21, 6, 4, 3}, {22, 5, 1, 2}, {22, 5, 1, 2}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    document::CurrentAttributes& current = doc_.current_attributes();
    // The current line type is 3, so the 1 expected on balloons, dots and texts cannot have come
    // from it.
    current.layer = 2, current.color = 7, current.ltype = 3, current.width = 1;
    g.settings = StreetSettings{};
    StreetSettings& s = g.settings;
    s.Mode = c.mode;
    s.Left = 1;
    s.Radius = 500;
    s.AtribL = s.AtribP = s.AtribT = 1;
    s.LLayer = 11, s.LColor = 3, s.LWidth = 2;
    s.PLayer = 12, s.PColor = 4, s.PWidth = 3;
    s.TLayer = 13, s.TColor = 0, s.TWidth = 4;
    s.AtribL_O = s.AtribP_O = 1;
    s.LLayer_O = 21, s.LColor_O = 6, s.LWidth_O = 3;
    s.PLayer_O = 22, s.PColor_O = 5, s.PWidth_O = 2;
    ASSERT_TRUE(g.BuildGrid(true));
    const auto check = [](const PrimitiveRecord* r, const Look& w, const char* what) {
      EXPECT_EQ(r->layer(), w.layer) << what;
      EXPECT_EQ(r->color(), w.color) << what;
      EXPECT_EQ(r->ltype(), w.ltype) << what;
      EXPECT_EQ(r->width(), w.width) << what;
    };
    int grid = 0, balloons = 0, dots = 0;
    for (const PrimitiveRecord* r : Of(geometry::OBJ_LINE)) {
      // Dimension lines share layer, colour and width with the net and differ only in the line
      // type.
      const Look dimension{c.grid.layer, c.grid.color, 1, c.grid.width};
      // Line type 4 marks the net's own lines, so this counts them and leaves the dimension lines
      // out.
      grid += r->ltype() == 4;
      check(r, r->ltype() == 4 ? c.grid : dimension, "line");
    }
    for (const PrimitiveRecord* r : Of(geometry::OBJ_CIRCLE)) {
      // The two kinds of circle are told apart by radius: LabelR is 1250 here and the dots have
      // 250.
      const bool balloon = Get(r, circle::r) == g.LabelR;
      (balloon ? balloons : dots) += 1;
      check(r, balloon ? c.balloon : c.dot, balloon ? "balloon" : "dot");
    }
    for (const PrimitiveRecord* r : Of(geometry::OBJ_TEXT)) check(r, c.name, "name");
    for (const PrimitiveRecord* r : Of(geometry::OBJ_NUMTEXT)) check(r, c.value, "value");
    EXPECT_EQ(grid, 4);
    EXPECT_EQ(balloons, 2);
    EXPECT_EQ(Of(geometry::OBJ_TEXT).size(), 2u);
    // The line style puts two dots on the span dimension and two on the overall one. The figure
    // style writes no such circles, so the empty dot entry of its case is not compared.
    EXPECT_EQ(dots, c.mode == 0 ? 4 : 0);
  }
}

// The dimension rows of a net of uneven spans on every side: each value
// text is the length of the line it is linked to and stands at its middle,
// raised off it by the rise towards the text's own top, so that it reads
// above its line.
TEST_F(StreetGridTest, EachSpanValueIsItsLineAndReadsAboveIt) {
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    g.settings = StreetSettings{};
    // Uneven spans keep the lengths apart: 3000.5, 5000 and 8000.5 overall, so a value taken from
    // the wrong line would not match.
    g.settings.SpanX = "3000.5,5000";
    g.settings.SpanY = "2500,4000.25";
    g.settings.Rise = 300;
    int* sides[4] = {&g.settings.Left, &g.settings.Right, &g.settings.Top, &g.settings.Bottom};
    *sides[side] = 1;
    ASSERT_TRUE(g.BuildGrid(true));
    int values = 0;
    for (std::size_t i = 0; i + 1 < g.Records.size(); ++i) {
      const PrimitiveRecord* text = &g.Records[i + 1];
      if (text->type() != geometry::OBJ_NUMTEXT) continue;
      const PrimitiveRecord* line_record = &g.Records[i];
      ASSERT_EQ(line_record->type(), geometry::OBJ_LINE);
      const double x1 = Get(line_record, line::x1), y1 = Get(line_record, line::y1);
      const double x2 = Get(line_record, line::x2), y2 = Get(line_record, line::y2);
      EXPECT_NEAR(Get(text, tf::value), std::hypot(x2 - x1, y2 - y1), 1e-9);
      // The direction of the text's top is its angle plus 90 degrees, in radians for the functions
      // below.
      const double up = (Get(text, tf::kaiten) + 90) * M_PI / 180;
      const double dx = Get(text, tf::x) - (x1 + x2) / 2, dy = Get(text, tf::y) - (y1 + y2) / 2;
      // The first sum is the offset from the line's middle along that direction, the second the
      // offset across it. For a text at angle 0 they come down to dy = RiseD and dx = 0.
      EXPECT_NEAR(dx * std::cos(up) + dy * std::sin(up), g.RiseD, 1e-9) << "off the line";
      EXPECT_NEAR(-dx * std::sin(up) + dy * std::cos(up), 0, 1e-9) << "along the line";
      ++values;
    }
    EXPECT_EQ(values, 3) << "two spans and the overall length";
  }
}

TEST_F(StreetGridTest, FigureStyleWritesDimensionFigures) {
  struct Case {
    double radius;
    int paint, white;
    // The values expected for the dots: 1 when plain, 2 with MWhite_O, 3 with MPaint_O. A radius
    // of 0 makes both 0, even if painting is on.
    int w, f;
  } cases[] = {{500, 0, 0, 1, 1}, {500, 1, 0, 3, 1}, {500, 0, 1, 2, 1}, {0, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    g.settings = StreetSettings{};
    g.settings.Mode = kStreetFigureStyle;
    g.settings.Top = 1;
    g.settings.Radius = c.radius;
    g.settings.MPaint_O = c.paint;
    g.settings.MWhite_O = c.white;
    g.settings.NoAssociate = 1;
    g.settings.FreeTextPos = 1;
    g.settings.CColor = 5;
    g.NType = 1;
    ASSERT_TRUE(g.BuildGrid(true));
    const auto dims = Of(geometry::OBJ_DIM);
    ASSERT_EQ(dims.size(), 2u);  // the overall and one span
    EXPECT_TRUE(Of(geometry::OBJ_NUMTEXT).empty());
    EXPECT_TRUE(Of(geometry::OBJ_CIRCLE).size() == 2u);  // balloons only
    for (const PrimitiveRecord* d : dims) {
      const std::uint8_t* b = d->bytes;
      EXPECT_EQ(b[16], 2);
      EXPECT_EQ(b[17], 64 | 1 | 32);
      // The pair w and f appears twice, so both ends of the dimension must carry the same dot.
      const std::uint8_t want[6] = {2, static_cast<std::uint8_t>(c.w), static_cast<std::uint8_t>(c.f),
                                    static_cast<std::uint8_t>(c.w), static_cast<std::uint8_t>(c.f), 51};
      EXPECT_TRUE(std::equal(want, want + 6, b + 18)) << c.radius << " " << c.paint;
      // The package behind the figure carries its dimension id.
      const PrimitiveRecord* package = d + d->nrec();
      EXPECT_EQ(package->type(), geometry::OBJ_PACKAGE);
      EXPECT_EQ(Get(package, geometry::fields::package::refno), Get(d, document::dim::refno));
      // Group C colours the figure's value text and the package's copy.
      int coloured = 0;
      // One pass covers the records of both; the link number is asked only of those inside the
      // figure, as i below its record count tells.
      for (int i = 1; i < d->nrec() + package->nrec(); ++i)
        if (d[i].type() == geometry::OBJ_NUMTEXT || d[i].type() == geometry::OBJ_TEXT) {
          EXPECT_EQ(d[i].color(), 5);
          if (i < d->nrec()) EXPECT_EQ(d[i].linkno(), d->linkno());
          ++coloured;
        }
      // At least one text in the figure and one in the package's copy.
      EXPECT_GE(coloured, 2);
    }
    // The overall and the span figure need ids and link numbers of their own, otherwise they would
    // be taken for one.
    EXPECT_NE(Get(dims[0], document::dim::refno), Get(dims[1], document::dim::refno));
    EXPECT_NE(dims[0]->linkno(), dims[1]->linkno());
    EXPECT_LE(g.Records.size(), StreetGrid::RequiredRecords(g.settings));
  }
}

TEST_F(StreetGridTest, NetsBeyondAnyCoordinateAreNotBuilt) {
  // Each span is finite, but together they come to 2.4e308, beyond the largest double of about
  // 1.8e308. The refusal must leave no records behind.
  g.settings.SpanX = "8e307,8e307,8e307";
  EXPECT_FALSE(g.BuildGrid(false));
  EXPECT_TRUE(g.Records.empty());
}

TEST_F(StreetGridTest, RequiredRecordsOfTheLargestNetNeedsSixtyFourBits) {
  StreetSettings s;
  s.Mode = kStreetFigureStyle;
  std::string spans;
  for (int i = 0; i < 256; ++i) spans += i ? ",1" : "1";
  s.SpanX = s.SpanY = spans;
  s.XNum = s.YNum = 10000;
  s.Left = s.Right = s.Top = s.Bottom = 1;
  // 256 spans repeated 10000 times are 2560000, and one more line closes the net.
  const std::uint64_t n = 2560001;
  // Two directions of n lines, a fixed 100, and 106 records per line on each of four sides:
  // 1090560526 in all. That still fits 32 bits, but 64 times as much does not.
  EXPECT_EQ(StreetGrid::RequiredRecords(s), 2 * n + 100 + 4 * 106 * n);
  EXPECT_GT(StreetGrid::RequiredRecords(s) * 64, 0xFFFFFFFFull);
  s.SpanX = "0,-1";
  // Without a positive span there is no net, so the fixed part is not counted either.
  EXPECT_EQ(StreetGrid::RequiredRecords(s), 0u);
}

}  // namespace
}  // namespace commands::arch
