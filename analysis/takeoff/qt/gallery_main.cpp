// Renders the take-off windows to PNG files for review:
// takeoff_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "analysis/takeoff/qt/takeoff_widgets.h"
#include "analysis/takeoff/takeoff_item_dialog.h"
#include "analysis/takeoff/takeoff_master_dialog.h"
#include "analysis/takeoff/takeoff_result_dialog.h"
#include "platform/cp932.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace analysis::takeoff;

// Builds one item the way the models hold it, with names converted from the source's UTF-8 to
// CP932. The unit and its code are chosen together by kind, and the item matches by layer and is
// classified by colour.
TakeOffMasterItem Sample(const char* category, const char* name, const char* id, int kind) {
  TakeOffMasterItem item;
  item.category = platform::Utf8ToCp932(category);
  item.name = platform::Utf8ToCp932(name);
  item.id = id;
  item.count_kind = kind;
  item.unit = kind == kCountArea ? "m2[##.00]" : "m";
  item.unit_code = kind == kCountArea ? 33 : 17;
  item.match_flags = kMatchLayer;
  item.layer = 3;
  item.classify = kMatchColor;
  item.amount = 123456.0;
  return item;
}

// Called with a template and returns the model to draw, or null for an unknown template. The open
// category holds two of the three items, so the master window shows a nested tree and a list of
// several rows.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  const TakeOffMasterItemArray items = {Sample("/", "床", "0001", kCountArea),
                                        Sample("/外部", "外壁", "0002", kCountArea),
                                        Sample("/外部", "幅木", "0003", kCountLength)};
  if (t.id == CTakeOffMasterDlg::kTemplateId) {
    auto dialog = std::make_unique<CTakeOffMasterDlg>();
    dialog->items = items;
    dialog->category = platform::Utf8ToCp932("/外部");
    return dialog;
  }
  if (t.id == CTakeOffResultDlg::kTemplateId) {
    auto dialog = std::make_unique<CTakeOffResultDlg>();
    dialog->results = items;
    return dialog;
  }
  if (t.id == CTakeOffItemDlg::kTemplateId) {
    auto dialog = std::make_unique<CTakeOffItemDlg>();
    dialog->name = platform::Utf8ToCp932("外壁");
    dialog->id = "0002";
    // Counts from 0, so this is the third kind in the list.
    dialog->kind_index = 2;
    dialog->unit = "m2";
    dialog->checks[0] = 1;
    return dialog;
  }
  return nullptr;
}

}  // namespace

// The widget registration is wrapped in a lambda because it takes a parameter, for which the
// default is used here.
int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(
      argc, argv, "takeoff_gallery",
      {&CTakeOffMasterDlg::Template(), &CTakeOffItemDlg::Template(), &CTakeOffResultDlg::Template()},
      SampleModel, [] { RegisterTakeOffWidgets(); });
}
