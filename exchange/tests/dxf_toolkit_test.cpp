#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "exchange/dwg/toolkit/dxf_reader.h"
#include "exchange/dwg/toolkit/dxf_text.h"
#include "exchange/dwg/toolkit/dxf_writer.h"
#include "platform/cp932.h"

namespace exchange::dwg::toolkit {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Groups as lines, joined by the given line end.
std::string Dxf(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string out;
  for (const std::string& line : lines) out += line + end;
  return out;
}

std::vector<std::string> TwoLines() {
  return {"0", "SECTION", "2", "ENTITIES",
          "0", "LINE", "8", "WALL", "10", "1.5", "20", "2", "30", "0", "11", "3", "21", "4", "31", "0",
          "0", "LINE", "8", "0", "10", "5", "20", "6", "11", "7", "21", "8",
          "0", "ENDSEC", "0", "EOF"};
}

struct Loaded {
  DwgToolkit kit;
  std::unique_ptr<DwgDrawing> drawing;
  explicit Loaded(std::string_view bytes) {
    kit.ToolkitStart(nullptr);
    drawing = kit.ToolkitLoadBytes(bytes);
  }
  const EntityList& model() const { return drawing->blocks[drawing->blocks.size() - 2].entities; }
  const EntityList& paper() const { return drawing->blocks.back().entities; }
};

std::vector<int> Types(const EntityList& list) {
  std::vector<int> types;
  for (const Entity& e : list.entities) types.push_back(e.header.type);
  return types;
}

TEST(DxfLineReader, EveryLineEndEndsOneLineAndLongLinesContinue) {
  for (const std::string end : {"\r", "\n", "\r\n", "\n\r"}) {
    const std::string text = "a" + end + end + "bc" + end;
    DxfLineReader reader(text);
    std::string_view line;
    std::vector<std::string> lines;
    while (reader.Next(&line)) lines.emplace_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "bc"})) << end.size();
  }
  // A line longer than the buffer: limit - 1 bytes, then the rest.
  DxfLineReader reader("abcdefghij\nk", 8);
  std::string_view line;
  std::vector<std::string> lines;
  while (reader.Next(&line)) lines.emplace_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"abcdefg", "hij", "k"}));
}

TEST(DxfReader, TheSameFileWithAnyLineEndReadsAlike) {
  for (const std::string end : {"\r", "\n", "\r\n", "\n\r"}) {
    Loaded loaded(Dxf(TwoLines(), end));
    ASSERT_TRUE(loaded.drawing) << loaded.kit.ToolkitGetErrorText(loaded.kit.ToolkitGetLastError());
    ASSERT_EQ(Types(loaded.model()), (std::vector<int>{kLine, kLine}));
    const EntityData first(*loaded.drawing, loaded.model().entities[0]);
    EXPECT_EQ(first.Real(10), 1.5);
    EXPECT_EQ(first.Real(21), 4);
    LayerRecord layer;
    ASSERT_TRUE(DwgToolkit::ToolkitGetLayerByHandle(*loaded.drawing, first.header().layer, &layer));
    EXPECT_EQ(layer.name, "WALL");
  }
}

