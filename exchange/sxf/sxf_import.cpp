#include "exchange/sxf/sxf_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/drawing_io.h"
#include "fileio/export_flattening.h"
#include "fileio/new_drawing.h"
#include "fileio/page_placement.h"
#include "document/paper.h"
#include "text/text_services.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"
#include "exchange/sxf/sxf_fills.h"
#include "geometry/record_transform.h"
#include "platform/cp932.h"
#include "platform/fresh_memory.h"
#include "text/font_list.h"
#include "text/style_record.h"

namespace exchange::sxf {
namespace {

using geometry::PrimitiveRecord;
// Converted records. A partial drawing of a large file holds megabytes of
// them in room made for twice its features: the room is mapped on its own
// with large pages and only the pages the records fill are cleared. (New
// elements are left as they are: Emit clears what the makers fill.)
using RecordArray = std::vector<PrimitiveRecord, platform::FreshAllocator<PrimitiveRecord>>;
namespace sf = text::style_field;

constexpr int kColourOfPredefined[17] = {0, 16, 2, 4, 1, 6, 3, 5, 7, 9, 10, 11, 12, 13, 14, 8, 15};
// The value of drawing colours 1-16 before reading (red, green, blue).
constexpr int kPresetColours[17][3] = {
    {0, 0, 0},       {0, 0, 255},     {255, 0, 0},     {255, 0, 255},   {0, 255, 0},     {0, 255, 255},
    {255, 255, 0},   {255, 255, 255}, {192, 192, 192}, {192, 0, 128},   {192, 128, 64},  {255, 128, 0},
    {128, 192, 128}, {0, 128, 255},   {128, 64, 255},  {128, 128, 128}, {0, 0, 0}};
constexpr int kLineTypeOfPredefined[16] = {0, 1, 2, 6, 7, 8, 9, 3, 4, 5, 10, 11, 12, 13, 14, 15};
constexpr int kKindOfPredefined[16] = {0, 0, 1, 1, 3, 4, 4, 2, 3, 4, 3, 3, 4, 4, 4, 4};
// Pitches of the predefined line types (mm), ended by 0.
constexpr double kPredefinedPitches[16][13] = {
    {},
    {},
    {6, 1.5},
    {6, 6},
    {12, 1.5, 0.25, 1.5},
    {12, 1.5, 0.25, 1.5, 0.25, 1.5},
    {12, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5},
    {0.25, 1.5},
    {12, 1.5, 3.5, 1.5},
    {12, 1.5, 3.5, 1.5, 3.5, 1.5},
    {6, 1.5, 0.25, 1.5},
    {6, 1.5, 6, 1.5, 0.25, 1.5},
    {6, 1.5, 0.25, 1.5, 0.25, 1.5},
    {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5},
    {6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5},
    {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}};
constexpr int kPresetWidths[17] = {0, 13, 18, 25, 35, 50, 70, 100, 140, 200, 0, 0, 0, 0, 0, 0, 0};
constexpr int kHorizontalAlignment[10] = {0, 0, 1, 2, 4, 5, 6, 8, 9, 10};
constexpr int kVerticalAlignment[10] = {0, 2, 6, 10, 1, 5, 9, 0, 4, 8};

// Paper sizes A0-A4 (landscape width, height in mm).
constexpr int kPaper[5][2] = {{1189, 840}, {840, 594}, {594, 420}, {420, 297}, {297, 210}};

// Packages are counted in 16 bits; a longer run stays plain primitives.
constexpr int kMaxPackageRecords = 65534;

void SetPatternEntry(document::AttributeEntry* entry, const double* pitches_mm, int count, int kind) {
  entry->Set<std::int16_t>(document::ltype_entry::kClass, static_cast<std::int16_t>(kind));
  for (int k = 0; k < document::ltype_entry::kPatternLength; ++k) {
    const double mm = k < count && k < 13 ? pitches_mm[k] : 0;
    const double hundredths = std::clamp(mm * 100, 0.0, 65535.0);
    entry->Set<std::uint16_t>(document::ltype_entry::kPattern + 2 * k, static_cast<std::uint16_t>(hundredths));
  }
}

int CharacterCount(std::string_view cp932) {
  int n = 0;
  for (std::size_t i = 0; i < cp932.size(); i += platform::Cp932CharLength(cp932, i)) ++n;
  return n;
}

struct Placement {
  double x = 0, y = 0, angle = 0, sx = 1, sy = 1;
};

// A scale of 0 (or one that is not a number) would flatten or divide: 1.
double SafeScale(double scale) { return std::isfinite(scale) && scale != 0 ? scale : 1; }

void PlaceRun(RecordArray* run, std::size_t from, const Placement& p) {
  PrimitiveRecord* first = run->data() + from;
  const int count = static_cast<int>(run->size() - from);
  if (count <= 0) return;
  if (p.sx != 1 || p.sy != 1) geometry::ScalePrimitives(first, count, 0, 0, 0, p.sx, p.sy, 1, 0);
  if (p.angle != 0) {
    const double radians = p.angle * M_PI / 180.0;
    geometry::RotatePrimitives(first, count, 0, 0, 0, p.angle, std::cos(radians), std::sin(radians));
  }
  if (p.x != 0 || p.y != 0) geometry::MovePrimitives(first, count, p.x, p.y, 0);
}

class Importer {
 public:
  Importer(SxfFile* file, document::COrvaneDoc* doc, SxfImportReport* report, SxfPartialDrawingFiles* files)
      : file_(file), doc_(doc), report_(report), files_(files) {}
  Importer(const Importer&) = delete;
  Importer& operator=(const Importer&) = delete;

  int Run() {
    records_before_ = doc_->used_count();
    PresetTables();
    Prescan();
    ReadTables();
    return RunAssemblies();
  }

  // ---- Conversion while the file is read (SxfEarlyImport) ----

  // The tables the file held before the first assembly's first feature go
  // to the drawing as Run would put them, and the room for that many
  // features' records is made.
  void BeginEarly(const std::vector<SfcTable>& tables, std::size_t features) {
    records_before_ = doc_->used_count();
    PresetTables();
    early_tables_ = &tables;
    ReadTables();
    early_tables_ = nullptr;
    ReserveRecords(features);
    early_run_.reserve(kRunRecords + 256);
  }
  // Converts one feature of the first assembly into the drawing, as the
  // sheet's partial drawing placed whole is converted. Only the kinds that
  // depend on nothing but the tables are taken: false for another kind, or
  // when the drawing refused records.
  bool ConvertEarly(const SxfFeature& feature) {
    const bool plain = std::holds_alternative<SxfPointMarker>(feature) || std::holds_alternative<SxfLine>(feature) ||
                       std::holds_alternative<SxfCircle>(feature) || std::holds_alternative<SxfArc>(feature) ||
                       std::holds_alternative<SxfEllipse>(feature) || std::holds_alternative<SxfEllipseArc>(feature) ||
                       std::holds_alternative<SxfPolyline>(feature) || std::holds_alternative<SxfSpline>(feature) ||
                       std::holds_alternative<SxfText>(feature);
    if (!plain || failed_) return false;
    Convert(feature, &early_run_);
    if (early_run_.size() >= kRunRecords) FlushRun(&early_run_);
    ++early_taken_;
    return !failed_;
  }
  bool early_failed() const { return failed_; }
  // Goes on with the import after the features converted early: the file
  // is open now, its first assembly is the figure those features belong to.
  // False (the importer is done for) when that figure is not the one whose
  // records go to the drawing first.
  bool AdoptFile(SxfFile* file, SxfImportReport* report, std::size_t early_tables) {
    file_ = file;
    const SfcDocument& document = file_->document();
    // The tables were all there, and no composite curve goes first.
    if (document.assemblies.empty() || document.tables.size() != early_tables) return false;
    for (const SfcAssembly& entry : document.assemblies)
      if (std::holds_alternative<SxfCompositeCurve>(entry.assembly)) return false;
    Prescan();
    const SfcAssembly& first = document.assemblies.front();
    if (straight_figure_ == nullptr || straight_figure_ != std::get_if<SxfCompositeFigure>(&first.assembly))
      return false;
    report->features += report_->features;
    report->dropped.insert(report->dropped.end(), report_->dropped.begin(), report_->dropped.end());
    report_ = report;
    return true;
  }
  int RunAssemblies() {
    ReadCurves();
    ReadFigures();
    ReadSheet();
    ScaleArrows();
    // The curves' block definitions served the fills; they and any other
    // definition no reference places are not kept with the drawing.
    doc_->PurgeUnusedBlocks();
    if (failed_) return 0;
    NoteKindsHeld();
    return 1;
  }

 private:
  struct Figure {
    std::string name;
    int flag = 0;
    bool done = false;  // converted; only done figures may be placed
    bool placed = false;
    int assemblies = 0, placements = 0;  // of its name in the file, by the figures and the sheet
    Placement placement;
    RecordArray records;
    bool block_defined = false;
    std::string file;  // stored (CP932) path of its drawing file, when kept as one
  };
  // A composite curve lives as the block definition "CORG:<code>"; `area`
  // takes its members from there when a fill first asks for them.
  struct Curve {
    SxfCompositeCurve curve;
    SxfCurveRecords area;  // its members and shown flag, for the fills
    bool loaded = false;
  };
  static std::string CurveBlockName(int code) { return "CORG:" + std::to_string(code); }
  // A font of the font table: its name, and how the system knows it.
  struct Font {
    std::string name;
    bool found = false;
    std::uint8_t charset = 0, pitch_and_family = 0;
  };

  void Drop(const std::string& what) { report_->dropped.push_back(what); }

