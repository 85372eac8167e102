// The file menu's copy and picture saves, the help menu and the work plane,
// each checked from outside the program: the copy read back by the
// independent reader, the picture file by Pillow, what the help items hand
// to the desktop by a stand-in opener first on PATH, the About box's texts,
// and the work plane's kind and origin in the saved drawing's header.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/file_menu_steps.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

void WaitIdle(Journey& journey) {
  journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
}

journeys::IndependentDrawing SavedNow(Journey& journey) {
  journey.Save();
  journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

// The text and buttons of the message box that comes up next; the button
// of `answer` is clicked.
struct ToldBox {
  QString text;
  QStringList buttons;
  bool shown = false;
};
void AnswerBox(Journey& journey, const QString& answer, ToldBox* told) {
  journey.AnswerNextDialog([&journey, answer, told](QWidget* dialog) {
    told->shown = true;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      told->text = box->text();
      for (QAbstractButton* button : box->buttons()) told->buttons << journeys::PlainText(button->text());
    }
    journey.ClickDialogButton(answer);
  });
}

// 別名で保存: the copy holds what was drawn, while the open drawing keeps its
// own name, its title and its unsaved changes (closing it still asks);
// キャンセル writes nothing.
TEST(SaveCopyJourney, TheCopyHoldsTheDrawingAndTheOpenOneStaysAsItWas) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  journey.Start(plan);
  journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::At(4000, 6000), journeys::At(21000, 9000),
                               journeys::Right(), journeys::Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey, 3000));
  const DrawingPoint from = journey.Landed({4000, 6000}), to = journey.Landed({21000, 9000});
  const QString title = journey.frame().windowTitle();

  {
    SCOPED_TRACE("キャンセル in the copy's dialog");
    bool cancelled = false;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      journeys::TypeFileNameAndReturn(dialog, QString::fromStdString((journey.folder() / "NEVER.MPX").string()),
                                      /*press_return=*/false);
      journey.ClickDialogButton(QStringLiteral("キャンセル"));
      cancelled = true;
    });
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("別名で保存")});
    ASSERT_TRUE(journey.answers_used()) << "no dialog for the copy";
    EXPECT_TRUE(cancelled);
    WaitIdle(journey);
    EXPECT_FALSE(std::filesystem::exists(journey.folder() / "NEVER.MPX"));
  }
  const std::filesystem::path copy = journey.folder() / "COPY.MPX";
  {
    SCOPED_TRACE("the copy saved under a typed name");
    journey.AnswerNextDialog([&](QWidget* dialog) {
      journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(copy.string()));
    });
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("別名で保存")});
    ASSERT_TRUE(journey.answers_used()) << "no dialog for the copy";
    EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
    ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(copy); }, 5000)) << "no copy written";
  }
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(copy);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({from.x, from.y}, {to.x, to.y})) << saved.Describe();
  EXPECT_EQ(journey.DrawingPath(), plan);
  EXPECT_EQ(journey.frame().windowTitle(), title);
  const journeys::IndependentDrawing own = journeys::ReadIndependently(plan);
  ASSERT_TRUE(own.read) << own.error;
  EXPECT_TRUE(own.lines.empty()) << "the copy went into the open drawing's own file";

  // The drawing's change is still unsaved: closing it asks.
  ToldBox asked;
  AnswerBox(journey, QStringLiteral("いいえ"), &asked);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  EXPECT_TRUE(journey.answers_used(3000)) << "closing the drawing did not ask about its changes";
  EXPECT_TRUE(asked.shown);
}

// 別名で保存 as DXF, through the write sheet: the copy holds the line drawn
// (ezdxf reads it), while the open drawing keeps its name and its unsaved
// change, so that closing it still asks, and its own file keeps its arc.
TEST(SaveCopyJourney, ACopyInAnotherFormatLeavesTheChangeUnsaved) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddArc(30000.5, 12000.25, 2500.75, 30.5, 150.25, 0, 0), {7, 3, 2, 3, 2});
  });
  const std::filesystem::path as_opened = journey.folder() / "AS_OPENED.MPX";
  std::filesystem::copy_file(plan, as_opened);
  journey.Start(plan);
  journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::At(4000.25, 6000.5), journeys::At(21000.75, 9000.25),
                               journeys::Right(), journeys::Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey, 3000));
  const DrawingPoint from = journey.Landed({4000.25, 6000.5});
  const QString title = journey.frame().windowTitle();

  const std::filesystem::path copy = journey.folder() / "COPY.DXF";
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::ChooseWithKeys(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), QStringLiteral("DXFﾌｧｲﾙ"));
    journeys::AnswerModalWithin([&journey](QWidget*) { journey.ClickDialogButton(QStringLiteral("OK")); });
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(copy.string()));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("別名で保存")});
  ASSERT_TRUE(journey.answers_used()) << "no dialog or write sheet for the copy";
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(copy); }, 5000)) << "no copy written";
  const std::vector<double> read = journeys::NumbersPrintedBy(
      "import sys, ezdxf\n"
      "lines = ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')\n"
      "print(len(lines))\n"
      "for e in lines: print(e.dxf.start.x, e.dxf.start.y)\n",
      QStringList{QString::fromStdString(copy.string())});
  ASSERT_EQ(read.size(), 3u) << "ezdxf read no single line in the copy";
  EXPECT_NEAR(read[1], from.x, 1e-6);
  EXPECT_NEAR(read[2], from.y, 1e-6);
  EXPECT_EQ(journey.DrawingPath(), plan);
  EXPECT_EQ(journey.frame().windowTitle(), title);
  EXPECT_TRUE(journeys::IndependentDiff(as_opened, plan).same()) << "the copy went into the open drawing's own file";

  ToldBox asked;
  AnswerBox(journey, QStringLiteral("キャンセル"), &asked);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  EXPECT_TRUE(journey.answers_used(3000)) << "closing the drawing did not ask about its change";
  EXPECT_EQ(asked.text, QStringLiteral("PLAN.MPX への変更を保存しますか?"));
  EXPECT_EQ(journey.frame().mdi_area()->subWindowList().size(), 1) << "キャンセル closed the window";
  EXPECT_TRUE(journey.frame().ActiveDocument() && journey.frame().ActiveDocument()->IsModified());
}

