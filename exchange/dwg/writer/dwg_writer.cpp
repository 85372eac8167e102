/*
 * Converts the document's primitives into the tables, blocks and entities of the drawing held by
 * the session. Run loads the settings, builds the name tables, lets the option sheet edit them,
 * and then fills the drawing: header, layers, styles, blocks and last model space.
 * ConvertPrimitive picks the conversion by record type, and AddAll is where finished groups become
 * entities and are counted. Layers and line types are created on first use by LayerHandle and
 * LinetypeHandle, which remember the handles by number for the rest of the run. Block names must
 * be final before a reference is converted, since references are resolved through the name tables.
 */
#include "exchange/dwg/writer/dwg_writer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "document/attribute_tables.h"
#include "document/block_table.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/writer/dwg_out_sheet.h"
#include "fileio/file_hooks.h"
#include "geometry/record_walk.h"
#include "geometry/settings_values.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"

namespace exchange::dwg {
namespace {

using toolkit::GroupValue;
namespace f = geometry::fields;

constexpr int kBlockNameOffset = 32;  // of the OBJ_BLOCK head
constexpr int kLayerZero = 255;  // the file's layer "0"
constexpr char kSection[] = "DWGWrite";

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The y and z codes follow from the x code: 10 gives 10, 20, 30 and 11 gives 11, 21, 31.
std::vector<GroupValue> PointGroups(int code, double x, double y, double z) {
  return {GroupValue::Real(code, x), GroupValue::Real(code + 10, y), GroupValue::Real(code + 20, z)};
}

// The integer settings by key.
struct IntSetting {
  const char* key;
  int DwgWriteSettings::*field;
};
// Loading and saving both walk this list, so a row added here is read and written without further
// code. The exception is "bRemoveSpace", which SaveDwgWriteSettings leaves out.
constexpr IntSetting kIntSettings[] = {
    {"DwgVersion", &DwgWriteSettings::version},
    {"nLayerName", &DwgWriteSettings::layer_name},
    {"nLayerOut", &DwgWriteSettings::layer_out},
    {"bLTypeDefACAD", &DwgWriteSettings::ltype_def_acad},
    {"bTextFit", &DwgWriteSettings::text_fit},
    {"bBlockExplode", &DwgWriteSettings::block_explode},
    {"nBigFont", &DwgWriteSettings::big_font},
    {"nBlockName", &DwgWriteSettings::block_name},
    {"bUseByLayerColor", &DwgWriteSettings::use_by_layer_color},
    {"bUseByLayerLType", &DwgWriteSettings::use_by_layer_ltype},
    {"bRemoveSpace", &DwgWriteSettings::remove_space},
    {"bDivHoleTri", &DwgWriteSettings::div_hole_tri},
    {"bDivPolyTri", &DwgWriteSettings::div_poly_tri},
    {"bDivConcavedTri", &DwgWriteSettings::div_concaved_tri},
    {"bDimLineToDim", &DwgWriteSettings::dim_line_to_dim},
    {"nDimMoveTextWidthLine", &DwgWriteSettings::dim_move_text_width_line},
    {"bDimTextVertical", &DwgWriteSettings::dim_text_vertical},
};
constexpr char kItalicKey[] = "angleItalicObliq";

// Sets the first group of `code` of a table entry, or adds it.
void SetEntryGroup(toolkit::TableEntry* entry, const GroupValue& value) {
  for (toolkit::GroupList::Item& item : entry->groups.items)
    if (item.code == value.code) {
      // All three value fields are replaced, so nothing of the old value is left whichever form
      // the code has. Later groups with the same code are not touched.
      item.real = value.real;
      item.integer = value.integer;
      item.text = value.text;
      return;
    }
  entry->groups.items.push_back({value.code, value.real, value.integer, value.text});
}

}  // namespace

// The defaults of DwgWriteSettings serve as fallback for missing keys. Of the integers only the
// version is held to a range here: a stored 7 becomes 3, which is AC1014.
DwgWriteSettings LoadDwgWriteSettings(const platform::Profile& profile) {
  DwgWriteSettings s;
  for (const IntSetting& setting : kIntSettings)
    s.*setting.field = profile.GetInt(kSection, setting.key, s.*setting.field);
  // AC1015 and later are never written.
  s.version = std::clamp(s.version, 0, 3);
  // Angles from -45 to 45 are taken, both ends included. An empty text, "abc" or "60" gives 15.
  double italic = 15.0;
  const std::string text = profile.GetString(kSection, kItalicKey, "");
  if (!text.empty() && platform::ParseDoubleExact(text, &italic) && italic >= -45 && italic <= 45)
    s.italic_oblique = italic;
  else
    s.italic_oblique = 15.0;
  return s;
}

// "bRemoveSpace" is read but not written back, so a change of it in the option sheet holds for
// this save only. The key is compared as a string_view to compare characters, not pointers.
void SaveDwgWriteSettings(platform::Profile* profile, const DwgWriteSettings& settings) {
  for (const IntSetting& setting : kIntSettings)
    if (std::string_view(setting.key) != "bRemoveSpace")
      profile->WriteInt(kSection, setting.key, settings.*setting.field);
  profile->WriteString(kSection, kItalicKey, settings_values::DoubleText(settings.italic_oblique));
}

const char* DxfVersionName(int version) {
  static constexpr const char* kNames[] = {"AC1006", "AC1009", "AC1012", "AC1014"};
  return kNames[std::clamp(version, 0, 3)];
}

int FileColorOfDrawingColor(int color) {
  // Has to come before the next test, which would turn 255 into 7 as it does 253 and 254.
  if (color == 255) return 0;  // BYBLOCK
  if (color > 252) return 7;
  return DefaultFileColor(color);
}

// Layer 12 named "WALL" gives "12" in mode 0, "WALL" in mode 1 and "12_WALL" in mode 2. Without a
// name it is "12" in every mode, so the result is never empty.
std::string LayerOutputName(int layer, const std::string& name, int mode) {
  if (mode == 1 && !name.empty()) return name;
  if (mode == 2 && !name.empty()) return std::to_string(layer) + "_" + name;
  return std::to_string(layer);
}

// Gives a name for every number: 0 or less is CONTINUOUS, 3 is DOT, 7 is "VELMOR07".
std::string FileLinetypeName(int linetype) {
  if (linetype <= 1) return "CONTINUOUS";
  if (linetype <= 5) return StandardLinetypeName(linetype);
  return platform::FormatC("VELMOR%02d", linetype);
}

// Returns 1 at the first character the version cannot take and 0 if there is none, so an empty
// name passes. "A-1" passes for every version; "A 1" fails for every version because of the space.
int CheckName(std::string_view name, int version) {
  const bool wide = version >= 2;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // A pair is stepped over as a whole, because its second byte may look like an ASCII character
    // such as a backslash. A lead byte at the very end has no partner and goes on to the tests
    // below.
    if (platform::IsCp932LeadByte(c) && i + 1 < name.size()) {
      if (!wide) return 1;
      ++i;
      continue;
    }
    if (c >= 0xA1 && c <= 0xDF) {  // single-byte kana and its punctuation
      if (!wide) return 1;
      continue;
    }
    if (std::isalnum(c) || c == '-' || c == '$' || c == '_') continue;
    return 1;
  }
  return 0;
}

