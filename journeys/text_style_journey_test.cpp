// Registering and setting up text styles through the real window: the style
// list of スタイル登録 with its new style, its settings and its close, the
// size dialog it opens on a style, a text given the style through
// サイズ変更, and the text following the style's new values; the drawing
// saved with Ctrl+S and read back.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMessageBox>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/main_window.h"
#include "app/text_style.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "journeys/styled_drawings.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace {

using journeys::AddStyledTexts;
using journeys::Answer;
using journeys::At;
using journeys::MenuItem;
using journeys::NamedStyle;
using journeys::Running;
using journeys::TextOf;
using journeys::TypeOverControl;
using journeys::WriteWithOwnStyles;

// The rows of a list of the shown dialog.
QAbstractItemView* ListControl(const journeys::Journey& journey, int id) {
  auto* list = qobject_cast<QAbstractItemView*>(journeys::DialogControl(journey, id));
  if (!list) {
    if (QWidget* control = journeys::DialogControl(journey, id)) list = control->findChild<QAbstractItemView*>();
  }
  return list;
}

QStringList Rows(const journeys::Journey& journey, int id) {
  QStringList rows;
  if (QAbstractItemView* list = ListControl(journey, id))
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
      rows << list->model()->index(row, 0, list->rootIndex()).data().toString();
  return rows;
}

// The row of a list that names the style, clicked.
void ClickStyleRow(const journeys::Journey& journey, const QString& name, int id = ::text::kSlList) {
  QAbstractItemView* list = ListControl(journey, id);
  ASSERT_NE(list, nullptr) << "no style list in \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  QStringList seen;
  for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
    const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
    seen << index.data().toString();
    if (index.data().toString() != name) continue;
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
    return;
  }
  ADD_FAILURE() << "no style " << name.toStdString() << " among: " << seen.join(", ").toStdString();
}

// The size dialog on the style: its height typed, then the button.
void AnswerSizeDialog(journeys::Journey& journey, const char* height, const char* button, QString* title) {
  journey.AnswerNextDialog([&journey, height, button, title](QWidget* dialog) {
    *title = dialog->windowTitle();
    journeys::ExpectDialogOnTheScreen(dialog);
    EXPECT_EQ(journeys::DialogControl(journey, ::text::kTsFromDrawing), nullptr)
        << "the size dialog of a registered style offers 図面から";
    TypeOverControl(journey, ::text::kTsHeight, height);
    journey.ClickDialogButton(QString::fromUtf8(button));
  });
}

// The command ends on the last answer (from the event loop, where the
// dialog it closed goes): waited for, then no command runs.
void ExpectNoCommandLeft(journeys::Journey& journey, const char* last) {
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.running_command().isEmpty(); }))
      << last << " left " << journey.running_command().toStdString();
}

// The character height of the saved text of that string, as the
// independent reader reads the saved file (a failure when there is not
// exactly one such text).
double SavedHeight(const std::filesystem::path& file, const std::string& string) {
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
  EXPECT_TRUE(saved.read) << saved.error;
  std::vector<double> heights;
  for (const journeys::SavedText& text : saved.texts)
    if (text.string == string) heights.push_back(text.char_height);
  EXPECT_EQ(heights.size(), 1u) << "saved texts \"" << string << "\" in:\n" << saved.Describe();
  return heights.empty() ? 0 : heights.front();
}

double RegisteredHeight(const document::COrvaneDoc& doc, const char* name) {
  const int slot = doc.FindTextStyle(name);
  if (slot < 1) {
    ADD_FAILURE() << "the drawing keeps no style " << name;
    return 0;
  }
  document::TextStyle style;
  doc.CopyTextStyle(slot, &style);
  return ::text::StyleDouble(style, ::text::style_field::kHeight);
}

