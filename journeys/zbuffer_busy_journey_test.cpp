// A drawing of 14,400 faces shown with the Z-buffer (ZBUF typed in a 3D
// view) while another program calls the drawing over a bus of the journey's own. The picture
// looks at the events as it is drawn, so the program answers the bus
// meanwhile: the client adds lines (SetLine) and asks for repaints
// (Redraw), all while the picture is drawn. The picture is drawn from a
// copy of its own, so none of that is lost: the user goes back to the
// plan, draws a line of their own and saves with Ctrl+S, and the
// independent reader's diff of the file against the one it was opened
// from lists the client's lines and the user's, each where it was drawn
// with the drawing's current layer and colour, and nothing else. The
// client's Close of the unchanged drawing while the picture is drawn is
// refused, as during a rendering: the view and the drawing stay under it;
// so is the client's Quit, which the picture could not let through, and its
// ask for a point picked by the user, who could not answer it under the
// picture, which would then never end.
#include <gtest/gtest.h>

#include <QtCore/QObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "journeys/automation_bus.h"
#include "journeys/busy_scene.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/navigation/display_services.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::ErrorOf;
using journeys::Journey;

bool ZBufferOn(Journey& journey) {
  view::DrawingView* v = journey.view();
  return v && v->display3d_services &&
         v->display3d_services->MethodOn(view::navigation::HiddenSurfaceMethod::kZBuffer);
}

// The view's Z-buffer picture is being drawn: the display is on while the
// view's own switch is off, which it is only while the renderer runs.
bool ZBufferPictureDrawing(Journey& journey) {
  return ZBufferOn(journey) && journey.view()->display3d.zbuffer == 0;
}

// Runs `steps` once, as soon as `drawing` holds at a turn of the events: a
// posted check looks again at every turn until it runs at one of the
// drawing's own looks at the events, where the drawing goes on only when
// the steps return.
class WhenDrawing : public QObject {
 public:
  WhenDrawing(std::function<bool()> drawing, std::function<void()> steps)
      : drawing_(std::move(drawing)), steps_(std::move(steps)) {
    PostCheck();
  }
  bool ran() const { return ran_; }

 private:
  void PostCheck() { QMetaObject::invokeMethod(this, [this] { Check(); }, Qt::QueuedConnection); }
  void Check() {
    if (!drawing_()) {
      PostCheck();
      return;
    }
    ran_ = true;
    steps_();
  }
  std::function<bool()> drawing_;
  std::function<void()> steps_;
  bool ran_ = false;
};

// Back to the plan, a line of the user's own typed end to end and Ctrl+S;
// the saved file holds the client's lines and the user's and nothing else
// changed.
void SaveAndCompare(Journey& journey, const journeys::OpenedScene& opened,
                    const std::vector<journeys::SceneLine>& answered) {
  journey.TypeLine(QStringLiteral("PLAN"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() && journey.view()->transform().m_nProjection == 0; }))
      << "PLAN does not bring the plan back";
  journeys::DrawUsersLineAndSave(journey);
  journeys::ExpectOnlyLinesAdded(opened.before, opened.file, answered);
}

class ZBufferBusyJourney : public journeys::BusySceneJourney {
 protected:
  ZBufferBusyJourney() : BusySceneJourney(QStringLiteral("zbuffer-client")) {}
};

TEST_F(ZBufferBusyJourney, LinesAddedWhileTheZBufferPictureIsDrawnAreKeptAndSaved) {
  OpenSceneSouthWest();
  if (HasFatalFailure()) return;

  // Runs inside the picture, which goes on only when it returns: every
  // call below is made while the picture is drawn.
  std::vector<journeys::SceneLine> answered;
  bool drawing_throughout = false;
  WhenDrawing during_picture([&] { return ZBufferPictureDrawing(journey); }, [&] {
    journeys::AddClientLinesWithRedraws(journey, client, opened.drawing, &answered);
    drawing_throughout = ZBufferPictureDrawing(journey);
  });
  journey.TypeLine(QStringLiteral("ZBUF"));
  ASSERT_TRUE(journey.WaitUntil([&] { return during_picture.ran() && !ZBufferPictureDrawing(journey); }, 200000))
      << "the Z-buffer picture is not drawn";
  EXPECT_TRUE(ZBufferOn(journey));
  EXPECT_TRUE(drawing_throughout) << "the picture ended under the calls";
  ASSERT_EQ(answered.size(), 4u);
  SaveAndCompare(journey, opened, answered);
}

}  // namespace

