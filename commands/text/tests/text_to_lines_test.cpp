#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/text/text_to_lines_command.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "geometry/vector_font/vector_font.h"
#include "platform/cp932.h"
#include "text/font_list.h"
#include "text/glyph_outline.h"
#include "text/style_record.h"
#include "text/text_measure.h"
#include "ui/command_dialog.h"

namespace commands::text {
namespace {

namespace sf = ::text::style_field;
namespace tf = geometry::fields::text;
namespace lf = geometry::fields::line;
using geometry::PrimitiveRecord;
constexpr double kPi = 3.14159265358979323846;

// A vector font of three glyphs, so every stroke can be worked out by hand:
// Ａ (0x8260) an L of two strokes, 、 (0x8141) one stroke that vertical text
// moves, ー (0x815B) one stroke that vertical text keeps upright.
using Stroke = std::array<std::uint8_t, 4>;
const std::map<std::uint16_t, std::vector<Stroke>>& FixtureGlyphs() {
  static const std::map<std::uint16_t, std::vector<Stroke>> glyphs{
      {0x8260, {{0, 0, 194, 0}, {0, 0, 0, 194}}},
      {0x8141, {{10, 20, 30, 40}}},
      {0x815B, {{0, 97, 194, 97}}},
  };
  return glyphs;
}

std::vector<std::uint8_t> MakeFixtureFont() {
  // Rows 0x21 and 0x23 (JIS 0x2122, 0x213C, 0x2341), cells 0x21-0x7E.
  const unsigned first_row = 0x21, last_row = 0x23, first_cell = 0x21, last_cell = 0x7E;
  const std::size_t cells = last_cell - first_cell + 1;
  const std::size_t d = (last_row - first_row + 1) * cells * 4;
  std::vector<std::uint8_t> font(30 + d, 0);
  font[0] = d & 0xFF;
  font[1] = (d >> 8) & 0xFF;
  font[4] = first_cell;
  font[5] = last_cell;
  font[6] = first_row;
  font[7] = last_row;
  font[8] = 1;
  for (const auto& [sjis, strokes] : FixtureGlyphs()) {
    const std::uint16_t jis = geometry::ShiftJisToJis(sjis);
    const std::size_t entry = ((jis >> 8) - first_row) * cells + ((jis & 0xFF) - first_cell);
    const std::uint32_t offset = static_cast<std::uint32_t>(font.size() - (30 + d) + 1);
    for (int i = 0; i < 4; ++i) font[30 + 4 * entry + i] = (offset >> (8 * i)) & 0xFF;
    font.push_back(static_cast<std::uint8_t>(strokes.size()));
    for (const Stroke& s : strokes) font.insert(font.end(), s.begin(), s.end());
  }
  return font;
}

struct Segment {
  double x1, y1, x2, y2;
};

// Where a grid point of a glyph lands, worked out from the rules the view
// paints by: scaled to the cell, sheared by the slant, turned by the angle
// and put at the cell's corner.
std::array<double, 2> GridPointAt(double gx, double gy, double cx, double cy, double cw,
                                  double ch, double angle, double slant) {
  double x = gx * cw / 194, y = gy * ch / 194;
  x += y * std::tan(slant * kPi / 180);
  const double a = angle * kPi / 180;
  return {cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)};
}

std::string S(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// A harness with T2LINE in it; one at a time.
class TextToLinesBench {
 public:
  TextToLinesBench() {
    RegisterTextToLinesCommand();
    h.app().CreateCommands();
  }

  static ::text::TextStyle Style(double height, double width, double spacing,
                                 std::string_view face = ::text::kVectorFontFace) {
    ::text::TextStyle style{};
    ::text::SetStyleDouble(&style, sf::kHeight, height);
    ::text::SetStyleDouble(&style, sf::kWidth, width);
    ::text::SetStyleDouble(&style, sf::kSpacing, spacing);
    ::text::SetStyleFaceName(&style, face);
    style.bytes[sf::kFontKind] = face != ::text::kVectorFontFace;
    return style;
  }

  int AddText(const std::string& s, double x, double y, const ::text::TextStyle& style,
              double angle = 0, int origin = 0, double box_width = 0) {
    const int i = h.doc().AddTextInBoxWithStyle(S(s.c_str()), x, y, box_width, box_width > 0 ? 100 : 0,
                                                angle, origin, style);
    EXPECT_GE(i, 0);
    h.doc().SetPrimitiveFlags(i, 1, 1);
    return i;
  }

  std::vector<int> Live(int type) {
    std::vector<int> out;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      if (h.doc().RecordAt(p.index)->type() == type) out.push_back(p.index);
    return out;
  }
  std::vector<Segment> Lines() {
    std::vector<Segment> out;
    for (int i : Live(geometry::OBJ_LINE)) {
      const PrimitiveRecord* r = h.doc().RecordAt(i);
      out.push_back({Get(r, lf::x1), Get(r, lf::y1), Get(r, lf::x2), Get(r, lf::y2)});
    }
    return out;
  }

  // T2LINE from its menu item, OK on its dialog.
  void RunWithDialog() {
    ASSERT_TRUE(h.Start(CText2Line::kCommandId));
    ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
    h.DialogOk();
  }
  CText2Line* Running() { return dynamic_cast<CText2Line*>(h.app().current_command()); }

  command::testing::CommandHarness h;
};

// The fixture vector font for the whole test.
class TextToLinesTest : public ::testing::Test {
 protected:
  TextToLinesTest() : font_(MakeFixtureFont()) {
    geometry::DecodeVectorFontHeader(font_.data(), font_.size());
  }
  ~TextToLinesTest() override {
    while (geometry::CloseVectorFont()) {
    }
    geometry::DecodeVectorFontHeader(nullptr, 0);
  }
  std::vector<std::uint8_t> font_;
};

// Each case: a text, how it is placed, and the cells (corner and width) its
// characters must take; every stroke of the fixture glyph in each cell must
// come out as one line, in order.
TEST_F(TextToLinesTest, VectorStrokesLieWhereTheViewPaintsThem) {
  const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
  struct Cell {
    std::uint16_t code;
    double x, y, w;
  };
  struct Case {
    const char* name;
    std::string text;
    double angle, slant;
    int origin;
    double box;
    bool vertical;
    std::vector<Cell> cells;
  } cases[] = {
      {"plain, spacing 1", "ＡＡ", 0, 0, 0, 0, false, {{0x8260, 10, 20, 4}, {0x8260, 15, 20, 4}}},
      {"single byte at the half-width ratio", "AＡ", 0, 0, 0, 0, false,
       {{0x8260, 10, 20, 2}, {0x8260, 13, 20, 4}}},
      {"turned 30 degrees", "ＡＡ", 30, 0, 0, 0, false,
       {{0x8260, 10, 20, 4}, {0x8260, 10 + 5 * c30, 20 + 5 * s30, 4}}},
      {"slanted 20 degrees", "Ａ", 0, 20, 0, 0, false, {{0x8260, 10, 20, 4}}},
      {"centred on the base point", "ＡＡ", 0, 0, 1 + 4, 0, false,
       {{0x8260, 10 - 4.5, 20 - 3, 4}, {0x8260, 10 + 0.5, 20 - 3, 4}}},
      {"two lines centred: the shorter on the longer", "ＡＡ\rＡ", 0, 0, 1, 0, false,
       {{0x8260, 10 - 4.5, 20 + 8, 4}, {0x8260, 10 + 0.5, 20 + 8, 4},
        {0x8260, 10 - 2, 20, 4}}},
      {"boxed: wraps where the next cell would pass the box", "ＡＡＡ", 0, 0, 0, 12, false,
       {{0x8260, 10, 20 - 6, 4}, {0x8260, 15, 20 - 6, 4}, {0x8260, 10, 20 - 14, 4}}},
      // The drawing splits a box text into its lines first: a character
      // wider than the box starts every line, from the first.
      {"boxed: a character wider than the box stands alone on every line", "ＡＡ", 0, 0, 0, 3,
       false, {{0x8260, 10, 20 - 6, 4}, {0x8260, 10, 20 - 14, 4}}},
      {"vertical: turned, moved and upright characters", "Ａ、ー", 0, 0, 0, 0, true,
       {{0x8260, 10, 20, 6}, {0x8141, 17, 20, 6}, {0x815B, 24, 20, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextToLinesBench b;
    ::text::TextStyle style = TextToLinesBench::Style(6, 4, 1);
    ::text::SetStyleDouble(&style, sf::kSlant, c.slant);
    ::text::SetStyleDouble(&style, sf::kLineSpacing, 2);
    style.bytes[sf::kVertical] = c.vertical;
    style.bytes[sf::kBoxText] = c.box > 0;
    const int t = b.AddText(c.text, 10, 20, style, c.angle, c.origin, c.box);
    ASSERT_GE(t, 0);
    b.RunWithDialog();
    // Vertical text exchanges height and width.
    const double cell_height = c.vertical ? 4 : 6;
    std::vector<Segment> expected;
    for (const Cell& cell : c.cells) {
      for (const Stroke& s : FixtureGlyphs().at(cell.code)) {
        double u[2] = {double(s[0]), double(s[2])}, v[2] = {double(s[1]), double(s[3])};
        for (int e = 0; e < 2 && c.vertical; ++e) {
          if (cell.code == 0x815B) continue;
          const int shift = cell.code == 0x8141 ? 100 : 0;
          const double gu = u[e] + shift, gv = v[e] + shift;
          u[e] = 194 - gv;
          v[e] = gu;
        }
        const auto a = GridPointAt(u[0], v[0], cell.x, cell.y, cell.w, cell_height, c.angle, c.slant);
        const auto b = GridPointAt(u[1], v[1], cell.x, cell.y, cell.w, cell_height, c.angle, c.slant);
        expected.push_back({a[0], a[1], b[0], b[1]});
      }
    }
    const std::vector<Segment> lines = b.Lines();
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NEAR(lines[i].x1, expected[i].x1, 1e-9) << i;
      EXPECT_NEAR(lines[i].y1, expected[i].y1, 1e-9) << i;
      EXPECT_NEAR(lines[i].x2, expected[i].x2, 1e-9) << i;
      EXPECT_NEAR(lines[i].y2, expected[i].y2, 1e-9) << i;
    }
    EXPECT_TRUE(b.Live(geometry::OBJ_TEXT).empty());
  }
}

// The view's drawing, undo and the selection around a conversion.
TEST_F(TextToLinesTest, OneUndoStepTakesBackEveryConversionOfAPass) {
  TextToLinesBench b;
  const ::text::TextStyle style = TextToLinesBench::Style(6, 4, 1);
  b.AddText("ＡＡ", 10, 20, style);
  b.AddText("Ａ", 50, 20, style);
  const int steps = b.h.undo_steps();
  b.RunWithDialog();
  EXPECT_EQ(b.Lines().size(), 6u);
  EXPECT_TRUE(b.Live(geometry::OBJ_TEXT).empty());
  EXPECT_EQ(b.h.undo_steps(), steps + 1);
  b.h.doc().OnEditUndo();
  EXPECT_TRUE(b.Lines().empty());
  // The texts come back (as new records) with their strings.
  const std::vector<int> texts = b.Live(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Get(b.h.doc().RecordAt(texts[0]), tf::x), 10);
  EXPECT_EQ(Get(b.h.doc().RecordAt(texts[1]), tf::x), 50);
}

TEST_F(TextToLinesTest, TheDialogsChoicesDecideDeletionAndAttributesAndAreKept) {
  struct Case {
    bool use_text_attributes, delete_texts;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use_text_attributes);
    TextToLinesBench b;
    document::CurrentAttributes& current = b.h.doc().current_attributes();
    current.layer = 2;
    current.color = 1;
    current.group = 3;
    const int t = b.AddText("Ａ", 10, 20, TextToLinesBench::Style(6, 4, 1));
    PrimitiveRecord* r = b.h.doc().RecordAt(t);
    r->set_attr(0x2007);  // a layer word with bits above the layer
    r->set_color(5);
    r->set_ltype(3);
    r->set_width(4);
    r->set_group(9);
    ASSERT_TRUE(b.h.Start(CText2Line::kCommandId));
    ui::CCommandDialog* dialog = b.h.app().CurrentOptionDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->UserSetChecked(CText2LineDlg::kUseTextAttributes, c.use_text_attributes);
    dialog->UserSetChecked(CText2LineDlg::kDeleteTexts, c.delete_texts);
    b.h.DialogOk();
    const std::vector<int> lines = b.Live(geometry::OBJ_LINE);
    ASSERT_EQ(lines.size(), 2u);
    for (int i : lines) {
      const PrimitiveRecord* line = b.h.doc().RecordAt(i);
      EXPECT_EQ(line->layer(), c.use_text_attributes ? 7 : 2);
      EXPECT_EQ(line->color(), c.use_text_attributes ? 5 : 1);
      EXPECT_EQ(line->group(), c.use_text_attributes ? 9 : 3);
      if (c.use_text_attributes) {
        EXPECT_EQ(line->ltype(), 3);
        EXPECT_EQ(line->width(), 4);
      }
    }
    // The current attributes come back.
    EXPECT_EQ(current.layer, 2);
    EXPECT_EQ(current.color, 1);
    EXPECT_EQ(b.Live(geometry::OBJ_TEXT).size(), c.delete_texts ? 0u : 1u);
    if (!c.delete_texts) EXPECT_EQ(b.h.doc().RecordAt(t)->flag() & geometry::kFlagSelected, 0);
    if (b.Running()) b.Running()->End();
    EXPECT_EQ(b.h.profile().GetInt("Text", "Text2LineSelectedAtr", -1), c.use_text_attributes);
    EXPECT_EQ(b.h.profile().GetInt("Text", "Text2LineDelete", -1), c.delete_texts);
  }
}

// Started from a tool-bar button without its dialog: with "KeepSel" one
// conversion of the selection ends the command; without it the next
// selection is asked for.
TEST_F(TextToLinesTest, WithoutTheDialogKeepSelEndsAfterOneConversion) {
  for (int keep : {1, 0}) {
    SCOPED_TRACE(keep);
    TextToLinesBench b;
    b.h.app().settings.bNoDialogExec = 1;
    b.h.app().settings.nNoDialogExecButton = 2;
    b.h.app().settings.KeepSel = keep;
    b.AddText("Ａ", 10, 20, TextToLinesBench::Style(6, 4, 1));
    ASSERT_TRUE(b.h.StartFromToolBar(CText2Line::kCommandId, 2));
    EXPECT_EQ(b.h.app().CurrentOptionDialog(), nullptr);
    EXPECT_EQ(b.Lines().size(), 2u);
    EXPECT_EQ(b.Running() != nullptr, keep == 0);
    if (keep == 0) {
      // Cancelling the selection (right button) ends a command started
      // without its dialog.
      b.h.ClickAt(500, 500, 2);
      EXPECT_EQ(b.Running(), nullptr);
    }
  }
}

TEST_F(TextToLinesTest, ServicesConvertOneTextWithoutUndoStepAndLeaveIt) {
  TextToLinesBench b;
  const ::text::TextStyle style = TextToLinesBench::Style(6, 4, 1);
  const int t = b.AddText("ＡＡ", 10, 20, style);
  const int steps = b.h.undo_steps();
  CText2Line service;
  const int first = service.StrokeTextAt(&b.h.view(), t, S("ＡＡ"));
  EXPECT_GT(first, t);
  EXPECT_EQ(b.Lines().size(), 4u);
  EXPECT_EQ(b.h.undo_steps(), steps);
  EXPECT_EQ(b.Live(geometry::OBJ_TEXT), std::vector<int>{t});
  // A character without a glyph draws nothing.
  EXPECT_EQ(service.StrokeTextAt(&b.h.view(), t, S("Ｂ")), 0);
  EXPECT_EQ(service.StrokeTextAt(&b.h.view(), -1, S("Ａ")), -1);
  EXPECT_EQ(service.StrokeTextAt(nullptr, t, S("Ａ")), -1);
}

// ----- Outline fonts, on IPAGothic so the contours are the same everywhere.

class OutlineTextTest : public ::testing::Test {
 protected:
  OutlineTextTest() : fonts_({{S("IPAGothic")}, {S("NoSuchFaceAnywhere")}}) {}

  static ::text::TextStyle Gothic(double height, const char* face = "IPAGothic") {
    ::text::TextStyle style = TextToLinesBench::Style(height, 0, 0, S(face));
    style.bytes[sf::kFontKind] = 1;
    return style;
  }
  // The polylines made, each as its points in order (the start of every
  // segment), after checking that it is closed.
  static std::vector<std::vector<std::array<double, 2>>> Polylines(TextToLinesBench& b) {
    std::vector<std::vector<std::array<double, 2>>> out;
    for (int i : b.Live(geometry::OBJ_POLYLINE)) {
      const PrimitiveRecord* head = b.h.doc().RecordAt(i);
      const int n = head->nrec();
      std::vector<std::array<double, 2>> points;
      for (int k = 1; k < n; ++k) {
        const PrimitiveRecord* seg = head + k;
        EXPECT_EQ(seg->type(), geometry::OBJ_LINE);
        EXPECT_NE(seg->flag() & geometry::kFlagMember, 0);
        points.push_back({Get(seg, lf::x1), Get(seg, lf::y1)});
        const PrimitiveRecord* next = head + (k + 1 < n ? k + 1 : 1);
        EXPECT_DOUBLE_EQ(Get(seg, lf::x2), Get(next, lf::x1));
        EXPECT_DOUBLE_EQ(Get(seg, lf::y2), Get(next, lf::y1));
      }
      out.push_back(points);
    }
    return out;
  }

  // The contours of the capital O in IPAGothic at 10000 units.
  static std::vector<::text::GlyphContour> GothicO() {
    ::text::FontRequest request;
    request.face = "IPAGothic";
    request.height = 10000;
    std::vector<::text::GlyphContour> contours;
    if (::text::CurrentGlyphOutlineSource().GlyphContours(request, "O", &contours) !=
        ::text::GlyphResult::kDone)
      contours.clear();
    return contours;
  }

  ::text::ScopedFontList fonts_;
};

// The letter O gives its outer and inner contours, through the outline's
// own points scaled by 1 / F from a font F times the text's size and set on
// the baseline a descent above the base point.
TEST_F(OutlineTextTest, CapitalOGivesTwoClosedContoursThroughTheOutlinePoints) {
  if (!::text::FreeTypeGlyphOutlines().FindFontFile("IPAGothic", nullptr, nullptr))
    GTEST_SKIP() << "IPAGothic (fonts-ipafont) is not installed";
  TextToLinesBench b;
  b.AddText("O", 100, 50, Gothic(10));
  b.RunWithDialog();
  const auto polylines = Polylines(b);
  ASSERT_EQ(polylines.size(), 2u);
  EXPECT_TRUE(b.Live(geometry::OBJ_TEXT).empty());

  // F = 10000 / 10; the fixed-metric measurer's descent is an eighth.
  const std::vector<::text::GlyphContour> contours = GothicO();
  ASSERT_FALSE(contours.empty());
  ASSERT_EQ(contours.size(), 2u);
  for (std::size_t c = 0; c < 2; ++c) {
    ASSERT_EQ(polylines[c].size(), contours[c].size());
    for (std::size_t k = 0; k < contours[c].size(); ++k) {
      EXPECT_NEAR(polylines[c][k][0], 100 + contours[c][k].x / 1000, 1e-9);
      EXPECT_NEAR(polylines[c][k][1], 50 + 1.25 + contours[c][k].y / 1000, 1e-9);
    }
  }
}

TEST_F(OutlineTextTest, TurnedTextsAdvanceAlongTheirAngle) {
  if (!::text::FreeTypeGlyphOutlines().FindFontFile("IPAGothic", nullptr, nullptr))
    GTEST_SKIP() << "IPAGothic (fonts-ipafont) is not installed";
  TextToLinesBench b;
  // Two capital I, 90 degrees: the second lies one advance (half the
  // height on the fixed-metric measurer) further up.
  b.AddText("II", 0, 0, Gothic(10), 90);
  b.RunWithDialog();
  const auto polylines = Polylines(b);
  ASSERT_EQ(polylines.size(), 2u);
  ASSERT_EQ(polylines[0].size(), polylines[1].size());
  for (std::size_t k = 0; k < polylines[0].size(); ++k) {
    EXPECT_NEAR(polylines[1][k][0] - polylines[0][k][0], 0, 1e-9);
    EXPECT_NEAR(polylines[1][k][1] - polylines[0][k][1], 5, 1e-9);
  }
  // Upright the I stands along y; turned it lies along -x.
  double min_x = 1e9, max_x = -1e9;
  for (const auto& p : polylines[0]) {
    min_x = std::min(min_x, p[0]);
    max_x = std::max(max_x, p[0]);
  }
  EXPECT_LT(max_x, 0);
  EXPECT_GT(max_x - min_x, 5);
}

// A framed text through the host's service: the first baseline lies the
// height less the descent below the corner; a character that would pass
// the box width starts the next line, one height and line gap lower.
TEST_F(OutlineTextTest, FramedTextsWrapAtTheBoxWidth) {
  if (!::text::FreeTypeGlyphOutlines().FindFontFile("IPAGothic", nullptr, nullptr))
    GTEST_SKIP() << "IPAGothic (fonts-ipafont) is not installed";
  TextToLinesBench b;
  ::text::TextStyle style = Gothic(10);
  ::text::SetStyleDouble(&style, sf::kLineSpacing, 2);
  style.bytes[sf::kBoxText] = 1;
  // Each O is 5 wide on the fixed-metric measurer: two fill the box (the
  // drawing keeps it one height wide), the third starts the next line.
  const int t = b.h.doc().AddTextInBoxWithStyle("OOO", 100, 50, 8, 30, 0, 0, style);
  ASSERT_GE(t, 0);
  ASSERT_EQ(Get(b.h.doc().RecordAt(t), tf::x1), 10);
  CText2Line service;
  EXPECT_GT(service.OutlineTextAt2(&b.h.view(), t, "OOO"), t);
  const auto polylines = Polylines(b);
  ASSERT_EQ(polylines.size(), 6u);
  const std::vector<::text::GlyphContour> contours = GothicO();
  ASSERT_FALSE(contours.empty());
  // The first O of each line: polylines 0 and 4.
  for (int line = 0; line < 2; ++line) {
    const double baseline = 50 - (10 - 1.25) - line * 12;
    const auto& first_point = polylines[4 * line][0];
    EXPECT_NEAR(first_point[0], 100 + contours[0][0].x / 1000, 1e-9) << line;
    EXPECT_NEAR(first_point[1], baseline + contours[0][0].y / 1000, 1e-9) << line;
  }
}

// Texts whose conversion gives nothing are still converted; texts whose
// font cannot be had stay selected and undeleted.
TEST_F(OutlineTextTest, BlankTextsAreDeletedAndFontlessOnesStay) {
  if (!::text::FreeTypeGlyphOutlines().FindFontFile("IPAGothic", nullptr, nullptr))
    GTEST_SKIP() << "IPAGothic (fonts-ipafont) is not installed";
  struct Case {
    const char* name;
    std::string text;
    const char* face;
    bool converted;
  } cases[] = {
      {"spaces only", "   ", "IPAGothic", true},
      {"a face no font file is found for", "AB", "NoSuchFaceAnywhere", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextToLinesBench b;
    // The selection is kept after the pass, so what stays selected shows.
    b.h.app().settings.KeepSel = 1;
    const int t = b.AddText(c.text, 0, 0, Gothic(10, c.face));
    b.RunWithDialog();
    EXPECT_TRUE(b.Live(geometry::OBJ_POLYLINE).empty());
    EXPECT_EQ(b.Live(geometry::OBJ_TEXT).empty(), c.converted);
    if (!c.converted) EXPECT_NE(b.h.doc().RecordAt(t)->flag() & geometry::kFlagSelected, 0);
  }
  // A text of height 0 cannot be measured.
  TextToLinesBench b;
  const int t = b.AddText("AB", 0, 0, Gothic(10));
  CText2Line service;
  ASSERT_GE(t, 0);
  Set(b.h.doc().RecordAt(t), tf::takasa, 0.0);
  EXPECT_EQ(service.OutlineTextAt(&b.h.view(), t, "AB"), -1);
}

}  // namespace
}  // namespace commands::text
