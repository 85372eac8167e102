/*
 * Turns a click into a text selection in two stages. The first asks for the text, measures and
 * draws it, reduces it when anti-aliased and crops it to its lit pixels, working only on local
 * masks. The second changes the document: it puts down a floating selection or saves undo, places
 * or joins the mask, and may add a floating image in the foreground colour. Steps that can fail
 * through the text itself belong in the first stage, so that a failure there leaves the document
 * as it was.
 */
#include "imageeditor/paint/text_tool.h"

#include <algorithm>
#include <cstring>

#include "imageeditor/dib_routines.h"
#include "imageeditor/qrx_doc.h"

namespace imageeditor::paint {
namespace {

// Returns the status bar to the document's panes however the tool ends.
class ProgressScope {
 public:
  explicit ProgressScope(TextToolHost& host) : host_(host) {
    host_.ShowProgress("ﾃｷｽﾄをﾚﾝﾀﾞﾘﾝｸﾞしています");
    host_.SetProgress(0);
  }
  ~ProgressScope() { host_.ShowDocumentPanes(); }

 private:
  TextToolHost& host_;
};

// Rounds up to a multiple of four for non-negative values: 165 becomes 168, and 168 stays.
int RoundUpToFour(int value) { return (value + 3) / 4 * 4; }

// The floating image of the selection's size: the foreground colour, at
// the document's depth, with its colour table on palette images.
Status MakeFloatingImage(CQRXDoc& doc, HDIB* out) {
  // Reads the document's selection rectangle, so the caller must have stored the new one first.
  const RgbColour colour = doc.app().colours.foreground;
  const DibRect& r = doc.selection_rect;
  const std::uint32_t w = r.right - r.left, h = r.bottom - r.top;
  if (doc.bits == 24 || doc.grey)
    return CreateDIB(out, w, h, doc.bits, doc.grey, colour.red, colour.green, colour.blue);
  HDIB image;
  Status status = CreateDIB(&image, w, h, doc.bits, false, 0, 0, 0);
  if (Failed(status)) return status;
  DibAccess to(image);
  DibAccess from(doc.image);
  if (!from.valid()) return kBadArgument;
  // The smaller count bounds the copy, since either table may be the shorter; an entry takes 4
  // bytes. The table must be in place before the fill, which has to find the colour among its
  // entries.
  const std::uint32_t entries = std::min(to.layout().colours, from.layout().colours);
  std::memcpy(to.table(), from.table(), 4 * entries);
  status = FillDIBRect(nullptr, &image, {0, 0, static_cast<int>(w), static_cast<int>(h)},
                       colour.red, colour.green, colour.blue);
  if (Failed(status)) return status;
  *out = std::move(image);
  return kOk;
}

}  // namespace

Status AddTextSelection(CQRXDoc& doc, int x, int y, bool shift, TextToolHost& host,
                        TextRasteriser& rasteriser) {
  platform::Profile& profile = *doc.app().settings;
  DrawTextSettings settings = ReadDrawTextSettings(profile);
  if (!host.AskText(&settings)) return kCancelled;
  // Saved before the empty-text check, so the other choices made in the dialog are remembered even
  // when there is nothing to draw.
  WriteDrawTextSettings(profile, settings);
  if (settings.text.empty()) return kCancelled;

  // From here on, each return restores the panes through the destructor.
  ProgressScope progress(host);
  // The width is halved before scaling: size 25 gives 12, and 48 when anti-aliased, not 50.
  TextFont font{settings.size, settings.size / 2, settings.weight, settings.italic,
                settings.underline, settings.face_name};
  const int scale = settings.anti_alias ? 4 : 1;
  font.height *= scale;
  font.width *= scale;
  int box_width = 0, box_height = 0, overhang = 0;
  if (!rasteriser.Measure(font, settings.text, settings.alignment, &box_width, &box_height,
                          &overhang) ||
      box_width <= 0 || box_height <= 0)
    return kCancelled;
  host.SetProgress(10);
  // Only the surface grows by the overhang. Draw still gets the measured box, so alignment is
  // worked out against the text's own width.
  int surface_width = box_width + std::max(overhang, 0), surface_height = box_height;
  if (settings.anti_alias) {
    surface_width = RoundUpToFour(surface_width);
    surface_height = RoundUpToFour(surface_height);
  }
  // Checked after rounding and before drawing, so that an oversized text never reaches the
  // rasteriser.
  if (surface_width > static_cast<int>(kMaxDibSide) || surface_height > static_cast<int>(kMaxDibSide))
    return kBadArgument;
  host.SetProgress(20);
  HDIB mask;
  Status status = rasteriser.Draw(font, settings.text, settings.alignment, box_width, box_height,
                                  surface_width, surface_height, &mask);
  if (Failed(status)) return status;
  if (!mask) return kBadArgument;
  host.SetProgress(40);
  if (settings.anti_alias) {
    HDIB reduced;
    status = ReduceMaskByFour(mask, &reduced);
    if (Failed(status)) return status;
    mask = std::move(reduced);
  }
  host.SetProgress(50);
  DibRect lit;
  status = GetMaskBoundingRect(mask, &lit);
  if (Failed(status)) return status;
  // Text made only of blanks can be measured yet light no pixel; it stops here, before the
  // document is touched.
  if (IsEmptyRect(lit)) return kBadArgument;
  const DibLayout layout = LayoutOf(mask);
  // A mask that is lit up to all four edges is used as it is, without a copy.
  if (lit.left > 0 || lit.top > 0 || lit.right < static_cast<int>(layout.width) ||
      lit.bottom < static_cast<int>(layout.height)) {
    HDIB cropped;
    status = CopyDIBRect(mask, &cropped, lit.left, lit.top, lit.right, lit.bottom);
    if (Failed(status)) return status;
    mask = std::move(cropped);
  }
  const int w = lit.right - lit.left, h = lit.bottom - lit.top;
  host.SetProgress(75);
  host.SetProgress(100);

  // A floating selection must be merged before its rectangle and mask are replaced, because they
  // say where it belongs.
  if (doc.floating && doc.floating_image) {
    status = doc.DefloatSelection(true);
    if (Failed(status)) return status;
  } else {
    doc.SaveUndo(false, nullptr, kUndoSelection);
  }
  // Right and bottom are built from left and top plus the full size, so an odd size keeps its last
  // pixel: a height of 15 at y = 100 spans 93 to 108.
  const DibRect text{x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
  if (shift && doc.selection_mask && !IsEmptyRect(doc.selection_rect)) {
    // `old` refers to the document's own rectangle, so that must not be assigned until both fills
    // are done.
    const DibRect& old = doc.selection_rect;
    const DibRect u{std::min(old.left, text.left), std::min(old.top, text.top),
                    std::max(old.right, text.right), std::max(old.bottom, text.bottom)};
    HDIB joined;
    // The joined mask starts black, and both parts are filled white through their own masks, each
    // shifted by its offset from the union's corner. Where soft edges overlap, coverage builds up.
    status = CreateDIB(&joined, u.right - u.left, u.bottom - u.top, 8, true, 0, 0, 0);
    if (!Failed(status))
      status = FillDIBThroughMask(joined, mask, 255, 255, 255, text.left - u.left,
                                  text.top - u.top, false);
    if (!Failed(status))
      status = FillDIBThroughMask(joined, doc.selection_mask, 255, 255, 255, old.left - u.left,
                                  old.top - u.top, false);
    if (Failed(status)) return status;
    // Mask and rectangle are replaced together, after the last step of the join that can fail, so
    // their sizes keep matching.
    doc.selection_mask = std::move(joined);
    doc.selection_rect = u;
  } else {
    doc.selection_mask = std::move(mask);
    doc.selection_rect = text;
  }
  doc.selection_changed = true;
  doc.SetModifiedFlag(true);

  doc.floating = false;
  doc.floating_image.reset();
  if (settings.floating) {
    HDIB floating;
    // Made before clipping, at the full size of the selection rectangle.
    status = MakeFloatingImage(doc, &floating);
    if (Failed(status)) return status;
    doc.floating_image = std::move(floating);
    doc.floating = true;
  }
  // Up to this point the rectangle may reach past the image, as with a click near an edge.
  doc.ClipSelectionToImage();
  doc.UpdateImageState();
  doc.host().UpdateAllViews(nullptr);
  return kOk;
}

}  // namespace imageeditor::paint
