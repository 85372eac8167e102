/*
 * Builds the option dialog from tables of controls and carries one shared settings object, values,
 * through its four pages. Small helper functions assemble the page templates, and a single Page
 * class serves them, branching on its tab index because the pages reuse control ids for different
 * purposes. On opening, the dialog finds the templates, then creates, opens and sets up the page
 * objects before it shows a tab. The page switcher's two hooks fill a page from values on entry
 * and read it back on leaving, so OK has to save just the page on show. Closing takes the tab and
 * the spin steps first and deletes the page objects last.
 */
#include "commands/model3d/copy3d_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "command/command_app.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "ui/load_dialog_template.h"
#include "ui/spin.h"

namespace commands::model3d {

namespace {

// Also the highest index used in layer_names, which has 256 entries, so raising this means
// enlarging that array as well.
constexpr int kMaxLayer = 255;
constexpr int kMaxGroup = 65535;

using ui::ControlDecl;
using ui::ControlKind;
constexpr unsigned kRow = ui::kControlSameRow;
constexpr unsigned kOwner = ui::kControlOwnerDrawn;

using D = CCopy3DDlg;

// The axis list of the mouse and series pages.
const std::vector<std::string>& AxisItems() {
  // The position in this list is the nAxis value itself (0 for X, 3 for the work plane), so the
  // order must match kRotateRadios, which adds the free axis as 4.
  static const std::vector<std::string> items{"X軸", "Ｙ軸", "Ｚ軸", "作業平面"};
  return items;
}

// The text of the continue box is a parameter because its access key differs: the mouse page uses
// F, while the other pages use R, F being the free axis on the rotation page.
void AddGroupRows(std::vector<ControlDecl>* c, const char* cont_text) {
  c->push_back({ControlKind::CheckBox, D::kGroupCheck, "グループ変更(&G)"});
  c->push_back({ControlKind::SpinEdit, D::kGroupNo, "", "group number", kRow});
  c->push_back({ControlKind::Button, D::kGroupFree, "*", "the first free group number", kRow});
  c->push_back({ControlKind::Button, D::kGroupPick, "図面", "the group of a figure", kRow | kOwner});
  c->push_back({ControlKind::CheckBox, D::kGroupCont, cont_text, "", kRow});
  c->push_back({ControlKind::CheckBox, D::kGroupEach, "個別(&P)", "", kRow});
}

void AddRotateRows(std::vector<ControlDecl>* c) {
  c->push_back({ControlKind::CheckBox, D::kRotate, "回転(&K)"});
  c->push_back({ControlKind::ComboBox, D::kAxisList, "", "rotation axis", kRow});
  c->push_back({ControlKind::Button, D::kAngleZero, "0", "", kRow});
  c->push_back({ControlKind::Button, D::kAngleSign, "+-", "", kRow});
  c->push_back({ControlKind::SpinEdit, D::kAngle, "", "angle", kRow});
  c->push_back({ControlKind::Button, D::kAngleEval, "A", "", kRow});
  c->push_back({ControlKind::Button, D::kAnglePick, "図面", "measure the angle", kRow | kOwner});
  c->push_back({ControlKind::CheckBox, D::kRotateCont, "連続(&J)", "", kRow});
}

// One value row: check box, "=", "0" or "1", "+-", the field, "A", "図面".
struct RowIds {
  // A sign of 0 means the row has no "+-" button, as in the count rows of the array page. The
  // other ids are used without a test and must be real.
  int check, copy, zero_or_one, sign, field, eval, pick;
  const char* text;
  const char* role;
};
// The pick button is added to every row, even where nothing can be measured; SetUp hides it for
// the factors and the counts.
void AddValueRow(std::vector<ControlDecl>* c, const RowIds& r, const char* zero_text) {
  c->push_back({ControlKind::CheckBox, r.check, r.text});
  c->push_back({ControlKind::Button, r.copy, "=", "", kRow});
  c->push_back({ControlKind::Button, r.zero_or_one, zero_text, "", kRow});
  if (r.sign) c->push_back({ControlKind::Button, r.sign, "+-", "", kRow});
  c->push_back({ControlKind::SpinEdit, r.field, "", r.role, kRow});
  c->push_back({ControlKind::Button, r.eval, "A", "", kRow});
  c->push_back({ControlKind::Button, r.pick, "図面", r.role, kRow | kOwner});
}

// The row ids here are partly the same numbers as those of the factor rows (1305 is both
// kOffXCheck and kMagXCheck), so spacing and factor rows cannot stand on one page.
void AddSpacingRows(std::vector<ControlDecl>* c) {
  c->push_back({ControlKind::CheckBox, D::kOffset, "間隔(&D)"});
  AddValueRow(c, {D::kOffXCheck, D::kOffXCopy, D::kOffXZero, D::kOffXSign, D::kOffsetX, D::kOffXEval,
                  D::kOffXPick, "&X", "spacing along X"}, "0");
  AddValueRow(c, {D::kOffYCheck, D::kOffYCopy, D::kOffYZero, D::kOffYSign, D::kOffsetY, D::kOffYEval,
                  D::kOffYPick, "&Y", "spacing along Y"}, "0");
  AddValueRow(c, {D::kOffZCheck, D::kOffZCopy, D::kOffZZero, D::kOffZSign, D::kOffsetZ, D::kOffZEval,
                  D::kOffZPick, "&Z", "spacing along Z"}, "0");
}

// Shared by the series and rotation pages. The array page builds three count rows instead, and its
// X count reuses the id of kNumber (1099).
void AddNumberRow(std::vector<ControlDecl>* c) {
  c->push_back({ControlKind::Label, -1, "個数(&N)"});
  c->push_back({ControlKind::Button, D::kNumberOne, "1", "", kRow});
  c->push_back({ControlKind::SpinEdit, D::kNumber, "", "number of copies", kRow});
  c->push_back({ControlKind::Button, D::kNumberEval, "A", "", kRow});
}

ui::DialogTemplate MousePage() {
  ui::DialogTemplate t;
  t.id = D::kMousePage;
  AddRotateRows(&t.controls);
  t.controls.push_back({ControlKind::CheckBox, D::kMagnify, "倍率(&B)"});
  t.controls.push_back({ControlKind::CheckBox, D::kMagnifyCont, "連続(&C)", "", kRow});
  AddValueRow(&t.controls, {D::kMagXCheck, D::kMagXCopy, D::kMagXOne, D::kMagXSign, D::kMagnifyX,
                            D::kMagXEval, D::kMagXPick, "&X", "factor along X"}, "1");
  AddValueRow(&t.controls, {D::kMagYCheck, D::kMagYCopy, D::kMagYOne, D::kMagYSign, D::kMagnifyY,
                            D::kMagYEval, D::kMagYPick, "&Y", "factor along Y"}, "1");
  AddValueRow(&t.controls, {D::kMagZCheck, D::kMagZCopy, D::kMagZOne, D::kMagZSign, D::kMagnifyZ,
                            D::kMagZEval, D::kMagZPick, "&Z", "factor along Z"}, "1");
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::CheckBox, D::kLayerChange, "レイヤ変更(&L)"},
                        {ControlKind::EditCombo, D::kLayerNo, "", "layer", kRow},
                        {ControlKind::Button, D::kLayerFree, "*", "the first free layer", kRow},
                        {ControlKind::Button, D::kLayerPick, "図面", "the layer of a figure",
                         kRow | kOwner},
                        {ControlKind::CheckBox, D::kLayerCont, "連続(&M)", "", kRow},
                    });
  AddGroupRows(&t.controls, "連続(&F)");
  t.controls.push_back({ControlKind::CheckBox, D::kDrag, "ドラッギング(&D)"});
  return t;
}

