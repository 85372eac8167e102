// What the DWG writer writes in AC1012 and AC1014: read back by both
// independent readers (the libdxfrw and libredwg peers) and by our own
// reader, entity by entity, and a drawing another program wrote carried
// through our reading and writing with the same entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "exchange/dwg/binary/dwg_bit_writer.h"
#include "exchange/dwg/binary/dwg_bits.h"
#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/binary/r2000_writer.h"
#include "exchange/dwg/binary/tests/dwg_samples.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "exchange/dwg/toolkit/dxf_writer.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace {

using namespace exchange::dwg::toolkit;
namespace binary = exchange::dwg::binary;
using V = GroupValue;

// The tests on generated drawings loop over these two, and WriteDwgR2000 is expected to refuse a
// version outside them, as the AC1015 call in the refusal test shows.
const char* const kVersions[] = {"AC1012", "AC1014"};

// One entity as we wrote it and as a reader gives it back.
struct Seen {
  std::string block;
  std::string type;
  std::string layer;
  std::vector<double> point;  // the first key point
  std::string text;           // UTF-8
  std::string tag;            // of attributes
  std::string line;           // what a peer printed
  // Looked up as a plain substring of `line`. An empty string is found in whatever line there is,
  // so entities that leave this empty are matched by the other fields alone.
  std::string libredwg_shows; // a piece of it the libredwg peer prints
};

