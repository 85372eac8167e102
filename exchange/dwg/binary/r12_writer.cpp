/*
 * Turns a drawing into the bytes of an R12-family DWG, appending section after section to one
 * string and then going back to fill in what was unknown on the way. Tables are first gathered
 * into ordered lists, because entities and records refer to a layer, style or block by its
 * position in its list. Entities, table records, blocks and the empty extras section follow, and
 * the block records, the header and its check sum are patched in last. Each entity goes through a
 * scoped record object that writes the common part, then the size and check sum when it is
 * destroyed. AC1009 output adds sentinels, check sums and a closing directory, so nearly every
 * step asks which version it writes.
 */
#include "exchange/dwg/binary/r12_writer.h"

#include <cmath>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/dwg/binary/dwg_bytes.h"
#include "exchange/dwg/binary/dwg_code_pages.h"
#include "exchange/dwg/binary/dwg_crc.h"
#include "exchange/dwg/binary/dwg_write_common.h"
#include "exchange/dwg/binary/r12_layout.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace exchange::dwg::binary {
namespace {

using toolkit::DwgDrawing;
using toolkit::Entity;
using toolkit::EntityData;
using toolkit::GroupList;
using toolkit::TableEntry;
using namespace r12;

// Groups hold angles in degrees and the records hold radians: a group value of 90 is stored as
// about 1.5708.
constexpr double kRadians = std::numbers::pi / 180.0;
// The code page the drawing's CP932 texts are written in.
constexpr int kWrittenCodePage = 22;  // dos932

// Serves one drawing and one output string. The lists keep pointers into the drawing, so it must
// stay alive and unchanged until Write returns.
class R12Writer {
 public:
  // sink_ appends to the same string that out_ points to. The two are used side by side: sink_ to
  // add at the end, out_ to overwrite bytes already there.
  R12Writer(const DwgDrawing& drawing, int version, std::string* out)
      : d_(drawing), version_(version), out_(out), sink_(out) {}

  // The order of steps matters: the lists must exist before an entity is written, and the header
  // comes last because it holds the addresses and counts of everything else.
  R12WriteReport Write() {
    out_->clear();
    // Must run first. Entities store list positions, and an index map filled later would send
    // layers to 0 and leave inserts out.
    CollectTables();
    const std::size_t header_end = sentinels() ? kHeaderEnd1009 : kHeaderEnd1006;
    // Room for the header, all zeros. WriteHeader sets selected fields only, so whatever it
    // doesn't touch stays zero in the file.
    out_->assign(header_end, '\0');
    if (sentinels()) {
      sink_.U16(0);  // the header's check sum, once the addresses are known
      Sentinel(kEntitiesBegin);
    }
    const std::size_t entities_begin = sink_.pos();
    const toolkit::BlockEntry* model = d_.FindBlockByName("*MODEL_SPACE");
    if (model) WriteList(model->entities.entities);
    // Paper space isn't written; its entities are only counted as left out. The block begin and
    // end markers aren't content and don't count.
    if (const toolkit::BlockEntry* paper = d_.FindBlockByName("*PAPER_SPACE"))
      for (const Entity& e : paper->entities.entities)
        if (e.header.type != toolkit::kBlock && e.header.type != toolkit::kEndBlk) ++report_.left_out;
    const std::size_t entities_end = sink_.pos();
    if (sentinels()) Sentinel(EndOf(kEntitiesBegin));
    // The tables' records come before the block entities, whose places they
    // hold: the block records are written after the blocks, into room
    // kept for them.
    std::size_t table_start[kTableCount] = {};
    std::size_t block_records_at = 0;
    for (int t = 0; t < kTableCount; ++t) {
      // A table newer than the version gets no records, and its start stays 0; WriteHeader applies
      // the same test before it writes a directory entry.
      if (version_ < kTableSince[t]) continue;
      if (sentinels()) Sentinel(kTableBegin[t]);
      table_start[t] = sink_.pos();
      if (t == kBlockTable) {
        block_records_at = sink_.pos();
        // The room must equal what the block records take later, as they are laid over it by
        // position.
        sink_.Zeros(blocks_.size() * RecordSize(t));
      } else {
        WriteRecords(t);
      }
      if (sentinels()) Sentinel(EndOf(kTableBegin[t]));
    }
    if (sentinels()) Sentinel(kBlocksBegin);
    const std::size_t blocks_begin = sink_.pos();
    std::vector<std::size_t> block_offsets;
    for (const toolkit::BlockEntry* block : blocks_) {
      // Offsets count from the start of the block section, not of the file, so the first block is
      // at 0. They line up with blocks_ by index.
      block_offsets.push_back(sink_.pos() - blocks_begin);
      WriteBlock(*block);
    }
    const std::size_t blocks_end = sink_.pos();
    if (sentinels()) {
      Sentinel(EndOf(kBlocksBegin));
      Sentinel(kExtrasBegin);
    }
    const std::size_t extras_begin = sink_.pos();
    // The extras section has no content, so its closing sentinel directly follows the opening one.
    if (sentinels()) Sentinel(EndOf(kExtrasBegin));
    // The block records, now that their entities have places.
    std::string records;
    {
      // A sink on a separate string, so that building the records doesn't append to the file. For
      // AC1009 one record is 1 + 32 + 2 + 4 + 2 + 1 + 1 + 2 = 45 bytes, and for older versions 1 +
      // 32 + 4 = 37.
      ByteSink r(&records);
      for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const std::size_t at = records.size();
        r.U8(static_cast<std::uint8_t>(blocks_[i]->flags & 0x7F));
        r.FixedText(blocks_[i]->name, 32);
        if (sentinels()) r.S16(0);
        // The position is stored with kBlocksFlag set in it, as the header does with the size of
        // the block section.
        r.U32(static_cast<std::uint32_t>(block_offsets[i]) | kBlocksFlag);
        if (sentinels()) {
          r.S16(-1);
          r.U8(0xFF);
          r.U8(0xFF);
          // The check sum covers this record alone, from its flag byte to the byte before the sum;
          // `at` leaves out the records before it.
          r.U16(DwgCrc16(std::string_view(records).substr(at)));
        }
      }
    }
    // Replaces exactly as many bytes as it inserts, so the blocks after the tables don't move and
    // the offsets taken above still hold.
    out_->replace(block_records_at, records.size(), records);

    WriteHeader(entities_begin, entities_end, blocks_begin, blocks_end, extras_begin, table_start);
    if (sentinels()) {
      // Taken after WriteHeader, since a later change to a header byte would make the sum wrong.
      // The sum sits just past the range it covers, in the two bytes kept at the start.
      ByteSink(out_).PatchU16(kHeaderEnd1009, DwgCrc16(std::string_view(*out_).substr(0, kHeaderEnd1009)));
      // Appended at the very end of the file, outside the bytes the header's sum covers.
      WriteClosingDirectory(entities_begin, entities_end, blocks_begin, extras_begin, table_start);
    }
    return report_;
  }

 private:
  bool sentinels() const { return version_ >= kAC1009; }
  // The full size of a record in the file; for AC1009 it includes the two bytes of the check sum.
  std::uint16_t RecordSize(int t) const {
    return sentinels() ? kRecordSize1009[t] : kRecordSize1006[t];
  }
  void Sentinel(const r12::Sentinel& s) { sink_.Bytes(SentinelBytes(s)); }

