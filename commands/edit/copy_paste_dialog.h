// The option dialog of copy-and-paste: a "コピー" page choosing the file a
// copy writes and a "ペースト" page choosing the file a paste reads with the
// rotation, scale and attribute changes of the paste. Both pages list the
// drawing files of the chosen folder and name the file their preview shows.
// The page shown when the dialog closes is the command's mode; values
// edited on one page survive switching to the other and back.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/edit/copy_paste_files.h"
#include "ui/command_dialog.h"
#include "ui/page_switcher.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// The choosers the pages open; the Qt layer installs real ones, tests
// script them. Each returns false when cancelled.
class CopyPasteChoosers {
 public:
  virtual ~CopyPasteChoosers() = default;
  // A folder, picked through a file dialog started in `folder` with the
  // name field set to `name` ("--------.---"): the whole chosen path (the
  // name unchanged when only a folder was wanted). `save`: a save-type
  // dialog (copy page).
  virtual bool ChooseFolder(const std::string& folder, const std::string& name, bool save,
                            std::string* chosen) {
    return false;
  }
  // A drawing file with the default extension of `file_type`.
  virtual bool ChooseFile(const std::string& folder, const std::string& name, int file_type,
                          bool save, std::string* chosen) {
    return false;
  }
  // The colour dialog ("C") and the colour list ("L"), from `rgb`
  // (0x00BBGGRR).
  virtual bool ChooseColor(int rgb, int* chosen) { return false; }
  virtual bool ChooseListColor(int rgb, int* chosen) { return false; }
};
// Null puts back the choosers that choose nothing.
void SetCopyPasteChoosers(CopyPasteChoosers* choosers);
CopyPasteChoosers& GetCopyPasteChoosers();

// What a page tells its preview: the file it names (empty: nothing) and a
// hook called whenever that changes.
class CopyPastePreviewSource {
 public:
  virtual ~CopyPastePreviewSource() = default;
  virtual const std::filesystem::path& preview_path() const = 0;
  std::function<void(const std::filesystem::path&)> on_preview_changed;
};

class CCopyPasteDlg : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  static constexpr int kTemplateId = 30822, kCopyPage = 30820, kPastePage = 30821;
  static constexpr int kTabs = 1094;
  static constexpr int kCopyTabText = 45280, kPasteTabText = 45281;
  static constexpr int kFolderTitle = 45284, kFilter = 45285, kFileTitle = 45286;
  static constexpr char kFolderOnlyName[] = "--------.---";
  // Both pages.
  static constexpr int kPath = 1470, kBrowseFolder = 1569, kFileName = 1028, kBrowseFile = 1570,
                       kUseNumber = 1572, kNumber = 1029, kSerial = 106, kExtension = 105,
                       kFiles = 1578, kPreview = 1057, kPreviewFrame = 1579;
  // The paste page.
  static constexpr int kRotate = 1576, kRotateValue = 109, kRotateSign = 1261,
                       kRotateEval = 1264, kRotateZero = 1260;
  static constexpr int kScale = 1577, kScaleValue = 157, kScaleSign = 3028, kScaleEval = 1257,
                       kScaleOne = 3027;
  static constexpr int kLayerCheck = 178, kLayer = 172, kLayerFree = 186;
  static constexpr int kColorCheck = 179, kColor = 173;
  static constexpr int kLTypeCheck = 180, kLType = 174;
  static constexpr int kWidthCheck = 181, kWidth = 175;
  static constexpr int kGroupCheck = 182, kGroup = 176, kGroupFree = 190, kGroupEach = 1447;
  static constexpr int kFillCheck = 196, kFill = 195, kFillColorDialog = 1516,
                       kFillColorList = 1517;
  static constexpr int kMaterialCheck = 183, kMaterial = 1646;

  CCopyPasteDlg();
  ~CCopyPasteDlg() override;

  // Exchanged with the command: the options (Mode is the page shown when
  // the dialog closes) and the drawing's tables for the lists.
  CopyPasteSettings values;
  document::COrvaneDoc* doc = nullptr;
  std::array<std::string, 256> layer_names;     // UTF-8, 1-255 used
  std::array<double, 17> widths{};              // 1-16 used, in 0.01 units
  std::array<std::string, 201> material_names;  // 0-200

  ui::DialogModel& page(int index);
  // The file the preview of a page shows (empty: nothing).
  const std::filesystem::path& preview_path(int index) const;

  // ui::PagedDialog
  ui::PageSwitcher& page_switcher() override { return pages_; }
  ui::DialogModel* PageModel(int index) override {
    return index >= 0 && index < 2 ? &page(index) : nullptr;
  }
  void DestroyWindow() override;

  // The layer and width texts as the paste page reads them back: the
  // number in their first four (layer) or three (width) characters,
  // limited to 1-255 and 1-16; `fallback` when there is none.
  static int LayerFromText(const std::string& text, int fallback);
  static int WidthFromText(const std::string& text, int fallback);
  // The group text: its number limited to 0-65,535; `fallback` without one.
  static int GroupFromText(const std::string& text, int fallback);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  class Page;
  void EnterPage(int index);
  bool LeavePage(int index);

  std::array<std::unique_ptr<Page>, 2> pages_objects_;
  ui::PageSwitcher pages_{*this, kTabs};
};

// The drawing files of a folder with the extension of `file_type` (any
// case), names only, sorted.
std::vector<std::string> CopyPasteFilesIn(const std::filesystem::path& folder, int file_type);

}  // namespace commands::edit
