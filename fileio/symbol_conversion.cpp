/*
 * Converts symbol entries into drawing or block records, and drawing records back into entries,
 * each in one forward pass. Reading goes through ConvertEntries, which writes to a RecordSink, so
 * the same loop fills either the drawing or a block definition; group and face heads are added
 * first and get their record counts once their extent has passed. Writing goes from
 * ExportSymbolFile to the routine for each record's type, which puts entries through an EntryOut
 * on a shared index and fills in the head's count afterwards. Open heads are remembered by index
 * on both sides, because an array that grows may move.
 */
#include "fileio/symbol_conversion.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "document/block_table.h"
#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "fileio/symbol_file.h"
#include "geometry/record_walk.h"

namespace fileio {
namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;
namespace f = geometry::fields;

constexpr int kBlockNameOffset = 32;
constexpr int kPackageKindOffset = 16;
// Bit 0x02 of this byte corresponds to bit 0x08 of a group entry's byte 1: reading stores 3 or 1,
// writing gives 8 or 0.
constexpr int kPackageFlagOffset = 17;
// The record count is set through a 16-bit cast, so Close caps it here; 65536 would otherwise wrap
// to 0.
constexpr std::uint16_t kMaxPrimitiveCount = 0xFFFF;

// The model's own 3D form of 2D primitives (walls of lines, prisms of
// closed outlines, circles and arcs by the divisions setting).
geometry::RecordBuffer ModelThreeDForm(const COrvaneDoc&, const PrimitiveRecord* r,
                                       int available) {
  return document::ConvertTo3D(r, available, 0);
}

// Never null, since SetThreeDFormMaker puts the default back for a null maker; ExportThreeDForm
// calls it unchecked. It is shared by all exports.
ThreeDFormMaker g_three_d_form = &ModelThreeDForm;

// Where converted records go: the drawing, or a block definition's records.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // The index of the first record added, or -1 (nothing added).
  virtual int Add(const PrimitiveRecord* records, int count) = 0;
  // Close subtracts a head's index from this to get the head's record count, so it must use the
  // same numbering as Add and At.
  virtual int Used() const = 0;
  virtual PrimitiveRecord* At(int index) = 0;
  // Does nothing unless overridden: a block's extents come from its part header, so BufferSink
  // leaves this as it is.
  virtual void Extend(const PrimitiveRecord* head) {}
  // Whether a part reference of this name can come in (a block exists).
  virtual bool AcceptsPartReference(const std::string& name) const { return false; }
};

class DrawingSink : public RecordSink {
 public:
  explicit DrawingSink(COrvaneDoc* doc) : doc_(doc) {}
  int Add(const PrimitiveRecord* records, int count) override {
    return doc_->AddPrimitive(count, records);
  }
  int Used() const override { return doc_->used_count(); }
  PrimitiveRecord* At(int index) override { return doc_->RecordAt(index); }
  void Extend(const PrimitiveRecord* head) override { doc_->ExtendExtentsByRecord(head, 0); }
  bool AcceptsPartReference(const std::string& name) const override {
    return doc_->FindBlock(name) != nullptr;
  }

 private:
  COrvaneDoc* doc_;
};

class BufferSink : public RecordSink {
 public:
  explicit BufferSink(geometry::RecordBuffer* buffer) : buffer_(buffer) {}
  int Add(const PrimitiveRecord* records, int count) override {
    // The count before appending is the index the first new record will get.
    const int head = buffer_->count();
    return buffer_->Append(records, count) ? head : -1;
  }
  int Used() const override { return buffer_->count(); }
  PrimitiveRecord* At(int index) override { return &(*buffer_)[index]; }

 private:
  geometry::RecordBuffer* buffer_;
};

