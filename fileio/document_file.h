// What a drawing keeps for its files beside the document store, and the
// moves between the document and the native layout.
//
// The document store (document/orvane_doc.h) holds the records, the
// attribute tables, the text styles 1-31, the named layer states (its
// reserved entries), the block table and the header block. The settings the
// header carries, the view states, text-style slot 0, the embedded objects
// and the file flags live here, in a DrawingFileState kept with each
// document.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/file_lock.h"
#include "fileio/held_kinds.h"
#include "fileio/native_drawing.h"
#include "fileio/native_files.h"

namespace fileio {

class CMppConverter;
class CMpwConverter;

struct DrawingFileState {
  DrawingFileState();
  ~DrawingFileState();  // gives up the drawing's auto-save name
  DrawingFileState(const DrawingFileState&) = delete;
  DrawingFileState& operator=(const DrawingFileState&) = delete;

  DrawingSettings settings;
  std::vector<unsigned char> view_states;  // 32 x 184
  std::array<unsigned char, kTextStyleSize> text_style_slot0{};
  EmbeddedObjects objects;

  // The framework's document fields.
  std::filesystem::path path;  // empty while the drawing has no file
  std::string title;           // "Plan1" for a new drawing
  // Save options set by the save dialog.
  bool compatible_option = false;
  bool conversion_option = false;
  // 0 a user's drawing, 1 a cached symbol copy, 2 a cached overlay copy.
  int reference_mode = 0;
  bool auto_saving = false;  // set while auto-save writes the drawing
  bool read_only = false;    // opened as a copy of a file in use
  // Opened through a temporary copy: saving acts as save-as.
  bool opened_from_copy = false;
  // The advisory lock by which other programs see the file in use.
  FileInUseLock lock;
  // The image of the MPP or MPW file the drawing was read from or last
  // saved as: saving again proposes its scale and writes back the header
  // bytes the program does not interpret.
  std::unique_ptr<CMppConverter> mpp_image;
  std::unique_ptr<CMpwConverter> mpw_image;
  // Only while an open's FinishRead runs: the kinds the records held as
  // they were read (tallied while they were copied in), so that it need
  // not walk them again. Empty at every other time.
  std::optional<HeldKinds> kinds_read;
  // Likewise how far the reading already checked them.
  std::optional<ChecksAhead> checks_ahead;
};

// The name a drawing's windows show: its file's name, or the title of a
// drawing never saved. A save under another name changes it.
std::string ShownName(const DrawingFileState& state);

// The drawing's comment as its settings keep it (CP932), and the comment
// set there, cut at a whole character to the field's 255 bytes. A held
// drawing's document reads and sets this one (COrvaneDoc::comment).
std::string CommentOf(const DrawingFileState& state);
void SetCommentOf(DrawingFileState* state, std::string_view cp932);

// The document's drawing in native form: the live records (and the one after
// them), the tables, text styles, named layer states and block definitions,
// with the file-side settings.
NativeDrawing CaptureDrawing(document::COrvaneDoc& doc, const DrawingFileState& state);

// Puts a drawing that was read into the document: the array grows to twice
// the record count when smaller, the used and live counts become the record
// count and the end marker stands behind them; blocks are copied with their
// records. False (the document keeps what it had) when memory runs out.
// With `kinds`, the kinds the installed records hold (as KindsHeld would
// answer) are tallied while they are copied in. With `ahead` as well, the
// plain heads are checked as the open's ValidateRecords(0) would check them,
// a run at a time right after it is copied (`old_version`: the file's
// header version is 1 to 3), as far as that leaves the open's steps between
// the reading and those checks the same: when the records hold texts or
// embedded items, the checked records are put back as read and *ahead says
// nothing was checked.
bool InstallDrawing(const NativeDrawing& drawing, document::COrvaneDoc* doc,
                    DrawingFileState* state, HeldKinds* kinds = nullptr,
                    ChecksAhead* ahead = nullptr, bool old_version = false);

// Copies the attribute tables, text styles 1-31 and block definitions (with
// their records) of a drawing into the document. False when the block table
// cannot grow.
bool InstallTables(const NativeDrawing& drawing, document::COrvaneDoc* doc);

// The document's current attributes from the header's values.
void SetCurrentAttributes(const CurrentAttributes& current, document::COrvaneDoc* doc);

// The document's own header block: filled from the drawing, its main view
// (null: none) and the application's values before a native save, and taken
// back into the drawing after a read. Both return 1.
int BuildFileHeader(document::COrvaneDoc& doc, const DrawingFileState& state,
                    const MainViewValues* main_view, const AppHeaderValues& app);
int ApplyFileHeader(document::COrvaneDoc* doc, DrawingFileState* state, MainViewValues* main_view);

// The header as read or built is kept in the document's header block.
void StoreHeaderBlock(const NativeFileHeader& header, document::COrvaneDoc* doc);

// The number of embedded objects' flags: bit 0 when a live placement record
// (type 32) is in the drawing, bit 1 when one of the embedded objects is a
// link (this system keeps embedded objects as stored bytes only).
int GetOleItemFlags(const document::COrvaneDoc& doc, const DrawingFileState& state);

}  // namespace fileio
