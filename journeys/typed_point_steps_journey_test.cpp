// The steps that ask for a point take typed coordinates as every drawn
// figure's points do: the paper moved by MOVEPAPER, the corners of
// PRANGE's print range, the point ORIGIN takes from the drawing, and the
// base point of Ctrl+C and the place of Ctrl+V, each given as "*x,y" on the
// command line of a drawing at 1:100, saved with Ctrl+S and read back by
// the independent reader where the file stores them.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commands/edit/copy_dialog.h"
#include "commands/edit/duplicate_dialog.h"
#include "commands/edit/move_command.h"
#include "commands/edit/rotate_command.h"
#include "commands/edit/scale_command.h"
#include "document/paper.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

void StartOnThePlan(journeys::Journey& journey,
                    const std::function<void(document::COrvaneDoc&)>& more = {}) {
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [&more](document::COrvaneDoc& doc) {
    journeys::PlanAtOneToHundred(doc);
    if (more) more(doc);
  }));
  ASSERT_NE(journey.view(), nullptr);
}

// The number a field of the dialog shows (-1 when it is no edit).
double ShownNumber(const journeys::Journey& journey, int id) {
  auto* edit = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, id));
  return edit ? edit->text().toDouble() : -1;
}

journeys::IndependentDrawing SavedAndRead(journeys::Journey& journey) {
  journey.Save();
  journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

// LINE from "*0,0" to "*1000,500" once ORIGIN has set the origin: saved,
// the file keeps that origin and the line counts from it.
void ExpectTypedPointsCountFrom(journeys::Journey& journey, journeys::DrawingPoint origin) {
  const int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("LINE"));
  journey.TypeLine(QStringLiteral("*0,0"));
  journey.TypeLine(QStringLiteral("*1000,500"));
  journey.Escape();
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey));
  EXPECT_EQ(journey.beeps(), beeps);
  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read);
  EXPECT_DOUBLE_EQ(saved.origin[0], origin.x);
  EXPECT_DOUBLE_EQ(saved.origin[1], origin.y);
  EXPECT_TRUE(saved.HoldsLine({origin.x, origin.y}, {origin.x + 1000, origin.y + 500})) << saved.Describe();
}

// The issue's own steps: base point *0,0, target *-16150,-11700; the sheet
// moves by the difference and the next prompt is no longer the base point.
TEST(TypedPointStepsJourney, MovePaperTakesTypedBaseAndTargetPoints) {
  journeys::Journey journey(std::chrono::seconds(60));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey));

  journey.TypeLine(QStringLiteral("MOVEPAPER"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("用紙位置移動の基点"))) << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*0,0"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("用紙位置移動の目的点")))
      << "the typed base point was not taken; the prompt shows " << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*-16150,-11700"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "the typed target point was not taken; the prompt shows "
                                              << journey.prompt().toStdString();
  EXPECT_EQ(journey.beeps(), 0);

  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read);
  EXPECT_DOUBLE_EQ(saved.paper_left_top[0], -16150);
  EXPECT_DOUBLE_EQ(saved.paper_left_top[1], 29700 - 11700);
  // The sheet keeps its size.
  EXPECT_DOUBLE_EQ(saved.paper_size[0], 420);
  EXPECT_DOUBLE_EQ(saved.paper_size[1], 297);
}

// A free rectangle of two typed corners, the second left of and below the
// first: the file stores the rectangle they span.
TEST(TypedPointStepsJourney, PrintRangeTakesTypedCorners) {
  journeys::Journey journey(std::chrono::seconds(60));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey));

  journey.TypeLine(QStringLiteral("PRANGE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("印刷範囲")));
  journeys::ClickControl(journey, 1730);  // 自由矩形
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("印刷範囲の１点目を指示"))) << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*19000,14000"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("印刷範囲の２点目を指示")))
      << "the typed first corner was not taken; the prompt shows " << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*3000,2500"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "the typed second corner was not taken; the prompt shows "
                                              << journey.prompt().toStdString();
  EXPECT_EQ(journey.beeps(), 0);

  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read);
  ASSERT_EQ(saved.print_range.size(), 4u) << "the file holds no print range";
  EXPECT_DOUBLE_EQ(saved.print_range[0], 3000);
  EXPECT_DOUBLE_EQ(saved.print_range[1], 2500);
  EXPECT_DOUBLE_EQ(saved.print_range[2], 19000);
  EXPECT_DOUBLE_EQ(saved.print_range[3], 14000);
}

