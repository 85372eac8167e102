// A drawing's comment through the real window: a JWC drawing opened from
// the recent files shows its file's comment in the save dialog; the comment
// edited there goes into the native file saved, which the open dialog then
// shows for the open drawing, and into the JWC file saved after it; each
// file read back holds the edited comment.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <string>

#include "exchange/jwc/jwc_file.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace {

using journeys::Journey;

// A JWC drawing with no figures and this comment, as another program
// wrote it.
std::filesystem::path WriteJwcDrawing(const Journey& journey, const char* name, const char* comment) {
  exchange::jwc::JwcFile file;
  file.comment = platform::Utf8ToCp932(comment);
  file.scale_denominator = 100;
  std::string bytes, error;
  EXPECT_TRUE(exchange::jwc::WriteJwcBytes(file, &bytes, &error)) << error;
  const std::filesystem::path path = journey.folder() / name;
  EXPECT_TRUE(platform::WriteFileAtomically(path, bytes));
  return path;
}

// The comment box of the dialog (the save dialog's edit, the open dialog's
// read-only field).
QLineEdit* CommentBox(QWidget* dialog, int id) {
  auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(box, nullptr) << "no comment box in " << dialog->windowTitle().toStdString();
  return box;
}

// 名前をつけて保存: the comment it proposes is kept in `shown`, then
// replaced by `comment`; the file type chosen, the file's path typed and
// Return. A format's write sheet, which opens while Return is handled, is
// answered with OK.
void SaveAs(Journey& journey, const std::filesystem::path& file, const char* type, const char* comment,
            QString* shown, bool write_sheet = false) {
  journey.AnswerNextDialog([&journey, file, type, comment, shown, write_sheet](QWidget* dialog) {
    QLineEdit* box = CommentBox(dialog, 1470);
    ASSERT_NE(box, nullptr);
    *shown = box->text();
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << "the save dialog never became active";
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromUtf8(comment));
    journeys::ChooseWithKeys(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), QString::fromUtf8(type));
    if (write_sheet)
      journeys::AnswerModalWithin([&journey](QWidget*) { journey.ClickDialogButton(QStringLiteral("OK")); });
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(file.string()));
    EXPECT_FALSE(dialog->isVisible()) << "Return left the save dialog open";
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
}

TEST(DrawingCommentJourney, AJwcDrawingsCommentIsShownEditedAndSavedInEveryForm) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path site = WriteJwcDrawing(journey, "SITE.JWC", "敷地図");
  journey.SetSetting("Recent File List", "File1", site.string());
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  // The JWC drawing opened from the file menu's recent files (after the
  // drawing the program opened), then its read sheet's OK.
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("2 ") + QString::fromStdString(site.string())});
  ASSERT_TRUE(journey.answers_used()) << "the JWC read sheet did not show";
  ASSERT_EQ(journey.DrawingPath(), site);

  const std::filesystem::path native = journey.folder() / "OUT.MPZ";
  const std::filesystem::path jwc = journey.folder() / "OUT.JWC";
  QString shown;
  SaveAs(journey, native, "ORVANE図面ﾌｧｲﾙ", "first floor", &shown);
  EXPECT_TRUE(journey.answers_used()) << "名前をつけて保存 showed no dialog";
  EXPECT_EQ(shown, QStringLiteral("敷地図")) << "the save dialog does not propose the file's comment";
  ASSERT_EQ(journey.DrawingPath(), native);

  // The open dialog shows the open drawing's comment for its file.
  QString listed;
  journey.AnswerNextDialog([&journey, &native, &listed](QWidget* dialog) {
    QLineEdit* box = CommentBox(dialog, 1512);
    ASSERT_NE(box, nullptr);
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(native.string()), false);
    // The field follows the picked file once the dialog has read it.
    journey.WaitUntil([box] { return box->text() == QStringLiteral("first floor"); });
    listed = box->text();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  EXPECT_TRUE(journey.answers_used()) << "ファイル/開く showed no dialog";
  EXPECT_EQ(listed, QStringLiteral("first floor"));

  // Saved as JWC through its write sheet with the comment edited again.
  SaveAs(journey, jwc, "JWCﾌｧｲﾙ", "second floor", &shown, /*write_sheet=*/true);
  EXPECT_TRUE(journey.answers_used()) << "the save dialog or the JWC write sheet did not show";
  EXPECT_EQ(shown, QStringLiteral("first floor")) << "the save dialog lost the comment saved before";
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();

  // Each file read back in a fresh drawing.
  {
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::OpenDrawing(native, &doc, &state));
    EXPECT_EQ(platform::Cp932ToUtf8(fileio::CommentOf(state)), "first floor");
  }
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(jwc.string(), &bytes)) << "no JWC file written";
  exchange::jwc::JwcFile back;
  ASSERT_TRUE(exchange::jwc::ReadJwcBytes(bytes, &back).ok);
  EXPECT_EQ(platform::Cp932ToUtf8(back.comment), "second floor");
}

}  // namespace
