// Opening drawings through the real window: ファイル > 開く picks a drawing
// with the open dialog's own widgets, and the file browser (ファイル >
// ファイル一覧) opens one from the folder chosen in its tree; the drawing
// comes up in a window of its own, takes an edit, and Ctrl+S writes the
// edit into that drawing's file.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

#include <cstring>
#include <vector>

#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "fileio/browser/browser_layout.h"
#include "fileio/browser/qt/browser_window.h"
#include "fileio/browser/qt/folder_tree.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "platform/cp932.h"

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

// Whether the whole window, frame and all, is on the screen it is shown on.
bool OnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  return screen && screen->geometry().contains(window->frameGeometry());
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
  // The drawing saved into the folder while the dialog shows it (as by
  // another program), its name typed before the list has caught up with
  // it, then 開く.
  kSavedMeanwhileTypedAndOpenButton,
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

// Whether a button's or menu item's text reads as `text` to a user: its
// mnemonic ("(&O)", "&") and trailing dots aside.
bool Reads(QString label, const QString& text) {
  label.remove(QLatin1Char('&'));
  while (label.endsWith(QLatin1Char('.'))) label.chop(1);
  return label == text || label.startsWith(text + QLatin1Char('('));
}

QAbstractButton* ButtonReading(QWidget* dialog, const QString& text) {
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->isVisible() && Reads(button->text(), text)) return button;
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
  } else if (row.pick == Pick::kSavedMeanwhileTypedAndOpenButton) {
    // The list has shown the folder; the file comes after, and its name is
    // typed before any event of the list's file-system thread is handled.
    QAbstractItemView* list = nullptr;
    ASSERT_TRUE(FileRow(dialog, QStringLiteral("TYPED.MPZ"), &list).isValid()) << "the list does not show the folder";
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    WriteDrawingWithComment(dialog->directory().filePath(file).toStdString(), row.comment, row.lines);
    QTest::keyClicks(name, file);
  } else {
    QAbstractItemView* list = nullptr;
    const QModelIndex index = FileRow(dialog, file, &list);
    ASSERT_TRUE(index.isValid()) << "the list does not show " << row.file;
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (row.pick == Pick::kListRowDoubleClicked) {
      // The comment shows as the row is picked.
      *comment = field->text();
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      return;
    }
  }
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
      // Named before the list knows the file (as when typed before the
      // folder's list has filled): the comment box shows what it shows for
      // the file once listed.
      {"LATE.MPZ", "saved meanwhile", 3, Pick::kSavedMeanwhileTypedAndOpenButton},
      {"LATE.MPX", "saved meanwhile, a single drawing", 2, Pick::kSavedMeanwhileTypedAndOpenButton, false},
  };
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  journey.SetSetting("General", "SnapMode", 0u);
  for (const OpenRow& row : rows)
    if (row.pick != Pick::kSavedMeanwhileTypedAndOpenButton)
      WriteDrawingWithComment(journey.folder() / row.file, row.comment, row.lines);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  journey.Start(plan);
  int windows = DrawingWindows(journey);
  ASSERT_EQ(windows, 1);

  for (const OpenRow& row : rows) {
    SCOPED_TRACE(row.file);
    const std::filesystem::path file = journey.folder() / row.file;
    QString title, comment;
    bool on_screen = false;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      title = dialog->windowTitle();
      on_screen = OnScreen(dialog);
      PickInOpenDialog(dialog, row, &comment);
    });
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
    ASSERT_TRUE(journey.answers_used()) << "the open dialog did not show";
    // The main window gets the activation back from the event loop once
    // the dialog has gone; until then no drawing window is the active one.
    journey.WaitUntil([&] { return DrawingWindows(journey) == windows + 1 && journey.DrawingPath() == file; });
    EXPECT_TRUE(on_screen) << "the open dialog reaches off the screen";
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
    if (file.extension() == ".MPX") {
      // The point where the click landed and the drawing's own lines, as
      // the independent reader reads the saved file.
      const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
      ASSERT_TRUE(saved.read) << saved.error;
      const journeys::DrawingPoint at = journey.Landed({20000, 20000});
      EXPECT_EQ(saved.points.size(), 1u) << saved.Describe();
      EXPECT_TRUE(saved.HoldsPoint({at.x, at.y})) << saved.Describe();
      EXPECT_EQ(saved.lines.size(), static_cast<std::size_t>(row.lines)) << saved.Describe();
      for (int i = 0; i < row.lines; ++i)
        EXPECT_TRUE(saved.HoldsLine({3000, 4000 + i * 1500.0}, {25000, 4000 + i * 1500.0})) << saved.Describe();
    }
  }
  EXPECT_EQ(Count(journey, plan, geometry::OBJ_POINT), 0) << "the first drawing took a point";
  const journeys::IndependentDrawing first = journeys::ReadIndependently(plan);
  ASSERT_TRUE(first.read) << first.error;
  EXPECT_TRUE(first.points.empty()) << "the first drawing took a point: " << first.Describe();
}

