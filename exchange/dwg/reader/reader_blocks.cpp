// Block definitions of the file into the drawing's block table, nested
// references expanded, and the entity coordinate system transform.
#include <algorithm>
#include <cstring>

#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;

constexpr int kBlockNameOffset = 32;  // of the OBJ_BLOCK head

// Matches by prefix and without regard to case, so a numbered name such as "*Paper_Space0" counts
// as a space too. The size test keeps a shorter name from being compared with the whole prefix.
bool IsSpaceName(std::string_view name) {
  const auto starts = [name](std::string_view prefix) {
    return name.size() >= prefix.size() &&
           platform::EqualsCp932NoCase(name.substr(0, prefix.size()), prefix);
  };
  return starts("*MODEL_SPACE") || starts("*PAPER_SPACE");
}

// A record count of zero or less is taken as one, so a loop that steps by this value moves on even
// over a record without a count.
int RecordsOf(const PrimitiveRecord& r) { return std::max<int>(1, r.nrec()); }

// The box to grow from by minimum and maximum. ReadBlocks replaces it with zeros when a block ends
// up with no records.
void EmptyBox(double box[6]) { geometry::InitBounds(box[0], box[1], box[2], box[3], box[4], box[5]); }

}  // namespace

// Appends the last bytes of the handle, as many as its length, each as three decimal digits. A
// handle of length 2 ending in the bytes 1 and 44 adds "001044".
std::string CDwgReader::MakeBlockName(std::string_view name, const Handle& handle) {
  std::string out(name);
  const int length = toolkit::DwgToolkit::ToolkitHandleLength(handle);
  for (int k = 8 - length; k < 8; ++k) out += platform::FormatC("%03d", handle[k]);
  return out;
}

// Gives a name that definition_index_ does not hold yet, but does not enter it: the caller has to
// do that before asking for the next name.
std::string CDwgReader::UniqueBlockName(const std::string& name) {
  std::string stored = document::StoredBlockName(name);
  if (stored.empty()) stored = "_";
  // A name cut to the field may meet another block's: a counter keeps the
  // two apart.
  for (int n = 1; definition_index_.count(toolkit::FoldedName(stored)); ++n) {
    // Each try cuts the given name afresh, so suffixes do not pile up. The suffix length comes off
    // the limit first: "~1" leaves the name two bytes fewer and "~10" three, and the result still
    // fits the field.
    const std::string suffix = "~" + std::to_string(n);
    stored = std::string(platform::TruncateCp932(name, document::kBlockNameMaxBytes - suffix.size()));
    stored += suffix;
  }
  return stored;
}

// A null `entry` only asks whether the handle is known. When it is not, the answer is 0 and
// `entry` stays untouched.
int CDwgReader::FindBlockHeaderByHandle(const Handle& handle, BlockHeaderCopy* entry) const {
  const auto found = block_header_index_.find(toolkit::HandleNumber(handle));
  if (found == block_header_index_.end()) return 0;
  if (entry) *entry = block_headers_[found->second];
  return 1;
}

// Compares the name as the file gives it, not `name`, which ReadBlocks may have changed to keep it
// unique. Of several equal names the first one wins.
int CDwgReader::FindBlockHeaderByName(std::string_view name, BlockHeaderCopy* entry) const {
  for (const BlockHeaderCopy& copy : block_headers_)
    if (platform::EqualsCp932NoCase(copy.file_name, name)) {
      if (entry) *entry = copy;
      return 1;
    }
  return 0;
}

// The two go together: the index holds positions in the vector and would point past its end if
// only the vector were cleared.
void CDwgReader::FreeBlockHeaders() {
  block_headers_.clear();
  block_header_index_.clear();
}

