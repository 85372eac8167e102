// JUMP (ファイル/ジャンプ) through the real window: a text naming drawings
// is picked and each named drawing opens in a window of its own (a missing
// one is made, as "CreateNewFile" 2 asks); Escape and the right button end
// the command; Shift with the right button brings the list menu, whose
// ｼﾞｬﾝﾌﾟﾘｽﾄ管理 opens the list dialog; its ﾘｽﾄ登録 writes the history to a
// jump-list file read back here byte for byte, 新規ﾘｽﾄ empties the list
// and ﾘｽﾄ読込 fills it from that file; 前 jumps back to the drawing before;
// 指示 asks for a text again and ｷｬﾝｾﾙ ends the command.
#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/jump_dialogs.h"
#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Journey;

const QString kPickPrompt = QStringLiteral("ジャンプするファイル名を指示");
const QString kListDialog = QStringLiteral("ｼﾞｬﾝﾌﾟﾘｽﾄ管理");

// The text that names the two drawings, one after a tab; where it is
// picked.
constexpr double kLinkX = 5000, kLinkY = 5000;
const journeys::DrawingPoint kOnTheLink{kLinkX + 100, kLinkY + 100};
// The line drawing B holds.
constexpr double kLineY = 30000, kLineX1 = 10000, kLineX2 = 40000;

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The list dialog's rows as it shows them.
QStringList ListRows(Journey& journey) {
  QStringList rows;
  auto* list = qobject_cast<QListWidget*>(journeys::DialogControl(journey, app::jump_control::kList));
  if (!list) return {QStringLiteral("(no list)")};
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

// Whether the rows name exactly these files, in this order.
bool RowsName(const QStringList& rows, const QStringList& files) {
  if (rows.size() != files.size()) return false;
  for (int i = 0; i < rows.size(); ++i)
    if (!rows[i].contains(files[i])) return false;
  return true;
}

void StartJump(Journey& journey) {
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("ジャンプ")});
  ASSERT_TRUE(journeys::PromptShows(journey, kPickPrompt, 5000)) << journey.prompt().toStdString();
}

// Shift with the right button, then ｼﾞｬﾝﾌﾟﾘｽﾄ管理 of the list menu.
void OpenTheListDialog(Journey& journey) {
  journey.AnswerNextMenuWith(QStringLiteral("ｼﾞｬﾝﾌﾟﾘｽﾄ管理"));
  journey.RightClick(journey.ViewPoint(0.9, 0.1), Qt::ShiftModifier);
  ASSERT_TRUE(journey.answers_used(5000)) << "no list menu";
  ASSERT_TRUE(journeys::DialogTitled(journey, kListDialog, 5000)) << journey.ActiveDialogTitle().toStdString();
}

// A dialog button that makes the command close the list dialog, act (the
// file dialog it opens answered with `file`) and show the dialog again.
void ListButtonWithFile(Journey& journey, const char* button, const std::filesystem::path& file) {
  const QString name = QString::fromStdString(file.string());
  journey.AnswerNextDialog([name](QWidget* dialog) { journeys::TypeFileNameAndReturn(dialog, name); });
  journey.ClickDialogButton(QString::fromUtf8(button));
  ASSERT_TRUE(journey.answers_used(10000)) << "no file dialog for " << button;
  ASSERT_TRUE(journeys::DialogTitled(journey, kListDialog, 5000)) << "the list did not come back after " << button;
}