ui::DialogTemplate SeriesPage() {
  ui::DialogTemplate t;
  t.id = D::kSeriesPage;
  AddSpacingRows(&t.controls);
  AddRotateRows(&t.controls);
  AddNumberRow(&t.controls);
  AddGroupRows(&t.controls, "連続(&R)");
  return t;
}

ui::DialogTemplate ArrayPage() {
  ui::DialogTemplate t;
  t.id = D::kArrayPage;
  AddSpacingRows(&t.controls);
  t.controls.push_back({ControlKind::Label, -1, "個数(&N)"});
  AddValueRow(&t.controls, {D::kNumXCheck, D::kNumXCopy, D::kNumXOne, 0, D::kNumberX, D::kNumXEval,
                            D::kNumXPick, "&X", "copies along X"}, "1");
  AddValueRow(&t.controls, {D::kNumYCheck, D::kNumYCopy, D::kNumYOne, 0, D::kNumberY, D::kNumYEval,
                            D::kNumYPick, "&Y", "rows along Y"}, "1");
  AddValueRow(&t.controls, {D::kNumZCheck, D::kNumZCopy, D::kNumZOne, 0, D::kNumberZ, D::kNumZEval,
                            D::kNumZPick, "&Z", "layers along Z"}, "1");
  // The "0" buttons of the counts stand before their "1".
  for (auto [one, zero] : {std::pair{D::kNumXOne, D::kNumXZero}, std::pair{D::kNumYOne, D::kNumYZero},
                           std::pair{D::kNumZOne, D::kNumZZero}}) {
    // The search is repeated for each pair because inserting into the vector invalidates earlier
    // iterators. It relies on the "1" button having been added above; otherwise the new button
    // would land at the end of the page.
    auto at = std::find_if(t.controls.begin(), t.controls.end(),
                           [one = one](const ControlDecl& c) { return c.id == one; });
    // The X row then reads: check box, "=", "0", "1", the field, "A", pick.
    t.controls.insert(at, {ControlKind::Button, zero, "0", "", kRow});
  }
  AddGroupRows(&t.controls, "連続(&R)");
  return t;
}

ui::DialogTemplate RotatePage() {
  ui::DialogTemplate t;
  t.id = D::kRotatePage;
  t.controls = {
      {ControlKind::GroupBegin, -1, "回転軸"},
      {ControlKind::Radio, D::kAxisX, "&X"},
      {ControlKind::Radio, D::kAxisY, "&Y", "", kRow},
      {ControlKind::Radio, D::kAxisZ, "&Z", "", kRow},
      {ControlKind::Radio, D::kAxisPlane, "作業平面(&W)", "", kRow},
      {ControlKind::Radio, D::kAxisFree, "自由(&F)", "", kRow},
      {ControlKind::GroupEnd, -1, ""},
      {ControlKind::Label, -1, "角度(&A)"},
      {ControlKind::Button, D::kRotAngleSign, "+-", "", kRow},
      {ControlKind::SpinEdit, D::kRotAngle, "", "angle between neighbouring copies", kRow},
      {ControlKind::Button, D::kRotAngleEval, "A", "", kRow},
      {ControlKind::Button, D::kRotAnglePick, "図面", "measure the angle", kRow | kOwner},
  };
  AddNumberRow(&t.controls);
  AddGroupRows(&t.controls, "連続(&R)");
  return t;
}

