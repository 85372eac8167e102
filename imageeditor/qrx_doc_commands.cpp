// The document's selection, clipboard, mask channel and channel commands.
#include <algorithm>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/image_dialogs.h"
#include "imageeditor/qrx_doc.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"

namespace imageeditor {

namespace {

// Carries out the selection, clipboard, mask and channel commands of one document, and decides
// which of them are available. OnCommand tests the id, whether the command is enabled and whether
// the document is busy, and then calls a handler. A handler that edits the document typically
// takes an undo snapshot, changes the image, selection or mask members, often through the service
// table, and tells the host to redraw. While a mask is being edited it sits in `image` and the
// picture waits in `image_aside`, so mask code must ask which of the two states it is in. Commands
// that make new images leave them in the pending slot of the application state and send the
// new-file command.
constexpr const char* kReplaceMaskQuestion =
    "既にﾏｽｸ ﾁｬﾝﾈﾙがあります。  現在のﾏｽｸを新しいﾏｽｸに置き換えますか?";
constexpr const char* kNotAMaskFile = "有効なﾏｽｸ ﾌｧｲﾙではありません。";
constexpr const char* kChannelSizesDifferText =
    "ﾁｬﾝﾈﾙの結合は選択したｿｰｽ ｲﾒｰｼﾞがすべて同じ幅と高さである場合のみ行うことができます。";

bool AskYes(const char* text) {
  return platform::UserServices().MessageBox(text, "", platform::kMbYesNo |
                                                           platform::kMbIconQuestion) ==
         platform::kIdYes;
}

// An 8-bit grey copy of any image.
Status MakeGreyCopy(QrxAppState& app, const HDIB& source, HDIB* out) {
  // A source that is already grey is duplicated as it stands, whatever its depth; StoreNewMask
  // later rejects a result that is not 8 bits deep.
  if (IsDIBGreyScaled(source)) return DuplicateGlobalBlock(source, out);
  ColourConversions refusing;
  // A local object stands in when the application has no conversions, so the calls below need no
  // null test.
  ColourConversions& conversions = app.conversions ? *app.conversions : refusing;
  const DibLayout layout = LayoutOf(source);
  if (!layout.valid) return kBadArgument;
  HDIB raised;
  const HDIB* from = &source;
  // Images of 1 or 4 bits are raised to 8 bits first, and the grey conversion then reads the
  // raised copy. `raised` is declared outside this block because `from` still points to it
  // afterwards.
  if (layout.bits < 8) {
    const Status status = conversions.IncreaseColorDepth(source, &raised, 8);
    if (Failed(status)) return status;
    from = &raised;
  }
  return conversions.ConvertToGreyScale(*from, out);
}

}  // namespace

// --- Shared selection operations.

Status CQRXDoc::ClipSelectionToImage() {
  // Trims the selection so that rectangle and mask both lie within the image. A floating selection
  // is never trimmed here, only dropped whole on request, since its hidden part can still be moved
  // back into view. When the crop fails, the old rectangle and mask stay together and the failure
  // is returned.
  Status status = kOk;
  if (!IsEmptyRect(selection_rect)) {
    const DibRect clipped{std::max(selection_rect.left, 0), std::max(selection_rect.top, 0),
                          std::min(selection_rect.right, static_cast<int>(width)),
                          std::min(selection_rect.bottom, static_cast<int>(height))};
    if (floating) {
      // A floating selection may hang over the edge; one wholly off the
      // image is dropped only when the user says so.
      if (IsEmptyRect(clipped) &&
          AskYes("ﾌﾛｰﾄ選択範囲を完全に画像の外側に移動しました。 ﾌﾛｰﾄ選択範囲を削除しますか?")) {
        selection_mask.reset();
        floating_image.reset();
        selection_rect = {};
        floating = false;
      }
    } else if (IsEmptyRect(clipped)) {
      selection_mask.reset();
      selection_rect = {};
    } else if (!(clipped == selection_rect)) {
      HDIB cropped;
      // The crop is given in mask coordinates, counted from the old corner of the selection. With
      // a 100 x 80 image and a selection of (-5, 70, 20, 100), the clipped rectangle is (0, 70,
      // 20, 80) and the mask part is (5, 0, 25, 10).
      status = CopyDIBRect(selection_mask, &cropped, clipped.left - selection_rect.left,
                           clipped.top - selection_rect.top, clipped.right - selection_rect.left,
                           clipped.bottom - selection_rect.top);
      if (!Failed(status)) {
        // Mask and rectangle change together, since the size of one must match the other.
        selection_mask = std::move(cropped);
        selection_rect = clipped;
      }
    }
  }
  // Set even when nothing was trimmed: callers change the selection first and rely on this call to
  // mark it as changed.
  selection_changed = true;
  return status;
}

// Takes image coordinates and returns the mask value there, or 0 outside the selection or without
// a usable 8-bit mask. With the selection's left edge at 10, x = 12 reads mask column 2.
int CQRXDoc::GetSelectionMaskAt(int x, int y) const {
  if (x < selection_rect.left || x >= selection_rect.right || y < selection_rect.top ||
      y >= selection_rect.bottom)
    return 0;
  // The cast only satisfies the accessor; the mask is read, not written.
  DibAccess mask(const_cast<HDIB&>(selection_mask));
  if (!mask.valid() || mask.bits() != 8) return 0;
  const auto mx = static_cast<std::uint32_t>(x - selection_rect.left);
  const auto my = static_cast<std::uint32_t>(y - selection_rect.top);
  // Guards against a mask smaller than its rectangle, which would otherwise be read past its end.
  if (mx >= mask.width() || my >= mask.height()) return 0;
  return mask.row(my)[mx];
}

void CQRXDoc::RedrawImageRect(const DibRect* rect) { host_->RedrawImageRect(rect); }

// Copies the pixels under the selection into a separate piece that can then be moved. The image
// itself is left as it is, and the selection mask stays the shape of the piece. Callers take the
// undo snapshot themselves.
Status CQRXDoc::FloatSelection() {
  if (IsEmptyRect(selection_rect) || floating) return kBadArgument;
  HDIB piece;
  const Status status = CopyDIBRect(image, &piece, selection_rect.left, selection_rect.top,
                                    selection_rect.right, selection_rect.bottom);
  if (Failed(status)) return status;
  // Members change only after the copy has succeeded, so a failure leaves an ordinary selection
  // behind.
  floating_image = std::move(piece);
  floating = true;
  return kOk;
}

// Blends the floating piece into the image through the selection mask, at its present position.
// The selection itself remains, no longer floating, unless it had been moved wholly off the image.
// Pass false for `with_undo` when the caller looks after the undo state, as a second snapshot
// would replace the caller's.
Status CQRXDoc::DefloatSelection(bool with_undo) {
  if (!floating || !floating_image || IsEmptyRect(selection_rect)) return kBadArgument;
  // Kept because the members are trimmed or emptied below, while the views must be redrawn over
  // the full former area.
  const DibRect moved = selection_rect;
  const DibRect inside{std::max(moved.left, 0), std::max(moved.top, 0),
                       std::min(moved.right, static_cast<int>(width)),
                       std::min(moved.bottom, static_cast<int>(height))};
  if (with_undo) SaveUndo(false, &selection_rect, kUndoImage | kUndoFloating);
  // Off the right edge of an image 100 wide, a piece from 110 to 140 gives left 110 and right 100,
  // so crossed edges count as empty too.
  if (inside.left >= inside.right || inside.top >= inside.bottom) {
    // Moved wholly off the image: nothing to put back.
    floating_image.reset();
    selection_mask.reset();
    selection_rect = {};
    floating = false;
    selection_changed = true;
    SetModifiedFlag(true);
    host_->UpdateAllViews(&moved);
    return kOk;
  }
  if (!(inside == moved)) {
    HDIB mask_part, floating_part;
    // Offsets within the piece. For a piece at (-20, 10, 30, 60) in a 100 x 80 image, `inside` is
    // (0, 10, 30, 60) and the part kept is (20, 0, 50, 50).
    const int l = inside.left - moved.left, t = inside.top - moved.top;
    const int r = inside.right - moved.left, b = inside.bottom - moved.top;
    Status status = CopyDIBRect(selection_mask, &mask_part, l, t, r, b);
    if (Failed(status)) return status;
    status = CopyDIBRect(floating_image, &floating_part, l, t, r, b);
    if (Failed(status)) return status;
    // Both crops exist before any member is replaced, so a failed second copy cannot leave a mask
    // and a piece of different sizes.
    selection_mask = std::move(mask_part);
    floating_image = std::move(floating_part);
    selection_rect = inside;
  }
  // The floating image stays until it is in the image: a failed compositing
  // loses nothing.
  const Status status = BlendDIBWithMask(image, floating_image, selection_mask,
                                         selection_rect.left, selection_rect.top, false);
  if (Failed(status)) return status;
  floating_image.reset();
  floating = false;
  SetModifiedFlag(true);
  host_->UpdateAllViews(&moved);
  host_->RefreshHistogram();
  return kOk;
}

// --- Command routing.

bool CQRXDoc::RefuseWhenBusy() {
  // Returns true, after a beep, when the caller must give up; false lets it go on. A raised busy
  // count and a running job both refuse.
  if (!IsBusy()) return false;
  platform::ErrorBeep();
  return true;
}

bool CQRXDoc::CanCloseFrame() {
  // The busy test comes first, so no save question appears while a job still works on the image.
  if (RefuseWhenBusy()) return false;
  return SaveModified();
}

bool CQRXDoc::SaveModified() {
  if (!modified_) return true;
  // Yes saves (a failed or cancelled save keeps the window), No discards,
  // Cancel keeps the window and the image.
  const std::string name = title.empty() ? std::string(platform::StoredFileName(path_name)) : title;
  switch (platform::UserServices().MessageBox(name + " への変更を保存しますか?", "",
                                              platform::kMbYesNoCancel |
                                                  platform::kMbIconExclamation)) {
    // The window may go only if the save succeeded, so the result of the save is the answer.
    case platform::kIdYes: return DoFileSave();
    case platform::kIdNo: return true;
    // Anything but Yes or No counts as Cancel and keeps the window open.
    default: return false;
  }
}

// Besides the document's state, this checks that the services a command needs are present. The
// handlers call most of those services without testing them again, so a handler that starts using
// another service needs it added here, or a test of its own.
bool CQRXDoc::IsCommandEnabled(int id) const {
  const ImageServices& s = app_->services;
  const bool selected = !IsEmptyRect(selection_rect);
  // During mask editing `mask_channel` is empty because the mask has moved into `image`, so the
  // flag has to be tested as well.
  const bool has_mask = mask_editing || static_cast<bool>(mask_channel);
  switch (id) {
    case kCmdFileSave:
    case kCmdFileSaveAs: return !mask_editing;
    // Reverting needs unsaved changes and a file to read back. The file commands are also off
    // during mask editing, when `image` is not the picture.
    case kCmdFileRevert: return modified_ && !path_name.empty() && !mask_editing;
    case kCmdFileDelete: return !path_name.empty() && !mask_editing;
    case kCmdWindowDuplicate:
    case kCmdImageInformation: return true;
    case kCmdEditUndo: return undo_.valid;
    case kCmdSelectAll: return true;
    case kCmdSelectNone: return selected;
    case kCmdSelectInvert: return selected && static_cast<bool>(s.invert_selection);
    // Enabled even without a mask channel; SelectFromMask itself then beeps.
    case kCmdSelectFromMask: return true;
    case kCmdSelectLoad: return static_cast<bool>(s.load_selection_file);
    case kCmdSelectSave: return selected && static_cast<bool>(s.save_selection_file);
    case kCmdSelectFeather:
      return selected && s.feather_dialog && s.feather_selection;
    case kCmdSelectTransparent: return selected && static_cast<bool>(s.remove_colour_from_selection);
    case kCmdSelectOpacity: return selected && static_cast<bool>(s.apply_selection_opacity);
    case kCmdSelectFloat: return selected && !floating;
    case kCmdSelectDefloat: return selected && floating;
    case kCmdEditClear: return static_cast<bool>(s.clear_selection);
    case kCmdEditCopy: return static_cast<bool>(s.copy_selection_to_clipboard);
    case kCmdEditCut: return selected && s.copy_selection_to_clipboard && s.clear_selection;
    case kCmdPasteIntoSelection:
      // The clipboard is asked last, and only when its query function is present.
      return selected && s.paste_into_selection && s.clipboard_has_picture &&
             s.clipboard_has_picture();
    case kCmdMaskEdit:
    case kCmdMaskDelete:
    case kCmdMaskInvert:
    case kCmdMaskSave: return has_mask;
    case kCmdMaskNewBlank:
    case kCmdMaskFromImage:
    case kCmdMaskLoad: return true;
    case kCmdMaskFromSelection: return selected;
    case kCmdImageArithmetic: return s.arithmetic && s.arithmetic_dialog;
    case kCmdSplitChannels: return static_cast<bool>(s.split_channels);
    case kCmdCombineChannels: return s.combine_channels && s.combine_dialog;
    default: return false;
  }
}

// The result says whether the id belongs to the document, not whether anything was done: a
// disabled or refused command also returns true. A new command must be added to this list, to
// IsCommandEnabled and to the switch below.
bool CQRXDoc::OnCommand(int id) {
  static const int kHandled[] = {
      kCmdFileSave, kCmdFileSaveAs, kCmdFileRevert, kCmdFileDelete, kCmdWindowDuplicate,
      kCmdImageInformation, kCmdEditUndo, kCmdSelectAll, kCmdSelectNone, kCmdSelectInvert,
      kCmdSelectFromMask, kCmdSelectLoad, kCmdSelectSave, kCmdSelectFeather,
      kCmdSelectTransparent, kCmdSelectOpacity, kCmdSelectFloat, kCmdSelectDefloat, kCmdEditClear,
      kCmdEditCopy, kCmdEditCut, kCmdPasteIntoSelection, kCmdMaskEdit, kCmdMaskDelete,
      kCmdMaskNewBlank, kCmdMaskFromImage, kCmdMaskFromSelection, kCmdMaskInvert, kCmdMaskLoad,
      kCmdMaskSave, kCmdImageArithmetic, kCmdSplitChannels, kCmdCombineChannels};
  if (std::find(std::begin(kHandled), std::end(kHandled), id) == std::end(kHandled)) return false;
  if (!IsCommandEnabled(id)) return true;
  // Only commands that leave the document as it is run while it is busy.
  static const int kRunWhileBusy[] = {kCmdEditCopy,          kCmdSelectSave,       kCmdMaskSave,
                                      kCmdImageInformation,  kCmdWindowDuplicate,  kCmdImageArithmetic,
                                      kCmdSplitChannels,     kCmdCombineChannels};
  // Commands missing from the list above are refused here while busy. MaskEdit and MaskDelete
  // depend on this, having no busy test of their own.
  if (std::find(std::begin(kRunWhileBusy), std::end(kRunWhileBusy), id) == std::end(kRunWhileBusy) &&
      RefuseWhenBusy())
    return true;
  switch (id) {
    case kCmdFileSave: DoFileSave(); break;
    case kCmdFileSaveAs: DoSave(nullptr, true); break;
    case kCmdFileRevert: OnFileRevert(); break;
    case kCmdFileDelete: OnFileDelete(); break;
    case kCmdWindowDuplicate: OnWindowDuplicate(); break;
    case kCmdImageInformation: break;  // the dialog shows GetImageInformation()
    case kCmdEditUndo:
      if (!RefuseWhenBusy()) OnEditUndo();
      break;
    case kCmdSelectAll: SelectAll(); break;
    case kCmdSelectNone: SelectNone(); break;
    case kCmdSelectInvert: SelectInvert(); break;
    case kCmdSelectFromMask: SelectFromMask(); break;
    case kCmdSelectLoad: LoadSelection(); break;
    case kCmdSelectSave: SaveSelection(); break;
    case kCmdSelectFeather: Feather(); break;
    case kCmdSelectTransparent: TransparentColour(); break;
    case kCmdSelectOpacity: Opacity(); break;
    case kCmdSelectFloat:
      if (!RefuseWhenBusy()) {
        // The snapshot must come before the piece is made, so that undo returns to the state
        // without one.
        SaveUndo(false, nullptr, kUndoFloating);
        ReportError(FloatSelection());
        host_->UpdateAllViews(&selection_rect);
      }
      break;
    case kCmdSelectDefloat:
      if (!RefuseWhenBusy()) ReportError(DefloatSelection(true));
      break;
    case kCmdEditClear: Clear(); break;
    case kCmdEditCopy: Copy(); break;
    case kCmdEditCut: Cut(); break;
    case kCmdPasteIntoSelection: PasteInto(); break;
    case kCmdMaskEdit: MaskEdit(); break;
    case kCmdMaskDelete: MaskDelete(); break;
    case kCmdMaskNewBlank: MaskNewBlank(); break;
    case kCmdMaskFromImage: MaskFromImage(); break;
    case kCmdMaskFromSelection: MaskFromSelection(); break;
    case kCmdMaskInvert: MaskInvert(); break;
    case kCmdMaskLoad: MaskLoad(); break;
    case kCmdMaskSave: MaskSave(); break;
    case kCmdImageArithmetic: ImageArithmetic(); break;
    case kCmdSplitChannels: SplitChannels(); break;
    case kCmdCombineChannels: CombineChannels(); break;
    default: return false;
  }
  return true;
}

// --- Selection commands.

void CQRXDoc::SelectAll() {
  // The command is enabled even for an empty document, so the missing image is caught here.
  if (RefuseWhenBusy() || !image) return;
  SaveUndo(false, nullptr, kUndoFloating);
  // Blending needs the current mask and rectangle, so it has to run before both are replaced.
  if (floating) DefloatSelection(false);
  selection_mask.reset();
  selection_rect = {0, 0, static_cast<int>(width), static_cast<int>(height)};
  // 255 is the full mask value, so every pixel of the image is completely selected.
  const Status status = CreateDIB(&selection_mask, width, height, 8, true, 255, 255, 255);
  if (Failed(status)) {
    // Without a mask there must be no rectangle either. The steps below still run, so the views
    // show the empty selection.
    selection_rect = {};
    ReportError(status);
  }
  ClipSelectionToImage();
  UpdateImageState();
  host_->UpdateAllViews(nullptr);
}

void CQRXDoc::SelectNone() {
  if (RefuseWhenBusy()) return;
  SaveUndo(false, nullptr, kUndoFloating);
  if (floating) DefloatSelection(false);
  // Read after defloating, which may have trimmed the rectangle, and before it is emptied, because
  // the old area must be redrawn.
  const DibRect old = selection_rect;
  selection_rect = {};
  selection_mask.reset();
  selection_changed = true;
  host_->RedrawImageRect(&old);
}

void CQRXDoc::SelectInvert() {
  if (RefuseWhenBusy()) return;
  SaveUndo(false, nullptr, kUndoFloating);
  const Status status = app_->services.invert_selection(*this);
  // The whole view is redrawn, since inverting also affects the area outside the old rectangle.
  host_->RedrawImageRect(nullptr);
  ReportError(status);
}

void CQRXDoc::SelectFromMask() {
  // Also beeps during mask editing, because the mask is then in `image` and the channel is empty.
  if (IsBusy() || !mask_channel) {
    platform::ErrorBeep();
    return;
  }
  // The snapshot holds the mask channel too: this command empties it, and
  // undo must bring it back.
  if (floating) {
    // Whole-image parts: the mask channel part must come back whole.
    SaveUndo(false, nullptr, kUndoImage | kUndoFloating | kUndoMask);
    DefloatSelection(false);
  } else {
    SaveUndo(false, nullptr, kUndoSelection | kUndoMask);
  }
  selection_mask.reset();
  // The mask channel is consumed by this command. It is assigned an empty handle explicitly, so
  // later tests of `mask_channel` see none.
  HDIB full = std::move(mask_channel);
  mask_channel = HDIB();
  DibRect bounds;
  Status status = GetMaskBoundingRect(full, &bounds);
  HDIB cropped;
  if (!Failed(status))
    status = CopyDIBRect(full, &cropped, bounds.left, bounds.top, bounds.right, bounds.bottom);
  if (Failed(status)) {
    selection_rect = {};
    ReportError(status);
  } else {
    selection_rect = bounds;
    selection_mask = std::move(cropped);
  }
  ClipSelectionToImage();
  UpdateImageState();
  host_->UpdateAllViews(nullptr);
}

// Starts the prompt in the folder stored under `folder_key` and remembers the folder of the chosen
// file. An empty result means the prompt was cancelled, and the stored folder then stays as it
// was.
std::string CQRXDoc::AskFolderFile(FilePrompt kind, const char* folder_key) {
  platform::Profile& settings = *app_->settings;
  std::string path;
  if (!host_->PromptFile(kind, settings.GetString("General", folder_key, "C:\\QRX\\"), &path))
    return {};
  const std::string folder(platform::StoredFolder(path));
  if (!folder.empty()) settings.WriteString("General", folder_key, folder);
  return path;
}

void CQRXDoc::LoadSelection() {
  if (RefuseWhenBusy()) return;
  const std::string path = AskFolderFile(FilePrompt::kLoadSelection, "SelectionDirectory");
  if (path.empty()) return;
  // Taken after the prompt, so cancelling does not cost the user the previous undo step.
  SaveUndo(false, nullptr, kUndoFloating);
  // The count stays raised while the service works on the document, so commands that would change
  // it in the meantime are refused.
  RaiseBusy();
  const Status status = app_->services.load_selection_file(*this, path);
  LowerBusy();
  ReportError(status);
}

void CQRXDoc::SaveSelection() {
  const std::string path = AskFolderFile(FilePrompt::kSaveSelection, "SelectionDirectory");
  if (path.empty()) return;
  // Saving may start while a job is running. Busy is a count, so lowering it here does not end the
  // guard someone else has raised.
  RaiseBusy();
  const Status status = app_->services.save_selection_file(*this, path);
  LowerBusy();
  ReportError(status);
}

void CQRXDoc::Feather() {
  if (RefuseWhenBusy()) return;
  platform::Profile& settings = *app_->settings;
  int amount = settings.GetInt("Selections", "FeatherAmount", 1);
  if (!app_->services.feather_dialog(&amount)) return;
  // Only the selection is saved, as feathering is a selection change; cancelling the dialog above
  // leaves the old snapshot in place.
  SaveUndo(false, nullptr, kUndoSelection);
  settings.WriteInt("Selections", "FeatherAmount", amount);
  const DibRect old = selection_rect;
  host_->RedrawImageRect(&old);
  ReportError(app_->services.feather_selection(*this, amount));
}

void CQRXDoc::TransparentColour() {
  if (RefuseWhenBusy()) return;
  platform::Profile& settings = *app_->settings;
  CTransparentColorDlg dialog;
  dialog.colour = settings.GetInt("Selections", "SelectionTransColor", 0);
  dialog.tolerance = settings.GetInt("Selections", "SelectionTransTolerance", 0);
  // Result 1 means the dialog was accepted. Anything else leaves settings, undo and selection
  // unchanged.
  if (ui::RunModalDialog(dialog) != 1) return;
  settings.WriteInt("Selections", "SelectionTransColor", dialog.colour);
  settings.WriteInt("Selections", "SelectionTransTolerance", dialog.tolerance);
  SaveUndo(false, nullptr, kUndoFloating);
  std::uint8_t red = 0, green = 0, blue = 0;
  // The dialog yields a colour number, which is turned into red, green and blue through the
  // application's colour table before the service is called.
  GetDrawColor(app_->colours, dialog.colour, red, green, blue);
  ReportError(app_->services.remove_colour_from_selection(*this, red, green, blue,
                                                          dialog.tolerance, 0));
}

void CQRXDoc::Opacity() {
  if (RefuseWhenBusy()) return;
  platform::Profile& settings = *app_->settings;
  CSelectionOpacityDlg dialog;
  dialog.opacity = settings.GetInt("Selections", "SelectionOpacity", 50);
  if (ui::RunModalDialog(dialog) != 1) return;
  settings.WriteInt("Selections", "SelectionOpacity", dialog.opacity);
  // Opacity is applied to the selection, so the snapshot needs only that part.
  SaveUndo(false, nullptr, kUndoSelection);
  ReportError(app_->services.apply_selection_opacity(*this, dialog.opacity));
}

// --- Clipboard commands.

void CQRXDoc::Clear() {
  if (RefuseWhenBusy()) return;
  // The command is enabled without a selection, so the service must also cope with an empty
  // rectangle.
  ReportError(app_->services.clear_selection(*this));
}

void CQRXDoc::Copy() { ReportError(app_->services.copy_selection_to_clipboard(*this)); }

void CQRXDoc::Cut() {
  if (RefuseWhenBusy()) return;
  ReportError(app_->services.copy_selection_to_clipboard(*this));
  ReportError(app_->services.clear_selection(*this));
}

void CQRXDoc::PasteInto() {
  if (RefuseWhenBusy()) return;
  const Status status = app_->services.paste_into_selection(*this);
  // The image counts as modified only if the paste succeeded.
  if (Failed(status))
    ReportError(status);
  else
    SetModifiedFlag(true);
}

// --- Mask channel commands.

void CQRXDoc::MaskEdit() {
  // A floating piece belongs to the picture now in `image`, so it must be blended in before the
  // pictures are exchanged, in either direction.
  if (floating) DefloatSelection(false);
  if (!mask_editing) {
    if (!mask_channel) return;
    // The picture's depth and grey flag are put aside before UpdateImageState runs on the mask
    // that takes its place.
    bits_aside = bits;
    grey_aside = grey;
    // Moves the picture out first, then the mask in; the other order would overwrite the picture.
    image_aside = std::move(image);
    image = std::move(mask_channel);
    mask_channel = HDIB();
    mask_editing = true;
  } else {
    EndMaskEditing(true);
  }
  UpdateImageState();
  host_->RefreshHistogram();
  FreeUndo();  // the snapshot belongs to the other picture
  host_->UpdateAllViews(nullptr);
  host_->RedrawColourSwatches();
}

// Leaves the size, depth and grey members to the caller, who must call UpdateImageState
// afterwards; until then they may still describe the mask.
void CQRXDoc::EndMaskEditing(bool keep_mask) {
  // Must precede the next line, which replaces `image`. Without `keep_mask` that replacement is
  // what discards the edited mask.
  if (keep_mask) mask_channel = std::move(image);
  image = std::move(image_aside);
  image_aside = HDIB();
  mask_editing = false;
  // A snapshot taken while editing holds the mask in the picture's place:
  // an undo would put it over the picture.
  FreeUndo();
}

void CQRXDoc::MaskDelete() {
  if (mask_editing) {
    // Deleting the mask under edit also ends the editing, since nothing would be left to show.
    EndMaskEditing(false);
    UpdateImageState();
    host_->RedrawColourSwatches();
  } else {
    mask_channel.reset();
    UpdateImageState();
  }
  host_->UpdateAllViews(nullptr);
}

// Asks only when there is a mask to lose, in the channel or under edit. False means the user keeps
// it and the command must stop.
bool CQRXDoc::AskReplaceMask() {
  if (!mask_channel && !mask_editing) return true;
  return AskYes(kReplaceMaskQuestion);
}

// Puts a finished mask where the current one lives: into `image` during editing, otherwise into
// the channel. A mask of the wrong depth or size is refused with kBadArgument and the old one
// stays. For a 640 x 480 picture only a 640 x 480 mask of 8 bits is accepted.
Status CQRXDoc::StoreNewMask(HDIB mask) {
  // Whatever made it, a mask is 8 bits deep and the image's size.
  const DibLayout layout = LayoutOf(mask);
  // During editing the size is taken from the picture aside, as `width` and `height` follow the
  // mask on display.
  const std::uint32_t w = mask_editing ? LayoutOf(image_aside).width : width;
  const std::uint32_t h = mask_editing ? LayoutOf(image_aside).height : height;
  if (!layout.valid || layout.bits != 8 || layout.width != w || layout.height != h)
    return kBadArgument;
  if (mask_editing) {
    image = std::move(mask);
    // The new mask is now the displayed image, so the members derived from it must be refreshed.
    UpdateImageState();
  } else {
    mask_channel = std::move(mask);
  }
  return kOk;
}

void CQRXDoc::MaskNewBlank() {
  if (RefuseWhenBusy() || !AskReplaceMask()) return;
  // MaskUndoPart names the image part during editing and the mask part otherwise, so the snapshot
  // covers the handle StoreNewMask will replace.
  SaveUndo(false, nullptr, MaskUndoPart());
  HDIB blank;
  // Zero everywhere means a mask that selects nothing.
  const Status status = CreateDIB(&blank, width, height, 8, true, 0, 0, 0);
  if (Failed(status)) return ReportError(status);
  ReportError(StoreNewMask(std::move(blank)));
  host_->UpdateAllViews(nullptr);
}

void CQRXDoc::MaskFromImage() {
  if (RefuseWhenBusy() || !AskReplaceMask()) return;
  if (mask_editing) {
    // Editing ends first, so that this document offers its picture rather than its mask as a
    // source, and the result goes into the channel.
    EndMaskEditing(true);
    UpdateImageState();
  }
  // The old mask stays until the new one is made: cancelling keeps it, and
  // the snapshot below holds it for undo.
  platform::Profile& settings = *app_->settings;
  std::vector<std::pair<std::string, CQRXDoc*>> others;
  for (CQRXDoc* doc : host_->OpenDocuments()) others.push_back({doc->title, doc});
  CMaskFromImageDlg dialog(this, std::move(others));
  dialog.invert = settings.GetInt("Masks", "SrcInvert", 0);
  dialog.method = settings.GetInt("Masks", "SrcMethod", 0);
  if (ui::RunModalDialog(dialog) != 1 || !dialog.document) return;
  settings.WriteInt("Masks", "SrcInvert", dialog.invert);
  settings.WriteInt("Masks", "SrcMethod", dialog.method);
  // Always the mask part here, because editing has already ended above.
  SaveUndo(false, nullptr, kUndoMask);
  const HDIB& source = dialog.document->image;
  HDIB mask;
  // Grey copy, resize, non-zero step and inversion follow in turn. The first failure skips the
  // remaining steps, and the old mask is replaced only at the very end.
  Status status = MakeGreyCopy(*app_, source, &mask);
  const DibLayout layout = LayoutOf(mask);
  // The source may be another document of any size. A 200 x 100 source for a 400 x 300 image is
  // resampled, as StoreNewMask takes only an exact match.
  if (!Failed(status) && (layout.width != width || layout.height != height)) {
    HDIB resized;
    status = app_->services.resample ? app_->services.resample(mask, &resized, width, height)
                                     : kMissingLibrary;
    mask = std::move(resized);
  }
  if (!Failed(status) && dialog.method == 1) {
    HDIB non_zero;
    status = app_->services.mask_from_non_zero ? app_->services.mask_from_non_zero(mask, &non_zero)
                                               : kMissingLibrary;
    mask = std::move(non_zero);
  }
  // Inversion must come after the non-zero step: a 0 inverted first would become 255 and count as
  // non-zero.
  if (!Failed(status) && dialog.invert) {
    HDIB inverted;
    status = InvertDIB(mask, &inverted);
    mask = std::move(inverted);
  }
  if (!Failed(status)) status = StoreNewMask(std::move(mask));
  if (Failed(status)) return ReportError(status);
  host_->UpdateAllViews(nullptr);
}

void CQRXDoc::MaskFromSelection() {
  if (RefuseWhenBusy() || !AskReplaceMask()) return;
  SaveUndo(false, nullptr, MaskUndoPart());
  HDIB mask;
  // Starts from zero everywhere, so pixels outside the selection rectangle end up unselected. A 30
  // x 20 selection at (10, 5) fills just that area of the full-size mask.
  Status status = CreateDIB(&mask, width, height, 8, true, 0, 0, 0);
  if (!Failed(status)) status = PasteDIBAt(mask, selection_mask, selection_rect.left, selection_rect.top);
  if (!Failed(status)) status = StoreNewMask(std::move(mask));
  if (Failed(status)) return ReportError(status);
  host_->UpdateAllViews(nullptr);
}

void CQRXDoc::MaskInvert() {
  if (RefuseWhenBusy()) return;
  SaveUndo(false, nullptr, MaskUndoPart());
  HDIB inverted;
  // The inverted mask is built in a separate handle, so a failure leaves the current mask intact.
  Status status = InvertDIB(StoredMask(), &inverted);
  if (!Failed(status)) status = StoreNewMask(std::move(inverted));
  if (Failed(status)) return ReportError(status);
  host_->UpdateAllViews(nullptr);
}

void CQRXDoc::MaskLoad() {
  if (RefuseWhenBusy() || !AskReplaceMask()) return;
  SaveUndo(false, nullptr, MaskUndoPart());
  const std::string path = AskFolderFile(FilePrompt::kLoadMask, "MaskDirectory");
  if (path.empty()) return;
  std::string bytes;
  DecodedImage decoded;
  // A file that cannot be read becomes kCannotOpen; otherwise the decoder's own status decides.
  Status status = platform::ReadWholeFile(path, &bytes) ? DecodeBMP(bytes, &decoded) : kCannotOpen;
  const DibLayout layout = LayoutOf(decoded.image);
  // A file of another kind, or one that decodes to a depth other than 8 bits, gets the mask
  // message: a 24-bit bitmap decodes without error but ends here. Other failures are reported by
  // their status.
  if (StatusCodeOf(status) == kWrongKind || (!Failed(status) && layout.bits != 8)) {
    platform::UserServices().MessageBox(kNotAMaskFile, "",
                                        platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  if (Failed(status)) return ReportError(status);
  HDIB mask = std::move(decoded.image);
  // A mask of another size is stretched to the image, because StoreNewMask would refuse it.
  if (layout.width != width || layout.height != height) {
    HDIB resized;
    status = app_->services.resample ? app_->services.resample(mask, &resized, width, height)
                                     : kMissingLibrary;
    if (Failed(status)) return ReportError(status);
    mask = std::move(resized);
  }
  RaiseBusy();
  status = StoreNewMask(std::move(mask));
  LowerBusy();
  if (Failed(status)) return ReportError(status);
  host_->UpdateAllViews(nullptr);
}

void CQRXDoc::MaskSave() {
  const std::string path = AskFolderFile(FilePrompt::kSaveMask, "MaskDirectory");
  if (path.empty()) return;
  // The request points at the live mask, so the document stays guarded against changes until
  // encoding has finished.
  RaiseBusy();
  EncodeRequest request;
  request.path = path;
  // During editing this is the mask being worked on, not the empty channel.
  request.image = &StoredMask();
  request.save_format = 1;
  request.sub_type = 1;  // Windows RGB: read back as 8 bits per pixel
  request.grey = true;
  std::uint16_t transparent = 0xFFFF;
  const Status status = EncodeImageFile(request, *app_->settings, &transparent);
  LowerBusy();
  ReportError(status);
}

// --- Images made from documents.

void CQRXDoc::ImageArithmetic() {
  platform::Profile& settings = *app_->settings;
  struct Key {
    const char* name;
    int ArithmeticChoice::*member;
    int fallback;
  };
  // One table ties each setting to its member, so the same list serves for reading and for writing
  // back. A new choice needs only another row here.
  static const Key kKeys[] = {
      {"AllChannels", &ArithmeticChoice::all_channels, 0}, {"Divisor", &ArithmeticChoice::divisor, 1},
      {"Bias", &ArithmeticChoice::bias, 0},                {"Function", &ArithmeticChoice::function, 0},
      {"Channel1", &ArithmeticChoice::channel1, 0},        {"Channel2", &ArithmeticChoice::channel2, 0},
      {"Clipping", &ArithmeticChoice::clipping, 1}};
  ArithmeticChoice choice;
  for (const Key& key : kKeys) choice.*key.member = settings.GetInt("Arithmetic", key.name, key.fallback);
  // Cancelling, or leaving either source unset, ends the command before any setting is written.
  if (!app_->services.arithmetic_dialog(*this, &choice) || !choice.first || !choice.second) return;
  for (const Key& key : kKeys) settings.WriteInt("Arithmetic", key.name, choice.*key.member);
  // The channel numbers run the other way round in the service: choices 0, 1 and 2 become 3, 2 and
  // 1, and 4 stands for all channels.
  const int code1 = choice.all_channels ? 4 : 3 - choice.channel1;
  const int code2 = choice.all_channels ? 4 : 3 - choice.channel2;
  RaiseBusy();
  HDIB result;
  const Status status =
      app_->services.arithmetic(choice.first->image, choice.second->image, &result, code1, code2,
                                choice.divisor, choice.bias, choice.clipping == 0, choice.function);
  LowerBusy();
  if (ProgressSink* progress = host_->Progress()) progress->ShowDocumentPanes();
  if (Failed(status)) return ReportError(status);
  // The result must be waiting in the pending slot before the new-file command runs, which makes a
  // document of it. This document stays unchanged.
  app_->pending.Put(std::move(result));
  host_->SendNewFileCommand();
}

void CQRXDoc::SplitChannels() {
  ProgressSink* progress = host_->Progress();
  if (progress) progress->ShowProgressPane("分割しています");
  RaiseBusy();
  // Filled in the order red, green, blue, which must match the titles below.
  HDIB channels[3];
  const Status status =
      app_->services.split_channels(image, &channels[0], &channels[1], &channels[2]);
  LowerBusy();
  if (progress) progress->ShowDocumentPanes();
  if (Failed(status)) return ReportError(status);
  const char* const names[3] = {"赤", "緑", "青"};
  // Each channel is handed over and turned into a document before the next one is put into the
  // pending slot. The title is set first, so the new document can take it.
  for (int i = 0; i < 3; ++i) {
    // The three documents share one number; the counter advances once.
    app_->titles.SetNextTitle(names[i], i == 2);
    app_->pending.Put(std::move(channels[i]));
    host_->SendNewFileCommand();
  }
}

void CQRXDoc::CombineChannels() {
  platform::Profile& settings = *app_->settings;
  CombineChoice choice;
  choice.sync_mode = settings.GetInt("Channels", "SyncMode", 1);
  if (!app_->services.combine_dialog(*this, &choice)) return;
  // The sync mode is remembered once the dialog is accepted, even if a channel is missing and
  // nothing is combined.
  settings.WriteInt("Channels", "SyncMode", choice.sync_mode);
  if (!choice.red || !choice.green || !choice.blue) return;
  ProgressSink* progress = host_->Progress();
  if (progress) progress->ShowProgressPane("結合しています");
  const DibLayout r = LayoutOf(choice.red->image);
  const DibLayout g = LayoutOf(choice.green->image);
  const DibLayout b = LayoutOf(choice.blue->image);
  // Starting with this status lets unequal sizes skip the service and still reach the message
  // below. With red at 640 x 480 and blue at 640 x 400, no combining is tried.
  Status status = kChannelSizesDiffer;
  HDIB result;
  if (r.width == g.width && r.width == b.width && r.height == g.height && r.height == b.height) {
    RaiseBusy();
    status = app_->services.combine_channels(choice.red->image, choice.green->image,
                                             choice.blue->image, &result);
    LowerBusy();
  }
  if (progress) progress->ShowDocumentPanes();
  // Also catches the service returning the same code, so both cases show one text.
  if (StatusCodeOf(status) == kChannelSizesDiffer) {
    platform::UserServices().MessageBox(kChannelSizesDifferText, "", platform::kMbOk);
    return;
  }
  if (Failed(status)) return ReportError(status);
  app_->pending.Put(std::move(result));
  host_->SendNewFileCommand();
}

}  // namespace imageeditor