// The numbers Pillow reads from a picture file: its width and height, then
// the red, green and blue of each pixel asked for ("x,y").
std::vector<double> PictureRead(const std::filesystem::path& file, const QStringList& pixels) {
  return journeys::NumbersPrintedBy(
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1]).convert('RGB')\n"
      "print(im.size[0], im.size[1])\n"
      "for a in sys.argv[2:]:\n"
      "    x, y = map(int, a.split(','))\n"
      "    print(*im.getpixel((x, y)))\n",
      QStringList{QString::fromStdString(file.string())} + pixels);
}

// 画像で保存 with 表示画面を保存: the file is the view's picture, pixel for
// pixel where a line runs and where nothing is; キャンセル writes nothing.
TEST(SaveImageJourney, TheShownPictureIsWritten) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord across = journeys::LineRecord(doc, 2000, 20000, 50000, 20000);
    doc.AddPrimitive(1, &across);
  }));
  journey.Settle();
  ASSERT_TRUE(journey.ShowsFigureAt({26000, 20000})) << "the line does not show";

  {
    SCOPED_TRACE("キャンセル");
    journey.AnswerNextDialog([&](QWidget*) { journey.ClickDialogButton(QStringLiteral("キャンセル")); });
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("画像で保存")});
    ASSERT_TRUE(journey.answers_used()) << "no picture dialog";
    WaitIdle(journey);
    EXPECT_EQ(journey.running_command(), QString());
    for (const auto& entry : std::filesystem::directory_iterator(journey.folder()))
      EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
  }

  const std::filesystem::path file = journey.folder() / "SHOWN.bmp";
  const QImage shown = journey.ViewPicture();
  journey.AnswerNextDialog([&](QWidget* dialog) {
    auto* display = dialog->findChild<QCheckBox*>(QStringLiteral("display"));
    ASSERT_NE(display, nullptr) << "no 表示画面を保存 box";
    QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, QPoint(4, display->height() / 2));
    EXPECT_TRUE(display->isChecked());
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(file.string()));
  });
  journey.TypeLine(QStringLiteral("SAVEIMAGE"));
  ASSERT_TRUE(journey.answers_used()) << "no picture dialog";
  WaitIdle(journey);
  ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(file); }, 10000)) << "no picture written";

  int lx = 0, ly = 0, ex = 0, ey = 0;
  journey.ViewPixel({26000, 20000}, &lx, &ly);
  journey.ViewPixel({26000, 30000}, &ex, &ey);
  QStringList asked;
  for (int dy = -2; dy <= 2; ++dy) asked << QStringLiteral("%1,%2").arg(lx).arg(ly + dy);
  asked << QStringLiteral("%1,%2").arg(ex).arg(ey);
  const std::vector<double> read = PictureRead(file, asked);
  ASSERT_EQ(read.size(), 2u + 3u * asked.size());
  EXPECT_EQ(read[0], shown.width());
  EXPECT_EQ(read[1], shown.height());
  auto colour_at = [&](int row) {
    return std::array<int, 3>{static_cast<int>(read[2 + 3 * row]), static_cast<int>(read[3 + 3 * row]),
                              static_cast<int>(read[4 + 3 * row])};
  };
  auto view_colour = [&](int x, int y) {
    const QColor c = shown.pixelColor(x, y);
    return std::array<int, 3>{c.red(), c.green(), c.blue()};
  };
  const std::array<int, 3> empty = colour_at(static_cast<int>(asked.size()) - 1);
  EXPECT_EQ(empty, view_colour(ex, ey)) << "the empty place differs from the view";
  bool line_seen = false;
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(colour_at(row), view_colour(lx, ly - 2 + row)) << "pixel " << asked[row].toStdString();
    line_seen = line_seen || colour_at(row) != empty;
  }
  EXPECT_TRUE(line_seen) << "the picture shows no line where the view shows it";

  // The whole paper in full colour at 20 DPI: its size is the paper's at
  // that resolution, and the line lies where the paper puts it.
  const journeys::IndependentDrawing saved = SavedNow(journey);
  ASSERT_TRUE(saved.read);
  const std::filesystem::path paper = journey.folder() / "PAPER.bmp";
  journey.AnswerNextDialog([&](QWidget* dialog) {
    auto* display = dialog->findChild<QCheckBox*>(QStringLiteral("display"));
    ASSERT_NE(display, nullptr);
    if (display->isChecked()) QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, QPoint(4, display->height() / 2));
    EXPECT_FALSE(display->isChecked());
    journeys::ChooseWithKeys(dialog->findChild<QWidget*>(QStringLiteral("colours")), QStringLiteral("フルカラー"));
    journeys::TypeOver(dialog->findChild<QWidget*>(QStringLiteral("resolution")), QStringLiteral("20"));
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(paper.string()));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("画像で保存")});
  ASSERT_TRUE(journey.answers_used()) << "no picture dialog";
  WaitIdle(journey);
  ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(paper); }, 10000)) << "no paper picture written";
  const double ppu = 20 * saved.scale / 25.4;  // pixels per drawing unit (scale 0.01 at 1:100)
  const double left = saved.paper_left_top[0], top = saved.paper_left_top[1];
  const int column = static_cast<int>(std::lround((26000 - left) * ppu));
  const int row = static_cast<int>(std::lround((top - 20000) * ppu));
  QStringList at;
  for (int dy = -2; dy <= 2; ++dy) at << QStringLiteral("%1,%2").arg(column).arg(row + dy);
  at << QStringLiteral("%1,%2").arg(column).arg(row + 40);
  const std::vector<double> whole = PictureRead(paper, at);
  ASSERT_EQ(whole.size(), 2u + 3u * at.size());
  EXPECT_EQ(whole[0], std::llround(saved.paper_size[0] * 20 / 25.4) + 1) << "paper " << saved.paper_size[0];
  EXPECT_EQ(whole[1], std::llround(saved.paper_size[1] * 20 / 25.4) + 1) << "paper " << saved.paper_size[1];
  auto white = [&](int i) { return whole[2 + 3 * i] == 255 && whole[3 + 3 * i] == 255 && whole[4 + 3 * i] == 255; };
  EXPECT_TRUE(white(5)) << "no white paper away from the line";
  bool on_paper = false;
  for (int i = 0; i < 5; ++i) on_paper = on_paper || !white(i);
  EXPECT_TRUE(on_paper) << "no line at pixel " << column << ", " << row;
}

