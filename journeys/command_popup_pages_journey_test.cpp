// The command popup window's pages as a user works them: the page-turn
// cell and the typed page turn, the sixteen page items of the last built-in
// page, the line modes and a drawing command picked from a page, the menu
// item that ends the running command, and the page editor, whose names and
// page flags the program keeps in its settings file for the next start.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/orvane_app.h"
#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

constexpr int kEmpty = 300;

// The first row of each built-in page after its page-turn cell: enough to
// tell every page from the others.
struct PageRow {
  int page;
  std::array<int, 3> cells;
};
constexpr PageRow kBuiltInPages[] = {
    {1, {32955, 32956, kEmpty}}, {2, {32781, 32782, 32774}},    {3, {32921, 32926, kEmpty}},
    {4, {33018, 32834, 32833}},  {5, {33087, 57664, 33261}},    {6, {32808, 32806, 32807}},
    {7, {32795, 32796, 32798}},  {8, {32913, 32914, 32829}},    {9, {32863, 32864, 32865}},
    {10, {33000, 33045, 32972}}, {11, {33143, kEmpty, kEmpty}}, {12, {33146, 33147, 33148}},
    {13, {33096, 33097, 33098}}, {14, {33061, 33062, kEmpty}},  {15, {33193, 33194, 33195}},
    {16, {32935, 32936, 32937}},
};

CCommandPopupWindow* Popup(Journey& journey) { return journey.frame().popup_window(); }

// The command a cell's button sends, as the window was told to show it.
int CellCommand(Journey& journey, int cell) {
  QToolButton* button = Popup(journey)->ButtonAt(cell);
  return button ? button->property("orv_command_id").toInt() : -1;
}

std::array<int, 3> FirstRow(Journey& journey) {
  return {CellCommand(journey, 1), CellCommand(journey, 2), CellCommand(journey, 3)};
}

// The window shows the page of that caption (its name) and, for a built-in
// page, that page's commands.
void ExpectShownPage(Journey& journey, const QString& caption, int built_in_page = 0) {
  EXPECT_TRUE(journey.WaitUntil([&] { return Popup(journey)->windowTitle() == caption; }, 5000))
      << "the popup window shows \"" << Popup(journey)->windowTitle().toStdString() << "\", not \""
      << caption.toStdString() << "\"";
  if (built_in_page == 0) return;
  for (const PageRow& row : kBuiltInPages) {
    if (row.page != built_in_page) continue;
    const std::array<int, 3> shown = FirstRow(journey);
    EXPECT_EQ(shown, row.cells) << "page " << built_in_page << " shows the commands " << shown[0] << ", " << shown[1]
                                << ", " << shown[2];
  }
}

QString PageCaption(int page) { return QStringLiteral("Page:%1").arg(page); }

// A press and release of a mouse button on a cell of the shown page.
void ClickCell(Journey& journey, int cell, Qt::MouseButton mouse = Qt::LeftButton) {
  QToolButton* button = Popup(journey)->ButtonAt(cell);
  ASSERT_NE(button, nullptr) << "no cell " << cell;
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << "cell " << cell << " is greyed or hidden";
  QTest::mouseClick(button, mouse, Qt::NoModifier, button->rect().center());
}

journeys::IndependentDrawing SavedDrawing(Journey& journey) {
  journey.Save();
  return journeys::ReadIndependently(journey.DrawingPath());
}

// The saved drawing holds a line between the two clicked points.
bool SavedLineBetween(const journeys::IndependentDrawing& saved, DrawingPoint p, DrawingPoint q) {
  return saved.HoldsLine({p.x, p.y}, {q.x, q.y}, journeys::kClickTolerance);
}

void WaitForThePopup(Journey& journey) {
  ASSERT_NE(Popup(journey), nullptr);
  ASSERT_TRUE(journey.WaitUntil([&] { return Popup(journey)->isVisible(); }, 10000)) << "no popup window";
}

