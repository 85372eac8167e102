#include "commands/optcmd/optcmd_window_events.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_program_windows.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "fileio/native_drawing.h"
#include "platform/paths.h"

namespace command::optcmd {

namespace {

using document::COrvaneDoc;

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8, kStr = ORV_OPTCMD_STR;

std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }
const char* Str(OrvOptCmdArg* args, int i) { return *static_cast<char**>(args[i].value); }

COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }
COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.owner && session.document_bound ? CommandOf(session).document() : nullptr;
}
CommandView* ViewOf(OptionCommandSession& session) {
  return session.owner && session.view_bound ? CommandOf(session).view() : nullptr;
}

OptionCommandProgramWindows* g_windows = nullptr;

// Later events of the run act on this drawing and view (either may be
// missing: those events then answer "nothing bound").
void Bind(OptionCommandSession& session, COrvaneDoc* doc, CommandView* view) {
  COptCommand& command = CommandOf(session);
  command.SetDocument(doc);
  command.SetView(view);
  session.document_bound = doc != nullptr;
  session.view_bound = view != nullptr;
}

bool IsOpen(OptionCommandProgramWindows& windows, const COrvaneDoc* doc) {
  for (COrvaneDoc* open : windows.OpenDrawings())
    if (open == doc) return true;
  return false;
}

COrvaneDoc* FindOpenByPath(OptionCommandProgramWindows& windows, std::string_view path) {
  if (path.empty()) return nullptr;
  for (COrvaneDoc* doc : windows.OpenDrawings())
    if (platform::EqualsPathNoCase(windows.PathName(*doc), path)) return doc;
  return nullptr;
}

#define ORV_WINDOWS_OR_UNBOUND                        \
  OptionCommandProgramWindows* windows = g_windows;   \
  if (!windows || !session.owner) return ORV_OPTCMD_NOTHING_BOUND

#define ORV_WINDOWS_AND_DRAWING_OR_UNBOUND \
  ORV_WINDOWS_OR_UNBOUND;                  \
  COrvaneDoc* doc = DrawingOf(session);    \
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND

// --- Frame and views.

std::int32_t RebuildToolbarBitmaps(OptionCommandSession& session, OrvOptCmdArg*) {
  ORV_WINDOWS_OR_UNBOUND;
  windows->RebuildToolbarBitmaps();
  return ORV_OPTCMD_DONE;
}

std::int32_t RepaintFrame(OptionCommandSession&, OrvOptCmdArg*) {
  CommandApp* app = TheCommandApp();
  CommandFrame* frame = app ? app->Frame() : nullptr;
  if (!frame) return ORV_OPTCMD_NOTHING_BOUND;
  frame->Refresh();
  return ORV_OPTCMD_DONE;
}

