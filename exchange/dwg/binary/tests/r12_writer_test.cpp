// What the DWG writer writes in AC1006 and AC1009: read back by our reader
// and by an independent reader (the libredwg peer), and checked against the
// layout description of the format by a small parser of its own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "exchange/dwg/binary/dwg_crc.h"
#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/binary/r12_writer.h"
#include "exchange/dwg/binary/tests/dwg_peer_dump.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "exchange/dwg/toolkit/dxf_writer.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace {

using namespace exchange::dwg::toolkit;
namespace binary = exchange::dwg::binary;
using V = GroupValue;

// Held in CP932 bytes, the form the drawing's text groups carry here. Our own reader's result is
// compared with these bytes directly, while the peer gives UTF-8, so those comparisons go through
// Cp932ToUtf8.
const std::string kJapanese = platform::Utf8ToCp932("壁の高さ 2.4m");

// A drawing holding every kind the writer writes for these versions.
std::unique_ptr<DwgDrawing> EveryKind(const char* version) {
  // Handles are taken from the tables before any entity uses them, and each block's entities are
  // added before the next block is made. The order within a block matters: the tests compare
  // entities by position, and an ATTRIB, VERTEX or SEQEND belongs to the INSERT or POLYLINE before
  // it.
  auto d = NewDxfDrawing();
  // The version is set in two places because they are used separately: Written picks the writer's
  // version number from header.version, while the refusal test changes only $ACADVER and expects
  // WriteDwg to act on it.
  SetHeaderVariable(d.get(), "$ACADVER", {V::Text(1, version)});
  d->header.version = version;
  // The z of 3 is there to be found: the layout test reads it from the raw bytes of the extents,
  // 16 bytes after the start of the point.
  SetHeaderVariable(d.get(), "$EXTMIN", {V::Real(10, -5), V::Real(20, -5), V::Real(30, 0)});
  SetHeaderVariable(d.get(), "$EXTMAX", {V::Real(10, 120), V::Real(20, 80), V::Real(30, 3)});
  SetHeaderVariable(d.get(), "$CLAYER", {V::Text(8, "WALL")});
  SetHeaderVariable(d.get(), "$DIMSCALE", {V::Real(40, 50)});
  SetHeaderVariable(d.get(), "$DIMTXT", {V::Real(40, 3.5)});
  // Group 40 is the length of the whole pattern and must agree with the dashes: 10 drawn and 5 of
  // gap (the negative 49) give 15, and 73 counts the two of them.
  AddTableEntry(d.get(), "LTYPE", "DASHED", 0,
                {V::Text(3, "__ __"), V::Integer(72, 65), V::Integer(73, 2), V::Real(40, 15),
                 V::Real(49, 10), V::Real(49, -5)});
  const Handle wall = AddTableEntry(d.get(), "LAYER", "WALL", 0, {V::Integer(62, 1), V::Text(6, "DASHED")}).handle;
  // A negative colour in group 62 means the layer is off with colour 3. The read-back test
  // compares the signed number, so losing the sign would show.
  const Handle grid = AddTableEntry(d.get(), "LAYER", "GRID", 0, {V::Integer(62, -3), V::Text(6, "CONTINUOUS")}).handle;
  // Each value differs from the usual default where it can, such as a width of 0.8 and an oblique
  // angle of 15, so a field left unwritten or written in another's place does not read back as
  // right by chance.
  AddTableEntry(d.get(), "STYLE", "MINCHO", 0,
                {V::Real(40, 0), V::Real(41, 0.8), V::Real(50, 15), V::Integer(71, 0), V::Real(42, 3),
                 V::Text(3, "romans.shx"), V::Text(4, "extfont.shx")});
  const Handle dashed = d->FindEntryByName("LTYPE", "DASHED")->handle;
  const Handle byblock = d->FindEntryByName("LTYPE", "ByBlock")->handle;
  // Builds the common header with line type ByLayer. Colour 256 is ByLayer and 0 is ByBlock in the
  // DXF numbering. Each call returns a fresh header, so a caller may change it without touching
  // the others.
  const auto on = [&](const Handle& layer, int color = 256) {
    EntityHeader h;
    h.layer = layer;
    h.color = color;
    h.linetype = d->FindEntryByName("LTYPE", "ByLayer")->handle;
    return h;
  };
  const double origin[3] = {0, 0, 0};
  // Flag 2 says that the block holds attribute definitions, which the ATTDEF below bears out; the
  // dimension's block further down has flag 1, for an anonymous block.
  BlockEntry& door = AddBlock(d.get(), "DOOR", 2, origin);
  {
    // Colour 0 together with line type ByBlock makes the door's line and arc take both from the
    // INSERT that places them. The attribute definition below uses ByLayer instead, so the block
    // covers both cases.
    EntityHeader h = on(d->FindEntryByName("LAYER", "0")->handle, 0);
    h.linetype = byblock;
    h.type = kLine;
    AddEntity(d.get(), &door, h, {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 0.9), V::Real(21, 0), V::Real(31, 0)});
    h.type = kArc;
    AddEntity(d.get(), &door, h, {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(40, 0.9), V::Real(50, 0), V::Real(51, 90)});
    EntityHeader a = on(d->FindEntryByName("LAYER", "0")->handle);
    a.type = kAttDef;
    AddEntity(d.get(), &door, a, {V::Real(10, 0.1), V::Real(20, 0.2), V::Real(30, 0), V::Real(40, 0.25), V::Text(1, "D1"),
                                  V::Text(3, platform::Utf8ToCp932("番号")), V::Text(2, "NO"), V::Integer(70, 0), V::Real(50, 30)});
  }
  BlockEntry& dim = AddBlock(d.get(), "*D0", 1, origin);
  {
    EntityHeader h = on(d->FindEntryByName("LAYER", "0")->handle, 0);
    h.type = kLine;
    AddEntity(d.get(), &dim, h, {V::Real(10, 0), V::Real(20, 10), V::Real(30, 0), V::Real(11, 100), V::Real(21, 10), V::Real(31, 0)});
    h.type = kSolid;
    // The third and fourth corners are the same point (3, 9), which is how a SOLID gives a
    // triangle. There are no z groups here, so the read-back test asks for none.
    AddEntity(d.get(), &dim, h, {V::Real(10, 0), V::Real(20, 10), V::Real(11, 3), V::Real(21, 11), V::Real(12, 3), V::Real(22, 9), V::Real(13, 3), V::Real(23, 9)});
  }
  BlockEntry& model = SpaceBlock(d.get(), false);
  // The header comes in by value, so setting its type here leaves the caller's copy alone and one
  // header can serve for several entities.
  const auto add = [&](int type, EntityHeader h, std::vector<V> groups) {
    h.type = type;
    AddEntity(d.get(), &model, h, groups);
  };
  add(kLine, on(wall), {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 100), V::Real(21, 0), V::Real(31, 0)});
  {
    // This line differs from the plain one in everything a line may add: its own colour, its own
    // line type, a thickness, and two ends at different heights, 1.5 and 2.5.
    EntityHeader h = on(wall, 3);
    h.linetype = dashed;
    h.thickness = 2.4;
    add(kLine, h, {V::Real(10, 0), V::Real(20, 60), V::Real(30, 1.5), V::Real(11, 100), V::Real(21, 60), V::Real(31, 2.5)});
  }
  add(kPoint, on(grid), {V::Real(10, 5), V::Real(20, 6), V::Real(30, 0)});
  add(kCircle, on(grid, 5), {V::Real(10, 50), V::Real(20, 30), V::Real(30, 0), V::Real(40, 12.5)});
  add(kArc, on(grid), {V::Real(10, 20), V::Real(20, 30), V::Real(30, 0), V::Real(40, 7), V::Real(50, 45), V::Real(51, 200)});
  // The rotation (50), width factor (41), oblique angle (51) and style (7) all leave their
  // defaults, so that each has to be written for the text to read back the same.
  add(kText, on(wall), {V::Real(10, 10), V::Real(20, 70), V::Real(30, 0), V::Real(40, 3.5), V::Text(1, kJapanese),
                        V::Real(50, 30), V::Real(41, 0.8), V::Real(51, 15), V::Text(7, "MINCHO")});
  // With a justification other than left (72 is 1, centred), the second point in 11, 21, 31 is
  // what places the text, so it has to survive beside the first point.
  add(kText, on(wall), {V::Real(10, 30), V::Real(20, 70), V::Real(30, 0), V::Real(40, 2.5), V::Text(1, "CENTRED"),
                        V::Integer(72, 1), V::Real(11, 40), V::Real(21, 70), V::Real(31, 0)});
  // A SOLID takes its corners in zigzag order: (0,0), (1,0), (0,1), (1,1) fill a square. The
  // 3DFACE below goes round its edge instead, so the two orders must not be made alike.
  add(kSolid, on(wall), {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 1), V::Real(21, 0), V::Real(31, 0),
                         V::Real(12, 0), V::Real(22, 1), V::Real(32, 0), V::Real(13, 1), V::Real(23, 1), V::Real(33, 0)});
  // Group 66 announces that attributes follow, so the ATTRIB and then the SEQEND must come
  // straight after this INSERT. The array of doors further down has no 66 and therefore no SEQEND.
  add(kInsert, on(wall), {V::Integer(66, 1), V::Text(2, "DOOR"), V::Real(10, 40), V::Real(20, 0), V::Real(30, 0),
                          V::Real(41, 1.5), V::Real(42, 1.5), V::Real(50, 90)});
  add(kAttrib, on(wall), {V::Real(10, 40.1), V::Real(20, 0.2), V::Real(30, 0), V::Real(40, 0.25), V::Text(1, "D-01"),
                          V::Text(2, "NO"), V::Integer(70, 0)});
  add(kSeqEnd, on(wall), {});
  // The polyline's own point is (0,0) and its shape is in the three vertices up to the SEQEND.
  // Flag 70 of 1 closes it. The peer test depends on the first vertex starting at x = 60.
  add(kPolyline, on(grid), {V::Integer(66, 1), V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Integer(70, 1)});
  add(kVertex, on(grid), {V::Real(10, 60), V::Real(20, 10), V::Real(30, 0), V::Real(42, 0.5)});
  add(kVertex, on(grid), {V::Real(10, 80), V::Real(20, 10), V::Real(30, 0)});
  add(kVertex, on(grid), {V::Real(10, 80), V::Real(20, 40), V::Real(30, 0)});
  add(kSeqEnd, on(grid), {});
  add(k3DFace, on(grid), {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 10), V::Real(21, 0), V::Real(31, 0),
                          V::Real(12, 10), V::Real(22, 10), V::Real(32, 3), V::Real(13, 0), V::Real(23, 10), V::Real(33, 3)});
  add(kDimension, on(wall), {V::Text(2, "*D0"), V::Real(10, 100), V::Real(20, 10), V::Real(30, 0), V::Real(11, 50),
                             V::Real(21, 12), V::Real(31, 0), V::Integer(70, 0), V::Text(1, ""), V::Real(13, 0),
                             V::Real(23, 0), V::Real(33, 0), V::Real(14, 100), V::Real(24, 0), V::Real(34, 0)});
  // An array of doors, 3 columns 12.5 apart and 2 rows 7.25 apart, and a
  // line rising from the ground: each one's values in other places than
  // the plain cases'.
  add(kInsert, on(grid, 4), {V::Text(2, "DOOR"), V::Real(10, 60), V::Real(20, 50), V::Real(30, 0), V::Real(41, 1),
                             V::Real(42, 1), V::Integer(70, 3), V::Integer(71, 2), V::Real(44, 12.5), V::Real(45, 7.25)});
  add(kLine, on(grid, 6), {V::Real(10, 5), V::Real(20, 75), V::Real(30, 0), V::Real(11, 25.5), V::Real(21, 75), V::Real(31, 2.5)});
  // A kind these versions lack.
  add(kEllipse, on(grid), {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 5), V::Real(21, 0), V::Real(31, 0), V::Real(40, 0.5)});
  return d;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. On a failed write the
