/*
 * Builds the light and camera property pages and ties their controls to the page data. Coordinates
 * and the other camera numbers go through the bindings of the base class. The light number is
 * handled by hand, because its list accepts both a chosen item and typed text: a choice is taken
 * at once, while typing is only marked as pending and read when the control is left or the page is
 * saved. The filling_ flag keeps the page's own updates from being taken for user input.
 */
#include "commands/edit/property/light_camera_pages.h"

#include <string_view>

#include "commands/edit/property/light_camera_records.h"
#include "commands/edit/property/page_controls.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"

namespace commands::edit::property {

using ui::ControlKind;

// Kinds 1, 2 and 4 have names of their own; any other value, 0 included, gets the default text.
std::string LightKindText(int kind) {
  switch (kind) {
    case 1: return std::string(platform::MessageText(48343));
    case 2: return std::string(platform::MessageText(48344));
    case 4: return std::string(platform::MessageText(48345));
    default: return std::string(platform::MessageText(48342));
  }
}

// ----- Lights

const ui::DialogTemplate& CPropLightPage::Template() {
  // Built on the first call and then shared by all instances of the page.
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId,
      {Label("番号(&N):"),
       {ControlKind::EditCombo, kLightNumber, "", "the light placed", 0, 20},
       Label("種別:"), Shown(kLightKind, "kind of the light"),
       Label("位置(&S):"), Field(kPositionX, "x"), Field(kPositionY, "y", ui::kControlSameRow),
       Field(kPositionZ, "z", ui::kControlSameRow),
       Label("目的点(&E):"), Field(kTargetX, "target x"),
       Field(kTargetY, "target y", ui::kControlSameRow),
       Field(kTargetZ, "target z", ui::kControlSameRow),
       Label("注：点光源の場合、目的点は無視されます。")});
  return kTemplate;
}

CPropLightPage::CPropLightPage() : PropertyPage(Template(), kSlotLights) {}

void CPropLightPage::BindFields() {
  // The number list and the kind are not bound here, which is why this page overrides the change,
  // leave and exchange handlers.
  LightPageData& b = pages().lights;
  using L = LightPageData;
  BindNumber(kPositionX, &b.x0, &b.state[L::kX0], &b.op[L::kX0]);
  BindNumber(kPositionY, &b.y0, &b.state[L::kY0], &b.op[L::kY0]);
  BindNumber(kPositionZ, &b.z0, &b.state[L::kZ0], &b.op[L::kZ0]);
  BindNumber(kTargetX, &b.x1, &b.state[L::kX1], &b.op[L::kX1]);
  BindNumber(kTargetY, &b.y1, &b.state[L::kY1], &b.op[L::kY1]);
  BindNumber(kTargetZ, &b.z1, &b.state[L::kZ1], &b.op[L::kZ1]);
}

void CPropLightPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  number_pending_ = false;
  const LightPageData& b = pages().lights;
  // Without a document the list is still filled, with bare entries such as "1:".
  const document::COrvaneDoc* doc = document();
  std::vector<std::string> items;
  for (int n = 1; n <= kListedLights; ++n) {
    const std::string name = doc ? LightNameOf(*doc, n) : std::string();
    items.push_back(std::to_string(n) + ":" + platform::Cp932ToUtf8(name));
  }
  // Filling the list may report a change; without the flag that would mark the number as edited
  // before the user did anything.
  filling_ = true;
  SetItems(kLightNumber, std::move(items));
  filling_ = false;
  // 0 stands for no common number and leaves the list and the kind blank.
  ShowNumber(b.state[LightPageData::kNumber] != kFieldMixed ? b.number : 0);
}

void CPropLightPage::ShowNumber(int number) {
  const bool listed = number >= 1 && number <= kListedLights;
  const document::COrvaneDoc* doc = document();
  filling_ = true;
  // Numbers in the list select their item, so 3 selects index 2. A larger number appears as plain
  // digits without a selection. The index is remembered so that OnControlChanged can tell a new
  // choice from typing.
  shown_item_ = listed ? number - 1 : -1;
  SetSelection(kLightNumber, shown_item_);
  SetText(kLightNumber, listed ? Control(kLightNumber).items[number - 1]
                               : number > 0 ? std::to_string(number) : "");
  SetText(kLightKind, number > 0 && doc ? LightKindText(LightKindOf(*doc, number)) : "");
  filling_ = false;
}

