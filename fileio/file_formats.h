// Drawing file formats chosen by extension, and the converters through which
// the formats other than the native ones plug in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace document {
class COrvaneDoc;
}

namespace fileio {

struct DrawingFileState;

enum class FileFormat { Mml, Mpp, Mpw, Mdl, Sym, Dwg, Dxf, Mpx, Sfc, P21, Jwc, Mpz, Bmp, Tif };

// The key a format is known by ("MPZ").
std::string_view FormatKey(FileFormat format);

// The upper-cased extension of a path, without its dot ("mpz" → "MPZ").
std::string UpperExtension(const std::filesystem::path& path);

// The format that opens a path: the first key the upper-cased extension
// contains in the order MML, MPP, MPW, MDL, SYM, DWG, DXF, MPX, SFC, P21,
// JWC, MPZ; nothing when it holds none.
std::optional<FileFormat> OpenFormatFor(const std::filesystem::path& path);

// Whether a path names an archive of drawings (its upper-cased extension
// contains "LZH" or "ZIP"): opening it lists the archive instead.
bool IsDrawingArchive(const std::filesystem::path& path);

// Whether opening by name takes the path: a format opens it, or it is an
// archive of drawings. What the main window takes from a drop.
bool OpensByName(const std::filesystem::path& path);

// The format that saves a path: MPP, MPW, MDL, DWG or DXF, SFC or P21, JWC,
// BMP, TIF in that order; else the plain native file when the extension
// contains MPX, otherwise the compound native file (so SYM saves natively).
FileFormat SaveFormatFor(const std::filesystem::path& path);

// Reader and writer of one non-native format. Import fills the document
// (already reset for the read); Export writes the document's drawing. Both
// report their own errors and return false on failure.
class FormatConverter {
 public:
  virtual ~FormatConverter() = default;
  virtual bool Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
                      DrawingFileState* state) = 0;
  virtual bool Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
                      DrawingFileState* state) = 0;
};

// Installs the converter of a format (null removes it); the caller keeps it
// alive. Formats without one are refused with kFormatNotAvailableMessage.
void SetFormatConverter(FileFormat format, FormatConverter* converter);
FormatConverter* GetFormatConverter(FileFormat format);

inline constexpr char kFormatNotAvailableMessage[] = "この形式のファイルはまだ扱えません。";
// A file whose extension names no format the program opens (a Jw_cad
// ".jww", a text file): the message, then the extension, then the file.
inline constexpr char kUnknownFormatMessage[] = "この種類のファイルは開けません。拡張子:";

}  // namespace fileio
