// Overlay management through the real window (ファイル/オーバーレイ管理): ｷｬﾝｾﾙ
// after adding a drawing leaves none; 追加 with the file typed into its
// dialog lists the drawing, a base point typed for its selected row moves
// it, and OK lays it under the drawing: the view shows the overlaid circle
// moved by the base point, and the saved file names the overlaid drawing.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "commands/layer/layer_picker.h"
#include "document/dialogs/overlay_manage.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "journeys/independent_drawing.h"
#include "journeys/drawn_figures.h"
#include "journeys/journey_steps.h"
#include "platform/paths.h"
#include "ui/qt/dialog_widget.h"

namespace {

using Dlg = document::COverlayDlg;

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void OpenOverlayDialog(journeys::Journey& journey) {
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("オーバーレイ管理")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("オーバーレイ"))) << journey.ActiveDialogTitle().toStdString();
}

QAbstractItemView* OverlayList(journeys::Journey& journey) {
  QWidget* control = journeys::DialogControl(journey, Dlg::kList);
  if (!control) return nullptr;
  if (auto* view = qobject_cast<QAbstractItemView*>(control)) return view;
  return control->findChild<QAbstractItemView*>();
}

void AddDrawing(journeys::Journey& journey, const std::filesystem::path& file) {
  journey.AnswerNextDialog([file](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(file.string()));
  });
  journeys::ClickControl(journey, Dlg::kAdd);
  ASSERT_TRUE(journey.answers_used()) << "追加 asked for no file";
}

TEST(OverlayJourney, AnAddedDrawingLiesUnderTheDrawingAtItsBasePoint) {
  journeys::Journey journey(std::chrono::seconds(90));
  const std::filesystem::path under = journey.WriteDrawing("UNDER.MPZ", [](document::COrvaneDoc& doc) {
    doc.AddCircle(20000, 15000, 3000, 0, 0);
  });
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(2000, 2000, 8000, 2000, 0, 0);
  }));
  // The circle's right-most point, where it is drawn and where the base
  // point below moves it.
  const journeys::DrawingPoint at_origin{23000, 15000}, moved{33000, 15000};
  ASSERT_FALSE(journey.ShowsFigureAt(at_origin));

  OpenOverlayDialog(journey);
  ASSERT_NO_FATAL_FAILURE(AddDrawing(journey, under));
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  EXPECT_FALSE(journey.ShowsFigureAt(at_origin)) << "キャンセル laid the drawing under";

  OpenOverlayDialog(journey);
  ASSERT_NO_FATAL_FAILURE(AddDrawing(journey, under));
  QAbstractItemView* list = OverlayList(journey);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 1) << "追加 listed no drawing";
  EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("UNDER.MPZ"));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(0, 0)).center());
  journeys::TypeOverControl(journey, Dlg::kBaseX, "10000");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.ShowsFigureAt(moved); })) << "the overlaid circle does not show";
  EXPECT_FALSE(journey.ShowsFigureAt(at_origin)) << "the base point did not move the overlay";

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({2000, 2000}, {8000, 2000})) << saved.Describe();
  EXPECT_EQ(saved.kinds.count("OBJ_OVERLAY") ? saved.kinds.at("OBJ_OVERLAY") : 0, 1) << saved.Describe();
  EXPECT_NE(FileBytes(journey.DrawingPath()).find("UNDER.MPZ"), std::string::npos) << "the file names no overlaid drawing";
}

QString EditText(journeys::Journey& journey, int id) {
  auto* edit = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, id));
  return edit ? edit->text() : QStringLiteral("(no edit %1)").arg(id);
}

// Waits for the overlay dialog to come back after a pick; it comes back
// with no row selected, so the added drawing's row is clicked again.
bool OverlayDialogBack(journeys::Journey& journey) {
  if (!journeys::DialogTitled(journey, QStringLiteral("オーバーレイ"))) return false;
  QAbstractItemView* list = OverlayList(journey);
  if (!list || list->model()->rowCount() != 1) return false;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(0, 0)).center());
  return true;
}

