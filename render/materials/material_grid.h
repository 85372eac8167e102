// The material grid of the material table editor: the editor's 256-material
// working copy, one material per row (row r is material r, 1..200; the base
// material 0 has no row), on the pages "材質名と色", "透過・反射と影",
// "テクスチャー", "アルファ", "バンプ" and "全て" (all 30 columns).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/render_records.h"
#include "render/library/record_grid.h"
#include "render/materials/material_wizard.h"
#include "render/preview/image_preview.h"

namespace render::materials {

inline constexpr int kMaterialGridPages = 6;
inline constexpr int kMaterialAllPage = 6;
inline constexpr int kMaterialAllColumns = 30;

// The fields of a material in the order of the all page's columns (column
// = field + 1); each picture block has the seven fields from its "有効".
enum MaterialGridField : int {
  kMaterialFieldName,
  kMaterialFieldDiffuse,
  kMaterialFieldAmbient,
  kMaterialFieldSpecular,
  kMaterialFieldExponent,
  kMaterialFieldNoShading,
  kMaterialFieldReflectance,
  kMaterialFieldTransmittance,
  kMaterialFieldShadow,
  kMaterialFieldTexture,  // + 0 on, 1 path, 2 width, 3 height, 4 flip left-right, 5 flip top-bottom, 6 rotate
  kMaterialFieldAlpha = kMaterialFieldTexture + 7,
  kMaterialFieldBump = kMaterialFieldAlpha + 7,
};
enum PictureCellField : int {
  kPictureCellOn,
  kPictureCellPath,
  kPictureCellWidth,
  kPictureCellHeight,
  kPictureCellFlipLeftRight,
  kPictureCellFlipTopBottom,
  kPictureCellRotate,
};

using MaterialGridCell = library::CRecordGridWnd::GroupCell;
// The group page cell an all-page column shows (pages 1-5 map to
// themselves); page 0 for a column of no page.
MaterialGridCell MaterialGroupCellOf(int page, int column);
// The field of a cell of any page; -1 for none.
int MaterialFieldOf(int page, int column);

// The system dialogs behind the "参照..." buttons (set by the windows):
// the colour dialog, and the picture file dialog started on a folder.
// The wizard runner shows the wizard until it ends (its result says how).
struct MaterialGridServices {
  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
  std::function<std::optional<std::filesystem::path>(const std::string& initial)> choose_picture;
  std::function<void(MaterialWizard& wizard, preview::ImagePreview& preview)> run_wizard;
};

class CMaterialGridWnd : public library::CRecordGridWnd {
 public:
  static constexpr int kRowCount = 200;

  // `table` holds 256 materials and `wizard` the wizard's values (both
  // owned by the editor, which keeps them over a pick); `owner` may be null.
  CMaterialGridWnd(MaterialRecord* table, library::RecordGridOwner* owner, MaterialWizardData* wizard,
                   int row_count = kRowCount, std::string section = "Material");

  void Create(const std::filesystem::path& program_folder = {}) override;

  MaterialRecord* table() const { return table_; }
  MaterialGridServices services;

  // Picture cells are grey while their picture is off or has no path.
  bool IsGreyed(int page, int column, int row) const;

  // A library material text (its own 30 cells, whatever columns are shown)
  // into every row of the selection, one undo step.
  void ApplyLibraryText(std::string_view text) override;
  // Every column of pages 1 to 5 of a row from a material, with every digit
  // of its numbers; "シェーディングなし" sets or clears bit 0 only.
  void SetRowFromRecord(int row, const MaterialRecord& material);
  // Of 256 materials, every one that differs from the row's goes in, in one
  // undo step opened only when one differs ("インポート(&I)" runs the import
  // dialog on a copy of the table for them).
  void ImportRecords(const MaterialRecord* materials);
  // "材質色から係数を決定(&O)...": the colour dialog's diffuse and specular
  // colours into the current row, one undo step.
  void DeriveFromMaterialColor();

  // "ウィザード(&W)..." (33192): the wizard from the current row, or, after
  // a measure, on its texture page with the values it had. Finish writes
  // its material into every selected row in one undo step; a "図面" asks
  // the editor to close for the two points.
  void RunWizard();
  // The grid gets the focus: a wizard left for a measure opens again.
  void ResumeWizard();
  // The wizard's material into rows first to last (not "影生成" or the
  // alpha and bump pictures; "シェーディングなし" left clear).
  void ApplyWizardToRows(int first, int last);

  bool IsCheckCell(int page, int column) const override;
  bool IsColorCell(int page, int column) const override;
  bool HasButton(int page, int column) const override;
  void PressCellButton(int page, int column, int row) override;
  ui::Rect ButtonRect(int page, int column, const ui::Rect& cell) const override;

  // ---- The grid's contract ----
  bool OnCommand(int id) override;
  void UpdatePopupMenu(std::vector<grid::GridMenuItem>* menu) override;
  bool DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) override;

 protected:
  std::vector<grid::GridMenuItem> PageMenuItems() const override;
  int RowTextCells() const override { return 30; }
  bool HasTable() const override { return table_ != nullptr; }
  GroupCell GroupCellOf(int page, int column) const override { return MaterialGroupCellOf(page, column); }
  std::string CellText(int page, int column, int row, int part) const override {
    return FieldText(MaterialFieldOf(page, column), row, part);
  }
  void WriteCell(int page, int column, int row, const std::string& text, int part, int choice) override {
    WriteField(MaterialFieldOf(page, column), row, text, part, choice);
  }
  void ClearCell(int page, int column, int row) override { ClearField(MaterialFieldOf(page, column), row); }
  bool IsCheckOn(int page, int column, int row) const override;

 private:
  void WriteField(int field, int row, const std::string& text, int part, int choice);
  void ClearField(int field, int row);
  std::string FieldText(int field, int row, int part) const;

  MaterialRecord* table_;
  MaterialWizardData* wizard_;
};

}  // namespace render::materials
