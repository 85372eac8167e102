/*
 * Finds the paper folder, reads its index and loads one texture as an upside-down picture. The
 * functions ending in OfIndex work on index text alone; the others read the index afresh on each
 * call and pass its text to them.
 */
#include "imageeditor/processing/colour/paper_texture.h"

#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/colour/resampling.h"
#include "platform/atomic_file.h"

namespace imageeditor {
namespace {

// The index's lines, without their line ends.
std::vector<std::string_view> IndexLines(std::string_view text) {
  // The views point into text, which must outlive them. Blank lines are kept, since dropping one
  // would shift the later pairs; a line end at the very end adds no line.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool ReadIndex(const std::filesystem::path& papers, std::string* text) {
  // An empty folder, as FindPapersFolder gives when it finds none, would otherwise make this a
  // name in the current directory.
  return !papers.empty() && platform::ReadWholeFile(papers / kPaperIndexName, text);
}

}  // namespace

std::filesystem::path FindPapersFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  for (const std::filesystem::path& place :
       {program.parent_path() / kPaperFolderName,
        program.parent_path().parent_path() / "share" / "qrx" / kPaperFolderName}) {
    // The error_code form answers false for a missing path instead of throwing, so the next place
    // is tried.
    if (std::filesystem::is_regular_file(place / kPaperIndexName, error)) return place;
  }
  return {};
}

std::vector<std::string> PaperTextureNamesOfIndex(std::string_view index) {
  const std::vector<std::string_view> lines = IndexLines(index);
  std::vector<std::string> names;
  // A last name without a file line is left out: five lines give two names.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) names.emplace_back(lines[i]);
  return names;
}

bool PaperTextureFileOfIndex(std::string_view index, int number, std::string* file_name) {
  const std::vector<std::string_view> lines = IndexLines(index);
  // Numbers below 1 are refused before the cast, which would turn a negative one into a huge
  // value. Texture 2 needs four lines and takes the one at position 3.
  if (number < 1 || lines.size() < 2 * static_cast<std::size_t>(number)) return false;
  *file_name = std::string(lines[2 * static_cast<std::size_t>(number) - 1]);
  return true;
}

std::vector<std::string> PaperTextureNames(const std::filesystem::path& papers) {
  std::string text;
  return ReadIndex(papers, &text) ? PaperTextureNamesOfIndex(text) : std::vector<std::string>{};
}

bool LoadPaperTexture(const std::filesystem::path& papers, int number, HDIB* texture) {
  if (number == 0) {
    *texture = HDIB();
    return true;
  }
  std::string index, name;
  // The texture is cleared only after this succeeds, which keeps the old one when the result is
  // false.
  if (!ReadIndex(papers, &index) || !PaperTextureFileOfIndex(index, number, &name)) return false;
  *texture = HDIB();
  std::string bytes;
  if (name.empty() || !platform::ReadWholeFile(papers / name, &bytes)) return true;
  DecodedImage decoded;
  if (Failed(DecodeBMP(bytes, &decoded))) return true;
  HDIB flipped;
  // Flipping goes to a separate image, so a failed flip still leaves no texture.
  if (!Failed(FlipDIB(nullptr, decoded.image, &flipped))) *texture = std::move(flipped);
  return true;
}

}  // namespace imageeditor
