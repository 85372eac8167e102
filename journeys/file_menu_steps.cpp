/*
 * Drives the save dialog and message boxes as a user would, and reads results back from outside
 * the program. The bool form of the save wraps its choice in a callback and hands it to the
 * callback form, which SavedAsPlainDrawing also reaches before rereading the file. Answers are set
 * up before the step that opens their dialog.
 */
#include "journeys/file_menu_steps.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <sstream>

#include "journeys/journey_steps.h"

namespace journeys {

void SaveAsThroughTheMenu(Journey& journey, const std::filesystem::path& file, const QString& type,
                          bool write_sheet, QString* write_sheet_title) {
  // Left empty when no write sheet is expected, so the other overload sets up no second answer.
  // With write_sheet it is set even if no title is wanted, since the sheet still needs its OK.
  std::function<void(QWidget*)> on_sheet;
  if (write_sheet)
    on_sheet = [write_sheet_title](QWidget* sheet) {
      if (write_sheet_title) *write_sheet_title = sheet->windowTitle();
    };
  // A std::function converts to bool only explicitly, so this picks the callback overload and does
  // not call itself.
  SaveAsThroughTheMenu(journey, file, type, on_sheet);
}

void SaveAsThroughTheMenu(Journey& journey, const std::filesystem::path& file, const QString& type,
                          const std::function<void(QWidget* sheet)>& on_sheet) {
  journey.AnswerNextDialog([&journey, file, type, on_sheet](QWidget* dialog) {
    ChooseWithKeys(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), type);
    // Set up before Return is typed, because the sheet opens while that key is still being
    // handled.
    if (on_sheet)
      AnswerModalWithin([&journey, on_sheet](QWidget* sheet) {
        on_sheet(sheet);
        journey.ClickDialogButton(QStringLiteral("OK"));
      });
    TypeFileNameAndReturn(dialog, QString::fromStdString(file.string()));
    EXPECT_FALSE(dialog->isVisible()) << "Return left the save dialog open";
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  EXPECT_TRUE(journey.answers_used()) << "名前をつけて保存 or the write sheet did not show";
  EXPECT_TRUE(DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == file && std::filesystem::exists(file); }))
      << "the drawing is not saved as " << file;
}

IndependentDrawing SavedAsPlainDrawing(Journey& journey, const char* name) {
  const std::filesystem::path file = journey.folder() / name;
  SaveAsThroughTheMenu(journey, file, QStringLiteral("ORVANE単一図面ﾌｧｲﾙ"), /*write_sheet=*/false);
  IndependentDrawing saved = ReadIndependently(file);
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

std::vector<double> NumbersPrintedBy(const char* script, const QStringList& arguments) {
  QProcess peer;
  peer.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
  std::vector<double> numbers;
  // waitForFinished is also false when Python never started; errorString then gives the reason.
  if (!peer.waitForFinished(60000) || peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
    peer.kill();
    ADD_FAILURE() << "the Python peer failed on " << arguments.join(' ').toStdString() << ": "
                  << QString::fromUtf8(peer.readAllStandardError()).toStdString() << peer.errorString().toStdString();
    return numbers;
  }
  std::istringstream out(peer.readAllStandardOutput().toStdString());
  // Reading stops at the first word that is not a number: "1.5 2 x 3" gives 1.5 and 2.
  for (double v = 0; out >> v;) numbers.push_back(v);
  return numbers;
}

// `told` is captured as a pointer, so the string must outlive the answer.
std::function<void(QWidget*)> KeepMessage(QString* told) {
  return [told](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "not a message: " << dialog->windowTitle().toStdString();
    *told = box->text();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr) << "the message has no OK: " << told->toStdString();
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  };
}

}  // namespace journeys