// --- The file browser.

fileio::browser::BrowserWindow* ShownBrowser() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* browser = qobject_cast<fileio::browser::BrowserWindow*>(w); browser && browser->isVisible())
      return browser;
  return nullptr;
}

// Goes down the folder tree to `folder` as a user does: the expander of
// every folder above it clicked (which lists its subfolders and loads
// nothing), then the folder itself clicked.
void ChooseFolderInTree(fileio::browser::BrowserWindow* browser, const std::filesystem::path& folder) {
  QTreeView* tree = browser->tree();
  auto* model = dynamic_cast<fileio::browser::FolderTreeModel*>(tree->model());
  ASSERT_NE(model, nullptr);
  std::vector<std::filesystem::path> steps;
  for (std::filesystem::path at = folder; ; at = at.parent_path()) {
    steps.insert(steps.begin(), at);
    if (at == at.root_path()) break;
  }
  QModelIndex parent;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    QModelIndex found;
    for (int row = 0; row < model->rowCount(parent) && !found.isValid(); ++row)
      if (model->PathOf(model->index(row, 0, parent)) == steps[k]) found = model->index(row, 0, parent);
    ASSERT_TRUE(found.isValid()) << "the tree does not show " << steps[k];
    tree->scrollTo(found);
    const QRect r = tree->visualRect(found);
    if (k + 1 < steps.size()) {
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                        QPoint(r.left() - tree->indentation() / 2, r.center().y()));
      ASSERT_TRUE(QTest::qWaitFor([&] { return tree->isExpanded(found); }, 2000))
          << "the expander of " << steps[k] << " did not open it";
    } else {
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    }
    parent = found;
  }
}