// ORIGIN's 図面 button, the point typed: the dialog comes back showing it,
// OK stores it, and the next typed point counts from it.
TEST(TypedPointStepsJourney, OriginTakesATypedPointAndTypedPointsCountFromIt) {
  journeys::Journey journey(std::chrono::seconds(60));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey));

  journey.TypeLine(QStringLiteral("ORIGIN"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("作図原点")));
  journey.ClickDialogButton(QStringLiteral("図面"));
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "図面 left the dialog up";
  journey.TypeLine(QStringLiteral("*2000,3000"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("作図原点")))
      << "the typed point was not taken; the prompt shows " << journey.prompt().toStdString();
  QWidget* x = journeys::DialogControl(journey, 1088);
  QWidget* y = journeys::DialogControl(journey, 1089);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  EXPECT_DOUBLE_EQ(x->property("text").toString().toDouble(), 2000);
  EXPECT_DOUBLE_EQ(y->property("text").toString().toDouble(), 3000);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey));

  EXPECT_EQ(journey.beeps(), 0);
  ExpectTypedPointsCountFrom(journey, {2000, 3000});
}

// Ctrl+C on a picked line with a typed base point, Ctrl+V at a typed
// place: the copy lies as far from the place as the line from the base.
TEST(TypedPointStepsJourney, CopyAndPasteTakeTypedPoints) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "bBasePointCopy", 1u);
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey, [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, 15000, 10000, 15000);
    doc.AddPrimitive(1, &r);
  }));

  journey.Key(Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("OCOPY"))) << "Ctrl+C started no copy";
  journey.Click({7000, 15000});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("コピーする基点を指示"))) << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*5000,15000"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "the typed base point was not taken; the prompt shows "
                                              << journey.prompt().toStdString();
  journey.Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("貼り付ける位置を指示"))) << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*20000,12000"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "the typed place was not taken; the prompt shows "
                                              << journey.prompt().toStdString();
  EXPECT_EQ(journey.beeps(), 0);

  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read);
  EXPECT_TRUE(saved.HoldsLine({5000, 15000}, {10000, 15000})) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({20000, 12000}, {25000, 12000})) << saved.Describe();
  EXPECT_EQ(saved.lines.size(), 2u) << saved.Describe();
}

}  // namespace

namespace {

// A number field of a command's dialog typed with what is no finite
// number: the button that closes the dialog brings the message asking for a
// number and leaves the dialog up, the drawing as it was.
struct RefusedField {
  const char* typed;
  const char* button;
};

// `message` outlives the journey: a box that never comes leaves its
// answer waiting to write there.
void ExpectRefused(journeys::Journey& journey, const QString& title, int field, const RefusedField& r,
                   QString* message) {
  SCOPED_TRACE(r.typed);
  journeys::TypeOver(journeys::DialogControl(journey, field), QString::fromLatin1(r.typed));
  message->clear();
  journeys::AnswerMessageBoxWithin(message);
  journey.ClickDialogButton(QString::fromUtf8(r.button));
  EXPECT_TRUE(journey.WaitUntil([message] { return !message->isEmpty(); })) << "no message";
  EXPECT_EQ(*message, QStringLiteral("数字を入力してください。"));
  EXPECT_TRUE(journeys::DialogTitled(journey, title)) << "the dialog went";
}

// ORIGIN: then the numbers typed are the origin, and typed points count
// from it.
TEST(TypedPointStepsJourney, OriginRefusesAFieldThatIsNoNumber) {
  const RefusedField refused[] = {{"inf", "OK"}, {"1e999", "OK"}, {"nan", "図面"}, {"2e3x", "OK"}, {"", "図面"}};
  QString message;
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey));

  const QString title = QStringLiteral("作図原点");
  journey.TypeLine(QStringLiteral("ORIGIN"));
  ASSERT_TRUE(journeys::DialogTitled(journey, title));
  journeys::TypeOver(journeys::DialogControl(journey, 1089), QStringLiteral("2500.5"));
  for (const RefusedField& r : refused) {
    ExpectRefused(journey, title, 1088, r, &message);
    EXPECT_EQ(journey.running_command(), QStringLiteral("ORIGIN"));
  }
  journeys::TypeOver(journeys::DialogControl(journey, 1088), QStringLiteral("1250.25"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey));

  ExpectTypedPointsCountFrom(journey, {1250.25, 2500.5});
}

