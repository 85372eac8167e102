/*
 * Turns the active view of a 3D drawing into a new drawing of lines. Start asks for the option
 * dialog; its OK leads through OptionDialogClosed to Run, which expands a copy of the drawing,
 * builds the face and window lists and hands both to the engine on a worker thread. Meanwhile the
 * UI thread pumps events, polls atomics for progress and completion, and passes a cancel back the
 * same way. Only an engine answer of 0 leads to a new drawing, and every path out of Run goes
 * through End.
 */
#include "display3d/hide_line_command.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "app/command_dispatch.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/input_request.h"
#include "commands/draw/option_dialog.h"
#include "document/attribute_tables.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/primitive_record.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/dialog_pump.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/projection_drawing.h"

namespace display3d {

namespace {

namespace fields = geometry::fields;
using geometry::PrimitiveRecord;

constexpr const char* kSection = "HideLine";

// A function-local static exists from its first use, so an opener can be installed even during
// static initialisation. Until then it is empty, which Run treats like an opener that answers
// null.
NewDrawingOpener& Opener() {
  static NewDrawingOpener opener;
  return opener;
}

// Fills in the number by text replacement, not by a format call, so a message without %d is
// harmless. The first %% is reduced afterwards: with 42, "%d%%" becomes "42%%" and then "42%".
std::string WithNumber(int message, int value) {
  std::string text(platform::MessageText(message));
  const auto at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  const auto percent = text.find("%%");
  if (percent != std::string::npos) text.replace(percent, 2, "%");
  return text;
}

// Starts from a zeroed record and counts as one record on its own. WriteHiddenLineResult also uses
// it for polyline members and as the base of the polyline header.
PrimitiveRecord Line(const ItemAttributes& a, double x1, double y1, double x2, double y2) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_attr(a.layer);
  r.set_color(a.color);
  r.set_ltype(a.ltype);
  r.set_width(a.width);
  r.set_group(a.group);
  r.set_nrec(1);
  geometry::Set(&r, fields::line::x1, x1);
  geometry::Set(&r, fields::line::y1, y1);
  geometry::Set(&r, fields::line::x2, x2);
  geometry::Set(&r, fields::line::y2, y2);
  return r;
}

}  // namespace

void LoadHideLineOptions(const platform::Profile& p, HideLineOptions* o) {
  o->back_face = p.GetInt(kSection, "BackFace", o->back_face);
  o->corre_line = p.GetInt(kSection, "CorreLine", o->corre_line);
}

void SaveHideLineOptions(platform::Profile& p, const HideLineOptions& o) {
  p.WriteInt(kSection, "BackFace", o.back_face);
  p.WriteInt(kSection, "CorreLine", o.corre_line);
}

// ----- Dialog 30915

const ui::DialogTemplate& CHideLineDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kHideLineDialog;
    t.caption = "隠線除去";
    t.controls = {
        {ControlKind::CheckBox, kHideBackFace, "裏面を考慮する(&B)",
         "faces turned away from the viewer show and hide too", 0, 0, 0, 0},
        {ControlKind::CheckBox, kHideCorreLine, "相貫線を作成する(&S)",
         "draw the lines where faces cut each other", 0, 0, 0, 0},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow, 0, 0, 0},
    };
    return t;
  }();
  return kTemplate;
}

CHideLineDlg::CHideLineDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CHideLineDlg::OnInitDialog() { UpdateData(false); }

// Both directions go through a copy; `options` changes only when saving.
bool CHideLineDlg::ExchangeData(bool save) {
  HideLineOptions o = options;
  ExchangeCheck(save, kHideBackFace, &o.back_face);
  ExchangeCheck(save, kHideCorreLine, &o.corre_line);
  if (save) options = o;
  return true;
}

// ----- Progress window 30825

const ui::DialogTemplate& CHideLineProgressDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kHideLineProgressDialog;
    t.caption = "隠線処理計算中 ... ";
    t.controls = {
        {ControlKind::Label, kHideProgressText, "隠線処理中...", "what is being computed", 0, 28,
         0, 0},
        {ControlKind::Progress, kHideProgressBar, "", "how far the calculation is", 0, 28, 0, 0},
        {ControlKind::Button, 2, "計算中止(&Q)", "stop the calculation", 0, 0, 0, 0},
    };
    return t;
  }();
  return kTemplate;
}

