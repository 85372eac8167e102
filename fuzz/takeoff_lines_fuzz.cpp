// Take-off master lines as the master window reads them: a TAB text file,
// a comma text file and the clipboard text. Every item read has a name the
// line format can carry, and its line reads back to the same item; its
// unit splits into a shown part and a picture on character boundaries, and
// its total formats without failing.
#include <cstdlib>

#include "analysis/takeoff/takeoff_item.h"
#include "analysis/takeoff/takeoff_masters.h"
#include "fuzz/fuzz_input.h"
#include "platform/cp932.h"

namespace {

using namespace analysis::takeoff;

bool SameItem(const TakeOffMasterItem& a, const TakeOffMasterItem& b) {
  return a.category == b.category && a.name == b.name && a.id == b.id &&
         a.match_flags == b.match_flags && a.reserved1 == b.reserved1 && a.layer == b.layer &&
         a.reserved2 == b.reserved2 && a.color == b.color && a.line_type == b.line_type &&
         a.width == b.width && a.material == b.material && a.group == b.group &&
         a.fill_color == b.fill_color && a.fill_rgb == b.fill_rgb && a.classify == b.classify &&
         a.count_kind == b.count_kind && a.unit_code == b.unit_code && a.unit == b.unit &&
         a.draw_command == b.draw_command && a.reserved_text1 == b.reserved_text1 &&
         a.reserved_text2 == b.reserved_text2;
}

void CheckItems(const TakeOffMasterItemArray& items, int kind) {
  for (const TakeOffMasterItem& item : items) {
    if (item.name.empty() || !IsStorableText(item.name, TextRole::Name)) std::abort();
    const UnitParts unit = SplitUnitText(item.unit);
    if (item.unit.compare(0, unit.shown.size(), unit.shown) != 0 ||
        platform::TruncateCp932(item.unit, unit.shown.size()).size() != unit.shown.size())
      std::abort();
    (void)FormatQuantity(item);
    const std::string line = item.ToTextLine(kind);
    if (line.empty()) continue;  // a bare name without a category
    TakeOffMasterItem again;
    if (again.FromTextLine(line, kind) != 0 || !SameItem(again, item)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  for (int kind : {kTabLine, kCommaLine}) {
    TakeOffMasterItemArray items;
    AppendItemsFromText(bytes, kind, &items);
    CheckItems(items, kind);
  }
  TakeOffMasterItemArray pasted;
  PasteItems(bytes, "/Pasted", &pasted);
  for (const TakeOffMasterItem& item : pasted)
    if (item.category != "/Pasted") std::abort();
  CheckItems(pasted, kTabLine);
  return 0;
}
