/*
 * Picks the reader or writer family by version text and returns that family's result as it is.
 * Reading goes by the first bytes of the file, writing by the drawing's header. The errors set
 * here concern only versions that no family takes.
 */
#include "exchange/dwg/binary/dwg_file.h"

#include "exchange/dwg/binary/r12_layout.h"
#include "exchange/dwg/binary/r12_reader.h"
#include "exchange/dwg/binary/r12_writer.h"
#include "exchange/dwg/binary/r2000_reader.h"
#include "exchange/dwg/binary/r2000_writer.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "platform/numbers.h"

namespace exchange::dwg::binary {

std::string DwgVersionText(std::string_view bytes) {
  std::string version;
  for (std::size_t i = 0; i < bytes.size() && i < 6; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Stopping at the first unprintable byte keeps the text fit for the error message; it may be
    // short or empty.
    if (c < 0x20 || c >= 0x7F) break;
    version += static_cast<char>(c);
  }
  return version;
}

bool ReadDwg(std::string_view bytes, toolkit::DwgDrawing* drawing, DwgError* error) {
  const std::string version = DwgVersionText(bytes);
  const int index = toolkit::VersionIndex(version);
  if (index >= r12::kAC1002 && index <= r12::kAC1009) return ReadDwgR12(bytes, index, drawing, error);
  if (version == "AC1012" || version == "AC1014" || version == "AC1015")
    return ReadDwgR2000(bytes, version, drawing, error);
  // Must follow the exact matches above, as it refuses whatever is left with an index above
  // AC1009.
  if (index > r12::kAC1009) {
    *error = {toolkit::kErrorDwgContent, "DWG content is not read; save the drawing as DXF"};
    return false;
  }
  *error = {toolkit::kErrorDwgVersion,
            platform::FormatC("The DWG version \"%s\" is not read",
                              version.c_str())};
  return false;
}

// Narrower than what ReadDwg takes: AC1015, for one, is read but not written.
bool WritesDwgVersion(std::string_view version) {
  return version == "AC1006" || version == "AC1009" || version == "AC1012" || version == "AC1014";
}

bool WriteDwg(const toolkit::DwgDrawing& drawing, std::string* out, DwgError* error) {
  std::string version = drawing.header.version;
  // A $ACADVER variable, when present, is consulted ahead of header.version.
  if (const toolkit::GroupList* v = drawing.header.Find("$ACADVER")) version = v->Text(1, version);
  if (!WritesDwgVersion(version)) {
    *error = {toolkit::kErrorDwgVersion,
              platform::FormatC("DWG files of version \"%s\" are not written; save as AC1006, AC1009, AC1012, AC1014 or DXF",
                                version.c_str())};
    return false;
  }
  if (version == "AC1012" || version == "AC1014") return WriteDwgR2000(drawing, version, out, error);
  // Only AC1006 and AC1009 can get here. A version added to WritesDwgVersion without a branch of
  // its own would be written as AC1009.
  return WriteDwgR12(drawing, version == "AC1006" ? r12::kAC1006 : r12::kAC1009, out, error);
}

}  // namespace exchange::dwg::binary
