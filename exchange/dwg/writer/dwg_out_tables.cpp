/*
 * Builds the output names and file colours of a save from the document, overlays what the profile
 * keeps, and later checks and separates the names. BuildOutTables fills each list by the naming
 * rules before it reads the stored mappings, and SaveOutTables writes the same keys back. The
 * renaming functions change only the output field, so the drawing name stays available as source
 * and as mapping key. CheckNames only reports, while MakeNamesUnique changes names and has to run
 * after the last edit.
 */
#include "exchange/dwg/writer/dwg_out_tables.h"

#include <algorithm>

#include "document/attribute_tables.h"
#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/writer/dwg_writer.h"
#include "geometry/record_walk.h"
#include "geometry/settings_values.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace exchange::dwg {
namespace {

namespace tf = geometry::fields::text;
constexpr char kSection[] = "DWGWrite";

// Faces are collected in the order of first use. The comparison is exact, so "Arial" and "ARIAL"
// give two styles, which MakeUnique later turns into "Arial" and "ARIAL1". A package is entered by
// walking the records behind its head.
void AddFaces(const geometry::PrimitiveRecord* records, int used, std::vector<DwgOutName>* styles) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, used)) {
    const geometry::PrimitiveRecord* r = records + p.index;
    if (r->type() == geometry::OBJ_PACKAGE) {
      AddFaces(r + 1, p.count - 1, styles);
      continue;
    }
    if ((r->type() != geometry::OBJ_TEXT && r->type() != geometry::OBJ_NUMTEXT) || p.count < 4 ||
        geometry::Get(r, tf::fonttype) == 0)
      continue;
    const std::string face = geometry::GetText(r, tf::facename);
    if (face.empty() || std::any_of(styles->begin(), styles->end(),
                                    [&](const DwgOutName& s) { return s.drawing == face; }))
      continue;
    styles->push_back({static_cast<int>(styles->size()), face, face});
  }
}

std::string WithoutSpaces(std::string name, bool remove) {
  if (remove) RemoveSpacesFromName(&name);
  return name;
}

// Each name is compared with the earlier ones only, so a settled name never changes again. "A",
// "a", "A" become "A", "a1", "A2": the third tries "A1" first, which equals "a1" without regard to
// case. Empty names stay empty and may repeat.
void MakeUnique(std::vector<DwgOutName>* names, bool rename_standard) {
  for (std::size_t i = 0; i < names->size(); ++i) {
    std::string& name = (*names)[i].output;
    if (name.empty()) continue;
    const std::string stem = name;
    int counter = 1;
    if (rename_standard && platform::EqualsCp932NoCase(name, "STANDARD"))
      name = stem + std::to_string(counter++);
    for (std::size_t j = 0; j < i; ++j) {
      if (!platform::EqualsCp932NoCase((*names)[j].output, name)) continue;
      name = stem + std::to_string(counter++);
      // The unsigned wrap is intended: the loop's ++j brings it back to 0. The new name may clash
      // with an entry already passed.
      j = static_cast<std::size_t>(-1);  // compare again from the first
    }
  }
}

// The mappings are keyed by the drawing's line type or face; the key, like
// the output name, is a settings text, in UTF-8.
std::string MappingKey(std::string_view prefix, const DwgOutName& name) {
  return std::string(prefix) + platform::Cp932ToUtf8(name.drawing);
}

// The present output goes in as the default, so the naming rules must have run before. A stored
// text is cut again, as it may be longer than the limit.
void ReadMapping(const platform::Profile& profile, std::string_view prefix, DwgOutName* name) {
  name->output = CutOutputName(
      settings_values::ReadCp932Text(profile, kSection, MappingKey(prefix, *name), name->output));
}

void SaveMapping(platform::Profile* profile, std::string_view prefix, const DwgOutName& name) {
  settings_values::WriteCp932Text(*profile, kSection, MappingKey(prefix, name), name.output);
}

}  // namespace

std::string CutOutputName(std::string_view cp932) {
  return std::string(platform::TruncateCp932(cp932, kOutputNameBytes));
}

const char* StandardLinetypeName(int linetype) {
  static constexpr const char* kNames[] = {"", "CONTINUOUS", "HIDDEN", "DOT", "CENTER", "DIVIDE"};
  return linetype >= 1 && linetype <= 5 ? kNames[linetype] : "";
}

int DefaultFileColor(int color) {
  // Drawing colours 1-7 are blue, red, magenta, green, cyan, yellow, white.
  static constexpr int kFirst[8] = {7, 5, 1, 6, 3, 4, 2, 7};
  // For example blue, 1, becomes 5 and red, 2, becomes 1.
  if (color >= 0 && color < 8) return kFirst[color];
  return std::clamp(color, 1, 252);
}

