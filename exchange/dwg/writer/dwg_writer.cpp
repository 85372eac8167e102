#include "exchange/dwg/writer/dwg_writer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "document/attribute_tables.h"
#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace exchange::dwg {
namespace {

using toolkit::GroupValue;
namespace f = geometry::fields;

constexpr int kBlockNameOffset = 32;  // of the OBJ_BLOCK head
constexpr int kLayerZero = 255;

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

std::vector<GroupValue> PointGroups(int code, double x, double y, double z) {
  return {GroupValue::Real(code, x), GroupValue::Real(code + 10, y), GroupValue::Real(code + 20, z)};
}

// Dash patterns of the standard line types, in drawing units.
std::vector<double> PatternOf(int linetype) {
  switch (linetype) {
    case 1: return {};
    case 2: return {0.5, -0.25};
    case 3: return {0.0, -0.25};
    case 4: return {0.5, -0.25, 0.0, -0.25};
    case 5: return {0.5, -0.25, 0.0, -0.25, 0.0, -0.25};
    default: return {};
  }
}

}  // namespace

int FileColorOfDrawingColor(int color) {
  // The reader takes file colours 1-7 as drawing colours 2, 6, 4, 5, 1, 3, 7.
  static constexpr int kFirst[8] = {7, 5, 1, 6, 3, 4, 2, 7};
  if (color >= 0 && color < 8) return kFirst[color];
  return std::clamp(color, 1, 255);
}

std::string LayerOutputName(int layer, const std::string& name, int mode) {
  if (mode == 1 && !name.empty()) return name;
  if (mode == 2 && !name.empty()) return std::to_string(layer) + "_" + name;
  return std::to_string(layer);
}

std::string FileLinetypeName(int linetype) {
  static constexpr const char* kNames[] = {"CONTINUOUS", "CONTINUOUS", "DASHED",
                                           "DOT",        "DASHDOT",    "DIVIDE"};
  if (linetype >= 0 && linetype <= 5) return kNames[linetype];
  return platform::FormatC("VELMOR%02d", linetype);
}

toolkit::DwgDrawing& CDwgWriter::Drawing() const {
  return *static_cast<CDwgSession*>(session_)->drawing();
}

