/*
 * Keeps two versions of an effect on show while a parameter dialog is open. The small one is
 * computed from a source scaled once to the box, then recomputed by Tick() after
 * RequestPreviewUpdate() has marked it stale. The full-size one is swapped into the document by
 * OnPreview(), with the document's own image parked in saved_image_ until RestoreDocumentImage()
 * moves it back. Closing by either button, and the destructor, go through that restore, so the
 * document has to outlive a dialog whose live preview is on.
 */
#include "imageeditor/processing/dialogs/preview_dialog.h"

#include <algorithm>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/qrx_doc.h"

namespace imageeditor {

// Compares the height the picture would need at full box width with the height available. In a 120
// x 120 box, 160 x 100 has aspect 1.6 and needs 75 rows, giving 120 x 75; 100 x 160 would need
// 192, so the height limits and it becomes 75 x 120. Small pictures are enlarged the same way.
void FitPreviewSize(std::uint32_t width, std::uint32_t height, int box_width, int box_height,
                    std::uint32_t* fit_width, std::uint32_t* fit_height) {
  const float aspect = height ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  float w, h;
  if (static_cast<float>(box_height) >= static_cast<float>(box_width) / aspect) {
    w = static_cast<float>(box_width);
    h = static_cast<float>(box_width) / aspect;
  } else {
    w = aspect * static_cast<float>(box_height);
    h = static_cast<float>(box_height);
  }
  // Truncation alone gives 0 for a line of pixels, and nothing scales to 0.
  *fit_width = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::max(w, 0.0f)));
  *fit_height = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::max(h, 0.0f)));
}

// A box of 120 and a size of 75 give 22. A picture larger than the box gets 0 rather than a
// negative start.
int PreviewOffset(int box, int size) { return box - size > 1 ? (box - size) / 2 : 0; }

Status ScaleForPreview(const HDIB& source, HDIB* out, std::uint32_t width, std::uint32_t height) {
  const DibLayout layout = LayoutOf(source);
  if (!layout.valid) return kBadArgument;
  if (layout.bits == 24 || (layout.bits == 8 && IsDIBGreyScaled(source)))
    return ResampleDIB(nullptr, source, out, width, height);
  return ResizeDIB(source, out, static_cast<std::uint16_t>(width),
                   static_cast<std::uint16_t>(height));
}

CPreviewDlg::CPreviewDlg(const ui::DialogTemplate& dialog_template)
    : ui::DialogModel(dialog_template) {}

CPreviewDlg::~CPreviewDlg() { RestoreDocumentImage(); }

void CPreviewDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  InitPreview(m_hSourceDIB, 1);
}

void CPreviewDlg::InitPreview(const HDIB* source, int delay_ticks) {
  preview_source_.reset();
  preview_image_.reset();
  // Two pixels on each side are kept for frame and margin, so the default 124 leaves 120.
  box_width_ = box_pixel_width - 4;
  box_height_ = box_pixel_height - 4;
  if (source && *source) {
    const DibLayout layout = LayoutOf(*source);
    std::uint32_t w = 0, h = 0;
    FitPreviewSize(layout.width, layout.height, box_width_, box_height_, &w, &h);
    // A failed scaling leaves the box white; the dialog works on.
    ScaleForPreview(*source, &preview_source_, w, h);
  }
  if (preview_source_) {
    HDIB result;
    ApplyToPreview(preview_source_, &result);
    Show(std::move(result));
  }
  timer_running_ = true;
  tick_count_ = 0;
  delay_ticks_ = delay_ticks;
  stale_ = false;
}

// Stopping the timer first makes later Tick() calls return at once.
void CPreviewDlg::ReleasePreview() {
  timer_running_ = false;
  preview_source_.reset();
  preview_image_.reset();
}

void CPreviewDlg::RequestPreviewUpdate() {
  stale_ = true;
  tick_count_ = 0;
}

// The count has to exceed delay_ticks_: with a delay of 1, the first tick after a change only
// counts and the second recomputes. Each new request sets the count back to 0, so a run of quick
// changes costs one computation.
bool CPreviewDlg::Tick() {
  if (!timer_running_) return false;
  ++tick_count_;
  if (delay_ticks_ >= tick_count_) return false;
  tick_count_ = 0;
  if (!stale_) return false;
  // While the effect runs, a nested Tick() returns at once. stale_ is cleared before the
  // computation, so a request arriving during it is kept for a later tick.
  timer_running_ = false;
  stale_ = false;
  if (preview_source_) {
    HDIB result;
    ApplyToPreview(preview_source_, &result);
    Show(std::move(result));
  }
  timer_running_ = true;
  return true;
}