// DSCALE's paper size: then the sizes typed are the sheet's, at the scale
// typed with them.
TEST(TypedPointStepsJourney, ScaleDialogRefusesAPaperSizeThatIsNoNumber) {
  const RefusedField refused[] = {{"inf", "OK"}, {"1e999", "OK"}, {"nan", "OK"}, {"420mm", "OK"}};
  QString message;
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey));

  const QString title = QStringLiteral("縮尺・用紙の設定");
  journey.TypeLine(QStringLiteral("DSCALE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, title));
  journeys::TypeOver(journeys::DialogControl(journey, 160), QStringLiteral("50"));
  journeys::TypeOver(journeys::DialogControl(journey, 163), QStringLiteral("297.5"));
  for (const RefusedField& r : refused) ExpectRefused(journey, title, 130, r, &message);
  journeys::TypeOver(journeys::DialogControl(journey, 130), QStringLiteral("420.25"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));

  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read);
  EXPECT_DOUBLE_EQ(saved.paper_size[0], 420.25);
  EXPECT_DOUBLE_EQ(saved.paper_size[1], 297.5);
  EXPECT_DOUBLE_EQ(saved.scale, 1.0 / 50);
}


// DSCALE's denominators: one so near 0 that the drawing scale, 1 over it,
// or the annotation ratio no longer fits a double is refused with the beep
// and the dialog stays; the scale then typed is the drawing's and the paper
// keeps the size the dialog shows.
TEST(TypedPointStepsJourney, ScaleDialogRefusesADenominatorWhoseScaleOverflows) {
  struct Denominators {
    const char* scale;
    const char* annotation;
  };
  const Denominators refused[] = {{"1e-320", "1e-320"}, {"100", "1e-310"}, {"1e300", "1e-300"}};
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey));

  const QString title = QStringLiteral("縮尺・用紙の設定");
  journey.TypeLine(QStringLiteral("DSCALE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, title));
  // The paper the dialog shows, by its size list.
  const double paper_width = ShownNumber(journey, 130), paper_height = ShownNumber(journey, 163);
  ASSERT_GT(paper_width, 0);
  ASSERT_GT(paper_height, 0);
  for (const Denominators& r : refused) {
    SCOPED_TRACE(r.scale + std::string(" ") + r.annotation);
    // The annotation combo takes the scale typed: it is typed over after.
    journeys::TypeOver(journeys::DialogControl(journey, 160), QString::fromLatin1(r.scale));
    journeys::TypeOver(journeys::DialogControl(journey, 164), QString::fromLatin1(r.annotation));
    const int beeps = journey.beeps();
    journey.ClickDialogButton(QStringLiteral("OK"));
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 3000)) << "no beep";
    ASSERT_TRUE(journeys::DialogTitled(journey, title)) << "the dialog went";
  }
  journeys::TypeOver(journeys::DialogControl(journey, 160), QStringLiteral("62.5"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));

  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read);
  EXPECT_DOUBLE_EQ(saved.scale, 1.0 / 62.5);
  EXPECT_DOUBLE_EQ(saved.paper_size[0], paper_width);
  EXPECT_DOUBLE_EQ(saved.paper_size[1], paper_height);
}


// DSCALE at a denominator near the largest number: the scale itself is a
// number, but the sheet it gives, the paper's sides over the scale, and the
// paper's place that follows from them are not. The denominator is refused
// with the beep and the dialog stays; one the sheet can take is the
// drawing's, and the saved drawing reads back with the paper where it is.
TEST(TypedPointStepsJourney, ScaleDialogRefusesADenominatorWhoseSheetOverflows) {
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey, [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddArc(12000.5, 9000.25, 3000.75, 20, 160, 0, 0), {4, 3, 2, 2, 3});
  }));
  const journeys::IndependentDrawing before = SavedAndRead(journey);
  ASSERT_TRUE(before.read);

  const QString title = QStringLiteral("縮尺・用紙の設定");
  journey.TypeLine(QStringLiteral("DSCALE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, title));
  const double paper_width = ShownNumber(journey, 130), paper_height = ShownNumber(journey, 163);
  ASSERT_GT(paper_height, 1);
  // 1e306 and 6.02e307: the scale is 1e-306, but a sheet of 297 mm at it
  // is 2.97e308 drawing units, past the largest number.
  for (const char* refused : {"1e306", "6.02e307"}) {
    SCOPED_TRACE(refused);
    journeys::TypeOver(journeys::DialogControl(journey, 160), QString::fromLatin1(refused));
    journeys::TypeOver(journeys::DialogControl(journey, 164), QString::fromLatin1(refused));
    const int beeps = journey.beeps();
    journey.ClickDialogButton(QStringLiteral("OK"));
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 3000)) << "no beep";
    ASSERT_TRUE(journeys::DialogTitled(journey, title)) << "the dialog went";
  }
  journeys::TypeOver(journeys::DialogControl(journey, 160), QStringLiteral("1e300"));
  journeys::TypeOver(journeys::DialogControl(journey, 164), QStringLiteral("1e300"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  ASSERT_TRUE(journeys::CommandEnds(journey));

  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  EXPECT_DOUBLE_EQ(saved.scale, 1e-300);
  EXPECT_DOUBLE_EQ(saved.paper_size[0], paper_width);
  EXPECT_DOUBLE_EQ(saved.paper_size[1], paper_height);
  // The sheet keeps its lower edge: its top is its height above it.
  const double lower_edge = before.paper_left_top[1] - paper_height / before.scale;
  EXPECT_DOUBLE_EQ(saved.paper_left_top[1], lower_edge + paper_height * 1e300);
  EXPECT_TRUE(std::isfinite(saved.paper_left_top[0]) && std::isfinite(saved.paper_left_top[1]));
  EXPECT_TRUE(saved.HoldsArc({12000.5, 9000.25}, 3000.75, 20, 160)) << "the arc changed";

  // The drawing sheet's scale refuses it too: the sheet stays on its page.
  journey.TypeLine(QStringLiteral("PROPERTYD"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("図面設定")));
  journeys::TypeOver(journeys::DialogControl(journey, 160), QStringLiteral("1e306"));
  journeys::TypeOver(journeys::DialogControl(journey, 164), QStringLiteral("1e306"));
  const int beeps = journey.beeps();
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 3000)) << "no beep";
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("図面設定"))) << "the sheet went";
  journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  const journeys::IndependentDrawing kept = SavedAndRead(journey);
  ASSERT_TRUE(kept.read) << kept.error;
  EXPECT_DOUBLE_EQ(kept.scale, 1e-300);
}