// The pick buttons and the layers one by one, on an added drawing of an
// east-pointing line on layer 1 and a circle on layer 2. The base point's
// 図面: the right button at the base point brings the dialog back, at the
// destination goes back to the base point; base to destination moves the
// drawing. The rotation's 図面: centre and two reference points turn it a
// quarter round about the centre. 個別設定 with layer 2 hidden in the
// layer grid shows 個別指定. After OK the view shows the line pointing
// north from the destination and no circle.
TEST(OverlayJourney, PickedBasePointRotationAndChosenLayersPlaceTheOverlay) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path under = journey.WriteDrawing("MARKS.MPZ", [](document::COrvaneDoc& doc) {
    doc.AddLine(20000, 15000, 26000, 15000, 0, 0);
    doc.current_attributes().layer = 2;
    doc.AddCircle(20000, 25000, 1000, 0, 0);
    doc.current_attributes().layer = 1;
  });
  journey.Start(journey.WriteDrawing("SITE.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(2000, 2000, 8000, 2000, 0, 0);
  }));
  OpenOverlayDialog(journey);
  ASSERT_NO_FATAL_FAILURE(AddDrawing(journey, under));
  QAbstractItemView* list = OverlayList(journey);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(0, 0)).center());

  {
    SCOPED_TRACE("base point");
    journeys::ClickControl(journey, Dlg::kPickBase);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("移動の基点を指示"))) << journey.prompt().toStdString();
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
    ASSERT_TRUE(OverlayDialogBack(journey)) << "the right button at the base point kept no dialog";
    journeys::ClickControl(journey, Dlg::kPickBase);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("移動の基点を指示"))) << journey.prompt().toStdString();
    journey.Click({20000, 15000});
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("移動の目的点を指示"))) << journey.prompt().toStdString();
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("移動の基点を指示"))) << "the right button did not step back";
    journey.Click({20000, 15000});
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("移動の目的点を指示"))) << journey.prompt().toStdString();
    journey.Click({30000, 15000});
    ASSERT_TRUE(OverlayDialogBack(journey)) << journey.ActiveDialogTitle().toStdString();
    const journeys::Xy from = journeys::LandedAt(20000, 15000), to = journeys::LandedAt(30000, 15000);
    EXPECT_NEAR(EditText(journey, Dlg::kBaseX).toDouble(), to[0] - from[0], 1e-6);
    EXPECT_NEAR(EditText(journey, Dlg::kBaseY).toDouble(), to[1] - from[1], 1e-6);
  }
  {
    SCOPED_TRACE("rotation");
    journeys::ClickControl(journey, Dlg::kPickRotation);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("回転の中心を指示"))) << journey.prompt().toStdString();
    journey.Click({30000, 15000});
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("回転の参照点の１点目を指示"))) << journey.prompt().toStdString();
    journey.Click({36000, 15000});
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("回転の参照点の２点目を指示"))) << journey.prompt().toStdString();
    journey.Click({30000, 21000});
    ASSERT_TRUE(OverlayDialogBack(journey)) << journey.ActiveDialogTitle().toStdString();
    const journeys::Xy centre = journeys::LandedAt(30000, 15000);
    double turn = journeys::Degrees(centre, journeys::LandedAt(30000, 21000)) -
                  journeys::Degrees(centre, journeys::LandedAt(36000, 15000));
    if (turn < 0) turn += 360;
    EXPECT_NEAR(EditText(journey, Dlg::kRotation).toDouble(), turn, 1e-3);
  }
  {
    SCOPED_TRACE("個別設定");
    bool answered = false;
    journey.AnswerNextDialog([&answered](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("表示レイヤの個別指定"));
      auto* page = qobject_cast<ui::DialogWidget*>(dialog);
      if (!page) page = dialog->findChild<ui::DialogWidget*>();
      ASSERT_NE(page, nullptr);
      QWidget* grid = page->ControlWidget(commands::layer::kLayerPickGrid);
      ASSERT_NE(grid, nullptr) << "no layer grid";
      const ui::Rect cell = commands::layer::LayerPickGrid::CellRect(2);
      QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier,
                        QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
      answered = true;
      for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("OK")) return QTest::mouseClick(b, Qt::LeftButton);
      ADD_FAILURE() << "no OK in the layer grid";
    });
    journeys::ClickControl(journey, Dlg::kLayersOneByOne);
    ASSERT_TRUE(journey.answers_used()) << "個別設定 showed no layer grid";
    EXPECT_TRUE(answered);
    auto* mode = qobject_cast<QComboBox*>(journeys::DialogControl(journey, Dlg::kLayerCombo));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->currentText(), QStringLiteral("個別指定"));
  }
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.ShowsFigureAt({30000, 19000}); }))
      << "the overlaid line does not point north from the destination";
  EXPECT_FALSE(journey.ShowsFigureAt({34000, 15000})) << "the overlay was not turned";
  // The circle, moved and turned with the rest, would lie round (20000, 15000).
  EXPECT_FALSE(journey.ShowsFigureAt({20000, 16000})) << "the overlay's circle on the hidden layer shows";
  EXPECT_FALSE(journey.ShowsFigureAt({20000, 14000})) << "the overlay's circle on the hidden layer shows";
  EXPECT_FALSE(journey.ShowsFigureAt({23000, 15000})) << "the overlay was not moved";
}

