// The quantity count through the real window (補助/数量集計) on a drawing
// that keeps two master items: a length of the lines on layer 1 and a
// count of the figures on layer 2. A window drag selects; the result
// dialog shows each item's total; 表作図 with the text size dialog's OK and
// a click places the table, whose texts and rules the saved drawing holds,
// read back independently; 閉じる asks for figures again and the right
// button with nothing selected ends the command. An area item broken down
// by layer counts a room drawn clockwise with a rounded corner as the same
// floor as the room drawn the other way round, in the dialog and in the
// CSV report its file dialog writes.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/takeoff/takeoff_item.h"
#include "analysis/takeoff/takeoff_masters.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/drawn_figures.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/text_size_dialog.h"

namespace {

namespace takeoff = analysis::takeoff;

takeoff::TakeOffMasterItem Item(const char* id, const char* name, int kind, int layer) {
  takeoff::TakeOffMasterItem item;
  item.category = "/";
  item.name = platform::Utf8ToCp932(name);
  item.id = id;
  item.count_kind = kind;
  item.match_flags = takeoff::kMatchLayer;
  item.layer = layer;
  return item;
}

using Rows = std::vector<std::vector<std::string>>;

// The cells of the given columns of the result dialog's list, row by row.
Rows ShownResults(const journeys::Journey& journey, const std::vector<int>& columns) {
  Rows shown;
  auto* results = journey.ActiveDialog() ? journey.ActiveDialog()->findChild<QTableWidget*>() : nullptr;
  EXPECT_NE(results, nullptr) << "no result list";
  if (!results) return shown;
  for (int r = 0; r < results->rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c : columns) row.push_back(results->item(r, c) ? results->item(r, c)->text().toStdString() : "");
    shown.push_back(row);
  }
  return shown;
}

void FillDrawing(document::COrvaneDoc& doc) {
  doc.AddLine(2000, 2000, 12000, 2000, 0, 0);
  doc.AddLine(2000, 4000, 8000, 4000, 0, 0);
  doc.AddLine(2000, 6000, 2000, 10000, 0, 0);
  doc.current_attributes().layer = 2;
  doc.AddLine(20000, 2000, 25000, 2000, 0, 0);
  doc.AddCircle(30000, 5000, 1000, 0, 0);
  doc.current_attributes().layer = 1;
  takeoff::TakeOffMasters masters;
  masters.items = {Item("1", "壁", takeoff::kCountLength, 1), Item("2", "部材", takeoff::kCountPieces, 2)};
  ASSERT_TRUE(takeoff::SaveMasters(doc, masters));
}

TEST(AddingCountJourney, TheCountOfTheSelectionIsShownAndDrawnAsATable) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "KeepSel", 0u);
  journey.Start(journey.WriteDrawing("COUNT.MPX", FillDrawing));
  journey.Save();
  const journeys::IndependentDrawing before = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(before.read) << before.error;

  journey.Menu({QStringLiteral("補助"), QStringLiteral("数量集計")});
  ASSERT_FALSE(journey.running_command().isEmpty()) << "数量集計 runs no command";
  journey.Drag({1000, 1000}, {40000, 12000});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計表"))) << journey.ActiveDialogTitle().toStdString();
  const Rows shown = ShownResults(journey, {0, 2, 3, 5});
  const Rows expected = {{"1", "壁", "長さ", "20000.0"}, {"2", "部材", "個数", "2"}};
  EXPECT_EQ(shown, expected);

  journey.ClickDialogButton(QStringLiteral("表作図"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("文字サイズ設定"))) << journey.ActiveDialogTitle().toStdString();
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("文字の位置を指示"))) << journey.prompt().toStdString();
  journey.Click({10000, 30000});
  const journeys::Xy corner = journeys::LandedAt(10000, 30000);
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計表"))) << "the result dialog did not come back";
  journey.ClickDialogButton(QStringLiteral("閉じる"));
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  EXPECT_FALSE(journey.running_command().isEmpty()) << "閉じる ended the count instead of asking for figures";
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const journeys::IndependentDrawing added = saved.AddedSince(before);
  std::vector<std::string> cells = {"ID", "分類", "名前", "種別", "単位", "集計値", "1", "/", "壁", "長さ", "20000.0",
                                    "2", "/", "部材", "個数", "2"};
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(added.Strings(), cells) << added.Describe();
  // The table's top rule starts at the clicked corner; three rows give four
  // rules and the six columns seven uprights.
  ASSERT_FALSE(added.lines.empty()) << added.Describe();
  double right = corner[0];
  for (const auto& l : added.lines) right = std::max({right, l.x1, l.x2});
  EXPECT_TRUE(added.HoldsLine(corner, {right, corner[1]})) << added.Describe();
  int rules = 0, uprights = 0;
  for (const auto& l : added.lines) {
    if (l.y1 == l.y2) ++rules;
    if (l.x1 == l.x2) ++uprights;
  }
  EXPECT_EQ(rules, 4) << added.Describe();
  EXPECT_EQ(uprights, 7) << added.Describe();
}

}  // namespace