CHideLineProgressDlg::CHideLineProgressDlg() : ui::DialogModel(Template()) {}

std::string HideLineProgressText(int percent, int phase) {
  return WithNumber(phase == 0 ? kMsgHidePreparing : kMsgHideRemoving, percent);
}

void CHideLineProgressDlg::OnInitDialog() {
  cancel_requested_ = false;
  SetMaximum(kHideProgressBar, 100);
  SetPosition(kHideProgressBar, 0);
  SetText(kHideProgressText, HideLineProgressText(0, 0));
}

// A held key turns the report into a cancel and returns early, leaving text and bar as they were.
void CHideLineProgressDlg::OnProgress(int percent, int phase, bool escape_or_q_held) {
  if (escape_or_q_held) {
    OnCancel();
    return;
  }
  percent = std::clamp(percent, 0, 100);
  SetText(kHideProgressText, HideLineProgressText(percent, phase));
  SetPosition(kHideProgressBar, percent);
}

// The window stays open: the run closes it once the engine has stopped.
void CHideLineProgressDlg::OnCancel() { cancel_requested_ = true; }

// The dialog and window are used on the calling thread alone; the worker touches the engine's
// arguments, `answer` and the atomics. The worker captures locals by reference, which holds
// because join comes before they go out of scope. `answer` needs no atomic, as it is read only
// after the join.
int RunHiddenLinesWithProgress(const HiddenLineEngineRun& engine, const HiddenLineInput& input,
                               PerspectiveList* result,
                               const std::function<bool()>& escape_or_q_held) {
  CHideLineProgressDlg dialog;
  dialog.Open();
  std::unique_ptr<ui::DialogView> window = ui::MakeDialogView(dialog);
  ui::CommandDialogFrame* frame = ui::CommandDialogHostFrame();
  if (window) {
    // Only the progress window takes the user's input while the engine
    // works; the engine reads the list it was given, never the drawing.
    ui::BlockProgramWhileShown(*window);
    window->Show(true);
  }
  if (frame) frame->EnableFrame(false);

  std::atomic<bool> cancel{false}, done{false};
  // The last report: percentage in the low byte, phase above it.
  std::atomic<int> report{-1};
  int answer = 0;
  std::thread worker([&] {
    HiddenLineControl control;
    control.cancel = &cancel;
    // Both values travel in one atomic, so a percentage is never paired with the wrong phase.
    // Phase 1 at 42 percent is 256 | 42 = 298, read back as 298 & 0xFF = 42 and 298 >> 8 = 1. The
    // percentage has to fit in the low byte.
    control.progress = [&](int percent, int phase) { report = (phase != 0 ? 256 : 0) | percent; };
    answer = engine(input, control, result);
    done = true;
  });
  // Equal to the initial report, so the dialog hears nothing before the engine's first report
  // unless a key is held; the -1 is then passed on as 0 percent, phase 0.
  int shown = -1;
  while (!done) {
    ui::PumpEvents();
    const int r = report;
    const bool held = escape_or_q_held && escape_or_q_held();
    if (held || r != shown) {
      dialog.OnProgress(r < 0 ? 0 : (r & 0xFF), r >> 8 > 0 ? 1 : 0, held);
      shown = r;
    }
    // A cancel only raises the flag. The loop goes on pumping until the engine returns, because
    // the worker still uses `input` and `result`.
    if (dialog.cancel_requested()) cancel = true;
    // The pause keeps the loop from spinning; testing `done` again saves the last wait.
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  worker.join();
  // The frame is enabled before the progress window goes, so there is a window ready to take the
  // input back.
  if (frame) frame->EnableFrame(true);
  if (window) window->Show(false);
  // A cancel that came after the engine finished changes nothing.
  return answer;
}

// Walks the list by its counts: item 0 is the list header, and each object is a header followed by
// its vertices, the header included in the count. The walk ends at the header's count or the
// list's real size, whichever is smaller.
int WriteHiddenLineResult(const document::COrvaneDoc& source, const PerspectiveList& result,
                          document::COrvaneDoc* drawing) {
  document::CopyDisplayTablesFrom(*drawing, source);
  if (source.layer_table() && drawing->layer_table())
    std::copy_n(source.layer_table(), 256, drawing->layer_table());
  drawing->ShowAllLayers(1, 0);
  drawing->LockAllLayers(0, 0);
  drawing->BeginUndoStep();
  int written = 0;
  const int end = result.empty() ? 0 : std::min<int>(result[0].count(), result.size());
  std::vector<PrimitiveRecord> records;
  for (int i = 1; i < end;) {
    const PerspectiveItem& head = result[i];
    const int kind = head.kind();
    const int count = head.count();
    // A usable object needs a header and two vertices, hence at least 3 items, and must fit in
    // what is left. Anything else is passed one item at a time until a usable header turns up.
    if ((kind != kItemOpenPolyline && kind != kItemClosedPolygon && kind != kItemSegment) ||
        count < 3 || count > end - i) {
      ++i;
      continue;
    }
    const ItemAttributes a = head.attributes();
    const int vertices = count - 1;
    auto x = [&](int k) { return result[i + 1 + k].x(); };
    auto y = [&](int k) { return result[i + 1 + k].y(); };
    records.clear();
    if (kind == kItemSegment) {
      records.push_back(Line(a, x(0), y(0), x(1), y(1)));
    } else {
      // A closed run gets its closing line as well.
      const bool closed = kind == kItemClosedPolygon;
      // Line supplies the attributes only; type and flag are changed below to make this the header
      // record of the polyline.
      PrimitiveRecord polyline = Line(a, 0, 0, 0, 0);
      std::fill(polyline.bytes + 16, polyline.bytes + 64, 0);
      polyline.set_type(geometry::OBJ_POLYLINE);
      geometry::Set(&polyline, fields::polyline::polyflag, closed ? 1 : 0);
      records.push_back(polyline);
      // Four vertices give four lines when closed and three when open. The modulus takes the last
      // closed line from vertex 3 back to vertex 0, and with the header the closed object has 5
      // records.
      const int lines = closed ? vertices : vertices - 1;
      for (int k = 0; k < lines; ++k) {
        const int n = (k + 1) % vertices;
        PrimitiveRecord member = Line(a, x(k), y(k), x(n), y(n));
        member.set_flag(geometry::kFlagMember);
        records.push_back(member);
      }
      records[0].set_nrec(static_cast<std::uint16_t>(records.size()));
    }
    // One append per object: what the drawing cannot take is not there.
    const int index = drawing->AddPrimitive(static_cast<int>(records.size()), records.data());
    if (index >= 0) {
      drawing->MarkPrimitiveCreated(index, 1);
      drawing->DrawPrimitive(index, 1);
      ++written;
    }
    i += count;
  }
  drawing->SetModifiedFlag(true);
  return written;
}

void SetNewDrawingOpener(NewDrawingOpener opener) { Opener() = std::move(opener); }

// ----- The command

CHideline::CHideline() : dialog_(std::make_unique<CHideLineDlg>()) {}
CHideline::~CHideline() = default;

// Only prepares: lists and input of an earlier run are dropped and the dialog is requested. The
// calculation waits for OptionDialogClosed.
int CHideline::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (document == nullptr) return 0;
  CCommand::Start(view, document, mode);
  LoadHideLineOptions(platform::AppProfile(), &options_);
  view_ = view;
  doc_ = document;
  result_doc_ = nullptr;
  doc_->Compact();
  face_list_ = FaceListBuilder();
  window_list_.clear();
  input_ = HiddenLineInput();
  RequestOptionDialog();
  return 0;
}

