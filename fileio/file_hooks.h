// What opening and saving drawings needs of the rest of the program: the
// document model's finishing steps, the views, the render file, the jump
// list and the application's flags. The application installs its own; until
// then the default does the document's own steps (finishing a read,
// preparing a save, text styles, flattening) and leaves every window and
// outside file alone, so the file code runs headless.
#pragma once

#include <filesystem>
#include <string>

#include "fileio/file_formats.h"
#include "fileio/held_kinds.h"
#include "fileio/native_drawing.h"

namespace document {
class COrvaneDoc;
}

namespace fileio {

struct DrawingFileState;

class DrawingFileHooks {
 public:
  virtual ~DrawingFileHooks() = default;

  // After a native or converted read: the document model's finishing steps
  // (FinishReadDrawing).
  virtual void FinishRead(document::COrvaneDoc& doc, DrawingFileState& state, FileFormat format,
                          const std::filesystem::path& path);
  // Before a native save: the document model's steps (PrepareNativeSave).
  virtual void PrepareNativeSave(document::COrvaneDoc& doc, DrawingFileState& state);
  // Stored folders of symbol, overlay and image references rewritten for a
  // drawing saved under `path`: each reference whose file is found stores
  // where it was found and its path relative to `path`.
  virtual void UpdateReferencePaths(document::COrvaneDoc& doc, const std::filesystem::path& path);
  // Flattening for an older or foreign format (mode 0 compatible native
  // save); false when memory ran out (the save then fails). The default is
  // the export flattening (export_flattening.h).
  virtual bool Flatten(document::COrvaneDoc& doc, int mode);
  // Text styles gathered into the drawing's slots before a save, and bound
  // back to the application's afterwards.
  virtual void CollectTextStylesForSave(document::COrvaneDoc& doc);
  virtual void RemapTextStylesAfterSave(document::COrvaneDoc& doc);
  // After a drawing file was read: its styles merged into the application's
  // table (clashes resolved as the "Text" settings say), or with `merge`
  // false only matched by name, the table left alone. `texts_held` false:
  // no record holds a text, so none has its style number to be mapped.
  virtual void MergeTextStylesAfterRead(document::COrvaneDoc& doc, bool merge, bool texts_held = true);
  // The render file beside a drawing.
  virtual void ReadRenderFile(document::COrvaneDoc& doc, const std::filesystem::path& path) {}
  virtual void WriteRenderFile(document::COrvaneDoc& doc, const std::filesystem::path& path) {}
  // The jump list of recently used drawings.
  virtual void AddJumpEntry(const std::filesystem::path& path) {}
  // The main view's values for the header (null without a drawing view), and
  // where a read header's view values go.
  virtual MainViewValues* MainView(document::COrvaneDoc& doc) { return nullptr; }
  virtual AppHeaderValues AppValues() { return {}; }
  // The temporary folder ("General"/"TmpPath") as the application holds it
  // now, which auto-saves go to; empty: the stored setting is read.
  virtual std::filesystem::path AutoSaveFolder() { return {}; }
  // Whether a view of the drawing is busy (an item active in place, a
  // rendering running): auto-save waits.
  virtual bool ViewsBusy(const document::COrvaneDoc& doc) { return false; }
  // Whether another open drawing of the program has this path.
  virtual bool OtherDocumentHasPath(const document::COrvaneDoc& doc,
                                    const std::filesystem::path& path) {
    return false;
  }
  // The share-violation dialog (or the start-up message) for a file in use;
  // the default shows them through the user services (ShowShareViolation).
  virtual void ReportShareViolation(const std::filesystem::path& path);
  // Asked by the share-violation dialog's OK: open the file read-only as a
  // copy (the main frame's business).
  virtual void OpenReadOnlyCopy(const std::filesystem::path& path) {}
  // Whether the main frame exists (dialogs about files need it).
  virtual bool HasMainWindow() { return true; }
  // Whether a path lies on a removable drive.
  virtual bool IsRemovable(const std::filesystem::path& path);
};

// Texts of the share-violation dialog (dialog 357) and of the start-up
// message shown in its place before the first drawing was opened.
inline constexpr char kShareViolationCaption[] = "ﾌｧｲﾙの共有違反";
inline constexpr char kShareViolationQuestion[] =
    "現在、このﾌｧｲﾙは使われています。\n読み込み専用で開きますか？";
inline constexpr char kShareViolationNote[] =
    "開いた後で「上書き保存」はできません。\n登録する場合は「名前を変えて保存」してください。";
inline constexpr char kShareViolationAtStartup[] =
    "共有違反が発生しました。\n%1は開くことができません。\nVEL-MOR for Windowsを終了します。";

// Reports a drawing file in use: after the first drawing was opened, the
// share-violation dialog with the path (OK asks for a read-only copy through
// OpenReadOnlyCopy); before it, the start-up message. Returns the button.
int ShowShareViolation(const std::filesystem::path& path);

DrawingFileHooks& FileHooks();
void SetFileHooks(DrawingFileHooks* hooks);

// The document's finishing steps after a drawing of `format` was read,
// which the default FinishRead takes. Drawings read by the program's own
// readers (native files, SFC and P21, JWC) lose their undo marks and get
// every record validated, the selection cleared, the array compacted and the
// generated records rebuilt: block packages, curves, dimension and leader
// packages, so that a file whose writer left them out (they are derived
// from the stored owners) shows them; SFC and P21 then lose the block
// definitions no reference uses. Imported drawings (MPP, MPW, MDL, SYM, DWG,
// DXF) get the validation, the cleared selection and the compaction; MDL,
// SYM, DWG and DXF also the rebuilt records and the purge. With the file's
// `path`, file references are then made current against its folder (as
// UpdateReferencePaths does): symbols of native and SXF drawings unless
// `reference_mode` is 1 (a cached symbol drawing), overlays of native ones
// when it is 0, images of native ones.
// `known`, when given, is what KindsHeld answered for the records as they
// were read; `ahead`, when given, how far the reading already checked them.
void FinishReadDrawing(document::COrvaneDoc& doc, FileFormat format, const std::filesystem::path& path = {},
                       int reference_mode = 0, const HeldKinds* known = nullptr,
                       const ChecksAhead* ahead = nullptr);
// Before a native save, which the default PrepareNativeSave takes: the
// selection cleared, the generated curves and block packages removed (they
// are rebuilt after every read), every record validated and the array
// compacted. The save puts the drawing's records back afterwards.
void PrepareDrawingForNativeSave(document::COrvaneDoc& doc);
// The compaction every writer of a drawing file runs first: no gap and no
// record that is not live stays among the records, so the live count is
// the records to write. Only for a drawing whose records the save puts back.
void CompactForWriting(document::COrvaneDoc& doc);

// Flags of the application that the file code reads.
struct FileSessionFlags {
  bool quiet_open = false;     // opening without the user: no dialogs, no path kept
  bool settings_only = false;  // reading a drawing only for its settings
  bool drawing_opened = false; // set by every successful open
  bool save_copy = false;      // set while a copy is saved
  // Set while a drawing made only to be written is saved (and thrown away
  // after): its records are not kept aside to be put back after the save.
  bool write_only = false;
  // Reading merges a drawing's text styles into the application's table;
  // never while quiet_open is set (hidden and reference reads).
  bool merge_text_styles = true;
  // Saves being written now. A writer that shows its progress lets events
  // through, and the timer's auto-save and the reloads of linked files
  // wait until it has ended: they would write the drawing as the writer
  // has it half converted, or change what it is reading.
  int saves_under_way = 0;
};
FileSessionFlags& SessionFlags();

// Sets the quiet-open flag for one open and puts it back whatever happens
// (cleared, unless an open around this one had set it).
class QuietOpen {
 public:
  explicit QuietOpen(bool quiet = true) : before_(SessionFlags().quiet_open) {
    SessionFlags().quiet_open = quiet;
  }
  ~QuietOpen() { SessionFlags().quiet_open = before_; }
  QuietOpen(const QuietOpen&) = delete;
  QuietOpen& operator=(const QuietOpen&) = delete;

 private:
  bool before_;
};

// True when the path's file system lies on a device the system marks
// removable.
bool IsOnRemovableDevice(const std::filesystem::path& path);

}  // namespace fileio
