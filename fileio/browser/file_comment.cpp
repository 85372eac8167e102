/*
 * Stores a comment along one of two paths: into the live state of a drawing the user has open,
 * leaving the saving to the user, or by opening, changing, saving and closing a file that is not
 * open. The open drawing is looked for first, so that its file is not rewritten behind its window.
 */
#include "fileio/browser/file_comment.h"

#include <cstring>

#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_formats.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace fileio::browser {
namespace {

// Puts the comment into the drawing's settings; true when it changed.
bool PutComment(DrawingFileState* state, const std::string& comment) {
  // Compares the stored comment before and after, not the typed one, because SetCommentOf may cut
  // it: a difference beyond the cut is no change.
  const std::string before = CommentOf(*state);
  SetCommentOf(state, comment);
  return CommentOf(*state) != before;
}

}  // namespace

bool SetFileComment(const std::filesystem::path& path, const std::string& comment,
                    DrawingDocuments* documents) {
  if (!documents) return false;
  if (OpenedDrawing* open = documents->FindUserDrawing(path)) {
    if (PutComment(open->state.get(), comment)) open->doc->SetModifiedFlag(true);
    return true;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::optional<FileFormat> format = OpenFormatFor(path);
  // An unrecognised format is an empty optional, which differs from both values and so is refused
  // too.
  if (format != FileFormat::Mpz && format != FileFormat::Mpx) return false;
  OpenedDrawing* drawing;
  {
    // The silent services stand in only while the file is opened. They are declared first because
    // quiet points to them and must be destroyed before them.
    platform::RecordingUserServices silent;
    platform::ScopedUserServices quiet(&silent);
    drawing = documents->OpenDocumentByPath(path, false, false, false, 0);
  }
  if (!drawing) return false;
  PutComment(drawing->state.get(), comment);
  const bool saved = SaveDrawing(path, drawing->doc.get(), drawing->state.get(), false);
  // Closes the hidden drawing whether or not the save succeeded, so none stays open.
  documents->CloseDrawing(drawing->doc.get());
  return saved;
}

}  // namespace fileio::browser
