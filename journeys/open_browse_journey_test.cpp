// Opening drawings through the real window: ファイル > 開く picks a drawing
// with the open dialog's own widgets, and the file browser opens one from
// its folder; the drawing comes up in a window of its own, takes an edit,
// and Ctrl+S writes the edit into that drawing's file.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <cstring>
#include <vector>

#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Journey;
using journeys::Right;
using journeys::Typed;

// A drawing of `lines` lines saved with its comment, as a user saved it.
void WriteDrawingWithComment(const std::filesystem::path& path, const char* comment, int lines) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::NewDrawing(&doc, &state));
  std::strncpy(state.settings.comment.data(), comment, state.settings.comment.size() - 1);
  for (int i = 0; i < lines; ++i) doc.AddLine(3000, 4000 + i * 1500.0, 25000, 4000 + i * 1500.0, 0, 0);
  ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state, /*remember=*/false));
}

// The figures of a type in the drawing file. A compound drawing open in a
// window is held by it against a second opening, so a copy is read.
int Count(const Journey& journey, const std::filesystem::path& file, int type) {
  const std::filesystem::path copy = journey.folder() / "readback" / file.filename();
  std::error_code error;
  std::filesystem::create_directories(copy.parent_path(), error);
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, error);
  EXPECT_FALSE(error) << file;
  const auto back = journey.ReadBack(copy);
  return back ? static_cast<int>(journeys::LivePrimitives(*back, type).size()) : -1;
}

int DrawingWindows(const Journey& journey) {
  return static_cast<int>(journey.frame().mdi_area()->subWindowList().size());
}

// The ways a user picks a drawing in the open dialog.
enum class Pick {
  kTypedNameAndOpenButton,  // the name typed into the name box, then 開く
  kTypedNameAndReturn,      // the name typed into the name box, then Return
  kListRowAndOpenButton,    // the file's row clicked in the list, then 開く
  kListRowDoubleClicked,    // the file's row double-clicked
};

struct OpenRow {
  const char* file;
  const char* comment;
  int lines;
  Pick pick;
  // The comment box while the drawing is chosen: a name the list does not
  // show under the chosen file type selects no row, and shows nothing.
  bool shows_comment = true;
};

// The row of the file list that names the file, once the list has
// settled: it fills and sorts itself from a file-system watcher thread,
// and a user clicks a row when the rows have stopped moving.
QModelIndex FileRow(QFileDialog* dialog, const QString& name, QAbstractItemView** in) {
  auto find = [&]() -> QModelIndex {
    for (QAbstractItemView* list : dialog->findChildren<QAbstractItemView*>()) {
      if (!list->isVisible() || !list->model()) continue;
      for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
        if (index.data().toString() != name) continue;
        *in = list;
        return index;
      }
    }
    return {};
  };
  int steady = 0, last_row = -1, last_count = -1;
  for (int attempt = 0; attempt < 250 && steady < 10; ++attempt) {
    QTest::qWait(20);
    const QModelIndex index = find();
    const int count = index.isValid() ? (*in)->model()->rowCount((*in)->rootIndex()) : -1;
    steady = index.isValid() && index.row() == last_row && count == last_count ? steady + 1 : 0;
    last_row = index.isValid() ? index.row() : -1;
    last_count = count;
  }
  const QModelIndex index = find();
  if (index.isValid()) (*in)->scrollTo(index);
  return index;
}

// The button of the dialog a user reads as `text`.
QAbstractButton* ButtonReading(QWidget* dialog, const QString& text) {
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    QString label = button->text();
    label.remove(QLatin1Char('&'));
    if (button->isVisible() && (label == text || label.startsWith(text + QLatin1Char('(')))) return button;
  }
  return nullptr;
}