// Keys outside 1-145 are down never; the keyboard is not asked about them.
std::int32_t IsKeyDown(OptionCommandSession& session, OrvOptCmdArg* args) {
  const int key = I2(args, 0);
  if (key < 1 || key > 145) {
    I2(args, 1) = 0;
    return ORV_OPTCMD_DONE;
  }
  ORV_WINDOWS_OR_UNBOUND;
  I2(args, 1) = windows->KeyDown(key) ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

// A replacing call ends this run; the teardown waits for the plug-in's call
// on the stack to return (the command's End defers it).
std::int32_t CallCommandByKeyword(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::string keyword = Str(args, 0);
  if (keyword.empty()) return ORV_OPTCMD_REFUSED;
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  CommandOf(session).CallCommandByName(keyword, I2(args, 1), I4(args, 2));
  return ORV_OPTCMD_DONE;
}

std::int32_t ClearTypedText(OptionCommandSession& session, OrvOptCmdArg*) {
  ORV_WINDOWS_OR_UNBOUND;
  windows->ClearTypedText();
  return ORV_OPTCMD_DONE;
}

std::int32_t ShowCommandPopup(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_WINDOWS_OR_UNBOUND;
  windows->ShowCommandPopup(I4(args, 0) == 1);
  return ORV_OPTCMD_DONE;
}

constexpr std::uint32_t kMenuCommandMessage = 0x111;

std::int32_t SendFrameMessage(OptionCommandSession& session, OrvOptCmdArg* args) {
  const auto message = static_cast<std::uint32_t>(I4(args, 0));
  if (!FrameMessageAllowed(message)) return ORV_OPTCMD_REFUSED;
  if (message == kMenuCommandMessage) {
    CommandApp* app = TheCommandApp();
    CommandFrame* frame = app ? app->Frame() : nullptr;
    if (!frame) return ORV_OPTCMD_NOTHING_BOUND;
    frame->PostCommand(I4(args, 1) & 0xFFFF);
    return ORV_OPTCMD_DONE;
  }
  ORV_WINDOWS_OR_UNBOUND;
  windows->SendFrameMessage(message, I4(args, 1), I4(args, 2));
  return ORV_OPTCMD_DONE;
}

// --- Drawings.

std::int32_t OpenDrawing(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_WINDOWS_OR_UNBOUND;
  const std::string path = Str(args, 0);
  if (COrvaneDoc* open = FindOpenByPath(*windows, path)) {
    CommandView* view = windows->MainView(*open);
    if (view) windows->ActivateFrame(*view);
    Bind(session, open, view);
    I2(args, 3) = 2;
    return ORV_OPTCMD_DONE;
  }
  COrvaneDoc* doc = windows->OpenDrawing(path, I2(args, 1), I2(args, 2));
  if (doc) Bind(session, doc, windows->MainView(*doc));
  I2(args, 3) = doc ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

std::int32_t CloseDrawing(OptionCommandSession& session, OrvOptCmdArg*) {
  ORV_WINDOWS_AND_DRAWING_OR_UNBOUND;
  session.document_bound = session.view_bound = false;
  windows->CloseDrawing(*doc);
  // A close the user refused leaves the drawing open under its identity.
  if (!IsOpen(*windows, doc)) ForgetIdentity(doc);
  Bind(session, windows->ActiveDrawing(), windows->ActiveView());
  return ORV_OPTCMD_DONE;
}

template <bool kCopy>
std::int32_t SaveDrawing(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_WINDOWS_AND_DRAWING_OR_UNBOUND;
  const std::string path = Str(args, 0);
  if (path.empty()) return ORV_OPTCMD_REFUSED;
  I2(args, 1) = (kCopy ? windows->SaveDrawingCopy(*doc, path) : windows->SaveDrawing(*doc, path)) ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

std::int32_t GetTitleAndCaption(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_WINDOWS_OR_UNBOUND;
  COrvaneDoc* doc = DrawingOf(session);
  CommandView* view = ViewOf(session);
  const std::string title = doc ? windows->Title(*doc) : std::string();
  const std::string caption = doc && view ? windows->Caption(*view) : std::string();
  std::string old_title = Str(args, 0);
  if (!ReplaceString(args, 0, title)) return ORV_OPTCMD_REFUSED;
  if (!ReplaceString(args, 1, caption)) {
    ReplaceString(args, 0, old_title);
    return ORV_OPTCMD_REFUSED;
  }
  I2(args, 2) = doc ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

std::int32_t FindDrawingView(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_WINDOWS_OR_UNBOUND;
  const std::string title = Str(args, 0), caption = Str(args, 1);
  const bool activate = I2(args, 2) == 1;
  if (title.empty() && caption.empty()) {
    CommandView* view = ViewOf(session);
    if (!view) {
      I2(args, 3) = 0;
      return ORV_OPTCMD_DONE;
    }
    activate ? windows->ActivateFrame(*view) : windows->HideView(*view);
    I2(args, 3) = 1;
    return ORV_OPTCMD_DONE;
  }
  COrvaneDoc* found_doc = nullptr;
  CommandView* found_view = nullptr;
  for (COrvaneDoc* doc : windows->OpenDrawings()) {
    if (!title.empty() && !platform::EqualsPathNoCase(windows->Title(*doc), title)) continue;
    for (CommandView* view : windows->DrawingViews(*doc)) {
      if (caption.empty() || platform::EqualsPathNoCase(windows->Caption(*view), caption)) {
        found_doc = doc, found_view = view;
        break;
      }
    }
    // With a title only its first drawing is searched.
    if (found_view || !title.empty()) break;
  }
  if (found_view) {
    Bind(session, found_doc, found_view);
    if (activate) windows->ActivateFrame(*found_view);
  }
  I2(args, 3) = found_view ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

std::int32_t EditLinks(OptionCommandSession& session, OrvOptCmdArg*) {
  ORV_WINDOWS_AND_DRAWING_OR_UNBOUND;
  windows->EditLinks(*doc);
  return ORV_OPTCMD_DONE;
}

std::int32_t IsDrawingOpen(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_WINDOWS_OR_UNBOUND;
  COrvaneDoc* doc = FindOpenByPath(*windows, Str(args, 0));
  CommandView* view = doc ? windows->MainView(*doc) : nullptr;
  I2(args, 1) = doc ? 1 : 0;
  I2(args, 2) = view && windows->ViewVisible(*view) ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

std::int32_t SetPathName(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_WINDOWS_AND_DRAWING_OR_UNBOUND;
  const std::string path = Str(args, 0);
  if (path.empty()) return ORV_OPTCMD_REFUSED;
  windows->SetPathName(*doc, path, I2(args, 1) == 1);
  return ORV_OPTCMD_DONE;
}

// --- Identities.

std::int32_t GetDrawingIdentity(OptionCommandSession& session, OrvOptCmdArg* args) {
  I4(args, 0) = DrawingIdentity(DrawingOf(session));
  return ORV_OPTCMD_DONE;
}

std::int32_t GetViewIdentity(OptionCommandSession& session, OrvOptCmdArg* args) {
  I4(args, 0) = ViewIdentity(ViewOf(session));
  return ORV_OPTCMD_DONE;
}

std::int32_t BindDrawingByIdentity(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_WINDOWS_OR_UNBOUND;
  COrvaneDoc* doc = DrawingOfIdentity(I4(args, 0));
  if (doc && !IsOpen(*windows, doc)) {
    ForgetIdentity(doc);
    doc = nullptr;
  }
  if (!doc) return ORV_OPTCMD_REFUSED;
  Bind(session, doc, windows->MainView(*doc));
  I2(args, 1) = 1;
  return ORV_OPTCMD_DONE;
}

std::int32_t BindViewByIdentity(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_WINDOWS_OR_UNBOUND;
  CommandView* view = ViewOfIdentity(I4(args, 0));
  COrvaneDoc* owner = nullptr;
  if (view) {
    for (COrvaneDoc* doc : windows->OpenDrawings())
      for (CommandView* v : windows->DrawingViews(*doc))
        if (v == view) owner = doc;
    if (!owner) ForgetIdentity(view);
  }
  if (!owner) return ORV_OPTCMD_REFUSED;
  Bind(session, owner, view);
  if (I2(args, 1) == 1) windows->ActivateFrame(*view);
  I2(args, 2) = 1;
  return ORV_OPTCMD_DONE;
}

// --- Selection and snapping in the command's view.

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

std::int32_t SelectByRectangle(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!Finite({R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3)})) return ORV_OPTCMD_REFUSED;
  const int mode = I4(args, 4);
  if (mode < 0 || mode > 2) return ORV_OPTCMD_REFUSED;
  CommandView* view = ViewOf(session);
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  view->SelectByRectangle({R8(args, 0), R8(args, 1)}, {R8(args, 2), R8(args, 3)}, mode);
  return ORV_OPTCMD_DONE;
}

// Without a snap the point comes back as given.
std::int32_t SnapPoint(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!Finite({R8(args, 0), R8(args, 1)})) return ORV_OPTCMD_REFUSED;
  CommandView* view = ViewOf(session);
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  const Point3d in{R8(args, 0), R8(args, 1), 0.0};
  Point3d out = in;
  if (!view->SnapPoint(in, &out)) out = in;
  R8(args, 2) = out.x, R8(args, 3) = out.y, R8(args, 4) = out.z;
  return ORV_OPTCMD_DONE;
}

// Kinds the view's attribute selection knows.
bool SelectableKind(int kind) {
  return kind == 1 || (kind >= 3 && kind <= 7) || kind == 9;
}

std::int32_t SelectByAttribute(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!SelectableKind(I4(args, 0))) return ORV_OPTCMD_REFUSED;
  CommandView* view = ViewOf(session);
  CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!picks) return ORV_OPTCMD_NOTHING_BOUND;
  picks->SelectByAttribute(I4(args, 0), I4(args, 1), I4(args, 2) != 0, I4(args, 3) == 1);
  return ORV_OPTCMD_DONE;
}

std::int32_t SetLastPoint(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!Finite({R8(args, 0), R8(args, 1), R8(args, 2)})) return ORV_OPTCMD_REFUSED;
  CommandView* view = ViewOf(session);
  if (!DrawingOf(session) || !view) return ORV_OPTCMD_NOTHING_BOUND;
  view->SetLastPoint({R8(args, 0), R8(args, 1), R8(args, 2)});
  return ORV_OPTCMD_DONE;
}

