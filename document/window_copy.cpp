/*
 * Copies what lies in a rectangle of a drawing into a new record buffer and, on request, cuts it
 * out of the drawing. ClipRecordsToRect walks the records: those inside are appended whole with
 * their linked partner, those crossing the edge are clipped. Changes to the drawing go through a
 * journal, which is rolled back on failure. At the end the renumbering functions go over the
 * buffer alone, give each pair that is complete in it a new number following those of the drawing,
 * and release records whose partner was not copied.
 */
#include "document/window_copy.h"

#include <vector>

#include <algorithm>
#include <functional>
#include <new>

#include "document/clip_view.h"
#include "document/cut_journal.h"
#include "document/document_view.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "document/record_clip.h"
#include "geometry/record_walk.h"

namespace document {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
using namespace geometry;

namespace {

// The number after the highest reference number of `type` in the drawing.
int NextReferenceNumber(const COrvaneDoc& doc, int type) {
  std::vector<std::uint8_t> bitmap(kNumberBitmapSize);
  doc.GetReferenceBitmap(type, bitmap.data());
  return COrvaneDoc::GetNextRefNoFromBitmap(bitmap.data(), 1);
}


// Numbers are kept in 16-bit fields, and 0 means no link.
constexpr int kLargestNumber = 65534;

// Room for n more records by the window copy's rule: the capacity must
// exceed count + n + 16.
bool EnsureRoom(RecordBuffer* out, int n) {
  // Widened so that the sums below cannot overflow an int.
  const long long count = out->count(), capacity = out->capacity();
  if (capacity > count + n + 16) return true;
  const long long step = RecordBuffer::kGrowthStep;
  // Grows by at least one step, or to the next multiple above the need. Were the step 100, a count
  // of 95 with 20 more and 16 spare needs 131, which gives 200.
  const long long grown = std::max(capacity + step, ((count + n + 16) / step + 1) * step);
  return grown <= 0x7FFFFFFF && out->Reallocate(static_cast<int>(grown));
}

bool AppendWhole(RecordBuffer* out, const PrimitiveRecord* records, int n) {
  if (!EnsureRoom(out, n)) return false;
  // Taken before the append moves the count, so that only the new copies have their state cleared.
  const int at = out->count();
  if (!out->Append(records, n)) return false;
  ClearCopiedRecordState(out->data() + at, n);
  return true;
}

bool IsCurvePolyline(const PrimitiveRecord& r) {
  const int kind = r.bytes[kKindOffset];
  return r.type() == OBJ_POLYLINE && kind >= 2 && kind <= 4;
}

// A walk over a buffer: `enter` says at which records it steps by 1 (into
// compounds) instead of by the record count.
using EnterRule = std::function<bool(const PrimitiveRecord&)>;

// Calls `visit` for each record reached and stops when it returns true, giving that index, or -1
// if none did. Walks are nested on the same buffer, so a visitor may change records but must not
// append any.
template <typename Visit>
int WalkBuffer(RecordBuffer* buffer, int count, const EnterRule& enter, Visit visit) {
  count = std::min(count, buffer->count());
  for (int i = 0; i < count;) {
    PrimitiveRecord& r = (*buffer)[i];
    if (r.type() == EMARK) break;
    if (visit(i, r)) return i;
    // `enter` is asked after the visit and so sees the record as the visitor left it.
    i += (r.type() >= kFirstSystemType || enter(r)) ? 1 : RecordStep(r);
  }
  return -1;
}

// The number the next pair takes, or 0 once the numbers are used up.
int TakeNumber(int* next) {
  const int n = *next;
  ++*next;
  return n >= 1 && n <= kLargestNumber ? n : 0;
}

}  // namespace

// Pairs number texts with the primitive of the same link number. A pair is renumbered when the
// walk meets its line, circle or arc, and both sides change together, so the text still finds its
// partner when its own turn comes.
void RenumberTextLinks(const COrvaneDoc& doc, RecordBuffer* buffer, int count) {
  int next = doc.GetNextLinkNumber(1);
  const EnterRule enter = [](const PrimitiveRecord& r) {
    return r.type() == OBJ_POLYLINE || r.type() == OBJ_PACKAGE;
  };
  WalkBuffer(buffer, count, enter, [&](int i, PrimitiveRecord& r) {
    const int type = r.type();
    const int link = r.linkno();
    if (type < 1 || type >= kFirstSystemType || link == 0) return false;
    if (type != OBJ_TEXT && type != OBJ_NUMTEXT) {
      const int partner = WalkBuffer(buffer, count, enter, [&](int, PrimitiveRecord& p) {
        return p.type() == OBJ_NUMTEXT && p.linkno() == link;
      });
      if (partner < 0) {
        // The number text was not copied, so the link would point at nothing in the buffer.
        r.set_linkno(0);
      } else if (type == OBJ_LINE || type == OBJ_CIRCLE || type == OBJ_ARC) {
        const int number = TakeNumber(&next);
        r.set_linkno(static_cast<std::uint16_t>(number));
        (*buffer)[partner].set_linkno(static_cast<std::uint16_t>(number));
      }
      return false;
    }
    // A text never partners itself.
    const int partner = WalkBuffer(buffer, count, enter, [&](int j, PrimitiveRecord& p) {
      const int t = p.type();
      return j != i && t >= 1 && t < kFirstSystemType && t != OBJ_NUMTEXT && p.linkno() == link;
    });
    // A text is only released here, never numbered: the new number comes from the other side.
    if (partner < 0) r.set_linkno(0);
    return false;
  });
}

// Pairs a curve polyline (kind 2 to 4) with the polyline generated from it. With both holding 3
// and the next number 8, both become 8. A side found alone becomes a plain polyline with number 0
// and keeps its shape.
void RenumberCurveLinks(const COrvaneDoc& doc, RecordBuffer* buffer, int count) {
  int next = doc.GetNextCurveRefNo(1);
  const EnterRule enter = [](const PrimitiveRecord& r) { return r.type() == OBJ_PACKAGE; };
  WalkBuffer(buffer, count, enter, [&](int, PrimitiveRecord& r) {
    if (r.type() != OBJ_POLYLINE) return false;
    const int kind = r.bytes[kKindOffset];
    const int refno = r.Get<std::uint16_t>(kRefNoOffset);
    if (kind == kGeneratedPolyline) {
      const int curve = WalkBuffer(buffer, count, enter, [&](int, PrimitiveRecord& p) {
        return IsCurvePolyline(p) && p.Get<std::uint16_t>(kRefNoOffset) == refno;
      });
      if (curve < 0) {
        r.bytes[kKindOffset] = kPlainPolyline;
        r.Set<std::uint16_t>(kRefNoOffset, 0);
      }
    } else if (kind >= 2 && kind <= 4) {
      const int generated = WalkBuffer(buffer, count, enter, [&](int, PrimitiveRecord& p) {
        return p.type() == OBJ_POLYLINE && p.bytes[kKindOffset] == kGeneratedPolyline &&
               p.Get<std::uint16_t>(kRefNoOffset) == refno;
      });
      if (generated < 0) {
        r.bytes[kKindOffset] = kPlainPolyline;
        r.Set<std::uint16_t>(kRefNoOffset, 0);
      } else {
        // One number for both sides, taken once, so that the later visit to the generated polyline
        // still finds its curve.
        const auto number = static_cast<std::uint16_t>(TakeNumber(&next));
        r.Set<std::uint16_t>(kRefNoOffset, number);
        (*buffer)[generated].Set<std::uint16_t>(kRefNoOffset, number);
      }
    }
    return false;
  });
}

namespace {

// A reference record (block reference, dimension or leader) and its package
// kind, paired by the record's number at `offset` and the package's at 20.
void RenumberPackagePairs(RecordBuffer* buffer, int count, std::uint8_t type, int offset,
                          std::uint8_t kind, int next, const EnterRule& enter) {
  auto is_package = [&](const PrimitiveRecord& p, int number) {
    return p.type() == OBJ_PACKAGE && p.bytes[kKindOffset] == kind &&
           p.Get<std::uint16_t>(kRefNoOffset) == number;
  };
  WalkBuffer(buffer, count, enter, [&](int, PrimitiveRecord& r) {
    if (r.type() == type) {
      const int number = r.Get<std::uint16_t>(offset);
      const int package = WalkBuffer(buffer, count, enter, [&](int, PrimitiveRecord& p) {
        return is_package(p, number);
      });
      // A reference without its package stays in the buffer, but with number 0.
      if (package < 0) {
        r.Set<std::uint16_t>(offset, 0);
      } else {
        const auto renewed = static_cast<std::uint16_t>(TakeNumber(&next));
        r.Set<std::uint16_t>(offset, renewed);
        (*buffer)[package].Set<std::uint16_t>(kRefNoOffset, renewed);
      }
    } else if (r.type() == OBJ_PACKAGE && r.bytes[kKindOffset] == kind) {
      const int number = r.Get<std::uint16_t>(kRefNoOffset);
      const int owner = WalkBuffer(buffer, count, enter, [&](int, PrimitiveRecord& p) {
        return p.type() == type && p.Get<std::uint16_t>(offset) == number;
      });
      // The members stay as an ordinary group. In RenumberBlockLinks the walk then enters this
      // package at once, because it enters plain ones.
      if (owner < 0) {
        r.bytes[kKindOffset] = kPlainPackage;
        r.Set<std::uint16_t>(kRefNoOffset, 0);
      }
    }
    return false;
  });
}

}  // namespace

// Only plain packages are entered, so the contents of a block's package are passed over as a
// whole.
void RenumberBlockLinks(const COrvaneDoc& doc, RecordBuffer* buffer, int count) {
  const EnterRule enter = [](const PrimitiveRecord& r) {
    return r.type() == OBJ_PACKAGE && r.bytes[kKindOffset] == kPlainPackage;
  };
  RenumberPackagePairs(buffer, count, OBJ_BLOCK, kRefNoOffset, kBlockPackage,
                       NextReferenceNumber(doc, geometry::OBJ_BLOCK), enter);
}

// Packages up to the block kind are entered, so dimensions inside a block's package are paired
// too. The dimension keeps its number at another offset than its package does.
void RenumberDimensionLinks(const COrvaneDoc& doc, RecordBuffer* buffer, int count) {
  const EnterRule enter = [](const PrimitiveRecord& r) {
    return r.type() == OBJ_PACKAGE && r.bytes[kKindOffset] <= kBlockPackage;
  };
  RenumberPackagePairs(buffer, count, OBJ_DIM, kDimRefNoOffset, kDimensionPackage,
                       NextReferenceNumber(doc, geometry::OBJ_DIM), enter);
}

// The leader keeps its number at the same offset as a dimension, but is matched with leader
// packages only.
void RenumberLeaderLinks(const COrvaneDoc& doc, RecordBuffer* buffer, int count) {
  const EnterRule enter = [](const PrimitiveRecord& r) {
    return r.type() == OBJ_PACKAGE && r.bytes[kKindOffset] <= kBlockPackage;
  };
  RenumberPackagePairs(buffer, count, OBJ_LEADER, kDimRefNoOffset, kLeaderPackage,
                       NextReferenceNumber(doc, geometry::OBJ_LEADER), enter);
}

// Gives the copied records, an empty buffer if nothing was hit, and no value without a document or
// when copying or cutting failed.
std::optional<RecordBuffer> ClipRecordsToRect(ClipView* view, double x1, double y1, double x2,
                                              double y2, int selected_only, int cut) {
  COrvaneDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr) return std::nullopt;
  RecordBuffer out;
  if (!out.Reallocate(RecordBuffer::kGrowthStep)) return std::nullopt;
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  double px[5], py[5];
  // The rotated corners start from the points as given, not from the sorted ones, and become the
  // clipping polygon in world coordinates; the hit test below still gets the unrotated rectangle.
  if (view->IsDrafterRotationOn()) {
    const double cx[4] = {x1, x2, x2, x1}, cy[4] = {y1, y1, y2, y2};
    for (int k = 0; k < 4; ++k) {
      px[k] = cx[k];
      py[k] = cy[k];
      view->RotateToWorld(&px[k], &py[k]);
    }
  } else {
    const double cx[4] = {xmin, xmax, xmax, xmin}, cy[4] = {ymin, ymin, ymax, ymax};
    std::copy(cx, cx + 4, px);
    std::copy(cy, cy + 4, py);
  }
  // The fifth point repeats the first and closes the polygon.
  px[4] = px[0];
  py[4] = py[0];

