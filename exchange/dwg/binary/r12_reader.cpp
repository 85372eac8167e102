/*
 * Turns the bytes of a DWG file of AC1002 to AC1009 into a toolkit drawing, working through
 * absolute addresses in the file header. R12Reader takes the section ranges and table directories
 * first, then the header variables, the tables, the block lists and last the two spaces. The
 * tables leave behind vectors indexed by the file's own record numbers, and the entity code uses
 * them to turn stored indices into handles and names. Anything damaged is thrown from deep inside
 * as a refusal, and RunDwgReader turns it into the returned error.
 */
#include "exchange/dwg/binary/r12_reader.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <set>
#include <unordered_set>
#include <stdexcept>
#include <vector>

#include "exchange/dwg/binary/dwg_bytes.h"
#include "exchange/dwg/binary/dwg_code_pages.h"
#include "exchange/dwg/binary/dwg_crc.h"
#include "exchange/dwg/binary/dwg_read_common.h"
#include "exchange/dwg/binary/r12_layout.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "exchange/dwg/toolkit/dxf_text.h"
#include "platform/numbers.h"

namespace exchange::dwg::binary {
namespace {

using toolkit::DwgDrawing;
using toolkit::Entity;
using toolkit::EntityList;
using toolkit::GroupList;
using toolkit::Handle;
using toolkit::TableEntry;
using namespace r12;

const char* const kTableKinds[kTableCount] = {"BLOCK", "LAYER", "STYLE",  "LTYPE",    "VIEW",
                                              "UCS",   "VPORT", "APPID", "DIMSTYLE", "VX"};
// What the messages call each table.
const char* const kTableWords[kTableCount] = {"block",       "layer",    "style",
                                              "line type",   "view",     "UCS",
                                              "viewport",    "application",
                                              "dimension style", "viewport reference"};

// One table as the file's directory gives it.
struct TableDirectory {
  // Size in bytes of one record, including the two check sum bytes of AC1009.
  std::size_t record_size = 0;
  // Stays 0 when the version lacks the table or the header is too short to hold its directory, so
  // loops over the records then do nothing.
  std::size_t count = 0;
  // Absolute file offset of record 0; record i begins at start + i * record_size.
  std::size_t start = 0;
};

// Holds the state of one read. The index vectors are only appended to and never cleared, so an
// instance serves for a single call of Read. It owns neither the bytes nor the drawing, and both
// must outlive it.
class R12Reader {
 public:
  // `version` is an index from 0 (AC1002) to 4 (AC1009), used unchecked to subscript
  // kVersionTexts, so the caller must pass one of the Version values.
  R12Reader(std::string_view bytes, int version, DwgDrawing* drawing)
      : bytes_(bytes), version_(version), drawing_(drawing) {}

  // The order matters. Section addresses fix header_end_, which limits every header variable; the
  // variables set encoding_, which table names need; the tables supply the layers, line types,
  // styles and block records that entities refer to; and new entity handles come last, when the
  // stored ones are known.
  void Read() {
    ReadSectionAddresses();
    ReadTableDirectories();
    ReadHeaderVariables();
    if (version_ >= kAC1009) CheckHeaderCrc();
    ReadTables();
    ReadBlocks();
    ReadSpace();
    Finish();
  }

 private:
  // AC1009 alone has check sums. Code also tests this where a field's width or presence differs in
  // AC1009, such as the 2-byte line type index.
  bool crcs() const { return version_ >= kAC1009; }

  // A negative address becomes one past the largest valid offset, so CheckRange refuses it instead
  // of a cast making it a huge number. In a file of 100 bytes, FF FF FF FF gives 101, which is
  // greater than 100.
  std::size_t Address(std::size_t at) const {
    ByteCursor c(bytes_, at, bytes_.size());
    const std::int32_t value = c.S32();
    return value < 0 ? bytes_.size() + 1 : static_cast<std::size_t>(value);
  }

  void ReadSectionAddresses() {
    ByteCursor c(bytes_, 0, bytes_.size());
    c.Seek(kEntitiesStart);
    entities_begin_ = Address(kEntitiesStart);
    entities_end_ = Address(kEntitiesEnd);
    blocks_begin_ = Address(kBlocksStart);
    c.Seek(kBlocksSize);
    // The top byte of the stored size carries flags and must be masked off before adding:
    // 0x40000200 is a section of 0x200 bytes.
    blocks_end_ = blocks_begin_ + (c.U32() & kAddressMask);
    extras_begin_ = Address(kExtrasStart);
    c.Seek(kExtrasSize);
    extras_end_ = extras_begin_ + (c.U32() & kAddressMask);
    // AC1009 has a fixed end for its variables. Older files run them straight up to the entities,
    // so a shorter header is legal there and Has() decides which variables exist.
    header_end_ = crcs() ? kHeaderEnd1009 : entities_begin_;
    CheckRange("entities", entities_begin_, entities_end_);
    CheckRange("block entities", blocks_begin_, blocks_end_);
    // Up to AC1006 an empty extras section may stand at the file's end.
    if (extras_end_ > extras_begin_) CheckRange("extra entities", extras_begin_, extras_end_);
    // For AC1009 the limit is 0x6BD + 2 = 0x6BF, the variables and their check sum. With the
    // entities already known to start inside the file, this also guarantees that the whole checked
    // header is present. Older files need only the 36 bytes up to the blocks size at 0x20.
    const std::size_t header_limit = crcs() ? kHeaderEnd1009 + 2 : kBlocksSize + 4;
    if (entities_begin_ < header_limit) FailDwg("DWG broken: the entities overlap the header");
  }

  // Sections are half-open, so an empty one (begin equal to end) and one ending exactly at the
  // file's end both pass.
  void CheckRange(const char* what, std::size_t begin, std::size_t end) const {
    if (begin > bytes_.size() || end > bytes_.size() || end < begin)
      FailDwg(platform::FormatC("DWG broken: the %s section lies outside the file", what));
  }

