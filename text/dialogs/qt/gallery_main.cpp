// Renders the templates of the text dialogs to PNG files for review:
// text_dialogs_gallery <output folder>. Fails when a text of a dialog does
// not fit its control.

#include <memory>
#include <string>

#include "platform/cp932.h"
#include "text/dialogs/num_text_dialog.h"
#include "text/dialogs/qt/text_dialog_widgets.h"
#include "text/dialogs/style_clash_dialogs.h"
#include "text/dialogs/style_import_dialog.h"
#include "text/dialogs/style_list_dialog.h"
#include "text/dialogs/style_register_dialog.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/qt/qt_font_list.h"
#include "ui/qt/dialog_gallery.h"

namespace {

// A table of three styles and one drawing to import from.
class SampleHost : public text::StyleDialogHost {
 public:
  // The styles differ in size so that they can be told apart: heights 5, 3.5 and 2, each with half
  // the height as width. SampleModel picks styles by position, so the order of the names matters.
  SampleHost() {
    const char* names[] = {"図面名", "寸法", "注記"};
    double height = 5;
    for (const char* name : names) {
      text::TextStyle style{};
      style.set_name(platform::Utf8ToCp932(name));
      text::SetStyleDouble(&style, text::style_field::kHeight, height);
      text::SetStyleDouble(&style, text::style_field::kWidth, height / 2);
      text::SetStyleFaceName(&style, platform::Utf8ToCp932("ＭＳ ゴシック"));
      style.bytes[text::style_field::kFontKind] = 1;
      table.push_back(style);
      height -= 1.5;
    }
  }
  void GetDefaultTextStyle(text::TextStyle* style) const override { *style = table[0]; }
  // An index outside the table gives -1 and leaves *style as it was.
  int GetTextStyle(int index, text::TextStyle* style) const override {
    if (index < 0 || index >= static_cast<int>(table.size())) return -1;
    *style = table[index];
    return index;
  }
  int TextStyleCount() const override { return static_cast<int>(table.size()); }
  int FindTextStyle(std::string_view) const override { return -1; }
  // This and the next three methods return fixed codes and leave the table alone, so the dialogs
  // are all drawn from the same three styles.
  int AddTextStyle(const text::TextStyle&) override { return -1; }
  int UpdateTextStyle(const text::TextStyle&) override { return -3; }
  int RenameTextStyle(std::string_view, std::string_view) override { return 1; }
  int DeleteTextStyle(std::string_view) override { return 1; }
  bool ChooseDrawingFile(const std::string&, std::string*) override { return false; }
  // Fills the entries 1 to 3 from the table's 0 to 2 and leaves entry 0 alone. The bound 3 must
  // not exceed the number of names in the constructor.
  bool ReadDrawingStyles(const std::string&, text::DrawingStyles* styles) override {
    for (int i = 0; i < 3; ++i) (*styles)[i + 1] = table[i];
    return true;
  }
  // A fixed scale of 1:100, so the result does not depend on an open drawing.
  bool ActivePaperScale(double* scale) const override {
    *scale = 0.01;
    return true;
  }
  void ShowMessage(int) override {}
  bool AskYesNo(int) override { return false; }

  std::vector<text::TextStyle> table;
};

// Global, so the host is still there when a model made by SampleModel uses it after that function
// has returned. It is built before main runs, so its constructor cannot rely on anything main sets
// up.
SampleHost g_host;

// Gives the dialog for a template the contents it is shown with. The fields are set before the
// model is returned because a dialog such as CNumTextDlg copies them into its controls when it
// initialises.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case text::kStyleListDialog: {
      auto dialog = std::make_unique<text::CStyleListDlg>(g_host);
      dialog->Style = g_host.table[1];
      dialog->StyleIndex = 1;
      return dialog;
    }
    case text::kTextSizeDialog: {
      auto dialog = std::make_unique<text::CTextSizeDlg>(g_host);
      dialog->Options = text::TSD_STYLE_CHOICE | text::TSD_NUMERIC_TEXT;
      dialog->Style = g_host.table[0];
      // Only the dialog's own copy loses its name; the style in the table keeps it for the other
      // dialogs.
      dialog->Style.set_name("");
      return dialog;
    }
    case text::kStyleRegisterDialog: {
      auto dialog = std::make_unique<text::CStyleRegisterDlg>();
      dialog->EnteredName = platform::Utf8ToCp932("新しいスタイル");
      return dialog;
    }
    case text::kNumTextDialog: {
      auto dialog = std::make_unique<text::CNumTextDlg>();
      // The code has to be one that CNumTextDlg::Units() lists, otherwise OnInitDialog replaces it
      // with millimetres.
      dialog->Style.bytes[text::style_field::kUnit] = 19;
      dialog->Style.bytes[text::style_field::kDecimalCount] = 2;
      return dialog;
    }
    case text::kStyleImportDialog: {
      auto dialog = std::make_unique<text::CStyleImportDlg>(g_host);
      return dialog;
    }
    case text::kStyleLoadOptionDialog: {
      auto dialog = std::make_unique<text::CStyleLoadOptionDlg>();
      dialog->Choice = 1;
      dialog->ShowAgain = 1;
      dialog->ClashingName = g_host.table[2].name();
      return dialog;
    }
    case text::kStyleRenameDialog: {
      auto dialog = std::make_unique<text::CStyleRenameDlg>(g_host);
      dialog->OldName = g_host.table[2].name();
      return dialog;
    }
    // A template without a case gets no model, so a new dialog that needs sample contents needs a
    // case here.
    default:
      return nullptr;
  }
}

}  // namespace

// The setup is handed over as a lambda for the gallery program to run. InstallQtTextDialogs
// registers the factories that make the font sample and the style list, so it must run before
// widgets for those dialogs are built.
int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(argc, argv, "text_dialogs_gallery", text::TextDialogTemplates(),
                                     SampleModel, [] {
                                       text::BuildFontList();
                                       text::InstallQtTextDialogs();
                                     });
}