// スタイル登録: 新規 names a style JTITLE, whose size dialog gives it 5;
// 閉じる ends. サイズ変更 gives AB that style. スタイル登録 again: the
// style's 設定 with 9 and OK, then 設定 with 3 and キャンセル, then 閉じる:
// AB follows the 9 and keeps it over the cancelled 3; CD, without the
// style, keeps its height. The saved drawing carries the style at 9.
TEST(TextStyleJourney, RegisteredStyleIsSetUpAndItsTextsFollowIt) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("STYLES.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("AB", 5000, 5000, 0);
    doc.AddText("CD", 5000, 10000, 0);
  }));
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  const double cd_height = TextOf(*before, "CD").height;
  ASSERT_NE(cd_height, 5);
  ASSERT_NE(cd_height, 9);

  QString list_title, size_title;
  journey.AnswerNextDialog([&journey, &list_title](QWidget* dialog) {
    list_title = dialog->windowTitle();
    journeys::ExpectDialogOnTheScreen(dialog);
    // The name is asked in a modal dialog of its own.
    journeys::AnswerModalWithin([&journey](QWidget* ask) {
      journeys::ExpectDialogOnTheScreen(ask);
      TypeOverControl(journey, ::text::kSrName, "JTITLE");
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journey.ClickDialogButton(QStringLiteral("新規"));
  });
  AnswerSizeDialog(journey, "5", "OK", &size_title);
  journey.AnswerNextDialogWith(QStringLiteral("閉じる"));
  journeys::RunSteps(journey, {MenuItem("文字/スタイル登録")});
  // Each dialog shows from the event loop after the one before closed.
  ASSERT_TRUE(journey.answers_used()) << "the list, the name, the size dialog and the list again did not all show";
  EXPECT_EQ(list_title, QStringLiteral("文字スタイルの設定"));
  ExpectNoCommandLeft(journey, "閉じる");

  // The style given to AB through サイズ変更's style list.
  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    journeys::ChooseWithKeys(journeys::DialogControl(journey, ::text::kTsStyleList), QStringLiteral("JTITLE"));
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {MenuItem("文字/サイズ変更")});
  // The pick waits for the answer: a click into the view while the dialog
  // is shown is its OK, before the style was chosen.
  ASSERT_TRUE(journey.answers_used()) << "サイズ変更 opened no dialog";
  journeys::RunSteps(journey, {At(5100, 5100), Running(), Answer("キャンセル"), journeys::Right()});
  ExpectNoCommandLeft(journey, "キャンセル");
  journey.Save();
  auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_DOUBLE_EQ(TextOf(*back, "AB").height, 5) << "AB did not take the style";
  EXPECT_DOUBLE_EQ(SavedHeight(journey.DrawingPath(), "AB"), 5) << "AB did not take the style";

  auto edit_row = [&journey](QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    ClickStyleRow(journey, QStringLiteral("JTITLE"));
    journey.ClickDialogButton(QStringLiteral("設定"));
  };
  journey.AnswerNextDialog(edit_row);
  AnswerSizeDialog(journey, "9", "OK", &size_title);
  journey.AnswerNextDialog(edit_row);
  AnswerSizeDialog(journey, "3", "キャンセル", &size_title);
  journey.AnswerNextDialogWith(QStringLiteral("閉じる"));
  journeys::RunSteps(journey, {MenuItem("文字/スタイル登録")});
  // Each dialog shows from the event loop after the one before closed.
  ASSERT_TRUE(journey.answers_used()) << "the list did not come back after each size dialog";
  ExpectNoCommandLeft(journey, "閉じる");

  journey.Save();
  back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_DOUBLE_EQ(TextOf(*back, "AB").height, 9) << "the text of the style did not follow its new height";
  EXPECT_DOUBLE_EQ(TextOf(*back, "AB").x, 5000);
  EXPECT_DOUBLE_EQ(TextOf(*back, "CD").height, cd_height) << "a text without the style changed";
  EXPECT_DOUBLE_EQ(RegisteredHeight(*back, "JTITLE"), 9);
  EXPECT_DOUBLE_EQ(SavedHeight(journey.DrawingPath(), "AB"), 9) << "the text of the style did not follow its new height";
  EXPECT_DOUBLE_EQ(SavedHeight(journey.DrawingPath(), "CD"), cd_height) << "a text without the style changed";
}

// The registered style a text of the drawing was written with (empty when
// it has none).
std::string StyleOfText(const document::COrvaneDoc& doc, const std::string& string) {
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(doc, geometry::OBJ_TEXT)) {
    std::string shown;
    int breaks = 0;
    doc.GetTextString(r, &shown, &breaks);
    if (shown != string) continue;
    const int slot = geometry::Get(r, geometry::fields::text::style);
    document::TextStyle style;
    return slot >= 1 && doc.CopyTextStyle(slot, &style) == slot ? style.name() : std::string();
  }
  ADD_FAILURE() << "no text " << string;
  return {};
}

