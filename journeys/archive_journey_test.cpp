// Archives through the real window. ファイル/圧縮して保存 with ZIP chosen
// packs the active drawing, or every open drawing, into the archive named
// in its file dialog; its ｷｬﾝｾﾙ writes nothing. ファイル/解凍読込 lists the
// members of an archive made by Python's zipfile, and OK on the chosen member opens that drawing
// in a window of its own; キャンセル opens nothing; members an archive made
// elsewhere names in UTF-8 without its flag are listed and opened by those
// names. What went into the
// archive is taken out again by Python's zipfile and read with the
// independent reader.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/archive_commands.h"
#include "document/orvane_doc.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

// Python's zipfile: "list" prints the member names one a line, "extract"
// writes one member to a file, "make" packs a file under its own name.
QString Zip(const QStringList& args) {
  static const char* kScript =
      "import sys, zipfile\n"
      "what, archive = sys.argv[1], sys.argv[2]\n"
      "if what == 'list':\n"
      "    print('\\n'.join(zipfile.ZipFile(archive).namelist()))\n"
      "elif what == 'extract':\n"
      "    open(sys.argv[4], 'wb').write(zipfile.ZipFile(archive).read(sys.argv[3]))\n"
      "else:\n"
      "    import os\n"
      "    with zipfile.ZipFile(archive, 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "        z.write(sys.argv[3], os.path.basename(sys.argv[3]))\n";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(kScript)} + args);
  if (!python.waitForFinished(30000) || python.exitCode() != 0) {
    ADD_FAILURE() << "zipfile " << args.join(' ').toStdString() << ": " << python.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(python.readAllStandardOutput());
}

QString Path(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

void ClickButtonOf(QWidget* dialog, QDialogButtonBox::StandardButton which, const QString& text) {
  QPushButton* button = nullptr;
  if (auto* box = dialog->findChild<QDialogButtonBox*>()) button = box->button(which);
  if (!button)
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (journeys::PlainText(b->text()) == text) button = b;
  ASSERT_NE(button, nullptr) << "no " << text.toStdString() << " in " << dialog->windowTitle().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

// ファイル/解凍読込 answered by the dialogs queued (the archive's name, OK on
// a member of its list): the command ends and a window of its own opens the
// drawing whose title holds `title`; `windows` were open before.
void ExtrLoadOpens(journeys::Journey& journey, int windows, const QString& title) {
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("解凍読込")});
  ASSERT_TRUE(journey.answers_used()) << "解凍読込 showed no file dialog or no list";
  EXPECT_TRUE(journeys::CommandEnds(journey));
  ASSERT_TRUE(journey.WaitUntil([&] { return journeys::WindowTitlesInOpeningOrder(journey).size() == windows + 1; }))
      << "OK opened no drawing";
  EXPECT_TRUE(journeys::WindowTitlesInOpeningOrder(journey).last().contains(title))
      << journeys::WindowTitlesInOpeningOrder(journey).join(" | ").toStdString();
}

TEST(ArchiveJourney, CompSaveZipsTheActiveDrawing) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000, 4000, 25000, 4000, 0, 0);
    doc.AddCircle(30000, 9000, 2500, 0, 0);
  }));
  const std::filesystem::path archive = journey.folder() / "packed.zip";
  const QStringList menu = {QStringLiteral("ファイル"), QStringLiteral("圧縮して保存")};

  journey.Menu(menu);
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("圧縮保存"))) << journey.ActiveDialogTitle().toStdString();
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  EXPECT_TRUE(journeys::DialogsClosed(journey));

  // The file dialog's Cancel packs nothing and ends the command too.
  journey.Menu(menu);
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("圧縮保存")));
  journeys::ClickControl(journey, CCompSaveDlg::kZip);
  journeys::ClickControl(journey, CCompSaveDlg::kActiveDrawing);
  journey.AnswerNextDialog([](QWidget* dialog) { ClickButtonOf(dialog, QDialogButtonBox::Cancel, QStringLiteral("Cancel")); });
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.answers_used()) << "OK asked no archive name";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  EXPECT_FALSE(std::filesystem::exists(archive));

  journey.Menu(menu);
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("圧縮保存")));
  journeys::ClickControl(journey, CCompSaveDlg::kZip);
  journeys::ClickControl(journey, CCompSaveDlg::kActiveDrawing);
  journey.AnswerNextDialog([&archive](QWidget* dialog) { journeys::TypeFileNameAndReturn(dialog, Path(archive)); });
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.answers_used()) << "OK asked no archive name";
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(std::filesystem::exists(archive)) << "no archive was written";

  const QStringList members = Zip({QStringLiteral("list"), Path(archive)}).split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(members.contains(QStringLiteral("PLAN.MPX"))) << members.join(' ').toStdString();
  const std::filesystem::path unpacked = journey.folder() / "unpacked.mpx";
  Zip({QStringLiteral("extract"), Path(archive), QStringLiteral("PLAN.MPX"), Path(unpacked)});
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(unpacked);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({3000, 4000}, {25000, 4000})) << saved.Describe();
  EXPECT_TRUE(saved.HoldsCircle({30000, 9000}, 2500)) << saved.Describe();
  EXPECT_EQ(saved.lines.size() + saved.circles.size(), 2u) << saved.Describe();
}

