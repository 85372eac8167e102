// HIDE: the 3D model of the active drawing, as the active view sees it,
// turned into a new drawing of its visible edges. The option dialog 30915
// "隠線除去" asks whether back faces count and whether intersection lines
// are drawn; the hidden-line engine runs on a worker thread behind the
// progress window 30825, which Escape, Q or its button cancel; the result
// opens in a new drawing window fitted to the paper.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "command/command.h"
#include "display3d/hidden_line_engine.h"
#include "display3d/hide_line_lists.h"
#include "ui/command_dialog.h"

namespace platform {
class Profile;
}

namespace display3d {

inline constexpr int kHideLineDialog = 30915;
inline constexpr int kHideLineProgressDialog = 30825;

enum HideLineDialogControl : int {
  kHideBackFace = 1671,
  kHideCorreLine = 1739,
  kHideProgressBar = 1586,
  kHideProgressText = 1730,
};

// Messages of the run.
inline constexpr int kMsgHidePreparing = 49222;
inline constexpr int kMsgHideRemoving = 49223;
inline constexpr int kMsgHideError = 49224;
inline constexpr int kMsgOutOfMemory = 52003;

// Settings section "HideLine".
struct HideLineOptions {
  int back_face = 0;   // "BackFace"
  int corre_line = 0;  // "CorreLine"
};
void LoadHideLineOptions(const platform::Profile& profile, HideLineOptions* options);
void SaveHideLineOptions(platform::Profile& profile, const HideLineOptions& options);

class CHideLineDlg : public ui::CCommandDialog {
 public:
  CHideLineDlg();
  static const ui::DialogTemplate& Template();
  HideLineOptions options;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

// The progress window: the bar and the text follow the engine's reports;
// Cancel (its button or Escape) asks the run to stop.
class CHideLineProgressDlg : public ui::DialogModel {
 public:
  CHideLineProgressDlg();
  static const ui::DialogTemplate& Template();
  // A report of the engine; with Escape or Q held it acts as Cancel.
  void OnProgress(int percent, int phase, bool escape_or_q_held);
  bool cancel_requested() const { return cancel_requested_; }

 protected:
  void OnInitDialog() override;
  void OnCancel() override;

 private:
  bool cancel_requested_ = false;
};

// The text of a progress report: 49222 (preparation) or 49223 (removal)
// with the percentage.
std::string HideLineProgressText(int percent, int phase);

// The engine's run as the command makes it: synchronous, with the control
// that carries cancel and progress.
using HiddenLineEngineRun =
    std::function<int(const HiddenLineInput&, const HiddenLineControl&, PerspectiveList*)>;

// Runs `engine` on a worker thread while the UI thread shows the progress
// window over the disabled main frame and passes a cancel on (its button,
// Escape, or `escape_or_q_held` answering true). Returns the engine's
// answer.
int RunHiddenLinesWithProgress(const HiddenLineEngineRun& engine, const HiddenLineInput& input,
                               PerspectiveList* result,
                               const std::function<bool()>& escape_or_q_held);

// Writes the result list into `drawing` under one undo step, with the
// source's attribute tables: single segments as lines, runs as polylines
// (a closed one with its closing line). An object the drawing cannot take
// whole is taken back and the next one tried. Returns the objects written.
int WriteHiddenLineResult(const document::COrvaneDoc& source, const PerspectiveList& result,
                          document::COrvaneDoc* drawing);

// Opens a new, empty, visible drawing window and answers its drawing (null
// when none can be opened). The program's window side installs it.
using NewDrawingOpener = std::function<document::COrvaneDoc*()>;
void SetNewDrawingOpener(NewDrawingOpener opener);

class CHideline : public command::CCommand {
 public:
  static constexpr int kCommandId = 33074;
  // The main frame's commands run in the new window: the 2D plan and the
  // whole drawing.
  static constexpr int kFollowUpPlan = 33061;
  static constexpr int kFollowUpWhole = 32773;

  CHideline();
  ~CHideline() override;
  const char* GetRuntimeClass() const override { return "CHideline"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;

  CHideLineDlg& dialog() { return *dialog_; }
  const HideLineOptions& options() const { return options_; }
  // The face list of the last run (kept until the command ends).
  const FaceListBuilder& face_list() const { return face_list_; }
  const PerspectiveList& window_list() const { return window_list_; }
  const HiddenLineInput& last_input() const { return input_; }
  // The drawing the last run wrote; null when none was made.
  document::COrvaneDoc* result_document() const { return result_doc_; }

  // Seams: the engine (a fake in tests) and the largest face list.
  HiddenLineEngineRun engine = MakeHiddenLines;
  int face_list_limit = 1 << 28;
  // Held Escape or Q while the engine reports; by default the view's poll.
  std::function<bool()> escape_or_q_held;

 private:
  // 0 when the run finished (written or cancelled), 1 when it failed.
  int Run();
  void ShowMemoryError(int code);

  std::unique_ptr<CHideLineDlg> dialog_;
  HideLineOptions options_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  document::COrvaneDoc* result_doc_ = nullptr;
  FaceListBuilder face_list_;
  PerspectiveList window_list_;
  HiddenLineInput input_;
};

}  // namespace display3d
