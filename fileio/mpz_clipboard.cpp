/*
 * Packs a run of primitive records into a clipboard block and adds such blocks to a drawing. A
 * block is one leading record, the copied records and a record that starts with the end marker,
 * plus a 16-bit count at a fixed offset. Copying makes the base point zero and divides by the
 * entry scale ratio; pasting checks the block, multiplies by the ratio, moves the records into
 * place, appends them and renumbers their links. A refused block leaves the drawing as it was.
 */
#include "fileio/mpz_clipboard.h"

#include <cmath>
#include <cstring>

#include "document/orvane_doc.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"

namespace fileio {

namespace {

using geometry::PrimitiveRecord;

// Visits every head of a run record by record inside packages, so that the
// members of a package are seen too; false from `visit` stops the walk.
template <typename Visit>
bool ForEachHead(PrimitiveRecord* run, int count, Visit visit) {
  for (int i = 0; i < count;) {
    PrimitiveRecord& r = run[i];
    if (!visit(i, r)) return false;
    const int step = r.nrec();
    // A package head advances by one record, which brings the walk to its members. A record count
    // below 1 also advances by one, because a step of 0 would never end the loop.
    i += (r.type() == geometry::OBJ_PACKAGE || step < 1) ? 1 : step;
  }
  return true;
}

// Runs on copy and again on paste, so a block that arrives with these values set still enters the
// drawing with zeros.
void ClearItemNumbers(PrimitiveRecord* run, int count) {
  ForEachHead(run, count, [](int, PrimitiveRecord& r) {
    if (r.type() == geometry::OBJ_RECTITEM) r.Set<std::uint32_t>(48, 0);
    return true;
  });
}

// A pasted text's registered-style index names a style of the drawing it
// came from: the link is cleared as every paste of records clears it.
void ClearTextStyleLinks(PrimitiveRecord* run, int count) {
  // A text is changed only when it has at least two records and both lie inside the run.
  ForEachHead(run, count, [&](int i, PrimitiveRecord& r) {
    if ((r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT) && r.nrec() >= 2 &&
        i + 2 <= count)
      Set(&r, geometry::fields::text::style, std::int8_t{0});
    return true;
  });
}

}  // namespace

std::vector<unsigned char> MakeMpzClipboardBlock(const PrimitiveRecord* run, int count,
                                                 double base_x, double base_y,
                                                 double entry_scale_ratio) {
  if (!run || count < 1) return {};
  // The spare must be at least 2, for the leading record and the end marker; with less, the marker
  // would be written past the block.
  const std::size_t records = static_cast<std::size_t>(count) + kMpzClipboardSpare;
  std::vector<unsigned char> block(records * geometry::kRecordSize, 0);
  std::vector<PrimitiveRecord> copy(run, run + count);
  // The move comes first so that scaling about zero is scaling about the base point. With base x
  // 10 and ratio 2, x 30 becomes 20 and then 10.
  geometry::MovePrimitives(copy.data(), count, -base_x, -base_y, 0);
  if (std::isfinite(entry_scale_ratio) && entry_scale_ratio > 0 && entry_scale_ratio != 1.0) {
    const double s = 1.0 / entry_scale_ratio;
    geometry::ScalePrimitives(copy.data(), count, 0, 0, 0, s, s, s, 1);
  }
  ClearItemNumbers(copy.data(), count);
  std::memcpy(block.data() + geometry::kRecordSize, copy.data(),
              static_cast<std::size_t>(count) * geometry::kRecordSize);
  block[geometry::kRecordSize * (static_cast<std::size_t>(count) + 1)] = geometry::EMARK;
  // Only the low 16 bits are kept, low byte first: 70000 records are stored as 4464. The reader
  // wraps its own count the same way before comparing.
  const unsigned wrapped = static_cast<unsigned>(count) & 0xFFFFu;
  block[kMpzCountOffset] = static_cast<unsigned char>(wrapped & 0xFF);
  block[kMpzCountOffset + 1] = static_cast<unsigned char>(wrapped >> 8);
  return block;
}

// The output is cleared first and filled only after every check has passed, so it is empty after
// an error. A block with no records is no error and also leaves it empty.
MpzBlockError ReadMpzClipboardBlock(const unsigned char* data, std::size_t size,
                                    std::vector<PrimitiveRecord>* records) {
  records->clear();
  constexpr std::size_t kRecord = geometry::kRecordSize;
  if (!data || size < 2 * kRecord) return MpzBlockError::kTooShort;
  // The end marker decides the record count; the 16-bit count only checks it.
  const std::size_t available = size / kRecord - 1;
  // Starting at available means "no marker seen", since a marker's index is lower: a block of 5
  // records has available 4 and possible indexes 0 to 3.
  std::size_t found = available;
  for (std::size_t i = 0; i < available; ++i) {
    if (data[kRecord * (i + 1)] == geometry::EMARK) {
      found = i;
      break;
    }
  }
  if (found == available) return MpzBlockError::kNoEndMarker;
  const unsigned count = data[kMpzCountOffset] | (data[kMpzCountOffset + 1] << 8);
  if (count != (found & 0xFFFFu)) return MpzBlockError::kCountMismatch;
  if (found == 0) return MpzBlockError::kNone;

  std::vector<PrimitiveRecord> run(found);
  std::memcpy(run.data(), data + kRecord, found * kRecord);
  const int n = static_cast<int>(found);
  MpzBlockError error = MpzBlockError::kNone;
  // Package members are checked as well as outer heads. A primitive must end inside the run: one
  // of 3 records at index 8 of 10 is cut.
  ForEachHead(run.data(), n, [&](int i, PrimitiveRecord& r) {
    const int type = r.type();
    if (type < 1 || type >= geometry::kFirstSystemType || r.nrec() < 1) {
      error = MpzBlockError::kBadRecord;
      return false;
    }
    if (i + r.nrec() > n) {
      error = MpzBlockError::kCutPrimitive;
      return false;
    }
    return true;
  });
  if (error != MpzBlockError::kNone) return error;
  // The pasted records are new to the drawing: live, unselected.
  ForEachHead(run.data(), n, [](int, PrimitiveRecord& r) {
    r.set_delundo(0);
    r.set_creundo(0);
    r.set_flag(static_cast<std::uint8_t>(r.flag() & ~geometry::kFlagSelected));
    return true;
  });
  ClearItemNumbers(run.data(), n);
  *records = std::move(run);
  return MpzBlockError::kNone;
}

// Returns the number of live primitives counted from the first added record, 0 for an empty list,
// and -1 without a drawing or when it cannot grow. Each -1 is returned before a record is added.
int AddPastedRecords(std::vector<geometry::PrimitiveRecord> records, double entry_scale_ratio,
                     double angle, double x, double y, document::COrvaneDoc* doc) {
  if (!doc) return -1;
  if (records.empty()) return 0;
  const int count = static_cast<int>(records.size());
  const double ratio =
      std::isfinite(entry_scale_ratio) && entry_scale_ratio > 0 ? entry_scale_ratio : 1.0;
  if (ratio != 1.0) geometry::ScalePrimitives(records.data(), count, 0, 0, 0, ratio, ratio, 1, 1);
  if (std::isfinite(angle) && angle != 0) {
    // The angle is in degrees; radians are needed only for the cosine and sine.
    const double rad = angle * 3.14159265358979323846 / 180.0;
    geometry::RotatePrimitives(records.data(), count, 0, 0, 0, angle, std::cos(rad), std::sin(rad));
  }
  geometry::MovePrimitives(records.data(), count, x, y, 0);
  ClearTextStyleLinks(records.data(), count);
  const int first = doc->used_count();
  // Room for all of them first, so that no paste stops half-way.
  const long long needed = static_cast<long long>(first) + count + 1001;
  if (needed > 0x7FFFFFFF) return -1;
  // With 500 records used and 20 pasted, needed is 1521, and a capacity of 1521 or less is grown
  // to 1621.
  if (doc->capacity() <= needed && !doc->ResizePrimitiveArray(static_cast<int>(needed) + 100))
    return -1;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(records.data(), count))
    doc->AddPrimitive(p.count, records.data() + p.index);
  doc->ValidateRecords(0, first);
  // The pasted curves, dimensions and leaders get numbers of this drawing,
  // so that a second paste does not pair with the first.
  doc->RenumberCurves(first);
  doc->RenumberDimensionLinks(first);
  doc->RenumberDimensions(first);
  doc->RenumberLeaders(first);
  doc->BeginUndoStep();
  doc->MarkCreatedFrom(first, 1);
  // Drawing and counting use the document's own records, because the renumbering above changed
  // those and not the local list.
  int added = 0;
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc->records(), doc->used_count(), first)) {
    doc->DrawPrimitive(p.index, 1);
    ++added;
  }
  doc->SetModifiedFlag(true);
  return added;
}

// Pastes without rotation, with the block's base point landing on the page's origin_x and
// origin_y. A block that fails its checks gives -1, one without records 0.
int PasteMpzClipboardBlock(const unsigned char* data, std::size_t size, double entry_scale_ratio,
                           document::COrvaneDoc* doc) {
  if (!doc) return -1;
  std::vector<geometry::PrimitiveRecord> records;
  if (ReadMpzClipboardBlock(data, size, &records) != MpzBlockError::kNone) return -1;
  const document::PageSettings& page = doc->page_settings();
  return AddPastedRecords(std::move(records), entry_scale_ratio, 0, page.origin_x, page.origin_y,
                          doc);
}

}  // namespace fileio