  // The kinds the drawing holds, for the open's finishing steps, when the
  // tally tells them: the records came only from the import's additions
  // (and those the drawing had before, few), and no block definition is
  // left whose purge or rebuild could change records in their place.
  // Otherwise the open looks at every record itself.
  void NoteKindsHeld() {
    report_->kinds.reset();
    if (doc_->block_table().count() != 0 || doc_->used_count() != records_before_ + tallied_)
      return;
    // In the order the records lie: those the drawing had come first.
    fileio::KindsTally tally;
    if (records_before_ > 0) tally.Add(doc_->RecordAt(0), records_before_);
    tally.Add(kinds_);
    report_->kinds = tally.Held();
  }

  // ---- Tables ----

  // A width in hundredths of a millimetre goes where the width table shows
  // it (and the width dialog and the SXF writer take it from), and into the
  // second field that drawings read from SXF have always held it in.
  static void SetWidth(document::AttributeEntry* entry, std::uint16_t hundredths) {
    entry->Set<std::uint16_t>(document::width_entry::kPenWidth, hundredths);
    entry->Set<std::uint16_t>(document::width_entry::kValue, hundredths);
  }

  void PresetTables() {
    document::AttributeEntry* colours = doc_->color_table();
    for (int c = 1; c <= 16; ++c) {
      const std::uint32_t value = document::PaletteRgb(kPresetColours[c][0], kPresetColours[c][1],
                                                       kPresetColours[c][2]);
      colours[c].Set<std::uint32_t>(document::color_entry::kColor, value);
      colours[c].Set<std::uint32_t>(document::color_entry::kColorCopy, value);
    }
    document::AttributeEntry* widths = doc_->width_table();
    for (int w = 1; w <= 16; ++w) SetWidth(&widths[w], static_cast<std::uint16_t>(kPresetWidths[w]));
    for (int code = 1; code <= 16; ++code) colour_of_code_[code] = kColourOfPredefined[code];
  }

  // Placements of the composite figures, which set the drawing's scale
  // before any feature is converted.
  void Prescan() {
    for (int kind = 1; kind <= 7; ++kind) ForEachTable(kind, [](int, const SxfTableEntry&) {});
    // The placements come straight from the parsed assemblies: walking
    // every feature through the file once more would double the reading.
    for (int kind : {kSxfCompositeFigureAssembly, kSxfSheetAssembly}) {
      for (const SfcAssembly& entry : file_->document().assemblies) {
        if (AssemblyKindOf(entry.assembly) != kind) continue;
        if (const auto* figure = std::get_if<SxfCompositeFigure>(&entry.assembly)) {
          if (!figure_index_.count(figure->name)) {
            figure_index_[figure->name] = figures_.size();
            Figure& added = figures_.emplace_back();
            added.name = figure->name;
            added.flag = figure->flag;
          }
          ++figures_[figure_index_[figure->name]].assemblies;
        }
        // Where the reader counted the placements, the walk ends at the last.
        std::size_t locates_left = entry.figure_locates.value_or(entry.features.size());
        for (const SxfFeature& feature : entry.features) {
          if (locates_left == 0) break;
          const auto* locate = std::get_if<SxfFigureLocate>(&feature);
          if (!locate) continue;
          --locates_left;
          const auto found = figure_index_.find(locate->name);
          if (found == figure_index_.end()) continue;
          Figure& f = figures_[found->second];
          f.placed = true;
          ++f.placements;
          f.placement = Placement{locate->x, locate->y, locate->angle, SafeScale(locate->scale_x),
                                  SafeScale(locate->scale_y)};
        }
      }
    }
    // A partial drawing nothing places would vanish from the drawing (or
    // stay a file no reference leads to): the user is told which.
    for (const Figure& f : figures_)
      if ((f.flag == 1 || f.flag == 2) && !f.placed)
        Drop("部分図「" + platform::Cp932ToUtf8(f.name) + "」を配置する SFIG_LOCATE がありません");
    // Kept as files, the partial drawings carry their scales and the sheet
    // stays at 1.
    for (const Figure& f : figures_) {
      if (!files_ && (f.flag == 1 || f.flag == 2) && f.placed) {
        scale_ = f.placement.sx > 0 ? f.placement.sx : 1;
        break;
      }
    }
    straight_figure_ = StraightFigure();
  }

  // The figure whose records may go straight to the drawing as they are
  // made, or null. That is so for the partial drawing that the sheet's
  // first feature places whole, when it is the last figure read and placed
  // nowhere else: its records would be added right where they are made,
  // with nothing in between, so the drawing ends up the same without an
  // array of them held and copied (the whole drawing, on a plain export).
  const SxfCompositeFigure* StraightFigure() const {
    if (files_) return nullptr;
    const SxfFigureLocate* first_locate = nullptr;
    const SxfCompositeFigure* last_figure = nullptr;
    bool first_sheet = true;
    for (const SfcAssembly& entry : file_->document().assemblies) {
      if (const auto* figure = std::get_if<SxfCompositeFigure>(&entry.assembly)) last_figure = figure;
      if (first_sheet && std::holds_alternative<SxfSheet>(entry.assembly)) {
        first_sheet = false;
        if (!entry.features.empty()) first_locate = std::get_if<SxfFigureLocate>(&entry.features.front());
      }
    }
    if (!first_locate || !last_figure || first_locate->name != last_figure->name) return nullptr;
    const auto found = figure_index_.find(last_figure->name);
    if (found == figure_index_.end()) return nullptr;
    // Placed once only, and the only figure of its name. (A composite
    // curve read before the figures cannot place it.)
    const Figure& figure = figures_[found->second];
    return figure.assemblies == 1 && figure.placements == 1 && PlacesWhole(figure, *first_locate) ? last_figure
                                                                                                     : nullptr;
  }

  template <class F>
  void ForEachTable(int kind, F use) {
    if (early_tables_) {
      // In file order within the kind, as the file hands them out.
      for (const SfcTable& table : *early_tables_)
        if (TableKindOf(table.entry) == kind) use(table.code, table.entry);
      return;
    }
    for (;;) {
      SxfTableEntry entry;
      bool end = false;
      const int code = file_->ReadTable(kind, &entry, &end);
      if (code > 0) use(code, entry);
      if (end || code < 0) break;
    }
  }
  template <class F>
  void ForEachAssembly(int kind, F use) {
    for (;;) {
      SxfAssembly assembly;
      bool end = false;
      const int code = file_->ReadAssemblyName(kind, &assembly, &end);
      if (code > 0) use(code, assembly);
      file_->DeleteAssembly(&assembly);
      if (end || code < 0) break;
    }
  }
  template <class F>
  void ForEachFeature(F use) {
    for (;;) {
      const SxfFeature* feature = nullptr;
      bool end = false;
      const int result = file_->ReadNextFeature(nullptr, &feature, &end);
      if (result > 0 && feature) use(*feature);
      if (result < 0) {
        std::string text;
        int number = 0;
        if (file_->PopMessage(&text, &number)) Drop(text);
      }
      file_->DeleteFeature(&feature);
      if (end || result <= 0) break;
    }
  }

  void ReadTables() {
    document::AttributeEntry* layers = doc_->layer_table();
    document::AttributeEntry* colours = doc_->color_table();
    document::AttributeEntry* ltypes = doc_->ltype_table();
    document::AttributeEntry* widths = doc_->width_table();
    for (int kind : {1, 4, 5, 2, 3, 6, 7}) {
      ForEachTable(kind, [&](int code, const SxfTableEntry& entry) {
        switch (kind) {
          case kSxfLayerTable: {
            const auto& layer = std::get<SxfLayer>(entry);
            if (code > 255) return;
            layers[code].set_name(layer.name);
            if (layer.lflag == 0) doc_->ShowLayer(code, 0, 0);
            return;
          }
          case kSxfPredefinedLineTypeTable: {
            if (code < 1 || code > 15) return;
            const int line_type = kLineTypeOfPredefined[code];
            ltype_of_code_[code] = line_type;
            ltypes[line_type].set_name(std::get<SxfPredefinedLineType>(entry).name);
            int count = 0;
            while (count < 13 && kPredefinedPitches[code][count] != 0) ++count;
            SetPatternEntry(&ltypes[line_type], kPredefinedPitches[code], count, kKindOfPredefined[code]);
            return;
          }
          case kSxfUserLineTypeTable: {
            if (code < 1 || code > 32) return;
            const auto& type = std::get<SxfUserLineType>(entry);
            ltype_of_code_[code] = code;
            ltypes[code].set_name(type.name);
            SetPatternEntry(&ltypes[code], type.pitch.data(), std::clamp(type.segment, 0, 8),
                            PatternKindOfName(type.name));
            return;
          }
          case kSxfPredefinedColourTable:
            if (code >= 1 && code <= 16)
              colours[kColourOfPredefined[code]].set_name(std::get<SxfPredefinedColour>(entry).name);
            return;
          case kSxfUserColourTable: {
            if (code < 1 || code > 256) return;
            const auto& c = std::get<SxfUserColour>(entry);
            colour_of_code_[code] = code;
            if (code <= 252) {
              const std::uint32_t rgb = static_cast<std::uint32_t>(c.red) |
                                        static_cast<std::uint32_t>(c.green) << 8 |
                                        static_cast<std::uint32_t>(c.blue) << 16;
              colours[code].Set<std::uint32_t>(document::color_entry::kColor, rgb);
              colours[code].Set<std::uint32_t>(document::color_entry::kColorCopy, rgb);
            }
            return;
          }
          case kSxfWidthTable: {
            if (code < 1 || code > 16) return;
            const double hundredths = std::clamp(std::get<SxfWidth>(entry).width * 100, 0.0, 65535.0);
            SetWidth(&widths[code], static_cast<std::uint16_t>(hundredths));
            return;
          }
          case kSxfFontTable: {
            if (code < 1 || code > 1024) return;
            Font& font = fonts_[code];
            font_asked_ = std::numeric_limits<int>::min();  // what FontOf kept may be this one
            base_style_key_.reset();
            font.name = std::get<SxfFont>(entry).name;
            text::FontListEntry found;
            font.found = !font.name.empty() && text::LookupFont(font.name, &found);
            font.charset = found.charset;
            font.pitch_and_family = found.pitch_and_family;
            return;
          }
        }
      });
    }
  }