// Copies the headers first, makes room in the table, then converts block by block. Answers 0 only
// when the table cannot grow; a block whose buffer cannot be set up is passed over.
int CDwgReader::ReadBlocks() {
  toolkit::DwgToolkit& kit = *Session()->toolkit();
  const toolkit::DwgDrawing& drawing = Drawing();
  // 1. The block header copies.
  block_headers_.clear();
  block_header_index_.clear();
  kit.ToolkitRewindBlocks(drawing);
  toolkit::BlockRecord record;
  while (kit.ToolkitNextBlock(drawing, &record)) {
    BlockHeaderCopy copy;
    copy.flags = record.flags;
    copy.file_name = record.name;
    copy.name = record.name;
    copy.not_in_use = record.not_in_use;
    copy.handle = record.handle;
    copy.entities = record.entities;
    // The size before the push is the position this copy will take. If a handle comes twice,
    // emplace keeps the first position.
    block_header_index_.emplace(toolkit::HandleNumber(copy.handle),
                                static_cast<int>(block_headers_.size()));
    block_headers_.push_back(std::move(copy));
  }
  // 2., 3.
  converting_blocks_ = 1;
  document::BlockTable& table = doc_->block_table();
  // Starts from the definitions already in the drawing, so that UniqueBlockName keeps the file's
  // blocks clear of their names.
  definition_index_.clear();
  for (int d = 0; d < table.count(); ++d)
    definition_index_.emplace(toolkit::FoldedName(document::BlockName(*table.entry(d))), d);
  const int count = static_cast<int>(block_headers_.size());
  // Grows the table while ten slots are still spare. With 30 headers, 65 definitions and a
  // capacity of 100, 105 reaches the limit and room for 145 is asked for.
  if (count + table.count() + 10 >= table.capacity() &&
      !doc_->ResizeBlockTable(count + table.count() + 50)) {
    converting_blocks_ = 0;
    return 0;
  }
  // 4. Every block but the two spaces, which are read as entity lists.
  const int blocks = std::max(0, count - 2);
  for (int i = 0; i < blocks; ++i) {
    BlockHeaderCopy& copy = block_headers_[i];
    if (copy.not_in_use || IsSpaceName(copy.file_name)) continue;
    // With the lowest flag bit set the handle goes into the name, which keeps blocks of the same
    // file name recognisable by their handles.
    const std::string name =
        (copy.flags & 1) ? MakeBlockName(copy.file_name, copy.handle) : copy.file_name;
    copy.name = UniqueBlockName(name);
    // The slot lies just past the counted entries and joins the table only at set_count below. If
    // its buffer fails before that, the next block uses the same slot.
    const int index = table.count();
    document::BlockDefinition* entry = table.entry(index);
    std::memset(entry->bytes, 0, sizeof entry->bytes);
    document::SetBlockName(entry, copy.name);
    double box[6];
    EmptyBox(box);
    document::SetBlockExtents(entry, box);
    geometry::RecordBuffer* records = table.records(index);
    records->Release();
    if (!records->Reallocate(2) || !records->AppendEndMarker()) continue;
    table.set_count(index + 1);
    // Entered under the stored name, which is what later UniqueBlockName calls test and what
    // ExpandNestedBlocks looks up.
    definition_index_.emplace(toolkit::FoldedName(copy.name), index);

    // Reset for each block, so that no base carries over from the one before. AddBlockEntity
    // passes on the current values with every entity.
    block_base_[0] = block_base_[1] = block_base_[2] = 0;
    toolkit::EntityWalk walk;
    toolkit::DwgToolkit::ToolkitStartEntityWalk(copy.entities, &walk);
    toolkit::EntityRecord entity;
    while (toolkit::DwgToolkit::ToolkitNextEntity(drawing, &walk, &entity)) {
      AddBlockEntity(index, entity);
      if (entity.header.type == toolkit::kEndBlk) break;
    }
    entry = table.entry(index);
    // No entity has widened the box here, so it would still be the empty starting box.
    if (document::BlockRecordCount(*entry) == 0) {
      const double zero[6] = {0, 0, 0, 0, 0, 0};
      document::SetBlockExtents(entry, zero);
    }
  }
  converting_blocks_ = 0;
  return 1;
}

