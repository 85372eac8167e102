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
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

constexpr char kOpenFailed[] = "ﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました";

}  // namespace

MppFileConverter::MppFileConverter() = default;
MppFileConverter::~MppFileConverter() = default;

CMppConverter* MppFileConverter::ConverterOf(const document::COrvaneDoc* doc) {
  const auto it = converters_.find(doc);
  return it == converters_.end() ? nullptr : it->second.get();
}

void MppFileConverter::Forget(const document::COrvaneDoc* doc) { converters_.erase(doc); }

bool MppFileConverter::Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
                              DrawingFileState* state) {
  auto mpp = std::make_unique<CMppConverter>();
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
  OldImportOptions options;
  options.ank_kanji = platform::AppProfile().GetInt("MppRead", "bAnkKanjiMpp", 0);
  options.point_conversion = platform::AppProfile().GetInt("General", "bPointConvMPPMPW", 0);
  const int added = ImportMppEntries(*mpp, options, doc);
  mpp->Free();
  converters_[doc] = std::move(mpp);
  return added >= 0;
}

bool MppFileConverter::Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
                              DrawingFileState* state) {
  std::unique_ptr<CMppConverter>& slot = converters_[doc];
  const bool had_converter = slot != nullptr;
  if (!had_converter) slot = std::make_unique<CMppConverter>();
  CMppConverter* mpp = slot.get();

  MppExportOptions options;
  const platform::Profile& profile = platform::AppProfile();
  for (int n = 0; n < 253; ++n)
    options.colors[n] = profile.GetInt("MppWrite", "Color" + std::to_string(n), options.colors[n]);
  options.point_conversion = profile.GetInt("General", "bPointConvMPPMPW", 0);
  // A drawing read from or saved as MPP before keeps its scale when the
  // drawing still fits at it.
  if (had_converter && mpp->scale > 0 && std::isfinite(mpp->scale)) {
    double largest = 0, rounded = 0;
    ChooseMppScale(doc, options.arc_clip, &largest, &rounded);
    options.use_converter_scale = 1.0 / mpp->scale <= largest ? 1 : 0;
  }
  if (!mpp->Allocate(2 * doc->used_count() + 3000) ||
      ExportMppEntries(doc, 0, options, mpp) != 1) {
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
  mpp->BuildHeader();
  const int result = mpp->Write(path);
  mpp->Free();
  if (result != 0) converters_.erase(doc);
  return result == 0;
}

}  // namespace fileio
