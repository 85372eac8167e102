#include "display3d/zbuffer_part_command.h"

#include <memory>

#include "app/command_dispatch.h"
#include "display3d/zbuffer_display.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/wait_cursor.h"
#include "view/canvas.h"
#include "commands/navigation/command_input.h"
#include "view/navigation/navigation_target.h"
#include "view/paint_pass.h"

namespace display3d {

namespace {

// No cursor of its own: the rectangle alone shows the second corner.
constexpr int kKindNoCursor = 0;

}  // namespace

int CZbufPart::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  corners_.Start(view, document);
  BeginStep();
  return 0;
}

void CZbufPart::BeginStep() { corners_.Post(*this, &request_, kKindNoCursor); }

void CZbufPart::OnPoint(command::CommandView* view) {
  switch (corners_.Take(request_, view)) {
    case view::navigation::RectangleCornersInput::Answer::kAskAgain:
      BeginStep();
      return;
    case view::navigation::RectangleCornersInput::Answer::kEnd:
      End();
      return;
    case view::navigation::RectangleCornersInput::Answer::kDone:
      DrawPart();
      End();
      return;
  }
}

int CZbufPart::DrawPart() {
  view::navigation::NavigationTarget* nav = view::navigation::NavigationOf(corners_.view());
  document::COrvaneDoc* doc = corners_.document();
  const AppSettings* settings = view::navigation::CurrentSettings();
  if (!nav || !doc || !settings) return 1;
  platform::WaitCursor wait;
  // The part is drawn from an expanded drawing of its own, made here so
  // that a drawing that cannot be expanded is not drawn at all; the drawing
  // itself stays in place, so that whatever the events let through while
  // the part is drawn (an automation client's line or save) reaches it.
  const std::unique_ptr<document::COrvaneDoc> expanded = document::MakeWorkingExpandedCopy(*doc);
  if (!expanded) return 1;
  const command::Point2i first = corners_.first_pixel(), second = corners_.second_pixel();
  view::PixelRect rect{first.x, first.y, second.x, second.y};
  const bool drawn = nav->DrawIntoPicture([&](view::Canvas& canvas, view::CancelSource* stop) {
    DrawZBufferView(*expanded, nav->Transform(), canvas, *settings,
                    [stop] { return stop != nullptr && stop->StopRequested(); }, &rect);
  });
  return drawn ? 0 : 1;
}

void RegisterDisplay3DCommands() {
  ::RegisterCommandClass("ZBUFPART", [] { return std::make_unique<CZbufPart>(); });
}

}  // namespace display3d