  // --- Tables.
  void CollectTables() {
    // A layer, line type, style or block whose name this version cannot
    // hold is refused on its own, as the toolkit refuses one: what uses it
    // falls back as for an entry that is missing (a layer to "0", a line
    // type to CONTINUOUS, a style to the standard one, a block's
    // references left out). The other tables' names are cut as before.
    const auto entries = [&](const char* kind, bool refuse_long = false) {
      std::vector<const TableEntry*> list;
      if (const toolkit::SymbolTable* table = d_.FindTable(kind))
        for (const TableEntry& e : table->entries) {
          if (e.name.empty()) continue;
          // The limit counts bytes, not characters: a name of 31 bytes is kept, one of 32 is
          // refused. The handle is remembered so that LinetypeIndex can tell a refused line type
          // from an unknown one.
          if (refuse_long && !Holds(e.name)) {
            ++report_.names_left_out;
            refused_.insert(toolkit::HandleNumber(e.handle));
            continue;
          }
          list.push_back(&e);
        }
      return list;
    };
    for (const TableEntry* e : entries("LTYPE", true)) {
      const std::string folded = toolkit::FoldedName(e->name);
      // BYLAYER and BYBLOCK get no record of their own. Their handles are kept, and LinetypeIndex
      // turns them into an absent field or a special index.
      if (folded == "BYLAYER") by_layer_ = toolkit::HandleNumber(e->handle);
      else if (folded == "BYBLOCK") by_block_ = toolkit::HandleNumber(e->handle);
      else {
        // The index is the list size before the entry is added, so it equals the record's place in
        // the written table. An entry skipped by `entries` takes no number. If two names fold
        // alike, the name map keeps the later one, while each handle keeps its own.
        linetype_index_[toolkit::HandleNumber(e->handle)] = static_cast<int>(linetypes_.size());
        linetype_by_name_[folded] = static_cast<int>(linetypes_.size());
        linetypes_.push_back(e);
      }
    }
    // Layers are found by handle from entities and by name from $CLAYER and extended data, so both
    // maps are filled.
    for (const TableEntry* e : entries("LAYER", true)) {
      layer_index_[toolkit::HandleNumber(e->handle)] = static_cast<int>(layers_.size());
      layer_by_name_[toolkit::FoldedName(e->name)] = static_cast<int>(layers_.size());
      layers_.push_back(e);
    }
    for (const TableEntry* e : entries("STYLE", true)) {
      style_by_name_[toolkit::FoldedName(e->name)] = static_cast<int>(styles_.size());
      styles_.push_back(e);
    }
    // Older versions keep both maps empty. Every lookup of an application or dimension style then
    // gives -1.
    if (sentinels()) {
      appids_ = entries("APPID");
      for (std::size_t i = 0; i < appids_.size(); ++i)
        appid_by_name_[toolkit::FoldedName(appids_[i]->name)] = static_cast<int>(i);
      for (const TableEntry* e : entries("DIMSTYLE")) {
        dimstyle_by_name_[toolkit::FoldedName(e->name)] = static_cast<int>(dimstyles_.size());
        dimstyles_.push_back(e);
      }
    }
    // View configurations get no index map, because no record or entity written here refers to
    // one.
    vports_ = entries("VPORT");
    for (const toolkit::BlockEntry& b : d_.blocks) {
      // The model and paper space blocks are not block definitions in this format: the model's
      // entities go to the entity section instead.
      if (IsSpaceName(b.name) || b.name.empty()) continue;
      if (!Holds(b.name)) {
        // Only counted, not put into refused_: blocks are looked up by name, and a name missing
        // from the map is enough to leave its references out.
        ++report_.names_left_out;
        continue;
      }
      block_by_name_[toolkit::FoldedName(b.name)] = static_cast<int>(blocks_.size());
      blocks_.push_back(&b);
    }
    // Must follow the line type loop. LinetypeIndex uses it for entities whose own line type was
    // refused.
    continuous_ = LinetypeIndexOfName("CONTINUOUS");
  }

  // A table record's name field: 32 bytes with the terminating zero.
  static bool Holds(const std::string& name) { return name.size() <= 31; }

  // A record's start: flags, name and (AC1009) the use count.
  std::size_t BeginRecord(const TableEntry& e) {
    // The returned position has to be handed to EndRecord, which measures, pads and sums the
    // record from there.
    const std::size_t at = sink_.pos();
    // Bit 7 is cleared: flags of 0xC4 are stored as 0x44.
    sink_.U8(static_cast<std::uint8_t>(e.flags & 0x7F));
    sink_.FixedText(e.name, 32);
    if (sentinels()) sink_.S16(0);
    return at;
  }
  void EndRecord(int t, std::size_t at) {
    // The room for fields, without the check sum that AC1009 adds after the padding.
    const std::size_t size = RecordSize(t) - (sentinels() ? 2 : 0);
    // Checked before the padding is computed, since the unsigned subtraction below would wrap to a
    // huge count for a record that is too long.
    if (sink_.pos() - at > size) throw DwgCannotWrite{"a table entry is too large for its DWG record"};
    // Fields that a case doesn't write at the end of its record come out as zeros, and the next
    // record starts at the fixed distance the directory gives.
    sink_.Zeros(size - (sink_.pos() - at));
    if (sentinels()) sink_.U16(DwgCrc16(sink_.Written(at)));
  }

  // Uses the fallback both for a missing group and for an infinite or NaN value, so a bad table
  // value is replaced, while in an entity the same value refuses the file.
  void RealOr(const GroupList& g, int code, double fallback) {
    const GroupList::Item* item = g.Find(code);
    const double v = item ? item->real : fallback;
    sink_.F64(std::isfinite(v) ? v : fallback);
  }

  // An unknown name gives 0 here, not -1 as from IndexOf, because the callers store the result
  // without a check.
  int LinetypeIndexOfName(const std::string& name) const {
    auto it = linetype_by_name_.find(toolkit::FoldedName(name));
    return it == linetype_by_name_.end() ? 0 : it->second;
  }

