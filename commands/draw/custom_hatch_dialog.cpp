/*
 * Lists the pattern files of a folder with a preview and edits the hatch values beside it. The
 * caller fills the public members before opening; OnInitDialog reads folder, file type and layout
 * from the profile, fills the list and loads the first preview. Events arrive through OnCommand
 * and OnControlChanged, and OnOK writes fields, increments and the chosen path back into the same
 * members. list_index_ and the list box both index files_, so they change together with it;
 * outside_file_ marks a path that does not come from the list. A smaller dialog confirms a file
 * picked outside it.
 */
#include "commands/draw/custom_hatch_dialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "command/command_app.h"
#include "commands/draw/box_dialogs.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

using D = CCusHatchDlg;

// Upper case, because extensions are compared after Upper(). The position matters as well:
// PatternFileTypeOf returns it plus 1, and that number is stored in the profile, so reordering
// would change the meaning of stored values.
constexpr const char* kFileTypes[] = {"MPZ", "MPX", "MPW", "MPP", "MDL", "DWG", "DXF"};

// The lambda takes unsigned char because toupper is undefined for negative values, which bytes of
// non-ASCII file names can have as plain char.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// The object Choosers() points to until SetPatternChoosers gives another, so TakeFromFile and
// ChooseFolder can call through the pointer without a null test.
PatternChoosers& NoChoosers() {
  static PatternChoosers none;
  return none;
}
PatternChoosers*& Choosers() {
  static PatternChoosers* choosers = &NoChoosers();
  return choosers;
}

// A row names the field, its "=" button, the field opposite, then the zero, sign and evaluate
// buttons, with 0 where there is none. Width is paired with height, upper with under and left with
// right; the angle has no partner.
const FieldButtons kFieldButtons[] = {
    {D::kHeight, D::kHeightCopy, D::kWidth, 0, 0, D::kHeightEval},
    {D::kWidth, D::kWidthCopy, D::kHeight, 0, 0, D::kWidthEval},
    {D::kRotate, 0, 0, D::kRotateZero, D::kRotateSign, D::kRotateEval},
    {D::kUpper, D::kUpperRow.copy, D::kUnder, D::kUpperRow.zero, 0, D::kUpperRow.eval},
    {D::kUnder, D::kUnderRow.copy, D::kUpper, D::kUnderRow.zero, 0, D::kUnderRow.eval},
    {D::kLeft, D::kLeftRow.copy, D::kRight, D::kLeftRow.zero, 0, D::kLeftRow.eval},
    {D::kRight, D::kRightRow.copy, D::kLeft, D::kRightRow.zero, 0, D::kRightRow.eval},
};

// Typing into a field ticks the check of its row (General "bEditCheck").
constexpr std::pair<int, int> kFieldChecks[] = {
    {D::kRotate, D::kRotateCheck}, {D::kWidth, D::kWidthCheck}, {D::kHeight, D::kHeightCheck},
    {D::kLeft, D::kLeftCheck},     {D::kRight, D::kRightCheck}, {D::kUnder, D::kUnderCheck},
    {D::kUpper, D::kUpperCheck}};

// A button listed here closes the dialog with its pick set; the command then measures the value
// and opens the dialog again.
constexpr std::pair<int, CusHatchPick> kPickButtons[] = {
    {D::kHeightPick, CusHatchPick::kHeight},  {D::kWidthPick, CusHatchPick::kWidth},
    {D::kRotatePick, CusHatchPick::kAngle},   {D::kGroupRow.pick, CusHatchPick::kGroup},
    {D::kUpperRow.pick, CusHatchPick::kUpper}, {D::kUnderRow.pick, CusHatchPick::kUnder},
    {D::kLeftRow.pick, CusHatchPick::kLeft},   {D::kRightRow.pick, CusHatchPick::kRight}};

// The spacing part, hidden in the compact layout.
std::vector<int> SpacingControls() {
  // The frame and the origin check plus six controls for each of four rows make 26 ids. A control
  // added to the spacing part has to be listed here too, or it stays visible in the compact
  // layout.
  std::vector<int> ids{D::kSpacingFrame, D::kOrigin};
  for (const OffsetRowIds& r : {D::kUpperRow, D::kUnderRow, D::kLeftRow, D::kRightRow})
    for (int id : {r.check, r.copy, r.zero, r.field, r.eval, r.pick}) ids.push_back(id);
  return ids;
}

