/*
 * Converts handles between numbers, bytes and hexadecimal text, sorts group codes by value form,
 * and answers lookups over a drawing's tables, blocks, groups and pooled texts. Table entries and
 * blocks are found by name or handle through one cached index, which CurrentLookups rebuilds on
 * demand; tables, header variables and groups are found by linear scan. The index stores
 * positions, not pointers, so each lookup ends by indexing the live vectors. Pointers and views
 * returned here last only until the vector behind them grows or the drawing goes away.
 */
#include "exchange/dwg/toolkit/dwg_drawing.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/numbers.h"

namespace exchange::dwg::toolkit {

Handle HandleFromNumber(std::uint64_t number) {
  Handle handle{};
  // Filled from the last byte backwards, as the most significant byte comes first: 0x12F puts 2F
  // in handle[7], 01 in handle[6] and zeros in the rest.
  for (int k = 7; k >= 0; --k) {
    handle[k] = static_cast<std::uint8_t>(number & 0xFF);
    number >>= 8;
  }
  return handle;
}

Handle HandleFromText(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  // Sixteen digits fill the 64 bits exactly; a seventeenth would push the first one out and yield
  // a different handle.
  if (text.empty() || text.size() > 16) return Handle{};
  std::uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return Handle{};
    // Each digit moves the earlier ones up four bits: "12F" gives 0x1, then 0x12, then 0x12F.
    v = v << 4 | static_cast<std::uint64_t>(d);
  }
  return HandleFromNumber(v);
}

std::uint64_t HandleNumber(const Handle& handle) {
  std::uint64_t number = 0;
  for (std::uint8_t byte : handle) number = number << 8 | byte;
  return number;
}

// The kinds every drawing numbers alike, by name.
constexpr struct {
  const char* name;
  int type;
} kFixedTypes[] = {
    {"LINE", kLine},         {"POINT", kPoint},         {"CIRCLE", kCircle},
    {"SHAPE", kShape},       {"ELLIPSE", kEllipse},     {"SPLINE", kSpline},
    {"TEXT", kText},         {"ARC", kArc},             {"TRACE", kTrace},
    {"REGION", kRegion},     {"SOLID", kSolid},         {"BLOCK", kBlock},
    {"ENDBLK", kEndBlk},     {"INSERT", kInsert},       {"ATTDEF", kAttDef},
    {"ATTRIB", kAttrib},     {"SEQEND", kSeqEnd},       {"POLYLINE", kPolyline},
    {"VERTEX", kVertex},     {"3DLINE", k3DLine},       {"3DFACE", k3DFace},
    {"DIMENSION", kDimension}, {"VIEWPORT", kViewport}, {"3DSOLID", k3DSolid},
    {"RAY", kRay},           {"XLINE", kXLine},         {"MTEXT", kMText},
    {"LEADER", kLeader},     {"TOLERANCE", kTolerance}, {"MLINE", kMLine},
    {"BODY", kBody},
};

// The match is exact, including case. 0 is free to mean "not found" because the fixed numbers
// start at 1.
int FixedEntityType(std::string_view name) {
  for (const auto& t : kFixedTypes)
    if (name == t.name) return t.type;
  return 0;
}

GroupForm FormOfGroupCode(int code) {
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
      (code >= 210 && code <= 239) || (code >= 460 && code <= 469) ||
      (code >= 1010 && code <= 1059))
    return GroupForm::kReal;
  if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) ||
      (code >= 270 && code <= 299) || (code >= 370 && code <= 389) ||
      (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
      (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071))
    return GroupForm::kInteger;
  if ((code >= 310 && code <= 319) || code == 1004) return GroupForm::kBinary;
  // Every code outside the ranges above counts as text. That includes handle references such as
  // 340, which is why they are turned into handles later with HandleFromText.
  return GroupForm::kText;
}

const GroupList::Item* GroupList::Find(int code, int nth) const {
  // nth counts down only on items whose code matches, because && skips the decrement otherwise.
  // With nth = 1 the first match is passed over and the second returned.
  for (const Item& item : items)
    if (item.code == code && nth-- == 0) return &item;
  return nullptr;
}

double GroupList::Real(int code, double fallback) const {
  // The fallback stands in only for a missing code. An item that is present but was filled in
  // another form returns its own real value, 0 by default.
  const Item* item = Find(code);
  return item ? item->real : fallback;
}