  // Records have no field tags: the order and width of the writes are the format. Adding, dropping
  // or swapping a write moves every field after it. Write handles the block table itself and never
  // sends it here.
  void WriteRecords(int t) {
    switch (t) {
      case kLayerTable:
        for (const TableEntry* e : layers_) {
          const std::size_t at = BeginRecord(*e);
          // Signed, because a negative colour number marks a layer that is turned off.
          sink_.S16(static_cast<std::int16_t>(e->groups.Integer(62, 7)));
          sink_.S16(static_cast<std::int16_t>(LinetypeIndexOfName(e->groups.Text(6, "CONTINUOUS"))));
          EndRecord(t, at);
        }
        break;
      case kStyleTable:
        for (const TableEntry* e : styles_) {
          const std::size_t at = BeginRecord(*e);
          RealOr(e->groups, 40, 0);
          RealOr(e->groups, 41, 1);
          sink_.F64(e->groups.Real(50, 0) * kRadians);
          sink_.U8(static_cast<std::uint8_t>(e->groups.Integer(71, 0)));
          RealOr(e->groups, 42, 2.5);
          sink_.FixedText(e->groups.Text(3, "txt"), 64);
          sink_.FixedText(e->groups.Text(4), 64);
          EndRecord(t, at);
        }
        break;
      case kLinetypeTable:
        for (const TableEntry* e : linetypes_) {
          const std::size_t at = BeginRecord(*e);
          sink_.FixedText(e->groups.Text(3), 48);
          // Without group 72 the alignment byte is the letter A, code 65.
          sink_.U8(static_cast<std::uint8_t>(e->groups.Integer(72, 'A')));
          std::vector<double> dashes;
          // The record has twelve places for dash lengths; further ones are dropped.
          for (const GroupList::Item& item : e->groups.items)
            if (item.code == 49 && dashes.size() < 12) dashes.push_back(item.real);
          // Stores the number kept, not the number the drawing gave: 15 dashes are stored as a
          // count of 12, matching the values below.
          sink_.U8(static_cast<std::uint8_t>(dashes.size()));
          RealOr(e->groups, 40, 0);
          // All twelve places are written whatever the count. A pattern of 3 dashes gives 3
          // lengths and 9 zeros, 96 bytes in all, so the record keeps its size.
          for (std::size_t k = 0; k < 12; ++k) sink_.F64(k < dashes.size() ? dashes[k] : 0);
          EndRecord(t, at);
        }
        break;
      case kVportTable:
        for (const TableEntry* e : vports_) {
          const std::size_t at = BeginRecord(*e);
          const GroupList& g = e->groups;
          // The list is in file order, not in order of group code. The fallbacks give a window
          // from (0, 0) to (1, 1) and a view straight down the z axis.
          for (const auto& [code, fallback] : std::initializer_list<std::pair<int, double>>{
                   {10, 0}, {20, 0}, {11, 1}, {21, 1}, {17, 0}, {27, 0}, {37, 0}, {16, 0}, {26, 0}, {36, 1}})
            RealOr(g, code, fallback);
          sink_.F64(g.Real(51, 0) * kRadians);
          // These fallbacks belong together: a height of 297 at a ratio of 1.414 shows a width of
          // about 420, and (210, 148.5) is the middle of that sheet.
          RealOr(g, 40, 297);
          RealOr(g, 12, 210);
          RealOr(g, 22, 148.5);
          RealOr(g, 41, 1.414);
          RealOr(g, 42, 50);
          RealOr(g, 43, 0);
          RealOr(g, 44, 0);
          for (const auto& [code, fallback] : std::initializer_list<std::pair<int, int>>{
                   {71, 0}, {72, 100}, {73, 1}, {74, 3}, {75, 0}, {76, 0}, {77, 0}, {78, 0}})
            sink_.U16(static_cast<std::uint16_t>(g.Integer(code, fallback)));
          sink_.F64(g.Real(50, 0) * kRadians);
          for (const auto& [code, fallback] : std::initializer_list<std::pair<int, double>>{
                   {13, 0}, {23, 0}, {14, 1}, {24, 1}, {15, 0}, {25, 0}})
            RealOr(g, code, fallback);
          EndRecord(t, at);
        }
        break;
      case kAppIdTable:
        for (const TableEntry* e : appids_) {
          // The record is a name and nothing more. Its position is what extended data stores to
          // say whose data it is.
          const std::size_t at = BeginRecord(*e);
          EndRecord(t, at);
        }
        break;
      case kDimStyleTable:
        for (const TableEntry* e : dimstyles_) {
          const std::size_t at = BeginRecord(*e);
          const GroupList& g = e->groups;
          // Fifteen reals, then fourteen single bytes, each list in the order of the record. The
          // fallbacks stand in for single missing groups, so a partly filled style still gives a
          // full record.
          for (const auto& [code, fallback] : std::initializer_list<std::pair<int, double>>{
                   {40, 1}, {41, 0.18}, {42, 0.0625}, {43, 0.38}, {44, 0.18}, {45, 0}, {46, 0},
                   {47, 0}, {48, 0}, {140, 0.18}, {141, 0.09}, {142, 0}, {143, 25.4}, {144, 1}, {145, 0}})
            RealOr(g, code, fallback);
          for (const auto& [code, fallback] : std::initializer_list<std::pair<int, int>>{
                   {71, 0}, {72, 0}, {73, 1}, {74, 1}, {75, 0}, {76, 0}, {77, 0}, {78, 0},
                   {170, 0}, {171, 2}, {172, 0}, {173, 0}, {174, 0}, {175, 0}})
            sink_.U8(static_cast<std::uint8_t>(g.Integer(code, fallback)));
          sink_.FixedText(g.Text(3), 16);
          sink_.FixedText(g.Text(4), 16);
          sink_.FixedText(g.Text(5), 16);
          sink_.FixedText(g.Text(6), 16);
          sink_.FixedText(g.Text(7), 66);
          for (int code : {176, 177, 178}) sink_.S16(static_cast<std::int16_t>(g.Integer(code, 0)));
          sink_.U8(0);
          RealOr(g, 146, 1);
          RealOr(g, 147, 0.09);
          EndRecord(t, at);
        }
        break;
      default:
        break;  // views, coordinate systems and viewport references: none written
    }
  }

  // The counts go into both directories and have to agree with what was written. The default of 0
  // matches the tables for which WriteRecords writes nothing; a table added there needs its case
  // here too.
  std::size_t TableCount(int t) const {
    switch (t) {
      case kBlockTable: return blocks_.size();
      case kLayerTable: return layers_.size();
      case kStyleTable: return styles_.size();
      case kLinetypeTable: return linetypes_.size();
      case kVportTable: return vports_.size();
      case kAppIdTable: return appids_.size();
      case kDimStyleTable: return dimstyles_.size();
      default: return 0;
    }
  }

  // --- Header.
  void PutReal(std::size_t at, double v) {
    // Encoded aside and laid over 8 existing bytes, so the string keeps its length. The position
    // must lie in room that already exists, which is why Write reserves the header first.
    std::string bytes;
    ByteSink(&bytes).F64(v);
    out_->replace(at, 8, bytes);
  }
  void PutPoint(std::size_t at, double x, double y, double z) {
    PutReal(at, x);
    PutReal(at + 8, y);
    PutReal(at + 16, z);
  }
  void Put16(std::size_t at, int v) { ByteSink(out_).PatchU16(at, static_cast<std::uint16_t>(v)); }
  void Put8(std::size_t at, int v) { (*out_)[at] = static_cast<char>(v & 0xFF); }
  void Put32(std::size_t at, std::uint32_t v) { ByteSink(out_).PatchU32(at, v); }
  void PutText(std::size_t at, const std::string& text, std::size_t size) {
    std::string bytes;
    ByteSink(&bytes).FixedText(text, size);
    out_->replace(at, size, bytes);
  }
  // With dims 2 only 16 bytes are touched and the fallback for z is unused; the 8 bytes after them
  // are left to whatever field stands there.
  void PutHeaderPoint(std::size_t at, const char* name, int dims, double fx, double fy, double fz = 0) {
    PutReal(at, HeaderReal(d_, name, 10, fx));
    PutReal(at + 8, HeaderReal(d_, name, 20, fy));
    if (dims == 3) PutReal(at + 16, HeaderReal(d_, name, 30, fz));
  }
  // Ten bytes: record size, record count, a zero word and the address of the first record. The
  // size and count come from the same functions the records were written with.
  void PutDirectory(std::size_t at, int t, std::size_t start) {
    Put16(at, RecordSize(t));
    Put16(at + 2, static_cast<int>(TableCount(t)));
    Put16(at + 4, 0);
    Put32(at + 6, static_cast<std::uint32_t>(start));
  }