toolkit::Handle CDwgWriter::LinetypeHandle(int linetype) {
  if (linetype <= 0 || linetype > 255) linetype = 1;
  if (const auto it = linetypes_.find(linetype); it != linetypes_.end()) return it->second;
  std::string name = FileLinetypeName(linetype);
  std::vector<double> pattern = PatternOf(linetype);
  if (linetype > 5) {
    // A line type of the drawing's own: its name and its pattern of
    // hundredths, dashes and gaps in turn, ended by a zero.
    const document::AttributeEntry& entry = doc_->ltype_table()[linetype];
    if (!entry.name().empty()) name = toolkit::FoldedName(entry.name());
    pattern.clear();
    for (int i = 0; i < document::ltype_entry::kPatternLength; ++i) {
      const int units = entry.Get<std::uint16_t>(document::ltype_entry::kPattern + 2 * i);
      if (units == 0) break;
      pattern.push_back((i % 2 ? -units : units) / 100.0);
    }
    if (pattern.size() % 2) pattern.push_back(-pattern.back());
  }
  double total = 0;
  for (double dash : pattern) total += std::fabs(dash);
  std::vector<GroupValue> groups = {GroupValue::Text(3, ""), GroupValue::Integer(72, 65),
                                    GroupValue::Integer(73, static_cast<int>(pattern.size())),
                                    GroupValue::Real(40, total)};
  for (double dash : pattern) groups.push_back(GroupValue::Real(49, dash));
  const toolkit::Handle handle = toolkit::AddTableEntry(&Drawing(), "LTYPE", name, 0, groups).handle;
  linetypes_.emplace(linetype, handle);
  return handle;
}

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
  const toolkit::TableEntry* ltype = Drawing().FindEntryByHandle("LTYPE", LinetypeHandle(linetype));
  const std::string ltype_name = ltype ? ltype->name : "CONTINUOUS";
  std::string name = "0";
  if (layer != kLayerZero) {
    name = LayerOutputName(layer, entry.name(), layer_name_mode_);
    // Unique in the table without regard to case: a counter after the stem.
    const std::string stem = name;
    for (int counter = 1; Drawing().FindEntryByName("LAYER", name); ++counter)
      name = stem + std::to_string(counter);
    name = toolkit::FoldedName(name);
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

int CDwgWriter::ConvertPrimitive(const geometry::PrimitiveRecord* r, int count,
                                 toolkit::BlockEntry* block) {
  toolkit::EntityHeader header;
  header.layer = LayerHandle(r->layer());
  header.linetype = LinetypeHandle(r->ltype());
  header.color = FileColorOfDrawingColor(r->color());
  toolkit::DwgDrawing& drawing = Drawing();
  const auto add = [&](int type, double thickness, const std::vector<GroupValue>& groups) {
    for (const GroupValue& g : groups)
      if (toolkit::FormOfGroupCode(g.code) == toolkit::GroupForm::kReal && !std::isfinite(g.real)) {
        ++skipped_;
        return 0;
      }
    header.type = type;
    header.thickness = std::isfinite(thickness) ? thickness : 0;
    toolkit::AddEntity(&drawing, block, header, groups);
    ++written_;
    return 1;
  };
  const auto concat = [](std::vector<GroupValue> a, const std::vector<GroupValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  using geometry::Get;
  switch (r->type()) {
    case geometry::OBJ_POINT:
      return add(toolkit::kPoint, Get(r, f::point::t),
                 PointGroups(10, Get(r, f::point::x), Get(r, f::point::y), Get(r, f::point::h)));
    case geometry::OBJ_LINE: {
      const double h = Get(r, f::line::h);
      return add(toolkit::kLine, Get(r, f::line::t),
                 concat(PointGroups(10, Get(r, f::line::x1), Get(r, f::line::y1), h),
                        PointGroups(11, Get(r, f::line::x2), Get(r, f::line::y2), h)));
    }
    case geometry::OBJ_3DLINE:
      return add(toolkit::kLine, 0,
                 concat(PointGroups(10, Get(r, f::line3d::x1), Get(r, f::line3d::y1), Get(r, f::line3d::z1)),
                        PointGroups(11, Get(r, f::line3d::x2), Get(r, f::line3d::y2), Get(r, f::line3d::z2))));
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: {
      if (count < 2) break;
      const double radius = Get(r, f::circle::r);
      if (!(radius > 0) || !std::isfinite(radius)) {
        ++skipped_;
        return 0;
      }
      std::vector<GroupValue> groups =
          PointGroups(10, Get(r, f::circle::x), Get(r, f::circle::y), Get(r, f::circle::h));
      groups.push_back(GroupValue::Real(40, radius));
      if (r->type() == geometry::OBJ_CIRCLE) return add(toolkit::kCircle, Get(r, f::circle::t), groups);
      groups.push_back(GroupValue::Real(50, Get(r, f::circle::sdeg)));
      groups.push_back(GroupValue::Real(51, Get(r, f::circle::edeg)));
      return add(toolkit::kArc, Get(r, f::circle::t), groups);
    }
    case geometry::OBJ_BLOCK: {
      if (count < 2) break;
      const std::string name = geometry::GetText(r, {0, kBlockNameOffset, document::kBlockNameSize});
      if (name.empty() || doc_->block_table().Find(name) < 0) {
        ++skipped_;
        return 0;
      }
      double place[6];
      for (int k = 0; k < 6; ++k) place[k] = r[1].Get<double>(16 + 8 * k);
      const double zscale = count >= 3 && r[2].type() == geometry::CMARK ? r[2].Get<double>(32) : 1.0;
      if (!AllFinite({place[0], place[1], place[2], place[3], place[4], place[5], zscale}) ||
          place[3] == 0 || place[4] == 0 || zscale == 0) {
        ++skipped_;
        return 0;
      }
      std::vector<GroupValue> groups = {GroupValue::Text(2, toolkit::FoldedName(name))};
      const std::vector<GroupValue> at = PointGroups(10, place[0], place[1], place[2]);
      groups.insert(groups.end(), at.begin(), at.end());
      for (const GroupValue& g : {GroupValue::Real(41, place[3]), GroupValue::Real(42, place[4]),
                                  GroupValue::Real(43, zscale), GroupValue::Real(50, place[5])})
        groups.push_back(g);
      return add(toolkit::kInsert, 0, groups);
    }
    default:
      break;
  }
  return 0;
}

void CDwgWriter::WriteBlocks() {
  const document::BlockTable& table = doc_->block_table();
  const double origin[3] = {0, 0, 0};
  for (int i = 0; i < table.count(); ++i) {
    const std::string name = toolkit::FoldedName(document::BlockName(*table.entry(i)));
    if (name.empty()) continue;
    toolkit::AddBlock(&Drawing(), name, 0, origin);
    const geometry::RecordBuffer* records = table.records(i);
    if (!records || records->count() <= 0) continue;
    const int used = std::min(records->count(), document::BlockRecordCount(*table.entry(i)));
    // The block list may move while blocks are added: find this one by name.
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records->data(), used))
      ConvertPrimitive(records->data() + p.index, p.count, Drawing().FindBlockByName(name));
  }
}

int CDwgWriter::Run() {
  auto* session = static_cast<CDwgSession*>(session_);
  if (!doc_ || !session || !session->drawing()) return 0;
  written_ = skipped_ = 0;
  layer_name_mode_ = session->environment().settings().GetInt("DWGWrite", "nLayerName", 0);
  LinetypeHandle(1);
  LayerHandle(kLayerZero);
  WriteBlocks();
  const geometry::PrimitiveRecord* records = doc_->records();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, doc_->used_count()))
    ConvertPrimitive(records + p.index, p.count, &toolkit::SpaceBlock(&Drawing(), false));
  return 1;
}

}  // namespace exchange::dwg