  void ReadTableDirectories() {
    // Every directory present is checked, even that of the VX table, whose records are never read;
    // a VX table outside the file still refuses the whole file.
    for (int t = 0; t < kTableCount; ++t) {
      if (version_ < kTableSince[t]) continue;
      // A directory takes 10 bytes. One that would reach into the entities is not there in this
      // file, and the table then counts as empty rather than broken.
      if (kTableDirectory[t] + 10 > entities_begin_) continue;
      ByteCursor c(bytes_, kTableDirectory[t], bytes_.size());
      TableDirectory& dir = tables_[t];
      dir.record_size = c.U16();
      dir.count = c.U16();
      c.Skip(2);
      dir.start = c.U32();
      if (dir.count == 0) continue;
      // The least size covers the flags byte and the 32-byte name, plus 2 more bytes, or plus the
      // 4-byte entity address for blocks: 1 + 32 + 4 = 37. It keeps the subtraction of the check
      // sum in ForEachRecord from going below zero.
      const std::size_t min_size = t == kBlockTable ? 37 : 35;
      if (dir.record_size < min_size || dir.record_size > 4096)
        FailDwg(platform::FormatC("DWG broken: the %s table has records of %zu bytes", kTableWords[t], dir.record_size));
      // Written as a subtraction from the file size so that a large start cannot wrap the sum. The
      // product stays small too, as the count is at most 65535 and the record size at most 4096.
      if (dir.start > bytes_.size() || dir.count * dir.record_size > bytes_.size() - dir.start)
        FailDwg(platform::FormatC("DWG broken: the %s table lies outside the file", kTableWords[t]));
    }
  }

  // --- Header variables.
  bool Has(std::size_t at, std::size_t size) const { return at + size <= header_end_; }
  // These readers limit the cursor to header_end_, so a read beyond the header counts as a read
  // past the bytes and refuses the file. Test with Has() first when a variable may be absent.
  double RealAt(std::size_t at) const { return ByteCursor(bytes_, at, header_end_).F64(); }
  int S16At(std::size_t at) const { return ByteCursor(bytes_, at, header_end_).S16(); }
  int U8At(std::size_t at) const { return ByteCursor(bytes_, at, header_end_).U8(); }
  // Converts with encoding_, so it must not be called before ReadHeaderVariables has set that.
  std::string TextAt(std::size_t at, std::size_t size) const {
    return Convert(ByteCursor(bytes_, at, header_end_).FixedText(size));
  }

  void Variable(const char* name, std::vector<GroupList::Item> items) {
    drawing_->header.variables.push_back({name, {std::move(items)}});
  }
  // A value that is not finite becomes 0 here, so a bad number in a header variable or table entry
  // does not lose the entry. Entity values behave differently: GroupOut marks the entity as bad
  // and it is dropped.
  static GroupList::Item RealItem(int code, double value) {
    GroupList::Item item;
    item.code = code;
    item.real = std::isfinite(value) ? value : 0;
    return item;
  }
  static GroupList::Item IntegerItem(int code, std::int64_t value) {
    GroupList::Item item;
    item.code = code;
    item.integer = value;
    return item;
  }
  static GroupList::Item TextItem(int code, std::string text) {
    GroupList::Item item;
    item.code = code;
    item.text = std::move(text);
    return item;
  }
  // Coordinates get codes 10, 20 and 30 from consecutive doubles: $INSBASE at 0x5E reads x at
  // 0x5E, y at 0x66 and z at 0x6E. If the last one does not fit into the header, the whole
  // variable is left out.
  void PointVariable(const char* name, std::size_t at, int dims) {
    if (!Has(at, 8 * dims)) return;
    std::vector<GroupList::Item> items;
    for (int k = 0; k < dims; ++k) items.push_back(RealItem(10 + 10 * k, RealAt(at + 8 * k)));
    Variable(name, std::move(items));
  }
  void RealVariable(const char* name, std::size_t at, int code = 40) {
    if (Has(at, 8)) Variable(name, {RealItem(code, RealAt(at))});
  }
  void ShortVariable(const char* name, std::size_t at) {
    if (Has(at, 2)) Variable(name, {IntegerItem(70, S16At(at))});
  }
  void ByteVariable(const char* name, std::size_t at) {
    if (Has(at, 1)) Variable(name, {IntegerItem(70, U8At(at))});
  }
  void TextVariable(const char* name, std::size_t at, std::size_t size) {
    if (Has(at, size)) Variable(name, {TextItem(1, TextAt(at, size))});
  }

  void ReadHeaderVariables() {
    const std::string version(kVersionTexts[version_]);
    drawing_->header.version = version;
    Variable("$ACADVER", {TextItem(1, version)});
    std::string codepage;
    // Only AC1009 is asked for its code page. For older files the name stays empty and EncodingFor
    // chooses from the version alone.
    if (crcs() && Has(var::kCodePage, 2)) {
      codepage = std::string(DwgCodePageName(S16At(var::kCodePage)));
      if (!codepage.empty()) Variable("$DWGCODEPAGE", {TextItem(3, codepage)});
    }
    // Must come before the first TextVariable and before the tables, since Convert uses the result
    // for every text in the file.
    encoding_ = toolkit::EncodingFor(version, codepage);
    PointVariable("$INSBASE", var::kInsBase, 3);
    PointVariable("$EXTMIN", var::kExtMin, 3);
    PointVariable("$EXTMAX", var::kExtMax, 3);
    PointVariable("$LIMMIN", var::kLimMin, 2);
    PointVariable("$LIMMAX", var::kLimMax, 2);
    RealVariable("$LTSCALE", var::kLtScale);
    RealVariable("$TEXTSIZE", var::kTextSize);
    RealVariable("$TRACEWID", var::kTraceWid);
    ShortVariable("$LUNITS", var::kLUnits);
    ShortVariable("$LUPREC", var::kLUPrec);
    RealVariable("$ELEVATION", var::kElevation);
    static constexpr const char* kDimReals[] = {"$DIMSCALE", "$DIMASZ", "$DIMEXO", "$DIMDLI",
                                                "$DIMEXE",   "$DIMTP",  "$DIMTM",  "$DIMTXT",
                                                "$DIMCEN",   "$DIMTSZ"};
    // The ten doubles lie without gaps: $DIMTSZ, the tenth, is at 0x1A3 + 8 * 9 = 0x1EB and ends
    // at 0x1F3, where the seven bytes from $DIMTOL begin. The order of the names is therefore the
    // layout.
    for (int k = 0; k < 10; ++k) RealVariable(kDimReals[k], var::kDimScale + 8 * k);
    static constexpr const char* kDimBytes[] = {"$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH",
                                                "$DIMSE1", "$DIMSE2", "$DIMTAD"};
    for (int k = 0; k < 7; ++k) ByteVariable(kDimBytes[k], var::kDimTol + k);
    ByteVariable("$DIMZIN", var::kDimZin);
    RealVariable("$DIMRND", var::kDimRnd);
    RealVariable("$DIMDLE", var::kDimDle);
    TextVariable("$DIMBLK", var::kDimBlk, 33);
    static constexpr const char* kDimAlt[] = {"$DIMALT", "$DIMALTD", "$DIMASO", "$DIMSHO"};
    for (int k = 0; k < 4; ++k) ByteVariable(kDimAlt[k], var::kDimAlt + k);
    TextVariable("$DIMPOST", var::kDimPost, 16);
    TextVariable("$DIMAPOST", var::kDimAPost, 16);
    RealVariable("$DIMALTF", var::kDimAltF);
    RealVariable("$DIMLFAC", var::kDimLFac);
    ByteVariable("$DIMTOFL", var::kDimTofl);
    TextVariable("$DIMBLK1", var::kDimBlk1, 33);
    TextVariable("$DIMBLK2", var::kDimBlk2, 33);
    ByteVariable("$DIMSAH", var::kDimSah);
    ByteVariable("$DIMTIX", var::kDimSah + 1);
    ByteVariable("$DIMSOXD", var::kDimSah + 2);
    RealVariable("$DIMTVP", var::kDimTvp);
    if (Has(var::kHandSeed, 8)) {
      ByteCursor c(bytes_, var::kHandSeed, header_end_);
      std::uint64_t seed = 0;
      // Unlike the other numbers, the seed has its most significant byte first: 00 00 00 00 00 00
      // 01 2F is 0x12F, written as "12F".
      for (int k = 0; k < 8; ++k) seed = (seed << 8) | c.U8();
      // The seed is noted before any NewHandle call, so that handles given to table entries do not
      // start below it.
      drawing_->NoteHandle(toolkit::HandleFromNumber(seed));
      Variable("$HANDSEED", {TextItem(5, platform::FormatC("%llX", static_cast<unsigned long long>(seed)))});
    }
    static constexpr const char* kDimColors[] = {"$DIMCLRD", "$DIMCLRE", "$DIMCLRT"};
    for (int k = 0; k < 3; ++k) ShortVariable(kDimColors[k], var::kDimClrd + 2 * k);
    RealVariable("$DIMTFAC", var::kDimTFac);
    RealVariable("$DIMGAP", var::kDimGap);
  }

