#include "exchange/jwc/jwc_export.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "exchange/jwc/jwc_import.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace exchange::jwc {
namespace {

namespace gf = geometry::fields;
namespace sf = text::style_field;
using geometry::PrimitiveRecord;

// A drawing at 1:100 on A3 whose paper's lower-left corner is the origin.
struct Drawing {
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;

  Drawing() {
    EXPECT_EQ(doc.InitDrawingData(), 1);
    document::PageSettings& page = doc.page_settings();
    page.drawing_scale = 0.01;
    page.paper_size_index = 4;
    page.paper_width = 420;
    page.paper_height = 297;
    page.paper_origin_x = 0;
    page.paper_origin_y = 29700;
    SetTextSize(3, 3, 0);
  }
  void Attributes(int layer, int color, int ltype = 1, int group = 1) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = static_cast<std::uint16_t>(layer);
    a.color = static_cast<std::uint8_t>(color);
    a.ltype = static_cast<std::uint8_t>(ltype);
    a.group = static_cast<std::uint16_t>(group);
  }
  // Text sizes in drawing millimetres.
  void SetTextSize(double height, double width, double spacing) {
    document::TextStyle& style = styles.CurrentSetting().style;
    text::SetStyleDouble(&style, sf::kHeight, height);
    text::SetStyleDouble(&style, sf::kWidth, width);
    text::SetStyleDouble(&style, sf::kSpacing, spacing);
    style.bytes[sf::kPointUnit] = 0;
    style.bytes[sf::kScaleIndependent] = 0;
  }
  JwcFile Export(const JwcWriteSettings& settings = {}) {
    JwcExporter exporter(doc, settings);
    JwcFile file;
    std::string error;
    EXPECT_TRUE(exporter.Fill(&file, &error)) << error;
    return file;
  }
};

const double kFactor = 420.0 / 518 * 100;  // drawing units per JWC unit

TEST(JwcExport, PensLayersAndTheAuxiliaryLineRule) {
  Drawing d;
  d.Attributes(1, 1);
  d.doc.AddLine(0, 0, 100, 0, 0, 0);
  d.Attributes(5, 2, 2, 17000);
  d.doc.AddLine(0, 0, 100, 0, 0, 0);
  d.Attributes(6, 3, 3, 17000);
  d.doc.AddLine(0, 0, 100, 0, 0, 0);
  d.Attributes(7, 8);  // colour 8: table entry 2... of the run: pen 2
  d.doc.AddLine(0, 0, 100, 0, 0, 0);

  JwcWriteSettings s;
  s.colors[8] = 0;  // a colour whose entry is 0 takes nJwcRed
  s.nJwcRed = 7;
  s.layers[5] = 0x20 + 1;
  s.bHojoGroup = 1;
  const JwcFile f = d.Export(s);
  ASSERT_EQ(f.lines.size(), 4u);
  EXPECT_EQ(f.lines[0].pen, 6);
  EXPECT_EQ(f.lines[0].layer, 0);
  EXPECT_EQ(f.lines[0].line_type, 1);
  EXPECT_EQ(f.lines[1].pen, 6);
  EXPECT_EQ(f.lines[1].layer, 0x20);
  EXPECT_EQ(f.lines[1].line_type, 9);  // group 17000
  EXPECT_EQ(f.lines[2].pen, 5);
  EXPECT_EQ(f.lines[2].layer, 5);
  EXPECT_EQ(f.lines[2].line_type, 9);
  EXPECT_EQ(f.lines[3].pen, 7);
  EXPECT_EQ(f.lines[3].line_type, 1);  // group 1

  // The layer rule alone, and both rules together.
  s.bHojoGroup = 0;
  s.bHojoLayer = 1;
  s.HojoLayer = 6;  // JWC layer 5 + 1
  JwcFile by_layer = d.Export(s);
  EXPECT_EQ(by_layer.lines[1].line_type, 4);
  EXPECT_EQ(by_layer.lines[2].line_type, 9);
  s.bHojoGroup = 1;
  s.HojoGroup = 1;
  by_layer = d.Export(s);
  EXPECT_EQ(by_layer.lines[2].line_type, 2);  // its group is 17000
}