// A drawing holding every kind the writer writes, with Japanese texts, and
// what each of its entities must read back as.
std::unique_ptr<DwgDrawing> EveryKind(const char* version, std::vector<Seen>* expected) {
  auto d = NewDxfDrawing();
  SetHeaderVariable(d.get(), "$ACADVER", {V::Text(1, version)});
  // The version is set twice, as the header variable and as this field. ExpectGroupsKept reads the
  // field to decide which groups a version has no place for.
  d->header.version = version;
  SetHeaderVariable(d.get(), "$EXTMIN", {V::Real(10, -5), V::Real(20, -5), V::Real(30, 0)});
  SetHeaderVariable(d.get(), "$EXTMAX", {V::Real(10, 120), V::Real(20, 80), V::Real(30, 3)});
  SetHeaderVariable(d.get(), "$LIMMAX", {V::Real(10, 841), V::Real(20, 594)});
  SetHeaderVariable(d.get(), "$DIMSCALE", {V::Real(40, 50)});
  // Each version with one of the two Japanese code pages.
  SetHeaderVariable(d.get(), "$DWGCODEPAGE", {V::Text(3, std::string(version) == "AC1014" ? "ANSI_932" : "dos932")});
  // The pattern length in group 40 is the sum of the dash and the gap without signs, 10 + 5 = 15,
  // and group 73 gives the two elements that follow as group 49. The read-back test checks the
  // length, the count and the negative gap.
  AddTableEntry(d.get(), "LTYPE", "DASHED", 0,
                {V::Text(3, "__ __"), V::Integer(72, 65), V::Integer(73, 2), V::Real(40, 15),
                 V::Real(49, 10), V::Real(49, -5)});
  // Names and texts go into the drawing as CP932 bytes, while the Seen records hold UTF-8. That is
  // why the layer appears here as `kabe` and below as `wall_name`: mixing them up would make the
  // comparisons with the peers fail.
  const std::string kabe = platform::Utf8ToCp932("壁");
  const Handle wall = AddTableEntry(d.get(), "LAYER", kabe, 0, {V::Integer(62, 1), V::Text(6, "DASHED")}).handle;
  // A negative colour means the layer is switched off with that colour kept, here colour 3. It has
  // to come back as -3, not as 3.
  const Handle grid = AddTableEntry(d.get(), "LAYER", "GRID", 0, {V::Integer(62, -3), V::Text(6, "CONTINUOUS")}).handle;
  SetHeaderVariable(d.get(), "$CLAYER", {V::Text(8, kabe)});
  AddTableEntry(d.get(), "STYLE", "MINCHO", 0,
                {V::Real(40, 0), V::Real(41, 0.8), V::Real(50, 0), V::Integer(71, 0), V::Real(42, 3),
                 V::Text(3, "romans.shx"), V::Text(4, "extfont.shx")});
  const Handle dashed = d->FindEntryByName("LTYPE", "DASHED")->handle;
  // Gives an entity header with a layer, a colour and the ByLayer line type. The default colour
  // 256 means by layer; the block contents below pass 0, by block, so that both special values get
  // written. The type stays for the caller to set.
  const auto on = [&](const Handle& layer, int color = 256) {
    EntityHeader h;
    h.layer = layer;
    h.color = color;
    h.linetype = d->FindEntryByName("LTYPE", "ByLayer")->handle;
    return h;
  };
  const std::string wall_name = "壁";
  std::vector<Seen> ignored;
  // A caller that needs the drawing alone passes null. The records then go into a local vector, so
  // the code below can push to `expected` and edit its last record without testing the pointer.
  if (!expected) expected = &ignored;
  // Records what the entity just added must read back as. Tag and libredwg_shows start empty, and
  // a caller that needs them sets them through expected->back(), which has to happen before the
  // next call of this lambda.
  const auto expect = [&](const char* block, const char* type, const std::string& layer, std::vector<double> point,
                          const std::string& text = {}) {
    expected->push_back({block, type, layer, point, text, {}, {}, {}});
  };
  const double origin[3] = {0, 0, 0};
  // Flag 2 marks a block that holds attribute definitions, and the read-back test looks for that
  // bit. The block is made before the inserts that name it: an insert of a block that does not
  // exist is left out by the writer, as the last test shows.
  BlockEntry& door = AddBlock(d.get(), "DOOR", 2, origin);
  {
    EntityHeader h = on(d->FindEntryByName("LAYER", "0")->handle, 0);
    h.type = kLine;
    AddEntity(d.get(), &door, h, {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 0.9), V::Real(21, 0), V::Real(31, 0)});
    expect("DOOR", "LINE", "0", {0, 0, 0});
    h.type = kArc;
    AddEntity(d.get(), &door, h, {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(40, 0.9), V::Real(50, 0), V::Real(51, 90)});
    expect("DOOR", "ARC", "0", {0, 0, 0});
    // A header of its own, because the attribute definition takes the by-layer colour while the
    // line and arc before it share one with colour 0.
    EntityHeader a = on(d->FindEntryByName("LAYER", "0")->handle);
    a.type = kAttDef;
    AddEntity(d.get(), &door, a, {V::Real(10, 0.1), V::Real(20, 0.2), V::Real(30, 0), V::Real(40, 0.25), V::Text(1, "D1"),
                                  V::Text(3, platform::Utf8ToCp932("番号")), V::Text(2, "NO"), V::Integer(70, 0)});
    expect("DOOR", "ATTDEF", "0", {0.1, 0.2, 0}, "D1");
    expected->back().tag = "NO";
  }
  // Flag 1 marks an anonymous block. It holds the picture of the dimensions, and both dimensions
  // further down name it in group 2.
  BlockEntry& dim = AddBlock(d.get(), "*D1", 1, origin);
  {
    EntityHeader h = on(d->FindEntryByName("LAYER", "0")->handle, 0);
    h.type = kLine;
    AddEntity(d.get(), &dim, h, {V::Real(10, 0), V::Real(20, 10), V::Real(30, 0), V::Real(11, 100), V::Real(21, 10), V::Real(31, 0)});
    expect("*D1", "LINE", "0", {0, 10, 0});
  }
  BlockEntry& model = SpaceBlock(d.get(), false);
  // The header is taken by value, so setting the type here does not change a header the caller
  // keeps. The order of the calls is the order of the entities in model space, on which the
  // sequences of inserts, polylines and their closing entities depend.
  const auto add = [&](int type, EntityHeader h, std::vector<V> groups) {
    h.type = type;
    AddEntity(d.get(), &model, h, groups);
  };
  const char* m = "*Model_Space";
  add(kLine, on(wall), {V::Real(10, 1), V::Real(20, 2), V::Real(30, 0), V::Real(11, 100), V::Real(21, 0), V::Real(31, 0)});
  expect(m, "LINE", wall_name, {1, 2, 0});
  {
    // One line with its own colour, line type and thickness and with ends at different heights, z
    // 1.5 and 2.5, so that values the plain line leaves at their defaults are written as well.
    EntityHeader h = on(wall, 3);
    h.linetype = dashed;
    h.thickness = 2.4;
    add(kLine, h, {V::Real(10, 0), V::Real(20, 60), V::Real(30, 1.5), V::Real(11, 100), V::Real(21, 60), V::Real(31, 2.5)});
    expect(m, "LINE", wall_name, {0, 60, 1.5});
  }
  add(kPoint, on(grid), {V::Real(10, 5), V::Real(20, 6), V::Real(30, 0)});
  expect(m, "POINT", "GRID", {5, 6, 0});
  add(kCircle, on(grid, 5), {V::Real(10, 50), V::Real(20, 30), V::Real(30, 0), V::Real(40, 12.5)});
  expect(m, "CIRCLE", "GRID", {50, 30, 0});
  add(kArc, on(grid), {V::Real(10, 20), V::Real(20, 30), V::Real(30, 0), V::Real(40, 7), V::Real(50, 45), V::Real(51, 200)});
  expect(m, "ARC", "GRID", {20, 30, 0});
  add(kText, on(wall), {V::Real(10, 10), V::Real(20, 70), V::Real(30, 0), V::Real(40, 3.5),
                        V::Text(1, platform::Utf8ToCp932("壁の高さ 2.4m")), V::Real(50, 30), V::Real(41, 0.8),
                        V::Text(7, "MINCHO")});
  expect(m, "TEXT", wall_name, {10, 70, 0}, "壁の高さ 2.4m");
  // A centred text has two points: group 10 and the alignment point in group 11. The expected
  // point is the one from group 10, (30, 72), although the text is aligned at (40, 70).
  add(kText, on(wall), {V::Real(10, 30), V::Real(20, 72), V::Real(30, 0), V::Real(40, 2.5), V::Text(1, "CENTRED"),
                        V::Integer(72, 1), V::Real(11, 40), V::Real(21, 70), V::Real(31, 0)});
  expect(m, "TEXT", wall_name, {30, 72, 0}, "CENTRED");
  add(kMText, on(wall), {V::Real(10, 12), V::Real(20, 40), V::Real(30, 0), V::Real(40, 2.5), V::Real(41, 30),
                         V::Integer(71, 1), V::Text(1, platform::Utf8ToCp932("和室 6畳"))});
  expect(m, "MTEXT", wall_name, {12, 40, 0}, "和室 6畳");
  // Group 66 says that attributes follow. The ATTRIB and the SEQEND must therefore come straight
  // after this insert, with no other entity between them. The attribute has an expected record of
  // its own, the SEQEND has none because the peers' lists are not expected to show it.
  add(kInsert, on(wall), {V::Integer(66, 1), V::Text(2, "DOOR"), V::Real(10, 40), V::Real(20, 0), V::Real(30, 0),
                          V::Real(41, 1.5), V::Real(42, 1.5), V::Real(43, 1), V::Real(50, 90)});
  expect(m, "INSERT", wall_name, {40, 0, 0});
  add(kAttrib, on(wall), {V::Real(10, 40.1), V::Real(20, 0.2), V::Real(30, 0), V::Real(40, 0.25),
                          V::Text(1, platform::Utf8ToCp932("北-01")), V::Text(2, "NO"), V::Integer(70, 0)});
  expect(m, "ATTRIB", wall_name, {40.1, 0.2, 0}, "北-01");
  expected->back().tag = "NO";
  add(kSeqEnd, on(wall), {});
  // Three columns and two rows, spaced 10 and 20, turn the insert into a MINSERT. Our side calls
  // it that; AsPeerLists renames or drops it to suit the peer.
  add(kInsert, on(grid), {V::Text(2, "DOOR"), V::Real(10, 200), V::Real(20, 0), V::Real(30, 0), V::Integer(70, 3),
                          V::Integer(71, 2), V::Real(44, 10), V::Real(45, 20)});
  expect(m, "MINSERT", "GRID", {200, 0, 0});
  // The point in the polyline's own groups is just (0, 0, 0). The record expects the first vertex,
  // (60, 10, 0), because KeyPoint takes the first of a peer's "vertices". Group 70 with bit 1
  // closes the line, and the 0.5 in group 42 makes the first segment an arc.
  add(kPolyline, on(grid), {V::Integer(66, 1), V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Integer(70, 1)});
  add(kVertex, on(grid), {V::Real(10, 60), V::Real(20, 10), V::Real(30, 0), V::Real(42, 0.5)});
  add(kVertex, on(grid), {V::Real(10, 80), V::Real(20, 10), V::Real(30, 0)});
  add(kVertex, on(grid), {V::Real(10, 80), V::Real(20, 40), V::Real(30, 0)});
  add(kSeqEnd, on(grid), {});
  expect(m, "POLYLINE2D", "GRID", {60, 10, 0});
  // Flag 8 makes this a 3D polyline, and its vertices carry the matching flag 32. The heights
  // differ from vertex to vertex, so a reader that took it for a flat polyline would lose them.
  add(kPolyline, on(grid), {V::Integer(66, 1), V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Integer(70, 8)});
  add(kVertex, on(grid), {V::Real(10, 1), V::Real(20, 2), V::Real(30, 3), V::Integer(70, 32)});
  add(kVertex, on(grid), {V::Real(10, 4), V::Real(20, 5), V::Real(30, 6), V::Integer(70, 32)});
  add(kSeqEnd, on(grid), {});
  expect(m, "POLYLINE3D", "GRID", {1, 2, 3});
  add(kPolyline, on(grid), {V::Integer(66, 1), V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Integer(70, 16),
                            V::Integer(71, 2), V::Integer(72, 2)});
  // Four vertices for the 2 by 2 mesh, with the second direction running fastest: (300,0,0),
  // (300,1,0), (301,0,0), (301,1,1). Their number has to be the product of groups 71 and 72 given
  // above.
  for (double p : {0.0, 1.0})
    for (double q : {0.0, 1.0})
      add(kVertex, on(grid), {V::Real(10, 300 + p), V::Real(20, q), V::Real(30, p * q), V::Integer(70, 64)});
  add(kSeqEnd, on(grid), {});
  expect(m, "POLYLINE_MESH", "GRID", {300, 0, 0});
  // The second vertex tapers from 1.5 to 0.25.
  add(d->ClassType("LWPOLYLINE"), on(wall), {V::Integer(90, 3), V::Integer(70, 1), V::Real(43, 0), V::Real(10, 100),
                                             V::Real(20, 100), V::Real(40, 0), V::Real(41, 0), V::Real(42, 0),
                                             V::Real(10, 110), V::Real(20, 100), V::Real(40, 1.5), V::Real(41, 0.25),
                                             V::Real(42, 1), V::Real(10, 110), V::Real(20, 120), V::Real(40, 0),
                                             V::Real(41, 0), V::Real(42, 0)});
  // For AC1012 the same entity is expected as a 2D polyline, since that version has no lightweight
  // one. The key point is the first vertex in both cases.
  expect(m, std::string(version) == "AC1014" ? "LWPOLYLINE" : "POLYLINE2D", wall_name, {100, 100, 0});
  add(kSolid, on(wall), {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 1), V::Real(21, 0), V::Real(31, 0),
                         V::Real(12, 0), V::Real(22, 1), V::Real(32, 0), V::Real(13, 1), V::Real(23, 1), V::Real(33, 0)});
  expect(m, "SOLID", wall_name, {0, 0, 0});
  add(kTrace, on(wall), {V::Real(10, 5), V::Real(20, 0), V::Real(30, 0), V::Real(11, 6), V::Real(21, 0), V::Real(31, 0),
                         V::Real(12, 5), V::Real(22, 1), V::Real(32, 0), V::Real(13, 6), V::Real(23, 1), V::Real(33, 0)});
  expect(m, "TRACE", wall_name, {5, 0, 0});
  add(k3DFace, on(grid), {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 10), V::Real(21, 0), V::Real(31, 0),
                          V::Real(12, 10), V::Real(22, 10), V::Real(32, 3), V::Real(13, 0), V::Real(23, 10), V::Real(33, 3)});
  expect(m, "3DFACE", "GRID", {0, 0, 0});
  // Group 11 is the end of the major axis relative to the centre, so the half axes are 5 and 5 *
  // 0.5 = 2.5. The parameters run from 0 to two pi, a full ellipse.
  add(kEllipse, on(grid), {V::Real(10, 70), V::Real(20, 80), V::Real(30, 0), V::Real(11, 5), V::Real(21, 0), V::Real(31, 0),
                           V::Real(40, 0.5), V::Real(41, 0), V::Real(42, 6.283185307179586)});
  expect(m, "ELLIPSE", "GRID", {70, 80, 0});
  // The counts must agree with the lists after them: 4 control points of degree 3 need 4 + 3 + 1 =
  // 8 knots. Four zeros and four ones make the curve start and end at its outer control points.
  add(kSpline, on(grid), {V::Integer(70, 8), V::Integer(71, 3), V::Integer(72, 8), V::Integer(73, 4), V::Integer(74, 0),
                          V::Real(40, 0), V::Real(40, 0), V::Real(40, 0), V::Real(40, 0), V::Real(40, 1), V::Real(40, 1),
                          V::Real(40, 1), V::Real(40, 1), V::Real(10, 0), V::Real(20, 90), V::Real(30, 0), V::Real(10, 10),
                          V::Real(20, 100), V::Real(30, 0), V::Real(10, 20), V::Real(20, 90), V::Real(30, 0),
                          V::Real(10, 30), V::Real(20, 100), V::Real(30, 0)});
  expect(m, "SPLINE", "GRID", {0, 90, 0});
  // The record below expects the text point of group 11, (50, 12), and not the definition point of
  // group 10, because that is the point KeyPoint takes for a dimension. It has two coordinates,
  // and SamePoint compares as many as both sides have.
  add(kDimension, on(wall), {V::Text(2, "*D1"), V::Real(10, 100), V::Real(20, 10), V::Real(30, 0), V::Real(11, 50),
                             V::Real(21, 12), V::Real(31, 0), V::Integer(70, 0), V::Text(1, ""), V::Real(13, 0),
                             V::Real(23, 0), V::Real(33, 0), V::Real(14, 100), V::Real(24, 0), V::Real(34, 0),
                             // Its own arrow size and text gap over the style's.
                             V::Text(1001, "ACAD"), V::Text(1000, "DSTYLE"), V::Text(1002, "{"), V::Integer(1070, 41),
                             V::Real(1040, 3.5), V::Integer(1070, 147), V::Real(1040, 1.25), V::Text(1002, "}")});
  expect(m, "DIMENSION", wall_name, {50, 12});
  // Group 70 is 3 here, a diameter dimension, which gives its second point in group 15 where the
  // linear one before it uses groups 13 and 14.
  add(kDimension, on(wall), {V::Text(2, "*D1"), V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 5),
                             V::Real(21, 5), V::Real(31, 0), V::Integer(70, 3), V::Text(1, ""), V::Real(15, 10),
                             V::Real(25, 10), V::Real(35, 0), V::Real(40, 2)});
  expect(m, "DIMENSION", wall_name, {5, 5});
  {
    // Paper space holds its own entities.
    EntityHeader h = on(grid);
    h.type = kLine;
    // Paper space is the one place where the peers list an entity under another block than ours,
    // which AsPeerLists allows for.
    AddEntity(d.get(), &SpaceBlock(d.get(), true), h,
              {V::Real(10, 5), V::Real(20, 5), V::Real(30, 0), V::Real(11, 400), V::Real(21, 5), V::Real(31, 0)});
    expect("*Paper_Space", "LINE", "GRID", {5, 5, 0});
  }
  {
    // A leader pointing at its note.
    const Handle note = AddEntity(d.get(), &model, [&] { EntityHeader h = on(wall); h.type = kMText; return h; }(),
                                  {V::Real(10, 160), V::Real(20, 50), V::Real(30, 0), V::Real(40, 2.5), V::Real(41, 0),
                                   V::Integer(71, 7), V::Text(1, platform::Utf8ToCp932("玄関"))});
    expect(m, "MTEXT", wall_name, {160, 50, 0}, "玄関");
    // Group 340 holds the note's handle as hexadecimal text, so the note has to be added first.
    // Group 76 announces the three points. The offset in groups 213 to 233 is the way from the
    // last point to the note: (160, 50) less (158, 45) is (2, 5).
    add(kLeader, on(wall), {V::Text(3, "STANDARD"), V::Integer(71, 1), V::Integer(72, 0), V::Integer(73, 0),
                            V::Integer(74, 1), V::Integer(75, 0), V::Real(40, 2.5), V::Real(41, 0), V::Integer(76, 3),
                            V::Real(10, 140), V::Real(20, 30), V::Real(30, 0), V::Real(10, 150), V::Real(20, 45),
                            V::Real(30, 0), V::Real(10, 158), V::Real(20, 45), V::Real(30, 0),
                            V::Text(340, platform::FormatC("%llX", static_cast<unsigned long long>(HandleNumber(note)))),
                            V::Real(211, 1), V::Real(221, 0), V::Real(231, 0), V::Real(213, 2), V::Real(223, 5),
                            V::Real(233, 0)});
    // No key point is expected, and an empty point matches only another empty one. The leader's
    // geometry is checked through the printed piece set next, which holds the vertex count, the
    // direction and the offsets.
    expect(m, "LEADER", wall_name, {});
    // AC1012 has no place for the offset from the note.
    expected->back().libredwg_shows = std::string("\"numberOfVertices\":3,\"normal\":[0,0,1],\"horizontalDirection\":[1,0,0],"
                                                  "\"offsetFromBlock\":[0,0,0],\"offsetFromAnnotation\":") +
                                      (std::string(version) == "AC1014" ? "[2,5,0]" : "[0,0,0]");
  }
  return d;
}

