// The figure-operation menu's copy-and-paste through drawing files and its
// picture insert, through the real window: the option dialog and the file
// dialog answered through their controls, the figures picked and the places
// clicked in the view, each command left as its steps say, the drawing saved
// with Ctrl+S and read back.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QTabBar>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/edit/copy_paste_dialog.h"
#include "document/references.h"
#include "exchange/raster/raster_image_loader.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "platform/cp932.h"
#include "platform/atomic_file.h"
#include "view/qt/file_preview_widget.h"

namespace {

using journeys::AnswerBy;
using journeys::At;
using journeys::Esc;
using journeys::ExpectLines;
using journeys::MenuItem;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;

namespace fs = std::filesystem;
using D = commands::edit::CCopyPasteDlg;

// The tab of that text clicked, as a user turns the page.
void ClickTab(QWidget* dialog, const QString& label) {
  auto* tabs = dialog->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr) << "no pages in \"" << dialog->windowTitle().toStdString() << "\"";
  for (int tab = 0; tab < tabs->count(); ++tab)
    if (tabs->tabText(tab).remove(QLatin1Char('&')) == label) {
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
      return;
    }
  ADD_FAILURE() << "no page \"" << label.toStdString() << "\"";
}

// A point moved by the difference of two others: where a copy's figure
// lands when its base point `base` is placed at `at`.
journeys::DrawingPoint Carried(journeys::DrawingPoint p, journeys::DrawingPoint base, journeys::DrawingPoint at) {
  return {at.x + (p.x - base.x), at.y + (p.y - base.y)};
}

// The saved drawing as the independent reader reads it holds exactly these
// lines (either way round, to a millionth of a drawing unit).
void ExpectSavedLines(const std::filesystem::path& file, const std::vector<journeys::Segment>& lines) {
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_EQ(saved.lines.size(), lines.size()) << saved.Describe();
  for (const journeys::Segment& l : lines)
    EXPECT_TRUE(saved.HoldsLine({l[0].x, l[0].y}, {l[1].x, l[1].y}))
        << "no line " << l[0].x << "," << l[0].y << " - " << l[1].x << "," << l[1].y << " in\n" << saved.Describe();
}

// COPYPASTE: the copy page names a folder and a file; a line is picked,
// Escape at its base point brings the dialog back (nothing written), the
// line is picked again and its left end given as the base point, which
// writes the file with that point at the origin. On the paste page the
// file's line is placed at two clicks; the right button brings the dialog
// back and its キャンセル ends.
TEST(FigureOperationJourney, CopyPasteCarriesALineThroughAFileToEachClick) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "KeepSel", 0u);
  journey.Start(journey.WriteDrawing("COPYPASTE.MPX", [](document::COrvaneDoc& doc) {
    for (double y : {5000.0, 10000.0}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, y, 10000, y);
      doc.AddPrimitive(1, &r);
    }
  }));
  const fs::path pieces = journey.folder() / "pieces";
  fs::create_directories(pieces);

  auto copy_page = [&pieces](journeys::Journey& journey, QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    journeys::TypeOver(journeys::DialogControl(journey, D::kPath), QString::fromStdString(pieces.string()));
    journeys::TypeOver(journeys::DialogControl(journey, D::kFileName), QStringLiteral("PIECE"));
    journey.ClickDialogButton(QStringLiteral("OK"));
  };
  journeys::RunSteps(journey, {AnswerBy(copy_page), MenuItem("図形操作/コピー＆ペースト"), Running(),
                               At(7000, 5000), Prompt("コピーする基点を指示"), AnswerBy(copy_page), Esc()});
  ASSERT_TRUE(journey.answers_used()) << "Escape at the base point did not bring the dialog back";
  EXPECT_FALSE(fs::exists(pieces / "PIECE.MPZ")) << "the file was written before its base point";

  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    ClickTab(dialog, QStringLiteral("ペースト"));
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Running(), At(7000, 5000), Prompt("コピーする基点を指示"), At(5000, 5000)});
  ASSERT_TRUE(journey.answers_used()) << "the copy did not bring the dialog back";
  journeys::RunSteps(journey, {Prompt("ペーストする基点を指示"), At(20000, 20000), Running(),
                               Prompt("ペーストする基点を指示"), At(30000, 20000)});
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journeys::RunSteps(journey, {Right()});
  EXPECT_TRUE(journey.answers_used()) << "the right button at the paste point did not bring the dialog back";
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";

  // The file holds the picked line alone, its base point (where the click
  // landed, no snap) at the origin.
  const journeys::DrawingPoint base = journey.Landed({5000, 5000});
  const fs::path piece = pieces / "PIECE.MPZ";
  ASSERT_TRUE(fs::exists(piece)) << "no file written in " << pieces;
  const auto written = journey.ReadBack(piece);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*written, geometry::OBJ_LINE).size(), 1u);
  EXPECT_TRUE(journeys::HoldsLine(*written, Carried({5000, 5000}, base, {0, 0}), Carried({10000, 5000}, base, {0, 0}),
                                  1e-6));

  journey.Save();
  // Each paste puts the line's base point where its click landed.
  std::vector<journeys::Segment> lines = {{{{5000, 5000}, {10000, 5000}}}, {{{5000, 10000}, {10000, 10000}}}};
  for (const journeys::DrawingPoint at : {journey.Landed({20000, 20000}), journey.Landed({30000, 20000})})
    lines.push_back({Carried({5000, 5000}, base, at), Carried({10000, 5000}, base, at)});
  ExpectSavedLines(journey.DrawingPath(), lines);
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 4u);
  ExpectLines({{{{5000, 5000}, {10000, 5000}}},
               {{{5000, 10000}, {10000, 10000}}},
               {{{20000, 20000}, {25000, 20000}}},
               {{{30000, 20000}, {35000, 20000}}}})(*back);
}

