#include "commands/edit/copy_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/command_app.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

constexpr int kMaxLayer = 255;
constexpr int kMaxGroup = 65535;

using ui::ControlDecl;
using ui::ControlKind;
constexpr unsigned kRow = ui::kControlSameRow;
constexpr unsigned kOwner = ui::kControlOwnerDrawn;

using D = CCopyDlg;

void AddGroupAndClipRows(std::vector<ControlDecl>* c, int clip_poly_id) {
  c->push_back({ControlKind::CheckBox, D::kGroupCheck, "グループ変更(&G)"});
  c->push_back({ControlKind::SpinEdit, D::kGroupNo, "", "group number", kRow});
  c->push_back({ControlKind::Button, D::kGroupFree, "*", "the first free group number", kRow});
  c->push_back({ControlKind::Button, D::kGroupPick, "図面", "the group of a figure", kRow | kOwner});
  c->push_back({ControlKind::CheckBox, D::kGroupCont, "連続(&H)", "", kRow});
  c->push_back({ControlKind::CheckBox, D::kGroupEach, "個別(&Q)", "", kRow});
  c->push_back({ControlKind::CheckBox, D::kDrag, "ドラッギング(&D)"});
  c->push_back({ControlKind::CheckBox, D::kClipRect, "矩形クリップ(&R)", "", kRow});
  c->push_back({ControlKind::CheckBox, clip_poly_id, "多角形クリップ(&P)", "", kRow});
}

void AddIntervalRows(std::vector<ControlDecl>* c) {
  c->push_back({ControlKind::CheckBox, D::kOffset, "間隔(&D)"});
  c->push_back({ControlKind::CheckBox, D::kOffsetXCheck, "&X"});
  c->push_back({ControlKind::Button, D::kOffXCopy, "=", "", kRow});
  c->push_back({ControlKind::Button, D::kOffXZero, "0", "", kRow});
  c->push_back({ControlKind::Button, D::kOffXSign, "+-", "", kRow});
  c->push_back({ControlKind::SpinEdit, D::kOffsetX, "", "X interval", kRow});
  c->push_back({ControlKind::Button, D::kOffXEval, "A", "", kRow});
  c->push_back({ControlKind::Button, D::kOffXPick, "図面", "measure the X interval", kRow | kOwner});
  c->push_back({ControlKind::CheckBox, D::kOffsetYCheck, "&Y"});
  c->push_back({ControlKind::Button, D::kOffYCopy, "=", "", kRow});
  c->push_back({ControlKind::Button, D::kOffYZero, "0", "", kRow});
  c->push_back({ControlKind::Button, D::kOffYSign, "+-", "", kRow});
  c->push_back({ControlKind::SpinEdit, D::kOffsetY, "", "Y interval", kRow});
  c->push_back({ControlKind::Button, D::kOffYEval, "A", "", kRow});
  c->push_back({ControlKind::Button, D::kOffYPick, "図面", "measure the Y interval", kRow | kOwner});
}

