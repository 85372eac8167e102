// Loading and saving every settings section of the application.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>

#include "app/option_command_slots.h"
#include "app/orvane_app.h"
#include "geometry/settings_values.h"
#include "geometry/utilities.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace {

using settings_values::ReadInt;
using settings_values::ReadText;
using settings_values::TruncateToInt;

// The default section of the table below. SaveTextSettings and LoadTextSettings also keep the
// default text style in it, under keys prefixed "DefaultFont ".
constexpr const char* kGeneral = "General";

// Selects which member pointer of a GeneralKey is used and how the value is written in the store.
// The last three kinds have no member pointer: the two switches on the kind name the fields they
// need themselves.
enum class Kind { Int, Int16, Color, Double, Text, CustomColors, AttribNames, RecentFont };

// What happens to a value after it was read (and whether it is written).
enum class Rule {
  None,
  // Needs BackColor as well as the key's own value, so this entry has to stay behind BackColor in
  // the table.
  CursorXor,
  TmpPath,
  FilePath,
  // The one rule that also acts on saving: a key with it is read but not written back.
  MaxAllocate,
  PrintRasBitCount,
  NoDialogExec,
  BackupPre,
  Grid3DRatio,
  DefSymbolPath,
  MaxMRU,
  InitDrawing,
};

// One row of the table that drives both LoadGeneralSettings and SaveGeneralSettings. The member
// pointer that matches `kind` must be set, since both functions apply it without a null test; the
// others stay null. The section and key texts are only pointed to, so they must outlive the table,
// as string literals do.
struct GeneralKey {
  const char* section;
  const char* key;
  Kind kind;
  // Fields inherited from view::PaintSettings fit here too, because a pointer to a base class
  // member converts implicitly to one of the derived class.
  int AppSettings::*integer = nullptr;
  std::int16_t AppSettings::*short_integer = nullptr;
  ColorValue AppSettings::*color = nullptr;
  double AppSettings::*real = nullptr;
  std::string AppSettings::*text = nullptr;
  Rule rule = Rule::None;
};

// The section comes last because nearly every key lies in "General". A key of another section must
// therefore spell out its rule as well, as in I("bExecDown", &S::bExecDown, Rule::None,
// "ToolBar").
GeneralKey I(const char* key, int AppSettings::*field, Rule rule = Rule::None,
             const char* section = kGeneral) {
  // The aggregate form leaves the members not named here at their defaults, null pointers and
  // Rule::None, so only the pointer that belongs to the kind has to be filled in.
  GeneralKey entry{section, key, Kind::Int};
  entry.integer = field;
  entry.rule = rule;
  return entry;
}
GeneralKey H(const char* key, std::int16_t AppSettings::*field) {
  GeneralKey entry{kGeneral, key, Kind::Int16};
  entry.short_integer = field;
  return entry;
}
GeneralKey C(const char* key, ColorValue AppSettings::*field, Rule rule = Rule::None) {
  GeneralKey entry{kGeneral, key, Kind::Color};
  entry.color = field;
  entry.rule = rule;
  return entry;
}
GeneralKey D(const char* key, double AppSettings::*field, Rule rule = Rule::None) {
  GeneralKey entry{kGeneral, key, Kind::Double};
  entry.real = field;
  entry.rule = rule;
  return entry;
}
GeneralKey T(const char* key, std::string AppSettings::*field, Rule rule = Rule::None,
             const char* section = kGeneral) {
  GeneralKey entry{section, key, Kind::Text};
  entry.text = field;
  entry.rule = rule;
  return entry;
}
// For kinds without a single field. With CustomColors and AttribNames the key text is only a
// label: their loops spell the numbered key themselves, so changing it in the table alone changes
// nothing in the store. RecentFont does use it.
GeneralKey Special(const char* section, const char* key, Kind kind) {
  return GeneralKey{section, key, kind};
}

using S = AppSettings;