  // Covers every byte from the start of the file up to 0x6BD, the version text and section
  // addresses included. ReadSectionAddresses has already made sure that those bytes and the 2
  // after them exist.
  void CheckHeaderCrc() const {
    ByteCursor c(bytes_, kHeaderEnd1009, bytes_.size());
    const std::uint16_t stored = c.U16();
    if (stored != DwgCrc16(bytes_.substr(0, kHeaderEnd1009)))
      FailDwg("DWG broken: the check sum of the header does not match");
  }

  std::string Convert(std::string_view raw) const { return toolkit::ToCp932(raw, encoding_); }

  // --- Tables.
  // The records of a table, each checked and handed over with its cursor
  // after the name (and the use count of AC1009).
  template <typename Each>
  void ForEachRecord(int t, Each each) {
    const TableDirectory& dir = tables_[t];
    for (std::size_t i = 0; i < dir.count; ++i) {
      const std::size_t at = dir.start + i * dir.record_size;
      // In AC1009 the last two bytes of a record are its check sum. Ending the body before them
      // keeps a field reader from taking them as data.
      const std::size_t body_end = at + dir.record_size - (crcs() ? 2 : 0);
      if (crcs()) {
        ByteCursor crc(bytes_, body_end, body_end + 2);
        if (crc.U16() != DwgCrc16(bytes_.substr(at, body_end - at)))
          FailDwg(platform::FormatC("DWG broken at byte %zu: the check sum of a %s table record does not match", at, kTableWords[t]));
      }
      // Each record gets its own cursor, so a callback may stop early and leave the rest unread,
      // as the VIEW and VPORT ones do, without disturbing the next record.
      ByteCursor c(bytes_, at, body_end);
      const int flags = c.U8();
      const std::string name = Convert(c.FixedText(32));
      if (crcs()) c.Skip(2);
      // The callback is called for erased and nameless records too. Those that build index vectors
      // need this, because the file refers to records by their position.
      each(i, flags, name, c);
    }
  }

  // The returned reference points into the table's vector and holds only until the next entry is
  // added to that table. The name is stored both as the entry's name and as group 2, and the flags
  // as group 70.
  TableEntry& AddEntry(const char* kind, int flags, const std::string& name) {
    toolkit::SymbolTable* table = drawing_->FindTable(kind);
    if (!table) {
      drawing_->tables.push_back({kind, {}});
      table = &drawing_->tables.back();
    }
    TableEntry entry;
    entry.name = name;
    // Bit 7 marks an erased record; the rest are the entry's flags.
    entry.flags = flags & 0x7F;
    entry.groups.items.push_back(TextItem(2, name));
    entry.groups.items.push_back(IntegerItem(70, entry.flags));
    table->entries.push_back(std::move(entry));
    return table->entries.back();
  }