TEST(CommandPopupPagesJourney, PageTurnsAndThePageItemsShowTheirPages) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  WaitForThePopup(journey);
  ExpectShownPage(journey, PageCaption(1), 1);

  // The page turn: the left button forward, the right button back over
  // the pages shown in 2D (1-10 and 16), the typed page turn forward.
  struct Turn {
    const char* how;
    Qt::MouseButton mouse;  // NoButton: typed
    int page;
  };
  const Turn turns[] = {
      {"left on the page-turn cell", Qt::LeftButton, 2},
      {"right on the page-turn cell", Qt::RightButton, 1},
      {"right on the first page wraps to the last shown", Qt::RightButton, 16},
      {"typed PAGE after the last shown page wraps to the first", Qt::NoButton, 1},
      {"typed PAGE", Qt::NoButton, 2},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.how);
    if (turn.mouse == Qt::NoButton) {
      journey.TypeLine(QStringLiteral("PAGE"));
    } else {
      ClickCell(journey, 0, turn.mouse);
    }
    ExpectShownPage(journey, PageCaption(turn.page), turn.page);
  }

  // Every item of page 16 shows its page; the typed GOTO16 brings page 16
  // back each time.
  for (int page = 1; page <= 16; ++page) {
    SCOPED_TRACE(testing::Message() << "page item " << page);
    journey.TypeLine(QStringLiteral("GOTO16"));
    ExpectShownPage(journey, PageCaption(16), 16);
    ClickCell(journey, page);
    ExpectShownPage(journey, PageCaption(page), page);
  }
  // A page beyond the built-in ones, by its typed number: empty but for
  // its page turn.
  journey.TypeLine(QStringLiteral("GOTO17"));
  ExpectShownPage(journey, PageCaption(17));
  EXPECT_EQ(FirstRow(journey), (std::array<int, 3>{kEmpty, kEmpty, kEmpty}));
  EXPECT_EQ(journey.beeps(), 0);

  // A page item leaves the running command as it was: the line started
  // before it ends where the next click is.
  journey.TypeLine(QStringLiteral("GOTO16"));
  ExpectShownPage(journey, PageCaption(16));
  journey.TypeLine(QStringLiteral("LINE"));
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE")));
  const DrawingPoint from{5000, 30000}, to{20000, 30000};
  journey.Click(from);
  const QString prompt = journey.prompt();
  ClickCell(journey, 7);
  ExpectShownPage(journey, PageCaption(7), 7);
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE"))) << "the page item ended LINE";
  EXPECT_EQ(journey.prompt(), prompt);
  journey.Click(to);
  journey.RightClick({30000, 10000});
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const journeys::IndependentDrawing saved = SavedDrawing(journey);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(SavedLineBetween(saved, from, to)) << "saved:\n" << saved.Describe();
}