  // Only overwrites bytes inside the reserved header and never appends. It relies on the tables
  // being complete, as it looks up the current layer and style and counts the records.
  void WriteHeader(std::size_t entities_begin, std::size_t entities_end, std::size_t blocks_begin,
                   std::size_t blocks_end, std::size_t extras_begin, const std::size_t* table_start) {
    out_->replace(0, 6, version_ == kAC1006 ? "AC1006" : "AC1009");
    Put8(0x0C, 1);
    Put16(0x0D, 3);
    Put16(0x0F, 5);
    Put16(0x11, sentinels() ? kHeaderVariables1009 : kHeaderVariables1006);
    Put32(kEntitiesStart, static_cast<std::uint32_t>(entities_begin));
    Put32(kEntitiesEnd, static_cast<std::uint32_t>(entities_end));
    Put32(kBlocksStart, static_cast<std::uint32_t>(blocks_begin));
    // Unlike the entity section, which is given by its start and end, the block section is given
    // by its start and size, with a flag in the size.
    Put32(kBlocksSize, static_cast<std::uint32_t>(blocks_end - blocks_begin) | kBlocksFlag);
    Put32(kExtrasStart, static_cast<std::uint32_t>(extras_begin));
    // The flag alone, that is a size of zero, because the extras section holds nothing.
    Put32(kExtrasSize, kExtrasFlag);
    for (int t = 0; t < kTableCount; ++t)
      if (version_ >= kTableSince[t]) PutDirectory(kTableDirectory[t], t, table_start[t]);

    PutHeaderPoint(var::kInsBase, "$INSBASE", 3, 0, 0);
    const double ext_min[3] = {HeaderReal(d_, "$EXTMIN", 10, 0), HeaderReal(d_, "$EXTMIN", 20, 0),
                               HeaderReal(d_, "$EXTMIN", 30, 0)};
    const double ext_max[3] = {HeaderReal(d_, "$EXTMAX", 10, 0), HeaderReal(d_, "$EXTMAX", 20, 0),
                               HeaderReal(d_, "$EXTMAX", 30, 0)};
    PutPoint(var::kExtMin, ext_min[0], ext_min[1], ext_min[2]);
    PutPoint(var::kExtMax, ext_max[0], ext_max[1], ext_max[2]);
    PutHeaderPoint(var::kLimMin, "$LIMMIN", 2, 0, 0);
    PutHeaderPoint(var::kLimMax, "$LIMMAX", 2, 420, 297);
    // The view opens on the middle of the extents: (0, 0) to (420, 297) gives the centre (210,
    // 148.5) and a height of 297.
    PutPoint(var::kViewCtr, (ext_min[0] + ext_max[0]) / 2, (ext_min[1] + ext_max[1]) / 2, 0);
    const double height = ext_max[1] - ext_min[1];
    // An empty drawing often has its extents reversed, such as 1e20 to -1e20. The height is then
    // negative and 297 is used, while the centre above works out as 0.
    PutReal(var::kViewSize, height > 0 ? height : 297);
    PutReal(var::kSnapUnit, 1);
    PutReal(var::kSnapUnit + 8, 1);
    PutReal(var::kGridUnit, 10);
    PutReal(var::kGridUnit + 8, 10);
    Put16(0x12A, 1);  // REGENMODE
    Put16(0x12C, 1);  // FILLMODE
    Put16(0x130, 2);  // DRAGMODE
    PutReal(var::kLtScale, HeaderReal(d_, "$LTSCALE", 40, 1));
    PutReal(var::kTextSize, HeaderReal(d_, "$TEXTSIZE", 40, 2.5));
    PutReal(var::kTraceWid, HeaderReal(d_, "$TRACEWID", 40, 1));
    {
      // The header stores a position in the layer table, not a name. A name that isn't in the
      // table selects the first layer.
      auto it = layer_by_name_.find(toolkit::FoldedName(HeaderText(d_, "$CLAYER", 8)));
      Put16(var::kCLayer, it == layer_by_name_.end() ? 0 : it->second);
    }
    Put16(var::kLUnits, static_cast<int>(HeaderInteger(d_, "$LUNITS", 2)));
    Put16(var::kLUPrec, static_cast<int>(HeaderInteger(d_, "$LUPREC", 4)));
    {
      auto it = style_by_name_.find(toolkit::FoldedName(HeaderText(d_, "$TEXTSTYLE", 7)));
      Put16(var::kTextStyle, it == style_by_name_.end() ? 0 : it->second);
    }
    Put16(var::kAttMode, 1);
    PutText(var::kMenu, "acad", 15);
    static constexpr const char* kDimReals[] = {"$DIMSCALE", "$DIMASZ", "$DIMEXO", "$DIMDLI", "$DIMEXE",
                                                "$DIMTP",    "$DIMTM",  "$DIMTXT", "$DIMCEN", "$DIMTSZ"};
    static constexpr double kDimRealDefaults[] = {1, 2.5, 0.625, 3.75, 1.25, 0, 0, 2.5, 2.5, 0};
    // Names and defaults run in parallel, and the fields lie 8 bytes apart from kDimScale, so the
    // order of both arrays is the file's order. $DIMTXT at index 7 goes to kDimScale + 56.
    for (int k = 0; k < 10; ++k)
      PutReal(var::kDimScale + 8 * k, HeaderReal(d_, kDimReals[k], 40, kDimRealDefaults[k]));
    static constexpr const char* kDimBytes[] = {"$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH",
                                                "$DIMSE1", "$DIMSE2", "$DIMTAD"};
    static constexpr int kDimByteDefaults[] = {0, 0, 1, 1, 0, 0, 0};
    // One byte each, side by side: $DIMTAD at index 6 goes to kDimTol + 6.
    for (int k = 0; k < 7; ++k)
      Put8(var::kDimTol + k, static_cast<int>(HeaderInteger(d_, kDimBytes[k], kDimByteDefaults[k])));
    PutPoint(var::kViewDir, 0, 0, 1);
    // The axes of the world and of the view, twice.
    for (int k = 0; k < 2; ++k) {
      // Each set is three axes of 24 bytes, hence the step of 72. The y axis of the second set is
      // at 72 + 24 = 96.
      PutPoint(var::kUcsXDirAlt + 72 * k, 1, 0, 0);
      PutPoint(var::kUcsXDirAlt + 72 * k + 24, 0, 1, 0);
      PutPoint(var::kUcsXDirAlt + 72 * k + 48, 0, 0, 1);
    }
    Put8(var::kDimZin, static_cast<int>(HeaderInteger(d_, "$DIMZIN", 0)));
    PutReal(var::kDimRnd, HeaderReal(d_, "$DIMRND", 40, 0));
    PutReal(var::kDimDle, HeaderReal(d_, "$DIMDLE", 40, 0));
    PutText(var::kDimBlk, HeaderText(d_, "$DIMBLK", 1), 33);
    Put16(0x317, 100);  // circle zoom percent
    Put16(0x319, 1);    // COORDS
    // 256 means by layer, the same value Record::Begin takes for an entity without a header.
    Put16(var::kCeColor, 256);
    Put16(var::kCeLtype, sentinels() ? kLinetypeByLayer1009 : 256);
    // Creation and update dates as Julian days.
    Put32(0x31F, 2460000);
    Put32(0x327, 2460000);
    Put16(0x341, 1);  // FASTZOOM
    Put8(var::kDimAlt + 1, static_cast<int>(HeaderInteger(d_, "$DIMALTD", 2)));
    Put8(var::kDimAlt + 2, 1);  // DIMASO
    Put8(var::kDimAlt + 3, 1);  // DIMSHO
    PutText(var::kDimPost, HeaderText(d_, "$DIMPOST", 1), 16);
    PutText(var::kDimAPost, HeaderText(d_, "$DIMAPOST", 1), 16);
    PutReal(var::kDimAltF, HeaderReal(d_, "$DIMALTF", 40, 25.4));
    PutReal(var::kDimLFac, HeaderReal(d_, "$DIMLFAC", 40, 1));
    Put16(0x3D5, 8);  // SPLINESEGS
    Put16(0x3D9, 1);  // ATTREQ
    Put16(0x3ED, 1);  // MIRRTEXT
    Put16(var::kCodePage, kWrittenCodePage);
    PutPoint(var::kUcsXDir, 1, 0, 0);
    PutPoint(var::kUcsYDir, 0, 1, 0);
    PutReal(0x45B, 50);  // LENSLENGTH
    Put8(var::kDimTofl, static_cast<int>(HeaderInteger(d_, "$DIMTOFL", 0)));
    PutText(var::kDimBlk1, HeaderText(d_, "$DIMBLK1", 1), 33);
    PutText(var::kDimBlk2, HeaderText(d_, "$DIMBLK2", 1), 33);
    Put8(var::kDimSah, static_cast<int>(HeaderInteger(d_, "$DIMSAH", 0)));
    PutReal(var::kDimTvp, HeaderReal(d_, "$DIMTVP", 40, 0));
    for (int k = 0; k < 5; ++k) Put16(0x4F6 + 2 * k, 6);  // SURFU, SURFV, SURFTYPE, SURFTAB1, SURFTAB2
    Put16(0x50C, 6);  // SPLINETYPE
    Put16(0x50E, 1);  // UCSICON
    Put16(0x510, -1); // UCSNAME: the world
    // The rest belongs to AC1009. In an older file the entities start at kHeaderEnd1006, and
    // patching beyond that would overwrite them.
    if (!sentinels()) return;
    Put16(0x51C, 1);  // WORLDVIEW
    static constexpr const char* kDimColors[] = {"$DIMCLRD", "$DIMCLRE", "$DIMCLRT"};
    for (int k = 0; k < 3; ++k) Put16(var::kDimClrd + 2 * k, static_cast<int>(HeaderInteger(d_, kDimColors[k], 0)));
    Put16(0x537, 3);   // SHADEDGE
    Put16(0x539, 70);  // SHADEDIF
    PutReal(var::kDimTFac, HeaderReal(d_, "$DIMTFAC", 40, 1));
    PutPoint(var::kPUcsXDir, 1, 0, 0);
    PutPoint(var::kPUcsYDir, 0, 1, 0);
    Put16(0x62F, -1);  // PUCSNAME
    Put16(var::kTileMode, 1);
    PutPoint(0x637, 1e20, 1e20, 1e20);
    PutPoint(0x64F, -1e20, -1e20, -1e20);
    PutReal(0x677, 420);
    PutReal(0x67F, 297);
    Put16(0x6A9, 16);  // MAXACTVP
    PutReal(var::kDimGap, HeaderReal(d_, "$DIMGAP", 40, 0.625));
    Put16(0x6BB, 1);  // VISRETAIN
  }