// PARALLEL's copies lie at the running sums of its distances: 8e307 is a
// distance the dialog takes, but three copies of it reach 2.4e308, beyond
// the numbers. The side picked for them is answered with "距離の数値が無効
// です。" and nothing is copied; PARALLEL asks for a figure again, and
// three copies at 1000.25 then lie where their distances put them, with
// the line's look. The drawing saved after each reads back with the line
// as it was.
TEST(TypedPointStepsJourney, ParallelRefusesCopiesWhoseRunningDistanceOverflows) {
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey, [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0), {4, 3, 2, 2, 3});
  }));
  journey.SetSetting("General", "IdleSel", 0u);
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "BEFORE.MPX");
  const QString title = QStringLiteral("平行複写");
  journey.TypeLine(QStringLiteral("PARALLEL"));
  ASSERT_TRUE(journeys::DialogTitled(journey, title));
  using commands::edit::CDuplicateDlg;
  journeys::TypeOverControl(journey, CDuplicateDlg::kSingle, "8e307");
  journeys::TypeOverControl(journey, CDuplicateDlg::kCount, "3");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  journey.Click({10000.5, 10000.25});
  QString told;
  journeys::AnswerMessageBoxWithin(&told);
  journey.Click({10000.5, 12000.25});
  ASSERT_TRUE(journey.WaitUntil([&told] { return !told.isEmpty(); })) << "no message";
  EXPECT_EQ(told, QStringLiteral("距離の数値が無効です。"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  EXPECT_EQ(journey.running_command(), QStringLiteral("PARALLEL")) << "PARALLEL ended at the refusal";
  EXPECT_EQ(journey.prompt(), QStringLiteral("平行複写するラインまたは円･円弧を指示"));
  journey.Save();
  {
    const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(diff.read) << diff.error;
    EXPECT_TRUE(diff.same()) << "the refused copies changed the drawing: " << diff.Describe();
  }

  // The same three copies at 1000.25: the line again and its side.
  journey.Escape();
  ASSERT_TRUE(journeys::DialogTitled(journey, title)) << "Escape did not bring PARALLEL's dialog back";
  journeys::TypeOverControl(journey, CDuplicateDlg::kSingle, "1000.25");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  journey.Click({10000.5, 10000.25});
  journey.Click({10000.5, 12000.25});
  journey.Escape();
  if (journeys::DialogTitled(journey, title, 3000)) journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.lines.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(saved.HoldsLine({5000.5, 10000.25 + 1000.25 * k}, {15000.75, 10000.25 + 1000.25 * k}))
        << "no line " << k * 1000.25 << " above the first";
  }
  for (const journeys::SavedLine& l : saved.lines) {
    EXPECT_EQ(l.layer, 4);
    EXPECT_EQ(l.color, 3);
    EXPECT_EQ(l.ltype, 2);
    EXPECT_EQ(l.width, 3);
  }
}

