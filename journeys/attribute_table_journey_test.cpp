// The line type and width commands of the Attribute menu, and the import
// of another drawing's tables, as a user reaches them (a typed name, the
// menu), each checked from the saved file read back by the independent
// reader: a line drawn afterwards carries the current line type and width
// the dialog's OK chose, キャンセル keeps the old ones; the imported layer
// names are the saved drawing's.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/layer/attribute_import.h"
#include "commands/layer/layer_settings.h"
#include "commands/layer/line_types.h"
#include "commands/layer/line_width_table.h"
#include "journeys/file_menu_steps.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"

namespace {

using journeys::Journey;
namespace layer = commands::layer;

QListWidget* List(Journey& journey, int id) {
  auto* list = qobject_cast<QListWidget*>(journeys::DialogControl(journey, id));
  EXPECT_NE(list, nullptr) << "no list " << id << " in " << journey.ActiveDialogTitle().toStdString();
  return list;
}

// The rectangle of the list's row, scrolled into view.
QRect Row(QListWidget* list, int row) {
  list->scrollToItem(list->item(row));
  return list->visualRect(list->model()->index(row, 0));
}

// In the line-type list a click 50 to 69 pixels into a row marks its line
// type current; a double click anywhere on it does the same.
void MarkLineTypeCurrent(Journey& journey, int line_type) {
  QListWidget* list = List(journey, layer::kLineTypeList);
  if (!list) return;
  const QRect r = Row(list, line_type - 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 58, r.center().y()));
}

void DoubleClickLineType(Journey& journey, int line_type) {
  QListWidget* list = List(journey, layer::kLineTypeList);
  if (!list) return;
  const QRect r = Row(list, line_type - 1);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// In the width list the check box at a row's left marks its width current.
void CheckWidth(Journey& journey, int width) {
  QListWidget* list = List(journey, layer::kLineWidthList);
  if (!list) return;
  const QRect r = Row(list, width - 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 8, r.center().y()));
}

void Close(Journey& journey, const char* button) {
  journey.ClickDialogButton(QString::fromUtf8(button));
  EXPECT_TRUE(journeys::DialogsClosed(journey, 3000)) << journey.ActiveDialogTitle().toStdString() << " stays";
  EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
}

void ExpectLineTypeAndWidth(const journeys::SavedLine& line, int ltype, int width) {
  EXPECT_EQ(line.ltype, ltype) << "the line type";
  EXPECT_EQ(line.width, width) << "the width";
}

TEST(AttributeTableJourney, LineTypeAndWidthDialogsSetTheCurrentOnes) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("TABLES.MPX", [](document::COrvaneDoc&) {}));

  {
    SCOPED_TRACE("LTYPE typed: line type 3 double-clicked, OK");
    journey.TypeLine(QStringLiteral("LTYPE"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("線種の設定"), 3000));
    DoubleClickLineType(journey, 3);
    Close(journey, "OK");
    ExpectLineTypeAndWidth(journeys::LineDrawnAndSavedAt(journey, 36000), 3, 1);
  }
  {
    SCOPED_TRACE("LTYPE from the menu: line type 5 marked, キャンセル keeps 3");
    journey.Menu({QStringLiteral("属性"), QStringLiteral("線種")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("線種の設定"), 3000));
    MarkLineTypeCurrent(journey, 5);
    Close(journey, "キャンセル");
    ExpectLineTypeAndWidth(journeys::LineDrawnAndSavedAt(journey, 32000), 3, 1);
  }
  {
    SCOPED_TRACE("LTYPE from the menu: line type 5 marked, OK");
    journey.Menu({QStringLiteral("属性"), QStringLiteral("線種")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("線種の設定"), 3000));
    MarkLineTypeCurrent(journey, 5);
    Close(journey, "OK");
    ExpectLineTypeAndWidth(journeys::LineDrawnAndSavedAt(journey, 28000), 5, 1);
  }
  {
    SCOPED_TRACE("WIDTH typed: width 4 checked, OK");
    journey.TypeLine(QStringLiteral("WIDTH"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("線幅の設定"), 3000));
    CheckWidth(journey, 4);
    Close(journey, "OK");
    ExpectLineTypeAndWidth(journeys::LineDrawnAndSavedAt(journey, 24000), 5, 4);
  }
  {
    SCOPED_TRACE("WIDTH from the menu: width 2 checked, キャンセル keeps 4");
    journey.Menu({QStringLiteral("属性"), QStringLiteral("線幅")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("線幅の設定"), 3000));
    CheckWidth(journey, 2);
    Close(journey, "キャンセル");
    ExpectLineTypeAndWidth(journeys::LineDrawnAndSavedAt(journey, 20000), 5, 4);
  }
}

