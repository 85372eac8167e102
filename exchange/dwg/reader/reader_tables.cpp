// The file's layer, colour, line type and text style tables and how they map
// onto the drawing's numbered attributes; the line width lookup.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/font_list.h"
#include "text/style_record.h"

namespace exchange::dwg {
namespace {

// Copies the file's layers, line types and text styles into member lists, then gives layers and
// line types their numbers in the drawing's own tables. ReadTables must run first, since it fills
// the lists and the name indexes that later lookups use. MapTables then numbers line types before
// layers, because a layer stores the number of its line type. Layers numbered by their own name
// get that name written later, by SetLayerNames. Text styles receive a default face in MapTables,
// which TakeFace and SetVerticalFonts can replace afterwards. Pen widths stand apart:
// BuildWidthTable sorts them and FindWidth picks the nearest.
constexpr std::size_t kNameBytes = 31;
// Up to 19 dashes of a pattern are read into the list, but no more than 13 of them reach the
// document's table.
constexpr int kMaxDashes = 19;
constexpr int kMaxSegments = 13;
constexpr int kFirstUserLinetype = 6;
constexpr int kLastLinetype = 32;

std::string CutName(std::string_view name) {
  return std::string(platform::TruncateCp932(name, kNameBytes));
}

bool StartsWithDigit(std::string_view name) {
  return !name.empty() && name[0] >= '0' && name[0] <= '9';
}

}  // namespace

int CDwgReader::ReadTables() {
  toolkit::DwgToolkit& kit = *Session()->toolkit();
  const toolkit::DwgDrawing& drawing = Drawing();
  layers_.clear();
  layers_.reserve(toolkit::DwgToolkit::ToolkitCountLayers(drawing) + 1);
  kit.ToolkitRewindLayers();
  toolkit::LayerRecord layer;
  while (kit.ToolkitNextLayer(drawing, &layer)) {
    // Entries not in use are left out, so a position in the list need not match the position in
    // the file.
    if (layer.not_in_use) continue;
    ReaderLayer entry;
    entry.color = layer.color;
    entry.flags = layer.flags;
    entry.name = layer.name;
    entry.linetype = layer.linetype;
    layers_.push_back(std::move(entry));
  }
  colors_.assign(257, 0);

  linetypes_.clear();
  kit.ToolkitRewindLinetypes();
  toolkit::LinetypeRecord ltype;
  while (kit.ToolkitNextLinetype(drawing, &ltype)) {
    if (ltype.not_in_use) continue;
    ReaderLinetype entry;
    entry.name = ltype.name;
    entry.alignment = ltype.alignment;
    entry.dash_count = ltype.dash_count;
    // The count comes from the file, so the loop is also bounded by the record's array, and a
    // negative count gives 0. The entry keeps the raw dash_count, which is why AddUserLinetype
    // tests both it and the size of dashes.
    const int dashes = std::min<int>({std::max(ltype.dash_count, 0), kMaxDashes,
                                      static_cast<int>(ltype.dashes.size())});
    for (int i = 0; i < dashes; ++i) {
      entry.dashes.push_back(ltype.dashes[i]);
      if (ltype.dashes[i] != 0) entry.pattern_length += std::fabs(ltype.dashes[i]);
    }
    linetypes_.push_back(std::move(entry));
  }

  text_styles_.clear();
  kit.ToolkitRewindStyles();
  toolkit::StyleRecord style;
  while (kit.ToolkitNextStyle(drawing, &style)) {
    if (style.not_in_use) continue;
    ReaderTextStyle entry;
    entry.generation_flags = style.generation_flags;
    entry.flags = style.flags;
    entry.name = style.name;
    entry.font_file = std::string(platform::TruncateCp932(style.font_file, 65));
    entry.height = style.height;
    entry.width_factor = style.width_factor;
    entry.oblique = style.oblique;
    text_styles_.push_back(std::move(entry));
  }
  // The indexes hold positions in the three lists, so reordering or erasing entries afterwards
  // would make them lead to the wrong one. emplace keeps the first of two names that fold alike;
  // the later one stays in its list but is not found by name.
  layer_index_.clear();
  linetype_index_.clear();
  style_index_.clear();
  for (std::size_t i = 0; i < layers_.size(); ++i)
    layer_index_.emplace(toolkit::FoldedName(layers_[i].name), static_cast<int>(i));
  for (std::size_t i = 0; i < linetypes_.size(); ++i)
    linetype_index_.emplace(toolkit::FoldedName(linetypes_[i].name), static_cast<int>(i));
  for (std::size_t i = 0; i < text_styles_.size(); ++i)
    style_index_.emplace(toolkit::FoldedName(text_styles_[i].name), static_cast<int>(i));
  return 1;
}

int CDwgReader::MapTables() {
  // Colours: the file's first seven onto the drawing's order of hues.
  static constexpr int kFirstColors[8] = {0, 2, 6, 4, 5, 1, 3, 7};
  // Colours 1 to 7 are permuted, so 1 becomes 2 and 5 becomes 1; 8 to 32 keep their number, 33 to
  // 255 all become color_above_32_, and 0 and 256 give 0.
  for (int c = 0; c <= 256; ++c)
    colors_[c] = c < 8 ? kFirstColors[c] : c <= 32 ? c : c <= 255 ? color_above_32_ : 0;

  linetype_taken_.fill(false);
  for (ReaderLinetype& ltype : linetypes_) {
    const int standard = FindStandardLinetype(ltype);
    if (standard > 0) ltype.linetype_number = standard;
    else AddUserLinetype(&ltype);
    // Marked at once, because NextFreeLinetype reads this array when the next user line type needs
    // a slot. The clamp keeps the index within 0 to 32.
    linetype_taken_[std::clamp(ltype.linetype_number, 0, kLastLinetype)] = true;
  }

  // Layers: "0" to 255, number-named layers to their number, the rest to
  // the lowest free numbers.
  layer_taken_.fill(false);
  // Numbers claimed by name go out before free ones are handed out; otherwise an unnumbered layer
  // could take 12 before the layer named "12" is reached. A number that is out of range or taken
  // leaves the layer to the second loop.
  for (ReaderLayer& layer : layers_) {
    if (platform::EqualsCp932NoCase(layer.name, "0")) {
      layer.layer_number = 255;
      layer_taken_[255] = true;
    } else if (StartsWithDigit(layer.name)) {
      const long n = platform::ParseLong(layer.name);
      if (n >= 1 && n <= 255 && IsLayerNumberFree(static_cast<int>(n))) {
        layer.layer_number = static_cast<int>(n);
        layer_taken_[n] = true;
        layer.number_name = CutName(layer.name);
        MarkDocumentLayer(layer);
      }
    }
    if (layer.layer_number) SetLayerAttributes(&layer);
  }
  for (ReaderLayer& layer : layers_) {
    if (layer.layer_number) continue;
    layer.layer_number = NextFreeLayer();
    layer_taken_[layer.layer_number] = true;
    doc_->layer_table()[layer.layer_number].set_name(CutName(layer.name));
    MarkDocumentLayer(layer);
    SetLayerAttributes(&layer);
  }

  // Fonts: every style starts with the program's default text style's
  // face when that is a system font, else with the vector font.
  document::TextStyle fallback{};
  const auto& default_style = Session()->environment().default_text_style;
  if (default_style) default_style(&fallback);
  // Font kind 0 stands for the vector font and anything else for a system font, the reverse sense
  // of the vector_font flag.
  const bool system_font = fallback.bytes[text::style_field::kFontKind] != 0;
  for (ReaderTextStyle& style : text_styles_) {
    style.vector_font = system_font ? 0 : 1;
    style.face = system_font ? text::StyleFaceName(fallback) : std::string();
    style.charset = system_font ? fallback.bytes[text::style_field::kCharset] : 0;
    style.pitch_and_family = system_font ? fallback.bytes[text::style_field::kPitchAndFamily] : 0;
  }
  return 1;
}

// Changes the font only if the face is known: the vector font's name just sets the flag, and a
// face LookupFont does not find leaves the style as it was. It has to come after MapTables, which
// resets these fields for every style.
void CDwgReader::TakeFace(ReaderTextStyle* style, std::string_view face) {
  if (platform::EqualsCp932NoCase(face, text::kVectorFontFace)) {
    style->vector_font = 1;
    return;
  }
  text::FontListEntry font;
  if (!text::LookupFont(face, &font)) return;
  style->vector_font = 0;
  style->face = std::string(face);
  style->charset = font.charset;
  style->pitch_and_family = font.pitch_and_family;
}

// Needs layer_number to be set. In the file a negative colour means the layer is off, flag bit 1
// frozen and bit 4 locked; off and frozen are treated alike. The flags are cleared first so that
// whatever ShowLayer and LockLayer put there stays.
void CDwgReader::MarkDocumentLayer(const ReaderLayer& layer) {
  const int n = layer.layer_number;
  doc_->layer_table()[n].bytes[document::layer_entry::kFlags] = 0;
  if (layer.color < 0 || (layer.flags & 1)) doc_->ShowLayer(n, 0, 0);
  if (layer.flags & 4) doc_->LockLayer(n, 1, 0);
}

void CDwgReader::SetLayerAttributes(ReaderLayer* layer) {
  toolkit::LinetypeRecord ltype;
  // Line type 1 is used when the handle finds no record or the record's name is not in the list.
  int number = 1;
  if (toolkit::DwgToolkit::ToolkitGetLinetypeByHandle(Drawing(), layer->linetype, &ltype))
    number = LinetypeNumberOfName(ltype.name);
  layer->linetype_number = number;
  document::AttributeEntry& entry = doc_->layer_table()[layer->layer_number];
  // The sign of the colour only says that the layer is off, so the magnitude is stored, held to
  // what 16 bits take: -3 goes in as 3.
  entry.Set<std::uint16_t>(document::layer_entry::kColor,
                           static_cast<std::uint16_t>(std::min(std::abs(layer->color), 0xFFFF)));
  entry.Set<std::uint16_t>(document::layer_entry::kLineType, static_cast<std::uint16_t>(number));
}

int CDwgReader::LinetypeNumberOfName(std::string_view name) const {
  const int i = FindLinetypeEntry(name);
  return i >= 0 ? linetypes_[i].linetype_number : 1;
}

int CDwgReader::SetLayerNames() {
  for (const ReaderLayer& layer : layers_) {
    // number_name is filled just for layers numbered by their name, so the others are passed over
    // here.
    if (!StartsWithDigit(layer.number_name)) continue;
    std::string_view name = layer.number_name;
    // The number already lives in layer_number, so bLayerNum drops it from the name together with
    // one underscore: "12_WALL" becomes "WALL", and a plain "12" becomes empty.
    if (settings_.bLayerNum) {
      while (!name.empty() && name[0] >= '0' && name[0] <= '9') name.remove_prefix(1);
      if (!name.empty() && name[0] == '_') name.remove_prefix(1);
    }
    doc_->layer_table()[layer.layer_number].set_name(CutName(name));
  }
  return 1;
}

// Windows offers the vertical variant of an East Asian font under its face name with "@" in front.
// Styles with the vertical flag (4) switch to it if LookupFont has it and otherwise keep their
// face, so faces must be settled before this runs.
int CDwgReader::SetVerticalFonts() {
  for (ReaderTextStyle& style : text_styles_) {
    if (style.name.empty() || style.face.empty() || !(style.flags & 4) || style.vector_font) continue;
    text::FontListEntry font;
    const std::string vertical = "@" + style.face;
    if (!text::LookupFont(vertical, &font)) continue;
    style.face = vertical;
    style.charset = font.charset;
    style.pitch_and_family = font.pitch_and_family;
  }
  return 1;
}

int CDwgReader::IsLayerNumberFree(int layer) const {
  return layer >= 0 && layer <= 255 && !layer_taken_[layer] ? 1 : 0;
}

int CDwgReader::NextFreeLayer() const {
  // 255 is not searched because it belongs to layer "0"; it is also the answer once 1 to 254 are
  // used up, so layers left over share that entry.
  for (int n = 1; n < 255; ++n)
    if (IsLayerNumberFree(n)) return n;
  return 255;
}

// Goes by name alone and ignores the dashes the file gives. Scaled variants share the number of
// their base type: CENTER and CENTERX2 are both 4. The -1 sends MapTables on to AddUserLinetype.
int CDwgReader::FindStandardLinetype(const ReaderLinetype& linetype) const {
  static constexpr struct {
    const char* name;
    int number;
  } kStandard[] = {
      {"CONTINUOUS", 1}, {"DASHED", 2},    {"DASHED2", 2},   {"DASHEDX2", 2},  {"HIDDEN", 2},
      {"HIDDEN2", 2},    {"HIDDENX2", 2},  {"DOT", 3},       {"DOT2", 3},      {"DOTX2", 3},
      {"DASHDOT", 4},    {"DASHDOT2", 4},  {"DASHDOTX2", 4}, {"CENTER", 4},    {"CENTER2", 4},
      {"CENTERX2", 4},   {"BORDER", 4},    {"BORDER2", 4},   {"BORDERX2", 4},  {"DIVIDE", 5},
      {"DIVIDE2", 5},    {"DIVIDEX2", 5},  {"PHANTOM", 5},   {"PHANTOM2", 5},  {"PHANTOMX2", 5},
  };
  for (const auto& s : kStandard)
    if (platform::EqualsCp932NoCase(linetype.name, s.name)) return s.number;
  return -1;
}

// Makes a file pattern an entry of the document's line type table; with fewer than two dashes it
// is simply continuous, number 1. Example: 0.5, -0.25, 0, -0.25 has two gaps, which gives kind 3,
// and is stored as 50, 25, 10, 25.
int CDwgReader::AddUserLinetype(ReaderLinetype* linetype) {
  if (linetype->dash_count <= 1 || linetype->dashes.size() <= 1) {
    linetype->linetype_number = 1;
    return 1;
  }
  int gaps = 0;
  linetype->segments.clear();
  for (double dash : linetype->dashes) {
    if (dash < 0) ++gaps;
    // A zero dash is a dot; the length 0.1 keeps its slot from being stored as 0.
    linetype->segments.push_back(dash == 0 ? 0.1 : dash);
  }
  linetype->kind = gaps == 1 ? 1 : gaps == 2 ? 3 : gaps == 3 ? 4 : 0;
  const int free = NextFreeLinetype();
  if (free < 0) {
    // With no slot left, the number of gaps chooses a standard type: 2 for one gap, 4 for two or
    // three, otherwise 1.
    linetype->linetype_number = linetype->kind == 1 ? 2 : (linetype->kind == 3 || linetype->kind == 4) ? 4 : 1;
    return 1;
  }
  linetype->linetype_number = free;
  document::AttributeEntry& entry = doc_->ltype_table()[free];
  entry.set_name(CutName(linetype->name));
  entry.Set<std::int16_t>(document::ltype_entry::kClass, static_cast<std::int16_t>(linetype->kind));
  // Every slot is written, with 0 after the last segment, so nothing of an earlier pattern remains
  // in the entry.
  for (int i = 0; i < document::ltype_entry::kPatternLength; ++i) {
    double units = 0;
    if (i < kMaxSegments && i < static_cast<int>(linetype->segments.size()))
      units = std::floor(std::fabs(linetype->segments[i]) * 100);
    // A 16-bit slot: lengths from 655.35 on are held at the largest it takes;
    // a dash of no number (NaN) has no integer to become and takes none.
    if (std::isnan(units)) units = 0;
    const auto stored = static_cast<std::uint16_t>(std::clamp(units, 0.0, 65535.0));
    entry.Set<std::uint16_t>(document::ltype_entry::kPattern + 2 * i, stored);
  }
  return 1;
}

int CDwgReader::NextFreeLinetype() const {
  for (int n = kFirstUserLinetype; n <= kLastLinetype; ++n)
    if (!linetype_taken_[n]) return n;
  return -1;
}

void CDwgReader::BuildWidthTable() {
  // A positive scale in results_ goes before the document's own. A pen of 25 hundredths at scale
  // 0.5 gives 0.25 / 0.5 = 0.5; a scale of 0 or less is not divided by.
  const double scale = results_.scale_y > 0 ? results_.scale_y : doc_->page_settings().drawing_scale;
  const document::AttributeEntry* widths = doc_->width_table();
  for (int j = 0; j <= 16; ++j) {
    width_numbers_[j] = j;
    const double hundredths = widths ? widths[j].Get<std::uint16_t>(document::width_entry::kPenWidth) : 0;
    width_values_[j] = scale > 0 ? hundredths * 0.01 / scale : hundredths * 0.01;
  }
  // Entries 1 to 15 in ascending order, equal widths in their order.
  for (int i = 1; i <= 14; ++i) {
    int smallest = i;
    for (int k = i + 1; k <= 15; ++k)
      if (width_values_[k] < width_values_[smallest]) smallest = k;
    // Rotating instead of swapping shifts the entries in between by one place, which keeps equal
    // widths in order. Both arrays turn alike, so width_numbers_[k] stays the pen of
    // width_values_[k].
    std::rotate(width_values_.begin() + i, width_values_.begin() + smallest,
                width_values_.begin() + smallest + 1);
    std::rotate(width_numbers_.begin() + i, width_numbers_.begin() + smallest,
                width_numbers_.begin() + smallest + 1);
  }
}

// Relies on the order BuildWidthTable leaves and returns a pen number, not a position. Between
// neighbours 0.25 and 0.5, a width of 0.3 takes the lower pen and 0.375, exactly halfway, the
// upper.
int CDwgReader::FindWidth(double width) const {
  for (int k = 1; k <= 15; ++k)
    if (width_values_[k] == width) return width_numbers_[k];
  if (width <= width_values_[1]) return width_numbers_[1];
  if (width >= width_values_[16]) return 16;
  for (int k = 1; k <= 15; ++k) {
    const double low = width_values_[k], high = width_values_[k + 1];
    if (width > low && width < high) return width - low < high - width ? width_numbers_[k] : width_numbers_[k + 1];
  }
  // A NaN width fails every comparison above and ends here.
  return 16;
}

namespace {

// The name must be folded just as ReadTables folded the keys, or nothing would match; -1 means no
// such entry.
int Lookup(const std::unordered_map<std::string, int>& index, std::string_view name) {
  const auto found = index.find(toolkit::FoldedName(name));
  return found == index.end() ? -1 : found->second;
}

}  // namespace

int CDwgReader::FindLayerEntry(std::string_view name) const { return Lookup(layer_index_, name); }

int CDwgReader::FindLinetypeEntry(std::string_view name) const {
  return Lookup(linetype_index_, name);
}

int CDwgReader::FindTextStyleEntry(std::string_view name) const {
  return Lookup(style_index_, name);
}

}  // namespace exchange::dwg
