// Stands in for the program around the painters: the settings of a fresh
// program, which a test changes in place, and the program's colour table.
#pragma once

#include "view/color_pens.h"
#include "view/paint_settings.h"

namespace view {

struct TestPaintHost : PaintHost {
  PaintSettings settings;

  const PaintSettings& paint_settings() const override { return settings; }
  void FillProgramPens(bool exact) override {
    FillProgramRows(TheColorPenTable(), settings,
                    XorPaletteColor(settings.CursorColor, settings.BackColor), exact);
  }
  document::LinkedFileCaches* referenced_drawings() override { return nullptr; }
  void CreateColorPens() { FillProgramPens(false); }
};

}  // namespace view