// The keys of "General" (and the few of other sections kept with it), in
// the order they are read and written.
const std::vector<GeneralKey>& GeneralKeys() {
  // Built once, at the first call, and then shared by loading and saving, so a key added here is
  // handled in both directions. Some places in the order matter for loading: BackColor before
  // CursorColor, nMaxRecentFont before nRecentFont, and bExecDown before bNoDialogExec, because
  // the rule or kind of the later entry uses or overrides the field of the earlier one.
  static const std::vector<GeneralKey> keys = {
      I("IdleSel", &S::IdleSel), I("RButtonPMenu", &S::RButtonPMenu),
      I("MSelectInCmd", &S::MSelectInCmd), I("KeepSel", &S::KeepSel),
      I("HighLight", &S::HighLight), I("DialogModal", &S::DialogModal),
      C("BackColor", &S::BackColor), C("HighlightColor", &S::HighlightColor),
      C("CtrlColor", &S::CtrlColor), C("CursorColor", &S::CursorColor, Rule::CursorXor),
      C("LockColor", &S::LockColor), C("OverlayColor", &S::OverlayColor),
      I("OperationMode", &S::OperationMode), H("SnapMode", &S::SnapMode),
      I("SelectType", &S::SelectType), I("SelectOption", &S::SelectOption),
      H("SearchDot", &S::SearchDot), D("FontHeightX", &S::FontHeightX),
      I("StrictSnap", &S::StrictSnap), I("PolylineMode", &S::PolylineMode),
      I("SelectCont", &S::SelectCont), I("nDigit", &S::nDigit),
      I("DrawCtrlBoxAll", &S::DrawCtrlBoxAll), I("nESCCheck", &S::nESCCheck),
      I("UseBigIcon", &S::UseBigIcon), I("IconSize", &S::IconSize),
      I("UseAlphaIcon", &S::UseAlphaIcon), I("nDivSpline", &S::nDivSpline),
      I("nDiv3DCircle", &S::nDiv3DCircle), I("EnableFontWidth", &S::EnableFontWidth),
      I("bSplineMasterDraw", &S::bSplineMasterDraw), I("bFillPoly", &S::bFillPoly),
      I("CtrlBoxSize", &S::CtrlBoxSize), I("PolylineBoxSize", &S::PolylineBoxSize),
      I("PolylineBoxDraw", &S::PolylineBoxDraw), I("DrawTextVelFont", &S::DrawTextVelFont),
      I("DimDraft", &S::DimDraft), I("AutoSave", &S::AutoSave),
      I("AutoSaveCommand", &S::AutoSaveCommand), I("AutoSaveTime", &S::AutoSaveTime),
      I("AutoBackUp", &S::AutoBackUp), I("nDragLine", &S::nDragLine),
      I("BlockRect", &S::BlockRect), I("ArcLine", &S::ArcLine),
      D("ZoomRatio", &S::ZoomRatio), D("PanRatio", &S::PanRatio),
      I("bExecCommand", &S::bExecCommand), I("SelectKakunin", &S::SelectKakunin),
      T("TmpPath", &S::TmpPath, Rule::TmpPath), T("FilePath", &S::FilePath, Rule::FilePath),
      I("bDispCommentOnOpen", &S::bDispCommentOnOpen), I("bAutoLinkCheck", &S::bAutoLinkCheck),
      Special(kGeneral, "Color%d", Kind::CustomColors),
      I("bFillPolyPr", &S::bFillPolyPr), I("bFontWidthPr", &S::bFontWidthPr),
      I("bTextVelPr", &S::bTextVelPr), I("bArcLinePr", &S::bArcLinePr),
      I("bCopyByPrint", &S::bCopyByPrint), I("bCopyBlack", &S::bCopyBlack),
      I("nDefComboHeight", &S::nDefComboHeight), C("WakuColor", &S::WakuColor),
      I("bUseDocWakuColor", &S::bUseDocWakuColor), C("GridColor", &S::GridColor),
      I("bDrawLineBlack", &S::bDrawLineBlack), I("bPrintNoWhite", &S::bPrintNoWhite),
      I("bPrintNoWidth0", &S::bPrintNoWidth0), I("bPanDynamin", &S::bPanDynamin),
      I("bKeepOptionSelect", &S::bKeepOptionSelect), I("bShiftSnap", &S::bShiftSnap),
      I("bSelectBigCross", &S::bSelectBigCross), I("bUseDrafter3D", &S::bUseDrafter3D),
      I("bGridEqualWP", &S::bGridEqualWP), I("nWheelClick", &S::nWheelClick),
      I("nWheelRotate", &S::nWheelRotate), I("bWheelReverse", &S::bWheelReverse),
      I("bPrintPoint", &S::bPrintPoint), I("nPrintPointType", &S::nPrintPointType),
      D("PrintPointSize", &S::PrintPointSize), I("PointDrawLength", &S::PointDrawLength),
      I("bDrawOR", &S::bDrawOR), I("bPaintOR", &S::bPaintOR),
      I("bMoveSelectData", &S::bMoveSelectData),
      I("bDrawPrintLineType", &S::bDrawPrintLineType),
      I("bDrawPrintLineColor", &S::bDrawPrintLineColor),
      I("bDrawPrintLineWidth", &S::bDrawPrintLineWidth),
      I("bBasePointCopy", &S::bBasePointCopy),
      I("bMakeThumbNailSaveAs", &S::bMakeThumbNailSaveAs),
      I("bDrawLayerOrder", &S::bDrawLayerOrder),
      I("bDrawDiffColorBack", &S::bDrawDiffColorBack),
      I("bEnableOleSaveFD", &S::bEnableOleSaveFD),
      I("bMpzCreateNewStrage", &S::bMpzCreateNewStrage),
      I("bPrReadRotate90", &S::bPrReadRotate90), I("bDrawOrientation", &S::bDrawOrientation),
      I("bPrintNoWidth0Attrib", &S::bPrintNoWidth0Attrib),
      I("bPointConvMPPMPW", &S::bPointConvMPPMPW), I("bExtCreatePen", &S::bExtCreatePen),
      I("nExtCreatePenEndCap", &S::nExtCreatePenEndCap),
      I("nExtCreatePenLineJoin", &S::nExtCreatePenLineJoin),
      I("bFontUseWidth", &S::bFontUseWidth), I("bLoadSavePrinter", &S::bLoadSavePrinter),
      I("bDblClickAsEsc", &S::bDblClickAsEsc), I("bCursorWait", &S::bCursorWait),
      I("bCutRubberOnRightButton", &S::bCutRubberOnRightButton),
      I("nMaxAllocate9X", &S::nMaxAllocate9X, Rule::MaxAllocate),
      D("SnapCircleDegree", &S::SnapCircleDegree), C("BWDIBColor", &S::BWDIBColor),
      I("bBWDIBReverse", &S::bBWDIBReverse), I("bImageRect", &S::bImageRect),
      I("bImageFast", &S::bImageFast), I("nOverlayUpdate", &S::nOverlayUpdate),
      I("OverlayUpdateTime", &S::OverlayUpdateTime), I("nSymbolUpdate", &S::nSymbolUpdate),
      I("SymbolUpdateTime", &S::SymbolUpdateTime), I("nImageUpdate", &S::nImageUpdate),
      I("ImageUpdateTime", &S::ImageUpdateTime), I("nPrintRasMagnify", &S::nPrintRasMagnify),
      I("nPrintRasBitCount", &S::nPrintRasBitCount, Rule::PrintRasBitCount),
      I("nPrintRasMemRatio", &S::nPrintRasMemRatio),
      I("bPrintRasDibAutoSize", &S::bPrintRasDibAutoSize),
      I("nSaveDIBMemRatio", &S::nSaveDIBMemRatio), I("bSaveDIBAutoDPI", &S::bSaveDIBAutoDPI),
      I("bDrawText1Line", &S::bDrawText1Line), I("nMaxRecentFont", &S::nMaxRecentFont),
      Special(kGeneral, "nRecentFont", Kind::RecentFont),
      I("bPrintRasDivide", &S::bPrintRasDivide), I("nPrintRasSizeX", &S::nPrintRasSizeX),
      I("nPrintRasSizeY", &S::nPrintRasSizeY), I("bUseSameActiveDoc", &S::bUseSameActiveDoc),
      I("bPointSizeFix", &S::bPointSizeFix), I("bLTypeFit", &S::bLTypeFit),
      I("bLTypeExtend", &S::bLTypeExtend),
      I("bPrintRasUseDisplayDC", &S::bPrintRasUseDisplayDC),
      I("bExecDown", &S::bExecDown, Rule::None, "ToolBar"),
      I("bNoDialogExec", &S::bNoDialogExec, Rule::NoDialogExec, "ToolBar"),
      I("nNoDialogExecButton", &S::nNoDialogExecButton, Rule::None, "ToolBar"),
      I("bSaveExtRef", &S::bSaveExtRef, Rule::None, "Save"),
      I("bSave31", &S::bSave31, Rule::None, "Save"),
      I("bAttribTable", &S::bAttribTable, Rule::None, "Save"),
      I("bContinueSaveOption", &S::bContinueSaveOption, Rule::None, "Save"),
      T("AttribTableFileName", &S::AttribTableFileName, Rule::None, "Save"),
      Special("Save", "AttribTableFileName%d", Kind::AttribNames),
      I("bEditCheck", &S::bEditCheck), I("bInitNoDoc", &S::bInitNoDoc),
      I("bInitMaximize", &S::bInitMaximize), I("nUndoMax", &S::nUndoMax),
      D("CtrlRAngle", &S::CtrlRAngle), T("InitDrawing", &S::InitDrawing, Rule::InitDrawing),
      D("PlotScale", &S::PlotScale), I("PaperType", &S::PaperType),
      I("PaperDirection", &S::PaperDirection), D("PaperSizeX", &S::PaperSizeX),
      D("PaperSizeY", &S::PaperSizeY), D("PaperOrgX", &S::PaperOrgX),
      D("PaperOrgY", &S::PaperOrgY), I("Auto FEP Activate", &S::AutoFEPActivate),
      D("ArcClipMPP", &S::ArcClipMPP), D("ArcClipMPW", &S::ArcClipMPW),
      I("MakeThumbNailDXF", &S::MakeThumbNailDXF),
      I("GCINEscapeBehavior", &S::GCINEscapeBehavior),
      I("bSearchStrictDist", &S::bSearchStrictDist),
      T("BackupPre", &S::BackupPre, Rule::BackupPre), I("bViewBackup", &S::bViewBackup),
      I("bGrid3DDrawLine", &S::bGrid3DDrawLine),
      D("Grid3DRatio", &S::Grid3DRatio, Rule::Grid3DRatio),
      T("DefSymbolPath", &S::DefSymbolPath, Rule::DefSymbolPath, "Symbol"),
      I("bSymbolRect", &S::bSymbolRect, Rule::None, "Symbol"),
      I("bDrawCrossZoom", &S::bDrawCrossZoom, Rule::None, "View"),
      I("nMaxMRU", &S::nMaxMRU, Rule::MaxMRU),
      I("bCrossCursorZoom", &S::bCrossCursorZoom, Rule::None, "View"),
      I("bTextBlockScale", &S::bTextBlockScale), I("bTextSymbolScale", &S::bTextSymbolScale),
      I("bAutoIMEOff", &S::bAutoIMEOff), I("bRender2D", &S::bRender2D, Rule::None, "Render"),
      I("bPolyBoxPr", &S::bPolyBoxPr), I("bPopupInDisplay", &S::bPopupInDisplay),
  };
  return keys;
}

