// The option dialogs of the dimension command on the tabbed frame:
// dialog 199 "寸法線" for classic dimensions and dialog 30944
// "寸法線（寸法線図形）" for dimension figures. Each holds a copy of the
// command's options (the option record) and the requests its pages raise,
// and checks the values before it accepts OK.
//
// The pages are those of dimension_pages.h.
#pragma once

#include <memory>
#include <vector>

#include "commands/annotation/dimension_pages.h"
#include "commands/annotation/dimension_settings.h"
#include "commands/annotation/dimension_shapes.h"
#include "commands/annotation/tabbed_option_dialog.h"

namespace commands::annotation {

// The dialogs' templates (199, 30944 and their four pages).
const std::vector<const ui::DialogTemplate*>& DimensionDialogTemplates();
const ui::DialogTemplate* FindDimensionDialogTemplate(int id);

class DimensionDialogBase : public CTabbedOptionDlg {
 public:
  DimensionDialogBase(int template_id, int mode);
  const int mode;
  // The option record.
  DimensionSettings values;
  DimensionRequests requests;

 protected:
  std::unique_ptr<OptionPage> MakePage(int index) override;
  void CopyToPage(int index, OptionPage& page) override;
  void CopyFromPage(int index, const OptionPage& page) override;
  bool TakeRequests() override;
};

// Dialog 199, classic dimensions.
class CDimensionDlg : public DimensionDialogBase {
 public:
  CDimensionDlg() : DimensionDialogBase(kClassicDimensionDialog, kClassicMode) {}

 protected:
  int Validate() const override;
};

// Dialog 30944, dimension figures.
class CDimFigureDlg : public DimensionDialogBase {
 public:
  CDimFigureDlg() : DimensionDialogBase(kFigureDimensionDialog, kFigureMode) {}

 protected:
  int Validate() const override;
};

// A length of the dimension options: 0 ≤ v ≤ 2^1023; not a number fails.
bool IsValidDimensionLength(double v);

}  // namespace commands::annotation
