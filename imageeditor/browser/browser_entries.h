// The entries of a browsed folder in display order, with the selection
// model every browser view and command uses: the click rule, the list
// services, the transfer list of drag and drop, and select, find and find
// next. The browser document holds one and tells its views through the
// observer what to redraw.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "imageeditor/browser/thumbnail_entry.h"

namespace imageeditor {

// What the list tells the document's views.
class BrowserEntryObserver {
 public:
  virtual ~BrowserEntryObserver() = default;
  virtual void RedrawEntry(int index) {}     // hint 1
  virtual void ShowEntry(int index) {}       // hint 5
  virtual void SelectionChanged() {}         // the status bar's panes
  virtual void CacheModified() {}            // the album must be written again
};

// Flags of ApplyClick.
enum ClickFlags : unsigned { kClickShift = 4, kClickCtrl = 8 };
// Flags of the list moves.
enum EntryMoveFlags : unsigned {
  kInsertAfter = 1,      // InsertTransferEntries: after the position
  kMoveCopies = 2,       // copies, not the entries themselves
  kCutDeletes = 4,       // CutSelectedEntries: the entries are dropped
};
enum SelectMode : int { kSelect = 1, kDeselect = 2, kToggle = 3 };

// Entries shared by drag and drop between folders (the application has one).
using TransferList = std::vector<EntryPtr>;

class BrowserEntryList {
 public:
  BrowserEntryList() = default;
  BrowserEntryList(const BrowserEntryList&) = delete;
  BrowserEntryList& operator=(const BrowserEntryList&) = delete;

  void SetObserver(BrowserEntryObserver* observer) { observer_ = observer; }

  int size() const { return static_cast<int>(entries_.size()); }
  bool IsValidIndex(int index) const { return index >= 0 && index < size(); }
  CThumbnailEntry* GetEntry(int index) const {
    return IsValidIndex(index) ? entries_[static_cast<std::size_t>(index)].get() : nullptr;
  }
  EntryPtr GetEntryPtr(int index) const {
    return IsValidIndex(index) ? entries_[static_cast<std::size_t>(index)] : nullptr;
  }
  int GetIndexOfEntry(const CThumbnailEntry* entry) const;
  // Appends (the album reader): the first entry into an empty list becomes
  // selected and current.
  void Append(EntryPtr entry);
  void Clear();
  // The same entries in a new order (the sort): selections stay with their
  // entries, the current entry keeps its focus. False (nothing changed)
  // when `order` does not hold exactly the list's entries.
  bool Reorder(std::vector<EntryPtr> order);

  int current() const { return current_; }
  void set_current(int index) { current_ = index; }
  int selected_count() const { return selected_count_; }
  bool anchor() const { return anchor_; }

  // --- Selection.
  void SetPendingClick(int index) { pending_ = index; }
  int pending_click() const { return pending_; }
  void ApplyClick(unsigned flags);
  // +1, -1 or 0 (no change); the selected count is the caller's.
  int SetEntrySelected(int index, int mode);
  // The change of the selected count over [first, last] (mode 1 or 2).
  int SetRangeSelected(int first, int last, int mode);
  // Deselects everything; the count becomes 0.
  void DeselectAll();
  int GetFirstSelected() const;
  int GetLastSelected() const;
  int GetNextSelected(int index) const;
  int GetSelectedCount() const { return selected_count_; }
  bool IsEntrySelected(int index) const;

  // --- Names, compared exactly.
  bool ContainsFileName(std::string_view name) const;
  CThumbnailEntry* FindEntryByName(std::string_view name) const;

  // --- Moves.
  void RemoveEntryAt(int index);
  void RemoveEntry(const CThumbnailEntry* entry);
  // Takes every selected entry out (dropped with kCutDeletes); the entry now
  // at the first index (or the last) becomes the one selected. The first and
  // last index that were selected, (0, 0) when none was.
  std::pair<int, int> CutSelectedEntries(unsigned flags);
  void CopySelectedToTransfer(TransferList& transfer, unsigned flags) const;
  // Inserts the transfer entries whose names the list does not hold yet at
  // `position` (-1: at the head); they become the selection. The first and
  // last index inserted, (0, 0) when nothing was.
  std::pair<int, int> InsertTransferEntries(const TransferList& transfer, int position,
                                            unsigned flags);

  // --- Select, find and find next. Criteria: 0 file name, 1 extension,
  // 2 width, 3 height, 4 bits per pixel (the text read as atoi reads it).
  // False when nothing matched: the previous current entry is selected
  // alone again and message 63521 shown.
  bool SelectByCriterion(int criterion, const std::string& text);
  void StartFind(const std::string& text, bool match_case);
  // F3: the next entry whose name holds the search text. False when none
  // does: 63522 (from the start) or 63523 shown, the search text emptied.
  bool FindNext();
  const std::string& search_text() const { return search_text_; }
  int last_found() const { return last_found_; }
  bool match_case() const { return match_case_; }

  // The album's state.
  bool read_only = false;
  bool modified = false;
  void SetCacheModified(bool flag);

 private:
  void Redraw(int index);
  std::vector<EntryPtr> entries_;
  BrowserEntryObserver* observer_ = nullptr;
  int current_ = 0;
  int selected_count_ = 0;
  bool anchor_ = false;
  int pending_ = -1;
  std::string search_text_;
  int last_found_ = -1;
  bool match_case_ = false;
};

// The browser's numbered texts (messages, progress texts, captions).
std::string BrowserString(int id);
enum BrowserStringId : int {
  kMsgFileNameInUse = 1988,
  kMsgCannotDeleteFile = 63500,
  kMsgCannotRename = 63502,
  kMovingFiles = 63506,
  kCopyingFiles = 63507,
  kSortSheetCaption = 63513,
  kReadingFiles = 63517,
  kSavingFiles = 63518,
  kMsgNoSelectionMatch = 63521,
  kMsgNoMatch = 63522,
  kMsgNoFurtherMatch = 63523,
  kChooseFolderTitle = 15016,
};

}  // namespace imageeditor
