// The writer's conversion of single primitives, read off the layer drawing
// it fills (no file): polylines and bulges, ellipses, 3D polygons,
// packages, attributes, texts and the settings and name rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/attribute_tables.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "document/tests/dimension_fixture.h"
#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/writer/dwg_dim_styles.h"
#include "exchange/dwg/writer/dwg_writer.h"
#include "fileio/file_hooks.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;
namespace tf = geometry::fields::text;

std::string Num(double v) {
  if (std::fabs(v) < 5e-7) v = 0;
  return platform::FormatC("%g", std::round(v * 1e6) / 1e6);
}

class WriterEntitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.profile = &profile;
    ASSERT_TRUE(doc.InitDrawingData());
  }

  // The model space of the drawing the writer fills from `doc`, one line
  // per entity: its kind, layer, colour, then its groups in order. The
  // other blocks and the dimension styles go to `others`.
  std::string Convert(const DwgWriteSettings& settings = {}) {
    CDwgSession session(environment);
    if (!session.Init(false) || session.CreateDocument() != 0) return "no session";
    CDwgWriter writer;
    writer.UseSettings(settings);
    writer.SetTarget(&doc, &session, nullptr);
    if (writer.Run() != 1) return "not run";
    const toolkit::DwgDrawing& drawing = *session.drawing();
    const auto describe = [&](const toolkit::Entity& entity) {
      const toolkit::TableEntry* layer = drawing.FindEntryByHandle("LAYER", entity.header.layer);
      const toolkit::TableEntry* ltype = drawing.FindEntryByHandle("LTYPE", entity.header.linetype);
      std::string out = drawing.TypeName(entity.header.type) + " " + (layer ? layer->name : "?") + " c" +
                        std::to_string(entity.header.color);
      if (ltype && ltype->name == "BYBLOCK") out += " lBYBLOCK";
      const toolkit::EntityData data(drawing, entity);
      for (int i = 0; i < data.size(); ++i) {
        const toolkit::Group& g = data.at(i);
        out += " " + std::to_string(g.code) + "=";
        switch (toolkit::FormOfGroupCode(g.code)) {
          case toolkit::GroupForm::kReal: out += Num(g.real); break;
          case toolkit::GroupForm::kInteger: out += std::to_string(g.integer); break;
          default: out += platform::Cp932ToUtf8(data.TextOf(g)); break;
        }
      }
      return out + "\n";
    };
    std::string out;
    others.clear();
    for (const toolkit::BlockEntry& block : drawing.blocks) {
      const bool model = block.name == "*MODEL_SPACE";
      if (!model && block.name == "*PAPER_SPACE") continue;
      if (!model) others += "BLOCK " + block.name + "\n";
      for (const toolkit::Entity& entity : block.entities.entities) {
        const int type = entity.header.type;
        if (type == toolkit::kBlock || type == toolkit::kEndBlk) continue;
        if (model) out += describe(entity);
        else others += "  " + describe(entity);
      }
    }
    if (const toolkit::SymbolTable* styles = drawing.FindTable("DIMSTYLE"))
      for (const toolkit::TableEntry& entry : styles->entries) {
        others += "DIMSTYLE " + entry.name;
        for (const toolkit::GroupList::Item& item : entry.groups.items) {
          others += " " + std::to_string(item.code) + "=";
          switch (toolkit::FormOfGroupCode(item.code)) {
            case toolkit::GroupForm::kReal: others += Num(item.real); break;
            case toolkit::GroupForm::kInteger: others += std::to_string(item.integer); break;
            default: others += item.text; break;
          }
        }
        others += "\n";
      }
    session.Close();
    return out;
  }

  // The drawing the writer fills from `doc` with these settings, handed to
  // `look` before the session closes.
  void WithWrittenDrawing(const DwgWriteSettings& settings,
                          const std::function<void(const toolkit::DwgDrawing&)>& look) {
    CDwgSession session(environment);
    ASSERT_TRUE(session.Init(false));
    ASSERT_EQ(session.CreateDocument(), 0);
    CDwgWriter writer;
    writer.UseSettings(settings);
    writer.SetTarget(&doc, &session, nullptr);
    ASSERT_EQ(writer.Run(), 1);
    look(*session.drawing());
    session.Close();
  }

  // A straight dimension whose text was moved to (40, 10).
  void AddMovedTextDimension() {
    document::DimensionValues v = document::StraightDimensionValues();
    v.dimflag = document::dim::kKeepText;
    v.text_x = 40, v.text_y = 10, v.alignment = 0;
    geometry::RecordBuffer run;
    ASSERT_GT(document::MakeDimension(doc, v, &run), 0);
    ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
  }

  // The "DSTYLE" items of the DIMENSION lines of `all` as code=value.
  static std::string Overrides(const std::string& all) {
    std::string out;
    std::size_t at = 0;
    while ((at = all.find("1000=DSTYLE 1002={", at)) != std::string::npos) {
      const std::size_t end = all.find(" 1002=}", at);
      std::string items = all.substr(at + 19, end - at - 19);
      // " 1070=41 1040=3" becomes "41=3".
      std::string compact;
      std::size_t p = 0;
      while (p < items.size()) {
        const std::size_t code_at = items.find('=', p) + 1;
        const std::size_t code_end = items.find(' ', code_at);
        const std::size_t value_at = items.find('=', code_end) + 1;
        std::size_t value_end = items.find(' ', value_at);
        if (value_end == std::string::npos) value_end = items.size();
        compact += (compact.empty() ? "" : " ") + items.substr(code_at, code_end - code_at) + "=" +
                   items.substr(value_at, value_end - value_at);
        p = value_end;
      }
      out += compact + "\n";
      at = end;
    }
    return out;
  }

  // Only the groups of `codes` of entities of one kind, one line each.
  std::string Only(const std::string& all, const std::string& kind, std::vector<int> codes) {
    std::string out;
    std::size_t at = 0;
    while (at < all.size()) {
      const std::size_t end = all.find('\n', at);
      const std::string line = all.substr(at, end - at);
      at = end + 1;
      if (line.rfind(kind + " ", 0) != 0) continue;
      std::string picked;
      for (int code : codes) {
        const std::string key = " " + std::to_string(code) + "=";
        const std::size_t p = line.find(key);
        if (p == std::string::npos) continue;
        const std::size_t stop = line.find(' ', p + 1);
        picked += (picked.empty() ? "" : " ") + line.substr(p + 1, stop == std::string::npos ? std::string::npos : stop - p - 1);
      }
      out += picked + "\n";
    }
    return out;
  }

  void Add(std::vector<PrimitiveRecord> records) {
    ASSERT_GE(doc.AddPrimitive(static_cast<int>(records.size()), records.data()), 0);
  }

  // A polyline of the given members (records after the head).
  void AddPolyline(bool closed, const std::vector<PrimitiveRecord>& members) {
    std::vector<PrimitiveRecord> records(members.size() + 1);
    double xs[2] = {0, 1}, ys[2] = {0, 0};
    ASSERT_GT(doc.MakePolyline(records.data(), 2, xs, ys, 0, closed ? f::polyline::kClosed : 0, 0, 0, 0), 0);
    std::copy(members.begin(), members.end(), records.begin() + 1);
    records[0].set_nrec(static_cast<std::uint16_t>(records.size()));
    Add(records);
  }
  std::vector<PrimitiveRecord> Line(double x1, double y1, double x2, double y2) {
    std::vector<PrimitiveRecord> r(1);
    doc.MakeLine(r.data(), x1, y1, x2, y2, 0, 0);
    r[0].set_flag(geometry::kFlagMember);
    return r;
  }
  std::vector<PrimitiveRecord> Arc(double x, double y, double radius, double s, double e, bool reversed) {
    std::vector<PrimitiveRecord> r(2);
    doc.MakeArc(r.data(), x, y, radius, s, e, 0, 0);
    r[0].set_flag(geometry::kFlagMember | (reversed ? geometry::kFlagReversed : 0));
    return r;
  }
  static std::vector<PrimitiveRecord> Join(std::initializer_list<std::vector<PrimitiveRecord>> parts) {
    std::vector<PrimitiveRecord> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  void Add3DPolygon(std::vector<double> xs, std::vector<double> ys, std::vector<double> zs) {
    std::vector<PrimitiveRecord> records(xs.size() + 2);
    const int n = doc.Make3DPolyline(records.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                                     zs.data(), f::polyline::kClosed);
    ASSERT_GT(n, 0);
    records.resize(n);
    Add(records);
  }

  // A text made as the reader makes one, then changed by `tweak`.
  void AddText(const std::string& utf8, double x, double y, double height, double angle, int alignment,
               const std::function<void(PrimitiveRecord*)>& tweak = {}) {
    const std::string cp932 = platform::Utf8ToCp932(utf8);
    std::vector<PrimitiveRecord> records(geometry::TextRecordCount(cp932.size()) + 2);
    document::TextStylesForDocument& styles = document::DocumentTextStyles();
    styles.PushTextSetting();
    document::CurrentTextSetting& current = styles.CurrentSetting();
    current.style = document::TextStyle{};
    text::SetStyleDouble(&current.style, text::style_field::kHeight, height);
    current.angle = angle;
    current.alignment = alignment;
    const int n = doc.MakeText(records.data(), cp932, x, y, 0);
    styles.PopTextSetting();
    ASSERT_GT(n, 0);
    records.resize(n);
    if (tweak) tweak(records.data());
    Add(records);
  }

  // A leader through the points with an arrow of shape 1 and its text 10
  // right of and 5 above the last point.
  void AddLeader(std::vector<double> xs, std::vector<double> ys, const std::string& text, int alignment) {
    document::LeaderValues v;
    v.arrowstyle1 = 1;
    v.text_x = xs.back() + 10, v.text_y = ys.back() + 5;
    v.xs = std::move(xs), v.ys = std::move(ys);
    v.alignment = alignment;
    v.text = text;
    geometry::RecordBuffer run;
    ASSERT_GT(document::MakeLeader(doc, v, &run), 0);
    ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  ExchangeEnvironment environment;
  document::COrvaneDoc doc;
  std::string others;
};

TEST_F(WriterEntitiesTest, EllipsesPutTheirMajorAxisFirst) {
  std::vector<PrimitiveRecord> r(2);
  ASSERT_GT(doc.MakeEllipse(r.data(), 1, 2, 10, 20, 30, 0, 0), 0);
  Add(r);
  // An elliptic arc whose end lies below its start runs on past 360.
  ASSERT_GT(doc.MakeEllipticArc(r.data(), 0, 0, 20, 10, 0, 300, 60, 0, 0), 0);
  Add(r);
  EXPECT_EQ(Only(Convert(), "ELLIPSE", {11, 21, 31, 40, 41, 42}),
            "11=" + Num(20 * std::cos(120 * M_PI / 180)) + " 21=" + Num(20 * std::sin(120 * M_PI / 180)) +
                " 31=0 40=0.5 41=0 42=" + Num(2 * M_PI) + "\n" + "11=20 21=0 31=0 40=0.5 41=" +
                Num(300 * M_PI / 180) + " 42=" + Num(420 * M_PI / 180) + "\n");
  DwgWriteSettings old;
  old.version = 1;
  // Before AC1012: a closed polyline through the ellipse's points.
  const std::string r12 = Convert(old);
  EXPECT_EQ(r12.find("ELLIPSE"), std::string::npos);
  EXPECT_NE(r12.find("POLYLINE 1 c5 66=1 10=0 20=0 30=0 70=1\nVERTEX"), std::string::npos) << r12;
}

TEST_F(WriterEntitiesTest, PolylinesGiveVerticesWithBulges) {
  const struct {
    const char* name;
    bool closed;
    std::vector<PrimitiveRecord> members;
    std::string expected;
  } cases[] = {
      // One counter-clockwise quarter arc: two vertices, the first with
      // bulge tan(pi/8).
      {"quarter arc", false, Arc(0, 0, 10, 0, 90, false),
       "70=0\n10=10 20=0 42=0.414214 70=0\n10=0 20=10 70=0\n"},
      // Four lines closed: the closing line is the closed flag.
      {"closed square", true,
       Join({Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10), Line(0, 10, 0, 0)}),
       "70=1\n10=0 20=0 70=0\n10=10 20=0 70=0\n10=10 20=10 70=0\n10=0 20=10 70=0\n"},
      // Closed by a clockwise half circle from (10,10) back to (0,0): the
      // last vertex is at its end angle's point with a negative bulge.
      {"reversed closing arc", true,
       Join({Line(0, 0, 10, 0), Line(10, 0, 10, 10), Arc(5, 5, std::sqrt(50.0), 225, 45, true)}),
       "70=1\n10=0 20=0 70=0\n10=10 20=0 70=0\n10=10 20=10 42=-1 70=0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.InitDrawingData());
    AddPolyline(c.closed, c.members);
    const std::string all = Convert();
    EXPECT_EQ(Only(all, "POLYLINE", {70}) + Only(all, "VERTEX", {10, 20, 42, 70}), c.expected);
    EXPECT_NE(all.find("SEQEND"), std::string::npos);
  }
}

TEST_F(WriterEntitiesTest, ClosedPolygonsBecomeFacesTrianglesOrPolylines) {
  // A triangle: the fourth corner repeats the third.
  Add3DPolygon({0, 4, 0, 0}, {0, 0, 4, 0}, {1, 1, 2, 1});
  EXPECT_EQ(Only(Convert(), "3DFACE", {10, 11, 12, 13, 32, 33}), "10=0 11=4 12=0 13=0 32=2 33=2\n");
  // A hexagon: four triangles when every polygon is divided, else a 3D
  // polyline of six vertices with flags 9.
  ASSERT_TRUE(doc.InitDrawingData());
  std::vector<double> xs, ys, zs;
  for (int i = 0; i <= 6; ++i) {
    xs.push_back(10 * std::cos(i * M_PI / 3));
    ys.push_back(10 * std::sin(i * M_PI / 3));
    zs.push_back(0);
  }
  Add3DPolygon(xs, ys, zs);
  DwgWriteSettings divide;
  divide.div_poly_tri = 1;
  const std::string divided = Convert(divide);
  // The diagonals are invisible edges.
  EXPECT_EQ(Only(divided, "3DFACE", {70}), "70=1\n70=13\n70=13\n70=1\n") << divided;
  const std::string whole = Convert();
  EXPECT_EQ(Only(whole, "POLYLINE", {70}), "70=9\n");
  EXPECT_EQ(Only(whole, "VERTEX", {70}), "70=32\n70=32\n70=32\n70=32\n70=32\n70=32\n");
  // Two corners only: nothing.
  ASSERT_TRUE(doc.InitDrawingData());
  Add3DPolygon({0, 4, 0}, {0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Convert(), "");
}

TEST_F(WriterEntitiesTest, FacesWithHolesBecomeTrianglesOrTheirPolygons) {
  const auto square = [&](double x0, double y0, double size) {
    std::vector<double> xs = {x0, x0 + size, x0 + size, x0, x0}, ys = {y0, y0, y0 + size, y0 + size, y0},
                        zs(5, 0.0);
    std::vector<PrimitiveRecord> records(7);
    const int n = doc.Make3DPolyline(records.data(), 5, xs.data(), ys.data(), zs.data(), f::polyline::kClosed);
    records.resize(n);
    return records;
  };
  std::vector<PrimitiveRecord> face(1);
  face[0].set_type(geometry::OBJ_3DHOLE);
  face[0].set_attr(1);
  face[0].set_color(1);
  geometry::Set(face.data(), f::hole3d::nHole, 1);
  for (const auto& loop : {square(0, 0, 10), square(3, 3, 4)}) face.insert(face.end(), loop.begin(), loop.end());
  face[0].set_nrec(static_cast<std::uint16_t>(face.size()));
  Add(face);
  const std::string triangles = Convert();
  EXPECT_EQ(triangles.find("POLYLINE"), std::string::npos) << triangles;
  EXPECT_GE(Only(triangles, "3DFACE", {70}).size(), 8u * 5) << triangles;  // 8 triangles or more
  DwgWriteSettings whole;
  whole.div_hole_tri = 0;
  EXPECT_EQ(Only(Convert(whole), "3DFACE", {10, 20}), "10=0 20=0\n10=3 20=3\n");
}

TEST_F(WriterEntitiesTest, LayersColoursAndPackages) {
  std::vector<PrimitiveRecord> line(1);
  doc.MakeLine(line.data(), 0, 0, 1, 1, 0, 0);
  line[0].set_attr(255);
  line[0].set_color(2);
  Add(line);
  // Layer 1's colour in the file is 1; drawing colour 2 is file colour 1.
  doc.layer_table()[1].Set<std::uint16_t>(document::layer_entry::kColor, 1);
  line[0].set_attr(1);
  Add(line);
  line[0].set_color(1);
  Add(line);
  // A plain package writes its members.
  std::vector<PrimitiveRecord> package(3);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(3);
  doc.MakeLine(package.data() + 1, 5, 5, 6, 6, 0, 0);
  doc.MakeLine(package.data() + 2, 7, 7, 8, 8, 0, 0);
  package[1].set_attr(255);
  package[2].set_attr(255);
  Add(package);
  DwgWriteSettings by_layer;
  by_layer.use_by_layer_color = 1;
  EXPECT_EQ(Only(Convert(by_layer), "LINE", {10}), "10=0\n10=0\n10=0\n10=5\n10=7\n");
  const std::string all = Convert(by_layer);
  EXPECT_NE(all.find("LINE 0 c1 "), std::string::npos) << all;   // layer 255 is "0"
  EXPECT_NE(all.find("LINE 1 c256 "), std::string::npos) << all;  // same colour as its layer
  EXPECT_NE(all.find("LINE 1 c5 "), std::string::npos) << all;
}

TEST_F(WriterEntitiesTest, LayersWrittenByTheOutputSetting) {
  doc.layer_table()[9].set_name("NAMED");
  std::vector<PrimitiveRecord> line(1);
  doc.MakeLine(line.data(), 0, 0, 1, 1, 0, 0);
  line[0].set_attr(4);
  Add(line);
  const struct {
    int layer_out;
    int layers;  // LAYER entries besides "0"
  } cases[] = {{0, 254}, {1, 2}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer_out);
    DwgWriteSettings settings;
    settings.layer_out = c.layer_out;
    WithWrittenDrawing(settings, [&](const toolkit::DwgDrawing& drawing) {
      EXPECT_EQ(static_cast<int>(drawing.FindTable("LAYER")->entries.size()) - 1, c.layers);
    });
  }
}

// Layer names of 32 bytes, as a layer named by its number and its name
// may go out (layer 9 of 15 double-byte characters, "9_" before them), and
// (layer 10 of 14 and a letter, "10_" before them), for
// Release 12 and before, which holds 31 bytes: cut at a whole character, so
// that the DWG is written; a later release keeps all 32. The R12 DWG save
// failed on the first such name.
TEST_F(WriterEntitiesTest, Release12LayerNamesFitInThirtyOneBytes) {
  doc.layer_table()[9].set_name(platform::Utf8ToCp932("層層層層層層層層層層層層層層層"));
  doc.layer_table()[10].set_name(platform::Utf8ToCp932("壁壁壁壁壁壁壁壁壁壁壁壁壁壁A"));
  std::vector<PrimitiveRecord> line(1);
  doc.MakeLine(line.data(), 0, 0, 1, 1, 0, 0);
  for (int layer : {9, 10}) {
    line[0].set_attr(static_cast<std::uint16_t>(layer));
    Add(line);
  }
  const struct {
    int version;
    std::string layers;  // UTF-8, besides "0", each ended by "|"
  } cases[] = {
      {1, "9_層層層層層層層層層層層層層層|10_壁壁壁壁壁壁壁壁壁壁壁壁壁壁|"},
      {3, "9_層層層層層層層層層層層層層層層|10_壁壁壁壁壁壁壁壁壁壁壁壁壁壁A|"},
      {0, "9_層層層層層層層層層層層層層層|10_壁壁壁壁壁壁壁壁壁壁壁壁壁壁|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    DwgWriteSettings settings;
    settings.version = c.version;
    settings.layer_name = 2;
    WithWrittenDrawing(settings, [&](const toolkit::DwgDrawing& drawing) {
      std::string layers;
      for (const toolkit::TableEntry& e : drawing.FindTable("LAYER")->entries)
        if (e.name != "0") layers += platform::Cp932ToUtf8(e.name) + "|";
      EXPECT_EQ(layers, c.layers);
      std::string bytes;
      binary::DwgError error;
      EXPECT_TRUE(binary::WriteDwg(drawing, &bytes, &error)) << error.text;
    });
  }
}

TEST_F(WriterEntitiesTest, TextsTakeJustificationWidthAndRotation) {
  const auto vertical = [](PrimitiveRecord* r) { geometry::Set(r, tf::tateflag, 1); };
  const auto italic_face = [](PrimitiveRecord* r) {
    geometry::Set(r, tf::fonttype, 1);
    geometry::Set(r, tf::italic, 1);
    geometry::Set(r, tf::katamuki, 5.0);
    geometry::SetText(r, tf::facename, "Serif");
  };
  const auto spaced = [](PrimitiveRecord* r) {
    geometry::Set(r, tf::haba, 3.0);
    geometry::Set(r, tf::kankaku, 1.0);
  };
  const struct {
    const char* name;
    std::string text;
    int alignment;
    int fit;
    std::function<void(PrimitiveRecord*)> tweak;
    std::string expected;  // 1, 7, 40, 41, 50, 51, 72, 73, 10, 20, 11, 21
  } cases[] = {
      // Fitted between the ends of its base line: 2 single-byte
      // characters of width 1 over height 2.
      {"fitted", "AB", 0, 1, {}, "1=AB 7=VELMOR 40=2 41=0.5 50=0 51=0 72=5 73=0 10=0 20=0 11=2 21=0\n"},
      {"centre middle", "AB", 5, 0, {}, "1=AB 7=VELMOR 40=2 41=1 50=0 51=0 72=1 73=2 10=-1 20=-1 11=0 21=0\n"},
      // Width factor (w + s) / h.
      {"spaced", "AB", 0, 0, spaced, "1=AB 7=VELMOR 40=2 41=2 50=0 51=0 72=0 73=0 10=0 20=0 11=0 21=0\n"},
      {"vertical", "AB", 0, 0, vertical, "1=AB 7=VEZUDARAZA 40=2 41=1 50=90 51=0 72=0 73=0"},
      {"italic outline font", "AB", 0, 0, italic_face, "1=AB 7=SERIF 40=2 41=1 50=0 51=15 72=0 73=0"},
      // Three lines at the base line: the first two pitches above.
      {"three lines", "A\r\nB\r\nC", 0, 0, {},
       "1=A 7=VELMOR 40=2 41=1 50=0 51=0 72=0 73=0 10=0 20=4 11=0 21=4\n"
       "1=B 7=VELMOR 40=2 41=1 50=0 51=0 72=0 73=0 10=0 20=2 11=0 21=2\n"
       "1=C 7=VELMOR 40=2 41=1 50=0 51=0 72=0 73=0 10=0 20=0 11=0 21=0\n"},
      {"empty middle line", "A\r\n\r\nC", 0, 0, {},
       "1=A 7=VELMOR 40=2 41=1 50=0 51=0 72=0 73=0 10=0 20=4 11=0 21=4\n"
       "1=C 7=VELMOR 40=2 41=1 50=0 51=0 72=0 73=0 10=0 20=0 11=0 21=0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.InitDrawingData());
    AddText(c.text, 0, 0, 2, 0, c.alignment, c.tweak);
    DwgWriteSettings settings;
    settings.text_fit = c.fit;
    const std::string got = Only(Convert(settings), "TEXT", {1, 7, 40, 41, 50, 51, 72, 73, 10, 20, 11, 21});
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << got;
  }
}

TEST_F(WriterEntitiesTest, BoxTextsBreakAtTheBoxWidth) {
  AddText("ABCDEFGH", 0, 0, 2, 0, 0, [](PrimitiveRecord* r) {
    geometry::Set(r, tf::rectflag, 1);
    geometry::Set(r, tf::x1, 5.0);
  });
  DwgWriteSettings settings;
  settings.text_fit = 0;
  // Characters one wide: five fit in the box; lines a pitch of 2 apart.
  EXPECT_EQ(Only(Convert(settings), "TEXT", {1, 10, 20}), "1=ABCDE 10=0 20=-2\n1=FGH 10=0 20=-4\n");
}

TEST_F(WriterEntitiesTest, EmptyAndNonFiniteTextsAreLeftOut) {
  AddText("AB", 0, 0, 2, 0, 0, [](PrimitiveRecord* r) { geometry::Set(r, tf::x, std::nan("")); });
  AddText("AB", 0, 0, 2, 0, 0, [](PrimitiveRecord* r) { geometry::Set(r, tf::takasa, 0.0); });
  EXPECT_EQ(Convert(), "");
}

TEST_F(WriterEntitiesTest, StylesAreNamedUniquelyAfterTheirFaces) {
  AddText("AB", 0, 0, 2, 0, 0, [](PrimitiveRecord* r) {
    geometry::Set(r, tf::fonttype, 1);
    geometry::SetText(r, tf::facename, "Standard");
  });
  const std::string all = Convert();
  EXPECT_NE(all.find("7=STANDARD1 "), std::string::npos) << all;
  // "Shape:" settings rename a face's style.
  profile.WriteString("DWGWrite", "Shape:VELMOR", "MAIN");
  AddText("CD", 0, 0, 2, 0, 0);
  EXPECT_NE(Convert().find("7=MAIN "), std::string::npos);
}

// The settings keep texts in UTF-8, as the environment file reads and
// writes them; line-type and face names of the drawing are CP932.
TEST_F(WriterEntitiesTest, JapaneseLineTypeAndFaceMappingsAreSettingsTexts) {
  using platform::Utf8ToCp932;
  doc.ltype_table()[6].set_name(Utf8ToCp932("破線ソ"));
  AddText("AB", 0, 0, 2, 0, 0, [](PrimitiveRecord* r) {
    geometry::Set(r, tf::fonttype, 1);
    geometry::SetText(r, tf::facename, Utf8ToCp932("ＭＳ 明朝"));
  });
  profile.WriteString("DWGWrite", "LType:破線ソ", "ハセン表");
  profile.WriteString("DWGWrite", "Shape:ＭＳ 明朝", "明朝体");
  DwgWriteSettings settings;
  DwgOutTables tables = BuildOutTables(doc, settings, &profile);
  EXPECT_EQ(tables.linetypes[6].output, Utf8ToCp932("ハセン表"));
  ASSERT_EQ(tables.styles.size(), 3u);
  EXPECT_EQ(tables.styles[2].output, Utf8ToCp932("明朝体"));
  // Names typed on the sheet are stored under the same keys, readable.
  tables.linetypes[6].output = Utf8ToCp932("点線ﾃﾝ");
  tables.styles[2].output = Utf8ToCp932("ゴシック能");
  SaveOutTables(&profile, tables);
  EXPECT_EQ(profile.GetString("DWGWrite", "LType:破線ソ", ""), "点線ﾃﾝ");
  EXPECT_EQ(profile.GetString("DWGWrite", "Shape:ＭＳ 明朝", ""), "ゴシック能");
  EXPECT_EQ(profile.GetString("DWGWrite", "LType:" + Utf8ToCp932("破線ソ"), "none"), "none");
  EXPECT_EQ(profile.GetString("DWGWrite", "Shape:" + Utf8ToCp932("ＭＳ 明朝"), "none"), "none");
  const DwgOutTables again = BuildOutTables(doc, settings, &profile);
  EXPECT_EQ(again.linetypes[6].output, Utf8ToCp932("点線ﾃﾝ"));
  EXPECT_EQ(again.styles[2].output, Utf8ToCp932("ゴシック能"));
}

TEST_F(WriterEntitiesTest, DimensionsAreWrittenAsTheirLinesMarksAndText) {
  document::DimensionValues v = document::StraightDimensionValues();
  geometry::RecordBuffer run;
  ASSERT_GT(document::MakeDimension(doc, v, &run), 0);
  ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
  const std::string all = Convert();
  // An aligned dimension (1) whose block is its own (0x20): P2, the
  // measured points, its text's middle over the middle of the line.
  EXPECT_EQ(Only(all, "DIMENSION", {2, 10, 20, 11, 70, 3, 13, 23, 14, 24}),
            "2=*D0 10=100 20=0 11=50 70=33 3=DIMSTYLE001 13=0 23=-20 14=100 24=-20\n")
      << all;
  // A dimension line of no length: nothing that is not a number.
  ASSERT_TRUE(doc.InitDrawingData());
  v.x2 = v.x1, v.y2 = v.y1, v.ex2 = v.ex1, v.ey2 = v.ey1;
  geometry::RecordBuffer zero;
  ASSERT_GT(document::MakeDimension(doc, v, &zero), 0);
  ASSERT_GE(doc.AddPrimitive(zero.count(), zero.data()), 0);
  const std::string degenerate = Convert();
  EXPECT_EQ(degenerate.find("nan"), std::string::npos) << degenerate;
  EXPECT_EQ(degenerate.find("inf"), std::string::npos) << degenerate;
  // A dimension that names no dimension line gives nothing.
  ASSERT_TRUE(doc.InitDrawingData());
  run[1].set_type(geometry::OBJ2_ARRP);
  ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
  EXPECT_EQ(Convert(), "");
}

// An angular dimension and an arc-length one (kind 6) over the same arc:
// both go out as the angular dimension of three points they are drawn as
// (70 = 5 | 0x20), point 10 a third of the way along the arc, the measured
// points 13 and 14 and the centre 15. DXF before AC1018 has no arc length:
// the arc-length dimension carries the length it shows as its text, so
// that a reader measuring the DIMENSION again shows the length, not the
// angle; written as a linear dimension of no points it read back as a
// dimension of length 0 at the origin.
TEST_F(WriterEntitiesTest, AngularAndArcLengthDimensionsPointAtAThirdOfTheirSweep) {
  for (const int kind : {3, 6}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(doc.InitDrawingData());
    document::DimensionValues v = document::StraightDimensionValues();
    v.dimid = static_cast<std::uint8_t>(kind);
    v.cx = 1.5, v.cy = -2.25;
    const double a1 = 350 * M_PI / 180, a2 = 10 * M_PI / 180;
    v.x1 = v.cx + 10 * std::cos(a1), v.y1 = v.cy + 10 * std::sin(a1);
    v.x2 = v.cx + 10 * std::cos(a2), v.y2 = v.cy + 10 * std::sin(a2);
    v.ex1 = v.cx + 5 * std::cos(a1), v.ey1 = v.cy + 5 * std::sin(a1);
    v.ex2 = v.cx + 5 * std::cos(a2), v.ey2 = v.cy + 5 * std::sin(a2);
    v.value = kind == 3 ? 20 : 10 * 20 * M_PI / 180;
    geometry::RecordBuffer run;
    ASSERT_GT(document::MakeDimension(doc, v, &run), 0);
    ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
    std::string shown;
    for (int i = 0; i < run.count(); ++i)
      if (run[i].type() == geometry::OBJ_NUMTEXT) {
        int breaks = 0;
        doc.GetTextString(&run[i], &shown, &breaks);
        break;
      }
    ASSERT_FALSE(shown.empty());
    // 350 to 10 sweeps 20 degrees: point 10 at 356.67 degrees.
    const double phi = (350 + 20.0 / 3) * M_PI / 180;
    std::string expected = "10=" + Num(v.cx + 10 * std::cos(phi)) + " 20=" + Num(v.cy + 10 * std::sin(phi)) +
                           " 70=37 13=" + Num(v.ex1) + " 23=" + Num(v.ey1) + " 14=" + Num(v.ex2) + " 24=" +
                           Num(v.ey2) + " 15=1.5 25=-2.25";
    if (kind == 6) expected += " 1=" + shown;
    EXPECT_EQ(Only(Convert(), "DIMENSION", {10, 20, 70, 13, 23, 14, 24, 15, 25, 1}), expected + "\n");
  }
}

TEST(DwgDimStylesTest, NamesArrowBlocksAndDifferences) {
  EXPECT_EQ(DimStyleName(1), "DIMSTYLE001");
  EXPECT_EQ(DimStyleName(42), "DIMSTYLE042");
  EXPECT_EQ(DimStyleName(1000), "DIMSTYLE000");
  const struct {
    int style;
    double width, length;
    const char* name;  // nullptr: none
  } arrows[] = {{4, 2.5, 7.5, "_OPEN"}, {4, 5, 2.5, "_OPEN90"}, {0, 1, 1, "_NONE"},  {1, 1, 1, "_ORIGIN"},
                {3, 1, 1, "_DOT"},      {5, 1, 1, "_CLOSED"},   {8, 1, 1, "_BOXBLANK"}, {9, 1, 1, "_BOXBLANK"},
                {7, 1, 1, nullptr},     {13, 1, 1, nullptr},    {-1, 1, 1, nullptr}};
  for (const auto& c : arrows) {
    std::string name;
    EXPECT_EQ(GetArrowBlockName(c.style, c.width, c.length, &name), c.name != nullptr) << c.style;
    if (c.name) {
      EXPECT_EQ(name, c.name);
    }
  }
  DimStyleValues style;
  style.arrow_width[0] = style.arrow_width[1] = 2;
  style.face = "MS Gothic";
  const struct {
    const char* what;
    std::function<void(DimStyleValues*)> change;
    int points;
  } differences[] = {
      {"gap", [](DimStyleValues* v) { v->gap = 1; }, 1},
      {"one arrow style", [](DimStyleValues* v) { v->arrow_style[1] = 5; }, 5},
      {"arrow style and gap", [](DimStyleValues* v) { v->arrow_style[1] = 5, v->gap = 1; }, 6},
      {"both arrow widths", [](DimStyleValues* v) { v->arrow_width[0] = v->arrow_width[1] = 3; }, 6},
      {"widths of a dimension without arrows", [](DimStyleValues* v) { v->arrow_width[0] = 3, v->has_arrows = false; }, 0},
      {"face of the vector font", [](DimStyleValues* v) { v->face = "other"; }, 0},
      {"face of an outline font", [](DimStyleValues* v) { v->face = "other", v->font_kind = 1; }, 3},
      {"face in other case", [](DimStyleValues* v) { v->face = "ms gothic", v->font_kind = 1; }, 0},
      {"text height", [](DimStyleValues* v) { v->text_height = 2; }, 3},
  };
  for (const auto& c : differences) {
    DimStyleValues dimension = style;
    c.change(&dimension);
    EXPECT_EQ(DimStyleDifference(dimension, style), c.points)
        << c.what;
  }
}

TEST_F(WriterEntitiesTest, DimensionsShareAStyleWithinADifferenceOfFive) {
  const struct {
    const char* what;
    std::function<void(document::DimensionValues*)> change;
    const char* styles;
  } cases[] = {
      {"gap", [](document::DimensionValues* v) { v->textgap = 5; }, "3=DIMSTYLE001\n3=DIMSTYLE001\n"},
      {"arrow style of one end", [](document::DimensionValues* v) { v->arrowstyle2 = 5; }, "3=DIMSTYLE001\n3=DIMSTYLE001\n"},
      {"arrow style and gap", [](document::DimensionValues* v) { v->arrowstyle2 = 5, v->textgap = 5; },
       "3=DIMSTYLE001\n3=DIMSTYLE002\n"},
      {"both arrow widths", [](document::DimensionValues* v) { v->s1arr1 = v->s1arr2 = 4; },
       "3=DIMSTYLE001\n3=DIMSTYLE002\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(doc.InitDrawingData());
    document::DimensionValues v = document::StraightDimensionValues();
    for (int i = 0; i < 2; ++i) {
      geometry::RecordBuffer run;
      ASSERT_GT(document::MakeDimension(doc, v, &run), 0);
      ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
      c.change(&v);
      v.y1 = v.y2 = 50;
    }
    const std::string all = Convert();
    EXPECT_EQ(Only(all, "DIMENSION", {3}), c.styles) << others;
    // The second differs from its style: its "DSTYLE" says how.
    if (std::string(c.what) == "gap") {
      EXPECT_NE(Overrides(all).find("147=5"), std::string::npos) << all;
    }
  }
  // The style holds what the first dimension has: arrow length (open
  // arrows), extension line offset and extension, text gap.
  EXPECT_NE(others.find("DIMSTYLE DIMSTYLE001 41=3 42=2 43=1000 44=1 "), std::string::npos) << others;
  EXPECT_NE(others.find(" 147=2 "), std::string::npos) << others;
  EXPECT_NE(others.find(" 5=_OPEN"), std::string::npos) << others;
  // A drawing without dimensions writes no style of its own.
  ASSERT_TRUE(doc.InitDrawingData());
  AddText("A", 0, 0, 2, 0, 0);
  Convert();
  EXPECT_EQ(others.find("DIMSTYLE0"), std::string::npos) << others;
}

TEST_F(WriterEntitiesTest, ArrowheadsInsertArrowBlocksDefinedOnce) {
  document::DimensionValues v = document::StraightDimensionValues();
  v.arrowstyle1 = v.arrowstyle2 = 5;
  for (int i = 0; i < 2; ++i) {
    geometry::RecordBuffer run;
    ASSERT_GT(document::MakeDimension(doc, v, &run), 0);
    ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
    v.y1 = v.y2 = 50;
  }
  DwgWriteSettings r14;
  r14.version = 3;
  std::string all = Convert(r14);
  // One "_CLOSED" block for both dimensions: its four lines of unit size,
  // BYBLOCK on layer 0.
  EXPECT_EQ(others.find("BLOCK _CLOSED"), others.rfind("BLOCK _CLOSED")) << others;
  EXPECT_NE(others.find("BLOCK _CLOSED\n  LINE 0 c0 lBYBLOCK 10=-1 20=0.166667 30=0 11=0 21=0 31=0\n"
                        "  LINE 0 c0 lBYBLOCK 10=0 20=0 30=0 11=-1 21=-0.166667 31=0\n"),
            std::string::npos)
      << others;
  // The arrowheads: scaled by the length, turned to point outwards.
  EXPECT_NE(others.find("  INSERT 1 c0 lBYBLOCK 2=_CLOSED 10=0 20=0 30=0 41=3 42=3 43=3 50=180"), std::string::npos)
      << others;
  EXPECT_NE(others.find("  INSERT 1 c0 lBYBLOCK 2=_CLOSED 10=100 20=0 30=0 41=3 42=3 43=3 50=0"), std::string::npos)
      << others;
  // Equal styles: DIMBLK by name, no DIMSAH.
  std::string overrides = Overrides(all);
  EXPECT_NE(overrides.find("5=_CLOSED"), std::string::npos) << overrides;
  EXPECT_EQ(overrides.find("173="), std::string::npos) << overrides;

  // Closed and dot: DIMSAH, DIMBLK1 and DIMBLK2.
  ASSERT_TRUE(doc.InitDrawingData());
  v.y1 = v.y2 = 0;
  v.arrowstyle2 = 3;
  geometry::RecordBuffer mixed;
  ASSERT_GT(document::MakeDimension(doc, v, &mixed), 0);
  ASSERT_GE(doc.AddPrimitive(mixed.count(), mixed.data()), 0);
  overrides = Overrides(Convert(r14));
  EXPECT_NE(overrides.find("173=1 174=1"), std::string::npos) << overrides;
  EXPECT_NE(overrides.find("6=_CLOSED 7=_DOT"), std::string::npos) << overrides;
  EXPECT_NE(others.find("BLOCK _DOT\n  POLYLINE"), std::string::npos) << others;

  // Closed filled has no block: filled triangles, no DIMBLK.
  ASSERT_TRUE(doc.InitDrawingData());
  v.arrowstyle1 = v.arrowstyle2 = 7;
  geometry::RecordBuffer filled;
  ASSERT_GT(document::MakeDimension(doc, v, &filled), 0);
  ASSERT_GE(doc.AddPrimitive(filled.count(), filled.data()), 0);
  all = Convert(r14);
  EXPECT_EQ(others.find("INSERT"), std::string::npos) << others;
  EXPECT_NE(others.find("  SOLID 1 c0 lBYBLOCK 10=100 20=0 30=0 11=97 21=1 31=0 12=97 22=-1 32=0 13=100 23=0 33=0"),
            std::string::npos)
      << others;
  EXPECT_EQ(Overrides(all).find(" 5="), std::string::npos) << all;
}

TEST_F(WriterEntitiesTest, DimensionTextsAreMTextFromAC1012On) {
  document::DimensionValues v = document::StraightDimensionValues();
  v.value = 200;  // shown as 200 on a length of 100
  geometry::RecordBuffer run;
  ASSERT_GT(document::MakeDimension(doc, v, &run), 0);
  ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
  DwgWriteSettings settings;
  settings.version = 3;
  const std::string all = Convert(settings);
  EXPECT_NE(others.find("  MTEXT 1 c0 lBYBLOCK 10=50 "), std::string::npos) << others;
  EXPECT_NE(others.find(" 71=5 1={\\A1;200} 7=VELMOR"), std::string::npos) << others;
  EXPECT_NE(Overrides(all).find("144=2"), std::string::npos) << all;
  // Before AC1012 the text is TEXT.
  settings.version = 1;
  Convert(settings);
  EXPECT_EQ(others.find("MTEXT"), std::string::npos) << others;
  EXPECT_NE(others.find("  TEXT 1 c0 lBYBLOCK "), std::string::npos) << others;

  // A value within 1 % of the length writes no DIMLFAC; a text in a colour
  // of its own keeps it and writes DIMCLRT.
  ASSERT_TRUE(doc.InitDrawingData());
  v.value = 100.5;
  geometry::RecordBuffer near;
  ASSERT_GT(document::MakeDimension(doc, v, &near), 0);
  for (int i = 1; i < near.count(); ++i)
    if (near[i].type() == geometry::OBJ_NUMTEXT) near[i].set_color(3);
  ASSERT_GE(doc.AddPrimitive(near.count(), near.data()), 0);
  settings.version = 3;
  const std::string coloured = Convert(settings);
  EXPECT_EQ(Overrides(coloured).find("144="), std::string::npos) << coloured;
  EXPECT_NE(Overrides(coloured).find("178="), std::string::npos) << coloured;
  EXPECT_EQ(others.find("  MTEXT 1 c0 "), std::string::npos) << others;
}

TEST_F(WriterEntitiesTest, AMovedTextIsPlacedAsTheSettingSays) {
  AddMovedTextDimension();
  const struct {
    int setting;
    const char* type;
    std::vector<std::string> present;
    const char* absent;
    const char* attachment;
  } cases[] = {
      // The text kept where it is, the dimension line left alone.
      {0, "70=161", {"279=2", "287=5"}, nullptr, " 71=5 "},
      // The text's base line on the dimension line, lifted by the gap.
      {1, "70=161", {"147=10 ", "287=3"}, "279=", " 71=8 "},
      {2, "70=33", {"287=3"}, "279=", " 71=5 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    DwgWriteSettings settings;
    settings.dim_move_text_width_line = c.setting;
    const std::string all = Convert(settings);
    EXPECT_NE(all.find(c.type), std::string::npos) << all;
    const std::string overrides = Overrides(all);
    for (const std::string& item : c.present) EXPECT_NE(overrides.find(" " + item), std::string::npos) << overrides;
    if (c.absent) {
      EXPECT_EQ(overrides.find(c.absent), std::string::npos) << overrides;
    }
    EXPECT_NE(others.find(c.attachment), std::string::npos) << others;
    // With the text on the line, point 11 is its foot on the line.
    if (c.setting == 1) {
      EXPECT_NE(all.find(" 21=0 31=0 70="), std::string::npos) << all;
    }
  }
}

TEST_F(WriterEntitiesTest, TheFitOfAMovedTextFollowsTheVersion) {
  AddMovedTextDimension();
  // Up to AC1014 the moved text's fit 5; AC1015 none; after it 3.
  const struct {
    int version;
    const char* fit;
  } cases[] = {{0, " 287=5"}, {1, " 287=5"}, {2, " 287=5"}, {3, " 287=5"}, {4, nullptr}, {5, " 287=3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    DwgWriteSettings settings;
    settings.version = c.version;
    const std::string overrides = Overrides(Convert(settings));
    EXPECT_NE(overrides.find(" 279=2"), std::string::npos) << overrides;
    const std::size_t fit = overrides.find(" 287=");
    if (!c.fit) {
      EXPECT_EQ(fit, std::string::npos) << overrides;
    } else {
      EXPECT_EQ(overrides.substr(fit, 6), c.fit) << overrides;
      EXPECT_EQ(overrides.find(" 287=", fit + 1), std::string::npos) << overrides;
    }
  }
}

TEST_F(WriterEntitiesTest, LinesWithLinkedTextsBecomeDimensions) {
  const auto add_pair = [&](double x1, double y1, double x2, double y2, const std::string& text) {
    std::vector<PrimitiveRecord> line = Line(x1, y1, x2, y2);
    line[0].set_flag(0);
    line[0].set_linkno(7);
    Add(line);
    AddText(text, (x1 + x2) / 2, (y1 + y2) / 2, 2, 0, 0, [](PrimitiveRecord* r) { r->set_linkno(7); });
  };
  add_pair(0, 0, 100, 0, "3,600");
  std::string all = Convert();
  // One DIMENSION, aligned, its text where it is: neither LINE nor TEXT.
  EXPECT_EQ(all.find("LINE "), std::string::npos) << all;
  EXPECT_EQ(all.find("TEXT "), std::string::npos) << all;
  EXPECT_EQ(Only(all, "DIMENSION", {2, 70, 13, 14, 50}), "2=*D0 70=161 13=0 14=100\n") << all;
  // Its block: the line and the text, no extension lines, no arrowheads;
  // the "_NONE" block is there for the styles.
  EXPECT_NE(others.find("BLOCK *D0\n  LINE 1 c0 lBYBLOCK 10=0 20=0 30=0 11=100 21=0 31=0\n  MTEXT"), std::string::npos)
      << others;
  EXPECT_EQ(others.find("INSERT"), std::string::npos) << others;
  EXPECT_NE(others.find("BLOCK _NONE\n"), std::string::npos) << others;

  // Vertical, downwards, with "bDimTextVertical": rotated by 270.
  ASSERT_TRUE(doc.InitDrawingData());
  add_pair(0, 100, 0, 0, "1");
  DwgWriteSettings settings;
  settings.dim_text_vertical = 1;
  EXPECT_EQ(Only(Convert(settings), "DIMENSION", {70, 50}), "70=160 50=270\n");
  settings.dim_text_vertical = 0;
  EXPECT_EQ(Only(Convert(settings), "DIMENSION", {70, 50}), "70=161\n");
  // Without "bDimLineToDim" both are written as they are.
  settings.dim_line_to_dim = 0;
  all = Convert(settings);
  EXPECT_EQ(all.find("DIMENSION"), std::string::npos) << all;
  EXPECT_NE(all.find("LINE 1"), std::string::npos) << all;
  EXPECT_NE(all.find("TEXT 1"), std::string::npos) << all;

  // A linked text longer than fifteen records still pairs whole.
  ASSERT_TRUE(doc.InitDrawingData());
  add_pair(0, 0, 100, 0, std::string(900, 'A'));
  all = Convert();
  EXPECT_EQ(Only(all, "DIMENSION", {70}), "70=161\n") << all;
  EXPECT_NE(others.find("{\\A1;AAAA"), std::string::npos);
}

TEST_F(WriterEntitiesTest, LeadersTakeAStyleOfTheirArrow) {
  geometry::RecordBuffer run;
  ASSERT_GT(document::MakeDimension(doc, document::StraightDimensionValues(), &run), 0);
  ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
  document::LeaderValues leader;
  leader.arrowstyle1 = 3;
  leader.sa1 = 1.5, leader.sa2 = 1.5;
  leader.xs = {0, 10};
  leader.ys = {50, 60};
  leader.text_x = 12, leader.text_y = 60;
  leader.text = "N";
  geometry::RecordBuffer leader_run;
  ASSERT_GT(document::MakeLeader(doc, leader, &leader_run), 0);
  // Its text in a colour of its own keeps that colour.
  for (int i = 1; i < leader_run.count(); ++i)
    if (leader_run[i].type() == geometry::OBJ_TEXT) leader_run[i].set_color(3);
  ASSERT_GE(doc.AddPrimitive(leader_run.count(), leader_run.data()), 0);
  const std::string all = Convert();
  EXPECT_EQ(Only(all, "LEADER", {3}), "3=DIMSTYLE002\n") << all;
  EXPECT_EQ(all.find("MTEXT 1 c" + std::to_string(leader_run[0].color())), std::string::npos) << all;
  EXPECT_NE(all.find("MTEXT 1 c" + std::to_string(DefaultFileColor(3))), std::string::npos) << all;
  // It copies the first style's extension lines and gap; its arrow is
  // the leader's (a dot: DIMASZ is its width).
  EXPECT_NE(others.find("DIMSTYLE DIMSTYLE002 41=1.5 42=2 43=1000 44=1 "), std::string::npos) << others;
  EXPECT_NE(others.find(" 147=2 "), std::string::npos) << others;
}

TEST_F(WriterEntitiesTest, LeadersAreLeaderAndMTextFromAC1012On) {
  AddLeader({0, 10, 20, 30}, {0, 10, 10, 10}, "ABC", 10);
  const std::string all = Convert();
  // Three segments: their starts and the end of the last; the text 10
  // right of and 5 above that end.
  EXPECT_EQ(Only(all, "LEADER", {71, 72, 73, 76, 213, 223}), "71=1 72=0 73=0 76=4 213=10 223=5\n") << all;
  EXPECT_NE(all.find("76=4 10=0 20=0 30=0 10=10 20=10 30=0 10=20 20=10 30=0 10=30 20=10 30=0 340="),
            std::string::npos)
      << all;
  // Right and top: attachment 3.
  EXPECT_EQ(Only(all, "MTEXT", {71, 1}), "71=3 1=ABC\n");
  // Before AC1012: the lines and text it is drawn with.
  DwgWriteSettings old;
  old.version = 1;
  const std::string r12 = Convert(old);
  EXPECT_EQ(r12.find("LEADER"), std::string::npos);
  EXPECT_NE(r12.find("LINE 1 c5 10=0 20=0 30=0 11=10 21=10"), std::string::npos) << r12;
}

// What would start a formatting code or a group in an MTEXT is escaped;
// the second byte of a double-byte character, though it is a backslash's
// or a brace's, is not.
TEST(DwgMTextContentsTest, BackslashesAndBracesAreEscapedOutsideDoubleByteCharacters) {
  const struct {
    std::string text, contents;  // UTF-8
  } cases[] = {
      {"ABC", "ABC"},
      {"{仕上} C:\\Files", "\\{仕上\\} C:\\\\Files"},
      {"見積\\Ptotal\\", "見積\\\\Ptotal\\\\"},
      {"一行目\r二行目", "一行目\\P二行目"},
      {"表示ソ能", "表示ソ能"},  // second bytes 0x5C
      {"ｱ{ｲ}", "ｱ\\{ｲ\\}"},       // single-byte kana around braces
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::Cp932ToUtf8(MTextContents(platform::Utf8ToCp932(c.text))), c.contents);
  }
  // A lead byte cut off at the end goes as it is.
  EXPECT_EQ(MTextContents("A\x95"), "A\x95");
}

TEST_F(WriterEntitiesTest, LeaderAndDimensionTextsAreEscapedInTheirMText) {
  AddLeader({0, 10, 20}, {0, 10, 10}, "{A}\\B", 0);
  document::DimensionValues d = document::StraightDimensionValues();
  d.has_text = true;
  d.text = "{1}\\";
  geometry::RecordBuffer dim;
  ASSERT_GT(document::MakeDimension(doc, d, &dim), 0);
  ASSERT_GE(doc.AddPrimitive(dim.count(), dim.data()), 0);
  const std::string all = Convert();
  EXPECT_EQ(Only(all, "MTEXT", {1}), "1=\\{A\\}\\\\B\n");
  EXPECT_NE(others.find("1={\\A1;\\{1\\}\\\\}"), std::string::npos) << others;
}

TEST_F(WriterEntitiesTest, HeaderAndViewportShowThePaperAndLineTypesTheirPatterns) {
  document::PageSettings& page = doc.page_settings();
  page.drawing_scale = 0.01;
  page.paper_width = 420, page.paper_height = 297;
  page.paper_origin_x = 0, page.paper_origin_y = 29700;
  doc.set_grid_spacing(500, 250);
  // Line type 7 without a name, with a pattern; line type 8 without one.
  doc.ltype_table()[7].Set<std::uint16_t>(document::ltype_entry::kPattern, 300);
  doc.ltype_table()[7].Set<std::uint16_t>(document::ltype_entry::kPattern + 2, 150);
  std::vector<PrimitiveRecord> line(1);
  doc.MakeLine(line.data(), -10, -20, 30, 40, 0, 0);
  for (int ltype : {7, 8}) {
    line[0].set_ltype(static_cast<std::uint8_t>(ltype));
    Add(line);
  }
  doc.CalcExtents(0);
  CDwgSession session(environment);
  ASSERT_TRUE(session.Init(false));
  ASSERT_EQ(session.CreateDocument(), 0);
  CDwgWriter writer;
  writer.UseSettings({});
  writer.SetTarget(&doc, &session, nullptr);
  ASSERT_EQ(writer.Run(), 1);
  const toolkit::DwgDrawing& drawing = *session.drawing();
  const auto value = [&](const char* name, int code) {
    const toolkit::GroupList* v = drawing.header.Find(name);
    return v ? Num(toolkit::FormOfGroupCode(code) == toolkit::GroupForm::kReal ? v->Real(code) : v->Integer(code))
             : std::string("none");
  };
  EXPECT_EQ(value("$LIMMIN", 10) + "," + value("$LIMMIN", 20), "0,0");
  EXPECT_EQ(value("$LIMMAX", 10) + "," + value("$LIMMAX", 20), "42000,29700");
  EXPECT_EQ(value("$EXTMIN", 10) + "," + value("$EXTMIN", 20), "-10,-20");
  EXPECT_EQ(value("$EXTMAX", 10) + "," + value("$EXTMAX", 20), "30,40");
  EXPECT_EQ(value("$LTSCALE", 40), "100");
  EXPECT_EQ(value("$TILEMODE", 70), "1");
  const toolkit::TableEntry* active = drawing.FindEntryByName("VPORT", "*ACTIVE");
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(Num(active->groups.Real(12)) + "," + Num(active->groups.Real(22)), "21000,14850");
  EXPECT_EQ(Num(active->groups.Real(40)), "29700");
  EXPECT_EQ(Num(active->groups.Real(41)), Num(420.0 / 297));
  EXPECT_EQ(Num(active->groups.Real(14)) + "," + Num(active->groups.Real(24)), "500,250");
  const toolkit::TableEntry* velmor7 = drawing.FindEntryByName("LTYPE", "VELMOR07");
  ASSERT_NE(velmor7, nullptr);
  EXPECT_EQ(Num(velmor7->groups.Real(40)), "4.5");
  EXPECT_EQ(Num(velmor7->groups.Real(49, 0)) + "," + Num(velmor7->groups.Find(49, 1)->real), "3,-1.5");
  EXPECT_EQ(drawing.FindEntryByName("LTYPE", "VELMOR08"), nullptr);
  session.Close();
}

// Records what a progress window is asked to show.
struct ProgressLog : ui::ProgressWindow {
  std::vector<std::string>* calls;
  explicit ProgressLog(std::vector<std::string>* c) : calls(c) {}
  void OpenProgress(std::string_view m) override { calls->push_back("open " + std::string(m)); }
  void SetProgressMessage(std::string_view) override {}
  void StepProgress(double done, double total) override {
    calls->push_back(std::to_string(static_cast<int>(done)) + "/" + std::to_string(static_cast<int>(total)));
  }
  void CloseProgress() override { calls->push_back("close"); }
};

TEST_F(WriterEntitiesTest, ProgressOnlyWhenAskedForAndNeverInASilentOpen) {
  std::vector<std::string> calls;
  environment.make_progress = [&] { return std::make_unique<ProgressLog>(&calls); };
  std::vector<PrimitiveRecord> line(1);
  doc.MakeLine(line.data(), 0, 0, 1, 1, 0, 0);
  Add(line);
  Add(line);
  Convert();
  EXPECT_EQ(calls, (std::vector<std::string>{"open 図形データを変換中...", "0/2", "1/2", "close"}));
  calls.clear();
  profile.WriteInt("DWGReadWrite", "bDispProgress", 0);
  Convert();
  EXPECT_TRUE(calls.empty());
  profile.WriteInt("DWGReadWrite", "bDispProgress", 1);
  fileio::SessionFlags().quiet_open = true;
  Convert();
  fileio::SessionFlags() = {};
  EXPECT_TRUE(calls.empty());
}

TEST(DwgWriteSettingsTest, StoredValuesAreKeptInRange) {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  const struct {
    int stored;
    int used;
  } versions[] = {{4, 3}, {-1, 0}, {2, 2}};
  for (const auto& v : versions) {
    profile.WriteInt("DWGWrite", "DwgVersion", v.stored);
    EXPECT_EQ(LoadDwgWriteSettings(profile).version, v.used) << v.stored;
  }
  for (const char* text : {"60", "nonsense", "-46"}) {
    profile.WriteString("DWGWrite", "angleItalicObliq", text);
    EXPECT_EQ(LoadDwgWriteSettings(profile).italic_oblique, 15.0) << text;
  }
  profile.WriteString("DWGWrite", "angleItalicObliq", "60");
  profile.WriteInt("DWGWrite", "bRemoveSpace", 1);
  SaveDwgWriteSettings(&profile, LoadDwgWriteSettings(profile));
  EXPECT_EQ(profile.GetString("DWGWrite", "angleItalicObliq", ""), "15.");
  EXPECT_EQ(profile.GetInt("DWGWrite", "DwgVersion", -9), 2);
}

TEST(DwgWriteSettingsTest, MappingKeysMadeFromNamesSurviveTheSettingsFile) {
  document::COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  const std::string odd = "A=B]C\\D" + platform::Utf8ToCp932("壁表");
  doc.ltype_table()[7].set_name(odd);
  DwgOutTables tables = BuildOutTables(doc, DwgWriteSettings{}, nullptr);
  tables.linetypes[7].output = "SEVEN";
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  SaveOutTables(&profile, tables);
  platform::SettingsStore again;
  std::vector<std::string> problems;
  again.MergeText(store.ToText(), &problems);
  EXPECT_TRUE(problems.empty());
  platform::Profile reread{again, "Software\\Test"};
  EXPECT_EQ(BuildOutTables(doc, DwgWriteSettings{}, &reread).linetypes[7].output, "SEVEN");
}

TEST(DwgWriteNamesTest, NamesAreCheckedAgainstTheVersion) {
  const struct {
    std::string utf8;
    int unusable_before_r13;
    int unusable_after;
  } cases[] = {
      {"WALL_1-$", 0, 0},
      {"壁", 1, 0},
      {"ｶﾍﾞ", 1, 0},
      {"FLOOR PLAN", 1, 1},
      {"A.B", 1, 1},
  };
  for (const auto& c : cases) {
    const std::string name = platform::Utf8ToCp932(c.utf8);
    for (int version = 0; version <= 3; ++version)
      EXPECT_EQ(CheckName(name, version), version < 2 ? c.unusable_before_r13 : c.unusable_after)
          << c.utf8 << " " << version;
  }
  std::string name = "FLOOR PLAN";
  EXPECT_TRUE(RemoveSpacesFromName(&name));
  EXPECT_EQ(name, "FLOORPLAN");
  // A double-byte character whose trail byte is a space stays whole.
  name = platform::Utf8ToCp932("間 取");
  RemoveSpacesFromName(&name);
  EXPECT_EQ(name, platform::Utf8ToCp932("間取"));
}

}  // namespace
}  // namespace exchange::dwg
