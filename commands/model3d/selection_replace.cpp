#include "commands/model3d/selection_replace.h"

#include <algorithm>
#include <cstddef>

#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/fresh_memory.h"

namespace commands::model3d {

using geometry::PrimitiveRecord;

bool ReplaceSelection(document::COrvaneDoc* doc, bool remain, bool highlight,
                      const ReplaceVisit& visit) {
  if (!doc) return true;
  doc->BeginUndoStep();
  if (!remain || highlight) {
    doc->DrawSelection(highlight ? 1 : 0, 0, 0, document::kR2CopyPen);
    if (remain) doc->DrawSelection(0, 1, 0, document::kR2CopyPen);
  }
  doc->Compact();
  const int end = doc->used_count();
  doc->PushAttributes();
  // The results of one primitive are made in a buffer kept from the last
  // run, up to a bound: a cut of a large solid fills megabytes, and fresh
  // pages for them cost the kernel a clearing pass each run, at a speed
  // that depends on how broken up free memory is at that moment (several
  // times slower on a busy host than on a quiet one). Taken out while in
  // use, so that a visit that runs this again gets a buffer of its own.
  constexpr std::size_t kKeptOutBytes = std::size_t{16} << 20;
  thread_local std::vector<PrimitiveRecord> kept_out;
  std::vector<PrimitiveRecord> out;
  out.swap(kept_out);
  bool done = true;
  for (int i = 0; i < end && done;) {
    const PrimitiveRecord* r = doc->RecordAt(i);
    if (!r || r->type() == geometry::EMARK) break;
    const int step = std::max(1, std::min(geometry::RecordStep(*r), end - i));
    if (!geometry::IsLive(*r) || !(r->flag() & geometry::kFlagSelected)) {
      i += step;
      continue;
    }
    out.clear();
    // Room for what a cut or a drilling makes of it, so that it does not
    // grow record by record.
    const std::size_t had = out.capacity();
    out.reserve(3 * static_cast<std::size_t>(step) + 5);
    // A large primitive (a solid of thousands of faces) is written into
    // fresh memory, where each small page costs a fault: large pages, and
    // the part a cut mostly fills made present in one step.
    if (out.capacity() > had) {
      const std::size_t bytes = out.capacity() * sizeof(PrimitiveRecord);
      platform::AdviseLargePages(out.data(), bytes);
      const std::size_t likely = (static_cast<std::size_t>(step) + 5) * sizeof(PrimitiveRecord);
      platform::MakePagesPresent(out.data(), std::min(bytes, likely));
    }
    if (visit(r, step, &out) < 0) {
      done = false;
      break;
    }
    // The results, each a primitive of its own made in this step.
    const int n = static_cast<int>(out.size());
    for (int k = 0; k < n;) {
      const int records = std::max(1, std::min(geometry::RecordStep(out[k]), n - k));
      out[k].set_delundo(0);
      out[k].set_creundo(0);
      const int at = doc->AddPrimitive(records, out.data() + k);
      if (at < 0) {
        done = false;
        break;
      }
      doc->MarkPrimitiveCreated(at, 1);
      k += records;
    }
    if (done && !remain) edit::DeleteReplacedPrimitive(doc, i);
    i += step;
  }
  if (out.capacity() * sizeof(PrimitiveRecord) <= kKeptOutBytes) {
    out.clear();
    kept_out.swap(out);
  }
  doc->PopAttributes();
  doc->Compact();
  doc->CountSelected();
  doc->DrawSelection(highlight ? 1 : 0, 1, 0, document::kR2CopyPen);
  doc->SetModifiedFlag(true);
  return done;
}

}  // namespace commands::model3d