// AIMPORT: the source chosen in the file dialog; キャンセル leaves the layer
// names; OK with the layer box checked brings the source's names in, and
// its hidden layer 9 hides the line the drawing has there at once.
TEST(AttributeTableJourney, ImportBringsAnotherDrawingsLayerNames) {
  Journey journey(std::chrono::seconds(120));
  const std::filesystem::path source = journey.WriteDrawing("SOURCE.MPX", [](document::COrvaneDoc& doc) {
    doc.layer_table()[5].set_name("KABE");
    doc.layer_table()[9].set_name("MADO");
    doc.layer_table()[9].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;
  });
  journey.SetSetting("General", "FilePath", journey.folder().string());
  // A line on layer 9 in the part of the paper a new window shows.
  constexpr journeys::DrawingPoint kOnLayer9{15000, 20000};
  journey.Start(journey.WriteDrawing("TARGET.MPX", [](document::COrvaneDoc& doc) {
    doc.layer_table()[5].set_name("OLD5");
    journeys::GiveAttributes(doc, doc.AddLine(3000, 20000, 30000, 20000, 0, 0), {9, 3, 0, 1, 1});
  }));
  ASSERT_TRUE(journey.ShowsFigureAt(kOnLayer9));

  auto choose_source = [&] {
    journey.AnswerNextDialog([&](QWidget* dialog) {
      ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr) << "not a file dialog: " << dialog->windowTitle().toStdString();
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr) << "the file dialog has no name field";
      QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      // The dialog opens in the folder drawings were opened from last,
      // the source's: its name alone is typed, as a user does.
      QTest::keyClicks(name, QString::fromStdString(source.filename().string()));
      QTest::keyClick(name, Qt::Key_Return);
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the file dialog kept " << name->text().toStdString();
        static_cast<QDialog*>(dialog)->reject();
      }
    });
    journey.ClickDialogButton(QStringLiteral("ﾌｧｲﾙ指定"));
    EXPECT_TRUE(journey.answers_used(5000)) << "no file dialog";
    EXPECT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ｲﾝﾎﾟｰﾄする属性"), 3000));
  };
  auto saved_names = [&] {
    journey.Save();
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    EXPECT_TRUE(saved.read) << saved.error;
    auto name = [&saved](int n) {
      const auto found = saved.layer_names.find(n);
      return found == saved.layer_names.end() ? std::string() : found->second;
    };
    return name(5) + "/" + name(9);
  };
  {
    SCOPED_TRACE("AIMPORT from the menu: source chosen, キャンセル");
    journey.Menu({QStringLiteral("属性"), QStringLiteral("属性のインポート")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ｲﾝﾎﾟｰﾄする属性"), 3000));
    choose_source();
    Close(journey, "キャンセル");
    EXPECT_EQ(saved_names(), "OLD5/");
    EXPECT_TRUE(journey.ShowsFigureAt(kOnLayer9));
  }
  {
    SCOPED_TRACE("AIMPORT typed: source chosen, the layer table checked, OK");
    journey.TypeLine(QStringLiteral("AIMPORT"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ｲﾝﾎﾟｰﾄする属性"), 3000));
    choose_source();
    auto* layers = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, layer::kImportLayers));
    ASSERT_NE(layers, nullptr);
    if (!layers->isChecked()) QTest::mouseClick(layers, Qt::LeftButton, Qt::NoModifier, QPoint(6, layers->height() / 2));
    EXPECT_TRUE(layers->isChecked());
    Close(journey, "OK");
    journey.WaitUntil([&] { return !journey.ShowsFigureAt(kOnLayer9); }, 5000);
    EXPECT_FALSE(journey.ShowsFigureAt(kOnLayer9)) << "the imported hidden layer 9 still shows its line";
    EXPECT_EQ(saved_names(), "KABE/MADO");
  }
}

// The widths 1-16 of the width table as the independent reader reads a
// saved drawing, in hundredths of a millimetre.
std::vector<double> SavedWidths(const std::filesystem::path& file) {
  return journeys::NumbersPrintedBy(
      "import sys, struct\n"
      "sys.path.insert(0, sys.argv[1])\n"
      "import mpx_reader\n"
      "t = mpx_reader.read_mpx(sys.argv[2])['tables']['widths']\n"
      "print(*[struct.unpack_from('<H', t, n * 64 + 2)[0] for n in range(16)])\n",
      {QStringLiteral(ORV_SHARED_TOOLS_DIR), QString::fromStdString(file.string())});
}

// The width dialog (WIDTH typed): width `number` selected, `millimetres`
// typed over the edit's text, then `button`.
void EditWidth(Journey& journey, int number, const QString& millimetres, const char* button) {
  journey.TypeLine(QStringLiteral("WIDTH"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("線幅の設定"), 3000));
  QListWidget* list = List(journey, layer::kLineWidthList);
  ASSERT_NE(list, nullptr);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, Row(list, number - 1).center());
  auto* edit = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, layer::kLineWidthEdit));
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, millimetres);
  Close(journey, button);
}

