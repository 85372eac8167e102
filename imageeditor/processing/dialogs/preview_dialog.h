// The base of every parameter dialog that shows its effect live: a small
// preview box with the effect applied to a scaled copy of the work image,
// recomputed a whole number of 250 ms ticks after the last change, and the
// live preview that puts the effect at full size into the document until
// the dialog closes.
//
// No window here: the window side calls Tick() from its timer while
// timer_running() says so, and draws preview_image() centred in the box.
#pragma once

#include <cstdint>

#include "imageeditor/dib.h"
#include "ui/dialog_model.h"

namespace imageeditor {

class CQRXDoc;

// Control ids the parameter dialogs share.
enum PreviewControl : int { kPreviewBox = 1019, kPreviewButton = 1212, kHelpButtonId = 57670 };

// The size a width x height picture takes in a box, keeping its aspect
// ratio (the box's limiting side filled, computed in single precision and
// truncated). Never below 1 pixel either way: a 200 x 1 source still makes
// a picture.
void FitPreviewSize(std::uint32_t width, std::uint32_t height, int box_width, int box_height,
                    std::uint32_t* fit_width, std::uint32_t* fit_height);

// Where a picture of `size` starts inside a box of `box` pixels (one axis):
// centred when the difference is more than 1, else at the box's edge.
int PreviewOffset(int box, int size);

// The scaled copy: resampled for 24-bit and grey images, resized by the
// nearest pixel otherwise.
Status ScaleForPreview(const HDIB& source, HDIB* out, std::uint32_t width, std::uint32_t height);

class CPreviewDlg : public ui::DialogModel {
 public:
  explicit CPreviewDlg(const ui::DialogTemplate& dialog_template);
  ~CPreviewDlg() override;

  // Set by the asker before the dialog opens. Without a document, or with
  // apply mode -1, there is no live preview.
  CQRXDoc* m_pDocument = nullptr;
  int m_nApplyMode = -1;
  const HDIB* m_hSourceDIB = nullptr;

  // The box in pixels (its frame included); the window side sets it from
  // the control's size before opening.
  int box_pixel_width = 124, box_pixel_height = 124;

  // The effect: runs the dialog's engine on `source` into `result` without
  // progress. An empty result (or a failure, reported) shows the source.
  virtual void ApplyToPreview(const HDIB& source, HDIB* result) {}

  // A setting changed: the preview is stale and the tick count starts again.
  void RequestPreviewUpdate();
  // One timer tick (250 ms). True when it recomputed the preview.
  bool Tick();
  bool timer_running() const { return timer_running_; }
  bool preview_stale() const { return stale_; }
  int tick_count() const { return tick_count_; }

  // Builds the preview from a source and starts the timer.
  void InitPreview(const HDIB* source, int delay_ticks);
  void ReleasePreview();

  // "ﾌﾟﾚﾋﾞｭｰ(&P)": the effect at full size in the document. Its status.
  Status OnPreview();
  // Puts the document's own image back; true when there was one to put.
  bool RestoreDocumentImage();
  bool live_preview_on() const { return static_cast<bool>(saved_image_); }

  // What the box shows: the effect on the scaled source (or the source);
  // empty when the first scaling failed. Changes bump the position of the
  // box control, so a window mirroring the model repaints it.
  const HDIB& preview_image() const { return preview_image_; }
  int box_width() const { return box_width_; }
  int box_height() const { return box_height_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int id) override;
  // The preview's scaled source (derived dialogs that sample on it).
  const HDIB& preview_source() const { return preview_source_; }

 private:
  // Shrinks a result that no longer fits the box; falls back to the source.
  void FitPreviewToFrame(HDIB* result);
  void Show(HDIB result);
  void Closed();

  HDIB preview_source_;
  HDIB preview_image_;
  HDIB saved_image_;
  bool stale_ = false;
  bool timer_running_ = false;
  int tick_count_ = 0;
  int delay_ticks_ = 1;
  int box_width_ = 0, box_height_ = 0;
  int repaint_count_ = 0;
};

}  // namespace imageeditor
