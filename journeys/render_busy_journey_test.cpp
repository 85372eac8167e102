// A drawing of 14,400 faces is being rendered while the user works the
// program's windows and another program calls the drawing over a bus of the
// journey's own. The rendering reads a copy of its own, so nothing the user
// or the client does meanwhile can harm it, and nothing of theirs is lost:
// - the user tiles the windows (ウィンドウ → 上下に並べて表示) and cascades
//   them (重ねて表示), clicks the title bars of another drawing's window and
//   of the rendered drawing's own greyed window, and closes the ray-trace
//   window (Ctrl+F4) and the program (Exit), where the ray-trace window
//   asks first and stays on いいえ;
// - the client asks for the rendered drawing's repaint (Redraw) call after
//   call; its Close is refused while the rendering runs, and so is its
//   Quit;
// - the client adds lines (SetLine), each answered with its index, and saves
//   (Save), call after call.
// Each goes on from the first row the window shows until the rendering has
// ended, however fast the machine renders. The program lives on, and the
// file the client saves at the end holds, as the independent reader reads
// it, every face it had and every line the client was answered for, and
// nothing else.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "journeys/automation_bus.h"
#include "journeys/face_grid.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/raytrace_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Client;
using journeys::ErrorOf;
using journeys::Journey;

constexpr int kFacesAcross = 120;

void FillWithFaces(document::COrvaneDoc& doc) { journeys::AddFaceGrid(doc, kFacesAcross); }

class RenderBusyJourney : public ::testing::Test {
 protected:
  // The scene and another drawing opened by the client, the scene's window
  // in front, and its rendering started from the rendering menu; returns
  // once the ray-trace window shows its first row (or the rendering ended).
  void StartRendering() {
    ASSERT_FALSE(bus_.address().isEmpty()) << "no bus daemon";
    journey_.SetSetting("General", "SnapMode", 0u);
    journey_.SetSetting("3D", "nUse3d", 2u);
    journey_.SetSetting("Raytrace", "ScreenCheck", 1u);
    journey_.SetSetting("Raytrace", "ScreenWidth", 1024u);
    journey_.SetSetting("Raytrace", "ScreenHeight", 768u);
    journey_.SetSetting("Raytrace", "Anti", 1u);
    journey_.SetSetting("Raytrace", "AntiWidth", 7u);
    journey_.SetSetting("Raytrace", "AntiHeight", 7u);
    scene_file_ = journey_.WriteDrawing("SCENE.MPX", FillWithFaces);
    other_file_ = journey_.WriteDrawing("OTHER.MPX", [](document::COrvaneDoc& doc) {
      const geometry::PrimitiveRecord line = journeys::LineRecord(doc, 1000.5, 2000.25, 5000.75, 2500.5);
      doc.AddPrimitive(1, &line);
    });
    before_ = journeys::ReadIndependently(scene_file_);
    ASSERT_TRUE(before_.read) << before_.error;
    ASSERT_EQ(before_.faces.size(), static_cast<std::size_t>(kFacesAcross * kFacesAcross));
    journey_.StartForAutomation();
    ASSERT_TRUE(client_.connected());
    other_ = client_.Open(journey_, other_file_);
    scene_ = client_.Open(journey_, scene_file_);
    ASSERT_FALSE(other_.isEmpty());
    ASSERT_FALSE(scene_.isEmpty());
    ASSERT_EQ(ErrorOf(client_.Call(journey_, other_, QStringLiteral("ShowWindow"))), QString());
    ASSERT_EQ(ErrorOf(client_.Call(journey_, scene_, QStringLiteral("ShowWindow"))), QString());
    ASSERT_TRUE(journey_.WaitUntil([&] { return journey_.DrawingPath() == scene_file_; }))
        << "the scene's window is not in front";
    // The menu bar of a drawing comes with the frame's next idle pass after
    // its window came forward; a user waits for it.
    ASSERT_TRUE(journey_.WaitUntil([&] {
      for (QAction* menu : journey_.frame().menuBar()->actions())
        if (journeys::PlainText(menu->text()) == QStringLiteral("レンダリング")) return true;
      return false;
    })) << "the drawing's menu bar does not come";
    watch_ = std::make_unique<journeys::RenderingWatch>(journey_);
    window_ = journeys::OpenRayTraceFromMenu(journey_, QStringLiteral("開始"));
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(journey_.WaitUntil([&] { return watch_->started(); }, 60000)) << "the rendering shows no row";
  }