std::int32_t Ignore(OptionCommandSession&, OrvOptCmdArg*) { return ORV_OPTCMD_DONE; }

// --- The view's transform.

#define ORV_VIEW_SERVICES_OR_UNBOUND                                  \
  OptionCommandProgramWindows* windows = g_windows;                   \
  CommandView* view = ViewOf(session);                                \
  if (!windows || !view) return ORV_OPTCMD_NOTHING_BOUND

std::int32_t GetDrafterMode(OptionCommandSession& session, OrvOptCmdArg* args) {
  CommandView* view = ViewOf(session);
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 0) = view->DrafterMode();
  return ORV_OPTCMD_DONE;
}

std::int32_t SetDrafterMode(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_VIEW_SERVICES_OR_UNBOUND;
  windows->SetDrafterMode(*view, I4(args, 0));
  return ORV_OPTCMD_DONE;
}

template <bool kToClient>
std::int32_t ConvertPoint(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!Finite({R8(args, 0), R8(args, 1)})) return ORV_OPTCMD_REFUSED;
  ORV_VIEW_SERVICES_OR_UNBOUND;
  double a = 0, b = 0;
  if (kToClient)
    windows->WorldToClient(*view, R8(args, 0), R8(args, 1), &a, &b, I4(args, 4) != 0);
  else
    windows->ClientToWorld(*view, R8(args, 0), R8(args, 1), &a, &b, I4(args, 4) != 0);
  R8(args, 2) = a, R8(args, 3) = b;
  return ORV_OPTCMD_DONE;
}

