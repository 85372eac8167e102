// Lengths typed in the option dialogs on an A3 sheet at 1:1, 1:50 and
// 1:100: every one of them is a length of the drawing in its own unit (the
// unit typed points take), whatever the sheet's scale, so a plan reads the
// same at every scale:
// - OFFSET: the copy lies the dialog's 距離 away from the picked line;
// - WALL: the two faces lie half the dialog's thickness either side of
//   the typed centre line;
// - DOOR: the leaf and its swing arc are the dialog's width;
// - CHAMFER: the corner is cut the dialog's distance along each line;
// - STRETCH with "位置と数値を考慮" over a room's right end and its linked
//   dimension line: the line is as long as the room and its value text
//   reads that length, as the dimension commands write it;
// - JOIN with "位置と数値を考慮": a line with its length text run on to the
//   corner with another line, its text reading the new length.
// The drawing is saved with Ctrl+S after each command and read back by the
// independent reader.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <cmath>
#include <functional>
#include <string>

#include "document/orvane_doc.h"
#include "document/paper.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"
#include "platform/numbers.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Esc;
using journeys::Typed;

// Control ids of the dialogs, as their templates give them.
constexpr int kOffsetDistance = 1060;     // OFFSET "距離(&D)"
constexpr int kWallThickness = 1054;      // WALL's thickness
constexpr int kDoorWidth = 1205;          // DOOR's first leaf, page "ｻｲｽﾞ"
constexpr int kChamferDistance = 1050;    // CHAMFER's first distance
constexpr int kDimPosition = 1015;        // STRETCH's and JOIN's "位置と数値を考慮(&L)"

constexpr double kExact = 1e-6;

// One sheet: A3 landscape at 1:denominator. The figures are laid out on
// the sheet as at 1:100, so that each lies on the view at every scale; `u`
// turns the layout's numbers into the drawing's.
struct Sheet {
  double denominator;
  double u() const { return denominator / 100.0; }
  double scale() const { return 1.0 / denominator; }
};

// A number as a user types it.
std::string Typeable(double v) { return QString::number(v, 'g', 12).toStdString(); }

// "*x,y" of a point of the layout.
std::string TypedPoint(const Sheet& s, double x, double y) {
  return "*" + Typeable(x * s.u()) + "," + Typeable(y * s.u());
}

std::filesystem::path PlanOnSheet(journeys::Journey& journey, const Sheet& s) {
  return journey.WriteDrawing("PLAN.MPX", [&s](document::COrvaneDoc& doc) {
    document::PageSettings& page = doc.page_settings();
    page.drawing_scale = s.scale();
    page.paper_width = 420;
    page.paper_height = 297;
    page.paper_origin_x = 0;
    page.paper_origin_y = 297 / s.scale();
    document::UpdatePaperFrame(doc);
    const double u = s.u();
    auto add = [&doc, u](double x1, double y1, double x2, double y2) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1 * u, y1 * u, x2 * u, y2 * u);
      return doc.AddPrimitive(1, &r);
    };
    add(3000, 26000, 13000, 26000);   // to offset
    add(18000, 20000, 28000, 20000);  // a corner to chamfer
    add(18000, 20000, 18000, 28000);
    // A room of 8000 x 6000 and, below it, its old-style dimension: a line
    // and the numeric text of its length, tied by one link number.
    add(3000, 3000, 11000, 3000);
    add(11000, 3000, 11000, 9000);
    add(11000, 9000, 3000, 9000);
    add(3000, 9000, 3000, 3000);
    const int dimension = add(3000, 1500, 11000, 1500);
    doc.RecordAt(dimension)->set_linkno(5);
    const int value = doc.AddNumericText(8000 * u, "", 7000 * u, 1700 * u, 0);
    ASSERT_GE(value, 0);
    doc.RecordAt(value)->set_linkno(5);
    // A line with its length text, and the line it is to be joined to.
    const int joined = add(20000, 3000, 26000, 3000);
    doc.RecordAt(joined)->set_linkno(6);
    const int length = doc.AddNumericText(6000 * u, "", 23000 * u, 3200 * u, 0);
    ASSERT_GE(length, 0);
    doc.RecordAt(length)->set_linkno(6);
    add(30000, 1000, 30000, 8000);
  });
}

