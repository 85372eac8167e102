// T2LINE (32808): turns the selected texts into ordinary geometry in one
// undo step. A text in the vector font becomes the line segments of its
// strokes, placed exactly where the view paints them; a text in an outline
// font becomes one closed polyline per glyph contour, through the outline's
// own points. Multi-line and box texts are split into lines first. The
// option-command host converts single texts through the four services,
// which open no undo step and leave the text.
#pragma once

#include <memory>
#include <string_view>

#include "command/command.h"
#include "commands/text/text_to_lines_dialog.h"
#include "geometry/primitive_record.h"

namespace commands::text {

class CText2Line : public command::CCommand {
 public:
  static constexpr int kCommandId = 32808;

  CText2Line();
  ~CText2Line() override;
  const char* GetRuntimeClass() const override { return "CText2Line"; }

  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  // Converts every selected text of the drawing; the number converted.
  int ConvertSelectedTexts();

  // The services: one text at `index` of the view's drawing, drawn as
  // `string`. The index of a primitive added, 0 when none was, -1 when the
  // view has no drawing, the text cannot be read or its font not had.
  int OutlineTextAt(command::CommandView* view, int index, std::string_view string);
  int StrokeTextAt(command::CommandView* view, int index, std::string_view string);
  int StrokeTextAt2(command::CommandView* view, int index, std::string_view string);
  int OutlineTextAt2(command::CommandView* view, int index, std::string_view string);

  CText2LineDlg* dialog() const { return dialog_.get(); }

  // "Text2LineSelectedAtr", "Text2LineDelete" of section "Text".
  int UseTextAttributes = 0;
  int DeleteTexts = 1;

 private:
  // One text record (`n` records) drawn as `s`, by its font kind and box
  // flag; the same results as the services.
  int ConvertText(const geometry::PrimitiveRecord* t, int n, std::string_view s);
  int StrokeText(const geometry::PrimitiveRecord* t, int n, std::string_view s, bool box);
  int OutlineText(const geometry::PrimitiveRecord* t, int n, std::string_view s, bool box);
  // Runs a service on the text at `index`; -1 when there is none.
  int ServeText(command::CommandView* view, int index, std::string_view s, bool outline,
                bool box);
  // After a pass: ends (true) or asks for the next selection.
  bool FinishPass(bool reopen_dialog);

  std::unique_ptr<CText2LineDlg> dialog_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  bool started_without_dialog_ = false;
};

// Puts T2LINE into the application's command table.
void RegisterTextToLinesCommand();

}  // namespace commands::text
