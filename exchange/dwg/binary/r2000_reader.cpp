#include "exchange/dwg/binary/r2000_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <new>
#include <numbers>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/dwg/binary/dwg_bits.h"
#include "exchange/dwg/binary/dwg_bytes.h"
#include "exchange/dwg/binary/dwg_code_pages.h"
#include "exchange/dwg/binary/dwg_crc.h"
#include "exchange/dwg/binary/dwg_read_common.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "exchange/dwg/toolkit/dxf_text.h"
#include "platform/numbers.h"

namespace exchange::dwg::binary {
namespace {

using toolkit::DwgDrawing;
using toolkit::Entity;
using toolkit::EntityList;
using toolkit::GroupList;
using toolkit::HeaderVariables;
using toolkit::Handle;
using toolkit::TableEntry;

// The sentinels that open each section.
constexpr unsigned char kHeaderSentinel[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                               0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
constexpr unsigned char kClassSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                              0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

// Object type numbers the reader looks at.
enum ObjectType : int {
  kText = 1, kAttrib = 2, kAttDef = 3, kBlock = 4, kEndBlk = 5, kSeqEnd = 6, kInsert = 7,
  kMInsert = 8, kVertex2D = 10, kVertex3D = 11, kVertexMesh = 12, kVertexPFace = 13,
  kVertexPFaceFace = 14, kPolyline2D = 15, kPolyline3D = 16, kArc = 17, kCircle = 18, kLine = 19,
  kPoint = 27, k3DFace = 28, kPolylinePFace = 29, kPolylineMesh = 30, kSolid = 31, kTrace = 32,
  kEllipse = 35, kSpline = 36, kMText = 44, kLeader = 45, kBlockControl = 48, kBlockHeader = 49,
  kLayerControl = 50, kLayer = 51, kStyleControl = 52, kStyle = 53, kLtypeControl = 56,
  kLtype = 57, kAppIdControl = 66, kAppId = 67, kDimStyleControl = 68, kDimStyle = 69,
  kLwPolylineFixed = 77, kHatchFixed = 78,
  kFirstClass = 500,
};

// The kind of an object of the fixed types, as a person reading the file
// would know it; empty for a number no kind has.
std::string_view FixedKindName(int type) {
  static constexpr std::pair<int, std::string_view> kNames[] = {
      {1, "TEXT"}, {2, "ATTRIB"}, {3, "ATTDEF"}, {4, "BLOCK"}, {5, "ENDBLK"}, {6, "SEQEND"}, {7, "INSERT"},
      {8, "MINSERT"}, {10, "VERTEX"}, {11, "VERTEX"}, {12, "VERTEX"}, {13, "VERTEX"}, {14, "VERTEX"},
      {15, "POLYLINE"}, {16, "POLYLINE"}, {17, "ARC"}, {18, "CIRCLE"}, {19, "LINE"}, {20, "DIMENSION"},
      {21, "DIMENSION"}, {22, "DIMENSION"}, {23, "DIMENSION"}, {24, "DIMENSION"}, {25, "DIMENSION"},
      {26, "DIMENSION"}, {27, "POINT"}, {28, "3DFACE"}, {29, "POLYLINE"}, {30, "POLYLINE"}, {31, "SOLID"},
      {32, "TRACE"}, {33, "SHAPE"}, {34, "VIEWPORT"}, {35, "ELLIPSE"}, {36, "SPLINE"}, {37, "REGION"},
      {38, "3DSOLID"}, {39, "BODY"}, {40, "RAY"}, {41, "XLINE"}, {42, "DICTIONARY"}, {44, "MTEXT"},
      {45, "LEADER"}, {46, "TOLERANCE"}, {47, "MLINE"}, {48, "BLOCK_CONTROL"}, {49, "BLOCK_RECORD"},
      {50, "LAYER_CONTROL"}, {51, "LAYER"}, {52, "STYLE_CONTROL"}, {53, "STYLE"}, {56, "LTYPE_CONTROL"},
      {57, "LTYPE"}, {60, "VIEW_CONTROL"}, {61, "VIEW"}, {62, "UCS_CONTROL"}, {63, "UCS"},
      {64, "VPORT_CONTROL"}, {65, "VPORT"}, {66, "APPID_CONTROL"}, {67, "APPID"}, {68, "DIMSTYLE_CONTROL"},
      {69, "DIMSTYLE"}, {70, "VPORT_ENTITY_CONTROL"}, {71, "VPORT_ENTITY"}, {72, "GROUP"},
      {73, "MLINESTYLE"}, {77, "LWPOLYLINE"}, {78, "HATCH"}, {79, "XRECORD"}, {82, "LAYOUT"},
  };
  for (const auto& [number, name] : kNames)
    if (number == type) return name;
  return {};
}

// An object that cannot be decoded: it is left out, the rest of the file
// still reads.
struct ObjectUnreadable {};

[[noreturn]] void FailObject() { throw ObjectUnreadable{}; }

bool IsFixedEntityType(int type) {
  return (type >= 1 && type <= 41 && type != 9) || (type >= 44 && type <= 47) || type == 74 ||
         type == 77 || type == 78;
}

struct Locator {
  std::size_t seeker = 0;
  std::size_t size = 0;
};

struct ClassInFile {
  std::string dxf_name;
  bool entity = false;
};

// One object: where its bits lie and what its common part says.
struct ObjectBits {
  std::size_t at = 0;          // the byte of its size
  std::size_t data = 0;        // the first byte of its bits
  std::size_t size = 0;        // bytes of bits
  int type = 0;
  std::uint64_t handle = 0;
  std::size_t handles_bit = 0;  // where its handle references begin
};

// One application's run of extended data: the APPID it names and its
// items as stored.
struct ExtendedDataRun {
  std::uint64_t app = 0;
  std::string bytes;
};

// An entity's common part as read.
struct EntityCommon {
  int entmode = 0;
  int reactors = 0;
  bool bylayer_lt = true;
  bool nolinks = false;
  int color = 256;
  int ltype_flags = 0;
  int plot_flags = 0;
  int invisible = 0;
  std::uint64_t owner = 0, layer = 0, ltype = 0, prev = 0, next = 0;
};

class R2000Reader {
 public:
  R2000Reader(std::string_view bytes, std::string_view version, DwgDrawing* drawing)
      : bytes_(bytes), version_(version), r2000_(version == "AC1015"), drawing_(drawing) {}

  void Read() {
    ReadFileHeader();
    ReadHeaderSection();
    ReadClasses();
    ReadObjectMap();
    CheckObjectPlaces();
    ReadTables();
    ReadHeaderVariables();
    ReadBlocks();
    Finish();
  }

 private:
  // --- File header and sections.
  void ReadFileHeader() {
    ByteCursor c(bytes_, 0, bytes_.size());
    c.Skip(0x13);
    const int codepage = c.U16();
    const std::uint32_t count = c.U32();
    if (count < 3 || count > 6) FailDwg(platform::FormatC("DWG broken: the file header names %u sections", count));
    for (std::uint32_t i = 0; i < count; ++i) {
      const int number = c.U8();
      Locator l;
      l.seeker = c.U32();
      l.size = c.U32();
      if (l.seeker > bytes_.size() || l.size > bytes_.size() - l.seeker)
        FailDwg(platform::FormatC("DWG broken: section %d lies outside the file", number));
      if (number >= 0 && number < 6) locators_[number] = l;
    }
    const std::size_t crc_at = c.pos();
    if (c.U16() != DwgCrc16(bytes_.substr(0, crc_at)))
      FailDwg("DWG broken: the check sum of the file header does not match");
    for (int k : {0, 1, 2})
      if (locators_[k].size == 0) FailDwg(platform::FormatC("DWG broken: the file header lacks section %d", k));
    const std::string name(DwgCodePageName(codepage));
    drawing_->header.version = std::string(version_);
    Variable("$ACADVER", {TextItem(1, std::string(version_))});
    if (!name.empty()) Variable("$DWGCODEPAGE", {TextItem(3, name)});
    encoding_ = toolkit::EncodingFor(version_, name);
  }

  // A section opened by its sentinel and size and closed by its check sum:
  // the range of its data.
  std::pair<std::size_t, std::size_t> Section(int number, const unsigned char* sentinel, const char* what) {
    const Locator& l = locators_[number];
    ByteCursor c(bytes_, l.seeker, l.seeker + l.size);
    if (c.Bytes(16) != std::string_view(reinterpret_cast<const char*>(sentinel), 16))
      FailDwg(platform::FormatC("DWG broken: the %s section does not begin with its sentinel", what));
    const std::size_t size = c.U32();
    if (size > c.left() || c.left() - size < 2)
      FailDwg(platform::FormatC("DWG broken: the %s section runs past its end", what));
    const std::size_t begin = c.pos();
    c.Skip(size);
    const std::uint16_t stored = c.U16();
    if (stored != DwgCrc16(bytes_.substr(begin - 4, size + 4)))
      FailDwg(platform::FormatC("DWG broken: the check sum of the %s section does not match", what));
    return {begin, begin + size};
  }

  void ReadHeaderSection() { header_ = Section(0, kHeaderSentinel, "header variables"); }

  // The header variables the reader's callers use, read in the order the
  // file stores them all. A file whose variables run past their section
  // keeps the version and code page alone.
  void ReadHeaderVariables() {
    std::vector<HeaderVariables::Variable> found;
    try {
      WalkHeaderVariables(&found);
    } catch (const DwgBytesEnd&) {
      return;
    }
    for (auto& v : found) drawing_->header.variables.push_back(std::move(v));
  }

  void WalkHeaderVariables(std::vector<HeaderVariables::Variable>* found) {
    BitCursor b(bytes_, header_.first, header_.second);
    const auto add = [&](const char* name, std::vector<GroupList::Item> items) {
      found->push_back({name, {std::move(items)}});
    };
    const auto flag = [&](const char* name) { add(name, {IntegerItem(70, b.B())}); };
    const auto skip_bits = [&](int count) {
      for (int k = 0; k < count; ++k) b.B();
    };
    const auto point3 = [&](const char* name) {
      const double x = b.BD(), y = b.BD(), z = b.BD();
      if (name) add(name, {RealItem(10, x), RealItem(20, y), RealItem(30, z)});
    };
    const auto point2 = [&](const char* name) {
      const double x = b.RD(), y = b.RD();
      if (name) add(name, {RealItem(10, x), RealItem(20, y)});
    };
    const auto name_of = [&](const char* kind, std::uint64_t handle) -> std::string {
      const TableEntry* e = drawing_->FindEntryByHandle(kind, toolkit::HandleFromNumber(handle));
      return e ? e->name : std::string();
    };
    for (int k = 0; k < 4; ++k) b.BD();
    for (int k = 0; k < 4; ++k) b.T();
    b.BL();
    b.BL();
    if (!r2000_) b.BS();
    b.H();  // the current viewport's entity header
    flag("$DIMASO");
    flag("$DIMSHO");
    if (!r2000_) b.B();  // DIMSAV
    flag("$PLINEGEN");
    flag("$ORTHOMODE");
    flag("$REGENMODE");
    flag("$FILLMODE");
    flag("$QTEXTMODE");
    flag("$PSLTSCALE");
    flag("$LIMCHECK");
    if (!r2000_) b.B();  // BLIPMODE
    b.B();               // USRTIMER
    flag("$SKPOLY");
    flag("$ANGDIR");
    flag("$SPLFRAME");
    if (!r2000_) skip_bits(2);  // ATTREQ, ATTDIA
    flag("$MIRRTEXT");
    flag("$WORLDVIEW");
    if (!r2000_) b.B();  // WIREFRAME
    flag("$TILEMODE");
    flag("$PLIMCHECK");
    flag("$VISRETAIN");
    if (!r2000_) b.B();  // DELOBJ
    flag("$DISPSILH");
    b.B();   // PELLIPSE
    b.BS();  // PROXYGRAPHICS
    if (!r2000_) b.BS();  // DRAGMODE
    b.BS();               // TREEDEPTH
    for (const char* name : {"$LUNITS", "$LUPREC", "$AUNITS", "$AUPREC"}) add(name, {IntegerItem(70, b.BS())});
    if (!r2000_) b.BS();  // OSMODE
    add("$ATTMODE", {IntegerItem(70, b.BS())});
    if (!r2000_) b.BS();  // COORDS
    add("$PDMODE", {IntegerItem(70, b.BS())});
    if (!r2000_) b.BS();  // PICKSTYLE
    for (int k = 0; k < 5; ++k) b.BS();  // USERI1-5
    for (const char* name : {"$SPLINESEGS", "$SURFU", "$SURFV", "$SURFTYPE", "$SURFTAB1", "$SURFTAB2",
                             "$SPLINETYPE", "$SHADEDGE", "$SHADEDIF", "$UNITMODE", "$MAXACTVP", "$ISOLINES",
                             "$CMLJUST", "$TEXTQLTY"})
      add(name, {IntegerItem(70, b.BS())});
    for (const char* name : {"$LTSCALE", "$TEXTSIZE", "$TRACEWID", "$SKETCHINC", "$FILLETRAD", "$THICKNESS"})
      add(name, {RealItem(40, b.BD())});
    add("$ANGBASE", {RealItem(50, DegreesOf(b.BD()))});
    add("$PDSIZE", {RealItem(40, b.BD())});
    add("$PLINEWID", {RealItem(40, b.BD())});
    for (int k = 0; k < 5; ++k) b.BD();  // USERR1-5
    for (const char* name : {"$CHAMFERA", "$CHAMFERB", "$CHAMFERC", "$CHAMFERD", "$FACETRES", "$CMLSCALE", "$CELTSCALE"})
      add(name, {RealItem(40, b.BD())});
    b.T();  // MENUNAME
    for (int k = 0; k < 8; ++k) b.BL();  // creation, update, editing times and the user timer
    add("$CECOLOR", {IntegerItem(62, b.CMC())});
    const std::uint64_t seed = b.H().value;
    drawing_->NoteHandle(toolkit::HandleFromNumber(seed));
    add("$HANDSEED", {TextItem(5, platform::FormatC("%llX", static_cast<unsigned long long>(seed)))});
    const std::uint64_t layer = b.H().value, style = b.H().value, ltype = b.H().value;
    const std::uint64_t dimstyle = b.H().value;
    b.H();  // CMLSTYLE
    if (r2000_) b.BD();  // PSVPSCALE
    // Paper space: base, extents, limits, elevation and its coordinate system.
    point3(nullptr);
    point3(nullptr);
    point3(nullptr);
    point2(nullptr);
    point2(nullptr);
    b.BD();
    for (int k = 0; k < 3; ++k) point3(nullptr);
    b.H();
    if (r2000_) {
      b.H();
      b.BS();
      b.H();
      for (int k = 0; k < 6; ++k) point3(nullptr);
    }
    // Model space.
    point3("$INSBASE");
    point3("$EXTMIN");
    point3("$EXTMAX");
    point2("$LIMMIN");
    point2("$LIMMAX");
    add("$ELEVATION", {RealItem(40, b.BD())});
    if (const std::string n = name_of("LAYER", layer); !n.empty()) add("$CLAYER", {TextItem(8, n)});
    if (const std::string n = name_of("STYLE", style); !n.empty()) add("$TEXTSTYLE", {TextItem(7, n)});
    if (const std::string n = name_of("LTYPE", ltype); !n.empty()) add("$CELTYPE", {TextItem(6, n)});
    if (const std::string n = name_of("DIMSTYLE", dimstyle); !n.empty()) add("$DIMSTYLE", {TextItem(2, n)});
    // The dimension variables follow the coordinate system; where they do
    // not fit the section the variables before them stay.
    const std::size_t before = found->size();
    if (!ReadPassingOver([&] { WalkDimensionVariables(b, found); })) found->resize(before);
  }

  // The header's dimension variables, as a DXF header names them, in the
  // order the file stores them: before AC1015 the switches first and the
  // arrow blocks by name, from AC1015 the texts first and the arrow blocks
  // by handle.
  void WalkDimensionVariables(BitCursor& b, std::vector<HeaderVariables::Variable>* found) {
    for (int k = 0; k < 3; ++k)
      for (int d = 0; d < 3; ++d) b.BD();  // the coordinate system's origin and axes
    b.H();
    if (r2000_) {
      b.H();
      b.BS();
      b.H();
      for (int k = 0; k < 6 * 3; ++k) b.BD();  // the origins of the orthographic views
    }
    enum Kind { kB, kRC, kBS, kBD, kT, kH };
    struct Variable {
      Kind kind;
      const char* name;
    };
    static constexpr Variable kBefore2000[] = {
        {kB, "$DIMTOL"},   {kB, "$DIMLIM"},   {kB, "$DIMTIH"},   {kB, "$DIMTOH"},   {kB, "$DIMSE1"},
        {kB, "$DIMSE2"},   {kB, "$DIMALT"},   {kB, "$DIMTOFL"},  {kB, "$DIMSAH"},   {kB, "$DIMTIX"},
        {kB, "$DIMSOXD"},  {kRC, "$DIMALTD"}, {kRC, "$DIMZIN"},  {kB, "$DIMSD1"},   {kB, "$DIMSD2"},
        {kRC, "$DIMTOLJ"}, {kRC, "$DIMJUST"}, {kRC, "$DIMFIT"},  {kB, "$DIMUPT"},   {kRC, "$DIMTZIN"},
        {kRC, "$DIMALTZ"}, {kRC, "$DIMALTTZ"}, {kRC, "$DIMTAD"}, {kBS, "$DIMUNIT"}, {kBS, "$DIMAUNIT"},
        {kBS, "$DIMDEC"},  {kBS, "$DIMTDEC"}, {kBS, "$DIMALTU"}, {kBS, "$DIMALTTD"}, {kH, "$DIMTXSTY"},
        {kBD, "$DIMSCALE"}, {kBD, "$DIMASZ"}, {kBD, "$DIMEXO"},  {kBD, "$DIMDLI"},  {kBD, "$DIMEXE"},
        {kBD, "$DIMRND"},  {kBD, "$DIMDLE"},  {kBD, "$DIMTP"},   {kBD, "$DIMTM"},   {kBD, "$DIMTXT"},
        {kBD, "$DIMCEN"},  {kBD, "$DIMTSZ"},  {kBD, "$DIMALTF"}, {kBD, "$DIMLFAC"}, {kBD, "$DIMTVP"},
        {kBD, "$DIMTFAC"}, {kBD, "$DIMGAP"},  {kT, "$DIMPOST"},  {kT, "$DIMAPOST"}, {kT, "$DIMBLK"},
        {kT, "$DIMBLK1"},  {kT, "$DIMBLK2"},  {kBS, "$DIMCLRD"}, {kBS, "$DIMCLRE"}, {kBS, "$DIMCLRT"},
    };
    static constexpr Variable kFrom2000[] = {
        {kT, "$DIMPOST"},   {kT, "$DIMAPOST"},  {kBD, "$DIMSCALE"}, {kBD, "$DIMASZ"},   {kBD, "$DIMEXO"},
        {kBD, "$DIMDLI"},   {kBD, "$DIMEXE"},   {kBD, "$DIMRND"},   {kBD, "$DIMDLE"},   {kBD, "$DIMTP"},
        {kBD, "$DIMTM"},    {kB, "$DIMTOL"},    {kB, "$DIMLIM"},    {kB, "$DIMTIH"},    {kB, "$DIMTOH"},
        {kB, "$DIMSE1"},    {kB, "$DIMSE2"},    {kBS, "$DIMTAD"},   {kBS, "$DIMZIN"},   {kBS, "$DIMAZIN"},
        {kBD, "$DIMTXT"},   {kBD, "$DIMCEN"},   {kBD, "$DIMTSZ"},   {kBD, "$DIMALTF"},  {kBD, "$DIMLFAC"},
        {kBD, "$DIMTVP"},   {kBD, "$DIMTFAC"},  {kBD, "$DIMGAP"},   {kBD, "$DIMALTRND"}, {kB, "$DIMALT"},
        {kBS, "$DIMALTD"},  {kB, "$DIMTOFL"},   {kB, "$DIMSAH"},    {kB, "$DIMTIX"},    {kB, "$DIMSOXD"},
        {kBS, "$DIMCLRD"},  {kBS, "$DIMCLRE"},  {kBS, "$DIMCLRT"},  {kBS, "$DIMADEC"},  {kBS, "$DIMDEC"},
        {kBS, "$DIMTDEC"},  {kBS, "$DIMALTU"},  {kBS, "$DIMALTTD"}, {kBS, "$DIMAUNIT"}, {kBS, "$DIMFRAC"},
        {kBS, "$DIMLUNIT"}, {kBS, "$DIMDSEP"},  {kBS, "$DIMTMOVE"}, {kBS, "$DIMJUST"},  {kB, "$DIMSD1"},
        {kB, "$DIMSD2"},    {kBS, "$DIMTOLJ"},  {kBS, "$DIMTZIN"},  {kBS, "$DIMALTZ"},  {kBS, "$DIMALTTZ"},
        {kB, "$DIMUPT"},    {kBS, "$DIMATFIT"}, {kH, "$DIMTXSTY"},  {kH, "$DIMLDRBLK"}, {kH, "$DIMBLK"},
        {kH, "$DIMBLK1"},   {kH, "$DIMBLK2"},   {kBS, "$DIMLWD"},   {kBS, "$DIMLWE"},
    };
    std::vector<HeaderVariables::Variable> read;
    for (const Variable& v : r2000_ ? std::span<const Variable>(kFrom2000) : std::span<const Variable>(kBefore2000)) {
      GroupList::Item item;
      switch (v.kind) {
        case kB: item = IntegerItem(70, b.B()); break;
        case kRC: item = IntegerItem(70, b.RC()); break;
        case kBS: item = IntegerItem(70, b.BS()); break;
        case kBD: item = RealItem(40, b.BD()); break;
        case kT: item = TextItem(1, Convert(b.T())); break;
        case kH: {
          // A text style by its name (7), an arrow block by its name (1).
          const std::uint64_t handle = b.H().value;
          const bool style = std::string_view(v.name) == "$DIMTXSTY";
          std::string name;
          if (style) {
            if (const TableEntry* e = drawing_->FindEntryByHandle("STYLE", toolkit::HandleFromNumber(handle)))
              name = e->name;
          } else if (const ObjectBits* o = Object(handle, kBlockHeader)) {
            ReadingObject(handle, kBlockHeader, [&] { name = ReadBlockHeader(*o).name; });
          }
          if (style && name.empty()) continue;
          item = TextItem(style ? 7 : 1, name);
          break;
        }
      }
      read.push_back({v.name, {{std::move(item)}}});
    }
    for (auto& v : read) found->push_back(std::move(v));
  }

  void ReadClasses() {
    const auto [begin, end] = Section(1, kClassSentinel, "class");
    BitCursor b(bytes_, begin, end);
    // The last byte may hold only padding bits.
    while (b.end_bit() - b.bit() >= 8 * 8) {
      const int number = b.BS();
      b.BS();  // proxy flags
      b.T();   // application
      b.T();   // C++ name
      ClassInFile cls;
      cls.dxf_name = b.T();
      b.B();  // was a zombie
      const int item = b.BS();
      cls.entity = item == 0x1F2;
      if (number < kFirstClass || number > 0x7FFF) FailDwg(platform::FormatC("DWG broken: a class is numbered %d", number));
      classes_[number] = cls;
    }
  }

  void ReadObjectMap() {
    const Locator& l = locators_[2];
    ByteCursor c(bytes_, l.seeker, l.seeker + l.size);
    for (;;) {
      // Each section counts its handles and places from zero again.
      std::uint64_t handle = 0;
      const std::size_t start = c.pos();
      const std::size_t size = (static_cast<std::size_t>(c.U8()) << 8) | c.U8();
      if (size <= 2) break;
      if (size > 2040) FailDwg(platform::FormatC("DWG broken at byte %zu: an object map section of %zu bytes", start, size));
      ByteCursor part(bytes_, c.pos(), c.pos() + size - 2);
      if (part.end() != c.pos() + size - 2) throw DwgBytesEnd{start, bytes_.size()};
      std::int64_t location = 0;
      while (part.left() > 0) {
        handle += static_cast<std::uint64_t>(ReadModularChar(&part, false));
        location += ReadModularChar(&part, true);
        if (location < 0 || static_cast<std::size_t>(location) >= bytes_.size())
          FailDwg(platform::FormatC("DWG broken: the object map places handle %llX outside the file",
                                 static_cast<unsigned long long>(handle)));
        places_[handle] = static_cast<std::size_t>(location);
      }
      c.Skip(size - 2);
      const std::size_t crc_at = c.pos();
      const std::uint16_t stored = static_cast<std::uint16_t>((c.U8() << 8) | c.U8());
      if (stored != DwgCrc16(bytes_.substr(start, crc_at - start)))
        FailDwg(platform::FormatC("DWG broken at byte %zu: the check sum of the object map does not match", start));
    }
    if (places_.empty()) FailDwg("DWG broken: the object map is empty");
  }

  // Every object the map places lies whole in the file, with its check
  // sum matching, or is left out; no two sound objects overlap (the map
  // would be wrong, not one object).
  void CheckObjectPlaces() {
    std::vector<std::pair<std::size_t, std::uint64_t>> order;
    order.reserve(places_.size());
    for (const auto& [handle, at] : places_) order.emplace_back(at, handle);
    std::sort(order.begin(), order.end());
    std::size_t previous_end = 0;
    for (const auto& [at, handle] : order) {
      if (at < previous_end)
        FailDwg(platform::FormatC("DWG broken at byte %zu: the object map points into another object", at));
      ByteCursor c(bytes_, at, bytes_.size());
      std::size_t size = 0, data = 0;
      bool sound = false;
      try {
        size = ReadModularShort(&c);
        data = c.pos();
        sound = size <= c.left() && c.left() - size >= 2;
        if (sound) {
          c.Skip(size);
          sound = c.U16() == DwgCrc16(bytes_.substr(at, data + size - at));
        }
      } catch (const DwgBytesEnd&) {
        sound = false;
      }
      if (!sound) {
        LeaveOut(handle, DamagedObjectType(data, size));
        continue;
      }
      previous_end = c.pos();
      ObjectBits o;
      o.at = at;
      o.data = data;
      o.size = size;
      o.handle = handle;
      o.type = DamagedObjectType(data, size);
      const bool read = ReadingObject(handle, o.type, [&] {
        BitCursor b(bytes_, data, data + size);
        o.type = static_cast<std::uint16_t>(b.BS());
        if (r2000_) o.handles_bit = data * 8 + b.RL();
        // Some writers leave an object's own handle behind when they give
        // it a new one; the map's handle is the one other objects name.
        b.H();
      });
      if (read) objects_[handle] = o;
    }
  }

  // The type a damaged object's bits give, as far as they go; -1 when
  // not even that reads.
  int DamagedObjectType(std::size_t data, std::size_t size) const {
    if (data == 0) return -1;
    try {
      BitCursor b(bytes_, data, data + std::min<std::size_t>(size, 4));
      return static_cast<std::uint16_t>(b.BS());
    } catch (const DwgBytesEnd&) {
      return -1;
    }
  }

  // Notes an object left out of the drawing, once.
  void LeaveOut(std::uint64_t handle, int type) {
    if (!left_out_handles_.insert(handle).second) return;
    std::string kind = type < 0 ? std::string() : KindName(type);
    if (kind.empty() && type >= 0 && type < kFirstClass) kind = FixedKindName(type);
    drawing_->left_out.push_back({handle, kind.empty() ? "object" : kind});
  }

  // Runs the reading of one object: an object that cannot be decoded (its
  // bits run out before its fields do, or hold what no writer stores) is
  // left out and noted, and the file's other objects still read. False
  // then.
  template <typename Read>
  bool ReadingObject(std::uint64_t handle, int type, Read read) {
    try {
      read();
      return true;
    } catch (const DwgBytesEnd&) {
    } catch (const ObjectUnreadable&) {
    }
    LeaveOut(handle, type);
    return false;
  }

  bool IsEntity(int type) const {
    if (type < kFirstClass) return IsFixedEntityType(type);
    auto it = classes_.find(type);
    return it != classes_.end() && it->second.entity;
  }
  std::string KindName(int type) const {
    if (type == kLwPolylineFixed) return "LWPOLYLINE";
    if (type < kFirstClass) return std::string(FixedKindName(type));
    auto it = classes_.find(type);
    return it == classes_.end() ? std::string() : it->second.dxf_name;
  }

  // Starts the bits of an object past its common part; for entities the
  // common part goes into *common, with its handle references read.
  BitCursor Open(const ObjectBits& o, EntityCommon* common, std::vector<ExtendedDataRun>* eed = nullptr) {
    BitCursor b(bytes_, o.data, o.data + o.size);
    b.BS();
    if (r2000_) b.RL();
    b.H();
    // Extended data: runs of an application and its bytes.
    for (;;) {
      const int size = static_cast<std::uint16_t>(b.BS());
      if (size == 0) break;
      ExtendedDataRun run;
      run.app = b.H().value;
      for (int k = 0; k < size; ++k) run.bytes.push_back(static_cast<char>(b.RC()));
      if (eed) eed->push_back(std::move(run));
    }
    std::size_t handles_bit = o.handles_bit;
    if (IsEntity(o.type)) {
      if (b.B()) {
        const std::size_t size = b.RL();
        if (size > (b.end_bit() - b.bit()) / 8) FailObject();
        b.SeekBit(b.bit() + size * 8);
      }
      if (!r2000_) handles_bit = o.data * 8 + b.RL();
      EntityCommon& e = *common;
      e.entmode = b.BB();
      e.reactors = b.BL();
      if (!r2000_) e.bylayer_lt = b.B();
      e.nolinks = b.B();
      e.color = b.CMC();
      b.BD();
      if (r2000_) {
        e.ltype_flags = b.BB();
        e.plot_flags = b.BB();
      }
      e.invisible = b.BS();
      if (r2000_) b.RC();
    } else {
      if (!r2000_) handles_bit = o.data * 8 + b.RL();
      common->reactors = b.BL();
    }
    // Handles outside the object, or more reactors than its bits could
    // name, leave nothing of it to trust.
    if (handles_bit > b.end_bit() || handles_bit < b.bit()) FailObject();
    BitCursor h(bytes_, o.data, o.data + o.size);
    h.SeekBit(handles_bit);
    if (common->reactors < 0 || static_cast<std::size_t>(common->reactors) > (h.end_bit() - h.bit()) / 8) FailObject();
    handles_ = h;
    own_ = o.handle;
    if (IsEntity(o.type)) {
      EntityCommon& e = *common;
      if (e.entmode == 0) e.owner = Ref();
      for (int k = 0; k < e.reactors; ++k) Ref();
      Ref();  // extension dictionary
      if (!r2000_) {
        e.layer = Ref();
        if (!e.bylayer_lt && LtypeRefFollows()) e.ltype = Ref();
      }
      if (!e.nolinks) {
        e.prev = Ref();
        e.next = Ref();
      } else {
        e.prev = o.handle - 1;
        e.next = o.handle + 1;
      }
      if (r2000_) {
        e.layer = Ref();
        if (e.ltype_flags == 3) e.ltype = Ref();
        if (e.plot_flags == 3) Ref();
      }
    } else {
      common->owner = Ref();
      for (int k = 0; k < common->reactors; ++k) Ref();
      Ref();
    }
    b.LimitTo(handles_bit);
    return b;
  }
  // The next handle reference of the open object, as the handle it names.
  std::uint64_t Ref() { return handles_.H().Absolute(own_); }

  // Before AC1015 an entity whose line type is not BYLAYER names its line
  // type after its layer. Some writers clear the BYLAYER bit and store no
  // line type all the same (the entity is BYLAYER, as their DXF of it
  // says): what follows is then its links or its own references, which
  // name entities, styles or blocks. A line type's reference names a line
  // type, or is an empty hard pointer.
  bool LtypeRefFollows() {
    const std::size_t at = handles_.bit();
    DwgHandleRef ref;
    try {
      ref = handles_.H();
    } catch (const DwgBytesEnd&) {
      ref.code = -1;
    }
    handles_.SeekBit(at);
    if (ref.code == 5 && ref.value == 0) return true;
    return ref.code >= 0 && Object(ref.Absolute(own_), kLtype) != nullptr;
  }

  // --- Tables.
  static GroupList::Item TextItem(int code, std::string text) {
    GroupList::Item item;
    item.code = code;
    item.text = std::move(text);
    return item;
  }
  static GroupList::Item IntegerItem(int code, std::int64_t value) {
    GroupList::Item item;
    item.code = code;
    item.integer = value;
    return item;
  }
  static GroupList::Item RealItem(int code, double value) {
    GroupList::Item item;
    item.code = code;
    item.real = std::isfinite(value) ? value : 0;
    return item;
  }
  void Variable(const char* name, std::vector<GroupList::Item> items) {
    drawing_->header.variables.push_back({name, {std::move(items)}});
  }
  std::string Convert(std::string_view raw) const { return toolkit::ToCp932(raw, encoding_); }

  // The handles a control object lists, in its order, then its extras
  // (the space blocks, the BYLAYER and BYBLOCK line types). Without a
  // control object that reads, every object of the entries' type, in the
  // order of their handles, and no extras.
  std::vector<std::uint64_t> ControlEntries(int control_type, int entry_type, std::vector<std::uint64_t>* extras,
                                            int extra_count) {
    std::vector<std::uint64_t> list;
    for (const auto& [handle, control] : objects_) {
      if (control.type != control_type) continue;
      const ObjectBits& o = control;
      std::vector<std::uint64_t> more;
      const bool read = ReadingObject(handle, o.type, [&] {
        EntityCommon common;
        BitCursor b = Open(o, &common);
        const int count = b.BL();
        if (count < 0 || static_cast<std::size_t>(count) > objects_.size()) FailObject();
        for (int k = 0; k < count; ++k) list.push_back(Ref());
        for (int k = 0; k < extra_count && extras; ++k) more.push_back(Ref());
      });
      if (read) {
        if (extras) extras->insert(extras->end(), more.begin(), more.end());
        return list;
      }
      list.clear();
      break;
    }
    for (const auto& [handle, o] : objects_)
      if (o.type == entry_type) list.push_back(handle);
    return list;
  }

  // The common part of a table entry: its name and flags.
  TableEntry EntryStart(BitCursor& b, std::uint64_t handle) {
    TableEntry e;
    e.handle = toolkit::HandleFromNumber(handle);
    e.name = Convert(b.T());
    const int flag64 = b.B();
    b.BS();  // xref index
    const int xdep = b.B();
    e.flags = (flag64 ? 64 : 0) | (xdep ? 16 : 0);
    return e;
  }

  const ObjectBits* Object(std::uint64_t handle, int type) const {
    auto it = objects_.find(handle);
    if (it == objects_.end() || it->second.type != type) return nullptr;
    return &it->second;
  }

  void AddTable(const char* kind, int control, int type, int extra_count,
                void (R2000Reader::*read)(BitCursor&, TableEntry*)) {
    toolkit::SymbolTable table{kind, {}};
    std::vector<std::uint64_t> extras;
    std::vector<std::uint64_t> handles = ControlEntries(control, type, &extras, extra_count);
    handles.insert(handles.begin(), extras.begin(), extras.end());
    std::unordered_set<std::uint64_t> seen;
    for (std::uint64_t handle : handles) {
      const ObjectBits* o = Object(handle, type);
      if (!o || !seen.insert(handle).second) continue;
      TableEntry e;
      const bool entry_read = ReadingObject(handle, type, [&] {
        EntityCommon common;
        BitCursor b = Open(*o, &common);
        e = EntryStart(b, handle);
        if (e.name.empty()) return;
        e.groups.items.push_back(TextItem(2, e.name));
        if (read) (this->*read)(b, &e);
      });
      if (!entry_read || e.name.empty()) continue;
      e.groups.items.insert(e.groups.items.begin() + 1, IntegerItem(70, e.flags));
      drawing_->NoteHandle(e.handle);
      table.entries.push_back(std::move(e));
    }
    drawing_->tables.push_back(std::move(table));
  }

  void ReadLayer(BitCursor& b, TableEntry* e) {
    bool off = false;
    if (r2000_) {
      const int values = b.BS();
      if (values & 1) e->flags |= 1;
      off = values & 2;
      if (values & 4) e->flags |= 2;
      if (values & 8) e->flags |= 4;
    } else {
      if (b.B()) e->flags |= 1;
      off = b.B();
      if (b.B()) e->flags |= 2;
      if (b.B()) e->flags |= 4;
    }
    int color = b.CMC();
    if (color < 0) {
      off = true;
      color = -color;
    }
    e->groups.items.push_back(IntegerItem(62, off ? -color : color));
    Ref();  // the xref block
    if (r2000_) Ref();  // plot style
    layer_ltypes_[toolkit::HandleNumber(e->handle)] = Ref();
  }

  void ReadStyle(BitCursor& b, TableEntry* e) {
    const int vertical = b.B();
    const int shapes = b.B();
    e->flags |= (shapes ? 1 : 0) | (vertical ? 4 : 0);
    e->groups.items.push_back(RealItem(40, b.BD()));
    e->groups.items.push_back(RealItem(41, b.BD()));
    e->groups.items.push_back(RealItem(50, DegreesOf(b.BD())));
    e->groups.items.push_back(IntegerItem(71, b.RC()));
    e->groups.items.push_back(RealItem(42, b.BD()));
    e->groups.items.push_back(TextItem(3, Convert(b.T())));
    e->groups.items.push_back(TextItem(4, Convert(b.T())));
  }

  void ReadLtype(BitCursor& b, TableEntry* e) {
    e->groups.items.push_back(TextItem(3, Convert(b.T())));
    const double length = b.BD();
    e->groups.items.push_back(IntegerItem(72, b.RC()));
    const int dashes = b.RC();
    e->groups.items.push_back(IntegerItem(73, dashes));
    e->groups.items.push_back(RealItem(40, length));
    for (int k = 0; k < dashes; ++k) {
      e->groups.items.push_back(RealItem(49, b.BD()));
      b.BS();
      b.RD();
      b.RD();
      b.BD();
      b.BD();
      b.BS();
    }
  }

  // A dimension style's values under the group codes a DXF gives them, in
  // the order the file stores them: before AC1015 the switches first and
  // the arrow blocks by name, from AC1015 the texts first and the arrow
  // blocks by handle.
  void ReadDimStyle(BitCursor& b, TableEntry* e) {
    // A style whose values do not fit its bits keeps its name alone.
    const std::size_t named = e->groups.items.size();
    if (!ReadPassingOver([&] { ReadDimStyleValues(b, e); })) e->groups.items.resize(named);
  }

  void ReadDimStyleValues(BitCursor& b, TableEntry* e) {
    enum Kind { kB, kRC, kBS, kBD, kT };
    struct Field {
      Kind kind;
      int code;
    };
    static constexpr Field kBefore2000[] = {
        {kB, 71},   {kB, 72},   {kB, 73},   {kB, 74},   {kB, 75},   {kB, 76},   {kB, 170},  {kB, 172},
        {kB, 173},  {kB, 174},  {kB, 175},  {kRC, 171}, {kRC, 78},  {kB, 281},  {kB, 282},  {kRC, 283},
        {kRC, 280}, {kRC, 287}, {kB, 288},  {kRC, 284}, {kRC, 285}, {kRC, 286}, {kRC, 77},  {kBS, 270},
        {kBS, 275}, {kBS, 271}, {kBS, 272}, {kBS, 273}, {kBS, 274}, {kBD, 40},  {kBD, 41},  {kBD, 42},
        {kBD, 43},  {kBD, 44},  {kBD, 45},  {kBD, 46},  {kBD, 47},  {kBD, 48},  {kBD, 140}, {kBD, 141},
        {kBD, 142}, {kBD, 143}, {kBD, 144}, {kBD, 145}, {kBD, 146}, {kBD, 147}, {kT, 3},    {kT, 4},
        {kT, 5},    {kT, 6},    {kT, 7},    {kBS, 176}, {kBS, 177}, {kBS, 178},
    };
    static constexpr Field kFrom2000[] = {
        {kT, 3},    {kT, 4},    {kBD, 40},  {kBD, 41},  {kBD, 42},  {kBD, 43},  {kBD, 44},  {kBD, 45},
        {kBD, 46},  {kBD, 47},  {kBD, 48},  {kB, 71},   {kB, 72},   {kB, 73},   {kB, 74},   {kB, 75},
        {kB, 76},   {kBS, 77},  {kBS, 78},  {kBS, 79},  {kBD, 140}, {kBD, 141}, {kBD, 142}, {kBD, 143},
        {kBD, 144}, {kBD, 145}, {kBD, 146}, {kBD, 147}, {kBD, 148}, {kB, 170},  {kBS, 171}, {kB, 172},
        {kB, 173},  {kB, 174},  {kB, 175},  {kBS, 176}, {kBS, 177}, {kBS, 178}, {kBS, 179}, {kBS, 271},
        {kBS, 272}, {kBS, 273}, {kBS, 274}, {kBS, 275}, {kBS, 276}, {kBS, 277}, {kBS, 278}, {kBS, 279},
        {kBS, 280}, {kB, 281},  {kB, 282},  {kBS, 283}, {kBS, 284}, {kBS, 285}, {kBS, 286}, {kB, 288},
        {kBS, 289}, {kBS, 371}, {kBS, 372},
    };
    for (const Field& f : r2000_ ? std::span<const Field>(kFrom2000) : std::span<const Field>(kBefore2000)) {
      switch (f.kind) {
        case kB: e->groups.items.push_back(IntegerItem(f.code, b.B())); break;
        case kRC: e->groups.items.push_back(IntegerItem(f.code, b.RC())); break;
        case kBS: e->groups.items.push_back(IntegerItem(f.code, b.BS())); break;
        case kBD: e->groups.items.push_back(RealItem(f.code, b.BD())); break;
        case kT: e->groups.items.push_back(TextItem(f.code, Convert(b.T()))); break;
      }
    }
    b.B();  // a copy of bit 0 of the flags
    Ref();  // the xref block
    const auto handle_item = [&](int code) {
      if (const std::uint64_t h = Ref())
        e->groups.items.push_back(TextItem(code, platform::FormatC("%llX", static_cast<unsigned long long>(h))));
    };
    handle_item(340);
    if (r2000_)
      for (int code : {341, 342, 343, 344}) handle_item(code);
  }

  void ReadTables() {
    AddTable("LTYPE", kLtypeControl, kLtype, 2, &R2000Reader::ReadLtype);
    AddTable("LAYER", kLayerControl, kLayer, 0, &R2000Reader::ReadLayer);
    AddTable("STYLE", kStyleControl, kStyle, 0, &R2000Reader::ReadStyle);
    AddTable("APPID", kAppIdControl, kAppId, 0, nullptr);
    AddTable("DIMSTYLE", kDimStyleControl, kDimStyle, 0, &R2000Reader::ReadDimStyle);
    EnsureBasics();
    drawing_->InvalidateLookups();
    // Layers name their line types by handle.
    toolkit::SymbolTable* layers = drawing_->FindTable("LAYER");
    for (TableEntry& e : layers->entries) {
      const auto it = layer_ltypes_.find(toolkit::HandleNumber(e.handle));
      std::string name = "CONTINUOUS";
      if (it != layer_ltypes_.end())
        if (const TableEntry* lt = drawing_->FindEntryByHandle("LTYPE", toolkit::HandleFromNumber(it->second)))
          name = lt->name;
      e.groups.items.push_back(TextItem(6, name));
    }
    for (const TableEntry& e : drawing_->FindTable("STYLE")->entries) style_names_[toolkit::HandleNumber(e.handle)] = e.name;
    by_layer_ = drawing_->FindEntryByName("LTYPE", "BYLAYER")->handle;
    by_block_ = drawing_->FindEntryByName("LTYPE", "BYBLOCK")->handle;
    continuous_ = drawing_->FindEntryByName("LTYPE", "CONTINUOUS")->handle;
  }

  void EnsureBasics() {
    toolkit::SymbolTable* ltypes = drawing_->FindTable("LTYPE");
    for (const char* name : {"BYBLOCK", "BYLAYER", "CONTINUOUS"}) {
      drawing_->InvalidateLookups();
      if (drawing_->FindEntryByName("LTYPE", name)) continue;
      TableEntry entry;
      entry.name = name;
      entry.handle = drawing_->NewHandle();
      ltypes->entries.push_back(std::move(entry));
    }
    toolkit::SymbolTable* layers = drawing_->FindTable("LAYER");
    if (layers->entries.empty()) {
      TableEntry e;
      e.name = "0";
      e.handle = drawing_->NewHandle();
      e.groups.items.push_back(TextItem(2, "0"));
      e.groups.items.push_back(IntegerItem(70, 0));
      e.groups.items.push_back(IntegerItem(62, 7));
      layers->entries.push_back(std::move(e));
    }
    drawing_->InvalidateLookups();
  }

  // --- Blocks.
  struct BlockHeader {
    std::string name;
    int flags = 0;
    double base[3] = {0, 0, 0};
    std::uint64_t block = 0, first = 0, last = 0, endblk = 0;
  };

  BlockHeader ReadBlockHeader(const ObjectBits& o) {
    EntityCommon common;
    BitCursor b = Open(o, &common);
    BlockHeader h;
    TableEntry e = EntryStart(b, o.handle);
    h.name = e.name;
    h.flags = e.flags & 16;
    if (b.B()) h.flags |= 1;
    if (b.B()) h.flags |= 2;
    const bool xref = b.B();
    const bool overlaid = b.B();
    if (xref) h.flags |= 4;
    if (overlaid) h.flags |= 8;
    if (r2000_) b.B();  // loaded
    for (double& v : h.base) v = b.BD();
    b.T();  // xref path
    if (r2000_) {
      while (b.RC() != 0) {
      }
      b.T();  // description
      const std::size_t preview = b.BL();
      if (preview > (b.end_bit() - b.bit()) / 8) throw DwgBytesEnd{b.bit() / 8};
    }
    Ref();  // the null handle of xref blocks
    h.block = Ref();
    if (!xref && !overlaid) {
      h.first = Ref();
      h.last = Ref();
    }
    h.endblk = Ref();
    return h;
  }

  void ReadBlocks() {
    std::vector<std::uint64_t> spaces;
    std::vector<std::uint64_t> handles = ControlEntries(kBlockControl, kBlockHeader, &spaces, 2);
    if (spaces.empty()) {
      // Without the block table's own list the spaces are the records of
      // their names.
      std::uint64_t model = 0, paper = 0;
      for (std::uint64_t handle : handles) {
        std::string name;
        const ObjectBits* o = Object(handle, kBlockHeader);
        if (o) ReadingObject(handle, kBlockHeader, [&] { name = toolkit::FoldedName(ReadBlockHeader(*o).name); });
        if (name == "*MODEL_SPACE" && !model) model = handle;
        if (name == "*PAPER_SPACE" && !paper) paper = handle;
      }
      if (model) {
        spaces.push_back(model);
        if (paper) spaces.push_back(paper);
      }
      std::erase_if(handles, [&](std::uint64_t h) { return h == model || h == paper; });
    }
    if (spaces.size() > 0) model_space_ = spaces[0];
    if (spaces.size() > 1) paper_space_ = spaces[1];
    FindOwners();
    std::vector<std::uint64_t> order = handles;
    // Block records the table does not list (the hatch patterns' blocks
    // of AC1012 and AC1014) are blocks all the same.
    {
      std::unordered_set<std::uint64_t> listed(handles.begin(), handles.end());
      listed.insert(spaces.begin(), spaces.end());
      for (const auto& [handle, o] : objects_)
        if (o.type == kBlockHeader && !listed.count(handle)) order.push_back(handle);
    }
    const std::size_t ordinary = order.size();
    for (std::uint64_t s : spaces) order.push_back(s);
    std::unordered_set<std::uint64_t> seen;
    struct Found {
      BlockHeader header;
      toolkit::BlockEntry block;
      bool space = false;
    };
    std::vector<Found> found;
    int layouts = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const ObjectBits* o = Object(order[i], kBlockHeader);
      if ((!o && i < ordinary) || !seen.insert(order[i]).second) continue;
      Found f;
      if (!o || !ReadingObject(order[i], kBlockHeader, [&] { f.header = ReadBlockHeader(*o); })) {
        // A space whose record does not read still holds the entities
        // that name it as their owner; any other block goes with its record.
        if (i < ordinary) continue;
        f.header = BlockHeader();
        f.header.name = order[i] == spaces[0] ? "*MODEL_SPACE" : "*PAPER_SPACE";
      }
      const BlockHeader& h = f.header;
      toolkit::BlockEntry& block = f.block;
      block.handle = toolkit::HandleFromNumber(order[i]);
      block.name = h.name;
      block.flags = h.flags;
      for (int k = 0; k < 3; ++k) block.base[k] = h.base[k];
      const std::string folded = toolkit::FoldedName(h.name);
      const bool paper_extra = spaces.size() > 1 && order[i] == spaces[1];
      f.space = i >= ordinary || folded == "*MODEL_SPACE" || (folded == "*PAPER_SPACE" && paper_extra);
      // The paper space of a layout other than the current one is a block
      // of its own, numbered as a DXF numbers them.
      // Before AC1015 a second paper space block is left over, not a layout.
      if (!f.space && folded.rfind("*PAPER_SPACE", 0) == 0) {
        if (!r2000_) continue;
        block.name = "*Paper_Space" + std::to_string(layouts++);
      }
      // Anonymous blocks are stored by their kind ("*D", "*U", "*X") alone
      // and named by their place in the block table, as a DXF names them.
      if (!f.space && (h.flags & 1) && h.name.size() == 2 && h.name[0] == '*') block.name += std::to_string(i);
      block_names_[order[i]] = block.name;
      found.push_back(std::move(f));
    }
    for (Found& f : found) {
      const BlockHeader& h = f.header;
      toolkit::BlockEntry& block = f.block;
      current_block_ = &h;
      current_name_ = block.name;
      if (!f.space && h.block) ReadEntity(h.block, &block.entities);
      ReadOwned(toolkit::HandleNumber(block.handle), h.first, &block.entities);
      if (!f.space && h.endblk) ReadEntity(h.endblk, &block.entities);
      drawing_->NoteHandle(block.handle);
      if (f.space) spaces_.push_back(std::move(block));
      else drawing_->blocks.push_back(std::move(block));
    }
    // Model space before paper space, both last.
    std::stable_sort(spaces_.begin(), spaces_.end(), [](const toolkit::BlockEntry& a, const toolkit::BlockEntry& b) {
      return toolkit::FoldedName(a.name) == "*MODEL_SPACE" && toolkit::FoldedName(b.name) != "*MODEL_SPACE";
    });
    for (toolkit::BlockEntry& b : spaces_) {
      if (toolkit::FoldedName(b.name) == "*MODEL_SPACE") b.name = "*MODEL_SPACE";
      else if (toolkit::FoldedName(b.name) == "*PAPER_SPACE") b.name = "*PAPER_SPACE";
      drawing_->blocks.push_back(std::move(b));
    }
    if (!drawing_->FindBlockByName("*MODEL_SPACE")) {
      toolkit::BlockEntry model;
      model.name = "*MODEL_SPACE";
      drawing_->blocks.push_back(std::move(model));
    }
  }

  // The entities each block, polyline or insert owns, in the order of
  // their handles (the order they were drawn in). Links between entities
  // are not followed: writers leave them pointing at erased entities.
  void FindOwners() {
    for (const auto& [handle, object] : objects_) {
      const ObjectBits& o = object;
      if (!IsEntity(o.type) || o.type == kBlock || o.type == kEndBlk) continue;
      EntityCommon common;
      if (!ReadingObject(handle, o.type, [&] { Open(o, &common); })) continue;
      std::uint64_t owner = common.owner;
      if (common.entmode == 2) owner = model_space_;
      if (common.entmode == 1) owner = paper_space_;
      owned_[owner].push_back(handle);
    }
  }

  // The entities `owner` holds: along their links from `first` while
  // they lead to its own entities, then any the links missed, by handle.
  void ReadOwned(std::uint64_t owner, std::uint64_t first, EntityList* list) {
    const auto it = owned_.find(owner);
    if (it == owned_.end()) return;
    const std::vector<std::uint64_t> handles = it->second;
    const std::unordered_set<std::uint64_t> mine(handles.begin(), handles.end());
    std::unordered_set<std::uint64_t> read;
    std::uint64_t end = 0;
    for (std::uint64_t h = first; h && mine.count(h) && read.insert(h).second;) {
      if (Object(h, kSeqEnd)) {
        end = h;
        break;
      }
      h = ReadEntity(h, list);
    }
    for (std::uint64_t h : handles) {
      if (read.count(h)) continue;
      if (Object(h, kSeqEnd)) end = h;
      else ReadEntity(h, list);
    }
    if (end) ReadEntity(end, list);
  }

  // What one entity's reading found beside the entity: the handle of the
  // entity after it and, for one with children, the first child and the
  // SEQEND.
  struct EntityRead {
    std::uint64_t next = 0, first_child = 0, seqend = 0;
    bool added = false;
  };

  // Reads one entity into `list`, then its children; the handle of the
  // entity after it, or 0. An entity that cannot be decoded is left out
  // with whatever it had added.
  std::uint64_t ReadEntity(std::uint64_t handle, EntityList* list) {
    auto it = objects_.find(handle);
    if (it == objects_.end()) return 0;
    const ObjectBits& o = it->second;
    if (!IsEntity(o.type)) return 0;
    if (++entities_read_ > objects_.size()) FailDwg("DWG broken: entities are linked in a loop");
    const std::size_t groups = drawing_->groups.size();
    EntityRead read;
    if (!ReadingObject(handle, o.type, [&] { read = DecodeEntity(o, handle, list); })) {
      drawing_->groups.resize(groups);
      return 0;
    }
    if (read.added && (read.first_child || read.seqend) && nesting_ < 2) {
      // The children in their order, their SEQEND last.
      ++nesting_;
      ReadOwned(handle, read.first_child, list);
      --nesting_;
    }
    return read.next;
  }

  EntityRead DecodeEntity(const ObjectBits& o, std::uint64_t handle, EntityList* list) {
    EntityCommon common;
    std::vector<ExtendedDataRun> extended;
    BitCursor b = Open(o, &common, &extended);
    Entity entity;
    toolkit::EntityHeader& head = entity.header;
    head.handle = toolkit::HandleFromNumber(handle);
    drawing_->NoteHandle(head.handle);
    head.layer = toolkit::HandleFromNumber(common.layer);
    if (!drawing_->FindEntryByHandle("LAYER", head.layer)) head.layer = drawing_->FindTable("LAYER")->entries.front().handle;
    head.color = common.color;
    if (common.invisible & 1) head.flags |= 4;
    head.paper_space = common.entmode == 1;
    head.linetype = by_layer_;
    if (r2000_) {
      if (common.ltype_flags == 1) head.linetype = by_block_;
      if (common.ltype_flags == 2) head.linetype = continuous_;
    }
    if (common.ltype)
      if (const TableEntry* lt = drawing_->FindEntryByHandle("LTYPE", toolkit::HandleFromNumber(common.ltype)))
        head.linetype = lt->handle;

    GroupOut out(drawing_, &entity);
    std::uint64_t first_child = 0, seqend = 0;
    const bool r2000 = r2000_;
    const auto bd3 = [&](double p[3]) {
      for (int k = 0; k < 3; ++k) p[k] = b.BD();
    };
    const auto text_data = [&](bool attribute) {
      double elevation = 0, ins[2], align[2], oblique = 0, rotation = 0, height, width = 1;
      int generation = 0, halign = 0, valign = 0;
      bool has_align = true;
      std::string value;
      if (r2000) {
        const int df = b.RC();
        if (!(df & 1)) elevation = b.RD();
        ins[0] = b.RD();
        ins[1] = b.RD();
        has_align = !(df & 2);
        if (has_align) {
          align[0] = b.DD(ins[0]);
          align[1] = b.DD(ins[1]);
        }
        b.BE(true, head.extrusion);
        head.thickness = b.BT(true);
        if (!(df & 4)) oblique = b.RD();
        if (!(df & 8)) rotation = b.RD();
        height = b.RD();
        if (!(df & 16)) width = b.RD();
        value = b.T();
        if (!(df & 32)) generation = b.BS();
        if (!(df & 64)) halign = b.BS();
        if (!(df & 128)) valign = b.BS();
      } else {
        elevation = b.BD();
        ins[0] = b.RD();
        ins[1] = b.RD();
        align[0] = b.RD();
        align[1] = b.RD();
        bd3(head.extrusion);
        head.thickness = b.BD();
        oblique = b.BD();
        rotation = b.BD();
        height = b.BD();
        width = b.BD();
        value = b.T();
        generation = b.BS();
        halign = b.BS();
        valign = b.BS();
      }
      out.Point(10, ins[0], ins[1], elevation);
      out.Real(40, height);
      out.Text(1, Convert(value));
      out.Real(50, DegreesOf(rotation));
      out.Real(41, width);
      out.Real(51, DegreesOf(oblique));
      out.Integer(71, generation);
      out.Integer(72, halign);
      if (has_align && (halign != 0 || valign != 0)) out.Point(11, align[0], align[1], elevation);
      out.Integer(attribute ? 74 : 73, valign);
    };
    const auto style_ref = [&]() {
      const auto s = style_names_.find(Ref());
      if (s != style_names_.end()) out.Text(7, s->second);
    };
    int type = o.type;
    int kind = 0;
    switch (type) {
      case kLine: {
        kind = toolkit::kLine;
        double a[3] = {0, 0, 0}, e[3] = {0, 0, 0};
        if (r2000) {
          const bool flat = b.B();
          a[0] = b.RD();
          e[0] = b.DD(a[0]);
          a[1] = b.RD();
          e[1] = b.DD(a[1]);
          if (!flat) {
            a[2] = b.RD();
            e[2] = b.DD(a[2]);
          }
        } else {
          bd3(a);
          bd3(e);
        }
        head.thickness = b.BT(r2000);
        b.BE(r2000, head.extrusion);
        out.Point(10, a);
        out.Point(11, e);
        break;
      }
      case kPoint: {
        kind = toolkit::kPoint;
        double p[3];
        bd3(p);
        head.thickness = b.BT(r2000);
        b.BE(r2000, head.extrusion);
        out.Point(10, p);
        const double angle = b.BD();
        if (angle != 0) out.Real(50, DegreesOf(angle));
        break;
      }
      case kCircle:
      case kArc: {
        kind = type == kCircle ? toolkit::kCircle : toolkit::kArc;
        double p[3];
        bd3(p);
        const double radius = b.BD();
        head.thickness = b.BT(r2000);
        b.BE(r2000, head.extrusion);
        out.Point(10, p);
        out.Real(40, radius);
        if (type == kArc) {
          out.Real(50, DegreesOf(b.BD()));
          out.Real(51, DegreesOf(b.BD()));
        }
        break;
      }
      case kText:
        kind = toolkit::kText;
        text_data(false);
        style_ref();
        break;
      case kAttrib:
      case kAttDef: {
        kind = type == kAttrib ? toolkit::kAttrib : toolkit::kAttDef;
        text_data(true);
        out.Text(2, Convert(b.T()));
        out.Integer(73, b.BS());
        out.Integer(70, b.RC());
        if (type == kAttDef) out.Text(3, Convert(b.T()));
        style_ref();
        break;
      }
      case kBlock:
        kind = toolkit::kBlock;
        b.T();
        out.Text(2, current_name_);
        out.Integer(70, current_block_->flags);
        out.Point(10, current_block_->base);
        break;
      case kEndBlk:
        kind = toolkit::kEndBlk;
        break;
      case kSeqEnd:
        kind = toolkit::kSeqEnd;
        break;
      case kInsert:
      case kMInsert: {
        double p[3], s[3];
        bd3(p);
        if (r2000) {
          switch (b.BB()) {
            case 0:
              s[0] = b.RD();
              s[1] = b.DD(s[0]);
              s[2] = b.DD(s[0]);
              break;
            case 1:
              s[0] = 1;
              s[1] = b.DD(1);
              s[2] = b.DD(1);
              break;
            case 2:
              s[0] = s[1] = s[2] = b.RD();
              break;
            default:
              s[0] = s[1] = s[2] = 1;
          }
        } else {
          bd3(s);
        }
        const double rotation = b.BD();
        bd3(head.extrusion);
        const bool attributes = b.B();
        int cols = 1, rows = 1;
        double cs = 0, rs = 0;
        if (type == kMInsert) {
          cols = b.BS();
          rows = b.BS();
          cs = b.BD();
          rs = b.BD();
        }
        const std::string block = BlockName(Ref());
        // An insert of a block the file lacks shows nothing; it is passed over.
        if (block.empty()) break;
        kind = toolkit::kInsert;
        if (attributes) out.Integer(66, 1);
        out.Text(2, block);
        out.Point(10, p);
        out.Real(41, s[0]);
        out.Real(42, s[1]);
        out.Real(43, s[2]);
        out.Real(50, DegreesOf(rotation));
        if (type == kMInsert) {
          out.Integer(70, cols);
          out.Integer(71, rows);
          out.Real(44, cs);
          out.Real(45, rs);
        }
        if (attributes) {
          first_child = Ref();
          Ref();  // the last
          seqend = Ref();
        }
        break;
      }
      case kVertex2D: {
        kind = toolkit::kVertex;
        const int flags = b.RC();
        double p[3];
        bd3(p);
        double start = b.BD(), end;
        if (start < 0) end = start = -start;
        else end = b.BD();
        const double bulge = b.BD();
        const double tangent = b.BD();
        out.Point(10, p);
        out.Real(40, start);
        out.Real(41, end);
        out.Real(42, bulge);
        out.Integer(70, flags);
        if (flags & 2) out.Real(50, DegreesOf(tangent));
        break;
      }
      case kVertex3D:
      case kVertexMesh:
      case kVertexPFace: {
        kind = toolkit::kVertex;
        const int flags = b.RC();
        double p[3];
        bd3(p);
        out.Point(10, p);
        out.Integer(70, type == kVertex3D ? (flags | 32) : type == kVertexMesh ? (flags | 64) : (flags | 192));
        break;
      }
      case kVertexPFaceFace: {
        kind = toolkit::kVertex;
        out.Point(10, 0, 0, 0);
        out.Integer(70, 128);
        for (int code : {71, 72, 73, 74}) out.Integer(code, b.BS());
        break;
      }
      case kPolyline2D: {
        kind = toolkit::kPolyline;
        const int flags = b.BS();
        const int curve = b.BS();
        const double sw = b.BD(), ew = b.BD();
        head.thickness = b.BT(r2000);
        const double elevation = b.BD();
        b.BE(r2000, head.extrusion);
        out.Integer(66, 1);
        out.Point(10, 0, 0, elevation);
        out.Integer(70, flags);
        out.Real(40, sw);
        out.Real(41, ew);
        if (curve) out.Integer(75, curve);
        first_child = Ref();
        Ref();  // the last
        seqend = Ref();
        break;
      }
      case kPolyline3D: {
        kind = toolkit::kPolyline;
        const int spline = b.RC();
        const int closed = b.RC();
        out.Integer(66, 1);
        out.Point(10, 0, 0, 0);
        out.Integer(70, 8 | (closed & 1) | ((spline & 3) ? 4 : 0));
        first_child = Ref();
        Ref();  // the last
        seqend = Ref();
        break;
      }
      case kPolylinePFace:
      case kPolylineMesh: {
        kind = toolkit::kPolyline;
        out.Integer(66, 1);
        out.Point(10, 0, 0, 0);
        if (type == kPolylinePFace) {
          out.Integer(70, 64);
          out.Integer(71, b.BS());
          out.Integer(72, b.BS());
        } else {
          const int flags = b.BS();
          const int curve = b.BS();
          out.Integer(70, flags | 16);
          for (int code : {71, 72, 73, 74}) out.Integer(code, b.BS());
          if (curve) out.Integer(75, curve);
        }
        first_child = Ref();
        Ref();  // the last
        seqend = Ref();
        break;
      }
      case kSolid:
      case kTrace: {
        kind = type == kSolid ? toolkit::kSolid : toolkit::kTrace;
        head.thickness = b.BT(r2000);
        const double z = b.BD();
        double c[4][2];
        for (auto& p : c) {
          p[0] = b.RD();
          p[1] = b.RD();
        }
        b.BE(r2000, head.extrusion);
        for (int k = 0; k < 4; ++k) out.Point(10 + k, c[k][0], c[k][1], z);
        break;
      }
      case k3DFace: {
        kind = toolkit::k3DFace;
        double c[4][3] = {};
        int invisible = 0;
        if (r2000) {
          const bool no_flags = b.B();
          const bool flat = b.B();
          c[0][0] = b.RD();
          c[0][1] = b.RD();
          if (!flat) c[0][2] = b.RD();
          for (int k = 1; k < 4; ++k)
            for (int d = 0; d < 3; ++d) c[k][d] = b.DD(c[k - 1][d]);
          if (!no_flags) invisible = b.BS();
        } else {
          for (auto& p : c) bd3(p);
          invisible = b.BS();
        }
        for (int k = 0; k < 4; ++k) out.Point(10 + k, c[k]);
        out.Integer(70, invisible);
        break;
      }
      case kEllipse: {
        kind = toolkit::kEllipse;
        double center[3], axis[3];
        bd3(center);
        bd3(axis);
        bd3(head.extrusion);
        out.Point(10, center);
        out.Point(11, axis);
        out.Real(40, b.BD());
        out.Real(41, b.BD());
        out.Real(42, b.BD());
        break;
      }
      case 20: case 21: case 22: case 23: case 24: case 25: case 26:
        kind = toolkit::kDimension;
        ReadDimension(type, b, &out, &head);
        break;
      case kSpline:
        kind = toolkit::kSpline;
        ReadSpline(b, &out);
        break;
      case kMText: {
        kind = toolkit::kMText;
        double p[3], x[3];
        bd3(p);
        bd3(head.extrusion);
        bd3(x);
        const double width = b.BD();
        const double height = b.BD();
        const int attach = b.BS();
        const int direction = b.BS();
        b.BD();
        b.BD();
        const std::string value = b.T();
        out.Point(10, p);
        out.Real(40, height);
        out.Real(41, width);
        out.Integer(71, attach);
        out.Integer(72, direction);
        out.Text(1, Convert(value));
        out.Point(11, x);
        if (r2000) {
          out.Integer(73, b.BS());
          out.Real(44, b.BD());
        }
        style_ref();
        break;
      }
      case kLeader:
        ReadLeader(b, &out, &head);
        kind = toolkit::kLeader;
        break;
      default:
        if (KindName(type) == "LWPOLYLINE") {
          kind = drawing_->ClassType("LWPOLYLINE");
          ReadLwPolyline(b, &out, &head);
        } else if (type == kHatchFixed || KindName(type) == "HATCH") {
          ReadHatch(b, &out, &head);
          kind = drawing_->ClassType("HATCH");
        }
        break;
    }
    SnapExtrusion(head.extrusion);
    if (kind != 0) AppendExtendedData(extended, &out);
    if (kind == toolkit::kDimension && !r2000_) AddAngleFormatOverrides(entity.first_group, &out);
    out.Done();
    EntityRead read;
    read.next = common.next;
    if (kind == 0 || out.bad()) {
      // A kind the layer does not convert is passed over, its groups with it.
      drawing_->groups.resize(entity.first_group);
      return read;
    }
    entity.header.type = kind;
    list->entities.push_back(entity);
    read.added = true;
    read.first_child = first_child;
    read.seqend = seqend;
    return read;
  }

  // A dimension of type 20 (ordinate) to 26 (diameter): the common part,
  // then its definition points, then its style and block.
  void ReadDimension(int type, BitCursor& b, GroupOut* out, toolkit::EntityHeader* head) {
    for (double& e : head->extrusion) e = b.BD();
    const double mid_x = b.RD(), mid_y = b.RD();
    const double elevation = b.BD();
    const int flags1 = b.RC();
    const std::string user_text = b.T();
    const double text_rotation = b.BD();
    const double horizontal = b.BD();
    for (int k = 0; k < 3; ++k) b.BD();  // the block's scale
    b.BD();                             // and rotation
    int attachment = 5, spacing_style = 1;
    double spacing = 1, measurement = 0;
    if (r2000_) {
      attachment = b.BS();
      spacing_style = b.BS();
      spacing = b.BD();
      measurement = b.BD();
    }
    const double clone_x = b.RD(), clone_y = b.RD();
    static constexpr int kKinds[] = {6, 0, 1, 5, 2, 4, 3};  // types 20 to 26
    int flags = kKinds[type - 20] | ((flags1 & 1) ? 0 : 128) | ((flags1 & 2) ? 32 : 0);
    double p10[3] = {0, 0, 0}, p13[3] = {0, 0, 0}, p14[3] = {0, 0, 0}, p15[3] = {0, 0, 0}, p16[3] = {0, 0, 0};
    double ext_rotation = 0, rotation = 0, leader = 0;
    bool has16 = false, has15 = false, has13 = false, has14 = false, has40 = false, has_rot = false;
    const auto bd3 = [&](double p[3]) {
      for (int k = 0; k < 3; ++k) p[k] = b.BD();
    };
    switch (type) {
      case 20:  // ordinate
        bd3(p10);
        bd3(p13);
        bd3(p14);
        has13 = has14 = true;
        if (b.RC() & 1) flags |= 64;
        break;
      case 21:  // linear
      case 22:  // aligned
        bd3(p13);
        bd3(p14);
        bd3(p10);
        has13 = has14 = true;
        ext_rotation = b.BD();
        if (type == 21) {
          rotation = b.BD();
          has_rot = true;
        }
        break;
      case 23:  // angular by three points
        bd3(p10);
        bd3(p13);
        bd3(p14);
        bd3(p15);
        has13 = has14 = has15 = true;
        break;
      case 24: {  // angular by two lines
        p16[0] = b.RD();
        p16[1] = b.RD();
        p16[2] = elevation;
        has16 = true;
        bd3(p13);
        bd3(p14);
        bd3(p15);
        bd3(p10);
        has13 = has14 = has15 = true;
        break;
      }
      case 26:  // diameter: the far end of the chord first
        bd3(p15);
        bd3(p10);
        leader = b.BD();
        has15 = has40 = true;
        break;
      default:  // radius
        bd3(p10);
        bd3(p15);
        leader = b.BD();
        has15 = has40 = true;
        break;
    }
    const auto dimstyle = Ref();
    const std::string block = BlockName(Ref());
    if (!block.empty()) out->Text(2, block);
    if (const TableEntry* e = drawing_->FindEntryByHandle("DIMSTYLE", toolkit::HandleFromNumber(dimstyle)))
      out->Text(3, e->name);
    out->Point(10, p10);
    out->Point(11, mid_x, mid_y, elevation);
    out->Point(12, clone_x, clone_y, elevation);
    out->Integer(70, flags);
    out->Integer(71, attachment);
    out->Integer(72, spacing_style);
    out->Real(41, spacing);
    if (r2000_) out->Real(42, measurement);
    out->Text(1, Convert(user_text));
    if (text_rotation != 0) out->Real(53, DegreesOf(text_rotation));
    if (horizontal != 0) out->Real(51, DegreesOf(horizontal));
    if (has13) out->Point(13, p13);
    if (has14) out->Point(14, p14);
    if (has15) out->Point(15, p15);
    if (has16) out->Point(16, p16);
    if (has40) out->Real(40, leader);
    if (has_rot) out->Real(50, DegreesOf(rotation));
    if (type == 21 || type == 22) out->Real(52, DegreesOf(ext_rotation));
  }

  // An extrusion a rounding off the Z axis (AC1012 and AC1014 store it as
  // three full doubles: 0.99999999999999989 for 1) is the Z axis, as a DXF
  // text of it reads; the conversion treats any other as a plane of its own.
  static void SnapExtrusion(double e[3]) {
    constexpr double kUlps = 1e-12;
    if (std::fabs(e[0]) < kUlps && std::fabs(e[1]) < kUlps && std::fabs(std::fabs(e[2]) - 1) < kUlps) {
      e[0] = e[1] = 0;
      e[2] = e[2] < 0 ? -1 : 1;
    }
  }

  // Runs the reading of a kind whose layout differs between the programs
  // that write it: an object whose bits run out before its fields do is
  // passed over (its check sum matched, so the file is sound), not fatal.
  template <typename Read>
  static bool ReadPassingOver(Read read) {
    try {
      read();
    } catch (const DwgBytesEnd&) {
      return false;
    }
    return true;
  }

  // A count read from the file, bounded by the bits left (each item takes
  // at least `bits_each`), so that no count can make the reading run long.
  static std::size_t CountOf(BitCursor& b, std::int64_t count, std::size_t bits_each) {
    if (count < 0 || static_cast<std::size_t>(count) > (b.end_bit() - b.bit()) / bits_each)
      throw DwgBytesEnd{b.bit() / 8};
    return static_cast<std::size_t>(count);
  }

  // A hatch with the groups a DXF gives it: its plane, pattern name, fill
  // and associativity, each boundary path (edges, or a polyline) with the
  // count of the objects it follows, the pattern's lines and the seeds.
  void ReadHatch(BitCursor& b, GroupOut* out, toolkit::EntityHeader* head) {
    const double elevation = b.BD();
    for (double& e : head->extrusion) e = b.BD();
    const std::string name = b.T();
    const int solid = b.B();
    const int associative = b.B();
    out->Point(10, 0, 0, elevation);
    out->Text(2, Convert(name));
    out->Integer(70, solid);
    out->Integer(71, associative);
    const std::size_t paths = CountOf(b, b.BL(), 32);
    out->Integer(91, static_cast<std::int64_t>(paths));
    bool derived = false;
    const auto point2 = [&](int code) {
      const double x = b.RD(), y = b.RD();
      out->Real(code, x);
      out->Real(code + 10, y);
    };
    for (std::size_t p = 0; p < paths; ++p) {
      const std::int32_t flags = b.BL();
      out->Integer(92, flags);
      if (flags & 4) derived = true;
      if (flags & 2) {
        const int bulges = b.B();
        const int closed = b.B();
        const std::size_t n = CountOf(b, b.BL(), 128);
        out->Integer(72, bulges);
        out->Integer(73, closed);
        out->Integer(93, static_cast<std::int64_t>(n));
        for (std::size_t k = 0; k < n; ++k) {
          point2(10);
          if (bulges) out->Real(42, b.BD());
        }
      } else {
        const std::size_t edges = CountOf(b, b.BL(), 8);
        out->Integer(93, static_cast<std::int64_t>(edges));
        for (std::size_t k = 0; k < edges; ++k) ReadHatchEdge(b, out);
      }
      out->Integer(97, b.BL());
    }
    out->Integer(75, b.BS());
    out->Integer(76, b.BS());
    if (!solid) {
      out->Real(52, DegreesOf(b.BD()));
      out->Real(41, b.BD());
      out->Integer(77, b.B());
      const std::size_t lines = CountOf(b, b.BS(), 2 * 5);
      out->Integer(78, static_cast<std::int64_t>(lines));
      for (std::size_t k = 0; k < lines; ++k) {
        out->Real(53, DegreesOf(b.BD()));
        for (int code : {43, 44, 45, 46}) out->Real(code, b.BD());
        const std::size_t dashes = CountOf(b, b.BS(), 2);
        out->Integer(79, static_cast<std::int64_t>(dashes));
        for (std::size_t d = 0; d < dashes; ++d) out->Real(49, b.BD());
      }
    }
    if (derived) out->Real(47, b.BD());
    const std::size_t seeds = CountOf(b, b.BL(), 128);
    out->Integer(98, static_cast<std::int64_t>(seeds));
    for (std::size_t k = 0; k < seeds; ++k) point2(10);
  }

  // One edge of a hatch's boundary path: a line, a circular or elliptic
  // arc (angles in degrees) or a spline.
  void ReadHatchEdge(BitCursor& b, GroupOut* out) {
    const int type = b.RC();
    out->Integer(72, type);
    const auto point2 = [&](int code) {
      const double x = b.RD(), y = b.RD();
      out->Real(code, x);
      out->Real(code + 10, y);
    };
    switch (type) {
      case 1:
        point2(10);
        point2(11);
        break;
      case 2:
      case 3:
        point2(10);
        if (type == 3) point2(11);
        out->Real(40, b.BD());
        out->Real(50, DegreesOf(b.BD()));
        out->Real(51, DegreesOf(b.BD()));
        out->Integer(73, b.B());
        break;
      case 4: {
        out->Integer(94, b.BL());
        const int rational = b.B();
        out->Integer(73, rational);
        out->Integer(74, b.B());
        const std::size_t knots = CountOf(b, b.BL(), 2);
        const std::size_t controls = CountOf(b, b.BL(), 128);
        out->Integer(95, static_cast<std::int64_t>(knots));
        out->Integer(96, static_cast<std::int64_t>(controls));
        for (std::size_t k = 0; k < knots; ++k) out->Real(40, b.BD());
        for (std::size_t k = 0; k < controls; ++k) {
          point2(10);
          if (rational) out->Real(42, b.BD());
        }
        break;
      }
      default:
        // No other edge is known: the hatch cannot be placed.
        throw DwgBytesEnd{b.bit() / 8};
    }
  }

  // A leader with the groups a DXF gives it: its style, arrowhead, path
  // and annotation kind, the text box, its points, the annotation it
  // belongs to and its directions.
  void ReadLeader(BitCursor& b, GroupOut* out, toolkit::EntityHeader* head) {
    b.B();
    const int annotation = b.BS();
    const int path = b.BS();
    const std::size_t n = CountOf(b, b.BL(), 6);
    std::vector<std::array<double, 3>> points(n);
    for (auto& p : points)
      for (double& v : p) v = b.BD();
    double origin[3], x_direction[3], block_offset[3], end_offset[3] = {0, 0, 0};
    for (double& v : origin) v = b.BD();
    for (double& e : head->extrusion) e = b.BD();
    for (double& v : x_direction) v = b.BD();
    for (double& v : block_offset) v = b.BD();
    // The offset of the annotation from the end came with the release after
    // AC1012: an AC1012 leader goes on with the style's gap.
    if (version_ != "AC1012")
      for (double& v : end_offset) v = b.BD();
    if (!r2000_) b.BD();  // the style's gap when it was drawn
    const double box_height = b.BD(), box_width = b.BD();
    const int hook_on_x = b.B();
    const int arrowhead = b.B();
    b.BS();  // arrowhead type
    int by_block_color = -1, hook_line = 0;
    if (!r2000_) {
      b.BD();  // the arrowhead size when it was drawn
      b.B();
      b.B();
      b.BS();
      by_block_color = b.BS();
    }
    hook_line = b.B();
    b.B();
    const std::uint64_t annotation_handle = Ref();
    const std::uint64_t dimstyle = Ref();
    if (const TableEntry* e = drawing_->FindEntryByHandle("DIMSTYLE", toolkit::HandleFromNumber(dimstyle)))
      out->Text(3, e->name);
    out->Integer(71, arrowhead);
    out->Integer(72, path);
    out->Integer(73, annotation);
    out->Integer(74, hook_on_x);
    out->Integer(75, hook_line);
    out->Real(40, box_height);
    out->Real(41, box_width);
    out->Integer(76, static_cast<std::int64_t>(n));
    for (const auto& p : points) out->Point(10, p.data());
    if (by_block_color >= 0) out->Integer(77, by_block_color);
    if (annotation_handle)
      out->Text(340, platform::FormatC("%llX", static_cast<unsigned long long>(annotation_handle)));
    out->Point(211, x_direction);
    out->Point(212, block_offset);
    out->Point(213, end_offset);
  }

  // The extended data of an entity after its own groups, as a DXF gives
  // it: each application's name (1001), then its items, the strings in the
  // drawing's code page, handles in hexadecimal, a layer by its name. A run
  // of an application the file does not list is left out; an item of a
  // code no writer stores ends its run (what follows cannot be placed).
  void AppendExtendedData(const std::vector<ExtendedDataRun>& runs, GroupOut* out) {
    for (const ExtendedDataRun& run : runs) {
      const TableEntry* app = drawing_->FindEntryByHandle("APPID", toolkit::HandleFromNumber(run.app));
      if (!app) continue;
      out->Text(1001, app->name);
      const std::size_t first = drawing_->groups.size();
      AppendExtendedItems(run.bytes, out);
      if (toolkit::FoldedName(app->name) == "ACAD") KeepNamedGroups(first);
    }
  }

  // The "ACAD" application's run holds, beside its named groups (a name
  // such as "DSTYLE" and the items between its braces), notes its writer
  // leaves for later versions of itself: values to carry over ("RTLwPs",
  // "RTMaterial" and their items) and the "MTEXTBEGIN" .. "MTEXTEND" run.
  // Those versions take them back as the entity's own properties and no
  // DXF gives them, so only the named groups are kept; a run left empty
  // goes with its application's name.
  void KeepNamedGroups(std::size_t first) {
    std::vector<toolkit::Group>& g = drawing_->groups;
    const auto is = [&](std::size_t i, std::string_view brace) {
      return i < g.size() && g[i].code == 1002 && drawing_->TextOf(g[i]) == brace;
    };
    std::size_t kept = first;
    int depth = 0;
    bool named = false;
    for (std::size_t i = first; i < g.size(); ++i) {
      bool keep = depth > 0;
      if (is(i, "{")) {
        keep = depth > 0 || named;
        if (keep) ++depth;
      } else if (is(i, "}")) {
        if (depth > 0) --depth;
      } else if (depth == 0 && g[i].code == 1000 && is(i + 1, "{")) {
        keep = true;
      }
      named = depth == 0 && keep && g[i].code == 1000;
      if (keep) g[kept++] = g[i];
    }
    g.resize(kept == first ? first - 1 : kept);
  }

  // An angular dimension of AC1012 or AC1014 shows its angle with the
  // decimals and zero suppression of its lengths (DIMDEC, DIMZIN): those
  // versions keep no angular ones. Later versions do (DIMADEC, DIMAZIN) and
  // give such a dimension overrides of them that keep it as it was drawn,
  // so a DXF of the drawing holds them; the dimension gets them here too,
  // among its style's overrides in the order of their codes.
  void AddAngleFormatOverrides(std::uint32_t first_group, GroupOut* out) {
    std::vector<toolkit::Group>& g = drawing_->groups;
    const std::size_t size = g.size();
    const auto text = [&](std::size_t i) { return drawing_->TextOf(g[i]); };
    std::size_t xdata = first_group;
    while (xdata < size && g[xdata].code != 1001) ++xdata;
    int kind = -1;
    const TableEntry* style = nullptr;
    for (std::size_t i = first_group; i < xdata; ++i) {
      if (g[i].code == 70 && kind < 0) kind = static_cast<int>(g[i].integer & 7);
      if (g[i].code == 3) style = drawing_->FindEntryByName("DIMSTYLE", text(i));
    }
    if (kind != 2 && kind != 5) return;
    // The style's overrides: the pairs between the braces after "DSTYLE"
    // in the ACAD application's run.
    std::size_t open = size, close = size;
    bool in_acad = false;
    for (std::size_t i = xdata; i < size; ++i) {
      if (g[i].code == 1001) in_acad = toolkit::FoldedName(text(i)) == "ACAD";
      if (in_acad && open == size && g[i].code == 1000 && text(i) == "DSTYLE" && i + 1 < size && g[i + 1].code == 1002)
        open = i + 1;
      if (open != size && i > open && g[i].code == 1002) {
        close = i;
        break;
      }
    }
    std::vector<std::pair<toolkit::Group, toolkit::Group>> pairs;
    if (open != size) {
      if (close == size) return;
      for (std::size_t i = open + 1; i + 1 < close; i += 2) pairs.emplace_back(g[i], g[i + 1]);
    }
    const auto value_of = [&](int code, std::int64_t fallback) {
      for (const auto& [key, value] : pairs)
        if (key.code == 1070 && key.integer == code && value.code == 1070) return value.integer;
      return style ? style->groups.Integer(code, fallback) : fallback;
    };
    for (const auto& [key, value] : pairs)
      if (key.integer == 79 || key.integer == 179) return;
    const std::int64_t zin = value_of(78, 0);
    const std::pair<int, std::int64_t> added[] = {{79, ((zin & 4) ? 1 : 0) | ((zin & 8) ? 2 : 0)},
                                                  {179, value_of(271, 4)}};
    for (const auto& override : added) {
      const int code = override.first;
      toolkit::Group key, v;
      key.code = v.code = 1070;
      key.integer = code;
      v.integer = override.second;
      const auto at = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first.integer > code; });
      pairs.insert(at, {key, v});
    }
    // The run rewritten: what came before the braces, the braces with the
    // pairs, what came after them; a dimension without overrides gets a run.
    std::vector<toolkit::Group> tail(g.begin() + static_cast<std::ptrdiff_t>(xdata), g.end());
    g.resize(xdata);
    if (open == size) {
      out->Text(1001, "ACAD");
      out->Text(1000, "DSTYLE");
      out->Text(1002, "{");
    } else {
      g.insert(g.end(), tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(open - xdata + 1));
    }
    for (const auto& [key, value] : pairs) {
      g.push_back(key);
      g.push_back(value);
    }
    if (open == size) {
      out->Text(1002, "}");
      g.insert(g.end(), tail.begin(), tail.end());
    } else {
      g.insert(g.end(), tail.begin() + static_cast<std::ptrdiff_t>(close - xdata), tail.end());
    }
  }

