// The take-off through the real window: typed ADMASTER opens the master
// window, an item is added through its tool bar and the item dialog, 集計実行
// counts the figures a window drag selects, the result dialog writes its
// HTML report through the file dialog, the master window exports its
// items as HTML, and both pages name the drawing they came from; the
// masters are in the saved drawing and the program goes on drawing. An
// item named with a comma comes back whole from the CSV file the master
// window exports. A unit typed in Japanese with a number picture shows
// whole in the count's list and tab report, its total by the picture.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <string>
#include <vector>

#include "analysis/takeoff/takeoff_item_dialog.h"
#include "analysis/takeoff/takeoff_masters.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace {

using journeys::At;
using journeys::Journey;
using journeys::Right;
using journeys::Typed;

// Four lines and two circles; the window drag below takes three lines and
// the lower circle.
void FillDrawing(document::COrvaneDoc& doc) {
  for (double y : {4000.0, 5500.0, 7000.0, 20000.0}) doc.AddLine(3000, y, 25000, y, 0, 0);
  doc.AddCircle(36000, 6000, 2000, 0, 0);
  doc.AddCircle(36000, 13000, 2000, 0, 0);
}
constexpr journeys::DrawingPoint kDragFrom{1000, 1000}, kDragTo{40000, 10000};

std::string Sj(const char* utf8) { return platform::Utf8ToCp932(utf8); }

std::string FileBytes(const std::filesystem::path& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadWholeFile(path, &bytes)) << "no file " << path;
  return bytes;
}

// Types over an edit's text as a keyboard with an input method gives it:
// a click into it, Ctrl+A, then each character as a key's text.
void TypeTextOver(QWidget* control, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(control);
  ASSERT_NE(edit, nullptr) << "no edit to type \"" << text.toStdString() << "\" into";
  QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  for (QChar c : text) {
    QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// The save dialog answered with the whole path typed into its name box and
// Return, as a user does.
void AnswerSaveDialogWith(Journey& journey, const std::filesystem::path& file, QString* title) {
  journey.AnswerNextDialog([file, title](QWidget* dialog) {
    *title = dialog->windowTitle();
    ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr) << "not a file dialog: " << title->toStdString();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr) << "no name box in " << title->toStdString();
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QString::fromStdString(file.string()));
    // Return takes the name; a user presses it again when the dialog
    // first went to the folder of the typed path.
    for (int press = 0; press < 3 && dialog->isVisible(); ++press) QTest::keyClick(name, Qt::Key_Return);
  });
}

// Starts the journey on PLAN.MPX with the reports' folder its own.
void StartOnThePlan(Journey& journey) {
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Adding", "SavePath", journey.folder().string() + "/");
  journey.Start(journey.WriteDrawing("PLAN.MPX", FillDrawing));
}

// Typed ADMASTER opens the master window, whose tool bar and item dialog
// add one item of the ID, name and kind (and the unit typed over the
// kind's first, when one is given); the window's list, holding it.
QTableWidget* MasterWindowWithOneItem(Journey& journey, const QString& id, const QString& name,
                                      const QString& kind, const QString& unit = {}) {
  journey.TypeLine(QStringLiteral("ADMASTER"));
  EXPECT_EQ(journey.ActiveDialogTitle(), QStringLiteral("数量集計マスター管理"));
  journey.ClickDialogButton(QStringLiteral("アイテム追加"));
  if (journey.ActiveDialogTitle() != QStringLiteral("数量集計アイテム")) {
    ADD_FAILURE() << "no item dialog: " << journey.ActiveDialogTitle().toStdString();
    return nullptr;
  }
  journeys::TypeOver(journeys::DialogControl(journey, analysis::takeoff::CTakeOffItemDlg::kId), id);
  TypeTextOver(journeys::DialogControl(journey, analysis::takeoff::CTakeOffItemDlg::kName), name);
  journeys::ChooseWithKeys(journeys::DialogControl(journey, analysis::takeoff::CTakeOffItemDlg::kKind), kind);
  if (!unit.isEmpty()) {
    auto* units = qobject_cast<QComboBox*>(journeys::DialogControl(journey, analysis::takeoff::CTakeOffItemDlg::kUnit));
    EXPECT_TRUE(units && units->lineEdit()) << "no unit box to type into";
    if (units && units->lineEdit()) TypeTextOver(units->lineEdit(), unit);
  }
  journey.ClickDialogButton(QStringLiteral("OK"));
  if (journey.ActiveDialogTitle() != QStringLiteral("数量集計マスター管理")) {
    ADD_FAILURE() << "the master window did not come back: " << journey.ActiveDialogTitle().toStdString();
    return nullptr;
  }
  auto* items = journey.ActiveDialog()->findChild<QTableWidget*>();
  EXPECT_NE(items, nullptr) << "no list in the master window";
  if (items) EXPECT_EQ(items->rowCount(), 1) << "the item is not in the master window's list";
  return items;
}