  // AC1009 repeats the section addresses and the table directories at the
  // file's end, with a check sum of their own.
  void WriteClosingDirectory(std::size_t entities_begin, std::size_t entities_end,
                             std::size_t blocks_begin, std::size_t extras_begin,
                             const std::size_t* table_start) {
    // This sink and the member sink_, which Sentinel uses, append to the same string, so their
    // writes interleave in call order.
    ByteSink s(out_);
    const std::size_t address = s.pos();
    Sentinel(kAuxBegin);
    const std::size_t data = s.pos();
    s.U16(16);
    // The fields before the table list take 32 bytes, the address and the check sum 6, which
    // leaves 100 for ten tables of 10 bytes. A change to kTableCount or to a field has to change
    // this number.
    s.U16(138);  // the size of what follows the sentinel, check sum included
    s.U32(static_cast<std::uint32_t>(entities_begin));
    s.U32(static_cast<std::uint32_t>(entities_end));
    s.U32(static_cast<std::uint32_t>(blocks_begin));
    s.U32(static_cast<std::uint32_t>(extras_begin));
    s.U16(0);   // handling
    s.Zeros(8); // handle seed
    s.U16(kTableCount);
    // Tables the version skipped would still be listed, so the number of entries is constant. The
    // views and other tables without records appear with a count of 0.
    for (int t = 0; t < kTableCount; ++t) {
      s.U16(static_cast<std::uint16_t>(kTableNumber[t]));
      s.U16(RecordSize(t));
      s.U16(static_cast<std::uint16_t>(TableCount(t)));
      s.U32(static_cast<std::uint32_t>(table_start[t]));
    }
    // Where this section's own opening sentinel starts, not where its data starts.
    s.U32(static_cast<std::uint32_t>(address));
    // Covers the data from the first word through the address, but neither of the two sentinels.
    s.U16(DwgCrc16(s.Written(data)));
    Sentinel(EndOf(kAuxBegin));
  }

  // --- Entities.
  void WriteBlock(const toolkit::BlockEntry& block) {
    // Record::Begin attaches whatever xdata_ holds, so data left by the entity written before
    // would end up on the block's opening record.
    xdata_.clear();
    {
      // The braces matter: the record has to be destroyed, and thereby given its size and check
      // sum, before the first inner entity is appended. The null header means layer 0 and no
      // colour, line type or thickness.
      Record r(this, toolkit::kBlock, nullptr, block.base[2]);
      int opts = 0;
      // This bit announces the name after the base point. Older versions have it only in the block
      // table's record.
      if (sentinels()) opts |= 0x04;
      r.opts = opts;
      r.Begin();
      sink_.F64(block.base[0]);
      sink_.F64(block.base[1]);
      if (sentinels()) {
        sink_.U16(static_cast<std::uint16_t>(block.name.size()));
        sink_.Bytes(block.name);
      }
    }
    std::vector<Entity> inner;
    // The block's own markers are dropped, since this method writes a fresh opening and closing
    // record around the contents.
    for (const Entity& e : block.entities.entities)
      if (e.header.type != toolkit::kBlock && e.header.type != toolkit::kEndBlk) inner.push_back(e);
    WriteList(inner);
    // Cleared again, because the last inner entity may have left its extended data behind.
    xdata_.clear();
    // Has no fields of its own; its size and check sum are added when the method returns and the
    // record is destroyed.
    Record end(this, toolkit::kEndBlk, nullptr, 0);
    end.Begin();
  }

  // Records are written in list order, which keeps vertices and attributes between their owner and
  // its end marker. An entity that WriteEntity turns down has added no bytes, so leaving it out
  // needs no undoing.
  void WriteList(const std::vector<Entity>& list) {
    for (const Entity& e : list) {
      if (e.header.type == toolkit::kBlock || e.header.type == toolkit::kEndBlk) continue;
      if (WriteEntity(e)) ++report_.entities;
      else ++report_.left_out;
      if (too_large_) throw DwgCannotWrite{"an entity is too large for a DWG record"};
    }
  }

  // One entity record: its common part when it begins, its size (and check
  // sum) when it goes.
  class Record {
   public:
    // Writes nothing yet. The caller sets flags, opts and flat between construction and Begin,
    // since Begin stores them ahead of the fields they announce.
    Record(R12Writer* w, int type, const toolkit::EntityHeader* header, double elevation)
        : w_(w), type_(type), header_(header), elevation_(elevation) {}
    ~Record() {
      if (!begun_) return;
      // The stored size counts the whole record with its check sum. A flat line by layer in AC1009
      // has 8 bytes of common part, 32 of coordinates and 2 of sum: 42.
      const std::size_t size = w_->sink_.pos() - at_ + (w_->sentinels() ? 2 : 0);
      // Noted here and refused once the entity is done (no throw from here).
      if (size > 0x7FFF) w_->too_large_ = true;
      // The size goes in at offset 2, after type and flags, and before the sum is taken, because
      // the sum covers it.
      w_->sink_.PatchU16(at_ + 2, static_cast<std::uint16_t>(size));
      if (w_->sentinels()) w_->sink_.U16(DwgCrc16(w_->sink_.Written(at_)));
    }
    int flags = 0;
    int opts = 0;
    bool flat = false;  // points, lines and faces written in 2D
    std::size_t at() const { return at_; }
    void Begin() {
      begun_ = true;
      at_ = w_->sink_.pos();
      ByteSink& s = w_->sink_;
      int color = 256, linetype = -1, layer = 0;
      double thickness = 0;
      if (header_) {
        color = header_->color;
        thickness = header_->thickness;
        layer = w_->LayerIndex(header_->layer);
        linetype = w_->LinetypeIndex(header_->linetype);
      }
      // Colours 0 to 255 are stored, 0 included. 256, by layer, is expressed by leaving the field
      // out.
      if (color >= 0 && color <= 255) flags |= kFlagColor;
      if (linetype >= 0) flags |= kFlagLinetype;
      const bool flat_kind = type_ == toolkit::kLine || type_ == toolkit::kPoint || type_ == toolkit::k3DFace;
      // The flag has two meanings. For lines, points and faces it says that the coordinates have
      // no z, and no elevation follows. For other kinds it says that an elevation follows: a
      // circle at z 5 sets it and stores 5, one at z 0 does neither.
      if (flat_kind ? flat : elevation_ != 0) flags |= kFlagElevation;
      if (thickness != 0) flags |= kFlagThickness;
      // Set only in AC1009 files, because WriteEntity leaves xdata_ empty for older versions.
      if (!w_->xdata_.empty()) flags |= kFlagExtra;
      s.U8(static_cast<std::uint8_t>(type_));
      s.U8(static_cast<std::uint8_t>(flags));
      // Holds the place of the size until the destructor knows it.
      s.U16(0);
      s.S16(static_cast<std::int16_t>(layer));
      // The option bits are stored here, so a bit set after Begin would not reach the file and its
      // field would be read as something else.
      s.U16(static_cast<std::uint16_t>(opts));
      if (flags & kFlagExtra) {
        s.U8(kExtraXData);
        s.U16(static_cast<std::uint16_t>(w_->xdata_.size()));
        s.Bytes(w_->xdata_);
      }
      if (flags & kFlagColor) s.U8(static_cast<std::uint8_t>(color));
      if (flags & kFlagLinetype) {
        // AC1009 has a signed word for the line type where older versions have one byte, so the
        // marks for by block differ between them as well.
        if (w_->sentinels()) s.S16(static_cast<std::int16_t>(linetype));
        else s.U8(static_cast<std::uint8_t>(linetype));
      }
      if (!flat_kind && (flags & kFlagElevation)) s.F64(elevation_);
      if (flags & kFlagThickness) s.F64(thickness);
    }