// The line modes of page 1 start LINE in their mode, a drawing command of
// page 7 runs from its cell, and the menu item that ends the running
// command asks first: いいえ keeps the command, はい ends it.
TEST(CommandPopupPagesJourney, CommandsPickedFromThePagesRun) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  WaitForThePopup(journey);
  const QStringList end_item = {QStringLiteral("オプション"), QStringLiteral("実行中のコマンドの終了")};

  struct Row {
    const char* name;
    int page, cell;
    std::vector<DrawingPoint> clicks;
    std::vector<std::array<DrawingPoint, 2>> present, absent;
  };
  const Row rows[] = {
      {"continuous lines (cell 2 of page 1)",
       1,
       2,
       {{5000, 35000}, {15000, 35000}, {15000, 38000}},
       {{{{5000, 35000}, {15000, 35000}}}, {{{15000, 35000}, {15000, 38000}}}},
       {}},
      {"single lines (cell 1 of page 1)",
       1,
       1,
       {{5000, 25000}, {15000, 25000}, {20000, 25000}, {25000, 28000}},
       {{{{5000, 25000}, {15000, 25000}}}, {{{20000, 25000}, {25000, 28000}}}},
       {{{{15000, 25000}, {20000, 25000}}}}},
      {"LINE from cell 17 of page 7", 7, 17, {{5000, 15000}, {30000, 15000}}, {{{{5000, 15000}, {30000, 15000}}}}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journey.TypeLine(QStringLiteral("GOTO%1").arg(row.page));
    ExpectShownPage(journey, PageCaption(row.page), row.page);
    ClickCell(journey, row.cell);
    ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE"))) << "the cell started no line";
    for (const DrawingPoint& at : row.clicks) journey.Click(at);
    journey.RightClick({35000, 5000});
    journey.Escape();
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";
    const journeys::IndependentDrawing saved = SavedDrawing(journey);
    ASSERT_TRUE(saved.read) << saved.error;
    for (const auto& [p, q] : row.present)
      EXPECT_TRUE(SavedLineBetween(saved, p, q))
          << "no line (" << p.x << "," << p.y << ")-(" << q.x << "," << q.y << "); saved:\n"
          << saved.Describe();
    for (const auto& [p, q] : row.absent)
      EXPECT_FALSE(SavedLineBetween(saved, p, q))
          << "a line (" << p.x << "," << p.y << ")-(" << q.x << "," << q.y << ") that the mode does not draw";
  }

  // いいえ: LINE runs on from its first point; はい: it ends and its first
  // point draws nothing.
  const DrawingPoint kept{5000, 5000}, kept_end{20000, 5000}, dropped{5000, 10000}, after{20000, 10000};
  journey.TypeLine(QStringLiteral("LINE"));
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE")));
  journey.Click(kept);
  const QString prompt = journey.prompt();
  journey.AnswerNextDialogWith(QStringLiteral("いいえ"));
  journey.Menu(end_item);
  ASSERT_TRUE(journey.answers_used()) << "the end item asked nothing";
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE"))) << "いいえ ended LINE";
  EXPECT_EQ(journey.prompt(), prompt);
  // Single lines (the mode the rows left): the next click is the next
  // line's first point.
  journey.Click(kept_end);
  journey.Click(dropped);
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE")));
  journey.AnswerNextDialogWith(QStringLiteral("はい"));
  journey.Menu(end_item);
  ASSERT_TRUE(journey.answers_used()) << "the end item asked nothing";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << "はい left " << journey.running_command().toStdString() << " running";
  // The next command starts afresh: its first click is its first point.
  journey.TypeLine(QStringLiteral("LINE"));
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE")));
  journey.Click(after);
  journey.Click({30000, 10000});
  journey.RightClick({35000, 5000});
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const journeys::IndependentDrawing saved = SavedDrawing(journey);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(SavedLineBetween(saved, kept, kept_end)) << "saved:\n" << saved.Describe();
  EXPECT_FALSE(SavedLineBetween(saved, dropped, after)) << "the ended command's first point was kept";
  EXPECT_TRUE(SavedLineBetween(saved, after, {30000, 10000})) << "saved:\n" << saved.Describe();
}

// --- The page editor.

// The values of one key of the settings file, read as the file's text says
// them: `"name"="text"` lines under `[key]`.
std::map<std::string, std::string> SettingsOfKey(const std::string& text, const std::string& key) {
  std::map<std::string, std::string> values;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + key + "]";
      continue;
    }
    if (!inside || line.size() < 5 || line.front() != '"') continue;
    const std::size_t name_end = line.find("\"=\"");
    if (name_end == std::string::npos || line.back() != '"') continue;
    values[line.substr(1, name_end - 1)] = line.substr(name_end + 3, line.size() - name_end - 4);
  }
  return values;
}

std::vector<std::string> Fields(const std::string& list) {
  std::vector<std::string> fields;
  std::istringstream in(list);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// The editor's name box and 2D box of a page of its first tab, as a user
// clicks them: each page's header holds its 2D box, its 3D box and its name
// box, in page order, on the area that shows the pages.
QWidget* PageArea(QWidget* dialog) {
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
    if (box->toolTip() == QStringLiteral("2D")) return box->parentWidget();
  return nullptr;
}

QLineEdit* NameBox(QWidget* dialog, int page) {
  QWidget* area = PageArea(dialog);
  if (!area) return nullptr;
  const QList<QLineEdit*> boxes = area->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
  return page - 1 < boxes.size() ? boxes[page - 1] : nullptr;
}

QCheckBox* Shown2dBox(QWidget* dialog, int page) {
  QWidget* area = PageArea(dialog);
  if (!area) return nullptr;
  QList<QCheckBox*> boxes;
  for (QCheckBox* box : area->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
    if (box->toolTip() == QStringLiteral("2D")) boxes.push_back(box);
  return page - 1 < boxes.size() ? boxes[page - 1] : nullptr;
}

void TypeName(QLineEdit* box, const QString& name) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, name);
}

const std::string kPopupMenuKey = std::string(kAppRegistryPath) + "\\PopupMenu";