const ui::DialogTemplate& PageTemplate(int index) {
  static const std::array<ui::DialogTemplate, 4> kPages = [] {
    std::array<ui::DialogTemplate, 4> t;
    // Drag.
    t[0].id = D::kMousePage;
    t[0].controls = {
        {ControlKind::CheckBox, D::kRotate, "回転(&K)"},
        {ControlKind::Button, D::kAngleZero, "0", "", kRow},
        {ControlKind::Button, D::kAngleSign, "+-", "", kRow},
        {ControlKind::SpinEdit, D::kAngle, "", "angle", kRow},
        {ControlKind::Button, D::kAngleEval, "A", "", kRow},
        {ControlKind::Button, D::kAnglePick, "図面", "measure the angle", kRow | kOwner},
        {ControlKind::CheckBox, D::kRotateCont, "連続(&J)", "", kRow},
        {ControlKind::CheckBox, D::kMagnify, "倍率(&B)"},
        {ControlKind::CheckBox, D::kMagnifyCont, "連続(&C)", "", kRow},
        {ControlKind::CheckBox, D::kMagX, "&X"},
        {ControlKind::Button, D::kMagXCopy, "=", "", kRow},
        {ControlKind::Button, D::kMagXOne, "1", "", kRow},
        {ControlKind::Button, D::kMagXSign, "+-", "", kRow},
        {ControlKind::SpinEdit, D::kMagnifyX, "", "X factor", kRow},
        {ControlKind::Button, D::kMagXEval, "A", "", kRow},
        {ControlKind::CheckBox, D::kMagY, "&Y"},
        {ControlKind::Button, D::kMagYCopy, "=", "", kRow},
        {ControlKind::Button, D::kMagYOne, "1", "", kRow},
        {ControlKind::Button, D::kMagYSign, "+-", "", kRow},
        {ControlKind::SpinEdit, D::kMagnifyY, "", "Y factor", kRow},
        {ControlKind::Button, D::kMagYEval, "A", "", kRow},
        {ControlKind::CheckBox, D::kLayerChange, "レイヤ変更(&L)"},
        {ControlKind::EditCombo, D::kLayerNo, "", "layer", kRow},
        {ControlKind::Button, D::kLayerFree, "*", "the first free layer", kRow},
        {ControlKind::Button, D::kLayerPick, "図面", "the layer of a figure", kRow | kOwner},
        {ControlKind::CheckBox, D::kLayerCont, "連続(&M)", "", kRow},
    };
    AddGroupAndClipRows(&t[0].controls, D::kClipPoly);
    // Series.
    t[1].id = D::kSeriesPage;
    AddIntervalRows(&t[1].controls);
    t[1].controls.push_back({ControlKind::Label, -1, "個数(&N)"});
    t[1].controls.push_back({ControlKind::Button, D::kNumberOne, "1", "", kRow});
    t[1].controls.push_back({ControlKind::SpinEdit, D::kNumber, "", "number of copies", kRow});
    t[1].controls.push_back({ControlKind::Button, D::kNumberEval, "A", "", kRow});
    AddGroupAndClipRows(&t[1].controls, D::kClipPoly);
    // Array.
    t[2].id = D::kArrayPage;
    AddIntervalRows(&t[2].controls);
    t[2].controls.insert(t[2].controls.end(),
                         {
                             {ControlKind::Label, -1, "個数(&N)"},
                             {ControlKind::CheckBox, D::kNumXCheck, "&X"},
                             {ControlKind::Button, D::kNumXCopy, "=", "", kRow},
                             {ControlKind::Button, D::kNumXZero, "0", "", kRow},
                             {ControlKind::Button, D::kNumXOne, "1", "", kRow},
                             {ControlKind::SpinEdit, D::kNumberX, "", "copies along X", kRow},
                             {ControlKind::Button, D::kNumXEval, "A", "", kRow},
                             {ControlKind::CheckBox, D::kNumYCheck, "&Y"},
                             {ControlKind::Button, D::kNumYCopy, "=", "", kRow},
                             {ControlKind::Button, D::kNumYZero, "0", "", kRow},
                             {ControlKind::Button, D::kNumYOne, "1", "", kRow},
                             {ControlKind::SpinEdit, D::kNumberY, "", "rows along Y", kRow},
                             {ControlKind::Button, D::kNumYEval, "A", "", kRow},
                         });
    AddGroupAndClipRows(&t[2].controls, D::kClipPoly);
    // Rotate.
    t[3].id = D::kRotatePage;
    t[3].controls = {
        {ControlKind::Label, -1, "角度(&A)"},
        {ControlKind::Button, D::kRotAngleSign, "+-", "", kRow},
        {ControlKind::SpinEdit, D::kRotAngle, "", "angle", kRow},
        {ControlKind::Button, D::kRotAngleEval, "A", "", kRow},
        {ControlKind::Button, D::kRotAnglePick, "図面", "measure the angle", kRow | kOwner},
        {ControlKind::Label, -1, "個数(&N)"},
        {ControlKind::Button, D::kNumberOne, "1", "", kRow},
        {ControlKind::SpinEdit, D::kNumber, "", "number of copies", kRow},
        {ControlKind::Button, D::kNumberEval, "A", "", kRow},
    };
    AddGroupAndClipRows(&t[3].controls, D::kClipPolyRotate);
    return t;
  }();
  return kPages[index];
}

