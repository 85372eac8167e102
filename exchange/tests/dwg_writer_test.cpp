#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "document/tests/dimension_fixture.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "exchange/dwg/writer/dwg_writer.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "exchange/tests/peer_output.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "geometry/record_walk.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;

// A drawing in R12 DXF: a hidden, locked layer 3 with colour 2, a named
// layer, every plain kind, a block and a turned, scaled reference to it, a
// line with a thickness, a SOLID, and an array of references with unequal
// scales.
constexpr char kSourceDxf[] = R"(0
SECTION
2
TABLES
0
TABLE
2
LAYER
70
3
0
LAYER
2
3
70
4
62
-2
6
CONTINUOUS
0
LAYER
2
5_WALL
70
0
62
1
6
DASHED
0
LAYER
2
0
70
0
62
7
6
CONTINUOUS
0
ENDTAB
0
TABLE
2
LTYPE
70
2
0
LTYPE
2
CONTINUOUS
70
0
3

72
65
73
0
40
0.0
0
LTYPE
2
DASHED
70
0
3

72
65
73
2
40
0.75
49
0.5
49
-0.25
0
LTYPE
2
MYLINE
70
0
3

72
65
73
4
40
4.0
49
2.0
49
-0.5
49
1.0
49
-0.5
0
ENDTAB
0
ENDSEC
0
SECTION
2
BLOCKS
0
BLOCK
8
0
2
BOX
70
0
10
0.0
20
0.0
30
0.0
0
LINE
8
5_WALL
10
0.0
20
0.0
30
0.0
11
10.0
21
0.0
31
0.0
0
CIRCLE
8
5_WALL
10
5.0
20
5.0
30
0.0
40
2.5
0
ENDBLK
8
0
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
3
6
MYLINE
10
1.5
20
2.5
30
0.0
11
100.25
21
-40.0
31
0.0
0
LINE
8
5_WALL
62
3
10
0.0
20
0.0
30
1.0
11
10.0
21
10.0
31
5.0
0
CIRCLE
8
5_WALL
62
1
10
50.0
20
60.0
30
0.0
40
12.5
0
ARC
8
0
62
4
10
-5.0
20
-6.0
30
0.0
40
7.0
50
30.0
51
120.0
0
POINT
8
3
10
7.0
20
8.0
30
0.0
0
INSERT
8
5_WALL
2
BOX
10
200.0
20
100.0
30
0.0
41
2.0
42
2.0
43
1.0
50
30.0
0
LINE
8
3
39
2.5
10
5.0
20
5.0
30
0.0
11
15.0
21
5.0
31
0.0
0
SOLID
8
3
62
5
10
0.0
20
-30.0
30
0.0
11
10.0
21
-30.0
31
0.0
12
0.0
22
-20.0
32
0.0
13
10.0
23
-20.0
33
0.0
0
INSERT
8
3
2
BOX
10
300.0
20
0.0
30
0.0
41
1.5
42
0.5
43
1.0
50
90.0
70
2
71
2
44
10.0
45
20.0
0
ENDSEC
0
EOF
)";


// A drawing of the kinds beyond the plain ones: a closed polyline with a
// quarter arc, a triangle and a quad 3D face, an ellipse, and a Japanese
// text ("@JP@" stands for its CP932 bytes).
constexpr char kShapesDxf[] = R"(0
SECTION
2
HEADER
9
$ACADVER
1
AC1009
9
$DWGCODEPAGE
3
dos932
0
ENDSEC
0
SECTION
2
ENTITIES
0
POLYLINE
8
0
66
1
70
1
0
VERTEX
8
0
10
0.0
20
0.0
0
VERTEX
8
0
10
10.0
20
0.0
42
0.41421356237309503
0
VERTEX
8
0
10
20.0
20
10.0
0
VERTEX
8
0
10
0.0
20
10.0
0
SEQEND
8
0
0
3DFACE
8
0
10
0.0
20
0.0
30
1.0
11
5.0
21
0.0
31
2.0
12
5.0
22
5.0
32
3.0
13
5.0
23
5.0
33
3.0
0
3DFACE
8
0
10
0.0
20
0.0
30
0.0
11
4.0
21
0.0
31
0.0
12
4.0
22
4.0
32
1.0
13
0.0
23
4.0
33
1.0
0
ELLIPSE
8
0
10
100.0
20
50.0
30
0.0
11
0.0
21
20.0
31
0.0
40
0.5
41
0.0
42
6.283185307179586
0
TEXT
8
0
10
5.0
20
-20.0
30
0.0
40
3.5
1
@JP@
0
ENDSEC
0
EOF
)";

// The number of dark pixels of a binary PGM (P5) image, -1 when it is none.
long DarkPixels(const std::string& pgm) {
  int width = 0, height = 0, top = 0, consumed = 0;
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &top, &consumed) != 3) return -1;
  const std::size_t start = static_cast<std::size_t>(consumed) + 1;
  if (width <= 0 || height <= 0 || pgm.size() < start + static_cast<std::size_t>(width) * height) return -1;
  long dark = 0;
  for (std::size_t i = start; i < start + static_cast<std::size_t>(width) * height; ++i)
    dark += static_cast<unsigned char>(pgm[i]) < top / 2;
  return dark;
}

class DwgWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    fileio::SessionFlags() = {};
    folder = std::filesystem::temp_directory_path() / ("orv_dwg_writer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    environment.profile = &profile;
    // Number and name, so that the file's layers read back to their numbers
    // and names.
    profile.WriteInt("DWGWrite", "nLayerName", 2);
    profile.WriteInt("DWGWrite", "nBlockName", 1);
    profile.WriteInt("DWGWrite", "DwgVersion", 1);
  }
  void TearDown() override {
    platform::SetAppProfile(nullptr);
    if (!std::getenv("ORV_KEEP_TEST_FILES")) std::filesystem::remove_all(folder);
  }

  // Reads DXF bytes into `doc` through the session and the reader.
  void Read(std::string_view bytes, document::COrvaneDoc* doc) {
    ASSERT_TRUE(doc->InitDrawingData());
    CDwgSession session(environment);
    ASSERT_TRUE(session.Init(true));
    auto drawing = session.toolkit()->ToolkitLoadBytes(bytes);
    ASSERT_TRUE(drawing) << session.toolkit()->ToolkitGetErrorText(session.toolkit()->ToolkitGetLastError());
    session.SetDrawing(std::move(drawing));
    CDwgReader reader;
    reader.SetTarget(doc, &session);
    ASSERT_EQ(reader.Run(), 1);
    session.Close();
  }

  // Saves `doc` as the session of a save does; the session's result.
  int Save(document::COrvaneDoc* doc, const std::filesystem::path& path, bool dwg = false,
           CDwgWriter* used = nullptr) {
    CDwgSession session(environment);
    if (!session.Init(false)) return -1;
    session.SetOutputDwg(dwg);
    if (session.CreateDocument() != 0) return -2;
    CDwgWriter own;
    CDwgWriter& writer = used ? *used : own;
    writer.SetTarget(doc, &session, nullptr);
    if (writer.Run() == 0) return -3;
    const int result = session.SaveFile(path);
    session.Close();
    return result;
  }

  // The shapes drawing saved as `bytes` (the sheet's version 0 to 3) read
  // back: the same kinds with as many records, its Japanese text exact.
  void ExpectShapesReadBack(const document::COrvaneDoc& doc, const std::string& bytes, int version) {
    document::COrvaneDoc again;
    Read(bytes, &again);
    const auto a = Heads(doc), b = Heads(again);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (version < 2 && a[i]->type() == geometry::OBJ_ELLIPSE) continue;  // a polyline there
      EXPECT_EQ(a[i]->type(), b[i]->type()) << i;
      EXPECT_EQ(a[i]->nrec(), b[i]->nrec()) << i;
    }
    std::string shown;
    int breaks = 0;
    ASSERT_EQ(b.back()->type(), geometry::OBJ_TEXT);
    again.GetTextString(b.back(), &shown, &breaks);
    EXPECT_EQ(platform::Cp932ToUtf8(shown), "壁面");
  }

  static std::string Slurp(const std::filesystem::path& path) {
    std::string bytes;
    platform::ReadWholeFile(path, &bytes);
    return bytes;
  }

  // What the peer reads of a file, or "" when it cannot run.
  // With `entities_only` it prints the text styles and model space only.
  static std::string Peer(const std::filesystem::path& path, bool entities_only = false) {
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return {};
    const std::string command = "/usr/bin/python3 '" ORV_TEST_DATA_DIR "/check_written.py' '" +
                                path.string() + "'" + (entities_only ? " entities" : "") + " 2>&1";
    return peers::PeerOutput(command);
  }

  static bool CanPrint() {
    return std::system("command -v librecad >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0;
  }
  // The dark pixels of the page another program prints a file of `folder`
  // to; -1 when it printed nothing.
  long PrintedDarkPixels(const std::string& stem) const {
    const auto path = folder / (stem + ".dxf");
    const std::string print = "QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -t '" + folder.string() +
                              "' '" + path.string() + "' >/dev/null 2>&1";
    const auto pdf = folder / (stem + ".pdf");
    if (std::system(print.c_str()) != 0 || !std::filesystem::exists(pdf)) return -1;
    const std::string raster = "pdftoppm -r 30 -gray -singlefile '" + pdf.string() + "' '" +
                               (folder / stem).string() + "' >/dev/null 2>&1";
    if (std::system(raster.c_str()) != 0) return -1;
    return DarkPixels(Slurp(folder / (stem + ".pgm")));
  }

  // Heads of a document's primitives.
  static std::vector<const PrimitiveRecord*> Heads(const document::COrvaneDoc& doc) {
    std::vector<const PrimitiveRecord*> heads;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
      heads.push_back(doc.RecordAt(p.index));
    return heads;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  ExchangeEnvironment environment;
  std::filesystem::path folder;
};

TEST_F(DwgWriterTest, ThePeerReadsAndAuditsWhatWasMeant) {
  document::COrvaneDoc doc;
  Read(kSourceDxf, &doc);
  for (int version = 0; version <= 3; ++version) {
    SCOPED_TRACE(version);
    profile.WriteInt("DWGWrite", "DwgVersion", version);
    const auto path = folder / "plan.dxf";
    ASSERT_EQ(Save(&doc, path), 0);
    EXPECT_TRUE(user.messages.empty());
    const std::string seen = Peer(path);
    ASSERT_FALSE(seen.empty()) << "the peer ezdxf (Debian python3-ezdxf) is missing";
    // The peer reads AC1012 and AC1014 files as AC1015.
    EXPECT_EQ(seen.substr(0, 15), version >= 2 ? "version AC1015\n" : "version AC1009\n");
    EXPECT_EQ(seen.substr(15),
              "LAYER 0 color=7 flags=0 ltype=CONTINUOUS\n"
              "LAYER 5_WALL color=1 flags=0 ltype=HIDDEN\n"
              "LAYER 3 color=-2 flags=4 ltype=CONTINUOUS\n"
              // The peer adds this layer of its own when it reads a file.
              "LAYER Defpoints color=7 flags=0 ltype=Continuous\n"
              "LTYPE BYBLOCK []\n"
              "LTYPE BYLAYER []\n"
              "LTYPE CONTINUOUS []\n"
              "LTYPE HIDDEN ['1', '2', '2', '2', '1']\n"
              "LTYPE MYLINE ['2', '0.5', '1', '0.5']\n"
              "BLOCK BOX\n"
              "  LINE layer=5_WALL color=1 ltype=HIDDEN (0,0,0)-(10,0,0)\n"
              "  CIRCLE layer=5_WALL color=1 ltype=HIDDEN (5,5,0) r=2.5\n"
              "LINE layer=3 color=2 ltype=MYLINE (1.5,2.5,0)-(100.25,-40,0)\n"
              "LINE layer=5_WALL color=3 ltype=HIDDEN (0,0,1)-(10,10,5)\n"
              "CIRCLE layer=5_WALL color=1 ltype=HIDDEN (50,60,0) r=12.5\n"
              "ARC layer=0 color=4 ltype=CONTINUOUS (-5,-6,0) r=7 30..120\n"
              "POINT layer=3 color=2 ltype=CONTINUOUS (7,8,0)\n"
              "INSERT layer=5_WALL color=1 ltype=HIDDEN BOX at (200,100,0) scale=2,2 rot=30\n"
              "LINE layer=3 color=2 ltype=CONTINUOUS thickness=2.5 (5,5,0)-(15,5,0)\n"
              // A SOLID's corners run in a Z: the polyline runs round them.
              "POLYLINE layer=3 color=5 ltype=CONTINUOUS flags=1 (0,-30,0)/0 (10,-30,0)/0 (10,-20,0)/0 (0,-20,0)/0\n"
              // Two columns 10 apart and two rows 20 apart, turned by 90.
              "INSERT layer=3 color=2 ltype=CONTINUOUS BOX at (300,0,0) scale=1.5,0.5 rot=90\n"
              "INSERT layer=3 color=2 ltype=CONTINUOUS BOX at (300,10,0) scale=1.5,0.5 rot=90\n"
              "INSERT layer=3 color=2 ltype=CONTINUOUS BOX at (280,0,0) scale=1.5,0.5 rot=90\n"
              "INSERT layer=3 color=2 ltype=CONTINUOUS BOX at (280,10,0) scale=1.5,0.5 rot=90\n");
  }
}

TEST_F(DwgWriterTest, ReadingTheSavedFileGivesTheSameRecords) {
  // The SOLID is read as a polyline; its saved POLYLINE reads as one too.
  profile.WriteInt("DWGRead", "bPlinePline", 1);
  document::COrvaneDoc first;
  Read(kSourceDxf, &first);
  const auto path = folder / "again.dxf";
  ASSERT_EQ(Save(&first, path), 0);
  document::COrvaneDoc second;
  Read(Slurp(path), &second);
  const auto a = Heads(first), b = Heads(second);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 5u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("primitive " + std::to_string(i));
    EXPECT_EQ(a[i]->type(), b[i]->type());
    EXPECT_EQ(a[i]->layer(), b[i]->layer());
    EXPECT_EQ(a[i]->color(), b[i]->color());
    EXPECT_EQ(a[i]->ltype(), b[i]->ltype());
    const int n = std::min(a[i]->nrec(), b[i]->nrec());
    // Coordinates within 1e-9: every double of the primitive's records.
    for (int r = 0; r < n; ++r)
      for (int offset = 16; offset < 64; offset += 8) {
        const double x = a[i][r].Get<double>(offset), y = b[i][r].Get<double>(offset);
        if (std::isfinite(x) && std::fabs(x) < 1e12 && std::fabs(x) > 1e-12) {
          EXPECT_NEAR(x, y, 1e-9) << "record " << r << " offset " << offset;
        }
      }
  }
  for (int layer : {3, 5}) {
    EXPECT_EQ(first.IsLayerHidden(layer), second.IsLayerHidden(layer));
    EXPECT_EQ(first.IsLayerLocked(layer), second.IsLayerLocked(layer));
    EXPECT_EQ(first.layer_table()[layer].name(), second.layer_table()[layer].name());
  }
  EXPECT_TRUE(second.IsLayerHidden(3));
  EXPECT_EQ(second.layer_table()[5].name(), "WALL");
  EXPECT_GE(second.block_table().Find("BOX"), 0);
}