  void ReadTables() {
    // All eight tables are created even when the file has none of their records, so later
    // FindTable calls for them may be used without a null test. AddEntry then finds them and does
    // not append them in the file's order.
    for (const char* kind : {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE"})
      drawing_->tables.push_back({kind, {}});
    // Line types first: layers name theirs.
    ForEachRecord(kLinetypeTable, [&](std::size_t, int flags, const std::string& name, ByteCursor& c) {
      if (flags & 0x80 || name.empty()) {
        // An erased record adds no entry but keeps its place with -1. If record 0 is erased and
        // record 1 is "DASHED", the vector is {-1, 0}, and a stored index of 1 still finds
        // "DASHED".
        linetype_index_.push_back(-1);
        return;
      }
      TableEntry& e = AddEntry("LTYPE", flags, name);
      linetype_index_.push_back(static_cast<int>(drawing_->FindTable("LTYPE")->entries.size()) - 1);
      e.groups.items.push_back(TextItem(3, Convert(c.FixedText(48))));
      e.groups.items.push_back(IntegerItem(72, c.U8()));
      const int dashes = c.U8();
      e.groups.items.push_back(IntegerItem(73, dashes));
      e.groups.items.push_back(RealItem(40, c.F64()));
      // A record has room for 12 dash lengths: in AC1009, 1 + 32 + 2 + 48 + 1 + 1 + 8 + 12 * 8 + 2
      // = 191 bytes, the record size of that version. A larger dash count must not read further.
      for (int k = 0; k < dashes && k < 12; ++k) e.groups.items.push_back(RealItem(49, c.F64()));
    });
    ForEachRecord(kLayerTable, [&](std::size_t, int flags, const std::string& name, ByteCursor& c) {
      if (flags & 0x80 || name.empty()) {
        layer_index_.push_back(-1);
        return;
      }
      TableEntry& e = AddEntry("LAYER", flags, name);
      layer_index_.push_back(static_cast<int>(drawing_->FindTable("LAYER")->entries.size()) - 1);
      e.groups.items.push_back(IntegerItem(62, c.S16()));
      // Resolved to a name at once, which works only because the line type records were read
      // before the layers.
      e.groups.items.push_back(TextItem(6, LinetypeName(c.S16())));
    });
    ForEachRecord(kStyleTable, [&](std::size_t, int flags, const std::string& name, ByteCursor& c) {
      // Styles without a name load shape files; entities name them by index.
      style_names_.push_back(name);
      // Only erased styles are left out; a nameless one still becomes an entry. Its name went into
      // style_names_ before this test, so the numbering holds in both cases.
      if (flags & 0x80) return;
      TableEntry& e = AddEntry("STYLE", flags, name);
      e.groups.items.push_back(RealItem(40, c.F64()));
      e.groups.items.push_back(RealItem(41, c.F64()));
      e.groups.items.push_back(RealItem(50, DegreesOf(c.F64())));
      e.groups.items.push_back(IntegerItem(71, c.U8()));
      e.groups.items.push_back(RealItem(42, c.F64()));
      e.groups.items.push_back(TextItem(3, Convert(c.FixedText(64))));
      e.groups.items.push_back(TextItem(4, Convert(c.FixedText(64))));
    });
    ForEachRecord(kViewTable, [&](std::size_t, int flags, const std::string& name, ByteCursor& c) {
      if (flags & 0x80 || name.empty()) return;
      TableEntry& e = AddEntry("VIEW", flags, name);
      e.groups.items.push_back(RealItem(40, c.F64()));
      e.groups.items.push_back(RealItem(10, c.F64()));
      e.groups.items.push_back(RealItem(20, c.F64()));
      e.groups.items.push_back(RealItem(41, c.F64()));
    });
    ForEachRecord(kUcsTable, [&](std::size_t, int flags, const std::string& name, ByteCursor& c) {
      if (flags & 0x80 || name.empty()) return;
      TableEntry& e = AddEntry("UCS", flags, name);
      // Origin, x axis and y axis, nine doubles: in AC1009, 1 + 32 + 2 + 72 + 2 = 109 bytes, the
      // full record.
      for (int code : {10, 20, 30, 11, 21, 31, 12, 22, 32}) e.groups.items.push_back(RealItem(code, c.F64()));
    });
    ForEachRecord(kVportTable, [&](std::size_t, int flags, const std::string& name, ByteCursor& c) {
      if (flags & 0x80 || name.empty()) return;
      TableEntry& e = AddEntry("VPORT", flags, name);
      for (int code : {10, 20, 11, 21, 17, 27, 37, 16, 26, 36})
        e.groups.items.push_back(RealItem(code, c.F64()));
      e.groups.items.push_back(RealItem(51, DegreesOf(c.F64())));
      e.groups.items.push_back(RealItem(40, c.F64()));
      e.groups.items.push_back(RealItem(12, c.F64()));
      e.groups.items.push_back(RealItem(22, c.F64()));
      e.groups.items.push_back(RealItem(41, c.F64()));
    });
    ForEachRecord(kAppIdTable, [&](std::size_t, int flags, const std::string& name, ByteCursor&) {
      // Extended data name their application by record number, so erased and nameless records are
      // added here as well.
      appid_names_.push_back(name);
      if (!(flags & 0x80) && !name.empty()) AddEntry("APPID", flags, name);
    });
    ForEachRecord(kDimStyleTable, [&](std::size_t, int flags, const std::string& name, ByteCursor& c) {
      if (flags & 0x80 || name.empty()) return;
      TableEntry& e = AddEntry("DIMSTYLE", flags, name);
      // The lists of codes in this callback follow the order of the stored fields, not the numeric
      // order of DXF, and their types give the widths. Adding, dropping or moving one shifts all
      // that follow. In AC1009 the fields fill the record exactly, at 324 bytes.
      for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145})
        e.groups.items.push_back(RealItem(code, c.F64()));
      for (int code : {71, 72, 73, 74, 75, 76, 77, 78, 170, 171, 172, 173, 174, 175})
        e.groups.items.push_back(IntegerItem(code, c.U8()));
      e.groups.items.push_back(TextItem(3, Convert(c.FixedText(16))));
      e.groups.items.push_back(TextItem(4, Convert(c.FixedText(16))));
      e.groups.items.push_back(TextItem(5, Convert(c.FixedText(16))));
      e.groups.items.push_back(TextItem(6, Convert(c.FixedText(16))));
      e.groups.items.push_back(TextItem(7, Convert(c.FixedText(66))));
      for (int code : {176, 177, 178}) e.groups.items.push_back(IntegerItem(code, c.S16()));
      c.Skip(1);
      e.groups.items.push_back(RealItem(146, c.F64()));
      e.groups.items.push_back(RealItem(147, c.F64()));
    });
    ForEachRecord(kBlockTable, [&](std::size_t, int flags, const std::string& name, ByteCursor& c) {
      BlockRecordInFile block;
      block.flags = flags;
      block.name = name;
      // An offset from the start of the block entities, not from the start of the file; ReadBlocks
      // adds blocks_begin_. The top byte is not part of it.
      block.begin = c.U32() & kAddressMask;
      block_records_.push_back(block);
    });
    // Anonymous blocks are stored by their kind ("*D", "*U", "*X") alone and
    // named by their place in the table.
    for (std::size_t i = 0; i < block_records_.size(); ++i) {
      BlockRecordInFile& b = block_records_[i];
      // A block "*D" in record 12 becomes "*D12". INSERT and DIMENSION name their block by record
      // number and take the name from this same vector, so both sides agree. The number counts all
      // records, erased ones too.
      if ((b.flags & 1) && b.name.size() == 2 && b.name[0] == '*') b.name += std::to_string(i);
    }
    // Must come before the handles are given out and before the lookups of layer 0, BYLAYER and
    // BYBLOCK below, which use their results without a test.
    EnsureBasics();
    // Handles above the file's seed for every entry.
    for (toolkit::SymbolTable& table : drawing_->tables)
      for (TableEntry& entry : table.entries)
        if (toolkit::IsNullHandle(entry.handle)) entry.handle = drawing_->NewHandle();
    drawing_->InvalidateLookups();
    const toolkit::SymbolTable* layers = drawing_->FindTable("LAYER");
    // Built by record number like layer_index_, with a null handle for an erased record, so that
    // ReadEntity can go from a stored index straight to a handle.
    for (int& index : layer_index_)
      if (index >= 0) layer_handles_.push_back(layers->entries[index].handle);
      else layer_handles_.push_back(Handle{});
    // The layer for entities whose own index is out of range or names an erased record. The table
    // cannot be empty here, as EnsureBasics adds "0" to an empty one.
    first_layer_ = layers->entries.front().handle;
    const toolkit::SymbolTable* ltypes = drawing_->FindTable("LTYPE");
    for (int index : linetype_index_)
      linetype_handles_.push_back(index >= 0 ? ltypes->entries[index].handle : Handle{});
    by_layer_ = drawing_->FindEntryByName("LTYPE", "BYLAYER")->handle;
    by_block_ = drawing_->FindEntryByName("LTYPE", "BYBLOCK")->handle;
    if (Has(var::kCLayer, 2)) {
      const int index = S16At(var::kCLayer);
      // The stored number counts records, so it has to go through layer_index_ to reach the entry.
      // When it names no live layer, $CLAYER is not set at all.
      if (index >= 0 && index < static_cast<int>(layer_index_.size()) && layer_index_[index] >= 0)
        Variable("$CLAYER", {TextItem(8, layers->entries[layer_index_[index]].name)});
    }
    if (Has(var::kTextStyle, 2)) {
      const int index = S16At(var::kTextStyle);
      if (index >= 0 && index < static_cast<int>(style_names_.size()))
        Variable("$TEXTSTYLE", {TextItem(7, style_names_[index])});
    }
  }

