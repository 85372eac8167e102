// Where a printed image lies on the paper: its size and the four margins in
// page units (hundredths of a millimetre, or thousandths of an inch where
// the locale measures in inches), from the page setup's options (keep
// aspect, centre, full page) and what the user typed. The page setup
// dialog, its sample page and the printing share these rules.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Profile;
}

namespace imageeditor {

struct PagePlacement {
  int paper_width = 0, paper_height = 0;
  int min_left = 0, min_top = 0, min_right = 0, min_bottom = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  int width = 0, height = 0;
  bool keep_aspect = true;
  bool centre = false;
  bool full_page = false;
  bool us_units = false;
};

// The smallest printed width or height from the margins.
constexpr int kMinimumPlacedLength = 250;

// The margins for a size: centred, or keeping the left (else right) and top
// (else bottom) margin, never inside the minimum margins.
void PlaceImageOnPage(PagePlacement& p, int width, int height, bool keep_left, bool keep_top);

// Recomputes size and margins for an image of iw x ih pixels. With typed
// sizes (numbers of millimetres or inches; null: from the margins) the size
// comes from them, the width driving when `width_drives`.
void UpdateImagePlacement(PagePlacement& p, std::uint32_t iw, std::uint32_t ih, bool width_drives,
                          bool keep_left, bool keep_top, const double* typed_width = nullptr,
                          const double* typed_height = nullptr);

// Which fields of the page setup take input: the size (width, height), the
// left and top margins, the right and bottom margins. A full page leaves
// nothing to type but the image can still be moved with its aspect kept
// and not centred; a centred image has no margins to type.
struct PlacementControls {
  bool size = true;
  bool left_top = true;
  bool right_bottom = true;
};
PlacementControls EnablePlacementControls(const PagePlacement& p);

// "PageSetup": "Left", "Top", "Width", "Height" (3000 each by default),
// "Maintain", "Center", "FullPage". Reading raises the left and top
// margins to the minimum margins already in `p`.
void ReadPageSetup(const platform::Profile& settings, PagePlacement& p);
void WritePageSetup(platform::Profile& settings, const PagePlacement& p);

// "30mm", "12.5mm", "2.5\"": two decimals without trailing zeros.
std::string FormatPageLength(int value, bool us_units);

// The sample page's picture: the image limited to 180 x 180 with its
// aspect, at least 1 x 1.
void PageSampleSize(std::uint32_t width, std::uint32_t height, std::uint32_t* out_width,
                    std::uint32_t* out_height);

// The print job's name: the title cut to 31 characters (whole UTF-8
// characters).
std::string PrintJobTitle(const std::string& title);

}  // namespace imageeditor