// The check box ticked or cleared as asked, by a click when it is not so
// already (the dialog opens with the values of its last OK).
void SetTicked(const journeys::Journey& journey, int id, bool on) {
  auto* box = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, id));
  ASSERT_NE(box, nullptr) << "no check box " << id << " in \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  if (box->isChecked() != on) journeys::ClickControl(journey, id);
  EXPECT_EQ(box->isChecked(), on) << "check box " << id;
}

QString ControlText(const journeys::Journey& journey, int id) {
  auto* edit = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, id));
  return edit ? edit->text() : QStringLiteral("(no edit %1)").arg(id);
}

// The lines of a drawing file written by the copy.
void ExpectPieceFile(const journeys::Journey& journey, const fs::path& file, const std::vector<journeys::Segment>& lines) {
  ASSERT_TRUE(fs::exists(file)) << file << " was not written";
  const auto written = journey.ReadBack(file);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*written, geometry::OBJ_LINE).size(), lines.size()) << file;
  ExpectLines(lines)(*written);
}

// COPYPASTE with numbered files: the copy page's number 7 and 連続 write
// each piece picked one after another into the next file, "__000007" and
// "__000008", and ask for the next selection; the right button there brings the
// dialog back showing the next number, 9. The paste page from number 7 on
// places the pieces back in that order, one file for each click; after the
// last, the missing "__000009" is told and the dialog comes back, whose
// キャンセル ends.
TEST(FigureOperationJourney, CopyPasteNumberedFilesPasteBackInTheirOrder) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "KeepSel", 0u);
  journey.Start(journey.WriteDrawing("NUMBERED.MPX", [](document::COrvaneDoc& doc) {
    const double lines[][4] = {{5000, 5000, 10000, 5000}, {5000, 10000, 8000, 10000}, {5000, 15000, 7000, 15000}};
    for (const auto& l : lines) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, l[0], l[1], l[2], l[3]);
      doc.AddPrimitive(1, &r);
    }
  }));
  const fs::path pieces = journey.folder() / "pieces";
  fs::create_directories(pieces);

  const auto serial_copy = [&pieces](journeys::Journey& journey, QWidget* dialog) {
    ClickTab(dialog, QStringLiteral("コピー"));
    journeys::TypeOver(journeys::DialogControl(journey, D::kPath), QString::fromStdString(pieces.string()));
    journeys::TypeOver(journeys::DialogControl(journey, D::kNumber), QStringLiteral("7"));
    SetTicked(journey, D::kUseNumber, true);
    SetTicked(journey, D::kSerial, true);
    journey.ClickDialogButton(QStringLiteral("OK"));
  };
  journeys::RunSteps(journey, {AnswerBy(serial_copy), MenuItem("図形操作/コピー＆ペースト"), Running(),
                               At(7000, 5000), Prompt("コピーする基点を指示"), At(5000, 5000), Running(),
                               At(6000, 10000), Prompt("コピーする基点を指示"), At(5000, 10000), Running()});
  ASSERT_TRUE(journey.answers_used()) << "no copy dialog";
  ExpectPieceFile(journey, pieces / "__000007.MPZ", {{{{0, 0}, {5000, 0}}}});
  ExpectPieceFile(journey, pieces / "__000008.MPZ", {{{{0, 0}, {3000, 0}}}});
  EXPECT_FALSE(fs::exists(pieces / "__000009.MPZ"));

  QString number_shown;
  journey.AnswerNextDialog([&journey, &number_shown](QWidget* dialog) {
    ClickTab(dialog, QStringLiteral("ペースト"));
    number_shown = ControlText(journey, D::kNumber);
    journeys::TypeOver(journeys::DialogControl(journey, D::kNumber), QStringLiteral("7"));
    SetTicked(journey, D::kUseNumber, true);
    SetTicked(journey, D::kSerial, true);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Right()});
  ASSERT_TRUE(journey.answers_used()) << "the right button at the selection did not bring the dialog back";
  EXPECT_EQ(number_shown, QStringLiteral("9")) << "the dialog does not show the next number";

  QString told;
  journey.AnswerNextDialog([&told](QWidget* box) {
    told = static_cast<QMessageBox*>(box)->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journeys::RunSteps(journey, {Prompt("ペーストする基点を指示"), At(20000, 20000), Prompt("ペーストする基点を指示"),
                               At(20000, 30000)});
  EXPECT_TRUE(journey.answers_used()) << "the missing third file was not told, or the dialog did not come back";
  EXPECT_TRUE(told.startsWith(QStringLiteral("ファイルが見つかりません\n"))) << told.toStdString();
  EXPECT_TRUE(told.endsWith(QStringLiteral("__000009.MPZ"))) << told.toStdString();
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";

  journey.Save();
  // The pieces in their order, each placed by its base point.
  const journeys::DrawingPoint base7 = journey.Landed({5000, 5000}), base8 = journey.Landed({5000, 10000});
  const journeys::DrawingPoint at7 = journey.Landed({20000, 20000}), at8 = journey.Landed({20000, 30000});
  ExpectSavedLines(journey.DrawingPath(), {{{{5000, 5000}, {10000, 5000}}},
                                           {{{5000, 10000}, {8000, 10000}}},
                                           {{{5000, 15000}, {7000, 15000}}},
                                           {Carried({5000, 5000}, base7, at7), Carried({10000, 5000}, base7, at7)},
                                           {Carried({5000, 10000}, base8, at8), Carried({8000, 10000}, base8, at8)}});
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 5u);
  ExpectLines({{{{5000, 5000}, {10000, 5000}}},
               {{{5000, 10000}, {8000, 10000}}},
               {{{5000, 15000}, {7000, 15000}}},
               {{{20000, 20000}, {25000, 20000}}},
               {{{20000, 30000}, {23000, 30000}}}})(*back);
}