// 集計実行 from the master window: the count asks for the figures and a
// window drag gives them; the result dialog's list, holding one row.
QTableWidget* CountTheDraggedFigures(Journey& journey) {
  journeys::WindowMenu(journey.ActiveDialog(), QStringLiteral("操作"), QStringLiteral("集計実行"));
  journey.Settle();
  EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "the master window stays over the selection";
  EXPECT_FALSE(journey.running_command().isEmpty()) << "the count does not run";
  journey.Drag(kDragFrom, kDragTo);
  if (journey.ActiveDialogTitle() != QStringLiteral("数量集計表")) {
    ADD_FAILURE() << "the result dialog did not come: " << journey.ActiveDialogTitle().toStdString();
    return nullptr;
  }
  auto* results = journey.ActiveDialog()->findChild<QTableWidget*>();
  EXPECT_NE(results, nullptr) << "no list in the result dialog";
  if (results) EXPECT_EQ(results->rowCount(), 1);
  return results && results->rowCount() == 1 ? results : nullptr;
}

// 閉じる asks for figures again; the right button ends the count and
// brings the master window back, whose 閉じる ends it.
void CloseTheCountAndTheMasterWindow(Journey& journey) {
  journey.ClickDialogButton(QStringLiteral("閉じる"));
  EXPECT_EQ(journey.ActiveDialogTitle(), QString());
  journey.RightClick({57000, 40000});
  journeys::DialogTitled(journey, QStringLiteral("数量集計マスター管理"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("数量集計マスター管理")) << "the master window did not come back";
  journeys::WindowMenu(journey.ActiveDialog(), QStringLiteral("ファイル"), QStringLiteral("閉じる"));
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString() << " stays";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << "ADMASTER still runs";
}

TEST(TakeOffJourney, CountReportAndMasterExportNameTheDrawing) {
  Journey journey(std::chrono::seconds(120));
  StartOnThePlan(journey);

  // The master window, and an item counting pieces added to it.
  QTableWidget* items = MasterWindowWithOneItem(journey, QStringLiteral("1"), QStringLiteral("部材"), QStringLiteral("個数"));
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->rowCount(), 1);

  // The master window's HTML export.
  const std::filesystem::path masters_page = journey.folder() / "MASTERS.html";
  QString export_title;
  AnswerSaveDialogWith(journey, masters_page, &export_title);
  journeys::WindowMenu(journey.ActiveDialog(), QStringLiteral("ファイル"), QStringLiteral("エクスポート"));
  journey.Settle();
  EXPECT_TRUE(journey.answers_used()) << "エクスポート asked for no file";
  const std::string masters_html = FileBytes(masters_page);
  EXPECT_NE(masters_html.find(Sj("数量集計マスター表(PLAN.MPX)</h1>")), std::string::npos) << masters_html;
  EXPECT_NE(masters_html.find("summary=\"PLAN.MPX\""), std::string::npos) << masters_html;
  EXPECT_NE(masters_html.find(Sj("部材")), std::string::npos) << masters_html;

  // 集計実行: the count asks for the figures, a window drag gives them.
  QTableWidget* results = CountTheDraggedFigures(journey);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->item(0, 2)->text(), QStringLiteral("部材"));
  EXPECT_EQ(results->item(0, 5)->text(), QStringLiteral("4"));

  // The report's dialog opens in the folder reports went to last; the
  // name alone is typed and 保存 clicked.
  const std::filesystem::path report = journey.folder() / "REPORT.html";
  QString report_title;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    report_title = dialog->windowTitle();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr) << "no name box in " << report_title.toStdString();
    TypeTextOver(name, QStringLiteral("REPORT.html"));
    QAbstractButton* save = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->isVisible() && button->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("保存"))) save = button;
    ASSERT_NE(save, nullptr) << "no button 保存 in " << report_title.toStdString();
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
  });
  journey.ClickDialogButton(QStringLiteral("ファイル出力"));
  EXPECT_TRUE(journey.answers_used()) << "ファイル出力 asked for no file";
  const std::string html = FileBytes(report);
  EXPECT_NE(html.find(Sj("<title>VEL-MOR数量集計表PLAN.MPX</title>")), std::string::npos) << html;
  EXPECT_NE(html.find(Sj("<h1>VEL-MOR数量集計表(PLAN.MPX)</h1>")), std::string::npos) << html;
  EXPECT_NE(html.find("summary=\"PLAN.MPX\""), std::string::npos) << html;
  EXPECT_NE(html.find(Sj("<td>1</td><td>/</td><td>部材</td><td>個数</td><td>本</td><td>4</td>")), std::string::npos)
      << html;

  ASSERT_NO_FATAL_FAILURE(CloseTheCountAndTheMasterWindow(journey));

  // The program goes on: a point is drawn, and the masters are saved with
  // the drawing.
  journeys::RunSteps(journey, {Typed("POINT"), At(50000, 30000), Right()});
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_POINT).size(), 1u);
  const analysis::takeoff::TakeOffMasters stored = analysis::takeoff::LoadMasters(*back);
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].name, Sj("部材"));
}

}  // namespace

