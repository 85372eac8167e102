// Storing a comment typed in the file browser into a drawing file.
#pragma once

#include <filesystem>
#include <string>

namespace fileio {
class DrawingDocuments;
}

namespace fileio::browser {

// Stores `comment` (CP932, cut to 255 bytes at a whole character) as the
// drawing's comment. A drawing open in a window takes it in memory and is
// marked modified when it changed. A closed MPZ or MPX file is opened
// hidden, given the comment and saved over itself (through the atomic
// writer), then closed. False, with nothing changed, for a file that has
// vanished, one of any other type (it would be converted and rewritten), or
// one that cannot be opened or saved.
bool SetFileComment(const std::filesystem::path& path, const std::string& comment,
                    DrawingDocuments* documents);

}  // namespace fileio::browser