// 画像で保存 of a range, started in PLAN.MPX's window: the first corner is
// clicked there, a click in OTHER.MPX's window, brought in front by
// Ctrl+Tab, is no corner of it (the command still asks for the second and
// writes nothing), and the second corner clicked back in PLAN.MPX's window
// writes PLAN.MPX's range: its size is the range's at 20 DPI and PLAN.MPX's
// line runs across it. Neither drawing changes.
TEST(SaveImageJourney, ARangeTakesBothCornersInTheDrawingItWasStartedIn) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  auto drawing_with_line = [&journey](const std::string& name, double y) {
    return journey.WriteDrawing(name, [y](document::COrvaneDoc& doc) {
      geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000.25, y, 30000.5, y);
      line.set_attr(static_cast<std::uint16_t>((line.attr() & ~geometry::kLayerMask) | 7));
      line.set_color(3);
      line.set_width(4);
      doc.AddPrimitive(1, &line);
    });
  };
  const std::filesystem::path plan = drawing_with_line("PLAN.MPX", 20000.5);
  const std::filesystem::path other = drawing_with_line("OTHER.MPX", 8000.25);
  const std::filesystem::path plan_before = journey.folder() / "BEFORE_PLAN.MPX";
  const std::filesystem::path other_before = journey.folder() / "BEFORE_OTHER.MPX";
  std::filesystem::copy_file(plan, plan_before);
  std::filesystem::copy_file(other, other_before);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 PLAN.MPX")});
  ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.frame().windowTitle() == QStringLiteral("ORVANE - PLAN.MPX"); }));

  const std::filesystem::path picture = journey.folder() / "RANGE.bmp";
  journey.AnswerNextDialog([&](QWidget* dialog) {
    auto* area = dialog->findChild<QCheckBox*>(QStringLiteral("area"));
    auto* display = dialog->findChild<QCheckBox*>(QStringLiteral("display"));
    ASSERT_NE(area, nullptr) << "no 範囲指定 box";
    ASSERT_NE(display, nullptr) << "no 表示画面を保存 box";
    if (display->isChecked()) QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, QPoint(4, display->height() / 2));
    if (!area->isChecked()) QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(4, area->height() / 2));
    EXPECT_TRUE(area->isChecked());
    journeys::ChooseWithKeys(dialog->findChild<QWidget*>(QStringLiteral("colours")), QStringLiteral("フルカラー"));
    journeys::TypeOver(dialog->findChild<QWidget*>(QStringLiteral("resolution")), QStringLiteral("20"));
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(picture.string()));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("画像で保存")});
  ASSERT_TRUE(journey.answers_used()) << "no picture dialog";
  journey.Settle();
  const QString first_step = journey.prompt();
  journey.Click({2000.5, 25000.25});
  journey.Settle();
  const QString second_step = journey.prompt();
  ASSERT_NE(second_step, first_step) << "the first corner was not taken";

  journey.Key(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.frame().windowTitle() == QStringLiteral("ORVANE - OTHER.MPX"); }));
  journey.Click({40000.5, 2000.25});
  journey.Settle();
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 PLAN.MPX")});
  journey.Settle();
  EXPECT_EQ(journey.prompt(), second_step) << "the command no longer waits for its second corner";
  EXPECT_FALSE(std::filesystem::exists(picture)) << "a click in OTHER.MPX's window wrote the picture";

  journey.Click({31000.75, 15000.5});
  ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(picture); }, 10000)) << "no picture written";
  WaitIdle(journey);
  EXPECT_EQ(journey.running_command(), QString());
  const DrawingPoint first = journeys::Landed(2000.5, 25000.25), second = journeys::Landed(31000.75, 15000.5);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  const double ppu = 20 * saved.scale / 25.4;  // pixels per drawing unit
  const int column = static_cast<int>(std::lround((26000 - first.x) * ppu));
  const int row = static_cast<int>(std::lround((first.y - 20000.5) * ppu));
  QStringList at;
  for (int dy = -2; dy <= 2; ++dy) at << QStringLiteral("%1,%2").arg(column).arg(row + dy);
  at << QStringLiteral("%1,%2").arg(column).arg(row + 20);
  const std::vector<double> read = PictureRead(picture, at);
  ASSERT_EQ(read.size(), 2u + 3u * at.size());
  EXPECT_NEAR(read[0], (second.x - first.x) * ppu, 1.5) << "width of the range at 20 DPI";
  EXPECT_NEAR(read[1], (first.y - second.y) * ppu, 1.5) << "height of the range at 20 DPI";
  auto white = [&](int i) { return read[2 + 3 * i] == 255 && read[3 + 3 * i] == 255 && read[4 + 3 * i] == 255; };
  EXPECT_TRUE(white(5)) << "no white away from PLAN.MPX's line";
  bool on_line = false;
  for (int i = 0; i < 5; ++i) on_line = on_line || !white(i);
  EXPECT_TRUE(on_line) << "PLAN.MPX's line is not at pixel " << column << ", " << row;

  EXPECT_TRUE(journeys::IndependentDiff(plan_before, plan).same()) << journeys::IndependentDiff(plan_before, plan).Describe();
  EXPECT_TRUE(journeys::IndependentDiff(other_before, other).same()) << journeys::IndependentDiff(other_before, other).Describe();
}