   private:
    R12Writer* w_;
    int type_;
    const toolkit::EntityHeader* header_;
    double elevation_;
    std::size_t at_ = 0;
    bool begun_ = false;
  };

  // An unknown or refused layer falls back to the first one in the table.
  int LayerIndex(const toolkit::Handle& handle) const {
    auto it = layer_index_.find(toolkit::HandleNumber(handle));
    return it == layer_index_.end() ? 0 : it->second;
  }
  // The stored index, BYBLOCK's, or -1 for BYLAYER (nothing stored).
  int LinetypeIndex(const toolkit::Handle& handle) const {
    const std::uint64_t n = toolkit::HandleNumber(handle);
    // A zero handle means that no line type is given, which is the same as by layer.
    if (n == 0 || n == by_layer_) return -1;
    if (n == by_block_) return sentinels() ? kLinetypeByBlock1009 : kLinetypeByBlockOld;
    auto it = linetype_index_.find(n);
    if (it != linetype_index_.end()) return it->second;
    // A refused line type becomes the continuous one, while a handle that matches nothing is
    // treated as by layer.
    return refused_.count(n) ? continuous_ : -1;
  }
  // Gives -1 for an unknown name and leaves the choice to the caller: an insert is then dropped, a
  // text style left out, a layer in extended data set to 0.
  int IndexOf(const std::unordered_map<std::string, int>& map, std::string_view name) const {
    auto it = map.find(toolkit::FoldedName(name));
    return it == map.end() ? -1 : it->second;
  }

  static bool IsDefaultExtrusion(const toolkit::EntityHeader& h) {
    return h.extrusion[0] == 0 && h.extrusion[1] == 0 && h.extrusion[2] == 1;
  }
  void Extrusion(const toolkit::EntityHeader& h) {
    for (double e : h.extrusion) sink_.F64(e);
  }
  void Text(std::string_view text) {
    // The length is stored as a signed word, which ends at 32767.
    if (text.size() > 0x7FFF) throw DwgCannotWrite{"a text is too long for a DWG record"};
    sink_.S16(static_cast<std::int16_t>(text.size()));
    sink_.Bytes(text);
  }

  // The entity's extended data (groups 1000 to 1071) as AC1009 stores it;
  // empty when it has none, names an application the drawing lacks or is
  // too long for its record.
  std::string XData(const EntityData& g) const {
    // All or nothing: a value that can't be stored drops the entity's whole extended data, while
    // the entity itself is still written.
    std::string bytes;
    ByteSink x(&bytes);
    for (int i = 0; i < g.size(); ++i) {
      const toolkit::Group& group = g.at(i);
      const int code = group.code;
      if (code < 1000 || code > 1071) continue;
      switch (code) {
        case 1000: case 1004: {
          const std::string_view text = g.TextOf(group);
          // The length has a single byte, so 256 would be stored as 0 and the text read as further
          // groups.
          if (text.size() > 255) return {};
          // The tag is the group code less 1000: 1000 gives 0 and 1004 gives 4. The other cases
          // write the same kind of tag as a plain number.
          x.U8(static_cast<std::uint8_t>(code - 1000));
          x.U8(static_cast<std::uint8_t>(text.size()));
          x.Bytes(text);
          break;
        }
        case 1001: {
          const int index = IndexOf(appid_by_name_, g.TextOf(group));
          // Without an index there is no way to say whose data follows, so none of it is kept.
          if (index < 0) return {};
          x.U8(1);
          x.U16(static_cast<std::uint16_t>(index));
          break;
        }
        case 1002:
          x.U8(2);
          // 1 closes a list; any other text counts as an opening brace.
          x.U8(g.TextOf(group) == "}" ? 1 : 0);
          break;
        case 1003: {
          const int index = IndexOf(layer_by_name_, g.TextOf(group));
          x.U8(3);
          x.S16(static_cast<std::int16_t>(index < 0 ? 0 : index));
          break;
        }
        case 1005: {
          const toolkit::Handle handle = toolkit::HandleFromText(g.TextOf(group));
          x.U8(5);
          for (std::uint8_t b : handle) x.U8(b);
          break;
        }
        default:
          // The loop index is passed by address, so a value spread over several groups, such as a
          // point, can be taken in one step.
          AppendXDataNumber(g, &i, &x);  // other codes have no place in the format
          break;
      }
    }
    // The limit of 12288 bytes keeps extended data well below the 32767 that a whole record may
    // have.
    return bytes.size() > 0x3000 ? std::string() : bytes;
  }

