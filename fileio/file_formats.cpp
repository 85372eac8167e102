/*
 * Chooses a drawing's format from its file extension and keeps the table of installed converters.
 * Opening and saving both upper-case the extension and look for a format key anywhere in it, but
 * each has its own order of formats. Opening may find no format, while saving always falls back to
 * a native one. The converter table is shared by the whole program and starts empty.
 */
#include "fileio/file_formats.h"

#include <array>
#include <cctype>

namespace fileio {
namespace {

// Indexed by the FileFormat value, so its size must keep up with the enumeration. The pointers are
// not owned.
std::array<FormatConverter*, 14> g_converters{};

}  // namespace

std::string_view FormatKey(FileFormat format) {
  // The order must match FileFormat, whose value is the index.
  static constexpr std::string_view kKeys[] = {"MML", "MPP", "MPW", "MDL", "SYM", "DWG", "DXF",
                                               "MPX", "SFC", "P21", "JWC", "MPZ", "BMP", "TIF"};
  return kKeys[static_cast<int>(format)];
}

std::string UpperExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  // The cast keeps bytes above 127 from reaching toupper as negative values, which is undefined.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

std::optional<FileFormat> OpenFormatFor(const std::filesystem::path& path) {
  static constexpr FileFormat kOrder[] = {
      FileFormat::Mml, FileFormat::Mpp, FileFormat::Mpw, FileFormat::Mdl,
      FileFormat::Sym, FileFormat::Dwg, FileFormat::Dxf, FileFormat::Mpx,
      FileFormat::Sfc, FileFormat::P21, FileFormat::Jwc, FileFormat::Mpz};
  const std::string ext = UpperExtension(path);
  if (ext.empty()) return std::nullopt;
  // An extension "MPZ1" still opens as MPZ. BMP and TIF are not in the list, so they can be saved
  // but not opened.
  for (FileFormat format : kOrder)
    if (ext.find(FormatKey(format)) != std::string::npos) return format;
  return std::nullopt;
}

bool IsDrawingArchive(const std::filesystem::path& path) {
  const std::string ext = UpperExtension(path);
  return ext.find("LZH") != std::string::npos || ext.find("ZIP") != std::string::npos;
}

bool OpensByName(const std::filesystem::path& path) {
  return IsDrawingArchive(path) || OpenFormatFor(path).has_value();
}

FileFormat SaveFormatFor(const std::filesystem::path& path) {
  static constexpr FileFormat kOrder[] = {FileFormat::Mpp, FileFormat::Mpw, FileFormat::Mdl,
                                          FileFormat::Dwg, FileFormat::Dxf, FileFormat::Sfc,
                                          FileFormat::P21, FileFormat::Jwc, FileFormat::Bmp,
                                          FileFormat::Tif};
  const std::string ext = UpperExtension(path);
  for (FileFormat format : kOrder)
    if (ext.find(FormatKey(format)) != std::string::npos) return format;
  return ext.find("MPX") != std::string::npos ? FileFormat::Mpx : FileFormat::Mpz;
}

void SetFormatConverter(FileFormat format, FormatConverter* converter) {
  g_converters[static_cast<std::size_t>(format)] = converter;
}

FormatConverter* GetFormatConverter(FileFormat format) {
  return g_converters[static_cast<std::size_t>(format)];
}

}  // namespace fileio