// The editor from page 5's cell (its OK) and from the typed PAGEON (its
// Cancel): a page renamed and a page taken out of the 2D paging last, in
// the settings file, into the next start.
TEST(CommandPopupPagesJourney, EditedPagesOutliveTheProgram) {
  std::string settings_text;
  {
    Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.Start(journey.WriteDrawing("PLAN.MPX"));
    WaitForThePopup(journey);
    journey.TypeLine(QStringLiteral("GOTO5"));
    ExpectShownPage(journey, PageCaption(5), 5);

    // OK: page 2 renamed, page 3 no longer shown in 2D.
    QString title;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      title = dialog->windowTitle();
      QLineEdit* name = NameBox(dialog, 2);
      QCheckBox* shown = Shown2dBox(dialog, 3);
      if (!name || !shown) {
        ADD_FAILURE() << "the editor shows no name or 2D box of pages 2 and 3";
        journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
        return;
      }
      EXPECT_EQ(name->text(), PageCaption(2));
      EXPECT_TRUE(shown->isChecked()) << "page 3 is not shown in 2D to start with";
      TypeName(name, QStringLiteral("Walls and doors"));
      QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, QPoint(4, shown->height() / 2));
      EXPECT_FALSE(shown->isChecked());
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    ClickCell(journey, 6);
    ASSERT_TRUE(journey.answers_used()) << "page 5's cell 6 opened no editor";
    EXPECT_TRUE(title.startsWith(QStringLiteral("ポップアップメニュー編集"))) << title.toStdString();
    journey.TypeLine(QStringLiteral("GOTO2"));
    ExpectShownPage(journey, QStringLiteral("Walls and doors"), 2);
    ClickCell(journey, 0);
    ExpectShownPage(journey, PageCaption(4), 4);

    // Cancel keeps every page as it was.
    journey.AnswerNextDialog([&](QWidget* dialog) {
      if (QLineEdit* name = NameBox(dialog, 4)) TypeName(name, QStringLiteral("Never kept"));
      if (QCheckBox* shown = Shown2dBox(dialog, 5))
        QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, QPoint(4, shown->height() / 2));
      journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
    });
    journey.TypeLine(QStringLiteral("PAGEON"));
    ASSERT_TRUE(journey.answers_used()) << "PAGEON opened no editor";
    EXPECT_TRUE(journeys::DialogsClosed(journey));
    ExpectShownPage(journey, PageCaption(4), 4);
    ClickCell(journey, 0);
    ExpectShownPage(journey, PageCaption(5), 5);
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";

    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
    ASSERT_TRUE(journey.WaitUntil([&] { return !journey.frame().isVisible(); })) << "the program did not end";
    journey.EndProgram();
    std::ifstream in(journey.SettingsFile(), std::ios::binary);
    settings_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::map<std::string, std::string> stored = SettingsOfKey(settings_text, kPopupMenuKey);
  ASSERT_FALSE(stored.empty()) << "the settings file holds no popup pages:\n" << settings_text;
  const auto value = [&](const std::string& name) {
    const auto found = stored.find(name);
    return found == stored.end() ? std::string("(none)") : found->second;
  };
  EXPECT_EQ(value("PageName1"), "Walls and doors");
  EXPECT_EQ(value("PageName3"), "Page:4");
  const std::vector<std::string> shown_2d = Fields(value("DispPage"));
  ASSERT_EQ(shown_2d.size(), 64u) << value("DispPage");
  EXPECT_EQ((std::vector<std::string>(shown_2d.begin(), shown_2d.begin() + 6)),
            (std::vector<std::string>{"1", "1", "0", "1", "1", "1"}))
      << value("DispPage");

  // The next start reads them back.
  Journey journey(std::chrono::seconds(60));
  std::filesystem::create_directories(journey.SettingsFile().parent_path());
  std::ofstream(journey.SettingsFile(), std::ios::binary) << settings_text;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  WaitForThePopup(journey);
  journey.TypeLine(QStringLiteral("GOTO2"));
  ExpectShownPage(journey, QStringLiteral("Walls and doors"), 2);
  journey.TypeLine(QStringLiteral("PAGE"));
  ExpectShownPage(journey, PageCaption(4), 4);
}

}  // namespace
