#include "fileio/mpp_file_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "document/orvane_doc.h"
#include "document/paper.h"
#include "fileio/document_file.h"
#include "fileio/byte_order.h"
#include "fileio/export_flattening.h"
#include "fileio/file_hooks.h"
#include "fileio/native_header.h"
#include "fileio/old_format_dialogs.h"
#include "fileio/old_native_export.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_native_import.h"
#include "fileio/page_placement.h"
#include "geometry/primitive_record.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

constexpr char kOpenFailed[] = "ﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました";
// "自動": the read dialog leaves the scale to the drawing.
constexpr int kAutomaticScaleMessage = 40132;

// The settings and functions that differ between the two formats.
template <typename Converter>
struct OldFormat;

template <>
struct OldFormat<CMppConverter> {
  static std::unique_ptr<CMppConverter>& Slot(DrawingFileState& state) { return state.mpp_image; }
  static constexpr char kRead[] = "MppRead";
  static constexpr char kAnkKanji[] = "bAnkKanjiMpp";
  static constexpr char kWrite[] = "MppWrite";
  static constexpr char kArcClip[] = "ArcClipMPP";
  static constexpr char kTextWidth[] = "bTextWidthMpp";
  static constexpr bool kMpw = false;
  static constexpr int kFontRows = 14;
  static constexpr int kFlatten = kFlattenMpp;
  static MppExportOptions DefaultOptions() { return MppExportOptions(); }
  static int Import(const CMppConverter& c, const OldImportOptions& o, document::COrvaneDoc* d) {
    return ImportMppEntries(c, o, d);
  }
  static int Export(document::COrvaneDoc* d, const MppExportOptions& o, CMppConverter* c) {
    return ExportMppEntries(d, 0, o, c);
  }
  static void Choose(document::COrvaneDoc* d, double clip, double* largest, double* rounded) {
    ChooseMppScale(d, clip, largest, rounded);
  }
  static void TakeDrafter(const CMppConverter&, DrawingFileState*) {}
  static void PutDrafter(const DrawingFileState&, CMppConverter*) {}
};

template <>
struct OldFormat<CMpwConverter> {
  static std::unique_ptr<CMpwConverter>& Slot(DrawingFileState& state) { return state.mpw_image; }
  static constexpr char kRead[] = "MpwRead";
  static constexpr char kAnkKanji[] = "bAnkKanjiMpw";
  static constexpr char kWrite[] = "MpwWrite";
  static constexpr char kArcClip[] = "ArcClipMPW";
  static constexpr char kTextWidth[] = "bTextWidthMpw";
  static constexpr bool kMpw = true;
  static constexpr int kFontRows = 18;
  static constexpr int kFlatten = kFlattenMpw;
  static MppExportOptions DefaultOptions() { return MpwExportOptions(); }
  static int Import(const CMpwConverter& c, const OldImportOptions& o, document::COrvaneDoc* d) {
    return ImportMpwEntries(c, o, d);
  }
  static int Export(document::COrvaneDoc* d, const MppExportOptions& o, CMpwConverter* c) {
    return ExportMpwEntries(d, 0, o, c);
  }
  static void Choose(document::COrvaneDoc* d, double clip, double* largest, double* rounded) {
    ChooseMpwScale(d, clip, largest, rounded);
  }
  // A version-6 header with a drafter state s other than 0 gives the
  // drawing drafter mode 2 - s and the header's angle.
  static void TakeDrafter(const CMpwConverter& mpw, DrawingFileState* state) {
    const int drafter = static_cast<int>(mpw.drafter_state);
    if (mpw.version < 6 || drafter == 0) return;
    state->settings.drafter_mode = 2 - drafter;
    state->settings.drafter_angle = mpw.drafter_angle;
  }
  static void PutDrafter(const DrawingFileState& state, CMpwConverter* mpw) {
    mpw->drafter_state = state.settings.drafter_mode == 0 ? 0 : 2 - state.settings.drafter_mode;
    mpw->drafter_angle = state.settings.drafter_angle;
  }
};

std::string RowKey(const char* name, int row) { return name + std::to_string(row); }