// The frame around the pages: it holds the tab control and the two closing buttons, whose ids 1
// and 2 are the usual dialog results for OK and Cancel.
const ui::DialogTemplate& SheetTemplate() {
  static const ui::DialogTemplate kTemplate{
      D::kTemplateId,
      "複写(3D)",
      {
          {ControlKind::Picture, D::kTabs, "", "the pages of the copy modes", 0, 64, 26},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
      }};
  return kTemplate;
}

constexpr draw::GroupRowIds kGroupRow{D::kGroupCheck, D::kGroupNo, D::kGroupFree, D::kGroupPick,
                                      D::kGroupCont};
// Indexed by nAxis. A table is needed because the ids do not run in axis order: the work plane
// (axis 3) is 1607 and the free axis (axis 4) is 1606.
constexpr int kRotateRadios[5] = {D::kAxisX, D::kAxisY, D::kAxisZ, D::kAxisPlane, D::kAxisFree};

}  // namespace

const std::vector<const ui::DialogTemplate*>& Copy3DDialogTemplates() {
  // Both objects are static because the list holds pointers into kPages and to the sheet template,
  // which must stay valid after the call. kPages has to be declared before the list that points
  // into it.
  static const std::array<ui::DialogTemplate, 4> kPages{MousePage(), SeriesPage(), ArrayPage(),
                                                        RotatePage()};
  static const std::vector<const ui::DialogTemplate*> list{&SheetTemplate(), &kPages[0], &kPages[1],
                                                           &kPages[2], &kPages[3]};
  return list;
}

// ----- Settings

std::vector<draw::SettingBinding> Copy3DSettings::Bindings() {
  // The entries point at the members of this very object, so the list must not be used after the
  // object is gone, nor with a copy of it. The defaults repeat the member initialisers in the
  // header; change both together.
  return {
      {"nMode", &nMode, 0},
      {"bDrag", &bDrag, 1},
      {"OffsetX", &OffsetX, 0},
      {"OffsetY", &OffsetY, 0},
      {"OffsetZ", &OffsetZ, 0},
      {"bOffset", &bOffset, 1},
      {"bOffsetXCheck", &bOffsetXCheck, 1},
      {"bOffsetYCheck", &bOffsetYCheck, 1},
      {"bOffsetZCheck", &bOffsetZCheck, 1},
      {"IncrementOffsetX", &IncrementOffsetX, 1},
      {"IncrementOffsetY", &IncrementOffsetY, 1},
      {"IncrementOffsetZ", &IncrementOffsetZ, 1},
      {"nAxis", &nAxis, 2},
      {"bRotate", &bRotate, 0},
      {"Angle", &Angle, 0},
      {"bRotateCont", &bRotateCont, 0},
      {"IncrementAngle", &IncrementAngle, 1},
      {"Number", &Number, 1},
      {"IncrementN", &IncrementN, 1},
      {"NumberX", &NumberX, 1},
      {"NumberY", &NumberY, 1},
      {"NumberZ", &NumberZ, 1},
      {"bNumXCheck", &bNumXCheck, 1},
      {"bNumYCheck", &bNumYCheck, 1},
      {"bNumZCheck", &bNumZCheck, 1},
      {"IncrementNX", &IncrementNX, 1},
      {"IncrementNY", &IncrementNY, 1},
      {"IncrementNZ", &IncrementNZ, 1},
      {"bMagnify", &bMagnify, 0},
      {"MagnifyX", &MagnifyX, 1},
      {"MagnifyY", &MagnifyY, 1},
      {"MagnifyZ", &MagnifyZ, 1},
      {"bMagnifyCont", &bMagnifyCont, 0},
      {"bMagXCheck", &bMagXCheck, 0},
      {"bMagYCheck", &bMagYCheck, 0},
      {"bMagZCheck", &bMagZCheck, 0},
      {"IncrementMagnifyX", &IncrementMagnifyX, 1},
      {"IncrementMagnifyY", &IncrementMagnifyY, 1},
      {"IncrementMagnifyZ", &IncrementMagnifyZ, 1},
      {"GroupChange", &GroupChange, 0},
      {"GroupNo", &GroupNo, 1},
      {"GroupContinue", &GroupContinue, 0},
      {"GroupEach", &GroupEach, 0},
      {"IncrementGroup", &IncrementGroup, 1},
      {"LayerChange", &LayerChange, 0},
      {"LayerNo", &LayerNo, 1},
      {"LayerContinue", &LayerContinue, 0},
      {"IncrementLayer", &IncrementLayer, 1},
  };
}

// The values and check marks of this object stay as they were, so a cancelled dialog can pass on
// its steps without its edits.
void Copy3DSettings::TakeStepsAndMode(const Copy3DSettings& from) {
  nMode = from.nMode;
  IncrementOffsetX = from.IncrementOffsetX;
  IncrementOffsetY = from.IncrementOffsetY;
  IncrementOffsetZ = from.IncrementOffsetZ;
  IncrementAngle = from.IncrementAngle;
  IncrementN = from.IncrementN;
  IncrementNX = from.IncrementNX;
  IncrementNY = from.IncrementNY;
  IncrementNZ = from.IncrementNZ;
  IncrementMagnifyX = from.IncrementMagnifyX;
  IncrementMagnifyY = from.IncrementMagnifyY;
  IncrementMagnifyZ = from.IncrementMagnifyZ;
  IncrementGroup = from.IncrementGroup;
  IncrementLayer = from.IncrementLayer;
}

