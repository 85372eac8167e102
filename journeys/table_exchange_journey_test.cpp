// The drawing's tables through the files a user saves them in: a layer
// named in Japanese and hidden, one locked, one with a plain name, their
// figures in colours and widths of their own, saved as DXF through
// 名前をつけて保存 and read by ezdxf: each figure on its named layer, the
// hidden layer off, the locked one locked; line types named in Japanese
// mapped to the names in the file by the settings and by the write sheet.
#include <gtest/gtest.h>

#include <QtCore/QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "journeys/file_menu_steps.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/cp932.h"

namespace {

namespace le = document::layer_entry;

constexpr int kWallLayer = 3, kColumnLayer = 4, kNoteLayer = 9;

std::filesystem::path NamedLayersDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("TABLES.MPX", [](document::COrvaneDoc& doc) {
    doc.layer_table()[kWallLayer].set_name(platform::Utf8ToCp932("壁北"));
    doc.layer_table()[kWallLayer].bytes[le::kFlags] |= le::kHidden;
    doc.layer_table()[kColumnLayer].set_name(platform::Utf8ToCp932("柱"));
    doc.layer_table()[kColumnLayer].bytes[le::kFlags] |= le::kLocked;
    doc.layer_table()[kNoteLayer].set_name("NOTE");
    journeys::GiveAttributes(doc, doc.AddLine(1000.5, 2000.25, 9000.75, 2000.25, 0, 0), {kWallLayer, 5, 2, 2, 3});
    journeys::GiveAttributes(doc, doc.AddArc(5000.5, 8000.25, 1500.25, 30, 150, 0, 0), {kColumnLayer, 3, 0, 1, 4});
    journeys::GiveAttributes(doc, doc.AddLine(1000.5, 12000.25, 9000.75, 14000.5, 0, 0), {kNoteLayer, 2, 0, 1, 1});
  });
}

// For the line on 壁北, the arc on 柱 and the line on NOTE: 1 when the
// figure lies on its layer; then for each of the three layers: whether
// the file has it, whether it is off, whether it is locked.
const char* const kEzdxfLayers =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "msp = doc.modelspace()\n"
    "lines = sorted(msp.query('LINE'), key=lambda e: e.dxf.start[1])\n"
    "arcs = list(msp.query('ARC'))\n"
    "print(int(len(lines) == 2 and lines[0].dxf.layer == '壁北'))\n"
    "print(int(len(arcs) == 1 and arcs[0].dxf.layer == '柱'))\n"
    "print(int(len(lines) == 2 and lines[1].dxf.layer == 'NOTE'))\n"
    "for name in ('壁北', '柱', 'NOTE'):\n"
    "    if doc.layers.has_entry(name):\n"
    "        layer = doc.layers.get(name)\n"
    "        print(1, int(layer.is_off()), int(layer.is_locked()))\n"
    "    else:\n"
    "        print(0, 0, 0)\n";

TEST(TableExchangeJourney, LayerNamesAndStatesReachADxfFile) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0u);
  journey.SetSetting("DWGWrite", "nLayerName", 1u);
  journey.Start(NamedLayersDrawing(journey));
  ASSERT_NE(journey.view(), nullptr);

  const std::filesystem::path dxf = journey.folder() / "TABLES.DXF";
  journeys::SaveAsThroughTheMenu(journey, dxf, QStringLiteral("DXFﾌｧｲﾙ"), /*write_sheet=*/true);
  const std::vector<double> read = journeys::NumbersPrintedBy(kEzdxfLayers, {QString::fromStdString(dxf.string())});
  ASSERT_EQ(read.size(), 12u);
  EXPECT_EQ(read[0], 1) << "the line left 壁北";
  EXPECT_EQ(read[1], 1) << "the arc left 柱";
  EXPECT_EQ(read[2], 1) << "the line left NOTE";
  const char* names[] = {"壁北", "柱", "NOTE"};
  const int off[] = {1, 0, 0}, locked[] = {0, 1, 0};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(read[3 + 3 * k], 1) << "no such layer";
    EXPECT_EQ(read[4 + 3 * k], off[k]) << "off";
    EXPECT_EQ(read[5 + 3 * k], locked[k]) << "locked";
  }
}

// Line types named in Japanese, 破線ソ and 一点鎖 (ソ and 表 end in the
// byte of a backslash), a line and an arc drawn in them on layers and
// colours of their own, and a Japanese text.
constexpr int kDashType = 6, kChainType = 7;