// Converts one entity and appends the result to the definition, widening its box. Answers 1 even
// when nothing was added, so one entity without records does not end the block.
int CDwgReader::AddBlockEntity(int definition, const toolkit::EntityRecord& entity) {
  geometry::RecordBuffer added = DispatchEntity(entity, block_base_[0], block_base_[1], block_base_[2]);
  if (added.count() <= 0) return 1;
  document::BlockTable& table = doc_->block_table();
  geometry::RecordBuffer* records = table.records(definition);
  const int held = document::BlockRecordCount(*table.entry(definition));
  // Puts the end of the buffer back to the entry's own count, so new records start right after the
  // last one and overwrite the old end marker. With 5 held and 3 added, the marker follows the
  // eighth record and the entry's count becomes 8.
  records->set_count(std::min(held, records->capacity()));
  if (!records->Append(added.data(), added.count()) || !records->AppendEndMarker()) return 1;
  document::BlockDefinition* entry = table.entry(definition);
  document::SetBlockRecordCount(entry, held + added.count());
  double box[6];
  document::GetBlockExtents(*entry, box);
  // Steps from head to head, so the further records of a longer primitive are not measured as
  // primitives of their own.
  for (int i = 0; i < added.count(); i += RecordsOf(added[i])) {
    const int type = added[i].type();
    if (type < 1 || type > 63) continue;
    double b[6];
    doc_->GetRecordExtents(&added[i], b[0], b[1], b[2], b[3], b[4], b[5]);
    if (geometry::IsBoundsEmpty(b[0], b[1], b[2], b[3], b[4], b[5])) continue;
    for (int k = 0; k < 3; ++k) {
      box[k] = std::min(box[k], b[k]);
      box[k + 3] = std::max(box[k + 3], b[k + 3]);
    }
  }
  document::SetBlockExtents(entry, box);
  return 1;
}

// A reference already expanded is marked OBJ_FREE and no longer counts. One that was left in place
// still does, and keeps its definition marked.
int CDwgReader::HasNestedBlock(int definition) const {
  const document::BlockTable& table = doc_->block_table();
  const geometry::RecordBuffer* records = table.records(definition);
  const int count = std::min(document::BlockRecordCount(*table.entry(definition)), records->capacity());
  for (int i = 0; i < count; i += RecordsOf((*records)[i])) {
    if ((*records)[i].type() == geometry::EMARK) break;
    if ((*records)[i].type() == geometry::OBJ_BLOCK) return 1;
  }
  return 0;
}

// Works from the innermost blocks outwards. If A refers to B and B to C, with A first in the
// table, the first pass skips A, since B is still marked, and puts C into B; the second puts B
// into A. Blocks that refer to each other in a ring never lose their marks, so the pass limit ends
// the loop and the answer is 0.
int CDwgReader::ResolveNestedBlocks() {
  document::BlockTable& table = doc_->block_table();
  const int count = table.count();
  nested_marks_.assign(count, 0);
  expanded_records_.assign(count, 0);
  expanded_total_ = 0;
  bool any = false;
  // The |= evaluates its right side each time, so every definition gets its mark; a
  // short-circuiting || would stop marking after the first hit.
  for (int d = 0; d < count; ++d) any |= (nested_marks_[d] = static_cast<char>(HasNestedBlock(d))) != 0;
  for (int pass = 0; any && pass < kMaxNestingPasses; ++pass) {
    any = false;
    for (int d = 0; d < count; ++d) {
      if (!nested_marks_[d]) continue;
      ExpandNestedBlocks(d);
      nested_marks_[d] = static_cast<char>(HasNestedBlock(d));
      any |= nested_marks_[d] != 0;
    }
  }
  nested_marks_.clear();
  for (int d = 0; d < count; ++d) CompactDefinition(d);
  return any ? 0 : 1;
}