void CPropLightPage::OnControlChanged(int id) {
  if (filling_) return;
  if (id != kLightNumber) {
    PropertyPage::OnControlChanged(id);
    return;
  }
  LightPageData& b = pages().lights;
  b.state[LightPageData::kNumber] = kFieldChanged;
  // A new selection is a choice from the list; anything else is typing.
  const int index = Selection(id);
  // The comparison with shown_item_ is needed because the old selection may still be reported
  // while the user types.
  if (index >= 0 && index != shown_item_) {
    // A chosen item places that light, whose kind shows at once.
    b.number = index + 1;
    number_pending_ = false;
    ShowNumber(b.number);
  } else {
    number_pending_ = true;  // typed: read when the list is left
  }
}

void CPropLightPage::OnLeaveControl(int id) {
  if (id != kLightNumber) {
    PropertyPage::OnLeaveControl(id);
    return;
  }
  if (number_pending_) TakeTypedNumber();
}

bool CPropLightPage::ExchangeData(bool save) {
  // A save can arrive while the cursor is still in the list, before OnLeaveControl has run, so
  // typed text is read here as well.
  if (save && number_pending_) TakeTypedNumber();
  return true;
}

void CPropLightPage::TakeTypedNumber() {
  number_pending_ = false;
  LightPageData& b = pages().lights;
  // The number at the start of the text ("5:name" reads 5).
  std::size_t consumed = 0;
  const long n = platform::ParseLong(Text(kLightNumber), &consumed);
  // The range is checked on the long value, before it is narrowed to 32 bits.
  if (consumed == 0 || n < 1 || n > kMaxLightNumber) {
    // Text that gives no valid number takes back the changed mark set while typing and blanks the
    // field, so no stale number counts as an edit.
    b.state[LightPageData::kNumber] = kFieldMixed;
    ShowNumber(0);
    return;
  }
  b.number = static_cast<std::int32_t>(n);
  b.state[LightPageData::kNumber] = kFieldChanged;
  ShowNumber(b.number);
}

// ----- Cameras

const ui::DialogTemplate& CPropCameraPage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId,
      {Label("名前:"), Shown(kCameraName, "name of the camera"),
       Label("焦点(&F):"), Field(kCameraFocus, "focus"),
       Label("バンク(&B):"), Field(kCameraBank, "bank angle"),
       Label("視点(&S):"), Field(kPositionX, "eye x"), Field(kPositionY, "eye y", ui::kControlSameRow),
       Field(kPositionZ, "eye z", ui::kControlSameRow),
       Label("注視点(&E):"), Field(kTargetX, "target x"),
       Field(kTargetY, "target y", ui::kControlSameRow),
       Field(kTargetZ, "target z", ui::kControlSameRow)});
  return kTemplate;
}

CPropCameraPage::CPropCameraPage() : PropertyPage(Template(), kSlotCameras) {}

void CPropCameraPage::BindFields() {
  CameraPageData& b = pages().cameras;
  using C = CameraPageData;
  // The name is bound as shown text, converted from CP932 to UTF-8; the numbers below are each
  // bound with a value, a state and an operator.
  BindShownText(kCameraName, platform::Cp932ToUtf8(b.name), &b.state[C::kName]);
  BindNumber(kCameraFocus, &b.focus, &b.state[C::kFocus], &b.op[C::kFocus]);
  BindNumber(kCameraBank, &b.bank, &b.state[C::kBank], &b.op[C::kBank]);
  BindNumber(kPositionX, &b.eye_x, &b.state[C::kEyeX], &b.op[C::kEyeX]);
  BindNumber(kPositionY, &b.eye_y, &b.state[C::kEyeY], &b.op[C::kEyeY]);
  BindNumber(kPositionZ, &b.eye_z, &b.state[C::kEyeZ], &b.op[C::kEyeZ]);
  BindNumber(kTargetX, &b.target_x, &b.state[C::kTargetX], &b.op[C::kTargetX]);
  BindNumber(kTargetY, &b.target_y, &b.state[C::kTargetY], &b.op[C::kTargetY]);
  BindNumber(kTargetZ, &b.target_z, &b.state[C::kTargetZ], &b.op[C::kTargetZ]);
}

}  // namespace commands::edit::property