// A modal question that a click opens: its text kept, the button clicked.
void AnswerQuestion(journeys::Journey& journey, const char* button, QString* asked) {
  journeys::AnswerModalWithin([&journey, button, asked](QWidget* box) {
    auto* question = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(question, nullptr) << "no question but \"" << box->windowTitle().toStdString() << "\"";
    *asked = question->text();
    journey.ClickDialogButton(QString::fromUtf8(button));
  });
}

// The name asked for in a dialog of its own: its title kept, the name typed,
// OK.
void AnswerName(journeys::Journey& journey, const char* name, QString* title) {
  journeys::AnswerModalWithin([&journey, name, title](QWidget* ask) {
    *title = ask->windowTitle();
    journeys::ExpectDialogOnTheScreen(ask);
    TypeOverControl(journey, ::text::kSrName, name);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
}

// スタイル登録 from its menu, its style list worked by the queued answer,
// which closes it.
void RunStyleRegistration(journeys::Journey& journey) {
  journeys::RunSteps(journey, {MenuItem("文字/スタイル登録")});
  ASSERT_TRUE(journey.answers_used()) << "the style list did not show";
  ExpectNoCommandLeft(journey, "閉じる");
}

// The row's name, which the list edits in place, typed over and Return (or
// the key given).
void TypeOverLabel(journeys::Journey& journey, const char* name, Qt::Key end = Qt::Key_Return) {
  QAbstractItemView* list = ListControl(journey, ::text::kSlList);
  ASSERT_NE(list, nullptr) << "no style list";
  QPointer<QLineEdit> editor;
  for (QLineEdit* edit : list->findChildren<QLineEdit*>())
    if (edit->isVisible()) editor = edit;
  ASSERT_NE(editor, nullptr) << "the style's name is not edited in the list";
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, QString::fromUtf8(name));
  QTest::keyClick(editor, end);
  // The edited name is taken once the editor has closed.
  EXPECT_TRUE(journey.WaitUntil([&editor] { return !editor || !editor->isVisible(); }))
      << "the name's editor stays open after the key";
}

// The style list of スタイル登録 on styles that texts use: 削除 of ALPHA
// asks and, with はい, deletes it; the Delete key on GAMMA asks too and
// いいえ keeps it. 変更 edits BETA's name in the list, DELTA and Return
// rename it, the list staying open; F2 on GAMMA and Escape keep its name
// and the list; F2 and "delta" on GAMMA, a name that
// differs from DELTA only in case, are refused with the beep. The
// saved drawing no longer has ALPHA, and its text keeps its height without
// the style; BETA's text follows the style under its new name.
TEST(TextStyleJourney, StyleListDeletesAndRenamesStylesInUse) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path drawing = WriteWithOwnStyles(journey, "STYLELIST.MPX", [](document::COrvaneDoc& doc) {
    AddStyledTexts(doc, {{"ALPHA", 700}, {"BETA", 900}, {"GAMMA", 1100}}, 5000);
  });
  journey.Start(drawing);
  {
    const auto before = journey.ReadBack(drawing);
    ASSERT_NE(before, nullptr);
    for (const char* name : {"ALPHA", "BETA", "GAMMA"})
      ASSERT_EQ(StyleOfText(*before, std::string(name) + "-TEXT"), name) << "the fixture's text has no style";
  }

  QString delete_asked, key_asked;
  QStringList after_delete, after_key, after_rename, after_escape, after_refused;
  bool rename_kept_open = false, escape_kept_open = false;
  int beeps_before_refusal = 0, beeps_after_refusal = 0;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    ClickStyleRow(journey, QStringLiteral("ALPHA"));
    AnswerQuestion(journey, "はい", &delete_asked);
    journey.ClickDialogButton(QStringLiteral("削除"));
    after_delete = Rows(journey, ::text::kSlList);

    ClickStyleRow(journey, QStringLiteral("GAMMA"));
    AnswerQuestion(journey, "いいえ", &key_asked);
    QTest::keyClick(ListControl(journey, ::text::kSlList), Qt::Key_Delete);
    after_key = Rows(journey, ::text::kSlList);

    ClickStyleRow(journey, QStringLiteral("BETA"));
    journey.ClickDialogButton(QStringLiteral("変更"));
    TypeOverLabel(journey, "DELTA");
    after_rename = Rows(journey, ::text::kSlList);
    rename_kept_open = dialog->isVisible();

    ClickStyleRow(journey, QStringLiteral("GAMMA"));
    QTest::keyClick(ListControl(journey, ::text::kSlList), Qt::Key_F2);
    TypeOverLabel(journey, "OMEGA", Qt::Key_Escape);
    after_escape = Rows(journey, ::text::kSlList);
    escape_kept_open = dialog->isVisible();

    ClickStyleRow(journey, QStringLiteral("GAMMA"));
    beeps_before_refusal = journey.beeps();
    QTest::keyClick(ListControl(journey, ::text::kSlList), Qt::Key_F2);
    TypeOverLabel(journey, "delta");
    beeps_after_refusal = journey.beeps();
    after_refused = Rows(journey, ::text::kSlList);
    journey.ClickDialogButton(QStringLiteral("閉じる"));
  });
  RunStyleRegistration(journey);

  EXPECT_EQ(delete_asked, QStringLiteral("文字スタイル[ALPHA]を削除しますか？\n削除するとすべての図面データのスタイル属性がクリア"
                                         "されます。\nまた、変更したものを元に戻すことはできません。"));
  EXPECT_TRUE(key_asked.startsWith(QStringLiteral("文字スタイル[GAMMA]を削除しますか？"))) << key_asked.toStdString();
  EXPECT_EQ(after_delete, (QStringList{QStringLiteral("BETA"), QStringLiteral("GAMMA")}));
  EXPECT_EQ(after_key, (QStringList{QStringLiteral("BETA"), QStringLiteral("GAMMA")})) << "いいえ deleted the style";
  EXPECT_EQ(after_rename, (QStringList{QStringLiteral("DELTA"), QStringLiteral("GAMMA")}));
  EXPECT_TRUE(rename_kept_open) << "Return after the new name closed the style list";
  EXPECT_EQ(after_escape, (QStringList{QStringLiteral("DELTA"), QStringLiteral("GAMMA")})) << "Escape renamed the style";
  EXPECT_TRUE(escape_kept_open) << "Escape in the name closed the style list";
  EXPECT_EQ(after_refused, (QStringList{QStringLiteral("DELTA"), QStringLiteral("GAMMA")}));
  EXPECT_GT(beeps_after_refusal, beeps_before_refusal) << "the name of another style in other letter case was not refused";

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_LT(back->FindTextStyle("ALPHA"), 1) << "the deleted style was saved";
  EXPECT_EQ(StyleOfText(*back, "ALPHA-TEXT"), "") << "the text keeps the deleted style";
  EXPECT_DOUBLE_EQ(TextOf(*back, "ALPHA-TEXT").height, 700) << "the text of the deleted style lost its height";
  EXPECT_EQ(StyleOfText(*back, "BETA-TEXT"), "DELTA");
  EXPECT_DOUBLE_EQ(RegisteredHeight(*back, "DELTA"), 900);
  EXPECT_EQ(StyleOfText(*back, "GAMMA-TEXT"), "GAMMA");
  EXPECT_DOUBLE_EQ(RegisteredHeight(*back, "GAMMA"), 1100);
  EXPECT_DOUBLE_EQ(SavedHeight(journey.DrawingPath(), "ALPHA-TEXT"), 700) << "the text of the deleted style lost its height";
  EXPECT_DOUBLE_EQ(SavedHeight(journey.DrawingPath(), "BETA-TEXT"), 900);
  EXPECT_DOUBLE_EQ(SavedHeight(journey.DrawingPath(), "GAMMA-TEXT"), 1100);
}

