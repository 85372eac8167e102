// The DWG reader of AC1012 to AC1015 against drawings other programs wrote:
// read as DWG and as their DXF twin they give the same layers, blocks,
// entities and coordinates; every sample reads; damaged copies are refused
// with the layer's error, never a crash or a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/dwg/binary/dwg_bits.h"
#include "exchange/dwg/binary/dwg_bytes.h"
#include "exchange/dwg/binary/dwg_crc.h"
#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/binary/tests/dwg_peer_dump.h"
#include "exchange/dwg/binary/tests/dwg_samples.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace {

using namespace exchange::dwg::toolkit;
using dwg_samples::Load;
using dwg_samples::SampleBytes;



std::string LayerOf(const DwgDrawing& drawing, const Entity& e) {
  const TableEntry* layer = drawing.FindEntryByHandle("LAYER", e.header.layer);
  return layer ? layer->name : "?";
}

std::set<std::string> LayerNames(const DwgDrawing& drawing) {
  std::set<std::string> names;
  for (const TableEntry& e : drawing.FindTable("LAYER")->entries) names.insert(FoldedName(e.name));
  return names;
}

// The kinds the reader converts; the twins' other kinds are left out of
// the comparison.
bool Converted(const std::string& kind) {
  static const std::set<std::string> kinds = {
      "LINE", "POINT", "CIRCLE", "ARC", "TEXT", "ATTRIB", "ATTDEF", "BLOCK", "ENDBLK", "SEQEND", "INSERT",
      "VERTEX", "POLYLINE", "SOLID", "TRACE", "3DFACE", "ELLIPSE", "SPLINE", "MTEXT", "LWPOLYLINE", "DIMENSION",
      "HATCH", "LEADER"};
  return kinds.count(kind) > 0;
}

constexpr int kKeyCodes[] = {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 40, 41, 42, 43, 50, 51, 70, 71, 72};

bool Near(double dwg, double dxf) {
  return std::fabs(dwg - dxf) <= 1e-9 + 5e-7 * std::max(1.0, std::fabs(dxf));
}

// The same group (code and value) at `i` of both entities.
void ExpectSameGroup(const EntityData& da, int i, const EntityData& de, int j, const std::string& where) {
  const Group& a = da.at(i);
  const Group& e = de.at(j);
  ASSERT_EQ(a.code, e.code) << where << " group #" << j;
  switch (FormOfGroupCode(e.code)) {
    case GroupForm::kReal:
      EXPECT_TRUE(Near(a.real, e.real)) << where << " group " << e.code << ": " << a.real << " vs " << e.real;
      break;
    case GroupForm::kInteger:
      EXPECT_EQ(a.integer, e.integer) << where << " group " << e.code;
      break;
    default:
      EXPECT_EQ(da.TextOf(a), de.TextOf(e)) << where << " group " << e.code;
  }
}

// Where an entity's extended data begins (its size when it has none).
int ExtendedDataStart(const EntityData& d) {
  int i = 0;
  while (i < d.size() && d.at(i).code != 1001) ++i;
  return i;
}

// The kinds whose every group the DWG gives as the twin does, in its order
// (the hatch), and the groups of the leader, each time they come.
void ExpectSameKindData(const DwgDrawing& dwg, const Entity& a, const DwgDrawing& dxf, const Entity& e,
                        const std::string& where) {
  const EntityData da(dwg, a), de(dxf, e);
  if (dwg.TypeName(a.header.type) == "HATCH") {
    const int end = ExtendedDataStart(de);
    ASSERT_EQ(ExtendedDataStart(da), end) << where;
    for (int i = 0; i < end; ++i) ExpectSameGroup(da, i, de, i, where);
  }
  if (a.header.type == kLeader) {
    for (int code : {3, 71, 72, 73, 74, 76, 10, 20, 30, 213, 223, 233}) {
      for (int k = 0; de.Find(code, k); ++k) {
        ASSERT_TRUE(da.Find(code, k)) << where << " lacks group " << code << " #" << k;
        if (FormOfGroupCode(code) == GroupForm::kReal) {
          EXPECT_TRUE(Near(da.Find(code, k)->real, de.Find(code, k)->real)) << where << " group " << code << " #" << k;
        } else if (FormOfGroupCode(code) == GroupForm::kInteger) {
          EXPECT_EQ(da.Find(code, k)->integer, de.Find(code, k)->integer) << where << " group " << code;
        } else {
          EXPECT_EQ(da.TextOf(*da.Find(code, k)), de.TextOf(*de.Find(code, k))) << where << " group " << code;
        }
      }
    }
  }
  // The extended data, the dimension style's overrides among it, item by
  // item. For a multiline text of a dimension's block the AC1015 twins'
  // writer adds its line spacing ("MTEXTBEGIN") that the DWG does not hold.
  const int a0 = ExtendedDataStart(da), e0 = ExtendedDataStart(de);
  if (a.header.type == kMText && a0 == da.size() && e0 + 1 < de.size() && de.TextOf(de.at(e0 + 1)) == "MTEXTBEGIN")
    return;
  ASSERT_EQ(da.size() - a0, de.size() - e0) << where << " extended data";
  for (int k = 0; a0 + k < da.size(); ++k) ExpectSameGroup(da, a0 + k, de, e0 + k, where + " extended data");
}