// Makes the key of one element of a list. The format must hold exactly one integer conversion:
// "Color%d" with 3 gives "Color3", and "bWidth0%d" with 5 gives "bWidth05", where the 0 belongs to
// the name and is not a padding flag.
std::string Numbered(const char* format, int number) { return platform::FormatC(format, number); }

// A stored path is usable when it names an existing folder, or is a bare
// drive that the caller accepts.
bool IsUsablePathSetting(const std::string& stored, bool bare_drive_ok) {
  // An empty text names no folder. Refusing it lets TakePathSetting keep the value it already has.
  if (stored.empty()) return false;
  // Trailing separators are cut from a copy so that "C:\" is recognised as the bare drive "C:".
  // One character is always kept, so a lone "\" does not become empty. The caller goes on to store
  // the text as it was, separators included.
  std::string copy = stored;
  while (copy.size() > 1 && (copy.back() == '\\' || copy.back() == '/')) copy.pop_back();
  // A bare drive is not looked up on disk; the caller's answer decides alone. The cast is needed
  // because std::isalpha is undefined for negative values, which the bytes of non-ASCII UTF-8 text
  // have where char is signed.
  if (copy.size() == 2 && copy[1] == ':' && std::isalpha(static_cast<unsigned char>(copy[0])))
    return bare_drive_ok;
  // The stored text has to be mapped to a path of the running system before the disk can be asked.
  // A text that has no such mapping counts as unusable.
  std::optional<std::filesystem::path> local = platform::DefaultPathMapper().ToLocal(copy);
  if (!local) return false;
  // With an error code is_directory does not throw; a path that cannot be examined simply counts
  // as no folder.
  std::error_code error;
  return std::filesystem::is_directory(*local, error);
}

constexpr std::size_t kMaxInitDrawingBytes = 259;
constexpr std::size_t kMaxShortNameBytes = 31;  // aliases, face and set names

}  // namespace

// Gives the sheet for types 1 to 16, always with the longer side as width. For example, type 3
// gives 594 x 420. PaperDirection plays no part here.
PaperSize PaperSizeOfType(int paper_type) {
  static constexpr PaperSize kPapers[] = {
      {0, 0},       {1189, 840},  {840, 594},  {594, 420}, {420, 297}, {297, 210},
      {210, 149},   {149, 105},   {1456, 1028}, {1028, 728}, {728, 515}, {515, 364},
      {364, 257},   {257, 182},   {182, 128},  {270, 208}, {343, 208},
  };
  // The test must come before the array access, as the type may be a number from the settings
  // store. Types outside the table get the same 0 x 0 as type 0, so a caller that divides by a
  // size has to check for it.
  if (paper_type < 0 || paper_type >= static_cast<int>(std::size(kPapers))) return {0, 0};
  return kPapers[paper_type];
}

// The member initialisers of the header have already run here, so PaperType and PlotScale hold
// their defaults and can be computed with. What is set here is also what a missing key yields
// later, since the loaders pass the present field value as the default of each read.
AppSettings::AppSettings() {
  CustomColors.fill(Rgb(255, 255, 255));
  // Low colour numbers map to themselves and the rest to 5, but the two formats differ in where
  // that starts: index 8 becomes 5 for MPP and stays 8 for MPW.
  for (int i = 0; i < 253; ++i) {
    Mpp.ColorMap[i] = i <= 6 ? i : 5;
    Mpw.ColorMap[i] = i <= 9 ? i : 5;
  }
  // Line types 0 to 5 map to themselves and all higher ones to 1, alike in both formats: 5 stays
  // 5, 6 becomes 1.
  for (int i = 0; i < 33; ++i) Mpp.LTypeMap[i] = Mpw.LTypeMap[i] = i <= 5 ? i : 1;
  PaperSize paper = PaperSizeOfType(PaperType);
  PaperSizeX = paper.width;
  PaperSizeY = paper.height;
  // The paper height is converted to drawing units at the default scale: 420 / 0.01 = 42000. It is
  // computed after the paper was looked up, so a changed default of PaperType or PlotScale carries
  // through.
  PaperOrgY = paper.height / PlotScale;
  for (int i = 0; i < 255; ++i) AttribSets[i] = StartupAttributeSet(i);
}

AttributeSet StartupAttributeSet(int index) {
  AttributeSet set;
  // The layer follows the set's one-based number, so the last index, 254, gets layer 255.
  set.layer = static_cast<std::int16_t>(index + 1);
  // The colours repeat every 32 sets: index 31 gets colour 32 and index 32 starts again at 1.
  set.color = static_cast<std::int16_t>(index % 32 + 1);
  set.line_type = 1;
  set.width = 1;
  set.group = 1;
  set.material = 0;
  return set;
}

// --- Doubles -------------------------------------------------------------

double COrvaneApp::GetProfileDouble(std::string_view section, std::string_view key,
                                    double default_value) {
  // Counterpart of WriteProfileDouble, which stores a real number as text. Both must go through
  // the settings_values helpers so that the written form is the one the reader expects.
  return settings_values::ReadDouble(profile(), section, key, default_value);
}

void COrvaneApp::WriteProfileDouble(std::string_view section, std::string_view key,
                                    double value) {
  // Real numbers go into the store as strings, while integers use WriteInt.
  profile().WriteString(section, key, settings_values::DoubleText(value));
}

// --- The whole store -----------------------------------------------------

int COrvaneApp::SaveSettings() {
  // Writes section by section from the fields in memory. The steps do not depend on each other's
  // results. "PrintSetting" has no step here, as nothing saves it.
  SaveGeneralSettings();
  SaveMppMpwMaps();
  SaveSnapSettings();
  SaveTextSettings();
  SaveCommandNames();
  SaveKeyAssignments();
  SaveJumpSettings();
  SaveAttributeSets();
  SaveOptionCommands();
  Save3DSettings();
  return 0;
}

int COrvaneApp::LoadAllSettings() {
  // Every step reads into fields that already hold a value and, apart from the option commands,
  // leaves that value where the key is missing. The defaults must thus be in place before this
  // runs, and a second load over changed settings does not bring the defaults back. The results of
  // the steps are not looked at: the load goes on with the next section even if LoadTextSettings
  // returns 1.
  LoadGeneralSettings();
  LoadMppMpwMaps();
  LoadSnapSettings();
  LoadTextSettings();
  LoadCommandNames();
  LoadKeyAssignments();
  LoadJumpSettings();
  LoadAttributeSets();
  LoadPrintSettingIncrements();
  LoadOptionCommands();
  Load3DSettings();
  return 0;
}

void COrvaneApp::ReplaceSection(std::string_view section,
                                const std::function<void(platform::Profile&)>& write) {
  // Used for "CommandName", "KeyAssign" and "OptionCommand", whose writers leave out empty
  // entries. Writing key by key over the old section would let an entry that has since been
  // emptied come back at the next load.
  settings_values::ReplaceProfileSection(profile(), section, write);
}

// --- General -------------------------------------------------------------

