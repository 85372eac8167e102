// The changes one cut makes to a drawing, so that a cut that runs out of
// memory half-way can be taken back and the drawing left as it was.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace document {

class COrvaneDoc;

class CutJournal {
 public:
  // Notes where the drawing's array and undo buffer end now.
  explicit CutJournal(COrvaneDoc& doc);

  // Adds a primitive to the drawing, marked created at level 1 and drawn;
  // its index, or -1 when memory runs out.
  int Add(const geometry::PrimitiveRecord* records, int count);
  // Erases the primitive from every view and deletes it at level 1, marking
  // the drawing modified; false when the undo buffer cannot take it.
  bool Delete(int index);

  // Notes where the drawing ends now and forgets the changes noted so far
  // (they stay made): one journal serves cut after cut.
  void Restart();

  // Takes back every change since construction or Restart: added
  // primitives are erased and dropped, deleted ones come back and are drawn
  // again.
  void Rollback();

 private:
  struct Deleted {
    int index;
    int undo_index;  // where its copy went in the undo buffer, or -1
    geometry::PrimitiveRecord head;
  };
  COrvaneDoc& doc_;
  int used_count_;
  bool modified_;
  std::vector<int> added_;
  std::vector<Deleted> deleted_;
};

}  // namespace document
