// AIMPORT: the layer, colour, line-type and width tables of another drawing
// file copied into the current drawing, each by its own check box, after the
// user has chosen the file and may have looked at its tables in the table
// dialogs (read-only: nothing changed there reaches anything).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/command.h"
#include "document/attribute_tables.h"
#include "fileio/drawing_file_chooser.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}
namespace ui {
class ColorTableDialog;
}

namespace commands::layer {

class CLayerSettingDlg;
class CLineTypeDlg;
class CLineWidthTableDlg;

inline constexpr int kAtrbImportId = 33051;

enum AtrbImportControl : int {
  kAtrbImportTemplate = 369,
  kImportLayers = 1068,
  kImportColors = 134,
  kImportLineTypes = 1070,
  kImportWidths = 188,
  kShowLayers = 1503,
  kShowColors = 1504,
  kShowLineTypes = 1505,
  kShowWidths = 1506,
  kChooseSource = 3,
  kSourcePath = 1028,
};
const ui::DialogTemplate& AtrbImportTemplate();

// Which tables an import takes: layers, colours, line types, widths.
enum ImportTable : int { kLayerTable, kColorTable, kLineTypeTable, kWidthTable, kImportTableCount };
using ImportFlags = std::array<int, kImportTableCount>;

// A copy of a drawing's four tables (the entries the drawing holds).
struct AttributeTableBuffers {
  using Table = std::vector<document::AttributeEntry>;
  std::array<Table, kImportTableCount> tables;
  static AttributeTableBuffers From(const document::COrvaneDoc& doc);
};

// The buffered tables over the drawing's by the flags: layers, line types
// and widths as whole entries, colours keeping each entry's own pen width
// and output colour.
void ImportAttributeTables(const AttributeTableBuffers& source, const ImportFlags& flags,
                           document::COrvaneDoc* doc);

// The tables of the drawing at `path`: those of a drawing open in the
// program with that path (unsaved changes included), else of the file
// opened hidden and closed again. False when it is not a readable drawing.
bool ReadSourceTables(const std::filesystem::path& path, AttributeTableBuffers* out);

// The open-file dialog of every import dialog that has none of its own.
using fileio::ChooseDrawingFileToImport;
using fileio::DrawingFileChooser;
using fileio::SetDrawingFileChooser;

class CAtrbImportDlg : public ui::CCommandDialog {
 public:
  CAtrbImportDlg();
  ~CAtrbImportDlg() override;

  // Set by the owner before each opening.
  ImportFlags flags{1, 1, 1, 1};
  std::string path;  // UTF-8, shown in 1028
  AttributeTableBuffers* buffers = nullptr;

  // The open-file dialog (the Qt layer installs it; tests script it);
  // empty when cancelled.
  std::function<std::optional<std::filesystem::path>()> choose_file;
  // Reads a chosen file's tables (by default ReadSourceTables).
  std::function<bool(const std::filesystem::path&, AttributeTableBuffers*)> read_tables = ReadSourceTables;

  // The viewers exist while the window is open.
  CLayerSettingDlg* layer_viewer() { return layer_viewer_.get(); }
  ui::ColorTableDialog* color_viewer() { return color_viewer_.get(); }
  CLineTypeDlg* line_type_viewer() { return line_type_viewer_.get(); }
  CLineWidthTableDlg* width_viewer() { return width_viewer_.get(); }

  void DestroyWindow() override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;

 private:
  void ChooseSource();
  void ShowTable(ImportTable table);
  std::unique_ptr<CLayerSettingDlg> layer_viewer_;
  std::unique_ptr<ui::ColorTableDialog> color_viewer_;
  std::unique_ptr<CLineTypeDlg> line_type_viewer_;
  std::unique_ptr<CLineWidthTableDlg> width_viewer_;
};

class CAtrbImport : public command::CCommand {
 public:
  CAtrbImport();
  ~CAtrbImport() override;
  const char* GetRuntimeClass() const override { return "CAtrbImport"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int End() override;
  CAtrbImportDlg* dialog() { return dialog_.get(); }
  const ImportFlags& flags() const { return flags_; }

 private:
  ImportFlags flags_{1, 1, 1, 1};
  std::unique_ptr<AttributeTableBuffers> buffers_;
  std::unique_ptr<CAtrbImportDlg> dialog_;
  // The drawing the tables are imported into, the one started on.
  document::COrvaneDoc* doc_ = nullptr;
};

}  // namespace commands::layer