namespace {

QString EditText(const journeys::Journey& journey, int id) {
  auto* edit = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, id));
  return edit ? edit->text() : QStringLiteral("(no edit %1)").arg(id);
}

// Waits for the text size dialog to come back after a pick.
bool SizeDialogBack(journeys::Journey& journey) {
  return journeys::DialogTitled(journey, QStringLiteral("文字サイズ設定"));
}

// The table's style taken from the drawing through the text size dialog's
// picks: the height pick given up with the right button changes nothing;
// 図面から picks past an empty spot to a text, whose height the dialog then
// shows; the height pick measured between two points gives the height the
// table's texts and row rules are drawn with, and the width, spacing, line
// spacing and slant picks each the value between their two points.
TEST(AddingCountJourney, TheTableTakesItsTextSizeFromTheDrawing) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "KeepSel", 0u);
  journey.Start(journey.WriteDrawing("PICKS.MPX", [](document::COrvaneDoc& doc) {
    FillDrawing(doc);
    doc.current_attributes().layer = 3;
    doc.AddText("STYLE", 30000, 20000, 500);
    doc.current_attributes().layer = 1;
  }));
  journey.Save();
  const journeys::IndependentDrawing before = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(before.read) << before.error;

  journey.Menu({QStringLiteral("補助"), QStringLiteral("数量集計")});
  journey.Drag({1000, 1000}, {40000, 12000});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計表"))) << journey.ActiveDialogTitle().toStdString();
  journey.ClickDialogButton(QStringLiteral("表作図"));
  ASSERT_TRUE(SizeDialogBack(journey)) << journey.ActiveDialogTitle().toStdString();
  const QString first_height = EditText(journey, ::text::kTsHeight);

  // The height pick given up: the dialog again, its height as it was.
  journeys::ClickControl(journey, ::text::kPickHeight);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照する一点目を指示"))) << journey.prompt().toStdString();
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_TRUE(SizeDialogBack(journey)) << "the right button did not bring the dialog back";
  EXPECT_EQ(EditText(journey, ::text::kTsHeight), first_height);

  // 図面から: an empty spot finds no text and the pick is asked again;
  // the text then gives its height.
  journeys::ClickControl(journey, ::text::kTsFromDrawing);
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  journey.Click({20000, 30000});
  journey.Click({30300, 20200});
  ASSERT_TRUE(SizeDialogBack(journey)) << "the picked text did not bring the dialog back";
  const journeys::SavedText* picked = nullptr;
  for (const journeys::SavedText& t : before.texts)
    if (t.string == "STYLE") picked = &t;
  ASSERT_NE(picked, nullptr) << before.Describe();
  EXPECT_DOUBLE_EQ(EditText(journey, ::text::kTsHeight).toDouble(), picked->char_height)
      << "the picked text's height is not shown";

  // The height measured between two points: a drawing whose texts are
  // sized in drawing units takes the distance itself.
  journeys::ClickControl(journey, ::text::kPickHeight);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照する一点目を指示"))) << journey.prompt().toStdString();
  journey.Click({10000, 20000});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照する二点目を指示"))) << journey.prompt().toStdString();
  journey.Click({10000, 20700});
  const double measured = journeys::Distance(journeys::LandedAt(10000, 20000), journeys::LandedAt(10000, 20700));
  ASSERT_TRUE(SizeDialogBack(journey)) << "the second point did not bring the dialog back";
  EXPECT_NEAR(EditText(journey, ::text::kTsHeight).toDouble(), measured, 0.01);

  // The other values measured the same way, each between its two points;
  // the slant is the direction from the first to the second.
  struct Measured {
    int button, field;
    journeys::DrawingPoint from, to;
    bool angle;
  };
  const Measured others[] = {
      {::text::kPickWidth, ::text::kTsWidth, {10000, 20000}, {10500, 20000}, false},
      {::text::kPickSpacing, ::text::kTsSpacing, {10000, 20000}, {10000, 20100}, false},
      {::text::kPickLineSpacing, ::text::kTsLineSpacing, {10000, 20000}, {10300, 20400}, false},
      {::text::kPickSlant, ::text::kTsSlant, {10000, 20000}, {12000, 21000}, true},
  };
  double width = 0, spacing = 0;
  for (const Measured& m : others) {
    SCOPED_TRACE(m.button);
    journeys::ClickControl(journey, m.button);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照する一点目を指示"))) << journey.prompt().toStdString();
    journey.Click(m.from);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照する二点目を指示"))) << journey.prompt().toStdString();
    journey.Click(m.to);
    const journeys::Xy a = journeys::LandedAt(m.from.x, m.from.y), b = journeys::LandedAt(m.to.x, m.to.y);
    const double value = m.angle ? journeys::Degrees(a, b) : journeys::Distance(a, b);
    ASSERT_TRUE(SizeDialogBack(journey)) << "the second point did not bring the dialog back";
    EXPECT_NEAR(EditText(journey, m.field).toDouble(), value, 0.01);
    if (m.button == ::text::kPickWidth) width = value;
    if (m.button == ::text::kPickSpacing) spacing = value;
  }

  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("文字の位置を指示"))) << journey.prompt().toStdString();
  journey.Click({10000, 40000});
  const journeys::Xy corner = journeys::LandedAt(10000, 40000);
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計表"))) << journey.ActiveDialogTitle().toStdString();
  journey.ClickDialogButton(QStringLiteral("閉じる"));
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const journeys::IndependentDrawing added = saved.AddedSince(before);
  ASSERT_FALSE(added.texts.empty()) << added.Describe();
  for (const journeys::SavedText& t : added.texts) {
    EXPECT_NEAR(t.char_height, measured, 1) << t.string;
    EXPECT_NEAR(t.char_width, width, 1) << t.string;
    EXPECT_NEAR(t.spacing, spacing, 1) << t.string;
  }
  // Each row is twice the text height: the rules lie 2 h apart below the
  // clicked corner.
  std::vector<double> rule_ys;
  for (const auto& l : added.lines)
    if (l.y1 == l.y2) rule_ys.push_back(l.y1);
  std::sort(rule_ys.rbegin(), rule_ys.rend());
  ASSERT_EQ(rule_ys.size(), 4u) << added.Describe();
  for (std::size_t k = 0; k < rule_ys.size(); ++k)
    EXPECT_NEAR(rule_ys[k], corner[1] - 2 * measured * k, 1) << "rule " << k;
}