// Byte 5 is kept whole as the material and folded into a colour, so SetWriteAttributes can write
// the same byte back: b = 40 gives colour 8 and material 40, and 40 is written.
void SetReadAttributes(PrimitiveRecord* r, int layer, int b) {
  r->set_attr(static_cast<std::uint16_t>(layer));
  r->set_color(static_cast<std::uint8_t>(SymbolColorOf(b)));
  r->set_ltype(1);
  r->set_width(1);
  r->set_material(static_cast<std::uint8_t>(b));
  r->set_group(1);
}

void SetVertices(PrimitiveRecord* line, const SymbolEntry& a, const SymbolEntry& b) {
  Set(line, f::line3d::x1, static_cast<double>(a.real(4)));
  Set(line, f::line3d::y1, static_cast<double>(a.real(8)));
  Set(line, f::line3d::z1, static_cast<double>(a.real(12)));
  Set(line, f::line3d::x2, static_cast<double>(b.real(4)));
  Set(line, f::line3d::y2, static_cast<double>(b.real(8)));
  Set(line, f::line3d::z2, static_cast<double>(b.real(12)));
}

// The records of a loop (closed) or chain of `m` vertices from `v`.
std::vector<PrimitiveRecord> MakePolygon(const SymbolEntry& head_entry, const SymbolEntry* v, int m,
                                         bool closed) {
  // A loop needs as many lines as vertices, a chain one fewer: three vertices give 0-1, 1-2, 2-0
  // when closed and 0-1, 1-2 when open. The caller passes at least one vertex for a loop and two
  // for a chain, so there is at least one line.
  const int lines = closed ? m : m - 1;
  std::vector<PrimitiveRecord> out(static_cast<std::size_t>(lines) + 1);
  PrimitiveRecord& head = out[0];
  head.set_type(geometry::OBJ_3DPOLY);
  SetReadAttributes(&head, head_entry.bytes[4], head_entry.bytes[5]);
  head.set_nrec(static_cast<std::uint16_t>(lines + 1));
  Set(&head, f::poly3d::polyflag, closed ? 1 : 0);
  for (int k = 0; k < lines; ++k) {
    PrimitiveRecord& line = out[static_cast<std::size_t>(k) + 1];
    // Copying the head hands its layer, colour and material to the line. The flag, type and count
    // must then be reset, as the copy still describes the whole polygon.
    line = head;
    Set(&line, f::poly3d::polyflag, 0);
    line.set_type(geometry::OBJ_3DLINE);
    line.set_nrec(1);
    SetVertices(&line, v[k], v[(k + 1) % m]);
  }
  return out;
}

// Layer and byte 5 are resolved separately, each falling back to the next entry when zero: a group
// with layer 0 and byte 5 of 7, followed by a loop with layer 12 and byte 5 of 3, gets layer 12
// and material 7. ExportPackage writes byte 5 as 0, so a group it wrote takes the value from the
// entry after it.
PrimitiveRecord MakeGroupHead(const SymbolEntry* e, bool has_next) {
  PrimitiveRecord head{};
  head.set_type(geometry::OBJ_PACKAGE);
  const int layer = e[0].bytes[4] != 0 || !has_next ? e[0].bytes[4] : e[1].bytes[4];
  const int b = e[0].bytes[5] != 0 || !has_next ? e[0].bytes[5] : e[1].bytes[5];
  SetReadAttributes(&head, layer, b);
  // Provisional; Close sets the real count when the group ends.
  head.set_nrec(1);
  head.bytes[kPackageKindOffset] = 0;
  head.bytes[kPackageFlagOffset] = (e[0].bytes[1] & 0x08) ? 3 : 1;
  return head;
}