TEST(JwcExport, FiguresCoordinatesAndWhatIsLeftOut) {
  Drawing d;
  d.Attributes(1, 1);
  d.doc.AddLine(kFactor, 2 * kFactor, 3 * kFactor, 4 * kFactor, 0, 0);
  d.doc.Add3DLine(5, 5, 0, 5, 5, 100);  // vertical: not written
  d.doc.Add3DLine(0, 0, 0, kFactor, 0, 100);
  d.doc.AddCircle(10 * kFactor, 10 * kFactor, 50, 0, 0);
  d.doc.AddArc(0, 0, kFactor, 90, 180, 0, 0);
  d.doc.AddEllipse(0, 0, 2 * kFactor, kFactor, 30, 0, 0);
  d.doc.AddEllipse(0, 0, kFactor, 4 * kFactor, 10, 0, 0);  // flatness would overflow
  d.doc.AddEllipticArc(0, 0, 2 * kFactor, kFactor, 0, 45, 135, 0, 0);
  d.doc.AddPoint(kFactor, kFactor, 0, 0);
  JwcFile f = d.Export();
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_FLOAT_EQ(f.lines[0].x1, 1);
  EXPECT_FLOAT_EQ(f.lines[0].y2, 4);
  ASSERT_EQ(f.arcs.size(), 5u);
  EXPECT_EQ(f.arcs[0].flatness, 10000);
  EXPECT_EQ(f.arcs[0].start, 0u);
  EXPECT_EQ(f.arcs[0].end, 0u);
  EXPECT_EQ(f.arcs[1].start, 90u * 65536);
  EXPECT_EQ(f.arcs[1].end, 180u * 65536);
  EXPECT_EQ(f.arcs[2].flatness, 5000);
  EXPECT_EQ(f.arcs[2].rotation, 30u * 65536);
  EXPECT_FLOAT_EQ(f.arcs[2].radius, 2);
  // The second axis four times the first: axes exchanged, turned by 90.
  EXPECT_FLOAT_EQ(f.arcs[3].radius, 4);
  EXPECT_EQ(f.arcs[3].flatness, 2500);
  EXPECT_EQ(f.arcs[3].rotation, 100u * 65536);
  EXPECT_EQ(f.arcs[4].start, 45u * 65536);
  ASSERT_EQ(f.points.size(), 1u);

  // A small circle as a point at its centre.
  JwcWriteSettings s;
  s.bCirclePoint = 1;
  s.CirclePointR = 100;
  f = d.Export(s);
  ASSERT_EQ(f.points.size(), 2u);
  EXPECT_FLOAT_EQ(f.points[0].x, 10);
  EXPECT_EQ(f.arcs.size(), 4u);
}

TEST(JwcExport, PackagesAreEnteredAndDeletedFiguresLeftOut) {
  Drawing d;
  PrimitiveRecord package[2]{};
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(2);
  d.doc.MakeLine(&package[1], 0, 0, kFactor, 0, 0, 0);
  d.doc.AddPrimitive(2, package);
  const int deleted = d.doc.AddLine(0, 0, 5 * kFactor, 0, 0, 0);
  d.doc.RecordAt(deleted)->set_delundo(1);
  // A polyline of a line and an arc member.
  PrimitiveRecord polyline[4]{};
  polyline[0].set_type(geometry::OBJ_POLYLINE);
  polyline[0].set_nrec(4);
  d.Attributes(9, 3);
  d.doc.GetCurrentAttributes(&polyline[0]);
  d.doc.MakeLine(&polyline[1], 0, 0, kFactor, kFactor, 0, 0);
  d.doc.MakeArc(&polyline[2], 0, 0, kFactor, 0, 90, 0, 0);
  d.doc.AddPrimitive(4, polyline);
  const JwcFile f = d.Export();
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_FLOAT_EQ(f.lines[0].x2, 1);
  EXPECT_EQ(f.lines[1].layer, 8);  // members take the head's attributes
  EXPECT_EQ(f.lines[1].pen, 5);
  ASSERT_EQ(f.arcs.size(), 1u);
  EXPECT_EQ(f.arcs[0].end, 90u * 65536);
}

