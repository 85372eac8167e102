#include "app/environment_sheet.h"

#include <algorithm>
#include <vector>

#include "geometry/settings_values.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "ui/load_dialog_template.h"
#include "ui/spin.h"

namespace app {
namespace {

using K = ui::ControlKind;
using R = EnvironmentSettingsRecord;

// How a control meets its value in the copy.
enum class Bind {
  None,      // a control without a value (buttons, icons)
  Check,     // 0/1
  Inverted,  // ticked when the value is 0
  Int,
  Double,
  Text,
  Combo,     // the selected index
  Radio,     // first of `count` radio ids in a row: the index of the ticked one
  Minutes,   // seconds in the copy, whole minutes in the edit
};

struct Row {
  K kind;
  int id;
  const char* text;
  Bind bind = Bind::None;
  int R::*int_value = nullptr;
  double R::*double_value = nullptr;
  std::string R::*text_value = nullptr;
  std::vector<int> radios;  // the ids of a radio group
  std::vector<const char*> items;
  unsigned flags = 0;
};

Row Check(int id, const char* text, int R::*v) { return {K::CheckBox, id, text, Bind::Check, v}; }
Row Inv(int id, const char* text, int R::*v) { return {K::CheckBox, id, text, Bind::Inverted, v}; }
Row IntEdit(int id, const char* text, int R::*v) { return {K::Edit, id, text, Bind::Int, v}; }
Row SpinInt(int id, const char* text, int R::*v) { return {K::SpinEdit, id, text, Bind::Int, v}; }
Row DblEdit(int id, const char* text, double R::*v) {
  Row r{K::Edit, id, text, Bind::Double};
  r.double_value = v;
  return r;
}
Row TextEdit(int id, const char* text, std::string R::*v, K kind = K::Edit) {
  Row r{kind, id, text, Bind::Text};
  r.text_value = v;
  return r;
}
Row Combo(int id, const char* text, int R::*v, std::vector<const char*> items) {
  Row r{K::ComboBox, id, text, Bind::Combo, v};
  r.items = std::move(items);
  return r;
}
Row Radios(std::vector<int> ids, const char* group, int R::*v) {
  Row r{K::Radio, ids.front(), group, Bind::Radio, v};
  r.radios = std::move(ids);
  return r;
}
Row Button(int id, const char* text) { return {K::Button, id, text}; }

// The radio captions by id (the group rows carry the group's title).
const char* RadioText(int id) {
  switch (id) {
    case 218: return "線描画(&L)";
    case 219: return "図形選択(&S)";
    case 220: return "単一選択(&N)";
    case 221: return "複数選択(右クリックで終了)(&M)";
    case 1650: return "ひとつ戻る(&1)";
    case 1651: return "コマンドを終了する(&2)";
    case 125: return "横向き(&H)";
    case 126: return "縦向き(&V)";
    case 1644: return "随時、問い合わせる(&1)";
    case 1645: return "重複しない名前を自動で割当(&2)";
    case 1646: return "同じ名前をそのまま使う(&3)";
    case 1998: return "更新しない(&N)";
    case 1999: return "時間で更新(&T)";
    case 2000: return "再描画のたびに更新(&R)";
    case 1656: return "３Ｄ機能を使わない(&N)";
    case 1657: return "２Ｄ・３Ｄを切り替えて使う(&S)";
    case 1658: return "２Ｄ・３Ｄを同時に使う(&A)";
    case 1659: return "３Ｄだけ使う(&B)";
    case 2019: return "Zバッファ(&1)";
    case 2020: return "BSPリストプライオリティ(&2)";
    case 2021: return "OpenGL(&3)";
  }
  return "";
}

const std::vector<Row>& PageRows(int page) {
  static const std::vector<Row> kPages[kEnvironmentPageCount] = {
      {
          Radios({218, 219}, "初期状態で", &R::IdleSel),
          Radios({220, 221}, "図形選択", &R::MSelectInCmd),
          Check(222, "コマンド終了後 選択を保持(&H)", &R::KeepSel),
          Inv(226, "右クリックでポップアップ移動(&R)", &R::RButtonPMenu),
          Inv(228, "ダイアログ外クリックでOK(&O)", &R::DialogModal),
          Check(131, "コマンド実行中 次のコマンドを許可(&P)", &R::bExecCommand),
          Check(2010, "アイコンを押したら、即コマンド実行(&A)", &R::bExecDown),
          Check(2011, "ダイアログの非表示実行(&B)", &R::bNoDialogExec),
          Combo(2012, "（非表示操作：", &R::NoDialogExecButton, {"左クリック", "右クリック"}),
          Radios({1650, 1651}, "コマンド実行中のESCキー", &R::GCINEscapeBehavior),
          SpinInt(130, "検索範囲(ドット)(&T)", &R::SearchDot),
          SpinInt(132, "&UNDO回数(1-127)", &R::nUndoMax),
          [] {
            Row r{K::SpinEdit, 133, "&CTRL+クリック回転角", Bind::Double};
            r.double_value = &R::CtrlRAngle;
            return r;
          }(),
          Combo(1554, "ホイールクリック(&E)", &R::nWheelClick,
                {"なし", "拡大とパン", "パンニング", "属性指定"}),
          Combo(1555, "ホイール回転(&K)", &R::nWheelRotate,
                {"なし", "前表示", "ズーム", "スナップモード", "選択モード"}),
          Check(1195, "ホイールの回転を反転(&G)", &R::bWheelReverse),
          Check(1203, "ダイナミックパン(&Y)", &R::bPanDynamin),
          Check(129, "スナップ失敗で再入力(&I)", &R::StrictSnap),
          Check(1193, "シフトキーでスナップ(&F)", &R::bShiftSnap),
          Check(1211, "図形検索で厳密に距離を測定(&X)", &R::bSearchStrictDist),
          Check(1192, "絞込・除外選択を継続(&J)", &R::bKeepOptionSelect),
          Check(1206, "選択したデータを集める(&Q)", &R::bMoveSelectData),
          Check(1194, "選択時にクロスカーソル(&V)", &R::bSelectBigCross),
          Check(136, "右クリックで線分を切る(&Z)", &R::bCutRubberOnRightButton),
          Button(125, "&VEL-MORらしく"),
          Button(126, "&Windowsらしく"),
      },
      {
          Check(224, "選択図形のハイライト表示(&H)", &R::HighLight),
          Check(1173, "選択図形にマーカー表示(&M)", &R::DrawCtrlBoxAll),
          Check(1177, "ポリライン頂点にマーカー表示(&P)", &R::PolylineBoxDraw),
          Check(1174, "自由曲線ガイド表示(&G)", &R::bSplineMasterDraw),
          Check(1188, "ブロックを矩形で表示(&B)", &R::BlockRect),
          Check(1212, "シンボルを矩形で表示(&Y)", &R::bSymbolRect),
          Check(1210, "画像を矩形で表示(&I)", &R::bImageRect),
          // The copy already holds the inverted values of these three.
          Check(1211, "画像をきれいに表示(&A)", &R::ImageSlow),
          Check(1186, "円弧を線分で表示(&E)", &R::ArcLine),
          Check(1175, "VEL文字を表示時に線幅有効(&D)", &R::EnableFontWidth),
          Check(1178, "TrueTypeをVEL文字表示(&T)", &R::DrawTextVelFont),
          Check(1176, "塗りつぶし表示(&F)", &R::bFillPoly),
          Check(1204, "線をORで描画(&O)", &R::bDrawOR),
          Check(1205, "塗りつぶしをORで描画(&R)", &R::bPaintOR),
          Check(1207, "線種を印刷状態で表示(&U)", &R::bDrawPrintLineType),
          Check(1208, "線色を印刷状態で表示(&C)", &R::bDrawPrintLineColor),
          Check(1209, "線幅を印刷状態で表示(&W)", &R::bDrawPrintLineWidth),
          IntEdit(1184, "選択マーカー(&S)", &R::CtrlBoxSize),
          IntEdit(1185, "ポリラインマーカー(&N)", &R::PolylineBoxSize),
          IntEdit(137, "省略文字高さ(&J)", &R::FontHeightX),
          IntEdit(1187, "ドラッグ線本数(&K)", &R::nDragLine),
          IntEdit(1183, "3D表示の円分割数(&3)", &R::nDiv3DCircle),
          DblEdit(1192, "ズーム比率(&Z)", &R::ZoomRatio),
          DblEdit(1193, "パンニング比率(&Q)", &R::PanRatio),
          Check(139, "点を印刷サイズで表示(&L)", &R::PointSizeFree),
          Check(138, "TrueType文字幅はver3.1と同じ(&X)", &R::FontNoWidth),
          Check(135, "ビューの待避BMP作成(&V)", &R::bViewBackup),
      },
      {
          Check(1191, "点を印刷(&P)", &R::bPrintPoint),
          Check(1197, "白い線は印刷しない(&W)", &R::bPrintNoWhite),
          Check(1202, "線幅０は印刷しない(&0)", &R::bPrintNoWidth0),
          Check(1190, "円弧を線分で印刷(&A)", &R::bArcLinePr),
          Check(1200, "VEL文字を印刷時に線幅有効(&D)", &R::bFontWidthPr),
          Check(1568, "TrueTypeをVEL文字印刷(&T)", &R::bTextVelPr),
          Check(1199, "塗りつぶしを印刷(&F)", &R::bFillPolyPr),
          Check(1203, "線種定義を線分長に合わせる(&L)", &R::bLTypeFit),
          Check(1204, "線種の最後を延長して印刷(&E)", &R::bLTypeExtend),
          DblEdit(1552, "点サイズ(&S)", &R::PrintPointSize),
          [] {
            Row r = Combo(1553, "点タイプ(&Y)", &R::nPrintPointType, {});
            r.flags = ui::kControlOwnerDrawn;
            return r;
          }(),
          Check(1198, "グレー印刷で線は黒(&B)", &R::bDrawLineBlack),
      },
      {
          TextEdit(119, "図面枠ファイル名(&F)", &R::InitDrawing, K::EditCombo),
          Button(161, "参照(&R)"),
          TextEdit(160, "縮尺(&S) 1/", &R::ScaleText, K::EditCombo),
          Combo(162, "用紙(&P)", &R::PaperType,
                {"自由", "A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0", "B1", "B2", "B3", "B4",
                 "B5", "B6", "Letter", "Legal"}),
          DblEdit(130, "ｻｲｽﾞ： &X", &R::PaperWidth),
          DblEdit(163, "&Y", &R::PaperHeight),
          Radios({125, 126}, "方向：", &R::PaperDirection),
          Check(1181, "バックアップファイル作成(&B)", &R::AutoBackUp),
          Check(1180, "時間がきたら自動保存(&T)", &R::AutoSave),
          Check(1187, "コマンド実行前に自動保存(&C)", &R::AutoSaveCommand),
          Check(1185, "保存時にサムネイル作成(&M)", &R::bMakeThumbNailSaveAs),
          Check(1182, "起動時に図面なし(&N)", &R::bInitNoDoc),
          Check(1183, "最大表示で新規図面作成(&A)", &R::bInitMaximize),
          Check(1184, "読込時、リンクオブジェクトを検査(&K)", &R::bAutoLinkCheck),
          Check(1189, "図面を切替ても同じ書き込み属性(&E)", &R::bUseSameActiveDoc),
          TextEdit(1470, "バックアップファイル名(&D)", &R::BackupPre),
          Row{K::Edit, 1186, "自動保存の間隔(&I) (分)", Bind::Minutes, &R::AutoSaveTime},
          TextEdit(1188, "自動保存の場所(&L)", &R::TmpPath),
          Button(1310, "参照(&Q)"),
      },
      {
          Check(1201, "印刷時の設定でメタファイル作成(&P)", &R::bCopyByPrint),
          Check(1202, "すべて黒でメタファイル作成(&B)", &R::bCopyBlack),
          Check(1210, "クリップボードにコピーで基点指示(&C)", &R::bBasePointCopy),
          Inv(1203, "文字スタイルを図面ごとに保持(&A)", &R::bUseSysTextStyle),
          Radios({1644, 1645, 1646}, "同名スタイル読込時のオプション", &R::TextStyleConvertType),
          Check(1647, "ダイアログを表示(&E)", &R::TextStyleConvDialog),
          Check(1547, "ジャンプ実行時にダイアログ表示(&J)", &R::JumpRClickMenu),
          Check(1179, "寸法線 図面方向優先で作図(&D)", &R::DimDraft),
          Check(134, "IME自動切り替え(&I)", &R::AutoFepActivate),
          IntEdit(1471, "最近使ったフォントの表示数(&F)", &R::nMaxRecentFont),
          Radios({1998, 1999, 2000}, "外部参照ファイルの更新", &R::LinkUpdate),
          IntEdit(1470, "更新間隔(&V)： (分)", &R::LinkUpdateMinutes),
          Button(1332, "書込(&L)..."),
          Button(1333, "読込(&S)..."),
      },
      {
          Radios({1656, 1657, 1658, 1659}, "３次元機能", &R::nUse3d),
          Check(1660, "３次元図形を表示する(&D)", &R::View3D),
          Check(1662, "３次元図形を編集する(&E)", &R::Edit3D),
          Check(1661, "２次元図形を表示する(&F)", &R::View2D),
          Check(1663, "２次元図形を編集する(&G)", &R::Edit2D),
          Radios({2019, 2020, 2021}, "隠面除去表示", &R::nHideSurface),
          Inv(1039, "白黒表示(&W)", &R::bHSColor),
          Inv(1059, "裏面表示(&K)", &R::bHSBackface),
          Check(1078, "エッジ表示(&R)", &R::bBspEdgeLine),
          Check(1079, "線分表示(&L)", &R::bBspDispLine),
          Check(1671, "材質表示(&Z)", &R::UseMaterial),
      },
  };
  return kPages[page];
}

constexpr const char* kPageCaptions[kEnvironmentPageCount] = {"操作", "表示", "印刷",
                                                                "図面", "その他", "３次元"};

ui::DialogTemplate BuildPageTemplate(int page) {
  ui::DialogTemplate t{kEnvironmentPageTemplates[page], kPageCaptions[page], {}};
  for (const Row& row : PageRows(page)) {
    switch (row.kind) {
      case K::Radio:
        t.controls.push_back({K::GroupBegin, -1, row.text});
        for (int id : row.radios) t.controls.push_back({K::Radio, id, RadioText(id)});
        t.controls.push_back({K::GroupEnd, -1, ""});
        break;
      case K::Edit:
      case K::SpinEdit:
      case K::ComboBox:
      case K::EditCombo:
        t.controls.push_back({K::Label, -1, row.text});
        t.controls.push_back({row.kind, row.id, "", "", ui::kControlSameRow | row.flags, 10});
        break;
      default:
        t.controls.push_back({row.kind, row.id, row.text, "", row.flags});
    }
  }
  if (page == 3) t.controls.push_back({K::Picture, 165, "", "用紙の向き"});
  return t;
}

int RadioIndex(const ui::DialogModel& m, const Row& row) {
  for (std::size_t i = 0; i < row.radios.size(); ++i)
    if (m.Checked(row.radios[i])) return static_cast<int>(i);
  return -1;
}

const Row* RadioRowOf(int page, int id) {
  for (const Row& row : PageRows(page))
    if (row.kind == K::Radio && std::find(row.radios.begin(), row.radios.end(), id) != row.radios.end())
      return &row;
  return nullptr;
}

constexpr int kOperationPage = 0, kDocPage = 3, kThreeDPage = 5;
const ui::DialogTemplate& WriteSelectTemplate();

}  // namespace

const std::vector<const ui::DialogTemplate*>& EnvironmentSheetTemplates() {
  static const std::vector<const ui::DialogTemplate*> kTemplates = [] {
    std::vector<const ui::DialogTemplate*> list{&EnvironmentSheetTemplate(),
                                                &WriteSelectTemplate()};
    for (int i = 0; i < kEnvironmentPageCount; ++i) list.push_back(&EnvironmentPageTemplate(i));
    return list;
  }();
  return kTemplates;
}

const ui::DialogTemplate& EnvironmentPageTemplate(int index) {
  static const std::array<ui::DialogTemplate, kEnvironmentPageCount> kTemplates = [] {
    std::array<ui::DialogTemplate, kEnvironmentPageCount> t;
    for (int i = 0; i < kEnvironmentPageCount; ++i) t[i] = BuildPageTemplate(i);
    return t;
  }();
  return kTemplates[std::clamp(index, 0, kEnvironmentPageCount - 1)];
}

const ui::DialogTemplate& EnvironmentSheetTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t{kEnvironmentSheetTemplate, "環境設定", {}};
    t.height_units = 195;  // 222 x 195 dialog units
    for (const char* caption : kPageCaptions)
      t.controls.push_back({K::TabPage, kEnvironmentSheetTab, caption});
    t.controls.push_back({K::TabEnd, -1, ""});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

void EnvironmentSheetState::Load(const platform::Profile& profile) {
  page = profile.GetInt("SetEnv", "EnvDialogPage", page);
  for (int i = 0; i < 5; ++i)
    frame_drawings[i] = profile.GetString("SetEnv", "InitDrawList" + std::to_string(i + 1), "");
  search_dot_step = profile.GetInt("SetEnv", "SearchDotInc", 1);
  undo_step = profile.GetInt("SetEnv", "nUndoMaxInc", 1);
  angle_step = settings_values::ReadDouble(profile, "SetEnv", "CtrlRAngleInc", 1.0);
}

void EnvironmentSheetState::Save(platform::Profile& profile) const {
  profile.WriteInt("SetEnv", "EnvDialogPage", page);
  for (int i = 0; i < 5; ++i)
    profile.WriteString("SetEnv", "InitDrawList" + std::to_string(i + 1), frame_drawings[i]);
  profile.WriteInt("SetEnv", "SearchDotInc", search_dot_step);
  profile.WriteInt("SetEnv", "nUndoMaxInc", undo_step);
  profile.WriteString("SetEnv", "CtrlRAngleInc", settings_values::DoubleText(angle_step));
}

std::array<std::string, 5> UpdateFrameDrawingList(const std::array<std::string, 5>& list,
                                                  const std::string& name) {
  if (name.empty()) return list;
  int found = 4;
  for (int i = 4; i >= 0; --i) {
    if (platform::EqualsCp932NoCase(platform::Utf8ToCp932(list[i]),
                                    platform::Utf8ToCp932(name))) {
      found = i;
      break;
    }
  }
  std::array<std::string, 5> out = list;
  for (int i = found; i > 0; --i) out[i] = out[i - 1];
  out[0] = name;
  return out;
}

std::array<std::string, 8> PointTypeNames() {
  return {"なし", "点", "十字", "バツ", "円", "四角", "円と十字", "四角と十字"};
}

// --- Pages

EnvironmentPage::EnvironmentPage(int index, EnvironmentSettingsRecord* values,
                                 EnvironmentSheetState* state)
    : ui::DialogModel(EnvironmentPageTemplate(index)),
      index_(index),
      values_(values),
      state_(state) {
  for (const Row& row : PageRows(index)) {
    if (!row.items.empty()) {
      std::vector<std::string> items(row.items.begin(), row.items.end());
      SetItems(row.id, std::move(items));
    }
  }
  if (index == kOperationPage) {
    Spin(130).SetValueType(ui::kSpinInteger);
    Spin(132).SetValueType(ui::kSpinInteger);
    Spin(133).SetValueType(ui::kSpinReal);
    Spin(133).template_kind = 2;
  }
  if (index == 2) {
    std::vector<std::string> items;
    for (int i = 0; i < 8; ++i) items.push_back(std::to_string(i));
    SetItems(1553, std::move(items));
  }
  if (index == kDocPage) {
    std::vector<std::string> names;
    for (const std::string& name : state->frame_drawings)
      if (!name.empty()) names.push_back(name);
    SetItems(119, std::move(names));
    SetItems(160, {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000", "2000", "5000"});
  }
}

void EnvironmentPage::OnInitDialog() {
  if (index_ == kOperationPage) {
    // The steps as the sheet keeps them (read when it opened).
    Spin(130).int_step = state_->search_dot_step;
    Spin(132).int_step = state_->undo_step;
    Spin(133).real_step = state_->angle_step;
  }
  UpdateData(false);
  UpdateEnabling();
}

bool EnvironmentPage::ExchangeData(bool save) {
  filling_ = !save;
  R& v = *values_;
  for (const Row& row : PageRows(index_)) {
    switch (row.bind) {
      case Bind::None:
        break;
      case Bind::Check:
        ExchangeCheck(save, row.id, &(v.*row.int_value));
        break;
      case Bind::Inverted: {
        int shown = v.*row.int_value ? 0 : 1;
        ExchangeCheck(save, row.id, &shown);
        if (save) v.*row.int_value = shown ? 0 : 1;
        break;
      }
      case Bind::Int:
        if (!ExchangeInt(save, row.id, &(v.*row.int_value))) return filling_ = false;
        break;
      case Bind::Minutes: {
        int minutes = v.*row.int_value / 60;
        if (!ExchangeInt(save, row.id, &minutes)) return filling_ = false;
        if (save) v.*row.int_value = minutes * 60;
        break;
      }
      case Bind::Double:
        if (!ExchangeDouble(save, row.id, &(v.*row.double_value))) return filling_ = false;
        break;
      case Bind::Text:
        ExchangeText(save, row.id, &(v.*row.text_value));
        break;
      case Bind::Combo:
        if (save) {
          v.*row.int_value = Selection(row.id);
        } else {
          SetSelection(row.id, v.*row.int_value);
        }
        break;
      case Bind::Radio:
        if (save) {
          v.*row.int_value = RadioIndex(*this, row);
        } else {
          for (std::size_t i = 0; i < row.radios.size(); ++i)
            SetChecked(row.radios[i], static_cast<int>(i) == v.*row.int_value);
        }
        break;
    }
  }
  if (save && index_ == kOperationPage) {
    state_->search_dot_step = Spin(130).int_step;
    state_->undo_step = Spin(132).int_step;
    state_->angle_step = Spin(133).real_step;
  }
  filling_ = false;
  return true;
}

void EnvironmentPage::UpdateEnabling() {
  if (index_ == kOperationPage) SetEnabled(222, Checked(219));
  if (index_ == kDocPage) {
    const bool standard = values_->PaperType != 0;
    SetEnabled(125, standard);
    SetEnabled(126, standard);
    SetVisible(165, standard);
    SetText(165, values_->PaperDirection == 1 ? "133" : "134");
  }
  if (index_ == kThreeDPage) {
    const bool bsp = Checked(2020), gl = Checked(2021);
    SetEnabled(1078, bsp);
    SetEnabled(1079, bsp);
    SetEnabled(1671, gl);
  }
}

void EnvironmentPage::SetDirection(int direction) {
  UpdateData(true);
  values_->PaperDirection = direction;
  if (values_->PaperType != 0) {
    PaperSize paper = PaperSizeOfType(values_->PaperType);
    if (direction == 1) std::swap(paper.width, paper.height);
    values_->PaperWidth = paper.width;
    values_->PaperHeight = paper.height;
  }
  UpdateData(false);
  UpdateEnabling();
}

void EnvironmentPage::PaperChosen() {
  UpdateData(true);
  values_->PaperType = Selection(162);
  SetDirection(values_->PaperDirection);
}

void EnvironmentPage::OnCommand(int id) {
  if (index_ == 4 && (id == 1332 || id == 1333)) {
    if (file_action_) file_action_(id == 1332, PressedWithCtrl());
    return;
  }
  if (index_ == kOperationPage && (id == 125 || id == 126)) {
    UpdateData(true);
    const int windows = id == 126 ? 1 : 0;
    values_->IdleSel = values_->KeepSel = values_->MSelectInCmd = windows;
    // The two boxes are inverted: the preset ticks them for its own style.
    values_->RButtonPMenu = values_->DialogModal = windows;
    UpdateData(false);
    UpdateEnabling();
  }
}

void EnvironmentPage::OnControlChanged(int id) {
  if (const Row* group = RadioRowOf(index_, id); group && Checked(id)) {
    for (int other : group->radios)
      if (other != id) SetChecked(other, false);
  }
  if (index_ == kOperationPage) {
    if (id == 2011 && Checked(2011)) SetChecked(2010, true);
    if (id == 2010 && !Checked(2010)) SetChecked(2011, false);
    if (id == 218 || id == 219) UpdateEnabling();
  }
  if (index_ == kDocPage && !filling_) {
    if (id == 162) PaperChosen();
    if ((id == 125 || id == 126) && Checked(id)) SetDirection(id == 126 ? 1 : 0);
    if ((id == 130 || id == 163) && values_->PaperType != 0) {
      // Typing a size makes the paper a free one.
      values_->PaperType = 0;
      SetSelection(162, 0);
      UpdateEnabling();
    }
  }
  if (index_ == kThreeDPage && id >= 2019 && id <= 2021) UpdateEnabling();
}

// --- Dialog 355

namespace {
constexpr struct {
  int id;
  const char* text;
  int EnvironmentExportChoices::*value;
} kWriteChoices[] = {
    {1336, "キー割付とコマンド名称(&K)", &EnvironmentExportChoices::bWKeyAssign},
    {1337, "ポップアップメニューのレイアウト(&P)", &EnvironmentExportChoices::bWPopup},
    {185, "属性リスト(&Z)", &EnvironmentExportChoices::bWAttribList},
    {188, "MPP/MPWの読み書き設定(&M)", &EnvironmentExportChoices::bWMpwRW},
    {189, "DXF/DWGの読み書き設定(&D)", &EnvironmentExportChoices::bWDwgRW},
    {208, "ツールバーの設定(&T)", &EnvironmentExportChoices::bWToolBar},
    {209, "文字スタイルリスト(&S)", &EnvironmentExportChoices::bTextStyle},
};

const ui::DialogTemplate& WriteSelectTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t{kEnvironmentWriteSelectDialog, "書き込む環境の設定", {}};
    for (const auto& choice : kWriteChoices) t.controls.push_back({K::CheckBox, choice.id, choice.text});
    t.controls.push_back({K::Button, 1, "書き込み(&S)", "", ui::kControlDefault});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}
}  // namespace

CEnvWriteSelectDlg::CEnvWriteSelectDlg(const EnvironmentExportChoices& choices)
    : ui::CCommandDialog(WriteSelectTemplate()), choices_(choices) {}

bool CEnvWriteSelectDlg::ExchangeData(bool save) {
  for (const auto& choice : kWriteChoices) ExchangeCheck(save, choice.id, &(choices_.*choice.value));
  return true;
}

// --- The sheet

EnvironmentSheet::EnvironmentSheet(const EnvironmentSettingsRecord& values,
                                   platform::Profile* profile)
    : ui::CCommandDialog(EnvironmentSheetTemplate()), values_(values), profile_(profile) {
  place_at_cursor = 0;
  ui::DeclareDialogTemplates(&EnvironmentSheetTemplates);
  for (int i = 0; i < kEnvironmentPageCount; ++i)
    pages_[i] = std::make_unique<EnvironmentPage>(i, &values_, &state_);
  SetItems(kEnvironmentSheetTab, {std::begin(kPageCaptions), std::end(kPageCaptions)});
}

// The window shows the pages' controls, so it goes while the pages are
// still there.
EnvironmentSheet::~EnvironmentSheet() { DestroyWindow(); }

ui::DialogModel* EnvironmentSheet::TabPageModel(int tab_id, int index) {
  if (tab_id != kEnvironmentSheetTab || index < 0 || index >= kEnvironmentPageCount) return nullptr;
  return pages_[index].get();
}

void EnvironmentSheet::OnInitDialog() {
  if (profile_) state_.Load(*profile_);
  const int page = state_.page >= 0 && state_.page < kEnvironmentPageCount ? state_.page : 0;
  SetSelection(kEnvironmentSheetTab, page);
  ShowPage(page);
}

void EnvironmentSheet::TakeShownPage() {
  if (shown_ < 0) return;
  // A refused value has shown its message; the values before it are taken
  // and the switch or the closing goes on.
  pages_[shown_]->UpdateData(true);
  shown_ = -1;
}

void EnvironmentSheet::ShowPage(int index) {
  TakeShownPage();
  current_ = index;
  const int page = index >= 1 && index < kEnvironmentPageCount ? index : 0;
  shown_ = page;
  pages_[page]->Open();
}

void EnvironmentSheet::OnControlChanged(int id) {
  if (id == kEnvironmentSheetTab) ShowPage(Selection(kEnvironmentSheetTab));
}

void EnvironmentSheet::TakeValues() {
  TakeShownPage();
  state_.page = current_;
  state_.frame_drawings = UpdateFrameDrawingList(state_.frame_drawings, values_.InitDrawing);
  if (profile_) state_.Save(*profile_);
}

void EnvironmentSheet::Close(int result) {
  TakeValues();
  // Modeless, the sheet goes back to its command through the application.
  if (!modal() && window_exists()) {
    if (result == 1)
      ui::CCommandDialog::OnOK();
    else
      ui::CCommandDialog::OnCancel();
    return;
  }
  EndDialog(result);
}

void EnvironmentSheet::OnOK() { Close(1); }
void EnvironmentSheet::OnCancel() { Close(2); }

}  // namespace app
