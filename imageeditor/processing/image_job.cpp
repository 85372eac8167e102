/*
 * Carries one image command from its start to the changed document, with a single record passing
 * through each stage. PrepareImageJob raises the document's busy flag and fills the record, mostly
 * with pointers that borrow the document's own images, so those must stay in place until the job
 * ends. RunImageJobWork writes its output into the record and leaves the document unchanged.
 * ApplyImageJobResult then drops the busy flag and moves the output in. The apply mode chosen at
 * the start steers both later stages, and undo_taken tells the last one that a snapshot already
 * exists.
 */
#include "imageeditor/processing/image_job.h"

#include <algorithm>

#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {

// The profile is built on *store_, which works because store_ is declared first and so is
// constructed first. Copies of a JobSettings share one store through the pointers.
JobSettings::JobSettings()
    : store_(std::make_shared<platform::SettingsStore>()),
      profile_(std::make_shared<platform::Profile>(*store_, "")) {}

// The copy keeps the live application key, so the worker reads the same section and value names as
// the UI thread does.
JobSettings::JobSettings(const platform::Profile& live)
    : store_(std::make_shared<platform::SettingsStore>()),
      profile_(std::make_shared<platform::Profile>(*store_, live.application_key())) {
  const platform::SettingsStore& from = live.store();
  // When the live key does not exist the new store stays empty, and reads fall back to the
  // caller's defaults.
  if (from.KeyExists(live.application_key()))
    store_->ReplaceKeyTree(live.application_key(), from, live.application_key());
}

namespace {

// Grey here means an 8-bit image whose 256 colour entries run exactly from 0 to 255 with equal
// components. A reversed ramp fails at once, since entry 0 then holds 255. The fourth byte of an
// entry is ignored.
bool IsGreyImage(const HDIB& image) {
  const DibLayout layout = LayoutOf(image);
  if (!layout.valid || layout.bits != 8 || layout.colours != 256) return false;
  const std::uint8_t* table = image.data() + layout.table_offset;
  for (std::uint32_t i = 0; i < 256; ++i) {
    const std::uint8_t* e = table + 4 * i;
    if (e[0] != i || e[1] != i || e[2] != i) return false;
  }
  return true;
}

// Ends a job before its worker: the busy flag drops and the status bar
// shows the image panes again.
void EndEarly(CQRXDoc& doc, ImageJobView* view) {
  doc.job_running = false;
  if (view) view->ShowImagePanes();
}

// Starts with everything granted; the rules in PrepareImageJob then take permissions away. The one
// that can give something back is float_first, after a successful float.
struct Permissions {
  bool floating = true, cropping = true, mask_channel = true;
  void None() { floating = cropping = mask_channel = false; }
};

}  // namespace