TEST(JwcExport, OnlyHatchesWriteAHeaderAndNoFigures) {
  Drawing d;
  PrimitiveRecord hatch{};
  hatch.set_type(geometry::OBJ_POLYGON);
  hatch.set_nrec(1);
  d.doc.AddPrimitive(1, &hatch);
  const JwcFile f = d.Export();
  EXPECT_TRUE(f.lines.empty() && f.arcs.empty() && f.texts.empty() && f.points.empty());
  std::string bytes, error;
  EXPECT_TRUE(WriteJwcBytes(f, &bytes, &error));
  EXPECT_EQ(bytes.size(), kJwcExtendedRecordsOffset + 2048 + 256);
}

TEST(JwcExport, HeaderValues) {
  Drawing d;
  d.doc.set_comment(std::string(63, 'c') + platform::Utf8ToCp932("壁"));
  d.doc.ShowLayer(3, 0, 0);
  d.doc.LockLayer(250, 1, 0);
  d.doc.layer_table()[1].set_name(platform::Utf8ToCp932("通り芯の線"));
  JwcWriteSettings s;
  s.nOrigin = 7;
  JwcFile f = d.Export(s);
  EXPECT_EQ(f.comment, std::string(63, 'c'));
  EXPECT_EQ(f.scale_denominator, 100);
  EXPECT_EQ(f.paper_code, 3);
  EXPECT_EQ(f.base_horizontal, 1);
  EXPECT_EQ(f.base_vertical, 2);
  EXPECT_FALSE(f.layer_visible[2]);
  EXPECT_FALSE(f.layer_editable[249]);  // layers from 200 on keep their states
  EXPECT_TRUE(f.layer_visible[249]);
  EXPECT_EQ(platform::Cp932ToUtf8(f.layer_names[0]), "通り芯の");
  EXPECT_EQ(f.layer_names[255], "");
  s.nOrigin = 9;
  f = d.Export(s);
  EXPECT_EQ(f.base_horizontal, -1);
  EXPECT_EQ(JwcPaperOfDrawing(12).code, 4);
  EXPECT_EQ(JwcPaperOfDrawing(0).code, 1);
}

TEST(JwcExport, TextStringsLinesAndFlags) {
  Drawing d;
  d.doc.AddText("ABC", 0, 0, 0);
  d.doc.AddText(std::string("A\rB\rC"), 0, 0, 0);
  JwcFile f = d.Export();
  ASSERT_EQ(f.texts.size(), 4u);  // one, then three lines
  // Full-width letters: six bytes and a NUL.
  EXPECT_EQ(f.string_area.substr(0, 7), platform::Utf8ToCp932("ＡＢＣ") + '\0');
  EXPECT_EQ(f.texts[1].offset, 7u);
  EXPECT_EQ(*f.TextString(f.texts[3]), platform::Utf8ToCp932("Ｃ"));
  EXPECT_EQ(f.texts[0].flags, 0);
  d.styles.CurrentSetting().style.bytes[sf::kVertical] = 1;
  d.doc.AddText("V", 0, 0, 0);
  JwcWriteSettings s;
  s.nHankakuText = 1;
  f = d.Export(s);
  EXPECT_EQ(f.texts[4].flags, kJwcTextVertical);
  EXPECT_EQ(*f.TextString(f.texts[0]), "ABC");
  EXPECT_EQ(f.texts[0].type, 1);
  EXPECT_FLOAT_EQ(f.texts[0].x1, 0);
  EXPECT_GT(f.texts[0].x2, 0);
}