// caller still gets a string, and its own checks go on from there. Every version but AC1006 is
// written as version 4, that is AC1009.
std::string Written(const DwgDrawing& d, binary::R12WriteReport* report = nullptr) {
  std::string bytes;
  binary::DwgError error;
  const int version = d.header.version == "AC1006" ? 3 : 4;
  EXPECT_TRUE(binary::WriteDwgR12(d, version, &bytes, &error, report)) << error.text;
  return bytes;
}

// Returns null with a failure already recorded when the bytes cannot be read, so callers follow it
// with ASSERT_TRUE before they use the drawing.
std::unique_ptr<DwgDrawing> ReadBack(const std::string& bytes) {
  DwgToolkit kit;
  kit.ToolkitStart(nullptr);
  auto d = kit.ToolkitLoadBytes(bytes);
  EXPECT_TRUE(d) << kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
  return d;
}

// Entities are compared by the name of their layer, since a handle means something only in its own
// drawing: the reader need not give a layer the handle it had in the original.
std::string LayerOf(const DwgDrawing& d, const Entity& e) {
  const TableEntry* layer = d.FindEntryByHandle("LAYER", e.header.layer);
  return layer ? layer->name : "?";
}
// The name is folded because the two drawings may spell the standard line types in different case,
// and such a difference is no error. Layer names in LayerOf are compared as they stand.
std::string LinetypeOf(const DwgDrawing& d, const Entity& e) {
  const TableEntry* ltype = d.FindEntryByHandle("LTYPE", e.header.linetype);
  return ltype ? FoldedName(ltype->name) : "?";
}

