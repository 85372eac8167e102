// The names and colours a DXF save writes, as the export option sheet
// edits them: the output name of every layer, block, line type and text
// style and the file colour of every drawing colour. Names are CP932.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace document {
class COrvaneDoc;
}
namespace platform {
class Profile;
}

namespace exchange::dwg {

struct DwgWriteSettings;

// Longest output name, in bytes.
inline constexpr std::size_t kOutputNameBytes = 32;

struct DwgOutName {
  int number = 0;        // layer or line type number; block index + 1
  std::string drawing;   // the drawing's name (a style's face)
  std::string output;    // the name written
};

struct DwgOutTables {
  std::vector<DwgOutName> layers;     // 256, by layer number (0 never written)
  std::vector<DwgOutName> blocks;     // by block definition
  std::vector<DwgOutName> linetypes;  // 33, by line type number
  std::vector<DwgOutName> styles;     // "VELMOR", "VEZUDARAZA", then the faces
  std::array<int, 253> colors{};      // file colour by drawing colour 0..252
};

// Bits of CheckNames: the tables holding a name the version cannot take.
enum : int { kBadLayerName = 1, kBadBlockName = 2, kBadLinetypeName = 4, kBadStyleName = 8 };

// The name cut to kOutputNameBytes, never inside a double-byte character.
std::string CutOutputName(std::string_view cp932);
// Standard file names of line types 1-5 ("" for others).
const char* StandardLinetypeName(int linetype);
// The default file colour of drawing colour 0..252.
int DefaultFileColor(int color);

// The tables of a document: names by the settings and the "LType:",
// "Shape:" and "Color%d" keys of `profile` (which may be null); the faces
// of the Windows-font texts of the drawing (packages included).
DwgOutTables BuildOutTables(document::COrvaneDoc& doc, const DwgWriteSettings& settings,
                            const platform::Profile* profile);
// Writes the "Color%d", "LType:" and "Shape:" keys back.
void SaveOutTables(platform::Profile* profile, const DwgOutTables& tables);

// The naming rules of the sheet's buttons: layers 0 number, 1 name, 2
// number_name; blocks 0 number, 1 name; line types back to their defaults.
// With `remove_space` the single-byte spaces are then taken out.
void NameLayers(DwgOutTables* tables, int mode, bool remove_space);
void NameBlocks(DwgOutTables* tables, int mode, bool remove_space);
void ResetLinetypeNames(DwgOutTables* tables, bool remove_space);
// Takes the single-byte spaces out of every output name.
void RemoveSpacesFromNames(DwgOutTables* tables);

// The bits of the tables holding a name the version cannot take (CheckName).
int CheckNames(const DwgOutTables& tables, int version);
// Makes the names of each table unique without regard to case by a counter
// after the first name; a style named STANDARD is always renamed.
void MakeNamesUnique(DwgOutTables* tables);

}  // namespace exchange::dwg