// Writes the drawing and returns the bytes. A failure is recorded without ending the test, so a
// caller that cannot go on without a file must check the result for itself, as the sample test
// does.
std::string Written(const DwgDrawing& d, const char* version, binary::R2000WriteReport* report = nullptr) {
  std::string bytes;
  binary::DwgError error;
  EXPECT_TRUE(binary::WriteDwgR2000(d, version, &bytes, &error, report)) << error.text;
  return bytes;
}

// The process number keeps test processes running at the same time out of each other's files.
// Creating a folder that exists does nothing, so this can be called for each file saved, and again
// after DropScratch has removed the folder.
std::filesystem::path Scratch() {
  const auto folder = std::filesystem::temp_directory_path() / ("orv_dwg_r2000_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// Removes the scratch folder when a test is done, unless kept to look at.
void DropScratch() {
  if (!std::getenv("ORV_KEEP_TEST_FILES")) std::filesystem::remove_all(Scratch());
}

// The stream is a temporary and is closed at the end of its statement, so the file is complete on
// disk before its path goes to a peer. Binary mode keeps the bytes from being changed as line
// ends.
std::string Save(const std::string& bytes, const std::string& name) {
  const std::string file = (Scratch() / name).string();
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

// --- The peers.
std::string PeerDir() { return std::string(ORV_BUILD_DIR) + "/dwgpeer"; }

// The first number pair or triple after "key":, or none.
std::vector<double> PointAfter(const std::string& line, const std::string& key) {
  // The key is searched with both quotes and the colon, so "start" does not hit a longer key that
  // begins the same way. Those three characters are the + 3 below.
  const std::size_t at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return {};
  // Anchored right behind the key, and taking one or more opening brackets, so a single point and
  // a list of points both work: "vertices":[[60,10,0],[80,10,0]] gives 60, 10, 0. A value that is
  // not an array of numbers gives no point instead of a match further along the line.
  static const std::regex point_re("^\\[+(-?[0-9.e+-]+),(-?[0-9.e+-]+)(?:,(-?[0-9.e+-]+))?");
  std::smatch m;
  const std::string rest = line.substr(at + key.size() + 3);
  if (!std::regex_search(rest, m, point_re)) return {};
  std::vector<double> p = {std::stod(m[1]), std::stod(m[2])};
  if (m[3].matched) p.push_back(std::stod(m[3]));
  return p;
}

// Returns the first string value of the key as it stands in the JSON, with escapes left undecoded;
// the pattern steps over an escaped quote so that it does not end the value. A missing key and an
// empty value both give an empty string.
std::string TextAfter(const std::string& line, const std::string& key) {
  std::smatch m;
  const std::regex re("\"" + key + "\":\"((?:[^\"\\\\]|\\\\.)*)\"");
  return std::regex_search(line, m, re) ? std::string(m[1]) : std::string();
}

// The key point each kind is compared by.
std::vector<double> KeyPoint(const std::string& line, const std::string& type) {
  // The keys are tried in this order and the first one that holds a point wins. An entity can have
  // more than one of them, so changing the order can change which point is compared.
  for (const char* key : {"start", "center", "position", "insert", "vertices", "corner1", "textPoint", "base"}) {
    // A dimension is judged by its text point or by none, even when its line carries another of
    // these keys, because the expected records hold the text point.
    if (type == "DIMENSION" && std::string(key) != "textPoint") continue;
    std::vector<double> p = PointAfter(line, key);
    if (!p.empty()) return p;
  }
  return {};
}

// `ran` means that the peer reported the file as read and also exited with success. `complete` is
// a separate matter: a peer can list the entities and still say that it stopped before the end of
// the file.
struct PeerRun {
  bool ran = false;
  bool complete = false;
  std::vector<Seen> entities;
  std::vector<std::string> layers;
  std::string output;
};

// Runs one peer reader on a file; a failure when it cannot run.
PeerRun Peer(const std::string& reader, const std::string& file) {
  PeerRun run;
  // The dump goes through a file: node leaves what it writes into a pipe
  // unwritten when it exits at once, which cuts a long dump short.
  const std::string lines_file =
      ::testing::TempDir() + "r2000_peer_" + reader + "_" + std::to_string(::getpid()) + ".jsonl";
  const std::string command = "node " + PeerDir() + "/dwgpeer.mjs dump --reader=" + reader + " '" + file +
                              "' 2>/dev/null >'" + lines_file + "'";
  // The status is kept and looked at after the dump has been parsed, so that a failure message can
  // show what the peer managed to print.
  const int status = std::system(command.c_str());
  {
    // The inner scope closes the file before it is removed.
    std::ifstream dumped(lines_file);
    std::ostringstream text;
    text << dumped.rdbuf();
    run.output = text.str();
  }
  std::remove(lines_file.c_str());
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("\"kind\":\"file\"") != std::string::npos) {
      // Without a "file" line, as when node is missing and the dump is empty, `ran` keeps its
      // false and the failure below is reported.
      run.ran = line.find("\"ok\":true") != std::string::npos;
      // Only an explicit "complete":false counts as incomplete; a line that lacks the key is taken
      // as complete.
      run.complete = line.find("\"complete\":false") == std::string::npos;
    } else if (line.find("\"kind\":\"layer\"") != std::string::npos) {
      run.layers.push_back(TextAfter(line, "name"));
    } else if (line.find("\"kind\":\"entity\"") != std::string::npos) {
      Seen e;
      e.block = TextAfter(line, "block");
      e.type = TextAfter(line, "type");
      e.layer = TextAfter(line, "layer");
      e.point = KeyPoint(line, e.type);
      e.text = TextAfter(line, "text");
      e.tag = TextAfter(line, "tag");
      e.line = line;
      run.entities.push_back(e);
    }
  }
  // A nonzero exit overrules a good "file" line, for instance when the peer fails after printing
  // it.
  if (status != 0) run.ran = false;
  if (!run.ran)
    ADD_FAILURE() << "the " << reader << " peer cannot read " << file
                  << " (scripts/dwg_peer.sh sets the peers up):\n" << run.output.substr(0, 2000);
  return run;
}

// libdxfrw reads the texts of these versions as Windows-1252 whatever
// code page the file names, dropping the five bytes that page lacks: what
// it shows for our CP932 bytes.
std::string AsLibdxfrwShowsIt(const std::string& utf8) {
  static const char16_t kHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                     0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
  std::string out;
  // Appends one code as UTF-8. Three bytes are enough because the largest code in the table is
  // 0x2122. For example 0x20AC becomes E2 82 AC, and 0xC7 takes the two-byte branch and becomes C3
  // 87.
  const auto put = [&](unsigned code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  };
  // The bytes are taken as unsigned: with a signed char the high ones would be negative and miss
  // the range test. Each byte is converted by itself, so a two-byte Japanese character comes out
  // as two characters, or as one when a byte is dropped.
  for (unsigned char c : platform::Utf8ToCp932(utf8)) {
    if (c >= 0x80 && c < 0xA0) {
      // A zero in the table stands for a byte without a character, which adds nothing to the
      // result: 0x81 is entry 1, which is zero.
      if (kHigh[c - 0x80]) put(kHigh[c - 0x80]);
    } else {
      put(c);
    }
  }
  return out;
}

bool SamePoint(const std::vector<double>& a, const std::vector<double>& b) {
  // A missing point equals a missing point and nothing else. Otherwise the shorter length counts,
  // so the expected (50, 12) matches a reader's (50, 12, 0). The tolerance leaves room for the
  // decimal text the peers print.
  if (a.empty() || b.empty()) return a.empty() == b.empty();
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
    if (std::fabs(a[k] - b[k]) > 1e-6) return false;
  return true;
}

std::string Describe(const Seen& e) {
  std::ostringstream s;
  s << e.block << " " << e.type << " layer=" << e.layer << " text=" << e.text << " tag=" << e.tag << " at";
  for (double v : e.point) s << " " << v;
  return s.str();
}

// Every expected entity is found once among what the peer read, and the
// peer read nothing else (unless `more_allowed`).
void ExpectSameEntities(const std::vector<Seen>& expected, std::vector<Seen> got, const std::string& who,
                        bool more_allowed = false) {
  for (const Seen& want : expected) {
    // Block names are compared without regard to case, since a reader may spell the space blocks
    // differently. The other names and texts must be identical.
    const auto it = std::find_if(got.begin(), got.end(), [&](const Seen& e) {
      return e.type == want.type && e.layer == want.layer && platform::EqualsCp932NoCase(e.block, want.block) &&
             e.text == want.text && e.tag == want.tag && SamePoint(e.point, want.point) &&
             e.line.find(want.libredwg_shows) != std::string::npos;
    });
    if (it == got.end()) {
      ADD_FAILURE() << who << " lacks " << Describe(want);
      continue;
    }
    // A matched entity is taken out of the copy, so two equal expected entities need two equal
    // ones in the list. What is left at the end is what the peer read beyond the expected.
    got.erase(it);
  }
  if (!more_allowed)
    for (const Seen& extra : got) ADD_FAILURE() << who << " read more: " << Describe(extra);
}

// How each peer names and lists what we write: where it lists paper space,
// the kinds a peer does not list at all (libdxfrw has no ATTRIB, ATTDEF or mesh; libredwg-web's
// listing no TRACE, MINSERT or mesh) and its names for polylines.
std::vector<Seen> AsPeerLists(const std::vector<Seen>& expected, const std::string& reader) {
  std::vector<Seen> list;
  // Taken by value on purpose: the record is rewritten for the peer, and the caller uses the same
  // `expected` again for the next reader.
  for (Seen e : expected) {
    if (e.type == "POLYLINE_MESH") continue;
    // Both list the paper space of these versions with model space, as
    // they do for files other programs wrote; libredwg under its own
    // block as well.
    if (e.block == "*Paper_Space") {
      // The copy under its own block has to be pushed before the block is renamed. For libredwg
      // the one paper space line thus becomes two wanted records, for libdxfrw one.
      if (reader == "libredwg") list.push_back(e);
      e.block = "*Model_Space";
    }
    if (reader == "libdxfrw") {
      if (e.type == "ATTRIB" || e.type == "ATTDEF") continue;
      if (e.type == "POLYLINE2D" || e.type == "POLYLINE3D") e.type = "POLYLINE";
      if (e.type == "MINSERT") e.type = "INSERT";
      if (e.type == "SPLINE" || e.type == "DIMENSION") e.point.clear();  // it gives no point
      e.layer = AsLibdxfrwShowsIt(e.layer);
      // The piece is worded as libredwg prints it, so it cannot be looked for in the other peer's
      // line.
      e.libredwg_shows.clear();
      e.text = AsLibdxfrwShowsIt(e.text);
    } else {
      if (e.type == "TRACE" || e.type == "MINSERT") continue;
      if (e.type == "SPLINE") e.point.clear();
      if (e.type == "ATTDEF") e.text.clear();  // it lists the tag alone
    }
    list.push_back(e);
  }
  return list;
}

TEST(R2000WriterPeers, BothPeersReadEveryKindWithTheSameEntities) {
  for (const char* version : kVersions) {
    SCOPED_TRACE(version);
    std::vector<Seen> expected;
    auto d = EveryKind(version, &expected);
    binary::R2000WriteReport report;
    const std::string file = Save(Written(*d, version, &report), std::string(version) + "_every_kind.dwg");
    // EveryKind holds just kinds the writer can write, so a count above zero means that something
    // was lost before a peer even saw the file.
    EXPECT_EQ(report.left_out, 0);
    for (const char* reader : {"libredwg", "libdxfrw"}) {
      SCOPED_TRACE(reader);
      const PeerRun run = Peer(reader, file);
      // Peer has already recorded the failure; going on would add one more for each entity that is
      // missing.
      if (!run.ran) continue;
      // libdxfrw stops before the end of every AC1012 file, the ones other
      // programs wrote too, after it has read the entities.
      if (std::string(reader) == "libredwg" || std::string(version) == "AC1014") {
        EXPECT_TRUE(run.complete) << run.output.substr(0, 400);
      }
      // Layer names reach libdxfrw in the same changed form as texts do, so the name looked for
      // has to be changed likewise. "0" and "GRID" are plain ASCII and stay as they are.
      const std::string kabe = std::string(reader) == "libdxfrw" ? AsLibdxfrwShowsIt("壁") : "壁";
      for (const std::string& layer : {std::string("0"), kabe, std::string("GRID")})
        EXPECT_NE(std::find(run.layers.begin(), run.layers.end(), layer), run.layers.end()) << layer;
      ExpectSameEntities(AsPeerLists(expected, reader), run.entities, reader);
    }
    // A new drawing with nothing drawn is a file both read too.
    auto empty = NewDxfDrawing();
    const std::string blank = Save(Written(*empty, version), std::string(version) + "_empty.dwg");
    for (const char* reader : {"libredwg", "libdxfrw"}) {
      const PeerRun run = Peer(reader, blank);
      EXPECT_TRUE(run.entities.empty()) << reader;
      EXPECT_NE(std::find(run.layers.begin(), run.layers.end(), "0"), run.layers.end()) << reader;
      if (std::string(reader) == "libredwg" || std::string(version) == "AC1014") {
        EXPECT_TRUE(run.complete) << reader;
      }
    }
  }
  DropScratch();
}

// --- Our own reader.
std::string LayerName(const DwgDrawing& d, const Entity& e) {
  // Layers are compared by name because handles differ between a drawing and the file written from
  // it. A handle that leads to no layer gives "?", so a layer lost on one side shows up as a
  // difference.
  const TableEntry* layer = d.FindEntryByHandle("LAYER", e.header.layer);
  return layer ? layer->name : "?";
}

// The drawing is returned even when reading failed. It is then empty or partly filled but not
// null, so callers can look things up in it and fail on what is missing.
std::unique_ptr<DwgDrawing> ReadBack(const std::string& bytes) {
  auto back = std::make_unique<DwgDrawing>();
  binary::DwgError error;
  EXPECT_TRUE(binary::ReadDwg(bytes, back.get(), &error)) << error.text;
  return back;
}

// Every group `a` holds is in `b` with the same value (the nth of a code
// matched with the nth).
void ExpectGroupsKept(const DwgDrawing& da, const Entity& a, const DwgDrawing& db, const Entity& b,
                      const std::string& where) {
  // The check runs one way: groups that `b` has beyond those of `a`, such as defaults the reader
  // fills in, are not an error.
  const EntityData ga(da, a), gb(db, b);
  // Counts how often a code has come up so far, so that repeated codes are compared in order. The
  // second group 10 of a polyline, for example, is looked up as Find(10, 1).
  std::map<int, int> seen;
  // Groups AC1015 alone stores: a dimension's measurement, an MTEXT's line
  // spacing.
  const bool r2000_only = da.header.version == "AC1015" && db.header.version != "AC1015";
  const int type = a.header.type;
  // A reader that passes extended data over reads none back.
  const bool extended_read = gb.Find(1001) != nullptr;
  // The writer leaves out an application's extended data that refers to
  // layers or objects or holds binary chunks: its references would point at
  // handles the written file does not give them.
  std::vector<bool> dropped(ga.size(), false);
  // Extended data is cut into runs that start at group 1001, one for each application. A single
  // code from 1003 to 1005 marks the whole run as dropped, its 1001 included. The dimension in
  // EveryKind has just 1000, 1002, 1070 and 1040 after its 1001, so its run must survive.
  for (int i = 0; i < ga.size();) {
    if (ga.at(i).code != 1001) {
      ++i;
      continue;
    }
    int end = i + 1;
    bool refers = false;
    for (; end < ga.size() && ga.at(end).code != 1001; ++end)
      refers = refers || (ga.at(end).code >= 1003 && ga.at(end).code <= 1005);
    for (int k = i; k < end; ++k) dropped[k] = refers;
    i = end;
  }
  for (int i = 0; i < ga.size(); ++i) {
    const Group& g = ga.at(i);
    // This has to come before the count below. The written file lacks the dropped groups, so
    // counting them would shift the later groups of the same code to the wrong partner.
    if (dropped[i]) continue;
    // References to other objects: a written file gives its objects handles
    // of its own.
    if (g.code >= 330 && g.code <= 369) continue;
    const int nth = seen[g.code]++;
    if (g.code >= 1000 && !extended_read) continue;
    if (r2000_only && ((type == kDimension && g.code == 42) || (type == kMText && (g.code == 73 || g.code == 44))))
      continue;
    // AC1012 gives a leader no place for the offset of its note from its end.
    if (db.header.version == "AC1012" && type == kLeader && (g.code == 213 || g.code == 223 || g.code == 233)) continue;
    const Group* o = gb.Find(g.code, nth);
    if (!o) {
      ADD_FAILURE() << where << " lacks group " << g.code << " #" << nth;
      continue;
    }
    switch (FormOfGroupCode(g.code)) {
      case GroupForm::kReal:
        // The tolerance grows with the value: 1e-9 up to 1, and 4e-7 for a coordinate of 400.
        EXPECT_NEAR(o->real, g.real, 1e-9 * std::max(1.0, std::fabs(g.real))) << where << " group " << g.code;
        break;
      case GroupForm::kText:
        // Case is ignored because a text group can also be the name of a table entry or a block,
        // whose spelling may change in case.
        EXPECT_TRUE(platform::EqualsCp932NoCase(gb.TextOf(*o), ga.TextOf(g)))
            << where << " group " << g.code << ": " << platform::Cp932ToUtf8(gb.TextOf(*o));
        break;
      default:
        EXPECT_EQ(o->integer, g.integer) << where << " group " << g.code;
    }
  }
}

// The entities of `a`'s blocks read back from what we wrote: the same
// kinds, layers, colours, line types, thickness and groups, in order.
// AC1012 has no LWPOLYLINE: there one is a 2D polyline with its vertices.
void ExpectSameEntities(const DwgDrawing& a, const DwgDrawing& b, const std::string& version) {
  for (const BlockEntry& block : a.blocks) {
    const BlockEntry* other = b.FindBlockByName(block.name);
    // A block that is missing on the other side is accepted when it holds nothing. Once it has an
    // entity, its absence ends the comparison.
    if (block.entities.entities.empty() && !other) continue;
    // The paper spaces of other layouts are AC1015's alone.
    if (block.name.size() > 12 && FoldedName(block.name).rfind("*PAPER_SPACE", 0) == 0) continue;
    ASSERT_TRUE(other) << "block " << block.name;
    std::vector<const Entity*> mine, theirs;
    for (const Entity& e : other->entities.entities)
      if (e.header.type != kBlock && e.header.type != kEndBlk) theirs.push_back(&e);
    // Hatches are not written (the program's own drawings export none): the
    // writer counts them as left out.
    for (const Entity& e : block.entities.entities)
      if (e.header.type != kBlock && e.header.type != kEndBlk && a.TypeName(e.header.type) != "HATCH")
        mine.push_back(&e);
    // `j` runs apart from `i` because one entity of ours can take several of theirs: in AC1012 a
    // lightweight polyline of 3 vertices takes 5, the polyline, its vertices and the SEQEND.
    std::size_t j = 0;
    for (std::size_t i = 0; i < mine.size(); ++i, ++j) {
      const Entity& e = *mine[i];
      const std::string where = block.name + " #" + std::to_string(i) + " " + a.TypeName(e.header.type);
      ASSERT_LT(j, theirs.size()) << where;
      const Entity& o = *theirs[j];
      // Layers and line types are compared by name, colour and thickness by value. The checks go
      // on after a mismatch, unlike those on the entity's kind, without which the groups could not
      // be compared.
      EXPECT_EQ(LayerName(a, e), LayerName(b, o)) << where;
      EXPECT_EQ(e.header.color, o.header.color) << where;
      EXPECT_EQ(e.header.thickness, o.header.thickness) << where;
      const TableEntry* lt_a = a.FindEntryByHandle("LTYPE", e.header.linetype);
      const TableEntry* lt_b = b.FindEntryByHandle("LTYPE", o.header.linetype);
      EXPECT_TRUE(lt_a && lt_b && platform::EqualsCp932NoCase(lt_a->name, lt_b->name)) << where;
      if (version == "AC1012" && a.TypeName(e.header.type) == "LWPOLYLINE") {
        const EntityData g(a, e);
        ASSERT_EQ(o.header.type, kPolyline) << where;
        // Bit 1 of group 70 says that the line is closed and means the same in both kinds. The
        // other bits are not compared.
        EXPECT_EQ(EntityData(b, o).Integer(70) & 1, g.Integer(70) & 1) << where;
        const int count = static_cast<int>(g.Integer(90));
        for (int k = 0; k < count; ++k) {
          ASSERT_LT(++j, theirs.size()) << where;
          const EntityData v(b, *theirs[j]);
          EXPECT_EQ(theirs[j]->header.type, kVertex) << where;
          EXPECT_EQ(v.Real(10), g.Find(10, k)->real) << where << " vertex " << k;
          EXPECT_EQ(v.Real(20), g.Find(20, k)->real) << where << " vertex " << k;
          // The vertex's own widths follow its point; without them, the
          // polyline's constant width.
          double start = g.Real(43), end = g.Real(43);
          // `n` counts the points passed so far, so the groups that belong to vertex `k` are those
          // read while n is k + 1. For the second vertex in EveryKind, k is 1, and the 1.5 and
          // 0.25 after the second group 10 replace the constant width of 0. This `i` is a separate
          // variable and leaves the outer one alone.
          for (int i = 0, n = 0; i < g.size(); ++i) {
            if (g.at(i).code == 10) ++n;
            if (n != k + 1) continue;
            if (g.at(i).code == 40) start = g.at(i).real;
            if (g.at(i).code == 41) end = g.at(i).real;
          }
          EXPECT_EQ(v.Real(40), start) << where << " vertex " << k;
          EXPECT_EQ(v.Real(41), end) << where << " vertex " << k;
        }
        // Steps to the closing entity and stays on it; the loop's own ++j then moves on to the
        // partner of the next entity.
        ASSERT_LT(++j, theirs.size()) << where;
        EXPECT_EQ(theirs[j]->header.type, kSeqEnd) << where;
        continue;
      }
      ASSERT_EQ(a.TypeName(e.header.type), b.TypeName(o.header.type)) << where;
      ExpectGroupsKept(a, e, b, o, where);
    }
    // Each of our entities has moved `j` past its partners, so a rest here is something the
    // written file holds in excess.
    EXPECT_EQ(j, theirs.size()) << "block " << block.name << " reads back more entities";
  }
}

TEST(R2000Writer, OurReaderReadsBackTheHeaderTablesBlocksAndEveryEntity) {
  for (const char* version : kVersions) {
    SCOPED_TRACE(version);
    std::vector<Seen> expected;
    auto d = EveryKind(version, &expected);
    const auto back = ReadBack(Written(*d, version));
    EXPECT_EQ(back->header.version, version);
    // Header variables the drawing gives.
    struct Variable {
      const char* name;
      int code;
      double value;
    };
    const Variable variables[] = {{"$EXTMIN", 10, -5},  {"$EXTMAX", 20, 80}, {"$EXTMAX", 30, 3},
                                  {"$LIMMAX", 10, 841}, {"$LIMMAX", 20, 594}};
    // The values must come back exactly, without a tolerance, since a double is stored in the file
    // and not a rounded decimal text.
    for (const Variable& v : variables) {
      const GroupList* g = back->header.Find(v.name);
      ASSERT_TRUE(g) << v.name;
      EXPECT_EQ(g->Real(v.code), v.value) << v.name << " " << v.code;
    }
    ASSERT_TRUE(back->header.Find("$CLAYER"));
    EXPECT_EQ(back->header.Find("$CLAYER")->Text(8), platform::Utf8ToCp932("壁"));
    ASSERT_TRUE(back->header.Find("$DWGCODEPAGE"));
    EXPECT_EQ(back->header.Find("$DWGCODEPAGE")->Text(3), std::string(version) == "AC1014" ? "ANSI_932" : "dos932");
    // Tables: layers with their colours (off as negative) and line types,
    // the line type's dashes, the style's font and width.
    const TableEntry* wall = back->FindEntryByName("LAYER", platform::Utf8ToCp932("壁"));
    const TableEntry* grid = back->FindEntryByName("LAYER", "GRID");
    ASSERT_TRUE(wall && grid);
    EXPECT_EQ(wall->groups.Integer(62), 1);
    EXPECT_EQ(wall->groups.Text(6), "DASHED");
    EXPECT_EQ(grid->groups.Integer(62), -3);
    const TableEntry* dashed = back->FindEntryByName("LTYPE", "DASHED");
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->groups.Real(40), 15);
    EXPECT_EQ(dashed->groups.Count(49), 2);
    EXPECT_EQ(dashed->groups.Find(49, 1)->real, -5);
    const TableEntry* mincho = back->FindEntryByName("STYLE", "MINCHO");
    ASSERT_TRUE(mincho);
    EXPECT_EQ(mincho->groups.Real(41), 0.8);
    EXPECT_EQ(mincho->groups.Text(3), "romans.shx");
    EXPECT_EQ(mincho->groups.Text(4), "extfont.shx");
    ASSERT_TRUE(back->FindEntryByName("DIMSTYLE", "STANDARD"));
    ASSERT_TRUE(back->FindBlockByName("DOOR"));
    EXPECT_EQ(back->FindBlockByName("DOOR")->flags & 2, 2);  // it holds attribute definitions
    ExpectSameEntities(*d, *back, version);
  }
}

