// Which attribute values the drawing's primitives use, counts of filled
// primitives, layer switches, the attribute and table stacks, and the
// black or grey colour table for output.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/attribute_stacks.h"
#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "document/output_color.h"
#include "document/view_redraw.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace document {
namespace {

using namespace geometry;
namespace le_ = layer_entry;

constexpr int kPackageKind = 16;  // byte of a package head; 1 a block package

bool IsBlockPackage(const PrimitiveRecord& r) {
  // The count must be above 0 for the package to be stepped over as a unit; otherwise the walk
  // treats it as an ordinary package.
  return r.type() == OBJ_PACKAGE && r.bytes[kPackageKind] == 1 && r.nrec() > 0;
}

// Visits every live primitive with a record count above 0 from `start`,
// entering packages member by member; a generated block package is stepped
// over whole unless block_contents is 1. visit(index, available records).
template <typename Visit>
void ForEachUsed(const PrimitiveRecord* records, int used, int start, int block_contents,
                 Visit visit) {
  if (records == nullptr) return;
  for (int i = std::max(start, 0); i < used;) {
    const PrimitiveRecord& r = records[i];
    // The end mark stops the walk even when `used` reaches further.
    if (r.type() == EMARK) break;
    if (!IsLive(r)) {
      i += RecordStep(r);
      continue;
    }
    // The second argument counts the records from this one to the end of the used ones, so a
    // visitor can tell whether a primitive's further records are there before reading them.
    if (r.nrec() > 0) visit(i, used - i);
    // Stepping by one record lands on the first member behind the package head. The head itself
    // has already been visited, also when its members are skipped.
    if (r.type() == OBJ_PACKAGE && !(IsBlockPackage(r) && block_contents != 1)) {
      ++i;
      continue;
    }
    i += RecordStep(r);
  }
}

template <typename Value>
void MarkUsed(const PrimitiveRecord* records, int used, int block_contents, std::uint8_t table[256],
              Value value) {
  std::memset(table, 0, 256);
  // The mask keeps the index inside the 256 flags; a larger value marks the entry of its low byte,
  // so 300 would mark 44.
  ForEachUsed(records, used, 0, block_contents,
              [&](int i, int) { table[value(records[i]) & 0xFF] = 1; });
}

int FirstFree(const std::uint8_t table[256], int start, int last) {
  // Value 0 is never handed out: a start of 0 or below begins at 1. A start above `last` gives -1.
  for (int v = std::max(start, 1); v <= last; ++v)
    if (!table[v]) return v;
  return -1;
}

// Switches bit `bit` of a flags byte: mode above 0 sets, 0 clears, below
// 0 toggles; true when it changed.
bool Switch(std::uint8_t* flags, std::uint8_t bit, int mode) {
  // The earlier value is kept because setting a bit already set, or clearing one already clear,
  // must report no change; a toggle always reports one.
  const std::uint8_t before = *flags;
  if (mode > 0)
    *flags |= bit;
  else if (mode == 0)
    *flags &= static_cast<std::uint8_t>(~bit);
  else
    *flags ^= bit;
  return *flags != before;
}

// The half-width form of a full-width digit or sign (CP932 0x82 0x4F-0x58
// and the signs of row 0x81), or 0 when it has none.
char HalfWidthOf(unsigned char lead, unsigned char trail) {
  if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + trail - 0x4F);
  if (lead == 0x81) {
    switch (trail) {
      case 0x7C: return '-';
      case 0x7B: return '+';
      case 0x43: return ',';
      case 0x44: return '.';
      case 0x40: return ' ';
    }
  }
  return 0;
}

// Limits a number to the layers 1-255: 0 becomes 1, 254 stays, 300 becomes 255.
int ClampLayer(long value) { return value <= 0 ? 1 : value > 254 ? 255 : static_cast<int>(value); }

// The numeric prefix of a piece (leading blanks skipped); 0 when none.
long NumberPrefix(std::string_view piece) {
  std::size_t pos = piece.find_first_not_of(" \t");
  if (pos == std::string_view::npos) return 0;
  long value = 0;
  bool any = false;
  for (; pos < piece.size() && piece[pos] >= '0' && piece[pos] <= '9'; ++pos) {
    // The cap keeps a long run of digits from overflowing; anything that large is clamped to layer
    // 255 later. A piece reading "0" and one without digits both give 0, which ends the list in
    // ShowLayersByList.
    value = std::min(value * 10 + (piece[pos] - '0'), 100000L);
    any = true;
  }
  return any ? value : 0;
}

}  // namespace