  // The drawing window of the file (not the ray-trace window).
  QMdiSubWindow* DrawingWindowOf(const char* name) {
    for (QMdiSubWindow* sub : journey_.frame().mdi_area()->subWindowList())
      if (qobject_cast<view::DrawingView*>(sub->widget()) && sub->windowTitle().contains(QString::fromUtf8(name)))
        return sub;
    return nullptr;
  }

  // A click on the window's title bar, as a user brings a window forward.
  static void ClickTitleBar(QMdiSubWindow* sub) {
    const QPoint on_title(sub->width() / 2, sub->widget() ? sub->widget()->geometry().top() / 2 : 8);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, on_title);
  }

  // After the rendering: it has ended and the drawing's window is usable.
  void ExpectRenderingEndedAndProgramLives() {
    ASSERT_TRUE(journey_.WaitUntil([&] { return watch_->ended() || !watch_->window(); }, 240000))
        << "the rendering does not end";
    if (watch_->window()) {
      ASSERT_TRUE(journeys::WaitForRenderingEnd(journey_, window_, 60000)) << "the drawing stays greyed";
    }
    QMdiSubWindow* scene = DrawingWindowOf("SCENE.MPX");
    ASSERT_NE(scene, nullptr) << "the scene's window went";
    EXPECT_TRUE(scene->widget()->isEnabled());
    ASSERT_NE(DrawingWindowOf("OTHER.MPX"), nullptr) << "the other drawing's window went";
  }

  // The scene as the client saves it at the end, read independently, with
  // what it gained and lost against the file it was opened from.
  journeys::IndependentDrawing SaveAndRead() {
    EXPECT_EQ(ErrorOf(client_.Call(journey_, scene_, QStringLiteral("Save"))), QString());
    journeys::IndependentDrawing read = journeys::ReadIndependently(scene_file_);
    EXPECT_TRUE(read.read) << read.error;
    const journeys::IndependentDrawing lost = before_.AddedSince(read);
    EXPECT_TRUE(lost.faces.empty() && lost.lines.empty()) << "lost: " << lost.Describe();
    return read;
  }

  journeys::PrivateBus bus_;
  Journey journey_{std::chrono::seconds(300)};
  Client client_{bus_, QStringLiteral("render-client")};
  std::filesystem::path scene_file_, other_file_;
  journeys::IndependentDrawing before_;
  QString scene_, other_;
  std::unique_ptr<journeys::RenderingWatch> watch_;
  QMdiSubWindow* window_ = nullptr;
};

TEST_F(RenderBusyJourney, WindowsTiledCascadedActivatedAndClosedWhileItRenders) {
  ASSERT_NO_FATAL_FAILURE(StartRendering());
  QMdiSubWindow* other = DrawingWindowOf("OTHER.MPX");
  QMdiSubWindow* scene = DrawingWindowOf("SCENE.MPX");
  ASSERT_NE(other, nullptr);
  ASSERT_NE(scene, nullptr);
  // The close of the ray-trace window asks: while it renders whether to end
  // the rendering, once it has ended whether to save the picture. Either
  // way the window stays.
  std::vector<QString> asked;
  const auto keep_the_window = [&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "not a question: " << dialog->windowTitle().toStdString();
    asked.push_back(box->text());
    const bool ending = box->text().contains(QStringLiteral("レンダリングを終了しますか"));
    journey_.ClickDialogButton(ending ? QStringLiteral("いいえ") : QStringLiteral("キャンセル"));
  };
  // First the questions, from the first row on; then the windows laid out
  // and brought forward, round after round, until the rendering ends.
  journey_.AnswerNextDialog(keep_the_window);
  journey_.Key(Qt::Key_F4, Qt::ControlModifier);
  EXPECT_TRUE(journey_.answers_used()) << "closing the ray-trace window asked nothing";
  // Exit asks the ray-trace window, which keeps the program.
  journey_.AnswerNextDialog(keep_the_window);
  journey_.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  EXPECT_TRUE(journey_.answers_used()) << "Exit asked nothing";
  ASSERT_TRUE(journey_.frame().isVisible()) << "Exit closed the program while it rendered";
  int rounds = 0;
  while (!watch_->ended() && watch_->window()) {
    ++rounds;
    journey_.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("上下に並べて表示")});
    journey_.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("重ねて表示")});
    ClickTitleBar(other);
    journey_.Settle();
    ClickTitleBar(scene);
    journey_.Settle();
    ClickTitleBar(window_);
    journey_.Settle();
  }
  RecordProperty("rounds_while_rendering", rounds);
  ASSERT_NE(watch_->window(), nullptr) << "the ray-trace window went";
  ASSERT_FALSE(asked.empty()) << "closing the ray-trace window asked nothing";
  ASSERT_NO_FATAL_FAILURE(ExpectRenderingEndedAndProgramLives());
  // Afterwards the windows tile again, and the drawing takes a command.
  journey_.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("上下に並べて表示")});
  ClickTitleBar(scene);
  journey_.Settle();
  ASSERT_EQ(journey_.DrawingPath(), scene_file_);
  journey_.TypeLine(QStringLiteral("DEL"));
  EXPECT_EQ(journey_.running_command(), QStringLiteral("DEL"));
  journey_.Escape();
  const journeys::IndependentDrawing read = SaveAndRead();
  EXPECT_TRUE(read.AddedSince(before_).lines.empty());
}

