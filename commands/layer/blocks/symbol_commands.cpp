/*
 * Implements two commands: one asks for a symbol file and places references to it, the other
 * replaces selected references with the symbol's own records. In the first, SymbolInsertSettings
 * travels from the profile into the dialog, back into the command on OK and out to the profile
 * again; the command then reads the file's extents for the drag box and places a reference at each
 * point given. Measuring an angle in the drawing closes the dialog, and OnInputDone writes the
 * result into the settings and requests the dialog again. The drag box and the final reference
 * both take their values from Placing, so what is dragged matches what lands.
 */
#include "commands/layer/blocks/symbol_commands.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/block_files.h"
#include "fileio/linked_file_cache.h"
#include "geometry/angles.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::layer {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

namespace {

using ui::ControlKind;
constexpr unsigned kSame = ui::kControlSameRow;
using D = CSymInsertDlg;

const char* const kAxisNames[3] = {"X:", "Y:", "Z:"};

// Built on the first call and shared by the dialogs made afterwards. Controls flagged kSame
// continue the row of the control before them, so the order of this list is the layout.
const ui::DialogTemplate& InsertTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d{D::kTemplateId, "シンボルの挿入", {}};
    d.controls = {
        {ControlKind::Label, -1, "パス(&H)"},
        {ControlKind::Edit, D::kPath, "", "the folder of the symbol files", 0, 30},
        {ControlKind::Button, D::kBrowseFolder, "参照(&1)", "choose the folder", kSame},
        {ControlKind::Label, -1, "ファイル名(&I)"},
        {ControlKind::Edit, D::kFileName, "", "the symbol file", 0, 30},
        {ControlKind::Button, D::kBrowseFile, "参照(&2)", "choose the file", kSame},
        {ControlKind::Label, -1, "拡張子(&E)"},
        {ControlKind::ComboBox, D::kFilter, "", "the file types listed", 0, 12},
        {ControlKind::ListBox, D::kFiles, "", "the matching files of the folder", 0, 20, 8},
        {ControlKind::Picture, D::kPreviewFrame, "", "the chosen file", kSame, 20, 8},
        {ControlKind::CheckBox, D::kPreview, "プレビュー(&V)", "show the chosen file"},
        {ControlKind::CheckBox, D::kRotateOn, "回転(&R)：", "turn the symbol"},
        {ControlKind::Edit, D::kRotate, "", "degrees about z", kSame, 10},
        {ControlKind::CheckBox, D::kScaleOn, "拡大(&S)：", "scale the symbol"},
        {ControlKind::Edit, D::kScale, "", "factor in x, y and z", kSame, 10},
        {ControlKind::Label, D::kSeparator, ""},
        {ControlKind::Label, D::kRotateRowLabel, "回転(&R)："},
    };
    for (int k = 0; k < 3; ++k) {
      d.controls.push_back({ControlKind::Label, D::kRotateAxisLabel[k], kAxisNames[k]});
      d.controls.push_back({ControlKind::Button, D::kRotateCopy[k], "=", "take the other axis' turn", kSame});
      d.controls.push_back({ControlKind::Button, D::kRotateZero[k], "0", "", kSame});
      d.controls.push_back({ControlKind::Button, D::kRotateSign[k], "+-", "", kSame});
      d.controls.push_back({ControlKind::SpinEdit, D::kRotateField[k], "", "degrees", kSame, 10});
      d.controls.push_back({ControlKind::Button, D::kRotateEval[k], "A", "", kSame});
      d.controls.push_back({ControlKind::Button, D::kRotatePick[k], "図面", "measure the angle in the drawing", kSame});
    }
    d.controls.push_back({ControlKind::Label, D::kScaleRowLabel, "拡大(&S)："});
    // The scale lines differ from the rotation lines in two ways: "1" stands where "0" does, as a
    // factor's neutral value, and there is no button to measure in the drawing.
    for (int k = 0; k < 3; ++k) {
      d.controls.push_back({ControlKind::Label, D::kScaleAxisLabel[k], kAxisNames[k]});
      d.controls.push_back({ControlKind::Button, D::kScaleCopy[k], "=", "take the other axis' factor", kSame});
      d.controls.push_back({ControlKind::Button, D::kScaleOne[k], "1", "", kSame});
      d.controls.push_back({ControlKind::Button, D::kScaleSign[k], "+-", "", kSame});
      d.controls.push_back({ControlKind::SpinEdit, D::kScaleField[k], "", "factor", kSame, 10});
      d.controls.push_back({ControlKind::Button, D::kScaleEval[k], "A", "", kSame});
    }
    d.controls.push_back({ControlKind::Button, D::kDetail, "詳細設定(&M)>>", "simple or detailed form"});
    d.controls.push_back({ControlKind::Button, 1, "OK", "", ui::kControlDefault});
    d.controls.push_back({ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""});
    return d;
  }();
  return t;
}