// The overwrite question answered: a button of the message box.
void AnswerOverwrite(journeys::Journey& journey, const char* button, QString* asked) {
  journeys::AnswerModalWithin([&journey, button, asked](QWidget* box) {
    auto* question = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(question, nullptr) << "no question but \"" << box->windowTitle().toStdString() << "\"";
    *asked = question->text();
    journey.ClickDialogButton(QString::fromUtf8(button));
  });
}

// COPYPASTE to a file that exists asks before overwriting it: いいえ
// brings the dialog back with the file as it was, はい goes on to the
// selection and the new piece replaces the old. The paste page's 回転 90
// and 拡大 2 turn and scale the piece about its base point; a Ctrl-click
// adds 45 degrees for the next paste and pastes nothing.
TEST(FigureOperationJourney, CopyPasteAsksBeforeOverwritingAndTurnsAndScalesThePaste) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "KeepSel", 0u);
  journey.Start(journey.WriteDrawing("TURNED.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& l : {std::array<double, 4>{5000, 5000, 10000, 5000}, {5000, 10000, 5000, 12000}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, l[0], l[1], l[2], l[3]);
      doc.AddPrimitive(1, &r);
    }
  }));
  const fs::path pieces = journey.folder() / "pieces";
  fs::create_directories(pieces);
  const fs::path piece = pieces / "PIECE.MPZ";

  auto copy_page = [&journey, &pieces](QWidget* dialog) {
    ClickTab(dialog, QStringLiteral("コピー"));
    journeys::TypeOver(journeys::DialogControl(journey, D::kPath), QString::fromStdString(pieces.string()));
    journeys::TypeOver(journeys::DialogControl(journey, D::kFileName), QStringLiteral("PIECE"));
    SetTicked(journey, D::kUseNumber, false);
  };
  // The first copy's dialog answered before the drawing is clicked.
  journeys::RunSteps(journey, {AnswerBy([&](journeys::Journey&, QWidget* dialog) {
                                 copy_page(dialog);
                                 journey.ClickDialogButton(QStringLiteral("OK"));
                               }),
                               MenuItem("図形操作/コピー＆ペースト")});
  QString refused, accepted;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    copy_page(dialog);
    AnswerOverwrite(journey, "いいえ", &refused);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  QString file_after_no;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    // いいえ left the file as the first copy wrote it.
    const auto kept = journey.ReadBack(piece);
    if (kept) file_after_no = QString::fromUtf8(journeys::HoldsLine(*kept, {0, 0}, {5000, 0}) ? "first piece" : "changed");
    copy_page(dialog);
    AnswerOverwrite(journey, "はい", &accepted);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    ClickTab(dialog, QStringLiteral("ペースト"));
    journeys::TypeOver(journeys::DialogControl(journey, D::kFileName), QStringLiteral("PIECE"));
    SetTicked(journey, D::kUseNumber, false);
    SetTicked(journey, D::kRotate, true);
    journeys::TypeOver(journeys::DialogControl(journey, D::kRotateValue), QStringLiteral("90"));
    SetTicked(journey, D::kScale, true);
    journeys::TypeOver(journeys::DialogControl(journey, D::kScaleValue), QStringLiteral("2"));
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {At(7000, 5000), Prompt("コピーする基点を指示"), At(5000, 5000)});
  // The dialog again, いいえ, the dialog again, はい: the selection.
  journey.WaitUntil([&accepted] { return !accepted.isEmpty(); });
  const QString question = QStringLiteral("ファイルを上書きしてもよいですか？\n[%1]").arg(QString::fromStdString(piece.string()));
  EXPECT_EQ(refused, question);
  EXPECT_EQ(accepted, question);
  EXPECT_EQ(file_after_no, QStringLiteral("first piece")) << "いいえ did not bring the dialog back with the file kept";

  journeys::RunSteps(journey, {Running(), At(5000, 11000), Prompt("コピーする基点を指示"), At(5000, 10000)});
  ASSERT_TRUE(journey.answers_used()) << "the dialog did not come back after the second copy";
  ExpectPieceFile(journey, piece, {{{{0, 0}, {0, 2000}}}});

  journeys::RunSteps(journey, {Prompt("ペーストする基点を指示"), At(30000, 20000), At(40000, 20000, Qt::ControlModifier),
                               Prompt("ペーストする基点を指示"), At(40000, 20000)});
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journeys::RunSteps(journey, {Right()});
  EXPECT_TRUE(journey.answers_used()) << "the right button at the paste point did not bring the dialog back";
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";

  journey.Save();
  {
    // The piece, the vertical line less its base point, doubled and turned
    // by 90 degrees and by 135 about the point each paste's click landed on.
    const journeys::DrawingPoint base = journey.Landed({5000, 10000});
    auto placed = [&base](journeys::DrawingPoint p, journeys::DrawingPoint at, double degrees) {
      const double a = degrees * std::acos(-1.0) / 180, dx = 2 * (p.x - base.x), dy = 2 * (p.y - base.y);
      return journeys::DrawingPoint{at.x + dx * std::cos(a) - dy * std::sin(a), at.y + dx * std::sin(a) + dy * std::cos(a)};
    };
    std::vector<journeys::Segment> lines = {{{{5000, 5000}, {10000, 5000}}}, {{{5000, 10000}, {5000, 12000}}}};
    const struct {
      journeys::DrawingPoint at;
      double degrees;
    } pastes[] = {{journey.Landed({30000, 20000}), 90}, {journey.Landed({40000, 20000}), 135}};
    for (const auto& paste : pastes)
      lines.push_back({placed({5000, 10000}, paste.at, paste.degrees), placed({5000, 12000}, paste.at, paste.degrees)});
    ExpectSavedLines(journey.DrawingPath(), lines);
  }
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 4u);
  ExpectLines({{{{5000, 5000}, {10000, 5000}}}, {{{5000, 10000}, {5000, 12000}}}})(*back);
  // 2000 up, doubled and turned by 90 degrees: 4000 to the left; by 135:
  // 4000 down to the lower left, each from the clicked point.
  const double d = 4000 / std::sqrt(2.0);
  const struct {
    journeys::DrawingPoint at, way;
  } pasted[] = {{{30000, 20000}, {-4000, 0}}, {{40000, 20000}, {-d, -d}}};
  for (const auto& p : pasted) {
    SCOPED_TRACE(p.at.x);
    int found = 0;
    for (const geometry::PrimitiveRecord* line : journeys::LivePrimitives(*back, geometry::OBJ_LINE)) {
      namespace f = geometry::fields::line;
      const double x1 = geometry::Get(line, f::x1), y1 = geometry::Get(line, f::y1);
      const double x2 = geometry::Get(line, f::x2), y2 = geometry::Get(line, f::y2);
      // The click lands on a pixel of the view, a few pixels from the point.
      if (std::hypot(x1 - p.at.x, y1 - p.at.y) > 2 * journeys::kClickTolerance) continue;
      ++found;
      EXPECT_NEAR(x2 - x1, p.way.x, 1e-6);
      EXPECT_NEAR(y2 - y1, p.way.y, 1e-6);
    }
    EXPECT_EQ(found, 1) << "pasted lines from the click";
  }
}

