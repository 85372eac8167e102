// The temporary files of disk-mode undo: one per document and part, created
// exclusively in a folder that only the user can enter, written as plain BMP
// files and read back like any outside file.
#pragma once

#include <filesystem>
#include <string>

#include "imageeditor/dib.h"

namespace imageeditor {

// "<temporary folder>/qrx-<uid>", created with mode 0700 when missing; a
// folder of that name that is not ours or lets others in is refused (empty).
std::filesystem::path DefaultUndoFolder();

// A new, empty file "Und??????.bmp" in `folder` (created exclusively); empty
// on failure.
std::string MakeUndoFileName(const std::filesystem::path& folder);

// Writes the image as a BMP file (file header and the packed block as it
// is). 203 when the file cannot be written; nothing is left behind then.
Status WriteUndoFile(const std::string& path, const HDIB& image);

// Reads a BMP written by WriteUndoFile, or any BMP the decoder takes. 201
// when the file cannot be read.
Status ReadUndoFile(const std::string& path, HDIB* image);

}  // namespace imageeditor
