// The popup editor on screen: the 64 pages of the command popup window in
// four tabs of 16, a folder tree and the plug-in files of the chosen
// folder, the all-icons combo, the description list and the buttons OK,
// Cancel, "初期状態(&S)", UNDO and REDO. Everything it changes goes through
// the headless PopupEditorModel; OK registers and forgets plug-ins in the
// host's registry and writes the pages back.
#pragma once

#include <QtWidgets/QDialog>
#include <filesystem>
#include <memory>
#include <vector>

#include "commands/optcmd/popup_editor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTreeView;
class QFileSystemModel;

namespace command::optcmd {

class PopupEditorPageArea;

struct PopupEditorOptions {
  int icon_size = 0;  // General "IconSize"
  int use_3d = 0;     // "3D" "nUse3d": 3 hides the 2D checks, 0 the 3D checks
  std::filesystem::path folder;  // the folder listed first; empty: OptionCommandPluginFolder()
  std::filesystem::path program_folder;
};

class CPopupEditorDialog : public QDialog {
  Q_OBJECT

 public:
  CPopupEditorDialog(app::CommandPopupMenu& popup, app::OptionCommandRecords& records, PluginRegistry& registry,
                     PopupEditorOptions options, QWidget* parent = nullptr);
  ~CPopupEditorDialog() override;

  PopupEditorModel& model() { return model_; }
  const PopupEditorSizes& sizes() const { return sizes_; }
  int tab() const { return tab_; }
  void SetTab(int tab);
  // Lists the plug-in files of a folder.
  void ShowFolder(const std::filesystem::path& folder);
  const std::vector<PluginFileEntry>& files() const { return files_; }

  QListWidget* file_list() const { return file_list_; }
  QListWidget* description_list() const { return descriptions_; }
  QComboBox* all_icons() const { return all_icons_; }
  QTreeView* folder_tree() const { return folder_tree_; }
  QPushButton* undo_button() const { return undo_; }
  QPushButton* redo_button() const { return redo_; }
  PopupEditorPageArea* page_area() const { return page_area_; }

  // What the page area and the drag sources ask of the dialog.
  QPixmap CellPicture(int id) const;
  void ShowCellDescription(int id);
  void DropCommandOn(int tab_page, int cell, int id);
  void DropSelectedFilesOn(int tab_page, int cell);
  void DropCellOn(int from_page, int from_cell, int tab_page, int cell, bool copy);
  void ClearCellAt(int tab_page, int cell);
  void Undo();
  void Redo();
  void RestoreDefaults();

 public slots:
  void accept() override;

 private:
  void BuildLower();
  void TakePageControls();
  void LoadPageControls();
  void AfterEdit();
  void ShowLines(const std::vector<std::string>& lines);
  int PageOf(int tab_page) const { return tab_ * kPagesPerTab + tab_page; }

  app::CommandPopupMenu& popup_;
  app::OptionCommandRecords& records_;
  PluginRegistry& registry_;
  PopupEditorOptions options_;
  PopupEditorModel model_;
  PopupEditorSizes sizes_;
  int tab_ = 0;
  QString title_;
  std::filesystem::path folder_;
  std::vector<PluginFileEntry> files_;

  QTabBar* tabs_ = nullptr;
  PopupEditorPageArea* page_area_ = nullptr;
  std::vector<QCheckBox*> checks_2d_, checks_3d_;
  std::vector<QLineEdit*> names_;
  QTreeView* folder_tree_ = nullptr;
  QFileSystemModel* folders_ = nullptr;
  QListWidget* file_list_ = nullptr;
  QComboBox* all_icons_ = nullptr;
  QListWidget* descriptions_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* redo_ = nullptr;

  friend class PopupEditorPageArea;
};

// Runs the editor modally; 1 for OK, 2 for Cancel.
int RunPopupEditorDialog(app::CommandPopupMenu& popup, app::OptionCommandRecords& records, PluginRegistry& registry,
                         PopupEditorOptions options, QWidget* parent = nullptr);

}  // namespace command::optcmd
