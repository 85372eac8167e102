// The DWG reader of AC1002 to AC1009 against drawings other programs wrote:
// read as DWG and as their DXF twin they give the same drawing; damaged
// copies are refused with the layer's error, never a crash or a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "exchange/dwg/binary/dwg_crc.h"
#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/binary/tests/dwg_samples.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace {

using namespace exchange::dwg::toolkit;
using dwg_samples::Load;
using dwg_samples::SampleBytes;
namespace binary = exchange::dwg::binary;

std::vector<std::string> LayerNames(const DwgDrawing& drawing) {
  std::vector<std::string> names;
  for (const TableEntry& e : drawing.FindTable("LAYER")->entries) names.push_back(e.name);
  return names;
}

std::string LayerOf(const DwgDrawing& drawing, const Entity& e) {
  const TableEntry* layer = drawing.FindEntryByHandle("LAYER", e.header.layer);
  return layer ? layer->name : "?";
}

// The coordinates, sizes and angles both forms give an entity.
constexpr int kKeyCodes[] = {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 14, 24, 34,
                             40, 41, 42, 43, 50, 51, 70, 71, 72};

// The twins are printed with six decimals; a value that is exact there
// must be exact here.
bool Near(double dwg, double dxf) {
  return std::fabs(dwg - dxf) <= 1e-9 + 5e-7 * std::max(1.0, std::fabs(dxf));
}

void ExpectSameDrawing(const DwgDrawing& dwg, const DwgDrawing& dxf, const std::string& name) {
  EXPECT_EQ(LayerNames(dwg), LayerNames(dxf)) << name;
  ASSERT_EQ(dwg.blocks.size(), dxf.blocks.size()) << name;
  for (std::size_t b = 0; b < dwg.blocks.size(); ++b) {
    const BlockEntry& ours = dwg.blocks[b];
    const BlockEntry& theirs = dxf.blocks[b];
    EXPECT_TRUE(platform::EqualsCp932NoCase(ours.name, theirs.name)) << ours.name << " " << theirs.name;
    EXPECT_EQ(ours.flags & 7, theirs.flags & 7) << name << " " << ours.name;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Near(ours.base[k], theirs.base[k])) << ours.name;
    ASSERT_EQ(ours.entities.entities.size(), theirs.entities.entities.size()) << name << " " << ours.name;
    for (std::size_t i = 0; i < ours.entities.entities.size(); ++i) {
      const Entity& a = ours.entities.entities[i];
      const Entity& e = theirs.entities.entities[i];
      const std::string where = name + " " + ours.name + " #" + std::to_string(i) + " " + dwg.TypeName(a.header.type);
      ASSERT_EQ(dwg.TypeName(a.header.type), dxf.TypeName(e.header.type)) << where;
      EXPECT_EQ(LayerOf(dwg, a), LayerOf(dxf, e)) << where;
      EXPECT_EQ(a.header.color, e.header.color) << where;
      const EntityData da(dwg, a), de(dxf, e);
      for (int code : kKeyCodes) {
        const Group* g = de.Find(code);
        if (!g) continue;
        // A group the twin gives with its default the DWG may leave out.
        const bool integer = FormOfGroupCode(code) == GroupForm::kInteger;
        if (!da.Find(code)) {
          if (code == 70 || code == 72 || code == 71) continue;
          ADD_FAILURE() << where << " lacks group " << code;
          continue;
        }
        if (integer) {
          EXPECT_EQ(da.Integer(code), de.Integer(code)) << where << " group " << code;
        } else {
          EXPECT_TRUE(Near(da.Real(code), de.Real(code)))
              << where << " group " << code << ": " << da.Real(code) << " vs " << de.Real(code);
        }
      }
      for (int code : {1, 2, 3}) {
        // A shape's name lives in its shape file, which the drawing lacks.
        if (a.header.type == kBlock || a.header.type == kDimension || a.header.type == kShape) continue;
        if (de.Find(code)) {
          EXPECT_EQ(da.Text(code), de.Text(code)) << where << " text " << code;
        }
      }
    }
  }
}

TEST(R12Reader, DrawingsReadAsDwgAndAsTheirDxfTwinsAgree) {
  for (const char* name : {"r10_entities", "r11_entities-2d"}) {
    const dwg_samples::Twins twins(name);
    ASSERT_TRUE(twins.dwg && twins.dxf) << name << ": " << twins.error;
    const DwgDrawing &dwg = *twins.dwg, &dxf = *twins.dxf;
    EXPECT_EQ(dwg.header.version, dxf.header.version);
    ExpectSameDrawing(dwg, dxf, name);
  }
}