std::filesystem::path NamedLineTypesDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("LTYPES.MPX", [](document::COrvaneDoc& doc) {
    doc.ltype_table()[kDashType].set_name(platform::Utf8ToCp932("破線ソ"));
    doc.ltype_table()[kChainType].set_name(platform::Utf8ToCp932("一点鎖"));
    // Dashes and gaps in hundredths: a line type without them is CONTINUOUS.
    const std::vector<std::uint16_t> dash = {312, 157}, chain = {625, 125, 50, 125};
    for (std::size_t i = 0; i < dash.size(); ++i)
      doc.ltype_table()[kDashType].Set<std::uint16_t>(document::ltype_entry::kPattern + 2 * static_cast<int>(i), dash[i]);
    for (std::size_t i = 0; i < chain.size(); ++i)
      doc.ltype_table()[kChainType].Set<std::uint16_t>(document::ltype_entry::kPattern + 2 * static_cast<int>(i), chain[i]);
    journeys::GiveAttributes(doc, doc.AddLine(1000.5, 2000.25, 9000.75, 2000.25, 0, 0), {kWallLayer, 5, 2, kDashType, 2});
    journeys::GiveAttributes(doc, doc.AddArc(5000.5, 8000.25, 1500.25, 30, 150, 0, 0), {kColumnLayer, 3, 0, kChainType, 1});
    journeys::GiveAttributes(doc, doc.AddText(platform::Utf8ToCp932("表示ソ"), 1000.25, 12000.5, 0), {kNoteLayer, 2, 1, 1, 1});
  });
}

// The line's and the arc's line type (1 when it is the name given), whether
// the file's line types hold ハセン表, 点線ﾃﾝ and 破線ソ, the colours of
// the line and the arc, the line's start x, the arc's radius, then the
// text's characters.
const char* const kEzdxfLineTypes =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "msp = doc.modelspace()\n"
    "lines = list(msp.query('LINE'))\n"
    "arcs = list(msp.query('ARC'))\n"
    "texts = list(msp.query('TEXT'))\n"
    "assert len(lines) == 1 and len(arcs) == 1 and len(texts) == 1\n"
    "print(int(lines[0].dxf.linetype == sys.argv[2]), int(arcs[0].dxf.linetype == sys.argv[3]))\n"
    "print(*[int(doc.linetypes.has_entry(n)) for n in ('ハセン表', '点線ﾃﾝ', '破線ソ')])\n"
    "print(lines[0].dxf.color, arcs[0].dxf.color, lines[0].dxf.start[0], arcs[0].dxf.radius)\n"
    "print(*[ord(c) for c in texts[0].plain_text()])\n";

std::string SettingsText(journeys::Journey& journey) {
  std::ifstream in(journey.SettingsFile(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A mapping of 破線ソ to ハセン表 kept in the settings (as an environment
// file read in leaves it), and 一点鎖 typed over as 点線ﾃﾝ on the write
// sheet's 線種 page: the DXF saved through 名前をつけて保存 names both line
// types so, keeps the figures' layers, colours and sizes and the text; the
// next save takes both mappings again without a word typed, and the
// settings file the program's end writes holds them readable.
TEST(TableExchangeJourney, JapaneseLineTypeNamesMapThroughTheWriteSheetAndTheSettings) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0u);
  journey.SetSetting("DWGWrite", "DwgVersion", 3u);
  journey.SetSetting("DWGWrite", "LType:破線ソ", std::string("ハセン表"));
  journey.Start(NamedLineTypesDrawing(journey));
  ASSERT_NE(journey.view(), nullptr);

  const auto expect_file = [](const std::filesystem::path& dxf) {
    SCOPED_TRACE(dxf.filename().string());
    const std::vector<double> read = journeys::NumbersPrintedBy(
        kEzdxfLineTypes, {QString::fromStdString(dxf.string()), QStringLiteral("ハセン表"), QStringLiteral("点線ﾃﾝ")});
    const std::vector<double> expected = {1, 1, 1, 1, 0, 4, 6, 1000.5, 1500.25,
                                          U'表', U'示', U'ソ'};
    EXPECT_EQ(read, expected) << "line and arc types, the file's types, colours, sizes, the text";
  };
  const std::filesystem::path first = journey.folder() / "LTYPES.DXF";
  QString shown_name;
  journeys::SaveAsThroughTheMenu(journey, first, QStringLiteral("DXFﾌｧｲﾙ"), [&](QWidget* sheet) {
    ASSERT_TRUE(journeys::ClickTab(sheet, QStringLiteral("線種")));
    // The page's rows are line types 1 to 9: the drawing's name, then the
    // name in the file.
    QWidget* drawing_name = journeys::DialogControl(journey, 1210 + kChainType);
    ASSERT_NE(drawing_name, nullptr);
    shown_name = drawing_name->property("text").toString();
    journeys::TypeOverControl(journey, 1220 + kChainType, "点線ﾃﾝ");
  });
  EXPECT_EQ(shown_name.toStdString(), "一点鎖");
  expect_file(first);

  const std::filesystem::path second = journey.folder() / "LTYPES2.DXF";
  journeys::SaveAsThroughTheMenu(journey, second, QStringLiteral("DXFﾌｧｲﾙ"), /*write_sheet=*/true);
  expect_file(second);

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  ASSERT_TRUE(journey.WaitUntil([&] { return !journey.frame().isVisible(); })) << "the program did not end";
  journey.EndProgram();
  const std::string settings = SettingsText(journey);
  for (const char* text : {"LType:破線ソ", "ハセン表", "LType:一点鎖", "点線ﾃﾝ"})
    EXPECT_NE(settings.find(text), std::string::npos) << "the settings file lacks " << text;
  EXPECT_EQ(settings.find(platform::Utf8ToCp932("一点鎖")), std::string::npos) << "a name in CP932 in the settings";
}

}  // namespace