// A client rectangle must have its right and bottom beyond its left and top.
std::int32_t SetClientRect(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 2) <= I4(args, 0) || I4(args, 3) <= I4(args, 1)) return ORV_OPTCMD_REFUSED;
  if (!DrawingOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  ORV_VIEW_SERVICES_OR_UNBOUND;
  windows->SetClientRect(*view, I4(args, 0), I4(args, 1), I4(args, 2), I4(args, 3));
  return ORV_OPTCMD_DONE;
}

// The picture is one the plug-in registered for its run.
std::int32_t DrawIntoImage(OptionCommandSession& session, OrvOptCmdArg* args) {
  const OptionCommandSession::PluginImage* image = session.Image(I4(args, 0));
  if (!image) return ORV_OPTCMD_REFUSED;
  if (!DrawingOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  ORV_VIEW_SERVICES_OR_UNBOUND;
  windows->DrawInto(*view, image->pixels, image->width, image->height, image->stride);
  return ORV_OPTCMD_DONE;
}

template <int kHow>
std::int32_t SelectInRectangle(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!Finite({R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3)})) return ORV_OPTCMD_REFUSED;
  ORV_VIEW_SERVICES_OR_UNBOUND;
  I4(args, 6) = windows->SelectInRectangle(*view, kHow, R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3),
                                           I4(args, 4), I4(args, 5) == 1);
  return ORV_OPTCMD_DONE;
}

