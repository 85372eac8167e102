/*
 * Edits, loads, saves, copies and pastes a document's selection. The selection is a rectangle in
 * image coordinates, an 8-bit mask of the same size and, while it floats, a picture of that size
 * too; code that crops or grows one of them has to change the others to match. Operations tend to
 * build their results in local images and move them into the document once the steps that can fail
 * are done, then clip the selection to the image and ask the host to redraw. Pasting brings the
 * clipboard picture to the document's depth first, and the last function hands these operations to
 * the rest of the program as callbacks.
 */
#include "imageeditor/view/selection_ops.h"

#include <algorithm>
#include <cstring>

#include "imageeditor/colour_match.h"
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/image_dialogs.h"
#include "imageeditor/processing/colour/clipboard_image.h"
#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/processing/colour/pixel_access.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/colour/two_colours.h"
#include "imageeditor/view/selection_file.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"

namespace imageeditor {

namespace {

constexpr const char* kSelectionTooLarge =
    "現在の画像の大きさが選択範囲を配置するには小さすぎます。\n"
    "代わりに現在の画像の左上にずらして配置しますか?";
constexpr const char* kClipboardBusy = "ｸﾘｯﾌﾟﾎﾞｰﾄﾞは使用中なのでｺﾋﾟｰすることができません。";
constexpr const char* kPictureTooLarge =
    "ｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾃﾞｰﾀは現在の画像よりも大きいｵﾌﾞｼﾞｪｸﾄです。";

// A mask without an area, or an area without a mask, counts as no selection.
bool HasSelection(const CQRXDoc& doc) {
  return doc.selection_mask && !IsEmptyRect(doc.selection_rect);
}

Status NewMask(std::uint32_t width, std::uint32_t height, std::uint8_t value, HDIB* mask) {
  return CreateDIB(mask, width, height, 8, true, value, value, value);
}

// The document's colour table as the conversions take it.
ColourTable DocumentTable(const HDIB& image) {
  // Entries beyond the image's own table stay zero: a 16-colour image fills the first 64 of the
  // 1024 bytes.
  ColourTable table{};
  const DibLayout l = LayoutOf(image);
  if (l.valid)
    std::memcpy(table.data(), image.data() + l.table_offset,
                std::min<std::size_t>(1024, 4 * static_cast<std::size_t>(l.colours)));
  return table;
}

// A two-colour picture given the document's indices: a bit names a colour
// only through the table, and a picture reduced black first, or copied from
// an image whose table runs the other way or holds other colours, would
// otherwise swap its colours once put down. Each of its two colours takes
// the document's nearest one.
void TakeTwoColourTable(const HDIB& document, HDIB* picture) {
  // Does nothing unless both images have one bit per pixel, so callers need not check the depth
  // first.
  DibAccess p(*picture);
  const DibLayout d = LayoutOf(document);
  if (!p.valid() || p.bits() != 1 || !d.valid || d.bits != 1) return;
  std::uint8_t* table = p.table();
  // Holds, for each old bit value, the document index it becomes. It must be filled before the
  // picture's table is overwritten below, because the lookups read the old colours.
  std::uint32_t to[2];
  for (std::uint32_t i = 0; i < 2; ++i) {
    std::uint8_t red = table[4 * i + 2], green = table[4 * i + 1], blue = table[4 * i];
    to[i] = FindNearestPaletteIndex(document, red, green, blue, false) & 1u;
  }
  std::memcpy(table, document.data() + d.table_offset, 8);
  // Bits that already mean the same colours stay as they are. What remains is a swap, or both
  // colours landing on one index. With a picture table of white, black and a document table of
  // black, white, the map is 1, 0 and a row byte 0xF0 becomes 0x0F; with a map of 1, 1 each byte
  // becomes 0xFF.
  if (to[0] == 0 && to[1] == 1) return;
  // Whole bytes are changed, so a row of 10 pixels touches 2 bytes, including the unused bits of
  // the second.
  const std::size_t row_bytes = (p.width() + 7) / 8;
  for (std::uint32_t y = 0; y < p.height(); ++y) {
    std::uint8_t* row = p.row(y);
    for (std::size_t x = 0; x < row_bytes; ++x)
      row[x] = to[0] == to[1] ? (to[0] ? 0xFF : 0x00) : static_cast<std::uint8_t>(~row[x]);
  }
}

// The pasted picture in the document's depth.
Status MatchDocumentDepth(const CQRXDoc& doc, HDIB* picture) {
  HDIB work = *picture;
  const std::uint32_t doc_bits = doc.bits;
  // Raised to 24 bits even when the depths already agree: an 8-bit picture's indices refer to its
  // own table, and the conversion below has to find them again in the document's. One-bit
  // documents skip this, as their indices are matched by TakeTwoColourTable.
  if (doc_bits > 1 && LayoutOf(work).bits < 24) {
    HDIB raised;
    const Status s = IncreaseDIBColorDepth(nullptr, work, &raised, 24);
    if (Failed(s)) return s;
    work = std::move(raised);
  }
  const std::uint32_t bits = LayoutOf(work).bits;
  HDIB converted;
  if (doc_bits == 1 && bits > 1) {
    const Status s = ReduceDIBToTwoColors(nullptr, work, &converted, 0, 3, false);
    if (Failed(s)) return s;
    work = std::move(converted);
  } else if ((doc_bits == 4 || doc_bits == 8) && bits != doc_bits) {
    const ColourTable table = DocumentTable(doc.image);
    const Status s = ConvertDIBColorDepth(nullptr, work, &converted, static_cast<int>(doc_bits),
                                          0, &table, 2, false, "");
    if (Failed(s)) return s;
    work = std::move(converted);
  }
  if (doc_bits == 1) TakeTwoColourTable(doc.image, &work);
  *picture = std::move(work);
  return kOk;
}

Status ReadClipboardPicture(ClipboardSource& clipboard, HDIB* picture) {
  HDIB raw;
  Status s = GetDIBFromClipboard(clipboard, &raw);
  if (Failed(s)) return s;
  HDIB fixed;
  // The caller's picture is set after both steps succeed, so a failure leaves it untouched.
  s = FixDIB(raw, &fixed);
  if (Failed(s)) return s;
  *picture = std::move(fixed);
  return kOk;
}

}  // namespace

void MetafileExtents(std::uint32_t width, std::uint32_t height, std::uint32_t* x,
                     std::uint32_t* y) {
  // Both sides are halved when either is over the limit, which keeps the proportions. A width of
  // 1209 gives 32763 and stays, so x is 32764; 1210 gives 32791, so x is 32792 halved to 16396 and
  // y is halved with it.
  const std::uint32_t a = width * 271 / 10, b = height * 271 / 10;
  *x = a + 1;
  *y = b + 1;
  if (a > 32766 || b > 32766) {
    *x >>= 1;
    *y >>= 1;
  }
}

Status SaveSelectionFile(CQRXDoc& doc, const std::string& path) {
  if (!HasSelection(doc)) return kBadArgument;
  return WriteSelectionFile(path, doc.selection_rect, doc.selection_mask);
}

Status LoadSelection(CQRXDoc& doc, const std::string& path) {
  DibRect rect;
  HDIB mask;
  // Read into locals first, so an unreadable file leaves the document's selection alone.
  Status s = ReadSelectionFile(path, &rect, &mask);
  if (Failed(s)) return s;
  if (doc.floating) doc.DefloatSelection(false);
  const int w = static_cast<int>(doc.width), h = static_cast<int>(doc.height);
  if (rect.right > w || rect.bottom > h) {
    const int answer = platform::UserServices().MessageBox(
        kSelectionTooLarge, "", platform::kMbYesNoCancel | platform::kMbIconQuestion);
    if (answer == platform::kIdCancel) return kCancelled;
    if (answer == platform::kIdYes) {
      // Yes moves the rectangle to the top left corner at its full size and leaves the mask as it
      // is. Any part still outside the image is left to the clipping step further down.
      rect = OffsetRect(rect, -rect.left, -rect.top);
    } else {
      // No keeps the part that lies inside the image. The crop is in mask coordinates, hence the
      // subtraction: a rectangle from 50, 50 to 150, 150 in a 100 x 100 image keeps 0, 0 to 50, 50
      // of the mask.
      const DibRect inside = IntersectRects(rect, {0, 0, w, h});
      // With nothing inside the image the present selection is kept, and the call still counts as
      // a success.
      if (IsEmptyRect(inside)) return kOk;
      HDIB cropped;
      if (Failed(CopyDIBRect(mask, &cropped, inside.left - rect.left, inside.top - rect.top,
                             inside.right - rect.left, inside.bottom - rect.top)))
        return kOk;
      mask = std::move(cropped);
      rect = inside;
    }
  }
  if (!IsEmptyRect(doc.selection_rect)) {
    // The old area is redrawn from a copy before the new rectangle replaces it, since the later
    // update covers just the new one.
    const DibRect old = doc.selection_rect;
    doc.host().RedrawImageRect(&old);
  }
  doc.selection_rect = rect;
  doc.selection_mask = std::move(mask);
  doc.floating = false;
  doc.ClipSelectionToImage();
  doc.host().UpdateAllViews(&doc.selection_rect);
  return kOk;
}

// Pastes the mask into an empty one of the image's size, inverts that and crops the result to its
// bounds. In a 100 x 80 image whose left half is fully selected, the new rectangle is 50, 0 to
// 100, 80. If the whole image was selected nothing remains, and both rectangle and mask end up
// empty.
Status InvertSelection(CQRXDoc& doc) {
  if (!HasSelection(doc)) return kBadArgument;
  if (doc.floating) doc.DefloatSelection(false);
  // Checked again because ending the floating state may have changed the selection.
  if (!HasSelection(doc)) return kBadArgument;
  HDIB full;
  Status s = NewMask(doc.width, doc.height, 0, &full);
  if (!Failed(s)) s = PasteDIBAt(full, doc.selection_mask, doc.selection_rect.left,
                                 doc.selection_rect.top);
  HDIB inverse;
  if (!Failed(s)) s = InvertDIB(full, &inverse);
  DibRect bounds;
  if (!Failed(s)) s = GetMaskBoundingRect(inverse, &bounds);
  HDIB cropped;
  if (!Failed(s) && !IsEmptyRect(bounds))
    s = CopyDIBRect(inverse, &cropped, bounds.left, bounds.top, bounds.right, bounds.bottom);
  if (Failed(s)) return s;  // the selection is as it was
  const DibRect old = doc.selection_rect;
  doc.selection_rect = IsEmptyRect(bounds) ? DibRect{} : bounds;
  doc.selection_mask = std::move(cropped);
  doc.ClipSelectionToImage();
  doc.host().UpdateAllViews(&old);
  return kOk;
}

// Shrinks the selection to the part its mask still covers. The bounds are in mask coordinates, so
// the same numbers crop the mask and the floating picture, and are added to the rectangle's corner
// to place the result in the image.
Status TrimSelectionToMask(CQRXDoc& doc) {
  if (!HasSelection(doc)) return kOk;
  DibRect b;
  Status s = GetMaskBoundingRect(doc.selection_mask, &b);
  if (Failed(s)) return s;
  const DibLayout l = LayoutOf(doc.selection_mask);
  // An empty mask means nothing is selected any more, so mask, floating picture, flag and
  // rectangle are cleared together. Callers that go on to use the rectangle must test for this.
  if (IsEmptyRect(b)) {
    doc.selection_mask.reset();
    doc.floating_image.reset();
    doc.floating = false;
    doc.selection_rect = {};
    doc.selection_changed = true;
    return kOk;
  }
  // Already tight: no copies are made and selection_changed is not set.
  if (b == DibRect{0, 0, static_cast<int>(l.width), static_cast<int>(l.height)}) return kOk;
  HDIB mask;
  s = CopyDIBRect(doc.selection_mask, &mask, b.left, b.top, b.right, b.bottom);
  if (Failed(s)) return s;
  if (doc.floating && doc.floating_image) {
    HDIB floating;
    s = CopyDIBRect(doc.floating_image, &floating, b.left, b.top, b.right, b.bottom);
    if (Failed(s)) {
      doc.floating = false;
      return s;
    }
    doc.floating_image = std::move(floating);
  }
  // Replaced after the floating picture was cropped, so a failed copy above does not leave a
  // smaller mask with the old rectangle.
  doc.selection_mask = std::move(mask);
  const DibRect r = doc.selection_rect;
  // A rectangle starting at 10, 20 with bounds 2, 3 to 8, 9 becomes 12, 23 to 18, 29.
  doc.selection_rect = {r.left + b.left, r.top + b.top, r.left + b.right, r.top + b.bottom};
  doc.selection_changed = true;
  return kOk;
}

// Adds an unselected border of the given width on each side, so the softened edge has room to
// spread outwards, then smooths the mask. The rectangle must grow by the same amount: at width 5 a
// 40 x 30 mask becomes 50 x 40, and 10, 10 to 50, 40 becomes 5, 5 to 55, 45.
Status FeatherSelection(CQRXDoc& doc, int width) {
  if (!HasSelection(doc)) return kBadArgument;
  if (doc.floating) doc.DefloatSelection(true);
  if (!HasSelection(doc)) return kBadArgument;
  const DibRect old = doc.selection_rect;
  doc.host().RedrawImageRect(&old);
  HDIB expanded;
  Status s = ExpandDIBCanvas(nullptr, doc.selection_mask, &expanded, width, width, width, width,
                             0, 0, 0);
  if (Failed(s)) return s;
  s = SmoothMask(&expanded, width);
  if (Failed(s)) return s;
  doc.selection_mask = std::move(expanded);
  doc.selection_rect = InflateRect(old, width);
  doc.ClipSelectionToImage();
  return kOk;
}

// Scales the mask's present values in place, so calls add up: 50 percent turns 255 into 127, and a
// second call turns that into 63. Above 100 percent values stop at 255, as 200 does at 200
// percent.
Status SetSelectionOpacity(CQRXDoc& doc, int percent) {
  if (!HasSelection(doc)) return kOk;
  DibAccess a(doc.selection_mask);
  if (!a.valid() || a.bits() != 8) return kBadArgument;
  for (std::uint32_t y = 0; y < a.height(); ++y) {
    std::uint8_t* row = a.row(y);
    for (std::uint32_t x = 0; x < a.width(); ++x)
      row[x] = static_cast<std::uint8_t>(std::min(255, percent * row[x] / 100));
  }
  const DibRect rect = doc.selection_rect;
  doc.host().RedrawImageRect(&rect);
  doc.ClipSelectionToImage();
  return kOk;
}

// Takes pixels of a given colour out of the selection by zeroing their mask values; the picture
// itself is not changed. Afterwards the selection is trimmed, so it can shrink or vanish
// altogether.
Status MakeColorTransparent(CQRXDoc& doc, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue, int tolerance, int mode) {
  if (!HasSelection(doc)) return kOk;
  const bool from_floating = doc.floating && doc.floating_image;
  HDIB& pixels = from_floating ? doc.floating_image : doc.image;
  const DibRect r = doc.selection_rect;
  // A floating picture shares the mask's coordinates, while the document's image is read at the
  // rectangle's offset.
  const int ox = from_floating ? 0 : r.left, oy = from_floating ? 0 : r.top;
  DibAccess mask(doc.selection_mask);
  const DibLayout l = LayoutOf(pixels);
  if (!mask.valid() || !l.valid) return kBadArgument;
  // Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
  const std::uint32_t colour = red | green << 8 | static_cast<std::uint32_t>(blue) << 16;
  std::uint8_t nr = red, ng = green, nb = blue;
  // Palette images are compared by index, so the wanted colour is first replaced by its closest
  // table entry.
  const int nearest =
      l.bits < 24 ? static_cast<int>(FindNearestPaletteIndex(pixels, nr, ng, nb, false)) : -1;
  const std::uint8_t* table = pixels.data() + l.table_offset;
  for (std::uint32_t my = 0; my < mask.height(); ++my) {
    const int y = oy + static_cast<int>(my);
    // Mask rows and columns outside the picture have no pixel to compare, so they are skipped and
    // keep their values.
    if (y < 0 || y >= static_cast<int>(l.height)) continue;
    for (std::uint32_t mx = 0; mx < mask.width(); ++mx) {
      const int x = ox + static_cast<int>(mx);
      if (x < 0 || x >= static_cast<int>(l.width)) continue;
      int index = -1;
      const std::uint32_t c = GetDIBPixelColor(static_cast<std::uint32_t>(x),
                                               static_cast<std::uint32_t>(y), pixels, &index);
      bool matches;
      switch (l.bits) {
        case 24: matches = !IsColorOutsideTolerance(colour, c, tolerance, mode); break;
        // With two colours the index must be equal; tolerance and mode play no part.
        case 1: matches = index == nearest; break;
        case 4:
          matches = !IsPaletteIndexOutsideTolerance(nearest, index, tolerance, table, mode);
          break;
        default:
          matches = !IsPaletteColorOutsideTolerance(nearest, index, tolerance, table, mode);
      }
      if (matches) mask.row(my)[mx] = 0;
    }
  }
  // Uses the copy of the rectangle made at the start, because trimming may shrink the document's
  // own and the pixels dropped need redrawing too.
  doc.host().RedrawImageRect(&r);
  const Status s = TrimSelectionToMask(doc);
  doc.ClipSelectionToImage();
  return s;
}

// Fills the whole image with the background colour when nothing is selected, drops a floating
// selection without touching the image, and otherwise fills the image through the mask. Each case
// saves its undo state before it changes anything.
Status ClearSelection(CQRXDoc& doc) {
  const RgbColour bg = doc.app().colours.background;
  if (!HasSelection(doc)) {
    doc.SaveUndo(false, nullptr, kUndoImage);
    const Status s = FillDIBRect(nullptr, &doc.image,
                                 {0, 0, static_cast<int>(doc.width), static_cast<int>(doc.height)},
                                 bg.red, bg.green, bg.blue);
    doc.host().UpdateAllViews(nullptr);
    doc.host().RefreshHistogram();
    doc.SetModifiedFlag(true);
    return Failed(s) ? s : kOk;
  }
  // Copied, as the floating case clears the document's rectangle.
  const DibRect rect = doc.selection_rect;
  if (doc.floating) {
    doc.SaveUndo(false, nullptr, kUndoSelection | kUndoFloating);
    doc.floating_image.reset();
    doc.selection_mask.reset();
    doc.floating = false;
    doc.host().UpdateAllViews(&rect);
    doc.selection_rect = {};
    doc.ClipSelectionToImage();
    return kOk;
  }
  doc.SaveUndo(false, &rect, kUndoImage | kUndoSelection);
  FillDIBThroughMask(doc.image, doc.selection_mask, bg.red, bg.green, bg.blue, rect.left,
                     rect.top, false);
  doc.SetModifiedFlag(true);
  doc.host().UpdateAllViews(&rect);
  doc.host().RefreshHistogram();
  return kOk;
}

// The picture goes out as a full rectangle and the mask separately, so PastedSelectionMask can
// restore the shape on pasting. Without a selection the whole image is copied and no mask is
// added.
Status CopySelectionToClipboard(CQRXDoc& doc, ClipboardTarget& clipboard) {
  if (!clipboard.Open()) {
    platform::UserServices().MessageBox(kClipboardBusy, "", platform::kMbOk |
                                                                platform::kMbIconInformation);
    return kCancelled;
  }
  HDIB picture, mask;
  Status s = kOk;
  if (!HasSelection(doc)) {
    picture = doc.image;
  } else if (doc.floating && doc.floating_image) {
    picture = doc.floating_image;
    mask = doc.selection_mask;
  } else {
    const DibRect r = doc.selection_rect;
    s = CopyDIBRect(doc.image, &picture, r.left, r.top, r.right, r.bottom);
    mask = doc.selection_mask;
  }
  // Tested before Clear, so a failed copy leaves the clipboard's earlier contents in place. Each
  // path after a successful Open has to close the clipboard again.
  if (Failed(s)) {
    clipboard.Close();
    return s;
  }
  clipboard.Clear();
  clipboard.PutPicture(picture);
  if (mask) clipboard.PutSelectionMask(mask);
  clipboard.Close();
  return kOk;
}

// Uses the clipboard's mask when it is an 8-bit image with 256 table entries and exactly the
// picture's size. In any other case, such as a 32 x 32 mask beside a 64 x 48 picture or a
// clipboard that does not open, the mask is 255 throughout and the full rectangle is selected.
Status PastedSelectionMask(ClipboardSource& clipboard, std::uint32_t width, std::uint32_t height,
                           HDIB* mask) {
  std::optional<std::string> bytes;
  if (clipboard.Open()) {
    if (clipboard.HasFormat(kSelectionMaskFormat)) bytes = clipboard.Data(kSelectionMaskFormat);
    clipboard.Close();
  }
  {
    if (bytes && !bytes->empty()) {
      HDIB pasted(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
      const DibLayout l = LayoutOf(pasted);
      if (l.valid && l.bits == 8 && l.colours == 256 && l.width == width && l.height == height) {
        // Only the image's own bytes are kept.
        pasted.bytes().resize(l.pixel_offset + l.stride * l.height);
        *mask = std::move(pasted);
        return kOk;
      }
    }
  }
  return NewMask(width, height, 255, mask);
}

// Makes the clipboard picture a floating selection, centres it on the cursor and lets the user
// drag it. The picture, its mask and the depth conversion are finished before the document is
// touched, so a failure there leaves the old selection in place.
Status PasteAsNewSelection(CQRXDoc& doc, ClipboardSource& clipboard, PastePlacement& placement,
                           bool transparent) {
  HDIB picture;
  Status s = ReadClipboardPicture(clipboard, &picture);
  HDIB mask;
  DibLayout l = LayoutOf(picture);
  if (!Failed(s) && (l.width > doc.width || l.height > doc.height)) {
    platform::UserServices().MessageBox(kPictureTooLarge, "", platform::kMbOk);
    return kCancelled;
  }
  if (!Failed(s)) s = PastedSelectionMask(clipboard, l.width, l.height, &mask);
  if (!Failed(s)) s = MatchDocumentDepth(doc, &picture);
  if (Failed(s)) return s;

  if (doc.floating) {
    const DibRect old = doc.selection_rect;
    doc.DefloatSelection(true);
    doc.host().UpdateAllViews(&old);
  } else {
    doc.SaveUndo(false, nullptr, kUndoSelection);
  }
  // Read after the old selection was put down, since that may have changed the rectangle.
  const DibRect old = doc.selection_rect;
  l = LayoutOf(picture);
  doc.selection_mask = std::move(mask);
  doc.floating_image = std::move(picture);
  doc.floating = true;
  // Placed at the origin for now. It needs the picture's size here because removing the background
  // colour trims the rectangle along with the mask.
  doc.selection_rect = {0, 0, static_cast<int>(l.width), static_cast<int>(l.height)};
  if (transparent) {
    const RgbColour bg = doc.app().colours.background;
    MakeColorTransparent(doc, bg.red, bg.green, bg.blue,
                         doc.app().settings->GetInt("Selections", "PasteTransTolerance", 10), 0);
    // The picture was background colour throughout, so nothing is left to place or drag.
    if (IsEmptyRect(doc.selection_rect)) return kOk;
  }
  const int w = RectWidth(doc.selection_rect), h = RectHeight(doc.selection_rect);
  const ViewPoint at = placement.CursorImagePoint();
  // The right edge is the left edge plus the width, so an odd size is kept: at x 200 a width of
  // 101 runs from 150 to 251.
  doc.selection_rect = {at.x - w / 2, at.y - h / 2, at.x - w / 2 + w, at.y - h / 2 + h};
  doc.ClipSelectionToImage();
  // Covers the old and the new place, so that no trace of the previous selection stays on screen.
  DibRect both = UnionRects(old, doc.selection_rect);
  doc.host().UpdateAllViews(&both);
  doc.selection_rect = placement.DragFloating(doc.selection_rect);
  doc.ClipSelectionToImage();
  doc.selection_changed = true;
  doc.host().UpdateAllViews(nullptr);
  return kOk;
}

// Stretches the clipboard picture to the selection's rectangle without keeping its proportions:
// 200 x 100 pixels pasted into a 50 x 50 selection become 50 x 50. It is resampled at 24 bits or
// more and brought back to the document's depth afterwards.
Status PasteIntoSelection(CQRXDoc& doc, ClipboardSource& clipboard) {
  if (!HasSelection(doc)) return kBadArgument;
  HDIB picture;
  Status s = ReadClipboardPicture(clipboard, &picture);
  if (!Failed(s) && LayoutOf(picture).bits < 24) {
    HDIB raised;
    s = IncreaseDIBColorDepth(nullptr, picture, &raised, 24);
    if (!Failed(s)) picture = std::move(raised);
  }
  const DibRect r = doc.selection_rect;
  HDIB sized;
  if (!Failed(s))
    s = ResampleDIB(nullptr, picture, &sized, static_cast<std::uint32_t>(RectWidth(r)),
                    static_cast<std::uint32_t>(RectHeight(r)));
  if (!Failed(s) && doc.bits < 24) s = MatchDocumentDepth(doc, &sized);
  if (Failed(s)) return s;
  // A floating selection just gets a new picture, which already has the mask's size. Otherwise the
  // picture is blended into the image through the mask, with the undo state saved after the
  // conversions have succeeded.
  if (doc.floating) {
    doc.floating_image = std::move(sized);
  } else {
    doc.SaveUndo(false, &r, kUndoImage);
    s = BlendDIBWithMask(doc.image, sized, doc.selection_mask, r.left, r.top, false);
    if (Failed(s)) return s;
    doc.host().RefreshHistogram();
  }
  doc.host().UpdateAllViews(&r);
  return kOk;
}

// The clipboard pointers are captured as they are, so both objects must outlive the services. A
// null pointer leaves the callbacks that depend on it unassigned.
void InstallSelectionServices(ImageServices& services, ClipboardTarget* target,
                              ClipboardSource* source) {
  services.invert_selection = [](CQRXDoc& doc) { return InvertSelection(doc); };
  services.load_selection_file = [](CQRXDoc& doc, const std::string& path) {
    return LoadSelection(doc, path);
  };
  services.save_selection_file = [](CQRXDoc& doc, const std::string& path) {
    return SaveSelectionFile(doc, path);
  };
  services.feather_dialog = [](int* amount) {
    CFeatherDlg dialog;
    dialog.amount = *amount;
    // The caller's amount is changed just when the dialog returns 1.
    if (ui::RunModalDialog(dialog) != 1) return false;
    *amount = dialog.amount;
    return true;
  };
  services.feather_selection = [](CQRXDoc& doc, int amount) {
    return FeatherSelection(doc, amount);
  };
  services.remove_colour_from_selection = [](CQRXDoc& doc, std::uint8_t r, std::uint8_t g,
                                             std::uint8_t b, int tolerance, int mode) {
    return MakeColorTransparent(doc, r, g, b, tolerance, mode);
  };
  services.apply_selection_opacity = [](CQRXDoc& doc, int percent) {
    return SetSelectionOpacity(doc, percent);
  };
  services.clear_selection = [](CQRXDoc& doc) { return ClearSelection(doc); };
  if (target)
    services.copy_selection_to_clipboard = [target](CQRXDoc& doc) {
      return CopySelectionToClipboard(doc, *target);
    };
  if (source) {
    services.paste_into_selection = [source](CQRXDoc& doc) {
      return PasteIntoSelection(doc, *source);
    };
    services.clipboard_has_picture = [source] {
      // A clipboard that cannot be opened counts as having no picture, and it is closed again just
      // when this call opened it.
      const bool open = source->Open();
      const bool has = open && (source->HasFormat("image/bmp") || source->HasFormat("image/png"));
      if (open) source->Close();
      return has;
    };
  }
}

}  // namespace imageeditor