const char* const kVersions[] = {"AC1006", "AC1009"};

TEST(R12Writer, WhatIsWrittenReadsBackTheSame) {
  for (const char* version : kVersions) {
    auto original = EveryKind(version);
    binary::R12WriteReport report;
    auto back = ReadBack(Written(*original, &report));
    ASSERT_TRUE(back) << version;
    EXPECT_EQ(report.left_out, 1) << version;  // the ellipse
    EXPECT_EQ(back->header.version, version);
    for (const char* layer : {"0", "WALL", "GRID"}) {
      const TableEntry* e = back->FindEntryByName("LAYER", layer);
      ASSERT_TRUE(e) << version << " " << layer;
      // Read as a signed number: GRID must come back as -3, not 3, or a layer that is off would
      // turn on.
      EXPECT_EQ(e->groups.Integer(62), original->FindEntryByName("LAYER", layer)->groups.Integer(62)) << layer;
    }
    EXPECT_EQ(back->FindEntryByName("LAYER", "WALL")->groups.Text(6), "DASHED");
    const TableEntry* dashed = back->FindEntryByName("LTYPE", "DASHED");
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->groups.Count(49), 2);
    EXPECT_EQ(dashed->groups.Real(40), 15);
    const TableEntry* style = back->FindEntryByName("STYLE", "MINCHO");
    ASSERT_TRUE(style);
    // Angles and other reals of this kind are compared with a tolerance, as a conversion of units
    // can change the last bits; the exact comparisons near it are for values expected back bit for
    // bit.
    EXPECT_NEAR(style->groups.Real(50), 15, 1e-12);
    EXPECT_EQ(style->groups.Text(4), "extfont.shx");
    EXPECT_EQ(back->header.Find("$CLAYER")->Text(8), "WALL");
    EXPECT_EQ(back->header.Find("$DIMSCALE")->Real(40), 50);
    EXPECT_EQ(back->header.Find("$EXTMAX")->Real(20), 80);
    for (const char* name : {"DOOR", "*D0", "*MODEL_SPACE", "*PAPER_SPACE"}) {
      const BlockEntry* ours = back->FindBlockByName(name);
      const BlockEntry* theirs = original->FindBlockByName(name);
      ASSERT_TRUE(ours && theirs) << version << " " << name;
      // The original's space blocks hold BLOCK and ENDBLK; a read gives
      // them to ordinary blocks only.
      std::vector<const Entity*> want, got;
      // The second character tells the space blocks from the others: "*MODEL_SPACE" has M and
      // "*PAPER_SPACE" has P, while "DOOR" has O and "*D0" has D. A further name with M or P in
      // that place would lose its BLOCK and ENDBLK from the expected list.
      for (const Entity& e : theirs->entities.entities)
        if (e.header.type != kEllipse &&
            !((name[1] == 'M' || name[1] == 'P') && (e.header.type == kBlock || e.header.type == kEndBlk)))
          want.push_back(&e);
      for (const Entity& e : ours->entities.entities) got.push_back(&e);
      // Has to be fatal: the loop below uses one index for both lists.
      ASSERT_EQ(got.size(), want.size()) << version << " " << name;
      for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string where = std::string(version) + " " + name + " #" + std::to_string(i);
        // Also fatal, because once the types differ the comparison of groups would only report one
        // failure after another for two unrelated entities.
        ASSERT_EQ(got[i]->header.type, want[i]->header.type) << where;
        EXPECT_EQ(LayerOf(*back, *got[i]), LayerOf(*original, *want[i])) << where;
        EXPECT_EQ(got[i]->header.color, want[i]->header.color) << where;
        // BLOCK and ENDBLK as the drawing makes them name no line type.
        if (want[i]->header.type != kBlock && want[i]->header.type != kEndBlk) {
          EXPECT_EQ(LinetypeOf(*back, *got[i]), LinetypeOf(*original, *want[i])) << where;
        }
        EXPECT_EQ(got[i]->header.thickness, want[i]->header.thickness) << where;
        const EntityData a(*back, *got[i]), b(*original, *want[i]);
        // Goes through the original's groups, so whatever the reader adds of its own is not held
        // against it. Reals and texts must be present even when they hold a default. An integer of
        // 0 may be missing, as with the 70 of the attribute definition, because an absent flag
        // group means 0.
        for (int k = 0; k < b.size(); ++k) {
          const Group& g = b.at(k);
          if (got[i]->header.type == kBlock && g.code == 3) continue;  // the name again
          const Group* found = a.Find(g.code);
          if (FormOfGroupCode(g.code) == GroupForm::kReal) {
            ASSERT_TRUE(found) << where << " group " << g.code;
            EXPECT_NEAR(found->real, g.real, 1e-12) << where << " group " << g.code;
          } else if (FormOfGroupCode(g.code) == GroupForm::kText) {
            ASSERT_TRUE(found) << where << " group " << g.code;
            EXPECT_EQ(a.TextOf(*found), b.TextOf(g)) << where << " group " << g.code;
          } else if (g.integer != 0) {
            ASSERT_TRUE(found) << where << " group " << g.code;
            EXPECT_EQ(found->integer, g.integer) << where << " group " << g.code;
          }
        }
      }
    }
  }
}

