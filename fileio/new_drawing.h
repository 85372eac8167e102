// New drawings (defaults, template settings and frame drawing), auto-save
// into the temporary folder and save-a-copy: the ways of writing a drawing
// without changing its own file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"

namespace fileio {

inline constexpr char kFrameFailedMessage[] = "図面枠の読み込みに失敗しました。";
inline constexpr char kAutoSavingPrompt[] = "自動保存中です。しばらくお待ち下さい。";
inline constexpr char kAutoSavedPrompt[] = "自動保存しました";

// The header settings of a newly constructed drawing, from the "General"
// settings (scale, paper, paper-frame colour, spline drawing) and fixed
// defaults.
DrawingSettings NewDrawingSettings();

// The folder of the running program (the template drawing lives there).
std::filesystem::path ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);  // for tests

// The new-document step: defaults, reset, template settings, the frame
// drawing of "General"/"InitDrawing" (a failure is reported and the drawing
// continues without it). True when the drawing was made.
bool NewDrawing(document::COrvaneDoc* doc, DrawingFileState* state);

// Takes print settings, page header and footer, paper frame, current
// attributes, tables, text styles 1-31 and block definitions from a template
// drawing: `path`, or "orvane.mpz" in the program folder when empty. 1 when
// it was read, 0 otherwise (nothing taken, nothing reported).
int LoadTemplateSettings(const std::filesystem::path& path, document::COrvaneDoc* doc,
                         DrawingFileState* state);

// Takes a frame drawing whole (header, tables, text styles, blocks) and its
// primitives in place of the drawing's: `path`, or "General"/"InitDrawing"
// when empty. 1 when it was read, 0 otherwise.
int LoadFrameFile(const std::filesystem::path& path, document::COrvaneDoc* doc,
                  DrawingFileState* state);

// The file an auto-save writes: "General"/"TmpPath" (the system's temporary
// folder when empty) + "~" + the name part of the drawing's path, or its
// title, + ".MPX" (flat) or ".MPZ". Two open drawings of the same name get
// distinct files ("~PLAN.MPZ", "~PLAN(2).MPZ") for as long as both are open.
std::filesystem::path AutoSavePath(const DrawingFileState& state, bool flat);
// The folder of those files.
std::filesystem::path AutoSaveFolder();
// Forgets the auto-save name of a drawing that is closed.
void ReleaseAutoSaveName(const DrawingFileState& state);

// Writes the drawing to its auto-save file; its path, title, storage and
// modified flag stay as they were. Refused (false) while a view is busy.
bool AutoSave(document::COrvaneDoc* doc, DrawingFileState* state, bool flat);

// The timer rule: whether the main frame's timer auto-saves now, with
// "General"/"AutoSave" on and "General"/"AutoSaveTime" seconds (default
// 1800) passed since the last auto-save, while no command runs and no view
// is busy.
class AutoSaveClock {
 public:
  explicit AutoSaveClock(double start_seconds = 0) : last_(start_seconds) {}
  bool Due(double now_seconds, bool command_running, bool view_busy) const;
  void Saved(double now_seconds) { last_ = now_seconds; }

 private:
  double last_;
};

// An open drawing as the main frame's timer sees it.
struct OpenDrawingRef {
  document::COrvaneDoc* doc;
  DrawingFileState* state;
};

// The timer's auto-save: when the clock says it is due, every modified
// user's drawing (reference mode 0) is auto-saved as MPZ, with the prompt
// line telling the user (a copy not written is told by its writer, and the
// prompt line is then cleared, never saying the work was kept); the clock
// restarts. While a save is being written nothing is auto-saved and the
// clock stays due. Returns the number saved.
int RunTimedAutoSave(AutoSaveClock* clock, double now_seconds, bool command_running,
                     const std::vector<OpenDrawingRef>& drawings);

// Before a command starts: with "General"/"AutoSaveCommand" on, the active
// drawing, when modified, is auto-saved as MPX. True when it was written.
bool AutoSaveBeforeCommand(document::COrvaneDoc* doc, DrawingFileState* state);

// Writes the drawing under `path` without making it the drawing's file.
// True when written; a copy that was not written has been reported.
bool SaveCopyAs(const std::filesystem::path& path, document::COrvaneDoc* doc,
                DrawingFileState* state);

}  // namespace fileio
