// The light grid of the light table editor: the editor's 256-light working
// copy shown as pages of columns, one light per row (row r is light r,
// 1..200). Page 1 "種類と色", page 2 "位置" (its tab always hidden), page 3
// "スポットと減衰" and page 4 "全て" with all 19 columns. The grid keeps no
// texts: every read and write is a read or write of a light's field, and
// every change is recorded in the editor's undo stack under its group page.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/render_records.h"
#include "render/library/record_grid.h"
#include "render/lights/light_preview.h"
#include "render/lights/light_wizard.h"

namespace render::lights {

inline constexpr int kLightGridPages = 4;
inline constexpr int kLightAllPage = 4;
inline constexpr int kLightAllColumns = 19;

// The fields of a light in the order of the all page's columns (column =
// field + 1).
enum LightGridField : int {
  kLightFieldName,
  kLightFieldEnabled,
  kLightFieldShadow,
  kLightFieldShadowFactor,
  kLightFieldKind,
  kLightFieldDiffuse,
  kLightFieldSpecular,
  kLightFieldIntensity,
  kLightFieldX0,
  kLightFieldY0,
  kLightFieldZ0,
  kLightFieldX1,
  kLightFieldY1,
  kLightFieldZ1,
  kLightFieldConeA,
  kLightFieldConeB,
  kLightFieldKc,
  kLightFieldKl,
  kLightFieldKq,
};

// The group page cell (1 to 3) an all-page column shows (pages 1-3 map to
// themselves); page 0 for a column of no page.
library::CRecordGridWnd::GroupCell LightGroupCellOf(int page, int column);
// The field of a cell of any page; -1 for none.
int LightFieldOf(int page, int column);

class LightWizard;

// The system dialogs behind the "参照..." buttons and the wizard's window
// (set by the windows). The wizard runner answers true for Finish.
struct LightGridServices {
  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
  std::function<bool(LightWizard& wizard, LightPreview& preview)> run_wizard;
};

class CLightGridWnd : public library::CRecordGridWnd {
 public:
  static constexpr int kRowCount = 200;

  // `table` holds 256 lights (owned by the editor); `owner` may be null.
  CLightGridWnd(LightRecord* table, library::RecordGridOwner* owner, int mode = 0x11, int row_count = kRowCount,
                std::string section = "Light");

  // The four pages with their columns, widths and hidden columns, the
  // background picture of `program_folder` when there is one, then the
  // settings of the section.
  void Create(const std::filesystem::path& program_folder = {}) override;

  LightRecord* table() const { return table_; }
  LightGridServices services;
  // The editor's preview (may be null): the spot-light and attenuation
  // dialogs and the wizard start from its settings and give theirs back.
  LightPreview* editor_preview = nullptr;

  // The cell is filled grey: its light does not use the value.
  bool IsInapplicable(int page, int column, int row) const;

  // A library light text (its own 17 cells, whatever columns are shown)
  // into every row of the selection, one undo step.
  void ApplyLibraryText(std::string_view text) override;
  // A whole light into a row (not its positions or specular colour): the
  // cone angles as a pair and the coefficients with all their digits.
  void SetRowFromRecord(int row, const LightRecord& light);
  // Of 256 lights, every one that differs from the row's goes in, in one
  // undo step opened only when one differs ("インポート(&I)" runs the import
  // dialog on a copy of the table for them).
  void ImportRecords(const LightRecord* lights);

  // "ウィザード(&W)..." (33192): the wizard from the current row's light;
  // after Finish its light goes into every selected row in one undo step.
  void RunWizard();
  // The wizard's light into rows first to last (not "有効", "強度" or the
  // positions).
  void ApplyWizardToRows(int first, int last);
  LightWizardData wizard_data;

  bool IsCheckCell(int page, int column) const override;
  bool IsColorCell(int page, int column) const override;
  bool HasButton(int page, int column) const override;
  // The action of the cell's "参照..." button.
  void PressCellButton(int page, int column, int row) override;

  // ---- The grid's contract ----
  // The kind cell also gives its choices.
  std::string GetPageCellText(int page, int sheet, int column, int row, int part, int sub_part,
                              std::string* choices) override;
  void ToggleSplitAll() override;
  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) override;
  void UpdatePopupMenu(std::vector<grid::GridMenuItem>* menu) override;
  bool DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) override;

 protected:
  std::vector<grid::GridMenuItem> PageMenuItems() const override;
  int RowTextCells() const override { return show_specular_ ? 18 : 17; }
  bool HasTable() const override { return table_ != nullptr; }
  GroupCell GroupCellOf(int page, int column) const override { return LightGroupCellOf(page, column); }
  std::string CellText(int page, int column, int row, int part) const override;
  void WriteCell(int page, int column, int row, const std::string& text, int part, int choice) override;
  void ClearCell(int page, int column, int row) override;
  int WritePart(int page, int column, int part) const override;
  bool F3TogglesChecks(int page) const override { return page == 1; }

 private:
  void WriteField(int field, int row, const std::string& text, int part, int choice);
  void ClearField(int field, int row);
  std::string FieldText(int field, int row, int part) const;
  void WriteConePair(int row, double a, double b);

  LightRecord* table_;
  int mode_;
  bool show_specular_ = false;
};

}  // namespace render::lights