  // ---- Attributes ----

  int ColourOf(int code) const {
    const int colour = code >= 1 && code <= 256 ? colour_of_code_[code] : 0;
    return colour >= 1 && colour <= 252 ? colour : 1;
  }
  int LineTypeOf(int code) const {
    const int type = code >= 1 && code <= 32 ? ltype_of_code_[code] : 0;
    return type >= 1 && type <= 32 ? type : 1;
  }
  static int LayerOf(int code) { return code >= 256 ? 255 : code < 1 ? 1 : code; }

  void SetCurrent(int layer, int colour, int type, int width) {
    document::CurrentAttributes& now = doc_->current_attributes();
    now.layer = static_cast<std::uint16_t>(LayerOf(layer));
    now.color = static_cast<std::uint8_t>(ColourOf(colour));
    now.ltype = static_cast<std::uint8_t>(LineTypeOf(type));
    now.width = static_cast<std::uint8_t>(width > 0 ? std::min(width, 255) : 1);
    now.group = 0;
  }
  void SetCurrent(const SxfAttributes& a) { SetCurrent(a.layer, a.color, a.type, a.line_width); }

  // ---- Assemblies ----

  void ReadCurves() {
    ForEachAssembly(kSxfCompositeCurveAssembly, [&](int code, const SxfAssembly& assembly) {
      Curve curve;
      curve.curve = std::get<SxfCompositeCurve>(assembly);
      curve.area.shown = curve.curve.flag == 1;
      RecordArray records;
      records.reserve(file_->feature_count() + 8);
      ForEachFeature([&](const SxfFeature& feature) {
        const std::size_t at = records.size();
        Convert(feature, &records);
        // Every member takes the curve's colour, line type and width.
        for (std::size_t i = at; i < records.size(); ++i) {
          PrimitiveRecord& r = records[i];
          if (r.type() == 0 || r.type() >= geometry::kFirstSystemType) continue;
          r.set_color(static_cast<std::uint8_t>(ColourOf(curve.curve.color)));
          r.set_ltype(static_cast<std::uint8_t>(LineTypeOf(curve.curve.type)));
          r.set_width(static_cast<std::uint8_t>(std::clamp(curve.curve.line_width, 1, 255)));
        }
      });
      if (!DefineBlock(CurveBlockName(code), records)) return Drop("複合曲線: ブロックを定義できません");
      curves_[code] = std::move(curve);
      curve_blocks_ = doc_->block_table().count();
    });
  }

  void ReadFigures() {
    ForEachAssembly(kSxfCompositeFigureAssembly, [&](int, const SxfAssembly& assembly) {
      const auto& figure = std::get<SxfCompositeFigure>(assembly);
      const auto found = figure_index_.find(figure.name);
      if (found == figure_index_.end()) return;
      Figure& f = figures_[found->second];
      if (straight_figure_ && figure.name == straight_figure_->name) {
        // Those converted while the file was read are in the drawing (room
        // for all was made then), but for the run they left.
        ReserveRecords(file_->feature_count() - std::min(early_taken_, file_->feature_count()));
        file_->SkipFeatures(early_taken_);
        AddInRuns([&](const SxfFeature& feature, RecordArray* run) { Convert(feature, run); }, std::move(early_run_));
        f.done = true;  // placed by the sheet with no records of its own to add
        return;
      }
      RecordArray records;
      records.reserve(2 * file_->feature_count());
      ForEachFeature([&](const SxfFeature& feature) { Convert(feature, &records); });
      f.records = std::move(records);
      f.done = true;
      if (files_ && (f.flag == 1 || f.flag == 2) && !WritePartialDrawing(&f)) {
        Drop("部分図「" + platform::Cp932ToUtf8(f.name) + "」を保存できません");
        failed_ = true;
      }
    });
  }

  // Saves a partial drawing as a drawing file of its own, at the scale of
  // its placement, with the drawing's tables as read so far.
  bool WritePartialDrawing(Figure* figure) {
    const std::string title = PartialDrawingFileName(figure->name, taken_names_, files_->folder);
    taken_names_.push_back(title);
    const std::filesystem::path path = files_->folder / platform::Cp932ToUtf8(title);
    document::COrvaneDoc part;
    fileio::DrawingFileState state;
    if (!fileio::NewDrawing(&part, &state)) return false;
    constexpr int kTableEntries = 256;
    std::copy_n(doc_->layer_table(), kTableEntries, part.layer_table());
    std::copy_n(doc_->color_table(), kTableEntries, part.color_table());
    std::copy_n(doc_->ltype_table(), kTableEntries, part.ltype_table());
    std::copy_n(doc_->width_table(), kTableEntries, part.width_table());
    document::PageSettings& page = part.page_settings();
    page = doc_->page_settings();
    const double old_scale = page.drawing_scale > 0 ? page.drawing_scale : 1;
    const double new_scale = figure->placed ? std::fabs(figure->placement.sx) : 1;
    // The paper's lower edge stays where it was.
    page.paper_origin_y = page.paper_origin_y - page.paper_height / old_scale + page.paper_height / new_scale;
    page.drawing_scale = new_scale;
    document::UpdatePaperFrame(part);
    // The parts it places go with it; the curves' definitions and whatever
    // else it does not place are purged again.
    if (fileio::MergeBlockDefinitions(&part, *doc_) < 0) return false;
    if (!figure->records.empty() &&
        part.AddPrimitive(static_cast<int>(figure->records.size()), figure->records.data()) < 0)
      return false;
    part.PurgeUnusedBlocks();
    // Its arrows take its own scale; the main drawing's are converted later.
    ScaleArrowsIn(part.RecordAt(0), part.used_count(), new_scale);
    fileio::PutPageIntoState(part, &state);  // the file takes the paper from the state
    if (!fileio::SaveDrawing(path, &part, &state, false)) return false;
    files_->written.push_back(path);
    figure->file = platform::Utf8ToCp932(path.string());
    return true;
  }

  // A partial drawing kept as a file is placed by a symbol reference to it.
  void PlaceSymbol(const Figure& figure, const SxfFigureLocate& f, RecordArray* out) {
    document::DocumentReferences references(*doc_, nullptr, nullptr);
    document::SymbolPlacement at;
    at.x = f.x;
    at.y = f.y;
    at.xscale = SafeScale(f.scale_x);
    at.yscale = SafeScale(f.scale_y);
    at.zrotate = f.angle;
    std::vector<PrimitiveRecord> reference = references.MakeSymbolReference(nullptr, figure.file, at);
    if (reference.empty())
      return Drop("SFIG_LOCATE: 部分図「" + platform::Cp932ToUtf8(figure.name) + "」を参照できません");
    reference[0].set_attr(static_cast<std::uint16_t>((reference[0].attr() & geometry::kSValueMask) | LayerOf(f.layer)));
    out->insert(out->end(), reference.begin(), reference.end());
    ++report_->features;
  }

  // The sheet's features go to the drawing in runs, each scaled from the
  // paper to the drawing as it is made; a partial drawing placed at the
  // drawing's own scale needs no transform and goes in whole.
  void ReadSheet() {
    bool had_sheet = false;
    const Placement to_drawing{0, 0, 0, 1 / scale_, 1 / scale_};
    const bool enlarges = !(to_drawing.sx <= 1);
    ForEachAssembly(kSxfSheetAssembly, [&](int, const SxfAssembly& assembly) {
      ApplySheet(std::get<SxfSheet>(assembly));
      had_sheet = true;
      ReserveRecords(file_->feature_count());
      AddInRuns([&](const SxfFeature& feature, RecordArray* run) {
        if (const auto* locate = std::get_if<SxfFigureLocate>(&feature)) {
          const Figure* figure = PlacedWhole(*locate);
          if (figure) {
            FlushRun(run);
            if (!figure->records.empty() && !AddToDrawing(figure->records)) failed_ = true;
            ++report_->features;
            return;
          }
        }
        const std::size_t at = run->size();
        Convert(feature, run);
        PlaceRun(run, at, to_drawing);
        // Taken from the paper to the drawing, a figure near the largest
        // number runs past it: its coordinates would stay in the drawing
        // and its files as infinities. Only a scale that enlarges can.
        if (enlarges && run->size() > at && !WithinNumbers(*run, at)) {
          run->erase(run->begin() + static_cast<std::ptrdiff_t>(at), run->end());
          --report_->features;
          Drop(std::string(FeatureName(feature)) + ": 座標が数の範囲を越えます");
        }
      });
    });
    if (!had_sheet && scale_ != 1) {
      document::PageSettings& page = doc_->page_settings();
      page.drawing_scale = scale_;
      page.paper_origin_y = page.paper_height / scale_;
      document::UpdatePaperFrame(*doc_);
    }
  }

  // Converts the features of the assembly read last with `convert` into
  // runs that go to the drawing one after another. A run is added only
  // between features: a feature's records stay together while it is made.
  template <class ConvertInto>
  void AddInRuns(ConvertInto convert, RecordArray run = {}) {
    run.reserve(kRunRecords + 256);
    ForEachFeature([&](const SxfFeature& feature) {
      convert(feature, &run);
      if (run.size() >= kRunRecords) FlushRun(&run);
    });
    FlushRun(&run);
  }
  void FlushRun(RecordArray* run) {
    if (!run->empty() && !AddToDrawing(*run)) failed_ = true;
    run->clear();
  }
  // Every record the import adds goes through here, and its kinds are
  // tallied while it is still in the cache (a run converted while the file
  // is read is tallied on that thread).
  bool AddToDrawing(const RecordArray& records) {
    if (doc_->AddPrimitive(static_cast<int>(records.size()), records.data()) < 0) return false;
    kinds_.Add(records.data(), static_cast<int>(records.size()));
    tallied_ += static_cast<long long>(records.size());
    return true;
  }