// A drawing file chosen in the program's file dialog, which opens in the
// file's folder: its name typed and Return.
void ChooseFile(QWidget* dialog, const std::filesystem::path& file, QString* title) {
  *title = dialog->windowTitle();
  journeys::ExpectDialogOnTheScreen(dialog);
  auto* files = qobject_cast<QFileDialog*>(dialog);
  ASSERT_NE(files, nullptr) << "\"" << title->toStdString() << "\" is no file dialog";
  EXPECT_EQ(files->directory().path(), QString::fromStdString(file.parent_path().string()));
  QLineEdit* name = journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(file.filename().string()));
  EXPECT_FALSE(dialog->isVisible()) << "the typed file was not taken: "
                                    << (name ? name->text().toStdString() : std::string());
}

// ｲﾝﾎﾟｰﾄ of the style list: a closed drawing's styles listed, IMPORTED
// copied over as it is; GAMMA, which the drawing has with other values,
// asks, and いいえ gives the copy the name asked for, GAMMA2; the drawing's
// own GAMMA and its text stay as they were. No window of the source is left
// behind, and the saved drawing keeps the copies.
TEST(TextStyleJourney, StyleImportCopiesAndRenamesTheStylesOfAnotherDrawing) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  // The import's file dialog starts in the folder it was last closed in.
  journey.SetSetting("Text", "StyleImportPath", journey.folder().string());
  const std::filesystem::path source = WriteWithOwnStyles(journey, "SOURCE.MPZ", [](document::COrvaneDoc& doc) {
    AddStyledTexts(doc, {{"IMPORTED", 1300}, {"GAMMA", 2000}}, 5000);
  });
  journey.Start(WriteWithOwnStyles(journey, "TARGET.MPX", [](document::COrvaneDoc& doc) {
    AddStyledTexts(doc, {{"GAMMA", 1100}}, 5000);
  }));

  QString import_title, file_title, clash_asked, rename_title;
  QStringList source_rows, registered_rows, list_rows;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::AnswerModalWithin([&](QWidget* import) {
      import_title = import->windowTitle();
      journeys::ExpectDialogOnTheScreen(import);
      journeys::AnswerModalWithin([&](QWidget* files) { ChooseFile(files, source, &file_title); });
      journey.ClickDialogButton(QStringLiteral("ファイルを開く"));
      source_rows = Rows(journey, ::text::kSiSource);
      ClickStyleRow(journey, QStringLiteral("IMPORTED"), ::text::kSiSource);
      journey.ClickDialogButton(QStringLiteral(">> コピー >>"));
      ClickStyleRow(journey, QStringLiteral("GAMMA"), ::text::kSiSource);
      journeys::AnswerModalWithin([&](QWidget* box) {
        auto* question = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(question, nullptr) << "no question but \"" << box->windowTitle().toStdString() << "\"";
        clash_asked = question->text();
        AnswerName(journey, "GAMMA2", &rename_title);
        journey.ClickDialogButton(QStringLiteral("いいえ"));
      });
      journey.ClickDialogButton(QStringLiteral(">> コピー >>"));
      registered_rows = Rows(journey, ::text::kSiRegistered);
      journey.ClickDialogButton(QStringLiteral("閉じる"));
    });
    journey.ClickDialogButton(QStringLiteral("ｲﾝﾎﾟｰﾄ"));
    list_rows = Rows(journey, ::text::kSlList);
    journey.ClickDialogButton(QStringLiteral("閉じる"));
  });
  RunStyleRegistration(journey);

  EXPECT_EQ(import_title, QStringLiteral("文字スタイルのインポート"));
  EXPECT_EQ(source_rows, (QStringList{QStringLiteral("GAMMA"), QStringLiteral("IMPORTED")}))
      << "file dialog: " << file_title.toStdString();
  EXPECT_EQ(clash_asked, QStringLiteral("同名のスタイルがあります。\n上書きするなら[はい]を、名前を変更するなら［いいえ］を押してください。"));
  EXPECT_EQ(rename_title, QStringLiteral("スタイル名の変更"));
  const QStringList copied{QStringLiteral("GAMMA"), QStringLiteral("GAMMA2"), QStringLiteral("IMPORTED")};
  EXPECT_EQ(registered_rows, copied);
  EXPECT_EQ(list_rows, copied) << "the style list was not refilled after the import";
  EXPECT_EQ(journey.frame().mdi_area()->subWindowList().size(), 1) << "the source drawing was left open";

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_DOUBLE_EQ(RegisteredHeight(*back, "IMPORTED"), 1300);
  EXPECT_DOUBLE_EQ(RegisteredHeight(*back, "GAMMA2"), 2000);
  EXPECT_DOUBLE_EQ(RegisteredHeight(*back, "GAMMA"), 1100) << "いいえ replaced the drawing's own style";
  EXPECT_EQ(StyleOfText(*back, "GAMMA-TEXT"), "GAMMA");
  EXPECT_DOUBLE_EQ(TextOf(*back, "GAMMA-TEXT").height, 1100);
  EXPECT_DOUBLE_EQ(SavedHeight(journey.DrawingPath(), "GAMMA-TEXT"), 1100);
}

}  // namespace