// Returns whether a space was taken out. The double-byte space (81 40) is copied as a pair and
// stays; a name of single-byte spaces alone becomes empty.
bool RemoveSpacesFromName(std::string* name) {
  std::string out;
  bool removed = false;
  for (std::size_t i = 0; i < name->size(); ++i) {
    const unsigned char c = static_cast<unsigned char>((*name)[i]);
    if (platform::IsCp932LeadByte(c) && i + 1 < name->size()) {
      out += (*name)[i];
      out += (*name)[++i];
    } else if (c == ' ') {
      removed = true;
    } else {
      out += (*name)[i];
    }
  }
  *name = std::move(out);
  return removed;
}

// The bulge is the tangent of a quarter of the swept angle, positive for counterclockwise. 0 to 90
// degrees gives tan 22.5 = 0.414, and a half circle gives 1.
double ArcBulge(double sdeg, double edeg, bool reversed) {
  double s = sdeg * M_PI / 180, e = edeg * M_PI / 180;
  // An arc across 0 degrees ends below its start: 270 to 0 becomes 270 to 360, a sweep of 90.
  // Equal angles are not raised and give a bulge of 0.
  if (e < s) e += 2 * M_PI;
  const double bulge = std::tan((e - s) / 4);
  return reversed ? -bulge : bulge;
}

// Translates plain text to MTEXT codes: a carriage return becomes \P, and backslashes and braces
// get a backslash before them, so "a{b" becomes "a\{b".
std::string MTextContents(std::string_view cp932) {
  std::string contents;
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const char c = cp932[i];
    // The second byte of a pair can be 5C, the backslash, or a brace. Copying both bytes here
    // keeps them from being escaped, which would break the character.
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < cp932.size()) {
      contents += c;
      contents += cp932[++i];
    } else if (c == '\r') {
      contents += "\\P";
    } else {
      if (c == '\\' || c == '{' || c == '}') contents += '\\';
      contents += c;
    }
  }
  return contents;
}