// A stand-in for the desktop's opener, first on PATH: it writes what it is
// handed, one line each, into a file of the journey's folder.
std::filesystem::path InstallOpener(const Journey& journey) {
  const std::filesystem::path bin = journey.folder() / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path told = journey.folder() / "opened.txt";
  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << told.string() << "'\n";
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::string searched = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
  setenv("PATH", searched.c_str(), 1);
  return told;
}

QStringList Opened(const std::filesystem::path& told) {
  QFile file(QString::fromStdString(told.string()));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The help menu on Linux: a manual found is handed to the desktop's opener;
// one missing asks (キャンセル: nothing opens; OK: a PDF file dialog); the web item hands over the address of its setting, and beeps
// with none; the About box names the program and its version; the batch
// converter, not installed, says so.
TEST(HelpJourney, ManualsAndTheWebPageGoToTheDesktopAndAboutNamesTheProgram) {
  Journey journey(std::chrono::seconds(120));
  const std::filesystem::path options = journey.folder() / "options.pdf";
  std::ofstream(options) << "%PDF-1.4\n";
  journey.SetSetting("General", "HelpFileOpt", options.string());
  journey.SetSetting("General", "HelpFileUsers", (journey.folder() / "gone" / "users.pdf").string());
  journey.SetSetting("General", "HelpFileRef", (journey.folder() / "gone" / "ref.pdf").string());
  journey.SetSetting("General", "HelpURL", "https://example.org/orvane/help.html");
  const std::filesystem::path told = InstallOpener(journey);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QStringList expected;

  {
    SCOPED_TRACE("オプションリファレンス: its file is there");
    journey.Menu({QStringLiteral("ヘルプ"), QStringLiteral("オプションリファレンス")});
    expected << QUrl::fromLocalFile(QString::fromStdString(options.string())).toString();
    EXPECT_TRUE(journey.WaitUntil([&] { return Opened(told) == expected; }, 10000)) << Opened(told).join(' ').toStdString();
  }
  {
    SCOPED_TRACE("コマンドリファレンス missing: キャンセル");
    ToldBox box;
    AnswerBox(journey, QStringLiteral("キャンセル"), &box);
    journey.Menu({QStringLiteral("ヘルプ"), QStringLiteral("コマンドリファレンス")});
    ASSERT_TRUE(journey.answers_used());
    EXPECT_EQ(box.text, QStringLiteral("リファレンスマニュアルが見つかりません。\nファイルを指定してください。"));
    EXPECT_TRUE(box.buttons.contains(QStringLiteral("OK")) && box.buttons.contains(QStringLiteral("キャンセル")))
        << box.buttons.join(' ').toStdString();
    WaitIdle(journey);
    EXPECT_FALSE(journey.ActiveDialog());
  }
  {
    SCOPED_TRACE("ユーザーズマニュアル missing: OK brings the PDF file dialog; its キャンセル opens nothing");
    ToldBox box;
    AnswerBox(journey, QStringLiteral("OK"), &box);
    QStringList filters;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      if (auto* files = qobject_cast<QFileDialog*>(dialog)) filters = files->nameFilters();
      journey.ClickDialogButton(QStringLiteral("キャンセル"));
    });
    journey.Menu({QStringLiteral("ヘルプ"), QStringLiteral("ユーザーズマニュアル")});
    ASSERT_TRUE(journey.answers_used()) << "no message or no file dialog";
    EXPECT_EQ(box.text, QStringLiteral("ユーザーズマニュアルが見つかりません。\nファイルを指定してください。"));
    ASSERT_FALSE(filters.isEmpty()) << "no file dialog";
    EXPECT_TRUE(filters.front().contains(QStringLiteral("*.pdf"))) << filters.join(' ').toStdString();
    WaitIdle(journey);
    EXPECT_FALSE(journey.ActiveDialog()) << journey.ActiveDialogTitle().toStdString();
  }
  {
    SCOPED_TRACE("the web page");
    journey.Menu({QStringLiteral("ヘルプ"), QStringLiteral("VEL-MORのWebを表示")});
    expected << QStringLiteral("https://example.org/orvane/help.html");
    EXPECT_TRUE(journey.WaitUntil([&] { return Opened(told) == expected; }, 10000)) << Opened(told).join(' ').toStdString();
  }
  {
    SCOPED_TRACE("一括変換: the outside converter is not installed");
    ToldBox box;
    AnswerBox(journey, QStringLiteral("OK"), &box);
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("一括変換")});
    ASSERT_TRUE(journey.answers_used()) << "no message";
    EXPECT_EQ(box.text,
              QStringLiteral("一括変換プログラムが見つかりません。\n正しくインストールされていない可能性があります。"));
    WaitIdle(journey);
    EXPECT_FALSE(journey.ActiveDialog());
  }
  {
    SCOPED_TRACE("バージョン情報");
    ToldBox box;
    bool titled = false;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      titled = dialog->windowTitle() == QStringLiteral("バージョン情報");
      if (auto* about = qobject_cast<QMessageBox*>(dialog)) box.text = about->text();
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journey.Menu({QStringLiteral("ヘルプ"), QStringLiteral("バージョン情報")});
    ASSERT_TRUE(journey.answers_used()) << "no About box";
    EXPECT_TRUE(titled);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("ORVANE\n"))) << box.text.toStdString();
    // The version the program's start sets (its --version prints it).
    const QString version = QCoreApplication::applicationVersion();
    EXPECT_FALSE(version.isEmpty());
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\n\nVersion : ") + version)) << box.text.toStdString();
    WaitIdle(journey);
    EXPECT_FALSE(journey.ActiveDialog());
  }
  EXPECT_EQ(Opened(told), expected) << "the About box or a refusal opened something";
}

