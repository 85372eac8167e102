// Every application-wide setting of the drawing program, each the value of
// one settings key, with the default a fresh application gives it. Keys are
// named as the fields ("Auto FEP Activate" is AutoFEPActivate, "3D Mode"
// Mode3D); the section of each is in the loader (app_settings_io.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "view/color_pens.h"
#include "view/paint_settings.h"


// One font of the older MPP and MPW files as they are read.
struct OldFormatFont {
  std::uint8_t CharSet = 0;
  std::uint8_t PitchAndFamily = 0;
  std::string FaceName;  // UTF-8, at most 31 bytes in CP932
  std::int32_t bBold = 0, bItalic = 0, bVelFont = 1, bWidth0 = 0;
  bool operator==(const OldFormatFont&) const = default;
};

// The conversion maps of one older format (MPP or MPW).
struct OldFormatMaps {
  std::int32_t bTextWidth = 0;
  std::array<std::int32_t, 253> ColorMap{};
  std::array<std::int32_t, 33> LTypeMap{};
  std::int32_t bAnkKanji = 0;
  std::array<OldFormatFont, 20> Fonts{};
  bool operator==(const OldFormatMaps&) const = default;
};

// One named attribute set (of the attribute letters and the attribute list).
struct AttributeSet {
  std::string name;  // UTF-8, at most 31 bytes in CP932
  std::int16_t layer = 0, color = 0, line_type = 0, width = 0;
  std::int32_t group = 0;
  // Four further values no dialog shows; they travel with the set.
  std::int32_t further_int = 1;
  double further_real1 = 0.0, further_real2 = 0.0;
  std::int32_t further_index = -1;
  std::int16_t material = 0;  // 0-200; the drawing keeps it in one byte
  bool operator==(const AttributeSet&) const = default;
};
// The set at index `index` (0-254) when the program starts: no name, layer
// index + 1, colour (index mod 32) + 1, line type, width and group 1.
AttributeSet StartupAttributeSet(int index);

// The keys the view paints with are its own value (view/paint_settings.h),
// which these settings carry and hand to it.
struct AppSettings : view::PaintSettings {
  AppSettings();  // the defaults that need computing (maps, paper, sets)