// The detailed part's controls: the separator, the row labels and the six
// lines with their labels.
std::vector<int> DetailedIds() {
  // ApplyForm shows and hides exactly these ids. A control added to the detailed lines of the
  // template has to be added here as well, or it stays visible in the simple form.
  std::vector<int> ids{D::kSeparator, D::kRotateRowLabel, D::kScaleRowLabel};
  for (int k = 0; k < 3; ++k) {
    ids.push_back(D::kRotateAxisLabel[k]);
    ids.push_back(D::kScaleAxisLabel[k]);
    for (int id : {D::kRotateCopy[k], D::kRotateZero[k], D::kRotateSign[k], D::kRotateField[k],
                   D::kRotateEval[k], D::kRotatePick[k], D::kScaleCopy[k], D::kScaleOne[k],
                   D::kScaleSign[k], D::kScaleField[k], D::kScaleEval[k]})
      ids.push_back(id);
  }
  return ids;
}

// "=" copies: X takes Y's value, Y takes X's, Z takes X's.
std::vector<draw::FieldButtons> FieldRows() {
  std::vector<draw::FieldButtons> rows;
  const int copy_from[3] = {1, 0, 0};
  for (int k = 0; k < 3; ++k) {
    rows.push_back({D::kRotateField[k], D::kRotateCopy[k], D::kRotateField[copy_from[k]],
                    D::kRotateZero[k], D::kRotateSign[k], D::kRotateEval[k]});
    // The 0 stands where the rotation line names its zero button: scale lines have none, and their
    // "1" button is handled in OnCommand.
    rows.push_back({D::kScaleField[k], D::kScaleCopy[k], D::kScaleField[copy_from[k]], 0,
                    D::kScaleSign[k], D::kScaleEval[k]});
  }
  return rows;
}

std::string UpperAscii(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes of Japanese names can be where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Stands in while no choosers are set, so users of Choosers() need no null test.
SymbolChoosers& NoChoosers() {
  static SymbolChoosers none;
  return none;
}
SymbolChoosers* g_choosers = nullptr;

// The drawing's references: its own object, or one made for the moment over
// the program's symbol cache.
document::DocumentReferences* ReferencesOf(COrvaneDoc& doc,
                                           std::optional<document::DocumentReferences>* own) {
  // When the drawing has no object of its own, one is created inside the caller's `own`. The
  // pointer returned is then valid only as long as that optional, so callers declare it in the
  // same scope and do not keep the pointer.
  if (document::DocumentReferences* refs = document::DocumentReferences::For(doc)) return refs;
  COrvaneApp* app = TheApp();
  return &own->emplace(doc, app ? &app->linked_file_caches() : nullptr, nullptr);
}
SymbolChoosers& Choosers() { return g_choosers ? *g_choosers : NoChoosers(); }

}  // namespace

// Stores the pointer without taking ownership; the object must live as long as it is set. Null
// brings back the fallback.
void SetSymbolChoosers(SymbolChoosers* choosers) { g_choosers = choosers; }

// ===== Settings and values

