// Picture paths of the rendering data: absolute in memory, relative to the
// file's folder inside the render file and the material library, so that a
// drawing folder can move together with its pictures.
//
// Paths here are stored (Windows) paths in UTF-8: decode record fields from
// CP932 first, since a trail byte of CP932 may be 0x5C, the backslash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace render {

// Splits `source` at its first backslash: returns the text before it and
// leaves the text after it in `source`; with no backslash the whole text is
// returned and `source` becomes empty.
std::string SplitFirst(std::string& source);
int CountSeparators(std::string_view text);

// A stored path against `folder`: "..\tex\a.bmp" against "C:\work\plan\" is
// "C:\work\tex\a.bmp"; "\pics\a.bmp" takes the folder's drive; paths with a
// drive stay as they are.
std::string MakeAbsolutePath(std::string_view stored, std::string_view folder);
// An absolute path relative to `folder` where both share the drive (drives
// compare with case, folder names without).
std::string MakeRelativePath(std::string_view absolute, std::string_view folder);

// The same conversions on a CP932 path field of a record, in place. The
// result is cut on a character boundary to fit the field; a field whose
// bytes are no valid CP932 is left alone.
void MakeFieldAbsolute(char* field, std::size_t size, std::string_view folder);
void MakeFieldRelative(char* field, std::size_t size, std::string_view folder);

}  // namespace render