void ExpectSameDrawing(const DwgDrawing& dwg, const DwgDrawing& dxf, const std::string& name) {
  EXPECT_EQ(LayerNames(dwg), LayerNames(dxf)) << name;
  // Blocks by name; an empty block of the twin (a paper space left over,
  // which the twin's writer names anew) may be missing.
  std::set<std::string> ours_names;
  for (const BlockEntry& b : dwg.blocks) ours_names.insert(FoldedName(b.name));
  // Before AC1015 the twins' writer also numbers the hatches' and the
  // dimensions' anonymous blocks ("*X") anew and adds copies of them.
  const bool renumbered = dwg.header.version != "AC1015";
  for (const BlockEntry& b : dxf.blocks)
    if (!ours_names.count(FoldedName(b.name)) && !(renumbered && b.name.rfind("*X", 0) == 0)) {
      EXPECT_LE(b.entities.entities.size(), 2u) << name << " lacks block " << b.name;
    }
  for (const BlockEntry& theirs : dxf.blocks) {
    const BlockEntry* found = dwg.FindBlockByName(theirs.name);
    if (!found || (renumbered && theirs.name.rfind("*X", 0) == 0)) continue;
    const BlockEntry& ours = *found;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Near(ours.base[k], theirs.base[k])) << name << " " << ours.name;
    std::vector<const Entity*> a_list, e_list;
    // ... and inserts of them, and of the blocks it makes of the tables
    // the DWG keeps as proxies ("*T").
    const auto renamed_insert = [&](const DwgDrawing& d, const Entity& e) {
      if (!renumbered || e.header.type != kInsert) return false;
      const std::string_view block = EntityData(d, e).Text(2).substr(0, 2);
      return block == "*X" || block == "*T";
    };
    for (const Entity& e : ours.entities.entities)
      if (!renamed_insert(dwg, e)) a_list.push_back(&e);
    for (const Entity& e : theirs.entities.entities)
      if (Converted(dxf.TypeName(e.header.type)) && !renamed_insert(dxf, e)) e_list.push_back(&e);
    std::size_t first_difference = 0;
    while (first_difference < a_list.size() && first_difference < e_list.size() &&
           a_list[first_difference]->header.type == e_list[first_difference]->header.type)
      ++first_difference;
    ASSERT_EQ(a_list.size(), e_list.size()) << name << " " << ours.name << ", first differing at #" << first_difference;
    for (std::size_t i = 0; i < a_list.size(); ++i) {
      const Entity& a = *a_list[i];
      const Entity& e = *e_list[i];
      const std::string where = name + " " + ours.name + " #" + std::to_string(i) + " " + dwg.TypeName(a.header.type);
      ASSERT_EQ(dwg.TypeName(a.header.type), dxf.TypeName(e.header.type)) << where;
      EXPECT_TRUE(platform::EqualsCp932NoCase(LayerOf(dwg, a), LayerOf(dxf, e))) << where;
      EXPECT_EQ(a.header.color, e.header.color) << where;
      const EntityData da(dwg, a), de(dxf, e);
      // A spline given by its fit points alone: the twin adds the control
      // points its writer worked out.
      const bool fit_only = a.header.type == kSpline && da.Integer(73) == 0;
      ExpectSameKindData(dwg, a, dxf, e, where);
      for (int code : kKeyCodes) {
        if (fit_only && code != 11 && code != 21 && code != 31) continue;
        // The twins' writer works a leader's text box width out anew.
        if (a.header.type == kLeader && code == 41) continue;
        const Group* g = de.Find(code);
        if (!g) continue;
        if (!da.Find(code)) {
          if (code == 70 || code == 71 || code == 72) continue;
          ADD_FAILURE() << where << " lacks group " << code;
          continue;
        }
        if (FormOfGroupCode(code) == GroupForm::kInteger) {
          EXPECT_EQ(da.Integer(code), de.Integer(code)) << where << " group " << code;
        } else {
          EXPECT_TRUE(Near(da.Real(code), de.Real(code)))
              << where << " group " << code << ": " << da.Real(code) << " vs " << de.Real(code);
        }
      }
      for (int code : {1, 2}) {
        if (a.header.type == kBlock || a.header.type == kMText) continue;
        if (!de.Find(code)) continue;
        // A dimension's text of one space (no text shown) the twins' writer
        // gives as empty.
        if (a.header.type == kDimension && code == 1 && da.Text(1) == " " && de.Text(1).empty()) continue;
        EXPECT_EQ(da.Text(code), de.Text(code)) << where << " text " << code;
      }
    }
  }
}

TEST(R2000Reader, DrawingsReadAsDwgAndAsTheirDxfTwinsAgree) {
  for (const char* name : {"example_r13", "example_r14", "r14_Leader", "example_2000", "2000_entities-2d"}) {
    const dwg_samples::Twins twins(name);
    ASSERT_TRUE(twins.dwg && twins.dxf) << name << ": " << twins.error;
    const DwgDrawing &dwg = *twins.dwg, &dxf = *twins.dxf;
    EXPECT_EQ(dwg.header.version, dxf.header.version);
    ExpectSameDrawing(dwg, dxf, name);
    // The dimension styles' values (an AC1015 twin gives those that differ
    // from their defaults alone).
    for (const TableEntry& theirs : dxf.FindTable("DIMSTYLE")->entries) {
      const TableEntry* ours = dwg.FindEntryByName("DIMSTYLE", theirs.name);
      ASSERT_TRUE(ours) << name << " " << theirs.name;
      for (const GroupList::Item& item : theirs.groups.items) {
        const int code = item.code;
        if (code < 3 || (code > 7 && code < 40) || code == 70 || code == 100 || code == 102 ||
            code == 105 || code == 330 || code >= 1000)
          continue;
        const std::string where = std::string(name) + " " + theirs.name + " group " + std::to_string(code);
        const GroupList::Item* mine = ours->groups.Find(code);
        ASSERT_TRUE(mine) << where;
        if (code >= 340 && code <= 344) {
          EXPECT_EQ(HandleFromText(mine->text), HandleFromText(item.text)) << where;
        } else if (FormOfGroupCode(code) == GroupForm::kText) {
          EXPECT_EQ(mine->text, item.text) << where;
        } else if (FormOfGroupCode(code) == GroupForm::kReal) {
          EXPECT_TRUE(Near(mine->real, item.real)) << where << ": " << mine->real << " vs " << item.real;
        } else {
          EXPECT_EQ(mine->integer, item.integer) << where;
        }
      }
    }
    // The header variables the reader's callers use.
    for (const char* variable : {"$INSBASE", "$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$LTSCALE", "$TEXTSIZE",
                                 "$LUNITS", "$LUPREC", "$PDMODE", "$PDSIZE", "$ANGBASE", "$CLAYER", "$TEXTSTYLE",
                                 "$TILEMODE", "$DWGCODEPAGE", "$DIMSCALE", "$DIMASZ", "$DIMEXO", "$DIMEXE",
                                 "$DIMRND", "$DIMTXT", "$DIMTSZ", "$DIMLFAC", "$DIMTVP", "$DIMGAP", "$DIMCEN",
                                 "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2", "$DIMTAD", "$DIMZIN", "$DIMSAH",
                                 "$DIMJUST", "$DIMSD1", "$DIMSD2", "$DIMFIT", "$DIMCLRD", "$DIMCLRE", "$DIMCLRT",
                                 "$DIMADEC", "$DIMDEC", "$DIMTDEC", "$DIMTMOVE", "$DIMAUNIT", "$DIMATFIT",
                                 "$DIMPOST", "$DIMBLK", "$DIMBLK1", "$DIMBLK2", "$DIMLDRBLK", "$DIMTXSTY",
                                 "$DIMLWD", "$DIMLWE", "$DIMALTRND", "$DIMTOLJ", "$DIMUPT"}) {
      const GroupList* theirs = dxf.header.Find(variable);
      if (!theirs) continue;
      const GroupList* ours = dwg.header.Find(variable);
      ASSERT_TRUE(ours) << name << " " << variable;
      for (const GroupList::Item& item : theirs->items) {
        // The twins' writer works out the extents' heights anew.
        if (std::string_view(variable).substr(0, 4) == "$EXT" && item.code == 30) continue;
        const GroupList::Item* mine = ours->Find(item.code);
        ASSERT_TRUE(mine) << name << " " << variable << " " << item.code;
        switch (FormOfGroupCode(item.code)) {
          case GroupForm::kText:
            EXPECT_TRUE(platform::EqualsCp932NoCase(mine->text, item.text)) << name << " " << variable << ": " << mine->text;
            break;
          case GroupForm::kReal:
            EXPECT_TRUE(Near(mine->real, item.real)) << name << " " << variable << " " << item.code << ": " << mine->real << " vs " << item.real;
            break;
          default:
            EXPECT_EQ(mine->integer, item.integer) << name << " " << variable;
        }
      }
    }
  }
}

