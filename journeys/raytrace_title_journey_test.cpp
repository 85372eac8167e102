// The ray-trace window among its drawing's windows, through the real
// window: レンダリング/開始 opens it as the drawing's second window, so both
// are numbered in their titles ("SCENE.MPX:1", "SCENE.MPX:2"), the
// rendering state follows the number, the window menu lists it by that
// title, and once it is closed the drawing's window shows the bare name.
#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>

#include "app/qt/main_window.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Answer;
using journeys::Journey;
using journeys::Typed;

QMdiSubWindow* ActiveWindow(const Journey& journey) { return journey.frame().mdi_area()->activeSubWindow(); }

bool IsDrawingWindow(QMdiSubWindow* window) {
  return window && qobject_cast<view::DrawingView*>(window->widget()) != nullptr;
}

TEST(RayTraceTitleJourney, TheRayTraceWindowIsNumberedAmongItsDrawingsWindows) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.SetSetting("Raytrace", "ScreenCheck", 1u);
  journey.SetSetting("Raytrace", "ScreenWidth", 40u);
  journey.SetSetting("Raytrace", "ScreenHeight", 30u);
  for (const char* size : {"xSize", "ySize", "zSize"}) journey.SetSetting("Cube", size, std::string("20000"));
  const std::filesystem::path file = journey.WriteDrawing("SCENE.MPX");
  journey.Start(file);
  // A cuboid to render, placed as a user places it.
  journeys::RunSteps(journey, {Answer("OK"), Typed("CUBE"), Typed("*29700,21000"), Answer("キャンセル"),
                               journeys::Esc(), journeys::Idle()});
  ASSERT_EQ(journeys::WindowTitlesInOpeningOrder(journey), QStringList{QStringLiteral("SCENE.MPX")});

  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("開始")});
  QMdiSubWindow* picture = ActiveWindow(journey);
  ASSERT_TRUE(picture && !IsDrawingWindow(picture)) << "レンダリング/開始 opened no ray-trace window";
  // While it renders its state follows the number; the state goes when
  // the rendering has ended and the drawing's window is usable again.
  const QString rendering_title = picture->windowTitle();
  EXPECT_TRUE(rendering_title.startsWith(QStringLiteral("SCENE.MPX:2"))) << rendering_title.toStdString();
  QMdiSubWindow* drawing = journey.frame().mdi_area()->subWindowList(QMdiArea::CreationOrder).value(0);
  ASSERT_TRUE(IsDrawingWindow(drawing));
  ASSERT_TRUE(journey.WaitUntil(
      [&] { return drawing->widget()->isEnabled() && !picture->windowTitle().contains(QStringLiteral(" - ")); },
      40000))
      << "the rendering does not end: " << picture->windowTitle().toStdString();
  EXPECT_EQ(journeys::WindowTitlesInOpeningOrder(journey),
            (QStringList{QStringLiteral("SCENE.MPX:1"), QStringLiteral("SCENE.MPX:2")}));

  // The window menu lists both by their numbered titles.
  const struct {
    QString item;
    bool drawing;
  } choices[] = {{QStringLiteral("1 SCENE.MPX:1"), true}, {QStringLiteral("2 SCENE.MPX:2"), false}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.item.toStdString());
    journey.Menu({QStringLiteral("ウィンドウ"), choice.item});
    EXPECT_EQ(IsDrawingWindow(ActiveWindow(journey)), choice.drawing);
  }

  // The ray-trace window closed (its picture not saved): the drawing's
  // window is the only one and shows the bare name.
  QString question;
  journey.AnswerNextDialog([&journey, &question](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "not the save question: " << dialog->windowTitle().toStdString();
    question = box->text();
    journey.ClickDialogButton(QStringLiteral("いいえ"));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  EXPECT_TRUE(journey.answers_used()) << "closing the unsaved picture asked nothing";
  // The frame retitles its windows on its idle pass, after the window went.
  journey.WaitUntil([&] {
    return journeys::WindowTitlesInOpeningOrder(journey) == QStringList{QStringLiteral("SCENE.MPX")};
  });
  EXPECT_TRUE(question.contains(QStringLiteral("SCENE.MPX"))) << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral(":2"))) << "the question names the window, not the drawing";
  ASSERT_EQ(journeys::WindowTitlesInOpeningOrder(journey), QStringList{QStringLiteral("SCENE.MPX")});

  journey.Save();
  const auto back = journey.ReadBack(file);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(journeys::CountByType(*back).empty()) << "the cuboid was not saved";
}

}  // namespace