TEST(JwcExport, FourteenTextSizesWithThresholdSeven) {
  Drawing d;
  // Sizes i = 0..13 with heights 1..14 mm on paper; size i used 20 - i times.
  for (int i = 0; i < 14; ++i) {
    d.SetTextSize((i + 1) * 100, (i + 1) * 100, 0);
    for (int k = 0; k < 20 - i; ++k) d.doc.AddText("T", 0, 0, 0);
  }
  JwcWriteSettings s;
  s.nThresholdTextType = 7;
  JwcExporter exporter(d.doc, s);
  const std::vector<JwcTextSize>& sizes = exporter.text_sizes();
  ASSERT_EQ(sizes.size(), 14u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(sizes[i].type, i + 1);
    EXPECT_EQ(sizes[i].height, (i + 1) * 10);
  }
  // Of the other seven (heights 8-14 mm) the farthest from 7 mm come first.
  EXPECT_EQ(sizes[7].height, 140);
  EXPECT_EQ(sizes[7].type, 8);
  EXPECT_EQ(sizes[8].height, 130);
  EXPECT_EQ(sizes[9].height, 120);
  EXPECT_EQ(sizes[9].type, 10);
  for (int i = 10; i < 14; ++i) EXPECT_EQ(sizes[i].type, 7) << i;  // nearest kept: 7 mm
  EXPECT_EQ(exporter.text_types()[10].height, 120);
  EXPECT_EQ(exporter.text_types()[0].height, 100);  // preset: scale x 10000

  JwcFile f;
  std::string error;
  ASSERT_TRUE(exporter.Fill(&f, &error));
  int of_type[11] = {};
  for (const JwcTextRecord& t : f.texts) ++of_type[t.type];
  EXPECT_EQ(of_type[1], 20);
  // 7 mm (14 texts) and the four nearest sizes, 8-11 mm (13 + 12 + 11 + 10).
  EXPECT_EQ(of_type[7], 14 + 13 + 12 + 11 + 10);
  EXPECT_EQ(of_type[8], 7);  // 14 mm

  // A threshold beyond the slots is limited to 10.
  s.nThresholdTextType = 40;
  JwcExporter limited(d.doc, s);
  EXPECT_EQ(limited.text_sizes()[9].type, 10);
  EXPECT_EQ(limited.text_sizes()[13].type, 10);
}

// A text's size in tenths of a paper millimetre: a width of 0 is the
// height's, as the text is drawn.
TEST(JwcExport, TextSizesInTenthsOfAMillimetreAWidthOf0IsTheHeight) {
  const struct {
    double height, width, spacing;
    int want_width, want_height, want_spacing;
  } cases[] = {
      {250, 0, 30, 25, 25, 3},
      {250, 150, 0, 15, 25, 0},
      {420, 0, 0, 42, 42, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << " x " << c.width);
    Drawing d;
    d.SetTextSize(c.height, c.width, c.spacing);
    d.doc.AddText("T", 0, 0, 0);
    JwcExporter exporter(d.doc, JwcWriteSettings{});
    ASSERT_EQ(exporter.text_sizes().size(), 1u);
    const JwcTextSize& size = exporter.text_sizes()[0];
    EXPECT_EQ(size.width, c.want_width);
    EXPECT_EQ(size.height, c.want_height);
    EXPECT_EQ(size.spacing, c.want_spacing);
  }
}

TEST(JwcExport, StringAreaOf64KibibytesIsRefused) {
  Drawing d;
  const std::string long_text(1000, 'x');
  for (int i = 0; i < 33; ++i) d.doc.AddText(long_text, 0, 0, 0);  // 2001 bytes each
  JwcExporter exporter(d.doc, JwcWriteSettings{});
  JwcFile f;
  std::string error;
  EXPECT_FALSE(exporter.Fill(&f, &error));
  EXPECT_EQ(error, kJwcStringAreaTooLargeMessage);
}