TEST_F(DwgWriterTest, PrimitivesThatCannotBeWrittenAreLeftOut) {
  document::COrvaneDoc doc;
  Read(kSourceDxf, &doc);
  // Spoil the first line and the first circle.
  for (const PrimitiveRecord* head : Heads(doc)) {
    auto* r = const_cast<PrimitiveRecord*>(head);
    if (r->type() == geometry::OBJ_LINE) {
      geometry::Set(r, geometry::fields::line::x2, std::nan(""));
      break;
    }
  }
  for (const PrimitiveRecord* head : Heads(doc)) {
    auto* r = const_cast<PrimitiveRecord*>(head);
    if (r->type() == geometry::OBJ_CIRCLE) {
      geometry::Set(r, geometry::fields::circle::r, 0.0);
      break;
    }
  }
  const auto path = folder / "spoilt.dxf";
  CDwgWriter writer;
  ASSERT_EQ(Save(&doc, path, false, &writer), 0);
  EXPECT_EQ(writer.skipped(), 2);
  const std::string bytes = Slurp(path);
  EXPECT_EQ(bytes.find("nan"), std::string::npos);
  const std::string seen = Peer(path);
  ASSERT_FALSE(seen.empty()) << "the peer ezdxf (Debian python3-ezdxf) is missing";
  EXPECT_EQ(seen.find("errors"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("(1.5,2.5,0)"), std::string::npos);
  EXPECT_EQ(seen.find("r=12.5"), std::string::npos);
}

TEST_F(DwgWriterTest, FailedSavesLeaveTheOldFileAndSay40043) {
  document::COrvaneDoc doc;
  Read(kSourceDxf, &doc);
  const struct {
    std::string name;
    bool dwg;
    bool make_folder_read_only;
    bool name_is_a_folder;  // what the save cannot replace, whoever runs it
  } cases[] = {
      {"plan.dwg", true, false, true},
      {"locked/plan.dxf", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    user.messages.clear();
    profile.WriteInt("DWGWrite", "DwgVersion", c.dwg ? 3 : 1);
    const auto path = folder / c.name;
    std::filesystem::create_directories(path.parent_path());
    const auto kept = c.name_is_a_folder ? path / "kept.txt" : path;
    if (c.name_is_a_folder) std::filesystem::create_directories(path);
    { std::ofstream(kept) << "old contents"; }
    if (c.make_folder_read_only) {
      std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
      if (::access(path.parent_path().c_str(), W_OK) == 0) {
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all);
        continue;  // running with rights that write anywhere
      }
    }
    EXPECT_EQ(Save(&doc, path, c.dwg), 1);
    std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(Slurp(kept), "old contents");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text.rfind("AutoCADドキュメントの書き込みに失敗しました。\n", 0), 0u)
        << user.messages[0].text;
  }
}

