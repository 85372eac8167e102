// The option dialogs whose boxes an edit ticks ("bEditCheck", on in fresh
// settings), through the real window: a dialog that shows its values, as
// it opens or as a page of it is chosen, ticks none of those boxes, and a
// value the user changes ticks the box of its row. One program start; each
// row opens its command's dialog by the typed name, works it and cancels.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "journeys/journey_steps.h"

namespace {

using journeys::Journey;

// What the user does to a control of the dialog.
enum class Change { kType, kTick, kChoose };

struct EditCheckRow {
  const char* typed;  // the command's typed name, which opens its dialog
  int tab;            // the page chosen before anything else (-1: none)
  std::vector<int> clear;  // boxes the dialog leaves as the settings hold them: clear
  Change change;
  int control;
  const char* value;  // typed, or the start of the entry chosen
  int ticked;         // the box the change ticks
};

// Fresh settings hold every one of these boxes clear.
const EditCheckRow kRows[] = {
    // COPY: the drag page's layer and group rows, the group row of each
    // other page once its tab is chosen.
    {"COPY", 0, {172, 176}, Change::kChoose, 1098, "7:", 172},
    {"COPY", 0, {172, 176}, Change::kTick, 185, nullptr, 172},
    {"COPY", 0, {172, 176}, Change::kType, 1042, "4", 176},
    {"COPY", 1, {176}, Change::kType, 1042, "4", 176},
    {"COPY", 2, {176}, Change::kTick, 188, nullptr, 176},
    {"COPY", 3, {176}, Change::kTick, 1447, nullptr, 176},
    // The 3D copy's pages: layer and group on the drag page, the group row
    // of the rotate page.
    {"COPY3", 0, {172, 176}, Change::kChoose, 1098, "7:", 172},
    {"COPY3", 0, {172, 176}, Change::kType, 1042, "4", 176},
    {"COPY3", 3, {176}, Change::kType, 1042, "4", 176},
    // Dialogs of one page.
    {"ROTATE", -1, {109, 176}, Change::kType, 110, "12.5", 109},
    {"ROTATE", -1, {109, 176}, Change::kType, 1042, "4", 176},
    {"SCALE", -1, {157, 176}, Change::kType, 158, "1.5", 157},
    {"SCALE", -1, {157, 176}, Change::kType, 1042, "4", 176},
    {"MIRROR", -1, {1042}, Change::kType, 1043, "4", 1042},
    {"STRETCH", -1, {107}, Change::kType, 106, "12.5", 107},
    {"CHAMFER", -1, {1051}, Change::kType, 1052, "2.5", 1051},
    {"PAINT", -1, {178, 181, 182, 183}, Change::kChoose, 172, "7:", 178},
    {"HATCH", -1, {1040}, Change::kType, 1041, "12.5", 1040},
    {"ROTATE3", -1, {109, 176}, Change::kType, 110, "12.5", 109},
    {"SCALE3", -1, {157, 176}, Change::kType, 158, "1.5", 157},
    {"MIRROR3", -1, {1042}, Change::kType, 1043, "4", 1042},
    // Annotations, whose sheets fill their pages as they are chosen: the
    // group rows of the first pages.
    {"DIM", 0, {1042}, Change::kType, 1043, "4", 1042},
    {"LEADER", 0, {1042}, Change::kType, 1043, "4", 1042},
};

// Chooses page `index` of the dialog's tabs with a click on its tab.
void ChooseTab(const Journey& journey, int index) {
  QWidget* dialog = journey.ActiveDialog();
  ASSERT_NE(dialog, nullptr);
  auto* tabs = dialog->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr) << "\"" << journey.ActiveDialogTitle().toStdString() << "\" has no tabs";
  QTabBar* bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
  EXPECT_EQ(tabs->currentIndex(), index);
}

void Work(const Journey& journey, const EditCheckRow& row) {
  if (row.tab >= 0) ChooseTab(journey, row.tab);
  for (const int box : row.clear) EXPECT_FALSE(journeys::BoxTicked(journey, box)) << "box " << box << " ticked by the dialog";
  switch (row.change) {
    case Change::kType: journeys::TypeOverControl(journey, row.control, row.value); break;
    case Change::kTick: journeys::ClickControl(journey, row.control); break;
    case Change::kChoose:
      journeys::ChooseWithKeys(journeys::DialogControl(journey, row.control), QString::fromUtf8(row.value));
      break;
  }
  EXPECT_TRUE(journeys::BoxTicked(journey, row.ticked)) << "the change of " << row.control << " leaves box " << row.ticked
                                           << " clear";
  for (const int box : row.clear)
    if (box != row.ticked) EXPECT_FALSE(journeys::BoxTicked(journey, box)) << "the change of " << row.control << " ticks box " << box;
}

TEST(EditCheckJourney, DialogsShowingTheirValuesTickNoBoxTheUsersChangeTicksItsRow) {
  Journey journey(std::chrono::seconds(150));
  journey.Start(std::filesystem::path());
  for (const EditCheckRow& row : kRows) {
    SCOPED_TRACE(std::string(row.typed) + " tab " + std::to_string(row.tab) + ", control " +
                 std::to_string(row.control));
    journey.AnswerNextDialog([&journey, &row](QWidget*) {
      Work(journey, row);
      journey.ClickDialogButton(QStringLiteral("キャンセル"));
    });
    journey.TypeLine(QString::fromUtf8(row.typed));
    EXPECT_TRUE(journey.answers_used()) << "no dialog came up";
    for (int i = 0; i < 3 && !journeys::CommandEnds(journey, 2000); ++i) journey.Escape();
    EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs on";
  }
}

}  // namespace
