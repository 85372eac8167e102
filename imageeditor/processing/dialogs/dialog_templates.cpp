/*
 * Declares the image menu's dialogs as tables of controls and keeps the numbered texts that go
 * with them. Make fills the template list through the helpers Buttons, Box and Field, and All
 * builds it once, on first use, and holds it from then on. Both template getters hand out
 * addresses inside that one list, so it must not change after it is built. The texts live apart in
 * a map of their own, so a text number may equal a control id without any link between them.
 */
#include "imageeditor/processing/dialogs/dialog_templates.h"

#include <map>

namespace imageeditor {
namespace {

using K = ui::ControlKind;
using ui::ControlDecl;
using ui::DialogTemplate;
// A control with this flag goes on the row of the control before it; one without it opens a new
// row. Reordering controls therefore also changes the rows.
constexpr unsigned kRow = ui::kControlSameRow;

// Adds the closing button row and is called after the other controls, because the blocks that
// assign t.controls as a whole would wipe out buttons added earlier. With a preview, the Preview
// button opens the row and OK joins it; without one, OK opens the row itself. The ok argument
// changes the label, while the id stays 1.
void Buttons(DialogTemplate& t, bool preview, const char* ok = "OK") {
  if (preview) t.controls.push_back({K::Button, 1212, "ﾌﾟﾚﾋﾞｭｰ(&P)"});
  t.controls.push_back({K::Button, 1, ok, "", ui::kControlDefault | (preview ? kRow : 0u)});
  t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", kRow});
  t.controls.push_back({K::Button, 57670, "ﾍﾙﾌﾟ(&H)", "", kRow});
}

// The preview box: 80 x 80 dialog units with a black frame.
ControlDecl Box() { return {K::Picture, 1019, "", "ﾌﾟﾚﾋﾞｭｰ", 0, 14, 9}; }

// Adds a caption and its spin edit as a pair. The flags go to the caption alone, since the edit
// follows on the same row in either case; kRow puts the whole pair beside the previous one. A
// range in the role is text and limits nothing here.
void Field(DialogTemplate& t, const char* label, int id, const char* role, unsigned flags = 0) {
  t.controls.push_back({K::Label, -1, label, "", flags});
  t.controls.push_back({K::SpinEdit, id, "", role, kRow, 6});
}

// Each block copies its finished template into the list, so a control added to t after push_back
// would be lost. The template ids must agree with ProcessingTemplate in the header. Control ids
// need to differ only within one template, apart from plain captions, which share -1.
std::vector<DialogTemplate> Make() {
  std::vector<DialogTemplate> all;
  {
    DialogTemplate t{120, "ﾘｻｲｽﾞ", {}};
    // The ampersand marks the access key. 640 x 350 already takes the 6, so 640 x 480 uses the 4;
    // a new size needs a key that is still free.
    t.controls = {{K::GroupBegin, -1, "ｻｲｽﾞ"},
                  {K::Radio, 102, "&320 x 200"},
                  {K::Radio, 103, "&640 x 350", "", kRow},
                  {K::Radio, 104, "6&40 x 480"},
                  {K::Radio, 105, "&800 x 600", "", kRow},
                  {K::Radio, 106, "&1024 x 768"},
                  {K::Radio, 107, "ｶｽﾀﾑ ｻｲｽﾞ(&U):"},
                  {K::Edit, 1060, "", "幅 (1 - 32767)", kRow, 6},
                  {K::Label, -1, "x", "", kRow},
                  {K::Edit, 1012, "", "高さ (1 - 32767)", kRow, 6},
                  {K::CheckBox, 1014, "縦横比を固定(&M)"},
                  {K::Edit, 1013, "", "縦横比 (幅 ÷ 高さ)", kRow, 8},
                  {K::GroupEnd}};
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{122, "境界線を描く", {}};
    // kRow on the second and fourth field gives two rows of two: top with bottom, left with right.
    t.controls.push_back({K::GroupBegin, -1, "境界線の幅"});
    Field(t, "上(&T):", 101, "上 (0 - 32767)");
    Field(t, "下(&B):", 102, "下 (0 - 32767)", kRow);
    Field(t, "左(&L):", 103, "左 (0 - 32767)");
    Field(t, "右(&R):", 104, "右 (0 - 32767)", kRow);
    t.controls.push_back({K::GroupEnd});
    t.controls.push_back({K::CheckBox, 100, "対称にする(&M)"});
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{123, "回転", {}};
    // Direction and angle are separate choices, hence two groups. An angle other than 90, 180 or
    // 270 goes into the spin edit beside radio button 114.
    t.controls = {{K::GroupBegin, -1, "方向"},
                  {K::Radio, 101, "右(&R)"},
                  {K::Radio, 102, "左(&L)", "", kRow},
                  {K::GroupEnd},
                  {K::GroupBegin, -1, "角度"},
                  {K::Radio, 111, "&90"},
                  {K::Radio, 112, "&180", "", kRow},
                  {K::Radio, 113, "&270", "", kRow},
                  {K::Radio, 114, "指定(&F):"},
                  {K::SpinEdit, 115, "", "角度 (1 - 359)", kRow, 5},
                  {K::Label, -1, "(1-359)", "", kRow},
                  {K::GroupEnd}};
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{124, "ｶｽﾀﾑ ﾌｨﾙﾀ", {}};
    // These ids are the ones CCustomFilterDlg names in its enum. Position sets the layout and the
    // id sets the meaning, so New can stand first with 123, before Properties with 121 and Delete
    // with 122.
    t.controls = {{K::Label, -1, "ﾌｨﾙﾀ名(&F):"},
                  {K::ListBox, 101, "", "ﾌｨﾙﾀ", 0, 24, 6},
                  {K::GroupBegin, -1, "適用先"},
                  {K::Radio, 111, "ｸﾞﾚｰﾚﾍﾞﾙ(&G)"},
                  {K::Radio, 112, "原色要素(&L)"},
                  {K::CheckBox, 113, "赤(&R)"},
                  {K::CheckBox, 114, "緑(&E)", "", kRow},
                  {K::CheckBox, 115, "青(&B)", "", kRow},
                  {K::GroupEnd},
                  {K::Button, 123, "新規(&N)..."},
                  {K::Button, 121, "ﾌﾟﾛﾊﾟﾃｨ(&T)...", "", kRow},
                  {K::Button, 122, "削除(&D)", "", kRow}};
    Buttons(t, false, "適用");
    all.push_back(t);
  }
  {
    DialogTemplate t{125, "ﾉｲｽﾞを加える", {}};
    t.controls.push_back(Box());
    t.controls.push_back({K::Radio, 101, "ﾗﾝﾀﾞﾑに配布(&R)"});
    t.controls.push_back({K::Radio, 102, "均等に配布(&U)"});
    Field(t, "% ﾉｲｽﾞの量(&N):", 111, "1 - 100");
    Buttons(t, true);
    all.push_back(t);
  }
  {
    DialogTemplate t{127, "風", {}};
    t.controls.push_back(Box());
    Field(t, "強さ(&S):", 101, "0 - 20");
    t.controls.push_back({K::Radio, 105, "右から(&R)"});
    t.controls.push_back({K::Radio, 106, "左から(&L)", "", kRow});
    Buttons(t, true);
    all.push_back(t);
  }
  {
    DialogTemplate t{146, "ｷｬﾝﾊﾞｽのｻｲｽﾞ", {}};
    // The lower bounds depend on the open image, which a fixed table cannot know, so the roles can
    // only describe them in words.
    Field(t, "幅(&W):", 1011, "幅 (画像の幅 - 32767)");
    Field(t, "高さ(&E):", 1012, "高さ (画像の高さ - 32767)");
    t.controls.push_back({K::CheckBox, 1054, "画像を中央に配置(&C)"});
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{148, "ﾓｻﾞｲｸ", {}};
    t.controls.push_back(Box());
    Field(t, "ﾌﾞﾛｯｸの幅(&W):", 101, "1 - 100");
    Field(t, "ﾌﾞﾛｯｸの高さ(&E):", 111, "1 - 100");
    t.controls.push_back({K::CheckBox, 121, "対称にする(&S)"});
    Buttons(t, true);
    all.push_back(t);
  }
  {
    DialogTemplate t{149, "つまむ", {}};
    t.controls.push_back(Box());
    Field(t, "% 効果(&E):", 101, "0 - 99");
    Buttons(t, true);
    all.push_back(t);
  }
  {
    DialogTemplate t{151, "遠近法 - 水平方向", {}};
    t.controls.push_back(Box());
    Field(t, "% 差異(&D):", 101, "-100 - 100");
    Buttons(t, true);
    all.push_back(t);
  }
  {
    DialogTemplate t{152, "ｱﾝｼｬｰﾌﾟﾏｽｸ", {}};
    t.controls.push_back(Box());
    Field(t, "ｸﾘｯﾋﾟﾝｸﾞ(&C):", 101, "0 - 100");
    Field(t, "適用量(&S):", 111, "0 - 4");
    Buttons(t, true);
    all.push_back(t);
  }
  {
    DialogTemplate t{153, "ｶｽﾀﾑ ﾌｨﾙﾀのﾌﾟﾛﾊﾟﾃｨ", {}};
    t.controls.push_back({K::Label, -1, "ﾌｨﾙﾀ名:"});
    t.controls.push_back({K::Edit, 101, "", "ﾌｨﾙﾀ名 (24 文字まで)", 0, 24, 0, 24});
    t.controls.push_back({K::GroupBegin, -1, "ﾌｨﾙﾀ ﾏﾄﾘｯｸｽ(&M):"});
    // Lays out the 7 x 7 matrix row by row with consecutive ids from 111, the kFirstCell of the
    // properties dialog. The middle cell, r = 3 and c = 3, gets 111 + 21 + 3 = 135, and the last
    // one 111 + 42 + 6 = 159, just below the divisor's 161, so a larger matrix would collide with
    // it. Column 0 leaves out kRow and so starts a new row.
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 7; ++c)
        t.controls.push_back({K::Edit, 111 + 7 * r + c, "", "係数", c ? kRow : 0u, 5, 0, 7});
    t.controls.push_back({K::GroupEnd});
    t.controls.push_back({K::Label, -1, "除数(&D):"});
    t.controls.push_back({K::Edit, 161, "", "除数", kRow, 10, 0, 11});
    t.controls.push_back({K::Label, -1, "ﾊﾞｲｱｽ(&B):", "", kRow});
    t.controls.push_back({K::Edit, 162, "", "ﾊﾞｲｱｽ", kRow, 10, 0, 11});
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{154, "平行四辺形", {}};
    t.controls.push_back(Box());
    Field(t, "水平方向(&H):", 101, "-45 - 45");
    Field(t, "垂直方向(&V):", 111, "-45 - 45");
    Buttons(t, true);
    all.push_back(t);
  }
  {
    DialogTemplate t{155, "変形ﾌﾞﾗｳｻﾞ", {}};
    // Label 1059 starts empty but has an id, unlike the captions with -1, so that its text can be
    // set while the dialog runs. There is a preview box here but no Preview button.
    t.controls = {{K::Label, -1, "変形名(&D):"},
                  {K::ListBox, 1058, "", "変形", 0, 20, 8},
                  {K::Label, -1, "ｻﾝﾌﾟﾙ ﾌﾟﾚﾋﾞｭｰ", "", kRow},
                  Box(),
                  {K::Label, 1059, "", "説明", 0, 40, 3}};
    Buttons(t, false, "適用");
    all.push_back(t);
  }
  {
    DialogTemplate t{156, "ﾌｨﾙﾀ ﾌﾞﾗｳｻﾞ", {}};
    // Same layout as the deform browser above under other ids. The 506 is a control id and has
    // nothing to do with text 506.
    t.controls = {{K::Label, -1, "ﾌｨﾙﾀ名(&F):"},
                  {K::ListBox, 506, "", "ﾌｨﾙﾀ", 0, 20, 8},
                  {K::Label, -1, "ｻﾝﾌﾟﾙ ﾌﾟﾚﾋﾞｭｰ", "", kRow},
                  Box(),
                  {K::Label, 1020, "", "説明", 0, 40, 3}};
    Buttons(t, false, "適用");
    all.push_back(t);
  }
  {
    DialogTemplate t{199, "影を加える", {}};
    // The offset controls frame the shadow picture: the vertical slider is 2 wide and 5 high, the
    // picture beside it 12 wide and 5 high, and the horizontal slider below spans both, 2 + 12 =
    // 14. Changing one size means changing the others with it.
    t.controls = {{K::GroupBegin, -1, "属性"},
                  {K::Label, -1, "ｶﾗｰ(&C):"},
                  {K::ComboBox, 1104, "", "影の色", kRow, 10},
                  {K::Label, -1, "不透明度(&O):"},
                  {K::SpinEdit, 1094, "", "1 - 255", kRow, 5},
                  {K::Label, -1, "ぼかし(&B):"},
                  {K::SpinEdit, 1107, "", "0 - 36", kRow, 5},
                  {K::GroupEnd},
                  {K::GroupBegin, -1, "ｵﾌｾｯﾄ"},
                  {K::Slider, 1102, "", "垂直方向のｵﾌｾｯﾄ", 0, 2, 5},
                  {K::Picture, 1103, "", "影の図", kRow, 12, 5},
                  {K::Slider, 1101, "", "水平方向のｵﾌｾｯﾄ", 0, 14},
                  {K::Label, -1, "垂直方向(&V):"},
                  {K::Edit, 1211, "", "-100 - 100", kRow, 5},
                  {K::Label, -1, "水平方向(&R):", "", kRow},
                  {K::Edit, 1212, "", "-100 - 100", kRow, 5},
                  {K::GroupEnd}};
    // The preview flag must stay false: Buttons would add its Preview button as 1212, the id that
    // the horizontal offset edit already has in this template.
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{202, "ぼかし(移動)", {}};
    t.controls = {Box(),
                  {K::Picture, 1140, "", "方向", kRow, 10, 5},
                  {K::Label, -1, "角度(&A):"},
                  {K::Edit, 1186, "", "0 - 359", kRow, 5},
                  {K::Label, -1, "度", "", kRow},
                  {K::Label, -1, "距離(&I)"},
                  {K::Slider, 1141, "", "0 - 40", kRow, 14},
                  {K::Edit, 1224, "", "1 - 40", kRow, 4},
                  {K::Label, -1, "ﾋﾟｸｾﾙ", "", kRow}};
    Buttons(t, true);
    all.push_back(t);
  }
  {
    DialogTemplate t{209, "演算", {}};
    // The function radio buttons stand in the order of kFunctionIds in document_dialogs.cpp, where
    // the position becomes the stored value. The channel buttons of both sources share one group
    // box, so CArithmeticDlg itself keeps one choice per source. Label 1174 holds a filler with
    // five-digit sizes that ShowOutputSize replaces.
    t.controls = {{K::Label, -1, "第 &1 元画像:"},
                  {K::ComboBox, 1164, "", "第1元画像", kRow, 20},
                  {K::Label, -1, "第 &2 元画像:"},
                  {K::ComboBox, 1165, "", "第2元画像", kRow, 20},
                  {K::Label, 1174, "出力ｻｲｽﾞ: 32767 x 32767", "", 0, 30},
                  {K::GroupBegin, -1, "合成"},
                  {K::Radio, 1076, "加算(&A)"},
                  {K::Radio, 1077, "減算(&S)", "", kRow},
                  {K::Radio, 1078, "乗算(&M)", "", kRow},
                  {K::Radio, 1152, "差の絶対値(&D)"},
                  {K::Radio, 1083, "比較 (暗) (&K)", "", kRow},
                  {K::Radio, 1084, "比較 (明) (&L)", "", kRow},
                  {K::GroupEnd},
                  {K::GroupBegin, -1, "ﾁｬﾝﾈﾙ"},
                  {K::Label, -1, "第1元画像"},
                  {K::Radio, 1161, "赤(&R)", "", kRow},
                  {K::Radio, 1162, "緑(&G)", "", kRow},
                  {K::Radio, 1163, "青(&B)", "", kRow},
                  {K::Label, -1, "第2元画像"},
                  {K::Radio, 1086, "赤(&E)", "", kRow},
                  {K::Radio, 1087, "緑(&N)", "", kRow},
                  {K::Radio, 1088, "青(&U)", "", kRow},
                  {K::CheckBox, 1003, "すべてのﾁｬﾝﾈﾙ(&C)"},
                  {K::GroupEnd},
                  {K::GroupBegin, -1, "結果"},
                  {K::Label, -1, "除数(&V):"},
                  {K::SpinEdit, 1070, "", "1 - 255", kRow, 5},
                  {K::Label, -1, "ﾊﾞｲｱｽ(&I):", "", kRow},
                  {K::SpinEdit, 1005, "", "-255 - 255", kRow, 5},
                  {K::CheckBox, 1006, "ｸﾘｯﾋﾟﾝｸﾞ(&O)"},
                  {K::GroupEnd}};
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{210, "ﾁｬﾝﾈﾙの結合", {}};
    // 1164, 1165 and 1003 also occur in the arithmetic template with other uses, which works
    // because ids count within one dialog.
    t.controls = {{K::Label, -1, "赤 ﾁｬﾝﾈﾙのｿｰｽ(&R):"},
                  {K::ComboBox, 1164, "", "赤", kRow, 20},
                  {K::Label, -1, "緑 ﾁｬﾝﾈﾙのｿｰｽ(&G):"},
                  {K::ComboBox, 1165, "", "緑", kRow, 20},
                  {K::Label, -1, "青 ﾁｬﾝﾈﾙのｿｰｽ(&B):"},
                  {K::ComboBox, 1166, "", "青", kRow, 20},
                  {K::CheckBox, 1003, "可能であれば青/緑を赤と同期を取る(&S)"}};
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{219, "彫刻", {}};
    // Written out instead of calling Field, because this spin edit is 5 wide and Field makes it 6.
    t.controls.push_back({K::Label, -1, "ｻｲｽﾞ(&S):"});
    t.controls.push_back({K::SpinEdit, 1199, "", "1 - 100", kRow, 5});
    t.controls.push_back({K::Radio, 1076, "透過(&T)"});
    t.controls.push_back({K::Radio, 1077, "背景色(&B)", "", kRow});
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{30757, "切り抜き", {}};
    // Opacity, blur and the offset controls have the same ids as in template 199, but the shadow
    // colour is 1188 here and 1104 there, so code serving both dialogs cannot use one id for it.
    t.controls = {{K::GroupBegin, -1, "属性"},
                  {K::CheckBox, 1189, "内部を塗りつぶす(&F)"},
                  {K::Label, -1, "内部の色(&I):"},
                  {K::ComboBox, 1105, "", "内部の色", kRow, 10},
                  {K::Label, -1, "影の色(&S):"},
                  {K::ComboBox, 1188, "", "影の色", kRow, 10},
                  {K::Label, -1, "不透明度(&O):"},
                  {K::SpinEdit, 1094, "", "1 - 255", kRow, 5},
                  {K::Label, -1, "ぼかし(&B):"},
                  {K::SpinEdit, 1107, "", "0 - 36", kRow, 5},
                  {K::GroupEnd},
                  {K::GroupBegin, -1, "ｵﾌｾｯﾄ"},
                  {K::Slider, 1102, "", "垂直方向のｵﾌｾｯﾄ", 0, 2, 5},
                  {K::Picture, 1103, "", "影の図", kRow, 12, 5},
                  {K::Slider, 1101, "", "水平方向のｵﾌｾｯﾄ", 0, 14},
                  {K::Label, -1, "垂直方向(&V):"},
                  {K::Edit, 1211, "", "-100 - 100", kRow, 5},
                  {K::Label, -1, "水平方向(&R):", "", kRow},
                  {K::Edit, 1212, "", "-100 - 100", kRow, 5},
                  {K::GroupEnd}};
    // As in template 199, 1212 is taken by an edit, so no Preview button can be added under that
    // id.
    Buttons(t, false);
    all.push_back(t);
  }
  {
    DialogTemplate t{30758, "ﾎﾞﾀﾝ化", {}};
    t.controls.push_back(Box());
    Field(t, "ｴｯｼﾞのｻｲｽﾞ(&E) (%):", 1191, "1 - 50");
    t.controls.push_back({K::Radio, 1076, "透過ｴｯｼﾞ(&T)"});
    t.controls.push_back({K::Radio, 1077, "非透過ｴｯｼﾞ(&S)"});
    Buttons(t, true);
    all.push_back(t);
  }
  return all;
}

// The static is built on the first call and is const afterwards, so references and pointers to its
// elements stay valid.
const std::vector<DialogTemplate>& All() {
  static const std::vector<DialogTemplate> all = Make();
  return all;
}

}  // namespace

