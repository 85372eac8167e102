/*
 * Runs the print settings dialog and the two it opens, one for the pen table and one for the
 * header and footer. They work on a PrintSettingsValues: PrintSettingsValuesOf fills it from the
 * drawing and StorePrintSettingsValues writes it back, so edits do not reach the drawing before
 * that second call. ExchangeData moves the values to the controls and back, checking the numbers
 * before it stores anything. What the nested dialogs change is taken over only when they close
 * with OK. Importing and printing read the controls first, so that typed values count.
 */
#include "view/print/print_settings_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "document/dash_patterns.h"
#include "fileio/drawing_file_chooser.h"
#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"
#include "view/print/print_settings_import.h"

namespace view::print {
namespace {

using K = ui::ControlKind;
namespace ce = document::color_entry;

constexpr int kMsgWidthsRegistered = 40340;
constexpr int kMsgReadFailed = 47081;

std::string Number(double v) { return geometry::FormatDoubleString(v, geometry::kDecimalsTrim); }

// Texts are CP932 in the drawing and UTF-8 in the controls. strnlen stops at the array's end, so a
// field without a zero byte can still be read.
std::string FieldText(const std::array<char, 256>& field) {
  return platform::Cp932ToUtf8(std::string(field.data(), strnlen(field.data(), field.size())));
}
// The limit is 255 bytes of CP932, counted after the conversion, so the last byte stays zero.
// Clearing the field first leaves nothing of a longer old text behind the new one.
void SetField(std::array<char, 256>* field, const std::string& utf8) {
  std::string cp932 = platform::Utf8ToCp932(utf8);
  if (cp932.size() > field->size() - 1) cp932.resize(field->size() - 1);
  field->fill(0);
  std::memcpy(field->data(), cp932.data(), cp932.size());
}
std::string FaceText(const fileio::PageFont& f) {
  return platform::Cp932ToUtf8(std::string(f.face.data(), strnlen(f.face.data(), f.face.size())));
}
// Same rule as SetField, with the face array's own size as the limit.
void SetFace(fileio::PageFont* f, const std::string& utf8) {
  std::string cp932 = platform::Utf8ToCp932(utf8);
  if (cp932.size() > f->face.size() - 1) cp932.resize(f->face.size() - 1);
  f->face.fill(0);
  std::memcpy(f->face.data(), cp932.data(), cp932.size());
}

// A number the user must give as a finite value of at least `minimum`:
// else the beep, the focus goes to the field and the dialog stays.
bool ReadNumber(const std::string& text, double minimum, double* out) {
  double v;
  // The result is written only on success. The minimum itself passes, so callers that need a
  // number above 0 add that test themselves.
  if (!platform::ParseDoubleExact(text, &v) || !std::isfinite(v) || v < minimum) return false;
  *out = v;
  return true;
}

}  // namespace

// Indexed by the number the code chooser returns, so the order here must match the order of its
// choices: 4 gives "%p".
const char* const kHeaderFieldCodes[8] = {"%f", "%l", "%d", "%t", "%p", "%c", "%a", "%b"};

// The colour pointer must lead to kAttributeTableSize entries. The margin steps are no part of the
// drawing's settings and keep their initial values here.
PrintSettingsValues PrintSettingsValuesOf(const fileio::DrawingSettings& s,
                                          const document::AttributeEntry* colors) {
  PrintSettingsValues v;
  v.print = s.print;
  v.header = s.page_header;
  v.footer = s.page_footer;
  v.header_footer = s.print_header_footer;
  v.header_align = s.header_align;
  v.footer_align = s.footer_align;
  v.header_font = s.header_font;
  v.footer_font = s.footer_font;
  std::copy(colors, colors + document::kAttributeTableSize, v.colors.begin());
  return v;
}

// The mirror of PrintSettingsValuesOf: a field added to one has to be added to the other, or edits
// to it do not reach the drawing. The margin steps stay behind in the values, and the colour
// pointer needs room for the whole table.
void StorePrintSettingsValues(const PrintSettingsValues& v, fileio::DrawingSettings* s,
                              document::AttributeEntry* colors) {
  s->print = v.print;
  s->page_header = v.header;
  s->page_footer = v.footer;
  s->print_header_footer = v.header_footer;
  s->header_align = v.header_align;
  s->footer_align = v.footer_align;
  s->header_font = v.header_font;
  s->footer_font = v.footer_font;
  std::copy(v.colors.begin(), v.colors.end(), colors);
}

// ----- Templates

const ui::DialogTemplate& PrintSettingsTemplate() {
  using D = PrintSettingsDialog;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for each dialog made from it.
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = D::kDialogId;
    t.caption = "印刷の設定";
    auto add = [&t](K kind, int id, const char* text, unsigned flags = 0) {
      ui::ControlDecl c;
      c.kind = kind, c.id = id, c.text = text, c.flags = flags;
      t.controls.push_back(c);
    };
    add(K::GroupBegin, -1, "出力色");
    add(K::Radio, D::kBlack, "黒(&B)");
    add(K::Radio, D::kGrey, "グレースケール(&G)", ui::kControlSameRow);
    add(K::Radio, D::kColour, "カラー(&C)", ui::kControlSameRow);
    add(K::GroupEnd, -1, "");
    add(K::CheckBox, D::kWidthByColor, "線幅を色で指定する(&T)");
    add(K::Button, D::kPens, "出力色と線幅の設定(&W)...", ui::kControlSameRow);
    add(K::GroupBegin, -1, "出力ｽｹｰﾙ");
    add(K::Radio, D::kDrawingScale, "図面縮尺(&Z)");
    add(K::Radio, D::kFit, "自動設定(&A)", ui::kControlSameRow);
    add(K::Radio, D::kSpecified, "指定する(&S)", ui::kControlSameRow);
    add(K::Label, -1, "1/");
    add(K::EditCombo, D::kScale, "");
    add(K::GroupEnd, -1, "");
    add(K::CheckBox, D::kTiling, "分割出力(&D)");
    add(K::Label, -1, "重なり(&K)");
    add(K::Edit, D::kOverlap, "");
    add(K::Label, -1, "mm", ui::kControlSameRow);
    add(K::GroupBegin, -1, "余白");
    add(K::Radio, D::kNoMargins, "なし(&N)");
    add(K::Radio, D::kMargins, "あり(&Y)", ui::kControlSameRow);
    add(K::Label, -1, "左(&1)");
    add(K::SpinEdit, D::kLeft, "");
    add(K::Label, -1, "右(&2)");
    add(K::SpinEdit, D::kRight, "");
    add(K::Label, -1, "上(&3)");
    add(K::SpinEdit, D::kTop, "");
    add(K::Label, -1, "下(&4)");
    add(K::SpinEdit, D::kBottom, "");
    add(K::GroupEnd, -1, "");
    add(K::GroupBegin, -1, "位置合せ");
    add(K::Radio, D::kAlignPaper, "用紙(&E)");
    add(K::Radio, D::kAlignMargins, "余白(&M)", ui::kControlSameRow);
    add(K::ComboBox, D::kPosition, "");
    add(K::GroupEnd, -1, "");
    add(K::CheckBox, D::kLockedLayers, "ロックレイヤを印刷(&L)");
    add(K::CheckBox, D::kReduced, "縮小モードで印刷(&K)");
    add(K::CheckBox, D::kDeviceLines, "プリンタの設定で印刷(&O)");
    add(K::CheckBox, D::kRotate, "90ﾟ回転して印刷(&@)");
    add(K::CheckBox, D::kHeaderFooterOn, "ヘッダ・フッタを印刷(&X)");
    add(K::Button, D::kImport, "設定のインポート(&I)...");
    add(K::Button, D::kHeaderFooter, "ヘッダ・フッタの設定(&H)...");
    add(K::Button, D::kPrinterSetup, "ﾌﾟﾘﾝﾀの設定(&R)...");
    add(K::Button, D::kPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", ui::kControlSameRow);
    add(K::Button, D::kPrint, "印刷(&P)...", ui::kControlSameRow);
    // Id 1 is the result that means OK; the callers of RunModalDialog in this file compare with it
    // before they take anything over.
    add(K::Button, 1, "OK", ui::kControlDefault);
    add(K::Button, 2, "ｷｬﾝｾﾙ");
    return t;
  }();
  return kTemplate;
}

const ui::DialogTemplate& PenTableTemplate() {
  using D = PenTableDialog;
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = D::kDialogId;
    t.caption = "色と線幅の設定";
    // A row's five controls have ids made of a base plus the row number. The handlers subtract the
    // base to find the row again, so the bases must lie at least kPenRows apart.
    for (int k = 0; k < kPenRows; ++k) {
      t.controls.push_back({K::Label, D::kNumber + k, ""});
      t.controls.push_back({K::Button, D::kScreenColor + k, "0", "", ui::kControlSameRow | ui::kControlOwnerDrawn});
      t.controls.push_back({K::Button, D::kPrintColor + k, "", "", ui::kControlSameRow | ui::kControlOwnerDrawn});
      t.controls.push_back({K::Button, D::kList + k, "L", "", ui::kControlSameRow});
      t.controls.push_back({K::Edit, D::kWidth + k, "", "", ui::kControlSameRow});
    }
    t.controls.push_back({K::Slider, D::kScroll, ""});
    t.controls.push_back({K::Button, D::kAllScreen, "画面色(&G)"});
    t.controls.push_back({K::Button, D::kAllBlack, "全て黒(&B)"});
    t.controls.push_back({K::Button, D::kAllZero, "&0.0"});
    t.controls.push_back({K::Button, D::kStandard, "標準(&D)"});
    t.controls.push_back({K::Button, D::kRegister, "標準として登録(&R)"});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

const ui::DialogTemplate& HeaderFooterTemplate() {
  using D = HeaderFooterDialog;
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = D::kDialogId;
    t.caption = "ヘッダ・フッタの設定";
    t.controls.push_back({K::Label, -1, "ヘッダ(&H)"});
    t.controls.push_back({K::Edit, D::kHeader, ""});
    t.controls.push_back({K::Button, D::kHeaderCodes, ">>", "", ui::kControlSameRow});
    t.controls.push_back({K::Label, -1, "フォント(&I)"});
    t.controls.push_back({K::EditCombo, D::kHeaderFont, ""});
    t.controls.push_back({K::Edit, D::kHeaderHeight, "", "", ui::kControlSameRow});
    t.controls.push_back({K::Label, -1, "mm", "", ui::kControlSameRow});
    t.controls.push_back({K::Radio, D::kHeaderLeft, "左(&A)"});
    t.controls.push_back({K::Radio, D::kHeaderCentre, "中央(&B)", "", ui::kControlSameRow});
    t.controls.push_back({K::Radio, D::kHeaderRight, "右(&C)", "", ui::kControlSameRow});
    t.controls.push_back({K::Label, -1, "フッタ(&F)"});
    t.controls.push_back({K::Edit, D::kFooter, ""});
    t.controls.push_back({K::Button, D::kFooterCodes, ">>", "", ui::kControlSameRow});
    t.controls.push_back({K::Label, -1, "フォント(G)"});
    t.controls.push_back({K::EditCombo, D::kFooterFont, ""});
    t.controls.push_back({K::Edit, D::kFooterHeight, "", "", ui::kControlSameRow});
    t.controls.push_back({K::Label, -1, "mm", "", ui::kControlSameRow});
    t.controls.push_back({K::Radio, D::kFooterLeft, "左(&X)"});
    t.controls.push_back({K::Radio, D::kFooterCentre, "中央(&Y)", "", ui::kControlSameRow});
    t.controls.push_back({K::Radio, D::kFooterRight, "右(&Z)", "", ui::kControlSameRow});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

// ----- Pen table

PenTableDialog::PenTableDialog(const document::AttributeEntry* colors, ColorChooser choose_color)
    : ui::DialogModel(PenTableTemplate()), table_(colors),
      choose_color_(std::move(choose_color)) {
  place_at_cursor = 0;  // its top-left corner at the cursor
}

void PenTableDialog::OnInitDialog() {
  // Read once when the dialog opens. The standard button applies this copy, and registering new
  // widths replaces it together with the stored ones.
  standard_ = ReadStandardPenWidths(platform::AppProfile());
  SetPosition(kScroll, 1);
  table_.ScrollTo(1);
  ShowRows();
}

void PenTableDialog::ScrollTo(int first) {
  table_.ScrollTo(first);
  // The slider follows the row the table reports and not the argument, so the two agree even if
  // the table adjusts the request.
  SetPosition(kScroll, table_.first_row());
  ShowRows();
}

void PenTableDialog::ShowRows() {
  // Setting a text can come back as a control change. The flag makes OnControlChanged ignore it,
  // which would otherwise parse the displayed width and store it as if the user had typed it.
  filling_ = true;
  for (int k = 0; k < kPenRows; ++k) {
    const int color = table_.RowColor(k);
    SetText(kNumber + k, std::to_string(color));
    SetText(kWidth + k, document::FormatDashLength(table_.width(color)));
  }
  filling_ = false;
}

// Each button handled here ends in ShowRows, since one click can change many rows; an unknown id
// returns without a redraw.
void PenTableDialog::OnCommand(int id) {
  if (id >= kScreenColor && id < kScreenColor + kPenRows) {
    table_.TakeScreenColor(id - kScreenColor);
  } else if ((id >= kPrintColor && id < kPrintColor + kPenRows) ||
             (id >= kList && id < kList + kPenRows)) {
    // One comparison tells the two button columns apart, which works only while the kList ids lie
    // above the kPrintColor ones. Keep that order when renumbering.
    const int color = table_.RowColor(id >= kList ? id - kList : id - kPrintColor);
    std::uint32_t chosen;
    // The chooser fills in the colour, which is read only if it returned true. Without a chooser,
    // or after a cancelled choice, the table stays as it is.
    if (choose_color_ && choose_color_(table_.print_color(color), &chosen))
      table_.set_print_color(color, chosen);
  } else if (id == kAllScreen) {
    table_.AllPrintToScreen();
  } else if (id == kAllBlack) {
    table_.AllBlack();
  } else if (id == kAllZero) {
    table_.AllZeroWidth();
  } else if (id == kStandard) {
    table_.Standard(standard_);
  } else if (id == kRegister) {
    standard_ = table_.Widths();
    // Takes effect in the application's profile at once: closing the dialog with Cancel drops the
    // table's edits but not the registered widths.
    WriteStandardPenWidths(platform::AppProfile(), standard_);
    platform::ShowMessage(kMsgWidthsRegistered, platform::kMbOk | platform::kMbIconInformation);
  } else {
    return;
  }
  ShowRows();
}

void PenTableDialog::OnControlChanged(int id) {
  if (filling_) return;
  if (id == kScroll) {
    // Calls the table directly, because the slider already stands at the new position and need not
    // be set again.
    table_.ScrollTo(Control(kScroll).position);
    ShowRows();
    return;
  }
  if (id < kWidth || id >= kWidth + kPenRows) return;
  const int row = id - kWidth;
  // An accepted text stays as the user typed it until the next ShowRows formats it.
  if (!table_.SetWidthText(row, Text(id))) {
    // Outside 0 to 320 mm: the beep, and the stored width shown again.
    platform::ErrorBeep();
    filling_ = true;
    // Widths are held in hundredths of a millimetre, so a stored 25 is shown as 0.25.
    SetText(id, Number(table_.width(table_.RowColor(row)) * 0.01));
    filling_ = false;
  }
}

// ----- Header and footer

HeaderFooterDialog::HeaderFooterDialog(PrintSettingsValues* values, std::vector<std::string> fonts,
                                       std::function<int()> choose_code)
    : ui::DialogModel(HeaderFooterTemplate()), values_(values), fonts_(std::move(fonts)),
      choose_code_(std::move(choose_code)) {}

// Fills the controls when save is false and reads them when it is true. Both heights are checked
// before the first store, so a refused one leaves all the values unchanged.
bool HeaderFooterDialog::ExchangeData(bool save) {
  PrintSettingsValues& v = *values_;
  if (!save) {
    SetItems(kHeaderFont, fonts_);
    SetItems(kFooterFont, fonts_);
    SetText(kHeader, FieldText(v.header));
    SetText(kFooter, FieldText(v.footer));
    SetText(kHeaderFont, FaceText(v.header_font));
    SetText(kFooterFont, FaceText(v.footer_font));
    SetText(kHeaderHeight, Number(v.header_font.height_mm));
    SetText(kFooterHeight, Number(v.footer_font.height_mm));
    const int header[3] = {kHeaderLeft, kHeaderCentre, kHeaderRight};
    const int footer[3] = {kFooterLeft, kFooterCentre, kFooterRight};
    // The loop index is the stored alignment: 0 left, 1 centre, 2 right. Another value checks no
    // button, and saving without a choice then stores 0.
    for (int i = 0; i < 3; ++i) {
      SetChecked(header[i], v.header_align == i);
      SetChecked(footer[i], v.footer_align == i);
    }
    return true;
  }
  double header_height, footer_height;
  if (!ReadNumber(Text(kHeaderHeight), 0, &header_height) || header_height <= 0) {
    platform::ErrorBeep();
    RequestFocus(kHeaderHeight);
    return false;
  }
  if (!ReadNumber(Text(kFooterHeight), 0, &footer_height) || footer_height <= 0) {
    platform::ErrorBeep();
    RequestFocus(kFooterHeight);
    return false;
  }
  SetField(&v.header, Text(kHeader));
  SetField(&v.footer, Text(kFooter));
  // An emptied font box keeps the old face, while an emptied header or footer is stored as an
  // empty text.
  if (!Text(kHeaderFont).empty()) SetFace(&v.header_font, Text(kHeaderFont));
  if (!Text(kFooterFont).empty()) SetFace(&v.footer_font, Text(kFooterFont));
  v.header_font.height_mm = header_height;
  v.footer_font.height_mm = footer_height;
  v.header_align = Checked(kHeaderRight) ? 2 : Checked(kHeaderCentre) ? 1 : 0;
  v.footer_align = Checked(kFooterRight) ? 2 : Checked(kFooterCentre) ? 1 : 0;
  return true;
}

void HeaderFooterDialog::OnCommand(int id) {
  if (id != kHeaderCodes && id != kFooterCodes) return;
  const int code = choose_code_ ? choose_code_() : -1;
  // Guards the index into the eight codes; -1 also stands for a missing chooser.
  if (code < 0 || code > 7) return;
  const int edit = id == kHeaderCodes ? kHeader : kFooter;
  // The code is added at the end of the text, wherever the caret was: choice 4 turns "Page " into
  // "Page %p".
  SetText(edit, Text(edit) + kHeaderFieldCodes[code]);
  UserFocus(edit);
}

// ----- Print settings

PrintSettingsDialog::PrintSettingsDialog(PrintSettingsValues* values, double overlap_limit_mm)
    : ui::DialogModel(PrintSettingsTemplate()), values_(values),
      overlap_limit_mm_(overlap_limit_mm) {
  place_at_cursor = 0;
}

void PrintSettingsDialog::OnInitDialog() {
  // The items are denominators: "50" means a scale of 1/50, stored as 0.02.
  SetItems(kScale, {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000", "2000", "5000"});
  // The index is the stored position, row x 3 + column with row 0 at the top, so 4 is the centre.
  // The origin of a print range counts its rows from the bottom instead.
  SetItems(kPosition, {"左上", "中央上", "右上", "左中", "中央中", "右中", "左下", "中央下", "右下"});
  // The margins step by the application's steps, real numbers from 0.
  const std::pair<int, double> steps[4] = {{kTop, values_->step_top},
                                           {kBottom, values_->step_bottom},
                                           {kLeft, values_->step_left},
                                           {kRight, values_->step_right}};
  for (const auto& [id, step] : steps) {
    ui::SpinEditState& spin = Spin(id);
    spin.SetValueType(ui::kSpinReal);
    spin.SetRange(0, 1e6);
    // A stored step that is zero, negative or not finite would leave the arrows without a usable
    // step, so 1 takes its place.
    spin.real_step = step > 0 && std::isfinite(step) ? step : 1.0;
  }
  // Comes after the lists are filled, because the position is selected by its index in them.
  UpdateData(false);
  SetEnabled(kPrint, !from_preview);
  SetEnabled(kPreview, !from_preview);
}

// Saving runs in two passes: the denominator, the overlap and the four margins are checked first,
// then everything is stored. A refusal in the first pass therefore leaves the values as they were,
// with the focus on the refused field.
bool PrintSettingsDialog::ExchangeData(bool save) {
  fileio::PrintSettings& p = values_->print;
  // The place in each array is the stored mode: color_mode 1 is grey, scale_mode 2 the specified
  // scale.
  const int colour[3] = {kBlack, kGrey, kColour};
  const int scale[3] = {kDrawingScale, kFit, kSpecified};
  if (!save) {
    for (int i = 0; i < 3; ++i) {
      SetChecked(colour[i], p.color_mode == i);
      SetChecked(scale[i], p.scale_mode == i);
    }
    SetChecked(kWidthByColor, p.widths_by_color != 0);
    // The field holds the scale and the box its denominator, so 0.02 appears as 50. A scale that
    // is zero, negative or not finite leaves the box empty.
    SetText(kScale, p.specified_scale > 0 && std::isfinite(p.specified_scale)
                        ? Number(1 / p.specified_scale)
                        : "");
    SetChecked(kTiling, p.split_output != 0);
    SetText(kOverlap, Number(p.overlap));
    SetChecked(kNoMargins, p.margins_on == 0);
    SetChecked(kMargins, p.margins_on != 0);
    SetText(kLeft, Number(p.margin_left));
    SetText(kRight, Number(p.margin_right));
    SetText(kTop, Number(p.margin_top));
    SetText(kBottom, Number(p.margin_bottom));
    SetChecked(kAlignPaper, p.align_reference == 0);
    SetChecked(kAlignMargins, p.align_reference != 0);
    // A stored position outside the nine items is moved to the nearest one, and saving then stores
    // that one.
    SetSelection(kPosition, std::clamp(p.align_position, 0, 8));
    // The box asks whether locked layers are printed, the field whether they are left out, so the
    // value is inverted here and again on saving.
    SetChecked(kLockedLayers, p.locked_not_printed == 0);
    SetChecked(kReduced, p.reduced_mode != 0);
    SetChecked(kDeviceLines, p.printer_settings != 0);
    SetChecked(kRotate, p.rotate90 != 0);
    SetChecked(kHeaderFooterOn, values_->header_footer != 0);
    return true;
  }
  auto refuse = [this](int id) {
    platform::ErrorBeep();
    RequestFocus(id);
    return false;
  };
  // The specified scale: 1 / a positive denominator.
  double denominator;
  // Checked whichever scale mode is chosen, since the denominator is stored in each case and must
  // not be zero when it is inverted.
  if (!ReadNumber(Text(kScale), 0, &denominator) || denominator <= 0) return refuse(kScale);
  double overlap;
  // A limit of 0 or less means no limit. Otherwise the overlap must stay below it: with a limit of
  // 200, 199.9 passes and 200 is refused.
  if (!ReadNumber(Text(kOverlap), 0, &overlap) ||
      (overlap_limit_mm_ > 0 && overlap >= overlap_limit_mm_))
    return refuse(kOverlap);
  double margins[4];
  // This order, left, right, top, bottom, is the one in which margins[] is stored further down;
  // change both together.
  const int margin_ids[4] = {kLeft, kRight, kTop, kBottom};
  for (int i = 0; i < 4; ++i)
    if (!ReadNumber(Text(margin_ids[i]), 0, &margins[i])) return refuse(margin_ids[i]);
  // With no button of a group checked, the old mode stays.
  for (int i = 0; i < 3; ++i) {
    if (Checked(colour[i])) p.color_mode = i;
    if (Checked(scale[i])) p.scale_mode = i;
  }
  // Whatever non-zero value a flag had in the drawing, saving makes it 1.
  p.widths_by_color = Checked(kWidthByColor) ? 1 : 0;
  p.specified_scale = 1 / denominator;
  p.split_output = Checked(kTiling) ? 1 : 0;
  p.overlap = overlap;
  p.margins_on = Checked(kMargins) ? 1 : 0;
  p.margin_left = margins[0], p.margin_right = margins[1];
  p.margin_top = margins[2], p.margin_bottom = margins[3];
  p.align_reference = Checked(kAlignMargins) ? 1 : 0;
  // A negative selection means that no item is chosen, and the old position is kept.
  if (Selection(kPosition) >= 0) p.align_position = Selection(kPosition);
  p.locked_not_printed = Checked(kLockedLayers) ? 0 : 1;
  p.reduced_mode = Checked(kReduced) ? 1 : 0;
  p.printer_settings = Checked(kDeviceLines) ? 1 : 0;
  p.rotate90 = Checked(kRotate) ? 1 : 0;
  values_->header_footer = Checked(kHeaderFooterOn) ? 1 : 0;
  // A step the user changed survives the dialog.
  values_->step_top = Spin(kTop).real_step;
  values_->step_bottom = Spin(kBottom).real_step;
  values_->step_left = Spin(kLeft).real_step;
  values_->step_right = Spin(kRight).real_step;
  return true;
}

void PrintSettingsDialog::OnCommand(int id) {
  switch (id) {
    case kPens: {
      // The pen dialog gets the colours to start from; its own table is copied back only after OK.
      PenTableDialog pens(values_->colors.data(), choose_color);
      if (ui::RunModalDialog(pens) == 1)
        std::copy(pens.table().entries(), pens.table().entries() + document::kAttributeTableSize,
                  values_->colors.begin());
      return;
    }
    case kHeaderFooter: {
      // HeaderFooterDialog stores straight into the values it is given, so it gets a copy that
      // replaces the original only on OK. This dialog's controls are not refilled, and what was
      // typed in them stays.
      PrintSettingsValues copy = *values_;
      HeaderFooterDialog dialog(&copy, fonts, choose_code);
      if (ui::RunModalDialog(dialog) == 1) {
        *values_ = copy;
        // Accepting a header or footer also turns their printing on. Only the box is set here;
        // header_footer follows when the controls are next read.
        SetChecked(kHeaderFooterOn, true);
      }
      return;
    }
    case kPrinterSetup:
      if (printer_setup) printer_setup();
      return;
    case kImport:
      Import();
      return;
    case kPrint:
    case kPreview:
      // Closes as OK first, so the settings are stored before the print.
      if (UpdateData(true)) {
        // Tells the code that ran the dialog which button closed it. If a field is refused, this
        // is not set and the dialog stays open.
        posted_command = id;
        EndDialog(1);
      }
      return;
    default:
      return;
  }
}

void PrintSettingsDialog::Import() {
  // What the user typed counts: the controls are read before the import
  // overwrites part of the values.
  if (!UpdateData(true)) return;
  // A caller can supply its own chooser and reader; without them the program's own are used. A
  // cancelled choice ends the import, but the values read from the controls above stay stored.
  const std::optional<std::filesystem::path> path =
      choose_drawing ? choose_drawing() : fileio::ChooseDrawingFileToImport();
  if (!path) return;
  // The file is read into a separate object, so a failed read changes neither the values nor the
  // controls.
  PrintSettingsValues read;
  const bool ok = read_drawing ? read_drawing(*path, &read)
                               : ReadPrintSettingsOfDrawing(nullptr, *path, &read);
  if (!ok) {
    platform::ShowMessage(kMsgReadFailed, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  TakeImportedPrintSettings(read, import_rotation, values_);
  // Shows the imported values. Without this the next save would read the old control texts and
  // overwrite the import with them.
  UpdateData(false);
}

}  // namespace view::print
