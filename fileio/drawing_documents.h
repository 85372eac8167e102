// The drawings the program holds, with or without a window, and the ways of
// opening one by its path: by name (archives go to the archive list),
// quietly or with the user, through a temporary copy when the file is open
// already, and detached for reference use by the symbol and overlay caches.
//
// Documents are headless: a window is asked of the GUI (DrawingFrames) only
// for a visible one. The quiet-open flag (SessionFlags().quiet_open) is set
// only for the time of one open and is always cleared before a call returns.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/export_flattening.h"

namespace document {
class DocumentReferences;
}

namespace fileio {

// One drawing held by the program.
struct OpenedDrawing {
  OpenedDrawing();
  ~OpenedDrawing();
  std::unique_ptr<document::COrvaneDoc> doc;
  std::unique_ptr<DrawingFileState> state;
  bool visible = false;
  // The drawing's references with the program's caches and picture loader,
  // given by the windows side when the drawing is shown. Held last, so it
  // goes before the document.
  std::unique_ptr<document::DocumentReferences> references;
};

// What the windows side gives the document set.
class DrawingFrames {
 public:
  virtual ~DrawingFrames() = default;
  // A frame for a drawing opened visibly (not maximised while the
  // quiet-open flag is set).
  virtual void ShowDrawing(OpenedDrawing& drawing) {}
  // A drawing is going away: its frames close.
  virtual void ForgetDrawing(OpenedDrawing& drawing) {}
  // A drawing opened by name that is open already: its frame comes to the
  // front instead of a second copy being read.
  virtual void ActivateDrawing(OpenedDrawing& drawing) {}
  // The archive list of an LZH or ZIP file.
  virtual void OpenArchive(const std::filesystem::path& path) {}
  virtual void AddToRecentFiles(const std::filesystem::path& path) {}
};

// Opens and closes the hidden documents of the reference caches; the
// document set is one, tests give fakes.
class ReferenceDocumentOpener {
 public:
  virtual ~ReferenceDocumentOpener() = default;
  // A detached, invisible document of the drawing at a local path, read with
  // the reference mode (1 symbol, 2 overlay); null when it cannot be had.
  virtual document::COrvaneDoc* OpenDetached(const std::filesystem::path& file, int reference_mode) = 0;
  // Empties and closes a document the opener gave.
  virtual void Close(document::COrvaneDoc* doc) = 0;
  // Every document held, the hidden reference documents included.
  virtual std::vector<const document::COrvaneDoc*> Documents() const = 0;
};

class DrawingDocuments : public ReferenceDocumentOpener, public ReferenceDrawingSource {
 public:
  explicit DrawingDocuments(DrawingFrames* frames = nullptr);
  ~DrawingDocuments() override;

  // Null puts back the frames that do nothing.
  void set_frames(DrawingFrames* frames) { frames_ = frames ? frames : &default_frames_; }
  DrawingFrames* frames() const { return frames_; }
  // The per-user folder of temporary copies (made with mode 0700 when it
  // does not exist). By default a folder of this user under the system's.
  void set_temporary_folder(std::filesystem::path folder) { temporary_folder_ = std::move(folder); }
  std::filesystem::path temporary_folder() const;

  // Opening by name: a path whose upper-cased extension contains "LZH" or
  // "ZIP" goes to the archive list and gives no document; a user's drawing
  // shown with this path already is activated and given back; any other
  // path opens visibly, added to the recent files, with the user unless the
  // caller opens quietly (a start with "nodialog").
  OpenedDrawing* OpenDocumentFile(const std::filesystem::path& path);
  OpenedDrawing* OpenDocumentByPath(const std::filesystem::path& path, bool interactive,
                                    bool visible, bool add_to_recent, int reference_mode);
  // 1 when a held drawing has this path (compared without regard to case).
  int IsDocumentOpen(const std::filesystem::path& path) const;
  // Whether a held drawing other than `doc` has this path, compared as
  // IsDocumentOpen compares: a save under that name would write over the
  // file the other drawing stands for.
  bool OtherDrawingHasPath(const document::COrvaneDoc& doc, const std::filesystem::path& path) const;
  // The user's drawing (reference mode 0) held with this path, or null.
  OpenedDrawing* FindUserDrawing(const std::filesystem::path& path) const;
  // Takes a drawing made elsewhere (a new, untitled one) into the set.
  OpenedDrawing* Adopt(std::unique_ptr<OpenedDrawing> drawing);
  // Opens a copy made in the temporary folder (prefix "VEL", extension
  // "MPZ", created exclusively; the render file ".MML" copied beside it),
  // gives the document the drawing's own path and marks it opened from a
  // copy. The copies are removed once the drawing is read, and on every
  // failure.
  OpenedDrawing* OpenDocumentViaTempCopy(const std::filesystem::path& path, bool interactive,
                                         bool visible, bool detach, bool add_to_recent,
                                         int reference_mode);
  // An invisible document without path or title, holding no block, overlay
  // or OLE references (nor symbol references for reference mode 1).
  OpenedDrawing* OpenDetachedDocument(const std::filesystem::path& path, int reference_mode);
  OpenedDrawing* OpenReferenceFile(const std::filesystem::path& path) {
    return OpenDetachedDocument(path, 1);
  }
  OpenedDrawing* OpenOverlayFile(const std::filesystem::path& path) {
    return OpenDetachedDocument(path, 2);
  }

  // Empties and closes a drawing; false when the set does not hold it.
  bool CloseDrawing(const document::COrvaneDoc* doc);
  OpenedDrawing* Find(const document::COrvaneDoc* doc);
  const std::vector<std::unique_ptr<OpenedDrawing>>& drawings() const { return drawings_; }

  // ReferenceDocumentOpener
  document::COrvaneDoc* OpenDetached(const std::filesystem::path& file, int reference_mode) override;
  void Close(document::COrvaneDoc* doc) override { CloseDrawing(doc); }
  std::vector<const document::COrvaneDoc*> Documents() const override;

  // ReferenceDrawingSource: a symbol drawing for the export flattening,
  // opened hidden through a temporary copy and closed with the handle.
  std::unique_ptr<HiddenDrawing> OpenHidden(const std::string& stored_path) override;

 private:
  OpenedDrawing* ReadInto(const std::filesystem::path& file, bool visible, int reference_mode);
  void Detach(OpenedDrawing* drawing, int reference_mode);

  DrawingFrames* frames_;
  DrawingFrames default_frames_;
  std::filesystem::path temporary_folder_;
  std::vector<std::unique_ptr<OpenedDrawing>> drawings_;
};

// A copy of a file made exclusively in `folder` under a new name "VEL" +
// six characters + `extension`; the copy's path, or empty on failure
// (nothing left behind).
std::filesystem::path MakeExclusiveCopy(const std::filesystem::path& source,
                                        const std::filesystem::path& folder,
                                        const std::string& extension);

}  // namespace fileio