// The slant picked for the table is the direction the two points show on
// the screen: on a display the drafter turns, the direction less the
// drafter's angle; on one whose drafter turns only the cursor, the
// direction as drawn.
TEST(AddingCountJourney, TheSlantPickedFollowsTheDisplayNotTheDrafter) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "KeepSel", 0u);
  journey.Start(journey.WriteDrawing("SLANT.MPX", FillDrawing));
  const struct {
    const char* name;
    int mode_button;  // of the drafter's dialog
    bool turns_display;
  } rows[] = {
      {"the drafter at 30 turns only the cursor", 126, false},
      {"the drafter at 30 turns the drawing", 125, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    journey.TypeLine(QStringLiteral("SETDRAFT"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ドラフタ機能の設定")))
        << journey.ActiveDialogTitle().toStdString();
    journeys::ClickControl(journey, row.mode_button);
    journeys::TypeOverControl(journey, 119, "30");
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();

    journey.Menu({QStringLiteral("補助"), QStringLiteral("数量集計")});
    journey.Drag(journey.ViewPoint(0.02, 0.02), journey.ViewPoint(0.98, 0.98));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計表"))) << journey.ActiveDialogTitle().toStdString();
    journey.ClickDialogButton(QStringLiteral("表作図"));
    ASSERT_TRUE(SizeDialogBack(journey)) << journey.ActiveDialogTitle().toStdString();
    journeys::ClickControl(journey, ::text::kPickSlant);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照する一点目を指示"))) << journey.prompt().toStdString();
    const journeys::DrawingPoint from = journey.ViewPoint(0.4, 0.6), to = journey.ViewPoint(0.5, 0.4);
    journey.Click(from);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("参照する二点目を指示"))) << journey.prompt().toStdString();
    journey.Click(to);
    ASSERT_TRUE(SizeDialogBack(journey)) << "the second point did not bring the dialog back";
    // The points as the screen shows them: a display the drafter turns
    // shows the drawing's directions less its angle.
    const double drawn = journeys::Degrees(journeys::LandedAt(from.x, from.y), journeys::LandedAt(to.x, to.y));
    const double shown = row.turns_display ? std::remainder(drawn - 30, 360.0) : drawn;
    EXPECT_NEAR(std::remainder(EditText(journey, ::text::kTsSlant).toDouble() - shown, 360.0), 0, 0.01);

    journey.ClickDialogButton(QStringLiteral("キャンセル"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計表"))) << journey.ActiveDialogTitle().toStdString();
    journey.ClickDialogButton(QStringLiteral("閉じる"));
    ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  }
}

}  // namespace

namespace {

// A room 4200.5 by 3100.25 whose far corner is rounded off by a quarter
// circle of radius 1000.5, as a closed polyline on the current layer: one
// drawn counter-clockwise, the other clockwise (its corner arc runs from
// its end angle back to its start, as a clockwise drawing or a file from
// another program keeps it).
constexpr double kRoomW = 4200.5, kRoomH = 3100.25, kCornerR = 1000.5;

void AddRoundedRoom(document::COrvaneDoc& doc, double x0, double y0, bool clockwise) {
  using geometry::PrimitiveRecord;
  const double xr = x0 + kRoomW, yt = y0 + kRoomH, cx = xr - kCornerR, cy = yt - kCornerR;
  std::vector<PrimitiveRecord> room(1);
  const double x = x0, y = y0;
  ASSERT_EQ(doc.MakePolyline(room.data(), 1, &x, &y, 0, geometry::fields::polyline::kClosed, 0, 0, 0), 1);
  auto line = [&](double x1, double y1, double x2, double y2) {
    PrimitiveRecord r{};
    doc.MakeLine(&r, x1, y1, x2, y2, 0, 0);
    r.set_flag(geometry::kFlagMember);
    room.push_back(r);
  };
  auto corner = [&] {
    PrimitiveRecord r[2] = {};
    doc.MakeArc(r, cx, cy, kCornerR, 0, 90, 0, 0);
    r[0].set_flag(geometry::kFlagMember | (clockwise ? geometry::kFlagReversed : 0));
    room.insert(room.end(), r, r + 2);
  };
  if (!clockwise) {
    line(x0, y0, xr, y0);
    line(xr, y0, xr, cy);
    corner();
    line(cx, yt, x0, yt);
    line(x0, yt, x0, y0);
  } else {
    line(x0, y0, x0, yt);
    line(x0, yt, cx, yt);
    corner();
    line(xr, cy, xr, y0);
    line(xr, y0, x0, y0);
  }
  room[0].set_nrec(static_cast<std::uint16_t>(room.size()));
  ASSERT_GE(doc.AddPrimitive(static_cast<int>(room.size()), room.data()), 0);
}

// The area as the result dialog and the reports write it ("##.0").
std::string Tenths(double value) {
  return platform::FormatC("%.1f", value);
}

// One item counting the floor area of every figure, broken down by layer,
// over the same room drawn both ways round on layers 3 and 5 and a circle
// of radius 750.25 beside the second: each room encloses the same floor,
// and the report written as CSV through the file dialog says so.
TEST(AddingCountJourney, AnAreaCountsTheSameFloorWhicheverWayTheRoomWasDrawn) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "KeepSel", 0u);
  journey.SetSetting("Adding", "SavePath", journey.folder().string() + "/");
  journey.Start(journey.WriteDrawing("ROOMS.MPX", [](document::COrvaneDoc& doc) {
    doc.current_attributes().layer = 3;
    AddRoundedRoom(doc, 2000.5, 2000.25, false);
    doc.current_attributes().layer = 5;
    AddRoundedRoom(doc, 10000.25, 2000.5, true);
    doc.AddCircle(20000.5, 4000.25, 750.25, 0, 0);
    doc.current_attributes().layer = 1;
    takeoff::TakeOffMasterItem floor = Item("7", "床", takeoff::kCountArea, 0);
    floor.match_flags = 0;
    floor.classify = takeoff::kMatchLayer;
    takeoff::TakeOffMasters masters;
    masters.items = {floor};
    ASSERT_TRUE(takeoff::SaveMasters(doc, masters));
  }));

  journey.Menu({QStringLiteral("補助"), QStringLiteral("数量集計")});
  ASSERT_FALSE(journey.running_command().isEmpty()) << "数量集計 runs no command";
  journey.Drag({1000, 1000}, {25000, 8000});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計表"))) << journey.ActiveDialogTitle().toStdString();
  const Rows shown = ShownResults(journey, {0, 1, 2, 3, 4, 5});
  const double room = kRoomW * kRoomH - kCornerR * kCornerR + M_PI * kCornerR * kCornerR / 4;
  const double circle = M_PI * 750.25 * 750.25;
  const Rows expected = {
      {"7", "/", "床", "面積", "", Tenths(2 * room + circle)},
      {"7", "/", "床 ﾚｲﾔ:3", "面積", "", Tenths(room)},
      {"7", "/", "床 ﾚｲﾔ:5", "面積", "", Tenths(room + circle)}};
  EXPECT_EQ(shown, expected);

  // The CSV report, named in the file dialog, read back as bytes.
  const std::filesystem::path report = journey.folder() / "ROOMS.csv";
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(report.string()));
  });
  journey.ClickDialogButton(QStringLiteral("ファイル出力"));
  EXPECT_TRUE(journey.answers_used()) << "ファイル出力 asked for no file";
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(report, &bytes)) << "no report " << report;
  std::string lines = "\"ID\",\"分類\",\"名前\",\"種別\",\"単位\",\"集計値\"\r\n";
  for (const auto& row : expected) {
    for (std::size_t c = 0; c < row.size(); ++c) lines += (c ? ",\"" : "\"") + row[c] + "\"";
    lines += "\r\n";
  }
  EXPECT_EQ(bytes, platform::Utf8ToCp932(lines));

  journey.ClickDialogButton(QStringLiteral("閉じる"));
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
}

}  // namespace
