// User management through the real window (ファイル/ユーザー管理): Escape
// closes it and writes nothing; 新規ﾕｰｻﾞｰ with a typed name writes the running settings
// as that user's profile, a REGEDIT4 text read back here line by line; 呼出
// on a profile written by hand brings its settings into the running
// program, so the time-shadow dialog then shows that profile's latitude.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/sunshadow/sun_dialogs.h"
#include "app/user_profile_dialog.h"
#include "commands/text/text_replace_dialog.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "platform/cp932.h"

namespace {

namespace uc = app::user_profile_control;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The lines of the section `key` (the header's text) of a REGEDIT4 dump.
std::string SectionOf(const std::string& dump, const std::string& key) {
  const std::string header = "[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\" + key + "]\r\n";
  const std::size_t at = dump.find(header);
  if (at == std::string::npos) return {};
  const std::size_t end = dump.find("\r\n\r\n", at);
  return dump.substr(at, end == std::string::npos ? std::string::npos : end + 2 - at);
}

void OpenUserDialog(journeys::Journey& journey) {
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("ユーザー管理")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ユーザー管理"))) << journey.ActiveDialogTitle().toStdString();
}

void ClickUser(journeys::Journey& journey, const QString& name) {
  auto* list = qobject_cast<QListWidget*>(journeys::DialogControl(journey, uc::kList));
  ASSERT_NE(list, nullptr);
  const auto found = list->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << "no user " << name.toStdString() << " listed";
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
}

// 新規ﾕｰｻﾞｰ in the open user dialog, the name typed into the dialog it
// asks with and OK clicked there.
void AddNewUser(journeys::Journey& journey, const QString& user) {
  journey.AnswerNextDialog([user](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新規ユーザー名"));
    auto* name = dialog->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    journeys::TypeOver(name, user);
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("OK")) return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no OK in the name dialog";
  });
  journeys::ClickControl(journey, uc::kNew);
  ASSERT_TRUE(journey.answers_used()) << "新規ﾕｰｻﾞｰ asked no name";
}

TEST(UserProfileJourney, ANewUserKeepsTheSettingsAndLoadingAUserBringsItsSettingsBack) {
  journeys::Journey journey(std::chrono::seconds(90));
  const std::filesystem::path users = journey.folder() / "users";
  std::filesystem::create_directories(users);
  journey.SetSetting("General", "UserProfilePath", users.string());
  journey.SetSetting("Shadow", "Ido", "35.5");
  journey.Start(journey.WriteDrawing("START.MPX"));

  OpenUserDialog(journey);
  journey.Escape();
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  EXPECT_TRUE(std::filesystem::is_empty(users)) << "Escape wrote a profile";

  OpenUserDialog(journey);
  ASSERT_NO_FATAL_FAILURE(AddNewUser(journey, QStringLiteral("alice")));
  const std::filesystem::path alice = users / "alice.usr";
  ASSERT_TRUE(std::filesystem::exists(alice)) << "no profile of the new user";
  const std::string dump = FileText(alice);
  EXPECT_EQ(dump.substr(0, 10), "REGEDIT4\r\n");
  const std::string shadow = SectionOf(dump, "Shadow");
  EXPECT_NE(shadow.find("\r\n\"Ido\"=\"35.5\"\r\n"), std::string::npos) << shadow;
  const std::string general = SectionOf(dump, "General");
  EXPECT_NE(general.find("\r\n\"UserProfilePath\"=\"" + users.string() + "\"\r\n"), std::string::npos) << general;
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();

  // A profile written by hand, in the same layout.
  {
    std::ofstream bob(users / "bob.usr", std::ios::binary);
    bob << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\Shadow]\r\n\"Ido\"=\"42.25\"\r\n";
  }
  OpenUserDialog(journey);
  ClickUser(journey, QStringLiteral("bob"));
  journeys::ClickControl(journey, uc::kLoad);
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();

  journey.Menu({QStringLiteral("補助"), QStringLiteral("時刻日影図")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("時刻日影図")));
  auto* latitude = qobject_cast<QComboBox*>(journeys::DialogControl(journey, analysis::sunshadow::kLatitude));
  ASSERT_NE(latitude, nullptr);
  EXPECT_EQ(latitude->currentText(), QStringLiteral("42.25")) << "the loaded profile's latitude";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journeys::CommandEnds(journey));
}