// 現在開かれている図面を全て圧縮保存 packs every open drawing into the one
// archive, each under its own name.
TEST(ArchiveJourney, CompSaveOfAllOpenDrawingsPacksEachOne) {
  journeys::Journey journey(std::chrono::seconds(90));
  const std::filesystem::path first = journey.WriteDrawing("FIRST.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(1000, 1000, 9000, 1000, 0, 0);
  });
  const std::filesystem::path second = journey.WriteDrawing("SECOND.MPX", [](document::COrvaneDoc& doc) {
    doc.AddCircle(15000, 8000, 1200, 0, 0);
  });
  journey.Start(std::vector<std::filesystem::path>{first, second});
  const std::filesystem::path archive = journey.folder() / "both.zip";
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("圧縮して保存")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("圧縮保存")));
  journeys::ClickControl(journey, CCompSaveDlg::kZip);
  journeys::ClickControl(journey, CCompSaveDlg::kAllDrawings);
  journey.AnswerNextDialog([&archive](QWidget* dialog) { journeys::TypeFileNameAndReturn(dialog, Path(archive)); });
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.answers_used()) << "OK asked no archive name";
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ASSERT_TRUE(std::filesystem::exists(archive)) << "no archive was written";

  const QStringList members = Zip({QStringLiteral("list"), Path(archive)}).split('\n', Qt::SkipEmptyParts);
  ASSERT_TRUE(members.contains(QStringLiteral("FIRST.MPX")) && members.contains(QStringLiteral("SECOND.MPX")))
      << members.join(' ').toStdString();
  const std::filesystem::path one = journey.folder() / "one.mpx", two = journey.folder() / "two.mpx";
  Zip({QStringLiteral("extract"), Path(archive), QStringLiteral("FIRST.MPX"), Path(one)});
  Zip({QStringLiteral("extract"), Path(archive), QStringLiteral("SECOND.MPX"), Path(two)});
  const journeys::IndependentDrawing a = journeys::ReadIndependently(one), b = journeys::ReadIndependently(two);
  ASSERT_TRUE(a.read && b.read) << a.error << b.error;
  EXPECT_TRUE(a.HoldsLine({1000, 1000}, {9000, 1000})) << a.Describe();
  EXPECT_TRUE(a.circles.empty()) << a.Describe();
  EXPECT_TRUE(b.HoldsCircle({15000, 8000}, 1200)) << b.Describe();
  EXPECT_TRUE(b.lines.empty()) << b.Describe();
}