namespace {

// The cells of every row of a list, row by row.
std::vector<std::vector<QString>> Cells(const QTableWidget* list) {
  std::vector<std::vector<QString>> rows;
  for (int r = 0; r < list->rowCount(); ++r) {
    std::vector<QString> row;
    for (int c = 0; c < list->columnCount(); ++c) row.push_back(list->item(r, c) ? list->item(r, c)->text() : QString());
    rows.push_back(row);
  }
  return rows;
}

// An item whose name holds a comma, exported as CSV through the master
// window's file dialog, the list emptied by 新規マスター and the file
// imported again: the item read back is the item written, its kind, unit
// and attributes with it, in the window's list and in the saved drawing.
TEST(TakeOffJourney, AnItemNamedWithACommaComesBackWholeFromItsCsvExport) {
  Journey journey(std::chrono::seconds(120));
  StartOnThePlan(journey);
  QTableWidget* items =
      MasterWindowWithOneItem(journey, QStringLiteral("12"), QStringLiteral("外壁,南面"), QStringLiteral("面積"));
  ASSERT_NE(items, nullptr);
  const auto written = Cells(items);
  ASSERT_EQ(written.size(), 1u);

  const std::filesystem::path csv = journey.folder() / "MASTERS.csv";
  QString export_title;
  AnswerSaveDialogWith(journey, csv, &export_title);
  journeys::WindowMenu(journey.ActiveDialog(), QStringLiteral("ファイル"), QStringLiteral("エクスポート"));
  journey.Settle();
  ASSERT_TRUE(journey.answers_used()) << "エクスポート asked for no file";
  EXPECT_NE(FileBytes(csv).find(Sj("\"//外壁,南面\",2,12,")), std::string::npos) << FileBytes(csv);

  // 新規マスター empties the list; the file brings the item back.
  journeys::WindowMenu(journey.ActiveDialog(), QStringLiteral("ファイル"), QStringLiteral("新規マスター"));
  journey.Settle();
  ASSERT_EQ(Cells(items).size(), 0u) << "新規マスター kept the list";
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(csv.string()));
  });
  journeys::WindowMenu(journey.ActiveDialog(), QStringLiteral("ファイル"), QStringLiteral("インポート"));
  journey.Settle();
  ASSERT_TRUE(journey.answers_used()) << "インポート asked for no file";
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("数量集計マスター管理"));
  items = journey.ActiveDialog()->findChild<QTableWidget*>();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(Cells(items), written) << "the imported item differs from the exported one";

  journeys::WindowMenu(journey.ActiveDialog(), QStringLiteral("ファイル"), QStringLiteral("閉じる"));
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString() << " stays";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << "ADMASTER still runs";
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const analysis::takeoff::TakeOffMasters stored = analysis::takeoff::LoadMasters(*back);
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].category, "/");
  EXPECT_EQ(stored.items[0].name, Sj("外壁,南面"));
  EXPECT_EQ(stored.items[0].id, "12");
  EXPECT_EQ(stored.items[0].count_kind, analysis::takeoff::kCountArea);
}

}  // namespace

namespace {

// A unit typed in Japanese with a number picture: "ケース" and "メートル"
// hold the byte of "[" inside their "ー". The count's list and its tab
// report show the unit whole and the total by the picture; the item keeps
// the unit as typed in the saved drawing.
TEST(TakeOffJourney, AJapaneseUnitKeepsItsPictureInTheCountAndItsReport) {
  Journey journey(std::chrono::seconds(120));
  StartOnThePlan(journey);
  QTableWidget* items = MasterWindowWithOneItem(journey, QStringLiteral("7"), QStringLiteral("梱包"),
                                                QStringLiteral("個数"), QStringLiteral("ケース[##.00]"));
  ASSERT_NE(items, nullptr);

  QTableWidget* results = CountTheDraggedFigures(journey);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->item(0, 4)->text(), QStringLiteral("ケース"));
  EXPECT_EQ(results->item(0, 5)->text(), QStringLiteral("4.00"));

  const std::filesystem::path report = journey.folder() / "COUNT.txt";
  QString report_title;
  AnswerSaveDialogWith(journey, report, &report_title);
  journey.ClickDialogButton(QStringLiteral("ファイル出力"));
  ASSERT_TRUE(journey.answers_used()) << "ファイル出力 asked for no file";
  EXPECT_EQ(FileBytes(report), Sj("ID\t分類\t名前\t種別\t単位\t集計値\r\n"
                                  "7\t/\t梱包\t個数\tケース\t4.00\r\n"));

  ASSERT_NO_FATAL_FAILURE(CloseTheCountAndTheMasterWindow(journey));
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 4u);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_CIRCLE).size(), 2u);
  const analysis::takeoff::TakeOffMasters stored = analysis::takeoff::LoadMasters(*back);
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].name, Sj("梱包"));
  EXPECT_EQ(stored.items[0].unit, Sj("ケース[##.00]"));
  EXPECT_EQ(stored.items[0].count_kind, analysis::takeoff::kCountPieces);
}

}  // namespace