// The overlay dialog opened in PLAN.MPX's window and OTHER.MPX's window
// brought forward by a click on its title bar before `button` is clicked
// in the dialog: the dialog's list is PLAN.MPX's alone (OK lays UNDER.MPZ
// under PLAN.MPX, キャンセル leaves it as it was), and OTHER.MPX keeps
// what was drawn in it before, which the dialog's own step taken back by
// キャンセル must not take with it. Ctrl+Z then takes back each drawing's
// own last step.
void OverlayDialogKeepsToItsDrawing(const QString& button) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path under = journey.WriteDrawing("UNDER.MPZ", [](document::COrvaneDoc& doc) {
    doc.AddCircle(20000, 15000, 3000, 0, 0);
  });
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(2000, 2000, 8000, 2000, 0, 0);
  });
  const std::filesystem::path other = journey.WriteDrawing("OTHER.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000.5, 4000.25, 9000.75, 4000.25, 0, 0);
  });
  const std::filesystem::path plan_before = journey.folder() / "PLAN_BEFORE.MPX";
  const std::filesystem::path other_before = journey.folder() / "OTHER_BEFORE.MPX";
  std::filesystem::copy_file(plan, plan_before);
  std::filesystem::copy_file(other, other_before);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  auto to_window = [&journey](const QString& item) {
    journey.Menu({QStringLiteral("ウィンドウ"), item});
    journey.Settle();
  };
  // Side by side, so that OTHER.MPX's title bar is there to click.
  to_window(QStringLiteral("左右に並べて表示"));
  to_window(QStringLiteral("2 OTHER.MPX"));
  const journeys::DrawingPoint from = journey.ViewPoint(0.3, 0.7), to = journey.ViewPoint(0.6, 0.8);
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click(from);
  journey.Click(to);
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  const journeys::DrawingPoint drawn_from = journey.Landed(from), drawn_to = journey.Landed(to);

  to_window(QStringLiteral("1 PLAN.MPX"));
  OpenOverlayDialog(journey);
  ASSERT_NO_FATAL_FAILURE(AddDrawing(journey, under));
  // The file dialog gone, the overlay dialog is the active window again.
  ASSERT_TRUE(journey.WaitUntil([&journey] { return QApplication::activeWindow() == journey.ActiveDialog(); }));
  // The click into the main window gives it the activation, as the window
  // system does, and brings OTHER.MPX's window forward.
  journeys::GiveActivationBack(journey);
  journeys::ClickTitleBar(journeys::DrawingWindowTitled(journey, QStringLiteral("OTHER.MPX")));
  ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.frame().windowTitle() == QStringLiteral("ORVANE - OTHER.MPX"); }))
      << journey.frame().windowTitle().toStdString();
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("オーバーレイ"))) << "the dialog went with the window";
  journey.ClickDialogButton(button);
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();

  const bool laid = button == QStringLiteral("OK");
  auto expect_other = [&](bool with_drawn_line) {
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(other);
    ASSERT_TRUE(saved.read) << saved.error;
    EXPECT_TRUE(saved.HoldsLine({3000.5, 4000.25}, {9000.75, 4000.25})) << saved.Describe();
    EXPECT_EQ(saved.HoldsLine({drawn_from.x, drawn_from.y}, {drawn_to.x, drawn_to.y}), with_drawn_line) << saved.Describe();
    EXPECT_EQ(saved.kinds.count("OBJ_OVERLAY"), 0u) << saved.Describe();
    EXPECT_EQ(FileBytes(other).find("UNDER.MPZ"), std::string::npos) << "OTHER.MPX names the overlaid drawing";
  };
  auto expect_plan = [&](bool overlaid) {
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
    ASSERT_TRUE(saved.read) << saved.error;
    EXPECT_TRUE(saved.HoldsLine({2000, 2000}, {8000, 2000})) << saved.Describe();
    EXPECT_EQ(saved.kinds.count("OBJ_OVERLAY") ? saved.kinds.at("OBJ_OVERLAY") : 0, overlaid ? 1 : 0) << saved.Describe();
    EXPECT_EQ(FileBytes(plan).find("UNDER.MPZ") != std::string::npos, overlaid);
  };
  journey.Save();
  expect_other(true);
  to_window(QStringLiteral("1 PLAN.MPX"));
  journey.Save();
  expect_plan(laid);
  if (!laid) {
    const journeys::DrawingDiff diff = journeys::IndependentDiff(plan_before, plan);
    ASSERT_TRUE(diff.read) << diff.error;
    EXPECT_TRUE(diff.same()) << diff.Describe();
  }

  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  journey.Save();
  expect_plan(false);
  to_window(QStringLiteral("2 OTHER.MPX"));
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  journey.Save();
  expect_other(false);
  const journeys::DrawingDiff diff = journeys::IndependentDiff(other_before, other);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.same()) << diff.Describe();
}