std::filesystem::path DefaultFolder() { return ui::ProgramFolder() / "Hatching"; }

}  // namespace

std::vector<std::string> PatternFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  // With the error code a folder that is missing or cannot be opened gives an empty list instead
  // of an exception, and the callers report that no pattern was found.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    // "Wall.mpz" gives ".MPZ", and without its dot "MPZ" is found in the table. The size test
    // drops names with no extension and those ending in a bare dot.
    const std::string ext = Upper(entry.path().extension().string());
    if (ext.size() > 1 &&
        std::find(std::begin(kFileTypes), std::end(kFileTypes), ext.substr(1)) != std::end(kFileTypes))
      files.push_back(entry.path().filename().string());
  }
  // Sorted by byte value, so capitals come before small letters. RefreshList relies on this order
  // when it takes the first match.
  std::sort(files.begin(), files.end());
  return files;
}

// Numbers the types from 1, so "plan.dwg" gives 6, and 0 stands for an unknown or missing
// extension. The extension need only contain the type name, which is looser than the test in
// PatternFilesIn.
int PatternFileTypeOf(const std::filesystem::path& path) {
  const std::string ext = Upper(path.extension().string());
  for (int i = 0; i < 7; ++i)
    if (ext.find(kFileTypes[i]) != std::string::npos) return i + 1;
  return 0;
}

void SetPatternChoosers(PatternChoosers* choosers) {
  // The pointer is kept, not owned, so the object must live until another one or null is set. Null
  // brings the default chooser back.
  Choosers() = choosers ? choosers : &NoChoosers();
}

// ----- 379