std::unique_ptr<ImageJobRecord> PrepareImageJob(const ImageJobKind& kind, std::uint32_t command,
                                                CQRXDoc& doc, ImageJobView* view) {
  // Returns before job_running is touched, because the flag belongs to the job already under way.
  if (doc.IsBusy()) {
    platform::ErrorBeep();
    return nullptr;
  }
  doc.job_running = true;
  doc.ForgetJobProgress();

  auto record = std::make_unique<ImageJobRecord>();
  ImageJobRecord& r = *record;
  r.kind = kind.kind;
  r.command_id = command;
  r.view = view;
  r.document = &doc;
  r.bits = doc.bits;
  r.grey = doc.grey;
  r.selection_rect = doc.selection_rect;
  r.document_image = &doc.image;
  r.selection_mask = &doc.selection_mask;
  r.mask_channel = doc.mask_channel ? &doc.mask_channel : nullptr;
  if (kind.traits) r.traits = kind.traits(command);

  // A browsing command asks twice: here to choose the command that runs, and further down for that
  // command's own parameters. This first asking sees the selected part of the picture as its
  // source, without any permission rules applied yet.
  if (r.traits.browse_first) {
    HDIB preview;
    if (doc.selection_mask) {
      if (doc.floating) {
        r.source = &doc.floating_image;
      } else {
        const Status status =
            CopyDIBRect(doc.image, &preview, doc.selection_rect.left, doc.selection_rect.top,
                        doc.selection_rect.right, doc.selection_rect.bottom);
        if (Failed(status)) {
          doc.job_running = false;
          ReportError(status);
          return nullptr;
        }
        r.source = &preview;
      }
      r.work_width = static_cast<std::uint32_t>(doc.selection_rect.right - doc.selection_rect.left);
      r.work_height = static_cast<std::uint32_t>(doc.selection_rect.bottom - doc.selection_rect.top);
    } else {
      r.source = &doc.image;
      r.work_width = doc.width;
      r.work_height = doc.height;
    }
    const Status status = kind.ask ? kind.ask(r) : kRunJob;
    // The source may point at the local preview, so it is cleared before the preview goes.
    r.source = nullptr;
    preview.reset();
    if (status != kRunJob) {
      EndEarly(doc, view);
      return nullptr;
    }
    // The browser leaves its choice in chosen_command. Traits are looked up again because the
    // rules below must follow the command that will run, not the browser.
    r.command_id = r.chosen_command;
    r.traits = kind.traits ? kind.traits(r.command_id) : ImageJobTraits{};
  }

  // Whatever survives these rules decides the apply mode. For example, an 8-bit colour image with
  // a selection and palette_images_whole loses all three permissions and is handled whole, while a
  // 24-bit image under the same trait keeps its selection.
  Permissions allowed;
  if (IsEmptyRect(doc.selection_rect)) allowed.floating = allowed.cropping = false;
  if (!doc.mask_channel) allowed.mask_channel = false;
  if (r.traits.whole_image) allowed.None();
  if (r.traits.palette_images_whole && r.bits < 24 && !r.grey) allowed.None();
  if (r.traits.recolours_table && r.bits < 24) allowed.None();
  if (r.traits.always_whole) allowed.None();
  if (r.traits.no_cropping) allowed.cropping = allowed.mask_channel = false;
  if (r.traits.float_first && !IsEmptyRect(doc.selection_rect) && !doc.floating) {
    // A failed float leaves the selection fixed; the job then works on it
    // as the remaining permissions say.
    if (!Failed(doc.FloatSelection())) allowed.floating = true;
  }

  // The job may not work on the floating selection, so it is put down into the image first. The
  // snapshot comes before that change, and undo_taken stops ApplyImageJobResult from taking a
  // second one, so a single undo step covers both the put-down and the command.
  if (!allowed.floating && doc.floating) {
    r.undo_taken = true;
    // The put-down changes the image and drops the floating selection; a
    // job that later replaces the mask channel must find it in the
    // snapshot too.
    doc.SaveUndo(false, nullptr,
                 kUndoImage | kUndoFloating | (doc.mask_channel ? kUndoMask : 0u));
    const Status status = doc.DefloatSelection(false);
    if (Failed(status)) {
      EndEarly(doc, view);
      ReportError(status);
      return nullptr;
    }
    // The rectangle was recorded before the put-down, so it is read again from the document.
    r.selection_rect = doc.selection_rect;
  }

  // Right and bottom are exclusive: left 10 and right 50 give a width of 40. The sizes are used
  // just in the two selection branches.
  const std::uint32_t rect_width =
      static_cast<std::uint32_t>(r.selection_rect.right - r.selection_rect.left);
  const std::uint32_t rect_height =
      static_cast<std::uint32_t>(r.selection_rect.bottom - r.selection_rect.top);
  if (allowed.floating && doc.floating) {
    r.apply_mode = kApplyFloating;
    r.source = &doc.floating_image;
    r.source_mask = &doc.selection_mask;
    r.work_width = rect_width;
    // The engine gets a plain rectangle without a mask. FinishImageJob applies the selection mask
    // and mask channel afterwards, which is why source_mask stays null here.
    r.work_height = rect_height;
  } else if (allowed.cropping && !IsEmptyRect(doc.selection_rect)) {
    const Status status =
        CopyDIBRect(doc.image, &r.source_copy, r.selection_rect.left, r.selection_rect.top,
                    r.selection_rect.right, r.selection_rect.bottom);
    if (Failed(status)) {
      EndEarly(doc, view);
      ReportError(status);
      return nullptr;
    }
    r.apply_mode = kApplySelectionRect;
    r.source = &r.source_copy;
    r.work_width = rect_width;
    r.work_height = rect_height;
  } else {
    // The mask channel is handed over even when the mode is kApplyWholeImage, so that a command
    // that changes the geometry can return a matching result_mask.
    r.source = &doc.image;
    r.source_mask = doc.mask_channel ? &doc.mask_channel : nullptr;
    r.work_width = doc.width;
    r.work_height = doc.height;
    r.apply_mode = allowed.mask_channel ? kApplyThroughMaskChannel : kApplyWholeImage;
  }
  r.status = kOk;

  const Status status = kind.ask ? kind.ask(r) : kRunJob;
  // Must be tested before the general check below, which would treat this answer as an error to
  // report.
  if (status == kAskingDidTheWork) {
    doc.UpdateImageState();
    doc.host().UpdateAllViews(nullptr);
    EndEarly(doc, view);
    return nullptr;
  }
  if (status != kRunJob) {
    EndEarly(doc, view);
    ReportError(status);
    return nullptr;
  }
  r.settings = JobSettings(*doc.app().settings);
  r.colours = doc.app().colours;
  return record;
}

