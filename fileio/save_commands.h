// The save routine behind the File menu's save commands: choosing and
// checking the target name, refusing names that cannot be written, and
// handing the path to SaveDrawing. Auto-save and save-a-copy use the same
// routine without replacing the document's path.
#pragma once

#include <filesystem>
#include <string>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"

namespace fileio {

inline constexpr int kCommandFileClose = 57602;
inline constexpr int kCommandFileSave = 57603;
inline constexpr int kCommandFileSaveAs = 57604;
inline constexpr int kCommandFileSaveCopyAs = 57611;

inline constexpr char kReadOnlyRenameMessage[] = "読み込み専用です。ﾌｧｲﾙ名を変更してください。";
inline constexpr char kOpenNameRenameMessage[] =
    "現在開いているﾌｧｲﾙと同じ名前では保存できません。\nﾌｧｲﾙ名を変更してください。";
inline constexpr char kInUseRenameMessage[] =
    "このﾌｧｲﾙは現在使用中か、書き込み出来ません。\nﾌｧｲﾙ名を変更してください。";
inline constexpr char kOpenNameMessage[] = "現在開いているﾌｧｲﾙと同じ名前では保存できません。";
inline constexpr char kNotWritableMessage[] = "このﾌｧｲﾙは書き込み出来ません。";
inline constexpr char kOleOnRemovableWriteMessage[] =
    "%1\n\nこの図面にはOLEｵﾌﾞｼﾞｪｸﾄが含まれています。\nﾌﾛｯﾋﾟｰﾄﾞﾗｲﾌﾞには書き込めません。\n"
    "ﾊｰﾄﾞﾃﾞｨｽｸに書き込んでからｺﾋﾟｰしてください。";
inline constexpr char kCopyNotWrittenMessage[] = "図面のｺﾋﾟｰを保存できませんでした。";

// The save dialog. Given the proposed path, it returns the chosen one (true)
// or false on Cancel; it also sets the document's save options and comment.
// The application installs the dialog; tests script it.
class SavePathPrompt {
 public:
  virtual ~SavePathPrompt() = default;
  virtual bool Prompt(std::filesystem::path* path, bool replace, document::COrvaneDoc* doc,
                      DrawingFileState* state) = 0;
};
// Installs the prompt (null: every prompt is cancelled).
void SetSavePathPrompt(SavePathPrompt* prompt);

// The file-type index the save dialog starts on: the first of "mpz", "mpx",
// "mpw", "mpp", "mdl", "dwg", "dxf", "jwc", "sfc", "p21" (1-10) that the
// lower-cased extension contains; 0 for none.
int SaveFilterIndex(const std::filesystem::path& path);

// What the save dialog gave on OK besides the path.
struct SaveDialogChoice {
  std::string comment;  // CP932, up to 255 bytes kept
  bool compatible = false;
  bool conversion_table = false;
  std::string table_file;
  bool continue_options = false;
};

// Clears the document's conversion table and save options before the
// dialog is shown.
void PrepareSaveDialog(document::COrvaneDoc* doc, DrawingFileState* state);

// Takes the dialog's choice: the comment into the drawing, the options into
// the "Save" settings and the document, and the conversion table loaded
// when that option is on (a table that cannot be loaded switches it off).
void TakeSaveDialogChoice(const SaveDialogChoice& choice, document::COrvaneDoc* doc,
                          DrawingFileState* state);

// The name proposed by save: the document's path, or for an untitled
// drawing with `replace` its title cut before the first of ' ', '#', '%',
// ';', '/', '\' with ".MPZ" appended ("Plan 1" → "Plan.MPZ").
std::filesystem::path ProposedSavePath(const DrawingFileState& state, bool replace);

// Saves under `path`, or asks for a path when it is empty (asking again
// after a refused name). With `replace` the chosen path becomes the
// document's path (not for BMP and TIF outputs). True when saved.
bool DoSave(const std::filesystem::path& path, bool replace, document::COrvaneDoc* doc,
            DrawingFileState* state);

// Save: over the document's own file, or through the dialog when the file
// is read-only on disk, the drawing was opened as a copy, or it has none.
bool DoFileSave(document::COrvaneDoc* doc, DrawingFileState* state);
// Whether Save writes over the drawing's own file without the dialog (runs
// without a person save only such drawings, and refuse the others).
bool SavesOverOwnFile(const DrawingFileState& state);

// The menu commands of a drawing. Close answers whether the drawing may be
// closed (refused with the error beep while a command runs).
bool OnFileClose(bool command_running);
bool OnFileSave(document::COrvaneDoc* doc, DrawingFileState* state);
bool OnFileSaveAs(document::COrvaneDoc* doc, DrawingFileState* state);
// Saves a copy under a name the dialog gives; the document keeps its path.
// A copy that was not written is reported.
bool OnFileSaveCopyAs(document::COrvaneDoc* doc, DrawingFileState* state);

}  // namespace fileio