// The three flags come from the first point of the point list; an empty
// list is refused.
std::int32_t SelectInRectangleByFlags(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!Finite({R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3)})) return ORV_OPTCMD_REFUSED;
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const CommandPointList& points = CommandOf(session).PointList;
  if (points.count() == 0) return ORV_OPTCMD_REFUSED;
  ORV_VIEW_SERVICES_OR_UNBOUND;
  const CommandPoint& first = points.at(0);
  const bool flags[3] = {first.v[0] != 0, first.v[1] != 0, first.v[2] != 0};
  I4(args, 6) = windows->SelectInRectangleByFlags(*view, R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3), flags,
                                                  I4(args, 4), I4(args, 5) == 1);
  return ORV_OPTCMD_DONE;
}

// --- Print settings: the first I4 0 reads, any other value writes.

#define ORV_PRINT_SETTINGS_OR_UNBOUND                                       \
  fileio::DrawingSettings* settings = DrawingFileSettings(DrawingOf(session)); \
  if (!settings) return ORV_OPTCMD_NOTHING_BOUND;                             \
  const bool write = I4(args, 0) != 0

#define ORV_PRINT_VALUES_OR_UNBOUND \
  ORV_PRINT_SETTINGS_OR_UNBOUND;    \
  fileio::PrintSettings& p = settings->print

std::int16_t Flag(std::int32_t v) { return v != 0 ? 1 : 0; }

std::int32_t PrintColour(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 0) != 0 && (I4(args, 1) < 0 || I4(args, 1) > 2)) return ORV_OPTCMD_REFUSED;
  ORV_PRINT_VALUES_OR_UNBOUND;
  if (write) {
    p.color_mode = I4(args, 1);
    p.widths_by_color = Flag(I2(args, 2));
  } else {
    I4(args, 1) = p.color_mode;
    I2(args, 2) = Flag(p.widths_by_color);
  }
  return ORV_OPTCMD_DONE;
}

std::int32_t PrintMargins(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 0) != 0 && ((I4(args, 1) != 0 && I4(args, 1) != 1) ||
                           !Finite({R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5)})))
    return ORV_OPTCMD_REFUSED;
  ORV_PRINT_VALUES_OR_UNBOUND;
  double* margins[4] = {&p.margin_bottom, &p.margin_left, &p.margin_right, &p.margin_top};
  if (write) {
    p.margins_on = I4(args, 1);
    for (int i = 0; i < 4; ++i) *margins[i] = R8(args, 2 + i);
  } else {
    I4(args, 1) = p.margins_on;
    for (int i = 0; i < 4; ++i) R8(args, 2 + i) = *margins[i];
  }
  return ORV_OPTCMD_DONE;
}

std::int32_t PrintScale(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 0) != 0 &&
      (I4(args, 1) < 0 || I4(args, 1) > 2 || !Finite({R8(args, 2), R8(args, 4)})))
    return ORV_OPTCMD_REFUSED;
  ORV_PRINT_VALUES_OR_UNBOUND;
  if (write) {
    p.scale_mode = I4(args, 1);
    p.specified_scale = R8(args, 2);
    p.split_output = Flag(I2(args, 3));
    p.overlap = R8(args, 4);
  } else {
    I4(args, 1) = p.scale_mode;
    R8(args, 2) = p.specified_scale;
    I2(args, 3) = Flag(p.split_output);
    R8(args, 4) = p.overlap;
  }
  return ORV_OPTCMD_DONE;
}