TEST_F(DwgWriterTest, TheDocumentsSaveWritesDxfAndDwg) {
  document::COrvaneDoc doc;
  Read(kSourceDxf, &doc);
  InstallDwgExchange(environment);
  fileio::DrawingFileState state;
  doc.SetModifiedFlag(true);
  const auto dxf = folder / "saved.dxf";
  EXPECT_TRUE(fileio::SaveDrawing(dxf, &doc, &state, false));
  EXPECT_TRUE(user.messages.empty());
  EXPECT_NE(Slurp(dxf).find("AC1009"), std::string::npos);
  user.messages.clear();
  doc.SetModifiedFlag(true);
  const auto dwg = folder / "saved.dwg";
  EXPECT_TRUE(fileio::SaveDrawing(dwg, &doc, &state, false));
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(Slurp(dwg).substr(0, 6), "AC1009");
  EXPECT_FALSE(doc.IsModified());
  fileio::SetDwgExchange(nullptr);
}

TEST_F(DwgWriterTest, LayerNamesFollowTheModeAndStayUnique) {
  const struct {
    int mode;
    std::string expected;
  } cases[] = {
      {0, "LAYER 1\nLAYER 2\nLAYER 3\n"},
      {1, "LAYER A\nLAYER A1\nLAYER 3\n"},
      {2, "LAYER 1_A\nLAYER 2_A\nLAYER 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    profile.WriteInt("DWGWrite", "nLayerName", c.mode);
    document::COrvaneDoc doc;
    ASSERT_TRUE(doc.InitDrawingData());
    doc.layer_table()[1].set_name("A");
    doc.layer_table()[2].set_name("a");
    for (int layer = 1; layer <= 3; ++layer) {
      PrimitiveRecord line[1]{};
      ASSERT_GT(doc.MakeLine(line, 0, 0, layer, layer, 0, 0), 0);
      line[0].set_attr(static_cast<std::uint16_t>(layer));
      ASSERT_GE(doc.AddPrimitive(1, line), 0);
    }
    const auto path = folder / "names.dxf";
    ASSERT_EQ(Save(&doc, path), 0);
    const std::string bytes = Slurp(path);
    std::string layers;
    for (std::size_t at = bytes.find("\nLAYER\n  5\n"); at != std::string::npos;
         at = bytes.find("\nLAYER\n  5\n", at + 1)) {
      // Handle value, then the name's code and the name.
      std::size_t line = at + 12;
      line = bytes.find('\n', line) + 1;  // past the handle
      line = bytes.find('\n', line) + 1;  // past "  2"
      const std::string name = bytes.substr(line, bytes.find('\n', line) - line);
      if (name != "0") layers += "LAYER " + name + "\n";
    }
    EXPECT_EQ(layers, c.expected);
  }
}

// A layer that is only hidden, one that is only locked and the last own
// layer, each with a figure, read back from the file as they were; the
// colour map's last drawing colour is taken from the settings as well.
TEST_F(DwgWriterTest, LayerStatesTheLastLayerAndTheLastColourReadBack) {
  profile.WriteInt("DWGWrite", "Color252", 9);
  document::COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  const struct {
    int layer;
    const char* name;
    bool hidden, locked;
    int color;
  } layers[] = {{7, "HIDDEN", true, false, 3}, {8, "LOCKED", false, true, 252}, {254, "LAST", false, false, 12}};
  for (const auto& l : layers) {
    doc.layer_table()[l.layer].set_name(l.name);
    PrimitiveRecord line[1]{};
    ASSERT_GT(doc.MakeLine(line, 0, l.layer, 100.5, l.layer, 0, 0), 0);
    line[0].set_attr(static_cast<std::uint16_t>(l.layer));
    line[0].set_color(static_cast<std::uint8_t>(l.color));
    ASSERT_GE(doc.AddPrimitive(1, line), 0);
  }
  for (const auto& l : layers) {
    if (l.hidden) doc.ShowLayer(l.layer, 0, 0);
    if (l.locked) doc.LockLayer(l.layer, 1, 0);
  }
  for (const bool dwg : {false, true}) {
    SCOPED_TRACE(dwg ? "DWG" : "DXF");
    const auto path = folder / (dwg ? "states.dwg" : "states.dxf");
    ASSERT_EQ(Save(&doc, path, dwg), 0);
    document::COrvaneDoc back;
    Read(Slurp(path), &back);
    for (const auto& l : layers) {
      EXPECT_EQ(back.IsLayerHidden(l.layer), l.hidden) << l.name;
      EXPECT_EQ(back.IsLayerLocked(l.layer), l.locked) << l.name;
      EXPECT_EQ(back.layer_table()[l.layer].name(), l.name);
    }
    std::vector<std::pair<int, int>> figures;  // layer, colour
    for (const PrimitiveRecord* r : Heads(back)) figures.push_back({r->layer(), r->color()});
    EXPECT_EQ(figures, (std::vector<std::pair<int, int>>{{7, 3}, {8, 9}, {254, 12}}));
  }
}

TEST_F(DwgWriterTest, DrawingColoursAndLineTypesMapToTheFileOnes) {
  // The reader maps file colours 1-7 to 2, 6, 4, 5, 1, 3, 7: the writer
  // undoes that.
  const int file_of_drawing[8] = {7, 5, 1, 6, 3, 4, 2, 7};
  for (int c = 1; c < 8; ++c) EXPECT_EQ(FileColorOfDrawingColor(c), file_of_drawing[c]) << c;
  EXPECT_EQ(FileColorOfDrawingColor(200), 200);
  EXPECT_EQ(FileLinetypeName(1), "CONTINUOUS");
  EXPECT_EQ(FileLinetypeName(2), "HIDDEN");
  EXPECT_EQ(FileLinetypeName(4), "CENTER");
  EXPECT_EQ(FileLinetypeName(7), "VELMOR07");
}

TEST_F(DwgWriterTest, EveryVersionWritesShapesAndTextsThePeerReads) {
  std::string source = kShapesDxf;
  source.replace(source.find("@JP@"), 4, platform::Utf8ToCp932("壁面"));
  // Polylines stay polylines.
  profile.WriteInt("DWGRead", "bPlinePline", 1);
  document::COrvaneDoc doc;
  Read(source, &doc);
  const std::string common =
      "STYLE STANDARD flags=0 font=txt big=\n"
      "STYLE VELMOR flags=0 font=txt big=extfont\n"
      "STYLE VEZUDARAZA flags=4 font=txt big=extfont\n"
      // The quarter arc from (10,0) to (20,10) keeps its bulge tan(pi/8).
      "POLYLINE layer=0 color=7 ltype=CONTINUOUS flags=1 (0,0,0)/0 (10,-0,0)b0.414214/0 "
      "(20,10,0)/0 (0,10,0)/0\n"
      // A triangle repeats its third corner.
      "3DFACE layer=0 color=7 ltype=CONTINUOUS (0,0,1) (5,0,2) (5,5,3) (5,5,3) invisible=0\n"
      "3DFACE layer=0 color=7 ltype=CONTINUOUS (0,0,0) (4,0,0) (4,4,1) (0,4,1) invisible=0\n";
  // Fitted between the ends of its base line: 7 long, 2 characters of 3.5,
  // times the correction of double-byte characters.
  const std::string text =
      "TEXT layer=0 color=7 ltype=CONTINUOUS '壁面' style=VELMOR at (5,-20,0) h=3.5 rot=0 "
      "wf=0.837 obl=0 just=5,0 to (12,-20,0)\n";
  const char* versions[] = {"AC1006", "AC1009", "AC1012", "AC1014"};
  for (int version = 0; version <= 3; ++version) {
    SCOPED_TRACE(version);
    profile.WriteInt("DWGWrite", "DwgVersion", version);
    const auto path = folder / ("shapes" + std::to_string(version) + ".dxf");
    ASSERT_EQ(Save(&doc, path), 0);
    const std::string bytes = Slurp(path);
    EXPECT_NE(bytes.find(std::string("$ACADVER\n  1\n") + versions[version] + "\n"), std::string::npos);
    EXPECT_NE(bytes.find(version == 3 ? "\nansi_932\n" : "\ndos932\n"), std::string::npos);
    // Read back by our own reader: the same kinds and points.
    ExpectShapesReadBack(doc, bytes, version);

    const std::string seen = Peer(path, true);
    ASSERT_FALSE(seen.empty()) << "the peer ezdxf (Debian python3-ezdxf) is missing";
    const std::string ellipse =
        version >= 2 ? "ELLIPSE layer=0 color=7 ltype=CONTINUOUS (100,50,0) axis=(0,20,0) ratio=0.5 0..6.28318\n"
                     : "";
    const std::string peer_version = version >= 2 ? "AC1015" : "AC1009";
    std::string expected = "version " + peer_version + "\n" + common;
    if (version >= 2) {
      EXPECT_EQ(seen, expected + ellipse + text);
    } else {
      // Before AC1012 the ellipse is a closed polyline through its points.
      EXPECT_EQ(seen.rfind(expected, 0), 0u) << seen;
      EXPECT_NE(seen.find("POLYLINE layer=0 color=7 ltype=CONTINUOUS flags=1 (100,70,0)/0"), std::string::npos);
      EXPECT_NE(seen.find(text), std::string::npos) << seen;
      EXPECT_EQ(seen.find("errors"), std::string::npos) << seen;
    }
  }
}

TEST_F(DwgWriterTest, EveryDwgVersionTheSheetOffersSavesAndReadsBackTheSameShapes) {
  std::string source = kShapesDxf;
  source.replace(source.find("@JP@"), 4, platform::Utf8ToCp932("壁面"));
  profile.WriteInt("DWGRead", "bPlinePline", 1);
  document::COrvaneDoc doc;
  Read(source, &doc);
  const char* versions[] = {"AC1006", "AC1009", "AC1012", "AC1014"};
  for (int version = 0; version <= 3; ++version) {
    SCOPED_TRACE(version);
    user.messages.clear();
    profile.WriteInt("DWGWrite", "DwgVersion", version);
    const auto path = folder / ("shapes" + std::to_string(version) + ".dwg");
    ASSERT_EQ(Save(&doc, path, true), 0);
    EXPECT_TRUE(user.messages.empty());
    const std::string bytes = Slurp(path);
    EXPECT_EQ(bytes.substr(0, 6), versions[version]);
    ExpectShapesReadBack(doc, bytes, version);
  }
}

TEST_F(DwgWriterTest, DimensionsAndLeadersAuditCleanInEveryVersion) {
  document::COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  // An aligned dimension with open arrows, one with a closed and a dot
  // arrow, an angular and a radius dimension, a line with its linked text
  // and a leader.
  const auto add_dimension = [&](const document::DimensionValues& v) {
    geometry::RecordBuffer run;
    ASSERT_GT(document::MakeDimension(doc, v, &run), 0);
    ASSERT_GE(doc.AddPrimitive(run.count(), run.data()), 0);
  };
  document::DimensionValues v = document::StraightDimensionValues();
  add_dimension(v);
  v.y1 = v.y2 = 100;
  v.arrowstyle1 = 5, v.arrowstyle2 = 3;
  add_dimension(v);
  document::DimensionValues angular = document::StraightDimensionValues();
  angular.dimid = 3;
  angular.cx = 200, angular.cy = 0;
  angular.x1 = 210, angular.y1 = 0, angular.x2 = 200, angular.y2 = 10;
  angular.ex1 = 205, angular.ey1 = 0, angular.ex2 = 200, angular.ey2 = 5;
  add_dimension(angular);
  document::DimensionValues radius = document::StraightDimensionValues();
  radius.dimid = 4;
  radius.x1 = 300, radius.y1 = 0, radius.x2 = 320, radius.y2 = 0;
  radius.arrowstyle1 = radius.arrowstyle2 = 7;
  add_dimension(radius);
  PrimitiveRecord line[1];
  doc.MakeLine(line, 0, -50, 80, -50, 0, 0);
  line[0].set_linkno(9);
  ASSERT_GE(doc.AddPrimitive(1, line), 0);
  const std::string words = "3,600";
  std::vector<PrimitiveRecord> text(geometry::TextRecordCount(words.size()) + 2);
  const int text_count = doc.MakeText(text.data(), words, 40, -48, 0);
  ASSERT_GT(text_count, 0);
  text[0].set_linkno(9);
  ASSERT_GE(doc.AddPrimitive(text_count, text.data()), 0);
  document::LeaderValues leader;
  leader.arrowstyle1 = 1;
  leader.xs = {0, 10, 20};
  leader.ys = {50, 60, 60};
  leader.text_x = 25, leader.text_y = 60;
  leader.text = "NOTE";
  geometry::RecordBuffer leader_run;
  ASSERT_GT(document::MakeLeader(doc, leader, &leader_run), 0);
  ASSERT_GE(doc.AddPrimitive(leader_run.count(), leader_run.data()), 0);
  for (int version = 0; version <= 3; ++version) {
    SCOPED_TRACE(version);
    profile.WriteInt("DWGWrite", "DwgVersion", version);
    const auto path = folder / "dimension.dxf";
    ASSERT_EQ(Save(&doc, path), 0);
    // Read back by our own reader: the dimensions (the line with its text
    // one of them) with their arrow styles, the leader.
    document::COrvaneDoc again;
    profile.WriteInt("DWGRead", "nDimExplode", 0);
    Read(Slurp(path), &again);
    std::string kinds;
    for (const PrimitiveRecord* head : Heads(again)) {
      kinds += std::to_string(head->type());
      if (head->type() == geometry::OBJ_DIM)
        kinds += platform::FormatC("(%d,%d)", geometry::Get(head, document::dim::arrowstyle1),
                                   geometry::Get(head, document::dim::arrowstyle2));
      kinds += " ";
    }
    // The dimensions' packages follow them; before AC1012 the leader is
    // its lines and text.
    EXPECT_EQ(kinds, std::string("26(4,4) 48 26(5,3) 48 26(4,4) 48 26(7,7) 48 26(0,0) 48 ") +
                         (version >= 2 ? "5 27 48 " : "2 2 5 "));
    const std::string seen = Peer(path, true);
    ASSERT_FALSE(seen.empty()) << "the peer ezdxf (Debian python3-ezdxf) is missing";
    EXPECT_EQ(seen.find("errors"), std::string::npos) << seen;
    // The first DIMENSION, its block's lines, arrowheads and text.
    EXPECT_NE(seen.find("BLOCK *D0\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("  LINE layer=1 color=0 ltype=BYBLOCK (0,0,0)-(100,0,0)"), std::string::npos) << seen;
    EXPECT_NE(seen.find("  INSERT layer=1 color=0 ltype=BYBLOCK _OPEN at (100,0,0) scale=3,3 rot=0"),
              std::string::npos)
        << seen;
    EXPECT_NE(seen.find("ARROW _OPEN LINE LINE LINE\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("ARROW _DOT POLYLINE LINE\n"), std::string::npos) << seen;
    if (version >= 2) {
      EXPECT_NE(seen.find("  MTEXT layer=1 color=0 ltype=BYBLOCK '{\\\\A1;100}'"), std::string::npos) << seen;
    } else {
      EXPECT_NE(seen.find("  TEXT layer=1 color=0 ltype=BYBLOCK '100'"), std::string::npos) << seen;
    }
    // Its style holds the arrow length, extension line offset and
    // extension, the gap and the arrow block (AC1006 has no styles).
    const std::string style = version == 0 ? "STANDARD" : "DIMSTYLE001";
    EXPECT_NE(seen.find("DIMENSION layer=1 color=5 ltype=CONTINUOUS block=*D0 type=33 style=" + style +
                        " at (100,0,0)"),
              std::string::npos)
        << seen;
    if (version > 0) {
      EXPECT_NE(seen.find("DIMSTYLE DIMSTYLE001 dimasz=3,dimexo=2,dimexe=1,dimgap=2,"), std::string::npos) << seen;
      EXPECT_NE(seen.find(",dimblk=_OPEN"), std::string::npos) << seen;
    }
    // The mixed arrows name both blocks; the line with its text is one
    // DIMENSION.
    EXPECT_NE(seen.find("dimblk1=_CLOSED,dimblk2=_DOT"), std::string::npos) << seen;
    EXPECT_NE(seen.find("block=*D4 type=161"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("\nTEXT layer=1 color=5 ltype=CONTINUOUS '3,600'"), std::string::npos) << seen;
    if (version >= 2) {
      EXPECT_NE(seen.find("LEADER layer=1 color=5 ltype=CONTINUOUS (0,50,0) (10,60,0) (20,60,0) annotation=MTEXT"),
                std::string::npos)
          << seen;
      EXPECT_NE(seen.find("MTEXT layer=1 color=5 ltype=CONTINUOUS 'NOTE' at (25,60,0)"), std::string::npos) << seen;
    } else {
      EXPECT_NE(seen.find("LINE layer=1 color=5 ltype=CONTINUOUS (0,50,0)-(10,60,0)"), std::string::npos) << seen;
    }
  }
  // Another program prints the dimensions to a page that is not blank.
  ASSERT_TRUE(CanPrint()) << "the peers dxf2pdf (Debian librecad) or pdftoppm (poppler-utils) are missing";
  {
    for (int version = 1; version <= 3; version += 2) {
      SCOPED_TRACE(version);
      profile.WriteInt("DWGWrite", "DwgVersion", version);
      const std::string stem = "dimensions" + std::to_string(version);
      ASSERT_EQ(Save(&doc, folder / (stem + ".dxf")), 0);
      EXPECT_GT(PrintedDarkPixels(stem), 20);
    }
  }
}

// The peer's lines of one kind, in order.
std::vector<std::string> PeerLines(const std::string& seen, const std::string& kind) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < seen.size()) {
    std::size_t end = seen.find('\n', at);
    if (end == std::string::npos) end = seen.size();
    const std::string line = seen.substr(at, end - at);
    if (line.rfind(kind + " ", 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The vertex flags of a POLYLINE line of the peer, in order.
std::vector<int> VertexFlags(const std::string& line) {
  std::vector<int> flags;
  for (std::size_t at = line.find(")/"); at != std::string::npos; at = line.find(")/", at + 2))
    flags.push_back(std::atoi(line.c_str() + at + 2));
  return flags;
}

// Curves go out as spline-fit polylines: the first control point as a
// frame vertex (16), the fitted points (8), then the other control points
// (16); a filled area as a closed polyline. The peer reads every version,
// its audit finds nothing, and another program prints them.
TEST_F(DwgWriterTest, CurvesAndFilledAreasAreSplineFitAndClosedPolylinesInEveryVersion) {
  document::COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  const auto add_curve = [&](int kind, std::vector<double> xs, std::vector<double> ys) {
    std::vector<PrimitiveRecord> r(xs.size() + 2);
    ASSERT_GT(doc.MakePolyline(r.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                               static_cast<std::uint8_t>(kind), 0, 0, 0, 0),
              0);
    geometry::Set(r.data(), geometry::fields::polyline::ndivide, static_cast<std::uint8_t>(4));
    ASSERT_GE(doc.AddPrimitive(r[0].nrec(), r.data()), 0);
  };
  add_curve(3, {0, 10, 20, 30, 40}, {0, 20, 20, 0, 10});  // cubic
  add_curve(2, {100, 110, 120}, {0, 20, 0});               // quadratic
  // A filled area keeps its closing side; the closed flag draws it in the file.
  const double fx[] = {200, 260, 260, 200, 200}, fy[] = {0, 0, 40, 40, 0};
  std::vector<PrimitiveRecord> fill(8);
  ASSERT_GT(doc.MakePolyline(fill.data(), 5, fx, fy, 0, geometry::fields::polyline::kClosed, 3, 0, 0), 0);
  ASSERT_GE(doc.AddPrimitive(fill[0].nrec(), fill.data()), 0);
  const struct {
    const char* first;
    int controls;
  } curves[] = {{"(0,0,0)/16", 5}, {"(100,0,0)/16", 3}};
  for (int version = 0; version <= 3; ++version) {
    SCOPED_TRACE(version);
    profile.WriteInt("DWGWrite", "DwgVersion", version);
    const std::string stem = "curves" + std::to_string(version);
    const auto path = folder / (stem + ".dxf");
    ASSERT_EQ(Save(&doc, path), 0);
    const std::string seen = Peer(path, true);
    ASSERT_FALSE(seen.empty()) << "the peer ezdxf (Debian python3-ezdxf) is missing";
    EXPECT_EQ(seen.find("errors"), std::string::npos) << seen;
    const std::vector<std::string> polylines = PeerLines(seen, "POLYLINE");
    ASSERT_EQ(polylines.size(), 3u) << seen;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      const std::string& line = polylines[k];
      EXPECT_NE(line.find(" flags=4 "), std::string::npos) << line;
      EXPECT_NE(line.find(std::string(" ") + curves[k].first + " "), std::string::npos) << line;
      const std::vector<int> flags = VertexFlags(line);
      ASSERT_GE(flags.size(), static_cast<std::size_t>(curves[k].controls + 2)) << line;
      // 16, then only 8s, then only 16s: one for each control point.
      EXPECT_EQ(flags.front(), 16);
      std::size_t i = 1;
      while (i < flags.size() && flags[i] == 8) ++i;
      EXPECT_GE(i, 3u) << line;
      const std::size_t fitted = i - 1;
      while (i < flags.size() && flags[i] == 16) ++i;
      EXPECT_EQ(i, flags.size()) << line;
      EXPECT_EQ(flags.size() - fitted, static_cast<std::size_t>(curves[k].controls)) << line;
    }
    const std::string square = " flags=1 (200,0,0)/0 (260,0,0)/0 (260,40,0)/0 (200,40,0)/0";
    EXPECT_TRUE(polylines[2].size() > square.size() &&
                polylines[2].compare(polylines[2].size() - square.size(), square.size(), square) == 0)
        << polylines[2];
    ASSERT_TRUE(CanPrint()) << "the peers dxf2pdf (Debian librecad) or pdftoppm (poppler-utils) are missing";
    EXPECT_GT(PrintedDarkPixels(stem), 20);
  }
}

TEST_F(DwgWriterTest, AnotherProgramPrintsEveryVersionToAPageThatIsNotBlank) {
  ASSERT_TRUE(CanPrint()) << "the peers dxf2pdf (Debian librecad) or pdftoppm (poppler-utils) are missing";
  std::string source = kShapesDxf;
  source.replace(source.find("@JP@"), 4, platform::Utf8ToCp932("壁面"));
  document::COrvaneDoc doc;
  Read(source, &doc);
  for (int version = 0; version <= 3; ++version) {
    SCOPED_TRACE(version);
    profile.WriteInt("DWGWrite", "DwgVersion", version);
    const std::string stem = "print" + std::to_string(version);
    ASSERT_EQ(Save(&doc, folder / (stem + ".dxf")), 0);
    EXPECT_GT(PrintedDarkPixels(stem), 20);
  }
}

}  // namespace
}  // namespace exchange::dwg