void COrvaneApp::TakePathSetting(std::string_view key, std::string* field,
                                 bool bare_drive_always) {
  // The present value is the default of the read, so with no stored key it goes through the same
  // folder test and ends up unchanged either way.
  std::string stored = ReadText(profile(), kGeneral, key, *field);
  bool bare_drive_ok = bare_drive_always;
  std::string trimmed = stored;
  // Trimmed only to recognise a drive such as "D:\"; the untrimmed text is what gets tested and
  // kept.
  while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/'))
    trimmed.pop_back();
  // The host is asked only when the caller does not accept every bare drive and the text is one.
  // TmpPath comes this way, so "D:\" is taken for it only on a fixed or network drive, while
  // FilePath takes any drive letter.
  if (!bare_drive_always && trimmed.size() == 2 && trimmed[1] == ':')
    bare_drive_ok = host_->IsFixedOrNetworkDrive(trimmed);
  // When the folder no longer exists the field keeps its earlier value, and the next save writes
  // that value over the stale one.
  if (IsUsablePathSetting(stored, bare_drive_ok)) *field = stored;
}

int COrvaneApp::LoadGeneralSettings() {
  platform::Profile& p = profile();
  AppSettings& s = settings;
  // Each entry is read and its rule applied before the next entry is looked at. A rule can
  // therefore rely on the loaded values of earlier entries only; later ones still hold what they
  // had before the load.
  for (const GeneralKey& entry : GeneralKeys()) {
    switch (entry.kind) {
      case Kind::Int: {
        int& field = s.*entry.integer;
        // The field serves as its own default, so a missing key changes nothing.
        field = ReadInt(p, entry.section, entry.key, field);
        break;
      }
      case Kind::Int16: {
        std::int16_t& field = s.*entry.short_integer;
        // Only the low 16 bits of a stored number survive the cast: 65566 would arrive as 30.
        field = static_cast<std::int16_t>(ReadInt(p, entry.section, entry.key, field));
        break;
      }
      case Kind::Color: {
        ColorValue& field = s.*entry.color;
        field = static_cast<ColorValue>(
            ReadInt(p, entry.section, entry.key, static_cast<int>(field)));
        break;
      }
      case Kind::Double: {
        double& field = s.*entry.real;
        field = GetProfileDouble(entry.section, entry.key, field);
        break;
      }
      case Kind::Text: {
        std::string& field = s.*entry.text;
        if (entry.rule == Rule::TmpPath || entry.rule == Rule::FilePath) {
          // The last argument is true for FilePath and false for TmpPath, which makes the
          // temporary folder the stricter of the two about bare drives.
          TakePathSetting(entry.key, &field, entry.rule == Rule::FilePath);
        } else if (entry.rule == Rule::BackupPre) {
          std::string stored = ReadText(p, entry.section, entry.key, field);
          // An empty stored prefix is ignored and the field keeps its value, "Backup~" in fresh
          // settings.
          if (!stored.empty()) field = stored;
        } else {
          // Here an empty stored text is accepted as a value. DefSymbolPath relies on that: its
          // rule below replaces the empty text by the program's path.
          field = ReadText(p, entry.section, entry.key, field);
        }
        break;
      }
      case Kind::CustomColors:
        for (int i = 0; i < 16; ++i) {
          ColorValue& color = s.CustomColors[i];
          // The default is the present colour in the same text form that saving uses, so a missing
          // key passes through the parser and gives the same colour again.
          std::string text = ReadText(
              p, entry.section, Numbered("Color%d", i),
              platform::FormatC("%d,%d,%d", RedOf(color), GreenOf(color), BlueOf(color)));
          double rgb[3] = {0, 0, 0};
          geometry::ParseDoubleList(text, rgb, 3);
          // The mask keeps each part within a byte by dropping the higher bits, not by limiting
          // the value: 300 becomes 44 and -1 becomes 255.
          color = Rgb(TruncateToInt(rgb[0]) & 0xFF, TruncateToInt(rgb[1]) & 0xFF,
                      TruncateToInt(rgb[2]) & 0xFF);
        }
        break;
      case Kind::AttribNames:
        for (int i = 0; i < 10; ++i) {
          std::string stored = ReadText(p, entry.section, Numbered("AttribTableFileName%d", i), "");
          // Only a name that is present and not empty replaces the entry.
          if (!stored.empty()) s.AttribTableFileNames[i] = stored;
        }
        break;
      case Kind::RecentFont: {
        // The recent fonts belong to the font combo box; only their count is
        // kept within the maximum here.
        int recent = ReadInt(p, entry.section, entry.key, 0);
        // The one write to the store in this loop. With a maximum of 4, a stored count of 7 is
        // written back as 4. The maximum must have been read by now, which its earlier place in
        // the table ensures.
        if (recent > s.nMaxRecentFont) p.WriteInt(entry.section, entry.key, s.nMaxRecentFont);
        break;
      }
    }
    // TmpPath, FilePath and BackupPre were dealt with while reading, because they decide whether
    // the stored text is taken at all; they fall to the default case here. The rules below adjust
    // a field that has already been set.
    switch (entry.rule) {
      case Rule::CursorXor:
        // Derived from two colours and not stored itself. BackColor is already loaded at this
        // point because it stands before CursorColor in the table.
        cursor_xor_color_ = XorPaletteColor(s.CursorColor, s.BackColor);
        break;
      case Rule::MaxAllocate:
        // Only an upper limit: smaller numbers, negative ones included, stay as stored.
        if (s.nMaxAllocate9X > 255) s.nMaxAllocate9X = 255;
        break;
      case Rule::PrintRasBitCount:
        // Just 16 and 24 are possible afterwards: a stored 32, for instance, turns into 16.
        if (s.nPrintRasBitCount != 24) s.nPrintRasBitCount = 16;
        break;
      case Rule::NoDialogExec:
        // Running without a dialog implies bExecDown, whatever its own key says. bExecDown is read
        // by an earlier entry; read after this one, it would undo the setting.
        if (s.bNoDialogExec) s.bExecDown = 1;
        break;
      case Rule::Grid3DRatio:
        if (s.Grid3DRatio < 0.0) s.Grid3DRatio = 0.0;
        break;
      case Rule::DefSymbolPath:
        // Filled in after reading, so both a missing key and an empty one lead to the program's
        // path, which the next save then stores.
        if (s.DefSymbolPath.empty()) s.DefSymbolPath = host_->ProgramFilePath();
        break;
      case Rule::MaxMRU:
        // The cast to unsigned lets one comparison catch both ends: -1 turns into a very large
        // number and is set to 16 just like 17, while 0 to 16 stay.
        if (static_cast<unsigned>(s.nMaxMRU) > 16u) s.nMaxMRU = 16;
        break;
      case Rule::InitDrawing:
        // The limit counts bytes of the text in CP932, where a kanji takes two, and not the length
        // of the UTF-8 string held in the field.
        s.InitDrawing = settings_values::CutCp932Field(s.InitDrawing, kMaxInitDrawingBytes);
        break;
      default:
        break;
    }
  }
  return 0;
}