TEST(OverlayJourney, OkLaysTheDrawingUnderTheDrawingItWasOpenedIn) { OverlayDialogKeepsToItsDrawing(QStringLiteral("OK")); }

TEST(OverlayJourney, CancelTakesBackNothingOfAnotherDrawing) {
  OverlayDialogKeepsToItsDrawing(QStringLiteral("キャンセル"));
}

// A drawing whose overlaid drawing was cut short since it was laid under
// opens without a word: the overlay is read at every paint, and a message
// box opened from inside the paint ended the program. The drawing is then
// drawn on and saved as usual, its overlay named as it was, and the
// overlaid file is left as it is.
TEST(OverlayJourney, AnOverlaidDrawingThatCannotBeReadIsPassedOverWithoutAMessage) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path under = journey.WriteDrawing("UNDER.MPZ", [](document::COrvaneDoc& doc) {
    doc.AddCircle(20000, 15000, 3000, 0, 0);
  });
  const std::string cut = FileBytes(under).substr(0, 3000);
  std::ofstream(under, std::ios::binary | std::ios::trunc) << cut;
  const std::string stored = platform::DefaultPathMapper().ToStored(under);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [&](document::COrvaneDoc& doc) {
    doc.AddLine(2000, 2000, 8000, 2000, 0, 0);
    document::DocumentReferences references(doc, nullptr, nullptr);
    const auto records = references.MakeOverlayReference(nullptr, stored, document::SymbolPlacement{});
    doc.AddPrimitive(static_cast<int>(records.size()), records.data());
  }));
  journey.Settle();
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << journey.ActiveDialogTitle().toStdString();

  journey.TypeLine(QStringLiteral("LINE"));
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE")))
      << journey.running_command().toStdString() << " / " << journey.prompt().toStdString() << " / "
      << journey.command_line().toStdString() << " / " << journey.ActiveDialogTitle().toStdString();
  const journeys::DrawingPoint from = journey.ViewPoint(0.2, 0.3), to = journey.ViewPoint(0.55, 0.65);
  journey.Click(from);
  journey.Click(to);
  journey.Escape();
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << journey.ActiveDialogTitle().toStdString();

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({2000, 2000}, {8000, 2000})) << saved.Describe();
  const journeys::DrawingPoint drawn_from = journey.Landed(from), drawn_to = journey.Landed(to);
  EXPECT_TRUE(saved.HoldsLine({drawn_from.x, drawn_from.y}, {drawn_to.x, drawn_to.y})) << saved.Describe();
  EXPECT_EQ(saved.kinds.count("OBJ_OVERLAY") ? saved.kinds.at("OBJ_OVERLAY") : 0, 1) << saved.Describe();
  EXPECT_NE(FileBytes(journey.DrawingPath()).find("UNDER.MPZ"), std::string::npos) << "the overlay lost its file";
  EXPECT_EQ(FileBytes(under), cut) << "the overlaid file was changed";
}

}  // namespace
