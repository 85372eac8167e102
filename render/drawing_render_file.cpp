/*
 * Moves a drawing's rendering tables between the document, which keeps them as bytes, and its
 * render file, which is handled through typed records. Reading copies the tables into a
 * RenderData, lets the file reader change that copy and then copies it back; writing needs only
 * the first copy. The hook methods at the end connect both directions to the opening and saving of
 * drawings. Messages go through the user services, except the version warning, which goes through
 * a replaceable RenderFileUi.
 */
#include "render/drawing_render_file.h"

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "fileio/native_files.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/mml_version_dialog.h"

namespace render {
namespace {

constexpr int kReadErrorMessage = 40101;

RenderFileUi g_default_ui;
// Borrowed and not null: SetRenderFileUi puts the default back when given null, so callers need no
// check. An object installed here must stay alive until it is replaced.
RenderFileUi* g_ui = &g_default_ui;

void ShowFileError(std::string_view message, const std::filesystem::path& path) {
  platform::UserServices().MessageBox(fileio::FileErrorText(std::string(message).c_str(), path),
                                      "", platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace

RenderData::RenderData()
    : lights(kLightTableSlots), materials(kMaterialTableSlots) {
  std::memset(lights.data(), 0, lights.size() * sizeof(LightRecord));
  InitTables(lights.data(), kLightTableSlots, materials.data(), kMaterialTableSlots);
  InitFog(&fog);
  InitBackground(&background);
}

// Copies every slot, used or not, so that CopyTo can later write the full tables back without
// losing any.
RenderData::RenderData(const document::RenderTables& tables)
    : lights(kLightTableSlots), materials(kMaterialTableSlots) {
  for (int i = 0; i < kLightTableSlots; ++i) lights[i] = RecordFromBytes<LightRecord>(tables.light(i));
  for (int i = 0; i < kMaterialTableSlots; ++i)
    materials[i] = RecordFromBytes<MaterialRecord>(tables.material(i));
  fog = RecordFromBytes<FogRecord>(tables.fog.data());
  background = RecordFromBytes<BackgroundRecord>(tables.background.data());
}

void RenderData::CopyTo(document::RenderTables& tables) const {
  for (int i = 0; i < kLightTableSlots; ++i) RecordToBytes(lights[i], tables.light(i));
  for (int i = 0; i < kMaterialTableSlots; ++i) RecordToBytes(materials[i], tables.material(i));
  RecordToBytes(fog, tables.fog.data());
  RecordToBytes(background, tables.background.data());
}

void RenderFileUi::ShowVersionWarning() {
  CMmlVersionDlg dialog;
  dialog.DoModal();
}

void SetRenderFileUi(RenderFileUi* ui) { g_ui = ui ? ui : &g_default_ui; }

bool ReadDrawingRenderFile(document::COrvaneDoc& doc, const std::filesystem::path& drawing) {
  document::RenderTables& tables = doc.reference_expansion().tables;
  RenderData data(tables);
  // set() hands out pointers into `data`, so the reader changes the typed copy and the document
  // sees nothing until CopyTo. That copy back runs whatever the result, which keeps the records
  // read before any damage.
  const RenderFileReadResult result = ReadRenderFile(data.set(), drawing);
  data.CopyTo(tables);
  // A quiet open suppresses both messages, but neither the reading nor the return value.
  const bool quiet = fileio::SessionFlags().quiet_open;
  if (result.damaged && !quiet)
    ShowFileError(platform::MessageText(kReadErrorMessage), RenderFilePathFor(drawing));
  // A missing entry reads as 0, so the warning is shown until the setting is given another value.
  if (result.other_version && !quiet &&
      platform::AppProfile().GetInt("Render", "DiffDlg", 0) == 0)
    g_ui->ShowVersionWarning();
  return result.opened;
}

bool WriteDrawingRenderFile(document::COrvaneDoc& doc, const std::filesystem::path& drawing) {
  RenderData data(doc.reference_expansion().tables);
  std::string error;
  // A render file beside the drawing is never removed by a save: with
  // nothing to store, one that exists (written by the render-file command,
  // or kept by the user) is left as it is.
  if (WriteRenderFile(data.set(), drawing, false, &error) != RenderFileWrite::kFailed) return true;
  ShowFileError(fileio::kWriteErrorMessage, RenderFilePathFor(drawing));
  return false;
}

void RenderFileHooks::ReadRenderFile(document::COrvaneDoc& doc, const std::filesystem::path& path) {
  // The result is dropped because the hook returns nothing; the user has already been told of a
  // damaged file.
  ReadDrawingRenderFile(doc, path);
}

void RenderFileHooks::WriteRenderFile(document::COrvaneDoc& doc,
                                      const std::filesystem::path& path) {
  WriteDrawingRenderFile(doc, path);
}

}  // namespace render