  // The line types every drawing has, and layer "0", as a DXF read makes
  // them when the file lacks them.
  void EnsureBasics() {
    // New line types are appended at the end, so the positions already held in linetype_index_
    // remain right.
    toolkit::SymbolTable* ltypes = drawing_->FindTable("LTYPE");
    for (const char* name : {"BYBLOCK", "BYLAYER", "CONTINUOUS"}) {
      if (drawing_->FindEntryByName("LTYPE", name)) continue;
      TableEntry entry;
      entry.name = name;
      ltypes->entries.push_back(std::move(entry));
      drawing_->InvalidateLookups();
    }
    toolkit::SymbolTable* layers = drawing_->FindTable("LAYER");
    if (layers->entries.empty()) {
      TableEntry& e = AddEntry("LAYER", 0, "0");
      e.groups.items.push_back(IntegerItem(62, 7));
      e.groups.items.push_back(TextItem(6, "CONTINUOUS"));
    }
    drawing_->InvalidateLookups();
  }

  // Takes a record number from the file. Out of range, negative or erased numbers, and so also the
  // special BYBLOCK and BYLAYER values, give "CONTINUOUS".
  std::string LinetypeName(int index) const {
    if (index >= 0 && index < static_cast<int>(linetype_index_.size()) && linetype_index_[index] >= 0)
      return drawing_->FindTable("LTYPE")->entries[linetype_index_[index]].name;
    return "CONTINUOUS";
  }

  // --- Entities.
  struct BlockRecordInFile {
    int flags = 0;
    std::string name;
    std::size_t begin = 0;
  };

  // An index out of range gives an empty name rather than a refusal, and the entity is kept.
  std::string BlockName(int index) const {
    if (index >= 0 && index < static_cast<int>(block_records_.size()))
      return block_records_[index].name;
    return {};
  }

  // Reads the list from `begin` to the end of its section, following jumps;
  // with `one_block`, up to and with the first ENDBLK. The block's name
  // and base are noted from its BLOCK entity.
  void ReadList(std::size_t begin, std::size_t end, EntityList* list, bool one_block,
                EntityList* paper = nullptr) {
    std::size_t pos = begin;
    // Follows the section being read: a jump into the extras section sets it to that section's
    // end, and a jump back restores `end`.
    std::size_t limit = end;
    std::set<std::size_t> jumped_to;
    while (pos < limit) {
      ByteCursor c(bytes_, pos, limit);
      const int type = c.U8();
      const int flags = c.U8();
      const int size = c.S16();
      const std::size_t crc_size = crcs() ? 2 : 0;
      // The smallest record is the 4 bytes read here plus the check sum. This bound also refuses
      // zero and negative sizes, so each pass either moves forward or follows a jump, and the loop
      // must end.
      if (size < static_cast<int>(4 + crc_size) || static_cast<std::size_t>(size) > limit - pos)
        FailDwg(platform::FormatC("DWG broken at byte %zu: an entity has a size its section cannot hold", pos));
      const std::size_t record_end = pos + static_cast<std::size_t>(size);
      if (crcs()) {
        ByteCursor crc(bytes_, record_end - 2, record_end);
        if (crc.U16() != DwgCrc16(bytes_.substr(pos, record_end - 2 - pos)))
          FailDwg(platform::FormatC("DWG broken at byte %zu: the check sum of an entity does not match", pos));
      }
      // The comparison includes the erased bit, so an erased jump (0x80 + 18 = 0x92) is not
      // followed but skipped below by its size.
      if (type == kJumpType) {
        const std::uint32_t address = c.U32();
        // An address of 0x80000040 means byte 0x40 of the extras section, while 0x00001200 is byte
        // 0x1200 of the file.
        const std::size_t target = (address >> 24) == 0x80
                                       ? extras_begin_ + (address & kAddressMask)
                                       : (address & kAddressMask);
        const bool into_extras = (address >> 24) == 0x80;
        // An empty extras section passes the address check unexamined, but no jump can enter it:
        // any target there is at or beyond extras_end_ and is refused next.
        const std::size_t target_end = into_extras ? extras_end_ : end;
        if (target >= target_end || (!into_extras && target < begin))
          FailDwg("DWG broken: an entity list jumps outside its section");
        // Each target may be jumped to once per list. Without this, two jumps pointing at each
        // other would keep the loop running forever.
        if (!jumped_to.insert(target).second) FailDwg("DWG broken: an entity list jumps in a loop");
        pos = target;
        limit = target_end;
        continue;
      }
      // Blocks lie apart; records that make them overlap would read the
      // same entities again and again.
      if (one_block && !block_records_read_.insert(pos).second) FailDwg("DWG broken: blocks overlap");
      // The position moves on before the entity is decoded, so whatever ReadEntity leaves unread,
      // or a type it skips, cannot upset the next record.
      pos = record_end;
      if (type & kTypeErased) continue;
      ByteCursor body(bytes_, c.pos(), record_end - crc_size);
      ReadEntity(type, flags, body, list, paper);
      // Blocks stop at their own end mark, since blocks_end_ is the end of all blocks together.
      // Reaching the section's end without one is the refusal below.
      if (one_block && type == toolkit::kEndBlk) return;
    }
    if (one_block) FailDwg("DWG broken: a block is not closed");
  }

