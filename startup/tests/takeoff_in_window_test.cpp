// The quantity take-off through the real window: ADMASTER from the menu, a
// category and an item added in the master window, the window closed and
// the drawing holding the records; ADCOUNT on a selection writing a CSV
// file from its result dialog.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtGui/QAction>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <filesystem>

#include "analysis/takeoff/adding_count.h"
#include "analysis/takeoff/adding_master.h"
#include "analysis/takeoff/qt/takeoff_widgets.h"
#include "analysis/takeoff/takeoff_item_dialog.h"
#include "analysis/takeoff/takeoff_masters.h"
#include "analysis/takeoff/tests/takeoff_test_support.h"
#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "text/string_utils.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

using namespace analysis::takeoff;

// Exercises the quantity take-off from the main frame: editing masters, keeping window layouts,
// and counting a selection into a CSV file. The fixture points the global profile at the harness,
// registers commands and widgets, and supplies a scripted answer for the file question. Masters
// travel through the document, by LoadMasters and SaveMasters, while window places and column
// widths travel through the "Adding" section of the profile. Settings and masters therefore have
// to be in place before a command is dispatched, and results are read after the window has closed
// or the output button has been handled.
class TakeOffInWindowTest : public ::testing::Test {
 protected:
  TakeOffInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    RegisterTakeOffCommands();
    harness.app().CreateCommands();
    ui::InstallQtDialogs();
    // The first drawing command gets a red picture, the others none.
    RegisterTakeOffWidgets([](int id) {
      // A default QPixmap is null, which is what every id but the first choice's gets back.
      QPixmap picture;
      if (id == DrawCommandChoices().front().id) {
        picture = QPixmap(16, 16);
        picture.fill(Qt::red);
      }
      return picture;
    });
  }
  // The views and the global profile pointer are released while the harness, a member, is still
  // alive.
  ~TakeOffInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // Both texts must match exactly, with the "&" of the mnemonic and any trailing dots. Entries of
  // the bar without a menu are skipped, and nullptr means that no such item was found.
  static QAction* MenuItem(QMenuBar* bar, const QString& menu, const QString& item) {
    for (QAction* top : bar->actions()) {
      if (top->text() != menu || !top->menu()) continue;
      for (QAction* a : top->menu()->actions())
        if (a->text() == item) return a;
    }
    return nullptr;
  }

  command::testing::CommandHarness harness;
  // Its answer is the path given when the result dialog asks where to write, so it is set before
  // the output button is pressed.
  analysis::takeoff::testing::ScriptedFiles files;
};