std::vector<draw::SettingBinding> SymbolInsertSettings::Bindings() {
  // The entries point into this object, so the list must be used while it exists. Directory and
  // FileName are strings and are missing here; Load and Save handle them by hand.
  return {{"nFileType", &nFileType, 1},     {"bPreview", &bPreview, 1},
          {"bDetail", &bDetail, 0},         {"bRotate", &bRotate, 0},
          {"bScale", &bScale, 0},           {"Rotate", &Rotate, 0},
          {"Scale", &Scale, 1},             {"XRotate", &XRotate, 0},
          {"YRotate", &YRotate, 0},         {"ZRotate", &ZRotate, 0},
          {"XScale", &XScale, 1},           {"YScale", &YScale, 1},
          {"ZScale", &ZScale, 1},           {"XRotateInc", &XRotateInc, 1},
          {"YRotateInc", &YRotateInc, 1},   {"ZRotateInc", &ZRotateInc, 1},
          {"XScaleInc", &XScaleInc, 1},     {"YScaleInc", &YScaleInc, 1},
          {"ZScaleInc", &ZScaleInc, 1}};
}

void SymbolInsertSettings::Load() {
  COrvaneApp* app = TheApp();
  if (!app) return;
  const std::vector<draw::SettingBinding> bindings = Bindings();
  draw::LoadSettings(*app, kSymbolInsertSection, bindings);
  platform::Profile& profile = app->profile();
  // The value held is passed as the default of the read, for the file name too.
  Directory = profile.GetString(kSymbolInsertSection, "Directory", Directory);
  FileName = profile.GetString(kSymbolInsertSection, "FileName", FileName);
  // A stored number may be anything, and the value selects among filters 0 to 6 in the dialog.
  nFileType = std::clamp(nFileType, 0, 6);
}

void SymbolInsertSettings::Save() {
  COrvaneApp* app = TheApp();
  if (!app) return;
  const std::vector<draw::SettingBinding> bindings = Bindings();
  draw::SaveSettings(*app, kSymbolInsertSection, bindings);
  platform::Profile& profile = app->profile();
  profile.WriteString(kSymbolInsertSection, "Directory", Directory);
  profile.WriteString(kSymbolInsertSection, "FileName", FileName);
}

// Looks at the text after the last dot, in any case: "a.b.dxf" gives "DXF" and passes, while "dxf"
// without a dot fails. The file itself is not looked at.
bool HasSymbolExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = UpperAscii(std::string(name.substr(dot + 1)));
  for (const char* e : {"MPZ", "MPX", "MPW", "MPP", "DWG", "DXF", "MDL", "SYM"})
    if (extension == e) return true;
  return false;
}

std::vector<std::string> SymbolFilesIn(const std::filesystem::path& folder, int filter) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  std::error_code error;
  // The error-code forms do not throw on file system errors: a folder that cannot be opened gives
  // an empty list, and a failure midway ends the walk with the names found so far.
  std::filesystem::directory_iterator it(folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    if (!it->is_regular_file(kind_error)) continue;
    const std::string name = it->path().filename().string();
    // The extension keeps its dot, so the filter text is searched for within it rather than
    // compared. A longer extension that contains the text matches too.
    const std::string extension = UpperAscii(it->path().extension().string());
    bool match = false;
    if (filter >= 1 && filter <= 6) {
      match = extension.find(kSymbolFilters[filter]) != std::string::npos;
    } else {
      // Filter 0, or any value outside 1 to 6, accepts a file that matches at least one of the
      // six.
      for (int k = 1; k <= 6 && !match; ++k)
        match = extension.find(kSymbolFilters[k]) != std::string::npos;
    }
    if (match) names.push_back(name);
  }
  // A directory is walked in no particular order; sorting gives a stable list and makes the first
  // match in FillFiles predictable.
  std::sort(names.begin(), names.end());
  return names;
}

// The angle at (cx, cy) between the two points, without direction, from 0 to 180. From 350 to 10
// degrees the difference -340 becomes 20; from 10 to 350 it is 340, which is folded to 360 - 340 =
// 20.
double SweptAngleDeg(double cx, double cy, double x1, double y1, double x2, double y2) {
  double v = geometry::CalcAngleDeg(x2 - cx, y2 - cy) - geometry::CalcAngleDeg(x1 - cx, y1 - cy);
  geometry::NormalizeAngleDeg(&v);
  return v > 180 ? 360 - v : v;
}

