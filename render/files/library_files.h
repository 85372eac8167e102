// Light and material library files: one record per file (".lig", ".mat"),
// kept as one tab-separated text line so that it can be read and edited
// outside the program. The line starts with its field count, so a line of
// an older version with fewer fields leaves the newer fields alone.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "document/render_records.h"

namespace render {

inline constexpr int kLightLineFields = 25;
inline constexpr int kMaterialLineFields = 49;

// The line of a record, ending with CR LF; texts are CP932 as stored.
// Picture paths of a material go in as they are (SaveMaterialLibrary makes
// them relative first).
std::string FormatLightLine(const LightRecord& light);
std::string FormatMaterialLine(const MaterialRecord& material);
// Fills fields 1 to n of the record from a line whose first field is n;
// fields above n keep their values, a missing or non-numeric field reads as
// 0 or empty, texts are cut to their field. A count below 1 changes nothing.
void ParseLightLine(std::string_view line, LightRecord* light);
void ParseMaterialLine(std::string_view line, MaterialRecord* material);

// Saves a record into `folder` under its own name ("<Name>.lig" /
// "<Name>.mat"), asking before replacing a file of that name when
// `ask_overwrite`. Reports through the user services: 48261 no name, 48251
// a name that is no plain file name or a failed write, 48250 / 48454 the
// overwrite question. The file is written atomically.
bool SaveLightLibrary(const std::filesystem::path& folder, const LightRecord* light,
                      bool ask_overwrite);
bool SaveMaterialLibrary(const std::filesystem::path& folder, const MaterialRecord* material,
                         bool ask_overwrite);
// Loads a record from the first line of a library file; 48252 when asked
// and the file cannot be read. A material's picture paths are made absolute
// against the stored form of `folder` (the file's own folder).
bool LoadLightLibrary(const std::filesystem::path& file, LightRecord* light, bool show_error);
bool LoadMaterialLibrary(const std::filesystem::path& file, const std::filesystem::path& folder,
                         MaterialRecord* material, bool show_error);

// The library file a record of this name would be saved to; nothing when the
// name is empty or would leave the folder.
std::optional<std::filesystem::path> LibraryFilePath(const std::filesystem::path& folder,
                                                     std::string_view cp932_name,
                                                     std::string_view extension);

}  // namespace render