// --- IINSERT

// A 24-bit Windows bitmap of one colour, written byte by byte: `ppm`
// pixels per metre in both directions.
void WriteBitmap(const fs::path& path, int width, int height, int ppm, std::uint8_t r, std::uint8_t g,
                 std::uint8_t b) {
  const int row = (width * 3 + 3) & ~3;
  std::vector<std::uint8_t> bytes(54 + static_cast<std::size_t>(row) * height, 0);
  auto put = [&bytes](std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, static_cast<std::uint32_t>(row * height), 4);
  put(38, static_cast<std::uint32_t>(ppm), 4);
  put(42, static_cast<std::uint32_t>(ppm), 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>(y) * row + 3 * x;
      bytes[at] = b, bytes[at + 1] = g, bytes[at + 2] = r;
    }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The picture file dialog answered: its fit checked, the picture's name
// typed into its name box and Return.
void ChoosePicture(QWidget* dialog, const fs::path& picture, QString* title) {
  *title = dialog->windowTitle();
  journeys::ExpectDialogOnTheScreen(dialog);
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr) << "no name box in \"" << title->toStdString() << "\"";
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr) << "no buttons in \"" << title->toStdString() << "\"";
  QPushButton* open = buttons->button(QDialogButtonBox::Open);
  ASSERT_NE(open, nullptr) << "no open button in \"" << title->toStdString() << "\"";
  // The dialog opens in the folder the program was started in, the
  // picture's: its name typed, then Return once the folder's list, which
  // fills from a file-system thread, holds it.
  EXPECT_EQ(static_cast<QFileDialog*>(dialog)->directory().path(), QString::fromStdString(picture.parent_path().string()));
  QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, name->rect().center());
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(name, QString::fromStdString(picture.filename().string()));
  EXPECT_TRUE(QTest::qWaitFor([open] { return open->isEnabled(); }, 2000)) << "開く stays greyed";
  if (QWidget* completions = QApplication::activePopupWidget()) QTest::keyClick(completions, Qt::Key_Escape);
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible()) << "the typed picture was not taken: " << name->text().toStdString();
}