  // With `paper`, entities of paper space go there; vertices, attributes
  // and sequence ends stay in the space of the entity that opened them.
  void ReadEntity(int type, int flags, ByteCursor& c, EntityList* list, EntityList* paper) {
    // The record is dropped whole and adds no groups. Its check sum has been tested by then.
    if (type < 1 || type > kViewportType || type == 5 || type == 6 || type == 10) return;
    Entity entity;
    toolkit::EntityHeader& h = entity.header;
    h.type = type;
    // An unusable index is no reason to refuse the file; the entity goes to the first layer
    // instead.
    const int layer = c.S16();
    h.layer = layer >= 0 && layer < static_cast<int>(layer_handles_.size()) &&
                      !toolkit::IsNullHandle(layer_handles_[layer])
                  ? layer_handles_[layer]
                  : first_layer_;
    const int opts = c.U16();
    int extra = 0;
    std::string_view xdata;
    if (crcs() && (flags & kFlagExtra)) {
      extra = c.U8();
      // Only set aside here, because the data stand before the entity's fields in the record. They
      // are decoded after the switch so that their groups follow the entity's own.
      if (extra & kExtraXData) xdata = c.Bytes(c.U16());
    }
    if (flags & kFlagColor) h.color = c.U8();
    // BYLAYER stands unless the flag is set and the index is BYBLOCK or names a live line type. An
    // unknown index therefore also ends as BYLAYER.
    h.linetype = by_layer_;
    if (flags & kFlagLinetype) {
      const int index = crcs() ? c.S16() : c.U8();
      const int by_block = crcs() ? kLinetypeByBlock1009 : kLinetypeByBlockOld;
      const int by_layer = crcs() ? kLinetypeByLayer1009 : kLinetypeByLayerOld;
      if (index == by_block) h.linetype = by_block_;
      else if (index != by_layer && index >= 0 && index < static_cast<int>(linetype_handles_.size()) &&
               !toolkit::IsNullHandle(linetype_handles_[index]))
        h.linetype = linetype_handles_[index];
    }
    // Points, lines and faces use the flag for their 2D form; the others
    // carry an elevation.
    const bool flat_kind = type == toolkit::kLine || type == toolkit::kPoint ||
                           type == toolkit::k3DFace || type == toolkit::k3DLine;
    // Before AC1006 these kinds are always taken as 2D; from AC1006 on the elevation flag says so,
    // and no elevation is read for them. Their 2D points then get a z of 0.
    const bool two_d = flat_kind && (version_ < kAC1006 || (flags & kFlagElevation));
    double z = 0;
    if (!flat_kind && (flags & kFlagElevation)) z = c.F64();
    if (flags & kFlagThickness) h.thickness = c.F64();
    if (flags & kFlagHandle) {
      const int length = c.U8();
      std::string_view raw = c.Bytes(static_cast<std::size_t>(length));
      std::uint64_t number = 0;
      // The handle is as long as its length byte says, most significant byte first: 02 01 2F is
      // 0x12F. Of more than 8 bytes the last 8 count, as no more fit into the number.
      for (char b : raw.substr(raw.size() > 8 ? raw.size() - 8 : 0))
        number = (number << 8) | static_cast<unsigned char>(b);
      h.handle = toolkit::HandleFromNumber(number);
      drawing_->NoteHandle(h.handle);
    }
    if (extra & kExtraViewport) c.Skip(2);

    // Notes the pool's present size as the entity's first group, so nothing else may add groups
    // until this entity is finished. It also writes to `entity` when it is destroyed, so it has to
    // be declared after it.
    GroupOut out(drawing_, &entity);
    // x and y are read into variables first because C++ leaves the order of evaluating call
    // arguments open; two reads inside one call could swap them. The z is the elevation, or 0.
    const auto point2 = [&](int code) {
      const double x = c.F64();
      const double y = c.F64();
      out.Point(code, x, y, z);
    };
    const auto point3 = [&](int code) {
      const double x = c.F64();
      const double y = c.F64();
      out.Point(code, x, y, c.F64());
    };
    const auto extrusion = [&]() {
      // Goes into the entity's header, not into the group pool, so a caller cannot find it among
      // the groups.
      for (double& e : h.extrusion) e = c.F64();
    };
    // The length is signed in the file. A negative one is refused here, before the cast would turn
    // it into a huge size.
    const auto text = [&](int code) {
      const int length = c.S16();
      if (length < 0) throw DwgBytesEnd{c.pos()};
      out.Text(code, Convert(c.Bytes(static_cast<std::size_t>(length))));
    };
    // The index byte is always consumed, but an unknown style gives no group at all.
    const auto style = [&](int code) {
      const int index = c.U8();
      if (index < static_cast<int>(style_names_.size())) out.Text(code, style_names_[index]);
    };
    const auto degrees = [&](int code) { out.Real(code, DegreesOf(c.F64())); };

    // Fields follow each other with no tags or lengths, and an option bit says whether its field
    // is there. Every field present must be read in this order and width, even one that is not
    // kept, or all later ones are taken from the wrong bytes.
    switch (type) {
      case toolkit::kLine:
      case toolkit::kPoint:
        if (two_d) point2(10);
        else point3(10);
        if (type == toolkit::kLine) {
          if (two_d) point2(11);
          else point3(11);
        }
        if (crcs() && (opts & 0x01)) extrusion();
        if (type == toolkit::kPoint && (opts & 0x02)) degrees(50);
        break;
      case toolkit::kCircle:
      case toolkit::kArc:
        point2(10);
        out.Real(40, c.F64());
        if (type == toolkit::kArc) {
          degrees(50);
          degrees(51);
        }
        if (opts & 0x01) extrusion();
        break;
      case toolkit::kShape:
        point2(10);
        out.Real(40, c.F64());
        c.U8();  // the shape's number in its file
        if (opts & 0x01) degrees(50);
        if (opts & 0x02) style(2);
        if (opts & 0x04) out.Real(41, c.F64());
        if (opts & 0x08) degrees(51);
        break;
      case toolkit::kText:
        point2(10);
        out.Real(40, c.F64());
        text(1);
        if (opts & 0x01) degrees(50);
        if (opts & 0x02) out.Real(41, c.F64());
        if (opts & 0x04) degrees(51);
        if (opts & 0x08) style(7);
        if (opts & 0x10) out.Integer(71, c.U8());
        if (opts & 0x20) out.Integer(72, c.U8());
        if (opts & 0x40) point2(11);
        if (opts & 0x100) out.Integer(73, c.U8());
        break;
      case toolkit::kTrace:
      case toolkit::kSolid:
        point2(10);
        point2(11);
        point2(12);
        point2(13);
        if (crcs() && (opts & 0x01)) extrusion();
        break;
      case toolkit::kBlock: {
        // Name and flags come from the block's table record through ReadBlocks, not from this
        // entity, so that they match the names INSERT uses.
        out.Text(2, current_block_name_);
        out.Integer(70, current_block_flags_);
        const double x = c.F64();
        const double y = c.F64();
        out.Point(10, x, y, z);
        // Left for ReadBlocks, which copies the base point into the block once the list has been
        // read.
        block_base_[0] = x;
        block_base_[1] = y;
        block_base_[2] = z;
        break;
      }
      case toolkit::kEndBlk:
        break;
      case toolkit::kInsert: {
        if (flags & kFlagFollows) out.Integer(66, 1);
        out.Text(2, BlockName(c.S16()));
        point2(10);
        if (opts & 0x01) out.Real(41, c.F64());
        if (opts & 0x02) out.Real(42, c.F64());
        if (opts & 0x04) degrees(50);
        if (opts & 0x08) out.Real(43, c.F64());
        if (opts & 0x10) out.Integer(70, c.U16());
        if (opts & 0x20) out.Integer(71, c.U16());
        if (opts & 0x40) out.Real(44, c.F64());
        if (opts & 0x80) out.Real(45, c.F64());
        if (opts & 0x100) extrusion();
        break;
      }
      case toolkit::kAttDef:
      case toolkit::kAttrib:
        point2(10);
        out.Real(40, c.F64());
        text(1);
        if (type == toolkit::kAttDef) text(3);
        text(2);
        out.Integer(70, c.U8());
        if (opts & 0x01) out.Integer(73, c.U8());
        if (opts & 0x02) degrees(50);
        if (opts & 0x04) out.Real(41, c.F64());
        if (opts & 0x08) degrees(51);
        if (opts & 0x10) style(7);
        if (opts & 0x20) out.Integer(71, c.U8());
        if (opts & 0x40) out.Integer(72, c.U8());
        if (opts & 0x80) point2(11);
        if (crcs() && (opts & 0x100)) extrusion();
        if (crcs() && (opts & 0x200)) out.Integer(74, c.U8());
        break;
      case toolkit::kSeqEnd:
        break;
      case toolkit::kPolyline:
        out.Integer(66, 1);
        // The polyline itself stores no point; group 10 carries only the elevation as its z.
        out.Point(10, 0, 0, z);
        if (opts & 0x01) out.Integer(70, c.U8());
        if (opts & 0x02) out.Real(40, c.F64());
        if (opts & 0x04) out.Real(41, c.F64());
        if (opts & 0x08) extrusion();
        if (opts & 0x10) out.Integer(71, c.U16());
        if (opts & 0x20) out.Integer(72, c.U16());
        if (opts & 0x40) out.Integer(73, c.U16());
        if (opts & 0x80) out.Integer(74, c.U16());
        if (opts & 0x100) out.Integer(75, c.U16());
        break;
      case toolkit::kVertex:
        // Bit 0x4000 means that no position is stored, so nothing may be read for it; a point at
        // 0, 0 stands in to keep group 10 present.
        if (!(opts & 0x4000)) point2(10);
        else out.Point(10, 0, 0, z);
        if (opts & 0x01) out.Real(40, c.F64());
        if (opts & 0x02) out.Real(41, c.F64());
        if (opts & 0x04) out.Real(42, c.F64());
        if (opts & 0x08) out.Integer(70, c.U8());
        if (opts & 0x10) degrees(50);
        if (opts & 0x20) out.Integer(71, c.S16());
        if (opts & 0x40) out.Integer(72, c.S16());
        if (opts & 0x80) out.Integer(73, c.S16());
        if (opts & 0x100) out.Integer(74, c.S16());
        break;
      case toolkit::k3DLine:
        if (version_ >= kAC1006) {
          if (two_d) {
            point2(10);
            point2(11);
          } else {
            point3(10);
            point3(11);
          }
        } else {
          // Here each point's z follows its own x and y and exists only when its option bit is
          // set, so the points cannot be read by point2 or point3.
          const double x1 = c.F64(), y1 = c.F64();
          const double z1 = (opts & 0x01) ? c.F64() : 0;
          const double x2 = c.F64(), y2 = c.F64();
          const double z2 = (opts & 0x02) ? c.F64() : 0;
          out.Point(10, x1, y1, z1);
          out.Point(11, x2, y2, z2);
        }
        break;
      case toolkit::k3DFace:
        for (int code : {10, 11, 12, 13}) {
          if (two_d) point2(code);
          else point3(code);
        }
        // Only the four low bits, one for each edge, are kept: 0x13 gives 3.
        if (crcs() && (opts & 0x01)) out.Integer(70, c.U16() & 0x0F);
        break;
      case toolkit::kDimension: {
        out.Text(2, BlockName(c.S16()));
        const bool old = version_ < kAC1006;
        if (old) point2(10);
        else point3(10);
        point2(11);
        if (opts & 0x01) point2(12);
        if (opts & 0x02) out.Integer(70, c.U8());
        if (opts & 0x04) text(1);
        for (int code : {13, 14, 15}) {
          // Shifts to one bit for each point: code 13 tests 0x08, 14 tests 0x10 and 15 tests 0x20.
          if (opts & (0x08 << (code - 13))) {
            if (old) point2(code);
            else point3(code);
          }
        }
        if (opts & 0x40) {
          // This point is 3D only in AC1006; both the older versions and AC1009 store it without a
          // z.
          if (crcs() || old) point2(16);
          else point3(16);
        }
        if (opts & 0x80) {
          out.Real(40, c.F64());
          // AC1009 stores one more double here, and another when the elevation flag is set. They
          // are read only to step over them, since the angle that may follow would be misread
          // otherwise.
          if (crcs()) {
            c.F64();
            if (flags & kFlagElevation) c.F64();
          }
        }
        if (opts & 0x100) degrees(50);
        if (crcs() && (opts & 0x400)) degrees(53);
        if (crcs() && (opts & 0x4000)) extrusion();
        if (crcs() && (opts & 0x8000)) {
          const int index = c.U16();
          if (index < static_cast<int>(dimstyle_names_.size())) out.Text(3, dimstyle_names_[index]);
        }
        break;
      }
      case kViewportType:
        point3(10);
        out.Real(40, c.F64());
        out.Real(41, c.F64());
        out.Integer(69, c.S16());
        break;
      default:
        break;
    }
    if (!xdata.empty()) ReadXData(xdata, &out);
    // Cutting the pool back to first_group removes just this entity's groups, as they are the last
    // ones in it. The extended data count too: one value there that is not finite drops the
    // entity.
    if (out.bad()) {
      // Unusable values: the entity is left out, its groups with it.
      drawing_->groups.resize(entity.first_group);
      return;
    }
    bool in_paper = (extra & kExtraViewport) != 0;
    if (type == toolkit::kVertex || type == toolkit::kAttrib || type == toolkit::kSeqEnd) {
      // Followers take the space of the POLYLINE or INSERT that opened the run, whatever their own
      // extra byte says. SEQEND still belongs to the run, so its space is taken before the run is
      // closed.
      if (in_run_) in_paper = run_paper_;
      if (type == toolkit::kSeqEnd) in_run_ = false;
    } else if (type == toolkit::kPolyline || type == toolkit::kInsert) {
      in_run_ = (flags & kFlagFollows) != 0;
      run_paper_ = in_paper;
    }
    // `paper` is null while a block is read, so entities inside blocks are never marked as paper
    // space.
    entity.header.paper_space = paper && in_paper;
    if (entity.header.paper_space) list = paper;
    list->entities.push_back(entity);
    // The group count is set when `out` goes; fix it up for the copy.
    list->entities.back().group_count =
        static_cast<std::uint32_t>(drawing_->groups.size()) - entity.first_group;
  }

