// The MPP and MPW branches of opening and saving: reads a ".MPP" or ".MPW"
// file into a drawing and writes a drawing as one. The file's image stays in
// the drawing's state between open and save, so that saving again proposes
// the file's scale and writes back the header bytes the program does not
// interpret.
#pragma once

#include <filesystem>
#include <string>

#include "fileio/file_formats.h"
#include "fileio/old_native_export.h"
#include "fileio/old_native_import.h"

namespace fileio {

class CMppConverter;
class CMpwConverter;

template <typename Converter>
class OldFileConverter : public FormatConverter {
 public:
  bool Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
              DrawingFileState* state) override;
  bool Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
              DrawingFileState* state) override;

  // The file image a drawing keeps in its state (null when it has none).
  static Converter* ConverterOf(const DrawingFileState& state);
};

using MppFileConverter = OldFileConverter<CMppConverter>;
// MPW also carries the drafter and the links between lines and their
// length texts.
using MpwFileConverter = OldFileConverter<CMpwConverter>;

extern template class OldFileConverter<CMppConverter>;
extern template class OldFileConverter<CMpwConverter>;

// Reads the bytes of a whole MPP file (MPW with `mpw`) into the document as
// a quiet open of such a file does: reset for reading, no dialog, the read
// options from the settings. False, the document left empty, when they
// cannot be taken.
bool ImportOldDrawingBytes(bool mpw, const std::string& bytes, document::COrvaneDoc* doc,
                           DrawingFileState* state);

// The export options of the format from the settings ("MppWrite" or
// "MpwWrite" colour and line-type maps, point conversion, scale threshold).
template <typename Converter>
MppExportOptions ExportOptionsFromSettings();
extern template MppExportOptions ExportOptionsFromSettings<CMppConverter>();
extern template MppExportOptions ExportOptionsFromSettings<CMpwConverter>();

// The fonts of read texts by font row ("MppRead" or "MpwRead": "FaceName%d",
// "CharSet%d", "PitchAndFamily%d", "bBold%d", "bItalic%d", "bVelFont%d",
// "bWidth0%d"); storing writes the first `count` rows.
std::array<OldFontRow, kOldFontRows> LoadOldFontRows(bool mpw);
void StoreOldFontRows(bool mpw, const std::array<OldFontRow, kOldFontRows>& rows, int count);

// Installs the MPP and MPW branches of opening and saving.
void InstallOldFormatConverters();

}  // namespace fileio
