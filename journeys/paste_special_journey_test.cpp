// Paste special by its typed name: the dialog lists the kinds the clipboard
// offers after a copy; Cancel pastes nothing, OK pastes the kind picked in
// the list, which follows the cursor until the click that places it. The
// drawing is saved and read back by the independent reader after each way.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <string>
#include <vector>

#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

std::filesystem::path PasteDrawing(Journey& journey) {
  return journey.WriteDrawing("PASTE.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, 5000, 10000, 5000);
    doc.AddPrimitive(1, &r);
  });
}

// The entries of the dialog's list of kinds, as a user reads them.
QStringList Kinds(QWidget* dialog) {
  QStringList kinds;
  if (auto* list = dialog->findChild<QListWidget*>())
    for (int row = 0; row < list->count(); ++row) kinds << list->item(row)->text();
  return kinds;
}

// A click on the list's entry of that text.
void PickKind(QWidget* dialog, const QString& kind) {
  auto* list = dialog->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr) << "the dialog has no list of kinds";
  const QList<QListWidgetItem*> found = list->findItems(kind, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << "no entry " << kind.toStdString() << " among "
                             << Kinds(dialog).join(", ").toStdString();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
  ASSERT_EQ(list->currentItem(), found[0]);
}

journeys::IndependentDrawing Saved(Journey& journey) {
  journey.Save();
  return journeys::ReadIndependently(journey.DrawingPath());
}

TEST(PasteSpecialJourney, TheKindPickedInTheDialogIsPastedWhereTheUserClicks) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(PasteDrawing(journey));

  // The line copied with its left end as the base point.
  journey.Menu({QStringLiteral("編集"), QStringLiteral("コピー")});
  journey.Click({7000, 5000});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("コピーする基点を指示")));
  journey.Click({5000, 5000});
  ASSERT_TRUE(journeys::CommandEnds(journey));

  // Cancel: nothing runs, nothing is pasted.
  QStringList offered;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    offered = Kinds(dialog);
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journey.TypeLine(QStringLiteral("OPASTES"));
  ASSERT_TRUE(journey.answers_used()) << "OPASTES showed no dialog";
  // A copy of figures puts no text on the clipboard.
  EXPECT_EQ(offered, (QStringList{QStringLiteral("ORVANEのMPZ形式"), QStringLiteral("VELMORαのMPW形式ﾃﾞｰﾀ")}));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  {
    const journeys::IndependentDrawing saved = Saved(journey);
    ASSERT_TRUE(saved.read) << saved.error;
    EXPECT_EQ(saved.lines.size(), 1u) << saved.Describe();
  }

  // Each drawing kind, picked and OK: the copy follows the cursor, Escape
  // once leaves it unplaced, the click places its base point.
  struct Row {
    const char* kind;
    DrawingPoint at;
  };
  const Row rows[] = {{"VELMORαのMPW形式ﾃﾞｰﾀ", {20000, 20000}}, {"ORVANEのMPZ形式", {30000, 10000}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    for (bool place : {false, true}) {
      journey.AnswerNextDialog([&](QWidget* dialog) {
        PickKind(dialog, QString::fromUtf8(row.kind));
        journey.ClickDialogButton(QStringLiteral("OK"));
      });
      journey.TypeLine(QStringLiteral("OPASTES"));
      ASSERT_TRUE(journey.answers_used()) << "OPASTES showed no dialog";
      ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("貼り付ける位置を指示")))
          << "the prompt shows " << journey.prompt().toStdString()
          << ", running: " << journey.running_command().toStdString();
      if (place) {
        journey.Click(row.at);
      } else {
        journey.Escape();
      }
      ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    }
    const journeys::IndependentDrawing saved = Saved(journey);
    ASSERT_TRUE(saved.read) << saved.error;
    EXPECT_TRUE(saved.HoldsLine({row.at.x, row.at.y}, {row.at.x + 5000, row.at.y}, journeys::kClickTolerance))
        << saved.Describe();
  }
  const journeys::IndependentDrawing saved = Saved(journey);
  EXPECT_EQ(saved.lines.size(), 3u) << "an Escape pasted a copy:\n" << saved.Describe();
}

}  // namespace
