/*
 * Runs the rendering settings sheet, whose two tab pages load their controls from the application
 * profile and write them back. CRaytraceSetDlg owns both pages and opens them in its OnInitDialog;
 * its ExchangeData has the rendering page check the six numbers, and Apply then stores both pages.
 * That check must succeed before Apply, because the numbers written come from values_ and not from
 * the controls. Pickers for files and folders go through a replaceable services object. The ranges
 * come from the table the settings reader clamps with.
 */
#include "render/render_settings_sheet.h"

#include <filesystem>

#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/user_services.h"
#include "render/files/file_types.h"
#include "render/render_settings.h"
#include "ui/spin.h"

namespace render {

using ui::ControlKind;
namespace sc = settings_control;
namespace fc = files_control;

namespace {

RenderSettingsServices g_no_services;
// Never null: it starts at the default object, and SetRenderSettingsServices returns to that
// object when given null, so the pages use it without a test.
RenderSettingsServices* g_services = &g_no_services;

}  // namespace

RenderSettingsServices& CurrentRenderSettingsServices() { return *g_services; }

namespace {

constexpr int kTabCaptionRendering = 48228;
constexpr int kTabCaptionFiles = 48229;

// The six numeric edits with their keys and spin-step keys.
struct NumericEdit {
  int id;
  const char* key;
  const char* step_key;
};
// The order is a contract. Position i is also the index into values_, the place in the values
// array of OnInitDialog, and the button id kEvaluateFirst + i. Reflexive is 2 although its row on
// the page comes after the anti-aliasing sizes, 3 and 4. A change of order has to be carried
// through OnInitDialog, Store, SettingsPageControls and ApplyEnablingRules.
constexpr NumericEdit kNumericEdits[] = {
    {sc::kScreenWidth, "ScreenWidth", "incScreenWidth"},
    {sc::kScreenHeight, "ScreenHeight", "incScreenHeight"},
    {sc::kReflexive, "Reflexive", "incReflexive"},
    {sc::kAntiWidth, "AntiWidth", "incAntiWidth"},
    {sc::kAntiHeight, "AntiHeight", "incAntiHeight"},
    {sc::kRehearsal, "Rehearsal", "incRehearsal"},
};

// Leaves the second text empty and the last two numbers 0, which none of the controls on these
// pages use.
ui::ControlDecl Row(ControlKind kind, int id, const char* text, unsigned flags = 0, int width = 0) {
  return {kind, id, text, "", flags, width, 0, 0};
}

// A label, a numeric edit and its "A" button (and "=" when paired).
void AddNumeric(std::vector<ui::ControlDecl>& c, const char* label, int index, int copy_id = 0) {
  // `index` is a position in kNumericEdits and picks both the edit and its evaluate button: 3
  // gives the AntiWidth edit and button kEvaluateFirst + 3. A copy_id of 0 leaves out the "="
  // button.
  c.push_back(Row(ControlKind::Label, -1, label));
  c.push_back(Row(ControlKind::SpinEdit, kNumericEdits[index].id, "", ui::kControlSameRow, 8));
  if (copy_id) c.push_back(Row(ControlKind::Button, copy_id, "=", ui::kControlSameRow));
  c.push_back(Row(ControlKind::Button, sc::kEvaluateFirst + index, "A", ui::kControlSameRow));
}

std::vector<ui::ControlDecl> SettingsPageControls() {
  std::vector<ui::ControlDecl> c;
  c.push_back(Row(ControlKind::GroupBegin, -1, "画像サイズ"));
  c.push_back(Row(ControlKind::CheckBox, sc::kScreenCheck, "指定サイズでレンダリング(&E)"));
  AddNumeric(c, "幅", 0, sc::kCopyScreenWidth);
  AddNumeric(c, "高さ", 1, sc::kCopyScreenHeight);
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  c.push_back(Row(ControlKind::GroupBegin, -1, "アンチエイリアシング"));
  // The radios between a GroupBegin and its GroupEnd must match a row of kGroups in SelectRadio,
  // which is what unchecks the others. A radio added here alone would stay checked beside its
  // neighbours.
  c.push_back(Row(ControlKind::Radio, sc::kAntiNone, "なし(&N)"));
  c.push_back(Row(ControlKind::Radio, sc::kAntiRays, "レイの数を増やす(&A)"));
  c.push_back(Row(ControlKind::Radio, sc::kAntiMix, "隣のピクセルと混色(&P)"));
  AddNumeric(c, "幅", 3, sc::kCopyAntiWidth);
  AddNumeric(c, "高さ", 4, sc::kCopyAntiHeight);
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  AddNumeric(c, "反射回数(&K)", 2);
  c.push_back(Row(ControlKind::GroupBegin, -1, "8Bit表示のパレット"));
  c.push_back(Row(ControlKind::Radio, sc::kHalftone, "ハーフトンパレット(&F)"));
  c.push_back(Row(ControlKind::Radio, sc::kOctree, "オクツリーパレット(&O)", ui::kControlSameRow));
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  c.push_back(Row(ControlKind::CheckBox, sc::kDrawBack, "裏面ポリゴンを表示(&B)"));
  c.push_back(Row(ControlKind::GroupBegin, -1, "使用メモリ"));
  c.push_back(Row(ControlKind::Radio, sc::kMemoryLarge, "大(&G)"));
  c.push_back(Row(ControlKind::Radio, sc::kMemoryMiddle, "中(&M)", ui::kControlSameRow));
  c.push_back(Row(ControlKind::Radio, sc::kMemorySmall, "小(&S)", ui::kControlSameRow));
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  c.push_back(Row(ControlKind::CheckBox, sc::kTime, "計算時間表示(&T)"));
  c.push_back(Row(ControlKind::GroupBegin, -1, "終了時のサウンド"));
  c.push_back(Row(ControlKind::Radio, sc::kNoSound, "サウンドなし(&I)"));
  c.push_back(Row(ControlKind::Radio, sc::kWavSound, "WAVファイル(&W)"));
  c.push_back(Row(ControlKind::Edit, sc::kWavPath, "", ui::kControlSameRow, 24));
  c.push_back(Row(ControlKind::Button, sc::kPlay, "再生", ui::kControlSameRow));
  c.push_back(Row(ControlKind::Button, sc::kBrowseWav, "参照...", ui::kControlSameRow));
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  c.push_back(Row(ControlKind::GroupBegin, -1, "スレッドの優先度"));
  c.push_back(Row(ControlKind::Radio, sc::kPriorityNormal, "VEL-MOR優先(&0)"));
  c.push_back(Row(ControlKind::Radio, sc::kPriorityAbove, "レンダリング計算優先(+&1)"));
  c.push_back(Row(ControlKind::Radio, sc::kPriorityHighest, "レンダリング計算最優先(+&2)"));
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  c.push_back(Row(ControlKind::GroupBegin, -1, "リハーサル"));
  c.push_back(Row(ControlKind::Radio, sc::kRehearsal4, "1 / &4"));
  c.push_back(Row(ControlKind::Radio, sc::kRehearsal16, "1 / 1&6", ui::kControlSameRow));
  c.push_back(Row(ControlKind::Radio, sc::kRehearsalN, "1 &/", ui::kControlSameRow));
  // Written out instead of using AddNumeric, since the radio before it serves as the label and the
  // edit is 6 wide, not 8. The 5 is the position of Rehearsal in kNumericEdits.
  c.push_back(Row(ControlKind::SpinEdit, sc::kRehearsal, "", ui::kControlSameRow, 6));
  c.push_back(Row(ControlKind::Button, sc::kEvaluateFirst + 5, "A", ui::kControlSameRow));
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  return c;
}

std::vector<ui::ControlDecl> FilesPageControls() {
  std::vector<ui::ControlDecl> c;
  c.push_back(Row(ControlKind::CheckBox, fc::kNoVersionWarning,
                  "MMLファイルのバージョンが違っていても警告ダイアログを表示しない(&D)"));
  c.push_back(Row(ControlKind::GroupBegin, -1, "ライブラリのルートフォルダ"));
  c.push_back(Row(ControlKind::Label, -1, "材質"));
  c.push_back(Row(ControlKind::Edit, fc::kMaterialRoot, "", 0, 30));
  c.push_back(Row(ControlKind::Button, fc::kBrowseMaterial, "参照...", ui::kControlSameRow));
  c.push_back(Row(ControlKind::Label, -1, "ライト"));
  c.push_back(Row(ControlKind::Edit, fc::kLightRoot, "", 0, 30));
  c.push_back(Row(ControlKind::Button, fc::kBrowseLight, "参照...", ui::kControlSameRow));
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  c.push_back(Row(ControlKind::GroupBegin, fc::kAssociationGroup,
                  "ファイルの関連づけ・アイコンの設定", ui::kControlDisabled));
  c.push_back(Row(ControlKind::CheckBox, fc::kRenderFiles,
                  "MML(レンダリング設定)ファイルをORVANEに関連づける(&F)", ui::kControlDisabled));
  c.push_back(Row(ControlKind::CheckBox, fc::kMaterialFiles,
                  "MAT(材質ライブラリ)ファイルのアイコンを設定する(&A)", ui::kControlDisabled));
  c.push_back(Row(ControlKind::CheckBox, fc::kLightFiles,
                  "LIG(ライトライブラリ)ファイルのアイコンを設定する(&I)", ui::kControlDisabled));
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  return c;
}

platform::Profile& Profile() { return platform::AppProfile(); }

std::string ProgramFolderText() { return ui::ProgramFolder().string(); }

}  // namespace

// Only the pointer is kept, so the caller's object must outlive its use here or be replaced first.
void SetRenderSettingsServices(RenderSettingsServices* services) {
  g_services = services ? services : &g_no_services;
}

const ui::DialogTemplate& RenderSettingsPageTemplate() {
  static const ui::DialogTemplate kTemplate{kRenderSettingsPage, "レンダリング関連",
                                            SettingsPageControls()};
  return kTemplate;
}

const ui::DialogTemplate& RenderFilesPageTemplate() {
  static const ui::DialogTemplate kTemplate{kRenderFilesPage, "ファイル関連", FilesPageControls()};
  return kTemplate;
}

const ui::DialogTemplate& RenderSettingsSheetTemplate() {
  // The captions are looked up once, when the table is first built; OnInitDialog of the sheet
  // fetches them again at each opening. The two TabPage entries stand in the order of the indexes
  // in TabPageModel.
  static const ui::DialogTemplate kTemplate{
      kRenderSettingsSheet,
      "レンダリングの設定",
      {
          {ControlKind::TabPage, kSheetTabs, std::string(platform::MessageText(kTabCaptionRendering)),
           "", 0, 0, 0, 0},
          {ControlKind::TabPage, kSheetTabs, std::string(platform::MessageText(kTabCaptionFiles)),
           "", 0, 0, 0, 0},
          {ControlKind::TabEnd, -1, "", "", 0, 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

// --- The rendering page.

CRenderSettingsPage::CRenderSettingsPage() : ui::DialogModel(RenderSettingsPageTemplate()) {}

void CRenderSettingsPage::OnInitDialog() {
  // While this is set OnControlChanged returns at once. Otherwise a notice caused by filling the
  // rehearsal edit could select the free divisor over the stored choice.
  filling_ = true;
  const platform::Profile& profile = Profile();
  for (const NumericEdit& edit : kNumericEdits) {
    // Not null, because each key in kNumericEdits has a row in the settings table; a new edit
    // needs its row there first.
    const RenderSettingKey* row = FindRenderSettingKey(kRaytraceSection, edit.key);
    ui::SpinEditState& spin = Spin(edit.id);
    spin.SetValueType(ui::kSpinInteger);
    spin.SetRange(row->minimum, row->maximum);
    // The step is a setting of its own, kept between openings by StoreSpinSteps.
    spin.int_step = ReadRenderSetting(profile, kRaytraceSection, edit.step_key);
  }
  // The numbers arrive clamped: a stored ScreenWidth of 0 is shown as 1, so the page opens with
  // values its own check accepts.
  const RenderSettings s = ReadRenderSettings(profile, kSheetRehearsalDefault);
  // Same order as kNumericEdits, since the loop below pairs them by position.
  const int values[] = {s.screen_width, s.screen_height, s.reflexive,
                        s.anti_width,   s.anti_height,   s.rehearsal};
  for (int i = 0; i < 6; ++i) SetText(kNumericEdits[i].id, std::to_string(values[i]));
  SetChecked(sc::kScreenCheck, s.screen_check != 0);
  SelectRadio(s.anti == 1 ? sc::kAntiRays : s.anti == 2 ? sc::kAntiMix : sc::kAntiNone);
  SelectRadio(s.palette == 0 ? sc::kHalftone : sc::kOctree);
  SetChecked(sc::kDrawBack, s.draw_back != 0);
  // The memory choice only for the three sizes it writes, all equal.
  const int list = profile.GetInt(kRaytraceSection, "ListX", 50);
  if (list == profile.GetInt(kRaytraceSection, "ListY", 50) &&
      list == profile.GetInt(kRaytraceSection, "ListZ", 50)) {
    if (list == 80) SelectRadio(sc::kMemoryLarge);
    if (list == 50) SelectRadio(sc::kMemoryMiddle);
    if (list == 20) SelectRadio(sc::kMemorySmall);
  }
  SetChecked(sc::kTime, s.time != 0);
  SelectRadio(s.alarm == 2 ? sc::kWavSound : sc::kNoSound);
  SetText(sc::kWavPath, s.alarm_wav);
  // Adds the stored index to the first id, so the ids of this group and of the rehearsal group
  // must be consecutive and in the order of the stored values. Clamping to 0..2 keeps the sum
  // inside the group.
  SelectRadio(sc::kPriorityNormal + s.thread_priority);
  SelectRadio(sc::kRehearsal4 + s.rehearsal_radio);
  // Has to come after the boxes and radios are set, because the rules read them and
  // OnControlChanged is held off during filling.
  ApplyEnablingRules();
  filling_ = false;
}

// Checks `id` and unchecks the rest of its group. An id in no group, such as a check box, changes
// nothing, which lets OnControlChanged pass such ids without sorting them first.
void CRenderSettingsPage::SelectRadio(int id) {
  static const std::initializer_list<int> kGroups[] = {
      {sc::kAntiNone, sc::kAntiRays, sc::kAntiMix},
      {sc::kHalftone, sc::kOctree},
      {sc::kMemoryLarge, sc::kMemoryMiddle, sc::kMemorySmall},
      {sc::kNoSound, sc::kWavSound},
      {sc::kPriorityNormal, sc::kPriorityAbove, sc::kPriorityHighest},
      {sc::kRehearsal4, sc::kRehearsal16, sc::kRehearsalN},
  };
  for (const auto& group : kGroups) {
    if (std::find(group.begin(), group.end(), id) == group.end()) continue;
    for (int other : group) SetChecked(other, other == id);
  }
}

// Gives the position of the first checked id in the list, or -1 when none is checked. The order of
// `ids` therefore decides the number that Store writes.
int CRenderSettingsPage::CheckedIndex(std::initializer_list<int> ids) const {
  int index = 0;
  for (int id : ids) {
    if (Checked(id)) return index;
    ++index;
  }
  return -1;
}

void CRenderSettingsPage::ApplyEnablingRules() {
  // The size edits, their "=" buttons and evaluate buttons 0 and 1 matter only when rendering at a
  // fixed size.
  const bool fixed = Checked(sc::kScreenCheck);
  for (int id : {sc::kScreenWidth, sc::kScreenHeight, sc::kCopyScreenWidth, sc::kCopyScreenHeight,
                 sc::kEvaluateFirst + 0, sc::kEvaluateFirst + 1})
    SetEnabled(id, fixed);
  // Both anti-aliasing methods use the window size, so the edits are open for either; 3 and 4 are
  // AntiWidth and AntiHeight in kNumericEdits.
  const bool anti = !Checked(sc::kAntiNone);
  for (int id : {sc::kAntiWidth, sc::kAntiHeight, sc::kCopyAntiWidth, sc::kCopyAntiHeight,
                 sc::kEvaluateFirst + 3, sc::kEvaluateFirst + 4})
    SetEnabled(id, anti);
  const bool wav = Checked(sc::kWavSound);
  for (int id : {sc::kWavPath, sc::kPlay, sc::kBrowseWav}) SetEnabled(id, wav);
}

void CRenderSettingsPage::OnControlChanged(int id) {
  if (filling_) return;
  // Editing one of these two fields implies the radio beside it: typing a divisor selects "1 /" in
  // place of 1/4 or 1/16. Setting "bEditCheck" to 0 turns this off, and it is on when the key is
  // absent.
  const bool typed = id == sc::kRehearsal || id == sc::kWavPath;
  if (typed && Profile().GetInt("General", "bEditCheck", 1) != 0)
    SelectRadio(id == sc::kRehearsal ? sc::kRehearsalN : sc::kWavSound);
  // Only a radio that became checked moves the selection; a notice for one being cleared is
  // ignored, so unchecking the neighbours does not start a new round.
  if (!typed && Checked(id)) SelectRadio(id);
  ApplyEnablingRules();
}

void CRenderSettingsPage::OnCommand(int id) {
  // One id for each entry of kNumericEdits; the offset from kEvaluateFirst finds the edit the
  // button belongs to. The text is set again only if the evaluation changed it.
  if (id >= sc::kEvaluateFirst && id < sc::kEvaluateFirst + 6) {
    const int edit = kNumericEdits[id - sc::kEvaluateFirst].id;
    const ui::SpinEnterOutcome outcome = ui::SpinEditEnter(Spin(edit), Text(edit), true);
    if (outcome.text_changed) SetText(edit, outcome.text);
    return;
  }
  switch (id) {
    // Each "=" button fills the field of its own row from the partner: with width 640 and height
    // 480, the one beside the width makes both 480.
    case sc::kCopyScreenWidth:
      SetText(sc::kScreenWidth, Text(sc::kScreenHeight));
      return;
    case sc::kCopyScreenHeight:
      SetText(sc::kScreenHeight, Text(sc::kScreenWidth));
      return;
    case sc::kCopyAntiWidth:
      SetText(sc::kAntiWidth, Text(sc::kAntiHeight));
      return;
    case sc::kCopyAntiHeight:
      SetText(sc::kAntiHeight, Text(sc::kAntiWidth));
      return;
    case sc::kPlay:
      // A file that cannot be played plays nothing.
      platform::Sound().PlayAsync(Text(sc::kWavPath));
      return;
    case sc::kBrowseWav: {
      const std::string folder = Profile().GetString(kRaytraceSection, "AlarmPath", "");
      // No file chosen leaves both the path and the remembered folder untouched.
      if (const std::optional<std::string> file = g_services->ChooseWavFile(folder)) {
        UserSetText(sc::kWavPath, *file);
        // Written at once and not in Store, so the next search starts in this folder even if the
        // sheet is cancelled.
        Profile().WriteString(kRaytraceSection, "AlarmPath",
                              std::filesystem::path(*file).parent_path().string());
      }
      return;
    }
    default:
      return;
  }
}

bool CRenderSettingsPage::ExchangeData(bool save) {
  // Loading is done by OnInitDialog, so only the saving direction has work here.
  if (!save) return true;
  // Values outside the ranges the renderer can use are refused here, with
  // the dialog kept open.
  for (int i = 0; i < 6; ++i) {
    // Uses the same row that set the spin range. The first refused value ends the loop; values_
    // may then be partly new, but nothing has reached the profile yet.
    const RenderSettingKey* row = FindRenderSettingKey(kRaytraceSection, kNumericEdits[i].key);
    if (!ExchangeIntRange(true, kNumericEdits[i].id, &values_[i], row->minimum, row->maximum))
      return false;
  }
  return true;
}

// Takes the six numbers from values_, so a successful ExchangeData(true) must come first; the
// boxes, radios and the sound path are read straight from the controls.
void CRenderSettingsPage::Store() {
  platform::Profile& p = Profile();
  p.WriteInt(kRaytraceSection, "ScreenCheck", Checked(sc::kScreenCheck) ? 1 : 0);
  p.WriteInt(kRaytraceSection, "ScreenWidth", values_[0]);
  p.WriteInt(kRaytraceSection, "ScreenHeight", values_[1]);
  p.WriteInt(kRaytraceSection, "Reflexive", values_[2]);
  p.WriteInt(kRaytraceSection, "AntiWidth", values_[3]);
  p.WriteInt(kRaytraceSection, "AntiHeight", values_[4]);
  // Radio groups store the index of the checked button from the first of
  // the group (the group's first value when none is checked).
  auto index = [this](std::initializer_list<int> ids) { return std::max(0, CheckedIndex(ids)); };
  // The listing order is the stored value: halftone gives 0 and octree 1, as OnInitDialog reads
  // them. Reordering ids in these calls would change the meaning of settings already stored.
  p.WriteInt(kRaytraceSection, "Palette", index({sc::kHalftone, sc::kOctree}));
  p.WriteInt(kRaytraceSection, "Anti", index({sc::kAntiNone, sc::kAntiRays, sc::kAntiMix}));
  p.WriteInt(kRaytraceSection, "DrawBack", Checked(sc::kDrawBack) ? 1 : 0);
  p.WriteInt(kRaytraceSection, "RehearsalRadio",
             index({sc::kRehearsal4, sc::kRehearsal16, sc::kRehearsalN}));
  p.WriteInt(kRaytraceSection, "Rehearsal", values_[5]);
  p.WriteInt(kRaytraceSection, "ThreadPriority",
             index({sc::kPriorityNormal, sc::kPriorityAbove, sc::kPriorityHighest}));
  const bool time = Checked(sc::kTime);
  p.WriteInt(kRaytraceSection, "Time", time ? 1 : 0);
  // Turning the time display on also sets "ShowTime"; turning it off leaves that key as it was.
  if (time) p.WriteInt(kRaytraceSection, "ShowTime", 1);
  const int memory = CheckedIndex({sc::kMemoryLarge, sc::kMemoryMiddle, sc::kMemorySmall});
  // CheckedIndex is used directly here, without the fallback to 0, so that no choice means no
  // writing. Falling back would overwrite a custom grid with 80 × 80 × 80.
  if (memory >= 0) {
    const int cells = memory == 0 ? 80 : memory == 1 ? 50 : 20;
    for (const char* key : {"ListX", "ListY", "ListZ"}) p.WriteInt(kRaytraceSection, key, cells);
  }
  p.WriteString(kRaytraceSection, "AlarmWav", Text(sc::kWavPath));
  // The index in the group: 0 no sound, and the WAV choice, the group's
  // third value (the beep, 1, is not offered here).
  p.WriteInt(kRaytraceSection, "Alarm", Checked(sc::kWavSound) ? 2 : 0);
}

// Separate from Store because ClosePages calls it, independently of the values being applied.
void CRenderSettingsPage::StoreSpinSteps() {
  for (const NumericEdit& edit : kNumericEdits)
    Profile().WriteInt(kRaytraceSection, edit.step_key, Spin(edit.id).int_step);
}

// --- The files page.

CRenderFilesPage::CRenderFilesPage() : ui::DialogModel(RenderFilesPageTemplate()) {}

void CRenderFilesPage::OnInitDialog() {
  const platform::Profile& profile = Profile();
  // The box is phrased the other way round from a warning switch: a non-zero "DiffDlg" means the
  // version warning is not shown.
  SetChecked(fc::kNoVersionWarning, ReadRenderSetting(profile, kRenderSection, "DiffDlg") != 0);
  // Shows the root in force, which is the program's own library folder when none is stored. Store
  // compares against the same call.
  SetText(fc::kMaterialRoot, LibraryRoot(profile, kMaterialLibrarySection, ProgramFolderText()));
  SetText(fc::kLightRoot, LibraryRoot(profile, kLightLibrarySection, ProgramFolderText()));
  // The associations are kept by the desktop; the boxes show which types
  // are ours but stay hidden, as the settings sheet always had them.
  SetChecked(fc::kRenderFiles, CheckFileType(RenderFileType::kRenderFile) == 1);
  SetChecked(fc::kMaterialFiles, CheckFileType(RenderFileType::kMaterialLibrary) == 1);
  SetChecked(fc::kLightFiles, CheckFileType(RenderFileType::kLightLibrary) == 1);
  for (int id : {fc::kAssociationGroup, fc::kRenderFiles, fc::kMaterialFiles, fc::kLightFiles}) {
    // Hidden controls keep their check state, and StoreFileTypes reads it from them later.
    SetVisible(id, false);
    SetEnabled(id, false);
  }
}

void CRenderFilesPage::OnCommand(int id) {
  // The two browse buttons are the only commands of this page; each maps to the edit of its
  // library.
  if (id != fc::kBrowseMaterial && id != fc::kBrowseLight) return;
  const int edit = id == fc::kBrowseMaterial ? fc::kMaterialRoot : fc::kLightRoot;
  // The picker is given the folder now in the edit. Without a choice the edit keeps its text, and
  // a chosen folder reaches the profile only through Store.
  if (const std::optional<std::string> folder = g_services->PickFolder(Text(edit)))
    UserSetText(edit, *folder);
}

void CRenderFilesPage::Store() {
  platform::Profile& p = Profile();
  p.WriteInt(kRenderSection, "DiffDlg", Checked(fc::kNoVersionWarning) ? 1 : 0);
  const std::pair<int, const char*> roots[] = {{fc::kMaterialRoot, kMaterialLibrarySection},
                                               {fc::kLightRoot, kLightLibrarySection}};
  for (const auto& [edit, section] : roots) {
    const std::string root = Text(edit);
    // An unchanged root is skipped, so a default folder is not written into the profile and keeps
    // following the program's folder. It also keeps the section's "Path", which a new root empties
    // below.
    if (platform::EqualsPathNoCase(root, LibraryRoot(p, section, ProgramFolderText()))) continue;
    p.WriteString(section, "Root", root);
    p.WriteString(section, "Path", "");
  }
}

// Brings the registration of each file type in line with its box. It needs the boxes filled by
// OnInitDialog, which checks those whose CheckFileType is 1.
void CRenderFilesPage::StoreFileTypes() {
  struct Type {
    int box;
    RenderFileType type;
    int question;
  };
  const Type types[] = {{fc::kRenderFiles, RenderFileType::kRenderFile, 48225},
                        {fc::kMaterialFiles, RenderFileType::kMaterialLibrary, 48226},
                        {fc::kLightFiles, RenderFileType::kLightLibrary, 48227}};
  for (const Type& t : types) {
    if (!Checked(t.box)) {
      UnregisterFileType(t.type);
      continue;
    }
    // The question is asked only for a checked type reported as -1; an answer other than Yes skips
    // that type and goes on with the next.
    if (CheckFileType(t.type) == -1 &&
        platform::ShowMessage(t.question, platform::kMbYesNo | platform::kMbIconQuestion) !=
            platform::kIdYes)
      continue;
    // A type already registered is registered again, with the program path the services give now.
    RegisterFileType(t.type, g_services->ProgramPath());
  }
}

// --- The sheet.

CRaytraceSetDlg::CRaytraceSetDlg()
    : ui::CCommandDialog(RenderSettingsSheetTemplate()),
      settings_page_(std::make_unique<CRenderSettingsPage>()),
      files_page_(std::make_unique<CRenderFilesPage>()) {
  place_at_cursor = 0;  // top-left corner at the mouse cursor
}

CRaytraceSetDlg::~CRaytraceSetDlg() = default;

// Index 0 is the rendering page and 1 the files page, matching the template and the caption list.
// The sheet keeps ownership; another tab control or index gives null.
ui::DialogModel* CRaytraceSetDlg::TabPageModel(int tab_id, int index) {
  if (tab_id != kSheetTabs) return nullptr;
  if (index == 0) return settings_page_.get();
  if (index == 1) return files_page_.get();
  return nullptr;
}

void CRaytraceSetDlg::OnInitDialog() {
  // The pages live as long as the sheet; each opening fills them afresh.
  settings_page_->Open();
  files_page_->Open();
  SetItems(kSheetTabs, {std::string(platform::MessageText(kTabCaptionRendering)),
                        std::string(platform::MessageText(kTabCaptionFiles))});
  // Goes back to the tab used last in this sheet object. It comes after SetItems so that the tabs
  // exist before one is selected.
  SetSelection(kSheetTabs, last_tab_);
}

void CRaytraceSetDlg::OnControlChanged(int id) {
  // A selection below 0 means no tab and must not replace the remembered one.
  if (id == kSheetTabs && Selection(kSheetTabs) >= 0) last_tab_ = Selection(kSheetTabs);
}

void CRaytraceSetDlg::ClosePages() {
  // The steps are taken before the pages are ended. Storing them does not depend on the page being
  // open, while EndDialog is called only for an open page.
  settings_page_->StoreSpinSteps();
  if (settings_page_->is_open()) settings_page_->EndDialog(2);
  if (files_page_->is_open()) files_page_->EndDialog(2);
}

bool CRaytraceSetDlg::ExchangeData(bool save) {
  // Only the rendering page is checked; the files page holds texts and boxes with no range to
  // refuse.
  if (!save) return true;
  // A refused value keeps the sheet open on the page that holds it.
  if (!settings_page_->UpdateData(true)) {
    SetSelection(kSheetTabs, 0);
    // Set here directly, so the remembered tab agrees with the page shown whether or not the
    // selection sends a change notice.
    last_tab_ = 0;
    return false;
  }
  return true;
}

// Writes without checking anything itself, relying on ExchangeData having accepted the numbers.
// File types come last, after both pages have stored their profile values.
void CRaytraceSetDlg::Apply() {
  settings_page_->Store();
  files_page_->Store();
  files_page_->StoreFileTypes();
}

}  // namespace render
