#include "exchange/jwc/jwc_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/block_files.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "text/font_list.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace exchange::jwc {
namespace {

namespace gf = geometry::fields;
using geometry::PrimitiveRecord;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/jwc/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The heads of the document's primitives in order.
std::vector<const PrimitiveRecord*> Heads(const document::COrvaneDoc& doc) {
  std::vector<const PrimitiveRecord*> heads;
  for (int i = 0; i < doc.used_count();) {
    const PrimitiveRecord* r = doc.RecordAt(i);
    heads.push_back(r);
    i += std::max<int>(1, r->nrec());
  }
  return heads;
}

struct Imported {
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;
  JwcFile file;
  std::vector<const PrimitiveRecord*> heads;

  explicit Imported(const JwcFile& f, const JwcReadSettings& settings = {}) : file(f) {
    EXPECT_EQ(doc.InitDrawingData(), 1);
    EXPECT_EQ(ImportJwcDrawing(file, settings, &doc), 1);
    heads = Heads(doc);
  }
};

JwcFile ReadFixture(const std::string& name) {
  JwcFile f;
  EXPECT_TRUE(ReadJwcBytes(Fixture(name), &f).ok);
  return f;
}

// A file of one figure, F = 841 / 518 x D at the A1 default.
JwcFile OneFigureFile() {
  JwcFile f;
  f.scale_denominator = 1;
  f.paper_code = 1;
  return f;
}

TEST(JwcImport, DefaultTablesMapLayersGroupsAndAuxiliaryLines) {
  const JwcReadSettings s;
  // Layer 0x23 (group 2, layer 3): drawing layer 36, group 3000.
  JwcFigureAttributes a = MapJwcAttributes(s, 0x23, 1, 1);
  EXPECT_EQ(a.layer, 36);
  EXPECT_EQ(a.group, 3000);
  // Line type 9: layer 255, group 17000, colour 2, line type 3 whatever the pen.
  a = MapJwcAttributes(s, 0x23, 5, 9);
  EXPECT_EQ(a.layer, 255);
  EXPECT_EQ(a.group, 17000);
  EXPECT_EQ(a.color, 2);
  EXPECT_EQ(a.line_type, 3);
  // Pens 1-9 become colours 5, 7, 4, 6, 3, 1, 2, 8, 9.
  const int colors[] = {5, 7, 4, 6, 3, 1, 2, 8, 9};
  for (int pen = 1; pen <= 9; ++pen) EXPECT_EQ(MapJwcAttributes(s, 0, pen, 1).color, colors[pen - 1]);
  // Beyond the tables: pens 17-252 and line types 10-32 stay; others become 1.
  struct Case {
    int pen, line_type, color, mapped_type;
  } cases[] = {{17, 10, 17, 10}, {252, 32, 252, 32}, {0, 0, 5, 1}, {253, 33, 5, 1},
               {16, 2, 16, 3}};
  for (const Case& c : cases) {
    a = MapJwcAttributes(s, 0, c.pen, c.line_type);
    EXPECT_EQ(a.color, c.color) << c.pen;
    EXPECT_EQ(a.line_type, c.mapped_type) << c.line_type;
  }
  // Layer 255 goes to drawing layer 255 (entry 256), group 16000.
  a = MapJwcAttributes(s, 255, 1, 1);
  EXPECT_EQ(a.layer, 255);
  EXPECT_EQ(a.group, 16000);
  // A dimension colour replaces the table, not for auxiliary lines.
  EXPECT_EQ(MapJwcAttributes(s, 0, 1, 1, 9).color, 9);
  EXPECT_EQ(MapJwcAttributes(s, 0, 1, 9, 9).color, 2);
}

TEST(JwcImport, HeaderFiguresAndLayersOfTheFixture) {
  Imported in(ReadFixture("basic.jwc"));
  const document::COrvaneDoc& doc = in.doc;
  const double d = 100, factor = 420.0 / 518 * d;  // A3 at 1:100
  EXPECT_EQ(platform::Cp932ToUtf8(doc.comment()), "JWC試験図面");
  EXPECT_DOUBLE_EQ(doc.page_settings().drawing_scale, 0.01);
  EXPECT_EQ(doc.page_settings().paper_size_index, 4);
  EXPECT_EQ(doc.page_settings().paper_width, 420);
  EXPECT_DOUBLE_EQ(doc.page_settings().paper_origin_y, 297 * d);

  ASSERT_EQ(in.heads.size(), 2u + 3u + 3u + 2u);
  const PrimitiveRecord* line = in.heads[0];
  EXPECT_EQ(line->type(), geometry::OBJ_LINE);
  EXPECT_EQ(line->layer(), 36);
  EXPECT_EQ(line->group(), 3000);
  EXPECT_EQ(line->color(), 5);
  EXPECT_DOUBLE_EQ(geometry::Get(line, gf::line::x2), 100 * factor);
  EXPECT_DOUBLE_EQ(geometry::Get(line, gf::line::y2), 50 * factor);
  const PrimitiveRecord* aux = in.heads[1];
  EXPECT_EQ(aux->layer(), 255);
  EXPECT_EQ(aux->color(), 2);
  EXPECT_EQ(aux->ltype(), 3);
  EXPECT_EQ(aux->group(), 17000);

  // Flatness 10000 with equal angles: a full circle.
  EXPECT_EQ(in.heads[2]->type(), geometry::OBJ_CIRCLE);
  EXPECT_DOUBLE_EQ(geometry::Get(in.heads[2], gf::circle::r), 25 * factor);
  // Flatness 5000: an ellipse with half the first semi-axis, turned by 30.
  const PrimitiveRecord* ellipse = in.heads[3];
  EXPECT_EQ(ellipse->type(), geometry::OBJ_ELLIPSE);
  EXPECT_DOUBLE_EQ(geometry::Get(ellipse, gf::ellipse::xr), 40 * factor);
  EXPECT_DOUBLE_EQ(geometry::Get(ellipse, gf::ellipse::yr), 20 * factor);
  EXPECT_DOUBLE_EQ(geometry::Get(ellipse, gf::ellipse::rotate), 30);
  // Flatness 0, start 90, end 0: an arc from 90 to 0 degrees.
  const PrimitiveRecord* arc = in.heads[4];
  EXPECT_EQ(arc->type(), geometry::OBJ_ARC);
  EXPECT_DOUBLE_EQ(geometry::Get(arc, gf::circle::sdeg), 90);
  EXPECT_DOUBLE_EQ(geometry::Get(arc, gf::circle::edeg), 0);

  for (int i = 5; i < 8; ++i) EXPECT_EQ(in.heads[i]->type(), geometry::OBJ_TEXT);
  EXPECT_EQ(platform::Cp932ToUtf8(geometry::ReadTextString(in.heads[5], 100)), "平面図");
  EXPECT_EQ(in.heads[5]->color(), 4);  // text type 1 has pen 3
  EXPECT_EQ(in.heads[8]->type(), geometry::OBJ_POINT);

  // Names: JWC names where given, else the display names; the states.
  const document::AttributeEntry* layers = doc.layer_table();
  EXPECT_EQ(platform::Cp932ToUtf8(layers[1].name()), "壁");
  EXPECT_EQ(layers[2].name(), "WALL1234");
  EXPECT_EQ(layers[3].name(), "0-2");
  EXPECT_EQ(platform::Cp932ToUtf8(layers[0x24].name()), "建具");
  EXPECT_EQ(layers[255].name(), "F-E");
  EXPECT_TRUE(doc.IsLayerHidden(4));
  EXPECT_TRUE(doc.IsLayerHidden(201));
  EXPECT_FALSE(doc.IsLayerHidden(5));
  EXPECT_TRUE(doc.IsLayerLocked(5));
  for (int layer = 241; layer <= 255; ++layer) EXPECT_TRUE(doc.IsLayerHidden(layer)) << layer;
  EXPECT_FALSE(doc.IsLayerHidden(240));
}

TEST(JwcImport, EmptyFileNamesEveryLayer) {
  Imported in(ReadFixture("empty.jwc"));
  EXPECT_TRUE(in.heads.empty());
  for (int k = 0; k < 255; ++k)
    EXPECT_EQ(in.doc.layer_table()[k + 1].name(), JwcLayerDisplayName(k));
  EXPECT_EQ(in.doc.layer_table()[1].name(), "0-0");
  EXPECT_EQ(in.doc.page_settings().paper_size_index, 2);
}

// One text record under the given settings; its head.
struct TextCase {
  std::string utf8;
  std::uint8_t type = 1, flags = 0;
  float length = 20;
};

const PrimitiveRecord* ImportText(Imported** out, const TextCase& c, const JwcReadSettings& s) {
  JwcFile f = OneFigureFile();
  f.text_types[1] = {3, 30, 40, 5};
  JwcTextRecord t;
  t.x2 = c.length;
  t.type = c.type;
  t.flags = c.flags;
  t.offset = f.AppendString(platform::Utf8ToCp932(c.utf8));
  f.texts.push_back(t);
  *out = new Imported(f, s);
  return (*out)->heads.empty() ? nullptr : (*out)->heads[0];
}

double StyleWidthOf(const PrimitiveRecord* head) { return geometry::Get(head, gf::text::haba); }
double SpacingOf(const PrimitiveRecord* head) { return geometry::Get(head, gf::text::kankaku); }

TEST(JwcImport, TextWidthsAndSpacing) {
  const double factor = 841.0 / 518;
  JwcReadSettings s;
  Imported* in = nullptr;
  // nTextWidth 0, one character: spacing 0, width Wt (Wt / 2 single-byte).
  const PrimitiveRecord* head = ImportText(&in, {"壁"}, s);
  ASSERT_NE(head, nullptr);
  EXPECT_DOUBLE_EQ(StyleWidthOf(head), 3.0);
  EXPECT_DOUBLE_EQ(SpacingOf(head), 0);
  delete in;
  head = ImportText(&in, {"A"}, s);
  EXPECT_DOUBLE_EQ(StyleWidthOf(head), 1.5);
  delete in;
  // Two characters fitted to the baseline: (L - M) / (count - 1).
  head = ImportText(&in, {"壁柱"}, s);
  EXPECT_NEAR(SpacingOf(head), 20 * factor - 6, 1e-4);
  delete in;
  // Mixed under bZeroWidthZenHanMix: width 0.
  s.bZeroWidthZenHanMix = 1;
  head = ImportText(&in, {"壁A"}, s);
  EXPECT_DOUBLE_EQ(StyleWidthOf(head), 0);
  delete in;
  // nTextWidth 1: the type's width and spacing; half for single-byte only.
  s = {};
  s.nTextWidth = 1;
  s.bHalfWidthAllHan = 1;
  head = ImportText(&in, {"壁柱"}, s);
  EXPECT_DOUBLE_EQ(StyleWidthOf(head), 3.0);
  EXPECT_DOUBLE_EQ(SpacingOf(head), 0.5);
  delete in;
  head = ImportText(&in, {"AB"}, s);
  EXPECT_DOUBLE_EQ(StyleWidthOf(head), 1.5);
  delete in;
}

TEST(JwcImport, VerticalTextFaceAndTypeBeyondTheTable) {
  const std::string gothic = platform::Utf8ToCp932("@ＭＳ ゴシック");
  text::ScopedFontList fonts({{gothic, text::kTrueTypeFontType, 128, 1}});
  JwcReadSettings s;
  s.nFont = 1;
  Imported* in = nullptr;
  const PrimitiveRecord* head = ImportText(&in, {"縦", 1, kJwcTextVertical}, s);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(geometry::GetText(head, gf::text::facename), gothic);
  EXPECT_EQ(geometry::Get(head, gf::text::tateflag), 1);
  EXPECT_EQ(geometry::Get(head, gf::text::fonttype), 1);
  delete in;
  // Horizontal: "ＭＳ ゴシック" is not installed: the vector font.
  head = ImportText(&in, {"横"}, s);
  EXPECT_EQ(geometry::Get(head, gf::text::fonttype), 0);
  delete in;
  // Text type 11 reads type 0 (pen 2: colour 7).
  head = ImportText(&in, {"X", 11}, s);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->color(), 7);
  delete in;
}