// Appends a placed copy of each referenced definition to the end of this one and frees the
// reference. Answers 0 if a target still had references of its own and must wait for a later pass.
int CDwgReader::ExpandNestedBlocks(int definition) {
  document::BlockTable& table = doc_->block_table();
  int answer = 1;
  // Fixed before the loop: copies appended below lie beyond it and are not walked in this call.
  const int original = std::min(document::BlockRecordCount(*table.entry(definition)),
                                table.records(definition)->capacity());
  for (int i = 0; i < original;) {
    geometry::RecordBuffer* records = table.records(definition);
    // Taken by value, because its colour and line type are needed while the buffer is about to
    // grow.
    const PrimitiveRecord head = (*records)[i];
    const int step = RecordsOf(head);
    if (head.type() == geometry::EMARK) break;
    // The placement is in the record after the head, so a head in the last place cannot be
    // expanded.
    if (head.type() != geometry::OBJ_BLOCK || i + 1 >= original) {
      i += step;
      continue;
    }
    const std::string name = geometry::GetText(&head, {0, kBlockNameOffset, document::kBlockNameSize});
    const auto found = definition_index_.find(toolkit::FoldedName(name));
    const int target = found == definition_index_.end() ? -1 : found->second;
    if (target < 0) {
      i += step;
      continue;
    }
    // A definition that refers to itself is caught here as well, since its own mark is set while
    // it is being expanded.
    if (target < static_cast<int>(nested_marks_.size()) && nested_marks_[target]) {
      answer = 0;
      i += step;
      continue;
    }
    const int added = document::BlockRecordCount(*table.entry(target));
    if (added <= 0 || expanded_records_[definition] + added > kMaxExpandedRecords ||
        expanded_total_ + added > kMaxExpandedTotal) {
      // Past the cap the reference stays a reference.
      i += step;
      continue;
    }
    // Read into locals before the append, which may move the buffer this reference points into.
    const PrimitiveRecord& place = (*records)[i + 1];
    const double x = place.Get<double>(16), y = place.Get<double>(24), z = place.Get<double>(32);
    const double xscale = place.Get<double>(40), yscale = place.Get<double>(48),
                 rotate = place.Get<double>(56);
    geometry::Matrix3x3 m;
    geometry::SetIdentity3x3(&m);
    document::COrvaneDoc::TransformRecordMatrix3x3(&m, x, y, z, xscale, yscale, rotate);

    const int held = document::BlockRecordCount(*table.entry(definition));
    // The transform works in place, so it gets a copy; the target stays as it was for other
    // references to it.
    geometry::RecordBuffer copy =
        geometry::RecordBuffer::CopyOf(table.records(target)->data(), added);
    if (copy.count() != added) {
      i += step;
      continue;
    }
    for (int k = 0; k < added; k += RecordsOf(copy[k])) {
      const int type = copy[k].type();
      if (type >= 1 && type <= 63) doc_->TransformRecord2D(&copy[k], m, xscale, yscale, rotate);
    }
    // Members drawn by block take the colour and line type of the reference
    // they came by, as the file shows them: once the reference is gone the
    // outer one would give them its own. A reference that is itself by
    // block leaves them for the outer one.
    for (int k = 0; k < added; ++k) {
      PrimitiveRecord& member = copy[k];
      if (member.type() < 1 || member.type() > 63) continue;
      // With a reference of colour 3, a member of colour 255 becomes 3; if the reference is 255
      // too, the member stays 255.
      if (member.color() == 255) member.set_color(head.color());
      if (member.ltype() == 255) member.set_ltype(head.ltype());
    }
    // `held` is read again for each reference, so a second copy follows the first instead of
    // overwriting it.
    records->set_count(std::min(held, records->capacity()));
    if (!records->Append(copy.data(), added) || !records->AppendEndMarker()) {
      i += step;
      continue;
    }
    document::BlockDefinition* entry = table.entry(definition);
    document::SetBlockRecordCount(entry, held + added);
    expanded_records_[definition] += added;
    expanded_total_ += added;
    // The referenced box, placed: its four corners bound the copy.
    double box[6], inner[6];
    document::GetBlockExtents(*entry, box);
    document::GetBlockExtents(*table.entry(target), inner);
    if (!geometry::IsBoundsEmpty(inner[0], inner[1], inner[2], inner[3], inner[4], inner[5])) {
      // All four corners are needed because a turn can make any of them the outermost: a square
      // turned by 45 degrees has its left, right, top and bottom at four different corners.
      const double corners[4][2] = {{inner[0], inner[1]}, {inner[3], inner[1]},
                                    {inner[3], inner[4]}, {inner[0], inner[4]}};
      for (const auto& c : corners) {
        double px = c[0], py = c[1];
        geometry::TransformPoint3x3(m, &px, &py);
        geometry::AddPointToBounds(px, py, inner[2], box[0], box[1], box[2], box[3], box[4], box[5]);
        geometry::AddPointToBounds(px, py, inner[5], box[0], box[1], box[2], box[3], box[4], box[5]);
      }
      document::SetBlockExtents(entry, box);
    }
    (*table.records(definition))[i].set_type(geometry::OBJ_FREE);
    i += step;
  }
  return answer;
}