// The command typed, and the option dialog it shows answered before
// anything else is done: the dialog is modeless, so the next click would
// reach the view while the dialog still shows its old values, and the
// command would take the click with them.
void TypedAndAnswered(journeys::Journey& journey, const char* command, const std::function<void()>& answer) {
  journey.AnswerNextDialog([answer](QWidget*) { answer(); });
  journeys::RunSteps(journey, {Typed(command)});
  EXPECT_TRUE(journey.answers_used()) << command << ": its dialog did not come up";
  journey.Settle();
}

// The option dialog answered with `id` typed over with `text`, then OK.
void TypedAndAnswered(journeys::Journey& journey, const char* command, int id, const std::string& text) {
  TypedAndAnswered(journey, command, [&journey, id, text] {
    journeys::TypeOverControl(journey, id, text.c_str());
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
}

// The option dialog answered with the box `id` clicked, then OK.
void TypedAndTicked(journeys::Journey& journey, const char* command, int id) {
  TypedAndAnswered(journey, command, [&journey, id] {
    journeys::ClickControl(journey, id);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
}

journeys::IndependentDrawing SavedAfter(journeys::Journey& journey, const char* command) {
  SCOPED_TRACE(command);
  EXPECT_TRUE(journeys::CommandEnds(journey)) << command << " runs on";
  EXPECT_TRUE(journey.answers_used()) << command << ": a dialog to answer did not come up";
  journey.Save();
  journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

// The value a numeric text shows, as a user reads it: its digits without
// the thousands' commas.
double ShownValue(const std::string& shown) {
  std::string digits;
  for (char c : shown)
    if (c != ',') digits += c;
  return platform::ParseDouble(digits);
}

// The numeric text placed at the height y (null when none is).
const journeys::SavedText* NumericTextNear(const journeys::IndependentDrawing& saved, double y) {
  for (const journeys::SavedText& text : saved.texts)
    if (text.numeric && std::abs(text.y - y) < kExact) return &text;
  return nullptr;
}

void TypedLengthsHoldAtScale(const Sheet& s) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(PlanOnSheet(journey, s));
  const double u = s.u();

  // OFFSET 1000 to the side above the line.
  TypedAndAnswered(journey, "OFFSET", kOffsetDistance, Typeable(1000 * u));
  journeys::RunSteps(journey, {At(8000 * u, 26000 * u), At(8000 * u, 28500 * u),
                               Answer("キャンセル"), Esc()});
  {
    const journeys::IndependentDrawing saved = SavedAfter(journey, "OFFSET");
    EXPECT_TRUE(saved.HoldsLine({3000 * u, 27000 * u}, {13000 * u, 27000 * u}, kExact))
        << "no copy 1000 above the line:\n" << saved.Describe();
  }

  // WALL 250 thick along a typed centre line.
  TypedAndAnswered(journey, "WALL", kWallThickness, Typeable(250 * u));
  journeys::RunSteps(journey, {Typed(TypedPoint(s, 3000, 20000).c_str()),
                               Typed(TypedPoint(s, 13000, 20000).c_str()), Answer("キャンセル"), Esc()});
  {
    const journeys::IndependentDrawing saved = SavedAfter(journey, "WALL");
    for (const double y : {19875.0, 20125.0})
      EXPECT_TRUE(saved.HoldsLine({3000 * u, y * u}, {13000 * u, y * u}, kExact))
          << "no wall face at " << y * u << ":\n" << saved.Describe();
  }

  // DOOR 900 wide between the faces at 8000, opening upwards to the right:
  // hinged on the upper face at the left jamb.
  TypedAndAnswered(journey, "DOOR", kDoorWidth, Typeable(900 * u));
  journeys::RunSteps(journey, {Typed(TypedPoint(s, 8000, 19875).c_str()),
                               Typed(TypedPoint(s, 8000, 20125).c_str()), At(8600 * u, 22500 * u),
                               Answer("キャンセル"), Esc()});
  {
    const journeys::IndependentDrawing saved = SavedAfter(journey, "DOOR");
    EXPECT_TRUE(saved.HoldsArc({7550 * u, 20125 * u}, 900 * u, 0, 90, kExact))
        << "no swing arc of the door's width:\n" << saved.Describe();
    EXPECT_TRUE(saved.HoldsLine({7550 * u, 20125 * u}, {7550 * u, 21025 * u}, kExact))
        << "no leaf of the door's width:\n" << saved.Describe();
  }

  // CHAMFER 1500 along each line of the corner.
  TypedAndAnswered(journey, "CHAMFER", kChamferDistance, Typeable(1500 * u));
  journeys::RunSteps(journey, {At(23000 * u, 20000 * u), At(18000 * u, 24000 * u),
                               Answer("キャンセル"), Esc()});
  {
    const journeys::IndependentDrawing saved = SavedAfter(journey, "CHAMFER");
    EXPECT_TRUE(saved.HoldsLine({19500 * u, 20000 * u}, {18000 * u, 21500 * u}, kExact))
        << "no chamfer 1500 along each line:\n" << saved.Describe();
    EXPECT_TRUE(saved.HoldsLine({19500 * u, 20000 * u}, {28000 * u, 20000 * u}, kExact))
        << "the corner's line is not cut back to the chamfer:\n" << saved.Describe();
  }

  // STRETCH: a window over the room's right end and the dimension line's,
  // then the right end moved 1000 to the right by typed points.
  TypedAndTicked(journey, "STRETCH", kDimPosition);
  journeys::RunSteps(journey, {At(10000 * u, 500 * u), At(12000 * u, 10000 * u),
                               Typed(TypedPoint(s, 11000, 5000).c_str()),
                               Typed(TypedPoint(s, 12000, 5000).c_str()), Answer("キャンセル"), Esc()});
  {
    const journeys::IndependentDrawing saved = SavedAfter(journey, "STRETCH");
    EXPECT_TRUE(saved.HoldsLine({3000 * u, 3000 * u}, {12000 * u, 3000 * u}, kExact))
        << "the room is not 9000 long:\n" << saved.Describe();
    const journeys::SavedLine* dimension = nullptr;
    for (const journeys::SavedLine& line : saved.lines)
      if (std::abs(line.y1 - 1500 * u) < kExact && std::abs(line.y2 - 1500 * u) < kExact) dimension = &line;
    ASSERT_NE(dimension, nullptr) << "no dimension line:\n" << saved.Describe();
    const double length = std::abs(dimension->x2 - dimension->x1);
    EXPECT_NEAR(length, 9000 * u, kExact);
    const journeys::SavedText* value = NumericTextNear(saved, 1700 * u);
    ASSERT_NE(value, nullptr) << "no value text:\n" << saved.Describe();
    EXPECT_NEAR(ShownValue(value->string), length, kExact)
        << "the value reads \"" << value->string << "\" for a line " << length << " long";
  }

  // JOIN with "位置と数値を考慮": the line with the length text picked, then
  // the line across its way: it runs on to the corner, 10000 long, and its
  // text reads so.
  TypedAndTicked(journey, "JOIN", kDimPosition);
  journeys::RunSteps(journey, {At(23000 * u, 3000 * u), At(30000 * u, 6000 * u),
                               Answer("キャンセル"), Esc()});
  {
    const journeys::IndependentDrawing saved = SavedAfter(journey, "JOIN");
    EXPECT_TRUE(saved.HoldsLine({20000 * u, 3000 * u}, {30000 * u, 3000 * u}, kExact))
        << "the line does not run on to the corner:\n" << saved.Describe();
    const journeys::SavedText* value = NumericTextNear(saved, 3200 * u);
    ASSERT_NE(value, nullptr) << "no length text:\n" << saved.Describe();
    EXPECT_NEAR(ShownValue(value->string), 10000 * u, kExact) << "the length text reads \"" << value->string << "\"";
  }
}

TEST(ScaleLengthsJourney, TypedLengthsAtOneToOne) { TypedLengthsHoldAtScale({1}); }
TEST(ScaleLengthsJourney, TypedLengthsAtOneToFifty) { TypedLengthsHoldAtScale({50}); }
TEST(ScaleLengthsJourney, TypedLengthsAtOneToHundred) { TypedLengthsHoldAtScale({100}); }

}  // namespace
