#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "document/block_table.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "text/text_services.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "exchange/tests/peer_output.h"
#include "fileio/drawing_io.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "fileio/file_hooks.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/font_list.h"
#include "text/style_record.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace line3d = geometry::fields::line3d;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A hand-written R12 DXF, group by group.
class DxfText {
 public:
  DxfText& operator()(int code, const std::string& value) {
    text_ += std::to_string(code) + "\n" + value + "\n";
    return *this;
  }
  DxfText& operator()(int code, double value) {
    std::ostringstream s;
    s.precision(17);
    s << value;
    return (*this)(code, s.str());
  }
  DxfText& Section(const std::string& name) { return (*this)(0, "SECTION")(2, name); }
  DxfText& End(const std::string& word) { return (*this)(0, word); }
  DxfText& Layer(const std::string& name, int color, int flags = 0,
                 const std::string& ltype = "CONTINUOUS") {
    return (*this)(0, "LAYER")(2, name)(70, std::to_string(flags))(62, std::to_string(color))(6, ltype);
  }
  DxfText& Ltype(const std::string& name, const std::vector<double>& dashes) {
    (*this)(0, "LTYPE")(2, name)(70, "0")(3, "")(72, "65")(73, std::to_string(dashes.size()))(40, 0.0);
    for (double d : dashes) (*this)(49, d);
    return *this;
  }
  DxfText& Line(double x1, double y1, double x2, double y2, const std::string& layer = "0",
                int color = 256, double z1 = 0, double z2 = 0) {
    return (*this)(0, "LINE")(8, layer)(62, std::to_string(color))(10, x1)(20, y1)(30, z1)(11, x2)(
        21, y2)(31, z2);
  }
  std::string str() const { return text_ + "0\nEOF\n"; }

 private:
  std::string text_;
};

// Tables: line types, then layers.
DxfText WithTables(const std::vector<std::string>& layers = {}) {
  DxfText t;
  t.Section("TABLES")(0, "TABLE")(2, "LTYPE")(70, "3");
  t.Ltype("CONTINUOUS", {});
  t.End("ENDTAB")(0, "TABLE")(2, "LAYER")(70, "1");
  t.Layer("0", 7);
  for (const std::string& name : layers) t.Layer(name, 7);
  t.End("ENDTAB").End("ENDSEC");
  return t;
}

class DwgReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    fileio::SessionFlags() = {};
    ASSERT_TRUE(doc.InitDrawingData());
  }
  void TearDown() override { platform::SetAppProfile(nullptr); }

  // Loads the bytes into a session and binds the reader.
  bool Load(std::string_view bytes) {
    ExchangeEnvironment environment;
    environment.profile = &profile;
    environment.default_text_style = default_style;
    session = std::make_unique<CDwgSession>(environment);
    if (!session->Init(true)) return false;
    auto drawing = session->toolkit()->ToolkitLoadBytes(bytes);
    if (!drawing) {
      ADD_FAILURE() << session->toolkit()->ToolkitGetErrorText(session->toolkit()->ToolkitGetLastError());
      return false;
    }
    session->SetDrawing(std::move(drawing));
    reader = std::make_unique<CDwgReader>();
    reader->SetTarget(&doc, session.get());
    return true;
  }
  int Import(std::string_view bytes) { return Load(bytes) ? reader->Run() : -1; }
  void Set(const char* key, int value) { profile.WriteInt("DWGRead", key, value); }

  // Heads of the document's primitives.
  std::vector<const PrimitiveRecord*> Heads() const {
    std::vector<const PrimitiveRecord*> heads;
    for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
      heads.push_back(doc.RecordAt(i));
    return heads;
  }
  std::vector<int> HeadTypes() const {
    std::vector<int> types;
    for (const PrimitiveRecord* r : Heads()) types.push_back(r->type());
    return types;
  }
  const document::BlockDefinition* Block(const std::string& name) {
    const int i = doc.block_table().Find(name);
    return i < 0 ? nullptr : doc.block_table().entry(i);
  }
  std::vector<int> BlockTypes(const std::string& name) {
    std::vector<int> types;
    const int i = doc.block_table().Find(name);
    if (i < 0) return types;
    const geometry::RecordBuffer& r = *doc.block_table().records(i);
    const int count = document::BlockRecordCount(*doc.block_table().entry(i));
    for (int k = 0; k < count; k += std::max<int>(1, r[k].nrec())) types.push_back(r[k].type());
    return types;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  document::COrvaneDoc doc;
  std::unique_ptr<CDwgSession> session;
  std::unique_ptr<CDwgReader> reader;
  std::function<void(document::TextStyle*)> default_style;
};

TEST_F(DwgReaderTest, LayersGoToTheirNumbersAndTheLowestFreeOnes) {
  // 0, 3, 3 and A: 0 to 255, the first 3 to 3, the second 3 and A to 1 and 2.
  DxfText t;
  t.Section("TABLES")(0, "TABLE")(2, "LAYER");
  t.Layer("0", 7).Layer("3", 1).Layer("3", 2).Layer("A", -4, 1 | 4).Layer("12_WALL", 3);
  t.End("ENDTAB").End("ENDSEC");
  ASSERT_TRUE(Load(t.str()));
  reader->ReadTables();
  reader->MapTables();
  reader->SetLayerNames();
  std::vector<int> numbers;
  for (const ReaderLayer& l : reader->layers()) numbers.push_back(l.layer_number);
  EXPECT_EQ(numbers, (std::vector<int>{255, 3, 1, 2, 12}));
  const document::AttributeEntry* layers = doc.layer_table();
  EXPECT_EQ(layers[1].name(), "3");
  EXPECT_EQ(layers[2].name(), "A");
  EXPECT_EQ(layers[12].name(), "WALL");
  // The layer colour is taken as it stands, off layers by its value.
  EXPECT_EQ(layers[2].Get<std::uint16_t>(document::layer_entry::kColor), 4);
  // A, off and frozen and locked, arrives hidden and locked.
  EXPECT_TRUE(doc.IsLayerHidden(2));
  EXPECT_TRUE(doc.IsLayerLocked(2));
  EXPECT_FALSE(doc.IsLayerHidden(3));
}

TEST_F(DwgReaderTest, MoreLayersThanNumbersFallTo255) {
  DxfText t;
  t.Section("TABLES")(0, "TABLE")(2, "LAYER");
  for (int i = 0; i < 300; ++i) t.Layer("L" + std::to_string(i), 7);
  t.End("ENDTAB").End("ENDSEC");
  ASSERT_TRUE(Load(t.str()));
  reader->ReadTables();
  reader->MapTables();
  EXPECT_EQ(reader->layers()[253].layer_number, 254);
  EXPECT_EQ(reader->layers()[254].layer_number, 255);
  EXPECT_EQ(reader->layers()[299].layer_number, 255);
}

TEST_F(DwgReaderTest, LongLayerNamesKeepTheirOwnLayers) {
  // Two names sharing their first 31 bytes stay two layers, and entities
  // find theirs by the whole name.
  const std::string stem(35, 'N');
  DxfText t = WithTables({stem + "_A", stem + "_B"});
  t.Section("ENTITIES").Line(0, 0, 1, 1, stem + "_B").Line(0, 0, 2, 2, stem + "_A").End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  const auto heads = Heads();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0]->layer(), 2);
  EXPECT_EQ(heads[1]->layer(), 1);
  EXPECT_EQ(doc.layer_table()[1].name(), std::string(31, 'N'));
}

TEST_F(DwgReaderTest, FileColoursMapOntoTheDrawingsHues) {
  DxfText t;
  t.Section("TABLES")(0, "TABLE")(2, "LAYER").Layer("0", 7).Layer("OFF", -5).End("ENDTAB").End("ENDSEC");
  t.Section("BLOCKS")(0, "BLOCK")(8, "0")(2, "B")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
  t.Line(0, 0, 1, 0, "0", 0).End("ENDBLK").End("ENDSEC");
  t.Section("ENTITIES");
  const int file_colors[] = {1, 2, 3, 4, 5, 6, 7, 8, 32, 33, 255, 0, 256, 300};
  for (int c : file_colors) t.Line(0, 0, 1, 0, "0", c);
  t.Line(0, 0, 1, 0, "OFF", 256).End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  std::vector<int> colors;
  for (const PrimitiveRecord* r : Heads()) colors.push_back(r->color());
  // ..., BYBLOCK in model space 1, BYLAYER on layer 0 (7), a number out of
  // range 1, BYLAYER on a layer that is off (-5) the hue of 5.
  EXPECT_EQ(colors, (std::vector<int>{2, 6, 4, 5, 1, 3, 7, 8, 32, 1, 1, 1, 7, 1, 1}));
  // BYBLOCK inside a block definition.
  const int b = doc.block_table().Find("B");
  ASSERT_GE(b, 0);
  EXPECT_EQ((*doc.block_table().records(b))[0].color(), 255);
}

TEST_F(DwgReaderTest, LineTypesByNameOrAsNewPatterns) {
  DxfText t;
  t.Section("TABLES")(0, "TABLE")(2, "LTYPE");
  t.Ltype("CONTINUOUS", {}).Ltype("center2", {1, -0.2, 0.2, -0.2}).Ltype("HIDDEN_WIDE", {0.5, -0.25});
  t.Ltype("LONG", {1000, -0.5}).Ltype("DOTS", {0, -0.5, 0, -0.5});
  t.End("ENDTAB").End("ENDSEC");
  ASSERT_TRUE(Load(t.str()));
  reader->ReadTables();
  reader->MapTables();
  const auto& lt = reader->linetypes();
  EXPECT_EQ(lt[1].linetype_number, 4);
  ASSERT_EQ(lt[2].linetype_number, 6);
  EXPECT_EQ(lt[2].kind, 1);
  const document::AttributeEntry& six = doc.ltype_table()[6];
  EXPECT_EQ(six.name(), "HIDDEN_WIDE");
  EXPECT_EQ(six.Get<std::int16_t>(document::ltype_entry::kClass), 1);
  EXPECT_EQ(six.Get<std::uint16_t>(document::ltype_entry::kPattern), 50);
  EXPECT_EQ(six.Get<std::uint16_t>(document::ltype_entry::kPattern + 2), 25);
  EXPECT_EQ(six.Get<std::uint16_t>(document::ltype_entry::kPattern + 4), 0);
  // A dash of 1000 would wrap its 16-bit slot: it is held at the largest.
  EXPECT_EQ(doc.ltype_table()[7].Get<std::uint16_t>(document::ltype_entry::kPattern), 65535);
  // Zero-length dots become 0.1 (10 hundredths); two gaps give kind 3.
  EXPECT_EQ(lt[4].kind, 3);
  EXPECT_EQ(doc.ltype_table()[8].Get<std::uint16_t>(document::ltype_entry::kPattern), 10);
}

// A dash of no number (a damaged file's NaN) takes no length in its slot,
// the dashes beside it kept: its 16-bit slot was filled by turning NaN into
// an integer, which has no value.
TEST_F(DwgReaderTest, ADashOfNoNumberTakesNoLength) {
  DxfText t;
  t.Section("TABLES")(0, "TABLE")(2, "LTYPE");
  t.Ltype("CONTINUOUS", {}).Ltype("BROKEN", {0.5, std::nan(""), 0.25, -0.125});
  t.End("ENDTAB").End("ENDSEC");
  ASSERT_TRUE(Load(t.str()));
  reader->ReadTables();
  reader->MapTables();
  int number = -1;
  for (const auto& l : reader->linetypes())
    if (l.name == "BROKEN") number = l.linetype_number;
  ASSERT_GE(number, 6);
  const document::AttributeEntry& made = doc.ltype_table()[number];
  EXPECT_EQ(made.name(), "BROKEN");
  EXPECT_EQ(made.Get<std::uint16_t>(document::ltype_entry::kPattern), 50);
  EXPECT_EQ(made.Get<std::uint16_t>(document::ltype_entry::kPattern + 2), 0);
  EXPECT_EQ(made.Get<std::uint16_t>(document::ltype_entry::kPattern + 4), 25);
  EXPECT_EQ(made.Get<std::uint16_t>(document::ltype_entry::kPattern + 6), 12);
}

TEST_F(DwgReaderTest, UserLineTypesRunOutAfter27) {
  DxfText t;
  t.Section("TABLES")(0, "TABLE")(2, "LTYPE");
  for (int i = 0; i < 27; ++i) t.Ltype("U" + std::to_string(i), {1, -1});
  t.Ltype("TWO_GAPS", {1, -1, 1, -1}).Ltype("ONE_GAP", {1, -1}).Ltype("NO_GAP", {1, 1});
  t.End("ENDTAB").End("ENDSEC");
  ASSERT_TRUE(Load(t.str()));
  reader->ReadTables();
  reader->MapTables();
  EXPECT_EQ(reader->linetypes()[26].linetype_number, 32);
  EXPECT_EQ(reader->linetypes()[27].linetype_number, 4);
  EXPECT_EQ(reader->linetypes()[28].linetype_number, 2);
  EXPECT_EQ(reader->linetypes()[29].linetype_number, 1);
}

TEST_F(DwgReaderTest, StylesTakeTheDefaultFaceTheStoredOnesAndVerticalForms) {
  const std::string gothic = platform::Utf8ToCp932("ＭＳ ゴシック");
  text::ScopedFontList fonts({{gothic, text::kTrueTypeFontType, 128, 1},
                              {"@" + gothic, text::kTrueTypeFontType, 128, 1},
                              {"Serif", text::kTrueTypeFontType, 0, 2}});
  default_style = [&gothic](document::TextStyle* style) {
    std::memset(style->bytes, 0, sizeof style->bytes);
    style->bytes[text::style_field::kFontKind] = 1;
    text::SetStyleFaceName(style, gothic);
  };
  profile.WriteString("DWGRead", "Shape:PLAIN", "vel-mor");
  profile.WriteString("DWGRead", "Shape:SERIF", "Serif");
  profile.WriteString("DWGRead", "Shape:GONE", "Not Installed");
  DxfText t;
  t.Section("TABLES")(0, "TABLE")(2, "STYLE");
  for (const char* name : {"STANDARD", "PLAIN", "SERIF", "GONE"})
    t(0, "STYLE")(2, name)(70, "0")(40, 0.0)(41, 1.0)(50, 0.0)(71, "0")(3, "txt");
  t(0, "STYLE")(2, "TATE")(70, "4")(40, 0.0)(41, 1.0)(50, 0.0)(71, "0")(3, "txt");
  t.End("ENDTAB").End("ENDSEC");
  ASSERT_TRUE(Load(t.str()));
  reader->ReadTables();
  reader->MapTables();
  reader->LoadSettings();
  reader->SetVerticalFonts();
  const auto& styles = reader->text_styles();
  ASSERT_EQ(styles.size(), 5u);
  EXPECT_EQ(styles[0].face, gothic);
  EXPECT_EQ(styles[0].vector_font, 0);
  EXPECT_EQ(styles[0].charset, 128);
  EXPECT_EQ(styles[1].vector_font, 1);
  EXPECT_EQ(styles[2].face, "Serif");
  EXPECT_EQ(styles[3].face, gothic);  // a face not installed changes nothing
  EXPECT_EQ(styles[4].face, "@" + gothic);
  reader->SaveSettings();
  EXPECT_EQ(profile.GetString("DWGRead", "Shape:PLAIN"), "VEL-MOR");
  EXPECT_EQ(profile.GetString("DWGRead", "Shape:STANDARD"), "ＭＳ ゴシック");
}

TEST(PlotScale, TextsAndTheAutomaticScale) {
  EXPECT_DOUBLE_EQ(PlotScaleFromText("200"), 0.005);
  for (const char* automatic : {"自動", "0", "-3", "abc", ""})
    EXPECT_EQ(PlotScaleFromText(automatic), 0) << automatic;
  EXPECT_EQ(PlotScaleText(0.01), "100");
  EXPECT_EQ(PlotScaleText(0), "自動");
}

TEST_F(DwgReaderTest, PaperAndScaleComeFromTheStoredSettings) {
  profile.WriteString("DWGRead", "dwgPlotScale", "0.005");
  Set("dwgPaperType", 5);
  Set("dwgPaperDirection", 1);
  ASSERT_EQ(Import(WithTables().str()), 1);
  EXPECT_DOUBLE_EQ(reader->results().scale_x, 0.005);
  EXPECT_EQ(reader->results().paper_type, 5);
  EXPECT_DOUBLE_EQ(reader->results().paper_width, 210);
  EXPECT_DOUBLE_EQ(reader->results().paper_height, 297);
  // The run writes the settings back.
  EXPECT_EQ(profile.GetInt("DWGRead", "nDimExplode", -1), 2);
  EXPECT_EQ(profile.GetInt("DWGRead", "Color2", -1), 6);
}

TEST_F(DwgReaderTest, WidthsMatchTheNearestDrawingWidth) {
  ASSERT_TRUE(Load(WithTables().str()));
  reader->paper().scale_y = 0.01;
  reader->BuildWidthTable();
  // 0.5 mm at 1/100 is 50 drawing units: width 11 of the default table.
  EXPECT_EQ(reader->FindWidth(50), 11);
  EXPECT_EQ(reader->FindWidth(54), 11);
  EXPECT_EQ(reader->FindWidth(55), 12);  // half-way: the upper one
  EXPECT_EQ(reader->FindWidth(0), 1);
  EXPECT_EQ(reader->FindWidth(1e9), 16);
}