TEST(R2000Reader, EverySampleOfTheFamilyReads) {
  struct Case {
    const char* file;
    const char* version;
    std::size_t min_entities;
  };
  const Case cases[] = {
      {"example_r13.dwg", "AC1012", 1},     {"example_r14.dwg", "AC1014", 1},
      {"r14_v.dwg", "AC1014", 1},           {"r14_Leader.dwg", "AC1014", 0},
      {"r14_Constraints.dwg", "AC1014", 0}, {"sample_AC1014.dwg", "AC1014", 1},
      {"sample_2000.dwg", "AC1015", 1},     {"example_2000.dwg", "AC1015", 1},
      {"2000_entities-2d.dwg", "AC1015", 1}, {"2000_Line.dwg", "AC1015", 1},
      {"2000_Arc.dwg", "AC1015", 1},        {"2000_circle.dwg", "AC1015", 1},
      {"2000_Text.dwg", "AC1015", 1},       {"2000_Polyline.dwg", "AC1015", 1},
      {"2000_PolyLine2D.dwg", "AC1015", 1}, {"sample_AC1015.dwg", "AC1015", 1},
  };
  for (const Case& c : cases) {
    DwgToolkit kit;
    auto drawing = Load(SampleBytes(c.file), &kit);
    ASSERT_TRUE(drawing) << c.file << ": " << kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
    EXPECT_EQ(drawing->header.version, c.version) << c.file;
    ASSERT_TRUE(drawing->FindBlockByName("*MODEL_SPACE")) << c.file;
    EXPECT_TRUE(drawing->header.Find("$EXTMAX") && drawing->header.Find("$CLAYER")) << c.file;
    std::size_t entities = 0;
    for (const BlockEntry& b : drawing->blocks) entities += b.entities.entities.size();
    EXPECT_GE(entities, c.min_entities) << c.file;
  }
}

// A 32-bit value stored little-endian at `at`.
void Store32(std::string* b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) (*b)[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
std::uint32_t Load32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
  return v;
}
// The file header's check sum made to match its bytes again, so that what
// was changed is what refuses the file.
void ResealFileHeader(std::string* b) {
  const std::size_t end = 0x19 + 9 * Load32(*b, 0x15);
  const std::uint16_t crc = exchange::dwg::binary::DwgCrc16(std::string_view(*b).substr(0, end));
  (*b)[end] = static_cast<char>(crc & 0xFF);
  (*b)[end + 1] = static_cast<char>(crc >> 8);
}

TEST(R2000Reader, DamagedFilesAreRefusedWithTheLayersError) {
  struct Case {
    std::string what;
    std::string bytes;
    std::string text;
  };
  std::vector<Case> cases;
  for (const char* name : {"example_r14.dwg", "example_2000.dwg"}) {
    const std::string good = SampleBytes(name);
    const std::string n = name;
    {
      std::string b = good;
      b[0x19 + 9 * Load32(b, 0x15)] ^= 0x01;
      cases.push_back({n + " file header check sum flipped", b, "check sum of the file header"});
    }
    {
      std::string b = good;
      const std::size_t classes = Load32(b, 0x19 + 9 + 1);
      b[classes + 16 + 4 + 3] ^= 0x10;
      cases.push_back({n + " class bytes flipped", b, "check sum of the class section"});
    }
    {
      std::string b = good;
      const std::size_t map = Load32(b, 0x19 + 18 + 1);
      b[map + 5] ^= 0x01;
      cases.push_back({n + " object map bytes flipped", b, "object map"});
    }
    cases.push_back({n + " cut in half", good.substr(0, good.size() / 2), "DWG broken"});
    cases.push_back({n + " cut in the header", good.substr(0, 0x30), "DWG broken"});
    {
      std::string b = good;
      Store32(&b, 0x19 + 18 + 1, static_cast<std::uint32_t>(good.size() + 100));
      ResealFileHeader(&b);
      cases.push_back({n + " object map outside the file", b, "outside the file"});
    }
    {
      // The first entry of the object map moved one byte on, into the
      // object it names; the map's check sum made to match.
      std::string b = good;
      const std::size_t map = Load32(b, 0x19 + 18 + 1);
      const std::size_t size = (static_cast<unsigned char>(b[map]) << 8) | static_cast<unsigned char>(b[map + 1]);
      std::size_t at = map + 2;
      while (static_cast<unsigned char>(b[at]) & 0x80) ++at;  // the handle's offset
      ++at;
      std::size_t last = at;
      while (static_cast<unsigned char>(b[last]) & 0x80) ++last;
      b[last] = static_cast<char>(b[last] + 1);  // the location's last byte: one more
      const std::uint16_t crc = exchange::dwg::binary::DwgCrc16(std::string_view(b).substr(map, size));
      b[map + size] = static_cast<char>(crc >> 8);
      b[map + size + 1] = static_cast<char>(crc & 0xFF);
      cases.push_back({n + " object map entry into an object", b, "DWG broken"});
    }
  }
  for (const Case& c : cases) {
    DwgToolkit kit;
    auto drawing = Load(c.bytes, &kit);
    EXPECT_FALSE(drawing) << c.what;
    EXPECT_EQ(kit.ToolkitGetLastError(), kErrorDwgBroken) << c.what;
    const std::string text = kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
    EXPECT_NE(text.find(c.text), std::string::npos) << c.what << ": " << text;
  }
}

TEST(R2000Reader, TheFileHeadersCodePageNamesTheDrawingsEncoding) {
  // Japanese drawings store 22 (dos932) or 38 (ANSI_932): their texts are
  // CP932 as they stand; 30 is ANSI_1252.
  for (const auto& [number, name] : {std::pair{22, "dos932"}, {38, "ANSI_932"}, {30, "ANSI_1252"}}) {
    std::string b = SampleBytes("2000_entities-2d.dwg");
    b[0x13] = static_cast<char>(number);
    b[0x14] = 0;
    ResealFileHeader(&b);
    DwgToolkit kit;
    auto drawing = Load(b, &kit);
    ASSERT_TRUE(drawing) << number << ": " << kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
    const GroupList* codepage = drawing->header.Find("$DWGCODEPAGE");
    ASSERT_TRUE(codepage) << number;
    EXPECT_EQ(codepage->Text(3), name);
  }
}

// One object of a file as the object map places it: its handle, the byte
// of its size, its first byte of bits, its count of bytes of bits and its
// type.
struct ObjectPlace {
  std::uint64_t handle = 0;
  std::size_t at = 0, data = 0, size = 0;
  int type = 0;
};

