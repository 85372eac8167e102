/*
 * Does the arithmetic and applies the rules behind the save dialog's values. Handlers change the
 * field concerned, bring the resolution in line with the colours, and recompute the memory text
 * last because it depends on both. One resolution is remembered for each colour choice, so
 * switching back restores the earlier value.
 */
#include "commands/picture/image_save_dialog.h"

#include <cstdio>
#include <filesystem>

namespace commands::picture {

namespace {
constexpr const char* kMemoryLabel = "必要なメモリ量：";
constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr long long kMiB = 1048576;
}  // namespace

// Divisions truncate: 1,933,354 bytes is 1 MiB and 884,778 over, and 884,778 * 100 / 1,048,576
// gives 84, hence 1.84 MB.
std::string MemoryText(long long bytes) {
  char text[64];
  if (bytes < 1024)
    std::snprintf(text, sizeof text, "%s%lld byte", kMemoryLabel, bytes);
  else if (bytes < kMiB)
    std::snprintf(text, sizeof text, "%s%lld KB", kMemoryLabel, bytes / 1024);
  else if (bytes < 10 * kMiB)
    std::snprintf(text, sizeof text, "%s%lld.%02lld MB", kMemoryLabel, bytes / kMiB,
                  (bytes % kMiB) * 100 / kMiB);
  else
    std::snprintf(text, sizeof text, "%s%lld MB", kMemoryLabel, bytes / kMiB);
  return text;
}

// Black and white divides the whole pixel count by 8, with no padding of rows: 3,307 x 4,677
// pixels give 1,933,354 bytes.
long long PictureBytes(long long width, long long height, int colours) {
  return colours == kFullColour ? width * height * 3 : width * height / 8;
}

const char* TypeExtension(int type) {
  switch (type) {
    case kTypeJpeg: return "jpg";
    case kTypeTiff: return "tif";
    default: return "bmp";
  }
}

void CImageSaveDlg::ResolutionFromColours() {
  resolution = colours == kFullColour ? colour_resolution : black_white_resolution;
}

void CImageSaveDlg::OnInitDialog() {
  if (file_type == kTypeJpeg) colours = kFullColour;
  ResolutionFromColours();
  UpdateMemoryText();
}

void CImageSaveDlg::UpdateMemoryText() {
  long long width, height;
  if (display != 0 && has_view) {
    width = client_width;
    height = client_height;
  } else if (has_document) {
    width = static_cast<long long>(resolution * paper_width * kInchesPerMillimetre);
    height = static_cast<long long>(resolution * paper_height * kInchesPerMillimetre);
  } else {
    return;
  }
  memory_text = MemoryText(PictureBytes(width, height, colours));
}

void CImageSaveDlg::OnDisplayClicked(bool on) {
  display = on ? 1 : 0;
  // Switching the display off again leaves full colour chosen.
  if (display) colours = kFullColour;
  ResolutionFromColours();
  UpdateMemoryText();
}

void CImageSaveDlg::OnColoursChanged(int new_colours) {
  colours = new_colours;
  ResolutionFromColours();
  UpdateMemoryText();
}

void CImageSaveDlg::OnResolutionKillFocus(int value) {
  resolution = value;
  (colours == kFullColour ? colour_resolution : black_white_resolution) = value;
  UpdateMemoryText();
}

void CImageSaveDlg::OnTypeChanged(int filter_index) {
  // An empty path is left alone, since replacing its extension would make it a bare ".bmp".
  if (filter_index >= 1 && filter_index <= 3 && !path.empty()) {
    std::filesystem::path p(path);
    p.replace_extension(TypeExtension(filter_index - 1));
    path = p.string();
  }
  file_type = filter_index - 1;
  if (file_type == kTypeJpeg) colours = kFullColour;
  ResolutionFromColours();
  UpdateMemoryText();
}

}  // namespace commands::picture
