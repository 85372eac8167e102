// Block references taken apart: the records of the referenced definition
// placed by the reference, loose or in one package.
#include <algorithm>

#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "geometry/matrix.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;
// Copies the records of the block definition a reference names into an output buffer, placed as
// the reference says. The name finds the definition in the block table, and one matrix built from
// the reference's position, scales and rotation serves the whole walk. The walk goes group by
// group, each group being as long as its first record's nrec, and copies before it changes
// anything, so the definition stays as it was.
constexpr int kBlockNameOffset = 32;
constexpr std::uint8_t kByBlock = 255;

// Colour and line type are tested apart: a record of colour 255 under a reference of colour 3
// becomes 3 and keeps its own line type.
void ResolveByBlock(PrimitiveRecord* record, const PrimitiveRecord& reference) {
  if (record->color() == kByBlock) record->set_color(reference.color());
  if (record->ltype() == kByBlock) record->set_ltype(reference.ltype());
}

}  // namespace

// Returns the number of records in out, the package head included, or 0 when nothing was placed.
// The reference must be followed by its second record, which holds the placement.
int CDwgReader::ExplodeBlockReference(const PrimitiveRecord* reference, int with_package,
                                      geometry::RecordBuffer* out) {
  if (reference == nullptr || reference->type() != geometry::OBJ_BLOCK) return 0;
  const std::string name =
      geometry::GetText(reference, {0, kBlockNameOffset, document::kBlockNameSize});
  const int index = doc_->block_table().Find(name);
  if (index < 0) return 0;
  const geometry::RecordBuffer& source = *doc_->block_table().records(index);
  const int count =
      std::min(document::BlockRecordCount(*doc_->block_table().entry(index)), source.count() > 0 ? source.capacity() : 0);
  const double x = reference[1].Get<double>(16), y = reference[1].Get<double>(24);
  const double xscale = reference[1].Get<double>(40), yscale = reference[1].Get<double>(48);
  const double rotate = reference[1].Get<double>(56);
  geometry::Matrix3x3 m;
  geometry::SetIdentity3x3(&m);
  document::COrvaneDoc::TransformRecordMatrix3x3(&m, x, y, 0, xscale, yscale, rotate);
  out->set_count(0);
  if (!out->Reserve(500)) return 0;
  if (with_package) {
    PrimitiveRecord head = *reference;
    head.set_type(geometry::OBJ_PACKAGE);
    head.set_flag(0);
    head.set_linkno(0);
    // The head starts as a copy of the reference; this wipes bytes 16 to 63, the block name among
    // them.
    std::fill(head.bytes + 16, head.bytes + 64, 0);
    out->Append(head);
  }
  const auto place = [&](PrimitiveRecord* r) {
    doc_->TransformRecord2D(r, m, xscale, yscale, rotate);
    ResolveByBlock(r, *reference);
  };
  for (int i = 0; i < count;) {
    const PrimitiveRecord& r = source[i];
    if (r.type() == geometry::EMARK) break;
    // An nrec of 0 counts as 1, else the walk would never advance.
    const int n = std::max<int>(1, r.nrec());
    if (i + n > count) break;
    const int type = r.type();
    const int at = out->count();
    if (type == geometry::OBJ_POINT || type == geometry::OBJ_LINE || type == geometry::OBJ_3DLINE ||
        type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC || type == geometry::OBJ_TEXT ||
        type == geometry::OBJ_NUMTEXT) {
      if (!out->Append(&r, n)) break;
      place(&(*out)[at]);
    } else if (type == geometry::OBJ_POLYLINE || type == geometry::OBJ_3DPOLY) {
      const bool keep_head = settings_.bPlinePline == 1;
      const int first = keep_head ? 0 : 1;
      if (n - first <= 0 || !out->Append(&r + first, n - first)) break;
      if (keep_head) {
        ResolveByBlock(&(*out)[at], *reference);
        if ((*out)[at].bytes[18] == kByBlock) (*out)[at].bytes[18] = reference->color();
      }
      for (int k = at + (keep_head ? 1 : 0); k < out->count();) {
        PrimitiveRecord* sub = &(*out)[k];
        const int step = std::max<int>(1, sub->nrec());
        place(sub);
        // Without their head the pieces belong to no polyline, so they must not stay marked as
        // members.
        if (!keep_head) sub->set_flag(sub->flag() & ~geometry::kFlagMember);
        k += step;
      }
    }
    // Nested references, placed items, and every other kind stay out.
    i += n;
  }
  // A package head alone means that nothing was copied.
  if (out->count() == (with_package ? 1 : 0)) {
    out->set_count(0);
    return 0;
  }
  if (with_package) {
    // The head's nrec takes 16 bits: 65535 records still fit, while at 65536 the head is cleared
    // and counts only itself.
    if (out->count() > 0xFFFF) (*out)[0].Clear(), (*out)[0].set_nrec(1);
    else (*out)[0].set_nrec(static_cast<std::uint16_t>(out->count()));
  }
  return out->count();
}

}  // namespace exchange::dwg