// The detailed form uses its six values as they are, whatever the simple form's switches say.
// Ratio, Ctrl turn and drafter angle apply to both forms, the angles about z alone. In the simple
// form, Scale 2 with ratio 0.5 gives 1 on each axis, and Rotate 30 with a Ctrl turn of 90 gives
// 120.
SpacePlacement SymbolPlacementOf(const SymbolInsertSettings& s, double ctrl_turn, double ratio,
                                 bool drafter_on, double drafter_angle) {
  SpacePlacement p;
  if (s.bDetail) {
    p.xscale = s.XScale, p.yscale = s.YScale, p.zscale = s.ZScale;
    p.xrotate = s.XRotate, p.yrotate = s.YRotate, p.zrotate = s.ZRotate;
  } else {
    p.xscale = p.yscale = p.zscale = s.bScale ? s.Scale : 1.0;
    p.zrotate = s.bRotate ? s.Rotate : 0.0;
  }
  p.xscale *= ratio, p.yscale *= ratio, p.zscale *= ratio;
  p.zrotate += ctrl_turn;
  if (drafter_on) p.zrotate += drafter_angle;
  return p;
}

// ===== 518

CSymInsertDlg::CSymInsertDlg() : ui::CCommandDialog(InsertTemplate()) { place_at_cursor = 0; }

void CSymInsertDlg::OnInitDialog() {
  std::vector<std::string> filters(std::begin(kSymbolFilters), std::end(kSymbolFilters));
  // The filter items and number fields are set up before UpdateData, which selects a filter and
  // writes the numbers into them.
  SetItems(kFilter, std::move(filters));
  std::vector<draw::RealField> fields;
  const double rotate_steps[3] = {values.XRotateInc, values.YRotateInc, values.ZRotateInc};
  const double scale_steps[3] = {values.XScaleInc, values.YScaleInc, values.ZScaleInc};
  for (int k = 0; k < 3; ++k) {
    fields.push_back({kRotateField[k], rotate_steps[k], draw::kAngleTemplates});
    fields.push_back({kScaleField[k], scale_steps[k], draw::kRateTemplates});
  }
  draw::SetUpRealFields(*this, fields);
  UpdateData(false);
  // Records what the list is about to show, so that leaving an unchanged field does not read the
  // folder again. FillFiles comes after UpdateData because it reads the controls, not the values.
  shown_folder_ = values.Directory;
  shown_name_ = values.FileName;
  FillFiles();
  ApplyForm();
}

bool CSymInsertDlg::ExchangeData(bool save) {
  // Reading works on a copy that replaces `values` at the very end, so one number that is refused
  // leaves all the settings as they were. bDetail has no control to read; it passes through the
  // copy unchanged.
  SymbolInsertSettings v = values;
  double* const rotations[3] = {&v.XRotate, &v.YRotate, &v.ZRotate};
  double* const scales[3] = {&v.XScale, &v.YScale, &v.ZScale};
  if (!save) {
    SetText(kPath, v.Directory);
    SetText(kFileName, v.FileName);
    SetSelection(kFilter, std::clamp(v.nFileType, 0, 6));
    SetChecked(kPreview, v.bPreview != 0);
    SetChecked(kRotateOn, v.bRotate != 0);
    SetChecked(kScaleOn, v.bScale != 0);
    ExchangeDouble(false, kRotate, &v.Rotate);
    ExchangeDouble(false, kScale, &v.Scale);
    for (int k = 0; k < 3; ++k) {
      ExchangeDouble(false, kRotateField[k], rotations[k]);
      ExchangeDouble(false, kScaleField[k], scales[k]);
    }
    return true;
  }
  if (!ExchangeDouble(true, kRotate, &v.Rotate) || !ExchangeDouble(true, kScale, &v.Scale))
    return false;
  for (int k = 0; k < 3; ++k)
    if (!ExchangeDouble(true, kRotateField[k], rotations[k]) ||
        !ExchangeDouble(true, kScaleField[k], scales[k]))
      return false;
  v.Directory = Text(kPath);
  v.FileName = Text(kFileName);
  // No selection counts as filter 0.
  v.nFileType = std::max(Selection(kFilter), 0);
  v.bPreview = Checked(kPreview) ? 1 : 0;
  v.bRotate = Checked(kRotateOn) ? 1 : 0;
  v.bScale = Checked(kScaleOn) ? 1 : 0;
  double* const rotate_steps[3] = {&v.XRotateInc, &v.YRotateInc, &v.ZRotateInc};
  double* const scale_steps[3] = {&v.XScaleInc, &v.YScaleInc, &v.ZScaleInc};
  // The steps are read back from the spin controls, so a step changed in the dialog is kept with
  // the settings.
  for (int k = 0; k < 3; ++k) {
    *rotate_steps[k] = Spin(kRotateField[k]).real_step;
    *scale_steps[k] = Spin(kScaleField[k]).real_step;
  }
  values = v;
  return true;
}