std::vector<ObjectPlace> ObjectPlaces(const std::string& b) {
  using exchange::dwg::binary::ByteCursor;
  std::vector<ObjectPlace> places;
  ByteCursor map(b, Load32(b, 0x19 + 18 + 1), b.size());
  for (;;) {
    const std::size_t size = (static_cast<std::size_t>(map.U8()) << 8) | map.U8();
    if (size <= 2) break;
    ByteCursor part(b, map.pos(), map.pos() + size - 2);
    std::int64_t location = 0;
    std::uint64_t handle = 0;
    while (part.left() > 0) {
      handle += static_cast<std::uint64_t>(exchange::dwg::binary::ReadModularChar(&part, false));
      location += exchange::dwg::binary::ReadModularChar(&part, true);
      ObjectPlace place;
      place.handle = handle;
      place.at = static_cast<std::size_t>(location);
      ByteCursor c(b, place.at, b.size());
      place.size = exchange::dwg::binary::ReadModularShort(&c);
      place.data = c.pos();
      place.type = static_cast<std::uint16_t>(exchange::dwg::binary::BitCursor(b, place.data, place.data + place.size).BS());
      places.push_back(place);
    }
    map.Skip(size);
  }
  return places;
}

// The object's check sum made to match its bytes again.
void ResealObject(std::string* b, const ObjectPlace& o) {
  const std::uint16_t crc = exchange::dwg::binary::DwgCrc16(std::string_view(*b).substr(o.at, o.data + o.size - o.at));
  (*b)[o.data + o.size] = static_cast<char>(crc & 0xFF);
  (*b)[o.data + o.size + 1] = static_cast<char>(crc >> 8);
}

// Where `text` begins in the object's bits (texts lie there at any bit),
// from bit `from` on; npos when it does not.
std::size_t FindBits(const std::string& b, const ObjectPlace& o, std::string_view text, std::size_t from) {
  const auto bit = [&](std::size_t i) { return (b[i >> 3] >> (7 - (i & 7))) & 1; };
  for (std::size_t start = std::max(from, o.data * 8); start + text.size() * 8 <= (o.data + o.size) * 8; ++start) {
    bool same = true;
    for (std::size_t k = 0; k < text.size() * 8 && same; ++k)
      same = bit(start + k) == ((static_cast<unsigned char>(text[k / 8]) >> (7 - k % 8)) & 1);
    if (same) return start;
  }
  return std::string::npos;
}

// Every run of `from` in the bits of any object replaced by `to`, as long,
// each object changed resealed: a drawing with other texts. The number of
// runs replaced.
int ReplaceInObjects(std::string* b, std::string_view from, std::string_view to) {
  int replaced = 0;
  for (const ObjectPlace& o : ObjectPlaces(*b)) {
    bool changed = false;
    for (std::size_t start = FindBits(*b, o, from, 0); start != std::string::npos;
         start = FindBits(*b, o, from, start + 1)) {
      for (std::size_t k = 0; k < to.size() * 8; ++k) {
        char& c = (*b)[(start + k) >> 3];
        const int mask = 1 << (7 - ((start + k) & 7));
        const bool one = (static_cast<unsigned char>(to[k / 8]) >> (7 - k % 8)) & 1;
        c = static_cast<char>(one ? (c | mask) : (c & ~mask));
      }
      changed = true;
      ++replaced;
    }
    if (changed) ResealObject(b, o);
  }
  return replaced;
}

TEST(R2000Reader, TheTextsOfAJapaneseDrawingAreItsOwnBytes) {
  // A drawing of code page 22 (dos932) or 38 (ANSI_932) with Japanese
  // texts: a hatch's pattern name, and a leader's style override naming its
  // arrow block ("矢印30") with the block's own name ("_矢印30").
  const std::string arrow = "\x96\xee\x88\xf3" "30";   // 矢印30
  const std::string pattern = "\x8e\xce\x90\xfc" "A";  // 斜線A
  const struct {
    const char* file;
    int codepage;
    std::string from, to;
  } cases[] = {
      {"example_r14.dwg", 22, "ANGLE", pattern},
      {"example_2000.dwg", 38, "ANGLE", pattern},
      {"r14_Leader.dwg", 22, "OPEN30", arrow},
  };
  for (const auto& c : cases) {
    std::string b = SampleBytes(c.file);
    b[0x13] = static_cast<char>(c.codepage);
    b[0x14] = 0;
    ResealFileHeader(&b);
    ASSERT_GT(ReplaceInObjects(&b, c.from, c.to), 0) << c.file;
    DwgToolkit kit;
    auto d = Load(b, &kit);
    ASSERT_TRUE(d) << c.file << ": " << kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
    bool found = false;
    for (const Entity& e : d->FindBlockByName("*MODEL_SPACE")->entities.entities) {
      const EntityData data(*d, e);
      if (d->TypeName(e.header.type) == "HATCH") {
        EXPECT_EQ(data.Text(2), c.to) << c.file;
        found = true;
      }
      if (e.header.type == kLeader) {
        int k = 0;
        while (k < data.size() && !(data.at(k).code == 1000 && data.TextOf(data.at(k)) == "DSTYLE")) ++k;
        for (; k < data.size() && data.TextOf(data.at(k)) != c.to; ++k) {
        }
        EXPECT_LT(k, data.size()) << c.file << ": the override names no " << platform::Cp932ToUtf8(c.to);
        EXPECT_TRUE(d->FindBlockByName("_" + c.to)) << c.file;
        found = true;
      }
    }
    EXPECT_TRUE(found) << c.file;
  }
}

TEST(R2000Reader, DamagedHatchesLeadersAndStylesWhoseCheckSumsMatchEndInADrawingOrARefusal) {
  // The check sums keep damage away from the objects' readers; here each
  // object holding a hatch (its pattern "ANGLE"), a leader's override and
  // its arrow block ("OPEN30") or a dimension style ("ISO-25") has bytes
  // changed one at a time and its check sum made to match, so that the
  // readers of those kinds meet the damage themselves.
  const struct {
    const char* file;
    const char* holding;
  } cases[] = {{"example_2000.dwg", "ANGLE"}, {"r14_Leader.dwg", "OPEN30"}, {"example_r14.dwg", "ISO-25"}};
  for (const auto& c : cases) {
    const std::string good = SampleBytes(c.file);
    int drawings = 0, refusals = 0;
    for (const ObjectPlace& o : ObjectPlaces(good)) {
      if (FindBits(good, o, c.holding, 0) == std::string::npos) continue;
      for (std::size_t at = o.data; at < o.data + o.size; at += std::max<std::size_t>(1, o.size / 24)) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x5A);
        ResealObject(&b, o);
        DwgToolkit kit;
        if (Load(b, &kit)) {
          ++drawings;
        } else {
          EXPECT_EQ(kit.ToolkitGetLastError(), kErrorDwgBroken) << c.file << " byte " << at;
          ++refusals;
        }
      }
    }
    EXPECT_GT(drawings + refusals, 20) << c.file;
    EXPECT_GT(drawings, 0) << c.file;
  }
}