// The web item with no address set beeps and hands nothing over.
TEST(HelpJourney, NoWebAddressBeeps) {
  Journey journey(std::chrono::seconds(60));
  const std::filesystem::path told = InstallOpener(journey);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const int beeps = journey.beeps();
  journey.Menu({QStringLiteral("ヘルプ"), QStringLiteral("VEL-MORのWebを表示")});
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 3000)) << "no beep";
  journey.Settle(100);
  EXPECT_EQ(Opened(told), QStringList());
}

// カラー: the colour picked in its table (a numbered custom colour, a
// palette cell) with OK becomes the colour of the next line drawn;
// キャンセル keeps the one before.
TEST(ColorTableJourney, ThePickedColourIsTheNextLinesColour) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  struct PickRow {
    const char* what;
    int grid;          // the control of the colour grid
    int columns, rows;  // its cells across and down
    int column, row;
    const char* button;
    int colour;  // the next line's colour
  };
  double y = 3000;
  for (const PickRow& pick : std::vector<PickRow>{{"custom colour 5 by its number, OK", 141, 8, 4, 4, 0, "OK", 5},
                                                  {"custom colour 11, キャンセル", 141, 8, 4, 2, 1, "キャンセル", 5},
                                                  {"palette cell 38, OK", 142, 24, 10, 5, 0, "OK", 38}}) {
    SCOPED_TRACE(pick.what);
    journey.Menu({QStringLiteral("属性"), QStringLiteral("カラー")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("カラーの設定"), 3000))
        << "dialog \"" << journey.ActiveDialogTitle().toStdString() << "\"";
    QWidget* grid = journeys::DialogControl(journey, pick.grid);
    ASSERT_NE(grid, nullptr) << "no colour grid " << pick.grid;
    const int cw = grid->width() / pick.columns, ch = grid->height() / pick.rows;
    // The left edge of a custom cell is its number, which picks it; a
    // palette cell is picked anywhere.
    const QPoint at(pick.column * cw + (pick.grid == 141 ? 2 : cw / 2), pick.row * ch + ch / 2);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at);
    journey.ClickDialogButton(QString::fromUtf8(pick.button));
    WaitIdle(journey);
    EXPECT_EQ(journey.running_command(), QString());
    journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::At(4000, y), journeys::At(30000, y),
                                 journeys::Right(), journeys::Esc()});
    ASSERT_TRUE(journeys::CommandEnds(journey, 3000));
    const journeys::IndependentDrawing saved = SavedNow(journey);
    bool found = false;
    for (const journeys::SavedLine& line : saved.lines) {
      if (std::abs(line.y1 - y) > journeys::kClickTolerance || std::abs(line.y2 - y) > journeys::kClickTolerance)
        continue;
      found = true;
      EXPECT_EQ(line.color, pick.colour);
    }
    EXPECT_TRUE(found) << "no line at y " << y << ":\n" << saved.Describe();
    y += 3000;
  }
}

