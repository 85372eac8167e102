// Overlay management through the real window (ファイル/オーバーレイ管理): ｷｬﾝｾﾙ
// after adding a drawing leaves none; 追加 with the file typed into its
// dialog lists the drawing, a base point typed for its selected row moves
// it, and OK lays it under the drawing: the view shows the overlaid circle
// moved by the base point, and the saved file names the overlaid drawing.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "document/dialogs/overlay_manage.h"
#include "document/orvane_doc.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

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

}  // namespace