// The output string starts as "old" to show that a failed write empties it instead of leaving
// earlier bytes that could pass for a drawing. The error must also name the group that could not
// be written.
TEST(R12Writer, ValuesTheVersionCannotHoldAreRefusedAndNothingIsKept) {
  auto d = EveryKind("AC1009");
  SetHeaderVariable(d.get(), "$ACADVER", {V::Text(1, "AC1009")});
  EntityHeader h;
  h.type = kLine;
  // NaN stands in group 10 of an otherwise ordinary line in model space, so the refusal can come
  // only from the value itself.
  AddEntity(d.get(), &SpaceBlock(d.get(), false), h, {V::Real(10, std::nan("")), V::Real(20, 0)});
  std::string bytes = "old";
  binary::DwgError error;
  EXPECT_FALSE(binary::WriteDwg(*d, &bytes, &error));
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(error.text.find("group 10"), std::string::npos) << error.text;
  // A version the family does not write names itself.
  SetHeaderVariable(d.get(), "$ACADVER", {V::Text(1, "AC1015")});
  // The line with NaN is still in the drawing, so this also expects the unsupported version to be
  // named in spite of it.
  EXPECT_FALSE(binary::WriteDwg(*d, &bytes, &error));
  EXPECT_NE(error.text.find("AC1015"), std::string::npos) << error.text;
}

// A name of 32 bytes does not fit a table record's name field: that entry
// alone is left out, and what used it falls back to layer "0", CONTINUOUS,
// the standard style, or (a block's references) is left out too. A name
// of 31 bytes is written whole.
std::unique_ptr<DwgDrawing> WithLongNames(const char* version, const std::string& fits, const std::string& too_long) {
  // One name serves for a layer, a line type, a style and a block, so each table has to drop its
  // own entry. The new model space entities come after all those of EveryKind, in the order line,
  // text, INSERT, and the test of names finds them by that order.
  auto d = EveryKind(version);
  // The total of 3.75 is the dash of 2.5 plus the gap of 1.25, so the entry is sound in all but
  // its name and nothing else can be the reason for leaving it out.
  AddTableEntry(d.get(), "LTYPE", too_long, 0,
                {V::Text(3, ""), V::Integer(72, 65), V::Integer(73, 2), V::Real(40, 3.75), V::Real(49, 2.5),
                 V::Real(49, -1.25)});
  const Handle long_ltype = d->FindEntryByName("LTYPE", too_long)->handle;
  const Handle long_layer =
      AddTableEntry(d.get(), "LAYER", too_long, 0, {V::Integer(62, 2), V::Text(6, too_long)}).handle;
  // This layer's name fits but its line type's does not: the layer must stay and have its line
  // type replaced, which is a different path from a layer that is itself left out.
  const Handle kept_layer = AddTableEntry(d.get(), "LAYER", fits, 0, {V::Integer(62, 4), V::Text(6, too_long)}).handle;
  AddTableEntry(d.get(), "STYLE", too_long, 0, {V::Real(40, 0), V::Real(41, 1), V::Text(3, "txt")});
  const double origin[3] = {0, 0, 0};
  BlockEntry& block = AddBlock(d.get(), too_long, 0, origin);
  EntityHeader h;
  h.layer = d->FindEntryByName("LAYER", "0")->handle;
  h.type = kLine;
  AddEntity(d.get(), &block, h, {V::Real(10, 0), V::Real(20, 0), V::Real(30, 0), V::Real(11, 1), V::Real(21, 1), V::Real(31, 0)});
  BlockEntry& model = SpaceBlock(d.get(), false);
  // The same header goes on through the next three entities. The text and the INSERT therefore
  // keep the line type that is left out and colour 3, and change only their layer and type.
  h.layer = long_layer;
  h.linetype = long_ltype;
  h.color = 3;
  AddEntity(d.get(), &model, h, {V::Real(10, 1.25), V::Real(20, 2.5), V::Real(30, 0), V::Real(11, 40.75), V::Real(21, 2.5), V::Real(31, 0)});
  h.layer = kept_layer;
  h.type = kText;
  AddEntity(d.get(), &model, h, {V::Real(10, 5.5), V::Real(20, 6.25), V::Real(30, 0), V::Real(40, 2.5), V::Text(1, kJapanese),
                                 V::Text(7, too_long)});
  h.type = kInsert;
  AddEntity(d.get(), &model, h, {V::Text(2, too_long), V::Real(10, 9), V::Real(20, 9), V::Real(30, 0)});
  return d;
}