TEST_F(RenderBusyJourney, RedrawOverTheBusWhileItRendersAndCloseIsRefused) {
  ASSERT_NO_FATAL_FAILURE(StartRendering());
  // Close of a drawing with a change is refused, while it is rendered also
  // for the rendering: either way it stays, the rendering going on.
  const QDBusMessage added = client_.Call(journey_, scene_, QStringLiteral("SetLine"), {600.5, 700.25, 6400.75, 900.5});
  ASSERT_EQ(ErrorOf(added), QString());
  const QString refused = ErrorOf(client_.Call(journey_, scene_, QStringLiteral("Close")));
  EXPECT_TRUE(refused.contains(QStringLiteral("rendered")) || refused.contains(QStringLiteral("unsaved")))
      << "Close: " << refused.toStdString();
  ASSERT_NE(DrawingWindowOf("SCENE.MPX"), nullptr) << "Close took the scene's window";
  int redraws = 0;
  for (; !watch_->ended() && watch_->window(); ++redraws)
    ASSERT_EQ(ErrorOf(client_.Call(journey_, scene_, QStringLiteral("Redraw"))), QString());
  RecordProperty("redraws_while_rendering", redraws);
  ASSERT_NO_FATAL_FAILURE(ExpectRenderingEndedAndProgramLives());
  EXPECT_EQ(ErrorOf(client_.Call(journey_, scene_, QStringLiteral("Redraw"))), QString());
  const journeys::IndependentDrawing read = SaveAndRead();
  const journeys::IndependentDrawing gained = read.AddedSince(before_);
  ASSERT_EQ(gained.lines.size(), 1u) << gained.Describe();
  EXPECT_TRUE(read.HoldsLine({600.5, 700.25}, {6400.75, 900.5})) << gained.Describe();
}

// A Quit while the scene is rendered was answered as done, and the exit it
// posted then asked in a box, for a person, whether to stop the rendering:
// the program waited on nobody, and stayed on いいえ. It is refused as the
// scene's Close is; the rendering ends and nothing is lost.
TEST_F(RenderBusyJourney, QuitWhileItRendersIsRefusedAndTheRenderingEnds) {
  ASSERT_NO_FATAL_FAILURE(StartRendering());
  ASSERT_FALSE(watch_->ended()) << "the rendering ended before the call";
  const QString refused = ErrorOf(client_.Call(journey_, journeys::kApplication, QStringLiteral("Quit")));
  EXPECT_TRUE(refused.contains(QStringLiteral("being rendered"))) << "Quit: " << refused.toStdString();
  ASSERT_NO_FATAL_FAILURE(ExpectRenderingEndedAndProgramLives());
  EXPECT_TRUE(journey_.frame().isVisible()) << "the main window went";
  EXPECT_TRUE(client_.NameOwned()) << "the program gave its bus name up";
  const journeys::IndependentDrawing read = SaveAndRead();
  EXPECT_TRUE(read.AddedSince(before_).lines.empty()) << read.AddedSince(before_).Describe();
}