// Needs a session with a drawing; Run tests for both before it calls anything that comes here.
toolkit::DwgDrawing& CDwgWriter::Drawing() const {
  return *static_cast<CDwgSession*>(session_)->drawing();
}

std::string CDwgWriter::FittedUniqueName(const std::string& name,
                                         const std::function<bool(const std::string&)>& taken) const {
  // Release 12 and before hold a table name in 31 bytes: a longer one
  // (a long Japanese layer name with its number before it) is cut at a
  // whole character, and a counter that keeps it apart stays within them.
  constexpr std::size_t kRelease12NameBytes = 31;
  const bool short_names = settings_.version <= 1;
  const auto fitted = [&](const std::string& suffix) {
    if (!short_names) return name + suffix;
    return std::string(platform::TruncateCp932(name, kRelease12NameBytes - suffix.size())) + suffix;
  };
  std::string candidate = fitted("");
  // Each candidate is made from the full name, not from the last candidate, so counters do not
  // pile up. With the 31-byte limit a long name keeps at most 30 bytes before "9" and 29 before
  // "10".
  for (int counter = 1; taken(candidate); ++counter) candidate = fitted(std::to_string(counter));
  return candidate;
}

// The name is free only until another entry is added, so the caller must add its entry before
// asking for the next name.
std::string CDwgWriter::UniqueEntryName(std::string_view table, std::string name) const {
  return toolkit::FoldedName(
      FittedUniqueName(name, [&](const std::string& n) { return Drawing().FindEntryByName(table, n) != nullptr; }));
}

// Creates the LTYPE entry on the first request and returns the remembered handle after that.
// Numbers outside 1-32 count as line type 1.
toolkit::Handle CDwgWriter::LinetypeHandle(int linetype) {
  if (linetype <= 0 || linetype > 32) linetype = 1;
  if (const auto it = linetypes_.find(linetype); it != linetypes_.end()) return it->second;
  // The pattern of the drawing's line type: lengths in hundredths, dashes
  // and gaps in turn, ended by a zero. Without one the line is CONTINUOUS.
  const document::AttributeEntry& entry = doc_->ltype_table()[linetype];
  std::vector<double> pattern;
  for (int i = 0; i < document::ltype_entry::kPatternLength && i < 13; ++i) {
    const int units = entry.Get<std::uint16_t>(document::ltype_entry::kPattern + 2 * i);
    if (units == 0) break;
    // Dashes are positive and gaps negative, as group 49 wants them: 500, 250, 0 gives 5.0 and
    // -2.5.
    pattern.push_back((i % 2 ? -units : units) / 100.0);
  }
  toolkit::DwgDrawing& drawing = Drawing();
  if (pattern.empty()) {
    // CONTINUOUS must already be in the drawing, as the result is used without a test. All line
    // types without a pattern share this one entry, whatever name the tables give them.
    const toolkit::Handle continuous = drawing.FindEntryByName("LTYPE", "CONTINUOUS")->handle;
    linetypes_.emplace(linetype, continuous);
    return continuous;
  }
  std::string name = linetype < static_cast<int>(tables_.linetypes.size()) ? tables_.linetypes[linetype].output : "";
  if (name.empty()) name = FileLinetypeName(linetype);
  name = UniqueEntryName("LTYPE", name);
  // Group 40 is the length of one whole repeat, so gaps count by their size: 5.0 and -2.5 give
  // 7.5. Group 73 is the number of the 49 groups that follow.
  double total = 0;
  for (double dash : pattern) total += std::fabs(dash);
  std::vector<GroupValue> groups = {GroupValue::Text(3, ""), GroupValue::Integer(72, 65),
                                    GroupValue::Integer(73, static_cast<int>(pattern.size())),
                                    GroupValue::Real(40, total)};
  for (double dash : pattern) groups.push_back(GroupValue::Real(49, dash));
  const toolkit::Handle handle =
      toolkit::AddTableEntry(&drawing, "LTYPE", name, 0, groups).handle;
  linetypes_.emplace(linetype, handle);
  return handle;
}