// A figure past the largest float in JWC units (about 5.5e40 drawing units
// at 1:100 on A3) cannot be written: the export refuses the drawing with
// its message rather than write infinities no reader takes. A figure just
// inside is written.
TEST(JwcExport, AFigurePastTheFilesFloatsIsRefused) {
  const double far = 1e41, near = 1e40;
  const struct {
    const char* what;
    std::function<void(document::COrvaneDoc&)> draw;
    bool written;
  } cases[] = {
      {"a line's end", [&](document::COrvaneDoc& doc) { doc.AddLine(0.5, 0.25, far, 10.5, 0, 0); }, false},
      {"an arc's radius", [&](document::COrvaneDoc& doc) { doc.AddArc(10.5, 20.25, far, 10, 80, 0, 0); }, false},
      {"a point", [&](document::COrvaneDoc& doc) { doc.AddPoint(-far, 3.5, 0, 0); }, false},
      {"a text's place", [&](document::COrvaneDoc& doc) { doc.AddText("A", 1.5, -far, 0); }, false},
      {"a line near the limit", [&](document::COrvaneDoc& doc) { doc.AddLine(-near, 0.25, near, 10.5, 0, 0); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d;
    d.Attributes(3, 5, 2);
    d.doc.AddLine(100.5, 200.25, 300.75, 400.125, 0, 0);
    c.draw(d.doc);
    JwcExporter exporter(d.doc, JwcWriteSettings{});
    JwcFile f;
    std::string error;
    EXPECT_EQ(exporter.Fill(&f, &error), c.written);
    EXPECT_EQ(error, c.written ? "" : kJwcCoordinateTooLargeMessage);
  }
}

TEST(JwcExport, ImportOfTheExportGivesTheDrawingBack) {
  Drawing d;
  d.Attributes(3, 1, 2);
  d.doc.AddLine(100, 200, 3000, -400, 0, 0);
  d.Attributes(40, 1, 4);
  d.doc.AddArc(500, 600, 250, 30, 300, 0, 0);
  d.doc.AddCircle(-500, 600, 125, 0, 0);
  d.doc.AddEllipse(1000, 1000, 400, 100, 45, 0, 0);
  d.doc.AddEllipticArc(1000, 1000, 400, 100, 45, 10, 200, 0, 0);
  d.SetTextSize(300, 250, 50);  // 3 mm high on paper
  d.doc.AddText("ABC", 700, 800, 0);
  d.doc.AddPoint(1234, 5678, 0, 0);  // the import adds points last

  JwcWriteSettings ws;
  ws.nHankakuText = 1;
  std::string bytes, error;
  ASSERT_TRUE(WriteJwcBytes(d.Export(ws), &bytes, &error));
  JwcFile read;
  ASSERT_TRUE(ReadJwcBytes(bytes, &read).ok);
  JwcReadSettings rs;
  rs.nTextWidth = 1;
  Drawing back;
  ASSERT_EQ(ImportJwcDrawing(read, rs, &back.doc), 1);

  std::vector<const PrimitiveRecord*> a, b;
  for (int i = 0; i < d.doc.used_count(); i += std::max<int>(1, d.doc.RecordAt(i)->nrec()))
    a.push_back(d.doc.RecordAt(i));
  for (int i = 0; i < back.doc.used_count(); i += std::max<int>(1, back.doc.RecordAt(i)->nrec()))
    b.push_back(back.doc.RecordAt(i));
  ASSERT_EQ(a.size(), b.size());
  const auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-3 * (1 + std::fabs(x)); };
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i]->type(), b[i]->type());
    EXPECT_EQ(a[i]->layer(), b[i]->layer());
    EXPECT_EQ(a[i]->color(), b[i]->color());
    // Texts and points carry no line type in the file.
    if (a[i]->type() != geometry::OBJ_TEXT && a[i]->type() != geometry::OBJ_POINT)
      EXPECT_EQ(a[i]->ltype(), b[i]->ltype());
    // The geometry of the head record and of a second record where there is one.
    for (int rec = 0; rec < std::min<int>(2, a[i]->nrec()); ++rec)
      for (int off = 16; off < 48; off += 8) {
        if (a[i]->type() == geometry::OBJ_TEXT && rec == 1) continue;
        EXPECT_TRUE(near(a[i][rec].Get<double>(off), b[i][rec].Get<double>(off)))
            << "record " << rec << " offset " << off << ": " << a[i][rec].Get<double>(off)
            << " vs " << b[i][rec].Get<double>(off);
      }
  }
  EXPECT_EQ(geometry::ReadTextString(b[b.size() - 2], 10), "ABC");
}

}  // namespace
}  // namespace exchange::jwc
namespace exchange::jwc {
namespace {

// A rotated text's record runs from the first corner of its outline (the
// lower left of the base line) to the fourth (the lower right): along the
// text's direction, as long as its first line.
TEST(JwcExport, ARotatedTextRunsAlongItsBaseLine) {
  Drawing d;
  d.SetTextSize(300, 250, 50);
  d.styles.CurrentSetting().angle = 30;
  d.doc.AddText("ABC", 700, 800, 0);
  d.doc.AddText("A", 700, 800, 0);
  d.doc.AddFittedText("ABC", 700, 800, 1566, 1300, 0, 1);  // fitted between two points
  d.doc.AddFittedText("ABCDEF", 700, 800, 1500, 0, 0, 3);  // set into a box: two lines
  JwcWriteSettings ws;
  ws.nHankakuText = 1;
  const JwcFile f = d.Export(ws);
  // Lengths in drawing units: 3 characters of 250 with 2 gaps of 50, one
  // character, the fitted 1000; the box's lines wrap at its width.
  const double lengths[] = {850, 250, 1000, -1, -1};
  ASSERT_EQ(f.texts.size(), 5u);
  for (std::size_t k = 0; k < f.texts.size(); ++k) {
    SCOPED_TRACE(k);
    const JwcTextRecord& t = f.texts[k];
    const double dx = t.x2 - t.x1, dy = t.y2 - t.y1;
    ASSERT_GT(std::hypot(dx, dy), 1.0);
    EXPECT_NEAR(std::atan2(dy, dx) * 180 / 3.141592653589793, 30, 1e-3);
    if (lengths[k] > 0) {
      EXPECT_NEAR(std::hypot(dx, dy), lengths[k] / kFactor, 1e-3);
    }
  }
  EXPECT_FLOAT_EQ(f.texts[0].x1, static_cast<float>(700 / kFactor));
  EXPECT_FLOAT_EQ(f.texts[0].y1, static_cast<float>(800 / kFactor));
}

}  // namespace
}  // namespace exchange::jwc