TEST(R12Writer, ANameTheVersionCannotHoldLeavesOutOnlyItsEntry) {
  // 3 bytes and 28 more make 31, which with the terminating zero fills the 32-byte field exactly.
  const std::string fits = platform::Utf8ToCp932("12_") + std::string(28, 'W');  // 31 bytes
  // The last character takes two bytes in CP932, 30 + 2 = 32. Cutting the name to 31 bytes would
  // split that character, so shortening is no substitute for leaving the entry out.
  const std::string too_long = std::string(30, 'L') + platform::Utf8ToCp932("壁");  // 32 bytes
  ASSERT_EQ(fits.size(), 31u);
  ASSERT_EQ(too_long.size(), 32u);
  for (const char* version : kVersions) {
    SCOPED_TRACE(version);
    auto d = WithLongNames(version, fits, too_long);
    binary::R12WriteReport report;
    auto back = ReadBack(Written(*d, &report));
    ASSERT_TRUE(back);
    EXPECT_EQ(report.names_left_out, 4);  // the layer, the line type, the style and the block
    // The line inside the block that is left out is not counted on its own: it goes with its
    // block, and only the reference in model space adds to the ellipse.
    EXPECT_EQ(report.left_out, 2);        // the ellipse, the reference to the block
    EXPECT_TRUE(back->FindEntryByName("LAYER", fits));
    EXPECT_TRUE(back->FindEntryByName("LAYER", "WALL"));
    EXPECT_TRUE(back->FindEntryByName("LTYPE", "DASHED"));
    EXPECT_TRUE(back->FindEntryByName("STYLE", "MINCHO"));
    for (const char* kind : {"LAYER", "LTYPE", "STYLE"})
      for (const TableEntry& e : back->FindTable(kind)->entries) EXPECT_LE(e.name.size(), 31u) << kind;
    EXPECT_FALSE(back->FindBlockByName(too_long));
    ASSERT_TRUE(back->FindBlockByName("DOOR"));
    // Model space: every entity of the drawing but the ellipse and the
    // reference, in order; the line on layer "0" drawn CONTINUOUS in its
    // own colour; the text on the layer of 31 bytes.
    const BlockEntry* model = back->FindBlockByName("*MODEL_SPACE");
    ASSERT_TRUE(model);
    std::vector<const Entity*> want;
    for (const Entity& e : d->FindBlockByName("*MODEL_SPACE")->entities.entities) {
      const int t = e.header.type;
      if (t == kEllipse || t == kBlock || t == kEndBlk) continue;
      // The references to DOOR stay in the expected list; only the one naming the block left out
      // is taken away.
      if (t == kInsert && EntityData(*d, e).Text(2) == too_long) continue;
      want.push_back(&e);
    }
    ASSERT_EQ(model->entities.entities.size(), want.size());
    // The INSERT added last is gone, so the line and the text are the last two. EveryKind leaves
    // 20 entities without its ellipse and these make 22, at places 20 and 21. Entities added after
    // them in WithLongNames would shift this.
    const Entity& line = model->entities.entities[want.size() - 2];
    const Entity& text = model->entities.entities[want.size() - 1];
    ASSERT_EQ(line.header.type, kLine);
    EXPECT_EQ(LayerOf(*back, line), "0");
    EXPECT_EQ(LinetypeOf(*back, line), "CONTINUOUS");
    EXPECT_EQ(line.header.color, 3);
    EXPECT_NEAR(EntityData(*back, line).Real(11), 40.75, 1e-12);
    ASSERT_EQ(text.header.type, kText);
    EXPECT_EQ(LayerOf(*back, text), fits);
    EXPECT_EQ(EntityData(*back, text).Text(1), kJapanese);
    const Group* style = EntityData(*back, text).Find(7);
    // Either form means the standard style: no group 7 at all, or one that names it. The test for
    // null comes first so that an absent group is not followed.
    EXPECT_TRUE(!style || FoldedName(EntityData(*back, text).TextOf(*style)) == "STANDARD");
    // The layer whose own line type went draws CONTINUOUS.
    EXPECT_EQ(FoldedName(back->FindEntryByName("LAYER", fits)->groups.Text(6)), "CONTINUOUS");
  }
}

