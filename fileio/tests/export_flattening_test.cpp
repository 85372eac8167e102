/*
 * Builds small drawings in memory, runs FlattenForExport over them in one of its modes and checks
 * the records left behind. Symbols are supplied by FakeSource: a test stores a closure under a
 * path, adds a reference naming that path, and the closure fills the hidden drawing when
 * flattening opens it. TopLevel then shows the primitives a reader of the drawing would meet,
 * while CountType also looks inside packages. The fixture shares one document, source and message
 * recorder per test. The last test goes through SaveDrawing instead, and has to clear the global
 * hooks and converters it sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/export_flattening.h"
#include "fileio/file_hooks.h"
#include "fileio/symbol_file_converter.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace f = geometry::fields;
using document::COrvaneDoc;
using geometry::PrimitiveRecord;

// A line of length 1 along the x axis: the record starts zeroed, so both y values stay 0. The
// layer goes in through set_attr and is read back by layer(). Distinct x values let a test
// recognise a line after it has moved, as Line(3, 50) is known by its x1 of 50.
PrimitiveRecord Line(int layer, double x) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_attr(static_cast<std::uint16_t>(layer));
  r.set_color(1);
  Set(&r, f::line::x1, x);
  Set(&r, f::line::x2, x + 1);
  return r;
}

// An ellipse takes two records, the head and a CMARK continuation, and nrec must cover both. The
// angles 0 to 90 are set for a whole ellipse too, where they do not limit the turn: flattened, it
// still gives every division of the full circle.
void AddEllipse(COrvaneDoc* doc, bool arc) {
  PrimitiveRecord r[2] = {};
  r[0].set_type(arc ? geometry::OBJ_EARC : geometry::OBJ_ELLIPSE);
  r[0].set_nrec(2);
  r[0].set_attr(1);
  r[1].set_type(geometry::CMARK);
  Set(r, f::ellipse::xr, 10.0);
  Set(r, f::ellipse::yr, 5.0);
  Set(r, f::ellipse::sdeg, 0.0);
  Set(r, f::ellipse::edeg, 90.0);
  doc->AddPrimitive(2, r);
}

// Layer and group are written to the head record after the reference is made, since the placement
// carries neither. The x offset of 100 makes a placed figure differ from the symbol's own
// coordinates.
void AddSymbolReference(COrvaneDoc* doc, const std::string& path, int layer, int group,
                        int layer_mode) {
  document::DocumentReferences refs(*doc, nullptr, nullptr);
  document::SymbolPlacement p;
  p.layer_mode = static_cast<std::uint8_t>(layer_mode);
  p.x = 100;
  std::vector<PrimitiveRecord> r = refs.MakeSymbolReference(nullptr, path, p);
  // A fatal assertion in a helper returns from the helper only; the calling test would go on with
  // no reference added.
  ASSERT_FALSE(r.empty());
  r[0].set_attr(static_cast<std::uint16_t>(layer));
  r[0].set_group(static_cast<std::uint16_t>(group));
  doc->AddPrimitive(static_cast<int>(r.size()), r.data());
}

// Counts its own destruction through the pointer it is given, so the counter must outlive each
// hidden drawing.
class OwnedDrawing : public HiddenDrawing {
 public:
  explicit OwnedDrawing(int* closes) : closes_(closes) { doc_.InitDrawingData(100); }
  ~OwnedDrawing() override { ++*closes_; }
  COrvaneDoc& doc() override { return doc_; }

 private:
  COrvaneDoc doc_;
  int* closes_;
};

// Symbol drawings made in memory by their stored paths.
class FakeSource : public ReferenceDrawingSource {
 public:
  // Paths are matched exactly, case included. An unknown path returns null before opens is raised,
  // so opens counts drawings handed out, not requests, and can be compared with closes.
  std::unique_ptr<HiddenDrawing> OpenHidden(const std::string& path) override {
    auto it = drawings.find(path);
    if (it == drawings.end()) return nullptr;
    ++opens;
    auto hidden = std::make_unique<OwnedDrawing>(&closes);
    it->second(&hidden->doc());
    return hidden;
  }
  std::map<std::string, std::function<void(COrvaneDoc*)>> drawings;
  int opens = 0, closes = 0;
};

// The pointers lead into the document's own record array, so take them after flattening and drop
// them before the document changes. Members of a package are not listed, because the walk steps
// over a whole primitive at a time.
std::vector<const PrimitiveRecord*> TopLevel(const COrvaneDoc& doc) {
  std::vector<const PrimitiveRecord*> out;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(doc.records(), doc.used_count()))
    out.push_back(doc.records() + p.index);
  return out;
}

// Looks at each record in use, members of packages included. A two-record ellipse counts once,
// since its second record has type CMARK.
int CountType(const COrvaneDoc& doc, std::uint8_t type) {
  int n = 0;
  for (int i = 0; i < doc.used_count(); ++i) n += doc.records()[i].type() == type;
  return n;
}

// The scope is declared after the recorder it points to, so it is destroyed first and never refers
// to a dead one.
class Flattening : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(1000), 1); }
  COrvaneDoc doc;
  FakeSource source;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
};

// One reference can be opened and one cannot. Flattening still reports 1, turns the first into a
// package and leaves the second as a symbol.
TEST_F(Flattening, SymbolBecomesAPackageOnTheReferencesLayer) {
  source.drawings["R:\\s\\a.mpz"] = [](COrvaneDoc* s) {
    PrimitiveRecord shown = Line(5, 0), hidden = Line(6, 0);
    s->AddPrimitive(1, &shown);
    s->AddPrimitive(1, &hidden);
    s->ShowLayer(6, 0, 0);
  };
  AddSymbolReference(&doc, "R:\\s\\a.mpz", 9, 4, 1);
  AddSymbolReference(&doc, "R:\\s\\missing.mpz", 9, 4, 0);  // stays
  ASSERT_EQ(FlattenForExport(&doc, kFlattenSymbolFile, &source), 1);
  const auto heads = TopLevel(doc);
  ASSERT_EQ(heads.size(), 2u);
  // The unopened reference comes first although it was added second: the new package is placed
  // behind it, not in the place of the reference it came from.
  EXPECT_EQ(heads[0]->type(), geometry::OBJ_SYMBOL);
  const PrimitiveRecord* package = heads[1];
  EXPECT_EQ(package->type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(package->bytes[16], 0);
  EXPECT_EQ(package->nrec(), 2);  // the line of the hidden layer is dropped
  EXPECT_EQ(package->layer(), 9);
  // The symbol's line was drawn on layer 5. Both the package and its member end on layer 9, the
  // layer of the reference, and the member takes the reference's group 4 as well.
  EXPECT_EQ(package[1].layer(), 9);
  EXPECT_EQ(package[1].group(), 4);
  EXPECT_EQ(Get(&package[1], f::line::x1), 100);  // placed by the reference
  // Only a.mpz was handed out; the request for the missing file is not counted. Equal counts show
  // that the hidden drawing was released.
  EXPECT_EQ(source.opens, 1);
  EXPECT_EQ(source.closes, 1);
}

// Each pass opens the references found at that moment, which brings in one line and the next
// reference. After 21 passes a chain of 21 is used up. A chain of 22 has its 21 lines too, but the
// reference to level 22 remains, and the call still returns 1.
TEST_F(Flattening, NestedSymbolsTakeAPassPerLevel) {
  // Level k holds a line and a reference to level k + 1, the last none.
  for (int depth : {21, 22}) {
    SCOPED_TRACE(depth);
    COrvaneDoc top;
    ASSERT_EQ(top.InitDrawingData(1000), 1);
    FakeSource chain;
    for (int k = 1; k <= depth; ++k) {
      // k and depth are captured by value because the closure runs during flattening, when the
      // loop that set k is over.
      chain.drawings["R:\\c\\" + std::to_string(k) + ".mpz"] = [k, depth](COrvaneDoc* s) {
        PrimitiveRecord line = Line(1, k);
        s->AddPrimitive(1, &line);
        if (k < depth) AddSymbolReference(s, "R:\\c\\" + std::to_string(k + 1) + ".mpz", 1, 1, 0);
      };
    }
    AddSymbolReference(&top, "R:\\c\\1.mpz", 1, 1, 0);
    ASSERT_EQ(FlattenForExport(&top, kFlattenMpw, &chain), 1);
    EXPECT_EQ(CountType(top, geometry::OBJ_SYMBOL), depth == 21 ? 0 : 1);
    EXPECT_EQ(CountType(top, geometry::OBJ_LINE), 21);
    EXPECT_EQ(chain.opens, chain.closes);
  }
}

// The JWC mode keeps ellipses and elliptic arcs as they are; the other three modes turn each into
// one polyline. Every mode gets a fresh document, since flattening changes the drawing in place.
TEST_F(Flattening, EllipsesByMode) {
  struct Case {
    int mode;
    int ellipses, polylines;
  };
  for (const Case c : {Case{kFlattenJwc, 2, 0}, Case{kFlattenSymbolFile, 0, 2},
                       Case{kFlattenCompatibleNative, 0, 2}, Case{kFlattenMpp, 0, 2}}) {
    SCOPED_TRACE(c.mode);
    COrvaneDoc d;
    ASSERT_EQ(d.InitDrawingData(1000), 1);
    AddEllipse(&d, false);
    AddEllipse(&d, true);
    ASSERT_EQ(FlattenForExport(&d, c.mode, &source), 1);
    int ellipses = 0, polylines = 0;
    for (const PrimitiveRecord* h : TopLevel(d)) {
      ellipses += h->type() == geometry::OBJ_ELLIPSE || h->type() == geometry::OBJ_EARC;
      polylines += h->type() == geometry::OBJ_POLYLINE;
    }
    EXPECT_EQ(ellipses, c.ellipses);
    EXPECT_EQ(polylines, c.polylines);
  }
  // The whole ellipse's polyline closes on itself; the quarter arc runs
  // from (10, 0) to (0, 5).
  COrvaneDoc d;
  ASSERT_EQ(d.InitDrawingData(1000), 1);
  AddEllipse(&d, true);
  geometry::RecordBuffer arc = DefaultEllipsePolyline(d.records(), 2);
  ASSERT_GT(arc.count(), 2);
  // Record 0 is the polyline's head, so the first segment is record 1. It starts at 10 cos 0 = 10,
  // and the last segment ends at 5 sin 90 = 5.
  EXPECT_NEAR(Get(&arc[1], f::line::x1), 10, 1e-9);
  EXPECT_NEAR(Get(&arc[arc.count() - 1], f::line::y2), 5, 1e-9);
}

// Ellipses are divided by the document's rule: the setting's divisions of
// the full turn, and an arc's ends at its parametric angles (30 degrees on
// an ellipse of semi-axes 10 and 5 is the point (10 cos 30, 5 sin 30), not
// the point in the direction of 30 degrees).
TEST_F(Flattening, EllipsesFollowTheDocumentsDivisionRule) {
  platform::AppProfile().WriteInt("General", "nDiv3DCircle", 12);
  COrvaneDoc d;
  ASSERT_EQ(d.InitDrawingData(1000), 1);
  AddEllipse(&d, false);
  ASSERT_EQ(FlattenForExport(&d, kFlattenSymbolFile, &source), 1);
  std::vector<const PrimitiveRecord*> top = TopLevel(d);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0]->type(), geometry::OBJ_POLYLINE);
  // Twelve divisions give twelve segment records, plus the head.
  EXPECT_EQ(top[0]->nrec(), 13);

  AddEllipse(&d, true);
  // The arc was added last and takes two records, so its head lies two before the end of the used
  // records.
  PrimitiveRecord* arc = d.RecordAt(d.used_count() - 2);
  ASSERT_EQ(arc->type(), geometry::OBJ_EARC);
  Set(arc, f::ellipse::sdeg, 30.0);
  Set(arc, f::ellipse::edeg, 120.0);
  geometry::RecordBuffer poly = DefaultEllipsePolyline(arc, 2);
  // The profile is not part of the fixture, so the value 12 would reach later tests. It is
  // replaced only after the polyline is made, and before the next assertion can leave the test.
  platform::AppProfile().WriteInt("General", "nDiv3DCircle", 36);
  ASSERT_GT(poly.count(), 2);
  const double pi = std::acos(-1.0);
  // 10 cos 30 is about 8.66 and 5 sin 30 is 2.5. The point in the direction of 30 degrees would be
  // about (6.55, 3.78), so the two readings of the angle cannot be confused. The arc ends at x =
  // 10 cos 120 = -5.
  EXPECT_NEAR(Get(&poly[1], f::line::x1), 10 * std::cos(pi / 6), 1e-9);
  EXPECT_NEAR(Get(&poly[1], f::line::y1), 5 * std::sin(pi / 6), 1e-9);
  EXPECT_NEAR(Get(&poly[poly.count() - 1], f::line::x2), 10 * std::cos(2 * pi / 3), 1e-9);
}

// A package holding a symbol reference and a line of its own must grow around what replaces the
// reference, and its record count must grow with it.
TEST_F(Flattening, SymbolInsideAPackageGoesInsideIt) {
  source.drawings["R:\\s\\a.mpz"] = [](COrvaneDoc* s) {
    PrimitiveRecord line = Line(2, 0);
    s->AddPrimitive(1, &line);
  };
  document::DocumentReferences refs(doc, nullptr, nullptr);
  std::vector<PrimitiveRecord> ref = refs.MakeSymbolReference(nullptr, "R:\\s\\a.mpz", {});
  std::vector<PrimitiveRecord> package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package.insert(package.end(), ref.begin(), ref.end());
  package.push_back(Line(3, 50));
  package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
  doc.AddPrimitive(static_cast<int>(package.size()), package.data());
  ASSERT_EQ(FlattenForExport(&doc, kFlattenMpp, &source), 1);
  const auto heads = TopLevel(doc);
  ASSERT_EQ(heads.size(), 1u);
  // The package spans the symbol's package (header and line) inserted
  // behind the freed reference, and its own line.
  const PrimitiveRecord* outer = heads[0];
  // The outer package is the only primitive, so its count must reach the end of the used records.
  // A count left at its old value would cut off the members that the insertion moved back.
  EXPECT_EQ(outer->nrec(), doc.used_count());
  int inner = -1;
  for (int k = 1; k < outer->nrec(); ++k) {
    if (outer[k].type() == geometry::OBJ_PACKAGE) inner = k;
  }
  ASSERT_GT(inner, 0);
  EXPECT_EQ(outer[inner].nrec(), 2);
  EXPECT_EQ(outer[inner + 1].type(), geometry::OBJ_LINE);
  EXPECT_EQ(outer[inner + 1].layer(), outer[inner].layer());
  // The package's own line is still last: it was moved behind the inserted records, not
  // overwritten.
  EXPECT_EQ(Get(&outer[outer->nrec() - 1], f::line::x1), 50);
  EXPECT_EQ(CountType(doc, geometry::OBJ_SYMBOL), 0);
}

// The package has a head, 65499 points and a two-record ellipse, 65502 records in all. Its count
// is a 16-bit number, so only 65535 - 65502 = 33 more could be counted, and the polyline has to go
// to the end of the drawing.
TEST_F(Flattening, AFullPackageSendsItsEllipseToTheEnd) {
  std::vector<PrimitiveRecord> package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  PrimitiveRecord point{};
  point.set_type(geometry::OBJ_POINT);
  point.set_nrec(1);
  point.set_attr(1);
  package.resize(65500, point);
  package[0].set_type(geometry::OBJ_PACKAGE);
  PrimitiveRecord ellipse[2] = {};
  ellipse[0].set_type(geometry::OBJ_ELLIPSE);
  ellipse[0].set_nrec(2);
  ellipse[1].set_type(geometry::CMARK);
  Set(ellipse, f::ellipse::xr, 3.0);
  Set(ellipse, f::ellipse::yr, 2.0);
  package.push_back(ellipse[0]);
  package.push_back(ellipse[1]);
  package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
  // The fixture asked for 1000 records; this makes room for the package and for what flattening
  // appends.
  ASSERT_EQ(doc.ResizePrimitiveArray(80000), 1);
  ASSERT_GE(doc.AddPrimitive(static_cast<int>(package.size()), package.data()), 0);
  ASSERT_EQ(FlattenForExport(&doc, kFlattenMpp, &source), 1);
  const auto heads = TopLevel(doc);
  ASSERT_EQ(heads.size(), 2u);
  // An upper bound, because the count may stay as it was or shrink once the ellipse is gone.
  EXPECT_LE(heads[0]->nrec(), 65502);  // nothing went inside
  EXPECT_EQ(heads[1]->type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(CountType(doc, geometry::OBJ_ELLIPSE), 0);
}

// The names differ in case only, and bolt with its one record must win over the symbol's
// three-record BOLT. NUT is new to the drawing and is brought in with its two records.
TEST_F(Flattening, BlocksOfTheSymbolNeverReplaceTheDrawings) {
  auto define = [](COrvaneDoc* d, const char* name, int records) {
    document::BlockTable& table = d->block_table();
    // The new entry is filled in the slot just past the counted ones and becomes part of the table
    // only when the count is raised at the end.
    const int index = table.count();
    document::BlockDefinition entry{};
    document::SetBlockName(&entry, name);
    document::SetBlockRecordCount(&entry, records);
    *table.entry(index) = entry;
    geometry::RecordBuffer* buffer = table.records(index);
    buffer->Reallocate(records + 1);
    for (int k = 0; k < records; ++k) (*buffer)[k] = Line(1, k);
    buffer->set_count(records);
    table.set_count(index + 1);
  };
  define(&doc, "bolt", 1);
  source.drawings["R:\\s\\b.mpz"] = [define](COrvaneDoc* s) {
    define(s, "BOLT", 3);
    define(s, "NUT", 2);
    PrimitiveRecord line = Line(1, 0);
    s->AddPrimitive(1, &line);
  };
  AddSymbolReference(&doc, "R:\\s\\b.mpz", 1, 1, 0);
  ASSERT_EQ(FlattenForExport(&doc, kFlattenSymbolFile, &source), 1);
  const document::BlockTable& table = doc.block_table();
  ASSERT_EQ(table.count(), 2);
  EXPECT_EQ(document::BlockRecordCount(*table.entry(table.Find("BOLT"))), 1);
  const int nut = table.Find("NUT");
  ASSERT_GE(nut, 0);
  EXPECT_EQ(document::BlockRecordCount(*table.entry(nut)), 2);
  // Record 1 of NUT still starts at x = 1, not 101: a block's records keep their own coordinates,
  // and the reference's offset of 100 is not added.
  EXPECT_EQ(Get(&(*table.records(nut))[1], f::line::x1), 1);
}

TEST_F(Flattening, DimensionsAndLeadersLeaveTheirGeometry) {
  // An owner (its link number at 24) and its generated package (kind 3 or
  // 4, the same number at 20) holding one line.
  for (const auto type : {geometry::OBJ_DIM, geometry::OBJ_LEADER}) {
    SCOPED_TRACE(static_cast<int>(type));
    COrvaneDoc d;
    ASSERT_EQ(d.InitDrawingData(1000), 1);
    PrimitiveRecord owner{};
    owner.set_type(type);
    owner.set_nrec(1);
    owner.set_attr(1);
    owner.Set<std::uint16_t>(24, 7);
    d.AddPrimitive(1, &owner);
    PrimitiveRecord package[2] = {};
    package[0].set_type(geometry::OBJ_PACKAGE);
    package[0].set_nrec(2);
    package[0].set_attr(1);
    package[0].bytes[16] = type == geometry::OBJ_DIM ? 3 : 4;
    package[0].Set<std::uint16_t>(20, 7);
    package[1] = Line(1, 5);
    d.AddPrimitive(2, package);
    // Makes sure that owner and package are linked before flattening, so that the result below
    // really comes from a linked pair.
    ASSERT_GE(type == geometry::OBJ_DIM ? d.FindDimensionPackage(7, 0) : d.FindLeaderPackage(7, 0), 0);
    ASSERT_EQ(FlattenForExport(&d, kFlattenJwc, &source), 1);
    const auto heads = TopLevel(d);
    // Only the line is left at the top level: the owner is gone, and so is the package that
    // wrapped its geometry.
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0]->type(), geometry::OBJ_LINE);
    EXPECT_EQ(Get(heads[0], f::line::x1), 5);
  }
}

// Flattening that runs out of memory fails the save and the drawing comes
// back as it was; a model save gives the drawing back after flattening.
class FailingFlatten : public DrawingFileHooks {
 public:
  // Changes the drawing before it fails, so the test can tell a restored drawing from one that was
  // never touched.
  bool Flatten(COrvaneDoc& doc, int mode) override {
    AddEllipse(&doc, false);  // what a half-done flattening left behind
    return false;
  }
};

TEST_F(Flattening, SavesGiveTheDrawingBack) {
  const auto folder = testing::TestFolder("flatten_save");
  AddEllipse(&doc, false);
  // Copies one record more than are in use, so that the end marker is compared too. The vector
  // holds its own copy, which flattening cannot alter.
  const std::vector<PrimitiveRecord> before(doc.records(), doc.records() + doc.used_count() + 1);
  FailingFlatten hooks;
  SetFileHooks(&hooks);
  DrawingFileState state;
  state.compatible_option = true;
  EXPECT_FALSE(SaveDrawing(folder / "old.mpz", &doc, &state));
  // The hooks object is local, so the global pointer must be cleared before it goes out of scope.
  // The model save below must not meet the failing hook either.
  SetFileHooks(nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder / "old.mpz"));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find("ファイルの書き込みエラーです。"), std::string::npos);
  ASSERT_EQ(doc.used_count() + 1, static_cast<int>(before.size()));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), doc.records()));

  InstallSymbolFileConverters();
  ASSERT_TRUE(SaveDrawing(folder / "m.mdl", &doc, &state));
  // Converters are registered for the whole process; clearing both keeps them from later tests.
  SetFormatConverter(FileFormat::Mdl, nullptr);
  SetFormatConverter(FileFormat::Sym, nullptr);
  ASSERT_EQ(doc.used_count() + 1, static_cast<int>(before.size()));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), doc.records()));
}

}  // namespace
}  // namespace fileio