  // Makes room at once for the records of the features still to come (texts
  // and dimensions take more than one; a quarter more covers a plain drawing)
  // and of the figures placed whole: growing the record array step by step
  // copies and clears it again and again on a large drawing. The array grows
  // to what is wanted and no further: the room is made present at once, and
  // the array's own growth steps of a half would clear up to half as much
  // again that the import never fills (a drawing that needs more still grows
  // as records are added).
  void ReserveRecords(std::size_t features) {
    std::size_t wanted = static_cast<std::size_t>(doc_->used_count()) + features + features / 4 + 1000 + 5000;
    for (const Figure& figure : figures_)
      if (figure.done) wanted += figure.records.size();
    const long long capacity = doc_->capacity();
    if (capacity <= 0) return;
    if (wanted > static_cast<std::size_t>(capacity) && wanted <= 0x7FFFFFFF)
      doc_->ResizePrimitiveArray(static_cast<int>(wanted));
  }

  // A partial drawing placed at the origin, unturned, at the drawing's
  // scale lands on the drawing as it is.
  const Figure* PlacedWhole(const SxfFigureLocate& f) const {
    const auto found = figure_index_.find(f.name);
    if (found == figure_index_.end()) return nullptr;
    const Figure& figure = figures_[found->second];
    return figure.done && PlacesWhole(figure, f) ? &figure : nullptr;
  }
  bool PlacesWhole(const Figure& figure, const SxfFigureLocate& f) const {
    return (figure.flag == 1 || figure.flag == 2) && f.x == 0 && f.y == 0 && f.angle == 0 &&
           SafeScale(f.scale_x) == scale_ && SafeScale(f.scale_y) == scale_;
  }

  void ApplySheet(const SxfSheet& sheet) {
    doc_->set_comment(std::string(platform::TruncateCp932(sheet.name, 255)));
    document::PageSettings& page = doc_->page_settings();
    double width = 0, height = 0;
    if (sheet.type >= 0 && sheet.type <= 4) {
      page.paper_size_index = sheet.type + 1;
      width = kPaper[sheet.type][0];
      height = kPaper[sheet.type][1];
      if (sheet.orient == 0) std::swap(width, height);
    } else {
      page.paper_size_index = 0;
      width = sheet.x > 0 ? sheet.x : 420;
      height = sheet.y > 0 ? sheet.y : 297;
    }
    page.paper_orientation = sheet.orient == 1 ? 0 : 1;
    page.paper_width = width;
    page.paper_height = height;
    page.drawing_scale = scale_;
    page.paper_origin_x = 0;
    page.paper_origin_y = height / scale_;
    document::UpdatePaperFrame(*doc_);
  }

  // ---- Features ----

  template <class Make>
  void Emit(RecordArray* out, std::size_t most, Make make) {
    // Made in place at the end of the run (cleared records, as the makers
    // expect): a line or text of a large drawing is not copied once more.
    // The run grows by one cleared record at a time: a feature takes a
    // record or two, a string instruction's start-up for so few bytes cost
    // more than the conversion of a line around it, and a resize was a call
    // of its own for every feature. It is cut back to what was made.
    const std::size_t at = out->size();
    for (std::size_t k = 0; k < most; ++k) out->push_back(PrimitiveRecord{});
    PrimitiveRecord* const made = out->data() + at;
    const int n = make(made);
    const std::size_t kept = n <= 0 || static_cast<std::size_t>(n) > most ? 0 : static_cast<std::size_t>(n);
    out->erase(out->begin() + static_cast<std::ptrdiff_t>(at + kept), out->end());
    if (kept > 0) ++report_->features;
  }

  static bool Finite(std::initializer_list<double> values) {
    for (double v : values)
      if (!std::isfinite(v)) return false;
    return true;
  }

  void Convert(const SxfFeature& feature, RecordArray* out) {
    VisitFeature([&](const auto& f) { ConvertOne(f, out); }, feature);
  }

  void ConvertOne(const SxfPointMarker& f, RecordArray* out) {
    SetCurrent(f.layer, f.color, 1, 1);
    const auto style = static_cast<std::uint8_t>(PointStyleOfMarker(f.marker));
    Emit(out, 2, [&](PrimitiveRecord* b) { return doc_->MakePoint(b, f.x, f.y, 0, style); });
  }
  void ConvertOne(const SxfLine& f, RecordArray* out) {
    SetCurrent(f.attr);
    Emit(out, 2, [&](PrimitiveRecord* b) { return doc_->MakeLine(b, f.start_x, f.start_y, f.end_x, f.end_y, 0, 0); });
  }
  void ConvertOne(const SxfCircle& f, RecordArray* out) {
    SetCurrent(f.attr);
    Emit(out, 2, [&](PrimitiveRecord* b) { return doc_->MakeCircle(b, f.center_x, f.center_y, f.radius, 0, 0); });
  }
  void ConvertOne(const SxfArc& f, RecordArray* out) {
    SetCurrent(f.attr);
    double start = f.start_angle, end = f.end_angle;
    if (f.direction == 1) std::swap(start, end);
    Emit(out, 2, [&](PrimitiveRecord* b) {
      const int n = doc_->MakeArc(b, f.center_x, f.center_y, f.radius, start, end, 0, 0);
      if (n > 0 && f.direction == 1) b[0].set_flag(b[0].flag() | geometry::kFlagReversed);
      return n;
    });
  }
  void ConvertOne(const SxfEllipse& f, RecordArray* out) {
    SetCurrent(f.attr);
    Emit(out, 2, [&](PrimitiveRecord* b) {
      return doc_->MakeEllipse(b, f.center_x, f.center_y, f.radius_x, f.radius_y, f.rotation, 0, 0);
    });
  }
  void ConvertOne(const SxfEllipseArc& f, RecordArray* out) {
    SetCurrent(f.attr);
    double start = f.start_angle, end = f.end_angle;
    if (f.direction == 1) std::swap(start, end);
    Emit(out, 2, [&](PrimitiveRecord* b) {
      const int n = doc_->MakeEllipticArc(b, f.center_x, f.center_y, f.radius_x, f.radius_y, f.rotation, start,
                                          end, 0, 0);
      if (n > 0 && f.direction == 1) b[0].set_flag(b[0].flag() | geometry::kFlagReversed);
      return n;
    });
  }
  void ConvertOne(const SxfPolyline& f, RecordArray* out) {
    const int n = static_cast<int>(std::min(f.x.size(), f.y.size()));
    if (n < 2 || n > 65535) return Drop("POLYLINE: 点の数が 2 から 65535 の外です");
    SetCurrent(f.attr);
    Emit(out, static_cast<std::size_t>(n) + 1, [&](PrimitiveRecord* b) {
      return doc_->MakePolyline(b, n, f.x.data(), f.y.data(), 0, 0, 0, 0, 0);
    });
  }
  // A curve polyline of cubic segments: anchor, two handles, next anchor.
  // Only segments whose four points are all present are taken.
  void ConvertOne(const SxfSpline& f, RecordArray* out) {
    const int n = static_cast<int>(std::min(f.x.size(), f.y.size()));
    const int segments = n >= 4 ? (n - 1) / 3 : 0;
    if (segments < 1 || 1 + 2 * segments > 65535) return Drop("SPLINE: 曲線の区間がありません");
    SetCurrent(f.attr);
    const int records = 1 + 2 * segments;
    Emit(out, static_cast<std::size_t>(records) + 1, [&](PrimitiveRecord* b) {
      if (doc_->MakePolyline(b, 2, f.x.data(), f.y.data(), 4, f.open_close == 0 ? 1 : 0, 0, 0, 0) <= 0)
        return 0;
      b[0].set_nrec(static_cast<std::uint16_t>(records));
      geometry::Set(b, geometry::fields::polyline::ndivide, kCurveDivision);
      for (int k = 0; k < segments; ++k) {
        const int p = 3 * k;
        for (int half = 0; half < 2; ++half) {
          const int a = p + 2 * half;
          PrimitiveRecord line[2] = {};
          if (doc_->MakeLine(line, f.x[a], f.y[a], f.x[a + 1], f.y[a + 1], 0, 0) <= 0) return 0;
          line[0].set_flag(line[0].flag() | geometry::kFlagMember);
          b[1 + 2 * k + half] = line[0];
        }
      }
      return records;
    });
  }
  // The font of a code, or null. The last one asked for is kept: the texts
  // of a drawing mostly share one.
  const Font* FontOf(int code) {
    if (code != font_asked_) {
      const auto found = fonts_.find(code);
      font_of_asked_ = found == fonts_.end() ? nullptr : &found->second;
      font_asked_ = code;
    }
    return font_of_asked_;
  }
  // The style a text's sizes go into: the default style with the text's
  // spacing, slant, direction and font. Made once for each run of texts
  // that share these (most of a drawing's texts do).
  const document::TextStyle& BaseTextStyle(int font_code, double spacing, double slant, bool vertical) {
    const BaseStyleKey key{font_code, spacing, slant, vertical};
    if (base_style_key_ && *base_style_key_ == key) return base_style_;
    document::TextStyle& style = base_style_;
    document::DocumentTextStyles().GetDefaultTextStyle(&style);
    text::SetStyleDouble(&style, sf::kSpacing, spacing);
    text::SetStyleDouble(&style, sf::kSlant, slant);
    text::SetStyleDouble(&style, sf::kLineSpacing, 0);
    style.bytes[sf::kVertical] = vertical ? 1 : 0;
    style.bytes[sf::kFontKind] = 0;
    text::SetStyleFaceName(&style, "");
    if (const Font* font = FontOf(font_code); font && font->found) {
      style.bytes[sf::kFontKind] = 1;
      text::SetStyleFaceName(&style, font->name);
      style.bytes[sf::kCharset] = font->charset;
      style.bytes[sf::kPitchAndFamily] = font->pitch_and_family;
      style.bytes[sf::kItalic] = slant != 0 ? 1 : 0;
    }
    base_style_key_ = key;
    return base_style_;
  }