int COrvaneDoc::MarkUsedLayers(int block_contents) {
  AttributeEntry* table = layer_table();
  if (table == nullptr) return 0;
  // Marks of an earlier call are dropped first, since the walk only sets bits. The hidden and
  // locked bits in the same byte are left alone.
  for (int i = 0; i < kAttributeTableSize; ++i) table[i].bytes[le_::kFlags] &= ~le_::kInUse;
  // Only the layer table's flags are written: the records are read (a
  // writable address of them would count as a change, once a record).
  const PrimitiveRecord* recs = std::as_const(*this).records();
  ForEachUsed(recs, used_count(), 0, block_contents, [&](int i, int) {
    const int layer = recs[i].layer();
    // A layer number beyond the table is ignored here, not folded into it as MarkUsed does.
    if (layer < kAttributeTableSize) table[layer].bytes[le_::kFlags] |= le_::kInUse;
  });
  return 0;
}

void COrvaneDoc::MarkUsedColors(std::uint8_t table[256]) const {
  MarkUsed(records(), used_count(), 1, table, [](const PrimitiveRecord& r) { return r.color(); });
}

void COrvaneDoc::MarkUsedLineTypes(std::uint8_t table[256]) const {
  MarkUsed(records(), used_count(), 1, table, [](const PrimitiveRecord& r) { return r.ltype(); });
}

void COrvaneDoc::MarkUsedWidths(std::uint8_t table[256]) const {
  MarkUsed(records(), used_count(), 1, table, [](const PrimitiveRecord& r) { return r.width(); });
}

void COrvaneDoc::MarkUsedMaterials(std::uint8_t table[256], int block_contents) const {
  MarkUsed(records(), used_count(), block_contents, table,
           [](const PrimitiveRecord& r) { return r.material(); });
}

void COrvaneDoc::MarkUsedSValues(std::uint8_t table[256], int block_contents) const {
  MarkUsed(records(), used_count(), block_contents, table,
           [](const PrimitiveRecord& r) { return r.svalue(); });
}

void COrvaneDoc::GetUsedGroups(std::uint8_t bitmap[8192], int block_contents) const {
  // 8192 bytes hold one bit for each of the 65536 group numbers; group 1003 is bit 3 of byte 125.
  std::memset(bitmap, 0, 8192);
  ForEachUsed(records(), used_count(), 0, block_contents, [&](int i, int) {
    const int group = records()[i].group();
    bitmap[group / 8] |= static_cast<std::uint8_t>(1 << (group % 8));
  });
}

int COrvaneDoc::GetFreeLayer(int start) {
  // This rewrites the in-use flags of the layer table, which is why the method is not const. With
  // 0, members of block packages are not visited, so a layer used by them alone counts as free.
  MarkUsedLayers(0);
  const AttributeEntry* table = layer_table();
  if (table == nullptr) return -1;
  for (int layer = std::max(start, 1); layer <= 255; ++layer)
    if (!(table[layer].bytes[le_::kFlags] & le_::kInUse)) return layer;
  return -1;
}

int COrvaneDoc::GetFreeColor(int start) const {
  std::uint8_t table[256];
  MarkUsedColors(table);
  // 252 is the last entry that DefaultColorValue gives a colour.
  return FirstFree(table, start, 252);
}

int COrvaneDoc::GetFreeLineType(int start) const {
  std::uint8_t table[256];
  MarkUsedLineTypes(table);
  return FirstFree(table, start, 32);
}

int COrvaneDoc::GetFreeWidth(int start) const {
  std::uint8_t table[256];
  MarkUsedWidths(table);
  // 16 is the last entry that ResetWidthTable gives a pen width.
  return FirstFree(table, start, 16);
}

int COrvaneDoc::GetFreeGroup(int start) const {
  std::vector<std::uint8_t> bitmap(8192);
  GetUsedGroups(bitmap.data(), 1);
  for (int g = std::max(start, 1); g <= 65535; ++g)
    if (!(bitmap[g / 8] & (1 << (g % 8)))) return g;
  return -1;
}

int COrvaneDoc::GetFreeSValue(int start) const {
  std::uint8_t table[256];
  MarkUsedSValues(table, 1);
  return FirstFree(table, start, 15);
}

int COrvaneDoc::GetFreeMaterial(int start) const {
  std::uint8_t table[256];
  MarkUsedMaterials(table, 1);
  return FirstFree(table, start, 199);
}