void CancelPicture(QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }

int PixelsOf(const QImage& picture, QRgb colour) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == colour;
  return n;
}

// IINSERT: a 200 x 100 pixel bitmap of 72 dots per inch chosen in the file
// dialog is placed at each plain click (its lower left corner there); a
// Ctrl-click places nothing. Escape brings the file dialog back, where the
// picture is chosen again for one more copy; the right button brings it
// back once more and its Cancel ends. The saved drawing holds the three
// pictures at their points and sizes, and their files open from the saved
// references.
TEST(FigureOperationJourney, PictureInsertPlacesTheChosenBitmapAtEachClick) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  // The program started from the folder of the drawing and the picture.
  const fs::path started_in = fs::current_path();
  fs::current_path(journey.folder());
  journey.Start(journey.WriteDrawing("PICTURE.MPX"));
  const fs::path picture = journey.folder() / "green.bmp";
  constexpr int kWidth = 200, kHeight = 100, kPixelsPerMetre = 2834;
  WriteBitmap(picture, kWidth, kHeight, kPixelsPerMetre, 0, 180, 0);
  const QRgb green = qRgb(0, 180, 0);
  EXPECT_EQ(PixelsOf(journey.ViewPicture(), green), 0);

  QString title;
  journey.AnswerNextDialog([&](QWidget* dialog) { ChoosePicture(dialog, picture, &title); });
  journeys::RunSteps(journey, {MenuItem("図形操作/画像/画像挿入"), Prompt("画像の挿入位置を指示"),
                               At(10000, 10000), Running(), At(30000, 10000),
                               At(30000, 25000, Qt::ControlModifier), Prompt("画像の挿入位置を指示")});
  ASSERT_TRUE(journey.answers_used()) << "no file dialog";
  // The view paints the pictures from its event loop.
  EXPECT_TRUE(journey.WaitUntil([&] { return PixelsOf(journey.ViewPicture(), green) > 100; }))
      << "the placed pictures do not show";

  journey.AnswerNextDialog([&](QWidget* dialog) { ChoosePicture(dialog, picture, &title); });
  journeys::RunSteps(journey, {Esc(), Prompt("画像の挿入位置を指示"), At(10000, 25000)});
  EXPECT_TRUE(journey.answers_used()) << "Escape did not bring the file dialog back";
  journey.AnswerNextDialog(CancelPicture);
  journeys::RunSteps(journey, {Right()});
  EXPECT_TRUE(journey.answers_used()) << "the right button did not bring the file dialog back";
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto images = journeys::LivePrimitives(*back, geometry::OBJ_IMAGE);
  ASSERT_EQ(images.size(), 3u) << "title of the file dialog: " << title.toStdString();
  // The size by the picture's resolution on the drawing's paper scale.
  const double scale = back->page_settings().drawing_scale;
  const double width = kWidth * 1000.0 / kPixelsPerMetre / scale, height = kHeight * 1000.0 / kPixelsPerMetre / scale;
  exchange::raster::RasterImageLoader loader;
  document::DocumentReferences refs(*back, nullptr, &loader);
  std::vector<journeys::DrawingPoint> corners;
  for (const geometry::PrimitiveRecord* head : images) {
    const document::ImagePlacement placed = document::ReadImagePlacement(head);
    corners.push_back({placed.x, placed.y});
    EXPECT_DOUBLE_EQ(placed.xscale, 1);
    EXPECT_DOUBLE_EQ(placed.yscale, 1);
    EXPECT_DOUBLE_EQ(placed.zrotate, 0);
    const int index = static_cast<int>(head - back->records());
    double xs[4], ys[4];
    refs.GetImageCorners(index, xs, ys);
    EXPECT_NEAR(xs[2] - xs[0], width, 0.01);
    EXPECT_NEAR(ys[2] - ys[0], height, 0.01);
    const document::RasterImage* opened = refs.GetImage(index);
    ASSERT_NE(opened, nullptr) << "the saved reference does not open its picture";
    EXPECT_EQ(opened->pixel_width(), kWidth);
    EXPECT_EQ(opened->pixel_height(), kHeight);
  }
  for (const journeys::DrawingPoint at : {journeys::DrawingPoint{10000, 10000}, {30000, 10000}, {10000, 25000}}) {
    int found = 0;
    for (const journeys::DrawingPoint& c : corners)
      found += std::abs(c.x - at.x) < journeys::kClickTolerance && std::abs(c.y - at.y) < journeys::kClickTolerance;
    EXPECT_EQ(found, 1) << "pictures at " << at.x << ", " << at.y;
  }
  fs::current_path(started_in);
}