// Mode and axis are choices, so a bad one falls back to a default instead of the nearest: mode 7
// becomes 0, not 3. Quantities move to the nearest end: layer 300 becomes 255 and a count of -2
// becomes 0. Counts have no upper limit here, and the steps are not touched.
void Copy3DSettings::Clamp() {
  if (nMode < 0 || nMode > 3) nMode = 0;
  if (nAxis < 0 || nAxis > 4) nAxis = 2;
  LayerNo = std::clamp(LayerNo, 1, kMaxLayer);
  GroupNo = std::clamp(GroupNo, 0, kMaxGroup);
  Number = std::max(Number, 0);
  NumberX = std::max(NumberX, 0);
  NumberY = std::max(NumberY, 0);
  NumberZ = std::max(NumberZ, 0);
}

// ----- Pages

class CCopy3DDlg::Page : public ui::DialogModel {
 public:
  // The index decides which controls the page may touch and must fit the template passed with it.
  // The owner is not owned by the page; it outlives the page because it holds the page objects
  // itself.
  Page(int index, const ui::DialogTemplate& t, CCopy3DDlg* owner)
      : ui::DialogModel(t), index_(index), owner_(owner) {}

  // Values into the controls (save false) or back (save true; false when a
  // number does not read or lies outside its range: the page then stays).
  bool Exchange(bool save, Copy3DSettings& v) {
    // The order of the operands below matters. In "ok && f()" the step f is skipped once something
    // has failed, while in "f() && ok" it still runs, so its check marks and steps are taken. A
    // failed save therefore leaves v partly updated; nothing is rolled back.
    bool ok = true;
    ExchangeCheck(save, kGroupCheck, &v.GroupChange);
    ExchangeCheck(save, kGroupCont, &v.GroupContinue);
    ExchangeCheck(save, kGroupEach, &v.GroupEach);
    // A group number is checked only when it is to be used; a pick about
    // to replace it is not held up by it.
    if (save && Checked(kGroupCheck) && owner_->pick == Copy3DPick::kNone)
      ok = ok && ExchangeIntRange(save, kGroupNo, &v.GroupNo, 0, kMaxGroup);
    else
      ok = ok && ExchangeInt(save, kGroupNo, &v.GroupNo);
    // The user's step lives in the spin state and not in the text, so it is taken even if the
    // number itself did not read.
    if (save) v.IncrementGroup = Spin(kGroupNo).int_step;
    // The index must be tested before any control other than the group row is touched, since the
    // same id can be a different control on another page.
    switch (index_) {
      case 0:
        ok = ExchangeRotation(save, v) && ok;
        ExchangeCheck(save, kDrag, &v.bDrag);
        ExchangeCheck(save, kMagnify, &v.bMagnify);
        ExchangeCheck(save, kMagnifyCont, &v.bMagnifyCont);
        ExchangeCheck(save, kMagXCheck, &v.bMagXCheck);
        ExchangeCheck(save, kMagYCheck, &v.bMagYCheck);
        ExchangeCheck(save, kMagZCheck, &v.bMagZCheck);
        ExchangeCheck(save, kLayerChange, &v.LayerChange);
        ExchangeCheck(save, kLayerCont, &v.LayerContinue);
        ok = ok && ExchangeDouble(save, kMagnifyX, &v.MagnifyX);
        ok = ok && ExchangeDouble(save, kMagnifyY, &v.MagnifyY);
        ok = ok && ExchangeDouble(save, kMagnifyZ, &v.MagnifyZ);
        if (save) {
          v.IncrementMagnifyX = Spin(kMagnifyX).real_step;
          v.IncrementMagnifyY = Spin(kMagnifyY).real_step;
          v.IncrementMagnifyZ = Spin(kMagnifyZ).real_step;
          // Comes last, so a bad factor is reported before a bad layer and there is at most one
          // refusal at a time.
          ok = ok && TakeLayer(v);
        } else {
          // List rows count from 0 and layers from 1: layer 12 selects row 11 and shows "12:" with
          // its name. The clamp keeps both the row and the index into layer_names in range even if
          // values was never passed through Clamp.
          const int layer = std::clamp(v.LayerNo, 1, kMaxLayer);
          SetSelection(kLayerNo, layer - 1);
          SetText(kLayerNo, LayerItem(layer));
        }
        break;
      case 1:
      case 2:
        // Called before ok is looked at, so the spacing marks and steps are taken even when the
        // group number was refused.
        ok = ExchangeSpacing(save, v) && ok;
        if (index_ == 1) {
          ok = ExchangeRotation(save, v) && ok;
          // Number is shared with the rotation page, so a count entered on one shows on the other
          // once that page is filled.
          ok = ok && ExchangeInt(save, kNumber, &v.Number);
          if (save) v.IncrementN = Spin(kNumber).int_step;
        } else {
          ExchangeCheck(save, kNumXCheck, &v.bNumXCheck);
          ExchangeCheck(save, kNumYCheck, &v.bNumYCheck);
          ExchangeCheck(save, kNumZCheck, &v.bNumZCheck);
          ok = ok && ExchangeInt(save, kNumberX, &v.NumberX);
          ok = ok && ExchangeInt(save, kNumberY, &v.NumberY);
          ok = ok && ExchangeInt(save, kNumberZ, &v.NumberZ);
          if (save) {
            v.IncrementNX = Spin(kNumberX).int_step;
            v.IncrementNY = Spin(kNumberY).int_step;
            v.IncrementNZ = Spin(kNumberZ).int_step;
          }
        }
        break;
      default:
        if (save) {
          // If no radio button is marked, nAxis keeps its earlier value.
          for (int a = 0; a < 5; ++a)
            if (Checked(kRotateRadios[a])) v.nAxis = a;
        } else {
          // Marks the button matching nAxis and clears the rest; this is the one page that can
          // show axis 4.
          for (int a = 0; a < 5; ++a) SetChecked(kRotateRadios[a], v.nAxis == a);
        }
        // The same member as the angle of the mouse and series pages, though the control has
        // another id here. Its step is shared as well.
        ok = ok && ExchangeDouble(save, kRotAngle, &v.Angle);
        ok = ok && ExchangeInt(save, kNumber, &v.Number);
        if (save) {
          v.IncrementAngle = Spin(kRotAngle).real_step;
          v.IncrementN = Spin(kNumber).int_step;
        }
        break;
    }
    return ok;
  }