  // Extended data as the DXF groups 1000 to 1071 give it. Each item is a
  // code byte (the group code less 1000) and its value; the application is
  // named by its APPID index and a layer by its LAYER index. An item of an
  // unknown code ends the data (what follows cannot be placed).
  void ReadXData(std::string_view bytes, GroupOut* out) {
    // The cursor covers the extended data alone, so an item with too great a length cannot run on
    // into the entity's fields.
    ByteCursor x(bytes, 0, bytes.size());
    while (x.left() > 0) {
      const int code = x.U8();
      switch (code) {
        case 0: {
          const std::size_t length = x.U8();
          out->Text(1000, Convert(x.Bytes(length)));
          break;
        }
        case 1: {
          const std::size_t index = x.U16();
          // The index counts APPID records; one outside the table is given as "ACAD" so that the
          // values after it still have an application name before them.
          out->Text(1001, index < appid_names_.size() ? appid_names_[index] : "ACAD");
          break;
        }
        case 3: {
          const int index = x.S16();
          const toolkit::SymbolTable* layers = drawing_->FindTable("LAYER");
          const bool known = index >= 0 && index < static_cast<int>(layer_index_.size()) && layer_index_[index] >= 0;
          // Resolved through layer_index_ like an entity's layer, but an unknown one becomes the
          // name "0" rather than the first layer.
          out->Text(1003, known ? layers->entries[layer_index_[index]].name : "0");
          break;
        }
        case 4: {
          const std::size_t length = x.U8();
          // Passed on byte for byte without Convert, because group 1004 is binary data and a
          // change of encoding would alter it.
          out->Text(1004, std::string(x.Bytes(length)));
          break;
        }
        default:
          if (!ReadSharedExtendedItem(code, &x, out)) return;
      }
    }
  }

