/*
 * Turns a drawing held in memory into the bytes of an AC1012 or AC1014 DWG file. One writer object
 * works in passes: it settles the handles of the table entries and blocks, writes the tables, then
 * the blocks with their entities, then the dictionaries, and keeps each finished object as bytes
 * beside its handle. Old handles and names are turned into new handles through maps filled in the
 * first pass, so a later pass can refer to a block or table entry that is not written yet. The
 * last pass sorts the objects by handle, lays the sections one after another while noting their
 * places, and fills in the file header at the front. The handle counter, the maps and the report
 * are shared by the passes, so their order matters.
 */
#include "exchange/dwg/binary/r2000_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "exchange/dwg/binary/dwg_bit_writer.h"
#include "exchange/dwg/binary/dwg_bytes.h"
#include "exchange/dwg/binary/dwg_code_pages.h"
#include "exchange/dwg/binary/dwg_crc.h"
#include "exchange/dwg/binary/dwg_write_common.h"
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

// Degrees to radians: the drawing's angle groups are in degrees and the objects store radians, so
// 90 becomes about 1.5708. The start and end parameters of an ellipse are in radians already and
// are written without it.
constexpr double kRadians = std::numbers::pi / 180.0;
// The code page the drawing's CP932 texts are written in: the drawing's own
// when it names one of the two Japanese pages, else ANSI_932.
constexpr int kAnsi932 = 38, kDos932 = 22;

