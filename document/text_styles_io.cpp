// A drawing's text styles around a native save and load: gathering the
// system styles its texts use into the drawing's 31 slots before a save,
// matching the slots with the system list after a load (and after the
// save), and keeping texts consistent when a system style is deleted or
// changed.
#include <cstring>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "geometry/records_ahead.h"
#include "text/text_services.h"
#include "text/style_record.h"

namespace document {
namespace {

using namespace geometry;

// In the drawing's own form this byte is a slot number. While system styles are in use it is an
// index into the system list, and the save and load functions below translate between the two.
constexpr int kStyleByte = 14;  // of a text's second record
// Doubles as the upper bound for system indexes, since an index must stay below 255 to be told
// apart from "none".
constexpr int kNoStyle = 255;

// Types stepped over whole; every other type is walked one record at a
// time so that texts inside dimensions, leaders and packages are reached.
bool StepsWhole(std::uint8_t type) {
  return (type >= 1 && type <= 5) || type == 10 || (type >= 18 && type <= 20) || type == 22 ||
         type == 32 || (type >= 49 && type <= 51);
}

// Calls visit(head) for every text and numeric text (live ones only, or
// all) with its four settings records inside the array.
template <typename Visit>
void ForEachText(PrimitiveRecord* records, int used, bool live_only, Visit visit) {
  if (records == nullptr) return;
  RecordsAhead ahead(records, used);
  for (int i = 0; i < used;) {
    ahead.At(i);
    PrimitiveRecord& r = records[i];
    if (r.type() == EMARK) break;
    const bool live = IsLive(r);
    const bool is_text = r.type() == OBJ_TEXT || r.type() == OBJ_NUMTEXT;
    // A visitor may touch head[0] to head[3], so a text whose four records would run past the used
    // count is passed over.
    if (is_text && (live || !live_only) && i + 4 <= used) visit(&r);
    // A record that is not live is stepped over with everything it spans, so texts inside a
    // deleted dimension are not reached even when live_only is false.
    i = (!live || StepsWhole(r.type())) ? NextRecordIndex(i, r) : i + 1;
  }
}

// A name of blanks and tabs only comes back empty, which the callers treat as no name.
std::string Trimmed(const std::string& name) {
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const std::size_t last = name.find_last_not_of(" \t");
  return name.substr(first, last - first + 1);
}

}  // namespace

// Slots are given in order of first use: texts whose styles resolve to system indexes 7, 3, 7 end
// with slots 1, 2, 1. Slot 0 stands for no style.
int COrvaneDoc::CollectTextStylesForSave() {
  TextStylesForDocument& styles = DocumentTextStyles();
  if (styles.UseSystemTextStyles()) {
    std::vector<int> listed;
    ForEachText(records(), used_count(), true, [&](PrimitiveRecord* head) {
      TextStyle unused;
      const int index = styles.GetTextStyle(head[1].bytes[kStyleByte], &unused);
      int slot = 0;
      if (index >= 0) {
        for (std::size_t k = 0; k < listed.size(); ++k)
          if (listed[k] == index) slot = static_cast<int>(k) + 1;
        // Slot 0 is never handed out, so 30 styles fit; a text using a further one gets 0.
        if (slot == 0 && listed.size() < kTextStyleSlots - 1) {
          listed.push_back(index);
          slot = static_cast<int>(listed.size());
        }
      }
      head[1].bytes[kStyleByte] = static_cast<std::uint8_t>(slot);
    });
    // Slots left empty here have a zero first name byte, which the search for the next free slot
    // relies on.
    for (int slot = 0; slot < kTextStyleSlots; ++slot) text_styles_[slot] = TextStyle{};
    for (std::size_t k = 0; k < listed.size(); ++k)
      styles.GetTextStyle(listed[k], &text_styles_[k + 1]);
  } else {
    // The bytes are slot numbers already; those that lead to no named style are reset to 0.
    ForEachText(records(), used_count(), true, [&](PrimitiveRecord* head) {
      const int number = head[1].bytes[kStyleByte];
      const TextStyle* own = GetTextStyle(number);
      head[1].bytes[kStyleByte] = own != nullptr && own->bytes[0] != 0 ? number : 0;
    });
  }
  for (int slot = 1; slot < kTextStyleSlots; ++slot) {
    if (text_styles_[slot].bytes[0] == 0) {
      next_text_style_slot_ = slot;
      break;
    }
  }
  return 0;
}

// With match_only set, styles are matched by name alone: nothing is added to the system list and
// no question is asked. Without texts_held the slots are still processed, but the texts keep their
// bytes.
int COrvaneDoc::MergeTextStyles(int match_only, bool texts_held) {
  TextStylesForDocument& styles = DocumentTextStyles();
  if (!styles.UseSystemTextStyles()) {
    if (!texts_held) return 0;
    ForEachText(records(), used_count(), true, [](PrimitiveRecord* head) {
      const int number = head[1].bytes[kStyleByte];
      if (number < 1 || number >= kTextStyleSlots) head[1].bytes[kStyleByte] = kNoStyle;
    });
    return 0;
  }
  const std::string individual = IndividualStyleName();
  int map[kTextStyleSlots];
  // A slot still at -1 after the loop turns its texts to kNoStyle.
  for (int& m : map) m = -1;
  for (int slot = 1; slot < kTextStyleSlots; ++slot) {
    TextStyle& style = text_styles_[slot];
    const std::string name = Trimmed(style.name());
    if (name.empty() || name == individual) {
      style = TextStyle{};
      continue;
    }
    style.set_name(name);
    const int index = styles.FindTextStyleIndex(name);
    if (match_only) {
      if (index >= 0) map[slot] = index;
      continue;
    }
    if (index < 0) {
      map[slot] = styles.AddTextStyle(style);
      continue;
    }
    TextStyle system;
    // Same name and same settings: the system's entry serves, with no conflict to settle.
    if (styles.GetTextStyle(index, &system) >= 0 && text::CompareTextStyles(style, system) == 0) {
      map[slot] = index;
      continue;
    }
    // Reached only for a name both sides define differently. If the options are not confirmed, the
    // stored conversion type applies unchanged.
    if (styles.TextStyleConvDialog()) {
      int type = styles.TextStyleConvertType();
      bool ask = true;
      if (styles.AskStyleLoadOptions(name, &type, &ask)) {
        styles.SetTextStyleConvertType(type);
        styles.SetTextStyleConvDialog(ask);
      }
    }
    const int type = styles.TextStyleConvertType();
    if (type == 1) {
      const std::string unique = styles.MakeUniqueTextStyleName(style);
      if (!unique.empty() && styles.FindTextStyleIndex(unique) < 0) {
        style.set_name(unique);
        map[slot] = styles.AddTextStyle(style);
      }
    } else if (type == 2) {
      // The system's definition wins over the drawing's.
      map[slot] = index;
    } else {
      style.set_name(styles.AskStyleRename(name));
      map[slot] = styles.AddTextStyle(style);
    }
  }
  if (!texts_held) return 0;
  // Translated in one pass once the map is complete. Done slot by slot, with slot 1 mapped to 2
  // and slot 2 to 5, a text of slot 1 would become 2 and then wrongly 5.
  ForEachText(records(), used_count(), true, [&](PrimitiveRecord* head) {
    const int number = head[1].bytes[kStyleByte];
    int mapped = kNoStyle;
    if (number >= 1 && number < kTextStyleSlots && map[number] >= 0 && map[number] < kNoStyle)
      mapped = map[number];
    head[1].bytes[kStyleByte] = static_cast<std::uint8_t>(mapped);
  });
  return 0;
}

// The index is looked up by name, so the style must still be in the system list when this is
// called.
int COrvaneDoc::DetachTextStyle(std::string_view name) {
  const int index = DocumentTextStyles().FindTextStyleIndex(name);
  if (index < 0) return 1;
  ForEachText(records(), used_count(), true, [&](PrimitiveRecord* head) {
    if (head[1].bytes[kStyleByte] == index) head[1].bytes[kStyleByte] = kNoStyle;
  });
  SetModifiedFlag();
  return 0;
}

int COrvaneDoc::ApplyTextStyle(const TextStyle& changed) {
  TextStyle style = changed;
  const std::string name = Trimmed(style.name());
  if (name.empty()) return 1;
  if (name == IndividualStyleName()) return 2;
  style.set_name(name);
  text::CheckFontName(&style);
  const int index = DocumentTextStyles().FindTextStyleIndex(name);
  if (index < 0) return 1;
  const double factor = text_values_.annotation_factor;
  // Texts that are not live are updated too, as undo can bring them back.
  ForEachText(records(), used_count(), false, [&](PrimitiveRecord* head) {
    if (head[1].bytes[kStyleByte] != index) return;
    // The conversion works on a copy, so a text it fails on keeps its old records whole.
    PrimitiveRecord copy[4];
    std::memcpy(copy, head, sizeof copy);
    if (text::StyleToTextPrimitive(style, copy, factor, head->type() == OBJ_NUMTEXT) == 0)
      std::memcpy(head, copy, sizeof copy);
  });
  SetModifiedFlag();
  return 0;
}

}  // namespace document