// タブレット入力 with no tablet known to the window system: a beep and a
// message naming what is missing, and nothing left running.
TEST(DigitizeJourney, NoTabletSaysSoAndEnds) {
  Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const int beeps = journey.beeps();
  ToldBox box;
  AnswerBox(journey, QStringLiteral("OK"), &box);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("タブレット入力")});
  ASSERT_TRUE(journey.answers_used()) << "no message";
  EXPECT_EQ(box.text, QStringLiteral("タブレットが見つかりません。"));
  EXPECT_GT(journey.beeps(), beeps);
  WaitIdle(journey);
  EXPECT_EQ(journey.running_command(), QString());
  EXPECT_FALSE(journey.ActiveDialog()) << journey.ActiveDialogTitle().toStdString();
}

// The values of a section of the settings file as its text gives them
// ("name" → what follows the "="), read straight from the file.
std::map<std::string, std::string> SettingsSection(const std::filesystem::path& file, const std::string& tail) {
  std::map<std::string, std::string> values;
  std::ifstream in(file);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() == '[') {
      const std::string key = line.substr(1, line.size() - 2);
      inside = key.size() >= tail.size() + 1 && key.compare(key.size() - tail.size(), tail.size(), tail) == 0 &&
               key[key.size() - tail.size() - 1] == '\\';
      continue;
    }
    const std::size_t equals = line.find("\"=");
    if (inside && line.size() > 2 && line.front() == '"' && equals != std::string::npos)
      values[line.substr(1, equals - 1)] = line.substr(equals + 2);
  }
  return values;
}

// ツールバー: a bar unchecked in its list hides at once and stays hidden
// after OK; ポップアップメニューの表示・非表示 hides the command popup window
// and shows it again; both are in the settings file the program leaves
// behind when it ends, which its next start reads.
TEST(ToolBarSettingsJourney, ABarHiddenAndThePopupHiddenAreShownAndKept) {
  Journey journey(std::chrono::seconds(120));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  auto* popup = [&]() -> QWidget* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("CommandPopupWindow")) return w;
    return nullptr;
  }();
  ASSERT_NE(popup, nullptr) << "no command popup window";
  ASSERT_TRUE(journey.WaitUntil([&] { return popup->isVisible(); }, 3000)) << "the popup window is not shown";

  {
    SCOPED_TRACE("ポップアップメニューの表示・非表示 twice, then once more");
    for (bool shown : {false, true, false}) {
      journey.Menu({QStringLiteral("表示"), QStringLiteral("ポップアップメニューの表示・非表示")});
      EXPECT_TRUE(journey.WaitUntil([&] { return popup->isVisible() == shown; }, 3000)) << "shown " << shown;
    }
  }

  QToolBar* first = journey.frame().findChild<QToolBar*>(QStringLiteral("ToolBar0"));
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->isVisible()) << "the first tool bar starts hidden";
  {
    SCOPED_TRACE("ツールバー: the first bar unchecked, OK");
    journey.Menu({QStringLiteral("表示"), QStringLiteral("ツールバー")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ツールバー"), 3000))
        << "dialog \"" << journey.ActiveDialogTitle().toStdString() << "\"";
    auto* bars = qobject_cast<QListWidget*>(journeys::DialogControl(journey, 1066));
    ASSERT_NE(bars, nullptr) << "no list of bars";
    ASSERT_GT(bars->count(), 0);
    EXPECT_EQ(bars->item(0)->text(), first->windowTitle());
    EXPECT_EQ(bars->item(0)->checkState(), Qt::Checked);
    QTest::mouseClick(bars->viewport(), Qt::LeftButton, Qt::NoModifier, bars->visualItemRect(bars->item(0)).center());
    QTest::keyClick(bars, Qt::Key_Space);
    EXPECT_EQ(bars->item(0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(journey.WaitUntil([&] { return !first->isVisible(); }, 3000)) << "the bar did not hide at once";
    journey.ClickDialogButton(QStringLiteral("OK"));
    WaitIdle(journey);
    journey.Settle();
    EXPECT_FALSE(first->isVisible()) << "OK showed the bar again";
  }

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  ASSERT_TRUE(journey.WaitUntil([&journey] { return !journey.frame().isVisible(); })) << "the program did not end";
  const std::filesystem::path file = journey.folder() / "config" / "orvane" / "settings.reg";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(SettingsSection(file, "ToolBar")["NoPopup"], "dword:00000001");
  EXPECT_EQ(SettingsSection(file, "ToolBar0")["bVisible"], "dword:00000000");
  EXPECT_EQ(SettingsSection(file, "ToolBar1")["bVisible"], "dword:00000001");
}

// The dialogs of the View menu that set the display up run no drawing
// command: the status bar names the item only while its dialog is open
// (the tool-bar dialog, which stays open beside the drawing, names
// "TOOLBAR"), and once the dialog is closed, by either of its buttons,
// nothing is named and a figure drawn next is drawn as usual.
TEST(ViewDialogJourney, TheStatusBarNamesNoCommandOnceAViewDialogIsClosed) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  struct Row {
    const char* item;
    const char* title;
    const char* named_while_open;  // null: not looked at
    const char* button;
  };
  const Row rows[] = {
      {"ツールバー", "ツールバー", "TOOLBAR", "OK"},
      {"ツールバー", "ツールバー", "TOOLBAR", "キャンセル"},
      {"グリッドの設定", nullptr, nullptr, "キャンセル"},
      {"ドラフタの設定", nullptr, nullptr, "キャンセル"},
      {"ツールバー", "ツールバー", "TOOLBAR", "キャンセル"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.item) + " closed with " + row.button);
    journey.Menu({QStringLiteral("表示"), QString::fromUtf8(row.item)});
    if (row.title) {
      ASSERT_TRUE(journeys::DialogTitled(journey, QString::fromUtf8(row.title), 3000))
          << "dialog \"" << journey.ActiveDialogTitle().toStdString() << "\"";
    } else {
      ASSERT_NE(journeys::DialogShown(journey, 3000), nullptr) << "no dialog";
    }
    if (row.named_while_open)
      EXPECT_EQ(journey.running_command(), QString::fromUtf8(row.named_while_open));
    journey.ClickDialogButton(QString::fromUtf8(row.button));
    ASSERT_TRUE(journeys::DialogsClosed(journey, 3000)) << "the dialog stays open";
    journey.Settle();
    EXPECT_TRUE(journey.running_command().isEmpty())
        << "the status bar still names " << journey.running_command().toStdString();
  }

  // A line drawn after the dialogs: named while it runs, kept in the file.
  journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::At(10000.5, 12000.25),
                               journeys::At(23000.75, 15000.5), journeys::Right()});
  EXPECT_TRUE(journey.running_command().isEmpty());
  const journeys::IndependentDrawing saved = SavedNow(journey);
  EXPECT_TRUE(saved.HoldsLine({10000.5, 12000.25}, {23000.75, 15000.5}, journeys::kClickTolerance))
      << saved.Describe();
}