// The stored views of the drawing are the first nine of its view states:
// name (CP932, 32 bytes), window (left, bottom, right, top as doubles at 32
// to 56) and projection kind (16 bits at 176).
constexpr int kNamedViews = 9;
constexpr int kViewName = 0, kViewNameSize = 32, kViewWindow = 32, kViewProjection = 176;

// Where named view k starts in the view states; -1 when the table is short.
long NamedViewAt(const std::vector<unsigned char>& states, int k) {
  const std::size_t at = static_cast<std::size_t>(k) * kViewStateSize;
  return at + kViewStateSize <= states.size() ? static_cast<long>(at) : -1;
}

// The header's stored views that have a size become named views "1" to "9"
// (plan); the others are left as they are.
void TakeNamedViews(const OldHeaderValues& header, DrawingFileState* state) {
  for (int k = 0; k < kNamedViews; ++k) {
    const OldWindow& w = header.views[k];
    if (!(w.right > w.left && w.top > w.bottom)) continue;
    const long at = NamedViewAt(state->view_states, k);
    if (at < 0) break;
    unsigned char* view = state->view_states.data() + at;
    std::memset(view + kViewName, 0, kViewNameSize);
    const std::string name = std::to_string(k + 1);
    std::memcpy(view + kViewName, name.data(), name.size());
    StoreF64(view + kViewWindow, w.left);
    StoreF64(view + kViewWindow + 8, w.bottom);
    StoreF64(view + kViewWindow + 16, w.right);
    StoreF64(view + kViewWindow + 24, w.top);
    StoreU16(view + kViewProjection, 0);
  }
}

// Named plan views go to the header; others, and unnamed slots, as zeros.
void PutNamedViews(const DrawingFileState& state, OldHeaderValues* header) {
  for (int k = 0; k < kNamedViews; ++k) {
    OldWindow window;
    const long at = NamedViewAt(state.view_states, k);
    const unsigned char* view = at >= 0 ? state.view_states.data() + at : nullptr;
    const bool plan = view && static_cast<std::int16_t>(LoadU16(view + kViewProjection)) == 0;
    if (plan && view[kViewName] != 0) {
      window.left = LoadF64(view + kViewWindow);
      window.bottom = LoadF64(view + kViewWindow + 8);
      window.right = LoadF64(view + kViewWindow + 16);
      window.top = LoadF64(view + kViewWindow + 24);
      if (!(std::isfinite(window.left) && std::isfinite(window.bottom) &&
            std::isfinite(window.right) && std::isfinite(window.top)))
        window = OldWindow{};
    }
    header->views[k] = window;
  }
}

// The header's view window becomes the window the drawing's views open on.
void TakeViewWindow(const OldWindow& w, document::COrvaneDoc* doc) {
  const double window[4] = {w.left, w.bottom, w.right, w.top};
  for (double v : window)
    if (!std::isfinite(v)) return;
  if (unsigned char* block = doc->header_block())
    for (int i = 0; i < 4; ++i) StoreF64(block + header_offset::kMainWindow + 8 * i, window[i]);
  if (MainViewValues* view = FileHooks().MainView(*doc))
    for (int i = 0; i < 4; ++i) view->window[i] = window[i];
}

// The paper and scale chosen in the read dialog: a scale text that is a
// positive number N gives the plot scale 1/N (true is returned); the paper
// takes the standard size of its type, its upper-left corner at
// (0, height / plot scale).
bool ApplyReadChoice(const OldReadDialogValues& values, document::COrvaneDoc* doc) {
  document::PageSettings& page = doc->page_settings();
  bool scale_given = false;
  const double denominator = platform::ParseDouble(values.scale_text);
  if (std::isfinite(denominator) && denominator > 0) {
    page.drawing_scale = 1.0 / denominator;
    scale_given = true;
  }
  double width = 0, height = 0;
  if (document::PaperDimensions(values.paper_type, values.orientation, &width, &height)) {
    page.paper_size_index = values.paper_type;
    page.paper_orientation = values.orientation;
    page.paper_width = width;
    page.paper_height = height;
    page.paper_origin_x = 0;
    page.paper_origin_y = page.drawing_scale > 0 ? height / page.drawing_scale : height;
  }
  return scale_given;
}

