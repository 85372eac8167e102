/*
 * Defines four modal dialogs, each as a control template plus the code that moves values between
 * its controls and its members, and the functions that run three of them. A caller fills the
 * members, calls ui::RunModalDialog, and takes the members back only when the end code is not a
 * cancel. Radio choices are held as an index into the id arrays below, with -1 for none, so
 * loading, saving and the stored codes all depend on the order of those arrays. The image
 * information box differs in that it only shows texts and reads nothing back.
 */
#include "imageeditor/image_window_dialogs.h"

#include <array>

#include "imageeditor/pcd_size_dialog.h"
#include "platform/settings_store.h"
#include "ui/modal_dialog.h"

namespace imageeditor {

namespace {

using K = ui::ControlKind;

// Call this at the point in the template where the button should appear: it is appended on the
// same row, so controls pushed later come after it, as the start button of the capture dialog
// does.
void AddHelpButton(ui::DialogTemplate& t) {
  t.controls.push_back({K::Button, kHelpButtonId, "ﾍﾙﾌﾟ(&H)", "", ui::kControlSameRow});
}

// Which button of a radio group is ticked: its index, -1 none.
template <std::size_t N>
int CheckedIndex(const ui::DialogModel& dialog, const std::array<int, N>& ids) {
  // The scan stops at the first ticked button, so the lowest index wins if several are ticked.
  for (std::size_t i = 0; i < N; ++i)
    if (dialog.Checked(ids[i])) return static_cast<int>(i);
  return -1;
}

// Ticks button `index` of the group and clears the others (-1 clears all).
template <std::size_t N>
void CheckIndex(ui::DialogModel& dialog, const std::array<int, N>& ids, int index) {
  // An index past the end matches no button and so clears the group just as -1 does;
  // CCaptureSettingsDlg::OnInitDialog relies on this to spot an unusable stored value.
  for (std::size_t i = 0; i < N; ++i) dialog.SetChecked(ids[i], static_cast<int>(i) == index);
}

// After the user ticked radio `id`: the other buttons of its group clear.
template <std::size_t N>
bool FollowRadioGroup(ui::DialogModel& dialog, const std::array<int, N>& ids, int id) {
  // The result says whether `id` belongs to this group, not whether anything changed, so a caller
  // can try one group after another until one claims the id.
  for (std::size_t i = 0; i < N; ++i)
    if (ids[i] == id) {
      // Only a tick moves the choice; a member that reports a change while unticked leaves the
      // others as they are.
      if (dialog.Checked(id)) CheckIndex(dialog, ids, static_cast<int>(i));
      return true;
    }
  return false;
}

// The position here is the value of `channel`, to which OnOK adds 1 or 11, so reordering the ids
// would change the type codes.
constexpr std::array<int, 4> kRawChannels{CRawOptionsDlg::kGrey, CRawOptionsDlg::kRgb,
                                          CRawOptionsDlg::kCmy, CRawOptionsDlg::kCmyk};
// OnOK tests for index 1, which must stay the interleaved button.
constexpr std::array<int, 2> kRawStructures{CRawOptionsDlg::kPlanar, CRawOptionsDlg::kInterleaved};
constexpr std::array<int, 2> kRawOrders{CRawOptionsDlg::kRgbOrder, CRawOptionsDlg::kBgrOrder};

// The position here is what EditCaptureSettings stores as "CaptureType", so a reordering would
// give settings already saved another meaning. The list also has to match the order documented for
// `target`.
constexpr std::array<int, 5> kCaptureTargets{
    CCaptureSettingsDlg::kArea, CCaptureSettingsDlg::kFullScreen,
    CCaptureSettingsDlg::kClientArea, CCaptureSettingsDlg::kWindow, CCaptureSettingsDlg::kObject};
// In the order of the stored trigger codes: hot key, right click, delay.
constexpr std::array<int, 3> kCaptureTriggers{CCaptureSettingsDlg::kHotKey,
                                              CCaptureSettingsDlg::kRightClick,
                                              CCaptureSettingsDlg::kDelay};

// Accepts both separators, whichever comes last: "a/b\c.bmp" gives "c.bmp". A path without a
// separator is returned whole, and one that ends in a separator gives an empty string.
std::string LastPathPart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// --- Image information ------------------------------------------------------

const ui::DialogTemplate& CImageInfoDlg::Template() {
  // The lambda runs on the first call only; later dialogs share the same template, so the returned
  // reference stays valid and nothing about one instance may be put in it.
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kImageInformationTemplate;
    t.caption = "画像情報";
    // Each row is a fixed caption with id -1 followed by an empty label that carries the real id.
    // OnInitDialog finds the second one by that id to fill in the text.
    const auto row = [&t](const char* label, int id) {
      t.controls.push_back({K::Label, -1, label, "", 0, 16});
      t.controls.push_back({K::Label, id, "", "", ui::kControlSameRow, 24});
    };
    t.controls.push_back({K::GroupBegin, -1, "画像"});
    row("幅:", kWidth);
    row("高さ:", kHeight);
    row("bits/pixel:", kBits);
    row("最大表示色数:", kColours);
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::GroupBegin, -1, "ﾌｧｲﾙ"});
    row("ﾌｧｲﾙ名:", kFileName);
    row("ﾌｧｲﾙ ﾀｲﾌﾟ:", kFileType);
    row("ｻﾌﾞ ﾀｲﾌﾟ:", kSubType);
    row("透過ｲﾝﾃﾞｯｸｽ:", kTransparentIndex);
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::GroupBegin, -1, "ｽﾃｰﾀｽ"});
    row("変更の有無:", kModified);
    row("選択範囲の有無:", kSelection);
    row("ﾏｽｸ ﾁｬﾝﾈﾙの有無:", kMaskChannel);
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::GroupBegin, -1, "使用ﾒﾓﾘ"});
    row("画像:", kImageMemory);
    row("選択範囲:", kSelectionMemory);
    row("ﾏｽｸ:", kMaskMemory);
    row("ｱﾝﾄﾞｩ情報:", kUndoMemory);
    row("合計:", kTotalMemory);
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    AddHelpButton(t);
    return t;
  }();
  return t;
}