int COrvaneApp::SaveGeneralSettings() {
  platform::Profile& p = profile();
  const AppSettings& s = settings;
  for (const GeneralKey& entry : GeneralKeys()) {
    switch (entry.kind) {
      case Kind::Int:
        // nMaxAllocate9X is skipped, so a value in the store stays as it was entered even though
        // loading limits it to 255 in memory.
        if (entry.rule != Rule::MaxAllocate) p.WriteInt(entry.section, entry.key, s.*entry.integer);
        break;
      case Kind::Int16:
        p.WriteInt(entry.section, entry.key, s.*entry.short_integer);
        break;
      case Kind::Color:
        p.WriteInt(entry.section, entry.key, static_cast<int>(s.*entry.color));
        break;
      case Kind::Double:
        WriteProfileDouble(entry.section, entry.key, s.*entry.real);
        break;
      case Kind::Text:
        p.WriteString(entry.section, entry.key, s.*entry.text);
        break;
      case Kind::CustomColors:
        for (int i = 0; i < 16; ++i) {
          ColorValue color = s.CustomColors[i];
          // Must stay the form the loader parses, three decimal numbers in the order red, green,
          // blue; white is "255,255,255".
          p.WriteString(entry.section, Numbered("Color%d", i),
                        platform::FormatC("%d,%d,%d", RedOf(color), GreenOf(color), BlueOf(color)));
        }
        break;
      case Kind::AttribNames:
        for (int i = 0; i < 10; ++i)
          if (!s.AttribTableFileNames[i].empty())
            p.WriteString(entry.section, Numbered("AttribTableFileName%d", i),
                          s.AttribTableFileNames[i]);
        break;
      case Kind::RecentFont:
        // The settings hold no field for this count, so there is nothing to write; loading merely
        // lowers it in the store when it is too high.
        break;
    }
  }
  return 0;
}

// --- MPP and MPW maps ----------------------------------------------------

namespace {

// Both formats use the same "Color%d" and "LType%d" keys and are kept apart by the section alone;
// just the width key has a name of its own for each. The loop limits 253 and 33 are the array
// sizes in OldFormatMaps and have to change together with them, here and in LoadWriteMap.
void SaveWriteMap(platform::Profile& p, const char* section, const char* width_key,
                  const OldFormatMaps& maps) {
  p.WriteInt(section, width_key, maps.bTextWidth);
  for (int i = 0; i < 253; ++i) p.WriteInt(section, Numbered("Color%d", i), maps.ColorMap[i]);
  for (int i = 0; i < 33; ++i) p.WriteInt(section, Numbered("LType%d", i), maps.LTypeMap[i]);
}

// Each map entry is its own key and its own default, so a section holding only some of the entries
// changes just those and leaves the others as the constructor set them.
void LoadWriteMap(const platform::Profile& p, const char* section, const char* width_key,
                  OldFormatMaps* maps) {
  maps->bTextWidth = ReadInt(p, section, width_key, maps->bTextWidth);
  for (int i = 0; i < 253; ++i)
    maps->ColorMap[i] = ReadInt(p, section, Numbered("Color%d", i), maps->ColorMap[i]);
  for (int i = 0; i < 33; ++i)
    maps->LTypeMap[i] = ReadInt(p, section, Numbered("LType%d", i), maps->LTypeMap[i]);
}

// Writes all 20 fonts, unused ones included, so a face name that was cleared overwrites the old
// one in the store.
void SaveFonts(platform::Profile& p, const char* section, const OldFormatMaps& maps) {
  for (int i = 0; i < 20; ++i) {
    const OldFormatFont& font = maps.Fonts[i];
    p.WriteString(section, Numbered("FaceName%d", i), font.FaceName);
    p.WriteInt(section, Numbered("CharSet%d", i), font.CharSet);
    p.WriteInt(section, Numbered("PitchAndFamily%d", i), font.PitchAndFamily);
    p.WriteInt(section, Numbered("bBold%d", i), font.bBold);
    p.WriteInt(section, Numbered("bItalic%d", i), font.bItalic);
    p.WriteInt(section, Numbered("bVelFont%d", i), font.bVelFont);
    p.WriteInt(section, Numbered("bWidth0%d", i), font.bWidth0);
  }
}

void LoadFonts(const platform::Profile& p, const char* section, OldFormatMaps* maps) {
  for (int i = 0; i < 20; ++i) {
    OldFormatFont& font = maps->Fonts[i];
    // Cut to the limit that OldFormatFont states for FaceName, counted in CP932 bytes, since the
    // store may hold a longer text.
    font.FaceName = settings_values::CutCp932Field(
        ReadText(p, section, Numbered("FaceName%d", i), font.FaceName), kMaxShortNameBytes);
    // The field is one byte, so only the low 8 bits of the stored number are kept: 384 would give
    // 128.
    font.CharSet = static_cast<std::uint8_t>(ReadInt(p, section, Numbered("CharSet%d", i), font.CharSet));
    font.PitchAndFamily = static_cast<std::uint8_t>(
        ReadInt(p, section, Numbered("PitchAndFamily%d", i), font.PitchAndFamily));
    font.bBold = ReadInt(p, section, Numbered("bBold%d", i), font.bBold);
    font.bItalic = ReadInt(p, section, Numbered("bItalic%d", i), font.bItalic);
    font.bVelFont = ReadInt(p, section, Numbered("bVelFont%d", i), font.bVelFont);
    font.bWidth0 = ReadInt(p, section, Numbered("bWidth0%d", i), font.bWidth0);
  }
}

}  // namespace

// One OldFormatMaps is spread over two sections: the Write section takes the width flag, colours
// and line types, the Read section bAnkKanji and the fonts. LoadMppMpwMaps must keep to the same
// split of sections and key names.
int COrvaneApp::SaveMppMpwMaps() {
  platform::Profile& p = profile();
  SaveWriteMap(p, "MppWrite", "bTextWidthMpp", settings.Mpp);
  SaveWriteMap(p, "MpwWrite", "bTextWidthMpw", settings.Mpw);
  p.WriteInt("MppRead", "bAnkKanjiMpp", settings.Mpp.bAnkKanji);
  p.WriteInt("MpwRead", "bAnkKanjiMpw", settings.Mpw.bAnkKanji);
  SaveFonts(p, "MppRead", settings.Mpp);
  SaveFonts(p, "MpwRead", settings.Mpw);
  return 0;
}

int COrvaneApp::LoadMppMpwMaps() {
  platform::Profile& p = profile();
  LoadWriteMap(p, "MppWrite", "bTextWidthMpp", &settings.Mpp);
  LoadWriteMap(p, "MpwWrite", "bTextWidthMpw", &settings.Mpw);
  settings.Mpp.bAnkKanji = ReadInt(p, "MppRead", "bAnkKanjiMpp", settings.Mpp.bAnkKanji);
  settings.Mpw.bAnkKanji = ReadInt(p, "MpwRead", "bAnkKanjiMpw", settings.Mpw.bAnkKanji);
  LoadFonts(p, "MppRead", &settings.Mpp);
  LoadFonts(p, "MpwRead", &settings.Mpw);
  return 0;
}

// --- Snap ----------------------------------------------------------------

namespace {

// A plainer row than GeneralKey, for sections that hold integers only and need no rule after
// reading. Each of the tables below serves both SaveInts and LoadInts.
struct IntKey {
  const char* section;
  const char* key;
  int AppSettings::*field;
};

constexpr IntKey kSnapKeys[] = {
    {"Snap", "nMultiSnapMode", &S::nMultiSnapMode},
    {"Snap", "bDispSnapMarker", &S::bDispSnapMarker},
    {"Snap", "nSnapMarkerSize", &S::nSnapMarkerSize},
    {"Snap", "bDispSnapName", &S::bDispSnapName},
};

// bTextHeightFit belongs to the inherited paint settings but is stored with this section.
// bUseSysTextStyle read through this table is not yet final: LoadTextSettings may replace it
// afterwards.
constexpr IntKey kTextKeys[] = {
    {"Text", "TextStyleConvertType", &S::TextStyleConvertType},
    {"Text", "TextStyleConvDialog", &S::TextStyleConvDialog},
    {"Text", "bTextHeightFit", &S::bTextHeightFit},
    {"Text", "bUse500XTCorner", &S::bUse500XTCorner},
    {"Text", "bUseSysTextStyle", &S::bUseSysTextStyle},
};

constexpr IntKey kJumpKeys[] = {
    {"Jump", "CreateNewFile", &S::CreateNewFile},
    {"Jump", "CloseCurrentFile", &S::CloseCurrentFile},
    {"Jump", "RClickMenu", &S::RClickMenu},
    {"Jump", "SaveDocument", &S::SaveDocument},
};

// The array length is deduced from the table passed in, so a new row needs no count to be
// adjusted.
template <std::size_t N>
void SaveInts(platform::Profile& p, const AppSettings& s, const IntKey (&keys)[N]) {
  for (const IntKey& key : keys) p.WriteInt(key.section, key.key, s.*key.field);
}

template <std::size_t N>
void LoadInts(const platform::Profile& p, AppSettings& s, const IntKey (&keys)[N]) {
  for (const IntKey& key : keys) s.*key.field = ReadInt(p, key.section, key.key, s.*key.field);
}

}  // namespace