// The three records of a part reference from entries e[0..4].
void MakePartReference(const SymbolEntry* e, PrimitiveRecord r[3]) {
  r[0] = r[1] = r[2] = PrimitiveRecord{};
  r[0].set_type(geometry::OBJ_BLOCK);
  const int b = e[0].bytes[5];
  // Layer 0 is replaced by 200, and a zero byte 5 gives colour 1 where SymbolColorOf would give 0.
  SetReadAttributes(&r[0], e[0].bytes[4] == 0 ? 200 : e[0].bytes[4], b);
  if (b == 0) r[0].set_color(1);
  r[0].set_nrec(3);
  r[0].bytes[16] = 0;
  r[0].bytes[17] = 1;
  r[0].Set<std::uint16_t>(20, 0);
  // The name fills at most 8 bytes and needs no terminator; without a zero byte, all 8 are kept.
  std::string name(reinterpret_cast<const char*>(e[1].bytes + 8), 8);
  name = name.substr(0, name.find('\0'));
  geometry::SetText(r, geometry::RecordText{0, kBlockNameOffset, 32}, name);
  r[1].set_type(geometry::CMARK);
  r[2].set_type(geometry::CMARK);
  // The reals are not taken in entry order: the sixth slot holds the third real of e[4], while the
  // third real of e[3] goes into r[2] below.
  const double one[6] = {e[2].real(4), e[2].real(8), e[2].real(12),
                         e[3].real(4), e[3].real(8), e[4].real(12)};
  for (int k = 0; k < 6; ++k) r[1].Set<double>(16 + 8 * k, one[k]);
  r[2].Set<double>(16, e[4].real(4));   // about x
  r[2].Set<double>(24, e[4].real(8));   // about y
  r[2].Set<double>(32, e[3].real(12));  // z scale
}

// A group or face whose head is already in the sink while its members are still being converted.
// The end is inclusive: a head at entry 2 with extent 10 ends at 12 and is closed before entry 13
// is converted.
struct OpenHead {
  int head;  // index in the sink
  int end;   // last entry of its extent
  int loops = 0;
};

// Must run before any record after the extent is added, because the count is everything in the
// sink from the head on.
void Close(RecordSink& sink, const OpenHead& open, bool face) {
  PrimitiveRecord* head = sink.At(open.head);
  head->set_nrec(static_cast<std::uint16_t>(
      std::clamp(sink.Used() - open.head, 1, static_cast<int>(kMaxPrimitiveCount))));
  // One loop is the outline and the others are holes: three loops give 2, and a face without loops
  // gives 0, not -1.
  if (face) Set(head, f::hole3d::nHole, std::max(open.loops - 1, 0));
}