TEST_F(DwgReaderTest, PlainEntitiesRecordByRecord) {
  DxfText t = WithTables();
  t.Section("ENTITIES");
  t.Line(1, 2, 3, 4, "0", 1, 5, 5);                  // same z: a line at that elevation
  t.Line(1, 2, 3, 4, "0", 1, 0, 7);                  // different z: a 3D line
  t(0, "ARC")(8, "0")(10, 1.0)(20, 2.0)(40, 3.0)(50, 0.0)(51, 360 - 1e-11);  // a full circle
  t(0, "ARC")(8, "0")(10, 1.0)(20, 2.0)(40, 3.0)(50, 45.0)(51, 0.0)(39, 2.0);
  t(0, "SOLID")(8, "0")(62, "1")(10, 0.0)(20, 0.0)(30, 4.0)(11, 10.0)(21, 0.0)(31, 4.0)(12, 0.0)(22, 10.0)(32, 4.0)(13, 10.0)(23, 10.0)(33, 4.0);
  t(0, "SOLID")(8, "0")(62, "3")(10, 0.0)(20, 0.0)(11, 10.0)(21, 0.0)(12, 0.0)(22, 10.0)(13, 0.0)(23, 10.0);
  t(0, "3DLINE")(8, "0")(10, 1.0)(20, 1.0)(30, 1.0)(11, 2.0)(21, 2.0)(31, 2.0);
  t(0, "3DFACE")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(11, 1.0)(21, 0.0)(31, 0.0)(12, 1.0)(22, 1.0)(32, 1.0)(13, 0.0)(23, 1.0)(33, 1.0);
  t(0, "POINT")(8, "0")(10, 3.0)(20, 4.0)(30, 5.0);
  t(0, "SHAPE")(8, "0")(10, 3.0)(20, 4.0)(40, 1.0)(2, "X");
  t(0, "CIRCLE")(8, "0")(10, 10.0)(20, 0.0)(40, 1.0)(39, 2.0)(210, 0.0)(220, 0.0)(230, -1.0);
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  using namespace geometry;
  EXPECT_EQ(HeadTypes(), (std::vector<int>{OBJ_LINE, OBJ_3DLINE, OBJ_CIRCLE, OBJ_ARC, OBJ_POLYLINE,
                                           OBJ_POLYLINE, OBJ_3DLINE, OBJ_3DPOLY, OBJ_POINT, OBJ_CIRCLE}));
  const auto h = Heads();
  EXPECT_EQ(Get(h[0], line::h), 5);
  EXPECT_EQ(h[0]->color(), 2);
  EXPECT_EQ(Get(h[1], line3d::z2), 7);
  EXPECT_EQ(Get(h[2], circle::edeg), 360);
  EXPECT_EQ(Get(h[3], circle::sdeg), 45);
  EXPECT_EQ(Get(h[3], circle::edeg), 360);
  EXPECT_EQ(Get(h[3], circle::t), 2);
  // SOLID: first to second, second to fourth, fourth to third, third to
  // first, closed and filled with its own colour, at the first corner's z.
  ASSERT_EQ(h[4]->nrec(), 5);
  EXPECT_EQ(Get(h[4], fields::polyline::polyflag), 1);
  EXPECT_EQ(Get(h[4], fields::polyline::fillcolor), h[4]->color());
  EXPECT_EQ(Get(h[4], fields::polyline::h), 4);
  const double sides[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}};
  for (int k = 0; k < 4; ++k) {
    const PrimitiveRecord* s = h[4] + 1 + k;
    EXPECT_EQ(s->type(), OBJ_LINE);
    EXPECT_TRUE(s->flag() & kFlagMember);
    EXPECT_EQ(s->color(), h[4]->color());
    EXPECT_EQ((std::vector<double>{Get(s, line::x1), Get(s, line::y1), Get(s, line::x2), Get(s, line::y2)}),
              (std::vector<double>{sides[k][0], sides[k][1], sides[k][2], sides[k][3]}))
        << k;
  }
  // Three corners: a record count of 4.
  EXPECT_EQ(h[5]->nrec(), 4);
  EXPECT_EQ(Get(h[5], fields::polyline::fillcolor), 4);
  EXPECT_EQ(h[7]->nrec(), 5);
  EXPECT_EQ(Get(h[8], fields::point::h), 5);
  // Seen from below: centre x and height change sign.
  EXPECT_EQ(Get(h[9], circle::x), -10);
  EXPECT_EQ(Get(h[9], circle::t), -2);
}

TEST_F(DwgReaderTest, FlatTo2DWhenAsked) {
  Set("b3DLine2D", 1);
  DxfText t = WithTables();
  t.Section("ENTITIES").Line(1, 2, 3, 4, "0", 1, 0, 7);
  t(0, "3DLINE")(8, "0")(10, 1.0)(20, 1.0)(30, 1.0)(11, 2.0)(21, 2.0)(31, 2.0);
  t(0, "3DFACE")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(11, 1.0)(21, 0.0)(31, 0.0)(12, 1.0)(22, 1.0)(32, 1.0)(13, 1.0)(23, 1.0)(33, 1.0);
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  using namespace geometry;
  EXPECT_EQ(HeadTypes(), (std::vector<int>{OBJ_LINE, OBJ_LINE, OBJ_POLYLINE}));
  EXPECT_EQ(Get(Heads()[1], line::h), 1);
  EXPECT_EQ(Get(Heads()[2], fields::polyline::fillcolor), 0);
}

