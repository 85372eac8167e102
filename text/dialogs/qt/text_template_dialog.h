// The text template picker (30941, "文字テンプレート"): a resizable dialog
// with a splitter, the template folder tree on the left and the lines of
// the chosen file on the right. Folders are made, renamed, deleted (to the
// desktop trash; for good with Shift after a confirmation) and moved by
// drag and drop ("text/uri-list", also with file managers) in the tree.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <string>
#include <vector>

#include "text/dialogs/text_templates.h"

class QTreeWidget;
class QTreeWidgetItem;
class QSplitter;

namespace text {

class TemplateTreeWidget;

class CTextTemplateDlg : public QDialog {
 public:
  explicit CTextTemplateDlg(QWidget* parent = nullptr, std::string section = "TextTemplate");
  ~CTextTemplateDlg() override;

  // The texts of the selected lines in list order, joined by CR LF (CP932).
  std::string TemplateText;
  const std::string& ProfileSection() const { return section_; }

  QTreeWidget* tree_view() const;
  QTreeWidget* list_view() const { return list_view_; }
  TemplateTree& tree() { return *tree_; }
  // The tree item of a tree node, or null.
  QTreeWidgetItem* ItemOf(const TemplateTree::Item* item) const;

  void accept() override;
  void done(int result) override;

  // The tree's selection changed to `item`: the current folder and file
  // follow, and the list is filled again unless it has the focus.
  void OnTreeSelection(QTreeWidgetItem* item);
  // Fills the list from the current file and selects the saved line.
  void FillList();
  // The folder commands of the tree's menu and keys.
  void NewFolder();
  void DeleteSelected(bool for_good);
  void RenameSelected();
  void RefreshTree();
  // A drop of local paths onto a tree item: moved (or copied) into it.
  bool DropPaths(const std::vector<std::filesystem::path>& paths, QTreeWidgetItem* target, bool copy);

 private:
  friend class TemplateTreeWidget;
  void BuildTree();
  void AddChildren(QTreeWidgetItem* parent_item, TemplateTree::Item* parent);
  TemplateTree::Item* NodeOf(QTreeWidgetItem* item) const;
  void SelectNode(TemplateTree::Item* node);
  void SaveSettings();

  std::string section_;
  TemplateSettings settings_;
  std::unique_ptr<TemplateTree> tree_;
  std::vector<TemplateLine> lines_;
  QSplitter* splitter_ = nullptr;
  TemplateTreeWidget* tree_view_ = nullptr;
  QTreeWidget* list_view_ = nullptr;
  bool building_ = false;
};

// Installs the picker the text dialogs open.
void InstallQtTemplatePicker();

}  // namespace text
