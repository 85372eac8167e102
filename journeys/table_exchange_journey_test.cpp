// The drawing's tables through the files a user saves them in: a layer
// named in Japanese and hidden, one locked, one with a plain name, their
// figures in colours and widths of their own, saved as DXF through
// 名前をつけて保存 and read by ezdxf: each figure on its named layer, the
// hidden layer off, the locked one locked.
#include <gtest/gtest.h>

#include <QtCore/QString>

#include <filesystem>
#include <vector>

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "journeys/file_menu_steps.h"
#include "journeys/journey_harness.h"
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

}  // namespace