void PickInOpenDialog(QWidget* widget, const OpenRow& row, QString* comment) {
  auto* dialog = qobject_cast<QFileDialog*>(widget);
  ASSERT_NE(dialog, nullptr) << "not the open dialog: " << widget->windowTitle().toStdString();
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("id1512"));
  ASSERT_NE(name, nullptr) << "the open dialog has no name box";
  ASSERT_NE(field, nullptr) << "the open dialog has no comment box";
  const QString file = QString::fromUtf8(row.file);
  if (row.pick == Pick::kTypedNameAndOpenButton || row.pick == Pick::kTypedNameAndReturn) {
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, file);
  } else {
    QAbstractItemView* list = nullptr;
    const QModelIndex index = FileRow(dialog, file, &list);
    ASSERT_TRUE(index.isValid()) << "the list does not show " << row.file;
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (row.pick == Pick::kListRowDoubleClicked) {
      QTest::qWait(30);
        *comment = field->text();
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return;
    }
  }
  QTest::qWait(50);
  *comment = field->text();
  if (row.pick == Pick::kTypedNameAndReturn) {
    QTest::keyClick(name, Qt::Key_Return);
    return;
  }
  QAbstractButton* open = ButtonReading(dialog, QStringLiteral("開く"));
  ASSERT_NE(open, nullptr) << "the open dialog has no button 開く";
  ASSERT_TRUE(open->isEnabled()) << "開く is greyed with " << row.file << " chosen";
  QTest::mouseClick(open, Qt::LeftButton, {}, open->rect().center());
}

// Each drawing is picked in the open dialog in its own way, opens in a
// window of its own showing its comment on the way, takes a point, and
// Ctrl+S writes the point into that drawing's file alone.
TEST(OpenBrowseJourney, OpenDialogOpensThePickedDrawingInANewWindow) {
  const std::vector<OpenRow> rows = {
      {"TYPED.MPZ", "typed and opened", 3, Pick::kTypedNameAndOpenButton},
      {"RETURN.MPZ", "typed and returned", 4, Pick::kTypedNameAndReturn},
      {"CLICKED.MPZ", "clicked and opened", 5, Pick::kListRowAndOpenButton},
      {"DOUBLE.MPZ", "double-clicked", 6, Pick::kListRowDoubleClicked},
      {"SINGLE.MPX", "a single drawing", 2, Pick::kTypedNameAndOpenButton, false},
  };
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  journey.SetSetting("General", "SnapMode", 0u);
  for (const OpenRow& row : rows) WriteDrawingWithComment(journey.folder() / row.file, row.comment, row.lines);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  journey.Start(plan);
  int windows = DrawingWindows(journey);
  ASSERT_EQ(windows, 1);

  for (const OpenRow& row : rows) {
    SCOPED_TRACE(row.file);
    const std::filesystem::path file = journey.folder() / row.file;
    QString title, comment;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      title = dialog->windowTitle();
      PickInOpenDialog(dialog, row, &comment);
    });
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
    journey.Settle(200);
    ASSERT_TRUE(journey.answers_used()) << "the open dialog did not show";
    EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a dialog stays open";
    EXPECT_EQ(comment, row.shows_comment ? QString::fromUtf8(row.comment) : QString()) << "the comment box";
    ASSERT_EQ(DrawingWindows(journey), ++windows) << "the drawing did not open in a window of its own";
    ASSERT_EQ(journey.DrawingPath(), file) << "the opened drawing is not the active one";
    EXPECT_EQ(journeys::LivePrimitives(*journey.frame().ActiveDocument(), geometry::OBJ_LINE).size(),
              static_cast<std::size_t>(row.lines));

    journeys::RunSteps(journey, {Typed("POINT"), At(20000, 20000), Right()});
    journey.Save();
    EXPECT_EQ(Count(journey, file, geometry::OBJ_POINT), 1);
    EXPECT_EQ(Count(journey, file, geometry::OBJ_LINE), row.lines);
  }
  EXPECT_EQ(Count(journey, plan, geometry::OBJ_POINT), 0) << "the first drawing took a point";
}

}  // namespace
