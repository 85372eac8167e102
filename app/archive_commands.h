// COMPSAVE and EXTRLOAD: saving the active drawing, or every open drawing,
// into one LHA or ZIP archive, and opening drawings out of an archive. The
// file dialogs come from the program through ArchiveCommandHost, so both
// commands run headless in tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "command/command.h"
#include "ui/command_dialog.h"

namespace fileio {
class ArchiveLibraryProbe;
}

// What the archive commands ask of the program.
class ArchiveCommandHost {
 public:
  virtual ~ArchiveCommandHost() = default;
  // The save-file dialog "保存する書庫ファイルを指定" (message 40370) with the
  // filter of message 40005, entry `*filter_index` (1-based) chosen and the
  // name `proposed` typed. On OK the chosen path and entry; false on Cancel.
  virtual bool ChooseArchiveToSave(const std::string& proposed, int* filter_index,
                                   std::filesystem::path* archive) = 0;
  // The open-file dialog "解凍するファイル" with the name "*.lzh" and the
  // filter of message 40005 at its first entry; false on Cancel.
  virtual bool ChooseArchiveToOpen(std::filesystem::path* archive) = 0;
};

void SetArchiveCommandHost(ArchiveCommandHost* host);
ArchiveCommandHost* GetArchiveCommandHost();
// The probe the option dialog asks which kinds can be packed; null puts
// back the program's own (every kind).
void SetArchiveLibraryProbe(const fileio::ArchiveLibraryProbe* probe);

// Option dialog 523 "圧縮保存": the archive kind (LHA, ZIP; CAB present but
// hidden) and what is saved (the active drawing or every open one).
class CCompSaveDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 523;
  static constexpr int kLha = 1995, kZip = 1996, kCab = 1997;
  static constexpr int kActiveDrawing = 1992, kAllDrawings = 1993;

  CCompSaveDlg();
  int archive_choice = 0;  // 0 LHA, 1 ZIP, 2 CAB
  int save_kind = 0;       // 0 the active drawing, 1 every open drawing

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
};
const ui::DialogTemplate& CompSaveTemplate();

class CCompSave : public command::CCommand {
 public:
  static constexpr int kCommandId = 33311;

  CCompSave();
  ~CCompSave() override;
  const char* GetRuntimeClass() const override { return "CCompSave"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;

  CCompSaveDlg* dialog() { return dialog_.get(); }
  int save_kind() const { return save_kind_; }
  int archive_choice() const { return archive_choice_; }

 private:
  // Asks for the archive and packs the drawings the dialog's choices name.
  void SaveIntoArchive(int save_kind, int archive_choice);

  // Kept for the whole run of the program.
  int save_kind_ = 0;
  int archive_choice_ = 0;
  std::unique_ptr<CCompSaveDlg> dialog_;
};

class CExtrLoad : public command::CCommand {
 public:
  static constexpr int kCommandId = 33312;
  const char* GetRuntimeClass() const override { return "CExtrLoad"; }
  // Asks for the archive, shows its member list, and ends.
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
};

void RegisterArchiveCommands();