  // The text setting of a text, dimension or leader label: sizes from the
  // placement's box less the spacing, the alignment tables, the vertical
  // turn, the font when it was found.
  document::CurrentTextSetting TextSettingOf(int font_code, std::string_view string, const SxfTextPlacement& p) {
    const int n = CharacterCount(string);
    const bool vertical = p.direction == 2;
    double height = p.height, width = p.width, angle = p.angle;
    int alignment = 0;
    const int base = p.base_point >= 1 && p.base_point <= 9 ? p.base_point : 1;
    if (vertical) {
      height = n > 1 ? (p.height - (n - 1) * p.spacing) / n : p.height;
      angle = std::fmod(p.angle + 270, 360);
      if (angle < 0) angle += 360;
      if (angle >= 360) angle = 0;
      alignment = kVerticalAlignment[base];
    } else {
      width = n > 1 ? (p.width - (n - 1) * p.spacing) / n : p.width;
      alignment = kHorizontalAlignment[base];
    }
    // Made from the base style at once: a setting cleared first and then
    // overwritten cost a string instruction's start-up for every text.
    document::CurrentTextSetting setting{BaseTextStyle(font_code, p.spacing, p.slant, vertical), angle, alignment};
    text::SetStyleDouble(&setting.style, sf::kHeight, height);
    text::SetStyleDouble(&setting.style, sf::kWidth, width);
    return setting;
  }

  void ConvertOne(const SxfText& f, RecordArray* out) {
    if (f.text.empty()) return Drop("TEXT: 空の文字列です");
    SetCurrent(f.layer, f.color, 1, 1);
    document::TextStylesForDocument& styles = document::DocumentTextStyles();
    const document::CurrentTextSetting setting = TextSettingOf(f.font, f.text, f.place);
    styles.PushTextSetting();
    styles.CurrentSetting() = setting;
    const std::size_t records = static_cast<std::size_t>(geometry::TextRecordCount(f.text.size()));
    const std::size_t at = out->size();
    Emit(out, records, [&](PrimitiveRecord* b) { return doc_->MakeText(b, f.text, f.place.x, f.place.y, 0); });
    styles.PopTextSetting();
    // A face that was not found is still named in the record.
    const Font* font = FontOf(f.font);
    if (out->size() > at && font && !font->found)
      geometry::SetText(out->data() + at, geometry::fields::text::facename, font->name);
  }

  // Labels (kind 1) and balloons (kind 3, framed by their circle) are
  // leaders; the arrow keeps its SXF size until ScaleArrows.
  void MakeLeaderOf(const SxfAttributes& attr, const std::vector<double>& x, const std::vector<double>& y,
                    int arrow_code, double arrow_size, const SxfDimensionText& label, const SxfBalloon* balloon,
                    RecordArray* out) {
    const char* what = balloon ? "BALLOON" : "LABEL";
    const std::size_t n = std::min(x.size(), y.size());
    if (n < 2) return Drop(std::string(what) + ": 頂点が二つありません");
    document::LeaderValues values;
    values.leadid = balloon ? document::lead::kEllipseFrame : 1;
    values.xs.assign(x.begin(), x.begin() + n);
    values.ys.assign(y.begin(), y.begin() + n);
    values.arrowstyle1 = static_cast<std::uint8_t>(ArrowShapeOfCode(arrow_code));
    values.sa1 = values.sa2 = arrow_size;
    if (balloon) {
      values.frame_x = balloon->center_x;
      values.frame_y = balloon->center_y;
      values.frame_w = values.frame_h = balloon->radius;
    }
    const bool has_text = label.flag != 0 && !label.text.empty();
    if (!has_text) values.ledadflag |= document::lead::kNoText;
    document::TextStylesForDocument& styles = document::DocumentTextStyles();
    const document::CurrentTextSetting setting =
        TextSettingOf(label.font, has_text ? label.text : std::string("?"), label.place);
    values.text = has_text ? label.text : std::string();
    values.text_x = label.place.x;
    values.text_y = label.place.y;
    values.text_angle = setting.angle;
    values.alignment = setting.alignment;
    SetCurrent(attr);
    styles.PushTextSetting();
    styles.CurrentSetting() = setting;
    geometry::RecordBuffer made;
    const int count = document::MakeLeader(*doc_, values, &made);
    styles.PopTextSetting();
    if (count <= 0 || count > made.count()) return Drop(std::string(what) + ": 引出線を作れません");
    out->insert(out->end(), &made[0], &made[0] + count);
    arrows_made_ = true;
    ++report_->features;
  }
  void ConvertOne(const SxfLabel& f, RecordArray* out) {
    MakeLeaderOf(f.attr, f.x, f.y, f.arrow_code, f.arrow_size, f.text, nullptr, out);
  }
  void ConvertOne(const SxfBalloon& f, RecordArray* out) {
    MakeLeaderOf(f.attr, f.x, f.y, f.arrow_code, f.arrow_size, f.text, &f, out);
  }

  // Arrow sizes were read in millimetres on the paper: each leader's and
  // dimension's pair
  // becomes drawing units, the first 2.5 times, the second 2.5 or (for the
  // shapes 4-7) 7.5 times.
  // Arrow sizes come in paper millimetres: each is divided by the scale of
  // where it lies, then made the drawing's arrow length (x 2.5) and width
  // (x 2.5, or x 7.5 for the shapes 4-7). Inside a block definition the
  // scale is the drawing's times the scale x of the block's first reference.
  void ScaleArrows() {
    // Only dimensions and leaders have arrows: a drawing that had no records
    // and got none of them has nothing to walk through.
    if (!arrows_made_ && records_before_ == 0) return;
    ScaleArrowsIn(doc_->RecordAt(0), doc_->used_count(), scale_);
    document::BlockTable& table = doc_->block_table();
    for (int b = curve_blocks_; b < table.count(); ++b) {
      geometry::RecordBuffer* run = table.records(b);
      if (!run || run->count() <= 0) continue;
      const int count = std::min(document::BlockRecordCount(*table.entry(b)), run->count());
      ScaleArrowsIn(&(*run)[0], count, scale_ * FirstReferenceScaleX(document::BlockName(*table.entry(b))));
    }
  }
  // The scale x of the first reference to the block: in the drawing, else in
  // another block definition; 1 when none places it.
  double FirstReferenceScaleX(const std::string& name) const {
    auto find_in = [&](const PrimitiveRecord* records, int count, double* scale_x) {
      for (int i = 0; i < count;) {
        const PrimitiveRecord& r = records[i];
        if (r.type() == geometry::OBJ_BLOCK && i + 1 < count &&
            document::SameBlockName(geometry::GetText(&r, geometry::RecordText{0, 32, document::kBlockNameSize}),
                                    name)) {
          *scale_x = std::fabs(SafeScale(records[i + 1].Get<double>(40)));
          return true;
        }
        i += r.type() == geometry::OBJ_PACKAGE ? 1 : std::max<int>(1, r.nrec());
      }
      return false;
    };
    double scale_x = 1;
    if (find_in(doc_->RecordAt(0), doc_->used_count(), &scale_x)) return scale_x;
    const document::BlockTable& table = doc_->block_table();
    for (int b = 0; b < table.count(); ++b) {
      const geometry::RecordBuffer* run = table.records(b);
      if (!run || run->count() <= 0) continue;
      if (find_in(&(*run)[0], std::min(document::BlockRecordCount(*table.entry(b)), run->count()), &scale_x))
        return scale_x;
    }
    return 1;
  }
  static void ScaleArrowsIn(PrimitiveRecord* records, int count, double scale) {
    if (!records || count <= 0 || !(scale > 0) || !std::isfinite(scale)) return;
    for (int i = 0; i < count;) {
      PrimitiveRecord* r = records + i;
      if (r->type() == geometry::OBJ_DIM) {
        const int shape1 = geometry::Get(r, document::dim::arrowstyle1);
        const int shape2 = geometry::Get(r, document::dim::arrowstyle2);
        const int n = std::min<int>(std::max<int>(1, r->nrec()), count - i);
        for (int k = 1; k < n; ++k) {
          PrimitiveRecord& sub = r[k];
          if (sub.type() != geometry::OBJ2_ARRP) continue;
          auto scale_pair = [&](int first, int second, int shape) {
            sub.Set<double>(first, sub.Get<double>(first) / scale * 2.5);
            sub.Set<double>(second, sub.Get<double>(second) / scale * (shape >= 4 && shape <= 7 ? 7.5 : 2.5));
          };
          scale_pair(document::dim::kW1, document::dim::kL1, shape1);
          scale_pair(document::dim::kW2, document::dim::kL2, shape2);
        }
      }
      if (r->type() == geometry::OBJ_LEADER) {
        const int shape = geometry::Get(r, document::lead::arrowstyle1);
        geometry::Set(r, document::lead::sa1, geometry::Get(r, document::lead::sa1) / scale * 2.5);
        geometry::Set(r, document::lead::sa2,
                      geometry::Get(r, document::lead::sa2) / scale * (shape >= 4 && shape <= 7 ? 7.5 : 2.5));
      }
      i += r->type() == geometry::OBJ_PACKAGE ? 1 : std::max<int>(1, r->nrec());
    }
  }