std::int64_t GroupList::Integer(int code, std::int64_t fallback) const {
  const Item* item = Find(code);
  return item ? item->integer : fallback;
}

std::string GroupList::Text(int code, std::string_view fallback) const {
  const Item* item = Find(code);
  return item ? item->text : std::string(fallback);
}

int GroupList::Count(int code) const {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [code](const Item& i) { return i.code == code; }));
}

const GroupList* HeaderVariables::Find(std::string_view name) const {
  for (const Variable& v : variables)
    if (v.name == name) return &v.values;
  return nullptr;
}

SymbolTable* DwgDrawing::FindTable(std::string_view kind) {
  for (SymbolTable& table : tables)
    if (table.kind == kind) return &table;
  return nullptr;
}

const SymbolTable* DwgDrawing::FindTable(std::string_view kind) const {
  for (const SymbolTable& table : tables)
    if (table.kind == kind) return &table;
  return nullptr;
}

std::string FoldedName(std::string_view cp932) {
  std::string out(cp932);
  for (std::size_t i = 0; i < out.size();) {
    // Steps by whole characters, since the second byte of a double-byte character can have the
    // same value as a lower-case ASCII letter; upper-casing it would turn it into another
    // character.
    const std::size_t n = platform::Cp932CharLength(out, i);
    if (n == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    i += n;
  }
  return out;
}

int DwgDrawing::TableIndex(std::string_view kind) const {
  for (std::size_t i = 0; i < tables.size(); ++i)
    if (tables[i].kind == kind) return static_cast<int>(i);
  return -1;
}

// Returns the index, rebuilt first if any entry count differs from the one it was built with. Only
// counts are compared, so replacing an entry while the count stays the same also needs
// InvalidateLookups. Const lookups may write lookups_ here, so threads sharing one drawing need a
// lock around them.
const DwgDrawing::Lookups& DwgDrawing::CurrentLookups() const {
  // Every entity asks: the sizes are compared in place.
  bool current = lookups_.sizes.size() == tables.size() + 1 && lookups_.sizes.back() == blocks.size();
  for (std::size_t t = 0; current && t < tables.size(); ++t)
    current = lookups_.sizes[t] == tables[t].entries.size();
  if (current) return lookups_;
  std::vector<std::size_t> sizes;
  sizes.reserve(tables.size() + 1);
  for (const SymbolTable& table : tables) sizes.push_back(table.entries.size());
  sizes.push_back(blocks.size());
  Lookups fresh;
  fresh.sizes = std::move(sizes);
  fresh.names.resize(tables.size());
  fresh.handles.resize(tables.size());
  for (std::size_t t = 0; t < tables.size(); ++t)
    for (std::size_t e = 0; e < tables[t].entries.size(); ++e) {
      const TableEntry& entry = tables[t].entries[e];
      // emplace keeps the value already there, so among entries with the same folded name the
      // first one in the table wins; the same holds for handles and blocks below.
      fresh.names[t].emplace(FoldedName(entry.name), e);
      if (!IsNullHandle(entry.handle)) fresh.handles[t].emplace(HandleNumber(entry.handle), e);
    }
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    fresh.block_names.emplace(FoldedName(blocks[b].name), b);
    if (!IsNullHandle(blocks[b].handle)) fresh.block_handles.emplace(HandleNumber(blocks[b].handle), b);
  }
  // Stored only once complete, so running out of memory while building leaves the earlier index as
  // it was.
  lookups_ = std::move(fresh);
  return lookups_;
}

const TableEntry* DwgDrawing::FindEntryByHandle(std::string_view kind, const Handle& handle) const {
  const int t = TableIndex(kind);
  if (t < 0 || IsNullHandle(handle)) return nullptr;
  // handles[t] runs parallel to tables[t]; CurrentLookups has just checked the counts, so the
  // stored position lies within entries.
  const auto& index = CurrentLookups().handles[t];
  const auto found = index.find(HandleNumber(handle));
  return found == index.end() ? nullptr : &tables[t].entries[found->second];
}

const TableEntry* DwgDrawing::FindEntryByName(std::string_view kind, std::string_view name) const {
  const int t = TableIndex(kind);
  if (t < 0) return nullptr;
  const auto& index = CurrentLookups().names[t];
  const auto found = index.find(FoldedName(name));
  return found == index.end() ? nullptr : &tables[t].entries[found->second];
}