TEST(R2000Reader, EveryCutAndEveryFlippedByteEndsInARefusalOrADrawing) {
  const std::string bytes = SampleBytes("2000_entities-2d.dwg");
  for (std::size_t n = 0; n < bytes.size(); n += 97) {
    DwgToolkit kit;
    if (!Load(bytes.substr(0, n), &kit)) {
      EXPECT_NE(kit.ToolkitGetLastError(), kErrorNone) << "cut at " << n;
    }
  }
  for (std::size_t at = 0; at < bytes.size(); at += 37) {
    std::string flipped = bytes;
    flipped[at] = static_cast<char>(flipped[at] ^ 0xA5);
    DwgToolkit kit;
    if (!Load(flipped, &kit)) {
      EXPECT_NE(kit.ToolkitGetLastError(), kErrorNone) << "flipped at " << at;
    }
  }
}

// --- One object that cannot be read leaves the rest of the drawing.

// An entity as a person sees it: its kind, layer, colour, the numbers that
// place it and its text; a polyline of either form by its vertices.
struct Figure {
  std::uint64_t handle = 0;
  std::string kind, layer, text;
  int color = 0;
  std::vector<double> numbers;
};

bool SameFigure(const Figure& a, const Figure& b) {
  if (a.kind != b.kind || a.layer != b.layer || a.color != b.color || a.text != b.text ||
      a.numbers.size() != b.numbers.size())
    return false;
  for (std::size_t k = 0; k < a.numbers.size(); ++k)
    if (!Near(a.numbers[k], b.numbers[k])) return false;
  return true;
}

std::string Describe(const Figure& f) {
  std::string s = f.kind + " " + std::to_string(f.handle) + " on " + f.layer + " colour " + std::to_string(f.color);
  for (double v : f.numbers) s += " " + std::to_string(v);
  return s + (f.text.empty() ? "" : " \"" + f.text + "\"");
}

std::vector<Figure> Figures(const DwgDrawing& d, const BlockEntry& block) {
  std::vector<Figure> list;
  const std::vector<Entity>& entities = block.entities.entities;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities[i];
    const EntityData data(d, e);
    Figure f;
    f.handle = HandleNumber(e.header.handle);
    f.kind = d.TypeName(e.header.type);
    f.layer = LayerOf(d, e);
    f.color = e.header.color;
    const auto numbers = [&](std::initializer_list<int> codes) {
      for (int code : codes) f.numbers.push_back(data.Real(code));
    };
    if (f.kind == "LINE") numbers({10, 20, 30, 11, 21, 31});
    else if (f.kind == "ARC") numbers({10, 20, 40, 50, 51});
    else if (f.kind == "CIRCLE") numbers({10, 20, 40});
    else if (f.kind == "TEXT") numbers({10, 20, 40, 50});
    else if (f.kind == "INSERT") numbers({10, 20, 41, 42, 50});
    else if (f.kind == "LWPOLYLINE" || f.kind == "POLYLINE") {
      f.numbers.push_back(static_cast<double>(data.Integer(70) & 1));
      if (f.kind == "LWPOLYLINE") {
        for (int k = 0; data.Find(10, k); ++k) {
          f.numbers.push_back(data.Find(10, k)->real);
          f.numbers.push_back(data.Find(20, k)->real);
        }
      }
      for (std::size_t v = i + 1; v < entities.size() && entities[v].header.type == kVertex; ++v) {
        const EntityData vertex(d, entities[v]);
        f.numbers.push_back(vertex.Real(10));
        f.numbers.push_back(vertex.Real(20));
      }
      f.kind = "POLYLINE";
    } else {
      continue;
    }
    f.text = std::string(f.kind == "INSERT" ? data.Text(2) : data.Text(1));
    list.push_back(std::move(f));
  }
  return list;
}

void ExpectSameFigures(const std::vector<Figure>& ours, const std::vector<Figure>& theirs, const std::string& where) {
  ASSERT_EQ(ours.size(), theirs.size()) << where;
  for (std::size_t i = 0; i < ours.size(); ++i)
    EXPECT_TRUE(SameFigure(ours[i], theirs[i])) << where << " #" << i << "\n  ours:   " << Describe(ours[i])
                                                << "\n  theirs: " << Describe(theirs[i]);
}

TEST(R2000Reader, AnR14PlanWhoseEntitiesNameNoLineTypeReadsAsItsDxfTwin) {
  // Its writer clears the BYLAYER line type bit of the model space's
  // entities and stores no line type for them; what follows the layer is
  // their links or their own references.
  DwgToolkit dwg_kit, dxf_kit;
  auto dwg = Load(SampleBytes("libredwg_plan_r14.dwg"), &dwg_kit);
  ASSERT_TRUE(dwg) << dwg_kit.ToolkitGetErrorText(dwg_kit.ToolkitGetLastError());
  EXPECT_TRUE(dwg->left_out.empty()) << LeftOutText(dwg->left_out);
  auto dxf = Load(SampleBytes("libredwg_plan_r12.dxf"), &dxf_kit);
  ASSERT_TRUE(dxf);
  for (const char* block : {"*MODEL_SPACE", "MARK"}) {
    ASSERT_TRUE(dwg->FindBlockByName(block) && dxf->FindBlockByName(block)) << block;
    std::vector<Figure> ours = Figures(*dwg, *dwg->FindBlockByName(block));
    std::vector<Figure> theirs = Figures(*dxf, *dxf->FindBlockByName(block));
    // The twin's writer gave the figures handles of its own.
    for (Figure& f : theirs) f.handle = 0;
    for (Figure& f : ours) f.handle = 0;
    ExpectSameFigures(ours, theirs, block);
  }
  // Every one of them is BYLAYER, as the twin gives none a line type.
  for (const Entity& e : dwg->FindBlockByName("*MODEL_SPACE")->entities.entities) {
    const TableEntry* lt = dwg->FindEntryByHandle("LTYPE", e.header.linetype);
    ASSERT_TRUE(lt);
    EXPECT_EQ(FoldedName(lt->name), "BYLAYER") << dwg->TypeName(e.header.type);
  }
}

// The object of `handle` in the file.
ObjectPlace PlaceOf(const std::string& b, std::uint64_t handle) {
  for (const ObjectPlace& o : ObjectPlaces(b))
    if (o.handle == handle) return o;
  ADD_FAILURE() << "no object " << handle;
  return {};
}

// The object's bits cut `bytes` short, its size and check sum written to
// match what is left: a sound object whose fields run out.
void CutObjectShort(std::string* b, const ObjectPlace& o, std::size_t bytes) {
  ASSERT_EQ(o.data, o.at + 2);
  ObjectPlace cut = o;
  cut.size = o.size - bytes;
  (*b)[o.at] = static_cast<char>(cut.size & 0xFF);
  (*b)[o.at + 1] = static_cast<char>((cut.size >> 8) & 0x7F);
  ResealObject(b, cut);
}