const ui::DialogTemplate& CCusHatchFileDlg::Template() {
  // Built on the first call and kept for the whole run, so every later dialog object shares one
  // template.
  static const ui::DialogTemplate t = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "カスタムハッチファイルの読込";
    t.controls = {
        {ControlKind::Label, kFileName, "", "the file"},
        {ControlKind::Picture, kPreview, "", "preview of the pattern", 0, 30, 10},
        {ControlKind::Label, -1, "幅"},
        {ControlKind::Label, kWidthText, "", "pattern width", kRow},
        {ControlKind::Label, -1, "高さ", "", kRow},
        {ControlKind::Label, kHeightText, "", "pattern height", kRow},
        {ControlKind::Label, kCommentText, "", "comment"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return t;
}

CCusHatchFileDlg::CCusHatchFileDlg() : ui::DialogModel(Template()) {}

void CCusHatchFileDlg::OnInitDialog() {
  // path has to be set before the dialog is run. A file that does not load leaves the width,
  // height and comment texts empty.
  SetText(kFileName, path.string());
  if (!path.empty()) {
    preview_.Free();
    if (LoadPatternDrawing(path, &preview_, nullptr)) {
      SetText(kWidthText, preview_.width_text);
      SetText(kHeightText, preview_.height_text);
      SetText(kCommentText, preview_.comment);
    }
    PreviewChanged();
  }
  UpdateData(false);
}

void CCusHatchFileDlg::OnOK() {
  // The preview is dropped before the base class closes the dialog. ok is set as well, because
  // TakeFromFile wants both the result 1 and this flag.
  preview_.Free();
  ok = 1;
  ui::DialogModel::OnOK();
}

void CCusHatchFileDlg::OnCancel() {
  preview_.Free();
  ok = 0;
  ui::DialogModel::OnCancel();
}

// ----- 380

const ui::DialogTemplate& CCusHatchDlg::Template() {
  static const ui::DialogTemplate t = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "カスタムハッチ";
    t.controls = {
        {ControlKind::ListBox, kPatternList, "", "pattern files of the folder", 0, 24, 10},
        {ControlKind::Picture, kPreview, "", "preview of the pattern", kRow, 24, 10},
        {ControlKind::Label, kCommentText, "", "comment"},
        {ControlKind::Label, -1, "幅"},
        {ControlKind::Label, kWidthText, "", "pattern width", kRow},
        {ControlKind::Label, -1, "高さ", "", kRow},
        {ControlKind::Label, kHeightText, "", "pattern height", kRow},
        {ControlKind::Button, kFromFile, "ﾌｧｲﾙから配置(&I)"},
        {ControlKind::Button, kFolder, "ﾌｫﾙﾀﾞ指定(&F)...", "", kRow},
        {ControlKind::CheckBox, kWidthCheck, "幅(&W)"},
        {ControlKind::Button, kWidthCopy, "=", "", kRow | kOwner},
        {ControlKind::SpinEdit, kWidth, "", "pattern width", kRow},
        {ControlKind::Button, kWidthEval, "A", "", kRow},
        {ControlKind::Button, kWidthPick, "図面", "measure the width", kRow | kOwner},
        {ControlKind::CheckBox, kHeightCheck, "高さ(&H)"},
        {ControlKind::Button, kHeightCopy, "=", "", kRow | kOwner},
        {ControlKind::SpinEdit, kHeight, "", "pattern height", kRow},
        {ControlKind::Button, kHeightEval, "A", "", kRow},
        {ControlKind::Button, kHeightPick, "図面", "measure the height", kRow | kOwner},
        {ControlKind::CheckBox, kRotateCheck, "角度(&A)"},
        {ControlKind::Button, kRotateSign, "+-", "", kRow | kOwner},
        {ControlKind::Button, kRotateZero, "0", "", kRow | kOwner},
        {ControlKind::SpinEdit, kRotate, "", "pattern angle", kRow},
        {ControlKind::Button, kRotateEval, "A", "", kRow},
        {ControlKind::Button, kRotatePick, "図面", "measure the angle", kRow | kOwner},
        {ControlKind::CheckBox, kPrimitive, "プリミティブ指示(&P)"},
        {ControlKind::CheckBox, kBasePoint, "基点指示(&B)", "", kRow},
        {ControlKind::CheckBox, kActive, "アクティブ属性で作成(&V)"},
    };
    // The row helpers append to the vector, so the rest of the template is put together in steps.
    // The order of the calls is the order of the controls: the four offset rows must come between
    // GroupBegin and the GroupEnd that opens the last block.
    AddGroupRow(&t.controls, kGroupRow);
    t.controls.push_back({ControlKind::Label, kSeparator, "", ""});
    t.controls.push_back({ControlKind::GroupBegin, kSpacingFrame, "間隔"});
    AddOffsetRow(&t.controls, kUpperRow, "上側(&U)", "upper spacing", "measure the upper spacing");
    AddOffsetRow(&t.controls, kUnderRow, "下側(&D)", "lower spacing", "measure the lower spacing");
    AddOffsetRow(&t.controls, kLeftRow, "左側(&L)", "left spacing", "measure the left spacing");
    AddOffsetRow(&t.controls, kRightRow, "右側(&R)", "right spacing", "measure the right spacing");
    const ui::ControlDecl rest[] = {
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kOrigin, "基点指示時作図原点を有効(&E)"},
        {ControlKind::CheckBox, kPlot, "出力サイズ指定(&O)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
        {ControlKind::Button, kLayoutButton, "詳細設定(&M)"},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return t;
}

CCusHatchDlg::CCusHatchDlg() : ui::CCommandDialog(Template()), folder_(DefaultFolder()) {
  place_at_cursor = 0;
}

void CCusHatchDlg::OnInitDialog() {
  // The indexes into steps follow the order in which the command fills the array, which is not the
  // order of the rows on screen. OnOK reads them back in the same order.
  const RealField reals[] = {{kLeft, steps[0], kLengthTemplates},  {kRight, steps[1], kLengthTemplates},
                             {kUnder, steps[2], kLengthTemplates}, {kUpper, steps[3], kLengthTemplates},
                             {kRotate, steps[4], kAngleTemplates}, {kWidth, steps[5], kLengthTemplates},
                             {kHeight, steps[6], kLengthTemplates}};
  SetUpRealFields(*this, reals);
  ui::SpinEditState& group = Spin(kGroupRow.number);
  group.SetValueType(ui::kSpinInteger);
  group.int_step = group_step;
  // A free group number is looked up in the document, so without one the button is disabled.
  SetEnabled(kGroupRow.free, doc != nullptr);
  ShowDlgItem(*this, kSeparator, false);
  if (command::CommandApp* app = command::TheCommandApp()) {
    platform::Profile& profile = app->CommandProfile();
    // The current member is passed as the default, so a missing key leaves it as it is. An empty
    // folder entry likewise means the standard folder.
    file_type_ = profile.GetInt(kSection, "nFilterIndex", file_type_);
    const std::string dir = profile.GetString(kSection, "ProgramDir", "");
    folder_ = dir.empty() ? DefaultFolder() : std::filesystem::path(dir);
    compact_ = profile.GetInt(kSection, "bSpecial", compact_);
  }
  // RefreshList may replace file_name by an entry of the folder. If that file does not load, the
  // name is cleared, so the dialog does not go on with a pattern it could not read.
  if (RefreshList()) {
    preview_.Free();
    if (!file_name.empty() && !LoadIntoPreview()) file_name.clear();
  } else {
    // Nothing to choose: said once, the texts stay empty.
    platform::ShowMessage(kPatternMessage, platform::kMbOk);
  }
  PreviewChanged();
  // Taken after the list has settled on a file: OnCancel puts this path back, not the one the
  // caller passed in.
  opening_path_ = file_name;
  ApplyLayout();
  UpdateData(false);
}

// Reads the folder again and points file_name at one of its files. False means that the folder
// holds no pattern; the index is then -1 and the name empty.
bool CCusHatchDlg::RefreshList() {
  files_ = PatternFilesIn(folder_);
  SetItems(kPatternList, files_);
  if (files_.empty()) {
    list_index_ = -1;
    file_name.clear();
    return false;
  }
  // The folder's file of the pattern's name, else the first.
  const std::string name = Upper(std::filesystem::path(file_name).filename().string());
  list_index_ = 0;
  if (!name.empty())
    for (std::size_t i = 0; i < files_.size(); ++i)
      if (Upper(files_[i]).rfind(name, 0) == 0) {
        // The test asks whether the file name begins with the wanted name, ignoring the case of
        // ASCII letters. "wall.dwg" finds "Wall.DWG", and a bare "brick" takes "Brick.dwg" ahead
        // of "Brick2.dwg", as the dot sorts before the digit.
        list_index_ = static_cast<int>(i);
        break;
      }
  file_name = (folder_ / files_[static_cast<std::size_t>(list_index_)]).string();
  SetSelection(kPatternList, list_index_);
  return true;
}

// Texts and picture are refreshed after a failed load too, so they show whatever preview_ holds
// then. file_name must be set before the call.
bool CCusHatchDlg::LoadIntoPreview() {
  const bool loaded = LoadPatternDrawing(file_name, &preview_, nullptr);
  ShowPatternTexts();
  PreviewChanged();
  return loaded;
}

void CCusHatchDlg::ShowPatternTexts() {
  SetText(kWidthText, preview_.width_text);
  SetText(kHeightText, preview_.height_text);
  SetText(kCommentText, preview_.comment);
}

void CCusHatchDlg::PatternChosen() {
  const int chosen = Selection(kPatternList);
  // No selection gives a negative index; the upper bound guards the access to files_.
  if (chosen < 0 || chosen >= static_cast<int>(files_.size())) return;
  file_name = (folder_ / files_[static_cast<std::size_t>(chosen)]).string();
  if (LoadIntoPreview()) {
    // Moved only after a successful load, so it keeps naming the last pattern that could be read.
    // The fallback below depends on that.
    list_index_ = chosen;
    return;
  }
  // The file did not read (said): the pattern of the stored entry stays.
  if (list_index_ >= 0 && list_index_ < static_cast<int>(files_.size())) {
    file_name = (folder_ / files_[static_cast<std::size_t>(list_index_)]).string();
    LoadIntoPreview();
  }
}

void CCusHatchDlg::TakeFromFile() {
  std::filesystem::path chosen;
  if (!Choosers()->ChooseDrawingFile(folder_, file_type_, &chosen) || chosen.empty()) return;
  // An unknown extension gives 0 and leaves the former type in place.
  if (const int type = PatternFileTypeOf(chosen)) file_type_ = type;
  CCusHatchFileDlg file;
  file.path = chosen;
  if (ui::RunModalDialog(file) != 1 || !file.ok) return;
  file_name = chosen.string();
  // Tells OnOK to keep this path instead of taking the list entry. It must be set before the
  // button is pressed, since the press runs OnOK and closes the whole dialog.
  outside_file_ = 1;
  PressButton(1);
}

void CCusHatchDlg::ChooseFolder() {
  std::filesystem::path chosen;
  // Cancelling the folder choice still reads the current folder again below. file_name is kept in
  // that case, so the same entry is found; after a real change it is cleared and the first file is
  // taken.
  if (Choosers()->ChooseFolder(folder_, &chosen) && !chosen.empty()) {
    folder_ = chosen;
    if (command::CommandApp* app = command::TheCommandApp()) {
      app->CommandProfile().WriteString(kSection, "ProgramDrv", folder_.root_name().string());
      // This is the entry OnInitDialog reads the folder from at the next opening.
      app->CommandProfile().WriteString(kSection, "ProgramDir", folder_.string());
    }
    file_name.clear();
  }
  if (RefreshList()) {
    preview_.Free();
    if (!LoadIntoPreview()) file_name.clear();
  } else {
    // No pattern in the folder: said, and nothing is shown.
    outside_file_ = 1;
    preview_.Free();
    platform::ShowMessage(kPatternMessage, platform::kMbOk);
    ShowPatternTexts();
    PreviewChanged();
  }
}

void CCusHatchDlg::ApplyLayout() {
  const bool full = compact_ == 0;
  // The caption names the layout the button leads to, not the one on show.
  SetText(kLayoutButton, platform::MessageText(full ? kCaptionCompact : kCaptionFull));
  // The spacing fields are only hidden. ExchangeData goes on reading them, so their values and
  // checks still count in the compact layout.
  for (int id : SpacingControls()) ShowDlgItem(*this, id, full);
}

// Moves the values between members and controls; save means from the controls. The group number is
// only written to its field here and is read back in OnOK.
bool CCusHatchDlg::ExchangeData(bool save) {
  CustomHatchOptions& o = values;
  // The check box has the opposite sense of free_mode, hence the turn here and again after
  // reading.
  int primitive = free_mode ? 0 : 1;
  ExchangeCheck(save, kPrimitive, &primitive);
  ExchangeCheck(save, kWidthCheck, &o.size_x_on);
  ExchangeCheck(save, kHeightCheck, &o.size_y_on);
  ExchangeCheck(save, kRotateCheck, &o.rotate_on);
  ExchangeCheck(save, kBasePoint, &o.base_point_on);
  ExchangeCheck(save, kActive, &o.active_on);
  ExchangeCheck(save, kGroupRow.check, &o.group_on);
  ExchangeCheck(save, kGroupRow.cont, &o.group_advance);
  ExchangeCheck(save, kUpperCheck, &o.upper_on);
  ExchangeCheck(save, kUnderCheck, &o.under_on);
  ExchangeCheck(save, kLeftCheck, &o.left_on);
  ExchangeCheck(save, kRightCheck, &o.right_on);
  ExchangeCheck(save, kOrigin, &o.origin_on);
  ExchangeCheck(save, kPlot, &o.plot);
  const std::pair<int, double*> reals[] = {{kWidth, &o.size_x}, {kHeight, &o.size_y},
                                           {kRotate, &o.rotate}, {kUpper, &o.upper},
                                           {kUnder, &o.under},   {kLeft, &o.left},
                                           {kRight, &o.right}};
  bool ok = true;
  // The call stands before "&& ok" so that the remaining fields are still exchanged after one has
  // failed. Put the other way round, the first bad field would leave the later members with old
  // values.
  for (const auto& [id, value] : reals) ok = ExchangeDouble(save, id, value) && ok;
  if (!save) {
    SetText(kGroupRow.number, platform::FormatC("%d", o.group));
    return true;
  }
  free_mode = primitive ? 0 : 1;
  return ok;
}

void CCusHatchDlg::OnCommand(int id) {
  // The field buttons are tried first, then the measuring buttons; what neither table knows
  // reaches the switch.
  if (PressFieldButton(*this, id, kFieldButtons)) return;
  for (const auto& [button, what] : kPickButtons)
    if (id == button) return CloseToMeasure(*this, &pick, what);
  switch (id) {
    case kGroupRow.free:
      TakeFreeGroup(*this, doc, kGroupRow, true);
      break;
    case kFromFile:
      TakeFromFile();
      break;
    case kFolder:
      ChooseFolder();
      break;
    case kLayoutButton:
      compact_ = compact_ ? 0 : 1;
      ApplyLayout();
      break;
    default:
      break;
  }
}

void CCusHatchDlg::OnControlChanged(int id) {
  if (id == kPatternList) return PatternChosen();
  // The group row is handled outside the EditCheckOn() test that governs the other fields.
  TickGroupOnEdit(*this, kGroupRow, id);
  if (EditCheckOn())
    for (const auto& [field, check] : kFieldChecks)
      if (id == field) SetChecked(check, true);
  // The origin works with a base point only.
  if (id == kOrigin && Checked(kOrigin)) SetChecked(kBasePoint, true);
}

void CCusHatchDlg::OnOK() {
  // An unreadable field normally keeps the dialog open. It is let through when a value is about to
  // be measured, as the field may be the very one to be filled; picking a group gives no such
  // exemption.
  const bool measuring = pick != CusHatchPick::kNone && pick != CusHatchPick::kGroup;
  if (!UpdateData(true) && !measuring) return;
  command::CommandApp* app = command::TheCommandApp();
  if (app) app->CommandProfile().WriteInt(kSection, "nFilterIndex", file_type_);
  // For a file from the list the path is built anew from the selection. If nothing is selected,
  // the pattern of the opening is kept.
  if (!outside_file_) {
    const int chosen = Selection(kPatternList);
    file_name = chosen >= 0 && chosen < static_cast<int>(files_.size())
                    ? (folder_ / files_[static_cast<std::size_t>(chosen)]).string()
                    : opening_path_;
  }
  // Checked when measuring too, so a group number out of range stops each way of closing through
  // OnOK.
  if (GroupNumberOutOfRange(*this, kGroupRow)) {
    RequestFocus(kGroupRow.number);
    platform::ErrorBeep();
    return;
  }
  preview_.Free();
  PreviewChanged();
  // Same order as in OnInitDialog: steps[0] belongs to the left field and steps[6] to the height.
  // The user can change an increment in the spin field, so it is read back here.
  const int ids[] = {kLeft, kRight, kUnder, kUpper, kRotate, kWidth, kHeight};
  for (std::size_t i = 0; i < steps.size(); ++i) steps[i] = Spin(ids[i]).real_step;
  group_step = Spin(kGroupRow.number).int_step;
  long g = 0;
  // long can be wider than int, hence the range test before the cast. An empty or unreadable field
  // leaves values.group unchanged.
  if (!Text(kGroupRow.number).empty() && platform::ParseLongExact(Text(kGroupRow.number), &g) &&
      g >= INT32_MIN && g <= INT32_MAX)
    values.group = static_cast<int>(g);
  // The layout is stored on OK only; OnCancel stores the file type but not this.
  if (app) app->CommandProfile().WriteInt(kSection, "bSpecial", compact_);
  ui::CCommandDialog::OnOK();
}

void CCusHatchDlg::OnCancel() {
  // Selecting entries has moved file_name along with the preview, so the path of the opening is
  // put back.
  file_name = opening_path_;
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteInt(kSection, "nFilterIndex", file_type_);
  preview_.Free();
  PreviewChanged();
  ui::CCommandDialog::OnCancel();
}

}  // namespace commands::draw
