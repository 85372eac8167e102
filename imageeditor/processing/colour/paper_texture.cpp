#include "imageeditor/processing/colour/paper_texture.h"

#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/colour/resampling.h"
#include "platform/atomic_file.h"

namespace imageeditor {
namespace {

// The index's lines, without their line ends.
bool ReadIndexLines(const std::filesystem::path& papers, std::vector<std::string>* lines) {
  std::string text;
  if (papers.empty() || !platform::ReadWholeFile(papers / kPaperIndexName, &text)) return false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

}  // namespace

std::filesystem::path FindPapersFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  for (const std::filesystem::path& place :
       {program.parent_path() / kPaperFolderName,
        program.parent_path().parent_path() / "share" / "qrx" / kPaperFolderName}) {
    if (std::filesystem::is_regular_file(place / kPaperIndexName, error)) return place;
  }
  return {};
}

std::vector<std::string> PaperTextureNames(const std::filesystem::path& papers) {
  std::vector<std::string> lines, names;
  if (!ReadIndexLines(papers, &lines)) return names;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) names.push_back(lines[i]);
  return names;
}

bool LoadPaperTexture(const std::filesystem::path& papers, int number, HDIB* texture) {
  if (number == 0) {
    *texture = HDIB();
    return true;
  }
  std::vector<std::string> lines;
  if (number < 0 || !ReadIndexLines(papers, &lines) || lines.size() < static_cast<std::size_t>(2 * number))
    return false;
  *texture = HDIB();
  const std::filesystem::path name = lines[2 * number - 1];
  std::string bytes;
  if (name.empty() || !platform::ReadWholeFile(papers / name, &bytes)) return true;
  DecodedImage decoded;
  if (Failed(DecodeBMP(bytes, &decoded))) return true;
  HDIB flipped;
  if (!Failed(FlipDIB(nullptr, decoded.image, &flipped))) *texture = std::move(flipped);
  return true;
}

}  // namespace imageeditor