// The handles of the file's objects of `type`.
std::vector<std::uint64_t> HandlesOfType(const std::string& b, int type) {
  std::vector<std::uint64_t> handles;
  for (const ObjectPlace& o : ObjectPlaces(b))
    if (o.type == type) handles.push_back(o.handle);
  return handles;
}

TEST(R2000Reader, AnObjectThatCannotBeReadIsLeftOutAndNamedAndTheRestReads) {
  // Object type numbers of the files' own numbering.
  constexpr int kLineType = 19, kLayerType = 51, kLayerControl = 50, kBlockRecord = 49;
  struct Case {
    std::string what, file;
    // Damages the copy; the objects it leaves unreadable, as they are named.
    std::function<std::vector<LeftOutObject>(std::string*)> damage;
  };
  const auto flip = [](std::string* b, std::uint64_t handle) {
    const ObjectPlace o = PlaceOf(*b, handle);
    (*b)[o.data + o.size / 2] ^= 0x24;
  };
  const auto cut = [](std::string* b, std::uint64_t handle, std::size_t bytes) {
    CutObjectShort(b, PlaceOf(*b, handle), bytes);
  };
  const std::vector<Case> cases = {
      {"a line whose check sum differs", "libredwg_plan_r14.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         flip(b, 0x37);
         return {{0x37, "LINE"}};
       }},
      {"a line whose bits run out", "libredwg_plan_r14.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         cut(b, 0x38, 3);
         return {{0x38, "LINE"}};
       }},
      {"an arc and a text whose bits run out", "libredwg_plan_r14.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         cut(b, 0x39, 4);
         cut(b, 0x3B, 6);
         return {{0x39, "ARC"}, {0x3B, "TEXT"}};
       }},
      {"a light polyline whose vertices run out", "libredwg_plan_r14.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         cut(b, 0x3C, 20);
         return {{0x3C, "LWPOLYLINE"}};
       }},
      {"the size of an object running past the file", "libredwg_plan_r14.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         const ObjectPlace o = PlaceOf(*b, 0x3A);
         (*b)[o.at + 1] = 0x7F;
         return {{0x3A, "CIRCLE"}};
       }},
      {"a layer", "libredwg_plan_r14.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         const std::uint64_t layer = HandlesOfType(*b, kLayerType).back();
         flip(b, layer);
         return {{layer, "LAYER"}};
       }},
      {"the layer table's own list", "libredwg_plan_r14.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         const std::uint64_t control = HandlesOfType(*b, kLayerControl).front();
         cut(b, control, 2);
         return {{control, "LAYER_CONTROL"}};
       }},
      {"the model space's block record", "example_r14.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         // The record named *MODEL_SPACE: the bits of its name.
         for (const ObjectPlace& o : ObjectPlaces(*b)) {
           if (o.type != kBlockRecord || FindBits(*b, o, "*MODEL_SPACE", 0) == std::string::npos) continue;
           flip(b, o.handle);
           return {{o.handle, "BLOCK_RECORD"}};
         }
         ADD_FAILURE() << "no model space";
         return {};
       }},
      {"a line of AC1015", "example_2000.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         const std::uint64_t line = HandlesOfType(*b, kLineType).back();
         cut(b, line, 5);
         return {{line, "LINE"}};
       }},
      {"a hatch of AC1015", "example_2000.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         for (const ObjectPlace& o : ObjectPlaces(*b)) {
           if (FindBits(*b, o, "ANGLE", 0) == std::string::npos) continue;
           cut(b, o.handle, o.size / 2);
           return {{o.handle, "HATCH"}};
         }
         ADD_FAILURE() << "no hatch";
         return {};
       }},
      {"every line of AC1012", "example_r13.dwg",
       [&](std::string* b) -> std::vector<LeftOutObject> {
         std::vector<LeftOutObject> left;
         for (const ObjectPlace& o : ObjectPlaces(*b)) {
           if (o.type != kLineType) continue;
           (*b)[o.data + o.size / 2] ^= 0x24;
           left.push_back({o.handle, "LINE"});
         }
         return left;
       }},
  };
  for (const Case& c : cases) {
    const std::string where = c.file + ", " + c.what;
    const std::string good = SampleBytes(c.file);
    std::string bytes = good;
    const std::vector<LeftOutObject> expected = c.damage(&bytes);
    DwgToolkit good_kit, kit;
    auto whole = Load(good, &good_kit);
    auto drawing = Load(bytes, &kit);
    ASSERT_TRUE(whole && drawing) << where << ": " << kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
    // Each object named once, as the map orders them is not asked: as a set.
    std::map<std::uint64_t, std::string> named, wanted;
    for (const LeftOutObject& o : drawing->left_out) EXPECT_TRUE(named.emplace(o.handle, o.kind).second) << where;
    for (const LeftOutObject& o : expected) wanted.emplace(o.handle, o.kind);
    EXPECT_EQ(named, wanted) << where << ": " << LeftOutText(drawing->left_out);
    // What the person is told: the count, then the kind and handle of each
    // of the first ten.
    const std::string text = LeftOutText(drawing->left_out);
    if (expected.size() == 1) {
      EXPECT_EQ(text, platform::FormatC("1 object could not be read and was left out: %s %llX", expected[0].kind.c_str(),
                                        static_cast<unsigned long long>(expected[0].handle)))
          << where;
    } else {
      EXPECT_EQ(text.rfind(platform::FormatC("%zu objects could not be read and were left out: ", expected.size()), 0), 0u)
          << where << ": " << text;
      EXPECT_EQ(text.find(" more") != std::string::npos, expected.size() > 10) << where << ": " << text;
    }
    // Every other figure of the model space is there as the whole file
    // gives it; one on a layer left out lies on the first layer.
    std::set<std::string> lost_layers;
    for (const LeftOutObject& o : expected)
      if (o.kind == "LAYER")
        lost_layers.insert(whole->FindEntryByHandle("LAYER", HandleFromNumber(o.handle))->name);
    std::vector<Figure> theirs;
    for (Figure f : Figures(*whole, *whole->FindBlockByName("*MODEL_SPACE"))) {
      if (wanted.count(f.handle)) continue;
      if (lost_layers.count(f.layer)) f.layer = drawing->FindTable("LAYER")->entries.front().name;
      theirs.push_back(std::move(f));
    }
    EXPECT_GT(theirs.size(), 0u) << where;
    ExpectSameFigures(Figures(*drawing, *drawing->FindBlockByName("*MODEL_SPACE")), theirs, where);
    // The table whose own list is gone still holds every layer.
    if (c.what == "the layer table's own list") {
      EXPECT_EQ(LayerNames(*drawing), LayerNames(*whole)) << where;
    }
  }
}