// Runs `then` from the event loop as soon as the prompt shows `text` (a
// failure when it does not within ten seconds): the way to answer a
// question a command asks inside the input that led to it.
void WhenPromptShows(Journey& journey, const QString& text, std::function<void()> then) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(poll, &QTimer::timeout, [poll, waited, &journey, text, then = std::move(then)] {
    if (journey.prompt() != text) {
      if (waited->elapsed() < 10000) return;
      ADD_FAILURE() << "the prompt never showed " << text.toStdString();
    } else {
      then();
    }
    poll->stop();
    poll->deleteLater();
  });
  poll->start();
}

// 作業平面の設定 (3D menus): a fixed kind with OK is stored in the drawing,
// キャンセル keeps it; 作業平面原点 takes a picked and confirmed point as the
// grid origin, the right button asks again and Escape ends without a change.
TEST(WorkPlaneJourney, KindAndOriginAreStoredInTheDrawing) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const journeys::IndependentDrawing start = SavedNow(journey);

  struct KindRow {
    const char* what;
    const char* item;
    const char* button;
    int stored;
  };
  int kind = start.work_plane;
  for (const KindRow& row : std::vector<KindRow>{{"南面, OK", "南面(+X+Z)", "OK", 3},
                                                 {"北面, キャンセル", "北面(-X+Z)", "キャンセル", -1},
                                                 {"平面, OK", "平面(+X+Y)", "OK", 1}}) {
    SCOPED_TRACE(row.what);
    journey.Menu({QStringLiteral("表示"), QStringLiteral("作業平面の設定")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("作業平面の設定"), 3000))
        << "dialog \"" << journey.ActiveDialogTitle().toStdString() << "\"";
    journeys::ChooseWithKeys(journeys::DialogControl(journey, 135), QString::fromUtf8(row.item));
    journey.ClickDialogButton(QString::fromUtf8(row.button));
    WaitIdle(journey);
    EXPECT_EQ(journey.running_command(), QString());
    if (row.stored >= 0) kind = row.stored;
    EXPECT_EQ(SavedNow(journey).work_plane, kind);
  }

  {
    SCOPED_TRACE("作業平面原点: right button at the question, a confirmed point");
    journey.Menu({QStringLiteral("表示"), QStringLiteral("作業平面原点")});
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("グリッドの原点"), 3000)) << journey.prompt().toStdString();
    // The question is asked inside the click that picked the point: it is
    // answered from there, as a user answers it.
    const QString question = QStringLiteral("グリッドの原点はここでいいですか？");
    bool asked = false;
    WhenPromptShows(journey, question, [&] {
      asked = true;
      journey.RightClick({7000, 5000});
    });
    journey.Click({7000, 5000});
    EXPECT_TRUE(asked) << "no question after the first point";
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("グリッドの原点"), 3000)) << journey.prompt().toStdString();
    asked = false;
    WhenPromptShows(journey, question, [&] {
      asked = true;
      journey.Click({30000, 30000});
    });
    journey.Click({12345, 9321});
    // A point picked in the 3D menus snaps to the work plane's grid.
    const DrawingPoint landed = journey.Landed({12345, 9321});
    auto on_grid = [](double v, double o, double pitch) { return o + std::round((v - o) / pitch) * pitch; };
    const DrawingPoint origin{on_grid(landed.x, start.grid_origin[0], start.grid_pitch[0]),
                              on_grid(landed.y, start.grid_origin[1], start.grid_pitch[1])};
    EXPECT_TRUE(asked) << "no question after the second point";
    EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.prompt().toStdString();
    const journeys::IndependentDrawing saved = SavedNow(journey);
    EXPECT_NEAR(saved.grid_origin[0], origin.x, 1e-6);
    EXPECT_NEAR(saved.grid_origin[1], origin.y, 1e-6);
    EXPECT_EQ(saved.work_plane, kind);
  }
  {
    SCOPED_TRACE("作業平面原点 typed, Escape: nothing changes");
    const journeys::IndependentDrawing before = SavedNow(journey);
    journey.TypeLine(QStringLiteral("WPORG"));
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("グリッドの原点"), 3000)) << journey.prompt().toStdString();
    journey.Escape();
    EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.prompt().toStdString();
    EXPECT_EQ(SavedNow(journey).grid_origin, before.grid_origin);
  }
}

