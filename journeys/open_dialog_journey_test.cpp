// The open dialog through the real window: the drawing a user moves to in
// its file list shows its comment while "ｺﾒﾝﾄ表示" is ticked.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>

#include <cstring>

#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

// A drawing saved with its comment, as a user saved it earlier.
void WriteDrawingWithComment(const std::filesystem::path& path, const char* comment) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::NewDrawing(&doc, &state));
  std::strncpy(state.settings.comment.data(), comment, state.settings.comment.size() - 1);
  ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state, /*remember=*/false));
}

// The row of the file list that names the file, clicked as a user clicks it.
bool ClickFileInList(QFileDialog* dialog, const QString& name) {
  for (QAbstractItemView* list : dialog->findChildren<QAbstractItemView*>()) {
    if (!list->isVisible() || !list->model()) continue;
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
      const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
      if (index.data().toString() != name) continue;
      list->scrollTo(index);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
      return true;
    }
  }
  return false;
}

TEST(OpenDialogJourney, TheDrawingMovedToShowsItsComment) {
  journeys::Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  WriteDrawingWithComment(journey.folder() / "DEMO.MPZ", "demo drawing");
  WriteDrawingWithComment(journey.folder() / "OTHER.MPZ", "other drawing");
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  QStringList shown;
  bool ticked = false;
  journey.AnswerNextDialog([&](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    ASSERT_NE(dialog, nullptr) << widget->windowTitle().toStdString();
    auto* check = dialog->findChild<QCheckBox*>(QStringLiteral("id1470"));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("id1512"));
    ASSERT_NE(check, nullptr);
    ASSERT_NE(field, nullptr);
    ticked = check->isChecked();
    // The folder's list fills from a file-system watcher thread; the
    // comment field follows the picked file once the dialog has read it.
    const auto comment_becomes = [&journey, field](const char* comment) {
      journey.WaitUntil([field, comment] { return field->text() == QString::fromUtf8(comment); }, 5000);
      return field->text();
    };
    journey.WaitUntil([dialog] { return ClickFileInList(dialog, QStringLiteral("DEMO.MPZ")); }, 5000);
    shown << comment_becomes("demo drawing");
    ClickFileInList(dialog, QStringLiteral("OTHER.MPZ"));
    shown << comment_becomes("other drawing");
    // A name typed into the name box picks its file as well: a click into
    // the box, Ctrl+A and the name, as a user types it.
    journeys::TypeFileNameAndReturn(dialog, QStringLiteral("DEMO.MPZ"), /*press_return=*/false);
    shown << comment_becomes("demo drawing");
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog did not show";
  EXPECT_TRUE(ticked) << "the comment switch starts off";
  EXPECT_EQ(shown, QStringList({QStringLiteral("demo drawing"), QStringLiteral("other drawing"),
                                QStringLiteral("demo drawing")}));
}

}  // namespace