  void ReadBlocks() {
    const toolkit::SymbolTable* dimstyles = drawing_->FindTable("DIMSTYLE");
    for (const TableEntry& e : dimstyles->entries) dimstyle_names_.push_back(e.name);
    for (const BlockRecordInFile& record : block_records_) {
      // Skipped records stay in block_records_, where they hold their number for BlockName.
      if (record.flags & 0x80 || record.name.empty()) continue;
      toolkit::BlockEntry block;
      block.name = record.name;
      block.flags = record.flags & 0x7F;
      current_block_name_ = block.name;
      current_block_flags_ = block.flags;
      // Reset for each block, so that a base point never carries over from the block read before.
      for (double& b : block_base_) b = 0;
      const std::size_t begin = blocks_begin_ + record.begin;
      if (begin >= blocks_end_)
        FailDwg("DWG broken: a block starts outside the block entities");
      ReadList(begin, blocks_end_, &block.entities, true);
      // The BLOCK and ENDBLK entities stay in the list. Checking the first one ensures that the
      // address led to the start of a block and not into its middle.
      if (block.entities.entities.empty() || block.entities.entities.front().header.type != toolkit::kBlock)
        FailDwg("DWG broken: a block does not begin with BLOCK");
      for (int k = 0; k < 3; ++k) block.base[k] = block_base_[k];
      drawing_->blocks.push_back(std::move(block));
    }
  }

  void ReadSpace() {
    toolkit::BlockEntry model;
    model.name = "*MODEL_SPACE";
    toolkit::BlockEntry paper;
    paper.name = "*PAPER_SPACE";
    // Both spaces share one entity section, and this single pass sorts them by the viewport bit.
    // Each is added even when it is empty, after the blocks of the file.
    ReadList(entities_begin_, entities_end_, &model.entities, false, &paper.entities);
    drawing_->blocks.push_back(std::move(model));
    drawing_->blocks.push_back(std::move(paper));
  }

  // Runs after all lists, because any entity may bring a stored handle that ReadEntity has to note
  // before new ones are given to those without.
  void Finish() {
    for (toolkit::BlockEntry& block : drawing_->blocks) {
      if (toolkit::IsNullHandle(block.handle)) block.handle = drawing_->NewHandle();
      for (Entity& e : block.entities.entities)
        if (toolkit::IsNullHandle(e.header.handle)) e.header.handle = drawing_->NewHandle();
    }
    drawing_->InvalidateLookups();
  }

  // Indexed by version_, so the order must match the Version enum.
  static constexpr const char* kVersionTexts[] = {"AC1002", "AC1003", "AC1004", "AC1006", "AC1009"};

  std::string_view bytes_;
  int version_;
  DwgDrawing* drawing_;
  toolkit::DxfTextEncoding encoding_;
  // File offsets, each end being one past the last byte.
  std::size_t entities_begin_ = 0, entities_end_ = 0, blocks_begin_ = 0, blocks_end_ = 0,
              extras_begin_ = 0, extras_end_ = 0, header_end_ = 0;
  TableDirectory tables_[kTableCount];
  // From the record number in the file to the position in the drawing's table, or -1 for a record
  // that made no entry.
  std::vector<int> layer_index_, linetype_index_;
  std::vector<Handle> layer_handles_, linetype_handles_;
  std::vector<std::string> style_names_, dimstyle_names_, appid_names_;
  // One for each record of the block table, in file order, including erased ones.
  std::vector<BlockRecordInFile> block_records_;
  Handle first_layer_{}, by_layer_{}, by_block_{};
  std::string current_block_name_;
  int current_block_flags_ = 0;
  double block_base_[3] = {0, 0, 0};
  // Whether followers of a POLYLINE or INSERT are expected, and the space they go to.
  bool in_run_ = false, run_paper_ = false;
  // Start offsets of the records read for blocks, kept across all blocks so that each record
  // belongs to one block at most.
  std::unordered_set<std::size_t> block_records_read_;
};

}  // namespace

// The drawing is filled as the read goes on, so after a false return it may hold part of the file
// and should not be used. Only the refusals RunDwgReader knows become errors; any other exception
// passes through to the caller.
bool ReadDwgR12(std::string_view bytes, int version, DwgDrawing* drawing, DwgError* error) {
  return RunDwgReader([&] { R12Reader(bytes, version, drawing).Read(); }, bytes.size(), error);
}

}  // namespace exchange::dwg::binary
