// The document's one undo snapshot, kept in memory or in temporary files.
#include <unistd.h>

#include <algorithm>

#include "imageeditor/qrx_doc.h"
#include "imageeditor/undo_files.h"

namespace imageeditor {

namespace {

// The result of unlink() is ignored, so removing a file that is already gone is harmless.
// FreeUndo() depends on that, because RestorePart() may have deleted the same file just before.
void RemoveFile(const std::string& file) {
  if (!file.empty()) ::unlink(file.c_str());
}

// Guards data read back from an undo file. Size and depth must match exactly, and a layout that is
// not valid fails before its numbers are compared.
bool FitsSize(const HDIB& dib, std::uint32_t width, std::uint32_t height, std::uint32_t bits) {
  const DibLayout layout = LayoutOf(dib);
  return layout.valid && layout.width == width && layout.height == height && layout.bits == bits;
}

// Right and bottom are exclusive: left 20 and right 50 give 30. The edges must be in order, since
// a negative difference would wrap to a huge unsigned value.
std::uint32_t RectWidth(const DibRect& r) { return static_cast<std::uint32_t>(r.right - r.left); }
std::uint32_t RectHeight(const DibRect& r) { return static_cast<std::uint32_t>(r.bottom - r.top); }

}  // namespace

// The name is made on first use and stored through the pointer, so later snapshots of the same
// part overwrite one file. The result can be empty, which SavePart() treats as a failure to create
// the file.
std::string CQRXDoc::UndoFileName(std::string* name) {
  if (name->empty()) {
    const std::filesystem::path folder =
        app_->undo_folder.empty() ? DefaultUndoFolder() : app_->undo_folder;
    *name = MakeUndoFileName(folder);
  }
  return *name;
}

// Stores one part in the place undo_.mode selects, so SaveUndo() must set the mode first. With
// take the member is given up to the snapshot; without it the member stays usable.
bool CQRXDoc::SavePart(bool take, HDIB& member, HDIB* memory, std::string* file,
                       const DibRect& rect, bool whole) {
  Status status = kOk;
  if (undo_.mode == kUndoMemory) {
    // The cheapest case: the block changes owner without a copy. The member is then set to an
    // empty handle, so tests such as "if (!member)" see that nothing is there.
    if (whole && take) {
      *memory = std::move(member);
      member = HDIB();
      return true;
    }
    status = whole ? DuplicateGlobalBlock(member, memory)
                   : CopyDIBRect(member, memory, rect.left, rect.top, rect.right, rect.bottom);
  } else {
    const std::string name = UndoFileName(file);
    if (name.empty()) {
      status = kCannotCreate;
    } else if (whole) {
      status = WriteUndoFile(name, member);
    } else {
      HDIB piece;
      status = CopyDIBRect(member, &piece, rect.left, rect.top, rect.right, rect.bottom);
      if (!Failed(status)) status = WriteUndoFile(name, piece);
    }
    // A failed write may leave a partial file behind, which must not remain on disk.
    if (Failed(status) && !name.empty()) RemoveFile(name);
  }
  if (Failed(status)) {
    ReportError(status);
    return false;
  }
  // Reached only after the copy or file has succeeded, so a failed save leaves the member in
  // place.
  if (take) member.reset();
  return true;
}

// Replaces the snapshot with the parts named by the flags. The rectangle limits only the image and
// the mask; selection and floating image are always saved whole and stay in the document.
void CQRXDoc::SaveUndo(bool take, const DibRect* given, unsigned parts) {
  if (!image) return;
  DibRect rect;
  if (given) {
    // Puts swapped edges in order and clips them to the image. On a 100 by 30 image, left 50, top
    // 10, right 20, bottom 40 becomes left 20, top 10, right 50, bottom 30.
    rect = {std::max(0, std::min(given->left, given->right)),
            std::max(0, std::min(given->top, given->bottom)),
            std::min(static_cast<int>(width), std::max(given->left, given->right)),
            std::min(static_cast<int>(height), std::max(given->top, given->bottom))};
    // An empty rectangle stands for the whole image from here on, here and in the restoring
    // methods.
    if (IsEmptyRect(rect)) rect = {};
  }
  // A floating image is never saved without its selection: OnEditUndo() checks the size of the
  // floating file against the saved selection rectangle.
  if (parts & kUndoFloating) parts |= kUndoSelection;
  // Must come before the new mode is set, because FreeUndo() uses the old mode to decide whether
  // files need deleting. It also drops the old snapshot when undo is switched off.
  FreeUndo();
  if (app_->undo_mode == kUndoNone) {
    if (take) {
      if (parts & kUndoImage) image.reset();
      if (parts & kUndoMask) mask_channel.reset();
    }
    return;
  }
  undo_.valid = true;
  undo_.mode = app_->undo_mode == kUndoDisk ? kUndoDisk : kUndoMemory;
  undo_.parts = parts;
  undo_.rect = rect;
  const bool whole = IsEmptyRect(rect);
  bool ok = true;
  if (parts & kUndoImage) ok = SavePart(take, image, &undo_.image, &undo_.image_file, rect, whole);
  if (ok && (parts & kUndoMask)) {
    // Absence is recorded too, so that undoing removes a mask that was added after the snapshot.
    undo_.mask_present = static_cast<bool>(mask_channel);
    if (undo_.mask_present)
      ok = SavePart(take, mask_channel, &undo_.mask_image, &undo_.mask_file, rect, whole);
  }
  if (ok && (parts & kUndoSelection)) {
    undo_.selection_present = !IsEmptyRect(selection_rect);
    if (undo_.selection_present) {
      undo_.selection_rect = selection_rect;
      ok = SavePart(false, selection_mask, &undo_.selection_mask, &undo_.selection_file, {}, true);
    }
  }
  if (ok && (parts & kUndoFloating)) {
    undo_.floating_present = floating && floating_image;
    if (undo_.floating_present)
      ok = SavePart(false, floating_image, &undo_.floating_image, &undo_.floating_file, {}, true);
  }
  if (!ok) {
    FreeUndo();
    return;
  }
  // With the take flag the image may already be gone: the size is the one
  // cached from it.
  undo_.height = height;
  undo_.width = width;
  // RestorePart() and OnEditUndo() compare the depth of image and floating files with this value.
  undo_.bits = bits;
  undo_.grey = grey;
}

// Deletes the files of a disk snapshot and releases memory blocks by replacing undo_ as a whole.
void CQRXDoc::FreeUndo() {
  if (undo_.mode == kUndoDisk) {
    RemoveFile(undo_.image_file);
    RemoveFile(undo_.selection_file);
    RemoveFile(undo_.floating_file);
    RemoveFile(undo_.mask_file);
  }
  UndoSnapshot empty;
  // The file names stay: the next snapshot of each part reuses its file.
  empty.image_file = std::move(undo_.image_file);
  empty.selection_file = std::move(undo_.selection_file);
  empty.floating_file = std::move(undo_.floating_file);
  empty.mask_file = std::move(undo_.mask_file);
  undo_ = std::move(empty);
}

// Leaves the snapshot intact, unlike RestorePart(), which moves the block out or deletes the file.
// GetUndoImage() can therefore be called repeatedly before an undo.
Status CQRXDoc::LoadPart(HDIB* memory, const std::string& file, HDIB* out) {
  if (undo_.mode == kUndoMemory) return DuplicateGlobalBlock(*memory, out);
  return ReadUndoFile(file, out);
}

// Gives a copy of the saved picture without undoing anything. With out_rect the caller gets the
// saved piece and its position; without it, a full picture. The output handle is cleared first, so
// it holds no old picture after an error.
Status CQRXDoc::GetUndoImage(HDIB* out, unsigned parts, DibRect* out_rect) {
  if (!out) return kBadArgument;
  *out = HDIB();
  if (!undo_.valid || (parts & undo_.parts) == 0) return kBadArgument;
  const bool whole = IsEmptyRect(undo_.rect);
  if (parts & kUndoImage & undo_.parts) {
    HDIB saved;
    Status status = LoadPart(&undo_.image, undo_.image_file, &saved);
    if (Failed(status)) return status;
    if (out_rect) {
      *out_rect = whole ? DibRect{0, 0, static_cast<int>(undo_.width), static_cast<int>(undo_.height)}
                        : undo_.rect;
      *out = std::move(saved);
      return kOk;
    }
    if (whole) {
      *out = std::move(saved);
      return kOk;
    }
    // Only a piece was saved, so the earlier picture is rebuilt by pasting it into a copy of the
    // current image. The document's own image is not touched.
    HDIB previous;
    status = DuplicateGlobalBlock(image, &previous);
    if (!Failed(status)) status = PasteDIBAt(previous, saved, undo_.rect.left, undo_.rect.top);
    if (Failed(status)) return status;
    *out = std::move(previous);
    return kOk;
  }
  // Reached only when the image was not asked for or not saved. out_rect is not written here.
  if ((parts & kUndoFloating & undo_.parts) && undo_.floating_present)
    return LoadPart(&undo_.floating_image, undo_.floating_file, out);
  return kBadArgument;
}

// Puts one part back and uses up its saved data. A whole part replaces the member, a piece is
// pasted into it. If the file cannot be read or does not fit, the member keeps its present
// content.
Status CQRXDoc::RestorePart(HDIB& member, HDIB* memory, const std::string& file,
                            std::uint32_t expected_bits) {
  HDIB saved;
  Status status = kOk;
  if (undo_.mode == kUndoMemory) {
    saved = std::move(*memory);
    *memory = HDIB();
  } else {
    status = ReadUndoFile(file, &saved);
    RemoveFile(file);
    // A file is outside bytes: it must be the piece that was saved.
    const bool whole = IsEmptyRect(undo_.rect);
    if (!Failed(status) && !FitsSize(saved, whole ? undo_.width : undo_.rect.right - undo_.rect.left,
                                     whole ? undo_.height : undo_.rect.bottom - undo_.rect.top,
                                     expected_bits))
      status = kBadArgument;
  }
  if (!Failed(status)) {
    if (IsEmptyRect(undo_.rect))
      member = std::move(saved);
    else if (!member)
      status = kBadArgument;  // a piece has no picture to go into
    else
      status = PasteDIBAt(member, saved, undo_.rect.left, undo_.rect.top);
  }
  if (Failed(status)) ReportError(status);
  return status;
}

// Restores image and mask first, then floating image, then selection, and only afterwards
// refreshes the views. The snapshot is consumed, so a second call does nothing until SaveUndo()
// runs again.
void CQRXDoc::OnEditUndo() {
  if (!undo_.valid) return;
  const unsigned parts = undo_.parts;
  const std::uint32_t old_width = width, old_height = height;
  if (parts & kUndoImage) RestorePart(image, &undo_.image, undo_.image_file, undo_.bits);
  if (parts & kUndoMask) {
    if (undo_.mask_present)
      RestorePart(mask_channel, &undo_.mask_image, undo_.mask_file, 8);
    else
      mask_channel.reset();
  }
  // The selection rectangle before the undo is kept, because its old area must be redrawn as well
  // as the restored one.
  const DibRect remembered = selection_rect;
  if (parts & kUndoFloating) {
    if (undo_.floating_present) {
      floating = true;
      HDIB saved;
      if (undo_.mode == kUndoMemory) {
        floating_image = std::move(undo_.floating_image);
      } else {
        Status status = ReadUndoFile(undo_.floating_file, &saved);
        const DibRect& r = undo_.selection_rect;
        if (!Failed(status) && !FitsSize(saved, RectWidth(r), RectHeight(r), undo_.bits))
          status = kBadArgument;
        if (Failed(status)) {
          ReportError(status);
          floating = false;
        } else {
          floating_image = std::move(saved);
        }
      }
    } else {
      floating_image.reset();
      floating = false;
    }
  }
  // Runs after the floating part on purpose: if the selection is absent or cannot be read, the
  // floating image just restored is dropped again, as it has no place without a selection.
  if (parts & kUndoSelection) {
    if (undo_.selection_present) {
      selection_rect = undo_.selection_rect;
      if (undo_.mode == kUndoMemory) {
        selection_mask = std::move(undo_.selection_mask);
      } else {
        HDIB saved;
        Status status = ReadUndoFile(undo_.selection_file, &saved);
        const DibRect& r = undo_.selection_rect;
        // Selection masks are checked as 8 bits deep, whatever the depth of the image.
        if (!Failed(status) && !FitsSize(saved, RectWidth(r), RectHeight(r), 8))
          status = kBadArgument;
        if (Failed(status)) {
          ReportError(status);
          selection_rect = {};
          selection_mask.reset();
        } else {
          selection_mask = std::move(saved);
        }
        if (Failed(status)) {
          floating_image.reset();
          floating = false;
        }
      }
    } else {
      selection_mask.reset();
      selection_rect = {};
      floating_image.reset();
      floating = false;
    }
    selection_changed = true;
  }
  // Copied because FreeUndo() clears undo_, while the redrawing below still needs the rectangle.
  const DibRect undo_rect = undo_.rect;
  FreeUndo();

  if (parts & (kUndoImage | kUndoMask)) {
    // The picture taken back may no longer be what the file holds (an edit
    // saved and then undone): closing must ask again, or the undo is lost.
    SetModifiedFlag(true);
    UpdateImageState();
    host_->RedrawColourSwatches();
    host_->RefreshHistogram();
    if (!IsEmptyRect(undo_rect)) {
      host_->UpdateAllViews(&undo_rect);
    } else {
      // The view is refitted only if the undo changed the image size, for example after undoing a
      // resize, and the setting allows it (it counts as on when missing).
      if ((width != old_width || height != old_height) &&
          app_->settings->GetInt("Window", "FitAfterResize", 1) != 0)
        host_->FitViewToImage();
      host_->UpdateAllViews(nullptr);
    }
  }
  if (parts & kUndoFloating) {
    ClipSelectionToImage();
    host_->UpdateAllViews(&remembered);
    host_->UpdateAllViews(&selection_rect);
  } else if (parts & kUndoSelection) {
    host_->RedrawImageRect(&remembered);
    ClipSelectionToImage();
  }
}

}  // namespace imageeditor