// The user closes the scene's own window while it is rendered (the
// ray-trace window goes on showing it): a client's pick in the scene then
// had no view to be made in, and waited for a click and a key that neither
// the ray-trace window nor the frame could give, past the journey's time
// limit. It is refused at once, during the rendering and after it, and
// the user's closing of the ray-trace window then closes the drawing.
TEST_F(RenderBusyJourney, PickInTheSceneWhoseOwnWindowWasClosedIsRefused) {
  ASSERT_NO_FATAL_FAILURE(StartRendering());
  QMdiSubWindow* scene = DrawingWindowOf("SCENE.MPX");
  ASSERT_NE(scene, nullptr);
  ClickTitleBar(scene);
  ASSERT_TRUE(journey_.WaitUntil([&] { return journey_.frame().mdi_area()->activeSubWindow() == scene; }))
      << "the scene's window did not come forward";
  journey_.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  ASSERT_TRUE(journey_.WaitUntil([&] { return DrawingWindowOf("SCENE.MPX") == nullptr; }))
      << "ファイル/閉じる left the scene's window";
  ASSERT_NE(watch_->window(), nullptr) << "the ray-trace window went with it";
  const auto pick_is_refused = [&](const char* when) {
    SCOPED_TRACE(when);
    QDBusPendingCall pick = client_.Send(scene_, QStringLiteral("GCIN"), {1000.5, 2000.25});
    const QDBusMessage answer = Client::Answer(journey_, pick, 20000);
    EXPECT_EQ(answer.type(), QDBusMessage::ErrorMessage) << "the pick was not refused";
    EXPECT_TRUE(ErrorOf(answer).contains(QStringLiteral("no drawing window"))) << ErrorOf(answer).toStdString();
  };
  pick_is_refused("while it renders, or once it has");
  ASSERT_TRUE(journey_.WaitUntil([&] { return watch_->ended() || !watch_->window(); }, 240000))
      << "the rendering does not end";
  ASSERT_NE(watch_->window(), nullptr) << "the ray-trace window went";
  pick_is_refused("after the rendering");
  // The picture is not kept; the drawing goes with its last window.
  journey_.AnswerNextDialogWith(QStringLiteral("いいえ"));
  journey_.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  EXPECT_TRUE(journey_.answers_used()) << "closing the ray-trace window asked nothing";
  EXPECT_TRUE(journey_.WaitUntil([&] { return watch_->window() == nullptr; })) << "the ray-trace window stays";
  ASSERT_NE(DrawingWindowOf("OTHER.MPX"), nullptr) << "the other drawing's window went";
  EXPECT_NE(ErrorOf(client_.Call(journey_, scene_, QStringLiteral("Redraw"))), QString()) << "the scene stayed open";
}

TEST_F(RenderBusyJourney, LinesSetAndSavedOverTheBusWhileItRendersAreAllKept) {
  ASSERT_NO_FATAL_FAILURE(StartRendering());
  std::vector<std::array<double, 4>> answered;
  std::vector<int> indices;
  int saves = 0;
  while (!watch_->ended() && watch_->window()) {
    const double y = 1000.25 + static_cast<double>(answered.size()) * 10.5;
    const std::array<double, 4> line{500.5, y, 7300.75, y + 3.125};
    const QDBusMessage reply =
        client_.Call(journey_, scene_, QStringLiteral("SetLine"), {line[0], line[1], line[2], line[3]});
    ASSERT_EQ(ErrorOf(reply), QString()) << "SetLine while the drawing is rendered";
    ASSERT_FALSE(reply.arguments().isEmpty());
    indices.push_back(reply.arguments().front().toInt());
    answered.push_back(line);
    if (answered.size() % 8 == 0) {
      ASSERT_EQ(ErrorOf(client_.Call(journey_, scene_, QStringLiteral("Save"))), QString())
          << "Save while the drawing is rendered";
      ++saves;
    }
  }
  RecordProperty("lines_while_rendering", static_cast<int>(answered.size()));
  ASSERT_NO_FATAL_FAILURE(ExpectRenderingEndedAndProgramLives());
  for (std::size_t i = 1; i < indices.size(); ++i) EXPECT_GT(indices[i], indices[i - 1]) << "index " << i;
  const journeys::IndependentDrawing read = SaveAndRead();
  const journeys::IndependentDrawing added = read.AddedSince(before_);
  for (const auto& line : answered)
    EXPECT_TRUE(read.HoldsLine({line[0], line[1]}, {line[2], line[3]}))
        << "the line answered at y " << line[1] << " is not in the file (" << answered.size() << " answered, "
        << saves << " saves while rendering)";
  EXPECT_EQ(added.lines.size(), answered.size()) << "lines nobody drew: " << added.Describe();
  EXPECT_TRUE(added.faces.empty()) << added.Describe();
}

}  // namespace