// REPLACE's Japanese strings outlive the settings they are kept in: a
// replace-all of "扉" by "戸" changes the string of the one text holding
// it (on layer 5, colour 3, group 3, line type 2, width 3, at a fractional
// place) and nothing else in the saved drawing; a new user's profile then
// holds both strings as written (its REGEDIT4 text is CP932), and a
// hand-written profile whose search string is "窓", loaded with 呼出,
// brings "窓" to the top of REPLACE's search list.
TEST(UserProfileJourney, ReplaceStringsInJapaneseGoIntoAProfileAndComeBackAsWritten) {
  using commands::text::CTextReplaceDlg;
  journeys::Journey journey(std::chrono::seconds(120));
  const std::filesystem::path users = journey.folder() / "users";
  std::filesystem::create_directories(users);
  journey.SetSetting("General", "UserProfilePath", users.string());
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("ROOMS.MPX", [](document::COrvaneDoc& doc) {
    const int text = doc.AddText(platform::Utf8ToCp932("扉A"), 8700.5, 15000.25, 0);
    journeys::GiveAttributes(doc, text, {5, 3, 3, 2, 3});
    doc.AddText(platform::Utf8ToCp932("窓"), 20000, 20000, 0);
  }));
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");

  QString told;
  journey.AnswerNextDialog([&journey, &told](QWidget*) {
    journeys::TypeOverControl(journey, CTextReplaceDlg::kSearchText, "扉");
    journeys::TypeOverControl(journey, CTextReplaceDlg::kReplaceText, "戸");
    journeys::ClickControl(journey, CTextReplaceDlg::kTypes[2]);
    journeys::ClickControl(journey, CTextReplaceDlg::kTargets[1]);
    journeys::AnswerMessageBoxWithin(&told);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journeys::RunSteps(journey, {journeys::Typed("REPLACE")});
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ASSERT_TRUE(journey.answers_used()) << "REPLACE's dialog did not come up twice";
  EXPECT_EQ(told, QStringLiteral("1個の文字を置換しました."));
  journey.Save();
  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.OnlyBefore().empty() && diff.OnlyAfter().empty()) << diff.Describe();
  const auto changes = diff.FigureChanges();
  ASSERT_EQ(changes.size(), 1u) << diff.Describe();
  for (const auto& [field, values] : changes[0].fields) {
    EXPECT_TRUE(field == "text" || field.rfind("lines[", 0) == 0) << field << ":\n" << diff.Describe();
    if (field == "text") EXPECT_EQ(values.second.text, "戸A") << diff.Describe();
  }

  OpenUserDialog(journey);
  ASSERT_NO_FATAL_FAILURE(AddNewUser(journey, QStringLiteral("carol")));
  const std::string text = SectionOf(FileText(users / "carol.usr"), "Text");
  EXPECT_NE(text.find("\r\n\"FindListString0\"=\"" + platform::Utf8ToCp932("扉") + "\"\r\n"), std::string::npos)
      << platform::Cp932ToUtf8(text);
  EXPECT_NE(text.find("\r\n\"ReplaceListString0\"=\"" + platform::Utf8ToCp932("戸") + "\"\r\n"), std::string::npos)
      << platform::Cp932ToUtf8(text);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();

  {
    std::ofstream dave(users / "dave.usr", std::ios::binary);
    dave << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\Text]\r\n"
         << "\"FindListNumber\"=dword:00000001\r\n\"FindListString0\"=\"" << platform::Utf8ToCp932("窓") << "\"\r\n";
  }
  OpenUserDialog(journey);
  ClickUser(journey, QStringLiteral("dave"));
  journeys::ClickControl(journey, uc::kLoad);
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();

  QString listed;
  journey.AnswerNextDialog([&journey, &listed](QWidget*) {
    if (auto* search = qobject_cast<QComboBox*>(journeys::DialogControl(journey, CTextReplaceDlg::kSearchText)))
      listed = search->count() > 0 ? search->itemText(0) : QString();
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journeys::RunSteps(journey, {journeys::Typed("REPLACE")});
  ASSERT_TRUE(journey.answers_used()) << "REPLACE opened no dialog";
  EXPECT_EQ(listed, QStringLiteral("窓")) << "the loaded profile's search string";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
}

// The next message box answered with the button of that text; its text
// kept in `told`.
void AnswerBox(journeys::Journey& journey, const char* button, QString* told) {
  journey.AnswerNextDialog([button, told](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "not a message box: " << dialog->windowTitle().toStdString();
    *told = box->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text().remove(QLatin1Char('&')).startsWith(QString::fromUtf8(button)))
        return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no button " << button << " in " << told->toStdString();
  });
}