// A drawing of 1/50 whose pictures were sized at 1/100 when they were
// placed (the drawing's scale set afterwards, as another program or an
// older save leaves them): opened, its pictures take the size their files
// give at 1/50, a turned and scaled one on layer 3 in colour 5 as well;
// saved with Ctrl+S, nothing else of them changes (but the folder the
// save writes in its own form).
TEST(FigureOperationJourney, AnOpenedDrawingSizesItsPicturesByTheirFilesAtItsScale) {
  constexpr int kWidth = 200, kHeight = 100, kPixelsPerMetre = 2834;
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const fs::path picture = journey.folder() / "green.bmp";
  WriteBitmap(picture, kWidth, kHeight, kPixelsPerMetre, 0, 180, 0);
  struct Placed {
    double x, y, xscale, yscale, degrees;
    journeys::FigureAttributes look;
  };
  const Placed pictures[] = {{10000.5, 10000.25, 1, 1, 0, {}},
                             {40000.75, 20000.5, 1.5, 0.75, 30.5, {3, 5, 2, 1, 1}}};
  const fs::path drawing = journey.WriteDrawing("HALF.MPX", [&](document::COrvaneDoc& doc) {
    exchange::raster::RasterImageLoader loader;
    document::DocumentReferences refs(doc, nullptr, &loader);
    for (const Placed& placed : pictures) {
      document::ImagePlacement p;
      p.x = placed.x, p.y = placed.y, p.xscale = placed.xscale, p.yscale = placed.yscale;
      p.zrotate = placed.degrees;
      const int at = refs.AddImageReference(nullptr, platform::Utf8ToCp932(picture.string()), p);
      ASSERT_GE(at, 0);
      journeys::GiveAttributes(doc, at, placed.look);
    }
    doc.page_settings().drawing_scale = 0.02;
  });
  const fs::path written = journey.folder() / "written.mpx";
  fs::copy_file(drawing, written);
  journey.Start(drawing);
  journey.Save();
  const journeys::DrawingDiff diff = journeys::IndependentDiff(written, journey.DrawingPath(), {"folder"});
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  EXPECT_TRUE(diff.OnlyBefore().empty() && diff.OnlyAfter().empty()) << "a picture went or came";
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
  ASSERT_EQ(changes.size(), std::size(pictures));
  for (std::size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(k);
    const Placed& placed = pictures[k];
    const journeys::FigureChange& change = changes[k];
    EXPECT_EQ(change.figure, "OBJ_IMAGE");
    EXPECT_EQ(change.FieldNames(), "xsize, ysize") << "more than the size changed";
    ASSERT_TRUE(change.fields.count("xsize") && change.fields.count("ysize"));
    EXPECT_NEAR(change.fields.at("xsize").second.number, kWidth * 1000.0 / kPixelsPerMetre / 0.02 * placed.xscale,
                1e-6);
    EXPECT_NEAR(change.fields.at("ysize").second.number, kHeight * 1000.0 / kPixelsPerMetre / 0.02 * placed.yscale,
                1e-6);
  }
}

// --- Pictures of the other formats, written by Pillow.

struct PictureCase {
  const char* name;      // its extension picks the reader
  const char* mode;      // Pillow's: "RGB", "L" (grey), "P" (palette)
  int width, height;
  int dpi;               // written into the file; 0: none
  int read_ppm;          // what the reader takes: 0 for 72 dots per inch
  journeys::DrawingPoint at;
};