  // The items of one run, each a code byte (the group code less 1000) and
  // its value.
  void AppendExtendedItems(std::string_view bytes, GroupOut* out) {
    ByteCursor x(bytes, 0, bytes.size());
    try {
      while (x.left() > 0) {
        const int code = x.U8();
        switch (code) {
          case 0: {
            const std::size_t length = x.U8();
            x.U16();  // the string's own code page: the drawing's is used
            out->Text(1000, Convert(x.Bytes(length)));
            break;
          }
          case 3: {
            const TableEntry* layer =
                drawing_->FindEntryByHandle("LAYER", toolkit::HandleFromNumber(ReadExtendedHandle(&x)));
            out->Text(1003, layer ? layer->name : "0");
            break;
          }
          case 4: {
            const std::string_view chunk = x.Bytes(x.U8());
            std::string hex;
            for (unsigned char c : chunk) hex += platform::FormatC("%02X", c);
            out->Text(1004, std::move(hex));
            break;
          }
          default:
            if (!ReadSharedExtendedItem(code, &x, out)) x.Skip(x.left());
        }
      }
    } catch (const DwgBytesEnd&) {
      // A run cut inside an item keeps the items before it.
    }
  }

  void ReadSpline(BitCursor& b, GroupOut* out) {
    const int scenario = b.BS();
    const int degree = b.BS();
    int flags = 8;
    double knot_tol = 0, ctrl_tol = 0, fit_tol = 0, begin[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    std::vector<double> knots, weights;
    std::vector<std::array<double, 3>> controls, fits;
    bool weighted = false;
    const std::size_t room = (b.end_bit() - b.bit()) / 2;
    if (scenario == 2) {
      fit_tol = b.BD();
      for (double& v : begin) v = b.BD();
      for (double& v : end) v = b.BD();
      const int nfit = b.BL();
      if (nfit < 0 || static_cast<std::size_t>(nfit) > room) throw DwgBytesEnd{b.bit() / 8};
      fits.resize(static_cast<std::size_t>(nfit));
    } else {
      if (b.B()) flags |= 4;
      if (b.B()) flags |= 1;
      if (b.B()) flags |= 2;
      knot_tol = b.BD();
      ctrl_tol = b.BD();
      const int nknots = b.BL();
      const int nctrl = b.BL();
      weighted = b.B();
      if (nknots < 0 || nctrl < 0 || static_cast<std::size_t>(nknots) > room || static_cast<std::size_t>(nctrl) > room)
        throw DwgBytesEnd{b.bit() / 8};
      knots.resize(static_cast<std::size_t>(nknots));
      controls.resize(static_cast<std::size_t>(nctrl));
      for (double& k : knots) k = b.BD();
      for (auto& p : controls) {
        for (double& v : p) v = b.BD();
        if (weighted) weights.push_back(b.BD());
      }
    }
    for (auto& p : fits)
      for (double& v : p) v = b.BD();
    out->Integer(70, flags);
    out->Integer(71, degree);
    out->Integer(72, static_cast<std::int64_t>(knots.size()));
    out->Integer(73, static_cast<std::int64_t>(controls.size()));
    out->Integer(74, static_cast<std::int64_t>(fits.size()));
    out->Real(42, knot_tol);
    out->Real(43, ctrl_tol);
    out->Real(44, fit_tol);
    if (scenario == 2) {
      out->Point(12, begin);
      out->Point(13, end);
    }
    for (double k : knots) out->Real(40, k);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      out->Point(10, controls[i][0], controls[i][1], controls[i][2]);
      if (weighted) out->Real(41, weights[i]);
    }
    for (const auto& p : fits) out->Point(11, p[0], p[1], p[2]);
  }

