// The reader's run from start to end and its settings.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>

#include "geometry/settings_values.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "exchange/dwg/reader/import_sheet.h"
#include "fileio/file_hooks.h"
#include "geometry/format_double.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/style_record.h"

namespace exchange::dwg {
namespace {

// Loading and saving share this section and must build their keys the same way, or stored values
// are no longer found.
constexpr char kSection[] = "DWGRead";
constexpr char kLeftOutMessage[] = "図面に取り込めない種類の図形は読み込みませんでした:";
constexpr char kLayoutLeftOutMessage[] = "モデル空間と現在のレイアウトの他のレイアウトは読み込みませんでした:";
constexpr char kNothingReadMessage[] = "このファイルには読み込める図形がありません。";
constexpr int kScaleAutomaticMessage = 40132;

// Ties a stored key to the member that holds its value. LoadSettings and SaveSettings both loop
// over the table, so a new integer setting needs only its member and one row.
struct IntSetting {
  const char* key;
  int ReaderSettings::*field;
};
// The strings are the keys in the user's stored settings. Renaming one makes the old stored value
// unreachable and the default return.
constexpr IntSetting kIntSettings[] = {
    {"nDivEllipse", &ReaderSettings::nDivEllipse},
    {"m_nMTextText", &ReaderSettings::m_nMTextText},
    {"nBlockExplode", &ReaderSettings::nBlockExplode},
    {"nDimExplode", &ReaderSettings::nDimExplode},
    {"nTextWidth", &ReaderSettings::nTextWidth},
    {"bLayerNum", &ReaderSettings::bLayerNum},
    {"bPlinePline", &ReaderSettings::bPlinePline},
    {"b3DLine2D", &ReaderSettings::b3DLine2D},
    {"bRavoDODSpline", &ReaderSettings::bRavoDODSpline},
    {"bUsePolylineWidth", &ReaderSettings::bUsePolylineWidth},
    {"bReadModelSpace", &ReaderSettings::bReadModelSpace},
    {"bReadPaperSpace", &ReaderSettings::bReadPaperSpace},
    {"nDimArrowUser", &ReaderSettings::nDimArrowUser},
    {"bUseDimTextPos", &ReaderSettings::bUseDimTextPos},
};

}  // namespace

std::string PlotScaleText(double plot_scale) {
  // Written as a negated comparison so that NaN counts as automatic too, together with zero and
  // negative scales. Otherwise the reciprocal is shown: a factor of 0.01 appears as 100.
  if (!(plot_scale > 0)) return std::string(platform::MessageText(kScaleAutomaticMessage));
  return geometry::FormatDoubleString(1.0 / plot_scale, geometry::kDecimalsTrim);
}

double PlotScaleFromText(std::string_view text) {
  double v = 0;
  // The inverse of PlotScaleText: 100 becomes 0.01. Text that is no number, zero, a negative or an
  // infinite value gives 0, which PlotScaleText shows as automatic.
  if (!platform::ParseDoubleExact(text, &v) || !(v > 0) || !std::isfinite(v)) return 0;
  return 1.0 / v;
}

CDwgReader::CDwgReader() = default;
CDwgReader::~CDwgReader() = default;

// Null when no session is set or when it is of another kind, so callers outside a checked run must
// test the result.
CDwgSession* CDwgReader::Session() const { return dynamic_cast<CDwgSession*>(session_); }

// Dereferences session and drawing without a test. Run checks both before it calls anything that
// relies on this.
toolkit::DwgDrawing& CDwgReader::Drawing() const { return *Session()->drawing(); }

// Each value already held serves as the default for its key, so a missing key changes nothing. Run
// therefore calls this after it has taken over the document's page and after ReadTables and
// MapTables, whose colours and text styles are overlaid here.
int CDwgReader::LoadSettings() {
  CDwgSession* session = Session();
  platform::Profile& profile = session ? session->environment().settings() : platform::AppProfile();
  for (const IntSetting& s : kIntSettings)
    settings_.*s.field = settings_values::ReadInt(profile, kSection, s.key, settings_.*s.field);
  const double scale =
      settings_values::ReadDouble(profile, kSection, "dwgPlotScale", results_.scale_x);
  // A single stored scale serves both axes; a value that is not finite becomes 0, meaning
  // automatic.
  results_.scale_x = results_.scale_y = std::isfinite(scale) ? scale : 0;
  results_.paper_type =
      settings_values::ReadInt(profile, kSection, "dwgPaperType", results_.paper_type);
  // Guards against a stored number outside the paper table. The upper bound is inclusive, so
  // kPaperSizeCount itself is accepted.
  if (results_.paper_type < 0 || results_.paper_type > document::kPaperSizeCount)
    results_.paper_type = 0;
  results_.direction =
      settings_values::ReadInt(profile, kSection, "dwgPaperDirection", results_.direction) ? 1 : 0;
  // Curve polylines divide as the application's own splines do.
  spline_division_ = std::clamp(settings_values::ReadInt(profile, "General", "nDivSpline", 10), 1, 255);
  // Entry 0 is never read or saved, and the loop ends at the table's size or at 255, whichever
  // comes first.
  for (int c = 1; c < static_cast<int>(colors_.size()) && c <= 255; ++c)
    colors_[c] = settings_values::ReadInt(profile, kSection, platform::FormatC("Color%d", c),
                                          colors_[c]);
  // The fonts by style name; the settings keep texts in UTF-8.
  for (ReaderTextStyle& style : text_styles_) {
    // Without a name all such styles would share the bare key "Shape:" and overwrite one another.
    if (style.name.empty()) continue;
    // A style drawn with the vector font is represented by that font's face name, so one text
    // value covers both cases. TakeFace then applies the stored name to the style.
    const std::string present = platform::Cp932ToUtf8(style.vector_font ? std::string(text::kVectorFontFace) : style.face);
    const std::string face = settings_values::ReadText(
        profile, kSection, "Shape:" + platform::Cp932ToUtf8(style.name), present);
    TakeFace(&style, platform::Utf8ToCp932(face));
  }
  // The progress switch lives in a section of its own, apart from the reader's other settings.
  settings_.bDispProgress =
      settings_values::ReadInt(profile, "DWGReadWrite", "bDispProgress", settings_.bDispProgress);
  return 1;
}

// Mirrors LoadSettings key by key, except for nDivSpline, which is only read here. The scale is
// stored as the factor itself and not as the reciprocal that the sheet shows.
int CDwgReader::SaveSettings() {
  CDwgSession* session = Session();
  platform::Profile& profile = session ? session->environment().settings() : platform::AppProfile();
  for (const IntSetting& s : kIntSettings) profile.WriteInt(kSection, s.key, settings_.*s.field);
  profile.WriteString(kSection, "dwgPlotScale", settings_values::DoubleText(results_.scale_x));
  profile.WriteInt(kSection, "dwgPaperType", results_.paper_type);
  profile.WriteInt(kSection, "dwgPaperDirection", results_.direction);
  for (int c = 1; c < static_cast<int>(colors_.size()) && c <= 255; ++c)
    profile.WriteInt(kSection, platform::FormatC("Color%d", c), colors_[c]);
  for (const ReaderTextStyle& style : text_styles_) {
    if (style.name.empty()) continue;
    profile.WriteString(kSection, "Shape:" + platform::Cp932ToUtf8(style.name),
                        style.vector_font ? std::string(text::kVectorFontFace)
                                          : platform::Cp932ToUtf8(style.face));
  }
  profile.WriteInt("DWGReadWrite", "bDispProgress", settings_.bDispProgress);
  return 1;
}

// Also empties the colours and text styles that SaveSettings writes, so saving has to come first.
int CDwgReader::FreeTables() {
  layers_.clear();
  colors_.clear();
  linetypes_.clear();
  text_styles_.clear();
  return 1;
}

// Returns 0 when the document, session, drawing or toolkit is missing and when the sheet is
// cancelled. A run that converts nothing still returns 1 and leaves the news to ReportLeftOut.
int CDwgReader::Run() {
  CDwgSession* session = Session();
  if (!doc_ || !session || !session->drawing() || !session->toolkit()) return 0;
  toolkit::DwgDrawing& drawing = *session->drawing();

  // 1. The document's scale and paper are the defaults of the paper block.
  const document::PageSettings& page = doc_->page_settings();
  results_.scale_x = results_.scale_y = page.drawing_scale;
  results_.paper_type = page.paper_size_index;
  results_.direction = page.paper_orientation;
  results_.paper_width = page.paper_width;
  results_.paper_height = page.paper_height;

  // 2. Version and the numbers of the later kinds in this drawing.
  file_version_index_ = toolkit::DwgToolkit::ToolkitGetVersionIndex(
      toolkit::DwgToolkit::ToolkitGetHeader(drawing).version);
  // IsLeftOutKind compares entity types with these two numbers, so they must be known before the
  // first entity is converted.
  lwpolyline_type_ = toolkit::DwgToolkit::ToolkitGetLwPolylineType(drawing);
  hatch_type_ = toolkit::DwgToolkit::ToolkitGetHatchType(drawing);

  // 3. Tables, default mappings, stored settings.
  ReadTables();
  MapTables();
  LoadSettings();

  // 4. The import sheet, unless the drawing is opened quietly: Cancel
  // cancels the import and keeps every setting. The scale travels through
  // its text as the sheet shows and takes it, the paper size comes from
  // the paper table.
  if (session->environment().import_sheet && !fileio::SessionFlags().quiet_open &&
      !RunImportSheet()) {
    // Leaves before SaveSettings, which is how a cancelled import keeps the stored settings
    // unchanged.
    FreeTables();
    return 0;
  }
  // Done without a sheet as well, so a quiet opening uses the same rounded scale as one confirmed
  // in the sheet.
  const double scale = PlotScaleFromText(PlotScaleText(results_.scale_x));
  results_.scale_x = results_.scale_y = scale;
  double width = 0, height = 0;
  // When the paper table has no size for this type, the width and height taken from the document
  // in step 1 remain.
  if (document::PaperDimensions(results_.paper_type, results_.direction, &width, &height)) {
    results_.paper_width = width;
    results_.paper_height = height;
  }

  // 5.
  BuildWidthTable();
  // Stores what the sheet accepted. It has to happen before FreeTables at the end, which discards
  // the colours and styles.
  SaveSettings();
  SetLayerNames();
  SetVerticalFonts();

  // 6.
  std::unique_ptr<ui::ProgressWindow> progress;
  // The pointer stays null when progress is switched off, when the environment shows none or when
  // no window is made; every later use tests it.
  if (settings_.bDispProgress && session->environment().ShowsProgress()) {
    progress = session->environment().make_progress();
    if (progress)
      progress->OpenProgress(platform::MessageText(kMsgConvertingBlocks));
  }
  // 7.
  if (ReadBlocks()) ResolveNestedBlocks();
  if (progress) {
    progress->StepProgress(1, 1);
    // 8.
    progress->SetProgressMessage(platform::MessageText(kMsgConvertingEntities));
  }
  // 9.
  int total = 0;
  // Counting walks each space completely, so it is done only when a window needs the total.
  if (progress) {
    if (settings_.bReadPaperSpace) total += CountSpace("*PAPER_SPACE");
    if (settings_.bReadModelSpace) total += CountSpace("*MODEL_SPACE");
  }
  // 10. Paper space first, then model space.
  left_out_.clear();
  // ConvertEntity fills left_out_ and converted_, and ReportLeftOut reads them. Clearing both here
  // keeps the results of an earlier run out of the report.
  converted_ = 0;
  // One counter runs through both spaces, so the progress of model space continues where paper
  // space ended.
  int done = 0;
  if (settings_.bReadPaperSpace) ConvertSpace("*PAPER_SPACE", total, &done, progress.get());
  if (settings_.bReadModelSpace) ConvertSpace("*MODEL_SPACE", total, &done, progress.get());
  // 11.
  FreeBlockHeaders();
  // The report below needs only the drawing and the two tallies, so the tables can go first.
  FreeTables();
  if (progress) progress->CloseProgress();
  ReportLeftOut();
  return 1;
}

// What the drawing could not take is not lost in silence: each kind and
// each layout not read with its count on the error stream, and for a person
// opening the file one message naming the file (an information, so an
// unattended run still succeeds). A file that gave nothing at all says so.
void CDwgReader::ReportLeftOut() const {
  const std::vector<std::pair<std::string, int>> layouts = LayoutsLeftOut();
  // Counts entities that gave records. A drawing whose entities all came out empty is reported
  // even if no kind was left out.
  const bool nothing = converted_ == 0;
  if (left_out_.empty() && layouts.empty() && !nothing) return;
  // The session holds the file's name as the system spells it (UTF-8).
  std::string message = Session() ? Session()->file_name() : std::string();
  if (nothing) {
    // Logged before the message grows, while it still holds nothing but the file name.
    std::clog << "DXF: " << message << ": nothing read\n";
    message += std::string("\n") + kNothingReadMessage;
  }
  if (!left_out_.empty()) {
    std::string counts;
    for (const auto& [kind, count] : left_out_) {
      std::clog << "DXF: " << kind << " " << count << " not read\n";
      // The first item follows a blank and later ones a comma, so two kinds A and B read as " A 2,
      // B 1" after the colon of the heading.
      counts += (counts.empty() ? " " : ", ") + kind + " " + std::to_string(count);
    }
    message += std::string("\n") + kLeftOutMessage + counts;
  }
  if (!layouts.empty()) {
    std::string counts;
    for (const auto& [name, count] : layouts) {
      const std::string shown = platform::Cp932ToUtf8(name);
      std::clog << "DXF: layout " << shown << " " << count << " not read\n";
      counts += (counts.empty() ? " " : ", ") + shown + " " + std::to_string(count);
    }
    message += std::string("\n") + kLayoutLeftOutMessage + counts;
  }
  // A quiet opening has its lines on the error stream by now and only goes without the message
  // box.
  if (fileio::SessionFlags().quiet_open) return;
  platform::UserServices().MessageBox(message, "", platform::kMbOk | platform::kMbIconInformation);
}

std::vector<std::pair<std::string, int>> CDwgReader::LayoutsLeftOut() const {
  std::vector<std::pair<std::string, int>> layouts;
  constexpr std::string_view kPaper = "*PAPER_SPACE";
  const toolkit::DwgDrawing& drawing = Drawing();
  for (const toolkit::BlockEntry& block : drawing.blocks) {
    // "*PAPER_SPACE" itself is the layout read; the others follow it with
    // a number ("*Paper_Space0", ...).
    if (block.name.size() <= kPaper.size() ||
        !platform::EqualsCp932NoCase(std::string_view(block.name).substr(0, kPaper.size()), kPaper))
      continue;
    // Comparisons add 0 or 1 each. Block markers and viewports do not count as content, so a
    // layout holding nothing else is not reported.
    int count = 0;
    for (const toolkit::Entity& e : block.entities.entities)
      count += e.header.type != toolkit::kBlock && e.header.type != toolkit::kEndBlk &&
               e.header.type != toolkit::kViewport;
    if (count == 0) continue;
    std::string name = block.name;
    // The block's own name is only the fallback. Group 340 of its BLOCK_RECORD holds a handle in
    // text form, and the number of that handle finds the layout's name as users know it.
    if (const toolkit::TableEntry* record = drawing.FindEntryByName("BLOCK_RECORD", block.name)) {
      const auto layout =
          drawing.layout_names.find(toolkit::HandleNumber(toolkit::HandleFromText(record->groups.Text(340))));
      if (layout != drawing.layout_names.end() && !layout->second.empty()) name = layout->second;
    }
    layouts.emplace_back(name, count);
  }
  return layouts;
}

// Asked only after an entity gave no records. The two converted later kinds are excluded because
// an empty LWPOLYLINE or HATCH is merely empty, not a kind the reader cannot take.
bool CDwgReader::IsLeftOutKind(int type) const {
  switch (type) {
    case toolkit::kShape:
    case toolkit::kRegion:
    case toolkit::k3DSolid:
    case toolkit::kRay:
    case toolkit::kXLine:
    case toolkit::kTolerance:
    case toolkit::kMLine:
    case toolkit::kBody:
      return true;
    default:
      // The later kinds other than the two the drawing converts.
      return type >= toolkit::kFirstClassType && type != lwpolyline_type_ && type != hatch_type_;
  }
}

// The sheet works on copies, and only a result of 1 brings them back. Layers and linetypes are
// handed over but not taken back, so changes the sheet made to them would be lost.
bool CDwgReader::RunImportSheet() {
  ImportSheetData data;
  data.settings = settings_;
  data.paper_type = results_.paper_type;
  data.direction = results_.direction;
  data.scale_text = PlotScaleText(results_.scale_x);
  data.colors = colors_;
  data.styles = text_styles_;
  data.layers = layers_;
  data.linetypes = linetypes_;
  data.file_name = std::filesystem::path(Session()->file_name()).filename().string();
  CDwgInSheet sheet(&data);
  if (sheet.DoModalSettings() != 1) return false;
  settings_ = data.settings;
  results_.paper_type = data.paper_type;
  results_.direction = data.direction;
  // The scale returns as text; anything that is not a positive number becomes 0, the automatic
  // scale.
  results_.scale_x = results_.scale_y = PlotScaleFromText(data.scale_text);
  colors_ = std::move(data.colors);
  text_styles_ = std::move(data.styles);
  return true;
}

// Null when the drawing has no block of this name. Both callers pass the result straight to
// ToolkitStartEntityWalk and treat its refusal as a space without entities.
const toolkit::EntityList* CDwgReader::SpaceEntities(const char* name) const {
  Handle handle{};
  if (!toolkit::DwgToolkit::ToolkitFindBlock(Drawing(), name, &handle)) return nullptr;
  return toolkit::DwgToolkit::ToolkitGetBlockEntityList(Drawing(), handle);
}

int CDwgReader::CountSpace(const char* name) const {
  toolkit::EntityWalk walk;
  if (!toolkit::DwgToolkit::ToolkitStartEntityWalk(SpaceEntities(name), &walk)) return 0;
  toolkit::EntityRecord record;
  int count = 0;
  while (toolkit::DwgToolkit::ToolkitNextEntity(Drawing(), &walk, &record)) ++count;
  return count;
}

int CDwgReader::ConvertSpace(const char* name, int total, int* done,
                             ui::ProgressWindow* progress) {
  toolkit::EntityWalk walk;
  if (!toolkit::DwgToolkit::ToolkitStartEntityWalk(SpaceEntities(name), &walk)) return 0;
  toolkit::EntityRecord record;
  for (;;) {
    // The window moves on every 256 entities: enough to be seen, cheap
    // enough for drawings of millions.
    if (progress && (*done & 0xFF) == 0) progress->StepProgress(*done, total);
    if (!toolkit::DwgToolkit::ToolkitNextEntity(Drawing(), &walk, &record)) break;
    // Counted before the skip below, because CountSpace counts skipped entities too; otherwise the
    // progress would never reach its total.
    ++*done;
    if (record.header.flags & 4) continue;
    // The result is not looked at, so an entity that fails does not stop those after it.
    ConvertEntity(record);
  }
  return 1;
}

int CDwgReader::ConvertEntity(const toolkit::EntityRecord& entity) {
  // Starts each entity afresh, so that no coordinate mode carries over from the one before.
  coordinate_mode_ = kOcsNone;
  // The zeros are the base point that the readers subtract; entities placed directly in a space
  // keep the file's coordinates.
  geometry::RecordBuffer records = DispatchEntity(entity, 0, 0, 0);
  if (records.count() <= 0) {
    if (IsLeftOutKind(entity.header.type)) ++left_out_[Drawing().TypeName(entity.header.type)];
    return 1;
  }
  // Counted once records exist, before the document has accepted them.
  ++converted_;
  return doc_->AddPrimitive(records.count(), records.data()) >= 0 ? 1 : 0;
}

}  // namespace exchange::dwg