const ui::DialogTemplate& SheetTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "複写";
    t.controls = {
        {ControlKind::Picture, D::kTabs, "", "the pages of the copy modes", 0, 60, 24},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

constexpr draw::GroupRowIds kGroupRow{D::kGroupCheck, D::kGroupNo, D::kGroupFree, D::kGroupPick,
                                      D::kGroupCont};

}  // namespace

// ----- Settings

std::vector<draw::SettingBinding> CopySettings::Bindings() {
  return {
      {"nMode", &nMode, 0},
      {"bDrag", &bDrag, 1},
      {"bClipRect", &bClipRect, 0},
      {"bClipPoly", &bClipPoly, 0},
      {"OffsetX", &OffsetX, 0},
      {"OffsetY", &OffsetY, 0},
      {"bOffset", &bOffset, 1},
      {"bOffsetXCheck", &bOffsetXCheck, 1},
      {"bOffsetYCheck", &bOffsetYCheck, 1},
      {"IncrementOffsetX", &IncrementOffsetX, 1},
      {"IncrementOffsetY", &IncrementOffsetY, 1},
      {"bRotate", &bRotate, 0},
      {"Angle", &Angle, 0},
      {"bRotateCont", &bRotateCont, 0},
      {"IncrementAngle", &IncrementAngle, 1},
      {"Number", &Number, 1},
      {"IncrementN", &IncrementN, 1},
      {"NumberX", &NumberX, 1},
      {"NumberY", &NumberY, 1},
      {"bNumXCheck", &bNumXCheck, 1},
      {"bNumYCheck", &bNumYCheck, 1},
      {"IncrementNX", &IncrementNX, 1},
      {"IncrementNY", &IncrementNY, 1},
      {"bMagnify", &bMagnify, 0},
      {"MagnifyX", &MagnifyX, 1},
      {"MagnifyY", &MagnifyY, 1},
      {"bMagnifyCont", &bMagnifyCont, 0},
      {"bMagXCheck", &bMagXCheck, 0},
      {"bMagYCheck", &bMagYCheck, 0},
      {"IncrementMagnifyX", &IncrementMagnifyX, 1},
      {"IncrementMagnifyY", &IncrementMagnifyY, 1},
      {"GroupChange", &GroupChange, 0},
      {"GroupNo", &GroupNo, 1},
      {"GroupContinue", &GroupContinue, 0},
      {"GroupEach", &GroupEach, 0},
      {"IncrementGroup", &IncrementGroup, 1},
      {"LayerChange", &LayerChange, 0},
      {"LayerNo", &LayerNo, 1},
      {"LayerContinue", &LayerContinue, 0},
      {"IncrementLayer", &IncrementLayer, 1},
      {"bFDAngle2Point", &bFDAngle2Point, 0},
  };
}

void CopySettings::Clamp() {
  if (nMode < 0 || nMode > 3) nMode = 0;
  LayerNo = std::clamp(LayerNo, 1, kMaxLayer);
  GroupNo = std::clamp(GroupNo, 0, kMaxGroup);
  Number = std::max(Number, 0);
  NumberX = std::max(NumberX, 0);
  NumberY = std::max(NumberY, 0);
}

// ----- Pages

class CCopyDlg::Page : public ui::DialogModel {
 public:
  Page(int index, CCopyDlg* owner) : ui::DialogModel(PageTemplate(index)), index_(index), owner_(owner) {}