  // The spin steps of the page's fields (Cancel keeps them).
  void TakeSteps(Copy3DSettings& v) {
    // Reads spin states and no text, so it cannot fail on a half-typed number. The conditions name
    // the pages whose templates contain each field and must follow any change to the templates and
    // to SetUp.
    v.IncrementGroup = Spin(kGroupNo).int_step;
    if (index_ == 0 || index_ == 1) v.IncrementAngle = Spin(kAngle).real_step;
    if (index_ == 0) {
      v.IncrementMagnifyX = Spin(kMagnifyX).real_step;
      v.IncrementMagnifyY = Spin(kMagnifyY).real_step;
      v.IncrementMagnifyZ = Spin(kMagnifyZ).real_step;
    }
    if (index_ == 1 || index_ == 2) {
      v.IncrementOffsetX = Spin(kOffsetX).real_step;
      v.IncrementOffsetY = Spin(kOffsetY).real_step;
      v.IncrementOffsetZ = Spin(kOffsetZ).real_step;
    }
    if (index_ == 1 || index_ == 3) v.IncrementN = Spin(kNumber).int_step;
    if (index_ == 2) {
      v.IncrementNX = Spin(kNumberX).int_step;
      v.IncrementNY = Spin(kNumberY).int_step;
      v.IncrementNZ = Spin(kNumberZ).int_step;
    }
    if (index_ == 3) v.IncrementAngle = Spin(kRotAngle).real_step;
  }

  // Runs once per opening, after Open and before the page is first filled: the lists must have
  // their rows before Exchange selects one, and the fields their value types before numbers go in.
  void SetUp(const Copy3DSettings& v) {
    ui::SpinEditState& g = Spin(kGroupNo);
    g.SetValueType(ui::kSpinInteger);
    g.int_step = v.IncrementGroup;
    std::vector<draw::RealField> reals;
    std::vector<std::pair<int, int>> ints;
    switch (index_) {
      case 0: {
        // Each entry gives a field, its starting step and the template list that suits its unit:
        // angle, rate or length.
        reals = {{kAngle, v.IncrementAngle, draw::kAngleTemplates},
                 {kMagnifyX, v.IncrementMagnifyX, draw::kRateTemplates},
                 {kMagnifyY, v.IncrementMagnifyY, draw::kRateTemplates},
                 {kMagnifyZ, v.IncrementMagnifyZ, draw::kRateTemplates}};
        SetItems(kAxisList, AxisItems());
        std::vector<std::string> items;
        // Starts at 1 so that row n - 1 is layer n, as Exchange assumes. The names are copied into
        // the list here, so layer_names must be filled before the dialog opens.
        for (int n = 1; n <= kMaxLayer; ++n) items.push_back(LayerItem(n));
        SetItems(kLayerNo, items);
        // The factors' pick buttons have nothing to measure.
        for (int id : {kMagXPick, kMagYPick, kMagZPick}) SetVisible(id, false);
        break;
      }
      case 1:
      case 2:
        reals = {{kOffsetX, v.IncrementOffsetX, draw::kLengthTemplates},
                 {kOffsetY, v.IncrementOffsetY, draw::kLengthTemplates},
                 {kOffsetZ, v.IncrementOffsetZ, draw::kLengthTemplates}};
        if (index_ == 1) {
          reals.push_back({kAngle, v.IncrementAngle, draw::kAngleTemplates});
          SetItems(kAxisList, AxisItems());
          ints = {{kNumber, v.IncrementN}};
        } else {
          ints = {{kNumberX, v.IncrementNX}, {kNumberY, v.IncrementNY}, {kNumberZ, v.IncrementNZ}};
          // OnCommand has no branch for these three buttons, which exist only because AddValueRow
          // adds a pick button to every row.
          for (int id : {kNumXPick, kNumYPick, kNumZPick}) SetVisible(id, false);
        }
        break;
      default:
        reals = {{kRotAngle, v.IncrementAngle, draw::kAngleTemplates}};
        ints = {{kNumber, v.IncrementN}};
        break;
    }
    draw::SetUpRealFields(*this, reals);
    // Counts take whole numbers and so stay out of the list given to SetUpRealFields.
    for (auto [id, step] : ints) {
      ui::SpinEditState& s = Spin(id);
      s.SetValueType(ui::kSpinInteger);
      s.int_step = step;
    }
  }

