/*
 * Prepares a filter's input from the document and puts the filter's output back. ChooseFilterSetup
 * picks the source, rectangle and mask from the selection state, mostly as pointers borrowed from
 * the parts, which must therefore outlive the setup. ApplyFilterResult looks at the same selection
 * state to decide between replacing an image and blending through a mask, and calls save_undo
 * before it changes anything.
 */
#include "imageeditor/processing/plugins/plugin_apply.h"

namespace imageeditor {

namespace {

bool Empty(const DibRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The order is top, left, bottom, right, unlike DibRect, so height comes before width.
VRect Whole(int width, int height) {
  return {0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
}

}  // namespace

Status ChooseFilterSetup(const FilterDocumentParts& parts, std::uint32_t filter_case_word,
                         FilterSetup* setup) {
  *setup = FilterSetup();
  if (!parts.image) return kBadArgument;
  const DibLayout image = LayoutOf(*parts.image);
  // The sides of filter_rect are 16-bit signed, and 32768 would no longer fit.
  if (!image.valid || image.width > 32767 || image.height > 32767) return kBadArgument;
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  if (Empty(parts.selection)) {
    setup->source = parts.image;
    setup->width = w, setup->height = h;
    setup->filter_rect = Whole(w, h);
    setup->filter_case = 1;
    return kOk;
  }
  if (!parts.selection_mask) return kBadArgument;
  // A floating selection is a picture of its own: the filter covers all of it, and the rectangle
  // starts at 0,0 rather than at the selection's place in the document.
  if (parts.floating) {
    const DibLayout floating = LayoutOf(*parts.floating);
    if (!floating.valid) return kBadArgument;
    setup->source = parts.floating;
    setup->width = static_cast<int>(floating.width), setup->height = static_cast<int>(floating.height);
    setup->filter_rect = Whole(setup->width, setup->height);
    setup->is_floating = setup->have_mask = setup->auto_mask = true;
    setup->filter_case = 3;
    setup->mask = parts.selection_mask;
    return kOk;
  }
  setup->source = parts.image;
  setup->width = w, setup->height = h;
  setup->have_mask = setup->auto_mask = true;
  setup->filter_case = 2;
  // With a whole-image rectangle the mask must be image-sized too, so the selection mask is pasted
  // into a new one at its own position. The mask pointer then refers to a member of the setup
  // itself and holds just while the setup stays where it is.
  if (FilterCaseWantsWholeImage(filter_case_word)) {
    setup->filter_rect = Whole(w, h);
    if (const Status s = CreateDIB(&setup->made_mask, image.width, image.height, 8, true, 0, 0, 0);
        Failed(s))
      return s;
    PasteDIBAt(setup->made_mask, *parts.selection_mask, parts.selection.left, parts.selection.top);
    setup->mask = &setup->made_mask;
  } else {
    // The filter gets the selection's rectangle, which must lie inside the image. Left 10, top 20,
    // right 110, bottom 70 becomes {20, 10, 70, 110}, and the selection mask fits as it is.
    const DibRect& s = parts.selection;
    if (s.left < 0 || s.top < 0 || s.right > w || s.bottom > h) return kBadArgument;
    setup->filter_rect = {static_cast<std::int16_t>(s.top), static_cast<std::int16_t>(s.left),
                          static_cast<std::int16_t>(s.bottom), static_cast<std::int16_t>(s.right)};
    setup->mask = parts.selection_mask;
  }
  return kOk;
}

Status ApplyFilterResult(FilterDocumentParts& parts, HDIB result,
                         const std::function<void(FilterUndo)>& save_undo) {
  if (!parts.image || !result) return kBadArgument;
  const DibRect& sel = parts.selection;
  if (!Empty(sel) && parts.floating) {
    save_undo(FilterUndo::kFloating);
    *parts.floating = std::move(result);
    return kOk;
  }
  if (!Empty(sel)) {
    if (!parts.selection_mask) return kBadArgument;
    if (!parts.mask_channel) {
      save_undo(FilterUndo::kImage);
      return BlendDIBWithMask(*parts.image, result, *parts.selection_mask, sel.left, sel.top, false);
    }
    // The selection mask limited by the mask channel under it.
    HDIB part, combined;
    // The channel's rectangle is blended into an empty 8-bit mask through the selection mask, so
    // the channel's values arrive where the selection lets them.
    if (Status s = CopyDIBRect(*parts.mask_channel, &part, sel.left, sel.top, sel.right, sel.bottom);
        Failed(s))
      return s;
    if (Status s = CreateDIB(&combined, static_cast<std::uint32_t>(sel.right - sel.left),
                             static_cast<std::uint32_t>(sel.bottom - sel.top), 8, true, 0, 0, 0);
        Failed(s))
      return s;
    if (Status s = BlendDIBWithMask(combined, part, *parts.selection_mask, 0, 0, false); Failed(s))
      return s;
    // Saved after both masks are built, so a failure above leaves no undo step behind.
    save_undo(FilterUndo::kImage);
    return BlendDIBWithMask(*parts.image, result, combined, sel.left, sel.top, false);
  }
  if (parts.mask_channel) {
    save_undo(FilterUndo::kImage);
    return BlendDIBWithMask(*parts.image, result, *parts.mask_channel, 0, 0, false);
  }
  // The old image is replaced rather than blended into, so undo is told of a hand-over, and this
  // must happen before the move overwrites it.
  save_undo(FilterUndo::kImageHandedOver);
  *parts.image = std::move(result);
  return kOk;
}

}  // namespace imageeditor