TEST(ArchiveJourney, ExtrLoadOpensTheChosenMemberOfAnArchive) {
  journeys::Journey journey(std::chrono::seconds(90));
  const std::filesystem::path inside = journey.WriteDrawing("INSIDE.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(5000, 15000, 35000, 15000, 0, 0);
  });
  const std::filesystem::path archive = journey.folder() / "plans.zip";
  Zip({QStringLiteral("make"), Path(archive), Path(inside)});
  std::filesystem::remove(inside);
  journey.Start(journey.WriteDrawing("START.MPX"));
  const QStringList menu = {QStringLiteral("ファイル"), QStringLiteral("解凍読込")};
  const int windows = journeys::WindowTitlesInOpeningOrder(journey).size();

  // The archive's list answered: its キャンセル, or its OK on the member.
  auto answer_list = [&journey, &archive](bool ok) {
    journey.AnswerNextDialog([&archive](QWidget* dialog) { journeys::TypeFileNameAndReturn(dialog, Path(archive)); });
    journey.AnswerNextDialog([ok, &archive](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("解凍読込 --- ") + Path(archive));
      auto* list = dialog->findChild<QTreeWidget*>();
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->topLevelItemCount(), 1);
      EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("INSIDE.MPX"));
      if (!ok) return ClickButtonOf(dialog, QDialogButtonBox::Cancel, QStringLiteral("キャンセル"));
      const QRect row = list->visualItemRect(list->topLevelItem(0));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
      ClickButtonOf(dialog, QDialogButtonBox::Ok, QStringLiteral("OK"));
    });
  };

  answer_list(false);
  journey.Menu(menu);
  ASSERT_TRUE(journey.answers_used()) << "解凍読込 showed no file dialog or no list";
  EXPECT_TRUE(journeys::CommandEnds(journey));
  EXPECT_EQ(journeys::WindowTitlesInOpeningOrder(journey).size(), windows) << "キャンセル opened a drawing";

  answer_list(true);
  ExtrLoadOpens(journey, windows, QStringLiteral("INSIDE"));
  // The opened drawing shows its line.
  EXPECT_TRUE(journey.ShowsFigureAt({20000, 15000}));
  EXPECT_FALSE(journey.ShowsFigureAt({20000, 25000}));
}

// An archive zipped on another system, whose member names are UTF-8 without
// the flag that says so: the list names the Japanese member and its folder
// beside the plain one, and OK on it opens that drawing with its figures.
TEST(ArchiveJourney, ExtrLoadOpensAMemberNamedInUnflaggedUtf8) {
  journeys::Journey journey(std::chrono::seconds(90));
  const std::filesystem::path kabe = journey.WriteDrawing("KABE.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddArc(20000.5, 15000.25, 4000.75, 10, 170, 0, 0), {3, 5, 0, 2, 1});
    journeys::GiveAttributes(doc, doc.AddLine(5000.25, 8000.5, 35000.75, 8000.5, 0, 0), {4, 2, 0, 1, 1});
  });
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(5000, 30000, 35000, 30000, 0, 0);
  });
  const std::filesystem::path archive = journey.folder() / "foreign.zip";
  static const char* kScript =
      "import sys, zipfile\n"
      "class Unflagged(zipfile.ZipInfo):\n"
      "    def _encodeFilenameFlags(self):\n"
      "        return self.filename.encode('utf-8'), self.flag_bits & ~0x800\n"
      "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "    for name, path in (('PLAN.MPX', sys.argv[2]), ('\u56f3\u9762/\u58c1.MPX', sys.argv[3])):\n"
      "        info = Unflagged(name)\n"
      "        info.compress_type = zipfile.ZIP_DEFLATED\n"
      "        z.writestr(info, open(path, 'rb').read())\n";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QString::fromUtf8(kScript), Path(archive), Path(plan), Path(kabe)});
  ASSERT_TRUE(python.waitForFinished(30000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
  std::filesystem::remove(kabe);
  std::filesystem::remove(plan);
  journey.Start(journey.WriteDrawing("START.MPX"));
  const int windows = journeys::WindowTitlesInOpeningOrder(journey).size();

  journey.AnswerNextDialog([&archive](QWidget* dialog) { journeys::TypeFileNameAndReturn(dialog, Path(archive)); });
  journey.AnswerNextDialog([](QWidget* dialog) {
    auto* list = dialog->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("PLAN.MPX"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("壁.MPX"));
    EXPECT_EQ(list->topLevelItem(1)->text(5), QStringLiteral("図面\\"));
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ClickButtonOf(dialog, QDialogButtonBox::Ok, QStringLiteral("OK"));
  });
  ExtrLoadOpens(journey, windows, QStringLiteral("壁"));
  // The opened drawing is the member chosen: its arc's top and its line,
  // and nothing where the plain member's line lies.
  EXPECT_TRUE(journey.ShowsFigureAt({20000.5, 19001}));
  EXPECT_TRUE(journey.ShowsFigureAt({20000, 8000.5}));
  EXPECT_FALSE(journey.ShowsFigureAt({20000, 30000}));
}

}  // namespace
