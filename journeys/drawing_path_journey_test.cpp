// The drawing's file name through the real window: the drawing sheet's
// status page (PROPERTYD) names the file the drawing was opened from,
// the one it was saved as under a new name, and none for a new drawing;
// the drawing saved after the save-as goes to the new file.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabBar>

#include <functional>

#include "app/qt/main_window.h"
#include "document/dialogs/drawing_settings.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Journey;
using journeys::Right;
using journeys::Typed;

QString TextOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  return QStringLiteral("<no text control>");
}

// The file name and folder the drawing sheet's status page shows for the
// active drawing: PROPERTYD typed, the page's tab clicked, the sheet
// closed again with キャンセル.
struct ShownFile {
  QString name, folder;
};
ShownFile FileShownBySheet(Journey& journey) {
  ShownFile shown{QStringLiteral("<no sheet>"), QStringLiteral("<no sheet>")};
  journey.TypeLine(QStringLiteral("PROPERTYD"));
  QWidget* sheet = journey.ActiveDialog();
  EXPECT_EQ(journey.ActiveDialogTitle(), QStringLiteral("図面設定"));
  if (!sheet) return shown;
  auto* tabs = sheet->findChild<QTabBar*>();
  EXPECT_NE(tabs, nullptr) << "the sheet has no tabs";
  bool clicked = false;
  for (int tab = 0; tabs && tab < tabs->count() && !clicked; ++tab) {
    if (!tabs->tabText(tab).contains(QStringLiteral("ｽﾃｲﾀｽ"))) continue;
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
    clicked = true;
  }
  EXPECT_TRUE(clicked) << "no status page";
  journey.Settle();
  shown.name = TextOf(journeys::DialogControl(journey, document::kStatusFileName));
  shown.folder = TextOf(journeys::DialogControl(journey, document::kStatusFolder));
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  journey.Settle();
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "the sheet stays";
  EXPECT_TRUE(journey.running_command().isEmpty()) << "PROPERTYD runs on";
  return shown;
}

// The save-as dialog, which opens in the drawing's folder, answered with
// the new name typed over the proposed one (End, Shift+Home, the keys) and
// Return, as a user does.
void SaveAsThroughTheMenu(Journey& journey, const std::filesystem::path& file) {
  journey.AnswerNextDialog([file](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr) << "no name box in " << dialog->windowTitle().toStdString();
    // The window system activates the dialog it shows; a click into the
    // name box gives that box the focus, so that the typed name (not the
    // drawing's own file, selected in the list) is what the dialog takes.
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << "the save dialog never became active";
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    EXPECT_TRUE(name->hasFocus()) << "the click left the name box without the focus";
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClick(name, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(name, QString::fromStdString(file.filename().string()));
    EXPECT_EQ(name->text().toStdString(), file.filename().string());
    for (int press = 0; press < 3 && dialog->isVisible(); ++press) QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible()) << "Return left the save dialog open";
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  journey.Settle();
  EXPECT_TRUE(journey.answers_used()) << "名前をつけて保存 asked for no name";
}

QString ActiveWindowTitle(const Journey& journey) {
  QMdiSubWindow* window = journey.frame().mdi_area()->activeSubWindow();
  return window ? window->windowTitle() : QString();
}

std::size_t PointsIn(const Journey& journey, const std::filesystem::path& file) {
  const auto back = journey.ReadBack(file);
  return back ? journeys::LivePrimitives(*back, geometry::OBJ_POINT).size() : 0;
}

TEST(DrawingPathJourney, SheetNamesTheOpenedTheSavedAsAndNoFileForANewDrawing) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path opened = journey.WriteDrawing("PLAN.MPX");
  const std::filesystem::path renamed = journey.folder() / "RENAMED.MPX";
  journey.Start(opened);
  const QString folder = QString::fromStdString(journey.folder().string());

  struct Stage {
    const char* what;
    std::function<void()> act;
    QString name, folder, title;
  };
  const Stage stages[] = {
      {"opened", [] {}, QStringLiteral("PLAN.MPX"), folder, QStringLiteral("PLAN.MPX")},
      {"saved under a new name",
       [&] {
         SaveAsThroughTheMenu(journey, renamed);
         // Drawn after the save-as and saved with Ctrl+S: into the new file.
         journeys::RunSteps(journey, {Typed("POINT"), At(20000, 20000), Right()});
         journey.Save();
       },
       QStringLiteral("RENAMED.MPX"), folder, QStringLiteral("RENAMED.MPX")},
      {"a new drawing",
       // PROPERTYD typed at once: it runs on the new drawing.
       [&] { journey.Menu({QStringLiteral("ファイル"), QStringLiteral("新規作成")}); },
       QString(), QString(), QString()},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.what);
    stage.act();
    if (!stage.title.isEmpty()) EXPECT_EQ(ActiveWindowTitle(journey), stage.title);
    const ShownFile shown = FileShownBySheet(journey);
    EXPECT_EQ(shown.name, stage.name);
    EXPECT_EQ(shown.folder, stage.folder);
  }

  EXPECT_EQ(PointsIn(journey, renamed), 1u) << "the save after the save-as missed the new file";
  EXPECT_EQ(PointsIn(journey, opened), 0u) << "the save after the save-as wrote the old file";
}

}  // namespace