// Converts entries 0 .. count (entry `count` ends the list) into the sink.
// Groups nest: a group met inside another's extent becomes a package inside
// it (its extent cut at the outer one's end). A face met inside another
// face's extent closes the outer face first.
void ConvertEntries(const SymbolEntry* e, int count, RecordSink& sink, bool part_references) {
  // Innermost group last. Each new end is cut to that of the group around it, so ends never
  // increase towards the back and close_ended need only look at the back.
  std::vector<OpenHead> groups;
  std::optional<OpenHead> face;
  const int last = count - 1;  // the last entry before the end entry
  int i = 0;
  auto close_ended = [&](int at) {
    while (!groups.empty() && groups.back().end < at) {
      Close(sink, groups.back(), false);
      groups.pop_back();
    }
    if (face && face->end < at) {
      Close(sink, *face, true);
      face.reset();
    }
  };
  while (i <= count) {
    close_ended(i);
    if (i == count) break;
    const SymbolEntry& entry = e[i];
    // Counts never reach past the end entry.
    const int extent = std::min(static_cast<int>(entry.value()), last - i);
    switch (entry.kind()) {
      case kSymbolLoop:
      case kSymbolChain: {
        const bool closed = entry.kind() == kSymbolLoop;
        // A one-vertex loop is kept as a line from the point to itself. Loops and chains that are
        // too short add nothing, but are still stepped over with their vertices.
        if (extent >= (closed ? 1 : 2)) {
          const std::vector<PrimitiveRecord> records = MakePolygon(entry, e + i + 1, extent, closed);
          const int head = sink.Add(records.data(), static_cast<int>(records.size()));
          if (head >= 0) sink.Extend(sink.At(head));
          // Only closed loops count towards a face's holes; a chain inside the face does not.
          if (closed && face) ++face->loops;
        }
        i += 1 + extent;
        break;
      }
      case kSymbolPartRef: {
        // MakePartReference reads e[0] to e[4], so four entries must follow the head. Inside block
        // definitions references are skipped.
        if (part_references && extent >= 4) {
          PrimitiveRecord r[3];
          MakePartReference(e + i, r);
          // The name is read back from the record, so the block looked up is the one the stored
          // reference names.
          const std::string name = geometry::GetText(r, geometry::RecordText{0, kBlockNameOffset, 32});
          if (sink.AcceptsPartReference(name)) {
            const int head = sink.Add(r, 3);
            if (head >= 0) sink.Extend(sink.At(head));
          }
        }
        i += 1 + extent;
        break;
      }
      case kSymbolGroup: {
        const PrimitiveRecord head = MakeGroupHead(e + i, i + 1 < count);
        const int at = sink.Add(&head, 1);
        int end = i + extent;
        // With an outer group ending at 10, an inner one at entry 5 with extent 9 would end at 14
        // and is cut to 10.
        if (!groups.empty()) end = std::min(end, groups.back().end);
        // If the head could not be added, no group is opened and its members still come in, just
        // not as its members.
        if (at >= 0) groups.push_back({at, end});
        // Steps over the head only, so that the members are converted in turn; a loop or chain is
        // stepped over whole.
        ++i;
        break;
      }
      case kSymbolFace: {
        if (face) {
          Close(sink, *face, true);
          face.reset();
        }
        PrimitiveRecord head{};
        head.set_type(geometry::OBJ_3DHOLE);
        SetReadAttributes(&head, entry.bytes[4], entry.bytes[5]);
        head.set_nrec(1);
        const int at = sink.Add(&head, 1);
        if (at >= 0) face = OpenHead{at, i + extent};
        ++i;
        break;
      }
      default:
        ++i;
        break;
    }
  }
  close_ended(count + 1);
}

// --- Writing.

class EntryOut {
 public:
  EntryOut(CSymbolFile* file, int* index) : file_(file), index_(index) {}
  // Puts an entry at the index, growing the array by 2000 entries when it
  // is full (one entry always stays free for the end entry).
  SymbolEntry* Put() {
    if (failed_) return nullptr;
    // With a capacity of 2000, index 1998 is still filled directly, while a call at 1999 grows the
    // array to 4000 first.
    while (*index_ + 1 >= file_->capacity()) {
      if (!file_->Grow(file_->capacity() + 2000)) {
        // Failure is final for this object: later calls return null and leave the index alone, so
        // the caller can check once at the end of a primitive.
        failed_ = true;
        return nullptr;
      }
    }
    SymbolEntry* entry = file_->entries() + *index_;
    *entry = SymbolEntry{};
    ++*index_;
    return entry;
  }
  // A pointer from Put may be stale after the next Put, since growing can move the array. Heads
  // are therefore found again here by index.
  SymbolEntry* At(int index) { return file_->entries() + index; }
  bool failed() const { return failed_; }

 private:
  CSymbolFile* file_;
  int* index_;
  bool failed_ = false;
};

// The layer keeps its low 8 bits only, so layer 300 is written as 44. A record without a material
// gives its colour instead, and a group gives 0.
void SetWriteAttributes(SymbolEntry* entry, const PrimitiveRecord& from, bool group) {
  entry->bytes[4] = static_cast<std::uint8_t>(from.layer() & 0xFF);
  entry->bytes[5] = group ? 0 : (from.material() != 0 ? from.material() : from.color());
  entry->bytes[6] = 1;
  entry->bytes[7] = 1;
  entry->set_int32(8, 1);
  entry->set_int32(12, 1);
}

// Entries store single precision, so coordinates are rounded to about seven significant digits.
void PutVertex(EntryOut& out, double x, double y, double z) {
  if (SymbolEntry* v = out.Put()) {
    v->bytes[0] = kSymbolVertex;
    v->set_real(4, static_cast<float>(x));
    v->set_real(8, static_cast<float>(y));
    v->set_real(12, static_cast<float>(z));
  }
}

