// The templates of the shared text dialogs: the style list (188), the text
// size settings (189), style registration (191), numeric text settings
// (192), style import (30799) and the two questions of a drawing's style
// clash (30840, 30841), with their control ids.
#pragma once

#include <vector>

#include "ui/dialog_template.h"

namespace text {

enum TextDialogId : int {
  kStyleListDialog = 188,
  kTextSizeDialog = 189,
  kStyleRegisterDialog = 191,
  kNumTextDialog = 192,
  kStyleImportDialog = 30799,
  kStyleLoadOptionDialog = 30840,
  kStyleRenameDialog = 30841,
};

// Style list 188.
enum StyleListControl : int {
  kSlList = 1036, kSlDescription = 1041, kSlSettings = 1038, kSlNew = 1037, kSlDelete = 1039,
  kSlRename = 1042, kSlImport = 1040,
};

// Text size settings 189.
enum TextSizeControl : int {
  kTsStyleList = 1036, kTsFont = 1037,
  kTsHeight = 187, kTsWidth = 188, kTsSpacing = 1026, kTsSlant = 191, kTsLineSpacing = 1562,
  kTsBold = 144, kTsItalic = 143, kTsUnderline = 146, kTsStrikeout = 147,
  kTsOutputSize = 157, kTsPointUnit = 1055, kTsDrawingRange = 1056, kTsVertical = 1076,
  kTsFitWidth = 1140, kTsFitSpacing = 1141,
  kTsFromDrawing = 1053, kTsNumericText = 1058, kTsRegister = 1054, kTsSample = 1057,
  // "0" buttons of height, width, spacing, slant, line spacing.
  kTsZeroHeight = 1549, kTsZeroWidth = 1136, kTsZeroSpacing = 1556, kTsZeroSlant = 1274,
  kTsZeroLineSpacing = 1560,
  // "=" buttons: width into height, height into width, width into spacing,
  // height into line spacing.
  kTsCopyWidthToHeight = 1550, kTsCopyHeightToWidth = 1553, kTsCopyWidthToSpacing = 1557,
  kTsCopyHeightToLineSpacing = 1561,
  kTsSpacingSign = 1285,
};

// Style registration 191.
enum StyleRegisterControl : int { kSrName = 1079, kSrLabel = 1665 };

// Numeric text settings 192.
enum NumTextControl : int {
  kNtDecimals = 1043, kNtUnit = 1040, kNtUnitDisplay = 1036, kNtDropZeros = 1084,
  kNtRoundToFive = 1038, kNtGroupDigits = 1085, kNtHi5 = 1037,
};

// Style import 30799.
enum StyleImportControl : int {
  kSiSource = 1036, kSiRegistered = 1037, kSiOpen = 1515, kSiCopy = 1040, kSiDescription = 1041,
  kSiFileName = 1516, kSiSourceLabel = 1517, kSiRegisteredLabel = 1518,
};

// Load options 30840 and rename 30841.
enum StyleClashControl : int {
  kLoAsk = 1644, kLoUnique = 1645, kLoSameName = 1646, kLoShowAgain = 1647, kLoName = 1079,
  kRnOldName = 1470, kRnNewName = 1471,
};

const std::vector<const ui::DialogTemplate*>& TextDialogTemplates();
// A template of TextDialogTemplates() by id (it must be one of them).
const ui::DialogTemplate& TextDialogTemplate(int template_id);

}  // namespace text