TEST_F(DwgReaderTest, ArbitraryAxesFollowTheRule) {
  const struct {
    double n[3];
    double x_axis[3];
  } cases[] = {
      {{0.01, 0.01, 0.9999}, {0.9999, 0, -0.01}},  // (Nz, 0, -Nx)
      {{0.1, 0, 0.995}, {0, 0.1, 0}},              // (-Ny, Nx, 0)
  };
  ASSERT_TRUE(Load(WithTables().str()));
  reader->ReadTables();
  reader->MapTables();
  for (const auto& c : cases) {
    toolkit::EntityHeader header;
    for (int k = 0; k < 3; ++k) header.extrusion[k] = c.n[k];
    PrimitiveRecord r{};
    reader->ResolveEntityAttributes(&r, header);
    EXPECT_EQ(reader->coordinate_mode(), kOcsArbitrary);
    double x = c.x_axis[0], y = c.x_axis[1], z = c.x_axis[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    EXPECT_NEAR(reader->x_axis()[0], x / length, 1e-12);
    EXPECT_NEAR(reader->x_axis()[1], y / length, 1e-12);
    EXPECT_NEAR(reader->x_axis()[2], z / length, 1e-12);
  }
  // An entity on a layer the reader does not hold goes to 255.
  toolkit::EntityHeader stranger;
  stranger.layer = toolkit::HandleFromNumber(0xABCDEF);
  PrimitiveRecord r{};
  reader->ResolveEntityAttributes(&r, stranger);
  EXPECT_EQ(r.layer(), 255);
}

TEST_F(DwgReaderTest, InsertsGiveReferencesOfTwoOrThreeRecords) {
  DxfText t = WithTables();
  t.Section("BLOCKS")(0, "BLOCK")(8, "0")(2, "B")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
  t.Line(0, 0, 1, 0).End("ENDBLK");
  t(0, "BLOCK")(8, "0")(5, "12F")(2, "*U2")(70, "1")(10, 0.0)(20, 0.0)(30, 0.0);
  t.Line(0, 0, 1, 0).End("ENDBLK").End("ENDSEC");
  t.Section("ENTITIES");
  t(0, "INSERT")(8, "0")(2, "B")(10, 5.0)(20, 6.0)(41, 2.0)(42, 3.0)(50, 30.0);
  t(0, "INSERT")(8, "0")(2, "B")(10, 5.0)(20, 6.0)(43, 2.0);
  t(0, "INSERT")(8, "0")(2, "B")(10, 5.0)(20, 6.0)(70, "3")(71, "2")(44, 10.0)(45, 10.0);
  t(0, "INSERT")(8, "0")(2, "NOWHERE")(10, 5.0)(20, 6.0);
  t(0, "INSERT")(8, "0")(2, "*U2")(10, 0.0)(20, 0.0);
  // Too many references for an array: the first alone.
  t(0, "INSERT")(8, "0")(2, "B")(10, 1.0)(20, 2.0)(70, "200")(71, "100")(44, 1.0)(45, 1.0);
  // Turned by 90 degrees: columns run up, rows to the left.
  t(0, "INSERT")(8, "0")(2, "B")(10, 0.0)(20, 0.0)(50, 90.0)(70, "2")(71, "2")(44, 10.0)(45, 5.0);
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  const auto h = Heads();
  ASSERT_EQ(h.size(), 14u);
  EXPECT_EQ(h[0]->nrec(), 2);
  EXPECT_EQ(geometry::GetText(h[0], {0, 32, 32}), "B");
  EXPECT_EQ(h[0][1].Get<double>(16), 5);
  EXPECT_EQ(h[0][1].Get<double>(40), 2);
  EXPECT_EQ(h[0][1].Get<double>(56), 30);
  EXPECT_EQ(h[1]->nrec(), 3);
  EXPECT_EQ(h[1][2].Get<double>(32), 2);
  // The array of 3 columns and 2 rows gives six references, row by row.
  const double array_at[6][2] = {{5, 6}, {15, 6}, {25, 6}, {5, 16}, {15, 16}, {25, 16}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(h[2 + k]->nrec(), 2);
    EXPECT_EQ(h[2 + k][1].Get<double>(16), array_at[k][0]);
    EXPECT_EQ(h[2 + k][1].Get<double>(24), array_at[k][1]);
  }
  // The anonymous block carries its handle bytes 01 2F.
  EXPECT_EQ(geometry::GetText(h[8], {0, 32, 32}), "*U2001047");
  EXPECT_EQ(h[9][1].Get<double>(16), 1);
  const double turned_at[4][2] = {{0, 0}, {0, 10}, {-5, 0}, {-5, 10}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(h[10 + k][1].Get<double>(16), turned_at[k][0], 1e-12);
    EXPECT_NEAR(h[10 + k][1].Get<double>(24), turned_at[k][1], 1e-12);
  }
  EXPECT_TRUE(Block("*U2001047"));
  EXPECT_EQ(CDwgReader::MakeBlockName("*U", toolkit::HandleFromNumber(0x12F)), "*U001047");
}

// A reference seen from below (extrusion (0, 0, -1)) turns its block over
// whole: x mirrored, as 180 - rotation with the y scale negated, and its z
// down, so that a block's 3D line rising from 0 to 2 falls from the
// insertion point, as in the file. Each case: the reference's x, y, z
// scales, rotation and place.
TEST_F(DwgReaderTest, AReferenceSeenFromBelowTurnsItsBlockOverWhole) {
  struct Case {
    const char* name;
    std::array<double, 3> extrusion;
    std::array<double, 7> want;  // x, y, z, xscale, yscale, rotate, zscale
  } cases[] = {
      {"from below", {0, 0, -1}, {-10, 4, -1.5, 2, -3, 150, -1.5}},
      {"from above", {0, 0, 1}, {10, 4, 1.5, 2, 3, 30, 1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("BLOCKS")(0, "BLOCK")(8, "0")(2, "RISE")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    t.Line(0, 0, 1, 0, "0", 256, 0, 2).End("ENDBLK").End("ENDSEC");
    t.Section("ENTITIES");
    t(0, "INSERT")(8, "0")(2, "RISE")(10, 10.0)(20, 4.0)(30, 1.5)(41, 2.0)(42, 3.0)(43, 1.5)(50, 30.0);
    t(210, c.extrusion[0])(220, c.extrusion[1])(230, c.extrusion[2]);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(h[0]->type(), geometry::OBJ_BLOCK);
    ASSERT_EQ(h[0]->nrec(), 3);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(h[0][1].Get<double>(16 + 8 * k), c.want[k], 1e-12) << k;
    EXPECT_EQ(h[0][2].Get<double>(32), c.want[6]);
  }
}

TEST_F(DwgReaderTest, NestedBlocksExpandAndSelfReferencesStay) {
  DxfText t = WithTables();
  t.Section("BLOCKS");
  const auto block = [&t](const std::string& name) {
    t(0, "BLOCK")(8, "0")(2, name)(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
  };
  block("A");
  t(0, "INSERT")(8, "0")(2, "B")(10, 100.0)(20, 0.0);
  t.End("ENDBLK");
  block("B");
  t(0, "INSERT")(8, "0")(2, "C")(10, 10.0)(20, 0.0);
  t.End("ENDBLK");
  block("C");
  t.Line(0, 0, 1, 0).End("ENDBLK");
  block("SELF");
  t.Line(0, 0, 1, 0);
  t(0, "INSERT")(8, "0")(2, "SELF")(10, 5.0)(20, 0.0);
  t.End("ENDBLK").End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  EXPECT_EQ(BlockTypes("A"), (std::vector<int>{geometry::OBJ_LINE}));
  EXPECT_EQ(BlockTypes("B"), (std::vector<int>{geometry::OBJ_LINE}));
  const int a = doc.block_table().Find("A");
  const PrimitiveRecord& moved = (*doc.block_table().records(a))[0];
  EXPECT_EQ(geometry::Get(&moved, line::x1), 110);
  EXPECT_EQ(geometry::Get(&moved, line::x2), 111);
  double box[6];
  document::GetBlockExtents(*Block("A"), box);
  EXPECT_EQ(box[0], 110);
  EXPECT_EQ(box[3], 111);
  EXPECT_EQ(BlockTypes("SELF"), (std::vector<int>{geometry::OBJ_LINE, geometry::OBJ_BLOCK}));
}

// A block placed inside another: its members drawn by block (colour 0, line
// type BYBLOCK) show the colour and line type of the reference inside the
// other block, as the file shows them; a reference that is itself by block
// leaves them by block, for the reference in the drawing to give; a member
// of its own colour and line type keeps them.
TEST_F(DwgReaderTest, NestedReferencesGiveTheirMembersDrawnByBlockTheirColourAndLineType) {
  struct Case {
    const char* name;
    int reference_colour;
    const char* reference_linetype;
    int member_colour;
    const char* member_linetype;
    // What the expanded member has: the colour, and the line type of a
    // line drawn with this line type in the drawing (nullptr: by block).
    int colour;
    const char* linetype;
  } cases[] = {
      {"member by block, reference yellow and dashed", 2, "DASHED", 0, "BYBLOCK", 6, "DASHED"},
      {"member by block, reference by block", 0, "BYBLOCK", 0, "BYBLOCK", 255, nullptr},
      {"member red and continuous, reference yellow and dashed", 2, "DASHED", 1, "CONTINUOUS", 2, "CONTINUOUS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t;
    t.Section("TABLES")(0, "TABLE")(2, "LTYPE")(70, "4");
    t.Ltype("BYBLOCK", {}).Ltype("CONTINUOUS", {}).Ltype("DASHED", {5, -2.5});
    t.End("ENDTAB")(0, "TABLE")(2, "LAYER")(70, "1").Layer("0", 7).End("ENDTAB").End("ENDSEC");
    t.Section("BLOCKS");
    t(0, "BLOCK")(8, "0")(2, "OUTER")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    t(0, "INSERT")(8, "0")(62, std::to_string(c.reference_colour))(6, c.reference_linetype)(2, "INNER")(
        10, 100.0)(20, 0.0);
    t.End("ENDBLK");
    t(0, "BLOCK")(8, "0")(2, "INNER")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    t(0, "LINE")(8, "0")(62, std::to_string(c.member_colour))(6, c.member_linetype)(10, 0.0)(20, 0.0)(30, 0.0)(
        11, 1.0)(21, 0.0)(31, 0.0);
    t.End("ENDBLK").End("ENDSEC");
    t.Section("ENTITIES");
    if (c.linetype) t(0, "LINE")(8, "0")(6, c.linetype)(10, 0.0)(20, 5.0)(30, 0.0)(11, 1.0)(21, 5.0)(31, 0.0);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    ASSERT_EQ(BlockTypes("OUTER"), (std::vector<int>{geometry::OBJ_LINE}));
    const PrimitiveRecord& member = (*doc.block_table().records(doc.block_table().Find("OUTER")))[0];
    EXPECT_EQ(geometry::Get(&member, line::x1), 100);
    EXPECT_EQ(member.color(), c.colour);
    if (c.linetype) {
      ASSERT_EQ(Heads().size(), 1u);
      EXPECT_EQ(member.ltype(), Heads()[0]->ltype());
    } else {
      EXPECT_EQ(member.ltype(), 255);
    }
  }
}

TEST_F(DwgReaderTest, NestedExpansionStopsAtItsCap) {
  // B places C, of 1,000 lines, 70 times: copying all would add 70,000
  // records, past what one definition may gain. What fits is expanded, the
  // rest stays references.
  DxfText t = WithTables();
  t.Section("BLOCKS")(0, "BLOCK")(8, "0")(2, "C")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
  for (int i = 0; i < 1000; ++i) t.Line(i, 0, i, 1);
  t.End("ENDBLK")(0, "BLOCK")(8, "0")(2, "B")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
  for (int i = 0; i < 70; ++i) t(0, "INSERT")(8, "0")(2, "C")(10, 0.0)(20, i * 10.0);
  t.End("ENDBLK").End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  const std::vector<int> types = BlockTypes("B");
  const auto count = [&types](int type) { return std::count(types.begin(), types.end(), type); };
  EXPECT_EQ(count(geometry::OBJ_LINE), kMaxExpandedRecords / 1000 * 1000);
  EXPECT_EQ(count(geometry::OBJ_BLOCK), 70 - kMaxExpandedRecords / 1000);
}

TEST_F(DwgReaderTest, LongBlockNamesAreCutAndKeptApart) {
  const std::string stem(40, 'X');
  DxfText t = WithTables();
  t.Section("BLOCKS");
  for (const char* tail : {"1", "2"}) {
    t(0, "BLOCK")(8, "0")(2, stem + tail)(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    t.Line(0, 0, 1, 0).End("ENDBLK");
  }
  t.End("ENDSEC").Section("ENTITIES");
  t(0, "INSERT")(8, "0")(2, stem + "2")(10, 0.0)(20, 0.0);
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  EXPECT_TRUE(Block(std::string(31, 'X')));
  EXPECT_TRUE(Block(std::string(29, 'X') + "~1"));
  ASSERT_EQ(Heads().size(), 1u);
  EXPECT_EQ(geometry::GetText(Heads()[0], {0, 32, 32}), std::string(29, 'X') + "~1");
}

TEST_F(DwgReaderTest, PaperSpaceComesFirstAndEachSpaceByItsFlag) {
  DxfText t = WithTables();
  t.Section("ENTITIES").Line(1, 0, 1, 1);
  t(0, "LINE")(8, "0")(67, "1")(10, 2.0)(20, 0.0)(11, 2.0)(21, 1.0);
  t.End("ENDSEC");
  const std::string dxf = t.str();
  const struct {
    int model, paper;
    std::vector<double> xs;
  } cases[] = {{1, 1, {2, 1}}, {1, 0, {1}}, {0, 1, {2}}, {0, 0, {}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(doc.InitDrawingData());
    Set("bReadModelSpace", c.model);
    Set("bReadPaperSpace", c.paper);
    ASSERT_EQ(Import(dxf), 1);
    std::vector<double> xs;
    for (const PrimitiveRecord* r : Heads()) xs.push_back(geometry::Get(r, line::x1));
    EXPECT_EQ(xs, c.xs) << c.model << c.paper;
  }
}

TEST_F(DwgReaderTest, DrawingsWrittenByAnotherProgramOpen) {
  using namespace geometry;
  for (const char* name : {"ezdxf_r2013.dxf", "ezdxf_r2013_binary.dxf", "ezdxf_r12.dxf", "ezdxf_r12_binary.dxf"}) {
    ASSERT_TRUE(doc.InitDrawingData());
    ASSERT_EQ(Import(Fixture(name)), 1) << name;
    const auto h = Heads();
    ASSERT_GE(h.size(), 20u) << name;
    // Paper space first: the one line of the layout.
    EXPECT_EQ(h[0]->type(), OBJ_LINE) << name;
    EXPECT_EQ(Get(h[0], line::x2), 297) << name;
    // The first model line on WALL (red: colour 2), by layer.
    EXPECT_EQ(h[1]->type(), OBJ_LINE) << name;
    EXPECT_EQ(Get(h[1], line::x2), 100) << name;
    EXPECT_EQ(h[1]->color(), 2) << name;
    EXPECT_EQ(doc.layer_table()[h[1]->layer()].name(), "WALL") << name;
    EXPECT_EQ(h[2]->type(), OBJ_3DLINE) << name;
    EXPECT_EQ(h[2]->color(), 1) << name;
    EXPECT_EQ(h[3]->type(), OBJ_POINT) << name;
    EXPECT_EQ(h[3]->layer(), 12) << name;
    EXPECT_EQ(doc.layer_table()[12].name(), "DOOR") << name;
    EXPECT_EQ(h[4]->type(), OBJ_CIRCLE) << name;
    EXPECT_EQ(h[4]->ltype(), 6) << name;  // HIDDEN_WIDE by layer
    EXPECT_EQ(h[5]->type(), OBJ_CIRCLE) << name;
    EXPECT_EQ(h[6]->type(), OBJ_ARC) << name;
    EXPECT_EQ(Get(h[6], circle::sdeg), 30) << name;
    EXPECT_EQ(h[7]->type(), OBJ_POLYLINE) << name;
    EXPECT_EQ(h[8]->nrec(), 4) << name;
    EXPECT_EQ(h[9]->type(), OBJ_POLYLINE) << name;
    EXPECT_EQ(h[10]->type(), OBJ_3DPOLY) << name;
    EXPECT_EQ(h[11]->type(), OBJ_BLOCK) << name;
    EXPECT_EQ(h[11][1].Get<double>(56), 90) << name;
    EXPECT_EQ(h[12]->nrec(), 3) << name;
    // The DOOR array of 3 columns and 2 rows 5 apart.
    for (int k = 13; k < 19; ++k) EXPECT_EQ(h[k]->type(), OBJ_BLOCK) << name;
    EXPECT_EQ(h[18][1].Get<double>(16), 11) << name;
    EXPECT_EQ(h[18][1].Get<double>(24), 7) << name;
    EXPECT_EQ(h[19]->type(), OBJ_CIRCLE) << name;
    EXPECT_EQ(Get(h[19], circle::x), -10) << name;
    // DOOR's BYBLOCK line, relative to the base point (5, 5).
    const int door = doc.block_table().Find("DOOR");
    ASSERT_GE(door, 0) << name;
    const PrimitiveRecord& first = (*doc.block_table().records(door))[0];
    EXPECT_EQ(first.color(), 255) << name;
    EXPECT_EQ(Get(&first, line::x1), 0) << name;
    EXPECT_EQ(Get(&first, line::x2), 10) << name;
    EXPECT_EQ(BlockTypes("A"), (std::vector<int>{OBJ_LINE})) << name;
  }
  // The layer named in CP932 from UTF-8.
  ASSERT_TRUE(doc.InitDrawingData());
  ASSERT_EQ(Import(Fixture("ezdxf_r2013.dxf")), 1);
  bool found = false;
  for (int n = 1; n < 255; ++n) found |= doc.layer_table()[n].name() == platform::Utf8ToCp932("壁");
  EXPECT_TRUE(found);
}

TEST_F(DwgReaderTest, OpeningThroughTheDocumentGivesTheRecordsAndNothingHalfOnFailure) {
  ExchangeEnvironment environment;
  environment.profile = &profile;
  InstallDwgExchange(environment);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv_dwg_open_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // A DXF named .dwg opens; the lines arrive.
  std::ofstream(folder / "plan.dwg", std::ios::binary) << Fixture("ezdxf_r12writer.dxf");
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::OpenDrawing(folder / "plan.dwg", &doc, &state));
  int lines = 0;
  for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
    lines += doc.RecordAt(i)->type() == geometry::OBJ_LINE;
  EXPECT_EQ(lines, 2);
  // A broken file: the message names the line and nothing is opened.
  std::ofstream(folder / "broken.dxf", std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n";
  document::COrvaneDoc other;
  fileio::DrawingFileState other_state;
  user.Clear();
  EXPECT_FALSE(fileio::OpenDrawing(folder / "broken.dxf", &other, &other_state));
  EXPECT_EQ(other.used_count(), 0);
  ASSERT_FALSE(user.messages.empty());
  EXPECT_NE(user.messages.back().text.find("line 8"), std::string::npos) << user.messages.back().text;
  fileio::SetDwgExchange(nullptr);
  std::filesystem::remove_all(folder);
}

TEST(BulgeArc, HalfCirclesBothWaysAndNothingWithoutABulge) {
  struct Case {
    double bulge;
    int answer;
    double cx, cy, r, sdeg, edeg;
  } cases[] = {
      {1, 1, 1, 0, 1, 180, 360},
      {-1, 1, 1, 0, 1, 0, 180},
      {0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double cx = 0, cy = 0, r = 0, s = 0, e = 0;
    ASSERT_EQ(CalcBulgeArc(0, 0, 2, 0, c.bulge, &cx, &cy, &r, &s, &e), c.answer) << c.bulge;
    EXPECT_NEAR(cx, c.cx, 1e-12) << c.bulge;
    EXPECT_NEAR(cy, c.cy, 1e-12) << c.bulge;
    EXPECT_NEAR(r, c.r, 1e-12) << c.bulge;
    EXPECT_NEAR(s, c.sdeg, 1e-9) << c.bulge;
    EXPECT_NEAR(e, c.edeg, 1e-9) << c.bulge;
  }
  double v[5];
  EXPECT_EQ(CalcBulgeArc(1, 1, 1, 1, 1, &v[0], &v[1], &v[2], &v[3], &v[4]), 0);
  // A quarter circle: bulge tan(22.5°) from (1, 0) to (0, 1) round the origin.
  ASSERT_EQ(CalcBulgeArc(1, 0, 0, 1, std::tan(M_PI / 8), &v[0], &v[1], &v[2], &v[3], &v[4]), 1);
  EXPECT_NEAR(v[0], 0, 1e-12);
  EXPECT_NEAR(v[1], 0, 1e-12);
  EXPECT_NEAR(v[2], 1, 1e-12);
  EXPECT_NEAR(v[3], 0, 1e-9);
  EXPECT_NEAR(v[4], 90, 1e-9);
}

DxfText& LwPolyline(DxfText& t, const std::vector<std::vector<double>>& points, bool closed) {
  t(0, "LWPOLYLINE")(8, "0")(90, std::to_string(points.size()))(70, closed ? "1" : "0");
  for (const auto& p : points) {
    t(10, p[0])(20, p[1]);
    if (p.size() > 2) t(42, p[2]);
  }
  return t;
}

TEST_F(DwgReaderTest, LightweightPolylinesLooseOrAsOnePolyline) {
  using namespace geometry;
  struct Case {
    int pline;
    std::vector<std::vector<double>> points;
    bool closed;
    std::vector<int> heads;
    int first_count;
  } cases[] = {
      {0, {{0, 0}, {5, 0}, {5, 5}}, false, {OBJ_LINE, OBJ_LINE}, 1},
      {1, {{0, 0}, {5, 0}, {5, 5}}, false, {OBJ_POLYLINE}, 3},
      {1, {{0, 0}, {5, 0}, {5, 5}}, true, {OBJ_POLYLINE}, 4},
      {1, {{0, 0}, {5, 0}, {5, 5}, {0, 0}}, true, {OBJ_POLYLINE}, 4},
      {0, {{0, 0}, {5, 0}, {5, 5}}, true, {OBJ_LINE, OBJ_LINE, OBJ_LINE}, 1},
      {0, {{0, 0, 1}, {2, 0}}, false, {OBJ_ARC}, 2},
      {1, {{0, 0}}, false, {}, 0},
      {0, {{0, 0}}, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heads.size());
    ASSERT_TRUE(doc.InitDrawingData());
    Set("bPlinePline", c.pline);
    DxfText t = WithTables();
    t.Section("ENTITIES");
    t(0, "LINE")(8, "0")(10, 0.0)(20, 0.0)(11, 1.0)(21, 1.0);
    LwPolyline(t, c.points, c.closed);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    std::vector<int> heads = HeadTypes();
    ASSERT_FALSE(heads.empty());
    heads.erase(heads.begin());
    EXPECT_EQ(heads, c.heads);
    auto h = Heads();
    const PrimitiveRecord* line_before = h[0];
    h.erase(h.begin());
    if (c.heads.empty()) continue;
    EXPECT_EQ(h[0]->nrec(), c.first_count);
    // Loose segments of one polyline share a group of their own.
    for (std::size_t k = 1; k < c.heads.size(); ++k) EXPECT_EQ(h[k]->group(), h[0]->group());
    if (c.pline == 0) EXPECT_NE(line_before->group(), h[0]->group());
    if (c.pline == 1)
      for (int k = 1; k < h[0]->nrec(); ++k) EXPECT_TRUE(h[0][k].flag() & kFlagMember) << k;
  }
}

// Polylines drawn in a plane of their own, as another program writes a
// figure mirrored there (extrusion (0, 0, -1)) or drawn on a wall (another
// extrusion): each comes in where it lies in the world. A lightweight
// polyline seen from below is mirrored in x and keeps its arcs, loose or as
// one polyline; a polyline of vertices, and any polyline in a tilted plane,
// comes in as its 3D form in world coordinates.
TEST_F(DwgReaderTest, PolylinesInAPlaneOfTheirOwnComeInWhereTheyLie) {
  using namespace geometry;
  struct Piece {
    int type;
    std::vector<double> values;  // a line's or 3D line's ends; an arc's centre, radius, start, end
  };
  struct Case {
    const char* name;
    bool lightweight;
    int pline;
    std::array<double, 3> extrusion;
    // The heads and, for a polyline or 3D polyline, its members.
    std::vector<int> heads;
    std::vector<Piece> pieces;
  } cases[] = {
      {"light, loose, from below", true, 0, {0, 0, -1}, {OBJ_ARC, OBJ_LINE},
       {{OBJ_ARC, {-35, 0, 5, 180, 360}}, {OBJ_LINE, {-40, 0, -40, 10}}}},
      {"light, kept, from below", true, 1, {0, 0, -1}, {OBJ_POLYLINE},
       {{OBJ_ARC, {-35, 0, 5, 180, 360}}, {OBJ_LINE, {-40, 0, -40, 10}}}},
      {"light, loose, on a wall", true, 0, {1, 0, 0}, {OBJ_3DPOLY, OBJ_3DLINE},
       {{OBJ_3DLINE, {0, 40, 0, 0, 40, 10}}}},
      {"vertices, kept, from below", false, 1, {0, 0, -1}, {OBJ_3DPOLY},
       {{OBJ_3DLINE, {-40, 0, 0, -40, 10, 0}}}},
      {"vertices, kept, from above", false, 1, {0, 0, 1}, {OBJ_POLYLINE},
       {{OBJ_ARC, {35, 0, 5, 180, 360}}, {OBJ_LINE, {40, 0, 40, 10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.InitDrawingData());
    Set("bPlinePline", c.pline);
    DxfText t = WithTables();
    t.Section("ENTITIES");
    // (30, 0) to (40, 0) by a half circle below, then up to (40, 10).
    const double points[][3] = {{30, 0, 1}, {40, 0, 0}, {40, 10, 0}};
    if (c.lightweight) {
      t(0, "LWPOLYLINE")(8, "0")(90, "3")(70, "0");
      for (const auto& p : points) t(10, p[0])(20, p[1])(42, p[2]);
    } else {
      t(0, "POLYLINE")(8, "0")(66, "1")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    }
    t(210, c.extrusion[0])(220, c.extrusion[1])(230, c.extrusion[2]);
    if (!c.lightweight) {
      for (const auto& p : points) t(0, "VERTEX")(8, "0")(10, p[0])(20, p[1])(30, 0.0)(42, p[2]);
      t(0, "SEQEND")(8, "0");
    }
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    EXPECT_EQ(HeadTypes(), c.heads);
    // The pieces, found among the heads and their members.
    std::vector<const PrimitiveRecord*> found;
    for (const PrimitiveRecord* h : Heads()) {
      found.push_back(h);
      if (h->type() == OBJ_POLYLINE || h->type() == OBJ_3DPOLY)
        for (int k = 1; k < h->nrec(); k += std::max<int>(1, h[k].nrec())) found.push_back(h + k);
    }
    for (const Piece& piece : c.pieces) {
      const auto& v = piece.values;
      bool present = false;
      for (const PrimitiveRecord* r : found) {
        if (r->type() != piece.type) continue;
        if (piece.type == OBJ_LINE)
          present |= std::hypot(Get(r, line::x1) - v[0], Get(r, line::y1) - v[1]) < 1e-9 &&
                     std::hypot(Get(r, line::x2) - v[2], Get(r, line::y2) - v[3]) < 1e-9;
        if (piece.type == OBJ_3DLINE)
          present |= std::hypot(Get(r, line3d::x1) - v[0], Get(r, line3d::y1) - v[1], Get(r, line3d::z1) - v[2]) < 1e-9 &&
                     std::hypot(Get(r, line3d::x2) - v[3], Get(r, line3d::y2) - v[4], Get(r, line3d::z2) - v[5]) < 1e-9;
        if (piece.type == OBJ_ARC)
          present |= std::hypot(Get(r, circle::x) - v[0], Get(r, circle::y) - v[1]) < 1e-9 &&
                     std::abs(Get(r, circle::r) - v[2]) < 1e-9 && AnglesEqual(Get(r, circle::sdeg), v[3]) &&
                     AnglesEqual(Get(r, circle::edeg), v[4]);
      }
      EXPECT_TRUE(present) << "no piece of type " << piece.type << " at " << v[0] << ", " << v[1];
    }
  }
}

// A plane seen from below has its elevation and its thickness running down:
// a lightweight polyline at elevation 2.5 with thickness 0.75 there lies at
// world z -2.5 and stands 0.75 down, as a circle or a polyline of vertices
// of the same plane does; loose or kept, every piece and the head say so. A
// line of that plane, whose ends are world points, stands down too.
TEST_F(DwgReaderTest, ElevationAndThicknessOfAPlaneSeenFromBelowRunDown) {
  using namespace geometry;
  struct Case {
    const char* name;
    int pline;
    std::array<double, 3> extrusion;
    double h, t;
  } cases[] = {
      {"loose, from below", 0, {0, 0, -1}, -2.5, -0.75},
      {"kept, from below", 1, {0, 0, -1}, -2.5, -0.75},
      {"loose, from above", 0, {0, 0, 1}, 2.5, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.InitDrawingData());
    Set("bPlinePline", c.pline);
    DxfText t = WithTables();
    t.Section("ENTITIES");
    t(0, "LWPOLYLINE")(8, "0")(39, 0.75)(90, "3")(70, "0")(38, 2.5);
    t(10, 30.0)(20, 0.0)(42, 1.0)(10, 40.0)(20, 0.0)(10, 40.0)(20, 10.0);
    t(210, c.extrusion[0])(220, c.extrusion[1])(230, c.extrusion[2]);
    t(0, "CIRCLE")(8, "0")(39, 0.75)(10, 5.0)(20, 5.0)(30, 2.5)(40, 1.5);
    t(210, c.extrusion[0])(220, c.extrusion[1])(230, c.extrusion[2]);
    // A line's ends are world points; its thickness runs along the normal.
    t(0, "LINE")(8, "0")(39, 0.75)(10, 0.0)(20, 20.0)(30, c.h)(11, 5.0)(21, 20.0)(31, c.h);
    t(210, c.extrusion[0])(220, c.extrusion[1])(230, c.extrusion[2]);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    int pieces = 0;
    for (int i = 0; i < doc.used_count(); ++i) {
      const PrimitiveRecord* r = doc.RecordAt(i);
      if (r->type() != OBJ_LINE && r->type() != OBJ_ARC && r->type() != OBJ_CIRCLE &&
          r->type() != OBJ_POLYLINE)
        continue;
      SCOPED_TRACE(testing::Message() << "type " << int(r->type()) << " at " << i);
      EXPECT_DOUBLE_EQ(Get(r, line::h), c.h);
      EXPECT_DOUBLE_EQ(Get(r, line::t), c.t);
      ++pieces;
    }
    // The arc, the line, the circle, the plain line and, kept, the
    // polyline's head.
    EXPECT_EQ(pieces, c.pline == 1 ? 5 : 4);
  }
}

// A block whose base point is off the origin holds figures drawn in planes
// of their own, each placed so that it starts at the world point (15, 10,
// 0): seen from below (the plane a mirror leaves a circle or an arc in) and
// on a wall. The block's records hold them 10 right of and 3 above its base
// (5, 7, 0), where the file shows them, as a plain line to that point does.
TEST_F(DwgReaderTest, FiguresInPlanesOfTheirOwnSitInTheirBlockWhereTheyLie) {
  using namespace geometry;
  struct Case {
    const char* name;
    std::function<void(DxfText&)> member;
    int type;                    // of the record that shows where the figure starts
    std::array<double, 3> start;  // that record's first point, relative to the base
  } cases[] = {
      {"circle from below",
       [](DxfText& t) { t(0, "CIRCLE")(8, "0")(10, -15.0)(20, 10.0)(30, 0.0)(40, 1.5)(210, 0.0)(220, 0.0)(230, -1.0); },
       OBJ_CIRCLE, {10, 3, 0}},
      {"arc from below",
       [](DxfText& t) {
         t(0, "ARC")(8, "0")(10, -15.0)(20, 10.0)(30, 0.0)(40, 2.5)(50, 0.0)(51, 90.0)(210, 0.0)(220, 0.0)(230, -1.0);
       },
       OBJ_ARC, {10, 3, 0}},
      {"lightweight polyline from below",
       [](DxfText& t) {
         t(0, "LWPOLYLINE")(8, "0")(90, "2")(70, "0")(10, -15.0)(20, 10.0)(10, -20.0)(20, 10.0);
         t(210, 0.0)(220, 0.0)(230, -1.0);
       },
       OBJ_LINE, {10, 3, 0}},
      {"old-style polyline from below",
       [](DxfText& t) {
         t(0, "POLYLINE")(8, "0")(66, "1")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0)(210, 0.0)(220, 0.0)(230, -1.0);
         t(0, "VERTEX")(8, "0")(10, -15.0)(20, 10.0)(30, 0.0)(0, "VERTEX")(8, "0")(10, -20.0)(20, 10.0)(30, 0.0);
         t(0, "SEQEND")(8, "0");
       },
       OBJ_3DLINE, {10, 3, 0}},
      {"solid from below",
       [](DxfText& t) {
         t(0, "SOLID")(8, "0")(10, -15.0)(20, 10.0)(30, 0.0)(11, -16.0)(21, 10.0)(31, 0.0)(12, -15.0)(22, 11.0)(32, 0.0);
         t(13, -16.0)(23, 11.0)(33, 0.0)(210, 0.0)(220, 0.0)(230, -1.0);
       },
       OBJ_3DLINE, {10, 3, 0}},
      {"reference from below",
       [](DxfText& t) { t(0, "INSERT")(8, "0")(2, "UNIT")(10, -15.0)(20, 10.0)(30, 0.0)(210, 0.0)(220, 0.0)(230, -1.0); },
       OBJ_LINE, {10, 3, 0}},
      // On the wall facing +x the plane's x runs along the world's y, its y
      // up and its elevation along the world's x.
      {"lightweight polyline on a wall",
       [](DxfText& t) {
         t(0, "LWPOLYLINE")(8, "0")(90, "2")(70, "0")(38, 15.0)(10, 10.0)(20, 0.0)(10, 10.0)(20, 4.0);
         t(210, 1.0)(220, 0.0)(230, 0.0);
       },
       OBJ_3DLINE, {10, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("BLOCKS")(0, "BLOCK")(8, "0")(2, "UNIT")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    t.Line(0, 0, 1, 0).End("ENDBLK");
    t(0, "BLOCK")(8, "0")(2, "M")(70, "0")(10, 5.0)(20, 7.0)(30, 0.0);
    c.member(t);
    t.Line(5, 7, 15, 10).End("ENDBLK").End("ENDSEC");
    t.Section("ENTITIES")(0, "INSERT")(8, "0")(2, "M")(10, 100.0)(20, 100.0).End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const int m = doc.block_table().Find("M");
    ASSERT_GE(m, 0);
    const RecordBuffer& r = *doc.block_table().records(m);
    const int count = document::BlockRecordCount(*doc.block_table().entry(m));
    // The plain line ends at the point the figure starts at.
    const PrimitiveRecord* line = nullptr;
    const PrimitiveRecord* figure = nullptr;
    for (int k = 0; k < count; k += std::max<int>(1, r[k].nrec())) {
      const PrimitiveRecord* at = &r[k];
      if (at->type() == OBJ_LINE && Get(at, line::x1) == 0 && Get(at, line::y1) == 0) {
        line = at;
        continue;
      }
      if (at->type() == OBJ_POLYLINE || at->type() == OBJ_3DPOLY) at = at + 1;
      if (!figure && at->type() == c.type) figure = at;
    }
    ASSERT_TRUE(line);
    EXPECT_EQ(Get(line, line::x2), 10);
    EXPECT_EQ(Get(line, line::y2), 3);
    if (!figure) {
      ADD_FAILURE() << "no record of type " << c.type;
      continue;
    }
    double x, y, z = 0;
    if (c.type == OBJ_CIRCLE || c.type == OBJ_ARC) {
      x = Get(figure, circle::x), y = Get(figure, circle::y), z = Get(figure, circle::h);
    } else if (c.type == OBJ_3DLINE) {
      x = Get(figure, line3d::x1), y = Get(figure, line3d::y1), z = Get(figure, line3d::z1);
    } else {
      x = Get(figure, line::x1), y = Get(figure, line::y1), z = Get(figure, line::h);
    }
    EXPECT_NEAR(x, c.start[0], 1e-9);
    EXPECT_NEAR(y, c.start[1], 1e-9);
    EXPECT_NEAR(z, c.start[2], 1e-9);
  }
}

// An ellipse drawn in a tilted plane: its centre and major axis are world
// coordinates (unlike a circle's, which lie in the plane). It comes in as 3D
// lines, and every end of them lies on the ellipse the file describes, the
// ends of its major axis among them.
TEST_F(DwgReaderTest, AnEllipseInATiltedPlaneComesInWhereItLies) {
  using namespace geometry;
  using Vector = std::array<double, 3>;
  struct Case {
    const char* name;
    Vector extrusion, major;  // the major axis at right angles to the plane's normal
    double end_param;         // from 0; 2 pi the whole ellipse
  } cases[] = {
      {"turned 30 degrees about x, whole", {0, -0.5, std::sqrt(3.0) / 2}, {4, 0, 0}, 2 * M_PI},
      {"turned 30 degrees about x, half", {0, -0.5, std::sqrt(3.0) / 2}, {4, 0, 0}, M_PI},
      {"on a wall, axis upright", {1, 0, 0}, {0, 0, 4}, 2 * M_PI},
      {"leaning, axis in the ground", {0.6, 0, 0.8}, {0, 4, 0}, M_PI},
  };
  const Vector centre = {10.5, 20.25, 5};
  const double ratio = 0.5;
  auto dot = [](const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("ENTITIES");
    t(0, "ELLIPSE")(8, "0")(10, centre[0])(20, centre[1])(30, centre[2])(11, c.major[0])(21, c.major[1])(
        31, c.major[2])(210, c.extrusion[0])(220, c.extrusion[1])(230, c.extrusion[2])(40, ratio)(41, 0.0)(
        42, c.end_param);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    // The minor axis: the normal crossed with the major axis, halved.
    const Vector& n = c.extrusion;
    const Vector u = {c.major[0] / 4, c.major[1] / 4, c.major[2] / 4};
    const Vector v = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    std::vector<Vector> ends;
    std::vector<const PrimitiveRecord*> found;
    for (const PrimitiveRecord* h : Heads()) {
      found.push_back(h);
      if (h->type() == OBJ_3DPOLY)
        for (int k = 1; k < h->nrec(); k += std::max<int>(1, h[k].nrec())) found.push_back(h + k);
    }
    for (const PrimitiveRecord* r : found)
      if (r->type() == OBJ_3DLINE) {
        ends.push_back({Get(r, line3d::x1), Get(r, line3d::y1), Get(r, line3d::z1)});
        ends.push_back({Get(r, line3d::x2), Get(r, line3d::y2), Get(r, line3d::z2)});
      }
    ASSERT_FALSE(ends.empty()) << "no 3D lines";
    for (const Vector& p : ends) {
      const Vector d = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
      const double along = dot(d, u) / 4, across = dot(d, v) / (4 * ratio);
      EXPECT_NEAR(dot(d, n), 0, 1e-9) << "off the plane at " << p[0] << ", " << p[1] << ", " << p[2];
      EXPECT_NEAR(along * along + across * across, 1, 1e-9) << "off the ellipse at " << p[0] << ", " << p[1] << ", " << p[2];
      if (c.end_param < 2 * M_PI) EXPECT_GE(across, -1e-9) << "beyond the arc's ends";
    }
    for (double side : {1.0, -1.0}) {
      const Vector tip = {centre[0] + side * c.major[0], centre[1] + side * c.major[1], centre[2] + side * c.major[2]};
      EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [&](const Vector& p) {
        return std::hypot(p[0] - tip[0], p[1] - tip[1], p[2] - tip[2]) < 1e-9;
      })) << "no end at the major axis's tip " << tip[0] << ", " << tip[1] << ", " << tip[2];
    }
  }
}

TEST_F(DwgReaderTest, PolylinesMeshesEllipsesAndSplinesWrittenByAnotherProgram) {
  using namespace geometry;
  namespace poly = fields::polyline;
  namespace ell = fields::ellipse;
  Set("bPlinePline", 1);
  ASSERT_EQ(Import(Fixture("ezdxf_curves.dxf")), 1);
  const auto h = Heads();
  ASSERT_EQ(HeadTypes(), (std::vector<int>{OBJ_POLYLINE, OBJ_POLYLINE, OBJ_POLYLINE, OBJ_POLYLINE,
                                           OBJ_POLYLINE, OBJ_3DPOLY, OBJ_PACKAGE, OBJ_PACKAGE,
                                           OBJ_ELLIPSE, OBJ_EARC, OBJ_EARC, OBJ_POLYLINE,
                                           OBJ_POLYLINE}));
  // Bulge 1 from (0, 0) to (2, 0): the half circle below, then a line.
  ASSERT_EQ(h[0]->nrec(), 4);
  EXPECT_EQ(h[0][1].nrec(), 2);
  EXPECT_EQ(h[0][1].type(), OBJ_ARC);
  EXPECT_NEAR(Get(h[0] + 1, circle::x), 1, 1e-12);
  EXPECT_NEAR(Get(h[0] + 1, circle::sdeg), 180, 1e-9);
  EXPECT_NEAR(Get(h[0] + 1, circle::edeg), 360, 1e-9);
  EXPECT_EQ(h[0][3].type(), OBJ_LINE);
  EXPECT_EQ(Get(h[0] + 3, line::y2), 2);
  // Closed: the closing segment, at the elevation.
  EXPECT_EQ(h[1]->nrec(), 4);
  EXPECT_EQ(Get(h[1], poly::polyflag), poly::kClosed);
  EXPECT_EQ(Get(h[1], poly::h), 3);
  EXPECT_EQ(Get(h[1] + 3, line::x2), 0);
  EXPECT_EQ(h[2]->nrec(), 4);  // the last vertex repeats the first
  // Bulge -1: clockwise half circle above, 0 to 180.
  EXPECT_TRUE(h[3][1].flag() & kFlagReversed);
  EXPECT_NEAR(Get(h[3] + 1, circle::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(h[3] + 1, circle::edeg), 180, 1e-9);
  // Old-style 2D polyline, closed, with its thickness.
  EXPECT_EQ(h[4]->nrec(), 4);
  EXPECT_EQ(Get(h[4] + 1, line::t), 2);
  // 3D polyline, closed: three lines.
  EXPECT_EQ(h[5]->nrec(), 4);
  EXPECT_EQ(Get(h[5] + 3, line3d::z1), 2);
  EXPECT_EQ(Get(h[5] + 3, line3d::z2), 0);
  // Mesh of 3 by 2 points: two faces of five records.
  EXPECT_EQ(h[6]->nrec(), 11);
  EXPECT_EQ(h[6][1].type(), OBJ_3DPOLY);
  EXPECT_EQ(h[6][6].type(), OBJ_3DPOLY);
  // Polyface: a triangle (4 records) and a quadrangle (5).
  EXPECT_EQ(h[7]->nrec(), 10);
  EXPECT_EQ(h[7][1].nrec(), 4);
  EXPECT_EQ(h[7][5].nrec(), 5);
  // Ellipses: rotation and radius of the axis (10, 10); the half ellipse.
  EXPECT_NEAR(Get(h[8], ell::rotate), 45, 1e-9);
  EXPECT_NEAR(Get(h[8], ell::xr), std::sqrt(200.0), 1e-12);
  EXPECT_NEAR(Get(h[8], ell::yr), std::sqrt(200.0) / 2, 1e-12);
  EXPECT_NEAR(Get(h[9], ell::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(h[9], ell::edeg), 180, 1e-9);
  // Seen from below: the parameters negated and exchanged.
  EXPECT_NEAR(Get(h[10], ell::sdeg), 360 - 57.29577951308232, 1e-9);
  EXPECT_NEAR(Get(h[10], ell::edeg), 360 - 28.64788975654116, 1e-9);
  // Spline by 5 control points: head and 4 lines, a cubic curve polyline.
  EXPECT_EQ(h[11]->nrec(), 5);
  EXPECT_EQ(Get(h[11], poly::polyid), 3);
  EXPECT_EQ(Get(h[11], poly::ndivide), 10);
  EXPECT_EQ(Get(h[11] + 4, line::x2), 4);
  // By 4 fit points: the control points of the curve through them, from
  // the first fit point to the last.
  EXPECT_EQ(h[12]->nrec(), 4);
  EXPECT_NEAR(Get(h[12] + 1, line::x1), 0, 1e-9);
  EXPECT_NEAR(Get(h[12] + 3, line::x2), 30, 1e-9);
}

TEST_F(DwgReaderTest, OldStylePolylinesOfEveryKind) {
  using namespace geometry;
  namespace poly = fields::polyline;
  struct Vertex {
    double x, y, z;
    int flags;
    std::vector<int> numbers;
  };
  const auto polyline = [](DxfText& t, int flags, const std::vector<Vertex>& vertices,
                           const std::string& extra = {}) {
    t(0, "POLYLINE")(8, "0")(66, "1")(10, 0.0)(20, 0.0)(30, 0.0)(70, std::to_string(flags));
    if (!extra.empty()) t(0, extra);
    for (const Vertex& v : vertices) {
      t(0, "VERTEX")(8, "0")(10, v.x)(20, v.y)(30, v.z)(70, std::to_string(v.flags));
      for (std::size_t k = 0; k < v.numbers.size(); ++k) t(71 + static_cast<int>(k), std::to_string(v.numbers[k]));
    }
    t(0, "SEQEND")(8, "0");
  };
  struct Case {
    const char* what;
    int pline;
    int flags;
    std::vector<Vertex> vertices;
    std::vector<int> heads;
    std::vector<int> counts;
  } cases[] = {
      {"3D polyline", 1, 8, {{0, 0, 0, 32, {}}, {1, 0, 1, 32, {}}}, {OBJ_3DPOLY}, {2}},
      // A face 1, -2, 3, 0: a closed triangle; a face naming vertex 9 is
      // skipped.
      {"polyface", 0, 64,
       {{0, 0, 0, 192, {}}, {1, 0, 0, 192, {}}, {1, 1, 0, 192, {}}, {0, 0, 0, 128, {1, -2, 3, 0}},
        {0, 0, 0, 128, {1, 2, 9}}},
       {OBJ_PACKAGE},
       {5}},
      {"polyface of faces only", 0, 64, {{0, 0, 0, 128, {1, 2, 3}}, {0, 0, 0, 128, {1, 2, 3}}}, {}, {}},
      {"one vertex", 1, 0, {{0, 0, 0, 0, {}}}, {}, {}},
      // Spline-fitted: the frame's control points with a head, the fitted
      // points loose.
      {"spline frame", 1, 4,
       {{0, 0, 0, 16, {}}, {1, 0, 0, 8, {}}, {2, 0, 0, 16, {}}, {3, 0, 0, 8, {}}, {4, 0, 0, 16, {}}},
       {OBJ_POLYLINE},
       {3}},
      {"spline fit points", 0, 4,
       {{0, 0, 0, 16, {}}, {1, 0, 0, 8, {}}, {2, 0, 0, 16, {}}, {3, 0, 0, 8, {}}, {4, 0, 0, 16, {}}},
       {OBJ_LINE},
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(doc.InitDrawingData());
    Set("bPlinePline", c.pline);
    DxfText t = WithTables();
    t.Section("ENTITIES");
    polyline(t, c.flags, c.vertices);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    EXPECT_EQ(HeadTypes(), c.heads);
    const auto h = Heads();
    for (std::size_t k = 0; k < h.size() && k < c.counts.size(); ++k) EXPECT_EQ(h[k]->nrec(), c.counts[k]);
    if (std::string(c.what) == "polyface") {
      ASSERT_EQ(h[0][1].type(), OBJ_3DPOLY);
      EXPECT_EQ(Get(h[0] + 3, line3d::x1), 1);  // vertex 2 despite its sign
      EXPECT_EQ(Get(h[0] + 4, line3d::x2), 0);  // closed back to vertex 1
    }
    if (std::string(c.what) == "spline frame") {
      EXPECT_EQ(Get(h[0], poly::ndivide), 10);
      EXPECT_EQ(Get(h[0] + 2, line::x2), 4);
    }
  }
}

TEST_F(DwgReaderTest, MeshesCloseAndBadCountsGiveNothing) {
  using namespace geometry;
  struct Case {
    int flags, m, n;
    int count;  // records of the package, 0 for nothing
  } cases[] = {
      {16, 3, 2, 11},
      {16 | 32, 3, 2, 21},  // closed in N: a face more per row
      {16 | 1, 3, 2, 16},   // closed in M: a face more per column
      {16, 4, 2, 0},        // more points asked than given
      {16, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags * 100 + c.m);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("ENTITIES");
    t(0, "POLYLINE")(8, "0")(66, "1")(70, std::to_string(c.flags))(71, std::to_string(c.m))(72, std::to_string(c.n));
    for (int i = 0; i < 6; ++i) t(0, "VERTEX")(8, "0")(10, double(i / 2))(20, double(i % 2))(30, 0.0)(70, "64");
    t(0, "SEQEND")(8, "0");
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    if (c.count == 0) {
      EXPECT_TRUE(h.empty());
      continue;
    }
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0]->type(), OBJ_PACKAGE);
    EXPECT_EQ(h[0]->nrec(), c.count);
  }
}

TEST_F(DwgReaderTest, EllipsesAndSplinesThatNameNoCurveAreSkipped) {
  using namespace geometry;
  DxfText t = WithTables();
  t.Section("ENTITIES");
  // Seen from below with a thickness: the height is negated.
  t(0, "ELLIPSE")(8, "0")(39, 3.0)(10, 1.0)(20, 1.0)(30, 0.0)(11, 4.0)(21, 0.0)(31, 0.0)(210, 0.0)(220, 0.0)(230, -1.0)(40, 0.5)(41, 0.5)(42, 1.0);
  t(0, "ELLIPSE")(8, "0")(10, 1.0)(20, 1.0)(11, 0.0)(21, 0.0)(31, 0.0)(40, 0.5);   // no axis
  t(0, "ELLIPSE")(8, "0")(10, 1.0)(20, 1.0)(11, 1.0)(21, 0.0)(31, 0.0)(40, 0.0);   // no minor axis
  t(0, "SPLINE")(8, "0")(70, "8")(71, "3")(72, "0")(73, "0")(74, "0");             // no points
  t(0, "SPLINE")(8, "0")(70, "8")(71, "3")(73, "3")(10, 0.0)(20, 0.0)(10, 1.0)(20, 1.0);  // 3 named, 2 given
  t(0, "SPLINE")(8, "0")(70, "8")(71, "3")(10, 0.0)(20, 0.0)(10, 1.0)(20, 1.0)(10, 2.0)(20, 0.0);
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  ASSERT_EQ(HeadTypes(), (std::vector<int>{OBJ_EARC, OBJ_POLYLINE}));
  const auto h = Heads();
  EXPECT_EQ(Get(h[0], fields::ellipse::t), -3);
  EXPECT_NEAR(Get(h[0], fields::ellipse::sdeg), 302.70422048691768, 1e-9);
  EXPECT_EQ(h[1]->nrec(), 3);
}

TEST_F(DwgReaderTest, PolylineWidthOnlyWhenConstant) {
  Set("bUsePolylineWidth", 1);
  Set("bPlinePline", 1);
  for (const auto& [start, end, same] : {std::tuple{2.0, 3.0, false}, std::tuple{0.7, 0.7, true}}) {
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("ENTITIES");
    t(0, "POLYLINE")(8, "0")(66, "1")(70, "0")(40, start)(41, end);
    t(0, "VERTEX")(8, "0")(10, 0.0)(20, 0.0)(0, "VERTEX")(8, "0")(10, 1.0)(20, 0.0)(0, "SEQEND")(8, "0");
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0]->width() == reader->FindWidth(start), same) << start;
    if (!same) EXPECT_EQ(h[0]->width(), 1);
    EXPECT_EQ(h[0][1].width(), h[0]->width());
  }
}

TEST(TextCodes, PercentAndFormatCodes) {
  const std::string table = platform::Utf8ToCp932("表");  // trail byte 0x5C
  struct Case {
    std::string source;
    bool mtext;
    std::string result;
  } cases[] = {
      {"45%%d", false, "45\xDF"},
      {"%%c20", false, "\x83\xD3" "20"},
      {"%%p0.5", false, "\x81\x7D" "0.5"},
      {"%%65", false, "A"},
      {"%%127%%128%%129", false, "\xDF\x81\x7D\x83\xD3"},
      {"a%%200b", false, "ab"},
      {"%%%", false, "%"},
      {"%%uAB%%u", false, "AB"},
      {"%%x", false, "x"},
      {"{\\fArial|b1|i0|c128|p34;Hello}\\PWorld", true, "Hello\r\nWorld"},
      {"a\nb", true, "a\r\nb"},
      {"\\{x\\}", true, "{x}"},
      {"\\\\C", true, "\\C"},
      {"a\\~b\\Lc\\l", true, "a bc"},
      {"\\H2.5x;\\C1;red\\Ax", true, "redx"},
      {"\\S1/2;", true, "\\S1/2;"},
      {table + "\\P" + table, true, table + "\r\n" + table},
      {table + "{" + table + "}", true, table + table},
      {"%%d", true, "\xDF"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertTextCodes(c.source, c.mtext), c.result) << c.source;
}

TEST(TextCodes, FontCodes) {
  MTextFont font;
  ASSERT_TRUE(ParseMTextFontCode("{\\fArial|b1|i0|c128|p34;Hello}", &font));
  EXPECT_EQ(font.face, "Arial");
  EXPECT_TRUE(font.bold);
  EXPECT_FALSE(font.italic);
  EXPECT_EQ(font.charset, 128);
  EXPECT_EQ(font.pitch_and_family, 34);
  ASSERT_TRUE(ParseMTextFontCode("\\fx;\\Fromans.shx;", &font));
  EXPECT_EQ(font.font_file, "romans.shx");
  EXPECT_TRUE(font.face.empty());
  EXPECT_FALSE(ParseMTextFontCode("\\fArial", &font));
  EXPECT_FALSE(ParseMTextFontCode("plain", &font));
}

// Texts read back from the drawing.
struct TextOut {
  std::string text;
  double x, y, width, angle, slant;
  int alignment;
};

class DxfTextTest : public DwgReaderTest {
 protected:
  std::vector<TextOut> Texts() {
    namespace tf = geometry::fields::text;
    std::vector<TextOut> texts;
    for (const PrimitiveRecord* r : Heads()) {
      if (r->type() != geometry::OBJ_TEXT) continue;
      texts.push_back({geometry::ReadTextString(r, r->nrec()), Get(r, tf::x), Get(r, tf::y),
                       Get(r, tf::haba), Get(r, tf::kaiten), Get(r, tf::katamuki), Get(r, tf::genten)});
    }
    return texts;
  }
  DxfText Tables() {
    DxfText t = WithTables();
    t.Section("TABLES")(0, "TABLE")(2, "STYLE");
    t(0, "STYLE")(2, "STANDARD")(70, "0")(40, 0.0)(41, 1.0)(50, 0.0)(71, "0")(3, "txt");
    t(0, "STYLE")(2, "TATE")(70, "4")(40, 0.0)(41, 1.0)(50, 0.0)(71, "0")(3, "txt");
    t.End("ENDTAB").End("ENDSEC");
    t.Section("ENTITIES");
    return t;
  }
};

// A text or an attribute definition of model space in a plane seen from
// below (extrusion (0, 0, -1)) stands where the file has it: x mirrored and
// its elevation below the ground, placed at its insertion point or, centred,
// at its alignment point.
TEST_F(DxfTextTest, TextsSeenFromBelowStandWhereTheFileHasThem) {
  namespace tf = geometry::fields::text;
  struct Case {
    const char* what;
    const char* kind;
    int h72;
    double z_normal;
    double x, y, h;
  } cases[] = {
      {"text at P from below", "TEXT", 0, -1, -3, 4, -2.5},
      {"centred text at Q from below", "TEXT", 1, -1, -5, 6, -2.5},
      {"definition at P from below", "ATTDEF", 0, -1, -3, 4, -2.5},
      {"text at P from above", "TEXT", 0, 1, 3, 4, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = Tables();
    t(0, c.kind)(8, "0")(10, 3.0)(20, 4.0)(30, 2.5)(40, 2.0)(1, "AB")(2, "AB")(70, "0");
    t(72, std::to_string(c.h72))(11, 5.0)(21, 6.0)(31, 2.5);
    t(210, 0.0)(220, 0.0)(230, c.z_normal);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(h[0]->type(), geometry::OBJ_TEXT);
    EXPECT_EQ(Get(h[0], tf::x), c.x);
    EXPECT_EQ(Get(h[0], tf::y), c.y);
    EXPECT_EQ(Get(h[0], tf::h), c.h);
  }
}

TEST_F(DxfTextTest, JustificationsPlaceAndFitTexts) {
  using geometry::Get;
  const std::string a4 = platform::Utf8ToCp932("ああああ");
  const std::string a2 = platform::Utf8ToCp932("ああ") + "aaaa";
  struct Case {
    const char* what;
    int text_width;
    std::string text;
    int h72, v73;
    const char* style;
    double x, y, width, angle;
    int alignment;
  } cases[] = {
      {"centre at Q", 1, "AB", 1, 0, "STANDARD", 40, 0, 2, 0, 1},
      {"top left at Q", 1, "AB", 0, 3, "STANDARD", 40, 0, 2, 0, 8},
      {"baseline left at P", 1, "AB", 0, 0, "STANDARD", 0, 0, 2, 0, 0},
      {"no width setting", 0, "AB", 0, 0, "STANDARD", 0, 0, 0, 0, 0},
      {"fitted double bytes", 0, a4, 5, 0, "STANDARD", 0, 0, 10, 0, 0},
      {"fitted mixed", 0, a2, 5, 0, "STANDARD", 0, 0, 10, 0, 0},
      {"aligned", 1, a2, 3, 0, "STANDARD", 0, 0, 10, 0, 0},
      {"aligned without widths", 0, a2, 3, 0, "STANDARD", 0, 0, 0, 0, 0},
      {"middle", 1, "AB", 4, 0, "STANDARD", 40, 0, 2, 0, 5},
      {"vertical", 1, "AB", 0, 0, "TATE", 0, 0, 2, 300, 4},
      {"vertical fitted", 1, "AB", 5, 0, "TATE", 0, 0, 40, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(doc.InitDrawingData());
    Set("nTextWidth", c.text_width);
    DxfText t = Tables();
    // Every text slanted by 12.5 degrees: the slant is kept whatever the justification.
    t(0, "TEXT")(8, "0")(7, c.style)(10, 0.0)(20, 0.0)(30, 0.0)(40, 2.0)(41, 1.0)(50, 30.0)(51, 12.5)(1, c.text)(72, std::to_string(c.h72))(11, 40.0)(21, 0.0)(31, 0.0)(73, std::to_string(c.v73));
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.text);
    EXPECT_EQ(texts[0].x, c.x);
    EXPECT_EQ(texts[0].y, c.y);
    EXPECT_NEAR(texts[0].width, c.width, 1e-12);
    EXPECT_EQ(texts[0].angle, c.angle == 0 ? 30 : c.angle);
    EXPECT_EQ(texts[0].slant, 12.5);
    EXPECT_EQ(texts[0].alignment, c.alignment);
  }
}

// A block's attribute definitions show only through the attributes of its
// references: inside the definition they give nothing.
TEST_F(DxfTextTest, AttributeDefinitionsInABlockGiveNothing) {
  DxfText t = WithTables();
  t.Section("BLOCKS")(0, "BLOCK")(8, "0")(2, "DOOR")(70, "2")(10, 0.0)(20, 0.0)(30, 0.0);
  t.Line(0, 0, 10, 0);
  t(0, "ATTDEF")(8, "0")(10, 0.0)(20, -5.0)(40, 2.0)(1, "")(2, "TAG")(3, "number")(70, "0");
  t.End("ENDBLK").End("ENDSEC");
  t.Section("ENTITIES");
  t(0, "INSERT")(8, "0")(66, "1")(2, "DOOR")(10, 50.0)(20, 10.0);
  t(0, "ATTRIB")(8, "0")(10, 50.0)(20, 5.0)(40, 2.0)(1, "D1")(2, "TAG")(70, "0");
  t(0, "SEQEND")(8, "0");
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  EXPECT_EQ(BlockTypes("DOOR"), std::vector<int>{geometry::OBJ_LINE});
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "D1");
}

TEST_F(DxfTextTest, AttributesLongTextsAndMultiLineTexts) {
  Set("nTextWidth", 1);
  // Longer than any fixed work buffer (a DXF line holds at most 4095 bytes).
  const std::string long_text(4000, 'x');
  DxfText t = Tables();
  t(0, "ATTDEF")(8, "0")(10, 0.0)(20, 0.0)(40, 1.0)(1, "default")(2, "TAG")(3, "prompt")(70, "0");
  t(0, "ATTDEF")(8, "0")(10, 0.0)(20, 0.0)(40, 1.0)(1, "default")(2, "HIDDEN")(3, "prompt")(70, "1");
  t(0, "ATTRIB")(8, "0")(10, 0.0)(20, 0.0)(40, 1.0)(1, "VALUE")(2, "TAG")(70, "0");
  t(0, "ATTRIB")(8, "0")(10, 0.0)(20, 0.0)(40, 1.0)(1, "GONE")(2, "TAG")(70, "1");
  t(0, "TEXT")(8, "0")(10, 0.0)(20, 0.0)(40, 1.0)(1, long_text);
  t(0, "TEXT")(8, "0")(10, 0.0)(20, 0.0)(40, 1.0)(1, "%%u");  // empty after the codes
  t(0, "MTEXT")(8, "0")(10, 3.0)(20, 4.0)(40, 10.0)(71, "5")(44, 1.5)(3, std::string(250, 'a'))(1, "b\\Pc");
  t(0, "MTEXT")(8, "0")(10, 3.0)(20, 4.0)(40, 10.0)(71, "1")(44, 0.2)(1, "\\P\\P\\P\\P");
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].text, "TAG");
  EXPECT_EQ(texts[1].text, "VALUE");
  EXPECT_EQ(texts[2].text, long_text);
  EXPECT_EQ(texts[3].text, std::string(250, 'a') + "b\r\nc");
  EXPECT_EQ(texts[3].alignment, 5);
  EXPECT_EQ(texts[3].x, 3);
  EXPECT_EQ(texts[4].text, "\r\n\r\n\r\n\r\n");
  EXPECT_EQ(texts[4].alignment, 8);
  const auto h = Heads();
  namespace tf = geometry::fields::text;
  // Line spacing: 1.5 × 10 - 10; below 0.25 none.
  document::TextStyle style;
  text::TextPrimitiveToStyle(h[3], &style, 1, document::DocumentTextStyles());
  EXPECT_EQ(text::StyleDouble(style, text::style_field::kLineSpacing), 5);
  text::TextPrimitiveToStyle(h[4], &style, 1, document::DocumentTextStyles());
  EXPECT_EQ(text::StyleDouble(style, text::style_field::kLineSpacing), 0);
}

TEST_F(DxfTextTest, MultiLineTextTakesTheFaceOfItsFontCode) {
  DxfText t = Tables();
  t(0, "MTEXT")(8, "0")(10, 0.0)(20, 0.0)(40, 2.0)(1, "{\\fArial|b1|i0|c128|p34;Hello\\PWorld}");
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  const auto h = Heads();
  ASSERT_EQ(h.size(), 1u);
  document::TextStyle style;
  text::TextPrimitiveToStyle(h[0], &style, 1, document::DocumentTextStyles());
  EXPECT_EQ(text::StyleFaceName(style), "Arial");
  EXPECT_EQ(style.bytes[text::style_field::kFontKind], 1);
  EXPECT_EQ(style.bytes[text::style_field::kBold], 1);
  EXPECT_EQ(style.bytes[text::style_field::kCharset], 128);
  EXPECT_EQ(style.bytes[text::style_field::kPitchAndFamily], 34);
  EXPECT_EQ(geometry::ReadTextString(h[0], h[0]->nrec()), "Hello\r\nWorld");
}

TEST_F(DxfTextTest, MultiLineTextsAsBoxTexts) {
  namespace tf = geometry::fields::text;
  // Attachment 5 (centre) over the reference width 100 at x = 50: the box
  // runs from 0 to 100; attachment 9 (right) ends at x; 1 starts there.
  struct Case {
    int mode;
    bool box_in_model, box_in_block;
  } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(doc.InitDrawingData());
    Set("m_nMTextText", c.mode);
    Set("nBlockExplode", 2);
    DxfText t = WithTables();
    t.Section("BLOCKS")(0, "BLOCK")(8, "0")(2, "NOTE")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    t(0, "MTEXT")(8, "0")(10, 50.0)(20, 4.0)(40, 10.0)(41, 100.0)(71, "5")(1, "in block");
    t.End("ENDBLK").End("ENDSEC").Section("ENTITIES");
    t(0, "MTEXT")(8, "0")(10, 50.0)(20, 4.0)(40, 10.0)(41, 100.0)(71, "5")(1, "centre");
    t(0, "MTEXT")(8, "0")(10, 50.0)(20, 4.0)(40, 10.0)(41, 100.0)(71, "9")(1, "right");
    t(0, "MTEXT")(8, "0")(10, 50.0)(20, 4.0)(40, 10.0)(41, 100.0)(71, "1")(1, "left");
    t(0, "INSERT")(8, "0")(2, "NOTE")(10, 0.0)(20, 0.0);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    ASSERT_EQ(h.size(), 4u);
    const double lefts[3] = {0, -50, 50};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(Get(h[k], tf::rectflag), c.box_in_model ? 1 : 0);
      if (!c.box_in_model) continue;
      EXPECT_EQ(Get(h[k], tf::x), lefts[k]);
      EXPECT_EQ(Get(h[k], tf::y), 4);
      EXPECT_EQ(Get(h[k], tf::x1), 100);  // box width
      EXPECT_EQ(Get(h[k], tf::y1), 10);   // box height
    }
    // The exploded reference's text was made when the block was read.
    EXPECT_EQ(h[3]->type(), geometry::OBJ_TEXT);
    EXPECT_EQ(Get(h[3], tf::rectflag), c.box_in_block ? 1 : 0);
  }
}

TEST_F(DxfTextTest, TextsWrittenByAnotherProgram) {
  Set("nTextWidth", 1);
  ASSERT_EQ(Import(Fixture("ezdxf_texts.dxf")), 1);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 18u);
  // Every justification in the order of the fixture: left, centre, right,
  // aligned, middle, fit, then bottom, middle and top rows.
  const int alignments[15] = {0, 1, 2, 0, 5, 0, 0, 1, 2, 4, 5, 6, 8, 9, 10};
  for (int k = 0; k < 15; ++k) {
    EXPECT_EQ(texts[k].text, "J" + std::to_string(k) + "\xDF") << k;
    EXPECT_EQ(texts[k].alignment, alignments[k]) << k;
    EXPECT_EQ(texts[k].x, 0) << k;  // the writer puts both points there
    EXPECT_EQ(texts[k].y, 10 * k) << k;
  }
  // Fitted and aligned: 40 over two single-byte characters and one more.
  EXPECT_NEAR(texts[3].width, 40 / 1.5, 1e-9);
  EXPECT_NEAR(texts[5].width, 40 / 1.5, 1e-9);
  EXPECT_EQ(texts[15].text, platform::Utf8ToCp932("居間"));
  EXPECT_EQ(texts[16].text, "Hello\r\nWorld");
  EXPECT_EQ(texts[16].alignment, 5);
  EXPECT_EQ(texts[17].text, std::string(300, 'x') + "\r\nend");
  // The definition holds nothing of its attribute definition: the
  // reference shows the attribute's value ("居間" above) alone.
  EXPECT_TRUE(BlockTypes("TAGGED").empty());
}

TEST_F(DwgReaderTest, ExplodedReferencesGiveThePlacedRecords) {
  using namespace geometry;
  struct Case {
    int mode, pline;
    std::vector<int> heads;
  } cases[] = {
      // In a package: its three lines, the polyline and the line of the
      // nested block (expanded into the definition when it was read); the
      // ellipse stays out.
      {1, 1, {OBJ_PACKAGE}},
      {2, 1, {OBJ_LINE, OBJ_LINE, OBJ_LINE, OBJ_POLYLINE, OBJ_LINE}},
      // Without polyline heads the segments stand alone.
      {2, 0, {OBJ_LINE, OBJ_LINE, OBJ_LINE, OBJ_LINE, OBJ_LINE, OBJ_LINE}},
      {0, 0, {OBJ_BLOCK}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.pline);
    ASSERT_TRUE(doc.InitDrawingData());
    Set("nBlockExplode", c.mode);
    Set("bPlinePline", c.pline);
    DxfText t = WithTables();
    t.Section("BLOCKS")(0, "BLOCK")(8, "0")(2, "INNER")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    t.Line(0, 0, 1, 0).End("ENDBLK");
    t(0, "BLOCK")(8, "0")(2, "B")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    t.Line(0, 0, 1, 0, "0", 0);  // BYBLOCK colour
    t.Line(0, 0, 0, 1).Line(1, 1, 2, 2);
    LwPolyline(t, {{0, 0}, {1, 0}, {1, 1}}, false);
    t(0, "INSERT")(8, "0")(2, "INNER")(10, 0.0)(20, 0.0);
    t(0, "ELLIPSE")(8, "0")(10, 0.0)(20, 0.0)(11, 1.0)(21, 0.0)(31, 0.0)(40, 0.5);
    t.End("ENDBLK").End("ENDSEC");
    t.Section("ENTITIES");
    t(0, "INSERT")(8, "0")(62, "3")(2, "B")(10, 10.0)(20, 20.0)(41, 2.0)(42, 2.0);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    EXPECT_EQ(HeadTypes(), c.heads);
    if (c.mode == 0) continue;
    const auto h = Heads();
    const PrimitiveRecord* first = c.mode == 1 ? h[0] + 1 : h[0];
    if (c.mode == 1) {
      EXPECT_EQ(h[0]->nrec(), 1 + 4 + (c.pline ? 3 : 2));
    }
    // Placed: scaled by 2 and moved to (10, 20); BYBLOCK takes colour 3's hue.
    EXPECT_EQ(first->type(), OBJ_LINE);
    EXPECT_EQ(Get(first, line::x1), 10);
    EXPECT_EQ(Get(first, line::x2), 12);
    EXPECT_EQ(Get(first, line::y2), 20);
    EXPECT_EQ(first->color(), reader->colors()[3]);
    EXPECT_EQ(first[1].color(), reader->colors()[7]);  // by layer 0
  }
}

// A HATCH with one path of four line edges round (x1, y1)-(x2, y2).
DxfText& RectangleHatch(DxfText& t, double x1, double y1, double x2, double y2, bool solid,
                        const std::vector<double>& dashes, double angle = 0, double spacing = 1) {
  t(0, "HATCH")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(2, "P")(70, solid ? "1" : "0")(71, "0")(91, "1");
  t(92, "1")(93, "4");
  const double xs[5] = {x1, x2, x2, x1, x1}, ys[5] = {y1, y1, y2, y2, y1};
  for (int k = 0; k < 4; ++k) t(72, "1")(10, xs[k])(20, ys[k])(11, xs[k + 1])(21, ys[k + 1]);
  t(97, "0")(75, "0")(76, "1");
  if (!solid) {
    t(52, 0.0)(41, 1.0)(77, "0")(78, "1");
    t(53, angle)(43, 0.0)(44, 0.0)(45, 0.0)(46, spacing)(79, std::to_string(dashes.size()));
    for (double d : dashes) t(49, d);
  }
  return t(98, "0");
}

TEST_F(DwgReaderTest, HatchPatternLinesAreClippedToTheBoundary) {
  using namespace geometry;
  struct Case {
    std::vector<double> dashes;
    std::vector<std::pair<double, double>> pieces;  // along each line
  } cases[] = {
      {{}, {{0, 10}}},
      {{2, -1}, {{0, 2}, {3, 5}, {6, 8}, {9, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dashes.size());
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("ENTITIES");
    RectangleHatch(t, 0, 0.5, 10, 10.5, false, c.dashes);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(h[0]->type(), OBJ_PACKAGE);
    ASSERT_EQ(h[0]->nrec(), 1 + 10 * static_cast<int>(c.pieces.size()));
    for (int y = 1; y <= 10; ++y)
      for (std::size_t k = 0; k < c.pieces.size(); ++k) {
        const PrimitiveRecord* r = h[0] + 1 + (y - 1) * c.pieces.size() + k;
        EXPECT_EQ(r->type(), OBJ_LINE);
        EXPECT_NEAR(Get(r, line::y1), y, 1e-12);
        EXPECT_NEAR(Get(r, line::y2), y, 1e-12);
        EXPECT_NEAR(Get(r, line::x1), c.pieces[k].first, 1e-12) << y;
        EXPECT_NEAR(Get(r, line::x2), c.pieces[k].second, 1e-12) << y;
      }
  }
}

// Lines of a pattern at an angle run at that angle and end on the boundary
// (the offset between them, as the helper gives it, not along the lines).
TEST_F(DwgReaderTest, TurnedHatchPatternLinesRunAtTheirAngleBetweenTheEdges) {
  using namespace geometry;
  for (double angle : {30.0, 60.0, 135.0}) {
    SCOPED_TRACE(angle);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("ENTITIES");
    RectangleHatch(t, 0, 0.5, 10, 10.5, false, {}, angle, 1.25);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(h[0]->type(), OBJ_PACKAGE);
    ASSERT_GT(h[0]->nrec(), 6);
    const auto on_edge = [](double x, double y) {
      return std::fabs(x) < 1e-9 || std::fabs(x - 10) < 1e-9 || std::fabs(y - 0.5) < 1e-9 ||
             std::fabs(y - 10.5) < 1e-9;
    };
    for (int i = 1; i < h[0]->nrec(); ++i) {
      const PrimitiveRecord* r = h[0] + i;
      ASSERT_EQ(r->type(), OBJ_LINE);
      const double x1 = Get(r, line::x1), y1 = Get(r, line::y1), x2 = Get(r, line::x2), y2 = Get(r, line::y2);
      double direction = CalcAngleDeg(x2 - x1, y2 - y1);
      direction = std::fmod(direction, 180.0);
      EXPECT_NEAR(direction, std::fmod(angle, 180.0), 1e-9) << i;
      EXPECT_TRUE(on_edge(x1, y1)) << i << ": " << x1 << "," << y1;
      EXPECT_TRUE(on_edge(x2, y2)) << i << ": " << x2 << "," << y2;
    }
  }
}

TEST_F(DwgReaderTest, HatchesThatCannotShowAnythingGiveNothing) {
  using namespace geometry;
  DxfText t = WithTables();
  t.Section("ENTITIES");
  RectangleHatch(t, 0, 0, 10, 10, false, {}, 0, 0);       // no spacing
  RectangleHatch(t, 0, 0, 1e9, 1e9, false, {}, 0, 1e-3);  // far too many lines
  RectangleHatch(t, 0, 0, 10, 10, false, {1e-12, -1e-12});  // far too many dashes
  RectangleHatch(t, 0, 0, 10, 10, false, {-1e-12});          // gaps only, tiny
  RectangleHatch(t, 0, 0, 10, 10, false, {0, 0});            // dots only: unbroken lines
  RectangleHatch(t, 0, 0, 10, 10, true, {});              // solid: one filled polyline
  t(0, "HATCH")(8, "0")(70, "1")(91, "1")(92, "1")(93, "7");  // counts beyond the data
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  ASSERT_EQ(HeadTypes(), (std::vector<int>{OBJ_PACKAGE, OBJ_POLYLINE}));
  const auto h = Heads();
  EXPECT_EQ(h[0]->nrec(), 1 + 10);  // y = 0 .. 9: the lower edge counts, the upper not
  EXPECT_EQ(h[1]->nrec(), 5);
  EXPECT_EQ(Get(h[1], fields::polyline::polyflag), fields::polyline::kClosed);
  EXPECT_EQ(Get(h[1], fields::polyline::fillcolor), h[1]->color());
}

// A solid hatch whose plane is seen from below, as another program leaves a
// mirrored fill: its filled outline comes in mirrored across the y axis,
// where the other program shows it.
TEST_F(DwgReaderTest, AHatchSeenFromBelowComesInWhereItLies) {
  using namespace geometry;
  DxfText t = WithTables();
  t.Section("ENTITIES");
  t(0, "HATCH")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(210, 0.0)(220, 0.0)(230, -1.0)(2, "SOLID")(70, "1")(71, "0");
  t(91, "1")(92, "1")(93, "4");
  const double xs[5] = {20, 30, 30, 20, 20}, ys[5] = {0, 0, 10.5, 10.5, 0};
  for (int k = 0; k < 4; ++k) t(72, "1")(10, xs[k])(20, ys[k])(11, xs[k + 1])(21, ys[k + 1]);
  t(97, "0")(75, "0")(76, "1")(98, "0");
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  ASSERT_EQ(HeadTypes(), (std::vector<int>{OBJ_POLYLINE}));
  const PrimitiveRecord* fill = Heads()[0];
  ASSERT_EQ(fill->nrec(), 5);
  std::vector<std::pair<double, double>> corners;
  for (int k = 1; k < fill->nrec(); ++k) corners.emplace_back(Get(fill + k, line::x1), Get(fill + k, line::y1));
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{-30, 0}, {-30, 10.5}, {-20, 0}, {-20, 10.5}}));
}

// A solid HATCH of one edge path; each edge is (72 type, its groups).
DxfText& SolidEdgeHatch(DxfText& t, const std::vector<std::function<void(DxfText&)>>& edges) {
  t(0, "HATCH")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(2, "SOLID")(70, "1")(71, "0")(91, "1");
  t(92, "1")(93, std::to_string(edges.size()));
  for (const auto& edge : edges) edge(t);
  return t(97, "0")(75, "0")(76, "1")(98, "0");
}
std::function<void(DxfText&)> LineEdge(double x1, double y1, double x2, double y2) {
  return [=](DxfText& t) { t(72, "1")(10, x1)(20, y1)(11, x2)(21, y2); };
}
std::function<void(DxfText&)> SplineEdge(const std::vector<std::pair<double, double>>& controls) {
  return [=](DxfText& t) {
    t(72, "4")(94, "3")(73, "0")(74, "0");
    t(95, std::to_string(controls.size() + 4))(96, std::to_string(controls.size()));
    for (std::size_t k = 0; k < controls.size() + 4; ++k) t(40, 0.0);
    for (const auto& [x, y] : controls) t(10, x)(20, y);
  };
}

// The corners a filled polyline runs through, from the start of each piece.
std::vector<std::pair<double, double>> FillCorners(const PrimitiveRecord* head) {
  using namespace geometry;
  std::vector<std::pair<double, double>> corners;
  for (int k = 1; k < head->nrec(); ++k) {
    EXPECT_EQ(head[k].type(), OBJ_LINE);
    corners.emplace_back(Get(head + k, fields::line::x1), Get(head + k, fields::line::y1));
    if (k > 1) {
      EXPECT_NEAR(Get(head + k - 1, fields::line::x2), corners.back().first, 1e-3);
      EXPECT_NEAR(Get(head + k - 1, fields::line::y2), corners.back().second, 1e-3);
    }
  }
  return corners;
}

TEST_F(DwgReaderTest, HatchSplineEdgesAreTheCubicBSplineInDividedSpans) {
  using namespace geometry;
  // Control points (0,0) (5,10) (10,0), closed by a line back: two spans,
  // each of "nDivSpline" lines; the ends mirror, so the curve starts and
  // ends at the end control points.
  for (int division : {10, 4}) {
    SCOPED_TRACE(division);
    profile.WriteInt("General", "nDivSpline", division);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("ENTITIES");
    SolidEdgeHatch(t, {SplineEdge({{0, 0}, {5, 10}, {10, 0}}), LineEdge(10, 0, 0, 0)});
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(h[0]->nrec(), 1 + 2 * division + 1);
    const auto corners = FillCorners(h[0]);
    const double cx[] = {-5, 0, 5, 10, 15}, cy[] = {-10, 0, 10, 0, -10};
    for (int span = 0; span < 2; ++span)
      for (int k = 0; k < division; ++k) {
        double x, y;
        CalcCubicBSplinePoint(cx[span], cy[span], cx[span + 1], cy[span + 1], cx[span + 2], cy[span + 2],
                              cx[span + 3], cy[span + 3], static_cast<double>(k) / division, &x, &y);
        EXPECT_NEAR(corners[span * division + k].first, x, 1e-9);
        EXPECT_NEAR(corners[span * division + k].second, y, 1e-9);
      }
    EXPECT_NEAR(corners[division].first, 5, 1e-9);  // the join of the spans
    EXPECT_NEAR(corners[division].second, 40.0 / 6, 1e-9);
    EXPECT_NEAR(corners.back().first, 10, 1e-9);
    EXPECT_NEAR(corners.back().second, 0, 1e-9);
  }
}

// A spline edge given only by the points it passes through, as some
// programs write it (knots, no control points, fit points 97/11): the fill
// runs along the curve through them, as one given by control points runs
// along its B-spline; the edge beside it closes the loop.
TEST_F(DwgReaderTest, HatchSplineEdgesOfFitPointsAloneRunThroughThem) {
  using namespace geometry;
  const auto fit_edge = [](const std::vector<std::pair<double, double>>& fits) {
    return std::function<void(DxfText&)>([fits](DxfText& t) {
      t(72, "4")(94, "3")(73, "0")(74, "0")(95, "8")(96, "0");
      for (double knot : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) t(40, knot);
      t(97, std::to_string(fits.size()));
      for (const auto& [x, y] : fits) t(11, x)(21, y);
    });
  };
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> fits;
  } cases[] = {
      {"three points, an arch", {{80, 0}, {90.5, 10.25}, {100, 0}}},
      {"five points, a wave", {{80, 0}, {85, 4}, {90.5, -2.5}, {95, 3}, {100, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("ENTITIES");
    SolidEdgeHatch(t, {fit_edge(c.fits), LineEdge(100, 0, 80, 0)});
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    ASSERT_EQ(h.size(), 1u) << "no fill";
    ASSERT_EQ(h[0]->type(), OBJ_POLYLINE);
    EXPECT_EQ(Get(h[0], fields::polyline::fillcolor), h[0]->color());
    const auto corners = FillCorners(h[0]);
    for (const std::pair<double, double>& fit : c.fits)
      EXPECT_TRUE(std::any_of(corners.begin(), corners.end(), [&fit](const std::pair<double, double>& p) {
        return std::hypot(p.first - fit.first, p.second - fit.second) < 0.01;
      })) << "the fill does not pass through " << fit.first << ", " << fit.second;
  }
}

TEST_F(DwgReaderTest, SolidFillsChainLooseEdgesIntoClosedLoops) {
  using namespace geometry;
  struct Case {
    const char* what;
    std::vector<std::function<void(DxfText&)>> edges;
    std::vector<std::vector<std::pair<double, double>>> loops;
  } cases[] = {
      {"a square's sides in any order and direction, ends a little apart, and a stray line",
       {LineEdge(10, 10, 0, 10), LineEdge(0, 0, 10, 0), LineEdge(50, 50, 60, 60), LineEdge(10, 10.0004, 10, 0),
        LineEdge(0, 0, 0, 10)},
       {{{10, 10}, {0, 10}, {0, 0}, {10, 0}}}},
      {"two triangles mixed",
       {LineEdge(0, 0, 1, 0), LineEdge(5, 0, 6, 0), LineEdge(1, 0, 0, 1), LineEdge(6, 0, 5, 1),
        LineEdge(0, 1, 0, 0), LineEdge(5, 1, 5, 0)},
       {{{0, 0}, {1, 0}, {0, 1}}, {{5, 0}, {6, 0}, {5, 1}}}},
      {"three sides that do not close", {LineEdge(0, 0, 1, 0), LineEdge(1, 0, 1, 1), LineEdge(1, 1, 0, 1)}, {}},
      {"ends farther apart than the tolerance",
       {LineEdge(0, 0, 1, 0), LineEdge(1, 0, 0, 1), LineEdge(0, 1, 0, 0.002)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(doc.InitDrawingData());
    DxfText t = WithTables();
    t.Section("ENTITIES");
    SolidEdgeHatch(t, c.edges);
    t.End("ENDSEC");
    ASSERT_EQ(Import(t.str()), 1);
    const auto h = Heads();
    ASSERT_EQ(h.size(), c.loops.size());
    for (std::size_t k = 0; k < h.size(); ++k) {
      ASSERT_EQ(h[k]->type(), OBJ_POLYLINE);
      EXPECT_EQ(Get(h[k], fields::polyline::polyflag), fields::polyline::kClosed);
      EXPECT_EQ(Get(h[k], fields::polyline::fillcolor), h[k]->color());
      const auto corners = FillCorners(h[k]);
      ASSERT_EQ(corners.size(), c.loops[k].size());
      for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].first, c.loops[k][i].first, 1e-3) << i;
        EXPECT_NEAR(corners[i].second, c.loops[k][i].second, 1e-3) << i;
      }
    }
  }
}

TEST_F(DwgReaderTest, HatchesWrittenByAnotherProgram) {
  using namespace geometry;
  ASSERT_EQ(Import(Fixture("ezdxf_hatches.dxf")), 1);
  const auto h = Heads();
  // The pattern (outside the island only), then the two solid fills: the
  // edge path of line, arc, elliptic arc and spline, and the bulged
  // polyline path.
  ASSERT_EQ(HeadTypes(), (std::vector<int>{OBJ_PACKAGE, OBJ_POLYLINE, OBJ_POLYLINE}));
  EXPECT_GT(h[0]->nrec(), 10);  // 45° lines 3.175 apart, split by the island
  for (int k = 1; k < h[0]->nrec(); ++k) {
    const PrimitiveRecord* r = h[0] + k;
    ASSERT_EQ(r->type(), OBJ_LINE);
    // No piece runs inside the island.
    const double mx = (Get(r, line::x1) + Get(r, line::x2)) / 2, my = (Get(r, line::y1) + Get(r, line::y2)) / 2;
    EXPECT_FALSE(mx > 5.001 && mx < 14.999 && my > 5.001 && my < 14.999) << mx << " " << my;
  }
  EXPECT_EQ(h[1][1].type(), OBJ_LINE);
  EXPECT_EQ(h[1][2].type(), OBJ_ARC);
  EXPECT_EQ(h[2][1].type(), OBJ_ARC);
  EXPECT_EQ(h[2]->nrec(), 5);
}

TEST_F(DwgReaderTest, LooseEdgeFillsAndSplineBoundariesWrittenByAnotherProgram) {
  using namespace geometry;
  ASSERT_EQ(Import(Fixture("ezdxf_loose_fills.dxf")), 1);
  // The square without its stray line, the spline closed by its line (the
  // three sides that do not close give nothing), then the pattern.
  ASSERT_EQ(HeadTypes(), (std::vector<int>{OBJ_POLYLINE, OBJ_POLYLINE, OBJ_PACKAGE}));
  const auto h = Heads();
  EXPECT_EQ(FillCorners(h[0]), (std::vector<std::pair<double, double>>{{10, 10}, {0, 10}, {0, 0}, {10, 0}}));
  // Three spans of ten lines, the curve's top at the middle span's middle.
  ASSERT_EQ(h[1]->nrec(), 1 + 3 * 10 + 1);
  const auto curve = FillCorners(h[1]);
  EXPECT_NEAR(curve[0].first, 20, 1e-9);
  EXPECT_NEAR(curve[15].first, 30, 1e-9);
  EXPECT_NEAR(curve[15].second, (23 * 10 + 23 * 10) / 48.0, 1e-9);  // weights 1, 23, 23, 1 (/48)
  // The pattern's pieces stay under the curve.
  for (int k = 1; k < h[2]->nrec(); ++k) {
    const PrimitiveRecord* r = h[2] + k;
    ASSERT_EQ(r->type(), OBJ_LINE);
    for (double y : {Get(r, fields::line::y1), Get(r, fields::line::y2)}) EXPECT_LT(y, 460 / 48.0 + 1e-6);
  }
}

// --- Dimensions and leaders.

// What one dimension or leader run holds.
struct DimOut {
  int kind = 0, flags = 0, arrow1 = 0, arrow2 = 0, textpos = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, arrow_w = 0, arrow_l = 0;
  double value = 0, text_x = 0, text_y = 0, text_h = 0, text_angle = 0;
  int text_color = -1, color = -1;
  std::string text;
};
DimOut ReadDimOut(const PrimitiveRecord* head) {
  using namespace geometry;
  namespace dim = document::dim;
  DimOut o;
  o.kind = Get(head, dim::dimid);
  o.flags = Get(head, dim::dimflag);
  o.arrow1 = Get(head, dim::arrowstyle1);
  o.arrow2 = Get(head, dim::arrowstyle2);
  o.textpos = Get(head, dim::textpos);
  o.color = head->color();
  for (int k = 1; k < head->nrec(); k += std::max<int>(1, head[k].nrec())) {
    const PrimitiveRecord& r = head[k];
    if (r.type() == OBJ2_DIML) {
      o.x1 = r.Get<double>(dim::kX1), o.y1 = r.Get<double>(dim::kY1);
      o.x2 = r.Get<double>(dim::kX2), o.y2 = r.Get<double>(dim::kY2);
    } else if (r.type() == OBJ2_ARRP) {
      o.arrow_w = r.Get<double>(dim::kW1), o.arrow_l = r.Get<double>(dim::kL1);
    } else if (r.type() == OBJ_NUMTEXT) {
      o.value = Get(&r, fields::text::value);
      o.text_x = Get(&r, fields::text::x), o.text_y = Get(&r, fields::text::y);
      o.text_h = Get(&r, fields::text::takasa);
      o.text_angle = Get(&r, fields::text::kaiten);
      o.text_color = r.color();
      o.text = ReadTextString(&r, head->nrec() - k);
    }
  }
  return o;
}

std::vector<std::pair<double, double>> LeaderPoints(const PrimitiveRecord* head) {
  namespace lead = document::lead;
  std::vector<std::pair<double, double>> points;
  for (int k = 1; k < head->nrec(); ++k)
    if (head[k].type() == geometry::OBJ2_LEADL) {
      if (points.empty()) points.emplace_back(head[k].Get<double>(lead::kX1), head[k].Get<double>(lead::kY1));
      points.emplace_back(head[k].Get<double>(lead::kX2), head[k].Get<double>(lead::kY2));
    }
  return points;
}

TEST_F(DwgReaderTest, DimensionsAndLeadersWrittenByAnotherProgram) {
  using namespace geometry;
  Set("nDimExplode", 0);
  ASSERT_EQ(Import(Fixture("ezdxf_dimensions.dxf")), 1);
  const auto h = Heads();
  // Each dimension and leader followed by its numbered package.
  std::vector<int> expected;
  for (int k = 0; k < 8; ++k) expected.insert(expected.end(), {OBJ_DIM, OBJ_PACKAGE});
  for (int k = 0; k < 2; ++k) expected.insert(expected.end(), {OBJ_LEADER, OBJ_PACKAGE});
  ASSERT_EQ(HeadTypes(), expected);
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Get(h[2 * k], document::dim::refno), (k < 8 ? k : k - 8) + 1);
    EXPECT_EQ(Get(h[2 * k + 1], fields::package::refno), (k < 8 ? k : k - 8) + 1);
    EXPECT_EQ(Get(h[2 * k + 1], fields::package::packageid), k < 8 ? 3 : 4);
  }
  // The style multiplies measured lengths by 100 and puts the texts above
  // the line, moved by the style (DIMTMOVE 2).
  struct Case {
    int kind;
    double x1, y1, x2, y2, value;
  } cases[] = {
      {2, 0, 5, 10, 5, 1000},                                        // rotated 0
      {2, 5, 0, 5, 10, 1000},                                        // rotated 90
      {2, -4, 3, 26, 43, 5000},  // aligned, written as rotated by its angle
      {4, 50, 0, 50 + 10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 1000},  // radius
      {5, 0, 0, 0, 0, 2000},                                         // diameter
      {3, 0, 0, 0, 0, std::atan2(20, 10) * 180 / 3.141592653589793},  // two lines
      {3, 0, 0, 0, 0, 90},                                           // three points
      {7, 0, 0, 0, 0, 0},                                            // ordinate
  };
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const DimOut o = ReadDimOut(h[2 * k]);
    const Case& c = cases[k];
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_NEAR(o.value, c.value, 1e-6);
    if (c.kind == 1 || c.kind == 2 || c.kind == 4) {
      EXPECT_NEAR(o.x1, c.x1, 1e-9);
      EXPECT_NEAR(o.y1, c.y1, 1e-9);
      EXPECT_NEAR(o.x2, c.x2, 1e-9);
      EXPECT_NEAR(o.y2, c.y2, 1e-9);
    }
    EXPECT_EQ(o.flags & document::dim::kKeepText, document::dim::kKeepText);
    EXPECT_EQ(o.textpos & 0xF0, 0x30);
  }
  // The aligned one: scale 2, dot arrows (width = length = size), first
  // extension line off, its own text, lines in colour 1, text in colour 3.
  const DimOut aligned = ReadDimOut(h[4]);
  EXPECT_EQ(aligned.arrow1, 3);
  EXPECT_NEAR(aligned.arrow_w, 0.175 * 2, 1e-12);
  EXPECT_NEAR(aligned.arrow_l, 0.175 * 2, 1e-12);
  EXPECT_EQ(aligned.flags & (document::dim::kPointOnly1 | document::dim::kPointOnly2),
            document::dim::kPointOnly1);
  EXPECT_EQ(aligned.text, "ABC");
  EXPECT_EQ(aligned.color, reader->colors()[1]);
  EXPECT_EQ(aligned.text_color, reader->colors()[3]);
  EXPECT_NEAR(aligned.text_h, 0.25 * 2, 1e-12);
  // The leader of the style's arrow block ("_ARCHTICK") with its sizes
  // overridden: DIMASZ 2.5 x DIMSCALE 10.
  EXPECT_EQ(LeaderPoints(h[16]).size(), 3u);
  EXPECT_EQ(Get(h[16], document::lead::arrowstyle1), 11);
  EXPECT_NEAR(Get(h[16], document::lead::sa1), 25, 1e-12);
  // The short one: the "_Open30" leader arrow.
  EXPECT_EQ(LeaderPoints(h[18]).size(), 2u);
  EXPECT_EQ(Get(h[18], document::lead::arrowstyle1), 4);
  EXPECT_NEAR(Get(h[18], document::lead::sa1), 0.175 * 0.5358983848622454, 1e-12);
  EXPECT_NEAR(Get(h[18], document::lead::sa2), 0.175, 1e-12);
}

// A DXF with a header of $DIM variables, the arrow blocks named and the
// entities given.
std::string DimensionFile(const std::vector<std::pair<std::string, std::string>>& header,
                          const std::function<void(DxfText&)>& entities,
                          const std::string& version = "AC1009") {
  DxfText t;
  t.Section("HEADER")(9, "$ACADVER")(1, version);
  for (const auto& [name, value] : header) {
    const bool text = name == "$DIMBLK" || name == "$DIMBLK1" || name == "$DIMBLK2";
    const bool integer = !text && value.find('.') == std::string::npos;
    t(9, name)(text ? 1 : integer ? 70 : 40, value);
  }
  t.End("ENDSEC");
  DxfText tables = WithTables();
  std::string text = t.str();
  text.resize(text.size() - 6);  // without EOF
  std::string tables_text = tables.str();
  tables_text.resize(tables_text.size() - 6 - 9);  // without EOF and ENDSEC
  DxfText dimstyles;
  dimstyles(0, "TABLE")(2, "DIMSTYLE")(70, "1");
  dimstyles(0, "DIMSTYLE")(2, "HOOKED")(70, "0")(40, 10.0)(41, 2.5)(5, "_DOTBLANK");
  dimstyles.End("ENDTAB").End("ENDSEC");
  tables_text += dimstyles.str().substr(0, dimstyles.str().size() - 6);
  DxfText rest;
  rest.Section("BLOCKS");
  for (const char* name : {"_Dot", "MINE", "_DOTBLANK"})
    rest(0, "BLOCK")(8, "0")(2, name)(70, "0")(10, 0.0)(20, 0.0)(30, 0.0).Line(0, 0, 1, 0).End("ENDBLK");
  rest.End("ENDSEC").Section("ENTITIES");
  entities(rest);
  rest.End("ENDSEC");
  return text + tables_text + rest.str();
}

DxfText& Rotated(DxfText& t, double x13, double y13, double x14, double y14, double x10,
                 double y10, double rotation, const std::string& text = "") {
  t(0, "DIMENSION")(8, "0")(2, "*D1")(10, x10)(20, y10)(30, 0.0)(11, x10)(21, y10 + 1)(70, "0");
  if (!text.empty()) t(1, text);
  return t(13, x13)(23, y13)(14, x14)(24, y14)(50, rotation);
}

// The points of a dimension's block are not taken: the dimension is made
// from its definition points, and its own package marks the extension line
// origins with points of kind 1, which stay when the dimension is exploded.
TEST_F(DwgReaderTest, TheBlockOfADimensionGivesNothingOfItsOwn) {
  using namespace geometry;
  DxfText t = WithTables({"Defpoints"});
  t.Section("BLOCKS")(0, "BLOCK")(8, "0")(2, "*D1")(70, "1")(10, 0.0)(20, 0.0)(30, 0.0);
  t(0, "POINT")(8, "Defpoints")(10, 77.0)(20, 77.0)(30, 0.0);
  t(0, "POINT")(8, "Defpoints")(10, 0.0)(20, 0.0)(30, 0.0);
  t.Line(-50, -50, -40, -40).End("ENDBLK").End("ENDSEC");
  t.Section("ENTITIES");
  Rotated(t, 0, 0, 10, 0, 10, 5, 0);
  t.End("ENDSEC");
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    Set("nDimExplode", mode);
    ASSERT_TRUE(doc.InitDrawingData());
    ASSERT_EQ(Import(t.str()), 1);
    std::vector<std::tuple<double, double, int>> points;
    int lines_far_off = 0;
    for (int i = 0; i < doc.used_count(); ++i) {
      const PrimitiveRecord* r = doc.RecordAt(i);
      if (r->type() == OBJ_POINT)
        points.emplace_back(Get(r, fields::point::x), Get(r, fields::point::y), Get(r, fields::point::kind));
      if (r->type() == OBJ_LINE && Get(r, fields::line::x1) < -1) ++lines_far_off;
    }
    EXPECT_EQ(points, (std::vector<std::tuple<double, double, int>>{{0, 0, 1}, {10, 0, 1}}));
    EXPECT_EQ(lines_far_off, 0);
    EXPECT_EQ(HeadTypes().front(), mode == 0 ? OBJ_DIM : mode == 1 ? OBJ_PACKAGE : OBJ_LINE);
  }
}

// The same in the dimensions another program wrote: their blocks hold
// points on "Defpoints" at every definition point; exploded, the drawing
// has only the packages' points of kind 1 at the extension line origins.
TEST_F(DwgReaderTest, TheBlocksOfAnotherProgramsDimensionsGiveNoPoints) {
  using namespace geometry;
  Set("nDimExplode", 2);
  ASSERT_EQ(Import(Fixture("ezdxf_dimensions.dxf")), 1);
  std::vector<std::pair<double, double>> points;
  for (const PrimitiveRecord* r : Heads())
    if (r->type() == OBJ_POINT) {
      EXPECT_EQ(Get(r, fields::point::kind), 1);
      points.emplace_back(Get(r, fields::point::x), Get(r, fields::point::y));
    }
  // The first rotated dimension: its origins (0, 0) and (10, 0), not its
  // dimension line's point (10, 5) that its block marks too.
  ASSERT_GE(points.size(), 2u);
  EXPECT_EQ(points[0], std::make_pair(0.0, 0.0));
  EXPECT_EQ(points[1], std::make_pair(10.0, 0.0));
  EXPECT_EQ(std::count(points.begin(), points.end(), std::make_pair(10.0, 5.0)), 0);
}

TEST_F(DwgReaderTest, DimensionsTakeTheHeaderStyleAndTheirOverrides) {
  Set("nDimExplode", 0);
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> header;
    std::function<void(DxfText&)> entities;
    std::string version;
    std::function<void(const std::vector<DimOut>&)> check;
  } cases[] = {
      {"rotated 0 and 90, header arrow block by its name without underscore",
       {{"$DIMASZ", "2.0"}, {"$DIMBLK", "Dot"}, {"$DIMTXT", "3.0"}},
       [](DxfText& t) {
         Rotated(t, 0, 0, 10, 0, 10, 5, 0);
         Rotated(t, 0, 0, 0, 10, 5, 10, 90);
       },
       "AC1009",
       [](const std::vector<DimOut>& o) {
         ASSERT_EQ(o.size(), 2u);
         EXPECT_EQ(std::make_tuple(o[0].x1, o[0].y1, o[0].x2, o[0].y2, o[0].value),
                   std::make_tuple(0.0, 5.0, 10.0, 5.0, 10.0));
         EXPECT_NEAR(o[1].x1, 5, 1e-12);
         EXPECT_NEAR(o[1].y1, 0, 1e-12);
         EXPECT_NEAR(o[1].x2, 5, 1e-12);
         EXPECT_NEAR(o[1].y2, 10, 1e-12);
         EXPECT_NEAR(o[1].value, 10, 1e-12);
         EXPECT_EQ(o[0].arrow1, 3);
         EXPECT_EQ(o[0].arrow_w, 2.0);
         EXPECT_EQ(o[0].text_h, 3.0);
         EXPECT_EQ(o[0].flags & document::dim::kKeepText, 0);
       }},
      {"DIMLFAC -2 counts in paper space only",
       {{"$DIMLFAC", "-2.0"}},
       [](DxfText& t) {
         Rotated(t, 0, 0, 10, 0, 10, 5, 0);
         Rotated(t, 0, 0, 10, 0, 10, 5, 0)(67, "1");
       },
       "AC1009",
       [](const std::vector<DimOut>& o) {
         // Paper space comes first.
         ASSERT_EQ(o.size(), 2u);
         EXPECT_EQ(o[0].value, 20);
         EXPECT_EQ(o[1].value, 10);
       }},
      {"DIMFIT 5 of an AC1014 file moves the text",
       {{"$DIMFIT", "5"}, {"$DIMTMOVE", "0"}},
       [](DxfText& t) { Rotated(t, 0, 0, 10, 0, 10, 5, 0); },
       "AC1014",
       [](const std::vector<DimOut>& o) {
         ASSERT_EQ(o.size(), 1u);
         EXPECT_EQ(o[0].flags & document::dim::kKeepText, document::dim::kKeepText);
       }},
      {"overrides: scale 0 counts as 1, an arrow by name, texts with and without <>",
       {{"$DIMTXT", "1.0"}, {"$DIMSCALE", "4.0"}, {"$DIMASZ", "1.0"}},
       [](DxfText& t) {
         const auto overrides = [&](const std::string& arrow) {
           t(1001, "ACAD")(1000, "DSTYLE")(1002, "{")(1070, "40")(1040, 0.0)(1070, "140")(
               1040, 2.5)(1070, "5")(1000, arrow)(1070, "75")(1000, "wrong kind")(1002, "}");
         };
         Rotated(t, 0, 0, 10, 0, 10, 5, 0, "<> mm");
         overrides("Dot");
         Rotated(t, 0, 0, 10, 0, 10, 5, 0, "FIX");
         overrides("MINE");
       },
       "AC1009",
       [](const std::vector<DimOut>& o) {
         ASSERT_EQ(o.size(), 2u);
         EXPECT_EQ(o[0].text_h, 2.5);
         EXPECT_EQ(o[0].arrow1, 3);  // "_Dot"
         EXPECT_EQ(o[0].arrow_w, 1.0);
         EXPECT_EQ(o[0].value, 10);
         EXPECT_NE(o[0].text, "<> mm");
         EXPECT_EQ(o[0].flags & document::dim::kPointOnly1, 0);
         EXPECT_EQ(o[1].text, "FIX");
         EXPECT_EQ(o[1].arrow1, 3);  // a user block: "nDimArrowUser" 3
         EXPECT_NEAR(o[1].arrow_w, 1.0, 1e-12);
       }},
      {"a moved radius text stands at the file's text point",
       {{"$DIMTMOVE", "2"}},
       [](DxfText& t) {
         t(0, "DIMENSION")(8, "0")(2, "*D1")(10, 0.0)(20, 0.0)(30, 0.0)(11, 30.0)(21, 40.0)(
             70, "4")(15, 10.0)(25, 0.0);
       },
       "AC1009",
       [](const std::vector<DimOut>& o) {
         ASSERT_EQ(o.size(), 1u);
         EXPECT_EQ(o[0].kind, 4);
         EXPECT_EQ(o[0].value, 10);
         EXPECT_EQ(std::make_pair(o[0].text_x, o[0].text_y), std::make_pair(30.0, 40.0));
       }},
      {"a text at the user's position",
       {},
       [](DxfText& t) {
         t(0, "DIMENSION")(8, "0")(2, "*D1")(10, 10.0)(20, 5.0)(30, 0.0)(11, 3.0)(21, 20.0)(
             70, "128")(13, 0.0)(23, 0.0)(14, 10.0)(24, 0.0)(50, 0.0);
       },
       "AC1009",
       [](const std::vector<DimOut>& o) {
         ASSERT_EQ(o.size(), 1u);
         EXPECT_EQ(o[0].flags & document::dim::kKeepText, document::dim::kKeepText);
         EXPECT_EQ(std::make_pair(o[0].text_x, o[0].text_y), std::make_pair(3.0, 20.0));
       }},
      {"a text at the user's position turned by its own rotation",
       {},
       [](DxfText& t) {
         t(0, "DIMENSION")(8, "0")(2, "*D1")(10, 10.0)(20, 5.0)(30, 0.0)(11, 3.0)(21, 20.0)(
             70, "128")(13, 0.0)(23, 0.0)(14, 10.0)(24, 0.0)(50, 0.0)(53, 25.5);
       },
       "AC1009",
       [](const std::vector<DimOut>& o) {
         ASSERT_EQ(o.size(), 1u);
         EXPECT_EQ(std::make_pair(o[0].text_x, o[0].text_y), std::make_pair(3.0, 20.0));
         EXPECT_NEAR(o[0].text_angle, 25.5, 1e-12);
       }},
      {"dropped: parallel lines, an arc point on the vertex; the rest opens",
       {},
       [](DxfText& t) {
         t(0, "DIMENSION")(8, "0")(2, "*D1")(10, 0.0)(20, 1.0)(70, "2")(13, 0.0)(23, 0.0)(14, 1.0)(
             24, 0.0)(15, 1.0)(25, 1.0)(16, 0.5)(26, 3.0);
         t(0, "DIMENSION")(8, "0")(2, "*D1")(10, 5.0)(20, 5.0)(70, "5")(13, 0.0)(23, 0.0)(14, 1.0)(
             24, 1.0)(15, 0.0)(25, 0.0);
         Rotated(t, 0, 0, 10, 0, 10, 5, 0);
       },
       "AC1009",
       [](const std::vector<DimOut>& o) {
         ASSERT_EQ(o.size(), 1u);
         EXPECT_EQ(o[0].kind, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.InitDrawingData());
    ASSERT_EQ(Import(DimensionFile(c.header, c.entities, c.version)), 1);
    std::vector<DimOut> out;
    for (const PrimitiveRecord* r : Heads())
      if (r->type() == geometry::OBJ_DIM) out.push_back(ReadDimOut(r));
    c.check(out);
  }
}

TEST_F(DwgReaderTest, DimensionsAsDimensionsPackagesOrElements) {
  using namespace geometry;
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(doc.InitDrawingData());
    Set("nDimExplode", mode);
    ASSERT_EQ(Import(DimensionFile({}, [](DxfText& t) { Rotated(t, 0, 0, 10, 0, 10, 5, 0); })), 1);
    const auto types = HeadTypes();
    ASSERT_FALSE(types.empty());
    if (mode == 0) EXPECT_EQ(types, (std::vector<int>{OBJ_DIM, OBJ_PACKAGE}));
    if (mode == 1) {
      EXPECT_EQ(types, (std::vector<int>{OBJ_PACKAGE}));
      EXPECT_EQ(Get(Heads()[0], fields::package::packageid), 0);
    }
    if (mode == 2) {
      EXPECT_GT(types.size(), 3u);
      for (int type : types) EXPECT_NE(type, OBJ_PACKAGE);
      EXPECT_EQ(std::count(types.begin(), types.end(), OBJ_NUMTEXT), 1);
    }
  }
}

TEST(AngularDimensions, TwoLinesAndThreePoints) {
  Point2 p1, p2;
  // Lines crossing at the origin; the arc point in the quadrant opposite
  // to the given ends gives the arc between the opposite rays.
  ASSERT_EQ(CalcTwoLineAngularArc({0, 0}, {-3, -3}, {10, 0}, {-10, 0}, {0, 10}, {0, -10}, &p1, &p2), 1);
  EXPECT_NEAR(p1.x, -std::hypot(3, 3), 1e-12);
  EXPECT_NEAR(p1.y, 0, 1e-12);
  EXPECT_NEAR(p2.x, 0, 1e-12);
  EXPECT_NEAR(p2.y, -std::hypot(3, 3), 1e-12);
  // Three points: the arc point outside the arc from P3 to P4 swaps them.
  Point2 p3{10, 0}, p4{0, 10};
  ASSERT_EQ(CalcThreePointAngularArc({0, 0}, {-5, -5}, &p3, &p4, &p1, &p2), 1);
  EXPECT_EQ(std::make_pair(p3.x, p3.y), std::make_pair(0.0, 10.0));
  EXPECT_NEAR(p1.y, std::hypot(5, 5), 1e-12);
  p3 = {0, 0};
  EXPECT_EQ(CalcThreePointAngularArc({0, 0}, {1, 1}, &p3, &p4, &p1, &p2), 0);
}

TEST_F(DwgReaderTest, ArrowBlocksAndLeaders) {
  ASSERT_TRUE(Load(DimensionFile({}, [](DxfText&) {})));
  const struct {
    std::string name;
    int user, style;
    double ratio, length;
  } arrows[] = {
      {"_Open30", 3, 4, 0.5358983848622454, 1},
      {"_DOTBLANK", 3, 2, 1, 1},
      {"_open90", 3, 4, 1, 0.5},
      {"_DotSmall", 3, 3, 0.3125, 0.3125},
      {"MINE", 3, 3, 1, 1},
      {"MINE", 5, 5, 1.0 / 3, 1},
  };
  for (const auto& a : arrows) {
    SCOPED_TRACE(a.name + std::to_string(a.user));
    reader->settings().nDimArrowUser = a.user;
    const ArrowShape shape = reader->ArrowStyleFromBlockName(a.name);
    EXPECT_EQ(shape.style, a.style);
    EXPECT_DOUBLE_EQ(shape.width_ratio, a.ratio);
    EXPECT_DOUBLE_EQ(shape.length_factor, a.length);
  }
  // Leaders: one of a single point and one of 300 points (more segments
  // than a leader holds) give nothing and the rest opens; one without a
  // style keeps the closed arrow with no size; a hook line of DIMASZ 2.5 x
  // DIMSCALE 10 puts the third point 25 to the left of the last.
  const auto leader = [](DxfText& t, int points, const std::string& style) {
    t(0, "LEADER")(8, "0")(3, style)(73, "3")(75, "1")(76, std::to_string(points));
    for (int k = 0; k < points; ++k) t(10, 10.0 * k)(20, 10.0 * (k % 2))(30, 0.0);
    t(211, 1.0)(221, 0.0)(231, 0.0);
  };
  reader->settings().nDimArrowUser = 3;
  ASSERT_TRUE(doc.InitDrawingData());
  ASSERT_EQ(Import(DimensionFile({}, [&](DxfText& t) {
              leader(t, 1, "HOOKED");
              leader(t, 300, "HOOKED");
              leader(t, 3, "NONE");
              leader(t, 3, "HOOKED");
            })),
            1);
  using geometry::OBJ_LEADER, geometry::OBJ_PACKAGE;
  const auto h = Heads();
  ASSERT_EQ(HeadTypes(), (std::vector<int>{OBJ_LEADER, OBJ_PACKAGE, OBJ_LEADER, OBJ_PACKAGE}));
  EXPECT_EQ(geometry::Get(h[0], document::lead::arrowstyle1), 7);
  EXPECT_EQ(geometry::Get(h[0], document::lead::sa1), 0);
  EXPECT_EQ(geometry::Get(h[0], document::lead::ledadflag), document::lead::kNoText);
  EXPECT_EQ(LeaderPoints(h[0]).size(), 3u);
  EXPECT_EQ(geometry::Get(h[2], document::lead::arrowstyle1), 2);  // "_DOTBLANK"
  EXPECT_EQ(geometry::Get(h[2], document::lead::sa1), 25);
  EXPECT_EQ(LeaderPoints(h[2]), (std::vector<std::pair<double, double>>{
                                    {0, 0}, {10, 10}, {-5, 0}, {20, 0}}));
}

TEST_F(DwgReaderTest, KindsTheDrawingCannotTakeStayOutAndAreCounted) {
  // Kinds without a figure of the drawing, in both spaces, beside a line
  // and a paper space viewport (which is no figure of the file's).
  DxfText t = WithTables();
  t.Section("ENTITIES");
  t(0, "VIEWPORT")(8, "0")(67, "1")(10, 0.0)(20, 0.0)(40, 10.0)(41, 10.0);
  t(0, "RAY")(8, "0")(67, "1")(10, 0.0)(20, 0.0)(11, 1.0)(21, 0.0);
  t.Line(0, 0, 10, 0);
  for (int k = 0; k < 3; ++k) t(0, "RAY")(8, "0")(10, 0.0)(20, 0.0)(11, 1.0)(21, 0.0);
  t(0, "XLINE")(8, "0")(10, 0.0)(20, 0.0)(11, 0.0)(21, 1.0);
  t(0, "3DSOLID")(8, "0")(70, "1");
  t(0, "IMAGE")(8, "0")(10, 0.0)(20, 0.0);
  t(0, "MULTILEADER")(8, "0")(10, 0.0)(20, 0.0);
  t(0, "MULTILEADER")(8, "0")(10, 5.0)(20, 0.0);
  t(0, "ACAD_TABLE")(8, "0")(10, 0.0)(20, 0.0);
  t.End("ENDSEC");
  ASSERT_EQ(Import(t.str()), 1);
  EXPECT_EQ(HeadTypes(), std::vector<int>{geometry::OBJ_LINE});
  const std::map<std::string, int> counted = {{"3DSOLID", 1}, {"ACAD_TABLE", 1}, {"IMAGE", 1},
                                              {"MULTILEADER", 2}, {"RAY", 4}, {"XLINE", 1}};
  EXPECT_EQ(reader->left_out(), counted);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text.substr(user.messages[0].text.find(':') + 1),
            " 3DSOLID 1, ACAD_TABLE 1, IMAGE 1, MULTILEADER 2, RAY 4, XLINE 1");
  // Information only: a run without a person does not count it a failure.
  EXPECT_EQ(user.messages[0].style & platform::kMbIconMask, platform::kMbIconInformation);

  // A quiet open (a drawing read for another one) counts without asking.
  ASSERT_TRUE(doc.InitDrawingData());
  user.Clear();
  fileio::SessionFlags().quiet_open = true;
  ASSERT_EQ(Import(t.str()), 1);
  fileio::SessionFlags().quiet_open = false;
  EXPECT_EQ(reader->left_out(), counted);
  EXPECT_TRUE(user.messages.empty());

  // A drawing of figures only says nothing.
  ASSERT_TRUE(doc.InitDrawingData());
  DxfText plain = WithTables();
  plain.Section("ENTITIES").Line(0, 0, 1, 1).End("ENDSEC");
  ASSERT_EQ(Import(plain.str()), 1);
  EXPECT_TRUE(reader->left_out().empty());
  EXPECT_TRUE(user.messages.empty());
}