// Creates the LAYER entry on the first request, with its line type, and returns the remembered
// handle after that. Numbers outside 1-254 all end at the file's layer "0".
toolkit::Handle CDwgWriter::LayerHandle(int layer) {
  if (layer <= 0 || layer > kLayerZero) layer = kLayerZero;
  if (const auto it = layers_.find(layer); it != layers_.end()) return it->second;
  const document::AttributeEntry& entry = doc_->layer_table()[layer];
  namespace le = document::layer_entry;
  const int flags = entry.bytes[le::kFlags];
  // The layer table keeps the file's colour numbers, not drawing colours.
  int color = std::clamp<int>(entry.Get<std::uint16_t>(le::kColor), 1, 255);
  // A hidden layer is off: its colour negative. A locked one is locked (4).
  if (flags & le::kHidden) color = -color;
  const int file_flags = (flags & le::kLocked) ? 4 : 0;
  const int linetype = std::max<int>(1, entry.Get<std::uint16_t>(le::kLineType));
  // The layer refers to its line type by name, so the handle is turned back into the entry. Asking
  // for the handle also creates the line type if no one has used it yet.
  const toolkit::TableEntry* ltype = Drawing().FindEntryByHandle("LTYPE", LinetypeHandle(linetype));
  const std::string ltype_name = ltype ? ltype->name : "CONTINUOUS";
  std::string name = "0";
  if (layer != kLayerZero) {
    name = layer < static_cast<int>(tables_.layers.size()) ? tables_.layers[layer].output : "";
    // An empty output name falls back to the layer number, before the search for a free name.
    if (name.empty()) name = std::to_string(layer);
    name = UniqueEntryName("LAYER", name);
  }
  toolkit::TableEntry& added = toolkit::AddTableEntry(
      &Drawing(), "LAYER", name, 0, {GroupValue::Integer(62, color), GroupValue::Text(6, ltype_name)});
  if (layer == kLayerZero) {
    // Layer "0" is there from the start: take the document's settings.
    added.groups.items.clear();
    added.groups.items.push_back({62, 0, color, {}});
    added.groups.items.push_back({6, 0, 0, ltype_name});
  }
  added.flags = file_flags;
  layers_.emplace(layer, added.handle);
  return added.handle;
}

// Fills in what all entities share: layer, colour and line type. Doing so can add a layer and line
// types to the drawing.
toolkit::EntityHeader CDwgWriter::HeaderOf(const geometry::PrimitiveRecord* r) {
  toolkit::EntityHeader header;
  const int layer = r->layer();
  const bool own_layer = layer >= 1 && layer <= 254;
  header.layer = LayerHandle(own_layer ? layer : kLayerZero);
  const document::AttributeEntry& entry = doc_->layer_table()[own_layer ? layer : kLayerZero];
  namespace le = document::layer_entry;
  // Gets the record's own layer number, not the one replaced by layer "0" above.
  header.color = MapColor(r->color(), layer);
  const int ltype = r->ltype();
  const toolkit::DwgDrawing& drawing = Drawing();
  // 255 stands for BYBLOCK. If the drawing has no such entry, the header keeps its initial line
  // type.
  if (ltype == 255) {
    if (const toolkit::TableEntry* by_block = drawing.FindEntryByName("LTYPE", "BYBLOCK"))
      header.linetype = by_block->handle;
  } else if (settings_.use_by_layer_ltype && own_layer &&
             entry.Get<std::uint16_t>(le::kLineType) == ltype) {
    // BYLAYER is used only if the setting is on and the record has the same line type as its own
    // layer. On a layer with type 3, a line of type 3 becomes BYLAYER, while one of type 2 names
    // its line type itself.
    if (const toolkit::TableEntry* by_layer = drawing.FindEntryByName("LTYPE", "BYLAYER"))
      header.linetype = by_layer->handle;
  } else {
    header.linetype = LinetypeHandle(ltype);
  }
  return header;
}

// Writes a run of entities that belong together, all or none. The reals of the whole run are
// tested before the first entity is added, so a bad number in the last one leaves nothing half
// written. Returns 1 if written, 0 if skipped.
int CDwgWriter::AddAll(toolkit::BlockEntry* block, toolkit::EntityHeader header,
                       const std::vector<Pending>& run) {
  for (const Pending& entity : run)
    for (const GroupValue& g : entity.groups)
      if (toolkit::FormOfGroupCode(g.code) == toolkit::GroupForm::kReal && !std::isfinite(g.real)) {
        ++skipped_;
        return 0;
      }
  // An unusable thickness is no reason to lose the entity; it is written flat.
  if (!std::isfinite(header.thickness)) header.thickness = 0;
  for (const Pending& entity : run) {
    header.type = entity.type;
    toolkit::AddEntity(&Drawing(), block, header, entity.groups);
  }
  // Counts the run once, however many entities it has, just as a refused run counts once in
  // skipped_.
  ++written_;
  return 1;
}

