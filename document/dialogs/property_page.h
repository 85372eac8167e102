// The user-defined properties page of the drawing settings sheet and its
// import dialog: a list of name, value and kind rows edited in place, turned
// into a property set when the page is left.
#pragma once

#include <string>
#include <vector>

#include "document/property_records.h"
#include "ui/command_dialog.h"

namespace document {

enum PropertyPageControl : int {
  kPropertyPageDialog = 30935,
  kPropertyImportDialog = 30936,
  // Page controls.
  kPropName = 2010,
  kPropKind = 105,
  kPropValue = 1470,
  kPropList = 1669,
  kPropRegister = 1521,
  kPropDelete = 143,
  kPropImport = 5,
  // Import dialog controls (the source list is kPropList).
  kImportCurrentList = 2011,
  kImportFileName = 1516,
  kImportValue = 1041,
  kImportOpenFile = 1515,
  kImportCopy = 5,
};

// What the import dialog needs of the application: a file to read and the
// properties of another drawing, read without showing it.
class PropertyImportSource {
 public:
  virtual ~PropertyImportSource() = default;
  // The file-open dialog with `filter` ("text|pattern|...||") starting in
  // `folder`; false when the user cancels.
  virtual bool ChooseDrawingFile(const std::string& filter, const std::string& folder,
                                 std::string* path) = 0;
  // Every property record of the drawing at `path`, in array order; false
  // when the file cannot be read.
  virtual bool ReadDrawingProperties(const std::string& path, PropertySetItemArray* items) = 0;
};

// One row of the list, as shown (UTF-8).
struct PropertyRow {
  std::string name, value, kind;
};

class PropertyListPage : public ui::DialogModel {
 public:
  PropertyListPage();

  // The set shown when the page opens (raw byte properties stay out) and the
  // names offered in the name box; both CP932 as the records hold them.
  void SetPropertySet(const PropertySetItemArray& items);
  void SetOfferedNames(const std::vector<std::string>& cp932_names);
  void SetImportSource(PropertyImportSource* source) { import_source_ = source; }

  // Clicking the list: the rows now selected (several may be).
  void UserSelectRows(const std::vector<int>& rows);
  const std::vector<PropertyRow>& rows() const { return rows_; }
  const std::vector<int>& selected_rows() const { return selected_; }

  // Leaving the page: the rows as a property set in their order, and the
  // names joined by "," (both CP932).
  PropertySetItemArray Items() const;
  std::string ListText() const;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void ShowRows();
  void Register();
  void DeleteSelected();
  void Import();
  void FillRows(const PropertySetItemArray& items);

  std::vector<PropertyRow> rows_;
  std::vector<int> selected_;
  std::vector<std::string> offered_;  // UTF-8
  int last_name_choice_ = -1;
  PropertyImportSource* import_source_ = nullptr;
};

// Dialog 30936: copies properties of another drawing into the current set.
class PropertyImportDialog : public ui::CCommandDialog {
 public:
  PropertyImportDialog(PropertySetItemArray* current, PropertyImportSource* source);

  const PropertySetItemArray& source_items() const { return source_items_; }
  const std::string& source_path() const { return source_path_; }

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void OpenFile();

  PropertySetItemArray* current_;
  PropertyImportSource* source_;
  PropertySetItemArray source_items_;
  std::string source_path_;
  // The item data of each entry of the current list: -1 for the items it
  // was opened with, else the index of the copied source item.
  std::vector<int> current_data_;
};

// The kind names (UTF-8), kinds 0-4 in order.
std::vector<std::string> PropertyKindNames();
// The list's column captions and their widths in pixels, kept in "General".
std::vector<std::string> PropertyListColumns();
std::vector<int> PropertyListColumnWidths();

const ui::DialogTemplate& PropertyPageTemplate();
const ui::DialogTemplate& PropertyImportTemplate();

}  // namespace document
