// The code page numbers DWG files store (every version) and the names the
// DXF header variable $DWGCODEPAGE gives them, so that a DWG's texts are
// converted by the same encoding rules as a DXF's.
#pragma once

#include <string_view>

namespace exchange::dwg::binary {

// The $DWGCODEPAGE name of a stored number ("dos932" for 22, "ANSI_932"
// for 38); empty for a number the list lacks.
std::string_view DwgCodePageName(int number);
// The stored number of a $DWGCODEPAGE name (case ignored); -1 when unknown.
int DwgCodePageNumber(std::string_view name);

}  // namespace exchange::dwg::binary
