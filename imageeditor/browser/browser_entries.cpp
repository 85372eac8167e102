/*
 * Keeps a folder's entries in display order together with the current entry, the selection and the
 * find position, and holds the browser's message texts. Selection changes mostly follow one route:
 * SetPendingClick stores an index, then ApplyClick consumes it, moves the current entry and
 * updates the flags, the count and the observer. The selected count is kept apart from the
 * entries' own flags, so code that changes a flag must also adjust the count. Find and criterion
 * selection drive the same click route, while cut, copy and insert exchange entries with a
 * transfer list.
 */
#include "imageeditor/browser/browser_entries.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/user_services.h"

namespace imageeditor {

// An id without a case gives an empty string.
std::string BrowserString(int id) {
  switch (id) {
    case kMsgFileNameInUse:
      return "このﾌｧｲﾙ名はすでに使用されています。 存在するﾌｧｲﾙに上書きしますか?";
    case kMsgCannotDeleteFile: return "元のﾌｧｲﾙを削除することができません。";
    case kMsgCannotRename: return "ﾌｧｲﾙの名前を変更している時にｴﾗｰが発生しました。";
    case kMovingFiles: return "ﾌｧｲﾙを移動しています";
    case kCopyingFiles: return "ﾌｧｲﾙをｺﾋﾟｰしています";
    case kChooseFolderTitle: return "ﾌｫﾙﾀﾞの選択";
    case kSortSheetCaption: return "ｻﾑﾈｲﾙの並べ替え";
    case kReadingFiles: return "ﾌｧｲﾙを読み込んでいます";
    case kSavingFiles: return "ﾌｧｲﾙを保存しています";
    case kMsgNoSelectionMatch: return "指定した選択項目は見つかりませんでした。";
    case kMsgNoMatch: return "一致するﾃﾞｰﾀはありません。";
    case kMsgNoFurtherMatch: return "他に一致するﾃﾞｰﾀはありません。";
    default: return {};
  }
}

namespace {

void Inform(int id) {
  platform::UserServices().MessageBox(BrowserString(id), "",
                                      platform::kMbOk | platform::kMbIconInformation);
}

// The number atoi reads: leading blanks, a sign and digits; 0 without.
long long AtoiValue(const std::string& text) {
  // strtoll sets errno only on failure, so an old ERANGE has to be cleared before the call.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return value < 0 ? INT_MIN : INT_MAX;
  // A number that fits long long but not int is clamped: "5000000000" gives 2147483647, while
  // "24abc" gives 24 and an empty text 0.
  return std::clamp<long long>(value, INT_MIN, INT_MAX);
}

}  // namespace

int BrowserEntryList::GetIndexOfEntry(const CThumbnailEntry* entry) const {
  for (int i = 0; i < size(); ++i)
    if (entries_[static_cast<std::size_t>(i)].get() == entry) return i;
  return -1;
}

void BrowserEntryList::Append(EntryPtr entry) {
  if (!entry) return;
  const bool first = entries_.empty();
  // Overwrites the flag the entry arrived with, so that it agrees with selected_count_. An entry
  // appended to a non-empty list is never selected.
  entry->selected = first ? 1 : 0;
  entries_.push_back(std::move(entry));
  if (first) {
    current_ = 0;
    selected_count_ = 1;
    anchor_ = true;
  }
}

// Resets every index into the list along with the entries. The search text, the modified flag and
// the observer stay, and the observer is not told.
void BrowserEntryList::Clear() {
  entries_.clear();
  current_ = 0;
  selected_count_ = 0;
  anchor_ = false;
  pending_ = -1;
  last_found_ = -1;
}

// Compares the two lists as sorted pointers, so the same objects must come back, not equal copies;
// a null, missing or foreign entry makes the order fail before anything changes.
bool BrowserEntryList::Reorder(std::vector<EntryPtr> order) {
  if (order.size() != entries_.size()) return false;
  std::vector<const CThumbnailEntry*> before, after;
  for (const EntryPtr& e : entries_) before.push_back(e.get());
  for (const EntryPtr& e : order) after.push_back(e.get());
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  if (before != after) return false;
  // The current entry is remembered by pointer because its index changes with the order; it must
  // be fetched before entries_ is replaced.
  const CThumbnailEntry* current = GetEntry(current_);
  entries_ = std::move(order);
  if (current) current_ = GetIndexOfEntry(current);
  // The find position is an index into the old order, so the next find starts again from the first
  // entry.
  last_found_ = -1;
  return true;
}

void BrowserEntryList::Redraw(int index) {
  if (observer_ && IsValidIndex(index)) observer_->RedrawEntry(index);
}

// The observer is told each time the flag is set, even if it was set already; clearing it is
// silent.
void BrowserEntryList::SetCacheModified(bool flag) {
  modified = flag;
  if (flag && observer_) observer_->CacheModified();
}

// Returns the change for the caller to add to selected_count_; ignoring it leaves the count wrong
// unless the caller sets the count itself. An invalid index or an unchanged state gives 0 and no
// redraw.
int BrowserEntryList::SetEntrySelected(int index, int mode) {
  CThumbnailEntry* entry = GetEntry(index);
  if (!entry) return 0;
  const bool was = entry->selected != 0;
  const bool now = mode == kSelect ? true : mode == kDeselect ? false : !was;
  if (was == now) return 0;
  entry->selected = now ? 1 : 0;
  Redraw(index);
  return now ? 1 : -1;
}

int BrowserEntryList::SetRangeSelected(int first, int last, int mode) {
  if (last < first) return 0;
  // The range is cut to the list, so the -1 that the selection searches return for "none" does no
  // harm here.
  first = std::max(first, 0);
  last = std::min(last, size() - 1);
  int change = 0;
  for (int i = first; i <= last; ++i) change += SetEntrySelected(i, mode);
  return change;
}

void BrowserEntryList::DeselectAll() {
  selected_count_ += SetRangeSelected(0, size() - 1, kDeselect);
  selected_count_ = 0;
}

int BrowserEntryList::GetFirstSelected() const {
  for (int i = 0; i < size(); ++i)
    if (entries_[static_cast<std::size_t>(i)]->selected) return i;
  return -1;
}

int BrowserEntryList::GetLastSelected() const {
  for (int i = size(); i-- > 0;)
    if (entries_[static_cast<std::size_t>(i)]->selected) return i;
  return -1;
}

// Starting with -1 and passing each result back in visits the selected entries in order until -1
// comes back.
int BrowserEntryList::GetNextSelected(int index) const {
  for (int i = std::max(index + 1, 0); i < size(); ++i)
    if (entries_[static_cast<std::size_t>(i)]->selected) return i;
  return -1;
}

bool BrowserEntryList::IsEntrySelected(int index) const {
  const CThumbnailEntry* entry = GetEntry(index);
  return entry && entry->selected != 0;
}

// Works on the index left by SetPendingClick and clears it first, so one pending click is applied
// at most once. An index outside the list leaves selection and current entry as they were.
void BrowserEntryList::ApplyClick(unsigned flags) {
  if (pending_ == -1) return;
  const int c = pending_;
  pending_ = -1;
  if (!IsValidIndex(c)) return;
  const int old = current_;
  current_ = c;
  if (flags & kClickCtrl) {
    // The last selected entry cannot be deselected this way.
    selected_count_ += SetEntrySelected(c, selected_count_ > 1 ? kToggle : kSelect);
    anchor_ = true;
  } else if (flags & kClickShift) {
    int f = GetFirstSelected();
    int l = GetLastSelected();
    // A run without gaps has l - f equal to the count less 1. With 2, 3 and 5 selected, 5 - 2 = 3
    // reaches the count of 3, which shows a gap. An empty selection gives f = l = -1 and a count
    // of 0, so it also restarts from the old current entry.
    if (l - f >= selected_count_) {
      // The selection has gaps: it starts again from the old current entry.
      selected_count_ += SetRangeSelected(f, l, kDeselect);
      f = l = IsValidIndex(old) ? old : c;
    }
    // anchor_ tells which end of the run stays fixed: true for the first entry, false for the
    // last. With 3 to 5 selected and true, a click on 7 gives 3 to 7, a click on 4 gives 3 to 4.
    if (anchor_) {
      if (c > l) {
        selected_count_ += SetRangeSelected(l, c, kSelect);
      } else if (c <= f) {
        // The click crossed the fixed end, so the run flips: with 3 to 5 selected, a click on 1
        // leaves 1 to 3, and entry 3 is now the fixed last end.
        selected_count_ += SetRangeSelected(f, l, kDeselect);
        selected_count_ += SetRangeSelected(c, f, kSelect);
        anchor_ = false;
      } else if (c < l) {
        selected_count_ += SetRangeSelected(c + 1, l, kDeselect);
        // The clicked entry was selected already, so SetEntrySelected did not redraw it, yet it
        // has just become the current one.
        Redraw(c);
      }
    } else {
      if (c < f) {
        selected_count_ += SetRangeSelected(c, f, kSelect);
      } else if (c >= l) {
        // The mirror of the flip above: with 3 to 5 selected and 5 fixed, a click on 7 leaves 5 to
        // 7 and fixes the first end again.
        selected_count_ += SetRangeSelected(f, l, kDeselect);
        selected_count_ += SetRangeSelected(l, c, kSelect);
        anchor_ = true;
      } else if (c > f) {
        selected_count_ += SetRangeSelected(f, c - 1, kDeselect);
        Redraw(c);
      }
    }
  } else {
    DeselectAll();
    SetEntrySelected(c, kSelect);
    selected_count_ = 1;
    anchor_ = true;
  }
  // The old entry may keep its selection flag, but it is no longer current and has to be drawn
  // again.
  Redraw(old);
  if (observer_) observer_->SelectionChanged();
}

bool BrowserEntryList::ContainsFileName(std::string_view name) const {
  return FindEntryByName(name) != nullptr;
}

CThumbnailEntry* BrowserEntryList::FindEntryByName(std::string_view name) const {
  // Names compare as the file system compares them: exactly, so that
  // "a.bmp" and "A.BMP" stay two files.
  for (const EntryPtr& entry : entries_)
    if (entry->file_name == name) return entry.get();
  return nullptr;
}

void BrowserEntryList::RemoveEntryAt(int index) {
  if (!IsValidIndex(index)) return;
  if (entries_[static_cast<std::size_t>(index)]->selected) --selected_count_;
  entries_.erase(entries_.begin() + index);
  // Keeps current_ on the same entry when an earlier one goes: current 3 becomes 2 after index 1
  // is removed. If the current entry itself goes, the next one takes its index, or the new last
  // one at the end of the list. No other entry is selected in its place.
  if ((index < current_ || current_ >= size()) && current_ > 0) --current_;
  SetCacheModified(true);
}

// An entry that is not in the list yields -1, which RemoveEntryAt ignores.
void BrowserEntryList::RemoveEntry(const CThumbnailEntry* entry) {
  RemoveEntryAt(GetIndexOfEntry(entry));
}

std::pair<int, int> BrowserEntryList::CutSelectedEntries(unsigned flags) {
  const int first = GetFirstSelected();
  if (entries_.empty() || first < 0) return {0, 0};
  // Must be read before the loop below, which moves the kept pointers out of entries_ and leaves
  // nulls behind.
  const int last = GetLastSelected();
  std::vector<EntryPtr> kept;
  kept.reserve(entries_.size());
  for (EntryPtr& entry : entries_)
    if (!entry->selected) kept.push_back(std::move(entry));
  // Without kCutDeletes the entries live on in the transfer list that
  // shares them; with it the list's share is dropped here.
  (void)flags;
  entries_ = std::move(kept);
  selected_count_ = 0;
  SetCacheModified(true);
  if (!entries_.empty()) {
    pending_ = std::min(first, size() - 1);
    // Set before ApplyClick so that the old index it redraws lies within the shortened list.
    // Cutting 2 and 3 out of six entries selects index 2, which was index 4 before.
    current_ = pending_;
    ApplyClick(0);
  } else {
    current_ = 0;
  }
  return {first, last};
}

// The transfer list is emptied first, even when nothing is selected. Without kMoveCopies it shares
// the entry objects with this list, so a change to one shows in both.
void BrowserEntryList::CopySelectedToTransfer(TransferList& transfer, unsigned flags) const {
  transfer.clear();
  for (const EntryPtr& entry : entries_) {
    if (!entry->selected) continue;
    if (flags & kMoveCopies) {
      auto copy = std::make_shared<CThumbnailEntry>();
      copy->CopyFrom(*entry);
      transfer.push_back(std::move(copy));
    } else {
      transfer.push_back(entry);
    }
  }
}

std::pair<int, int> BrowserEntryList::InsertTransferEntries(const TransferList& transfer,
                                                             int position, unsigned flags) {
  std::vector<EntryPtr> fresh;
  for (const EntryPtr& entry : transfer) {
    if (!entry || ContainsFileName(entry->file_name)) continue;
    // Names must also be unique within the transfer itself; the first entry with a name wins.
    bool twice = false;
    for (const EntryPtr& other : fresh)
      if (other->file_name == entry->file_name) twice = true;
    if (twice) continue;
    if (flags & kMoveCopies) {
      auto copy = std::make_shared<CThumbnailEntry>();
      copy->CopyFrom(*entry);
      fresh.push_back(std::move(copy));
    } else {
      fresh.push_back(entry);
    }
  }
  if (fresh.empty()) return {0, 0};
  // The inserted entries become the selection, whatever was selected.
  DeselectAll();
  int at = 0;
  // A negative position means the head even with kInsertAfter. Others are clamped: in a list of 4,
  // position 5 inserts at the end, index 4.
  if (position >= 0) at = std::clamp((flags & kInsertAfter) ? position + 1 : position, 0, size());
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    fresh[i]->selected = 1;
    entries_.insert(entries_.begin() + at + static_cast<int>(i), fresh[i]);
  }
  const int last = at + static_cast<int>(fresh.size()) - 1;
  selected_count_ = static_cast<int>(fresh.size());
  current_ = at;
  anchor_ = true;
  // Everything from the insertion point on has moved, so it is all redrawn, not just the new
  // entries.
  for (int i = at; i < size(); ++i) Redraw(i);
  SetCacheModified(true);
  if (observer_) observer_->SelectionChanged();
  return {at, last};
}