// Releases the face list, so the `faces` pointer in last_input() must not be followed after this.
// The window list and the result drawing stay available.
int CHideline::End() {
  face_list_ = FaceListBuilder();
  return CCommand::End();
}

int CHideline::ShowOptionDialog() {
  dialog_->options = options_;
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

// The results are the button numbers of the template: 2 ends the command with the options unsaved,
// 1 takes them over and runs. Any other result leaves the command as it is.
int CHideline::OptionDialogClosed(int result) {
  if (result == 2) {
    End();
    return 0;
  }
  if (result != 1) return 0;
  options_ = dialog_->options;
  return Run();
}

// Has to be called before End, which replaces the face list whose sizes are printed here.
void CHideline::ShowMemoryError(int code) {
  char details[256];
  std::snprintf(details, sizeof details,
                "\n\nError in Realloc3DObject()\nn=%d, m_nData=%d, m_nDataAllocate=%d\n"
                "m_pTeskInput=%p",
                code, face_list_.used(), face_list_.capacity(),
                static_cast<const void*>(face_list_.items().data()));
  platform::UserServices().MessageBox(std::string(platform::MessageText(kMsgOutOfMemory)) + details,
                                      "", platform::kMbOk | platform::kMbIconExclamation);
}

int CHideline::Run() {
  // Stored before anything can fail, so the choice is kept even when the run is cancelled.
  SaveHideLineOptions(platform::AppProfile(), options_);
  view::navigation::NavigationTarget* nav = view::navigation::NavigationOf(view_);
  if (nav == nullptr || doc_ == nullptr) {
    End();
    return 1;
  }
  // Taken once, by value: window list, flags and engine input describe the same view even if
  // events change it during the run.
  const view::ViewTransform transform = nav->Transform();
  // The run reads a drawing of its own, the expanded copy made now, and
  // never puts it in the document's place: the program takes events while
  // the engine works (a repaint, an automation client's line or save), and
  // whatever reaches the drawing meanwhile must go into the drawing itself,
  // not into a copy thrown away at the end.
  std::unique_ptr<document::COrvaneDoc> model = document::MakeWorkingExpandedCopy(*doc_);
  if (model == nullptr) {
    ShowMemoryError(-3);
    End();
    return 1;
  }
  // The code is shown as n in the message: -3 for the copy, -2 for a refused start capacity,
  // otherwise the place Build had reached.
  auto fail = [&](int code) {
    ShowMemoryError(code);
    End();
    return 1;
  };
  // Set on each run, because Start and End replace the builder and its limit with it.
  face_list_.capacity_limit = face_list_limit;
  if (!face_list_.Begin(FaceListBuilder::StartCapacity(model->live_count()))) return fail(-2);
  if (!face_list_.Build(*model)) return fail(face_list_.failed_at());
  window_list_ = MakeWindowList(transform, model->GetFreeGroup(0));

  const bool perspective = transform.m_nProjection == view::kPerspective;
  input_.flags = PerspectiveFlags(perspective, options_.back_face == 1, options_.corre_line == 1);
  input_.view = transform;
  // The input borrows both lists, so neither may change until the engine has returned.
  input_.faces = face_list_.items().data();
  input_.face_items = face_list_.used();
  input_.window = window_list_.data();
  input_.window_items = static_cast<int>(window_list_.size());
  std::function<bool()> held = escape_or_q_held;
  if (!held) {
    // Q and Escape stop the run whichever window has the focus.
    std::shared_ptr<ui::KeyWatch> keys = ui::WatchKeys({command::kKeyEscape, 'Q'});
    command::CommandView* v = view_;
    // The lambda shares ownership of the key watch, which thus lives as long as `held` does.
    held = [keys, v] { return keys->Pressed() || (v && v->CheckCancel()); };
  }
  PerspectiveList result;
  const int answer = RunHiddenLinesWithProgress(engine, input_, &result, held);
  // A cancelled run ends without a message and counts as finished, not failed.
  if (answer == 1) {
    End();
    return 0;
  }
  if (answer != 0) {
    platform::UserServices().MessageBox(WithNumber(kMsgHideError, answer), "",
                                        platform::kMbOk | platform::kMbIconExclamation);
    End();
    return 1;
  }
  // Opened only after the engine has succeeded, so a cancel or an error leaves no empty window
  // behind.
  document::COrvaneDoc* made = Opener() ? Opener()() : nullptr;
  if (made == nullptr) {
    End();
    return 1;
  }
  // The result's tables are those of the drawing the engine saw.
  WriteHiddenLineResult(*model, result, made);
  view::navigation::FitProjectionDrawing(made, perspective, 1);
  made->SetModifiedFlag(true);
  result_doc_ = made;
  command::CommandApp* app = command::TheCommandApp();
  if (command::CommandFrame* frame = app ? app->Frame() : nullptr) {
    frame->PostCommand(kFollowUpPlan);
    frame->PostCommand(kFollowUpWhole);
  }
  End();
  return 0;
}

}  // namespace display3d