namespace exchange::jwc {
namespace {

// What a round trip through JWC keeps and changes by the default maps:
// colour 2 goes out as pen 6 and pen 6 comes back as colour 1; a layer's
// name keeps 8 bytes; the paper's lower-left corner is the file's origin.
TEST(JwcExport, ARoundTripByTheDefaultMaps) {
  Drawing d;
  d.doc.layer_table()[3].set_name("Defpoints");
  d.Attributes(3, 2);
  d.doc.AddLine(0, 0, 4200, 2970, 0, 0);
  const JwcFile f = d.Export();
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].pen, 6);
  EXPECT_FLOAT_EQ(f.lines[0].x1, 0);
  EXPECT_FLOAT_EQ(f.lines[0].y1, 0);
  EXPECT_FLOAT_EQ(f.lines[0].x2, static_cast<float>(4200 / kFactor));
  EXPECT_EQ(f.layer_names[2], "Defpoint");
  std::string bytes, error;
  ASSERT_TRUE(WriteJwcBytes(f, &bytes, &error)) << error;
  JwcFile read;
  ASSERT_TRUE(ReadJwcBytes(bytes, &read).ok);
  Drawing back;
  ASSERT_EQ(ImportJwcDrawing(read, JwcReadSettings{}, &back.doc), 1);
  ASSERT_GE(back.doc.used_count(), 1);
  const PrimitiveRecord* line = back.doc.RecordAt(0);
  ASSERT_EQ(line->type(), geometry::OBJ_LINE);
  EXPECT_EQ(line->color(), 1);
  EXPECT_EQ(back.doc.layer_table()[line->layer()].name(), "Defpoint");
  EXPECT_NEAR(geometry::Get(line, gf::line::x2), 4200, 1e-2);
  EXPECT_NEAR(geometry::Get(line, gf::line::y2), 2970, 1e-2);
}

}  // namespace
}  // namespace exchange::jwc

namespace exchange::jwc {
namespace {

// A text of single-byte characters goes out in full-width ones by default;
// its record runs as long as the full-width line, so that the reader, which
// fits the string into the record's run, gives the characters the text's
// own spacing back instead of squeezing them into the single-byte line (in
// a drawing shown in a view, whose outline draws single-byte characters at
// half the width).
TEST(JwcExport, AFullWidthStringGetsTheRunOfTheFullWidthLine) {
  for (double spacing : {0.0, 50.0}) {
    SCOPED_TRACE(spacing);
    Drawing d;
    document::RecordingDocumentView view;
    d.doc.AddView(&view);
    d.doc.text_values().single_byte_width_ratio = 0.5;
    d.SetTextSize(300, 300, spacing);
    d.doc.AddText("8,000.00", 700, 800, 0);
    const JwcFile f = d.Export();
    ASSERT_EQ(f.texts.size(), 1u);
    const JwcTextRecord& t = f.texts[0];
    EXPECT_NEAR(std::hypot(t.x2 - t.x1, t.y2 - t.y1), (8 * 300 + 7 * spacing) / kFactor, 1e-3);
    EXPECT_FLOAT_EQ(t.x1, static_cast<float>(700 / kFactor));

    std::string bytes, error;
    ASSERT_TRUE(WriteJwcBytes(f, &bytes, &error)) << error;
    JwcFile read;
    ASSERT_TRUE(ReadJwcBytes(bytes, &read).ok);
    Drawing back;
    ASSERT_EQ(ImportJwcDrawing(read, JwcReadSettings{}, &back.doc), 1);
    ASSERT_GE(back.doc.used_count(), 1);
    const PrimitiveRecord* text = back.doc.RecordAt(0);
    ASSERT_EQ(text->type(), geometry::OBJ_TEXT);
    EXPECT_NEAR(geometry::Get(text, gf::text::kankaku), spacing, 1.0);
    EXPECT_NEAR(geometry::Get(text, gf::text::haba), 300, 1.0);
    EXPECT_NEAR(geometry::Get(text, gf::text::takasa), 300, 1.0);
    d.doc.RemoveView(&view);
  }
}

}  // namespace
}  // namespace exchange::jwc

