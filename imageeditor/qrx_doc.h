// The document of one image window: the image, its display palette, the
// selection (rectangle and 8-bit mask), the floating selection, the mask
// channel, one level of undo (in memory or in temporary files), the busy
// guard, the file it came from, and the file, edit, selection, mask and
// channel commands.
//
// No window here: the views, the prompts, the main frame and the trash are
// reached through CQRXDocHost, and the operations of other parts of the
// editor through the service table of QrxAppState.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/qrx_app_state.h"

namespace imageeditor {

// Parts of an undo snapshot.
enum UndoPart : unsigned {
  kUndoImage = 1,
  kUndoSelection = 2,
  kUndoFloating = 4,
  kUndoMask = 8,
};

// Command ids of the document.
enum QrxDocCommand : int {
  kCmdFileSave = 57603,
  kCmdFileSaveAs = 57604,
  kCmdFileRevert = 32809,
  kCmdFileDelete = 32876,
  kCmdWindowDuplicate = 32865,
  kCmdImageInformation = 33242,
  kCmdEditUndo = 57643,
  kCmdSelectAll = 32946,
  kCmdSelectNone = 33204,
  kCmdSelectInvert = 32948,
  kCmdSelectFromMask = 33252,
  kCmdSelectLoad = 32949,
  kCmdSelectSave = 32950,
  kCmdSelectFeather = 33205,
  kCmdSelectTransparent = 33212,
  kCmdSelectOpacity = 33221,
  kCmdSelectFloat = 33206,
  kCmdSelectDefloat = 33207,
  kCmdEditClear = 57632,
  kCmdEditCopy = 57634,
  kCmdEditCut = 57635,
  kCmdPasteIntoSelection = 32819,
  kCmdMaskEdit = 32944,
  kCmdMaskDelete = 32945,
  kCmdMaskNewBlank = 33213,
  kCmdMaskFromImage = 33214,
  kCmdMaskFromSelection = 33215,
  kCmdMaskInvert = 33218,
  kCmdMaskLoad = 33216,
  kCmdMaskSave = 33217,
  kCmdImageArithmetic = 33314,
  kCmdSplitChannels = 33315,
  kCmdCombineChannels = 33316,
};

// A display palette as a list of colours. The screen is true colour, so
// documents have palettes only for images with a colour table.
struct DocPalette {
  bool is_default = false;  // the program-wide default palette
  std::vector<RgbColour> entries;
  bool operator==(const DocPalette&) const = default;
};

// The files the document's selection and mask dialogs ask for.
enum class FilePrompt { kLoadSelection, kSaveSelection, kLoadMask, kSaveMask };

// What the document needs of the windows around it. Every member has a
// quiet default, so a document works without any view.
class CQRXDocHost {
 public:
  virtual ~CQRXDocHost() = default;
  // Views of the document: all of them, with a rectangle as hint or none.
  virtual void UpdateAllViews(const DibRect* hint) {}
  // The active view, when it shows this document: the rectangle (or the
  // whole view) redrawn at once.
  virtual void RedrawImageRect(const DibRect* rect) {}
  virtual void MaskDisplayOff() {}
  // After an undo that changed the image size ("Window", "FitAfterResize").
  virtual void FitViewToImage() {}
  // After a revert ("Window", "AutoZoomOnNew").
  virtual void ZoomToFitOnRevert() {}
  virtual void RefreshHistogram() {}
  virtual void RedrawColourSwatches() {}
  virtual void TitleChanged() {}
  virtual ProgressSink* Progress() { return nullptr; }
  // The main frame: the new-file command (57600) that makes a document of
  // the pending image, and closing this document.
  virtual void SendNewFileCommand() {}
  virtual void CloseDocument() {}
  // The save-as prompt: `name` holds the suggestion; false when cancelled.
  virtual bool PromptSaveName(std::string* name, bool replace) { return false; }
  // The selection and mask file dialogs, starting in `folder`.
  virtual bool PromptFile(FilePrompt kind, const std::string& folder, std::string* path) {
    return false;
  }
  // Moves the file to the desktop's trash; 204 when there is no trash.
  virtual Status MoveToTrash(const std::string& path) { return kCannotDelete; }
  virtual void AddToRecentFiles(const std::string& path) {}
  virtual void RemoveFromRecentFiles(const std::string& path) {}
  // The open image documents (for the dialogs that choose a source).
  virtual std::vector<CQRXDoc*> OpenDocuments() { return {}; }
};

// The texts of the image information dialog.
struct ImageInformation {
  std::string width, height, bits, colours, path, modified, mask_channel, selection;
  std::string image_memory, selection_memory, mask_memory, undo_memory, total_memory;
  std::string format, compression, transparent_index;
};

// The document's one undo snapshot.
struct UndoSnapshot {
  bool valid = false;
  int mode = 0;  // 1 memory, 2 disk, 0 empty
  unsigned parts = 0;
  std::uint32_t height = 0, width = 0, bits = 0;
  bool grey = false;
  DibRect rect;  // empty: the whole image
  HDIB image;
  std::string image_file;
  bool selection_present = false;
  DibRect selection_rect;
  HDIB selection_mask;
  std::string selection_file;
  bool floating_present = false;
  HDIB floating_image;
  std::string floating_file;
  bool mask_present = false;
  HDIB mask_image;
  std::string mask_file;
};

bool IsEmptyRect(const DibRect& rect);

class CQRXDoc {
 public:
  CQRXDoc(QrxAppState& app, CQRXDocHost* host = nullptr);
  ~CQRXDoc();
  CQRXDoc(const CQRXDoc&) = delete;
  CQRXDoc& operator=(const CQRXDoc&) = delete;