// Returns -1 if the record is not to be treated as half of a pair, and the caller then writes it
// as usual. 0 for a record in consumed_ means it is already in the file and must not be written
// again. Otherwise the result is that of WriteLinkedPair.
int CDwgWriter::PairedWrite(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                            const toolkit::EntityHeader& header) {
  if (!settings_.dim_line_to_dim || r->linkno() == 0 || !IsDocumentRecord(r)) return -1;
  // The partner of a pair written before.
  if (consumed_.count(r)) return 0;
  return WriteLinkedPair(r, count, block, header);
}

// Writes one primitive into the given block; count is the number of its records, the head
// included. Returns 0 if nothing was written. Dead records, unknown types and spans that are too
// short give 0 without being counted in skipped_.
int CDwgWriter::ConvertPrimitive(const geometry::PrimitiveRecord* r, int count,
                                 toolkit::BlockEntry* block) {
  if (count < 1 || !geometry::IsLive(*r)) return 0;
  // Made before the type is looked at, so the layer of a live record enters the file even if the
  // record itself is not written.
  toolkit::EntityHeader header = HeaderOf(r);
  const auto add = [&](int type, double thickness, std::vector<GroupValue> groups) {
    header.thickness = thickness;
    return AddAll(block, header, {Pending{type, std::move(groups)}});
  };
  const auto concat = [](std::vector<GroupValue> a, const std::vector<GroupValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  using geometry::Get;
  switch (r->type()) {
    case geometry::OBJ_POINT:
      return add(toolkit::kPoint, 0,
                 PointGroups(10, Get(r, f::point::x), Get(r, f::point::y), Get(r, f::point::h)));
    case geometry::OBJ_LINE: {
      // A result of 0 also ends the case: the line was written with its partner.
      if (const int paired = PairedWrite(r, count, block, header); paired >= 0) return paired;
      const double h = Get(r, f::line::h);
      return add(toolkit::kLine, Get(r, f::line::t),
                 concat(PointGroups(10, Get(r, f::line::x1), Get(r, f::line::y1), h),
                        PointGroups(11, Get(r, f::line::x2), Get(r, f::line::y2), h)));
    }
    case geometry::OBJ_3DLINE:
      // Unlike the flat line above, each end has its own height, and there is no thickness.
      return add(toolkit::kLine, 0,
                 concat(PointGroups(10, Get(r, f::line3d::x1), Get(r, f::line3d::y1), Get(r, f::line3d::z1)),
                        PointGroups(11, Get(r, f::line3d::x2), Get(r, f::line3d::y2), Get(r, f::line3d::z2))));
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: {
      if (count < 2) break;
      const double radius = Get(r, f::circle::r);
      // Written as a negation so that NaN is refused too.
      if (!(radius > 0) || !std::isfinite(radius)) {
        ++skipped_;
        return 0;
      }
      std::vector<GroupValue> groups =
          PointGroups(10, Get(r, f::circle::x), Get(r, f::circle::y), Get(r, f::circle::h));
      groups.push_back(GroupValue::Real(40, radius));
      // A circle ends here; only an arc gets the start and end angles, groups 50 and 51.
      if (r->type() == geometry::OBJ_CIRCLE) return add(toolkit::kCircle, Get(r, f::circle::t), groups);
      groups.push_back(GroupValue::Real(50, Get(r, f::circle::sdeg)));
      groups.push_back(GroupValue::Real(51, Get(r, f::circle::edeg)));
      return add(toolkit::kArc, Get(r, f::circle::t), groups);
    }
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      if (const int paired = PairedWrite(r, count, block, header); paired >= 0) return paired;
      return WriteText(r, count, block, header);
    case geometry::OBJ_BLOCK: {
      if (count < 2) break;
      const std::string name = geometry::GetText(r, {0, kBlockNameOffset, document::kBlockNameSize});
      const toolkit::BlockEntry* target = nullptr;
      // The reference holds the drawing's name for the block. Its index leads to the output name,
      // which WriteBlocks has set to the name really used, so this works only after the first loop
      // there.
      const int index = name.empty() ? -1 : doc_->block_table().Find(name);
      if (index >= 0 && index < static_cast<int>(tables_.blocks.size()))
        target = Drawing().FindBlockByName(tables_.blocks[index].output);
      if (!target) {
        ++skipped_;
        return 0;
      }
      double place[6];
      // The second record holds six doubles from byte 16 on: the insertion point, the x and y
      // scales and the rotation, which go to groups 10-30, 41, 42 and 50.
      for (int k = 0; k < 6; ++k) place[k] = r[1].Get<double>(16 + 8 * k);
      // The z scale is in a third record, present only if it is a CMARK; otherwise it is 1.
      const double zscale = count >= 3 && r[2].type() == geometry::CMARK ? r[2].Get<double>(32) : 1.0;
      if (!AllFinite({place[0], place[1], place[2], place[3], place[4], place[5], zscale}) ||
          place[3] == 0 || place[4] == 0 || zscale == 0) {
        ++skipped_;
        return 0;
      }
      std::vector<GroupValue> groups = {GroupValue::Text(2, target->name)};
      const std::vector<GroupValue> at = PointGroups(10, place[0], place[1], place[2]);
      groups.insert(groups.end(), at.begin(), at.end());
      for (const GroupValue& g : {GroupValue::Real(41, place[3]), GroupValue::Real(42, place[4]),
                                  GroupValue::Real(43, zscale), GroupValue::Real(50, place[5])})
        groups.push_back(g);
      return add(toolkit::kInsert, 0, groups);
    }
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (count < 2) break;
      return WriteEllipse(r, block, header);
    case geometry::OBJ_POLYLINE: {
      // Set in the header directly, because the polyline writers take the header and do not go
      // through add.
      header.thickness = Get(r, f::polyline::t);
      const int kind = Get(r, f::polyline::polyid);
      if (kind == 0) return WritePolyline(r, count, block, header);
      if (kind >= 2 && kind <= 4) return WriteCurvePolyline(r, count, block, header);
      break;  // 1: the polyline generated from a curve, written as the curve
    }
    case geometry::OBJ_3DPOLY:
      return Write3DPolygon(r, count, block, header);
    case geometry::OBJ_3DHOLE:
      return WriteFaceWithHoles(r, count, block);
    case geometry::OBJ_PACKAGE:
      return WritePackage(r, count, block);
    case geometry::OBJ_DIM:
      return WriteDimension(r, count, block, header);
    case geometry::OBJ_LEADER:
      return WriteLeader(r, count, block, header);
    default:
      break;
  }
  return 0;
}

// Sets the header variables and the first viewport from the page settings. Values that are not
// finite are left out, so the drawing keeps what it had for them.
void CDwgWriter::WriteHeader() {
  toolkit::DwgDrawing& drawing = Drawing();
  const char* version = DxfVersionName(settings_.version);
  const document::PageSettings& page = doc_->page_settings();
  // A zero, negative or infinite scale counts as 1, since it is used as a divisor below.
  const double scale = page.drawing_scale > 0 && std::isfinite(page.drawing_scale) ? page.drawing_scale : 1;
  const double* e = doc_->extents();
  const auto point3 = [](double x, double y, double z) {
    return std::vector<GroupValue>{GroupValue::Real(10, x), GroupValue::Real(20, y), GroupValue::Real(30, z)};
  };
  const auto point2 = [](double x, double y) {
    return std::vector<GroupValue>{GroupValue::Real(10, x), GroupValue::Real(20, y)};
  };
  // The paper size in drawing units: paper 420 wide at scale 0.01 covers 42000. $LTSCALE is then
  // 100.
  const double width = page.paper_width / scale, height = page.paper_height / scale;
  // A smallest x above the largest x means there are no extents to write.
  const bool extents_known = AllFinite({e[0], e[1], e[2], e[3], e[4], e[5]}) && e[0] <= e[3];
  toolkit::SetHeaderVariable(&drawing, "$ACADVER", {GroupValue::Text(1, version)});
  toolkit::SetHeaderVariable(&drawing, "$DWGCODEPAGE",
                             {GroupValue::Text(3, settings_.version == 3 ? "ansi_932" : "dos932")});
  if (extents_known) {
    toolkit::SetHeaderVariable(&drawing, "$EXTMIN", point3(e[0], e[1], e[2]));
    toolkit::SetHeaderVariable(&drawing, "$EXTMAX", point3(e[3], e[4], e[5]));
  }
  if (AllFinite({page.paper_origin_x, page.paper_origin_y, width, height})) {
    // The paper's origin is its upper left corner, so the lower limit is the origin's y less the
    // height.
    toolkit::SetHeaderVariable(&drawing, "$LIMMIN", point2(page.paper_origin_x, page.paper_origin_y - height));
    toolkit::SetHeaderVariable(&drawing, "$LIMMAX", point2(page.paper_origin_x + width, page.paper_origin_y));
  }
  toolkit::SetHeaderVariable(&drawing, "$LTSCALE", {GroupValue::Real(40, 1 / scale)});
  toolkit::SetHeaderVariable(&drawing, "$TILEMODE", {GroupValue::Integer(70, 1)});

  // The active viewport shows the paper.
  toolkit::SymbolTable* vports = drawing.FindTable("VPORT");
  if (vports && !vports->entries.empty() && AllFinite({page.paper_origin_x, page.paper_origin_y, width, height}) &&
      page.paper_height > 0) {
    // The first VPORT entry is changed in place: groups 12 and 22 are the centre of the view, 40
    // its height and 41 its width divided by its height, hence the test for a paper height above
    // 0.
    toolkit::TableEntry& active = vports->entries.front();
    SetEntryGroup(&active, GroupValue::Real(12, page.paper_origin_x + width / 2));
    SetEntryGroup(&active, GroupValue::Real(22, page.paper_origin_y - height / 2));
    SetEntryGroup(&active, GroupValue::Real(40, height));
    SetEntryGroup(&active, GroupValue::Real(41, page.paper_width / page.paper_height));
    const double gx = doc_->grid_x(), gy = doc_->grid_y();
    // The grid spacing is used for both snap (14, 24) and grid (15, 25), and only if both
    // directions are positive.
    if (AllFinite({gx, gy}) && gx > 0 && gy > 0) {
      SetEntryGroup(&active, GroupValue::Real(14, gx));
      SetEntryGroup(&active, GroupValue::Real(24, gy));
      SetEntryGroup(&active, GroupValue::Real(15, gx));
      SetEntryGroup(&active, GroupValue::Real(25, gy));
    }
  }
}

// Works in two passes, first all the definitions with their final names, then their contents. Both
// stop at the shorter of the document's block list and the name table.
void CDwgWriter::WriteBlocks() {
  const document::BlockTable& table = doc_->block_table();
  const double origin[3] = {0, 0, 0};
  // Every block first, so that a reference inside a block finds a block
  // defined after it.
  for (int i = 0; i < table.count() && i < static_cast<int>(tables_.blocks.size()); ++i) {
    std::string name = tables_.blocks[i].output;
    if (name.empty()) name = std::to_string(i + 1);
    name = FittedUniqueName(name, [&](const std::string& n) { return Drawing().FindBlockByName(n) != nullptr; });
    // The name really used goes back into the table, because the second pass and the block
    // references look the block up by it.
    tables_.blocks[i].output = toolkit::FoldedName(name);
    toolkit::AddBlock(&Drawing(), tables_.blocks[i].output, 0, origin);
  }
  for (int i = 0; i < table.count() && i < static_cast<int>(tables_.blocks.size()); ++i) {
    const geometry::RecordBuffer* records = table.records(i);
    // A block without records stays defined but empty, so references to it still find it.
    if (!records || records->count() <= 0) continue;
    // Takes the smaller of the records held and the count the block's entry gives, so the walk
    // stays inside the buffer.
    const int used = std::min(records->count(), document::BlockRecordCount(*table.entry(i)));
    // The block list may move while blocks are added: find this one by name.
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records->data(), used))
      ConvertPrimitive(records->data() + p.index, p.count, Drawing().FindBlockByName(tables_.blocks[i].output));
  }
}