// --- The layout description as the test reads it: the Kaitai description's
// types, their fields' sizes, and the sentinels' bytes, parsed here and not
// taken from the writer or the reader.
class Layout {
 public:
  // Goes line by line and relies on the indentation: a type's name at two spaces, "- id:" at six
  // and a field's keys at eight. It is no general YAML reader, so a description indented otherwise
  // yields no fields. A file that does not open leaves the map empty, and the first lookup then
  // throws from at().
  explicit Layout(const std::string& path) {
    std::ifstream in(path);
    std::string line, type;
    Field* field = nullptr;
    bool in_types = false;
    while (std::getline(in, line)) {
      if (line == "types:") {
        in_types = true;
        continue;
      }
      if (line == "enums:") break;
      static const std::regex type_re("^  ([a-z0-9_]+):$");
      static const std::regex id_re("^      - id: ([a-z0-9_]+)");
      static const std::regex key_re("^        (type|size|if|contents): (.*)$");
      std::smatch m;
      if (!in_types) continue;
      if (std::regex_match(line, m, type_re)) {
        type = m[1];
        // Until the next id there is no field to fill, so keys that come before it are not added
        // to the last field of the type before.
        field = nullptr;
      } else if (std::regex_search(line, m, id_re)) {
        types_[type].push_back(Field{m[1], "", "", "", ""});
        // The pointer is taken again after each push_back, because the vector may move its
        // elements when it grows.
        field = &types_[type].back();
      } else if (field && std::regex_search(line, m, key_re)) {
        if (m[1] == "type") field->type = m[2];
        else if (m[1] == "size") field->size = m[2];
        else if (m[1] == "if") field->condition = m[2];
        else field->contents = m[2];
      }
    }
  }
  bool Has(const std::string& type) const { return types_.count(type) != 0; }
  // The bytes of a fixed-size type (bit fields counted by 8).
  std::size_t SizeOf(const std::string& type) const {
    // Sizes are added up by recursion down to these primitive types. A field's explicit size
    // counts before its type and must be a plain decimal number, since stoul throws on a word. An
    // unknown type throws from at().
    static const std::map<std::string, std::size_t> kPrimitive = {
        {"u1", 1}, {"s1", 1}, {"u2", 2}, {"s2", 2}, {"u4", 4}, {"s4", 4}, {"f8", 8}};
    if (auto p = kPrimitive.find(type); p != kPrimitive.end()) return p->second;
    std::size_t bits = 0, bytes = 0;
    for (const Field& f : types_.at(type)) {
      // A conditional field takes up room only if its condition holds "== 205"; fields under any
      // other condition count as absent. OffsetOf uses the same rule, and the two must agree or
      // offsets and sizes would drift apart.
      if (!f.condition.empty() && f.condition.find("== 205") == std::string::npos) continue;
      if (f.type == "b1") ++bits;
      else if (f.type == "b4") bits += 4;
      else if (!f.size.empty()) bytes += std::stoul(f.size);
      else bytes += SizeOf(f.type);
    }
    // Bits are collected over the whole type and turned into bytes once at the end: four b1 and
    // one b4 make 8 bits, one byte. Rounding at each field would count that byte as none.
    return bytes + bits / 8;
  }
  // The offset of a field within a type.
  std::size_t OffsetOf(const std::string& type, const std::string& id) const {
    // Adds up the fields before the one asked for. The name is compared before the condition, so a
    // conditional field's own place can be asked for too. Bit fields ahead of it have to sit in a
    // type of their own, as SizeOf does not take b1 or b4 as a type name.
    std::size_t at = 0;
    for (const Field& f : types_.at(type)) {
      if (f.id == id) return at;
      if (!f.condition.empty() && f.condition.find("== 205") == std::string::npos) continue;
      at += !f.size.empty() ? std::stoul(f.size) : SizeOf(f.type);
    }
    // ADD_FAILURE may be used in a function that returns a value. The test is marked as failed,
    // and the 0 only lets it run on.
    ADD_FAILURE() << type << " has no " << id;
    return 0;
  }
  // The bytes a field of fixed contents holds.
  std::string ContentsOf(const std::string& type, const std::string& id) const {
    for (const Field& f : types_.at(type)) {
      if (f.id != id) continue;
      std::string bytes;
      // Collects each two-digit hex number in the text and passes over brackets and commas:
      // "[0x01, 0xA0]" gives two bytes. Contents written in another way, such as decimal numbers,
      // would give none.
      static const std::regex hex_re("0x([0-9A-Fa-f]{2})");
      for (auto it = std::sregex_iterator(f.contents.begin(), f.contents.end(), hex_re);
           it != std::sregex_iterator(); ++it)
        bytes += static_cast<char>(std::stoi((*it)[1].str(), nullptr, 16));
      return bytes;
    }
    ADD_FAILURE() << type << " has no " << id;
    return {};
  }

 private:
  struct Field {
    // The constructor fills this by position with the id first and four empty strings, so a member
    // added or moved here must be matched there.
    std::string id, type, size, condition, contents;
  };
  std::map<std::string, std::vector<Field>> types_;
};

// Little-endian, lowest byte first: 5E 00 00 00 gives 0x5E. The step through unsigned char is
// needed because a plain char may be signed, and a byte of 0x80 or more would then fill the upper
// bits with ones. The caller makes sure that all four bytes are within the string.
std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k])) << (8 * k);
  return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
