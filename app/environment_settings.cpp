#include "app/environment_settings.h"

#include <algorithm>
#include <cmath>

#include "view/color_pens.h"
#include "geometry/format_double.h"
#include "platform/numbers.h"

namespace app {
namespace {

constexpr int kMsgOrDrawingOnWhite = 40229;
constexpr int kMsgSystemStylesAfterRestart = 40231;

bool IsWhite(ColorValue color) {
  return RedOf(color) == 255 && GreenOf(color) == 255 && BlueOf(color) == 255;
}
bool IsBlack(ColorValue color) { return (color & 0xFFFFFF) == 0; }

// Sets `target` and notes a change of a setting that drawings show.
template <typename T>
void TakeDrawn(T& target, T value, bool* redraw) {
  if (target != value) *redraw = true;
  target = value;
}

}  // namespace

PaperSize EnvironmentPaperSize(const AppSettings& s, int paper_type, int direction) {
  if (paper_type == 0) return {s.PaperSizeX, s.PaperSizeY};
  const PaperSize paper = PaperSizeOfType(paper_type);
  return direction == 1 ? PaperSize{paper.height, paper.width} : paper;
}

EnvironmentSettingsRecord GetEnvironmentSettings(const AppSettings& s) {
  EnvironmentSettingsRecord r;
  r.IdleSel = s.IdleSel;
  r.MSelectInCmd = s.MSelectInCmd;
  r.KeepSel = s.KeepSel;
  r.RButtonPMenu = s.RButtonPMenu;
  r.DialogModal = s.DialogModal;
  r.bExecCommand = s.bExecCommand;
  r.StrictSnap = s.StrictSnap;
  r.DimDraft = s.DimDraft;
  r.AutoFepActivate = s.AutoFEPActivate;
  r.bKeepOptionSelect = s.bKeepOptionSelect;
  r.bShiftSnap = s.bShiftSnap;
  r.bPanDynamin = s.bPanDynamin;
  r.bMoveSelectData = s.bMoveSelectData;
  r.bSelectBigCross = s.bSelectBigCross;
  r.bBasePointCopy = s.bBasePointCopy;
  r.SearchDot = s.SearchDot;
  r.nUndoMax = s.nUndoMax;
  r.CtrlRAngle = s.CtrlRAngle;
  r.nWheelClick = s.nWheelClick;
  r.nWheelRotate = s.nWheelRotate;
  r.bViewBackup = s.bViewBackup;
  r.bWheelReverse = s.bWheelReverse;
  r.bSearchStrictDist = s.bSearchStrictDist;
  r.bCutRubberOnRightButton = s.bCutRubberOnRightButton;
  r.HighLight = s.HighLight;
  r.DrawCtrlBoxAll = s.DrawCtrlBoxAll;
  r.PolylineBoxDraw = s.PolylineBoxDraw;
  r.bSplineMasterDraw = s.bSplineMasterDraw;
  r.BlockRect = s.BlockRect;
  r.ArcLine = s.ArcLine;
  r.EnableFontWidth = s.EnableFontWidth;
  r.bFillPoly = s.bFillPoly;
  r.bDrawOR = s.bDrawOR;
  r.bPaintOR = s.bPaintOR;
  r.bDrawPrintLineType = s.bDrawPrintLineType;
  r.bDrawPrintLineColor = s.bDrawPrintLineColor;
  r.bDrawPrintLineWidth = s.bDrawPrintLineWidth;
  r.CtrlBoxSize = s.CtrlBoxSize;
  r.PolylineBoxSize = s.PolylineBoxSize;
  r.FontHeightX = static_cast<int>(std::clamp(s.FontHeightX, -2.0e9, 2.0e9));
  r.DrawTextVelFont = s.DrawTextVelFont;
  r.nDragLine = s.nDragLine;
  r.nDiv3DCircle = s.nDiv3DCircle;
  r.ZoomRatio = s.ZoomRatio;
  r.PanRatio = s.PanRatio;
  r.bImageRect = s.bImageRect;
  r.ImageSlow = s.bImageFast ? 0 : 1;
  r.bSymbolRect = s.bSymbolRect;
  r.FontNoWidth = s.bFontUseWidth ? 0 : 1;
  r.PointSizeFree = s.bPointSizeFix ? 0 : 1;
  r.bArcLinePr = s.bArcLinePr;
  r.bPrintPoint = s.bPrintPoint;
  r.bPrintNoWhite = s.bPrintNoWhite;
  r.bPrintNoWidth0 = s.bPrintNoWidth0;
  r.bDrawLineBlack = s.bDrawLineBlack;
  r.bFontWidthPr = s.bFontWidthPr;
  r.bFillPolyPr = s.bFillPolyPr;
  r.PrintPointSize = s.PrintPointSize;
  r.nPrintPointType = s.nPrintPointType;
  r.bTextVelPr = s.bTextVelPr;
  r.bLTypeFit = s.bLTypeFit;
  r.bLTypeExtend = s.bLTypeExtend;
  r.InitDrawing = s.InitDrawing;
  r.ScaleText = geometry::FormatDoubleString(1.0 / s.PlotScale, geometry::kDecimalsTrimKeepPoint);
  const PaperSize paper = EnvironmentPaperSize(s, s.PaperType, s.PaperDirection);
  r.PaperWidth = paper.width;
  r.PaperHeight = paper.height;
  r.PaperDirection = s.PaperDirection;
  r.PaperType = s.PaperType;
  r.bAutoLinkCheck = s.bAutoLinkCheck;
  r.bInitNoDoc = s.bInitNoDoc;
  r.bInitMaximize = s.bInitMaximize;
  r.AutoBackUp = s.AutoBackUp;
  r.AutoSave = s.AutoSave;
  r.AutoSaveCommand = s.AutoSaveCommand;
  r.AutoSaveTime = s.AutoSaveTime;
  r.TmpPath = s.TmpPath;
  r.bMakeThumbNailSaveAs = s.bMakeThumbNailSaveAs;
  r.BackupPre = s.BackupPre;
  r.bUseSameActiveDoc = s.bUseSameActiveDoc;
  r.bCopyByPrint = s.bCopyByPrint;
  r.bCopyBlack = s.bCopyBlack;
  r.TextStyleConvDialog = s.TextStyleConvDialog;
  r.TextStyleConvertType = s.TextStyleConvertType;
  r.JumpRClickMenu = s.RClickMenu;
  r.GCINEscapeBehavior = s.GCINEscapeBehavior;
  r.bUseSysTextStyle = s.bUseSysTextStyle;
  r.LinkUpdate = s.nOverlayUpdate;
  r.LinkUpdateMinutes = s.OverlayUpdateTime / 60;
  r.nMaxRecentFont = s.nMaxRecentFont;
  r.bExecDown = s.bExecDown;
  r.bNoDialogExec = s.bNoDialogExec;
  r.NoDialogExecButton = s.nNoDialogExecButton - 1;
  r.nUse3d = s.nUse3d;
  r.Edit2D = s.nEdit2D ? 1 : 0;
  r.Edit3D = s.nEdit3D ? 1 : 0;
  r.View2D = s.nView2D ? 1 : 0;
  r.View3D = s.nView3D ? 1 : 0;
  r.bHSBackface = s.bHSBackface;
  r.bHSColor = s.bHSColor;
  r.bBspEdgeLine = s.bBspEdgeLine;
  r.bBspDispLine = s.bBspDispLine;
  r.nHideSurface = s.nHideSurface;
  r.UseMaterial = s.UseMaterial;
  return r;
}

EnvironmentApplyResult SetEnvironmentSettings(const EnvironmentSettingsRecord& r,
                                              AppSettings& s, int stored_recent_font) {
  EnvironmentApplyResult out;
  bool* redraw = &out.redraw;
  s.IdleSel = r.IdleSel;
  s.MSelectInCmd = r.MSelectInCmd;
  s.KeepSel = s.IdleSel == 1 ? r.KeepSel : 0;
  s.RButtonPMenu = r.RButtonPMenu;
  s.DialogModal = r.DialogModal;
  s.bExecCommand = r.bExecCommand;
  s.StrictSnap = r.StrictSnap;
  s.DimDraft = r.DimDraft;
  s.AutoFEPActivate = r.AutoFepActivate;
  s.bKeepOptionSelect = r.bKeepOptionSelect;
  s.bShiftSnap = r.bShiftSnap;
  s.bPanDynamin = r.bPanDynamin;
  s.bMoveSelectData = r.bMoveSelectData;
  s.bSelectBigCross = r.bSelectBigCross;
  s.bBasePointCopy = r.bBasePointCopy;
  s.SearchDot = static_cast<std::int16_t>(r.SearchDot);
  s.nUndoMax = std::clamp(r.nUndoMax, 1, 127);
  s.CtrlRAngle = r.CtrlRAngle;
  s.nWheelClick = r.nWheelClick;
  s.nWheelRotate = r.nWheelRotate;
  s.bViewBackup = r.bViewBackup;
  s.bWheelReverse = r.bWheelReverse;
  s.bSearchStrictDist = r.bSearchStrictDist;
  s.bCutRubberOnRightButton = r.bCutRubberOnRightButton;
  s.HighLight = r.HighLight;
  s.DrawCtrlBoxAll = r.DrawCtrlBoxAll;
  s.PolylineBoxDraw = r.PolylineBoxDraw;
  s.bSplineMasterDraw = r.bSplineMasterDraw;
  TakeDrawn(s.BlockRect, r.BlockRect, redraw);
  s.ArcLine = r.ArcLine;
  s.EnableFontWidth = r.EnableFontWidth;
  s.bFillPoly = r.bFillPoly;
  TakeDrawn(s.bDrawOR, r.bDrawOR, redraw);
  TakeDrawn(s.bPaintOR, r.bPaintOR, redraw);
  TakeDrawn(s.bDrawPrintLineType, r.bDrawPrintLineType, redraw);
  TakeDrawn(s.bDrawPrintLineColor, r.bDrawPrintLineColor, redraw);
  TakeDrawn(s.bDrawPrintLineWidth, r.bDrawPrintLineWidth, redraw);
  s.CtrlBoxSize = r.CtrlBoxSize;
  s.PolylineBoxSize = r.PolylineBoxSize;
  s.FontHeightX = r.FontHeightX;
  s.DrawTextVelFont = r.DrawTextVelFont;
  s.nDragLine = r.nDragLine;
  s.nDiv3DCircle = r.nDiv3DCircle;
  s.ZoomRatio = r.ZoomRatio;
  s.PanRatio = r.PanRatio;
  TakeDrawn(s.bImageRect, r.bImageRect, redraw);
  TakeDrawn(s.bImageFast, r.ImageSlow ? 0 : 1, redraw);
  TakeDrawn(s.bSymbolRect, r.bSymbolRect, redraw);
  TakeDrawn(s.bFontUseWidth, r.FontNoWidth ? 0 : 1, redraw);
  TakeDrawn(s.bPointSizeFix, r.PointSizeFree ? 0 : 1, redraw);
  s.bArcLinePr = r.bArcLinePr;
  s.bPrintPoint = r.bPrintPoint;
  s.bPrintNoWhite = r.bPrintNoWhite;
  s.bPrintNoWidth0 = r.bPrintNoWidth0;
  s.bDrawLineBlack = r.bDrawLineBlack;
  s.bFontWidthPr = r.bFontWidthPr;
  s.bFillPolyPr = r.bFillPolyPr;
  s.PrintPointSize = r.PrintPointSize;
  s.nPrintPointType = r.nPrintPointType;
  s.bTextVelPr = r.bTextVelPr;
  TakeDrawn(s.bLTypeFit, r.bLTypeFit, redraw);
  TakeDrawn(s.bLTypeExtend, r.bLTypeExtend, redraw);
  s.InitDrawing = r.InitDrawing;
  // A denominator of 0, or one that is no number, would give an endless
  // scale to the settings and every new drawing: the scale stays.
  double denominator = 0;
  if (platform::ParseDoubleExact(r.ScaleText, &denominator) && std::isfinite(denominator) &&
      denominator > 0) {
    s.PlotScale = 1.0 / denominator;
  } else {
    out.scale_kept = true;
  }
  s.PaperSizeX = r.PaperWidth;
  s.PaperSizeY = r.PaperHeight;
  s.PaperOrgX = 0.0;
  s.PaperOrgY = s.PaperSizeY / s.PlotScale;
  s.PaperDirection = r.PaperDirection;
  s.PaperType = r.PaperType;
  s.bAutoLinkCheck = r.bAutoLinkCheck;
  s.bInitNoDoc = r.bInitNoDoc;
  s.bInitMaximize = r.bInitMaximize;
  s.AutoBackUp = r.AutoBackUp;
  s.AutoSave = r.AutoSave;
  s.AutoSaveCommand = r.AutoSaveCommand;
  s.AutoSaveTime = r.AutoSaveTime;
  s.TmpPath = r.TmpPath;
  s.bMakeThumbNailSaveAs = r.bMakeThumbNailSaveAs;
  s.BackupPre = r.BackupPre;
  s.bUseSameActiveDoc = r.bUseSameActiveDoc;
  s.bCopyByPrint = r.bCopyByPrint;
  s.bCopyBlack = r.bCopyBlack;
  s.TextStyleConvDialog = r.TextStyleConvDialog;
  s.TextStyleConvertType = r.TextStyleConvertType;
  s.RClickMenu = r.JumpRClickMenu;
  s.GCINEscapeBehavior = r.GCINEscapeBehavior;

  if ((s.bDrawOR == 1 || s.bPaintOR == 1) && IsWhite(s.BackColor)) {
    out.messages.push_back(kMsgOrDrawingOnWhite);
    s.BackColor = MakePaletteColor(Rgb(0, 0, 0));
    s.CursorColor = MakePaletteColor(Rgb(255, 255, 255));
    if (IsBlack(s.HighlightColor)) s.HighlightColor = MakePaletteColor(Rgb(255, 255, 255));
    out.colors_changed = true;
    out.redraw = true;
  }
  if (r.bUseSysTextStyle != s.bUseSysTextStyle) {
    out.messages.push_back(kMsgSystemStylesAfterRestart);
    out.use_sys_text_style_delay = r.bUseSysTextStyle;
  }
  s.nOverlayUpdate = s.nSymbolUpdate = s.nImageUpdate = r.LinkUpdate;
  s.OverlayUpdateTime = s.SymbolUpdateTime = s.ImageUpdateTime = r.LinkUpdateMinutes * 60;
  s.nMaxRecentFont = r.nMaxRecentFont;
  if (stored_recent_font > s.nMaxRecentFont) out.recent_font = s.nMaxRecentFont;
  s.bExecDown = r.bExecDown;
  s.bNoDialogExec = r.bNoDialogExec;
  s.nNoDialogExecButton = r.NoDialogExecButton + 1;

  const bool use3d_changed = s.nUse3d != r.nUse3d;
  s.nUse3d = r.nUse3d;
  s.nEdit2DKeep = s.nEdit2D = r.Edit2D;
  s.nEdit3DKeep = s.nEdit3D = r.Edit3D;
  s.nView2DKeep = s.nView2D = r.View2D;
  s.nView3DKeep = s.nView3D = r.View3D;
  if (use3d_changed) {
    s.Mode3D = r.nUse3d == 2 ? 2 : r.nUse3d == 3 ? 1 : 0;
    out.rebuild_menu = true;
  }
  if (s.Mode3D == 0) s.nEdit2D = s.nView2D = 1;
  if (s.Mode3D == 1) s.nEdit3D = s.nView3D = 1;
  s.bHSBackface = r.bHSBackface;
  s.bHSColor = r.bHSColor;
  s.bBspEdgeLine = r.bBspEdgeLine;
  s.bBspDispLine = r.bBspDispLine;
  s.nHideSurface = r.nHideSurface;
  s.UseMaterial = r.UseMaterial;
  return out;
}

}  // namespace app
