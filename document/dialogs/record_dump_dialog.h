// The record dump window: lists a run of records as text, searches the
// listing and copies it to the clipboard. Its size is kept between runs and
// it may only grow downwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace document {

class COrvaneDoc;

enum RecordDumpControl : int {
  kDumpList = 1103,
  kDumpStart = 1104,
  kDumpButton = 1105,
  kDumpEnd = 1106,
  kDumpSearchText = 1470,
  kDumpSearchLabel = 1549,
  kDumpSearchButton = 1578,
};

// What putting text on the clipboard came to.
enum class ClipboardResult { kOk, kCannotOpen, kCannotEmpty, kNoMemory };
// Puts CP932 text on the clipboard as plain text.
using ClipboardWriter = std::function<ClipboardResult(const std::string& cp932)>;
// The writer new dump windows take (the Qt layer installs the system's).
void SetDefaultClipboardWriter(ClipboardWriter writer);

struct WindowSize {
  int cx = 0;
  int cy = 0;
};

class CRecordDumpDlg : public ui::CCommandDialog {
 public:
  CRecordDumpDlg();

  // The run to list: `length` records from `records` (the end marker
  // included). The listing never reads beyond them.
  void SetRecords(const geometry::PrimitiveRecord* records, long length);
  void SetRange(long start, long end);
  void SetClipboardWriter(ClipboardWriter writer) { clipboard_ = std::move(writer); }

  // The window's size when it opens; OnInitDialog resizes it to the size
  // kept in the settings ("MpzDump" "cx", "cy").
  void SetInitialSize(WindowSize size) { initial_ = size; }
  WindowSize window_size() const { return saved_; }
  // The window took a new size: how far the controls move (dx, dy).
  WindowSize OnSize(WindowSize size);
  // The tracking limits: at least the initial size, never wider.
  WindowSize MinTrackSize() const { return initial_; }
  int MaxTrackWidth() const { return initial_.cx; }

  void OnDump();
  void OnTextSearch();
  // Double-click on the list.
  void OnCopyAll();

  const std::vector<std::string>& lines() const { return Control(kDumpList).items; }

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnCancel() override;

 private:
  const geometry::PrimitiveRecord* records_ = nullptr;
  long length_ = 0;
  long start_ = 0;
  long end_ = 0;
  WindowSize initial_;
  WindowSize saved_;
  ClipboardWriter clipboard_;
};

// Opens the dump window modally over the drawing's records `first` ..
// `end` - 1 (the typed "dump" and "list"); the window may list the whole
// array and its end marker, never beyond. The dialog's result.
int ShowRecordDump(const COrvaneDoc& document, long first, long end);

}  // namespace document