TEST_F(TakeOffInWindowTest, MasterWindowFromTheMenuStoresWhatWasAdded) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  QAction* item = MenuItem(frame.menuBar(), QStringLiteral("補助(&P)"),
                           QStringLiteral("数量集計マスター管理(&M)..."));
  ASSERT_NE(item, nullptr);
  item->trigger();
  Settle();
  ui::DialogWidget* window = ShownDialog(CTakeOffMasterDlg::kTemplateId);
  ASSERT_NE(window, nullptr);
  auto* frame_widget = window->findChild<TakeOffMasterFrame*>();
  ASSERT_NE(frame_widget, nullptr);
  // An empty drawing starts with the root alone; the new category becomes its child.
  ASSERT_EQ(frame_widget->tree()->topLevelItemCount(), 1);

  // A category from the window's own menu, with the tree as the pane.
  QMenuBar* menus = frame_widget->findChild<QMenuBar*>();
  ASSERT_NE(menus, nullptr);
  frame_widget->tree()->setFocus();
  QAction* add_category = MenuItem(menus, QStringLiteral("マスター管理(&M)"), QStringLiteral("分類追加(&A)"));
  ASSERT_NE(add_category, nullptr);
  add_category->trigger();
  Settle();
  ASSERT_EQ(frame_widget->tree()->topLevelItem(0)->childCount(), 1);
  // The new category is made current so that the item added next goes into it, which the stored
  // category at the end confirms.
  frame_widget->tree()->setCurrentItem(frame_widget->tree()->topLevelItem(0)->child(0));
  Settle();

  frame_widget->Command(CTakeOffMasterDlg::kAddItem);
  Settle();
  ui::DialogWidget* item_dialog = ShownDialog(CTakeOffItemDlg::kTemplateId);
  ASSERT_NE(item_dialog, nullptr);
  // The drawing-command list draws the command's picture before its text.
  auto* commands = qobject_cast<QComboBox*>(item_dialog->ControlWidget(CTakeOffItemDlg::kDrawCommand));
  ASSERT_NE(commands, nullptr);
  ASSERT_EQ(commands->count(), static_cast<int>(DrawCommandChoices().size()));
  // Row 0 has the red picture and row 1 has none, so the pair shows that red pixels come from the
  // picture and not from the delegate's own drawing.
  for (int row : {0, 1}) {
    // The delegate is painted directly into an image, without opening the popup. The state is
    // enabled but not selected, so no highlight colour covers the row, and the rectangle matches
    // the image size.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 16);
    option.state = QStyle::State_Enabled;
    option.font = commands->font();
    QImage drawn(200, 16, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    commands->itemDelegate()->paint(&painter, option, commands->model()->index(row, 0));
    // Painting has to be finished before the image is read.
    painter.end();
    int red = 0;
    // Only the left 40 columns are searched, where the picture stands before the text. A full 16
    // by 16 picture gives 256 red pixels, so the limit of 100 leaves room for margins or clipping.
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 16; ++y)
        if (drawn.pixel(x, y) == qRgb(255, 0, 0)) ++red;
    if (row == 0) {
      EXPECT_GT(red, 100) << "the first command's picture";
    } else {
      EXPECT_EQ(red, 0) << "a command without a picture";
    }
  }
  // The name and kind are entered through the dialog's model, and OK then hands them over as it
  // would after typing.
  item_dialog->model().UserSetText(CTakeOffItemDlg::kName, "Wall");
  item_dialog->model().UserSelect(CTakeOffItemDlg::kKind, 0);
  PressDialogButton(item_dialog, 1);
  Settle();
  // Window and frame are looked up again after the item dialog has closed, instead of trusting the
  // earlier pointers.
  window = ShownDialog(CTakeOffMasterDlg::kTemplateId);
  ASSERT_NE(window, nullptr);
  frame_widget = window->findChild<TakeOffMasterFrame*>();
  ASSERT_NE(frame_widget, nullptr);
  EXPECT_EQ(frame_widget->list()->rowCount(), 1);
  frame_widget->Command(CTakeOffMasterDlg::kClose);
  Settle();
  EXPECT_EQ(ShownDialog(CTakeOffMasterDlg::kTemplateId), nullptr);

  // Read from the document after the window is gone, so this proves that the masters were stored
  // there and not just held by the dialog.
  const TakeOffMasters stored = LoadMasters(doc);
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].name, "Wall");
  // Stored text is in CP932, so the expected name is converted before comparing; the leading "/"
  // is the root.
  EXPECT_EQ(stored.items[0].category, platform::Utf8ToCp932("/新規分類#1"));
}

TEST_F(TakeOffInWindowTest, MasterWindowKeepsItsLayoutInTheSettings) {
  platform::Profile& settings = harness.profile();
  // Width and place are written before the command opens the window, which reads them on opening.
  // Column numbers count from zero, so "ListColumn01" is the second column.
  settings.WriteInt("Adding", "ListColumn01", 222);
  settings.WriteInt("Adding", "DialogX", 40);
  settings.WriteInt("Adding", "DialogY", 50);
  settings.WriteInt("Adding", "DialogW", 700);
  settings.WriteInt("Adding", "DialogH", 500);
  CMainFrame frame(&harness.app());
  ASSERT_NE(OpenNewDrawingWindow(frame), nullptr);
  frame.DispatchCommand(CAddingMaster::kCommandId);
  Settle();
  ui::DialogWidget* window = ShownDialog(CTakeOffMasterDlg::kTemplateId);
  ASSERT_NE(window, nullptr);
  auto* frame_widget = window->findChild<TakeOffMasterFrame*>();
  ASSERT_NE(frame_widget, nullptr);
  // No width was saved for column 0, so it shows its default of 50 beside the saved 222.
  EXPECT_EQ(frame_widget->list()->columnWidth(0), 50);
  EXPECT_EQ(frame_widget->list()->columnWidth(1), 222);
  EXPECT_EQ(window->geometry(), QRect(40, 50, 700, 500));

  // One column and the geometry are changed while column 1 is left alone, so the checks cover both
  // a new value being saved and an old one surviving.
  frame_widget->list()->setColumnWidth(2, 123);
  window->setGeometry(60, 70, 900, 600);
  frame_widget->Command(CTakeOffMasterDlg::kClose);
  Settle();
  EXPECT_EQ(ShownDialog(CTakeOffMasterDlg::kTemplateId), nullptr);
  EXPECT_EQ(settings.GetInt("Adding", "ListColumn01", 0), 222);
  EXPECT_EQ(settings.GetInt("Adding", "ListColumn02", 0), 123);
  EXPECT_EQ(settings.GetInt("Adding", "DialogX", 0), 60);
  EXPECT_EQ(settings.GetInt("Adding", "DialogY", 0), 70);
  EXPECT_EQ(settings.GetInt("Adding", "DialogW", 0), 900);
  EXPECT_EQ(settings.GetInt("Adding", "DialogH", 0), 600);
  // The exact split between tree and list depends on the layout, so only a positive width is
  // required.
  EXPECT_GT(settings.GetInt("Adding", "TreeWidth", 0), 0);
  EXPECT_GT(settings.GetInt("Adding", "ListWidth", 0), 0);
}