// Rebuilds the list without freed references and CMARK records. If the new buffer cannot be had,
// the definition keeps its old one.
void CDwgReader::CompactDefinition(int definition) {
  document::BlockTable& table = doc_->block_table();
  geometry::RecordBuffer* records = table.records(definition);
  const int count = std::min(document::BlockRecordCount(*table.entry(definition)), records->capacity());
  geometry::RecordBuffer kept;
  if (!kept.Reallocate(count + 1)) return;
  for (int i = 0; i < count;) {
    const PrimitiveRecord& r = (*records)[i];
    const int type = r.type();
    if (type == geometry::EMARK) break;
    // The freed head still carries its record count, so the records that belong to it, the
    // placement among them, go with it.
    if (type == geometry::OBJ_FREE) {
      i += RecordsOf(r);
    } else if (type == geometry::CMARK) {
      i += 1;
    } else if (type >= 1 && type <= 63) {
      // Limits a record count that would run past the end of the list. With 2 records left and a
      // count of 3, two are copied.
      const int n = std::min(RecordsOf(r), count - i);
      kept.Append(&r, n);
      i += n;
    } else {
      kept.Append(&r, 1);
      i += 1;
    }
  }
  kept.AppendEndMarker();
  document::SetBlockRecordCount(table.entry(definition), kept.count());
  *records = std::move(kept);
}

// The axes are the columns of the matrix. With x axis (-1,0,0), y axis (0,1,0) and normal
// (0,0,-1), the point (2,3,5) becomes (-2,3,-5).
void CDwgReader::TransformPoint(double x, double y, double z, double* ox, double* oy,
                                double* oz) const {
  *ox = x * x_axis_[0] + y * y_axis_[0] + z * normal_[0];
  *oy = x * x_axis_[1] + y * y_axis_[1] + z * normal_[1];
  *oz = x * x_axis_[2] + y * y_axis_[2] + z * normal_[2];
}

// Each result is the dot product of the point with one axis. With the axes of the example above,
// (-2,3,-5) gives (2,3,5) again.
void CDwgReader::ToObjectPoint(double x, double y, double z, double* ox, double* oy,
                               double* oz) const {
  // The axes are of unit length and at right angles: the transposed matrix
  // undoes the transform.
  *ox = x * x_axis_[0] + y * x_axis_[1] + z * x_axis_[2];
  *oy = x * y_axis_[0] + y * y_axis_[1] + z * y_axis_[2];
  *oz = x * normal_[0] + y * normal_[1] + z * normal_[2];
}

// Overwrites the base in place, which works because ToObjectPoint takes its input by value.
// Without an entity coordinate system the base stays as given.
void CDwgReader::BaseInEntityPlane(double* bx, double* by, double* bz) const {
  if (coordinate_mode_ == kOcsNone) return;
  ToObjectPoint(*bx, *by, *bz, bx, by, bz);
}

// Changes the records in place and leaves other types alone. It does not look at coordinate_mode_,
// so the axes must be set before the call.
int CDwgReader::Transform3DLines(PrimitiveRecord* records, int count) const {
  namespace f = geometry::fields::line3d;
  for (int i = 0; i < count; ++i) {
    if (records[i].type() != geometry::OBJ_3DLINE) continue;
    PrimitiveRecord* r = &records[i];
    // The results go to temporaries first: each new coordinate depends on all three old ones.
    double x, y, z;
    TransformPoint(geometry::Get(r, f::x1), geometry::Get(r, f::y1), geometry::Get(r, f::z1), &x, &y, &z);
    geometry::Set(r, f::x1, x);
    geometry::Set(r, f::y1, y);
    geometry::Set(r, f::z1, z);
    TransformPoint(geometry::Get(r, f::x2), geometry::Get(r, f::y2), geometry::Get(r, f::z2), &x, &y, &z);
    geometry::Set(r, f::x2, x);
    geometry::Set(r, f::y2, y);
    geometry::Set(r, f::z2, z);
  }
  return 1;
}

}  // namespace exchange::dwg
