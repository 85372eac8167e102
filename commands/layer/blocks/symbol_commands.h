// SINSERT and SEXPLODE. A symbol is another drawing file that a drawing
// shows by reference (OBJ_SYMBOL). SINSERT chooses the file in its dialog
// (518 "シンボルの挿入": a folder, the files of the folder filtered by
// extension, a preview, rotation and scale in a simple or a detailed form)
// and places a reference at each click while the box of the symbol's
// extents follows the cursor. SEXPLODE replaces the selected references by
// copies of the placed records of their files.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/draw/draw_kit.h"
#include "commands/edit/package_commands.h"
#include "commands/layer/blocks/block_commands.h"
#include "commands/layer/blocks/block_placement.h"
#include "ui/command_dialog.h"

namespace commands::layer {

inline constexpr char kSymbolInsertSection[] = "SymbolInsert";

// Section "SymbolInsert": the texts as strings, the doubles as decimal text.
struct SymbolInsertSettings {
  std::string Directory, FileName;  // UTF-8
  int nFileType = 1;
  // Shown unless the setting says otherwise.
  int bPreview = 1;
  int bDetail = 0, bRotate = 0, bScale = 0;
  double Rotate = 0, Scale = 1;
  double XRotate = 0, YRotate = 0, ZRotate = 0;
  double XScale = 1, YScale = 1, ZScale = 1;
  double XRotateInc = 1, YRotateInc = 1, ZRotateInc = 1;
  double XScaleInc = 1, YScaleInc = 1, ZScaleInc = 1;

  std::vector<draw::SettingBinding> Bindings();
  void Load();
  void Save();
};

// The extension filters of the dialog's list: 0 every drawing type, then
// "MPZ", "MPX", "MPW", "MPP", "MDL", "SYM".
inline constexpr const char* kSymbolFilters[7] = {"全ての図面", "MPZ", "MPX", "MPW",
                                                   "MPP",       "MDL", "SYM"};
// Whether the name ends in an extension a symbol file may have ("MPZ",
// "MPX", "MPW", "MPP", "DWG", "DXF", "MDL", "SYM"; any case).
bool HasSymbolExtension(std::string_view name);
// The names of the files (not folders) of `folder` whose upper-cased
// extension contains the filter's text (filter 0: any of its six types),
// sorted.
std::vector<std::string> SymbolFilesIn(const std::filesystem::path& folder, int filter);

// The turn measured by three points: from the direction centre -> first to
// centre -> second, brought into 0..180.
double SweptAngleDeg(double cx, double cy, double x1, double y1, double x2, double y2);

// The placement of a symbol: the detailed form's values, or the simple
// form's one scale (when "bScale") and turn about z (when "bRotate"); the
// scales times the entry-scale ratio, the Ctrl turns and the drafter angle
// (while the drafter is on) added to the turn about z.
SpacePlacement SymbolPlacementOf(const SymbolInsertSettings& s, double ctrl_turn, double ratio,
                                 bool drafter_on, double drafter_angle);

// The folder and file choosers of the dialog; the window layer installs
// real ones, tests script them. Each returns false when cancelled.
class SymbolChoosers {
 public:
  virtual ~SymbolChoosers() = default;
  virtual bool ChooseFolder(const std::string& title, const std::string& start,
                            std::string* chosen) {
    return false;
  }
  // A file path (UTF-8) from an open dialog started at folder/name.
  virtual bool ChooseFile(const std::string& title, const std::string& filter,
                          const std::string& folder, const std::string& name,
                          std::string* chosen) {
    return false;
  }
};
// Null puts back the choosers that choose nothing.
void SetSymbolChoosers(SymbolChoosers* choosers);

// 518 "シンボルの挿入".
class CSymInsertDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 518;
  static constexpr int kPath = 1470, kBrowseFolder = 1569, kFileName = 1028, kBrowseFile = 1570,
                       kFilter = 105, kFiles = 1578, kPreview = 1057, kPreviewFrame = 1579,
                       kRotateOn = 1576, kRotate = 109, kScaleOn = 1577, kScale = 157,
                       kSeparator = 1657, kDetail = 1026;
  // The detailed part, X, Y, Z.
  static constexpr int kRotateCopy[3] = {1977, 1971, 1974}, kRotateZero[3] = {1978, 1972, 1975},
                       kRotateSign[3] = {1979, 1973, 1976}, kRotateField[3] = {1474, 1475, 1476},
                       kRotateEval[3] = {1981, 1983, 1985}, kRotatePick[3] = {1986, 1987, 1988};
  static constexpr int kScaleCopy[3] = {1956, 1957, 1958}, kScaleOne[3] = {1959, 1960, 1961},
                       kScaleSign[3] = {1962, 1963, 1964}, kScaleField[3] = {158, 159, 160},
                       kScaleEval[3] = {1968, 1969, 1970};
  // The detailed part's row and line labels, which its template leaves
  // unnamed: ids of the program's own, so the simple form hides them with
  // their lines.
  static constexpr int kRotateRowLabel = 21000, kScaleRowLabel = 21001;
  static constexpr int kRotateAxisLabel[3] = {21002, 21003, 21004}, kScaleAxisLabel[3] = {21005, 21006, 21007};
  static constexpr int kTextSimple = 52150, kTextDetailed = 52151;
  static constexpr int kFolderTitle = 45320, kFileFilter = 45321, kFileTitle = 45323;