// The middle of the thumbnail that shows the drawing of that name.
QPoint ThumbnailOf(const fileio::browser::BrowserWindow* browser, const std::string& name) {
  namespace fb = fileio::browser;
  QWidget* grid = browser->grid();
  const fb::BrowserViewSettings& s = browser->settings();
  fb::ThumbnailGeometry thumb;
  thumb.width = s.thumb_width;
  thumb.height = s.thumb_height;
  const int line = grid->fontMetrics().height();
  const fb::GridLayout layout = fb::ComputeGridLayout(grid->width(), grid->height(), thumb, line, s.number_line != 0,
                                                      s.comment_line != 0, static_cast<int>(browser->order().size()));
  for (std::size_t p = 0; p < browser->order().size(); ++p) {
    const auto& texts = browser->entries()[browser->order()[p]].texts;
    if (platform::Cp932ToUtf8(texts[fb::kNameText]) != name) continue;
    const int position = static_cast<int>(p);
    const fb::Rect r = fb::PlaceItem(position % layout.columns, position / layout.columns, thumb, layout.text_block,
                                     line, s.number_line != 0)
                           .thumbnail;
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  ADD_FAILURE() << "the browser shows no thumbnail of " << name;
  return {};
}

// A user clicks the main window before typing into it, once the browser,
// from which a drawing was opened, has taken the activation back (the
// program passes it to the main window with the new drawing window and
// back to the browser from its event loop; a click before that would be
// undone by it).
void BackToMainWindow(Journey& journey, QWidget* browser) {
  if (browser) journey.WaitUntil([browser] { return QApplication::activeWindow() == browser; }, 2000);
  journeys::GiveActivationBack(journey);
}

// The browser opened from the file menu shows nothing until a folder is
// chosen in its tree; the chosen folder's drawings are listed, a
// double-clicked thumbnail and a report row opened through the browser's
// ファイル > 開く each open in a window of their own, an edit of the opened
// drawing goes into its file, and 終了 closes the browser.
TEST(OpenBrowseJourney, FileBrowserOpensDrawingsOfTheChosenFolder) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path drawings = journey.folder() / "drawings";
  std::filesystem::create_directories(drawings);
  WriteDrawingWithComment(drawings / "EAST.MPZ", "east wing", 2);
  WriteDrawingWithComment(drawings / "NORTH.MPZ", "north wing", 3);
  WriteDrawingWithComment(drawings / "SOUTH.MPX", "south wing", 4);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  int windows = DrawingWindows(journey);

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("ファイル一覧")});
  fileio::browser::BrowserWindow* browser = ShownBrowser();
  ASSERT_NE(browser, nullptr) << "no browser window came up";
  EXPECT_EQ(browser->windowTitle(), QStringLiteral("ﾌｧｲﾙ一覧 1"));
  EXPECT_TRUE(OnScreen(browser)) << "the browser reaches off the screen";
  EXPECT_TRUE(browser->entries().empty()) << "the browser lists a folder nobody chose";
  EXPECT_EQ(journey.running_command(), QString()) << "BROWSE still runs";

  ChooseFolderInTree(browser, drawings);
  journey.WaitUntil([&] { return browser->folder() == drawings && browser->entries().size() == 3; });
  ASSERT_EQ(browser->folder(), drawings);
  ASSERT_EQ(browser->entries().size(), 3u) << "the folder's drawings are not all listed";

  // A double-clicked thumbnail opens its drawing.
  const QPoint north = ThumbnailOf(browser, "NORTH.MPZ");
  QTest::mouseClick(browser->grid(), Qt::LeftButton, {}, north);
  EXPECT_TRUE(browser->status_bar()->currentMessage().endsWith(QStringLiteral("NORTH.MPZ")))
      << "the status bar shows " << browser->status_bar()->currentMessage().toStdString();
  QTest::mouseDClick(browser->grid(), Qt::LeftButton, {}, north);
  journey.WaitUntil([&] { return DrawingWindows(journey) == windows + 1; });
  BackToMainWindow(journey, browser);
  ASSERT_EQ(DrawingWindows(journey), ++windows) << "the double-clicked drawing did not open";
  ASSERT_EQ(journey.DrawingPath(), drawings / "NORTH.MPZ");
  journeys::RunSteps(journey, {Typed("POINT"), At(20000, 20000), Right()});
  journey.Save();
  EXPECT_EQ(Count(journey, drawings / "NORTH.MPZ", geometry::OBJ_POINT), 1);
  EXPECT_EQ(Count(journey, drawings / "NORTH.MPZ", geometry::OBJ_LINE), 3);

  // In the report, a clicked row opens through the browser's own menu.
  browser->activateWindow();
  QTest::qWaitForWindowActive(browser, 1000);
  journeys::WindowMenu(browser, QStringLiteral("表示"), QStringLiteral("リスト形式"));
  QTreeWidget* report = browser->report();
  journey.WaitUntil([report] { return report->isVisible() && report->topLevelItemCount() == 3; });
  ASSERT_TRUE(report->isVisible()) << "リスト形式 shows no report";
  QTreeWidgetItem* south = nullptr;
  for (int row = 0; row < report->topLevelItemCount(); ++row)
    if (report->topLevelItem(row)->text(0) == QStringLiteral("SOUTH.MPX")) south = report->topLevelItem(row);
  ASSERT_NE(south, nullptr) << "the report has no row SOUTH.MPX";
  EXPECT_EQ(south->text(1), QStringLiteral("south wing"));
  QTest::mouseClick(report->viewport(), Qt::LeftButton, {}, report->visualItemRect(south).center());
  journeys::WindowMenu(browser, QStringLiteral("ファイル"), QStringLiteral("開く"));
  journey.WaitUntil([&] { return DrawingWindows(journey) == windows + 1; });
  BackToMainWindow(journey, browser);
  ASSERT_EQ(DrawingWindows(journey), ++windows) << "the report's row did not open";
  EXPECT_EQ(journey.DrawingPath(), drawings / "SOUTH.MPX");
  EXPECT_EQ(journeys::LivePrimitives(*journey.frame().ActiveDocument(), geometry::OBJ_LINE).size(), 4u);

  browser->activateWindow();
  QTest::qWaitForWindowActive(browser, 1000);
  journeys::WindowMenu(browser, QStringLiteral("ファイル"), QStringLiteral("終了"));
  EXPECT_TRUE(journey.WaitUntil([] { return ShownBrowser() == nullptr; })) << "終了 left the browser open";

  // Typed BROWSE opens the browser again on the folder it last showed, in
  // the report it was left in.
  BackToMainWindow(journey, nullptr);
  journey.TypeLine(QStringLiteral("BROWSE"));
  browser = ShownBrowser();
  ASSERT_NE(browser, nullptr) << "typed BROWSE brought no browser";
  EXPECT_EQ(browser->windowTitle(), QStringLiteral("ﾌｧｲﾙ一覧 1")) << "the closed window's slot is not free again";
  journey.WaitUntil([&] { return browser->folder() == drawings && browser->entries().size() == 3; });
  EXPECT_EQ(browser->folder(), drawings);
  EXPECT_EQ(browser->entries().size(), 3u);
  EXPECT_TRUE(browser->report()->isVisible());
}

}  // namespace