int COrvaneDoc::CountFilledPrimitives(int start, int block_contents) const {
  // The drawings being counted down the chain of references: one that
  // refers back to a drawing of the chain, directly or through others, adds
  // nothing for it again, as it is drawn only once.
  thread_local std::vector<const COrvaneDoc*> chain;
  // Besides cycles, this bounds the depth: with 16 drawings already in the chain, a further one
  // counts as 0. The list is per thread, so counts running on different threads do not see each
  // other's drawings.
  if (std::find(chain.begin(), chain.end(), this) != chain.end() || chain.size() >= 16) return 0;
  chain.push_back(this);
  // The destructor takes this drawing off the chain on every way out, exceptions included. A
  // drawing referenced twice side by side is therefore counted both times; just its own ancestors
  // are excluded.
  struct Leave {
    ~Leave() { chain.pop_back(); }
  } leave;
  int count = 0;
  ForEachUsed(records(), used_count(), start, block_contents, [&](int i, int available) {
    const PrimitiveRecord* r = records() + i;
    switch (r->type()) {
      case OBJ_POLYLINE:
        if (Get(r, fields::polyline::polyflag) && Get(r, fields::polyline::fillcolor)) ++count;
        break;
      case OBJ_CIRCLE:
      case OBJ_ELLIPSE:
        // The fill colour is read only when a second record lies within the used ones, so a circle
        // cut off at the end of the records is passed over.
        if (available >= 2 && Get(r, fields::circle::fillcolor)) ++count;
        break;
      case OBJ_IMAGE:
      case OBJ_RECTITEM:
        ++count;
        break;
      case OBJ_SYMBOL:
      case OBJ_OVERLAY:
        if (referenced_document_)
          if (const COrvaneDoc* other = referenced_document_(r); other && other != this)
            count += other->CountFilledPrimitives(0, block_contents);
        break;
    }
  });
  return count;
}

int COrvaneDoc::CountShownFilledPrimitives(int start, int block_contents, int all_layers) const {
  int count = 0;
  ForEachUsed(records(), used_count(), start, block_contents, [&](int i, int available) {
    const PrimitiveRecord* r = records() + i;
    const COrvaneDoc* other =
        (r->type() == OBJ_OVERLAY || r->type() == OBJ_SYMBOL) && referenced_document_
            ? referenced_document_(r)
            : nullptr;
    if (other == this) other = nullptr;
    // Overlays are settled before the layer test, so the layer of the overlay record does not
    // matter; its two low flag bits decide. The overlaid drawing is counted with all_layers 1,
    // which ignores its hidden layers.
    if (r->type() == OBJ_OVERLAY) {
      if (other && !(r->flag() & 0x03)) count += other->CountShownFilledPrimitives(0, block_contents, 1);
      return;
    }
    if (!all_layers && IsLayerHidden(r->layer())) return;
    switch (r->type()) {
      case OBJ_POLYLINE:
        // Compared with CountFilledPrimitives, `tp` must be nonzero as well, for polylines here
        // and for circles and ellipses below.
        if (Get(r, fields::polyline::polyflag) && Get(r, fields::polyline::fillcolor) &&
            Get(r, fields::polyline::tp))
          ++count;
        break;
      case OBJ_CIRCLE:
      case OBJ_ELLIPSE:
        if (available >= 2 && Get(r, fields::circle::fillcolor) && Get(r, fields::circle::tp))
          ++count;
        break;
      case OBJ_IMAGE:
        if ((r->flag() & 0x06) || r->bytes[22]) ++count;
        break;
      case OBJ_SYMBOL:
        // A symbol, unlike an overlay, has passed the layer test above, so one on a hidden layer
        // adds nothing unless all_layers is set.
        if (other) count += other->CountShownFilledPrimitives(0, block_contents, 1);
        break;
    }
  });
  return count;
}

