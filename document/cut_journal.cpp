/*
 * Applies additions and deletions to a drawing while noting what is needed to reverse them. Add
 * keeps the new index, Delete keeps the old head record and its undo position, and Rollback writes
 * the heads back and then cuts the array to its noted length. The noted indexes hold only while no
 * record is moved between the changes and Rollback.
 */
#include "document/cut_journal.h"

#include "document/document_view.h"
#include "document/orvane_doc.h"

namespace document {

using geometry::PrimitiveRecord;

CutJournal::CutJournal(COrvaneDoc& doc)
    : doc_(doc), used_count_(doc.used_count()), modified_(doc.IsModified()) {}

void CutJournal::Restart() {
  used_count_ = doc_.used_count();
  modified_ = doc_.IsModified();
  added_.clear();
  deleted_.clear();
}

int CutJournal::Add(const PrimitiveRecord* records, int count) {
  const int index = doc_.AddPrimitive(count, records);
  if (index < 0) return -1;
  added_.push_back(index);
  doc_.MarkPrimitiveCreated(index, 1);
  return index;
}

bool CutJournal::Delete(int index) {
  PrimitiveRecord* head = doc_.RecordAt(index);
  if (head == nullptr || index >= doc_.used_count()) return true;
  // The head and the undo position must be taken before DeletePrimitive changes them.
  const Deleted entry{index, doc_.undo_used(), *head};
  const int result = doc_.DeletePrimitive(index, 1);
  // Noted even when the deletion fails, so Rollback restores that head too.
  deleted_.push_back(entry);
  if (doc_.undo_used() == entry.undo_index) deleted_.back().undo_index = -1;
  if (result < 0) return false;
  doc_.SetModifiedFlag();
  return true;
}

void CutJournal::Rollback() {
  for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
    if (it->undo_index >= 0 && it->undo_index < doc_.undo_used())
      doc_.undo_records()[it->undo_index].set_type(geometry::OBJ_FREE);
    if (PrimitiveRecord* head = doc_.RecordAt(it->index)) *head = it->head;
    doc_.DrawPrimitive(it->index, 1);
  }
  for (auto it = added_.rbegin(); it != added_.rend(); ++it) doc_.DrawPrimitive(*it, 0);
  const int used = doc_.used_count();
  if (used > used_count_) {
    doc_.set_live_count(doc_.live_count() - (used - used_count_));
    doc_.set_used_count(used_count_);
    *doc_.RecordAt(used_count_) = geometry::EndMarkerRecord();
  }
  doc_.SetModifiedFlag(modified_);
  added_.clear();
  deleted_.clear();
}

}  // namespace document