void FinishImageJob(ImageJobRecord& r) {
  if (r.apply_mode != kApplySelectionRect) return;
  // The source points into source_copy, so it is cleared before the copy is freed. This happens
  // for failed jobs too.
  r.source = nullptr;
  r.source_copy.reset();
  if (Failed(r.status) || !r.result) return;

  HDIB product;
  const HDIB* mask = r.selection_mask;
  // The channel's rectangle is copied first and multiplied in the copy, so the document's own mask
  // channel is left as it was.
  if (r.mask_channel &&
      !Failed(CopyDIBRect(*r.mask_channel, &product, r.selection_rect.left, r.selection_rect.top,
                          r.selection_rect.right, r.selection_rect.bottom)) &&
      !Failed(MultiplyMask(*r.selection_mask, product))) {
    mask = &product;
  }
  HDIB whole;
  // The blend goes into a new image because this runs on the worker while the UI thread may still
  // be drawing the document's image.
  const Status status = BlendDIBWithMaskInto(*r.document_image, r.result, *mask,
                                             r.selection_rect.left, r.selection_rect.top, false,
                                             &whole);
  r.result.reset();
  if (Failed(status)) {
    r.status = status;
    return;
  }
  r.result = std::move(whole);
}

// A kind without a work function ends with kBadArgument. Partial output of a failed engine is
// dropped, yet FinishImageJob still runs, because it also frees the rectangle copy.
void RunImageJobWork(const ImageJobKind& kind, ImageJobRecord& record, EngineProgress& progress) {
  record.status = kind.work ? kind.work(record, progress) : kBadArgument;
  if (Failed(record.status)) {
    record.result.reset();
    record.result_mask.reset();
  }
  FinishImageJob(record);
}

