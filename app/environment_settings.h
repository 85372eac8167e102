// The copy of the application settings that the environment sheet edits:
// given out when the sheet opens, taken back on OK with the rules that go
// with some settings. Taking back changes only the settings; what the
// application must do afterwards (messages, redraws, the menu, extra keys)
// comes back as a result, so the rules run headless.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/app_settings.h"

namespace app {

// Members in their order; each stands for the "General" setting of the
// same name unless the comment names another.
struct EnvironmentSettingsRecord {
  int IdleSel = 0, MSelectInCmd = 0, KeepSel = 0, RButtonPMenu = 0, DialogModal = 0,
      bExecCommand = 0, StrictSnap = 0, DimDraft = 0, AutoFepActivate = 0,
      bKeepOptionSelect = 0, bShiftSnap = 0, bPanDynamin = 0, bMoveSelectData = 0,
      bSelectBigCross = 0, bBasePointCopy = 0;
  int SearchDot = 0;  // kept as a 16-bit value
  int nUndoMax = 0;
  double CtrlRAngle = 0;
  int nWheelClick = 0, nWheelRotate = 0, bViewBackup = 0, bWheelReverse = 0,
      bSearchStrictDist = 0, bCutRubberOnRightButton = 0, HighLight = 0, DrawCtrlBoxAll = 0,
      PolylineBoxDraw = 0, bSplineMasterDraw = 0, BlockRect = 0, ArcLine = 0,
      EnableFontWidth = 0, bFillPoly = 0, bDrawOR = 0, bPaintOR = 0, bDrawPrintLineType = 0,
      bDrawPrintLineColor = 0, bDrawPrintLineWidth = 0, CtrlBoxSize = 0, PolylineBoxSize = 0;
  int FontHeightX = 0;  // the double setting cut to an integer
  int DrawTextVelFont = 0, nDragLine = 0, nDiv3DCircle = 0;
  double ZoomRatio = 0, PanRatio = 0;
  int bImageRect = 0;
  int ImageSlow = 0;      // not bImageFast
  int bSymbolRect = 0;    // "Symbol"
  int FontNoWidth = 0;    // not bFontUseWidth
  int PointSizeFree = 0;  // not bPointSizeFix
  int bArcLinePr = 0, bPrintPoint = 0, bPrintNoWhite = 0, bPrintNoWidth0 = 0,
      bDrawLineBlack = 0, bFontWidthPr = 0, bFillPolyPr = 0;
  double PrintPointSize = 0;
  int nPrintPointType = 0, bTextVelPr = 0, bLTypeFit = 0, bLTypeExtend = 0;
  std::string InitDrawing;
  std::string ScaleText;  // the denominator of 1 / PlotScale
  double PaperWidth = 0, PaperHeight = 0;
  int PaperDirection = 0, PaperType = 0;
  int bAutoLinkCheck = 0, bInitNoDoc = 0, bInitMaximize = 0, AutoBackUp = 0, AutoSave = 0,
      AutoSaveCommand = 0, AutoSaveTime = 0;
  std::string TmpPath;
  int bMakeThumbNailSaveAs = 0;
  std::string BackupPre;
  int bUseSameActiveDoc = 0, bCopyByPrint = 0, bCopyBlack = 0;
  int TextStyleConvDialog = 0, TextStyleConvertType = 0;  // "Text"
  int JumpRClickMenu = 0;                                 // "Jump"/"RClickMenu"
  int GCINEscapeBehavior = 0;
  int bUseSysTextStyle = 0;  // "Text"
  int LinkUpdate = 0;        // overlay, symbol and image updates alike
  int LinkUpdateMinutes = 0;
  int nMaxRecentFont = 0;
  int bExecDown = 0, bNoDialogExec = 0;  // "ToolBar"
  int NoDialogExecButton = 0;            // "nNoDialogExecButton" - 1
  int nUse3d = 0, Edit2D = 0, Edit3D = 0, View2D = 0, View3D = 0;  // "3D"
  int bHSBackface = 0, bHSColor = 0, bBspEdgeLine = 0, bBspDispLine = 0, nHideSurface = 0,
      UseMaterial = 0;  // "HiddenSurface"
};

// Paper width and height of a paper type and direction: type 0 gives the
// stored user size; direction 0 puts the long side across.
PaperSize EnvironmentPaperSize(const AppSettings& settings, int paper_type, int direction);

EnvironmentSettingsRecord GetEnvironmentSettings(const AppSettings& settings);

struct EnvironmentApplyResult {
  bool redraw = false;         // every drawing is deselected and redrawn
  bool colors_changed = false; // the exclusive-or colours need computing
  bool rebuild_menu = false;   // "nUse3d" changed
  std::vector<int> messages;   // 40229, 40231 in order, each shown once
  // "Text"/"bUseSysTextStyleDelay" to write (the change waits for a restart).
  std::optional<int> use_sys_text_style_delay;
  // "General"/"nRecentFont" to write when the stored value exceeds the new
  // maximum.
  std::optional<int> recent_font;
  bool scale_kept = false;     // ScaleText was no positive number
};

// Takes the record back. `stored_recent_font` is "General"/"nRecentFont".
EnvironmentApplyResult SetEnvironmentSettings(const EnvironmentSettingsRecord& record,
                                              AppSettings& settings, int stored_recent_font);

}  // namespace app