bool BrowserEntryList::SelectByCriterion(int criterion, const std::string& text) {
  const int remembered = current_;
  DeselectAll();
  // Only the numeric criteria read the text as a number; an unknown criterion matches nothing and
  // ends in the message below.
  const long long number = criterion >= 2 ? AtoiValue(text) : 0;
  int first = -1;
  for (int i = 0; i < size(); ++i) {
    const CThumbnailEntry& e = *entries_[static_cast<std::size_t>(i)];
    bool match = false;
    switch (criterion) {
      case 0: match = EqualsNoCase(e.file_name, text); break;
      case 1: match = EqualsNoCase(e.GetExtension(), text); break;
      case 2: match = e.width == number; break;
      case 3: match = e.height == number; break;
      case 4: match = e.bit_depth == number; break;
      default: break;
    }
    if (!match) continue;
    if (first < 0) {
      first = i;
    } else {
      // Ctrl clicks add one match at a time. The list was deselected before and each match is
      // clicked once, so the toggle used from the third click on can only select.
      SetPendingClick(i);
      ApplyClick(kClickCtrl);
    }
  }
  if (first < 0) {
    SetPendingClick(remembered);
    ApplyClick(0);
    Inform(kMsgNoSelectionMatch);
    return false;
  }
  // The first match last, so that it becomes the current entry.
  SetPendingClick(first);
  ApplyClick(kClickCtrl);
  return true;
}

