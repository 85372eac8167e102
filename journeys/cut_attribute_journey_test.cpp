// Cut and extend with the option "延長・カット部分の属性をアクティブ属性に"
// on and off, in each way of working, on lines of colour 3 while the
// drawing's current colour is another:
// - against a boundary line (連続延長･カット): with the option off a line
//   short of the boundary is lengthened to it and a line across it loses
//   the part on the side shown; with it on the line stays as it was and
//   the piece from its end to the boundary is added separately, and the
//   part cut away stays as a figure of its own, both with the current
//   attributes; never both lengthened and added;
// - along a drawn crossing line (基準線を自動選択): the part around the
//   crossing goes, or with the option on stays as a figure of its own;
// - one figure at a time (延長･カット), which has no dialog and never keeps
//   a piece: the stored option changes nothing there.
// After each command the drawing is saved with Ctrl+S and read back by the
// independent reader; what is compared is each line's end points and
// colour.
#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Esc;
using journeys::Right;
using journeys::Typed;

// Dialog 143's check boxes.
constexpr int kCut = 1018, kExtend = 1013, kAutoTarget = 1038, kCrossLine = 1039, kAttribute = 1020;

constexpr int kTargetColour = 3;
constexpr double kExact = 1e-6;

using Ends = std::array<double, 4>;  // x1, y1, x2, y2

// The lines of the journey (a new drawing is A2 at 1:100, its paper
// 0..59400 x 0..42000), each where no other row picks.
std::filesystem::path CutDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("CUT.MPX", [](document::COrvaneDoc& doc) {
    auto add = [&doc](const Ends& e, int colour) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, e[0], e[1], e[2], e[3]);
      r.set_color(static_cast<std::uint8_t>(colour));
      doc.AddPrimitive(1, &r);
    };
    const int current = doc.current_attributes().color;
    add({20000, 1000, 20000, 11000}, current);  // the boundary
    for (double y : {3000.0, 7000.0}) add({12000, y, 17000, y}, kTargetColour);   // short of it
    for (double y : {5000.0, 9000.0}) add({12000, y, 25000, y}, kTargetColour);   // across it
    add({33000, 11000, 33000, 19000}, current);  // what a crossed line is cut between
    add({37000, 11000, 37000, 19000}, current);
    for (double y : {13000.0, 17000.0}) add({30000, y, 40000, y}, kTargetColour);  // to cross
    for (double y : {30000.0, 36000.0}) add({3000, y, 8000, y}, kTargetColour);   // one at a time
    for (double y : {33000.0, 39000.0}) add({3000, y, 12000, y}, kTargetColour);
  });
}

// The dialog's check box set as wanted, by a click when it is not.
void Tick(const journeys::Journey& journey, int id, bool on) {
  auto* box = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, id));
  ASSERT_NE(box, nullptr) << "no check box " << id;
  if (box->isChecked() != on) journeys::ClickControl(journey, id);
  EXPECT_EQ(box->isChecked(), on) << "check box " << id;
}