// These fixed 16 byte markers bound the parts of the file. They are copied out as they stand and
// lie outside every check sum computed here.
constexpr unsigned char kFileHeaderEnd[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                              0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
constexpr unsigned char kHeaderBegin[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                            0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
constexpr unsigned char kHeaderEnd[16] = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                          0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
constexpr unsigned char kClassBegin[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                           0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
constexpr unsigned char kClassEnd[16] = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                         0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};
constexpr unsigned char kSecondHeaderBegin[16] = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                                  0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};
constexpr unsigned char kSecondHeaderEnd[16] = {0x2B, 0x84, 0xDE, 0x31, 0xD7, 0x6C, 0x60, 0x40,
                                                0xAC, 0xDB, 0xBF, 0xF6, 0xED, 0xC3, 0x55, 0xFE};
constexpr unsigned char kPreviewBegin[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                             0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr unsigned char kPreviewEnd[16] = {0xE0, 0xDA, 0x92, 0xF8, 0x2B, 0xC9, 0xD7, 0xD7,
                                           0x62, 0xA8, 0x35, 0xC0, 0x62, 0xBB, 0xEF, 0xD4};

// The view points at the array itself and copies nothing, which holds because the markers are
// constants. The length is given outright since a marker may contain a zero byte, which would end
// a view made from a plain C string.
std::string_view SentinelOf(const unsigned char (&s)[16]) {
  return std::string_view(reinterpret_cast<const char*>(s), 16);
}

// Object type numbers.
enum ObjectType : int {
  // Several of these names also exist in the toolkit namespace, where they stand for the drawing's
  // own entity kinds. An unqualified name here is the number written to the file; TypeOf maps one
  // to the other, so the qualifier must not be dropped.
  kText = 1, kAttrib = 2, kAttDef = 3, kBlock = 4, kEndBlk = 5, kSeqEnd = 6, kInsert = 7,
  kMInsert = 8, kVertex2D = 10, kVertex3D = 11, kVertexMesh = 12, kVertexPFace = 13,
  kVertexPFaceFace = 14, kPolyline2D = 15, kPolyline3D = 16, kArc = 17, kCircle = 18, kLine = 19,
  kDimOrdinate = 20, kDimLinear = 21, kDimAligned = 22, kDimAngular3Pt = 23, kDimAngular2Line = 24,
  kDimRadius = 25, kDimDiameter = 26, kPoint = 27, k3DFace = 28, kPolylinePFace = 29,
  kPolylineMesh = 30, kSolid = 31, kTrace = 32, kEllipse = 35, kSpline = 36, kDictionary = 42,
  kMText = 44, kLeader = 45, kBlockControl = 48, kBlockHeader = 49, kLayerControl = 50, kLayer = 51,
  kStyleControl = 52, kStyle = 53, kLtypeControl = 56, kLtype = 57, kViewControl = 60,
  kUcsControl = 62, kVportControl = 64, kAppIdControl = 66, kAppId = 67, kDimStyleControl = 68,
  kDimStyle = 69, kViewportEntityControl = 70,
  // Not a built-in type: it is the number ClassSection gives the LWPOLYLINE class, and an object
  // of that type can be understood only through that class entry.
  kLwPolylineClass = 500,
};

// Handles of the objects every file has, in the order the second header
// lists them.
enum FixedHandle : std::uint64_t {
  // The values count up by one except where one is set: the line type control is 5, so 4 is
  // unused, the last dictionary is 14, and 15 is unused too. Handles given out by NewHandle start
  // at 16 and so cannot meet these.
  kBlockControlHandle = 1, kLayerControlHandle, kStyleControlHandle, kLtypeControlHandle = 5,
  kViewControlHandle, kUcsControlHandle, kVportControlHandle, kAppIdControlHandle,
  kDimStyleControlHandle, kViewportEntityControlHandle, kNamedObjectsHandle, kGroupDictionaryHandle,
  kMlineStyleDictionaryHandle, kFirstFreeHandle = 0x10,
};

// Handle reference codes.
constexpr int kSoftOwner = 2, kHardOwner = 3, kSoftPointer = 4, kHardPointer = 5;

// The dimension variables as the header and the DIMSTYLE entries of these
// versions store them, in their order, with their DXF group codes.
enum class DimForm { kBit, kChar, kShort, kDouble, kText, kColor };
// Used for two look-ups: `name` finds the value among the header variables, `code` finds it among
// the groups of a DIMSTYLE entry.
struct DimVariable {
  const char* name;
  int code;
  DimForm form;
  // Taken when the drawing gives no value. It is cast to an integer for the bit, byte, short and
  // colour forms and is not used for the text form.
  double fallback;
};
// The order is the file's layout. DimVariables walks the table from first to last and writes
// nothing that names a field, so moving or dropping an entry would shift each field after it for a
// reader. The form sets the width: $DIMALTD goes out as a byte, $DIMDEC as a short.
constexpr DimVariable kDimFlags[] = {
    {"$DIMTOL", 71, DimForm::kBit, 0},     {"$DIMLIM", 72, DimForm::kBit, 0},
    {"$DIMTIH", 73, DimForm::kBit, 1},     {"$DIMTOH", 74, DimForm::kBit, 1},
    {"$DIMSE1", 75, DimForm::kBit, 0},     {"$DIMSE2", 76, DimForm::kBit, 0},
    {"$DIMALT", 170, DimForm::kBit, 0},    {"$DIMTOFL", 172, DimForm::kBit, 0},
    {"$DIMSAH", 173, DimForm::kBit, 0},    {"$DIMTIX", 174, DimForm::kBit, 0},
    {"$DIMSOXD", 175, DimForm::kBit, 0},   {"$DIMALTD", 171, DimForm::kChar, 2},
    {"$DIMZIN", 78, DimForm::kChar, 0},    {"$DIMSD1", 281, DimForm::kBit, 0},
    {"$DIMSD2", 282, DimForm::kBit, 0},    {"$DIMTOLJ", 283, DimForm::kChar, 1},
    {"$DIMJUST", 280, DimForm::kChar, 0},  {"$DIMFIT", 287, DimForm::kChar, 3},
    {"$DIMUPT", 288, DimForm::kBit, 0},    {"$DIMTZIN", 284, DimForm::kChar, 0},
    {"$DIMALTZ", 285, DimForm::kChar, 0},  {"$DIMALTTZ", 286, DimForm::kChar, 0},
    {"$DIMTAD", 77, DimForm::kChar, 0},    {"$DIMUNIT", 270, DimForm::kShort, 2},
    {"$DIMAUNIT", 275, DimForm::kShort, 0}, {"$DIMDEC", 271, DimForm::kShort, 4},
    {"$DIMTDEC", 272, DimForm::kShort, 4}, {"$DIMALTU", 273, DimForm::kShort, 2},
    {"$DIMALTTD", 274, DimForm::kShort, 2},
};
// Written after the flags, under the same rule of order. The codes are those of a DIMSTYLE entry;
// in the header the same variables are looked up by name, with code 40 for the reals and 1 for the
// texts.
constexpr DimVariable kDimValues[] = {
    {"$DIMSCALE", 40, DimForm::kDouble, 1},   {"$DIMASZ", 41, DimForm::kDouble, 0.18},
    {"$DIMEXO", 42, DimForm::kDouble, 0.0625}, {"$DIMDLI", 43, DimForm::kDouble, 0.38},
    {"$DIMEXE", 44, DimForm::kDouble, 0.18},  {"$DIMRND", 45, DimForm::kDouble, 0},
    {"$DIMDLE", 46, DimForm::kDouble, 0},     {"$DIMTP", 47, DimForm::kDouble, 0},
    {"$DIMTM", 48, DimForm::kDouble, 0},      {"$DIMTXT", 140, DimForm::kDouble, 0.18},
    {"$DIMCEN", 141, DimForm::kDouble, 0.09}, {"$DIMTSZ", 142, DimForm::kDouble, 0},
    {"$DIMALTF", 143, DimForm::kDouble, 25.4}, {"$DIMLFAC", 144, DimForm::kDouble, 1},
    {"$DIMTVP", 145, DimForm::kDouble, 0},    {"$DIMTFAC", 146, DimForm::kDouble, 1},
    {"$DIMGAP", 147, DimForm::kDouble, 0.09}, {"$DIMPOST", 3, DimForm::kText, 0},
    {"$DIMAPOST", 4, DimForm::kText, 0},      {"$DIMBLK", 5, DimForm::kText, 0},
    {"$DIMBLK1", 6, DimForm::kText, 0},       {"$DIMBLK2", 7, DimForm::kText, 0},
    {"$DIMCLRD", 176, DimForm::kColor, 0},    {"$DIMCLRE", 177, DimForm::kColor, 0},
    {"$DIMCLRT", 178, DimForm::kColor, 0},
};

// One object being written: its data bits (from its type on) and its
// handle references, joined when it is done.
struct ObjectBits {
  // Data and references are kept in two streams because all references lie behind the last data
  // bit. A caller may add to the two in turns, but the order inside each one is fixed by the
  // object's type.
  BitSink data;
  BitSink handles;
  // BeginObject and BeginEntity leave a zero at this bit of `data`, and EndObject writes the real
  // size over it.
  std::size_t size_bit = 0;  // where the data's size in bits goes
};

// An entity of a block with what it owns (vertices or attributes, then
// its SEQEND), each given its handle before any is written so that links
// can name the next one.
struct Planned {
  // Points into the drawing, which must therefore stay alive and unchanged while the plan is used.
  const Entity* entity = nullptr;
  std::uint64_t handle = 0;
  int type = 0;  // the object type written
  // Vertices made from an LWPOLYLINE point at the same entity as their owner, and WritePlanned
  // knows them by that.
  std::vector<Planned> children;
  const Entity* seqend = nullptr;
  // 0 when no SEQEND is written. It can be set while `seqend` is null, when the drawing's list
  // broke off without one.
  std::uint64_t seqend_handle = 0;
};

// Holds everything the passes share. A writer serves one file: the object list, the maps and the
// report are not emptied by a second call of Write.
class R2000Writer {
 public:
  // Keeps a reference, a view and a pointer and owns none of them, so the drawing, the version
  // text and the output string have to outlive the writer. Any version but AC1014 is written in
  // the AC1012 way; WriteDwgR2000 has turned away the others before.
  R2000Writer(const DwgDrawing& drawing, std::string_view version, std::string* out)
      : d_(drawing), r14_(version == "AC1014"), version_(version), out_(out) {}

  // CollectTables has to come first, because the other passes look up handles by name. Assemble
  // has to come last, because it stores the next free handle and the places of objects, after
  // which no handle may be given out and no object added.
  R2000WriteReport Write() {
    const int named = DwgCodePageNumber(HeaderText("$DWGCODEPAGE", 3));
    code_page_ = named == kDos932 ? kDos932 : kAnsi932;
    CollectTables();
    WriteTables();
    WriteBlocks();
    WriteDictionaries();
    Assemble();
    return report_;
  }

 private:
  // --- Values.
  double HeaderReal(const char* name, int code, double fallback) const {
    return binary::HeaderReal(d_, name, code, fallback);
  }
  std::int64_t HeaderInteger(const char* name, std::int64_t fallback) const {
    return binary::HeaderInteger(d_, name, fallback);
  }
  std::string HeaderText(const char* name, int code) const { return binary::HeaderText(d_, name, code); }
  // A longer text is refused, not cut. The exception leaves Write, so one such text stops the
  // whole file and not just its object.
  static void CheckText(std::string_view text) {
    if (text.size() > 0x7FFF) throw DwgCannotWrite{"a text is too long for a DWG object"};
  }
  static void Text(BitSink& b, std::string_view text) {
    CheckText(text);
    b.T(text);
  }
  // Clamps to the range of a 16 bit field so that the cast cannot wrap: 40000 becomes 32767, not a
  // negative number.
  static std::int16_t Short(std::int64_t v) {
    return static_cast<std::int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
  }
  // Handles rise by one per call. The order of the calls therefore settles the order of the
  // objects in the file, which is sorted by handle, and whether BeginEntity can leave out the
  // links between neighbours.
  std::uint64_t NewHandle() { return next_handle_++; }

  // --- Objects.
  void BeginObject(ObjectBits& o, int type, std::uint64_t handle, std::uint64_t owner) {
    // The start shared by tables, their entries and dictionaries; entities use BeginEntity
    // instead. The caller adds its own data and references after these, then calls EndObject with
    // the same handle.
    o.data.BS(static_cast<std::int16_t>(type));
    o.data.H(0, handle);
    o.data.BS(0);  // no extended data
    o.size_bit = o.data.bit();
    o.data.RL(0);
    o.data.BL(0);  // no reactors
    // An owner of 0, as Control passes, is still written as a null reference. References are told
    // apart by position, so one left out would shift those that follow.
    o.handles.H(kSoftPointer, owner);
    o.handles.H(kHardOwner, 0);  // no extension dictionary
  }

  // The bytes of a finished object: its size, its bits and its check sum.
  void EndObject(ObjectBits& o, std::uint64_t handle) {
    // The size counts the data bits alone, so it has to be taken before the references are
    // appended. It is how a reader finds the first reference: with 200 data bits the field holds
    // 200 and the references begin at that bit.
    o.data.PatchRL(o.size_bit, static_cast<std::uint32_t>(o.data.bit()));
    o.data.Append(o.handles);
    const std::string& bits = o.data.bytes();
    // The leading size counts the bytes of data and references, but neither itself nor the check
    // sum. The check sum covers the size as well and is stored low byte first, unlike the one in
    // the object map's sections.
    std::string bytes = ModularShortBytes(static_cast<std::uint32_t>(bits.size()));
    bytes += bits;
    const std::uint16_t crc = DwgCrc16(bytes);
    bytes.push_back(static_cast<char>(crc & 0xFF));
    bytes.push_back(static_cast<char>(crc >> 8));
    objects_.push_back({handle, std::move(bytes)});
  }

  // The common part of an entity. `owner` 0 with `entmode` 2 (model
  // space) or 1 (paper space); otherwise the owner is named.
  void BeginEntity(ObjectBits& o, int type, std::uint64_t handle, const toolkit::EntityHeader* h, int entmode,
                   std::uint64_t owner, std::uint64_t prev, std::uint64_t next) {
    o.data.BS(static_cast<std::int16_t>(type));
    o.data.H(0, handle);
    // `eed_` is set only while WriteEntity begins an entity, so a BLOCK, ENDBLK or SEQEND gets no
    // extended data. ExtendedData keeps a run at 0x7FFF bytes or fewer, so the cast to a short is
    // exact, and it drops empty runs, whose size of 0 would be taken as the end of the list.
    if (eed_) {
      for (const auto& [appid, bytes] : *eed_) {
        o.data.BS(static_cast<std::int16_t>(bytes.size()));
        o.data.H(kHardPointer, appid);
        for (char c : bytes) o.data.RC(static_cast<std::uint8_t>(c));
      }
    }
    o.data.BS(0);     // no more extended data
    o.data.B(false);  // no graphics
    o.size_bit = o.data.bit();
    o.data.RL(0);
    o.data.BB(entmode);
    o.data.BL(0);  // no reactors
    // With 0 the bit below says BYLAYER and no line type reference follows. The bit and the
    // reference near the end of this method have to agree, since a reader goes by the bit.
    const std::uint64_t ltype = h ? LtypeOf(h->linetype) : 0;
    o.data.B(ltype == 0);  // BYLAYER
    // Links to the entities just before and after by handle are implied.
    const bool implied_links = prev == handle - 1 && next == handle + 1;
    // With lines at 0x40, 0x41 and 0x42 in a block, the middle one sets the bit and writes no
    // links. The first has `prev` 0 where 0x3F would be needed, so it writes both links, the null
    // one included.
    o.data.B(implied_links);
    int color = h ? h->color : 256;
    // 256 is the colour BYLAYER, and a colour outside 0 to 256 falls back to it.
    if (color < 0 || color > 256) color = 256;
    o.data.CMC(static_cast<std::int16_t>(color));
    o.data.BD(1.0);  // line type scale
    o.data.BS(h && (h->flags & 4) ? 1 : 0);
    // The references go out as owner, extension dictionary, layer, line type and links, and those
    // of the entity's own type follow from WriteEntity. The owner is named only with `entmode` 0;
    // for the two spaces the mode itself tells it.
    if (entmode == 0) o.handles.H(kSoftPointer, owner);
    o.handles.H(kHardOwner, 0);  // no extension dictionary
    o.handles.H(kHardPointer, h ? LayerOf(h->layer) : layer_zero_);
    if (ltype != 0) o.handles.H(kHardPointer, ltype);
    if (!implied_links) {
      o.handles.H(kSoftPointer, prev);
      o.handles.H(kSoftPointer, next);
    }
  }

  // --- Tables.
  struct Entry {
    const TableEntry* source = nullptr;  // none for one the writer adds
    std::string name;
    std::uint64_t handle = 0;
  };

  // Fixes the handles of table entries and blocks before a single object is written. Names are
  // compared in folded form, and an entry with an empty name is skipped.
  void CollectTables() {
    const auto entries = [&](const char* kind) {
      std::vector<const TableEntry*> list;
      if (const toolkit::SymbolTable* table = d_.FindTable(kind))
        for (const TableEntry& e : table->entries)
          if (!e.name.empty()) list.push_back(&e);
      return list;
    };
    next_handle_ = kFirstFreeHandle;
    by_block_ = NewHandle();
    by_layer_ = NewHandle();
    for (const TableEntry* e : entries("LTYPE")) {
      const std::string folded = toolkit::FoldedName(e->name);
      const std::uint64_t n = toolkit::HandleNumber(e->handle);
      if (folded == "BYLAYER") {
        // 0 stands for BYLAYER in this map, so LtypeOf gives the same answer for it as for a
        // handle it does not know.
        ltype_handles_[n] = 0;
      } else if (folded == "BYBLOCK") {
        ltype_handles_[n] = by_block_;
        by_block_source_ = e;
      } else if (!ltype_by_name_.count(folded)) {
        // The first of several entries with one folded name is kept. A later one gets no handle,
        // and its old handle is not entered in the map either, so an entity that names it is
        // written as BYLAYER.
        Entry entry{e, e->name, NewHandle()};
        ltype_handles_[n] = entry.handle;
        ltype_by_name_[folded] = entry.handle;
        ltypes_.push_back(entry);
      }
    }
    // WriteTables and HeaderSection look this name up without a further fallback, so it has to
    // exist in every file.
    if (!ltype_by_name_.count("CONTINUOUS")) {
      Entry entry{nullptr, "CONTINUOUS", NewHandle()};
      ltype_by_name_["CONTINUOUS"] = entry.handle;
      ltypes_.push_back(entry);
    }
    // Each name once, and the entry every file has first when the drawing
    // lacks it.
    const auto collect = [&](const char* kind, const char* required, std::vector<Entry>* list,
                             std::unordered_map<std::string, std::uint64_t>* by_name,
                             std::unordered_map<std::uint64_t, std::uint64_t>* by_handle) {
      // `by_handle` is given for layers alone, as entities name their layer by handle; the styles,
      // applications and dimension styles are found by name. `required` must be written in folded
      // form, since it is compared with folded names.
      for (const TableEntry* e : entries(kind)) {
        const std::string folded = toolkit::FoldedName(e->name);
        if (by_name->count(folded)) continue;
        Entry entry{e, e->name, NewHandle()};
        if (by_handle) (*by_handle)[toolkit::HandleNumber(e->handle)] = entry.handle;
        (*by_name)[folded] = entry.handle;
        list->push_back(entry);
      }
      if (!by_name->count(required)) {
        Entry entry{nullptr, required, NewHandle()};
        (*by_name)[required] = entry.handle;
        // The added entry is first in the list although its handle is higher than the others'. The
        // list settles only the order in which the control object names its entries; the place in
        // the file follows from the handle.
        list->insert(list->begin(), entry);
      }
    };
    collect("LAYER", "0", &layers_, &layer_by_name_, &layer_handles_);
    layer_zero_ = layer_by_name_["0"];
    collect("STYLE", "STANDARD", &styles_, &style_by_name_, nullptr);
    collect("APPID", "ACAD", &appids_, &appid_by_name_, nullptr);
    collect("DIMSTYLE", "STANDARD", &dimstyles_, &dimstyle_by_name_, nullptr);
    // Blocks: every ordinary one, then the two spaces.
    for (const toolkit::BlockEntry& b : d_.blocks) {
      // The two spaces are passed over here because WriteBlocks writes one of each in any case.
      // They also stay out of `block_by_name_`, so TypeOf finds no block for an INSERT that names
      // a space and leaves it out.
      if (b.name.empty() || IsSpaceName(b.name)) continue;
      const std::string folded = toolkit::FoldedName(b.name);
      if (block_by_name_.count(folded)) continue;
      block_by_name_[folded] = NewHandle();
      blocks_.push_back(&b);
    }
    model_space_ = NewHandle();
    paper_space_ = NewHandle();
  }

  std::uint64_t LayerOf(const toolkit::Handle& handle) const {
    // A layer the drawing lacks is replaced by layer 0, which CollectTables has made sure of, so
    // the reference in BeginEntity is not null.
    const auto it = layer_handles_.find(toolkit::HandleNumber(handle));
    return it == layer_handles_.end() ? layer_zero_ : it->second;
  }
  // 0 for BYLAYER (and for a line type the drawing lacks).
  std::uint64_t LtypeOf(const toolkit::Handle& handle) const {
    const auto it = ltype_handles_.find(toolkit::HandleNumber(handle));
    return it == ltype_handles_.end() ? 0 : it->second;
  }
  static std::uint64_t Named(const std::unordered_map<std::string, std::uint64_t>& map, std::string_view name) {
    // 0 can mean "not found" because the handles in these maps start at 0x10.
    const auto it = map.find(toolkit::FoldedName(name));
    return it == map.end() ? 0 : it->second;
  }
  std::uint64_t StyleNamed(std::string_view name) const {
    // An empty or unknown name gives STANDARD. Once CollectTables has run that style is in the
    // map, so the result is then not 0.
    const std::uint64_t h = name.empty() ? 0 : Named(style_by_name_, name);
    return h ? h : Named(style_by_name_, "STANDARD");
  }

  void Control(int type, std::uint64_t handle, const std::vector<std::uint64_t>& entries,
               const std::vector<std::uint64_t>& extras = {}) {
    ObjectBits o;
    BeginObject(o, type, handle, 0);
    // The count covers the listed entries but not the extras, which a reader expects from the type
    // of control. With three line types the count is 3, and five references follow the owner and
    // dictionary ones: the three, then BYBLOCK and BYLAYER.
    o.data.BL(static_cast<std::int32_t>(entries.size()));
    for (std::uint64_t e : entries) o.handles.H(kSoftOwner, e);
    for (std::uint64_t e : extras) o.handles.H(kHardOwner, e);
    EndObject(o, handle);
  }

  // The common start of a table entry: its name and flags.
  void EntryStart(ObjectBits& o, int type, const Entry& e, std::uint64_t control) {
    BeginObject(o, type, e.handle, control);
    Text(o.data, e.name);
    // An entry the writer adds has flags 0. Just the bits 64 and 16 go out here; the bits that
    // mean something for one kind of table, such as a layer's frozen bit, are written by the
    // caller.
    const int flags = e.source ? e.source->flags : 0;
    o.data.B(flags & 64);
    o.data.BS(0);  // xref index
    o.data.B(flags & 16);
  }

  static std::vector<std::uint64_t> HandlesOf(const std::vector<Entry>& entries) {
    std::vector<std::uint64_t> list;
    for (const Entry& e : entries) list.push_back(e.handle);
    return list;
  }

  // The pattern comes from `source` and not from `e.source`. For BYBLOCK the two differ: the flags
  // are those of the drawing's own entry, while the null `source` gives it no text and no dashes.
  void WriteLtype(const Entry& e, const TableEntry* source) {
    ObjectBits o;
    EntryStart(o, kLtype, e, kLtypeControlHandle);
    const GroupList empty;
    const GroupList& g = source ? source->groups : empty;
    Text(o.data, g.Text(3));
    o.data.BD(g.Real(40, 0));
    o.data.RC(static_cast<std::uint8_t>(g.Integer(72, 65)));
    // The count is stored in one byte, so dashes past the 255th are dropped. The same number then
    // sets how many shape references end the object, and the two have to match.
    const int dashes = std::min(g.Count(49), 255);
    o.data.RC(static_cast<std::uint8_t>(dashes));
    for (int k = 0; k < dashes; ++k) {
      // Group 49 is the dash's length. The values after it mark a simple dash: no shape, offsets
      // 0, scale 1, rotation 0 and no flags.
      const GroupList::Item* dash = g.Find(49, k);
      o.data.BD(dash ? dash->real : 0);
      o.data.BS(0);  // no shape
      o.data.RD(0);
      o.data.RD(0);
      o.data.BD(1);
      o.data.BD(0);
      o.data.BS(0);
    }
    for (int k = 0; k < 256; ++k) o.data.RC(0);  // the texts of complex dashes: none
    o.handles.H(kHardPointer, 0);                 // xref block
    for (int k = 0; k < dashes; ++k) o.handles.H(kHardPointer, 0);  // dash shapes
    EndObject(o, e.handle);
  }

  void WriteTables() {
    // Line types: BYBLOCK and BYLAYER are the control's extras.
    std::vector<std::uint64_t> ltype_list = HandlesOf(ltypes_);
    Control(kLtypeControl, kLtypeControlHandle, ltype_list, {by_block_, by_layer_});
    WriteLtype({by_block_source_, "BYBLOCK", by_block_}, nullptr);
    WriteLtype({nullptr, "BYLAYER", by_layer_}, nullptr);
    for (const Entry& e : ltypes_) WriteLtype(e, e.source);

    Control(kLayerControl, kLayerControlHandle, HandlesOf(layers_));
    for (const Entry& e : layers_) {
      ObjectBits o;
      EntryStart(o, kLayer, e, kLayerControlHandle);
      const int flags = e.source ? e.source->flags : 0;
      // A negative group 62 marks a layer that is off. With -3 the off bit is set and the colour
      // is stored as -3; 0 or 300 is no layer colour and becomes 7, while -300 becomes off with
      // -7.
      int color = e.source ? static_cast<int>(e.source->groups.Integer(62, 7)) : 7;
      const bool off = color < 0;
      if (off) color = -color;
      if (color < 1 || color > 255) color = 7;
      o.data.B(flags & 1);
      o.data.B(off);
      o.data.B(flags & 2);
      o.data.B(flags & 4);
      o.data.CMC(static_cast<std::int16_t>(off ? -color : color));
      o.handles.H(kHardPointer, 0);  // xref block
      std::uint64_t ltype = e.source ? Named(ltype_by_name_, e.source->groups.Text(6)) : 0;
      // This also catches a layer whose group 6 says BYLAYER or BYBLOCK, as neither is in the name
      // map. A layer has to end up with a line type of its own, because entities set to BYLAYER
      // take theirs from it.
      if (!ltype) ltype = Named(ltype_by_name_, "CONTINUOUS");
      o.handles.H(kHardPointer, ltype);
      EndObject(o, e.handle);
    }

    Control(kStyleControl, kStyleControlHandle, HandlesOf(styles_));
    for (const Entry& e : styles_) {
      ObjectBits o;
      EntryStart(o, kStyle, e, kStyleControlHandle);
      const GroupList empty;
      const GroupList& g = e.source ? e.source->groups : empty;
      const int flags = e.source ? e.source->flags : 0;
      // Flag 4 marks vertical text and flag 1 an entry that loads a shape file.
      o.data.B(flags & 4);
      o.data.B(flags & 1);
      o.data.BD(g.Real(40, 0));
      o.data.BD(g.Real(41, 1));
      o.data.BD(g.Real(50, 0) * kRadians);
      o.data.RC(static_cast<std::uint8_t>(g.Integer(71, 0)));
      o.data.BD(g.Real(42, 2.5));
      // A STANDARD the writer adds gets the font file "txt". An entry of the drawing keeps its own
      // file name, even an empty one.
      Text(o.data, e.source ? g.Text(3) : std::string("txt"));
      Text(o.data, g.Text(4));
      o.handles.H(kHardPointer, 0);
      EndObject(o, e.handle);
    }

    Control(kAppIdControl, kAppIdControlHandle, HandlesOf(appids_));
    for (const Entry& e : appids_) {
      ObjectBits o;
      EntryStart(o, kAppId, e, kAppIdControlHandle);
      o.data.RC(0);
      o.handles.H(kHardPointer, 0);
      EndObject(o, e.handle);
    }

    Control(kDimStyleControl, kDimStyleControlHandle, HandlesOf(dimstyles_));
    for (const Entry& e : dimstyles_) {
      ObjectBits o;
      EntryStart(o, kDimStyle, e, kDimStyleControlHandle);
      const GroupList empty;
      const GroupList& g = e.source ? e.source->groups : empty;
      // An entry's value, else the drawing's, else the default.
      const auto real = [&](const DimVariable& v) {
        return g.Find(v.code) ? g.Real(v.code, v.fallback) : HeaderReal(v.name, 40, v.fallback);
      };
      const auto integer = [&](const DimVariable& v) {
        return g.Find(v.code) ? g.Integer(v.code) : HeaderInteger(v.name, static_cast<std::int64_t>(v.fallback));
      };
      const auto text = [&](const DimVariable& v) { return g.Find(v.code) ? g.Text(v.code) : HeaderText(v.name, 1); };
      // The look-ups are passed in so that one walk over the tables serves both the entries here
      // and the header section, and the two cannot drift apart in order.
      DimVariables(o.data, real, integer, text);
      o.data.B(false);  // the bit these versions keep after the colours
      o.handles.H(kHardPointer, 0);
      o.handles.H(kHardPointer, StyleNamed(g.Text(340)));
      EndObject(o, e.handle);
    }

    // These tables have no entries here, yet their control objects are written, because the header
    // section and the second header name their handles.
    Control(kViewControl, kViewControlHandle, {});
    Control(kUcsControl, kUcsControlHandle, {});
    Control(kVportControl, kVportControlHandle, {});
    Control(kViewportEntityControl, kViewportEntityControlHandle, {});
  }

  template <typename Real, typename Integer, typename TextOf>
  void DimVariables(BitSink& b, Real real, Integer integer, TextOf text) {
    for (const DimVariable& v : kDimFlags) {
      if (v.form == DimForm::kBit) b.B(integer(v) != 0);
      else if (v.form == DimForm::kChar) b.RC(static_cast<std::uint8_t>(integer(v)));
      else b.BS(Short(integer(v)));
    }
    // In the header section values and references share one stream, and the text style stands
    // between the two tables. A DIMSTYLE entry names its style among its references instead, so
    // the switch is off there and nothing may be written at this point.
    if (dimstyle_text_style_in_data_) b.H(kHardPointer, StyleNamed(HeaderText("$DIMTXSTY", 7)));
    for (const DimVariable& v : kDimValues) {
      // Each form has its own width in the file; shorts and colours are clamped, while the byte
      // form keeps the low eight bits.
      if (v.form == DimForm::kDouble) b.BD(real(v));
      else if (v.form == DimForm::kText) Text(b, text(v));
      else b.CMC(Short(integer(v)));
    }
  }

  // --- Dictionaries.
  void Dictionary(std::uint64_t handle, std::uint64_t owner,
                  const std::vector<std::pair<std::string, std::uint64_t>>& items) {
    ObjectBits o;
    BeginObject(o, kDictionary, handle, owner);
    o.data.BL(static_cast<std::int32_t>(items.size()));
    // AC1014 has one byte here that AC1012 has not. A reader of the other version would take the
    // names from the wrong bit.
    if (r14_) o.data.RC(0);
    // Names go to the data and handles to the references, paired by position alone, so both have
    // to be added in the same pass of the loop.
    for (const auto& [name, item] : items) {
      Text(o.data, name);
      o.handles.H(kSoftOwner, item);
    }
    EndObject(o, handle);
  }

  void WriteDictionaries() {
    // The root dictionary has no owner. Its two entries lead to empty dictionaries, which are
    // still written because the header section names them by handle.
    Dictionary(kNamedObjectsHandle, 0,
               {{"ACAD_GROUP", kGroupDictionaryHandle}, {"ACAD_MLINESTYLE", kMlineStyleDictionaryHandle}});
    Dictionary(kGroupDictionaryHandle, kNamedObjectsHandle, {});
    Dictionary(kMlineStyleDictionaryHandle, kNamedObjectsHandle, {});
  }

  // --- Blocks and entities.
  void WriteBlocks() {
    std::vector<std::uint64_t> listed;
    // The handles date from CollectTables, so a block can insert another that is written after it.
    for (const toolkit::BlockEntry* b : blocks_) listed.push_back(Named(block_by_name_, b->name));
    Control(kBlockControl, kBlockControlHandle, listed, {model_space_, paper_space_});
    // Used for a space the drawing lacks: that block is written all the same, with no entities.
    static const toolkit::BlockEntry kNoBlock{};
    const toolkit::BlockEntry* model = d_.FindBlockByName("*MODEL_SPACE");
    const toolkit::BlockEntry* paper = d_.FindBlockByName("*PAPER_SPACE");
    WriteBlock(model ? *model : kNoBlock, "*MODEL_SPACE", model_space_, 2);
    WriteBlock(paper ? *paper : kNoBlock, "*PAPER_SPACE", paper_space_, 1);
    for (const toolkit::BlockEntry* b : blocks_) WriteBlock(*b, b->name, Named(block_by_name_, b->name), 0);
  }

  void WriteBlock(const toolkit::BlockEntry& block, std::string_view name, std::uint64_t handle, int entmode) {
    // Planning comes first because the block header names its first and last entity by handle. It
    // also enters the handles in `written_` before any entity of this block is written, so a
    // LEADER can name an MTEXT that stands after it.
    const std::vector<Planned> plan = Plan(block.entities.entities);
    const std::uint64_t block_entity = NewHandle();
    const std::uint64_t endblk = NewHandle();
    {
      ObjectBits o;
      BeginObject(o, kBlockHeader, handle, kBlockControlHandle);
      Text(o.data, name);
      o.data.B(false);
      o.data.BS(0);
      o.data.B(false);
      const bool space = entmode != 0;
      // Flag 1 marks an anonymous block, which the two spaces are not, whatever their flags say.
      o.data.B(!space && (block.flags & 1));
      bool attributes = false;
      // Looks at the planned entities and not at the drawing's list, so the bit speaks of what is
      // really written.
      for (const Planned& p : plan)
        if (p.entity->header.type == toolkit::kAttDef) attributes = true;
      o.data.B(attributes);
      o.data.B(false);  // not an external reference
      o.data.B(false);
      // A base point that is not finite becomes 0 and the writing goes on. In the groups of an
      // entity such a value stops the file instead, see WriteEntity.
      for (double v : block.base) o.data.BD(std::isfinite(v) ? v : 0);
      Text(o.data, "");
      o.handles.H(kHardPointer, 0);
      o.handles.H(kHardOwner, block_entity);
      // Only the block's direct entities are named here and linked to each other below. Vertices
      // and attributes hang from their owner and have links of their own.
      o.handles.H(kSoftPointer, plan.empty() ? 0 : plan.front().handle);
      o.handles.H(kSoftPointer, plan.empty() ? 0 : plan.back().handle);
      o.handles.H(kHardOwner, endblk);
      EndObject(o, handle);
    }
    {
      ObjectBits o;
      // The spaces' own BLOCK and ENDBLK lie in their space, as their
      // entities do; readers tell the spaces from blocks by that.
      BeginEntity(o, kBlock, block_entity, nullptr, entmode, handle, 0, 0);
      Text(o.data, name);
      EndObject(o, block_entity);
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
      const std::uint64_t prev = i > 0 ? plan[i - 1].handle : 0;
      const std::uint64_t next = i + 1 < plan.size() ? plan[i + 1].handle : 0;
      WritePlanned(plan[i], entmode, handle, prev, next);
    }
    {
      ObjectBits o;
      BeginEntity(o, kEndBlk, endblk, nullptr, entmode, handle, 0, 0);
      EndObject(o, endblk);
    }
  }

  // The object type an entity is written as, 0 when it is left out.
  int TypeOf(const Entity& e, int parent_type) const {
    // Called while planning, before any handle is given out, so an entity that is left out appears
    // in no link. `parent_type` is the type its owner is written as, or 0 for a direct entity of
    // the block.
    const EntityData g(d_, e);
    switch (e.header.type) {
      case toolkit::kLine: return kLine;
      case toolkit::kPoint: return kPoint;
      case toolkit::kCircle: return kCircle;
      case toolkit::kArc: return kArc;
      case toolkit::kEllipse: return kEllipse;
      case toolkit::kText: return kText;
      case toolkit::kMText: return kMText;
      case toolkit::kAttDef: return kAttDef;
      case toolkit::kAttrib: return parent_type == kInsert || parent_type == kMInsert ? kAttrib : 0;
      case toolkit::kSolid: return kSolid;
      case toolkit::kTrace: return kTrace;
      case toolkit::k3DFace: return k3DFace;
      case toolkit::kSpline: return kSpline;
      case toolkit::kLeader: return kLeader;
      case toolkit::kInsert: {
        // The block has to be one that CollectTables kept. Otherwise the insert would carry a null
        // reference, so it is left out; the same holds for a dimension below.
        if (!Named(block_by_name_, g.Text(2))) return 0;
        // Groups 70 and 71 are the numbers of columns and rows. One of each, which is also the
        // default, makes a plain INSERT; 3 columns in a single row already make an MINSERT.
        return g.Integer(70, 1) > 1 || g.Integer(71, 1) > 1 ? kMInsert : kInsert;
      }
      case toolkit::kDimension: {
        if (!Named(block_by_name_, g.Text(2))) return 0;
        // The low three bits of group 70 are the kind and the higher ones are flags. With 33 (32 +
        // 1) the index is 1 and the result kDimAligned; index 7 has no dimension type and gives 0.
        static constexpr int kTypes[] = {kDimLinear, kDimAligned, kDimAngular2Line, kDimDiameter,
                                         kDimRadius, kDimAngular3Pt, kDimOrdinate, 0};
        return kTypes[g.Integer(70, 0) & 7];
      }
      case toolkit::kPolyline: {
        const int flags = static_cast<int>(g.Integer(70, 0));
        // With none of the three bits set the polyline is two-dimensional, so a closed one with
        // group 70 of 1 is a kPolyline2D.
        if (flags & 8) return kPolyline3D;
        if (flags & 16) return kPolylineMesh;
        if (flags & 64) return kPolylinePFace;
        return kPolyline2D;
      }
      case toolkit::kVertex: {
        const int flags = static_cast<int>(g.Integer(70, 0));
        switch (parent_type) {
          case kPolyline2D: return kVertex2D;
          case kPolyline3D: return kVertex3D;
          case kPolylineMesh: return kVertexMesh;
          // In a polyface mesh a face record has flag 128 without 64, and a corner point has both.
          // So 128 gives kVertexPFaceFace and 192 gives kVertexPFace.
          case kPolylinePFace: return (flags & 128) && !(flags & 64) ? kVertexPFaceFace : kVertexPFace;
          default: return 0;
        }
      }
      default:
        // Recognised by its type name instead of a case of its own. As a class type it needs the
        // entry ClassSection writes for AC1014; in an AC1012 file it becomes a 2D polyline.
        if (d_.TypeName(e.header.type) == "LWPOLYLINE") return r14_ ? kLwPolylineClass : kPolyline2D;
        return 0;
    }
  }

  // Turns a block's flat list into its direct entities, each with the vertices or attributes that
  // follow it, and gives out the handles. What cannot be written is counted in the report and
  // dropped.
  std::vector<Planned> Plan(const std::vector<Entity>& list) {
    std::vector<Planned> plan;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Entity& e = list[i];
      const int kind = e.header.type;
      if (kind == toolkit::kBlock || kind == toolkit::kEndBlk) continue;
      const int type = TypeOf(e, 0);
      // What an insert or polyline owns follows it up to its SEQEND.
      const bool owns = kind == toolkit::kPolyline ||
                        (kind == toolkit::kInsert && EntityData(d_, e).Integer(66, 0) == 1);
      Planned p;
      p.entity = &e;
      p.type = type;
      std::size_t j = i + 1;
      if (owns) {
        for (; j < list.size(); ++j) {
          const int child = list[j].header.type;
          if (child == toolkit::kSeqEnd) {
            p.seqend = &list[j];
            ++j;
            break;
          }
          // Any other entity ends the run without a SEQEND. `j` stays on it, so the outer loop
          // goes on with it as an entity of the block.
          if (child != toolkit::kVertex && child != toolkit::kAttrib) break;
          // The parts of an owner that is itself left out are stepped over without being counted;
          // the owner alone adds to `left_out`.
          if (type == 0) continue;
          Planned c;
          c.entity = &list[j];
          c.type = TypeOf(list[j], type);
          if (c.type == 0) {
            ++report_.left_out;
            continue;
          }
          p.children.push_back(c);
        }
        // The loop's own step then lands on `j`, the first entity after the run.
        i = j - 1;
      } else if (kind == toolkit::kSeqEnd || kind == toolkit::kVertex || kind == toolkit::kAttrib) {
        ++report_.left_out;  // one whose owner was not before it
        continue;
      }
      if (type == 0) {
        ++report_.left_out;
        continue;
      }
      if (type == kPolyline2D && kind != toolkit::kPolyline) LwPolylineAsPolyline(&p);
      // What an entity owns takes the handles below its own: readers that
      // take objects from the highest handle down then meet the owner
      // first and read its vertices or attributes through it.
      for (Planned& c : p.children) c.handle = NewHandle();
      p.handle = NewHandle();
      written_[toolkit::HandleNumber(e.header.handle)] = p.handle;
      // A polyline of the drawing gets a SEQEND even without vertices, because its object names
      // one. An insert gets one only with attributes, matching the bit WriteEntity stores.
      if (kind == toolkit::kPolyline || !p.children.empty()) p.seqend_handle = NewHandle();
      // Counts the direct entities of blocks; vertices, attributes and SEQENDs do not add to it.
      ++report_.entities;
      plan.push_back(std::move(p));
    }
    return plan;
  }

  // An AC1012 file has no LWPOLYLINE: its vertices become a 2D polyline's,
  // written from the LWPOLYLINE's own groups (see WriteEntity).
  void LwPolylineAsPolyline(Planned* p) {
    const EntityData g(d_, *p->entity);
    const int count = g.size() ? static_cast<int>(std::min<std::int64_t>(g.Integer(90, 0), 100000)) : 0;
    for (int k = 0; k < std::max(count, 1); ++k) {
      // Each vertex points at the LWPOLYLINE itself. Its position among the children is the vertex
      // number WriteEntity later receives as `lw_vertex`.
      Planned c;
      c.entity = p->entity;
      c.type = kVertex2D;
      p->children.push_back(c);
    }
    if (count == 0) p->children.clear();
  }

  void WritePlanned(const Planned& p, int entmode, std::uint64_t owner, std::uint64_t prev, std::uint64_t next) {
    // The owner takes the block's mode, while its children and the SEQEND are written with
    // `entmode` 0 and name it as their owner. The children's links run among themselves and are 0
    // at both ends.
    WriteEntity(p, *p.entity, p.type, p.handle, entmode, owner, prev, next, -1);
    for (std::size_t i = 0; i < p.children.size(); ++i) {
      const Planned& c = p.children[i];
      const std::uint64_t cprev = i > 0 ? p.children[i - 1].handle : 0;
      const std::uint64_t cnext = i + 1 < p.children.size() ? p.children[i + 1].handle : 0;
      // A child with the same entity as its owner can come only from LwPolylineAsPolyline. For any
      // other, -1 says that its groups are its own.
      WriteEntity(c, *c.entity, c.type, c.handle, 0, p.handle, cprev, cnext, c.entity == p.entity ? static_cast<int>(i) : -1);
    }
    if (p.seqend_handle) {
      ObjectBits o;
      // Without a SEQEND of its own in the drawing, the owner's header is used, so the mark falls
      // on the owner's layer.
      BeginEntity(o, kSeqEnd, p.seqend_handle, p.seqend ? &p.seqend->header : &p.entity->header, 0, p.handle, 0, 0);
      EndObject(o, p.seqend_handle);
    }
  }

  // One entity from its groups. `lw_vertex` >= 0 writes that vertex of an
  // LWPOLYLINE as a 2D polyline's VERTEX.
  void WriteEntity(const Planned& p, const Entity& entity, int type, std::uint64_t handle, int entmode,
                   std::uint64_t owner, std::uint64_t prev, std::uint64_t next, int lw_vertex) {
    const EntityData g(d_, entity);
    toolkit::EntityHeader h = entity.header;
    // Every real group is checked, also one that is not written, so that no NaN or infinity
    // reaches the file. The exception stops the whole writing and not just this entity.
    for (int i = 0; i < g.size(); ++i) {
      const toolkit::Group& group = g.at(i);
      if (toolkit::FormOfGroupCode(group.code) == toolkit::GroupForm::kReal && !std::isfinite(group.real))
        throw DwgCannotWrite{platform::FormatC("value of group %d is not finite", group.code)};
    }
    const bool lw = d_.TypeName(entity.header.type) == "LWPOLYLINE";
    const std::vector<std::pair<std::uint64_t, std::string>> eed = ExtendedData(g);
    ObjectBits o;
    // Lends BeginEntity the runs of this entity. The pointer leads to a local, so it is cleared
    // straight after, before anything else can begin an entity with it.
    eed_ = &eed;
    BeginEntity(o, type, handle, &h, entmode, owner, prev, next);
    eed_ = nullptr;
    BitSink& b = o.data;
    const auto real = [&](int code, double fallback = 0) { return g.Real(code, fallback); };
    const auto has = [&](int code) { return g.Find(code) != nullptr; };
    // A point's coordinates stand in groups ten apart, so p3(10) writes 10, 20 and 30. A group
    // that is absent counts as 0.
    const auto p3 = [&](int code) {
      b.BD(real(code));
      b.BD(real(code + 10));
      b.BD(real(code + 20));
    };
    // Writes two coordinates as full doubles, where p3 uses the shorter form. The types that use
    // it store the height from group 30 separately.
    const auto p2raw = [&](int code) {
      b.RD(real(code));
      b.RD(real(code + 10));
    };
    const auto extrusion = [&] {
      for (double e : h.extrusion) b.BD(e);
    };
    const auto text = [&](bool attribute) {
      b.BD(real(30));
      p2raw(10);
      // The second point is the alignment point. A text without one repeats its insertion point,
      // because the field is present either way.
      if (has(11)) p2raw(11);
      else p2raw(10);
      extrusion();
      b.BD(h.thickness);
      b.BD(real(51) * kRadians);
      b.BD(real(50) * kRadians);
      b.BD(real(40));
      b.BD(real(41, 1));
      Text(b, g.Text(1));
      b.BS(Short(g.Integer(71, 0)));
      b.BS(Short(g.Integer(72, 0)));
      // Vertical alignment is group 73 in a TEXT but 74 in an attribute, where 73 is the field
      // length written after the tag.
      b.BS(Short(g.Integer(attribute ? 74 : 73, 0)));
    };
    switch (type) {
      case kLine:
        p3(10);
        p3(11);
        b.BD(h.thickness);
        extrusion();
        break;
      case kPoint:
        p3(10);
        b.BD(h.thickness);
        extrusion();
        b.BD(real(50) * kRadians);
        break;
      case kCircle:
      case kArc:
        p3(10);
        b.BD(real(40));
        b.BD(h.thickness);
        extrusion();
        if (type == kArc) {
          b.BD(real(50) * kRadians);
          b.BD(real(51) * kRadians);
        }
        break;
      case kText:
        text(false);
        o.handles.H(kHardPointer, StyleNamed(g.Text(7)));
        break;
      case kAttrib:
      case kAttDef:
        text(true);
        Text(b, g.Text(2));
        b.BS(Short(g.Integer(73, 0)));
        b.RC(static_cast<std::uint8_t>(g.Integer(70, 0)));
        if (type == kAttDef) Text(b, g.Text(3));
        o.handles.H(kHardPointer, StyleNamed(g.Text(7)));
        break;
      case kInsert:
      case kMInsert: {
        p3(10);
        b.BD(real(41, 1));
        b.BD(real(42, 1));
        b.BD(real(43, 1));
        b.BD(real(50) * kRadians);
        extrusion();
        const bool attributes = !p.children.empty();
        b.B(attributes);
        if (type == kMInsert) {
          b.BS(Short(g.Integer(70, 1)));
          b.BS(Short(g.Integer(71, 1)));
          b.BD(real(44));
          b.BD(real(45));
        }
        o.handles.H(kHardPointer, Named(block_by_name_, g.Text(2)));
        // The three references have to be there exactly when the bit above is set. Plan gave a
        // SEQEND handle to each entity with children, so the third is not null.
        if (attributes) {
          o.handles.H(kSoftPointer, p.children.front().handle);
          o.handles.H(kSoftPointer, p.children.back().handle);
          o.handles.H(kHardOwner, p.seqend_handle);
        }
        break;
      }
      case kPolyline2D: {
        if (lw) {
          const int flags = static_cast<int>(g.Integer(70, 0));
          // Flags 1 (closed) and 128 (line type carried on round the vertices) mean the same in
          // both kinds of polyline, and the other bits are dropped. The constant width from group
          // 43 serves as both default widths.
          b.BS(static_cast<std::int16_t>((flags & 1) | (flags & 128)));
          b.BS(0);
          b.BD(real(43));
          b.BD(real(43));
          b.BD(real(39, h.thickness));
          b.BD(real(38));
        } else {
          b.BS(Short(g.Integer(70, 0)));
          b.BS(Short(g.Integer(75, 0)));
          b.BD(real(40));
          b.BD(real(41));
          b.BD(h.thickness);
          b.BD(real(30));
        }
        extrusion();
        OwnedLinks(o, p);
        break;
      }
      case kPolyline3D: {
        const int flags = static_cast<int>(g.Integer(70, 0));
        // The flags are split over two bytes, the first for a spline fit and the second for
        // closed: group 70 of 9 gives 0 and 1.
        b.RC(static_cast<std::uint8_t>((flags & 4) ? 1 : 0));
        b.RC(static_cast<std::uint8_t>(flags & 1));
        OwnedLinks(o, p);
        break;
      }
      case kPolylineMesh:
        // Bit 16 says that the polyline is a mesh, which the object type tells already. A mesh
        // with group 70 of 17 is stored with 1.
        b.BS(Short(g.Integer(70, 0) & ~16));
        b.BS(Short(g.Integer(75, 0)));
        for (int code : {71, 72, 73, 74}) b.BS(Short(g.Integer(code, 0)));
        OwnedLinks(o, p);
        break;
      case kPolylinePFace:
        b.BS(Short(g.Integer(71, 0)));
        b.BS(Short(g.Integer(72, 0)));
        OwnedLinks(o, p);
        break;
      case kVertex2D:
        if (lw_vertex >= 0) {
          // The vertex's groups are the nth 10/20 and the 40/41/42 that follow them.
          const toolkit::Group* x = g.Find(10, lw_vertex);
          const toolkit::Group* y = g.Find(20, lw_vertex);
          double start = real(43), end = real(43), bulge = 0;
          // `n` counts the 10 groups until the wanted one, whose index goes to `at`. The widths
          // and the bulge stand between it and the next 10, so the second loop stops there; a
          // vertex without them keeps the constant width and bulge 0.
          int at = -1;
          for (int i = 0, n = 0; i < g.size(); ++i)
            if (g.at(i).code == 10 && n++ == lw_vertex) at = i;
          for (int i = at + 1; at >= 0 && i < g.size() && g.at(i).code != 10; ++i) {
            if (g.at(i).code == 40) start = g.at(i).real;
            if (g.at(i).code == 41) end = g.at(i).real;
            if (g.at(i).code == 42) bulge = g.at(i).real;
          }
          b.RC(0);
          b.BD(x ? x->real : 0);
          b.BD(y ? y->real : 0);
          b.BD(real(38));
          b.BD(std::fabs(start));
          b.BD(std::fabs(end));
          b.BD(bulge);
          b.BD(0);
        } else {
          b.RC(static_cast<std::uint8_t>(g.Integer(70, 0)));
          p3(10);
          b.BD(std::fabs(real(40)));
          b.BD(std::fabs(real(41)));
          b.BD(real(42));
          b.BD(real(50) * kRadians);
        }
        break;
      case kVertex3D:
      case kVertexMesh:
      case kVertexPFace:
        b.RC(static_cast<std::uint8_t>(g.Integer(70, 0)));
        p3(10);
        break;
      case kVertexPFaceFace:
        for (int code : {71, 72, 73, 74}) b.BS(Short(g.Integer(code, 0)));
        break;
      case kSolid:
      case kTrace:
        b.BD(h.thickness);
        b.BD(real(30));
        for (int code : {10, 11, 12, 13}) p2raw(code);
        extrusion();
        break;
      case k3DFace:
        for (int code : {10, 11, 12, 13}) p3(code);
        b.BS(Short(g.Integer(70, 0)));
        break;
      case kEllipse:
        p3(10);
        p3(11);
        extrusion();
        // The ratio of the axes, then the start and end parameters. Without groups 41 and 42 the
        // ellipse is whole, from 0 to 2π.
        b.BD(real(40, 1));
        b.BD(real(41, 0));
        b.BD(real(42, 2 * std::numbers::pi));
        break;
      case kSpline:
        WriteSpline(b, g);
        break;
      case kMText: {
        p3(10);
        extrusion();
        if (has(11)) {
          p3(11);
        } else {
          // Group 11 gives the direction of the text outright and wins over the rotation. Without
          // it the direction is worked out: 90 degrees gives (0, 1, 0), up to rounding.
          const double angle = real(50) * kRadians;
          b.BD(std::cos(angle));
          b.BD(std::sin(angle));
          b.BD(0);
        }
        b.BD(real(41));
        b.BD(real(40));
        b.BS(Short(g.Integer(71, 1)));
        b.BS(Short(g.Integer(72, 1)));
        b.BD(0);  // extents, worked out by readers that draw it
        b.BD(0);
        std::string value;
        // A long text is split, with its first pieces in groups 3 in order and its last in group
        // 1. "AB" in a 3 and "C" in the 1 make "ABC"; the joined text has to pass the length check
        // in Text.
        for (int k = 0; k < g.size(); ++k)
          if (g.at(k).code == 3) value += g.TextOf(g.at(k));
        value += g.Text(1);
        Text(b, value);
        o.handles.H(kHardPointer, StyleNamed(g.Text(7)));
        break;
      }
      case kLwPolylineClass:
        WriteLwPolyline(b, g, h);
        break;
      case kLeader:
        WriteLeader(o, g, h);
        break;
      case kDimOrdinate: case kDimLinear: case kDimAligned: case kDimAngular3Pt:
      case kDimAngular2Line: case kDimRadius: case kDimDiameter:
        WriteDimension(o, type, g, h);
        break;
      default:
        break;
    }
    EndObject(o, handle);
  }

  // The entity's extended data (groups 1001 to 1071): a run of bytes for
  // each application the drawing's APPID table names. A run holding a
  // kind of value these versions give no place here is left out whole.
  std::vector<std::pair<std::uint64_t, std::string>> ExtendedData(const EntityData& g) const {
    std::vector<std::pair<std::uint64_t, std::string>> runs;
    // While this is true, the last run is the one being filled. It turns false when an application
    // is unknown or a run is given up, and the groups up to the next 1001 are then skipped.
    bool usable = false;
    for (int i = 0; i < g.size(); ++i) {
      const toolkit::Group& group = g.at(i);
      const int code = group.code;
      if (code < 1000 || code > 1071) continue;
      if (code == 1001) {
        // The run before had no values, so it goes; BeginEntity relies on there being no empty
        // runs.
        if (usable && runs.back().second.empty()) runs.pop_back();
        const std::uint64_t appid = Named(appid_by_name_, g.TextOf(group));
        usable = appid != 0;
        if (usable) runs.push_back({appid, {}});
        continue;
      }
      if (!usable) continue;
      std::string& x = runs.back().second;
      ByteSink s(&x);
      switch (code) {
        case 1000: {
          const std::string_view text = g.TextOf(group);
          // The length is stored in a single byte. A longer text takes its whole run with it, as a
          // run without one of its values would tell something else.
          if (text.size() > 255) {
            usable = false;
            runs.pop_back();
            break;
          }
          // Kind, length and code page, then the characters without an end mark: "AB" takes 1 + 1
          // + 2 + 2 = 6 bytes.
          s.U8(0);
          s.U8(static_cast<std::uint8_t>(text.size()));
          s.U16(static_cast<std::uint16_t>(code_page_));
          s.Bytes(text);
          break;
        }
        case 1002:
          s.U8(2);
          // Braces group values: 1 closes a group, and anything but "}" is written as an opening
          // brace.
          s.U8(g.TextOf(group) == "}" ? 1 : 0);
          break;
        default:
          // The loop index is passed by address, as a point spreads over several groups. The
          // `break` leaves the switch, and a false result falls through to giving the run up.
          if (AppendXDataNumber(g, &i, &s)) break;
          // Layer and entity references, binary chunks.
          usable = false;
          runs.pop_back();
          break;
      }
      // The size of a run is written as a signed 16 bit number, so a longer run is dropped whole.
      if (usable && runs.back().second.size() > 0x7FFF) {
        usable = false;
        runs.pop_back();
      }
    }
    if (usable && runs.back().second.empty()) runs.pop_back();
    return runs;
  }

  void OwnedLinks(ObjectBits& o, const Planned& p) {
    // The first and last vertex, both 0 when there are none, and the SEQEND that closes them.
    // These come last among a polyline's references.
    o.handles.H(kSoftPointer, p.children.empty() ? 0 : p.children.front().handle);
    o.handles.H(kSoftPointer, p.children.empty() ? 0 : p.children.back().handle);
    o.handles.H(kHardOwner, p.seqend_handle);
  }

  void WriteSpline(BitSink& b, const EntityData& g) {
    const int flags = static_cast<int>(g.Integer(70, 0));
    const int knots = g.size() ? CountOf(g, 40) : 0;
    const int controls = CountOf(g, 10);
    const int fits = CountOf(g, 11);
    // Control points win: fit points are used only when no control point is given, and when both
    // are present the fit points are not written. The kind goes out as 1 or 2, and the fields that
    // follow depend on it.
    const bool by_fit = controls == 0 && fits > 0;
    b.BS(by_fit ? 2 : 1);
    b.BS(Short(g.Integer(71, 3)));
    const auto point = [&](int code, int nth) {
      for (int d = 0; d < 3; ++d) {
        // Takes the nth group of each coordinate, so the coordinates are matched by their count:
        // point(10, 2) reads the third 10, 20 and 30. A missing one is 0.
        const toolkit::Group* v = g.Find(code + 10 * d, nth);
        b.BD(v ? v->real : 0);
      }
    };
    if (by_fit) {
      b.BD(g.Real(44, 0));
      point(12, 0);
      point(13, 0);
      b.BL(fits);
    } else {
      const int weights = CountOf(g, 41);
      b.B(flags & 4);
      b.B(flags & 1);
      b.B(flags & 2);
      b.BD(g.Real(42, 0));
      b.BD(g.Real(43, 0));
      b.BL(knots);
      b.BL(controls);
      // This bit says whether a weight follows each control point. It goes by the weights present
      // and not by the rational flag above.
      b.B(weights > 0);
      // `knots` is the count of the groups 40, so the kth one exists and the pointer needs no
      // test. That would end if the number came from a group that states it.
      for (int k = 0; k < knots; ++k) b.BD(g.Find(40, k)->real);
      for (int k = 0; k < controls; ++k) {
        point(10, k);
        if (weights > 0) {
          const toolkit::Group* w = g.Find(41, k);
          // With fewer weights than control points, the rest count as 1, so each point still has
          // the weight the bit has promised.
          b.BD(w ? w->real : 1);
        }
      }
      return;
    }
    for (int k = 0; k < fits; ++k) point(11, k);
  }

  static int CountOf(const EntityData& g, int code) {
    int n = 0;
    for (int i = 0; i < g.size(); ++i)
      if (g.at(i).code == code) ++n;
    return n;
  }

  void WriteLwPolyline(BitSink& b, const EntityData& g, const toolkit::EntityHeader& h) {
    struct Vertex {
      double x = 0, y = 0, start = 0, end = 0, bulge = 0;
    };
    std::vector<Vertex> vertices;
    for (int i = 0; i < g.size(); ++i) {
      const toolkit::Group& group = g.at(i);
      // A 10 opens a vertex, and the groups up to the next 10 belong to it. Groups before the
      // first 10 are skipped by the next line; the elevation and the constant width are read on
      // their own further down.
      if (group.code == 10) vertices.push_back({group.real});
      if (vertices.empty()) continue;
      if (group.code == 20) vertices.back().y = group.real;
      if (group.code == 40) vertices.back().start = group.real;
      if (group.code == 41) vertices.back().end = group.real;
      if (group.code == 42) vertices.back().bulge = group.real;
    }
    bool bulges = false, widths = false;
    for (const Vertex& v : vertices) {
      if (v.bulge != 0) bulges = true;
      if (v.start != 0 || v.end != 0) widths = true;
    }
    const int closed = static_cast<int>(g.Integer(70, 0));
    const bool extruded = !(h.extrusion[0] == 0 && h.extrusion[1] == 0 && h.extrusion[2] == 1);
    const double width = g.Real(43, 0), elevation = g.Real(38, 0);
    // Each bit says that an optional field follows, apart from 256 and 512, which carry the
    // polyline's own flags 128 and 1. A closed polyline with a single bulge and nothing else gets
    // 512 + 16 = 528.
    int flags = 0;
    if (extruded) flags |= 1;
    if (h.thickness != 0) flags |= 2;
    if (width != 0) flags |= 4;
    if (elevation != 0) flags |= 8;
    if (bulges) flags |= 16;
    if (widths) flags |= 32;
    if (closed & 128) flags |= 256;
    if (closed & 1) flags |= 512;
    b.BS(static_cast<std::int16_t>(flags));
    // The optional fields do not come in the order of their bits: width, elevation, thickness,
    // extrusion.
    if (flags & 4) b.BD(width);
    if (flags & 8) b.BD(elevation);
    if (flags & 2) b.BD(h.thickness);
    if (flags & 1)
      for (double e : h.extrusion) b.BD(e);
    b.BL(static_cast<std::int32_t>(vertices.size()));
    // Bulges and widths are stored for all vertices or for none, so a single one that is not 0
    // brings the whole list, whose length is written here ahead of the points.
    if (bulges) b.BL(static_cast<std::int32_t>(vertices.size()));
    if (widths) b.BL(static_cast<std::int32_t>(vertices.size()));
    for (const Vertex& v : vertices) {
      b.RD(v.x);
      b.RD(v.y);
    }
    if (bulges)
      for (const Vertex& v : vertices) b.BD(v.bulge);
    if (widths)
      for (const Vertex& v : vertices) {
        b.BD(v.start);
        b.BD(v.end);
      }
  }

  // A leader: its vertices, directions and text box; the MTEXT it points
  // at is named by the handle it was written with.
  void WriteLeader(ObjectBits& o, const EntityData& g, const toolkit::EntityHeader& h) {
    BitSink& b = o.data;
    const int count = CountOf(g, 10);
    const auto vector = [&](int code, double x, double y, double z) {
      b.BD(g.Real(code, x));
      b.BD(g.Real(code + 10, y));
      b.BD(g.Real(code + 20, z));
    };
    b.B(false);
    b.BS(Short(g.Integer(73, 3)));
    b.BS(Short(g.Integer(72, 0)));
    b.BL(count);
    // Still holds the last vertex after the loop, or the origin for a leader without vertices.
    double last[3] = {0, 0, 0};
    for (int k = 0; k < count; ++k) {
      for (int d = 0; d < 3; ++d) {
        const toolkit::Group* v = g.Find(10 + 10 * d, k);
        last[d] = v ? v->real : 0;
        b.BD(last[d]);
      }
    }
    for (double v : last) b.BD(v);  // the end point's projection
    for (double e : h.extrusion) b.BD(e);
    vector(211, 1, 0, 0);
    vector(212, 0, 0, 0);
    // AC1014 stores one more offset vector here than AC1012 does.
    if (r14_) vector(213, 0, 0, 0);
    b.BD(HeaderReal("$DIMGAP", 40, 0.09));
    b.BD(g.Real(40, 0));
    b.BD(g.Real(41, 0));
    b.B(g.Integer(74, 1) != 0);
    b.B(g.Integer(71, 1) != 0);
    b.BS(0);  // arrow head kind
    b.BD(HeaderReal("$DIMASZ", 40, 0.18));
    b.B(false);
    b.B(false);
    b.BS(0);
    b.BS(Short(g.Integer(77, 0)));
    b.B(g.Integer(75, 0) != 0);
    b.B(false);
    // Group 340 holds the note's handle in the drawing, and `written_` turns it into the one in
    // this file. A note that was left out or not planned yet gives a null reference.
    const auto note = written_.find(toolkit::HandleNumber(toolkit::HandleFromText(g.Text(340))));
    o.handles.H(kHardPointer, note == written_.end() ? 0 : note->second);
    std::uint64_t style = Named(dimstyle_by_name_, g.Text(3));
    if (!style) style = Named(dimstyle_by_name_, "STANDARD");
    o.handles.H(kHardPointer, style);
  }

  void WriteDimension(ObjectBits& o, int type, const EntityData& g, const toolkit::EntityHeader& h) {
    BitSink& b = o.data;
    const auto real = [&](int code, double fallback = 0) { return g.Real(code, fallback); };
    const auto p3 = [&](int code) {
      b.BD(real(code));
      b.BD(real(code + 10));
      b.BD(real(code + 20));
    };
    for (double e : h.extrusion) b.BD(e);
    // The text's middle point: x and y as full doubles, the height apart in the shorter form.
    b.RD(real(11));
    b.RD(real(21));
    b.BD(real(31));
    const int flags = static_cast<int>(g.Integer(70, 0));
    // The two low bits are built from DXF flags, the first of them inverted: it is set when 128 is
    // absent. Group 70 of 33 gives 1 + 2 = 3, and 160 gives 2.
    b.RC(static_cast<std::uint8_t>(((flags & 128) ? 0 : 1) | ((flags & 32) ? 2 : 0)));
    Text(b, g.Text(1));
    b.BD(real(53) * kRadians);
    b.BD(real(51) * kRadians);
    b.BD(1);
    b.BD(1);
    b.BD(1);
    b.BD(0);
    b.RD(real(12));
    b.RD(real(22));
    switch (type) {
      case kDimOrdinate:
        p3(10);
        p3(13);
        p3(14);
        b.RC((flags & 64) ? 1 : 0);
        break;
      case kDimLinear:
      case kDimAligned:
        // The same points come in another order in each kind, so these calls cannot be merged.
        // Here the two extension line origins come before the dimension line point.
        p3(13);
        p3(14);
        p3(10);
        b.BD(real(52) * kRadians);
        // An aligned dimension has no angle field, as its direction follows from its two points.
        if (type == kDimLinear) b.BD(real(50) * kRadians);
        break;
      case kDimAngular3Pt:
        p3(10);
        p3(13);
        p3(14);
        p3(15);
        break;
      case kDimAngular2Line:
        b.RD(real(16));
        b.RD(real(26));
        p3(13);
        p3(14);
        p3(15);
        p3(10);
        break;
      case kDimDiameter:  // the far end of the chord first
        p3(15);
        p3(10);
        b.BD(real(40));
        break;
      default:  // radius
        p3(10);
        p3(15);
        b.BD(real(40));
        break;
    }
    std::uint64_t style = Named(dimstyle_by_name_, g.Text(3));
    if (!style) style = Named(dimstyle_by_name_, "STANDARD");
    o.handles.H(kHardPointer, style);
    // Not null, because TypeOf leaves out a dimension whose block was not collected.
    o.handles.H(kHardPointer, Named(block_by_name_, g.Text(2)));
  }

  // --- Header variables.
  std::string HeaderSection() {
    // Values and references share one stream here, unlike in an object. Nothing in it names a
    // field, so the order and form of each line below are the layout itself. A constant stands
    // where no value is taken from the drawing.
    BitSink b;
    b.BD(412148564080.0);
    b.BD(1);
    b.BD(1);
    b.BD(1);
    for (int k = 0; k < 4; ++k) b.T("");
    b.BL(24);
    b.BL(0);
    b.BS(0);
    b.H(kHardPointer, 0);  // current viewport entity
    const auto flag = [&](const char* name, int fallback) { b.B(HeaderInteger(name, fallback) != 0); };
    const auto shorts = [&](const char* name, int fallback) { b.BS(Short(HeaderInteger(name, fallback))); };
    const auto real = [&](const char* name, double fallback, int code = 40) { b.BD(HeaderReal(name, code, fallback)); };
    flag("$DIMASO", 1);
    flag("$DIMSHO", 1);
    b.B(false);  // DIMSAV
    flag("$PLINEGEN", 0);
    flag("$ORTHOMODE", 0);
    flag("$REGENMODE", 1);
    flag("$FILLMODE", 1);
    flag("$QTEXTMODE", 0);
    flag("$PSLTSCALE", 1);
    flag("$LIMCHECK", 0);
    b.B(false);  // BLIPMODE
    b.B(true);   // USRTIMER
    flag("$SKPOLY", 0);
    flag("$ANGDIR", 0);
    flag("$SPLFRAME", 0);
    b.B(false);  // ATTREQ
    b.B(false);  // ATTDIA
    flag("$MIRRTEXT", 1);
    flag("$WORLDVIEW", 1);
    b.B(false);  // WIREFRAME
    flag("$TILEMODE", 1);
    flag("$PLIMCHECK", 0);
    flag("$VISRETAIN", 1);
    b.B(true);  // DELOBJ
    flag("$DISPSILH", 0);
    b.B(false);  // PELLIPSE
    b.BS(1);     // PROXYGRAPHICS
    b.BS(2);     // DRAGMODE
    b.BS(3020);  // TREEDEPTH
    shorts("$LUNITS", 2);
    shorts("$LUPREC", 4);
    shorts("$AUNITS", 0);
    shorts("$AUPREC", 0);
    b.BS(0);  // OSMODE
    shorts("$ATTMODE", 1);
    b.BS(1);  // COORDS
    shorts("$PDMODE", 0);
    b.BS(0);  // PICKSTYLE
    for (int k = 0; k < 5; ++k) b.BS(0);  // USERI1-5
    shorts("$SPLINESEGS", 8);
    shorts("$SURFU", 6);
    shorts("$SURFV", 6);
    shorts("$SURFTYPE", 6);
    shorts("$SURFTAB1", 6);
    shorts("$SURFTAB2", 6);
    shorts("$SPLINETYPE", 6);
    shorts("$SHADEDGE", 3);
    shorts("$SHADEDIF", 70);
    shorts("$UNITMODE", 0);
    shorts("$MAXACTVP", 64);
    shorts("$ISOLINES", 4);
    shorts("$CMLJUST", 0);
    shorts("$TEXTQLTY", 50);
    real("$LTSCALE", 1);
    real("$TEXTSIZE", 2.5);
    real("$TRACEWID", 1);
    real("$SKETCHINC", 1);
    real("$FILLETRAD", 0);
    real("$THICKNESS", 0);
    b.BD(HeaderReal("$ANGBASE", 50, 0) * kRadians);
    real("$PDSIZE", 0);
    real("$PLINEWID", 0);
    for (int k = 0; k < 5; ++k) b.BD(0);  // USERR1-5
    real("$CHAMFERA", 0);
    real("$CHAMFERB", 0);
    real("$CHAMFERC", 0);
    real("$CHAMFERD", 0);
    real("$FACETRES", 0.5);
    real("$CMLSCALE", 1);
    real("$CELTSCALE", 1);
    b.T("");  // MENUNAME
    // Creation, update, editing and user times: day 2451545 (1 January 2000).
    for (int k = 0; k < 4; ++k) {
      b.BL(k < 2 ? 2451545 : 0);
      b.BL(0);
    }
    b.CMC(Short(HeaderInteger("$CECOLOR", 256)));
    // The next free handle, which has to be above all handles in the file. It is right only
    // because Assemble runs after the last call of NewHandle.
    b.H(0, next_handle_);  // HANDSEED
    // An unknown or missing current layer becomes layer 0, so the reference is not null.
    b.H(kHardPointer, Named(layer_by_name_, HeaderText("$CLAYER", 8)) ? Named(layer_by_name_, HeaderText("$CLAYER", 8)) : layer_zero_);
    b.H(kHardPointer, StyleNamed(HeaderText("$TEXTSTYLE", 7)));
    {
      const std::string celtype = toolkit::FoldedName(HeaderText("$CELTYPE", 6));
      // BYLAYER holds for a missing or unknown name as well as for BYLAYER itself, which is not in
      // the name map.
      std::uint64_t lt = by_layer_;
      if (celtype == "BYBLOCK") lt = by_block_;
      else if (const std::uint64_t named = Named(ltype_by_name_, celtype)) lt = named;
      b.H(kHardPointer, lt);
    }
    {
      const std::uint64_t ds = Named(dimstyle_by_name_, HeaderText("$DIMSTYLE", 2));
      b.H(kHardPointer, ds ? ds : Named(dimstyle_by_name_, "STANDARD"));
    }
    b.H(kHardPointer, 0);  // CMLSTYLE
    const auto point3 = [&](const char* name, double x, double y, double z) {
      b.BD(HeaderReal(name, 10, x));
      b.BD(HeaderReal(name, 20, y));
      b.BD(HeaderReal(name, 30, z));
    };
    const auto point2 = [&](const char* name, double x, double y) {
      b.RD(HeaderReal(name, 10, x));
      b.RD(HeaderReal(name, 20, y));
    };
    const auto ucs = [&] {
      for (double v : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0}) b.BD(v);
      b.H(kHardPointer, 0);
    };
    // Paper space.
    point3("$PINSBASE", 0, 0, 0);
    // A minimum above the maximum marks extents that hold nothing yet: the first point taken in
    // replaces both.
    point3("$PEXTMIN", 1e20, 1e20, 1e20);
    point3("$PEXTMAX", -1e20, -1e20, -1e20);
    point2("$PLIMMIN", 0, 0);
    point2("$PLIMMAX", 420, 297);
    real("$PELEVATION", 0);
    ucs();
    // Model space.
    point3("$INSBASE", 0, 0, 0);
    point3("$EXTMIN", 1e20, 1e20, 1e20);
    point3("$EXTMAX", -1e20, -1e20, -1e20);
    point2("$LIMMIN", 0, 0);
    point2("$LIMMAX", 420, 297);
    real("$ELEVATION", 0);
    ucs();
    const auto dim_real = [&](const DimVariable& v) { return HeaderReal(v.name, 40, v.fallback); };
    const auto dim_integer = [&](const DimVariable& v) {
      return HeaderInteger(v.name, static_cast<std::int64_t>(v.fallback));
    };
    const auto dim_text = [&](const DimVariable& v) { return HeaderText(v.name, 1); };
    // Makes DimVariables put the text style between its two tables. It is switched off again after
    // the call, since a DIMSTYLE entry has to be written without it.
    dimstyle_text_style_in_data_ = true;
    DimVariables(b, dim_real, dim_integer, dim_text);
    dimstyle_text_style_in_data_ = false;
    // A fixed order: a reader knows which table a reference leads to by its position alone.
    for (std::uint64_t control : {kBlockControlHandle, kLayerControlHandle, kStyleControlHandle,
                                  kLtypeControlHandle, kViewControlHandle, kUcsControlHandle,
                                  kVportControlHandle, kAppIdControlHandle, kDimStyleControlHandle,
                                  kViewportEntityControlHandle})
      b.H(kHardOwner, control);
    b.H(kHardPointer, kGroupDictionaryHandle);
    b.H(kHardPointer, kMlineStyleDictionaryHandle);
    b.H(kHardOwner, kNamedObjectsHandle);
    b.H(kHardPointer, paper_space_);
    b.H(kHardPointer, model_space_);
    b.H(kHardPointer, by_layer_);
    b.H(kHardPointer, by_block_);
    b.H(kHardPointer, Named(ltype_by_name_, "CONTINUOUS"));
    return SectionBytes(kHeaderBegin, b.bytes(), kHeaderEnd);
  }

  // A section: its sentinel, size, data, check sum and closing sentinel.
  static std::string SectionBytes(const unsigned char (&begin)[16], const std::string& data,
                                  const unsigned char (&end)[16]) {
    std::string bytes(SentinelOf(begin));
    ByteSink s(&bytes);
    // The size field counts the data alone. The check sum starts at the size field, after the
    // opening sentinel, and ends with the data. For 100 bytes of data the section takes 16 + 4 +
    // 100 + 2 + 16 = 138 bytes.
    const std::size_t from = bytes.size();
    s.U32(static_cast<std::uint32_t>(data.size()));
    s.Bytes(data);
    s.U16(DwgCrc16(std::string_view(bytes).substr(from)));
    s.Bytes(SentinelOf(end));
    return bytes;
  }

  std::string ClassSection() const {
    BitSink b;
    // The class number is the very constant written as the object type of an LWPOLYLINE, so the
    // two agree. An AC1012 file has the section with no class in it, as such entities become 2D
    // polylines there.
    if (r14_) {
      b.BS(kLwPolylineClass);
      b.BS(0);
      b.T("ObjectDBX Classes");
      b.T("AcDbPolyline");
      b.T("LWPOLYLINE");
      b.B(false);
      b.BS(0x1F2);
    }
    return SectionBytes(kClassBegin, b.bytes(), kClassEnd);
  }

  // --- The file.
  void Assemble() {
    // Objects were added in the order of writing, with a block's header ahead of entities that
    // have lower handles, for one. WriteObjectMap stores the step from one handle to the next as
    // an unsigned number, so the handles have to rise.
    std::sort(objects_.begin(), objects_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    constexpr int kLocators = 5;
    // 25 bytes up to the number of locators, 9 for each of the 5 (number, place, size), 2 for the
    // check sum and 16 for the sentinel: 88 in all. It has to match what is built into `fh` below.
    const std::size_t file_header_size = 0x19 + 9 * kLocators + 2 + 16;
    const std::string header = HeaderSection();
    const std::string classes = ClassSection();
    std::string template_bytes;
    {
      ByteSink t(&template_bytes);
      t.U16(0);  // no description
      t.U16(static_cast<std::uint16_t>(HeaderInteger("$MEASUREMENT", 1)));
    }
    std::string& out = *out_;
    // Room for the file header is taken first, so that each place noted from here on is already
    // counted from the start of the file.
    out.assign(file_header_size, '\0');
    const std::size_t header_at = out.size();
    out += header;
    const std::size_t classes_at = out.size();
    out += classes;
    const std::size_t template_at = out.size();
    out += template_bytes;
    const std::size_t objects_at = out.size();
    std::vector<std::pair<std::uint64_t, std::size_t>> places;
    for (const auto& [handle, bytes] : objects_) {
      // Notes the place before the bytes are added; it is where the object's leading size begins.
      places.emplace_back(handle, out.size());
      out += bytes;
    }
    const std::size_t map_at = out.size();
    WriteObjectMap(places);
    const std::size_t map_size = out.size() - map_at;
    const std::size_t free_at = out.size();
    {
      ByteSink f(&out);
      f.U32(0);
      f.U32(static_cast<std::uint32_t>(objects_.size() + 3));
      f.U32(2451545);  // the update time
      f.U32(0);
      f.U32(static_cast<std::uint32_t>(objects_at));
      f.U8(4);
      for (std::uint32_t v : {0x32u, 0x64u, 0x200u, 0xFFFFFFFFu}) {
        f.U32(v);
        f.U32(0);
      }
    }
    const std::size_t free_size = out.size() - free_at;
    struct Locator {
      int number;
      std::size_t at, size;
    };
    const Locator locators[kLocators] = {{0, header_at, header.size()},
                                         {1, classes_at, classes.size()},
                                         {2, map_at, map_size},
                                         {3, free_at, free_size},
                                         {4, template_at, template_bytes.size()}};
    // Repeats the locators, so it can be written only when the sections they name are in place.
    WriteSecondHeader(locators, kLocators);
    const std::size_t preview_at = out.size();
    {
      ByteSink p(&out);
      p.Bytes(SentinelOf(kPreviewBegin));
      p.U32(1);
      p.U8(0);  // no images
      p.Bytes(SentinelOf(kPreviewEnd));
    }
    // The file header, now that every place is known.
    std::string fh;
    ByteSink s(&fh);
    s.Bytes(version_);
    s.Zeros(5);
    s.U8(0);  // maintenance version
    s.U8(1);
    s.U32(static_cast<std::uint32_t>(preview_at));
    s.U8(0);
    s.U8(0);
    s.U16(static_cast<std::uint16_t>(code_page_));
    s.U32(kLocators);
    for (const Locator& l : locators) {
      s.U8(static_cast<std::uint8_t>(l.number));
      s.U32(static_cast<std::uint32_t>(l.at));
      s.U32(static_cast<std::uint32_t>(l.size));
    }
    // Covers all of the header written so far, the version letters and the locators included, but
    // not the sentinel after it.
    s.U16(DwgCrc16(fh));
    s.Bytes(SentinelOf(kFileHeaderEnd));
    // Overwrites the zeros set aside at the start. The lengths are equal, so nothing behind the
    // header moves and the places noted stay true.
    out.replace(0, fh.size(), fh);
  }

  void WriteObjectMap(const std::vector<std::pair<std::uint64_t, std::size_t>>& places) {
    std::string& out = *out_;
    std::size_t i = 0;
    while (i < places.size()) {
      // Each section counts its handles and places from zero.
      std::string part;
      std::uint64_t last_handle = 0;
      std::int64_t last_at = 0;
      while (i < places.size()) {
        // Steps from the entry before: handles 1 and 2 at places 500 and 560 are stored as (1,
        // 500) and (1, 60).
        const std::string entry =
            ModularCharBytes(static_cast<std::int64_t>(places[i].first - last_handle), false) +
            ModularCharBytes(static_cast<std::int64_t>(places[i].second) - last_at, true);
        // An entry that does not fit is left for the next section, where its steps are worked out
        // afresh from zero. An entry takes a few bytes, so an empty part can hold it and the outer
        // loop moves on.
        if (part.size() + entry.size() > 2030) break;
        part += entry;
        last_handle = places[i].first;
        last_at = static_cast<std::int64_t>(places[i].second);
        ++i;
      }
      MapSection(part);
    }
    // An empty section, with a size of 2, ends the map.
    MapSection("");
    (void)out;
  }

  void MapSection(const std::string& part) {
    std::string& out = *out_;
    const std::size_t at = out.size();
    // The size counts itself and the entries but not the check sum. It is stored high byte first:
    // a full part of 2030 bytes gives 2032, written as 07 F0.
    const std::size_t size = part.size() + 2;
    out.push_back(static_cast<char>(size >> 8));
    out.push_back(static_cast<char>(size & 0xFF));
    out += part;
    const std::uint16_t crc = DwgCrc16(std::string_view(out).substr(at));
    out.push_back(static_cast<char>(crc >> 8));
    out.push_back(static_cast<char>(crc & 0xFF));
  }

  template <typename Locator>
  void WriteSecondHeader(const Locator* locators, int count) {
    std::string& out = *out_;
    const std::size_t at = out.size();
    BitSink b;
    // The second header begins with its own place in the file, taken before its opening sentinel
    // is added.
    b.BL(static_cast<std::int32_t>(at));
    for (char c : version_) b.RC(static_cast<std::uint8_t>(c));
    for (int k = 0; k < 5; ++k) b.RC(0);
    b.RC(0);  // maintenance version
    b.RC(1);
    b.BS(0);
    b.RS(static_cast<std::uint16_t>(code_page_));
    b.BS(static_cast<std::int16_t>(count));
    for (int k = 0; k < count; ++k) {
      b.RC(static_cast<std::uint8_t>(locators[k].number));
      b.BL(static_cast<std::int32_t>(locators[k].at));
      b.BL(static_cast<std::int32_t>(locators[k].size));
    }
    // The index in this array is written beside each handle, so a slot without an object keeps its
    // place with a 0.
    const std::uint64_t handles[14] = {next_handle_,
                                       kBlockControlHandle,
                                       kLayerControlHandle,
                                       kStyleControlHandle,
                                       kLtypeControlHandle,
                                       kViewControlHandle,
                                       kUcsControlHandle,
                                       kVportControlHandle,
                                       kAppIdControlHandle,
                                       kDimStyleControlHandle,
                                       kViewportEntityControlHandle,
                                       kNamedObjectsHandle,
                                       0,
                                       kGroupDictionaryHandle};
    b.BS(14);
    for (int k = 0; k < 14; ++k) {
      // Counts the bytes the handle needs, then writes them from the highest down: 0x1A3 gives
      // size 2 and the bytes 01 A3. A handle of 0 gives size 0 and no bytes.
      int size = 0;
      for (std::uint64_t v = handles[k]; v; v >>= 8) ++size;
      b.RC(static_cast<std::uint8_t>(size));
      b.RC(static_cast<std::uint8_t>(k));
      for (int j = size - 1; j >= 0; --j) b.RC(static_cast<std::uint8_t>((handles[k] >> (8 * j)) & 0xFF));
    }
    // The size counts four bytes more than lie before the closing
    // sentinel, as other writers give it; the check sum covers the size.
    const std::size_t junk = r14_ ? 8 : 0;
    std::string data;
    ByteSink d(&data);
    d.U32(static_cast<std::uint32_t>(b.bytes().size() + 2 + junk + 4));
    d.Bytes(b.bytes());
    d.U16(DwgCrc16(data));
    d.Zeros(junk);
    ByteSink s(&out);
    s.Bytes(SentinelOf(kSecondHeaderBegin));
    s.Bytes(data);
    s.Bytes(SentinelOf(kSecondHeaderEnd));
  }

  const DwgDrawing& d_;
  bool r14_;
  std::string_view version_;
  std::string* out_;
  R2000WriteReport report_;
  // The next handle to give out. Once Assemble runs it is the seed that both the header section
  // and the second header store.
  std::uint64_t next_handle_ = kFirstFreeHandle;
  // Handle and complete bytes of each finished object, in the order of writing until Assemble
  // sorts them.
  std::vector<std::pair<std::uint64_t, std::string>> objects_;
  std::vector<Entry> ltypes_, layers_, styles_, appids_, dimstyles_;
  std::vector<const toolkit::BlockEntry*> blocks_;
  const TableEntry* by_block_source_ = nullptr;
  // From the handles in the drawing to those in this file. The two sets are unrelated numbers, so
  // a handle of the drawing must not be written without going through a map.
  std::unordered_map<std::uint64_t, std::uint64_t> ltype_handles_, layer_handles_;
  // The handles entities were written with, by their handles in the drawing.
  std::unordered_map<std::uint64_t, std::uint64_t> written_;
  // Keys are folded names, so a look-up has to fold its name first, as Named does.
  std::unordered_map<std::string, std::uint64_t> ltype_by_name_, layer_by_name_, style_by_name_, appid_by_name_,
      dimstyle_by_name_, block_by_name_;
  std::uint64_t by_block_ = 0, by_layer_ = 0, layer_zero_ = 0, model_space_ = 0, paper_space_ = 0;
  bool dimstyle_text_style_in_data_ = false;
  // The extended data of the entity being begun.
  const std::vector<std::pair<std::uint64_t, std::string>>* eed_ = nullptr;
  int code_page_ = kAnsi932;
};

}  // namespace

// Another version is refused before the writer is made: the output is emptied, the error is set
// and `report` is left untouched.
bool WriteDwgR2000(const DwgDrawing& drawing, std::string_view version, std::string* out, DwgError* error,
                   R2000WriteReport* report) {
  if (version != "AC1012" && version != "AC1014") {
    out->clear();
    *error = {toolkit::kErrorDwgVersion,
              platform::FormatC("DWG files of version \"%s\" are not written by this writer",
                                std::string(version).c_str())};
    return false;
  }
  return RunDwgWriter(
      [&] {
        R2000Writer writer(drawing, version, out);
        const R2000WriteReport done = writer.Write();
        // Reached only when Write has returned, so a writing stopped by an exception leaves the
        // caller's report as it was. The caller may pass null for it.
        if (report) *report = done;
      },
      out, error);
}

}  // namespace exchange::dwg::binary