TEST_F(TakeOffInWindowTest, CountOnASelectionWritesACsvFile) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  TakeOffMasterItem lines;
  // Item and masters both use "/", so the item sits directly in the root and needs no category of
  // its own.
  lines.category = "/";
  lines.name = "Lines";
  lines.id = "1";
  lines.count_kind = kCountPieces;
  TakeOffMasters masters;
  masters.items = {lines};
  masters.category = "/";
  SaveMasters(doc, masters);
  for (int i = 0; i < 3; ++i) {
    const int index = doc.AddLine(0, i * 10.0, 100, i * 10.0, 0, 0);
    ASSERT_GE(index, 0);
    // OR adds the selected flag and keeps the other bits of that byte. The index is used at once,
    // before Compact can move records.
    doc.RecordAt(index)->bytes[1] |= geometry::kFlagSelected;
  }
  doc.Compact();
  frame.DispatchCommand(CAddingCount::kCommandId);
  Settle();
  ui::DialogWidget* result = ShownDialog(CTakeOffResultDlg::kTemplateId);
  ASSERT_NE(result, nullptr);
  const auto dir = std::filesystem::temp_directory_path() / "takeoff_in_window_test";
  std::filesystem::create_directories(dir);
  files.answer = (dir / "count.csv").string();
  PressDialogButton(result, CTakeOffResultDlg::kFileOutput);
  Settle();
  std::string bytes;
  ASSERT_EQ(text::ReadTextFile(dir / "count.csv", &bytes), 0);
  // The row holds id, category, name, kind of count, an empty field and the total, each in quotes
  // and ended by CR LF. Three selected lines counted as pieces give "3". The file is compared as
  // CP932 bytes.
  EXPECT_NE(bytes.find("\"1\",\"/\",\"Lines\",\"" + platform::Utf8ToCp932("個数") + "\",\"\",\"3\"\r\n"),
            std::string::npos);
  // The list shows the six columns; a column the user widened and the
  // window's place are kept when the window is closed from its title bar.
  auto* list = result->findChild<TakeOffResultList*>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->columnCount(), 6);
  EXPECT_EQ(list->horizontalHeaderItem(5)->text(), QStringLiteral("集計値"));
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_EQ(list->item(0, 2)->text(), QStringLiteral("Lines"));
  EXPECT_TRUE(list->item(0, 5)->textAlignment() & Qt::AlignRight);
  list->setColumnWidth(2, 234);
  result->move(40, 50);
  result->close();
  Settle();
  // Keys count columns from zero with two digits: the widened column 2 is saved as 234, and the
  // untouched column 5 is saved too, at its width of 80.
  EXPECT_EQ(harness.profile().GetInt("Adding", "ResultListColumn02", 0), 234);
  EXPECT_EQ(harness.profile().GetInt("Adding", "ResultListColumn05", 0), 80);
  EXPECT_GT(harness.profile().GetInt("Adding", "ResultDialogW", 0), 0);
  EXPECT_EQ(ShownDialog(CTakeOffResultDlg::kTemplateId), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
