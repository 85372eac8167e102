// Paper textures for the brushes: the folder "Papers" holds "PaperNam.idx"
// (two text lines per texture: its display name, then its bitmap's file
// name; textures counted from 1) and the bitmaps. The brushes weigh each dab
// by the texture's bytes, read in stored row order, so the picture is kept
// turned upside down.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "imageeditor/dib.h"

namespace imageeditor {

inline constexpr char kPaperFolderName[] = "Papers";
inline constexpr char kPaperIndexName[] = "PaperNam.idx";

// "Papers" beside the program, or in the installed data (share/qrx);
// empty when there is none.
std::filesystem::path FindPapersFolder();

// The display names of the listed textures (CP932), texture 1 first.
std::vector<std::string> PaperTextureNames(const std::filesystem::path& papers);

// Texture `number` as the brushes' picture: 0 makes none. A missing index
// or a number beyond its pairs leaves `texture` as it was (false); a bitmap
// that cannot be read leaves none.
bool LoadPaperTexture(const std::filesystem::path& papers, int number, HDIB* texture);

}  // namespace imageeditor
