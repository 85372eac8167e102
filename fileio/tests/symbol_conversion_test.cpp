/*
 * Checks the conversion between symbol entries and drawing records in both directions. Import
 * tests build a file from entries, read it through CSymbolFile into a document and look at the
 * records that result. Round trips start from records instead, export them to a file and import
 * that into a second document, so they show which details survive and which change form. The last
 * tests go through OpenDrawing and SaveDrawing, which need the symbol converters installed first
 * and removed afterwards because that registration outlives a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/symbol_conversion.h"
#include "fileio/symbol_file.h"
#include "fileio/symbol_file_converter.h"
#include "fileio/tests/symbol_file_builder.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace fs = std::filesystem;
namespace f = geometry::fields;
using document::COrvaneDoc;
using geometry::PrimitiveRecord;
using testing::Entry;
using testing::FileBuilder;
using testing::NameEntry;
using testing::PartItem;
using testing::Reals;
using testing::TestFolder;
using testing::Vertex;

// The temporary stream closes at the end of the statement, so the file is complete before a test
// opens it. Binary mode and the string's own length keep zero bytes and line-end bytes as they
// are.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Gives each test a fresh document with room for records and block definitions, and recorded user
// messages. `user` is declared before `scope`, which holds its address, and so is also destroyed
// after it.
class SymbolConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = TestFolder("symbol_conversion");
    ASSERT_EQ(doc.InitDrawingData(200), 1);
    ASSERT_TRUE(doc.block_table().Allocate(10));
  }
  // Reads entries into the drawing through a file.
  void Import(const FileBuilder& builder) {
    WriteBytes(folder / "in.mdl", builder.Bytes());
    CSymbolFile file;
    // A failed read returns from this helper alone; the test carries on with nothing imported.
    ASSERT_EQ(file.Read(folder / "in.mdl"), CSymbolFile::kOk);
    ImportSymbolFile(&doc, file);
  }
  // Heads of the top-level primitives (package members skipped).
  std::vector<const PrimitiveRecord*> TopLevel() const {
    // The pointers lead into the document's own records and are not copies, so collect them after
    // the last change to the drawing.
    std::vector<const PrimitiveRecord*> out;
    for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(doc.records(), doc.used_count()))
      out.push_back(doc.records() + p.index);
    return out;
  }

  fs::path folder;
  COrvaneDoc doc;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
};

TEST(SymbolColor, FoldsByteFiveIntoThirtyTwoColours) {
  // Zero stays 0 and the rest cycle through 1 to 32: 40 gives (40 - 1) % 32 + 1 = 8, and 64 gives
  // 32, not 0.
  const int cases[][2] = {{0, 0}, {1, 1}, {32, 32}, {33, 1}, {40, 8}, {64, 32}, {255, 31}};
  for (const auto& c : cases) EXPECT_EQ(SymbolColorOf(c[0]), c[1]) << c[0];
}

TEST_F(SymbolConversion, EntriesToRecords) {
  FileBuilder b;
  b.entries = {
      Entry(kSymbolLoop, 1, 3, 40), Vertex(1, 2, 3),                       // loop of one vertex
      Entry(kSymbolChain, 3, 4, 0), Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(1, 1, 0),
      Entry(kSymbolLoop, 3, 5, 7), Vertex(0, 0, 0), Vertex(2000, 0, 0), Vertex(2000, 2000, 0),
  };
  Import(b);
  const auto heads = TopLevel();
  ASSERT_EQ(heads.size(), 3u);
  // One vertex: a head and a zero-length line from the vertex to itself.
  const PrimitiveRecord* loop = heads[0];
  EXPECT_EQ(loop->type(), geometry::OBJ_3DPOLY);
  EXPECT_EQ(loop->nrec(), 2);
  EXPECT_EQ(Get(loop, f::poly3d::polyflag), 1);
  EXPECT_EQ(loop->layer(), 3);
  EXPECT_EQ(loop->color(), 8);
  // The material keeps byte 5 whole, while the colour is the folded value: 40 against 8.
  EXPECT_EQ(loop->material(), 40);
  EXPECT_EQ(loop->ltype(), 1);
  EXPECT_EQ(loop->group(), 1);
  EXPECT_EQ(loop[1].type(), geometry::OBJ_3DLINE);
  EXPECT_EQ(loop[1].color(), 8);
  EXPECT_EQ(Get(&loop[1], f::line3d::x1), 1);
  EXPECT_EQ(Get(&loop[1], f::line3d::z2), 3);
  // b = 0 gives colour 0 and material 0; a chain of 3 has 2 lines.
  const PrimitiveRecord* chain = heads[1];
  EXPECT_EQ(chain->nrec(), 3);
  EXPECT_EQ(Get(chain, f::poly3d::polyflag), 0);
  EXPECT_EQ(chain->color(), 0);
  EXPECT_EQ(chain->material(), 0);
  EXPECT_EQ(Get(&chain[2], f::line3d::y2), 1);
  // A closed triangle ends with the line back to its first vertex.
  const PrimitiveRecord* triangle = heads[2];
  EXPECT_EQ(triangle->nrec(), 4);
  // Record 3 is the closing line, from the third vertex (2000, 2000, 0) to the first (0, 0, 0).
  EXPECT_EQ(Get(&triangle[3], f::line3d::x1), 2000);
  EXPECT_EQ(Get(&triangle[3], f::line3d::x2), 0);
  EXPECT_EQ(doc.extents()[3], 2000);  // the drawing's extents grew
}

TEST_F(SymbolConversion, GroupsFacesAndPartReferences) {
  document::BlockDefinition entry{};
  // The file refers to this block as "parta", so finding it depends on a name match that ignores
  // case.
  document::SetBlockName(&entry, "PARTA");
  *doc.block_table().entry(0) = entry;
  doc.block_table().set_count(1);
  // The value of a group, face or part reference counts the entries after it, nested ones
  // included: the face's 5 are two loop heads and three vertices. A loop's or chain's value counts
  // its vertices.
  FileBuilder b;
  b.entries = {
      // Group flagged bit 3 over one chain; its layer and colour from the
      // next entry since its own are 0.
      Entry(kSymbolGroup, 3, 0, 0, 0x08), Entry(kSymbolChain, 2, 9, 33), Vertex(0, 0, 0),
      Vertex(1, 0, 0),
      // Face of two loops.
      Entry(kSymbolFace, 5, 2, 2), Entry(kSymbolLoop, 2, 2, 2), Vertex(0, 0, 0), Vertex(4, 0, 0),
      Entry(kSymbolLoop, 1, 2, 2), Vertex(1, 1, 0),
      // A part reference on layer 0 and b 0, and one naming no block.
      Entry(kSymbolPartRef, 4, 0, 0), NameEntry("parta"), Reals(10, 20, 30), Reals(2, 3, 4),
      Reals(5, 6, 7),
      Entry(kSymbolPartRef, 4, 1, 1), NameEntry("NOPART"), Reals(0, 0, 0), Reals(1, 1, 1),
      Reals(0, 0, 0),
      // A group with a count of 0: its head alone.
      Entry(kSymbolGroup, 0, 6, 6),
  };
  Import(b);
  const auto heads = TopLevel();
  // Group, face, one block and the empty group; the reference to NOPART leaves no record.
  ASSERT_EQ(heads.size(), 4u);
  const PrimitiveRecord* group = heads[0];
  EXPECT_EQ(group->type(), geometry::OBJ_PACKAGE);
  // The package head, the polyline head and one line: nrec counts records, not the entries of the
  // file.
  EXPECT_EQ(group->nrec(), 3);
  // Flag 0x08 in the entry's byte 1 turns this byte into 3; the unflagged group at the end gets 1.
  EXPECT_EQ(group->bytes[17], 3);
  EXPECT_EQ(group->layer(), 9);
  // The chain's 33 folded to colour 1.
  EXPECT_EQ(group->color(), 1);
  const PrimitiveRecord* face = heads[1];
  EXPECT_EQ(face->type(), geometry::OBJ_3DHOLE);
  // The face head, then 3 records for the loop of two vertices (head, line out, line back) and 2
  // for the loop of one.
  EXPECT_EQ(face->nrec(), 1 + 3 + 2);
  // The first loop is the outline, so two loops make one hole.
  EXPECT_EQ(Get(face, f::hole3d::nHole), 1);
  const PrimitiveRecord* block = heads[2];
  EXPECT_EQ(block->type(), geometry::OBJ_BLOCK);
  // Unlike a group, a reference with zero layer and b takes fixed values, layer 200 and colour 1,
  // not those of the next entry.
  EXPECT_EQ(block->layer(), 200);
  EXPECT_EQ(block->color(), 1);
  EXPECT_EQ(block->bytes[17], 1);
  // The placement spans two records after the head: the y scale is in the first, but the z scale
  // is in the second, behind the angle about x.
  EXPECT_EQ(block[1].Get<double>(16), 10);
  EXPECT_EQ(block[1].Get<double>(48), 3);  // y scale
  EXPECT_EQ(block[2].Get<double>(16), 5);  // about x
  EXPECT_EQ(block[2].Get<double>(32), 4);  // z scale
  EXPECT_EQ(heads[3]->type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(heads[3]->nrec(), 1);
  EXPECT_EQ(heads[3]->bytes[17], 1);
}

TEST_F(SymbolConversion, CountsPastTheEndStayInside) {
  FileBuilder b;
  b.entries = {
      Entry(kSymbolGroup, 500, 1, 1),                               // extent past the end
      Entry(kSymbolGroup, 1, 1, 1), Entry(kSymbolLoop, 1, 1, 1),   // group inside group
      Vertex(1, 1, 1),
      Entry(kSymbolChain, 900, 1, 1), Vertex(0, 0, 0), Vertex(3, 0, 0),  // vertices past the end
  };
  Import(b);
  const auto heads = TopLevel();
  // Only six entries follow the outer group, so its count of 500 takes in all of them and nothing
  // is left at top level.
  ASSERT_EQ(heads.size(), 1u);
  const PrimitiveRecord* outer = heads[0];
  // The outer group, cut at the last entry, holds the inner group (a
  // package inside it) and the chain cut to the vertices there are.
  EXPECT_EQ(outer->nrec(), doc.used_count());
  EXPECT_EQ(outer[1].type(), geometry::OBJ_PACKAGE);
  // The inner count of 1 reaches the loop's head but not its vertex, yet the loop is taken whole.
  EXPECT_EQ(outer[1].nrec(), 1 + 2);  // the inner group spans its loop
  // Steps over the outer head and then the whole inner package to reach its next sibling.
  const PrimitiveRecord* chain = outer + 1 + outer[1].nrec();
  EXPECT_EQ(chain->type(), geometry::OBJ_3DPOLY);
  // 900 vertices are cut to the two present, which make one line.
  EXPECT_EQ(chain->nrec(), 2);
  EXPECT_EQ(Get(&chain[1], f::line3d::x2), 3);
}

TEST_F(SymbolConversion, PartsBecomeBlockDefinitions) {
  FileBuilder part;
  part.kind = -2;
  part.entries = {Entry(kSymbolLoop, 2, 1, 1), Vertex(0, 0, 0), Vertex(1, 0, 0)};
  part.header_fields = {};
  std::string bytes = part.Bytes();
  auto* h = reinterpret_cast<std::uint8_t*>(bytes.data());
  const float box[6] = {5, -5, 6, -6, 7, -7};  // max x, min x, max y, min y, max z, min z
  // Patched into the finished bytes as reals, since header_fields writes integers only. The file
  // puts each maximum before its minimum; GetBlockExtents returns the minima first, so read[0] is
  // -5 and read[5] is 7.
  for (int k = 0; k < 6; ++k) SetHeaderReal(h, 8 + 4 * k, box[k]);
  // The model lists PA with an empty path, and the part file lies in the model's own folder.
  WriteBytes(folder / "PA.SYM", bytes);
  FileBuilder model;
  model.entries = {Entry(kSymbolPartRef, 4, 2, 2), NameEntry("PA"), Reals(1, 1, 0),
                   Reals(1, 1, 1), Reals(0, 0, 0)};
  model.tail = PartItem("PA", "") + std::string(16, '\0');
  // tail_offset depends on the number of entries, so it is taken once they are all in place: the
  // header plus (5 + 1) * 16 bytes, the end entry included.
  model.header_fields = {{8, model.tail_offset()}, {36, 1}};
  Import(model);
  ASSERT_EQ(doc.block_table().count(), 1);
  const document::BlockDefinition& def = *doc.block_table().entry(0);
  EXPECT_EQ(document::BlockName(def), "PA");
  EXPECT_EQ(document::BlockFlags(def), 1);
  // The polyline head and two lines, as the loop of two vertices closes on itself. The end marker
  // at index 3 is not counted.
  EXPECT_EQ(document::BlockRecordCount(def), 3);
  double read[6];
  document::GetBlockExtents(def, read);
  EXPECT_EQ(read[0], -5);
  EXPECT_EQ(read[5], 7);
  const geometry::RecordBuffer& records = *doc.block_table().records(0);
  EXPECT_EQ(records[0].type(), geometry::OBJ_3DPOLY);
  EXPECT_EQ(records[3].type(), geometry::EMARK);
  // The reference found its definition.
  ASSERT_EQ(TopLevel().size(), 1u);
  EXPECT_EQ(TopLevel()[0]->type(), geometry::OBJ_BLOCK);
}

// Writes the drawing and reads the file back into a second drawing.
class SymbolRoundTrip : public SymbolConversion {
 protected:
  // Exports `doc` with room for `capacity` entries at first, imports the file into `back` and
  // returns the heads found there. It uses EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  std::vector<const PrimitiveRecord*> WriteAndRead(int capacity = 3000) {
    CSymbolFile out;
    EXPECT_TRUE(out.Allocate(capacity));
    ExportSymbolFile(doc, &out);
    EXPECT_EQ(out.Write(folder / "rt.mdl"), CSymbolFile::kOk);
    written = out.entry_count();
    grown_capacity = out.capacity();
    CSymbolFile in;
    EXPECT_EQ(in.Read(folder / "rt.mdl"), CSymbolFile::kOk);
    EXPECT_EQ(back.InitDrawingData(200), 1);
    EXPECT_TRUE(back.block_table().Allocate(10));
    ImportSymbolFile(&back, in);
    std::vector<const PrimitiveRecord*> out_heads;
    for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(back.records(), back.used_count()))
      out_heads.push_back(back.records() + p.index);
    return out_heads;
  }
  PrimitiveRecord Line3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    PrimitiveRecord r{};
    r.set_type(geometry::OBJ_3DLINE);
    r.set_nrec(1);
    Set(&r, f::line3d::x1, x1);
    Set(&r, f::line3d::y1, y1);
    Set(&r, f::line3d::z1, z1);
    Set(&r, f::line3d::x2, x2);
    Set(&r, f::line3d::y2, y2);
    Set(&r, f::line3d::z2, z2);
    return r;
  }

  COrvaneDoc back;
  int written = 0;
  int grown_capacity = 0;
};

TEST_F(SymbolRoundTrip, EmptyDrawingWritesHeaderAndEndEntry) {
  WriteAndRead();
  EXPECT_EQ(written, 0);
  // A header of 256 bytes and one 16-byte end entry, which entry_count leaves out.
  EXPECT_EQ(testing::ReadBytes(folder / "rt.mdl").size(), 256u + 16u);
  EXPECT_EQ(back.used_count(), 0);
}

TEST_F(SymbolRoundTrip, LinesColoursLayersAndPackageFlags) {
  PrimitiveRecord line = Line3D(1, 2, 3, 4, 5, 6);
  line.set_color(7);
  line.set_attr(300);  // written as its low 8 bits
  doc.AddPrimitive(1, &line);
  // Packages of each flag value, each holding one 3D line.
  for (int flag = 0; flag < 4; ++flag) {
    PrimitiveRecord package[2] = {};
    package[0].set_type(geometry::OBJ_PACKAGE);
    package[0].set_nrec(2);
    package[0].bytes[17] = static_cast<std::uint8_t>(flag);
    package[1] = Line3D(0, 0, 0, 1, 1, 1);
    package[1].set_material(12);
    doc.AddPrimitive(2, package);
  }
  // A point and a deleted line write nothing.
  PrimitiveRecord point{};
  point.set_type(geometry::OBJ_POINT);
  point.set_nrec(1);
  doc.AddPrimitive(1, &point);
  PrimitiveRecord deleted = Line3D(0, 0, 0, 9, 9, 9);
  deleted.set_delundo(1);
  doc.AddPrimitive(1, &deleted);

  const auto heads = WriteAndRead();
  // The plain line and the four packages.
  ASSERT_EQ(heads.size(), 5u);
  // The 3D line reads back as an open 3D polyline with one line.
  EXPECT_EQ(heads[0]->type(), geometry::OBJ_3DPOLY);
  EXPECT_EQ(heads[0]->nrec(), 2);
  EXPECT_EQ(Get(heads[0], f::poly3d::polyflag), 0);
  EXPECT_EQ(heads[0]->color(), 7);
  // The line had colour 7 and no material, and reads back with 7 for both; the packaged lines have
  // material 12 and no colour, and keep the 12.
  EXPECT_EQ(heads[0]->material(), 7);
  EXPECT_EQ(heads[0]->layer(), 300 & 0xFF);
  EXPECT_EQ(Get(&heads[0][1], f::line3d::z2), 6);
  // Only the bit of value 2 survives the trip, and the low bit reads back set: 0 and 1 become 1, 2
  // and 3 become 3.
  const int flags[4] = {1, 1, 3, 3};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(heads[1 + k]->type(), geometry::OBJ_PACKAGE);
    EXPECT_EQ(heads[1 + k]->bytes[17], flags[k]) << k;
    // One record more than was written, as the line inside comes back as a polyline head and its
    // line.
    EXPECT_EQ(heads[1 + k]->nrec(), 3);
    EXPECT_EQ(heads[1 + k][1].material(), 12);
  }
}

TEST_F(SymbolRoundTrip, LoopsFacesAndPlainLines) {
  // A closed square face with a square hole, and a plain line of height 2.
  std::vector<PrimitiveRecord> face(1);
  face[0].set_type(geometry::OBJ_3DHOLE);
  for (double size : {4.0, 1.0}) {
    PrimitiveRecord head{};
    head.set_type(geometry::OBJ_3DPOLY);
    head.set_nrec(5);
    Set(&head, f::poly3d::polyflag, 1);
    face.push_back(head);
    const double xs[4] = {0, size, size, 0}, ys[4] = {0, 0, size, size};
    for (int k = 0; k < 4; ++k)
      face.push_back(Line3D(xs[k], ys[k], 0, xs[(k + 1) % 4], ys[(k + 1) % 4], 0));
  }
  // The face's length is known only now: its own head and two squares of 5 records make 11.
  face[0].set_nrec(static_cast<std::uint16_t>(face.size()));
  doc.AddPrimitive(static_cast<int>(face.size()), face.data());
  PrimitiveRecord line{};
  line.set_type(geometry::OBJ_LINE);
  line.set_nrec(1);
  Set(&line, f::line::x2, 10.0);
  Set(&line, f::line::h, 2.0);
  doc.AddPrimitive(1, &line);

  const auto heads = WriteAndRead();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0]->type(), geometry::OBJ_3DHOLE);
  EXPECT_EQ(heads[0]->nrec(), 11);
  EXPECT_EQ(Get(heads[0], f::hole3d::nHole), 1);
  EXPECT_EQ(heads[1]->type(), geometry::OBJ_3DPOLY);
  EXPECT_EQ(Get(&heads[1][1], f::line3d::x2), 10);
  // A plain line has no z of its own; its height h of 2 becomes the z of the 3D line.
  EXPECT_EQ(Get(&heads[1][1], f::line3d::z1), 2);
}

TEST_F(SymbolRoundTrip, EntryArrayGrowsBy2000WhenFewerThan256AreFree) {
  for (int k = 0; k < 100; ++k) {
    PrimitiveRecord line = Line3D(k, 0, 0, k, 1, 0);
    doc.AddPrimitive(1, &line);
  }
  const auto heads = WriteAndRead(300);
  // Each line takes three entries, a chain head and two vertices.
  EXPECT_EQ(written, 300);
  EXPECT_EQ(grown_capacity, 2300);
  EXPECT_EQ(heads.size(), 100u);
}

TEST_F(SymbolConversion, ModelFilesThroughTheDispatch) {
  InstallSymbolFileConverters();
  FileBuilder b;
  b.entries = {Entry(kSymbolLoop, 3, 2, 5), Vertex(0, 0, 0), Vertex(100, 0, 0), Vertex(0, 100, 0)};
  WriteBytes(folder / "a.mdl", b.Bytes());
  DrawingFileState state;
  ASSERT_TRUE(OpenDrawing(folder / "a.mdl", &doc, &state));
  int polys = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(doc.records(), doc.used_count()))
    polys += doc.records()[p.index].type() == geometry::OBJ_3DPOLY;
  EXPECT_EQ(polys, 1);

  // A damaged file is refused with a message.
  WriteBytes(folder / "bad.mdl", std::string(256, '\xFF'));
  // A separate document takes the failed open, so that `doc` still holds the model saved below.
  COrvaneDoc other;
  DrawingFileState other_state;
  EXPECT_FALSE(OpenDrawing(folder / "bad.mdl", &other, &other_state));
  EXPECT_FALSE(user.messages.empty());
  // A saved model reads back with its loop.
  ASSERT_TRUE(SaveDrawing(folder / "b.mdl", &doc, &state));
  COrvaneDoc again;
  DrawingFileState again_state;
  ASSERT_TRUE(OpenDrawing(folder / "b.mdl", &again, &again_state));
  EXPECT_EQ(again.records()[0].type(), geometry::OBJ_3DPOLY);
  // The head and three lines: the loop is still closed after the save.
  EXPECT_EQ(again.records()[0].nrec(), 4);
  // Converters are registered per format for the whole program, so both are removed to keep them
  // from later tests.
  SetFormatConverter(FileFormat::Mdl, nullptr);
  SetFormatConverter(FileFormat::Sym, nullptr);
}

TEST_F(SymbolConversion, SymNameHoldingANativeDrawingOpensNatively) {
  // With a converter in place for .sym, the open below has to choose by the file's content and not
  // by its extension.
  InstallSymbolFileConverters();
  DrawingFileState state;
  PrimitiveRecord line{};
  line.set_type(geometry::OBJ_LINE);
  line.set_nrec(1);
  line.set_attr(1);
  Set(&line, f::line::x2, 50.0);
  doc.AddPrimitive(1, &line);
  ASSERT_TRUE(SaveDrawing(folder / "plan.sym", &doc, &state));  // a compound file
  COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "plan.sym", &back, &back_state));
  ASSERT_GE(back.used_count(), 1);
  // The type shows the route taken: through symbol entries a plain line would have come back as
  // OBJ_3DPOLY.
  EXPECT_EQ(back.records()[0].type(), geometry::OBJ_LINE);
  SetFormatConverter(FileFormat::Mdl, nullptr);
  SetFormatConverter(FileFormat::Sym, nullptr);
}

}  // namespace
}  // namespace fileio