TEST(JwcImport, TextsWithoutAStringAreDropped) {
  JwcFile f = OneFigureFile();
  f.string_area = std::string("AB\0CD", 5);
  for (std::uint32_t offset : {0u, 3u, 2u, 99u}) {
    JwcTextRecord t;
    t.offset = offset;
    f.texts.push_back(t);
  }
  Imported in(f);
  ASSERT_EQ(in.heads.size(), 1u);  // only "AB"; "CD" has no NUL, "" and 99 nothing
  EXPECT_EQ(geometry::ReadTextString(in.heads[0], 10), "AB");
}

TEST(JwcImport, PointsAsPointsOrCircles) {
  JwcFile f;
  f.scale_denominator = 50;
  f.points.push_back({10, 20, 0x10, 3, 0, 0});
  JwcReadSettings s;
  s.nPointType = 2;
  {
    Imported in(f, s);
    ASSERT_EQ(in.heads.size(), 1u);
    EXPECT_EQ(in.heads[0]->type(), geometry::OBJ_POINT);
    EXPECT_EQ(in.heads[0]->layer(), 17);
    EXPECT_EQ(geometry::Get(in.heads[0], gf::point::kind), 2);
  }
  s.bPointCircle = 1;
  s.PointCircleR = 7.5;
  Imported in(f, s);
  EXPECT_EQ(in.heads[0]->type(), geometry::OBJ_CIRCLE);
  EXPECT_DOUBLE_EQ(geometry::Get(in.heads[0], gf::circle::r), 7.5);  // whatever the scale
}