// The result is at least 1, so loops that advance by it always end, and at most what is readable,
// so a record count that is too large cannot lead past the array.
int Span(const PrimitiveRecord* record, int available) {
  return std::clamp(static_cast<int>(geometry::RecordStep(*record)), 1, std::max(available, 1));
}

void Export3DPoly(const PrimitiveRecord* r, int available, EntryOut& out) {
  const int n = Span(r, available);
  const PrimitiveRecord* last_line = nullptr;
  int lines = 0;
  for (int k = 1; k < n; ++k) {
    if (r[k].type() == geometry::OBJ_3DLINE) ++lines;
  }
  // Leaves before a head is put, so a polygon without lines writes no empty loop or chain.
  if (lines == 0) return;
  const bool closed = Get(r, f::poly3d::polyflag) & 1;
  SymbolEntry* head = out.Put();
  if (!head) return;
  const int head_index = static_cast<int>(head - out.At(0));
  head->bytes[0] = closed ? kSymbolLoop : kSymbolChain;
  SetWriteAttributes(head, r[0], false);
  int vertices = 0;
  for (int k = 1; k < n; ++k) {
    if (r[k].type() != geometry::OBJ_3DLINE) continue;
    last_line = &r[k];
    // Only start points are written, which relies on each line beginning where the one before it
    // ended.
    PutVertex(out, Get(&r[k], f::line3d::x1), Get(&r[k], f::line3d::y1), Get(&r[k], f::line3d::z1));
    ++vertices;
  }
  // A loop ends at its first vertex, which is already written; a chain still lacks its last point.
  // Three lines thus give three vertices closed and four open.
  if (!closed && last_line) {
    PutVertex(out, Get(last_line, f::line3d::x2), Get(last_line, f::line3d::y2),
              Get(last_line, f::line3d::z2));
    ++vertices;
  }
  out.At(head_index)->set_value(static_cast<std::uint16_t>(vertices));
}

void Export3DLine(const PrimitiveRecord* r, EntryOut& out) {
  SymbolEntry* head = out.Put();
  if (!head) return;
  head->bytes[0] = kSymbolChain;
  head->set_value(2);
  SetWriteAttributes(head, r[0], false);
  PutVertex(out, Get(r, f::line3d::x1), Get(r, f::line3d::y1), Get(r, f::line3d::z1));
  PutVertex(out, Get(r, f::line3d::x2), Get(r, f::line3d::y2), Get(r, f::line3d::z2));
}

void ExportHole(const PrimitiveRecord* r, int available, EntryOut& out, int* index) {
  SymbolEntry* head = out.Put();
  if (!head) return;
  // Put has already advanced the shared index, so the new head is one behind it.
  const int head_index = *index - 1;
  head->bytes[0] = kSymbolFace;
  SetWriteAttributes(head, r[0], false);
  const int n = Span(r, available);
  // Lines met before the first polygon head belong to no loop and are left out.
  int loop = -1;
  for (int k = 1; k < n; ++k) {
    if (r[k].type() == geometry::OBJ_3DPOLY) {
      if (SymbolEntry* e = out.Put()) {
        e->bytes[0] = kSymbolLoop;
        // Loops take the attributes of the face, not those of their own polygon record.
        SetWriteAttributes(e, r[0], false);
        loop = *index - 1;
      }
    } else if (r[k].type() == geometry::OBJ_3DLINE && loop >= 0) {
      PutVertex(out, Get(&r[k], f::line3d::x1), Get(&r[k], f::line3d::y1), Get(&r[k], f::line3d::z1));
      SymbolEntry* e = out.At(loop);
      // Put cleared the entry, so the vertex count starts at 0 and grows by one per line.
      e->set_value(static_cast<std::uint16_t>(e->value() + 1));
    }
  }
  // The extent counts every entry after the head, loop heads included: two loops of four vertices
  // give 10.
  out.At(head_index)->set_value(static_cast<std::uint16_t>(*index - head_index - 1));
}