double F64(const std::string& b, std::size_t at) {
  // Copied with memcpy because the value may start at an odd offset, where reading through a
  // double pointer is not allowed. The bytes are taken in the host's order, which must be
  // little-endian as the file is.
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

TEST(R12Writer, HeaderAndTablesFollowTheLayoutDescription) {
  for (const char* version : kVersions) {
    const bool r12 = std::string(version) == "AC1009";
    const Layout layout(std::string(ORV_DWG_MATERIAL_DIR) + (r12 ? "/docs/dwg_ac1009.ksy" : "/docs/dwg_ac1006.ksy"));
    auto d = EveryKind(version);
    const std::string b = Written(*d);
    // Stops here if the file is too short, since the U16, U32 and F64 reads below do not check
    // their bounds.
    ASSERT_GT(b.size(), 0x600u);
    EXPECT_EQ(b.substr(0, 6), version);
    // The header's own fields, where the description puts them.
    const std::size_t vars = layout.OffsetOf("header", "variables");
    EXPECT_EQ(vars, 0x5Eu);
    const auto var = [&](const char* id) { return vars + layout.OffsetOf("header_variables", id); };
    const std::size_t header_size = vars + layout.SizeOf("header_variables");
    // In AC1009 the 2 bytes of check sum and the 16 of the opening sentinel lie between the header
    // and the first entity; in AC1006 the entities follow the header at once.
    EXPECT_EQ(U32(b, layout.OffsetOf("header", "entities_start")), r12 ? header_size + 2 + 16 : header_size);
    // The description has the z within the same point, after x and y of 8 bytes each, hence 16.
    EXPECT_EQ(F64(b, var("drawing_second") + 16), 3);  // EXTMAX z
    EXPECT_EQ(F64(b, var("limits_max")), 420);
    EXPECT_EQ(F64(b, var("dim_scale")), 50);
    EXPECT_EQ(F64(b, var("dim_text_height")), 3.5);
    EXPECT_EQ(U16(b, var("current_layer_index")), 1);  // WALL, after layer 0
    EXPECT_EQ(U16(b, var("dwgcodepage")), 22);
    if (r12) {
      // The header's check sum follows the variables.
      EXPECT_EQ(U16(b, header_size), binary::DwgCrc16(std::string_view(b).substr(0, header_size)));
      EXPECT_EQ(b.substr(header_size + 2, 16), layout.ContentsOf("entities", "entities_sentinel_begin"));
      // The end offset points at the closing sentinel itself, just behind the last entity, not
      // behind the sentinel.
      const std::size_t end = U32(b, layout.OffsetOf("header", "entities_end"));
      EXPECT_EQ(b.substr(end, 16), layout.ContentsOf("entities", "entities_sentinel_end"));
    }
    // Every table: its directory, record size, sentinels and records.
    struct Table {
      const char* directory;  // in header or header_variables
      const char* record;
      const char* sentinels;  // the type holding them (AC1009)
      const char* sentinel;
      int count;
    };
    // The counts come from EveryKind: blocks DOOR and *D0 without the two spaces, layers 0, WALL
    // and GRID, the standard style and MINCHO, and line types CONTINUOUS and DASHED. ByLayer and
    // ByBlock get no record. An entry added to EveryKind changes these numbers.
    const std::vector<Table> tables = {
        {"table_block", "block", "table_blocks", "blocks", 2},
        {"table_layer", "layer", "table_layers", "layers", 3},
        {"table_style", "style", "table_styles", "styles", 2},
        {"table_linetype", "linetype", "table_linetypes", "linetypes", 2},
    };
    for (const Table& t : tables) {
      const std::size_t dir = layout.OffsetOf("header", t.directory);
      // A directory entry has the record size in its first 2 bytes, the count in the next 2 and
      // the address of the first record at byte 6; bytes 4 and 5 are not looked at here.
      const std::size_t size = U16(b, dir), count = U16(b, dir + 2), start = U32(b, dir + 6);
      EXPECT_EQ(size, layout.SizeOf(t.record)) << version << " " << t.record;
      EXPECT_EQ(count, static_cast<std::size_t>(t.count)) << version << " " << t.record;
      // Fatal, so that a wrong address or count stops the test before substr is asked for bytes
      // past the end, which would throw.
      ASSERT_LE(start + size * count, b.size());
      if (r12) {
        EXPECT_EQ(b.substr(start - 16, 16), layout.ContentsOf(t.sentinels, std::string(t.sentinel) + "_sentinel_begin"))
            << t.record;
        EXPECT_EQ(b.substr(start + size * count, 16),
                  layout.ContentsOf(t.sentinels, std::string(t.sentinel) + "_sentinel_end"))
            << t.record;
      }
      const std::size_t name_at = layout.OffsetOf(t.record, std::string(t.record == std::string("linetype") ? "linetype" : t.record) + "_name");
      for (std::size_t i = 0; i < count; ++i) {
        const std::string record = b.substr(start + i * size, size);
        // Names are zero-terminated within their 32 bytes.
        EXPECT_NE(record.substr(name_at, 32).find('\0'), std::string::npos) << t.record;
        if (r12) {
          // Each record closes with its own check sum in its last 2 bytes, taken over everything
          // before them, so a change to a record's size moves it as well.
          EXPECT_EQ(U16(record, size - 2), binary::DwgCrc16(std::string_view(record).substr(0, size - 2)))
              << version << " " << t.record << " #" << i;
        }
      }
      if (std::string(t.record) == "layer") {
        // WALL: red, line type DASHED (index 1 after CONTINUOUS).
        const std::string wall = b.substr(start + size, size);
        EXPECT_EQ(wall.substr(name_at, 4), "WALL");
        EXPECT_EQ(U16(wall, layout.OffsetOf("layer", "color")), 1);
        EXPECT_EQ(U16(wall, layout.OffsetOf("layer", "linetype_index")), 1);
      }
      if (std::string(t.record) == "style") {
        const std::string mincho = b.substr(start + size, size);
        EXPECT_EQ(F64(mincho, layout.OffsetOf("style", "width_factor")), 0.8);
        EXPECT_EQ(mincho.substr(layout.OffsetOf("style", "font_file"), 10), "romans.shx");
      }
    }
  }
}

// --- The libredwg peer.
struct PeerEntity {
  // In the peer's own spelling, where model space is "*Model_Space" and not "*MODEL_SPACE".
  std::string block;
  std::string type;
  // Two or three numbers, or none when no known key is found in the line, so its size is checked
  // before use.
  std::vector<double> point;  // the first point the peer gives
  std::string text;
};

// Runs the peer on a file; empty with a failure when it cannot run.
std::vector<PeerEntity> PeerDump(const std::string& file, bool* ran) {
  // The flag tells a peer that did not run from one that ran and found no entities; both give an
  // empty list.
  const dwg_peer::Dump dump = dwg_peer::RunPeer("libredwg", file);
  *ran = dump.ran;
  std::vector<PeerEntity> entities;
  // One or more opening brackets are allowed, so a list of points gives its first one:
  // "vertices":[[60,10],[80,10]] yields 60 and 10. The z is optional because some kinds are given
  // with x and y only.
  static const std::regex point_re(
      "\"(?:start|position|center|insert|vertices|pt0|defPoint|corner1)\":\\[+(-?[0-9.e+-]+),(-?[0-9.e+-]+)(?:,(-?[0-9.e+-]+))?");
  for (const std::string& line : dump.lines) {
    if (dwg_peer::Field(line, "kind") != "entity") continue;
    PeerEntity e;
    std::smatch m;
    e.type = dwg_peer::Field(line, "type");
    e.block = dwg_peer::Field(line, "block");
    if (std::regex_search(line, m, point_re)) {
      e.point = {std::stod(m[1]), std::stod(m[2])};
      if (m[3].matched) e.point.push_back(std::stod(m[3]));
    }
    e.text = dwg_peer::Field(line, "text");
    entities.push_back(e);
  }
  return entities;
}

TEST(R12WriterPeer, TheLibredwgPeerReadsWhatIsWrittenWithTheSameEntities) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv_dwg_peer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* version : kVersions) {
    auto d = EveryKind(version);
    const std::string file = (folder / (std::string(version) + ".dwg")).string();
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the peer opens it.
    std::ofstream(file, std::ios::binary) << Written(*d);
    bool ran = false;
    const std::vector<PeerEntity> peer = PeerDump(file, &ran);
    // Where the peer did not run there is nothing to compare with, and the version is passed over
    // without a failure.
    if (!ran) continue;
    // The peer lists model space and then, for these versions, the blocks'
    // entities by their block; vertices, attributes and sequence ends go
    // with their owner.
    for (const char* block : {"*MODEL_SPACE", "DOOR", "*D0"}) {
      const std::string peer_block = block[1] == 'M' ? "*Model_Space" : block;
      std::vector<const Entity*> ours;
      // The expected list comes from the drawing in memory, not from our reader, so an error
      // shared by our writer and reader cannot hide here.
      for (const Entity& e : d->FindBlockByName(block)->entities.entities) {
        const int t = e.header.type;
        if (t == kBlock || t == kEndBlk || t == kEllipse || t == kVertex || t == kSeqEnd || t == kAttrib) continue;
        ours.push_back(&e);
      }
      std::vector<PeerEntity> theirs;
      for (const PeerEntity& e : peer)
        if (e.block == peer_block && e.type != "VERTEX_2D" && e.type != "SEQEND" && e.type != "ATTRIB")
          theirs.push_back(e);
      ASSERT_EQ(theirs.size(), ours.size()) << version << " " << block;
      for (std::size_t i = 0; i < ours.size(); ++i) {
        const EntityData data(*d, *ours[i]);
        const std::string where = std::string(version) + " " + block + " #" + std::to_string(i) + " " +
                                  d->TypeName(ours[i]->header.type);
        std::string want = d->TypeName(ours[i]->header.type);
        // The peer has its own name for this kind; the others are expected under the drawing's
        // type names.
        if (want == "POLYLINE") want = "POLYLINE2D";
        EXPECT_EQ(theirs[i].type, want) << where;
        if (ours[i]->header.type == kPolyline) {
          ASSERT_GE(theirs[i].point.size(), 2u) << where;
          // The polyline's own group 10 is 0 and would not match, since the peer gives the
          // vertices' points.
          EXPECT_NEAR(theirs[i].point[0], 60, 1e-9) << where;  // its first vertex
          continue;
        }
        if (ours[i]->header.type == kText) {
          EXPECT_EQ(theirs[i].text, platform::Cp932ToUtf8(data.Text(1))) << where;
        }
        // A dimension has several points, so only its type and its place in the order are
        // compared.
        if (ours[i]->header.type == kDimension) continue;
        ASSERT_GE(theirs[i].point.size(), 2u) << where;
        EXPECT_NEAR(theirs[i].point[0], data.Real(10), 1e-9) << where;
        EXPECT_NEAR(theirs[i].point[1], data.Real(20), 1e-9) << where;
        // Height is compared only for kinds whose point carries its own z here, and only if the
        // peer gave a third number.
        if (theirs[i].point.size() == 3 && (ours[i]->header.type == kLine || ours[i]->header.type == kPoint)) {
          EXPECT_NEAR(theirs[i].point[2], data.Real(30), 1e-9) << where;
        }
      }
    }
  }
  std::filesystem::remove_all(folder);
}