TEST(R2000Reader, ARecordRunningPastItsSectionIsNotTheFilesEnd) {
  // The class section given a size that ends inside its last class, its
  // check sum written to match: the reading runs out at the section's end,
  // far from the file's.
  std::string b = SampleBytes("2000_entities-2d.dwg");
  const std::size_t classes = Load32(b, 0x19 + 9 + 1);
  const std::size_t begin = classes + 16 + 4;
  const std::size_t size = Load32(b, classes + 16) - 12;
  Store32(&b, classes + 16, static_cast<std::uint32_t>(size));
  const std::uint16_t crc = exchange::dwg::binary::DwgCrc16(std::string_view(b).substr(begin - 4, size + 4));
  b[begin + size] = static_cast<char>(crc & 0xFF);
  b[begin + size + 1] = static_cast<char>(crc >> 8);
  DwgToolkit kit;
  EXPECT_FALSE(Load(b, &kit));
  const std::string text = kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
  EXPECT_EQ(text.find("the file ends"), std::string::npos) << text;
  EXPECT_NE(text.find(platform::FormatC("runs past the end of its part at byte %zu", begin + size)), std::string::npos)
      << text;
}

// --- What the independent readers read in the same files.

// One entity as both sides give it: kind, layer, colour and the numbers
// that place it.
struct Placed {
  std::string type, layer;
  int color = 0;
  std::vector<double> numbers;
};

std::string Describe(const Placed& p) {
  std::string s = p.type + " on " + p.layer + " colour " + std::to_string(p.color) + ":";
  for (double v : p.numbers) s += " " + std::to_string(v);
  return s;
}

bool SamePlace(const Placed& a, const Placed& b) {
  if (a.type != b.type || a.color != b.color || !platform::EqualsCp932NoCase(a.layer, b.layer) ||
      a.numbers.size() != b.numbers.size())
    return false;
  for (std::size_t k = 0; k < a.numbers.size(); ++k)
    if (std::fabs(a.numbers[k] - b.numbers[k]) > 1e-6 * std::max(1.0, std::fabs(b.numbers[k]))) return false;
  return true;
}

// The numbers each peer gives for a kind, as ours name them: a peer key and
// our group codes for it (the first of each, or every one for a run).
struct KeyOfKind {
  const char* type;
  const char* peer_key;
  std::vector<int> codes;
};

const std::vector<KeyOfKind>& KeysOf(const std::string& reader) {
  static const std::vector<KeyOfKind> libredwg = {
      {"LINE", "start", {10, 20, 30}},         {"LINE", "end", {11, 21, 31}},
      {"CIRCLE", "center", {10, 20, 30}},      {"CIRCLE", "radius", {40}},
      {"ARC", "center", {10, 20, 30}},         {"ARC", "start_angle", {50}},
      {"POINT", "position", {10, 20, 30}},     {"TEXT", "insert", {10, 20}},
      {"TEXT", "height", {40}},                {"ATTRIB", "insert", {10, 20}},
      {"ATTDEF", "insert", {10, 20}},
      {"MTEXT", "insert", {10, 20, 30}},       {"INSERT", "insert", {10, 20, 30}},
      {"INSERT", "rotation", {50}},            {"ELLIPSE", "center", {10, 20, 30}},
      {"ELLIPSE", "ratio", {40}},              {"SOLID", "corner1", {10, 20}},
      {"3DFACE", "corner1", {10, 20, 30}},     {"SPLINE", "numberOfControlPoints", {73}},
      {"SPLINE", "numberOfFitPoints", {74}},   {"HATCH", "solidFill", {70}},
      {"HATCH", "numberOfBoundaryPaths", {91}}, {"HATCH", "numberOfDefinitionLines", {78}},
      {"HATCH", "numberOfSeedPoints", {98}},   {"HATCH", "patternAngle", {52}},
      {"LEADER", "numberOfVertices", {76}},    {"LEADER", "textHeight", {40}},
      {"LEADER", "horizontalDirection", {211, 221, 231}},
      {"LEADER", "offsetFromAnnotation", {213, 223, 233}},
      {"DIMENSION", "definitionPoint", {10, 20, 30}},
      {"DIMENSION", "textPoint", {11, 21}},
  };
  static const std::vector<KeyOfKind> libdxfrw = {
      {"LINE", "start", {10, 20, 30}},     {"LINE", "end", {11, 21, 31}},
      {"CIRCLE", "center", {10, 20, 30}},  {"CIRCLE", "radius", {40}},
      {"ARC", "center", {10, 20, 30}},     {"ARC", "start_angle", {50}},
      {"POINT", "position", {10, 20, 30}}, {"TEXT", "insert", {10, 20, 30}},
      {"TEXT", "height", {40}},            {"MTEXT", "insert", {10, 20, 30}},
      {"INSERT", "insert", {10, 20, 30}},  {"INSERT", "rotation", {50}},
  };
  return reader == "libdxfrw" ? libdxfrw : libredwg;
}

// The model space's entities the peer lists of the kinds we convert.
std::vector<Placed> PeerModelSpace(const dwg_peer::Dump& dump, const std::string& reader,
                                   std::map<std::string, std::string>* peer_layers) {
  static const std::map<std::string, std::string> kinds = {
      {"LINE", "LINE"}, {"CIRCLE", "CIRCLE"}, {"ARC", "ARC"}, {"POINT", "POINT"}, {"TEXT", "TEXT"},
      {"ATTRIB", "ATTRIB"}, {"MTEXT", "MTEXT"}, {"INSERT", "INSERT"}, {"ELLIPSE", "ELLIPSE"},
      {"SOLID", "SOLID"}, {"3DFACE", "3DFACE"}, {"SPLINE", "SPLINE"}, {"LWPOLYLINE", "LWPOLYLINE"},
      {"POLYLINE2D", "POLYLINE"}, {"POLYLINE3D", "POLYLINE"}, {"POLYLINE", "POLYLINE"}, {"HATCH", "HATCH"},
      {"LEADER", "LEADER"}, {"DIMENSION", "DIMENSION"}, {"TRACE", "TRACE"}, {"ATTDEF", "ATTDEF"}};
  std::vector<Placed> list;
  for (const std::string& line : dump.lines) {
    const std::string kind = dwg_peer::Field(line, "kind");
    if (kind == "layer") (*peer_layers)[dwg_peer::Field(line, "name")] = line;
    if (kind != "entity" || dwg_peer::Field(line, "block") != "*Model_Space") continue;
    const auto it = kinds.find(dwg_peer::Field(line, "type"));
    if (it == kinds.end()) continue;
    // libdxfrw lists an insert's attributes with it, not by themselves.
    if (reader == "libdxfrw" && it->second == "ATTRIB") continue;
    Placed p;
    p.type = it->second;
    p.layer = platform::Utf8ToCp932(dwg_peer::Field(line, "layer"));
    p.color = std::atoi(dwg_peer::Field(line, "color").c_str());
    for (const KeyOfKind& key : KeysOf(reader)) {
      if (p.type != key.type) continue;
      std::vector<double> v = dwg_peer::Numbers(dwg_peer::Field(line, key.peer_key));
      v.resize(key.codes.size(), 0);
      p.numbers.insert(p.numbers.end(), v.begin(), v.end());
    }
    if (p.type == "LWPOLYLINE" || (p.type == "POLYLINE" && reader == "libredwg")) {
      // The first vertex (libdxfrw gives a polyline's vertices as none).
      std::vector<double> v = dwg_peer::Numbers(dwg_peer::Field(line, "vertices"));
      v.resize(2, 0);
      p.numbers.insert(p.numbers.end(), v.begin(), v.begin() + 2);
    }
    list.push_back(std::move(p));
  }
  return list;
}