// Template() is static, so it can be called here before the base and the members have been
// constructed.
CImageInfoDlg::CImageInfoDlg() : DialogWithHelp(Template()) {}

// Delegates to the default constructor, then copies the texts into the members. The controls stay
// empty until OnInitDialog, so a caller can still change a member before running the dialog.
CImageInfoDlg::CImageInfoDlg(const ImageInformation& info) : CImageInfoDlg() {
  width = info.width;
  height = info.height;
  bits = info.bits;
  colours = info.colours;
  file_name = LastPathPart(info.path);
  file_type = info.format;
  sub_type = info.compression;
  transparent_index = info.transparent_index;
  modified = info.modified;
  selection = info.selection;
  mask_channel = info.mask_channel;
  image_memory = info.image_memory;
  selection_memory = info.selection_memory;
  mask_memory = info.mask_memory;
  undo_memory = info.undo_memory;
  total_memory = info.total_memory;
}

void CImageInfoDlg::OnInitDialog() {
  // Pairs each value label of the template with its member. A new field needs an entry here as
  // well as a row in Template(), or its label stays blank. The pointers refer to members of this
  // object and are used only within this call.
  const std::pair<int, const std::string*> fields[] = {
      {kWidth, &width},
      {kHeight, &height},
      {kBits, &bits},
      {kColours, &colours},
      {kFileName, &file_name},
      {kFileType, &file_type},
      {kSubType, &sub_type},
      {kTransparentIndex, &transparent_index},
      {kModified, &modified},
      {kSelection, &selection},
      {kMaskChannel, &mask_channel},
      {kImageMemory, &image_memory},
      {kSelectionMemory, &selection_memory},
      {kMaskMemory, &mask_memory},
      {kUndoMemory, &undo_memory},
      {kTotalMemory, &total_memory},
  };
  for (const auto& [id, text] : fields) SetText(id, *text);
}

// --- Raw options ------------------------------------------------------------