  void ConvertOne(const SxfFigureLocate& f, RecordArray* out) {
    const auto found = figure_index_.find(f.name);
    if (found == figure_index_.end())
      return Drop("SFIG_LOCATE: 複合図形「" + platform::Cp932ToUtf8(f.name) + "」がありません");
    Figure& figure = figures_[found->second];
    // Only a figure read completely before may be placed: a figure placing
    // itself, directly or through others, would never end.
    if (!figure.done) return Drop("SFIG_LOCATE: 複合図形が自分自身を配置しています");
    const Placement place{f.x, f.y, f.angle, SafeScale(f.scale_x), SafeScale(f.scale_y)};
    if (figure.flag == 4) return PlaceBlock(figure, f, place, out);
    if (!figure.file.empty()) return PlaceSymbol(figure, f, out);
    const std::size_t at = out->size();
    const bool package = figure.flag == 3 && figure.records.size() + 1 <= kMaxPackageRecords;
    if (package) {
      PrimitiveRecord head{};
      SetCurrent(f.layer, 1, 1, 1);
      doc_->GetCurrentAttributes(&head);
      head.set_type(geometry::OBJ_PACKAGE);
      head.set_nrec(static_cast<std::uint16_t>(figure.records.size() + 1));
      geometry::Set(&head, geometry::fields::package::packageid, 0);
      geometry::SetText(&head, geometry::RecordText{0, 32, 32}, figure.name);
      out->push_back(head);
    }
    const std::size_t members = out->size();
    out->insert(out->end(), figure.records.begin(), figure.records.end());
    PlaceRun(out, members, place);
    // A placement far enough out (a position or scale near the largest
    // number) carries the figures past it.
    if (!WithinNumbers(*out, members)) {
      out->erase(out->begin() + static_cast<std::ptrdiff_t>(at), out->end());
      return Drop("SFIG_LOCATE: 複合図形「" + platform::Cp932ToUtf8(f.name) + "」の配置が数の範囲を越えます");
    }
    ++report_->features;
  }
  // Whether every primitive of the run from `from` on lies within finite
  // coordinates.
  bool WithinNumbers(const RecordArray& run, std::size_t from) const {
    for (std::size_t i = from; i < run.size();) {
      const PrimitiveRecord& r = run[i];
      const std::size_t step = r.type() == geometry::OBJ_PACKAGE ? 1 : std::max<std::size_t>(1, r.nrec());
      double box[6];
      doc_->GetRecordExtentsIn(&r, static_cast<int>(std::min(step, run.size() - i)), box, 0, 0);
      // An empty box is held as the largest numbers, which are finite.
      if (!Finite({box[0], box[1], box[2], box[3], box[4], box[5]})) return false;
      i += step;
    }
    return true;
  }
  void PlaceBlock(Figure& figure, const SxfFigureLocate& f, const Placement& place,
                  RecordArray* out) {
    const std::string name = std::string(platform::TruncateCp932(figure.name, 32));
    if (!figure.block_defined) {
      // The curves' definitions come first in the table; a part of the same
      // name would place a curve's outline instead of its own records.
      if (const int index = doc_->block_table().Find(name); index >= 0 && index < curve_blocks_)
        return Drop("SFIG_LOCATE: 部品の名前が複合曲線のブロック名と同じです");
      if (!DefineBlock(name, figure.records)) return Drop("SFIG_LOCATE: ブロックを定義できません");
      figure.block_defined = true;
    }
    SetCurrent(f.layer, 1, 1, 1);
    PrimitiveRecord r[2] = {};
    doc_->GetCurrentAttributes(&r[0]);
    r[0].set_type(geometry::OBJ_BLOCK);
    r[0].set_nrec(2);
    geometry::SetText(r, geometry::RecordText{0, 32, document::kBlockNameSize}, document::StoredBlockName(name));
    r[1].set_type(geometry::CMARK);
    const double values[6] = {place.x, place.y, 0, place.sx, place.sy, place.angle};
    for (int k = 0; k < 6; ++k) r[1].Set<double>(16 + 8 * k, values[k]);
    out->insert(out->end(), r, r + 2);
    ++report_->features;
  }
  bool DefineBlock(const std::string& name, const RecordArray& records) {
    document::BlockTable& table = doc_->block_table();
    if (table.Find(name) >= 0) return true;
    if (table.capacity() < table.count() + 1 && !table.Resize(table.count() + std::max(50, table.count() / 2)))
      return false;
    const int index = table.count();
    geometry::RecordBuffer buffer;
    if (!buffer.Reallocate(static_cast<int>(records.size()) + 2)) return false;
    if ((!records.empty() && !buffer.Append(records.data(), static_cast<int>(records.size()))) ||
        !buffer.AppendEndMarker())
      return false;
    document::BlockDefinition* entry = table.entry(index);
    std::memset(entry->bytes, 0, sizeof entry->bytes);
    document::SetBlockName(entry, name);
    double box[6] = {0, 0, 0, 0, 0, 0};
    bool first = true;
    for (std::size_t i = 0; i < records.size();) {
      const PrimitiveRecord& r = records[i];
      const std::size_t step = r.type() == geometry::OBJ_PACKAGE ? 1 : std::max<std::size_t>(1, r.nrec());
      if (r.type() != geometry::OBJ_PACKAGE && i + step <= records.size()) {
        double b[6];
        doc_->GetRecordExtents(&r, b[0], b[1], b[2], b[3], b[4], b[5]);
        for (int k = 0; k < 3; ++k) {
          box[k] = first ? b[k] : std::min(box[k], b[k]);
          box[k + 3] = first ? b[k + 3] : std::max(box[k + 3], b[k + 3]);
        }
        first = false;
      }
      i += step;
    }
    document::SetBlockExtents(entry, box);
    document::SetBlockRecordCount(entry, static_cast<int>(records.size()));
    *table.records(index) = std::move(buffer);
    table.set_count(index + 1);
    return true;
  }
  void ConvertOne(const SxfExternalSymbol&, RecordArray*) {
    Drop("EXTERNALLY_DEFINED_SYMBOL: 外部定義シンボルは読み込みません");
  }
  // The dimension run through the document's maker, its value text under
  // the label's text setting.
  void EmitDimension(const char* what, const SxfAttributes& attr, document::DimensionValues v,
                     const SxfDimensionText& label, RecordArray* out) {
    const bool has_text = label.flag != 0 && !label.text.empty();
    v.dimflag |= document::dim::kKeepText | (label.flag == 0 ? document::dim::kNoText : 0);
    v.textpos = 51;
    v.has_text = has_text;
    v.text = has_text ? label.text : std::string();
    document::TextStylesForDocument& styles = document::DocumentTextStyles();
    const document::CurrentTextSetting setting =
        TextSettingOf(label.font, has_text ? label.text : std::string("0"), label.place);
    v.text_x = label.place.x;
    v.text_y = label.place.y;
    v.text_angle = setting.angle;
    v.alignment = setting.alignment;
    SetCurrent(attr);
    styles.PushTextSetting();
    styles.CurrentSetting() = setting;
    geometry::RecordBuffer made;
    const int count = document::MakeDimension(*doc_, v, &made);
    styles.PopTextSetting();
    if (count <= 0 || count > made.count()) return Drop(std::string(what) + ": 寸法を作れません");
    out->insert(out->end(), &made[0], &made[0] + count);
    arrows_made_ = true;
    ++report_->features;
  }

  // A dimension line end: the SXF end, or the arrow's point when the arrow
  // is set inside or outside, or where the extension line (point 0 to
  // point 2) meets the dimension line.
  static void DimensionEnd(double x, double y, double ox, double oy, const SxfArrow& arrow,
                           const SxfExtensionLine* extension, double* ex, double* ey) {
    *ex = x;
    *ey = y;
    if (arrow.inside != 0) {
      *ex = arrow.x;
      *ey = arrow.y;
    }
    if (extension && extension->flag != 0) {
      double cx = 0, cy = 0;
      const auto& p = extension->points;
      if (geometry::IntersectLineLine(x, y, ox, oy, p[0], p[1], p[4], p[5], &cx, &cy) != 0 && std::isfinite(cx) &&
          std::isfinite(cy)) {
        *ex = cx;
        *ey = cy;
      }
    }
  }