  // Writes one entity from its groups; false for a kind the version lacks.
  bool WriteEntity(const Entity& entity) {
    const EntityData g(d_, entity);
    const toolkit::EntityHeader& h = entity.header;
    // Runs before the first byte of the entity is written, so the cases below can store reals
    // without checking them again.
    for (int i = 0; i < g.size(); ++i) {
      const toolkit::Group& group = g.at(i);
      if (toolkit::FormOfGroupCode(group.code) == toolkit::GroupForm::kReal && !std::isfinite(group.real))
        throw DwgCannotWrite{platform::FormatC("value of group %d is not finite", group.code)};
    }
    // Has to be set for each entity before its record begins, as Begin reads it; the assignment
    // also removes the data of the entity before.
    xdata_ = sentinels() ? XData(g) : std::string();
    const auto has = [&](int code) { return g.Find(code) != nullptr; };
    const auto real = [&](int code, double fallback = 0) { return g.Real(code, fallback); };
    const auto p2 = [&](int code) {
      // The y of a point is ten codes above its x and the z twenty: p3(11) writes groups 11, 21
      // and 31.
      sink_.F64(real(code));
      sink_.F64(real(code + 10));
    };
    const auto p3 = [&](int code) {
      p2(code);
      sink_.F64(real(code + 20));
    };
    const bool extruded = !IsDefaultExtrusion(h);
    const int type = h.type;
    switch (type) {
      case toolkit::kLine:
      case toolkit::kPoint: {
        Record r(this, type, &h, 0);
        const bool line = type == toolkit::kLine;
        // Flat only when each z is zero. A line from z 0 to z 3 is written with all six
        // coordinates.
        r.flat = real(30) == 0 && (!line || real(31) == 0);
        if (sentinels() && extruded) r.opts |= 0x01;
        // Presence decides here and not the value, so a stated angle of 0 is stored too.
        if (!line && has(50)) r.opts |= 0x02;
        r.Begin();
        if (r.flat) p2(10);
        else p3(10);
        if (line) {
          if (r.flat) p2(11);
          else p3(11);
        }
        // In each of these cases the optional fields are written from the same bits that Begin
        // stored, so a bit and its field can't disagree.
        if (r.opts & 0x01) Extrusion(h);
        if (r.opts & 0x02) sink_.F64(real(50) * kRadians);
        return true;
      }
      case toolkit::kCircle:
      case toolkit::kArc: {
        Record r(this, type, &h, real(30));
        // Circles and arcs carry the extrusion in every version; lines, points, solids and texts
        // are treated differently.
        if (extruded) r.opts |= 0x01;
        r.Begin();
        p2(10);
        sink_.F64(real(40));
        if (type == toolkit::kArc) {
          sink_.F64(real(50) * kRadians);
          sink_.F64(real(51) * kRadians);
        }
        if (extruded) Extrusion(h);
        return true;
      }
      case toolkit::kText: {
        Record r(this, type, &h, real(30));
        const int style = has(7) ? IndexOf(style_by_name_, g.Text(7)) : -1;
        const int valign = static_cast<int>(g.Integer(73, 0));
        const int halign = static_cast<int>(g.Integer(72, 0));
        if (real(50) != 0) r.opts |= 0x01;
        if (has(41) && real(41) != 1) r.opts |= 0x02;
        if (real(51) != 0) r.opts |= 0x04;
        // Position 0 is what an absent style means, so it is left out just like an unknown one at
        // -1.
        if (style > 0) r.opts |= 0x08;
        if (g.Integer(71, 0) != 0) r.opts |= 0x10;
        if (halign != 0) r.opts |= 0x20;
        // The second point counts only for aligned text; for plain left baseline text group 11 is
        // ignored.
        if ((halign != 0 || valign != 0) && has(11)) r.opts |= 0x40;
        if (sentinels() && valign != 0) r.opts |= 0x100;
        r.Begin();
        p2(10);
        sink_.F64(real(40));
        Text(g.Text(1));
        if (r.opts & 0x01) sink_.F64(real(50) * kRadians);
        if (r.opts & 0x02) sink_.F64(real(41));
        if (r.opts & 0x04) sink_.F64(real(51) * kRadians);
        if (r.opts & 0x08) sink_.U8(static_cast<std::uint8_t>(style));
        if (r.opts & 0x10) sink_.U8(static_cast<std::uint8_t>(g.Integer(71, 0)));
        if (r.opts & 0x20) sink_.U8(static_cast<std::uint8_t>(halign));
        if (r.opts & 0x40) p2(11);
        if (r.opts & 0x100) sink_.U8(static_cast<std::uint8_t>(valign));
        return true;
      }
      case toolkit::kTrace:
      case toolkit::kSolid: {
        Record r(this, type, &h, real(30));
        if (sentinels() && extruded) r.opts |= 0x01;
        r.Begin();
        for (int code : {10, 11, 12, 13}) p2(code);
        if (r.opts & 0x01) Extrusion(h);
        return true;
      }
      case toolkit::kInsert: {
        const int block = IndexOf(block_by_name_, g.Text(2));
        // Returns before a Record exists, so an insert of a missing or refused block leaves no
        // trace in the file.
        if (block < 0) return false;
        Record r(this, type, &h, real(30));
        // Set when attributes follow, up to the end marker. It has to be set before Begin, which
        // adds the other flags to it.
        if (g.Integer(66, 0) == 1) r.flags |= kFlagFollows;
        const int columns = static_cast<int>(g.Integer(70, 1));
        const int rows = static_cast<int>(g.Integer(71, 1));
        // The scales always: readers differ on what an absent one means.
        r.opts |= 0x01 | 0x02 | 0x08;
        if (real(50) != 0) r.opts |= 0x04;
        // Counts of 0 and 1 both mean a single column and are left out.
        if (columns > 1) r.opts |= 0x10;
        if (rows > 1) r.opts |= 0x20;
        if (real(44) != 0) r.opts |= 0x40;
        if (real(45) != 0) r.opts |= 0x80;
        if (extruded) r.opts |= 0x100;
        r.Begin();
        // The file position of this record, kept for the SEQEND that closes its attributes.
        owner_at_ = r.at();
        sink_.S16(static_cast<std::int16_t>(block));
        p2(10);
        if (r.opts & 0x01) sink_.F64(real(41, 1));
        if (r.opts & 0x02) sink_.F64(real(42, 1));
        if (r.opts & 0x04) sink_.F64(real(50) * kRadians);
        // The z scale comes after the rotation: the fields follow the order of their bits, not of
        // the group codes.
        if (r.opts & 0x08) sink_.F64(real(43, 1));
        if (r.opts & 0x10) sink_.U16(static_cast<std::uint16_t>(columns));
        if (r.opts & 0x20) sink_.U16(static_cast<std::uint16_t>(rows));
        if (r.opts & 0x40) sink_.F64(real(44));
        if (r.opts & 0x80) sink_.F64(real(45));
        if (r.opts & 0x100) Extrusion(h);
        return true;
      }
      case toolkit::kAttDef:
      case toolkit::kAttrib: {
        Record r(this, type, &h, real(30));
        const int style = has(7) ? IndexOf(style_by_name_, g.Text(7)) : -1;
        const int halign = static_cast<int>(g.Integer(72, 0));
        // Vertical alignment is group 74 here and not 73 as for TEXT, because 73 holds the field
        // length in attributes.
        const int valign = static_cast<int>(g.Integer(74, 0));
        if (g.Integer(73, 0) != 0) r.opts |= 0x01;
        if (real(50) != 0) r.opts |= 0x02;
        if (has(41) && real(41) != 1) r.opts |= 0x04;
        if (real(51) != 0) r.opts |= 0x08;
        if (style > 0) r.opts |= 0x10;
        if (g.Integer(71, 0) != 0) r.opts |= 0x20;
        if (halign != 0) r.opts |= 0x40;
        if ((halign != 0 || valign != 0) && has(11)) r.opts |= 0x80;
        if (sentinels() && extruded) r.opts |= 0x100;
        if (sentinels() && valign != 0) r.opts |= 0x200;
        r.Begin();
        p2(10);
        sink_.F64(real(40));
        Text(g.Text(1));
        // Only a definition has a prompt. It stands between the value and the tag.
        if (type == toolkit::kAttDef) Text(g.Text(3));
        Text(g.Text(2));
        sink_.U8(static_cast<std::uint8_t>(g.Integer(70, 0)));
        if (r.opts & 0x01) sink_.U8(static_cast<std::uint8_t>(g.Integer(73, 0)));
        if (r.opts & 0x02) sink_.F64(real(50) * kRadians);
        if (r.opts & 0x04) sink_.F64(real(41));
        if (r.opts & 0x08) sink_.F64(real(51) * kRadians);
        if (r.opts & 0x10) sink_.U8(static_cast<std::uint8_t>(style));
        if (r.opts & 0x20) sink_.U8(static_cast<std::uint8_t>(g.Integer(71, 0)));
        if (r.opts & 0x40) sink_.U8(static_cast<std::uint8_t>(halign));
        if (r.opts & 0x80) p2(11);
        if (r.opts & 0x100) Extrusion(h);
        if (r.opts & 0x200) sink_.U8(static_cast<std::uint8_t>(valign));
        return true;
      }
      case toolkit::kSeqEnd: {
        Record r(this, type, &h, 0);
        r.Begin();
        // Points back to the start of the INSERT or POLYLINE written last, so the end marker must
        // follow its owner before another owner is written.
        sink_.U32(static_cast<std::uint32_t>(owner_at_));
        return true;
      }
      case toolkit::kPolyline: {
        Record r(this, type, &h, real(30));
        // Set for every polyline, since its vertices are always separate records after it.
        r.flags |= kFlagFollows;
        const int flags = static_cast<int>(g.Integer(70, 0));
        if (flags != 0) r.opts |= 0x01;
        if (real(40) != 0) r.opts |= 0x02;
        if (real(41) != 0) r.opts |= 0x04;
        if (extruded) r.opts |= 0x08;
        for (int k = 0; k < 5; ++k)
          if (g.Integer(71 + k, 0) != 0) r.opts |= 0x10 << k;
        r.Begin();
        owner_at_ = r.at();
        if (r.opts & 0x01) sink_.U8(static_cast<std::uint8_t>(flags));
        if (r.opts & 0x02) sink_.F64(real(40));
        if (r.opts & 0x04) sink_.F64(real(41));
        if (r.opts & 0x08) Extrusion(h);
        for (int k = 0; k < 5; ++k)
          if (r.opts & (0x10 << k)) sink_.U16(static_cast<std::uint16_t>(g.Integer(71 + k, 0)));
        return true;
      }
      case toolkit::kVertex: {
        Record r(this, type, &h, real(30));
        if (real(40) != 0) r.opts |= 0x01;
        if (real(41) != 0) r.opts |= 0x02;
        if (real(42) != 0) r.opts |= 0x04;
        if (g.Integer(70, 0) != 0) r.opts |= 0x08;
        if (has(50)) r.opts |= 0x10;
        for (int k = 0; k < 4; ++k)
          if (g.Integer(71 + k, 0) != 0) r.opts |= 0x20 << k;
        r.Begin();
        p2(10);
        if (r.opts & 0x01) sink_.F64(real(40));
        if (r.opts & 0x02) sink_.F64(real(41));
        if (r.opts & 0x04) sink_.F64(real(42));
        if (r.opts & 0x08) sink_.U8(static_cast<std::uint8_t>(g.Integer(70, 0)));
        if (r.opts & 0x10) sink_.F64(real(50) * kRadians);
        for (int k = 0; k < 4; ++k)
          if (r.opts & (0x20 << k)) sink_.S16(static_cast<std::int16_t>(g.Integer(71 + k, 0)));
        return true;
      }
      case toolkit::k3DFace: {
        Record r(this, type, &h, 0);
        // One corner off the plane is enough to write all four with z.
        r.flat = real(30) == 0 && real(31) == 0 && real(32) == 0 && real(33) == 0;
        if (sentinels() && g.Integer(70, 0) != 0) r.opts |= 0x01;
        r.Begin();
        for (int code : {10, 11, 12, 13}) {
          if (r.flat) p2(code);
          else p3(code);
        }
        // The four low bits are kept, one for each edge that is invisible.
        if (r.opts & 0x01) sink_.U16(static_cast<std::uint16_t>(g.Integer(70, 0) & 0x0F));
        return true;
      }
      case toolkit::kDimension: {
        const int block = IndexOf(block_by_name_, g.Text(2));
        if (block < 0) return false;
        const int style = has(3) ? IndexOf(dimstyle_by_name_, g.Text(3)) : -1;
        // The z of the text point, group 31, travels as the record's elevation, which is why p2 is
        // enough for group 11 below.
        Record r(this, type, &h, real(31));
        if (has(12)) r.opts |= 0x01;
        // Always set, because the type byte from group 70 is written for every dimension.
        r.opts |= 0x02;
        if (has(1)) r.opts |= 0x04;
        if (has(13)) r.opts |= 0x08;
        if (has(14)) r.opts |= 0x10;
        if (has(15)) r.opts |= 0x20;
        if (has(16)) r.opts |= 0x40;
        // A leader length of 0 is what a dimension without one holds: like
        // a rotation of 0 it is left out.
        if (real(40) != 0) r.opts |= 0x80;
        if (real(50) != 0) r.opts |= 0x100;
        if (sentinels() && real(53) != 0) r.opts |= 0x400;
        if (sentinels() && extruded) r.opts |= 0x4000;
        // Position 0 is stored as well, unlike a text style: without the bit no dimension style is
        // named at all.
        if (sentinels() && style >= 0) r.opts |= 0x8000;
        r.Begin();
        sink_.S16(static_cast<std::int16_t>(block));
        p3(10);
        p2(11);
        if (r.opts & 0x01) p2(12);
        sink_.U8(static_cast<std::uint8_t>(g.Integer(70, 0)));
        if (r.opts & 0x04) Text(g.Text(1));
        if (r.opts & 0x08) p3(13);
        if (r.opts & 0x10) p3(14);
        if (r.opts & 0x20) p3(15);
        if (r.opts & 0x40) {
          // AC1009 stores this point without z, older versions with it.
          if (sentinels()) p2(16);
          else p3(16);
        }
        if (r.opts & 0x80) {
          sink_.F64(real(40));
          if (sentinels()) {
            sink_.F64(0);
            if (real(31) != 0) sink_.F64(0);
          }
        }
        if (r.opts & 0x100) sink_.F64(real(50) * kRadians);
        if (r.opts & 0x400) sink_.F64(real(53) * kRadians);
        if (r.opts & 0x4000) Extrusion(h);
        if (r.opts & 0x8000) sink_.U16(static_cast<std::uint16_t>(style));
        return true;
      }
      default:
        // Reached without a Record, so an unsupported kind adds nothing to the file and is counted
        // as left out.
        return false;
    }
  }

