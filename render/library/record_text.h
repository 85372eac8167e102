// The record text: one light (17 cells) or one material (30 cells) as one
// line of TAB-separated cells ended by LF, in the column order of the light
// and material tables. It is how a single record travels between the
// libraries, the table grids, the property dialogs and the clipboard. The
// text is CP932, like the names and paths it carries.
//
// The enabled flag, the reserved values, a material's emission colour,
// refractive index, sphere sizes, mapping bits and reflection picture are
// not carried.
#pragma once

#include <string>
#include <string_view>

#include "document/render_records.h"

namespace render::library {

inline constexpr int kLightTextCells = 17;
inline constexpr int kMaterialTextCells = 30;

std::string LightRecordText(const LightRecord& light);
std::string MaterialRecordText(const MaterialRecord& material);

// A colour cell: "%5d,%5d,%5d"; read as up to three comma-separated
// integers into red, green and blue in turn, each held to 0..255, missing
// ones 0 (the kind byte is left alone).
std::string ColorCellText(const ColorBlock& color);
void ReadColorCell(std::string_view cell, ColorBlock* color);

// The largest cell count of the text's lines (0 for a text without cells).
int RecordTextCells(std::string_view text);

// Reads a record text over `*light` (a library starts from a zeroed record,
// the property lists from the record under the mouse): each line's cells
// set their fields, a later line over an earlier one. False, and the record
// untouched, when the largest cell count is not 17 (30 for materials).
// Numbers that are missing or not finite read 0, colours and the ambient
// value are clamped, cone angles are clamped to 0..180 and (a) is lowered to
// (b) once both are read; texts are cut to their field on a character
// boundary.
bool ReadLightRecordText(std::string_view text, LightRecord* light);
bool ReadMaterialRecordText(std::string_view text, MaterialRecord* material);

// One line's cells read over a record, whatever their count (cells past the
// line's end leave their fields alone): the readers above and the property
// lists, which paste line by line. Angles are clamped, not ordered.
void ReadLightCells(std::string_view line, LightRecord* light);
void ReadMaterialCells(std::string_view line, MaterialRecord* material);

}  // namespace render::library