// An effect may enlarge its picture: a 240 x 75 result in a 120 x 120 box is shrunk to 120 x 37.
// An unusable result is emptied, which makes Show() fall back to the scaled source.
void CPreviewDlg::FitPreviewToFrame(HDIB* result) {
  if (!*result) return;
  const DibLayout layout = LayoutOf(*result);
  if (!layout.valid) {
    result->reset();
    return;
  }
  if (static_cast<int>(layout.width) <= box_width_ && static_cast<int>(layout.height) <= box_height_)
    return;
  std::uint32_t w = 0, h = 0;
  FitPreviewSize(layout.width, layout.height, box_width_, box_height_, &w, &h);
  HDIB scaled;
  if (Failed(ScaleForPreview(*result, &scaled, w, h))) {
    result->reset();
    return;
  }
  *result = std::move(scaled);
}

void CPreviewDlg::Show(HDIB result) {
  FitPreviewToFrame(&result);
  preview_image_ = result ? std::move(result) : preview_source_;
  // The counter rises even when the source is shown again, so a window comparing positions sees
  // each call as a change.
  SetPosition(kPreviewBox, ++repaint_count_);
}

Status CPreviewDlg::OnPreview() {
  if (!m_pDocument || m_nApplyMode < 0 || !m_hSourceDIB) return kOk;
  CQRXDoc& doc = *m_pDocument;
  // Undo an earlier live preview first; otherwise its result would be saved below as the
  // document's own image.
  RestoreDocumentImage();
  HDIB result;
  ApplyToPreview(*m_hSourceDIB, &result);
  if (!result || result == *m_hSourceDIB) return kOk;
  switch (m_nApplyMode) {
    case 0:
      saved_image_ = std::move(doc.floating_image);
      doc.floating_image = std::move(result);
      break;
    // The result covers only the selection, so it is blended through the mask into a duplicate.
    // The original stays whole for saved_image_, and a failed duplication returns before the
    // document is touched.
    case 1: {
      HDIB copy;
      const Status status = DuplicateGlobalBlock(doc.image, &copy);
      if (Failed(status)) {
        ReportError(status);
        return status;
      }
      // A result of another size than the rectangle leaves the copy as it
      // was.
      BlendDIBWithMask(copy, result, doc.selection_mask, doc.selection_rect.left,
                       doc.selection_rect.top, false);
      saved_image_ = std::move(doc.image);
      doc.image = std::move(copy);
      break;
    }
    default:
      saved_image_ = std::move(doc.image);
      doc.image = std::move(result);
      break;
  }
  doc.UpdateImageState();
  doc.host().UpdateAllViews(nullptr);
  return kOk;
}

bool CPreviewDlg::RestoreDocumentImage() {
  if (!m_pDocument || m_nApplyMode < 0 || !saved_image_) return false;
  if (m_nApplyMode == 0)
    m_pDocument->floating_image = std::move(saved_image_);
  else
    m_pDocument->image = std::move(saved_image_);
  // An empty saved_image_ means no live preview, so a second restore, such as the destructor's
  // after a close, does nothing.
  saved_image_.reset();
  return true;
}

void CPreviewDlg::OnCommand(int id) {
  if (id == kPreviewButton) OnPreview();
}

void CPreviewDlg::Closed() {
  // The document must hold its own image for the job to start from. The
  // views are told too: settings that change nothing start no job, whose
  // result would otherwise have replaced the preview they show.
  if (RestoreDocumentImage()) {
    m_pDocument->UpdateImageState();
    m_pDocument->host().UpdateAllViews(nullptr);
  }
  timer_running_ = false;
}

void CPreviewDlg::OnOK() {
  ui::DialogModel::OnOK();
  // The base handler can leave the dialog open; the live preview then stays in place.
  if (!is_open()) Closed();
}

void CPreviewDlg::OnCancel() {
  if (RestoreDocumentImage()) {
    m_pDocument->UpdateImageState();
    m_pDocument->host().UpdateAllViews(nullptr);
  }
  timer_running_ = false;
  ui::DialogModel::OnCancel();
}

}  // namespace imageeditor