  // --- Life and files.
  // The pending image of the main frame, or the new-image dialog.
  bool CreateNewImage();
  bool OnOpenDocument(const std::string& path);
  bool DoSave(const std::string* path, bool replace);
  bool DoFileSave();
  virtual bool SaveImage(const std::string& path, bool from_dialog);
  void OnFileRevert();
  void OnFileDelete();
  void OnWindowDuplicate();
  ImageInformation GetImageInformation() const;
  // The title an untitled document's save-as starts from.
  static std::string SuggestedSaveName(std::string_view title);

  // The stored form of an embedded image, and reading it back.
  std::string StoreArchive();
  void LoadArchive(std::string_view bytes);

  void UpdateImageState();
  Status BuildPalette(DocPalette* palette) const;
  bool IsBusy() const { return busy_ != 0 || job_running; }
  // Closing a window of a busy document is refused with the beep.
  bool CanCloseFrame();
  // Asks whether to save a modified image: true when its window may go
  // (saved, or No), false on Cancel or a save that failed.
  bool SaveModified();
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true);

  // --- Undo.
  void SaveUndo(bool take, const DibRect* rect, unsigned parts);
  Status GetUndoImage(HDIB* out, unsigned parts, DibRect* out_rect);
  void FreeUndo();
  void OnEditUndo();
  const UndoSnapshot& undo() const { return undo_; }

  // --- Selection.
  Status ClipSelectionToImage();
  int GetSelectionMaskAt(int x, int y) const;
  void RedrawImageRect(const DibRect* rect);
  Status FloatSelection();
  Status DefloatSelection(bool with_undo);

  // --- Commands.
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const { return id == kCmdMaskEdit && mask_editing; }
  // Runs a command; false for an id the document does not handle.
  bool OnCommand(int id);

  // --- State (members other parts of the editor work on directly).
  HDIB image;
  DocPalette palette;
  bool has_palette = false;
  std::uint32_t width = 0, height = 0, bits = 0;
  bool grey = false;
  int transparent_index = -1;
  int file_type = 0;
  int file_sub_type = 0;
  DibRect selection_rect;
  HDIB selection_mask;
  bool floating = false;
  HDIB floating_image;
  bool selection_changed = true;
  bool mask_editing = false;
  HDIB image_aside;
  std::uint32_t bits_aside = 0;
  bool grey_aside = false;
  HDIB mask_channel;
  bool job_running = false;
  // The caption and percentage of the job working on this image, built in
  // or plug-in, kept here for its window to show again when it comes back.
  std::string job_status_text;
  int job_percentage = -1;
  // Each job starts and ends with no progress of the last.
  void ForgetJobProgress() {
    job_status_text.clear();
    job_percentage = -1;
  }
  bool ShowsJobProgress() const { return IsBusy() && !job_status_text.empty(); }

  std::string path_name;  // empty: untitled
  std::string title;

  QrxAppState& app() { return *app_; }
  CQRXDocHost& host() { return *host_; }
  void RaiseBusy() { ++busy_; }
  void LowerBusy() { --busy_; }

 private:
  // Undo parts.
  bool SavePart(bool take, HDIB& member, HDIB* memory, std::string* file, const DibRect& rect,
                bool whole);
  Status LoadPart(HDIB* memory, const std::string& file, HDIB* out);
  Status RestorePart(HDIB& member, HDIB* memory, const std::string& file,
                     std::uint32_t expected_bits);
  std::string UndoFileName(std::string* name);

  // Commands.
  bool RefuseWhenBusy();
  void SelectAll();
  void SelectNone();
  void SelectInvert();
  void SelectFromMask();
  void LoadSelection();
  void SaveSelection();
  void Feather();
  void TransparentColour();
  void Opacity();
  void Clear();
  void Copy();
  void Cut();
  void PasteInto();
  void MaskEdit();
  void MaskDelete();
  // Ends mask editing: the picture aside comes back; the edited mask becomes
  // the mask channel, or is dropped without `keep_mask`.
  void EndMaskEditing(bool keep_mask);
  bool AskReplaceMask();
  HDIB& StoredMask() { return mask_editing ? image : mask_channel; }
  unsigned MaskUndoPart() const { return mask_editing ? kUndoImage : kUndoMask; }
  Status StoreNewMask(HDIB mask);
  void MaskNewBlank();
  void MaskFromImage();
  void MaskFromSelection();
  void MaskInvert();
  void MaskLoad();
  void MaskSave();
  void ImageArithmetic();
  void SplitChannels();
  void CombineChannels();
  std::string AskFolderFile(FilePrompt kind, const char* folder_key);

  QrxAppState* app_;
  CQRXDocHost default_host_;
  CQRXDocHost* host_;
  int busy_ = 0;
  bool modified_ = false;
  UndoSnapshot undo_;
};

}  // namespace imageeditor