  const DwgDrawing& d_;
  int version_;
  std::string* out_;
  ByteSink sink_;
  R12WriteReport report_;
  // The position in each list is the number stored in the file. Nothing may be added, removed or
  // reordered once CollectTables is done.
  std::vector<const TableEntry*> layers_, linetypes_, styles_, vports_, appids_, dimstyles_;
  std::vector<const toolkit::BlockEntry*> blocks_;
  // Keyed by handle for what an entity header refers to; the maps by name below serve groups and
  // header variables, which hold names.
  std::unordered_map<std::uint64_t, int> layer_index_, linetype_index_;
  std::unordered_set<std::uint64_t> refused_;  // handles of the entries left out
  int continuous_ = 0;
  std::unordered_map<std::string, int> layer_by_name_, linetype_by_name_, style_by_name_,
      dimstyle_by_name_, block_by_name_, appid_by_name_;
  std::string xdata_;  // the extended data of the entity being written
  // All ones until the table supplies a handle, so a drawing without these entries doesn't take an
  // ordinary handle for one of them.
  std::uint64_t by_layer_ = ~0ull, by_block_ = ~0ull;
  std::size_t owner_at_ = 0;
  // Set by a record's destructor and acted on in WriteList.
  bool too_large_ = false;
};

}  // namespace

// The writer gives up by throwing DwgCannotWrite from deep inside, so the whole run is passed to
// RunDwgWriter together with the output and the error.
bool WriteDwgR12(const DwgDrawing& drawing, int version, std::string* out, DwgError* error,
                 R12WriteReport* report) {
  return RunDwgWriter(
      [&] {
        R12Writer writer(drawing, version, out);
        const R12WriteReport done = writer.Write();
        // Reached only when Write finishes; after a throw the caller's report keeps its former
        // content. A null report is allowed.
        if (report) *report = done;
      },
      out, error);
}

}  // namespace exchange::dwg::binary