// Lists the folder by the texts now in the controls and selects the first file whose name begins
// with the name typed. An empty name, or one that fits nothing, selects no row. The preview is
// brought up to date in either case.
void CSymInsertDlg::FillFiles() {
  const std::vector<std::string> names =
      SymbolFilesIn(std::filesystem::path(Text(kPath)), std::max(Selection(kFilter), 0));
  SetItems(kFiles, names);
  const std::string name = Text(kFileName);
  int chosen = -1;
  for (std::size_t i = 0; i < names.size() && chosen < 0 && !name.empty(); ++i)
    if (BlockNameBeginsWith(names[i], name)) chosen = static_cast<int>(i);
  SetSelection(kFiles, chosen);
  UpdatePreview();
}

void CSymInsertDlg::UpdatePreview() {
  // An empty path means nothing to show. It is reported as well, so a listener learns when the
  // preview is switched off or the name no longer fits.
  preview_path_.clear();
  if (Checked(kPreview)) {
    const std::string folder = Text(kPath), name = Text(kFileName);
    if (!folder.empty() && !name.empty() && HasSymbolExtension(name))
      preview_path_ = std::filesystem::path(folder) / name;
  }
  if (on_preview_changed) on_preview_changed(preview_path_);
}

void CSymInsertDlg::ApplyForm() {
  const bool detailed = values.bDetail != 0;
  // The simple fields stay visible but disabled in the detailed form, while the detailed lines
  // disappear altogether in the simple one.
  for (int id : {kRotateOn, kRotate, kScaleOn, kScale}) SetEnabled(id, !detailed);
  for (int id : DetailedIds()) SetVisible(id, detailed);
  SetText(kDetail, platform::MessageText(detailed ? kTextDetailed : kTextSimple));
}

void CSymInsertDlg::OnLeaveControl(int id) {
  // The text is compared with what was last shown, ignoring case, so merely passing through a
  // field does no work. A new folder refills the list; a new name touches the preview alone.
  if (id == kPath && !platform::EqualsCp932NoCase(Text(kPath), shown_folder_)) {
    shown_folder_ = Text(kPath);
    FillFiles();
  } else if (id == kFileName && !platform::EqualsCp932NoCase(Text(kFileName), shown_name_)) {
    shown_name_ = Text(kFileName);
    UpdatePreview();
  }
}

void CSymInsertDlg::OnControlChanged(int id) {
  switch (id) {
    case kFiles: {
      const int at = Selection(kFiles);
      const auto& items = Control(kFiles).items;
      // The list can report no selection, in which case the typed name stays. Otherwise the name
      // counts as shown already, so leaving the name field later does not update the preview
      // again.
      if (at >= 0 && at < static_cast<int>(items.size())) {
        SetText(kFileName, items[static_cast<std::size_t>(at)]);
        shown_name_ = items[static_cast<std::size_t>(at)];
      }
      UpdatePreview();
      return;
    }
    case kFilter:
      FillFiles();
      return;
    case kPreview:
      UpdatePreview();
      return;
    default:
      return;
  }
}