// Resets the position before searching, so FindNext treats this as a new search and picks its
// message accordingly.
void BrowserEntryList::StartFind(const std::string& text, bool match_case) {
  match_case_ = match_case;
  search_text_ = text;
  last_found_ = -1;
  FindNext();
}

bool BrowserEntryList::FindNext() {
  // Without a search text nothing changes and no message appears.
  if (search_text_.empty()) return false;
  const int remembered = current_;
  const bool from_start = last_found_ < 0;
  int start = 0;
  if (from_start)
    DeselectAll();
  else
    start = last_found_ + 1;
  // Without match_case_ both the text and each name go through AsciiLower; the match may lie
  // anywhere in the name.
  const std::string needle = match_case_ ? search_text_ : AsciiLower(search_text_);
  for (int i = start; i < size(); ++i) {
    const std::string& name = entries_[static_cast<std::size_t>(i)]->file_name;
    if ((match_case_ ? name : AsciiLower(name)).find(needle) == std::string::npos) continue;
    SetPendingClick(i);
    ApplyClick(0);
    if (observer_) observer_->ShowEntry(i);
    last_found_ = i;
    return true;
  }
  SetPendingClick(remembered);
  ApplyClick(0);
  // The message depends on where this search began: at the first entry there was no match at all,
  // after an earlier hit there is no further one.
  Inform(from_start ? kMsgNoMatch : kMsgNoFurtherMatch);
  // The text stays, so the next F3 searches again from the first entry.
  last_found_ = -1;
  return false;
}

}  // namespace imageeditor