  void ReadLwPolyline(BitCursor& b, GroupOut* out, toolkit::EntityHeader* head) {
    const int flags = b.BS();
    double width = 0, elevation = 0;
    if (flags & 4) width = b.BD();
    if (flags & 8) elevation = b.BD();
    if (flags & 2) head->thickness = b.BD();
    if (flags & 1) for (double& e : head->extrusion) e = b.BD();
    const std::int32_t count = b.BL();
    const std::int32_t bulges = (flags & 16) ? b.BL() : 0;
    const std::int32_t widths = (flags & 32) ? b.BL() : 0;
    const std::size_t room = (b.end_bit() - b.bit()) / 2;
    if (count < 0 || bulges < 0 || widths < 0 || static_cast<std::size_t>(count) > room ||
        static_cast<std::size_t>(bulges) > room || static_cast<std::size_t>(widths) > room)
      throw DwgBytesEnd{b.bit() / 8};
    std::vector<double> xy(2 * static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      if (r2000_ && i > 0) {
        xy[2 * i] = b.DD(xy[2 * i - 2]);
        xy[2 * i + 1] = b.DD(xy[2 * i - 1]);
      } else {
        xy[2 * i] = b.RD();
        xy[2 * i + 1] = b.RD();
      }
    }
    std::vector<double> bulge(static_cast<std::size_t>(bulges));
    for (double& v : bulge) v = b.BD();
    std::vector<double> width_pairs(2 * static_cast<std::size_t>(widths));
    for (double& v : width_pairs) v = b.BD();
    out->Integer(90, count);
    out->Integer(70, ((flags & 512) ? 1 : 0) | ((flags & 256) ? 128 : 0));
    out->Real(43, width);
    if (flags & 8) out->Real(38, elevation);
    for (std::int32_t i = 0; i < count; ++i) {
      out->Real(10, xy[2 * i]);
      out->Real(20, xy[2 * i + 1]);
      if (i < widths) {
        out->Real(40, width_pairs[2 * i]);
        out->Real(41, width_pairs[2 * i + 1]);
      }
      if (i < bulges) out->Real(42, bulge[i]);
    }
  }