// Applies `mode` to a comma-separated list of layers and ranges, where a leading minus reverses
// it. With mode 1, "3,5-7,-6" shows 3, 5, 6 and 7 and then hides 6; pieces work from left to
// right, so a later one wins. Returns 1 when at least one layer changed.
int COrvaneDoc::ShowLayersByList(std::string_view list, int mode) {
  std::string text;
  try {
    // The converted text is never longer than the list, as a two-byte character becomes one byte
    // or stays. This one reservation is thus enough, and running out of memory is dealt with here.
    text.reserve(list.size());
  } catch (const std::bad_alloc&) {
    platform::ShowMessage(40520);
    return 0;
  }
  for (std::size_t pos = 0; pos < list.size();) {
    // Going character by character keeps the trail byte of a two-byte character from being taken
    // for a comma or minus. The minimum of 1 makes sure the loop moves on.
    const std::size_t n = std::max<std::size_t>(1, platform::Cp932CharLength(list, pos));
    const char half = n == 2 ? HalfWidthOf(static_cast<unsigned char>(list[pos]),
                                           static_cast<unsigned char>(list[pos + 1]))
                             : 0;
    if (half)
      text.push_back(half);
    else
      text.append(list.substr(pos, n));
    pos += n;
  }
  // Show and hide swap; other modes stay as they are, so a toggle remains a toggle behind a minus.
  const int inverted = mode == 1 ? 0 : mode == 0 ? 1 : mode;
  int switched = 0;
  std::size_t pos = 0;
  // The position ends one past the text after the last piece, which stops the loop. An empty piece
  // has the number 0 and ends the list early: "1,,3" handles layer 1 only.
  while (pos <= text.size()) {
    const std::size_t comma = std::min(text.find(',', pos), text.size());
    const std::string_view piece(text.data() + pos, comma - pos);
    pos = comma + 1;
    const std::size_t minus = piece.find('-');
    int first, last, piece_mode = mode;
    if (minus == std::string_view::npos) {
      const long value = NumberPrefix(piece);
      if (value == 0) break;
      first = last = ClampLayer(value);
    } else if (piece.find_first_not_of(" \t") == minus) {
      const long value = NumberPrefix(piece.substr(minus + 1));
      if (value == 0) break;
      first = last = ClampLayer(value);
      piece_mode = inverted;
    } else {
      const long from = NumberPrefix(piece.substr(0, minus));
      const long to = NumberPrefix(piece.substr(minus + 1));
      if (from == 0) break;
      first = ClampLayer(from);
      // The upper end is clamped like the lower one: "250-400" covers 250 to 255. A missing end
      // becomes 1, so "5-" runs from 5 to 1 and switches nothing, and the next piece is still
      // read.
      last = ClampLayer(to);
    }
    for (int layer = first; layer <= last; ++layer)
      if (ShowLayer(layer, piece_mode, 1) == 0) switched = 1;
  }
  return switched;
}

void COrvaneDoc::UpdateAllViewsForLayers() {
  // Every view draws again what the layer flags now show; the frame's
  // panes follow.
  RedrawViewsOf(*this);
  DocumentApplication().RepaintMainFrame();
}

int COrvaneDoc::ShowAllLayers(int mode, int update) {
  AttributeEntry* table = layer_table();
  if (table == nullptr) return 0;
  // Showing clears the hidden bit: the switch works on "shown".
  for (int layer = 1; layer <= 255; ++layer)
    Switch(&table[layer].bytes[le_::kFlags], le_::kHidden, mode > 0 ? 0 : mode == 0 ? 1 : -1);
  if (update) UpdateAllViewsForLayers();
  return 0;
}

int COrvaneDoc::LockAllLayers(int mode, int update) {
  AttributeEntry* table = layer_table();
  if (table == nullptr) return 0;
  for (int layer = 1; layer <= 255; ++layer)
    Switch(&table[layer].bytes[le_::kFlags], le_::kLocked, mode);
  if (update) UpdateAllViewsForLayers();
  return 0;
}

// Returns 0 when the layer changed, and 1 when it was already in the wanted state, the number is
// outside 1-255 or there is no table. Callers must not read 1 as success.
int COrvaneDoc::ShowLayer(int layer, int mode, int redraw) {
  AttributeEntry* table = layer_table();
  if (table == nullptr || layer < 1 || layer > 255) return 1;
  if (!Switch(&table[layer].bytes[le_::kFlags], le_::kHidden, mode > 0 ? 0 : mode == 0 ? 1 : -1))
    return 1;
  // The flag has been switched by now, so this passes the new state: 1 for a layer now shown, 0
  // for one now hidden.
  if (redraw) DrawLayer(layer, IsLayerHidden(layer) ? 0 : 1);
  return 0;
}

int COrvaneDoc::LockLayer(int layer, int mode, int update) {
  AttributeEntry* table = layer_table();
  if (table == nullptr || layer < 1 || layer > 255) return 1;
  if (!Switch(&table[layer].bytes[le_::kFlags], le_::kLocked, mode)) return 1;
  // Reached only after a real change, so locking an already locked layer causes no redraw.
  if (update) UpdateAllViewsForLayers();
  return 0;
}