  CSymInsertDlg();

  SymbolInsertSettings values;
  // The axis (0 x, 1 y, 2 z) whose "図面" closed the dialog; -1 none.
  int pick_axis = -1;

  // The file the preview shows (empty: nothing).
  const std::filesystem::path& preview_path() const { return preview_path_; }
  std::function<void(const std::filesystem::path&)> on_preview_changed;
  // Whether the detailed part is shown.
  bool detailed() const { return values.bDetail != 0; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void FillFiles();
  void UpdatePreview();
  void ApplyForm();
  void BrowseFolder();
  void BrowseFile();

  std::filesystem::path preview_path_;
  std::string shown_folder_, shown_name_;
};

class CSymInsert : public CBlockPlacingCommand {
 public:
  static constexpr int kCommandId = 33297;
  static constexpr int kPromptInsert = 45322;

  CSymInsert();
  ~CSymInsert() override;

  const char* GetRuntimeClass() const override { return "CSymInsert"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;

  const SymbolInsertSettings& settings() const { return s_; }
  // The stored path (CP932) of the symbol placed and its extents.
  const std::string& symbol_path() const { return path_; }
  const double* extents() const { return extents_; }
  CSymInsertDlg& dialog() { return *dialog_; }

 protected:
  void PlaceAt(command::Point3d at) override;
  int Prompt() const override { return kPromptInsert; }
  void BuildDragBox() override;

 private:
  SpacePlacement Placing() const;
  void ReadExtents(const std::string& path);

  std::unique_ptr<CSymInsertDlg> dialog_;
  SymbolInsertSettings s_;
  std::string path_;
  double extents_[6] = {0, 0, 0, 0, 0, 0};
  int pick_axis_ = -1;
};

// SEXPLODE: each selected symbol reference is replaced by copies of its
// file's records as the reference places them, created and selected, one
// undo step per pass. References added by the pass are not visited; a
// reference whose file cannot be had, or whose records do not fit, stays.
class CSymbolExplode : public edit::CSelectionPassCommand {
 public:
  static constexpr int kCommandId = 33346;
  const char* GetRuntimeClass() const override { return "CSymbolExplode"; }

 protected:
  int RunPass() override;
  bool ContinuesAfterStartPass() const override { return true; }
};

// Puts SINSERT and SEXPLODE into the command table.
void RegisterSymbolCommands();

}  // namespace commands::layer