// Drawings other programs wrote, read by our reader and written again:
// our reader gives back the same drawing, and both peers read the same
// model space entities from our file as from the original.
TEST(R2000WriterPeers, SampleDrawingsReadAndWrittenAgainKeepTheirEntities) {
  // `written` is the version to write, which need not be that of the sample: the AC1015 samples
  // are written down to older versions, and two samples are written in both.
  struct Case {
    const char* file;
    const char* written;
    // libdxfrw's listing of the others stops part way, for the original
    // as for ours, after the polyline of 3635 vertices they hold (or, in
    // sample_AC1014, leaves out the original's LWPOLYLINEs).
    bool libdxfrw;
  };
  const Case cases[] = {{"r14_v.dwg", "AC1014", true},          {"r14_Leader.dwg", "AC1014", true},
                        {"example_r14.dwg", "AC1014", false},   {"example_r13.dwg", "AC1012", false},
                        {"sample_AC1014.dwg", "AC1014", false}, {"example_2000.dwg", "AC1014", false},
                        {"TS1_2000.dwg", "AC1012", true},       {"TS1_2000.dwg", "AC1014", true},
                        {"r14_Leader.dwg", "AC1012", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string original = dwg_samples::SampleBytes(c.file);
    auto read = ReadBack(original);
    binary::R2000WriteReport report;
    const std::string bytes = Written(*read, c.written, &report);
    ASSERT_FALSE(bytes.empty());
    // Hatches in all blocks are counted, not just those in model space, because the writer's count
    // covers the whole drawing. Equality shows that nothing else was left out.
    int hatches = 0;
    for (const BlockEntry& block : read->blocks)
      for (const Entity& e : block.entities.entities) hatches += read->TypeName(e.header.type) == "HATCH";
    EXPECT_EQ(report.left_out, hatches);
    const auto back = ReadBack(bytes);
    ExpectSameEntities(*read, *back, c.written);
    const std::string file = Save(bytes, std::string("again_") + c.written + "_" + c.file);
    const std::string source = std::string(ORV_DWG_MATERIAL_DIR) + "/samples/" + c.file;
    for (const std::string reader : {"libredwg", "libdxfrw"}) {
      if (reader == "libdxfrw" && !c.libdxfrw) continue;
      SCOPED_TRACE(reader);
      // The same peer reads the original and our file, so its own habits of naming and listing
      // fall on both sides and AsPeerLists is not needed here.
      const PeerRun before = Peer(reader, source), after = Peer(reader, file);
      // The kinds our reader converts, in model space.
      std::vector<Seen> kept;
      for (const Seen& e : before.entities) {
        static const std::set<std::string> kinds = {
            "LINE", "POINT", "CIRCLE", "ARC", "TEXT", "ATTRIB", "ATTDEF", "INSERT", "POLYLINE", "POLYLINE2D",
            "POLYLINE3D", "SOLID", "TRACE", "3DFACE", "ELLIPSE", "SPLINE", "MTEXT", "LWPOLYLINE", "DIMENSION",
            "LEADER"};
        // The filter applies to the original alone. The list from our file below is taken whole,
        // so that an entity of some other kind in it is reported.
        if (e.block == "*Model_Space" && kinds.count(e.type)) kept.push_back(e);
        // AC1012 has no LWPOLYLINE: ours is a 2D polyline there.
        if (std::string(c.written) == "AC1012" && !kept.empty() && kept.back().type == "LWPOLYLINE")
          kept.back().type = reader == "libredwg" ? "POLYLINE2D" : "POLYLINE";
      }
      // The block name is matched exactly, in the spelling both peers use for model space.
      std::vector<Seen> model;
      for (const Seen& e : after.entities)
        if (e.block == "*Model_Space") model.push_back(e);
      // Guards against an empty pass: if the peer listed nothing from the original, the comparison
      // would have nothing to look for.
      EXPECT_GT(kept.size(), 0u);
      // libdxfrw leaves out some of the originals' LWPOLYLINEs, which it
      // reads in ours.
      ExpectSameEntities(kept, model, reader + " " + c.file, reader == "libdxfrw");
    }
  }
  DropScratch();
}

TEST(R2000Writer, ValuesTheFileCannotHoldAreRefusedAndNothingIsKept) {
  // `message` is a piece of the error text that must appear, so the test also shows that the
  // writer refused for the right reason.
  struct Case {
    const char* what;
    std::vector<V> groups;
    int type;
    const char* message;
  };
  const Case cases[] = {
      {"a coordinate that is not finite", {V::Real(10, std::nan("")), V::Real(20, 0), V::Real(11, 1), V::Real(21, 1)},
       kLine, "group 10"},
      {"an endless radius", {V::Real(10, 0), V::Real(20, 0), V::Real(40, HUGE_VAL)}, kCircle, "group 40"},
      {"a text longer than a DWG text", {V::Real(10, 0), V::Real(20, 0), V::Real(40, 1), V::Text(1, std::string(40000, 'A'))},
       kText, "too long"},
  };
  for (const char* version : kVersions) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(version) + " " + c.what);
      std::vector<Seen> expected;
      // The bad entity goes into a full drawing, behind many good ones, so the refusal comes when
      // there is already much to write.
      auto d = EveryKind(version, &expected);
      EntityHeader h;
      h.type = c.type;
      h.layer = d->FindEntryByName("LAYER", "0")->handle;
      AddEntity(d.get(), &SpaceBlock(d.get(), false), h, c.groups);
      // Filled beforehand to show that a refused write empties the output and does not leave old
      // bytes that could pass for the result.
      std::string bytes = "old";
      binary::DwgError error;
      EXPECT_FALSE(binary::WriteDwg(*d, &bytes, &error));
      EXPECT_TRUE(bytes.empty());
      EXPECT_NE(error.text.find(c.message), std::string::npos) << error.text;
    }
  }
  // The version passed here is refused although the drawing itself is one the writer accepts, and
  // the error has to name it.
  auto d = EveryKind("AC1014", nullptr);
  std::string bytes;
  binary::DwgError error;
  EXPECT_FALSE(binary::WriteDwgR2000(*d, "AC1015", &bytes, &error));
  EXPECT_NE(error.text.find("AC1015"), std::string::npos) << error.text;
}

