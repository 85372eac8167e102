// The commands that set the drawing's current attributes, reached as a user
// reaches them (a typed name, the Attribute menu), each checked by a line
// drawn afterwards: the saved file, read back by the independent reader,
// gives the new line the attributes the command set.
#include <gtest/gtest.h>

#include <string>

#include "commands/layer/attribute_dialogs.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;
namespace layer = commands::layer;

// A line on layer 7 in colour 3, line type 2 and width 4, for ATRBACT to
// take its attributes from.
constexpr DrawingPoint kOnSource{15000, 30000};

std::filesystem::path SourceLineDrawing(Journey& journey) {
  return journey.WriteDrawing("ATTRIB.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000, 30000, 30000, 30000);
    line.set_attr(static_cast<std::uint16_t>((line.attr() & ~geometry::kLayerMask) | 7));
    line.set_color(3);
    line.set_ltype(2);
    line.set_width(4);
    doc.AddPrimitive(1, &line);
  });
}

struct Attributes {
  int layer, color, ltype, width;
};

void ExpectAttributes(const journeys::SavedLine& line, Attributes want) {
  EXPECT_EQ(line.layer, want.layer) << "the layer";
  EXPECT_EQ(line.color, want.color) << "the colour";
  EXPECT_EQ(line.ltype, want.ltype) << "the line type";
  EXPECT_EQ(line.width, want.width) << "the width";
}

// ASET's dialog sets the colour; AACTIVE takes every attribute of a picked
// figure, a miss beeping and waiting again, キャンセル going back to the
// pick and the right button ending it.
TEST(AttributeCommandJourney, SetAndTakeTheCurrentAttributes) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(SourceLineDrawing(journey));

  {
    SCOPED_TRACE("ASET typed: colour 005 chosen, OK");
    journey.TypeLine(QStringLiteral("ASET"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("属性設定"), 3000));
    journeys::ChooseWithKeys(journeys::DialogControl(journey, layer::kAtrColorBox), QStringLiteral("005"));
    journey.ClickDialogButton(QStringLiteral("OK"));
    EXPECT_TRUE(journeys::DialogsClosed(journey, 3000));
    ExpectAttributes(journeys::LineDrawnAndSavedAt(journey, 20000), {1, 5, 1, 1});
  }
  {
    SCOPED_TRACE("ASET from the menu: colour 002 chosen, キャンセル keeps colour 5");
    journey.Menu({QStringLiteral("属性"), QStringLiteral("属性設定")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("属性設定"), 3000));
    journeys::ChooseWithKeys(journeys::DialogControl(journey, layer::kAtrColorBox), QStringLiteral("002"));
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
    EXPECT_TRUE(journeys::DialogsClosed(journey, 3000));
    ExpectAttributes(journeys::LineDrawnAndSavedAt(journey, 16000), {1, 5, 1, 1});
  }
  {
    SCOPED_TRACE("AACTIVE typed: a miss beeps and waits; the pick's dialog cancelled waits again; OK");
    journey.TypeLine(QStringLiteral("AACTIVE"));
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照するプリミティブ"), 3000)) << journey.prompt().toStdString();
    const int beeps = journey.beeps();
    journey.Click({45000, 38000});
    EXPECT_GT(journey.beeps(), beeps) << "a click on nothing did not beep";
    EXPECT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照するプリミティブ"), 3000));
    journey.Click(kOnSource);
    ASSERT_NE(journeys::DialogShown(journey, 3000), nullptr) << "no dialog after the pick";
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
    EXPECT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照するプリミティブ"), 3000))
        << "キャンセル did not go back to the pick";
    journey.Click(kOnSource);
    ASSERT_NE(journeys::DialogShown(journey, 3000), nullptr) << "no dialog after the pick";
    journey.ClickDialogButton(QStringLiteral("OK"));
    EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
    ExpectAttributes(journeys::LineDrawnAndSavedAt(journey, 12000), {7, 3, 2, 4});
  }
  {
    SCOPED_TRACE("AACTIVE from the menu: the right button ends it, nothing changes");
    journey.Menu({QStringLiteral("属性"), QStringLiteral("アクティブプリミティブ")});
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照するプリミティブ"), 3000)) << journey.prompt().toStdString();
    journey.RightClick({57000, 40000});
    EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
    ExpectAttributes(journeys::LineDrawnAndSavedAt(journey, 8000), {7, 3, 2, 4});
  }
}

}  // namespace
