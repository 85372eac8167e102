// The master list of a drawing and its exchanges.
//
// A drawing keeps each master item as one string property owned by
// "VELMOR_SYSTEM_ADDING" whose name is the item's key ("//A", "/Walls/Brick")
// and whose value is the rest of its TAB line; the current category of the
// master window is the property "VELMOR_SYSTEM_ADDING_MASTER"/"CUR_CATEGORY".
// Items also travel as text files (TAB or comma lines, CR LF), as the
// clipboard text (a header line, then TAB lines), through the attribute
// list, and out as an HTML table. All texts are CP932 bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "analysis/takeoff/takeoff_item.h"
#include "app/app_settings.h"

namespace document {
class COrvaneDoc;
}

namespace analysis::takeoff {

// The application's 255 named attribute sets.
using AttributeSetTable = std::array<AttributeSet, 255>;

inline constexpr std::string_view kItemPropertyOwner = "VELMOR_SYSTEM_ADDING";
inline constexpr std::string_view kMasterPropertyOwner = "VELMOR_SYSTEM_ADDING_MASTER";
inline constexpr std::string_view kCurrentCategoryName = "CUR_CATEGORY";
inline constexpr std::string_view kClipboardHeader = "VELMOR_SYSTEM_ADDING_MASTER";

// The master list and the current category of a drawing.
struct TakeOffMasters {
  TakeOffMasterItemArray items;
  std::string category;  // empty when the drawing keeps none
};

// Reads the drawing's masters (compacting it first). With `sort` the items
// come ordered by name (`by_name`) or by ID, as the count lists them.
enum class MasterOrder { AsStored, ById, ByName };
TakeOffMasters LoadMasters(document::COrvaneDoc& doc, MasterOrder order = MasterOrder::AsStored);
// Writes the list into the drawing: one property per live item (items whose
// keys differ only in letter case share one), removes the properties of
// items no longer listed, and stores the current category. True when a
// property was stored. No undo step: saving the masters cannot be undone.
bool SaveMasters(document::COrvaneDoc& doc, const TakeOffMasters& masters);

// The items of property texts (value + TAB + text, as stored), read from
// another drawing's properties.
void AppendStoredItems(document::COrvaneDoc& doc, TakeOffMasterItemArray* items);

// --- Text files and the clipboard.

// Lines of the list's items, each with CR LF; deleted items give an empty
// line.
std::string MastersToText(const TakeOffMasterItemArray& items, int kind);
// Appends what reads as items from the text's lines (split at CR and LF,
// empty lines dropped); skips the rest and items whose name could not be
// stored. The number of items appended.
int AppendItemsFromText(std::string_view text, int kind, TakeOffMasterItemArray* items);
// The clipboard text of the items: the header line, then their TAB lines.
std::string ItemsToClipboardText(const TakeOffMasterItemArray& items);
// Pasting: the lines after the header (every line without one) that read
// as items are appended into `category`. The number appended.
int PasteItems(std::string_view clipboard, std::string_view category,
               TakeOffMasterItemArray* items);

// --- The attribute list.

// Appends an item for every named entry: category `category`, ID "000"..
// "254" by entry index, area in "m2" (unit code 33), matching layer,
// colour, line type, width and material; the group only with `use_group`.
int ReadFromAttributeList(const AttributeSetTable& table, bool use_group,
                          std::string_view category, TakeOffMasterItemArray* items);
// Writes every live item into the entry its ID names (1-254) or the first
// free one; items without a slot are skipped. The number written.
int WriteToAttributeList(const TakeOffMasterItemArray& items,
                         AttributeSetTable* table);

// --- HTML.

// Text made safe inside HTML: & < > " and ' as character references (safe
// on CP932: none of them is a trail byte).
std::string EscapeHtml(std::string_view text);
// The start of a report page up to the table's first row: the page's
// caption (UTF-8) with the escaped title after it in the title, in the
// heading (in parentheses) and as the table's summary.
std::string HtmlReportHead(std::string_view caption, std::string_view title);
// The master table as one HTML line; `title` is the current drawing's
// title (empty without one).
std::string BuildMasterHtml(const TakeOffMasterItemArray& items, std::string_view title);
// The text of an attribute cell in the list and the HTML table: the value
// when the item matches by it, "仕分け" when it classifies by it, else "---".
std::string AttributeCellText(const TakeOffMasterItem& item, std::uint32_t flag);

// --- Automatic IDs.

// The format applied to `number`; a format without exactly one integer
// conversion (and no other conversion) is replaced by "%04d".
std::string FormatAutoId(std::string_view format, int number);

}  // namespace analysis::takeoff
