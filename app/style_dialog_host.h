// The application's answers to the text dialogs: its style table, the paper
// scale of the drawing a command works on, and the drawings a style import
// reads (an open one as it is, a closed one opened hidden and closed
// again, its styles never merged into the table).
#pragma once

#include <functional>
#include <string>

#include "text/dialogs/style_dialog_host.h"

class COrvaneApp;

namespace document {
class COrvaneDoc;
}

class AppStyleDialogHost : public text::StyleDialogHost {
 public:
  explicit AppStyleDialogHost(COrvaneApp& app) : app_(&app) {}
  // The host of the running application (TheApp(), which must exist).
  AppStyleDialogHost();

  // The drawing whose paper scale the output-size toggle uses (none: the
  // toggle converts nothing).
  const document::COrvaneDoc* drawing = nullptr;
  // The open-file dialog; installed by the window side (none headless).
  static std::function<bool(const std::string& folder, std::string* path)>& FileChooser();

  void GetDefaultTextStyle(text::TextStyle* style) const override;
  int GetTextStyle(int index, text::TextStyle* style) const override;
  int TextStyleCount() const override;
  int FindTextStyle(std::string_view name) const override;
  int AddTextStyle(const text::TextStyle& style) override;
  int UpdateTextStyle(const text::TextStyle& style) override;
  int RenameTextStyle(std::string_view old_name, std::string_view new_name) override;
  int DeleteTextStyle(std::string_view name) override;
  bool ActivePaperScale(double* scale) const override;
  void ShowMessage(int string_id) override;
  bool AskYesNo(int string_id) override;
  bool ChooseDrawingFile(const std::string& folder, std::string* path) override;
  bool ReadDrawingStyles(const std::string& path, text::DrawingStyles* styles) override;

 private:
  COrvaneApp* app_;
};