TEST(R2000Writer, KindsTheWriterDoesNotWriteAreLeftOutAndCounted) {
  std::vector<Seen> expected;
  auto d = EveryKind("AC1014", &expected);
  BlockEntry& model = SpaceBlock(d.get(), false);
  EntityHeader h;
  h.layer = d->FindEntryByName("LAYER", "0")->handle;
  // Unlike the lambda in EveryKind, this one changes the shared header, so just the type differs
  // from one entity to the next.
  const auto add = [&](int type, std::vector<V> groups) {
    h.type = type;
    AddEntity(d.get(), &model, h, groups);
  };
  add(d->ClassType("HATCH"), {V::Text(2, "SOLID"), V::Integer(70, 1)});
  add(kRegion, {});
  // An insert depends on its block: with no block of that name there is nothing to refer to, and
  // the insert is counted like a kind that is not written.
  add(kInsert, {V::Text(2, "NO_SUCH_BLOCK"), V::Real(10, 1), V::Real(20, 1)});
  add(kVertex, {V::Real(10, 1), V::Real(20, 1)});  // no polyline before it
  binary::R2000WriteReport report;
  const auto back = ReadBack(Written(*d, "AC1014", &report));
  // One for each of the four entities added above. The write itself still succeeds, in contrast to
  // the values in the test before, which make it fail.
  EXPECT_EQ(report.left_out, 4);
  // The rest is written as it is without them.
  const auto plain = ReadBack(Written(*EveryKind("AC1014", nullptr), "AC1014"));
  // The number is compared with that of a drawing written without the four, which shows both that
  // none of them slipped in and that none took a neighbour with it.
  EXPECT_EQ(back->FindBlockByName("*MODEL_SPACE")->entities.entities.size(),
            plain->FindBlockByName("*MODEL_SPACE")->entities.entities.size());
  for (const Entity& e : back->FindBlockByName("*MODEL_SPACE")->entities.entities) {
    EXPECT_NE(e.header.type, kRegion);
    EXPECT_NE(back->TypeName(e.header.type), "HATCH");
  }
}

}  // namespace
