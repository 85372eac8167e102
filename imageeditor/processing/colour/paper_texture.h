// Paper textures for the brushes: the folder "Papers" holds "PaperNam.idx"
// (two text lines per texture: its display name, then its bitmap's file
// name; textures counted from 1) and the bitmaps. The brushes weigh each dab
// by the texture's bytes, read in stored row order, so the picture is kept
// turned upside down.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "imageeditor/dib.h"

namespace imageeditor {

inline constexpr char kPaperFolderName[] = "Papers";
inline constexpr char kPaperIndexName[] = "PaperNam.idx";

// "Papers" beside the program, or in the installed data (share/qrx);
// empty when there is none.
std::filesystem::path FindPapersFolder();

// The index's text read: the display names of the textures (CP932),
// texture 1 first, and the bitmap file name of texture `number` (false when
// the index has no such pair).
std::vector<std::string> PaperTextureNamesOfIndex(std::string_view index);
bool PaperTextureFileOfIndex(std::string_view index, int number, std::string* file_name);

// The same from the folder's "PaperNam.idx" (none when it cannot be read).
std::vector<std::string> PaperTextureNames(const std::filesystem::path& papers);

// Texture `number` as the brushes' picture: 0 makes none. A missing index
// or a number beyond its pairs leaves `texture` as it was (false); a bitmap
// that cannot be read leaves none.
bool LoadPaperTexture(const std::filesystem::path& papers, int number, HDIB* texture);

}  // namespace imageeditor