// Widths edited in the width dialog: OK keeps the typed width, キャンセル
// drops one; Ctrl+Z afterwards takes back the line drawn before, not the
// table; the widths saved are those the dialog showed, as the independent
// reader reads them, and the drawing opened again shows them in the dialog.
TEST(AttributeTableJourney, WidthsEditedInTheDialogAreSavedAndShownAgain) {
  std::string saved_bytes;
  std::vector<double> before;
  {
    Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    const std::filesystem::path file = journey.WriteDrawing("WIDTHS.MPX", [](document::COrvaneDoc&) {});
    before = SavedWidths(file);
    ASSERT_EQ(before.size(), 16u);
    journey.Start(file);
    const journeys::SavedLine line = journeys::LineDrawnAndSavedAt(journey, 24000.5);

    EditWidth(journey, 5, QStringLiteral("1.25"), "OK");
    EditWidth(journey, 6, QStringLiteral("2.75"), "キャンセル");
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(journey.WaitUntil([&] { return !journey.ShowsFigureAt({15000, line.y1}, 2); }))
        << "Ctrl+Z did not take the line back";
    journey.Save();
    std::vector<double> wanted = before;
    wanted[4] = 125;
    EXPECT_EQ(SavedWidths(file), wanted);
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
    ASSERT_TRUE(saved.read) << saved.error;
    EXPECT_TRUE(saved.lines.empty()) << saved.Describe();
    ASSERT_TRUE(platform::ReadWholeFile(file, &saved_bytes));
  }

  // The next start opens the saved drawing.
  Journey again(std::chrono::seconds(60));
  const std::filesystem::path file = again.folder() / "WIDTHS.MPX";
  ASSERT_TRUE(platform::WriteFileAtomically(file, saved_bytes));
  again.Start(file);
  again.TypeLine(QStringLiteral("WIDTH"));
  ASSERT_TRUE(journeys::DialogTitled(again, QStringLiteral("線幅の設定"), 3000));
  QListWidget* list = List(again, layer::kLineWidthList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->item(4)->text(), QStringLiteral("  5 :  1.25"));
  EXPECT_EQ(list->item(5)->text().toStdString(), layer::WidthLineText(6, static_cast<int>(before[5])));
  Close(again, "キャンセル");
}

}  // namespace