// The order matters: default names, then the profile's mappings over them, then the removal of
// spaces. The naming calls pass false because the last step also covers stored names.
DwgOutTables BuildOutTables(document::COrvaneDoc& doc, const DwgWriteSettings& settings,
                            const platform::Profile* profile) {
  DwgOutTables t;
  // The position in the list equals the layer number, and the writer indexes the list by it.
  for (int k = 0; k < document::kAttributeTableSize && k < 256; ++k)
    t.layers.push_back({k, doc.layer_table()[k].name(), {}});
  NameLayers(&t, settings.layer_name, false);
  document::BlockTable& blocks = doc.block_table();
  for (int i = 0; i < blocks.count(); ++i) t.blocks.push_back({i + 1, document::BlockName(*blocks.entry(i)), {}});
  NameBlocks(&t, settings.block_name, false);
  for (int k = 0; k <= 32; ++k) t.linetypes.push_back({k, doc.ltype_table()[k].name(), {}});
  ResetLinetypeNames(&t, false);
  // The fixed styles come first, so a text whose face is "VELMOR" adds no second entry.
  t.styles = {{0, "VELMOR", "VELMOR"}, {1, "VEZUDARAZA", "VEZUDARAZA"}};
  AddFaces(doc.records(), doc.used_count(), &t.styles);
  for (int c = 0; c <= 252; ++c) t.colors[c] = DefaultFileColor(c);
  if (profile) {
    // A stored 0 becomes 1 and 300 becomes 255. Colour 0 has no key and keeps its default, 7.
    for (int c = 1; c <= 252; ++c)
      t.colors[c] = std::clamp(profile->GetInt(kSection, platform::FormatC("Color%d", c), t.colors[c]), 1, 255);
    // Nameless line types would all share the bare key "LType:". SaveOutTables skips the same
    // entries.
    for (DwgOutName& ltype : t.linetypes)
      if (ltype.number >= 1 && !ltype.drawing.empty()) ReadMapping(*profile, "LType:", &ltype);
    for (DwgOutName& style : t.styles) ReadMapping(*profile, "Shape:", &style);
  }
  if (settings.remove_space) RemoveSpacesFromNames(&t);
  return t;
}

void SaveOutTables(platform::Profile* profile, const DwgOutTables& tables) {
  for (int c = 1; c <= 252; ++c) profile->WriteInt(kSection, platform::FormatC("Color%d", c), tables.colors[c]);
  for (const DwgOutName& ltype : tables.linetypes)
    if (ltype.number >= 1 && !ltype.drawing.empty())
      SaveMapping(profile, "LType:", ltype);
  for (const DwgOutName& style : tables.styles)
    if (!style.drawing.empty()) SaveMapping(profile, "Shape:", style);
}

void NameLayers(DwgOutTables* tables, int mode, bool remove_space) {
  for (DwgOutName& layer : tables->layers)
    layer.output = WithoutSpaces(CutOutputName(LayerOutputName(layer.number, layer.drawing, mode)), remove_space);
}

// A block without a name gets its number even in mode 1.
void NameBlocks(DwgOutTables* tables, int mode, bool remove_space) {
  for (DwgOutName& block : tables->blocks)
    block.output = WithoutSpaces(
        CutOutputName(mode == 1 && !block.drawing.empty() ? block.drawing : std::to_string(block.number)),
        remove_space);
}

// Types outside 1-5 take the drawing's name, which may be empty; the writer then falls back to
// FileLinetypeName.
void ResetLinetypeNames(DwgOutTables* tables, bool remove_space) {
  for (DwgOutName& ltype : tables->linetypes)
    ltype.output = WithoutSpaces(
        CutOutputName(ltype.number >= 1 && ltype.number <= 5 ? StandardLinetypeName(ltype.number) : ltype.drawing),
        remove_space);
}

void RemoveSpacesFromNames(DwgOutTables* tables) {
  for (auto* list : {&tables->layers, &tables->blocks, &tables->linetypes, &tables->styles})
    for (DwgOutName& entry : *list) RemoveSpacesFromName(&entry.output);
}

// All four lists are checked before returning, so a bad layer and a bad style name together give 1
// | 8 = 9.
int CheckNames(const DwgOutTables& tables, int version) {
  int bad = 0;
  const auto check = [&](const std::vector<DwgOutName>& list, int bit, std::size_t first) {
    for (std::size_t i = first; i < list.size(); ++i)
      if (CheckName(list[i].output, version)) bad |= bit;
  };
  // Starts at 1 because layer 0 is never written.
  check(tables.layers, kBadLayerName, 1);
  check(tables.blocks, kBadBlockName, 0);
  check(tables.linetypes, kBadLinetypeName, 0);
  check(tables.styles, kBadStyleName, 0);
  return bad;
}

// Each table is treated by itself: a layer and a block may share a name.
void MakeNamesUnique(DwgOutTables* tables) {
  MakeUnique(&tables->layers, false);
  MakeUnique(&tables->blocks, false);
  MakeUnique(&tables->linetypes, false);
  MakeUnique(&tables->styles, true);
}

}  // namespace exchange::dwg