// PARALLEL at 8e306, a distance the dialog takes: the copy above a level
// line lies that far up with the line's ends and look, and is in the saved
// drawing. Off a slanted line the ends of a copy that far out round into one
// point; that copy is answered with "距離の数値が無効です。", nothing is
// added and PARALLEL asks for a figure again. The saved drawing holds both
// lines as they were and the copy; Ctrl+Z gives the drawing back as it was.
TEST(TypedPointStepsJourney, ParallelFarOffALineKeepsTheCopyOrSaysWhy) {
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey, [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0), {4, 3, 2, 2, 3});
    journeys::GiveAttributes(doc, doc.AddLine(2000.5, 14000.25, 8000.75, 20000.5, 0, 0), {5, 6, 3, 1, 2});
  }));
  journey.SetSetting("General", "IdleSel", 0u);
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "BEFORE.MPX");
  journey.TypeLine(QStringLiteral("PARALLEL"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("平行複写")));
  using commands::edit::CDuplicateDlg;
  journeys::TypeOverControl(journey, CDuplicateDlg::kSingle, "8e306");
  journeys::TypeOverControl(journey, CDuplicateDlg::kCount, "1");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  const QString ask_figure = QStringLiteral("平行複写するラインまたは円･円弧を指示");
  journey.Click({10000.5, 10000.25});
  journey.Click({10000.5, 12000.25});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() == ask_figure; })) << journey.prompt().toStdString();

  const int beeps = journey.beeps();
  journey.Click({5000.625, 17000.375});
  QString told;
  journeys::AnswerMessageBoxWithin(&told);
  journey.Click({4000.5, 18000.25});
  ASSERT_TRUE(journey.WaitUntil([&told] { return !told.isEmpty(); })) << "no message";
  EXPECT_EQ(told, QStringLiteral("距離の数値が無効です。"));
  EXPECT_GT(journey.beeps(), beeps);
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  EXPECT_EQ(journey.running_command(), QStringLiteral("PARALLEL")) << "PARALLEL ended at the refusal";
  EXPECT_EQ(journey.prompt(), ask_figure);
  journey.Escape();
  if (journeys::DialogTitled(journey, QStringLiteral("平行複写"), 3000)) journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey));

  // The reader's diff cannot take numbers near 8e306 (it rounds them over
  // its tolerance past the largest integer), so the saved copy is compared
  // by its values, and the diff compares the drawing after Ctrl+Z.
  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.lines.size(), 3u) << "a copy went on the save";
  EXPECT_TRUE(saved.HoldsLine({5000.5, 10000.25}, {15000.75, 10000.25})) << "the level line changed";
  EXPECT_TRUE(saved.HoldsLine({2000.5, 14000.25}, {8000.75, 20000.5})) << "the slanted line changed";
  EXPECT_TRUE(saved.HoldsLine({5000.5, 10000.25 + 8e306}, {15000.75, 10000.25 + 8e306}))
      << "no copy 8e306 above the level line";
  for (const journeys::SavedLine& l : saved.lines) {
    if (l.y1 != 10000.25 + 8e306) continue;
    EXPECT_EQ(l.layer, 4);
    EXPECT_EQ(l.color, 3);
    EXPECT_EQ(l.ltype, 2);
    EXPECT_EQ(l.width, 3);
  }

  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  const journeys::DrawingDiff undone = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(undone.read) << undone.error;
  EXPECT_TRUE(undone.same()) << "Ctrl+Z left\n" << undone.Describe();
}