QStringList ListedUsers(journeys::Journey& journey) {
  QStringList names;
  auto* list = qobject_cast<QListWidget*>(journeys::DialogControl(journey, uc::kList));
  if (!list) return {QStringLiteral("(no list)")};
  for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
  // A renamed row keeps its place; refilling sorts.
  names.sort();
  return names;
}

// The label editor the list opened on its row, the new name typed and
// Return pressed.
void TypeLabel(journeys::Journey& journey, const QString& name) {
  auto* list = qobject_cast<QListWidget*>(journeys::DialogControl(journey, uc::kList));
  ASSERT_NE(list, nullptr);
  QLineEdit* editor = nullptr;
  ASSERT_TRUE(journey.WaitUntil([&] {
    editor = list->findChild<QLineEdit*>();
    return editor && editor->isVisible();
  })) << "the list edits no label";
  journeys::TypeOver(editor, name);
  const QPointer<QLineEdit> open(editor);
  QTest::keyClick(editor, Qt::Key_Return);
  // The list commits and closes its editor from the event loop.
  ASSERT_TRUE(journey.WaitUntil([&] { return !open || !open->isVisible(); })) << "Return left the label editor open";
}

// The list's keys go to the list.
void ListKey(journeys::Journey& journey, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  auto* list = qobject_cast<QListWidget*>(journeys::DialogControl(journey, uc::kList));
  ASSERT_NE(list, nullptr);
  QTest::keyClick(list, key, modifiers);
}

