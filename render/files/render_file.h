// The render file: a drawing's lights, materials, fog and background,
// stored beside the drawing with the extension ".mml".
//
// Four sections in order (lights, materials, fog, background), each a count
// and a record size (int32) followed by that many entries of an index
// (int32) and the record's bytes. There is no magic number: the record size
// is each section's version mark. Only records that differ from their
// defaults are stored; picture paths are stored relative to the file's
// folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "document/render_records.h"

namespace render {

// The tables a read or write works on; an absent (null) table is neither
// read nor written, and its section is stepped over. `lights` and
// `materials` point at kLightTableSlots and kMaterialTableSlots records.
struct RenderTableSet {
  LightRecord* lights = nullptr;
  MaterialRecord* materials = nullptr;
  FogRecord* fog = nullptr;
  BackgroundRecord* background = nullptr;
};

struct RenderFileReadResult {
  bool opened = false;         // a render file was found and opened
  bool other_version = false;  // a section's record size was not ours
  bool damaged = false;        // a section did not fit the file; reading stopped there
};

// The render file of a drawing: its path with the extension replaced by
// ".mml", found without regard to case when one exists.
std::filesystem::path RenderFilePathFor(const std::filesystem::path& drawing);
// The stored (Windows) form of a local folder, ending with a backslash:
// what picture paths inside the files are relative to.
std::string StoredFolderPath(const std::filesystem::path& folder);

// Resets the given tables (lights 1-200, materials 0-200, fog, background)
// to their defaults, then reads the sections of `bytes` into them. Counts
// and record sizes are bounded by what the bytes hold: a section that does
// not fit ends the read (earlier sections kept, later ones at defaults).
RenderFileReadResult ReadRenderBytes(std::string_view bytes, const RenderTableSet& tables,
                                     std::string_view stored_folder);
// The file's bytes for the given tables; empty when no record differs from
// its default (there is then no render file to write).
std::string FormatRenderBytes(const RenderTableSet& tables, std::string_view stored_folder);

// Reads the render file beside `drawing` (the tables are reset first, and
// stay at their defaults when there is no file).
RenderFileReadResult ReadRenderFile(const RenderTableSet& tables,
                                    const std::filesystem::path& drawing);

enum class RenderFileWrite {
  kWritten,  // the file was written (atomically)
  kNothing,  // nothing differs from the defaults; no file written
  kFailed,   // the file could not be written; an older file is unchanged
};
// Writes the render file beside `drawing`. With nothing to write, an
// existing render file is removed when `remove_stale` is set (a drawing's
// save: the stale file would bring back data the drawing no longer has) and
// left alone otherwise.
RenderFileWrite WriteRenderFile(const RenderTableSet& tables, const std::filesystem::path& drawing,
                                bool remove_stale, std::string* error = nullptr);

}  // namespace render