Status ApplyImageJobResult(std::unique_ptr<ImageJobRecord> record) {
  ImageJobRecord& r = *record;
  CQRXDoc& doc = *r.document;
  ImageJobView* view = r.view;
  // The busy state is cleared ahead of the exits below, so a failed job or one without a result
  // also leaves the document usable.
  doc.job_running = false;
  doc.ForgetJobProgress();
  if (view) view->ShowImagePanes();

  if (Failed(r.status)) {
    ReportError(r.status);
    if (view) view->RefreshPanes();
    return r.status;
  }
  if (!r.result) return kOk;

  // Worked out before the result is moved away. For a grey document it is true when the result no
  // longer has the exact grey table.
  const bool grey_lost = !doc.grey || !IsGreyImage(r.result);
  const unsigned with_mask = r.result_mask ? kUndoMask : 0u;
  auto drop_selection = [&] {
    doc.selection_rect = {};
    doc.selection_mask.reset();
    doc.selection_changed = true;
    if (view) view->MarqueeStale();
  };

  // undo_taken needs no check here: it is set when floating was not allowed, and this mode
  // requires that it was.
  if (r.apply_mode == kApplyFloating) {
    doc.SaveUndo(false, nullptr, kUndoFloating);
    doc.floating_image = std::move(r.result);
    if (r.result_mask) {
      doc.selection_mask = std::move(r.result_mask);
      doc.selection_changed = true;
      if (view) view->MarqueeStale();
    }
    // The new floating image keeps the old centre. A selection from 10 to 50 has its centre at 30,
    // so a result 60 wide lands from 0 to 60. The old rectangle is kept as a copy because the
    // redraw needs it after the document's own has changed.
    const DibRect old = doc.selection_rect;
    const DibLayout layout = LayoutOf(doc.floating_image);
    const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
    const int cx = old.left + (old.right - old.left) / 2;
    const int cy = old.top + (old.bottom - old.top) / 2;
    doc.selection_rect = {cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
    doc.UpdateImageState();
    // Covers the old and the new place, so that a shrunken selection leaves no stale pixels on
    // screen.
    const DibRect both{std::min(old.left, doc.selection_rect.left),
                       std::min(old.top, doc.selection_rect.top),
                       std::max(old.right, doc.selection_rect.right),
                       std::max(old.bottom, doc.selection_rect.bottom)};
    doc.host().UpdateAllViews(&both);
  } else if (r.apply_mode == kApplySelectionRect) {
    // The first argument is true where doc.image is replaced next, and false where the following
    // step still writes into it.
    if (!r.undo_taken) doc.SaveUndo(true, &r.selection_rect, kUndoImage);
    doc.image = std::move(r.result);
    doc.UpdateImageState();
    doc.SetModifiedFlag(true);
    doc.host().UpdateAllViews(&r.selection_rect);
    doc.host().RefreshHistogram();
  } else {
    if (r.apply_mode == kApplyThroughMaskChannel) {
      // A 256-entry grey image cannot take colour pixels through a blend, so a result that has
      // left grey replaces the whole image and the mask channel does not limit it.
      if (doc.grey && grey_lost) {
        if (!r.undo_taken) doc.SaveUndo(true, nullptr, kUndoImage);
        doc.image = std::move(r.result);
      } else {
        if (!r.undo_taken) doc.SaveUndo(false, nullptr, kUndoImage | with_mask);
        const Status status = BlendDIBWithMask(doc.image, r.result, doc.mask_channel, 0, 0, false);
        r.result.reset();
        if (Failed(status)) {
          ReportError(status);
          return status;
        }
      }
      // Comes after the blend, which still needs the old mask channel.
      if (r.result_mask) doc.mask_channel = std::move(r.result_mask);
    } else {
      // Taking the snapshot hands the old image (and the old mask channel
      // when the result brings a new one) to undo; the selection dropped
      // below goes to it too, so that undo brings back what the user had.
      const unsigned with_selection = r.traits.no_cropping ? kUndoSelection : 0u;
      if (!r.undo_taken) doc.SaveUndo(true, nullptr, kUndoImage | with_mask | with_selection);
      doc.image = std::move(r.result);
      if (r.result_mask) {
        doc.mask_channel = std::move(r.result_mask);
      } else if (r.traits.no_cropping) {
        // The geometry changed and no matching mask came back, so the old channel would no longer
        // line up with the picture.
        doc.mask_channel.reset();
      }
      // These commands move or resize every pixel: a selection's rectangle
      // would name another part of the new picture, or none of it, whether
      // or not a mask channel went along.
      if (r.traits.no_cropping) drop_selection();
    }
    doc.UpdateImageState();
    doc.SetModifiedFlag(true);
    bool fitted = false;
    platform::Profile& settings = *doc.app().settings;
    // Compares the size after UpdateImageState with the one recorded at the start. Turning 800 x
    // 600 into 600 x 800 refits the window; a command that keeps the size leaves it alone.
    if (settings.GetInt("Window", "FitAfterResize", 1) != 0 &&
        (doc.width != r.work_width || doc.height != r.work_height) && view) {
      view->SetContentSize(doc.width, doc.height);
      fitted = view->FitFrameToContent(settings.GetInt("Window", "AutoZoomAfterResize", 1) != 0);
    }
    if (fitted) {
      view->UpdateOtherViews();
    } else {
      doc.host().UpdateAllViews(nullptr);
    }
    doc.host().RefreshHistogram();
  }
  if (view) {
    view->RefreshPanes();
    view->InvalidateColourSwatches();
  }
  return kOk;
}

}  // namespace imageeditor