// What a file holds beyond the spaces read is named with the file: the
// layouts other than the one read by the names the user gave them, each
// with its entities (viewports aside), and a file that gave nothing says so.
TEST_F(DwgReaderTest, WhatIsNotReadIsNamedWithTheFile) {
  const std::string kLayouts = "モデル空間と現在のレイアウトの他のレイアウトは読み込みませんでした:";
  const std::string kNothing = "このファイルには読み込める図形がありません。";
  const std::string kKinds = "図面に取り込めない種類の図形は読み込みませんでした:";
  // A second layout "Detail 2" holding a line, a text and its viewport.
  const auto drawing = [](bool model_line, bool second_layout, bool ray) {
    DxfText t;
    t.Section("TABLES")(0, "TABLE")(2, "LTYPE")(70, "1");
    t.Ltype("CONTINUOUS", {});
    t.End("ENDTAB")(0, "TABLE")(2, "LAYER")(70, "1").Layer("0", 7).End("ENDTAB");
    t(0, "TABLE")(2, "BLOCK_RECORD")(70, "3");
    t(0, "BLOCK_RECORD")(5, "1F")(2, "*Model_Space")(340, "22");
    t(0, "BLOCK_RECORD")(5, "1B")(2, "*Paper_Space")(340, "1E");
    t(0, "BLOCK_RECORD")(5, "2A")(2, "*Paper_Space0")(340, "2D");
    t.End("ENDTAB").End("ENDSEC");
    t.Section("BLOCKS");
    t(0, "BLOCK")(5, "2B")(8, "0")(2, "*Paper_Space0")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0)(3, "*Paper_Space0");
    if (second_layout) {
      t(0, "VIEWPORT")(8, "0")(10, 0.0)(20, 0.0)(40, 10.0)(41, 10.0);
      t.Line(0, 0, 100, 0);
      t(0, "TEXT")(8, "0")(10, 5.0)(20, 5.0)(40, 2.5)(1, "TITLE");
    }
    t(0, "ENDBLK")(5, "2C")(8, "0");
    t.End("ENDSEC");
    t.Section("ENTITIES");
    if (model_line) t.Line(0, 0, 10, 0);
    if (ray) t(0, "RAY")(8, "0")(10, 0.0)(20, 0.0)(11, 1.0)(21, 0.0);
    t.End("ENDSEC");
    t.Section("OBJECTS");
    t(0, "DICTIONARY")(5, "C")(3, "ACAD_LAYOUT")(350, "1A");
    t(0, "LAYOUT")(5, "1E")(330, "1A")(100, "AcDbPlotSettings")(1, "")(100, "AcDbLayout")(1, "Layout1");
    t(0, "LAYOUT")(5, "2D")(330, "1A")(100, "AcDbPlotSettings")(1, "")(100, "AcDbLayout")(1, "Detail 2")(330, "2A");
    t(0, "LAYOUT")(5, "22")(330, "1A")(100, "AcDbPlotSettings")(1, "")(100, "AcDbLayout")(1, "Model");
    t.End("ENDSEC");
    return t.str();
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> told;  // in the message, in this order
    std::vector<std::string> not_told;
  };
  const Case cases[] = {
      {"a figure and a layout not read", drawing(true, true, false),
       {"plan.dxf", kLayouts + " Detail 2 2"}, {kNothing, kKinds}},
      {"a layout not read and nothing else", drawing(false, true, false),
       {"plan.dxf", kNothing, kLayouts + " Detail 2 2"}, {kKinds}},
      {"no entity anywhere", drawing(false, false, false), {"plan.dxf", kNothing}, {kKinds, kLayouts}},
      {"only a kind the drawing cannot take", drawing(false, false, true),
       {"plan.dxf", kNothing, kKinds + " RAY 1"}, {kLayouts}},
      {"a figure alone", drawing(true, false, false), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(doc.InitDrawingData());
    user.Clear();
    ASSERT_TRUE(Load(c.bytes));
    session->SetFileName("/drawings/plan.dxf");
    ASSERT_EQ(reader->Run(), 1);
    if (c.told.empty()) {
      EXPECT_TRUE(user.messages.empty());
      continue;
    }
    ASSERT_EQ(user.messages.size(), 1u);
    const std::string& text = user.messages[0].text;
    std::size_t at = 0;
    for (const std::string& part : c.told) {
      const std::size_t found = text.find(part, at);
      EXPECT_NE(found, std::string::npos) << part << " in: " << text;
      if (found != std::string::npos) at = found + part.size();
    }
    for (const std::string& part : c.not_told) EXPECT_EQ(text.find(part), std::string::npos) << part << " in: " << text;
    EXPECT_EQ(user.messages[0].style & platform::kMbIconMask, platform::kMbIconInformation);
  }
}