std::string StoredFolder(const std::filesystem::path& folder) {
  std::string text = folder.string();
  for (char& c : text)
    if (c == '/') c = '\\';
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

TEST(JumpJourney, PickedTextsOpenTheirDrawingsAndTheListGoesThroughItsFile) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Jump", "CreateNewFile", 2u);
  journey.WriteDrawing("B.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, kLineX1, kLineY, kLineX2, kLineY);
    doc.AddPrimitive(1, &r);
  });
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("B\tC", kLinkX, kLinkY, 0);
  }));
  const std::filesystem::path folder = journey.DrawingPath().parent_path();
  const std::filesystem::path plan = journey.DrawingPath();

  {
    SCOPED_TRACE("Escape at the pick ends JUMP");
    StartJump(journey);
    journey.Escape();
    EXPECT_TRUE(journeys::CommandEnds(journey, 5000)) << journey.running_command().toStdString() << " runs";
  }
  {
    SCOPED_TRACE("the right button at the pick ends JUMP");
    StartJump(journey);
    journey.RightClick(journey.ViewPoint(0.9, 0.1));
    EXPECT_TRUE(journeys::CommandEnds(journey, 5000)) << journey.running_command().toStdString() << " runs";
    EXPECT_EQ(journey.DrawingPath(), plan);
  }
  {
    SCOPED_TRACE("the text B<tab>C picked: B opens, C is made new, and JUMP asks for the next text");
    StartJump(journey);
    journey.Click(kOnTheLink);
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.frame().mdi_area()->subWindowList().size() == 3; }, 10000))
        << journeys::WindowTitlesInOpeningOrder(journey).join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(journeys::PromptShows(journey, kPickPrompt, 5000)) << journey.prompt().toStdString();
    EXPECT_EQ(journey.DrawingPath(), folder / "C.MPX");
    // The window of B shows the line its file holds, read independently.
    const journeys::IndependentDrawing b = journeys::ReadIndependently(folder / "B.MPX");
    ASSERT_TRUE(b.read) << b.error;
    ASSERT_TRUE(b.HoldsLine({kLineX1, kLineY}, {kLineX2, kLineY})) << b.Describe();
    journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("2 B.MPX")});
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == folder / "B.MPX"; }, 5000));
    journey.Settle();
    EXPECT_TRUE(journey.ShowsFigureAt({(kLineX1 + kLineX2) / 2, kLineY}, 3)) << "B's window does not show its line";
    EXPECT_FALSE(journey.ShowsFigureAt({kLineX1 + 2000, kLineY + 8000}, 3));
    journey.Escape();
    EXPECT_TRUE(journeys::CommandEnds(journey, 5000)) << journey.running_command().toStdString() << " runs";
  }
  const std::filesystem::path list_file = folder / "plans.jlk";
  {
    SCOPED_TRACE("the new drawing C saved; ﾘｽﾄ登録 writes the three drawings in the order they were reached");
    journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("3 C.MPX")});
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == folder / "C.MPX"; }, 5000));
    journey.Save();
    const journeys::IndependentDrawing c = journeys::ReadIndependently(folder / "C.MPX");
    ASSERT_TRUE(c.read) << c.error;
    EXPECT_EQ(c.scale, 0.01) << "C is not a new drawing at 1:100";
    EXPECT_TRUE(c.kinds.empty()) << c.Describe();

    StartJump(journey);
    OpenTheListDialog(journey);
    EXPECT_TRUE(RowsName(ListRows(journey), {"PLAN.MPX", "B.MPX", "C.MPX"}))
        << ListRows(journey).join(QStringLiteral(" | ")).toStdString();
    ListButtonWithFile(journey, "ﾘｽﾄ登録", list_file);
    const std::string stored = StoredFolder(folder);
    EXPECT_EQ(FileBytes(list_file), stored + "\r\nPLAN.MPX\r\n0\r\n" + stored + "\r\nB.MPX\r\n0\r\n" + stored +
                                        "\r\nC.MPX\r\n0\r\n");
    QWidget* title = journeys::DialogControl(journey, app::jump_control::kTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->property("text").toString().contains(QStringLiteral("plans.jlk")))
        << title->property("text").toString().toStdString();
  }
  {
    SCOPED_TRACE("新規ﾘｽﾄ empties the list; ﾘｽﾄ読込 fills it again from the file");
    journey.ClickDialogButton(QStringLiteral("新規ﾘｽﾄ"));
    EXPECT_TRUE(journey.WaitUntil([&] { return ListRows(journey).isEmpty(); }, 3000))
        << ListRows(journey).join(QStringLiteral(" | ")).toStdString();
    ListButtonWithFile(journey, "ﾘｽﾄ読込", list_file);
    EXPECT_TRUE(RowsName(ListRows(journey), {"PLAN.MPX", "B.MPX", "C.MPX"}))
        << ListRows(journey).join(QStringLiteral(" | ")).toStdString();
  }
  {
    SCOPED_TRACE("前 jumps to the drawing before the last one of the list, and the list comes back");
    journey.ClickDialogButton(QStringLiteral("前"));
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == folder / "B.MPX"; }, 5000))
        << journey.DrawingPath();
    EXPECT_TRUE(journeys::DialogTitled(journey, kListDialog, 5000)) << journey.ActiveDialogTitle().toStdString();
    EXPECT_EQ(journey.frame().mdi_area()->subWindowList().size(), 3) << "前 opened B a second time";
  }
  {
    SCOPED_TRACE("指示 asks for a text again; ｷｬﾝｾﾙ of the list dialog ends JUMP");
    journey.ClickDialogButton(QStringLiteral("指示"));
    EXPECT_TRUE(journeys::PromptShows(journey, kPickPrompt, 5000)) << journey.prompt().toStdString();
    EXPECT_TRUE(journeys::DialogsClosed(journey, 5000));
    OpenTheListDialog(journey);
    journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_TRUE(journeys::DialogsClosed(journey, 5000));
    EXPECT_TRUE(journeys::CommandEnds(journey, 5000)) << journey.running_command().toStdString() << " runs";
  }
}

}  // namespace
