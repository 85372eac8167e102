/*
 * Carries out one click of the fill tool, from the stored settings to the repainted views.
 * FloodFillAtPoint reads the settings afresh, turns away styles the image cannot take, and lets
 * the selection state decide the target picture, the area in it and the mask that limits it. After
 * the undo snapshot it builds the region of matching pixels, cuts it to the area and multiplies it
 * by the limit. The solid colour, or the picture BuildFillImage makes at the area's size, then
 * goes through that region.
 */
#include "imageeditor/tools/flood_fill.h"

#include <algorithm>

#include "imageeditor/dib_routines.h"
#include "imageeditor/paint/magic_wand.h"
#include "imageeditor/paint/pattern.h"
#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/tools/gradients.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "platform/wait_cursor.h"

namespace imageeditor {

const char* const kFillNeedsPatternMessage =
    "このﾂｰﾙを使用する前にまずｽﾀｲﾙ ﾊﾞｰのｵﾌﾟｼｮﾝ ﾎﾞﾀﾝを使用してﾊﾟﾀｰﾝを指定する必要があります。";
const char* const kFillNeedsColourOrGreyMessage =
    "ｸﾞﾗﾃﾞｰｼｮﾝやﾊﾟﾀｰﾝによる塗りつぶしは 24ﾋﾞｯﾄ画像もしくは 8ﾋﾞｯﾄ ｸﾞﾚｰｽｹｰﾙ画像でのみ実行することができます。";

// Out-of-range numbers are pulled to the nearest end and the store itself is not rewritten: a
// stored "Style" of 9 reads as 5, a "MatchType" of 7 as 3, which turns matching off.
FloodFillSettings ReadFloodFillSettings(const platform::Profile& profile) {
  auto read = [&](const char* key, int fallback, int low, int high) {
    return std::clamp(profile.GetInt("FloodFill", key, fallback), low, high);
  };
  FloodFillSettings s;
  s.style = read("Style", 0, kFillSolid, kFillRadial);
  s.match_type = read("MatchType", 0, 0, 3);
  s.tolerance = read("Tolerance", 20, 0, 200);
  s.direction = read("Direction", 0, 0, 359);
  s.origin_x = read("OriginX", 50, 0, 100);
  s.origin_y = read("OriginY", 50, 0, 100);
  return s;
}

namespace {

// Right and bottom are exclusive: with left 0 and right 10, x = 9 is inside and x = 10 is not.
bool Contains(const DibRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A mask counts only when it is 8-bit and exactly this size. One of another size is passed over as
// if there were none; it is not scaled.
bool IsMaskSized(const HDIB& mask, int width, int height) {
  const DibLayout l = LayoutOf(mask);
  return l.valid && l.bits == 8 && static_cast<int>(l.width) == width &&
         static_cast<int>(l.height) == height;
}

// The pattern or gradient of the area, at the target's depth.
Status BuildFillImage(CQRXDoc& doc, const FloodFillSettings& settings, int width,
                      int height, std::uint32_t bits, RgbColour first, RgbColour second,
                      HDIB* fill) {
  const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  // TileDIB takes the height before the width, while the gradient functions take the width first.
  if (settings.style == kFillPattern)
    return paint::TileDIB(doc.app().fill_pattern, h, w, fill, bits);
  // The colours are matched to the document's image even when the target is the floating picture.
  // They are local copies, so the caller's colours stay as they were.
  MatchGradientColours(&doc.image, &first, &second);
  HDIB gradient;
  Status status = kOk;
  if (settings.style == kFillLinear) {
    status = LinearGradient(w, h, &gradient, first, second, settings.direction);
  } else {
    // The percentages are taken of the area, not of the whole image, so the gradient's origin
    // moves with the selection.
    const int ox = GradientOriginPixel(settings.origin_x, w);
    const int oy = GradientOriginPixel(settings.origin_y, h);
    switch (settings.style) {
      case kFillRectangular:
        status = RectangularGradient(w, h, ox, oy, &gradient, first, second);
        break;
      case kFillCircular:
        status = CircularGradient(w, h, ox, oy, &gradient, first, second);
        break;
      // Only the radial style is left here: the settings are clamped to 0-5, solid never reaches
      // this function, and the pattern and linear styles were handled above.
      default:
        status = RadialGradient(w, h, ox, oy, &gradient, first, second);
        break;
    }
  }
  if (Failed(status)) return status;
  if (bits == 8) return ConvertDIBToGreyScale(nullptr, gradient, fill);
  *fill = std::move(gradient);
  return kOk;
}

}  // namespace

Status FloodFillAtPoint(CQRXDoc& doc, int x, int y, RgbColour first, RgbColour second) {
  platform::WaitCursor wait;
  const FloodFillSettings settings = ReadFloodFillSettings(*doc.app().settings);
  // Both refusals come before SaveUndo, so a refused click adds no undo step. This one is tested
  // first: the pattern style without a pattern on a 4-bit image gives the pattern message, not the
  // depth message.
  if (settings.style == kFillPattern && !doc.app().fill_pattern) {
    platform::UserServices().MessageBox(kFillNeedsPatternMessage, "", platform::kMbOk);
    return kBadArgument;
  }
  const DibLayout image = LayoutOf(doc.image);
  if (!image.valid) return kBadArgument;
  // Solid fills pass at any depth. An 8-bit image needs doc.grey as well, since its depth alone
  // does not tell grey levels from a palette.
  if (settings.style != kFillSolid &&
      !(image.bits == 24 || (image.bits == 8 && doc.grey))) {
    platform::UserServices().MessageBox(kFillNeedsColourOrGreyMessage, "", platform::kMbOk);
    return kOk;
  }
  const int image_w = static_cast<int>(image.width), image_h = static_cast<int>(image.height);

  // Target, area and limit by the selection state.
  const DibRect selection = doc.selection_rect;
  const bool selected = !IsEmptyRect(selection);
  // The flag alone is not enough: without a floating picture the click is handled as a plain
  // selection in the image.
  const bool floating = selected && doc.floating && doc.floating_image;
  HDIB* target = &doc.image;
  DibRect area{0, 0, image_w, image_h};
  int seed_x = x, seed_y = y;
  const HDIB* limit = nullptr;
  HDIB limit_copy;  // a limit made here
  if (!selected) {
    if (!Contains(area, x, y)) return kOk;
    if (IsMaskSized(doc.mask_channel, image_w, image_h)) limit = &doc.mask_channel;
    doc.SaveUndo(false, nullptr, kUndoImage);
  } else if (floating) {
    if (!Contains(selection, x, y)) return kOk;
    doc.SaveUndo(false, &selection, kUndoFloating);
    target = &doc.floating_image;
    const DibLayout f = LayoutOf(doc.floating_image);
    if (!f.valid) return kBadArgument;
    area = {0, 0, static_cast<int>(f.width), static_cast<int>(f.height)};
    // The floating picture has its own coordinates, starting at the selection's corner: a click at
    // (130, 90) with the corner at (100, 50) gives the seed (30, 40). In this branch limit stays
    // null, so neither the mask channel nor the selection mask takes part.
    seed_x -= selection.left;
    seed_y -= selection.top;
    if (!Contains(area, seed_x, seed_y)) return kOk;
  } else {
    // The area is the selection rectangle within the image.
    area = {std::max(selection.left, 0), std::max(selection.top, 0),
            std::min(selection.right, image_w), std::min(selection.bottom, image_h)};
    // The rectangle may reach outside the image, so the point must lie in both. A selection from
    // -20 to 80 across gives an area from 0 to 80.
    if (!Contains(selection, x, y) || !Contains(area, x, y)) return kOk;
    doc.SaveUndo(false, &selection, kUndoImage);
    const bool mask_fits = IsMaskSized(doc.selection_mask, selection.right - selection.left,
                                       selection.bottom - selection.top);
    HDIB selection_mask;  // the mask over the area when the rectangle reaches outside
    const HDIB* selection_limit = nullptr;
    if (mask_fits) {
      if (area == selection) {
        selection_limit = &doc.selection_mask;
      } else {
        // The mask's origin is the selection's corner, so the cut is given relative to it: with
        // selection.left -20 and area.left 0 it starts at the mask's column 20.
        const Status s = CopyDIBRect(doc.selection_mask, &selection_mask,
                                     area.left - selection.left, area.top - selection.top,
                                     area.right - selection.left, area.bottom - selection.top);
        if (Failed(s)) return s;
        selection_limit = &selection_mask;
      }
    }
    if (IsMaskSized(doc.mask_channel, image_w, image_h)) {
      // A copy is needed because MultiplyMask leaves its product in the second mask; the
      // document's own mask channel must not change with a fill.
      const Status s =
          CopyDIBRect(doc.mask_channel, &limit_copy, area.left, area.top, area.right, area.bottom);
      if (Failed(s)) return s;
      if (selection_limit) {
        if (const Status m = MultiplyMask(*selection_limit, limit_copy); Failed(m)) return m;
      }
      limit = &limit_copy;
    } else if (selection_limit == &selection_mask) {
      // The cut mask is local to this branch, but limit is read until the end of the function, so
      // the mask moves to limit_copy, which lives as long.
      limit_copy = std::move(selection_mask);
      limit = &limit_copy;
    } else {
      // This is either the document's own selection mask, uncut, or null when no mask fits; null
      // leaves the whole rectangle open.
      limit = selection_limit;
    }
  }
  const int area_w = area.right - area.left, area_h = area.bottom - area.top;

  // The region: the connected matching pixels, cut to the area and limited.
  HDIB region_made;
  const HDIB* region = nullptr;
  // Matching runs over the whole target before the cut, so pixels in the selection can be reached
  // through matching pixels outside it. Match type 3 skips this step, and a failure in it is not
  // returned: region just stays null.
  if (settings.match_type <= 2 &&
      !Failed(paint::BuildColorMatchRegion(seed_x, seed_y, *target, &region_made,
                                           settings.match_type, settings.tolerance))) {
    const DibLayout t = LayoutOf(*target);
    bool usable = true;
    // The limit has the area's size, so the region must have it too before they are multiplied.
    // The sizes already agree without a selection and for a floating picture.
    if (area_w != static_cast<int>(t.width) || area_h != static_cast<int>(t.height)) {
      HDIB cut;
      usable = !Failed(CopyDIBRect(region_made, &cut, area.left, area.top, area.right,
                                   area.bottom));
      if (usable) region_made = std::move(cut);
    }
    if (usable && limit) usable = !Failed(MultiplyMask(*limit, region_made));
    if (usable) region = &region_made;
  }
  // No region (or no matching): the limit itself, none filling the whole area.
  if (!region) region = limit;

  Status status = kOk;
  if (settings.style == kFillSolid) {
    if (region)
      status = FillDIBThroughMask(*target, *region, first.red, first.green, first.blue, area.left,
                                  area.top, false);
    else
      status = FillDIBRect(nullptr, target, area, first.red, first.green, first.blue);
  } else {
    HDIB fill;
    status = BuildFillImage(doc, settings, area_w, area_h, LayoutOf(*target).bits, first, second,
                            &fill);
    if (!Failed(status)) {
      // The fill picture is as large as the area and is laid at its corner, so a pattern's tiles
      // start at the selection's corner rather than the image's.
      status = region ? BlendDIBWithMask(*target, fill, *region, area.left, area.top, false)
                      : PasteDIBAt(*target, fill, area.left, area.top);
    }
  }
  if (Failed(status)) return status;
  // The views need image coordinates. For a floating picture the area is counted from the
  // picture's own corner, so the selection rectangle stands in for it.
  const DibRect hint = floating ? selection : area;
  doc.host().UpdateAllViews(&hint);
  doc.SetModifiedFlag(true);
  return kOk;
}

}  // namespace imageeditor