 protected:
  void OnCommand(int id) override {
    // In these tables an entry lists the field, its "=" button, the field that "=" copies from,
    // then the "0", "+-" and "A" buttons. A 0 stands for a button the row does not have or that is
    // handled separately below.
    static const draw::FieldButtons kAngleRow[] = {{kAngle, 0, 0, kAngleZero, kAngleSign, kAngleEval}};
    // "=" on the X row takes the Y value, while the Y and Z rows take the X value; the spacing and
    // count tables follow the same pattern. The "0" column is empty because factors have a "1"
    // button, handled below.
    static const draw::FieldButtons kFactorRows[] = {
        {kMagnifyX, kMagXCopy, kMagnifyY, 0, kMagXSign, kMagXEval},
        {kMagnifyY, kMagYCopy, kMagnifyX, 0, kMagYSign, kMagYEval},
        {kMagnifyZ, kMagZCopy, kMagnifyX, 0, kMagZSign, kMagZEval}};
    static const draw::FieldButtons kSpacingRows[] = {
        {kOffsetX, kOffXCopy, kOffsetY, kOffXZero, kOffXSign, kOffXEval},
        {kOffsetY, kOffYCopy, kOffsetX, kOffYZero, kOffYSign, kOffYEval},
        {kOffsetZ, kOffZCopy, kOffsetX, kOffZZero, kOffZSign, kOffZEval}};
    // The "A" column is left empty although the buttons exist: the array branch below passes them
    // straight to EvaluateField.
    static const draw::FieldButtons kCountRows[] = {
        {kNumberX, kNumXCopy, kNumberY, kNumXZero, 0, 0},
        {kNumberY, kNumYCopy, kNumberX, kNumYZero, 0, 0},
        {kNumberZ, kNumZCopy, kNumberX, kNumZZero, 0, 0}};
    static const draw::FieldButtons kRotAngleRow[] = {
        {kRotAngle, 0, 0, 0, kRotAngleSign, kRotAngleEval}};
    // The group row is on all four pages with the same ids, so it is handled before the switch.
    if (id == kGroupFree) return draw::TakeFreeGroup(*this, owner_->doc, kGroupRow, true);
    if (id == kGroupPick) return owner_->PickFromDrawing(Copy3DPick::kGroup);
    // Ids are only unique within a page. For example, 1312 sets the X factor to 1 on the mouse
    // page but is the Z count's pick button on the array page, and 115 is a check box on the mouse
    // page but the angle pick on the rotation page.
    switch (index_) {
      case 0:
        if (id == kMagXOne) return UserSetText(kMagnifyX, "1");
        if (id == kMagYOne) return UserSetText(kMagnifyY, "1");
        if (id == kMagZOne) return UserSetText(kMagnifyZ, "1");
        // Nothing of the page is used after a pick: the dialog closes, and DestroyWindow deletes
        // the page objects.
        if (id == kAnglePick) return owner_->PickFromDrawing(Copy3DPick::kAngle);
        if (id == kLayerPick) return owner_->PickFromDrawing(Copy3DPick::kLayer);
        if (id == kLayerFree)
          return draw::TakeFreeLayer(*this, owner_->doc, kLayerNo, kLayerChange,
                                     owner_->layer_names);
        // PressFieldButton tells whether the id belonged to the table, so the factor rows are
        // tried only when the angle row did not match.
        if (!draw::PressFieldButton(*this, id, kAngleRow)) draw::PressFieldButton(*this, id, kFactorRows);
        break;
      case 1:
      case 2:
        if (id == kOffXPick) return owner_->PickFromDrawing(Copy3DPick::kOffsetX);
        if (id == kOffYPick) return owner_->PickFromDrawing(Copy3DPick::kOffsetY);
        if (id == kOffZPick) return owner_->PickFromDrawing(Copy3DPick::kOffsetZ);
        // Spacing rows are common to both pages and are tried before the buttons that differ.
        if (draw::PressFieldButton(*this, id, kSpacingRows)) return;
        if (index_ == 1) {
          if (id == kAnglePick) return owner_->PickFromDrawing(Copy3DPick::kAngle);
          if (id == kNumberOne) return UserSetText(kNumber, "1");
          if (id == kNumberEval) return draw::EvaluateField(*this, kNumber, true);
          draw::PressFieldButton(*this, id, kAngleRow);
        } else {
          if (id == kNumXOne) return UserSetText(kNumberX, "1");
          if (id == kNumYOne) return UserSetText(kNumberY, "1");
          if (id == kNumZOne) return UserSetText(kNumberZ, "1");
          if (id == kNumXEval) return draw::EvaluateField(*this, kNumberX, true);
          if (id == kNumYEval) return draw::EvaluateField(*this, kNumberY, true);
          if (id == kNumZEval) return draw::EvaluateField(*this, kNumberZ, true);
          draw::PressFieldButton(*this, id, kCountRows);
        }
        break;
      default:
        if (id == kRotAnglePick) return owner_->PickFromDrawing(Copy3DPick::kAngle);
        if (id == kNumberOne) return UserSetText(kNumber, "1");
        if (id == kNumberEval) return draw::EvaluateField(*this, kNumber, true);
        draw::PressFieldButton(*this, id, kRotAngleRow);
        break;
    }
  }