// The option dialog of the next step: cut and extend, the crossing line
// and the attribute option as asked, then OK.
journeys::Step AnswerOptions(bool cross_line, bool attribute) {
  return journeys::AnswerBy([cross_line, attribute](journeys::Journey& journey, QWidget*) {
    Tick(journey, kAutoTarget, false);
    Tick(journey, kCrossLine, cross_line);
    Tick(journey, kCut, true);
    if (!cross_line) Tick(journey, kExtend, true);
    Tick(journey, kAttribute, attribute);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
}

struct Saved {
  journeys::IndependentDrawing drawing;
  // The colour of the line between the two points, either way round; -1
  // when there is none, -2 when there are more.
  int ColourOf(const Ends& e) const {
    int found = -1;
    auto same = [](double a, double b) { return std::abs(a - b) < kExact; };
    for (const journeys::SavedLine& l : drawing.lines) {
      const bool forward = same(l.x1, e[0]) && same(l.y1, e[1]) && same(l.x2, e[2]) && same(l.y2, e[3]);
      const bool back = same(l.x1, e[2]) && same(l.y1, e[3]) && same(l.x2, e[0]) && same(l.y2, e[1]);
      if (forward || back) found = found == -1 ? l.color : -2;
    }
    return found;
  }
  // The lines that touch the row y, as the failure's description.
  std::string Row(double y) const {
    std::string out;
    for (const journeys::SavedLine& l : drawing.lines)
      if (std::abs(l.y1 - y) < kExact || std::abs(l.y2 - y) < kExact)
        out += " (" + std::to_string(l.x1) + "," + std::to_string(l.y1) + " - " + std::to_string(l.x2) + "," +
               std::to_string(l.y2) + " colour " + std::to_string(l.color) + ")";
    return out.empty() ? " none" : out;
  }
  // The lines on the row y, as many as `lines` and each of its colour.
  void ExpectRow(double y, const std::vector<std::pair<Ends, int>>& lines) const {
    int on_row = 0;
    for (const journeys::SavedLine& l : drawing.lines)
      if (std::abs(l.y1 - y) < kExact && std::abs(l.y2 - y) < kExact) ++on_row;
    EXPECT_EQ(on_row, static_cast<int>(lines.size())) << "the lines at y " << y << ":" << Row(y);
    for (const auto& [ends, colour] : lines)
      EXPECT_EQ(ColourOf(ends), colour) << "the line " << ends[0] << "," << ends[1] << " - " << ends[2] << ","
                                        << ends[3] << " (colour " << colour << "); the lines at y " << y << ":"
                                        << Row(y);
  }
};

Saved SavedAfter(journeys::Journey& journey, const char* row) {
  SCOPED_TRACE(row);
  EXPECT_TRUE(journeys::CommandEnds(journey)) << row << ": the command runs on, prompt \""
                                              << journey.prompt().toStdString() << "\"";
  EXPECT_TRUE(journey.answers_used()) << row << ": a dialog to answer did not come up";
  journey.Save();
  Saved saved{journeys::ReadIndependently(journey.DrawingPath())};
  EXPECT_TRUE(saved.drawing.read) << saved.drawing.error;
  return saved;
}

// One figure at a time: the short line picked, the position typed beyond
// its end, the direction further on: lengthened; the long line picked,
// the position typed on it, the direction towards its far end: cut. Both
// keep their colour and nothing is added, whatever the stored option.
void OneAtATime(journeys::Journey& journey, double short_y, double long_y) {
  const std::string beyond = "*10000," + std::to_string(static_cast<int>(short_y));
  const std::string on = "*8000," + std::to_string(static_cast<int>(long_y));
  journeys::RunSteps(journey, {Typed("CUT"), At(5000, short_y), Typed(beyond.c_str()), At(12000, short_y),
                               At(5000, long_y), Typed(on.c_str()), At(11000, long_y), Esc()});
  const Saved saved = SavedAfter(journey, "CUT");
  saved.ExpectRow(short_y, {{{3000, short_y, 10000, short_y}, kTargetColour}});
  saved.ExpectRow(long_y, {{{3000, long_y, 8000, long_y}, kTargetColour}});
}

TEST(CutAttributeJourney, EveryWayOfCuttingKeepsOrAddsPiecesByTheOption) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(CutDrawing(journey));
  const auto start = journey.ReadBack();
  ASSERT_NE(start, nullptr);
  const int current = start->current_attributes().color;
  ASSERT_NE(current, kTargetColour);

  // Against the boundary, the option off: the boundary picked, its right
  // side shown, then each target picked as its own selection.
  journeys::RunSteps(journey, {AnswerOptions(false, false), Typed("CUTM"), At(20000, 10000), At(23000, 10000),
                               At(14000, 3000), At(14000, 5000), Right(), Answer("キャンセル"), Right()});
  {
    const Saved saved = SavedAfter(journey, "boundary, option off");
    saved.ExpectRow(3000, {{{12000, 3000, 20000, 3000}, kTargetColour}});
    saved.ExpectRow(5000, {{{12000, 5000, 20000, 5000}, kTargetColour}});
  }

  // One at a time with the option stored off.
  OneAtATime(journey, 30000, 33000);

  // Against the boundary, the option on.
  journeys::RunSteps(journey, {AnswerOptions(false, true), Typed("CUTM"), At(20000, 10000), At(23000, 10000),
                               At(14000, 7000), At(14000, 9000), Right(), Answer("キャンセル"), Right()});
  {
    const Saved saved = SavedAfter(journey, "boundary, option on");
    saved.ExpectRow(7000, {{{12000, 7000, 17000, 7000}, kTargetColour}, {{17000, 7000, 20000, 7000}, current}});
    saved.ExpectRow(9000, {{{12000, 9000, 20000, 9000}, kTargetColour}, {{20000, 9000, 25000, 9000}, current}});
  }

  // Along a crossing line drawn across the line at 36000, between the
  // lines at 33000 and 37000: from the nearer of them, at 37000, through
  // the crossing to the line's end goes.
  journeys::RunSteps(journey, {AnswerOptions(true, false), Typed("CUTM"), At(36000, 12000), At(36000, 14000),
                               Answer("キャンセル"), Right()});
  {
    const Saved saved = SavedAfter(journey, "crossing line, option off");
    saved.ExpectRow(13000, {{{37000, 13000, 40000, 13000}, kTargetColour}});
  }
  journeys::RunSteps(journey, {AnswerOptions(true, true), Typed("CUTM"), At(36000, 16000), At(36000, 18000),
                               Answer("キャンセル"), Right()});
  {
    const Saved saved = SavedAfter(journey, "crossing line, option on");
    saved.ExpectRow(17000, {{{37000, 17000, 40000, 17000}, kTargetColour}, {{30000, 17000, 37000, 17000}, current}});
  }

  // One at a time with the option stored on: the same as with it off.
  OneAtATime(journey, 36000, 39000);
}

}  // namespace