// MOVE by the dialog's amounts: 1e25 along a level line would round both
// its ends into one point, which the save drops; the move is answered with
// the beep and the dialog again, and the line stays where it was. 1e300 up
// is a move the numbers take: the saved line lies that far up with its ends
// and look; the arc on another layer stays as it was.
TEST(TypedPointStepsJourney, MoveRefusesAnAmountThatWouldLoseTheLine) {
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey, [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0), {4, 3, 2, 2, 3});
    journeys::GiveAttributes(doc, doc.AddArc(12000.5, 18000.25, 3000.75, 20, 160, 0, 0), {6, 5, 1, 1, 2});
  }));
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "BEFORE.MPX");
  journey.Click({10000.5, 10000.25});
  using commands::edit::CMoveDlg;
  auto move_by = [&journey](const char* x, const char* y) {
    journey.TypeLine(QStringLiteral("MOVE"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("移動")));
    for (int check : {CMoveDlg::kOffset, CMoveDlg::kXCheck, CMoveDlg::kYCheck}) {
      auto* box = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, check));
      ASSERT_NE(box, nullptr) << check;
      if (!box->isChecked()) journeys::ClickControl(journey, check);
    }
    journeys::TypeOverControl(journey, CMoveDlg::kOffsetX, x);
    journeys::TypeOverControl(journey, CMoveDlg::kOffsetY, y);
    journey.ClickDialogButton(QStringLiteral("OK"));
  };
  // MOVE asks for the next selection; a right click on nothing gives its
  // dialog back.
  auto end_move = [&journey] {
    journey.RightClick({30000.5, 3000.25});
    if (journeys::DialogTitled(journey, QStringLiteral("移動"), 3000))
      journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.prompt().toStdString();
  };
  const int beeps = journey.beeps();
  ASSERT_NO_FATAL_FAILURE(move_by("1e25", "0"));
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 3000)) << "no beep";
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("移動"))) << "the dialog did not come back";
  journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journey.Save();
  {
    const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(diff.read) << diff.error;
    EXPECT_TRUE(diff.same()) << "the refused move changed the drawing: " << diff.Describe();
  }

  // The line selected again: 1e300 up.
  journey.Click({10000.5, 10000.25});
  ASSERT_NO_FATAL_FAILURE(move_by("0", "1e300"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  ASSERT_NO_FATAL_FAILURE(end_move());
  journey.Save();
  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].figure, "OBJ_LINE");
  EXPECT_EQ(changes[0].FieldNames(), "y1, y2");
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines.size(), 1u);
  EXPECT_TRUE(saved.HoldsLine({5000.5, 10000.25 + 1e300}, {15000.75, 10000.25 + 1e300}));
  EXPECT_EQ(saved.lines[0].layer, 4);
  EXPECT_EQ(saved.lines[0].color, 3);
  EXPECT_TRUE(saved.HoldsArc({12000.5, 18000.25}, 3000.75, 20, 160)) << "the arc changed";
}

// MOVE by two typed points: a destination 1e25 along a level line from the
// base would round both its ends into one point; it is answered with the
// beep and the destination is asked for again. One 1e300 up is taken: the
// saved line lies that far up with its ends and look.
TEST(TypedPointStepsJourney, MoveAsksAgainForADestinationThatWouldLoseTheLine) {
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey, [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0), {4, 3, 2, 2, 3});
  }));
  journey.Click({10000.5, 10000.25});
  journey.TypeLine(QStringLiteral("MOVE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("移動")));
  using commands::edit::CMoveDlg;
  for (int check : {CMoveDlg::kOffset, CMoveDlg::kRotation}) {
    auto* box = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, check));
    ASSERT_NE(box, nullptr) << check;
    if (box->isChecked()) journeys::ClickControl(journey, check);
  }
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  journey.TypeLine(QStringLiteral("*0,0"));
  const QString ask_destination = QStringLiteral("移動の目的点を指示");
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() == ask_destination; }))
      << journey.prompt().toStdString();
  const int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("*1e25,0"));
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 3000)) << "no beep";
  EXPECT_EQ(journey.prompt(), ask_destination);
  journey.TypeLine(QStringLiteral("*0,1e300"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() != ask_destination; }));
  journey.RightClick({30000.5, 3000.25});
  if (journeys::DialogTitled(journey, QStringLiteral("移動"), 3000))
    journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.prompt().toStdString();
  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.lines.size(), 1u) << "the line went";
  EXPECT_TRUE(saved.HoldsLine({5000.5, 10000.25 + 1e300}, {15000.75, 10000.25 + 1e300}));
  EXPECT_EQ(saved.lines[0].layer, 4);
  EXPECT_EQ(saved.lines[0].color, 3);
  EXPECT_EQ(saved.lines[0].ltype, 2);
}