// After the items were read: without a chosen scale the scale fits the
// paper; the paper is centred on the drawing and its frame rebuilt.
void PlacePaper(bool scale_given, document::COrvaneDoc* doc) {
  doc->CalcExtents(0);
  if (!scale_given) document::FitScaleToPaper(*doc, 0);
  CentrePaperOnExtents(doc);
}

// The line-type map a save starts with: the drawing's dashed, dotted,
// dash-dot and dash-dot-dot line types become file line types 2 to 5,
// every other one 1.
std::array<int, 33> LineTypeMapOf(const document::COrvaneDoc& doc) {
  std::array<int, 33> map;
  map.fill(1);
  const document::AttributeEntry* table = doc.ltype_table();
  if (!table) return map;
  for (int n = 0; n < 33; ++n) {
    const int kind = table[n].Get<std::int16_t>(document::ltype_entry::kClass);
    if (kind >= 1 && kind <= 4) map[n] = kind + 1;
  }
  return map;
}

}  // namespace

template <typename Converter>
MppExportOptions ExportOptionsFromSettings() {
  using Format = OldFormat<Converter>;
  MppExportOptions options = Format::DefaultOptions();
  const platform::Profile& profile = platform::AppProfile();
  for (int n = 0; n < 253; ++n)
    options.colors[n] =
        profile.GetInt(Format::kWrite, "Color" + std::to_string(n), options.colors[n]);
  for (int n = 0; n < 33; ++n)
    options.line_types[n] =
        profile.GetInt(Format::kWrite, "LType" + std::to_string(n), options.line_types[n]);
  options.point_conversion = profile.GetInt("General", "bPointConvMPPMPW", 0);
  // The scale threshold is stored as text; an unreadable or non-positive
  // value keeps the default.
  const std::string arc_clip = profile.GetString("General", Format::kArcClip, "");
  if (!arc_clip.empty()) {
    const double value = platform::ParseDouble(arc_clip);
    if (std::isfinite(value) && value > 0) options.arc_clip = value;
  }
  return options;
}

template MppExportOptions ExportOptionsFromSettings<CMppConverter>();
template MppExportOptions ExportOptionsFromSettings<CMpwConverter>();

template <typename Converter>
Converter* OldFileConverter<Converter>::ConverterOf(const DrawingFileState& state) {
  return OldFormat<Converter>::Slot(const_cast<DrawingFileState&>(state)).get();
}

std::array<OldFontRow, kOldFontRows> LoadOldFontRows(bool mpw) {
  const char* section = mpw ? "MpwRead" : "MppRead";
  const platform::Profile& profile = platform::AppProfile();
  std::array<OldFontRow, kOldFontRows> rows{};
  for (int r = 0; r < kOldFontRows; ++r) {
    OldFontRow& row = rows[r];
    row.face = profile.GetString(section, RowKey("FaceName", r), "");
    row.charset = profile.GetInt(section, RowKey("CharSet", r), 0);
    row.pitch_and_family = profile.GetInt(section, RowKey("PitchAndFamily", r), 0);
    row.bold = profile.GetInt(section, RowKey("bBold", r), 0);
    row.italic = profile.GetInt(section, RowKey("bItalic", r), 0);
    row.builtin = profile.GetInt(section, RowKey("bVelFont", r), 1);
    row.width0 = profile.GetInt(section, RowKey("bWidth0", r), 0);
  }
  return rows;
}

void StoreOldFontRows(bool mpw, const std::array<OldFontRow, kOldFontRows>& rows, int count) {
  const char* section = mpw ? "MpwRead" : "MppRead";
  platform::Profile& profile = platform::AppProfile();
  for (int r = 0; r < std::min(count, kOldFontRows); ++r) {
    const OldFontRow& row = rows[r];
    profile.WriteString(section, RowKey("FaceName", r), row.face);
    profile.WriteInt(section, RowKey("CharSet", r), row.charset);
    profile.WriteInt(section, RowKey("PitchAndFamily", r), row.pitch_and_family);
    profile.WriteInt(section, RowKey("bBold", r), row.bold);
    profile.WriteInt(section, RowKey("bItalic", r), row.italic);
    profile.WriteInt(section, RowKey("bVelFont", r), row.builtin);
    profile.WriteInt(section, RowKey("bWidth0", r), row.width0);
  }
}

