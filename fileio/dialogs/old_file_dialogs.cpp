#include "fileio/dialogs/old_file_dialogs.h"

#include <strings.h>

#include <algorithm>

#include "document/paper.h"
#include "platform/messages.h"
#include "ui/controls.h"

namespace fileio {
namespace {

using K = ui::ControlKind;
namespace rc = old_read_control;
namespace wc = old_write_control;

// Standard scale denominators of the read dialog's list, after "自動".
constexpr const char* kScaleItems[] = {"1",   "2",    "3",    "4",    "5",    "10",  "20",
                                       "30",  "40",   "50",   "100",  "200",  "300", "400",
                                       "500", "1000", "2000", "3000", "4000", "5000"};
constexpr int kAutomaticScale = 40132;  // "自動"
constexpr int kLargestScaleLabel = 40128;
constexpr int kOriginalScaleLabel = 40129;

bool SameFace(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

ui::DialogTemplate MakeReadTemplate(bool mpw) {
  const int colors = mpw ? 9 : 7;
  ui::DialogTemplate t;
  t.id = mpw ? kMpwReadDialog : kMppReadDialog;
  t.caption = mpw ? "MPW読み込み" : "MPP読み込み";
  auto add = [&t](K kind, int id, std::string text, unsigned flags = 0, int width = 0,
                  std::string role = {}) {
    t.controls.push_back({kind, id, std::move(text), std::move(role), flags, width, 0, 0});
  };
  // Each colour's row: its swatch, then the "ANK" font, then the "漢字" one.
  add(K::GroupBegin, -1, "フォント (ANK | 漢字)");
  for (int c = 0; c < colors; ++c) {
    const int ank = c, kanji = colors + c;
    add(K::Picture, rc::kSwatchFirst + c, "", ui::kControlOwnerDrawn, 3,
        "色 " + std::to_string(c + 1));
    add(K::ComboBox, rc::kFontComboFirst + ank, "", ui::kControlSameRow, 18);
    add(K::CheckBox, rc::kBoldFirst + ank, "B", ui::kControlSameRow | ui::kControlOwnerDrawn);
    add(K::CheckBox, rc::kItalicFirst + ank, "I", ui::kControlSameRow | ui::kControlOwnerDrawn);
    add(K::CheckBox, rc::kWidth0First + ank, "0", ui::kControlSameRow | ui::kControlOwnerDrawn);
    add(K::ComboBox, rc::kFontComboFirst + kanji, "", ui::kControlSameRow, 18);
    add(K::CheckBox, rc::kBoldFirst + kanji, "B", ui::kControlSameRow | ui::kControlOwnerDrawn);
    add(K::CheckBox, rc::kItalicFirst + kanji, "I", ui::kControlSameRow | ui::kControlOwnerDrawn);
    add(K::CheckBox, rc::kWidth0First + kanji, "0", ui::kControlSameRow | ui::kControlOwnerDrawn);
  }
  add(K::GroupEnd, -1, "");
  add(K::Label, -1, "用紙:(&P)");
  add(K::ComboBox, rc::kPaper, "", ui::kControlSameRow, 8);
  add(K::Label, -1, "縮尺(&S)", ui::kControlSameRow);
  add(K::Label, -1, "1/", ui::kControlSameRow);
  add(K::EditCombo, rc::kScale, "", ui::kControlSameRow, 8);
  add(K::Radio, rc::kLandscape, "横(&H)", ui::kControlSameRow);
  add(K::Radio, rc::kPortrait, "縦(&V)", ui::kControlSameRow);
  add(K::CheckBox, rc::kAnkKanji, "半角英数ｶﾅを全角に変換(&K)");
  add(K::Button, 1, "OK", ui::kControlDefault);
  add(K::Button, 2, "ｷｬﾝｾﾙ");
  return t;
}

ui::DialogTemplate MakeWriteTemplate(bool mpw) {
  ui::DialogTemplate t;
  t.id = mpw ? kMpwWriteDialog : kMppWriteDialog;
  t.caption = mpw ? "MPW書き込み" : "MPP書き込み";
  auto add = [&t](K kind, int id, std::string text, unsigned flags = 0, int width = 0) {
    t.controls.push_back({kind, id, std::move(text), "", flags, width, 0, 0});
  };
  add(K::Label, -1, "カラー(&C)");
  add(K::Label, -1, "MPZ", ui::kControlSameRow);
  add(K::ComboBox, wc::kDrawingColor, "", ui::kControlSameRow | ui::kControlOwnerDrawn, 8);
  add(K::Label, -1, mpw ? "&MPW" : "&MPP", ui::kControlSameRow);
  add(K::ComboBox, mpw ? wc::kMpwColor : wc::kMppColor, "",
      ui::kControlSameRow | ui::kControlOwnerDrawn, 8);
  add(K::Label, -1, "線種(&T)");
  add(K::Label, -1, "MPZ", ui::kControlSameRow);
  add(K::ComboBox, wc::kDrawingLineType, "", ui::kControlSameRow | ui::kControlOwnerDrawn, 8);
  add(K::Label, -1, mpw ? "M&PW" : "M&PP", ui::kControlSameRow);
  add(K::ComboBox, mpw ? wc::kMpwLineType : wc::kMppLineType, "",
      ui::kControlSameRow | ui::kControlOwnerDrawn, 8);
  add(K::Label, -1, "スケール(&S)");
  add(K::Edit, wc::kScale, "", ui::kControlSameRow, 14);
  add(K::Label, wc::kLargestLabel, "");
  add(K::Label, wc::kLargest, "", ui::kControlSameRow, 14);
  add(K::Label, wc::kOriginalLabel, "");
  add(K::Label, wc::kOriginal, "", ui::kControlSameRow, 14);
  add(K::CheckBox, wc::kTextWidth, "文字列幅にあわせて文字幅を変える(&W)");
  add(K::Button, 1, "OK", ui::kControlDefault);
  add(K::Button, 2, "ｷｬﾝｾﾙ");
  return t;
}

const ui::DialogTemplate& ReadTemplate(bool mpw) {
  static const ui::DialogTemplate kMpp = MakeReadTemplate(false);
  static const ui::DialogTemplate kMpw = MakeReadTemplate(true);
  return mpw ? kMpw : kMpp;
}

const ui::DialogTemplate& WriteTemplate(bool mpw) {
  static const ui::DialogTemplate kMpp = MakeWriteTemplate(false);
  static const ui::DialogTemplate kMpw = MakeWriteTemplate(true);
  return mpw ? kMpw : kMpp;
}

}  // namespace

ui::Rgb OldFileColor(int color) {
  static constexpr ui::Rgb kColors[] = {
      ui::MakeRgb(0, 0, 255),     ui::MakeRgb(255, 0, 0),     ui::MakeRgb(255, 0, 255),
      ui::MakeRgb(0, 255, 0),     ui::MakeRgb(0, 255, 255),   ui::MakeRgb(255, 255, 0),
      ui::MakeRgb(255, 255, 255), ui::MakeRgb(166, 202, 240), ui::MakeRgb(128, 0, 0)};
  return color >= 1 && color <= 9 ? kColors[color - 1] : ui::MakeRgb(0, 0, 0);
}

// ----- Read dialog.

COldReadDlg::COldReadDlg(bool mpw, const OldReadDialogValues& values,
                         const std::vector<ui::FontEntry>* fonts)
    : ui::CCommandDialog(ReadTemplate(mpw)),
      colors_(mpw ? 9 : 7),
      values_(values),
      font_list_(fonts) {}

void COldReadDlg::OnInitDialog() {
  // Filling the controls is no choice of the user's.
  showing_ = true;
  SetCaption(dialog_template().caption + " - " + values_.file_name);
  font_list_.FillFontList();
  std::vector<std::string> faces;
  for (const auto& item : font_list_.items()) faces.push_back(item.text);
  const std::string& builtin = font_list_.builtin().face;
  for (int r = 0; r < rows(); ++r) {
    OldFontRow& row = values_.fonts[r];
    const int combo = rc::kFontComboFirst + r;
    SetItems(combo, faces);
    // A stored face that the list lacks, or the built-in name, falls back
    // to the built-in font.
    int found = -1;
    if (row.builtin == 0 && !SameFace(row.face, builtin)) {
      for (int k = 0; k < static_cast<int>(faces.size()); ++k)
        if (SameFace(faces[k], row.face)) {
          found = k;
          break;
        }
    }
    if (found < 0) {
      row.builtin = 1;
      for (int k = 0; k < static_cast<int>(faces.size()); ++k)
        if (SameFace(faces[k], builtin)) {
          found = k;
          break;
        }
    }
    SetSelection(combo, found);
  }
  std::vector<std::string> papers;
  for (int type = 1; type <= document::kPaperSizeCount; ++type)
    papers.push_back(document::PaperSizeAt(type)->name);
  SetItems(rc::kPaper, papers);
  std::vector<std::string> scales{std::string(platform::MessageText(kAutomaticScale))};
  scales.insert(scales.end(), std::begin(kScaleItems), std::end(kScaleItems));
  SetItems(rc::kScale, scales);
  UpdateData(false);
  for (int r = 0; r < rows(); ++r) ShowRow(r);
  showing_ = false;
}

bool COldReadDlg::ExchangeData(bool save) {
  if (!save) {
    SetChecked(rc::kAnkKanji, values_.ank_kanji == 1);
    SetText(rc::kScale, values_.scale_text);
    SetSelection(rc::kPaper,
                 values_.paper_type >= 1 && values_.paper_type <= document::kPaperSizeCount
                     ? values_.paper_type - 1
                     : -1);
    SetChecked(rc::kLandscape, values_.orientation == 0);
    SetChecked(rc::kPortrait, values_.orientation != 0);
    return true;
  }
  values_.ank_kanji = Checked(rc::kAnkKanji) ? 1 : 0;
  values_.scale_text = Text(rc::kScale);
  if (Selection(rc::kPaper) >= 0) values_.paper_type = Selection(rc::kPaper) + 1;
  values_.orientation = Checked(rc::kPortrait) ? 1 : 0;
  return true;
}

void COldReadDlg::ShowRow(int r) {
  const OldFontRow& row = values_.fonts[r];
  const bool was_showing = showing_;
  showing_ = true;
  const bool own_font = row.builtin != 1;
  SetEnabled(rc::kBoldFirst + r, own_font);
  SetEnabled(rc::kItalicFirst + r, own_font);
  SetChecked(rc::kBoldFirst + r, own_font && row.bold != 0);
  SetChecked(rc::kItalicFirst + r, own_font && row.italic != 0);
  SetChecked(rc::kWidth0First + r, row.width0 != 0);
  showing_ = was_showing;
}

void COldReadDlg::OnControlChanged(int id) {
  if (showing_) return;
  const int r_combo = id - rc::kFontComboFirst, r_bold = id - rc::kBoldFirst,
            r_italic = id - rc::kItalicFirst, r_width0 = id - rc::kWidth0First;
  auto in_rows = [this](int r) { return r >= 0 && r < rows(); };
  if (in_rows(r_combo)) {
    const int selected = Selection(id);
    if (selected < 0) return;
    OldFontRow& row = values_.fonts[r_combo];
    const std::string face = Control(id).items[selected];
    row.builtin = SameFace(face, font_list_.builtin().face) ? 1 : 0;
    if (row.builtin == 0) {
      row.face = face;
      font_list_.AddRecentFont(face);
    }
    ShowRow(r_combo);
  } else if (in_rows(r_bold)) {
    values_.fonts[r_bold].bold = values_.fonts[r_bold].bold != 0 ? 0 : 1;
    ShowRow(r_bold);
  } else if (in_rows(r_italic)) {
    values_.fonts[r_italic].italic = values_.fonts[r_italic].italic != 0 ? 0 : 1;
    ShowRow(r_italic);
  } else if (in_rows(r_width0)) {
    values_.fonts[r_width0].width0 = values_.fonts[r_width0].width0 != 0 ? 0 : 1;
    ShowRow(r_width0);
  }
}

// ----- Write dialog.

COldWriteDlg::COldWriteDlg(bool mpw, const OldWriteDialogValues& values)
    : ui::CCommandDialog(WriteTemplate(mpw)),
      mpw_(mpw),
      file_color_id_(mpw ? wc::kMpwColor : wc::kMppColor),
      file_line_type_id_(mpw ? wc::kMpwLineType : wc::kMppLineType),
      file_colors_(mpw ? 9 : 7),
      values_(values) {}

void COldWriteDlg::OnInitDialog() {
  std::vector<std::string> items;
  for (int n = 1; n <= 252; ++n) items.push_back(ui::AttributeComboLabel(0, n));
  SetItems(wc::kDrawingColor, items);
  items.clear();
  for (int n = 1; n <= file_colors_; ++n) items.push_back(ui::AttributeComboLabel(0, n));
  SetItems(file_color_id_, items);
  items.clear();
  for (int n = 1; n <= 32; ++n) items.push_back(ui::AttributeComboLabel(0, n));
  SetItems(wc::kDrawingLineType, items);
  items.clear();
  for (int n = 1; n <= 5; ++n) items.push_back(ui::AttributeComboLabel(0, n));
  SetItems(file_line_type_id_, items);
  SetSelection(wc::kDrawingColor, 0);
  SetSelection(wc::kDrawingLineType, 0);
  SetText(wc::kLargestLabel, platform::MessageText(kLargestScaleLabel));
  SetText(wc::kLargest, values_.largest > 0 ? ScaleText(1.0 / values_.largest) : "");
  SetText(wc::kOriginalLabel,
          values_.has_original ? std::string(platform::MessageText(kOriginalScaleLabel)) : "");
  SetText(wc::kOriginal, values_.has_original ? ScaleText(values_.original_scale) : "");
  UpdateData(false);
  ShowMapped();
}

bool COldWriteDlg::ExchangeData(bool save) {
  if (!save) {
    SetText(wc::kScale, values_.scale_text);
    SetChecked(wc::kTextWidth, values_.text_width == 1);
    return true;
  }
  values_.scale_text = Text(wc::kScale);
  values_.text_width = Checked(wc::kTextWidth) ? 1 : 0;
  return true;
}

// The file colour and line type of the drawing's selected colour and line
// type (none when the map holds a value the file does not know).
void COldWriteDlg::ShowMapped() {
  const int color = Selection(wc::kDrawingColor) + 1;
  const int line_type = Selection(wc::kDrawingLineType) + 1;
  if (color >= 1) {
    const int mapped = values_.colors[color];
    SetSelection(file_color_id_, mapped >= 1 && mapped <= file_colors_ ? mapped - 1 : -1);
  }
  if (line_type >= 1) {
    const int mapped = values_.line_types[line_type];
    SetSelection(file_line_type_id_, mapped >= 1 && mapped <= 5 ? mapped - 1 : -1);
  }
}

void COldWriteDlg::OnControlChanged(int id) {
  if (id == wc::kDrawingColor || id == wc::kDrawingLineType) {
    ShowMapped();
  } else if (id == file_color_id_) {
    const int color = Selection(wc::kDrawingColor) + 1;
    if (color >= 1 && Selection(id) >= 0) values_.colors[color] = Selection(id) + 1;
  } else if (id == file_line_type_id_) {
    const int line_type = Selection(wc::kDrawingLineType) + 1;
    if (line_type >= 1 && Selection(id) >= 0) values_.line_types[line_type] = Selection(id) + 1;
  }
}

// ----- Running them from opening and saving.

namespace {

class ModalOldFileDialogs : public OldFormatDialogs {
 public:
  explicit ModalOldFileDialogs(const std::vector<ui::FontEntry>* fonts) : fonts_(fonts) {}
  bool RunRead(bool mpw, OldReadDialogValues* values) override {
    COldReadDlg dialog(mpw, *values, fonts_);
    if (dialog.DoModalSettings() != 1) return false;
    *values = dialog.values();
    return true;
  }
  bool RunWrite(bool mpw, OldWriteDialogValues* values) override {
    COldWriteDlg dialog(mpw, *values);
    if (dialog.DoModalSettings() != 1) return false;
    *values = dialog.values();
    return true;
  }

 private:
  const std::vector<ui::FontEntry>* fonts_;
};

}  // namespace

void InstallOldFileDialogs(const std::vector<ui::FontEntry>* fonts) {
  static std::vector<ui::FontEntry> no_fonts;
  static ModalOldFileDialogs* dialogs = nullptr;
  delete dialogs;
  dialogs = new ModalOldFileDialogs(fonts ? fonts : &no_fonts);
  SetOldFormatDialogs(dialogs);
}

}  // namespace fileio
