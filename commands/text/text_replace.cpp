/*
 * Walks a drawing's flat run of records for matching texts and changes a match by adding a copy
 * with the new string and deleting the old record. FindNextText hands its result over in a
 * TextMatch, which ReplaceTextMatch consumes and the next search takes as its starting point. The
 * indices in a match hold for one drawing only, and a replacement should be given the same search
 * settings that found it. ReplaceAllTexts drives both functions under one shared undo step.
 */
#include "commands/text/text_replace.h"

#include <algorithm>

#include "commands/text/text_records.h"
#include "document/text_edit.h"
#include "geometry/packages.h"
#include "geometry/record_walk.h"
#include "text/string_utils.h"
#include "text/text_string.h"

namespace commands::text {
namespace {

using geometry::PrimitiveRecord;

bool Live(const PrimitiveRecord& r) { return r.creundo() >= 0 && r.delundo() <= 0; }

bool Eligible(const document::COrvaneDoc& doc, const PrimitiveRecord& r, bool selection_only) {
  return Live(r) && !doc.IsLayerHidden(r.layer()) &&
         (!selection_only || (r.flag() & geometry::kFlagSelected) != 0);
}

// Where the search string lies in `s`, or -1.
int MatchPosition(std::string_view s, const TextSearch& search) {
  // Position 0 rather than -1 makes every readable text a match when no search string is given.
  if (search.search.empty()) return 0;
  if (search.whole) return s == search.search ? 0 : -1;
  // The second byte of a double-byte CP932 character can equal an ASCII letter, so a plain byte
  // search could match half a character.
  const std::size_t at = ::text::FindAtCharacterBoundary(s, search.search);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

int FindNextText(const document::COrvaneDoc& doc, const TextMatch& previous,
                 const TextSearch& search, TextMatch* out) {
  // `previous` may be `out` itself: take the start before clearing.
  int i = std::max(0, previous.text_index + 1);
  *out = TextMatch{};
  const PrimitiveRecord* run = doc.records();
  const int used = doc.used_count();
  const int end = search.limit < 0 ? used : std::min(search.limit, used);
  if (run == nullptr || i >= end) return -1;
  // Resuming inside a package: its remaining members are not free texts,
  // and only its first text stands for it, so the walk goes on after it.
  const int outer = geometry::FindPackageContaining(run, i, 0, i);
  // With a package at 10 whose nrec is 6 and a previous text at 12, i starts at 13 and moves on to
  // 16.
  if (outer >= 0 && outer != i) i = outer + std::max<int>(1, run[outer].nrec());

  int package = -1, package_end = -1;
  bool package_text_seen = false;
  while (i < end && run[i].type() != geometry::EMARK) {
    if (package >= 0 && i >= package_end) package = -1;
    const PrimitiveRecord& r = run[i];
    if (IsText(r)) {
      const int step = std::max<int>(1, r.nrec());
      // Layer and selection were tested on the package when it was entered, so its text is not
      // tested again; a free text answers for itself.
      const bool candidate = package >= 0 ? !package_text_seen : Eligible(doc, r, search.selection_only);
      std::string s;
      if (candidate && ::text::GetTextStringRaw(&r, used - i, &s) > 0) {
        // Set whether or not the string matches, so a second text of the same package is never
        // tried in place of the first.
        if (package >= 0) package_text_seen = true;
        const int at = MatchPosition(s, search);
        if (at >= 0) {
          out->in_package = package >= 0;
          out->package_index = package;
          out->text_index = i;
          out->position = at;
          out->text = std::move(s);
          return i;
        }
      }
      i += step;
    } else if (r.type() == geometry::OBJ_PACKAGE) {
      const int step = std::max<int>(1, r.nrec());
      // A package met inside an entered one fails the first test and is stepped over whole.
      if (package < 0 && Eligible(doc, r, search.selection_only) && EditableOwnerOf(doc, i) >= 0) {
        package = i;
        package_end = std::min(i + step, used);
        package_text_seen = false;
        ++i;  // into its members
      } else {
        i += step;
      }
    } else {
      i += geometry::RecordStep(r);
    }
  }
  return -1;
}

int ReplaceTextMatch(document::COrvaneDoc& doc, const TextMatch& match, const TextSearch& search,
                     std::string_view replacement, bool own_undo_step) {
  if (match.text_index < 0 || match.text_index >= doc.used_count()) return -1;
  doc.HighlightPrimitive(match.text_index, 0, document::kR2CopyPen);
  doc.DrawPrimitiveMarks(match.text_index, 0, document::kR2CopyPen);
  std::string changed;
  if (!::text::ReplaceSubstrings(match.text, search.search, replacement, &changed, search.whole))
    return -1;
  if (match.in_package) {
    if (match.package_index < 0 || match.package_index >= doc.used_count()) return -1;
    const int owner = EditableOwnerOf(doc, match.package_index);
    if (owner < 0) return -1;
    if (own_undo_step) doc.BeginUndoStep();
    const bool dimension = doc.RecordAt(owner)->type() == geometry::OBJ_DIM;
    const int made = dimension ? document::ReplaceDimensionText(doc, owner, changed)
                               : document::ReplaceLeaderText(doc, owner, changed);
    if (made < 0) return -1;
    doc.SetModifiedFlag();
    doc.HighlightPrimitive(match.package_index, 0, document::kR2CopyPen);
    doc.DeletePrimitive(match.package_index, 1);
    doc.DeletePrimitive(owner, 1);
    doc.MarkPrimitiveCreated(made, 1);
    return made;
  }
  // The copy is made first: when that fails, no undo step has been opened and the old text is
  // still in place.
  const int made = document::RebuildTextWithString(doc, match.text_index, changed);
  if (made < 0) return -1;
  if (own_undo_step) doc.BeginUndoStep();
  doc.DrawPrimitive(made, 1);
  doc.MarkPrimitiveCreated(made, 1);
  doc.SetModifiedFlag();
  doc.DeletePrimitive(match.text_index, 1);
  return made;
}

int ReplaceAllTexts(document::COrvaneDoc& doc, TextSearch search, std::string_view replacement) {
  // Copies made by the replacements lie at or beyond this count. Without the limit, replacing "A"
  // by "AA" would find each copy again and never end.
  search.limit = doc.used_count();
  int replaced = 0;
  bool step_opened = false;
  TextMatch match, next;
  while (FindNextText(doc, match, search, &next) >= 0) {
    // Taken over before the replacement is tried, so the search moves on past this text even when
    // it cannot be changed.
    match = next;
    if (!step_opened) {
      doc.BeginUndoStep();
      step_opened = true;
    }
    if (ReplaceTextMatch(doc, match, search, replacement, false) >= 0) ++replaced;
  }
  return replaced;
}

}  // namespace commands::text
