// The drawing's report of failed saves and loads, the empty path, the
// document's command-line variables, the package that holds a record, and
// the ray-trace view tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace document {
class COrvaneDoc;
}

namespace fileio {

struct DrawingFileState;

// Where a failure came from on the file side.
enum class FileErrorSource {
  kOther,    // a failure of no known class
  kArchive,  // reading or writing the drawing's record stream
  kFile,     // the file system (cause code)
  kOle,      // the compound file (status code)
  kMemory,
};

struct FileError {
  FileErrorSource source = FileErrorSource::kOther;
  std::uint32_t number = 0;  // cause or status code
  std::string text;          // a message of the failure's own, shown as it is
};

// Status codes with a meaning of their own.
inline constexpr std::uint32_t kShareViolationStatus = 0x80030020;
inline constexpr std::uint32_t kFileNotFoundStatus = 0x80030002;
// The framework's message that a document could not be registered (it may
// already be open), treated as a share violation when loading.
inline constexpr int kDocumentNotRegisteredMessage = 61829;

// The error kind of the report: 1-3 (archive, file, compound) when saving,
// 17-20 (archive, file, compound, memory) when loading; 0 or 16 for a
// failure of no known class.
int FileErrorKind(const FileError& error, bool saving);

// Reports a failed save or load of `path` (with `error`, or only a default
// message id). A failed save leaves the previous file untouched: writers
// replace files atomically, so there is no half-written file to remove.
// Share violations while loading ask to open a read-only copy (or, before
// the first drawing was opened, report that the file cannot be opened);
// nothing is shown while a drawing is opened quietly for reference use.
void ReportSaveLoadException(const std::string& path, const FileError* error, bool saving,
                             int default_message_id);

// The share-violation dialog with the path; OK asks the main frame to open
// a read-only copy. 1 when shown, 0 when there is no main window.
int AskOpenReadOnly(const std::string& path);
// Message 40086 with the path. Returns 1.
int ReportShareViolation(const std::string& path);

// The drawing's path: a path sets it and the title (its file name) and,
// when asked, enters it in the recent drawings; an empty path clears both
// and leaves the recent drawings alone.
void SetPathName(DrawingFileState* state, const std::filesystem::path& path, bool add_to_recent);

// The document's numbered variables: "@1001", "@1002" the drawing origin,
// "@1003" the value kept after it, "@1011" the single-byte width ratio.
// 0 when the name is the document's, else 1 (nothing read or written).
int GetInputVariable(const document::COrvaneDoc& doc, std::string_view name, double* value);
int SetInputVariable(document::COrvaneDoc& doc, std::string_view name, double value);

// Index of the package, among the primitives from `start` to the used
// count, whose members hold the record at `index`; -1 when none.
int FindGroupOf(const document::COrvaneDoc& doc, int start, int index);

// Whether a ray-trace view of the document renders (continuously).
bool HasActiveRayTraceView(const document::COrvaneDoc& doc);
bool HasContinuousRayTraceView(const document::COrvaneDoc& doc);

}  // namespace fileio