  void ConvertOne(const SxfLinearDimension& f, RecordArray* out) {
    document::DimensionValues v;
    v.dimid = 1;
    v.dimflag = (f.extension1.flag == 0 ? document::dim::kPointOnly1 : 0) |
                (f.extension2.flag == 0 ? document::dim::kPointOnly2 : 0);
    v.arrowstyle1 = static_cast<std::uint8_t>(ArrowShapeOfCode(f.arrow1.code));
    v.arrowdir1 = static_cast<std::uint8_t>(f.arrow1.inside);
    v.arrowstyle2 = static_cast<std::uint8_t>(ArrowShapeOfCode(f.arrow2.code));
    v.arrowdir2 = static_cast<std::uint8_t>(f.arrow2.inside);
    DimensionEnd(f.start_x, f.start_y, f.end_x, f.end_y, f.arrow1, &f.extension1, &v.x1, &v.y1);
    DimensionEnd(f.end_x, f.end_y, f.start_x, f.start_y, f.arrow2, &f.extension2, &v.x2, &v.y2);
    v.ext1 = std::hypot(f.start_x - v.x1, f.start_y - v.y1);
    v.ext2 = std::hypot(f.end_x - v.x2, f.end_y - v.y2);
    const auto& p1 = f.extension1.points;
    const auto& p2 = f.extension2.points;
    v.ex1 = p1[0];
    v.ey1 = p1[1];
    v.offset1 = std::hypot(p1[2] - p1[0], p1[3] - p1[1]);
    v.extlen1 = std::hypot(p1[4] - v.x1, p1[5] - v.y1);
    v.ex2 = p2[0];
    v.ey2 = p2[1];
    v.offset2 = std::hypot(p2[2] - p2[0], p2[3] - p2[1]);
    v.extlen2 = std::hypot(p2[4] - v.x2, p2[5] - v.y2);
    v.s1arr1 = v.s2arr1 = f.arrow1.size;
    v.s1arr2 = v.s2arr2 = f.arrow2.size;
    v.value = std::hypot(v.x2 - v.x1, v.y2 - v.y1);
    EmitDimension("LINEAR_DIMENSION", f.attr, v, f.text, out);
  }
  // An end of an angular dimension: the arc's point at the angle, or the
  // arrow's point when set inside or outside, or where the extension line
  // meets the arc (of two hits the one nearer to the point so far).
  static void AngularEnd(const SxfAngularDimension& f, double angle, const SxfArrow& arrow,
                         const SxfExtensionLine& extension, double* x, double* y) {
    *x = f.center_x + f.radius * std::cos(angle * M_PI / 180);
    *y = f.center_y + f.radius * std::sin(angle * M_PI / 180);
    if (arrow.inside != 0) {
      *x = arrow.x;
      *y = arrow.y;
    }
    if (extension.flag == 0) return;
    const auto& p = extension.points;
    double xa = 0, ya = 0, xb = 0, yb = 0;
    const int hits = geometry::IntersectLineArc(f.center_x, f.center_y, f.radius, f.start_angle, f.end_angle, p[0],
                                                p[1], p[4], p[5], &xa, &ya, &xb, &yb);
    if (hits == 1 || (hits == 2 && std::hypot(xa - *x, ya - *y) <= std::hypot(xb - *x, yb - *y))) {
      *x = xa;
      *y = ya;
    } else if (hits == 2) {
      *x = xb;
      *y = yb;
    }
  }
  void ConvertOne(const SxfAngularDimension& f, RecordArray* out) {
    document::DimensionValues v;
    v.dimid = 3;
    v.dimflag = (f.extension1.flag == 0 ? document::dim::kPointOnly1 : 0) |
                (f.extension2.flag == 0 ? document::dim::kPointOnly2 : 0);
    v.arrowstyle1 = static_cast<std::uint8_t>(ArrowShapeOfCode(f.arrow1.code));
    v.arrowdir1 = static_cast<std::uint8_t>(f.arrow1.inside);
    v.arrowstyle2 = static_cast<std::uint8_t>(ArrowShapeOfCode(f.arrow2.code));
    v.arrowdir2 = static_cast<std::uint8_t>(f.arrow2.inside);
    v.cx = f.center_x;
    v.cy = f.center_y;
    AngularEnd(f, f.start_angle, f.arrow1, f.extension1, &v.x1, &v.y1);
    AngularEnd(f, f.end_angle, f.arrow2, f.extension2, &v.x2, &v.y2);
    // Beyond the arc's ends: the arc length from the file's angle to the
    // point's.
    const double tolerance = file_->parameters().tolerances[1];
    auto beyond = [&](double from, double to) {
      double turn = from - to;
      if (std::fabs(turn) < tolerance) return 0.0;
      if (turn < 0) turn += 360;
      return f.radius * 2 * M_PI * turn / 360;
    };
    const double a1 = geometry::CalcAngleDeg(v.x1 - v.cx, v.y1 - v.cy);
    const double a2 = geometry::CalcAngleDeg(v.x2 - v.cx, v.y2 - v.cy);
    v.ext1 = beyond(f.start_angle, a1);
    v.ext2 = beyond(a2, f.end_angle);
    const auto& p1 = f.extension1.points;
    const auto& p2 = f.extension2.points;
    v.ex1 = p1[0];
    v.ey1 = p1[1];
    v.offset1 = std::hypot(p1[2] - p1[0], p1[3] - p1[1]);
    v.extlen1 = std::hypot(p1[4] - v.x1, p1[5] - v.y1);
    v.ex2 = p2[0];
    v.ey2 = p2[1];
    v.offset2 = std::hypot(p2[2] - p2[0], p2[3] - p2[1]);
    v.extlen2 = std::hypot(p2[4] - v.x2, p2[5] - v.y2);
    v.s1arr1 = v.s2arr1 = f.arrow1.size;
    v.s1arr2 = v.s2arr2 = f.arrow2.size;
    // Its measure, the sweep from the first end to the second about the
    // centre, as a dimension drawn here or read from DXF holds it: the text
    // shows the file's string, but the value is what the property sheet
    // shows and what a reformatted text is written from.
    double sweep = a2 - a1;
    v.value = geometry::NormalizeAngleDeg(&sweep);
    EmitDimension("ANGULAR_DIMENSION", f.attr, v, f.text, out);
  }
  void ConvertOne(const SxfRadiusDimension& f, RecordArray* out) {
    document::DimensionValues v;
    v.dimid = 4;
    v.dimflag = document::dim::kPointOnly1 | document::dim::kPointOnly2;
    v.arrowstyle1 = 0;
    v.arrowdir1 = 1;
    v.arrowstyle2 = static_cast<std::uint8_t>(ArrowShapeOfCode(f.arrow.code));
    v.arrowdir2 = static_cast<std::uint8_t>(f.arrow.inside);
    v.x1 = f.start_x;
    v.y1 = f.start_y;
    DimensionEnd(f.end_x, f.end_y, f.start_x, f.start_y, f.arrow, nullptr, &v.x2, &v.y2);
    v.ext2 = std::hypot(f.end_x - v.x2, f.end_y - v.y2);
    v.s1arr1 = v.s2arr1 = v.s1arr2 = v.s2arr2 = f.arrow.size;
    v.value = std::hypot(f.end_x - f.start_x, f.end_y - f.start_y);
    EmitDimension("RADIUS_DIMENSION", f.attr, v, f.text, out);
  }
  void ConvertOne(const SxfDiameterDimension& f, RecordArray* out) {
    document::DimensionValues v;
    v.dimid = 5;
    v.dimflag = document::dim::kPointOnly1 | document::dim::kPointOnly2;
    v.arrowstyle1 = static_cast<std::uint8_t>(ArrowShapeOfCode(f.arrow1.code));
    v.arrowdir1 = static_cast<std::uint8_t>(f.arrow1.inside);
    v.arrowstyle2 = static_cast<std::uint8_t>(ArrowShapeOfCode(f.arrow2.code));
    v.arrowdir2 = static_cast<std::uint8_t>(f.arrow2.inside);
    DimensionEnd(f.start_x, f.start_y, f.end_x, f.end_y, f.arrow1, nullptr, &v.x1, &v.y1);
    DimensionEnd(f.end_x, f.end_y, f.start_x, f.start_y, f.arrow2, nullptr, &v.x2, &v.y2);
    v.ext1 = std::hypot(f.start_x - v.x1, f.start_y - v.y1);
    v.ext2 = std::hypot(f.end_x - v.x2, f.end_y - v.y2);
    v.s1arr1 = v.s2arr1 = f.arrow1.size;
    v.s1arr2 = v.s2arr2 = f.arrow2.size;
    v.value = std::hypot(v.x2 - v.x1, v.y2 - v.y1);
    EmitDimension("DIAMETER_DIMENSION", f.attr, v, f.text, out);
  }
  // The boundary of a curve code: the records of its block definition
  // "CORG:<code>" (none when the definition is missing) with its shown flag.
  const SxfCurveRecords* CurveOf(int code) {
    const auto found = curves_.find(code);
    if (found == curves_.end()) return nullptr;
    Curve& curve = found->second;
    if (!curve.loaded) {
      const document::BlockTable& table = doc_->block_table();
      const int index = table.Find(CurveBlockName(code));
      if (index < 0) return nullptr;
      const geometry::RecordBuffer* run = table.records(index);
      const int count = std::min(document::BlockRecordCount(*table.entry(index)), run ? run->count() : 0);
      curve.area.records.assign(count > 0 ? &(*run)[0] : nullptr, count > 0 ? &(*run)[0] + count : nullptr);
      curve.loaded = true;
    }
    return &curve.area;
  }
  std::vector<const SxfCurveRecords*> HolesOf(const std::vector<int>& codes) {
    std::vector<const SxfCurveRecords*> holes;
    for (int code : codes)
      if (const SxfCurveRecords* hole = CurveOf(code)) holes.push_back(hole);
    return holes;
  }
  void Append(const std::vector<PrimitiveRecord>& records, RecordArray* out) {
    out->insert(out->end(), records.begin(), records.end());
    ++report_->features;
  }
  void ConvertOne(const SxfFillColour& f, RecordArray* out) {
    const SxfCurveRecords* outer = CurveOf(f.outer);
    if (!outer) return Drop("FILL_AREA_STYLE_COLOUR: 外形の複合曲線がありません");
    // The holes are not cut out of a colour fill.
    const std::vector<PrimitiveRecord> fill = MakeColourFill(*doc_, *outer, LayerOf(f.layer), ColourOf(f.color));
    if (fill.empty()) return Drop("FILL_AREA_STYLE_COLOUR: この外形は塗りつぶせません");
    Append(fill, out);
  }
  void ConvertOne(const SxfFillHatching& f, RecordArray* out) {
    const SxfCurveRecords* outer = CurveOf(f.outer);
    if (!outer) return Drop("FILL_AREA_STYLE_HATCHING: 外形の複合曲線がありません");
    std::vector<HatchLinePattern> patterns;
    for (const SxfHatchPattern& p : f.patterns) {
      if (!(p.spacing > 0)) Drop("FILL_AREA_STYLE_HATCHING: 間隔が 0 以下のパターンを飛ばしました");
      patterns.push_back(HatchLinePattern{p.start_x, p.start_y, p.spacing, p.angle, ColourOf(p.color),
                                          LineTypeOf(p.type), p.line_width > 0 ? std::min(p.line_width, 255) : 1});
    }
    Append(MakeHatching(*doc_, *outer, HolesOf(f.holes), patterns, LayerOf(f.layer)), out);
  }
  void ConvertOne(const SxfFillTiles& f, RecordArray* out) {
    const SxfCurveRecords* outer = CurveOf(f.outer);
    if (!outer) return Drop("FILL_AREA_STYLE_TILES: 外形の複合曲線がありません");
    TileFill tile{f.name, f.origin_x, f.origin_y, f.vector1_length, f.vector1_angle, f.vector2_length,
                  f.vector2_angle, SafeScale(f.scale_x), SafeScale(f.scale_y), f.angle, ColourOf(f.color)};
    Append(MakeTiles(*doc_, *outer, HolesOf(f.holes), tile, LayerOf(f.layer)), out);
  }
  void ConvertOne(const SxfExternalHatch&, RecordArray*) {}  // gives nothing by design