namespace exchange::jwc {
namespace {

// A line's ends come back from a saved and reopened file as near as the
// file's single-precision JWC units can hold them: within half a float step
// of the value in JWC units, times the units' size. A whole-number scale
// whose reciprocal lies a hair below the integer (1:93, 1:99, 1:117 ...) is
// still that scale in the header, or every figure would come back a per
// cent off.
TEST(JwcExport, LineEndsComeBackWithinTheFloatStepAtEveryScale) {
  struct Paper {
    int index;
    double width, height;
  };
  const Paper papers[] = {{4, 420, 297}, {1, 1189, 841}, {0, 841, 594}, {12, 297, 210}};
  const double denominators[] = {1, 30, 50, 93, 99, 100, 117, 211, 250, 1000};
  const double values[][4] = {{1250.5, 800.25, 1250.5, -3777.125},
                              {0.3, -0.7, 123456.789, 98765.4321},
                              {-98765.4321, -12.0625, 4000.5, 2999.75}};
  for (const Paper& paper : papers)
    for (double denominator : denominators) {
      Drawing d;
      document::PageSettings& page = d.doc.page_settings();
      page.drawing_scale = 1.0 / denominator;
      page.paper_size_index = paper.index;
      page.paper_width = paper.width;
      page.paper_height = paper.height;
      page.paper_origin_x = 0;
      page.paper_origin_y = paper.height / page.drawing_scale;
      d.Attributes(3, 5, 2);
      for (const auto& v : values) d.doc.AddLine(v[0], v[1], v[2], v[3], 0, 0);

      std::string bytes, error;
      ASSERT_TRUE(WriteJwcBytes(d.Export(), &bytes, &error)) << error;
      JwcFile read;
      ASSERT_TRUE(ReadJwcBytes(bytes, &read).ok);
      SCOPED_TRACE("paper " + std::to_string(paper.index) + " at 1:" +
                   std::to_string(denominator));
      EXPECT_EQ(read.scale_denominator, denominator);
      Drawing back;
      ASSERT_EQ(ImportJwcDrawing(read, JwcReadSettings{}, &back.doc), 1);
      EXPECT_DOUBLE_EQ(back.doc.page_settings().drawing_scale, 1.0 / denominator);

      const double factor = paper.width / 518 * denominator;
      const auto bound = [factor](double x) {
        const float units = static_cast<float>(x / factor);
        const float step = std::nextafter(std::fabs(units), INFINITY) - std::fabs(units);
        return step / 2 * factor + 1e-9 * std::fabs(x);
      };
      int line = 0;
      for (int i = 0; i < back.doc.used_count();
           i += std::max<int>(1, back.doc.RecordAt(i)->nrec())) {
        const PrimitiveRecord* r = back.doc.RecordAt(i);
        if (r->type() != geometry::OBJ_LINE) continue;
        ASSERT_LT(line, 3);
        const double got[4] = {geometry::Get(r, gf::line::x1), geometry::Get(r, gf::line::y1), geometry::Get(r, gf::line::x2),
                               geometry::Get(r, gf::line::y2)};
        for (int k = 0; k < 4; ++k)
          EXPECT_NEAR(got[k], values[line][k], bound(values[line][k])) << "line " << line;
        ++line;
      }
      EXPECT_EQ(line, 3);
    }
}

}  // namespace
}  // namespace exchange::jwc