const ui::DialogTemplate& CRawOptionsDlg::Template() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kRawOptionsTemplate;
    t.caption = "RAW ｵﾌﾟｼｮﾝ";
    t.controls.push_back({K::Label, -1, "幅(&W):"});
    t.controls.push_back({K::Edit, kWidth, "", "幅"});
    t.controls.push_back({K::Label, -1, "x  高さ(&E):", "", ui::kControlSameRow});
    t.controls.push_back({K::Edit, kHeight, "", "高さ", ui::kControlSameRow});
    t.controls.push_back({K::GroupBegin, -1, "ﾁｬﾝﾈﾙ"});
    t.controls.push_back({K::Radio, kGrey, "1 ﾁｬﾝﾈﾙ(&S) (ｸﾞﾚｰｽｹｰﾙ)"});
    t.controls.push_back({K::Radio, kRgb, "3 ﾁｬﾝﾈﾙ(&T) (RGB)"});
    t.controls.push_back({K::Radio, kCmy, "3 ﾁｬﾝﾈﾙ(&C) (CMY)"});
    t.controls.push_back({K::Radio, kCmyk, "4 ﾁｬﾝﾈﾙ(&K) (CMYK)"});
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::Label, -1, "ﾍｯﾀﾞのｻｲｽﾞ(&D) (ﾊﾞｲﾄ):"});
    t.controls.push_back({K::Edit, kHeaderSize, "", "ﾍｯﾀﾞのｻｲｽﾞ"});
    t.controls.push_back({K::GroupBegin, -1, "構造"});
    t.controls.push_back({K::Radio, kPlanar, "ﾌﾟﾚｰﾅ(&P) (RRR GGG...)"});
    t.controls.push_back({K::Radio, kInterleaved, "ｲﾝﾀﾘｰﾌﾞ(&I) (RGB RGB...)"});
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::GroupBegin, -1, "色の順序"});
    t.controls.push_back({K::Radio, kRgbOrder, "RGB 順(&R)"});
    t.controls.push_back({K::Radio, kBgrOrder, "BGR 順(&B)"});
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::CheckBox, kFlip, "上下反転(&F)"});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow});
    AddHelpButton(t);
    return t;
  }();
  return t;
}

CRawOptionsDlg::CRawOptionsDlg() : DialogWithHelp(Template()) {}

// Works on copies so that a refused value changes no member: with a width of 800 and a height of
// 0, the second check returns false and `width` keeps its old value too. The three sizes are
// committed together once all have passed.
bool CRawOptionsDlg::ExchangeData(bool save) {
  int w = width, h = height, header = header_size;
  if (!ExchangeIntRange(save, kWidth, &w, 1, 16384)) return false;
  if (!ExchangeIntRange(save, kHeight, &h, 1, 16384)) return false;
  if (!ExchangeIntRange(save, kHeaderSize, &header, 0, 32768)) return false;
  // Placed after the range checks, so a refused number leaves `flip` alone as well.
  ExchangeCheck(save, kFlip, &flip);
  if (save) {
    width = w, height = h, header_size = header;
    // Each of these becomes -1 when its group has no tick; OnOK and DialogRawOptionsPrompt::Ask
    // turn that into the first choice.
    channel = CheckedIndex(*this, kRawChannels);
    structure = CheckedIndex(*this, kRawStructures);
    order = CheckedIndex(*this, kRawOrders);
  } else {
    CheckIndex(*this, kRawChannels, channel);
    CheckIndex(*this, kRawStructures, structure);
    CheckIndex(*this, kRawOrders, order);
  }
  return true;
}

void CRawOptionsDlg::OnOK() {
  // A refused value returns before EndDialog, which keeps the dialog open with the codes
  // unchanged.
  if (!UpdateData(true)) return;
  // Nothing ticked counts as the first choice.
  const int c = channel < 0 ? 0 : channel;
  // CMYK is channel 3, so it gives 4 when planar and 14 when interleaved. A structure of -1 takes
  // the planar branch, in line with the first-choice rule.
  type_code = structure == 1 ? c + 11 : c + 1;
  order_code = (order < 0 ? 0 : order) + 1;
  EndDialog(1);
}