// ROTATE by 90 degrees, SCALE by 2 and MIRROR about an upright axis, each
// about a point typed 1e25 off: a level line 10000 long would have both its
// ends rounded into one point, which the save drops; the point is answered
// with the beep and asked again. One near by is then taken: the saved line
// is the one the command gives, with its layer, colour and line type, and
// the arc on another layer stays as it was.
TEST(TypedPointStepsJourney, TurnScaleAndMirrorAskAgainForAPointThatWouldLoseTheLine) {
  using commands::edit::CRotateOptionDlg;
  using commands::edit::CScaleOptionDlg;
  const struct Row {
    const char* command;
    const char* caption;
    std::vector<int> ticked;
    std::vector<std::pair<int, const char*>> typed;
    const char* prompt;
    const char* far_point;
    const char* near_point;
    std::array<double, 2> p, q;
  } rows[] = {
      {"ROTATE", "回転", {CRotateOptionDlg::kRotation}, {{CRotateOptionDlg::kAngle, "90"}},
       "回転の中心を指示", "*-1e25,10000.25", "*5000.5,10000.25", {5000.5, 10000.25}, {5000.5, 20000.5}},
      {"SCALE", "拡大・縮小", {CScaleOptionDlg::kScale, CScaleOptionDlg::kXCheck, CScaleOptionDlg::kYCheck},
       {{CScaleOptionDlg::kScaleX, "2"}, {CScaleOptionDlg::kScaleY, "2"}},
       "拡大・縮小の中心を指示", "*-1e25,10000.25", "*5000.5,10000.25", {5000.5, 10000.25}, {25001, 10000.25}},
      {"MIRROR", "ミラー", {}, {}, "ミラーの基点を指示", "*1e25,0", "*20000.5,0", {35000.5, 10000.25},
       {25000.25, 10000.25}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    journeys::Journey journey(std::chrono::seconds(90));
    journey.SetSetting("Mirror", "Type", 1u);  // the upright axis through the point
    ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey, [](document::COrvaneDoc& doc) {
      journeys::GiveAttributes(doc, doc.AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0), {4, 3, 2, 2, 3});
      journeys::GiveAttributes(doc, doc.AddArc(12000.5, 18000.25, 3000.75, 20, 160, 0, 0), {6, 5, 1, 1, 2});
    }));
    journey.Click({10000.5, 10000.25});
    journey.TypeLine(QString::fromUtf8(row.command));
    const QString caption = QString::fromUtf8(row.caption);
    ASSERT_TRUE(journeys::DialogTitled(journey, caption));
    for (int check : row.ticked) {
      auto* box = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, check));
      ASSERT_NE(box, nullptr) << check;
      if (!box->isChecked()) journeys::ClickControl(journey, check);
    }
    for (const auto& [id, text] : row.typed) journeys::TypeOverControl(journey, id, text);
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journeys::DialogsClosed(journey));
    const QString prompt = QString::fromUtf8(row.prompt);
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() == prompt; })) << journey.prompt().toStdString();
    const int beeps = journey.beeps();
    journey.TypeLine(QString::fromUtf8(row.far_point));
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 3000)) << "no beep";
    EXPECT_EQ(journey.prompt(), prompt);
    journey.TypeLine(QString::fromUtf8(row.near_point));
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() != prompt; }));
    journey.RightClick({30000.5, 3000.25});
    if (journeys::DialogTitled(journey, caption, 3000)) journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.prompt().toStdString();
    const journeys::IndependentDrawing saved = SavedAndRead(journey);
    ASSERT_TRUE(saved.read) << saved.error;
    SCOPED_TRACE(saved.Describe());
    ASSERT_EQ(saved.lines.size(), 1u) << "the line went";
    EXPECT_TRUE(saved.HoldsLine(row.p, row.q));
    EXPECT_EQ(saved.lines[0].layer, 4);
    EXPECT_EQ(saved.lines[0].color, 3);
    EXPECT_EQ(saved.lines[0].ltype, 2);
    EXPECT_TRUE(saved.HoldsArc({12000.5, 18000.25}, 3000.75, 20, 160)) << "the arc changed";
  }
}

// COPYXY, a series by the dialog's amounts: one copy 1e25 along a level line
// would have both its ends rounded into one point, which the save drops; it
// is answered with the beep and the dialog again, and nothing is copied: the
// saved drawing is the one before, the line with its look. (Far copies the
// numbers can take are checked by the copy command's unit tests.)
TEST(TypedPointStepsJourney, CopySeriesRefusesAnAmountThatWouldLoseTheCopies) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("Copy", "OffsetX", std::string("1e25"));
  journey.SetSetting("Copy", "OffsetY", std::string("0"));
  journey.SetSetting("Copy", "Number", 1u);
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey, [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0), {4, 3, 2, 2, 3});
  }));
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "BEFORE.MPX");
  const int beeps = journey.beeps();
  // The refusal gives the dialog back: it is cancelled.
  journeys::RunSteps(journey, {journeys::Answer("OK"), journeys::Typed("COPYXY"), journeys::Answer("キャンセル"),
                               journeys::At(10000.5, 10000.25)});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  EXPECT_GT(journey.beeps(), beeps) << "no beep";
  journey.Save();
  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.same()) << "the refused copies changed the drawing: " << diff.Describe();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines.size(), 1u);
  EXPECT_TRUE(saved.HoldsLine({5000.5, 10000.25}, {15000.75, 10000.25}));
  EXPECT_EQ(saved.lines[0].layer, 4);
  EXPECT_EQ(saved.lines[0].color, 3);
}

