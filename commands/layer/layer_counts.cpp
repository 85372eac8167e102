/*
 * Counts the primitives on one layer by type, line type, pen width and colour, and turns the
 * counts into text lines or lists of value and count. CountLayerPrimitives makes a single pass
 * over the records and fills a LayerCounts; the other functions only read it. They leave out
 * values with no count and give the rest in rising order.
 */
#include "commands/layer/layer_counts.h"

#include <cstdio>

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "text/text_string.h"

namespace commands::layer {
namespace {

constexpr int kTypeNames = 48139;

// The last `keep` characters of "000%d" (the number padded to `keep`).
std::string Padded(int value, std::size_t keep) {
  // Padded(7, 3) cuts "0007" to "007", and 252 stays "252". Digits beyond `keep` are lost from the
  // front, so 1234 would give "234".
  const std::string s = "000" + std::to_string(value);
  return s.substr(s.size() - keep);
}

template <std::size_t N>
std::vector<CountItem> Items(const std::array<long, N>& counts) {
  std::vector<CountItem> items;
  // Starts at 1 because the counters are indexed by the value itself and slot 0 is not used for
  // these attributes.
  for (std::size_t value = 1; value < N; ++value)
    if (counts[value] > 0) items.push_back({static_cast<int>(value), counts[value]});
  return items;
}

}  // namespace

LayerCounts CountLayerPrimitives(const document::COrvaneDoc& doc, int layer) {
  LayerCounts c;
  const geometry::PrimitiveRecord* records = doc.records();
  // The walk steps over a package whole, so its members are never visited.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, doc.used_count())) {
    const geometry::PrimitiveRecord& r = records[p.index];
    if ((r.layer() & 0xFFF) != layer) continue;
    const int type = r.type();
    ++c.types[type];
    // A package counts as one primitive of its type, but its line type, width and colour are left
    // out.
    if (type == geometry::OBJ_PACKAGE) continue;
    // The range tests keep the indexes inside the arrays. A value outside them is skipped here
    // though its type was counted, so these sums can be lower than the total by type.
    if (r.ltype() >= 1 && r.ltype() <= 32) ++c.line_types[r.ltype()];
    if (r.width() >= 1 && r.width() <= 16) ++c.widths[r.width()];
    if (r.color() >= 1 && r.color() <= 252) ++c.colors[r.color()];
  }
  return c;
}

std::vector<std::string> TypeCountLines(const LayerCounts& counts) {
  std::array<std::string, 64> names;
  // Every type gets a fallback name first, so one missing from the message list still shows, as
  // "ID(7)".
  for (int type = 0; type < 64; ++type) names[type] = "ID(" + std::to_string(type) + ")";
  // The list is split in the drawing's code page, where the splitter knows
  // the double-byte characters.
  const std::string list = platform::Utf8ToCp932(platform::MessageText(kTypeNames));
  for (const std::string& piece : text::SplitString(list, ",")) {
    const std::string entry = platform::Cp932ToUtf8(piece);
    if (entry.size() < 2) continue;
    // Each entry is two digits followed by the name: "07abc" names type 7 "abc". Entries without
    // two leading digits, or with a number of 64 or more, are passed over.
    const int type = (entry[0] - '0') * 10 + (entry[1] - '0');
    if (entry[0] < '0' || entry[0] > '9' || entry[1] < '0' || entry[1] > '9') continue;
    if (type >= 0 && type < 64) names[type] = entry.substr(2);
  }
  std::vector<std::string> lines;
  char buffer[32];
  for (int type = 0; type < 64; ++type) {
    if (counts.types[type] <= 0) continue;
    std::snprintf(buffer, sizeof buffer, "\t: %5ld", counts.types[type]);
    lines.push_back(names[type] + buffer);
  }
  return lines;
}

std::vector<std::string> WidthCountLines(const LayerCounts& counts, const document::COrvaneDoc& doc) {
  std::vector<std::string> lines;
  for (const CountItem& item : Items(counts.widths)) {
    // The table holds the pen width in hundredths: width 2 with an entry of 25 and 7 primitives
    // gives "002 ( 0.25 )    : 7".
    const int hundredths =
        doc.width_table()[item.value].Get<std::uint16_t>(document::width_entry::kPenWidth);
    lines.push_back(Padded(item.value, 3) +
                    platform::FormatC(" ( %1.2f )    : %ld", hundredths * 0.01, item.count));
  }
  return lines;
}

std::vector<CountItem> LineTypeCountItems(const LayerCounts& counts) { return Items(counts.line_types); }
std::vector<CountItem> ColorCountItems(const LayerCounts& counts) { return Items(counts.colors); }

std::string CountItemNumber(int value) { return Padded(value, 3) + " "; }

}  // namespace commands::layer