TEST(R12Reader, EveryVersionOfTheFamilyReadsItsEntities) {
  struct Case {
    const char* file;
    const char* version;
    std::size_t model_entities;
  };
  for (const Case& c : {Case{"r2.6_entities.dwg", "AC1003", 21}, Case{"r9_entities.dwg", "AC1004", 26},
                        Case{"r10_tmp_line.dwg", "AC1006", 1}, Case{"r11_entities-3d.dwg", "AC1009", 20}}) {
    DwgToolkit kit;
    auto drawing = Load(SampleBytes(c.file), &kit);
    ASSERT_TRUE(drawing) << c.file << ": " << kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
    EXPECT_EQ(DwgToolkit::ToolkitGetHeader(*drawing).version, c.version);
    EXPECT_EQ(DwgToolkit::ToolkitGetVersionIndex(drawing->header.version), VersionIndex(c.version));
    const BlockEntry* model = drawing->FindBlockByName("*MODEL_SPACE");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->entities.entities.size(), c.model_entities) << c.file;
    // Every insert names a block the drawing has.
    for (const Entity& e : model->entities.entities) {
      if (e.header.type == kInsert) {
        EXPECT_TRUE(drawing->FindBlockByName(EntityData(*drawing, e).Text(2))) << c.file;
      }
    }
  }
}

TEST(R12Reader, AnR12DrawingKeepsItsLayersBlocksAndHeader) {
  DwgToolkit kit;
  auto drawing = Load(SampleBytes("r11_ACEB10.dwg"), &kit);
  ASSERT_TRUE(drawing) << kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
  const std::vector<std::string> layers = LayerNames(*drawing);
  for (const char* view : {"EB10-TOP", "EB10-LEFT", "EB10-FRONT", "EB10-RIGHT", "EB10-BOTTOM", "EB10-REAR"})
    EXPECT_NE(std::find(layers.begin(), layers.end(), view), layers.end()) << view;
  EXPECT_EQ(layers.size(), 13u);
  // Two erased block records are left out; the anonymous ones are numbered
  // by their place.
  EXPECT_EQ(drawing->blocks.size(), 34u + 2u);
  EXPECT_TRUE(drawing->FindBlockByName("*D9"));
  EXPECT_FALSE(drawing->FindBlockByName("*D6"));
  EXPECT_TRUE(drawing->FindBlockByName("MOUNTINGKIT-EB4-BOTTOM"));
  const GroupList* clayer = drawing->header.Find("$CLAYER");
  ASSERT_TRUE(clayer);
  EXPECT_EQ(clayer->Text(8), "BORDER");
  const GroupList* codepage = drawing->header.Find("$DWGCODEPAGE");
  ASSERT_TRUE(codepage);
  EXPECT_EQ(codepage->Text(3), "ANSI_1252");
  // A drawing laid out on paper (TILEMODE 0): every entity names its
  // viewport and lies in paper space, on every layer, not only on layer 0.
  EXPECT_TRUE(drawing->FindBlockByName("*MODEL_SPACE")->entities.entities.empty());
  std::map<std::string, int> per_layer;
  for (const Entity& e : drawing->FindBlockByName("*PAPER_SPACE")->entities.entities) {
    EXPECT_TRUE(e.header.paper_space);
    ++per_layer[LayerOf(*drawing, e)];
  }
  EXPECT_GT(per_layer.size(), 3u);
  EXPECT_GT(per_layer["EB10-TOP"], 0);
}