void CSymInsertDlg::OnCommand(int id) {
  const std::vector<draw::FieldButtons> rows = FieldRows();
  // The buttons common to the number lines are tried first; what remains are the "1" and measuring
  // buttons and the dialog's own.
  if (draw::PressFieldButton(*this, id, rows)) return;
  for (int k = 0; k < 3; ++k) {
    if (id == kScaleOne[k]) return UserSetText(kScaleField[k], "1");
    if (id == kRotatePick[k]) {
      // Set before OnOK, because the command reads it once the dialog closes.
      pick_axis = k;
      OnOK();
      // A refused value keeps the dialog open: nothing is measured.
      if (window_exists() && !modal()) pick_axis = -1;
      return;
    }
  }
  switch (id) {
    case kDetail:
      // Flips the flag in `values` directly without reading the other controls, so numbers typed
      // but not yet accepted remain in their fields.
      values.bDetail = values.bDetail ? 0 : 1;
      ApplyForm();
      return;
    case kBrowseFolder:
      return BrowseFolder();
    case kBrowseFile:
      return BrowseFile();
    default:
      return;
  }
}

void CSymInsertDlg::BrowseFolder() {
  std::string chosen;
  if (!Choosers().ChooseFolder(std::string(platform::MessageText(kFolderTitle)), Text(kPath),
                               &chosen))
    return;
  SetText(kPath, chosen);
  // Marks the folder as shown, or leaving the path field would list it a second time.
  shown_folder_ = chosen;
  FillFiles();
}

void CSymInsertDlg::BrowseFile() {
  std::string chosen;
  if (Choosers().ChooseFile(std::string(platform::MessageText(kFileTitle)),
                            std::string(platform::MessageText(kFileFilter)), Text(kPath),
                            Text(kFileName), &chosen)) {
    const std::filesystem::path file(chosen);
    SetText(kPath, file.parent_path().string());
    SetText(kFileName, file.filename().string());
    shown_folder_ = Text(kPath);
    shown_name_ = Text(kFileName);
  }
  // Runs after a cancelled choice too, so the list is read again for the folder already there.
  FillFiles();
}

// ===== SINSERT

CSymInsert::CSymInsert() : dialog_(std::make_unique<CSymInsertDlg>()) {}
CSymInsert::~CSymInsert() = default;

int CSymInsert::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  // When placing cannot start, the command leaves before loading settings or asking for the
  // dialog.
  if (!StartPlacing(view, document, mode)) return 0;
  s_.Load();
  RequestOptionDialog();
  return 1;
}

int CSymInsert::ShowOptionDialog() {
  // The dialog edits its own copy; s_ changes only when it is accepted. The axis is cleared so an
  // earlier measuring request cannot be taken for a new one.
  dialog_->values = s_;
  dialog_->pick_axis = -1;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

// Anything but OK ends the command. OK leads one of three ways: to measuring an angle if an axis
// was picked, to placing if folder and name make a usable path, or back to the dialog.
int CSymInsert::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  s_ = dialog_->values;
  pick_axis_ = dialog_->pick_axis;
  dialog_->pick_axis = -1;
  // Ctrl turns belong to one round of placing, so an accepted dialog starts again from zero.
  ctrl_turn_ = 0;
  s_.Save();
  if (pick_axis_ >= 0) {
    draw::RequestMeasure(*this, draw::Measure::kSweepAngle);
    return 1;
  }
  if (!s_.Directory.empty() && !s_.FileName.empty() && HasSymbolExtension(s_.FileName)) {
    const std::string full = (std::filesystem::path(s_.Directory) / s_.FileName).string();
    // The reference takes the path in code page 932, while the extents are read with the path
    // before conversion, so the two strings must not be swapped.
    path_ = platform::Utf8ToCp932(full);
    ReadExtents(full);
    BeginStep();
    return 1;
  }
  RequestOptionDialog();
  return 1;
}