// The form is a temporary buffer, walked like drawing records. Its package heads are stepped over
// singly, so their members are written without a group of their own.
void ExportThreeDForm(const COrvaneDoc& doc, const PrimitiveRecord* r, int available,
                      EntryOut& out, int* index) {
  geometry::RecordBuffer form = g_three_d_form(doc, r, available);
  const int n = form.count();
  for (int k = 0; k < n;) {
    const PrimitiveRecord* p = &form[k];
    const int step = Span(p, n - k);
    switch (p->type()) {
      case geometry::OBJ_3DPOLY: Export3DPoly(p, n - k, out); break;
      case geometry::OBJ_3DLINE: Export3DLine(p, out); break;
      case geometry::OBJ_3DHOLE: ExportHole(p, n - k, out, index); break;
      case geometry::OBJ_PACKAGE: ++k; continue;  // its members follow
      default: break;
    }
    k += step;
  }
}

bool HasThreeDForm(const PrimitiveRecord& r) {
  switch (r.type()) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      return true;
    case geometry::OBJ_POLYLINE:
      return Get(&r, f::polyline::polyid) <= 1;
    default:
      return false;
  }
}

// Writes one group entry and then all members flat, so nesting that ConvertEntries built does not
// survive being written again. Members with neither a 3D type nor a 3D form are left out.
void ExportPackage(const COrvaneDoc& doc, const PrimitiveRecord* r, int available, EntryOut& out,
                   int* index) {
  SymbolEntry* head = out.Put();
  if (!head) return;
  const int head_index = *index - 1;
  head->bytes[0] = kSymbolGroup;
  head->bytes[1] = (r[0].bytes[kPackageFlagOffset] & 0x02) ? 8 : 0;
  SetWriteAttributes(head, r[0], true);
  const int n = Span(r, available);
  for (int k = 1; k < n;) {
    const PrimitiveRecord* p = &r[k];
    const std::uint8_t type = p->type();
    if (type == geometry::OBJ_FREE || type >= geometry::kFirstSystemType ||
        type == geometry::OBJ_PACKAGE) {
      ++k;  // a nested package's members are written as members of this one
      continue;
    }
    const int step = Span(p, n - k);
    if (type == geometry::OBJ_3DPOLY) {
      Export3DPoly(p, n - k, out);
    } else if (type == geometry::OBJ_3DLINE) {
      Export3DLine(p, out);
    } else if (type == geometry::OBJ_3DHOLE) {
      ExportHole(p, n - k, out, index);
    } else if (HasThreeDForm(*p)) {
      ExportThreeDForm(doc, p, n - k, out, index);
    }
    k += step;
  }
  // Set last, since the number of entries is known only after every member is written.
  out.At(head_index)->set_value(static_cast<std::uint16_t>(*index - head_index - 1));
}

}  // namespace

// Colours repeat every 32 values: b = 32 gives 32 and b = 33 gives 1 again. Negative values give
// 0.
int SymbolColorOf(int b) { return b <= 0 ? 0 : ((b - 1) % 32) + 1; }