// Passes the options through the dialog and back. Any end code but 1 returns false before the
// first write, so a cancelled prompt leaves `options` as it was. The radio indexes are copied, not
// the type and order codes that OnOK works out.
bool DialogRawOptionsPrompt::Ask(RawOpenOptions* options) {
  CRawOptionsDlg dialog;
  dialog.header_size = options->header_size;
  dialog.height = options->height;
  dialog.width = options->width;
  dialog.channel = options->channel;
  dialog.structure = options->planar_mode;
  dialog.order = options->colour_order;
  dialog.flip = options->flip ? 1 : 0;
  if (ui::RunModalDialog(dialog) != 1) return false;
  options->header_size = dialog.header_size;
  options->height = dialog.height;
  options->width = dialog.width;
  // OnOK applies its fallback to the codes only and leaves the members at -1, so it is repeated
  // here to keep negative indexes out of the options.
  options->channel = dialog.channel < 0 ? 0 : dialog.channel;
  options->planar_mode = dialog.structure < 0 ? 0 : dialog.structure;
  options->colour_order = dialog.order < 0 ? 0 : dialog.order;
  options->flip = dialog.flip != 0;
  return true;
}

// --- Metafile size ----------------------------------------------------------

const ui::DialogTemplate& CMetafileSizeDlg::Template() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kMetafileSizeTemplate;
    t.caption = "ﾒﾀﾌｧｲﾙのｻｲｽﾞ";
    t.controls.push_back({K::Label, -1, "幅(&W):"});
    t.controls.push_back({K::Edit, kWidth, "", "幅"});
    t.controls.push_back({K::Label, -1, "x  高さ(&E):", "", ui::kControlSameRow});
    t.controls.push_back({K::Edit, kHeight, "", "高さ", ui::kControlSameRow});
    t.controls.push_back({K::Label, -1, "ﾋﾟｸｾﾙ", "", ui::kControlSameRow});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow});
    AddHelpButton(t);
    return t;
  }();
  return t;
}

CMetafileSizeDlg::CMetafileSizeDlg() : DialogWithHelp(Template()) {}

// Both sides are read into copies first, so a good width with a refused height changes neither
// member.
bool CMetafileSizeDlg::ExchangeData(bool save) {
  int w = width, h = height;
  if (!ExchangeIntRange(save, kWidth, &w, 1, 65535)) return false;
  if (!ExchangeIntRange(save, kHeight, &h, 1, 65535)) return false;
  // The comma makes this one statement, so both assignments depend on `save`.
  if (save) width = w, height = h;
  return true;
}

// Both pointers are read to fill the dialog and so must not be null; they are written only after
// OK.
bool DialogMetafileSizePrompt::Ask(int* width, int* height) {
  CMetafileSizeDlg dialog;
  dialog.width = *width;
  dialog.height = *height;
  if (ui::RunModalDialog(dialog) != 1) return false;
  *width = dialog.width;
  *height = dialog.height;
  return true;
}

// The qualified name selects the free function. Without it the call would find this member and
// recurse without end.
int DialogRawOptionsPrompt::AskPhotoCdSize() { return imageeditor::AskPhotoCdSize(); }

// --- Capture settings -------------------------------------------------------

std::string CaptureHotKeyName(int index) {
  static const char* const kModifiers[] = {"", "Shift+", "Alt+", "Ctrl+"};
  // Keeps index / 12 within the four modifiers; anything outside 0-47 gives an empty name. Index
  // 27, for example, is 27 / 12 = 2 and 27 % 12 + 1 = 4, which is "Alt+F4".
  if (index < 0 || index > 47) return {};
  return std::string(kModifiers[index / 12]) + "F" + std::to_string(index % 12 + 1);
}

