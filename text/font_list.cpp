/*
 * Keeps one process-wide font list and answers font name checks from it. The setter and
 * ScopedFontList replace the list as a whole, and LookupFont searches it for CheckFontName, so the
 * same name can be accepted or replaced depending on the list in force.
 */
#include "text/font_list.h"

#include <utility>

#include "platform/cp932.h"
#include "text/string_utils.h"
#include "text/style_record.h"

namespace text {
namespace {

std::vector<FontListEntry>& TheList() {
  static std::vector<FontListEntry> fonts;
  return fonts;
}

}  // namespace

const std::vector<FontListEntry>& FontList() { return TheList(); }

// References to the list itself stay valid, but those to its entries do not.
void SetFontList(std::vector<FontListEntry> fonts) { TheList() = std::move(fonts); }

ScopedFontList::ScopedFontList(std::vector<FontListEntry> fonts) : previous_(TheList()) {
  TheList() = std::move(fonts);
}

// Scopes must end in reverse order to bring back the right list.
ScopedFontList::~ScopedFontList() { TheList() = std::move(previous_); }

int LookupFont(std::string_view face, FontListEntry* found) {
  if (face.empty()) return 0;
  if (face != kVectorFontFace) {
    // Byte-wise equality is exact and double-byte aware at once: a lead
    // byte never matches a single-byte character of the other name.
    for (const FontListEntry& entry : TheList()) {
      if (entry.face == face) {
        if (found) *found = entry;
        return 1;
      }
    }
  }
  if (found) *found = FontListEntry{};
  return 0;
}

int CheckFontName(std::string* face) {
  // Passing null asks only whether the face is listed.
  if (!LookupFont(*face, nullptr)) *face = std::string(kVectorFontFace);
  return platform::EqualsCp932NoCase(*face, kVectorFontFace) ? 0 : 1;
}

int IsWindowsFontName(std::string* face) {
  const std::string_view trimmed = TrimBlanks(*face);
  if (trimmed.empty()) {
    *face = std::string(kVectorFontFace);
    return 0;
  }
  // Blanks are ignored for the comparison but stay in *face.
  return trimmed == kVectorFontFace ? 0 : 1;
}

}  // namespace text