int ImportSymbolFileBlocks(COrvaneDoc* doc, const CSymbolFile& file) {
  document::BlockTable& table = doc->block_table();
  const int k = table.count();
  const int p = static_cast<int>(file.parts().size());
  // Grows with slack: 5 blocks and 3 parts need a capacity of 18, and a smaller table is resized
  // to 58.
  if (table.capacity() < k + p + 10 && !doc->ResizeBlockTable(k + p + 50)) return 0;
  for (const SymbolPart& part : file.parts()) {
    // Works in the slot just past the counted blocks. The count is raised only at the end of the
    // pass, so a part that fails here is not counted as a block.
    const int index = table.count();
    geometry::RecordBuffer* records = table.records(index);
    // No entry yields more than one record here (a loop of m vertices takes m + 1 entries and
    // gives m + 1 records), so this also leaves room for the end marker.
    if (!records || !records->Reallocate(3 * part.entry_count + 102)) return 0;
    records->set_count(0);
    document::BlockDefinition* entry = table.entry(index);
    *entry = document::BlockDefinition{};
    document::SetBlockName(entry, part.name);
    const std::uint8_t* h = part.header.data();
    // The header stores two values per axis side by side; they are regrouped into the second of
    // each pair for x, y, z, then the first of each.
    const double box[6] = {HeaderReal(h, 12), HeaderReal(h, 20), HeaderReal(h, 28),
                           HeaderReal(h, 8),  HeaderReal(h, 16), HeaderReal(h, 24)};
    document::SetBlockExtents(entry, box);
    document::SetBlockFlags(entry, 1);
    document::SetBlockRecordCount(entry, 0);
    if (!part.entries.empty()) {
      BufferSink sink(records);
      ConvertEntries(part.entries.data(), part.entry_count, sink, false);
    }
    records->AppendEndMarker();
    document::SetBlockRecordCount(entry, records->count());
    table.set_count(index + 1);
  }
  return 1;
}

int ImportSymbolFile(COrvaneDoc* doc, const CSymbolFile& file) {
  // Blocks must exist before the entries are converted, because a part reference whose block is
  // not found is dropped. The entries are converted even if some blocks could not be made.
  if (!file.parts().empty()) ImportSymbolFileBlocks(doc, file);
  // The end entry sits at index entry_count and must lie inside the array; otherwise no entries
  // are converted and the result is still 1.
  if (file.entry_count() < 0 || file.capacity() <= file.entry_count()) return 1;
  DrawingSink sink(doc);
  ConvertEntries(file.entries(), file.entry_count(), sink, true);
  return 1;
}

int ExportSymbol3DPoly(const PrimitiveRecord* record, int available, CSymbolFile* file, int* index) {
  EntryOut out(file, index);
  if (record->type() == geometry::OBJ_3DPOLY) Export3DPoly(record, available, out);
  return 1;
}

int ExportSymbol3DLine(const PrimitiveRecord* record, int, CSymbolFile* file, int* index) {
  EntryOut out(file, index);
  if (record->type() == geometry::OBJ_3DLINE) Export3DLine(record, out);
  return 1;
}

int ExportSymbolHole(const PrimitiveRecord* record, int available, CSymbolFile* file, int* index) {
  EntryOut out(file, index);
  if (record->type() == geometry::OBJ_3DHOLE) ExportHole(record, available, out, index);
  return 1;
}

int ExportSymbolPackage(const COrvaneDoc& doc, const PrimitiveRecord* record, int available,
                        CSymbolFile* file, int* index) {
  EntryOut out(file, index);
  if (record->type() == geometry::OBJ_PACKAGE) ExportPackage(doc, record, available, out, index);
  return 1;
}