BlockEntry* DwgDrawing::FindBlockByName(std::string_view name) {
  const auto& index = CurrentLookups().block_names;
  const auto found = index.find(FoldedName(name));
  return found == index.end() ? nullptr : &blocks[found->second];
}

const BlockEntry* DwgDrawing::FindBlockByName(std::string_view name) const {
  // Casting const away is harmless to the caller's data: the search it shares changes nothing but
  // the mutable index.
  return const_cast<DwgDrawing*>(this)->FindBlockByName(name);
}

const BlockEntry* DwgDrawing::FindBlockByHandle(const Handle& handle) const {
  if (IsNullHandle(handle)) return nullptr;
  const auto& index = CurrentLookups().block_handles;
  const auto found = index.find(HandleNumber(handle));
  return found == index.end() ? nullptr : &blocks[found->second];
}

// Looks the name up exactly and appends it if new: the first name gets 500, the second 501.
// Numbers are positions in class_names, so removing or reordering names would change the kind of
// entities already numbered.
int DwgDrawing::ClassType(std::string_view name) {
  for (std::size_t i = 0; i < class_names.size(); ++i)
    if (class_names[i] == name) return kFirstClassType + static_cast<int>(i);
  class_names.emplace_back(name);
  return kFirstClassType + static_cast<int>(class_names.size()) - 1;
}

std::string DwgDrawing::TypeName(int type) const {
  if (type >= kFirstClassType && type - kFirstClassType < static_cast<int>(class_names.size()))
    return class_names[type - kFirstClassType];
  for (const auto& t : kFixedTypes)
    if (t.type == type) return t.name;
  // A number neither table knows, such as 18, gives an empty name.
  return {};
}

// Counts up before use, so a new drawing's first handle is 1 and not the null handle. It knows
// only handles passed to NoteHandle or made here; whoever stores a handle from elsewhere must note
// it, or a later one may repeat it.
Handle DwgDrawing::NewHandle() { return HandleFromNumber(++handle_seed_); }

void DwgDrawing::NoteHandle(const Handle& handle) {
  handle_seed_ = std::max(handle_seed_, HandleNumber(handle));
}

std::uint32_t DwgDrawing::AddText(std::string text) {
  texts.push_back(std::move(text));
  return static_cast<std::uint32_t>(texts.size() - 1);
}

// A group that holds no text still has index 0, the first pooled text, so ask only for groups
// whose code carries text. The view can be invalidated by the next AddText.
std::string_view DwgDrawing::TextOf(const Group& group) const {
  return group.text < texts.size() ? std::string_view(texts[group.text]) : std::string_view();
}

// Searches only this entity's run in the drawing's shared groups vector, counting nth as
// GroupList::Find does.
const Group* EntityData::Find(int code, int nth) const {
  for (int i = 0; i < size(); ++i)
    if (at(i).code == code && nth-- == 0) return &at(i);
  return nullptr;
}

// real and integer share storage in a Group, so the accessor must fit the form of the code; Real
// on an integer group would reinterpret its bits.
double EntityData::Real(int code, double fallback) const {
  const Group* g = Find(code);
  return g ? g->real : fallback;
}

std::int64_t EntityData::Integer(int code, std::int64_t fallback) const {
  const Group* g = Find(code);
  return g ? g->integer : fallback;
}

std::string_view EntityData::Text(int code) const {
  const Group* g = Find(code);
  return g ? drawing_->TextOf(*g) : std::string_view();
}

std::string LeftOutText(const std::vector<LeftOutObject>& left_out) {
  if (left_out.empty()) return {};
  // A file damaged throughout would make a list no one reads: the first
  // ones name where the damage is, the count says how far it goes.
  constexpr std::size_t kNamed = 10;
  std::string text = left_out.size() == 1
                         ? std::string("1 object could not be read and was left out: ")
                         : platform::FormatC("%zu objects could not be read and were left out: ", left_out.size());
  for (std::size_t i = 0; i < left_out.size() && i < kNamed; ++i) {
    if (i > 0) text += ", ";
    text += platform::FormatC("%s %llX", left_out[i].kind.c_str(), static_cast<unsigned long long>(left_out[i].handle));
  }
  // With 12 objects, ten are named and the text ends in " and 2 more".
  if (left_out.size() > kNamed) text += platform::FormatC(" and %zu more", left_out.size() - kNamed);
  return text;
}

}  // namespace exchange::dwg::toolkit