// The locked-layers flag is the drawing's own: 1 leaves locked layers out
// (the print dialog's check box shows the opposite, printing them).
std::int32_t PrintSwitches(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_PRINT_VALUES_OR_UNBOUND;
  std::int32_t* flags[4] = {&p.locked_not_printed, &p.reduced_mode, &p.printer_settings, &p.rotate90};
  for (int i = 0; i < 4; ++i) {
    if (write)
      *flags[i] = Flag(I2(args, 1 + i));
    else
      I2(args, 1 + i) = Flag(*flags[i]);
  }
  return ORV_OPTCMD_DONE;
}

std::int32_t PrintAlignment(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 0) != 0 && (I4(args, 1) < 0 || I4(args, 1) > 1 || I4(args, 2) < 0))
    return ORV_OPTCMD_REFUSED;
  ORV_PRINT_VALUES_OR_UNBOUND;
  if (write) {
    p.align_reference = I4(args, 1);
    p.align_position = I4(args, 2);
  } else {
    I4(args, 1) = p.align_reference;
    I4(args, 2) = p.align_position;
  }
  return ORV_OPTCMD_DONE;
}

// The views of the drawing show the paper frame, and with it the range.
void RepaintViewsOf(OptionCommandSession& session, COrvaneDoc& doc) {
  if (g_windows) {
    for (CommandView* view : g_windows->DrawingViews(doc)) view->InvalidateView();
  } else if (CommandView* view = ViewOf(session)) {
    view->InvalidateView();
  }
}

std::int32_t PrintRange(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 0) != 0 && !Finite({R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5)}))
    return ORV_OPTCMD_REFUSED;
  ORV_PRINT_SETTINGS_OR_UNBOUND;
  if (!write) {
    I2(args, 1) = Flag(settings->print_range_on);
    for (int i = 0; i < 4; ++i) R8(args, 2 + i) = settings->print_range[i];
    return ORV_OPTCMD_DONE;
  }
  if (I2(args, 1) != 0) {
    settings->print_range_on = 1;
  } else if (settings->print_range_on) {
    settings->print_range_on = 0;
    RepaintViewsOf(session, *DrawingOf(session));
  }
  for (int i = 0; i < 4; ++i) settings->print_range[i] = R8(args, 2 + i);
  return ORV_OPTCMD_DONE;
}