int COrvaneDoc::PushAttributes() {
  try {
    // This stack grows as long as memory lasts, unlike the table stacks with their fixed depth.
    attribute_stack_.push_back(current_);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int COrvaneDoc::PopAttributes() {
  if (attribute_stack_.empty()) return 0;
  current_ = attribute_stack_.back();
  attribute_stack_.pop_back();
  // The memory is released once the last saved copy is gone.
  if (attribute_stack_.empty()) attribute_stack_.shrink_to_fit();
  return 1;
}

namespace {

AttributeEntry* TableOf(COrvaneDoc& doc, StackedTable table) {
  switch (table) {
    case StackedTable::kLayer: return doc.layer_table();
    case StackedTable::kColor: return doc.color_table();
    case StackedTable::kLineType: return doc.ltype_table();
    case StackedTable::kWidth: return doc.width_table();
  }
  return nullptr;
}

}  // namespace

int COrvaneDoc::PushTable(StackedTable table) {
  AttributeEntry* entries = TableOf(*this, table);
  if (entries == nullptr) return 0;
  // Made at the first push and not with the document: one copy takes 256 x 64 bytes, or 16 KB, and
  // the four stacks of four copies come to 256 KB.
  if (!table_stacks_) {
    try {
      table_stacks_ = std::make_unique<AttributeStacks>();
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
  TableStack& stack = table_stacks_->tables[static_cast<int>(table)];
  // A fifth push without a pop saves nothing and returns 0. The caller should then skip the
  // matching pop, which would bring back the copy before it.
  if (stack.depth >= kTableStackDepth) return 0;
  std::copy(entries, entries + kAttributeTableSize, stack.copies[stack.depth++].begin());
  return 1;
}

int COrvaneDoc::PopTable(StackedTable table) {
  AttributeEntry* entries = TableOf(*this, table);
  if (entries == nullptr || !table_stacks_) return 0;
  TableStack& stack = table_stacks_->tables[static_cast<int>(table)];
  if (stack.depth == 0) return 0;
  const auto& copy = stack.copies[--stack.depth];
  // The whole table is overwritten, so changes made since the push are lost, layer flags included.
  std::copy(copy.begin(), copy.end(), entries);
  return 1;
}

int COrvaneDoc::PushLayerTable() { return PushTable(StackedTable::kLayer); }
int COrvaneDoc::PopLayerTable() { return PopTable(StackedTable::kLayer); }
int COrvaneDoc::PushColorTable() { return PushTable(StackedTable::kColor); }
int COrvaneDoc::PopColorTable() { return PopTable(StackedTable::kColor); }
int COrvaneDoc::PushLineTypeTable() { return PushTable(StackedTable::kLineType); }
int COrvaneDoc::PopLineTypeTable() { return PopTable(StackedTable::kLineType); }
int COrvaneDoc::PushWidthTable() { return PushTable(StackedTable::kWidth); }
int COrvaneDoc::PopWidthTable() { return PopTable(StackedTable::kWidth); }

// The single push and pop methods work on these same stacks, so between PushState and PopState
// their calls must be balanced. The separate results are not passed on: the return value is 1 in
// each case.
int COrvaneDoc::PushState() {
  PushAttributes();
  PushLayerTable();
  PushColorTable();
  PushLineTypeTable();
  PushWidthTable();
  return 1;
}

int COrvaneDoc::PopState() {
  PopAttributes();
  PopLayerTable();
  PopColorTable();
  PopLineTypeTable();
  PopWidthTable();
  return 1;
}

std::uint32_t OutputColorOf(std::uint32_t print_color, int mode) {
  if (mode == 0) return PaletteRgb(0, 0, 0);
  if (mode == 1) {
    const int red = print_color & 0xFF, green = (print_color >> 8) & 0xFF,
              blue = (print_color >> 16) & 0xFF;
    // Weighted grey, cut to a whole number: pure red 255 gives 76.245, so 76 for all three parts.
    // The clamp keeps each part within its byte of the packed value.
    const double grey = std::clamp(0.299 * red + 0.587 * green + 0.114 * blue, 0.0, 255.0);
    const int g = static_cast<int>(grey);
    return PaletteRgb(g, g, g);
  }
  return print_color;
}

int COrvaneDoc::ConvertColorTable(int mode) {
  AttributeEntry* table = color_table();
  if (table == nullptr) return 1;
  for (int i = 0; i < kAttributeTableSize; ++i) {
    AttributeEntry& e = table[i];
    e.Set<std::uint32_t>(color_entry::kColor,
                         OutputColorOf(e.Get<std::uint32_t>(color_entry::kColorCopy), mode));
  }
  return 1;
}

}  // namespace document