TEST_F(ZBufferBusyJourney, CloseWhileTheZBufferPictureIsDrawnIsRefusedAndTheDrawingStays) {
  OpenSceneSouthWest();
  if (HasFatalFailure()) return;

  // The scene has no change: only the picture in work stands against the
  // client's Close, which would take the view out from under it.
  QString refused;
  bool drawing_throughout = false;
  WhenDrawing during_picture([&] { return ZBufferPictureDrawing(journey); }, [&] {
    refused = ErrorOf(client.Call(journey, opened.drawing, QStringLiteral("Close")));
    drawing_throughout = ZBufferPictureDrawing(journey);
  });
  journey.TypeLine(QStringLiteral("ZBUF"));
  ASSERT_TRUE(journey.WaitUntil([&] { return during_picture.ran() && !ZBufferPictureDrawing(journey); }, 200000))
      << "the Z-buffer picture is not drawn";
  EXPECT_TRUE(refused.contains(QStringLiteral("being rendered"))) << "Close: " << refused.toStdString();
  EXPECT_TRUE(drawing_throughout) << "the picture ended under the call";
  ASSERT_NE(journeys::DrawingWindowTitled(journey, QStringLiteral("SCENE.MPX")), nullptr)
      << "Close took the scene's window";
  EXPECT_TRUE(ZBufferOn(journey));
  SaveAndCompare(journey, opened, {});
}

TEST_F(ZBufferBusyJourney, QuitWhileTheZBufferPictureIsDrawnIsRefusedAndTheProgramStays) {
  OpenSceneSouthWest();
  if (HasFatalFailure()) return;

  // The picture throws away the main window's close while it runs: a Quit
  // taken then would tell the client the program closes and leave it open.
  // The client is told the drawing is being rendered, and nothing is lost.
  QString refused;
  bool drawing_throughout = false;
  WhenDrawing during_picture([&] { return ZBufferPictureDrawing(journey); }, [&] {
    refused = ErrorOf(client.Call(journey, journeys::kApplication, QStringLiteral("Quit")));
    drawing_throughout = ZBufferPictureDrawing(journey);
  });
  journey.TypeLine(QStringLiteral("ZBUF"));
  ASSERT_TRUE(journey.WaitUntil([&] { return during_picture.ran() && !ZBufferPictureDrawing(journey); }, 200000))
      << "the Z-buffer picture is not drawn";
  EXPECT_TRUE(refused.contains(QStringLiteral("being rendered"))) << "Quit: " << refused.toStdString();
  EXPECT_TRUE(drawing_throughout) << "the picture ended under the call";
  EXPECT_TRUE(journey.frame().isVisible()) << "the main window went";
  ASSERT_NE(journeys::DrawingWindowTitled(journey, QStringLiteral("SCENE.MPX")), nullptr)
      << "Quit took the scene's window";
  SaveAndCompare(journey, opened, {});
}

TEST_F(ZBufferBusyJourney, PickAskedWhileTheZBufferPictureIsDrawnIsRefusedAndThePictureEnds) {
  OpenSceneSouthWest();
  if (HasFatalFailure()) return;

  // The picture takes the user's clicks and keys while it runs: a pick
  // waiting under it could never be answered, and the picture would wait
  // on it for ever. The client is told the drawing is being rendered.
  QString refused;
  bool drawing_throughout = false;
  WhenDrawing during_picture([&] { return ZBufferPictureDrawing(journey); }, [&] {
    refused = ErrorOf(client.Call(journey, opened.drawing, QStringLiteral("GCIN"), {1500.5, 2000.25}));
    drawing_throughout = ZBufferPictureDrawing(journey);
  });
  journey.TypeLine(QStringLiteral("ZBUF"));
  ASSERT_TRUE(journey.WaitUntil([&] { return during_picture.ran() && !ZBufferPictureDrawing(journey); }, 200000))
      << "the Z-buffer picture is not drawn";
  EXPECT_TRUE(refused.contains(QStringLiteral("being rendered"))) << "GCIN: " << refused.toStdString();
  EXPECT_TRUE(drawing_throughout) << "the picture ended under the call";
  EXPECT_TRUE(ZBufferOn(journey));
  EXPECT_NE(journey.prompt(), QStringLiteral("点を指示")) << "a pick is still asked for";
  SaveAndCompare(journey, opened, {});
}