// Writes the picture with Pillow; false (with the reason in `why`) when it
// could not.
bool WriteWithPillow(const fs::path& path, const PictureCase& c, std::string* why) {
  std::string save = "im.save(sys.argv[1]";
  if (c.dpi > 0) save += ", dpi=(" + std::to_string(c.dpi) + ", " + std::to_string(c.dpi) + ")";
  save += ")";
  const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.new('RGB', (" +
                              std::to_string(c.width) + ", " + std::to_string(c.height) +
                              "), (40, 90, 200)).convert('" + c.mode + "'); " + save + "\" '" + path.string() +
                              "' 2>&1";
  std::string out;
  int status = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    status = pclose(pipe);
  }
  *why = out;
  return status == 0 && fs::exists(path);
}

// IINSERT with JPEG and TIFF pictures, upper- and lower-case extensions,
// colour, grey and palette pictures: each chosen in the file dialog and
// placed with one click; Escape brings the dialog back for the next. The
// file dialog comes back at the release of the right button, not at its
// press (the dialog would get the release); its Cancel ends. Each saved
// reference reopens its picture, at the size its resolution gives (a JPEG
// is read at 72 dots per inch whatever its header says).
TEST(FigureOperationJourney, PictureInsertPlacesJpegAndTiffPicturesAndReopensThem) {
  const PictureCase cases[] = {
      {"blue.jpg", "RGB", 160, 80, 300, 0, {10000, 10000}},
      {"grey.JPEG", "L", 120, 60, 0, 0, {40000, 10000}},
      {"colour.tif", "RGB", 100, 50, 144, 5669, {10000, 30000}},
      {"palette.TIFF", "P", 90, 30, 0, 2834, {40000, 30000}},
      {"grey.tiff", "L", 64, 64, 72, 2834, {70000, 30000}},
  };
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  const fs::path started_in = fs::current_path();
  fs::current_path(journey.folder());
  journey.Start(journey.WriteDrawing("PICTURES.MPX"));
  for (const PictureCase& c : cases) {
    std::string why;
    ASSERT_TRUE(WriteWithPillow(journey.folder() / c.name, c, &why)) << c.name << ": " << why;
  }

  QString title;
  bool first = true;
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path picture = journey.folder() / c.name;
    journey.AnswerNextDialog([&, picture](QWidget* dialog) { ChoosePicture(dialog, picture, &title); });
    if (first) journeys::RunSteps(journey, {MenuItem("図形操作/画像/画像挿入")});
    else journeys::RunSteps(journey, {Esc()});
    first = false;
    ASSERT_TRUE(journey.answers_used()) << "no file dialog for " << c.name;
    journeys::RunSteps(journey, {Prompt("画像の挿入位置を指示"), At(c.at.x, c.at.y), Running()});
  }

  // The right button: nothing at its press, the file dialog at its release.
  bool asked = false;
  journey.AnswerNextDialog([&asked](QWidget* dialog) {
    asked = true;
    CancelPicture(dialog);
  });
  const journeys::DrawingPoint aside{70000, 10000};
  journey.Move(aside);
  journey.Press(aside, Qt::RightButton);
  journey.Settle(50);
  EXPECT_FALSE(asked) << "the file dialog opened at the right button's press";
  EXPECT_EQ(journey.answers_left(), 1);
  journey.Release(aside, Qt::RightButton);
  EXPECT_TRUE(journey.WaitUntil([&asked] { return asked; })) << "the right button's release did not bring the file dialog back";
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto images = journeys::LivePrimitives(*back, geometry::OBJ_IMAGE);
  ASSERT_EQ(images.size(), std::size(cases)) << "title of the file dialog: " << title.toStdString();
  const double scale = back->page_settings().drawing_scale;
  exchange::raster::RasterImageLoader loader;
  document::DocumentReferences refs(*back, nullptr, &loader);
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const geometry::PrimitiveRecord* found = nullptr;
    for (const geometry::PrimitiveRecord* head : images) {
      const document::ImagePlacement placed = document::ReadImagePlacement(head);
      if (std::abs(placed.x - c.at.x) < journeys::kClickTolerance &&
          std::abs(placed.y - c.at.y) < journeys::kClickTolerance)
        found = head;
    }
    ASSERT_NE(found, nullptr) << "no picture at " << c.at.x << ", " << c.at.y;
    const int index = static_cast<int>(found - back->records());
    const document::RasterImage* opened = refs.GetImage(index);
    ASSERT_NE(opened, nullptr) << "the saved reference does not open its picture";
    EXPECT_EQ(opened->pixel_width(), c.width);
    EXPECT_EQ(opened->pixel_height(), c.height);
    const double per_pixel = c.read_ppm > 0 ? 1000.0 / c.read_ppm : 25.4 / 72;
    double xs[4], ys[4];
    refs.GetImageCorners(index, xs, ys);
    EXPECT_NEAR(xs[2] - xs[0], c.width * per_pixel / scale, 0.01);
    EXPECT_NEAR(ys[2] - ys[0], c.height * per_pixel / scale, 0.01);
  }
  fs::current_path(started_in);
}