template <typename Converter>
bool OldFileConverter<Converter>::Import(const std::filesystem::path& path,
                                         document::COrvaneDoc* doc, DrawingFileState* state) {
  using Format = OldFormat<Converter>;
  platform::Profile& profile = platform::AppProfile();
  OldImportOptions options;
  options.ank_kanji = profile.GetInt(Format::kRead, Format::kAnkKanji, 0);
  options.point_conversion = profile.GetInt("General", "bPointConvMPPMPW", 0);
  options.fonts = LoadOldFontRows(Format::kMpw);

  // The read dialog: fonts of the texts, paper, scale and direction. A
  // quiet open shows no dialog and keeps the drawing's paper and scale.
  bool scale_given = false;
  OldFormatDialogs* dialogs = GetOldFormatDialogs();
  if (dialogs && !SessionFlags().quiet_open) {
    OldReadDialogValues values;
    values.file_name = path.filename().string();
    values.ank_kanji = options.ank_kanji;
    values.fonts = options.fonts;
    const document::PageSettings& page = doc->page_settings();
    values.paper_type = page.paper_size_index;
    values.orientation = page.paper_orientation;
    values.paper_width = page.paper_width;
    values.paper_height = page.paper_height;
    if (values.paper_type < 1 || values.paper_type > document::kPaperSizeCount)
      values.paper_type = PaperTypeForCustomSize(page.paper_width, page.paper_height,
                                                 &values.orientation);
    values.scale_text = platform::MessageText(kAutomaticScaleMessage);
    if (!dialogs->RunRead(Format::kMpw, &values)) return false;
    options.ank_kanji = values.ank_kanji;
    options.fonts = values.fonts;
    profile.WriteInt(Format::kRead, Format::kAnkKanji, values.ank_kanji);
    StoreOldFontRows(Format::kMpw, values.fonts, Format::kFontRows);
    scale_given = ApplyReadChoice(values, doc);
  }

  auto mpp = std::make_unique<Converter>();
  if (mpp->Read(path) != 0) {
    platform::UserServices().MessageBox(std::string(kOpenFailed) + "\n" + path.string(), "",
                                        platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  mpp->ParseHeader();
  doc->set_grid_spacing(mpp->grid_spacing_x, mpp->grid_spacing_y);
  state->settings.grid_origin[0] = mpp->grid_origin_x;
  state->settings.grid_origin[1] = mpp->grid_origin_y;
  TakeViewWindow(mpp->view_window, doc);
  TakeNamedViews(*mpp, state);
  std::memset(state->settings.comment.data(), 0, state->settings.comment.size());
  std::memcpy(state->settings.comment.data(), mpp->comment, strnlen(mpp->comment, 119));
  for (int layer = 1; layer <= 200; ++layer) {
    doc->ShowLayer(layer, mpp->visible_layers[layer] ? 1 : 0, 0);
    doc->LockLayer(layer, mpp->locked_layers[layer] ? 1 : 0, 0);
  }
  Format::TakeDrafter(*mpp, state);
  const int added = Format::Import(*mpp, options, doc);
  mpp->Free();
  Format::Slot(*state) = std::move(mpp);
  if (added < 0) return false;
  // A drawing loaded only for its settings stops here.
  if (!SessionFlags().settings_only) {
    PlacePaper(scale_given, doc);
    PutPageIntoState(*doc, state);
  }
  return true;
}

template <typename Converter>
bool OldFileConverter<Converter>::Export(const std::filesystem::path& path,
                                         document::COrvaneDoc* doc, DrawingFileState* state) {
  using Format = OldFormat<Converter>;
  std::unique_ptr<Converter>& slot = Format::Slot(*state);
  platform::Profile& profile = platform::AppProfile();

  // The write dialog: colour and line-type maps, the fitted text widths and
  // the scale, proposed from the drawing's extents or the file's own scale.
  MppExportOptions options = ExportOptionsFromSettings<Converter>();
  OldWriteDialogValues values;
  values.colors = options.colors;
  values.line_types = LineTypeMapOf(*doc);
  values.text_width = profile.GetInt(Format::kWrite, Format::kTextWidth, 0);
  Format::Choose(doc, options.arc_clip, &values.largest, &values.rounded);
  if (slot && slot->scale > 0 && std::isfinite(slot->scale)) {
    values.has_original = true;
    values.original_scale = slot->scale;
  }
  values.scale_text = ProposedScaleText(values);
  OldFormatDialogs* dialogs = GetOldFormatDialogs();
  if (dialogs && !SessionFlags().save_copy) {
    if (!dialogs->RunWrite(Format::kMpw, &values)) return false;
  }
  profile.WriteInt(Format::kWrite, Format::kTextWidth, values.text_width);
  for (int n = 0; n < 253; ++n)
    profile.WriteInt(Format::kWrite, "Color" + std::to_string(n), values.colors[n]);
  for (int n = 0; n < 33; ++n)
    profile.WriteInt(Format::kWrite, "LType" + std::to_string(n), values.line_types[n]);
  options.colors = values.colors;
  options.line_types = values.line_types;
  options.text_width = values.text_width;

  if (!slot) slot = std::make_unique<Converter>();
  Converter* mpp = slot.get();
  // The scale written is the dialog's; a text that is no positive number
  // keeps the proposal.
  const double typed = platform::ParseDouble(values.scale_text);
  if (std::isfinite(typed) && typed > 0) {
    mpp->scale = typed;
  } else if (values.rounded > 0) {
    mpp->scale = 1.0 / values.rounded;
  }
  options.use_converter_scale = mpp->scale > 0 && std::isfinite(mpp->scale) ? 1 : 0;

  doc->Compact();
  const long long room = 2LL * doc->used_count() + 3000;
  if (room > 0x7FFFFFFF || !mpp->Allocate(static_cast<int>(room))) {
    slot.reset();
    return false;
  }
  // Ellipses, elliptic arcs and symbol references become plain primitives
  // (the save puts the drawing's own records back afterwards); a drawing
  // only partly flattened is never written as if it were whole.
  if (!FileHooks().Flatten(*doc, Format::kFlatten) || Format::Export(doc, options, mpp) != 1) {
    mpp->Free();
    return false;
  }
  mpp->origin_x = state->settings.origin_x;
  mpp->origin_y = state->settings.origin_y;
  // MPW's point B is the drawing's origin; MPP carries the file's own.
  if (Format::kMpw) {
    mpp->point_b_x = mpp->origin_x;
    mpp->point_b_y = mpp->origin_y;
  }
  mpp->grid_spacing_x = doc->grid_x();
  mpp->grid_spacing_y = doc->grid_y();
  mpp->grid_origin_x = state->settings.grid_origin[0];
  mpp->grid_origin_y = state->settings.grid_origin[1];
  if (state->settings.scale > 0) mpp->scale_denominator = 1.0 / state->settings.scale;
  if (const MainViewValues* view = FileHooks().MainView(*doc))
    mpp->view_window = OldWindow{view->window[0], view->window[1], view->window[2],
                                 view->window[3]};
  PutNamedViews(*state, mpp);
  mpp->visible_layers[0] = 1;
  mpp->locked_layers[0] = 1;
  for (int layer = 1; layer < 256; ++layer) {
    const bool in_table = layer <= 200;
    mpp->visible_layers[layer] = in_table ? (doc->IsLayerHidden(layer) ? 0 : 1) : 0;
    mpp->locked_layers[layer] = in_table && doc->IsLayerLocked(layer) ? 1 : 0;
  }
  std::memset(mpp->comment, 0, sizeof mpp->comment);
  std::memcpy(mpp->comment, state->settings.comment.data(),
              strnlen(state->settings.comment.data(), 119));
  Format::PutDrafter(*state, mpp);
  mpp->BuildHeader();
  const int result = mpp->Write(path);
  mpp->Free();
  if (result != 0) slot.reset();
  return result == 0;
}

template class OldFileConverter<CMppConverter>;
template class OldFileConverter<CMpwConverter>;

void InstallOldFormatConverters() {
  static MppFileConverter mpp;
  static MpwFileConverter mpw;
  SetFormatConverter(FileFormat::Mpp, &mpp);
  SetFormatConverter(FileFormat::Mpw, &mpw);
}

}  // namespace fileio
