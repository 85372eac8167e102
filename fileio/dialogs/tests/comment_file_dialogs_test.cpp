/*
 * Runs the save and open dialogs as Qt widgets. The save tests follow the typed name, the comment
 * and the options from the start values to choice(). The open tests report selected files through
 * CurrentChanged and type into the name box, then look at the comment field, the type filter and
 * the open button. Modal dialogs do not appear: a runner set by the test works the options dialog
 * in their place.
 */
#include "fileio/dialogs/qt/comment_file_dialogs.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstring>
#include <fstream>
#include <vector>

#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "fileio/tests/test_drawings.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"

namespace fileio {
namespace {

const std::string kSaveFilter(platform::MessageText(40003));

TEST(CommentSaveDialog, FilterRenamesCommentAndOptions) {
  const auto folder = testing::TestFolder("CommentSaveDialog");
  SaveDialogChoice start;
  start.comment = platform::Utf8ToCp932("旧コメント");
  // The list is given to the dialog by value or copy of names here; the result is read back
  // through recent() once the options were accepted.
  RecentTables recent{"a.ini"};
  CommentSaveDialog dialog(nullptr, kSaveFilter, folder / "plan.mpz", 1, start, recent, nullptr);
  // Qt's own dialog is needed, because the added comment box and options button are child widgets,
  // which a native dialog cannot hold.
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog.TypedName().toStdString(), "plan.mpz");
  EXPECT_EQ(dialog.comment_edit()->text().toStdString(), "旧コメント");
  EXPECT_NE(dialog.findChild<QPushButton*>("id2017"), nullptr);

  // "DXFﾌｧｲﾙ(*.dxf)" is entry 7; the all-files entry changes nothing.
  dialog.selectNameFilter(dialog.nameFilters()[6]);
  // Selecting a filter in code does not send this signal, which Qt keeps for a choice by the user,
  // so the test sends it itself.
  emit dialog.filterSelected(dialog.nameFilters()[6]);
  EXPECT_EQ(dialog.TypedName().toStdString(), "plan.dxf");
  // FilterChosen counts from 1, unlike nameFilters(): entry 7 is nameFilters()[6], and 11 is the
  // all-files entry.
  dialog.FilterChosen(11);
  EXPECT_EQ(dialog.TypedName().toStdString(), "plan.dxf");

