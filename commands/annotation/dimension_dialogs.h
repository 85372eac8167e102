// The option dialogs of the dimension command on the tabbed frame:
// dialog 199 "寸法線" for classic dimensions and dialog 30944
// "寸法線（寸法線図形）" for dimension figures. Each holds a copy of the
// command's options (the option record) and the requests its pages raise,
// and checks the values before it accepts OK.
//
// The pages here are stand-ins with a few fields and the request buttons;
// the full size and attribute pages replace them.
#pragma once

#include <memory>
#include <vector>

#include "commands/annotation/dimension_settings.h"
#include "commands/annotation/dimension_shapes.h"
#include "commands/annotation/tabbed_option_dialog.h"

namespace commands::annotation {

enum DimensionDialogTemplate : int {
  kClassicDimensionDialog = 199,
  kClassicSizePage = 201,
  kClassicAttributePage = 203,
  kFigureDimensionDialog = 30944,
  kFigureSizePage = 30945,
  kFigureAttributePage = 30946,
};

// Controls of the stand-in pages.
enum DimensionPageControl : int {
  kPageLFlag1 = 1047,
  kPageLength1 = 1048,
  kPageLFlag2 = 1051,
  kPageLength2 = 1052,
  kPageLFlag3 = 1025,
  kPageLength3 = 1026,
  kPageKindButton = 1039,
  kPageEndButton = 1040,
  kPagePickLength1 = 1173,
  kPagePickLength2 = 1174,
  kPagePickLength3 = 1175,
  kPageDecimal = 1017,
  kPageGroup = 1018,
  kPageGroupNo = 1019,
  kPageAtribL = 1570,
  kPagePickLineAttributes = 1100,
  kPageListLineAttributes = 1450,
};

// The requests to take a value or attributes from the drawing or the
// attribute list, named as the command's members that receive them.
struct DimensionRequests {
  int PickLength1 = 0, PickLength2 = 0, PickLength3 = 0, PickSize = 0, PickAngle = 0,
      PickRise = 0, PickGroup = 0, PickSize1 = 0, PickSize2 = 0;
  int PickLineAttributes = 0, PickMarkAttributes = 0, PickTextAttributes = 0,
      PickFigureTextAttributes = 0;
  int ListLineAttributes = 0, ListMarkAttributes = 0, ListTextAttributes = 0,
      ListFigureTextAttributes = 0;
};

// The dialogs' templates (199, 30944 and the four stand-in pages).
const std::vector<const ui::DialogTemplate*>& DimensionDialogTemplates();
const ui::DialogTemplate* FindDimensionDialogTemplate(int id);

// A stand-in page: its half of the option record and its requests.
class DimensionPage : public OptionPage {
 public:
  DimensionPage(int template_id, int mode, int index);
  int mode, index;
  DimensionSettings values;
  DimensionRequests requests;
  // The size page's picture buttons of the kind (1039) and the end mark
  // (1040).
  CDimShapeButton kind_button, end_button;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
};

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