int COrvaneApp::SaveSnapSettings() {
  SaveInts(profile(), settings, kSnapKeys);
  return 0;
}

int COrvaneApp::LoadSnapSettings() {
  LoadInts(profile(), settings, kSnapKeys);
  return 0;
}

// --- Text ----------------------------------------------------------------

int COrvaneApp::SaveTextSettings() {
  platform::Profile& p = profile();
  // The trailing space belongs to the prefix. The prefix keeps the keys of this style apart from
  // the others in "General".
  WriteTextStyleProfile(p, default_text_style, kGeneral, "DefaultFont ");
  WriteTextStyleProfile(p, current_text_setting.style, "Text", "CurrentFont ");
  // The count has to match the styles written below it, as the loader reads exactly that many.
  // Only the first system_style_count_ elements are written; the list is given more room than that
  // on loading.
  p.WriteInt("TextStyle", "SystemTextStyleCount", system_style_count_);
  for (int i = 0; i < system_style_count_; ++i)
    WriteTextStyleProfile(p, system_styles_[i], "TextStyle", Numbered("(%d) ", i));
  SaveInts(p, settings, kTextKeys);
  return 0;
}

int COrvaneApp::LoadTextSettings() {
  platform::Profile& p = profile();
  ReadTextStyleProfile(p, &default_text_style, kGeneral, "DefaultFont ");
  ReadTextStyleProfile(p, &current_text_setting.style, "Text", "CurrentFont ");
  int count = ReadInt(p, "TextStyle", "SystemTextStyleCount", system_style_count_);
  // The count comes from the store and decides how much is allocated and read, so it is brought
  // into 0 to 128 before it is used.
  if (count > 128) count = 128;
  if (count < 0) count = 0;  // a damaged count loads no styles
  // Leaves room for 32 styles beyond those stored: a count of 5 asks for 37. It must come before
  // the reading loop, which indexes system_styles_ directly.
  if (!ResizeSystemTextStyles(count + 32)) {
    // List and count are cleared together so that no loop over the count reaches into an empty
    // list. The return also skips the remaining "Text" keys and the delayed switch, leaving those
    // fields as they were.
    system_styles_.clear();
    system_style_count_ = 0;
    return 1;
  }
  system_style_count_ = count;
  for (int i = 0; i < count; ++i)
    ReadTextStyleProfile(p, &system_styles_[i], "TextStyle", Numbered("(%d) ", i));
  LoadInts(p, settings, kTextKeys);
  // A change of bUseSysTextStyle asked for the next start takes effect now.
  int delayed = ReadInt(p, "Text", "bUseSysTextStyleDelay", settings.bUseSysTextStyle);
  // Without a delayed key the read returned the present value, and nothing happens here. If
  // bUseSysTextStyle is 0 and the delayed key holds 1, both the field and the stored key become 1.
  // This must follow LoadInts, which would otherwise overwrite the new value.
  if (delayed != settings.bUseSysTextStyle) {
    settings.bUseSysTextStyle = delayed;
    p.WriteInt("Text", "bUseSysTextStyle", delayed);
  }
  // A request counts for one start only. Left in the store, it would override every later change
  // of bUseSysTextStyle at each start.
  p.DeleteEntry("Text", "bUseSysTextStyleDelay");
  return 0;
}

// --- CommandName ---------------------------------------------------------

int COrvaneApp::SaveCommandNames() {
  ReplaceSection("CommandName", [this](platform::Profile& p) {
    // Alias slot k belongs to table row k + 1; row 0 is passed over. The row with id -1 ends the
    // table, and the walk also stops when the alias slots run out. LoadCommandNames uses the same
    // offset and the same two limits.
    const CommandIdRow* rows = CommandIdTable();
    for (int k = 0; rows[k + 1].id != -1 && k < kCommandAliasSlots; ++k) {
      const std::string& first = command_alias1[k];
      const std::string& second = command_alias2[k];
      if (first.empty() && second.empty()) continue;
      // The key is the command's number from the table, not the slot, so stored aliases still find
      // their command when rows are moved. A missing alias leaves its side of the comma empty, as
      // in "L," or ",LINE". The first alias must not contain a comma, because loading splits at
      // the first one.
      p.WriteString("CommandName", Numbered("%d", rows[k + 1].number), first + "," + second);
    }
  });
  return 0;
}

int COrvaneApp::LoadCommandNames() {
  platform::Profile& p = profile();
  const CommandIdRow* rows = CommandIdTable();
  for (int k = 0; rows[k + 1].id != -1 && k < kCommandAliasSlots; ++k) {
    std::string value = ReadText(p, "CommandName", Numbered("%d", rows[k + 1].number), "");
    // A command without an entry keeps the aliases it has in memory.
    if (value.empty()) continue;
    std::size_t comma = value.find(',');
    // "L,LINE" gives "L" and "LINE". With no comma, find returns npos and substr takes the whole
    // text as the first alias, leaving the second empty.
    std::string first = value.substr(0, comma);
    std::string second = comma == std::string::npos ? std::string() : value.substr(comma + 1);
    command_alias1[k] = settings_values::CutCp932Field(first, kMaxShortNameBytes);
    command_alias2[k] = settings_values::CutCp932Field(second, kMaxShortNameBytes);
  }
  return 0;
}

// --- KeyAssign -----------------------------------------------------------

int COrvaneApp::SaveKeyAssignments() {
  ReplaceSection("KeyAssign", [this](platform::Profile& p) {
    // Each key has up to two entries: the ids and texts under its plain number and the flags under
    // "ND:" and the number. They are left out independently, so a key can have flags without any
    // id or text.
    const KeyAssignTables& t = key_assignments;
    for (int k = 0; k < KeyAssignTables::kKeys; ++k) {
      bool any = false;
      // One non-zero id or one non-empty text among the four columns is enough for the whole line
      // to be written.
      for (int c = 0; c < 4; ++c) any = any || t.ids[k][c] != 0 || !t.texts[k][c].empty();
      if (!any) continue;
      // Ids 0, 120, 0, 0 with only the second text set to "LINE" give "0,120,0,0,,LINE,,". The
      // empty places must be kept, since loading tells the texts apart by counting commas. A text
      // holding a comma or white space would not come back whole.
      p.WriteString("KeyAssign", Numbered("%d", k),
                    platform::FormatC("%d,%d,%d,%d,%s,%s,%s,%s", t.ids[k][0], t.ids[k][1],
                                      t.ids[k][2], t.ids[k][3], t.texts[k][0].c_str(),
                                      t.texts[k][1].c_str(), t.texts[k][2].c_str(),
                                      t.texts[k][3].c_str()));
    }
    for (int k = 0; k < KeyAssignTables::kKeys; ++k) {
      if (!t.flags[k][0] && !t.flags[k][1] && !t.flags[k][2] && !t.flags[k][3]) continue;
      p.WriteString("KeyAssign", Numbered("ND:%d", k),
                    platform::FormatC("%d,%d,%d,%d", t.flags[k][0], t.flags[k][1], t.flags[k][2],
                                      t.flags[k][3]));
    }
  });
  return 0;
}