  // The options dialog, scripted: the compatible box on, then OK.
  ui::SetModalRunner([](ui::DialogModel& model) {
    // The runner has to open the model before it touches the controls, and PressButton(1) sets the
    // result that is returned as the dialog's answer.
    model.Open();
    model.UserSetChecked(save_options_control::kCompatible, true);
    model.UserSetText(save_options_control::kTableFile, "/t/b.ini");
    model.PressButton(1);
    return model.result();
  });
  // Typed before the options dialog runs, so the check of the comment below also shows that
  // accepting the options does not bring back the old one.
  dialog.comment_edit()->setText(QStringLiteral("新しいコメント"));
  dialog.options_button()->click();
  // The runner is global, so it is removed before another test can meet it.
  ui::SetModalRunner(nullptr);
  const SaveDialogChoice choice = dialog.choice();
  EXPECT_TRUE(choice.compatible);
  EXPECT_EQ(choice.table_file, "/t/b.ini");
  EXPECT_EQ(choice.comment, platform::Utf8ToCp932("新しいコメント"));
  EXPECT_EQ(dialog.recent()[0], "/t/b.ini");
  EXPECT_EQ(dialog.recent()[1], "a.ini");
}

// The comment follows the selection only while the box is ticked. Since the field is filled by
// CurrentChanged, the test reports the same file a second time after ticking. A file that is gone
// empties the field without a message, and no drawing stays open.
TEST(CommentOpenDialog, ShowsTheCommentWhileChecked) {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::SetAppProfile(&profile);
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  const auto folder = testing::TestFolder("CommentOpenDialog");
  SetProgramFolder(folder / "program");
  {
    document::COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(NewDrawing(&doc, &state));
    // Plain ASCII is the same in CP932, so this text needs no conversion.
    std::strcpy(state.settings.comment.data(), "ground floor");
    ASSERT_TRUE(SaveDrawing(folder / "plan.mpz", &doc, &state));
  }
  DrawingDocuments documents;
  CommentOpenDialog dialog(nullptr, std::string(platform::MessageText(kOpenFilterMessage)), false,
                           &documents);
  EXPECT_NE(dialog.findChild<QCheckBox*>("id1470"), nullptr);
  EXPECT_TRUE(dialog.comment_field()->isReadOnly());
  dialog.CurrentChanged(QString::fromStdString((folder / "plan.mpz").string()));
  EXPECT_EQ(dialog.comment_field()->text(), QString());
  dialog.show_check()->setChecked(true);
  EXPECT_TRUE(dialog.show_comment());
  dialog.CurrentChanged(QString::fromStdString((folder / "plan.mpz").string()));
  EXPECT_EQ(dialog.comment_field()->text(), QStringLiteral("ground floor"));
  dialog.CurrentChanged(QString::fromStdString((folder / "gone.mpz").string()));
  EXPECT_EQ(dialog.comment_field()->text(), QString());
  EXPECT_TRUE(documents.drawings().empty());
  EXPECT_TRUE(user.messages.empty());
  platform::SetAppProfile(nullptr);
}

// The files the chosen type lists, by their names: the comment box shows
// only theirs for a selected file.
TEST(CommentOpenDialog, ChosenTypeShowsTheFilesItLists) {
  DrawingDocuments documents;
  CommentOpenDialog dialog(nullptr, std::string(platform::MessageText(kOpenFilterMessage)), true,
                           &documents);
  const QStringList filters = dialog.nameFilters();
  // The cases use the first, the second and the last type. With three or more types these are
  // different entries and the indexes are in range.
  ASSERT_GE(filters.size(), 3);
  const struct {
    int filter;  // index into the dialog's file types
    const char* name;
    bool shown;
  } cases[] = {
      {0, "/d/plan.mpz", true},  {0, "/d/PLAN.MPZ", true},  {0, "/d/plan.mpx", false},
      {0, "/d/plan.mpz.bak", false}, {1, "/d/plan.mpx", true}, {1, "/d/PLAN.MPX", true},
      {1, "/d/plan.mpz", false}, {static_cast<int>(filters.size()) - 1, "/d/plan.mpx", true},
      {static_cast<int>(filters.size()) - 1, "/d/plan.mpz", true},
  };
  // The files do not exist: only the name is matched against the patterns of the type, ignoring
  // case. "plan.mpz.bak" contains the extension but does not end with it, so it is not listed.
  for (const auto& c : cases) {
    SCOPED_TRACE(filters[c.filter].toStdString() + " " + c.name);
    dialog.selectNameFilter(filters[c.filter]);
    EXPECT_EQ(dialog.ChosenTypeShows(QString::fromUtf8(c.name)), c.shown);
  }
}

// The open button follows the name typed into the name box: a file that
// exists can be opened whether or not the chosen type lists it; a name of
// nothing, or of a folder, is left to the dialog.
TEST(CommentOpenDialog, OpenButtonFollowsTheTypedFile) {
  const auto folder = testing::TestFolder("CommentOpenButton");
  std::filesystem::create_directories(folder / "sub");
  for (const char* name : {"plan.mpz", "single.mpx"}) {
    std::ofstream out(folder / name);
    out << "x";
  }
  DrawingDocuments documents;
  CommentOpenDialog dialog(nullptr, std::string(platform::MessageText(kOpenFilterMessage)), false,
                           &documents);
  dialog.setDirectory(QString::fromStdString(folder.string()));
  dialog.selectNameFilter(dialog.nameFilters().front());  // *.mpz
  // The dialog judges names against its list, which it fills once shown.
  dialog.show();
  // Qt reads the folder in the background and delivers the entries through the event loop, so
  // events are processed for 300 ms before a name is typed.
  QElapsedTimer shown;
  shown.start();
  while (shown.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // This is the object name Qt gives the name box in its own dialog. The assertion stops the test
  // if a Qt build names it otherwise.
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(dialog.open_button(), nullptr);
  struct Case {
    std::string typed;
    bool enabled;
  };
  // The chosen type is *.mpz, yet single.mpx enables the button, as a bare name and with its full
  // path. It comes again after gone.mpx to show that a disabled button is enabled once more.
  const std::vector<Case> cases = {
      {"single.mpx", true},
      {"plan.mpz", true},
      {(folder / "single.mpx").string(), true},
      {"gone.mpx", false},
      {"single.mpx", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // setText sends its change signal at once, so the button can be checked without processing
    // events.
    name->setText(QString::fromStdString(c.typed));
    EXPECT_EQ(dialog.open_button()->isEnabled(), c.enabled);
  }
  // The folder is Qt's to judge: what it gives stays.
  name->setText(QStringLiteral("gone.mpx"));
  // "sub" exists but is a folder, so it must not count as a file.
  name->setText(QStringLiteral("sub"));
  EXPECT_FALSE(dialog.TypedNameIsAFile());
}

}  // namespace
}  // namespace fileio