// Renaming edits the row's label: 名称変更 gives the profile file the new
// name; F2 onto a name that has a profile is refused with the message and
// changes neither file. Ctrl+C and Ctrl+V copy a profile to name~1, then
// name~2. ﾕｰｻﾞｰ削除 asks with the name: いいえ keeps the file, はい deletes
// it; the Delete key does the same.
TEST(UserProfileJourney, ProfilesAreRenamedCopiedAndDeletedAsFiles) {
  journeys::Journey journey(std::chrono::seconds(90));
  const std::filesystem::path users = journey.folder() / "users";
  std::filesystem::create_directories(users);
  const std::string carol_text =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\Shadow]\r\n\"Ido\"=\"31.5\"\r\n";
  const std::string dave_text =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\Shadow]\r\n\"Ido\"=\"43.0\"\r\n";
  std::ofstream(users / "carol.usr", std::ios::binary) << carol_text;
  std::ofstream(users / "dave.usr", std::ios::binary) << dave_text;
  journey.SetSetting("General", "UserProfilePath", users.string());
  journey.Start(journey.WriteDrawing("START.MPX"));
  OpenUserDialog(journey);

  {
    SCOPED_TRACE("名称変更");
    ClickUser(journey, QStringLiteral("carol"));
    journeys::ClickControl(journey, uc::kRename);
    ASSERT_NO_FATAL_FAILURE(TypeLabel(journey, QStringLiteral("erin")));
    EXPECT_FALSE(std::filesystem::exists(users / "carol.usr")) << "the old profile stays";
    EXPECT_EQ(FileText(users / "erin.usr"), carol_text);
    EXPECT_TRUE(ListedUsers(journey).contains(QStringLiteral("erin"))) << ListedUsers(journey).join(", ").toStdString();
    EXPECT_FALSE(ListedUsers(journey).contains(QStringLiteral("carol"))) << ListedUsers(journey).join(", ").toStdString();
  }
  {
    SCOPED_TRACE("F2 onto a listed name");
    ClickUser(journey, QStringLiteral("erin"));
    QString told;
    AnswerBox(journey, "OK", &told);
    ASSERT_NO_FATAL_FAILURE(ListKey(journey, Qt::Key_F2));
    ASSERT_NO_FATAL_FAILURE(TypeLabel(journey, QStringLiteral("dave")));
    ASSERT_TRUE(journey.answers_used()) << "the refused name told nothing";
    EXPECT_EQ(told, QStringLiteral("ユーザー名の変更に失敗しました."));
    EXPECT_EQ(FileText(users / "erin.usr"), carol_text);
    EXPECT_EQ(FileText(users / "dave.usr"), dave_text);
    EXPECT_EQ(ListedUsers(journey), (QStringList{QStringLiteral("dave"), QStringLiteral("erin")}));
  }
  {
    SCOPED_TRACE("Ctrl+C, Ctrl+V");
    ClickUser(journey, QStringLiteral("dave"));
    ASSERT_NO_FATAL_FAILURE(ListKey(journey, Qt::Key_C, Qt::ControlModifier));
    ASSERT_NO_FATAL_FAILURE(ListKey(journey, Qt::Key_V, Qt::ControlModifier));
    ASSERT_NO_FATAL_FAILURE(ListKey(journey, Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(FileText(users / "dave~1.usr"), dave_text);
    EXPECT_EQ(FileText(users / "dave~2.usr"), dave_text);
    EXPECT_EQ(ListedUsers(journey), (QStringList{QStringLiteral("dave"), QStringLiteral("dave~1"),
                                                 QStringLiteral("dave~2"), QStringLiteral("erin")}));
  }
  {
    SCOPED_TRACE("ﾕｰｻﾞｰ削除");
    for (const char* answer : {"いいえ", "はい"}) {
      ClickUser(journey, QStringLiteral("dave~1"));
      QString told;
      AnswerBox(journey, answer, &told);
      journeys::ClickControl(journey, uc::kDelete);
      ASSERT_TRUE(journey.answers_used()) << "ﾕｰｻﾞｰ削除 asked nothing";
      EXPECT_EQ(told, QStringLiteral("ユーザーを削除します.よろしいですか？\n[dave~1]"));
      EXPECT_EQ(std::filesystem::exists(users / "dave~1.usr"), std::string(answer) == "いいえ") << answer;
    }
    ClickUser(journey, QStringLiteral("dave~2"));
    QString told;
    AnswerBox(journey, "はい", &told);
    ASSERT_NO_FATAL_FAILURE(ListKey(journey, Qt::Key_Delete));
    ASSERT_TRUE(journey.answers_used()) << "the Delete key asked nothing";
    EXPECT_FALSE(std::filesystem::exists(users / "dave~2.usr"));
    EXPECT_EQ(ListedUsers(journey), (QStringList{QStringLiteral("dave"), QStringLiteral("erin")}));
    EXPECT_EQ(FileText(users / "dave.usr"), dave_text) << "deleting a copy touched its original";
  }
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
}

}  // namespace