const std::vector<const ui::DialogTemplate*>& ProcessingDialogTemplates() {
  static const std::vector<const ui::DialogTemplate*> pointers = [] {
    std::vector<const ui::DialogTemplate*> list;
    // The loop variable must be a reference into All(); with a copy, the list would hold pointers
    // to a variable that is gone after each pass.
    for (const DialogTemplate& t : All()) list.push_back(&t);
    return list;
  }();
  return pointers;
}

// Searches from the front, so with a repeated id the earlier template would win. The empty
// fallback is static because a reference to it leaves the function.
const ui::DialogTemplate& ProcessingTemplateOf(int template_id) {
  for (const DialogTemplate& t : All())
    if (t.id == template_id) return t;
  static const DialogTemplate kEmpty;
  return kEmpty;
}

// Looks the id up without adding anything to the map and returns a new string, so callers may
// change what they get. Placeholders and line breaks come back as they stand: text 63534 still
// needs two long values, the low bound before the high one, and splitting at a line break is left
// to the caller.
std::string ProcessingString(int id) {
  // The map sorts by id, so entries may stand in any order, but a second entry with the same id
  // would be ignored. Texts 63039 to 63041 are more than captions: SyncChannelSources compares
  // document titles with them, so changing one changes which documents are matched.
  static const std::map<int, const char*> kTexts = {
      {262, "円柱 - 水平方向"}, {263, "円柱 - 垂直方向"}, {264, "遠近法 - 水平方向"},
      {265, "遠近法 - 垂直方向"}, {266, "つまむ"}, {267, "ﾊﾟﾝﾁ"},
      {500, "輪郭強調"}, {501, "輪郭強調(強)"}, {502, "輪郭検出"}, {503, "輪郭検出(水平方向)"},
      {504, "輪郭検出(垂直方向)"}, {505, "輪郭のﾄﾚｰｽ"}, {506, "ぼかし"}, {507, "ぼかし(強)"},
      {508, "ｿﾌﾄ"}, {509, "ｿﾌﾄ(強)"}, {510, "ｼｬｰﾌﾟ"}, {511, "ｼｬｰﾌﾟ(強)"},
      {512, "ｱﾝｼｬｰﾌﾟﾏｽｸ"}, {513, "ﾉｲｽﾞをﾗﾝﾀﾞﾑに加える"}, {514, "ﾉｲｽﾞを均等に加える"},
      {515, "ﾀﾞｽﾄ&ｽｸﾗｯﾁ"}, {516, "拡散(明)"}, {517, "ｴﾝﾎﾞｽ"}, {518, "拡散(暗)"},
      {519, "明るさの中間値"}, {520, "ﾓｻﾞｲｸ"},
      {550, "球面"}, {551, "円柱 - 水平方向"}, {552, "円柱 - 垂直方向"}, {553, "ぼかし(移動)"},
      {554, "5角形"}, {555, "遠近法 - 水平方向"}, {556, "遠近法 - 垂直方向"}, {557, "つまむ"},
      {558, "ﾊﾟﾝﾁ"}, {559, "平行四辺形"}, {560, "風"},
      {1552, "ﾘｻﾝﾌﾟﾘﾝｸﾞ"}, {1553, "ﾘｻﾝﾌﾟﾘﾝｸﾞしています - "}, {1554, "ﾘｻｲｽﾞ"},
      {1555, "ﾘｻｲｽﾞしています - "}, {1560, "変形を適用しています"},
      {2000, "除数を 0 に設定することはできません。"}, {2001, "削除するﾌｨﾙﾀがありません。"},
      {2009, "ﾌｨﾙﾀを適用しています"}, {2015, "新しいﾌｨﾙﾀの定義"},
      {2016, "このﾌｨﾙﾀを削除しますか?"},
      {2035, "少なくとも 1つの原色要素を選択する必要があります。"},
      {2036, "最初に編集するﾌｨﾙﾀを反転表示する必要があります。"},
      {2038, "回転しています - "}, {2053, "Untitled"},
      {15003, "画像を上下反転しています"},
      {33000, "画像を上下に反転します\n上下反転"}, {15004, "画像を左右反転しています"},
      {15005, "境界線を描いています"}, {15028, "彫刻効果を適用しています"},
      {33010, "画像の輪郭を強調します\n輪郭強調"},
      {33011, "画像の輪郭を強く強調します\n輪郭強調(強)"},
      {33012, "画像の輪郭を検出します\n輪郭検出"},
      {33013, "画像の水平方向の輪郭を検出します\n輪郭検出(水平方向)"},
      {33014, "画像の垂直方向の輪郭を検出します\n輪郭検出(垂直方向)"},
      {33015, "画像の輪郭をﾄﾚｰｽします\n輪郭のﾄﾚｰｽ"},
      {33016, "画像をぼかします\nぼかし"}, {33017, "画像を強くぼかします\nぼかし(強)"},
      {33018, "画像をｼｬｰﾌﾟにします\nｼｬｰﾌﾟ"}, {33019, "画像を強くｼｬｰﾌﾟにします\nｼｬｰﾌﾟ(強)"},
      {33020, "画像をｿﾌﾄにします\nｿﾌﾄ"}, {33021, "画像を強くｿﾌﾄにします\nｿﾌﾄ(強)"},
      {33022, "画像にﾉｲｽﾞを加えます\nﾉｲｽﾞを加える"},
      {33023, "画像のごみや傷を取り除きます\nﾀﾞｽﾄ&ｽｸﾗｯﾁ"},
      {33024, "明るい部分を広げます\n拡散 (明)"}, {33025, "画像を浮き彫りにします\nｴﾝﾎﾞｽ"},
      {33026, "暗い部分を広げます\n拡散 (暗)"},
      {33027, "各ﾋﾟｸｾﾙを近傍の明るさの中間値にします\n明るさの中間値"},
      {33028, "画像をﾓｻﾞｲｸにします\nﾓｻﾞｲｸ"},
      {33029, "画像を移動方向にぼかします\nぼかし(移動)"}, {33030, "画像に風の効果を加えます\n風"},
      {33033, "ｷｬﾝﾊﾞｽのｻｲｽﾞを変更しています"},
      {33035, "画像をつまみます\nつまむ"}, {33036, "画像にﾊﾟﾝﾁを加えます\nﾊﾟﾝﾁ"},
      {33037, "画像を水平方向の円柱に巻きます\n円柱 - 水平方向"},
      {33038, "画像を垂直方向の円柱に巻きます\n円柱 - 垂直方向"},
      {33039, "画像を球面に巻きます\n球面"}, {33040, "画像を5角形にします\n5角形"},
      {33041, "画像を平行四辺形にします\n平行四辺形"},
      {33042, "ｱﾝｼｬｰﾌﾟﾏｽｸで画像をｼｬｰﾌﾟにします\nｱﾝｼｬｰﾌﾟﾏｽｸ"},
      {33043, "画像に水平方向の遠近法を適用します\n遠近法 - 水平方向"},
      {33044, "画像に垂直方向の遠近法を適用します\n遠近法 - 垂直方向"},
      {63025, "影を加えています"}, {63030, "配置場所を計算しています"},
      {63032, "入力画像をﾘｻﾝﾌﾟﾘﾝｸﾞしています"}, {63033, "第1元画像を変換しています"},
      {63034, "第2元画像を変換しています"}, {63036, "結合しています"},
      {63037, "ﾁｬﾝﾈﾙの結合は選択したｿｰｽ ｲﾒｰｼﾞがすべて同じ幅と高さである場合のみ行うことができます。"},
      {63038, "この機能を使用するためには少なくとも 1枚の 8ﾋﾞｯﾄ ｸﾞﾚｰｽｹｰﾙ画像を開いている必要があります。"},
      {63039, "赤"}, {63040, "緑"}, {63041, "青"},
      {63527, "ｼｰﾑﾚｽ ﾊﾟﾀｰﾝを作成しています"}, {63528, "画像にﾎﾞﾀﾝ化を適用しています"},
      {63529, "ろう加工を適用しています"}, {63530, "切り抜きを適用しています"},
      {63531, "ﾌｨﾙﾀには少なくとも 1つの 0 以外の値が必要です"},
      {63534, "無効な値: %ld と %ld の間を指定する必要があります"},
  };
  const auto it = kTexts.find(id);
  return it == kTexts.end() ? std::string() : std::string(it->second);
}

}  // namespace imageeditor