// COPY as an array of 100000 copies along X in each of 100000 further rows,
// the counts typed into the dialog: more copies than a drawing can number.
// The full drawing's message ends the command and nothing is copied: the
// saved drawing is the one before, the line with its look. (The moves of
// the copies were once gathered first and took the machine's memory.)
TEST(TypedPointStepsJourney, AnArrayOfMoreCopiesThanADrawingNumbersEndsWithTheFullMessage) {
  using commands::edit::CCopyDlg;
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("Copy", "nMode", 2u);
  journey.SetSetting("Copy", "bOffset", 1u);
  journey.SetSetting("Copy", "OffsetX", std::string("20000.5"));
  journey.SetSetting("Copy", "OffsetY", std::string("5000.25"));
  journey.SetSetting("Copy", "bNumXCheck", 1u);
  journey.SetSetting("Copy", "bNumYCheck", 1u);
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey, [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0), {4, 3, 2, 2, 3});
  }));
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "BEFORE.MPX");
  journey.Click({10000.5, 10000.25});
  journey.TypeLine(QStringLiteral("COPY"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("複写")));
  journeys::TypeOverControl(journey, CCopyDlg::kNumberX, "100000");
  journeys::TypeOverControl(journey, CCopyDlg::kNumberY, "100000");
  QString told;
  journeys::AnswerMessageBoxWithin(&told);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.WaitUntil([&] { return !told.isEmpty(); })) << "no message";
  EXPECT_EQ(told, QStringLiteral("データがいっぱいです。複写コマンドを終了します。"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.prompt().toStdString();
  journey.Save();
  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.same()) << "the refused copies changed the drawing: " << diff.Describe();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines.size(), 1u);
  EXPECT_TRUE(saved.HoldsLine({5000.5, 10000.25}, {15000.75, 10000.25}));
  EXPECT_EQ(saved.lines[0].layer, 4);
  EXPECT_EQ(saved.lines[0].color, 3);
}

// The drawing sheet (PROPERTYD): its paper size on the first page and its
// origin on the second are refused as DSCALE's and ORIGIN's are; a refused
// page cannot be left; the numbers then typed are the drawing's.
TEST(TypedPointStepsJourney, DrawingSheetRefusesSizesAndOriginsThatAreNoNumbers) {
  QString message;
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnThePlan(journey));

  const QString title = QStringLiteral("図面設定");
  journey.TypeLine(QStringLiteral("PROPERTYD"));
  ASSERT_TRUE(journeys::DialogTitled(journey, title));
  QWidget* sheet = journey.ActiveDialog();
  // The sheet goes when it closes: a refusal that does not come must end
  // the journey with its failure, not with a click on a tab bar gone.
  const QPointer<QTabBar> tabs = sheet ? sheet->findChild<QTabBar*>() : nullptr;
  ASSERT_FALSE(tabs.isNull()) << "the sheet has no tabs";
  auto show_page = [&](int index) {
    ASSERT_FALSE(tabs.isNull()) << "the sheet went";
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    journey.Settle();
  };
  show_page(0);
  for (const RefusedField& r : {RefusedField{"1e999", "OK"}, RefusedField{"inf", "OK"}}) {
    ExpectRefused(journey, title, 130, r, &message);
    // The other page's tab asks for the number again.
    message.clear();
    journeys::AnswerMessageBoxWithin(&message);
    show_page(1);
    ASSERT_FALSE(tabs.isNull()) << "the sheet went";
    EXPECT_TRUE(journey.WaitUntil([&message] { return !message.isEmpty(); })) << "no message";
    EXPECT_EQ(message, QStringLiteral("数字を入力してください。"));
    EXPECT_EQ(tabs->currentIndex(), 0) << "the refused page was left";
  }
  journeys::TypeOver(journeys::DialogControl(journey, 130), QStringLiteral("420.5"));
  journeys::TypeOver(journeys::DialogControl(journey, 163), QStringLiteral("297.25"));
  show_page(1);
  ASSERT_FALSE(tabs.isNull()) << "the sheet went";
  ASSERT_EQ(tabs->currentIndex(), 1);
  journeys::TypeOver(journeys::DialogControl(journey, 1089), QStringLiteral("-300.5"));
  for (const RefusedField& r : {RefusedField{"nan", "OK"}, RefusedField{"1e999", "図面"}, RefusedField{"12x", "OK"}})
    ExpectRefused(journey, title, 1088, r, &message);
  journeys::TypeOver(journeys::DialogControl(journey, 1088), QStringLiteral("1250.25"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  ASSERT_TRUE(journeys::CommandEnds(journey));

  const journeys::IndependentDrawing saved = SavedAndRead(journey);
  ASSERT_TRUE(saved.read);
  EXPECT_DOUBLE_EQ(saved.paper_size[0], 420.5);
  EXPECT_DOUBLE_EQ(saved.paper_size[1], 297.25);
  EXPECT_DOUBLE_EQ(saved.origin[0], 1250.25);
  EXPECT_DOUBLE_EQ(saved.origin[1], -300.5);
}

}  // namespace