// Any other value of layer_out adds nothing here. A layer made here is not made again later, since
// LayerHandle remembers it.
void CDwgWriter::WriteLayers() {
  // Layers in use come as their primitives are written; before them, all
  // others (0) or the named ones (1).
  for (int layer = 1; layer <= 254; ++layer)
    if (settings_.layer_out == 0 || (settings_.layer_out == 1 && !doc_->layer_table()[layer].name().empty()))
      LayerHandle(layer);
}

// Counts what the sheet's question about dimensions depends on. Linked texts are counted apart, as
// they matter only when lines are turned into dimensions.
void CDwgWriter::CountDimensions(const geometry::PrimitiveRecord* records, int used) {
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(records, used)) {
    const geometry::PrimitiveRecord* r = records + p.index;
    const int type = r->type();
    if (type == geometry::OBJ_PACKAGE) {
      // Only plain and block packages are entered; dimensions inside other kinds are not counted.
      const int kind = r->bytes[document::kKindOffset];
      if (kind == document::kPlainPackage || kind == document::kBlockPackage)
        CountDimensions(r + 1, p.count - 1);
    } else if (type == geometry::OBJ_DIM) {
      ++dimensions_;
    } else if ((type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT) && r->linkno() != 0) {
      ++linked_texts_;
    }
  }
}