TEST(DxfReader, RefusesWhatIsNoUsableDxfWithItsOwnError) {
  const struct {
    std::string bytes;
    int error;
    std::string says;
  } cases[] = {
      {"", kErrorEmptyFile, "empty"},
      {"AC1015\0\0\0\0\0\0garbage", kErrorDwgBroken, "DWG broken"},
      {"AC1.50 old drawing", kErrorDwgVersion, "AC1.50"},
      {"hello world\n", kErrorNotDxf, "no DXF"},
      // A section that is never closed, a code that is no number, a value
      // missing at the end, a stray group between sections.
      {Dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0"}), kErrorStructure,
       "ENTITIES is not closed"},
      {Dxf({"0", "SECTION", "2", "ENTITIES", "abc", "LINE"}), kErrorStructure, "line 5"},
      {Dxf({"0", "SECTION", "2", "ENTITIES", "0"}), kErrorStructure, "line 5"},
      {Dxf({"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "5", "x"}), kErrorStructure,
       "outside a section"},
      {Dxf({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "0", "LINE", "0", "ENDSEC"}),
       kErrorStructure, "block B is not closed"},
  };
  for (const auto& c : cases) {
    Loaded loaded(c.bytes);
    EXPECT_FALSE(loaded.drawing) << c.says;
    EXPECT_EQ(loaded.kit.ToolkitGetLastError(), c.error) << c.says;
    EXPECT_NE(loaded.kit.ToolkitGetErrorText(c.error).find(c.says), std::string::npos)
        << loaded.kit.ToolkitGetErrorText(c.error);
  }
  DwgToolkit kit;
  EXPECT_EQ(kit.ToolkitGetErrorText(308), "Error number out of range");
}

TEST(DxfReader, AFileOfNoBytesCannotBeOpenedForReading) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orv_empty_" + std::to_string(::getpid()) + ".dxf");
  std::ofstream(path).close();
  DwgToolkit kit;
  ASSERT_TRUE(kit.ToolkitStart(nullptr));
  EXPECT_FALSE(kit.ToolkitLoadFile(path));
  EXPECT_EQ(kit.ToolkitGetLastError(), kErrorEmptyFile);
  EXPECT_FALSE(kit.ToolkitLoadFile(path.string() + ".missing"));
  EXPECT_EQ(kit.ToolkitGetLastError(), kErrorOpen);
  std::filesystem::remove(path);
}

TEST(DxfReader, AnEntityWithUnusableValuesIsDroppedAndTheRestKept) {
  for (const std::string bad : {"nan", "inf", "1e999", "x1"}) {
    std::vector<std::string> lines = TwoLines();
    lines[9] = bad;  // the first line's x
    Loaded loaded(Dxf(lines));
    ASSERT_TRUE(loaded.drawing) << bad;
    ASSERT_EQ(loaded.model().entities.size(), 1u) << bad;
    EXPECT_EQ(EntityData(*loaded.drawing, loaded.model().entities[0]).Real(10), 5) << bad;
  }
}

TEST(DxfReader, BinaryAndAsciiOfTheSameDrawingReadAlike) {
  // R2013 binary has two-byte group codes, R12 binary one-byte codes.
  for (const std::string version : {"r2013", "r12"}) {
  SCOPED_TRACE(version);
  Loaded ascii(Fixture("ezdxf_" + version + ".dxf"));
  Loaded binary(Fixture("ezdxf_" + version + "_binary.dxf"));
  ASSERT_TRUE(ascii.drawing) << ascii.kit.ToolkitGetErrorText(ascii.kit.ToolkitGetLastError());
  ASSERT_TRUE(binary.drawing) << binary.kit.ToolkitGetErrorText(binary.kit.ToolkitGetLastError());
  EXPECT_EQ(Types(ascii.model()), Types(binary.model()));
  EXPECT_EQ(Types(ascii.paper()), Types(binary.paper()));
  ASSERT_EQ(ascii.drawing->blocks.size(), binary.drawing->blocks.size());
  for (std::size_t i = 0; i < ascii.drawing->blocks.size(); ++i) {
    EXPECT_EQ(ascii.drawing->blocks[i].name, binary.drawing->blocks[i].name);
    EXPECT_EQ(ascii.drawing->blocks[i].handle, binary.drawing->blocks[i].handle);
  }
  EXPECT_EQ(ascii.drawing->header.version, binary.drawing->header.version);
  for (std::size_t i = 0; i < ascii.model().entities.size(); ++i) {
    const EntityData a(*ascii.drawing, ascii.model().entities[i]);
    const EntityData b(*binary.drawing, binary.model().entities[i]);
    EXPECT_EQ(a.Real(10), b.Real(10));
    EXPECT_EQ(a.Integer(70), b.Integer(70));
    EXPECT_EQ(a.header().color, b.header().color);
    EXPECT_EQ(a.header().layer, b.header().layer);
  }
  }
}

TEST(DxfReader, KeepsEveryKindAndPutsTheSpacesLast) {
  Loaded loaded(Fixture("ezdxf_r2013.dxf"));
  ASSERT_TRUE(loaded.drawing);
  DwgDrawing& d = *loaded.drawing;
  EXPECT_TRUE(platform::EqualsCp932NoCase(d.blocks[d.blocks.size() - 2].name, "*MODEL_SPACE"));
  EXPECT_TRUE(platform::EqualsCp932NoCase(d.blocks.back().name, "*PAPER_SPACE"));
  const std::vector<int> types = Types(loaded.model());
  const int lwpolyline = DwgToolkit::ToolkitGetLwPolylineType(d);
  const int hatch = DwgToolkit::ToolkitGetHatchType(d);
  EXPECT_GE(lwpolyline, kFirstClassType);
  EXPECT_NE(lwpolyline, hatch);
  for (int kind : std::vector<int>{kLine, kPoint, kCircle, kArc, kSolid, kTrace, k3DFace, kInsert, kText, kMText,
                   lwpolyline, hatch})
    EXPECT_NE(std::find(types.begin(), types.end(), kind), types.end()) << kind;
  EXPECT_EQ(Types(loaded.paper()), (std::vector<int>{kLine}));
  // Block entity lists run from BLOCK to ENDBLK; the anonymous flag and
  // the BLOCK_RECORD handle come with them.
  const BlockEntry* door = d.FindBlockByName("DOOR");
  ASSERT_TRUE(door);
  EXPECT_EQ(door->entities.entities.front().header.type, kBlock);
  EXPECT_EQ(door->entities.entities.back().header.type, kEndBlk);
  EXPECT_EQ(door->base[0], 5);
  EXPECT_TRUE(d.FindEntryByHandle("BLOCK_RECORD", door->handle));
}

TEST(DxfReader, TextsBecomeCp932WhateverTheFileEncoding) {
  // R2013 writes UTF-8.
  Loaded loaded(Fixture("ezdxf_r2013.dxf"));
  ASSERT_TRUE(loaded.drawing);
  EXPECT_TRUE(loaded.drawing->FindEntryByName("LAYER", platform::Utf8ToCp932("壁")));
  const struct {
    std::string version, codepage, raw, cp932_utf8;
  } cases[] = {
      {"AC1009", "ANSI_932", "\x95\xc7", "壁"},
      {"AC1009", "", "A\\U+58C1B", "A壁B"},
      {"AC1015", "ANSI_1252", "caf\xe9", "caf?"},  // é has no CP932 form
      {"AC1015", "ANSI_1252", "x\\U+00E9", "x?"},
      {"AC1021", "ANSI_1252", "\xe5\xa3\x81", "壁"},
      {"AC1009", "DOS932", "\\M+195C7", "壁"},
      // A trail byte that is a backslash starts no escape.
      {"AC1009", "ANSI_932", "\x83\x5cU+0041", "ソU+0041"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Cp932ToUtf8(ToCp932(c.raw, EncodingFor(c.version, c.codepage))), c.cp932_utf8)
        << c.raw;
  }
}

// A caret of a text is written "^ ": DXF reads a caret and the character
// after it as a control character. Trail bytes of double-byte characters
// (タ is 0x83 0x5E) are no carets.
TEST(DxfCaretNotation, CaretsOfTextsAreWrittenWithASpaceAndReadBack) {
  const struct {
    std::string text_utf8, written_utf8;
  } cases[] = {
      {"10m^2", "10m^ 2"},
      {"^", "^ "},
      {"a^^b", "a^ ^ b"},
      {"タ^タ", "タ^ タ"},
      {"no caret", "no caret"},
  };
  for (const auto& c : cases) {
    const std::string written = CaretEncoded(platform::Utf8ToCp932(c.text_utf8));
    EXPECT_EQ(platform::Cp932ToUtf8(written), c.written_utf8) << c.text_utf8;
    EXPECT_EQ(platform::Cp932ToUtf8(CaretDecoded(written)), c.text_utf8) << c.text_utf8;
  }
  // Caret pairs other than "^ " stay: a file that holds them unescaped
  // reads as it always did.
  EXPECT_EQ(CaretDecoded("10m^2^J"), "10m^2^J");
}

// Only the strings of texts carry the notation: a layer named with a caret
// keeps both characters, a TEXT's "^ " is one caret, and writing the
// drawing again gives the file's groups back.
TEST(DxfCaretNotation, OnlyTheStringsOfTextsCarryIt) {
  const std::string file = Dxf({"0", "SECTION", "2", "ENTITIES",
                                "0", "TEXT", "8", "A^ B", "10", "1", "20", "2", "40", "2.5", "1", "10m^ 2",
                                "0", "MTEXT", "8", "0", "10", "1", "20", "2", "40", "2.5", "3", "x^ ", "1", "y^ z",
                                "0", "ENDSEC", "0", "EOF"});
  Loaded loaded(file);
  ASSERT_TRUE(loaded.drawing);
  EXPECT_TRUE(loaded.drawing->FindEntryByName("LAYER", "A^ B"));
  std::vector<std::string> strings;
  for (const Entity& e : loaded.model().entities) {
    const EntityData data(*loaded.drawing, e);
    for (int i = 0; i < data.size(); ++i)
      if (data.at(i).code == 1 || data.at(i).code == 3) strings.emplace_back(data.TextOf(data.at(i)));
  }
  EXPECT_EQ(strings, (std::vector<std::string>{"10m^2", "x^", "y^z"}));
  std::string out, error;
  ASSERT_TRUE(WriteDxfText(*loaded.drawing, &out, &error)) << error;
  EXPECT_NE(out.find("\n  1\n10m^ 2\n"), std::string::npos);
  EXPECT_NE(out.find("\n  3\nx^ \n"), std::string::npos);
  EXPECT_NE(out.find("\n  8\nA^ B\n"), std::string::npos);
}

// A zero byte ends a text value, as it ends the same value in a DWG file:
// the strings of texts, in ASCII and in binary files alike, and names. What
// follows it is not kept, so no text record holds a zero byte before the
// end its length gives.
TEST(DxfReader, AZeroByteEndsATextValue) {
  using namespace std::string_literals;
  const std::string file = Dxf({"0", "SECTION", "2", "ENTITIES",
                                "0", "TEXT", "8", "WA\0LL"s, "10", "1", "20", "2", "40", "2.5", "1", "12\0" "5 mm"s,
                                "0", "MTEXT", "8", "0", "10", "1", "20", "2", "40", "2.5",
                                "1", "{\\\x06\0fArial|b1;A\\PB}"s,
                                "0", "TEXT", "8", "0", "10", "1", "20", "2", "40", "2.5", "1", "\0hidden"s,
                                "0", "ENDSEC", "0", "EOF"});
  Loaded loaded(file);
  ASSERT_TRUE(loaded.drawing);
  EXPECT_TRUE(loaded.drawing->FindEntryByName("LAYER", "WA"));
  std::vector<std::string> strings;
  for (const Entity& e : loaded.model().entities) {
    const EntityData data(*loaded.drawing, e);
    for (int i = 0; i < data.size(); ++i)
      if (data.at(i).code == 1) strings.emplace_back(data.TextOf(data.at(i)));
  }
  EXPECT_EQ(strings, (std::vector<std::string>{"12", "{\\\x06", ""}));
}

TEST(DxfReader, HandlesAndMissingTablesAreMadeUp) {
  // A minimal R12 file: no tables, no handles. Layers the entities name and
  // the three standard line types are made; every entry gets a handle.
  Loaded loaded(Fixture("ezdxf_r12writer.dxf"));
  ASSERT_TRUE(loaded.drawing);
  const DwgDrawing& d = *loaded.drawing;
  EXPECT_TRUE(d.FindEntryByName("LAYER", "0"));
  EXPECT_TRUE(d.FindEntryByName("LAYER", "7_ROOF"));
  for (const char* name : {"BYBLOCK", "BYLAYER", "CONTINUOUS"}) {
    const TableEntry* e = d.FindEntryByName("LTYPE", name);
    ASSERT_TRUE(e) << name;
    EXPECT_FALSE(IsNullHandle(e->handle)) << name;
  }
  const Entity& roof = loaded.model().entities[1];
  LinetypeRecord ltype;
  ASSERT_TRUE(DwgToolkit::ToolkitGetLinetypeByHandle(d, roof.header.linetype, &ltype));
  EXPECT_EQ(ltype.name, "BYLAYER");
  EXPECT_EQ(roof.header.color, 1);
  EXPECT_EQ(DwgToolkit::ToolkitHandleLength(HandleFromNumber(0x12F)), 2);
  EXPECT_EQ(VersionIndex("AC1009"), 4);
  EXPECT_EQ(VersionIndex("AC1027"), -1);
}

}  // namespace
}  // namespace exchange::dwg::toolkit