constexpr EventRow kRows[] = {
    {245, kAllGenerations, "ORV_OPTCMD_EVENT_REBUILD_TOOLBAR_IMAGES", RebuildToolbarBitmaps, 0, {}},
    {246, kAllGenerations, "ORV_OPTCMD_EVENT_REPAINT_FRAME", RepaintFrame, 0, {}},
    {247, kAllGenerations, "ORV_OPTCMD_EVENT_GET_DRAFTER_MODE", GetDrafterMode, 1, {kI4}},
    {248, kAllGenerations, "ORV_OPTCMD_EVENT_SET_DRAFTER_MODE", SetDrafterMode, 1, {kI4}},
    {249, kAllGenerations, "ORV_OPTCMD_EVENT_WORLD_TO_CLIENT", ConvertPoint<true>, 5, {kR8, kR8, kR8, kR8, kI4}},
    {250, kAllGenerations, "ORV_OPTCMD_EVENT_CLIENT_TO_WORLD", ConvertPoint<false>, 5, {kR8, kR8, kR8, kR8, kI4}},
    {251, kAllGenerations, "ORV_OPTCMD_EVENT_OPEN_DRAWING", OpenDrawing, 4, {kStr, kI2, kI2, kI2}},
    {252, kAllGenerations, "ORV_OPTCMD_EVENT_CLOSE_DRAWING", CloseDrawing, 0, {}},
    {253, kAllGenerations, "ORV_OPTCMD_EVENT_SAVE_DRAWING", SaveDrawing<false>, 2, {kStr, kI2}},
    {254, kAllGenerations, "ORV_OPTCMD_EVENT_SAVE_DRAWING_COPY", SaveDrawing<true>, 2, {kStr, kI2}},
    {255, kAllGenerations, "ORV_OPTCMD_EVENT_GET_TITLE_AND_CAPTION", GetTitleAndCaption, 3, {kStr, kStr, kI2}},
    {256, kAllGenerations, "ORV_OPTCMD_EVENT_FIND_DRAWING_VIEW", FindDrawingView, 4, {kStr, kStr, kI2, kI2}},
    {286, kAllGenerations, "ORV_OPTCMD_EVENT_EDIT_LINKS", EditLinks, 0, {}},
    {302, kAllGenerations, "ORV_OPTCMD_EVENT_IS_KEY_DOWN", IsKeyDown, 2, {kI2, kI2}},
    {307, kAllGenerations, "ORV_OPTCMD_EVENT_CALL_COMMAND", CallCommandByKeyword, 3, {kStr, kI2, kI4}},
    {308, kAllGenerations, "ORV_OPTCMD_EVENT_CLEAR_TYPED_TEXT", ClearTypedText, 0, {}},
    {309, kAllGenerations, "ORV_OPTCMD_EVENT_IS_DRAWING_OPEN", IsDrawingOpen, 3, {kStr, kI2, kI2}},
    {320, kAllGenerations, "ORV_OPTCMD_EVENT_DRAW_INTO_IMAGE", DrawIntoImage, 1, {kI4}},
    {321, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CLIENT_RECT", SetClientRect, 4, {kI4, kI4, kI4, kI4}},
    {322, kAllGenerations, "ORV_OPTCMD_EVENT_GET_DRAWING_IDENTITY", GetDrawingIdentity, 1, {kI4}},
    {323, kAllGenerations, "ORV_OPTCMD_EVENT_GET_VIEW_IDENTITY", GetViewIdentity, 1, {kI4}},
    {324, kAllGenerations, "ORV_OPTCMD_EVENT_BIND_DRAWING", BindDrawingByIdentity, 2, {kI4, kI2}},
    {325, kAllGenerations, "ORV_OPTCMD_EVENT_BIND_VIEW", BindViewByIdentity, 3, {kI4, kI2, kI2}},
    {327, kAllGenerations, "ORV_OPTCMD_EVENT_PRINT_COLOUR", PrintColour, 3, {kI4, kI4, kI2}},
    {328, kAllGenerations, "ORV_OPTCMD_EVENT_PRINT_MARGINS", PrintMargins, 6, {kI4, kI4, kR8, kR8, kR8, kR8}},
    {329, kAllGenerations, "ORV_OPTCMD_EVENT_PRINT_SCALE", PrintScale, 5, {kI4, kI4, kR8, kI2, kR8}},
    {330, kAllGenerations, "ORV_OPTCMD_EVENT_PRINT_SWITCHES", PrintSwitches, 5, {kI4, kI2, kI2, kI2, kI2}},
    {331, kAllGenerations, "ORV_OPTCMD_EVENT_PRINT_ALIGNMENT", PrintAlignment, 3, {kI4, kI4, kI4}},
    {332, kAllGenerations, "ORV_OPTCMD_EVENT_PRINT_RANGE", PrintRange, 6, {kI4, kI2, kR8, kR8, kR8, kR8}},
    {342, kAllGenerations, "ORV_OPTCMD_EVENT_SELECT_BY_RECTANGLE", SelectByRectangle, 5, {kR8, kR8, kR8, kR8, kI4}},
    {343, kAllGenerations, "ORV_OPTCMD_EVENT_SNAP_POINT", SnapPoint, 6, {kR8, kR8, kR8, kR8, kR8, kI2}},
    {344, kAllGenerations, "ORV_OPTCMD_EVENT_SEND_FRAME_MESSAGE", SendFrameMessage, 3, {kI4, kI4, kI4}},
    {345, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PATH_NAME", SetPathName, 2, {kStr, kI2}},
    {346, kAllGenerations, "ORV_OPTCMD_EVENT_SELECT_WINDOW", SelectInRectangle<0>, 7, {kR8, kR8, kR8, kR8, kI4, kI4, kI4}},
    {347, kAllGenerations, "ORV_OPTCMD_EVENT_SELECT_CROSSING", SelectInRectangle<1>, 7, {kR8, kR8, kR8, kR8, kI4, kI4, kI4}},
    {348, kAllGenerations, "ORV_OPTCMD_EVENT_SELECT_TOUCHING", SelectInRectangle<2>, 7, {kR8, kR8, kR8, kR8, kI4, kI4, kI4}},
    {349, kAllGenerations, "ORV_OPTCMD_EVENT_SELECT_BY_ATTRIBUTE", SelectByAttribute, 4, {kI4, kI4, kI4, kI4}},
    {361, kAllGenerations, "ORV_OPTCMD_EVENT_SET_LAST_POINT", SetLastPoint, 3, {kR8, kR8, kR8}},
    {362, kAllGenerations, "ORV_OPTCMD_EVENT_SHOW_COMMAND_POPUP", ShowCommandPopup, 1, {kI4}},
    {366, kAllGenerations, "ORV_OPTCMD_EVENT_SELECT_BY_FLAGS", SelectInRectangleByFlags, 7, {kR8, kR8, kR8, kR8, kI4, kI4, kI4}},
    {364, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_364", Ignore, 8, {kR8, kR8, kI4, kI4, kI2, kI4, kI2, kI4}},
    {365, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_365", Ignore, 9, {kI4, kR8, kR8, kI4, kI4, kI2, kI4, kI2, kI4}},
};

// The running identities, one table for drawings and one for views; both
// draw on one counter, so a handle never names objects of both kinds and
// is never handed out again.
std::int32_t g_next_identity = 1;
struct Identities {
  std::map<const void*, std::int32_t> by_object;
  std::map<std::int32_t, const void*> by_handle;
  std::int32_t Of(const void* object) {
    if (!object) return 0;
    auto found = by_object.find(object);
    if (found != by_object.end()) return found->second;
    if (g_next_identity == INT32_MAX) return 0;
    const std::int32_t handle = g_next_identity++;
    by_object[object] = handle;
    by_handle[handle] = object;
    return handle;
  }
  const void* Named(std::int32_t handle) const {
    auto found = by_handle.find(handle);
    return found != by_handle.end() ? found->second : nullptr;
  }
  void Forget(const void* object) {
    auto found = by_object.find(object);
    if (found == by_object.end()) return;
    by_handle.erase(found->second);
    by_object.erase(found);
  }
};
Identities& DrawingIdentities() {
  static Identities identities;
  return identities;
}
Identities& ViewIdentities() {
  static Identities identities;
  return identities;
}

}  // namespace

bool FrameMessageAllowed(std::uint32_t message) {
  switch (message) {
    case 0x406: case 0x410: case 0x413: case 0x414: case 0x415: case 0x417:
    case 0x41A: case 0x41B: case 0x41C: case 0x41D: case 0x41E: case 0x422:
    case 0x42B: case 0x42C: case 0x6E: case kMenuCommandMessage:
      return true;
    default:
      return false;
  }
}

std::span<const EventRow> WindowAndDrawingEvents() { return kRows; }

OptionCommandProgramWindows* TheOptionCommandProgramWindows() { return g_windows; }
void SetOptionCommandProgramWindows(OptionCommandProgramWindows* windows) { g_windows = windows; }

std::int32_t DrawingIdentity(const COrvaneDoc* doc) { return DrawingIdentities().Of(doc); }
std::int32_t ViewIdentity(const CommandView* view) { return ViewIdentities().Of(view); }
COrvaneDoc* DrawingOfIdentity(std::int32_t handle) {
  return static_cast<COrvaneDoc*>(const_cast<void*>(DrawingIdentities().Named(handle)));
}
CommandView* ViewOfIdentity(std::int32_t handle) {
  return static_cast<CommandView*>(const_cast<void*>(ViewIdentities().Named(handle)));
}
void ForgetIdentity(const void* drawing_or_view) {
  DrawingIdentities().Forget(drawing_or_view);
  ViewIdentities().Forget(drawing_or_view);
}

}  // namespace command::optcmd
