#include "commands/draw/custom_hatch_dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

std::vector<std::string> PatternFilesIn(const std::filesystem::path& folder) {
  static const char* const kExtensions[] = {".MPZ", ".MPX", ".MPW", ".MPP", ".MDL", ".DWG", ".DXF"};
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions))
      files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

const ui::DialogTemplate& CCusHatchDlg::Template() {
  static const ui::DialogTemplate t = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "カスタムハッチング";
    t.controls = {
        {ControlKind::ListBox, kPatternList, "", "pattern files of the folder", 0, 30, 8},
        {ControlKind::CheckBox, kWidthCheck, "幅(&W)"},
        {ControlKind::SpinEdit, kWidth, "", "pattern width", kRow},
        {ControlKind::CheckBox, kHeightCheck, "高さ(&H)"},
        {ControlKind::SpinEdit, kHeight, "", "pattern height", kRow},
        {ControlKind::CheckBox, kRotateCheck, "角度(&A)"},
        {ControlKind::SpinEdit, kRotate, "", "pattern angle", kRow},
        {ControlKind::CheckBox, kBasePoint, "基点指示(&B)"},
        {ControlKind::CheckBox, kActive, "アクティブ属性で作成(&V)"},
    };
    AddGroupRow(&t.controls, kGroupRow);
    const ui::ControlDecl rest[] = {
        {ControlKind::GroupBegin, -1, "間隔"},
        {ControlKind::CheckBox, kUpperCheck, "上側(&U)"},
        {ControlKind::SpinEdit, kUpper, "", "upper spacing", kRow},
        {ControlKind::CheckBox, kUnderCheck, "下側(&D)"},
        {ControlKind::SpinEdit, kUnder, "", "lower spacing", kRow},
        {ControlKind::CheckBox, kLeftCheck, "左側(&L)"},
        {ControlKind::SpinEdit, kLeft, "", "left spacing", kRow},
        {ControlKind::CheckBox, kRightCheck, "右側(&R)"},
        {ControlKind::SpinEdit, kRight, "", "right spacing", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kOrigin, "基点指示時作図原点を有効(&E)"},
        {ControlKind::CheckBox, kPlot, "出力サイズ指定(&O)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return t;
}

CCusHatchDlg::CCusHatchDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CCusHatchDlg::OnInitDialog() {
  const RealField reals[] = {{kWidth, 1.0, kLengthTemplates},  {kHeight, 1.0, kLengthTemplates},
                             {kRotate, 1.0, kAngleTemplates},  {kUpper, 1.0, kLengthTemplates},
                             {kUnder, 1.0, kLengthTemplates},  {kLeft, 1.0, kLengthTemplates},
                             {kRight, 1.0, kLengthTemplates}};
  SetUpRealFields(*this, reals);
  Spin(kGroupRow.number).SetValueType(ui::kSpinInteger);
  files_ = PatternFilesIn(folder);
  SetItems(kPatternList, files_);
  if (files_.empty()) {
    // Nothing to choose: said once, the texts stay empty.
    platform::ShowMessage(kPatternMessage, platform::kMbOk);
  } else {
    const std::string remembered = std::filesystem::path(file_name).filename().string();
    const auto at = std::find(files_.begin(), files_.end(), remembered);
    UserSelect(kPatternList, at == files_.end() ? 0 : static_cast<int>(at - files_.begin()));
  }
  UpdateData(false);
}

bool CCusHatchDlg::ExchangeData(bool save) {
  CustomHatchOptions& o = values;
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
  for (const auto& [id, value] : reals) ok = ExchangeDouble(save, id, value) && ok;
  if (!save) {
    SetText(kGroupRow.number, platform::FormatC("%d", o.group));
    return true;
  }
  long group = 0;
  if (platform::ParseLongExact(Text(kGroupRow.number), &group) && group >= INT32_MIN && group <= INT32_MAX)
    o.group = static_cast<int>(group);
  else
    ok = false;
  const int chosen = Selection(kPatternList);
  file_name = chosen >= 0 && chosen < static_cast<int>(files_.size())
                  ? (folder / files_[chosen]).string()
                  : std::string();
  return ok;
}

void CCusHatchDlg::OnCommand(int id) {
  if (id == kGroupRow.free) TakeFreeGroup(*this, doc, kGroupRow, true);
}

void CCusHatchDlg::OnControlChanged(int id) {
  TickGroupOnEdit(*this, kGroupRow, id);
  // The origin works with a base point only.
  if (id == kOrigin && Checked(kOrigin)) SetChecked(kBasePoint, true);
}

}  // namespace commands::draw