// Shows the option sheet until its result is accepted. Returns 0 on Cancel, without saving
// settings or tables, and 1 after saving both.
int CDwgWriter::RunSheet() {
  platform::Profile& profile = static_cast<CDwgSession*>(session_)->environment().settings();
  for (;;) {
    // A new sheet each round, over the same settings and tables, so what was confirmed in the last
    // round is shown again.
    CDwgOutSheet sheet(&settings_, &tables_);
    sheet.profile = &profile;
    if (sheet.DoModalSettings() != 1) return 0;
    struct Question {
      int bit, message, page;
    };
    // The order decides which question is asked: with bad block and line type names, 2 | 4 = 6,
    // only the one about blocks comes up, and the sheet returns to the block page.
    static constexpr Question kNameQuestions[] = {{kBadLayerName, kMsgLayerNameUnusable, kLayerTab},
                                                  {kBadBlockName, kMsgBlockNameUnusable, kBlockTab},
                                                  {kBadLinetypeName, kMsgLinetypeNameUnusable, kLinetypeTab},
                                                  {kBadStyleName, kMsgStyleNameUnusable, kFontTab}};
    int message = 0, page = 0;
    if (const int bad = CheckNames(tables_, settings_.version)) {
      for (const Question& q : kNameQuestions)
        if (bad & q.bit) {
          message = q.message;
          page = q.page;
          break;
        }
    } else if (settings_.version <= 1 &&
               (dimensions_ > 0 || (settings_.dim_line_to_dim && linked_texts_ > 0))) {
      // Asked only if all names are usable. The page stays 0, the general page, where the version
      // is chosen.
      message = kMsgDimensionsNeedRelease14;
    }
    // Without a person nobody could set the names again: the drawing is
    // written as answering No writes it, and the question is not asked.
    if (message == 0 || !ui::PersonToAnswer() ||
        platform::UserServices().MessageBox(platform::MessageText(message), {},
                                                            platform::kMbYesNo | platform::kMbIconQuestion) !=
                            platform::kIdYes)
      break;
    // Reached only when the answer is Yes: the next sheet reads this key and opens at the page to
    // be corrected.
    profile.WriteInt("General", "DwgoutDialogPage", page);
  }
  SaveDwgWriteSettings(&profile, settings_);
  SaveOutTables(&profile, tables_);
  return 1;
}