int COrvaneApp::LoadKeyAssignments() {
  platform::Profile& p = profile();
  KeyAssignTables& t = key_assignments;
  for (int k = 0; k < KeyAssignTables::kKeys; ++k) {
    std::string value = ReadText(p, "KeyAssign", Numbered("%d", k), "");
    if (value.empty()) continue;
    // Four numbers, then the texts up to the first white space.
    std::size_t pos = 0;
    // Cuts one number after another off the front. When the commas run out, pos becomes the length
    // of the text, so the remaining fields are empty and the substr calls stay in range; a larger
    // pos would make substr throw.
    for (int c = 0; c < 4; ++c) {
      std::size_t comma = value.find(',', pos);
      std::string field = value.substr(pos, comma == std::string::npos ? std::string::npos
                                                                       : comma - pos);
      t.ids[k][c] = static_cast<std::int32_t>(platform::ParseLong(field));
      pos = comma == std::string::npos ? value.size() : comma + 1;
    }
    std::string rest = value.substr(pos);
    std::size_t blank = rest.find_first_of(" \t\r\n");
    // Anything from the first blank on is dropped: ",LINE A,," would leave ",LINE" and so only the
    // second text.
    if (blank != std::string::npos) rest.resize(blank);
    std::size_t start = 0;
    for (int c = 0; c < 4; ++c) {
      // A start beyond the length means that the previous text was the last one, and the remaining
      // texts are cleared. A start equal to the length is still valid: it is the empty text after
      // a closing comma. With ",LINE,," the starts are 0, 1, 6 and 7 and the texts "", "LINE", ""
      // and "".
      if (start > rest.size()) {
        t.texts[k][c].clear();
        continue;
      }
      std::size_t comma = rest.find(',', start);
      std::string text =
          rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      t.texts[k][c] = settings_values::CutCp932Field(text, KeyAssignTables::kMaxTextBytes);
      // One past the end is the mark for "no more texts" tested above. Using the plain length
      // would look the same as a closing comma.
      start = comma == std::string::npos ? rest.size() + 1 : comma + 1;
    }
  }
  for (int k = 0; k < KeyAssignTables::kKeys; ++k) {
    std::string value = ReadText(p, "KeyAssign", Numbered("ND:%d", k), "");
    if (value.empty()) continue;
    double flags[4] = {0, 0, 0, 0};
    geometry::ParseDoubleList(value, flags, 4);
    // The flags are kept in one byte each, so only the low 8 bits of a stored number count: 256
    // would read as 0.
    for (int c = 0; c < 4; ++c) t.flags[k][c] = static_cast<std::uint8_t>(TruncateToInt(flags[c]));
  }
  return 0;
}

// --- Jump ----------------------------------------------------------------

int COrvaneApp::SaveJumpSettings() {
  SaveInts(profile(), settings, kJumpKeys);
  return 0;
}

int COrvaneApp::LoadJumpSettings() {
  LoadInts(profile(), settings, kJumpKeys);
  return 0;
}

// --- AttribSet -----------------------------------------------------------

int COrvaneApp::SaveAttributeSets() {
  platform::Profile& p = profile();
  for (int i = 0; i < 255; ++i) {
    const AttributeSet& set = settings.AttribSets[i];
    // All 255 sets are written, including those still at their startup values, under their
    // zero-based index: set 1 is key "0". The further_ values are not part of the line, so a set
    // changed in them has their defaults again after the next start.
    p.WriteString("AttribSet", Numbered("%d", i),
                  platform::FormatC("%s,%d,%d,%d,%d,%d,%d", set.name.c_str(), set.layer, set.color,
                                    set.line_type, set.width, set.group, set.material));
  }
  return 0;
}

int COrvaneApp::LoadAttributeSets() {
  platform::Profile& p = profile();
  for (int i = 0; i < 255; ++i) {
    std::string value = ReadText(p, "AttribSet", Numbered("%d", i), "");
    if (value.empty()) continue;
    AttributeSet& set = settings.AttribSets[i];
    std::size_t comma = value.find(',');
    // The name is everything before the first comma. With no comma the whole text becomes the
    // name.
    set.name = settings_values::CutCp932Field(value.substr(0, comma), kMaxShortNameBytes);
    // The line is parsed as seven fields with the name in place 0, so that place is only a filler
    // and the numbers fall on 1 to 6. They start with the set's present values to give every place
    // a meaningful number before parsing. "Wall,3,2,1,1,4,0" gives layer 3, colour 2, line type 1,
    // width 1, group 4 and material 0.
    double fields[7] = {0, static_cast<double>(set.layer), static_cast<double>(set.color),
                        static_cast<double>(set.line_type), static_cast<double>(set.width),
                        static_cast<double>(set.group), static_cast<double>(set.material)};
    geometry::ParseDoubleList(value, fields, 7);
    set.layer = static_cast<std::int16_t>(TruncateToInt(fields[1]));
    set.color = static_cast<std::int16_t>(TruncateToInt(fields[2]));
    set.line_type = static_cast<std::int16_t>(TruncateToInt(fields[3]));
    set.width = static_cast<std::int16_t>(TruncateToInt(fields[4]));
    // The group is a 32-bit field and needs no narrowing cast, unlike its neighbours.
    set.group = TruncateToInt(fields[5]);
    set.material = static_cast<std::int16_t>(TruncateToInt(fields[6]));
  }
  return 0;
}

// --- PrintSetting --------------------------------------------------------

int COrvaneApp::LoadPrintSettingIncrements() {
  // SaveSettings has no counterpart for these four, so a change made to them at run time is gone
  // at the next start, while values entered in the store remain.
  settings.RoomTopSpinInc = GetProfileDouble("PrintSetting", "RoomTopSpinInc", settings.RoomTopSpinInc);
  settings.RoomBottomSpinInc =
      GetProfileDouble("PrintSetting", "RoomBottomSpinInc", settings.RoomBottomSpinInc);
  settings.RoomLeftSpinInc =
      GetProfileDouble("PrintSetting", "RoomLeftSpinInc", settings.RoomLeftSpinInc);
  settings.RoomRightSpinInc =
      GetProfileDouble("PrintSetting", "RoomRightSpinInc", settings.RoomRightSpinInc);
  return 0;
}

// --- OptionCommand -------------------------------------------------------

namespace {

// Pairs a key name with a member of the record, so that saving and loading run over the same list
// and a new text needs only one more row. OptionNumber does the same for the integers.
struct OptionText {
  const char* key;
  std::string OptionCommandRecord::*field;
};

constexpr OptionText kOptionTexts[] = {
    {"ProgID", &OptionCommandRecord::ProgID},   {"Name", &OptionCommandRecord::Name},
    {"Caption", &OptionCommandRecord::Caption}, {"Path", &OptionCommandRecord::Path},
    {"Company", &OptionCommandRecord::Company}, {"Version", &OptionCommandRecord::Version},
    {"Product", &OptionCommandRecord::Product},
};

struct OptionNumber {
  const char* key;
  std::int32_t OptionCommandRecord::*field;
};

constexpr OptionNumber kOptionNumbers[] = {
    {"nID", &OptionCommandRecord::nID},
    {"nType", &OptionCommandRecord::nType},
    {"nVelOptCmdVer", &OptionCommandRecord::nVelOptCmdVer},
};

}  // namespace