  // Editing a value turns on the option it belongs to, so that the entry takes effect without a
  // second click. This happens only while EditCheckOn allows it.
  void OnControlChanged(int id) override {
    if (!draw::EditCheckOn()) return;
    // The two boxes count only when they are switched on; clearing one leaves the group change as
    // it is.
    if (id == kGroupNo || ((id == kGroupCont || id == kGroupEach) && Checked(id)))
      SetChecked(kGroupCheck, true);
    // The rotation page is left out because it has no rotate box, and there the id of kRotateCont
    // belongs to a pick button.
    if (index_ == 0 || index_ == 1) {
      if (id == kAngle || (id == kRotateCont && Checked(kRotateCont))) SetChecked(kRotate, true);
    }
    if (index_ == 0) {
      if (id == kLayerNo || (id == kLayerCont && Checked(kLayerCont))) SetChecked(kLayerChange, true);
      const std::pair<int, int> factors[] = {
          {kMagnifyX, kMagXCheck}, {kMagnifyY, kMagYCheck}, {kMagnifyZ, kMagZCheck}};
      for (auto [field, check] : factors)
        if (id == field) SetChecked(check, true);
      // Editing the Y factor marks both the Y box and the magnification as a whole. Marking one of
      // the boxes by hand turns on the magnification too, but clearing it does not turn it off.
      if (id == kMagnifyX || id == kMagnifyY || id == kMagnifyZ ||
          ((id == kMagnifyCont || id == kMagXCheck || id == kMagYCheck || id == kMagZCheck) &&
           Checked(id)))
        SetChecked(kMagnify, true);
    } else if (index_ == 1 || index_ == 2) {
      // A spacing field marks its own box and the common one. Marking an X, Y or Z box by hand
      // changes nothing else here, unlike with the factors.
      const std::pair<int, int> spacings[] = {
          {kOffsetX, kOffXCheck}, {kOffsetY, kOffYCheck}, {kOffsetZ, kOffZCheck}};
      for (auto [field, check] : spacings) {
        if (id != field) continue;
        SetChecked(check, true);
        SetChecked(kOffset, true);
      }
      if (index_ == 2) {
        // The counts have no common check box, so just the row's own box is marked.
        const std::pair<int, int> counts[] = {
            {kNumberX, kNumXCheck}, {kNumberY, kNumYCheck}, {kNumberZ, kNumZCheck}};
        for (auto [field, check] : counts)
          if (id == field) SetChecked(check, true);
      }
    }
  }

 private:
  // The rotation rows of the mouse and series pages: the axis list shows
  // the free axis as the work plane's.
  bool ExchangeRotation(bool save, Copy3DSettings& v) {
    ExchangeCheck(save, kRotate, &v.bRotate);
    ExchangeCheck(save, kRotateCont, &v.bRotateCont);
    if (save) {
      const int axis = Selection(kAxisList);
      // A list without a valid selection leaves nAxis unchanged.
      if (axis >= 0 && axis <= 3) v.nAxis = axis;
    } else {
      // Axis 4 is shown as 3, so leaving the page stores 3 in place of the free axis.
      SetSelection(kAxisList, std::clamp(v.nAxis, 0, 3));
    }
    const bool ok = ExchangeDouble(save, kAngle, &v.Angle);
    // Taken whether or not the angle could be read.
    if (save) v.IncrementAngle = Spin(kAngle).real_step;
    return ok;
  }

  bool ExchangeSpacing(bool save, Copy3DSettings& v) {
    ExchangeCheck(save, kOffset, &v.bOffset);
    ExchangeCheck(save, kOffXCheck, &v.bOffsetXCheck);
    ExchangeCheck(save, kOffYCheck, &v.bOffsetYCheck);
    ExchangeCheck(save, kOffZCheck, &v.bOffsetZCheck);
    // The three lengths are read in order up to the first that fails; those before it have already
    // been stored.
    bool ok = ExchangeDouble(save, kOffsetX, &v.OffsetX);
    ok = ok && ExchangeDouble(save, kOffsetY, &v.OffsetY);
    ok = ok && ExchangeDouble(save, kOffsetZ, &v.OffsetZ);
    if (save) {
      v.IncrementOffsetX = Spin(kOffsetX).real_step;
      v.IncrementOffsetY = Spin(kOffsetY).real_step;
      v.IncrementOffsetZ = Spin(kOffsetZ).real_step;
    }
    return ok;
  }

  // The layer typed or chosen ("12:name" or "12"); one outside 1-255 is
  // refused while the layer change is on and no pick replaces it.
  bool TakeLayer(Copy3DSettings& v) {
    // Works on the text and not on the selected row, because a number may be typed that was never
    // chosen from the list.
    const std::string text = Text(kLayerNo);
    const int layer = draw::LayerItemNumber(text);
    const bool checked = Checked(kLayerChange) && owner_->pick == Copy3DPick::kNone;
    if (layer < 1 || layer > kMaxLayer) {
      // With the layer change on, "300" is refused and the page stays. With it off, or with a pick
      // pending, the text is ignored and LayerNo keeps its last good value. The "255" in the
      // message must follow kMaxLayer.
      if (checked) return Refuse(kLayerNo, ui::kMsgIntegerRange, "1", "255");
      return true;
    }
    v.LayerNo = layer;
    return true;
  }

  // There is no range check here: callers must pass 1 to 255. A layer without a name gives just
  // its number and the colon, such as "12:".
  std::string LayerItem(int n) const {
    return std::to_string(n) + ":" + owner_->layer_names[static_cast<std::size_t>(n)];
  }

  // 0 mouse, 1 series, 2 array, 3 rotation: the same numbers as nMode and the tab order.
  int index_;
  CCopy3DDlg* owner_;
};

// ----- The dialog