// Little-endian stores into a copy of a sample.
void Store32(std::string* bytes, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) (*bytes)[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

TEST(R12Reader, DamagedFilesAreRefusedWithTheLayersError) {
  const std::string r11 = SampleBytes("r11_entities-2d.dwg");
  const std::string r10 = SampleBytes("r10_entities.dwg");
  struct Case {
    const char* what;
    std::string bytes;
    int error;
    const char* text;
  };
  std::vector<Case> cases;
  cases.push_back({"truncated inside the tables", r11.substr(0, 3000), kErrorDwgBroken, "outside the file"});
  cases.push_back({"truncated inside the header", r11.substr(0, 400), kErrorDwgBroken, "DWG broken"});
  {
    std::string b = r11;
    Store32(&b, 0x18, 0x7FFFFFF0);  // entities end far beyond the file
    cases.push_back({"section address outside", b, kErrorDwgBroken, "entities section lies outside the file"});
  }
  {
    std::string b = r11;
    Store32(&b, 0x36 + 6, 0x00FFFFFF);  // the layer table starts beyond the file
    cases.push_back({"table address outside", b, kErrorDwgBroken, "layer table lies outside"});
  }
  {
    std::string b = r11;
    b[1743 + 10] ^= 0x40;  // a coordinate of the first entity
    cases.push_back({"entity check sum", b, kErrorDwgBroken, "byte 1743: the check sum of an entity"});
  }
  {
    std::string b = r11;
    b[0x100] ^= 0x01;
    cases.push_back({"header check sum", b, kErrorDwgBroken, "check sum of the header"});
  }
  {
    std::string b = r11;
    b[3059 + 3] ^= 0x01;  // the name of layer 0
    cases.push_back({"table record check sum", b, kErrorDwgBroken, "check sum of a layer table record"});
  }
  {
    std::string b = r10;
    // The jump back from the extras section leads to the jump into it.
    Store32(&b, 4288 + 9 + 4, 2119);
    cases.push_back({"jumps in a loop", b, kErrorDwgBroken, "loop"});
  }
  {
    std::string b = r10;
    b[1322 + 2] = 2;  // an entity shorter than its own header
    cases.push_back({"entity size", b, kErrorDwgBroken, "byte 1322: an entity has a size"});
  }
  {
    std::string b = r11;
    // The second block record starts where the first does.
    Store32(&b, 2892 + 45 + 35, 0x40000000);
    // Its check sum as the record now reads, so that the overlap is what
    // refuses the file.
    const std::uint16_t crc = binary::DwgCrc16(std::string_view(b).substr(2892 + 45, 43));
    b[2892 + 45 + 43] = static_cast<char>(crc & 0xFF);
    b[2892 + 45 + 44] = static_cast<char>(crc >> 8);
    cases.push_back({"blocks overlapping", b, kErrorDwgBroken, "blocks overlap"});
  }
  {
    std::string b = r11;
    b.replace(0, 6, "AC1018");
    cases.push_back({"later version", b, kErrorDwgVersion, "AC1018"});
  }
  {
    std::string b = r11;
    b.replace(0, 6, "AC2.10");
    cases.push_back({"earlier version", b, kErrorDwgVersion, "AC2.10"});
  }
  cases.push_back({"AC1015 with no sections, read by the later family", std::string("AC1015\0\0\0\0\0\0garbage", 19), kErrorDwgBroken, "DWG broken"});
  for (const Case& c : cases) {
    DwgToolkit kit;
    auto drawing = Load(c.bytes, &kit);
    EXPECT_FALSE(drawing) << c.what;
    EXPECT_EQ(kit.ToolkitGetLastError(), c.error) << c.what;
    const std::string text = kit.ToolkitGetErrorText(kit.ToolkitGetLastError());
    EXPECT_NE(text.find(c.text), std::string::npos) << c.what << ": " << text;
  }
}

TEST(R12Reader, EveryCutAndEveryFlippedByteEndsInARefusalOrADrawing) {
  for (const char* name : {"r11_entities-2d.dwg", "r10_entities.dwg", "r2.6_entities.dwg"}) {
    const std::string bytes = SampleBytes(name);
    for (std::size_t n = 0; n < bytes.size(); n += 13) {
      DwgToolkit kit;
      auto drawing = Load(bytes.substr(0, n), &kit);
      if (!drawing) {
        EXPECT_NE(kit.ToolkitGetLastError(), kErrorNone) << name << " cut at " << n;
      }
    }
    for (std::size_t at = 0; at < bytes.size(); at += 11) {
      std::string flipped = bytes;
      flipped[at] = static_cast<char>(flipped[at] ^ 0xA5);
      DwgToolkit kit;
      auto drawing = Load(flipped, &kit);
      if (!drawing) {
        EXPECT_NE(kit.ToolkitGetLastError(), kErrorNone) << name << " flipped at " << at;
      }
    }
  }
}

TEST(DwgCrc, MatchesTheStoredCheckSums) {
  // The header of an AC1009 file ends with the sum of its bytes.
  const std::string bytes = SampleBytes("r11_entities-2d.dwg");
  const auto stored = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0x6BD]) |
                                                 static_cast<unsigned char>(bytes[0x6BE]) << 8);
  EXPECT_EQ(binary::DwgCrc16(std::string_view(bytes).substr(0, 0x6BD)), stored);
  EXPECT_EQ(binary::DwgCrc16("", 0xC0C1), 0xC0C1);
}

}  // namespace