  // Values into the controls (save false) or back (save true; false when a
  // number does not read, the page then stays).
  bool Exchange(bool save, CopySettings& v) {
    bool ok = true;
    ExchangeCheck(save, kDrag, &v.bDrag);
    ExchangeCheck(save, kClipRect, &v.bClipRect);
    ExchangeCheck(save, index_ == 3 ? kClipPolyRotate : kClipPoly, &v.bClipPoly);
    ExchangeCheck(save, kGroupCheck, &v.GroupChange);
    ExchangeCheck(save, kGroupCont, &v.GroupContinue);
    ExchangeCheck(save, kGroupEach, &v.GroupEach);
    ok = ok && ExchangeInt(save, kGroupNo, &v.GroupNo);
    if (save) v.IncrementGroup = Spin(kGroupNo).int_step;
    switch (index_) {
      case 0:
        ExchangeCheck(save, kRotate, &v.bRotate);
        ExchangeCheck(save, kRotateCont, &v.bRotateCont);
        ExchangeCheck(save, kMagnify, &v.bMagnify);
        ExchangeCheck(save, kMagnifyCont, &v.bMagnifyCont);
        ExchangeCheck(save, kMagX, &v.bMagXCheck);
        ExchangeCheck(save, kMagY, &v.bMagYCheck);
        ExchangeCheck(save, kLayerChange, &v.LayerChange);
        ExchangeCheck(save, kLayerCont, &v.LayerContinue);
        ok = ok && ExchangeDouble(save, kAngle, &v.Angle);
        ok = ok && ExchangeDouble(save, kMagnifyX, &v.MagnifyX);
        ok = ok && ExchangeDouble(save, kMagnifyY, &v.MagnifyY);
        if (save) {
          const int layer = draw::LayerItemNumber(Text(kLayerNo));
          if (!Text(kLayerNo).empty() && layer != -1) v.LayerNo = layer;
          v.IncrementAngle = Spin(kAngle).real_step;
          v.IncrementMagnifyX = Spin(kMagnifyX).real_step;
          v.IncrementMagnifyY = Spin(kMagnifyY).real_step;
        } else {
          const int layer = std::clamp(v.LayerNo, 1, kMaxLayer);
          SetSelection(kLayerNo, layer - 1);
          SetText(kLayerNo, LayerItem(layer));
        }
        break;
      case 1:
      case 2:
        ExchangeCheck(save, kOffset, &v.bOffset);
        ExchangeCheck(save, kOffsetXCheck, &v.bOffsetXCheck);
        ExchangeCheck(save, kOffsetYCheck, &v.bOffsetYCheck);
        ok = ok && ExchangeDouble(save, kOffsetX, &v.OffsetX);
        ok = ok && ExchangeDouble(save, kOffsetY, &v.OffsetY);
        if (index_ == 1) {
          ok = ok && ExchangeInt(save, kNumber, &v.Number);
        } else {
          ExchangeCheck(save, kNumXCheck, &v.bNumXCheck);
          ExchangeCheck(save, kNumYCheck, &v.bNumYCheck);
          ok = ok && ExchangeInt(save, kNumberX, &v.NumberX);
          ok = ok && ExchangeInt(save, kNumberY, &v.NumberY);
        }
        if (save) {
          v.IncrementOffsetX = Spin(kOffsetX).real_step;
          v.IncrementOffsetY = Spin(kOffsetY).real_step;
          if (index_ == 1) {
            v.IncrementN = Spin(kNumber).int_step;
          } else {
            v.IncrementNX = Spin(kNumberX).int_step;
            v.IncrementNY = Spin(kNumberY).int_step;
          }
        }
        break;
      default:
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

  void SetUp(const CopySettings& v) {
    SetVisible(index_ == 3 ? kClipPolyRotate : kClipPoly, false);
    ui::SpinEditState& g = Spin(kGroupNo);
    g.SetValueType(ui::kSpinInteger);
    g.int_step = v.IncrementGroup;
    switch (index_) {
      case 0: {
        const draw::RealField fields[] = {{kAngle, v.IncrementAngle, draw::kAngleTemplates},
                                          {kMagnifyX, v.IncrementMagnifyX, 0},
                                          {kMagnifyY, v.IncrementMagnifyY, 0}};
        draw::SetUpRealFields(*this, fields);
        std::vector<std::string> items;
        for (int n = 1; n <= kMaxLayer; ++n) items.push_back(LayerItem(n));
        SetItems(kLayerNo, items);
        break;
      }
      case 1:
      case 2: {
        const draw::RealField fields[] = {{kOffsetX, v.IncrementOffsetX, draw::kLengthTemplates},
                                          {kOffsetY, v.IncrementOffsetY, draw::kLengthTemplates}};
        draw::SetUpRealFields(*this, fields);
        for (auto [id, step] : index_ == 1 ? std::vector<std::pair<int, int>>{{kNumber, v.IncrementN}}
                                           : std::vector<std::pair<int, int>>{
                                                 {kNumberX, v.IncrementNX}, {kNumberY, v.IncrementNY}}) {
          ui::SpinEditState& s = Spin(id);
          s.SetValueType(ui::kSpinInteger);
          s.int_step = step;
        }
        break;
      }
      default: {
        const draw::RealField fields[] = {{kRotAngle, v.IncrementAngle, draw::kAngleTemplates}};
        draw::SetUpRealFields(*this, fields);
        ui::SpinEditState& s = Spin(kNumber);
        s.SetValueType(ui::kSpinInteger);
        s.int_step = v.IncrementN;
        break;
      }
    }
  }

 protected:
  void OnCommand(int id) override {
    static const draw::FieldButtons kMouseRows[] = {
        {kAngle, 0, 0, kAngleZero, kAngleSign, kAngleEval},
        {kMagnifyX, kMagXCopy, kMagnifyY, 0, kMagXSign, kMagXEval},
        {kMagnifyY, kMagYCopy, kMagnifyX, 0, kMagYSign, kMagYEval}};
    static const draw::FieldButtons kIntervalRows[] = {
        {kOffsetX, kOffXCopy, kOffsetY, kOffXZero, kOffXSign, kOffXEval},
        {kOffsetY, kOffYCopy, kOffsetX, kOffYZero, kOffYSign, kOffYEval}};
    static const draw::FieldButtons kArrayRows[] = {
        {kNumberX, kNumXCopy, kNumberY, kNumXZero, 0, kNumXEval},
        {kNumberY, kNumYCopy, kNumberX, kNumYZero, 0, kNumYEval}};
    static const draw::FieldButtons kRotateRows[] = {{kRotAngle, 0, 0, 0, kRotAngleSign, kRotAngleEval}};
    if (id == kGroupFree) {
      draw::TakeFreeGroup(*this, owner_->doc, kGroupRow, true);
      return;
    }
    if (id == kGroupPick) return owner_->PickFromDrawing(CopyPick::kGroup);
    switch (index_) {
      case 0:
        if (id == kMagXOne) return UserSetText(kMagnifyX, "1");
        if (id == kMagYOne) return UserSetText(kMagnifyY, "1");
        if (id == kAnglePick) return owner_->PickFromDrawing(CopyPick::kAngle);
        if (id == kLayerPick) return owner_->PickFromDrawing(CopyPick::kLayer);
        if (id == kLayerFree)
          return draw::TakeFreeLayer(*this, owner_->doc, kLayerNo, kLayerChange,
                                     owner_->layer_names);
        draw::PressFieldButton(*this, id, kMouseRows);
        break;
      case 1:
      case 2:
        if (id == kOffXPick) return owner_->PickFromDrawing(CopyPick::kDistanceX);
        if (id == kOffYPick) return owner_->PickFromDrawing(CopyPick::kDistanceY);
        if (index_ == 1 && id == kNumberOne) return UserSetText(kNumber, "1");
        if (index_ == 1 && id == kNumberEval) return draw::EvaluateField(*this, kNumber, true);
        if (index_ == 2 && id == kNumXOne) return UserSetText(kNumberX, "1");
        if (index_ == 2 && id == kNumYOne) return UserSetText(kNumberY, "1");
        if (draw::PressFieldButton(*this, id, kIntervalRows)) return;
        if (index_ == 2) draw::PressFieldButton(*this, id, kArrayRows);
        break;
      default:
        if (id == kRotAnglePick) return owner_->PickFromDrawing(CopyPick::kAngle);
        if (id == kNumberOne) return UserSetText(kNumber, "1");
        if (id == kNumberEval) return draw::EvaluateField(*this, kNumber, true);
        draw::PressFieldButton(*this, id, kRotateRows);
        break;
    }
  }

  void OnControlChanged(int id) override {
    // One clip box clears the other.
    const int poly = index_ == 3 ? kClipPolyRotate : kClipPoly;
    if (id == kClipRect && Checked(kClipRect)) SetChecked(poly, false);
    if (id == poly && Checked(poly)) SetChecked(kClipRect, false);
    if (!draw::EditCheckOn()) return;
    if (index_ == 0 && (id == kLayerNo || (id == kLayerCont && Checked(kLayerCont))))
      SetChecked(kLayerChange, true);
    if (id == kGroupNo || ((id == kGroupCont || id == kGroupEach) && Checked(id)))
      SetChecked(kGroupCheck, true);
  }

 private:
  std::string LayerItem(int n) const {
    return std::to_string(n) + ":" + owner_->layer_names[static_cast<std::size_t>(n)];
  }

  int index_;
  CCopyDlg* owner_;
};

// ----- The dialog

CCopyDlg::CCopyDlg() : ui::CCommandDialog(SheetTemplate()) {
  place_at_cursor = 0;
  for (int i = 0; i < 4; ++i) pages_objects_[static_cast<std::size_t>(i)] = std::make_unique<Page>(i, this);
  pages_.leave = [this](int index) { return LeavePage(index); };
  pages_.enter = [this](int index) { EnterPage(index); };
}

CCopyDlg::~CCopyDlg() = default;

ui::DialogModel& CCopyDlg::page(int index) {
  return *pages_objects_[static_cast<std::size_t>(std::clamp(index, 0, 3))];
}

void CCopyDlg::OnInitDialog() {
  pick = CopyPick::kNone;
  std::vector<std::string> tabs;
  for (int i = 0; i < 4; ++i) tabs.emplace_back(platform::MessageText(kFirstTabText + i));
  pages_.Reset();
  pages_.SetTabs(tabs);
  for (int i = 0; i < 4; ++i) {
    Page& p = *pages_objects_[static_cast<std::size_t>(i)];
    p.Open();
    p.SetUp(values);
  }
  pages_.Show(values.nMode >= 0 && values.nMode <= 3 ? values.nMode : 0);
}

void CCopyDlg::EnterPage(int index) {
  pages_objects_[static_cast<std::size_t>(std::clamp(index, 0, 3))]->Exchange(false, values);
}

bool CCopyDlg::LeavePage(int index) {
  if (index < 0 || index > 3) return true;
  if (!pages_objects_[static_cast<std::size_t>(index)]->Exchange(true, values)) return false;
  values.nMode = index;
  return true;
}

bool CCopyDlg::ExchangeData(bool save) {
  if (!save) return true;
  return pages_.LeaveCurrent();
}

void CCopyDlg::OnControlChanged(int id) {
  if (id == kTabs) pages_.OnTabChanged();
}

void CCopyDlg::PickFromDrawing(CopyPick what) { draw::CloseToMeasure(*this, &pick, what); }

void CCopyDlg::DestroyWindow() {
  if (pages_.current() >= 0) {
    if (command::CommandApp* app = command::TheCommandApp())
      app->CommandProfile().WriteInt("COPY", "DialogPage", pages_.current());
  }
  pages_.Reset();
  ui::CCommandDialog::DestroyWindow();
}

}  // namespace commands::edit