  // Records added to the drawing at a time. A run this small stays in the
  // cache and comes from the heap: a larger one is mapped afresh for every
  // open, and its pages are faulted in one by one.
  static constexpr std::size_t kRunRecords = 1024;
  // The division of curve polylines when they are drawn.
  static constexpr std::uint8_t kCurveDivision = 8;

  SxfFile* file_;
  document::COrvaneDoc* doc_;
  SxfImportReport* report_;
  SxfPartialDrawingFiles* files_;  // null: partial drawings are exploded
  std::vector<std::string> taken_names_;
  bool failed_ = false;
  double scale_ = 1;
  const SxfCompositeFigure* straight_figure_ = nullptr;  // see StraightFigure
  // Converting while the file is read: the tables it had then, the features
  // of the first assembly converted, and their records not yet added.
  const std::vector<SfcTable>* early_tables_ = nullptr;
  std::size_t early_taken_ = 0;
  RecordArray early_run_;
  int records_before_ = 0;   // in the drawing before the import
  fileio::KindsTally kinds_;  // of the records added since
  long long tallied_ = 0;
  bool arrows_made_ = false;  // a dimension or leader was made
  int colour_of_code_[257] = {};
  int ltype_of_code_[33] = {};
  std::unordered_map<int, Font> fonts_;
  // What FontOf and BaseTextStyle keep (the tables are read before).
  int font_asked_ = std::numeric_limits<int>::min();
  const Font* font_of_asked_ = nullptr;
  struct BaseStyleKey {
    int font;
    double spacing, slant;
    bool vertical;
    bool operator==(const BaseStyleKey&) const = default;
  };
  std::optional<BaseStyleKey> base_style_key_;
  document::TextStyle base_style_{};
  std::vector<Figure> figures_;
  std::unordered_map<std::string, std::size_t> figure_index_;
  std::unordered_map<int, Curve> curves_;
  int curve_blocks_ = 0;  // the block table's entries below this are curves
};

}  // namespace

int DrawingColourOfPredefined(int code) { return code >= 1 && code <= 16 ? kColourOfPredefined[code] : 0; }
int DrawingLineTypeOfPredefined(int code) { return code >= 1 && code <= 15 ? kLineTypeOfPredefined[code] : 0; }
int PatternKindOfPredefined(int code) { return code >= 1 && code <= 15 ? kKindOfPredefined[code] : 0; }

int PatternKindOfName(std::string_view name) {
  const struct {
    const char* text;
    int kind;
  } kinds[] = {{"continuous_", 0}, {"dashed_", 1}, {"dotted_", 2}, {"chain_", 3}, {"chain double dash_", 4},
               {"chain triple dash_", 4}};
  for (const auto& k : kinds)
    if (name.find(k.text) != std::string_view::npos) return k.kind;
  return 0;
}

int ArrowShapeOfCode(int code) {
  constexpr int kShapes[12] = {0, 6, 9, 2, 1, 10, 7, 3, 12, 4, 11, 5};
  return code >= 0 && code <= 11 ? kShapes[code] : 0;
}

int PointStyleOfMarker(int marker) {
  constexpr int kStyles[9] = {0, 8, 4, 1, 2, 5, 9, 3, 0};
  return marker >= 1 && marker <= 8 ? kStyles[marker] : 0;
}

struct SxfEarlyImport::State {
  explicit State(document::COrvaneDoc* document) : doc(document), importer(nullptr, document, &report, nullptr) {}

  void Work() {
    // Taken features are let go of on every way out: the reading waits for
    // that before it moves them.
    struct Let {
      SfcFeatureFeed& feed;
      ~Let() { feed.Release(); }
    } let{feed};
    try {
      std::size_t taken = 0;
      while (true) {
        const SxfFeature* features = nullptr;
        std::size_t count = 0;
        const SfcFeatureFeed::Taken got = feed.Take(taken, &features, &count);
        if (got == SfcFeatureFeed::Taken::kGone) return;
        if (!begun) {
          begun = true;
          first = features;
          before = doc->used_count();
          live_before = doc->live_count();
          if (const geometry::PrimitiveRecord* end = doc->RecordAt(before)) end_marker = *end;
          importer.BeginEarly(feed.tables(), feed.expected());
        }
        // A few at a time: the reading may wait for the release.
        const std::size_t until = std::min(count, taken + 256);
        for (; taken < until; ++taken)
          if (!importer.ConvertEarly(features[taken])) {
            feed.Release();
            return;  // the import converts the rest
          }
        feed.Release();
        if (got == SfcFeatureFeed::Taken::kEnded && taken == count) return;
      }
    } catch (...) {
      failed = true;  // out of memory: the import starts afresh
    }
  }
  // Takes the records converted early out of the drawing again.
  void TakeOut() {
    if (!begun || adopted || taken_out) return;
    taken_out = true;
    if (doc->used_count() < before) return;
    doc->set_used_count(before);
    doc->set_live_count(live_before);
    if (geometry::PrimitiveRecord* end = doc->RecordAt(before)) *end = end_marker;
  }
  // Goes on with the import when what was converted early stands; -1 (with
  // the early records taken out) when it does not.
  int Continue(SxfFile* file, SxfImportReport* out, SxfPartialDrawingFiles* files) {
    if (begun && !failed && !files && !importer.early_failed() && feed.ended() &&
        !file->document().assemblies.empty() && file->document().assemblies.front().features.data() == first &&
        importer.AdoptFile(file, out, feed.tables().size())) {
      adopted = true;
      return importer.RunAssemblies();
    }
    TakeOut();
    return -1;
  }

  document::COrvaneDoc* doc;
  SfcFeatureFeed feed;
  SxfImportReport report;
  Importer importer;
  bool begun = false, failed = false, adopted = false, taken_out = false;
  const SxfFeature* first = nullptr;  // the list the features came from
  int before = 0, live_before = 0;
  geometry::PrimitiveRecord end_marker{};
  std::thread thread;
};

SxfEarlyImport::SxfEarlyImport(document::COrvaneDoc* doc) : state_(std::make_unique<State>(doc)) {
  try {
    state_->thread = std::thread([state = state_.get()] { state->Work(); });
  } catch (...) {
    state_->feed.TakeBack();  // no thread: nothing is taken
  }
}

SxfEarlyImport::~SxfEarlyImport() {
  state_->feed.TakeBack();
  Wait();
  state_->TakeOut();
}

SfcFeatureFeed* SxfEarlyImport::feed() { return &state_->feed; }
bool SxfEarlyImport::went_on() const { return state_->adopted; }

void SxfEarlyImport::Wait() {
  if (state_->thread.joinable()) state_->thread.join();
}

int ImportSxfDrawing(SxfFile* file, document::COrvaneDoc* doc, SxfImportReport* report,
                     SxfPartialDrawingFiles* files, SxfEarlyImport* early) {
  SxfImportReport ignored;
  if (!report) report = &ignored;
  if (early) {
    early->Wait();
    const int result = early->state().Continue(file, report, files);
    if (result >= 0) return result;
  }
  return Importer(file, doc, report, files).Run();
}

std::string PartialDrawingFileName(std::string_view figure_name, const std::vector<std::string>& taken,
                                   const std::filesystem::path& folder) {
  std::string title;
  for (std::size_t i = 0; i < figure_name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(figure_name[i]);
    if (platform::IsCp932LeadByte(c) && i + 1 < figure_name.size()) {
      title.append(figure_name.substr(i, 2));  // a trail byte 0x5C is no separator
      ++i;
      continue;
    }
    const bool unsafe = c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr;
    title.push_back(unsafe ? '_' : static_cast<char>(c));
  }
  if (title.empty()) title = "partial";
  if (title.front() == '.') title.insert(title.begin(), '_');
  auto lower = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  };
  auto free = [&](const std::string& name) {
    for (const std::string& t : taken)
      if (lower(t) == lower(name)) return false;
    std::error_code ec;
    return !std::filesystem::exists(folder / platform::Cp932ToUtf8(name), ec);
  };
  std::string name = title + ".mpz";
  for (int n = 1; !free(name); ++n) name = title + "_" + std::to_string(n) + ".mpz";
  return name;
}

void RemovePartialDrawingFiles(SxfPartialDrawingFiles* files) {
  std::error_code ec;
  for (const std::filesystem::path& path : files->written) std::filesystem::remove(path, ec);
  files->written.clear();
  if (files->made_folder && std::filesystem::is_empty(files->folder, ec) && !ec)
    std::filesystem::remove(files->folder, ec);
  files->made_folder = false;
}

}  // namespace exchange::sxf
