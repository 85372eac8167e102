// A drawing's render file, read after the drawing opens and written after
// it is saved, and the typed copy of the drawing's rendering tables.
#pragma once

#include <filesystem>
#include <vector>

#include "fileio/file_hooks.h"
#include "render/files/render_file.h"

namespace document {
class COrvaneDoc;
struct RenderTables;
}  // namespace document

namespace render {

// The drawing's tables as typed records (the document keeps their bytes).
struct RenderData {
  RenderData();
  explicit RenderData(const document::RenderTables& tables);
  void CopyTo(document::RenderTables& tables) const;
  RenderTableSet set() { return {lights.data(), materials.data(), &fog, &background}; }

  std::vector<LightRecord> lights;
  std::vector<MaterialRecord> materials;
  FogRecord fog;
  BackgroundRecord background;
};

// What reading a drawing's render file asks of the user: the version
// warning (CMmlVersionDlg) when the file came from another version.
class RenderFileUi {
 public:
  virtual ~RenderFileUi() = default;
  virtual void ShowVersionWarning();
};
void SetRenderFileUi(RenderFileUi* ui);  // null: the dialog-kit warning

// Reads the render file beside a drawing that was opened into its tables
// (defaults where the file has nothing, or there is no file). A damaged file
// is reported with the read-error message and read up to the damage; a file
// of another version shows the warning unless the drawing opens quietly or
// "Render"/"DiffDlg" is 1. Returns whether a render file was read.
bool ReadDrawingRenderFile(document::COrvaneDoc& doc, const std::filesystem::path& drawing);
// Writes the render file beside a drawing that was saved: atomically, and
// only when a record differs from its default (an existing render file is
// then left unchanged, never removed). A failure
// is reported with the write-error message; false then.
bool WriteDrawingRenderFile(document::COrvaneDoc& doc, const std::filesystem::path& drawing);

// The file hooks of the program with the render file attached; the
// application installs them (fileio::SetFileHooks).
class RenderFileHooks : public fileio::DrawingFileHooks {
 public:
  void ReadRenderFile(document::COrvaneDoc& doc, const std::filesystem::path& path) override;
  void WriteRenderFile(document::COrvaneDoc& doc, const std::filesystem::path& path) override;
};

}  // namespace render