// The file written with an entry left out reads in the peer with every
// entity kept: the line whose layer went, and the text.
TEST(R12WriterPeer, TheLibredwgPeerReadsAFileWithANameLeftOut) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv_dwg_peer_names_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Plain ASCII, so characters and bytes are the same: 31 just fits and 40 is well past the limit.
  const std::string fits = std::string(31, 'K');
  const std::string too_long = std::string(40, 'L');
  for (const char* version : kVersions) {
    SCOPED_TRACE(version);
    const std::string file = (folder / (std::string(version) + ".dwg")).string();
    // The drawing is a temporary that lives to the end of the statement, long enough for Written
    // to read it and the bytes to be stored.
    std::ofstream(file, std::ios::binary) << Written(*WithLongNames(version, fits, too_long));
    bool ran = false;
    const std::vector<PeerEntity> peer = PeerDump(file, &ran);
    // Unlike the test above, this one fails when the peer does not run, and the fatal check stops
    // it before the entities are looked for.
    ASSERT_TRUE(ran) << "the peer did not read " << file;
    bool line = false, text = false;
    int inserts = 0;
    for (const PeerEntity& e : peer) {
      if (e.block != "*Model_Space") continue;
      if (e.type == "INSERT") ++inserts;
      // The start at x = 1.25 marks the line out: the other lines in model space start at 0 or 5.
      if (e.type == "LINE" && e.point.size() >= 2 && std::fabs(e.point[0] - 1.25) < 1e-9) line = true;
      if (e.type == "TEXT" && e.text == platform::Cp932ToUtf8(kJapanese)) text = true;
    }
    EXPECT_TRUE(line) << "the line on the layer left out is missing";
    EXPECT_TRUE(text) << "the text in the style left out is missing";
    EXPECT_EQ(inserts, 2) << "the doors' references, and none to the block left out";
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