// Returns 0 without a document, session or drawing, or if the sheet is cancelled. Otherwise it
// returns 1, even if some primitives were skipped; skipped_ tells how many.
int CDwgWriter::Run() {
  auto* session = static_cast<CDwgSession*>(session_);
  if (!doc_ || !session || !session->drawing()) return 0;
  // Everything from an earlier run is dropped. The handles in layers_ and linetypes_ belong to the
  // drawing they were made in, and consumed_ would keep pairs from being written.
  written_ = skipped_ = dimensions_ = linked_texts_ = dimension_blocks_ = 0;
  layers_.clear();
  linetypes_.clear();
  arrow_blocks_.fill(false);
  consumed_.clear();
  const ExchangeEnvironment& environment = session->environment();
  if (!own_settings_) settings_ = LoadDwgWriteSettings(environment.settings());
  // Needs the settings, which choose the naming modes. The counts below must also be ready before
  // the sheet, as RunSheet reads them.
  tables_ = BuildOutTables(*doc_, settings_, &environment.settings());
  CountDimensions(doc_->records(), doc_->used_count());
  CollectDimStyles();
  if (environment.show_export_sheet && !fileio::SessionFlags().quiet_open && !RunSheet()) return 0;
  // The conversion shows its progress by primitives of model space.
  std::unique_ptr<ui::ProgressWindow> progress;
  if (environment.ShowsProgress()) {
    progress = environment.make_progress();
    if (progress) progress->OpenProgress(platform::MessageText(kMsgConvertingDrawing));
  }
  // After the sheet, where equal names may have been entered, and before the first table entry, as
  // the entries take their names from these tables.
  MakeNamesUnique(&tables_);
  WriteHeader();
  // The basic line type and layer "0" are set up even if no primitive uses them.
  LinetypeHandle(1);
  LayerHandle(kLayerZero);
  WriteLayers();
  WriteTextStyles();
  WriteDimStyles();
  // Blocks come before model space, because a reference to a block not yet defined would be
  // skipped.
  WriteBlocks();
  const geometry::PrimitiveRecord* records = doc_->records();
  const int used = doc_->used_count();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, used)) {
    if (progress) progress->StepProgress(p.index, used);
    // Model space is asked for again for each primitive, since the block list may move when a
    // conversion adds a block.
    ConvertPrimitive(records + p.index, p.count, &toolkit::SpaceBlock(&Drawing(), false));
  }
  // Done last, when this run has no more entries to look up by name.
  toolkit::UppercaseTableNames(&Drawing());
  if (progress) progress->CloseProgress();
  return 1;
}

}  // namespace exchange::dwg