// Opens the symbol in a hidden drawing just long enough to copy its six extents, which
// BuildDragBox later places under the cursor.
void CSymInsert::ReadExtents(const std::string& path) {
  fileio::BlockFileServices* services = fileio::InstalledBlockFileServices();
  if (!services) return;
  fileio::WindowlessDrawing hidden = services->OpenHidden(path);
  // A file that does not open keeps the extents read before.
  if (!hidden.doc) return;
  // The extents are computed before they are copied, and copied before `hidden` goes out of scope.
  hidden.doc->CalcExtents(0);
  std::copy(hidden.doc->extents(), hidden.doc->extents() + 6, extents_);
}

// Receives the three measured points: the first is the centre, the others lie on the two arms. If
// the measuring did not succeed, no rotation changes, but the dialog is requested all the same.
void CSymInsert::OnInputDone(int result, command::CommandView* view) {
  COrvaneApp* app = TheApp();
  if (result == 1 && pick_axis_ >= 0 && app) {
    command::Point3d p[3] = {app->entered_point(0), app->entered_point(1), app->entered_point(2)};
    double a[3][2];
    // Without a view this is false, and the points are used in x and y as entered.
    const bool in_space = view_ && view_->Projection() >= 6;
    for (int k = 0; k < 3; ++k) {
      if (!in_space) {
        // Below the axonometric views the angle is read on the work plane.
        const command::Point3d w = view_ ? view_->WorldToWorkPlane(p[k]) : p[k];
        a[k][0] = w.x, a[k][1] = w.y;
      } else if (pick_axis_ == 0) {
        // Each axis takes the other two in cyclic order: y and z for X, z and x for Y, x and y for
        // Z. For X with the centre at the origin, points (0, 1, 0) and (0, 0, 1) become (1, 0) and
        // (0, 1), which gives 90 degrees.
        a[k][0] = p[k].y, a[k][1] = p[k].z;
      } else if (pick_axis_ == 1) {
        a[k][0] = p[k].z, a[k][1] = p[k].x;
      } else {
        a[k][0] = p[k].x, a[k][1] = p[k].y;
      }
    }
    const double value = SweptAngleDeg(a[0][0], a[0][1], a[1][0], a[1][1], a[2][0], a[2][1]);
    double* const rotations[3] = {&s_.XRotate, &s_.YRotate, &s_.ZRotate};
    *rotations[pick_axis_] = value;
  }
  (void)view;
  // Cleared so that a later input is not taken for a measured angle.
  pick_axis_ = -1;
  RequestOptionDialog();
}

SpacePlacement CSymInsert::Placing() const {
  // Worked out at each call from the current settings, Ctrl turn and view, so a change between two
  // calls shows in the next box and the next reference.
  return SymbolPlacementOf(s_, ctrl_turn_, edit::EntryScaleRatio(doc_), view_ && view_->DrafterOn(),
                           view_ ? view_->DrafterAngle() : 0.0);
}

void CSymInsert::BuildDragBox() {
  // The old box goes first, so without a document the result is an empty box rather than an
  // outdated one.
  drag_box_.Release();
  if (!doc_) return;
  drag_box_ = BuildPlacedBox(*doc_, extents_, box_at_, Placing());
}

void CSymInsert::PlaceAt(command::Point3d at) {
  if (doc_) {
    document::COrvaneDoc& doc = *doc_;
    doc.Compact();
    // Declared ahead of `refs`, which may point into it, and kept until the end of the placing.
    std::optional<document::DocumentReferences> own;
    document::DocumentReferences* refs = ReferencesOf(doc, &own);
    const SpacePlacement p = Placing();
    document::SymbolPlacement place;
    place.x = at.x, place.y = at.y, place.z = at.z;
    place.xscale = p.xscale, place.yscale = p.yscale, place.zscale = p.zscale;
    place.xrotate = p.xrotate, place.yrotate = p.yrotate, place.zrotate = p.zrotate;
    const int index = refs ? refs->AddSymbolReference(nullptr, path_, place) : -1;
    // The undo step is opened for a reference that was really added; a refused one leaves the
    // drawing unmarked.
    if (index >= 0) {
      doc.BeginUndoStep();
      doc.MarkPrimitiveCreated(index, 1);
      doc.DrawPrimitive(index, 1);
      doc.SetModifiedFlag(true);
    }
  }
  // Asks for the next point whether or not this one succeeded, so the same symbol can be placed
  // repeatedly.
  BeginStep();
}

