// Opening and saving a drawing by the extension of its path: the native
// plain and compound files here, the other formats through their converters
// (file_formats.h), and the common steps around them. Saving never changes
// the drawing in memory: the records are copied before a save and put back
// after it, and conversions work on the copy that is written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/file_formats.h"

namespace fileio {

inline constexpr char kOleObjectsLostQuestion[] =
    "%sの形式では、この図面にあるすべてのOLEｵﾌﾞｼﾞｪｸﾄが\n削除されます。よろしいですか ?";
inline constexpr char kOleOnRemovableReadMessage[] =
    "%s\n\nこの図面にはOLEｵﾌﾞｼﾞｪｸﾄが含まれています。\nﾌﾛｯﾋﾟｰﾄﾞﾗｲﾌﾞから読み出せません。\n"
    "ﾊｰﾄﾞﾃﾞｨｽｸにｺﾋﾟｰして読み出してください。";
// Told after a save that went through although the backup copy asked for
// beside it could not be written; the backup's path follows on a line.
inline constexpr char kBackupNotMadeMessage[] = "バックアップファイルが作成できませんでした。";

// Resets the document before a read: current attributes 1 (the others 0),
// default tables, the save options cleared, an array of `capacity` records
// holding the end marker, a block table of 100 entries. 1, or 0 when memory
// runs out.
int ResetForRead(document::COrvaneDoc* doc, DrawingFileState* state, int capacity);

// The document's open override. True when the drawing was read; on failure
// the document is left empty and the reader has reported why (a path whose
// extension names no format is refused without a message).
// With `as_read`, the open of a native drawing tells the kinds its records
// held as they were read, before the finishing steps (FinishReadDrawing)
// checked, deselected and compacted them; any other open leaves it empty.
bool OpenDrawing(const std::filesystem::path& path, document::COrvaneDoc* doc,
                 DrawingFileState* state, std::optional<HeldKinds>* as_read = nullptr);

// Reads the bytes of a whole native file (plain or compound, told apart by
// their first bytes) into the document as OpenDrawing reads a file, without
// the steps around it (locks, settings, render file) and without reporting.
// On failure the document is left empty. With `kinds` (and `ahead`) the
// records are tallied (and checked) while they are copied in, as the open
// does for its FinishReadDrawing (see InstallDrawing).
bool ReadNativeDrawingBytes(const std::string& bytes, document::COrvaneDoc* doc,
                            DrawingFileState* state, HeldKinds* kinds = nullptr,
                            ChecksAhead* ahead = nullptr);

// The document's save override: writes the drawing under `path` in the
// format of its extension. `remember` is set for a plain save or save-as
// (the folder goes to "General"/"FilePath"), clear for copies.
bool SaveDrawing(const std::filesystem::path& path, document::COrvaneDoc* doc,
                 DrawingFileState* state, bool remember = true);

// Copies an existing target to "General"/"BackupPre" + its name with the
// extension upper-cased, in its folder, when "General"/"AutoBackUp" is 1.
// False only when a copy was due and could not be written.
bool MakeBackupCopy(const std::filesystem::path& target);

// The backup name of a target: "Backup~PLAN.MPZ" for "plan.mpz".
std::filesystem::path BackupPathFor(const std::filesystem::path& target, const std::string& prefix);

// Empties the drawing (the framework's clearing of a document before every
// read and on closing): no records, the end marker at 0, no embedded
// objects. The undo buffer is the undo model's.
void DeleteContents(document::COrvaneDoc* doc, DrawingFileState* state);

// Drops the embedded objects of the drawing (after a save in a format that
// cannot hold them): the placement records are freed and the stored objects
// forgotten; the modified flag is cleared.
void DropOleObjects(document::COrvaneDoc* doc, DrawingFileState* state);

}  // namespace fileio