// 作業平面の設定's four pick buttons, each answered with typed points: 平面
// takes three points (origin, X direction, the plane), 方向指定 a new X
// direction laid into that plane, 方向 a new normal (the X direction made
// square to it), 原点指定 a confirmed origin; each brings the dialog back
// showing what was picked, and OK stores that plane (自由) in the drawing.
TEST(WorkPlaneJourney, PickButtonsPlaceThePlaneStoredInTheDrawing) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  using Vec = std::array<double, 3>;
  const auto shows = [&](int first_id, const Vec& expected, const char* what) {
    for (int k = 0; k < 3; ++k) {
      auto* edit = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, first_id + k));
      if (!edit && journeys::DialogControl(journey, first_id + k))
        edit = journeys::DialogControl(journey, first_id + k)->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr) << what << ": no edit " << first_id + k;
      bool number = false;
      const double value = edit->text().toDouble(&number);
      EXPECT_TRUE(number && std::abs(value - expected[k]) < 1e-3)
          << what << " " << k << " shows " << edit->text().toStdString() << ", not " << expected[k];
    }
  };
  struct Pick {
    const char* what;
    int button;
    std::vector<std::pair<const char*, const char*>> prompts_and_points;  // a null point: a confirming click
    Vec origin, normal, x_direction;
  } picks[] = {
      {"平面",
       1096,
       {{"作業平面の１点目（原点）", "*1000,2000,300"},
        {"作業平面の２点目（Ｘ軸方向）", "*5000,2000,300"},
        {"作業平面の３点目", "*1000,2000,4300"}},
       {1000, 2000, 300},
       {0, -1, 0},
       {1, 0, 0}},
      {"方向指定",
       1095,
       {{"Ｘ軸方向の１点目", "*0,0,0"}, {"Ｘ軸方向の２点目", "*3000,500,4000"}},
       {1000, 2000, 300},
       {0, -1, 0},
       {0.6, 0, 0.8}},
      {"方向",
       1094,
       {{"作業平面に垂直な方向の１点目", "*0,0,0"}, {"作業平面に垂直な方向の２点目", "*0,-3000,4000"}},
       {1000, 2000, 300},
       {0, -0.6, 0.8},
       {0.780869, 0.499756, 0.374817}},
      {"原点指定",
       1093,
       {{"作業平面の原点", "*7000,5000,100"}, {"作業平面の原点はここでいいですか？", nullptr}},
       {7000, 5000, 100},
       {0, -0.6, 0.8},
       {0.780869, 0.499756, 0.374817}},
  };
  // The plane's own rows and their buttons show for 自由 only.
  journey.Menu({QStringLiteral("表示"), QStringLiteral("作業平面の設定")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("作業平面の設定"), 3000));
  journeys::ChooseWithKeys(journeys::DialogControl(journey, 135), QStringLiteral("自由"));
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.what);
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("作業平面の設定"), 3000))
        << "dialog \"" << journey.ActiveDialogTitle().toStdString() << "\"";
    journeys::ClickControl(journey, pick.button);
    for (const auto& [prompt, point] : pick.prompts_and_points) {
      ASSERT_TRUE(journeys::PromptShows(journey, QString::fromUtf8(prompt), 3000)) << journey.prompt().toStdString();
      if (point) {
        journey.TypeLine(QString::fromUtf8(point));
      } else {
        journey.Click({20000, 20000});
      }
    }
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("作業平面の設定"), 3000))
        << "no dialog after the pick: " << journey.prompt().toStdString();
    shows(122, pick.origin, "origin");
    shows(125, pick.normal, "normal");
    shows(128, pick.x_direction, "X direction");
  }
  journey.ClickDialogButton(QStringLiteral("OK"));
  WaitIdle(journey);
  EXPECT_EQ(journey.running_command(), QString());

  const journeys::IndependentDrawing saved = SavedNow(journey);
  EXPECT_EQ(saved.work_plane, 0);
  const Pick& last = picks[std::size(picks) - 1];
  ASSERT_EQ(saved.work_plane_origin.size(), 3u);
  ASSERT_EQ(saved.work_plane_axes.size(), 9u);
  // v is the normal across the X direction.
  const Vec v{-0.624695, 0.624695, 0.468521};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(saved.work_plane_origin[k], last.origin[k], 1e-6) << "origin " << k;
    EXPECT_NEAR(saved.work_plane_axes[k], last.x_direction[k], 1e-5) << "u " << k;
    EXPECT_NEAR(saved.work_plane_axes[3 + k], v[k], 1e-5) << "v " << k;
    EXPECT_NEAR(saved.work_plane_axes[6 + k], last.normal[k], 1e-5) << "normal " << k;
  }
}

}  // namespace