// ===== SEXPLODE

int CSymbolExplode::RunPass() {
  if (!doc_) return 0;
  document::COrvaneDoc& doc = *doc_;
  std::optional<document::DocumentReferences> own;
  document::DocumentReferences* refs = ReferencesOf(doc, &own);
  // Opened once ahead of the loop, so a single undo brings back all the references exploded in
  // this pass.
  doc.BeginUndoStep();
  // References the walk appends are not visited.
  const int end = doc.used_count();
  // The second test guards against the list becoming shorter than it was at the start.
  for (int i = 0; i < end && i < doc.used_count();) {
    // A copy of the head rather than a reference, so the tests and the step do not depend on an
    // array that changes as records are appended.
    const PrimitiveRecord head = doc.records()[i];
    if (head.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(head);
    if (head.type() != geometry::OBJ_SYMBOL || !(head.flag() & geometry::kFlagSelected) ||
        !refs) {
      i += step;
      continue;
    }
    document::COrvaneDoc* symbol = refs->GetSymbolDocument(i);
    // A symbol that cannot be had or is empty leaves its reference in place, as do the two
    // failures below; the walk goes on with the next primitive.
    if (!symbol || symbol->used_count() <= 0) {
      i += step;
      continue;
    }
    // The symbol's records as loaded, placed as this reference places them.
    geometry::RecordBuffer copy = geometry::RecordBuffer::CopyOf(symbol->records(), symbol->used_count());
    if (copy.empty() || !copy.AppendEndMarker()) {
      i += step;
      continue;
    }
    // Works on the copy, so the loaded symbol stays as it is for other references to it. It needs
    // the reference's record and therefore comes before the deletion.
    document::PlaceReferenceRecords(copy.count(), copy.data(), doc.records() + i);
    // Taken before the add, since this is where the appended records begin; the renumbering,
    // marking and selecting below all start from it.
    const int first = doc.used_count();
    if (doc.AddPrimitive(copy.count(), copy.data()) < 0) {
      i += step;
      continue;
    }
    // The reference is taken off the screen while its record is still there, and deleted
    // afterwards. By now the copies are in the drawing, so a failed add cannot lose the symbol.
    edit::RedrawPrimitive(&doc, i, false);
    doc.set_selected_count(std::max(doc.selected_count() - 1, 0));
    doc.DeletePrimitive(i, 1);
    doc.SetPrimitiveFlags(i, geometry::kFlagSelected, 0);
    // The copied records still carry numbers from the symbol's own drawing; these calls renew them
    // from `first` on, leaving the older records out.
    doc.RenumberCurves(first);
    doc.RenumberDimensionLinks(first);
    doc.RenumberBlockReferences(first);
    doc.RenumberDimensions(first);
    doc.RenumberLeaders(first);
    doc.MarkCreatedFrom(first, 1);
    // The pieces take over the selection from the reference they replace and are then drawn as
    // selected.
    doc.SetPrimitiveFlagsFrom(first, geometry::kFlagSelected, 1);
    doc.DrawSelection(edit::HighLightOn() ? 1 : 0, 1, first, document::kR2CopyPen);
    i += step;
  }
  // Counts afresh, because the loop lowered the number for each reference but did not add the
  // newly selected pieces.
  doc.CountSelected();
  doc.SetModifiedFlag(true);
  return 1;
}

// ===== Registration

void RegisterSymbolCommands() {
  // Each name gets a factory that makes a new command object per call, so no state carries over
  // from one run to the next except what the settings save.
  RegisterCommandClass("SINSERT", [] { return std::make_unique<CSymInsert>(); });
  RegisterCommandClass("SEXPLODE", [] { return std::make_unique<CSymbolExplode>(); });
}

}  // namespace commands::layer
