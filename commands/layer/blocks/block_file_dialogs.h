// The block-load dialog (30774 "ブロックの読み込み") the block-file loading
// shows for each drawing file it is about to register, and the program's
// block-file services: files opened without a window, the drawings open in
// the program, the block-load dialog run modal. Choosing files and a save
// name are the window layer's (it sets the two choosers).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/layer/blocks/block_place_dialog.h"
#include "fileio/block_files.h"
#include "ui/command_dialog.h"

namespace commands::layer {

class CBlockLoadDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30774;
  static constexpr int kPreview = 1039, kName = 1036, kPath = 1028, kLoadAll = 3, kStop = 4;

  CBlockLoadDlg();

  // Given before it runs: the name (Shift-JIS; read back after OK), the
  // path shown, the drawing whose names the list holds, the block read.
  std::string name;
  std::string path;
  const document::COrvaneDoc* doc = nullptr;
  const fileio::FileBlock* block = nullptr;
  bool load_all = false, stop = false;

  // The preview: the file's definition with the plan camera.
  BlockPreviewState preview() const;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
};

class AppBlockFileServices : public fileio::BlockFileServices {
 public:
  std::function<bool(const fileio::BlockOpenRequest&, std::string*, bool*)> choose_files;
  std::function<bool(const std::string&, std::string*)> choose_save_name;

  bool ChooseFiles(const fileio::BlockOpenRequest& request, std::string* names,
                   bool* show_comment) override;
  // Read quietly into a drawing of its own; a drawing open in a window is
  // read from a copy of its file. MPP and MPW files report their reader's
  // origin.
  fileio::WindowlessDrawing OpenHidden(const std::string& path) override;
  std::unique_ptr<document::COrvaneDoc> NewHidden() override;
  std::vector<std::string> OpenDrawingPaths() override;
  fileio::BlockLoadAnswer AskBlockLoad(std::string* name, const std::string& path,
                                       const document::COrvaneDoc& doc,
                                       const fileio::FileBlock& block) override;
  bool PromptSaveFileName(const std::string& name, std::string* path) override;
  bool SaveCopyAs(document::COrvaneDoc& doc, const std::string& path) override;
};

}  // namespace commands::layer