const ui::DialogTemplate& CCaptureSettingsDlg::Template() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kCaptureSettingsTemplate;
    t.caption = "ｷｬﾌﾟﾁｬの設定";
    t.controls.push_back({K::GroupBegin, -1, "対象"});
    t.controls.push_back({K::Radio, kArea, "ｴﾘｱ(&A)"});
    t.controls.push_back({K::Radio, kFullScreen, "全画面(&F)"});
    t.controls.push_back({K::Radio, kClientArea, "ｸﾗｲｱﾝﾄ ｴﾘｱ(&C)"});
    t.controls.push_back({K::Radio, kWindow, "ｳｲﾝﾄﾞｳ(&W)"});
    t.controls.push_back({K::Radio, kObject, "ｵﾌﾞｼﾞｪｸﾄ(&B)"});
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::GroupBegin, -1, "ｷｬﾌﾟﾁｬ実行"});
    // Shown above the hot key although its code is 1 and the hot key's is 0. The codes come from
    // kCaptureTriggers, so the order on screen can differ from them.
    t.controls.push_back({K::Radio, kRightClick, "ﾏｳｽの右ｸﾘｯｸ(&R)"});
    t.controls.push_back({K::Radio, kHotKey, "ﾎｯﾄｷｰ(&T)"});
    t.controls.push_back({K::ComboBox, kHotKeyList, "", "ﾎｯﾄｷｰ", ui::kControlSameRow});
    t.controls.push_back({K::Radio, kDelay, "経過秒数(&D)"});
    t.controls.push_back({K::Edit, kSeconds, "", "秒数", ui::kControlSameRow});
    t.controls.push_back({K::Label, -1, "秒後", "", ui::kControlSameRow});
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::GroupBegin, -1, "ｵﾌﾟｼｮﾝ"});
    t.controls.push_back({K::CheckBox, kIncludeCursor, "ｶｰｿﾙを含める(&I)"});
    t.controls.push_back({K::CheckBox, kMultiple, "複数のｷｬﾌﾟﾁｬ(&M)"});
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow});
    AddHelpButton(t);
    t.controls.push_back({K::Button, kStart, "開始(&P)", "", ui::kControlSameRow});
    return t;
  }();
  return t;
}

// Fills the key list here because ExchangeData selects a row in it when the dialog opens. Rows
// follow CaptureHotKeyName's index, so a row number can be used directly as `hot_key`.
CCaptureSettingsDlg::CCaptureSettingsDlg() : DialogWithHelp(Template()) {
  std::vector<std::string> keys;
  for (int i = 0; i < 48; ++i) keys.push_back(CaptureHotKeyName(i));
  SetItems(kHotKeyList, std::move(keys));
}

// The order matters: the members are loaded first, then a group left without a tick gets its
// default, and the enabling comes last because it reads the ticks. A stored target of 7, say,
// ticks nothing on loading and ends up as the area choice.
void CCaptureSettingsDlg::OnInitDialog() {
  UpdateData(false);
  if (CheckedIndex(*this, kCaptureTargets) < 0) CheckIndex(*this, kCaptureTargets, 0);
  if (CheckedIndex(*this, kCaptureTriggers) < 0) CheckIndex(*this, kCaptureTriggers, kTriggerHotKey);
  UpdateEnabling();
}

bool CCaptureSettingsDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kIncludeCursor, &include_cursor);
  ExchangeCheck(save, kMultiple, &multiple_captures);
  int s = seconds;
  // Seconds that cannot be read stop the save here, before the radio choices and the hot key are
  // taken over.
  if (!ExchangeInt(save, kSeconds, &s)) return false;
  if (save) {
    seconds = s;
    target = CheckedIndex(*this, kCaptureTargets);
    trigger = CheckedIndex(*this, kCaptureTriggers);
    // With no row selected the first one counts, which is plain F1.
    hot_key = Selection(kHotKeyList) < 0 ? 0 : Selection(kHotKeyList);
  } else {
    CheckIndex(*this, kCaptureTargets, target);
    CheckIndex(*this, kCaptureTriggers, trigger);
    // A key built from unusual stored values can fall outside the list; it is shown as row 0.
    SetSelection(kHotKeyList, hot_key >= 0 && hot_key < 48 ? hot_key : 0);
  }
  return true;
}