std::vector<Placed> OurModelSpace(const DwgDrawing& d, const std::string& reader) {
  std::vector<Placed> list;
  const EntityList& entities = d.FindBlockByName("*MODEL_SPACE")->entities;
  for (std::size_t i = 0; i < entities.entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    Placed p;
    p.type = d.TypeName(e.header.type);
    if (p.type == "VERTEX" || p.type == "SEQEND" || (reader == "libdxfrw" && p.type == "ATTRIB")) continue;
    // libredwg lists no traces and no meshes.
    if (reader == "libredwg" && (p.type == "TRACE" || (p.type == "POLYLINE" && (EntityData(d, e).Integer(70) & 80))))
      continue;
    p.layer = LayerOf(d, e);
    p.color = e.header.color;
    const EntityData data(d, e);
    for (const KeyOfKind& key : KeysOf(reader)) {
      if (p.type != key.type) continue;
      for (int code : key.codes) p.numbers.push_back(data.Real(code, 0));
      // Counts are integers; the text's height is the entity's own.
      if (FormOfGroupCode(key.codes[0]) == GroupForm::kInteger) p.numbers.back() = static_cast<double>(data.Integer(key.codes[0]));
    }
    if (p.type == "LWPOLYLINE") {
      p.numbers.push_back(data.Real(10));
      p.numbers.push_back(data.Real(20));
    }
    if (p.type == "POLYLINE" && reader == "libredwg") {
      const bool has_vertex = i + 1 < entities.entities.size() && entities.entities[i + 1].header.type == kVertex;
      const EntityData vertex(d, has_vertex ? entities.entities[i + 1] : e);
      p.numbers.push_back(has_vertex ? vertex.Real(10) : 0);
      p.numbers.push_back(has_vertex ? vertex.Real(20) : 0);
    }
    list.push_back(std::move(p));
  }
  return list;
}

TEST(R2000ReaderPeer, OurReadingOfTheSamplesAgreesWithBothPeers) {
  // Each sample with the peers that read it whole (libdxfrw stops inside
  // some of them and says so).
  const struct {
    const char* file;
    std::vector<std::string> readers;
  } cases[] = {
      {"example_r13.dwg", {"libredwg"}},
      {"example_r14.dwg", {"libredwg", "libdxfrw"}},
      {"r14_v.dwg", {"libredwg", "libdxfrw"}},
      {"libredwg_plan_r14.dwg", {"libredwg", "libdxfrw"}},
      {"r14_Leader.dwg", {"libredwg", "libdxfrw"}},
      {"sample_AC1014.dwg", {"libredwg", "libdxfrw"}},
      {"example_2000.dwg", {"libredwg", "libdxfrw"}},
      {"2000_entities-2d.dwg", {"libredwg"}},
      {"2000_Polyline.dwg", {"libredwg", "libdxfrw"}},
      {"sample_AC1015.dwg", {"libredwg", "libdxfrw"}},
  };
  for (const auto& c : cases) {
    DwgToolkit kit;
    auto ours = Load(SampleBytes(c.file), &kit);
    ASSERT_TRUE(ours) << c.file << ": " << kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
    for (const std::string& reader : c.readers) {
      const std::string where = std::string(c.file) + " by " + reader;
      const dwg_peer::Dump dump = dwg_peer::RunPeer(reader, std::string(ORV_DWG_MATERIAL_DIR) + "/samples/" + c.file);
      if (!dump.ran) continue;
      // The layers: the same names, colours and states.
      std::map<std::string, std::string> peer_layers;
      std::vector<Placed> theirs = PeerModelSpace(dump, reader, &peer_layers);
      std::set<std::string> peer_names, our_names;
      for (const auto& [name, line] : peer_layers) peer_names.insert(FoldedName(platform::Utf8ToCp932(name)));
      for (const TableEntry& e : ours->FindTable("LAYER")->entries) {
        our_names.insert(FoldedName(e.name));
        const auto it = peer_layers.find(platform::Cp932ToUtf8(e.name));
        if (it == peer_layers.end()) continue;
        const int color = static_cast<int>(e.groups.Integer(62, 7));
        EXPECT_EQ(std::abs(color), std::atoi(dwg_peer::Field(it->second, "color").c_str())) << where << " " << e.name;
        if (reader == "libredwg") {
          // libredwg gives every layer of AC1014 as on.
          if (ours->header.version == "AC1015") {
            EXPECT_EQ(color < 0, dwg_peer::Field(it->second, "off") == "true") << where << " " << e.name;
          }
          EXPECT_EQ((e.flags & 1) != 0, dwg_peer::Field(it->second, "frozen") == "true") << where << " " << e.name;
          EXPECT_EQ((e.flags & 4) != 0, dwg_peer::Field(it->second, "locked") == "true") << where << " " << e.name;
        }
      }
      EXPECT_EQ(our_names, peer_names) << where;
      // The model space: every entity of ours the peer has, and no other;
      // libdxfrw leaves out what it cannot read (the attribute definitions,
      // and before AC1015 the kinds the file numbers by its classes), so
      // each of its entities is one of ours.
      std::vector<Placed> mine = OurModelSpace(*ours, reader);
      std::vector<bool> matched(theirs.size(), false);
      std::vector<std::string> only_ours;
      for (const Placed& p : mine) {
        std::size_t k = 0;
        while (k < theirs.size() && (matched[k] || !SamePlace(p, theirs[k]))) ++k;
        if (k < theirs.size()) matched[k] = true;
        else only_ours.push_back(Describe(p));
      }
      std::vector<std::string> only_theirs;
      for (std::size_t k = 0; k < theirs.size(); ++k)
        if (!matched[k]) only_theirs.push_back(Describe(theirs[k]));
      if (reader == "libdxfrw") only_ours.clear();
      EXPECT_TRUE(only_ours.empty() && only_theirs.empty())
          << where << ": " << only_ours.size() << " entities only we read, " << only_theirs.size()
          << " only the peer, such as\n  ours:   " << (only_ours.empty() ? "" : only_ours[0])
          << "\n  theirs: " << (only_theirs.empty() ? "" : only_theirs[0]);
    }
  }
}

}  // namespace