// A field drawing whose title block lies in the paper space of a layout
// other than the one read: that layout is named with what it holds.
TEST_F(DwgReaderTest, AFieldDrawingNamesItsLayoutNotRead) {
  std::ifstream in(std::string(ORV_DXF_SAMPLES_DIR) + "/flange_two_layouts.dxf", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(Load(bytes));
  session->SetFileName("flange_two_layouts.dxf");
  ASSERT_EQ(reader->Run(), 1);
  ASSERT_EQ(user.messages.size(), 1u);
  // Its INSERT of the title block and an MTEXT; its four viewports aside.
  EXPECT_NE(user.messages[0].text.find("レイアウトは読み込みませんでした: Layout 2"), std::string::npos)
      << user.messages[0].text;
  EXPECT_NE(user.messages[0].text.find("flange_two_layouts.dxf"), std::string::npos);
}

// Files of other programs against ezdxf's reading of them (the peer that
// shares no code with the program, tests/data/peer_reading.py), entity by
// entity: texts by their angle, height, place and alignment, angular
// dimensions by their measure, text height and where their text stands,
// solid hatches by the colour and extent of each filled loop.
struct PeerReading {
  struct Text {
    double angle, height, x, y;
    int alignment;
  };
  struct Angular {
    double value, height, vx, vy, radius, start;
    int moved;
  };
  struct Fill {
    int color;
    double x0, y0, x1, y1;
  };
  std::vector<Text> texts;
  std::vector<Angular> angulars;
  std::vector<Fill> fills;
  bool read = false;
};

PeerReading ReadByPeer(const std::string& path) {
  // The alignment code of an MTEXT's attachment point.
  static constexpr int kAttachment[10] = {0, 8, 9, 10, 4, 5, 6, 0, 1, 2};
  PeerReading peer;
  std::istringstream out(peers::PeerOutput("/usr/bin/python3 '" + std::string(ORV_TEST_DATA_DIR) +
                                           "/peer_reading.py' '" + path + "' && echo END"));
  std::string kind;
  while (out >> kind) {
    if (kind == "MTEXT" || kind == "TEXT") {
      PeerReading::Text t{};
      out >> t.angle >> t.height >> t.x >> t.y >> t.alignment;
      if (kind == "MTEXT") t.alignment = t.alignment >= 1 && t.alignment <= 9 ? kAttachment[t.alignment] : 0;
      peer.texts.push_back(t);
    } else if (kind == "ANGULAR") {
      PeerReading::Angular a{};
      out >> a.value >> a.height >> a.vx >> a.vy >> a.radius >> a.start >> a.moved;
      peer.angulars.push_back(a);
    } else if (kind == "FILL") {
      PeerReading::Fill f{};
      out >> f.color >> f.x0 >> f.y0 >> f.x1 >> f.y1;
      peer.fills.push_back(f);
    } else if (kind == "END") {
      peer.read = true;
    }
  }
  return peer;
}

// The difference of two angles in degrees, -180 to 180.
double AngleApart(double a, double b) { return std::remainder(a - b, 360.0); }

class DxfPeerTableTest : public DwgReaderTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DxfPeerTableTest, EachEntityAsTheOtherReaderReadsIt) {
  using namespace geometry;
  namespace tf = fields::text;
  const std::string path = GetParam();
  const PeerReading peer = ReadByPeer(path);
  ASSERT_TRUE(peer.read) << "ezdxf (Debian python3-ezdxf) did not read " << path;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty()) << path;
  // Multi-line texts at their insertion points, dimensions as dimensions,
  // references kept whole, so that each entity gives one primitive.
  Set("m_nMTextText", 0);
  Set("nDimExplode", 0);
  Set("nBlockExplode", 0);
  ASSERT_EQ(Import(bytes), 1);
  std::vector<const PrimitiveRecord*> texts, angulars, fills;
  for (const PrimitiveRecord* r : Heads()) {
    if (r->type() == OBJ_TEXT) texts.push_back(r);
    if (r->type() == OBJ_DIM && Get(r, document::dim::dimid) == 3) angulars.push_back(r);
    if (r->type() == OBJ_POLYLINE && Get(r, fields::polyline::fillcolor) != 0) fills.push_back(r);
  }

  // Multi-line texts turn by their own x direction, whatever the
  // embedded object of the later versions holds.
  ASSERT_EQ(texts.size(), peer.texts.size());
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const PeerReading::Text& want = peer.texts[k];
    SCOPED_TRACE(testing::Message() << "text " << k << " at " << want.x << ", " << want.y);
    EXPECT_NEAR(AngleApart(Get(texts[k], tf::kaiten), want.angle), 0, 1e-6);
    EXPECT_NEAR(Get(texts[k], tf::takasa), want.height, 1e-9);
    EXPECT_NEAR(Get(texts[k], tf::x), want.x, 1e-9);
    EXPECT_NEAR(Get(texts[k], tf::y), want.y, 1e-9);
    EXPECT_EQ(Get(texts[k], tf::genten), want.alignment);
  }

  // Angular dimensions measure the sector that holds their arc point; the
  // text has the style's height (the header's where the style is silent)
  // and stands by the arc inside that sector, not far off.
  ASSERT_EQ(angulars.size(), peer.angulars.size());
  for (std::size_t k = 0; k < angulars.size(); ++k) {
    const PeerReading::Angular& want = peer.angulars[k];
    SCOPED_TRACE(testing::Message() << "angular dimension " << k << " of " << want.value);
    const DimOut got = ReadDimOut(angulars[k]);
    EXPECT_NEAR(got.value, want.value, 1e-6);
    EXPECT_NEAR(got.text_h, want.height, 1e-9);
    const double from_vertex = std::hypot(got.text_x - want.vx, got.text_y - want.vy);
    EXPECT_NEAR(from_vertex, want.radius, want.radius * 0.5 + want.height * 3)
        << got.text_x << ", " << got.text_y;
    double seen = geometry::CalcAngleDeg(got.text_x - want.vx, got.text_y - want.vy) - want.start;
    geometry::NormalizeAngleDeg(&seen);
    EXPECT_LE(seen, want.value) << got.text_x << ", " << got.text_y;
  }

  // Solid hatches fill each boundary path in the hatch's colour over the
  // path's extent; curves are divided into lines, so their extent is
  // matched to a fraction of the loop's size.
  ASSERT_EQ(fills.size(), peer.fills.size());
  for (std::size_t k = 0; k < fills.size(); ++k) {
    const PeerReading::Fill& want = peer.fills[k];
    SCOPED_TRACE(testing::Message() << "fill " << k << " over " << want.x0 << ", " << want.y0 << " - " << want.x1
                                    << ", " << want.y1);
    EXPECT_EQ(Get(fills[k], fields::polyline::polyflag) & fields::polyline::kClosed, fields::polyline::kClosed);
    EXPECT_EQ(Get(fills[k], fields::polyline::fillcolor), want.color);
    EXPECT_EQ(fills[k]->color(), want.color);
    double box[6];
    doc.GetRecordExtents(fills[k], box[0], box[1], box[2], box[3], box[4], box[5]);
    const double tolerance = 0.005 * std::hypot(want.x1 - want.x0, want.y1 - want.y0);
    EXPECT_NEAR(box[0], want.x0, tolerance);
    EXPECT_NEAR(box[1], want.y0, tolerance);
    EXPECT_NEAR(box[3], want.x1, tolerance);
    EXPECT_NEAR(box[4], want.y1, tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SamplesAndFixtures, DxfPeerTableTest,
    ::testing::Values(std::string(ORV_DXF_SAMPLES_DIR) + "/colors.dxf",
                      std::string(ORV_DXF_SAMPLES_DIR) + "/hatches_2.dxf",
                      std::string(ORV_DXF_SAMPLES_DIR) + "/uncommon.dxf",
                      std::string(ORV_TEST_DATA_DIR) + "/ezdxf_peer_r2000.dxf",
                      std::string(ORV_TEST_DATA_DIR) + "/ezdxf_peer_r2007.dxf",
                      std::string(ORV_TEST_DATA_DIR) + "/ezdxf_peer_r2018.dxf",
                      std::string(ORV_TEST_DATA_DIR) + "/ezdxf_hatches.dxf",
                      std::string(ORV_TEST_DATA_DIR) + "/ezdxf_texts.dxf"),
    [](const testing::TestParamInfo<std::string>& info) {
      std::string name = std::filesystem::path(info.param).stem().string();
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace exchange::dwg