// COPYPASTE's preview of a file whose only filled figures, two overlapping
// circles, lie in packages, the one on layer 1 before the one on layer 2:
// with fills shown the preview lays the layers from the top one down, as
// the view does, so layer 1's fill lies over layer 2's where they overlap.
// Before, the preview counted only the fills outside packages and drew the
// file in record order, layer 2's fill on top. The file stays as it was.
TEST(FigureOperationJourney, CopyPastePreviewLaysFillsInsidePackagesLayerByLayer) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "bFillPoly", 1u);
  journey.SetSetting("CopyPaste", "Directory", journey.folder().string());
  journey.SetSetting("CopyPaste", "FileName", std::string("FILLED"));
  journey.SetSetting("CopyPaste", "nFileType", 1u);
  journey.SetSetting("CopyPaste", "bPreview", 1u);
  journey.SetSetting("CopyPaste", "bUseNumber", 0u);
  const fs::path filled = journey.WriteDrawing("FILLED.MPX", [](document::COrvaneDoc& doc) {
    // A filled circle, then taken into a package of its own.
    const auto packaged_circle = [&doc](double x, int layer, std::uint32_t rgb) {
      const int circle = doc.AddCircle(x, 50.25, 20.5, 0, 0);
      journeys::GiveAttributes(doc, circle, {layer, 4, 0, 1, 1});
      // A fill of its own colour, opaque.
      geometry::Set(doc.RecordAt(circle), geometry::fields::circle::fillcolor, std::uint8_t{253});
      geometry::Set(doc.RecordAt(circle), geometry::fields::circle::fillrgb, rgb);
      geometry::Set(doc.RecordAt(circle), geometry::fields::circle::tp, std::uint8_t{0});
      const geometry::PrimitiveRecord* head = doc.RecordAt(circle);
      const int n = head->nrec();
      std::vector<geometry::PrimitiveRecord> run(static_cast<std::size_t>(n) + 1);
      run[0].set_type(geometry::OBJ_PACKAGE);
      run[0].set_nrec(static_cast<std::uint16_t>(n + 1));
      std::copy(head, head + n, run.begin() + 1);
      doc.RecordAt(circle)->set_type(geometry::OBJ_FREE);
      journeys::GiveAttributes(doc, doc.AddPrimitive(n + 1, run.data()), {layer, 4, 0, 1, 1});
    };
    packaged_circle(40.25, 1, 0x0000C0);
    packaged_circle(60.25, 2, 0xC00000);
  });
  std::string before;
  ASSERT_TRUE(platform::ReadWholeFile(filled, &before));
  journey.Start(journey.WriteDrawing("HOST.MPX"));

  QImage picture;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    ClickTab(dialog, QStringLiteral("ペースト"));
    view::FilePreviewWidget* shown = nullptr;
    // The widget has no meta-object of its own: found by its class.
    for (QWidget* child : dialog->findChildren<QWidget*>())
      if (auto* preview = dynamic_cast<view::FilePreviewWidget*>(child); preview && preview->isVisible())
        shown = preview;
    if (shown == nullptr) {
      ADD_FAILURE() << "no preview on the paste page";
    } else {
      journey.WaitUntil([&] { return shown->preview().drawing() != nullptr; }, 5000);
      picture = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journeys::RunSteps(journey, {MenuItem("図形操作/コピー＆ペースト")});
  ASSERT_TRUE(journey.answers_used()) << "no dialog";
  ASSERT_FALSE(picture.isNull());
  // Along the middle row: the first circle alone, both, the second alone.
  const int w = picture.width(), h = picture.height(), row = h / 2;
  const QRgb background = picture.pixel(4, 4);
  int first = -1, last = -1;
  for (int x = 4; x < w - 4; ++x)
    if (picture.pixel(x, row) != background) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GE(first, 0) << "the circles are not in the preview";
  const QRgb lower_layer = picture.pixel((first + w / 2) / 2, row), upper_layer = picture.pixel((w / 2 + last) / 2, row);
  EXPECT_NE(lower_layer, background) << "the circle of layer 1 is not filled";
  EXPECT_NE(upper_layer, lower_layer) << "the circles' fills look alike";
  EXPECT_EQ(picture.pixel(w / 2, row), lower_layer) << "layer 2's fill lies over layer 1's";

  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(filled, &after));
  EXPECT_TRUE(after == before) << "the preview changed the file";
}

}  // namespace