// Derives the enabled states from the ticks, not from `target` and `trigger`, which change only on
// a save. Call it after any change to either group.
void CCaptureSettingsDlg::UpdateEnabling() {
  SetEnabled(kIncludeCursor, !Checked(kArea));
  const int t = CheckedIndex(*this, kCaptureTriggers);
  SetEnabled(kHotKeyList, t == kTriggerHotKey);
  SetEnabled(kSeconds, t == kTriggerDelay);
}

void CCaptureSettingsDlg::OnControlChanged(int id) {
  // The two groups share no id, so at most one call claims it. The enabling is refreshed after the
  // group has settled, so it sees the new choice.
  if (FollowRadioGroup(*this, kCaptureTargets, id) ||
      FollowRadioGroup(*this, kCaptureTriggers, id)) {
    UpdateEnabling();
    return;
  }
  if (id == kHotKeyList && Selection(kHotKeyList) >= 0) hot_key = Selection(kHotKeyList);
}

// Text that does not read as a number is replaced in the same way as one that is too small: "1"
// becomes "2", while "5" stays. Only the control is corrected; `seconds` follows at the next save.
void CCaptureSettingsDlg::OnLeaveControl(int id) {
  if (id != kSeconds) return;
  int value = 0;
  // A delay below 2 seconds is put right silently.
  if (!ExchangeInt(true, kSeconds, &value) || value < 2) SetText(kSeconds, "2");
}

// The start button saves like OK but ends with its own id, which lets the caller of
// EditCaptureSettings tell "start now" from "settings only". If the save is refused the dialog
// stays open.
void CCaptureSettingsDlg::OnCommand(int id) {
  if (id == kStart) {
    if (UpdateData(true)) EndDialog(kStart);
    return;
  }
  DialogWithHelp::OnCommand(id);
}

int EditCaptureSettings(platform::Profile& profile) {
  CCaptureSettingsDlg dialog;
  dialog.target = profile.GetInt("Capture", "CaptureType", 0);
  dialog.trigger = profile.GetInt("Capture", "Activation", 0);
  dialog.seconds = profile.GetInt("Capture", "Seconds", 2);
  dialog.include_cursor = profile.GetInt("Capture", "IncludeCursor", 0);
  dialog.multiple_captures = profile.GetInt("Capture", "MultipleCaptures", 0);
  // The profile keeps the function key as 0-11 and the modifier as separate flags, while the
  // dialog wants a single index. The default 10 without a modifier is F11. Only one modifier
  // counts: Shift is tested before Alt, and Alt before Ctrl.
  int key = profile.GetInt("Capture", "Key", 10);
  if (profile.GetInt("Capture", "Shift", 0) != 0)
    key += 12;
  else if (profile.GetInt("Capture", "Alt", 0) != 0)
    key += 24;
  else if (profile.GetInt("Capture", "Ctrl", 0) != 0)
    key += 36;
  dialog.hot_key = key;
  const int result = ui::RunModalDialog(dialog);
  // Leaves before the first write, so cancelling keeps the stored settings. Both OK and the start
  // button go on to save.
  if (result == 2) return result;
  profile.WriteInt("Capture", "CaptureType", dialog.target < 0 ? 0 : dialog.target);
  profile.WriteInt("Capture", "Activation", dialog.trigger < 0 ? 0 : dialog.trigger);
  profile.WriteInt("Capture", "Seconds", dialog.seconds);
  profile.WriteInt("Capture", "IncludeCursor", dialog.include_cursor);
  profile.WriteInt("Capture", "MultipleCaptures", dialog.multiple_captures);
  // Splits the index again, reversing the sum above: 27 stores Alt = 1 and Key = 3. All three
  // flags are written each time, so a modifier chosen earlier is cleared.
  const int k = dialog.hot_key;
  profile.WriteInt("Capture", "Ctrl", k >= 36 ? 1 : 0);
  profile.WriteInt("Capture", "Alt", k >= 24 && k < 36 ? 1 : 0);
  profile.WriteInt("Capture", "Shift", k >= 12 && k < 24 ? 1 : 0);
  profile.WriteInt("Capture", "Key", k >= 36 ? k - 36 : k >= 24 ? k - 24 : k >= 12 ? k - 12 : k);
  return result;
}

}  // namespace imageeditor