int ExportSymbolFile(const COrvaneDoc& doc, CSymbolFile* file) {
  std::uint8_t* h = file->header();
  std::fill(h, h + kSymbolHeaderSize, 0);
  SetHeaderInt16(h, 0, -3);
  SetHeaderInt32(h, 4, kSymbolHeaderSize);
  const double* e = doc.extents();  // min x, y, z, max x, y, z
  // Reorders the extents into maximum, minimum for each axis, written as six reals from offset 48
  // to 68.
  const double box[6] = {e[3], e[0], e[4], e[1], e[5], e[2]};
  for (int k = 0; k < 6; ++k) SetHeaderReal(h, 48 + 4 * k, static_cast<float>(box[k]));
  // The end entry below needs a slot even when the drawing is empty.
  if (file->capacity() < 1 && !file->Grow(2000)) return 1;

  int index = 0;
  const PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  for (int i = 0; i < used && records[i].type() != geometry::EMARK;) {
    const PrimitiveRecord& r = records[i];
    // Free and system records are passed one at a time, without using their record count.
    if (r.type() == geometry::OBJ_FREE || r.type() >= geometry::kFirstSystemType) {
      ++i;
      continue;
    }
    const int step = Span(&r, used - i);
    // A primitive that is not live is skipped with all its member records.
    if (!geometry::IsLive(r)) {
      i += step;
      continue;
    }
    // Remembered so that a primitive cut short by failed growth can be taken back whole.
    const int start = index;
    EntryOut out(file, &index);
    switch (r.type()) {
      case geometry::OBJ_3DPOLY: Export3DPoly(&r, used - i, out); break;
      case geometry::OBJ_3DLINE: Export3DLine(&r, out); break;
      case geometry::OBJ_3DHOLE: ExportHole(&r, used - i, out, &index); break;
      case geometry::OBJ_PACKAGE: ExportPackage(doc, &r, used - i, out, &index); break;
      default:
        if (HasThreeDForm(r)) ExportThreeDForm(doc, &r, used - i, out, &index);
        break;
    }
    if (out.failed()) {
      index = start;  // no half-written primitive; the list ends before it
      break;
    }
    // Growing early is only a reserve, as Put grows too. If it fails here, the current primitive
    // is complete and stays in the list.
    if (file->capacity() - index < 256 && !file->Grow(file->capacity() + 2000)) break;
    i += step;
  }
  // A slot is free here because Put always leaves one, and a failed primitive moves the index
  // back.
  SymbolEntry* end = file->entries() + index;
  *end = SymbolEntry{};
  end->bytes[0] = kSymbolEnd;
  file->set_entry_count(index);
  SetHeaderInt32(h, 32, index);
  return 1;
}

void SetThreeDFormMaker(ThreeDFormMaker maker) {
  g_three_d_form = maker ? maker : &ModelThreeDForm;
}

geometry::RecordBuffer LineThreeDForm(const COrvaneDoc&, const PrimitiveRecord* r, int available) {
  geometry::RecordBuffer out;
  if (available < 1 || r->type() != geometry::OBJ_LINE) return out;
  const double x1 = Get(r, f::line::x1), y1 = Get(r, f::line::y1);
  const double x2 = Get(r, f::line::x2), y2 = Get(r, f::line::y2);
  const double h = Get(r, f::line::h), t = Get(r, f::line::t);
  PrimitiveRecord line = *r;
  // The copy keeps the line's attributes in the first 16 bytes; the 2D fields behind them must be
  // cleared before the bytes are reused for 3D ones.
  for (int k = 16; k < 64; ++k) line.bytes[k] = 0;
  line.set_type(geometry::OBJ_3DLINE);
  line.set_nrec(1);
  auto set_line = [](PrimitiveRecord* p, double ax, double ay, double az, double bx, double by,
                     double bz) {
    Set(p, f::line3d::x1, ax);
    Set(p, f::line3d::y1, ay);
    Set(p, f::line3d::z1, az);
    Set(p, f::line3d::x2, bx);
    Set(p, f::line3d::y2, by);
    Set(p, f::line3d::z2, bz);
  };
  if (t == 0) {
    set_line(&line, x1, y1, h, x2, y2, h);
    out.Append(line);
    return out;
  }
  PrimitiveRecord face[5];
  face[0] = line;
  face[0].set_type(geometry::OBJ_3DPOLY);
  face[0].set_nrec(5);
  Set(&face[0], f::poly3d::polyflag, 1);
  // Runs along the base at h and back along the top at h + t: h = 100 and t = 50 give heights 100,
  // 100, 150, 150. The fourth line returns to the first corner.
  const double xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y2, y2, y1}, zs[4] = {h, h, h + t, h + t};
  for (int k = 0; k < 4; ++k) {
    face[k + 1] = line;
    set_line(&face[k + 1], xs[k], ys[k], zs[k], xs[(k + 1) % 4], ys[(k + 1) % 4], zs[(k + 1) % 4]);
  }
  out.Append(face, 5);
  return out;
}

}  // namespace fileio
