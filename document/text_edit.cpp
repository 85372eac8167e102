/*
 * Reads, finds and replaces the strings of texts in a drawing's record array, including texts
 * inside packages and their owners. A string edit leaves the old records' contents alone: it
 * builds changed records in a RecordBuffer and adds them as new primitives, and
 * ReplaceTextOfPrimitive also deletes the old ones in the same undo step. Copying from the array
 * is finished before anything is added, so no pointer into it is kept across an addition. Package
 * and owner find each other by a reference number, which the copies keep. RemapTextStyles differs
 * in editing records in place, one style byte per text.
 */
#include "document/text_edit.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "document/document_view.h"
#include "document/orvane_doc.h"
#include "geometry/packages.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "text/style_record.h"
#include "text/text_services.h"
#include "text/text_string.h"

namespace document {
namespace {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
namespace tf = geometry::fields::text;

constexpr int kPackageKindByte = 16;
constexpr int kPackageRefNoWord = 20;  // a generated package's reference number
constexpr int kOwnerRefNoWord = 24;    // a dimension's or leader's reference number
constexpr int kOwnerFlagsByte = 17;
constexpr std::uint8_t kBlockPackage = 1, kDimensionPackage = 3, kLeaderPackage = 4;
constexpr int kStyleByte = 14;         // in record 1 of a text
// Read back as a signed byte this is -1, so RemapTextStyles takes such a text for one without a
// style and passes over it.
constexpr std::uint8_t kNoStyle = 255;

bool IsText(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT;
}

// Records of the primitive at `index` that can be read.
int Available(const COrvaneDoc& doc, int index) {
  // An index at or past the used count gives 0, so callers can compare the result with the records
  // they need without a further check.
  return std::max(0, doc.used_count() - index);
}

// The text's first four records with the new string: the type, attributes
// and value kept, the record count set and the deleted-at level cleared.
RecordBuffer TextWithString(const PrimitiveRecord* old, std::string_view s) {
  // An empty buffer is the failure result, for a string that is too long or memory that cannot be
  // had; callers test for it. The caller must also have checked that four records can be read at
  // the old text.
  RecordBuffer text;
  if (s.size() > geometry::kMaxTextLength) return text;
  const int n = geometry::TextRecordCount(s.size());
  if (!text.Reallocate(n)) return text;
  text.set_count(n);
  // The copy has to come before StoreTextString, or the old string's contents would overwrite the
  // new one. Old records past the fourth are not taken over.
  std::memcpy(text.data(), old, 4 * sizeof(PrimitiveRecord));
  text[0].set_delundo(0);
  geometry::StoreTextString(text.data(), s);
  return text;
}

// Copies the primitive at run[0] (within `available` records) with every
// text inside it replaced by `text`, the counts of the enclosing heads
// following. False when the records are damaged.
bool CopyReplacingTexts(const PrimitiveRecord* run, int available, const RecordBuffer& text,
                        RecordBuffer* out) {
  if (available < 1) return false;
  // A text is swapped as a whole for the prepared records, so it takes their attributes along with
  // the string.
  if (IsText(run[0])) {
    return out->Append(text.data(), text.count());
  }
  const int n = run[0].nrec();
  if (n < 1 || n > available) return false;
  // Remembers where this head lands in the output, which may already hold other primitives; its
  // count can be set only after the members are copied.
  const int head = out->count();
  if (!out->Append(run, 1)) return false;
  for (int i = 1; i < n;) {
    const PrimitiveRecord& member = run[i];
    if (member.type() >= geometry::kFirstSystemType) {
      if (!out->Append(&member, 1)) return false;  // a sub-record of the owner
      ++i;
      continue;
    }
    const int step = std::max<int>(1, member.nrec());
    if (i + step > n) return false;
    if (!CopyReplacingTexts(run + i, n - i, text, out)) return false;
    // Advances by the old length, while the output grows by the new one. A head with a text of 4
    // records and a line of 1 counts 6; with a new text of 5 records the head is set to 7.
    i += step;
  }
  (*out)[head].set_nrec(static_cast<std::uint16_t>(out->count() - head));
  // The record count is a 16-bit field, so a longer result is refused. The output is then
  // incomplete and the caller must drop it.
  return out->count() - head <= 0xFFFF;
}

bool LivePackageShown(const COrvaneDoc& doc, const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && r.creundo() >= 0 && r.delundo() <= 0 &&
         !doc.IsLayerHidden(r.layer());
}

bool Selected(const PrimitiveRecord& r) { return (r.flag() & 1) != 0; }

// Adds the records, marks and draws every top-level primitive among them;
// the first index or -1.
int AddBlockAsCreated(COrvaneDoc& doc, const RecordBuffer& block) {
  // The block may hold several top-level primitives, such as an owner followed by its package.
  // Each is marked and drawn by itself, and the returned index is that of the first.
  const int first = doc.AddPrimitive(block.count(), block.data());
  if (first < 0) return -1;
  for (int i = first; i < first + block.count();) {
    const int step = geometry::RecordStep(*doc.RecordAt(i));
    doc.MarkPrimitiveCreated(i, 1);
    doc.DrawPrimitive(i, 1);
    i += step;
  }
  return first;
}

// Adds the owner's copy (a dimension or leader with its records) and a
// package built for it; the copy's index or -1.
int AddOwnerWithPackage(COrvaneDoc& doc, const RecordBuffer& copy, COrvaneDoc::GeneratedKind kind) {
  const int added = doc.AddPrimitive(copy.count(), copy.data());
  if (added < 0) return -1;
  // The owner is fetched again by index after the addition, and the package is built from the
  // added copy, so it shows the new text.
  RecordBuffer package = doc.MakePackage(kind, doc.RecordAt(added), copy.count());
  // A package that comes out empty is no failure: the owner's copy stays and its index is still
  // returned. Otherwise the package takes the owner's reference number, by which
  // ReplaceTextOfPrimitive later finds the owner.
  if (!package.empty()) {
    package[0].Set<std::uint16_t>(kPackageRefNoWord,
                                  doc.RecordAt(added)->Get<std::uint16_t>(kOwnerRefNoWord));
    const int p = doc.AddPrimitive(package[0].nrec(), package.data());
    if (p >= 0) {
      doc.DrawPrimitive(p, 1);
      doc.MarkPrimitiveCreated(p, 1);
    }
  }
  return added;
}

// The first text among the owner's records (an offset from the owner), or -1.
int FirstOwnedText(const PrimitiveRecord* owner, int n) {
  // Starts at 1 because record 0 is the owner's own head.
  for (int i = 1; i < n; ++i)
    if (IsText(owner[i])) return i;
  return -1;
}

int ReplaceOwnerText(COrvaneDoc& doc, int index, std::string_view s,
                     COrvaneDoc::GeneratedKind kind) {
  if (index < 0 || index >= doc.used_count()) return -1;
  const PrimitiveRecord* owner = doc.RecordAt(index);
  const int n = owner->nrec();
  if (n < 1 || n > Available(doc, index)) return -1;
  // The first text among the owner's records carries the new string.
  const int text_at = FirstOwnedText(owner, n);
  RecordBuffer copy;
  // An owner without a text is copied unchanged and still gets a new package.
  if (text_at < 0) {
    if (!copy.Append(owner, n)) return -1;
  } else {
    const int old_n = owner[text_at].nrec();
    if (old_n < 4 || text_at + old_n > n) return -1;
    const RecordBuffer text = TextWithString(owner + text_at, s);
    if (text.empty()) return -1;
    // Splices three runs: the records before the text, the new text, and the rest behind the old
    // text.
    if (!copy.Append(owner, text_at) || !copy.Append(text.data(), text.count()) ||
        !copy.Append(owner + text_at + old_n, n - text_at - old_n))
      return -1;
    // An owner of 9 records whose text goes from 4 to 6 records becomes 9 + 6 - 4 = 11. The head's
    // count must follow, or a walk over the array would land inside the copy.
    const int grown = n + text.count() - old_n;
    if (grown > 0xFFFF) return -1;
    copy[0].set_nrec(static_cast<std::uint16_t>(grown));
  }
  return AddOwnerWithPackage(doc, copy, kind);
}

}  // namespace

int GetTextAttributes(const COrvaneDoc& doc, int index, TextStyle* style, std::string* s,
                      double box[2], double* rotation, std::uint16_t* alignment,
                      std::int8_t* style_index, double* value) {
  const TextStylesForDocument& styles = DocumentTextStyles();
  // The defaults are written before the checks, so a result of 0 still leaves a usable style and
  // zeros for rotation, alignment and style index. The string, box and value are then left as the
  // caller had them.
  styles.GetDefaultTextStyle(style);
  *rotation = 0;
  *alignment = 0;
  *style_index = 0;
  if (index < 0 || index >= doc.used_count()) return 0;
  const PrimitiveRecord* t = doc.RecordAt(index);
  if (!IsText(*t) || Available(doc, index) < 4) return 0;
  *style_index = static_cast<std::int8_t>(
      text::TextPrimitiveToStyle(t, style, doc.text_values().annotation_factor, styles));
  *alignment = Get(t, tf::genten);
  *rotation = Get(t, tf::kaiten);
  *value = Get(t, tf::value);
  if (box) {
    // The second corner is reported just for boxed or fitted texts; for others the box is set to
    // 0, 0 so that no stale corner is taken for a size.
    const bool boxed = style->bytes[text::style_field::kBoxText] ||
                       style->bytes[text::style_field::kFitKind];
    box[0] = boxed ? Get(t, tf::x1) : 0.0;
    box[1] = boxed ? Get(t, tf::y1) : 0.0;
  }
  text::GetTextStringRaw(t, Available(doc, index), s);
  return 1;
}

int FindNextSelectedText(const COrvaneDoc& doc, std::string* s, int start, int end,
                         bool packages, bool dimension_packages) {
  s->clear();
  const int used = doc.used_count();
  if (end < 0 || end > used) end = used;
  if (start < 0) start = 0;
  const PrimitiveRecord* run = doc.records();
  if (run == nullptr) return -1;
  // The end of the selected package the walk is inside, or -1.
  int inside_end = -1;
  // A search that resumes after a hit can start in the middle of a package. Its head lies behind
  // the walk, so it is looked up here; otherwise the remaining members would be judged by their
  // own selection flags. A package head exactly at the start is left to the loop.
  if (packages && start < used) {
    const int p = geometry::FindPackageContaining(run, start, 0, std::min(start, used - 1));
    if (p >= 0 && p != start && LivePackageShown(doc, run[p]) && Selected(run[p]))
      inside_end = p + run[p].nrec();
  }
  for (int i = start; i < end && run[i].type() != geometry::EMARK;) {
    if (inside_end >= 0 && i >= inside_end) inside_end = -1;
    const PrimitiveRecord& r = run[i];
    if (IsText(r)) {
      // Inside a selected package the text's own flag and layer do not matter; the package's head
      // has been judged for both.
      const bool qualifies =
          inside_end >= 0 || (Selected(r) && !doc.IsLayerHidden(r.layer()));
      if (qualifies && text::GetTextStringRaw(&r, used - i, s) > 0) return i;
      s->clear();
      i += std::max<int>(1, r.nrec());
    } else if (r.type() == geometry::OBJ_PACKAGE) {
      const std::uint8_t kind = r.bytes[kPackageKindByte];
      const bool wanted = packages || (dimension_packages && (kind == kDimensionPackage ||
                                                              kind == kLeaderPackage));
      // Members of a selected package belong to it, nested packages too.
      if (inside_end >= 0 || (wanted && LivePackageShown(doc, r) && Selected(r))) {
        // A package at 10 with 6 records sets the end to 16, and the walk then visits 11 to 15 one
        // member at a time. A nested package does not touch the end, so leaving it does not end
        // the outer one.
        if (inside_end < 0) inside_end = i + std::max<int>(1, r.nrec());
        ++i;
      } else {
        // An unselected or unwanted package is passed over whole, so a text in it is not found
        // even when its own flag is set.
        i += std::max<int>(1, r.nrec());
      }
    } else {
      i += geometry::RecordStep(r);
    }
  }
  s->clear();
  return -1;
}

int FindNextSelectedDisplayText(const COrvaneDoc& doc, std::string* s, int start, int end,
                                bool packages, bool dimension_packages) {
  if (start < 0) start = 0;
  std::string raw;
  // The raw string goes to a separate variable, because a text with raw contents may still display
  // nothing. Each retry resumes behind the whole text, not at its next record.
  for (int i = FindNextSelectedText(doc, &raw, start, end, packages, dimension_packages); i >= 0;
       i = FindNextSelectedText(doc, &raw, i + std::max<int>(1, doc.RecordAt(i)->nrec()), end,
                                packages, dimension_packages)) {
    if (doc.GetTextString(doc.RecordAt(i), s, nullptr) > 0) return i;
  }
  s->clear();
  return -1;
}

bool TextHoldsString(const COrvaneDoc& doc, int index, std::string_view s) {
  if (index < 0 || index >= doc.used_count() || !IsText(*doc.RecordAt(index))) return false;
  std::string held;
  ::text::GetTextStringRaw(doc.RecordAt(index), Available(doc, index), &held);
  return held == s;
}

bool PackageTextsHoldString(const COrvaneDoc& doc, int package, std::string_view s) {
  if (package < 0 || package >= doc.used_count()) return false;
  // The end is held to the used count, and a head with a count of 0 is taken as one record.
  const int end = std::min(doc.used_count(), package + std::max(1, static_cast<int>(doc.RecordAt(package)->nrec())));
  bool any = false;
  for (int i = package + 1; i < end; i += geometry::RecordStep(*doc.RecordAt(i))) {
    if (!IsText(*doc.RecordAt(i))) continue;
    if (!TextHoldsString(doc, i, s)) return false;
    any = true;
  }
  // A package without texts gives false, so it never counts as already holding the string.
  return any;
}

int RebuildTextWithString(COrvaneDoc& doc, int index, std::string_view s) {
  if (index < 0 || index >= doc.used_count()) return -1;
  const PrimitiveRecord* old = doc.RecordAt(index);
  if (!IsText(*old) || Available(doc, index) < 4) return -1;
  RecordBuffer text = TextWithString(old, s);
  if (text.empty()) return -1;
  // The copy starts unselected and without a creation level; MarkPrimitiveCreated is called on it
  // later, by the caller that opens the undo step.
  text[0].set_flag(0);
  text[0].set_creundo(0);
  return doc.AddPrimitive(text.count(), text.data());
}

int ReplaceTextOfPrimitive(COrvaneDoc& doc, int index, std::string_view s) {
  if (index < 0 || index >= doc.used_count()) return -1;
  const PrimitiveRecord* run = doc.records();
  const int outer = geometry::FindPackageContaining(run, index, 0, index);
  // The same string again is no edit: no step to take back.
  if (outer < 0 || outer == index ? TextHoldsString(doc, index, s) : PackageTextsHoldString(doc, outer, s)) return -1;
  // A text outside any package is replaced alone. Its copy is added before the step is opened, so
  // a failure there leaves no empty step behind. From then on the code works with indices, not
  // with the pointer into the array.
  if (outer < 0 || outer == index) {
    if (!IsText(run[index])) return -1;
    const int added = RebuildTextWithString(doc, index, s);
    if (added < 0) return -1;
    doc.BeginUndoStep();
    doc.HighlightPrimitive(index, 0, kR2CopyPen);
    doc.DeletePrimitive(index, 1);
    doc.DrawPrimitive(added, 1);
    doc.MarkPrimitiveCreated(added, 1);
    doc.SetModifiedFlag();
    return added;
  }
  const int inner = geometry::FindPackageContainingBackward(run, index);
  // The innermost package decides: a text directly in a block's package is refused, while one in a
  // dimension's package nested in that block can be edited.
  if (inner < 0 || run[inner].bytes[kPackageKindByte] == kBlockPackage) return -1;
  if (!IsText(run[index]) || Available(doc, index) < 4) return -1;
  const RecordBuffer text = TextWithString(run + index, s);
  if (text.empty()) return -1;

  RecordBuffer block;
  int owner = -1;
  const std::uint8_t outer_kind = run[outer].bytes[kPackageKindByte];
  if (outer_kind == kDimensionPackage || outer_kind == kLeaderPackage) {
    const int number = run[outer].Get<std::uint16_t>(kPackageRefNoWord);
    owner = outer_kind == kDimensionPackage ? doc.FindDimension(number, 0)
                                            : doc.FindLeader(number, 0);
    // An owner with this bit set is left out of the edit: it is neither copied nor deleted, and
    // just the package is replaced.
    const std::uint8_t left_out = outer_kind == kDimensionPackage ? 0x04 : 0x01;
    if (owner >= 0 && (run[owner].bytes[kOwnerFlagsByte] & left_out)) owner = -1;
    if (owner >= 0 && !CopyReplacingTexts(run + owner, Available(doc, owner), text, &block))
      return -1;
    // The owner's copy, if there is one, is already in the block, so the package follows it and
    // the index returned at the end is the owner's.
    if (!CopyReplacingTexts(run + outer, Available(doc, outer), text, &block)) return -1;
  } else {
    if (geometry::ReplaceRecordInPackage(run, doc.used_count(), index, text.data(), &block) <= 0)
      return -1;
    // A dimension or leader package inside: its owner in the block shows
    // the new text as well.
    const std::uint8_t inner_kind = run[inner].bytes[kPackageKindByte];
    if (inner != outer && (inner_kind == kDimensionPackage || inner_kind == kLeaderPackage)) {
      const std::uint8_t owner_type =
          inner_kind == kDimensionPackage ? geometry::OBJ_DIM : geometry::OBJ_LEADER;
      const int number = run[inner].Get<std::uint16_t>(kPackageRefNoWord);
      RecordBuffer rebuilt;
      bool damaged = false;
      // Rebuild the block's top package with the owners' texts replaced.
      std::function<bool(const PrimitiveRecord*, int)> copy = [&](const PrimitiveRecord* r,
                                                                    int available) -> bool {
        if (available < 1) return false;
        // Type and number must both match, since dimensions and leaders are numbered separately
        // and a leader may carry a dimension's number.
        if (r[0].type() == owner_type && r[0].Get<std::uint16_t>(kOwnerRefNoWord) == number)
          return CopyReplacingTexts(r, available, text, &rebuilt);
        if (r[0].type() != geometry::OBJ_PACKAGE) {
          const int step = geometry::RecordStep(r[0]);
          if (step > available) return false;
          return rebuilt.Append(r, step);
        }
        const int n = r[0].nrec();
        if (n < 1 || n > available) return false;
        // The copy goes into a second buffer because a new text of another length shifts the
        // records behind it. Nested heads are finished first, and each head then takes the count
        // its members really came to.
        const int head = rebuilt.count();
        if (!rebuilt.Append(r, 1)) return false;
        for (int i = 1; i < n;) {
          const int step = geometry::RecordStep(r[i]);
          if (i + step > n || !copy(r + i, n - i)) return false;
          i += step;
        }
        rebuilt[head].set_nrec(static_cast<std::uint16_t>(rebuilt.count() - head));
        return true;
      };
      damaged = !copy(block.data(), block.count());
      if (damaged) return -1;
      block = std::move(rebuilt);
    }
  }
  if (block.empty()) return -1;

  // The replacement is complete at this point, so the refusals above return with the drawing
  // untouched and no step opened. Deletions and additions below belong to one step.
  doc.BeginUndoStep();
  doc.HighlightPrimitive(outer, 0, kR2CopyPen);
  doc.DeletePrimitive(outer, 1);
  if (owner >= 0) {
    doc.HighlightPrimitive(owner, 0, kR2CopyPen);
    doc.DeletePrimitive(owner, 1);
  }
  const int first = AddBlockAsCreated(doc, block);
  doc.SetModifiedFlag();
  return first;
}

int ReplaceDimensionText(COrvaneDoc& doc, int index, std::string_view s) {
  if (index < 0 || index >= doc.used_count() ||
      doc.RecordAt(index)->type() != geometry::OBJ_DIM)
    return -1;
  return ReplaceOwnerText(doc, index, s, COrvaneDoc::GeneratedKind::kDimension);
}

int ReplaceLeaderText(COrvaneDoc& doc, int index, std::string_view s) {
  if (index < 0 || index >= doc.used_count() ||
      doc.RecordAt(index)->type() != geometry::OBJ_LEADER)
    return -1;
  return ReplaceOwnerText(doc, index, s, COrvaneDoc::GeneratedKind::kLeader);
}

int RebuildOwnerWithTextEdit(COrvaneDoc& doc, int index,
                             const std::function<bool(PrimitiveRecord* text)>& edit) {
  if (index < 0 || index >= doc.used_count()) return -1;
  const PrimitiveRecord* owner = doc.RecordAt(index);
  COrvaneDoc::GeneratedKind kind;
  if (owner->type() == geometry::OBJ_DIM) {
    kind = COrvaneDoc::GeneratedKind::kDimension;
  } else if (owner->type() == geometry::OBJ_LEADER) {
    kind = COrvaneDoc::GeneratedKind::kLeader;
  } else {
    return -1;
  }
  const int n = owner->nrec();
  if (n < 1 || n > Available(doc, index)) return -1;
  const int text_at = FirstOwnedText(owner, n);
  // The edit is promised at least four records and a text that ends within its owner.
  if (text_at < 0 || owner[text_at].nrec() < 4 || text_at + owner[text_at].nrec() > n) return -1;
  RecordBuffer copy;
  if (!copy.Append(owner, n)) return -1;
  // The edit works on the copy and before anything is added, so a refusal leaves the drawing as it
  // was. It has to keep the text's record count, because the buffer holds exactly the owner's
  // records.
  if (!edit(copy.data() + text_at)) return -1;
  return AddOwnerWithPackage(doc, copy, kind);
}

int RemapTextStyles(const COrvaneDoc& source, COrvaneDoc& destination, int first) {
  if (DocumentTextStyles().UseSystemTextStyles()) return 1;
  PrimitiveRecord* run = destination.records();
  const int used = destination.used_count();
  if (run == nullptr) return 1;
  for (int i = std::max(0, first); i < used && run[i].type() != geometry::EMARK;) {
    PrimitiveRecord& r = run[i];
    if (IsText(r) && i + 1 < used) {
      // The style slot lies in the record after the head and is read as signed, so 255 becomes -1
      // and is skipped below, as is 0.
      const int slot = static_cast<std::int8_t>(run[i + 1].bytes[kStyleByte]);
      if (slot > 0) {
        TextStyle style;
        int mapped = kNoStyle;
        // An empty slot holds no style.
        if (source.CopyTextStyle(slot, &style) >= 0 && !style.name().empty()) {
          // Styles are matched by name, then by content. If source slot 3 has an equal namesake at
          // 5, the text gets 5; if the namesake differs, it gets 255. A style added for one text
          // is found by name for the next, so it is not added twice.
          const int found = destination.FindTextStyle(style.name());
          if (found < 1) {
            const int added = destination.AddTextStyle(style);
            mapped = added >= 1 ? added : kNoStyle;
          } else {
            TextStyle there;
            if (destination.CopyTextStyle(found, &there) >= 0 &&
                text::CompareTextStyles(style, there) == 0)
              mapped = found;
          }
        }
        run[i + 1].bytes[kStyleByte] = static_cast<std::uint8_t>(mapped);
      }
    }
    // Packages are entered record by record so that the texts in them are reached; other
    // primitives are stepped over whole. A count of 0 moves on by one record, or the loop would
    // not end.
    const bool step_over = r.type() < geometry::kFirstSystemType &&
                           r.type() != geometry::OBJ_PACKAGE && r.nrec() != 0;
    i += step_over ? r.nrec() : 1;
  }
  // The style bytes were written straight into the array, so the drawing has to be told of the
  // change.
  destination.NoteRecordsChanged();
  return 1;
}

}  // namespace document
