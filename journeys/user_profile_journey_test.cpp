// User management through the real window (ファイル/ユーザー管理): Escape
// closes it and writes nothing; 新規ﾕｰｻﾞｰ with a typed name writes the running settings
// as that user's profile, a REGEDIT4 text read back here line by line; 呼出
// on a profile written by hand brings its settings into the running
// program, so the time-shadow dialog then shows that profile's latitude.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/sunshadow/sun_dialogs.h"
#include "app/user_profile_dialog.h"
#include "journeys/journey_steps.h"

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
  journey.AnswerNextDialog([](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新規ユーザー名"));
    auto* name = dialog->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    journeys::TypeOver(name, QStringLiteral("alice"));
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("OK")) return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no OK in the name dialog";
  });
  journeys::ClickControl(journey, uc::kNew);
  ASSERT_TRUE(journey.answers_used()) << "新規ﾕｰｻﾞｰ asked no name";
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

}  // namespace