  std::string BlockName(std::uint64_t handle) const {
    auto it = block_names_.find(handle);
    return it != block_names_.end() ? it->second : std::string();
  }

  void Finish() {
    for (toolkit::BlockEntry& block : drawing_->blocks)
      if (toolkit::IsNullHandle(block.handle)) block.handle = drawing_->NewHandle();
    drawing_->InvalidateLookups();
  }

  std::string_view bytes_;
  std::string_view version_;
  bool r2000_;
  DwgDrawing* drawing_;
  toolkit::DxfTextEncoding encoding_;
  Locator locators_[6];
  std::pair<std::size_t, std::size_t> header_{0, 0};
  std::map<int, ClassInFile> classes_;
  std::map<std::uint64_t, std::size_t> places_;
  std::map<std::uint64_t, ObjectBits> objects_;
  BitCursor handles_{std::string_view(), 0, 0};
  std::uint64_t own_ = 0;
  std::unordered_map<std::uint64_t, std::uint64_t> layer_ltypes_;
  std::unordered_map<std::uint64_t, std::string> style_names_, block_names_;
  Handle by_layer_{}, by_block_{}, continuous_{};
  const BlockHeader* current_block_ = nullptr;
  std::string current_name_;
  std::vector<toolkit::BlockEntry> spaces_;
  std::size_t entities_read_ = 0;
  int nesting_ = 0;
  std::uint64_t model_space_ = 0, paper_space_ = 0;
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> owned_;
  std::unordered_set<std::uint64_t> left_out_handles_;
};

}  // namespace

bool ReadDwgR2000(std::string_view bytes, std::string_view version, DwgDrawing* drawing, DwgError* error) {
  return RunDwgReader([&] { R2000Reader(bytes, version, drawing).Read(); }, bytes.size(), error);
}

}  // namespace exchange::dwg::binary
