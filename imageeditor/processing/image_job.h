// The road every image and colour command of an image view runs along.
//
// On the UI thread PrepareImageJob decides what part of the document the
// command works on (the floating selection, a copy of the selection
// rectangle, or the whole image with or without the mask channel) and lets
// the command ask for its parameters. One engine then runs on a worker
// thread (ImageJobRunner), FinishImageJob composites a rectangle-sized
// result back into a copy of the whole image, and ApplyImageJobResult puts
// the result into the document with undo, back on the UI thread.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "imageeditor/engine_progress.h"
#include "imageeditor/qrx_doc.h"

namespace platform {
class Profile;
class SettingsStore;
}  // namespace platform

namespace imageeditor {

// The program's preferences as a job's worker reads them: a copy taken on
// the UI thread when the job starts. The live ones may change while the
// job runs (another document's dialog, the preferences sheet), and the
// worker must neither see that change nor read them while they are written.
class JobSettings {
 public:
  // No copy: every read gives its default.
  JobSettings();
  explicit JobSettings(const platform::Profile& live);
  const platform::Profile& profile() const { return *profile_; }

 private:
  std::shared_ptr<platform::SettingsStore> store_;
  std::shared_ptr<const platform::Profile> profile_;
};

// How a result goes back into the document.
enum ApplyMode : std::uint8_t {
  kApplyFloating = 0,        // replaces the floating image
  kApplySelectionRect = 1,   // composited through the selection mask
  kApplyWholeImage = 2,      // replaces the image
  kApplyThroughMaskChannel = 3,
};

// What a command needs of the work area.
struct ImageJobTraits {
  bool palette_images_whole = false;  // below 24 bits and not grey: whole image
  // The engine recolours an image below 24 bits through its colour table,
  // grey ones included (which it makes colour ones): a table cannot be put
  // back through a selection or the mask channel, so the whole image.
  bool recolours_table = false;
  bool always_whole = false;
  bool whole_image = false;           // a floating selection is put down first
  bool no_cropping = false;           // floating selection or whole image, never the mask channel
  bool float_first = false;           // a fixed selection floats before the command
  bool browse_first = false;          // a browser chooses the command that runs
};

// The small part of the image view a job needs. Every member has a quiet
// default.
class ImageJobView {
 public:
  virtual ~ImageJobView() = default;
  virtual void SetContentSize(std::uint32_t width, std::uint32_t height) {}
  // True when the fit redrew this view already.
  virtual bool FitFrameToContent(bool auto_zoom) { return false; }
  // Every view of the document but this one.
  virtual void UpdateOtherViews() {}
  virtual void ShowImagePanes() {}
  virtual void RefreshPanes() {}
  virtual void InvalidateColourSwatches() {}
  virtual void ShowProgressText(const std::string& text) {}
  virtual void ShowProgress(int percent) {}
  virtual void MarqueeStale() {}
};

struct ImageJobRecord {
  int kind = 1;  // 1 image command, 2 colour command
  std::uint32_t command_id = 0;
  bool grey = false;
  std::uint32_t bits = 0;
  std::uint32_t work_width = 0, work_height = 0;
  Status status = kOk;
  // What the engine reads: the document's own image, floating image or
  // mask channel, or (apply mode 1) `source_copy`.
  const HDIB* source = nullptr;
  const HDIB* source_mask = nullptr;
  HDIB source_copy;
  HDIB result;
  HDIB result_mask;  // the source mask after a change of geometry
  ImageJobTraits traits;
  std::uint32_t chosen_command = 0;
  bool undo_taken = false;
  ApplyMode apply_mode = kApplyWholeImage;
  DibRect selection_rect;
  const HDIB* document_image = nullptr;
  const HDIB* selection_mask = nullptr;
  const HDIB* mask_channel = nullptr;
  CQRXDoc* document = nullptr;
  ImageJobView* view = nullptr;
  // The parameters the asking chose, read back by the worker.
  std::any parameters;
  // What the worker reads of the program's state instead of the program:
  // taken once the asking is done.
  JobSettings settings;
  DrawColours colours;
};

// What asking for parameters answers besides a failure status.
enum : Status { kRunJob = kOk, kAskingDidTheWork = kDoneByDialog };

// One kind of command (image or colour): its traits, its asking and the
// engine its worker runs. The menus fill one of these per kind.
struct ImageJobKind {
  int kind = 1;
  std::function<ImageJobTraits(std::uint32_t command)> traits;
  // 0 run, 100 cancelled, 10000 done by the asking, else an error.
  std::function<Status(ImageJobRecord&)> ask;
  // Runs on the worker: one engine from record.source into record.result.
  std::function<Status(ImageJobRecord&, EngineProgress&)> work;
};

// The UI-thread half of starting a job. Returns the record to hand to a
// worker, or none when the job ended here (busy document, cancel, error,
// or asking that did the work); every early end clears the busy flag. The
// record carries the settings and colours as they were after the asking.
std::unique_ptr<ImageJobRecord> PrepareImageJob(const ImageJobKind& kind, std::uint32_t command,
                                                CQRXDoc& doc, ImageJobView* view);

// The common end of every worker, after the engine: in apply mode 1 frees
// the rectangle copy and composites the result into a copy of the whole
// image (through the selection mask, times the mask channel's rectangle
// when there is one).
void FinishImageJob(ImageJobRecord& record);

// The UI thread's handling of a finished job: clears the busy flag and puts
// the result into the document with undo. Returns the job's status.
Status ApplyImageJobResult(std::unique_ptr<ImageJobRecord> record);

// Runs the whole worker side in the calling thread: engine, FinishImageJob.
void RunImageJobWork(const ImageJobKind& kind, ImageJobRecord& record, EngineProgress& progress);

}  // namespace imageeditor