// Many figures whose attributes change in runs of different lengths, with
// texts of several records among them: what the import makes of each is
// checked against the tables, whatever run or growth of the array it fell
// into, and the kinds it tallied against a walk of the records.
TEST(JwcImport, LargeDrawingsKeepEveryFiguresAttributes) {
  const struct {
    int lines;
    int capacity;  // of the array before the import
    int limit;     // the most records the array may grow to, 0 for none
  } cases[] = {
      {20000, document::kInitialRecordCapacity, 0},  // several runs into one growth
      // The array cannot be grown ahead to the whole drawing (6,600 records
      // with the margin): it grows between the figures, to 1000 + 5000 + 2.
      {5500, 1000, 6002},
  };
  JwcReadSettings s;
  s.bDimension = 1;
  for (const auto& c : cases) {
    JwcFile f = OneFigureFile();
    for (int i = 0; i < c.lines; ++i) {
      JwcLineRecord r;
      r.x2 = static_cast<float>(i);
      r.pen = static_cast<std::uint8_t>(1 + (i / 3) % 9);
      r.layer = static_cast<std::uint8_t>((i / 7) % 40);
      r.line_type = static_cast<std::uint8_t>(1 + (i / 11) % 9);
      r.flags = i % 5 == 0 ? kJwcLineDimension : 0;
      f.lines.push_back(r);
    }
    const std::string long_text(200, 'W');  // several records
    for (int i = 0; i < 30; ++i) {
      JwcTextRecord t;
      t.offset = f.AppendString(i % 2 ? long_text : "AB");
      t.layer = static_cast<std::uint8_t>(i);
      f.texts.push_back(t);
    }
    document::BasicTextStyles styles;
    document::ScopedTextStyles scoped{&styles};
    document::COrvaneDoc doc;
    ASSERT_EQ(doc.InitDrawingData(c.capacity), 1);
    doc.SetRecordLimitForTesting(c.limit);
    fileio::HeldKinds kinds;
    ASSERT_EQ(ImportJwcDrawing(f, s, &doc, &kinds), 1) << c.lines;

    const std::vector<const PrimitiveRecord*> heads = Heads(doc);
    ASSERT_EQ(heads.size(), f.lines.size() + f.texts.size()) << c.lines;
    for (int i = 0; i < c.lines; ++i) {
      const JwcLineRecord& r = f.lines[i];
      const int dimension = r.flags & kJwcLineDimension ? s.DimLine : 0;
      const JwcFigureAttributes a = MapJwcAttributes(s, r.layer, r.pen, r.line_type, dimension);
      const PrimitiveRecord* line = heads[i];
      ASSERT_EQ(line->type(), geometry::OBJ_LINE) << i;
      EXPECT_DOUBLE_EQ(geometry::Get(line, gf::line::x2), i * 841.0 / 518) << i;
      EXPECT_EQ(line->layer(), a.layer) << i;
      EXPECT_EQ(line->group(), a.group) << i;
      EXPECT_EQ(line->color(), a.color) << i;
      EXPECT_EQ(line->ltype(), a.line_type) << i;
    }
    for (int i = 0; i < 30; ++i) {
      const PrimitiveRecord* text = heads[c.lines + i];
      ASSERT_EQ(text->type(), geometry::OBJ_TEXT) << i;
      EXPECT_EQ(geometry::ReadTextString(text, 1000), i % 2 ? long_text : "AB") << i;
      EXPECT_EQ(text->layer(), MapJwcAttributes(s, i, 2, 1).layer) << i;
    }
    EXPECT_EQ(doc.live_count(), doc.used_count());
    EXPECT_EQ(*doc.RecordAt(doc.used_count()), geometry::EndMarkerRecord());

    const fileio::HeldKinds walked = fileio::KindsHeld(doc);
    const auto fields = [](const fileio::HeldKinds& k) {
      return std::vector<bool>{k.polylines,    k.blocks,         k.rect_items,  k.annotations,
                               k.linked_files, k.free_records,   k.undo_levels, k.selected};
    };
    EXPECT_EQ(fields(kinds), fields(walked)) << c.lines;
  }
}

