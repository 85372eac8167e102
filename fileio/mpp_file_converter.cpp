#include "fileio/mpp_file_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/old_native_export.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_native_import.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

constexpr char kOpenFailed[] = "ﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました";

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

template <typename Converter>
bool OldFileConverter<Converter>::Import(const std::filesystem::path& path,
                                         document::COrvaneDoc* doc, DrawingFileState* state) {
  using Format = OldFormat<Converter>;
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
  std::memset(state->settings.comment.data(), 0, state->settings.comment.size());
  std::memcpy(state->settings.comment.data(), mpp->comment, strnlen(mpp->comment, 119));
  for (int layer = 1; layer <= 200; ++layer) {
    doc->ShowLayer(layer, mpp->visible_layers[layer] ? 1 : 0, 0);
    doc->LockLayer(layer, mpp->locked_layers[layer] ? 1 : 0, 0);
  }
  Format::TakeDrafter(*mpp, state);
  OldImportOptions options;
  options.ank_kanji = platform::AppProfile().GetInt(Format::kRead, Format::kAnkKanji, 0);
  options.point_conversion = platform::AppProfile().GetInt("General", "bPointConvMPPMPW", 0);
  const int added = Format::Import(*mpp, options, doc);
  mpp->Free();
  Format::Slot(*state) = std::move(mpp);
  return added >= 0;
}

template <typename Converter>
bool OldFileConverter<Converter>::Export(const std::filesystem::path& path,
                                         document::COrvaneDoc* doc, DrawingFileState* state) {
  using Format = OldFormat<Converter>;
  std::unique_ptr<Converter>& slot = Format::Slot(*state);
  const bool had_converter = slot != nullptr;
  if (!had_converter) slot = std::make_unique<Converter>();
  Converter* mpp = slot.get();

  MppExportOptions options = ExportOptionsFromSettings<Converter>();
  // A drawing read from or saved as MPP before keeps its scale when the
  // drawing still fits at it.
  if (had_converter && mpp->scale > 0 && std::isfinite(mpp->scale)) {
    double largest = 0, rounded = 0;
    Format::Choose(doc, options.arc_clip, &largest, &rounded);
    options.use_converter_scale = 1.0 / mpp->scale <= largest ? 1 : 0;
  }
  if (!mpp->Allocate(2 * doc->used_count() + 3000) ||
      Format::Export(doc, options, mpp) != 1) {
    mpp->Free();
    return false;
  }
  mpp->origin_x = state->settings.origin_x;
  mpp->origin_y = state->settings.origin_y;
  mpp->grid_spacing_x = doc->grid_x();
  mpp->grid_spacing_y = doc->grid_y();
  mpp->grid_origin_x = state->settings.grid_origin[0];
  mpp->grid_origin_y = state->settings.grid_origin[1];
  if (state->settings.scale > 0) mpp->scale_denominator = 1.0 / state->settings.scale;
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