int COrvaneApp::SaveOptionCommands() {
  ReplaceSection("OptionCommand", [this](platform::Profile& p) {
    // Written for the store only: LoadOptionCommands does not read this count but counts the
    // records it finds.
    p.WriteInt("OptionCommand", "nOptionCommand", option_command_count);
    for (int i = 0; i < OptionCommandRecord::kSlots; ++i) {
      const OptionCommandRecord& record = option_commands[i];
      // A record lacking its ProgID or its Path is treated as an empty slot and not stored.
      if (record.ProgID.empty() || record.Path.empty()) continue;
      // Each record gets a section of its own below "OptionCommand", named by its slot, as in
      // "OptionCommand\2". Skipped slots leave gaps in the numbering, so each command returns to
      // the same slot.
      std::string sub = Numbered("OptionCommand\\%d", i);
      for (const OptionText& text : kOptionTexts) p.WriteString(sub, text.key, record.*text.field);
      for (const OptionNumber& number : kOptionNumbers)
        p.WriteInt(sub, number.key, record.*number.field);
    }
  });
  return 0;
}

int COrvaneApp::LoadOptionCommands() {
  platform::Profile& p = profile();
  // Unlike the other loaders, this one first empties everything: a slot without a stored section
  // must end up empty and not keep the command it held before.
  for (OptionCommandRecord& record : option_commands) record = OptionCommandRecord{};
  option_command_count = 0;
  for (int i = 0; i < OptionCommandRecord::kSlots; ++i) {
    std::string sub = Numbered("OptionCommand\\%d", i);
    // The section itself is looked for, not one of its values, so a record counts as present even
    // when some of its keys are missing; those become empty texts and zeros.
    if (!p.store().KeyExists(p.SectionKey(sub))) continue;
    OptionCommandRecord& record = option_commands[i];
    for (const OptionText& text : kOptionTexts)
      record.*text.field =
          settings_values::CutCp932Field(ReadText(p, sub, text.key, ""),
                                         OptionCommandRecord::kMaxTextBytes);
    for (const OptionNumber& number : kOptionNumbers)
      record.*number.field = ReadInt(p, sub, number.key, 0);
    // Counts the slots in use and is not a limit for the slot number: with records in slots 0 and
    // 2 the count is 2, yet slot 2 is taken. Code that looks for a command has to walk all kSlots.
    ++option_command_count;
  }
  // The tool bars show the pictures of the slots now registered.
  app::UpdateButtonImageTable(option_commands);
  return 0;
}

// --- 3D and HiddenSurface ------------------------------------------------

int COrvaneApp::Save3DSettings() {
  platform::Profile& p = profile();
  const AppSettings& s = settings;
  p.WriteInt("3D", "3D Mode", s.Mode3D);
  p.WriteInt("3D", "nUse3d", s.nUse3d);
  // These four keys carry the plain names but store the Keep copies. A change of nEdit2D alone
  // therefore affects only the running program.
  p.WriteInt("3D", "nEdit2D", s.nEdit2DKeep);
  p.WriteInt("3D", "nEdit3D", s.nEdit3DKeep);
  p.WriteInt("3D", "nView2D", s.nView2DKeep);
  p.WriteInt("3D", "nView3D", s.nView3DKeep);
  p.WriteInt("3D", "bSnapLimitWorkPlane", s.bSnapLimitWorkPlane);
  const char* hs = "HiddenSurface";
  p.WriteInt(hs, "bHSBackface", s.bHSBackface);
  p.WriteInt(hs, "bHSColor", s.bHSColor);
  // The light direction is stored as three independent numbers. The defaults form a vector of
  // length 1, and loading takes the three as they are without scaling them.
  WriteProfileDouble(hs, "DefLightVx", s.DefLightVx);
  WriteProfileDouble(hs, "DefLightVy", s.DefLightVy);
  WriteProfileDouble(hs, "DefLightVz", s.DefLightVz);
  p.WriteInt(hs, "bBspShading", s.bBspShading);
  p.WriteInt(hs, "bBspEdgeLine", s.bBspEdgeLine);
  p.WriteInt(hs, "bBspDispLine", s.bBspDispLine);
  p.WriteInt(hs, "bZbufShadow", s.bZbufShadow);
  p.WriteInt(hs, "bZbufFirst", s.bZbufFirst);
  p.WriteInt(hs, "nZbufPrintPixel", s.nZbufPrintPixel);
  WriteProfileDouble(hs, "ZbufShadowRatio", s.ZbufShadowRatio);
  p.WriteInt(hs, "nHideSurface", s.nHideSurface);
  p.WriteInt(hs, "UseMaterial", s.UseMaterial);
  return 0;
}

int COrvaneApp::Load3DSettings() {
  platform::Profile& p = profile();
  AppSettings& s = settings;
  s.Mode3D = ReadInt(p, "3D", "3D Mode", s.Mode3D);
  s.nUse3d = ReadInt(p, "3D", "nUse3d", s.nUse3d);
  // The one stored number sets both the Keep copy and the value in use, so the two agree after
  // every load. The Keep copy is the default of the read, so with no stored key a differing value
  // in use is reset to it.
  s.nEdit2D = s.nEdit2DKeep = ReadInt(p, "3D", "nEdit2D", s.nEdit2DKeep);
  s.nEdit3D = s.nEdit3DKeep = ReadInt(p, "3D", "nEdit3D", s.nEdit3DKeep);
  s.nView2D = s.nView2DKeep = ReadInt(p, "3D", "nView2D", s.nView2DKeep);
  s.nView3D = s.nView3DKeep = ReadInt(p, "3D", "nView3D", s.nView3DKeep);
  s.bSnapLimitWorkPlane = ReadInt(p, "3D", "bSnapLimitWorkPlane", s.bSnapLimitWorkPlane);
  const char* hs = "HiddenSurface";
  s.bHSBackface = ReadInt(p, hs, "bHSBackface", s.bHSBackface);
  s.bHSColor = ReadInt(p, hs, "bHSColor", s.bHSColor);
  s.DefLightVx = GetProfileDouble(hs, "DefLightVx", s.DefLightVx);
  s.DefLightVy = GetProfileDouble(hs, "DefLightVy", s.DefLightVy);
  s.DefLightVz = GetProfileDouble(hs, "DefLightVz", s.DefLightVz);
  s.bBspShading = ReadInt(p, hs, "bBspShading", s.bBspShading);
  s.bBspEdgeLine = ReadInt(p, hs, "bBspEdgeLine", s.bBspEdgeLine);
  s.bBspDispLine = ReadInt(p, hs, "bBspDispLine", s.bBspDispLine);
  s.bZbufShadow = ReadInt(p, hs, "bZbufShadow", s.bZbufShadow);
  s.bZbufFirst = ReadInt(p, hs, "bZbufFirst", s.bZbufFirst);
  s.nZbufPrintPixel = ReadInt(p, hs, "nZbufPrintPixel", s.nZbufPrintPixel);
  s.ZbufShadowRatio = GetProfileDouble(hs, "ZbufShadowRatio", s.ZbufShadowRatio);
  s.nHideSurface = ReadInt(p, hs, "nHideSurface", s.nHideSurface);
  s.UseMaterial = ReadInt(p, hs, "UseMaterial", s.UseMaterial);
  return 0;
}