  // Must come before the count is read, as the walk relies on indices that hold from here on. The
  // limit stays fixed, so records added behind it during the walk are not visited.
  doc->Compact();
  const int used = doc->used_count();
  CutJournal journal(*doc);
  // The undo step is opened at the first record to be cut, so a cut that hits nothing opens none.
  bool undo_step_open = false;
  bool ok = true;
  try {
    for (int i = 0; ok && i < used;) {
      // A copy, because cutting changes the document's records while the type, link number and
      // step are still needed.
      const PrimitiveRecord r = doc->records()[i];
      if (r.type() == EMARK) break;
      const int step = RecordStep(r);
      const int type = r.type();
      // These are not tested against the rectangle themselves; a linked partner is appended below
      // without passing this test.
      const bool passed_over = type == OBJ_FREE || type == OBJ_BLOCK || type == OBJ_OVERLAY ||
                               type == OBJ_DIM || type == OBJ_LEADER || type == OBJ_PROPERTY ||
                               type >= kFirstSystemType || IsCurvePolyline(r);
      const bool considered = !passed_over && !doc->IsLayerHidden(r.layer()) &&
                              !doc->IsLayerLocked(r.layer()) && IsLive(r) &&
                              (!selected_only || (r.flag() & kFlagSelected));
      if (considered) {
        bool inside = false;
        const int contact = view->RectHitTests(i, xmin, ymin, xmax, ymax, &inside);
        if (inside) {
          if (cut && !undo_step_open) doc->BeginUndoStep(), undo_step_open = true;
          const int n = std::min(step, used - i);
          ok = AppendWhole(&out, doc->RecordAt(i), n);
          // Looked up before anything is deleted, while both sides of the link are still in the
          // drawing.
          const int partner = FindLinkedRecord(*doc, i);
          if (ok && partner >= 0) {
            const int pn = std::min(RecordStep(doc->records()[partner]),
                                    doc->used_count() - partner);
            ok = AppendWhole(&out, doc->RecordAt(partner), pn);
          }
          if (ok && cut) {
            // A text linked to the record is clipped by the same polygon, not deleted outright, so
            // it is handled before the record goes.
            const int text = doc->FindTextByLink(r.linkno(), 0);
            if (text >= 0)
              ok = internal::ClipTextByPolygon(view, text, px, py, 5, 0, 1, &journal);
            if (ok && partner >= 0) {
              doc->HighlightPrimitive(partner, 0, kR2CopyPen);
              ok = journal.Delete(partner);
            }
            if (ok) {
              // The highlight is taken off while the record still exists to be drawn.
              doc->HighlightPrimitive(i, 0, kR2CopyPen);
              ok = journal.Delete(i);
            }
          }
        } else if (contact == 1) {
          if (cut && !undo_step_open) doc->BeginUndoStep(), undo_step_open = true;
          ok = internal::ClipRecordByPolygon(view, i, px, py, 5, &out, cut != 0, &journal);
        }
      }
      i += step;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory takes the same way out as a failed append, so a half-done cut is
    // rolled back too.
    ok = false;
  }
  if (!ok) {
    journal.Rollback();
    return std::nullopt;
  }
  // Renumbering changes records in place, so one count serves all five passes.
  const int count = out.count();
  RenumberTextLinks(*doc, &out, count);
  RenumberCurveLinks(*doc, &out, count);
  RenumberBlockLinks(*doc, &out, count);
  RenumberDimensionLinks(*doc, &out, count);
  RenumberLeaderLinks(*doc, &out, count);
  return out;
}

}  // namespace document