  // --- General: integers, default 0
  int IdleSel = 0, RButtonPMenu = 0, MSelectInCmd = 0, KeepSel = 0, DialogModal = 0;
  std::int16_t SnapMode = 0;
  int SelectType = 0, SelectOption = 0, StrictSnap = 0, SelectCont = 0, UseBigIcon = 0,
      IconSize = 0, UseAlphaIcon = 0, AutoSaveCommand = 0, AutoBackUp = 0, bExecCommand = 0,
      SelectKakunin = 0, bCopyBlack = 0, bDrawLineBlack = 0, bPanDynamin = 0, bKeepOptionSelect = 0,
      bSelectBigCross = 0, bUseDrafter3D = 0, bGridEqualWP = 0, bWheelReverse = 0,
      bMoveSelectData = 0, bEnableOleSaveFD = 0, bPointConvMPPMPW = 0, bLoadSavePrinter = 0,
      bCursorWait = 0, bCutRubberOnRightButton = 0, bBWDIBReverse = 0, bImageRect = 0,
      bImageFast = 0, bUseSameActiveDoc = 0, bInitNoDoc = 0, bInitMaximize = 0, PaperDirection = 0,
      AutoFEPActivate = 0, MakeThumbNailDXF = 0, GCINEscapeBehavior = 0, bTextBlockScale = 0,
      bTextSymbolScale = 0;
  // --- General: integers, default 1
  int OperationMode = 1, PolylineMode = 1, DimDraft = 1, AutoSave = 1, bDispCommentOnOpen = 1,
      bAutoLinkCheck = 1, bShiftSnap = 1, nWheelClick = 1, nWheelRotate = 1, bBasePointCopy = 1,
      bMakeThumbNailSaveAs = 1, bMpzCreateNewStrage = 1, bPrReadRotate90 = 1, bDrawOrientation = 1,
      bDblClickAsEsc = 1, nPrintRasMagnify = 1, bPrintRasDibAutoSize = 1, bSaveDIBAutoDPI = 1,
      bPrintRasDivide = 1, bPrintRasUseDisplayDC = 1, bEditCheck = 1, bSearchStrictDist = 1,
      bViewBackup = 1, bAutoIMEOff = 1, bPopupInDisplay = 1;
  // --- General: other integers
  std::int16_t SearchDot = 30;
  int nDigit = 3, nDivSpline = 10, nDiv3DCircle = 36, AutoSaveTime = 1800, nDragLine = 1000,
      nDefComboHeight = 14, nMaxAllocate9X = 255, nOverlayUpdate = 2, OverlayUpdateTime = 600,
      nSymbolUpdate = 2, SymbolUpdateTime = 600, nImageUpdate = 2, ImageUpdateTime = 600,
      nPrintRasBitCount = 16, nPrintRasMemRatio = 50, nSaveDIBMemRatio = 50, nMaxRecentFont = 4,
      nPrintRasSizeX = 4096, nPrintRasSizeY = 4096, nUndoMax = 127, PaperType = 3, nMaxMRU = 4;
  // --- General: colours (BackColor is set from the system at construction)
  ColorValue GridColor = 0;
  ColorValue BWDIBColor = 0;
  std::array<ColorValue, 16> CustomColors{};  // "Color0".."Color15", white
  // --- General: doubles
  double ZoomRatio = 1.5, PanRatio = 0.25, SnapCircleDegree = 0.0, CtrlRAngle = 45.0,
         PlotScale = 0.01, PaperSizeX = 594.0, PaperSizeY = 420.0, PaperOrgX = 0.0,
         PaperOrgY = 42000.0, ArcClipMPP = 5.0, ArcClipMPW = 10.0;
  // --- General: texts (UTF-8)
  std::string TmpPath, FilePath, InitDrawing, BackupPre = "Backup~";
  // --- ToolBar, Save, Symbol, View, Render keys kept with General
  int bExecDown = 0, bNoDialogExec = 0, nNoDialogExecButton = 1;
  int bSaveExtRef = 0, bSave31 = 0, bAttribTable = 0, bContinueSaveOption = 0;
  std::string AttribTableFileName;
  std::array<std::string, 10> AttribTableFileNames;
  std::string DefSymbolPath;
  int bDrawCrossZoom = 0, bCrossCursorZoom = 0, bRender2D = 1;

  // --- MppWrite/MppRead, MpwWrite/MpwRead
  OldFormatMaps Mpp, Mpw;
  // --- Snap
  int nMultiSnapMode = 139, bDispSnapMarker = 0, nSnapMarkerSize = 10, bDispSnapName = 1;
  // --- Text
  int TextStyleConvertType = 0, TextStyleConvDialog = 1, bUse500XTCorner = 1, bUseSysTextStyle = 0;
  // --- Jump
  int CreateNewFile = 0, CloseCurrentFile = 0, RClickMenu = 0, SaveDocument = 0;
  // --- AttribSet, sets 1-255 at indices 0-254
  std::array<AttributeSet, 255> AttribSets;
  // --- PrintSetting (read only)
  double RoomTopSpinInc = 1.0, RoomBottomSpinInc = 1.0, RoomLeftSpinInc = 1.0,
         RoomRightSpinInc = 1.0;
  // --- 3D: nEdit2D.. are the values in use, the Keep copies are saved
  int nUse3d = 1, bSnapLimitWorkPlane = 0;
  int nEdit2DKeep = 1, nEdit3DKeep = 1, nView2DKeep = 1, nView3DKeep = 1;
  // --- HiddenSurface
  int bHSBackface = 1, bHSColor = 1;
  double DefLightVx = -0.102955241, DefLightVy = -0.384234192, DefLightVz = 0.91747714;
  int bBspShading = 1, bBspEdgeLine = 0, bBspDispLine = 0, bZbufShadow = 0, bZbufFirst = 0,
      nZbufPrintPixel = 4;
  double ZbufShadowRatio = 0.5;
  int nHideSurface = 2, UseMaterial = 0;
};

// Paper sizes in millimetres by PaperType (row 0 holds 0, 0).
struct PaperSize {
  double width, height;
};
PaperSize PaperSizeOfType(int paper_type);
