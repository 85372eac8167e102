// The on-screen face of the take-off windows: the master window's menus
// (497), tool bar (332) and the split category tree and item list with its
// context menu (499), drawn in the frame control of dialog 30937; the
// six-column result list of dialog 30939; and the file dialogs behind
// TakeOffFileDialogs.
#pragma once

#include <functional>

#include <QtGui/QPixmap>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QWidget>

#include "analysis/takeoff/takeoff_master_dialog.h"
#include "analysis/takeoff/takeoff_result_dialog.h"

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace analysis::takeoff {

// A command's 16-pixel button picture by command id (null when it has none).
using CommandPictureSource = std::function<QPixmap(int command_id)>;

// Registers the master window's frame, the result list and the item
// dialog's pictures with the dialog kit; call once before the windows are
// shown. `pictures` gives the drawing-command list its button pictures.
void RegisterTakeOffWidgets(CommandPictureSource pictures = {});
// Makes the Qt file dialogs the ones the take-off windows ask (the program
// does; runs without a person keep their scripted ones).
void InstallQtTakeOffFileDialogs();

class QtTakeOffFileDialogs : public TakeOffFileDialogs {
 public:
  bool ChooseSaveFile(const std::string& filter, const std::string& default_extension,
                      const std::string& folder, std::string* path) override;
  bool ChooseOpenFile(const std::string& filter, const std::string& default_extension,
                      const std::string& folder, std::string* path) override;
};

// The frame of the master window: menu bar, tool bar, tree and list.
class TakeOffMasterFrame : public QWidget {
  Q_OBJECT

 public:
  TakeOffMasterFrame(CTakeOffMasterDlg& dialog, QWidget* parent = nullptr);

  QTreeWidget* tree() const { return tree_; }
  QTableWidget* list() const { return list_; }
  // Shows the model again (after every command).
  void Refresh();
  // Runs a window command with the pane as active, after the current event.
  void Command(int id);

 protected:
  // The window comes up: one that has no rectangle of its own yet is as
  // wide as its tool bar needs.
  void showEvent(QShowEvent* event) override;
  // The window is going: its layout goes to the settings.
  void hideEvent(QHideEvent* event) override;

 private:
  void RefreshTree();
  void RefreshList();
  void OnTreeSelection();
  void OnLabelEdited(QTreeWidgetItem* item);
  void OnListSelection();

  CTakeOffMasterDlg& dialog_;
  QSplitter* split_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QTableWidget* list_ = nullptr;
  bool refreshing_ = false;
  bool shown_once_ = false;
};

// The result list of dialog 30939: ID, category, name, kind, unit and value,
// in ID order, the value right-aligned, whole rows selected, no sorting by
// the captions; Ctrl+C copies the tab text. When it hides (the window goes,
// however it was closed) the column widths and the window's rectangle go
// back into the dialog, which writes them to the settings.
class TakeOffResultList : public QTableWidget {
  Q_OBJECT

 public:
  TakeOffResultList(CTakeOffResultDlg& dialog, QWidget* parent = nullptr);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  CTakeOffResultDlg& dialog_;
};

}  // namespace analysis::takeoff