// The open imports the records where they lie in the file's bytes: the
// drawing is the one the file's record lists give, record for record.
TEST(JwcImport, RecordsInTheBytesImportAsTheirLists) {
  JwcFile made = OneFigureFile();
  for (int i = 0; i < 300; ++i) {
    made.lines.push_back({0, 0, static_cast<float>(i), 1, static_cast<std::uint8_t>(1 + i % 9),
                          static_cast<std::uint8_t>(1 + i % 12), static_cast<std::uint8_t>(i % 256),
                          0, 0, static_cast<std::uint8_t>(i % 3 ? 0 : kJwcLineDimension)});
    JwcArcRecord arc;
    arc.cx = static_cast<float>(i);
    arc.radius = 5;
    arc.flatness = static_cast<std::int16_t>(i % 2 ? 10000 : 4000);
    arc.start = static_cast<std::uint32_t>(i % 4) * 90 * 65536;
    arc.pen = static_cast<std::uint8_t>(1 + i % 16);
    made.arcs.push_back(arc);
    JwcTextRecord text;
    text.x2 = 10;
    text.type = static_cast<std::uint8_t>(i % 11);
    text.offset = made.AppendString(i % 2 ? "\x95\xc7" : "A1");  // 壁
    made.texts.push_back(text);
    made.points.push_back({static_cast<float>(i), 2, static_cast<std::uint8_t>(i % 256), 3, 0, 0});
  }
  std::string written, error;
  ASSERT_TRUE(WriteJwcBytes(made, &written, &error)) << error;
  const std::pair<const char*, std::string> files[] = {{"basic.jwc", Fixture("basic.jwc")},
                                                       {"short_layout.jwc", Fixture("short_layout.jwc")},
                                                       {"empty.jwc", Fixture("empty.jwc")},
                                                       {"every kind", written}};
  JwcReadSettings s;
  s.bDimension = 1;
  for (const auto& [name, bytes] : files) {
    document::BasicTextStyles styles;
    document::ScopedTextStyles scoped{&styles};
    JwcFile listed;
    ASSERT_TRUE(ReadJwcBytes(bytes, &listed).ok) << name;
    document::COrvaneDoc from_lists;
    ASSERT_EQ(from_lists.InitDrawingData(), 1);
    ASSERT_EQ(ImportJwcDrawing(listed, s, &from_lists), 1) << name;

    JwcFile header;
    JwcRecordsInPlace records;
    ASSERT_TRUE(ReadJwcBytesInPlace(bytes, &header, &records).ok) << name;
    EXPECT_TRUE(header.lines.empty() && header.arcs.empty() && header.texts.empty() &&
                header.points.empty())
        << name;
    document::COrvaneDoc in_place;
    ASSERT_EQ(in_place.InitDrawingData(), 1);
    ASSERT_EQ(ImportJwcDrawing(header, records, s, &in_place), 1) << name;

    ASSERT_EQ(in_place.used_count(), from_lists.used_count()) << name;
    EXPECT_GE(static_cast<std::size_t>(in_place.used_count()),
              listed.lines.size() + listed.arcs.size() + listed.points.size())
        << name;
    for (int i = 0; i <= in_place.used_count(); ++i)
      ASSERT_EQ(*in_place.RecordAt(i), *from_lists.RecordAt(i)) << name << " record " << i;
    for (int layer = 1; layer < kJwcLayers; ++layer)
      EXPECT_EQ(in_place.layer_table()[layer].name(), from_lists.layer_table()[layer].name());
    EXPECT_EQ(in_place.comment(), from_lists.comment()) << name;
  }
}

}  // namespace
}  // namespace exchange::jwc