CCopy3DDlg::CCopy3DDlg() : ui::CCommandDialog(SheetTemplate()) {
  // The top-left corner at the mouse cursor, kept on the screen.
  place_at_cursor = 0;
  // Declared before LoadPages can be called, so that the page templates are there to be found by
  // id.
  ui::DeclareDialogTemplates(&Copy3DDialogTemplates);
  // A false result from leave keeps the current page on show. Both hooks capture this, so the
  // dialog object must stay at its address.
  pages_.leave = [this](int index) { return TakeFromPage(index); };
  pages_.enter = [this](int index) { FillPage(index); };
}

// Defined here and not in the header because the unique_ptr members need the complete Page class
// to delete it.
CCopy3DDlg::~CCopy3DDlg() = default;

// The result is copied only when its size matches, so loaded_ holds either the full set in tab
// order or whatever it held before.
bool CCopy3DDlg::LoadPages() {
  const std::vector<const ui::DialogTemplate*> found =
      ui::LoadDialogTemplates(std::vector<int>(page_templates.begin(), page_templates.end()));
  if (found.size() != loaded_.size()) return false;
  std::copy(found.begin(), found.end(), loaded_.begin());
  return true;
}

// Null for an index outside 0 to 3, and also before OnInitDialog has made the pages or after
// DestroyWindow has deleted them; callers have to test for it.
ui::DialogModel* CCopy3DDlg::page(int index) {
  if (index < 0 || index > 3) return nullptr;
  return page_objects_[static_cast<std::size_t>(index)].get();
}

void CCopy3DDlg::OnInitDialog() {
  // The dialog object can be opened again after a pick. A request left over from last time would
  // switch off the group and layer range checks in Exchange.
  pick = Copy3DPick::kNone;
  pages_.Reset();
  // Testing the first entry is enough, since LoadPages fills all four or none. If the command has
  // already called it, the lookup is not repeated.
  if (!loaded_[0] && !LoadPages()) {
    // Never shown without its pages (the command checks before showing).
    EndDialog(2);
    return;
  }
  std::vector<std::string> tabs;
  // The tab captions are four consecutive message numbers, 43780 to 43783, in tab order.
  for (int i = 0; i < 4; ++i) tabs.emplace_back(platform::MessageText(kFirstTabText + i));
  pages_.SetTabs(tabs);
  for (int i = 0; i < 4; ++i) {
    auto& p = page_objects_[static_cast<std::size_t>(i)];
    // Replaces any page object left from an earlier opening.
    p = std::make_unique<Page>(i, *loaded_[static_cast<std::size_t>(i)], this);
    p->Open();
    p->SetUp(values);
  }
  // Comes last because showing a page fills it through the enter hook, which needs the page object
  // to exist and be set up. A mode outside 0 to 3 opens the mouse page.
  pages_.Show(values.nMode >= 0 && values.nMode <= 3 ? values.nMode : 0);
}

void CCopy3DDlg::FillPage(int index) {
  // The cast holds because page_objects_ contains nothing but Page objects. A missing page is
  // skipped.
  if (Page* p = static_cast<Page*>(page(index))) p->Exchange(false, values);
}

// A page that does not exist has nothing to save and must not block leaving, hence true.
bool CCopy3DDlg::TakeFromPage(int index) {
  Page* p = static_cast<Page*>(page(index));
  if (p == nullptr) return true;
  if (!p->Exchange(true, values)) return false;
  // The mode follows the page only after its values were accepted, so a refused page does not
  // change it.
  values.nMode = index;
  return true;
}

bool CCopy3DDlg::ExchangeData(bool save) {
  // Nothing to load here: pages are filled one at a time as they are shown.
  if (!save) return true;
  // Saves the current page alone through the leave hook; the others handed over their values when
  // the user left them. False keeps the dialog open.
  return pages_.LeaveCurrent();
}

void CCopy3DDlg::OnControlChanged(int id) {
  // This id is compared for the frame's own controls. The rotation page has a button with the same
  // number (1659), but its events go to the Page object.
  if (id == kTabs) pages_.OnTabChanged();
}

// The request is recorded through the pointer to pick, which Exchange and TakeLayer consult while
// saving, so a group or layer number out of range does not stop a pick.
void CCopy3DDlg::PickFromDrawing(Copy3DPick what) { draw::CloseToMeasure(*this, &pick, what); }

void CCopy3DDlg::DestroyWindow() {
  // Must run before the base class call and Reset below, while the current tab and its controls
  // can still be read. The test skips it when no window was made or no page was shown, as after a
  // failed OnInitDialog.
  if (window_exists() && pages_.current() >= 0) {
    // However the dialog closes, the tab and the spin steps of the page on
    // show are kept (OK has taken its values already).
    if (Page* p = static_cast<Page*>(page(pages_.current()))) {
      // The page on show is enough: other pages stored their steps in Exchange when they were
      // left.
      p->TakeSteps(values);
      values.nMode = pages_.current();
    }
    // There may be no application object, in which case the tab is kept in nMode but not written
    // to the profile.
    if (command::CommandApp* app = command::TheCommandApp())
      app->CommandProfile().WriteInt("COPY3D", "DialogPage", pages_.current());
  }
  ui::CCommandDialog::DestroyWindow();
  // The switcher is reset before the page objects go, so it does not keep a current page that no
  // longer exists. loaded_ is kept, and the next opening reuses the templates.
  pages_.Reset();
  for (auto& p : page_objects_) p.reset();
}

}  // namespace commands::model3d
