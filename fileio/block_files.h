// Block files: any drawing the program can open loaded as a block
// definition of the current drawing (its origin becoming the base point),
// and one block definition written out as a drawing file of its own.
//
// The dialogs, the hidden drawings and the saver are reached through
// BlockFileServices, which the application implements; tests script it
// with in-memory drawings.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/block_table.h"
#include "fileio/held_kinds.h"
#include "geometry/record_buffer.h"

namespace document {
class COrvaneDoc;
}

namespace fileio {

// Settings of the file type last used for block files.
inline constexpr char kBlockIOSection[] = "BlockIO";
inline constexpr char kBlockFilterIndexKey[] = "nFilterIndex";
// The extensions of filter indexes 1-7.
inline constexpr const char* kBlockFileExtensions[7] = {"mpz", "mpx", "mpw", "mpp",
                                                         "mdl", "dwg", "dxf"};

// What the open dialog of drawing files is shown with.
struct BlockOpenRequest {
  std::string filter;          // message 40000
  int filter_index = 1;        // 1-7
  std::string default_pattern; // "*.mpz", ...
  bool show_comment = false;   // "General"/"bDispCommentOnOpen"
};

// A drawing opened without a window: its document, and for the older MPP
// and MPW formats the origin their reader reported.
struct WindowlessDrawing {
  std::unique_ptr<document::COrvaneDoc> doc;
  bool has_reader_origin = false;
  double reader_origin_x = 0, reader_origin_y = 0;
};

// How the block-load dialog ended.
enum class BlockLoadAnswer {
  kLoad,     // OK
  kLoadAll,  // OK by "すべて読込(&A)": every later file without a dialog
  kSkip,     // Cancel: this file is not loaded
  kQuit,     // Cancel by "読込み中止(&Q)": loading ends
};

// From record `first` on: every primitive moved by minus (bx, by) (the
// members of packages one by one, each once), block references freed and
// block packages made plain packages. Blocks thus become packages of their
// plain primitives.
void MoveAndPlainRecords(document::COrvaneDoc& doc, int first, double bx, double by);
// Readies the records of a drawing read from a file for use in another
// drawing, measured from (bx, by): no undo, nothing selected, generated
// curves removed, MoveAndPlainRecords from the start, then validated,
// compacted and measured.
void PrepareFileRecords(document::COrvaneDoc& doc, double bx, double by);
// Which kinds the records of the drawing hold (fileio/held_kinds.h).
HeldKinds KindsHeld(const document::COrvaneDoc& doc);
// PrepareFileRecords without the measuring, for a caller that keeps the
// records and not the drawing: the drawing's extents are left as they were.
// Returns the kinds the records held before (none is made by preparing).
// `as_read`, for a drawing just read by OpenDrawing, is what that open told
// of its records as read: where they need no second check, the records are
// only moved and compacted (the same records, without the walks), the
// drawing's tables are left as the open's checks left them and those kinds
// are returned.
HeldKinds PrepareFileRecordsUnmeasured(document::COrvaneDoc& doc, double bx, double by,
                                       const HeldKinds* as_read = nullptr);

// A definition read from a file, before the user confirms it.
struct FileBlock {
  document::BlockDefinition entry{};
  geometry::RecordBuffer records;  // count records and the end marker
};

class BlockFileServices {
 public:
  virtual ~BlockFileServices() = default;
  // The open dialog with the comment preview and multiple selection. On OK
  // the dialog's name buffer: one full path, or a folder followed by names,
  // each ending with a zero byte, the list ended by an empty name; the
  // show-comment switch may have changed. False when cancelled.
  virtual bool ChooseFiles(const BlockOpenRequest& request, std::string* names,
                           bool* show_comment) = 0;
  // Opens the drawing hidden; no document when it cannot be opened.
  virtual WindowlessDrawing OpenHidden(const std::string& path) = 0;
  // A new, empty drawing without a window (null when none can be made).
  virtual std::unique_ptr<document::COrvaneDoc> NewHidden() = 0;
  // The paths of the drawings open in the application.
  virtual std::vector<std::string> OpenDrawingPaths() = 0;
  // The block-load dialog for a definition read from `path`; may change the
  // name.
  virtual BlockLoadAnswer AskBlockLoad(std::string* name, const std::string& path,
                                       const document::COrvaneDoc& doc,
                                       const FileBlock& block) = 0;
  // The save dialog of drawing files proposing `name`: false when cancelled.
  virtual bool PromptSaveFileName(const std::string& name, std::string* path) = 0;
  // Rebuilds the drawing's own file header into its header block.
  virtual void BuildFileHeader(document::COrvaneDoc& doc) {}
  // Saves the hidden drawing as a copy under the path; false when it could
  // not be handed to the saver.
  virtual bool SaveCopyAs(document::COrvaneDoc& doc, const std::string& path) = 0;
};

// The services the running program installed (null when none: headless
// runs without them cannot choose files).
BlockFileServices* InstalledBlockFileServices();
void InstallBlockFileServices(BlockFileServices* services);

// Whether the path names a drawing open in the application (paths compared
// without regard to the case of ASCII letters).
bool IsOpenDrawing(BlockFileServices& services, std::string_view path);

// The full paths of an open dialog's name buffer.
std::vector<std::string> SplitChosenFileNames(std::string_view buffer);

// The filter index of a path's extension (1-7, any case), or 0.
int BlockFilterIndexOf(std::string_view path);

// The files chosen for loading as blocks; false when cancelled. The filter
// index of the last path's extension is remembered.
bool ChooseBlockFiles(BlockFileServices& services, std::vector<std::string>* paths);

// Reads the drawing at `path` as a block: moved so that its origin lies at
// 0, without block references and generated curves, block packages made
// plain, checked and compacted. 1, or 0 when it cannot be read.
int ReadBlockFile(BlockFileServices& services, const std::string& path, FileBlock* block);

// Chooses files and loads each as a block, asking before a definition is
// replaced; the table changes only for files the user confirmed. The out
// values describe the last file taken: name, table index, 1 when it
// replaced a definition. Returns 1.
int LoadBlockFiles(document::COrvaneDoc& doc, BlockFileServices& services, std::string* name,
                   int* index, int* replaced);

// Writes the named block as a drawing file chosen by the user: 1 when
// written or when the user cancelled, 0 when there is no such block or it
// could not be written.
int SaveBlockAsFile(document::COrvaneDoc& doc, BlockFileServices& services,
                    std::string_view name);

// Writes `count` records (and their end marker) under `header` to the path
// as a drawing: 1 once handed to the saver, 0 otherwise. The quiet-open
// flag is set meanwhile and cleared on every way out.
int WriteBlockFile(BlockFileServices& services, const std::string& path,
                   const document::BlockDefinition& entry, const geometry::RecordBuffer& records,
                   const std::vector<std::uint8_t>& header);

}  // namespace fileio
