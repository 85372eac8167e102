// The drawing's extents in what the save writes, through the real window: a
// line drawn far from the paper with typed points, saved with Ctrl+S; the
// native header's extents (offset 208: maximum x, y, z, then minimum x, y,
// z) read with Python's struct, and the drawing saved as DXF with $EXTMIN
// and $EXTMAX read by ezdxf. Both are the line's, not the new drawing's
// paper.
#include <gtest/gtest.h>

#include <vector>

#include "journeys/file_menu_steps.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Journey;

void ExpectNumbers(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << what << " value " << i;
}

TEST(HeaderExtentsJourney, TheSavedExtentsAreThoseOfTheFigures) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  journey.TypeLine(QStringLiteral("LINE"));
  journey.TypeLine(QStringLiteral("*150000,90000"));
  journey.TypeLine(QStringLiteral("*180000,120000"));
  journey.Escape();
  journey.Escape();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();

  static const char* const kHeaderExtents =
      "import struct, sys\n"
      "data = open(sys.argv[1], 'rb').read()\n"
      "print(*('%r' % v for v in struct.unpack_from('<6d', data, 208)))\n";
  ExpectNumbers(journeys::NumbersPrintedBy(kHeaderExtents, {QString::fromStdString(journey.DrawingPath().string())}),
                {180000, 120000, 0, 150000, 90000, 0}, "the native header's extents");

  const std::filesystem::path dxf = journey.folder() / "PLAN.DXF";
  journeys::SaveAsThroughTheMenu(journey, dxf, QStringLiteral("DXFﾌｧｲﾙ"), /*write_sheet=*/true);
  static const char* const kDxfExtents =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for name in ('$EXTMIN', '$EXTMAX'):\n"
      "    print(*('%r' % v for v in doc.header[name]))\n";
  ExpectNumbers(journeys::NumbersPrintedBy(kDxfExtents, {QString::fromStdString(dxf.string())}),
                {150000, 90000, 0, 180000, 120000, 0}, "the DXF header's $EXTMIN and $EXTMAX");
}

}  // namespace
